// The colour grids that the pickers drop down, opened by a click on their
// buttons in the main window where the program puts it: each grid lies
// beside its button and wholly within the available area of the screen
// (above the button when there is no room below it, moved left when there
// is none at its right), so that every colour and "Autres couleurs..." can
// be clicked. The group runs these on a screen of 1024 x 768 too, where the
// text colour's button (Textes page) and the second composed colour's
// button (background) lie near the bottom and the right edge.

#include "XFixture.h"

#include "ui/TColorPickerButton.h"

#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <functional>

namespace qv::test::x11 {
namespace {

struct TPickerCase {
    const char* Name;
    TColorPickerButton* TMainform::*Picker;
    // What the user does first to reach the button.
    std::function<void(TMainform*)> Reach;
};

std::vector<TPickerCase> PickerCases()
{
    return {
        {"ct", &TMainform::ct, [](TMainform* f) { ClickAt(f->Pages->tabBar()->mapToGlobal(
                                                       f->Pages->tabBar()->tabRect(0).center())); }},
        {"cc2", &TMainform::cc2, [](TMainform* f) { ClickAt(f->rbcomposed->mapToGlobal(QPoint(6, 6))); }},
    };
}

class PopupsOnXServer : public XFixture {
protected:
    // Opens the picker's grid by a click on its button; the grid once it is
    // on screen where the program believes it is, null when it does not
    // come.
    QFrame* OpenedBy(TColorPickerButton* picker)
    {
        ClickAt(Centre(picker));
        const bool shown = WaitUntil([&] {
            QFrame* grid = picker->Popup();
            return grid && grid->isVisible() && Viewable(grid) && ServerGeometry(grid) == grid->geometry();
        });
        return shown ? picker->Popup() : nullptr;
    }
    static QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
};

TEST_P(PopupsOnXServer, EachColourGridOpensBesideItsButtonWithinTheScreen)
{
    NewBanner(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return Settled(F); }));
    for (const TPickerCase& c : PickerCases()) {
        SCOPED_TRACE(c.Name);
        TColorPickerButton* picker = F->*c.Picker;
        c.Reach(F);
        ASSERT_TRUE(WaitUntil([&] { return picker->isVisible() && picker->isEnabled(); }));
        const QRect button = GlobalRect(picker);
        const QRect area = picker->screen()->availableGeometry();
        QFrame* grid = OpenedBy(picker);
        ASSERT_NE(grid, nullptr);
        const QRect placed = ServerGeometry(grid);
        EXPECT_TRUE(area.contains(placed)) << Placement(grid) << " on a screen area of " << area.width() << "x"
                                           << area.height();
        // Beside the button, below it when there is room there, and over
        // part of its width.
        const bool roomBelow = button.bottom() + placed.height() <= area.bottom();
        EXPECT_EQ(placed.top(), roomBelow ? button.bottom() + 1 : button.top() - placed.height())
            << Placement(grid) << ", button at " << button.x() << "," << button.y();
        EXPECT_TRUE(placed.left() <= button.right() && placed.right() >= button.left()) << Placement(grid);

        // The colour at the bottom right corner of the grid is picked by a
        // click (the one before it when the picker has that colour already).
        const auto& colors = TColorPickerButton::GridColors();
        const int cell = picker->SelectionColor() == colors[39] ? 38 : 39;
        ClickAt(Centre(grid->findChild<QToolButton*>(QStringLiteral("cell%1").arg(cell))));
        EXPECT_TRUE(WaitUntil([&] { return picker->SelectionColor() == colors[size_t(cell)]; }));
        EXPECT_TRUE(WaitUntil([&] { return !Viewable(grid); }));

        // "Autres couleurs..." at the bottom of the grid opens the colour
        // dialog.
        grid = OpenedBy(picker);
        ASSERT_NE(grid, nullptr);
        const size_t dialogs = Dialogs->CallsOf(TCallKind::ColorDialog).size();
        ClickAt(Centre(grid->findChild<QPushButton*>(QStringLiteral("defaultButton"))));
        EXPECT_TRUE(WaitUntil([&] { return Dialogs->CallsOf(TCallKind::ColorDialog).size() == dialogs + 1; }));
        EXPECT_TRUE(WaitUntil([&] { return !Viewable(grid); }));
    }
}

INSTANTIATE_TEST_SUITE_P(X, PopupsOnXServer, ::testing::Bool(), WindowManagerName);

}  // namespace
}  // namespace qv::test::x11
