#pragma once
// GIF pictures, through the GIF unit: the first frame as it shows on the
// logical screen, its transparent pixels and the screen it leaves uncovered
// with alpha 0.

#include "platform/graphics/Bitmap32.h"

#include <cstddef>
#include <cstdint>

namespace qv {

// Only the first frame is decoded: the file is not read past it, so damage
// in later frames goes unnoticed. Returns the pixels of the frames decoded
// (the first frame's).
int64_t ReadGIFPicture(const uint8_t* data, size_t size, TBitmap32& target);

}  // namespace qv
