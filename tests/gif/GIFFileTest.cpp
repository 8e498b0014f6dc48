/*
 * Tests the GIF reader and writer end to end through the fixtures' Load and Save. It checks the
 * exact header, packed-byte and color-table layout of written files. It also checks round trips of
 * frames, tables, extensions and pixels, and how reading handles prefixes, truncation, damaged or
 * oversized input, stream positions, progress reports, first-frame-only reading and interlaced row
 * order. ErrorOf reduces a load to the message of the thrown GIFException, or an empty string.
 * WarningLog separates recoverable problems, which let loading go on, from errors that throw.
 */
#include <gtest/gtest.h>

#include "GIFModelFixtures.h"
#include "gif/GIFCoders.h"

#include <algorithm>
#include <filesystem>

using namespace qv;
using namespace qv::test;

namespace {

// Loads into the caller's image when one is given, so its state can be inspected after a failure;
// otherwise a local image is used.
std::string ErrorOf(const Bytes& bytes, TGIFImage* imageOut = nullptr)
{
    TGIFImage local;
    TGIFImage& image = imageOut ? *imageOut : local;
    try {
        Load(image, bytes);
    } catch (const GIFException& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

TEST(GIFWriter, SmallFrameWithControlExtensionHasTheDocumentedBytes)
{
    TGIFImage image;
    TGIFSubImage* frame =
        AddFrame(image, 0, 0, 2, 2, {0, 1, 2, 1}, {RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255)});
    auto* gce = new TGIFGraphicControlExtension(frame);
    frame->FFrameExtensions->AppendItem(gce);

    const Bytes bytes = Save(image);
    // The expected head has four parts. Screen 2 x 2 with packed 0x11: no global-table bit, low
    // fields matching a 2-bit table. The all-zero control extension. A descriptor with packed
    // 0x81: local table flag with size field 1, so 4 entries. Three colors plus a black entry
    // padding the table to four.
    const Bytes head = Concat({Text("GIF89a"), Bytes{2, 0, 2, 0, 0x11, 0, 0}, Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0},
                               Bytes{0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x81},
                               Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}});
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + long(head.size())), head);
    // Three colors need 2 bits, and 2 is also the smallest code size written.
    EXPECT_EQ(bytes[head.size()], 2) << "minimum code size";
    EXPECT_EQ(bytes.back(), 0x3B);

    TGIFImage back;
    Load(back, bytes);
    ASSERT_EQ(back.FFrames->ItemCount(), 1);
    TGIFSubImage* f = back.FFrames->FrameAt(0);
    EXPECT_EQ(Bytes(f->FPixels.get(), f->FPixels.get() + 4), (Bytes{0, 1, 2, 1}));
    // The padding entry written to the file is read back as a real fourth color.
    EXPECT_EQ(f->FLocalMap->Count(), 4) << "the black fill comes back";
    EXPECT_EQ(f->FLocalMap->ColorAt(3), 0);
}

