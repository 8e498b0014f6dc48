#include "animation/FrameBitmaps.h"

#include "gif/GIFColorReduction.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <array>

namespace qv {

void CopyBitmap32ToBitmap(const TBitmap32& src, TBitmap& dst)
{
    // Every pixel is written below: the rows are not cleared first. A table
    // set on a direct-colour bitmap stays; an indexed one goes.
    const TPixelFormat old = dst.PixelFormat();
    const bool indexed = old == pf1bit || old == pf4bit || old == pf8bit;
    dst.PrepareForWriting(src.Width(), src.Height(), pf24bit,
                          indexed ? std::vector<TPaletteEntry>{} : dst.ColorTable());
    for (int y = 0; y < src.Height(); ++y) {
        const TColor32* in = src.ScanLine(y);
        uint8_t* out = dst.ScanLine(y);
        for (int x = 0; x < src.Width(); ++x) {
            // Rows of a 24-bit bitmap hold blue, green, red.
            out[3 * x] = static_cast<uint8_t>(in[x]);
            out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
        }
    }
}

void CopyBitmapToBitmap32(const TBitmap& src, TBitmap32& dst)
{
    // Every pixel is written below: nothing is cleared first.
    dst.PrepareForWriting(src.Width(), src.Height());
    const bool indexed = src.PixelFormat() == pf8bit && !src.ColorTable().empty();
    // The common case (rendered GIF frames): the opaque colour of every
    // index, an index past the table reading as entry 0.
    std::array<TColor32, 256> colours{};
    if (indexed) {
        const auto& table = src.ColorTable();
        for (size_t i = 0; i < colours.size(); ++i) {
            const TPaletteEntry& e = table[i < table.size() ? i : 0];
            colours[i] = Color32(e.peRed, e.peGreen, e.peBlue);
        }
    }
    for (int y = 0; y < src.Height(); ++y) {
        TColor32* out = dst.ScanLine(y);
        if (indexed) {
            const uint8_t* in = src.ScanLine(y);
            for (int x = 0; x < src.Width(); ++x)
                out[x] = colours[in[x]];
        } else {
            for (int x = 0; x < src.Width(); ++x)
                out[x] = Color32(src.Pixel(x, y));
        }
    }
}

std::unique_ptr<TBitmap> ReduceFrameColors(TBitmap& source)
{
    return ReduceBitmapColors(source, crmOptimized, dtmNearest, 8, HPALETTE());
}

std::unique_ptr<TBitmap> ReduceFrame32Colors(const TBitmap32& source)
{
    return ReduceBitmap32Colors(source, crmOptimized, dtmNearest, 8, HPALETTE());
}

}  // namespace qv
