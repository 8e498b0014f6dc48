#pragma once
// The fourteen pictures of the shape library, drawn at run time: each one
// opaque on a white ground, 48 x 48 or 60 x 40 pixels. Shape 5 is the
// placeholder picture that every picture item starts with.

#include "platform/graphics/Bitmap32.h"

namespace qv {

inline constexpr int ShapeCount = 14;

// The component name of shape n (1 to 14): "B1" ... "B6", "b7", "B8" ...
const char* ShapeComponentName(int n);
// Shape n (1 to 14) in blend drawing mode; an empty bitmap outside.
TBitmap32 MakeShapePicture(int n);

}  // namespace qv
