// The main window's shell: keys, menu enabling, side panels and their stored
// state, quick help, timed tips, help and web pages, about box, header strips.

#include "EditingFixture.h"
#include "LayoutCheck.h"

#include "editor/AboutBox.h"
#include "editor/MainShell.h"
#include "editor/ShellSettings.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

#include <functional>
#include <limits>
#include <vector>

namespace qv::test {
namespace {

using Cmd = TMainform::TShellCommand;

// Fixture over the main window F. It can record the commands the key handler would run, send
// synthetic key presses and mouse-enter events, list the desktop-open requests the dialog stub
// logged, and restart the program so that stored settings are read again.
class MainShellTest : public EditingFixture {
protected:
    // Watches the key handler's commands instead of running them.
    void RecordCommands()
    {
        // Replaces the command runner, so a key only appends its command to Ran and has no other
        // effect.
        F->RunShellCommand = [this](Cmd c) { Ran.push_back(c); };
    }
    void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent ev(QEvent::KeyPress, key, mods);
        // Each press carries a new, rising time stamp, so no two presses made here ever look
        // alike.
        ev.setTimestamp(++FStamp);
        QApplication::sendEvent(target, &ev);
    }
    void MouseOver(QWidget* w)
    {
        // An enter event at local point (1, 1), which is inside any widget at least two pixels
        // wide and high.
        QEnterEvent ev(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(w, &ev);
    }
    std::vector<QString> ShellTargets() const
    {
        std::vector<QString> targets;
        // Keeps only the desktop-open calls, in the order they were made, with the target each one
        // was asked to open.
        for (const auto& c : Dialogs->CallsOf(TCallKind::ShellOpen))
            targets.push_back(c.Text);
        return targets;
    }
    void Restart()
    {
        // The old main window is freed, so F must be taken again from Mainform. Otherwise F would
        // point at the freed window.
        FreeProgramWindows();
        StartProgram({});
        F = Mainform;
    }

    // Commands in the order the handler asked for them. Each case clears the list before it sends
    // its key.
    std::vector<Cmd> Ran;
    // The last time stamp handed out. It starts at 0, so the first press carries 1.
    quint64 FStamp = 0;
};

// ---- Keys ----------------------------------------------------------------------

TEST_F(MainShellTest, EachShortcutRunsItsCommandOnceWithModifiersAsSpecified)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                                alt = Qt::AltModifier;
    // Each case gives a key, its modifiers, whether a banner is open, and the commands expected.
    // An empty vector means the key must run nothing, for example Ctrl+S with no banner, or extra
    // modifiers on a shortcut.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool bannerOpen;
        std::vector<Cmd> expected;
    } cases[] = {
        {Qt::Key_F7, none, true, {Cmd::Preview}},
        {Qt::Key_F7, shift, true, {Cmd::Preview}},
        {Qt::Key_F7, none, false, {Cmd::Preview}},  // the command itself does nothing then
        {Qt::Key_F1, none, false, {Cmd::Help}},
        {Qt::Key_F1, ctrl, false, {Cmd::Help}},
        {Qt::Key_E, ctrl, true, {Cmd::Export}},
        {Qt::Key_E, ctrl | shift, true, {}},
        {Qt::Key_E, none, true, {}},
        {Qt::Key_N, ctrl, false, {Cmd::New}},
        {Qt::Key_N, ctrl | alt, false, {}},
        {Qt::Key_O, ctrl, false, {Cmd::Open}},
        {Qt::Key_S, ctrl, true, {Cmd::Save}},
        {Qt::Key_S, ctrl, false, {}},
        {Qt::Key_S, ctrl | shift, true, {}},
        {Qt::Key_Q, ctrl, false, {Cmd::Exit}},
        {Qt::Key_Q, none, false, {}},
        {Qt::Key_F2, none, true, {}},
    };
    RecordCommands();
    for (const auto& c : cases) {
        // cnOneText stands for an open banner and cnNone for none; Ctrl+S depends on this.
        F->SetTag(c.bannerOpen ? cnOneText : cnNone);
        Ran.clear();
        // A label takes no keys, so the key travels up through its parents.
        Press(F->Help, c.key, c.mods);
        EXPECT_EQ(Ran, c.expected) << "key " << c.key << " mods " << int(c.mods) << " open " << c.bannerOpen;
        Ran.clear();
        // The same key sent to the text edit must give the same commands, so the edit must pass
        // shortcut keys on instead of keeping them.
        Press(F->Txt, c.key, c.mods);
        EXPECT_EQ(Ran, c.expected) << "in the edit: key " << c.key;
    }
}

