/*
 * Finds where automatically placed text goes: composition 1 centres it both ways, composition 3
 * centres it across at a fixed fraction of the height, and composition 2 uses fixed fractions of
 * both sides.
 */
#include "compositions/AutoPosition.h"

#include "platform/system/SysUtils.h"

namespace qv {

namespace {

// The layout's fractions, as the nearest extended-precision values of 467/150
// and 59/35; 14.75 is exact.
const long double HorizontalDivisor = 467.0L / 150.0L;
const long double LowerDivisor = 59.0L / 35.0L;
const long double UpperDivisor = 14.75L;

int RoundDiv(long double n, long double d) { return static_cast<int>(Round(n / d)); }

int Centre(int outer, int inner) { return RoundDiv(static_cast<long double>(outer) - inner, 2.0L); }

}  // namespace

TPoint AutoTextPosition(int composition, TTextRole role, int W, int H, int tw, int th)
{
    const long double w1 = static_cast<long double>(W) - 1;
    const long double h1 = static_cast<long double>(H) - 1;
    switch (composition) {
    case 1:
        return TPoint{Centre(W, tw), Centre(H, th)};
    case 2:
        // Fractions apply to the last pixel index: a 468-wide banner gives 467 / (467/150) = 150.
        return TPoint{RoundDiv(w1, HorizontalDivisor),
                      RoundDiv(h1, role == trText1 ? UpperDivisor : LowerDivisor)};
    case 3:
        // On a 60-high banner, 59 gives row 4 for text #1 and row 35 for the alternating text.
        return TPoint{Centre(W, tw), RoundDiv(h1, role == trText1 ? UpperDivisor : LowerDivisor)};
    default:
        return TPoint{};
    }
}

TPoint CanvasCentredPosition(int W, int H, int tw, int th)
{
    // The difference is taken in 64 bits so that extreme sizes cannot overflow before halving.
    return TPoint{static_cast<int>((int64_t(W) - tw) / 2), static_cast<int>((int64_t(H) - th) / 2)};
}

}  // namespace qv
