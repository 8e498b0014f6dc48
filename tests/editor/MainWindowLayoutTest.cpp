// The main window as a user sees it: the laid-out geometry of the preview,
// the side column, the banner size dialog, the menus and the balloon tips,
// with the clicks and keys going through the window as a user's do.

#include "EditingFixture.h"
#include "UserInput.h"
#include "common/BalloonTips.h"

#include "editor/ResizeForm.h"
#include "platform/system/Registry.h"
#include "ui/FormStorage.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>

namespace qv::test {
namespace {

class MainWindowLayout : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        F->show();
        Settle();
    }

    // A click of the user at a point of a widget: it goes through the
    // window, which hands it to whatever control is there.
    static void ClickAt(QWidget* w, QPoint at)
    {
        QWidget* window = w->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, at));
        Settle();
    }
    static void Click(QWidget* w) { ClickAt(w, w->rect().center()); }
    // A tip timer's time has come. The tip it shows, if any, stays until
    // the test's steps withdraw it, however long they take.
    void Fire(TTimer* timer)
    {
        timer->SetEnabled(true);
        timer->OnTimer(timer);
        HoldTip(*F->bh);
        Settle();
    }

    // A rectangle of a widget in the window's coordinates.
    QRect InWindow(const QWidget* w) const { return QRect(w->mapTo(F, QPoint(0, 0)), w->size()); }
    static QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    // Places the window so that its bottom right corner is the screen's.
    void WindowInBottomRightCorner()
    {
        const QRect screen = F->screen()->availableGeometry();
        F->move(screen.right() + 1 - F->width(), screen.bottom() + 1 - F->height());
        Settle();
    }

    std::map<QString, QRect> EditorGeometry() const
    {
        std::map<QString, QRect> g;
        for (QWidget* w : std::initializer_list<QWidget*>{F->CoolBar, F->mainpanel, F->DesignTopBar, F->box, F->img32,
                                                          F->panelitems, F->SidePanel, F->panelback, F->pnlbord,
                                                          F->Pnlhelp, F->Statusbar})
            g[w->objectName()] = InWindow(w);
        g[QStringLiteral("window")] = F->geometry();
        return g;
    }
};

// ---- Preview -------------------------------------------------------------------

TEST_F(MainWindowLayout, PreviewFillsTheMiddleAndFermerGivesTheEditorBackUnchanged)
{
    NewBanner(1, CustomFormatIndex, 300, 250);
    Settle();
    ASSERT_EQ(F->size(), QSize(963, 681));
    const auto before = EditorGeometry();

    Key(F, Qt::Key_F7);
    ASSERT_FALSE(F->Previewpanel->isHidden());
    ASSERT_TRUE(F->mainpanel->isHidden());
    // The bars keep their heights; the preview takes everything between.
    EXPECT_EQ(InWindow(F->CoolBar), before.at("CoolBar"));
    EXPECT_EQ(InWindow(F->Statusbar), before.at("Statusbar"));
    const QRect middle(0, before.at("CoolBar").bottom() + 1, F->width(),
                       before.at("Statusbar").top() - before.at("CoolBar").bottom() - 1);
    EXPECT_EQ(InWindow(F->Previewpanel), middle);
    EXPECT_EQ(F->PreviewBar->height(), 31);
    EXPECT_EQ(InWindow(F->PreviewBar).bottom(), middle.bottom());
    // The whole banner shows, every one of its 250 rows.
    ASSERT_EQ(F->prv->size(), QSize(300, 250));
    EXPECT_TRUE(F->prvpan->rect().contains(F->prv->geometry()))
        << F->prv->geometry().y() << " in " << F->prvpan->height();

    Click(F->closeprvbtn);
    ASSERT_TRUE(F->Previewpanel->isHidden());
    EXPECT_EQ(EditorGeometry(), before);
}

// ---- Side panels -----------------------------------------------------------------

struct TSidePanel {
    TPanel* panel;
    QWidget* header;
    QWidget* caption;
    int open, closed;
};

std::vector<TSidePanel> SidePanels(TMainform* f)
{
    return {{f->panelback, f->backHeader, f->Headbacklab, 227, 16},
            {f->pnlbord, f->bordHeader, f->headbordlab, 109, 16},
            {f->Pnlhelp, f->helpHeader, f->headhelplab, 188, 19}};
}

TEST_F(MainWindowLayout, SideColumnIsSpecifiedWidthWithPanelsStackedWithoutGaps)
{
    NewBanner(2, 0);
    Settle();
    EXPECT_EQ(F->SidePanel->width(), 176);
    int y = 0;
    for (const TSidePanel& p : SidePanels(F)) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        EXPECT_EQ(p.panel->geometry(), QRect(0, y, 176, p.open));
        y += p.open;
        // An open panel shows its controls whole.
        for (QWidget* w : p.panel->findChildren<QWidget*>()) {
            if (w->isVisible() && w != F->Help) {
                EXPECT_TRUE(p.panel->rect().contains(QRect(w->mapTo(p.panel, QPoint(0, 0)), w->size())))
                    << w->objectName().toStdString();
            }
        }
    }
}

