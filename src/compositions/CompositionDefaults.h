#pragma once
// The default contents a new banner gets for its composition and size
// preset, as fixed data, and the placeholder picture of composition 2; and
// the values the main window's background, border and animation controls
// start with. The window sets its controls from them, and the tools and tests
// that make a new banner as a value without any window read the same ones.

#include "document/Banner.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class TListView;

// One text row as the defaults write it: every field a multi-line item
// string whose lines are separated by a lone CR.
struct TTextRowDefaults {
    QString Values;
    QString Color;
    QString FontName;
    QString StyleIndex;
    QString FSize;
    QString Shadow;
};

struct TCompositionDefaults {
    std::vector<TTextRowDefaults> TextRows;  // rows of tlv, in order
    QStringList Texts;                       // entries of the list box Texts
    int PatternIndex = 0;                    // item of the pattern list
    // Composition 2: the picture row's position (imgx, imgy).
    TPoint Picture1{0, 0};
    // Composition 3: the lower colour of the composed background (cc2).
    TColor Composed2 = clWhite;
};

// The defaults of a composition (1 to 3) at a size preset (0 to 3); false for
// any other pair, which leaves a banner unchanged.
bool CompositionDefaultsFor(int composition, int preset, TCompositionDefaults& out);

// The background and the borders that the main window's controls hold when
// it starts, before any banner. A new banner keeps what its composition's
// defaults do not set (SetCompositionBackground). The pattern's place and
// colour are the pattern dialog's, not the window's, and are left at the
// value's defaults.
TBackgroundSettings StartupBackground();
TBorderSettings StartupBorders();

// Sets in bg and borders what a new banner of the composition (1 to 3) sets
// of them, from its defaults d; the rest stays as the editor had it.
void SetCompositionBackground(int composition, const TCompositionDefaults& d, TBackgroundSettings& bg,
                              TBorderSettings& borders);

// The animation of a new banner, which the main window's controls also hold
// when it starts (SpeedMax is the speed track bar's maximum).
TAnimationSettings NewBannerAnimation();

// A new picture item: transparent on white, no effect; and its item row at
// a place (the TPictureRowColumn members).
constexpr bool NewPictureTransparent = true;
constexpr TColor NewPictureTransColor = clWhite;
QStringList NewPictureRow(TPoint at);

// Empties tlv and adds the rows: caption = Values, sub-items colour, font
// name, style index, size and shadow.
void WriteTextRows(TListView& tlv, const std::vector<TTextRowDefaults>& rows);

// The placeholder picture copied into the six picture components of a new
// composition-2 banner: 60 x 40, white, with round dots of $FFD8E1B0 that
// form an arrow pointing right.
TBitmap32 MakePlaceholderPicture();
constexpr TColor32 PlaceholderDotColor = 0xFFD8E1B0u;

}  // namespace qv
