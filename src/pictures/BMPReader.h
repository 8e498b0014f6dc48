#pragma once
// Windows BMP pictures, read by our own reader: every header kind from the
// core header to the fifth version, 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, run-length (RLE8, RLE4) and bit-field pixels.

#include "platform/graphics/Bitmap32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

void ReadBMPPicture(const uint8_t* data, size_t size, TBitmap32& target);

// The run-length data of an RLE8 bitmap (or RLE4 when four) decoded into
// the palette indices of a width x height picture, rows bottom-up; pixels
// that no run writes stay 0. Raises EInvalidGraphic when the data ends
// before its end-of-picture code or leads past the last row. Returns the
// steps taken, one per code read and one per pixel written: never more
// than size / 2 + width x height, since a run or a move past the edge of
// the picture is cut there.
uint64_t DecodeBitmapRLE(const uint8_t* data, size_t size, int width, int height, bool four,
                         std::vector<uint8_t>& indices);

}  // namespace qv