TEST_F(MainShellTest, RepeatedKeysToOneControlEachRunTheirCommand)
{
    RecordCommands();
    // Keys made alike (same time stamp), as a test driver or a slow clock makes them.
    // Ctrl+E and Ctrl+A are line-edit keys too: the edit takes them and they go no further.
    const struct { QWidget* target; int key; Qt::KeyboardModifiers mods; Cmd cmd; } cases[] = {
        {F->Txt, Qt::Key_F1, Qt::NoModifier, Cmd::Help},
        {F->Help, Qt::Key_F1, Qt::NoModifier, Cmd::Help},
        {F->Txt, Qt::Key_E, Qt::ControlModifier, Cmd::Export},
        {F->Txt, Qt::Key_N, Qt::ControlModifier, Cmd::New},
    };
    for (const auto& c : cases) {
        Ran.clear();
        // Three presses with the default, identical time stamp. Each must run its command, so the
        // handler must not drop a key as a repeat of the previous one.
        for (int n = 0; n < 3; ++n) {
            QKeyEvent ev(QEvent::KeyPress, c.key, c.mods);
            QApplication::sendEvent(c.target, &ev);
        }
        EXPECT_EQ(Ran, std::vector<Cmd>(3, c.cmd)) << c.target->objectName().toStdString() << " " << c.key;
    }
}

TEST_F(MainShellTest, KeysOfOtherWindowsAreNotTheMainWindows)
{
    RecordCommands();
    // Keys sent to controls of the new-banner dialog and the about box must not reach the main
    // window's handler.
    Press(NewForm->formatcombo, Qt::Key_F1);
    Press(AboutBox->OKButton, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Ran.empty());
}

