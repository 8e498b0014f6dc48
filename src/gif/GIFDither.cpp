/*
 * Colour lookups turn an RGB triple into a palette index plus the colour that index stands for,
 * and dither engines feed each pixel of a row through a lookup. The base engine maps each pixel as
 * it is and walks rows in alternating directions. The error-diffusion engine adds the error spread
 * to a pixel by earlier pixels before the lookup, then spreads the new error through a small
 * window of rows per channel. Callers call MapPixel once per column in the engine's order, then
 * EndRow after each row, which flips the direction and shifts the error rows.
 */
#include "gif/GIFDither.h"

#include <algorithm>

namespace qv {

// ---------------------------------------------------------------------------
// Lookups

TSlowColorLookup::TSlowColorLookup(const HPALETTE& palette)
{
    if (palette) {
        const auto& entries = palette->Entries();
        // Only the first 256 entries count, since indices are returned as uint8_t.
        FEntries.assign(entries.begin(), entries.begin() + std::min<size_t>(entries.size(), 256));
    }
    FEntryCount = static_cast<int>(FEntries.size());
    if (FEntryCount > 0) {
        FCacheKeys.assign(size_t(1) << CacheBits, 0);
        FCacheIndex.assign(size_t(1) << CacheBits, 0);
        std::vector<uint8_t> order(FEntries.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<uint8_t>(i);
        // Indices are sorted by red, stably so that entries of equal red keep index order;
        // FSortedRed holds the red values in that order for the binary search in FindNearest.
        std::stable_sort(order.begin(), order.end(),
                         [&](uint8_t a, uint8_t b) { return FEntries[a].peRed < FEntries[b].peRed; });
        FSortedIndex = order;
        FSortedRed.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            FSortedRed[i] = FEntries[order[i]].peRed;
    }
}

uint8_t TSlowColorLookup::FindNearest(uint8_t red, uint8_t green, uint8_t blue) const
{
    int best = 0;
    // Starting at the int maximum, the first tested entry always wins, since no distance exceeds 3
    // × 255².
    int bestDistance = 0x7FFFFFFF;
    auto test = [&](int i) {
        const TPaletteEntry& e = FEntries[size_t(i)];
        const int dr = int(e.peRed) - red, dg = int(e.peGreen) - green, db = int(e.peBlue) - blue;
        const int d = dr * dr + dg * dg + db * db;
        // Equal distances go to the lowest index, as in the plain search.
        if (d < bestDistance || (d == bestDistance && i < best)) {
            bestDistance = d;
            best = i;
        }
    };
    const int n = FEntryCount;
    // The search starts at the first entry whose red is not below the target and widens both ways;
    // once a side's red difference squared alone exceeds the best full distance, nothing further
    // on that side can win and that side stops. Example: reds 0, 100, 200 and red 90: if the entry
    // at 100 gives distance 150, then 90² = 8100 ends the down side and 110² ends the up side.
    int up = int(std::lower_bound(FSortedRed.begin(), FSortedRed.end(), red) - FSortedRed.begin());
    int down = up - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            const int dr = int(FSortedRed[size_t(up)]) - red;
            if (dr * dr > bestDistance)
                up = n;
            else
                test(FSortedIndex[size_t(up++)]);
        }
        if (down >= 0) {
            const int dr = int(red) - FSortedRed[size_t(down)];
            if (dr * dr > bestDistance)
                down = -1;
            else
                test(FSortedIndex[size_t(down--)]);
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t TSlowColorLookup::MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                                   uint8_t& outBlue)
{
    // With no palette, or an empty one, every colour maps to index 0 and black.
    if (FEntryCount == 0) {
        outRed = outGreen = outBlue = 0;
        return 0;
    }
    // Red takes bits 0-7, green 8-15, blue 16-23; bit 24 makes every key nonzero.
    const uint32_t colour = uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
    const uint32_t key = colour | 0x01000000u;
    // A repeat of the previous colour, common in runs of pixels, returns the remembered index
    // without a search.
    if (key == FLastKey) {
        const TPaletteEntry& e = FEntries[FLastIndex];
        outRed = e.peRed;
        outGreen = e.peGreen;
        outBlue = e.peBlue;
        return FLastIndex;
    }
    const uint8_t index = NearestIndex(red, green, blue);
    FLastKey = key;
    FLastIndex = index;
    const TPaletteEntry& e = FEntries[index];
    outRed = e.peRed;
    outGreen = e.peGreen;
    outBlue = e.peBlue;
    return index;
}

TNetscapeColorLookup::TNetscapeColorLookup() { FEntryCount = 216; }

uint8_t TNetscapeColorLookup::MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed,
                                       uint8_t& outGreen, uint8_t& outBlue)
{
    // Each channel picks one of six levels by (v + 3) / 51: 48 and above gives 1, 128 gives 2
    // (output 102), 255 gives 5; the index 36r + 6g + b then names the same entry as the web-safe
    // palette.
    const int r = (red + 3) / 51;
    const int g = (green + 3) / 51;
    const int b = (blue + 3) / 51;
    outRed = static_cast<uint8_t>(51 * r);
    outGreen = static_cast<uint8_t>(51 * g);
    outBlue = static_cast<uint8_t>(51 * b);
    return static_cast<uint8_t>(36 * r + 6 * g + b);
}

TGrayScaleLookup::TGrayScaleLookup() { FEntryCount = 256; }

uint8_t TGrayScaleLookup::MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                                   uint8_t& outBlue)
{
    // The weights 77, 150 and 29 add up to 256, so the shift keeps white at 255 and the result is
    // the index of the matching grey in a 256-entry ramp.
    const uint8_t y = static_cast<uint8_t>((77 * red + 150 * green + 29 * blue) >> 8);
    outRed = outGreen = outBlue = y;
    return y;
}

