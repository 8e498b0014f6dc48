#pragma once
// Colour values as the banner document stores them: 00BBGGRR, with the
// system colours as negative values ($FF000000 + index).

#include <cstdint>

namespace qv {

using TColor = int32_t;
// 32-bit pixel AARRGGBB.
using TColor32 = uint32_t;

}  // namespace qv