TEST(GIFWriter, PackedBytesFollowTablesSortFlagsAndInterlace)
{
    struct Case {
        int globalColors;
        int localColors;
        bool sorted;
        bool interlaced;
        uint8_t screenPacked;
        uint8_t descriptorPacked;
    };
    // The packed bytes decode as follows. 0x77 with no global table takes color resolution and
    // size field 7 from the 256-slot local table; 200 and 129 colors also round up to 256 slots.
    // 0xE7 is local flag 0x80, interlace 0x40, sort 0x20 and size 7. 0xF3 is a 16-entry global
    // table with resolution 7 from the larger local table. 0xB3 has resolution 3, and 0x11 belongs
    // to a 3-color table.
    const Case cases[] = {
        {0, 256, true, true, 0x77, 0xE7},
        {0, 200, false, true, 0x77, 0xC7},
        {0, 129, false, false, 0x77, 0x87},
        {16, 256, false, false, 0xF3, 0x87},
        {16, 0, false, false, 0xB3, 0x00},
        {0, 3, false, false, 0x11, 0x81},
        {0, 0, false, false, 0x77, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.globalColors << "/" << c.localColors);
        TGIFImage image;
        for (int i = 0; i < c.globalColors; ++i)
            image.GlobalColorMap()->AppendColor(RGBColor(i, i, i));
        std::vector<TColor> colors;
        for (int i = 0; i < c.localColors; ++i)
            colors.push_back(RGBColor(i, 0, 0));
        TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, colors);
        frame->FLocalMap->FSorted = c.sorted;
        frame->SetInterlaceFlag(c.interlaced);
        const Bytes bytes = Save(image);
        EXPECT_EQ(bytes[10], c.screenPacked);
        // The global table takes 3 << bits bytes after the 13-byte header and screen. For 16
        // colors that is 3 << 4 = 48, so the descriptor sits at offset 61.
        const size_t descriptor = 13 + (c.globalColors ? 3u << BitsForColorCount(c.globalColors) : 0);
        ASSERT_EQ(bytes[descriptor], 0x2C);
        EXPECT_EQ(bytes[descriptor + 9], c.descriptorPacked);
        // The minimum code size byte follows the 10-byte descriptor and the local table. It uses
        // the larger table's bit count, but never less than 2.
        const size_t tableBytes = c.localColors ? 3u << BitsForColorCount(c.localColors) : 0;
        EXPECT_EQ(bytes[descriptor + 10 + tableBytes], std::max(2, BitsForColorCount(std::max(c.localColors, c.globalColors))))
            << "minimum code size right after the local table";
        // The version is 89a only when the sorted flag is set. These frames carry no extensions.
        EXPECT_EQ(std::string(bytes.begin() + 3, bytes.begin() + 6), c.sorted ? "89a" : "87a");
    }
}

// With no frames, saving throws, and progress reports only a start and an end, both at 0 percent.
TEST(GIFWriter, ImageWithoutFramesIsRefusedAndReportsFailure)
{
    TGIFImage image;
    std::vector<std::pair<TProgressStage, int>> reports;
    image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string& message) {
        EXPECT_EQ(message, "Saving...");
        reports.emplace_back(stage, percent);
    };
    TMemoryStream stream;
    try {
        image.SaveToStream(stream);
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message(), "Unsupported GIF version");
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::make_pair(TProgressStage::psStarting, 0));
    EXPECT_EQ(reports[1], std::make_pair(TProgressStage::psEnding, 0));
}

TEST(GIFWriter, EmptyLastFrameKeepsItsExtensionBeforeTheTrailer)
{
    TGIFImage image;
    AddFrame(image, 0, 0, 1, 1, {0}, {RGBColor(1, 2, 3)});
    // A frame with no pixels at the end of the list is written as just its control extension,
    // directly before the trailer.
    auto* empty = new TGIFSubImage(&image);
    image.AppendFrame(empty);
    auto* gce = new TGIFGraphicControlExtension(empty);
    gce->SetFrameDelay(77);
    empty->FFrameExtensions->AppendItem(gce);
    const Bytes bytes = Save(image);
    const Bytes tail{0x21, 0xF9, 4, 0, 77, 0, 0, 0, 0x3B};
    // The last nine bytes are the control block with delay 77 (0x4D,0x00) followed by 0x3B.
    EXPECT_EQ(Bytes(bytes.end() - 9, bytes.end()), tail);

    TGIFImage back;
    Load(back, bytes);
    ASSERT_EQ(back.FFrames->ItemCount(), 2);
    TGIFSubImage* last = back.FFrames->FrameAt(1);
    // Reading gives the extension its own empty second frame rather than dropping it.
    EXPECT_TRUE(last->IsEmpty());
    ASSERT_NE(last->FControlExtension, nullptr);
    EXPECT_EQ(last->FControlExtension->FrameDelay(), 77);
}

