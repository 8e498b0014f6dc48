#pragma once
// The shape library dialog ("Bibliothèque"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class Tbbform : public QDialog {
public:
    explicit Tbbform(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern Tbbform* bbform;

}  // namespace qv
