/*
 * Pins AutoTextPosition's results for the compositions. Composition 2 places both texts at fixed
 * fractions of the canvas that ignore the text's extent, and composition 3 shares those rows.
 * Composition 1 centres the text with halves rounded to even, while CanvasCentredPosition
 * truncates toward zero instead. A reference rounding on integers checks the fractions for every
 * square side up to 4096.
 */
#include "compositions/AutoPosition.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Width, height and the expected top-left of Text1 and of the alternating text at one canvas size.
struct PresetCase {
    int W, H;
    TPoint text1, alternating;
};

TEST(AutoTextPosition, CompositionTwoFractionsAtThePresets)
{
    // At 468 x 60 the fractions come out exact (467 * 150 / 467 = 150, 59 * 35 / 59 = 35); other
    // sizes round, e.g. 233 * 150 / 467 ≈ 74.8 gives 75.
    const PresetCase cases[] = {
        {468, 60, {150, 4}, {150, 35}},
        {234, 60, {75, 4}, {75, 35}},
        {300, 250, {96, 17}, {96, 148}},
        {728, 90, {234, 6}, {234, 53}},
    };
    for (const PresetCase& c : cases) {
        // The text's extent plays no part in composition 2.
        for (int tw : {0, 77, 1000}) {
            EXPECT_EQ(AutoTextPosition(2, trText1, c.W, c.H, tw, 20), c.text1) << c.W << "x" << c.H;
            EXPECT_EQ(AutoTextPosition(2, trAlternating, c.W, c.H, tw, 20), c.alternating) << c.W << "x" << c.H;
        }
    }
}

TEST(AutoTextPosition, FractionsEqualExactRationalRounding)
{
    // round((W - 1) * 150 / 467), round((H - 1) * 35 / 59), round((H - 1) * 4 / 59)
    // computed on integers, for every side up to the largest banner.
    auto exact = [](int64_t n, int64_t num, int64_t den) {
        // Rounds n * num / den to nearest, ties to even, from the remainder: a tie is 2r == den,
        // and q is raised only when odd. For n = 1, num = 1, den = 2: q = 0, r = 1, a tie, q even,
        // so 0.
        const int64_t p = n * num;
        int64_t q = p / den;
        const int64_t r = p % den;
        if (2 * r > den || (2 * r == den && q % 2 != 0))
            ++q;
        return int(q);
    };
    // The texts are zero-sized, so composition 2's results depend only on the canvas; composition
    // 3 is checked to give the same rows.
    for (int s = 1; s <= 4096; ++s) {
        const TPoint a = AutoTextPosition(2, trAlternating, s, s, 0, 0);
        const TPoint t = AutoTextPosition(2, trText1, s, s, 0, 0);
        ASSERT_EQ(a.X, exact(s - 1, 150, 467)) << s;
        ASSERT_EQ(a.Y, exact(s - 1, 35, 59)) << s;
        ASSERT_EQ(t.Y, exact(s - 1, 4, 59)) << s;
        ASSERT_EQ(AutoTextPosition(3, trText1, s, s, 0, 0).Y, t.Y) << s;
        ASSERT_EQ(AutoTextPosition(3, trAlternating, s, s, 0, 0).Y, a.Y) << s;
    }
}

TEST(AutoTextPosition, CentringRoundsHalvesToEven)
{
    struct Case {
        int composition;
        TTextRole role;
        int W, H, tw, th;
        TPoint expected;
    };
    // Centring takes (W - tw) / 2 and (H - th) / 2 with ties to even: (468 - 101) / 2 = 183.5
    // gives 184 and (60 - 19) / 2 = 20.5 gives 20. Composition 3 centres only across and keeps the
    // fraction rows; composition 0 leaves the text at the origin.
    const Case cases[] = {
        {1, trAlternating, 468, 60, 101, 19, {184, 20}},  // 183.5 -> 184, 20.5 -> 20
        {1, trAlternating, 468, 60, 103, 21, {182, 20}},  // 182.5 -> 182, 19.5 -> 20
        {1, trAlternating, 468, 60, 100, 20, {184, 20}},
        {3, trText1, 468, 60, 101, 19, {184, 4}},
        {3, trAlternating, 468, 60, 101, 19, {184, 35}},
        {1, trAlternating, 100, 20, 151, 31, {-26, -6}},  // -25.5 -> -26, -5.5 -> -6
        {3, trAlternating, 100, 60, 300, 10, {-100, 35}},
        {0, trText1, 468, 60, 10, 10, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoTextPosition(c.composition, c.role, c.W, c.H, c.tw, c.th), c.expected)
            << c.composition << " " << c.tw << "x" << c.th;
}

TEST(CanvasCentredPosition, TruncatesTowardZero)
{
    // Same canvas and text as the first centring case, but 183.5 becomes 183 here, and -25.5
    // becomes -25 rather than -26.
    EXPECT_EQ(CanvasCentredPosition(468, 60, 101, 19), (TPoint{183, 20}));
    EXPECT_EQ(CanvasCentredPosition(468, 60, 100, 20), (TPoint{184, 20}));
    EXPECT_EQ(CanvasCentredPosition(100, 20, 151, 31), (TPoint{-25, -5}));
}

}  // namespace
}  // namespace qv