TEST(GIFRoundTrip, FramesTablesExtensionsAndPixelsComeBack)
{
    TGIFImage image;
    image.GlobalColorMap()->AppendColor(RGBColor(10, 20, 30));
    image.GlobalColorMap()->AppendColor(RGBColor(40, 50, 60));
    image.GlobalColorMap()->AppendColor(RGBColor(70, 80, 90));
    std::vector<uint8_t> big(37 * 11);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t((i * 7 + i / 37) % 5);
    std::vector<TColor> five{RGBColor(1, 1, 1), RGBColor(2, 2, 2), RGBColor(3, 3, 3), RGBColor(4, 4, 4),
                             RGBColor(5, 5, 5)};
    TGIFSubImage* f0 = AddFrame(image, 0, 0, 37, 11, big, five);
    f0->SetInterlaceFlag(true);
    auto* loop = new TGIFAppExtNSLoop(f0);
    loop->FLoopCount = 3;
    f0->FFrameExtensions->AppendItem(loop);
    auto* gce = new TGIFGraphicControlExtension(f0);
    gce->SetFrameDelay(12);
    gce->SetDisposalMethod(dspRestoreBackground);
    f0->FFrameExtensions->AppendItem(gce);
    // The transparent index is set after the extension joins the frame, so the range check sees
    // the frame's local map.
    gce->SetTransparentIndex(4);
    gce->SetTransparentFlag(true);
    auto* comment = new TGIFCommentExtension(f0);
    comment->FLines = {"made here", std::string(300, 'x')};
    f0->FFrameExtensions->AppendItem(comment);
    TGIFSubImage* f1 = AddFrame(image, 5, 3, 4, 2, {0, 1, 2, 2, 1, 0, 0, 1}, {});
    (void)f1;

    const Bytes bytes = Save(image);
    TGIFImage back;
    Load(back, bytes);
    // Writing the read image again must reproduce the bytes exactly, which ties reader and writer
    // together.
    EXPECT_EQ(Save(back), bytes) << "a read image writes the same bytes";
    ASSERT_EQ(back.FFrames->ItemCount(), 2);
    EXPECT_EQ(back.GetWidth(), 37);
    EXPECT_EQ(back.GetHeight(), 11);
    // The three global colors are padded to a 4-entry table, and the five local colors to 8.
    EXPECT_EQ(back.GlobalColorMap()->Count(), 4);

    TGIFSubImage* b0 = back.FFrames->FrameAt(0);
    EXPECT_TRUE(b0->IsInterlaced());
    EXPECT_EQ(Bytes(b0->FPixels.get(), b0->FPixels.get() + b0->FPixelCount), big);
    EXPECT_EQ(b0->FLocalMap->Count(), 8);
    EXPECT_TRUE(b0->FIsTransparent);
    ASSERT_EQ(b0->FFrameExtensions->ItemCount(), 3);
    auto* bl = dynamic_cast<TGIFAppExtNSLoop*>(b0->FFrameExtensions->ExtensionAt(0));
    ASSERT_NE(bl, nullptr);
    EXPECT_EQ(bl->FLoopCount, 3);
    ASSERT_NE(b0->FControlExtension, nullptr);
    EXPECT_EQ(b0->FControlExtension->FrameDelay(), 12);
    EXPECT_EQ(b0->FControlExtension->DisposalMethod(), dspRestoreBackground);
    EXPECT_EQ(b0->FControlExtension->TransparentIndex(), 4);
    auto* bc = dynamic_cast<TGIFCommentExtension*>(b0->FFrameExtensions->ExtensionAt(2));
    ASSERT_NE(bc, nullptr);
    // The 300-character line is written in sub-blocks of at most 255 bytes, and each sub-block
    // reads back as its own line: 255 + 45.
    EXPECT_EQ(bc->FLines, (std::vector<std::string>{"made here", std::string(255, 'x'), std::string(45, 'x')}));

    TGIFSubImage* b1 = back.FFrames->FrameAt(1);
    EXPECT_EQ(b1->FrameRect(), Bounds(5, 3, 4, 2));
    // A frame given no colors draws from the global map.
    EXPECT_EQ(b1->ActiveColorMap(), back.GlobalColorMap());
    EXPECT_EQ(Bytes(b1->FPixels.get(), b1->FPixels.get() + 8), (Bytes{0, 1, 2, 2, 1, 0, 0, 1}));
}

