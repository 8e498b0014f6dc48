// The whole GIF export of three banners, timed step by step (build,
// optimise, write), against ImageMagick making an optimised GIF from the
// same built frames (convert ... -layers optimize). The frames are written
// as PNG files first, outside the timing. For each banner the output's size
// and SHA-256 are printed (they must not change when speed work is done),
// and at the end our whole export is compared with ImageMagick's time: the
// program exits 1 when ours is not faster.
//
//   export_bench [google benchmark options]

#include "../tools/banner-export/BannerMaker.h"

#include "animation/Export.h"
#include "platform/system/Classes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace qv;
using namespace qv::bannermaker;

namespace {

struct TBanner {
    const char* Name;
    TBannerOptions Options;
};

std::vector<TBanner> Banners()
{
    std::vector<TBanner> banners;

    TBannerOptions standard;  // the New dialog's composition 2 at 468 x 60
    standard.Format = 0;
    banners.push_back({"468x60_default", standard});

    TBannerOptions letters;
    letters.Composition = cnTwoTexts;
    letters.Format = 2;
    letters.Lines = {QStringLiteral("Trente lettres pour un essai.."), QStringLiteral("Une autre ligne de trente let."),
                     QStringLiteral("Et la troisieme ligne de test.")};
    letters.Alternations = {teLetterByLetter, teLetterByLetter, teLetterByLetter};
    letters.Transition = tnFade;
    banners.push_back({"300x250_letters_fade", letters});

    TBannerOptions pattern;
    pattern.Composition = cnTextsImages;
    pattern.Format = 3;
    pattern.Pattern = 2;
    pattern.Pictures = 4;
    pattern.Intro = teFadeIn;
    pattern.Alternations = {teZoomIn, teSweep, teScroll};
    pattern.Transition = tnVerticalSplit;
    banners.push_back({"728x90_pattern_pictures_split", pattern});
    return banners;
}

std::vector<uint8_t> GIFBytes(TGIFImage& image)
{
    TMemoryStream stream;
    image.SaveToStream(stream);
    return stream.Bytes();
}

// Seconds per run of each step, as measured by the benchmarks.
std::map<std::string, double> Seconds;

void Record(benchmark::State& state, const std::string& key, double total)
{
    if (state.iterations() > 0)
        Seconds[key] = total / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    TBannerSession session;
    const std::vector<TBanner> banners = Banners();

    for (const TBanner& b : banners) {
        const std::string name = b.Name;
        const QString frames = work.filePath(QString::fromLatin1(b.Name));
        const QString ours = work.filePath(QString::fromLatin1(b.Name) + QStringLiteral(".gif"));
        const QString theirs = work.filePath(QString::fromLatin1(b.Name) + QStringLiteral("-im.gif"));

        // One export outside the timing: the figures to print, and the
        // built frames for ImageMagick.
        session.NewBanner(b.Options);
        Preview->BuildAnimation();
        const std::vector<TBuiltFrame> built = BuiltFrames(*Preview->Gif);
        WriteBuiltFrames(built, frames);
        Preview->OptimizeAnimation();
        SaveGIFFile(*Preview->Gif, ours);
        const std::vector<uint8_t> bytes = GIFBytes(*Preview->Gif);
        const QByteArray sha = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
            QCryptographicHash::Sha256);
        std::printf("%-32s %3zu frames built, %3d written, %7zu bytes, sha256 %s\n", b.Name, built.size(),
                    Preview->Gif->Frames()->ItemCount(), bytes.size(), sha.toHex().constData());

        QString convert = QStringLiteral("convert");
        for (size_t i = 0; i < built.size(); ++i)
            convert += QStringLiteral(" -delay %1 %2/frame-%3.png")
                           .arg(built[i].Delay)
                           .arg(frames)
                           .arg(int(i), 3, 10, QLatin1Char('0'));
        convert += QStringLiteral(" -loop 0 -layers optimize ") + theirs;
        const std::string command = convert.toStdString();

        const TBannerOptions options = b.Options;
        benchmark::RegisterBenchmark((name + "/build").c_str(), [&session, options, name](benchmark::State& state) {
            session.NewBanner(options);
            double total = 0;
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                Preview->BuildAnimation();
                total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            Record(state, name + "/build", total);
        })->Unit(benchmark::kMillisecond);

        benchmark::RegisterBenchmark((name + "/optimize").c_str(), [&session, options, name](benchmark::State& state) {
            session.NewBanner(options);
            Preview->BuildAnimation();
            TGIFImage master;
            master.Assign(Preview->Gif.get());
            double total = 0;
            for (auto _ : state) {
                state.PauseTiming();
                Preview->Gif->Assign(&master);
                state.ResumeTiming();
                const auto t0 = std::chrono::steady_clock::now();
                Preview->OptimizeAnimation();
                total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            Record(state, name + "/optimize", total);
        })->Unit(benchmark::kMillisecond);

        benchmark::RegisterBenchmark((name + "/write").c_str(), [&session, options, name, ours](benchmark::State& state) {
            session.NewBanner(options);
            Preview->BuildAnimation();
            Preview->OptimizeAnimation();
            double total = 0;
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                SaveGIFFile(*Preview->Gif, ours);
                total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            Record(state, name + "/write", total);
        })->Unit(benchmark::kMillisecond);

        benchmark::RegisterBenchmark((name + "/imagemagick").c_str(), [command, name, theirs](benchmark::State& state) {
            double total = 0;
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                if (std::system(command.c_str()) != 0) {
                    state.SkipWithError("convert failed");
                    return;
                }
                total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            Record(state, name + "/imagemagick", total);
            state.counters["bytes"] = double(QFileInfo(theirs).size());
        })->Unit(benchmark::kMillisecond)->Iterations(3);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool faster = true;
    std::printf("\n%-32s %10s %10s %10s %10s %12s\n", "banner", "build ms", "optimize", "write", "ours", "ImageMagick");
    for (const TBanner& b : banners) {
        const std::string n = b.Name;
        if (!Seconds.count(n + "/build") || !Seconds.count(n + "/imagemagick"))
            continue;
        const double ours = Seconds[n + "/build"] + Seconds[n + "/optimize"] + Seconds[n + "/write"];
        const double theirs = Seconds[n + "/imagemagick"];
        std::printf("%-32s %10.1f %10.1f %10.1f %10.1f %12.1f\n", b.Name, 1e3 * Seconds[n + "/build"],
                    1e3 * Seconds[n + "/optimize"], 1e3 * Seconds[n + "/write"], 1e3 * ours, 1e3 * theirs);
        faster = faster && ours < theirs;
    }
    std::printf(faster ? "Our export is faster than ImageMagick's for every banner.\n"
                       : "Our export is NOT faster than ImageMagick's for every banner.\n");
    return faster ? 0 : 1;
}
