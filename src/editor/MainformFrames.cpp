// The main window's frame renderers: each draws one frame of the open
// banner, through the text effect renderers on the banner value read from
// the window.

#include "animation/FrameLayers.h"
#include "animation/TextEffects.h"
#include "editor/Mainform.h"
#include "platform/graphics/Bitmap32.h"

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

std::unique_ptr<TBitmap32> TMainform::AltFrameStatic(int k) { return qv::AltFrameStatic(BannerForFrames(), k); }

std::unique_ptr<TBitmap32> TMainform::IntroFrameZoomIn(int step) { return qv::IntroFrameZoomIn(BannerForFrames(), step); }

std::unique_ptr<TBitmap32> TMainform::IntroFrameZoomOut(int step)
{
    return qv::IntroFrameZoomOut(BannerForFrames(), step);
}

std::unique_ptr<TBitmap32> TMainform::IntroFrameLetters(int step)
{
    return qv::IntroFrameLetters(BannerForFrames(), step);
}

std::unique_ptr<TBitmap32> TMainform::IntroFrameFade(int step, bool fadeOut)
{
    return qv::IntroFrameFade(BannerForFrames(), step, fadeOut);
}

std::unique_ptr<TBitmap32> TMainform::IntroFrameDoubleFade(int step)
{
    return qv::IntroFrameDoubleFade(BannerForFrames(), step);
}

std::unique_ptr<TBitmap32> TMainform::IntroFrameFadeZoom(int step)
{
    return qv::IntroFrameFadeZoom(BannerForFrames(), step);
}

std::unique_ptr<TBitmap32> TMainform::IntroFrameScroll(int step)
{
    return qv::IntroFrameScroll(BannerForFrames(), step);
}

std::unique_ptr<TBitmap32> TMainform::IntroFrameSweep(int step, int stepCount)
{
    return qv::IntroFrameSweep(BannerForFrames(), step, stepCount);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameZoomIn(int step, int k)
{
    return qv::AltFrameZoomIn(BannerForFrames(), step, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameZoomOut(int step, int k)
{
    return qv::AltFrameZoomOut(BannerForFrames(), step, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameLetters(int step, int k)
{
    return qv::AltFrameLetters(BannerForFrames(), step, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameFade(int step, bool fadeOut, int k)
{
    return qv::AltFrameFade(BannerForFrames(), step, fadeOut, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameDoubleFade(int step, int k)
{
    return qv::AltFrameDoubleFade(BannerForFrames(), step, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameFadeZoom(int step, int k)
{
    return qv::AltFrameFadeZoom(BannerForFrames(), step, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameScroll(int step, int k)
{
    return qv::AltFrameScroll(BannerForFrames(), step, k);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameSweep(int step, int k)
{
    return qv::AltFrameSweep(BannerForFrames(), step, k);
}

}  // namespace qv
