// Behaviour the GIF unit's own tests left open: cases where the written
// bytes, the reports or the results depended on a detail of the order or the
// rounding of an operation.

#include <gtest/gtest.h>

#include "GIFModelFixtures.h"
#include "gif/GIFCoders.h"

#include <utility>

using namespace qv;
using namespace qv::test;

namespace {

using Reports = std::vector<std::pair<TProgressStage, int>>;

// Image data of one row of pixels with indices below 2.
Bytes ImageData(const Bytes& pixels)
{
    TMemoryStream stream;
    LZWEncodeFrame(stream, pixels.data(), int(pixels.size()), 1, false, 1, 2);
    return stream.Bytes();
}

}  // namespace

// Running reports carry the rounded percentage of the rows done, the same for
// rendering a frame as for importing one: row 32 of 48 is 67 %, not 66 %.
TEST(GIFReviewProgress, RenderingAndImportRoundThePercentageOfRows)
{
    using S = TProgressStage;
    struct Case {
        int height;
        Reports expected;
    };
    const Case cases[] = {
        {48, {{S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 67}, {S::psEnding, 100}}},
        {70, {{S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 46}, {S::psRunning, 91}, {S::psEnding, 100}}},
        {95, {{S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 34}, {S::psRunning, 67}, {S::psEnding, 100}}},
    };
    for (const Case& c : cases) {
        for (const bool dithered : {false, true}) {
            SCOPED_TRACE("height " + std::to_string(c.height) + (dithered ? ", dithered" : ", plain"));
            TGIFImage image;
            if (dithered)
                image.FPaintOptions = gpoDither;
            TGIFSubImage* frame = AddFrame(image, 0, 0, 3, c.height, {}, {RGBColor(1, 2, 3), RGBColor(200, 0, 9)});
            Reports reports;
            image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                                   const std::string& text) {
                if (text == "Rendering...")
                    reports.emplace_back(stage, percent);
            };
            ASSERT_NE(frame->RenderedBitmap(), nullptr);
            EXPECT_EQ(reports, c.expected);
        }
        SCOPED_TRACE("height " + std::to_string(c.height) + ", import");
        TGIFImage image;
        Reports reports;
        image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                               const std::string& text) {
            if (text == "Converting...")
                reports.emplace_back(stage, percent);
        };
        TBitmap bitmap(3, c.height, pf8bit);
        image.AppendFrame(&bitmap);
        EXPECT_EQ(reports, c.expected);
    }
}

