// Cases found in a second reading of the background, composition and pattern
// code: each one failed before its mend.

#include "compositions/CompositionDefaults.h"
#include "document/ColorText.h"
#include "editor/Mainform.h"
#include "platform/system/SysUtils.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qv
