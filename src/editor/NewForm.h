#pragma once
// The new-banner dialog ("Nouvelle bannière"): the banner's name, its format
// (one of the four standard sizes or "Personnalisé" with a size of one's
// own) and its composition. Created once at start-up and reused, so every
// field keeps the user's last choice; the main window's new-banner command
// reads the fields after OK.

#include "platform/ui/Events.h"
#include "platform/ui/TButton.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TListBox.h"
#include "platform/ui/TRxSpinEdit.h"

#include <QDialog>

#include <memory>

namespace Ui {
class NewForm;
}

namespace qv {

// Items of formatcombo: the four size presets, then a size of one's own.
constexpr int CustomFormatIndex = 4;

class TNewForm : public QDialog {
public:
    explicit TNewForm(QWidget* parent = nullptr);
    ~TNewForm() override;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void formatcomboSelect(QObject* Sender);
    void OkbtnClick(QObject* Sender);

    TLabel* Label1 = nullptr;
    TEdit* Bnedit = nullptr;
    TLabel* Label6 = nullptr;
    TComboBox* formatcombo = nullptr;
    TRxSpinEdit* bannerwidth = nullptr;
    TRxSpinEdit* bannerheight = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label8 = nullptr;
    TListBox* Models = nullptr;
    TButton* Okbtn = nullptr;
    TButton* Cancelbtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::NewForm> FUi;
};

// The one instance, alive from start-up to the end of the program.
extern TNewForm* NewForm;

}  // namespace qv
