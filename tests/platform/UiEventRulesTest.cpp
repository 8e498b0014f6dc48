// Which handlers the controls run when code sets their value and when the
// user acts: the editor's New, Open and example commands depend on it.

#include "TimerWait.h"

#include "platform/system/SysUtils.h"
#include "ui/Application.h"
#include "ui/TCheckBox.h"
#include "ui/TColorPickerButton.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TFontComboBox.h"
#include "ui/TLabel.h"
#include "ui/TListBox.h"
#include "ui/TPanel.h"
#include "ui/TRadioButton.h"
#include "ui/TRxSpinEdit.h"
#include "ui/TTimer.h"
#include "ui/TTrackBar.h"
#include "ui/TTreeView.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qv;

namespace {

using TLog = std::vector<std::string>;

// Builds a notify handler that appends name to log each time it runs and ignores the sender. log
// is captured by reference and must still exist whenever the handler runs. name must stay valid as
// long, as the string literals passed here do.
TNotifyEvent Logger(TLog& log, const char* name)
{
    return [&log, name](QObject*) { log.push_back(name); };
}

// The picker's grid is open.
bool DroppedDown(const TColorPickerButton& picker)
{
    // Popup() is checked for null first, since the grid may not exist yet. A popup that exists but
    // is hidden counts as closed.
    return picker.Popup() != nullptr && picker.Popup()->isVisible();
}

// Delivers a focus-in event straight to w and returns once its handlers have run, so OnEnter can
// be checked without the window being active. The tab reason matches a user moving in by keyboard.
void SendFocusIn(QWidget* w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// One row of the event table: how to make the control (with every handler
// logging its name), what code sets and what the user does, and which
// handlers each runs, in order.
struct TEventRow {
    // Label given to SCOPED_TRACE, so a failure names its row.
    const char* Control;
    // Creates the control as a child of parent, attaches handlers that log into log, and returns
    // it. Anything logged while building is cleared before the first step.
    std::function<QWidget*(QWidget* parent, TLog& log)> Make;
    std::function<void(QWidget*)> SetSame;       // code sets the value it has
    // Handler names expected after SetSame, compared whole with EXPECT_EQ. Both order and count
    // matter, and an empty list means no handler may run.
    TLog SameFires;
    std::function<void(QWidget*)> SetOther;      // code sets another value
    // Expected after SetOther, which runs on the state SetSame left.
    TLog OtherFires;
    std::function<void(QWidget*)> User;          // the user acts
    // Expected after User, which runs on the state SetOther left. The list box row relies on that:
    // it clicks item 0 while SetOther has selected item 1.
    TLog UserFires;
};

// Unchecked downcast. Each row calls it only on the widget its own Make returned, so the type
// matches.
template <class T>
T* As(QWidget* w)
{
    return static_cast<T*>(w);
}

// Builds the rows afresh on each call. Setting a value in code runs OnClick for check boxes and
// radio buttons, and OnChange for edits, spin edits, track bars, trees and colour pickers. For
// list boxes and combo boxes it runs nothing at all.
std::vector<TEventRow> EventTable()
{
    std::vector<TEventRow> rows;

    // The box starts unchecked, so SetChecked(false) logs nothing and SetChecked(true) runs
    // OnClick. The click then toggles it back and runs OnClick again.
    rows.push_back({"check box",
        [](QWidget* p, TLog& log) {
            auto* c = new TCheckBox(p);
            c->setText("Ombre");
            c->OnClick = Logger(log, "OnClick");
            return c;
        },
        [](QWidget* w) { As<TCheckBox>(w)->SetChecked(false); }, {},
        [](QWidget* w) { As<TCheckBox>(w)->SetChecked(true); }, {"OnClick"},
        [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2)); }, {"OnClick"}});

