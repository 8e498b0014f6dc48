/*
 * Wraps a slider so that OnChange runs once per distinct position. FLast holds the position last
 * reported. FSetting marks changes made by code, so the valueChanged handler skips them. Changes
 * made by code report through Fire, moves by the user through SafeInvoke.
 */
#include "ui/TTrackBar.h"

#include <algorithm>

namespace qv {

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setPageStep(1);
    FLast = value();
    connect(this, &QAbstractSlider::valueChanged, this, [this](int v) {
        // Covers dragging, keys and the wheel; a value equal to FLast is not reported again.
        if (FSetting || v == FLast)
            return;
        FLast = v;
        SafeInvoke(OnChange, this);
    });
}

void TTrackBar::SetPosition(int position)
{
    // The upper bound is never taken below minimum(), so std::clamp always gets lo <= hi.
    const int clamped = std::clamp(position, minimum(), std::max(minimum(), maximum()));
    if (clamped == value() && clamped == FLast)
        return;
    FSetting = true;
    setValue(clamped);
    FSetting = false;
    FLast = value();
    Fire(OnChange, this);
}

void TTrackBar::SetMin(int v)
{
    // A new bound can pull the value into range; that move is not reported, and FLast takes the
    // new value so that a later move to it is not reported either.
    FSetting = true;
    setMinimum(v);
    FSetting = false;
    FLast = value();
}

void TTrackBar::SetMax(int v)
{
    FSetting = true;
    setMaximum(v);
    FSetting = false;
    FLast = value();
}

void TTrackBar::focusInEvent(QFocusEvent* event)
{
    QSlider::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TTrackBar::focusOutEvent(QFocusEvent* event)
{
    QSlider::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
