#include "editor/Mainform.h"

#include "compositions/CompositionDefaults.h"
#include "document/ItemStrings.h"
#include "ui/FormStorage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace qv {

TMainform* Mainform = nullptr;

namespace {

const QString kUnsavedQuestion =
    QString::fromUtf8("La bannière n'a pas été enregistrée. Voulez-vous l'enregistrer ?");

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& shortcut = QString())
{
    // The shortcut is only shown: the keys are handled by the window's key
    // handler, which does not look at the menu items.
    QAction* a = menu->addAction(shortcut.isEmpty() ? caption : caption + QLatin1Char('\t') + shortcut);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* AddMenu(QWidget* owner, const char* name, const QString& title)
{
    QMenu* m = new QMenu(title, owner);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// The items of a recent-file menu, the same for the File menu's submenu and
// the open button's drop-down menu: one per entry of the list (named prefix
// and its number), hidden until the list fills them, and the disabled item
// that shows while the list is empty (named noneName). A menu always has an
// item to show: one with none is shown at no size, where it takes the next
// click or keys unseen, and the window system never shows its window again,
// even once the list has entries.
void AddRecentItems(QMenu* menu, const char* prefix, std::array<QAction*, 4>& items, const char* noneName,
                    QAction*& none)
{
    for (size_t k = 0; k < items.size(); ++k) {
        items[k] = AddItem(menu, (prefix + std::to_string(k + 1)).c_str(), QString());
        items[k]->setVisible(false);
    }
    none = AddItem(menu, noneName, QString::fromUtf8("(aucun fichier récent)"));
    none->setEnabled(false);
}

}  // namespace

void BindItem(QAction* item, TNotifyEvent handler)
{
    QObject::connect(item, &QAction::triggered, item, [item, handler] { SafeInvoke(handler, item); });
}

TMainform::TMainform(QWidget* parent) : QWidget(parent)
{
    setupUi(this);

    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->SetInterval(7000);
    Timer2 = new TTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->SetInterval(36000);
    SampleTimer = new TTimer(this);
    SampleTimer->setObjectName(QStringLiteral("SampleTimer"));
    SampleTimer->SetInterval(1000);
    SampleTimer->OnTimer = [this](QObject* s) { SampleTimerTimer(s); };
    tim = new TTimer(this);
    tim->setObjectName(QStringLiteral("tim"));
    tim->SetInterval(1500);
    bh = new TBalloonHint(this);
    bh->setObjectName(QStringLiteral("bh"));

    od.Title = QStringLiteral("Ouvrir");
    od.Filter = QStringLiteral("Fichier Quintavore (*.qvnt)|*.qvnt");
    od.DefaultExt = QStringLiteral("qvnt");
    sd.Filter = od.Filter;
    sd.DefaultExt = QStringLiteral("qvnt");
    sd.Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    obg.Title = QStringLiteral("Charger une image");

    BuildMenus();
    SetLayoutValues();
    SetUpStoredState();
    BindEditingHandlers();
    SetUpPictureEditing();
    SetUpExport();
    SetUpPreview();
    SetUpCanvas();
    SetUpFileCommands();

    Tbopen->OnClick = [this](QObject* s) { TbopenClick(s); };
    Tbsave->OnClick = [this](QObject* s) { TbsaveClick(s); };
    Label25->OnClick = [this](QObject* s) { TbopenClick(s); };
    SetUpShell();

    FormCreate(this);
}

TMainform::~TMainform()
{
    // The stored state reads the controls, so it is written while they all
    // still exist.
    fp->FormDestroy();
    fs->FormDestroy();
    // The controls are freed after the window's own members, when none of
    // their handlers may run: a control that still held the focus would run
    // its focus-leaving handlers (the text field's input check) on the way
    // out. It leaves the focus now, while the window is whole.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
}

void TMainform::BuildMenus()
{
    FileMn = AddMenu(this, "FileMn", QStringLiteral("&Fichier"));
    Newproject1 = AddItem(FileMn, "Newproject1", QStringLiteral("&Nouveau..."), QStringLiteral("Ctrl+N"));
    Createfrom = AddItem(FileMn, "Createfrom", QString::fromUtf8("Nouveau à partir d'un &exemple..."));
    FileMn->addSeparator();
    Openproject1 = AddItem(FileMn, "Openproject1", QStringLiteral("&Ouvrir"), QStringLiteral("Ctrl+O"));
    Fichier1 = AddMenu(this, "Fichier1", QString::fromUtf8("Ouvrir les &fichiers récents"));
    FileMn->addMenu(Fichier1);
    RecentsPopMenu = AddMenu(this, "RecentsPopMenu", QString());
    AddRecentItems(Fichier1, "MI", MI, "NoRecentMi", NoRecentMi);
    AddRecentItems(RecentsPopMenu, "MIP", MIP, "NoRecentMip", NoRecentMip);
    CloseMi = AddItem(FileMn, "CloseMi", QStringLiteral("Fe&rmer"));
    FileMn->addSeparator();
    Sv = AddItem(FileMn, "Sv", QStringLiteral("&Enregister"), QStringLiteral("Ctrl+S"));
    svs = AddItem(FileMn, "svs", QStringLiteral("Enregistrer &sous..."));
    FileMn->addSeparator();
    Exit1 = AddItem(FileMn, "Exit1", QStringLiteral("&Quitter"), QStringLiteral("Ctrl+Q"));

    ViewMn = AddMenu(this, "ViewMn", QStringLiteral("&Affichage"));
    ViewItem1 = AddItem(ViewMn, "ViewItem1", QString::fromUtf8("Barre d'&outils"));
    Viewitem2 = AddItem(ViewMn, "Viewitem2", QString::fromUtf8("Barre d'é&tat"));
    ViewMn->addSeparator();
    backpanel = AddItem(ViewMn, "backpanel", QString::fromUtf8("Panneau d'a&rrière-plan"));
    bordpanel = AddItem(ViewMn, "bordpanel", QStringLiteral("Panneau de &bordures"));
    helppanel = AddItem(ViewMn, "helppanel", QStringLiteral("Panneau d'&aide"));
    for (QAction* a : {ViewItem1, Viewitem2, backpanel, bordpanel, helppanel})
        a->setCheckable(true);

    ToolsMn = AddMenu(this, "ToolsMn", QStringLiteral("&Outils"));
    MODIF = AddItem(ToolsMn, "MODIF", QStringLiteral("Modifier la &taille"));
    ToolsMn->addSeparator();
    T2 = AddItem(ToolsMn, "T2", QString::fromUtf8("&Aperçu de l'animation GIF"), QStringLiteral("F7"));
    T3 = AddItem(ToolsMn, "T3", QStringLiteral("Exportation en image &GIF (pour le web)"), QStringLiteral("Ctrl+E"));

    HelpMn = AddMenu(this, "HelpMn", QStringLiteral("Ai&de"));
    Helptopics1 = AddItem(HelpMn, "Helptopics1", QStringLiteral("&Documentation"), QStringLiteral("F1"));
    HelpMn->addSeparator();
    Enterkey1 = AddItem(HelpMn, "Enterkey1", QStringLiteral("&Site web"));
    Contact1 = AddMenu(this, "Contact1", QStringLiteral("Con&tact"));
    HelpMn->addMenu(Contact1);
    pagewebdecontact1 = AddItem(Contact1, "pagewebdecontact1", QStringLiteral("Formulaire de contact"));
    paremail1 = AddItem(Contact1, "paremail1", QStringLiteral("&Email"));
    HelpMn->addSeparator();
    About1 = AddItem(HelpMn, "About1", QString::fromUtf8("À &propos de Quintavore"));

    const struct { TToolButton* button; QMenu* menu; } bar[] = {
        {FileMnBtn, FileMn}, {ViewMnBtn, ViewMn}, {ToolsMnBtn, ToolsMn}, {HelpMnBtn, HelpMn}};
    for (const auto& b : bar) {
        b.button->setMenu(b.menu);
        b.button->setPopupMode(QToolButton::InstantPopup);
    }
    Tbopen->setMenu(RecentsPopMenu);
    Tbopen->setPopupMode(QToolButton::MenuButtonPopup);

    BindItem(Openproject1, [this](QObject* s) { TbopenClick(s); });
    BindItem(CloseMi, [this](QObject* s) { CloseMiClick(s); });
    BindItem(Sv, [this](QObject* s) { TbsaveClick(s); });
    BindItem(svs, [this](QObject* s) { TbsaveClick(s); });
    BindItem(Exit1, [this](QObject* s) { Exit1Click(s); });
    for (QAction* a : {CloseMi, svs})
        a->setEnabled(false);
}

void TMainform::SetLayoutValues()
{
    resize(963, 681);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    for (TColorPickerButton* picker : {Cl, cg1, cg2, cc1, cc2, clbord, ct, transclimg})
        picker->SetDefaultText(QStringLiteral("Autres couleurs..."));
    // The background, the borders and the animation start with the values a
    // new banner keeps where its composition sets nothing.
    SetBackgroundControls(StartupBackground(), StartupBorders());
    ct->SetSelectionColor(clBlack);
    transclimg->SetSelectionColor(clWhite);

    // The design canvas takes the size of the banner it shows.
    img32->SetAutoSize(true);

    fsize->SetBounds(8, 72);
    fsize->SetValue(16);
    for (TRxSpinEdit* e : {textposx, textposy}) {
        e->SetBounds(-2147483647, 2147483647);
        e->SetIncrement(5);
    }
    imgx->SetBounds(-99999999, 99999999);
    imgx->SetIncrement(5);
    imgy->SetBounds(-99999999, 99999999);
    imgy->SetIncrement(2);
    loops->SetBounds(1, 65535);
    const TAnimationSettings animation = NewBannerAnimation();
    Slider->SetMin(1);
    Slider->SetMax(animation.SpeedMax);
    SetAnimationControls(animation);
    TextEffectCombo->SetItemIndex(0);

    Statusbar->SetPanelCount(2);
    Statusbar->SetPanelWidth(0, 400);

    // The placeholder picture (Image2) and the six pictures, which start with
    // it, draw in blend mode; the holders are named like the components.
    const struct { TImage32Holder* holder; const char* name; } holders[] = {
        {&Image1, "Image1"}, {&Extimage1, "Extimage1"}, {&extimage2, "extimage2"}, {&ExtImage3, "ExtImage3"},
        {&ExtImage4, "ExtImage4"}, {&ExtImage5, "ExtImage5"}, {&Image2, "Image2"}, {&Tex, "Tex"},
        {&extimage, "extimage"},
    };
    for (const auto& h : holders) {
        h.holder->Name = QString::fromLatin1(h.name);
        h.holder->Visible = false;
    }
    Image2.Bitmap() = MakePlaceholderPicture();
    Image2.Bitmap().SetDrawMode(dmBlend);
    for (TImage32Holder* picture : {&Image1, &Extimage1, &extimage2, &ExtImage3, &ExtImage4, &ExtImage5})
        picture->Bitmap() = Image2.Bitmap();
    const TProjectPictures made = ProjectPictures();
    for (size_t k = 0; k < made.size(); ++k)
        FLayoutPictures[k] = *made[k];
}

QString TMainform::ProgramRegistryKey()
{
    return QStringLiteral("Software\\") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int TMainform::PanelHeight(const QWidget* panel) { return panel->maximumHeight(); }

void TMainform::SetPanelHeight(QWidget* panel, int height) { panel->setFixedHeight(height); }

void TMainform::SetUpStoredState()
{
    fp = new TFormPlacement(this);
    fp->setObjectName(QStringLiteral("fp"));
    fp->IniSection = QStringLiteral("Software\\Quintavore\\MainForm Placement v5");
    fs = new TFormStorage(this);
    fs->setObjectName(QStringLiteral("fs"));
    fs->IniSection = QStringLiteral("Software\\Quintavore\\Mainform Settings");
    fs->Options = 0;
    // Both components write to the same store: when it cannot be written,
    // the user hears of it once per close request, not once per component.
    const auto reportOnce = [this](std::exception_ptr error) {
        if (FStoreErrorReported)
            return;
        FStoreErrorReported = true;
        HandleException(error);
        // The next close request (or start) may report again.
        QMetaObject::invokeMethod(this, [this] { FStoreErrorReported = false; }, Qt::QueuedConnection);
    };
    fp->OnError = reportOnce;
    fs->OnError = reportOnce;

    auto visible = [](const QString& name, QWidget* w) {
        return TStoredProp::Bool(name, [w] { return !w->isHidden(); }, [w](bool v) { w->setVisible(v); });
    };
    auto tag = [](const QString& name, QObject* o) {
        return TStoredProp::Integer(name, [o] { return TagOf(o); }, [o](int v) { SetTagOf(o, v); });
    };
    auto height = [](const QString& name, QWidget* w) {
        TStoredProp p = TStoredProp::Integer(name, [w] { return PanelHeight(w); }, [w](int v) { SetPanelHeight(w, v); });
        // A height no panel can have is not applied.
        auto set = p.Set;
        p.Set = [set](const QString& text) {
            int32_t v = 0;
            return TryStrToInt(text.toStdString(), v) && v >= 0 && v <= 4096 && set(text);
        };
        return p;
    };
    fs->StoredProps = {
        visible(QStringLiteral("Statusbar.Visible"), Statusbar),
        visible(QStringLiteral("ToolBar1.Visible"), ToolBar1),
        TStoredProp::String(QStringLiteral("od.InitialDir"), [this] { return od.InitialDir; },
                            [this](const QString& v) { od.InitialDir = v; }),
        tag(QStringLiteral("Timer1.Tag"), Timer1),
        tag(QStringLiteral("Timer2.Tag"), Timer2),
        tag(QStringLiteral("SampleTimer.Tag"), SampleTimer),
        tag(QStringLiteral("closeprvbtn.Tag"), closeprvbtn),
        tag(QStringLiteral("Image3.Tag"), Image3),
        tag(QStringLiteral("tim.Tag"), tim),
        visible(QStringLiteral("O1.Visible"), O1),
        visible(QStringLiteral("O2.Visible"), O2),
        visible(QStringLiteral("O3.Visible"), O3),
        visible(QStringLiteral("C1.Visible"), C1),
        visible(QStringLiteral("C2.Visible"), C2),
        visible(QStringLiteral("cC3.Visible"), cC3),
        height(QStringLiteral("panelback.Height"), panelback),
        height(QStringLiteral("pnlbord.Height"), pnlbord),
        height(QStringLiteral("Pnlhelp.Height"), Pnlhelp),
    };
}

void TMainform::FormCreate(QObject*)
{
    // The stored state lives in the current user's registry.
    for (TFormPlacement* c : {fp, static_cast<TFormPlacement*>(fs)}) {
        c->IniFileName = ProgramRegistryKey();
        c->SetActive(true);
    }
    CloseMiClick(welcomepanel);
    TextEffectCombo->SetItemIndex(0);
    FormResize(this);
    ClearTextEffects();
    FSizePreset = spStandard;
    PaintPanelHeaders();
    Pages->setCurrentIndex(0);
    ShowRecentOnWelcome();
    FBannerWidth = PresetSizes[spStandard].cx;
    FBannerHeight = PresetSizes[spStandard].cy;
}

bool TMainform::Modified() const
{
    // The button's own state, whatever its tool bar's.
    return !Tbsave->testAttribute(Qt::WA_ForceDisabled);
}

QString TMainform::GetTextLine(const QString& S, int N) const { return qv::GetTextLine(S, N); }

void TMainform::ClearItemLists()
{
    images->Clear();
    Texts->Clear();
}

namespace {

QString& AppDirOverride()
{
    static QString folder;
    return folder;
}

}  // namespace

QString TMainform::GetAppDir()
{
    const QString& folder = AppDirOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : folder;
}

void TMainform::SetAppDir(const QString& folder)
{
    AppDirOverride() = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool TMainform::AskSaveChanges()
{
    if (!Modified())
        return false;
    const int answer = MessageDlg(kUnsavedQuestion, TMsgDlgType::mtWarning, mbYesNoCancel);
    if (answer == mrYes) {
        TbsaveClick(this);
        // The banner is dropped only when the save really happened.
        return Modified();
    }
    return answer != mrNo;
}

void TMainform::closeEvent(QCloseEvent* event)
{
    TCloseAction action = caFree;
    try {
        FormClose(this, action);
    } catch (...) {
        HandleException(std::current_exception());
        action = caNone;
    }
    if (action == caNone)
        event->ignore();
    else
        event->accept();
}

void TMainform::FormClose(QObject*, TCloseAction& Action)
{
    if (AskSaveChanges())
        Action = caNone;
}



void TMainform::CloseMiClick(QObject* Sender)
{
    if (Sender != welcomepanel && Modified() && AskSaveChanges())
        return;
    img32->Bitmap().SetSize(0, 0);
    img32->Changed();
    SetTag(cnNone);
    ClearItemLists();
    Previewpanel->hide();
    mainpanel->hide();
    setWindowTitle(QStringLiteral("Quintavore"));
    Pages->setCurrentIndex(0);
    SetBannerCommandsEnabled(false);
    Tbsave->setEnabled(false);
    obg.FileName.clear();
    extimage.Bitmap().SetSize(0, 0);
    UpdateStatusBar();
    ShowRecentOnWelcome();
    welcomepanel->show();
}

void TMainform::UpdateStatusBar()
{
    if (!mainpanel->isHidden()) {
        Statusbar->SetPanelText(1, QStringLiteral("( %1 x %2 )").arg(FBannerWidth).arg(FBannerHeight));
        switch (Tag()) {
        case cnOneText:
            Statusbar->SetPanelText(0, QStringLiteral("Composition 1:  (1 Texte)"));
            break;
        case cnTextsImages:
            Statusbar->SetPanelText(0, QStringLiteral("Composition 2:  (2 Textes + 1 image)"));
            break;
        case cnTwoTexts:
            Statusbar->SetPanelText(0, QStringLiteral("Composition 3:  (2 Textes)"));
            break;
        default:
            break;
        }
    } else {
        Statusbar->SetPanelText(1, QString());
        Statusbar->SetPanelText(0, QStringLiteral("Pour obtenir de l'aide, appuyez sur 'F1'."));
    }
}


void TMainform::Exit1Click(QObject*) { close(); }

void TMainform::SampleTimerTimer(QObject*)
{
    // One-shot; the tip is shown on the first run only.
    SampleTimer->SetEnabled(false);
    SampleTimer->SetTag(SampleTimer->Tag() + 1);
    if (SampleTimer->Tag() == 1 && welcomepanel->isVisible() && welcomepanel->isEnabled())
        bh->ActivateHint(newfromsamplelabel,
                         QString::fromUtf8("Pour un bon début, créez une bannière à partir d'un exemple\r"
                                           "en cliquant sur cette commande."),
                         9000);
}

}  // namespace qv
