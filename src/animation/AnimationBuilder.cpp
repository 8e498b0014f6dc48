// The animation builder. Every frame is drawn from scratch by the text
// effect renderers, reduced to its own optimised palette of at most 256
// colours and appended as a frame with a local colour table; the frames
// that close a phase (the entrance and each alternation) hold for the
// speed's delay, every other frame shows for no time at all.

#include "animation/AnimationBuilder.h"

#include "animation/FrameBitmaps.h"
#include "animation/FrameLayers.h"
#include "animation/TextEffects.h"
#include "animation/Transitions.h"
#include "document/ItemStrings.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

bool IsKnownEffect(TTextEffect effect)
{
    return effect >= teNone && effect <= teSweep;
}

std::vector<int> CountDown(int from, int to)
{
    std::vector<int> steps;
    for (int s = from; s >= to; --s)
        steps.push_back(s);
    return steps;
}

std::vector<int> CountUp(int from, int to)
{
    std::vector<int> steps;
    for (int s = from; s <= to; ++s)
        steps.push_back(s);
    return steps;
}

// Steps shared by both phases for every effect but teNone.
std::vector<int> EffectSteps(TTextEffect effect, int letters)
{
    switch (effect) {
    case teZoomIn:
    case teZoomOut:
        return CountDown(6, 1);
    case teLetterByLetter:
        return CountUp(0, std::max(letters, 0));
    case teFadeIn:
    case teFadeOut:
    case teFadeAndZoom:
        return CountUp(0, 7);
    case teDoubleFade:
        return CountUp(0, 8);
    case teScroll:
    case teSweep:
        return CountUp(1, 7);
    default:
        return {};
    }
}

QString RowCaption(const TBanner& banner, int row)
{
    return row < banner.TextRows.Count() ? banner.TextRows[row].Caption : QString();
}

// Appends one drawn frame: reduced to its own palette straight from its
// 32-bit rows, it becomes a frame with a local colour table. The frame
// keeps its pixels only: the 8-bit picture they were read from would
// double the document's memory, and a frame that is drawn again (by the
// transitions) renders it from its pixels and colour table, which give the
// same colours.
void AppendDrawnFrame(TGIFImage& image, const TBitmap32& drawn)
{
    const int index = image.AppendBitmap(ReduceFrame32Colors(drawn));
    image.Frames()->FrameAt(index)->DropRenderedBitmap();
}

// Gives the frame a control extension of its own with the delay.
void AddControlExtension(TGIFSubImage* frame, uint16_t delay)
{
    auto* extension = new TGIFGraphicControlExtension(frame);
    frame->FFrameExtensions->AppendItem(extension);
    frame->FControlExtension->SetFrameDelay(delay);
}

}  // namespace

int HoldDelay(int position, int max)
{
    return static_cast<int>(Round(static_cast<long double>(max - position) / 8 * 120));
}

uint16_t LoopCountOf(bool loopsForever, long double loops)
{
    if (loopsForever)
        return 0;
    // A count of 0 would loop forever, and only 16 bits are stored: a count
    // out of range goes to the nearest one the file can hold.
    if (std::isnan(loops) || loops < 1)
        return 1;
    if (loops >= 65535)
        return 65535;
    return static_cast<uint16_t>(Trunc(loops));
}

std::vector<int> EntranceSteps(TTextEffect effect, int letters)
{
    if (!IsKnownEffect(effect) || effect == teNone)
        return {};
    return EffectSteps(effect, letters);
}

std::vector<int> AlternationSteps(TTextEffect effect, int letters)
{
    if (!IsKnownEffect(effect) || effect == teNone)
        return {0};
    return EffectSteps(effect, letters);
}

int EntranceLetterCount(const TBanner& banner)
{
    return static_cast<int>(RowCaption(banner, 0).size());
}

int AlternationLetterCount(const TBanner& banner, int k)
{
    return static_cast<int>(GetTextLine(RowCaption(banner, banner.AlternatingRow()), k - 1).size());
}