TEST(GIFReader, AcceptsLengthPrefixLowerCaseSignatureAndAnyVersion)
{
    const Bytes body = Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, 1, 1), OnePixelData(), Bytes{0x3B}});
    // Lowercase "gif" is accepted, and the three version bytes may be anything, without a warning.
    Bytes lower = body;
    lower[0] = 'g';
    lower[1] = 'i';
    lower[2] = 'f';
    lower[3] = 'x';
    lower[4] = '?';
    lower[5] = '!';
    // Four bytes before the signature are skipped as a length prefix.
    const Bytes prefixed = Concat({Bytes{1, 2, 3, 4}, body});
    for (const Bytes& file : {body, lower, prefixed}) {
        TGIFImage image;
        WarningLog log;
        log.Attach(image);
        Load(image, file);
        EXPECT_EQ(image.FFrames->ItemCount(), 1);
        EXPECT_TRUE(log.Messages.empty());
    }
    EXPECT_EQ(ErrorOf(Concat({Text("GIX89a"), Bytes(20, 0)})), "Invalid GIF signature");
}

TEST(GIFReader, FileStreamsReadLikeMemoryAndStandWhereTheReadingEnded)
{
    const Bytes gif = Concat({ScreenWithGlobalTable(2, 1), Descriptor(0, 0, 1, 1), OnePixelData(),
                              Bytes{0x21, 0xFE, 1, 'x', 0}, Descriptor(1, 0, 1, 1), OnePixelData(), Bytes{0x3B}});
    const struct {
        const char* name;
        Bytes file;
        int64_t start;
        int64_t end;     // where the stream stands afterwards
        // A failed read must leave the stream at position 0, as the cut case expects.
        int frames;      // -1: the read fails
    } cases[] = {
        {"whole file", gif, 0, int64_t(gif.size()), 2},
        {"length prefix and bytes after the trailer", Concat({Bytes{9, 9, 9, 9}, gif, Text("after")}), 0,
         int64_t(gif.size()) + 4, 2},
        {"stream already past a first block", Concat({Text("head"), gif}), 4, int64_t(gif.size()) + 4, 2},
        {"cut in the second descriptor", Bytes(gif.begin(), gif.begin() + 43), 0, 0, -1},
    };
    const std::filesystem::path dir = std::filesystem::path(QV_TEST_OUTPUT_DIR) / "gif-reader";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / "file.gif").string();
        {
            // The scope closes the output file before it is reopened for reading.
            TFileStream out(path, fmCreate);
            out.WriteBuffer(c.file.data(), int64_t(c.file.size()));
        }
        TFileStream file(path, fmOpenRead);
        TMemoryStream memory(c.file);
        std::vector<std::vector<int>> percents;
        for (TStream* stream : {static_cast<TStream*>(&file), static_cast<TStream*>(&memory)}) {
            stream->SetPosition(c.start);
            TGIFImage image;
            percents.emplace_back();
            image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                                   const std::string&) {
                // Only running percentages are kept, so file and memory reads can be compared
                // report for report.
                if (stage == TProgressStage::psRunning)
                    percents.back().push_back(percent);
            };
            try {
                image.LoadFromStream(*stream);
                EXPECT_EQ(image.FFrames->ItemCount(), c.frames);
            } catch (const GIFException& e) {
                EXPECT_EQ(c.frames, -1) << e.Message();
            }
            EXPECT_EQ(stream->Position(), c.end);
        }
        EXPECT_EQ(percents[0], percents[1]) << "the same progress from a file and from memory";
    }
}

