#pragma once
// The banner as the renderers and the animation builder see it: a plain
// value. The main window fills it from its controls in one place; a tool or
// a test can fill it without any window. Nothing that draws or builds a
// banner reads a control.

#include "document/BannerState.h"
#include "document/BannerTypes.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/TListView.h"

#include <array>

namespace qv {

// The text row that alternates in a composition: text #1 in composition 1,
// text #2 otherwise.
constexpr int AlternatingTextRow(int composition) { return composition == cnOneText ? 0 : 1; }

// Columns of a text row after its caption (the Values): every one a
// multi-line item string with a line per alternation.
enum TTextRowColumn { tcColor = 0, tcFontName = 1, tcStyle = 2, tcSize = 3, tcShadow = 4 };
// Columns of a picture row.
enum TPictureRowColumn { icTransparent = 0, icTransColor = 1, icPosX = 2, icPosY = 3, icEffect = 4 };

struct TBackgroundSettings {
    // The selected kind (TBackgroundKind); 0 when no kind is selected, which
    // paints white.
    int Kind = bgColor;
    TColor Solid = clWhite;
    TColor Gradient1 = clWhite;
    TColor Gradient2 = clWhite;
    bool GradientHorizontal = true;
    TColor Composed1 = clWhite;  // upper part
    TColor Composed2 = clWhite;  // lower part
    // The applied pattern, stretched over the banner from its preset's
    // size, and the external picture, drawn unscaled at (0, 0). Pictures
    // are referred to rather than copied (a side may be 4096 pixels); whoever
    // fills the value keeps them alive while it is used. None paints no
    // pattern, or a white background for the picture kind.
    const TBitmap32* Pattern = nullptr;
    const TBitmap32* Picture = nullptr;
};

struct TBorderSettings {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
    TColor Color = TColor(0x00969696);
};

struct TAnimationSettings {
    bool Forever = true;
    // The loop count stored when the banner does not loop forever.
    int Loops = 1;
    // TTransitionKind; any other value inserts no transition.
    int Transition = tnNone;
    // The speed track bar: its position and its maximum.
    int Speed = 8;
    int SpeedMax = 15;
};

// The four text-position slots with their "automatic position" flags.
struct TTextSlots {
    std::array<TPoint, PositionSlotCount> Positions{};
    std::array<bool, PositionSlotCount> Automatic{true, true, true, true};

    // The position of a text: its automatic one, unless the slot's own
    // position is in force (its flag is off). A slot outside 0 to 3 keeps
    // the automatic position.
    TPoint Place(TPoint automatic, int slot) const;
};

struct TBanner {
    TCompositionNumber Composition = cnNone;
    TSizePreset SizePreset = spStandard;
    int Width = 0;
    int Height = 0;

    // Text rows (row 0 text #1, row 1 text #2; caption = the Values, then
    // the TTextRowColumn members) and picture rows (the TPictureRowColumn
    // members), as the project file holds them.
    TListView TextRows;
    TListView ImageRows;
    // Picture items the banner lists: picture #1 is drawn whenever it has
    // its row, picture #n (n > 1) only while n are listed.
    int PictureItems = 0;
    // The bitmaps of pictures #1 to #6 (not owned, as for the background).
    std::array<const TBitmap32*, MaxPictureItems> Pictures{};

    TBackgroundSettings Background;
    TBorderSettings Borders;
    TTextSlots Slots;
    TTextEffect IntroEffect = teNone;
    TAlternationEffects AlternationEffects;
    bool ThreeAlternations = false;
    TAnimationSettings Animation;

    // The design canvas the frames start from: its font (a style line that
    // is no known style keeps the style the canvas had) and its size, by
    // which the borders are placed.
    TFont CanvasFont;
    TSize CanvasSize{0, 0};

    // The row of the alternating text.
    int AlternatingRow() const { return AlternatingTextRow(Composition); }
    int AlternationCount() const { return ThreeAlternations ? 3 : 2; }
};

}  // namespace qv
