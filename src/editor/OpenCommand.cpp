// The open command and the converters of older project files as commands
// of the main window.

#include "editor/Mainform.h"

#include "document/BannerState.h"
#include "document/ProjectConverters.h"
#include "document/ProjectFile.h"
#include "editor/TexForm.h"
#include "platform/system/Registry.h"

#include <QFileInfo>

namespace qv {

namespace {

const QString kMissingFile = QString::fromUtf8("Le fichier n'existe pas.");
const QString kDamagedFile = QString::fromUtf8("Le fichier est endommagé ou n'est pas un projet Quintavore.");
const QString kOldFormat = QString::fromUtf8(
    "Ce fichier possède un format ancien. Pour l'ouvrir vous devez le convertir au format actuel. "
    "Voulez-vous le convertir ?\r\rAttention, vous ne pourrez plus ouvrir le fichier avec l'ancienne version "
    "de Quintavore avec laquelle il a été créé.");
const QString kUnsupported = QString::fromUtf8(
    "Format de fichier non supporté par cette version (utilisez une version plus récente de Quintavore).");

QString NameWithoutFolder(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

void ShowInformation(const QString& text)
{
    MessageBox(text, QStringLiteral("Information"), TMsgDlgType::mtInformation, mbOK);
}

}  // namespace

void TMainform::TbopenClick(QObject* Sender)
{
    // The source of the file: a recent entry, the command line or the
    // dialog.
    QString fileName;
    int recent = -1;
    for (int k = 0; k < 4; ++k)
        if (Sender == MI[static_cast<size_t>(k)])
            recent = k;
    if (recent >= 0) {
        TRegIniFile reg(QString{});
        fileName = reg.ReadString(QStringLiteral("\\Software\\Quintavore\\Recent"), QStringLiteral("F%1").arg(recent + 1),
                                  QString());
    } else if (Sender == this) {
        fileName = CommandLineArgs.value(0);
    } else {
        if (!od.Execute())
            return;
        fileName = od.FileName;
    }
    if ((recent >= 0 || Sender == this) && !QFileInfo(fileName).isFile()) {
        ShowInformation(kMissingFile);
        return;
    }
    if (Modified() && AskSaveChanges())
        return;

    std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    int32_t version = 0;
    if (!ReadProjectVersion(bytes, version)) {
        ShowInformation(kDamagedFile);
        return;
    }
    // The pictures are read into copies of the window's components whose
    // pictures are new and empty: nothing of the open banner changes before
    // the whole file has been read and checked, and no picture of it (nor
    // its drawing mode, which a stream leaves out when it is the default)
    // survives into the new one.
    std::array<TImage32Holder, 7> pictures;
    const std::array<TImage32Holder*, 7> components = ProjectPictures();
    const auto emptyPictures = [&] {
        for (size_t i = 0; i < pictures.size(); ++i) {
            pictures[i] = *components[i];
            pictures[i].Bitmap() = TBitmap32();
        }
    };
    emptyPictures();
    const TProjectPictures slots_ = {&pictures[0], &pictures[1], &pictures[2], &pictures[3],
                                     &pictures[4], &pictures[5], &pictures[6]};

    if (version != ProjectFileVersion) {
        const std::vector<TConverterFunction> chain = ConverterChain(version);
        if (chain.empty()) {
            MessageBox(kUnsupported, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        if (MessageBox(kOldFormat, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOKCancel) != mrOk)
            return;
        TConverterContext context{slots_, &Image2.Bitmap(), GetAppDir()};
        for (TConverterFunction converter : chain)
            ConvertProjectFile(fileName, converter, context);
        bytes = ReadWholeFile(fileName);
        emptyPictures();
    }

    TProjectData data;
    if (!ParseProjectFile(bytes, data, slots_)) {
        ShowInformation(kDamagedFile);
        return;
    }
    ApplyProject(fileName, data, pictures);
}

// The text and picture rows of a project record, the lists that show them and
// the selection of their first entries, as open and create-from-example load
// them.
void TMainform::LoadItemRows(const TProjectData& data, int composition)
{
    const bool twoTexts = composition != cnOneText;
    tlv.Clear();
    const auto addText = [this](const TProjectTextItem& t) {
        TListItem& row = tlv.Add();
        row.Caption = t.Values;
        row.SubItems = QStringList{t.Color, t.FontName, t.StyleIndex, t.Size, t.Shadow};
    };
    addText(data.Text1);
    if (twoTexts)
        addText(data.Text2);

    ilv.Clear();
    if (composition == cnTextsImages)
        for (const TProjectImageItem& image : data.ImageItems) {
            TListItem& row = ilv.Add();
            row.SubItems = QStringList{image.Transparent, image.TransColor, image.PosX, image.PosY};
        }

    ClearItemLists();
    Texts->Add(QStringLiteral("Texte #1"));
    if (twoTexts)
        Texts->Add(QStringLiteral("Texte #2"));
    Texts->SetItemIndex(0);
    if (composition == cnTextsImages) {
        for (int k = 0; k < ilv.Count(); ++k)
            images->Add(QStringLiteral("Image #%1").arg(k + 1));
        images->SetItemIndex(0);
        imagesClick(images);
    }

    TextsClick(Texts);
    three->SetChecked(data.ThreeAlternations);
}

// The pattern, the background colours and the borders of a record; the
// controls' change handlers run as they do when the user sets them.
void TMainform::LoadPatternColoursAndBorders(const TProjectData& data)
{
    Texform->list->SetItemIndex(data.TextureIndex);
    Texform->listClick(Texform->list);

    Cl->SetSelectionColor(data.SolidColor);
    cg1->SetSelectionColor(data.GradientColor1);
    cg2->SetSelectionColor(data.GradientColor2);
    cc1->SetSelectionColor(data.ComposedColor1);
    cc2->SetSelectionColor(data.ComposedColor2);
    BrLeft->SetChecked(data.Borders[0]);
    BrRight->SetChecked(data.Borders[1]);
    BrTop->SetChecked(data.Borders[2]);
    BrBottom->SetChecked(data.Borders[3]);
    clbord->SetSelectionColor(data.BorderColor);
}

// The gradient direction and the pattern's recolouring of a record.
void TMainform::LoadGradientDirectionAndPatternColour(const TProjectData& data)
{
    if (data.GradientDirection == 1) {
        dxH->SetChecked(true);
        dxV->SetChecked(false);
    } else if (data.GradientDirection == 2) {
        dxV->SetChecked(true);
        dxH->SetChecked(false);
    }

    Texform->cp1->SetSelectionColor(data.TextureColor);
    Texform->cp1Change(Texform->cp1);
}

void TMainform::ApplyProject(const QString& fileName, const TProjectData& data,
                             std::array<TImage32Holder, 7>& pictures)
{
    const std::array<TImage32Holder*, 7> components = ProjectPictures();
    for (size_t i = 0; i < components.size(); ++i)
        *components[i] = pictures[i];

    Previewpanel->hide();
    Previewanimbtn->setEnabled(true);
    ExportBtn->setEnabled(true);
    CloseMi->setEnabled(true);
    svs->setEnabled(true);
    sd.FileName = fileName;
    setWindowTitle(QStringLiteral("Quintavore - ") + NameWithoutFolder(fileName));

    const int composition = data.Composition;
    SetTag(composition);
    welcomepanel->hide();
    mainpanel->show();
    bh->CancelHint();
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);

    FSizePreset = static_cast<TSizePreset>(data.SizePreset & 0xFF);
    Texform->FillPatternList();
    FBannerWidth = data.BannerWidth;
    FBannerHeight = data.BannerHeight;
    // The status bar tells the composition and size of the banner shown.
    UpdateStatusBar();

    Pages->setTabVisible(Pages->indexOf(TabImages), composition == cnTextsImages);
    FormResize(this);

    LoadItemRows(data, composition);
    ThreeVisibility();

    TRadioButton* const radios[] = {rbColor, rbTexture, rbgrad, rbcomposed, rbImage};
    if (data.BackgroundKind >= bgColor && data.BackgroundKind <= bgImage)
        radios[data.BackgroundKind - 1]->SetChecked(true);

    LoadPatternColoursAndBorders(data);

    for (size_t i = 0; i < 4; ++i) {
        TextPositions[i] = TPoint{data.Positions[2 * i], data.Positions[2 * i + 1]};
        AutoPositions[i] = data.Autos[i];
    }
    for (int k = 1; k <= 3; ++k)
        AlternationEffects[k] = static_cast<TTextEffect>(data.AlternationEffects[static_cast<size_t>(k - 1)]);
    IntroEffect = static_cast<TTextEffect>(data.IntroEffect);

    LoadGradientDirectionAndPatternColour(data);

    if (composition != cnOneText)
        TextEffectCombo->SetItemIndex(0);

    forever->SetChecked(data.LoopForever != 0);
    noforever->SetChecked((data.LoopForever ^ 1) != 0);
    loops->SetValue(data.LoopCount);
    effectcombo->SetItemIndex(data.Transition);
    Slider->SetPosition(data.Speed);

    Tex.Bitmap().Assign(Texform->tx->Bitmap());

    ValuesChange(Values, Values->Node(0));
    Pages->setCurrentIndex(0);
    ValuesChange(Values, Values->Node(0));

    obg.FileName.clear();

    ShowTextPosition();
    RedrawBanner(true);
    SetTagOf(Sv, 1);
    Tbsave->setEnabled(false);
    EnableTextEffect();
    Tbsave->setEnabled(false);
    ApplyBackgroundKind();
    Tbsave->setEnabled(false);

    PushRecentFile(fileName);
    Fichier1Click(Fichier1);
}

namespace {

void ConvertWithWindow(TMainform& form, const QString& fileName, TConverterFunction converter)
{
    TConverterContext context{form.ProjectPictures(), &form.Image2.Bitmap(), TMainform::GetAppDir()};
    ConvertProjectFile(fileName, converter, context);
}

}  // namespace

void TMainform::ConvertV10(const QString& fileName) { ConvertWithWindow(*this, fileName, ConvertV10Bytes); }
void TMainform::ConvertV30(const QString& fileName) { ConvertWithWindow(*this, fileName, ConvertV30Bytes); }
void TMainform::ConvertV40(const QString& fileName) { ConvertWithWindow(*this, fileName, ConvertV40Bytes); }
void TMainform::ConvertV50(const QString& fileName) { ConvertWithWindow(*this, fileName, ConvertV50Bytes); }

}  // namespace qv
