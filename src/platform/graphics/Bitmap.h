#pragma once
// The platform bitmap: a picture of a given pixel format with, for the
// indexed formats, a colour table (its palette).
//
// Pixel rows are stored top row first, each row padded to a multiple of 4
// bytes. Row layouts: 1 bit per pixel most significant bit first; 4 bits high
// nibble first; 8 bits one index per pixel; 15 bits x-r5-g5-b5 and 16 bits
// r5-g6-b5 as little-endian words; 24 bits blue, green, red; 32 bits (and
// the device format) blue, green, red, unused.

#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/UnclearedAllocator.h"
#include "platform/system/SysUtils.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QImage;

namespace qv {

QV_DECLARE_EXCEPTION(EInvalidGraphicOperation, EInvalidOperation);

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// Bits per pixel of a format (the device format is 32 bits here).
int PixelFormatBits(TPixelFormat format);

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    TBitmap(int width, int height, TPixelFormat format = pfDevice);
    // Moving takes the picture (size, format, pixels, colour table,
    // transparency); the events stay with the object they were set on.
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;
    const char* ClassName() const override { return "TBitmap"; }

    // From another bitmap: size, format, pixels, colour table, transparency.
    // No source empties the bitmap.
    void Assign(const TPersistent* source) override;
    // Stretches the bitmap into the rectangle of the canvas.
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
    int GetWidth() const override { return FWidth; }
    int GetHeight() const override { return FHeight; }
    // Keeps the pixels that still fit; new pixels are 0.
    void SetWidth(int value) override { SetSize(value, FHeight); }
    void SetHeight(int value) override { SetSize(FWidth, value); }
    void SetSize(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // The colour table as a palette for indexed formats; the palette set on
    // a direct-colour bitmap otherwise; an empty handle when there is none.
    HPALETTE GetPalette() override;
    // Indexed formats: the colour table becomes the palette's entries (at
    // most 2^bits), the rest of the table black. Pixels keep their indices.
    void SetPalette(HPALETTE palette) override;
    const std::vector<TPaletteEntry>& ColorTable() const { return FColorTable; }

    // Windows BMP file (BITMAPINFOHEADER, uncompressed 1/4/8/24/32 bits).
    // The reader checks every size and raises EInvalidGraphic on a bad file.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;

    // A new picture whose pixels the caller writes in full next: size,
    // format and colour table are replaced (an indexed format's table is
    // padded with black to 2^bits entries), and the rows are left as they
    // come from memory but for the padding at their ends, which is 0. The
    // transparency settings stay. Sizes as SetSize; a zero side empties.
    void PrepareForWriting(int width, int height, TPixelFormat format, std::vector<TPaletteEntry> colorTable);

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels in place. Into an indexed format the colours map to
    // the nearest entry of the bitmap's colour table (a default table when it
    // has none); between indexed formats indices that fit are kept.
    void SetPixelFormat(TPixelFormat format);
    int BitsPerPixel() const { return PixelFormatBits(FPixelFormat); }
    int RowBytes() const { return FRowBytes; }

    // Row 0 is the top row. Out of range: EInvalidGraphicOperation
    // "Indice ligne hors limites".
    uint8_t* ScanLine(int row);
    const uint8_t* ScanLine(int row) const;

    // Colour of a pixel as 00BBGGRR; SetPixel picks the nearest entry on
    // indexed formats.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // Index of a pixel on indexed formats.
    int PixelIndex(int x, int y) const;
    void SetPixelIndex(int x, int y, int index);

    // Transparent colour: the fixed colour when one was set, else the colour
    // of the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    // Monochrome mask of the transparent colour: pf1bit, colour table black,
    // white, index 1 where the pixel has the transparent colour.
    std::unique_ptr<TBitmap> CreateMask() const;

    QImage ToQImage() const;
    // The pixels of area (the part of it within the bitmap).
    QImage ToQImage(const TRect& area) const;

private:
    void Reallocate(int width, int height, TPixelFormat format, bool keep);
    static std::vector<TPaletteEntry> DefaultColorTable(int bits);

    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    int FRowBytes = 0;
    // Every path that makes room either clears it or writes all of it.
    std::vector<uint8_t, TUnclearedAllocator<uint8_t>> FBits;
    std::vector<TPaletteEntry> FColorTable;
    bool FFixedTransparentColor = false;
    TColor FTransparentColor = 0;
};

}  // namespace qv
