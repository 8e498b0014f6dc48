// The main window's shell: menu enabling, the key preview, the collapsible
// side panels and their painted headers, the quick help, the timed tips, the
// welcome links, help and web pages and the about box.

#include "editor/AboutBox.h"
#include "editor/MainShell.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/ShellSettings.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"
#include "platform/system/SysUtils.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>

#include <algorithm>
#include <limits>

namespace qv {

namespace {

const QString kItemsPanelTip =
    QString::fromUtf8("Pour réafficher le panneau des éléments, cliquez sur cette flèche.");
const QString kTextTip = QString::fromUtf8("Modifiez les textes de la bannière.");
const QString kFormatTip = QString::fromUtf8(
    "Choisissez le format de la nouvelle bannière dans cette case.\r"
    "Par exemple pour un grand format, choisissez \"Grande bannière\".\r"
    "Choisissez \"Personnalisé\" si vous voulez spécifier les dimensions.");

// What the user can do by hand when the desktop could not open the help, a
// web page or a new e-mail.
const QString kHelpNotOpened =
    QString::fromUtf8("Impossible d'ouvrir l'aide dans le navigateur. Ouvrez vous-même le fichier « %1 ».");
const QString kPageNotOpened =
    QString::fromUtf8("Impossible d'ouvrir la page dans le navigateur. Ouvrez vous-même l'adresse « %1 ».");
const QString kMailNotOpened =
    QString::fromUtf8("Impossible d'ouvrir la messagerie. Écrivez vous-même à l'adresse « %1 ».");

// The box's text for a target: the mail address without "mailto:", the
// page's address, or the path of the help, the one file opened this way.
QString NotOpenedMessage(const QString& target)
{
    const QString mail = QStringLiteral("mailto:");
    if (target.startsWith(mail))
        return kMailNotOpened.arg(target.mid(mail.size()));
    if (target.contains(QStringLiteral("://")))
        return kPageNotOpened.arg(target);
    return kHelpNotOpened.arg(target);
}

const QString kLinkColor = QStringLiteral("color: rgb(116, 164, 2);");
const QString kLinkHoverColor = QStringLiteral("color: rgb(163, 231, 3);");

// Heights of the side panels, open and closed.
constexpr int kBackOpen = 227, kBackClosed = 16;
constexpr int kBordOpen = 109, kBordClosed = 16;
constexpr int kHelpOpen = 188, kHelpClosed = 19;

// Runs a user action; its error goes to the error box.
void RunAction(const std::function<void()>& action) { SafeInvoke(action); }

// Shows the window's keys to its key handler before the focused control gets
// them. Qt hands an unaccepted key to each parent in turn, through the
// application's filters every time; one key runs the handler once.
class TKeyPreview : public QObject {
public:
    explicit TKeyPreview(TMainform* form) : QObject(form), FForm(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != FForm)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The same key passed on to a parent of the control that had it (a
        // new key to that same control is a new key).
        const bool passedOn = event == FLastEvent && key->timestamp() == FLastTimestamp && FLastReceiver &&
                              w != FLastReceiver && w->isAncestorOf(FLastReceiver);
        FLastEvent = event;
        FLastTimestamp = key->timestamp();
        FLastReceiver = w;
        if (passedOn)
            return false;
        const int code = key->key();
        const Qt::KeyboardModifiers shift = key->modifiers();
        QPointer<TMainform> form = FForm;
        RunAction([form, code, shift] {
            if (form)
                form->FormKeyDown(form, code, shift);
        });
        return false;
    }

private:
    TMainform* FForm;
    const QEvent* FLastEvent = nullptr;
    quint64 FLastTimestamp = 0;
    QPointer<QWidget> FLastReceiver;
};

// The layout of a side panel: its header and content stacked from the top at
// their own heights, never squeezed. The panel's height (open or closed)
// clips what does not fit, so a closed panel shows its header alone and no
// control of its content lands on the header. An item that grows vertically
// (the quick-help text) also takes the rest of an open panel.
class TSidePanelLayout : public QLayout {
public:
    explicit TSidePanelLayout(QWidget* panel) : QLayout(panel) { setContentsMargins(0, 0, 0, 0); }
    ~TSidePanelLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { FItems.append(item); }
    int count() const override { return int(FItems.size()); }
    QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    QSize sizeHint() const override
    {
        QSize size;
        for (const QLayoutItem* item : FItems)
            if (!item->isEmpty())
                size = QSize(std::max(size.width(), item->sizeHint().width()), size.height() + Height(item));
        return size;
    }
    QSize minimumSize() const override
    {
        // Any height: what does not fit is clipped.
        int width = 0;
        for (const QLayoutItem* item : FItems)
            if (!item->isEmpty())
                width = std::max(width, item->minimumSize().width());
        return QSize(width, 0);
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        int y = rect.top();
        for (QLayoutItem* item : FItems) {
            if (item->isEmpty())
                continue;
            int h = Height(item);
            if (item->expandingDirections() & Qt::Vertical)
                h = std::clamp(rect.bottom() + 1 - y, h, std::max(h, item->maximumSize().height()));
            item->setGeometry(QRect(rect.left(), y, rect.width(), h));
            y += h;
        }
    }

private:
    static int Height(const QLayoutItem* item)
    {
        return std::clamp(item->sizeHint().height(), item->minimumSize().height(), item->maximumSize().height());
    }
    QList<QLayoutItem*> FItems;
};

// Gives a side panel the layout above, with the widgets of the one it had.
void UseSidePanelLayout(QWidget* panel)
{
    std::vector<QWidget*> widgets;
    if (QLayout* old = panel->layout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            if (item->widget())
                widgets.push_back(item->widget());
            delete item;
        }
        delete old;
    }
    auto* layout = new TSidePanelLayout(panel);
    for (QWidget* w : widgets)
        layout->addWidget(w);
}

// One side panel: its expand and collapse icons and heights.
void OpenPanel(QWidget* panel, QWidget* expand, QWidget* collapse, int height)
{
    TMainform::SetPanelHeight(panel, height);
    expand->setVisible(false);
    collapse->setVisible(true);
}

void ClosePanel(QWidget* panel, QWidget* expand, QWidget* collapse, int height)
{
    TMainform::SetPanelHeight(panel, height);
    expand->setVisible(true);
    collapse->setVisible(false);
}

// Adds 1 to a tip counter. A count read back from the stored state may be
// anything: it stops at the largest 32-bit value instead of wrapping round to
// a negative count, which would show the tip again.
int32_t CountOnce(QObject* counter)
{
    const int32_t count = int32_t(TagOf(counter));
    const int32_t next = count == std::numeric_limits<int32_t>::max() ? count : count + 1;
    SetTagOf(counter, next);
    return next;
}

}  // namespace

