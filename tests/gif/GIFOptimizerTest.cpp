/*
 * Scenario and edge-case tests of TGIFImage::OptimizeFrames and of the frame operations it uses,
 * MergeWithPrevious and CropTransparentBorders. Most tests build an animation with the support
 * helpers, record its Timeline of shown screens and delays, optimise, and require the same
 * timeline through ExpectSameAnimation. Others pin the exact rectangles, delays, transparent
 * indices, extensions and disposals each step leaves. The last group checks the progress reports,
 * that the painter list is held while they run and free afterwards, and the failure of a
 * given-palette reduction run without cleanup.
 */
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFOptimizerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace qv;
using namespace qv::opttest;

namespace {

// All four rewriting steps, without optReduceColors; OptimizeAsProgram passes crmNone, so no
// colour reduction runs.
constexpr TOptimizeOptions ProgramOptions = optCrop | optMerge | optCleanup | optColorMaps;
constexpr int W = 24;
constexpr int H = 10;

void OptimizeAsProgram(TGIFImage& image) { image.OptimizeFrames(ProgramOptions, crmNone, dtmNearest, 8); }

void AddLoop(TGIFSubImage* frame)
{
    frame->FFrameExtensions->AppendItem(new TGIFAppExtNSLoop(frame));
}

// Counts the frame's extensions whose dynamic type is T or derived from it.
template <typename T> int CountExtensions(const TGIFSubImage* frame)
{
    int n = 0;
    for (int i = 0; i < frame->FFrameExtensions->ItemCount(); ++i)
        n += dynamic_cast<T*>(frame->FFrameExtensions->ExtensionAt(i)) != nullptr;
    return n;
}

// Indices of a transparent overlay: the box shows colour 1, the rest is the
// transparent index 0.
std::vector<uint8_t> BoxIndices(int width, int height, int left, int top, int boxWidth, int boxHeight)
{
    // Starts all transparent and sets rows top..top+boxHeight-1; nothing checks bounds, so the box
    // must fit inside width x height.
    std::vector<uint8_t> indices(size_t(width) * size_t(height), 0);
    for (int y = top; y < top + boxHeight; ++y)
        for (int x = left; x < left + boxWidth; ++x)
            indices[size_t(y) * size_t(width) + size_t(x)] = 1;
    return indices;
}

struct TScenario {
    const char* Name;
    std::function<void(TGIFImage&)> Build;
};

// Each scenario builds one case the optimiser must keep intact; both whole-run tests loop over all
// of them.
const TScenario Scenarios[] = {
    {"identical consecutive frames",
     [](TGIFImage& g) {
         // Pairs of identical pictures, where frames can be removed while the total delay
         // 10+20+30+40+5 = 105 stays.
         AddPictureFrame(g, Pattern(W, H, 0), {.Delay = 10});
         AddPictureFrame(g, Pattern(W, H, 0), {.Delay = 20});
         AddPictureFrame(g, Pattern(W, H, 1), {.Delay = 30});
         AddPictureFrame(g, Pattern(W, H, 1), {.Delay = 40});
         AddPictureFrame(g, Pattern(W, H, 2), {.Delay = 5});
     }},
    {"frames differing in a small rectangle",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 3), {.Delay = 10});
         // The boxed frames differ from the frame before only inside a small rectangle.
         AddPictureFrame(g, WithBox(Pattern(W, H, 3), 5, 2, 4, 3, 0xFF0000), {.Delay = 10});
         AddPictureFrame(g, WithBox(Pattern(W, H, 3), 7, 3, 4, 3, 0xFF0000), {.Delay = 12});
     }},
    {"a frame identical to its predecessor at the end",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 4), {.Delay = 10});
         AddPictureFrame(g, Pattern(W, H, 5), {.Delay = 15});
         AddPictureFrame(g, Pattern(W, H, 5), {.Delay = 25});
     }},
    {"frames without control extensions",
     [](TGIFImage& g) {
         // No options, so these frames get no control extension.
         AddPictureFrame(g, Pattern(W, H, 6));
         AddPictureFrame(g, Pattern(W, H, 6));
         AddPictureFrame(g, WithBox(Pattern(W, H, 6), 0, 0, 2, 2, 0x123456));
     }},
    {"transparent frames",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 7), {.Delay = 10});
         // An overlay whose box repeats nothing, and one that repeats part of it.
         AddIndexedFrame(g, W, H, BoxIndices(W, H, 3, 3, 6, 4), {0x000000, 0x00FF00}, {.Delay = 10, .Transparent = 0});
         AddIndexedFrame(g, W, H, BoxIndices(W, H, 5, 2, 6, 4), {0x000000, 0x00FF00}, {.Delay = 10, .Transparent = 0});
         // Transparent everywhere: shows the previous screen once more.
         AddIndexedFrame(g, W, H, std::vector<uint8_t>(W * H, 0), {0x000000, 0x00FF00},
                         {.Delay = 7, .Transparent = 0});
     }},
    {"transparent first frame over the background",
     [](TGIFImage& g) {
         // Index 0 is transparent, so the first frame shows the background outside its 3x3 box.
         AddIndexedFrame(g, W, H, BoxIndices(W, H, 1, 1, 3, 3), {0x000000, 0x0000FF}, {.Delay = 10, .Transparent = 0});
         AddIndexedFrame(g, W, H, BoxIndices(W, H, 1, 1, 3, 3), {0x000000, 0x0000FF}, {.Delay = 10, .Transparent = 0});
         AddPictureFrame(g, Pattern(W, H, 8), {.Delay = 10});
     }},
    {"wholly transparent first frame",
     [](TGIFImage& g) {
         AddIndexedFrame(g, W, H, std::vector<uint8_t>(W * H, 0), {0x000000, 0x0000FF}, {.Delay = 30, .Transparent = 0});
         AddPictureFrame(g, Pattern(W, H, 9), {.Delay = 10});
     }},
    {"transition frames that restore the background",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 10), {.Delay = 10});
         // Disposal 2 clears the transition frame's area before the next frame is drawn.
         AddPictureFrame(g, WithBox(Pattern(W, H, 10), 0, 0, W, 2, 0x808080), {.Delay = 3, .Disposal = 2});
         AddPictureFrame(g, WithBox(Pattern(W, H, 10), 0, 0, W, 2, 0x808080), {.Delay = 10});
         AddPictureFrame(g, Pattern(W, H, 11), {.Delay = 3, .Disposal = 2});
     }},
    {"restore to background before transparent frames",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 12), {.Delay = 10, .Disposal = 2});
         AddIndexedFrame(g, W, H, BoxIndices(W, H, 2, 2, 5, 5), {0x000000, 0xFFFF00}, {.Delay = 10, .Transparent = 0});
         AddIndexedFrame(g, W, H, std::vector<uint8_t>(W * H, 0), {0x000000, 0xFFFF00},
                         {.Delay = 10, .Disposal = 2, .Transparent = 0});
         AddIndexedFrame(g, W, H, std::vector<uint8_t>(W * H, 0), {0x000000, 0xFFFF00}, {.Delay = 20, .Transparent = 0});
     }},
    {"restore previous",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 13), {.Delay = 10});
         // Disposal 3 puts back what was on screen before the frame.
         AddPictureFrame(g, Pattern(W, H, 14), {.Delay = 10, .Disposal = 3});
         AddPictureFrame(g, WithBox(Pattern(W, H, 13), 20, 5, 2, 2, 0xFFFFFF), {.Delay = 10, .Disposal = 3});
         AddPictureFrame(g, WithBox(Pattern(W, H, 13), 1, 1, 2, 2, 0xFFFFFF), {.Delay = 10});
         AddIndexedFrame(g, W, H, std::vector<uint8_t>(W * H, 0), {0x000000}, {.Delay = 10, .Transparent = 0});
     }},
    {"frames at other places on the screen",
     [](TGIFImage& g) {
         AddPictureFrame(g, Pattern(W, H, 15), {.Delay = 10});
         // A 10x6 frame at (6, 2) ends at (16, 8), inside the 24x10 screen.
         AddPictureFrame(g, WithBox(Pattern(10, 6, 15), 2, 2, 3, 2, 0x00FFFF), {.Left = 6, .Top = 2, .Delay = 10});
         AddPictureFrame(g, Pattern(8, 8, 16), {.Left = 10, .Top = 1, .Delay = 10, .Disposal = 2});
         AddPictureFrame(g, Pattern(12, 4, 15), {.Left = 8, .Top = 4, .Delay = 10});
     }},
    {"frames on the global table",
     [](TGIFImage& g) {
         std::vector<TRGB> table;
         for (int i = 0; i < 8; ++i)
             table.push_back(TRGB(i * 0x1F1F1F));
         // a cycles indices 0 to 6; b is the same but shows index 7 on every eleventh pixel; c is
         // index 3 everywhere except pixel 5 (index 2), and since 3 is its transparent index it
         // changes one pixel only.
         std::vector<uint8_t> a(W * H), b(W * H), c(W * H, 3);
         for (int i = 0; i < W * H; ++i) {
             a[size_t(i)] = uint8_t(i % 7);
             b[size_t(i)] = uint8_t(i % 11 == 0 ? 7 : i % 7);
         }
         c[5] = 2;
         // Only the first frame passes the table; the later ones pass no colours.
         AddIndexedFrame(g, W, H, a, table, {.Delay = 10, .LocalTable = false});
         AddIndexedFrame(g, W, H, b, {}, {.Delay = 10, .LocalTable = false});
         AddIndexedFrame(g, W, H, c, {}, {.Delay = 10, .Transparent = 3, .LocalTable = false});
         AddIndexedFrame(g, W, H, a, {}, {.Delay = 10, .LocalTable = false});
     }},
    {"a moving box",
     [](TGIFImage& g) {
         // The box moves 2 pixels right on each frame and over rows 0 to 2, with delays 5 to 12.
         for (int i = 0; i < 8; ++i)
             AddPictureFrame(g, WithBox(Pattern(W, H, 17), i * 2, i % 3, 5, 4, 0xC0C0C0), {.Delay = 5 + i});
     }},
};

}  // namespace

