/*
 * Checks the hit-rectangle store and the effects table of the banner state. New slots read as
 * empty rectangles, and stored rectangles come back through Load. The raw storage order differs
 * between text and picture slots. Out-of-range indices raise EListError.
 */
#include "document/BannerState.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(BannerState, ItemRectSlotsKeepTheirOwnOrder)
{
    TItemRects rects;
    for (int i = 0; i < TItemRects::Count; ++i)
        EXPECT_EQ(rects.Load(i), THitRect{});
    rects.Store(0, {10, 20, 30, 40});
    rects.Store(3, {1, 2, 3, 4});
    rects.Store(4, {55, 7, 60, 40});
    rects.Store(9, {5, 6, 7, 8});
    // Text slots hold left, top, width, height; picture slots left, width, top, height.
    EXPECT_EQ(rects.Raw(0), (std::array<int32_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(rects.Raw(3), (std::array<int32_t, 4>{1, 2, 3, 4}));
    // Slot 4 is a picture slot, so the stored {55, 7, 60, 40} sits raw as 55, 60, 7, 40 with the
    // middle two swapped, yet Load gives it back in THitRect order.
    EXPECT_EQ(rects.Raw(4), (std::array<int32_t, 4>{55, 60, 7, 40}));
    EXPECT_EQ(rects.Raw(9), (std::array<int32_t, 4>{5, 7, 6, 8}));
    EXPECT_EQ(rects.Load(4), (THitRect{55, 7, 60, 40}));
    EXPECT_EQ(rects.Load(9), (THitRect{5, 6, 7, 8}));
    EXPECT_THROW(rects.Load(10), EListError);
    EXPECT_THROW(rects.Store(-1, {}), EListError);
}

TEST(BannerState, EffectsAreIndexedByAlternationNumber)
{
    TPositionsAndEffects s;
    s.IntroEffect = teSweep;
    s.AlternationEffects[1] = teZoomIn;
    s.AlternationEffects[3] = teScroll;
    EXPECT_EQ(s.AlternationEffects[1], teZoomIn);
    EXPECT_EQ(s.AlternationEffects[2], teNone);
    // Alternation numbers run from 1 to 3, so both 0 and 4 throw.
    EXPECT_THROW(s.AlternationEffects[0], EListError);
    EXPECT_THROW(s.AlternationEffects[4], EListError);
    s.ClearTextEffects();
    EXPECT_EQ(s.IntroEffect, teNone);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(s.AlternationEffects[k], teNone);
}
