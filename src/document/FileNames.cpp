/*
 * Provides the 1-based, case-sensitive substring counting and positioning that StripFileExtension
 * chains together: it counts the dots, finds the position of the last one and keeps everything
 * before it.
 */
#include "document/FileNames.h"

namespace qv {

namespace {

// Length up to the first NUL.
qsizetype TextLength(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s.size() : nul;
}

// Whether sub starts at index i (from 0) of the first len characters of s.
bool StartsAt(const QString& s, qsizetype len, qsizetype i, const QString& sub)
{
    // The match is bounded by len, so an occurrence that runs past the first NUL is not counted.
    if (len - i < sub.size())
        return false;
    return QStringView(s).mid(i, sub.size()) == QStringView(sub);
}

}  // namespace

int CountOccurrences(const QString& sub, const QString& s)
{
    const qsizetype len = TextLength(s);
    int count = 0;
    for (qsizetype i = 0; i < len; ++i)
        if (StartsAt(s, len, i, sub))
            ++count;
    return count;
}

int PosOfOccurrence(const QString& s, const QString& sub, int n)
{
    const qsizetype len = TextLength(s);
    int count = 0;
    for (qsizetype i = 0; i < len; ++i) {
        if (StartsAt(s, len, i, sub))
            ++count;
        if (count == n)
            return static_cast<int>(i + 1);
    }
    return 0;
}

QString LeftPart(const QString& s, int k)
{
    if (k <= 0)
        return QString();
    return s.left(k);
}

QString NameWithoutFolder(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString StripFileExtension(const QString& name)
{
    const QString dot = QStringLiteral(".");
    const int n = CountOccurrences(dot, name);
    // For example, "a.b.bmp" has n = 2 dots and the second is at p = 4, giving "a.b". With no dot,
    // n = 0 and p is 1, or 0 for an empty name, so LeftPart gets 0 or -1 and returns an empty
    // string.
    const int p = PosOfOccurrence(name, dot, n);
    return LeftPart(name, p - 1);
}

}  // namespace qv
