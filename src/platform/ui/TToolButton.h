#pragma once
// Tool button. With Style check (setCheckable(true)) a click by the user
// toggles Down, then runs OnClick; setting Down in code runs nothing.

#include "platform/ui/Events.h"

#include <QToolButton>

namespace qv {

class TToolButton : public QToolButton, public TTagged<TToolButton> {
public:
    explicit TToolButton(QWidget* parent = nullptr);

    bool Down() const { return isChecked(); }
    void SetDown(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // What a click does (toggles a check button first), handler run directly.
    void Click();

    TNotifyEvent OnClick;
};

}  // namespace qv
