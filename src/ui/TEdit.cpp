#include "ui/TEdit.h"

#include <QValidator>

namespace qv {

// Refuses a user edit that the edit's Accept test rejects.
class TAcceptValidator : public QValidator {
public:
    explicit TAcceptValidator(TEdit* edit) : QValidator(edit), FEdit(edit) {}
    State validate(QString& input, int&) const override
    {
        // Text set by code is taken as it is: the line edit would otherwise
        // remember it as invalid and stop refusing the user's edits after it.
        if (FEdit->FSettingText)
            return Acceptable;
        if (FEdit->Accept && !FEdit->Accept(input))
            return Invalid;
        return Acceptable;
    }

private:
    TEdit* FEdit;
};

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TAcceptValidator(this));
    // textEdited comes from the user only; setText in code does not send it.
    connect(this, &QLineEdit::textEdited, this, [this] { SafeInvoke(OnChange, this); });
}

void TEdit::SetText(const QString& value)
{
    if (value == text())
        return;
    FSettingText = true;
    setText(value);
    FSettingText = false;
    Fire(OnChange, this);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
