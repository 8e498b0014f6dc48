// The open banner as a document, read from the main window's controls and
// fields in one place: everything that draws, builds or saves the banner
// works on this value and reads no control itself.

#include "editor/Mainform.h"
#include "editor/TexForm.h"

namespace qv {

std::array<TRadioButton*, 5> TMainform::BackgroundRadios() const
{
    return {rbColor, rbTexture, rbgrad, rbcomposed, rbImage};
}

TBanner TMainform::CurrentBanner() const
{
    TBanner b;
    static_cast<TPositionsAndEffects&>(b) = *this;
    b.Composition = static_cast<TCompositionNumber>(Tag());
    b.SizePreset = FSizePreset;
    b.Width = FBannerWidth;
    b.Height = FBannerHeight;
    b.TextRows = tlv;
    b.ImageRows = ilv;
    b.PictureItems = images->Count();
    for (size_t k = 0; k < b.Pictures.size(); ++k)
        b.Pictures[k] = &(this->*PictureComponents[k]);

    b.Background = BackgroundControls();
    b.Borders = BorderControls();
    b.ThreeAlternations = three->Checked();

    TAnimationSettings& a = b.Animation;
    a.Forever = forever->Checked() ? 1 : 0;
    a.Loops = loops->ClampedValue();
    a.Transition = effectcombo->ItemIndex();
    a.Speed = Slider->Position();
    a.SpeedMax = Slider->Max();

    const TBitmap32& canvas = img32->Bitmap();
    b.CanvasFont = canvas.Font();
    b.CanvasSize = TSize{canvas.Width(), canvas.Height()};
    return b;
}

TBackgroundSettings TMainform::BackgroundControls() const
{
    TBackgroundSettings bg;
    // The radios form one group: at most one is checked. None gives 0.
    bg.Kind = 0;
    const std::array<TRadioButton*, 5> radios = BackgroundRadios();
    for (size_t i = 0; i < radios.size() && bg.Kind == 0; ++i)
        if (radios[i]->Checked())
            bg.Kind = bgColor + static_cast<int32_t>(i);
    bg.Solid = Cl->SelectionColor();
    bg.Gradient1 = cg1->SelectionColor();
    bg.Gradient2 = cg2->SelectionColor();
    bg.GradientDirection = dxH->Checked() ? gdHorizontal : gdVertical;
    bg.Composed1 = cc1->SelectionColor();
    bg.Composed2 = cc2->SelectionColor();
    // The pattern's place and colour live in the pattern dialog.
    if (Texform) {
        bg.PatternIndex = Texform->list->ItemIndex();
        bg.PatternColor = Texform->cp1->SelectionColor();
    }
    bg.Pattern = &Tex.Bitmap();
    bg.Picture = &extimage;
    return bg;
}

TBorderSettings TMainform::BorderControls() const
{
    return TBorderSettings{BrLeft->Checked(), BrRight->Checked(), BrTop->Checked(), BrBottom->Checked(),
                           clbord->SelectionColor()};
}

TCanvasSelection TMainform::CanvasSelection() const
{
    TCanvasSelection s;
    s.TextsCount = Texts->Count();
    s.ValuesCount = Values->Count();
    s.SelectedLine = Values->Selected() ? Values->IndexOf(Values->Selected()) : -1;
    s.Txt = Txt->Text();
    s.Custom = custom->Checked();
    return s;
}

}  // namespace qv
