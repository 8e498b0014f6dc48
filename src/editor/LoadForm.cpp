/*
 * Provides the picture dialog: a scroll area with a white holder that centres Im, and buttons that
 * load a file, clear, copy to the clipboard and paste from it, all acting on Im's bitmap and each
 * followed by Im->Changed(). LoadImage puts a caller's picture into Im, runs the dialog modally,
 * and hands back Im's bitmap on OK or the caller's picture otherwise. FormCreate replaces the open
 * dialog's filter with the picture formats.
 */
#include "editor/LoadForm.h"

#include "editor/Mainform.h"
#include "pictures/PictureFormats.h"
#include "ui/Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

TLoadform* Loadform = nullptr;

namespace {

TButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    TButton* b = new TButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

}  // namespace

TLoadform::TLoadform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Loadform"));
    setWindowTitle(QStringLiteral("Charger image"));

    Box = new QScrollArea(this);
    Box->setObjectName(QStringLiteral("Box"));
    Box->setMinimumSize(360, 240);
    Box->setAlignment(Qt::AlignCenter);
    // Created without a parent: setWidget below gives the scroll area ownership of it.
    QWidget* holder = new QWidget;
    QPalette pal = holder->palette();
    pal.setColor(QPalette::Window, Qt::white);
    holder->setAutoFillBackground(true);
    holder->setPalette(pal);
    QVBoxLayout* holderLayout = new QVBoxLayout(holder);
    Im = new TImage32(holder);
    Im->setObjectName(QStringLiteral("Im"));
    Im->SetAutoSize(true);
    Im->SetColor(clWhite);
    holderLayout->addWidget(Im, 0, Qt::AlignCenter);
    Box->setWidget(holder);
    // Resizable, so the holder fills the visible area and its layout keeps a small picture
    // centred.
    Box->setWidgetResizable(true);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFocusPolicy(Qt::StrongFocus);
    Button1 = MakeButton(GroupBox1, "Button1", QStringLiteral("&Charger"));
    Button2 = MakeButton(GroupBox1, "Button2", QStringLiteral("&Effacer"));
    Button4 = MakeButton(GroupBox1, "Button4", QStringLiteral("C&opier"));
    Button3 = MakeButton(GroupBox1, "Button3", QStringLiteral("Co&ller"));
    QVBoxLayout* group = new QVBoxLayout(GroupBox1);
    // Added in caption order (Charger, Effacer, Copier, Coller), not in name order.
    for (TButton* b : {Button1, Button2, Button4, Button3})
        group->addWidget(b);
    group->addStretch();

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, "Button5", "Button6");
    Button5 = buttons.Ok;
    Button6 = buttons.Cancel;

    QVBoxLayout* right = new QVBoxLayout;
    right->addWidget(GroupBox1, 1);
    right->addWidget(Button5);
    right->addWidget(Button6);
    QHBoxLayout* top = new QHBoxLayout(this);
    top->addWidget(Box, 1);
    top->addLayout(right);
    // Fixed to the size the layouts ask for at construction; a larger picture scrolls inside Box
    // instead of growing the dialog.
    setFixedSize(sizeHint());

    // The layout's single JPEG entry, replaced by FormCreate.
    opd.Filter = QStringLiteral("Image JPEG (*.jpg)|*.jpg");

    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    Button4->OnClick = [this](QObject* s) { Button4Click(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    FormCreate(this);
}

void TLoadform::FormCreate(QObject*)
{
    opd.Filter = PictureFileFilter();
}

void TLoadform::FormShow(QObject*)
{
    if (Mainform != nullptr)
        Mainform->FocusBackgroundRadio();
    // Focus goes to the group box, which accepts it through its StrongFocus policy, rather than to
    // a button.
    GroupBox1->setFocus();
}

void TLoadform::showEvent(QShowEvent* event)
{
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    if (byProgram)
        FormShow(this);
}

// The int argument is not used. The returned reference is either the dialog's own bitmap, which
// its next use changes, or the caller's picture itself.
const TBitmap32& TLoadform::LoadImage(const TBitmap32& picture, int)
{
    Im->Bitmap().Clear(clBlack32);
    Im->Bitmap().Assign(picture);
    Im->Changed();
    if (ShowModal(this) == mrOk)
        return Im->Bitmap();
    // Any result other than mrOk returns the argument unchanged; Im keeps the edits until the next
    // LoadImage overwrites them.
    return picture;
}

void TLoadform::Button1Click(QObject*)
{
    if (!opd.Execute())
        return;
    // A file that cannot be read raises (the error box shows it) and leaves
    // the picture as it was. A picture with transparency is composed onto
    // white: what the dialog shows is what the banner gets.
    LoadPictureOntoWhite(Im->Bitmap(), opd.FileName);
    Im->Changed();
}

void TLoadform::Button2Click(QObject*)
{
    // A 0 by 0 bitmap is the empty state that Copy checks for.
    Im->Bitmap().SetSize(0, 0);
    Im->Changed();
}

void TLoadform::Button4Click(QObject*)
{
    // After Effacer, Copy leaves the clipboard as it was.
    if (Im->Bitmap().Empty())
        return;
    DialogService().SetClipboardBitmap(Im->Bitmap().ToQImage());
}

void TLoadform::Button3Click(QObject*)
{
    TDialogService& service = DialogService();
    if (!service.ClipboardHasBitmap())
        return;
    // The clipboard is as untrusted as a file: its size is checked and a
    // picture that cannot be taken leaves Im as it was.
    AssignClipboardPicture(Im->Bitmap(), service.ClipboardBitmap());
    // Like a loaded file, a pasted picture is composed onto white.
    ComposeOntoWhite(Im->Bitmap());
    Im->Changed();
}

}  // namespace qv
