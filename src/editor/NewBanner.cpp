// The new-banner command and the animation defaults. The close command and
// the status bar live with the main window.

#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/TexForm.h"
#include "platform/ui/Windows.h"

#include <algorithm>

namespace qv {

void TMainform::AnimationDefaults()
{
    // The count first: writing it runs its change handler, which chooses
    // the count; looping forever is chosen after it.
    loops->SetValue(1);
    forever->SetChecked(true);
    effectcombo->SetItemIndex(tnNone);
    Slider->SetPosition(Slider->Max() / 2 + 1);
}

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

void TMainform::SelectFirstItems()
{
    if (Texts->Count() > 0)
        Texts->SetItemIndex(0);
    if (images->Count() > 0)
        images->SetItemIndex(0);
    if (Values->Count() > 0)
        Values->SetSelected(Values->Node(0));
}

void TMainform::StartWithDefaultSettings()
{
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
    SetBannerCommandsEnabled(true);

    SetTag(NewForm->Models->ItemIndex() + 1);
    FBannerWidth = std::clamp(NewForm->bannerwidth->Value(), MinSide, MaxSide);
    FBannerHeight = std::clamp(NewForm->bannerheight->Value(), MinSide, MaxSide);
    const int format = NewForm->formatcombo->ItemIndex();
    FSizePreset = format >= spStandard && format <= spLargeBanner ? static_cast<TSizePreset>(format) : spStandard;
    Texform->FillPatternList();
    UpdateStatusBar();
    ClearItemLists();
    ApplyCompositionDefaults(Tag());

    SelectFirstItems();
    TextEffectCombo->SetItemIndex(teNone);
    ShowTextAttributes();
    three->SetChecked(true);
    ThreeVisibility();
    addimagebtn->setEnabled(true);
    supimagebtn->setEnabled(false);

    // A new banner replaces a preview that was showing, as open does: otherwise
    // the old animation would keep playing beside the new banner.
    Previewpanel->hide();
    ShowDesignPanel();
    ShowImagesTab();
    StartWithDefaultSettings();

    RedrawBanner(true);
    SetTagOf(Sv, 0);
    Tbsave->setEnabled(false);
    Timer1->SetEnabled(true);
    Fichier1Click(Fichier1);
}

}  // namespace qv
