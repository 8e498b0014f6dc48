/*
 * Tests the GIF extension classes by writing each one to bytes and reading those bytes back,
 * checking both the exact byte layout and the fields parsed from it. Written covers the writing
 * direction by saving a lone extension. ReadFrameExtensions covers the reading direction: it wraps
 * extension bytes between a one-pixel screen with a global table and the 0x3B trailer, loads them,
 * and returns the frame that collected them. The cases cover the graphic control block, the loop
 * application block and its sub-blocks, application identifiers of odd lengths, comment and text
 * lines, a frame's hold on its control extension, and the label and identifier registries.
 */
#include <gtest/gtest.h>

#include "GIFModelFixtures.h"

#include <cstring>

using namespace qv;
using namespace qv::test;

namespace {

// Saves only this extension, with no header or trailer, so the result can be compared byte for
// byte with one expected block.
Bytes Written(TGIFExtension& extension)
{
    TMemoryStream stream;
    extension.SaveToStream(stream);
    return stream.Bytes();
}

// Reads the extensions of one frame from bytes (ending with the trailer).
TGIFSubImage* ReadFrameExtensions(TGIFImage& image, const Bytes& extensionBytes)
{
    // No image descriptor follows the extensions, yet the test expects them to land on exactly one
    // frame. Returning nullptr when no frame was made lets callers stop with ASSERT_NE instead of
    // dereferencing nothing.
    Load(image, Concat({ScreenWithGlobalTable(1, 1), extensionBytes, Bytes{0x3B}}));
    EXPECT_EQ(image.FFrames->ItemCount(), 1);
    return image.FFrames->ItemCount() ? image.FFrames->FrameAt(0) : nullptr;
}

}  // namespace

TEST(GIFExtensions, ControlExtensionBytes)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, {});
    struct Case {
        int delay;
        int disposal;
        int transparentIndex;
        bool transparent;
        bool userInput;
        Bytes bytes;
    };
    // Each block is introducer 0x21, label 0xF9, size 4, packed byte, delay low and high,
    // transparent index, and terminator. The packed bytes decode as follows. 0x09 is disposal 2 in
    // bits 2 to 4 (0x08) plus the transparent bit 0x01. 0x0E is disposal 3 (0x0C) plus user input
    // 0x02, with 300 written as 0x2C,0x01. 0x07 is disposal 1 (0x04) plus 0x02 and 0x01.
    const Case cases[] = {
        {10, dspRestoreBackground, 5, true, false, {0x21, 0xF9, 0x04, 0x09, 0x0A, 0x00, 0x05, 0x00}},
        {0, dspUnspecified, 0, false, false, {0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {300, dspRestorePrevious, 255, false, true, {0x21, 0xF9, 0x04, 0x0E, 0x2C, 0x01, 0xFF, 0x00}},
        {65535, dspKeep, 1, true, true, {0x21, 0xF9, 0x04, 0x07, 0xFF, 0xFF, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        TGIFGraphicControlExtension gce(frame);
        gce.SetFrameDelay(uint16_t(c.delay));
        gce.SetDisposalMethod(c.disposal);
        gce.SetTransparentIndex(uint8_t(c.transparentIndex));
        gce.SetTransparentFlag(c.transparent);
        // No setter for the user-input bit is called; bit 0x02 of the packed byte is set directly
        // in the stored block.
        if (c.userInput)
            gce.FControlBlock[1] |= 0x02;
        EXPECT_EQ(Written(gce), c.bytes);

        // Reading back also checks that the frame's FIsTransparent mirrors the transparent bit of
        // the control extension it received.
        TGIFImage back;
        TGIFSubImage* f = ReadFrameExtensions(back, c.bytes);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->FControlExtension, nullptr);
        EXPECT_EQ(f->FControlExtension->FrameDelay(), c.delay);
        EXPECT_EQ(f->FControlExtension->DisposalMethod(), c.disposal);
        EXPECT_EQ(f->FControlExtension->TransparentIndex(), c.transparentIndex);
        EXPECT_EQ(f->FControlExtension->WaitsForUserInput(), c.userInput);
        EXPECT_EQ(f->FIsTransparent, c.transparent);
    }
}

TEST(GIFExtensions, DisposalUsesThreeBitsAndKeepsTheOthers)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, {});
    TGIFGraphicControlExtension gce(frame);
    // 0xE3 is reserved bits 0xE0, user input 0x02 and transparent 0x01.
    gce.FControlBlock[1] = 0xE3;  // reserved bits, user input, transparent
    // Only the low three bits of 9 are used, giving 1, which is dspKeep. Bits 2 to 4 become 001,
    // so 0xE3 | 0x04 = 0xE7 and every other bit is kept.
    gce.SetDisposalMethod(9);
    EXPECT_EQ(gce.DisposalMethod(), dspKeep);
    EXPECT_EQ(gce.FControlBlock[1], 0xE7);
}

