#pragma once
// The animation builder: a banner becomes an animated GIF document, one
// frame per step of the entrance of text #1 and of each alternation, each
// frame quantised to its own palette, followed by the loop extension, the
// frame delays, the transitions and the interlace flag. The preview and
// export commands run it on the open banner; the helpers below are the
// rules it follows.

#include "document/Banner.h"
#include "document/BannerTypes.h"
#include "platform/system/SysUtils.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class TGIFImage;

// A picture taken as a kind of object it is not (the built animation asked
// for when there is none).
QV_DECLARE_EXCEPTION(EInvalidCast, Exception);

// Delay of the hold frames in hundredths of a second for a speed track bar
// at `position` whose maximum is `max`: (max - position) / 8 x 120, rounded
// to nearest with halves to even (15 x (15 - position) for the usual max 15).
int HoldDelay(int position, int max);

// The loop count stored in the loop extension: 0 (forever) when
// `loopsForever`, else `loops` truncated toward zero and held to 1..65535.
uint16_t LoopCountOf(bool loopsForever, long double loops);

// The steps the effect layers are drawn at, in order. `letters` is the length
// of the animated line (letter by letter only). The entrance of teNone has no
// step; an alternation of teNone has one frame (its step is not used). An
// effect value outside the known ones counts as teNone.
std::vector<int> EntranceSteps(TTextEffect effect, int letters);
std::vector<int> AlternationSteps(TTextEffect effect, int letters);

// Number of letters the letter-by-letter effect counts: the whole item
// string of text #1 for the entrance, line k - 1 of the alternating text for
// alternation k.
int EntranceLetterCount(const TBanner& banner);
int AlternationLetterCount(const TBanner& banner, int k);

// Positions of the frames that close each phase, counted from 0 in the
// frame list before the transitions are inserted; -1 where the phase does not
// exist (no entrance, or only two alternations).
struct TPhaseEnds {
    int Entrance = -1;
    std::array<int, 3> Alternations{-1, -1, -1};
};

// Builds the animation of a banner into a new document. `progress`
// receives the progress positions 0 to 60 in order; `ends` (optional) the
// phase ends.
std::unique_ptr<TGIFImage> BuildBannerAnimation(const TBanner& banner, const std::function<void(int)>& progress,
                                                TPhaseEnds* ends = nullptr);

// The optimisation every built animation goes through: crop, merge,
// clean-up and colour tables, no colour reduction.
void OptimizeBannerAnimation(TGIFImage& image);

}  // namespace qv
