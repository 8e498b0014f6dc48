/*
 * Tests the colour reduction that turns a 24- or 32-bit bitmap into an 8-bit bitmap, for each
 * reduction mode and dither method. Sources come from rows of colours or from the banner fixture.
 * Results are checked on three things: the 256-entry colour table, which is the mode's palette
 * followed by zeros; each pixel index against the mode's own lookup or a plain nearest search; and
 * the effect on the source bitmap. Further tests show that the path taking 32-bit rows matches the
 * bitmap path byte for byte, and that the quantizer builds the same tree whether fed rows or
 * single pixels.
 */
#include "gif/GIFColorReduction.h"
#include "gif/GIFDIB.h"
#include "gif/GIFDither.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap32.h"

#include "BannerFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

// A 24- or 32-bit bitmap from rows of colours (00BBGGRR).
std::unique_ptr<TBitmap> MakeBitmap(const std::vector<std::vector<TColor>>& rows, TPixelFormat format = pf32bit)
{
    const int height = int(rows.size());
    const int width = height ? int(rows[0].size()) : 0;
    // Width comes from the first row, so every row must be as long as the first. No rows gives a 0
    // x 0 bitmap.
    auto result = std::make_unique<TBitmap>(width, height, format);
    TBitmap& b = *result;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, rows[size_t(y)][size_t(x)]);
    return result;
}

std::vector<uint8_t> Indices(const TBitmap& b)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            out.push_back(uint8_t(b.PixelIndex(x, y)));
    return out;
}

// The result's colour table: the palette, then zero entries up to 256.
void ExpectTable(const TBitmap& result, const HPALETTE& palette, const char* what)
{
    ASSERT_EQ(result.PixelFormat(), pf8bit) << what;
    const auto& table = result.ColorTable();
    ASSERT_EQ(table.size(), 256u) << what;
    // Only red, green and blue are compared, so the flags of palette entries are not checked.
    // Slots at and beyond the palette's count must be black.
    for (int i = 0; i < 256; ++i) {
        TPaletteEntry want{};
        if (i < palette->Count()) {
            const auto& e = palette->Entry(i);
            want = TPaletteEntry{e.peRed, e.peGreen, e.peBlue, 0};
        }
        const auto& got = table[size_t(i)];
        ASSERT_TRUE(got.peRed == want.peRed && got.peGreen == want.peGreen && got.peBlue == want.peBlue)
            << what << " entry " << i;
    }
}

TEST(ReduceBitmapColors, RedAndBlueWithTheOptimisedPalette)
{
    auto sourceOwned = MakeBitmap({{clRed, clBlue, clRed}, {clBlue, clBlue, clRed}});
    TBitmap& source = *sourceOwned;
    // Red is used three times and blue three times. The expected table puts blue at 0 and red at
    // 1, and indices {1, 0, 1, 0, 0, 1} follow the source pixels row by row.
    auto result = ReduceBitmapColors(source, crmOptimized, dtmNearest, 8, nullptr);
    ASSERT_TRUE(result);
    // Reduction leaves the source converted to 24 bits.
    EXPECT_EQ(source.PixelFormat(), pf24bit);  // converted in place
    EXPECT_EQ(result->Width(), 3);
    EXPECT_EQ(result->Height(), 2);
    const auto& table = result->ColorTable();
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0].peBlue, 255);
    EXPECT_EQ(table[0].peRed, 0);
    EXPECT_EQ(table[1].peRed, 255);
    EXPECT_EQ(table[1].peBlue, 0);
    for (size_t i = 2; i < 256; ++i)
        ASSERT_EQ(table[i], (TPaletteEntry{})) << i;
    EXPECT_EQ(Indices(*result), (std::vector<uint8_t>{1, 0, 1, 0, 0, 1}));
}