TEST_F(MainWindowLayout, ACollapsedPanelShowsItsHeaderAloneAndOpensFromAnyPointOfIt)
{
    NewBanner(2, 0);
    Settle();
    for (const TSidePanel& p : SidePanels(F)) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        Click(p.caption);
        ASSERT_EQ(p.panel->height(), p.closed);
        const QRect header(p.header->mapTo(p.panel, QPoint(0, 0)), p.header->size());
        EXPECT_EQ(header, QRect(0, 0, 176, 16));
        // What the panel shows of its content lies below the header: no
        // control covers or shows through it.
        for (QWidget* w : p.panel->findChildren<QWidget*>()) {
            if (!w->isVisible() || w == p.header || p.header->isAncestorOf(w))
                continue;
            const QRect shown = QRect(w->mapTo(p.panel, QPoint(0, 0)), w->size()) & p.panel->rect();
            EXPECT_FALSE(shown.intersects(header)) << w->objectName().toStdString();
        }
        const QImage look = p.panel->grab().toImage();
        // Its header row opens it wherever it is clicked, its right end too.
        for (int x : {header.width() - 2, header.width() / 2, 2}) {
            ClickAt(p.panel, QPoint(x, 8));
            EXPECT_EQ(p.panel->height(), p.open) << "click at x = " << x;
            Click(p.caption);
            ASSERT_EQ(p.panel->height(), p.closed);
        }
        // Picture of a collapsed header, for looking at.
        look.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/collapsed-%1.png").arg(p.panel->objectName()));
        Click(p.caption);
    }
}

// ---- Banner size dialog -------------------------------------------------------------

TEST_F(MainWindowLayout, SizeFieldsShowEveryDigitOfEveryAllowedSize)
{
    NewBanner(1, 3);  // 728 x 90
    Settle();
    std::vector<QString> shown;
    Dialogs->AnswerModal([&](QDialog* form) {
        form->show();
        Settle();
        // No live preview of the huge sizes typed below.
        resizeform->prevcheck->setChecked(false);
        for (TRxSpinEdit* field : {resizeform->bannerwidth, resizeform->bannerheight}) {
            QLineEdit* edit = field->findChild<QLineEdit*>();
            for (const QString& typed : {QString(), QStringLiteral("4096"), QStringLiteral("1")}) {
                if (!typed.isEmpty())
                    TypeInto(edit, typed);
                const QString text = edit->text();
                shown.push_back(text);
                // With the cursor at either end the text does not scroll:
                // its first and its last digit are both in sight.
                const QRect area = edit->contentsRect();
                for (int cursor : {0, int(text.size())}) {
                    edit->setCursorPosition(cursor);
                    EXPECT_EQ(edit->cursorPositionAt(QPoint(area.left() + 1, area.center().y())), 0) << text.toStdString();
                    EXPECT_EQ(edit->cursorPositionAt(QPoint(area.right() - 1, area.center().y())), text.size())
                        << text.toStdString();
                }
                EXPECT_GE(area.width() - 4, edit->fontMetrics().horizontalAdvance(text)) << text.toStdString();
            }
        }
        QImage(form->grab().toImage()).save(QStringLiteral(QV_TEST_OUTPUT_DIR "/size-dialog.png"));
        form->hide();
        return int(mrCancel);
    });
    F->MODIF->trigger();
    EXPECT_EQ(shown, (std::vector<QString>{"728", "4096", "1", "90", "4096", "1"}));
}

// ---- The window's own size -------------------------------------------------------------

TEST_F(MainWindowLayout, ChoosingTextsCompositionsAndPagesNeverWidensTheWindow)
{
    const QSize client(963, 681);
    for (int composition = 1; composition <= 3; ++composition) {
        SCOPED_TRACE(composition);
        NewBanner(composition, 0);
        Settle();
        EXPECT_EQ(F->size(), client);
        for (int row = 0; row < F->Texts->count(); ++row) {
            Click(F->Texts->viewport());  // focus
            ClickAt(F->Texts->viewport(), F->Texts->visualItemRect(F->Texts->item(row)).center());
            ASSERT_EQ(F->Texts->ItemIndex(), row);
            EXPECT_EQ(F->size(), client) << "text " << row;
        }
        QTabBar* tabs = F->Pages->tabBar();
        for (int page = tabs->count() - 1; page >= 0; --page) {
            if (!tabs->isTabVisible(page))
                continue;  // no pictures in composition 1
            ClickAt(tabs, tabs->tabRect(page).center());
            ASSERT_EQ(F->Pages->currentIndex(), page);
            EXPECT_EQ(F->size(), client) << "page " << page;
        }
    }
    // What the placement stores is that size too.
    F->close();
    const QString stored = TRegIniFile(TMainform::ProgramRegistryKey())
                               .ReadString(F->fp->IniSection, QStringLiteral("NormPos"), QString());
    const QStringList edges = stored.split(QLatin1Char(','));
    ASSERT_EQ(edges.size(), 4);
    EXPECT_EQ(edges[2].toInt() - edges[0].toInt(), client.width());
    EXPECT_EQ(edges[3].toInt() - edges[1].toInt(), client.height());
}

