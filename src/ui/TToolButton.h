#pragma once
// Tool button. With Style check (setCheckable(true)) a click by the user
// toggles Down, then runs OnClick; setting Down in code runs nothing.
//
// A flat (auto-raise) button is raised only while the pointer is over it.
// The pointer often leaves it without the button being told: into the menu
// it drops down, or while a dialog that a command opened holds the input.
// The button looks at where the pointer really is when its menu has closed,
// when its window takes the input back and whenever the pointer moves in
// its window, and goes flat when it is elsewhere.

#include "ui/Events.h"

#include <QPointer>
#include <QToolButton>

class QWindow;

namespace qv {

class TToolButton : public QToolButton, public TTagged<TToolButton> {
public:
    explicit TToolButton(QWidget* parent = nullptr);

    bool Down() const { return isChecked(); }
    void SetDown(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaves the raised look when the pointer, at global, is not over the
    // button.
    void ForgetHoverUnlessAt(const QPoint& global);
    QPointer<QWindow> FWatchedWindow;
};

}  // namespace qv
