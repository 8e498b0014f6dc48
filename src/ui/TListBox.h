#pragma once
// List box of strings. Setting ItemIndex in code runs nothing (an index out
// of range selects nothing and reads back as -1). A click by the user on an
// item selects it and runs OnClick (also on the item already selected); a
// key that moves the selection runs OnClick; taking the focus runs OnEnter
// and selects nothing.
// Deleting the selected item leaves no item selected.

#include "ui/Events.h"

#include <QListWidget>
#include <QStringList>

namespace qv {

class TListBox : public QListWidget, public TTagged<TListBox> {
public:
    explicit TListBox(QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);

    int Count() const { return count(); }
    int Add(const QString& text);           // returns the new index
    void Delete(int index);
    void Clear();
    void SetItems(const QStringList& items); // keeps no selection

    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace qv
