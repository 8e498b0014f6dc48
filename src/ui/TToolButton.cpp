#include "ui/TToolButton.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWindow>

namespace qv {

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent)
{
    // "clicked" follows the toggle of a check button, and comes from the
    // user (or click()) only.
    connect(this, &QAbstractButton::clicked, this, [this] { SafeInvoke(OnClick, this); });
}

void TToolButton::SetDown(bool value)
{
    if (isCheckable())
        setChecked(value);
    else
        setDown(value);
}

void TToolButton::mousePressEvent(QMouseEvent* event)
{
    // A press that drops the menu down returns once the menu has closed and
    // its command has run; the pointer is then wherever the user left it.
    const QPointer<TToolButton> self(this);
    QToolButton::mousePressEvent(event);
    if (self)
        ForgetHoverUnlessAt(QCursor::pos());
}

void TToolButton::showEvent(QShowEvent* event)
{
    QToolButton::showEvent(event);
    // Every pointer move in the window reaches its window object first,
    // whichever control it then goes to.
    QWindow* window = this->window()->windowHandle();
    if (window && window != FWatchedWindow) {
        if (FWatchedWindow)
            FWatchedWindow->removeEventFilter(this);
        FWatchedWindow = window;
        window->installEventFilter(this);
    }
}

bool TToolButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWatchedWindow && underMouse()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            ForgetHoverUnlessAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::WindowUnblocked:
        case QEvent::WindowActivate:
            ForgetHoverUnlessAt(QCursor::pos());
            break;
        default:
            break;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void TToolButton::ForgetHoverUnlessAt(const QPoint& global)
{
    if (!autoRaise() || !underMouse() || rect().contains(mapFromGlobal(global)))
        return;
    // What the window does when the pointer leaves a control: the control
    // is told, and is no longer the one under the pointer.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(this, &leave);
    setAttribute(Qt::WA_UnderMouse, false);
    update();
}

}  // namespace qv
