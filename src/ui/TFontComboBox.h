#pragma once
// Drop-down list of the fonts the program can draw: the Windows names that
// banners store and that the program maps to installed stand-ins ("Arial",
// "Segoe UI", "Tahoma" ...), plus the installed families, symbol fonts left
// out. Same event rules as TComboBox.

#include "ui/TComboBox.h"

namespace qv {

class TFontComboBox : public TComboBox {
public:
    explicit TFontComboBox(QWidget* parent = nullptr);

    // Reloads the list from the font database and the substitution table
    // (selection lost).
    void Reload();
    QString FontName() const { return Text(); }

    // The list shown for the families as the font database names them and
    // the Windows names that are drawn with a stand-in: foundry suffixes
    // ("C059 [urw]") dropped, one entry per name whatever its letter case
    // (an installed family keeps its own spelling), sorted without regard
    // to letter case.
    static QStringList MergeFontNames(const QStringList& families, const QStringList& windowsNames);
};

}  // namespace qv
