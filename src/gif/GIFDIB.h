#pragma once
// Row access to bitmaps for the colour machinery: a reader that converts an
// existing bitmap to a pixel format in place and hands out its rows, and a
// writer that builds an 8-bit (with colour table) or 24-bit device-independent
// bitmap in memory and loads it into a bitmap when it is released.

#include "gif/GIFUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

class TDIB {
public:
    TDIB(TBitmap& bitmap, TPixelFormat format) : FBitmap(bitmap), FPixelFormat(format) {}
    virtual ~TDIB() = default;
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;

    // Address of a row, row 0 at the top.
    virtual uint8_t* RowAddress(int row) = 0;
    TBitmap& Bitmap() const { return FBitmap; }
    TPixelFormat PixelFormat() const { return FPixelFormat; }

protected:
    TBitmap& FBitmap;
    TPixelFormat FPixelFormat;
};

class TDIBReader : public TDIB {
public:
    // Converts the bitmap to the format in place; it keeps that format.
    TDIBReader(TBitmap& bitmap, TPixelFormat format);
    uint8_t* RowAddress(int row) override;
};

class TDIBWriter : public TDIB {
public:
    // Only pf8bit and pf24bit ("Unsupported PixelFormat"); width and height
    // not 0 ("Invalid image dimensions").
    TDIBWriter(TBitmap& target, const HPALETTE& palette, int height, int width, TPixelFormat format);
    // Stores the DIB into the target bitmap (when rows were touched) and
    // releases it.
    ~TDIBWriter() override;

    uint8_t* RowAddress(int row) override;

    // Bytes of the information header block (40, or 1064 with the colour table).
    int HeaderSize() const { return FHeaderSize; }
    int PixelSize() const { return FPixelSize; }
    const uint8_t* HeaderBlock() const { return FHeader.empty() ? nullptr : FHeader.data(); }
    const uint8_t* PixelMemory() const { return FPixels.empty() ? nullptr : FPixels.data(); }

    void StoreIntoBitmap();
    void ReleaseDIB();

private:
    void EnsureDIB();
    void AllocateDIB();

    std::vector<uint8_t> FHeader;
    std::vector<uint8_t> FPixels;
    int FHeaderSize;
    int FPixelSize = 0;
    HPALETTE FPalette;
    int FHeight;
    int FWidth;
};

// Rewrites count palette entries (red, green, blue, flags) in place as colour
// table entries (blue, green, red, 0).
void PaletteToColorTable(uint8_t* entries, int count);

}  // namespace qv
