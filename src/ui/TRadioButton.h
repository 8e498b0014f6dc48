#pragma once
// Radio button. The buttons of one parent widget form a group: checking one
// unchecks its TRadioButton siblings without running their handlers.
// Setting Checked to true in code runs OnClick only if the button was
// unchecked; setting it to false runs nothing. A click by the user on an
// unchecked button checks it and runs OnClick; a click on the checked button
// changes nothing and runs nothing.

#include "ui/Events.h"

#include <QRadioButton>

namespace qv {

class TRadioButton : public QRadioButton, public TTagged<TRadioButton> {
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Checks this button and unchecks the siblings, no handler; true when
    // the state changed.
    bool CheckSilently();
    bool FUserChecked = false;
};

}  // namespace qv
