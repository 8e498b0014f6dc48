/*
 * Checks Round on long double halves, MulDiv's rounding and its zero divisor, and which strings
 * StrToInt accepts and the message it raises for each one it refuses.
 */
#include "platform/system/SysUtils.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(SysUtils, RoundIsTiesToEvenInExtendedPrecision)
{
    // Ties go to the even neighbour: 2.5 gives 2, 127.5 gives 128 and 126.5 gives 126.
    const struct { long double x; int64_t r; } cases[] = {
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {127.5L, 128}, {126.5L, 126},
        {0.49999999999L, 0}, {233.99999999L, 234},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.x), c.r) << static_cast<double>(c.x);
    // 234 * 255 / 467 is 127.77..., a value that only extended precision keeps
    // apart from its neighbours in longer chains; the basic case must hold.
    EXPECT_EQ(Round(234.0L * 255.0L / 467.0L), 128);
}

TEST(SysUtils, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(16, 96, 72), 21);   // 21.33
    EXPECT_EQ(MulDiv(3, 1, 2), 2);       // 1.5
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    // Unlike Round, 2.5 here rounds up to 3, away from zero.
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    // A zero divisor yields -1 instead of raising.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(SysUtils, StrToIntAcceptsDecimalAndDollarHex)
{
    EXPECT_EQ(StrToInt("123"), 123);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$00333333"), 0x333333);
    EXPECT_EQ(StrToInt("$FF00000F"), static_cast<int32_t>(0xFF00000F));
    // A leading space, a lone dollar sign and a value past 32 bits are each refused.
    for (const char* bad : {"", "12a", " 1", "$", "clRed", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' n'est pas une valeur entière correcte");
        }
    }
}
