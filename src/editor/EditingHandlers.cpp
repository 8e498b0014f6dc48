// Binds the handlers of the text, background, border and animation controls
// and of the new-banner command to their controls, in one place, with the
// handler names of the controls' events.

#include "editor/Mainform.h"

namespace qv {

// Only assigns handlers and calls none of them; each assignment replaces what the event held
// before. Every lambda captures this, so the bindings are good only while the main window lives.
void TMainform::BindEditingHandlers()
{
    // "Textes" page.
    Texts->OnClick = [this](QObject* s) { TextsClick(s); };
    // allow is passed on by reference, so ValuesChanging can set it to refuse the change.
    Values->OnChanging = [this](QObject* s, TTreeNode* n, bool& allow) { ValuesChanging(s, n, allow); };
    Values->OnChange = [this](QObject* s, TTreeNode* n) { ValuesChange(s, n); };
    Txt->OnChange = [this](QObject* s) { TxtChange(s); };
    // Not an event: Accept is a predicate the field consults with a text, and TextFitsField's
    // answer is returned to it unchanged.
    Txt->Accept = [this](const QString& text) { return TextFitsField(text); };
    ct->OnChange = [this](QObject* s) { ctChange(s); };
    // The change of fontbox goes to fontbox2Change, not to a handler named after fontbox.
    fontbox->OnChange = [this](QObject* s) { fontbox2Change(s); };
    fontbox->OnEnter = [this](QObject* s) { fontboxEnter(s); };
    bold->OnClick = [this](QObject* s) { boldClick(s); };
    // Italic is bound to boldClick as well: one handler serves both style boxes.
    italic->OnClick = [this](QObject* s) { boldClick(s); };
    Stylecombo->OnChange = [this](QObject* s) { StylecomboChange(s); };
    fsize->OnChange = [this](QObject* s) { fsizeChange(s); };
    shadowbox->OnClick = [this](QObject* s) { shadowboxClick(s); };
    three->OnClick = [this](QObject* s) { threeClick(s); };
    auto_->OnClick = [this](QObject* s) { autoClick(s); };
    custom->OnClick = [this](QObject* s) { customClick(s); };
    textposx->OnChange = [this](QObject* s) { textposxChange(s); };
    textposy->OnChange = [this](QObject* s) { textposyChange(s); };
    TextEffectCombo->OnChange = [this](QObject* s) { TextEffectComboChange(s); };
    // OnEnter is bound beside OnChange, so the box has one handler for taking focus and another
    // for a new choice.
    TextEffectCombo->OnEnter = [this](QObject* s) { TextEffectComboEnter(s); };

    // Background panel.
    rbColor->OnClick = [this](QObject* s) { rbColorClick(s); };
    rbTexture->OnClick = [this](QObject* s) { rbTextureClick(s); };
    rbgrad->OnClick = [this](QObject* s) { rbgradClick(s); };
    rbcomposed->OnClick = [this](QObject* s) { rbcomposedClick(s); };
    rbImage->OnClick = [this](QObject* s) { rbImageClick(s); };
    for (TColorPickerButton* picker : {Cl, cg1, cg2, cc1, cc2})
        picker->OnChange = [this](QObject* s) { ClChange(s); };
    dxH->OnClick = [this](QObject* s) { dxHClick(s); };
    dxV->OnClick = [this](QObject* s) { dxVClick(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    LoadBgBtn->OnClick = [this](QObject* s) { LoadBgBtnClick(s); };

    // Borders panel.
    for (TCheckBox* side : {BrLeft, BrRight, BrTop, BrBottom})
        side->OnClick = [this](QObject* s) { BrLeftClick(s); };
    // The border colour keeps its own handler, while the four side boxes above share BrLeftClick.
    clbord->OnChange = [this](QObject* s) { clbordChange(s); };

    // "Animation" page.
    forever->OnClick = [this](QObject* s) { foreverClick(s); };
    // Each of the two loop radios has its own handler; the count field changes through
    // loopsChange.
    noforever->OnClick = [this](QObject* s) { noforeverClick(s); };
    loops->OnChange = [this](QObject* s) { loopsChange(s); };
    effectcombo->OnChange = [this](QObject* s) { effectcomboChange(s); };
    Slider->OnChange = [this](QObject* s) { SliderChange(s); };

    // "Autres couleurs..." of every colour picker of the window.
    for (TColorPickerButton* picker : {Cl, cg1, cg2, cc1, cc2, clbord, ct, transclimg})
        picker->OnDefaultSelect = [this](QObject* s) { ColorPickerButton1DefaultSelect(s); };

    // New banner: tool button, menu item and welcome link.
    Tbnew->OnClick = [this](QObject* s) { TbnewClick(s); };
    // The welcome link runs the same TbnewClick as the tool button, with the link as sender.
    NewBannerLabel->OnClick = [this](QObject* s) { TbnewClick(s); };
    // The menu item goes through BindItem rather than an OnClick field, but ends in TbnewClick
    // too.
    BindItem(Newproject1, [this](QObject* s) { TbnewClick(s); });
}

}  // namespace qv