TEST_F(MainShellTest, KeysRunTheRealCommands)
{
    // F1: the help pages through the desktop.
    Press(F->Txt, Qt::Key_F1);
    // The help index beside the program is handed to the desktop, which shows up as a ShellOpen
    // call.
    EXPECT_EQ(ShellTargets(), std::vector<QString>{TMainform::GetAppDir() + "help/index.html"});

    // No banner: Ctrl+S and Ctrl+E ask for no file.
    Press(F->Txt, Qt::Key_S, Qt::ControlModifier);
    Press(F->Txt, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(Dialogs->CallsOf(TCallKind::FileDialog).empty());

    Press(F->Txt, Qt::Key_F7);
    // With no banner, F7 leaves the preview panel hidden.
    EXPECT_TRUE(F->Previewpanel->isHidden());

    // Ctrl+N: the new-banner dialog.
    NewBanner(1, 0);
    ASSERT_EQ(F->Tag(), cnOneText);
    // Modal calls are counted first, so the check below sees only the dialog that Ctrl+N opens.
    // The queued answers cancel that dialog, and also the unsaved-changes question when one is
    // asked.
    const size_t modals = Dialogs->CallsOf(TCallKind::Modal).size();
    Dialogs->AnswerModal(mrCancel);
    if (F->Modified())
        Dialogs->AnswerMessage(mrCancel);
    Press(F->Txt, Qt::Key_N, Qt::ControlModifier);
    EXPECT_GT(Dialogs->CallsOf(TCallKind::Modal).size(), modals);

    // F7 with a banner: the preview panel in place of the editor.
    Press(F->Txt, Qt::Key_F7);
    EXPECT_FALSE(F->Previewpanel->isHidden());
    EXPECT_TRUE(F->mainpanel->isHidden());
    F->closeprvbtnClick(F->closeprvbtn);

    // Ctrl+Q with unsaved changes asks first; Cancel keeps the window.
    F->Tbsave->setEnabled(true);
    F->show();
    // An enabled Tbsave stands for unsaved changes here, as the File menu test shows. Ctrl+Q then
    // asks one question, and Cancel keeps the window visible.
    const size_t messages = Dialogs->CallsOf(TCallKind::Message).size();
    Dialogs->AnswerMessage(mrCancel);
    Press(F->Txt, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Dialogs->CallsOf(TCallKind::Message).size(), messages + 1);
    EXPECT_TRUE(F->isVisible());
    // Turned off again, so no unsaved changes remain in the fixture after this test.
    F->Tbsave->setEnabled(false);
}

// ---- Menus ---------------------------------------------------------------------

TEST_F(MainShellTest, FileMenuEnablesSaveExactlyWhenTheBannerIsModified)
{
    // Save is read from Tbsave's enabled state each time the menu is about to show, so both
    // directions are tried.
    for (bool modified : {true, false}) {
        F->Tbsave->setEnabled(modified);
        emit F->FileMn->aboutToShow();
        EXPECT_EQ(F->Sv->isEnabled(), modified);
    }
}

TEST_F(MainShellTest, ToolsMenuFollowsPanelsAndButtons)
{
    // Going by the table, MODIF is enabled only while the editor panel shows. T2 needs the preview
    // button enabled and the editor showing. T3 follows the export button.
    const struct {
        bool welcome, preview, previewBtn, exportBtn;
        bool modif, t2, t3;
    } cases[] = {
        {true, false, false, false, false, false, false},
        {false, false, true, true, true, true, true},
        {false, true, true, true, false, false, true},
        {false, false, false, true, true, false, true},
        {false, false, true, false, true, true, false},
    };
    for (const auto& c : cases) {
        F->welcomepanel->setVisible(c.welcome);
        F->mainpanel->setVisible(!c.welcome && !c.preview);
        F->Previewpanel->setVisible(c.preview);
        F->Previewanimbtn->setEnabled(c.previewBtn);
        F->ExportBtn->setEnabled(c.exportBtn);
        emit F->ToolsMn->aboutToShow();
        EXPECT_EQ(F->MODIF->isEnabled(), c.modif);
        EXPECT_EQ(F->T2->isEnabled(), c.t2);
        EXPECT_EQ(F->T3->isEnabled(), c.t3);
    }
}

TEST_F(MainShellTest, ViewMenuShowsAndTogglesBarsAndPanels)
{
    // At start every bar and panel shows, so every View item must read as checked.
    emit F->ViewMn->aboutToShow();
    for (QAction* a : {F->ViewItem1, F->Viewitem2, F->backpanel, F->bordpanel, F->helppanel})
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();

    F->ViewItem1->trigger();
    F->Viewitem2->trigger();
    EXPECT_TRUE(F->ToolBar1->isHidden());
    EXPECT_TRUE(F->Statusbar->isHidden());
    // Closing the border panel leaves only its 16-pixel header.
    F->bordpanel->trigger();
    EXPECT_EQ(TMainform::PanelHeight(F->pnlbord), 16);

    // The check marks are read back from the bars and panels when the menu is about to show, not
    // kept in the actions themselves.
    emit F->ViewMn->aboutToShow();
    EXPECT_FALSE(F->ViewItem1->isChecked());
    EXPECT_FALSE(F->Viewitem2->isChecked());
    EXPECT_TRUE(F->backpanel->isChecked());
    EXPECT_FALSE(F->bordpanel->isChecked());
    EXPECT_TRUE(F->helppanel->isChecked());

    F->ViewItem1->trigger();
    F->bordpanel->trigger();
    EXPECT_FALSE(F->ToolBar1->isHidden());
    // Triggering the item again restores the panel's full height of 109.
    EXPECT_EQ(TMainform::PanelHeight(F->pnlbord), 109);
}

TEST_F(MainShellTest, MenuItemsAreDrawnInBlueArial)
{
    // Contact1 is a submenu, and it is checked together with the four menus.
    for (QMenu* m : {F->FileMn, F->ViewMn, F->ToolsMn, F->HelpMn, F->Contact1}) {
        EXPECT_EQ(m->font().family(), "Arial");
        EXPECT_EQ(m->palette().color(QPalette::Text), QColor(0, 0, 255));
    }
}

// ---- Side panels ------------------------------------------------------------

struct TPanelCase {
    // Names the case in the SCOPED_TRACE output.
    const char* name;
    TPanel* panel;
    // The icons that open and close the panel. Only one of them shows at a time.
    TLabel* expand;
    TLabel* collapse;
    // Clicks the panel's header, which toggles the panel between open and closed.
    std::function<void()> header;
    // Panel heights in pixels when open and when reduced to the header.
    int open, closed;
};

// Pnlhelp's header is 19 pixels high, while the other two headers are 16.
std::vector<TPanelCase> Panels(TMainform* f)
{
    return {
        {"panelback", f->panelback, f->O1, f->C1, [f] { f->HeadbackimageClick(f->Headbackimage); }, 227, 16},
        {"pnlbord", f->pnlbord, f->O2, f->C2, [f] { f->HeadbordimageClick(f->headbordlab); }, 109, 16},
        {"Pnlhelp", f->Pnlhelp, f->O3, f->cC3, [f] { f->HeadHelpimageClick(f->HeadHelpimage); }, 188, 19},
    };
}

TEST_F(MainShellTest, HeaderClickClosesAndOpensEachPanel)
{
    for (const auto& c : Panels(F)) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(TMainform::PanelHeight(c.panel), c.open);
        // After a header click the panel is closed, so only its expand icon shows.
        c.header();
        EXPECT_EQ(TMainform::PanelHeight(c.panel), c.closed);
        EXPECT_FALSE(c.expand->isHidden());
        EXPECT_TRUE(c.collapse->isHidden());
        // The icons are clickable too.
        c.expand->OnClick(c.expand);
        EXPECT_EQ(TMainform::PanelHeight(c.panel), c.open);
        EXPECT_TRUE(c.expand->isHidden());
        EXPECT_FALSE(c.collapse->isHidden());
        c.collapse->OnClick(c.collapse);
        EXPECT_EQ(TMainform::PanelHeight(c.panel), c.closed);
        c.header();
        EXPECT_EQ(TMainform::PanelHeight(c.panel), c.open);
    }
}

