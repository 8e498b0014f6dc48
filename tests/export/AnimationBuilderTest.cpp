// The animation builder on banners made as the New command makes them: frame
// counts, delays, loop extension, transitions, progress, and what a failed
// build leaves behind.

#include "BannerMaker.h"

#include "animation/AnimationBuilder.h"
#include "animation/DrawnFrames.h"
#include "gif/GIFColorReduction.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <QProgressBar>
#include <gtest/gtest.h>

#include <numeric>

using namespace qv;
using namespace qv::bannermaker;

namespace {

// ---- Rules ----------------------------------------------------------------

TEST(AnimationRules, HoldDelayFollowsTheSpeed)
{
    const struct { int position, max, delay; } cases[] = {
        {8, 15, 105}, {1, 15, 210}, {14, 15, 15}, {15, 15, 0}, {7, 15, 120},
        // Other maxima round the eighths to even: 1/8 x 120 = 15, 3/8 x 120 = 45.
        {9, 10, 15}, {7, 10, 45},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldDelay(c.position, c.max), c.delay) << c.position << "/" << c.max;
}

TEST(AnimationRules, LoopCountIsTruncatedAndHeldToItsRange)
{
    const struct { bool forever; long double loops; uint16_t stored; } cases[] = {
        {true, 3, 0},           {false, 3, 3},           {false, 3.99L, 3},   {false, 65535, 65535},
        {false, 65536, 65535},  {false, 70000, 65535},   {false, 1e30L, 65535}, {false, 131075, 65535},
        {false, 0, 1},          {false, 0.5L, 1},        {false, -7, 1},      {false, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoopCountOf(c.forever, c.loops), c.stored) << double(c.loops);
}

TEST(AnimationRules, StepsOfEachEffect)
{
    const struct { TTextEffect effect; std::vector<int> steps; } cases[] = {
        {teZoomIn, {6, 5, 4, 3, 2, 1}},
        {teZoomOut, {6, 5, 4, 3, 2, 1}},
        {teLetterByLetter, {0, 1, 2, 3}},
        {teFadeIn, {0, 1, 2, 3, 4, 5, 6, 7}},
        {teFadeOut, {0, 1, 2, 3, 4, 5, 6, 7}},
        {teDoubleFade, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {teFadeAndZoom, {0, 1, 2, 3, 4, 5, 6, 7}},
        {teScroll, {1, 2, 3, 4, 5, 6, 7}},
        {teSweep, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntranceSteps(c.effect, 3), c.steps) << c.effect;
        EXPECT_EQ(AlternationSteps(c.effect, 3), c.steps) << c.effect;
    }
    EXPECT_TRUE(EntranceSteps(teNone, 3).empty());
    EXPECT_EQ(AlternationSteps(teNone, 3).size(), 1u);
    // An empty line still gives its one frame.
    EXPECT_EQ(AlternationSteps(teLetterByLetter, 0), std::vector<int>{0});
    // A value no editor writes is taken as no effect.
    EXPECT_TRUE(EntranceSteps(static_cast<TTextEffect>(42), 3).empty());
    EXPECT_EQ(AlternationSteps(static_cast<TTextEffect>(-1), 3).size(), 1u);
}

// ---- Built animations -----------------------------------------------------

class BuilderTest : public ::testing::Test {
protected:
    TGIFImage& Build(const TBannerOptions& o)
    {
        Session.NewBanner(o);
        Preview->BuildAnimation();
        return *Preview->Gif;
    }

    static std::vector<int> Delays(TGIFImage& image)
    {
        std::vector<int> d;
        for (int i = 0; i < image.Frames()->ItemCount(); ++i) {
            const auto* gce = image.Frames()->FrameAt(i)->FControlExtension;
            d.push_back(gce ? gce->FrameDelay() : -1);
        }
        return d;
    }

    static int Frames(TGIFImage& image) { return image.Frames()->ItemCount(); }

    static QImage Picture(TGIFImage& image, int i)
    {
        return image.Frames()->FrameAt(i)->RenderedBitmap()->ToQImage().convertToFormat(QImage::Format_RGB888);
    }

    // Every frame as the builder leaves it: whole screen, interlaced, a local
    // table, exactly one control extension; the loop extension first on frame
    // 0 and nowhere else.
    static void ExpectWellFormed(TGIFImage& image, uint16_t loopCount)
    {
        EXPECT_EQ(image.GlobalColorMap()->Count(), 0);
        for (int i = 0; i < Frames(image); ++i) {
            TGIFSubImage* f = image.Frames()->FrameAt(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(f->Left(), 0);
            EXPECT_EQ(f->Top(), 0);
            EXPECT_EQ(f->Width(), image.GetWidth());
            EXPECT_EQ(f->Height(), image.GetHeight());
            EXPECT_TRUE(f->IsInterlaced());
            EXPECT_GT(f->FLocalMap->Count(), 0);
            int controls = 0, loops = 0;
            for (int e = 0; e < f->FFrameExtensions->ItemCount(); ++e) {
                TGIFExtension* x = f->FFrameExtensions->ExtensionAt(e);
                controls += dynamic_cast<TGIFGraphicControlExtension*>(x) != nullptr;
                if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(x)) {
                    ++loops;
                    EXPECT_EQ(e, 0);
                    EXPECT_EQ(loop->FLoopCount, loopCount);
                }
            }
            EXPECT_EQ(controls, 1);
            EXPECT_EQ(loops, i == 0 ? 1 : 0);
        }
    }

    TBannerSession Session;
};

TEST_F(BuilderTest, DefaultBannerOfCompositionOneHoldsThreeFrames)
{
    TBannerOptions o;
    o.Composition = 1;
    TGIFImage& gif = Build(o);
    EXPECT_EQ(gif.GetWidth(), 468);
    EXPECT_EQ(gif.GetHeight(), 60);
    EXPECT_EQ(Delays(gif), (std::vector<int>{105, 105, 105}));
    ExpectWellFormed(gif, 0);
    // The loop extension comes before the control extension on frame 0.
    EXPECT_NE(dynamic_cast<TGIFAppExtNSLoop*>(gif.Frames()->FrameAt(0)->FFrameExtensions->ExtensionAt(0)), nullptr);
}

TEST_F(BuilderTest, SpeedAndLoopsGiveDelaysAndLoopCount)
{
    const struct { int speed, loops, delay; } cases[] = {
        {1, 0, 210}, {14, 3, 15}, {15, 65535, 0}, {8, 1, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        TBannerOptions o;
        o.Composition = 3;
        o.Three = false;
        o.Speed = c.speed;
        o.Loops = c.loops;
        TGIFImage& gif = Build(o);
        EXPECT_EQ(Delays(gif), (std::vector<int>{c.delay, c.delay}));
        ExpectWellFormed(gif, static_cast<uint16_t>(c.loops));
    }
}

TEST_F(BuilderTest, AlternationEffectsGiveTheirFrameCounts)
{
    const struct { TTextEffect effect; int frames; } cases[] = {
        {teNone, 1},  {teZoomIn, 6},   {teZoomOut, 6}, {teLetterByLetter, 4}, {teFadeIn, 8},
        {teFadeOut, 8}, {teDoubleFade, 9}, {teFadeAndZoom, 8}, {teScroll, 7}, {teSweep, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        TBannerOptions o;
        o.Composition = 3;
        // Letter by letter on "abc": four frames.
        o.Lines = {QStringLiteral("Bonjour"), QStringLiteral("abc"), QStringLiteral("xy")};
        o.Alternations = {teNone, c.effect, teNone};
        TGIFImage& gif = Build(o);
        ASSERT_EQ(Frames(gif), c.frames + 2);
        // Holds on the last frame of each alternation only.
        std::vector<int> expected(static_cast<size_t>(c.frames + 2), 0);
        expected[0] = expected[static_cast<size_t>(c.frames)] = expected[static_cast<size_t>(c.frames + 1)] = 105;
        EXPECT_EQ(Delays(gif), expected);
        ExpectWellFormed(gif, 0);
    }
}

TEST_F(BuilderTest, LetterByLetterCountsTheLettersOfEachLine)
{
    TBannerOptions o;
    o.Composition = 1;
    o.Lines = {QStringLiteral("Bonjour"), QString(), QStringLiteral("Trente lettres pour un essai..")};
    o.Alternations = {teLetterByLetter, teLetterByLetter, teLetterByLetter};
    TGIFImage& gif = Build(o);
    EXPECT_EQ(Frames(gif), 8 + 1 + 31);
    const std::vector<int> d = Delays(gif);
    EXPECT_EQ(std::count(d.begin(), d.end(), 105), 3);
    EXPECT_EQ(d[7], 105);
    EXPECT_EQ(d[8], 105);
    EXPECT_EQ(d[39], 105);
}

TEST_F(BuilderTest, EntranceEffectsComeFirstAndHoldOnTheirLastFrame)
{
    const struct { TTextEffect effect; int frames; } cases[] = {
        {teZoomIn, 6}, {teLetterByLetter, 6}, {teFadeOut, 8}, {teDoubleFade, 9}, {teSweep, 7}, {teScroll, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        TBannerOptions o;
        o.Composition = 2;
        o.Text1 = QStringLiteral("Texte");
        o.Intro = c.effect;
        o.Three = false;
        TGIFImage& gif = Build(o);
        ASSERT_EQ(Frames(gif), c.frames + 2);
        std::vector<int> expected(static_cast<size_t>(c.frames + 2), 0);
        expected[static_cast<size_t>(c.frames - 1)] = expected[static_cast<size_t>(c.frames)] =
            expected[static_cast<size_t>(c.frames + 1)] = 105;
        EXPECT_EQ(Delays(gif), expected);
        ExpectWellFormed(gif, 0);
    }
}

TEST_F(BuilderTest, TransitionsInsertTheirFramesBeforeAlternationsTwoAndThree)
{
    const struct { int kind, frames; } cases[] = {
        {tnWipe, 15}, {tnFade, 15}, {tnVerticalSplit, 14}, {tnHorizontalSplit, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TBannerOptions o;
        o.Composition = 1;
        o.Transition = c.kind;
        TGIFImage& gif = Build(o);
        const int s = c.frames;
        ASSERT_EQ(Frames(gif), 3 + 2 * s);
        // A built frame holds its pixels only, also where the transitions
        // read it: its 8-bit picture besides them would double the memory
        // of the document (the pictures below are made again on demand).
        for (int i = 0; i < Frames(gif); ++i)
            EXPECT_FALSE(gif.Frames()->FrameAt(i)->HasRenderedBitmap()) << i;
        // Alternation frames at 0, s + 1 and 2s + 2.
        const std::vector<int> d = Delays(gif);
        for (int i = 0; i < Frames(gif); ++i) {
            const bool alternation = i == 0 || i == s + 1 || i == 2 * s + 2;
            const auto* gce = gif.Frames()->FrameAt(i)->FControlExtension;
            EXPECT_EQ(d[static_cast<size_t>(i)], alternation ? 105 : 0) << i;
            EXPECT_EQ(gce->DisposalMethod(), alternation ? dspUnspecified : dspRestoreBackground) << i;
            EXPECT_FALSE(gce->IsTransparent()) << i;
        }
        ExpectWellFormed(gif, 0);
        // Each run ends on the picture it leads to and starts away from it.
        for (int incoming : {s + 1, 2 * s + 2}) {
            EXPECT_EQ(Picture(gif, incoming - 1), Picture(gif, incoming)) << incoming;
            EXPECT_NE(Picture(gif, incoming - s), Picture(gif, incoming)) << incoming;
        }
    }
}

// The colour channels of a drawn frame, alpha dropped, in a 24-bit platform
// bitmap: the colour reduction's own form of a picture.
std::unique_ptr<TBitmap> TwentyFourBitCopy(const TBitmap32& frame)
{
    auto copy = std::make_unique<TBitmap>();
    copy->PrepareForWriting(frame.Width(), frame.Height(), pf24bit, {});
    for (int y = 0; y < frame.Height(); ++y) {
        uint8_t* row = copy->ScanLine(y);
        for (int x = 0; x < frame.Width(); ++x) {
            const TColor32 c = frame.Pixel(x, y);
            row[3 * x] = uint8_t(c);            // blue
            row[3 * x + 1] = uint8_t(c >> 8);   // green
            row[3 * x + 2] = uint8_t(c >> 16);  // red
        }
    }
    return copy;
}

// Every frame of a built animation shows what its layer draws over a
// skeleton of its own (a new skeleton per frame), reduced through a 24-bit
// copy: drawing every frame of a build from one skeleton in one reused
// bitmap, and reducing it straight from its 32-bit rows, changes no pixel. A
// style line that names no style keeps the font the skeleton left (text
// #1's, bold here), so the font a frame starts from counts as well as its
// pixels.
TEST_F(BuilderTest, FramesShowWhatTheirLayersDrawOneByOne)
{
    const struct {
        int composition;
        TTextEffect intro;
        std::array<TTextEffect, 3> alternations;
    } cases[] = {
        {cnTextsImages, teZoomOut, {teSweep, teLetterByLetter, teFadeAndZoom}},
        {cnTwoTexts, teSweep, {teScroll, teDoubleFade, teZoomIn}},
        {cnTextsImages, teLetterByLetter, {teFadeIn, teFadeOut, teNone}},
        {cnOneText, teFadeAndZoom, {teZoomOut, teNone, teSweep}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        TBannerOptions o;
        o.Composition = c.composition;
        o.Format = 2;
        o.Pictures = 3;
        o.Lines = {QStringLiteral("Vingt lettres, ombre"), QStringLiteral("Sans style"), QStringLiteral("Trois")};
        o.Text1 = QStringLiteral("Entrée");
        o.Intro = c.intro;
        o.Alternations = c.alternations;
        Session.NewBanner(o);
        TMainform& m = Session.Form();
        const int alternating = c.composition == cnOneText ? 0 : 1;
        m.tlv.SetSubItem(alternating, tcStyle, QStringLiteral("0\r7\r2"));
        m.tlv.SetSubItem(alternating, tcShadow, QStringLiteral("1\r0\r1"));
        if (c.composition != cnOneText)
            m.tlv.SetSubItem(0, tcStyle, QStringLiteral("1"));
        Preview->BuildAnimation();
        TGIFImage& gif = *Preview->Gif;
        const TBanner banner = m.BannerForFrames();

        int position = 0;
        const auto expectFrame = [&](const std::unique_ptr<TBitmap32>& drawn) {
            ASSERT_LT(position, Frames(gif));
            const QImage expected =
                ReduceBitmapColors(*TwentyFourBitCopy(*drawn), crmOptimized, dtmNearest, 8, HPALETTE())
                    ->ToQImage()
                    .convertToFormat(QImage::Format_RGB888);
            EXPECT_EQ(Picture(gif, position), expected) << "frame " << position;
            ++position;
        };
        for (int step : EntranceSteps(c.intro, EntranceLetterCount(banner)))
            expectFrame(DrawnEntranceFrame(banner, c.intro, step));
        for (int k = 1; k <= 3; ++k) {
            const TTextEffect effect = c.alternations[size_t(k - 1)];
            for (int step : AlternationSteps(effect, AlternationLetterCount(banner, k)))
                expectFrame(DrawnAlternationFrame(banner, effect, step, k));
        }
        EXPECT_EQ(position, Frames(gif));
    }
}

TEST_F(BuilderTest, EffectValuesNoEditorWritesBuildStillFrames)
{
    // A damaged project may carry any number: the alternation is still one
    // frame and an entrance of that kind none, so every phase keeps a frame
    // of its own to hold on.
    TBannerOptions o;
    o.Composition = 3;
    o.Intro = static_cast<TTextEffect>(77);
    o.Alternations = {static_cast<TTextEffect>(-3), teFadeIn, static_cast<TTextEffect>(10)};
    TGIFImage& gif = Build(o);
    EXPECT_EQ(Delays(gif), (std::vector<int>{105, 0, 0, 0, 0, 0, 0, 0, 105, 105}));
    ExpectWellFormed(gif, 0);
}

TEST_F(BuilderTest, TwoAlternationsGetOneTransition)
{
    TBannerOptions o;
    o.Composition = 1;
    o.Three = false;
    o.Transition = tnWipe;
    TGIFImage& gif = Build(o);
    EXPECT_EQ(Frames(gif), 2 + 15);
    EXPECT_EQ(Delays(gif).back(), 105);
}

TEST_F(BuilderTest, ProgressRunsToSixtyAndTheEditorIsPutBack)
{
    Session.NewBanner(TBannerOptions{});
    std::vector<int> positions;
    bool shownInStatusBar = true;
    QObject::connect(Preview->prog, &QProgressBar::valueChanged, [&](int v) {
        positions.push_back(v);
        // Shown in the status bar while the build runs, at its place.
        shownInStatusBar = shownInStatusBar && Preview->prog->parent() == Mainform->Statusbar &&
                           !Preview->prog->isHidden() && Preview->prog->pos() == QPoint(395, 3);
    });
    Session.Dialogs->CursorHistory.clear();
    Preview->BuildAnimation();
    EXPECT_EQ(positions, (std::vector<int>{0, 5, 25, 60}));
    EXPECT_TRUE(shownInStatusBar);
    EXPECT_TRUE(Preview->prog->isHidden());
    EXPECT_EQ(Mainform->Statusbar->PanelText(0), QStringLiteral("Pour obtenir de l'aide, Appuyez sur F1"));
    EXPECT_EQ(Session.Dialogs->CursorHistory, (std::vector<TCursor>{crHourGlass, crDefault}));
}

TEST_F(BuilderTest, BuildingAgainReplacesTheAnimation)
{
    TBannerOptions o;
    o.Composition = 1;
    Build(o);
    EXPECT_EQ(Frames(*Preview->Gif), 3);
    // A mark that a new animation does not carry: its address may well be
    // that of the old one, freed just before it is made. (A still frame
    // out of range draws frame 0, as none does.)
    constexpr int kMark = -2;
    Preview->Gif->FStillFrameIndex = kMark;
    Mainform->three->SetChecked(false);
    Session.Dialogs->CursorHistory.clear();
    Preview->BuildAnimation();
    EXPECT_EQ(Session.Dialogs->CursorHistory, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_NE(Preview->Gif->FStillFrameIndex, kMark);
    EXPECT_EQ(Frames(*Preview->Gif), 2);
}

TEST_F(BuilderTest, FailedBuildPutsCursorStatusAndProgressBackAndKeepsNoAnimation)
{
    TBannerOptions o;
    o.Composition = 1;
    Build(o);
    // A size that is not a number stops the renderers.
    Mainform->tlv.SetSubItem(0, 3, QStringLiteral("douze\r\n12\r\n12\r\n"));
    Mainform->Statusbar->SetPanelText(0, QStringLiteral("avant"));
    SetScreenCursor(crArrow);
    EXPECT_THROW(Preview->BuildAnimation(), EConvertError);
    EXPECT_EQ(Preview->Gif, nullptr);
    EXPECT_EQ(ScreenCursor(), crArrow);
    EXPECT_EQ(Mainform->Statusbar->PanelText(0), QStringLiteral("avant"));
    EXPECT_TRUE(Preview->prog->isHidden());
    EXPECT_EQ(Preview->prog->parent(), Preview);
}

TEST_F(BuilderTest, OptimizingNeedsABuiltAnimation)
{
    EXPECT_THROW(Preview->OptimizeAnimation(), EInvalidCast);
}

TEST_F(BuilderTest, OptimizationKeepsTheTotalDelay)
{
    TBannerOptions o;
    o.Composition = 2;
    o.Intro = teFadeIn;
    o.Alternations = {teSweep, teNone, teZoomOut};
    o.Transition = tnFade;
    o.Speed = 3;
    TGIFImage& gif = Build(o);
    const std::vector<int> before = Delays(gif);
    Preview->OptimizeAnimation();
    std::vector<int> after = Delays(gif);
    std::replace(after.begin(), after.end(), -1, 0);
    EXPECT_EQ(std::accumulate(after.begin(), after.end(), 0), std::accumulate(before.begin(), before.end(), 0));
    EXPECT_LT(Frames(gif), static_cast<int>(before.size()) + 1);
    for (int i = 0; i < Frames(gif); ++i) {
        if (const auto* gce = gif.Frames()->FrameAt(i)->FControlExtension) {
            EXPECT_EQ(gce->DisposalMethod(), dspUnspecified) << i;
        }
    }
}

}  // namespace
