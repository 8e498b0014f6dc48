#pragma once
// Drawing helpers of frame rendering.

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <memory>

namespace qv {

class TCanvas;

// Copies source rectangle (sx, sy, sw, sh) stretched onto destination
// rectangle (dx, dy, dw, dh) through a 1-bit mask of the source's size read
// from (mx, my): where the mask bit is 1 the destination stays, where it is 0
// it takes the source. The canvas's text and background colours are the same
// afterwards. Returns true.
bool MaskedStretchCopy(TCanvas& dest, int dx, int dy, int dw, int dh, const TBitmap& source, int sx, int sy,
                       int sw, int sh, const TBitmap& mask, int mx, int my);

// A monochrome bitmap (1 plane, 1 bit: colour table black, white) from rows
// padded to a multiple of 16 bits, most significant bit first.
std::unique_ptr<TBitmap> CreateMonochromeBitmap(int width, int height, const uint8_t* rows16);

}  // namespace qv
