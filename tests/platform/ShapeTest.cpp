// The rectangle shape: bounds, mouse events in its own pixels, and hiding
// during a held button.

#include "ui/TShape.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

using namespace qv;

namespace {

// Sends the event synchronously, so the shape's handlers have run before this returns; b is the
// button that changed, held is every button down during the event, and the global position is
// derived from the local point.
void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

}  // namespace

TEST(Shape, NegativeSidesCountAsZero)
{
    QWidget parent;
    TShape s(&parent);
    // A width of -3 gives a width of 0, while the height of 10 is kept.
    s.SetBounds(5, 6, -3, 10);
    EXPECT_EQ(s.geometry(), QRect(5, 6, 0, 10));
}

TEST(Shape, HiddenWhileAButtonIsHeldKeepsTheMouseUntilTheRelease)
{
    QWidget parent;
    parent.resize(100, 100);
    TShape s(&parent);
    s.SetBounds(10, 10, 40, 40);
    s.SetVisible(true);
    parent.show();
    std::vector<std::string> log;
    s.OnMouseDown = [&](QObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    s.OnMouseMove = [&](QObject*, TShiftState sh, int x, int y) {
        log.push_back("move " + std::to_string((sh & ssRight) != 0) + " " + std::to_string(x) + "," + std::to_string(y));
        // Hides the shape in the middle of a drag held with the right button.
        s.SetVisible(false);
    };
    s.OnMouseUp = [&](QObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };

    Send(&s, QEvent::MouseButtonPress, {3, 4}, Qt::RightButton, Qt::RightButton);
    Send(&s, QEvent::MouseMove, {-20, 60}, Qt::NoButton, Qt::RightButton);
    EXPECT_FALSE(s.Visible());
    // Visible() already reports false, but the widget stays shown while the button is held, so the
    // release still reaches it at (-20,60), outside its own pixels.
    EXPECT_FALSE(s.isHidden());
    Send(&s, QEvent::MouseButtonRelease, {-20, 60}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(s.isHidden());
    const std::vector<std::string> expected{"down 1 3,4", "move 1 -20,60", "up 1 -20,60"};
    EXPECT_EQ(log, expected);

    // Shown again, it hides at once when no button is held.
    s.SetVisible(true);
    EXPECT_TRUE(s.Visible());
    // No button is held here, so the hiding is not deferred.
    s.SetVisible(false);
    EXPECT_TRUE(s.isHidden());
}
