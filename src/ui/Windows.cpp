#include "ui/Windows.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <limits>

namespace qv {

namespace {

// The embeddings, overrides and isolates: each makes the text after it show
// in a direction of its own choosing.
bool SetsDirection(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The text with a place where a line may break (a zero-width space) before
// every character but the first, a character being what shows as one: a
// pair of surrogates, a letter with its combining marks stay whole.
QString BreakAnywhere(const QString& text)
{
    QString broken;
    broken.reserve(text.size() * 2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
        if (from > 0)
            broken += QChar(0x200B);
        broken += QStringView(text).mid(from, to - from);
        from = to;
    }
    return broken;
}

}  // namespace

void SetWindowCaption(QWidget* window, const QString& caption)
{
    // Qt shows an even run of "[*]" as half as many, literally.
    window->setWindowTitle(ShownText(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void CentreOnWindow(QWidget* window, const QWidget* owner)
{
    // A top-level window's geometry is its client area. Its position (move)
    // is the client area's only until the window has been shown once and
    // the frame of the window manager is known, the frame's after that: a
    // place given as a position would move down by the title bar's height
    // from the second showing on.
    window->setGeometry(QRect(owner->geometry().center() - window->rect().center(), window->size()));
}

int AvailableScreenWidth(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : std::numeric_limits<int>::max();
}

QString ShownText(const QString& text, bool keepLineBreaks)
{
    // A menu takes a tab for the start of the shortcut's column and shows
    // nothing after it; a line break would break the item or the label.
    QString shown = text;
    for (QChar& c : shown) {
        if (keepLineBreaks && (c == u'\n' || c == u'\r'))
            continue;
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            SetsDirection(c))
            c = u' ';
    }
    return shown;
}

QString OneLineName(const QString& name, const QFont& font, int width)
{
    return QFontMetrics(font).elidedText(ShownText(name), Qt::ElideMiddle, width);
}

QString PathTip(const QString& path)
{
    // Breakable anywhere: a name without spaces or folder separators wraps
    // too, and no "<" is followed by the letters of a tag, so Qt never takes
    // the text for markup.
    return BreakAnywhere(ShownText(path));
}

QString BreakableText(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QString breakable;
    breakable.reserve(text.size());
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype to = lines.toNextBoundary(); to > 0; to = lines.toNextBoundary()) {
        // A word runs up to the place where a line may break, the spaces
        // before that place left out.
        qsizetype end = to;
        while (end > from && text[end - 1].isSpace())
            --end;
        const QString word = text.mid(from, end - from);
        breakable += metrics.horizontalAdvance(word) > width ? BreakAnywhere(word) : word;
        breakable += QStringView(text).mid(end, to - end);
        from = to;
    }
    return breakable;
}

}  // namespace qv
