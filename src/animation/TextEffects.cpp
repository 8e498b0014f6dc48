// The text effect layers: the line of the entrance of text #1 or of one
// alternation of the alternating text, for one step of its effect, drawn
// over the frame's skeleton. The effects differ only in the size, the
// alpha, the part of the line drawn and where it is drawn.

#include "animation/TextEffects.h"

#include "animation/FrameLayers.h"
#include "animation/TextEffectSteps.h"

#include "compositions/CompositionRender.h"
#include "document/BannerTypes.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qv {

namespace {
int R(long double v) { return static_cast<int>(Round(v)); }

// c + Round((target - c) / 7) x moves. A line's size may be any 32-bit
// number (typed into the size box, or read from a project), so the
// arithmetic is done wide; the result lies between c and the target, give or
// take the rounding.
int ZoomStepSize(int c, int target, int moves)
{
    const int64_t size = c + int64_t(R((target - static_cast<long double>(c)) / 7.0L)) * moves;
    return int(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
}
}  // namespace

int ZoomInSize(int c, int step) { return ZoomStepSize(c, 2, step - 1); }
int ZoomOutSize(int c, int step) { return ZoomStepSize(c, 56, step - 1); }
int FadeZoomSize(int c, int step) { return ZoomStepSize(c, 56, 7 - step); }

unsigned FadeInAlpha(int step) { return unsigned(std::clamp(R(step * 255 / 7.0L), 0, 255)); }
unsigned FadeOutAlpha(int step) { return 255 - FadeInAlpha(step); }

unsigned DoubleFadeAlpha(int step)
{
    const int m = step <= 4 ? step : 8 - step;
    return unsigned(std::clamp(R(m * 255 / 4.0L), 0, 255));
}

int ScrollTop(int step, int y, int th)
{
    // Six equal moves from just above the top edge to the still position.
    const long double move = (static_cast<long double>(th) + y) / 6.0L;
    return R(step * move - th - move);
}

int SweepHiddenFrom(int h, int divisor, int step)
{
    if (divisor <= 0)
        return h;
    return R(static_cast<long double>(h) / divisor * step);
}

namespace {

enum TPlacement {
    plStill,   // at its position
    plScroll,  // coming down from above the banner
    plSweep,   // uncovered from the top
};

struct TEffectLayer {
    int Step = 0;
    // The font size of this step from the line's own size c; none keeps c.
    int (*SizeOf)(int c, int step) = nullptr;
    unsigned Alpha = 255;
    // Letter by letter: the number of characters drawn (the line is placed
    // as a whole); -1 draws the whole line.
    int Letters = -1;
    TPlacement Placement = plStill;
    int SweepDivisor = 0;
};

// The automatic position of the animated line. Entrance frames place text
// #1 by its own rules in compositions 2 and 3 and centre it both ways in
// composition 1; the letter-by-letter entrance puts it near the top, centred
// across, everywhere but in composition 2.
TPoint AutomaticPosition(const TBanner& banner, TFrameFamily family, bool letters, int tw, int th)
{
    const int composition = banner.Composition;
    const int W = banner.Width;
    const int H = banner.Height;
    if (family == ffAlternation)
        return AutoTextPosition(composition, trAlternating, W, H, tw, th);
    if (letters)
        return AutoTextPosition(composition == cnTextsImages ? cnTextsImages : cnTwoTexts, trText1, W, H, tw, th);
    if (composition == cnTextsImages || composition == cnTwoTexts)
        return AutoTextPosition(composition, trText1, W, H, tw, th);
    return AutoTextPosition(cnOneText, trAlternating, W, H, tw, th);
}

// The sweep: the line is drawn into a patch copied from the frame, the
// patch's rows from t down are put back as they were, and the patch goes
// back onto the frame. Only the part of the patch that lies on the frame is
// made: a line far larger than the banner costs no more than the banner.
void DrawSwept(TBitmap32& B, TPoint p, int tw, int th, const TFrameLine& l, int step, int divisor)
{
    // Positions come from the document and may be anywhere in the 32-bit
    // range: the patch's extent is worked out in 64 bits. Its height, which
    // the sweep divides, counts the rows off the frame too.
    const int64_t wide = std::min<int64_t>(int64_t(tw) + 10, int64_t(B.Width()) - p.X + 1);
    const int64_t high = std::min<int64_t>(int64_t(th) + 10, int64_t(B.Height()) - p.Y + 1);
    if (wide <= 0 || high <= 0)
        return;
    const int64_t left = std::max<int64_t>(p.X, 0);
    const int64_t top = std::max<int64_t>(p.Y, 0);
    const int64_t right = std::min<int64_t>(p.X + wide, B.Width());
    const int64_t bottom = std::min<int64_t>(p.Y + high, B.Height());
    if (right <= left || bottom <= top)
        return;
    TBitmap32 patch(int(right - left), int(bottom - top));
    // The frame's rows from y down (frame coordinates) into the patch.
    auto copyFromFrame = [&](int64_t y) {
        for (int64_t j = std::max(y, top); j < bottom; ++j)
            std::copy(B.ScanLine(int(j)) + left, B.ScanLine(int(j)) + right, patch.ScanLine(int(j - top)));
    };
    copyFromFrame(top);
    patch.SetFont(B.Font());
    // Left and top are 0 wherever p is negative, so the offsets fit.
    DrawItemText(patch, int(p.X - left), int(p.Y - top), l.Text, l.Shadow, 255);
    copyFromFrame(int64_t(p.Y) + SweepHiddenFrom(int(high), divisor, step));
    patch.SetDrawMode(dmOpaque);
    B.Draw(int(left), int(top), patch);
}

// The layer of one step over a frame holding the family's skeleton: the
// line, then the borders.
void DrawEffectLayer(TBitmap32& B, const TBanner& banner, TFrameFamily family, int k, const TEffectLayer& e)
{
    const TFrameLine l = FrameLineOf(banner, family, k);
    SetTextFont(B, banner.TextRows, l.Row, l.Line);
    if (e.SizeOf)
        B.Font().SetSize(e.SizeOf(B.Font().Size(), e.Step));
    const int tw = B.TextWidth(l.Text);
    const int th = B.TextHeight(l.Text);
    const TPoint p = banner.TextPlace(AutomaticPosition(banner, family, e.Letters >= 0, tw, th), l.Slot);
    switch (e.Placement) {
    case plStill:
        DrawItemText(B, p.X, p.Y, e.Letters >= 0 ? l.Text.left(e.Letters) : l.Text, l.Shadow, e.Alpha);
        break;
    case plScroll:
        DrawItemText(B, p.X, ScrollTop(e.Step, p.Y, th), l.Text, l.Shadow, e.Alpha);
        break;
    case plSweep:
        DrawSwept(B, p, tw, th, l, e.Step, e.SweepDivisor);
        break;
    }
    DrawFrameBorders(B, banner);
}

TEffectLayer Zoom(int step, int (*sizeOf)(int, int))
{
    TEffectLayer e;
    e.Step = step;
    e.SizeOf = sizeOf;
    return e;
}

TEffectLayer Letters(int step)
{
    TEffectLayer e;
    e.Step = step;
    e.Letters = std::max(step, 0);
    return e;
}

TEffectLayer Fade(int step, bool fadeOut)
{
    TEffectLayer e;
    e.Step = step;
    e.Alpha = fadeOut ? FadeOutAlpha(step) : FadeInAlpha(step);
    return e;
}

TEffectLayer DoubleFade(int step)
{
    TEffectLayer e;
    e.Step = step;
    e.Alpha = DoubleFadeAlpha(step);
    return e;
}

TEffectLayer FadeZoom(int step)
{
    TEffectLayer e = Zoom(step, FadeZoomSize);
    e.Alpha = FadeInAlpha(step);
    return e;
}

TEffectLayer Scroll(int step)
{
    TEffectLayer e;
    e.Step = step;
    e.Placement = plScroll;
    return e;
}

TEffectLayer Sweep(int step, int divisor)
{
    TEffectLayer e;
    e.Step = step;
    e.Placement = plSweep;
    e.SweepDivisor = divisor;
    return e;
}

// The sweep of the entrance divides the patch height by its step count.
constexpr int EntranceSweepSteps = 7;
// The alternation sweep uncovers an eighth of the patch per step over its
// seven steps, so its last frame may still hide the lowest rows.
constexpr int AlternationSweepDivisor = 8;

// The layer of a step of an effect; none for teNone and unknown values.
std::optional<TEffectLayer> EffectLayerOf(TTextEffect effect, int step, int sweepDivisor)
{
    switch (effect) {
    case teZoomIn:
        return Zoom(step, ZoomInSize);
    case teZoomOut:
        return Zoom(step, ZoomOutSize);
    case teLetterByLetter:
        return Letters(step);
    case teFadeIn:
        return Fade(step, false);
    case teFadeOut:
        return Fade(step, true);
    case teDoubleFade:
        return DoubleFade(step);
    case teFadeAndZoom:
        return FadeZoom(step);
    case teScroll:
        return Scroll(step);
    case teSweep:
        return Sweep(step, sweepDivisor);
    default:
        return std::nullopt;
    }
}

}  // namespace

bool DrawEntranceLayer(TBitmap32& frame, const TBanner& banner, TTextEffect effect, int step)
{
    const std::optional<TEffectLayer> e = EffectLayerOf(effect, step, EntranceSweepSteps);
    if (e)
        DrawEffectLayer(frame, banner, ffEntrance, 0, *e);
    return e.has_value();
}

void DrawAlternationLayer(TBitmap32& frame, const TBanner& banner, TTextEffect effect, int step, int k)
{
    // Without effect the line stands still, whole and opaque: the layer's
    // defaults.
    DrawEffectLayer(frame, banner, ffAlternation, k,
                    EffectLayerOf(effect, step, AlternationSweepDivisor).value_or(TEffectLayer{}));
}

}  // namespace qv
