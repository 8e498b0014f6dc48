#pragma once
// Report list view used only as a hidden holder of rows of strings (the
// banner's text and picture rows): a caption and sub-items per row. Not a
// widget.

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

struct TListItem {
    QString Caption;
    QStringList SubItems;

    bool operator==(const TListItem& other) const = default;
};

class TListView {
public:
    TListView() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Appends an empty row and returns it (valid until the next Add/Delete/Clear).
    TListItem& Add();
    // Throws EListError for an index outside 0..Count()-1.
    TListItem& Item(int index);
    const TListItem& Item(int index) const;
    TListItem& operator[](int index) { return Item(index); }
    const TListItem& operator[](int index) const { return Item(index); }
    void Delete(int index);
    void Clear() { FItems.clear(); }

    // Sub-item j of row i, empty when the row has no such sub-item.
    QString SubItem(int row, int index) const;
    // Sets sub-item j of row i, adding empty sub-items before it if needed.
    void SetSubItem(int row, int index, const QString& text);

    bool operator==(const TListView& other) const = default;

private:
    std::vector<TListItem> FItems;
};

}  // namespace qv
