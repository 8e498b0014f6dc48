/*
 * Adapts QListWidget so that an item counts as chosen only when the current row is also selected.
 * Mouse drags and key presses compare ItemIndex before and after the base handler, and run OnClick
 * only when it changed to a real row. SetItemIndex, Delete and SetItems change the selection
 * without running handlers.
 */
#include "ui/TListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qv {

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // Tested after the base handler has updated the selection. A press on empty space below the
    // items, where itemAt gives null, runs nothing.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) && ItemIndex() >= 0)
        SafeInvoke(OnClick, this);
}

void TListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging over the items moves the selection like clicks do.
    const int before = ItemIndex();
    QListWidget::mouseMoveEvent(event);
    if (ItemIndex() != before && ItemIndex() >= 0)
        SafeInvoke(OnClick, this);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    if (ItemIndex() != before && ItemIndex() >= 0)
        SafeInvoke(OnClick, this);
}

int TListBox::ItemIndex() const
{
    const int row = currentRow();
    if (row < 0 || row >= count())
        return -1;
    QListWidgetItem* it = item(row);
    // A current row that is only focused and not selected, as focusInEvent can leave it, reads as
    // -1.
    return it && it->isSelected() ? row : -1;
}

void TListBox::SetItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int TListBox::Add(const QString& text)
{
    addItem(text);
    return count() - 1;
}

void TListBox::Delete(int index)
{
    if (index < 0 || index >= count())
        return;
    const int selected = ItemIndex();
    delete takeItem(index);
    // Example: with items 0 to 4 and item 3 selected, deleting item 1 reselects row 2, the same
    // item at its new position. Deleting item 4 leaves row 3 untouched.
    if (selected == index || selected < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else if (selected > index) {
        setCurrentRow(selected - 1, QItemSelectionModel::ClearAndSelect);
    }
}

void TListBox::Clear()
{
    clear();
}

void TListBox::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
    setCurrentRow(-1);
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    // The view would make the first item current on focus; the platform's
    // list selects nothing until the user does.
    const int current = currentRow();
    QListWidget::focusInEvent(event);
    // NoUpdate moves the current row back without selecting it, so ItemIndex stays -1.
    if (ItemIndex() < 0 && currentRow() != current)
        setCurrentRow(current, QItemSelectionModel::NoUpdate);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
