#pragma once
// Colour lookups (a 24-bit colour to an index of a fixed palette) and the
// ditherers that walk a bitmap row after row in serpentine order, correct
// each pixel by the errors of the pixels already mapped and ask a lookup for
// the index. A lookup and a ditherer serve one bitmap and are never shared
// between threads.

#include "platform/graphics/Palette.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

class TColorLookup {
public:
    virtual ~TColorLookup() = default;
    TColorLookup(const TColorLookup&) = delete;
    TColorLookup& operator=(const TColorLookup&) = delete;

    // The palette index for the colour; the entry's own colour goes to the
    // three out bytes.
    virtual uint8_t MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                             uint8_t& outBlue) = 0;

    // 0 marks a lookup that cannot be used (no palette).
    int FEntryCount = 0;

protected:
    TColorLookup() = default;
};

// Nearest entry of a palette: least squared distance over red, green and
// blue, the lowest index on a tie (the palette's own nearest search). The
// answer depends only on the colour and the palette, so it is remembered per
// colour for the life of the lookup; a colour met again costs one probe.
class TSlowColorLookup : public TColorLookup {
public:
    // The palette is not kept; up to its first 256 entries are copied.
    explicit TSlowColorLookup(const HPALETTE& palette);
    uint8_t MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                     uint8_t& outBlue) override;

    // The index MapColor gives, without the entry's colour (a palette
    // with entries only).
    uint8_t NearestIndex(uint8_t red, uint8_t green, uint8_t blue)
    {
        const uint32_t colour = uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
        const uint32_t key = colour | 0x01000000u;
        // Multiplicative hash of the 24-bit colour onto the cache slots.
        const size_t slot = size_t((colour * 2654435761u) >> (32 - CacheBits));
        if (FCacheKeys[slot] == key)
            return FCacheIndex[slot];
        const uint8_t index = FindNearest(red, green, blue);
        FCacheKeys[slot] = key;
        FCacheIndex[slot] = index;
        return index;
    }

private:
    // The answer of the plain search over every entry, found from the
    // entries in order of red: outward from the colour's red, each side
    // ending where the red distance alone exceeds the best distance found.
    uint8_t FindNearest(uint8_t red, uint8_t green, uint8_t blue) const;

    // Small enough to come from the heap rather than fresh pages: a lookup
    // is made for every frame.
    static constexpr unsigned CacheBits = 14;
    std::vector<TPaletteEntry> FEntries;
    // The entries' reds in increasing order (ties by index) and their indices.
    std::vector<uint8_t> FSortedRed;
    std::vector<uint8_t> FSortedIndex;
    // Direct-mapped: key (colour | valid bit) and the index found for it.
    std::vector<uint32_t> FCacheKeys;
    std::vector<uint8_t> FCacheIndex;
    // The previous colour: runs of one colour skip the hash.
    uint32_t FLastKey = 0;
    uint8_t FLastIndex = 0;
};

// The 216-colour web palette: index 36r + 6g + b for levels (c + 3) div 51.
class TNetscapeColorLookup : public TColorLookup {
public:
    TNetscapeColorLookup();
    uint8_t MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                     uint8_t& outBlue) override;
};

// 256 greys: index (77 r + 150 g + 29 b) shr 8.
class TGrayScaleLookup : public TColorLookup {
public:
    TGrayScaleLookup();
    uint8_t MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                     uint8_t& outBlue) override;
};

// Black (0) and white (1): white when 77 r + 150 g + 29 b is above 32512.
class TMonochromeLookup : public TColorLookup {
public:
    TMonochromeLookup();
    uint8_t MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                     uint8_t& outBlue) override;
};

// Nearest mapping without error diffusion; the base of every ditherer. The
// caller feeds the pixels of a row starting at FColumnIndex and moving by
// FColumnStep while the column lies in 0 .. width - 1, then calls EndRow.
// Row 0 runs left to right, the next one right to left, and so on.
class TDitherEngine {
public:
    // The lookup is not owned and must outlive the ditherer.
    TDitherEngine(int width, TColorLookup& lookup);
    virtual ~TDitherEngine() = default;
    TDitherEngine(const TDitherEngine&) = delete;
    TDitherEngine& operator=(const TDitherEngine&) = delete;

