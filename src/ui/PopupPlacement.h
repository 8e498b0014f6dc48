#pragma once
// Where the program puts the windows that it places itself next to a
// control (the colour grids, the balloon tips): beside the control and
// wholly within the available area of the control's screen, as menus are.

#include <QRect>

class QWidget;

namespace qv {

// Where a popup of the given size goes for a control at control (both in
// global coordinates) on a screen whose available area is area: below the
// control, its left edge indent pixels right of the control's; above the
// control when it does not fit below (on the side with more room when it
// fits on neither); then moved in from any edge it would cross, left and up
// first, so that a popup larger than the area keeps its top left corner on
// it.
QRect PopupPlacement(const QRect& control, const QSize& size, const QRect& area, int indent = 0);

// The available area (without task bars and docks) of the screen that shows
// control's middle, of its window's screen when no screen does.
QRect AvailableArea(const QWidget* control);

// Moves popup, at its current size, to its place next to control on
// control's screen (PopupPlacement).
void PlacePopup(QWidget* popup, const QWidget* control, int indent = 0);

}  // namespace qv
