#pragma once
// Moving animation frames between the 32-bit bitmaps the renderers draw on
// and the platform bitmaps that colour reduction and frame import take.

#include <memory>

namespace qv {

class TBitmap;
class TBitmap32;

// dst becomes a 24-bit bitmap of src's size with src's colour channels
// (alpha dropped): no colour is lost on the way to the colour reduction.
void CopyBitmap32ToBitmap(const TBitmap32& src, TBitmap& dst);

// dst takes src's size and colours, every pixel opaque.
void CopyBitmapToBitmap32(const TBitmap& src, TBitmap32& dst);

// The reduction every animation frame goes through: an optimised palette of
// at most 256 colours, each pixel the nearest palette colour, as a new 8-bit
// bitmap. The source is left in 24 bits per pixel.
std::unique_ptr<TBitmap> ReduceFrameColors(TBitmap& source);
// The same reduction straight from the colour channels of a 32-bit frame,
// which is only read: the same bitmap as ReduceFrameColors gives for the
// frame copied to 24 bits (CopyBitmap32ToBitmap), without that copy.
std::unique_ptr<TBitmap> ReduceFrame32Colors(const TBitmap32& source);

}  // namespace qv
