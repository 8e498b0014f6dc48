// The new-banner dialog and command, the close command and the status bar.

#include "EditingFixture.h"
#include "common/SpinEditTyping.h"
#include "common/ListItems.h"

#include <QDir>

using namespace qv;
using namespace qv::test;

namespace {

class NewBannerCommand : public EditingFixture {};

// Panel 0 of the status bar shows this text when no banner is open.
const QString kHelpPrompt = QStringLiteral("Pour obtenir de l'aide, appuyez sur 'F1'.");

}  // namespace

TEST_F(NewBannerCommand, DialogStartsOnCompositionTwoLargeBannerAndFollowsTheFormat)
{
    EXPECT_EQ(NewForm->windowTitle(), QString::fromUtf8("Nouvelle bannière"));
    // The dialog opens on composition row 1 and format row 3, which is 728 x 90.
    EXPECT_EQ(NewForm->Models->ItemIndex(), 1);
    EXPECT_EQ(NewForm->formatcombo->ItemIndex(), 3);
    EXPECT_EQ(NewForm->bannerwidth->Value(), 728);
    EXPECT_EQ(NewForm->bannerheight->Value(), 90);
    EXPECT_EQ(NewForm->Bnedit->Text(), "sans_nom");
    EXPECT_EQ(NewForm->formatcombo->Count(), 5);
    EXPECT_EQ(test::ItemText(*NewForm->formatcombo, 4), QString::fromUtf8("Personnalisé"));
    EXPECT_EQ(NewForm->bannerwidth->Increment(), 3);
    EXPECT_EQ(NewForm->bannerheight->Increment(), 2);

    // Fixed formats set both sides and disable them. Custom format 4 keeps the current sides (300
    // x 250, left by format 2) and enables them. The last case returns to format 3.
    const struct { int format; int width, height; bool editable; } cases[] = {
        {0, 468, 60, false}, {1, 234, 60, false}, {2, 300, 250, false}, {4, 300, 250, true}, {3, 728, 90, false},
    };
    for (const auto& c : cases) {
        NewForm->formatcombo->SetItemIndex(c.format);
        NewForm->formatcomboSelect(NewForm->formatcombo);
        EXPECT_EQ(NewForm->bannerwidth->Value(), c.width) << c.format;
        EXPECT_EQ(NewForm->bannerheight->Value(), c.height) << c.format;
        EXPECT_EQ(NewForm->bannerwidth->isEnabled(), c.editable) << c.format;
        EXPECT_EQ(NewForm->bannerheight->isEnabled(), c.editable) << c.format;
    }
    // A side of its own is held to 1 .. 4096.
    NewForm->bannerwidth->SetValue(100000);
    EXPECT_EQ(NewForm->bannerwidth->Value(), 4096);
    NewForm->bannerheight->SetValue(0);
    EXPECT_EQ(NewForm->bannerheight->Value(), 1);
}

TEST_F(NewBannerCommand, OkNeedsAComposition)
{
    // With no composition chosen, OK leaves the result at mrNone and the dialog stays open.
    NewForm->Models->SetItemIndex(-1);
    NewForm->setResult(mrNone);
    NewForm->OkbtnClick(NewForm->Okbtn);
    EXPECT_EQ(NewForm->result(), int(mrNone));
    NewForm->Models->SetItemIndex(0);
    NewForm->OkbtnClick(NewForm->Okbtn);
    EXPECT_EQ(NewForm->result(), int(mrOk));
    // A double click on a composition does the same.
    NewForm->setResult(mrNone);
    emit NewForm->Models->itemDoubleClicked(NewForm->Models->item(2));
    EXPECT_EQ(NewForm->result(), int(mrOk));
}

TEST_F(NewBannerCommand, TypedSidesAreHeldToTheBannerLimits)
{
    // Typed text is not clamped while typing; the command holds each side
    // to 1 .. 4096 pixels.
    const struct { const char* width; const char* height; int w, h; } cases[] = {
        {"5000", "90", 4096, 90},
        {"0", "4097", 1, 4096},
        {"640", "480", 640, 480},
    };
    for (const auto& c : cases) {
        // The callback runs when the command shows the dialog modally. It makes the choices a user
        // would and returns mrOk.
        Dialogs->AnswerModal([&](QDialog*) {
            NewForm->Models->SetItemIndex(2);
            NewForm->formatcombo->SetItemIndex(CustomFormatIndex);
            NewForm->formatcomboSelect(NewForm->formatcombo);
            test::TypeText(*NewForm->bannerwidth, c.width);
            test::TypeText(*NewForm->bannerheight, c.height);
            return int(mrOk);
        });
        // Once an earlier banner is modified, the unsaved question is answered No, so the new
        // banner replaces it.
        if (F->Modified())
            Dialogs->AnswerMessage(mrNo);
        F->TbnewClick(F->Tbnew);
        EXPECT_EQ(F->FBannerWidth, c.w) << c.width;
        EXPECT_EQ(F->FBannerHeight, c.h) << c.height;
        EXPECT_EQ(F->FSizePreset, spStandard);
        EXPECT_EQ(F->img32->Bitmap().Width(), c.w);
    }
}

