/*
 * A widget that shows a TBitmap32 over a background colour: at the bitmap's size or scaled, at the
 * top left, centred or tiled. Setters store the value and then call Changed or update. Changed
 * also resizes the widget under AutoSize and tells layouts about the new size hint. Each paint
 * composes the whole control in an off-screen 32-bit buffer and copies it to the screen. Mouse
 * positions are turned into bitmap coordinates through BitmapOffset and the scale before they
 * reach the handlers, so handlers work in bitmap pixels.
 */
#include "platform/ui/Image32.h"

#include "platform/system/SysUtils.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

TMouseButton ButtonOf(Qt::MouseButton b)
{
    // Every button other than right and middle, the extra side buttons included, is reported as
    // left.
    switch (b) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

TShiftState ShiftOf(const QMouseEvent* e, bool doubleClick = false)
{
    TShiftState s = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    // On a release, Qt's buttons() no longer includes the button that was released.
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton)
        s |= ssLeft;
    if (b & Qt::RightButton)
        s |= ssRight;
    if (b & Qt::MiddleButton)
        s |= ssMiddle;
    if (doubleClick)
        s |= ssDouble;
    return s;
}

}  // namespace


TImage32::TImage32(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking makes OnMouseMove fire even when no button is held.
    setMouseTracking(true);
    // paintEvent covers every pixel from its buffer, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage32::~TImage32() = default;

void TImage32::SetBitmap(const TBitmap32& bitmap)
{
    FBitmap.Assign(bitmap);
    Changed();
}

QSize TImage32::ScaledBitmapSize() const
{
    return QSize(ScaledBitmapSide(FBitmap.Width(), FScale), ScaledBitmapSide(FBitmap.Height(), FScale));
}

void TImage32::Changed()
{
    // With an empty bitmap the widget keeps its current size.
    if (FAutoSize && !FBitmap.Empty()) {
        const QSize s = ScaledBitmapSize();
        if (s != size())
            resize(s);
    }
    // Layouts re-read sizeHint only after updateGeometry.
    updateGeometry();
    update();
}

void TImage32::SetAutoSize(bool on)
{
    FAutoSize = on;
    Changed();
}

void TImage32::SetBitmapAlign(TBitmapAlign align)
{
    FBitmapAlign = align;
    update();
}

void TImage32::SetScale(double scale)
{
    // Zero, negative, NaN (where the comparison is false) and infinite scales are ignored, and the
    // old scale is kept.
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    FScale = scale;
    Changed();
}

void TImage32::SetColor(TColor color)
{
    FColor = color;
    update();
}

QSize TImage32::sizeHint() const
{
    if (FAutoSize && !FBitmap.Empty())
        return ScaledBitmapSize();
    return QWidget::sizeHint();
}

QPoint TImage32::BitmapOffset() const
{
    if (FBitmapAlign == baCenter) {
        const QSize s = ScaledBitmapSize();
        // Halves truncate toward zero, as the platform's integer division.
        return QPoint((width() - s.width()) / 2, (height() - s.height()) / 2);
    }
    return QPoint(0, 0);
}

QPoint TImage32::ControlToBitmap(const QPoint& p) const
{
    const QPoint o = BitmapOffset();
    if (FScale == 1.0)
        return p - o;
    // floor, not truncation: with scale 2 and offset 10, control x 9 gives -0.5 and so -1, and
    // points left of or above the bitmap stay negative.
    return QPoint(int(std::floor((p.x() - o.x()) / FScale)), int(std::floor((p.y() - o.y()) / FScale)));
}

QPoint TImage32::BitmapToControl(const QPoint& p) const
{
    const QPoint o = BitmapOffset();
    // This is the inverse of ControlToBitmap only up to rounding.
    return QPoint(o.x() + ScaledBitmapSide(p.x(), FScale), o.y() + ScaledBitmapSide(p.y(), FScale));
}

void TImage32::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // The whole control is composed in a 32-bit buffer: background colour,
    // then the bitmap with its own drawing mode.
    TBitmap32 buffer(width(), height());
    // A fresh buffer the size of the control is built on every paint.
    buffer.Clear(Color32(FColor));
    if (!FBitmap.Empty()) {
        const QSize s = ScaledBitmapSize();
        const QPoint o = BitmapOffset();
        auto put = [&](int x, int y) {
            // At scale 1 the bitmap is drawn pixel for pixel; otherwise the whole bitmap is
            // stretched into the scaled rectangle.
            if (FScale == 1.0)
                buffer.Draw(x, y, FBitmap);
            else
                buffer.Draw(Bounds(x, y, s.width(), s.height()), FBitmap.BoundsRect(), FBitmap);
        };
        // Tiles start at 0,0 and ignore BitmapOffset; the positive-size test keeps a zero step
        // from looping forever.
        if (FBitmapAlign == baTile && s.width() > 0 && s.height() > 0) {
            for (int y = 0; y < height(); y += s.height())
                for (int x = 0; x < width(); x += s.width())
                    put(x, y);
        } else {
            put(o.x(), o.y());
        }
    }
    QImage image = buffer.ToQImage();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TImage32::mousePressEvent(QMouseEvent* event)
{
    FPressed = true;
    // Handlers receive bitmap coordinates, not widget coordinates.
    const QPoint p = ControlToBitmap(event->position().toPoint());
    SafeInvoke(OnMouseDown, static_cast<QObject*>(this), ButtonOf(event->button()), ShiftOf(event), p.x(), p.y());
}

void TImage32::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = ControlToBitmap(event->position().toPoint());
    SafeInvoke(OnMouseMove, static_cast<QObject*>(this), ShiftOf(event), p.x(), p.y());
}

void TImage32::mouseReleaseEvent(QMouseEvent* event)
{
    // FPressed is read and then cleared first, so a release whose press happened elsewhere raises
    // no OnClick.
    const bool wasPressed = FPressed;
    FPressed = false;
    const QPoint cp = event->position().toPoint();
    const QPoint p = ControlToBitmap(cp);
    // As on the platform: the click (a left press and release inside the
    // control) comes before the release event.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(cp))
        SafeInvoke(OnClick, static_cast<QObject*>(this));
    SafeInvoke(OnMouseUp, static_cast<QObject*>(this), ButtonOf(event->button()), ShiftOf(event), p.x(), p.y());
}

void TImage32::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // OnResize runs after the base handler, when the new size is already in effect.
    SafeInvoke(OnResize, static_cast<QObject*>(this));
}

}  // namespace qv
