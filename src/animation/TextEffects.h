#pragma once
// The text effects: what one step of the entrance of text #1 or of
// alternation k (1 to 3) of the alternating text draws over its frame's
// skeleton (FrameLayers.h). The steps each effect takes are listed by the
// animation builder (EntranceSteps, AlternationSteps).

#include "document/Banner.h"
#include "document/BannerTypes.h"

namespace qv {

class TBitmap32;

// The layer of one step over a frame holding the skeleton of its family
// (DrawFrameSkeleton, and for the alternations DrawAlternationSkeletonText
// too): the animated line at its step, then the borders. The entrance sweep
// uncovers the line in seven parts; an entrance of teNone (or an unknown
// effect) draws nothing and gives false. An alternation of teNone (or an
// unknown effect) draws the line at its still position; the alternation
// sweep uncovers an eighth of the line per step over its seven steps, so its
// last frame may still hide the lowest rows.
bool DrawEntranceLayer(TBitmap32& frame, const TBanner& banner, TTextEffect effect, int step);
void DrawAlternationLayer(TBitmap32& frame, const TBanner& banner, TTextEffect effect, int step, int k);

}  // namespace qv
