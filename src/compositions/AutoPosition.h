#pragma once
// Automatic text positions: where a text is placed when its position slot is
// automatic. The design canvas and every animation frame use them.

#include "platform/graphics/Geometry.h"

namespace qv {

// Which text of a composition is placed.
enum TTextRole {
    trText1,       // the fixed text #1 of compositions 2 and 3
    trAlternating  // the alternating text (text #1 in composition 1, text #2 otherwise)
};

// The automatic position of a text of extent tw x th on a W x H banner.
// Composition 1 and 3 centre horizontally (composition 1 vertically as well),
// rounding the halved difference to nearest with ties to even; composition 2
// places at fixed fractions of the banner. Values may be negative when the
// text is larger than the banner. A composition outside 1 to 3 gives (0, 0).
TPoint AutoTextPosition(int composition, TTextRole role, int W, int H, int tw, int th);

// The design canvas of composition 1 centres by truncating the halved
// difference toward zero instead.
TPoint CanvasCentredPosition(int W, int H, int tw, int th);

}  // namespace qv
