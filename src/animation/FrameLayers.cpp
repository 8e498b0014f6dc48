// The static layers of the animation frames: the skeleton every frame starts
// from (background, pictures, the fixed text #1, borders), the rules that
// place and style a text line.

#include "animation/FrameLayers.h"

#include "compositions/BackgroundRender.h"
#include "compositions/CompositionRender.h"
#include "document/PositionsAndEffects.h"
#include "document/ItemStrings.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/system/SysUtils.h"

#include <climits>

namespace qv {

int AlternationSlot(int k) { return k > INT_MIN ? AlternationSlotOfLine(k - 1) : -1; }

TFrameLine FrameLineOf(const TBanner& banner, TFrameFamily family, int k)
{
    TFrameLine l;
    if (family == ffEntrance) {
        l.Row = 0;
        l.Line = 0;
        l.Slot = psText1;
    } else {
        l.Row = banner.AlternatingRow();
        l.Line = k - 1;
        l.Slot = AlternationSlot(k);
    }
    l.Text = GetTextLine(banner.TextRows.Item(l.Row).Caption, l.Line);
    l.Shadow = ShadowLine(banner.TextRows, l.Row, l.Line);
    return l;
}

void DrawFrameSkeleton(TBitmap32& frame, const TBanner& banner)
{
    // Texts are set up from the canvas's font, whose style a style line
    // that names no style leaves as it was.
    frame.Font() = banner.CanvasFont;
    RenderBackgroundTo(frame, banner);
    if (banner.Composition == cnTextsImages)
        DrawImageItems(frame, banner);
}

void DrawAlternationSkeletonText(TBitmap32& frame, const TBanner& banner)
{
    if (banner.Composition == cnTextsImages || banner.Composition == cnTwoTexts)
        DrawFirstText(frame, banner);
}

void DrawImageItems(TBitmap32& frame, const TBanner& banner)
{
    for (int i = 0; i < MaxPictureItems; ++i) {
        // A picture without its row (a project saved with no picture item)
        // has no place and no transparency to read, so it is left out
        // rather than failing the whole animation.
        const TBitmap32* source = banner.PictureBitmap(i);
        if (!source || !PictureShown(banner, i))
            continue;
        // Pictures always blend, so that their transparent pixels leave the
        // frame as it is.
        TBitmap32 picture(*source);
        PreparePictureAlpha(picture, banner.ImageRows, i);
        if (picture.DrawMode() != dmBlend) {
            picture.SetDrawMode(dmBlend);
            picture.SetMasterAlpha(255);
        }
        const int x = ItemInt(banner.ImageRows.SubItem(i, icPosX));
        const int y = ItemInt(banner.ImageRows.SubItem(i, icPosY));
        frame.Draw(x, y, picture);
    }
}

void PrepareFramePictures(const std::array<TBitmap32*, MaxPictureItems>& pictures, const TBanner& banner)
{
    for (int i = 0; i < MaxPictureItems; ++i)
        if (pictures[size_t(i)] && PictureShown(banner, i))
            PreparePictureAlpha(*pictures[size_t(i)], banner.ImageRows, i);
}

void DrawFirstText(TBitmap32& frame, const TBanner& banner)
{
    SetTextFont(frame, banner.TextRows, 0, 0);
    const TFrameLine l = FrameLineOf(banner, ffEntrance, 0);
    const int composition = banner.Composition == cnTextsImages ? cnTextsImages : cnTwoTexts;
    const TPoint automatic = AutoTextPosition(composition, trText1, banner.Width, banner.Height,
                                              frame.TextWidth(l.Text), frame.TextHeight(l.Text));
    const TPoint p = banner.TextPlace(automatic, psText1);
    DrawItemText(frame, p.X, p.Y, l.Text, l.Shadow, 255);
}

void DrawFrameBorders(TBitmap32& frame, const TBanner& banner)
{
    RenderBordersTo(frame, banner.CanvasSize.cx, banner.CanvasSize.cy, banner.Borders);
}

}  // namespace qv
