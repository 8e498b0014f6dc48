#pragma once
// The settings file read and emptied from outside the program, to see what
// it holds and to start from a known state. A key path is written as the
// program writes it ("Software\Quintavore\Recent"), from the root.

#include "platform/system/Registry.h"

#include <QSettings>
#include <QStringList>

namespace qv::test {

inline QString RegistryGroupOf(const QString& keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// The names of the values the key holds.
inline QStringList RegistryValueNames(const QString& keyPath)
{
    QSettings file(RegistryFileName(), QSettings::IniFormat);
    file.beginGroup(RegistryGroupOf(keyPath));
    return file.childKeys();
}

// Deletes the key with its values and subkeys.
inline void EraseRegistryKey(const QString& keyPath)
{
    QSettings file(RegistryFileName(), QSettings::IniFormat);
    file.remove(RegistryGroupOf(keyPath));
}

}  // namespace qv::test
