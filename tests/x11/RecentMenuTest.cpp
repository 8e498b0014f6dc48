// The recent-file menus on the screen: the File menu's submenu pointed at,
// and the menu that the open button's arrow drops down. While the list is
// still empty, each shows that there is nothing to open, and once closed
// leaves the next click and keys to the window; once a project has been
// opened, each shows the project's entry, at every showing after that.

#include "XFixture.h"

#include <QFile>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace qv::test::x11 {
namespace {

class RecentMenuOnXServer : public XFixture {
protected:
    // Opens "Fichier" with its button and points at "Ouvrir les fichiers
    // récents" until the program has shown the submenu (a menu opens its
    // submenu when the pointer has rested on the item for a moment), runs
    // the steps, then closes the menus as a user does, with a click outside
    // them. The menu runs its own loop until it closes: the steps run from
    // within it.
    void PointAtTheRecentFiles(const std::function<void()>& steps)
    {
        bool done = false;
        QObject::connect(
            F->FileMn, &QMenu::aboutToShow, F->FileMn,
            [&] {
                QTimer::singleShot(0, F->FileMn, [&] {
                    const QPoint at =
                        F->FileMn->mapToGlobal(F->FileMn->actionGeometry(F->Fichier1->menuAction()).center());
                    int step = 0;
                    const bool shown = WaitUntil([&] { return Viewable(F->FileMn); }) && WaitUntil([&] {
                        MovePointer(at + QPoint(step++ % 2, 0));
                        return F->Fichier1->isVisible();
                    });
                    EXPECT_TRUE(shown) << "the program never showed the submenu";
                    if (shown)
                        steps();
                    ClickAt(Centre(F->Statusbar));
                    WaitUntil([&] { return !F->FileMn->isVisible(); });
                    done = true;
                });
            },
            Qt::SingleShotConnection);
        ClickAt(Centre(F->FileMnBtn));
        ASSERT_TRUE(WaitUntil([&] { return done && !F->FileMn->isVisible(); }));
        ASSERT_TRUE(WaitUntil([&] { return !Viewable(F->FileMn) && !Viewable(F->Fichier1); }));
    }
    // Drops the recent files down with a click on the open button's arrow,
    // runs the steps once the program has shown the menu, then closes it
    // with Escape. The menu runs its own loop until it closes: the steps run
    // from within it.
    void DropDownTheRecentFiles(const std::function<void()>& steps)
    {
        QMenu* menu = F->RecentsPopMenu;
        bool done = false;
        QObject::connect(
            menu, &QMenu::aboutToShow, menu,
            [&] {
                QTimer::singleShot(0, menu, [&] {
                    const bool shown = WaitUntil([&] { return menu->isVisible(); });
                    EXPECT_TRUE(shown) << "the program never showed the menu";
                    if (shown)
                        steps();
                    PressKey("Escape");
                    WaitUntil([&] { return !menu->isVisible(); });
                    done = true;
                });
            },
            Qt::SingleShotConnection);
        QStyleOptionToolButton option;
        option.initFrom(F->Tbopen);
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QRect arrow =
            F->Tbopen->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, F->Tbopen);
        ASSERT_FALSE(arrow.isEmpty());
        ClickAt(F->Tbopen->mapToGlobal(arrow.center()));
        ASSERT_TRUE(WaitUntil([&] { return done && !menu->isVisible(); }));
        ASSERT_TRUE(WaitUntil([&] { return !Viewable(menu); }));
    }
    // The menu is on the screen where and as large as the program has it,
    // larger than a point, and the one item it shows is item.
    static void ExpectShownWithOnly(QMenu* menu, QAction* item)
    {
        EXPECT_TRUE(WaitUntil([&] { return Viewable(menu); })) << "the menu is not on the screen";
        SyncWithServer();
        const QRect server = ServerGeometry(menu);
        EXPECT_GT(server.width(), 1);
        EXPECT_GT(server.height(), 1);
        EXPECT_EQ(server, menu->geometry());
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(item)));
        int shown = 0;
        for (const QAction* a : menu->actions())
            shown += a->isVisible();
        EXPECT_EQ(shown, 1);
    }
    void ExpectShownWithOnly(QAction* item) { ExpectShownWithOnly(F->Fichier1, item); }
    // Opens a project, which the recent list then holds as its first entry.
    void OpenAProject(QTemporaryDir& dir)
    {
        ASSERT_TRUE(dir.isValid());
        const QString project = dir.filePath(QStringLiteral("bannière.qvnt"));
        ASSERT_TRUE(
            QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Examples/E1-1.qvnt"), project));
        Dialogs->AnswerFile(true, project);
        F->TbopenClick(F->Openproject1);
        ASSERT_TRUE(F->MI[0]->isVisible());
    }
};

TEST_P(RecentMenuOnXServer, TheSubmenuPointedAtWhileEmptyShowsItsEntriesOnceThereAreSome)
{
    ASSERT_NE(F->NoRecentMi, nullptr);
    EXPECT_FALSE(F->NoRecentMi->isEnabled());
    EXPECT_EQ(F->NoRecentMi->text(), QString::fromUtf8("(aucun fichier récent)"));
    for (size_t k = 0; k < 4; ++k)
        ASSERT_FALSE(F->MI[k]->isVisible()) << "the recent list starts empty";
    PointAtTheRecentFiles([&] { ExpectShownWithOnly(F->NoRecentMi); });
    ASSERT_FALSE(HasFatalFailure());

    QTemporaryDir dir;
    OpenAProject(dir);
    ASSERT_FALSE(HasFatalFailure());

    // Twice: the showing after the first is as good.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        PointAtTheRecentFiles([&] {
            ExpectShownWithOnly(F->MI[0]);
            EXPECT_EQ(F->MI[0]->text(), QString::fromUtf8("&1 bannière.qvnt"));
        });
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_P(RecentMenuOnXServer, TheOpenButtonsArrowShowsTheEmptyListAndLeavesTheNextClickAndKeysToTheWindow)
{
    for (size_t k = 0; k < 4; ++k)
        ASSERT_FALSE(F->MIP[k]->isVisible()) << "the recent list starts empty";
    const auto newBannerAsked = [&] { return Dialogs->CallsOf(TCallKind::Modal).size(); };
    // What the user does once the menu has closed: a click on "Nouveau",
    // then Ctrl+N. Each runs the new-banner command (whose dialog the
    // script answers Cancel at once).
    const std::function<void()> nextSteps[] = {
        [&] { ClickAt(Centre(F->Tbnew)); },
        [&] { PressKey("n", "Control_L"); },
    };
    for (const auto& next : nextSteps) {
        DropDownTheRecentFiles([&] {
            ExpectShownWithOnly(F->RecentsPopMenu, F->NoRecentMip);
            EXPECT_FALSE(F->NoRecentMip->isEnabled());
            EXPECT_EQ(F->NoRecentMip->text(), QString::fromUtf8("(aucun fichier récent)"));
        });
        ASSERT_FALSE(HasFatalFailure());
        const size_t asked = newBannerAsked();
        next();
        EXPECT_TRUE(WaitUntil([&] { return newBannerAsked() == asked + 1; })) << "the window did not get it";
    }

    QTemporaryDir dir;
    OpenAProject(dir);
    ASSERT_FALSE(HasFatalFailure());
    DropDownTheRecentFiles([&] {
        ExpectShownWithOnly(F->RecentsPopMenu, F->MIP[0]);
        EXPECT_EQ(F->MIP[0]->text(), QString::fromUtf8("&1 bannière.qvnt"));
    });
}

INSTANTIATE_TEST_SUITE_P(X, RecentMenuOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
