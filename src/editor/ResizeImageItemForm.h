#pragma once
// The picture resize dialog ("Redimensionner l'image"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class TResizeImageItemForm : public QDialog {
public:
    explicit TResizeImageItemForm(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern TResizeImageItemForm* ResizeImageItemForm;

}  // namespace qv
