#include "editor/Preview.h"

namespace qv {

TPreview* Preview = nullptr;

TPreview::TPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QString::fromUtf8("Aperçu"));
}

}  // namespace qv
