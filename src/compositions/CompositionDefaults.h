#pragma once
// The default contents a new banner gets for its composition and size
// preset, as fixed data, and the placeholder picture of composition 2.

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

// Empties tlv and adds the rows: caption = Values, sub-items colour, font
// name, style index, size and shadow.
void WriteTextRows(TListView& tlv, const std::vector<TTextRowDefaults>& rows);

// The placeholder picture copied into the six picture components of a new
// composition-2 banner: 60 x 40, white, with round dots of $FFD8E1B0 that
// form an arrow pointing right.
TBitmap32 MakePlaceholderPicture();
constexpr TColor32 PlaceholderDotColor = 0xFFD8E1B0u;

}  // namespace qv
