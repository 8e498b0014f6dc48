#pragma once
// Timer: while Enabled, OnTimer runs every Interval milliseconds on the
// user-interface thread (a handler that disables the timer makes it
// one-shot). Setting Enabled or Interval restarts the count. An Interval of
// 0 never fires.

#include "ui/Events.h"

#include <QObject>

class QTimer;

namespace qv {

class TTimer : public QObject, public TTagged<TTimer> {
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int Interval() const { return FInterval; }
    void SetInterval(int ms);

    TNotifyEvent OnTimer;

private:
    void Update();
    QTimer* FTimer;
    bool FEnabled = false;
    int FInterval = 1000;
};

}  // namespace qv
