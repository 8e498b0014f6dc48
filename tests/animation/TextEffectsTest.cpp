#include "FrameTestSupport.h"

#include "animation/AnimationBuilder.h"
#include "animation/TextEffectSteps.h"
#include "animation/TextEffects.h"
#include "compositions/AutoPosition.h"
#include "platform/system/SysUtils.h"

#include <functional>

namespace qv {
namespace {

using TextEffects = FrameFixture;
using Renderer = std::function<std::unique_ptr<TBitmap32>(int step)>;

// The alternation frames of each effect, in the order the animation shows
// them, with their step counts.
struct EffectRun {
    const char* name;
    std::vector<int> steps;
    std::function<std::unique_ptr<TBitmap32>(TFrameBanner&, int step, int k)> render;
};

std::vector<EffectRun> AlternationEffects()
{
    auto range = [](int a, int b) {
        std::vector<int> v;
        for (int i = a; a <= b ? i <= b : i >= b; i += a <= b ? 1 : -1)
            v.push_back(i);
        return v;
    };
    return {
        {"zoom in", range(6, 1), [](TFrameBanner& f, int s, int k) { return f.AltFrameZoomIn(s, k); }},
        {"zoom out", range(6, 1), [](TFrameBanner& f, int s, int k) { return f.AltFrameZoomOut(s, k); }},
        {"fade in", range(0, 7), [](TFrameBanner& f, int s, int k) { return f.AltFrameFade(s, false, k); }},
        {"fade out", range(0, 7), [](TFrameBanner& f, int s, int k) { return f.AltFrameFade(s, true, k); }},
        {"double fade", range(0, 8), [](TFrameBanner& f, int s, int k) { return f.AltFrameDoubleFade(s, k); }},
        {"fade and zoom", range(0, 7), [](TFrameBanner& f, int s, int k) { return f.AltFrameFadeZoom(s, k); }},
        {"scroll", range(1, 7), [](TFrameBanner& f, int s, int k) { return f.AltFrameScroll(s, k); }},
        {"sweep", range(1, 7), [](TFrameBanner& f, int s, int k) { return f.AltFrameSweep(s, k); }},
    };
}

TEST_F(TextEffects, EveryFrameHasTheBannersSize)
{
    Open(cnTwoTexts, 234, 60);
    for (const EffectRun& e : AlternationEffects())
        for (int step : e.steps) {
            auto frame = e.render(*f, step, 2);
            ASSERT_EQ(frame->Width(), 234) << e.name << " " << step;
            ASSERT_EQ(frame->Height(), 60) << e.name << " " << step;
        }
}

// The frame where an effect arrives shows the line as the still frame does;
// the frame where it starts (or ends, fading out) shows no text.
TEST_F(TextEffects, EffectsArriveAtTheStillFrame)
{
    for (int composition : {cnOneText, cnTextsImages, cnTwoTexts}) {
        Open(composition);
        if (composition == cnTextsImages)
            AddPicture(1, 55, 7, Color32(0, 128, 0), true);
        for (int k = 1; k <= 3; ++k) {
            const auto still = f->AltFrameStatic(k);
            const auto empty = f->AltFrameLetters(0, k);
            const QString line = f->Banner.TextRows.Item(AlternatingTextRow(composition)).Caption.split('\r')[k - 1];
            struct Expect {
                const char* name;
                std::unique_ptr<TBitmap32> frame;
                const TBitmap32* equals;
            };
            Expect cases[] = {
                {"zoom in, last", f->AltFrameZoomIn(1, k), still.get()},
                {"zoom out, last", f->AltFrameZoomOut(1, k), still.get()},
                {"letters, whole line", f->AltFrameLetters(int(line.size()), k), still.get()},
                {"letters, past the line", f->AltFrameLetters(int(line.size()) + 3, k), still.get()},
                {"fade in, last", f->AltFrameFade(7, false, k), still.get()},
                {"fade in, first", f->AltFrameFade(0, false, k), empty.get()},
                {"fade out, first", f->AltFrameFade(0, true, k), still.get()},
                {"fade out, last", f->AltFrameFade(7, true, k), empty.get()},
                {"double fade, middle", f->AltFrameDoubleFade(4, k), still.get()},
                {"double fade, first", f->AltFrameDoubleFade(0, k), empty.get()},
                {"double fade, last", f->AltFrameDoubleFade(8, k), empty.get()},
                {"fade and zoom, last", f->AltFrameFadeZoom(7, k), still.get()},
                {"scroll, last", f->AltFrameScroll(7, k), still.get()},
            };
            for (const Expect& c : cases)
                EXPECT_TRUE(SameFrame(*c.frame, *c.equals)) << composition << " " << k << " " << c.name;
            EXPECT_FALSE(SameFrame(*still, *empty)) << composition << " " << k;
        }
    }
}

// A zoomed frame is the still frame of the line at the zoomed size: the
// automatic position is computed with the zoomed font (composition 2 keeps
// the top-left corner, the others centre again).
TEST_F(TextEffects, ZoomDrawsTheLineAtTheStepsSize)
{
    for (int composition : {cnOneText, cnTextsImages, cnTwoTexts}) {
        Open(composition);
        const int row = AlternatingTextRow(composition);
        const int k = 2;
        const int c = f->Banner.TextRows.SubItem(row, tcSize).split('\r')[k - 1].toInt();
        for (int step = 6; step >= 2; --step) {
            struct Case {
                const char* name;
                int size;
                std::unique_ptr<TBitmap32> frame;
            };
            Case cases[] = {
                {"zoom in", ZoomInSize(c, step), f->AltFrameZoomIn(step, k)},
                {"zoom out", ZoomOutSize(c, step), f->AltFrameZoomOut(step, k)},
            };
            for (const Case& z : cases) {
                SetLine(row, tcSize, k - 1, QString::number(z.size));
                EXPECT_TRUE(SameFrame(*z.frame, *f->AltFrameStatic(k))) << composition << " " << z.name << " " << step;
                SetLine(row, tcSize, k - 1, QString::number(c));
            }
        }
    }
}

// The darkest pixel of a black line on white is 255 - alpha in a fading
// frame, for the text and for its shadow.
TEST_F(TextEffects, FadesDrawTheLineWithTheStepsAlpha)
{
    Open(cnTwoTexts);
    SetLine(0, -1, 0, "");
    SetLine(1, tcColor, 0, "clBlack");
    auto darkest = [](const TBitmap32& b) {
        unsigned m = 255;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                m = std::min(m, unsigned(RedComponent(b.Pixel(x, y))));
        return m;
    };
    ASSERT_EQ(darkest(*f->AltFrameStatic(1)), 0u);
    for (int step = 0; step <= 7; ++step) {
        EXPECT_NEAR(darkest(*f->AltFrameFade(step, false, 1)), 255.0 - FadeInAlpha(step), 1) << step;
        EXPECT_NEAR(darkest(*f->AltFrameFade(step, true, 1)), 255.0 - FadeOutAlpha(step), 1) << step;
        EXPECT_NEAR(darkest(*f->AltFrameFadeZoom(step, 1)), 255.0 - FadeInAlpha(step), 1) << step;
    }
    for (int step = 0; step <= 8; ++step)
        EXPECT_NEAR(darkest(*f->AltFrameDoubleFade(step, 1)), 255.0 - DoubleFadeAlpha(step), 1) << step;
    // The shadow fades with the text: a white line leaves only its grey
    // copy, which at alpha a is 255 - a * 127 / 255.
    SetLine(1, tcColor, 0, "clWhite");
    SetLine(1, tcShadow, 0, "1");
    for (int step : {2, 5})
        EXPECT_NEAR(darkest(*f->AltFrameFade(step, false, 1)), 255.0 - FadeInAlpha(step) * 127.0 / 255.0, 1)
            << step;
}

TEST_F(TextEffects, LettersArePlacedAsTheWholeLine)
{
    // Composition 3 centres on the whole line, not on the part shown.
    Open(cnTwoTexts);
    const int k = 3;
    const QString line = "Charlie trois";
    const TSize e = Extent(1, k - 1);
    const TPoint whole{int(Round((468 - e.cx) / 2.0L)), 35};
    for (int step = 0; step <= line.size(); ++step) {
        auto frame = f->AltFrameLetters(step, k);
        SetLine(1, -1, k - 1, line.left(step));
        f->Banner.AutoPositions[psAlternation3] = false;
        f->Banner.TextPositions[psAlternation3] = whole;
        EXPECT_TRUE(SameFrame(*frame, *f->AltFrameStatic(k))) << step;
        f->Banner.AutoPositions[psAlternation3] = true;
        SetLine(1, -1, k - 1, line);
    }
    // An empty line gives its one frame, without text.
    SetLine(1, -1, k - 1, "");
    auto empty = f->AltFrameLetters(0, k);
    EXPECT_TRUE(SameFrame(*empty, *f->AltFrameStatic(k)));
}

TEST_F(TextEffects, ScrollComesDownFromAboveTheBanner)
{
    Open(cnTextsImages);
    const int k = 1;
    const TSize e = Extent(1, 0);
    for (int step = 1; step <= 7; ++step) {
        auto frame = f->AltFrameScroll(step, k);
        f->Banner.AutoPositions[psAlternation1] = false;
        f->Banner.TextPositions[psAlternation1] = TPoint{150, ScrollTop(step, 35, e.cy)};
        EXPECT_TRUE(SameFrame(*frame, *f->AltFrameStatic(k))) << step;
        f->Banner.AutoPositions[psAlternation1] = true;
    }
    // Step 1: the line's cell stands wholly above the top edge; at most the
    // antialiased edge of a glyph reaching below its cell shows in row 0.
    const TRect box = DifferenceBox(*f->AltFrameScroll(1, k), *f->AltFrameLetters(0, k));
    EXPECT_LE(box.Bottom, 1);
}

// Sweep: the rows of the text's patch above t show the still frame, the rows
// from t down show the frame without the text; t counts the patch's rows
// above the banner too.
TEST_F(TextEffects, SweepUncoversThePatchFromTheTop)
{
    Open(cnTextsImages);
    SetLine(1, tcShadow, 0, "1");
    const TSize e = Extent(1, 0);
    const int w = e.cx + 10;
    const int h = e.cy + 10;
    for (const TPoint p : {TPoint{150, 5}, TPoint{-20, -9}, TPoint{440, -4}}) {
        f->Banner.AutoPositions[psAlternation1] = false;
        f->Banner.TextPositions[psAlternation1] = p;
        const auto still = f->AltFrameStatic(1);
        const auto bare = f->AltFrameLetters(0, 1);
        std::vector<int> hidden;
        for (int step = 1; step <= 7; ++step) {
            auto frame = f->AltFrameSweep(step, 1);
            const int t = SweepHiddenFrom(h, 8, step);
            hidden.push_back(t);
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 468; ++x) {
                    const bool inPatch = x >= p.X && x < p.X + w && y >= p.Y && y < p.Y + h;
                    const bool shown = inPatch && y < p.Y + t;
                    const TColor32 expected = shown ? still->Pixel(x, y) : bare->Pixel(x, y);
                    ASSERT_EQ(frame->Pixel(x, y), expected)
                        << p.X << ", " << p.Y << " step " << step << " at " << x << ", " << y;
                }
        }
        // The text (and its shadow) lies in the top rows of its patch, so the
        // last step shows it whole although an eighth is still hidden.
        EXPECT_LT(hidden.back(), h);
        EXPECT_TRUE(SameFrame(*f->AltFrameSweep(7, 1), *still)) << p.X << ", " << p.Y;
    }
}

// A line of a size far past the size box's range (a project may hold any)
// is swept through a patch cut to the banner: the frame's texts (text #1,
// the line and its shadow) cost no more than the banner's pixels each.
TEST_F(TextEffects, ASweptLineFarLargerThanTheBannerCostsNoMoreThanTheBanner)
{
    Open(cnTwoTexts);
    SetLine(1, tcSize, 0, "3000");
    SetLine(1, tcShadow, 0, "1");
    const int64_t banner = 468 * 60;
    for (const std::optional<TPoint> p :
         {std::optional<TPoint>{}, std::optional{TPoint{-2000, -1500}}, std::optional{TPoint{-100000, 10}}}) {
        f->Banner.AutoPositions[psAlternation1] = !p;
        if (p)
            f->Banner.TextPositions[psAlternation1] = *p;
        for (int step : {1, 4, 7}) {
            const int64_t before = TextMaskPixels();
            const auto frame = f->AltFrameSweep(step, 1);
            EXPECT_LE(TextMaskPixels() - before, 3 * banner) << (p ? p->X : 0) << " step " << step;
        }
    }
}

TEST_F(TextEffects, AlternationSweepStillHidesItsLowestRowsAtTheLastStep)
{
    // Near the bottom edge the patch is cut to the banner (h = H - y + 1),
    // and the eighth that the last step still hides then takes the bottom
    // of the text with it.
    Open(cnTwoTexts);
    SetLine(1, tcSize, 0, "30");
    const auto still = f->AltFrameStatic(1);
    const TRect text = DifferenceBox(*still, *f->AltFrameLetters(0, 1));
    const auto last = f->AltFrameSweep(7, 1);
    const TRect left = DifferenceBox(*last, *f->AltFrameLetters(0, 1));
    ASSERT_FALSE(left.IsEmpty());
    EXPECT_EQ(left.Top, text.Top);
    EXPECT_LT(left.Bottom, text.Bottom);
}

TEST_F(TextEffects, SweepAtOrPastTheEdgesDrawsNothingOfTheText)
{
    Open(cnTwoTexts);
    const auto bare = f->AltFrameLetters(0, 1);
    for (TPoint p : {TPoint{468, 10}, TPoint{500, 10}, TPoint{10, 60}, TPoint{10, 80}}) {
        f->Banner.AutoPositions[psAlternation1] = false;
        f->Banner.TextPositions[psAlternation1] = p;
        for (int step : {1, 7})
            EXPECT_TRUE(SameFrame(*f->AltFrameSweep(step, 1), *bare)) << p.X << ", " << p.Y << " step " << step;
    }
}

TEST_F(TextEffects, PositionsAtTheEndsOfTheIntegerRangeDrawNoText)
{
    // Own positions come from project files and may hold any 32-bit value.
    Open(cnTwoTexts);
    SetLine(1, tcShadow, 0, "1");
    const auto bare = f->AltFrameLetters(0, 1);
    for (TPoint p : {TPoint{INT32_MAX, INT32_MAX}, TPoint{INT32_MIN, INT32_MIN}, TPoint{INT32_MAX, 10},
                     TPoint{10, INT32_MIN}}) {
        f->Banner.AutoPositions[psAlternation1] = false;
        f->Banner.TextPositions[psAlternation1] = p;
        EXPECT_TRUE(SameFrame(*f->AltFrameStatic(1), *bare)) << p.X << ", " << p.Y;
        for (int step = 1; step <= 7; ++step) {
            EXPECT_TRUE(SameFrame(*f->AltFrameSweep(step, 1), *bare)) << p.X << ", " << p.Y << " " << step;
            // The scroll starts just above the top edge whatever y is; only
            // a line right of the banner stays out of sight.
            const auto scrolled = f->AltFrameScroll(step, 1);
            if (p.X == INT32_MAX) {
                EXPECT_TRUE(SameFrame(*scrolled, *bare)) << p.X << ", " << p.Y << " " << step;
            }
        }
    }
}

TEST_F(TextEffects, EntranceSweepShowsTheWholePatchAtItsLastStep)
{
    Open(cnTwoTexts);
    f->Banner.TextRows.SetSubItem(0, tcSize, "48");  // tall text: the alternation's eighths would cut it
    const auto still = f->IntroFrameFade(7, false);
    EXPECT_TRUE(SameFrame(*f->IntroFrameSweep(7), *still));
    EXPECT_FALSE(SameFrame(*f->IntroFrameSweep(6), *still));
}

// Entrance frames animate text #1 alone: no alternating text is drawn.
TEST_F(TextEffects, EntranceFramesShowOnlyTextOne)
{
    for (int composition : {cnTextsImages, cnTwoTexts}) {
        Open(composition);
        if (composition == cnTextsImages)
            AddPicture(1, 55, 7, Color32(0, 128, 0), true);
        // The alternation frame whose own line is empty: skeleton and text #1.
        SetLine(1, -1, 0, "");
        const auto textOne = f->AltFrameStatic(1);
        const auto bare = [&] {
            const QString first = f->Banner.TextRows.Item(0).Caption;
            f->Banner.TextRows.Item(0).Caption = "";
            auto b = f->AltFrameStatic(1);
            f->Banner.TextRows.Item(0).Caption = first;
            return b;
        }();
        SetLine(1, -1, 0, "Alpha");
        struct Expect {
            const char* name;
            std::unique_ptr<TBitmap32> frame;
            const TBitmap32* equals;
        };
        Expect cases[] = {
            {"zoom in, last", f->IntroFrameZoomIn(1), textOne.get()},
            {"zoom out, last", f->IntroFrameZoomOut(1), textOne.get()},
            {"fade in, last", f->IntroFrameFade(7, false), textOne.get()},
            {"fade out, last", f->IntroFrameFade(7, true), bare.get()},
            {"double fade, middle", f->IntroFrameDoubleFade(4), textOne.get()},
            {"fade and zoom, last", f->IntroFrameFadeZoom(7), textOne.get()},
            {"scroll, last", f->IntroFrameScroll(7), textOne.get()},
            {"sweep, last", f->IntroFrameSweep(7), textOne.get()},
            {"letters, none", f->IntroFrameLetters(0), bare.get()},
            {"letters, all", f->IntroFrameLetters(6), textOne.get()},
        };
        for (const Expect& c : cases)
            EXPECT_TRUE(SameFrame(*c.frame, *c.equals)) << composition << " " << c.name;
    }
}

// Composition 1 has an entrance only from a project file: it animates line 0
// of its one text, centred both ways, except letter by letter, which puts
// the line near the top.
TEST_F(TextEffects, EntranceOfComposition1)
{
    Open(cnOneText);
    const auto centred = f->AltFrameStatic(1);
    EXPECT_TRUE(SameFrame(*f->IntroFrameFade(7, false), *centred));
    EXPECT_TRUE(SameFrame(*f->IntroFrameZoomIn(1), *centred));
    const TSize e = Extent(0, 0);
    f->Banner.AutoPositions[psAlternation1] = false;
    f->Banner.TextPositions[psAlternation1] = TPoint{int(Round((468 - e.cx) / 2.0L)), 4};
    const auto nearTop = f->AltFrameStatic(1);
    f->Banner.AutoPositions[psAlternation1] = true;
    EXPECT_TRUE(SameFrame(*f->IntroFrameLetters(5), *nearTop));
    // The entrance follows slot 2, not the alternation's slot.
    f->Banner.AutoPositions[psText1] = false;
    f->Banner.TextPositions[psText1] = f->Banner.TextPositions[psAlternation1];
    EXPECT_TRUE(SameFrame(*f->IntroFrameFade(7, false), *nearTop));
}

// Each effect run through the steps the animation calls it with: its number
// of frames, every frame of the banner's size, and its frames in the order
// shown ending as the effect ends.
TEST_F(TextEffects, EachEffectsFramesInTheAnimationsOrder)
{
    Open(cnTwoTexts);
    const int k = 2;
    const QString line = "Bravo deux";
    const auto still = f->AltFrameStatic(k);
    const auto bare = f->AltFrameLetters(0, k);
    struct Case {
        TTextEffect effect;
        int frames;
        const TBitmap32* last;
    };
    const Case cases[] = {
        {teNone, 1, still.get()},
        {teZoomIn, 6, still.get()},
        {teZoomOut, 6, still.get()},
        {teLetterByLetter, int(line.size()) + 1, still.get()},
        {teFadeIn, 8, still.get()},
        {teFadeOut, 8, bare.get()},
        {teDoubleFade, 9, bare.get()},
        {teFadeAndZoom, 8, still.get()},
        {teScroll, 7, still.get()},
        {teSweep, 7, still.get()},
    };
    for (const Case& c : cases) {
        const std::vector<int> steps = AlternationSteps(c.effect, int(line.size()));
        ASSERT_EQ(int(steps.size()), c.frames) << c.effect;
        std::unique_ptr<TBitmap32> frame;
        for (int step : steps) {
            frame = f->Alternation(c.effect, step, k);
            ASSERT_EQ(frame->Width(), 468);
            ASSERT_EQ(frame->Height(), 60);
        }
        EXPECT_TRUE(SameFrame(*frame, *c.last)) << c.effect;
    }
    // An empty line still has its one letter-by-letter frame, without text.
    SetLine(1, -1, k - 1, "");
    const std::vector<int> steps = AlternationSteps(teLetterByLetter, 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(SameFrame(*f->Alternation(teLetterByLetter, steps[0], k), *bare));
}

// Every effect's frames with a picture, a shadow and a coloured background:
// each frame keeps the background and the picture (its white half
// transparent) and differs from the one before; each step of the entrance
// shows more letters. The frames are written as one sheet per effect, for
// looking at.
TEST_F(TextEffects, WritesFrameSheets)
{
    Open(cnTextsImages);
    AddPicture(1, 55, 7, Color32(40, 120, 220), true, 60, 40);
    f->Banner.Background.Solid = TColor(0x00C4FFC4);
    SetLine(1, tcShadow, 0, "1");
    const TColor32 background = Color32(0xC4, 0xFF, 0xC4), picture = Color32(40, 120, 220);
    const auto expectLayers = [&](const TBitmap32& frame) {
        ASSERT_EQ(frame.Width(), 468);
        ASSERT_EQ(frame.Height(), 60);
        EXPECT_EQ(frame.Pixel(0, 0), background);
        EXPECT_EQ(frame.Pixel(467, 59), background);
        EXPECT_EQ(frame.Pixel(60, 27), background);  // the picture's transparent half
        EXPECT_EQ(frame.Pixel(100, 27), picture);
    };
    const QString dir = TestOutputFolder("frames");
    for (const EffectRun& e : AlternationEffects()) {
        SCOPED_TRACE(e.name);
        std::vector<std::unique_ptr<TBitmap32>> frames;
        for (int step : e.steps) {
            frames.push_back(e.render(*f, step, 1));
            expectLayers(*frames.back());
            if (frames.size() > 1) {
                EXPECT_FALSE(SameFrame(*frames[frames.size() - 2], *frames.back())) << "step " << step;
            }
        }
        const QString name = QString(e.name).replace(' ', '-');
        ASSERT_TRUE(StackFrames(frames).save(dir + "/alternation-" + name + ".png"));
    }
    std::vector<std::unique_ptr<TBitmap32>> letters;
    int shown = -1;
    for (int step = 0; step <= 6; ++step) {
        letters.push_back(f->IntroFrameLetters(step));
        expectLayers(*letters.back());
        // Text pixels right of the picture.
        int text = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 120; x < 468; ++x)
                text += letters.back()->Pixel(x, y) != background;
        EXPECT_GT(text, shown) << "step " << step;
        EXPECT_EQ(text == 0, step == 0) << "step " << step;
        shown = text;
    }
    ASSERT_TRUE(StackFrames(letters).save(dir + "/entrance-letters.png"));
}

}  // namespace
}  // namespace qv
