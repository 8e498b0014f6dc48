/*
 * Copies a whole bitmap onto the canvas's target, stretched by nearest pixel and clipped to the
 * canvas's clip rectangle, writing each pixel through the target's own SetPixel.
 */
#include "platform/graphics/Canvas.h"

namespace qv {

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& source)
{
    // An empty rect needs no test here: ForEachStretchedPixel returns when its width or height is
    // not positive.
    if (source.GetEmpty())
        return;
    const int sw = source.Width(), sh = source.Height();
    ForEachStretchedPixel(ClipRect(), rect.Left, rect.Top, rect.Width(), rect.Height(), 0, 0, sw, sh,
                          [&](int x, int y, int srcX, int srcY) {
                              if (srcX >= 0 && srcY >= 0 && srcX < sw && srcY < sh)
                                  FTarget.SetPixel(x, y, source.Pixel(srcX, srcY));
                          });
}

}  // namespace qv
