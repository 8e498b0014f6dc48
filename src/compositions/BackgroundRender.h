#pragma once
// Painting a banner's background and borders into a 32-bit bitmap: the
// design canvas and every animation frame paint through the same code.

#include "document/Banner.h"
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

// Sizes B to W x H and paints a background into it; the pattern is
// stretched from the size of the preset's pattern files. A pattern of
// another size shows as it would once resized to that size: transparent
// black.
void RenderBackgroundTo(TBitmap32& B, int W, int H, int sizePreset, const TBackgroundSettings& in);
// The background of a banner.
void RenderBackgroundTo(TBitmap32& B, const TBanner& banner);

// Paints only the pattern part: B (already W x H) gets the pattern stretched
// by W / (w - 1) and H / (h - 1), sampled nearest-neighbour.
void RenderPatternTo(TBitmap32& B, const TBitmap32& pattern);

// Draws the checked sides into B, placed by the design canvas's size
// Wc x Hc (B has that size for every caller), clipped to B. The corner
// (0, 0) belongs to the top side, both right corners to the right side and
// (0, Hc - 1) to the left and bottom sides.
void RenderBordersTo(TBitmap32& B, int Wc, int Hc, const TBorderSettings& in);

}  // namespace qv
