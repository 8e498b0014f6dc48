#pragma once
// The design-canvas renderers of the three compositions: they draw the
// pictures and texts of a banner value over the background and record where
// each item went, for the canvas's hit-testing; and the text drawing that
// the animation frames share with them.

#include "compositions/ItemRects.h"
#include "document/Banner.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Geometry.h"

#include <QString>

#include <array>

namespace qv {

// What the design canvas shows of the editing state beside the banner
// itself: the selected alternation and the text being edited.
struct TCanvasSelection {
    int TextsCount = 0;     // entries of the list box Texts
    int ValuesCount = 0;    // nodes of the tree Values
    int SelectedLine = -1;  // index of the selected node of Values, -1 for none
    QString Txt;            // the edit box Txt (the selected line's text)
    bool Custom = false;    // the position radio "Personnalisée" is selected
};

// Sets B's font from line `line` of a text row: colour, name, style (0 none,
// 1 bold, 2 italic, 3 both; any other integer keeps the style) and size in
// points. A style, size or colour line that is not a number or colour raises
// EConvertError.
void SetTextFont(TBitmap32& B, const TListView& rows, int row, int line);

// Line `line` of a text row's shadow member ("1" draws the shadow).
QString ShadowLine(const TListView& rows, int row, int line);

// Position slot of line `line` of the alternating text (lines 0, 1, 2 use
// slots 0, 1, 3); -1 for a line past the third alternation, which has no slot
// and is placed automatically.
int AlternationSlotOfLine(int line);

// Draws s at (x, y) in B's font and colour, after a grey copy at (x + 1, y + 1)
// when the shadow line is exactly "1"; both with the given alpha (the fading
// animation frames draw with less than full alpha, 0 draws nothing).
void DrawItemText(TBitmap32& B, int x, int y, const QString& s, const QString& shadowLine, unsigned alpha = 0xFF);

// Opaque picture, then alpha 0 on every pixel of the transparent colour when
// the row's transparency flag is "1".
void PreparePictureAlpha(TBitmap32& picture, const TListView& imageRows, int row);

// Whether picture index (0 to 5) of a composition-2 banner is drawn:
// picture #1 when it has its row, picture #n when the banner lists it and
// its row exists.
bool PictureShown(const TBanner& banner, int index);

// Applies to each picture that a composition-2 canvas shows its
// transparency (PreparePictureAlpha); picture #1 always, made opaque when it
// has no row.
void PreparePictures(const std::array<TBitmap32*, MaxPictureItems>& pictures, const TBanner& banner);

// The canvas renderers draw the banner's items over B (which holds the
// background) and record where each item went. The pictures are drawn as
// they are: the editor applies their transparency to them first
// (PreparePictures), so that the project file keeps it too.
void DrawComposition1To(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects);
void DrawComposition2To(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects);
void DrawComposition3To(TBitmap32& B, const TBanner& banner, const TCanvasSelection& selection, TItemRects& rects);

}  // namespace qv
