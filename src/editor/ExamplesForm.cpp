#include "editor/ExamplesForm.h"

namespace qv {

TExamplesform* Examplesform = nullptr;

TExamplesform::TExamplesform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Examplesform"));
    setWindowTitle(QStringLiteral("Créer à partir d'un exemple"));
}

}  // namespace qv
