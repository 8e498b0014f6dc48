#include <gtest/gtest.h>
#ifdef QV_TEST_WIDGETS
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif
#include "common/TestHome.h"

#include <cstdlib>

// Every test program owns one application object so that fonts and pictures
// (and, for the programs that use them, widgets) work; the tests run
// headless, each in a home folder of its own.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const qv::test::TTestHome home;
    if (!home.IsValid())
        return 1;
    TTestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
