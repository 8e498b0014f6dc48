#pragma once
// What every animation frame shares: the frame skeleton, the text line that
// a frame animates, its attributes and its still position. The text effect
// layers are built on these; all of them draw from a banner value.

#include "compositions/AutoPosition.h"
#include "compositions/CompositionRender.h"
#include "document/Banner.h"
#include "platform/graphics/Geometry.h"

#include <QString>

#include <array>

namespace qv {

class TBitmap32;

// The two families of frames: the entrance of text #1, and one alternation
// of the alternating text.
enum TFrameFamily { ffEntrance, ffAlternation };

// The position slot of alternation k (1, 2, 3 use slots 0, 1, 3).
int AlternationSlot(int k);

// The line a frame animates and where it comes from.
struct TFrameLine {
    int Row = 0;    // text row
    int Line = 0;   // line of the row's members
    int Slot = 0;   // position slot
    QString Text;   // the line of the row's Values
    QString Shadow; // the line of the row's shadow member
};

// Entrance: line 0 of text #1, slot 2. Alternation k: line k - 1 of the
// alternating text, slot 0, 1 or 3.
TFrameLine FrameLineOf(const TBanner& banner, TFrameFamily family, int k);

// Skeleton of an entrance frame drawn into a bitmap (resized to the banner,
// its font set to the design canvas's): the background and the pictures
// (composition 2). One skeleton serves every frame of a phase: the steps of
// a phase differ only in the layers drawn over it, the frame's own text and
// the borders.
void DrawFrameSkeleton(TBitmap32& frame, const TBanner& banner);
// What the alternation skeleton adds to the entrance skeleton: text #1 in
// compositions 2 and 3.
void DrawAlternationSkeletonText(TBitmap32& frame, const TBanner& banner);

// The pictures of a composition-2 banner, each with its transparency, at
// their positions. The banner's pictures are left as they are.
void DrawImageItems(TBitmap32& frame, const TBanner& banner);
// Applies to the bitmaps of the pictures a frame shows the transparency
// that drawing them gives (PreparePictureAlpha): the state the editor's own
// picture components are left in once its frames are drawn.
void PrepareFramePictures(const std::array<TBitmap32*, MaxPictureItems>& pictures, const TBanner& banner);
// Text #1 (line 0) at its still position, as alternation frames show it.
void DrawFirstText(TBitmap32& frame, const TBanner& banner);
// The borders, placed by the design canvas's size.
void DrawFrameBorders(TBitmap32& frame, const TBanner& banner);

}  // namespace qv