std::unique_ptr<TGIFImage> BuildBannerAnimation(const TBanner& banner, const std::function<void(int)>& progress,
                                                TPhaseEnds* ends)
{
    const auto report = [&progress](int position) {
        if (progress)
            progress(position);
    };

    auto image = std::make_unique<TGIFImage>();
    image->FColorReductionMode = crmOptimized;
    report(5);

    TPhaseEnds phase;

    // Every frame of a phase starts from the same skeleton (background,
    // pictures and, for the alternations, text #1): it is drawn once, and
    // each frame is a copy of it in one reused bitmap with its step's layer
    // drawn over it. The alternations' skeleton is the entrance's with
    // text #1 added.
    TBitmap32 skeleton;
    DrawFrameSkeleton(skeleton, banner);
    TBitmap32 frame;

    // Entrance of text #1.
    const TTextEffect intro = banner.IntroEffect;
    const std::vector<int> introSteps = EntranceSteps(intro, EntranceLetterCount(banner));
    for (int step : introSteps) {
        frame.Assign(skeleton);
        DrawEntranceLayer(frame, banner, intro, step);
        AppendDrawnFrame(*image, frame);
    }
    if (!introSteps.empty())
        phase.Entrance = image->Frames()->ItemCount() - 1;

    // Alternations.
    DrawAlternationSkeletonText(skeleton, banner);
    const int alternationCount = banner.AlternationCount();
    for (int k = 1; k <= alternationCount; ++k) {
        if (k == 2)
            report(25);
        const TTextEffect effect = banner.AlternationEffects[k];
        const std::vector<int> steps = AlternationSteps(effect, AlternationLetterCount(banner, k));
        for (size_t i = 0; i < steps.size(); ++i) {
            if (k == 2 && i + 1 == steps.size())
                report(60);
            frame.Assign(skeleton);
            DrawAlternationLayer(frame, banner, effect, steps[i], k);
            AppendDrawnFrame(*image, frame);
        }
        phase.Alternations[static_cast<size_t>(k - 1)] = image->Frames()->ItemCount() - 1;
    }
    // The transitions draw in the same bitmaps.
    TTransitionBitmaps work;
    work.Old = std::move(skeleton);
    work.Canvas = std::move(frame);
    report(60);

    TGIFImageList& frames = *image->Frames();

    // Loop extension, first on frame 0.
    TGIFSubImage* first = frames.FrameAt(0);
    auto* loop = new TGIFAppExtNSLoop(first);
    first->FFrameExtensions->AppendItem(loop);
    loop->FLoopCount = LoopCountOf(banner.Animation.Forever != 0, banner.Animation.Loops);
    report(60);

    // Delays: the hold frames first, then every other frame with none.
    const int hold = HoldDelay(banner.Animation.Speed, banner.Animation.SpeedMax);
    const uint16_t holdDelay = static_cast<uint16_t>(std::clamp(hold, 0, 65535));
    std::vector<bool> isHold(static_cast<size_t>(frames.ItemCount()), false);
    std::vector<int> holdFrames;
    for (int k = 0; k < alternationCount; ++k)
        holdFrames.push_back(phase.Alternations[static_cast<size_t>(k)]);
    if (phase.Entrance >= 0)
        holdFrames.push_back(phase.Entrance);
    for (int position : holdFrames) {
        // A phase always ends on a frame of its own, so no frame is named
        // twice.
        AddControlExtension(frames.FrameAt(position), holdDelay);
        isHold[static_cast<size_t>(position)] = true;
    }
    for (int position = 0; position < frames.ItemCount(); ++position)
        if (!isHold[static_cast<size_t>(position)])
            AddControlExtension(frames.FrameAt(position), 0);
    report(60);

    // Transitions between the alternations.
    // (ApplyTransition hands back the document it was given.)
    ApplyTransition(image.get(), banner.Animation.Transition, phase.Alternations[0], phase.Alternations[1],
                    alternationCount == 3, &work);
    report(60);

    for (int position = 0; position < image->Frames()->ItemCount(); ++position)
        image->Frames()->FrameAt(position)->SetInterlaceFlag(true);

    if (ends)
        *ends = phase;
    return image;
}

void OptimizeBannerAnimation(TGIFImage& image)
{
    image.OptimizeFrames(optCrop | optMerge | optCleanup | optColorMaps, crmNone, dtmNearest, 8);
}

}  // namespace qv
