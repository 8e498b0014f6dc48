/*
 * Holds a picture of 32-bit pixels in one row-major vector of width × height entries with no row
 * padding, and combines pictures into it. Draw clips the source and target rectangles, then hands
 * each row to MergeRow, which applies the source bitmap's draw mode, master alpha and outer
 * colour. RenderText has Qt draw glyph coverage into a transparent mask and blends the text colour
 * through it. Every new pixel buffer goes through NewPixels, which enforces the size cap. Copies
 * carry the pixels and all drawing settings; moves leave the source empty, with a
 * nearest-neighbour resampler.
 */
#include "platform/graphics/Bitmap32.h"

#include "platform/system/SysUtils.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <atomic>
#include <new>

namespace qv {

namespace {

// Largest pixel count a bitmap may hold (1 GiB of pixels); anything larger is
// refused before allocating.
constexpr int64_t MaxPixelCount = int64_t(1) << 28;

using TPixels = std::vector<TColor32, TUnclearedAllocator<TColor32>>;

// Running total of the mask pixels that RenderText has allocated, read through TextMaskPixels;
// relaxed ordering is enough because it is only a counter.
std::atomic<int64_t> GTextMaskPixels{0};

// Room for the pixels of a new size: all 0 (cleared), or every pixel there
// but not written, for a caller that writes them all.
TPixels NewPixels(int width, int height, bool cleared)
{
    // The product is taken in 64 bits, so 70000 × 70000 is caught by the cap instead of
    // overflowing int.
    const int64_t count = int64_t(width) * int64_t(height);
    if (count > MaxPixelCount)
        throw EOutOfMemory("Mémoire insuffisante");
    TPixels bits;
    try {
        if (cleared)
            bits.assign(size_t(count), 0);
        else
            bits.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        // A failed allocation is reported with the same exception as an over-large size, so
        // callers handle a single type.
        throw EOutOfMemory("Mémoire insuffisante");
    }
    return bits;
}

inline unsigned BlendChannel(unsigned s, unsigned d, unsigned a)
{
    // Adding 127 rounds to the nearest value instead of truncating; s=255, d=0, a=128 gives 32767
    // / 255 = 128.
    return (s * a + d * (255 - a) + 127) / 255;
}

// MergePixel in blend mode over a row. An opaque source pixel equal to the
// target leaves it as it is at every alpha (each channel gives
// (255 s + 127) div 255 = s), which spares the arithmetic wherever two
// pictures agree.
void BlendRow(const TColor32* sp, TColor32* dp, int64_t count, unsigned master)
{
    for (int64_t i = 0; i < count; ++i) {
        const TColor32 s = sp[i];
        if (s == dp[i] && AlphaComponent(s) == 255)
            continue;
        // A result of 0 leaves the target untouched; 255 or more stores the source pixel
        // unchanged, as MergePixel does.
        const unsigned a = ScaleAlpha(AlphaComponent(s), master);
        if (a == 0)
            continue;
        dp[i] = a >= 255 ? s : BlendPixel(s, dp[i], a);
    }
}

}  // namespace

TColor32 BlendPixel(TColor32 src, TColor32 dst, unsigned alpha)
{
    if (alpha == 0)
        return dst;
    // At full alpha the result is the source colour, forced opaque.
    if (alpha >= 255)
        return SetAlpha(src, 255);
    const unsigned r = BlendChannel(RedComponent(src), RedComponent(dst), alpha);
    const unsigned g = BlendChannel(GreenComponent(src), GreenComponent(dst), alpha);
    const unsigned b = BlendChannel(BlueComponent(src), BlueComponent(dst), alpha);
    // The alpha channel covers like a colour channel does: a target alpha of 0 under a=128 becomes
    // 128.
    const unsigned a = BlendChannel(255, AlphaComponent(dst), alpha);
    return Color32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

int64_t TextMaskPixels() { return GTextMaskPixels.load(std::memory_order_relaxed); }

// For example, a pixel alpha of 200 under a master of 128 gives 25727 / 255 = 100.
unsigned ScaleAlpha(unsigned pixelAlpha, unsigned masterAlpha)
{
    return (pixelAlpha * masterAlpha + 127) / 255;
}

TColor32 MergePixel(TDrawMode mode, unsigned masterAlpha, TColor32 outerColor, TColor32 src, TColor32 dst)
{
    switch (mode) {
    case dmOpaque:
        return src;
    case dmTransparent:
        // The test compares all 32 bits, alpha included, so only an exact match with outerColor
        // lets the target show through.
        return src == outerColor ? dst : src;
    case dmBlend:
    default: {
        const unsigned a = ScaleAlpha(AlphaComponent(src), masterAlpha);
        // With both alphas at 255 the source pixel itself comes out, alpha
        // included.
        return a >= 255 ? src : BlendPixel(src, dst, a);
    }
    }
}

void MergeRow(TDrawMode mode, unsigned masterAlpha, TColor32 outerColor, const TColor32* src, TColor32* dst,
              int64_t count)
{
    // Opaque copies the whole row without any per-pixel test and blend goes to BlendRow; every
    // other mode is merged pixel by pixel.
    if (mode == dmOpaque) {
        std::copy(src, src + count, dst);
        return;
    }
    if (mode == dmBlend) {
        BlendRow(src, dst, count, masterAlpha);
        return;
    }
    for (int64_t i = 0; i < count; ++i)
        dst[i] = MergePixel(mode, masterAlpha, outerColor, src[i], dst[i]);
}

// ---------------------------------------------------------------------------

TBitmap32::TBitmap32() : FResampler(std::make_unique<TNearestResampler>()) {}

// SetSize leaves every pixel at 0.
TBitmap32::TBitmap32(int width, int height) : TBitmap32() { SetSize(width, height); }

// Delegating first creates FResampler, because Assign clones into it.
TBitmap32::TBitmap32(const TBitmap32& other) : TBitmap32() { Assign(other); }

TBitmap32& TBitmap32::operator=(const TBitmap32& other)
{
    Assign(other);
    return *this;
}

TBitmap32::TBitmap32(TBitmap32&& other) noexcept
    : FWidth(other.FWidth), FHeight(other.FHeight), FBits(std::move(other.FBits)), FDrawMode(other.FDrawMode),
      FCombineMode(other.FCombineMode), FWrapMode(other.FWrapMode), FMasterAlpha(other.FMasterAlpha),
      FOuterColor(other.FOuterColor), FResampler(std::move(other.FResampler)), FFont(other.FFont)
{
    other.FWidth = 0;
    other.FHeight = 0;
    other.FBits.clear();
    // The source keeps a resampler, so FResampler is never null and a later Assign from it can
    // call Clone.
    other.FResampler = std::make_unique<TNearestResampler>();
}

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept
{
    // Without this guard, a self-move would empty the bitmap.
    if (this != &other) {
        FWidth = other.FWidth;
        FHeight = other.FHeight;
        FBits = std::move(other.FBits);
        FDrawMode = other.FDrawMode;
        FCombineMode = other.FCombineMode;
        FWrapMode = other.FWrapMode;
        FMasterAlpha = other.FMasterAlpha;
        FOuterColor = other.FOuterColor;
        FResampler = std::move(other.FResampler);
        FFont = other.FFont;
        other.FWidth = 0;
        other.FHeight = 0;
        other.FBits.clear();
        other.FResampler = std::make_unique<TNearestResampler>();
    }
    return *this;
}

TBitmap32::~TBitmap32() = default;

void TBitmap32::Assign(const TBitmap32& src)
{
    if (&src == this)
        return;
    auto resampler = src.FResampler->Clone();  // may throw: nothing changed yet
    // Only the pixel counts must match, so 2×8 reuses a 4×4 buffer; width and height are set
    // afterwards.
    if (src.FBits.size() == FBits.size()) {
        // Frames drawn over and over from one picture reuse their memory.
        std::copy(src.FBits.begin(), src.FBits.end(), FBits.begin());
    } else {
        TPixels bits(src.FBits);  // may throw: nothing changed yet
        FBits = std::move(bits);
    }
    FWidth = src.FWidth;
    FHeight = src.FHeight;
    FDrawMode = src.FDrawMode;
    FCombineMode = src.FCombineMode;
    FWrapMode = src.FWrapMode;
    FMasterAlpha = src.FMasterAlpha;
    FOuterColor = src.FOuterColor;
    FResampler = std::move(resampler);
    FFont = src.FFont;
}

void TBitmap32::Assign(const QImage& image)
{
    // A null image empties the bitmap.
    if (image.isNull()) {
        SetSize(0, 0);
        return;
    }
    // The ARGB32 words are copied into TColor32 pixels with no per-channel conversion.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    // Same size: the pixels are copied over the old ones. Otherwise the new
    // pixels are built row after row, with nothing cleared first; the bitmap
    // changes only once the copy is whole.
    const bool sameSize = width == FWidth && height == FHeight;
    TPixels bits;
    if (!sameSize)
        bits = NewPixels(width, height, false);
    TColor32* out = sameSize ? FBits.data() : bits.data();
    // Rows are read one at a time through constScanLine because QImage keeps its own row stride.
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const TColor32*>(argb.constScanLine(y));
        std::copy(line, line + width, out + ptrdiff_t(y) * width);
    }
    // When the size is the same, the old pixels have already been overwritten and width and height
    // stay as they are.
    if (sameSize)
        return;
    FBits = std::move(bits);
    FWidth = width;
    FHeight = height;
}

QImage TBitmap32::ToQImage() const
{
    if (Empty())
        return QImage();
    // Every row of this uninitialised image is overwritten below.
    QImage img(FWidth, FHeight, QImage::Format_ARGB32);
    for (int y = 0; y < FHeight; ++y)
        std::copy(ScanLine(y), ScanLine(y) + FWidth, reinterpret_cast<TColor32*>(img.scanLine(y)));
    return img;
}

void TBitmap32::Resize(int width, int height, bool cleared)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Asking for the current size returns here, so SetSize or PrepareForWriting with an unchanged
    // size keeps the old pixels.
    if (width == FWidth && height == FHeight)
        return;
    // NewPixels throws before any field changes, so the bitmap is left as it was.
    FBits = NewPixels(width, height, cleared);
    FWidth = width;
    FHeight = height;
}

