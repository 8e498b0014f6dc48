#pragma once
// Pictures appended to an animation as the builder appends them, and the
// frames of an animation as pictures: shared by the transition tests and
// the transition-sheets tool.

#include "animation/FrameBitmaps.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <cstdint>

namespace qv {

// Appends a picture as the builder does: reduced, with one control
// extension.
inline void AppendPicture(TGIFImage& gif, const TBitmap32& picture, uint16_t delay = 0)
{
    const int i = gif.AppendBitmap(ReduceFrame32Colors(picture));
    TGIFSubImage* frame = gif.Frames()->FrameAt(i);
    auto* gce = new TGIFGraphicControlExtension(frame);
    frame->FFrameExtensions->AppendItem(gce);
    gce->SetFrameDelay(delay);
}

inline TBitmap32 PictureAt(TGIFImage& gif, int position)
{
    TBitmap32 b;
    CopyBitmapToBitmap32(*gif.Frames()->FrameAt(position)->RenderedBitmap(), b);
    return b;
}

}  // namespace qv
