/*
 * Maps registry-style key paths onto QSettings groups in a single INI file. Each TRegIniFile opens
 * its own QSettings on the file that RegistryFileName names when it is constructed. Every read,
 * write and existence check turns section and ident into a "group/ident" key through GroupOf.
 * Changes reach the disk when UpdateFile syncs, which also reports a failed write.
 */
#include "platform/system/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace qv {

namespace {

QString& RegistryFileOverride()
{
    // The override starts empty, which means the default path; changing it affects only
    // TRegIniFile objects constructed afterwards.
    static QString fileName;
    return fileName;
}

// "\a\\b\" -> "a/b": empty parts are dropped, as the registry does.
QString KeyToGroup(const QString& keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

}  // namespace

QString RegistryFileName()
{
    if (!RegistryFileOverride().isEmpty())
        return RegistryFileOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quintavore/Quintavore.ini"));
}

void SetRegistryFileName(const QString& fileName) { RegistryFileOverride() = fileName; }

TRegIniFile::TRegIniFile(const QString& keyPath)
    : FKeyPath(keyPath), FSettings(std::make_unique<QSettings>(RegistryFileName(), QSettings::IniFormat))
{
}

TRegIniFile::~TRegIniFile() = default;

QString TRegIniFile::GroupOf(const QString& section) const
{
    // A section starting with "\" ignores the key path: with key "Software\X", section "Recent"
    // gives "Software/X/Recent", but "\Other" gives "Other".
    if (section.startsWith(QLatin1Char('\\')))
        return KeyToGroup(section);
    const QString key = KeyToGroup(FKeyPath);
    const QString sub = KeyToGroup(section);
    if (key.isEmpty())
        return sub;
    if (sub.isEmpty())
        return key;
    return key + QLatin1Char('/') + sub;
}

QString TRegIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    const QString group = GroupOf(section);
    // An empty group puts the value at the top level of the file, so no leading "/" is added.
    const QVariant v = FSettings->value(group.isEmpty() ? ident : group + QLatin1Char('/') + ident);
    if (!v.isValid())
        return def;
    // A hand-edited value with commas reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void TRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    const QString group = GroupOf(section);
    FSettings->setValue(group.isEmpty() ? ident : group + QLatin1Char('/') + ident, value);
}

int32_t TRegIniFile::ReadInteger(const QString& section, const QString& ident, int32_t def) const
{
    // The empty default fails to parse, so an absent value yields def; text such as "$1F" is read
    // as hexadecimal by StrToIntDef.
    return StrToIntDef(ReadString(section, ident, QString()).toStdString(), def);
}

void TRegIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value)
{
    WriteString(section, ident, QString::number(value));
}

bool TRegIniFile::ValueExists(const QString& section, const QString& ident) const
{
    const QString group = GroupOf(section);
    return FSettings->contains(group.isEmpty() ? ident : group + QLatin1Char('/') + ident);
}

void TRegIniFile::UpdateFile()
{
    FSettings->sync();
    // sync raises nothing itself, so its status is checked afterwards to turn an access error into
    // an exception.
    if (FSettings->status() == QSettings::AccessError)
        throw ERegistryException("Impossible d'enregistrer les paramètres dans « " +
                                 FSettings->fileName().toStdString() + " ».");
}

}  // namespace qv
