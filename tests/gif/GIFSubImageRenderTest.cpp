/*
 * Checks how a frame turns its indices into a cached 8-bit bitmap and how that bitmap is drawn. A
 * plain rendering keeps the indices and copies the frame's table into a 256-entry palette; a
 * dithered rendering maps colours onto the web palette with serpentine Floyd-Steinberg error
 * diffusion. A transparent index in use yields a 1-bit mask that is built during rendering. A
 * progress handler can cancel a rendering or make it fail, and DrawFrame stretches, tiles or masks
 * the frame onto a canvas. The helpers build frames by writing their scanlines directly, fill
 * 32-bit targets, and read mask bits with the most significant bit first.
 */
#include "gif/GIFColorReduction.h"
#include "gif/GIFDither.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImageRender.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

// A frame of the image with the given colours and pixels (rows from the
// top), transparent at an index when one is given.
TGIFSubImage* AddFrame(TGIFImage& image, int left, int top, int width, int height,
                       const std::vector<TColor>& colours, const std::vector<uint8_t>& pixels,
                       int transparentIndex = -1)
{
    // The frame is appended to the image's frame list, so the frame lookups and the image's screen
    // size both involve it.
    auto* frame = new TGIFSubImage(&image);
    image.FFrames->AppendItem(frame);
    // The bounds are set first because the copies below fill width bytes into each of the frame's
    // height rows.
    frame->SetFrameBounds(left, top, width, height);
    for (TColor c : colours)
        frame->FLocalMap->AppendColor(c);
    for (int y = 0; y < height; ++y)
        std::memcpy(frame->ScanlineAt(y), pixels.data() + size_t(y) * size_t(width), size_t(width));
    // The default of -1 leaves the frame opaque, with no control extension.
    if (transparentIndex >= 0) {
        auto* gce = new TGIFGraphicControlExtension(frame);
        gce->SetTransparentFlag(true);
        gce->SetTransparentIndex(uint8_t(transparentIndex));
        frame->FFrameExtensions->AppendItem(gce);
    }
    return frame;
}

std::unique_ptr<TBitmap> Target(int width, int height, TColor fill)
{
    auto b = std::make_unique<TBitmap>(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b->SetPixel(x, y, fill);
    return b;
}

// Column 0 is bit 7 of byte 0. For example x = 9 reads byte 1 shifted right by 7 - 1 = 6.
bool MaskBit(const TBitmap& mask, int x, int y) { return (mask.ScanLine(y)[x / 8] >> (7 - x % 8)) & 1; }

const TColor Grey = RGBToColor(90, 90, 90);

TEST(FrameRendering, PlainKeepsTheIndicesAndTheFramesPalette)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 3, 2, {clRed, clLime, clBlue}, {0, 1, 2, 2, 1, 0});
    std::vector<std::pair<TProgressStage, int>> reports;
    image.OnProgress = [&](TPersistent* sender, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string& message) {
        EXPECT_EQ(sender, frame);
        EXPECT_EQ(message, "Rendering...");
        reports.emplace_back(stage, percent);
    };
    TBitmap* rendered = frame->RenderedBitmap();
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->PixelFormat(), pf8bit);
    EXPECT_EQ(rendered->ScanLine(0)[0], 0);
    EXPECT_EQ(rendered->ScanLine(0)[2], 2);
    EXPECT_EQ(rendered->ScanLine(1)[0], 2);
    // The palette always has 256 entries; entries past the frame's three colours are zeroed, as
    // the loop below checks.
    ASSERT_EQ(rendered->ColorTable().size(), 256u);
    EXPECT_EQ(rendered->Pixel(0, 0), clRed);
    EXPECT_EQ(rendered->Pixel(1, 1), clLime);
    EXPECT_EQ(rendered->Pixel(2, 0), clBlue);
    for (size_t i = 3; i < 256; ++i)
        ASSERT_EQ(rendered->ColorTable()[i], (TPaletteEntry{})) << i;
    using S = TProgressStage;
    // A two-row frame gets only the running report at row 0 before its final report.
    EXPECT_EQ(reports, (std::vector<std::pair<S, int>>{{S::psStarting, 0}, {S::psRunning, 0}, {S::psEnding, 100}}));
    // Cached until something drops it: the same bitmap, not rendered again
    // (a new one could have the freed one's address).
    EXPECT_EQ(frame->RenderedBitmap(), rendered);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_FALSE(frame->FMaskBitmap);  // an opaque frame has no mask
}

