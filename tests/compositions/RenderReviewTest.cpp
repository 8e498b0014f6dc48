// Cases found in a second reading of the background, composition and pattern
// code: each one failed before its mend.

#include "compositions/BackgroundRender.h"
#include "compositions/CompositionDefaults.h"
#include "compositions/CompositionRender.h"
#include "document/ColorText.h"
#include "editor/Mainform.h"
#include "platform/system/SysUtils.h"

#include "platform/ui/TListView.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv {
namespace {

struct RenderReviewWindow : ::testing::Test {
    std::unique_ptr<TMainform> f;
    void SetUp() override
    {
        f = std::make_unique<TMainform>();
        TextPositions.fill(TPoint{});
        AutoPositions.fill(true);
    }
    // A composition-1 banner at 468 x 60 showing alternation 1 on white.
    void OpenComposition1()
    {
        f->SetTag(cnOneText);
        f->FSizePreset = spStandard;
        f->FBannerWidth = 468;
        f->FBannerHeight = 60;
        TCompositionDefaults d;
        ASSERT_TRUE(CompositionDefaultsFor(1, 0, d));
        WriteTextRows(f->tlv, d.TextRows);
        f->Texts->Add("Texte #1");
        for (const char* s : {"Texte 1 - alternance 1", "Texte 1 - alternance 2", "Texte 1 - alternance 3"})
            f->Values->Add(QString::fromUtf8(s));
        f->Values->SetSelected(f->Values->Node(0));
        f->Txt->SetText("Texte 1 - alternance 1");
        f->rbColor->SetChecked(true);
        f->Cl->SetSelectionColor(clWhite);
    }
};

// A renderer that raises on a bad colour, style or size line leaves the
// canvas showing what was drawn until then: the control follows the newly
// drawn bitmap (its size included) rather than keeping the previous picture.
TEST_F(RenderReviewWindow, CanvasShowsWhatWasDrawnWhenARendererRaises)
{
    OpenComposition1();
    f->RedrawBanner(false);
    ASSERT_EQ(f->img32->width(), 468);
    ASSERT_EQ(f->img32->height(), 60);

    f->Cl->SetSelectionColor(clRed);  // redraws, still at 468 x 60
    f->tlv.SetSubItem(0, 0, "pasUneCouleur\rpasUneCouleur\rpasUneCouleur");
    f->FBannerWidth = 300;
    f->FBannerHeight = 50;
    EXPECT_THROW(f->RedrawBanner(false), EConvertError);
    EXPECT_EQ(f->img32->Bitmap().Width(), 300);
    EXPECT_EQ(f->img32->Bitmap().Pixel(10, 10), 0xFFFF0000u);  // the background was drawn
    EXPECT_EQ(f->img32->width(), 300);
    EXPECT_EQ(f->img32->height(), 50);
}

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
        TListView tlv;
        TListView ilv;
        WriteTextRows(tlv, d.TextRows);
        TCanvasDocument doc;
        doc.Width = 468;
        doc.Height = 60;
        doc.TextRows = &tlv;
        doc.ImageRows = &ilv;
        doc.TextsCount = int(d.Texts.size());
        doc.ValuesCount = c.composition == 1 ? 3 : 1;
        doc.SelectedLine = 0;
        doc.Txt = "Texte 1 - alternance 1";
        doc.Custom = true;
        TextPositions.fill(c.position);
        AutoPositions.fill(false);
        TBitmap32 B(468, 60);
        B.Clear(clWhite32);
        TItemRects rects;
        if (c.composition == 1)
            DrawComposition1To(B, doc, rects);
        else if (c.composition == 2)
            DrawComposition2To(B, doc, rects);
        else
            DrawComposition3To(B, doc, rects);
        EXPECT_EQ(rects.Load(0).Left, c.position.X) << c.composition;
        EXPECT_EQ(rects.Load(0).Top, c.position.Y) << c.composition;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 468; ++x)
                ASSERT_EQ(B.Pixel(x, y), clWhite32) << c.composition << " at " << x << "," << y;
    }
    TextPositions.fill(TPoint{});
    AutoPositions.fill(true);
}

}  // namespace
}  // namespace qv