// ---- Header strips ---------------------------------------------------------

TBitmap32 MakeHeaderStrip(int width, int height, TColor c1, TColor c2)
{
    TBitmap32 b;
    if (width <= 0 || height <= 0)
        return b;
    b.SetSize(width, height);
    const TColor rgb1 = ColorToRGB(c1);
    const TColor rgb2 = ColorToRGB(c2);
    const int k1 = int(Round(0.95L * height));
    const int k2 = int(Round(0.05L * height));
    for (int y = 0; y < height; ++y) {
        int channel[3];
        for (int c = 0; c < 3; ++c) {
            const int v1 = (rgb1 >> (8 * c)) & 0xFF;
            const int v2 = (rgb2 >> (8 * c)) & 0xFF;
            long double step = 0;
            // A strip too low for the turn back has no rows past k1.
            if (y < k1)
                step = (long double)(v2 - v1) / k1 * y;
            else if (k2 > 0)
                step = (long double)(v2 - v1) / k2 * (height - y);
            channel[c] = int(v1 + Round(step)) & 0xFF;
        }
        const TColor32 px = Color32(uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]));
        TColor32* line = b.ScanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = px;
    }
    return b;
}

void TMainform::PaintPanelHeaders()
{
    // Pale yellow turning to the button face.
    const TColor c1 = TColor(0x00ECFFFF);
    const int h = Headbackimage->maximumHeight() < 4096 ? Headbackimage->maximumHeight() : Headbackimage->height();
    const int w = (SidePanel->minimumWidth() > 0 ? SidePanel->minimumWidth() : panelback->width()) + 10;
    const TBitmap32 strip = MakeHeaderStrip(w, h, c1, clBtnFace);
    for (TImage32* image : {Headbackimage, Headbordimage, HeadHelpimage}) {
        image->SetBitmapAlign(baTopLeft);
        image->SetScaleMode(smNormal);
        image->SetBitmap(strip);
    }
    // The welcome panel's background: the same strip towards white, on white.
    if (auto* welcome = findChild<TImage32*>(QStringLiteral("headwelcome"))) {
        welcome->SetBitmapAlign(baTopLeft);
        welcome->SetScaleMode(smNormal);
        welcome->SetBitmap(MakeHeaderStrip(2000, h, c1, clWhite));
    }
}

