#pragma once
// The design-canvas renderers of the three compositions: they draw the
// pictures and texts over the background and record where each item went,
// for the canvas's hit-testing. They read the banner through the plain view
// below, which the main window fills from its controls.

#include "document/BannerState.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Geometry.h"

#include <QString>

#include <array>

namespace qv {

class TListView;

struct TCanvasDocument {
    int Width = 0;   // FBannerWidth
    int Height = 0;  // FBannerHeight
    const TListView* TextRows = nullptr;   // tlv
    const TListView* ImageRows = nullptr;  // ilv
    // Image1, Extimage1, extimage2, ExtImage3, ExtImage4, ExtImage5. Drawing
    // composition 2 sets their alpha from the rows' transparency.
    std::array<TBitmap32*, 6> Pictures{};
    int TextsCount = 0;    // entries of the list box Texts
    int ImagesCount = 0;   // entries of the list box images
    int ValuesCount = 0;   // nodes of the tree Values
    int SelectedLine = -1;  // index of the selected node of Values, -1 for none
    QString Txt;           // the edit box Txt (the selected line's text)
    bool Custom = false;   // the position radio "Personnalisée" is selected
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

// The position of a text: its automatic position, unless the slot's own
// position is in force (its AutoPositions flag is false). A slot outside 0
// to 3 keeps the automatic position.
TPoint SlotTextPosition(TPoint automatic, int slot);

// Draws s at (x, y) in B's font and colour, after a grey copy at (x + 1, y + 1)
// when the shadow line is exactly "1"; both with the given alpha (the fading
// animation frames draw with less than full alpha, 0 draws nothing).
void DrawItemText(TBitmap32& B, int x, int y, const QString& s, const QString& shadowLine, unsigned alpha = 0xFF);

// Opaque picture, then alpha 0 on every pixel of the transparent colour when
// the row's transparency flag is "1".
void PreparePictureAlpha(TBitmap32& picture, const TListView& imageRows, int row);

void DrawComposition1To(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects);
void DrawComposition2To(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects);
void DrawComposition3To(TBitmap32& B, const TCanvasDocument& doc, TItemRects& rects);

}  // namespace qv