TEST(FrameRendering, MaskMarksTransparentPixelsMostSignificantBitFirst)
{
    // 19 pixels wide: the mask rows need three bytes of bits (padded to 16 bits: 4).
    TGIFImage image;
    std::vector<uint8_t> pixels(19 * 3, 0);
    const std::vector<std::pair<int, int>> holes = {{0, 0}, {7, 0}, {8, 1}, {18, 1}, {9, 2}, {15, 2}, {16, 2}};
    for (auto [x, y] : holes)
        pixels[size_t(y) * 19 + size_t(x)] = 1;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 19, 3, {clRed, Grey}, pixels, 1);
    // The mask is not ready before the first rendering and is built as part of it.
    EXPECT_TRUE(frame->FMaskStale);
    ASSERT_NE(frame->RenderedBitmap(), nullptr);
    EXPECT_FALSE(frame->FMaskStale);
    ASSERT_TRUE(frame->FMaskBitmap);
    const TBitmap& mask = *frame->FMaskBitmap;
    EXPECT_EQ(mask.PixelFormat(), pf1bit);
    EXPECT_EQ(mask.Width(), 19);
    EXPECT_EQ(mask.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 19; ++x) {
            const bool hole = std::find(holes.begin(), holes.end(), std::pair{x, y}) != holes.end();
            EXPECT_EQ(MaskBit(mask, x, y), hole) << x << "," << y;
            EXPECT_EQ(mask.PixelIndex(x, y), hole ? 1 : 0) << x << "," << y;
        }
    // Row 0 has holes at columns 0 and 7, which are bits 7 and 0 of the first byte: 0x80 | 0x01 =
    // 0x81.
    EXPECT_EQ(mask.ScanLine(0)[0], 0x81);
    EXPECT_TRUE(frame->HasTransparencyMask());
}

TEST(FrameRendering, TransparentFrameWithoutTransparentPixelsHasNoMask)
{
    TGIFImage image;
    // Index 2 is declared transparent but no pixel uses it, so no mask is made and the frame draws
    // as opaque.
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2, {clRed, clBlue, Grey}, {0, 1, 1, 0}, 2);
    EXPECT_TRUE(frame->FIsTransparent);
    EXPECT_FALSE(frame->HasTransparencyMask());
    EXPECT_FALSE(frame->FMaskBitmap);
    // Drawn through the canvas it is opaque: every pixel lands.
    auto target = Target(2, 2, clWhite);
    TCanvas canvas(*target);
    frame->DrawFrame(canvas, TRect{0, 0, 2, 2}, false, true);
    EXPECT_EQ(target->Pixel(0, 0), clRed);
    EXPECT_EQ(target->Pixel(1, 0), clBlue);
    EXPECT_EQ(target->Pixel(0, 1), clBlue);
}

