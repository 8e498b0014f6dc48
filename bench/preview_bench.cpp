// CPU of the preview panel while it plays, in a main window of 1024 x 768:
// the 728 x 90 example that the examples dialog offers first, and a
// 4096 x 4096 banner (a custom size with the new-banner defaults) of which
// only the top left corner is on screen. Both play in real time for the same
// wall time, by turns, so that a change in the machine's load falls on both;
// the figure is the process's CPU (every thread) over that time, as a share
// of one core. A frame's cost follows the part of the animation on screen,
// so the large one may cost about what a banner of the visible area's size
// would: the target allows 12 times the example's CPU (the example is 8 to
// 10 times smaller than the visible part, with or without the frame a
// window manager takes; the benchmark prints the ratio of its run).
//
//   preview_bench [seconds per measurement, default 4]

#include "BenchCommon.h"

#include "editor/Mainform.h"
#include "gif/GIFImage.h"
#include "ui/TImage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace qv;
using namespace qv::bannermaker;

namespace {

class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Lets the program run for the given wall time, as it runs for a user.
void Run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct TCase {
    std::string Name;
    QSize Banner;
    double Seconds = 0;  // CPU
    double Wall = 0;
    int Paints = 0;
    int Frames = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int ms = 1000 * (argc > 1 ? std::max(1, std::atoi(argv[1])) : 4);
    const QString example = QDir(QCoreApplication::applicationDirPath()).filePath("Examples/LB/LB-E2-1.qvnt");

    TBannerSession session;
    TMainform& form = session.Form();
    form.resize(1024, 768);
    form.show();
    TPaintCounter paints;
    form.prv->installEventFilter(&paints);

    TCase cases[2] = {{"728x90 example", {728, 90}}, {"4096x4096", {4096, 4096}}};
    int frames = 0;  // drawn by the player playing
    auto open = [&](int k) {
        if (!form.Previewpanel->isHidden())
            form.closeprvbtnClick(form.closeprvbtn);
        if (form.Modified())
            session.Dialogs->AnswerMessage(mrNo);
        if (k == 0) {
            session.Dialogs->AnswerFile(true, example);
            form.TbopenClick(form.Tbopen);
        } else {
            TBannerOptions options;
            options.Format = 4;
            options.Width = 4096;
            options.Height = 4096;
            session.NewBanner(options);
        }
        form.PreviewanimbtnClick(form.Previewanimbtn);
        // The player takes the image's events when it starts, at the first
        // paint.
        if (auto* gif = dynamic_cast<TGIFImage*>(form.prv->Graphic()))
            gif->OnFrameDrawn = [&frames](TPersistent*) { ++frames; };
        Run(500);  // the first frames, the first loop's renderings
    };
    bool ok = true, painted = true;
    QSize shown;  // the part of the large animation on screen
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            TCase& c = cases[k];
            open(k);
            auto* gif = dynamic_cast<TGIFImage*>(form.prv->Graphic());
            if (!gif || form.prv->size() != c.Banner) {
                std::printf("%s: no animation of %dx%d in the preview\n", c.Name.c_str(), c.Banner.width(),
                            c.Banner.height());
                return 1;
            }
            const int before = paints.Paints;
            const int framesBefore = frames;
            QElapsedTimer wall;
            wall.start();
            const double t0 = ProcessSeconds();
            Run(ms);
            c.Seconds += ProcessSeconds() - t0;
            c.Wall += wall.elapsed() / 1000.0;
            c.Paints += paints.Paints - before;
            c.Frames += frames - framesBefore;
            if (k == 1)
                shown = form.prvbox->viewport()->size();
        }
    form.closeprvbtnClick(form.closeprvbtn);

    std::printf("window %dx%d; the large preview's area %dx%d, %.1f times the example's\n", form.width(),
                form.height(), shown.width(), shown.height(), double(shown.width()) * shown.height() / (728 * 90));
    std::printf("%-16s %10s %8s %8s %12s\n", "preview", "% of core", "frames", "paints", "ms/frame");
    double share[2];
    for (int k = 0; k < 2; ++k) {
        const TCase& c = cases[k];
        share[k] = 100 * c.Seconds / c.Wall;
        std::printf("%-16s %10.1f %8d %8d %12.2f\n", c.Name.c_str(), share[k], c.Frames, c.Paints,
                    c.Frames ? 1e3 * c.Seconds / c.Frames : 0.0);
        if (c.Frames == 0 || c.Paints == 0)
            painted = false;
    }
    const double ratio = share[1] / share[0];
    std::printf("4096x4096 over the example: %.2f (target at most 12)\n", ratio);
    if (ratio > 12) {
        std::printf("  target missed: the large preview costs more than 12 times the example's\n");
        ok = false;
    }
    if (!painted)
        std::printf("a preview drew no frame or was never painted: the figures do not measure playing\n");
    std::fflush(stdout);
    form.hide();
    return ok && painted ? 0 : 1;
}
