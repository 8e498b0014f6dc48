// The picture display: size taken from the picture, what a paint shows, a
// repaint on the picture's change, the hide notification, an animation that
// plays only while it can be seen, a picture that fails to draw, and a
// picture larger than the window, of which a paint draws only the part on
// screen.

#include <gtest/gtest.h>

#include "common/ProgramAtRest.h"
#include "common/PumpUntil.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFModelFixtures.h"
#include "gif/GIFPlayer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/SysUtils.h"
#include "ui/Application.h"
#include "ui/TImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qv {
namespace {

// A 3 x 2 bitmap: red, green, blue over white, black, grey.
std::unique_ptr<TBitmap> SmallPicture()
{
    auto b = std::make_unique<TBitmap>(3, 2, pf32bit);
    const TColor colors[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x808080};
    for (int i = 0; i < 6; ++i)
        b->SetPixel(i % 3, i / 3, colors[i]);
    return b;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* w) { w->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Draws nothing: raises instead.
class TFailingGraphic : public TGraphic {
public:
    void Draw(TCanvas&, const TRect&) override { throw EInvalidOperation("dessin impossible"); }
    bool GetEmpty() const override { return false; }
    int GetWidth() const override { return 4; }
    int GetHeight() const override { return 4; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    void LoadFromStream(TStream&) override {}
    void SaveToStream(TStream&) override {}
};

TEST(TImage, ShowsThePictureAtItsOwnSizeOverTheColour)
{
    TImage image;
    image.SetAutoSize(true);
    image.SetColor(TColor(0x00D0D0D0));
    image.SetGraphic(SmallPicture());
    EXPECT_EQ(image.size(), QSize(3, 2));
    QImage shown = image.grab().toImage();
    EXPECT_EQ(At(shown, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(shown, 1, 0), 0x00FF00u);
    EXPECT_EQ(At(shown, 2, 0), 0x0000FFu);
    EXPECT_EQ(At(shown, 2, 1), 0x808080u);

    // Larger than its picture: the colour shows around it; without auto
    // size the control keeps its size for a new picture.
    image.SetAutoSize(false);
    image.resize(5, 4);
    image.SetGraphic(SmallPicture());
    EXPECT_EQ(image.size(), QSize(5, 4));
    shown = image.grab().toImage();
    EXPECT_EQ(At(shown, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(shown, 4, 3), 0xD0D0D0u);
    EXPECT_EQ(At(shown, 3, 0), 0xD0D0D0u);

    // Emptied: only the colour.
    image.SetGraphic(nullptr);
    EXPECT_EQ(image.Graphic(), nullptr);
    shown = image.grab().toImage();
    EXPECT_EQ(At(shown, 0, 0), 0xD0D0D0u);
}

TEST(TImage, PictureChangeRepaintsAndHidingNotifies)
{
    QWidget parent;
    auto* image = new TImage(&parent);
    image->SetAutoSize(true);
    image->SetGraphic(SmallPicture());
    int hides = 0;
    image->OnHide = [&](QObject* sender) {
        EXPECT_EQ(sender, image);
        ++hides;
    };
    parent.show();
    QCoreApplication::processEvents();
    TPaintCounter counter(image);

    TGraphic* picture = image->Graphic();
    picture->Changed(picture);
    QCoreApplication::processEvents();
    EXPECT_GE(counter.Paints, 1);

    // Hiding the parent hides the control too.
    parent.hide();
    EXPECT_EQ(hides, 1);
    parent.show();
    image->hide();
    EXPECT_EQ(hides, 2);
    // Hidden already: no second notification.
    parent.hide();
    EXPECT_EQ(hides, 2);
}

// Two frames of 2 x 2 pixels, black then white, played again without end.
std::unique_ptr<TGIFImage> EndlessAnimation()
{
    auto gif = std::make_unique<TGIFImage>();
    for (const TColor color : {TColor(0x000000), TColor(0xFFFFFF)}) {
        auto frame = std::make_unique<TBitmap>(2, 2, pf32bit);
        for (int i = 0; i < 4; ++i)
            frame->SetPixel(i % 2, i / 2, color);
        gif->AppendBitmap(std::move(frame));
    }
    TGIFSubImage* first = gif->Frames()->FrameAt(0);
    first->FFrameExtensions->AppendItem(new TGIFAppExtNSLoop(first));
    return gif;
}

TEST(TImage, AnAnimationPlaysOnlyWhileItCanBeSeen)
{
    const auto clock = std::make_shared<test::TWakeUpCountingClock>();
    const std::shared_ptr<TPlayerClock> previousClock = SetPlayerClock(clock);
    QWidget window;
    window.resize(40, 40);
    auto* image = new TImage(&window);
    image->SetAutoSize(true);
    image->SetGraphic(EndlessAnimation());
    // Playing: its player wakes up for frame after frame.
    const auto playing = [&] {
        const int from = clock->WakeUps;
        return test::PumpUntil([&] { return clock->WakeUps >= from + 3; }) && clock->Threads.Running() == 1;
    };
    // Stopped: the player's thread has ended, so it wakes up no more.
    const auto stopped = [&] { return test::PlayersEnded(clock->Threads); };

    const struct {
        const char* Way;
        std::function<void()> Hide, Show;
    } ways[] = {
        {"window hidden", [&] { window.hide(); }, [&] { window.show(); }},
        {"control hidden", [&] { image->hide(); }, [&] { image->show(); }},
        {"window minimised", [&] { window.setWindowState(Qt::WindowMinimized); },
         [&] { window.setWindowState(Qt::WindowNoState); }},
    };
    window.show();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        EXPECT_TRUE(playing());
        way.Hide();
        EXPECT_TRUE(stopped());
        way.Show();
        EXPECT_TRUE(playing());
    }
    window.hide();
    EXPECT_TRUE(stopped());
    SetPlayerClock(previousClock);
}

TEST(TImage, PictureThatCannotDrawReachesTheErrorBox)
{
    std::vector<std::string> errors;
    const TExceptionHandler previous = SetExceptionHandler([&errors](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    });
    TImage image;
    image.SetAutoSize(true);
    image.SetGraphic(std::make_unique<TFailingGraphic>());
    EXPECT_EQ(image.size(), QSize(4, 4));
    const QImage shown = image.grab().toImage();
    SetExceptionHandler(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "dessin impossible");
    EXPECT_EQ(shown.size(), QSize(4, 4));
}

// A bitmap that notes the part of the canvas that each draw of it reaches.
class TWatchedBitmap : public TBitmap {
public:
    using TBitmap::TBitmap;
    void Draw(TCanvas& canvas, const TRect& rect) override
    {
        Reached.push_back(canvas.ClipRect());
        TBitmap::Draw(canvas, rect);
    }
    std::vector<TRect> Reached;
};

// A picture display of 700 x 500 pixels in a scroll area of 230 x 170, to
// be scrolled to its top left corner, somewhere in the middle and its bottom
// right corner.
struct TScrolledImage {
    QScrollArea Area;
    TImage* Image = new TImage;
    static constexpr QPoint Scrolls[] = {QPoint(0, 0), QPoint(301, 197), QPoint(10000, 10000)};

    explicit TScrolledImage(std::unique_ptr<TGraphic> picture)
    {
        Area.setFrameShape(QFrame::NoFrame);
        Area.resize(230, 170);
        Image->SetAutoSize(true);
        Image->SetGraphic(std::move(picture));
        Area.setWidget(Image);
        Area.show();
        QCoreApplication::processEvents();
    }
    // Scrolls, and returns the part of the control then shown.
    TRect ScrollTo(QPoint to)
    {
        Area.horizontalScrollBar()->setValue(to.x());
        Area.verticalScrollBar()->setValue(to.y());
        QCoreApplication::processEvents();
        const QPoint origin(Area.horizontalScrollBar()->value(), Area.verticalScrollBar()->value());
        const QSize size = Area.viewport()->size().boundedTo(Image->size());
        return Bounds(origin.x(), origin.y(), size.width(), size.height());
    }
    QImage Shot() const { return Area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Shown in a small scroll area, whole and scrolled: every pixel the window
// shows is the picture's, and the picture was asked to draw those pixels
// alone.
TEST(TImage, DrawsOnlyThePartOnScreenWhereverItIsScrolled)
{
    auto picture = std::make_unique<TWatchedBitmap>(700, 500, pf32bit);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; ++x)
            picture->SetPixel(x, y, TColor((x & 0xFF) | ((y & 0xFF) << 8) | (((x >> 8) * 16 + (y >> 8)) << 16)));
    TWatchedBitmap* watched = picture.get();
    TScrolledImage scrolled(std::move(picture));
    for (const QPoint scroll : TScrolledImage::Scrolls) {
        const TRect part = scrolled.ScrollTo(scroll);
        SCOPED_TRACE(std::to_string(part.Left) + "," + std::to_string(part.Top));
        watched->Reached.clear();
        const QImage shot = scrolled.Shot();
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const TColor c = watched->Pixel(part.Left + x, part.Top + y);
                wrong += At(shot, x, y) != (qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFFu);
            }
        EXPECT_EQ(wrong, 0);
        ASSERT_EQ(watched->Reached.size(), 1u);
        EXPECT_EQ(watched->Reached[0], part);
        EXPECT_LT(part.Width() * part.Height(), 700 * 500 / 8);
    }
}

// An animation of which the window shows a part keeps that part alone up
// to date at each frame, whichever part is shown, and the window shows it.
TEST(TImage, AnAnimationKeepsUpThePartOnScreen)
{
    auto gif = std::make_unique<TGIFImage>();
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> pixels(700 * 500);
        for (size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = uint8_t((p % 700 / 50 + p / 700 / 50 + i) % 3);
        test::AddFrame(*gif, 0, 0, 700, 500, pixels,
                       {test::RGBColor(200, 0, 0), test::RGBColor(0, 200, 0), test::RGBColor(0, 0, 200)});
    }
    // Played without end.
    TGIFSubImage* first = gif->Frames()->FrameAt(0);
    first->FFrameExtensions->AppendItem(new TGIFAppExtNSLoop(first));
    gif->FSpeedPercent = 1000;
    TGIFImage* played = gif.get();
    int drawn = 0;
    played->OnFrameDrawn = [&drawn](TPersistent*) { ++drawn; };
    TScrolledImage scrolled(std::move(gif));
    for (const QPoint scroll : TScrolledImage::Scrolls) {
        const TRect part = scrolled.ScrollTo(scroll);
        SCOPED_TRACE(std::to_string(part.Left) + "," + std::to_string(part.Top));
        const int before = drawn;
        ASSERT_TRUE(test::PumpUntil([&] { return drawn >= before + 2; }));
        ASSERT_NE(played->FDrawingPainter, nullptr);
        EXPECT_EQ(played->FDrawingPainter->ShownPart(), part);
        // What the window shows is the animation's composite there.
        EXPECT_EQ(scrolled.Shot(), played->FCompositeBitmap->ToQImage(part));
    }
    played->StopPainters();
}

}  // namespace
}  // namespace qv
