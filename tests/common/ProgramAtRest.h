#pragma once
// What the program keeps running while the user does nothing: the timers
// of the user-interface thread, as its event loop has them (Qt's own
// included), and the wake-ups of the animation players. A test compares
// them before a step and after it instead of waiting to see whether
// something fires.

#include "common/PlayerThreads.h"
#include "ui/Dialogs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <functional>
#include <set>
#include <string>

namespace qv::test {

// The timers once what was due at once has run (timers of no interval,
// which stop when they fire, and posted events), each as "object path:
// interval", the path made of the object or class names from the top-level
// object down.
inline std::multiset<std::string> TimersAtRest()
{
    Settle();
    const auto path = [](const QObject* object) {
        std::string text;
        for (const QObject* o = object; o; o = o->parent()) {
            const QString name = o->objectName();
            text = (name.isEmpty() ? std::string(o->metaObject()->className()) : name.toStdString()) +
                   (text.empty() ? "" : "/" + text);
        }
        return text;
    };
    std::set<const QObject*> objects{qApp};
    const auto withChildren = [&objects](const QObject* root) {
        objects.insert(root);
        for (const QObject* child : root->findChildren<QObject*>())
            objects.insert(child);
    };
    withChildren(qApp);
    for (const QWidget* w : QApplication::topLevelWidgets())
        withChildren(w);
    for (const QWindow* w : QGuiApplication::allWindows())
        withChildren(w);
    std::multiset<std::string> timers;
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(qApp->thread());
    for (const QObject* o : objects)
        for (const QAbstractEventDispatcher::TimerInfo& t : loop->registeredTimers(const_cast<QObject*>(o)))
            timers.insert(path(o) + ": " + std::to_string(t.interval) + " ms");
    return timers;
}

// A clock that counts, besides the players' threads, their wake-ups: the
// ends of their waits between two frames. Every wait is over at once, so a
// player shows its frames as fast as the user-interface thread takes them.
class TWakeUpCountingClock : public TWatchedPlayerClock {
public:
    bool Wait(TSimpleEvent& wake, int) override
    {
        ++WakeUps;
        return TWatchedPlayerClock::Wait(wake, 0);
    }
    std::atomic<int> WakeUps{0};
};

// Runs the dialog in a modal loop of its own, as the program runs it, and
// within that loop, once the dialog shows, runs steps, which are to close
// it. Returns the result the dialog was closed with.
inline int RunModally(QDialog* dialog, const std::function<void(QDialog*)>& steps)
{
    QMetaObject::invokeMethod(dialog, [dialog, steps] { steps(dialog); }, Qt::QueuedConnection);
    return TQtDialogService().ShowModal(dialog);
}

}  // namespace qv::test
