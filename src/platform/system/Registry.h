#pragma once
// The current user's settings store: registry keys and values kept in one
// INI file under the user's config folder (QSettings INI format). A key path
// is written with "\" between its parts ("Software\Quintavore\Recent");
// values are text.

#include "platform/system/SysUtils.h"

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace qv {

QV_DECLARE_EXCEPTION(ERegistryException, Exception);

// The file that plays the role of the current user's registry. By default
// "Quintavore/Quintavore.ini" in the user's config folder; tests point it at
// a folder of their own.
QString RegistryFileName();
void SetRegistryFileName(const QString& fileName);  // empty: back to the default

// A registry key opened for reading and writing values in sections, the
// sections being subkeys of the key. A section that starts with "\" is a key
// path from the root instead. The empty section is the key itself.
class TRegIniFile {
public:
    explicit TRegIniFile(const QString& keyPath);
    ~TRegIniFile();
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    const QString& FileName() const { return FKeyPath; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Decimal text; a value that is absent or not an integer gives def.
    int32_t ReadInteger(const QString& section, const QString& ident, int32_t def) const;
    void WriteInteger(const QString& section, const QString& ident, int32_t value);

    bool ValueExists(const QString& section, const QString& ident) const;

    // Writes pending changes to the file; raises ERegistryException when the
    // file cannot be written.
    void UpdateFile();

private:
    QString GroupOf(const QString& section) const;

    QString FKeyPath;
    std::unique_ptr<QSettings> FSettings;
};

}  // namespace qv
