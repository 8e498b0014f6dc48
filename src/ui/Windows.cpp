#include "ui/Windows.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace qv {

void SetWindowCaption(QWidget* window, const QString& caption)
{
    // Qt shows an even run of "[*]" as half as many, literally.
    window->setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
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

QString OneLineName(const QString& name, const QFont& font, int width)
{
    // A menu takes a tab for the start of the shortcut's column and shows
    // nothing after it; a line break would break the item or the label.
    QString line = name;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return QFontMetrics(font).elidedText(line, Qt::ElideMiddle, width);
}

QString PathTip(const QString& path)
{
    // A zero-width space before every character (but the second half of a
    // surrogate pair and a combining mark, which belong to the character
    // before): a name without spaces or folder separators may break
    // anywhere, and no "<" is followed by the letters of a tag, so Qt never
    // takes the text for markup.
    QString tip;
    tip.reserve(path.size() * 2);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (i > 0 && !c.isLowSurrogate() && !c.isMark())
            tip += QChar(0x200B);
        tip += c;
    }
    return tip;
}

}  // namespace qv
