#pragma once
// The new-banner dialog ("Nouvelle bannière"): the banner's name, its format
// (one of the four standard sizes or "Personnalisé" with a size of one's
// own) and its composition. Created once at start-up and reused, so every
// field keeps the user's last choice; the main window's new-banner command
// reads the fields after OK.

#include "document/BannerTypes.h"
#include "ui/Events.h"

#include <QDialog>

// The layout's controls, with the headers of their classes.
#include "ui_NewForm.h"

namespace qv {

// Items of formatcombo: the size presets, then a size of one's own.
constexpr int CustomFormatIndex = SizePresetCount;

// The layout's controls (resources/ui/NewForm.ui) are members of the same
// names, inherited from the class that uic generates (Ui_NewForm: the class
// name Ui::NewForm would hide the NewForm pointer inside the class).
class TNewForm : public QDialog, public Ui_NewForm {
public:
    explicit TNewForm(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void formatcomboSelect(QObject* Sender);
    void OkbtnClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance, alive from start-up to the end of the program.
extern TNewForm* NewForm;

}  // namespace qv
