#pragma once
// Colour reduction: a bitmap of any depth becomes an 8-bit bitmap whose
// palette is chosen by a reduction mode and whose pixels are mapped to it by
// a dither method. Also the fixed palettes and the octree quantizer that
// builds an optimised palette from a bitmap's own colours.

#include "gif/GIFTypes.h"
#include "platform/graphics/Palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

class TBitmap;
class TBitmap32;
class TDIBReader;
class TColorLookup;
class TDitherEngine;

// The fixed palettes. Greys and black/white carry the no-collapse flag; the
// web colours and the system colours flags 0.
HPALETTE WebSafePalette();        // 216: index 36r + 6g + b = (51r, 51g, 51b)
HPALETTE GrayRampPalette();       // 256: entry i = (i, i, i)
HPALETTE BlackWhitePalette();     // black, white
HPALETTE FourGrayPalette();       // 0x00, 0x80, 0xC0, 0xFF
HPALETTE SystemDefaultPalette();  // the 20 system colours of the stock palette
// The halftone palette: the first 10 system colours, the 216 web colours,
// 20 greys between the web levels, the last 10 system colours.
HPALETTE ScreenHalftonePalette();

// The octree colour quantizer. Leaves are made at depth `colorBits`; after
// each added pixel the deepest, most recently made reducible node is merged
// while there are more leaves than allowed. Sums are 64-bit so that no
// bitmap overflows them.
class TColorQuantizer {
public:
    TColorQuantizer(int maxColors, int colorBits);
    TColorQuantizer(const TColorQuantizer&) = delete;
    TColorQuantizer& operator=(const TColorQuantizer&) = delete;

    // Every pixel of a 24-bit reader's bitmap, rows from the top.
    bool AddBitmap(TDIBReader& reader);
    // One row of pixels from the left: blue, green, red, and with 4 bytes
    // per pixel a fourth byte that is not read.
    void AddRow(const uint8_t* bgr, int width, int bytesPerPixel = 3);
    // One pixel, followed by the merges that keep the leaf count in bounds.
    void AddColor(uint8_t red, uint8_t green, uint8_t blue);

    // The leaves in tree order (children 0 to 7, depth first) as table
    // entries blue, green, red, 0 (each the mean of its pixels, truncated);
    // the entries past the leaves stay black.
    void WriteColorTable(std::array<uint8_t, 256 * 4>& table) const;

    int LeafCount() const { return FLeafCount; }

private:
    struct Node {
        bool Leaf = false;
        int64_t PixelCount = 0;
        int64_t RedSum = 0, GreenSum = 0, BlueSum = 0;
        int32_t NextReducible = -1;
        std::array<int32_t, 8> Children{-1, -1, -1, -1, -1, -1, -1, -1};
    };

    int32_t NewNode(int level);
    void FreeNode(int32_t node);
    void MergeDeepestNode();
    void WriteLeaves(int32_t node, std::array<uint8_t, 256 * 4>& table, int& next) const;

    std::vector<Node> FNodes;
    std::vector<int32_t> FFreeNodes;
    int32_t FRoot = -1;
    int FLeafCount = 0;
    std::array<int32_t, 8> FReducible{-1, -1, -1, -1, -1, -1, -1, -1};
    int FMaxColors;
    int FColorBits;
    // The leaf each recent colour reached. A colour's path only changes when
    // a merge turns a node on it into a leaf, so every merge empties this
    // cache (by moving to a new generation); new nodes never change the path
    // of a colour that already has a leaf.
    static constexpr unsigned LeafCacheBits = 12;
    struct LeafCacheSlot {
        uint32_t Color = 0;
        uint32_t Generation = 0;
        int32_t Leaf = -1;
    };
    std::vector<LeafCacheSlot> FLeafCache;
    uint32_t FGeneration = 1;
};

// colorCount entries (256 with system colours: the system colours at 0-9 and
// 246-255, 236 octree colours from 10). Entries after the quantizer's colours
// are black.
HPALETTE CreateOctreePalette(TDIBReader& reader, int colorCount, int colorBits, bool withSystemColors);
// The same over plain rows (blue, green, red and, with 4 bytes per pixel, a
// byte that is not read; rows from the top, each `stride` bytes apart).
HPALETTE CreateOctreePalette(const uint8_t* bgrRows, int width, int height, ptrdiff_t stride, int colorCount,
                             int colorBits, bool withSystemColors, int bytesPerPixel = 3);
HPALETTE OptimizedPaletteOfBitmap(TBitmap& bitmap);

// The lookup and the ditherer of a mode or method; none for an unknown one.
// crmNone has no lookup. The palette is read by the lookups that need one.
std::unique_ptr<TColorLookup> CreateColorLookup(TColorReductionMode mode, const HPALETTE& palette);
std::unique_ptr<TDitherEngine> CreateDitherer(TDitherMethod method, int width, TColorLookup& lookup);

// The reduction. Returns a new bitmap owned by the caller: for crmNone a
// 24-bit copy of the source; otherwise an 8-bit bitmap whose colour table
// holds the mode's palette followed by zero entries up to 256. Every mode but
// crmNone converts the caller's source to 24 bits per pixel in place. An
// unknown mode or method, or crmGivenPalette without a palette, gives an
// empty bitmap. A source with a zero side raises "Invalid image dimensions".
// reductionBits (crmOptimized only) is 0..8; palette (crmGivenPalette only)
// holds at most 256 entries.
std::unique_ptr<TBitmap> ReduceBitmapColors(TBitmap& source, TColorReductionMode mode, TDitherMethod dither,
                                            int reductionBits, const HPALETTE& palette);

// The same reduction straight from rows of pixels in memory: blue, green,
// red, and with 4 bytes per pixel a fourth byte that is not read (the rows
// of a TBitmap32 or of a 32-bit QImage); row y starts at rows + y * stride.
// The rows are only read.
std::unique_ptr<TBitmap> ReduceRowColors(const uint8_t* rows, ptrdiff_t stride, int bytesPerPixel, int width,
                                         int height, TColorReductionMode mode, TDitherMethod dither,
                                         int reductionBits, const HPALETTE& palette);
// The same reduction straight from the rows of a 32-bit bitmap (alpha not
// read), which stays as it is: the result equals that of ReduceBitmapColors
// on a 24-bit bitmap of the same colours. crmNone gives a 24-bit copy.
std::unique_ptr<TBitmap> ReduceBitmap32Colors(const TBitmap32& source, TColorReductionMode mode,
                                              TDitherMethod dither, int reductionBits, const HPALETTE& palette);

}  // namespace qv
