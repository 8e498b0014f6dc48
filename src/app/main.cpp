#include "editor/Startup.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    qv::TApplication app(argc, argv);
    qv::StartProgram(app.arguments().mid(1));
    // Runs until the main window has closed (the other windows are hidden).
    const int result = app.exec();
    qv::FreeProgramWindows();
    return result;
}
