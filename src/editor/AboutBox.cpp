#include "editor/AboutBox.h"

namespace qv {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("À propos de Quintavore"));
}

}  // namespace qv
