/*
 * Tests TImage32 as a widget: its sizing to its bitmap, the mapping of mouse events from control
 * to bitmap pixels, and painting the bitmap over the control's colour. Mouse events go straight to
 * the widget through SendMouse, so every handler has run before the next line. The scroll test
 * builds the expected control once with WholeControl: the colour first, then the bitmap at its
 * aligned or tiled places in its own drawing mode. It then compares every viewport pixel with that
 * image at several scroll positions.
 */
#include "ui/Image32.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <string>
#include <vector>

using namespace qv;

namespace {

// The event carries the local point and its global mapping; sendEvent delivers it at once, so the
// test needs no running event loop.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(Image32Test, SizesItselfToItsBitmap)
{
    TImage32 img;
    img.SetAutoSize(true);
    img.Bitmap().SetSize(468, 60);
    // The size is checked only after Changed(), which follows the in-place SetSize on the bitmap.
    img.Changed();
    EXPECT_EQ(img.Width(), 468);
    EXPECT_EQ(img.Height(), 60);
    TBitmap32 other(300, 250);
    img.SetBitmap(other);
    EXPECT_EQ(img.Width(), 300);
    EXPECT_EQ(img.Height(), 250);
    // With auto-size off, the control keeps its 300 width when the bitmap shrinks to 10 x 10.
    img.SetAutoSize(false);
    img.Bitmap().SetSize(10, 10);
    img.Changed();
    EXPECT_EQ(img.Width(), 300);

    // The holder keeps its set 33 x 21 until AutoSize is set; once the bitmap is deleted, the
    // width goes back to 33.
    TImage32Holder h;
    h.SetWidth(33);
    h.SetHeight(21);
    h.Bitmap().SetSize(60, 40);
    EXPECT_EQ(h.Width(), 33);
    h.AutoSize = true;
    EXPECT_EQ(h.Width(), 60);
    EXPECT_EQ(h.Height(), 40);
    h.Bitmap().Delete();
    EXPECT_EQ(h.Width(), 33);
}

TEST(Image32Test, MouseEventsInBitmapPixels)
{
    TImage32 img;
    // Control 100 x 50 and bitmap 40 x 20: centred, the offset is ((100 - 40) / 2, (50 - 20) / 2)
    // = (30, 15).
    img.resize(100, 50);
    img.Bitmap().SetSize(40, 20);
    img.show();
    std::vector<std::string> log;
    auto button = [](TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; };
    img.OnMouseDown = [&](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EXPECT_EQ(s, &img);
        log.push_back(std::string("down ") + button(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                      ((sh & ssCtrl) ? " ctrl" : ""));
    };
    img.OnMouseMove = [&](QObject*, TShiftState sh, int x, int y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + ((sh & ssLeft) ? " left" : ""));
    };
    img.OnMouseUp = [&](QObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back(std::string("up ") + button(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    img.OnClick = [&](QObject*) { log.push_back("click"); };

    // Top-left alignment: control and bitmap coordinates agree.
    SendMouse(&img, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // The left button is held during the move, so the shift state reports ssLeft.
    SendMouse(&img, QEvent::MouseMove, QPoint(7, 8), Qt::NoButton, Qt::LeftButton);
    // The expected log has "click" before "up": OnClick fires before OnMouseUp, even though the
    // pointer moved after the press.
    SendMouse(&img, QEvent::MouseButtonRelease, QPoint(7, 8), Qt::LeftButton, Qt::NoButton);
    // Centred: the bitmap starts at (30, 15).
    img.SetBitmapAlign(baCenter);
    SendMouse(&img, QEvent::MouseButtonPress, QPoint(30, 15), Qt::RightButton, Qt::RightButton);
    // Releasing one pixel up and left of the bitmap origin gives -1,-1, so coordinates are not
    // clamped. No click is logged for the right button.
    SendMouse(&img, QEvent::MouseButtonRelease, QPoint(29, 14), Qt::RightButton, Qt::NoButton);
    const std::vector<std::string> expected = {"down L 5,6 ctrl", "move 7,8 left", "click",  "up L 7,8",
                                               "down R 0,0",      "up R -1,-1"};
    EXPECT_EQ(log, expected);
    // (70 - 30, 35 - 15) = (40, 20), one past the last bitmap pixel, is also given unclamped.
    EXPECT_EQ(img.ControlToBitmap(QPoint(70, 35)), QPoint(40, 20));
    EXPECT_EQ(img.BitmapOffset(), QPoint(30, 15));
}

TEST(Image32Test, PaintsTheBitmapOverItsColour)
{
    TImage32 img;
    img.resize(6, 4);
    img.SetColor(RGBToColor(208, 208, 208));
    TBitmap32 b(3, 2);
    b.Clear(0xFFFF0000u);
    // Alpha 0 in blend mode lets the grey colour show at (1, 0). Column 3 lies outside the 3-wide
    // bitmap, so it is grey as well.
    b.SetPixel(1, 0, 0x00000000u);  // transparent in blend mode
    b.SetDrawMode(dmBlend);
    img.SetBitmap(b);
    const QImage shot = img.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.width(), 6);
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(1, 0), qRgb(208, 208, 208));
    EXPECT_EQ(shot.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(3, 0), qRgb(208, 208, 208));
    EXPECT_EQ(shot.pixel(5, 3), qRgb(208, 208, 208));
}

namespace {

// Pixels that tell their own position, so that an offset by one shows.
TBitmap32 CoordinateBitmap(int width, int height)
{
    // Each pixel encodes its own position: red is the low byte of x, green the low byte of y, and
    // blue holds the high bits of x in the upper nibble and of y in the lower. For example, (300,
    // 260) gives red 44, green 4, blue 0x11.
    TBitmap32 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) |
                                 uint32_t(((x >> 8) << 4) | (y >> 8)));
    return b;
}

// The whole control composed at once: the background colour, then the
// bitmap at each place it is put with its own drawing mode.
QImage WholeControl(const TImage32& img)
{
    TBitmap32 buffer(img.width(), img.height());
    buffer.Clear(Color32(img.Color()));
    const TBitmap32& b = img.Bitmap();
    const int w = b.Width(), h = b.Height();
    std::vector<QPoint> places;
    // Tiles start at (0, 0) and step by the bitmap size. A 1000 x 900 control with a 700 x 500
    // bitmap gets (0,0), (700,0), (0,500) and (700,500).
    if (img.BitmapAlign() == baTile) {
        for (int y = 0; y < img.height(); y += h)
            for (int x = 0; x < img.width(); x += w)
                places.push_back(QPoint(x, y));
    } else {
        places.push_back(img.BitmapOffset());
    }
    for (const QPoint& p : places)
        buffer.Draw(Bounds(p.x(), p.y(), w, h), b.BoundsRect(), b);
    // The composed colours are what shows; their alpha plays no part.
    QImage image(buffer.Width(), buffer.Height(), QImage::Format_RGB32);
    for (int y = 0; y < buffer.Height(); ++y)
        for (int x = 0; x < buffer.Width(); ++x)
            image.setPixel(x, y, buffer.Pixel(x, y) | 0xFF000000u);
    return image;
}

}  // namespace

// The control shown in a small scroll area, whole and scrolled: what the
// window shows is the control's composition at every visible pixel.
TEST(Image32Test, PaintsExactlyTheVisiblePartWhereverItIsScrolled)
{
    struct Case {
        const char* name;
        TBitmapAlign align;
        TDrawMode mode;
        QSize control;
    };
    const Case cases[] = {
        {"opaque, top left", baTopLeft, dmOpaque, QSize(700, 500)},
        {"blend, centred in a larger control", baCenter, dmBlend, QSize(760, 560)},
        {"transparent colour", baTopLeft, dmTransparent, QSize(700, 500)},
        {"tiled", baTile, dmOpaque, QSize(1000, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.resize(230, 170);
        // setWidget below gives the scroll area ownership of the control, so it goes when the area
        // leaves scope.
        auto* img = new TImage32;
        img->SetColor(RGBToColor(208, 208, 208));
        TBitmap32 b = CoordinateBitmap(700, 500);
        // Pixels the drawing modes treat apart: half transparent, fully
        // transparent, and the outer colour.
        b.FillRectS(300, 200, 340, 230, 0x80FF0000u);
        b.FillRectS(350, 240, 380, 260, 0x00112233u);
        // The block filled with the outer colour is the one the transparent mode treats apart.
        b.SetOuterColor(0xFF0000FFu);
        b.FillRectS(400, 280, 420, 300, 0xFF0000FFu);
        b.SetDrawMode(c.mode);
        img->SetBitmapAlign(c.align);
        img->SetBitmap(b);
        img->resize(c.control);
        area.setWidget(img);
        area.show();
        QApplication::processEvents();
        const QImage expected = WholeControl(*img);
        // The offset (10000, 10000) is beyond the range, so the scroll bars clamp it to their
        // maximum. The odd (301, 197) catches errors of one pixel.
        for (const QPoint scroll : {QPoint(0, 0), QPoint(301, 197), QPoint(10000, 10000)}) {
            area.horizontalScrollBar()->setValue(scroll.x());
            area.verticalScrollBar()->setValue(scroll.y());
            QApplication::processEvents();
            // The origin is read back from the bars because the requested value may have been
            // clamped.
            const QPoint origin(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
            const QImage shot = area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shot.size(), area.viewport()->size());
            // Mismatches are counted rather than asserted one by one, so a failure prints one line
            // per scroll position.
            int wrong = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) != expected.pixel(origin + QPoint(x, y)))
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "scrolled to " << origin.x() << "," << origin.y();
        }
    }
}