TEST(GIFExtensions, LoopExtensionBytes)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, {});
    TGIFAppExtNSLoop loop(frame);
    loop.FLoopCount = 3;
    // Sub-block of size 3, type 1, then loop count 3 little-endian (0x03,0x00), then the
    // terminator. No buffer sub-block is written here.
    const Bytes plain = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("NETSCAPE2.0"), Bytes{0x03, 0x01, 0x03, 0x00, 0x00}});
    EXPECT_EQ(Written(loop), plain);
    // Once FBufferBytes is set, a second sub-block is written: size 5, type 2, and 1024 = 0x400 as
    // four little-endian bytes 00 04 00 00.
    loop.FBufferBytes = 1024;
    const Bytes buffered = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("NETSCAPE2.0"),
                                   Bytes{0x03, 0x01, 0x03, 0x00, 0x05, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00}});
    EXPECT_EQ(Written(loop), buffered);

    TGIFImage back;
    TGIFSubImage* f = ReadFrameExtensions(back, buffered);
    // The loop extension is kept in the frame's general extension list, not in a dedicated field
    // like FControlExtension.
    auto* read = dynamic_cast<TGIFAppExtNSLoop*>(f->FFrameExtensions->ExtensionAt(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FLoopCount, 3);
    EXPECT_EQ(read->FBufferBytes, 1024u);
}

