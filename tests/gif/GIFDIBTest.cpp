/*
 * Tests the low-level bitmap layer used by the GIF code: the nearest-colour search of a palette,
 * and the writer and reader of device-independent rows. The writer puts rows in a bottom-up,
 * 4-byte-padded buffer and hands them to the target bitmap only when it goes out of scope. The
 * reader converts a bitmap in place and gives its rows from the top. Further tests cover
 * palette-to-table byte order, pixel format conversions, BMP loading of good and damaged streams,
 * masks, the handle check and stretched drawing.
 */
#include <gtest/gtest.h>

#include "gif/GIFDIB.h"
#include "gif/GIFUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"

#include <QImage>

using namespace qv;

namespace {

// A 6 x 6 x 6 cube with levels 51 apart and blue varying fastest, so index 36r + 6g + b. Entry 215
// is white.
HPALETTE Cube216()
{
    std::vector<TPaletteEntry> e;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                e.push_back(TPaletteEntry{uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b), 0});
    return CreatePalette(e);
}

}  // namespace

TEST(Palette, NearestIndexUsesSquaredDistanceAndTheLowestIndexOnTies)
{
    const TPalette p({{0, 0, 100, 0}, {10, 0, 0, 0}, {0, 10, 0, 0}, {10, 0, 0, 0}, {200, 200, 200, 0}});
    // From (5, 5, 0), entries 1 and 2 are both at squared distance 25 + 25 = 50, so the lower
    // index wins.
    EXPECT_EQ(p.NearestIndex(5, 5, 0), 1) << "entries 1 and 2 tie";
    EXPECT_EQ(p.NearestIndex(10, 0, 0), 1) << "entries 1 and 3 are equal";
    EXPECT_EQ(p.NearestIndex(0, 0, 60), 0);
    EXPECT_EQ(p.NearestIndex(6, 0, 0), 1);
    // For (120, 120, 120), entry 4 is at 3 * 80^2 = 19200, closer than entry 0 at 29200.
    EXPECT_EQ(p.NearestIndex(120, 120, 120), 4);
    EXPECT_EQ(TPalette().NearestIndex(1, 2, 3), -1);
    TPaletteEntry out[3];
    // Asks for 5 entries from index 3 of a 5-entry palette: only 2 are copied, and out[1] is entry
    // 4.
    EXPECT_EQ(p.GetEntries(3, 5, out), 2);
    EXPECT_EQ(out[1], (TPaletteEntry{200, 200, 200, 0}));
}

TEST(DIBWriter, ColourTableHoldsThePaletteThenBlack)
{
    for (bool withPalette : {true, false}) {
        TBitmap target;
        {
            // Arguments are target, palette, height, width and format. Nothing reaches the target
            // until the writer is destroyed at the end of the block.
            TDIBWriter writer(target, withPalette ? Cube216() : nullptr, 2, 3, pf8bit);
            writer.RowAddress(0)[0] = 215;
            const uint8_t* header = writer.HeaderBlock();
            ASSERT_NE(header, nullptr);
            // 1064 is a 40-byte info header plus 256 four-byte colour entries. Offsets 32 and 36
            // are the colours-used and colours-important fields of that header.
            EXPECT_EQ(writer.HeaderSize(), 1064);
            EXPECT_EQ(header[32] | (header[33] << 8), 256) << "colours used";
            EXPECT_EQ(header[36] | (header[37] << 8), withPalette ? 216 : 0) << "colours important";
        }
        EXPECT_EQ(target.PixelFormat(), pf8bit);
        ASSERT_EQ(target.ColorTable().size(), 256u);
        for (int i = 0; i < 256; ++i) {
            const TPaletteEntry& e = target.ColorTable()[size_t(i)];
            if (withPalette && i < 216)
                EXPECT_EQ(e, Cube216()->Entry(i));
            else
                EXPECT_EQ(e, (TPaletteEntry{0, 0, 0, 0})) << i;
        }
        EXPECT_EQ(target.PixelIndex(0, 0), 215);
    }
}

