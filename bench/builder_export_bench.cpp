// The whole export of two banners inside the program (build, optimise,
// write), timed in the process, with the SHA-256 of the written file so that
// speed work can be shown to change no byte:
//   large   4096 x 4096, composition 2, fade transition
//   letters 728 x 90, composition 2, three 60-letter lines, each letter by
//           letter, fade transition
// The figures are printed for comparison with another build of the program
// (the same command on both); peak memory is the process's, so run one
// banner per process under /usr/bin/time -v to read it.
//
//   builder_export_bench [large|letters|all] [runs]

#include "../tools/banner-export/BannerMaker.h"
#include "BenchCommon.h"

#include "animation/Export.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace qv;
using namespace qv::bannermaker;

namespace {

struct TCase {
    const char* Name;
    TBannerOptions Options;
};

std::vector<TCase> Cases()
{
    TBannerOptions large;
    large.Format = 4;
    large.Width = 4096;
    large.Height = 4096;
    large.Transition = tnFade;

    return {{"large", large}, {"letters", SixtyLetterBanner()}};
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string which = argc > 1 ? argv[1] : "all";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    TBannerSession session;
    for (const TCase& c : Cases()) {
        if (which != "all" && which != c.Name)
            continue;
        const QString out = work.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".gif"));
        std::vector<double> wall, cpu;
        for (int i = 0; i < runs; ++i) {
            session.NewBanner(c.Options);
            const double c0 = ProcessSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            Preview->BuildAnimation();
            Preview->OptimizeAnimation();
            SaveGIFFile(*Preview->Gif, out);
            wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            cpu.push_back(ProcessSeconds() - c0);
            Preview->Gif.reset();
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-8s %d runs: median %.3f s wall, %.3f s CPU (best %.3f s wall, %.3f s CPU), %lld bytes, "
                    "sha256 %s\n",
                    c.Name, runs, wall[wall.size() / 2], cpu[cpu.size() / 2], wall.front(), cpu.front(),
                    (long long)QFile(out).size(), FileSha256(out).constData());
    }
    return 0;
}
