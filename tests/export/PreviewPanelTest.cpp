// The preview panel: when the command acts, the animation it plays (a copy
// of the built one, frames drawn on the user-interface thread), the end of
// the player when the panel goes, a failed build, the preview state, and
// the animation centred in its area or scrolled over when it is larger.

#include "BannerMaker.h"
#include "common/BalloonTips.h"
#include "common/PlayerThreads.h"
#include "common/PumpUntil.h"

#include "animation/AnimationBuilder.h"
#include "gif/GIFImage.h"
#include "gif/GIFPlayer.h"
#include "platform/system/Threads.h"
#include "ui/Application.h"
#include "ui/TImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

using namespace qv;
using namespace qv::bannermaker;
using qv::test::PumpUntil;
using qv::test::TWatchedPlayerClock;

namespace {

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* w) { w->installEventFilter(this); }
    std::atomic<int> Paints{0};

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Composition 1, two alternations without effect: two frames that differ,
// each held 150 ms (speed 14).
TBannerOptions TwoFrameBanner()
{
    TBannerOptions o;
    o.Composition = 1;
    o.Three = false;
    o.Speed = 14;
    o.Lines = {QStringLiteral("Premier"), QStringLiteral("Second")};
    return o;
}

class PreviewPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The players of this test keep a clock of their own, which counts
        // their threads.
        FPreviousClock = SetPlayerClock(Clock);
        Mainform->resize(963, 681);
        Mainform->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { SetPlayerClock(FPreviousClock); }

    // Waits until every player of this test has ended; after that nothing
    // more can be drawn.
    bool PlayersEnded() const { return test::PlayersEnded(Clock->Threads); }

    TGIFImage* Shown() const { return dynamic_cast<TGIFImage*>(Mainform->prv->Graphic()); }

    bool InPreviewState() const
    {
        return !Mainform->Previewpanel->isHidden() && Mainform->mainpanel->isHidden() &&
               Mainform->welcomepanel->isHidden();
    }
    bool InEditorState() const { return Mainform->Previewpanel->isHidden() && !Mainform->mainpanel->isHidden(); }

    TBannerSession Session;
    const std::shared_ptr<TWatchedPlayerClock> Clock = std::make_shared<TWatchedPlayerClock>();

private:
    std::shared_ptr<TPlayerClock> FPreviousClock;
};

TEST_F(PreviewPanelTest, EveryWayOfInvokingDoesNothingWithNoBannerOpen)
{
    ASSERT_EQ(Mainform->Tag(), cnNone);
    const bool welcome = Mainform->welcomepanel->isHidden();
    const bool editor = Mainform->mainpanel->isHidden();
    Mainform->PreviewanimbtnClick(Mainform);  // F7
    Mainform->T2->trigger();
    Mainform->PreviewanimbtnClick(Mainform->Previewanimbtn);
    EXPECT_TRUE(Mainform->Previewpanel->isHidden());
    EXPECT_EQ(Mainform->mainpanel->isHidden(), editor);
    EXPECT_EQ(Mainform->welcomepanel->isHidden(), welcome);
    EXPECT_EQ(Preview->Gif, nullptr);
    EXPECT_EQ(Mainform->prv->Graphic(), nullptr);
    EXPECT_EQ(TagOf(Mainform->closeprvbtn), 0);
    EXPECT_FALSE(test::TipShowing(*Mainform->bh));
}

