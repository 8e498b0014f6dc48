#pragma once
// The banner document: one plain value that holds everything the project
// file stores and everything that draws or builds the banner reads. The main
// window reads its controls into it in one place and fills them from it in
// one place; the project file's writer and reader turn it into bytes and
// back; a tool or a test fills it without any window.

#include "document/PositionsAndEffects.h"
#include "document/BannerTypes.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image32Holder.h"
#include "platform/system/TListView.h"

#include <array>
#include <cstdint>

namespace qv {

// The text row that alternates in a composition: text #1 in composition 1,
// text #2 otherwise.
constexpr int AlternatingTextRow(int composition) { return composition == cnOneText ? 0 : 1; }

// Columns of a picture row.
enum TPictureRowColumn { icTransparent = 0, icTransColor = 1, icPosX = 2, icPosY = 3, icEffect = 4 };

struct TBackgroundSettings {
    // The selected kind (TBackgroundKind); 0 when no kind is selected, which
    // paints white. Applied to the editor, a value outside 1 to 5 leaves the
    // kind the editor had (a project file may hold any value).
    int32_t Kind = bgColor;
    TColor Solid = clWhite;
    TColor Gradient1 = clWhite;
    TColor Gradient2 = clWhite;
    // TGradientDirection. Applied to the editor, another value leaves the
    // direction the editor had; it draws as vertical.
    uint8_t GradientDirection = gdHorizontal;
    TColor Composed1 = clWhite;  // upper part
    TColor Composed2 = clWhite;  // lower part
    // The chosen pattern: its place in the pattern list of the size preset
    // (from 0) and the colour that replaces its back colour. The project
    // file keeps the place only for the pattern kind.
    int32_t PatternIndex = 0;
    TColor PatternColor = clWhite;
    // The applied pattern, stretched over the banner from its preset's
    // size, and the external picture's component, drawn unscaled at (0, 0).
    // Pictures are referred to rather than copied (a side may be 4096
    // pixels); whoever fills the value keeps them alive while it is used.
    // None paints no pattern, or a white background for the picture kind.
    const TBitmap32* Pattern = nullptr;
    const TImage32Holder* Picture = nullptr;

    bool GradientHorizontal() const { return GradientDirection == gdHorizontal; }
};

struct TBorderSettings {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
    TColor Color = TColor(0x00969696);
};

struct TAnimationSettings {
    // Not 0: the animation loops forever, else it stops after Loops. Held as
    // the project file holds it: applied to the editor, the byte with its
    // lowest bit flipped checks "stop after" when it is not 0, so a value
    // past 1 ends there.
    uint8_t Forever = 1;
    // The loop count stored when the banner does not loop forever.
    int32_t Loops = 1;
    // TTransitionKind; any other value inserts no transition.
    int32_t Transition = tnNone;
    // The speed track bar: its position and its maximum (the file keeps the
    // position only).
    int32_t Speed = 8;
    int32_t SpeedMax = 15;
};

// The text positions and effects (TPositionsAndEffects) are members of the
// banner itself, under the names the editor gives them.
struct TBanner : TPositionsAndEffects {
    TCompositionNumber Composition = cnNone;
    TSizePreset SizePreset = spStandard;
    int32_t Width = 0;
    int32_t Height = 0;

    // Text rows (row 0 text #1, row 1 text #2 in compositions 2 and 3;
    // caption = the Values, then the TTextRowColumn members) and picture
    // rows (the TPictureRowColumn members), as the project file holds them.
    TListView TextRows;
    TListView ImageRows;
    // Picture items the banner lists: picture #1 is drawn whenever it has
    // its row, picture #n (n > 1) only while n are listed.
    int PictureItems = 0;
    // The components of pictures #1 to #6 (not owned, as for the
    // background's picture).
    std::array<const TImage32Holder*, MaxPictureItems> Pictures{};

    TBackgroundSettings Background;
    TBorderSettings Borders;
    bool ThreeAlternations = false;
    TAnimationSettings Animation;

    // The design canvas the frames start from: its font (a style line that
    // is no known style keeps the style the canvas had) and its size, by
    // which the borders are placed. Not in the project file.
    TFont CanvasFont;
    TSize CanvasSize{0, 0};

    // The row of the alternating text.
    int AlternatingRow() const { return AlternatingTextRow(Composition); }
    int AlternationCount() const { return ThreeAlternations ? 3 : 2; }
    // The bitmap of picture k (0 to 5), null when the banner has no
    // component for it.
    const TBitmap32* PictureBitmap(int k) const
    {
        const TImage32Holder* component = Pictures[size_t(k)];
        return component ? &component->Bitmap() : nullptr;
    }
};

}  // namespace qv
