/*
 * Checks that alternation effects are indexed 1 to 3, that other indices raise EListError, and
 * that ClearTextEffects sets the entrance effect and each alternation effect to teNone.
 */
#include "document/PositionsAndEffects.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(PositionsAndEffects, EffectsAreIndexedByAlternationNumber)
{
    TPositionsAndEffects s;
    s.IntroEffect = teSweep;
    s.AlternationEffects[1] = teZoomIn;
    s.AlternationEffects[3] = teScroll;
    EXPECT_EQ(s.AlternationEffects[1], teZoomIn);
    EXPECT_EQ(s.AlternationEffects[2], teNone);
    EXPECT_THROW(s.AlternationEffects[0], EListError);
    EXPECT_THROW(s.AlternationEffects[4], EListError);
    s.ClearTextEffects();
    EXPECT_EQ(s.IntroEffect, teNone);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(s.AlternationEffects[k], teNone);
}
