#include "compositions/BackgroundRender.h"

#include "document/ColorText.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <vector>

namespace qv {

TSize PatternSizeOfPreset(int preset)
{
    return preset >= 0 && preset < SizePresetCount ? PresetSizes[preset] : TSize{0, 0};
}

uint8_t GradientChannel(uint8_t c1, uint8_t c2, int D, int t)
{
    // Each step is stored back to an extended variable, so that the quotient
    // is rounded to extended precision before it is multiplied: a double
    // computation gives other results (255 / 468 * 234 falls below 127.5).
    volatile long double step = static_cast<long double>(int(c2) - int(c1)) / static_cast<long double>(D);
    volatile long double offset = step * static_cast<long double>(t);
    return static_cast<uint8_t>(int64_t(c1) + Round(offset));
}

TColor32 GradientPixel(TColor c1, TColor c2, int D, int t)
{
    return Color32(GradientChannel(GetRValue(c1), GetRValue(c2), D, t),
                   GradientChannel(GetGValue(c1), GetGValue(c2), D, t),
                   GradientChannel(GetBValue(c1), GetBValue(c2), D, t), 0xFF);
}

int32_t PatternInverseScale(int patternSide, int bannerSide)
{
    if (bannerSide <= 0)
        return 0;
    // The transformation is given a single-precision scale; its inverse is
    // kept in single precision as well before it becomes fixed point.
    volatile float scale = static_cast<float>(bannerSide) / static_cast<float>(patternSide - 1);
    volatile float inverse = 1.0f / scale;
    volatile float fixed = inverse * 65536.0f;
    return static_cast<int32_t>(Round(static_cast<long double>(fixed)));
}

int PatternSourceIndex(int pos, int32_t inverseScale)
{
    const int64_t v = int64_t(pos) * inverseScale + 32767;
    // Floor division; the positions drawn are never negative.
    return static_cast<int>(v >= 0 ? v / 65536 : -((-v + 65535) / 65536));
}

int ComposedSplitRow(int H) { return static_cast<int>(Round(static_cast<long double>(H) / 2.0L)); }

void RenderPatternTo(TBitmap32& B, const TBitmap32& pattern)
{
    const int W = B.Width();
    const int H = B.Height();
    const int w = pattern.Width();
    const int h = pattern.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;
    const int32_t fx = PatternInverseScale(w, W);
    const int32_t fy = PatternInverseScale(h, H);
    // The source column of every target column, found once.
    std::vector<int> columns(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x)
        columns[size_t(x)] = std::clamp(PatternSourceIndex(x, fx), 0, w - 1);
    for (int y = 0; y < H; ++y) {
        const int v = std::clamp(PatternSourceIndex(y, fy), 0, h - 1);
        const TColor32* src = pattern.ScanLine(v);
        TColor32* dst = B.ScanLine(y);
        for (int x = 0; x < W; ++x)
            dst[x] = src[columns[size_t(x)]];
    }
}

namespace {

void PaintGradient(TBitmap32& B, const TBackgroundSettings& in)
{
    const int W = B.Width();
    const int H = B.Height();
    const int D = in.GradientHorizontal() ? W : H;
    if (in.GradientHorizontal()) {
        if (H <= 0)
            return;
        // The colour depends on the column only: the first row is computed,
        // every other row is a copy of it.
        TColor32* first = B.ScanLine(0);
        for (int x = 0; x < W; ++x)
            first[x] = GradientPixel(in.Gradient1, in.Gradient2, D, x);
        for (int y = 1; y < H; ++y)
            std::copy(first, first + W, B.ScanLine(y));
    } else {
        for (int y = 0; y < H; ++y)
            std::fill(B.ScanLine(y), B.ScanLine(y) + W, GradientPixel(in.Gradient1, in.Gradient2, D, y));
    }
}

void PaintPattern(TBitmap32& B, int sizePreset, const TBitmap32* pattern)
{
    B.Clear(0x00FFFFFFu);
    if (!pattern)
        return;
    const TSize size = PatternSizeOfPreset(sizePreset);
    // Outside the four presets the pattern keeps whatever size it has; at a
    // preset, a pattern of another size would be resized to the preset's,
    // which leaves every pixel zero.
    if (size.cx > 0 && (pattern->Width() != size.cx || pattern->Height() != size.cy)) {
        B.Clear(0);
        return;
    }
    RenderPatternTo(B, *pattern);
}

}  // namespace

void RenderBackgroundTo(TBitmap32& B, const TBanner& banner)
{
    RenderBackgroundTo(B, banner.Width, banner.Height, banner.SizePreset, banner.Background);
}

void RenderBackgroundTo(TBitmap32& B, int width, int height, int sizePreset, const TBackgroundSettings& in)
{
    B.SetHeight(height);
    B.SetWidth(width);
    const int W = B.Width();
    const int H = B.Height();
    B.Clear(clBlack32);
    B.FillRectS(0, 0, W, H, ToColor32(clWhite));
    switch (in.Kind) {
    case bgColor:
        B.FillRectS(0, 0, W, H, ToColor32(in.Solid));
        break;
    case bgTexture:
        PaintPattern(B, sizePreset, in.Pattern);
        break;
    case bgComposed: {
        const int m = ComposedSplitRow(H);
        B.FillRectS(0, 0, W, m, ToColor32(in.Composed1));
        B.FillRectS(0, m, W, H, ToColor32(in.Composed2));
        break;
    }
    case bgGradient:
        PaintGradient(B, in);
        break;
    case bgImage:
        B.FillRectS(0, 0, W, H, clWhite32);
        if (in.Picture)
            B.Draw(0, 0, in.Picture->Bitmap());
        break;
    default:
        break;
    }
}

void RenderBordersTo(TBitmap32& B, int Wc, int Hc, const TBorderSettings& in)
{
    const TColor32 c = ToColor32(in.Color);
    // Each side is a line whose end point is left out; as rectangles:
    if (in.Left)  // (0, Hc - 1) to (0, 0)
        B.FillRectS(0, 1, 1, Hc, c);
    if (in.Top)  // (0, 0) to (Wc - 1, 0)
        B.FillRectS(0, 0, Wc - 1, 1, c);
    if (in.Right)  // (Wc - 1, 0) to (Wc - 1, Hc)
        B.FillRectS(Wc - 1, 0, Wc, Hc, c);
    if (in.Bottom)  // (0, Hc - 1) to (Wc - 1, Hc - 1)
        B.FillRectS(0, Hc - 1, Wc - 1, Hc, c);
}

}  // namespace qv
