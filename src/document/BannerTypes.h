#pragma once
// The value lists of the banner document. The numbers are those of the
// project file and of the item indices of the editor's combo boxes, so they
// never change.

#include "platform/graphics/Geometry.h"

#include <cstdint>

namespace qv {

// Number of picture items a banner can hold (composition 2).
constexpr int MaxPictureItems = 6;

// Composition of the open banner, kept in the main window's Tag.
enum TCompositionNumber : int32_t {
    cnNone = 0,         // no banner open
    cnOneText = 1,      // one alternating text
    cnTextsImages = 2,  // fixed text #1, alternating text #2, up to six pictures
    cnTwoTexts = 3,     // fixed text #1, alternating text #2
};

// Standard size a banner was made for; selects defaults and pattern files.
enum TSizePreset : uint8_t {
    spStandard = 0,        // 468 x 60, also a custom size
    spHalfBanner = 1,      // 234 x 60
    spLargeRectangle = 2,  // 300 x 250
    spLargeBanner = 3,     // 728 x 90
};
inline constexpr int SizePresetCount = 4;
// The banner size of each preset, in TSizePreset order; a preset's pattern
// files have its size.
inline constexpr TSize PresetSizes[SizePresetCount] = {{468, 60}, {234, 60}, {300, 250}, {728, 90}};

enum TTextStyleIndex : int32_t {
    siRegular = 0,
    siBold = 1,
    siItalic = 2,
    siBoldItalic = 3,
};

// Entrance effect of text #1 and effect of each alternation (item index of
// TextEffectCombo).
enum TTextEffect : int32_t {
    teNone = 0,
    teZoomIn = 1,
    teZoomOut = 2,
    teLetterByLetter = 3,
    teFadeIn = 4,
    teFadeOut = 5,
    teDoubleFade = 6,
    teFadeAndZoom = 7,
    teScroll = 8,
    teSweep = 9,
};

// Frames inserted between alternations (item index of effectcombo).
enum TTransitionKind : int32_t {
    tnNone = 0,
    tnWipe = 1,
    tnFade = 2,
    tnVerticalSplit = 3,
    tnHorizontalSplit = 4,
};

// Direction of the gradient background, as the project file stores it.
enum TGradientDirection : uint8_t {
    gdHorizontal = 1,
    gdVertical = 2,
};

enum TBackgroundKind : int32_t {
    bgColor = 1,
    bgTexture = 2,
    bgGradient = 3,
    bgComposed = 4,
    bgImage = 5,
};

// Columns of a text row after its caption (the Values): every one a
// multi-line item string with a line per alternation.
enum TTextRowColumn { tcColor = 0, tcFontName = 1, tcStyle = 2, tcSize = 3, tcShadow = 4 };
constexpr int TextRowColumns = 5;

}  // namespace qv
