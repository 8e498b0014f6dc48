/*
 * Provides the create-from-example dialog and the helpers that name example files. A file name is
 * the examples folder (the program's, or one set by a test), a format's prefix from kFormats, the
 * composition, a dash, the example number and an extension. Choosing a format refills the example
 * list with that format's count, puts the format's preset size into the hidden width and height
 * fields, and reloads the preview. Choosing a composition or an example only reloads the preview,
 * which is the example's .gif handed to the Image control as a copy.
 */
#include "editor/ExamplesForm.h"

#include "document/BannerTypes.h"
#include "document/ProjectFile.h"
#include "editor/Mainform.h"
#include "gif/GIFImage.h"
#include "pictures/PictureFormats.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"
#include "ui/Windows.h"

#include <QFileInfo>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace qv {

TExamplesform* Examplesform = nullptr;

namespace {

// The formats in size-preset order.
struct TExampleFormat {
    const char* Caption;
    const char* Prefix;   // below the examples folder
    // How many rows formatcomboSelect lists in Exlist for the format; ExampleFileName does not
    // check an example number against it.
    int Count;
};
// Entry k is paired with PresetSizes[k] in formatcomboSelect, so the order of the two arrays must
// match.
const TExampleFormat kFormats[SizePresetCount] = {
    {"Standard (468x60)", "Examples/E", 16},
    {"Demi-bannière (234 x 60)", "Examples/DB/DB-E", 2},
    {"Grand rectangle (300 x 250)", "Examples/GR/GR-E", 2},
    {"Grande bannière (728 x 90)", "Examples/LB/LB-E", 2},
};
constexpr int kFormatCount = SizePresetCount;

// A function-local static, made on first use, that ExamplesFolder reads and SetExamplesFolder
// writes; empty means the program's folder.
QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// The example's preview, or null when there is none or it cannot be read:
// a damaged preview is no reason to stop choosing an example.
std::unique_ptr<TGIFImage> LoadPreview(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return nullptr;
    try {
        // No further than the largest picture file, whatever it holds.
        const std::vector<uint8_t> bytes = ReadWholeFile(fileName, size_t(MaxPictureFileSize));
        TReadOnlyMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
        auto gif = std::make_unique<TGIFImage>();
        gif->LoadFromStream(stream);
        // A file that loads without error but holds no image also gives no preview.
        if (gif->GetEmpty())
            return nullptr;
        return gif;
    } catch (const std::exception&) {
        // Only std::exception is caught; anything else thrown while reading or decoding passes on
        // to the caller.
        return nullptr;
    }
}

}  // namespace

QString ExamplesFolder()
{
    return FolderOverride().isEmpty() ? TMainform::GetAppDir() : FolderOverride();
}

void SetExamplesFolder(const QString& folder)
{
    // A missing trailing slash is added, so "/tmp/ex" is stored as "/tmp/ex/" and the prefix joins
    // as a path; an empty name stays empty.
    FolderOverride() = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString ExampleFileName(int format, int composition, int example, const QString& extension)
{
    // An out-of-range format, such as -1 from a combo with no selection, falls back to the first
    // entry's prefix rather than indexing past kFormats.
    if (format < 0 || format >= kFormatCount)
        format = 0;
    // Example: format 1, composition 2, example 1 and ".gif" give the folder followed by
    // "Examples/DB/DB-E2-1.gif".
    return ExamplesFolder() + QString::fromUtf8(kFormats[format].Prefix) + QString::number(composition) +
           QLatin1Char('-') + QString::number(example) + extension;
}

// Unlike ExampleFileName, an out-of-range format gives 0, so the list is left empty instead of
// showing the first format's examples.
int ExampleCount(int format) { return format >= 0 && format < kFormatCount ? kFormats[format].Count : 0; }

TExamplesform::TExamplesform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Examplesform"));
    setWindowTitle(QString::fromUtf8("Créer à partir d'un exemple"));
    setFixedSize(761, 518);

    const auto label = [this](const char* text, int x, int y) {
        auto* l = new TLabel(this);
        l->SetCaption(QString::fromUtf8(text));
        l->move(x, y);
        l->adjustSize();
        return l;
    };

    Label1 = label("Format :", 12, 14);
    formatcombo = new TComboBox(this);
    formatcombo->setObjectName(QStringLiteral("formatcombo"));
    formatcombo->setGeometry(12, 32, 220, 24);
    for (const TExampleFormat& f : kFormats)
        formatcombo->Add(QString::fromUtf8(f.Caption));
    Label9Icon = new TLabel(this);
    Label9Icon->setGeometry(244, 36, 16, 16);
    const int iconSide = style()->pixelMetric(QStyle::PM_SmallIconSize);
    Label9Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSide, iconSide));
    Label9 = label("C'est un format de base, vous pourrez ensuite redimensionner la bannière", 266, 36);

    Label2 = label("Nom de bannière :", 12, 66);
    Bnedit = new TEdit(this);
    Bnedit->setObjectName(QStringLiteral("Bnedit"));
    Bnedit->setGeometry(12, 84, 220, 24);
    Bnedit->SetText(QStringLiteral("sans_nom"));

    Label3 = label("Composition :", 12, 118);
    Models = new TListBox(this);
    Models->setObjectName(QStringLiteral("Models"));
    Models->setGeometry(12, 136, 420, 64);
    Models->Add(QString::fromUtf8("Composition 1:       1 Texte"));
    Models->Add(QString::fromUtf8("Composition 2:       2 Textes + des images (jusqu'à six)"));
    Models->Add(QString::fromUtf8("Composition 3:       2 Textes "));

    Label4 = label("Exemple :", 444, 118);
    Exlist = new TListBox(this);
    Exlist->setObjectName(QStringLiteral("Exlist"));
    Exlist->setGeometry(444, 136, 150, 64);

    Label5 = label("Aperçu :", 12, 208);
    ScrollBox1 = new TPanel(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(11, 226, 739, 258);
    ScrollBox1->setAutoFillBackground(true);
    QPalette palette = ScrollBox1->palette();
    palette.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    ScrollBox1->setPalette(palette);
    Image = new TImage(ScrollBox1);
    Image->setObjectName(QStringLiteral("Image"));
    Image->SetAutoSize(true);
    Image->SetColor(0xD8D8D8);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, "Okbtn", "Cancelbtn");
    Okbtn = buttons.Ok;
    Okbtn->setGeometry(590, 490, 75, 25);
    Cancelbtn = buttons.Cancel;
    Cancelbtn->setGeometry(675, 490, 75, 25);

    // The size of the chosen format, carried for the command; never shown.
    pan = new TPanel(this);
    pan->setObjectName(QStringLiteral("pan"));
    // Placed beyond the dialog's fixed 761-pixel width and hidden, so it only holds the two size
    // fields.
    pan->setGeometry(800, 0, 200, 60);
    pan->hide();
    auto* sizeLabel = new TLabel(pan);
    sizeLabel->SetCaption(QStringLiteral("Taille :"));
    bannerwidth = new TRxSpinEdit(pan);
    bannerwidth->setObjectName(QStringLiteral("bannerwidth"));
    bannerwidth->SetBounds(MinSide, MaxSide);
    bannerheight = new TRxSpinEdit(pan);
    bannerheight->setObjectName(QStringLiteral("bannerheight"));
    bannerheight->SetBounds(MinSide, MaxSide);

    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Runs once, about a second after FormShow enables it: Timer1Timer only switches it off again.
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(false);
    Timer1->HoldWhileHidden(this);
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };

    formatcombo->OnChange = [this](QObject* s) { formatcomboSelect(s); };
    Models->OnClick = [this](QObject* s) { ModelsClick(s); };
    Exlist->OnClick = [this](QObject* s) { ExlistClick(s); };

    // Starts on the fourth format and composition 2; FormCreate then fills the example list for
    // that format whether or not SetItemIndex raised OnChange.
    formatcombo->SetItemIndex(3);
    Models->SetItemIndex(1);
    FormCreate(this);

    // The list of examples shows whole rows: as many as its place holds.
    Exlist->ensurePolished();
    const int frame = 2 * Exlist->frameWidth();
    // Example: a height of 64 with a frame width of 1 and rows of 18 gives (64 - 2) / 18 = 3 rows
    // and a fixed height of 2 + 54 = 56; at least one row is always kept.
    if (const int row = Exlist->sizeHintForRow(0); row > 0)
        Exlist->setFixedHeight(frame + std::max(1, (Exlist->height() - frame) / row) * row);
}

