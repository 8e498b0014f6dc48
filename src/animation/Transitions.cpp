// Transitions between alternations. Each run reads the outgoing and the
// incoming picture back from the built animation, composes the in-between
// pictures, reduces each to its own palette and inserts it just before the
// incoming picture. Every frame of a run goes to the same position, so the
// frames are shown in the reverse of the order in which they are made: the
// first one made is the last one shown and equals the incoming picture.

#include "animation/Transitions.h"

#include "animation/FrameBitmaps.h"
#include "document/BannerTypes.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/system/SysUtils.h"

#include <memory>

namespace qv {

namespace {

// The picture of the frame at a position, as opaque 32-bit pixels.
TBitmap32 FramePicture(TGIFImage* image, int position)
{
    TGIFSubImage* frame = image->Frames()->FrameAt(position);
    TBitmap* rendered = frame->RenderedBitmap();
    if (!rendered)
        RaiseGIFError("Frame has no image data");
    TBitmap32 picture;
    CopyBitmapToBitmap32(*rendered, picture);
    return picture;
}

// Reduces a composed picture and inserts it at the position; true when the
// frame was added.
bool AddComposedFrame(TGIFImage* image, const TBitmap32& picture, int position)
{
    TBitmap work;
    CopyBitmap32ToBitmap(picture, work);
    const std::unique_ptr<TBitmap> reduced = ReduceFrameColors(work);
    return AddTransitionFrame(image, *reduced, 0, position);
}

// One run of each kind; each returns the number of frames it added.

int WipePass(TGIFImage* image, int oldPosition, int position)
{
    const TBitmap32 old = FramePicture(image, oldPosition);
    int added = 0;
    int height = 0;
    int step = 0;
    for (int i = 0; i < WipeFrameCount; ++i) {
        // The frame standing at the position: the incoming picture first,
        // then the frame just made, whose top rows are the incoming ones.
        const TBitmap32 incoming = FramePicture(image, position);
        if (i == 0) {
            height = incoming.Height();
            step = height / 14;
        }
        TBitmap32 canvas(old);
        canvas.Draw(0, 0, TRect{0, 0, incoming.Width(), height - step * i}, incoming);
        if (AddComposedFrame(image, canvas, position))
            ++added;
    }
    return added;
}

int FadePass(TGIFImage* image, int oldPosition, int position)
{
    int added = 0;
    // A failure ends this run only: the frames it made stay and the next
    // run still takes place.
    try {
        TBitmap32 blend = FramePicture(image, position);
        TBitmap32 old = FramePicture(image, oldPosition);
        blend.SetDrawMode(dmBlend);
        old.SetDrawMode(dmBlend);
        for (int i = 0; i < FadeFrameCount; ++i) {
            // The old picture is laid over the accumulated blend with a
            // growing weight, so the frames shown first are nearly the old
            // picture and the last one (weight 0) is the new picture.
            old.SetMasterAlpha(static_cast<unsigned>(Round(i * 255 / 15.0L)));
            blend.Draw(0, 0, old);
            if (AddComposedFrame(image, blend, position))
                ++added;
        }
    } catch (...) {
    }
    return added;
}

int SplitPass(TGIFImage* image, int oldPosition, int position, bool vertical)
{
    const TBitmap32 old = FramePicture(image, oldPosition);
    int added = 0;
    for (int n = SplitFrameCount; n >= 1; --n) {
        TBitmap32 canvas = FramePicture(image, position);
        const int size = vertical ? canvas.Height() : canvas.Width();
        const int half = SplitHalf(size);
        const int o = SplitOffset(size, n);
        // The old picture cut at its middle row (column); the halves move
        // apart by |o| each.
        if (vertical) {
            canvas.Draw(0, o, TRect{0, 0, old.Width(), half}, old);
            canvas.Draw(0, half - o, TRect{0, half, old.Width(), size}, old);
        } else {
            canvas.Draw(o, 0, TRect{0, 0, half, old.Height()}, old);
            canvas.Draw(half - o, 0, TRect{half, 0, size, old.Height()}, old);
        }
        if (AddComposedFrame(image, canvas, position))
            ++added;
    }
    return added;
}

// The first run at the first boundary; with three alternations the second
// run before the first frame of alternation 3, which the first run moved
// back by the frames it added.
template <typename Pass>
TGIFImage* RunTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                         bool threeAlternations, Pass pass)
{
    const int added = pass(image, oldPosition, insertPosition);
    if (threeAlternations) {
        const int second = secondBoundary + added;
        pass(image, second - 1, second);
    }
    return image;
}

}  // namespace

int SplitHalf(int size) { return static_cast<int>(Round(size / 2.0L)); }

int SplitOffset(int size, int n) { return static_cast<int>(Round(-(size / 28.0L) * n)); }

bool AddTransitionFrame(TGIFImage* image, TBitmap& bitmap, uint16_t delay, int position)
{
    TGIFImageList* frames = image->Frames();
    const int countBefore = frames->ItemCount();
    try {
        const int index = image->AppendFrame(&bitmap);
        TGIFSubImage* frame = frames->FrameAt(index);
        frame->SetInterlaceFlag(true);
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        TGIFGraphicControlExtension* gce = control.get();
        frame->FFrameExtensions->AppendItem(control.release());
        gce->SetTransparentRGB(bitmap.TransparentColor());
        gce->SetFrameDelay(delay);
        gce->SetDisposalMethod(dspRestoreBackground);
        frames->MoveItem(index, position);
        return true;
    } catch (const Exception&) {
        // The step is skipped as a whole: a frame that got in before the
        // failure (it is still the last one) goes again.
        try {
            if (frames->ItemCount() > countBefore)
                frames->DeleteItem(frames->ItemCount() - 1);
            image->DropCompositeBitmap();
        } catch (const Exception&) {
        }
        return false;
    }
}

TGIFImage* WipeTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                          bool threeAlternations)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, WipePass);
}

TGIFImage* FadeTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                          bool threeAlternations)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, FadePass);
}

TGIFImage* VerticalSplitTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                                   bool threeAlternations)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations,
                         [](TGIFImage* i, int o, int p) { return SplitPass(i, o, p, true); });
}

TGIFImage* HorizontalSplitTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                                     bool threeAlternations)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations,
                         [](TGIFImage* i, int o, int p) { return SplitPass(i, o, p, false); });
}

TGIFImage* ApplyTransition(TGIFImage* image, int kind, int32_t lastOfAlternation1, int32_t lastOfAlternation2,
                           bool threeAlternations)
{
    const int oldPosition = lastOfAlternation1;
    const int insertPosition = lastOfAlternation1 + 1;
    const int secondBoundary = lastOfAlternation2 + 1;
    // The kind is compared as an unsigned number, so "no item" (-1) is no
    // transition either.
    switch (static_cast<uint32_t>(kind)) {
    case tnWipe:
        return WipeTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations);
    case tnFade:
        return FadeTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations);
    case tnVerticalSplit:
        return VerticalSplitTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations);
    case tnHorizontalSplit:
        return HorizontalSplitTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations);
    default:
        return image;
    }
}

}  // namespace qv