TEST(GIFOptimizer, KeepsEveryDisplayedScreenAndTheTotalDelay)
{
    for (const TScenario& s : Scenarios) {
        TGIFImage image;
        s.Build(image);
        const std::vector<TShown> before = Timeline(image);
        // Both the timeline and the sum of delays must survive the full option set.
        const int total = TotalDelay(image);
        OptimizeAsProgram(image);
        ExpectSameAnimation(before, image, s.Name);
        EXPECT_EQ(TotalDelay(image), total) << s.Name;
    }
}

TEST(GIFOptimizer, EachStepAloneKeepsThePicture)
{
    // Each step alone and several combinations must each keep the picture.
    const TOptimizeOptions steps[] = {optColorMaps, optCleanup, optMerge, optCrop, optMerge | optCrop,
                                      optCleanup | optMerge, optCrop | optMerge | optCleanup};
    for (TOptimizeOptions options : steps)
        for (const TScenario& s : Scenarios) {
            TGIFImage image;
            s.Build(image);
            const std::vector<TShown> before = Timeline(image);
            image.OptimizeFrames(options, crmNone, dtmNearest, 8);
            ExpectSameAnimation(before, image, std::string(s.Name) + " / options " + std::to_string(options));
        }
}

TEST(GIFOptimizer, BuiltBannerEndsWithPlainDisposalsAndTheLoopOnFrameZero)
{
    // As the animation builder makes them: full-screen frames with local
    // tables, the loop on frame 0, transition frames restoring the background.
    TGIFImage image;
    TGIFSubImage* first = AddPictureFrame(image, Pattern(W, H, 20), {.Delay = 100, .Disposal = 0});
    AddLoop(first);
    // The wipe frames cover 6 and then 12 columns with the box, and the next frame covers 18.
    AddPictureFrame(image, WithBox(Pattern(W, H, 20), 0, 0, 6, H, 0x000080), {.Delay = 4, .Disposal = 2});
    AddPictureFrame(image, WithBox(Pattern(W, H, 20), 0, 0, 12, H, 0x000080), {.Delay = 4, .Disposal = 2});
    const TPicture next = WithBox(Pattern(W, H, 20), 0, 0, 18, H, 0x000080);
    AddPictureFrame(image, next, {.Delay = 100, .Disposal = 0});
    // An exact repeat of frame 3 with delay 0: it is deleted, so 6 frames become 5 and frame 3
    // keeps 100 + 0.
    AddPictureFrame(image, next, {.Delay = 0, .Disposal = 0});
    AddPictureFrame(image, WithBox(next, 3, 3, 2, 2, 0xFFFFFF), {.Delay = 50, .Disposal = 0});
    const std::vector<TShown> before = Timeline(image);

    OptimizeAsProgram(image);

    ExpectSameAnimation(before, image, "banner");
    ASSERT_EQ(image.FFrames->ItemCount(), 5);
    for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
        const TGIFSubImage* frame = image.FFrames->FrameAt(i);
        if (frame->FControlExtension) {
            // Wherever a control extension remains, its disposal has been reset to unspecified.
            EXPECT_EQ(frame->FControlExtension->DisposalMethod(), dspUnspecified) << i;
        }
        EXPECT_EQ(CountExtensions<TGIFAppExtNSLoop>(frame), i == 0 ? 1 : 0) << i;
        // Every frame after the first holds only what differs, with a black
        // transparent entry added to its table.
        if (i > 0) {
            EXPECT_TRUE(frame->FIsTransparent) << i;
            const TGIFColorMap* map = frame->FLocalMap.get();
            // t must be the last entry, the black one appended for transparency.
            const int t = frame->FControlExtension->TransparentIndex();
            EXPECT_EQ(t, map->Count() - 1) << i;
            EXPECT_EQ(EntryColor(map, uint8_t(t)), 0u) << i;
        }
    }
    // Each frame holds the columns or the square it changed.
    EXPECT_EQ(image.FFrames->FrameAt(0)->FrameRect(), Bounds(0, 0, W, H));
    // Each wipe frame holds only the columns it adds: 0-5, 6-11, 12-17; the last holds the 2x2
    // white square at (3, 3).
    EXPECT_EQ(image.FFrames->FrameAt(1)->FrameRect(), Bounds(0, 0, 6, H));
    EXPECT_EQ(image.FFrames->FrameAt(2)->FrameRect(), Bounds(6, 0, 6, H));
    EXPECT_EQ(image.FFrames->FrameAt(3)->FrameRect(), Bounds(12, 0, 6, H));
    EXPECT_EQ(image.FFrames->FrameAt(4)->FrameRect(), Bounds(3, 3, 2, 2));
    EXPECT_EQ(DelayOf(image, 3), 100);
}