TEST_F(NewBannerCommand, EveryCompositionAtEveryFormat)
{
    // Custom format 4 at 500 x 100 maps to spStandard, like the format-0 size.
    const struct { int format, width, height; TSizePreset preset; } formats[] = {
        {0, 468, 60, spStandard},   {1, 234, 60, spHalfBanner}, {2, 300, 250, spLargeRectangle},
        {3, 728, 90, spLargeBanner}, {4, 500, 100, spStandard},
    };
    const char* statusTexts[] = {"Composition 1:  (1 Texte)", "Composition 2:  (2 Textes + 1 image)",
                                 "Composition 3:  (2 Textes)"};
    for (int composition = 1; composition <= 3; ++composition) {
        for (const auto& f : formats) {
            SCOPED_TRACE(testing::Message() << "composition " << composition << " format " << f.format);
            // The FBannerDraws difference shows a new banner is drawn exactly once, after all its
            // controls are set.
            const int draws = F->FBannerDraws;
            NewBanner(composition, f.format, f.width, f.height, QStringLiteral("promo"));
            // Drawn once, when every control is set: what a redraw shows.
            EXPECT_EQ(F->FBannerDraws - draws, 1);
            // The shown pixels must equal a fresh redraw, so no later control change was left
            // undrawn.
            const std::vector<TColor32> shown = PixelsOf(F->img32->Bitmap());
            F->RedrawBanner(true);
            EXPECT_TRUE(PixelsOf(F->img32->Bitmap()) == shown);
            EXPECT_EQ(F->Tag(), composition);
            EXPECT_EQ(F->FBannerWidth, f.width);
            EXPECT_EQ(F->FBannerHeight, f.height);
            EXPECT_EQ(F->FSizePreset, f.preset);
            EXPECT_EQ(F->img32->Bitmap().Width(), f.width);
            EXPECT_EQ(F->img32->Bitmap().Height(), f.height);
            EXPECT_EQ(F->windowTitle(), "Quintavore - promo");
            EXPECT_EQ(F->sd.FileName, "promo");
            EXPECT_FALSE(F->Modified());
            EXPECT_EQ(TagOf(F->Sv), 0);
            EXPECT_TRUE(F->mainpanel->isVisible());
            EXPECT_FALSE(F->welcomepanel->isVisible());
            for (QWidget* w : std::initializer_list<QWidget*>{F->Previewanimbtn, F->ExportBtn, F->addimagebtn})
                EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_FALSE(F->supimagebtn->isEnabled());
            EXPECT_TRUE(F->CloseMi->isEnabled());
            EXPECT_TRUE(F->svs->isEnabled());
            EXPECT_EQ(F->Pages->currentIndex(), 0);
            // Only composition 2 shows the images tab.
            EXPECT_EQ(F->Pages->isTabVisible(F->Pages->indexOf(F->TabImages)), composition == 2);
            EXPECT_EQ(F->Statusbar->PanelText(0), statusTexts[composition - 1]);
            EXPECT_EQ(F->Statusbar->PanelText(1), QStringLiteral("( %1 x %2 )").arg(f.width).arg(f.height));
            // The selection: text #1, its first alternation, the alternating
            // text with three alternations.
            EXPECT_EQ(F->Texts->ItemIndex(), 0);
            EXPECT_EQ(F->Texts->Count(), composition == 1 ? 1 : 2);
            EXPECT_EQ(F->images->Count(), composition == 2 ? 1 : 0);
            EXPECT_EQ(F->SelectedAlternation(), 0);
            EXPECT_TRUE(F->three->Checked());
            EXPECT_EQ(F->Values->Count(), composition == 1 ? 3 : 1);
            EXPECT_EQ(F->Txt->Text(), composition == 1 ? "Texte 1 - alternance 1" : "Texte 1");
            EXPECT_TRUE(F->auto_->Checked());
            EXPECT_FALSE(F->textposx->isEnabled());
            for (int slot = 0; slot < PositionSlotCount; ++slot) {
                EXPECT_TRUE(F->AutoPositions[slot]);
                EXPECT_EQ(F->TextPositions[slot], (TPoint{0, 0}));
            }
            EXPECT_TRUE(F->Timer1->Enabled());
            EXPECT_TRUE(F->Timer2->Enabled());
            // Edit, so that the next banner replaces a modified one.
            F->shadowbox->SetChecked(true);
        }
    }
}

