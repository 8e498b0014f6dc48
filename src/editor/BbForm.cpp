#include "editor/BbForm.h"

namespace qv {

Tbbform* bbform = nullptr;

Tbbform::Tbbform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bbform"));
    setWindowTitle(QStringLiteral("Bibliothèque"));
}

}  // namespace qv
