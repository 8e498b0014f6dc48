// The animation builder. Every frame is drawn from scratch by the main
// window's renderers, reduced to its own optimised palette of at most 256
// colours and appended as a frame with a local colour table; the frames
// that close a phase (the entrance and each alternation) hold for the
// speed's delay, every other frame shows for no time at all.

#include "animation/AnimationBuilder.h"

#include "animation/FrameBitmaps.h"
#include "animation/Transitions.h"
#include "document/BannerState.h"
#include "editor/Mainform.h"
#include "editor/Preview.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/ui/Dialogs.h"

#include <QProgressBar>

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

// The row of tlv that holds the alternating text.
int AlternatingTextRow(const TMainform& form)
{
    return form.Tag() == cnOneText ? 0 : 1;
}

QString RowCaption(const TMainform& form, int row)
{
    return row < form.tlv.Count() ? form.tlv[row].Caption : QString();
}

// The sweep of the entrance divides the patch height by this step count.
constexpr int EntranceSweepSteps = 7;

// Appends one rendered frame: reduced to its own palette, it becomes a frame
// with a local colour table.
void AppendRenderedFrame(TGIFImage& image, const TBitmap32& rendered, TBitmap& work)
{
    CopyBitmap32ToBitmap(rendered, work);
    const std::unique_ptr<TBitmap> reduced = ReduceFrameColors(work);
    image.AppendFrame(reduced.get());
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

uint16_t LoopCountOf(bool forever, long double loops)
{
    if (forever)
        return 0;
    if (std::isnan(loops))
        return 0;
    // Past the range of a 64-bit integer only the low 16 bits would be kept
    // anyway; such values give 0 (forever) rather than an undefined result.
    if (std::fabs(loops) >= 9.2e18L)
        return 0;
    return static_cast<uint16_t>(static_cast<uint64_t>(Trunc(loops)) & 0xFFFFu);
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

std::unique_ptr<TBitmap32> RenderEntranceFrame(TMainform& form, TTextEffect effect, int step)
{
    switch (effect) {
    case teZoomIn:
        return form.IntroFrameZoomIn(step);
    case teZoomOut:
        return form.IntroFrameZoomOut(step);
    case teLetterByLetter:
        return form.IntroFrameLetters(step);
    case teFadeIn:
        return form.IntroFrameFade(step, false);
    case teFadeOut:
        return form.IntroFrameFade(step, true);
    case teDoubleFade:
        return form.IntroFrameDoubleFade(step);
    case teFadeAndZoom:
        return form.IntroFrameFadeZoom(step);
    case teScroll:
        return form.IntroFrameScroll(step);
    case teSweep:
        return form.IntroFrameSweep(step, EntranceSweepSteps);
    default:
        return nullptr;
    }
}

std::unique_ptr<TBitmap32> RenderAlternationFrame(TMainform& form, TTextEffect effect, int step, int k)
{
    switch (effect) {
    case teZoomIn:
        return form.AltFrameZoomIn(step, k);
    case teZoomOut:
        return form.AltFrameZoomOut(step, k);
    case teLetterByLetter:
        return form.AltFrameLetters(step, k);
    case teFadeIn:
        return form.AltFrameFade(step, false, k);
    case teFadeOut:
        return form.AltFrameFade(step, true, k);
    case teDoubleFade:
        return form.AltFrameDoubleFade(step, k);
    case teFadeAndZoom:
        return form.AltFrameFadeZoom(step, k);
    case teScroll:
        return form.AltFrameScroll(step, k);
    case teSweep:
        return form.AltFrameSweep(step, k);
    default:
        return form.AltFrameStatic(k);
    }
}

int EntranceLetterCount(const TMainform& form)
{
    return static_cast<int>(RowCaption(form, 0).size());
}

int AlternationLetterCount(const TMainform& form, int k)
{
    return static_cast<int>(form.GetTextLine(RowCaption(form, AlternatingTextRow(form)), k - 1).size());
}

std::unique_ptr<TGIFImage> BuildBannerAnimation(TMainform& form, const std::function<void(int)>& progress,
                                                TPhaseEnds* ends)
{
    const auto report = [&progress](int position) {
        if (progress)
            progress(position);
    };

    auto image = std::make_unique<TGIFImage>();
    image->FColorReductionMode = crmOptimized;
    TBitmap work;
    report(5);

    TPhaseEnds phase;

    // Entrance of text #1.
    const TTextEffect intro = IntroEffect;
    const std::vector<int> introSteps = EntranceSteps(intro, EntranceLetterCount(form));
    for (int step : introSteps) {
        const std::unique_ptr<TBitmap32> frame = RenderEntranceFrame(form, intro, step);
        AppendRenderedFrame(*image, *frame, work);
    }
    if (!introSteps.empty())
        phase.Entrance = image->Frames()->ItemCount() - 1;

    // Alternations.
    const int alternationCount = form.three->Checked() ? 3 : 2;
    for (int k = 1; k <= alternationCount; ++k) {
        if (k == 2)
            report(25);
        const TTextEffect effect = AlternationEffects[k];
        const std::vector<int> steps = AlternationSteps(effect, AlternationLetterCount(form, k));
        for (size_t i = 0; i < steps.size(); ++i) {
            if (k == 2 && i + 1 == steps.size())
                report(60);
            const std::unique_ptr<TBitmap32> frame = RenderAlternationFrame(form, effect, steps[i], k);
            AppendRenderedFrame(*image, *frame, work);
        }
        phase.Alternations[static_cast<size_t>(k - 1)] = image->Frames()->ItemCount() - 1;
    }
    report(60);

    TGIFImageList& frames = *image->Frames();

    // Loop extension, first on frame 0.
    TGIFSubImage* first = frames.FrameAt(0);
    auto* loop = new TGIFAppExtNSLoop(first);
    first->FFrameExtensions->AppendItem(loop);
    loop->FLoopCount = LoopCountOf(form.forever->Checked(), form.loops->Value());
    report(60);

    // Delays: the hold frames first, then every other frame with none.
    const int hold = HoldDelay(form.Slider->Position(), form.Slider->Max());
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
    ApplyTransition(image.get(), form.effectcombo->ItemIndex(), phase.Alternations[0], phase.Alternations[1],
                    alternationCount == 3);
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

// ---------------------------------------------------------------------------
// TPreview

void TPreview::SetProgress(int position)
{
    prog->setValue(position);
    prog->repaint();
}

void TPreview::ShowProgressBar()
{
    if (!Mainform || !Mainform->Statusbar)
        return;
    prog->setParent(Mainform->Statusbar);
    prog->move(395, 3);
    prog->show();
    prog->raise();
}

void TPreview::HideProgressBar()
{
    prog->hide();
    if (prog->parent() != this)
        prog->setParent(this);
}

void TPreview::BuildAnimation()
{
    TMainform& form = *Mainform;
    const TCursor previousCursor = ScreenCursor();
    const QString previousStatus = form.Statusbar->PanelText(0);

    SetScreenCursor(crHourGlass);
    form.Statusbar->SetPanelText(0, QString::fromUtf8("Préparation..."));
    // No event is processed until the build ends: what the user should see
    // is painted at once.
    form.Statusbar->repaint();
    try {
        ShowProgressBar();
        SetProgress(0);
        Gif.reset();
        std::unique_ptr<TGIFImage> built =
            BuildBannerAnimation(form, [this](int position) { SetProgress(position); });
        // The preview keeps its own copy; the builder's document goes.
        auto copy = std::make_unique<TGIFImage>();
        copy->Assign(built.get());
        built.reset();
        Gif = std::move(copy);
    } catch (...) {
        // The user gets the editor back as it was before the error box.
        HideProgressBar();
        form.Statusbar->SetPanelText(0, previousStatus);
        SetScreenCursor(previousCursor);
        throw;
    }

    HideProgressBar();
    form.Statusbar->repaint();
    form.Statusbar->SetPanelText(0, QStringLiteral("Pour obtenir de l'aide, Appuyez sur F1"));
    SetScreenCursor(crDefault);
}

void TPreview::OptimizeAnimation()
{
    if (!Gif)
        throw EInvalidCast("Transtypage de classe incorrect");
    OptimizeBannerAnimation(*Gif);
}

}  // namespace qv
