#include "editor/Preview.h"

#include "gif/GIFImage.h"

#include <QProgressBar>

namespace qv {

TPreview* Preview = nullptr;

TPreview::TPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QString::fromUtf8("Aperçu"));
    prog = new QProgressBar(this);
    prog->setObjectName(QStringLiteral("prog"));
    prog->setRange(0, 60);
    prog->setTextVisible(false);
    prog->setFixedSize(100, 17);
    prog->hide();
}

TPreview::~TPreview()
{
    // The bar lives in the status bar only during a build.
    if (prog && prog->parent() != this)
        delete prog;
}

}  // namespace qv
