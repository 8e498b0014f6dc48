#pragma once
// Check box: setting Checked in code runs OnClick only when the state
// changes; a click by the user toggles the box, then runs OnClick.

#include "ui/Events.h"

#include <QCheckBox>

namespace qv {

class TCheckBox : public QCheckBox, public TTagged<TCheckBox> {
public:
    explicit TCheckBox(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace qv