TEST(GIFReader, ZeroSizedDescriptorTakesTheScreenSizeWithoutSwap)
{
    // A 3 x 5 screen: a swap of width and height would show.
    const Bytes file = Concat({ScreenWithGlobalTable(3, 5), Descriptor(0, 0, 0, 7), OnePixelData(), Bytes{0x3B}});
    TGIFImage image;
    WarningLog log;
    log.Attach(image);
    Load(image, file);
    ASSERT_EQ(image.FFrames->ItemCount(), 1);
    TGIFSubImage* frame = image.FFrames->FrameAt(0);
    EXPECT_EQ(frame->Width(), 3);
    EXPECT_EQ(frame->Height(), 5);
    EXPECT_EQ(frame->FPixelCount, 15);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 5);
    EXPECT_EQ(log.Messages, std::vector<std::string>{"Image exceeds Logical Screen size"});
}

TEST(GIFReader, BlockSequenceEdgeCases)
{
    const Bytes frame = Concat({Descriptor(0, 0, 1, 1), OnePixelData()});
    struct Case {
        const char* name;
        Bytes file;
        int frames;
        std::vector<std::string> warnings;
    };
    // The cases work out as follows. A missing trailer and stray zero bytes between blocks pass
    // silently. An unknown block 0x42 stops reading with two warnings, and only the frame before
    // it is kept. The surplus-data case carries a second 2-byte sub-block after the pixel's data,
    // skipped before the next frame. A screen with no frames gives zero frames and no warnings.
    const Case cases[] = {
        {"no trailer", Concat({ScreenWithGlobalTable(1, 1), frame}), 1, {}},
        {"stray zero bytes", Concat({ScreenWithGlobalTable(1, 1), frame, Bytes{0, 0}, frame, Bytes{0x3B}}), 2, {}},
        {"unknown block", Concat({ScreenWithGlobalTable(1, 1), frame, Bytes{0x42}, frame, Bytes{0x3B}}), 1,
         {"Unknown GIF block type", "Invalid Image trailer"}},
        {"zero where an extension was expected",
         Concat({ScreenWithGlobalTable(1, 1), Bytes{0x21, 0xFE, 0x00}, Bytes{0x00}, frame, Bytes{0x3B}}), 2,
         {"Invalid extension introducer"}},
        {"surplus image data before a second frame",
         Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, 1, 1), Bytes{0x02, 0x02, 0x44, 0x01, 0x02, 0xAA, 0xBB, 0x00},
                 frame, Bytes{0x3B}}),
         2, {}},
        {"zero screen and zero-sized frame",
         Concat({Text("GIF89a"), Bytes{0, 0, 0, 0, 0, 0, 0}, Descriptor(0, 0, 0, 0), OnePixelData(), Bytes{0x3B}}), 1,
         {"Image exceeds Logical Screen size"}},
        {"screen only", Concat({ScreenWithGlobalTable(1, 1), Bytes{0x3B}}), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGIFImage image;
        WarningLog log;
        log.Attach(image);
        Load(image, c.file);
        EXPECT_EQ(image.FFrames->ItemCount(), c.frames);
        EXPECT_EQ(log.Messages, c.warnings);
    }
}

