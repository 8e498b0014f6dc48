#include "editor/TexForm.h"

namespace qv {

TTexform* Texform = nullptr;

TTexform::TTexform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Texform"));
    setWindowTitle(QStringLiteral("Modèle d'arrière-plan"));
}

}  // namespace qv