    // Maps the pixel at the current column and steps the column. The colour
    // of the chosen entry goes to the out bytes.
    virtual uint8_t MapPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                             uint8_t& outBlue);
    // Leaves the current pixel out: only the column moves; nothing is spread
    // from it and the error aimed at it is dropped.
    void StepColumn() { FColumnIndex += FColumnStep; }
    // Reverses the direction; the column goes to the new row's first pixel.
    virtual void EndRow();

    int Width() const { return FWidth; }

    int FColumnStep = 1;
    int FColumnIndex = 0;

protected:
    TColorLookup& FLookup;
    int FWidth;
};

// One diffusion filter: the divisor and, for the current row and up to three
// rows below, the weights at columns -3 .. +3 relative to the pixel, counted
// in the scan direction (positive = ahead). The weights add up to the
// divisor; the current row holds weights only ahead of the pixel.
struct TDitherFilter {
    int Divisor = 1;
    int RowsBelow = 0;
    int Margin = 0;
    std::array<std::array<int, 7>, 4> Weights{};
};

// Error diffusion with a filter. Errors are held per channel in signed
// 32-bit rows, in units of 1 / divisor, each row with a margin on both sides
// so that contributions aimed outside the row land there and are never read;
// column c uses the same entry whatever the scan direction.
class TErrorDiffusionDitherer : public TDitherEngine {
public:
    TErrorDiffusionDitherer(int width, TColorLookup& lookup, const TDitherFilter& filter);
    uint8_t MapPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                     uint8_t& outBlue) override;
    void EndRow() override;

    const TDitherFilter& Filter() const { return FFilter; }

private:
    TDitherFilter FFilter;
    int FRowLength;
    // FRows[r][channel]: r = 0 the current row, r = 1.. the rows below.
    std::vector<std::array<std::vector<int32_t>, 3>> FRows;
};

// The filters of the six methods, with the weights of the literature's
// tables (see each class).
const TDitherFilter& FloydSteinbergFilter();
const TDitherFilter& StuckiFilter();
const TDitherFilter& SierraFilter();
const TDitherFilter& JaJuNiFilter();
const TDitherFilter& BurkesFilter();
const TDitherFilter& SteveArcheFilter();

class TFloydSteinbergDitherer : public TErrorDiffusionDitherer {
public:
    TFloydSteinbergDitherer(int width, TColorLookup& lookup)
        : TErrorDiffusionDitherer(width, lookup, FloydSteinbergFilter()) {}
};
// Stucki, Sierra and JaJuNi share a 5 x 3 filter shape.
class T5by3Ditherer : public TErrorDiffusionDitherer {
protected:
    using TErrorDiffusionDitherer::TErrorDiffusionDitherer;
};
class TStuckiDitherer : public T5by3Ditherer {
public:
    TStuckiDitherer(int width, TColorLookup& lookup) : T5by3Ditherer(width, lookup, StuckiFilter()) {}
};
class TSierraDitherer : public T5by3Ditherer {
public:
    TSierraDitherer(int width, TColorLookup& lookup) : T5by3Ditherer(width, lookup, SierraFilter()) {}
};
class TJaJuNiDitherer : public T5by3Ditherer {
public:
    TJaJuNiDitherer(int width, TColorLookup& lookup) : T5by3Ditherer(width, lookup, JaJuNiFilter()) {}
};
class TBurkesDitherer : public TErrorDiffusionDitherer {
public:
    TBurkesDitherer(int width, TColorLookup& lookup) : TErrorDiffusionDitherer(width, lookup, BurkesFilter()) {}
};
class TSteveArcheDitherer : public TErrorDiffusionDitherer {
public:
    TSteveArcheDitherer(int width, TColorLookup& lookup)
        : TErrorDiffusionDitherer(width, lookup, SteveArcheFilter()) {}
};

}  // namespace qv
