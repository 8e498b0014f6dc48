#include "TransitionFrames.h"

#include "animation/Transitions.h"
#include "document/BannerTypes.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace qv {
namespace {

// A picture whose colour tells its row (or column) and which picture it is,
// with few enough colours that the colour reduction keeps every one.
TBitmap32 Picture(int W, int H, uint8_t tag, bool byRow = true)
{
    TBitmap32 b(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int code = byRow ? y : x;
            b.SetPixel(x, y, Color32(tag, uint8_t(code * 4), uint8_t(255 - code * 4)));
        }
    return b;
}

std::vector<TGIFSubImage*> FrameList(TGIFImage& gif)
{
    std::vector<TGIFSubImage*> v;
    for (int i = 0; i < gif.Frames()->ItemCount(); ++i)
        v.push_back(gif.Frames()->FrameAt(i));
    return v;
}

::testing::AssertionResult SamePicture(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << "): " << std::hex << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

// The animation of a banner: an entrance frame, alternation 1 of two frames,
// alternation 2 of three and alternation 3 of one; the hold frames are
// E = 0, L1 = 2, L2 = 5, L3 = 6.
struct Animation {
    int W, H;
    bool byRow;
    std::vector<TBitmap32> pictures;
    TGIFImage gif;

    Animation(int w, int h, bool rows = true) : W(w), H(h), byRow(rows)
    {
        const uint8_t tags[] = {5, 40, 45, 80, 85, 90, 120};
        for (uint8_t t : tags) {
            pictures.push_back(Picture(W, H, t, byRow));
            AppendPicture(gif, pictures.back(), t == 5 || t == 45 || t == 90 || t == 120 ? 105 : 0);
        }
    }
    static constexpr int L1 = 2;
    static constexpr int L2 = 5;
};

constexpr int kinds[] = {tnWipe, tnFade, tnVerticalSplit, tnHorizontalSplit};

int FramesOf(int kind) { return kind == tnWipe || kind == tnFade ? 15 : 14; }

TEST(Transitions, KindsOutsideOneToFourChangeNothing)
{
    for (int kind : {int(tnNone), 5, 1000, -1}) {
        Animation a(20, 28);
        const auto before = FrameList(a.gif);
        EXPECT_EQ(ApplyTransition(&a.gif, kind, Animation::L1, Animation::L2, true), &a.gif);
        EXPECT_EQ(FrameList(a.gif), before) << kind;
    }
}

TEST(Transitions, OneOrTwoRunsOfFrames)
{
    for (int kind : kinds)
        for (bool three : {false, true}) {
            Animation a(20, 28);
            const auto before = FrameList(a.gif);
            EXPECT_EQ(ApplyTransition(&a.gif, kind, Animation::L1, Animation::L2, three), &a.gif);
            const int runs = three ? 2 : 1;
            ASSERT_EQ(a.gif.Frames()->ItemCount(), 7 + runs * FramesOf(kind)) << kind << " " << three;
            // The first run sits after the last frame of alternation 1, the
            // second after the last frame of alternation 2; the built frames
            // keep their order.
            const int s = FramesOf(kind);
            std::vector<int> expected{0, 1, 2, 3 + s, 4 + s, 5 + s, 6 + s};
            if (three)
                expected.back() += s;
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(a.gif.Frames()->FrameAt(expected[i]), before[i]) << kind << " " << three << " " << i;
        }
}

TEST(Transitions, EveryTransitionFrameIsStoredAlike)
{
    for (int kind : kinds) {
        Animation a(20, 28);
        const auto built = FrameList(a.gif);
        ApplyTransition(&a.gif, kind, Animation::L1, Animation::L2, true);
        for (int i = 0; i < a.gif.Frames()->ItemCount(); ++i) {
            TGIFSubImage* frame = a.gif.Frames()->FrameAt(i);
            if (std::find(built.begin(), built.end(), frame) != built.end())
                continue;
            ASSERT_EQ(frame->FFrameExtensions->ItemCount(), 1) << kind << " " << i;
            auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(frame->FFrameExtensions->ItemAt(0));
            ASSERT_NE(gce, nullptr);
            EXPECT_EQ(frame->FControlExtension, gce);
            EXPECT_EQ(gce->FrameDelay(), 0);
            EXPECT_EQ(gce->DisposalMethod(), dspRestoreBackground);
            EXPECT_FALSE(gce->IsTransparent());
            EXPECT_TRUE(frame->IsInterlaced());
            EXPECT_GT(frame->FLocalMap->Count(), 0);
            EXPECT_EQ(frame->Width(), 20);
            EXPECT_EQ(frame->Height(), 28);
            // The stored transparent index is the bottom-left pixel's colour.
            const TColor bottomLeft = frame->RenderedBitmap()->Pixel(0, 27);
            EXPECT_EQ(frame->FLocalMap->ColorAt(gce->TransparentIndex()), bottomLeft) << kind << " " << i;
        }
    }
}

// The last frame of each run is the incoming picture, so the run ends where
// the next alternation starts; with even sides the split's halves have left
// the frame by then.
TEST(Transitions, EachRunEndsOnTheIncomingPicture)
{
    for (int kind : kinds) {
        Animation a(20, 28, kind != tnHorizontalSplit);
        ApplyTransition(&a.gif, kind, Animation::L1, Animation::L2, true);
        const int s = FramesOf(kind);
        // First run: positions 3 .. 3 + s - 1, then alternation 2's first.
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, 3 + s - 1), a.pictures[3])) << kind;
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, 3 + s), a.pictures[3])) << kind;
        // Second run: after alternation 2's three frames.
        const int second = 3 + s + 3;
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, second + s - 1), a.pictures[6])) << kind;
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, second + s), a.pictures[6])) << kind;
        // Each run starts from the last frame of the alternation it leaves
        // (alternation 2's third frame, tag 90, not its first, tag 80): the
        // first frame shown is still mostly the outgoing picture.
        const TBitmap32 first = PictureAt(a.gif, second);
        int fromLast = 0, fromFirst = 0;
        for (int y = 0; y < a.H; ++y)
            for (int x = 0; x < a.W; ++x) {
                const int tag = RedComponent(first.Pixel(x, y));
                fromLast += tag == 90;
                fromFirst += tag == 80;
            }
        if (kind != tnFade) {
            EXPECT_GT(fromLast, a.W * a.H / 2) << kind;
            EXPECT_EQ(fromFirst, 0) << kind;
        } else {
            // The fade's first frame shown is nearly the old picture.
            EXPECT_NEAR(int(RedComponent(first.Pixel(3, 3))), 90, 2);
        }
    }
}

