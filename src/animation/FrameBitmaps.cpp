#include "animation/FrameBitmaps.h"

#include "gif/GIFColorReduction.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <array>

namespace qv {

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

std::unique_ptr<TBitmap> ReduceFrame32Colors(const TBitmap32& source)
{
    return ReduceBitmap32Colors(source, crmOptimized, dtmNearest, 8, HPALETTE());
}

}  // namespace qv