TEST(GIFReader, DamagedFilesEndInACleanErrorAndRestoreThePosition)
{
    struct Case {
        const char* name;
        Bytes file;
        std::string error;
    };
    // These inputs must throw, with the stream put back where reading began. The limits are
    // checked per side, per frame and across all frames together: five 8192 x 8192 frames fail on
    // their sum. Packed 0x87 announces a 256-entry global table, but only three bytes follow. "*"
    // accepts any message.
    const Case cases[] = {
        {"huge descriptor", Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, 65535, 65535), OnePixelData()}),
         "Invalid image dimensions"},
        {"frame wider than the limit",
         Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, GIFMaxImageSide + 1, 1), OnePixelData()}),
         "Invalid image dimensions"},
        {"too many pixels", Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, 9000, 9000), OnePixelData()}),
         "Invalid image dimensions"},
        {"frames claiming more pixels together than the limit",
         Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, 8192, 8192), OnePixelData(),
                 Descriptor(0, 0, 8192, 8192), OnePixelData(), Descriptor(0, 0, 8192, 8192), OnePixelData(),
                 Descriptor(0, 0, 8192, 8192), OnePixelData(), Descriptor(0, 0, 8192, 8192), OnePixelData()}),
         "Invalid image dimensions"},
        {"huge screen", Concat({ScreenWithGlobalTable(65535, 65535), Bytes{0x3B}}), "Invalid image dimensions"},
        {"huge screen with zero-sized frame",
         Concat({Text("GIF89a"), Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}, Descriptor(0, 0, 0, 0), OnePixelData()}),
         "Invalid image dimensions"},
        {"unknown extension label", Concat({ScreenWithGlobalTable(1, 1), Bytes{0x21, 0xF8, 0x00}, Bytes{0x3B}}),
         "Unknown extension type"},
        {"cut in the global table", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0, 1, 2, 3},
         "Premature end of data"},
        {"cut in the descriptor", Concat({ScreenWithGlobalTable(1, 1), Bytes{0x2C, 0, 0, 0}}), "Premature end of data"},
        {"minimum code size 12", Concat({ScreenWithGlobalTable(1, 1), Descriptor(0, 0, 1, 1), Bytes{12, 1, 0, 0}}), "*"},
        {"loop payload too short",
         Concat({ScreenWithGlobalTable(1, 1), Bytes{0x21, 0xFF, 11}, Text("NETSCAPE2.0"), Bytes{2, 1, 0, 0}}),
         "Invalid GIF data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGIFImage image;
        TMemoryStream stream(c.file);
        stream.SetPosition(0);
        std::string error;
        try {
            image.LoadFromStream(stream);
        } catch (const GIFException& e) {
            error = e.Message();
        }
        if (c.error == "*")
            EXPECT_FALSE(error.empty());
        else
            EXPECT_EQ(error, c.error);
        EXPECT_EQ(stream.Position(), 0);
    }
}

TEST(GIFReader, EveryTruncationOfAValidFileReadsOrFailsCleanly)
{
    TGIFImage image;
    image.GlobalColorMap()->AppendColor(RGBColor(1, 2, 3));
    std::vector<uint8_t> pixels(64 * 9);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i % 7);
    TGIFSubImage* f = AddFrame(image, 0, 0, 64, 9, pixels,
                               {RGBColor(1, 0, 0), RGBColor(2, 0, 0), RGBColor(3, 0, 0), RGBColor(4, 0, 0),
                                RGBColor(5, 0, 0), RGBColor(6, 0, 0), RGBColor(7, 0, 0)});
    auto* loop = new TGIFAppExtNSLoop(f);
    f->FFrameExtensions->AppendItem(loop);
    auto* text = new TGIFTextExtension(f);
    text->FLines = {"abc"};
    f->FFrameExtensions->AppendItem(text);
    f->FFrameExtensions->AppendItem(new TGIFGraphicControlExtension(f));
    AddFrame(image, 1, 1, 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
    const Bytes full = Save(image);
    // Each prefix of the file, from empty up to one byte short, may load or throw GIFException.
    // Any other exception or a crash fails the test. Warnings are silenced because almost every
    // cut triggers one.
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + long(n));
        TGIFImage back;
        back.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
        try {
            Load(back, cut);
        } catch (const GIFException&) {
        }
    }
}