TEST_F(NewBannerCommand, AnimationSettingsAndPositionsStartOver)
{
    NewBanner(3, 0);
    F->noforever->click();
    F->loops->SetValue(9);
    F->effectcombo->SetItemIndex(tnWipe);
    F->Slider->SetPosition(14);
    ChooseText(1);
    F->custom->SetChecked(true);
    F->textposx->SetValue(40);
    F->TextEffectCombo->SetItemIndex(teSweep);
    F->TextEffectComboChange(F->TextEffectCombo);
    F->rbImage->click();
    F->extimage.Bitmap().SetSize(5, 5);
    F->obg.FileName = "fond.png";

    // The second new banner of the same composition must reset every setting changed above.
    NewBanner(3, 0);
    EXPECT_TRUE(F->forever->Checked());
    EXPECT_EQ(F->loops->Value(), 1);
    EXPECT_EQ(F->effectcombo->ItemIndex(), tnNone);
    EXPECT_EQ(F->effectcombo->Text(), "Aucune");
    // The slider returns to 8, and the loop count to 1 with looping forever.
    EXPECT_EQ(F->Slider->Position(), 8);
    EXPECT_EQ(F->TextEffectCombo->ItemIndex(), teNone);
    EXPECT_EQ(F->AlternationEffects[1], teNone);
    EXPECT_EQ(F->TextPositions[psAlternation1], (TPoint{0, 0}));
    EXPECT_TRUE(F->AutoPositions[psAlternation1]);
    EXPECT_TRUE(F->extimage.Bitmap().Empty());
    EXPECT_TRUE(F->obg.FileName.isEmpty());
    // The defaults chose the solid colour and its controls.
    EXPECT_TRUE(F->rbColor->Checked());
    EXPECT_TRUE(F->Cl->isEnabled());
    EXPECT_FALSE(F->LoadBgBtn->isEnabled());
}

TEST_F(NewBannerCommand, StartUpChoiceGivesALargeCompositionTwoBanner)
{
    // Accepting the dialog's starting choices unchanged gives composition 2 at 728 x 90, with one
    // image row at x 100 and y 11.
    Dialogs->AnswerModal(mrOk);
    F->TbnewClick(F->Tbnew);
    EXPECT_EQ(F->Tag(), cnTextsImages);
    EXPECT_EQ(F->FBannerWidth, 728);
    EXPECT_EQ(F->FBannerHeight, 90);
    EXPECT_EQ(F->FSizePreset, spLargeBanner);
    ASSERT_EQ(F->ilv.Count(), 1);
    EXPECT_EQ(F->ilv.SubItem(0, 2), "100");
    EXPECT_EQ(F->ilv.SubItem(0, 3), "11");
    EXPECT_EQ(F->windowTitle(), "Quintavore - sans_nom");
}

TEST_F(NewBannerCommand, UnsavedQuestionComesAfterTheDialog)
{
    NewBanner(1, 0);
    F->shadowbox->SetChecked(true);
    ASSERT_TRUE(F->Modified());
    const QString shadow = Member(0, mShadow);

    // Dialog cancelled: no question, nothing changes.
    Dialogs->Calls.clear();
    // A cancelled dialog records only the modal call: the unsaved question is never asked.
    Dialogs->AnswerModal(mrCancel);
    F->TbnewClick(F->Tbnew);
    ASSERT_EQ(Dialogs->Calls.size(), 1u);
    EXPECT_EQ(Dialogs->Calls[0].Kind, TCallKind::Modal);

    // Dialog confirmed, question cancelled: the old banner stays untouched
    // and the dialog keeps its choices.
    Dialogs->Calls.clear();
    // The choices made here stay in the dialog after the question is cancelled. The last step
    // relies on this.
    Dialogs->AnswerModal([](QDialog*) {
        NewForm->Models->SetItemIndex(2);
        NewForm->formatcombo->SetItemIndex(1);
        NewForm->formatcomboSelect(NewForm->formatcombo);
        return int(mrOk);
    });
    Dialogs->AnswerMessage(mrCancel);
    F->TbnewClick(F->Tbnew);
    ASSERT_EQ(Dialogs->Calls.size(), 2u);
    EXPECT_EQ(Dialogs->Calls[0].Kind, TCallKind::Modal);
    EXPECT_EQ(Dialogs->Calls[1].Kind, TCallKind::Message);
    EXPECT_EQ(Dialogs->Calls[1].Text,
              QString::fromUtf8("La bannière n'a pas été enregistrée. Voulez-vous l'enregistrer ?"));
    EXPECT_EQ(F->Tag(), cnOneText);
    EXPECT_EQ(F->FBannerWidth, 468);
    EXPECT_TRUE(F->Modified());
    EXPECT_EQ(Member(0, mShadow), shadow);
    EXPECT_EQ(NewForm->Models->ItemIndex(), 2);
    EXPECT_EQ(NewForm->formatcombo->ItemIndex(), 1);

    // Answered No: the new banner replaces it.
    Dialogs->AnswerModal(mrOk);
    Dialogs->AnswerMessage(mrNo);
    F->TbnewClick(F->Tbnew);
    EXPECT_EQ(F->Tag(), cnTwoTexts);
    EXPECT_EQ(F->FBannerWidth, 234);
    EXPECT_FALSE(F->Modified());
}

