// The static layers of the animation frames: the skeleton every frame starts
// from (background, pictures, the fixed text #1, borders), the rules that
// place and style a text line, and the frame of an alternation without
// effect.

#include "animation/FrameLayers.h"

#include "compositions/CompositionRender.h"
#include "document/BannerState.h"
#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "editor/Mainform.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/system/SysUtils.h"

#include <climits>

namespace qv {

namespace {

// Columns of a picture row.
enum { icPosX = 2, icPosY = 3 };

}  // namespace

int AlternatingTextRow(int composition) { return composition == cnOneText ? 0 : 1; }

int AlternationSlot(int k) { return k > INT_MIN ? AlternationSlotOfLine(k - 1) : -1; }

TFrameLine FrameLineOf(const TMainform& f, TFrameFamily family, int k)
{
    TFrameLine l;
    if (family == ffEntrance) {
        l.Row = 0;
        l.Line = 0;
        l.Slot = psText1;
    } else {
        l.Row = AlternatingTextRow(f.Tag());
        l.Line = k - 1;
        l.Slot = AlternationSlot(k);
    }
    l.Text = GetTextLine(f.tlv.Item(l.Row).Caption, l.Line);
    l.Shadow = ShadowLine(f.tlv, l.Row, l.Line);
    return l;
}

void DrawFrameTextLine(TBitmap32& B, int x, int y, const QString& s, const QString& shadowLine, unsigned alpha)
{
    DrawItemText(B, x, y, s, shadowLine, alpha);
}

std::unique_ptr<TBitmap32> NewFrameSkeleton(TMainform& f, TFrameFamily family)
{
    auto frame = std::make_unique<TBitmap32>(f.img32->Bitmap());
    f.RenderBackground(*frame);
    const int composition = f.Tag();
    if (composition == cnTextsImages)
        f.DrawImageItems(*frame);
    if (family == ffAlternation && (composition == cnTextsImages || composition == cnTwoTexts))
        f.DrawFirstText(*frame);
    return frame;
}

void TMainform::DrawImageItems(TBitmap32& frame)
{
    TBitmap32* const pictures[6] = {&Image1.Bitmap(),    &Extimage1.Bitmap(), &extimage2.Bitmap(),
                                    &ExtImage3.Bitmap(), &ExtImage4.Bitmap(), &ExtImage5.Bitmap()};
    for (int k = 1; k <= 6; ++k) {
        // Picture 1 is always there; the others only while the list names
        // them. A picture without its row (a project saved with no picture
        // item) has no place and no transparency to read, so it is left out
        // rather than failing the whole animation.
        if (k >= 2 && images->Count() < k)
            continue;
        if (k - 1 >= ilv.Count())
            continue;
        TBitmap32& picture = *pictures[k - 1];
        // Also undoes a transparency that an earlier frame set, so every
        // frame starts from the same pictures.
        PreparePictureAlpha(picture, ilv, k - 1);
        const int x = StrToInt(ilv.SubItem(k - 1, icPosX).toStdString());
        const int y = StrToInt(ilv.SubItem(k - 1, icPosY).toStdString());
        if (picture.DrawMode() == dmBlend) {
            frame.Draw(x, y, picture);
        } else {
            // Pictures always blend, so their transparent pixels leave the
            // frame as it is.
            TBitmap32 blended(picture);
            blended.SetDrawMode(dmBlend);
            blended.SetMasterAlpha(255);
            frame.Draw(x, y, blended);
        }
    }
}

void TMainform::DrawFirstText(TBitmap32& frame)
{
    SetTextFont(frame, tlv, 0, 0);
    const TFrameLine l = FrameLineOf(*this, ffEntrance, 0);
    const int composition = Tag() == cnTextsImages ? cnTextsImages : cnTwoTexts;
    const TPoint automatic = AutoTextPosition(composition, trText1, FBannerWidth, FBannerHeight,
                                              frame.TextWidth(l.Text), frame.TextHeight(l.Text));
    const TPoint p = SlotTextPosition(automatic, psText1);
    DrawFrameTextLine(frame, p.X, p.Y, l.Text, l.Shadow, 255);
}

std::unique_ptr<TBitmap32> TMainform::AltFrameStatic(int k)
{
    auto frame = NewFrameSkeleton(*this, ffAlternation);
    const TFrameLine l = FrameLineOf(*this, ffAlternation, k);
    SetTextFont(*frame, tlv, l.Row, l.Line);
    const TPoint automatic = AutoTextPosition(Tag(), trAlternating, FBannerWidth, FBannerHeight,
                                              frame->TextWidth(l.Text), frame->TextHeight(l.Text));
    const TPoint p = SlotTextPosition(automatic, l.Slot);
    DrawFrameTextLine(*frame, p.X, p.Y, l.Text, l.Shadow, 255);
    RenderBorders(*frame);
    return frame;
}

}  // namespace qv
