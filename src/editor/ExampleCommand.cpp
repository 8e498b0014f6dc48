// The create-from-example command: an example banner beside the program
// opened as a new banner without a file, in the format chosen in the
// examples dialog.

#include "editor/Mainform.h"

#include "document/BannerState.h"
#include "document/ProjectFile.h"
#include "editor/ExamplesForm.h"
#include "editor/ProjectLoading.h"
#include "editor/TexForm.h"

#include <QFileInfo>

#include <exception>

namespace qv {

namespace {

const QString kMissingExample = QString::fromUtf8(
    "Le fichier de l'exemple choisi n'existe pas. Veuillez réinstaller l'application pour résoudre le problème.");

// Reads an example project into data and copies of the window's picture
// components. An example that is missing, cannot be read, is not of the
// current version, is damaged or holds another composition than the one
// asked for counts as missing: applying half of it would leave the editor
// with lists that do not match the composition.
bool ReadExample(const QString& fileName, int composition, TProjectData& data, TProjectPictureCopies& pictures)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    try {
        int32_t version = 0;
        return ReadProjectFile(fileName, version, data, pictures) == TProjectFileRead::Read &&
               data.Composition == composition;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void TMainform::CreatefromClick(QObject*)
{
    TExamplesform* const dialog = Examplesform;
    if (!dialog)
        return;
    // Every use starts on composition 2 and its first example; the format
    // and the name keep the last choice.
    dialog->Models->SetItemIndex(1);
    dialog->Exlist->SetItemIndex(dialog->Exlist->Count() > 0 ? 0 : -1);
    dialog->ExlistClick(dialog->Exlist);
    if (ShowModal(dialog) != mrOk || dialog->Models->ItemIndex() < 0 || dialog->Exlist->ItemIndex() < 0)
        return;
    // Asked after the dialog: a Cancel keeps the old banner.
    if (Modified() && AskSaveChanges())
        return;

    Previewpanel->hide();
    sd.FileName = dialog->Bnedit->Text();
    SetBannerCommandsEnabled(true);

    const int format = dialog->formatcombo->ItemIndex();
    const int composition = dialog->Models->ItemIndex() + 1;
    SetTag(composition);
    ClearItemLists();
    FBannerWidth = dialog->bannerwidth->Value();
    FBannerHeight = dialog->bannerheight->Value();
    FSizePreset = format >= spStandard && format <= spLargeBanner ? static_cast<TSizePreset>(format) : spStandard;
    Texform->FillPatternList();
    // The status bar tells the composition and size of the banner shown.
    UpdateStatusBar();

    TProjectData data;
    TProjectPictureCopies pictures(*this);
    const QString fileName =
        ExampleFileName(format, composition, dialog->Exlist->ItemIndex() + 1, QStringLiteral(".qvnt"));
    if (ReadExample(fileName, composition, data, pictures)) {
        pictures.MoveIntoForm();
        ApplyExampleRecord(data);
    } else {
        MessageBox(kMissingExample, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOK);
        ApplyCompositionDefaults(composition);
    }

    SelectFirstItems();
    ShowTextAttributes();
    ThreeVisibility();
    addimagebtn->setEnabled(true);
    supimagebtn->setEnabled(false);

    ShowDesignPanel();
    ShowImagesTab();
    StartWithDefaultSettings();

    RedrawBanner(false);
    // No file yet: the first save asks for a name, proposing the banner's.
    SetTagOf(Sv, 0);
    Tbsave->setEnabled(false);
    Fichier1Click(Fichier1);
}

void TMainform::ApplyExampleRecord(const TProjectData& data) { ApplyProjectRecord(data, true); }

}  // namespace qv
