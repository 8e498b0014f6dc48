// Reading, writing and freeing a GIF take work in proportion to its frames
// and extensions, and a file cannot make the reader allocate far more than
// its data can fill. The work is counted, not timed, so that the verdict is
// the same on every machine: the positions the lists visit and move, the
// allocations and their bytes, and the calls and bytes of the stream. Ten
// times the blocks must take about ten times each count, far from the
// hundred times of work that grows with the square of the blocks.

#include "AllocationCount.h"
#include "GIFModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

// A memory stream that counts what is asked of it.
class TCountingStream : public TStream {
public:
    explicit TCountingStream(Bytes bytes = {}) : FInner(std::move(bytes)) {}
    int64_t Read(void* buffer, int64_t count) override
    {
        ++Calls;
        const int64_t n = FInner.Read(buffer, count);
        Moved += uint64_t(std::max<int64_t>(n, 0));
        return n;
    }
    int64_t Write(const void* buffer, int64_t count) override
    {
        ++Calls;
        const int64_t n = FInner.Write(buffer, count);
        Moved += uint64_t(std::max<int64_t>(n, 0));
        return n;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        ++Calls;
        return FInner.Seek(offset, origin);
    }
    int64_t Size() override
    {
        ++Calls;
        return FInner.Size();
    }
    void SetSize(int64_t newSize) override
    {
        ++Calls;
        FInner.SetSize(newSize);
    }
    uint64_t Calls = 0;
    uint64_t Moved = 0;

private:
    TMemoryStream FInner;
};

// The work of one step, each kind counted apart.
struct TWork {
    uint64_t ListSteps = 0, Allocations = 0, AllocatedBytes = 0, Frees = 0, StreamCalls = 0, StreamBytes = 0;
};

// Counts the work of step, run on the calling thread.
template <typename Step> TWork CountWork(TCountingStream* stream, Step step)
{
    const uint64_t steps = TGIFList::Steps();
    const TAllocations before = ThreadAllocations();
    const uint64_t calls = stream ? stream->Calls : 0, moved = stream ? stream->Moved : 0;
    step();
    const TAllocations after = ThreadAllocations();
    TWork w;
    w.ListSteps = TGIFList::Steps() - steps;
    w.Allocations = after.Calls - before.Calls;
    w.AllocatedBytes = after.Bytes - before.Bytes;
    w.Frees = after.Frees - before.Frees;
    if (stream) {
        w.StreamCalls = stream->Calls - calls;
        w.StreamBytes = stream->Moved - moved;
    }
    return w;
}

struct TRoundWork {
    TWork Read, Write, Free;
    int Items = 0;  // frames and extensions read
};

TRoundWork Measure(const Bytes& file)
{
    TRoundWork r;
    auto image = std::make_unique<TGIFImage>();
    TCountingStream in(file);
    r.Read = CountWork(&in, [&] { image->LoadFromStream(in); });
    r.Items = image->FFrames->ItemCount();
    for (int i = 0; i < image->FFrames->ItemCount(); ++i)
        r.Items += image->FFrames->FrameAt(i)->FFrameExtensions->ItemCount();
    TCountingStream out;
    r.Write = CountWork(&out, [&] { image->SaveToStream(out); });
    r.Free = CountWork(nullptr, [&] { image.reset(); });
    return r;
}

// Each count of the large file against the small one's.
void ExpectLinear(const char* step, const TWork& small, const TWork& large)
{
    SCOPED_TRACE(step);
    const struct {
        const char* What;
        uint64_t Small, Large;
    } counts[] = {
        {"list steps", small.ListSteps, large.ListSteps},
        {"allocations", small.Allocations, large.Allocations},
        {"allocated bytes", small.AllocatedBytes, large.AllocatedBytes},
        {"frees", small.Frees, large.Frees},
        {"stream calls", small.StreamCalls, large.StreamCalls},
        {"stream bytes", small.StreamBytes, large.StreamBytes},
    };
    for (const auto& c : counts) {
        // A floor of a hundred keeps a count that hardly moves from making a
        // ratio out of nothing.
        EXPECT_LT(double(c.Large) / double(std::max<uint64_t>(c.Small, 100)), 20)
            << c.What << ": " << c.Small << ", then " << c.Large;
    }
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
        const TRoundWork a = Measure(c.make(c.blocks));
        const TRoundWork b = Measure(c.make(10 * c.blocks));
        EXPECT_EQ(a.Items, c.blocks + c.otherItems) << "what was read is all there";
        EXPECT_EQ(b.Items, 10 * c.blocks + c.otherItems) << "what was read is all there";
        // Every block is work the counts see: a list that did none would
        // prove nothing.
        EXPECT_GE(b.Read.ListSteps, uint64_t(10 * c.blocks));
        EXPECT_GE(b.Free.Frees, uint64_t(10 * c.blocks));
        ExpectLinear("read", a.Read, b.Read);
        ExpectLinear("write", a.Write, b.Write);
        ExpectLinear("free", a.Free, b.Free);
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
