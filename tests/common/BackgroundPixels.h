#pragma once
// What a background shows at one point of a canvas, worked out from its
// settings for that point alone (the colour of the gradient's row or column
// there, the half of a composed background it lies in, the pattern pixel it
// maps to, the picture's pixel), for tests that look at whole canvases: a
// background painted upside down, mirrored or from the wrong settings shows
// other pixels.

#include "compositions/BackgroundRender.h"
#include "document/ColorText.h"

#include <array>

namespace qv::test {

inline TColor32 ExpectedBackgroundPixel(const TBackgroundSettings& bg, int sizePreset, int W, int H, int x, int y)
{
    switch (bg.Kind) {
    case bgColor:
        return ToColor32(bg.Solid);
    case bgGradient:
        return bg.GradientHorizontal() ? GradientPixel(bg.Gradient1, bg.Gradient2, W, x)
                                     : GradientPixel(bg.Gradient1, bg.Gradient2, H, y);
    case bgComposed:
        return ToColor32(y < ComposedSplitRow(H) ? bg.Composed1 : bg.Composed2);
    case bgTexture: {
        const TSize size = PatternSizeOfPreset(sizePreset);
        return bg.Pattern->Pixel(PatternSourceIndex(x, PatternInverseScale(size.cx, W)),
                                 PatternSourceIndex(y, PatternInverseScale(size.cy, H)));
    }
    case bgImage: {
        // Drawn as it is, unscaled, at the top left.
        const TBitmap32& picture = bg.Picture->Bitmap();
        return x < picture.Width() && y < picture.Height() ? picture.Pixel(x, y) : clWhite32;
    }
    default:
        return clWhite32;
    }
}

// Points two pixels in from each corner: inside any border, away from the
// texts and pictures of the compositions' defaults.
inline std::array<TPoint, 4> InnerCorners(int W, int H)
{
    return {TPoint{2, 2}, TPoint{W - 3, 2}, TPoint{2, H - 3}, TPoint{W - 3, H - 3}};
}

}  // namespace qv::test
