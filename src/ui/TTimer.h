#pragma once
// Timer: while Enabled, OnTimer runs every Interval milliseconds on the
// user-interface thread (a handler that disables the timer makes it
// one-shot). Setting Enabled or Interval restarts the count. An Interval of
// 0 never fires.
//
// A timer that serves a window may be held while that window is hidden
// (closed or minimised): it does not tick then, and starts its count afresh
// when the window shows again. Enabled keeps the value the program gave it.

#include "ui/Events.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace qv {

class TTimer : public QObject, public TTagged<TTimer> {
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int Interval() const { return FInterval; }
    void SetInterval(int ms);
    // Holds the timer whenever window is hidden, from now on.
    void HoldWhileHidden(QWidget* window);
    // Whether it is counting towards its next tick now.
    bool Running() const;

    TNotifyEvent OnTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    QTimer* FTimer;
    bool FEnabled = false;
    int FInterval = 1000;
    QPointer<QWidget> FWindow;
    bool FHeld = false;
};

}  // namespace qv
