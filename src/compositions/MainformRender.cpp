// The main window's drawing: its background, borders and composition
// renderers read the window's controls into plain values and paint through
// the shared renderers, so that the design canvas and the animation frames
// draw alike.

#include "compositions/BackgroundRender.h"
#include "compositions/CompositionRender.h"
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

TCanvasDocument CanvasDocument(TMainform& f)
{
    TCanvasDocument doc;
    doc.Width = f.FBannerWidth;
    doc.Height = f.FBannerHeight;
    doc.TextRows = &f.tlv;
    doc.ImageRows = &f.ilv;
    doc.Pictures = {&f.Image1.Bitmap(),    &f.Extimage1.Bitmap(), &f.extimage2.Bitmap(),
                    &f.ExtImage3.Bitmap(), &f.ExtImage4.Bitmap(), &f.ExtImage5.Bitmap()};
    doc.TextsCount = f.Texts->Count();
    doc.ImagesCount = f.images->Count();
    doc.ValuesCount = f.Values->Count();
    doc.SelectedLine = f.Values->Selected() ? f.Values->IndexOf(f.Values->Selected()) : -1;
    doc.Txt = f.Txt->Text();
    doc.Custom = f.custom->Checked();
    return doc;
}

}  // namespace

void TMainform::RenderBackground(TBitmap32& B)
{
    TBackgroundInput in;
    in.Width = FBannerWidth;
    in.Height = FBannerHeight;
    in.SizePreset = FSizePreset;
    in.Kind = SelectedBackgroundKind(*this);
    in.Solid = Cl->SelectionColor();
    in.Gradient1 = cg1->SelectionColor();
    in.Gradient2 = cg2->SelectionColor();
    in.GradientHorizontal = dxH->Checked();
    in.Composed1 = cc1->SelectionColor();
    in.Composed2 = cc2->SelectionColor();
    in.Pattern = &Tex.Bitmap();
    in.Picture = &extimage.Bitmap();
    if (in.Kind == bgTexture) {
        // The pattern control takes its preset's size along with its bitmap.
        const TSize size = PatternSizeOfPreset(FSizePreset);
        if (size.cx > 0) {
            Tex.SetWidth(size.cx);
            Tex.SetHeight(size.cy);
        }
    }
    RenderBackgroundTo(B, in);
}

void TMainform::RenderBorders(TBitmap32& B)
{
    const TBorderInput in{BrLeft->Checked(), BrRight->Checked(), BrTop->Checked(), BrBottom->Checked(),
                          clbord->SelectionColor()};
    RenderBordersTo(B, img32->Bitmap().Width(), img32->Bitmap().Height(), in);
}

void TMainform::RedrawBanner(bool KeepUnmodified)
{
    if (Tag() == cnNone)
        return;
    TBitmap32& canvas = img32->Bitmap();
    try {
        RenderBackground(canvas);
        switch (Tag()) {
        case cnOneText:
            DrawComposition1(canvas);
            break;
        case cnTextsImages:
            DrawComposition2(canvas);
            break;
        case cnTwoTexts:
            DrawComposition3(canvas);
            break;
        default:
            break;
        }
        RenderBorders(canvas);
    } catch (...) {
        // A bad colour, style or size line stops the drawing; the canvas
        // still shows (and takes the size of) what was drawn until then.
        img32->Changed();
        throw;
    }
    img32->Changed();
    Tbsave->setEnabled(true);
    if (KeepUnmodified)
        Tbsave->setEnabled(false);
    UpdateStatusBar();
}

void TMainform::DrawComposition1(TBitmap32& B) { DrawComposition1To(B, CanvasDocument(*this), FItemRects); }

void TMainform::DrawComposition2(TBitmap32& B) { DrawComposition2To(B, CanvasDocument(*this), FItemRects); }

void TMainform::DrawComposition3(TBitmap32& B) { DrawComposition3To(B, CanvasDocument(*this), FItemRects); }

}  // namespace qv
