#include "editor/NewForm.h"

namespace qv {

TNewForm* NewForm = nullptr;

TNewForm::TNewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(QStringLiteral("Nouvelle bannière"));
}

}  // namespace qv
