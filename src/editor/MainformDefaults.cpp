// The composition defaults applied to the main window and the pattern
// dialog. The order of the steps matters where a control runs its change
// handler when it is set (radio buttons, check boxes, spin edits, pickers).

#include "compositions/CompositionDefaults.h"
#include "editor/Mainform.h"
#include "editor/TexForm.h"

namespace qv {

namespace {

// Selects a pattern of the dialog's list without loading it.
void SelectPattern(int index)
{
    if (Texform)
        Texform->list->SetItemIndex(index);
}

// Loads the selected pattern in the dialog and copies it into the main
// window's pattern bitmap.
void LoadSelectedPattern(TMainform& f)
{
    if (!Texform)
        return;
    Texform->listClick(&f);
    f.Tex.Bitmap().Assign(Texform->tx->Bitmap());
}

// The background and the borders that a new banner of the composition
// sets; the rest stays as it was.
void ApplyCompositionBackground(TMainform& f, int composition, const TCompositionDefaults& d)
{
    TBackgroundSettings bg = f.BackgroundControls();
    TBorderSettings borders = f.BorderControls();
    SetCompositionBackground(composition, d, bg, borders);
    f.SetBackgroundControls(bg, borders);
}

}  // namespace

void TMainform::ApplyComposition1Defaults()
{
    TCompositionDefaults d;
    if (!CompositionDefaultsFor(1, FSizePreset, d))
        return;
    WriteTextRows(tlv, d.TextRows);
    if (FSizePreset == spStandard)
        SelectPattern(d.PatternIndex);
    ApplyCompositionBackground(*this, cnOneText, d);
    for (const QString& s : d.Texts)
        Texts->Add(s);
    FillValuesTree(tlv.Item(0).Caption);
    AutoPositions[psAlternation1] = true;
    AutoPositions[psAlternation2] = true;
    autoClick(this);
    ClearTextEffects();
    if (FSizePreset != spStandard)
        SelectPattern(d.PatternIndex);
    LoadSelectedPattern(*this);
}

void TMainform::ApplyComposition2Defaults()
{
    TCompositionDefaults d;
    if (!CompositionDefaultsFor(2, FSizePreset, d))
        return;
    for (const QString& s : d.Texts)
        Texts->Add(s);
    images->Add(QStringLiteral("Image #1"));
    for (TImage32Holder* pic : {&Image1, &Extimage1, &extimage2, &ExtImage3, &ExtImage4, &ExtImage5})
        pic->Bitmap().Assign(Image2.Bitmap());
    WriteTextRows(tlv, d.TextRows);
    ApplyCompositionBackground(*this, cnTextsImages, d);
    SelectPattern(d.PatternIndex);
    LoadSelectedPattern(*this);
    imgx->SetValue(d.Picture1.X);
    imgy->SetValue(d.Picture1.Y);
    transclimg->SetSelectionColor(NewPictureTransColor);
    Imgtrans->SetChecked(NewPictureTransparent);
    ilv.Clear();
    ilv.Add().SubItems = NewPictureRow(d.Picture1);
    FillValuesTree(tlv.Item(0).Caption);
    ClearTextEffects();
}

void TMainform::ApplyComposition3Defaults()
{
    TCompositionDefaults d;
    if (!CompositionDefaultsFor(3, FSizePreset, d))
        return;
    for (const QString& s : d.Texts)
        Texts->Add(s);
    WriteTextRows(tlv, d.TextRows);
    ApplyCompositionBackground(*this, cnTwoTexts, d);
    FillValuesTree(tlv.Item(0).Caption);
    ClearTextEffects();
    SelectPattern(d.PatternIndex);
    LoadSelectedPattern(*this);
}

}  // namespace qv