TEST(GIFExtensions, LoopPayloadSubBlocks)
{
    struct Case {
        const char* name;
        Bytes payload;
        int loopCount;
        std::string error;
    };
    // The payload cases work out as follows. A 5-byte sub-block of type 1 with two trailing bytes
    // reads count 7 and skips the extras. Type 0x09 masks to 1, giving count 2. A 2-byte sub-block
    // of type 3 is skipped before the type 1 count 5. A 2-byte type-1 block lacks its second count
    // byte, and a 4-byte type-2 block lacks a fifth byte. The cut case fails because the appended
    // 0x3B is swallowed as the third payload byte, so the data ends inside the block.
    const Case cases[] = {
        {"extra bytes skipped", {0x05, 0x01, 0x07, 0x00, 0xAA, 0xBB, 0x00}, 7, ""},
        {"only the low 3 bits of the type count", {0x03, 0x09, 0x02, 0x00, 0x00}, 2, ""},
        {"unknown type skipped", {0x02, 0x03, 0x44, 0x03, 0x01, 0x05, 0x00, 0x00}, 5, ""},
        {"loop sub-block too short", {0x02, 0x01, 0x07, 0x00}, 0, "Invalid GIF data"},
        {"buffer sub-block too short", {0x04, 0x02, 0x00, 0x00, 0x00, 0x00}, 0, "Invalid GIF data"},
        {"cut", {0x03, 0x01, 0x07}, 0, "Premature end of data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGIFImage image;
        const Bytes file =
            Concat({ScreenWithGlobalTable(1, 1), Bytes{0x21, 0xFF, 0x0B}, Text("NETSCAPE2.0"), c.payload});
        std::string error;
        // The error stays empty when the load succeeds, so success cases compare against an empty
        // string.
        try {
            Load(image, Concat({file, Bytes{0x3B}}));
        } catch (const GIFException& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(image.FFrames->FrameAt(0)->FFrameExtensions->ExtensionAt(0));
            ASSERT_NE(loop, nullptr);
            EXPECT_EQ(loop->FLoopCount, c.loopCount);
        }
    }
}

TEST(GIFExtensions, ApplicationIdentificationsPickTheirClass)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool isLoop;
        Bytes writtenBack;
    };
    // ANIMEXTS1.0 is handled as a loop extension; its payload of type 1 and count 0x02,0x00 gives
    // loop count 2.
    const Bytes anim = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("ANIMEXTS1.0"), Bytes{0x03, 0x01, 0x02, 0x00, 0x00}});
    const Bytes other = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("XMP DataXMP"), Bytes{0x03, 1, 2, 3, 0x01, 0xFF, 0x00}});
    // A 10-byte identifier is written back with block size 11 and one zero byte of padding; the
    // 5-byte one is padded with six zeros.
    const Bytes ten = Concat({Bytes{0x21, 0xFF, 0x0A}, Text("ABCDEFGHIJ"), Bytes{0x01, 0x07, 0x00}});
    const Bytes tenBack = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("ABCDEFGHIJ"), Bytes{0x00, 0x01, 0x07, 0x00}});
    const Bytes five = Concat({Bytes{0x21, 0xFF, 0x05}, Text("ABCDE"), Bytes{0x00}});
    const Bytes fiveBack = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("ABCDE"), Bytes(6, 0), Bytes{0x00}});
    // From a 12-byte block, the first 11 bytes are kept as the identifier and the 12th ('!') is
    // dropped on writing.
    const Bytes twelve = Concat({Bytes{0x21, 0xFF, 0x0C}, Text("XMP DataXMP!"), Bytes{0x01, 0x09, 0x00}});
    const Bytes twelveBack = Concat({Bytes{0x21, 0xFF, 0x0B}, Text("XMP DataXMP"), Bytes{0x01, 0x09, 0x00}});
    // Written in 11 bytes, these would read as a loop extension without its
    // data: they go back as they came.
    const Bytes loopTwelve = Concat({Bytes{0x21, 0xFF, 0x0C}, Text("NETSCAPE2.0!"), Bytes{0x01, 0x09, 0x00}});
    // Block size 0x15 is 21: the 11 loop-naming bytes followed by ten 0x01 bytes, all expected
    // back unchanged.
    const Bytes loopTen = Concat({Bytes{0x21, 0xFF, 0x15}, Text("NETSCAPE2.0"), Bytes(10, 0x01), Bytes{0x00}});
    const Case cases[] = {
        {"ANIMEXTS1.0 is a loop extension", anim, true, anim},
        {"other identification kept byte for byte", other, false, other},
        {"10-byte identification", ten, false, tenBack},
        {"5-byte identification", five, false, fiveBack},
        {"12-byte block: 11 bytes kept, the rest skipped", twelve, false, twelveBack},
        {"12-byte block that would name the loop", loopTwelve, false, loopTwelve},
        {"21-byte block that would name the loop", loopTen, false, loopTen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGIFImage image;
        TGIFSubImage* f = ReadFrameExtensions(image, c.bytes);
        ASSERT_NE(f, nullptr);
        // Each case must yield exactly one extension on the frame, whatever class it picks.
        ASSERT_EQ(f->FFrameExtensions->ItemCount(), 1);
        TGIFExtension* e = f->FFrameExtensions->ExtensionAt(0);
        EXPECT_EQ(dynamic_cast<TGIFAppExtNSLoop*>(e) != nullptr, c.isLoop);
        if (c.isLoop) {
            EXPECT_EQ(static_cast<TGIFAppExtNSLoop*>(e)->FLoopCount, 2);
        }
        EXPECT_EQ(Written(*e), c.writtenBack);
    }
}

TEST(GIFExtensions, CommentAndTextLines)
{
    TGIFImage image;
    // Comment sub-block of 5 bytes. The test expects only "ab", so the zero byte ends the line and
    // the 'c','d' after it are not kept.
    TGIFSubImage* f = ReadFrameExtensions(image, Bytes{0x21, 0xFE, 0x05, 'a', 'b', 0, 'c', 'd', 0x00});
    auto* comment = dynamic_cast<TGIFCommentExtension*>(f->FFrameExtensions->ExtensionAt(0));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->FLines, std::vector<std::string>{"ab"});

    TGIFTextExtension text(f);
    // The first byte 12 is the block size, followed by the twelve text-block bytes written after
    // label 0x01.
    text.FTextBlock = {12, 1, 0, 2, 0, 30, 0, 40, 0, 8, 16, 1, 0};
    // The empty second line writes no sub-block, so only "abc" comes back on reading.
    text.FLines = {"abc", ""};
    const Bytes expected = Concat(
        {Bytes{0x21, 0x01, 12, 1, 0, 2, 0, 30, 0, 40, 0, 8, 16, 1, 0}, Bytes{0x03, 'a', 'b', 'c', 0x00}});
    EXPECT_EQ(Written(text), expected);
    TGIFImage back;
    TGIFSubImage* g = ReadFrameExtensions(back, expected);
    auto* read = dynamic_cast<TGIFTextExtension*>(g->FFrameExtensions->ExtensionAt(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FTextBlock, text.FTextBlock);
    EXPECT_EQ(read->FLines, std::vector<std::string>{"abc"});
}

