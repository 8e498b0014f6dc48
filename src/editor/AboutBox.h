#pragma once
// The about box ("À propos de Quintavore"). Created once at start-up, shown modally when
// needed and hidden again; its controls and handlers are not built yet.

#include <QDialog>

namespace qv {

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// The one instance, alive from start-up to the end of the program.
extern TAboutBox* AboutBox;

}  // namespace qv
