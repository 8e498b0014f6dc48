/*
 * Carries out palette lookups: bounded entry copies, a linear nearest-colour search by squared
 * distance, entries turned into 00BBGGRR colours, and handles compared by their entries.
 */
#include "platform/graphics/Palette.h"

#include <algorithm>

namespace qv {

int TPalette::GetEntries(int start, int count, TPaletteEntry* out) const
{
    if (start < 0 || count <= 0 || start >= Count())
        return 0;
    // The copy is cut to the entries left: with 10 entries, start 8 and count 5, 2 are copied.
    const int n = std::min(count, Count() - start);
    std::copy_n(FEntries.begin() + start, n, out);
    return n;
}

int TPalette::NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const
{
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < Count(); ++i) {
        const TPaletteEntry& e = FEntries[static_cast<size_t>(i)];
        const int dr = int(e.peRed) - red;
        const int dg = int(e.peGreen) - green;
        const int db = int(e.peBlue) - blue;
        const int d = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the earliest index on a tie; an exact match ends the scan early.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

int TPalette::NearestIndex(TColor color) const
{
    return NearestIndex(static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                        static_cast<uint8_t>(color >> 16));
}

TColor TPalette::ColorAt(int index) const
{
    const TPaletteEntry& e = Entry(index);
    return TColor(e.peRed) | (TColor(e.peGreen) << 8) | (TColor(e.peBlue) << 16);
}

bool SamePaletteEntries(const HPALETTE& a, const HPALETTE& b)
{
    // Two null handles match and one null handle does not; otherwise the entries are compared.
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

}  // namespace qv
