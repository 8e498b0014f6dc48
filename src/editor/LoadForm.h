#pragma once
// The picture loading dialog ("Charger image"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class TLoadform : public QDialog {
public:
    explicit TLoadform(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern TLoadform* Loadform;

}  // namespace qv