TMonochromeLookup::TMonochromeLookup() { FEntryCount = 2; }

uint8_t TMonochromeLookup::MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed,
                                    uint8_t& outGreen, uint8_t& outBlue)
{
    // 32512 is 127 × 256, so a weighted brightness above 127 gives white (index 1): grey 128 gives
    // 32768 and is white, grey 127 gives exactly 32512 and is black.
    if (77 * red + 150 * green + 29 * blue > 32512) {
        outRed = outGreen = outBlue = 255;
        return 1;
    }
    outRed = outGreen = outBlue = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Nearest mapping

TDitherEngine::TDitherEngine(int width, TColorLookup& lookup) : FLookup(lookup), FWidth(width) {}

uint8_t TDitherEngine::MapPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed, uint8_t& outGreen,
                                uint8_t& outBlue)
{
    const uint8_t index = FLookup.MapColor(red, green, blue, outRed, outGreen, outBlue);
    // Derived engines read FColumnIndex before calling this, since the pixel ends here with
    // StepColumn.
    StepColumn();
    return index;
}

void TDitherEngine::EndRow()
{
    // Rows run as a serpentine: after a left-to-right row the next starts at FWidth - 1 and runs
    // leftward, so width 5 gives columns 0..4, then 4..0.
    FColumnStep = -FColumnStep;
    FColumnIndex = FColumnStep > 0 ? 0 : FWidth - 1;
}

// ---------------------------------------------------------------------------
// Error diffusion

namespace {

// Builds a filter from its rows: the current row's weights 1 and 2 pixels
// ahead, then each row below from 3 behind to 3 ahead.
TDitherFilter MakeFilter(int divisor, int margin, std::array<int, 2> ahead,
                         std::initializer_list<std::array<int, 7>> below)
{
    // Index 3 of a weight row is the pixel itself, so indices 4 and 5 are one and two ahead;
    // Weights[r] is r rows down, and RowsBelow counts the rows given after the current one.
    TDitherFilter f;
    f.Divisor = divisor;
    f.Margin = margin;
    f.Weights[0][4] = ahead[0];
    f.Weights[0][5] = ahead[1];
    int r = 1;
    for (const auto& row : below)
        f.Weights[size_t(r++)] = row;
    f.RowsBelow = r - 1;
    return f;
}

}  // namespace

const TDitherFilter& FloydSteinbergFilter()
{
    // Each filter's weights add up to its divisor (here 7 + 3 + 5 + 1 = 16), so all of a pixel's
    // error is passed on, and Margin is the filter's farthest reach to either side.
    static const TDitherFilter f = MakeFilter(16, 1, {7, 0}, {{0, 0, 3, 5, 1, 0, 0}});
    return f;
}

const TDitherFilter& StuckiFilter()
{
    static const TDitherFilter f =
        MakeFilter(42, 2, {8, 4}, {{0, 2, 4, 8, 4, 2, 0}, {0, 1, 2, 4, 2, 1, 0}});
    return f;
}