TEST(DIBWriter, RowsArePaddedAndStoredBottomUp)
{
    struct Case {
        int width;
        TPixelFormat format;
        int rowBytes;
    };
    // Rows pad to 4 bytes: 3 pixels at 24 bits are 9 bytes, padded to 12, and 5 pixels are 15
    // bytes, padded to 16.
    for (const Case& c : {Case{3, pf8bit, 4}, Case{3, pf24bit, 12}, Case{5, pf24bit, 16}, Case{1, pf8bit, 4}}) {
        TBitmap target;
        TDIBWriter writer(target, nullptr, 7, c.width, c.format);
        uint8_t* row0 = writer.RowAddress(0);
        EXPECT_EQ(writer.PixelSize(), c.rowBytes * 7);
        // Row 0 is the last row in memory, 6 rows from its start, since rows are stored bottom-up.
        EXPECT_EQ(row0 - writer.PixelMemory(), 6 * c.rowBytes);
        EXPECT_EQ(writer.RowAddress(6), writer.PixelMemory());
        EXPECT_EQ(writer.HeaderSize(), c.format == pf8bit ? 1064 : 40);
        EXPECT_THROW(writer.RowAddress(7), EInvalidGraphicOperation);
        EXPECT_THROW(writer.RowAddress(-1), EInvalidGraphicOperation);
    }
}

TEST(DIBWriter, PixelsReachTheBitmapAndUntouchedWritersLeaveIt)
{
    TBitmap target(4, 4, pf32bit);
    target.SetPixel(0, 0, 0x123456);
    {
        // A writer that is never given a row address leaves the target's size and pixels
        // unchanged.
        TDIBWriter unused(target, nullptr, 2, 2, pf24bit);
    }
    EXPECT_EQ(target.Width(), 4);
    EXPECT_EQ(target.Pixel(0, 0), 0x123456);
    {
        TDIBWriter writer(target, nullptr, 2, 3, pf24bit);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                uint8_t* p = writer.RowAddress(y) + 3 * x;
                p[0] = uint8_t(x);        // blue
                p[1] = uint8_t(y);        // green
                p[2] = uint8_t(10 + x);   // red
            }
    }
    EXPECT_EQ(target.PixelFormat(), pf24bit);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.Height(), 2);
    // TColor is 0x00BBGGRR, so red 12, green 1 and blue 2 read back as 12 | 1 << 8 | 2 << 16.
    EXPECT_EQ(target.Pixel(2, 1), 12 | (1 << 8) | (2 << 16));
}

TEST(DIBWriter, RefusesOtherFormatsAndEmptySizes)
{
    TBitmap target;
    // The lambda takes the format, then the height, then the width, as the writer does, and
    // returns an empty string when nothing is thrown.
    auto error = [&](TPixelFormat f, int h, int w) {
        try {
            TDIBWriter writer(target, nullptr, h, w, f);
        } catch (const GIFException& e) {
            return e.Message();
        }
        return std::string();
    };
    EXPECT_EQ(error(pf32bit, 1, 1), "Unsupported PixelFormat");
    EXPECT_EQ(error(pf1bit, 1, 1), "Unsupported PixelFormat");
    EXPECT_EQ(error(pf8bit, 0, 1), "Invalid image dimensions");
    EXPECT_EQ(error(pf24bit, 1, 0), "Invalid image dimensions");
}

TEST(DIBReader, ConvertsInPlaceAndGivesRowsFromTheTop)
{
    TBitmap bitmap(2, 2, pf8bit);
    std::vector<TPaletteEntry> table(256);
    table[1] = {255, 0, 0, 0};
    table[2] = {0, 0, 255, 0};
    bitmap.SetPalette(CreatePalette(table));
    bitmap.SetPixelIndex(0, 0, 1);
    bitmap.SetPixelIndex(1, 1, 2);
    TDIBReader reader(bitmap, pf24bit);
    EXPECT_EQ(BitmapPixelFormatOf(bitmap), pf24bit);
    const uint8_t* top = reader.RowAddress(0);
    // Byte 2 of a 24-bit pixel is red.
    EXPECT_EQ(top[2], 255) << "red of the top-left pixel";
    // Byte 3 is the blue byte of the second pixel in the bottom row.
    EXPECT_EQ(reader.RowAddress(1)[3], 255) << "blue of the bottom-right pixel";

    ChangeBitmapPixelFormat(bitmap, pf8bit);
    // After converting back to 8 bits, palette entry 1 (red 255) reads as TColor 0x0000FF.
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x0000FF);
    EXPECT_EQ(bitmap.Pixel(1, 1), 0xFF0000);
}

TEST(PaletteToColorTable, SwapsRedAndBlueAndClearsFlags)
{
    uint8_t entries[] = {1, 2, 3, 4, 5, 6, 7, 8};
    PaletteToColorTable(entries, 2);
    // Bytes 0 and 2 of each four-byte entry are swapped and byte 3 is zeroed.
    EXPECT_EQ(std::vector<uint8_t>(entries, entries + 8), (std::vector<uint8_t>{3, 2, 1, 0, 7, 6, 5, 0}));
}