// ---------------------------------------------------------------------------
// Edge cases

TEST(GIFOptimizer, ImageWithoutFramesStaysUnchangedWithoutProgress)
{
    TGIFImage image;
    int reports = 0;
    image.OnProgress = [&](TPersistent*, TProgressStage, uint8_t, bool, const TRect&, const std::string&) {
        ++reports;
    };
    OptimizeAsProgram(image);
    // With no frames the optimiser reports no progress and does not mark the image modified.
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(image.FFrames->ItemCount(), 0);
    EXPECT_FALSE(image.Modified);
}

TEST(GIFOptimizer, TwoIdenticalFramesBecomeOneStillFrame)
{
    TGIFImage image;
    AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 0});
    AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 50});
    // The first screen shown, kept for comparison after the collapse.
    const TPicture picture = Play(image)[0].Screen;
    OptimizeAsProgram(image);
    ASSERT_EQ(image.FFrames->ItemCount(), 1);
    const TGIFSubImage* frame = image.FFrames->FrameAt(0);
    // As a still its delay no longer counts, so the control extension and all other extensions go.
    EXPECT_EQ(frame->FControlExtension, nullptr);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
    EXPECT_FALSE(frame->FIsTransparent);
    EXPECT_TRUE(Play(image)[0].Screen == picture);
}

