/*
 * Checks how TMainform turns its controls into the banner canvas. OpenComposition1 builds a 468 x
 * 60 composition-1 banner by hand: text rows from the composition-1 defaults, one text with three
 * alternations, the first of them selected and shown, and automatic positions. Each test then
 * changes background, border or text-row settings, calls RedrawBanner or RenderBackground, and
 * reads pixels, sizes and the modified state, which follows Tbsave's enabled state. RedrawBanner's
 * flag decides whether a redraw marks the banner modified.
 */
#include "compositions/CompositionDefaults.h"
#include "document/ColorText.h"
#include "editor/Mainform.h"
#include "platform/system/SysUtils.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct MainformRender : ::testing::Test {
    std::unique_ptr<TMainform> f;
    void SetUp() override { f = std::make_unique<TMainform>(); }
    // A composition-1 banner at 468 x 60 showing alternation 1.
    void OpenComposition1()
    {
        f->SetTag(cnOneText);
        f->FSizePreset = spStandard;
        f->FBannerWidth = 468;
        f->FBannerHeight = 60;
        TCompositionDefaults d;
        // A failed ASSERT here only leaves this helper, so the calling test goes on with a partly
        // built banner and reports both failures.
        ASSERT_TRUE(CompositionDefaultsFor(1, 0, d));
        WriteTextRows(f->tlv, d.TextRows);
        f->Texts->Add("Texte #1");
        for (const char* s : {"Texte 1 - alternance 1", "Texte 1 - alternance 2", "Texte 1 - alternance 3"})
            f->Values->Add(QString::fromUtf8(s));
        f->Values->SetSelected(f->Values->Node(0));
        f->Txt->SetText("Texte 1 - alternance 1");
        f->auto_->SetChecked(true);
    }
};

TEST_F(MainformRender, RedrawWithoutBannerChangesNothing)
{
    // With no composition open, a redraw leaves both the 5 x 5 bitmap and the modified flag
    // exactly as they were, whichever state that flag started in.
    f->SetTag(cnNone);
    f->img32->Bitmap().SetSize(5, 5);
    f->img32->Bitmap().Clear(0xFF123456u);
    for (bool modified : {false, true}) {
        f->Tbsave->setEnabled(modified);
        f->RedrawBanner(false);
        EXPECT_EQ(f->Modified(), modified);
        EXPECT_EQ(f->img32->Bitmap().Width(), 5);
        EXPECT_EQ(f->img32->Bitmap().Pixel(2, 2), 0xFF123456u);
    }
}

TEST_F(MainformRender, RedrawMarksModifiedUnlessAskedNot)
{
    OpenComposition1();
    f->Tbsave->setEnabled(false);
    f->RedrawBanner(false);
    EXPECT_TRUE(f->Modified());
    EXPECT_EQ(f->img32->Bitmap().Width(), 468);
    EXPECT_EQ(f->img32->Bitmap().Height(), 60);
    f->RedrawBanner(true);
    EXPECT_FALSE(f->Modified());
    // The text was drawn and its rectangle recorded.
    EXPECT_GT(f->FItemRects.Load(0).Width, 0);
}

TEST_F(MainformRender, BackgroundFollowsTheControls)
{
    OpenComposition1();
    f->rbgrad->SetChecked(true);
    f->cg1->SetSelectionColor(0x00000000);
    f->cg2->SetSelectionColor(0x000000FF);
    f->dxV->SetChecked(false);
    f->dxH->SetChecked(true);
    TBitmap32 B;
    f->RenderBackground(B);
    // A horizontal gradient from black to 0x000000FF shows up in the red byte of each 32-bit
    // pixel. At x = 234, half of 468, it is 0x80; at the last column it reaches 0xFE.
    EXPECT_EQ(B.Pixel(234, 0), 0xFF800000u);
    EXPECT_EQ(B.Pixel(467, 0), 0xFFFE0000u);

    f->rbcomposed->SetChecked(true);
    f->cc1->SetSelectionColor(clWhite);
    f->cc2->SetSelectionColor(clRed);
    f->RenderBackground(B);
    // The composed background splits the 60 rows in half: rows 0 to 29 take cc1 and rows 30 and
    // below take cc2.
    EXPECT_EQ(B.Pixel(0, 29), 0xFFFFFFFFu);
    EXPECT_EQ(B.Pixel(0, 30), 0xFFFF0000u);

    f->rbTexture->SetChecked(true);
    f->Tex.Bitmap().SetSize(468, 60);
    f->Tex.Bitmap().Clear(0xFF00FF00u);
    f->RenderBackground(B);
    EXPECT_EQ(B.Pixel(100, 10), 0xFF00FF00u);
    // Rendering the pattern leaves Tex at its 468-pixel width.
    EXPECT_EQ(f->Tex.Width(), 468);

    f->rbImage->SetChecked(true);
    f->extimage.Bitmap().SetSize(10, 10);
    f->extimage.Bitmap().Clear(0xFF0000FFu);
    f->RenderBackground(B);
    // The 10 x 10 picture is drawn unscaled at the top left, and pixels just past it stay white.
    EXPECT_EQ(B.Pixel(9, 9), 0xFF0000FFu);
    EXPECT_EQ(B.Pixel(10, 9), 0xFFFFFFFFu);
}

TEST_F(MainformRender, BordersArePlacedByTheCanvas)
{
    OpenComposition1();
    f->rbColor->SetChecked(true);
    f->Cl->SetSelectionColor(clWhite);
    f->BrLeft->SetChecked(true);
    f->clbord->SetSelectionColor(clBlack);
    f->RedrawBanner(false);
    const TBitmap32& B = f->img32->Bitmap();
    // The left border runs down column 0 from row 1 to row 59, while pixel (0, 0) keeps the
    // background.
    EXPECT_EQ(B.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(B.Pixel(0, 1), 0xFF000000u);
    EXPECT_EQ(B.Pixel(0, 59), 0xFF000000u);
}

// A renderer that raises on a bad colour, style or size line leaves the
// canvas showing what was drawn until then: the control follows the newly
// drawn bitmap (its size included) rather than keeping the previous picture.
TEST_F(MainformRender, CanvasShowsWhatWasDrawnWhenARendererRaises)
{
    OpenComposition1();
    f->rbColor->SetChecked(true);
    f->Cl->SetSelectionColor(clWhite);
    f->RedrawBanner(false);
    ASSERT_EQ(f->img32->width(), 468);
    ASSERT_EQ(f->img32->height(), 60);

    // Changing the colour triggers a redraw on its own, still at the old size, before the bad row
    // and new sides are set.
    f->Cl->SetSelectionColor(clRed);  // redraws, still at 468 x 60
    f->tlv.SetSubItem(0, 0, "pasUneCouleur\rpasUneCouleur\rpasUneCouleur");
    f->FBannerWidth = 300;
    f->FBannerHeight = 50;
    // The invalid colour text raises EConvertError. By then the canvas already has the new 300 x
    // 50 size and its red background.
    EXPECT_THROW(f->RedrawBanner(false), EConvertError);
    EXPECT_EQ(f->img32->Bitmap().Width(), 300);
    EXPECT_EQ(f->img32->Bitmap().Pixel(10, 10), 0xFFFF0000u);  // the background was drawn
    EXPECT_EQ(f->img32->width(), 300);
    EXPECT_EQ(f->img32->height(), 50);
}

}  // namespace
}  // namespace qv
