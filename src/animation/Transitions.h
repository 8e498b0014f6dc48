#pragma once
// Transitions between alternations: short runs of frames inserted into the
// built animation that turn the last picture of one alternation into the
// first picture of the next (wipe, fade, vertical or horizontal split).

#include "platform/graphics/Bitmap32.h"

#include <cstdint>
#include <memory>

namespace qv {

class TBitmap;
class TGIFImage;

// Frames per transition.
constexpr int WipeFrameCount = 15;
constexpr int FadeFrameCount = 15;
constexpr int SplitFrameCount = 14;

// Bitmaps the transitions draw in. A caller that has bitmaps of the banner's
// size to spare hands them over, so that no run makes new ones; their
// pixels and drawing properties are not read.
struct TTransitionBitmaps {
    TBitmap32 Old;
    TBitmap32 Incoming;
    TBitmap32 Canvas;
};

// Inserts the transitions of kind `kind` (the item index of the transition
// combo: 1 wipe, 2 fade, 3 vertical split, 4 horizontal split; anything else
// changes nothing) after the last frame of alternation 1 and, with three
// alternations, after the last frame of alternation 2. The positions count
// from 0 in the frame list. Returns the image.
TGIFImage* ApplyTransition(TGIFImage* image, int kind, int32_t lastOfAlternation1, int32_t lastOfAlternation2,
                           bool threeAlternations, TTransitionBitmaps* work = nullptr);

// One kind of transition: the first run starts from the frame at oldPosition
// and is inserted at insertPosition; with three alternations a second run is
// inserted before the frame that stood at secondBoundary (moved back by the
// frames of the first run).
TGIFImage* WipeTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                          bool threeAlternations, TTransitionBitmaps* work = nullptr);
TGIFImage* FadeTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                          bool threeAlternations, TTransitionBitmaps* work = nullptr);
TGIFImage* VerticalSplitTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                                   bool threeAlternations, TTransitionBitmaps* work = nullptr);
TGIFImage* HorizontalSplitTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                                     bool threeAlternations, TTransitionBitmaps* work = nullptr);

// Appends an 8-bit bitmap as a frame, which keeps it as its rendered
// picture (interlaced, one graphic control extension with the delay,
// disposal "restore background" and the bitmap's transparent colour as
// index, the transparent flag off) and moves it to `position`. A failure
// leaves the image as it was and gives false.
bool AddTransitionFrame(TGIFImage* image, std::unique_ptr<TBitmap> bitmap, uint16_t delay, int position);

// Distance by which the halves of a split have moved at step n (1 to 14) for
// a side of `size` pixels (zero or negative), and the side of the first half.
int SplitOffset(int size, int n);
int SplitHalf(int size);

}  // namespace qv
