/*
 * Checks the step arithmetic behind the text effects and the split transition against fixed
 * tables: zoom sizes, fade alphas, scroll tops, sweep rows and split distances. Each test calls
 * the step functions directly with chosen sizes and steps, and no frame is drawn. The tables also
 * cover sizes at the ends of the 32-bit range and halves that round to the even neighbour.
 */
#include "animation/TextEffectSteps.h"
#include "animation/Transitions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv {
namespace {

// Applies sizeOf to the line size c at each step, in the given order, so a whole run compares
// against one expected table.
std::vector<int> Sizes(int (*sizeOf)(int, int), int c, std::vector<int> steps)
{
    std::vector<int> out;
    for (int s : steps)
        out.push_back(sizeOf(c, s));
    return out;
}

// Zoom counts down to step 1, fade and zoom counts up to step 7; each expected table below follows
// these orders and ends on c.
const std::vector<int> ZoomSteps{6, 5, 4, 3, 2, 1};
const std::vector<int> FadeZoomSteps{0, 1, 2, 3, 4, 5, 6, 7};

TEST(TextEffectSteps, ZoomSizesInTheBuildersOrder)
{
    struct Case {
        const char* name;
        int (*sizeOf)(int, int);
        int c;
        std::vector<int> steps;
        std::vector<int> sizes;
    };
    // Zoom out 16 falls from 46 in equal moves of 6, while zoom out 72 starts below its size, at
    // 62, and grows by 2 a step.
    const Case cases[] = {
        {"zoom in 16", ZoomInSize, 16, ZoomSteps, {6, 8, 10, 12, 14, 16}},
        {"zoom in 8", ZoomInSize, 8, ZoomSteps, {3, 4, 5, 6, 7, 8}},
        {"zoom out 16", ZoomOutSize, 16, ZoomSteps, {46, 40, 34, 28, 22, 16}},
        {"zoom out 72 grows", ZoomOutSize, 72, ZoomSteps, {62, 64, 66, 68, 70, 72}},
        {"fade and zoom 16", FadeZoomSize, 16, FadeZoomSteps, {58, 52, 46, 40, 34, 28, 22, 16}},
        {"fade and zoom 72 grows", FadeZoomSize, 72, FadeZoomSteps, {58, 60, 62, 64, 66, 68, 70, 72}},
        // A line's size may be any 32-bit number (typed into the size box, or
        // read from a project): the steps still go between it and the target.
        {"zoom in from the smallest size", ZoomInSize, INT32_MIN, ZoomSteps,
         {-613566753, -920350132, -1227133511, -1533916890, -1840700269, INT32_MIN}},
        {"zoom out from the largest size", ZoomOutSize, INT32_MAX, ZoomSteps,
         {613566797, 920350167, 1227133537, 1533916907, 1840700277, INT32_MAX}},
        {"fade and zoom from the smallest size", FadeZoomSize, INT32_MIN, FadeZoomSteps,
         {54, -306783332, -613566718, -920350104, -1227133490, -1533916876, -1840700262, INT32_MIN}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sizes(c.sizeOf, c.c, c.steps), c.sizes) << c.name;
}

TEST(TextEffectSteps, ZoomEndsOnTheLinesOwnSize)
{
    // Sizes 1 to 100: the last step of each zoom gives back exactly the line's own size.
    for (int c = 1; c <= 100; ++c) {
        EXPECT_EQ(ZoomInSize(c, 1), c);
        EXPECT_EQ(ZoomOutSize(c, 1), c);
        EXPECT_EQ(FadeZoomSize(c, 7), c);
    }
}

TEST(TextEffectSteps, FadeAlphas)
{
    std::vector<unsigned> in, out, twice;
    for (int s = 0; s <= 7; ++s) {
        in.push_back(FadeInAlpha(s));
        out.push_back(FadeOutAlpha(s));
    }
    // Double fade has nine steps: step 4 reaches full alpha and step 8 is back at 0.
    for (int s = 0; s <= 8; ++s)
        twice.push_back(DoubleFadeAlpha(s));
    EXPECT_EQ(in, (std::vector<unsigned>{0, 36, 73, 109, 146, 182, 219, 255}));
    EXPECT_EQ(out, (std::vector<unsigned>{255, 219, 182, 146, 109, 73, 36, 0}));
    // 127.5 goes to the even 128.
    EXPECT_EQ(twice, (std::vector<unsigned>{0, 64, 128, 191, 255, 191, 128, 64, 0}));
}

TEST(TextEffectSteps, ScrollComesDownInSixEqualMoves)
{
    for (int th : {14, 19, 23})
        for (int y : {0, 4, 35, -3}) {
            // Step 1 puts the text's top exactly its own height above the banner, and step 7 at
            // its resting y, for any height or y.
            EXPECT_EQ(ScrollTop(1, y, th), -th) << th << " " << y;
            EXPECT_EQ(ScrollTop(7, y, th), y) << th << " " << y;
        }
    // th 19, y 35: f = 9, tops -19, -10, -1, 8, 17, 26, 35.
    std::vector<int> tops;
    for (int s = 1; s <= 7; ++s)
        tops.push_back(ScrollTop(s, 35, 19));
    EXPECT_EQ(tops, (std::vector<int>{-19, -10, -1, 8, 17, 26, 35}));
    // th 20, y 1: f = 3.5; steps 2 and 4 fall on halves (-16.5, -9.5),
    // which go to the even neighbour.
    EXPECT_EQ(ScrollTop(2, 1, 20), -16);
    EXPECT_EQ(ScrollTop(4, 1, 20), -10);
}

TEST(TextEffectSteps, SweepRowsOfATwentyPixelText)
{
    // A 20-pixel text has a 30-row patch. The entrance divides by its step
    // count (7) and shows the whole patch at step 7; the alternation divides
    // by 8 and still hides the lowest rows at its last step.
    std::vector<int> entrance, alternation;
    // The same 30-row patch with step counts of 7 and 8: only a count of 7 reaches the full 30 at
    // step 7.
    for (int s = 1; s <= 7; ++s) {
        entrance.push_back(SweepHiddenFrom(30, 7, s));
        alternation.push_back(SweepHiddenFrom(30, 8, s));
    }
    EXPECT_EQ(entrance, (std::vector<int>{4, 9, 13, 17, 21, 26, 30}));
    EXPECT_EQ(alternation, (std::vector<int>{4, 8, 11, 15, 19, 22, 26}));
    // A step count of 0 returns the whole patch height, so every row stays hidden.
    EXPECT_EQ(SweepHiddenFrom(30, 0, 3), 30);
}

TEST(TransitionSteps, SplitDistancesOfTheStandardSizes)
{
    struct Case {
        int size;
        int half;
        std::vector<int> distances;
    };
    const Case cases[] = {
        {60, 30, {2, 4, 6, 9, 11, 13, 15, 17, 19, 21, 24, 26, 28, 30}},
        {90, 45, {3, 6, 10, 13, 16, 19, 22, 26, 29, 32, 35, 39, 42, 45}},
        {250, 125, {9, 18, 27, 36, 45, 54, 62, 71, 80, 89, 98, 107, 116, 125}},
        {234, 117, {8, 17, 25, 33, 42, 50, 58, 67, 75, 84, 92, 100, 109, 117}},
        {300, 150, {11, 21, 32, 43, 54, 64, 75, 86, 96, 107, 118, 129, 139, 150}},
        {468, 234, {17, 33, 50, 67, 84, 100, 117, 134, 150, 167, 184, 201, 217, 234}},
        {728, 364, {26, 52, 78, 104, 130, 156, 182, 208, 234, 260, 286, 312, 338, 364}},
    };
    for (const Case& c : cases) {
        // The half of each size is also the last of the 14 distances, which only grow.
        EXPECT_EQ(SplitHalf(c.size), c.half) << c.size;
        std::vector<int> d;
        for (int n = 1; n <= 14; ++n) {
            const int o = SplitOffset(c.size, n);
            // Offsets are never positive, so their negation gives distances of 0 or more.
            EXPECT_LE(o, 0);
            d.push_back(-o);
        }
        EXPECT_EQ(d, c.distances) << c.size;
    }
    // Odd sides: the halving rounds to even.
    EXPECT_EQ(SplitHalf(61), 30);
    // 61 halves to 30.5, which goes to 30; 63 halves to 31.5, which goes to 32.
    EXPECT_EQ(SplitHalf(63), 32);
}

}  // namespace
}  // namespace qv