TEST_F(MainShellTest, ClosedPanelsAndHiddenBarsSurviveARestart)
{
    // Closes every panel and hides the toolbar before the restart, so the restart must read all of
    // this back from the stored settings.
    for (const auto& c : Panels(F))
        c.header();
    F->ViewItem1->trigger();
    Restart();
    for (const auto& c : Panels(F)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TMainform::PanelHeight(c.panel), c.closed);
        EXPECT_FALSE(c.expand->isHidden());
        EXPECT_TRUE(c.collapse->isHidden());
        // Reopens each panel, so that the second restart checks that the open state is stored as
        // well.
        c.header();
    }
    EXPECT_TRUE(F->ToolBar1->isHidden());
    F->ViewItem1->trigger();
    Restart();
    for (const auto& c : Panels(F))
        EXPECT_EQ(TMainform::PanelHeight(c.panel), c.open) << c.name;
    EXPECT_FALSE(F->ToolBar1->isHidden());
}

// ---- Quick help -----------------------------------------------------------------

TEST_F(MainShellTest, QuickHelpShowsTheHintUnderTheMouse)
{
    // Each widget paired with the start of the quick-help text that must appear when the mouse
    // enters it. Toolbar hints begin with the button's name in brackets.
    const std::vector<std::pair<QWidget*, const char*>> cases = {
        {F->panelback, "Ce panneau est pour choisir le type d'arrière-plan et spécifier ses paramètres."},
        {F->pnlbord, "Ce panneau est pour spécifier les paramètres de bordure de la bannière. "},
        {F->Help, "Pointez sur un élément pour afficher une aide."},
        {F->pantext, "Ce panneau permet de modifier les textes de la bannière (texte, format, position et effet)."},
        {F->Pananim,
         "Ce panneau permet de modifier les paramètres d'animation de la bannière (bouclage, vitesse, transition)."},
        {F->SpeedButton1,
         "Utilisez ce bouton pour publier votre bannière en une image gif pouvant être utilisée sur un site web."},
        {F->Previewanimbtn, "Utilisez ce bouton pour visualiser la bannière animée."},
        {F->Tbnew, "[Nouveau]"},
        {F->Tbsave, "[Enregistrer]"},
    };
    for (const auto& [w, start] : cases) {
        MouseOver(w);
        EXPECT_TRUE(F->Help->text().startsWith(QString::fromUtf8(start)))
            << w->objectName().toStdString() << ": " << F->Help->text().toStdString();
    }
    // The quick-help label covers its panel and shows the panel's text.
    EXPECT_EQ(HintOf(F->Help), HintOf(F->Pnlhelp));
    // Each control its own hint; one without a hint empties the label.
    for (QWidget* w : std::initializer_list<QWidget*>{F->Txt, F->rbgrad, F->loops, F->BrTop, F->imgx, F->Button2}) {
        // For these controls the label must show the control's whole hint, not just its start.
        MouseOver(w);
        EXPECT_EQ(F->Help->text(), HintOf(w)) << w->objectName().toStdString();
        EXPECT_FALSE(F->Help->text().isEmpty());
    }
    // A control with an empty hint must empty the label rather than keep the previous text.
    SetHintOf(F->three, QString());
    MouseOver(F->three);
    EXPECT_EQ(F->Help->text(), QString());
}

TEST_F(MainShellTest, ToolBarHintsSayWhatTheButtonsDo)
{
    // Toolbar hints take the form: the bracketed name, a blank line, then a sentence.
    EXPECT_EQ(HintOf(F->Tbopen), QString::fromUtf8("[Ouvrir]\n\nCe bouton est pour ouvrir une bannière existante."));
    EXPECT_EQ(HintOf(F->Tbsave), QString::fromUtf8("[Enregistrer]\n\nCe bouton est pour enregistrer la bannière en cours."));
    EXPECT_TRUE(HintOf(F->Tbnew).contains(QString::fromUtf8("\"Fichier/Nouveau à partir d'un exemple\".")));
}