// With FReadFirstFrameOnly the reading stops once the first frame is read:
// one frame and its pixels allocated, the stream left after it, and nothing
// past it read, so a damaged later part warns of nothing and raises nothing.
// Without it every frame is read, as before.
TEST(GIFReader, FirstFrameOnlyStopsAfterTheFirstFrame)
{
    const std::vector<TColor> colors{RGBColor(1, 2, 3), RGBColor(4, 5, 6), RGBColor(7, 8, 9), RGBColor(9, 9, 9)};
    const std::vector<uint8_t> firstPixels{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    TGIFImage image;
    AddFrame(image, 0, 0, 5, 3, firstPixels, colors);
    // The first frame alone: its bytes end one before the trailer.
    const Bytes alone = Save(image);
    AddFrame(image, 1, 1, 2, 2, {3, 2, 1, 0}, colors);
    AddFrame(image, 0, 0, 5, 3, std::vector<uint8_t>(15, 2), colors);
    const Bytes whole = Save(image);
    // The single-frame file minus its trailer ends exactly where the second frame starts in the
    // three-frame file, as the assertion below checks.
    const size_t firstEnd = alone.size() - 1;
    ASSERT_TRUE(std::equal(alone.begin(), alone.begin() + long(firstEnd), whole.begin()));

    const Bytes head(whole.begin(), whole.begin() + long(firstEnd));
    const Bytes rest(whole.begin() + long(firstEnd), whole.end());
    struct Case {
        const char* name;
        Bytes file;
        int frames;  // read whole; -1 the read fails
        std::vector<std::string> warnings;
    };
    // Each case is read twice: whole, expecting the given frames and warnings, and
    // first-frame-only, which must give one frame, no warning and no throw in every case.
    const Case cases[] = {
        {"three frames", whole, 3, {}},
        {"an unknown block after the first frame", Concat({head, Bytes{0x42}, rest}), 1,
         {"Unknown GIF block type", "Invalid Image trailer"}},
        {"cut in the second frame", Concat({head, Bytes(rest.begin(), rest.begin() + 6)}), -1, {}},
        {"no trailer", head, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TGIFImage back;
            WarningLog log;
            log.Attach(back);
            try {
                Load(back, c.file);
                EXPECT_EQ(back.FFrames->ItemCount(), c.frames);
            } catch (const GIFException& e) {
                EXPECT_EQ(c.frames, -1) << e.Message();
            }
            EXPECT_EQ(log.Messages, c.warnings);
        }
        TGIFImage first;
        first.FReadFirstFrameOnly = true;
        WarningLog log;
        log.Attach(first);
        TMemoryStream stream(c.file);
        first.LoadFromStream(stream);
        EXPECT_TRUE(log.Messages.empty());
        // The stream stops right after the first frame's data, so the damaged bytes after it are
        // never read.
        EXPECT_EQ(stream.Position(), int64_t(firstEnd));
        ASSERT_EQ(first.FFrames->ItemCount(), 1);
        const TGIFSubImage* frame = first.FFrames->FrameAt(0);
        EXPECT_EQ(frame->FPixelCount, 15);
        EXPECT_EQ(Bytes(frame->Pixels(), frame->Pixels() + 15), firstPixels);
        EXPECT_EQ(first.GetWidth(), 5);
        EXPECT_EQ(first.GetHeight(), 3);
    }
}

TEST(GIFReader, ControlExtensionOfAnotherBlockSizeIsSkipped)
{
    // Block size 5: the extension is passed over through its terminator.
    const Bytes file = Concat({ScreenWithGlobalTable(1, 1), Bytes{0x21, 0xF9, 5, 1, 9, 9, 0, 0, 0x03, 1, 2, 3, 0x00},
                               Descriptor(0, 0, 1, 1), OnePixelData(), Bytes{0x3B}});
    TGIFImage image;
    Load(image, file);
    ASSERT_EQ(image.FFrames->ItemCount(), 1);
    TGIFSubImage* frame = image.FFrames->FrameAt(0);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
    EXPECT_EQ(frame->FControlExtension, nullptr);
    EXPECT_FALSE(frame->FIsTransparent);
    EXPECT_EQ(frame->FPixelCount, 1);
}

TEST(GIFReader, ShortControlExtensionWarnsAndKeepsWhatWasRead)
{
    // The block is cut after the packed byte 0x09 and the low delay byte 10.
    const Bytes file = Concat({ScreenWithGlobalTable(1, 1), Bytes{0x21, 0xF9, 4, 0x09, 10}});
    TGIFImage image;
    WarningLog log;
    log.Attach(image);
    Load(image, file);
    // A frame is still made to hold the partial control extension, with a warning instead of an
    // exception.
    ASSERT_EQ(image.FFrames->ItemCount(), 1);
    TGIFSubImage* frame = image.FFrames->FrameAt(0);
    ASSERT_NE(frame->FControlExtension, nullptr);
    EXPECT_EQ(frame->FControlExtension->FrameDelay(), 10);
    EXPECT_FALSE(frame->FIsTransparent) << "the transparent bit of a cut block is not trusted";
    EXPECT_EQ(log.Messages, std::vector<std::string>{"Premature end of data"});
}

TEST(GIFReader, ProgressReportsStartRunningAndEnd)
{
    TGIFImage source;
    AddFrame(source, 0, 0, 2, 1, {0, 1}, {RGBColor(0, 0, 0), RGBColor(9, 9, 9)});
    AddFrame(source, 0, 0, 2, 1, {1, 0}, {RGBColor(0, 0, 0), RGBColor(9, 9, 9)});
    const Bytes bytes = Save(source);
    TGIFImage image;
    std::vector<std::pair<TProgressStage, int>> reports;
    image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string& message) {
        EXPECT_EQ(message, "Loading...");
        reports.emplace_back(stage, percent);
    };
    Load(image, bytes);
    // Two frames give four reports here: start at 0, running reports, and end at 100.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.front(), std::make_pair(TProgressStage::psStarting, 0));
    EXPECT_EQ(reports[1].first, TProgressStage::psRunning);
    EXPECT_EQ(reports.back(), std::make_pair(TProgressStage::psEnding, 100));
}

