#pragma once
// Reports the hint of the watched control that the mouse moves over (the
// quick-help panel). A watched control without a hint reports the empty
// string. The mouse over a child of a watched control that is not watched
// itself reports the nearest watched ancestor.

#include "ui/Events.h"

#include <QObject>

#include <functional>

namespace qv {

class THintTracker : public QObject {
public:
    explicit THintTracker(QObject* parent = nullptr);

    void Watch(QWidget* control);
    bool IsWatched(const QWidget* control) const;

    // Sender: the control; hint: its Hint.
    std::function<void(QObject* Sender, const QString& Hint)> OnHint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qv
