/*
 * Draws the shape from its pen and brush fields and passes mouse presses, moves and releases to
 * the On-handlers in the shape's own pixel coordinates, converted to the platform's button and
 * shift types. FHeld records which buttons are down. SetVisible(false) while any button is held
 * only sets FHideOnRelease, which stops painting. The release that leaves no button held then
 * calls SetVisible(false) again to really hide the widget. Every setter calls update so that the
 * next paint shows the change.
 */
#include "ui/TShape.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

// Any button other than right or middle, extra buttons included, maps to mbLeft.
TMouseButton ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// Joins the keyboard modifiers with the buttons down at the event: on a press the pressed button
// is already among them, on a release it is not.
TShiftState ShiftOf(const QMouseEvent* e)
{
    TShiftState s = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton)
        s |= ssLeft;
    if (b & Qt::RightButton)
        s |= ssRight;
    if (b & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// Only red, green and blue are taken, so the colour is always fully opaque.
QColor QColorOf(TColor c)
{
    const TColor32 c32 = Color32(c);
    return QColor(int(RedComponent(c32)), int(GreenComponent(c32)), int(BlueComponent(c32)));
}

}  // namespace

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    // Moves without a button go to the shape too, not to what lies below.
    setMouseTracking(true);
}

void TShape::SetPenColor(TColor color)
{
    FPenColor = color;
    update();
}

void TShape::SetPenWidth(int width)
{
    // A negative width becomes 0, which paintEvent takes as no outline.
    FPenWidth = std::max(0, width);
    update();
}

void TShape::SetPenStyle(TPenStyle style)
{
    FPenStyle = style;
    update();
}

void TShape::SetBrushColor(TColor color)
{
    FBrushColor = color;
    update();
}

void TShape::SetVisible(bool visible)
{
    if (!visible && FHeld != Qt::NoButton) {
        // Hiding the widget now would take the mouse away from the drag.
        FHideOnRelease = true;
        update();
        return;
    }
    // Clearing the flag here also cancels a pending hide when SetVisible(true) comes during the
    // drag.
    FHideOnRelease = false;
    QWidget::setVisible(visible);
    update();
}

void TShape::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TShape::paintEvent(QPaintEvent*)
{
    // While a hide is pending, neither fill nor outline is drawn, so the shape already looks
    // hidden.
    if (FHideOnRelease)
        return;
    QPainter painter(this);
    if (FBrushColor != clNone)
        painter.fillRect(rect(), QColorOf(FBrushColor));
    if (FPenWidth > 0) {
        // The outline lies inside the bounds, as the platform draws it.
        QPen pen(QColorOf(FPenColor));
        pen.setWidth(FPenWidth);
        pen.setStyle(FPenStyle == psDot ? Qt::DotLine : Qt::SolidLine);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle is inset by half the width: width 4 on a
        // 20×10 shape draws at (2,2) with size 16×6, and the stroke covers exactly 0..20 by 0..10.
        const qreal half = FPenWidth / 2.0;
        painter.drawRect(QRectF(half, half, width() - FPenWidth, height() - FPenWidth));
    }
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    // Buttons accumulate, so a second button pressed during a drag is added to the first.
    FHeld |= event->button();
    const QPoint p = event->position().toPoint();
    SafeInvoke(OnMouseDown, static_cast<QObject*>(this), ButtonOf(event->button()), ShiftOf(event), p.x(), p.y());
}

void TShape::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    SafeInvoke(OnMouseMove, static_cast<QObject*>(this), ShiftOf(event), p.x(), p.y());
}

void TShape::mouseReleaseEvent(QMouseEvent* event)
{
    FHeld &= ~event->button();
    const QPoint p = event->position().toPoint();
    SafeInvoke(OnMouseUp, static_cast<QObject*>(this), ButtonOf(event->button()), ShiftOf(event), p.x(), p.y());
    // The hide waits until OnMouseUp has run. A handler that calls SetVisible(true) there clears
    // the flag, because FHeld is already empty, and the shape stays.
    if (FHeld == Qt::NoButton && FHideOnRelease)
        SetVisible(false);
}

}  // namespace qv