TEST(GIFWriter, InterlacedRowsAreStoredInPassOrder)
{
    // Storage order for each height from 1 to 5, following the GIF passes: rows 0, 8, and so on;
    // then 4, 12, and so on; then 2 step 4; then odd rows.
    const std::vector<std::vector<int>> orders = {{0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 4, 2, 1, 3}};
    for (int h = 1; h <= 5; ++h) {
        SCOPED_TRACE(h);
        TGIFImage image;
        std::vector<uint8_t> rows;
        for (int y = 0; y < h; ++y)
            rows.insert(rows.end(), {uint8_t(y), uint8_t(y)});
        std::vector<TColor> colors;
        for (int i = 0; i < 8; ++i)
            colors.push_back(RGBColor(i, i, i));
        TGIFSubImage* frame = AddFrame(image, 0, 0, 2, h, rows, colors);
        frame->SetInterlaceFlag(true);
        Bytes bytes = Save(image);

        TGIFImage back;
        Load(back, bytes);
        EXPECT_EQ(Bytes(back.FFrames->FrameAt(0)->FPixels.get(), back.FFrames->FrameAt(0)->FPixels.get() + 2 * h),
                  rows);

        // Read as if not interlaced: the rows show in the order they are stored.
        const size_t packed = 13 + 9;
        ASSERT_EQ(bytes[packed - 9], 0x2C);
        // Clearing the interlace bit 0x40 makes the reader place rows in the order they are
        // stored.
        bytes[packed] &= static_cast<uint8_t>(~0x40);
        TGIFImage stored;
        Load(stored, bytes);
        const uint8_t* p = stored.FFrames->FrameAt(0)->FPixels.get();
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(p[2 * y], orders[size_t(h - 1)][size_t(y)]);
    }
}
