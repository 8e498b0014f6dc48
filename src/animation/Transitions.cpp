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

// The picture of the frame at a position, as opaque 32-bit pixels, into a
// bitmap that every step reuses; it is drawn as a new bitmap would be
// (opaque, master alpha 255). A frame that had no 8-bit picture of its own
// is left without one: it is read once, and at the largest sizes every such
// picture kept would cost as much as the frame itself.
void FramePicture(TGIFImage* image, int position, TBitmap32& picture)
{
    TGIFSubImage* frame = image->Frames()->FrameAt(position);
    const bool kept = frame->HasRenderedBitmap();
    TBitmap* rendered = frame->RenderedBitmap();
    if (!rendered)
        RaiseGIFError("Frame has no image data");
    CopyBitmapToBitmap32(*rendered, picture);
    picture.SetDrawMode(dmOpaque);
    picture.SetMasterAlpha(255);
    picture.SetOuterColor(0);
    if (!kept)
        frame->DropRenderedBitmap();
}

// Reduces a composed picture and inserts it at the position; true when the
// frame was added. With `shown`, that bitmap then holds the picture the new
// frame shows (its reduced colours), which the next step of a run starts
// from; the frame itself keeps only its pixels.
bool AddComposedFrame(TGIFImage* image, const TBitmap32& picture, int position, TBitmap32* shown)
{
    if (!AddTransitionFrame(image, ReduceFrame32Colors(picture), 0, position))
        return false;
    TGIFSubImage* frame = image->Frames()->FrameAt(position);
    if (shown)
        FramePicture(image, position, *shown);
    frame->DropRenderedBitmap();
    return true;
}

// One run of each kind, drawing in the given bitmaps; each returns the
// number of frames it added.

int WipePass(TGIFImage* image, int oldPosition, int position, TTransitionBitmaps& work)
{
    TBitmap32& old = work.Old;
    FramePicture(image, oldPosition, old);
    // The frame standing at the position: the incoming picture first, then
    // the frame just made, whose top rows are the incoming ones.
    TBitmap32& incoming = work.Incoming;
    FramePicture(image, position, incoming);
    const int height = incoming.Height();
    const int step = height / 14;
    TBitmap32& canvas = work.Canvas;
    int added = 0;
    for (int i = 0; i < WipeFrameCount; ++i) {
        canvas.Assign(old);
        canvas.Draw(0, 0, TRect{0, 0, incoming.Width(), height - step * i}, incoming);
        if (AddComposedFrame(image, canvas, position, &incoming))
            ++added;
    }
    return added;
}

int FadePass(TGIFImage* image, int oldPosition, int position, TTransitionBitmaps& work)
{
    int added = 0;
    // A failure ends this run only: the frames it made stay and the next
    // run still takes place.
    try {
        TBitmap32& blend = work.Canvas;
        FramePicture(image, position, blend);
        TBitmap32& old = work.Old;
        FramePicture(image, oldPosition, old);
        blend.SetDrawMode(dmBlend);
        old.SetDrawMode(dmBlend);
        for (int i = 0; i < FadeFrameCount; ++i) {
            // The old picture is laid over the accumulated blend with a
            // growing weight, so the frames shown first are nearly the old
            // picture and the last one (weight 0) is the new picture.
            old.SetMasterAlpha(static_cast<unsigned>(Round(i * 255 / 15.0L)));
            blend.Draw(0, 0, old);
            if (AddComposedFrame(image, blend, position, nullptr))
                ++added;
        }
    } catch (...) {
    }
    return added;
}

int SplitPass(TGIFImage* image, int oldPosition, int position, bool vertical, TTransitionBitmaps& work)
{
    TBitmap32& old = work.Old;
    FramePicture(image, oldPosition, old);
    // Each step draws over the picture of the frame standing at the
    // position: the incoming one first, then the frame just made.
    TBitmap32& canvas = work.Canvas;
    FramePicture(image, position, canvas);
    int added = 0;
    for (int n = SplitFrameCount; n >= 1; --n) {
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
        if (AddComposedFrame(image, canvas, position, &canvas))
            ++added;
        else
            FramePicture(image, position, canvas);
    }
    return added;
}

// The first run at the first boundary; with three alternations the second
// run before the first frame of alternation 3, which the first run moved
// back by the frames it added. Both runs draw in the same bitmaps.
template <typename Pass>
TGIFImage* RunTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                         bool threeAlternations, TTransitionBitmaps* work, Pass pass)
{
    TTransitionBitmaps own;
    TTransitionBitmaps& bitmaps = work ? *work : own;
    const int added = pass(image, oldPosition, insertPosition, bitmaps);
    if (threeAlternations) {
        const int second = secondBoundary + added;
        pass(image, second - 1, second, bitmaps);
    }
    return image;
}

}  // namespace

int SplitHalf(int size) { return static_cast<int>(Round(size / 2.0L)); }

int SplitOffset(int size, int n) { return static_cast<int>(Round(-(size / 28.0L) * n)); }

bool AddTransitionFrame(TGIFImage* image, std::unique_ptr<TBitmap> bitmap, uint16_t delay, int position)
{
    if (!bitmap)
        bitmap = std::make_unique<TBitmap>();
    // The colour of the source bitmap's transparent pixels.
    const TColor transparent = bitmap->TransparentColor();
    TGIFImageList* frames = image->Frames();
    const int countBefore = frames->ItemCount();
    try {
        const int index = image->AppendBitmap(std::move(bitmap));
        TGIFSubImage* frame = frames->FrameAt(index);
        frame->SetInterlaceFlag(true);
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        TGIFGraphicControlExtension* gce = control.get();
        frame->FFrameExtensions->AppendItem(control.release());
        gce->SetTransparentRGB(transparent);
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
                          bool threeAlternations, TTransitionBitmaps* work)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work, WipePass);
}

TGIFImage* FadeTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                          bool threeAlternations, TTransitionBitmaps* work)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work, FadePass);
}

TGIFImage* VerticalSplitTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                                   bool threeAlternations, TTransitionBitmaps* work)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work,
                         [](TGIFImage* i, int o, int p, TTransitionBitmaps& w) { return SplitPass(i, o, p, true, w); });
}

TGIFImage* HorizontalSplitTransition(TGIFImage* image, int oldPosition, int insertPosition, int secondBoundary,
                                     bool threeAlternations, TTransitionBitmaps* work)
{
    return RunTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work,
                         [](TGIFImage* i, int o, int p, TTransitionBitmaps& w) { return SplitPass(i, o, p, false, w); });
}

TGIFImage* ApplyTransition(TGIFImage* image, int kind, int32_t lastOfAlternation1, int32_t lastOfAlternation2,
                           bool threeAlternations, TTransitionBitmaps* work)
{
    const int oldPosition = lastOfAlternation1;
    const int insertPosition = lastOfAlternation1 + 1;
    const int secondBoundary = lastOfAlternation2 + 1;
    // The kind is compared as an unsigned number, so "no item" (-1) is no
    // transition either.
    switch (static_cast<uint32_t>(kind)) {
    case tnWipe:
        return WipeTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work);
    case tnFade:
        return FadeTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work);
    case tnVerticalSplit:
        return VerticalSplitTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work);
    case tnHorizontalSplit:
        return HorizontalSplitTransition(image, oldPosition, insertPosition, secondBoundary, threeAlternations, work);
    default:
        return image;
    }
}

}  // namespace qv
