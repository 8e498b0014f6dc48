// The animation optimiser: makes an animated document smaller before it is
// written, without changing what a player shows. Colour tables are ordered by
// use, pixels that repeat what is already on screen become transparent,
// frames are cropped to what changes, frames that change nothing are
// deleted, and extensions and flags without effect are removed.

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace qv {

namespace {

const char* const OptimizingMessage = "Optimizing...";

// A frame is drawn through its transparent index only when it has the
// control extension that holds that index.
bool HasTransparency(const TGIFSubImage& frame) { return frame.FIsTransparent && frame.FControlExtension; }

uint8_t TransparentIndexOf(const TGIFSubImage& frame) { return frame.FControlExtension->TransparentIndex(); }

TFrameDisposal DisposalOf(const TGIFSubImage& frame)
{
    return frame.FControlExtension ? frame.FControlExtension->DisposalMethod() : dspUnspecified;
}

// Disposals after which the screen no longer shows the frame's pixels.
bool RestoresArea(TFrameDisposal disposal)
{
    return disposal == dspRestoreBackground || disposal == dspRestorePrevious;
}

uint16_t DelayOf(const TGIFSubImage& frame)
{
    return frame.FControlExtension ? frame.FControlExtension->FrameDelay() : 0;
}

TRect Intersection(const TRect& a, const TRect& b)
{
    return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom)};
}

bool IsEmptyRect(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

bool SameRect(const TRect& a, const TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

bool Contains(const TRect& outer, const TRect& inner)
{
    return SameRect(Intersection(outer, inner), inner);
}

// Pixel data that really holds width x height bytes.
bool HasWholePixels(const TGIFSubImage& frame)
{
    return !frame.IsEmpty() && int64_t(frame.FPixelCount) == int64_t(frame.Width()) * frame.Height();
}

bool UsesIndex(const TGIFSubImage& frame, uint8_t index)
{
    const uint8_t* p = frame.Pixels();
    return p && std::find(p, p + frame.FPixelCount, index) != p + frame.FPixelCount;
}

bool OnlyIndex(const TGIFSubImage& frame, uint8_t index)
{
    const uint8_t* p = frame.Pixels();
    return p && std::all_of(p, p + frame.FPixelCount, [index](uint8_t v) { return v == index; });
}

// The first of n bytes that is not `value` (n when there is none), eight at
// a time over long stretches of it.
int FirstOther(const uint8_t* p, int n, uint8_t value)
{
    const uint64_t eight = 0x0101010101010101ull * value;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word != eight)
            break;
    }
    while (i < n && p[i] == value)
        ++i;
    return i;
}

TGIFGraphicControlExtension* EnsureControlExtension(TGIFSubImage& frame)
{
    if (!frame.FControlExtension) {
        auto* extension = new TGIFGraphicControlExtension(&frame);
        frame.FFrameExtensions->AppendItem(extension);
    }
    return frame.FControlExtension;
}

// The time of a deleted frame goes to the frame shown before it, so the
// animation keeps its length; a delay cannot go past 65535.
void AddDelay(TGIFSubImage& frame, uint16_t delay)
{
    if (delay == 0)
        return;
    TGIFGraphicControlExtension* control = EnsureControlExtension(frame);
    control->SetFrameDelay(static_cast<uint16_t>(std::min(65535, control->FrameDelay() + int(delay))));
}

// A wholly transparent frame that cannot be deleted keeps one transparent
// pixel at its corner: it draws nothing and still holds its place and time.
void ReduceToCornerPixel(TGIFSubImage& frame)
{
    const uint8_t transparent = TransparentIndexOf(frame);
    frame.SetFrameBounds(frame.Left(), frame.Top(), 1, 1);
    frame.EnsurePixels();
    frame.Pixels()[0] = transparent;
    frame.DropRenderedBitmap();
    frame.DropMask();
}

// Progress of one optimisation: frame visits against six visits per frame.
class TOptimizeProgress {
public:
    TOptimizeProgress(TGIFImage& image, int frameCount) : FImage(image), FTotal(6 * frameCount) {}

    void Start() { FImage.Progress(&FImage, TProgressStage::psStarting, 0, false, TRect{}, OptimizingMessage); }
    void Add(int visits) { FVisits += visits; }
    void Visit()
    {
        ++FVisits;
        const int percent = std::clamp(MulDiv(FVisits, 100, FTotal), 0, 100);
        FImage.Progress(&FImage, TProgressStage::psRunning, static_cast<uint8_t>(percent), false, TRect{},
                        OptimizingMessage);
    }
    void End(uint8_t percent)
    {
        FImage.Progress(&FImage, TProgressStage::psEnding, percent, false, TRect{}, OptimizingMessage);
    }

private:
    TGIFImage& FImage;
    int FTotal;
    int FVisits = 0;
};

