/*
 * Puts a popup next to a control. PlacePopup gathers the control's global rect, the popup's
 * current size and the screen's available area; PopupPlacement computes the rect from these values
 * alone.
 */
#include "ui/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

QRect GlobalRect(const QWidget* control)
{
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

}  // namespace

QRect PopupPlacement(const QRect& control, const QSize& size, const QRect& area, int indent)
{
    // QRect's bottom is inclusive, so bottom() + 1 is the first row below the control.
    QRect r(QPoint(control.left() + indent, control.bottom() + 1), size);
    if (r.bottom() > area.bottom()) {
        const int roomBelow = area.bottom() - control.bottom();
        const int roomAbove = control.top() - area.top();
        // With an area 0..767 and a control at 700..719, a popup 200 high would end at 919;
        // roomAbove is 700, so it goes to 500..699.
        if (size.height() <= roomAbove || roomAbove > roomBelow)
            r.moveBottom(control.top() - 1);
    }
    // Left and up last: they win over right and down when the popup is
    // larger than the area.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

QRect AvailableArea(const QWidget* control)
{
    const QRect global = GlobalRect(control);
    const QScreen* screen = QGuiApplication::screenAt(global.center());
    if (!screen)
        screen = control->screen();
    // Without any screen the control's own rect serves as the area.
    return screen ? screen->availableGeometry() : global;
}

void PlacePopup(QWidget* popup, const QWidget* control, int indent)
{
    popup->move(PopupPlacement(GlobalRect(control), popup->size(), AvailableArea(control), indent).topLeft());
}

}  // namespace qv