TEST(FrameRendering, DitheredUsesTheWebPaletteAndSkipsTransparentPixels)
{
    TGIFImage image;
    image.FPaintOptions = gpoDither;  // dither whatever the display
    ASSERT_TRUE(image.DoesDither());
    const std::vector<TColor> colours = {RGBToColor(47, 47, 47), clWhite, RGBToColor(200, 120, 30),
                                         RGBToColor(10, 250, 128)};
    // Row 1 runs right to left: its transparent pixels must keep their place.
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 2, 1,  //
                                         3, 3, 2, 2, 0, 3,  //
                                         2, 1, 0, 3, 3, 0};
    TGIFSubImage* frame = AddFrame(image, 0, 0, 6, 3, colours, pixels, 3);
    TBitmap* rendered = frame->RenderedBitmap();
    ASSERT_NE(rendered, nullptr);
    ASSERT_EQ(rendered->ColorTable().size(), 256u);
    const HPALETTE web = WebSafePalette();
    for (int i = 0; i < 256; ++i) {
        // Only the 216 web colours are filled; the remaining 40 entries are zero.
        const TPaletteEntry want = i < 216 ? web->Entry(i) : TPaletteEntry{};
        const auto& got = rendered->ColorTable()[size_t(i)];
        ASSERT_TRUE(got.peRed == want.peRed && got.peGreen == want.peGreen && got.peBlue == want.peBlue) << i;
    }
    // The expected walk: Floyd-Steinberg over the web palette, serpentine,
    // transparent pixels left out and filled with the transparent colour's
    // web index.
    TNetscapeColorLookup lookup;
    TFloydSteinbergDitherer ditherer(6, lookup);
    uint8_t r, g, b;
    // Every place starts with the transparent colour's web index, which the transparent pixels
    // keep because the walk below never maps them.
    const uint8_t fill = lookup.MapColor(10, 250, 128, r, g, b);
    std::vector<uint8_t> expected(pixels.size(), fill);
    for (int y = 0; y < 3; ++y) {
        // The ditherer's column index sets the direction of the walk, and the row ends when the
        // index leaves the range 0 to 5 on either side.
        while (ditherer.FColumnIndex >= 0 && ditherer.FColumnIndex < 6) {
            const int x = ditherer.FColumnIndex;
            const uint8_t p = pixels[size_t(y) * 6 + size_t(x)];
            if (p == 3) {
                // A transparent pixel only moves the column on; it is never mapped.
                ditherer.StepColumn();
                continue;
            }
            const TColor c = colours[p];
            expected[size_t(y) * 6 + size_t(x)] = ditherer.MapPixel(GetRValue(c), GetGValue(c), GetBValue(c), r, g, b);
        }
        // Ending the row prepares the ditherer for the next one, which is walked in the other
        // direction.
        ditherer.EndRow();
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(rendered->ScanLine(y)[x], expected[size_t(y) * 6 + size_t(x)]) << x << "," << y;
    // The first pixel has no error before it: (47, 47, 47) is web entry 0.
    EXPECT_EQ(rendered->ScanLine(0)[0], 0);
    ASSERT_TRUE(frame->FMaskBitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(MaskBit(*frame->FMaskBitmap, x, y), pixels[size_t(y) * 6 + size_t(x)] == 3) << x << "," << y;
}

TEST(FrameRendering, CancelledByAProgressHandler)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 1, {clRed, clBlue}, {0, 1});
    std::vector<std::pair<TProgressStage, int>> reports;
    bool cancel = true;
    image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string&) {
        reports.emplace_back(stage, percent);
        // EAbort counts as a cancellation: RenderedBitmap returns null and the ending report
        // carries 0 instead of 100.
        if (cancel && stage == TProgressStage::psRunning)
            throw EAbort("");
    };
    EXPECT_EQ(frame->RenderedBitmap(), nullptr);
    EXPECT_FALSE(frame->HasRenderedBitmap());
    using S = TProgressStage;
    EXPECT_EQ(reports, (std::vector<std::pair<S, int>>{{S::psStarting, 0}, {S::psRunning, 0}, {S::psEnding, 0}}));
    // Any other failure reaches the caller.
    image.OnProgress = [](TPersistent*, TProgressStage stage, uint8_t, bool, const TRect&, const std::string&) {
        if (stage == TProgressStage::psRunning)
            throw EInvalidOperation("stop");
    };
    EXPECT_THROW(frame->RenderedBitmap(), EInvalidOperation);
    EXPECT_FALSE(frame->HasRenderedBitmap());
    cancel = false;
    image.OnProgress = nullptr;
    // Once the handler is gone, the same frame renders normally, so a failed attempt leaves
    // nothing behind that blocks a later one.
    EXPECT_NE(frame->RenderedBitmap(), nullptr);
}

TEST(FrameRendering, LargeFramesRenderLikeSmallOnes)
{
    TGIFImage image;
    std::vector<uint8_t> pixels(size_t(1000) * 600);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i % 7 % 3);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1000, 600, {clRed, clLime, clBlue}, pixels);
    TBitmap* rendered = frame->RenderedBitmap();
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->PixelFormat(), pf8bit);
    // Every 37th row is compared, which spreads the checks over the whole height with 17 rows.
    for (int y = 0; y < 600; y += 37)
        ASSERT_EQ(std::memcmp(rendered->ScanLine(y), pixels.data() + size_t(y) * 1000, 1000), 0) << y;
}