// Every colour table ordered by use, unused colours dropped.
void SortColorMaps(TGIFImage& image, TOptimizeProgress& progress)
{
    if (image.GlobalColorMap()->Count() > 0)
        image.GlobalColorMap()->SortByUse();
    for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
        TGIFSubImage* frame = image.FFrames->FrameAt(i);
        if (frame->FLocalMap->Count() > 0) {
            frame->FLocalMap->SortByUse();
            progress.Visit();
        }
    }
}

// First clean-up: transparency that no pixel uses, and disposals that the
// next frame makes pointless.
void FirstCleanup(TGIFImage& image, TOptimizeProgress& progress)
{
    TGIFImageList& frames = *image.FFrames;
    for (int i = 0; i < frames.ItemCount(); ++i) {
        TGIFSubImage* frame = frames.FrameAt(i);
        if (HasTransparency(*frame) && !UsesIndex(*frame, TransparentIndexOf(*frame))) {
            frame->FControlExtension->SetTransparentFlag(false);
            progress.Visit();
        }
    }
    for (int i = 0; i + 1 < frames.ItemCount(); ++i) {
        TGIFSubImage* frame = frames.FrameAt(i);
        TGIFSubImage* next = frames.FrameAt(i + 1);
        if (!RestoresArea(DisposalOf(*frame)) || HasTransparency(*next))
            continue;
        const TRect area = frame->FrameRect();
        const TRect nextArea = next->FrameRect();
        if (IsEmptyRect(Intersection(area, nextArea)))
            continue;
        // The restore matters only where the next, opaque frame does not
        // paint over it; and a next frame that restores what was before it
        // brings back what this disposal left, so it must stay.
        if (Contains(nextArea, area) && DisposalOf(*next) != dspRestorePrevious)
            frame->FControlExtension->SetDisposalMethod(dspUnspecified);
        progress.Visit();
    }
}

// Merge: pixels that repeat what the screen shows become transparent.
// Downwards, so every frame meets its predecessor's pixels unchanged.
void MergeFrames(TGIFImage& image, TOptimizeProgress& progress)
{
    TGIFImageList& frames = *image.FFrames;
    for (int b = frames.ItemCount() - 1; b >= 1; --b) {
        int p = b - 1;
        while (p > 0 && DisposalOf(*frames.FrameAt(p)) == dspRestorePrevious)
            --p;
        frames.FrameAt(b)->MergeWithPrevious(frames.FrameAt(p));
        progress.Visit();
    }
}

// Crop: transparent borders cut off; frames with nothing left deleted.
void CropFrames(TGIFImage& image, TOptimizeProgress& progress)
{
    TGIFImageList& frames = *image.FFrames;
    for (int b = frames.ItemCount() - 1; b >= 0; --b) {
        TGIFSubImage* frame = frames.FrameAt(b);
        if (frame->IsEmpty() || !HasTransparency(*frame))
            continue;
        progress.Visit();
        // The player restores the whole rectangle of such a frame after
        // showing it: a smaller rectangle would leave pixels it used to clear.
        if (DisposalOf(*frame) == dspRestoreBackground)
            continue;
        // Without a predecessor that goes on showing the same picture, the
        // frame's time on screen (and, for the first frame, its place in the
        // loop) cannot be handed on.
        if (OnlyIndex(*frame, TransparentIndexOf(*frame)) &&
            (b == 0 || RestoresArea(DisposalOf(*frames.FrameAt(b - 1))))) {
            ReduceToCornerPixel(*frame);
            continue;
        }
        const uint16_t delay = DelayOf(*frame);
        frame->CropTransparentBorders();
        if (frame->IsEmpty()) {
            if (b > 0)
                AddDelay(*frames.FrameAt(b - 1), delay);
            frames.DeleteItem(b);
        }
    }
}

bool IsDroppedExtension(const TGIFExtension* extension, bool keepLoop)
{
    if (dynamic_cast<const TGIFCommentExtension*>(extension) || dynamic_cast<const TGIFTextExtension*>(extension) ||
        dynamic_cast<const TGIFUnknownAppExtension*>(extension))
        return true;
    return dynamic_cast<const TGIFAppExtNSLoop*>(extension) && !keepLoop;
}

