#include "ui/TRadioButton.h"

namespace qv {

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent)
{
    // The group rule is ours: Qt's exclusive groups would uncheck through
    // its own signals and let a click uncheck nothing at all.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!FUserChecked)
            return;
        FUserChecked = false;
        SafeInvoke(OnClick, this);
    });
}

bool TRadioButton::CheckSilently()
{
    if (isChecked())
        return false;
    if (QWidget* parent = parentWidget()) {
        for (QObject* child : parent->children()) {
            auto* sibling = dynamic_cast<TRadioButton*>(child);
            if (sibling && sibling != this && sibling->isChecked())
                sibling->setChecked(false);
        }
    }
    setChecked(true);
    return true;
}

void TRadioButton::SetChecked(bool value)
{
    if (!value) {
        setChecked(false);
        return;
    }
    if (CheckSilently())
        Fire(OnClick, this);
}

void TRadioButton::nextCheckState()
{
    // A click checks an unchecked button; a checked one stays checked.
    FUserChecked = CheckSilently();
}

void TRadioButton::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TRadioButton::focusOutEvent(QFocusEvent* event)
{
    QRadioButton::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
