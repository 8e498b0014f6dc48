// The help page written beside the program by the build, with the pictures
// the program took of itself: every picture and link it names is there,
// and it names every command of the menus.

#include "EditingFixture.h"

#include "editor/ExamplesForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <set>

using namespace qv;
using namespace qv::test;

namespace {

QString HelpPage()
{
    QFile file(TMainform::HelpFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The values of an attribute in every tag of the page.
QStringList AttributeValues(const QString& page, const QString& attribute)
{
    QStringList values;
    const QRegularExpression re(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(attribute));
    for (auto it = re.globalMatch(page); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

class HelpPages : public EditingFixture {};

TEST_F(HelpPages, EveryPictureAndLinkOfThePageIsThere)
{
    const QString page = HelpPage();
    ASSERT_FALSE(page.isEmpty()) << TMainform::HelpFileName().toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"fr\">")));
    const QDir folder = QFileInfo(TMainform::HelpFileName()).dir();

    const QStringList pictures = AttributeValues(page, QStringLiteral("src"));
    EXPECT_GE(pictures.size(), 10);
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage picture(folder.filePath(name));
        EXPECT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 100);
    }
    const std::set<QString> ids = [&] {
        const QStringList list = AttributeValues(page, QStringLiteral("id"));
        return std::set<QString>(list.begin(), list.end());
    }();
    for (const QString& link : AttributeValues(page, QStringLiteral("href"))) {
        SCOPED_TRACE(link.toStdString());
        if (link.startsWith(QLatin1Char('#')))
            EXPECT_TRUE(ids.count(link.mid(1)));
        else
            EXPECT_TRUE(QFileInfo(folder.filePath(link)).isFile());
    }

    // The pictures of the dialogs are the dialogs themselves.
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("exemples.png"))).size(), Examplesform->size());
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("nouvelle-banniere.png"))).size(), NewForm->size());
}

TEST_F(HelpPages, ThePageNamesEveryCommandOfTheMenus)
{
    const QString page = HelpPage();
    ASSERT_FALSE(page.isEmpty());
    int named = 0;
    for (QMenu* menu : {F->FileMn, F->ViewMn, F->ToolsMn, F->HelpMn, F->Contact1}) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
            caption.remove(QLatin1Char('&'));
            SCOPED_TRACE(caption.toStdString());
            EXPECT_TRUE(page.contains(caption));
            ++named;
        }
    }
    EXPECT_GE(named, 20);
}

}  // namespace
