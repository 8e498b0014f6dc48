#include "ui/TTimer.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace qv {

TTimer::TTimer(QObject* parent) : QObject(parent), FTimer(new QTimer(this))
{
    FTimer->setSingleShot(false);
    connect(FTimer, &QTimer::timeout, this, [this] { SafeInvoke(OnTimer, this); });
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == FInterval)
        return;
    FInterval = ms < 0 ? 0 : ms;
    Update();
}

void TTimer::HoldWhileHidden(QWidget* window)
{
    if (FWindow)
        FWindow->removeEventFilter(this);
    FWindow = window;
    FHeld = window && !window->isVisible();
    if (window)
        window->installEventFilter(this);
    Update();
}

bool TTimer::Running() const { return FTimer->isActive(); }

bool TTimer::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window stays visible to the program but is hidden and
    // shown again by events that the window system sends, which count too.
    if (watched == FWindow && (event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        FHeld = event->type() == QEvent::Hide;
        Update();
    }
    return QObject::eventFilter(watched, event);
}

void TTimer::Update()
{
    FTimer->stop();
    if (FEnabled && FInterval > 0 && !FHeld)
        FTimer->start(FInterval);
}

}  // namespace qv
