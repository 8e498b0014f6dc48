#pragma once
// Whole animation frames of a banner drawn one by one as the animation
// builder draws each of them: the skeleton, then the layer of the step.

#include "animation/FrameLayers.h"
#include "animation/TextEffects.h"
#include "document/Banner.h"
#include "document/BannerTypes.h"
#include "platform/graphics/Bitmap32.h"

#include <memory>

namespace qv {

// A frame of the entrance of text #1; none for teNone (or an unknown
// effect), which has no frame.
inline std::unique_ptr<TBitmap32> DrawnEntranceFrame(const TBanner& banner, TTextEffect effect, int step)
{
    auto frame = std::make_unique<TBitmap32>();
    DrawFrameSkeleton(*frame, banner);
    if (!DrawEntranceLayer(*frame, banner, effect, step))
        return nullptr;
    return frame;
}

// A frame of alternation k (1 to 3).
inline std::unique_ptr<TBitmap32> DrawnAlternationFrame(const TBanner& banner, TTextEffect effect, int step, int k)
{
    auto frame = std::make_unique<TBitmap32>();
    DrawFrameSkeleton(*frame, banner);
    DrawAlternationSkeletonText(*frame, banner);
    DrawAlternationLayer(*frame, banner, effect, step, k);
    return frame;
}

}  // namespace qv
