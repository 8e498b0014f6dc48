#include "editor/Startup.h"
#include "platform/graphics/Fonts.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

int main(int argc, char** argv)
{
    qv::TApplication app(argc, argv);
    // Text sizes follow the screen's density; the Windows font names that
    // banners store map to installed families.
    qv::InstallFontSubstitutions();
    qv::SetFontPixelsPerInch(qv::ScreenPixelsPerInch());
    qv::StartProgram(app.arguments().mid(1));
    // Runs until the main window has closed (the other windows are hidden).
    const int result = app.exec();
    qv::FreeProgramWindows();
    return result;
}