TEST_F(PreviewPanelTest, PreviewPlaysItsOwnCopyOfTheBuiltAnimationOnTheUserInterfaceThread)
{
    Session.NewBanner(TwoFrameBanner());
    Mainform->Previewanimbtn->click();
    ASSERT_TRUE(InPreviewState());
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    ASSERT_NE(Preview->Gif, nullptr);
    EXPECT_NE(gif, Preview->Gif.get());
    EXPECT_EQ(gif->Frames()->ItemCount(), Preview->Gif->Frames()->ItemCount());
    EXPECT_EQ(Mainform->prv->size(), QSize(468, 60));
    // The control is looked at each time the player has drawn a frame. Its
    // other paints are those the player's frames ask for, not those of the
    // looks. (The player takes the image's events when it starts, at the
    // first paint.)
    TPaintCounter paints(Mainform->prv);
    int paintsOfLooks = 0;
    int paintsAtFirstFrame = -1;
    std::vector<QImage> looks;
    std::atomic<int> drawn{0};
    std::atomic<bool> offThread{false};
    gif->OnFrameDrawn = [&](TPersistent*) {
        ++drawn;
        if (!IsMainThread()) {
            offThread = true;
            return;
        }
        if (paintsAtFirstFrame < 0)
            paintsAtFirstFrame = paints.Paints;
        const int before = paints.Paints;
        looks.push_back(Mainform->prv->grab().toImage().convertToFormat(QImage::Format_RGB888));
        paintsOfLooks += paints.Paints - before;
    };

    // The pictures the banner's two frames show, from a build that is not
    // optimised (whole frames). The preview keeps playing its own copy.
    Preview->BuildAnimation();
    const std::vector<TBuiltFrame> built = BuiltFrames(*Preview->Gif);
    ASSERT_EQ(built.size(), 2u);
    ASSERT_NE(built[0].Picture, built[1].Picture);
    EXPECT_EQ(Shown(), gif);

    const auto paintsByItself = [&] { return paints.Paints - paintsOfLooks - paintsAtFirstFrame; };
    ASSERT_TRUE(PumpUntil([&] { return drawn >= 4 && paintsAtFirstFrame >= 0 && paintsByItself() >= 2; }))
        << "the preview does not play: " << drawn << " frames, " << paints.Paints << " paints, " << paintsOfLooks
        << " of the looks";
    // Each look shows a frame of the banner, and both frames come.
    std::set<int> seen;
    for (const QImage& shown : looks) {
        int match = -1;
        for (size_t k = 0; k < built.size(); ++k)
            if (shown == built[k].Picture)
                match = int(k);
        ASSERT_GE(match, 0) << "the preview shows a picture that is no frame of the banner";
        seen.insert(match);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(offThread.load());
    // Nothing looks at the control after the test.
    Mainform->closeprvbtn->click();
    EXPECT_TRUE(PlayersEnded());
}

TEST_F(PreviewPanelTest, PanelTakesTheMiddleOfTheWindowAndTheBarsKeepTheirHeights)
{
    Session.NewBanner(TwoFrameBanner());
    QCoreApplication::processEvents();
    const int coolBar = Mainform->CoolBar->height();
    const int statusBar = Mainform->Statusbar->height();
    const int editor = Mainform->mainpanel->height();
    Mainform->Previewanimbtn->click();
    ASSERT_TRUE(InPreviewState());
    QCoreApplication::processEvents();
    EXPECT_EQ(Mainform->CoolBar->height(), coolBar);
    EXPECT_EQ(Mainform->Statusbar->height(), statusBar);
    EXPECT_EQ(Mainform->Previewpanel->height(), editor);
    EXPECT_TRUE(Mainform->Previewpanel->rect().contains(
        QRect(Mainform->prv->mapTo(Mainform->Previewpanel, QPoint(0, 0)), Mainform->prv->size())));
    Mainform->closeprvbtnClick(Mainform->closeprvbtn);
}

TEST_F(PreviewPanelTest, ClosingThePanelEndsThePlayerAndReturnsToTheEditor)
{
    Session.NewBanner(TwoFrameBanner());
    Mainform->Statusbar->SetPanelText(0, QStringLiteral("autre"));
    Mainform->Timer1->SetEnabled(false);
    Mainform->Timer2->SetEnabled(false);
    Mainform->Previewanimbtn->click();
    // The tip on Fermer, which the close is to withdraw, stays until then.
    ASSERT_TRUE(test::TipShowing(*Mainform->bh));
    test::HoldTip(*Mainform->bh);
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    std::atomic<int> drawn{0};
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    ASSERT_TRUE(PumpUntil([&] { return drawn >= 2; }));
    // One player, on a thread of its own.
    EXPECT_EQ(Clock->Threads.Started(), 1);
    EXPECT_EQ(Clock->Threads.Running(), 1);
    ASSERT_TRUE(test::TipShowing(*Mainform->bh));

    Mainform->closeprvbtn->click();
    EXPECT_TRUE(InEditorState());
    EXPECT_TRUE(gif->FPainterList.empty());
    EXPECT_EQ(gif->FDrawingPainter, nullptr);
    EXPECT_FALSE(test::TipShowing(*Mainform->bh));
    EXPECT_TRUE(Mainform->Timer1->Enabled());
    EXPECT_TRUE(Mainform->Timer2->Enabled());
    EXPECT_EQ(Mainform->Statusbar->PanelText(0), QStringLiteral("Composition 1:  (1 Texte)"));
    EXPECT_EQ(Mainform->Statusbar->PanelText(1), QStringLiteral("( 468 x 60 )"));
    // The picture stays until the next preview; nothing plays it any more:
    // the player's thread ends, and nothing was drawn after the close.
    EXPECT_EQ(Shown(), gif);
    const int after = drawn;
    EXPECT_TRUE(PlayersEnded());
    EXPECT_EQ(drawn.load(), after);
    EXPECT_EQ(Clock->Threads.Started(), 1);
}

TEST_F(PreviewPanelTest, PanelLeftOtherwiseEndsThePlayerToo)
{
    // A banner closed while the preview shows, and the program ending while
    // it plays (the fixture's end).
    Session.NewBanner(TwoFrameBanner());
    Mainform->Previewanimbtn->click();
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    std::atomic<int> drawn{0};
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    ASSERT_TRUE(PumpUntil([&] { return drawn >= 2; }));
    Session.Dialogs->AnswerMessage(mrNo);
    Mainform->CloseMiClick(Mainform->CloseMi);
    ASSERT_EQ(Mainform->Tag(), cnNone);
    EXPECT_TRUE(gif->FPainterList.empty());
    EXPECT_TRUE(PlayersEnded());

    Session.NewBanner(TwoFrameBanner());
    Mainform->Previewanimbtn->click();
    gif = Shown();
    ASSERT_NE(gif, nullptr);
    drawn = 0;
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    ASSERT_TRUE(PumpUntil([&] { return drawn >= 2; }));
}

TEST_F(PreviewPanelTest, NewBannerDuringAPreviewEndsItAndShowsTheEditor)
{
    Session.NewBanner(TwoFrameBanner());
    Mainform->Previewanimbtn->click();
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    std::atomic<int> drawn{0};
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    ASSERT_TRUE(PumpUntil([&] { return drawn >= 2; }));
    ASSERT_TRUE(InPreviewState());

    Session.NewBanner(TwoFrameBanner());
    EXPECT_TRUE(InEditorState());
    EXPECT_TRUE(gif->FPainterList.empty());
    // The preview command acts again on the new banner.
    Mainform->Previewanimbtn->click();
    EXPECT_TRUE(InPreviewState());
}

TEST_F(PreviewPanelTest, NextPreviewReplacesTheAnimationAndItsPlayer)
{
    Session.NewBanner(TwoFrameBanner());
    Mainform->Previewanimbtn->click();
    ASSERT_TRUE(PumpUntil([&] { return Shown() && Shown()->FDrawingPainter; }));
    Mainform->closeprvbtn->click();
    Mainform->three->SetChecked(true);
    Mainform->Previewanimbtn->click();
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->Frames()->ItemCount(), Preview->Gif->Frames()->ItemCount());
    std::atomic<int> drawn{0};
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    EXPECT_TRUE(PumpUntil([&] { return drawn >= 3; }));
}

