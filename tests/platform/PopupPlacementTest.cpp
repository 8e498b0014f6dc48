// The place of the windows that the program puts next to a control itself
// (the colour grids, the balloon tips): beside the control, always within
// the screen's available area.

#include "ui/PopupPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

// A place as the test's messages show it.
void PrintTo(const QRect& r, std::ostream* out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace qv {
namespace {

TEST(PopupPlacement, BelowTheControlElseAboveAndAlwaysWithinTheArea)
{
    const QRect screen(0, 0, 800, 600);
    const QSize grid(200, 50), balloon(200, 50), tall(200, 400);
    const struct {
        const char* what;
        QRect control;
        QSize size;
        QRect area;
        int indent;
        QRect expected;
    } cases[] = {
        // A colour grid: from the button's left edge.
        {"room below", {100, 100, 36, 22}, grid, screen, 0, {100, 122, 200, 50}},
        {"no room below: above", {100, 560, 36, 22}, grid, screen, 0, {100, 510, 200, 50}},
        {"no room at the right: moved left", {700, 100, 36, 22}, grid, screen, 0, {600, 122, 200, 50}},
        {"bottom right corner", {780, 570, 36, 22}, grid, screen, 0, {600, 520, 200, 50}},
        {"area of a second screen under a task bar", {1700, 560, 36, 22}, grid, {1024, 30, 800, 570}, 0,
         {1624, 510, 200, 50}},
        // Room on neither side: the side with more room, moved in.
        {"more room below", {100, 250, 36, 22}, tall, screen, 0, {100, 200, 200, 400}},
        {"more room above", {100, 330, 36, 22}, tall, screen, 0, {100, 0, 200, 400}},
        // A screen smaller than the popup: its top left corner on it.
        {"tiny screen", {20, 10, 36, 22}, grid, {0, 0, 150, 40}, 0, {0, 0, 200, 50}},
        // A balloon tip: from the control's middle.
        {"balloon below", {100, 100, 80, 20}, balloon, screen, 40, {140, 120, 200, 50}},
        {"balloon above", {100, 560, 80, 20}, balloon, screen, 40, {140, 510, 200, 50}},
        {"balloon at the right edge", {700, 100, 80, 20}, balloon, screen, 40, {600, 120, 200, 50}},
        {"balloon past the left edge", {-60, 100, 80, 20}, balloon, screen, 40, {0, 120, 200, 50}},
        {"balloon at the bottom right corner", {700, 590, 100, 30}, balloon, screen, 50, {600, 540, 200, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopupPlacement(c.control, c.size, c.area, c.indent), c.expected) << c.what;
}

}  // namespace
}  // namespace qv
