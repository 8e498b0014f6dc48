// The open command and the converters of older project files as commands
// of the main window.

#include "editor/Mainform.h"

#include "document/BannerState.h"
#include "document/ProjectConverters.h"
#include "document/ProjectFile.h"
#include "editor/ProjectLoading.h"
#include "editor/TexForm.h"
#include "platform/system/Classes.h"
#include "platform/ui/Windows.h"
#include "platform/system/Registry.h"

#include <QFile>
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
    // A folder does not count as a file; anything else that exists goes on
    // to the reading, which takes regular files only and says so.
    if ((recent >= 0 || Sender == this) && (!QFileInfo::exists(fileName) || QFileInfo(fileName).isDir())) {
        ShowInformation(kMissingFile);
        return;
    }
    if (Modified() && AskSaveChanges())
        return;

    // Nothing of the open banner changes before the whole file has been
    // read and checked.
    TProjectPictureCopies pictures(*this);
    TProjectData data;
    int32_t version = 0;
    TProjectFileRead read = ReadProjectFile(fileName, version, data, pictures);
    // A version with converters is converted, once, and read again; one
    // without stays unsupported.
    const std::vector<TConverterFunction> chain =
        read == TProjectFileRead::OtherVersion ? ConverterChain(version) : std::vector<TConverterFunction>();
    if (!chain.empty()) {
        if (MessageBox(kOldFormat, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOKCancel) != mrOk)
            return;
        // The converters work in memory and through the copies: the
        // window's own components keep the open banner's pictures. Only a
        // converted file that opens is written back, as the current version;
        // one that does not stays on the disk as it was.
        pictures.Empty();
        TConverterContext context{pictures.Slots(), &Image2.Bitmap(), GetAppDir()};
        std::vector<uint8_t> converted;
        {
            TFileStream file(QFile::encodeName(fileName).toStdString(), fmOpenRead);
            converted = ConvertInMemory(file, chain, context);
        }
        pictures.Empty();
        const bool opens = ParseProjectFile(converted, data, pictures.Slots());
        if (opens)
            ReplaceFileContents(fileName, converted);
        read = opens ? TProjectFileRead::Read : TProjectFileRead::Damaged;
    }
    if (read == TProjectFileRead::OtherVersion) {
        MessageBox(kUnsupported, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (read == TProjectFileRead::Damaged) {
        ShowInformation(kDamagedFile);
        return;
    }
    pictures.MoveIntoForm();
    ApplyProject(fileName, data);
}

// The record-applying steps that the open command and the create-from-example
// command share, in their order. Setting a control runs its own handler as a
// user's change would. An example keeps neither its picture background (5,
// its picture is dropped) nor its text #1 entrance effect, takes positions
// for the first three slots only (the command resets them all anyway) and
// leaves the effect combo and the third alternation's box to the command.
void TMainform::ApplyProjectRecord(const TProjectData& data, bool asExample)
{
    const int composition = Tag();
    const bool twoTexts = composition != cnOneText;

    // The text and picture rows, the lists that show them and the selection
    // of their first entries.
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
    if (!asExample)
        ThreeVisibility();

    // The background kind: any other value leaves the radio buttons.
    TRadioButton* const radios[] = {rbColor, rbTexture, rbgrad, rbcomposed, rbImage};
    const int lastKind = asExample ? bgComposed : bgImage;
    if (data.BackgroundKind >= bgColor && data.BackgroundKind <= lastKind)
        radios[data.BackgroundKind - 1]->SetChecked(true);

    // The pattern, the background colours and the borders.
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

    // Positions and effects.
    const size_t slotCount = asExample ? 3 : 4;
    for (size_t i = 0; i < slotCount; ++i) {
        TextPositions[i] = TPoint{data.Positions[2 * i], data.Positions[2 * i + 1]};
        AutoPositions[i] = data.Autos[i];
    }
    for (int k = 1; k <= 3; ++k)
        AlternationEffects[k] = static_cast<TTextEffect>(data.AlternationEffects[static_cast<size_t>(k - 1)]);
    IntroEffect = asExample ? teNone : static_cast<TTextEffect>(data.IntroEffect);

    // The gradient direction (any other value leaves both) and the
    // pattern's recolouring.
    if (data.GradientDirection == 1) {
        dxH->SetChecked(true);
        dxV->SetChecked(false);
    } else if (data.GradientDirection == 2) {
        dxV->SetChecked(true);
        dxH->SetChecked(false);
    }
    Texform->cp1->SetSelectionColor(data.TextureColor);
    Texform->cp1Change(Texform->cp1);

    if (!asExample && composition != cnOneText)
        TextEffectCombo->SetItemIndex(0);

    // The animation.
    forever->SetChecked(data.LoopForever != 0);
    noforever->SetChecked((data.LoopForever ^ 1) != 0);
    loops->SetValue(data.LoopCount);
    effectcombo->SetItemIndex(data.Transition);
    Slider->SetPosition(data.Speed);

    Tex.Bitmap().Assign(Texform->tx->Bitmap());
    ValuesChange(Values, Values->Node(0));
}

void TMainform::ApplyProject(const QString& fileName, const TProjectData& data)
{
    Previewpanel->hide();
    SetBannerCommandsEnabled(true);
    sd.FileName = fileName;
    SetWindowCaption(this, QStringLiteral("Quintavore - ") + NameWithoutFolder(fileName));

    const int composition = data.Composition;
    SetTag(composition);
    ShowDesignPanel();

    FSizePreset = static_cast<TSizePreset>(data.SizePreset & 0xFF);
    Texform->FillPatternList();
    FBannerWidth = data.BannerWidth;
    FBannerHeight = data.BannerHeight;
    // The status bar tells the composition and size of the banner shown.
    UpdateStatusBar();
    ShowImagesTab();

    ApplyProjectRecord(data, false);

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
