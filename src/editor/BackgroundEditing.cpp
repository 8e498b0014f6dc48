// The side panel's background and border settings and the "Animation" page.
// These settings live in the controls themselves; the handlers enable the
// controls of the chosen background kind, open the colour, pattern and
// picture dialogs, and redraw the banner (which marks it modified).

#include "editor/Mainform.h"
#include "editor/TexForm.h"
#include "pictures/PictureFormats.h"
#include "platform/system/SysUtils.h"

#include <QFileInfo>
#include <QImageReader>

namespace qv {

namespace {

// Which of the background controls a kind enables.
struct TBackgroundControlsState {
    bool Solid;     // Cl and its "x" button
    bool Pattern;   // Button3
    bool Gradient;  // dxH, dxV, cg1, cg2
    bool Composed;  // cc1, cc2
    bool Picture;   // LoadBgBtn
};

TBackgroundControlsState ControlsOf(TBackgroundKind kind)
{
    return {kind == bgColor, kind == bgTexture, kind == bgGradient, kind == bgComposed, kind == bgImage};
}

void EnableBackgroundControls(TMainform& f, TBackgroundKind kind)
{
    const TBackgroundControlsState s = ControlsOf(kind);
    f.Cl->setEnabled(s.Solid);
    // The "x" button picks the solid colour on the canvas: it goes with Cl.
    if (f.Button16)
        f.Button16->setEnabled(s.Solid);
    f.Button3->setEnabled(s.Pattern);
    for (QWidget* w : {static_cast<QWidget*>(f.dxH), static_cast<QWidget*>(f.dxV), static_cast<QWidget*>(f.cg1),
                       static_cast<QWidget*>(f.cg2)})
        w->setEnabled(s.Gradient);
    f.cc1->setEnabled(s.Composed);
    f.cc2->setEnabled(s.Composed);
    f.LoadBgBtn->setEnabled(s.Picture);
}

}  // namespace

// ---- Background kind -----------------------------------------------------

void TMainform::rbColorClick(QObject*)
{
    RedrawBanner(false);
    EnableBackgroundControls(*this, bgColor);
}

void TMainform::rbTextureClick(QObject*)
{
    RedrawBanner(false);
    EnableBackgroundControls(*this, bgTexture);
}

void TMainform::rbgradClick(QObject*)
{
    RedrawBanner(false);
    EnableBackgroundControls(*this, bgGradient);
}

void TMainform::rbcomposedClick(QObject*)
{
    RedrawBanner(false);
    EnableBackgroundControls(*this, bgComposed);
}

void TMainform::rbImageClick(QObject*)
{
    RedrawBanner(false);
    EnableBackgroundControls(*this, bgImage);
}

void TMainform::ApplyBackgroundKind()
{
    if (rbColor->Checked())
        rbColorClick(rbColor);
    else if (rbTexture->Checked())
        rbTextureClick(rbTexture);
    else if (rbgrad->Checked())
        rbgradClick(rbgrad);
    else if (rbcomposed->Checked())
        rbcomposedClick(rbcomposed);
    else
        rbImageClick(rbImage);
}

void TMainform::ClChange(QObject*) { RedrawBanner(false); }

// The two direction boxes stay exclusive: each one sets the other to its own
// opposite.
void TMainform::dxHClick(QObject*)
{
    dxV->SetChecked(!dxH->Checked());
    RedrawBanner(false);
}

void TMainform::dxVClick(QObject*)
{
    dxH->SetChecked(!dxV->Checked());
    RedrawBanner(false);
}

// ---- Pattern ---------------------------------------------------------------

void TMainform::Button3Click(QObject*)
{
    const int listPosition = Texform->list->ItemIndex();
    const TColor backColor = Texform->cp1->SelectionColor();
    if (ShowModal(Texform) == mrOk) {
        Tex.Bitmap().Assign(Texform->tx->Bitmap());
        rbTexture->SetChecked(true);
        RedrawBanner(false);
        return;
    }
    // The dialog goes back to the pattern and colour it showed when it
    // opened; the banner is not touched.
    Texform->list->SetItemIndex(listPosition);
    Texform->listClick(Texform->list);
    Texform->cp1->SetSelectionColor(backColor);
    Texform->cp1Change(Texform->cp1);
}

// ---- External picture ----------------------------------------------------

void TMainform::LoadBgBtnClick(QObject*)
{
    obg.Title = QStringLiteral("Charger une image");
    obg.Filter = PictureFileFilter();
    if (!obg.Execute())
        return;
    // A name of nothing does nothing; anything else is read, and what is no
    // regular file (a folder, a device, a pipe) is refused with its reason.
    const QFileInfo file(obg.FileName);
    if (!file.exists())
        return;
    // The registry reads by the extension; a picture that cannot be read
    // raises and leaves the previous one. A picture with transparency is
    // composed onto white, as the dialog previewed it.
    TBitmap32 picture;
    LoadPictureOntoWhite(picture, file.filePath());
    extimage.Bitmap().Assign(picture);
    RedrawBanner(false);
}

// ---- Borders and animation ----------------------------------------------

void TMainform::BrLeftClick(QObject*) { RedrawBanner(false); }

void TMainform::clbordChange(QObject*) { RedrawBanner(false); }

void TMainform::foreverClick(QObject*) { RedrawBanner(false); }

void TMainform::noforeverClick(QObject*) { RedrawBanner(false); }

void TMainform::loopsChange(QObject*)
{
    noforever->SetChecked(true);
    RedrawBanner(false);
}

void TMainform::effectcomboChange(QObject*) { RedrawBanner(false); }

void TMainform::SliderChange(QObject*) { RedrawBanner(false); }

// ---- "Autres couleurs..." of every colour picker -------------------------

void TMainform::ColorPickerButton1DefaultSelect(QObject* Sender)
{
    auto* picker = dynamic_cast<TColorPickerButton*>(Sender);
    if (!picker)
        return;
    picker->CloseUp();
    // The dialog starts on black, not on the picker's colour.
    TColorDialog dialog;
    dialog.Color = clBlack;
    if (dialog.Execute())
        picker->SetSelectionColor(dialog.Color);
}

}  // namespace qv

namespace qv {

void TMainform::FocusBackgroundRadio()
{
    if (mainpanel->isHidden())
        return;
    // rbImage is not among them.
    for (TRadioButton* radio : {rbColor, rbTexture, rbgrad, rbcomposed})
        if (radio->Checked()) {
            radio->setFocus();
            return;
        }
}

}  // namespace qv