    // Code setting behaves as for the check box, and the checked state carries into the user step.
    rows.push_back({"radio button",
        [](QWidget* p, TLog& log) {
            auto* r = new TRadioButton(p);
            r->setText("Auto");
            r->OnClick = Logger(log, "OnClick");
            return r;
        },
        [](QWidget* w) { As<TRadioButton>(w)->SetChecked(false); }, {},
        [](QWidget* w) { As<TRadioButton>(w)->SetChecked(true); }, {"OnClick"},
        // Already checked by the previous step: the user's click changes nothing.
        [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2)); }, {}});

    // Both code steps leave the button unchecked, so the user's click is the one that checks it
    // and runs OnClick once.
    rows.push_back({"radio button, user checks",
        [](QWidget* p, TLog& log) {
            auto* r = new TRadioButton(p);
            r->setText("Personnalisée");
            r->OnClick = Logger(log, "OnClick");
            return r;
        },
        [](QWidget* w) { As<TRadioButton>(w)->SetChecked(false); }, {},
        [](QWidget* w) { As<TRadioButton>(w)->SetChecked(false); }, {},
        [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2)); }, {"OnClick"}});

    // The text is set before OnChange is attached. Setting the same text runs nothing and "Autre"
    // runs OnChange once. Typing "ab" runs it once per keystroke, giving two entries.
    rows.push_back({"edit",
        [](QWidget* p, TLog& log) {
            auto* e = new TEdit(p);
            e->SetText("Texte");
            e->OnChange = Logger(log, "OnChange");
            return e;
        },
        [](QWidget* w) { As<TEdit>(w)->SetText("Texte"); }, {},
        [](QWidget* w) { As<TEdit>(w)->SetText("Autre"); }, {"OnChange"},
        [](QWidget* w) { QTest::keyClicks(w, "ab"); }, {"OnChange", "OnChange"}});

    // Bounds 8 to 72 and value 16 are set before the handler is attached. SetOther moves 16 to 20,
    // one OnChange. The Up key, sent after setFocus, steps from 20 and runs OnChange once more.
    rows.push_back({"spin edit",
        [](QWidget* p, TLog& log) {
            auto* s = new TRxSpinEdit(p);
            s->SetBounds(8, 72);
            s->SetValue(16);
            s->OnChange = Logger(log, "OnChange");
            return s;
        },
        // 16.9 truncates to 16: the text does not change.
        [](QWidget* w) { As<TRxSpinEdit>(w)->SetValue(16.9); }, {},
        [](QWidget* w) { As<TRxSpinEdit>(w)->SetValue(20); }, {"OnChange"},
        [](QWidget* w) {
            As<TRxSpinEdit>(w)->setFocus();
            QTest::keyClick(w, Qt::Key_Up);
        },
        {"OnChange"}});

    // Code never runs OnClick here, even when SetItemIndex(1) moves the selection from none to the
    // second item. visualItemRect is in viewport coordinates, so the click goes to viewport().
    // Focus is sent first, and OnEnter must precede OnClick.
    rows.push_back({"list box",
        [](QWidget* p, TLog& log) {
            auto* l = new TListBox(p);
            l->resize(120, 80);
            l->Add("Texte #1");
            l->Add("Texte #2");
            l->OnClick = Logger(log, "OnClick");
            l->OnEnter = Logger(log, "OnEnter");
            return l;
        },
        [](QWidget* w) { As<TListBox>(w)->SetItemIndex(-1); }, {},
        [](QWidget* w) { As<TListBox>(w)->SetItemIndex(1); }, {},
        [](QWidget* w) {
            auto* l = As<TListBox>(w);
            SendFocusIn(l);
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
        },
        {"OnEnter", "OnClick"}});

    // Starts at index 0. SetItemIndex(2) changes the selection yet runs nothing. The Up key then
    // moves from index 2 to 1 and must run OnEnter, OnClick and OnChange in that order.
    rows.push_back({"drop-down list",
        [](QWidget* p, TLog& log) {
            auto* c = new TComboBox(p);
            c->SetItems({"Aucun", "Zoom avant", "Zoom arrière"});
            c->SetItemIndex(0);
            c->OnChange = Logger(log, "OnChange");
            c->OnClick = Logger(log, "OnClick");
            c->OnEnter = Logger(log, "OnEnter");
            return c;
        },
        [](QWidget* w) { As<TComboBox>(w)->SetItemIndex(0); }, {},
        [](QWidget* w) { As<TComboBox>(w)->SetItemIndex(2); }, {},
        [](QWidget* w) {
            SendFocusIn(w);
            QTest::keyClick(w, Qt::Key_Up);
        },
        {"OnEnter", "OnClick", "OnChange"}});

    // No index is set at creation. "tahoma" finds "Tahoma" because IndexOfText ignores case, as
    // the next test also checks. Selecting it by code runs nothing. Down from it runs OnEnter then
    // OnChange, with no OnClick attached.
    rows.push_back({"font combo",
        [](QWidget* p, TLog& log) {
            auto* c = new TFontComboBox(p);
            c->SetItems({"Arial", "Tahoma", "Verdana"});
            c->OnChange = Logger(log, "OnChange");
            c->OnEnter = Logger(log, "OnEnter");
            return c;
        },
        [](QWidget* w) { As<TFontComboBox>(w)->SetItemIndex(-1); }, {},
        [](QWidget* w) { auto* c = As<TFontComboBox>(w);
            c->SetItemIndex(c->IndexOfText("tahoma"));
        }, {},
        [](QWidget* w) {
            SendFocusIn(w);
            QTest::keyClick(w, Qt::Key_Down);
        },
        {"OnEnter", "OnChange"}});

    // Unlike the list and combo boxes, a tree runs both handlers on a change made by code.
    // Reselecting node 0 runs nothing, selecting node 1 runs OnChanging then OnChange, and
    // clicking node 2 does the same.
    rows.push_back({"tree view",
        [](QWidget* p, TLog& log) {
            auto* t = new TTreeView(p);
            t->resize(150, 100);
            t->Add("alternance 1");
            t->Add("alternance 2");
            t->Add("alternance 3");
            t->SetSelected(t->Node(0));
            // Leaves its bool as it gets it, and the row expects OnChange afterwards, so a change
            // goes ahead when OnChanging does not refuse it.
            t->OnChanging = [&log](QObject*, TTreeNode*, bool&) { log.push_back("OnChanging"); };
            t->OnChange = [&log](QObject*, TTreeNode*) { log.push_back("OnChange"); };
            return t;
        },
        [](QWidget* w) { As<TTreeView>(w)->SetSelected(As<TTreeView>(w)->Node(0)); }, {},
        [](QWidget* w) { As<TTreeView>(w)->SetSelected(As<TTreeView>(w)->Node(1)); }, {"OnChanging", "OnChange"},
        [](QWidget* w) {
            auto* t = As<TTreeView>(w);
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->Node(2)).center());
        },
        {"OnChanging", "OnChange"}});

    // Range 1 to 15, starting at 8. SetPosition(8) changes nothing. 99 is clamped to 15 and runs
    // OnChange, and Left from 15 moves it down and runs OnChange once more.
    rows.push_back({"track bar",
        [](QWidget* p, TLog& log) {
            auto* t = new TTrackBar(p);
            t->SetMin(1);
            t->SetMax(15);
            t->SetPosition(8);
            t->OnChange = Logger(log, "OnChange");
            return t;
        },
        [](QWidget* w) { As<TTrackBar>(w)->SetPosition(8); }, {},
        // 99 clamps to 15.
        [](QWidget* w) { As<TTrackBar>(w)->SetPosition(99); }, {"OnChange"},
        [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left); }, {"OnChange"}});

    // Setting the starting colour again runs nothing, and clWhite runs OnChange. In the user step,
    // picking white again logs nothing and picking black logs OnChange. The default button then
    // logs OnDefaultSelect, so the step expects exactly those two entries.
    rows.push_back({"colour picker",
        [](QWidget* p, TLog& log) {
            auto* c = new TColorPickerButton(p);
            c->SetSelectionColor(0x00C4FFC4);
            c->OnChange = Logger(log, "OnChange");
            c->OnDefaultSelect = Logger(log, "OnDefaultSelect");
            return c;
        },
        [](QWidget* w) { As<TColorPickerButton>(w)->SetSelectionColor(0x00C4FFC4); }, {},
        [](QWidget* w) { As<TColorPickerButton>(w)->SetSelectionColor(clWhite); }, {"OnChange"},
        [](QWidget* w) {
            auto* c = As<TColorPickerButton>(w);
            QTest::mouseClick(c, Qt::LeftButton);
            // ASSERT_TRUE returns from this lambda only. The loop still compares the log, which
            // then fails as well.
            ASSERT_TRUE(DroppedDown(*c));
            // The colour it already has (white, the last cell), another
            // colour (black, the first), then the "Autres couleurs..." button.
            c->Popup()->findChild<QToolButton*>("cell39")->click();
            EXPECT_FALSE(DroppedDown(*c));
            // Picking a cell closes the grid, so code opens it again before each further pick.
            c->DropDown();
            c->Popup()->findChild<QToolButton*>("cell0")->click();
            EXPECT_EQ(c->SelectionColor(), clBlack);
            c->DropDown();
            auto* more = c->Popup()->findChild<QPushButton*>("defaultButton");
            // The button is found by object name. Its caption is checked so the click goes to the
            // button the row means.
            ASSERT_EQ(more->text(), QString("Autres couleurs..."));
            more->click();
            EXPECT_FALSE(DroppedDown(*c));
        },
        {"OnChange", "OnDefaultSelect"}});

    return rows;
}

}  // namespace

