#pragma once
// Small string routines used to derive file names. Positions count from 1,
// comparisons are exact (letter case counts).

#include <QString>

namespace qv {

// The number of positions of s at which sub starts; overlapping occurrences
// count. Only the characters before the first NUL of s are looked at.
int CountOccurrences(const QString& sub, const QString& s);

// Walking the positions p = 1, 2, ... of s, counts the positions at which sub
// starts and returns p as soon as the count equals n (tested after each
// position); 0 when the end comes first. Only the characters before the
// first NUL of s are looked at. For n = 0: 1 when s is not empty and does not
// begin with sub, else 0.
int PosOfOccurrence(const QString& s, const QString& sub, int n);

// The first k characters of s (all of it when k >= its length, empty for
// k <= 0).
QString LeftPart(const QString& s, int k);

// The name of a file without its folder: the text after the last "/".
QString NameWithoutFolder(const QString& path);

// The text of name before its last "."; a name without any "." gives an
// empty string. Folder separators play no part.
QString StripFileExtension(const QString& name);

}  // namespace qv
