#pragma once
// PNG pictures, through libpng: every colour type and depth, interlaced or
// not, with their alpha.

#include "platform/graphics/Bitmap32.h"

#include <cstddef>
#include <cstdint>

namespace qv {

// Reading stops with the picture's last row; returns how many of the bytes
// were read (what follows the last row is left unread).
size_t ReadPNGPicture(const uint8_t* data, size_t size, TBitmap32& target);

}  // namespace qv
