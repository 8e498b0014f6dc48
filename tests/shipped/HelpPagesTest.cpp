// The help page written beside the program by the build, with the pictures
// the program took of itself: every picture and link it names is there,
// it names every command of the menus, and the pictures taken again are the
// same bytes.

#include "EditingFixture.h"

#include "editor/ExamplesForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// A caption that says where the pictures of its figure are ("À gauche ...
// à droite", "En haut ... en bas") says what the page shows: side by side
// only when they fit in the text column together, one under the other when
// the figure stacks them.
TEST_F(HelpPages, FigureCaptionsPlaceThePicturesAsThePageLaysThemOut)
{
    const QString page = HelpPage();
    ASSERT_FALSE(page.isEmpty());
    const QDir folder = QFileInfo(TMainform::HelpFileName()).dir();
    // The widest the text column gets, at the browsers' usual 16 pixels to
    // the em.
    const QRegularExpression maxWidth(QStringLiteral("body \\{[^}]*max-width: ([0-9.]+)em"));
    const QRegularExpressionMatch body = maxWidth.match(page);
    ASSERT_TRUE(body.hasMatch());
    const int column = int(body.captured(1).toDouble() * 16);
    const bool stackingRule = page.contains(QStringLiteral("figure.pile img { display: block"));

    const QRegularExpression figure(QStringLiteral("<figure( class=\"pile\")?>(.*?)<figcaption>(.*?)</figcaption>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    int placed = 0;
    for (auto it = figure.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch f = it.next();
        const bool stacked = !f.captured(1).isEmpty() && stackingRule;
        const QString caption = f.captured(3);
        SCOPED_TRACE(caption.toStdString());
        int together = 0;  // the pictures side by side, with their borders
        for (const QString& name : AttributeValues(f.captured(2), QStringLiteral("src")))
            together += QImage(folder.filePath(name)).width() + 2;
        if (caption.startsWith(QString::fromUtf8("À gauche"))) {
            ++placed;
            EXPECT_FALSE(stacked);
            EXPECT_LE(together, column);
        }
        if (caption.startsWith(QStringLiteral("En haut"))) {
            ++placed;
            EXPECT_TRUE(stacked || together > column);
        }
    }
    EXPECT_GE(placed, 1);
}

// The tool that took the pictures, run again while the other tests load
// the machine, takes the same ones to the byte: a picture of a playing
// animation (the examples dialog's preview, the preview panel) shows the
// frame of the animation's own time, not of the time the machine took.
TEST(HelpPictures, TakenAgainTheyAreTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(name), dir.path());
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    const QString again = dir.filePath(QStringLiteral("help"));
    tool.start(QStringLiteral(QV_HELP_PICTURES), {again});
    ASSERT_TRUE(tool.waitForFinished(600000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();

    const QDir shipped = QFileInfo(TMainform::HelpFileName()).dir();
    const QStringList pictures = QDir(again).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(pictures, shipped.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name));
    for (const QString& name : pictures) {
        QFile a(shipped.filePath(name));
        QFile b(QDir(again).filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString() << " differs";
    }
}

}  // namespace
