// The banner value the animation frames of the open banner are drawn
// from.

#include "animation/FrameLayers.h"
#include "editor/Mainform.h"

namespace qv {

TBanner TMainform::BannerForFrames()
{
    // The picture components keep the transparency the frames draw them
    // with.
    TBanner banner = CurrentBanner();
    if (banner.Composition == cnTextsImages)
        PrepareFramePictures(PictureBitmaps(), banner);
    return banner;
}

}  // namespace qv
