#include "platform/ui/Image32.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <string>
#include <vector>

using namespace qv;

namespace {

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
    img.Changed();
    EXPECT_EQ(img.Width(), 468);
    EXPECT_EQ(img.Height(), 60);
    TBitmap32 other(300, 250);
    img.SetBitmap(other);
    EXPECT_EQ(img.Width(), 300);
    EXPECT_EQ(img.Height(), 250);
    img.SetAutoSize(false);
    img.Bitmap().SetSize(10, 10);
    img.Changed();
    EXPECT_EQ(img.Width(), 300);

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
    SendMouse(&img, QEvent::MouseMove, QPoint(7, 8), Qt::NoButton, Qt::LeftButton);
    SendMouse(&img, QEvent::MouseButtonRelease, QPoint(7, 8), Qt::LeftButton, Qt::NoButton);
    // Centred: the bitmap starts at (30, 15).
    img.SetBitmapAlign(baCenter);
    SendMouse(&img, QEvent::MouseButtonPress, QPoint(30, 15), Qt::RightButton, Qt::RightButton);
    SendMouse(&img, QEvent::MouseButtonRelease, QPoint(29, 14), Qt::RightButton, Qt::NoButton);
    const std::vector<std::string> expected = {"down L 5,6 ctrl", "move 7,8 left", "click",  "up L 7,8",
                                               "down R 0,0",      "up R -1,-1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(img.ControlToBitmap(QPoint(70, 35)), QPoint(40, 20));
    EXPECT_EQ(img.BitmapToControl(QPoint(0, 0)), QPoint(30, 15));
}

TEST(Image32Test, PaintsTheBitmapOverItsColour)
{
    TImage32 img;
    img.resize(6, 4);
    img.SetColor(RGBToColor(208, 208, 208));
    TBitmap32 b(3, 2);
    b.Clear(0xFFFF0000u);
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
