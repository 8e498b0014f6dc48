#pragma once
// The platform canvas: a drawing surface over a platform bitmap, with the
// few device-context operations that frame drawing needs (stretched copies,
// the text and background colours that monochrome copies use, a clip
// rectangle and a change notification). Pixels are written through the
// bitmap's own colour access, so the target may have any pixel format;
// direct-colour targets (24 or 32 bits) keep every colour exactly.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace qv {

class TCanvas {
public:
    explicit TCanvas(TBitmap& target) : FTarget(target) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBitmap& Target() const { return FTarget; }
    // The whole target.
    TRect BoundsRect() const { return TRect{0, 0, FTarget.Width(), FTarget.Height()}; }
    // The part of the target that drawing reaches: the whole target unless
    // the clip was narrowed. Pixels outside it stay as they are.
    TRect ClipRect() const { return FClipped ? IntersectRect(FClip, BoundsRect()) : BoundsRect(); }
    // Narrows the clip to rect (within the target).
    void SetClipRect(const TRect& rect)
    {
        FClip = rect;
        FClipped = true;
    }

    // Copies the whole source into rect, stretched by nearest pixel (target
    // pixel x takes source column (x - rect.Left) * source width / rect
    // width), clipped to the clip rectangle. An empty source or rect draws
    // nothing.
    void StretchDraw(const TRect& rect, const TBitmap& source);

    // Colours a monochrome source takes when it is copied onto a colour
    // target: bit 0 the text colour, bit 1 the background colour.
    TColor TextColor = clBlack;
    TColor BackgroundColor = clWhite;

    // The canvas's change notification.
    std::function<void()> OnChange;
    void Changed()
    {
        if (OnChange)
            OnChange();
    }

private:
    friend class TCanvasClip;
    TBitmap& FTarget;
    TRect FClip;
    bool FClipped = false;
};

// Narrows a canvas's clip to a rectangle (within its clip) for the lifetime
// of the object, then gives the canvas its own clip back.
class TCanvasClip {
public:
    TCanvasClip(TCanvas& canvas, const TRect& rect)
        : FCanvas(canvas), FClip(canvas.FClip), FClipped(canvas.FClipped)
    {
        canvas.SetClipRect(IntersectRect(rect, canvas.ClipRect()));
    }
    ~TCanvasClip()
    {
        FCanvas.FClip = FClip;
        FCanvas.FClipped = FClipped;
    }
    TCanvasClip(const TCanvasClip&) = delete;
    TCanvasClip& operator=(const TCanvasClip&) = delete;

private:
    TCanvas& FCanvas;
    TRect FClip;
    bool FClipped;
};

// Nearest-pixel stretch of source rectangle (sx, sy, sw, sh) onto target
// rectangle (dx, dy, dw, dh): target pixel (x, y) takes source pixel
// (sx + (x - dx) * sw / dw, sy + (y - dy) * sh / dh). Clipped to the target;
// source pixels outside the source are skipped.
template <typename PixelFn>
void ForEachStretchedPixel(const TRect& clip, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                           PixelFn fn)
{
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const int x0 = std::max(dx, clip.Left), x1 = std::min(dx + dw, clip.Right);
    const int y0 = std::max(dy, clip.Top), y1 = std::min(dy + dh, clip.Bottom);
    for (int y = y0; y < y1; ++y) {
        const int srcY = sy + int(int64_t(y - dy) * sh / dh);
        for (int x = x0; x < x1; ++x) {
            const int srcX = sx + int(int64_t(x - dx) * sw / dw);
            fn(x, y, srcX, srcY);
        }
    }
}

}  // namespace qv
