// ExamplesGen: writes the example banners that ship beside the program,
// made with the program's own editor: every example the examples dialog
// lists, each as a project (".qvnt") and its optimised animated preview
// (".gif"), under OUTDIR/Examples/...
//
//   qv_examplesgen OUTDIR [--jobs N]
//
// The pattern bitmaps must already lie beside this tool (Back/). Each
// example is made in a fresh editor, so its files depend on its description
// only: the same bytes at every build, however the work is shared out. With
// more than one job the examples are shared among child processes of this
// tool (--only I,J,... names the examples a child makes).

#include "BannerMaker.h"
#include "ExampleBanner.h"

#include "animation/AnimationBuilder.h"
#include "compositions/BackgroundRender.h"
#include "editor/ExamplesForm.h"
#include "platform/graphics/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

using namespace qv;
using namespace qv::bannermaker;
using namespace qv::examples;

namespace {

void MakeExamples(const std::vector<size_t>& which)
{
    const std::vector<TExampleBanner>& all = ExampleBanners();
    for (size_t i : which) {
        QTemporaryDir work;
        if (!work.isValid())
            throw std::runtime_error("no temporary folder");
        TBannerSession session;
        MakeExampleBanner(session, all.at(i), work.path());
    }
}

// Every example the dialog lists is described once, and nothing else.
void CheckList()
{
    std::set<std::tuple<int, int, int>> seen;
    for (const TExampleBanner& e : ExampleBanners()) {
        if (e.Number < 1 || e.Number > ExampleCount(e.Format) || e.Composition < cnOneText ||
            e.Composition > cnTwoTexts || !seen.insert({e.Format, e.Composition, e.Number}).second)
            throw std::logic_error("example " + std::to_string(e.Format) + "/" + std::to_string(e.Composition) + "-" +
                                   std::to_string(e.Number) + " is not listed or described twice");
    }
    size_t listed = 0;
    for (int format = 0; format < 4; ++format)
        listed += 3 * static_cast<size_t>(ExampleCount(format));
    if (seen.size() != listed)
        throw std::logic_error("an example the dialog lists is not described");
}

// Roughly the work of an example: its pixels times its frames.
double Cost(const TExampleBanner& e)
{
    const auto frames = [](const std::vector<int>& steps) { return static_cast<double>(steps.size()); };
    const auto letters = [](const char* text) { return text ? static_cast<int>(QString::fromUtf8(text).size()) : 0; };
    double n = frames(EntranceSteps(e.Intro, letters(e.Text1)));
    for (const TAlternation& a : e.Alternations)
        n += frames(AlternationSteps(a.Effect, letters(a.Text)));
    if (e.Transition != tnNone)
        n += 15.0 * static_cast<double>(e.Alternations.size() - 1);
    const TSize side = PatternSizeOfPreset(e.Format);
    return n * side.cx * side.cy;
}

// The examples shared among jobs, the costliest first to the least loaded.
std::vector<std::vector<size_t>> ShareOut(int jobs)
{
    const std::vector<TExampleBanner>& all = ExampleBanners();
    std::vector<size_t> order(all.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Cost(all[a]) > Cost(all[b]); });
    std::vector<std::vector<size_t>> shares(static_cast<size_t>(jobs));
    std::vector<double> load(static_cast<size_t>(jobs), 0.0);
    for (size_t i : order) {
        const size_t j = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        shares[j].push_back(i);
        load[j] += Cost(all[i]);
    }
    return shares;
}

void RunJobs(const QString& root, int jobs)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const std::vector<size_t>& share : ShareOut(jobs)) {
        if (share.empty())
            continue;
        QStringList numbers;
        for (size_t i : share)
            numbers << QString::number(i);
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {root, QStringLiteral("--only"), numbers.join(QLatin1Char(','))});
        children.push_back(std::move(child));
    }
    bool failed = false;
    for (auto& child : children) {
        if (!child->waitForFinished(-1) || child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0)
            failed = true;
    }
    if (failed)
        throw std::runtime_error("an example could not be made");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: qv_examplesgen OUTDIR [--jobs N]\n");
        return 2;
    }
    try {
        CheckList();
        const QString root = args[0];
        for (const char* folder : {"Examples/DB", "Examples/GR", "Examples/LB"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        SetExamplesFolder(root);
        // Text sizes are points: the examples are drawn for a screen of
        // 96 pixels per inch, whatever the machine that builds them.
        SetFontPixelsPerInch(96);

        const int only = args.indexOf(QStringLiteral("--only"));
        if (only > 0 && only + 1 < args.size()) {
            std::vector<size_t> which;
            for (const QString& n : args[only + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                which.push_back(n.toULong());
            MakeExamples(which);
            return 0;
        }
        const int jobsAt = args.indexOf(QStringLiteral("--jobs"));
        const int jobs = jobsAt > 0 && jobsAt + 1 < args.size() ? args[jobsAt + 1].toInt()
                                                                  : std::min(QThread::idealThreadCount(), 4);
        if (jobs <= 1) {
            std::vector<size_t> all(ExampleBanners().size());
            std::iota(all.begin(), all.end(), size_t(0));
            MakeExamples(all);
        } else {
            RunJobs(root, jobs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qv_examplesgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
