#pragma once
// The text effect frame renderers: one whole frame of a banner for one step
// of the entrance of text #1 or of alternation k (1 to 3) of the
// alternating text. The steps each effect takes are listed by the animation
// builder (EntranceSteps, AlternationSteps).

#include "document/Banner.h"
#include "document/BannerTypes.h"

#include <memory>

namespace qv {

class TBitmap32;

std::unique_ptr<TBitmap32> IntroFrameZoomIn(const TBanner& banner, int step);
std::unique_ptr<TBitmap32> IntroFrameZoomOut(const TBanner& banner, int step);
std::unique_ptr<TBitmap32> IntroFrameLetters(const TBanner& banner, int step);
std::unique_ptr<TBitmap32> IntroFrameFade(const TBanner& banner, int step, bool fadeOut);
std::unique_ptr<TBitmap32> IntroFrameDoubleFade(const TBanner& banner, int step);
std::unique_ptr<TBitmap32> IntroFrameFadeZoom(const TBanner& banner, int step);
std::unique_ptr<TBitmap32> IntroFrameScroll(const TBanner& banner, int step);
// The sweep uncovers the line in stepCount parts (the entrance uses its
// seven steps).
std::unique_ptr<TBitmap32> IntroFrameSweep(const TBanner& banner, int step, int stepCount);

std::unique_ptr<TBitmap32> AltFrameZoomIn(const TBanner& banner, int step, int k);
std::unique_ptr<TBitmap32> AltFrameZoomOut(const TBanner& banner, int step, int k);
std::unique_ptr<TBitmap32> AltFrameLetters(const TBanner& banner, int step, int k);
std::unique_ptr<TBitmap32> AltFrameFade(const TBanner& banner, int step, bool fadeOut, int k);
std::unique_ptr<TBitmap32> AltFrameDoubleFade(const TBanner& banner, int step, int k);
std::unique_ptr<TBitmap32> AltFrameFadeZoom(const TBanner& banner, int step, int k);
std::unique_ptr<TBitmap32> AltFrameScroll(const TBanner& banner, int step, int k);
// The frame of alternation k without effect: the line at its still position.
std::unique_ptr<TBitmap32> AltFrameStatic(const TBanner& banner, int k);
// The alternation sweep uncovers an eighth of the line per step over its
// seven steps, so its last frame may still hide the lowest rows.
std::unique_ptr<TBitmap32> AltFrameSweep(const TBanner& banner, int step, int k);

// One frame of the entrance (`step` as listed by EntranceSteps; none for
// teNone or an unknown effect) or of alternation k (1 to 3). The renderers
// above are these for their effect, but for IntroFrameSweep, whose number of
// parts is the caller's.
std::unique_ptr<TBitmap32> RenderEntranceFrame(const TBanner& banner, TTextEffect effect, int step);
std::unique_ptr<TBitmap32> RenderAlternationFrame(const TBanner& banner, TTextEffect effect, int step, int k);

// What each renderer draws over its skeleton (DrawFrameSkeleton of its
// family): the animated line at its step, then the borders. A frame holding
// the skeleton gives, with this layer, the renderer's frame. The entrance
// sweep uncovers the line in seven parts; an entrance of teNone (or an
// unknown effect) draws nothing and gives false. An alternation of teNone
// (or an unknown effect) draws the still line (AltFrameStatic).
bool DrawEntranceLayer(TBitmap32& frame, const TBanner& banner, TTextEffect effect, int step);
void DrawAlternationLayer(TBitmap32& frame, const TBanner& banner, TTextEffect effect, int step, int k);

}  // namespace qv
