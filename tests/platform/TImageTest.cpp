// The picture display: size taken from the picture, what a paint shows, a
// repaint on the picture's change, the hide notification, an animation that
// plays only while it can be seen and a picture that fails to draw.

#include <gtest/gtest.h>

#include "common/ProgramAtRest.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/SysUtils.h"
#include "ui/Application.h"
#include "ui/TImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <functional>
#include <memory>
#include <stdexcept>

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

}  // namespace
}  // namespace qv
