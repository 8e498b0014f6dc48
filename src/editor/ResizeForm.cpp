#include "editor/ResizeForm.h"

namespace qv {

Tresizeform* resizeform = nullptr;

Tresizeform::Tresizeform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("resizeform"));
    setWindowTitle(QStringLiteral("Dimensions de bannière"));
}

}  // namespace qv
