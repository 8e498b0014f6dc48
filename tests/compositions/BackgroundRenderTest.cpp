/*
 * Checks the background painter piece by piece and as a whole. It covers the gradient's
 * per-channel blend, the pattern's fixed-point inverse scale and source index, and the composed
 * split row. It then covers RenderBackgroundTo for every kind of background, RenderPatternTo's
 * stretch, and RenderBordersTo's sides. Coordinate-encoded bitmaps let the pattern tests read back
 * which source pixel each target pixel came from.
 */
#include "compositions/BackgroundRender.h"

#include "common/CoordinateBitmap.h"
#include "document/ColorText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qv {
namespace {

TEST(Gradient, ExtendedPrecisionChannel)
{
    struct Case {
        uint8_t c1, c2;
        int D, t;
        int expected;
    };
    // Each case blends c1 to c2 at step t of D. The last step t = D - 1 never reaches c2: 255 *
    // 467 / 468 ≈ 254.45 gives 254, and {200, 100, 2, 1} gives 200 - 100 / 2 = 150.
    const Case cases[] = {
        {0, 255, 468, 0, 0},
        {0, 255, 468, 234, 128},  // 255 / 468 * 234 lies just above 127.5 in extended
        {0, 255, 468, 467, 254},  // the last column stops one step short
        {255, 0, 468, 467, 1},
        {10, 10, 60, 59, 10},
        {0, 255, 60, 59, 251},
        {200, 100, 2, 1, 150},
        {0, 1, 4, 2, 0},  // 0.5 rounds to even
        {0, 3, 4, 2, 2},  // 1.5 rounds to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientChannel(c.c1, c.c2, c.D, c.t), c.expected) << int(c.c1) << "->" << int(c.c2) << " " << c.t << "/" << c.D;
}

TEST(Gradient, DoublePrecisionWouldGiveAnotherMiddle)
{
    // Guard on the reason for extended precision: the same order of
    // operations in double lands below the half.
    const double q = 255.0 / 468.0 * 234.0;
    EXPECT_LT(q, 127.5);
}

TEST(Gradient, PixelTakesColourValuesAsTheyAre)
{
    // Red is the lowest byte of a colour value.
    EXPECT_EQ(GradientPixel(0x00000000, 0x000000FF, 468, 234), 0xFF800000u);
    // Colour values are laid out 0x00BBGGRR and pixels 0xAARRGGBB, so blue 0xFF moves from the
    // third byte to the lowest, with alpha set to 0xFF.
    EXPECT_EQ(GradientPixel(0x00FF0000, 0x00FF0000, 10, 3), 0xFF0000FFu);
    // A system colour is not resolved: its low bytes enter as they are.
    EXPECT_EQ(GradientPixel(clBtnFace, clBtnFace, 10, 0), 0xFF0F0000u);
}

TEST(PatternMapping, InverseScaleAndSourceIndices)
{
    // Steps from target to source in 16.16 fixed point: 65396 / 65536 ≈ 467 / 468 and 64444 /
    // 65536 ≈ 59 / 60, so a side of n spans only n - 1 source steps.
    EXPECT_EQ(PatternInverseScale(468, 468), 65396);
    EXPECT_EQ(PatternInverseScale(60, 60), 64444);
    const int32_t fx = 65396;
    const int32_t fy = 64444;
    struct Case {
        int pos;
        int32_t f;
        int expected;
    };
    // Index = (pos * f + 32767) / 65536. For pos 235: 235 * 65396 + 32767 = 15400827, just under
    // 235 * 65536 = 15400960, so it gives 234 again.
    const Case cases[] = {
        {0, fx, 0}, {233, fx, 233}, {234, fx, 234}, {235, fx, 234}, {236, fx, 235}, {467, fx, 466},
        {0, fy, 0}, {29, fy, 29}, {30, fy, 30}, {31, fy, 30}, {59, fy, 58},
        {1, 32769, 1}, {1, 32768, 0},  // an exact half rounds down
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternSourceIndex(c.pos, c.f), c.expected) << c.pos << " F=" << c.f;
}

TEST(PatternMapping, OwnSizeDoublesMiddleAndDropsLast)
{
    // For presets 0 to 3 and both sides, a pattern drawn at its own size never shows its last
    // source index, shows every other index, and shows exactly one of them twice.
    for (int preset = 0; preset < 4; ++preset) {
        const TSize s = PatternSizeOfPreset(preset);
        for (int side : {s.cx, s.cy}) {
            const int32_t f = PatternInverseScale(side, side);
            std::multiset<int> shown;
            for (int p = 0; p < side; ++p)
                shown.insert(PatternSourceIndex(p, f));
            EXPECT_EQ(shown.count(side - 1), 0u) << side;
            int doubled = 0;
            for (int v = 0; v < side - 1; ++v) {
                EXPECT_GE(shown.count(v), 1u) << side << " " << v;
                doubled += shown.count(v) == 2 ? 1 : 0;
            }
            EXPECT_EQ(doubled, 1) << side;
        }
    }
}

TEST(ComposedSplit, RoundsHalfTheHeightToEven)
{
    // The split row is H / 2 rounded to even: 61 gives 30.5 to 30, 63 gives 31.5 to 32, and 5
    // gives 2.5 to 2.
    const std::pair<int, int> cases[] = {{60, 30}, {61, 30}, {63, 32}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {250, 125}};
    for (auto [H, m] : cases)
        EXPECT_EQ(ComposedSplitRow(H), m) << H;
}

// A banner of the given size with the background kind set and every other setting left at its
// default.
TBanner Input(int kind, int W = 468, int H = 60)
{
    TBanner in;
    in.Width = W;
    in.Height = H;
    in.Background.Kind = kind;
    return in;
}

TEST(RenderBackground, SolidAndNoneAndSize)
{
    // The 3 x 3 bitmap is resized to the banner's 20 x 7 by RenderBackgroundTo.
    TBitmap32 B(3, 3);
    TBanner in = Input(bgColor, 20, 7);
    in.Background.Solid = 0x00C4FFC4;
    RenderBackgroundTo(B, in);
    ASSERT_EQ(B.Width(), 20);
    ASSERT_EQ(B.Height(), 7);
    EXPECT_EQ(B.Pixel(0, 0), 0xFFC4FFC4u);
    EXPECT_EQ(B.Pixel(19, 6), 0xFFC4FFC4u);

    in.Background.Kind = 0;  // no radio selected
    RenderBackgroundTo(B, in);
    EXPECT_EQ(B.Pixel(5, 5), 0xFFFFFFFFu);

    in.Background.Kind = bgColor;
    in.Background.Solid = clBtnFace;  // system colours are resolved
    RenderBackgroundTo(B, in);
    // Unlike GradientPixel, which takes clBtnFace's bytes as they are, the solid fill resolves it
    // through ToColor32.
    EXPECT_EQ(B.Pixel(1, 1), ToColor32(clBtnFace));
}

TEST(RenderBackground, Composed)
{
    TBitmap32 B;
    TBanner in = Input(bgComposed, 10, 60);
    in.Background.Composed1 = clWhite;
    in.Background.Composed2 = 0x00FFDDBB;
    RenderBackgroundTo(B, in);
    // With H = 60 the split row is 30: row 29 takes Composed1 and row 30 takes Composed2.
    EXPECT_EQ(B.Pixel(9, 29), 0xFFFFFFFFu);
    EXPECT_EQ(B.Pixel(0, 30), 0xFFBBDDFFu);
    EXPECT_EQ(B.Pixel(9, 59), 0xFFBBDDFFu);
    // At H = 1 the split row is 0, so the only row takes Composed2.
    in.Height = 1;
    RenderBackgroundTo(B, in);
    EXPECT_EQ(B.Pixel(4, 0), 0xFFBBDDFFu);
}

TEST(RenderBackground, GradientBothDirections)
{
    TBitmap32 B;
    TBanner in = Input(bgGradient);
    in.Background.Gradient1 = 0x00000000;
    in.Background.Gradient2 = 0x000000FF;
    in.Background.GradientDirection = gdHorizontal;
    // At column 234 of 468 red is 128, and the last column stops at 254, as in the channel cases.
    RenderBackgroundTo(B, in);
    EXPECT_EQ(RedComponent(B.Pixel(0, 0)), 0);
    EXPECT_EQ(RedComponent(B.Pixel(234, 17)), 128);
    EXPECT_EQ(RedComponent(B.Pixel(467, 59)), 254);
    EXPECT_EQ(AlphaComponent(B.Pixel(467, 59)), 0xFF);

    in.Background.GradientDirection = gdVertical;
    in.Background.Gradient1 = clWhite;
    in.Background.Gradient2 = 0x006FFFFF;
    RenderBackgroundTo(B, in);
    // A vertical gradient is constant along each row and follows the row number.
    for (int y : {0, 30, 59}) {
        EXPECT_EQ(B.Pixel(0, y), B.Pixel(467, y));
        EXPECT_EQ(B.Pixel(100, y), GradientPixel(clWhite, 0x006FFFFF, 60, y));
    }
    EXPECT_EQ(B.Pixel(3, 0), 0xFFFFFFFFu);
}

TEST(RenderBackground, PatternStretchedNearestNeighbour)
{
    // A pattern whose pixels encode their own coordinates.
    TBitmap32 tex(468, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 468; ++x)
            tex.SetPixel(x, y, 0xFF000000u | (uint32_t(x) << 8) | uint32_t(y));
    TBitmap32 B;
    TBanner in = Input(bgTexture);
    in.Background.Pattern = &tex;
    RenderBackgroundTo(B, in);
    // Reads back the source column from bits 8 to 23 and the row from the lowest byte.
    auto src = [&](int x, int y) {
        const TColor32 p = B.Pixel(x, y);
        return std::pair<int, int>{int((p >> 8) & 0xFFFF), int(p & 0xFF)};
    };
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 468; ++x)
            ASSERT_EQ(src(x, y), (std::pair<int, int>{(x * 65396 + 32767) / 65536, (y * 64444 + 32767) / 65536}))
                << x << "," << y;
    EXPECT_EQ(src(467, 59), (std::pair<int, int>{466, 58}));
    EXPECT_EQ(src(234, 0).first, 234);
    EXPECT_EQ(src(235, 0).first, 234);
}

using test::Coordinates;
using test::SourceX;
using test::SourceY;

// A pattern of w x h stretched over a W x H background.
TBitmap32 StretchPattern(int w, int h, int W, int H)
{
    // Cleared to transparent white first, so any pixel the stretch missed would fail the alpha
    // checks below.
    const TBitmap32 pattern = Coordinates(w, h);
    TBitmap32 b(W, H);
    b.Clear(0x00FFFFFFu);
    RenderPatternTo(b, pattern);
    return b;
}

TEST(PatternStretch, PatternStretchedByOneLessThanItsSize)
{
    // A pattern at its own preset's size: through the inverse steps 65396
    // and 64444 banner column 467 shows column 466, columns 234 and 235 both
    // show 234, and row 30 is doubled.
    const TBitmap32 b = StretchPattern(468, 60, 468, 60);
    struct Case { int x, u; };
    const Case columns[] = {{0, 0}, {1, 1}, {233, 233}, {234, 234}, {235, 234}, {236, 235}, {467, 466}};
    for (const Case& c : columns) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(SourceX(b.Pixel(c.x, 0)), c.u);
        EXPECT_EQ(SourceX(b.Pixel(c.x, 0)), int((int64_t(c.x) * 65396 + 32767) / 65536));
    }
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(SourceY(b.Pixel(0, y)), int((int64_t(y) * 64444 + 32767) / 65536)) << y;
    // Row 31 repeats row 30: 31 * 64444 + 32767 = 2030531, under 31 * 65536 = 2031616.
    EXPECT_EQ(SourceY(b.Pixel(0, 30)), 30);
    EXPECT_EQ(SourceY(b.Pixel(0, 31)), 30);
    EXPECT_EQ(SourceY(b.Pixel(0, 59)), 58);
    // The whole target is covered and opaque.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 468; ++x)
            ASSERT_EQ(AlphaComponent(b.Pixel(x, y)), 255) << x << "," << y;
}