TEST(GIFOptimizer, ChangesInOneRectangleAreCroppedToIt)
{
    const struct {
        int left, top, width, height;
    } boxes[] = {{5, 2, 4, 3}, {0, 0, 1, 1}, {W - 1, H - 1, 1, 1}, {0, 0, W, H}, {10, 0, 3, H}};
    for (const auto& b : boxes) {
        TGIFImage image;
        AddPictureFrame(image, Pattern(W, H, 2), {.Delay = 10});
        AddPictureFrame(image, WithBox(Pattern(W, H, 2), b.left, b.top, b.width, b.height, 0xFE0000), {.Delay = 10});
        OptimizeAsProgram(image);
        ASSERT_EQ(image.FFrames->ItemCount(), 2);
        EXPECT_EQ(image.FFrames->FrameAt(1)->FrameRect(), Bounds(b.left, b.top, b.width, b.height))
            << b.left << "," << b.top;
    }
}

TEST(GIFOptimizer, FrameWithAFullTableIsNeitherMergedNorCropped)
{
    // 32x8 = 256 pixels, each set to its own colour, so the second frame's local table fills all
    // 256 entries, as the ASSERT checks.
    TPicture full = Solid(32, 8, 0);
    for (int i = 0; i < 256; ++i)
        full.Pixels[size_t(i)] = TRGB(i * 0x010101 + (i % 3) * 0x010000);
    TGIFImage image;
    AddPictureFrame(image, full, {.Delay = 10});
    AddPictureFrame(image, WithBox(full, 0, 0, 1, 1, 0x000000), {.Delay = 10});
    ASSERT_EQ(image.FFrames->FrameAt(1)->FLocalMap->Count(), 256);
    const std::vector<TShown> before = Timeline(image);
    OptimizeAsProgram(image);
    ASSERT_EQ(image.FFrames->ItemCount(), 2);
    const TGIFSubImage* second = image.FFrames->FrameAt(1);
    // The second frame keeps its full rectangle and stays opaque.
    EXPECT_FALSE(second->FIsTransparent);
    EXPECT_EQ(second->FrameRect(), Bounds(0, 0, 32, 8));
    ExpectSameAnimation(before, image, "full table");
}

TEST(GIFOptimizer, UnusedTransparencyIsClearedAndTheExtensionJudgedLater)
{
    const struct {
        int delay;
        bool keepsExtension;
    } cases[] = {{10, true}, {0, false}};
    for (const auto& c : cases) {
        TGIFImage image;
        AddPictureFrame(image, Pattern(W, H, 3), {.Delay = 10});
        // Index 0 is transparent but no pixel uses it.
        std::vector<uint8_t> ones(W * H, 1);
        TGIFSubImage* frame =
            AddIndexedFrame(image, W, H, ones, {0x000000, 0x00FF00}, {.Delay = c.delay, .Transparent = 0});

        // Cleanup clears transparency no pixel uses; the extension is then judged without it:
        // delay 10 keeps it, while delay 0 leaves it with no effect and it goes.
        image.OptimizeFrames(optCleanup, crmNone, dtmNearest, 8);
        EXPECT_FALSE(frame->FIsTransparent) << c.delay;
        ASSERT_EQ(frame->FControlExtension != nullptr, c.keepsExtension) << c.delay;
        if (c.keepsExtension) {
            EXPECT_FALSE(frame->FControlExtension->IsTransparent());
            EXPECT_EQ(frame->FControlExtension->FrameDelay(), c.delay);
        }
    }
}

TEST(GIFOptimizer, CleanupDropsExtensionsWithoutEffect)
{
    TGIFImage image;
    TGIFSubImage* frames[3];
    for (int i = 0; i < 3; ++i) {
        frames[i] = AddPictureFrame(image, Pattern(W, H, 30 + i), {.Delay = 10});
        AddLoop(frames[i]);
        auto* comment = new TGIFCommentExtension(frames[i]);
        comment->FLines = {"note"};
        frames[i]->FFrameExtensions->AppendItem(comment);
        frames[i]->FFrameExtensions->AppendItem(new TGIFTextExtension(frames[i]));
        auto* unknown = new TGIFUnknownAppExtension(frames[i]);
        unknown->SetIdentification("XMP DataXMP");
        frames[i]->FFrameExtensions->AppendItem(unknown);
    }
    // Cleanup keeps the loop on frame 0 only, drops the comment, text and unknown application
    // extensions, and keeps each delay-10 control extension.
    image.OptimizeFrames(optCleanup, crmNone, dtmNearest, 8);
    ASSERT_EQ(image.FFrames->ItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TGIFSubImage* frame = image.FFrames->FrameAt(i);
        EXPECT_EQ(CountExtensions<TGIFAppExtNSLoop>(frame), i == 0 ? 1 : 0) << i;
        EXPECT_EQ(CountExtensions<TGIFCommentExtension>(frame), 0) << i;
        EXPECT_EQ(CountExtensions<TGIFTextExtension>(frame), 0) << i;
        EXPECT_EQ(CountExtensions<TGIFUnknownAppExtension>(frame), 0) << i;
        EXPECT_EQ(CountExtensions<TGIFGraphicControlExtension>(frame), 1) << i;
    }
}