TEST(Transitions, WipeUncoversTheNewPictureFromTheTop)
{
    struct Case {
        int H;
        int step;
    };
    for (const Case c : {Case{60, 4}, Case{90, 6}, Case{13, 0}}) {
        Animation a(12, c.H);
        ApplyTransition(&a.gif, tnWipe, Animation::L1, Animation::L2, false);
        for (int k = 1; k <= 15; ++k) {
            // The k-th frame shown: the top H - step * (15 - k) rows are new.
            const TBitmap32 frame = PictureAt(a.gif, 2 + k);
            const int rows = c.H - c.step * (15 - k);
            for (int y = 0; y < c.H; ++y) {
                const TBitmap32& expected = y < rows ? a.pictures[3] : a.pictures[2];
                for (int x = 0; x < a.W; ++x)
                    ASSERT_EQ(frame.Pixel(x, y), expected.Pixel(x, y))
                        << "height " << c.H << " frame " << k << " at " << x << ", " << y;
            }
        }
    }
}

TEST(Transitions, SplitsSlideTheOldHalvesApart)
{
    for (bool vertical : {true, false}) {
        const int W = vertical ? 8 : 56;
        const int H = vertical ? 60 : 8;
        Animation a(W, H, vertical);
        ApplyTransition(&a.gif, vertical ? tnVerticalSplit : tnHorizontalSplit, Animation::L1, Animation::L2, false);
        const int size = vertical ? H : W;
        const int half = SplitHalf(size);
        const TBitmap32& oldPicture = a.pictures[2];
        const TBitmap32& newPicture = a.pictures[3];
        for (int n = 1; n <= 14; ++n) {
            const TBitmap32 frame = PictureAt(a.gif, 2 + n);  // shown n-th
            const int o = SplitOffset(size, n);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int r = vertical ? y : x;
                    TColor32 expected;
                    if (r < half + o)
                        expected = vertical ? oldPicture.Pixel(x, r - o) : oldPicture.Pixel(r - o, y);
                    else if (r >= half - o)
                        expected = vertical ? oldPicture.Pixel(x, r + o) : oldPicture.Pixel(r + o, y);
                    else
                        expected = newPicture.Pixel(x, y);
                    ASSERT_EQ(frame.Pixel(x, y), expected)
                        << (vertical ? "vertical" : "horizontal") << " n " << n << " at " << x << ", " << y;
                }
        }
    }
}

