#pragma once
// A bitmap whose pixels name their own place: pixel (x, y) of a w x h bitmap
// encodes x in red and green (x = r + 256 g) and y in blue, so the source of
// every sampled pixel can be read back.

#include "platform/graphics/Bitmap32.h"

namespace qv::test {

inline TBitmap32 Coordinates(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x & 0xFF), uint8_t(x >> 8), uint8_t(y)));
    return b;
}
inline int SourceX(TColor32 p) { return RedComponent(p) + 256 * GreenComponent(p); }
inline int SourceY(TColor32 p) { return BlueComponent(p); }

}  // namespace qv::test