TEST(GIFOptimizer, LoopExtensionOfALoneFrameGoes)
{
    TGIFImage image;
    TGIFSubImage* frame = AddPictureFrame(image, Pattern(W, H, 3), {.Delay = 10, .Disposal = 2});
    AddLoop(frame);
    // A single frame is a still: its loop and its control extension, disposal 2 included, have no
    // effect and both go.
    image.OptimizeFrames(optCleanup, crmNone, dtmNearest, 8);
    ASSERT_EQ(image.FFrames->ItemCount(), 1);
    // A still: its loop and its control extension have no effect.
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
}

TEST(GIFOptimizer, ControlExtensionsStayWhereTheyMatter)
{
    const struct {
        int delay, disposal;
        bool transparent, userInput, kept;
    } cases[] = {
        {0, 0, false, false, false}, {0, 1, false, false, false}, {5, 0, false, false, true},
        {0, 2, false, false, true},  {0, 3, false, false, true},  {0, 0, true, false, true},
        {0, 0, false, true, true},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
        std::vector<uint8_t> indices(W * H, 1);
        // Pixel 0 uses index 0, so when 0 is transparent cleanup cannot clear it.
        indices[0] = 0;
        TGIFSubImage* frame = AddIndexedFrame(image, W, H, indices, {0x000000, 0x00FF00},
                                              {.Delay = c.delay, .Disposal = c.disposal,
                                               .Transparent = c.transparent ? 0 : -1});
        if (c.userInput)
            frame->FControlExtension->FControlBlock[1] |= 0x02;
        image.OptimizeFrames(optCleanup, crmNone, dtmNearest, 8);
        EXPECT_EQ(frame->FControlExtension != nullptr, c.kept)
            << c.delay << " " << c.disposal << " " << c.transparent << " " << c.userInput;
    }
}

TEST(GIFOptimizer, EmptyFramesWithoutExtensionsAreFreed)
{
    TGIFImage image;
    AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
    auto* empty = new TGIFSubImage(&image);
    image.AppendFrame(empty);
    auto* timed = new TGIFSubImage(&image);
    image.AppendFrame(timed);
    auto* control = new TGIFGraphicControlExtension(timed);
    timed->FFrameExtensions->AppendItem(control);
    control->SetFrameDelay(20);
    // The empty frame without extensions is freed; the empty frame carrying a delay stays, at
    // index 1.
    image.OptimizeFrames(optCleanup, crmNone, dtmNearest, 8);
    ASSERT_EQ(image.FFrames->ItemCount(), 2);
    EXPECT_EQ(image.FFrames->FrameAt(1), timed);
}

// ---------------------------------------------------------------------------
// Time of deleted frames

TEST(GIFOptimizer, DeletedFramesHandTheirDelayToTheirPredecessor)
{
    const struct {
        std::vector<int> delays;        // of identical frames, then a different last frame with delay 5
        std::vector<int> expected;      // delays after optimisation
    } cases[] = {
        {{10, 20}, {30, 5}},
        {{10, 20, 30}, {60, 5}},
        {{-1, 40}, {40, 5}},            // the predecessor gets a control extension
        {{65000, 1000}, {65535, 5}},    // capped, never wrapped
        {{65535, 65535, 7}, {65535, 5}},
        {{-1, -1}, {0, 5}},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        for (int d : c.delays)
            AddPictureFrame(image, Pattern(W, H, 4), {.Delay = d});
        AddPictureFrame(image, Pattern(W, H, 5), {.Delay = 5});
        OptimizeAsProgram(image);
        // The first delay identifies the case in the failure message.
        ASSERT_EQ(image.FFrames->ItemCount(), int(c.expected.size())) << c.delays[0];
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(DelayOf(image, int(i)), c.expected[i]) << c.delays[0] << " frame " << i;
    }
}

TEST(GIFOptimizer, FrameThatOnlyRepeatsAnOpaqueFrameIsDeletedWhateverItsPredecessor)
{
    // The predecessor is opaque: its delay still grows by the deleted frame's.
    TGIFImage image;
    AddPictureFrame(image, Pattern(W, H, 6), {.Delay = 10});
    AddIndexedFrame(image, W, H, std::vector<uint8_t>(W * H, 0), {0x000000}, {.Delay = 15, .Transparent = 0});
    AddPictureFrame(image, Pattern(W, H, 7), {.Delay = 5});
    OptimizeAsProgram(image);
    ASSERT_EQ(image.FFrames->ItemCount(), 2);
    // The repeating transparent frame goes; the opaque predecessor takes 10+15 = 25 and stays
    // opaque.
    EXPECT_EQ(DelayOf(image, 0), 25);
    EXPECT_FALSE(image.FFrames->FrameAt(0)->FIsTransparent);
}

