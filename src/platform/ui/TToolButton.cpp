#include "platform/ui/TToolButton.h"

namespace qv {

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent)
{
    // "clicked" follows the toggle of a check button, and comes from the
    // user (or click()) only.
    connect(this, &QAbstractButton::clicked, this, [this] { SafeInvoke(OnClick, this); });
}

void TToolButton::SetDown(bool value)
{
    if (isCheckable())
        setChecked(value);
    else
        setDown(value);
}

void TToolButton::Click()
{
    if (isCheckable())
        setChecked(!isChecked());
    Fire(OnClick, this);
}

}  // namespace qv
