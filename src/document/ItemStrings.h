#pragma once
// Multi-line item strings: every attribute of a text item holds one line per
// alternation in one string.

#include <QString>
#include <QStringList>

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

}  // namespace qv