TEST(GIFOptimizer, WhollyTransparentFrameThatCannotHandOnItsTimeKeepsOnePixel)
{
    // Frame 0 has no predecessor; a frame after one that restores the
    // background shows another screen than its predecessor did.
    const struct {
        bool first;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        TGIFImage image;
        if (!c.first)
            AddPictureFrame(image, Pattern(W, H, 6), {.Delay = 10, .Disposal = 2});
        TGIFSubImage* blank = AddIndexedFrame(image, W, H, std::vector<uint8_t>(W * H, 0), {0x000000, 0x00FF00},
                                              {.Left = 0, .Top = 0, .Delay = 30, .Transparent = 0});
        if (c.first)
            AddLoop(blank);
        AddPictureFrame(image, Pattern(W, H, 7), {.Delay = 5});
        const std::vector<TShown> before = Timeline(image);
        OptimizeAsProgram(image);
        ExpectSameAnimation(before, image, c.first ? "first" : "after restore");
        // The blank frame cannot be deleted, so it stays as a 1x1 frame at the origin, keeping its
        // delay 30 and, when first, its loop.
        ASSERT_EQ(image.FFrames->ItemCount(), c.first ? 2 : 3);
        EXPECT_EQ(blank->FrameRect(), Bounds(0, 0, 1, 1));
        EXPECT_EQ(blank->FControlExtension->FrameDelay(), 30);
        if (c.first) {
            EXPECT_EQ(CountExtensions<TGIFAppExtNSLoop>(blank), 1);
        }
    }
}

TEST(GIFOptimizer, FrameThatRestoresTheBackgroundKeepsItsRectangle)
{
    TGIFImage image;
    AddPictureFrame(image, Pattern(W, H, 6), {.Delay = 10});
    TGIFSubImage* overlay = AddIndexedFrame(image, W, H, BoxIndices(W, H, 4, 4, 2, 2), {0x000000, 0xFF00FF},
                                            {.Delay = 10, .Disposal = 2, .Transparent = 0});
    AddIndexedFrame(image, W, H, BoxIndices(W, H, 0, 0, 1, 1), {0x000000, 0xFF00FF}, {.Delay = 10, .Transparent = 0});
    const std::vector<TShown> before = Timeline(image);
    OptimizeAsProgram(image);
    ExpectSameAnimation(before, image, "restore background");
    // Disposal 2 clears the frame's rectangle, so cropping it would change what gets cleared; the
    // overlay keeps the full screen.
    EXPECT_EQ(overlay->FrameRect(), Bounds(0, 0, W, H));
}

// ---------------------------------------------------------------------------
// Disposals reset by the first clean-up

TEST(GIFOptimizer, RestoreDisposalIsResetOnlyWhenTheNextOpaqueFrameCoversIt)
{
    const struct {
        const char* name;
        int disposal;
        TRect next;
        bool nextTransparent;
        int nextDisposal;
        int expected;
    } cases[] = {
        {"same rectangle, restore background", 2, Bounds(2, 1, 10, 6), false, 0, 0},
        {"same rectangle, restore previous", 3, Bounds(2, 1, 10, 6), false, 0, 0},
        {"next covers more", 2, Bounds(0, 0, W, H), false, 1, 0},
        {"next inside", 2, Bounds(4, 2, 4, 3), false, 0, 2},
        {"next overlaps partly", 3, Bounds(6, 3, 10, 6), false, 0, 3},
        {"next apart", 2, Bounds(14, 0, 6, 6), false, 0, 2},
        {"next transparent", 2, Bounds(2, 1, 10, 6), true, 0, 2},
        {"next restores previous", 2, Bounds(2, 1, 10, 6), false, 3, 2},
        {"keep", 1, Bounds(2, 1, 10, 6), false, 0, 1},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
        // The frame under test is 10x6 at (2, 1); the next frame's rectangle is placed relative to
        // it.
        TGIFSubImage* frame = AddPictureFrame(image, Pattern(10, 6, 2), {.Left = 2, .Top = 1, .Delay = 10,
                                                                          .Disposal = c.disposal});
        const int w = c.next.Right - c.next.Left, h = c.next.Bottom - c.next.Top;
        if (c.nextTransparent)
            AddIndexedFrame(image, w, h, BoxIndices(w, h, 0, 0, 2, 2), {0x000000, 0xFF0000},
                            {.Left = c.next.Left, .Top = c.next.Top, .Delay = 10, .Disposal = c.nextDisposal,
                             .Transparent = 0});
        else
            AddPictureFrame(image, Pattern(w, h, 3),
                            {.Left = c.next.Left, .Top = c.next.Top, .Delay = 10, .Disposal = c.nextDisposal});
        // A last frame that is mostly transparent shows what the disposals left.
        AddIndexedFrame(image, W, H, BoxIndices(W, H, 0, 0, 3, 3), {0x000000, 0x00FF00},
                        {.Delay = 10, .Transparent = 0});

        const std::vector<TShown> before = Timeline(image);
        image.OptimizeFrames(optCleanup, crmNone, dtmNearest, 8);
        // Read through the kept pointer: cleanup changes this frame in place.
        EXPECT_EQ(frame->FControlExtension->DisposalMethod(), c.expected) << c.name;
        ExpectSameAnimation(before, image, c.name);
    }
}

// ---------------------------------------------------------------------------
// The frame operations

