#pragma once
// The banner size dialog ("Dimensions de bannière"): the banner's width and
// height typed in two fields, with a live preview on the editing canvas
// while "Aperçu" is checked. Created once at start-up and reused; the main
// window's size command (TMainform::MODIFClick) shows it modally.

#include "ui/TButton.h"
#include "ui/TCheckBox.h"
#include "ui/TLabel.h"
#include "ui/TRxSpinEdit.h"

#include <QDialog>
#include <QGroupBox>

#include <cstdint>

namespace qv {

class Tresizeform : public QDialog {
public:
    explicit Tresizeform(QWidget* parent = nullptr);

    // The banner size when the dialog was opened.
    int32_t FSavedWidth = 0;
    int32_t FSavedHeight = 0;

    // Whether the dialog is being shown (the live preview acts only then).
    void SetShowing(bool showing) { FShowing = showing; }

    // A field's value as a banner side: blank or non-numeric text counts as
    // 1, and the side is held to the banner's limits.
    static int FieldSide(const TRxSpinEdit* field);

    void bannerwidthChange(QObject* Sender);
    void prevcheckClick(QObject* Sender);
    void FormShow(QObject* Sender);

    QGroupBox* GroupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TRxSpinEdit* bannerwidth = nullptr;
    TLabel* Label2 = nullptr;
    TRxSpinEdit* bannerheight = nullptr;
    TLabel* Label3 = nullptr;
    TCheckBox* prevcheck = nullptr;
    TButton* Button2 = nullptr;  // OK
    TButton* Button1 = nullptr;  // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FShowing = false;
};

// The one instance, alive from start-up to the end of the program.
extern Tresizeform* resizeform;

}  // namespace qv
