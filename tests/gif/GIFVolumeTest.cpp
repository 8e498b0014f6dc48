// Reading, writing and freeing a GIF take time in proportion to its frames
// and extensions, and a file cannot make the reader allocate far more than
// its data can fill. Times are only ever compared with each other, in one
// run: ten times the blocks must take about ten times as long, far from the
// hundred times of work that grows with the square of the blocks. They are
// the processor time of the test's own thread, so that other work on the
// machine does not count, the least of a few runs.

#include "GIFModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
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

// Processor time of the calling thread, in seconds.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The least of a few runs of each step: what the work itself costs.
Times Measure(const Bytes& file, int runs)
{
    Times best;
    for (int run = 0; run < runs; ++run) {
        auto image = std::make_unique<TGIFImage>();
        double start = ThreadSeconds();
        Load(*image, file);
        best.Read = std::min(best.Read, ThreadSeconds() - start);
        best.Items = image->FFrames->ItemCount();
        for (int i = 0; i < image->FFrames->ItemCount(); ++i)
            best.Items += image->FFrames->FrameAt(i)->FFrameExtensions->ItemCount();

        TMemoryStream out;
        start = ThreadSeconds();
        image->SaveToStream(out);
        best.Write = std::min(best.Write, ThreadSeconds() - start);

        start = ThreadSeconds();
        image.reset();
        best.Free = std::min(best.Free, ThreadSeconds() - start);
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
        {"frames of one pixel", &TinyFrames, 1500, 0},
        {"empty comments", &Comments, 8000, 1},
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
        const Times b = Measure(large, 3);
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
    const int64_t free = GIFPixelsAnyStreamMayHold;
    const int64_t perByte = GIFMaxPixelsPerDataByte;
    const struct {
        int64_t pixels;
        int64_t streamSize;
        bool accepted;
    } cases[] = {
        // A few pixels read from any stream, however short.
        {free, 0, true},
        {free, 30, true},
        {free + 1, 30, false},
        // Past them, the stream must be large enough for its data to fill
        // them: one frame of the largest size needs a few kilobytes.
        {GIFMaxImagePixels, GIFMaxImagePixels / perByte, true},
        {GIFMaxImagePixels, GIFMaxImagePixels / perByte - 1, false},
        {3 * GIFMaxImagePixels, 3 * GIFMaxImagePixels / perByte, true},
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

TEST(GIFVolume, AFewBytesDeclaringHugeFramesAreRefusedBeforeTheirPixelsAreSet)
{
    // A frame of one pixel, then 8 frames of 8192 x 8192 pixels without a
    // code of image data (the minimum code size and the terminator): 512 M
    // pixels claimed in 134 bytes.
    const Bytes onePixel = Concat({Descriptor(0, 0, 1, 1), OnePixelData()});
    Bytes file = Concat({ScreenWithGlobalTable(8192, 8192), onePixel});
    for (int i = 0; i < 8; ++i)
        file = Concat({file, Descriptor(0, 0, 8192, 8192), Bytes{0x02, 0x00}});
    file.push_back(0x3B);
    // Frames of width 0 take the logical screen's size: the same claim.
    Bytes zeroSized = Concat({ScreenWithGlobalTable(8192, 8192), onePixel});
    for (int i = 0; i < 8; ++i)
        zeroSized = Concat({zeroSized, Descriptor(0, 0, 0, 0), Bytes{0x02, 0x00}});
    // A frame as large as a short stream may bring is read, its pixels set
    // to the transparent index that no data reaches.
    const int side = 2048;
    const Bytes withinReach = Concat({ScreenWithGlobalTable(side, side), Bytes{0x21, 0xF9, 4, 1, 0, 0, 1, 0},
                                      Descriptor(0, 0, side, side), Bytes{0x02, 0x00}, Bytes{0x3B}});

    for (const Bytes* bytes : {&file, &zeroSized}) {
        TGIFImage image;
        image.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
        try {
            Load(image, *bytes);
            ADD_FAILURE() << "read";
        } catch (const GIFException& e) {
            EXPECT_EQ(e.Message(), "Invalid image dimensions");
        }
        // The frame read before the refusal is all that was allocated.
        ASSERT_EQ(image.FFrames->ItemCount(), 1);
        EXPECT_EQ(image.FFrames->FrameAt(0)->FPixelCount, 1);
    }
    TGIFImage image;
    image.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
    Load(image, withinReach);
    ASSERT_EQ(image.FFrames->ItemCount(), 1);
    const TGIFSubImage* frame = image.FFrames->FrameAt(0);
    ASSERT_EQ(frame->FPixelCount, side * side);
    EXPECT_TRUE(std::all_of(frame->Pixels(), frame->Pixels() + frame->FPixelCount, [](uint8_t p) { return p == 1; }));
}
