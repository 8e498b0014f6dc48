#pragma once
// JPEG pictures, through libjpeg: grey, colour and CMYK (Adobe's inverted
// samples too).

#include "platform/graphics/Bitmap32.h"

#include <cstddef>
#include <cstdint>

namespace qv {

// The most scans a JPEG is read with; one with more is refused as damaged.
// Every scan makes the decoder visit every block of the components it
// covers, whatever the scan holds: 100 KB of 10,000 empty scans over
// 4096 x 4096 pixels cost it over ten seconds, a file of the largest size
// hours. Encoders write 6 (grey) or 10 (colour) scans with libjpeg's
// progression, 18 for CMYK, and tuned progressions a few more: a hundred
// is far past them, and a hundred scans cost the decoder no more than a
// few times an ordinary progressive picture of the same size.
inline constexpr int MaxJPEGScans = 100;

void ReadJPEGPicture(const uint8_t* data, size_t size, TBitmap32& target);

// The scans the reader has begun in this process, those of refused files
// included: a count of the decoder's work that tests compare before and
// after a read.
int64_t JPEGScansBegun();

}  // namespace qv
