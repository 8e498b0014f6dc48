/*
 * Filters Enter and MouseMove events on registered widgets and turns them into OnHint calls. Watch
 * marks a widget with a dynamic property, turns on mouse tracking so moves arrive without a button
 * held, and installs the tracker as its filter. IsWatched reads that property back, so the watched
 * state lives on each widget rather than in the tracker.
 */
#include "ui/THintTracker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qv {

namespace {

const char* const WatchedProperty = "qvHintWatched";

}  // namespace

THintTracker::THintTracker(QObject* parent) : QObject(parent) {}

void THintTracker::Watch(QWidget* control)
{
    // A null widget, or one already marked, gets no second property, tracking call or filter.
    if (!control || IsWatched(control))
        return;
    control->setProperty(WatchedProperty, true);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

bool THintTracker::IsWatched(const QWidget* control) const
{
    return control && control->property(WatchedProperty).toBool();
}

bool THintTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && IsWatched(widget)) {
            // Mouse moves that a child ignores travel up to its parents;
            // only the innermost watched control under the mouse reports.
            const QPoint pos = static_cast<QSinglePointEvent*>(event)->position().toPoint();
            bool coveredByWatchedChild = false;
            // Walks from the deepest child at the mouse position up to, but not including, this
            // widget. Any watched widget on that chain means an inner control owns the hint, so
            // this one stays silent.
            for (QWidget* w = widget->childAt(pos); w && w != widget; w = w->parentWidget())
                if (IsWatched(w)) {
                    coveredByWatchedChild = true;
                    break;
                }
            if (!coveredByWatchedChild)
                SafeInvoke(OnHint, widget, HintOf(widget));
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qv
