/*
 * Checks the settings a new banner gets for each composition and size preset. The fixture builds a
 * TMainform, makes sure a global Texform exists and points at the program folder, and gives Image2
 * a placeholder picture in blend mode. NewBanner repeats the new-banner command's steps up to the
 * defaults, so each test can call it and then read controls, text and image rows, the pattern
 * bitmap and the redrawn canvas. Texform is shared global state: the fixture creates it only when
 * none exists and deletes only the one it made.
 */
#include "common/BackgroundPixels.h"
#include "common/ListItems.h"
#include "compositions/BackgroundRender.h"
#include "compositions/CompositionDefaults.h"
#include "editor/Mainform.h"
#include "editor/TexForm.h"
#include "pictures/PictureFormats.h"

#include <gtest/gtest.h>

#include <QDir>

namespace qv {
namespace {

struct MainformDefaults : ::testing::Test {
    std::unique_ptr<TMainform> f;
    // True only when SetUp created the global Texform, so TearDown deletes that one and leaves a
    // Texform made elsewhere in place.
    bool ownTexform = false;
    void SetUp() override
    {
        f = std::make_unique<TMainform>();
        if (!Texform) {
            Texform = new TTexform;
            ownTexform = true;
        }
        // The chooser gets the same program directory that TexEqualsPattern loads pattern files
        // from, so the pattern list and the reference files come from one place.
        Texform->Chooser().SetProgramDir(QStringLiteral(QV_PROGRAM_DIR));
        // Image2 gets the placeholder picture in blend mode before any defaults run.
        f->Image2.Bitmap().Assign(MakePlaceholderPicture());
        f->Image2.Bitmap().SetDrawMode(dmBlend);
    }
    void TearDown() override
    {
        if (ownTexform) {
            delete Texform;
            Texform = nullptr;
        }
    }
    // What the new-banner command does before the defaults.
    void NewBanner(int composition, int preset)
    {
        // Follows the command's order: tag, preset and size first, then cleared lists and the
        // preset's pattern list, then the defaults of the composition. A composition number
        // outside 1 to 3 gets no defaults at all.
        f->SetTag(composition);
        f->FSizePreset = TSizePreset(preset);
        // The banner's sides come from the preset's pattern size. The canvas test relies on this
        // when it expects Tex to be exactly as wide as the banner's pattern.
        const TSize s = PatternSizeOfPreset(preset);
        f->FBannerWidth = s.cx;
        f->FBannerHeight = s.cy;
        f->ClearItemLists();
        Texform->FillPatternList(preset);
        switch (composition) {
        case 1:
            f->ApplyComposition1Defaults();
            break;
        case 2:
            f->ApplyComposition2Defaults();
            break;
        case 3:
            f->ApplyComposition3Defaults();
            break;
        }
    }
    // Loads pattern n of the preset from disk and compares it with f->Tex pixel by pixel. n is
    // 1-based, matching list row n - 1 in the test below. A size mismatch returns false first, so
    // std::equal never reads past the end of the smaller bitmap.
    bool TexEqualsPattern(int preset, int n)
    {
        TBitmap32 b;
        LoadPictureFromFile(b, QStringLiteral(QV_PROGRAM_DIR) + PatternFileName(preset, n));
        const TBitmap32& t = f->Tex.Bitmap();
        if (t.Width() != b.Width() || t.Height() != b.Height())
            return false;
        return std::equal(t.Bits(), t.Bits() + size_t(t.Width()) * size_t(t.Height()), b.Bits());
    }
};

TEST_F(MainformDefaults, PatternPerCompositionAndPreset)
{
    struct Case {
        int composition, preset, n;
    };
    // Each case gives the composition, the preset and the expected 1-based pattern number. For
    // example, {2, 0, 8} expects row 7 selected in Texform's list and pattern file 8 of preset 0
    // in Tex.
    const Case cases[] = {{1, 0, 40}, {2, 0, 8}, {3, 0, 38}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}};
    for (const Case& c : cases) {
        NewBanner(c.composition, c.preset);
        EXPECT_EQ(Texform->list->ItemIndex(), c.n - 1) << c.composition << " " << c.preset;
        EXPECT_TRUE(TexEqualsPattern(c.preset, c.n)) << c.composition << " " << c.preset;
        // Whatever the pattern, every case starts on a solid white background.
        EXPECT_TRUE(f->rbColor->Checked());
        EXPECT_EQ(f->Cl->SelectionColor(), clWhite);
    }
}

TEST_F(MainformDefaults, Composition1)
{
    // BrTop is checked first, so the check further down shows that the composition-1 defaults
    // clear the top border.
    f->BrTop->SetChecked(true);
    NewBanner(1, 0);
    ASSERT_EQ(f->tlv.Count(), 1);
    // Text-row sub-items hold one value per alternation, joined by '\r': three alternations with
    // the same colour and size.
    EXPECT_EQ(f->tlv.SubItem(0, 0), "clgray\rclgray\rclgray");
    EXPECT_EQ(f->tlv.SubItem(0, 3), "16\r16\r16");
    EXPECT_EQ(test::ItemTexts(*f->Texts), QStringList{"Texte #1"});
    EXPECT_EQ(f->cg1->SelectionColor(), TColor(0x0099CCFF));
    EXPECT_EQ(f->cg2->SelectionColor(), clWhite);
    EXPECT_TRUE(f->dxV->Checked());
    EXPECT_FALSE(f->BrTop->Checked());
    EXPECT_GE(f->Values->Count(), 2);
    EXPECT_TRUE(f->AutoPositions[psAlternation1]);
    EXPECT_EQ(f->IntroEffect, teNone);
}

TEST_F(MainformDefaults, Composition2KeepsWhatItDoesNotName)
{
    // A composition-1 banner is edited and then replaced by composition 2. Settings the
    // composition-2 defaults set (background kind, alternation effects, image row, texts) are
    // reset. Others, such as gradient colour 1 and the gradient direction, survive.
    NewBanner(1, 0);
    f->dxV->SetChecked(false);
    f->dxH->SetChecked(true);
    f->cg1->SetSelectionColor(clRed);
    f->rbgrad->SetChecked(true);
    f->AlternationEffects[2] = teFadeIn;
    NewBanner(2, 3);
    EXPECT_TRUE(f->rbColor->Checked());
    EXPECT_EQ(f->cg1->SelectionColor(), clRed);
    EXPECT_TRUE(f->dxH->Checked());
    EXPECT_EQ(f->AlternationEffects[2], teNone);
    EXPECT_EQ(test::ItemTexts(*f->images), QStringList{"Image #1"});
    EXPECT_EQ(test::ItemTexts(*f->Texts), (QStringList{"Texte #1", "Texte #2"}));
    ASSERT_EQ(f->ilv.Count(), 1);
    EXPECT_EQ(f->ilv.Item(0).SubItems, (QStringList{"1", "clWhite", "100", "11", "0"}));
    EXPECT_EQ(f->imgx->Value(), 100);
    EXPECT_EQ(f->imgy->Value(), 11);
    EXPECT_TRUE(f->Imgtrans->Checked());
    EXPECT_EQ(f->transclimg->SelectionColor(), clWhite);
    EXPECT_EQ(f->tlv.Item(0).Caption, "Texte 1");
    EXPECT_EQ(f->tlv.SubItem(0, 0), "$00333333");
    EXPECT_EQ(f->tlv.SubItem(0, 3), "18");
    // Each of the six image holders gets the 60-pixel-wide placeholder in blend mode, with the
    // placeholder dot at (36, 5).
    for (TImage32Holder* pic : {&f->Image1, &f->Extimage1, &f->extimage2, &f->ExtImage3, &f->ExtImage4, &f->ExtImage5}) {
        ASSERT_EQ(pic->Bitmap().Width(), 60);
        EXPECT_EQ(pic->Bitmap().DrawMode(), dmBlend);
        EXPECT_EQ(pic->Bitmap().Pixel(36, 5), PlaceholderDotColor);
    }
}

TEST_F(MainformDefaults, Composition3SetsItsColours)
{
    // cc1 and clbord are set to other colours each round, so every preset shows its own defaults
    // rather than those left by the previous iteration.
    for (int preset = 0; preset < 4; ++preset) {
        f->cc1->SetSelectionColor(clRed);
        f->clbord->SetSelectionColor(clBlue);
        NewBanner(3, preset);
        EXPECT_EQ(f->cc1->SelectionColor(), clWhite) << preset;
        EXPECT_EQ(f->cc2->SelectionColor(), preset == 0 ? TColor(0x00FFDDBB) : TColor(0x00D9C3B1));
        EXPECT_EQ(f->clbord->SelectionColor(), TColor(0x00969696));
        EXPECT_EQ(f->tlv.SubItem(0, 0), "ClBlack");
        EXPECT_EQ(f->tlv.SubItem(0, 2), preset == 0 ? "1" : "2");
    }
}

TEST_F(MainformDefaults, DesignCanvasOfEveryNewBanner)
{
    // The canvas as the window shows it after New, written for a person to
    // look at; the texts must have been drawn. Then every kind of
    // background chosen in the window, each seen at points that only the
    // background paints (a gradient upside down, a pattern or picture moved
    // or mirrored, or the window's settings swapped show other pixels).
    const QString dir = QStringLiteral(QV_TEST_OUTPUT_DIR) + "/compositions";
    QDir().mkpath(dir);
    for (int composition = 1; composition <= 3; ++composition) {
        for (int preset = 0; preset < 4; ++preset) {
            SCOPED_TRACE(QString("composition %1, preset %2").arg(composition).arg(preset).toStdString());
            NewBanner(composition, preset);
            // What the new-banner command does next: automatic positions,
            // and the first line of the first text selected and shown in the
            // text box.
            if (!f->Values->Selected())
                f->Values->SetSelected(f->Values->Node(0));
            f->auto_->SetChecked(true);
            if (f->Txt->Text().isEmpty())
                f->Txt->SetText(f->GetTextLine(f->tlv.Item(0).Caption, 0));
            // Passing true keeps the banner unmodified, which the Modified check relies on.
            f->RedrawBanner(true);
            const TBitmap32& B = f->img32->Bitmap();
            const int W = f->FBannerWidth, H = f->FBannerHeight;
            EXPECT_EQ(B.Width(), W);
            EXPECT_EQ(B.Height(), H);
            // A recorded rectangle wider than zero for item 0 shows that the first text was
            // actually drawn.
            EXPECT_GT(f->FItemRects.Load(0).Width, 0);
            EXPECT_FALSE(f->Modified());
            EXPECT_TRUE(B.ToQImage().save(dir + QString("/fenetre-c%1-p%2.png").arg(composition).arg(preset), "PNG"));
            for (const TPoint& p : test::InnerCorners(W, H))
                EXPECT_EQ(B.Pixel(p.X, p.Y), clWhite32) << "the white ground of a new banner at " << p.X << ", " << p.Y;

            // A picture of half the banner, unscaled at the top left.
            TBitmap32 picture(W / 2, H / 2);
            // Channels grow with x and y, so a moved or mirrored picture shows other pixels.
            // uint8_t wraps, so x * 7 at x = 37 gives 259 - 256 = 3. Pixel (3, 2) gets 21 and 22
            // in its first two channels.
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x)
                    picture.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 11), 200));
            f->extimage.Bitmap().Assign(picture);
            // ExpectedBackgroundPixel works from the preset alone, so Tex must still hold the
            // preset's own pattern size.
            ASSERT_EQ(f->Tex.Bitmap().Width(), PatternSizeOfPreset(preset).cx);
            struct Kind {
                const char* Name;
                TRadioButton* Radio;
                TBackgroundKind Kind;
                bool Horizontal;
            };
            // "gradient down" and "gradient across" share rbgrad and differ only in which of dxH
            // and dxV is checked.
            const Kind kinds[] = {
                {"colour", f->rbColor, bgColor, false},
                {"pattern", f->rbTexture, bgTexture, false},
                {"gradient down", f->rbgrad, bgGradient, false},
                {"gradient across", f->rbgrad, bgGradient, true},
                {"composed", f->rbcomposed, bgComposed, false},
                {"picture", f->rbImage, bgImage, false},
            };
            for (const Kind& k : kinds) {
                SCOPED_TRACE(k.Name);
                // want carries the same values that are pushed into the controls below, so the
                // expected pixel is worked out apart from the window.
                TBackgroundSettings want;
                want.Solid = 0x00C4FFC4;
                want.Gradient1 = 0x0099CCFF;
                want.Gradient2 = 0x00402010;
                want.GradientDirection = k.Horizontal ? gdHorizontal : gdVertical;
                want.Composed1 = 0x00FFDDBB;
                want.Composed2 = 0x00336699;
                want.Pattern = &f->Tex.Bitmap();
                want.Picture = &f->extimage;
                f->Cl->SetSelectionColor(want.Solid);
                f->cg1->SetSelectionColor(want.Gradient1);
                f->cg2->SetSelectionColor(want.Gradient2);
                f->dxH->SetChecked(k.Horizontal);
                f->dxV->SetChecked(!k.Horizontal);
                f->cc1->SetSelectionColor(want.Composed1);
                f->cc2->SetSelectionColor(want.Composed2);
                k.Radio->SetChecked(true);
                want.Kind = k.Kind;
                // The canvas is redrawn after every control is set, so each kind is checked
                // against the full set of settings.
                f->RedrawBanner(true);
                for (const TPoint& p : test::InnerCorners(W, H))
                    EXPECT_EQ(B.Pixel(p.X, p.Y), test::ExpectedBackgroundPixel(want, preset, W, H, p.X, p.Y))
                        << p.X << ", " << p.Y;
            }
        }
    }
}

TEST_F(MainformDefaults, UnknownPresetLeavesTheBannerAlone)
{
    // Preset 7 has no defaults, so none of the three apply calls touches the text row renamed just
    // before.
    NewBanner(3, 0);
    f->tlv.Item(0).Caption = "mine";
    f->FSizePreset = TSizePreset(7);
    f->ApplyComposition1Defaults();
    f->ApplyComposition2Defaults();
    f->ApplyComposition3Defaults();
    EXPECT_EQ(f->tlv.Item(0).Caption, "mine");
}

}  // namespace
}  // namespace qv