// Frame bounds may grow the logical screen up to the 16-bit limit, but the
// composite bitmap of a screen wider or taller than the unit allocates is
// refused before any memory is taken, like every other frame or screen.
TEST(GIFReviewLimits, CompositeOfAScreenPastTheLimitIsRefused)
{
    struct Case {
        int left, top;
        bool refused;
    };
    const Case cases[] = {
        {GIFMaxImageSide - 10, 0, false},
        {GIFMaxImageSide - 9, 0, true},
        {0, GIFMaxImageSide - 9, true},
        {40000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        for (const bool prepare : {false, true}) {
            TGIFImage image;
            AddFrame(image, c.left, c.top, 10, 10, {}, {RGBColor(9, 8, 7)});
            std::string error;
            TBitmap* composite = nullptr;
            try {
                composite = prepare ? image.PrepareCompositeBitmap() : image.CompositeBitmap();
            } catch (const GIFException& e) {
                error = e.Message();
            }
            if (c.refused) {
                EXPECT_EQ(error, "Invalid image dimensions");
                EXPECT_FALSE(image.FCompositeBitmap);
            } else {
                ASSERT_NE(composite, nullptr);
                EXPECT_EQ(composite->Width(), c.left + 10);
                EXPECT_EQ(composite->Height(), c.top + 10);
            }
        }
    }
}

// A control extension whose block size is not 4 is passed over through its
// terminator. A block size of 0 is that terminator itself: what follows is the
// frame's image, which must still be read.
TEST(GIFReviewReader, ControlExtensionOfBlockSizeZeroEndsAtItsSizeByte)
{
    struct Case {
        const char* name;
        Bytes extension;
    };
    const Case cases[] = {
        {"size 0", Bytes{0x21, 0xF9, 0x00}},
        {"size 3 with a sub-block", Bytes{0x21, 0xF9, 3, 1, 2, 3, 0x02, 7, 7, 0x00}},
        {"size 0 before a comment", Bytes{0x21, 0xF9, 0x00, 0x21, 0xFE, 0x02, 'h', 'i', 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file =
            Concat({ScreenWithGlobalTable(3, 1), c.extension, Descriptor(0, 0, 3, 1), ImageData({0, 1, 1}), Bytes{0x3B}});
        TGIFImage image;
        WarningLog log;
        log.Attach(image);
        Load(image, file);
        ASSERT_EQ(image.FFrames->ItemCount(), 1);
        TGIFSubImage* frame = image.FFrames->FrameAt(0);
        EXPECT_EQ(frame->FControlExtension, nullptr);
        EXPECT_EQ(frame->Width(), 3);
        ASSERT_EQ(frame->FPixelCount, 3);
        EXPECT_EQ(Bytes(frame->FPixels.get(), frame->FPixels.get() + 3), (Bytes{0, 1, 1}));
        EXPECT_EQ(log.Messages, std::vector<std::string>{});
    }
}

namespace {

// A target that takes only its first `limit` bytes, like a full disk.
class TFullStream : public TMemoryStream {
public:
    explicit TFullStream(int64_t limit) : FLimit(limit) {}
    int64_t Write(const void* buffer, int64_t count) override
    {
        const int64_t room = std::max<int64_t>(0, FLimit - Position());
        return TMemoryStream::Write(buffer, std::min(count, room));
    }

private:
    int64_t FLimit;
};

}  // namespace

// Every byte of the file goes through a checked write: a target that stops
// taking bytes anywhere (header, tables, extensions, image data, terminators,
// trailer) ends the save with an error, never with a short file reported as
// written.
TEST(GIFReviewWriter, ATargetThatFillsUpAnywhereFailsTheSave)
{
    TGIFImage image;
    image.GlobalColorMap()->AppendColor(RGBColor(1, 2, 3));
    std::vector<uint8_t> pixels(40 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 % 5);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 40, 30, pixels,
                                   {RGBColor(9, 0, 0), RGBColor(0, 9, 0), RGBColor(0, 0, 9), RGBColor(9, 9, 0),
                                    RGBColor(0, 9, 9)});
    frame->FFrameExtensions->AppendItem(new TGIFAppExtNSLoop(frame));
    auto* comment = new TGIFCommentExtension(frame);
    comment->FLines = {"a comment", std::string(300, 'x')};
    frame->FFrameExtensions->AppendItem(comment);
    auto* text = new TGIFTextExtension(frame);
    text->FLines = {"text"};
    frame->FFrameExtensions->AppendItem(text);
    auto* unknown = new TGIFUnknownAppExtension(frame);
    unknown->SetIdentification("XMP DataXMP");
    unknown->FSubBlocks.emplace_back(3);
    frame->FFrameExtensions->AppendItem(unknown);
    frame->FFrameExtensions->AppendItem(new TGIFGraphicControlExtension(frame));
    frame->SetInterlaceFlag(true);
    AddFrame(image, 2, 3, 4, 2, {0, 0, 0, 0, 0, 0, 0, 0}, {});
    const Bytes full = Save(image);

    for (int64_t limit = 0; limit < int64_t(full.size()); ++limit) {
        TFullStream target(limit);
        int endPercent = -1;
        image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                               const std::string&) {
            if (stage == TProgressStage::psEnding)
                endPercent = percent;
        };
        EXPECT_THROW(image.SaveToStream(target), Exception) << "limit " << limit;
        EXPECT_EQ(endPercent, 0) << "limit " << limit;
    }
    image.OnProgress = nullptr;
}
