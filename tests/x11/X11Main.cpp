#include "XServer.h"
#include "common/TestHome.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The window tests run on an X server of their own, whatever DISPLAY and
// QT_QPA_PLATFORM the caller had, in a home folder of their own (the window
// manager keeps its log there), under the program's own application object.
int main(int argc, char** argv)
{
    const qv::test::TTestHome home;
    if (!home.IsValid() || !qv::test::x11::StartXServer())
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