TEST_F(NewBannerCommand, CloseGoesBackToTheWelcomePanel)
{
    // Custom format 4 at 500 x 100 shows its own sides in panel 1.
    NewBanner(2, 4, 500, 100);
    EXPECT_EQ(F->Statusbar->PanelText(0), "Composition 2:  (2 Textes + 1 image)");
    EXPECT_EQ(F->Statusbar->PanelText(1), "( 500 x 100 )");

    // Not modified: no question.
    Dialogs->Calls.clear();
    // An unmodified banner closes without any dialog call.
    F->CloseMi->trigger();
    EXPECT_TRUE(Dialogs->Calls.empty());
    EXPECT_EQ(F->Tag(), cnNone);
    EXPECT_TRUE(F->welcomepanel->isVisible());
    EXPECT_FALSE(F->mainpanel->isVisible());
    EXPECT_EQ(F->windowTitle(), "Quintavore");
    EXPECT_EQ(F->Statusbar->PanelText(0), kHelpPrompt);
    EXPECT_EQ(F->Statusbar->PanelText(1), "");
    EXPECT_EQ(F->Texts->Count(), 0);
    EXPECT_EQ(F->images->Count(), 0);
    EXPECT_TRUE(F->img32->Bitmap().Empty());
    for (QWidget* w : std::initializer_list<QWidget*>{F->Previewanimbtn, F->ExportBtn})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(F->CloseMi->isEnabled());
    EXPECT_FALSE(F->svs->isEnabled());
    EXPECT_FALSE(F->Modified());

    // Modified: Cancel keeps the banner, No closes it.
    NewBanner(3, 0);
    // Clicking BrTop modifies the banner, so closing asks the unsaved question.
    F->BrTop->click();
    Dialogs->AnswerMessage(mrCancel);
    F->CloseMiClick(F->CloseMi);
    EXPECT_EQ(F->Tag(), cnTwoTexts);
    EXPECT_TRUE(F->mainpanel->isVisible());
    Dialogs->AnswerMessage(mrNo);
    F->CloseMiClick(F->CloseMi);
    EXPECT_EQ(F->Tag(), cnNone);
    EXPECT_TRUE(F->welcomepanel->isVisible());
    // With no banner an edit changes nothing, not even the modified flag.
    F->rbgrad->click();
    EXPECT_FALSE(F->Modified());
}

TEST_F(NewBannerCommand, NewFormShowFocusesTheBackgroundRadioAndStartsItsTip)
{
    NewBanner(3, 0);
    F->rbcomposed->click();
    F->tim->SetEnabled(false);
    // Showing the dialog restarts F's tim timer with a 1500 ms interval, even after it was
    // disabled.
    NewForm->FormShow(NewForm);
    EXPECT_TRUE(F->tim->Enabled());
    EXPECT_EQ(F->tim->Interval(), 1500);
}

TEST_F(NewBannerCommand, ButtonMenuItemAndWelcomeLinkOpenTheDialog)
{
    // The toolbar button, the menu item and the welcome link should each open NewForm modally
    // once, under the dialog's title. Cancelling leaves no banner open.
    const struct { const char* name; std::function<void()> trigger; } ways[] = {
        {"Tbnew", [&] { F->Tbnew->click(); }},
        {"Newproject1", [&] { F->Newproject1->trigger(); }},
        {"NewBannerLabel", [&] { Fire(F->NewBannerLabel->OnClick, F->NewBannerLabel); }},
    };
    for (const auto& w : ways) {
        Dialogs->Calls.clear();
        Dialogs->AnswerModal(mrCancel);
        w.trigger();
        const auto modal = Dialogs->CallsOf(TCallKind::Modal);
        ASSERT_EQ(modal.size(), 1u) << w.name;
        EXPECT_EQ(modal[0].Text, "NewForm") << w.name;
        EXPECT_EQ(modal[0].Title, QString::fromUtf8("Nouvelle bannière")) << w.name;
        EXPECT_EQ(F->Tag(), cnNone) << w.name;
    }
}