TEST(GIFOptimizer, MergeTurnsRepeatedColoursTransparent)
{
    // The previous frame lies at (2, 1); its table holds the same colours as
    // this frame's in another order, and it is transparent at one place.
    TGIFImage image;
    // Worked case: row 1, x=2 shows red over the previous frame's red (its pixel (0,0) = 0) and
    // turns t; x=3 shows blue over green and stays; row 2, x=4 shows red over the previous frame's
    // transparent pixel and stays 2. Pixels outside the previous frame's 4x2 rectangle never
    // change.
    image.SetWidth(8);
    image.SetHeight(4);
    std::vector<uint8_t> prev = {0, 1, 2, 0,  //
                                 1, 1, 3, 2};
    TGIFSubImage* previous = AddIndexedFrame(image, 4, 2, prev, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000},
                                             {.Left = 2, .Top = 1, .Transparent = 3});
    std::vector<uint8_t> own = {0, 0, 0, 0, 0, 0, 0, 0,  //
                                0, 0, 2, 0, 0, 1, 0, 0,  //
                                0, 0, 1, 1, 2, 0, 2, 0,  //
                                0, 0, 0, 0, 0, 0, 0, 0};
    TGIFSubImage* frame = AddIndexedFrame(image, 8, 4, own, {0x0000FF, 0x00FF00, 0xFF0000});
    frame->MergeWithPrevious(previous);

    ASSERT_TRUE(frame->FIsTransparent);
    ASSERT_EQ(frame->FLocalMap->Count(), 4);  // black appended
    const uint8_t t = 3;
    EXPECT_EQ(frame->FControlExtension->TransparentIndex(), t);
    EXPECT_EQ(EntryColor(frame->FLocalMap.get(), t), 0u);
    // Red over red and blue over blue in the first row; green over green and
    // blue over blue in the second, where the previous frame's transparent
    // pixel hides nothing.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0,  //
                                           0, 0, t, 0, t, 1, 0, 0,  //
                                           0, 0, t, t, 2, t, 2, 0,  //
                                           0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(frame->Pixels(), frame->Pixels() + 32), expected);
    // Merging adds only the control extension.
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 1);
}

TEST(GIFOptimizer, MergeLeavesFramesItCannotMerge)
{
    const struct {
        const char* name;
        int previousDisposal;
        int previousLeft;
        bool emptyPrevious;
    } cases[] = {
        {"previous restores the background", 2, 0, false},
        {"previous restores what was before", 3, 0, false},
        {"no overlap", 0, 8, false},
        {"empty previous", 0, 0, true},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        image.SetWidth(16);
        image.SetHeight(2);
        TGIFSubImage* previous =
            c.emptyPrevious ? new TGIFSubImage(&image)
                            : AddIndexedFrame(image, 8, 2, std::vector<uint8_t>(16, 0), {0x00FF00},
                                              {.Left = c.previousLeft, .Disposal = c.previousDisposal});
        if (c.emptyPrevious)
            image.AppendFrame(previous);
        TGIFSubImage* frame = AddIndexedFrame(image, 8, 2, std::vector<uint8_t>(16, 0), {0x00FF00});
        frame->MergeWithPrevious(previous);
        EXPECT_FALSE(frame->FIsTransparent) << c.name;
        EXPECT_EQ(frame->FControlExtension, nullptr) << c.name;
        EXPECT_EQ(frame->FLocalMap->Count(), 1) << c.name;
    }
}

TEST(GIFOptimizer, MergeOnTheGlobalTableSharesATransparentIndexOnlyWhenFree)
{
    const struct {
        const char* name;
        uint8_t otherTransparent;
        bool frameUsesIt;
        int expectedIndex;
        int expectedCount;
    } cases[] = {
        {"free index of another frame", 3, false, 3, 4},
        {"index the frame shows", 2, true, 4, 5},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        // Colours 0..3 on the global table; another frame is transparent at c.otherTransparent.
        AddIndexedFrame(image, 4, 1, {0, 1, 1, 0}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                        {.LocalTable = false});
        TGIFSubImage* previous = AddIndexedFrame(image, 4, 1, {0, 1, 0, 1}, {}, {.LocalTable = false});
        AddIndexedFrame(image, 4, 1, {c.otherTransparent, 0, 0, 0}, {},
                        {.Transparent = c.otherTransparent, .LocalTable = false});
        TGIFSubImage* frame = AddIndexedFrame(image, 4, 1, {0, c.frameUsesIt ? uint8_t(2) : uint8_t(1), 1, 1}, {},
                                              {.LocalTable = false});
        // Moves the frame to index 2, right after previous, and leaves the transparent frame last.
        image.FFrames->MoveItem(3, 2);  // frame right after previous; the transparent one last
        frame->MergeWithPrevious(previous);
        ASSERT_TRUE(frame->FIsTransparent) << c.name;
        EXPECT_EQ(frame->FControlExtension->TransparentIndex(), c.expectedIndex) << c.name;
        EXPECT_EQ(image.GlobalColorMap()->Count(), c.expectedCount) << c.name;
        EXPECT_EQ(frame->Pixels()[0], c.expectedIndex) << c.name;
        // A pixel that shows the shared index's own colour stays visible.
        if (c.frameUsesIt) {
            EXPECT_EQ(frame->Pixels()[1], 2) << c.name;
        }
    }
}