// ---- Resizing --------------------------------------------------------------

void TMainform::FormResize(QObject*)
{
    // Each inner page panel sits in the middle of its outer panel. Panels
    // placed by a layout are centred by it (its spacers share the room).
    const std::pair<QWidget*, QWidget*> pages[] = {{pantext, pnltexts}, {panimage, pnlimages}, {Pananim, pbanim}};
    for (const auto& [inner, outer] : pages) {
        if (outer->layout() && outer->layout()->indexOf(inner) >= 0)
            continue;
        inner->move(int(Round((outer->width() - inner->width()) / 2.0L)),
                    int(Round((outer->height() - inner->height()) / 2.0L)));
    }
    boxResize(box);
}

void TMainform::welcomepanelResize(QObject*)
{
    // The frame runs one pixel around the links' panel.
    WelShape->setGeometry(HeadPanel->geometry().adjusted(-1, -1, 1, 1));
    WelShape->lower();
    // The background fills the panel beneath everything.
    if (auto* headwelcome = findChild<TImage32*>(QStringLiteral("headwelcome"))) {
        headwelcome->setGeometry(welcomepanel->rect());
        headwelcome->lower();
    }
}

// ---- Menus -----------------------------------------------------------------

void TMainform::FileMnClick(QObject*) { Sv->setEnabled(Modified()); }

void TMainform::ToolsMnClick(QObject*)
{
    MODIF->setEnabled(welcomepanel->isHidden() && Previewpanel->isHidden());
    T2->setEnabled(!Previewanimbtn->testAttribute(Qt::WA_ForceDisabled) && Previewpanel->isHidden());
    T3->setEnabled(!ExportBtn->testAttribute(Qt::WA_ForceDisabled));
}

void TMainform::ViewMnClick(QObject*)
{
    ViewItem1->setChecked(!ToolBar1->isHidden());
    Viewitem2->setChecked(!Statusbar->isHidden());
    backpanel->setChecked(O1->isHidden());
    bordpanel->setChecked(O2->isHidden());
    helppanel->setChecked(O3->isHidden());
}

void TMainform::ViewItem1Click(QObject*) { ToolBar1->setVisible(ToolBar1->isHidden()); }

void TMainform::Viewitem2Click(QObject*) { Statusbar->setVisible(Statusbar->isHidden()); }

void TMainform::backpanelClick(QObject* Sender) { HeadbackimageClick(Sender); }
void TMainform::bordpanelClick(QObject* Sender) { HeadbordimageClick(Sender); }
void TMainform::helppanelClick(QObject* Sender) { HeadHelpimageClick(Sender); }

void TMainform::MainMenu1GetItemParams(QMenu* Menu)
{
    QFont font = Menu->font();
    font.setFamily(QStringLiteral("Arial"));
    Menu->setFont(font);
    // Enabled items only: a disabled one keeps the platform's grey.
    QPalette palette = Menu->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, role, QColor(0, 0, 255));
    Menu->setPalette(palette);
}

// ---- Side panels -----------------------------------------------------------

