// The export of built frames as whole processes, ours against ImageMagick's,
// on the same input. For each banner the program builds the animation once
// (not timed) and writes its frames as PNG files with their delays; then, in
// interleaved rounds, it times:
//   ours      gif_from_frames DIR OUT (beside this program): each frame
//             reduced to its own palette, appended with its delay and the
//             loop extension as the builder does, optimised, written;
//   IM        convert -delay D frame... -loop 0 -treedepth 8 +dither
//             -layers optimize OUT: settings that keep every colour of the
//             frames (each has at most 256), so both files show the same
//             pictures;
//   IM lossy  the same without -treedepth 8 +dither (ImageMagick's default
//             dithering), reported apart: it does not keep the pictures.
// Each run is timed as a whole process (wall and CPU seconds to the
// microsecond, peak resident memory). Both files are checked against the built frames with Pillow
// (bench/same_pictures.py: the same pictures for the same times), our file
// must equal the program's own export byte for byte, and gifsicle -O3 of our
// file gives the size a reoptimiser reaches. The table gives medians and
// ratios measured in this run.
//
//   export_bench [rounds, default 5]
// Exit status 1 when our file fails a check or ours is not at least 5 times
// faster (CPU) than ImageMagick on a banner other than the trivial one; a
// file of ImageMagick's that shows other pictures is reported.

#include "../tools/banner-export/BannerMaker.h"
#include "BenchCommon.h"

#include "gif/GIFSave.h"
#include "platform/system/Classes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qv::bannermaker;

