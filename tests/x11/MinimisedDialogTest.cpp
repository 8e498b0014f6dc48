// A modal window that the window manager minimises (openbox offers the
// button on every dialog) comes back at a click on the main window it
// blocks: on the screen again, above the main window and taking the keys;
// the main window stays on the screen meanwhile, and takes the clicks again
// once the modal window has closed.

#include "XFixture.h"

#include "common/ScriptedDialogService.h"
#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <functional>

namespace qv::test::x11 {
namespace {

using TSteps = std::function<void(QDialog*)>;

struct TModalCase {
    const char* Name;
    // Shows the modal window as the program does and runs the steps on it.
    std::function<void(TMainform*, TScriptedDialogService*, const TSteps&)> Run;
};

std::vector<TModalCase> ModalCases()
{
    return {
        {"the new-banner dialog",
         [](TMainform* f, TScriptedDialogService* dialogs, const TSteps& steps) {
             dialogs->AnswerModal([steps](QDialog* form) {
                 steps(form);
                 return int(mrCancel);
             });
             f->TbnewClick(f->Tbnew);
         }},
        // The boxes and the file dialogs of the dialog service, made as it
        // makes them: over the active window.
        {"a message box",
         [](TMainform*, TScriptedDialogService*, const TSteps& steps) {
             TMessageBoxRequest request;
             request.Text = QStringLiteral("Enregistrer la bannière ?");
             request.Title = MsgDlgTitle(TMsgDlgType::mtWarning);
             request.Type = TMsgDlgType::mtWarning;
             request.Buttons = {mbYes, mbNo, mbCancel};
             steps(MakeMessageBox(request, QApplication::activeWindow()).get());
         }},
        {"a file dialog",
         [](TMainform*, TScriptedDialogService*, const TSteps& steps) {
             TFileDialogRequest request;
             request.Title = QStringLiteral("Ouvrir");
             request.Filter = QStringLiteral("Projet Quintavore (*.qvnt)|*.qvnt");
             steps(MakeFileDialog(request, QApplication::activeWindow()).get());
         }},
    };
}

class MinimisedDialogOnXServer : public XFixture {
protected:
    // Minimised by the window manager: off the screen, iconic for it and
    // for the program.
    static bool Minimised(const QWidget* w) { return !Viewable(w) && Iconic(w) && w->isMinimized(); }
    static bool Iconic(const QWidget* w)
    {
        const std::vector<long> state = Numbers(w, "WM_STATE");
        constexpr long kIconicState = 3;
        return !state.empty() && state[0] == kIconicState;
    }
    // A point of the main window that the dialog leaves free where it
    // stands.
    QPoint BesideTheDialog(const QDialog* dialog) const
    {
        const QPoint corner = F->mapToGlobal(QPoint(12, F->height() - 12));
        EXPECT_FALSE(dialog->frameGeometry().contains(corner));
        return corner;
    }

    void MinimiseAndBringBack(QDialog* dialog)
    {
        ShowAsModal(dialog);
        if (HasFatalFailure())
            return;
        // Asked again while it is not iconic: the window manager hands it
        // back when a request of the program to activate it, made as it
        // was shown, reaches the window manager after the test's request.
        // Minimised once the program has read all the server has for it.
        int polls = 0;
        ASSERT_TRUE(WaitUntil([&] {
            SyncWithServer();
            if (!Iconic(dialog) && polls++ % 10 == 0)
                AskToMinimise(dialog);
            return Minimised(dialog);
        })) << "on the screen " << Viewable(dialog) << ", minimised for the program " << dialog->isMinimized()
            << ", iconic " << Iconic(dialog);
        // The main window stays, blocked: the modal loop still runs.
        EXPECT_TRUE(Viewable(F));
        EXPECT_FALSE(F->isMinimized());
        ASSERT_EQ(QGuiApplication::modalWindow(), dialog->windowHandle());
        // The new-banner dialog's first steps start the main window's tip
        // timer: they ran once, as it was shown, and do not run again when
        // it comes back.
        F->tim->SetEnabled(false);

        ClickAt(BesideTheDialog(dialog));
        ASSERT_TRUE(WaitUntil([&] {
            return Viewable(dialog) && !dialog->isMinimized() && StackingIndex(dialog) > StackingIndex(F) &&
                   dialog->isActiveWindow() && HasInputFocus(dialog);
        }));
        EXPECT_FALSE(F->tim->Enabled()) << "the dialog's first steps ran again";
        // It takes the keys: Escape closes it.
        PressKey("Escape");
        ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible() && !Viewable(dialog); }));
    }
};

TEST_P(MinimisedDialogOnXServer, AModalWindowMinimisedComesBackAtAClickOnTheMainWindow)
{
    for (const TModalCase& c : ModalCases()) {
        SCOPED_TRACE(c.Name);
        bool ran = false;
        c.Run(F, Dialogs, [&](QDialog* dialog) {
            MinimiseAndBringBack(dialog);
            ran = true;
        });
        ASSERT_TRUE(ran);
        ASSERT_FALSE(HasFatalFailure());
        // The program goes on: the main window takes a click again.
        TPointerSpy spy;
        ClickAt(Centre(F->Statusbar));
        EXPECT_TRUE(WaitUntil([&] {
            for (const QPointer<QObject>& receiver : spy.Releases)
                if (receiver && static_cast<QWidget*>(receiver.data())->window() == F)
                    return true;
            return false;
        }));
    }
}

// Only a window manager minimises a window.
INSTANTIATE_TEST_SUITE_P(X, MinimisedDialogOnXServer, ::testing::Values(true), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
