#include "document/ItemStrings.h"

#include "document/BannerTypes.h"
#include "platform/system/CodePage.h"
#include "platform/system/SysUtils.h"

#include <cstddef>

namespace qv {

int32_t ItemInt(const QString& text) { return StrToInt(text.toStdString()); }

QStringList SplitItemLines(const QString& s)
{
    QStringList lines;
    const QChar* p = s.constData();
    const QChar* const end = p + s.size();
    while (p < end && p->unicode() != 0) {
        const QChar* start = p;
        while (p < end && p->unicode() != 0 && p->unicode() != '\r' && p->unicode() != '\n')
            ++p;
        lines.append(QString(start, p - start));
        if (p < end && p->unicode() == '\r')
            ++p;
        if (p < end && p->unicode() == '\n')
            ++p;
    }
    return lines;
}

QString JoinItemLines(const QStringList& lines)
{
    QString s;
    for (const QString& line : lines) {
        s += line;
        s += QStringLiteral("\r\n");
    }
    return s;
}

QString GetTextLine(const QString& s, int n)
{
    const QStringList lines = SplitItemLines(s);
    if (n < 0 || n >= lines.size())
        return QString();
    return lines[n];
}

QString ShortestItemText(const QString& s)
{
    const QStringList lines = SplitItemLines(s);
    QString text = lines.join(QLatin1Char('\r'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += QLatin1Char('\r');
    return text;
}

QString ThirdAlternationText(int composition)
{
    return composition == cnOneText ? QStringLiteral("Texte 1-3") : QStringLiteral("Texte 2 - alternance 3");
}

namespace {

// The longest beginning of line that takes at most room bytes in
// Windows-1252; a character is never split. Every code point (a surrogate
// pair is one) encodes to one byte, "?" when the code page lacks it.
QString CutToBytes(const QString& line, size_t room)
{
    size_t used = 0;
    qsizetype end = 0;
    while (end < line.size() && used < room) {
        const bool pair = line[end].isHighSurrogate() && end + 1 < line.size() && line[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
        ++used;
    }
    return line.left(end);
}

// The member brought to three lines with copies of added, within its field
// (in the form the editing commands write, CR LF after every line). False
// when the line does not fit (not even its line break).
bool ExtendToThreeLines(QStringList& lines, const QString& added, bool cutAllowed)
{
    while (lines.size() < 3) {
        const size_t used = EncodeCP1252(JoinItemLines(lines)).size();
        const size_t needed = 2 + (cutAllowed ? 0 : EncodeCP1252(added).size());
        if (used + needed > size_t(MemberFieldBytes))
            return false;
        lines.append(CutToBytes(added, size_t(MemberFieldBytes) - used - 2));
    }
    return true;
}

}  // namespace

bool AddThirdAlternation(QString& values, QStringList& attributes, const QString& thirdLine)
{
    QStringList lines = SplitItemLines(values);
    if (lines.size() != 2)
        return true;
    // Every member is extended before any is written: a text either gets its
    // third alternation in all of them or stays as it was.
    if (!ExtendToThreeLines(lines, thirdLine, true))
        return false;
    QStringList extended = attributes;
    for (qsizetype i = 0; i < extended.size(); ++i) {
        // Alternation 3 starts with the attributes of alternation 1; a member
        // short of lines is brought to three, so that every alternation has
        // its attributes.
        QStringList member = SplitItemLines(extended[i]);
        const QString first = member.value(0);
        if (!ExtendToThreeLines(member, first, i == tcFontName))
            return false;
        extended[i] = JoinItemLines(member);
    }
    values = JoinItemLines(lines);
    attributes = extended;
    return true;
}

}  // namespace qv
