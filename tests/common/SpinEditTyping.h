#pragma once
// Typing into a spin edit in one step: its text becomes what the user has
// typed, and the edit reports it as typed (the control's own handling of a
// user's edit runs: value taken when it is an integer, no clamping, OnChange).

#include "ui/TRxSpinEdit.h"

#include <QLineEdit>

namespace qv::test {

inline void TypeText(TRxSpinEdit& field, const QString& text)
{
    QLineEdit* edit = field.findChild<QLineEdit*>();
    edit->setText(text);
    emit edit->textEdited(text);
}

}  // namespace qv::test