TEST(PatternStretch, OtherSizesCoverTheTargetAndStayInThePattern)
{
    struct Case { int w, h, W, H; };
    // Shrinking, same size, and large enlargements such as 10 x 10 over 728 x 90.
    const Case cases[] = {{468, 60, 234, 60}, {300, 250, 300, 250}, {728, 90, 728, 90}, {10, 10, 728, 90},
                          {2, 2, 5, 5}, {234, 60, 1000, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.W << "x" << c.H);
        const TBitmap32 b = StretchPattern(c.w, c.h, c.W, c.H);
        // The ideal source position is x * (w - 1) / W; nearest-neighbour rounding keeps each
        // sample within half a step of it, with 0.51 allowing a little slack.
        const double fx = double(c.w - 1) / c.W, fy = double(c.h - 1) / c.H;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                const TColor32 p = b.Pixel(x, y);
                ASSERT_EQ(AlphaComponent(p), 255) << x << "," << y;
                ASSERT_LE(SourceX(p), c.w - 1);
                ASSERT_LE(SourceY(p), c.h - 1);
                ASSERT_LE(std::abs(SourceX(p) - x * fx), 0.51) << x;
                ASSERT_LE(std::abs(SourceY(p) - y * fy), 0.51) << y;
            }
    }
}

TEST(RenderBackground, PatternTakesThePresetSize)
{
    // A pattern bitmap of another size shows as it would once brought to
    // the preset's size (a new size loses the pixels: transparent black),
    // and is left as it is; a larger banner stretches the preset's size.
    TBitmap32 tex(10, 10);
    tex.Clear(0xFF112233u);
    TBitmap32 B;
    TBanner in = Input(bgTexture, 300, 250);
    in.SizePreset = spLargeRectangle;
    in.Background.Pattern = &tex;
    RenderBackgroundTo(B, in);
    EXPECT_EQ(B.Pixel(0, 0), 0u);
    EXPECT_EQ(B.Pixel(299, 249), 0u);
    EXPECT_EQ(tex.Width(), 10);
    EXPECT_EQ(tex.Pixel(9, 9), 0xFF112233u);

    TBitmap32 big(234, 60);
    big.Clear(0xFF445566u);
    in = Input(bgTexture, 800, 120);
    in.SizePreset = spHalfBanner;
    in.Background.Pattern = &big;
    RenderBackgroundTo(B, in);
    EXPECT_EQ(B.Width(), 800);
    EXPECT_EQ(B.Pixel(799, 119), 0xFF445566u);

    // Without a pattern bitmap the cleared ground stays.
    in.Background.Pattern = nullptr;
    RenderBackgroundTo(B, in);
    // The ground is 0x00FFFFFF, transparent white, not the opaque white that kind 0 paints.
    EXPECT_EQ(B.Pixel(0, 0), 0x00FFFFFFu);
}