// Each row gets a new window, control and log, so no state leaks between rows. Within a row the
// three steps run in order on one control. The log is cleared between them, so each comparison
// sees only that step's handlers.
TEST(UiEventRules, EachControlFiresAsThePlatformDoes)
{
    for (const TEventRow& row : EventTable()) {
        SCOPED_TRACE(row.Control);
        QWidget window;
        window.resize(300, 200);
        TLog log;
        QWidget* control = row.Make(&window, log);
        control->move(10, 10);
        control->show();
        window.show();
        // Clicks and key presses need a window on screen. HangGuardMs bounds the wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::HangGuardMs));
        // Drops whatever building and showing the control logged.
        log.clear();

        row.SetSame(control);
        EXPECT_EQ(log, row.SameFires) << "set by code to the value it has";
        log.clear();
        row.SetOther(control);
        EXPECT_EQ(log, row.OtherFires) << "set by code to another value";
        log.clear();
        row.User(control);
        EXPECT_EQ(log, row.UserFires) << "by the user";
    }
}

// Out-of-range indices are not clamped: 5 on a two-item list and 2 on a two-item combo both leave
// -1. Deleting the selected item or node leaves no selection rather than moving it to a neighbour.
// A track bar clamps -4 to its minimum of 1.
TEST(UiEventRules, CodeChangesLandInTheControls)
{
    QWidget window;
    auto* list = new TListBox(&window);
    list->SetItems({"a", "b"});
    list->SetItemIndex(5);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->Delete(1);
    EXPECT_EQ(list->ItemIndex(), -1) << "deleting the selected item leaves none";

    auto* combo = new TComboBox(&window);
    combo->SetItems({"x", "y"});
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), QString("y"));
    // Finds "x" from "X", so the lookup ignores case.
    EXPECT_EQ(combo->IndexOfText("X"), 0);

    auto* tree = new TTreeView(&window);
    TTreeNode* a = tree->Add("a");
    TTreeNode* b = tree->Add("b");
    tree->SetSelected(b);
    EXPECT_EQ(tree->IndexOf(tree->Selected()), 1);
    tree->Delete(b);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->IndexOf(a), 0);

    auto* track = new TTrackBar(&window);
    track->SetMin(1);
    track->SetMax(15);
    track->SetPosition(-4);
    EXPECT_EQ(track->Position(), 1);
}