TEST(GIFOptimizer, CropKeepsTheBoxOfOpaquePixels)
{
    TGIFImage image;
    image.SetWidth(20);
    image.SetHeight(10);
    std::vector<uint8_t> indices(6 * 5, 0);
    indices[1 * 6 + 2] = 1;
    indices[3 * 6 + 4] = 2;
    TGIFSubImage* frame = AddIndexedFrame(image, 6, 5, indices, {0x000000, 0xFF0000, 0x00FF00},
                                          {.Left = 10, .Top = 3, .Delay = 4, .Transparent = 0});
    frame->CropTransparentBorders();
    // Opaque pixels at (2, 1) and (4, 3) of a frame at (10, 3) give a 3x3 box at (12, 4), with 1
    // top-left and 2 bottom-right; the delay stays 4.
    EXPECT_EQ(frame->FrameRect(), Bounds(12, 4, 3, 3));
    EXPECT_EQ(std::vector<uint8_t>(frame->Pixels(), frame->Pixels() + 9),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(frame->FControlExtension->FrameDelay(), 4);

    // Nothing but the transparent index: the frame is cleared.
    std::fill(frame->Pixels(), frame->Pixels() + 9, 0);
    // With only the transparent index left, the frame is emptied, loses its extensions and is no
    // longer transparent.
    frame->CropTransparentBorders();
    EXPECT_TRUE(frame->IsEmpty());
    EXPECT_EQ(frame->Width(), 0);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
    EXPECT_FALSE(frame->FIsTransparent);
}

// ---------------------------------------------------------------------------
// Progress, failure and the painter-list lock

namespace {

struct TProgressLog {
    std::vector<std::pair<TProgressStage, int>> Reports;
    std::vector<bool> LockFree;
};

void Watch(TGIFImage& image, TProgressLog& log)
{
    image.OnProgress = [&image, &log](TPersistent* sender, TProgressStage stage, uint8_t percent, bool,
                                      const TRect&, const std::string& message) {
        EXPECT_EQ(sender, &image);
        EXPECT_EQ(message, "Optimizing...");
        log.Reports.emplace_back(stage, percent);
        // Records, for each report, whether the painter list is free to other users at that
        // moment.
        log.LockFree.push_back(PainterListFreeElsewhere(image));
    };
}

}  // namespace

TEST(GIFOptimizer, ReportsProgressWhileHoldingThePainterList)
{
    TGIFImage image;
    AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
    AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
    TProgressLog log;
    Watch(image, log);
    OptimizeAsProgram(image);

    using S = TProgressStage;
    // The exact stage and percent sequence for two frames is pinned.
    const std::vector<std::pair<S, int>> expected = {{S::psStarting, 0}, {S::psRunning, 8}, {S::psRunning, 17},
                                                     {S::psRunning, 25}, {S::psRunning, 33}, {S::psRunning, 50},
                                                     {S::psEnding, 100}};
    EXPECT_EQ(log.Reports, expected);
    for (bool free : log.LockFree)
        EXPECT_FALSE(free);
    EXPECT_TRUE(PainterListFreeElsewhere(image));
}

TEST(GIFOptimizer, GivenPaletteReductionWithoutCleanupFails)
{
    const struct {
        TOptimizeOptions options;
        TColorReductionMode reduction;
        bool fails;
    } cases[] = {
        {optReduceColors, crmGivenPalette, true},
        {optReduceColors | optMerge | optCrop, crmGivenPalette, true},
        {optReduceColors | optCleanup, crmGivenPalette, false},
        {optReduceColors, crmOptimized, false},
        {optMerge, crmGivenPalette, false},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
        AddPictureFrame(image, Pattern(W, H, 1), {.Delay = 10});
        TProgressLog log;
        Watch(image, log);
        if (c.fails) {
            try {
                image.OptimizeFrames(c.options, c.reduction, dtmNearest, 8);
                ADD_FAILURE() << "no exception for options " << int(c.options);
            } catch (const GIFException& e) {
                EXPECT_EQ(e.Message(), "Invalid reduction method");
            }
            ASSERT_FALSE(log.Reports.empty());
            // A failing run still ends with a psEnding report, at 0 rather than 100.
            EXPECT_EQ(log.Reports.back(), std::make_pair(TProgressStage::psEnding, 0));
            // The earlier steps' work stays.
            if (c.options & optCrop) {
                // The two identical frames were already collapsed into one before the failure.
                EXPECT_EQ(image.FFrames->ItemCount(), 1);
            }
        } else {
            EXPECT_NO_THROW(image.OptimizeFrames(c.options, c.reduction, dtmNearest, 8));
            EXPECT_EQ(log.Reports.back(), std::make_pair(TProgressStage::psEnding, 100));
        }
        // The painter list is free again whether the run threw or not.
        EXPECT_TRUE(PainterListFreeElsewhere(image));
    }
}

TEST(GIFOptimizer, ColourTablesAreOrderedByUse)
{
    TGIFImage image;
    // Colour 2 used most, then 0; colour 1 unused.
    AddIndexedFrame(image, 4, 2, {2, 2, 2, 0, 2, 2, 0, 2}, {0xFF0000, 0x00FF00, 0x0000FF}, {.Delay = 10});
    const std::vector<TShown> before = Timeline(image);
    image.OptimizeFrames(optColorMaps, crmNone, dtmNearest, 8);
    const TGIFColorMap* map = image.FFrames->FrameAt(0)->FLocalMap.get();
    // Colour 2 is used six times and colour 0 twice; colour 1 is unused and dropped, so the table
    // becomes blue, red and is marked sorted.
    ASSERT_EQ(map->Count(), 2);
    EXPECT_TRUE(map->Sorted());
    EXPECT_EQ(EntryColor(map, 0), 0x0000FFu);
    EXPECT_EQ(EntryColor(map, 1), 0xFF0000u);
    ExpectSameAnimation(before, image, "sorted");
}
