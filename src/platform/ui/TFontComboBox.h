#pragma once
// Drop-down list of the installed font families, sorted, symbol fonts left
// out. Same event rules as TComboBox.

#include "platform/ui/TComboBox.h"

namespace qv {

class TFontComboBox : public TComboBox {
public:
    explicit TFontComboBox(QWidget* parent = nullptr);

    // Reloads the list from the font database (selection lost).
    void Reload();
    QString FontName() const { return Text(); }
    // Selects the font (letter case ignored) or nothing when absent; no handler.
    void SetFontName(const QString& name);
};

}  // namespace qv