// Second clean-up: extensions without effect removed, empty frames freed.
void SecondCleanup(TGIFImage& image)
{
    TGIFImageList& frames = *image.FFrames;
    for (int i = frames.ItemCount() - 1; i >= 0; --i) {
        TGIFSubImage* frame = frames.FrameAt(i);
        TGIFExtensionList& extensions = *frame->FFrameExtensions;
        const bool keepLoop = i == 0 && frames.ItemCount() > 1;
        for (int e = extensions.ItemCount() - 1; e >= 0; --e)
            if (IsDroppedExtension(extensions.ExtensionAt(e), keepLoop))
                extensions.DeleteItem(e);

        const bool still = frames.ItemCount() == 1;
        if (TGIFGraphicControlExtension* control = frame->FControlExtension) {
            const TFrameDisposal disposal = control->DisposalMethod();
            if ((control->FrameDelay() == 0 || still) && !control->IsTransparent() && !control->WaitsForUserInput() &&
                (disposal == dspUnspecified || disposal == dspKeep || still))
                delete control;  // leaves the extension list and the frame
        }
        if (frame->IsEmpty() && extensions.ItemCount() == 0)
            frames.DeleteItem(i);
    }
}

}  // namespace

void TGIFSubImage::MergeWithPrevious(TGIFSubImage* previous)
{
    if (!previous || !HasWholePixels(*this) || !HasWholePixels(*previous) ||
        RestoresArea(DisposalOf(*previous)))
        return;
    const TRect area = FrameRect();
    const TRect previousArea = previous->FrameRect();
    const TRect overlap = Intersection(area, previousArea);
    if (IsEmptyRect(overlap))
        return;

    const bool wasTransparent = HasTransparency(*this);
    int transparent = -1;
    if (wasTransparent) {
        transparent = TransparentIndexOf(*this);
    } else {
        // One more colour is needed for the transparent pixels.
        const TGIFColorMap* map = FLocalMap->Count() > 0 ? FLocalMap.get()
                                  : (FImage && FImage->GlobalColorMap()->Count() > 0) ? FImage->GlobalColorMap()
                                                                                      : nullptr;
        if (!map || map->Count() >= 256)
            return;
    }
    const bool previousTransparent = HasTransparency(*previous);
    const int previousIndex = previousTransparent ? TransparentIndexOf(*previous) : -1;

    // The transparent index of a frame that is not transparent yet, chosen
    // when its first pixel turns transparent.
    const auto chooseTransparentIndex = [this]() -> int {
        if (FLocalMap->Count() > 0)
            return FLocalMap->AppendColor(0);
        TGIFColorMap* global = FImage->GlobalColorMap();
        for (int i = 0; i < FImage->FFrames->ItemCount(); ++i) {
            const TGIFSubImage* other = FImage->FFrames->FrameAt(i);
            if (other == this || !HasTransparency(*other) || other->FLocalMap->Count() > 0)
                continue;
            // Another frame's transparent index is shared only when none of
            // this frame's own pixels stand for that colour.
            const uint8_t index = TransparentIndexOf(*other);
            if (index < global->Count() && !UsesIndex(*this, index))
                return index;
            break;
        }
        return global->AppendColor(0);
    };

    // Two pixels show the same colour when they are the same index of the
    // same table, or when their table entries hold the same red, green and
    // blue; an index past its table has no known colour. Every index of both
    // tables is read once as one number, with distinct marks past the ends,
    // so that one comparison per pixel decides. Read again once the
    // transparent index is chosen: that may append to a table.
    const TGIFColorMap* map = nullptr;
    const TGIFColorMap* previousMap = nullptr;
    std::array<int32_t, 256> colours{};
    std::array<int32_t, 256> previousColours{};
    const auto readTables = [&] {
        map = ActiveColorMap();
        previousMap = previous->ActiveColorMap();
        const auto fill = [](const TGIFColorMap* m, std::array<int32_t, 256>& out, int32_t past) {
            const int count = m ? m->Count() : 0;
            for (int i = 0; i < 256; ++i) {
                const uint8_t* e = i < count ? m->Entries() + 3 * i : nullptr;
                out[size_t(i)] = e ? int32_t(e[0]) | (int32_t(e[1]) << 8) | (int32_t(e[2]) << 16) : past;
            }
        };
        fill(map, colours, -1);
        fill(previousMap, previousColours, -2);
    };
    readTables();
    // Pixels left as they are: this frame's transparent ones and those over
    // the previous frame's transparent ones (256 matches no index).
    const int keep = wasTransparent ? transparent : 256;
    const int previousKeep = previousTransparent ? previousIndex : 256;

    bool turned = false;
    const int width = Width();
    const int previousWidth = previous->Width();
    for (int y = overlap.Top; y < overlap.Bottom; ++y) {
        uint8_t* row = FPixels.get() + size_t(y - area.Top) * size_t(width);
        const uint8_t* previousRow = previous->FPixels.get() + size_t(y - previousArea.Top) * size_t(previousWidth);
        for (int x = overlap.Left; x < overlap.Right; ++x) {
            uint8_t& c = row[x - area.Left];
            const uint8_t q = previousRow[x - previousArea.Left];
            if (c == keep || q == previousKeep)
                continue;
            if (!((map == previousMap && c == q) || colours[c] == previousColours[q]))
                continue;
            if (transparent < 0) {
                transparent = chooseTransparentIndex();
                readTables();
            }
            c = static_cast<uint8_t>(transparent);
            turned = true;
        }
    }

    if (!wasTransparent && turned) {
        TGIFGraphicControlExtension* control = EnsureControlExtension(*this);
        control->SetTransparentIndex(static_cast<uint8_t>(transparent));
        control->SetTransparentFlag(true);
    }
    DropRenderedBitmap();
    DropMask();
}

