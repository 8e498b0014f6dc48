#pragma once
// The texts of a list box or a drop-down list, read through Qt's own view
// of it, as the window shows them.

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace qv::test {

inline QStringList ItemTexts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

inline QStringList ItemTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// The text of one item, empty past the ends.
inline QString ItemText(const QComboBox& box, int index) { return box.itemText(index); }

inline QString ItemText(const QListWidget& list, int index)
{
    const QListWidgetItem* item = list.item(index);
    return item != nullptr ? item->text() : QString();
}

}  // namespace qv::test
