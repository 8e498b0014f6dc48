/*
 * The background pattern dialog: a pattern list on the left, a preview in a scroll area, a
 * customisation group with a colour picker, and OK and Cancel. The pattern state lives in
 * FChooser. List clicks and colour changes are passed into it, and its OnChanged runs
 * SyncControls, which copies the pattern, preview, panel visibility and back colour into the
 * widgets. The constructor loads the standard preset and selects the first entry. FillPatternList
 * reloads the list for the main window's size preset or a preset it is given.
 */
#include "editor/TexForm.h"

#include "editor/Mainform.h"
#include "ui/Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

TTexform* Texform = nullptr;

namespace {

// Strips every trailing slash or backslash: "C:/Prog//" becomes "C:/Prog".
QString ProgramFolder()
{
    QString dir = TMainform::GetAppDir();
    while (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir;
}

}  // namespace

TTexform::TTexform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Texform"));
    setWindowTitle(QString::fromUtf8("Modèle d'arrière-plan"));

    list = new TListBox(this);
    list->setObjectName(QStringLiteral("list"));
    list->setFixedWidth(90);
    // The layout's placeholder items, until the list is first filled.
    QStringList placeholders;
    for (int i = 1; i <= 40; ++i)
        placeholders << QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
    list->SetItems(placeholders);

    ApercuLab = new TLabel(this);
    ApercuLab->setText(QString::fromUtf8("Aperçu :"));

    Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("Scroll"));
    Scroll->setAlignment(Qt::AlignCenter);
    Scroll->setMinimumSize(490, 110);
    QWidget* holder = new QWidget;
    QPalette pal = holder->palette();
    pal.setColor(QPalette::Window, QColor(0xD0, 0xD0, 0xD0));
    holder->setAutoFillBackground(true);
    holder->setPalette(pal);
    QVBoxLayout* holderLayout = new QVBoxLayout(holder);
    // shown displays the chooser's preview, while tx holds the pattern itself and stays hidden;
    // both size themselves to their bitmaps.
    shown = new TImage32(holder);
    shown->setObjectName(QStringLiteral("shown"));
    shown->SetAutoSize(true);
    tx = new TImage32(holder);
    tx->setObjectName(QStringLiteral("tx"));
    tx->SetAutoSize(true);
    tx->hide();
    holderLayout->addWidget(shown, 0, Qt::AlignCenter);
    holderLayout->addWidget(tx, 0, Qt::AlignCenter);
    Scroll->setWidget(holder);
    // A resizable holder grows to fill the scroll area, so the centred layout keeps a small
    // preview in the middle of the grey ground.
    Scroll->setWidgetResizable(true);

    Personnalisation = new QGroupBox(QStringLiteral("Personnalisation"), this);
    QVBoxLayout* groupLayout = new QVBoxLayout(Personnalisation);
    // The label lies under the panel and shows only when the panel is hidden.
    NoCustomLab = new TLabel(Personnalisation);
    NoCustomLab->setText(QString::fromUtf8("Ce modèle ne peut être personnalisé."));
    Pan = new TPanel(Personnalisation);
    Pan->setObjectName(QStringLiteral("Pan"));
    QHBoxLayout* panLayout = new QHBoxLayout(Pan);
    panLayout->setContentsMargins(0, 0, 0, 0);
    BackColorLab = new TLabel(Pan);
    BackColorLab->setText(QStringLiteral("Couleur arrière :"));
    cp1 = new TColorPickerButton(Pan);
    cp1->setObjectName(QStringLiteral("cp1"));
    cp1->SetSelectionColor(TColor(0x0067C1FF));
    cp1->SetDefaultText(QStringLiteral("Autres couleurs..."));
    Button9 = new TButton(Pan);
    Button9->setObjectName(QStringLiteral("Button9"));
    Button9->setText(QStringLiteral("..."));
    Button9->setFixedWidth(30);
    dxButton1 = new TButton(Pan);
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dxButton1->setText(QString::fromUtf8("&Rétablir"));
    panLayout->addWidget(BackColorLab);
    panLayout->addWidget(cp1);
    panLayout->addWidget(Button9);
    panLayout->addStretch();
    panLayout->addWidget(dxButton1);
    groupLayout->addWidget(Pan);
    groupLayout->addWidget(NoCustomLab);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, "Button2", "Button1");
    Button2 = buttons.Ok;
    Button1 = buttons.Cancel;

    QVBoxLayout* right = new QVBoxLayout;
    right->addWidget(ApercuLab);
    right->addWidget(Scroll, 1);
    right->addWidget(Personnalisation);
    right->addLayout(buttons.Row());
    QHBoxLayout* top = new QHBoxLayout(this);
    top->addWidget(list);
    top->addLayout(right, 1);

    list->OnClick = [this](QObject* s) { listClick(s); };
    cp1->OnChange = [this](QObject* s) { cp1Change(s); };
    cp1->OnDefaultSelect = [this](QObject* s) { Button9Click(s); };
    Button9->OnClick = [this](QObject* s) { Button9Click(s); };
    dxButton1->OnClick = [this](QObject* s) { dxButton1Click(s); };

    // The program folder is set before the list is filled, and the chooser starts on the standard
    // preset.
    FChooser.SetProgramDir(ProgramFolder());
    FChooser.FillPatternList(spStandard);
    // Bound before FormCreate, so the first selection already updates the widgets.
    FChooser.OnChanged = [this] { SyncControls(); };
    // FormCreate runs last, once every handler is bound, so its listClick goes through the chooser
    // and SyncControls.
    FormCreate(this);
}

