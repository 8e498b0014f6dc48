#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// Every test program owns one QApplication so that fonts, pixmaps and widgets
// work; the tests run headless.
//
// Each program also runs in a home folder of its own, empty at the start and
// removed at the end: the settings store's default file (where a test that
// lets go of its own file falls back to), Qt's settings, caches and whatever
// else goes under the user's folders land there, never in the real user's.
// The programs and scripts a test starts inherit it.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quintavore-test-home-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "no home folder for the tests: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    const QByteArray root = QFile::encodeName(home.path());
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

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