TEST_F(PreviewPanelTest, FailedBuildReturnsToTheEditorBeforeTheErrorBox)
{
    Session.NewBanner(TwoFrameBanner());
    // A size that is not a number stops the renderers.
    Mainform->tlv.SetSubItem(0, 3, QStringLiteral("douze\r\n12\r\n12\r\n"));
    const QString status = Mainform->Statusbar->PanelText(0);
    SetScreenCursor(crArrow);

    struct TSeen {
        std::string Error;
        bool Editor = false;
        TCursor Cursor = crDefault;
        QString Status;
        bool BarHidden = false;
    } seen;
    const TExceptionHandler previous = SetExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            seen.Error = x.what();
        }
        seen.Editor = InEditorState();
        seen.Cursor = ScreenCursor();
        seen.Status = Mainform->Statusbar->PanelText(0);
        seen.BarHidden = Preview->prog->isHidden();
    });
    Mainform->Previewanimbtn->click();
    SetExceptionHandler(previous);

    EXPECT_FALSE(seen.Error.empty());
    EXPECT_TRUE(seen.Editor);
    EXPECT_EQ(seen.Cursor, crArrow);
    EXPECT_EQ(seen.Status, status);
    EXPECT_TRUE(seen.BarHidden);
    EXPECT_EQ(Mainform->prv->Graphic(), nullptr);
    EXPECT_EQ(TagOf(Mainform->closeprvbtn), 0);
    EXPECT_FALSE(test::TipShowing(*Mainform->bh));

    // Called directly, the error goes on to the caller.
    EXPECT_THROW(Mainform->PreviewanimbtnClick(Mainform), EConvertError);
    EXPECT_TRUE(InEditorState());

    // Mended, the banner previews again.
    Mainform->tlv.SetSubItem(0, 3, QStringLiteral("12\r\n12\r\n12\r\n"));
    Mainform->PreviewanimbtnClick(Mainform);
    EXPECT_TRUE(InPreviewState());
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(PreviewPanelTest, WhileThePreviewShowsOnlyTheExportActs)
{
    Session.NewBanner(TwoFrameBanner());
    Mainform->PreviewanimbtnClick(Mainform);
    TGIFImage* gif = Shown();
    ASSERT_NE(gif, nullptr);
    const TGIFImage* built = Preview->Gif.get();
    // A mark that a new animation does not carry: its address may well be
    // that of the old one, freed just before it is made. (A still frame
    // out of range draws frame 0, as none does.)
    constexpr int kMark = -2;
    Preview->Gif->FStillFrameIndex = kMark;
    std::atomic<int> drawn{0};
    gif->OnFrameDrawn = [&](TPersistent*) { ++drawn; };
    ASSERT_TRUE(PumpUntil([&] { return drawn >= 1; }));
    ASSERT_EQ(Preview->Gif->Frames()->ItemCount(), 2);

    // The editing controls are out of reach: they are on the hidden editor.
    EXPECT_FALSE(Mainform->Txt->isVisible());
    EXPECT_FALSE(Mainform->Previewanimbtn->isVisible());

    // The preview command (F7, the menu) does nothing: no build, which
    // would show the hourglass and take the mark away.
    Session.Dialogs->CursorHistory.clear();
    Mainform->PreviewanimbtnClick(Mainform);
    Mainform->T2->trigger();
    EXPECT_EQ(Preview->Gif.get(), built);
    EXPECT_TRUE(Session.Dialogs->CursorHistory.empty());
    EXPECT_EQ(Preview->Gif->FStillFrameIndex, kMark);
    EXPECT_EQ(Shown(), gif);
    EXPECT_EQ(TagOf(Mainform->closeprvbtn), 1);
    EXPECT_TRUE(InPreviewState());

    // The export builds again; the preview goes on playing its own copy.
    Session.Dialogs->AnswerFile(false);
    Session.Dialogs->CursorHistory.clear();
    Mainform->SpeedButton1->click();
    EXPECT_EQ(Session.Dialogs->CallsOf(TScriptedDialogService::TCallKind::FileDialog).size(), 1u);
    EXPECT_EQ(Session.Dialogs->CursorHistory, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_NE(Preview->Gif->FStillFrameIndex, kMark);
    EXPECT_EQ(Shown(), gif);
    EXPECT_TRUE(InPreviewState());
    const int before = drawn;
    EXPECT_TRUE(PumpUntil([&] { return drawn > before + 1; }));
}

TEST_F(PreviewPanelTest, TipOnTheCloseButtonAtTheFirstTwoPreviewsOfAUser)
{
    Session.NewBanner(TwoFrameBanner());
    const struct {
        int before;
        bool tip;
        int after;
    } cases[] = {{0, true, 1}, {1, true, 2}, {2, false, 3}, {40, false, 41}, {INT_MAX, false, INT_MAX}};
    for (const auto& c : cases) {
        SetTagOf(Mainform->closeprvbtn, c.before);
        Mainform->bh->CancelHint();
        const int shows = Mainform->bh->ShowCount();
        Mainform->PreviewanimbtnClick(Mainform);
        EXPECT_EQ(TagOf(Mainform->closeprvbtn), c.after) << c.before;
        EXPECT_EQ(Mainform->bh->ShowCount() - shows, c.tip ? 1 : 0) << c.before;
        if (c.tip) {
            EXPECT_TRUE(test::TipShowing(*Mainform->bh));
            EXPECT_EQ(Mainform->bh->LastControl(), Mainform->closeprvbtn);
            EXPECT_EQ(Mainform->bh->LastText(),
                      QString::fromUtf8("Pour revenir à la conception, cliquez sur le bouton Fermer."));
            EXPECT_EQ(Mainform->bh->LastHeader(), Mainform->bh->DefaultHeader);
            EXPECT_EQ(Mainform->bh->LastVisibleTime(), 5000);
        }
        Mainform->closeprvbtnClick(Mainform->closeprvbtn);
    }
}

TEST_F(PreviewPanelTest, AnimationIsCentredWhereItFitsAndScrollsWhereItDoesNot)
{
    Session.NewBanner(TwoFrameBanner());
    Mainform->PreviewanimbtnClick(Mainform);
    ASSERT_TRUE(InPreviewState());
    QCoreApplication::processEvents();
    QWidget* area = Mainform->prvbox->viewport();
    QScrollBar* across = Mainform->prvbox->horizontalScrollBar();
    QScrollBar* down = Mainform->prvbox->verticalScrollBar();
    const QSize room = area->size();
    EXPECT_EQ(room, Mainform->prvbox->size());  // no scroll bar
    Mainform->closeprvbtnClick(Mainform->closeprvbtn);

    // Banners about the area's size. Where one fits, it is centred (halves
    // to even); where it does not, it lies from the area's edge and the
    // scroll bar reaches the rest. A new preview starts at the top left.
    const struct {
        int w, h, left, top;  // -1: from the area as it is then
    } cases[] = {
        {room.width() - 133, room.height() - 1, 66, 0},  // 66.5 and 0.5 round down to even
        {room.width() - 135, room.height() - 3, 68, 2},  // 67.5 and 1.5 round up to even
        {room.width() + 128, 90, 0, -1},
        {300, room.height() + 51, -1, 0},
        {room.width() + 40, room.height() + 40, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TBannerOptions o = TwoFrameBanner();
        o.Format = 4;
        o.Width = c.w;
        o.Height = c.h;
        Session.NewBanner(o);
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        Mainform->PreviewanimbtnClick(Mainform);
        ASSERT_TRUE(InPreviewState());
        QCoreApplication::processEvents();
        ASSERT_EQ(Mainform->prv->size(), QSize(c.w, c.h));
        const QSize shown = area->size();
        const auto centred = [](int room, int size) {
            return int(std::nearbyint((room - size) / 2.0));  // halves to even
        };
        const QPoint at = Mainform->prv->mapTo(area, QPoint(0, 0));
        EXPECT_EQ(at.x(), c.left >= 0 ? c.left : centred(shown.width(), c.w));
        EXPECT_EQ(at.y(), c.top >= 0 ? c.top : centred(shown.height(), c.h));
        EXPECT_EQ(across->value(), 0);
        EXPECT_EQ(down->value(), 0);
        EXPECT_EQ(across->maximum(), std::max(c.w - shown.width(), 0));
        EXPECT_EQ(down->maximum(), std::max(c.h - shown.height(), 0));
        // The far corner is reached.
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        EXPECT_EQ(Mainform->prv->mapTo(area, QPoint(c.w, c.h)),
                  QPoint(c.w > shown.width() ? shown.width() : at.x() + c.w,
                         c.h > shown.height() ? shown.height() : at.y() + c.h));
        Mainform->closeprvbtnClick(Mainform->closeprvbtn);
    }
}

}  // namespace
