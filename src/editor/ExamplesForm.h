#pragma once
// The create-from-example dialog ("Créer à partir d'un exemple"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class TExamplesform : public QDialog {
public:
    explicit TExamplesform(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern TExamplesform* Examplesform;

}  // namespace qv
