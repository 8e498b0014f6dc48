#pragma once
// Painting the banner's background and borders into a 32-bit bitmap. The
// main window gathers its settings into the plain records below, so that the
// design canvas and every animation frame paint through the same code.

#include "document/BannerTypes.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>

namespace qv {

// Size of the pattern bitmaps of a size preset; (0, 0) for a value outside
// the four presets.
TSize PatternSizeOfPreset(int preset);

// One channel of the gradient at position t of D: c1 + round((c2 - c1) / D * t),
// computed in extended precision (the quotient rounded to extended first,
// then the product), rounded to nearest with ties to even; only the low eight
// bits are kept. The last position (t = D - 1) stops one step short of c2.
uint8_t GradientChannel(uint8_t c1, uint8_t c2, int D, int t);
// The opaque pixel of the gradient from c1 to c2 (colour values taken as
// they are, system colours not resolved) at position t of D.
TColor32 GradientPixel(TColor c1, TColor c2, int D, int t);

// Inverse scale, in 16.16 fixed point, of a pattern side of `patternSide`
// pixels stretched over `bannerSide` pixels by bannerSide / (patternSide - 1):
// the single-precision scale is inverted in single precision, multiplied by
// 65536 and rounded to nearest (ties to even).
int32_t PatternInverseScale(int patternSide, int bannerSide);
// The pattern coordinate shown at banner coordinate `pos` for an inverse
// scale F: (pos * F + 32767) div 65536, so that an exact half rounds down.
int PatternSourceIndex(int pos, int32_t inverseScale);

// First row of the lower colour of a composed background of height H: H / 2
// rounded to nearest, ties to even (H = 1 gives 0: the single row is lower).
int ComposedSplitRow(int H);

struct TBackgroundInput {
    int Width = 0;                 // banner width W
    int Height = 0;                // banner height H
    int SizePreset = spStandard;   // selects the pattern size
    // The selected background radio; 0 when none is selected (white).
    int Kind = bgColor;
    TColor Solid = clWhite;        // Cl
    TColor Gradient1 = clWhite;    // cg1
    TColor Gradient2 = clWhite;    // cg2
    bool GradientHorizontal = true;  // dxH checked
    TColor Composed1 = clWhite;    // cc1, upper part
    TColor Composed2 = clWhite;    // cc2, lower part
    // The pattern bitmap (Tex). It is resized to the preset's pattern size
    // when the pattern background is painted; none paints nothing of it.
    TBitmap32* Pattern = nullptr;
    // The external picture (extimage), drawn unscaled at (0, 0); none leaves
    // the background white.
    const TBitmap32* Picture = nullptr;
};

// Sizes B to W x H and paints the background into it.
void RenderBackgroundTo(TBitmap32& B, const TBackgroundInput& in);

// Paints only the pattern part: B (already W x H) gets the pattern stretched
// by W / (w - 1) and H / (h - 1), sampled nearest-neighbour.
void RenderPatternTo(TBitmap32& B, const TBitmap32& pattern);

struct TBorderInput {
    bool Left = false;    // BrLeft
    bool Right = false;   // BrRight
    bool Top = false;     // BrTop
    bool Bottom = false;  // BrBottom
    TColor Color = TColor(0x00969696);  // clbord
};

// Draws the checked sides into B, placed by the design canvas's size
// Wc x Hc (B has that size for every caller), clipped to B. The corner
// (0, 0) belongs to the top side, both right corners to the right side and
// (0, Hc - 1) to the left and bottom sides.
void RenderBordersTo(TBitmap32& B, int Wc, int Hc, const TBorderInput& in);

}  // namespace qv