void TTexform::FillPatternList()
{
    // Falls back to the standard preset while there is no main window.
    FillPatternList(Mainform ? int(Mainform->FSizePreset) : int(spStandard));
}

void TTexform::FillPatternList(int preset)
{
    FChooser.FillPatternList(preset);
    list->SetItems(FChooser.Items());
}

void TTexform::listClick(QObject*)
{
    // The list's index goes to the chooser first, so ListClick acts on the entry the user picked.
    FChooser.SetItemIndex(list->ItemIndex());
    FChooser.ListClick();
}

void TTexform::cp1Change(QObject*)
{
    // Setting the chooser's colour recolours when it differs; an explicit run
    // with an unchanged colour recolours again, which changes nothing.
    FChooser.SetBackColor(cp1->SelectionColor());
    FChooser.Recolour();
}

void TTexform::Button9Click(QObject*)
{
    // The picker's drop-down is closed before the colour dialog opens over it.
    cp1->CloseUp();
    cd.Color = cp1->SelectionColor();
    // An accepted colour is set on the picker, whose change handler passes it on to the chooser; a
    // cancelled dialog changes nothing.
    if (cd.Execute())
        cp1->SetSelectionColor(cd.Color);
}

// Runs the same path as a click on the current list entry.
void TTexform::dxButton1Click(QObject* Sender) { listClick(Sender); }

void TTexform::FormCreate(QObject*)
{
    list->SetItemIndex(0);
    listClick(this);
}

void TTexform::FormShow(QObject*)
{
    if (Mainform)
        Mainform->FocusBackgroundRadio();
}

void TTexform::showEvent(QShowEvent* event)
{
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    if (byProgram)
        FormShow(this);
}

void TTexform::SyncControls()
{
    // The pattern goes into the hidden tx and the preview into the visible shown.
    tx->SetBitmap(FChooser.Pattern());
    shown->SetBitmap(FChooser.Preview());
    // Exactly one of the panel and the no-customisation label is visible at any time.
    Pan->setVisible(FChooser.PanelVisible());
    NoCustomLab->setVisible(!FChooser.PanelVisible());
    // Equal colours run no change handler; a different one runs cp1Change,
    // which finds the chooser already on that colour.
    cp1->SetSelectionColor(FChooser.BackColor());
}

}  // namespace qv