void TGIFSubImage::CropTransparentBorders()
{
    if (!HasWholePixels(*this) || !HasTransparency(*this))
        return;
    const uint8_t transparent = TransparentIndexOf(*this);
    const int width = Width();
    const int height = Height();
    const uint8_t* pixels = FPixels.get();

    // The box of the pixels other than the transparent one: the first and
    // last rows holding one, then in the rows between, the leftmost and
    // rightmost such column (each row searched only where it could move
    // them).
    const auto row = [&](int y) { return pixels + size_t(y) * size_t(width); };
    int top = 0;
    while (top < height && FirstOther(row(top), width, transparent) == width)
        ++top;
    if (top == height) {
        ClearFrame();
        return;
    }
    int bottom = height - 1;
    while (FirstOther(row(bottom), width, transparent) == width)
        --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* r = row(y);
        left = std::min(left, FirstOther(r, left, transparent));
        for (int x = width - 1; x > right; --x)
            if (r[x] != transparent) {
                right = x;
                break;
            }
    }

    const int newWidth = right - left + 1;
    const int newHeight = bottom - top + 1;
    if (newWidth != width || newHeight != height) {
        std::vector<uint8_t> block(size_t(newWidth) * size_t(newHeight));
        for (int y = 0; y < newHeight; ++y)
            std::memcpy(&block[size_t(y) * size_t(newWidth)], pixels + size_t(top + y) * size_t(width) + left,
                        size_t(newWidth));
        SetFrameBounds(Left() + left, Top() + top, newWidth, newHeight);
        EnsurePixels();
        std::memcpy(FPixels.get(), block.data(), block.size());
    }
    DropRenderedBitmap();
    DropMask();
}

void TGIFImage::OptimizeFrames(TOptimizeOptions options, TColorReductionMode reduction, TDitherMethod /*dither*/,
                               int /*bits*/)
{
    const int frameCount = FFrames->ItemCount();
    if (frameCount == 0)
        return;

    // Players read the frames that are about to change: they are stopped,
    // and none may start, detach or be stopped until the frames are ready.
    StopPainters();
    std::lock_guard<std::recursive_mutex> lock(FPainterListLock);

    TOptimizeProgress progress(*this, frameCount);
    progress.Start();
    try {
        if (options & optColorMaps)
            SortColorMaps(*this, progress);

        if (options & optCleanup)
            FirstCleanup(*this, progress);
        else
            progress.Add(2 * frameCount);

        if (options & optMerge)
            MergeFrames(*this, progress);
        else
            progress.Add(frameCount);

        if (options & optCrop)
            CropFrames(*this, progress);
        else
            progress.Add(frameCount);

        progress.Add(FFrames->ItemCount());
        if (options & optCleanup) {
            SecondCleanup(*this);
            progress.Visit();
        } else if ((options & optReduceColors) && reduction == crmGivenPalette) {
            RaiseGIFError("Invalid reduction method");
        }
    } catch (...) {
        DropCompositeBitmap();
        progress.End(0);
        throw;
    }
    DropCompositeBitmap();
    progress.End(100);
}

}  // namespace qv