TEST(Bitmap, FormatConversionsKeepColours)
{
    TBitmap bitmap(5, 3, pf24bit);
    const TColor colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            bitmap.SetPixel(x, y, colours[(x + y) % 5]);
    // Five distinct colours fit even the 16-colour 4-bit format, so each conversion in turn must
    // keep every pixel.
    for (TPixelFormat f : {pf32bit, pfDevice, pf15bit, pf16bit, pf8bit, pf4bit, pf24bit}) {
        bitmap.SetPixelFormat(f);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bitmap.Pixel(x, y), colours[(x + y) % 5]) << int(f) << " " << x << "," << y;
    }
    // At 1 bit only black and white can survive, so only those two are checked.
    bitmap.SetPixelFormat(pf1bit);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x000000);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0xFFFFFF);
}

TEST(Bitmap, BMPRoundTripAndDamagedFiles)
{
    TBitmap bitmap(3, 2, pf8bit);
    std::vector<TPaletteEntry> table(256);
    table[7] = {1, 2, 3, 0};
    bitmap.SetPalette(CreatePalette(table));
    bitmap.SetPixelIndex(2, 1, 7);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    stream.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.PixelFormat(), pf8bit);
    EXPECT_EQ(back.PixelIndex(2, 1), 7);
    // Entry {1, 2, 3} is red 1, green 2, blue 3, which is 0x030201 as a TColor.
    EXPECT_EQ(back.Pixel(2, 1), 0x030201);

    const std::vector<uint8_t> good = stream.Bytes();
    auto corrupt = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes.size(); ++i)
            b.at(offset + i) = bytes[i];
        return b;
    };
    // Each damaged copy changes one header field at its BMP offset. The last copy is the good file
    // cut short by one byte. Every one must fail to load with EInvalidGraphic.
    const std::vector<std::vector<uint8_t>> bad = {
        corrupt(0, {'X'}),
        corrupt(18, {0xFF, 0xFF, 0xFF, 0x7F}),   // width
        corrupt(22, {0, 0, 0, 0x80}),             // height INT_MIN
        corrupt(28, {9, 0}),                      // bits per pixel
        corrupt(30, {1, 0, 0, 0}),                // compression
        corrupt(46, {0, 2, 0, 0}),                // colours used 512
        std::vector<uint8_t>(good.begin(), good.end() - 1),
    };
    for (const auto& b : bad) {
        TMemoryStream s(b);
        TBitmap t;
        EXPECT_THROW(t.LoadFromStream(s), EInvalidGraphic);
    }
}

TEST(Bitmap, MaskMarksTheTransparentColour)
{
    TBitmap bitmap(2, 2, pf24bit);
    bitmap.SetPixel(0, 1, 0x00FF00);  // bottom-left decides the automatic colour
    bitmap.SetPixel(1, 0, 0x00FF00);
    auto mask = bitmap.CreateMask();
    EXPECT_EQ(mask->PixelFormat(), pf1bit);
    // A mask value of 1 marks a pixel of the transparent colour: here green, at (0, 1) and (1, 0).
    EXPECT_EQ(mask->PixelIndex(0, 1), 1);
    EXPECT_EQ(mask->PixelIndex(1, 0), 1);
    EXPECT_EQ(mask->PixelIndex(0, 0), 0);
    // An explicit transparent colour replaces the automatic one, so black pixels become the marked
    // ones.
    bitmap.SetTransparentColor(0x000000);
    mask = bitmap.CreateMask();
    EXPECT_EQ(mask->PixelIndex(0, 0), 1);
    EXPECT_EQ(mask->PixelIndex(0, 1), 0);
    const QImage image = bitmap.ToQImage();
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
}

TEST(CheckGDIHandle, EmptyHandleIsOutOfResources)
{
    int value = 3;
    // A non-null handle is passed through unchanged. A null handle throws EOutOfResources.
    EXPECT_EQ(CheckGDIHandle(&value), &value);
    try {
        CheckGDIHandle(static_cast<int*>(nullptr));
        FAIL();
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Ressources système insuffisantes");
    }
}

TEST(Bitmap, DrawStretchesOntoACanvas)
{
    TBitmap source(1, 1, pf24bit);
    source.SetPixel(0, 0, 0x0000FF);
    TBitmap target(4, 2, pf24bit);
    TCanvas canvas(target);
    // The rectangle spans columns 1 and 2 over both rows. The 1 x 1 source fills it, and columns 0
    // and 3 keep the new target's black.
    source.Draw(canvas, Rect(1, 0, 3, 2));
    EXPECT_EQ(target.Pixel(0, 0), 0x000000);
    EXPECT_EQ(target.Pixel(1, 1), 0x0000FF);
    EXPECT_EQ(target.Pixel(2, 0), 0x0000FF);
    EXPECT_EQ(target.Pixel(3, 1), 0x000000);
}
