#pragma once
// What the format readers of the registry share: their errors, the check of
// a picture's sides, and the hand-over of finished pixels to the target.

#include "pictures/PictureFormats.h"

#include <algorithm>
#include <cstdint>

namespace qv {

// Raises EInvalidGraphic with one of the registry's messages.
[[noreturn]] void RaisePictureError(const char* message);
// Sides of 1 to MaxPictureSide pass; others raise PictureSizeMessage.
void CheckPictureSides(int64_t width, int64_t height);
// The outcome of a decoder: 0 is success, 2 sides out of range
// (PictureSizeMessage), any other code a damaged or incomplete file
// (DamagedPictureMessage).
void CheckDecodedPicture(int code);

// Hands finished pixels to the target: size and pixels change, the drawing
// properties stay.
template <typename Pixels>
void DeliverPicture(TBitmap32& target, int width, int height, const Pixels& pixels)
{
    // Every pixel is copied: nothing is cleared first.
    target.PrepareForWriting(width, height);
    std::copy(pixels.begin(), pixels.end(), target.Bits());
}

}  // namespace qv