void TBitmap32::SetSize(int width, int height) { Resize(width, height, true); }

void TBitmap32::PrepareForWriting(int width, int height) { Resize(width, height, false); }

void TBitmap32::SetPixelS(int x, int y, TColor32 c)
{
    // Points outside the bitmap are ignored.
    if (InBounds(x, y))
        SetPixel(x, y, c);
}

// Fills every pixel directly, whatever the draw mode.
void TBitmap32::Clear(TColor32 color) { std::fill(FBits.begin(), FBits.end(), color); }

void TBitmap32::FillRectS(int x1, int y1, int x2, int y2, TColor32 color)
{
    // Right and Bottom are exclusive: (0,0,2,1) fills two pixels of row 0. The colour is stored,
    // not blended.
    const TRect r = IntersectRect(TRect{x1, y1, x2, y2}, BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(ScanLine(y) + r.Left, ScanLine(y) + r.Right, color);
}

void TBitmap32::Draw(int x, int y, const TBitmap32& src) { Draw(x, y, src.BoundsRect(), src); }

void TBitmap32::Draw(int x, int y, const TRect& srcRect, const TBitmap32& src)
{
    // The source is copied first, since overlapping rows would otherwise read pixels that have
    // already been merged.
    if (&src == this) {
        const TBitmap32 copy(src);
        Draw(x, y, srcRect, copy);
        return;
    }
    // Clip the source rectangle to the source, moving the target with it,
    // then the target to this bitmap.
    const TRect s = IntersectRect(srcRect, src.BoundsRect());
    if (s.IsEmpty())
        return;
    // Clipping the source moves the target by the same amount: srcRect.Left = -5 with x = 10 gives
    // s.Left = 0 and tx = 15.
    const int64_t tx = int64_t(x) + (s.Left - srcRect.Left);
    const int64_t ty = int64_t(y) + (s.Top - srcRect.Top);
    // The 64-bit sums keep a position near INT_MAX plus the width from overflowing.
    const int64_t left = std::max<int64_t>(tx, 0);
    const int64_t top = std::max<int64_t>(ty, 0);
    const int64_t right = std::min<int64_t>(tx + s.Width(), FWidth);
    const int64_t bottom = std::min<int64_t>(ty + s.Height(), FHeight);
    if (right <= left || bottom <= top)
        return;
    for (int64_t dy = top; dy < bottom; ++dy) {
        const TColor32* sp = src.ScanLine(int(dy - ty + s.Top)) + (left - tx + s.Left);
        // The source bitmap's settings govern the merge; the target's own settings play no part.
        MergeRow(src.FDrawMode, src.FMasterAlpha, src.FOuterColor, sp, ScanLine(int(dy)) + left, right - left);
    }
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src)
{
    // Equal sizes take the unscaled path. Differing sizes go to StretchTransfer, using a copy when
    // a bitmap draws onto itself.
    if (dstRect.Width() == srcRect.Width() && dstRect.Height() == srcRect.Height()) {
        Draw(dstRect.Left, dstRect.Top, srcRect, src);
        return;
    }
    if (&src == this) {
        const TBitmap32 copy(src);
        StretchTransfer(*this, dstRect, copy, srcRect);
        return;
    }
    StretchTransfer(*this, dstRect, src, srcRect);
}

void TBitmap32::SetResampler(std::unique_ptr<TCustomResampler> resampler)
{
    // A null argument restores the nearest-neighbour resampler, so FResampler is never empty.
    FResampler = resampler ? std::move(resampler) : std::make_unique<TNearestResampler>();
}

// --- text ------------------------------------------------------------------

int TBitmap32::TextWidth(const QString& text) const
{
    return QFontMetrics(FFont.ToQFont()).horizontalAdvance(text);
}

int TBitmap32::TextHeight(const QString&) const
{
    // The string is ignored: the result is the font's ascent plus descent, the height of one line.
    const QFontMetrics fm(FFont.ToQFont());
    return fm.ascent() + fm.descent();
}

void TBitmap32::RenderText(int x, int y, const QString& text, int /*aaLevel*/, TColor32 color)
{
    const unsigned colorAlpha = AlphaComponent(color);
    // A fully transparent colour, empty text or an empty bitmap draws nothing.
    if (colorAlpha == 0 || text.isEmpty() || Empty())
        return;
    const QFont font = FFont.ToQFont();
    const QFontMetrics fm(font);
    const int ascent = fm.ascent();
    const int cellHeight = ascent + fm.descent();
    // Glyphs may reach outside the text cell (italic overhangs, accents), so
    // the coverage is drawn into a mask with a margin on every side.
    const int pad = std::max(4, FFont.PixelHeight());
    const int64_t maskW = int64_t(fm.horizontalAdvance(text)) + 2 * int64_t(pad);
    const int64_t maskH = int64_t(cellHeight) + 2 * int64_t(pad);
    // Only the part of the mask that lands on the bitmap is drawn.
    const int64_t ox = int64_t(x) - pad;
    const int64_t oy = int64_t(y) - pad;
    const int64_t left = std::max<int64_t>(ox, 0);
    const int64_t top = std::max<int64_t>(oy, 0);
    const int64_t right = std::min<int64_t>(ox + maskW, FWidth);
    const int64_t bottom = std::min<int64_t>(oy + maskH, FHeight);
    if (right <= left || bottom <= top)
        return;
    QImage mask(int(right - left), int(bottom - top), QImage::Format_ARGB32_Premultiplied);
    // A null QImage here means its memory could not be allocated.
    if (mask.isNull())
        throw EOutOfMemory("Mémoire insuffisante");
    // Coverage starts at 0, so only the pixels the glyphs touch are blended.
    mask.fill(Qt::transparent);
    GTextMaskPixels.fetch_add(int64_t(mask.width()) * mask.height(), std::memory_order_relaxed);
    {
        // The painter is scoped so that it finishes before the mask pixels are read.
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(QColor(0, 0, 0, 255));
        // ox + pad is x, so the baseline sits at x - left, y + ascent - top in mask coordinates.
        p.drawText(QPointF(double(ox + pad - left), double(oy + pad + ascent - top)), text);
    }
    // The colour's own alpha scales the coverage instead: coverage 255 with a colour alpha of 128
    // blends at 128.
    const TColor32 opaque = SetAlpha(color, 255);
    for (int64_t j = 0; j < mask.height(); ++j) {
        const auto* m = reinterpret_cast<const TColor32*>(mask.constScanLine(int(j)));
        TColor32* dp = ScanLine(int(top + j)) + left;
        for (int64_t i = 0; i < mask.width(); ++i) {
            // In the premultiplied mask, the alpha channel is the glyph coverage; the black pen
            // leaves nothing else to read.
            const unsigned coverage = AlphaComponent(m[i]);
            if (coverage == 0)
                continue;
            dp[i] = BlendPixel(opaque, dp[i], ScaleAlpha(coverage, colorAlpha));
        }
    }
}

}  // namespace qv