TEST(ReduceBitmapColors, EveryModeGivesItsPaletteThenZeros)
{
    auto probeOwned = fixture::BannerFrame(40, 12);
    TBitmap& probe = *probeOwned;
    const HPALETTE given = CreatePalette({{10, 20, 30, 0}, {200, 100, 50, 0}, {0, 0, 0, 0}});
    struct Case {
        const char* name;
        TColorReductionMode mode;
        HPALETTE palette;  // the palette the result must carry
    };
    TBitmap copy;
    copy.Assign(&probe);
    // The optimised palette is built separately from a copy, with reduction bits 4, so 16 colours.
    // This keeps the probe intact for the loop.
    const HPALETTE optimized = [&] {
        TDIBReader reader(copy, pf24bit);
        return CreateOctreePalette(reader, 16, 8, false);
    }();
    const HPALETTE optimizedSystem = OptimizedPaletteOfBitmap(copy);
    const Case cases[] = {
        {"Windows 20", crmWindows20, SystemDefaultPalette()},
        {"halftone", crmWindows256, ScreenHalftonePalette()},
        {"four greys", crmWindowsGray, FourGrayPalette()},
        {"monochrome", crmMonochrome, BlackWhitePalette()},
        {"grey ramp", crmGrayScale, GrayRampPalette()},
        {"web", crmWebPalette, WebSafePalette()},
        {"optimised 4 bits", crmOptimized, optimized},
        {"optimised with system colours", crmOptimizedSystem, optimizedSystem},
        {"given", crmGivenPalette, given},
    };
    for (const auto& c : cases) {
        TBitmap source;
        source.Assign(&probe);
        // The given palette is passed in every case, yet only crmGivenPalette's table must match
        // it, so the other modes ignore it.
        auto result = ReduceBitmapColors(source, c.mode, dtmNearest, 4, given);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(source.PixelFormat(), pf24bit) << c.name;
        EXPECT_EQ(result->Width(), 40) << c.name;
        ExpectTable(*result, c.palette, c.name);
        // Every pixel takes the entry the mode's lookup picks.
        auto lookup = CreateColorLookup(c.mode, c.palette);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x) {
                const TColor col = probe.Pixel(x, y);
                uint8_t r, g, b;
                ASSERT_EQ(result->PixelIndex(x, y),
                          lookup->MapColor(GetRValue(col), GetGValue(col), GetBValue(col), r, g, b))
                    << c.name << " at " << x << "," << y;
            }
    }
}

