/*
 * A user click and Click() both run OnClick and then CloseDialog, so code and mouse give the same
 * outcome.
 */
#include "platform/ui/TButton.h"

#include <QDialog>

namespace qv {

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // With autoDefault off, focusing the button does not make it the dialog's Enter default.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        SafeInvoke(OnClick, this);
        CloseDialog();
    });
}

void TButton::Click()
{
    Fire(OnClick, this);
    CloseDialog();
}

void TButton::CloseDialog()
{
    // 0 (mrNone) leaves the window open.
    if (FModalResult == 0)
        return;
    // This applies only when the top-level window is a QDialog; done() closes it with the button's
    // result.
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(FModalResult);
}

void TButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
