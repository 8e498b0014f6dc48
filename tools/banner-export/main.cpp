// banner-export: makes a banner as the New command does, builds its
// animation, optimises it (unless --no-optimize) and writes the GIF file.
//
//   banner-export OUT.gif [options]
//     --composition 1|2|3      composition (default 2)
//     --preset 0..3            468x60, 234x60, 300x250, 728x90 (default 0)
//     --size WxH               custom size
//     --intro E                entrance effect of text #1
//     --alt1 E --alt2 E --alt3 E   effects of the alternations
//     --two                    two alternations instead of three
//     --transition T           none, wipe, fade, vsplit, hsplit (or 0..4)
//     --speed 1..15            speed track bar (default 8)
//     --loops N                loop N times (default: forever)
//     --line TEXT              a line of the alternating text (repeat for 2 or 3)
//     --text1 TEXT             text #1 (compositions 2 and 3)
//     --pattern N              pattern background, item N of the pattern list
//     --pictures N             picture items of composition 2 (1 to 6)
//     --no-optimize            write the animation as built
//     --frames DIR             also write the built frames (PNG) and delays.txt into DIR
//     --no-window              make the banner directly as a value and build it
//                              without the editor's windows (same bytes)
//   Effects: none zoomin zoomout letters fadein fadeout doublefade fadezoom scroll sweep (or 0..9).
// Prints one line per frame of the written file: index, delay, disposal.

#include "BannerMaker.h"
#include "BannerValue.h"

#include "gif/GIFSave.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace qv;
using namespace qv::bannermaker;

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: banner-export OUT.gif [--composition N] [--preset N | --size WxH] [--intro E]\n"
                 "       [--alt1 E] [--alt2 E] [--alt3 E] [--two] [--transition T] [--speed N] [--loops N]\n"
                 "       [--line TEXT]... [--text1 TEXT] [--pattern N] [--pictures N] [--no-optimize]\n"
                 "       [--frames DIR] [--no-window]\n");
    return 2;
}

int ToInt(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("not a number: " + s.toStdString());
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage();

    try {
        TBannerOptions options;
        QString output;
        QString framesDir;
        bool optimize = true;
        bool windowless = false;
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            const auto value = [&]() -> QString {
                if (i + 1 >= args.size())
                    throw std::invalid_argument("missing value after " + a.toStdString());
                return args[++i];
            };
            if (a == "--composition")
                options.Composition = ToInt(value());
            else if (a == "--preset")
                options.Format = ToInt(value());
            else if (a == "--size") {
                const QStringList wh = value().split('x');
                if (wh.size() != 2)
                    throw std::invalid_argument("--size takes WxH");
                options.Format = 4;
                options.Width = ToInt(wh[0]);
                options.Height = ToInt(wh[1]);
            } else if (a == "--intro")
                options.Intro = EffectByName(value());
            else if (a == "--alt1" || a == "--alt2" || a == "--alt3")
                options.Alternations[static_cast<size_t>(a.back().digitValue() - 1)] = EffectByName(value());
            else if (a == "--two")
                options.Three = false;
            else if (a == "--transition")
                options.Transition = TransitionByName(value());
            else if (a == "--speed")
                options.Speed = ToInt(value());
            else if (a == "--loops")
                options.Loops = ToInt(value());
            else if (a == "--line")
                options.Lines << value();
            else if (a == "--text1")
                options.Text1 = value();
            else if (a == "--pattern")
                options.Pattern = ToInt(value());
            else if (a == "--pictures")
                options.Pictures = ToInt(value());
            else if (a == "--no-optimize")
                optimize = false;
            else if (a == "--frames")
                framesDir = value();
            else if (a == "--no-window")
                windowless = true;
            else if (a.startsWith("--") || !output.isEmpty())
                return Usage();
            else
                output = a;
        }
        if (output.isEmpty())
            return Usage();

        std::unique_ptr<TGIFImage> built;
        if (windowless) {
            const TBannerValue banner(options, QCoreApplication::applicationDirPath());
            built = BuildBannerAnimation(banner.Banner(), {});
        } else {
            TBannerSession session;
            session.NewBanner(options);
            Preview->BuildAnimation();
            built = std::move(Preview->Gif);
        }
        if (!framesDir.isEmpty())
            WriteBuiltFrames(BuiltFrames(*built), framesDir);
        if (optimize)
            OptimizeBannerAnimation(*built);
        SaveGIFFile(*built, output);

        TGIFImageList& frames = *built->Frames();
        for (int i = 0; i < frames.ItemCount(); ++i) {
            const TGIFGraphicControlExtension* gce = frames.FrameAt(i)->FControlExtension;
            std::printf("%d %d %d\n", i, gce ? gce->FrameDelay() : 0, gce ? int(gce->DisposalMethod()) : 0);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "banner-export: %s\n", e.what());
        return 1;
    }
}