TEST(ReduceBitmapColors, CheckValuesOfTheFixedModes)
{
    // 127 grey maps to black and 128 grey maps to white.
    auto monoOwned = MakeBitmap({{RGBToColor(127, 127, 127), RGBToColor(128, 128, 128)}});
    TBitmap& mono = *monoOwned;
    auto m = ReduceBitmapColors(mono, crmMonochrome, dtmNearest, 8, nullptr);
    EXPECT_EQ(Indices(*m), (std::vector<uint8_t>{0, 1}));
    // Grey 47 and 48 land on different web entries, 0 and 43. White is the last web entry, 215.
    auto webOwned = MakeBitmap({{clWhite, RGBToColor(47, 47, 47), RGBToColor(48, 48, 48)}});
    TBitmap& web = *webOwned;
    auto w = ReduceBitmapColors(web, crmWebPalette, dtmNearest, 8, nullptr);
    EXPECT_EQ(Indices(*w), (std::vector<uint8_t>{215, 0, 43}));
    auto greyOwned = MakeBitmap({{clRed, clLime, clBlue, clWhite}});
    TBitmap& grey = *greyOwned;
    auto g = ReduceBitmapColors(grey, crmGrayScale, dtmNearest, 8, nullptr);
    EXPECT_EQ(Indices(*g), (std::vector<uint8_t>{76, 149, 28, 255}));
    // Four pixels of 128 grey with error diffusion alternate white and black, where the nearest
    // colour would make them all white.
    auto fsOwned = MakeBitmap({std::vector<TColor>(4, RGBToColor(128, 128, 128))});
    TBitmap& fs = *fsOwned;
    auto f = ReduceBitmapColors(fs, crmMonochrome, dtmFloydSteinberg, 8, nullptr);
    EXPECT_EQ(Indices(*f), (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST(ReduceBitmapColors, NoneGivesATwentyFourBitCopyAndLeavesTheSource)
{
    auto sourceOwned = MakeBitmap({{clRed, clBlue}, {clLime, clWhite}}, pf32bit);
    TBitmap& source = *sourceOwned;
    // crmNone ignores the dither method and the bits. It gives a 24-bit copy and, unlike the other
    // modes, keeps the source at 32 bits.
    auto result = ReduceBitmapColors(source, crmNone, dtmFloydSteinberg, 99, nullptr);
    EXPECT_EQ(source.PixelFormat(), pf32bit);
    EXPECT_EQ(result->PixelFormat(), pf24bit);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(result->Pixel(x, y), source.Pixel(x, y));
}

TEST(ReduceBitmapColors, EmptyResultsAndErrors)
{
    struct Case {
        const char* name;
        TColorReductionMode mode;
        TDitherMethod dither;
    };
    // An unknown mode or dither method, or crmGivenPalette with no palette, gives a non-null 0 x 0
    // bitmap. The source is still converted.
    const Case empties[] = {
        {"given palette without a palette", crmGivenPalette, dtmNearest},
        {"mode 10", TColorReductionMode(10), dtmNearest},
        {"dither method 7", crmWebPalette, TDitherMethod(7)},
    };
    for (const auto& c : empties) {
        auto sourceOwned = MakeBitmap({{clRed, clBlue}});
        TBitmap& source = *sourceOwned;
        auto result = ReduceBitmapColors(source, c.mode, c.dither, 8, nullptr);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->Width(), 0) << c.name;
        EXPECT_EQ(result->Height(), 0) << c.name;
        EXPECT_EQ(source.PixelFormat(), pf24bit) << c.name;
    }
    // A zero width or height throws instead of giving an empty result.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}}) {
        TBitmap source(w, h, pf32bit);
        try {
            ReduceBitmapColors(source, crmOptimized, dtmNearest, 8, nullptr);
            ADD_FAILURE() << "no error for " << w << "x" << h;
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Invalid image dimensions");
        }
    }
}

TEST(ReduceBitmapColors, ReductionBitsSetTheOptimisedPaletteSize)
{
    for (int bits : {0, 1, 4, 8, 9, -1}) {
        auto sourceOwned = fixture::BannerFrame(30, 10);
        TBitmap& source = *sourceOwned;
        auto result = ReduceBitmapColors(source, crmOptimized, dtmNearest, bits, nullptr);
        // Reduction bits are clamped to 0..8, so 9 allows 256 colours, while 0 and -1 allow 1
        // colour, which makes every index 0.
        const int colours = 1 << std::clamp(bits, 0, 8);
        // Every pixel lies in the palette part of the table.
        for (uint8_t v : Indices(*result))
            ASSERT_LT(v, colours) << bits;
    }
}

TEST(ReduceBitmapColors, LargeSourcesReduceLikeSmallOnes)
{
    // Above 500000 pixels only the empty result's initial format differs.
    auto sourceOwned = fixture::BannerFrame(1000, 600, 1, pf24bit);
    TBitmap& source = *sourceOwned;
    TBitmap original;
    original.Assign(&source);
    auto large = ReduceBitmapColors(source, crmWebPalette, dtmNearest, 8, nullptr);
    EXPECT_EQ(large->PixelFormat(), pf8bit);
    ASSERT_EQ(large->Width(), 1000);
    ASSERT_EQ(large->Height(), 600);
    TNetscapeColorLookup lookup;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 1000; x += 13) {
            const TColor c = original.Pixel(x, y);
            uint8_t r, g, b;
            ASSERT_EQ(large->PixelIndex(x, y), lookup.MapColor(GetRValue(c), GetGValue(c), GetBValue(c), r, g, b));
        }
    // With an unknown mode, a large source gives an empty 1-bit bitmap, while a small source gives
    // an empty bitmap of some other format.
    auto empty = ReduceBitmapColors(source, TColorReductionMode(12), dtmNearest, 8, nullptr);
    EXPECT_EQ(empty->PixelFormat(), pf1bit);
    EXPECT_TRUE(empty->GetEmpty());
    auto smallOwned = fixture::BannerFrame(10, 10);
    TBitmap& small = *smallOwned;
    EXPECT_NE(ReduceBitmapColors(small, TColorReductionMode(12), dtmNearest, 8, nullptr)->PixelFormat(), pf1bit);
}

// The fast path (cached nearest search) must give the bytes that a plain
// search over all 256 entries gives for every pixel.
TEST(ReduceBitmapColors, OptimisedNearestEqualsThePlainSearch)
{
    for (int variant = 0; variant < 3; ++variant) {
        auto frameOwned = fixture::BannerFrame(728, 90, variant);
        TBitmap& frame = *frameOwned;
        TBitmap reference;
        reference.Assign(&frame);
        auto result = ReduceBitmapColors(frame, crmOptimized, dtmNearest, 8, nullptr);
        ASSERT_EQ(result->PixelFormat(), pf8bit);

        reference.SetPixelFormat(pf24bit);
        // The raw-row overload of CreateOctreePalette takes the first row and the row stride. It
        // gets the same arguments the reduction uses: 256 colours and 8 bits.
        const HPALETTE palette = CreateOctreePalette(reference.ScanLine(0), 728, 90, reference.RowBytes(), 256, 8,
                                                     false);
        ExpectTable(*result, palette, "banner");
        for (int y = 0; y < 90; ++y) {
            const uint8_t* src = reference.ScanLine(y);
            const uint8_t* got = result->ScanLine(y);
            for (int x = 0; x < 728; ++x)
                ASSERT_EQ(got[x], palette->NearestIndex(src[3 * x + 2], src[3 * x + 1], src[3 * x]))
                    << "variant " << variant << " at " << x << "," << y;
        }
    }
}

