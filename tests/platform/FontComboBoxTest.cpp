// The font list offers what the program can draw: the Windows names that
// banners store (drawn with installed stand-ins) and the installed
// families, each once, under the name a banner stores, sorted as a user
// reads a list.

#include "ResolvedFont.h"
#include "common/ListItems.h"
#include "platform/graphics/Fonts.h"
#include "ui/TFontComboBox.h"

#include <QFontDatabase>
#include <QSet>

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct MergeCase {
    const char* name;
    QStringList families;
    QStringList windowsNames;
    QStringList expected;
};

bool IsSymbolOnly(const QString& family)
{
    const auto systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin);
}

}  // namespace

TEST(FontComboBox, MergesFamiliesAndWindowsNames)
{
    const MergeCase cases[] = {
        {"foundries of one family give one entry",
         {"C059 [UKWN]", "C059 [urw]", "Nimbus Sans [URW ]", "Nimbus Sans [urw]"}, {}, {"C059", "Nimbus Sans"}},
        {"a family without foundry stays whole", {"DejaVu Sans", "Open Sans Condensed Light"}, {},
         {"DejaVu Sans", "Open Sans Condensed Light"}},
        {"letter case is ignored in the order", {"zeta", "Beta", "alpha", "Gamma"}, {},
         {"alpha", "Beta", "Gamma", "zeta"}},
        {"Windows names join the families", {"Liberation Sans", "DejaVu Sans"}, {"Tahoma", "Arial", "Segoe UI"},
         {"Arial", "DejaVu Sans", "Liberation Sans", "Segoe UI", "Tahoma"}},
        {"an installed Windows font is listed once, spelt as installed", {"ARIAL [Monotype]", "Verdana"},
         {"Arial", "verdana", "Tahoma"}, {"ARIAL", "Tahoma", "Verdana"}},
        {"the same name twice in either list", {"Serif", "serif"}, {"Impact", "IMPACT"}, {"Impact", "Serif"}},
        {"a name that is all brackets is not emptied", {"[x]"}, {}, {"[x]"}},
        {"nothing installed", {}, {}, {}},
    };
    for (const MergeCase& c : cases)
        EXPECT_EQ(TFontComboBox::MergeFontNames(c.families, c.windowsNames).join(" | ").toStdString(),
                  c.expected.join(" | ").toStdString())
            << c.name;
}

TEST(FontComboBox, ListsWhatTheProgramDraws)
{
    TFontComboBox box;
    const QStringList items = test::ItemTexts(box);
    ASSERT_FALSE(items.isEmpty());

    // The names that banners store, the default font of a new banner among them.
    for (const char* name :
         {"Segoe UI", "Arial", "Tahoma", "Verdana", "Comic Sans MS", "Times New Roman", "Courier New"})
        EXPECT_TRUE(items.contains(QString::fromLatin1(name))) << name;

    // Every entry draws with an installed family; a Windows name with one of
    // its stand-ins.
    const QStringList windowsNames = SubstitutedFontNames();
    for (const QString& item : items) {
        const QString resolved = test::ResolvedFontFamily(item);
        EXPECT_TRUE(QFontDatabase::hasFamily(resolved)) << item.toStdString() << " -> " << resolved.toStdString();
        if (windowsNames.contains(item) && !QFontDatabase::hasFamily(item)) {
            EXPECT_TRUE(QFont::substitutes(item).contains(resolved, Qt::CaseInsensitive))
                << item.toStdString() << " -> " << resolved.toStdString();
        }
    }

    // No foundry suffix, no entry twice whatever its letter case, sorted
    // without regard to letter case.
    QSet<QString> seen;
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_FALSE(items[i].contains(QLatin1Char('['))) << items[i].toStdString();
        EXPECT_FALSE(seen.contains(items[i].toCaseFolded())) << items[i].toStdString();
        seen.insert(items[i].toCaseFolded());
        if (i > 0) {
            EXPECT_LT(items[i - 1].compare(items[i], Qt::CaseInsensitive), 0)
                << items[i - 1].toStdString() << " / " << items[i].toStdString();
        }
    }

    // Every installed text family is offered under its bare name; a family
    // that only has symbol variants is not.
    QSet<QString> textFamilies, symbolFamilies;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const QString bare = family.section(QLatin1String(" ["), 0, 0);
        (IsSymbolOnly(family) ? symbolFamilies : textFamilies).insert(bare);
    }
    for (const QString& family : textFamilies)
        EXPECT_TRUE(items.contains(family)) << family.toStdString();
    for (const QString& family : symbolFamilies) {
        if (!textFamilies.contains(family)) {
            EXPECT_FALSE(items.contains(family)) << family.toStdString();
        }
    }
}

TEST(FontComboBox, FindsAStoredNameWhateverItsLetterCase)
{
    TFontComboBox box;
    struct Case {
        const char* stored;
        const char* shown;  // nullptr: not in the list, nothing selected
    } cases[] = {
        {"Segoe UI", "Segoe UI"},
        {"segoe ui", "Segoe UI"},
        {"TAHOMA", "Tahoma"},
        {"Liberation Sans", "Liberation Sans"},
        {"Police Introuvable", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        box.SetItemIndex(1);
        // As the text page selects a stored font: its entry, letter case
        // ignored, or nothing when absent.
        box.SetItemIndex(box.IndexOfText(QString::fromLatin1(c.stored)));
        if (c.shown) {
            EXPECT_EQ(box.FontName(), QString::fromLatin1(c.shown)) << c.stored;
        } else {
            EXPECT_EQ(box.ItemIndex(), -1) << c.stored;
            EXPECT_EQ(box.FontName(), QString()) << c.stored;
        }
    }
}