namespace {

struct TBenchBanner {
    const char* Name;
    bool Trivial;
    TBannerOptions Options;
};

std::vector<TBenchBanner> Banners()
{
    std::vector<TBenchBanner> banners;

    TBannerOptions standard;  // the New dialog's composition 2 at 468 x 60
    standard.Format = 0;
    banners.push_back({"468x60_default", true, standard});

    TBannerOptions letters;
    letters.Composition = cnTwoTexts;
    letters.Format = 2;
    letters.Lines = {QStringLiteral("Trente lettres pour un essai.."), QStringLiteral("Une autre ligne de trente let."),
                     QStringLiteral("Et la troisieme ligne de test.")};
    letters.Alternations = {teLetterByLetter, teLetterByLetter, teLetterByLetter};
    letters.Transition = tnFade;
    banners.push_back({"300x250_letters_fade", false, letters});

    TBannerOptions pattern;
    pattern.Composition = cnTextsImages;
    pattern.Format = 3;
    pattern.Pattern = 2;
    pattern.Pictures = 4;
    pattern.Intro = teFadeIn;
    pattern.Alternations = {teZoomIn, teSweep, teScroll};
    pattern.Transition = tnVerticalSplit;
    banners.push_back({"728x90_pattern_pictures_split", false, pattern});

    banners.push_back({"728x90_60_letters_fade", false, SixtyLetterBanner()});
    return banners;
}

// A path between single quotes for the shell (the temporary paths hold none).
std::string Quote(const QString& s)
{
    std::string q(1, '\'');
    q += s.toStdString();
    q += '\'';
    return q;
}

struct TRun {
    double Wall = 0, Cpu = 0, PeakKB = 0;
};

// Runs a command (no shell) and measures it as a whole process: wall time
// from start to end and CPU time (user and system) to the microsecond, as
// the kernel reports them; false when it failed. The command runs under
// /usr/bin/time, which reads its peak resident memory: a process started
// from this one (a large one) would report this one's memory as its own
// peak. Both sides pay the same small cost of that starter.
bool Timed(const std::vector<std::string>& command, const QString& memoryFile, TRun& run)
{
    std::vector<std::string> line{"/usr/bin/time", "-f", "%M", "-o", memoryFile.toStdString()};
    line.insert(line.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (const std::string& a : line)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Spawned without copying this process's memory, so that the starter's
    // own cost stays small and the same for every command.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    run.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + 1e-6 * double(t.tv_usec); };
    run.Cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    QFile memory(memoryFile);
    if (!memory.open(QIODevice::ReadOnly))
        return false;
    run.PeakKB = memory.readAll().trimmed().split('\n').last().toDouble();
    return run.PeakKB > 0;
}

std::string Joined(const std::vector<std::string>& command)
{
    std::string line;
    for (const std::string& a : command)
        line += (line.empty() ? "" : " ") + a;
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString here = QCoreApplication::applicationDirPath();
    const QString ours = here + QStringLiteral("/gif_from_frames");
    const QString checker = QStringLiteral(QV_SOURCE_DIR "/bench/same_pictures.py");
    for (const char* tool : {"convert", "gifsicle"})
        if (std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) != 0) {
            std::printf("%s is missing (apt-get install imagemagick gifsicle)\n", tool);
            return 2;
        }

    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    TBannerSession session;
    bool ok = true;
    struct TRow {
        std::string Name;
        bool Trivial;
        int Frames;
        TRun Ours, Magick, Lossy;
        qint64 OursBytes, MagickBytes, LossyBytes, GifsicleBytes;
        bool Same, MagickSame, LossySame;
    };
    std::vector<TRow> rows;
    for (const TBenchBanner& b : Banners()) {
        const QString base = work.filePath(QString::fromLatin1(b.Name));
        const QString frames = base + QStringLiteral("-frames");
        const QString program = base + QStringLiteral("-program.gif");
        const QString oursGif = base + QStringLiteral("-ours.gif");
        const QString magickGif = base + QStringLiteral("-im.gif");
        const QString lossyGif = base + QStringLiteral("-im-lossy.gif");
        const QString gifsicleGif = base + QStringLiteral("-gifsicle.gif");
        const QString memoryFile = base + QStringLiteral(".memory");

        // Built once, outside the timing: the frames, and the program's own
        // export of them for the byte comparison.
        session.NewBanner(b.Options);
        Preview->BuildAnimation();
        const std::vector<TBuiltFrame> built = BuiltFrames(*Preview->Gif);
        WriteBuiltFrames(built, frames);
        Preview->OptimizeAnimation();
        SaveGIFFile(*Preview->Gif, program);

        std::vector<std::string> inputs;
        for (size_t i = 0; i < built.size(); ++i) {
            inputs.push_back("-delay");
            inputs.push_back(std::to_string(built[i].Delay));
            inputs.push_back(
                QStringLiteral("%1/frame-%2.png").arg(frames).arg(int(i), 3, 10, QLatin1Char('0')).toStdString());
        }
        const std::vector<std::string> oursCommand{ours.toStdString(), frames.toStdString(), oursGif.toStdString()};
        const auto magick = [&](std::vector<std::string> settings, const QString& out) {
            std::vector<std::string> c{"convert"};
            c.insert(c.end(), inputs.begin(), inputs.end());
            c.push_back("-loop");
            c.push_back("0");
            c.insert(c.end(), settings.begin(), settings.end());
            c.push_back("-layers");
            c.push_back("optimize");
            c.push_back(out.toStdString());
            return c;
        };
        const std::vector<std::string> magickCommand = magick({"-treedepth", "8", "+dither"}, magickGif);
        const std::vector<std::string> lossyCommand = magick({}, lossyGif);

        std::vector<double> wall[3], cpu[3], peak[3];
        for (int r = 0; r < rounds; ++r) {
            const std::vector<std::string>* commands[3] = {&oursCommand, &magickCommand, &lossyCommand};
            for (int k = 0; k < 3; ++k) {
                TRun run;
                if (!Timed(*commands[k], memoryFile, run)) {
                    std::printf("%s: a command failed: %s\n", b.Name, Joined(*commands[k]).c_str());
                    return 1;
                }
                wall[k].push_back(run.Wall);
                cpu[k].push_back(run.Cpu);
                peak[k].push_back(run.PeakKB);
            }
        }
        std::system(("gifsicle -O3 " + Quote(oursGif) + " -o " + Quote(gifsicleGif)).c_str());
        auto check = [&](const QString& gif) {
            return std::system(("/usr/bin/python3 " + Quote(checker) + " " + Quote(gif) + " " + Quote(frames) +
                                " > /dev/null")
                                   .c_str()) == 0;
        };
        TRow row;
        row.Name = b.Name;
        row.Trivial = b.Trivial;
        row.Frames = int(built.size());
        TRun* runs[3] = {&row.Ours, &row.Magick, &row.Lossy};
        for (int k = 0; k < 3; ++k)
            *runs[k] = TRun{Median(wall[k]), Median(cpu[k]), Median(peak[k])};
        row.OursBytes = QFileInfo(oursGif).size();
        row.MagickBytes = QFileInfo(magickGif).size();
        row.LossyBytes = QFileInfo(lossyGif).size();
        row.GifsicleBytes = QFileInfo(gifsicleGif).size();
        const QByteArray oursSha = FileSha256(oursGif);
        const bool programsExport = oursSha == FileSha256(program);
        const bool oursSame = check(oursGif);
        row.Same = programsExport && oursSame;
        row.MagickSame = check(magickGif);
        row.LossySame = check(lossyGif);
        std::printf("%-30s %3d frames; ours sha256 %s%s; pictures: ours %s, IM %s, IM lossy %s\n", b.Name,
                    row.Frames, oursSha.constData(),
                    programsExport ? " (= the program's export)" : " (NOT the program's export)",
                    oursSame ? "same" : "DIFFER", row.MagickSame ? "same" : "DIFFER", row.LossySame ? "same" : "differ");
        std::fflush(stdout);
        if (!row.MagickSame)
            std::printf("  ImageMagick's file does not show the built pictures: its transparency step "
                        "(-layers optimize) can take a frame past 256 colours\n");
        ok = ok && row.Same;
        rows.push_back(row);
    }

    std::printf("\nmedians of %d interleaved rounds; ratios are ImageMagick's over ours "
                "(time, memory) and ours over theirs (size)\n",
                rounds);
    std::printf("%-30s %9s %9s %7s %7s %7s %8s %8s %7s %7s %7s\n", "banner", "ours s", "IM s", "wall x", "CPU x",
                "mem x", "ours KB", "IM KB", "size", "gs-O3", "lossy x");
    for (const TRow& r : rows) {
        const double cpuRatio = r.Magick.Cpu / std::max(r.Ours.Cpu, 1e-3);
        std::printf("%-30s %9.3f %9.3f %7.2f %7.2f %7.2f %8lld %8lld %7.2f %7.2f %7.2f\n", r.Name.c_str(),
                    r.Ours.Wall, r.Magick.Wall, r.Magick.Wall / std::max(r.Ours.Wall, 1e-3), cpuRatio,
                    r.Magick.PeakKB / std::max(r.Ours.PeakKB, 1.0), (long long)(r.OursBytes / 1024),
                    (long long)(r.MagickBytes / 1024), double(r.OursBytes) / double(std::max<qint64>(r.MagickBytes, 1)),
                    double(r.OursBytes) / double(std::max<qint64>(r.GifsicleBytes, 1)),
                    r.Lossy.Cpu / std::max(r.Ours.Cpu, 1e-3));
        if (!r.Trivial && cpuRatio < 5) {
            std::printf("  target missed: less than 5 times faster than ImageMagick (CPU)\n");
            ok = false;
        }
    }
    std::printf("(wall x, CPU x, mem x: ImageMagick's wall time, CPU time, peak memory over ours; size: our file "
                "over ImageMagick's; gs-O3: our file over gifsicle -O3 of it; lossy x: ImageMagick's default run's "
                "CPU time over ours)\n");
    return ok ? 0 : 1;
}
