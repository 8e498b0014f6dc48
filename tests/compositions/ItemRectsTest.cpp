#include "compositions/ItemRects.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ItemRects, SlotsGiveBackWhatWasStored)
{
    TItemRects rects;
    for (int i = 0; i < TItemRects::Count; ++i)
        EXPECT_EQ(rects.Load(i), THitRect{});
    rects.Store(0, {10, 20, 30, 40});
    rects.Store(3, {1, 2, 3, 4});
    rects.Store(4, {55, 7, 60, 40});
    rects.Store(9, {5, 6, 7, 8});
    // Every slot gives back what was stored in it, text slots and picture
    // slots alike, and the others stay empty.
    EXPECT_EQ(rects.Load(0), (THitRect{10, 20, 30, 40}));
    EXPECT_EQ(rects.Load(3), (THitRect{1, 2, 3, 4}));
    EXPECT_EQ(rects.Load(1), THitRect{});
    EXPECT_EQ(rects.Load(4), (THitRect{55, 7, 60, 40}));
    EXPECT_EQ(rects.Load(9), (THitRect{5, 6, 7, 8}));
    EXPECT_THROW(rects.Load(10), EListError);
    EXPECT_THROW(rects.Store(-1, {}), EListError);
}
