// The whole export of two banners inside the program (build, optimise,
// write), each measured in a process of its own so that its peak memory is
// its own, with the SHA-256 of the written file so that speed work can be
// shown to change no byte:
//   large   4096 x 4096, composition 2, fade transition
//   letters 728 x 90, composition 2, three 60-letter lines, each letter by
//           letter, fade transition
//
//   builder_export_bench [--runs N] [--reference OTHER_BENCH] [large|letters|all]
//
// With --reference, OTHER_BENCH is this same program built from another
// commit of the project (copy this file and BenchCommon.h into its bench/
// folder): both are run in interleaved rounds on the same machine, their
// files must be byte for byte the same, and the table gives the reference's
// time and peak memory over ours, measured in this run. Each round starts
// one process per program and banner; it times `repeat` exports in a row
// (1 for large, 5 for letters) and the table takes the medians over all
// rounds. Targets (with a reference): large at least 3 times faster and at
// most 1.3 GB peak memory, letters at least 2 times faster; the exit status
// is 1 when one is missed or a file differs.
//
//   builder_export_bench --child NAME OUT.gif REPEAT
// (internal) one process: REPEAT exports, one line "seconds..." on stdout.

#include "../tools/banner-export/BannerMaker.h"
#include "BenchCommon.h"

#include "gif/GIFSave.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qv::bannermaker;

namespace {

struct TCase {
    const char* Name;
    TBannerOptions Options;
    int Repeat;           // exports timed in a row in one process
    double MinSpeedUp;    // target: the reference's time over ours
    double MaxPeakKB;     // target: our peak memory (0: none)
};

std::vector<TCase> Cases()
{
    TBannerOptions large;
    large.Format = 4;
    large.Width = 4096;
    large.Height = 4096;
    large.Transition = tnFade;

    return {{"large", large, 1, 3.0, 1.3e9 / 1024}, {"letters", SixtyLetterBanner(), 5, 2.0, 0}};
}

// The exports of one process: the seconds each took, in order.
int RunChild(const std::string& name, const QString& out, int repeat)
{
    TBannerSession session;
    for (const TCase& c : Cases()) {
        if (name != c.Name)
            continue;
        std::string line;
        for (int i = 0; i < repeat; ++i) {
            session.NewBanner(c.Options);
            const auto t0 = std::chrono::steady_clock::now();
            Preview->BuildAnimation();
            Preview->OptimizeAnimation();
            SaveGIFFile(*Preview->Gif, out);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            Preview->Gif.reset();
            line += std::to_string(s) + ' ';
        }
        std::printf("%s\n", line.c_str());
        return 0;
    }
    return 2;
}

struct TChildRun {
    std::vector<double> Seconds;
    double PeakKB = 0;
};

// Runs `program --child ...` and reads its times and peak memory; false
// when it failed.
bool RunProcess(const std::string& program, const TCase& c, const QString& out, TChildRun& run)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const std::string gif = out.toStdString();
    const std::string repeat = std::to_string(c.Repeat);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(program.c_str(), program.c_str(), "--child", c.Name, gif.c_str(), repeat.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    run.PeakKB = double(usage.ru_maxrss);
    std::istringstream in(text);
    double s;
    while (in >> s)
        run.Seconds.push_back(s);
    return int(run.Seconds.size()) == c.Repeat;
}

struct TSide {
    std::vector<double> Seconds;
    std::vector<double> PeakKB;
    QByteArray Sha;
    qint64 Bytes = 0;
    bool Stable = true;  // every run wrote the same file
};

void Print(const char* who, const TSide& s)
{
    std::printf("  %-9s median %8.3f s, best %8.3f s, peak %8.0f MB, %lld bytes, sha256 %s%s\n", who,
                Median(s.Seconds), *std::min_element(s.Seconds.begin(), s.Seconds.end()), Median(s.PeakKB) / 1024,
                (long long)s.Bytes, s.Sha.constData(), s.Stable ? "" : " (differs between runs)");
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return RunChild(argv[2], QString::fromLocal8Bit(argv[3]), std::max(1, std::atoi(argv[4])));
    }

    QApplication app(argc, argv);
    std::string which = "all";
    std::string reference;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--reference" && i + 1 < argc)
            reference = argv[++i];
        else
            which = a;
    }
    const std::string self = QCoreApplication::applicationFilePath().toStdString();

    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    bool ok = true;
    for (const TCase& c : Cases()) {
        if (which != "all" && which != c.Name)
            continue;
        std::vector<std::string> programs{self};
        if (!reference.empty())
            programs.push_back(reference);
        std::vector<TSide> sides(programs.size());
        for (int r = 0; r < runs; ++r)
            for (size_t p = 0; p < programs.size(); ++p) {
                const QString out = work.filePath(QStringLiteral("%1-%2.gif").arg(QLatin1String(c.Name)).arg(p));
                TChildRun run;
                if (!RunProcess(programs[p], c, out, run)) {
                    std::printf("%s: %s failed\n", c.Name, programs[p].c_str());
                    return 1;
                }
                TSide& s = sides[p];
                s.Seconds.insert(s.Seconds.end(), run.Seconds.begin(), run.Seconds.end());
                s.PeakKB.push_back(run.PeakKB);
                const QByteArray sha = FileSha256(out);
                s.Stable = s.Stable && (s.Sha.isEmpty() || s.Sha == sha);
                s.Sha = sha;
                s.Bytes = QFile(out).size();
            }
        std::printf("%s: %d rounds of %d export%s per process\n", c.Name, runs, c.Repeat, c.Repeat > 1 ? "s" : "");
        Print("ours", sides[0]);
        ok = ok && sides[0].Stable;
        if (c.MaxPeakKB > 0 && Median(sides[0].PeakKB) > c.MaxPeakKB) {
            std::printf("  target missed: peak memory above %.0f MB\n", c.MaxPeakKB / 1024);
            ok = false;
        }
        if (sides.size() > 1) {
            Print("reference", sides[1]);
            const double speedUp = Median(sides[1].Seconds) / std::max(Median(sides[0].Seconds), 1e-6);
            const double bestSpeedUp = *std::min_element(sides[1].Seconds.begin(), sides[1].Seconds.end()) /
                                       std::max(*std::min_element(sides[0].Seconds.begin(), sides[0].Seconds.end()),
                                                1e-6);
            const double memory = Median(sides[1].PeakKB) / std::max(Median(sides[0].PeakKB), 1.0);
            const bool same = sides[0].Sha == sides[1].Sha && sides[1].Stable;
            std::printf("  reference over ours: time %.2f (best %.2f), peak memory %.2f; files %s\n", speedUp,
                        bestSpeedUp, memory, same ? "identical" : "DIFFER");
            if (speedUp < c.MinSpeedUp) {
                std::printf("  target missed: less than %.0f times faster than the reference\n", c.MinSpeedUp);
                ok = false;
            }
            ok = ok && same;
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
