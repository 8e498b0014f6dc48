#pragma once
// JPEG pictures, through libjpeg: grey, colour and CMYK (Adobe's inverted
// samples too).

#include "platform/graphics/Bitmap32.h"

#include <cstddef>
#include <cstdint>

namespace qv {

void ReadJPEGPicture(const uint8_t* data, size_t size, TBitmap32& target);

}  // namespace qv
