#include "ui/TCheckBox.h"

namespace qv {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // "clicked" comes only from the user (or click()), never from setChecked.
    connect(this, &QAbstractButton::clicked, this, [this] { SafeInvoke(OnClick, this); });
}

void TCheckBox::SetChecked(bool value)
{
    if (isChecked() == value)
        return;
    setChecked(value);
    Fire(OnClick, this);
}

void TCheckBox::focusInEvent(QFocusEvent* event)
{
    QCheckBox::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
