// The dialogs as the window manager shows them: each comes back where it
// first appeared, on the middle of the main window, and the fixed ones ask
// for no minimise, maximise or resizing.

#include "XFixture.h"

#include "editor/AboutBox.h"
#include "editor/BbForm.h"
#include "editor/ExamplesForm.h"
#include "editor/LoadForm.h"
#include "editor/ResizeForm.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/TexForm.h"

#include <algorithm>
#include <functional>

namespace qv::test::x11 {
namespace {

struct TDialogCase {
    const char* Name;
    std::function<QDialog*()> Form;
    // How the program shows it: a command, or the modal loop alone.
    std::function<void(TMainform*)> Show;
    bool Fixed;  // a fixed dialog border
};

std::vector<TDialogCase> DialogCases()
{
    const auto modal = [](const std::function<QDialog*()>& form) {
        return [form](TMainform*) { qv::ShowModal(form()); };
    };
    const auto newForm = [] { return static_cast<QDialog*>(NewForm); };
    const auto resize = [] { return static_cast<QDialog*>(resizeform); };
    const auto examples = [] { return static_cast<QDialog*>(Examplesform); };
    const auto about = [] { return static_cast<QDialog*>(AboutBox); };
    const auto load = [] { return static_cast<QDialog*>(Loadform); };
    const auto resizeImage = [] { return static_cast<QDialog*>(ResizeImageItemForm); };
    const auto pattern = [] { return static_cast<QDialog*>(Texform); };
    const auto library = [] { return static_cast<QDialog*>(bbform); };
    return {
        {"NewForm", newForm, [](TMainform* f) { f->TbnewClick(f->Tbnew); }, true},
        {"resizeform", resize, [](TMainform* f) { f->MODIFClick(f->MODIF); }, true},
        {"Examplesform", examples, modal(examples), true},
        {"AboutBox", about, [](TMainform* f) { f->About1Click(f->About1); }, true},
        {"Loadform", load, modal(load), true},
        {"ResizeImageItemForm", resizeImage, modal(resizeImage), false},
        {"Texform", pattern, modal(pattern), false},
        {"bbform", library, modal(library), false},
    };
}

class DialogsOnXServer : public XFixture {
protected:
    // Shows the dialog the program's way and returns where its client area
    // was on the screen, as the server has it.
    QRect ShownAt(const TDialogCase& c)
    {
        QRect place;
        Dialogs->AnswerModal([&](QDialog* form) {
            if (form != c.Form())
                return int(mrCancel);
            form->setWindowModality(Qt::ApplicationModal);
            form->show();
            if (WaitUntil([&] { return Settled(form); }))
                place = ServerGeometry(form);
            form->hide();
            WaitUntil([&] { return !Viewable(form); });
            return int(mrCancel);
        });
        c.Show(F);
        return place;
    }
};

TEST_P(DialogsOnXServer, EachDialogComesBackWhereItFirstAppeared)
{
    NewBanner(2, 0);
    ASSERT_TRUE(WaitUntil([&] { return Settled(F); }));
    const QPoint middle = ServerGeometry(F).center();
    for (const TDialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.Name);
        const QRect first = ShownAt(c);
        const QRect second = ShownAt(c);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(second, first);
        // Centred on the main window; halves rounded down on both sides
        // give a pixel either way.
        EXPECT_LE(std::abs(first.center().x() - middle.x()), 1) << first.center().x() << " " << middle.x();
        EXPECT_LE(std::abs(first.center().y() - middle.y()), 1) << first.center().y() << " " << middle.y();
    }
}

TEST_P(DialogsOnXServer, FixedDialogsAskForNoResizingMinimisingOrMaximising)
{
    NewBanner(2, 0);
    for (const TDialogCase& c : DialogCases()) {
        if (!c.Fixed)
            continue;
        SCOPED_TRACE(c.Name);
        QDialog* form = c.Form();
        std::vector<long> normal, motif;
        std::vector<std::string> allowed;
        QSize size;
        Dialogs->AnswerModal([&](QDialog* shown) {
            shown->setWindowModality(Qt::ApplicationModal);
            shown->show();
            if (WaitUntil([&] { return Settled(shown); })) {
                normal = Numbers(shown, "WM_NORMAL_HINTS");
                motif = Numbers(shown, "_MOTIF_WM_HINTS");
                allowed = AtomNames(shown, "_NET_WM_ALLOWED_ACTIONS");
                size = ServerGeometry(shown).size();
            }
            shown->hide();
            WaitUntil([&] { return !Viewable(shown); });
            return int(mrCancel);
        });
        c.Show(F);
        ASSERT_FALSE(size.isEmpty()) << form->objectName().toStdString();
        // The size hints: flags, then x, y, width, height, then the least
        // and the largest size.
        ASSERT_GE(normal.size(), 9u);
        constexpr long kMinSize = 1 << 4, kMaxSize = 1 << 5;
        EXPECT_TRUE((normal[0] & kMinSize) && (normal[0] & kMaxSize));
        EXPECT_EQ(QSize(int(normal[5]), int(normal[6])), size);
        EXPECT_EQ(QSize(int(normal[7]), int(normal[8])), size);
        // The Motif hints: when the functions are given, neither minimise
        // nor maximise is among them.
        ASSERT_GE(motif.size(), 2u);
        constexpr long kFunctions = 1, kMinimize = 1 << 3, kMaximize = 1 << 4;
        if (motif[0] & kFunctions) {
            EXPECT_EQ(motif[1] & (kMinimize | kMaximize), 0);
        }
        // The window manager offers no maximising (what it offers for the
        // rest is its own choice).
        if (WithWindowManager()) {
            EXPECT_FALSE(allowed.empty());
            for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                       "_NET_WM_ACTION_RESIZE"})
                EXPECT_EQ(std::count(allowed.begin(), allowed.end(), std::string(action)), 0) << action;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(X, DialogsOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
