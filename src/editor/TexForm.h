#pragma once
// The background pattern dialog ("Modèle d'arrière-plan"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class TTexform : public QDialog {
public:
    explicit TTexform(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern TTexform* Texform;

}  // namespace qv
