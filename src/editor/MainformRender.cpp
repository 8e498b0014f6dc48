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
