/*
 * Tests for the background pattern form. Each test builds a fresh TTexform that looks for patterns
 * in the program folder, fills the list for a preset, picks an entry and fires the list click as a
 * user would. It then checks the preview bitmaps, the colour picker and the back colour.
 * Recolouring is checked by counting the pixels of one colour, since a new picker colour replaces
 * the pattern's ground pixels. A scripted dialog service answers the colour dialog and records the
 * colour it opened with.
 */
#include "editor/TexForm.h"

#include "common/ListItems.h"
#include "common/ScriptedDialogService.h"
#include "document/ColorText.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Compares every pixel, row by row, for an exact 32-bit match; an empty bitmap gives 0.
size_t CountPixels(const TBitmap32& b, TColor32 c)
{
    size_t n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y) == c ? 1 : 0;
    return n;
}

struct TexformTest : ::testing::Test {
    std::unique_ptr<TTexform> form;
    void SetUp() override
    {
        form = std::make_unique<TTexform>();
        // The test programs lie in the program folder, beside Back/.
        form->Chooser().SetProgramDir(QStringLiteral(QV_PROGRAM_DIR));
    }
    // Setting the index alone loads nothing; the pattern and picker change only when listClick
    // runs, so it must follow SetItemIndex.
    void Choose(int preset, int index)
    {
        form->FillPatternList(preset);
        form->list->SetItemIndex(index);
        form->listClick(form->list);
    }
};

TEST_F(TexformTest, CreatedWithTheLayoutAndTheFirstPattern)
{
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Modèle d'arrière-plan"));
    EXPECT_EQ(form->list->Count(), 40);
    EXPECT_EQ(test::ItemText(*form->list, 0), "M01");
    EXPECT_EQ(form->list->ItemIndex(), 0);
    EXPECT_EQ(form->tx->Bitmap().Width(), 468);
    EXPECT_EQ(form->dxButton1->text(), QString::fromUtf8("&Rétablir"));
    EXPECT_EQ(form->Button2->ModalResult(), mrOk);
    EXPECT_EQ(form->Button1->ModalResult(), mrCancel);
}

TEST_F(TexformTest, FillListPerPreset)
{
    const std::pair<int, QString> cases[] = {{0, "B46"}, {1, "DB10"}, {2, "GR10"}, {3, "LB10"}};
    for (const auto& [preset, last] : cases) {
        form->FillPatternList(preset);
        EXPECT_EQ(test::ItemTexts(*form->list).last(), last);
        EXPECT_EQ(form->list->ItemIndex(), -1);
    }
    // Preset 9 is outside the four presets above, and it leaves the list empty.
    form->FillPatternList(9);
    EXPECT_EQ(form->list->Count(), 0);
}

TEST_F(TexformTest, PreviewPatternAndBackColour)
{
    Choose(2, 3);
    EXPECT_EQ(form->shown->Bitmap().Width(), 234);  // hb-4
    EXPECT_EQ(form->tx->Bitmap().Width(), 300);     // gr-4
    // The picker takes its colour from the bottom-right pixel (299, 249) of the 300-wide pattern,
    // and PatternBackColor returns that same pixel as a 32-bit value.
    EXPECT_EQ(form->cp1->SelectionColor(), WinColor(form->tx->Bitmap().Pixel(299, 249)));
    EXPECT_EQ(form->PatternBackColor(), form->tx->Bitmap().Pixel(299, 249));

    Choose(0, 2);  // B3
    EXPECT_TRUE(form->Pan->isHidden());
    EXPECT_FALSE(form->NoCustomLab->isHidden());
    form->list->SetItemIndex(3);  // B4
    form->listClick(form->list);
    EXPECT_FALSE(form->Pan->isHidden());
}

TEST_F(TexformTest, RecolourChainRestoreAndCancel)
{
    // Entry 39 is the last of preset 0's 40 patterns. Its corner pixel (467, 59) is the ground
    // colour, and n is the count that each recolour must keep. Red then blue both give n, so blue
    // replaces red instead of adding to it.
    Choose(0, 39);
    const TBitmap32 file = form->tx->Bitmap();
    const TColor32 ground = file.Pixel(467, 59);
    const size_t n = CountPixels(file, ground);
    const TColor fileColour = form->cp1->SelectionColor();

    form->cp1->SetSelectionColor(clRed);
    EXPECT_EQ(CountPixels(form->tx->Bitmap(), 0xFFFF0000u), n);
    form->cp1->SetSelectionColor(clBlue);
    EXPECT_EQ(CountPixels(form->tx->Bitmap(), 0xFF0000FFu), n);
    // Recolouring changes only tx; the shown preview keeps none of the red.
    EXPECT_EQ(CountPixels(form->shown->Bitmap(), 0xFFFF0000u), 0u);

    form->dxButton1Click(form->dxButton1);
    EXPECT_EQ(form->cp1->SelectionColor(), fileColour);
    EXPECT_EQ(CountPixels(form->tx->Bitmap(), ground), n);

    // What the main window does on Cancel: remember, let the user change,
    // then put the list position and colour back and recolour.
    form->cp1->SetSelectionColor(clLime);
    const int index = form->list->ItemIndex();
    const TColor colour = form->cp1->SelectionColor();
    const TBitmap32 before = form->tx->Bitmap();
    // Entry 12 and yellow are the user's changes that the next steps undo.
    form->list->SetItemIndex(12);
    form->listClick(form->list);
    form->cp1->SetSelectionColor(clYellow);
    form->list->SetItemIndex(index);
    form->listClick(form->list);
    form->cp1->SetSelectionColor(colour);
    form->cp1Change(form->cp1);
    EXPECT_EQ(form->cp1->SelectionColor(), clLime);
    EXPECT_EQ(CountPixels(form->tx->Bitmap(), 0xFF00FF00u), n);
    // The loop covers the 468 by 60 pixels of the pattern, so after the detour and the return the
    // result must match the bitmap taken before it pixel for pixel.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 468; ++x)
            ASSERT_EQ(form->tx->Bitmap().Pixel(x, y), before.Pixel(x, y));
}

TEST_F(TexformTest, ColourDialogStartsOnThePickerColour)
{
    auto service = std::make_unique<TScriptedDialogService>();
    TScriptedDialogService* dialogs = service.get();
    TDialogServiceScope scope(std::move(service));
    Choose(1, 0);
    const TColor start = form->cp1->SelectionColor();
    // The answers are used in order: the first click accepts 0x00336699, and the second is
    // cancelled.
    dialogs->AnswerColor(true, TColor(0x00336699));
    dialogs->AnswerColor(false);
    form->Button9Click(form->Button9);
    ASSERT_EQ(dialogs->CallsOf(TScriptedDialogService::TCallKind::ColorDialog).size(), 1u);
    EXPECT_EQ(dialogs->CallsOf(TScriptedDialogService::TCallKind::ColorDialog)[0].Color, start);
    EXPECT_EQ(form->cp1->SelectionColor(), TColor(0x00336699));
    EXPECT_EQ(form->PatternBackColor(), ToColor32(TColor(0x00336699)));
    form->Button9Click(form->Button9);  // cancelled: unchanged
    EXPECT_EQ(form->cp1->SelectionColor(), TColor(0x00336699));
}

}  // namespace
}  // namespace qv