// OnChanging gets the node about to be selected while Selected() still returns the old one, so
// both names can be logged. With allow false the first request is refused, the selection stays on
// "un" and OnChange does not run. The second request is allowed and runs both handlers.
TEST(UiEventRules, TreeChangingCanRefuseAndSeesTheOldSelection)
{
    TTreeView tree;
    TTreeNode* first = tree.Add("un");
    TTreeNode* second = tree.Add("deux");
    tree.SetSelected(first);
    TLog log;
    bool allow = false;
    tree.OnChanging = [&](QObject*, TTreeNode* node, bool& allowChange) {
        log.push_back("changing " + TTreeView::NodeText(node).toStdString() + " from " +
                      TTreeView::NodeText(tree.Selected()).toStdString());
        allowChange = allow;
    };
    tree.OnChange = [&](QObject*, TTreeNode* node) { log.push_back("change " + TTreeView::NodeText(node).toStdString()); };

    tree.SetSelected(second);
    EXPECT_EQ(tree.Selected(), first);
    allow = true;
    tree.SetSelected(second);
    EXPECT_EQ(tree.Selected(), second);
    EXPECT_EQ(log, (TLog{"changing deux from un", "changing deux from un", "change deux"}));
}

// Three buttons share panel and one sits alone on otherPanel. Checking by code runs OnClick only
// for the button being checked. The siblings it unchecks run nothing, and the button on the other
// parent stays checked.
TEST(UiRadioButtons, CheckingOneUnchecksItsSiblingsSilently)
{
    QWidget panel;
    QWidget otherPanel;
    TLog log;
    auto make = [&log](QWidget* parent, const char* name) {
        auto* r = new TRadioButton(parent);
        r->setObjectName(name);
        // Checks that the sender is this handler's own button, so a click reported for a sibling
        // fails here.
        r->OnClick = [&log, r](QObject* sender) {
            EXPECT_EQ(sender, r);
            log.push_back(r->objectName().toStdString());
        };
        return r;
    };
    TRadioButton* color = make(&panel, "rbColor");
    TRadioButton* texture = make(&panel, "rbTexture");
    TRadioButton* grad = make(&panel, "rbgrad");
    TRadioButton* loopForever = make(&otherPanel, "forever");

    color->SetChecked(true);
    loopForever->SetChecked(true);
    texture->SetChecked(true);
    EXPECT_EQ(log, (TLog{"rbColor", "forever", "rbTexture"}));
    EXPECT_FALSE(color->Checked());
    EXPECT_TRUE(texture->Checked());
    EXPECT_FALSE(grad->Checked());
    EXPECT_TRUE(loopForever->Checked()) << "a radio of another parent is not a sibling";

    log.clear();
    // Unchecking by code runs nothing and leaves no button of the panel checked.
    texture->SetChecked(false);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(texture->Checked());

    // The user: the unchecked button checks and clicks, the siblings go quiet.
    panel.show();
    // grad is checked first so the click on color has a sibling to uncheck. The log is cleared
    // afterwards, so only the click counts.
    grad->SetChecked(true);
    log.clear();
    // Large enough for the click point (5, 10) to fall inside.
    color->resize(100, 20);
    QTest::mouseClick(color, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(log, (TLog{"rbColor"}));
    EXPECT_TRUE(color->Checked());
    EXPECT_FALSE(grad->Checked());
}

TEST(UiSpinEdit, CodeClampsAndTruncatesTypingDoesNot)
{
    struct Case {
        const char* What;
        double Set;
        int Value;
        const char* Text;
    };
    const Case cases[] = {
        {"inside", 20, 20, "20"},
        {"truncated toward zero", 20.99, 20, "20"},
        {"below", 3, 8, "8"},
        {"above", 500, 72, "72"},
        {"negative fraction truncates before clamping", -0.5, 8, "8"},
        {"huge", 1e99, 72, "72"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh control per case, so no value carries over.
        TRxSpinEdit spin;
        spin.SetBounds(8, 72);
        spin.SetValue(c.Set);
        EXPECT_EQ(spin.Value(), c.Value);
        EXPECT_EQ(spin.Text(), QString(c.Text));
    }

    // No bounds when both are equal (position spin edits).
    TRxSpinEdit unbounded;
    // Truncated toward zero, -1234.7 becomes -1234, and nothing clamps it.
    unbounded.SetValue(-1234.7);
    EXPECT_EQ(unbounded.Value(), -1234);

    QWidget window;
    // Parented to a shown window so it can take focus and key events.
    auto* spin = new TRxSpinEdit(&window);
    spin->SetBounds(8, 72);
    spin->SetValue(16);
    std::vector<QString> texts;
    spin->OnChange = [&](QObject*) { texts.push_back(spin->Text()); };
    window.show();
    spin->setFocus();
    // Selects "16" so the typing replaces it.
    spin->selectAll();
    // "1" is below the minimum of 8 yet stays, so each of the three keystrokes yields one OnChange
    // with the text so far.
    QTest::keyClicks(spin, "100");
    EXPECT_EQ(texts, (std::vector<QString>{"1", "10", "100"})) << "one OnChange per keystroke";
    EXPECT_EQ(spin->Value(), 100) << "typing is not clamped";

    // Text that is no integer keeps the last integer value.
    texts.clear();
    spin->selectAll();
    // Clearing the text leaves Value at 100, the last integer it held.
    QTest::keyClick(spin, Qt::Key_Backspace);
    EXPECT_EQ(spin->Text(), QString());
    EXPECT_EQ(spin->Value(), 100);
    QTest::keyClicks(spin, "x");
    EXPECT_EQ(spin->Text(), QString()) << "letters are refused";

    // The arrows step from the value and clamp.
    texts.clear();
    // The text is empty, yet the step starts from Value 100 and clamps to 72, giving one OnChange
    // with "72".
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 72);
    EXPECT_EQ(texts, (std::vector<QString>{"72"}));
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(texts.size(), 1u) << "at the bound the text does not change";
    // SetValue(8) runs OnChange itself, hence the clear after it. Down at the minimum leaves text
    // and value as they are.
    spin->SetValue(8);
    texts.clear();
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(spin->Value(), 8);

    // Leaving the control puts a typed value back within the bounds.
    spin->selectAll();
    // "5" is below the minimum and stays until focus leaves.
    QTest::keyClicks(spin, "5");
    texts.clear();
    // A focus-out sent directly clamps 5 up to 8 and runs OnChange once.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &out);
    EXPECT_EQ(spin->Value(), 8);
    EXPECT_EQ(texts, (std::vector<QString>{"8"}));
}

// Accept sees each proposed text. Typing "abcde" passes "a", "ab" and "abc", three OnChange calls.
// It refuses the four-character texts the last two keys would make. SetText bypasses Accept and
// runs OnChange once more.
TEST(UiEdit, AcceptRefusesUserInputButNotCode)
{
    QWidget window;
    auto* edit = new TEdit(&window);
    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    edit->Accept = [](const QString& t) { return t.size() <= 3; };
    window.show();
    edit->setFocus();
    QTest::keyClicks(edit, "abcde");
    EXPECT_EQ(edit->Text(), QString("abc"));
    EXPECT_EQ(changes, 3);
    edit->SetText("longer text");
    EXPECT_EQ(edit->Text(), QString("longer text"));
    EXPECT_EQ(changes, 4);
}

// The reference timer has the same 20 ms interval, so once it fires twice the timer under test
// would have fired if enabled. Waiting for three calls after enabling shows it repeats. After
// disabling, a second reference wait must leave the count where it stopped.
TEST(UiTimer, FiresRepeatedlyWhileEnabled)
{
    TTimer timer;
    timer.SetInterval(20);
    int fired = 0;
    timer.OnTimer = [&](QObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++fired;
    };
    ASSERT_TRUE(test::ReferenceTimerFiredTwice(20));
    EXPECT_EQ(fired, 0) << "disabled in the layout";
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, test::HangGuardMs));
    timer.SetEnabled(false);
    // Taken right after disabling, so any later call shows as a difference.
    const int atStop = fired;
    ASSERT_TRUE(test::ReferenceTimerFiredTwice(20));
    EXPECT_EQ(fired, atStop);

    // A handler that disables its timer makes it one-shot.
    TTimer once;
    once.SetInterval(10);
    int onceFired = 0;
    // Disabling from inside OnTimer stops the timer before it can come due again, so exactly one
    // call is expected.
    once.OnTimer = [&](QObject*) {
        once.SetEnabled(false);
        ++onceFired;
    };
    once.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onceFired >= 1; }, test::HangGuardMs));
    // A reference with once's 10 ms interval confirms no second call was pending.
    ASSERT_TRUE(test::ReferenceTimerFiredTwice(10));
    EXPECT_EQ(onceFired, 1);
}

