#pragma once
// The background pattern dialog ("Modèle d'arrière-plan"). Created once at
// start-up and reused; it lists the patterns of the banner's size preset,
// previews the selected one and recolours its back colour. It also holds the
// current pattern state that the rest of the program reads: the list
// position, the back colour in cp1 and the recoloured pattern bitmap of tx.

#include "compositions/PatternChooser.h"
#include "ui/Dialogs.h"
#include "ui/Image32.h"
#include "ui/TButton.h"
#include "ui/TColorPickerButton.h"
#include "ui/TLabel.h"
#include "ui/TListBox.h"
#include "ui/TPanel.h"

#include <QDialog>

class QGroupBox;
class QScrollArea;

namespace qv {

class TTexform : public QDialog {
public:
    explicit TTexform(QWidget* parent = nullptr);

    // Clears the list and fills it with the patterns of the main window's
    // size preset (none for a preset outside the four); nothing is selected.
    void FillPatternList();
    void FillPatternList(int preset);

    // Handlers, run by the user and by the commands that set a pattern.
    void listClick(QObject* Sender);      // loads pattern ItemIndex + 1
    void cp1Change(QObject* Sender);      // recolours with cp1's colour
    void Button9Click(QObject* Sender);   // the colour dialog on cp1's colour
    void dxButton1Click(QObject* Sender); // "&Rétablir": reloads the file's colours
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);       // focus on the main window's background radio

    // The pattern's back colour: tx's pixel at the preset's back-colour
    // point.
    TColor32 PatternBackColor() const { return FChooser.PatternBackColor(); }
    // The state behind the controls (the folder of the patterns can be
    // pointed elsewhere by tests).
    TPatternChooser& Chooser() { return FChooser; }

    TListBox* list = nullptr;
    TLabel* ApercuLab = nullptr;
    QScrollArea* Scroll = nullptr;
    TImage32* shown = nullptr;  // the preview
    TImage32* tx = nullptr;     // the recoloured pattern (hidden)
    QGroupBox* Personnalisation = nullptr;
    TLabel* NoCustomLab = nullptr;
    TPanel* Pan = nullptr;
    TLabel* BackColorLab = nullptr;
    TColorPickerButton* cp1 = nullptr;
    TButton* Button9 = nullptr;
    TButton* dxButton1 = nullptr;
    TButton* Button2 = nullptr;  // "&OK"
    TButton* Button1 = nullptr;  // "&Annuler"
    TColorDialog cd;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SyncControls();

    TPatternChooser FChooser;
};

// The one instance, alive from start-up to the end of the program.
extern TTexform* Texform;

}  // namespace qv
