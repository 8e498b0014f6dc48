// Frames whose transparent index lies past the end of their colour table,
// as other encoders write them when every entry of the table is taken (the
// index then needs one more bit of code size): sorting the tables,
// optimising and writing keep what such a frame shows.

#include "GIFModelFixtures.h"
#include "gif/GIFCoders.h"
#include "gif/GIFOptimizerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;
using namespace qv::opttest;

namespace {

using qv::test::Bytes;
using qv::test::Load;
using qv::test::Save;

constexpr int W = 8;
constexpr int H = 4;

// Four colours, all of them used by the first frame.
const std::vector<TRGB> Four = {0x102030, 0xC0A080, 0x00FF00, 0xFF00FF};

// The transparent index is stored as it came from the file: the checked
// setter would refuse an index past the table.
void MakeTransparent(TGIFSubImage* frame, uint8_t index, int delay)
{
    if (!frame->FControlExtension)
        frame->FFrameExtensions->AppendItem(new TGIFGraphicControlExtension(frame));
    frame->FControlExtension->FControlBlock[4] = index;
    frame->FControlExtension->SetTransparentFlag(true);
    frame->FControlExtension->SetFrameDelay(uint16_t(delay));
}

// Indices of a W x H frame: `background` everywhere but a box of the given
// index pattern (the box's pixels cycle through `box`).
std::vector<uint8_t> Indices(uint8_t background, int left, int top, int width, int height,
                             const std::vector<uint8_t>& box)
{
    std::vector<uint8_t> indices(size_t(W) * H, background);
    size_t k = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            indices[size_t(y) * W + size_t(x)] = box[k++ % box.size()];
    return indices;
}

// An animation as another optimiser leaves it: an opaque first frame, then
// frames that draw their changes and leave the rest to the transparent index
// 4, past the four colours of their table (the global one, or their own).
void BuildAnimation(TGIFImage& image, bool localTables)
{
    const TFrameOptions opaque{.Delay = 50, .LocalTable = localTables};
    AddIndexedFrame(image, W, H, Indices(0, 0, 0, W, H, {0, 1, 2, 3, 3, 2}), Four, opaque);
    // Later frames share the global table rather than append to it again.
    const std::vector<TRGB> table = localTables ? Four : std::vector<TRGB>{};
    const TFrameOptions later{.LocalTable = localTables};
    // Colour 0 is used by few pixels here, so sorting moves it.
    MakeTransparent(AddIndexedFrame(image, W, H, Indices(4, 1, 1, 4, 2, {3, 3, 2, 0}), table, later), 4, 20);
    MakeTransparent(AddIndexedFrame(image, W, H, Indices(4, 3, 0, 5, 3, {1, 0, 3}), table, later), 4, 30);
    // Everything repeated: the frame turns wholly transparent.
    MakeTransparent(AddIndexedFrame(image, W, H, Indices(4, 0, 0, 2, 2, {4}), table, later), 4, 40);
}

}  // namespace

TEST(GIFTransparentPastTable, SortingTheTablesKeepsPixelsAndIndex)
{
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local tables" : "global table");
        TGIFImage image;
        std::vector<std::string> warnings;
        image.OnGIFWarning = [&](TPersistent*, int, const std::string& m) { warnings.push_back(m); };
        BuildAnimation(image, local);
        const std::vector<TShown> before = Play(image);

        if (local)
            for (int i = 0; i < image.FFrames->ItemCount(); ++i)
                image.FFrames->FrameAt(i)->FLocalMap->SortByUse();
        else
            ASSERT_TRUE(image.GlobalColorMap()->SortByUse());

        // The tables did change order, and nothing else moved.
        const TGIFColorMap* first = image.FFrames->FrameAt(local ? 1 : 0)->ActiveColorMap();
        EXPECT_NE(EntryColor(first, 0), Four[0]);
        for (int i = 1; i < image.FFrames->ItemCount(); ++i) {
            EXPECT_EQ(image.FFrames->FrameAt(i)->FControlExtension->TransparentIndex(), 4) << i;
            EXPECT_TRUE(image.FFrames->FrameAt(i)->FIsTransparent) << i;
        }
        const std::vector<TShown> after = Play(image);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(after[i].Screen == before[i].Screen) << "frame " << i;
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

TEST(GIFTransparentPastTable, OptimisingKeepsTheAnimationAndTheFileWrites)
{
    const TOptimizeOptions steps[] = {optCrop | optMerge | optCleanup | optColorMaps, optColorMaps, optMerge,
                                      optCrop, optCleanup};
    for (const bool local : {false, true})
        for (const TOptimizeOptions options : steps) {
            const std::string name = std::string(local ? "local" : "global") + " / options " + std::to_string(options);
            TGIFImage image;
            BuildAnimation(image, local);
            const std::vector<TShown> before = Timeline(image);
            image.OptimizeFrames(options, crmNone, dtmNearest, 8);
            ExpectSameAnimation(before, image, name);

            TGIFImage back;
            ASSERT_NO_THROW(Load(back, Save(image))) << name;
            ExpectSameAnimation(before, back, name + " / read back");
        }
}

TEST(GIFTransparentPastTable, WriterWidensTheCodesOnlyForPixelsOfThatIndex)
{
    const struct {
        const char* name;
        std::vector<uint8_t> pixels;
        int transparent;     // -1: none
        int minCodeSize;     // 0: refused
    } cases[] = {
        {"pixels of the index past the table", {0, 1, 4, 4, 2, 3, 4, 1}, 4, 3},
        {"an index far past the table", {0, 200, 200, 1, 2, 3, 0, 1}, 200, 8},
        {"index past the table, no pixel of it", {0, 1, 2, 3, 3, 2, 1, 0}, 4, 2},
        {"index within the table", {0, 1, 2, 3, 3, 2, 1, 0}, 3, 2},
        {"another index past the table", {0, 1, 5, 4, 2, 3, 4, 1}, 4, 0},
        {"past the table without transparency", {0, 1, 4, 4, 2, 3, 4, 1}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool local : {false, true}) {
            TGIFImage image;
            TGIFSubImage* frame =
                AddIndexedFrame(image, 4, 2, c.pixels, Four, {.LocalTable = local});
            if (c.transparent >= 0)
                MakeTransparent(frame, uint8_t(c.transparent), 0);
            TMemoryStream stream;
            if (c.minCodeSize == 0) {
                try {
                    image.SaveToStream(stream);
                    ADD_FAILURE() << "written";
                } catch (const GIFException& e) {
                    EXPECT_EQ(e.Message(), "Color not in color table");
                }
                continue;
            }
            image.SaveToStream(stream);
            const Bytes& bytes = stream.Bytes();
            // Screen, global table, control extension, descriptor, local table.
            const size_t descriptor = 13 + (local ? 0 : 12) + (c.transparent >= 0 ? 8 : 0);
            ASSERT_EQ(bytes[descriptor], 0x2C);
            EXPECT_EQ(bytes[descriptor + 10 + (local ? 12 : 0)], c.minCodeSize) << (local ? "local" : "global");

            stream.SetPosition(0);
            TGIFImage back;
            back.LoadFromStream(stream);
            ASSERT_EQ(back.FFrames->ItemCount(), 1);
            const TGIFSubImage* read = back.FFrames->FrameAt(0);
            EXPECT_EQ(Bytes(read->Pixels(), read->Pixels() + 8), Bytes(c.pixels));
            EXPECT_EQ(read->ActiveColorMap()->Count(), 4) << "the table is written as it is";
            if (c.transparent >= 0) {
                EXPECT_EQ(read->FControlExtension->TransparentIndex(), c.transparent);
            }
        }
    }
}
