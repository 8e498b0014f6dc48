// The open command, the one place that fills the editor from a banner
// document, and the converters of older project files as commands of the
// main window.

#include "editor/Mainform.h"

#include "document/FileNames.h"
#include "document/ProjectConverters.h"
#include "document/ProjectDocument.h"
#include "editor/TexForm.h"
#include "platform/system/Files.h"
#include "ui/Windows.h"

#include <QFileInfo>

#include <utility>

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

const QString kDamagedPictures =
    QString::fromUtf8("Ces images du fichier sont endommagées et n'ont pas pu être lues : %1.");
const QString kMissingPictures =
    QString::fromUtf8("Le fichier se termine trop tôt : ces images n'y sont pas et n'ont pas pu être lues : %1.");
const QString kRecordAndPicturesCut = QString::fromUtf8(
    "Le fichier se termine trop tôt : une partie des réglages de la bannière n'y est pas et a été remise à "
    "zéro, et ces images n'y sont pas : %1.");
const QString kUnreadPicturesKept =
    QString::fromUtf8("Elles restent vides dans la bannière : si vous l'enregistrez, elles seront enregistrées vides.");
const QString kConversionNotWritten =
    QString::fromUtf8("La bannière convertie n'a pas pu être écrite dans le fichier :\r%1");
const QString kOriginalKept = QString::fromUtf8(
    "Le fichier a été laissé tel quel. La bannière convertie est ouverte sans être enregistrée : "
    "enregistrez-la sous un nouveau nom.");

void ShowInformation(const QString& text)
{
    MessageBox(text, QStringLiteral("Information"), TMsgDlgType::mtInformation, mbOK);
}

// The captions of the pictures of some slots, for a message.
QString PictureCaptions(const std::vector<int>& pictures)
{
    QStringList captions;
    for (const int slot : pictures)
        captions.append(ProjectPictureCaption(slot));
    return captions.join(QStringLiteral(", "));
}

// What a file could not give, in the words of a message: the pictures that
// could not be read, then, when the file ends early, what it lacks.
QString LossText(const TPictureLoss& loss)
{
    QStringList said;
    if (!loss.Damaged.empty())
        said.append(kDamagedPictures.arg(PictureCaptions(loss.Damaged)));
    if (loss.RecordCut)
        said.append(kRecordAndPicturesCut.arg(PictureCaptions(loss.Missing)));
    else if (!loss.Missing.empty())
        said.append(kMissingPictures.arg(PictureCaptions(loss.Missing)));
    return said.join(QStringLiteral("\r\r"));
}