// SetExceptionHandler returns the handler it replaces, which is restored at the end. An error
// thrown from a handler started by the user's click reaches the installed handler with a period
// appended, and the click's effect stays. An error from a handler run by code propagates out of
// SetChecked, and the installed handler is not called.
TEST(UiErrors, UserEventErrorsReachTheHandlerCodeEventErrorsReachTheCaller)
{
    std::vector<QString> errors;
    TExceptionHandler previous = SetExceptionHandler([&](std::exception_ptr e) { errors.push_back(ExceptionText(e)); });

    QWidget window;
    auto* box = new TCheckBox(&window);
    box->resize(100, 20);
    box->OnClick = [](QObject*) { throw EConvertError("'abc' n'est pas une valeur entière correcte"); };
    window.show();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QString("'abc' n'est pas une valeur entière correcte."));
    // The box stays checked although OnClick threw.
    EXPECT_TRUE(box->Checked()) << "the program goes on";

    EXPECT_THROW(box->SetChecked(false), EConvertError);
    EXPECT_EQ(errors.size(), 1u);

    SetExceptionHandler(previous);
}

// Each OnClick logs the index at the time it runs. Focus alone selects and logs nothing. Clicking
// item 1 twice logs "1" twice, so a click runs OnClick even without a change. The first Down moves
// to 2 and logs it; the second, at the last item, logs nothing.
TEST(UiListBox, FocusSelectsNothingClicksAndKeysRunOnClick)
{
    QWidget window;
    auto* list = new TListBox(&window);
    list->resize(120, 80);
    list->SetItems({"Image #1", "Image #2", "Image #3"});
    TLog log;
    list->OnClick = [&](QObject*) { log.push_back(std::to_string(list->ItemIndex())); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::HangGuardMs));

    SendFocusIn(list);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_TRUE(log.empty());

    // Item rectangles are in viewport coordinates, so the clicks go to the viewport.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);   // already the last item
    EXPECT_EQ(log, (TLog{"1", "1", "2"}));
}

// The label is a child of the panel, and a click on it runs only the label's OnClick. The point
// (180, 80) lies in the panel outside the label's rectangle, from (10, 10) to (160, 30), so it
// runs only the panel's.
TEST(UiLabelsAndPanels, AClickOnALabelIsNotAClickOnItsPanel)
{
    QWidget window;
    auto* panel = new TPanel(&window);
    panel->setGeometry(0, 0, 200, 100);
    auto* link = new TLabel(panel);
    link->setText("Créer une nouvelle bannière");
    link->setGeometry(10, 10, 150, 20);
    TLog log;
    panel->OnClick = Logger(log, "panel");
    link->OnClick = Logger(log, "label");
    link->OnMouseEnter = Logger(log, "enter");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::HangGuardMs));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(180, 80));
    EXPECT_EQ(log, (TLog{"label", "panel"}));
}