// ---- Timed tips ------------------------------------------------------------------

TEST_F(MainShellTest, EachTipShowsAtMostItsNumberOfTimesAndStopsItsTimer)
{
    NewBanner(1, 0);
    // One timed tip. counter is the object whose tag counts the runs, on is the control the tip
    // points at, limit is how many runs show the tip, and time is how long it stays visible, in
    // milliseconds.
    struct TTip {
        const char* name;
        std::function<void()> fire;
        QObject* counter;
        QWidget* on;
        int limit;
        int time;
    };
    // Timer2 has a limit of 0, so its counter rises but it never shows a tip.
    const std::vector<TTip> tips = {
        {"Timer1", [&] { F->Timer1->SetEnabled(true); F->Timer1->OnTimer(F->Timer1); }, F->Timer1, F->Txt, 2, 4000},
        // (A tip shows only on a control on screen: the dialog is open.)
        {"tim", [&] { NewForm->show(); F->tim->SetEnabled(true); F->tim->OnTimer(F->tim); }, F->tim,
         NewForm->formatcombo, 2, 11000},
        {"Image3", [&] { F->panelitems->show(); F->Image3Click(F->Image3); }, F->Image3, F->Image5, 2, 5000},
        {"Timer2", [&] { F->Timer2->SetEnabled(true); F->Timer2->OnTimer(F->Timer2); }, F->Timer2, nullptr, 0, 0},
    };
    for (const auto& tip : tips) {
        SCOPED_TRACE(tip.name);
        // Four runs of each tip: the counter's tag reaches n every run, but only the first limit
        // runs add a shown tip.
        for (int n = 1; n <= 4; ++n) {
            const int shown = F->bh->ShowCount();
            tip.fire();
            EXPECT_EQ(TagOf(tip.counter), n);
            EXPECT_EQ(F->bh->ShowCount(), shown + (n <= tip.limit ? 1 : 0)) << "run " << n;
            if (n <= tip.limit) {
                EXPECT_EQ(F->bh->LastControl(), tip.on);
                EXPECT_EQ(F->bh->LastVisibleTime(), tip.time);
            }
        }
    }
    NewForm->hide();
    // Once the tips have run, every tip timer is left disabled.
    EXPECT_FALSE(F->Timer1->Enabled());
    EXPECT_FALSE(F->Timer2->Enabled());
    EXPECT_FALSE(F->tim->Enabled());
    // The last tip shown is the items-panel one from Image3, which was the last to fire within its
    // limit.
    EXPECT_EQ(F->bh->LastText(), QString::fromUtf8("Pour réafficher le panneau des éléments, cliquez sur cette flèche."));
}

TEST_F(MainShellTest, ExampleTipShowsOnTheFirstRunOnly)
{
    // The start's own timer (one second) would fire in the events below on
    // a slow run: this test says when its time has come.
    F->SampleTimer->SetEnabled(false);
    F->show();
    QApplication::processEvents();
    // The count is taken after the show and its events, so only the timer's own tip is counted.
    const int shown = F->bh->ShowCount();
    F->SampleTimer->SetEnabled(true);
    F->SampleTimer->OnTimer(F->SampleTimer);
    // The timer turns itself off after it fires. A second fire below shows nothing.
    EXPECT_FALSE(F->SampleTimer->Enabled());
    EXPECT_EQ(F->bh->ShowCount(), shown + 1);
    EXPECT_EQ(F->bh->LastControl(), F->newfromsamplelabel);
    EXPECT_EQ(F->bh->LastVisibleTime(), 9000);
    F->SampleTimer->OnTimer(F->SampleTimer);
    EXPECT_EQ(F->bh->ShowCount(), shown + 1);
    F->hide();
    Restart();
    // The counter kept over the restart reads 2, so the example tip, meant for the first run only,
    // does not show again.
    EXPECT_EQ(TagOf(F->SampleTimer), 2);
}

TEST_F(MainShellTest, TipCountersAreKeptBetweenRuns)
{
    NewBanner(1, 0);
    F->Image3Click(F->Image3);  // hide: tip 1
    F->Image3Click(F->Image5);  // show
    F->Image3Click(F->Image3);  // hide: tip 2
    F->Timer1Timer(F->Timer1);
    Restart();
    // The stored tags are Image3 at 2, from two hides, and Timer1 at 1, from one fire.
    EXPECT_EQ(TagOf(F->Image3), 2);
    EXPECT_EQ(TagOf(F->Timer1), 1);
    NewBanner(1, 0);
    const int shown = F->bh->ShowCount();
    F->panelitems->show();
    F->Image3Click(F->Image3);
    // Image3's counter was already at its limit of 2, so this hide shows no tip.
    EXPECT_EQ(F->bh->ShowCount(), shown);
    F->Image3Click(F->Image5);  // the pages again, with the text field
    F->Timer1Timer(F->Timer1);
    // Timer1's counter of 1 is below its limit of 2, so its tip shows once more.
    EXPECT_EQ(F->bh->ShowCount(), shown + 1);
    EXPECT_EQ(F->bh->LastText(), QString::fromUtf8("Modifiez les textes de la bannière."));
}

