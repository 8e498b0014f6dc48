#pragma once
// The new-banner dialog ("Nouvelle bannière"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class TNewForm : public QDialog {
public:
    explicit TNewForm(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern TNewForm* NewForm;

}  // namespace qv
