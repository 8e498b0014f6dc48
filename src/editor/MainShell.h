#pragma once
// Helpers of the main window's shell.

#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"

namespace qv {

// The gradient of a side panel's header: from c1 at the top towards c2, the
// last rows (a twentieth of the height) turning back from c2 towards c1.
// Channels are worked out separately and kept to their low 8 bits.
TBitmap32 MakeHeaderStrip(int width, int height, TColor c1, TColor c2);

}  // namespace qv
