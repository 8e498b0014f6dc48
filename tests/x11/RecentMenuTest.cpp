// The recent-file submenu on the screen: pointed at while the list is still
// empty, it shows that there is nothing to open; once a project has been
// opened, it shows the project's entry, at every showing after that.

#include "XFixture.h"

#include <QFile>
#include <QMenu>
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
    // The submenu is on the screen where and as large as the program has
    // it, and the one item it shows is item.
    void ExpectShownWithOnly(QAction* item)
    {
        EXPECT_TRUE(WaitUntil([&] { return Viewable(F->Fichier1); })) << "the submenu is not on the screen";
        SyncWithServer();
        const QRect server = ServerGeometry(F->Fichier1);
        EXPECT_FALSE(server.isEmpty());
        EXPECT_EQ(server, F->Fichier1->geometry());
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(F->Fichier1->rect().contains(F->Fichier1->actionGeometry(item)));
        int shown = 0;
        for (const QAction* a : F->Fichier1->actions())
            shown += a->isVisible();
        EXPECT_EQ(shown, 1);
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
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("bannière.qvnt"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Examples/E1-1.qvnt"), project));
    Dialogs->AnswerFile(true, project);
    F->TbopenClick(F->Openproject1);
    ASSERT_TRUE(F->MI[0]->isVisible());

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

INSTANTIATE_TEST_SUITE_P(X, RecentMenuOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
