// The banner value of the open banner, read from the main window's controls
// and fields in one place: everything that draws or builds the banner works
// on this value and reads no control itself.

#include "document/BannerState.h"
#include "editor/Mainform.h"

namespace qv {

namespace {

int SelectedBackgroundKind(const TMainform& f)
{
    // The radios in the order the painting tests them.
    if (f.rbColor->Checked())
        return bgColor;
    if (f.rbTexture->Checked())
        return bgTexture;
    if (f.rbcomposed->Checked())
        return bgComposed;
    if (f.rbgrad->Checked())
        return bgGradient;
    if (f.rbImage->Checked())
        return bgImage;
    return 0;
}

}  // namespace

TBanner TMainform::CurrentBanner() const
{
    TBanner b;
    b.Composition = static_cast<TCompositionNumber>(Tag());
    b.SizePreset = FSizePreset;
    b.Width = FBannerWidth;
    b.Height = FBannerHeight;
    b.TextRows = tlv;
    b.ImageRows = ilv;
    b.PictureItems = images->Count();
    for (size_t k = 0; k < b.Pictures.size(); ++k)
        b.Pictures[k] = &(this->*PictureComponents[k]).Bitmap();

    TBackgroundSettings& bg = b.Background;
    bg.Kind = SelectedBackgroundKind(*this);
    bg.Solid = Cl->SelectionColor();
    bg.Gradient1 = cg1->SelectionColor();
    bg.Gradient2 = cg2->SelectionColor();
    bg.GradientHorizontal = dxH->Checked();
    bg.Composed1 = cc1->SelectionColor();
    bg.Composed2 = cc2->SelectionColor();
    bg.Pattern = &Tex.Bitmap();
    bg.Picture = &extimage.Bitmap();

    b.Borders = TBorderSettings{BrLeft->Checked(), BrRight->Checked(), BrTop->Checked(), BrBottom->Checked(),
                                clbord->SelectionColor()};

    b.Slots.Positions = TextPositions;
    b.Slots.Automatic = AutoPositions;
    b.IntroEffect = IntroEffect;
    b.AlternationEffects = AlternationEffects;
    b.ThreeAlternations = three->Checked();

    TAnimationSettings& a = b.Animation;
    a.Forever = forever->Checked();
    a.Loops = loops->ClampedValue();
    a.Transition = effectcombo->ItemIndex();
    a.Speed = Slider->Position();
    a.SpeedMax = Slider->Max();

    const TBitmap32& canvas = img32->Bitmap();
    b.CanvasFont = canvas.Font();
    b.CanvasSize = TSize{canvas.Width(), canvas.Height()};
    return b;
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