// The fade lays the old picture over the accumulated blend with weights
// 17 i, so the new picture's share in the frame made at step i is the
// product of (1 - j / 15) for j = 0 to i.
TEST(Transitions, FadeAccumulatesItsBlends)
{
    TGIFImage gif;
    TBitmap32 black(16, 16), white(16, 16);
    black.Clear(Color32(0, 0, 0));
    white.Clear(Color32(255, 255, 255));
    AppendPicture(gif, black, 105);
    AppendPicture(gif, white, 105);
    ApplyTransition(&gif, tnFade, 0, 1, false);
    ASSERT_EQ(gif.Frames()->ItemCount(), 17);
    std::vector<int> shown;
    for (int k = 1; k <= 15; ++k)
        shown.push_back(int(RedComponent(PictureAt(gif, k).Pixel(5, 5))));
    const double shares[] = {0, 0, 0, 0.002, 0.006, 0.019, 0.047, 0.101, 0.19, 0.316, 0.475, 0.647, 0.809, 0.933, 1};
    for (int k = 0; k < 15; ++k)
        EXPECT_NEAR(shown[size_t(k)], 255 * shares[k], 4) << "frame " << k + 1;
    EXPECT_EQ(shown.back(), 255);
}

// Fails the appends whose Changed report is one of the given calls.
struct FailingAppends {
    int calls = 0;
    std::vector<int> failOn;
    void Install(TGIFImage& gif)
    {
        gif.OnChange = [this](TPersistent*) {
            ++calls;
            if (std::find(failOn.begin(), failOn.end(), calls) != failOn.end())
                RaiseGIFError("Simulated failure");
        };
    }
};

TEST(Transitions, AFailedAppendSkipsItsStepOnly)
{
    for (int kind : kinds) {
        Animation a(20, 28, kind != tnHorizontalSplit);
        const auto built = FrameList(a.gif);
        FailingAppends failing;
        failing.failOn = {2, 5, 20};  // two in the first run, one in the second
        failing.Install(a.gif);
        ApplyTransition(&a.gif, kind, Animation::L1, Animation::L2, true);
        const int s = FramesOf(kind);
        ASSERT_EQ(a.gif.Frames()->ItemCount(), 7 + 2 * s - 3) << kind;
        // The second run counted only the frames the first one added: it
        // still sits between alternations 2 and 3 and ends on alternation
        // 3's picture.
        const int first = s - 2;
        const int secondStart = 3 + first + 3;
        EXPECT_EQ(a.gif.Frames()->FrameAt(3 + first), built[3]) << kind;
        EXPECT_EQ(a.gif.Frames()->FrameAt(secondStart - 1), built[5]) << kind;
        EXPECT_EQ(a.gif.Frames()->FrameAt(a.gif.Frames()->ItemCount() - 1), built[6]) << kind;
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, a.gif.Frames()->ItemCount() - 2), a.pictures[6])) << kind;
    }
}

TEST(Transitions, AddTransitionFrameThatFailsLeavesTheImageAsItWas)
{
    Animation a(20, 28);
    const auto before = FrameList(a.gif);
    const auto reduced = [&] { return ReduceFrame32Colors(a.pictures[0]); };
    // A position past the list: the frame was appended, then cannot move.
    EXPECT_FALSE(AddTransitionFrame(&a.gif, reduced(), 0, 50));
    EXPECT_EQ(FrameList(a.gif), before);
    // Refused by the document itself.
    FailingAppends failing;
    failing.failOn = {1};
    failing.Install(a.gif);
    EXPECT_FALSE(AddTransitionFrame(&a.gif, reduced(), 0, 3));
    EXPECT_EQ(FrameList(a.gif), before);
    // And then accepted.
    EXPECT_TRUE(AddTransitionFrame(&a.gif, reduced(), 7, 3));
    ASSERT_EQ(a.gif.Frames()->ItemCount(), 8);
    EXPECT_EQ(a.gif.Frames()->FrameAt(3)->FControlExtension->FrameDelay(), 7);
    EXPECT_EQ(a.gif.Frames()->FrameAt(4), before[3]);
}

// A run of the fade that fails stops there; the other run still takes
// place. The wipe and the splits let such a failure go up.
TEST(Transitions, FadeRunsFailOneByOne)
{
    {
        Animation a(20, 28);
        // Alternation 2's last frame is named past the list: the second
        // run cannot read its pictures.
        EXPECT_NO_THROW(ApplyTransition(&a.gif, tnFade, Animation::L1, 40, true));
        EXPECT_EQ(a.gif.Frames()->ItemCount(), 7 + 15);
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, 3 + 14), a.pictures[3]));
    }
    {
        Animation a(20, 28);
        // The first run fails at once; the second still runs.
        EXPECT_NO_THROW(ApplyTransition(&a.gif, tnFade, 40, Animation::L2, true));
        EXPECT_EQ(a.gif.Frames()->ItemCount(), 7 + 15);
        EXPECT_TRUE(SamePicture(PictureAt(a.gif, 6 + 14), a.pictures[6]));
    }
    for (int kind : {tnWipe, tnVerticalSplit, tnHorizontalSplit}) {
        Animation a(20, 28);
        EXPECT_THROW(ApplyTransition(&a.gif, kind, Animation::L1, 40, true), Exception) << kind;
    }
}

}  // namespace
}  // namespace qv
