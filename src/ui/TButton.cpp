/*
 * Makes push buttons that run OnClick and then close their enclosing QDialog with their modal
 * result. MakeOkCancelButtons builds the usual pair, and Row lays them out.
 */
#include "ui/TButton.h"

#include "ui/Dialogs.h"

#include <QDialog>
#include <QHBoxLayout>

namespace qv {

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // A button does not become the dialog's default just by taking the focus; only OK is made
    // default explicitly.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        SafeInvoke(OnClick, this);
        // Runs after OnClick, so the handler sees the dialog still open.
        CloseDialog();
    });
}

void TButton::CloseDialog()
{
    // A result of 0 leaves the window open.
    if (FModalResult == 0)
        return;
    // window() is the top-level widget; a button in any other kind of window closes nothing.
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(FModalResult);
}

TOkCancelButtons MakeOkCancelButtons(QWidget* dialog, const char* okName, const char* cancelName)
{
    TOkCancelButtons pair;
    pair.Ok = new TButton(dialog);
    pair.Ok->setObjectName(QString::fromLatin1(okName));
    pair.Ok->SetCaption(QStringLiteral("&OK"));
    pair.Ok->setDefault(true);
    pair.Ok->SetModalResult(mrOk);
    pair.Cancel = new TButton(dialog);
    pair.Cancel->setObjectName(QString::fromLatin1(cancelName));
    pair.Cancel->SetCaption(QStringLiteral("&Annuler"));
    pair.Cancel->SetModalResult(mrCancel);
    return pair;
}

QHBoxLayout* TOkCancelButtons::Row() const
{
    // The row is created without a parent; the layout it is added to takes ownership of it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

void TButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    // OnEnter and OnExit run only for focus changes that MovesFocus accepts.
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
