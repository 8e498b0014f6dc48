// Files written by the banner-export utility, checked by independent
// decoders: the blocks of the file, Pillow's pictures and delays against the
// frames as built (before optimisation), gifsicle and ImageMagick; and the
// same file made from a banner value without any window.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Result of one child-process run. ExitCode stays -1 when the run timed out or did not end
// normally, so any check that it equals 0 fails then.
struct TRun {
    int ExitCode = -1;
    QString Output;
};

// Runs a program to the end and returns its exit code, with standard output and standard error
// merged into one text.
TRun RunProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the utility start Qt without a display. Leak detection is off,
    // so a sanitizer's leak report at exit cannot make a finished run exit nonzero.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits up to ten minutes (600000 ms). On timeout the default TRun is returned, with ExitCode
    // -1 and empty output.
    if (!p.waitForFinished(600000))
        return {};
    // A crashed process counts as -1, not as whatever exit code QProcess reports for it.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// One export run: the test name, the utility's options, and the loop count the check script is
// told to expect in the file.
struct TCase {
    const char* name;
    QStringList args;
    int loops;
};

class ExportEndToEnd : public ::testing::TestWithParam<TCase> {};

TEST_P(ExportEndToEnd, IndependentDecodersShowTheBuiltFrames)
{
    const TCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gif = dir.filePath(QStringLiteral("banner.gif"));
    const QString frames = dir.filePath(QStringLiteral("frames"));
    // Only a run given --no-optimize is unoptimised. The check script is then told to accept any
    // disposal.
    const bool optimized = !c.args.contains(QStringLiteral("--no-optimize"));

    // The first run also writes the built frames into the frames directory. The check script
    // compares the decoded pictures against them.
    const TRun made = RunProgram(QStringLiteral(QV_BANNER_EXPORT),
                          QStringList{gif, QStringLiteral("--frames"), frames} + c.args);
    ASSERT_EQ(made.ExitCode, 0) << made.Output.toStdString();

    // The same banner made directly as a banner value, with no window: the
    // renderers and the builder read nothing else, so the file is the same.
    const QString windowless = dir.filePath(QStringLiteral("windowless.gif"));
    const TRun direct =
        RunProgram(QStringLiteral(QV_BANNER_EXPORT), QStringList{windowless, QStringLiteral("--no-window")} + c.args);
    ASSERT_EQ(direct.ExitCode, 0) << direct.Output.toStdString();
    // The run with --no-window must print the same text and write a byte-identical file.
    EXPECT_EQ(direct.Output, made.Output);
    QFile a(gif);
    QFile b(windowless);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll()) << "the windowless banner differs";

    // The script gets the file, the frames directory and the expected loop count, e.g. "3" for
    // composition3_vsplit_three_loops.
    QStringList checkArgs{QStringLiteral(QV_EXPORT_CHECK_SCRIPT), gif, frames, QString::number(c.loops)};
    if (!optimized)
        checkArgs << QStringLiteral("--any-disposal");
    const TRun checked = RunProgram(QStringLiteral("/usr/bin/python3"), checkArgs);
    // Exit code 2 from the script marks the test as skipped, with the script's output as the
    // reason. Any other nonzero code fails the test.
    if (checked.ExitCode == 2)
        GTEST_SKIP() << checked.Output.toStdString();
    EXPECT_EQ(checked.ExitCode, 0) << checked.Output.toStdString();
}

// The last field follows the --loops option: 3, 65535 and 2 where it is given, and 0 where it is
// absent.
const TCase kCases[] = {
    {"composition1_default", {QStringLiteral("--composition"), QStringLiteral("1")}, 0},
    {"composition2_intro_effects_fade",
     {QStringLiteral("--composition"), QStringLiteral("2"), QStringLiteral("--preset"), QStringLiteral("3"),
      QStringLiteral("--intro"), QStringLiteral("fadein"), QStringLiteral("--alt1"), QStringLiteral("sweep"),
      QStringLiteral("--alt2"), QStringLiteral("letters"), QStringLiteral("--alt3"), QStringLiteral("zoomout"),
      QStringLiteral("--transition"), QStringLiteral("fade")},
     0},
    {"composition3_vsplit_three_loops",
     {QStringLiteral("--composition"), QStringLiteral("3"), QStringLiteral("--preset"), QStringLiteral("2"),
      QStringLiteral("--loops"), QStringLiteral("3"), QStringLiteral("--transition"), QStringLiteral("vsplit"),
      QStringLiteral("--alt1"), QStringLiteral("scroll"), QStringLiteral("--alt2"), QStringLiteral("doublefade")},
     3},
    {"composition1_hsplit_fastest",
     {QStringLiteral("--composition"), QStringLiteral("1"), QStringLiteral("--transition"), QStringLiteral("hsplit"),
      QStringLiteral("--speed"), QStringLiteral("15"), QStringLiteral("--alt3"), QStringLiteral("fadeout")},
     0},
    {"pattern_pictures_wipe",
     {QStringLiteral("--composition"), QStringLiteral("2"), QStringLiteral("--preset"), QStringLiteral("3"),
      QStringLiteral("--pattern"), QStringLiteral("2"), QStringLiteral("--pictures"), QStringLiteral("4"),
      QStringLiteral("--transition"), QStringLiteral("wipe"), QStringLiteral("--two"), QStringLiteral("--speed"),
      QStringLiteral("1"), QStringLiteral("--loops"), QStringLiteral("65535")},
     65535},
    {"custom_size_zoom_in_fade_zoom",
     {QStringLiteral("--composition"), QStringLiteral("3"), QStringLiteral("--size"), QStringLiteral("200x77"),
      QStringLiteral("--intro"), QStringLiteral("zoomin"), QStringLiteral("--alt1"), QStringLiteral("fadezoom"),
      QStringLiteral("--transition"), QStringLiteral("vsplit")},
     0},
    {"half_banner_every_kind_of_step",
     {QStringLiteral("--composition"), QStringLiteral("2"), QStringLiteral("--preset"), QStringLiteral("1"),
      QStringLiteral("--intro"), QStringLiteral("doublefade"), QStringLiteral("--alt1"), QStringLiteral("fadeout"),
      QStringLiteral("--alt2"), QStringLiteral("zoomin"), QStringLiteral("--alt3"), QStringLiteral("scroll"),
      QStringLiteral("--transition"), QStringLiteral("hsplit"), QStringLiteral("--speed"), QStringLiteral("11"),
      QStringLiteral("--loops"), QStringLiteral("2")},
     2},
    {"not_optimized",
     {QStringLiteral("--composition"), QStringLiteral("1"), QStringLiteral("--transition"), QStringLiteral("fade"),
      QStringLiteral("--no-optimize")},
     0},
};

// Each instance is named from its case's name field, so names must be unique and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Banners, ExportEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

TEST(ExportUtility, RefusesBadOptions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gif = dir.filePath(QStringLiteral("x.gif"));
    // Each list must make the utility exit nonzero. The lists are: no arguments at all, an intro
    // effect given as "spin", --speed with no value after it, and an unknown option.
    const QStringList bad[] = {
        {},
        {gif, QStringLiteral("--intro"), QStringLiteral("spin")},
        {gif, QStringLiteral("--speed")},
        {gif, QStringLiteral("--bogus")},
    };
    // The joined arguments are printed with a failure, to show which list was accepted.
    for (const QStringList& args : bad)
        EXPECT_NE(RunProgram(QStringLiteral(QV_BANNER_EXPORT), args).ExitCode, 0) << args.join(' ').toStdString();
}

}  // namespace
