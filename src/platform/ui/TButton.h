#pragma once
// Push button. A click (user, or Click() in code) runs OnClick; then, when
// ModalResult is not mrNone and the button sits in a QDialog, the dialog
// closes with that result.

#include "platform/ui/Events.h"

#include <QPushButton>

namespace qv {

class TButton : public QPushButton, public TTagged<TButton> {
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result) { FModalResult = result; }
    // What a click does, handler run directly (exceptions pass to the caller).
    void Click();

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

}  // namespace qv
