#pragma once
// The banner size dialog ("Dimensions de bannière"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class Tresizeform : public QDialog {
public:
    explicit Tresizeform(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern Tresizeform* resizeform;

}  // namespace qv
