#pragma once
// The create-from-example dialog ("Créer à partir d'un exemple"): a format,
// a composition and an example number, the example's animated preview and
// a banner name. Created once at start-up and reused, so the format and the
// name keep the user's last choice; the main window's create-from-example
// command reads the fields after OK.

#include "ui/Events.h"
#include "ui/TButton.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TImage.h"
#include "ui/TLabel.h"
#include "ui/TListBox.h"
#include "ui/TPanel.h"
#include "ui/TRxSpinEdit.h"
#include "ui/TTimer.h"

#include <QDialog>
#include <QString>

namespace qv {

// The folder the example files lie in (ends with "/"): beside the program,
// unless a test chose another one.
QString ExamplesFolder();
// Tests only: an empty name returns to the program's folder.
void SetExamplesFolder(const QString& folder);
// The file of an example: the format's prefix, the composition (1 to 3),
// "-", the example number (from 1) and the extension (".gif" for the
// preview, ".qvnt" for the project).
QString ExampleFileName(int format, int composition, int example, const QString& extension);
// How many examples a format lists.
int ExampleCount(int format);

class TExamplesform : public QDialog {
public:
    explicit TExamplesform(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void formatcomboSelect(QObject* Sender);
    void ModelsClick(QObject* Sender);
    void ExlistClick(QObject* Sender);
    void Timer1Timer(QObject* Sender);

    TLabel* Label1 = nullptr;
    TComboBox* formatcombo = nullptr;
    TLabel* Label9Icon = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Bnedit = nullptr;
    TLabel* Label3 = nullptr;
    TListBox* Models = nullptr;
    TLabel* Label4 = nullptr;
    TListBox* Exlist = nullptr;
    TLabel* Label5 = nullptr;
    TPanel* ScrollBox1 = nullptr;
    TImage* Image = nullptr;
    TButton* Okbtn = nullptr;
    TButton* Cancelbtn = nullptr;
    TPanel* pan = nullptr;
    TRxSpinEdit* bannerwidth = nullptr;
    TRxSpinEdit* bannerheight = nullptr;
    TTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance, alive from start-up to the end of the program.
extern TExamplesform* Examplesform;

}  // namespace qv
