/*
 * Wraps a single-selection list widget so that OnClick runs only when the user changes the current
 * row. Each method that changes rows or selection in code holds a TUpdating guard, which raises
 * FUpdating while the change runs, so the currentRowChanged handler stays silent. Index-based
 * access checks the range and gives -1 or an empty string outside it. Focus changes run OnEnter
 * and OnExit.
 */
#include "platform/ui/TListBox.h"

namespace qv {

namespace {

// Keeps the list's own changes from looking like the user's.
struct TUpdating {
    // The counter stays raised for the guard's lifetime, and nested guards stack, so the handler
    // stays silent until the outermost guard ends.
    explicit TUpdating(int& counter) : FCounter(counter) { ++FCounter; }
    ~TUpdating() { --FCounter; }
    int& FCounter;
};

}  // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (FUpdating == 0)
            SafeInvoke(OnClick, this);
    });
}

int TListBox::ItemIndex() const
{
    const int row = currentRow();
    if (row < 0 || row >= count())
        return -1;
    QListWidgetItem* it = item(row);
    // A current row that is not selected, as after clearSelection, counts as no selection.
    return it && it->isSelected() ? row : -1;
}

void TListBox::SetItemIndex(int index)
{
    TUpdating guard(FUpdating);
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString TListBox::Item(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return item(index)->text();
}

void TListBox::SetItem(int index, const QString& text)
{
    if (index >= 0 && index < count())
        item(index)->setText(text);
}

int TListBox::Add(const QString& text)
{
    TUpdating guard(FUpdating);
    addItem(text);
    return count() - 1;
}

void TListBox::Delete(int index)
{
    if (index < 0 || index >= count())
        return;
    TUpdating guard(FUpdating);
    // The selection is read before removal, because takeItem shifts the rows after the removed
    // one.
    const int selected = ItemIndex();
    delete takeItem(index);
    if (selected == index || selected < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else if (selected > index) {
        setCurrentRow(selected - 1, QItemSelectionModel::ClearAndSelect);
    }
}

void TListBox::Clear()
{
    TUpdating guard(FUpdating);
    clear();
}

QStringList TListBox::Items() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

void TListBox::SetItems(const QStringList& items)
{
    TUpdating guard(FUpdating);
    clear();
    addItems(items);
    setCurrentRow(-1);
}

int TListBox::IndexOf(const QString& text) const
{
    // The first exact, case-sensitive match wins.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text)
            return i;
    return -1;
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    SafeInvoke(OnEnter, this);
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    SafeInvoke(OnExit, this);
}

}  // namespace qv
