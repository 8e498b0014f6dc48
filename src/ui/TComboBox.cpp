/*
 * Wraps a non-editable Qt combo box so that only selections made by the user reach OnClick and
 * OnChange. SetItemIndex, Add and SetItems each hold a TUpdating guard on FUpdating while they
 * run. The currentIndexChanged handler set up in the constructor calls UserPicked only while that
 * counter is zero.
 */
#include "ui/TComboBox.h"

namespace qv {

namespace {

// Raises the shared counter for its own lifetime. Nested guards stack, and the count returns to
// its prior value even when the guarded call throws.
struct TUpdating {
    explicit TUpdating(int& counter) : FCounter(counter) { ++FCounter; }
    ~TUpdating() { --FCounter; }
    int& FCounter;
};

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index change that arrives while any guard is alive comes from code, so it runs no
        // handler.
        if (FUpdating == 0)
            UserPicked(index);
    });
}

void TComboBox::UserPicked(int)
{
    SafeInvoke(OnClick, this);
    SafeInvoke(OnChange, this);
}

void TComboBox::SetItemIndex(int index)
{
    TUpdating guard(FUpdating);
    // An out-of-range index, such as 5 in a three-item list, becomes -1, which Qt treats as no
    // selection.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QString TComboBox::Text() const
{
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

int TComboBox::Add(const QString& text)
{
    TUpdating guard(FUpdating);
    const bool wasEmpty = count() == 0;
    addItem(text);
    // Qt selects the first item added to an empty list; the platform does not.
    if (wasEmpty)
        setCurrentIndex(-1);
    return count() - 1;
}

void TComboBox::SetItems(const QStringList& items)
{
    TUpdating guard(FUpdating);
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

int TComboBox::IndexOfText(const QString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