TEST_F(MainShellTest, ACounterAtItsLargestValueStaysThereAndShowsNoTip)
{
    NewBanner(1, 0);
    const int shown = F->bh->ShowCount();
    for (QObject* counter : std::initializer_list<QObject*>{F->Timer1, F->tim, F->Image3}) {
        // At the largest int32 value, counting one more run would overflow. The counters must stay
        // there and show no tip.
        SetTagOf(counter, std::numeric_limits<int32_t>::max());
    }
    F->Timer1Timer(F->Timer1);
    F->timTimer(F->tim);
    F->Image3Click(F->Image3);
    for (QObject* counter : std::initializer_list<QObject*>{F->Timer1, F->tim, F->Image3})
        EXPECT_EQ(TagOf(counter), std::numeric_limits<int32_t>::max()) << counter->objectName().toStdString();
    EXPECT_EQ(F->bh->ShowCount(), shown);
}

TEST_F(MainShellTest, ItemsPanelArrowSwapsWithThePanel)
{
    NewBanner(1, 0);
    // Hiding the items panel swaps the arrows: Image3 hides and Image5 shows, and clicking Image5
    // swaps them back.
    F->Image3Click(F->Image3);
    EXPECT_TRUE(F->panelitems->isHidden());
    EXPECT_TRUE(F->Image3->isHidden());
    EXPECT_FALSE(F->Image5->isHidden());
    F->Image5->OnClick(F->Image5);
    EXPECT_FALSE(F->panelitems->isHidden());
    EXPECT_FALSE(F->Image3->isHidden());
    EXPECT_TRUE(F->Image5->isHidden());
}

// ---- Help, web pages, about box ------------------------------------------------

TEST_F(MainShellTest, HelpAndWebItemsOpenTheirAddressesThroughTheDesktop)
{
    F->Helptopics1->trigger();
    F->Label34->OnClick(F->Label34);
    F->Enterkey1->trigger();
    F->pagewebdecontact1->trigger();
    F->paremail1->trigger();
    const QString help = TMainform::GetAppDir() + "help/index.html";
    // The targets come in the order of the triggers. The help page appears twice, once from the
    // menu item and once from the welcome link.
    EXPECT_EQ(ShellTargets(), (std::vector<QString>{help, help, ProductWebSite(), ProductWebSite() + "contact.html",
                                                    ProductMailAddress()}));
    // A mailto: target lets the desktop hand the address to its mail program.
    EXPECT_TRUE(ProductMailAddress().startsWith("mailto:"));
    // Neutral addresses, under the domain kept for documentation.
    for (const QString& address : {ProductWebSite(), ProductContactPage()})
        EXPECT_TRUE(QUrl(address).host().endsWith(".example.org")) << address.toStdString();
    EXPECT_TRUE(ProductMailAddress().endsWith("@quintavore.example.org"));
    // The pages ship beside the program.
    EXPECT_TRUE(QFileInfo(help).isFile()) << help.toStdString();
}

