#include "document/ItemStrings.h"

namespace qv {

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

}  // namespace qv
