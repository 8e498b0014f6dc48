/*
 * Rows live in a vector, and every indexed row access goes through Item, which throws EListError
 * for any row outside 0..Count()-1. Sub-items are treated more leniently: a missing one reads as
 * empty text, and writing one pads the row with empty sub-items up to it.
 */
#include "platform/system/TListView.h"

#include "platform/system/SysUtils.h"

namespace qv {

namespace {

[[noreturn]] void RaiseIndex(int index)
{
    // The message carries the rejected index, so Item(-1) reports "(-1)".
    throw EListError("Indice de liste hors limites (" + std::to_string(index) + ")");
}

}  // namespace

TListItem& TListView::Add()
{
    FItems.emplace_back();
    return FItems.back();
}

TListItem& TListView::Item(int index)
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    return FItems[static_cast<size_t>(index)];
}

const TListItem& TListView::Item(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    return FItems[static_cast<size_t>(index)];
}

void TListView::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    // Later rows shift down by one, and references returned by Add or Item no longer point at the
    // same rows.
    FItems.erase(FItems.begin() + index);
}

QString TListView::SubItem(int row, int index) const
{
    const TListItem& item = Item(row);
    // Only the row is checked strictly here; a sub-item index past the end, or a negative one,
    // gives empty text instead of an error.
    if (index < 0 || index >= item.SubItems.size())
        return {};
    return item.SubItems[index];
}

void TListView::SetSubItem(int row, int index, const QString& text)
{
    // A negative sub-item index throws the same list error, before the row is looked at.
    if (index < 0)
        RaiseIndex(index);
    TListItem& item = Item(row);
    // With one sub-item and index 3, the loop adds empty strings at 1, 2 and 3, and slot 3 is then
    // overwritten.
    while (item.SubItems.size() <= index)
        item.SubItems << QString();
    item.SubItems[index] = text;
}

}  // namespace qv
