#pragma once
// JPEG pictures, through libjpeg: grey, colour and CMYK (Adobe's inverted
// samples too).

#include "platform/graphics/Bitmap32.h"

#include <cstddef>
#include <cstdint>

namespace qv {

// The most scans a JPEG is read with; one with more is refused as damaged.
// Every scan makes the decoder visit every block of the components it
// covers, whatever the scan holds, so a small file of thousands of empty
// scans would cost the decoder minutes, and hours at the largest file size.
// Encoders write 6 (grey) or 10 (colour) scans with libjpeg's progression,
// 18 for CMYK, and tuned progressions a few more: a hundred is far past
// them, and the decoder's work for a hundred scans stays within a few
// times that of an ordinary progressive picture of the same size.
inline constexpr int MaxJPEGScans = 100;

void ReadJPEGPicture(const uint8_t* data, size_t size, TBitmap32& target);

// The scans the reader has begun in this process, those of refused files
// included: a count of the decoder's work that tests compare before and
// after a read.
int64_t JPEGScansBegun();

}  // namespace qv
