/*
 * The list is filled from the font database when the combo is built and on each Reload. Private
 * families are dropped, as are symbol families without Latin, and the rest are sorted without
 * regard to case.
 */
#include "platform/ui/TFontComboBox.h"

#include <QFontDatabase>

namespace qv {

TFontComboBox::TFontComboBox(QWidget* parent) : TComboBox(parent)
{
    Reload();
}

void TFontComboBox::Reload()
{
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        // Symbol fonts have no Latin script.
        const auto systems = QFontDatabase::writingSystems(family);
        // A family that has both Symbol and Latin stays.
        if (systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin))
            continue;
        names << family;
    }
    names.sort(Qt::CaseInsensitive);
    // Only exact duplicates go; names that differ only in case both stay.
    names.removeDuplicates();
    SetItems(names);
}

void TFontComboBox::SetFontName(const QString& name)
{
    SetItemIndex(IndexOfText(name));
}

}  // namespace qv