// ---- Menus ------------------------------------------------------------------------

// Pixels of an item that are text-coloured: blue (the look of the enabled
// items) or any other colour darker than the menu's background.
struct TInk {
    int Blue = 0;
    int Other = 0;
};

TInk InkOf(const QImage& menu, const QRect& item)
{
    TInk ink;
    const QColor background = menu.pixelColor(item.left() + 1, item.top() + 1);
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x) {
            const QColor c = menu.pixelColor(x, y);
            if (c.blue() - std::max(c.red(), c.green()) > 100)
                ++ink.Blue;
            else if (c.lightness() < background.lightness() - 40)
                ++ink.Other;
        }
    return ink;
}

TEST_F(MainWindowLayout, DisabledMenuItemsAreGreyAndEnabledOnesBlue)
{
    NewBanner(1, 0);
    MarkUnmodified();  // "Enregister" disabled
    Settle();
    F->FileMn->popup(F->mapToGlobal(QPoint(10, 10)));
    Settle();
    ASSERT_FALSE(F->Sv->isEnabled());
    ASSERT_TRUE(F->Newproject1->isEnabled());
    const QImage look = F->FileMn->grab().toImage();
    look.save(QStringLiteral(QV_TEST_OUTPUT_DIR "/file-menu.png"));
    const TInk enabled = InkOf(look, F->FileMn->actionGeometry(F->Newproject1));
    const TInk disabled = InkOf(look, F->FileMn->actionGeometry(F->Sv));
    EXPECT_GT(enabled.Blue, 20);
    EXPECT_EQ(disabled.Blue, 0);
    EXPECT_GT(disabled.Other, 20) << "the disabled item's text is drawn";
    F->FileMn->hide();
    EXPECT_EQ(F->FileMn->font().family(), "Arial");
}

// ---- Balloon tips --------------------------------------------------------------------

// Whether a tip is next to its control: above or below it, across from it.
bool NextTo(const QRect& tip, const QRect& control)
{
    const bool across = tip.left() <= control.right() && tip.right() >= control.left();
    return across && (tip.top() == control.bottom() + 1 || tip.bottom() == control.top() - 1);
}

TEST_F(MainWindowLayout, PreviewTipPointsAtFermerOnceLaidOutInsideTheScreen)
{
    NewBanner(1, 0);
    WindowInBottomRightCorner();
    Key(F, Qt::Key_F7);
    ASSERT_TRUE(TipShowing(*F->bh));
    HoldTip(*F->bh);
    const QRect tip = F->bh->Window()->geometry();
    const QRect button = OnScreen(F->closeprvbtn);
    EXPECT_TRUE(F->closeprvbtn->screen()->availableGeometry().contains(tip));
    EXPECT_TRUE(NextTo(tip, button)) << "tip " << tip.x() << "," << tip.y() << " button " << button.x() << ","
                                     << button.y();
    // A click on the button goes to the button, and the tip goes.
    Click(F->closeprvbtn);
    EXPECT_TRUE(F->Previewpanel->isHidden());
    EXPECT_FALSE(TipShowing(*F->bh));
}

TEST_F(MainWindowLayout, TipsFollowTheirControlAndLeaveWithIt)
{
    NewBanner(1, 0);
    Settle();
    // Shown next to the text field; the window moves, the tip with it.
    Fire(F->Timer1);
    ASSERT_TRUE(TipShowing(*F->bh));
    EXPECT_TRUE(NextTo(F->bh->Window()->geometry(), OnScreen(F->Txt)));
    F->move(F->pos() + QPoint(-30, -20));
    Settle();
    EXPECT_TRUE(NextTo(F->bh->Window()->geometry(), OnScreen(F->Txt)));
    // The page goes (from the keyboard: no click withdraws the tip here):
    // so does the tip, and it does not come back.
    QTabBar* tabs = F->Pages->tabBar();
    QTest::keyClick(tabs, Qt::Key_Right);
    Settle();
    ASSERT_NE(F->Pages->currentIndex(), 0);
    EXPECT_FALSE(TipShowing(*F->bh));
    // A tip about a control that is not on screen is not shown.
    Fire(F->Timer1);
    EXPECT_FALSE(TipShowing(*F->bh));
    ClickAt(tabs, tabs->tabRect(0).center());
    EXPECT_FALSE(TipShowing(*F->bh));

    // The new-banner dialog's tip: not after the dialog has gone, and gone
    // with the dialog.
    Fire(F->tim);
    EXPECT_FALSE(TipShowing(*F->bh));
    NewForm->show();
    Settle();
    Fire(F->tim);
    ASSERT_TRUE(TipShowing(*F->bh));
    EXPECT_TRUE(NextTo(F->bh->Window()->geometry(), OnScreen(NewForm->formatcombo)));
    NewForm->hide();
    Settle();
    EXPECT_FALSE(TipShowing(*F->bh));
}

