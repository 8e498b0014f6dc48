#include "ui/TFontComboBox.h"

#include "platform/graphics/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>

namespace qv {

namespace {

// The font database tells apart families of the same name from several
// foundries as "Family [Foundry]". The user picks a family; the name that
// banners store and that the font engine matches is the bare one.
QString WithoutFoundry(const QString& family)
{
    const QString name = family.trimmed();
    if (!name.endsWith(QLatin1Char(']')))
        return name;
    const qsizetype open = name.lastIndexOf(QLatin1Char('['));
    if (open <= 0)
        return name;
    const QString bare = name.left(open).trimmed();
    return bare.isEmpty() ? name : bare;
}

bool IsTextFamily(const QString& family)
{
    if (QFontDatabase::isPrivateFamily(family))
        return false;
    // Symbol fonts have no Latin script.
    const auto systems = QFontDatabase::writingSystems(family);
    return !(systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin));
}

// A Windows name belongs in the list only when one of its stand-ins is
// installed: otherwise the text would be drawn in whatever the desktop
// picks, not in a font that looks like the one the banner names.
bool HasInstalledStandIn(const QString& windowsName)
{
    for (const QString& family : QFont::substitutes(windowsName))
        if (QFontDatabase::hasFamily(family))
            return true;
    return false;
}

}  // namespace

TFontComboBox::TFontComboBox(QWidget* parent) : TComboBox(parent)
{
    Reload();
}

QStringList TFontComboBox::MergeFontNames(const QStringList& families, const QStringList& windowsNames)
{
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        if (!name.isEmpty() && !seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names << name;
        }
    };
    for (const QString& family : families)
        add(WithoutFoundry(family));
    for (const QString& name : windowsNames)
        add(name.trimmed());
    names.sort(Qt::CaseInsensitive);
    return names;
}

void TFontComboBox::Reload()
{
    InstallFontSubstitutions();
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (IsTextFamily(family))
            families << family;
    QStringList windowsNames;
    for (const QString& name : SubstitutedFontNames())
        if (HasInstalledStandIn(name))
            windowsNames << name;
    SetItems(MergeFontNames(families, windowsNames));
}

}  // namespace qv