TEST(GIFExtensions, ControlExtensionOwnershipAndTransparency)
{
    TGIFImage image;
    WarningLog log;
    log.Attach(image);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, {RGBColor(1, 1, 1), RGBColor(2, 2, 2)});
    auto* first = new TGIFGraphicControlExtension(frame);
    auto* second = new TGIFGraphicControlExtension(frame);
    // Two control extensions are appended to one frame; only the first becomes FControlExtension.
    frame->FFrameExtensions->AppendItem(first);
    frame->FFrameExtensions->AppendItem(second);
    EXPECT_EQ(frame->FControlExtension, first);
    first->SetTransparentFlag(true);
    EXPECT_TRUE(frame->FIsTransparent);
    // Deleting the extension clears the frame's pointer and its transparency and removes it from
    // the list, leaving one item.
    delete first;
    EXPECT_EQ(frame->FControlExtension, nullptr);
    EXPECT_FALSE(frame->FIsTransparent);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 1);

    // The local map holds two colors, so index 3 is refused: a warning with this extension as
    // sender is logged and the index reads 0.
    second->SetTransparentIndex(3);
    EXPECT_EQ(second->TransparentIndex(), 0);
    EXPECT_EQ(log.Messages, std::vector<std::string>{"Invalid color index"});
    EXPECT_EQ(log.Senders, std::vector<TPersistent*>{second});

    TGIFSubImage* bare = AddFrame(image, 0, 0, 1, 1, {0}, {});
    TGIFGraphicControlExtension onBare(bare);
    // This frame got no colors from AddFrame, and index 3 is stored as given, with no warning
    // checked.
    onBare.SetTransparentIndex(3);
    EXPECT_EQ(onBare.TransparentIndex(), 3);

    // A color already in the map gives its index, 1. An unknown color is appended at index 2,
    // growing the map to 3 entries.
    second->SetTransparentRGB(RGBColor(2, 2, 2));
    EXPECT_EQ(second->TransparentIndex(), 1);
    second->SetTransparentRGB(RGBColor(7, 7, 7));
    EXPECT_EQ(second->TransparentIndex(), 2);
    EXPECT_EQ(frame->FLocalMap->Count(), 3);
}

TEST(GIFExtensions, RegistriesSearchFromTheLastPair)
{
    TExtensionList list;
    list.RegisterLabel(0xF9, &TGIFCommentExtension::Class);
    // When a label is registered twice, the later class wins; an unregistered label gives nullptr.
    list.RegisterLabel(0xF9, &TGIFGraphicControlExtension::Class);
    EXPECT_EQ(list.ClassForLabel(0xF9), &TGIFGraphicControlExtension::Class);
    EXPECT_EQ(list.ClassForLabel(0xF8), nullptr);
    EXPECT_EQ(ExtensionRegistry().ClassForLabel(0x01), &TGIFTextExtension::Class);
    TGIFApplicationId id{};
    std::memcpy(id.data(), "ANIMEXTS1.0", 11);
    EXPECT_EQ(AppExtensionRegistry().ClassForIdentifier(id), &TGIFAppExtNSLoop::Class);
    // Changing only the last byte of the identifier finds no class, so all 11 bytes take part in
    // the match.
    id[10] = '1';
    EXPECT_EQ(AppExtensionRegistry().ClassForIdentifier(id), nullptr);
}

// A file found by fuzzing: its application block of 21 bytes starts with
// "NETSCAPE2.0". Read and written again, it must still read, as the same
// extension (our reader and gifsicle refused the file written before).
TEST(GIFExtensions, AFileWithAnOddApplicationBlockReadsAgainOnceWritten)
{
    const Bytes file = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x21, 0xff, 0x15, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e,
                        0x30, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x03, 0x01, 0x01};
    // The file ends early: a reader that warns reads what there is.
    const auto ignore = [](TPersistent*, int, const std::string&) {};
    TGIFImage first;
    first.OnGIFWarning = ignore;
    Load(first, file);
    ASSERT_FALSE(first.GetEmpty());
    TMemoryStream written;
    first.SaveToStream(written);
    TGIFImage second;
    second.OnGIFWarning = ignore;
    ASSERT_NO_THROW(Load(second, written.Bytes()));
    TMemoryStream again;
    second.SaveToStream(again);
    // After one write, a second read and write produce the same bytes, so the output is stable.
    EXPECT_EQ(again.Bytes(), written.Bytes());
}
