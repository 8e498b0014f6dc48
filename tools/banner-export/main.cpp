// banner-export: the command that scripts and tests run. It only chooses the
// road and hands its whole command line over to the program beside it that
// takes it: banner-export-core for --no-window, banner-export-window
// otherwise (both in ExportRoads.h; their options are in
// ExportCommandLine.h). It is plain C++ and POSIX and links no Qt, so the
// window-free road loads no window library at any step, and neither road
// pays for starting a program it does not use.

#include "ExportRoads.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

using namespace qv::bannermaker;

int main(int argc, char** argv)
{
    const char* road = WindowProgram;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], NoWindowOption) == 0)
            road = WindowFreeProgram;

    // Replaces this process by the program, with the same arguments; returns
    // only when that fails.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string program = (self.parent_path() / road).string();
    if (!error) {
        argv[0] = const_cast<char*>(program.c_str());
        ::execv(program.c_str(), argv);
    }
    std::fprintf(stderr, "banner-export: cannot run %s: %s\n", program.c_str(),
                 error ? error.message().c_str() : std::strerror(errno));
    return 1;
}
