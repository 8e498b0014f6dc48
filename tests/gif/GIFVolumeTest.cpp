// Reading, writing and freeing a GIF take time in proportion to its frames
// and extensions, and a file cannot make the reader allocate far more than
// its data can fill. Times are only ever compared with each other, in one
// run: ten times the blocks must take about ten times as long, far from the
// hundred times of work that grows with the square of the blocks.

#include "GIFModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

// n frames of one pixel each, all on the global table.
Bytes TinyFrames(int n)
{
    Bytes file = ScreenWithGlobalTable(1, 1);
    for (int i = 0; i < n; ++i) {
        const Bytes d = Descriptor(0, 0, 1, 1);
        file.insert(file.end(), d.begin(), d.end());
        const Bytes data = OnePixelData();
        file.insert(file.end(), data.begin(), data.end());
    }
    file.push_back(0x3B);
    return file;
}

// n empty comments before one frame of one pixel.
Bytes Comments(int n)
{
    Bytes file = ScreenWithGlobalTable(1, 1);
    for (int i = 0; i < n; ++i)
        file.insert(file.end(), {0x21, 0xFE, 0x00});
    for (const Bytes& part : {Descriptor(0, 0, 1, 1), OnePixelData(), Bytes{0x3B}})
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

struct Times {
    double Read = 1e300, Write = 1e300, Free = 1e300;
    int Items = 0;   // frames and extensions read
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The shortest of a few runs of each step: what the work itself costs,
// without the machine's other load.
Times Measure(const Bytes& file, int runs)
{
    Times best;
    for (int run = 0; run < runs; ++run) {
        auto image = std::make_unique<TGIFImage>();
        auto start = std::chrono::steady_clock::now();
        Load(*image, file);
        best.Read = std::min(best.Read, Seconds(start));
        best.Items = image->FFrames->ItemCount();
        for (int i = 0; i < image->FFrames->ItemCount(); ++i)
            best.Items += image->FFrames->FrameAt(i)->FFrameExtensions->ItemCount();

        TMemoryStream out;
        start = std::chrono::steady_clock::now();
        image->SaveToStream(out);
        best.Write = std::min(best.Write, Seconds(start));

        start = std::chrono::steady_clock::now();
        image.reset();
        best.Free = std::min(best.Free, Seconds(start));
    }
    return best;
}

}  // namespace

TEST(GIFVolume, ReadingWritingAndFreeingGrowLinearlyWithFramesAndExtensions)
{
    const struct {
        const char* name;
        Bytes (*make)(int);
        int blocks;
        int otherItems;  // items of the file besides the blocks
    } cases[] = {
        {"frames of one pixel", &TinyFrames, 2000, 0},
        {"empty comments", &Comments, 10000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes small = c.make(c.blocks);
        const Bytes large = c.make(10 * c.blocks);
        // A first round, not measured, brings the allocator to the state it
        // keeps for the rest (a sanitizer's allocator hands out fresh memory
        // for a while).
        const Times warm = Measure(large, 1);
        EXPECT_EQ(warm.Items, 10 * c.blocks + c.otherItems) << "what was read is all there";
        const Times a = Measure(small, 5);
        const Times b = Measure(large, 2);
        // A floor of a tenth of a millisecond for the small file keeps timer
        // granularity from making a ratio out of nothing.
        const auto ratio = [](double large, double small) { return large / std::max(small, 1e-4); };
        EXPECT_LT(ratio(b.Read, a.Read), 30) << "read " << a.Read << " s, then " << b.Read << " s";
        EXPECT_LT(ratio(b.Write, a.Write), 30) << "write " << a.Write << " s, then " << b.Write << " s";
        EXPECT_LT(ratio(b.Free, a.Free), 30) << "free " << a.Free << " s, then " << b.Free << " s";
    }
}

TEST(GIFVolume, StreamsBringAtMostThePixelsTheirDataCanFill)
{
    const int64_t big = GIFMaxImagePixels;
    const struct {
        int64_t pixels;
        int64_t streamSize;
        bool accepted;
    } cases[] = {
        // One frame of the largest size reads from any stream.
        {big, 30, true},
        {big + 1, 30, false},
        // Past it, the stream must be large enough for its data to fill them.
        {big + 1, big / GIFMaxPixelsPerDataByte + 1, true},
        {2 * big, 2 * big / GIFMaxPixelsPerDataByte, true},
        {2 * big + 1, 2 * big / GIFMaxPixelsPerDataByte, false},
        // However large the stream, never more than the total limit.
        {GIFMaxTotalPixels, int64_t(1) << 40, true},
        {GIFMaxTotalPixels + 1, int64_t(1) << 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels from " << c.streamSize << " bytes");
        if (c.accepted) {
            EXPECT_NO_THROW(CheckStreamPixels(c.pixels, c.streamSize));
        } else {
            try {
                CheckStreamPixels(c.pixels, c.streamSize);
                ADD_FAILURE() << "accepted";
            } catch (const GIFException& e) {
                EXPECT_EQ(e.Message(), "Invalid image dimensions");
            }
        }
    }
}

TEST(GIFVolume, AFewBytesDeclaringHugeFramesAllocateOneFrameAtMost)
{
    // 8 frames of 6000 x 6000 pixels without a code of image data (the
    // minimum code size and the terminator): 8 x 36 M pixels in 117 bytes.
    Bytes file = ScreenWithGlobalTable(6000, 6000);
    for (int i = 0; i < 8; ++i)
        for (const Bytes& part : {Descriptor(0, 0, 6000, 6000), Bytes{0x02, 0x00}})
            file.insert(file.end(), part.begin(), part.end());
    file.push_back(0x3B);
    // Frames of width 0 take the logical screen's size: the same claim.
    Bytes zeroSized = ScreenWithGlobalTable(6000, 6000);
    for (int i = 0; i < 8; ++i)
        for (const Bytes& part : {Descriptor(0, 0, 0, 0), Bytes{0x02, 0x00}})
            zeroSized.insert(zeroSized.end(), part.begin(), part.end());

    for (const Bytes& bytes : {file, zeroSized}) {
        TGIFImage image;
        image.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
        try {
            Load(image, bytes);
            ADD_FAILURE() << "read";
        } catch (const GIFException& e) {
            EXPECT_EQ(e.Message(), "Invalid image dimensions");
        }
        // What the image holds after the refusal is what was allocated.
        int64_t held = 0;
        for (int i = 0; i < image.FFrames->ItemCount(); ++i)
            held += image.FFrames->FrameAt(i)->FPixelCount;
        EXPECT_LE(held, GIFMaxImagePixels);
        EXPECT_LE(image.FFrames->ItemCount(), 1);
    }
}
