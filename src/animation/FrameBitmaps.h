#pragma once
// Moving animation frames between the 32-bit bitmaps the renderers draw on
// and the platform bitmaps that colour reduction and frame import take.

#include <memory>

namespace qv {

class TBitmap;
class TBitmap32;

// dst takes src's size and colours, every pixel opaque.
void CopyBitmapToBitmap32(const TBitmap& src, TBitmap32& dst);

// The reduction every animation frame goes through, straight from the
// colour channels of the 32-bit frame, which is only read: an optimised
// palette of at most 256 colours, each pixel the nearest palette colour, as
// a new 8-bit bitmap (the bitmap the reduction of the frame's colours in 24
// bits per pixel gives).
std::unique_ptr<TBitmap> ReduceFrame32Colors(const TBitmap32& source);

}  // namespace qv