TEST_F(MainShellTest, HelpPagesAndMailThatCannotOpenAreReportedWithWhatToOpenByHand)
{
    const QString help = TMainform::GetAppDir() + "help/index.html";
    const QString helpBox =
        QString::fromUtf8("Impossible d'ouvrir l'aide dans le navigateur. Ouvrez vous-même le fichier « ") + help +
        QString::fromUtf8(" ».");
    const auto pageBox = [](const QString& address) {
        return QString::fromUtf8("Impossible d'ouvrir la page dans le navigateur. Ouvrez vous-même l'adresse « ") +
               address + QString::fromUtf8(" ».");
    };
    const QString mailBox =
        QString::fromUtf8("Impossible d'ouvrir la messagerie. Écrivez vous-même à l'adresse « "
                          "contact@quintavore.example.org ».");
    const struct {
        const char* road;
        std::function<void()> take;
        QString target, box;
    } roads[] = {
        {"F1", [this] { Press(F->Txt, Qt::Key_F1); }, help, helpBox},
        {"Documentation", [this] { F->Helptopics1->trigger(); }, help, helpBox},
        {"welcome link", [this] { F->Label34->OnClick(F->Label34); }, help, helpBox},
        {"about box link", [] { AboutBox->url->OnClick(AboutBox->url); }, ProductWebSite(), pageBox(ProductWebSite())},
        {"Site web", [this] { F->Enterkey1->trigger(); }, ProductWebSite(), pageBox(ProductWebSite())},
        {"Formulaire de contact", [this] { F->pagewebdecontact1->trigger(); }, ProductContactPage(),
         pageBox(ProductContactPage())},
        {"Email", [this] { F->paremail1->trigger(); }, ProductMailAddress(), mailBox},
    };
    for (const auto& r : roads) {
        // Each road is taken once when the desktop opens the target and once when it fails. Only
        // the failure must show a warning that names what to open by hand.
        for (const bool opened : {true, false}) {
            Dialogs->Calls.clear();
            // Queues the desktop's answer to the next open request.
            Dialogs->AnswerShellOpen(opened);
            r.take();
            EXPECT_EQ(ShellTargets(), std::vector<QString>{r.target}) << r.road;
            const auto boxes = Dialogs->CallsOf(TCallKind::Message);
            if (opened) {
                EXPECT_TRUE(boxes.empty()) << r.road;
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u) << r.road;
            EXPECT_EQ(boxes[0].Text, r.box) << r.road;
            EXPECT_EQ(boxes[0].Title, "Avertissement");
            EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtWarning);
            // The warning offers a single OK button.
            EXPECT_EQ(boxes[0].Buttons, std::vector<QString>{"OK"});
        }
    }
    // Every queued answer was used up, so each road asked the desktop exactly once per run.
    EXPECT_TRUE(Dialogs->ShellOpenAnswers.empty());
}

TEST_F(MainShellTest, AboutBoxShowsNameVersionAndOpensTheSite)
{
    F->About1->trigger();
    const auto modals = Dialogs->CallsOf(TCallKind::Modal);
    // The About item opens exactly one modal dialog, which the stub records by the dialog's name
    // and caption.
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].Text, "AboutBox");
    EXPECT_EQ(modals[0].Title, QString::fromUtf8("À propos de Quintavore"));
    EXPECT_EQ(AboutBox->ProductName->text(), "Quintavore");
    EXPECT_EQ(AboutBox->Version->text(), "Version 6.1.0");
    EXPECT_EQ(AboutBox->SiteLab->text(), "Site web :");
    EXPECT_EQ(AboutBox->OKButton->text(), "&Fermer");
    EXPECT_TRUE(AboutBox->OKButton->isDefault());
    // The close button ends the box with mrOk.
    EXPECT_EQ(AboutBox->OKButton->ModalResult(), int(mrOk));
    EXPECT_FALSE(AboutBox->ProgramIcon->pixmap().isNull());
    EXPECT_EQ(AboutBox->url->text(), ProductWebSite());
    // The about box's link opens the product site through the desktop.
    AboutBox->url->OnClick(AboutBox->url);
    EXPECT_EQ(ShellTargets(), std::vector<QString>{ProductWebSite()});
}

// ---- Welcome links, header strips, resizing ------------------------------------

TEST_F(MainShellTest, WelcomeLinksTurnLightGreenUnderTheMouse)
{
    for (TLabel* link : {F->NewBannerLabel, F->newfromsamplelabel, F->Label25, F->Label34}) {
        link->OnMouseEnter(link);
        EXPECT_TRUE(link->styleSheet().contains("163, 231, 3")) << link->objectName().toStdString();
        link->OnMouseLeave(link);
        EXPECT_TRUE(link->styleSheet().contains("116, 164, 2"));
    }
}

