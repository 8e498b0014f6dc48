#pragma once
// Drop-down list (the user picks, never types). Setting ItemIndex in code
// runs nothing (out of range gives -1). A choice by the user runs OnClick,
// then OnChange; taking the focus runs OnEnter.

#include "ui/Events.h"

#include <QComboBox>
#include <QStringList>

namespace qv {

class TComboBox : public QComboBox, public TTagged<TComboBox> {
public:
    explicit TComboBox(QWidget* parent = nullptr);

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    // The text of the selected item, empty with none.
    QString Text() const;

    int Count() const { return count(); }
    int Add(const QString& text);
    void SetItems(const QStringList& items);   // keeps no selection
    // Index of the item equal to text, letter case ignored; -1 when absent.
    int IndexOfText(const QString& text) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UserPicked(int index);
    int FUpdating = 0;
};

}  // namespace qv
