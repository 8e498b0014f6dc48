#include "ui/TPanel.h"

#include <QMouseEvent>

namespace qv {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    SafeInvoke(OnResize, this);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The click is this control's own: it does not reach the parent.
        event->accept();
        SafeInvoke(OnClick, this);
    }
}

}  // namespace qv