TEST(RenderBackground, ExternalPictureOpaqueUnscaled)
{
    TImage32Holder pic;
    pic.Bitmap().SetSize(5, 3);
    pic.Bitmap().Clear(0x80102030u);  // half-transparent pixels still replace
    TBitmap32 B;
    TBanner in = Input(bgImage, 8, 6);
    in.Background.Picture = &pic;
    RenderBackgroundTo(B, in);
    // Pixels are copied, not blended, so alpha 0x80 stays; outside the 5 x 3 picture the canvas is
    // opaque white.
    EXPECT_EQ(B.Pixel(4, 2), 0x80102030u);
    EXPECT_EQ(B.Pixel(5, 2), 0xFFFFFFFFu);
    EXPECT_EQ(B.Pixel(4, 3), 0xFFFFFFFFu);

    TImage32Holder large;
    large.Bitmap().SetSize(20, 20);
    large.Bitmap().Clear(0xFF010203u);
    in.Background.Picture = &large;
    // A picture larger than the banner is cropped to it, and the banner keeps its 8 x 6 size.
    RenderBackgroundTo(B, in);
    EXPECT_EQ(B.Width(), 8);
    EXPECT_EQ(B.Pixel(7, 5), 0xFF010203u);
}

TEST(RenderBorders, SidesAndCorners)
{
    const TColor32 bg = 0xFF000000u;
    const TColor32 c = ToColor32(0x00969696);
    struct Case {
        bool l, r, t, b;
        // pixels (0,0), (W-1,0), (W-1,H-1), (0,H-1), (0,1), (1,0), (W-1,1), (1,H-1)
        bool expect[8];
    };
    // These rows show that the left side covers rows 1 to H - 1 of column 0, and the top and
    // bottom cover columns 0 to W - 2. The right side covers all of column W - 1, so (0, 0)
    // belongs to the top side alone.
    const Case cases[] = {
        {true, false, false, false, {false, false, false, true, true, false, false, false}},
        {false, false, true, false, {true, false, false, false, false, true, false, false}},
        {false, true, false, false, {false, true, true, false, false, false, true, false}},
        {false, false, false, true, {false, false, false, true, false, false, false, true}},
        {true, true, true, true, {true, true, true, true, true, true, true, true}},
    };
    const int W = 12, H = 7;
    for (const Case& cs : cases) {
        TBitmap32 B(W, H);
        B.Clear(bg);
        // Borders are placed by the W and H passed in, which here match the bitmap.
        RenderBordersTo(B, W, H, TBorderSettings{cs.l, cs.r, cs.t, cs.b, 0x00969696});
        const TPoint pts[8] = {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 1}, {1, 0}, {W - 1, 1}, {1, H - 1}};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(B.Pixel(pts[i].X, pts[i].Y), cs.expect[i] ? c : bg)
                << cs.l << cs.r << cs.t << cs.b << " point " << i;
        // Top and bottom stop one short of the right edge.
        if (cs.t && !cs.r) {
            EXPECT_EQ(B.Pixel(W - 2, 0), c);
        }
        if (cs.b && !cs.r) {
            EXPECT_EQ(B.Pixel(W - 1, H - 1), bg);
        }
        // Nothing inside changes.
        EXPECT_EQ(B.Pixel(5, 3), bg);
    }
}

TEST(RenderBorders, PlacedByCanvasSizeAndClipped)
{
    TBitmap32 B(10, 10);
    B.Clear(0xFF000000u);
    // Sides are placed for a 20 x 20 canvas, so only the left and top fall inside the bitmap;
    // clRed reads back as the pixel 0xFFFF0000.
    RenderBordersTo(B, 20, 20, TBorderSettings{true, true, true, true, clRed});
    // The right and bottom sides lie outside the 10 x 10 bitmap.
    EXPECT_EQ(B.Pixel(9, 5), 0xFF000000u);
    EXPECT_EQ(B.Pixel(0, 5), 0xFFFF0000u);
    EXPECT_EQ(B.Pixel(5, 0), 0xFFFF0000u);
}

}  // namespace
}  // namespace qv
