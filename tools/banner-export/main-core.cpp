// banner-export-core: the window-free road of banner-export (which runs it
// for --no-window, with the same command line): makes the banner that
// banner-export-window makes through the editor's windows directly as a
// banner value, builds, optimises and writes it. Links only the window-free
// core libraries and runs under a QGuiApplication.

#include "BannerValue.h"
#include "ExportCommandLine.h"

#include <QGuiApplication>

using namespace qv;
using namespace qv::bannermaker;

int main(int argc, char** argv)
{
    return RunExportCommand<QGuiApplication>(argc, argv, [](const TExportCommand& command) {
        const TBannerValue banner(command.Options, QCoreApplication::applicationDirPath());
        return BuildBannerAnimation(banner.Banner(), {});
    });
}
