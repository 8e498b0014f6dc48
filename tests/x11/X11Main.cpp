#include "XServer.h"
#include "common/TestHome.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The window tests run on an X server of their own, whatever DISPLAY and
// QT_QPA_PLATFORM the caller had, in a home folder of their own (the window
// manager keeps its log there), under the program's own application object.
// --screen=WIDTHxHEIGHT gives the server's screen another size than the
// default one (the option is taken out of the arguments the rest reads).
int main(int argc, char** argv)
{
    std::string screen = qv::test::x11::DefaultScreenSize;
    const char* const option = "--screen=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
            screen = argv[i] + std::strlen(option);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    const qv::test::TTestHome home;
    if (!home.IsValid() || !qv::test::x11::StartXServer(screen))
        return 1;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        qv::TApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    qv::test::x11::StopXServer();
    return result;
}
