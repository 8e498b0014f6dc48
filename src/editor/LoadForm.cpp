#include "editor/LoadForm.h"

namespace qv {

TLoadform* Loadform = nullptr;

TLoadform::TLoadform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Loadform"));
    setWindowTitle(QStringLiteral("Charger image"));
}

}  // namespace qv
