#pragma once
// One-line edit: setting Text in code runs OnChange when the text differs;
// every keystroke of the user that changes the text runs OnChange.
//
// Accept, when set, is asked before a user edit is taken: returning false
// refuses the edit and the text stays as it was (used to keep text within
// what the document can store). Text set in code is not tested.

#include "ui/Events.h"

#include <QLineEdit>

namespace qv {

class TEdit : public QLineEdit, public TTagged<TEdit> {
public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& value);

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    std::function<bool(const QString& newText)> Accept;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TAcceptValidator;
    bool FSettingText = false;
};

}  // namespace qv