// The reduction straight from a 32-bit bitmap's rows gives, for every mode
// and method, the bytes and the table the reduction of a platform bitmap of
// the same colours gives; the 32-bit bitmap is left as it was.
TEST(ReduceBitmapColors, ThirtyTwoBitRowsReduceLikeABitmap)
{
    struct Case {
        TColorReductionMode mode;
        TDitherMethod dither;
    };
    // The cases cover an optimised palette with and without diffusion, the fixed palettes with
    // several diffusion kernels, crmNone, and an unknown mode that gives an empty result.
    const Case cases[] = {{crmOptimized, dtmNearest},   {crmOptimized, dtmFloydSteinberg}, {crmWebPalette, dtmNearest},
                          {crmOptimizedSystem, dtmStucki}, {crmGrayScale, dtmBurkes},     {crmMonochrome, dtmSierra},
                          {crmNone, dtmNearest},         {TColorReductionMode(12), dtmNearest}};
    // A width whose 24-bit rows need padding.
    auto frame = fixture::BannerFrame(333, 47, 2);
    TBitmap32 pixels(333, 47);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 333; ++x)
            pixels.SetPixel(x, y, Color32(frame->Pixel(x, y)) & (x % 2 ? 0xFFFFFFFFu : 0x10FFFFFFu));
    const TBitmap32 before = pixels;
    for (const Case& c : cases) {
        // Labels the case as mode * 10 + dither, since both are small enums.
        SCOPED_TRACE(int(c.mode) * 10 + int(c.dither));
        TBitmap source;
        source.Assign(frame.get());
        auto expected = ReduceBitmapColors(source, c.mode, c.dither, 8, nullptr);
        auto got = ReduceBitmap32Colors(pixels, c.mode, c.dither, 8, nullptr);
        ASSERT_EQ(got->PixelFormat(), expected->PixelFormat());
        ASSERT_EQ(got->Width(), expected->Width());
        ASSERT_EQ(got->Height(), expected->Height());
        EXPECT_EQ(got->ColorTable(), expected->ColorTable());
        for (int y = 0; y < got->Height(); ++y)
            ASSERT_EQ(0, std::memcmp(got->ScanLine(y), expected->ScanLine(y), size_t(got->RowBytes()))) << y;
    }
    // Compares 333 * 47 * 4 bytes, the whole pixel buffer, to show the input is not converted or
    // altered.
    EXPECT_EQ(0, std::memcmp(pixels.Bits(), before.Bits(), size_t(333) * 47 * 4));
    try {
        ReduceBitmap32Colors(TBitmap32(0, 5), crmOptimized, dtmNearest, 8, nullptr);
        ADD_FAILURE() << "no error for an empty bitmap";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Invalid image dimensions");
    }
}

// Rows fed at once give the quantizer the tree pixels fed one by one give,
// also when merges happen in the middle of runs of one colour.
TEST(ColorQuantizer, RowsWithRunsEqualPixelByPixel)
{
    std::vector<uint8_t> row;
    // Runs of 1 to 7 pixels of 750 colours, some met again later.
    for (int i = 0; row.size() < 3 * 3000; ++i) {
        // Colours step by 7919 through 750 values, so later runs repeat earlier colours. Run
        // length i % 7 + 1 goes from 1 to 7.
        const int c = (i % 750) * 7919;
        for (int k = 0; k <= i % 7 && row.size() < 3 * 3000; ++k)
            row.insert(row.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
    for (int colours : {256, 16, 2}) {
        TColorQuantizer byRow(colours, 8), byPixel(colours, 8);
        // The row is fed twice, so repeated colours also hit existing leaves. Smaller colour
        // counts force merges while runs are still being added.
        for (int pass = 0; pass < 2; ++pass) {
            byRow.AddRow(row.data(), 3000);
            for (int x = 0; x < 3000; ++x)
                byPixel.AddColor(row[size_t(3 * x + 2)], row[size_t(3 * x + 1)], row[size_t(3 * x)]);
        }
        std::array<uint8_t, 256 * 4> a{}, b{};
        byRow.WriteColorTable(a);
        byPixel.WriteColorTable(b);
        EXPECT_EQ(byRow.LeafCount(), byPixel.LeafCount()) << colours;
        EXPECT_EQ(a, b) << colours;
    }
}

}  // namespace
}  // namespace qv
