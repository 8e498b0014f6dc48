// Rendering a frame's pixel indices into a cached 8-bit bitmap (with a 1-bit
// transparency mask), and drawing it stretched, tiled and through the mask.

#include "gif/GIFSubImageRender.h"

#include "gif/GIFColorReduction.h"
#include "gif/GIFDIB.h"
#include "gif/GIFDither.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Canvas.h"

#include <array>
#include <cstring>
#include <vector>

namespace qv {

namespace {

const char* const RenderingMessage = "Rendering...";

void ReportRendering(TGIFSubImage& frame, TProgressStage stage, uint8_t percent, bool redraw)
{
    if (TGIFImage* image = frame.Image())
        image->Progress(&frame, stage, percent, redraw, TRect{}, RenderingMessage);
}

// Running report at every 32nd row, with the rounded percentage of the rows
// done (the same rule as the import's).
void ReportRenderedRow(TGIFSubImage& frame, int y, int height)
{
    if (y % 32 == 0)
        ReportRendering(frame, TProgressStage::psRunning, static_cast<uint8_t>(MulDiv(y, 100, height)), false);
}

// Mask rows as a monochrome device bitmap holds them: padded to 16 bits,
// most significant bit first, bit set where the pixel is transparent.
class TMaskBuilder {
public:
    TMaskBuilder(int width, int height)
        : FWidth(width), FHeight(height), FRowBytes(RowByteWidth(width, 1, 16)),
          FBits(size_t(FRowBytes) * size_t(height), 0)
    {
    }
    void Set(int x, int y)
    {
        FBits[size_t(y) * size_t(FRowBytes) + size_t(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        FAny = true;
    }
    // The mask bitmap, or none when no bit is set.
    std::unique_ptr<TBitmap> Make() const
    {
        return FAny ? CreateMonochromeBitmap(FWidth, FHeight, FBits.data()) : nullptr;
    }

private:
    int FWidth;
    int FHeight;
    int FRowBytes;
    std::vector<uint8_t> FBits;
    bool FAny = false;
};

// Whether this rendering builds the mask, and the transparent index.
bool MaskWanted(const TGIFSubImage& frame, int& transparentIndex)
{
    transparentIndex = -1;
    if (!frame.FIsTransparent || !frame.FMaskStale || frame.FMaskBitmap)
        return false;
    if (!frame.FControlExtension)
        return false;
    transparentIndex = frame.FControlExtension->TransparentIndex();
    return true;
}

void PrepareTarget(TBitmap& target, int width, int height)
{
    if (int64_t(width) * int64_t(height) > 500000)
        target.SetPixelFormat(pf1bit);
}

}  // namespace

std::unique_ptr<TBitmap> CreateMonochromeBitmap(int width, int height, const uint8_t* rows16)
{
    auto bitmap = std::make_unique<TBitmap>(width, height, pf1bit);
    bitmap->SetPalette(BlackWhitePalette());
    const int rowBytes = RowByteWidth(width, 1, 16);
    const int copy = std::min(rowBytes, bitmap->RowBytes());
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap->ScanLine(y), rows16 + size_t(y) * size_t(rowBytes), size_t(copy));
    return bitmap;
}

void TGIFSubImage::RenderPlain(TBitmap& target)
{
    const int width = Width();
    const int height = Height();
    PrepareTarget(target, width, height);
    int transparent;
    const bool buildMask = MaskWanted(*this, transparent);
    FMaskStale = false;
    TMaskBuilder mask(buildMask ? width : 0, buildMask ? height : 0);
    TDIBWriter writer(target, PaletteHandle(), height, width, pf8bit);
    for (int y = 0; y < height; ++y) {
        ReportRenderedRow(*this, y, height);
        const uint8_t* src = ScanlineAt(y);
        std::memcpy(writer.RowAddress(y), src, size_t(width));
        if (buildMask)
            for (int x = 0; x < width; ++x)
                if (src[x] == transparent)
                    mask.Set(x, y);
    }
    writer.StoreIntoBitmap();
    writer.ReleaseDIB();
    if (buildMask)
        FMaskBitmap = mask.Make();
}

void TGIFSubImage::RenderDithered(TBitmap& target)
{
    const int width = Width();
    const int height = Height();
    PrepareTarget(target, width, height);
    int transparent;
    const bool buildMask = MaskWanted(*this, transparent);
    FMaskStale = false;
    TMaskBuilder mask(buildMask ? width : 0, buildMask ? height : 0);

    // The colours of the active table; an index past its end reads as
    // entry 0, as reading a colour from the table does (without a warning per
    // pixel).
    TGIFColorMap* map = ActiveColorMap();
    std::array<TColor, 256> colours{};
    if (map) {
        const TColor first = map->ColorAt(0);  // an empty table raises here
        for (int i = 0; i < 256; ++i)
            colours[size_t(i)] = i < map->Count() ? map->ColorAt(i) : first;
    }

    TNetscapeColorLookup lookup;
    TFloydSteinbergDitherer ditherer(width, lookup);
    uint8_t r, g, b;
    uint8_t fill = 0;
    if (buildMask) {
        const TColor c = colours[size_t(transparent)];
        fill = lookup.MapColor(GetRValue(c), GetGValue(c), GetBValue(c), r, g, b);
    }
    TDIBWriter writer(target, WebSafePalette(), height, width, pf8bit);
    for (int y = 0; y < height; ++y) {
        ReportRenderedRow(*this, y, height);
        const uint8_t* src = ScanlineAt(y);
        uint8_t* dst = writer.RowAddress(y);
        if (buildMask)
            std::memset(dst, fill, size_t(width));
        while (ditherer.FColumnIndex >= 0 && ditherer.FColumnIndex < width) {
            const int x = ditherer.FColumnIndex;
            if (buildMask && src[x] == transparent) {
                mask.Set(x, y);
                ditherer.StepColumn();
                continue;
            }
            const TColor c = colours[src[x]];
            dst[x] = ditherer.MapPixel(GetRValue(c), GetGValue(c), GetBValue(c), r, g, b);
        }
        ditherer.EndRow();
    }
    writer.StoreIntoBitmap();
    writer.ReleaseDIB();
    if (buildMask)
        FMaskBitmap = mask.Make();
}

TBitmap* TGIFSubImage::RenderedBitmap()
{
    if (FRenderedBitmap)
        return FRenderedBitmap.get();
    if (IsEmpty())
        return nullptr;
    ReportRendering(*this, TProgressStage::psStarting, 0, false);
    auto bitmap = std::make_unique<TBitmap>();
    auto reportFailure = [this] {
        try {
            ReportRendering(*this, TProgressStage::psEnding, 0, FImage && FImage->PaletteModified);
        } catch (...) {
            // The failure that is passing matters more than this report.
        }
    };
    try {
        if (FImage && FImage->DoesDither())
            RenderDithered(*bitmap);
        else
            RenderPlain(*bitmap);
    } catch (const EAbort&) {
        // A progress handler cancelled: no bitmap, and no error either.
        reportFailure();
        return nullptr;
    } catch (...) {
        reportFailure();
        throw;
    }
    FRenderedBitmap = std::move(bitmap);
    const bool paletteModified = FImage && FImage->PaletteModified;
    ReportRendering(*this, TProgressStage::psEnding, 100, paletteModified);
    if (paletteModified)
        FImage->Changed(FImage);
    return FRenderedBitmap.get();
}

TRect TGIFSubImage::ScaledFrameRect(const TRect& rect) const
{
    const int screenWidth = FImage ? FImage->GetWidth() : Width();
    const int screenHeight = FImage ? FImage->GetHeight() : Height();
    return TRect{rect.Left + MulDiv(Left(), rect.Width(), screenWidth),
                 rect.Top + MulDiv(Top(), rect.Height(), screenHeight),
                 rect.Left + MulDiv(Left() + Width(), rect.Width(), screenWidth),
                 rect.Top + MulDiv(Top() + Height(), rect.Height(), screenHeight)};
}

void TGIFSubImage::DrawFrame(TCanvas& canvas, const TRect& rect, bool tile, bool transparent)
{
    if (tile)
        PaintStretched(canvas, rect, tile, transparent);
    else
        PaintStretched(canvas, ScaledFrameRect(rect), tile, transparent);
}

void TGIFSubImage::PaintStretched(TCanvas& canvas, const TRect& rect, bool tile, bool transparent)
{
    const bool masked = transparent && FIsTransparent && HasTransparencyMask();
    TBitmap* bitmap = RenderedBitmap();
    if (!bitmap)
        return;
    const int width = Width();
    const int height = Height();
    // Tiles step by the logical screen; a screen without a size (a frame
    // outside any image) steps by the frame itself so the walk ends.
    int stepX = FImage ? FImage->GetWidth() : 0;
    int stepY = FImage ? FImage->GetHeight() : 0;
    if (stepX <= 0)
        stepX = std::max(width, 1);
    if (stepY <= 0)
        stepY = std::max(height, 1);
    auto forEachTile = [&](auto&& draw) {
        for (int x = rect.Left + Left(); x < rect.Right; x += stepX)
            for (int y = rect.Top + Top(); y < rect.Bottom; y += stepY)
                draw(x, y);
    };
    if (masked && FMaskBitmap) {
        const TBitmap& mask = *FMaskBitmap;
        if (tile)
            forEachTile([&](int x, int y) {
                MaskedStretchCopy(canvas, x, y, width, height, *bitmap, 0, 0, width, height, mask, 0, 0);
            });
        else
            MaskedStretchCopy(canvas, rect.Left, rect.Top, rect.Width(), rect.Height(), *bitmap, 0, 0, width,
                              height, mask, 0, 0);
        canvas.Changed();
    } else if (tile) {
        forEachTile([&](int x, int y) { canvas.StretchDraw(TRect{x, y, x + width, y + height}, *bitmap); });
    } else {
        canvas.StretchDraw(rect, *bitmap);
    }
}

bool MaskedStretchCopy(TCanvas& dest, int dx, int dy, int dw, int dh, const TBitmap& source, int sx, int sy,
                       int sw, int sh, const TBitmap& mask, int mx, int my)
{
    // Where the mask bit is 1 the destination stays; elsewhere the source
    // pixel lands. The canvas's colours are not touched, so they are the
    // same afterwards.
    TBitmap& target = dest.Target();
    const int srcW = source.Width(), srcH = source.Height();
    const int maskW = mask.Width(), maskH = mask.Height();
    const bool maskIndexed = mask.PixelFormat() == pf1bit || mask.PixelFormat() == pf4bit ||
                             mask.PixelFormat() == pf8bit;
    ForEachStretchedPixel(dest.ClipRect(), dx, dy, dw, dh, sx, sy, sw, sh, [&](int x, int y, int srcX, int srcY) {
        if (srcX < 0 || srcY < 0 || srcX >= srcW || srcY >= srcH)
            return;
        const int maskX = mx + (srcX - sx), maskY = my + (srcY - sy);
        if (maskX >= 0 && maskY >= 0 && maskX < maskW && maskY < maskH) {
            const bool set = maskIndexed ? mask.PixelIndex(maskX, maskY) != 0
                                         : (mask.Pixel(maskX, maskY) & 0xFFFFFF) != 0;
            if (set)
                return;
        }
        target.SetPixel(x, y, source.Pixel(srcX, srcY));
    });
    return true;
}

}  // namespace qv
