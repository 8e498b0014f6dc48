// The create-from-example command: an example banner beside the program
// opened as a new banner without a file, in the format chosen in the
// examples dialog.

#include "editor/Mainform.h"

#include "document/BannerState.h"
#include "document/ProjectFile.h"
#include "editor/ExamplesForm.h"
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
bool ReadExample(TMainform& form, const QString& fileName, int composition, TProjectData& data,
                 std::array<TImage32Holder, 7>& pictures)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const std::exception&) {
        return false;
    }
    int32_t version = 0;
    if (!ReadProjectVersion(bytes, version) || version != ProjectFileVersion)
        return false;
    const std::array<TImage32Holder*, 7> components = form.ProjectPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        pictures[i] = *components[i];
        pictures[i].Bitmap() = TBitmap32();
    }
    const TProjectPictures slots_ = {&pictures[0], &pictures[1], &pictures[2], &pictures[3],
                                     &pictures[4], &pictures[5], &pictures[6]};
    return ParseProjectFile(bytes, data, slots_) && data.Composition == composition;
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
    Previewanimbtn->setEnabled(true);
    ExportBtn->setEnabled(true);
    CloseMi->setEnabled(true);
    svs->setEnabled(true);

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
    std::array<TImage32Holder, 7> pictures;
    const QString fileName =
        ExampleFileName(format, composition, dialog->Exlist->ItemIndex() + 1, QStringLiteral(".qvnt"));
    if (ReadExample(*this, fileName, composition, data, pictures)) {
        const std::array<TImage32Holder*, 7> components = ProjectPictures();
        for (size_t i = 0; i < components.size(); ++i)
            *components[i] = pictures[i];
        ApplyExampleRecord(data);
    } else {
        MessageBox(kMissingExample, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOK);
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

    if (Texts->Count() > 0)
        Texts->SetItemIndex(0);
    if (images->Count() > 0)
        images->SetItemIndex(0);
    if (Values->Count() > 0)
        Values->SetSelected(Values->Node(0));
    ShowTextAttributes();
    ThreeVisibility();
    addimagebtn->setEnabled(true);
    supimagebtn->setEnabled(false);

    welcomepanel->hide();
    mainpanel->show();
    bh->CancelHint();
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    Pages->setTabVisible(Pages->indexOf(TabImages), composition == cnTextsImages);
    FormResize(this);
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

    RedrawBanner(false);
    // No file yet: the first save asks for a name, proposing the banner's.
    SetTagOf(Sv, 0);
    Tbsave->setEnabled(false);
    Fichier1Click(Fichier1);
}

void TMainform::ApplyExampleRecord(const TProjectData& data)
{
    const int composition = Tag();
    LoadItemRows(data, composition);

    // A picture background (5) is not taken: the example's picture is not
    // kept, so the radio buttons stay as they were.
    TRadioButton* const radios[] = {rbColor, rbTexture, rbgrad, rbcomposed};
    if (data.BackgroundKind >= bgColor && data.BackgroundKind <= bgComposed)
        radios[data.BackgroundKind - 1]->SetChecked(true);

    LoadPatternColoursAndBorders(data);

    for (size_t i = 0; i < 3; ++i) {
        TextPositions[i] = TPoint{data.Positions[2 * i], data.Positions[2 * i + 1]};
        AutoPositions[i] = data.Autos[i];
    }
    for (int k = 1; k <= 3; ++k)
        AlternationEffects[k] = static_cast<TTextEffect>(data.AlternationEffects[static_cast<size_t>(k - 1)]);
    IntroEffect = teNone;

    LoadGradientDirectionAndPatternColour(data);

    forever->SetChecked(data.LoopForever != 0);
    noforever->SetChecked((data.LoopForever ^ 1) != 0);
    loops->SetValue(data.LoopCount);
    effectcombo->SetItemIndex(data.Transition);
    Slider->SetPosition(data.Speed);

    Tex.Bitmap().Assign(Texform->tx->Bitmap());
    ValuesChange(Values, Values->Node(0));
}

}  // namespace qv
