#include "ui/TLabel.h"

#include <QMouseEvent>

namespace qv {

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    // A caption is shown as it is: a file name or a hint with "<" in it is
    // no markup.
    setTextFormat(Qt::PlainText);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The click is this control's own: it does not reach the parent.
        event->accept();
        SafeInvoke(OnClick, this);
    }
}

void TLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    SafeInvoke(OnMouseEnter, this);
}

void TLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    SafeInvoke(OnMouseLeave, this);
}

}  // namespace qv
