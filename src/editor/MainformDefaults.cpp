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

void UncheckBorders(TMainform& f)
{
    f.BrLeft->SetChecked(false);
    f.BrRight->SetChecked(false);
    f.BrTop->SetChecked(false);
    f.BrBottom->SetChecked(false);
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
    rbColor->SetChecked(true);
    Cl->SetSelectionColor(clWhite);
    cg1->SetSelectionColor(TColor(0x0099CCFF));
    cg2->SetSelectionColor(clWhite);
    dxV->SetChecked(true);  // its click handler unchecks dxH
    UncheckBorders(*this);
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
    rbColor->SetChecked(true);
    Cl->SetSelectionColor(clWhite);
    SelectPattern(d.PatternIndex);
    LoadSelectedPattern(*this);
    UncheckBorders(*this);
    imgx->SetValue(d.Picture1.X);
    imgy->SetValue(d.Picture1.Y);
    transclimg->SetSelectionColor(clWhite);
    Imgtrans->SetChecked(true);
    ilv.Clear();
    TListItem& row = ilv.Add();
    row.SubItems = QStringList{QStringLiteral("1"), QStringLiteral("clWhite"), QString::number(d.Picture1.X),
                               QString::number(d.Picture1.Y), QStringLiteral("0")};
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
    rbColor->SetChecked(true);
    Cl->SetSelectionColor(clWhite);
    cc1->SetSelectionColor(clWhite);
    cc2->SetSelectionColor(d.Composed2);
    clbord->SetSelectionColor(TColor(0x00969696));
    FillValuesTree(tlv.Item(0).Caption);
    ClearTextEffects();
    SelectPattern(d.PatternIndex);
    LoadSelectedPattern(*this);
}

}  // namespace qv
