// banner-export-window: the road of banner-export that makes the banner as
// the New command does, through the editor's windows (BannerMaker.h), then
// builds its animation, optimises it (unless --no-optimize) and writes the
// GIF file. banner-export runs it, with the same command line, unless
// --no-window is given.

#include "BannerMaker.h"
#include "ExportCommandLine.h"

#include <QApplication>

using namespace qv;
using namespace qv::bannermaker;

int main(int argc, char** argv)
{
    return RunExportCommand<QApplication>(argc, argv, [](const TExportCommand& command) {
        TBannerSession session;
        session.NewBanner(command.Options);
        Preview->BuildAnimation();
        return std::move(Preview->Gif);
    });
}