TEST(FrameRendering, EmptyFrameHasNoBitmapAndDrawsNothing)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    EXPECT_EQ(frame.RenderedBitmap(), nullptr);
    auto target = Target(3, 3, clWhite);
    TCanvas canvas(*target);
    frame.DrawFrame(canvas, TRect{0, 0, 3, 3}, false, true);
    // Both calls draw nothing, tiled or not, masked or not, and the target stays white.
    frame.DrawFrame(canvas, TRect{0, 0, 3, 3}, true, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target->Pixel(x, y), clWhite);
}

TEST(FrameDrawing, ScaledFrameRect)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 50, 0, 100, 100, {clRed}, std::vector<uint8_t>(10000, 0));
    image.SetWidth(200);
    image.SetHeight(100);
    // The screen of 200 x 100 fills a rectangle of 400 x 200, a factor of 2, so the frame's
    // 50..150 becomes 100..300.
    EXPECT_EQ(frame->ScaledFrameRect(TRect{0, 0, 400, 200}), (TRect{100, 0, 300, 200}));
    EXPECT_EQ(frame->ScaledFrameRect(TRect{10, 20, 210, 120}), (TRect{60, 20, 160, 120}));
    // Rounded to nearest, halves away from zero: 50 * 3 / 200 = 0.75 -> 1.
    EXPECT_EQ(frame->ScaledFrameRect(TRect{0, 0, 3, 1}), (TRect{1, 0, 2, 1}));
}

TEST(FrameDrawing, StretchedIntoTheScreensRectangle)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 1, 0, 2, 1, {clRed, clBlue}, {0, 1});
    image.SetWidth(4);
    image.SetHeight(2);
    auto target = Target(8, 4, clWhite);
    TCanvas canvas(*target);
    frame->DrawFrame(canvas, TRect{0, 0, 8, 4}, false, false);
    // The frame lands at (2, 0, 6, 2), each pixel 2 x 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            TColor want = clWhite;
            if (y < 2 && x >= 2 && x < 4)
                want = clRed;
            if (y < 2 && x >= 4 && x < 6)
                want = clBlue;
            EXPECT_EQ(target->Pixel(x, y), want) << x << "," << y;
        }
}

TEST(FrameDrawing, TilesStepByTheLogicalScreen)
{
    for (bool transparent : {false, true}) {
        TGIFImage image;
        TGIFSubImage* frame = AddFrame(image, 3, 4, 2, 2, {clRed, clBlue}, {0, 0, 0, 1}, transparent ? 1 : -1);
        image.SetWidth(10);
        image.SetHeight(10);
        auto target = Target(25, 25, clWhite);
        TCanvas canvas(*target);
        int changes = 0;
        canvas.OnChange = [&] { ++changes; };
        // The screen of 10 x 10 is repeated from (0, 0), so the frame's copies start at 3, 13 and
        // 23 across and at 4, 14 and 24 down.
        frame->DrawFrame(canvas, TRect{0, 0, 25, 25}, true, true);
        int tiles = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) {
                const int tx = x % 10 - 3, ty = y % 10 - 4;
                TColor want = clWhite;
                if (tx >= 0 && tx < 2 && ty >= 0 && ty < 2)
                    want = (tx == 1 && ty == 1) ? (transparent ? clWhite : clBlue) : clRed;
                EXPECT_EQ(target->Pixel(x, y), want) << x << "," << y << " transparent " << transparent;
                if (tx == 0 && ty == 0)
                    ++tiles;
            }
        EXPECT_EQ(tiles, 9);  // 3 across, 3 down, the last ones clipped
        // Only transparent tiled drawing changes the canvas as counted by this handler: exactly
        // once for all nine tiles, and never when the frame is opaque.
        EXPECT_EQ(changes, transparent ? 1 : 0);
    }
}

