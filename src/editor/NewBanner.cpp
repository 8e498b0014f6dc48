// The new-banner command and the animation defaults. The close command and
// the status bar live with the main window.

#include "compositions/CompositionDefaults.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/TexForm.h"
#include "ui/Windows.h"

#include <algorithm>

namespace qv {

void TMainform::AnimationDefaults() { SetAnimationControls(NewBannerAnimation()); }

// ---- Steps that the new-banner, open and create-from-example commands share

void TMainform::SetBannerCommandsEnabled(bool enabled)
{
    Previewanimbtn->setEnabled(enabled);
    ExportBtn->setEnabled(enabled);
    CloseMi->setEnabled(enabled);
    svs->setEnabled(enabled);
}

void TMainform::ShowDesignPanel()
{
    welcomepanel->hide();
    mainpanel->show();
    bh->CancelHint();
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
}

void TMainform::ShowImagesTab()
{
    Pages->setTabVisible(Pages->indexOf(TabImages), Tag() == cnTextsImages);
    FormResize(this);
}

void TMainform::ApplyCompositionDefaults(int composition)
{
    switch (composition) {
    case cnOneText:
        ApplyComposition1Defaults();
        break;
    case cnTextsImages:
        ApplyComposition2Defaults();
        break;
    case cnTwoTexts:
        ApplyComposition3Defaults();
        break;
    default:
        break;
    }
}

void TMainform::StartNewBanner(int composition, int width, int height, int format)
{
    // A new banner replaces a preview that was showing: otherwise the old
    // animation would keep playing beside the new banner.
    Previewpanel->hide();
    SetBannerCommandsEnabled(true);
    SetTag(composition);
    ClearItemLists();
    // The hidden picture components start as the layout makes them: no
    // picture or property of the banner before goes into this one's file.
    const TProjectPictures own = ProjectPictures();
    const TProjectPictures layout = LayoutPictures();
    for (size_t k = 0; k < own.size(); ++k)
        *own[k] = *layout[k];
    FBannerWidth = std::clamp(width, MinSide, MaxSide);
    FBannerHeight = std::clamp(height, MinSide, MaxSide);
    FSizePreset = format >= spStandard && format <= spLargeBanner ? static_cast<TSizePreset>(format) : spStandard;
    Texform->FillPatternList();
    // The status bar tells the composition and size of the banner shown.
    UpdateStatusBar();
}

void TMainform::SelectFirstItems()
{
    if (Texts->Count() > 0)
        Texts->SetItemIndex(0);
    if (images->Count() > 0)
        images->SetItemIndex(0);
    if (Values->Count() > 0)
        Values->SetSelected(Values->Node(0));
    ShowTextAttributes();
}

void TMainform::FinishNewBanner()
{
    ThreeVisibility();
    addimagebtn->setEnabled(true);
    supimagebtn->setEnabled(false);

    ShowDesignPanel();
    ShowImagesTab();
    Pages->setCurrentIndex(0);
    effectcombo->SetItemIndex(tnNone);
    ApplyBackgroundKind();
    AutoPositions.fill(true);
    AnimationDefaults();
    auto_->SetChecked(true);
    textposx->SetValue(0);
    textposy->SetValue(0);
    TextPositions.fill(TPoint{0, 0});

    // No background picture.
    obg.FileName.clear();
    extimage.Bitmap().SetSize(0, 0);

    RedrawBanner(true);
    // No file yet: the first save asks for a name, proposing the banner's.
    SetTagOf(Sv, 0);
    Tbsave->setEnabled(false);
    Timer1->SetEnabled(true);
    Fichier1Click(Fichier1);
}

void TMainform::TbnewClick(QObject*)
{
    if (ShowModal(NewForm) != mrOk || NewForm->Models->ItemIndex() < 0)
        return;
    // Asked after the dialog: a Cancel keeps the old banner, and the dialog
    // keeps the choices for the next time.
    if (Modified() && AskSaveChanges())
        return;

    const QString name = NewForm->Bnedit->Text();
    SetWindowCaption(this, QStringLiteral("Quintavore - ") + name);
    sd.FileName = name;
    // Drawn once, when every control is set.
    TRedrawHold hold(*this);
    StartNewBanner(NewForm->Models->ItemIndex() + 1, NewForm->bannerwidth->Value(), NewForm->bannerheight->Value(),
                   NewForm->formatcombo->ItemIndex());
    ApplyCompositionDefaults(Tag());

    SelectFirstItems();
    TextEffectCombo->SetItemIndex(teNone);
    // A new banner alternates three times.
    three->SetChecked(true);
    FinishNewBanner();
    hold.Draw();
}

}  // namespace qv
