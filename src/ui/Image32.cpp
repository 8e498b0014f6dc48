#include "ui/Image32.h"

#include "platform/system/SysUtils.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace qv {

namespace {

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
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage32::~TImage32() = default;

void TImage32::SetBitmap(const TBitmap32& bitmap)
{
    FBitmap.Assign(bitmap);
    Changed();
}

void TImage32::Changed()
{
    if (FAutoSize && !FBitmap.Empty()) {
        const QSize s = BitmapSize();
        if (s != size())
            resize(s);
    }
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

void TImage32::SetColor(TColor color)
{
    FColor = color;
    update();
}

QSize TImage32::sizeHint() const
{
    if (FAutoSize && !FBitmap.Empty())
        return BitmapSize();
    return QWidget::sizeHint();
}

QPoint TImage32::BitmapOffset() const
{
    if (FBitmapAlign == baCenter) {
        const QSize s = BitmapSize();
        // Halves truncate toward zero, as the platform's integer division.
        return QPoint((width() - s.width()) / 2, (height() - s.height()) / 2);
    }
    return QPoint(0, 0);
}

QPoint TImage32::ControlToBitmap(const QPoint& p) const
{
    return p - BitmapOffset();
}

void TImage32::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Only the exposed part is composed (background colour, then the bitmap
    // with its own drawing mode): a paint costs what it shows, not the size
    // of the bitmap, which may be far larger than the window. The composed
    // colours are shown as they are; their alpha plays no further part.
    QPainter painter(this);
    for (const QRect& exposed : event->region()) {
        const QRect r = exposed & rect();
        if (!r.isEmpty())
            painter.drawImage(r.topLeft(), ComposeArea(r));
    }
}

QImage TImage32::ComposeArea(const QRect& area) const
{
    const TColor32 background = Color32(FColor);
    if (FBitmap.Empty() || FBitmapAlign == baTile) {
        // Tiled: composed through a bitmap of the area's size, with every
        // placement moved by the area's origin.
        TBitmap32 buffer(area.width(), area.height());
        buffer.Clear(background);
        if (!FBitmap.Empty()) {
            const QSize s = BitmapSize();
            auto put = [&](int x, int y) { buffer.Draw(x - area.left(), y - area.top(), FBitmap); };
            if (FBitmapAlign == baTile && s.width() > 0 && s.height() > 0) {
                // The tiles that meet the area, on the grid that starts at 0.
                for (int y = area.top() / s.height() * s.height(); y <= area.bottom(); y += s.height())
                    for (int x = area.left() / s.width() * s.width(); x <= area.right(); x += s.width())
                        put(x, y);
            } else {
                const QPoint o = BitmapOffset();
                put(o.x(), o.y());
            }
        }
        QImage image(area.size(), QImage::Format_RGB32);
        for (int row = 0; row < area.height(); ++row) {
            const TColor32* in = buffer.ScanLine(row);
            auto* out = reinterpret_cast<TColor32*>(image.scanLine(row));
            for (int i = 0; i < area.width(); ++i)
                out[i] = in[i] | 0xFF000000u;
        }
        return image;
    }

    // Each row of the area is read straight from the bitmap's row.
    QImage image(area.size(), QImage::Format_RGB32);
    const TColor32 opaque = background | 0xFF000000u;
    const QPoint o = BitmapOffset();
    // The columns of the area that the bitmap covers, as area offsets.
    const int x0 = std::clamp(o.x() - area.left(), 0, area.width());
    const int x1 = std::clamp(o.x() + FBitmap.Width() - area.left(), x0, area.width());
    const TDrawMode mode = FBitmap.DrawMode();
    const unsigned master = FBitmap.MasterAlpha();
    const TColor32 outer = FBitmap.OuterColor();
    for (int row = 0; row < area.height(); ++row) {
        auto* out = reinterpret_cast<TColor32*>(image.scanLine(row));
        const int by = area.top() + row - o.y();
        if (by < 0 || by >= FBitmap.Height() || x0 == x1) {
            std::fill(out, out + area.width(), opaque);
            continue;
        }
        std::fill(out, out + x0, opaque);
        std::fill(out + x1, out + area.width(), opaque);
        const TColor32* in = FBitmap.ScanLine(by) + (area.left() + x0 - o.x());
        if (mode == dmOpaque) {
            for (int i = 0; i < x1 - x0; ++i)
                out[x0 + i] = in[i] | 0xFF000000u;
        } else {
            for (int i = 0; i < x1 - x0; ++i)
                out[x0 + i] = MergePixel(mode, master, outer, in[i], background) | 0xFF000000u;
        }
    }
    return image;
}

void TImage32::mousePressEvent(QMouseEvent* event)
{
    FPressed = true;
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
    SafeInvoke(OnResize, static_cast<QObject*>(this));
}

}  // namespace qv
