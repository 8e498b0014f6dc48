/*
 * Draws a banner's texts and pictures onto the design canvas and records each item's rectangle in
 * TItemRects. Every text goes through SetTextFont, which sets the bitmap's font from one line of a
 * text row, then through DrawItemText; the font must be set before measuring, since widths and
 * automatic positions depend on it. Composition 1 draws the edited text, composition 2 the
 * pictures, then text #1, then the shown alternation, and composition 3 only the two texts.
 * Picture transparency is applied beforehand by PreparePictures, so drawing copies pixels as they
 * are.
 */
#include "compositions/CompositionRender.h"

#include "compositions/AutoPosition.h"
#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "platform/system/SysUtils.h"
#include "platform/system/TListView.h"

#include <climits>
#include <cstdint>

namespace qv {

namespace {

const TColor32 ShadowColor = ToColor32(TColor(0x00808080));

// One CR-separated line of an item string, read as an integer.
int LineAsInt(const QString& s, int line) { return ItemInt(GetTextLine(s, line)); }

// Guards every row read below: a missing row skips the item instead of reading past the list.
bool HasRow(const TListView& rows, int row) { return row >= 0 && row < rows.Count(); }

// The alternating text of compositions 2 and 3 (row 1): drawn at its slot's
// own position or its automatic one; the three alternation rectangles take
// that position and the shown line's font.
void DrawAlternatingText(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects,
                         int composition)
{
    // Without values, a selected line or a second text row nothing is drawn or recorded, and slots
    // 1 to 3 keep their earlier rectangles.
    if (selection.ValuesCount <= 0 || selection.SelectedLine < 0 || !HasRow(banner.TextRows, 1))
        return;
    const int k = selection.SelectedLine;
    const TListItem& row = banner.TextRows.Item(1);
    // Font from the selected line, set before measuring so the automatic position fits the text
    // actually shown.
    SetTextFont(B, banner.TextRows, 1, k);
    const QString s = GetTextLine(row.Caption, k);
    const TPoint p = banner.TextPlace(
        AutoTextPosition(composition, trAlternating, banner.Width, banner.Height, B.TextWidth(s), B.TextHeight(s)),
        AlternationSlotOfLine(k));
    DrawItemText(B, p.X, p.Y, s, ShadowLine(banner.TextRows, 1, k));
    for (int j = 0; j < 3; ++j) {
        const QString line = GetTextLine(row.Caption, j);
        rects.Store(1 + j, THitRect{p.X, p.Y, B.TextWidth(line), B.TextHeight(line)});
    }
}

// Text #1 of compositions 2 and 3 (row 0, line 0).
void DrawFixedText(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects,
                   int composition)
{
    // Needs an entry in Texts and a first text row; otherwise slot 0 keeps its earlier rectangle.
    if (selection.TextsCount <= 0 || !HasRow(banner.TextRows, 0))
        return;
    SetTextFont(B, banner.TextRows, 0, 0);
    const QString s = GetTextLine(banner.TextRows.Item(0).Caption, 0);
    const int tw = B.TextWidth(s);
    const int th = B.TextHeight(s);
    const TPoint p =
        banner.TextPlace(AutoTextPosition(composition, trText1, banner.Width, banner.Height, tw, th), psText1);
    DrawItemText(B, p.X, p.Y, s, ShadowLine(banner.TextRows, 0, 0));
    rects.Store(0, THitRect{p.X, p.Y, tw, th});
}

}  // namespace

void SetTextFont(TBitmap32& B, const TListView& rows, int row, int line)
{
    TFont& font = B.Font();
    // Members are set in this order, so a line that fails to convert leaves the members set before
    // it already changed.
    font.SetColor(TextToColor(GetTextLine(rows.SubItem(row, tcColor), line)));
    font.SetName(GetTextLine(rows.SubItem(row, tcFontName), line));
    // E.g. style "3" gives bold italic; "7" leaves whatever style the previous text had.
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

void DrawItemText(TBitmap32& B, int x, int y, const QString& s, const QString& shadowLine, unsigned alpha)
{
    // Alpha above 255 is clamped, e.g. 300 draws as 255.
    const uint8_t a = static_cast<uint8_t>(alpha > 0xFF ? 0xFF : alpha);
    // An own position read from a project may be the largest coordinate;
    // its shadow would lie past every bitmap.
    if (shadowLine == QStringLiteral("1") && x < INT_MAX && y < INT_MAX)
        B.RenderText(x + 1, y + 1, s, 1, SetAlpha(ShadowColor, a));
    // The shadow is drawn first so the text lies over it.
    B.RenderText(x, y, s, 1, SetAlpha(ToColor32(B.Font().Color()), a));
}

void PreparePictureAlpha(TBitmap32& picture, const TListView& imageRows, int row)
{
    TColor32* p = picture.Bits();
    const size_t n = size_t(picture.Width()) * size_t(picture.Height());
    // Opaque first, so transparency from an earlier call is undone and a changed key or cleared
    // flag takes effect.
    for (size_t i = 0; i < n; ++i)
        p[i] = SetAlpha(p[i], 0xFF);
    // Without a row, or with a flag other than exactly "1", the picture stays fully opaque.
    if (row < 0 || row >= imageRows.Count() || imageRows.SubItem(row, icTransparent) != QStringLiteral("1"))
        return;
    const TColor32 key = ToColor32(TextToColor(imageRows.SubItem(row, icTransColor)));
    // Exact match on the whole 32-bit value, which after the first pass carries full alpha.
    for (size_t i = 0; i < n; ++i)
        if (p[i] == key)
            p[i] = SetAlpha(p[i], 0);
}

bool PictureShown(const TBanner& banner, int index)
{
    const int rows = banner.ImageRows.Count();
    // Picture #1 depends only on having a row, not on PictureItems.
    if (index == 0)
        return rows > 0;
    // E.g. with PictureItems 3 and five rows, indices 0 to 2 are shown and 3 is not.
    return index < MaxPictureItems && banner.PictureItems > index && index < rows;
}

void PreparePictures(const std::array<TBitmap32*, MaxPictureItems>& pictures, const TBanner& banner)
{
    for (int i = 0; i < MaxPictureItems; ++i) {
        TBitmap32* picture = pictures[size_t(i)];
        if (!picture)
            continue;
        // Picture #1 always: without its row it is only made opaque.
        if (i == 0 || PictureShown(banner, i))
            PreparePictureAlpha(*picture, banner.ImageRows, i);
    }
}

void DrawComposition1To(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects)
{
    if (selection.SelectedLine < 0 || !HasRow(banner.TextRows, 0))
        return;
    const int k = selection.SelectedLine;
    SetTextFont(B, banner.TextRows, 0, k);
    const int tw = B.TextWidth(selection.Txt);
    const int th = B.TextHeight(selection.Txt);
    // The canvas follows the radio "Personnalisée" here rather than the
    // slot's flag, and centres by truncating.
    const int slot = AlternationSlotOfLine(k);
    TPoint p;
    if (selection.Custom && slot >= 0)
        p = banner.TextPositions[size_t(slot)];
    else
        p = CanvasCentredPosition(banner.Width, banner.Height, tw, th);
    DrawItemText(B, p.X, p.Y, selection.Txt, ShadowLine(banner.TextRows, 0, k));
    rects.Store(0, THitRect{p.X, p.Y, tw, th});
}

void DrawComposition2To(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects)
{
    const TListView& rows = banner.ImageRows;
    // Drawn in index order, so a later picture covers an earlier one where they overlap.
    for (int i = 0; i < MaxPictureItems; ++i) {
        const TBitmap32* pic = banner.PictureBitmap(i);
        if (!pic || !PictureShown(banner, i))
            continue;
        const int x = ItemInt(rows.SubItem(i, icPosX));
        const int y = ItemInt(rows.SubItem(i, icPosY));
        B.Draw(x, y, *pic);
    }
    // Rectangles are stored for every row up to six, shown or not; a picture without a bitmap gets
    // a 0 x 0 rectangle at its row's position.
    for (int k = 0; k < rows.Count() && k < MaxPictureItems; ++k) {
        const TBitmap32* pic = banner.PictureBitmap(k);
        const int x = ItemInt(rows.SubItem(k, icPosX));
        const int y = ItemInt(rows.SubItem(k, icPosY));
        rects.Store(TItemRects::FirstPicture + k,
                    THitRect{x, y, pic ? pic->Width() : 0, pic ? pic->Height() : 0});
    }
    // Texts come after the pictures so they are drawn over them.
    DrawFixedText(B, banner, selection, rects, 2);
    DrawAlternatingText(B, banner, selection, rects, 2);
}

void DrawComposition3To(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects)
{
    // No pictures here, so slots 4 to 9 keep whatever rectangles they held.
    DrawFixedText(B, banner, selection, rects, 3);
    DrawAlternatingText(B, banner, selection, rects, 3);
}

}  // namespace qv
