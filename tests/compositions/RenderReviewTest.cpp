// Cases found in a second reading of the background, composition and pattern
// code: each one failed before its mend.

#include "compositions/BackgroundRender.h"
#include "compositions/CompositionDefaults.h"
#include "compositions/CompositionRender.h"
#include "document/ColorText.h"
#include "platform/system/SysUtils.h"

#include "platform/system/TListView.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv {
namespace {

// Own text positions come from project files as any 32-bit values. A shadowed
// text at the largest coordinate has its shadow past the canvas: nothing is
// drawn and nothing overflows.
TEST(RenderReviewCanvas, ShadowedTextAtTheLargestPosition)
{
    struct Case {
        int composition;
        TPoint position;
    };
    const Case cases[] = {
        {1, {INT_MAX, 10}}, {1, {10, INT_MAX}}, {3, {INT_MAX, INT_MAX}}, {3, {INT_MAX, 0}}, {2, {0, INT_MAX}},
    };
    for (const Case& c : cases) {
        TCompositionDefaults d;
        ASSERT_TRUE(CompositionDefaultsFor(c.composition, spStandard, d));
        for (TTextRowDefaults& row : d.TextRows)
            row.Shadow = "1\r1\r1";
        TBanner banner;
        WriteTextRows(banner.TextRows, d.TextRows);
        banner.Width = 468;
        banner.Height = 60;
        banner.TextPositions.fill(c.position);
        banner.AutoPositions.fill(false);
        TCanvasSelection sel;
        sel.TextsCount = int(d.Texts.size());
        sel.ValuesCount = c.composition == 1 ? 3 : 1;
        sel.SelectedLine = 0;
        sel.Txt = "Texte 1 - alternance 1";
        sel.Custom = true;
        TBitmap32 B(468, 60);
        B.Clear(clWhite32);
        TItemRects rects;
        if (c.composition == 1)
            DrawComposition1To(B, banner, sel, rects);
        else if (c.composition == 2)
            DrawComposition2To(B, banner, sel, rects);
        else
            DrawComposition3To(B, banner, sel, rects);
        EXPECT_EQ(rects.Load(0).Left, c.position.X) << c.composition;
        EXPECT_EQ(rects.Load(0).Top, c.position.Y) << c.composition;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 468; ++x)
                ASSERT_EQ(B.Pixel(x, y), clWhite32) << c.composition << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace qv