TEST(MainShellHeaderStrip, RunsFromPaleYellowToTheButtonFaceAndBack)
{
    const TColor c1 = 0x00ECFFFF;
    const TColor32 face = Color32(clBtnFace);
    const TBitmap32 b = MakeHeaderStrip(5, 16, c1, clBtnFace);
    ASSERT_EQ(b.Width(), 5);
    ASSERT_EQ(b.Height(), 16);
    // The top row is the start colour and the bottom row is the face colour.
    EXPECT_EQ(b.Pixel(0, 0), Color32(255, 255, 236));
    EXPECT_EQ(b.Pixel(4, 15), face);
    // Row 14: within a fifteenth of the face colour, each channel rounded.
    const int faceRed = int((face >> 16) & 0xFF);
    // Row 14 of a 16-row strip lies 14/15 of the way from red 255 to the face's red. For example,
    // a face red of 240 gives 255 + Round(-15 / 15 * 14) = 241.
    const int r14 = 255 + int(Round((long double)(faceRed - 255) / 15 * 14));
    EXPECT_EQ(int((b.Pixel(2, 14) >> 16) & 0xFF), r14);
    // The alpha byte is opaque.
    EXPECT_EQ(b.Pixel(2, 14) >> 24, 0xFFu);

    // Taller strips turn back over their last rows; white ends white.
    const TBitmap32 t = MakeHeaderStrip(3, 40, c1, clWhite);
    EXPECT_EQ(t.Pixel(0, 0), Color32(255, 255, 236));
    EXPECT_EQ(t.Pixel(0, 39) & 0xFFFFFFu, 0xFFFFF6u);  // half way back: 236 + Round(19 / 2 x 1)
    // A zero width or a zero height gives an empty bitmap.
    EXPECT_TRUE(MakeHeaderStrip(0, 16, c1, clWhite).Empty());
    EXPECT_TRUE(MakeHeaderStrip(4, 0, c1, clWhite).Empty());
    // Strips too low for the turn back paint every row of the run.
    const TBitmap32 low = MakeHeaderStrip(1, 3, c1, clWhite);
    // Even so, all 3 rows are there.
    EXPECT_EQ(low.Height(), 3);
}

TEST_F(MainShellTest, HeadersArePaintedAtCreation)
{
    for (TImage32* image : {F->Headbackimage, F->Headbordimage, F->HeadHelpimage}) {
        EXPECT_EQ(image->Bitmap().Height(), 16);
        // Header strips are 10 pixels wider than the side panel's minimum width.
        EXPECT_EQ(image->Bitmap().Width(), F->SidePanel->minimumWidth() + 10);
        EXPECT_EQ(image->Bitmap().Pixel(0, 0), Color32(255, 255, 236));
    }
    auto* welcome = F->findChild<TImage32*>("headwelcome");
    ASSERT_NE(welcome, nullptr);
    // The welcome strip has a fixed width of 2000. Its top row has the start colour at the far
    // right, and its bottom row ends in white at the left.
    EXPECT_EQ(welcome->Bitmap().Width(), 2000);
    EXPECT_EQ(welcome->Bitmap().Height(), 16);
    EXPECT_EQ(welcome->Bitmap().Pixel(1999, 0), Color32(255, 255, 236));
    EXPECT_EQ(welcome->Bitmap().Pixel(0, 15), clWhite32);
}

TEST_F(MainShellTest, ResizingKeepsThePagesCentredAndTheWelcomeFrameAround)
{
    NewBanner(1, 0);
    F->resize(1200, 800);
    F->show();
    QApplication::processEvents();
    // Loops over a single pair. Its left and right margins must differ by at most one pixel.
    for (auto [inner, outer] : {std::pair<QWidget*, QWidget*>{F->pantext, F->pnltexts}}) {
        const int left = inner->x(), right = outer->width() - inner->x() - inner->width();
        EXPECT_LE(std::abs(left - right), 1);
    }
    F->CloseMiClick(F->welcomepanel);
    QApplication::processEvents();
    // welcomepanelResize is called directly, so the frame is laid out even when no resize event
    // arrives.
    F->welcomepanelResize(F->welcomepanel);
    // The welcome frame is one pixel larger than the header panel on each side.
    EXPECT_EQ(F->WelShape->geometry(), F->HeadPanel->geometry().adjusted(-1, -1, 1, 1));
    EXPECT_EQ(F->findChild<TImage32*>("headwelcome")->geometry(), F->welcomepanel->rect());
    F->hide();
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The welcome view and the about box as laid out, and their pictures for
// looking at (test-output/welcome.png, about.png in the build folder).
TEST_F(MainShellTest, WelcomeViewAndAboutBoxPictures)
{
    F->show();
    QApplication::processEvents();
    // At start, without a banner, the welcome panel is the view that shows.
    ASSERT_TRUE(F->welcomepanel->isVisible());
    ExpectControlsLaidOut(F->welcomepanel);
    const QPixmap welcome = F->grab();
    EXPECT_EQ(welcome.size(), F->size());
    // adjustSize gives the box its size hint before its layout is checked and grabbed.
    AboutBox->adjustSize();
    AboutBox->show();
    QApplication::processEvents();
    ExpectControlsLaidOut(AboutBox);
    const QPixmap about = AboutBox->grab();
    AboutBox->hide();
    F->hide();
    // The output folder is made first, since save() does not create folders.
    QDir().mkpath(QV_TEST_OUTPUT_DIR);
    EXPECT_TRUE(welcome.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/welcome.png")));
    EXPECT_TRUE(about.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/about.png")));
}

}  // namespace
}  // namespace qv::test