const TDitherFilter& SierraFilter()
{
    static const TDitherFilter f =
        MakeFilter(32, 2, {5, 3}, {{0, 2, 4, 5, 4, 2, 0}, {0, 0, 2, 3, 2, 0, 0}});
    return f;
}

const TDitherFilter& JaJuNiFilter()
{
    static const TDitherFilter f =
        MakeFilter(48, 2, {7, 5}, {{0, 3, 5, 7, 5, 3, 0}, {0, 1, 3, 5, 3, 1, 0}});
    return f;
}

const TDitherFilter& BurkesFilter()
{
    static const TDitherFilter f = MakeFilter(32, 2, {8, 4}, {{0, 2, 4, 8, 4, 2, 0}});
    return f;
}

const TDitherFilter& SteveArcheFilter()
{
    // These weights skip every other column and reach three columns either side, hence margin 3.
    static const TDitherFilter f = MakeFilter(
        200, 3, {0, 32}, {{12, 0, 26, 0, 30, 0, 16}, {0, 12, 0, 26, 0, 12, 0}, {5, 0, 12, 0, 12, 0, 5}});
    return f;
}

TErrorDiffusionDitherer::TErrorDiffusionDitherer(int width, TColorLookup& lookup, const TDitherFilter& filter)
    : TDitherEngine(width, lookup), FFilter(filter), FRowLength(std::max(width, 0) + 2 * filter.Margin)
{
    // One buffer per filter row: FRows[0] is the current row, FRows[r] the row r below, each with
    // a red, green and blue accumulator.
    FRows.resize(size_t(1 + FFilter.RowsBelow));
    for (auto& row : FRows)
        for (auto& channel : row)
            channel.assign(size_t(FRowLength), 0);
}

uint8_t TErrorDiffusionDitherer::MapPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t& outRed,
                                          uint8_t& outGreen, uint8_t& outBlue)
{
    const int column = FColumnIndex;
    const int step = FColumnStep;
    // Buffer positions are shifted by the margin, so column 0 lives at index Margin.
    const int at = column + FFilter.Margin;
    const int divisor = FFilter.Divisor;
    const uint8_t in[3] = {red, green, blue};
    int corrected[3];
    for (size_t ch = 0; ch < 3; ++ch) {
        // Sums hold error times weight, still scaled by the divisor, which is only taken out here:
        // with divisor 16, sum 24 gives (24 + 8) / 16 = 2 and sum -24 gives -16 / 16 = -1.
        const int32_t sum = FRows[0][ch][size_t(at)];
        // Rounded division that truncates toward zero, as the error units ask.
        const int v = int(in[ch]) + (sum + divisor / 2) / divisor;
        // Clamping before the lookup makes the error be measured from the clamped value, so excess
        // beyond 0..255 is not carried on.
        corrected[ch] = std::clamp(v, 0, 255);
    }
    const uint8_t index =
        TDitherEngine::MapPixel(static_cast<uint8_t>(corrected[0]), static_cast<uint8_t>(corrected[1]),
                                static_cast<uint8_t>(corrected[2]), outRed, outGreen, outBlue);
    const uint8_t out[3] = {outRed, outGreen, outBlue};
    for (size_t ch = 0; ch < 3; ++ch) {
        const int32_t error = corrected[ch] - int(out[ch]);
        if (error == 0)
            continue;
        for (size_t r = 0; r < FRows.size(); ++r) {
            std::vector<int32_t>& row = FRows[r][ch];
            const auto& weights = FFilter.Weights[r];
            for (int k = -3; k <= 3; ++k) {
                const int w = weights[size_t(k + 3)];
                if (w != 0) {
                    // Multiplying by step mirrors the filter on leftward rows, so ahead always
                    // means the next pixel to be visited.
                    const int target = at + k * step;
                    // Outside the margin is unreachable for these filters;
                    // the check only guards a filter wider than its margin.
                    if (target >= 0 && target < FRowLength)
                        row[size_t(target)] += error * w;
                }
            }
        }
    }
    return index;
}

void TErrorDiffusionDitherer::EndRow()
{
    TDitherEngine::EndRow();
    // The current row is done: clear it and move it to the farthest row
    // below; every other row moves one up.
    for (auto& channel : FRows[0])
        std::fill(channel.begin(), channel.end(), 0);
    // After the rotation the cleared row is the farthest below, and the old row 1, already holding
    // error sent to it, becomes current.
    std::rotate(FRows.begin(), FRows.begin() + 1, FRows.end());
}

}  // namespace qv
