#pragma once
// The 32-bit ARGB bitmap that the canvas, every animation frame and every
// picture item use: pixels AARRGGBB, rows from the top, no padding.

#include "platform/graphics/Colors.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Resamplers.h"
#include "platform/graphics/UnclearedAllocator.h"

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QString;

namespace qv {

// How a bitmap is put down when it is drawn onto another one.
enum TDrawMode {
    dmOpaque,       // its pixels replace the target's, alpha included
    dmBlend,        // blended by each pixel's alpha scaled by the master alpha
    dmTransparent,  // pixels equal to the outer colour are skipped, the others replace
};
enum TCombineMode { cmBlend, cmMerge };
enum TWrapMode { wmClamp, wmRepeat, wmMirror };

// The one blend used by every drawing operation: channel = (s * a + d *
// (255 - a) + 127) div 255 for red, green and blue, and the alpha becomes
// that of "source over target" by the same rule with a source alpha of 255.
// a = 0 gives the target unchanged, a = 255 gives the source exactly.
TColor32 BlendPixel(TColor32 src, TColor32 dst, unsigned alpha);
// The effective alpha of a source pixel under a master alpha:
// (pixel alpha * master + 127) div 255.
unsigned ScaleAlpha(unsigned pixelAlpha, unsigned masterAlpha);
// The target pixel after one source pixel was put down with a drawing mode
// (dmTransparent: a source pixel equal to outerColor leaves the target).
TColor32 MergePixel(TDrawMode mode, unsigned masterAlpha, TColor32 outerColor, TColor32 src, TColor32 dst);
// MergePixel over a row of count pixels.
void MergeRow(TDrawMode mode, unsigned masterAlpha, TColor32 outerColor, const TColor32* src, TColor32* dst,
              int64_t count);

// The mask pixels that RenderText has made and filled so far, on every
// thread: the work its texts cost, which tests count.
int64_t TextMaskPixels();

class TBitmap32 {
public:
    TBitmap32();
    TBitmap32(int width, int height);
    // Copying takes size, pixels and every drawing property (see Assign).
    TBitmap32(const TBitmap32& other);
    TBitmap32& operator=(const TBitmap32& other);
    TBitmap32(TBitmap32&& other) noexcept;
    TBitmap32& operator=(TBitmap32&& other) noexcept;
    ~TBitmap32();

    // Copies size, pixels, drawing mode, combine mode, wrap mode, master
    // alpha, outer colour, resampler (with its settings) and font. A bitmap
    // of the source's size keeps its pixel memory and is written over.
    void Assign(const TBitmap32& src);
    // Fills from a Qt image: same size, pixels converted to ARGB (alpha kept).
    void Assign(const QImage& image);
    // The pixels as a Qt image (ARGB32, not premultiplied).
    QImage ToQImage() const;

    // Size. A size that does not change keeps the pixels; a new size gives
    // zero pixels. Negative sides count as 0. Sizes whose pixel count does
    // not fit raise EOutOfMemory.
    void SetSize(int width, int height);
    // Size for a caller that writes every pixel next: nothing is cleared (a
    // size that does not change keeps the pixels, a new one leaves them as
    // memory gives them). Sizes as SetSize.
    void PrepareForWriting(int width, int height);
    void SetWidth(int width) { SetSize(width, FHeight); }
    void SetHeight(int height) { SetSize(FWidth, height); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    void Delete() { SetSize(0, 0); }

    // Pixels. Pixel and ScanLine do not check their arguments (the caller
    // keeps inside the bitmap); SetPixelS ignores writes outside.
    TColor32* Bits() { return FBits.data(); }
    const TColor32* Bits() const { return FBits.data(); }
    TColor32* ScanLine(int y) { return FBits.data() + size_t(y) * size_t(FWidth); }
    const TColor32* ScanLine(int y) const { return FBits.data() + size_t(y) * size_t(FWidth); }
    TColor32 Pixel(int x, int y) const { return FBits[size_t(y) * size_t(FWidth) + size_t(x)]; }
    void SetPixel(int x, int y, TColor32 c) { FBits[size_t(y) * size_t(FWidth) + size_t(x)] = c; }
    void SetPixelS(int x, int y, TColor32 c);
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }

    // Every pixel takes the colour (black opaque without argument).
    void Clear(TColor32 color = clBlack32);
    // [x1, x2) x [y1, y2) takes the colour, pixels replaced, clipped to the
    // bitmap. FillRect and FillRectS do the same (both clip).
    void FillRect(int x1, int y1, int x2, int y2, TColor32 color) { FillRectS(x1, y1, x2, y2, color); }
    void FillRectS(int x1, int y1, int x2, int y2, TColor32 color);
    void FillRectS(const TRect& r, TColor32 color) { FillRectS(r.Left, r.Top, r.Right, r.Bottom, color); }

    // Drawing another bitmap onto this one with the source's drawing mode,
    // clipped to this bitmap. (x, y) is where the source's top-left corner
    // (or its source rectangle's) lands. Drawing onto a different-size
    // target rectangle stretches through the source's resampler.
    void Draw(int x, int y, const TBitmap32& src);
    void Draw(int x, int y, const TRect& srcRect, const TBitmap32& src);
    void Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src);

    // Drawing properties; they travel with Assign and copies.
    TDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDrawMode mode) { FDrawMode = mode; }
    TCombineMode CombineMode() const { return FCombineMode; }
    void SetCombineMode(TCombineMode mode) { FCombineMode = mode; }
    TWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TWrapMode mode) { FWrapMode = mode; }
    unsigned MasterAlpha() const { return FMasterAlpha; }
    void SetMasterAlpha(unsigned alpha) { FMasterAlpha = alpha > 255 ? 255 : alpha; }
    TColor32 OuterColor() const { return FOuterColor; }
    void SetOuterColor(TColor32 color) { FOuterColor = color; }

    // The resampler: nearest neighbour for a new bitmap. The bitmap owns it.
    const TCustomResampler& Resampler() const { return *FResampler; }
    TCustomResampler& Resampler() { return *FResampler; }
    void SetResampler(std::unique_ptr<TCustomResampler> resampler);
    std::string ResamplerClassName() const { return FResampler->ClassName(); }

    // Text, in the bitmap's font. TextWidth is the advance of the string,
    // TextHeight the font's ascent + descent; (x, y) of RenderText is the
    // top-left corner of the text cell. The text is drawn antialiased as grey
    // coverage blended with the colour's alpha (the font's own colour plays
    // no part); alpha 0 leaves every pixel untouched. aaLevel is accepted
    // for the callers' sake; every level draws the same antialiased text.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont = font; }
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // The coverage is drawn into a mask that holds only the part of the
    // text's cell (and a margin) that lands on the bitmap: a text costs at
    // most the bitmap's pixels, whatever its font size or place.
    void RenderText(int x, int y, const QString& text, int aaLevel, TColor32 color);

private:
    // SetSize (cleared) and PrepareForWriting (not cleared).
    void Resize(int width, int height, bool cleared);

    int FWidth = 0;
    int FHeight = 0;
    // Every path that makes room either clears it or writes all of it.
    std::vector<TColor32, TUnclearedAllocator<TColor32>> FBits;
    TDrawMode FDrawMode = dmOpaque;
    TCombineMode FCombineMode = cmBlend;
    TWrapMode FWrapMode = wmClamp;
    unsigned FMasterAlpha = 255;
    TColor32 FOuterColor = 0;
    std::unique_ptr<TCustomResampler> FResampler;
    TFont FFont;
};

}  // namespace qv
