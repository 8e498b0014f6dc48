#include "compositions/CompositionRender.h"

#include "compositions/AutoPosition.h"
#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/TListView.h"

#include <climits>
#include <cstdint>

namespace qv {

namespace {

// Columns of a text row after its caption (the Values).
enum { tcColor = 0, tcFontName = 1, tcStyle = 2, tcSize = 3, tcShadow = 4 };
// Columns of a picture row.
enum { icTransparent = 0, icTransColor = 1, icPosX = 2, icPosY = 3 };

const TColor32 ShadowColor = ToColor32(TColor(0x00808080));

int LineAsInt(const QString& s, int line) { return StrToInt(GetTextLine(s, line).toStdString()); }

bool HasRow(const TListView* rows, int row) { return rows && row >= 0 && row < rows->Count(); }

// The alternating text of compositions 2 and 3 (row 1): drawn at its slot's
// own position or its automatic one; the three alternation rectangles take
// that position and the shown line's font.
void DrawAlternatingText(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects, int composition)
{
    if (doc.ValuesCount <= 0 || doc.SelectedLine < 0 || !HasRow(doc.TextRows, 1))
        return;
    const int k = doc.SelectedLine;
    const TListItem& row = doc.TextRows->Item(1);
    SetTextFont(B, *doc.TextRows, 1, k);
    const QString s = GetTextLine(row.Caption, k);
    const TPoint p = SlotTextPosition(
        AutoTextPosition(composition, trAlternating, doc.Width, doc.Height, B.TextWidth(s), B.TextHeight(s)),
        AlternationSlotOfLine(k));
    DrawItemText(B, p.X, p.Y, s, ShadowLine(*doc.TextRows, 1, k));
    for (int j = 0; j < 3; ++j) {
        const QString line = GetTextLine(row.Caption, j);
        rects.Store(1 + j, THitRect{p.X, p.Y, B.TextWidth(line), B.TextHeight(line)});
    }
}

// Text #1 of compositions 2 and 3 (row 0, line 0).
void DrawFixedText(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects, int composition)
{
    if (doc.TextsCount <= 0 || !HasRow(doc.TextRows, 0))
        return;
    SetTextFont(B, *doc.TextRows, 0, 0);
    const QString s = GetTextLine(doc.TextRows->Item(0).Caption, 0);
    const int tw = B.TextWidth(s);
    const int th = B.TextHeight(s);
    const TPoint p = SlotTextPosition(AutoTextPosition(composition, trText1, doc.Width, doc.Height, tw, th), psText1);
    DrawItemText(B, p.X, p.Y, s, ShadowLine(*doc.TextRows, 0, 0));
    rects.Store(0, THitRect{p.X, p.Y, tw, th});
}

}  // namespace

void SetTextFont(TBitmap32& B, const TListView& rows, int row, int line)
{
    TFont& font = B.Font();
    font.SetColor(TextToColor(GetTextLine(rows.SubItem(row, tcColor), line)));
    font.SetName(GetTextLine(rows.SubItem(row, tcFontName), line));
    switch (LineAsInt(rows.SubItem(row, tcStyle), line)) {
    case 0:
        font.SetStyle(0);
        break;
    case 1:
        font.SetStyle(fsBold);
        break;
    case 2:
        font.SetStyle(fsItalic);
        break;
    case 3:
        font.SetStyle(fsBold | fsItalic);
        break;
    default:
        break;  // the style stays as it was
    }
    font.SetSize(LineAsInt(rows.SubItem(row, tcSize), line));
}

QString ShadowLine(const TListView& rows, int row, int line) { return GetTextLine(rows.SubItem(row, tcShadow), line); }

int AlternationSlotOfLine(int line)
{
    switch (line) {
    case 0:
        return psAlternation1;
    case 1:
        return psAlternation2;
    case 2:
        return psAlternation3;
    default:
        return -1;
    }
}

TPoint SlotTextPosition(TPoint automatic, int slot)
{
    if (slot >= 0 && slot < PositionSlotCount && !AutoPositions[size_t(slot)])
        return TextPositions[size_t(slot)];
    return automatic;
}

void DrawItemText(TBitmap32& B, int x, int y, const QString& s, const QString& shadowLine, unsigned alpha)
{
    const uint8_t a = static_cast<uint8_t>(alpha > 0xFF ? 0xFF : alpha);
    // An own position read from a project may be the largest coordinate;
    // its shadow would lie past every bitmap.
    if (shadowLine == QStringLiteral("1") && x < INT_MAX && y < INT_MAX)
        B.RenderText(x + 1, y + 1, s, 1, SetAlpha(ShadowColor, a));
    B.RenderText(x, y, s, 1, SetAlpha(ToColor32(B.Font().Color()), a));
}

void PreparePictureAlpha(TBitmap32& picture, const TListView& imageRows, int row)
{
    TColor32* p = picture.Bits();
    const size_t n = size_t(picture.Width()) * size_t(picture.Height());
    for (size_t i = 0; i < n; ++i)
        p[i] = SetAlpha(p[i], 0xFF);
    if (row < 0 || row >= imageRows.Count() || imageRows.SubItem(row, icTransparent) != QStringLiteral("1"))
        return;
    const TColor32 key = ToColor32(TextToColor(imageRows.SubItem(row, icTransColor)));
    for (size_t i = 0; i < n; ++i)
        if (p[i] == key)
            p[i] = SetAlpha(p[i], 0);
}

void DrawComposition1To(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects)
{
    if (doc.SelectedLine < 0 || !HasRow(doc.TextRows, 0))
        return;
    const int k = doc.SelectedLine;
    SetTextFont(B, *doc.TextRows, 0, k);
    const int tw = B.TextWidth(doc.Txt);
    const int th = B.TextHeight(doc.Txt);
    // The canvas follows the radio "Personnalisée" here rather than the
    // slot's flag, and centres by truncating.
    const int slot = AlternationSlotOfLine(k);
    TPoint p;
    if (doc.Custom && slot >= 0)
        p = TextPositions[size_t(slot)];
    else
        p = CanvasCentredPosition(doc.Width, doc.Height, tw, th);
    DrawItemText(B, p.X, p.Y, doc.Txt, ShadowLine(*doc.TextRows, 0, k));
    rects.Store(0, THitRect{p.X, p.Y, tw, th});
}

void DrawComposition2To(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects)
{
    const int rows = doc.ImageRows ? doc.ImageRows->Count() : 0;
    // Picture #1 is drawn when there is a picture row, picture #n when the
    // list box names it (and its row exists).
    auto shown = [&](int index) { return index == 0 ? rows > 0 : (doc.ImagesCount > index && index < rows); };

    // Transparency is written into the picture bitmaps themselves, so that
    // the animation frames and the project file see it too.
    for (int i = 0; i < 6; ++i) {
        TBitmap32* pic = doc.Pictures[size_t(i)];
        if (!pic || (i > 0 && !shown(i)))
            continue;
        if (doc.ImageRows)
            PreparePictureAlpha(*pic, *doc.ImageRows, i < rows ? i : -1);
        else
            PreparePictureAlpha(*pic, TListView(), -1);
    }
    for (int i = 0; i < 6; ++i) {
        TBitmap32* pic = doc.Pictures[size_t(i)];
        if (!pic || !shown(i))
            continue;
        const int x = StrToInt(doc.ImageRows->SubItem(i, icPosX).toStdString());
        const int y = StrToInt(doc.ImageRows->SubItem(i, icPosY).toStdString());
        B.Draw(x, y, *pic);
    }
    for (int k = 0; k < rows && k < 6; ++k) {
        const TBitmap32* pic = doc.Pictures[size_t(k)];
        const int x = StrToInt(doc.ImageRows->SubItem(k, icPosX).toStdString());
        const int y = StrToInt(doc.ImageRows->SubItem(k, icPosY).toStdString());
        rects.Store(TItemRects::FirstPicture + k,
                    THitRect{x, y, pic ? pic->Width() : 0, pic ? pic->Height() : 0});
    }
    DrawFixedText(B, doc, rects, 2);
    DrawAlternatingText(B, doc, rects, 2);
}

void DrawComposition3To(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects)
{
    DrawFixedText(B, doc, rects, 3);
    DrawAlternatingText(B, doc, rects, 3);
}

}  // namespace qv
