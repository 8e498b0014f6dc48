#pragma once
// Track bar: setting Position in code clamps it to Min..Max and runs
// OnChange when it differs; a move by the user runs OnChange.

#include "ui/Events.h"

#include <QSlider>

namespace qv {

class TTrackBar : public QSlider, public TTagged<TTrackBar> {
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int value);
    int Max() const { return maximum(); }
    void SetMin(int value);
    void SetMax(int value);

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int FLast = 0;
    bool FSetting = false;
};

}  // namespace qv
