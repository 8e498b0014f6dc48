// The menu bar's buttons as the pointer leaves them: flat again once a
// command chosen from their menu has run, whatever window it opened.

#include "XFixture.h"

#include "editor/ResizeForm.h"

#include <QImage>
#include <QMenu>
#include <QTimer>

namespace qv::test::x11 {
namespace {

class MenuBarOnXServer : public XFixture {};

TEST_P(MenuBarOnXServer, TheMenuButtonIsFlatAgainAfterItsCommandOnceThePointerHasLeft)
{
    NewBanner(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return Settled(F); }));
    // The command marks the banner modified: so does the look taken first.
    F->Tbsave->setEnabled(true);
    // The flat look of every button of the bars, the pointer far away.
    const QPoint away = Centre(F->Statusbar);
    {
        TPointerSpy spy;
        ASSERT_TRUE(MoveUntilSeen(spy, F, away));
    }
    const std::vector<TToolButton*> buttons = {F->FileMnBtn, F->ViewMnBtn, F->ToolsMnBtn, F->HelpMnBtn,
                                               F->Tbnew,     F->Tbopen,    F->Tbsave};
    std::vector<QImage> flat;
    for (TToolButton* b : buttons)
        flat.push_back(b->grab().toImage());

    // "Outils", then "Modifier la taille": the size dialog opens over the
    // window, modal, and is closed.
    bool dialogShown = false;
    Dialogs->AnswerModal([&](QDialog* form) {
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
        dialogShown = WaitUntil([&] { return Settled(form); });
        form->hide();
        WaitUntil([&] { return !Viewable(form); });
        return int(mrCancel);
    });
    // The menu runs its own loop until it closes: the choice is made from
    // within it.
    bool chosen = false;
    QObject::connect(
        F->ToolsMn, &QMenu::aboutToShow, F->ToolsMn,
        [&] {
            QTimer::singleShot(0, F->ToolsMn, [&] {
                if (WaitUntil([&] { return Viewable(F->ToolsMn); })) {
                    ClickAt(F->ToolsMn->mapToGlobal(F->ToolsMn->actionGeometry(F->MODIF).center()));
                    WaitUntil([&] { return dialogShown && !F->ToolsMn->isVisible(); });
                }
                chosen = true;
            });
        },
        Qt::SingleShotConnection);
    ClickAt(Centre(F->ToolsMnBtn));
    ASSERT_TRUE(WaitUntil([&] { return chosen; }));
    ASSERT_TRUE(dialogShown);
    ASSERT_FALSE(F->ToolsMn->isVisible());

    // The pointer goes away from the bars; once the window has seen it
    // there, no button is raised.
    TPointerSpy spy;
    ASSERT_TRUE(MoveUntilSeen(spy, F, away + QPoint(0, 1)));
    SyncWithServer();
    for (size_t k = 0; k < buttons.size(); ++k)
        EXPECT_EQ(buttons[k]->grab().toImage(), flat[k]) << buttons[k]->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(X, MenuBarOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