// A warning of two paragraphs: what happened, then what it means.
void ShowWarning(const QString& what, const QString& then)
{
    MessageBox(what + QStringLiteral("\r\r") + then, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOK);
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
        fileName = RecentFiles()[static_cast<size_t>(recent)];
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
    TLoadedProject project(LayoutPictures());
    int32_t version = 0;
    TProjectFileRead read = ReadProjectFile(fileName, version, project);
    // Why a converted banner was not written back, when it was not.
    QString notWritten;
    // A version with converters is converted, once, and read again; one
    // without stays unsupported.
    const std::vector<TConverterFunction> chain =
        read == TProjectFileRead::OtherVersion ? ConverterChain(version) : std::vector<TConverterFunction>();
    if (!chain.empty()) {
        if (MessageBox(kOldFormat, QStringLiteral("Avertissement"), TMsgDlgType::mtWarning, mbOKCancel) != mrOk)
            return;
        // Only a converted file that opens and holds every picture of the
        // old one is written back, as the current version; any other stays
        // on the disk as it was. One that opens and cannot be written back
        // (a picture lost, a file or folder that cannot be written) is
        // still shown, as a banner not saved yet.
        std::vector<uint8_t> converted;
        const bool opens = ReadConvertedProject(fileName, chain, project, &Image2.Bitmap(), GetAppDir(), converted);
        if (opens && !project.Loss.Empty()) {
            notWritten = LossText(project.Loss);
        } else if (opens) {
            try {
                ReplaceFileContents(fileName, converted);
            } catch (const Exception& e) {
                notWritten = kConversionNotWritten.arg(QString::fromUtf8(e.what()));
            }
        }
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
    TakeProjectPictures(project);
    ApplyProject(fileName, project);
    if (!notWritten.isEmpty()) {
        // The file keeps its old version: the banner has none yet, so a
        // save asks for a name, and leaving it asks whether to save it.
        SetTagOf(Sv, 0);
        Tbsave->setEnabled(true);
        ShowWarning(notWritten, kOriginalKept);
    } else if (!project.Loss.Empty()) {
        ShowWarning(LossText(project.Loss), kUnreadPicturesKept);
    }
}

void TMainform::TakeProjectPictures(TLoadedProject& project)
{
    const TProjectPictures own = ProjectPictures();
    const TProjectPictures read = project.Slots();
    for (size_t i = 0; i < own.size(); ++i)
        *own[i] = std::move(*read[i]);
    ReferToProjectPictures(project.Banner, own);
}

// The steps that fill the editor from a document, in their order. Setting
// a control runs its own handler as a user's change would.
void TMainform::ApplyBanner(const TBanner& b)
{
    const int composition = Tag();
    const bool twoTexts = composition != cnOneText;

    // The text and picture rows, the lists that show them and the selection
    // of their first entries.
    tlv = b.TextRows;
    ilv = b.ImageRows;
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
    three->SetChecked(b.ThreeAlternations);
    ThreeVisibility();

    // The background and the borders, and the pattern with its recolouring.
    const TBackgroundSettings& bg = b.Background;
    SetBackgroundControls(bg, b.Borders);
    Texform->list->SetItemIndex(bg.PatternIndex);
    Texform->listClick(Texform->list);
    Texform->cp1->SetSelectionColor(bg.PatternColor);
    Texform->cp1Change(Texform->cp1);

    // Positions and effects.
    static_cast<TPositionsAndEffects&>(*this) = b;

    if (composition != cnOneText)
        TextEffectCombo->SetItemIndex(0);

    SetAnimationControls(b.Animation);

    Tex.Bitmap().Assign(Texform->tx->Bitmap());
    ValuesChange(Values, Values->Node(0));
}

void TMainform::SetBackgroundControls(const TBackgroundSettings& bg, const TBorderSettings& borders)
{
    if (bg.Kind >= bgColor && bg.Kind <= bgImage)
        BackgroundRadios()[size_t(bg.Kind - bgColor)]->SetChecked(true);
    Cl->SetSelectionColor(bg.Solid);
    cg1->SetSelectionColor(bg.Gradient1);
    cg2->SetSelectionColor(bg.Gradient2);
    cc1->SetSelectionColor(bg.Composed1);
    cc2->SetSelectionColor(bg.Composed2);
    if (bg.GradientDirection == gdHorizontal) {
        dxH->SetChecked(true);
        dxV->SetChecked(false);
    } else if (bg.GradientDirection == gdVertical) {
        dxV->SetChecked(true);
        dxH->SetChecked(false);
    }
    BrLeft->SetChecked(borders.Left);
    BrRight->SetChecked(borders.Right);
    BrTop->SetChecked(borders.Top);
    BrBottom->SetChecked(borders.Bottom);
    clbord->SetSelectionColor(borders.Color);
}

void TMainform::SetAnimationControls(const TAnimationSettings& a)
{
    // The loop count first: a count that changes checks "stop after", as
    // typing one does, and the radios then say what the settings hold
    // whatever the banner shown before.
    loops->SetValue(a.Loops);
    forever->SetChecked(a.Forever != 0);
    noforever->SetChecked((a.Forever ^ 1) != 0);
    effectcombo->SetItemIndex(a.Transition);
    Slider->SetPosition(a.Speed);
}

void TMainform::ApplyProject(const QString& fileName, TLoadedProject& project)
{
    // Every control set below asks for a redraw; the banner is drawn once,
    // when all of them are set.
    TRedrawHold hold(*this);
    Previewpanel->hide();
    SetBannerCommandsEnabled(true);
    sd.FileName = fileName;
    SetWindowCaption(this, QStringLiteral("Quintavore - ") + NameWithoutFolder(fileName));

    const TBanner& banner = project.Banner;
    SetTag(banner.Composition);
    ShowDesignPanel();

    FSizePreset = banner.SizePreset;
    Texform->FillPatternList();
    FBannerWidth = banner.Width;
    FBannerHeight = banner.Height;
    // The status bar tells the composition and size of the banner shown.
    UpdateStatusBar();
    ShowImagesTab();

    ApplyBanner(banner);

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
    hold.Draw();

    PushRecentFile(fileName);
    Fichier1Click(Fichier1);
}

}  // namespace qv
