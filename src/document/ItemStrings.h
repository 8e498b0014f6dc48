#pragma once
// Multi-line item strings: every attribute of a text item holds one line per
// alternation in one string.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qv {

// Splits at CR LF, a lone CR or a lone LF; a break at the very end adds no
// line, two breaks in a row give an empty line, a NUL character ends the
// string and an empty string has no lines.
QStringList SplitItemLines(const QString& s);

// Every line followed by CR LF, the last one included (the form the editing
// commands write).
QString JoinItemLines(const QStringList& lines);

// Line n (from 0) of s, or the empty string past the last line. n must not be
// negative.
QString GetTextLine(const QString& s, int n);

// A number held as an item's text (a style, a size, a picture's place):
// decimal, or "$" hexadecimal; raises the conversion error "'%s' n'est pas
// une valeur entière correcte" for anything else.
int32_t ItemInt(const QString& text);

// A project keeps every member in a field of 255 bytes of Windows-1252.
inline constexpr int MemberFieldBytes = 255;

// The same lines in the fewest characters: one CR between lines, and one
// after the last only when that line is empty (without it, it would be no
// line). Splits into the same lines as s.
QString ShortestItemText(const QString& s);

// The line that a third alternation starts with: "Texte 1-3" in composition
// 1, "Texte 2 - alternance 3" in the others.
QString ThirdAlternationText(int composition);

// Gives an alternating text of exactly two lines its third alternation, as
// ticking the three-alternations box does: the line thirdLine appended to
// its texts, and each attribute member (colour, font name, style, size,
// shadow, in this order) brought to three lines with copies of its first
// line. Every member stays within its field: a line of words (the texts,
// the font name) is cut to the room left, a value is copied whole (cut, it
// would read as another value or none). Returns false, changing nothing,
// when a member has no room; true, changing nothing, for a text that does
// not have exactly two lines.
bool AddThirdAlternation(QString& values, QStringList& attributes, const QString& thirdLine);

}  // namespace qv
