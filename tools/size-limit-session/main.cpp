// size-limit-session: the program as it starts (its application object, its
// windows, the open command for its argument), then a save and an export
// through the window's own commands, with every dialog answered by script.
// Run under a file-size limit (ulimit -f), it shows what the program does
// when a file it writes grows past that limit.
//
//   size-limit-session PROJECT.qvnt OUT.gif
//
// Opens PROJECT as the program does from its command line, changes the
// banner, saves it (over PROJECT) and exports OUT.gif. Prints one line per
// message box ("message: TEXT"), then "caption: TEXT", "modified: 0|1" and
// "done". The registry is a file beside PROJECT.

#include "common/ScriptedDialogService.h"
#include "editor/Mainform.h"
#include "editor/Startup.h"
#include "platform/system/Registry.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace qv;

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: size-limit-session PROJECT.qvnt OUT.gif\n");
        return 2;
    }
    const QString project = QFileInfo(args[0]).absoluteFilePath();
    const QString gif = QFileInfo(args[1]).absoluteFilePath();
    SetRegistryFileName(QFileInfo(project).absolutePath() + QStringLiteral("/registry.ini"));
    auto service = std::make_unique<TScriptedDialogService>();
    TScriptedDialogService* dialogs = service.get();
    TDialogServiceScope scope(std::move(service));

    StartProgram({project});
    // A change of the banner, so that the save has something to write.
    Mainform->Cl->SetSelectionColor(Mainform->Cl->SelectionColor() ^ 0x00FFFFFF);
    Mainform->Tbsave->click();
    dialogs->AnswerFile(true, gif);
    Mainform->ExportBtn->click();

    for (const auto& call : dialogs->CallsOf(TScriptedDialogService::TCallKind::Message))
        std::printf("message: %s\n", call.Text.toUtf8().constData());
    std::printf("caption: %s\n", Mainform->windowTitle().toUtf8().constData());
    std::printf("modified: %d\n", Mainform->Modified() ? 1 : 0);
    std::printf("done\n");
    std::fflush(stdout);
    FreeProgramWindows();
    return 0;
}
