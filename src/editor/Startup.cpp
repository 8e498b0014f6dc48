/*
 * Starts and ends the program's windows. StartProgram shows the splash and sets the titles, then
 * creates the main window and the resize-picture dialog. It shows the main window, creates the
 * remaining dialogs and frees the splash. Finally it shows the welcome panel and either starts the
 * sample timer or runs the open command. FreeProgramWindows deletes every window through Free,
 * which also sets each global back to null.
 */
#include "editor/Startup.h"

#include "editor/AboutBox.h"
#include "editor/BbForm.h"
#include "editor/ExamplesForm.h"
#include "editor/LoadForm.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/Preview.h"
#include "editor/ResizeForm.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/SplashForm.h"
#include "editor/TexForm.h"
#include "ui/Application.h"

#include <QCoreApplication>

namespace qv {

namespace {

// Deleting and then nulling makes a second Free of the same global harmless, since deleting a null
// pointer does nothing. FreeProgramWindows relies on this when it frees SplashForm, which
// StartProgram has already freed.
template <class T>
void Free(T*& window)
{
    delete window;
    window = nullptr;
}

}  // namespace

void StartProgram(const QStringList& arguments)
{
    SplashForm = new TSplashForm;
    SplashForm->show();
    // repaint paints the splash at once, before any event loop runs; the repaints after each long
    // construction keep it drawn while start-up continues.
    SplashForm->repaint();

    SetApplicationTitle(QStringLiteral("Quintavore"));
    QCoreApplication::setApplicationName(QStringLiteral("Quintavore"));

    Mainform = new TMainform;
    Mainform->CommandLineArgs = arguments;
    ResizeImageItemForm = new TResizeImageItemForm;

    SplashForm->repaint();
    SplashForm->repaint();
    // The first showing reads the stored placement and properties back.
    Mainform->show();
    Mainform->repaint();
    SplashForm->repaint();

    resizeform = new Tresizeform;
    Texform = new TTexform;
    AboutBox = new TAboutBox;
    Loadform = new TLoadform;
    Preview = new TPreview;
    bbform = new Tbbform;
    Examplesform = new TExamplesform;
    NewForm = new TNewForm;

    // The splash goes only once every window exists.
    Free(SplashForm);

    Mainform->HeadPanel->show();
    if (arguments.isEmpty()) {
        Mainform->SampleTimer->SetEnabled(true);
    } else {
        // A file that cannot be read (no regular file, not readable) is an
        // error box over the welcome panel, as in any command.
        const TNotifyEvent open = [](QObject* sender) { Mainform->TbopenClick(sender); };
        SafeInvoke(open, Mainform);
    }
}

void FreeProgramWindows()
{
    Free(SplashForm);
    Free(NewForm);
    Free(Examplesform);
    Free(bbform);
    Free(Preview);
    Free(Loadform);
    Free(AboutBox);
    Free(Texform);
    Free(resizeform);
    Free(ResizeImageItemForm);
    // The main window is freed last, after every dialog.
    Free(Mainform);
}

}  // namespace qv
