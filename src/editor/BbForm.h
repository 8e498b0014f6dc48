#pragma once
// The shape library dialog ("Bibliothèque"). Created once at start-up and
// reused: the list position and the shape shown carry over from one use to
// the next. The caller reads img32's bitmap after OK.

#include "ui/Image32.h"
#include "ui/TButton.h"
#include "ui/TListBox.h"

#include <QDialog>

#include <array>

namespace qv {

class Tbbform : public QDialog {
public:
    explicit Tbbform(QWidget* parent = nullptr);

    // Copies the shape of the list position p (component "B" p + 1) into
    // img32; nothing with no position.
    void listClick(QObject* Sender);
    // Focus on the main window's background radio.
    void FormShow(QObject* Sender);

    // The component named name (case ignored), null when none is.
    TImage32Holder* FindShape(const QString& name);

    TImage32* img32 = nullptr;   // the chosen shape; empty until one is chosen
    TListBox* list = nullptr;    // "Elément 01" .. "Elément 14"
    TButton* Button1 = nullptr;  // "&OK"
    TButton* Button2 = nullptr;  // "&Annuler"
    // The fourteen hidden shape components B1 .. B14 (b7 in lower case).
    std::array<TImage32Holder, 14> Shapes;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance, alive from start-up to the end of the program.
extern Tbbform* bbform;

}  // namespace qv
