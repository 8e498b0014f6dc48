// The main window's drawing: the background, borders and composition
// renderers of the design canvas, each a call of the shared renderers on the
// banner value read from the window.

#include "compositions/BackgroundRender.h"
#include "compositions/CompositionRender.h"
#include "editor/Mainform.h"

namespace qv {

void TMainform::RenderBackground(TBitmap32& B)
{
    const TBanner banner = CurrentBanner();
    if (banner.Background.Kind == bgTexture) {
        // The pattern control takes its preset's size along with its bitmap
        // (a bitmap of another size becomes a blank one of that size).
        const TSize size = PatternSizeOfPreset(FSizePreset);
        if (size.cx > 0) {
            Tex.SetWidth(size.cx);
            Tex.SetHeight(size.cy);
            Tex.Bitmap().SetSize(size.cx, size.cy);
        }
    }
    RenderBackgroundTo(B, banner);
}

void TMainform::RenderBorders(TBitmap32& B)
{
    RenderBordersTo(B, img32->Bitmap().Width(), img32->Bitmap().Height(), CurrentBanner().Borders);
}

void TMainform::RedrawBanner(bool KeepUnmodified)
{
    if (Tag() == cnNone)
        return;
    if (FRedrawHolds > 0) {
        SetCanvasFontAsDrawn();
        FRedrawAsked = true;
    } else {
        DrawCanvas();
    }
    Tbsave->setEnabled(true);
    if (KeepUnmodified)
        Tbsave->setEnabled(false);
    UpdateStatusBar();
}

void TMainform::DrawCanvas()
{
    TBitmap32& canvas = img32->Bitmap();
    ++FBannerDraws;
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
}

void TMainform::SetCanvasFontAsDrawn()
{
    // Drawn onto an empty bitmap, a composition sets the fonts of its texts
    // and records where its items go, and puts down no pixel.
    TBitmap32 none;
    none.SetFont(img32->Bitmap().Font());
    const TBanner banner = CurrentBanner();
    const TCanvasSelection selection = CanvasSelection();
    switch (Tag()) {
    case cnOneText:
        DrawComposition1To(none, banner, selection, FItemRects);
        break;
    case cnTextsImages:
        DrawComposition2To(none, banner, selection, FItemRects);
        break;
    case cnTwoTexts:
        DrawComposition3To(none, banner, selection, FItemRects);
        break;
    default:
        break;
    }
    img32->Bitmap().SetFont(none.Font());
}

TRedrawHold::TRedrawHold(TMainform& form) : FForm(form)
{
    if (FForm.FRedrawHolds++ == 0)
        FForm.FRedrawAsked = false;
}

TRedrawHold::~TRedrawHold()
{
    if (FHolding)
        --FForm.FRedrawHolds;
}

void TRedrawHold::Draw()
{
    if (!FHolding)
        return;
    FHolding = false;
    if (--FForm.FRedrawHolds > 0 || !FForm.FRedrawAsked)
        return;
    FForm.FRedrawAsked = false;
    if (FForm.Tag() != cnNone)
        FForm.DrawCanvas();
}

void TMainform::DrawComposition1(TBitmap32& B)
{
    DrawComposition1To(B, CurrentBanner(), CanvasSelection(), FItemRects);
}

void TMainform::DrawComposition2(TBitmap32& B)
{
    // Transparency is written into the picture components themselves, so
    // that the project file keeps it too.
    const TBanner banner = CurrentBanner();
    PreparePictures(PictureBitmaps(), banner);
    DrawComposition2To(B, banner, CanvasSelection(), FItemRects);
}

void TMainform::DrawComposition3(TBitmap32& B)
{
    DrawComposition3To(B, CurrentBanner(), CanvasSelection(), FItemRects);
}

}  // namespace qv