void TMainform::HeadbackimageClick(QObject* Sender)
{
    if (!O1->isHidden())
        O1Click(Sender);
    else
        C1Click(Sender);
}

void TMainform::HeadbordimageClick(QObject* Sender)
{
    if (!O2->isHidden())
        O2Click(Sender);
    else
        C2Click(Sender);
}

void TMainform::HeadHelpimageClick(QObject* Sender)
{
    if (!O3->isHidden())
        O3Click(Sender);
    else
        CC3Click(Sender);
}

void TMainform::O1Click(QObject*) { OpenPanel(panelback, O1, C1, kBackOpen); }
void TMainform::C1Click(QObject*) { ClosePanel(panelback, O1, C1, kBackClosed); }
void TMainform::O2Click(QObject*) { OpenPanel(pnlbord, O2, C2, kBordOpen); }
void TMainform::C2Click(QObject*) { ClosePanel(pnlbord, O2, C2, kBordClosed); }
void TMainform::O3Click(QObject*) { OpenPanel(Pnlhelp, O3, cC3, kHelpOpen); }
void TMainform::CC3Click(QObject*) { ClosePanel(Pnlhelp, O3, cC3, kHelpClosed); }

void TMainform::Image3Click(QObject*)
{
    if (panelitems->isHidden()) {
        panelitems->show();
        Image3->show();
        Image5->hide();
        return;
    }
    panelitems->hide();
    Image5->show();
    Image3->hide();
    if (CountOnce(Image3) <= 2)
        bh->ActivateHint(Image5, kItemsPanelTip, 5000);
}

// ---- Quick help ------------------------------------------------------------

void TMainform::rbColorMouseMove(QObject*, const QString& Hint) { Help->setText(Hint); }

// ---- Timed tips ------------------------------------------------------------

void TMainform::Timer1Timer(QObject*)
{
    Timer1->SetEnabled(false);
    if (CountOnce(Timer1) <= 2)
        bh->ActivateHint(Txt, kTextTip, 4000);
}

void TMainform::Timer2Timer(QObject*)
{
    // Counts towards the export tip shown after a save.
    Timer2->SetEnabled(false);
    CountOnce(Timer2);
}

void TMainform::timTimer(QObject*)
{
    tim->SetEnabled(false);
    if (CountOnce(tim) <= 2 && NewForm && NewForm->formatcombo)
        bh->ActivateHint(NewForm->formatcombo, kFormatTip, 11000);
}

// ---- Welcome links ---------------------------------------------------------

void TMainform::NewBannerLabelMouseEnter(QObject* Sender)
{
    if (auto* link = qobject_cast<QWidget*>(Sender))
        link->setStyleSheet(kLinkHoverColor);
}

void TMainform::NewBannerLabelMouseLeave(QObject* Sender)
{
    if (auto* link = qobject_cast<QWidget*>(Sender))
        link->setStyleSheet(kLinkColor);
}

// ---- Help, web pages, about box ---------------------------------------------

void TMainform::OpenDocument(const QString& Target)
{
    // No Linux desktop tells the user that it found nothing to open a page
    // or an e-mail with: the program says so, naming what to open by hand.
    ShellOpen(Target, [Target] { MessageDlg(NotOpenedMessage(Target), TMsgDlgType::mtWarning, mbOK); });
}

QString TMainform::HelpFileName() { return GetAppDir() + QStringLiteral("help/index.html"); }

void TMainform::Helptopics1Click(QObject*) { OpenDocument(HelpFileName()); }

void TMainform::Enterkey1Click(QObject*) { OpenDocument(ProductWebSite()); }

void TMainform::pagewebdecontact1Click(QObject*) { OpenDocument(ProductContactPage()); }

void TMainform::paremail1Click(QObject*) { OpenDocument(ProductMailAddress()); }

void TMainform::About1Click(QObject*)
{
    if (!AboutBox)
        return;
    AboutBox->adjustSize();
    CentreOnWindow(AboutBox, this);
    ShowModal(AboutBox);
}

// ---- Keys ------------------------------------------------------------------

