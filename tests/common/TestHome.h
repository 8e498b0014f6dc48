#pragma once
// A home folder of a test program's own, empty at the start and removed at
// the end: the settings store's default file (where a test that lets go of
// its own file falls back to), Qt's settings, caches and whatever else goes
// under the user's folders land there, never in the real user's. The
// programs and scripts a test starts (a window manager, a child session)
// inherit it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace qv::test {

class TTestHome {
public:
    TTestHome() : FDir(QDir::tempPath() + QStringLiteral("/quintavore-test-home-XXXXXX"))
    {
        if (!FDir.isValid()) {
            std::fprintf(stderr, "no home folder for the tests: %s\n", qPrintable(FDir.errorString()));
            return;
        }
        const QByteArray root = QFile::encodeName(FDir.path());
        setenv("HOME", root.constData(), 1);
        const struct {
            const char* variable;
            const char* folder;
        } folders[] = {
            {"XDG_CONFIG_HOME", "/.config"},
            {"XDG_CACHE_HOME", "/.cache"},
            {"XDG_DATA_HOME", "/.local/share"},
            {"XDG_STATE_HOME", "/.local/state"},
        };
        for (const auto& f : folders)
            setenv(f.variable, (root + f.folder).constData(), 1);
    }
    bool IsValid() const { return FDir.isValid(); }

private:
    QTemporaryDir FDir;
};

}  // namespace qv::test
