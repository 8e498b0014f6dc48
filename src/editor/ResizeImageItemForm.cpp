#include "editor/ResizeImageItemForm.h"

namespace qv {

TResizeImageItemForm* ResizeImageItemForm = nullptr;

TResizeImageItemForm::TResizeImageItemForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ResizeImageItemForm"));
    setWindowTitle(QStringLiteral("Redimensionner l'image"));
}

}  // namespace qv
