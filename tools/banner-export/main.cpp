// banner-export: makes a banner as the New command does, builds its
// animation, optimises it (unless --no-optimize) and writes the GIF file.
// The options are in ExportCommandLine.h. With --no-window the banner is
// made directly as a banner value by the sibling program
// banner-export-core, which links only the window-free core libraries; this
// program hands its whole command line over to it.

#include "BannerMaker.h"
#include "ExportCommandLine.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace qv;
using namespace qv::bannermaker;

namespace {

// Replaces this process by banner-export-core beside it, with the same
// arguments; returns only when that fails.
int RunWindowFree(char** argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string core = (self.parent_path() / "banner-export-core").string();
    if (!error) {
        argv[0] = const_cast<char*>(core.c_str());
        ::execv(core.c_str(), argv);
    }
    std::fprintf(stderr, "banner-export: cannot run %s: %s\n", core.c_str(),
                 error ? error.message().c_str() : std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], NoWindowOption) == 0)
            return RunWindowFree(argv);
    return RunExportCommand<QApplication>(argc, argv, [](const TExportCommand& command) {
        TBannerSession session;
        session.NewBanner(command.Options);
        Preview->BuildAnimation();
        return std::move(Preview->Gif);
    });
}