// Where the X server sends a click under a tip is the window tests' (label
// x11); here, Qt's own choice of the widget under a point, and the tip's
// end at a click.
TEST_F(MainWindowLayout, ATipIsNoWidgetOfClicksAndAClickWithdrawsIt)
{
    NewBanner(1, 0);
    Settle();
    Fire(F->Timer1);
    ASSERT_TRUE(TipShowing(*F->bh));
    QWidget* tip = F->bh->Window();
    // What is under the tip is what a click there reaches.
    const QPoint inTip = tip->geometry().center();
    QWidget* under = QApplication::widgetAt(inTip);
    EXPECT_TRUE(under == nullptr || under->window() != tip);
    // A click anywhere goes to its control and withdraws the tip.
    Click(F->shadowbox);
    EXPECT_TRUE(F->shadowbox->isChecked());
    EXPECT_FALSE(TipShowing(*F->bh));
}

// ---- Stored window state ------------------------------------------------------------

TEST_F(MainWindowLayout, UnwritableSettingsGiveOneErrorBoxPerClose)
{
    NewBanner(1, 0);
    Settle();
    QFile blocker(FDir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetRegistryFileName(FDir.filePath("blocked/registry.ini"));
    const auto errorBoxes = [&] {
        int n = 0;
        for (const auto& call : Dialogs->CallsOf(TCallKind::Message))
            n += call.Type == TMsgDlgType::mtError;
        return n;
    };
    // A close that the unsaved-banner question cancels, then one that goes
    // on, then the window's end.
    F->Tbsave->setEnabled(true);
    Dialogs->AnswerMessage(mrOk);  // the error box
    Dialogs->AnswerMessage(mrCancel);
    EXPECT_FALSE(F->close());
    Settle();
    EXPECT_EQ(errorBoxes(), 1);
    Dialogs->AnswerMessage(mrOk);
    Dialogs->AnswerMessage(mrNo);
    EXPECT_TRUE(F->close());
    Settle();
    EXPECT_EQ(errorBoxes(), 2);
    FreeProgramWindows();
    EXPECT_EQ(errorBoxes(), 2);
    SetRegistryFileName(FDir.filePath("registry.ini"));
    StartProgram({});
    F = Mainform;
}

// ---- Welcome panel ------------------------------------------------------------------

TEST_F(MainWindowLayout, RecentLinksShowFileNamesAsTheyAre)
{
    // (What rich text would show as a bold "promo & été".)
    const QString name = QString::fromUtf8("<b>promo &amp; été.qvnt");
    TMainform::PushRecentFile(FDir.filePath(name));
    F->ShowRecentOnWelcome();
    Settle();
    ASSERT_TRUE(F->fl1->isVisible());
    EXPECT_EQ(F->fl1->text(), name);
    // Laid out as the literal text, markup characters and all.
    EXPECT_GE(F->fl1->sizeHint().width(), F->fl1->fontMetrics().horizontalAdvance(name));
}

TEST_F(MainWindowLayout, WelcomeHeadHasOnlyTheGreyFrameAroundIt)
{
    Settle();
    const QImage look = F->welcomepanel->grab().toImage();
    const QRect head = F->HeadPanel->geometry();
    const QColor grey(187, 187, 187);
    // The frame runs one pixel outside the head; the head's own edge is its
    // background.
    for (const QPoint& p : {QPoint(head.center().x(), head.top() - 1), QPoint(head.left() - 1, head.center().y()),
                            QPoint(head.center().x(), head.bottom() + 1), QPoint(head.right() + 1, head.center().y())})
        EXPECT_EQ(look.pixelColor(p), grey) << p.x() << "," << p.y();
    const QColor inside = look.pixelColor(head.center().x(), head.bottom() - 2);
    for (const QPoint& p : {QPoint(head.center().x(), head.top()), QPoint(head.left(), head.center().y()),
                            QPoint(head.center().x(), head.bottom()), QPoint(head.right(), head.center().y())})
        EXPECT_EQ(look.pixelColor(p), inside) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace qv::test
