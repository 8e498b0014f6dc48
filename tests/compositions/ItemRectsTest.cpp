#include "compositions/ItemRects.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ItemRects, SlotsKeepTheirOwnOrder)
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
    EXPECT_EQ(rects.Raw(4), (std::array<int32_t, 4>{55, 60, 7, 40}));
    EXPECT_EQ(rects.Raw(9), (std::array<int32_t, 4>{5, 7, 6, 8}));
    EXPECT_EQ(rects.Load(4), (THitRect{55, 7, 60, 40}));
    EXPECT_EQ(rects.Load(9), (THitRect{5, 6, 7, 8}));
    EXPECT_THROW(rects.Load(10), EListError);
    EXPECT_THROW(rects.Store(-1, {}), EListError);
}
