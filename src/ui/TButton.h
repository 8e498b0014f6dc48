#pragma once
// Push button. A click (user, or click() in code) runs OnClick; then, when
// ModalResult is not mrNone and the button sits in a QDialog, the dialog
// closes with that result.

#include "ui/Events.h"

#include <QPushButton>

class QHBoxLayout;

namespace qv {

class TButton : public QPushButton, public TTagged<TButton> {
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result) { FModalResult = result; }

    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void CloseDialog();
    int FModalResult = 0;
};

// The pair of buttons that ends a dialog: "&OK", the dialog's default
// button, closes it with mrOk; "&Annuler" closes it with mrCancel, as Esc
// does. Each has the object name its dialog gives it.
struct TOkCancelButtons {
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    // A new row holding the pair at its right end, OK first.
    QHBoxLayout* Row() const;
};
TOkCancelButtons MakeOkCancelButtons(QWidget* dialog, const char* okName, const char* cancelName);

}  // namespace qv
