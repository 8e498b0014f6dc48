#pragma once
// The command line of banner-export, shared by its two roads, which the
// launcher banner-export (main.cpp) runs with the same command line: the
// program that makes the banner through the editor's windows
// (main-window.cpp) and, for --no-window, the one that makes it directly as
// a banner value, linking only the window-free core (main-core.cpp).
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

#include "BannerOptions.h"
#include "BuiltFrames.h"
#include "ExportRoads.h"

#include "animation/AnimationBuilder.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFSave.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qv::bannermaker {

struct TExportCommand {
    TBannerOptions Options;
    QString Output;
    QString FramesDir;
    bool Optimize = true;
};

inline int ExportUsage()
{
    std::fprintf(stderr,
                 "usage: banner-export OUT.gif [--composition N] [--preset N | --size WxH] [--intro E]\n"
                 "       [--alt1 E] [--alt2 E] [--alt3 E] [--two] [--transition T] [--speed N] [--loops N]\n"
                 "       [--line TEXT]... [--text1 TEXT] [--pattern N] [--pictures N] [--no-optimize]\n"
                 "       [--frames DIR] [--no-window]\n");
    return 2;
}

inline int ExportOptionInt(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("not a number: " + s.toStdString());
    return v;
}

// The command of the arguments after the program name; nothing when they do
// not make one (the usage is then due). A bad value raises
// std::invalid_argument.
inline std::optional<TExportCommand> ParseExportCommand(const QStringList& args)
{
    TExportCommand c;
    TBannerOptions& o = c.Options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw std::invalid_argument("missing value after " + a.toStdString());
            return args[++i];
        };
        if (a == "--composition")
            o.Composition = ExportOptionInt(value());
        else if (a == "--preset")
            o.Format = ExportOptionInt(value());
        else if (a == "--size") {
            const QStringList wh = value().split('x');
            if (wh.size() != 2)
                throw std::invalid_argument("--size takes WxH");
            o.Format = 4;
            o.Width = ExportOptionInt(wh[0]);
            o.Height = ExportOptionInt(wh[1]);
        } else if (a == "--intro")
            o.Intro = EffectByName(value());
        else if (a == "--alt1" || a == "--alt2" || a == "--alt3")
            o.Alternations[static_cast<size_t>(a.back().digitValue() - 1)] = EffectByName(value());
        else if (a == "--two")
            o.Three = false;
        else if (a == "--transition")
            o.Transition = TransitionByName(value());
        else if (a == "--speed")
            o.Speed = ExportOptionInt(value());
        else if (a == "--loops")
            o.Loops = ExportOptionInt(value());
        else if (a == "--line")
            o.Lines << value();
        else if (a == "--text1")
            o.Text1 = value();
        else if (a == "--pattern")
            o.Pattern = ExportOptionInt(value());
        else if (a == "--pictures")
            o.Pictures = ExportOptionInt(value());
        else if (a == "--no-optimize")
            c.Optimize = false;
        else if (a == "--frames")
            c.FramesDir = value();
        else if (a == QLatin1String(NoWindowOption))
            ;  // the road, chosen by banner-export before the program started
        else if (a.startsWith("--") || !c.Output.isEmpty())
            return std::nullopt;
        else
            c.Output = a;
    }
    if (c.Output.isEmpty())
        return std::nullopt;
    return c;
}

// The rest of the command once the animation is built: the frames as built,
// the optimisation, the file, and a line per frame of the file.
inline void FinishExport(TGIFImage& built, const TExportCommand& c)
{
    if (!c.FramesDir.isEmpty())
        WriteBuiltFrames(BuiltFrames(built), c.FramesDir);
    if (c.Optimize)
        OptimizeBannerAnimation(built);
    SaveGIFFile(built, c.Output);

    TGIFImageList& frames = *built.Frames();
    for (int i = 0; i < frames.ItemCount(); ++i) {
        const TGIFGraphicControlExtension* gce = frames.FrameAt(i)->FControlExtension;
        std::printf("%d %d %d\n", i, gce ? gce->FrameDelay() : 0, gce ? int(gce->DisposalMethod()) : 0);
    }
}

// The whole program of one road: its application object (TApplication),
// the command, the banner built by build(command) as a new animation, then
// FinishExport. Errors end it with a line on stderr and exit code 1.
template <typename TApplication, typename TBuild>
int RunExportCommand(int argc, char** argv, TBuild build)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication app(argc, argv);
    try {
        const std::optional<TExportCommand> command = ParseExportCommand(QCoreApplication::arguments().mid(1));
        if (!command)
            return ExportUsage();
        const std::unique_ptr<TGIFImage> built = build(*command);
        FinishExport(*built, *command);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "banner-export: %s\n", e.what());
        return 1;
    }
}

}  // namespace qv::bannermaker