void TMainform::FormKeyDown(QObject*, int Key, Qt::KeyboardModifiers Shift)
{
    const Qt::KeyboardModifiers mods = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    if (!RunShellCommand)
        return;
    // Each test on its own: a command may have changed what the next sees.
    if (Key == Qt::Key_F7)
        RunShellCommand(TShellCommand::Preview);
    if (Key == Qt::Key_F1)
        RunShellCommand(TShellCommand::Help);
    if (ctrl && Key == Qt::Key_E)
        RunShellCommand(TShellCommand::Export);
    if (ctrl && Key == Qt::Key_N)
        RunShellCommand(TShellCommand::New);
    if (ctrl && Key == Qt::Key_O)
        RunShellCommand(TShellCommand::Open);
    if (ctrl && Key == Qt::Key_S && Tag() != cnNone)
        RunShellCommand(TShellCommand::Save);
    if (ctrl && Key == Qt::Key_Q)
        RunShellCommand(TShellCommand::Exit);
}

// ---- Binding -----------------------------------------------------------------

void TMainform::SetUpShell()
{
    RunShellCommand = [this](TShellCommand command) {
        switch (command) {
        case TShellCommand::Preview:
            PreviewanimbtnClick(this);
            break;
        case TShellCommand::Help:
            Helptopics1Click(this);
            break;
        case TShellCommand::Export:
            ExportBtnClick(this);
            break;
        case TShellCommand::New:
            TbnewClick(this);
            break;
        case TShellCommand::Open:
            TbopenClick(Openproject1);
            break;
        case TShellCommand::Save:
            TbsaveClick(Sv);
            break;
        case TShellCommand::Exit:
            Exit1Click(this);
            break;
        }
    };
    qApp->installEventFilter(new TKeyPreview(this));

    // Menus: enabling as they open, the owner-drawn look, the items.
    connect(FileMn, &QMenu::aboutToShow, this, [this] { RunAction([this] { FileMnClick(FileMn); }); });
    connect(ToolsMn, &QMenu::aboutToShow, this, [this] { RunAction([this] { ToolsMnClick(ToolsMn); }); });
    connect(ViewMn, &QMenu::aboutToShow, this, [this] { RunAction([this] { ViewMnClick(ViewMn); }); });
    for (QMenu* menu : {FileMn, ViewMn, ToolsMn, HelpMn, Fichier1, Contact1})
        MainMenu1GetItemParams(menu);
    const std::pair<QAction*, void (TMainform::*)(QObject*)> items[] = {
        {ViewItem1, &TMainform::ViewItem1Click},
        {Viewitem2, &TMainform::Viewitem2Click},
        {backpanel, &TMainform::backpanelClick},
        {bordpanel, &TMainform::bordpanelClick},
        {helppanel, &TMainform::helppanelClick},
        {Helptopics1, &TMainform::Helptopics1Click},
        {Enterkey1, &TMainform::Enterkey1Click},
        {pagewebdecontact1, &TMainform::pagewebdecontact1Click},
        {paremail1, &TMainform::paremail1Click},
        {About1, &TMainform::About1Click},
        {Createfrom, &TMainform::CreatefromClick},
    };
    for (const auto& [item, handler] : items) {
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler] {
            RunAction([this, item, handler] { (this->*handler)(item); });
        });
    }

    // Side panels: header images, captions and icons. The whole header row
    // takes the click (its blank right end lets it through to the image).
    for (QWidget* panel : {panelback, pnlbord, Pnlhelp})
        UseSidePanelLayout(panel);
    Help->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    for (QWidget* pad : {backHeaderPad, bordHeaderPad, helpHeaderPad})
        pad->setAttribute(Qt::WA_TransparentForMouseEvents);
    Headbackimage->OnClick = [this](QObject* s) { HeadbackimageClick(s); };
    Headbacklab->OnClick = [this](QObject* s) { HeadbackimageClick(s); };
    Headbordimage->OnClick = [this](QObject* s) { HeadbordimageClick(s); };
    headbordlab->OnClick = [this](QObject* s) { HeadbordimageClick(s); };
    HeadHelpimage->OnClick = [this](QObject* s) { HeadHelpimageClick(s); };
    headhelplab->OnClick = [this](QObject* s) { HeadHelpimageClick(s); };
    O1->OnClick = [this](QObject* s) { O1Click(s); };
    C1->OnClick = [this](QObject* s) { C1Click(s); };
    O2->OnClick = [this](QObject* s) { O2Click(s); };
    C2->OnClick = [this](QObject* s) { C2Click(s); };
    O3->OnClick = [this](QObject* s) { O3Click(s); };
    cC3->OnClick = [this](QObject* s) { CC3Click(s); };
    Image3->OnClick = [this](QObject* s) { Image3Click(s); };
    Image5->OnClick = [this](QObject* s) { Image3Click(s); };

    // Quick help: the controls and panels whose hint it shows.
    HintTracker = new THintTracker(this);
    HintTracker->OnHint = [this](QObject* s, const QString& hint) { rbColorMouseMove(s, hint); };
    SetHintOf(Help, HintOf(Pnlhelp));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ct, Texts, Txt, Values, auto_, custom, textposy, textposx, fsize, bold, italic, shadowbox, three,
             transclimg, images, Button1, dxButton1, Imgtrans, imgx, imgy, Button6, forever, noforever, loops, Cl,
             cc1, cc2, cg2, cg1, rbTexture, rbColor, rbgrad, rbcomposed, Button3, dxH, dxV, rbImage, clbord, BrLeft,
             BrRight, BrTop, BrBottom, Tbnew, Tbopen, Tbsave, panelback, pnlbord, Pnlhelp, Help, pnltexts, pantext,
             pnlimages, panimage, pbanim, Pananim, ExportBtn, SpeedButton1, Previewanimbtn})
        HintTracker->Watch(w);
    // The "x" buttons beside the colour pickers (made with the canvas).
    for (QWidget* w : std::initializer_list<QWidget*>{dxButton2, Button17, Button16, Button2})
        if (w)
            HintTracker->Watch(w);

    // Timed tips.
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
    Timer2->OnTimer = [this](QObject* s) { Timer2Timer(s); };
    tim->OnTimer = [this](QObject* s) { timTimer(s); };

    // Welcome panel: links and the frame around them.
    for (TLabel* link : {NewBannerLabel, newfromsamplelabel, Label25, Label34}) {
        link->OnMouseEnter = [this](QObject* s) { NewBannerLabelMouseEnter(s); };
        link->OnMouseLeave = [this](QObject* s) { NewBannerLabelMouseLeave(s); };
    }
    Label34->OnClick = [this](QObject* s) { Helptopics1Click(s); };
    newfromsamplelabel->OnClick = [this](QObject* s) { CreatefromClick(s); };
    auto* headwelcome = new TImage32(welcomepanel);
    headwelcome->setObjectName(QStringLiteral("headwelcome"));
    headwelcome->setAttribute(Qt::WA_TransparentForMouseEvents);
    headwelcome->setAutoFillBackground(true);
    QPalette white = headwelcome->palette();
    white.setColor(QPalette::Window, Qt::white);
    headwelcome->setPalette(white);
    WelShape = new QFrame(welcomepanel);
    WelShape->setObjectName(QStringLiteral("WelShape"));
    WelShape->setStyleSheet(QStringLiteral("QFrame#WelShape { border: 1px solid rgb(187, 187, 187); }"));
    WelShape->setAttribute(Qt::WA_TransparentForMouseEvents);
    welcomepanel->OnResize = [this](QObject* s) { welcomepanelResize(s); };
    mainpanel->OnResize = [this](QObject* s) { FormResize(s); };

    // The "Textes" page keeps its width whichever text is chosen: the third
    // alternation's check box keeps its room while it is hidden ("Ombre"
    // stays in place).
    QSizePolicy threePolicy = three->sizePolicy();
    threePolicy.setRetainSizeWhenHidden(true);
    three->setSizePolicy(threePolicy);
}

}  // namespace qv
