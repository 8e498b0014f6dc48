#pragma once
// The about box ("À propos de Quintavore"): logo, product name, version, a
// link to the web site and a close button. Created once at start-up, shown
// modally over the main window and hidden again.

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv {

class TLabel;
class TButton;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon = nullptr;  // the framed logo
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* SiteLab = nullptr;
    TLabel* url = nullptr;
    TButton* OKButton = nullptr;

    // Opens the web site through the main window.
    void urlClick(QObject* Sender);
};

// The one instance, alive from start-up to the end of the program.
extern TAboutBox* AboutBox;

}  // namespace qv
