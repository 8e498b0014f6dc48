#pragma once
// Colours as the banner document and the project file write them: a colour
// name of the platform's table, "$" and eight hexadecimal digits, or any
// integer text; and the conversion of a colour value to a 32-bit pixel.

#include "platform/graphics/Colors.h"

#include <QString>

namespace qv {

struct TColorName {
    TColor Value;
    const char* Name;
};

// The 52 named colours in their fixed order; the first entry with a given
// value names it.
constexpr int ColorNameCount = 52;

// The name of the table when c has one, else "$" and c as eight upper-case
// hexadecimal digits (00BBGGRR).
QString ColorToText(TColor c);
// A table name (letter case ignored), else the text read as an integer
// (decimal or "$" hexadecimal); raises EConvertError
// "'%s' n'est pas une valeur entière correcte" for anything else.
TColor TextToColor(const QString& s);
// Like TextToColor without the error: false when s names no colour.
bool TryTextToColor(const QString& s, TColor& c);

// A system colour (negative value) becomes the system's current colour for
// its index (low byte, GetSysColor); then 00BBGGRR becomes AARRGGBB with
// alpha $FF.
TColor32 ToColor32(TColor c);

}  // namespace qv