void TExamplesform::FormCreate(QObject*) { formatcomboSelect(formatcombo); }

void TExamplesform::showEvent(QShowEvent* event)
{
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    if (byProgram)
        SafeInvoke(TNotifyEvent([this](QObject* s) { FormShow(s); }), this);
}

void TExamplesform::FormShow(QObject*)
{
    // Enabled before the Mainform check, so the timer runs even when there is no main window.
    Timer1->SetEnabled(true);
    if (!Mainform)
        return;
    Mainform->FocusBackgroundRadio();
    Mainform->bh->CancelHint();
}

void TExamplesform::Timer1Timer(QObject*) { Timer1->SetEnabled(false); }

void TExamplesform::formatcomboSelect(QObject*)
{
    const int format = formatcombo->ItemIndex();
    Exlist->Clear();
    // ExampleCount(-1) is 0, so with no format chosen the list ends empty.
    for (int k = 1; k <= ExampleCount(format); ++k)
        Exlist->Add(QStringLiteral("Exemple %1").arg(k));
    // No rows leaves no selection (-1), which ExlistClick turns into example number 0.
    Exlist->SetItemIndex(Exlist->Count() > 0 ? 0 : -1);
    if (format >= 0 && format < kFormatCount) {
        bannerwidth->SetValue(PresetSizes[format].cx);
        bannerheight->SetValue(PresetSizes[format].cy);
    }
    ExlistClick(Exlist);
}

void TExamplesform::ModelsClick(QObject*) { ExlistClick(Exlist); }

void TExamplesform::ExlistClick(QObject*)
{
    // List indices start at 0 and file numbers at 1, so a missing selection (-1) gives 0.
    const QString fileName = ExampleFileName(formatcombo->ItemIndex(), Models->ItemIndex() + 1,
                                             Exlist->ItemIndex() + 1, QStringLiteral(".gif"));
    std::unique_ptr<TGIFImage> gif = LoadPreview(fileName);
    if (!gif) {
        // With no readable preview the control is emptied rather than left showing the previous
        // example.
        Image->SetGraphic(nullptr);
        return;
    }
    // Centred in the box; one larger than the box gets a negative place
    // (the division truncates toward zero).
    Image->move((ScrollBox1->width() - gif->GetWidth()) / 2, (ScrollBox1->height() - gif->GetHeight()) / 2);
    // The control plays a copy of its own; the previous preview ends with
    // the control's old picture.
    auto copy = std::make_unique<TGIFImage>();
    // The loaded image is freed as soon as its copy is made.
    copy->Assign(gif.get());
    gif.reset();
    // Taken before the move: afterwards copy is null, yet ResumePainters must reach the picture
    // the control now holds.
    TGIFImage* shown = copy.get();
    Image->SetGraphic(std::move(copy));
    shown->ResumePainters();
}

}  // namespace qv
