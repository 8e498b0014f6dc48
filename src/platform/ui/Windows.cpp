#include "platform/ui/Windows.h"

#include <QWidget>

namespace qv {

void SetWindowCaption(QWidget* window, const QString& caption)
{
    // Qt shows an even run of "[*]" as half as many, literally.
    window->setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void CentreOnWindow(QWidget* window, const QWidget* owner)
{
    // A top-level window's geometry is its client area. Its position (move)
    // is the client area's only until the window has been shown once and
    // the frame of the window manager is known, the frame's after that: a
    // place given as a position would move down by the title bar's height
    // from the second showing on.
    window->setGeometry(QRect(owner->geometry().center() - window->rect().center(), window->size()));
}

}  // namespace qv