TEST(FrameDrawing, MaskedDrawingLeavesTransparentPixelsAndTheCanvasColours)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2, {clRed, Grey}, {0, 1, 1, 0}, 1);
    auto target = Target(4, 4, clLime);
    TCanvas canvas(*target);
    // These colours are set so the test can check afterwards that masked drawing puts the canvas's
    // text and background colours back.
    canvas.TextColor = RGBToColor(1, 2, 3);
    canvas.BackgroundColor = RGBToColor(4, 5, 6);
    frame->DrawFrame(canvas, TRect{0, 0, 4, 4}, false, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target->Pixel(x, y), (x / 2 == y / 2) ? clRed : clLime) << x << "," << y;
    EXPECT_EQ(canvas.TextColor, RGBToColor(1, 2, 3));
    EXPECT_EQ(canvas.BackgroundColor, RGBToColor(4, 5, 6));
    // Opaque drawing of the same frame covers everything.
    frame->DrawFrame(canvas, TRect{0, 0, 4, 4}, false, false);
    // Pixel (2, 0) comes from frame pixel (1, 0), whose index 1 is grey; opaque drawing paints it
    // even though it is the transparent index.
    EXPECT_EQ(target->Pixel(2, 0), Grey);
}

TEST(FrameDrawing, ImportedTransparentBitmapDrawsThroughItsMask)
{
    const TColor key = RGBToColor(0, 255, 1);
    TBitmap source(3, 2, pf32bit);
    const TColor colours[2][3] = {{clRed, key, Grey}, {key, clBlue, clRed}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.SetPixel(x, y, colours[y][x]);
    source.Transparent = true;
    source.SetTransparentColor(key);
    TGIFImage image;
    // The optimised reduction runs on this path, and the key colour must still be found after it
    // so the frame becomes transparent.
    image.FColorReductionMode = crmOptimized;
    TGIFSubImage* frame = image.FFrames->FrameAt(image.AppendFrame(&source));
    ASSERT_TRUE(frame->FIsTransparent);
    auto target = Target(3, 2, clWhite);
    TCanvas canvas(*target);
    frame->DrawFrame(canvas, TRect{0, 0, 3, 2}, false, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target->Pixel(x, y), colours[y][x] == key ? clWhite : colours[y][x]) << x << "," << y;
}

TEST(FrameDrawing, MaskedStretchCopy)
{
    TBitmap source(2, 2, pf32bit);
    source.SetPixel(0, 0, clRed);
    source.SetPixel(1, 0, clBlue);
    source.SetPixel(0, 1, clLime);
    source.SetPixel(1, 1, clWhite);
    // Rows are two bytes each; a set bit marks a transparent pixel, with bit 7 as column 0, so
    // 0x40 is column 1 and 0x80 is column 0.
    const uint8_t rows[] = {0x40, 0, 0x80, 0};  // (1, 0) and (0, 1) transparent
    auto mask = CreateMonochromeBitmap(2, 2, rows);
    struct Case {
        const char* name;
        TRect dest;
        std::vector<std::vector<char>> want;  // r, b, l, w for the source, . for untouched
    };
    const Case cases[] = {
        {"same size", {1, 1, 3, 3}, {{'.', '.', '.', '.'}, {'.', 'r', '.', '.'}, {'.', '.', 'w', '.'}, {'.', '.', '.', '.'}}},
        {"stretched", {0, 0, 4, 4}, {{'r', 'r', '.', '.'}, {'r', 'r', '.', '.'}, {'.', '.', 'w', 'w'}, {'.', '.', 'w', 'w'}}},
        {"clipped", {2, 2, 6, 6}, {{'.', '.', '.', '.'}, {'.', '.', '.', '.'}, {'.', '.', 'r', 'r'}, {'.', '.', 'r', 'r'}}},
    };
    for (const auto& c : cases) {
        auto target = Target(4, 4, clBlack);
        TCanvas canvas(*target);
        EXPECT_TRUE(MaskedStretchCopy(canvas, c.dest.Left, c.dest.Top, c.dest.Width(), c.dest.Height(), source, 0, 0,
                                      2, 2, *mask, 0, 0));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const char w = c.want[size_t(y)][size_t(x)];
                const TColor want = w == 'r' ? clRed : w == 'b' ? clBlue : w == 'l' ? clLime : w == 'w' ? clWhite : clBlack;
                EXPECT_EQ(target->Pixel(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace qv
