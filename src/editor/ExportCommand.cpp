// The GIF export command: builds and optimises the animation of the open
// banner, asks for a file name and writes the file.

#include "document/FileNames.h"
#include "editor/Mainform.h"
#include "editor/Preview.h"
#include "gif/GIFImage.h"
#include "gif/GIFSave.h"

namespace qv {

void TMainform::SetUpExport()
{
    spd.Title = QStringLiteral("Exportation GIF");
    spd.Filter = QStringLiteral("Image Gif (*.gif)|*.gif");
    spd.DefaultExt = QStringLiteral("gif");
    spd.Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;

    ExportBtn->OnClick = [this](QObject* s) { ExportBtnClick(s); };
    SpeedButton1->OnClick = [this](QObject* s) { ExportBtnClick(s); };
    BindItem(T3, [this](QObject* s) { ExportBtnClick(s); });
}

void TMainform::ExportBtnClick(QObject* /*Sender*/)
{
    if (Tag() == cnNone)
        return;
    ExportBtn->repaint();
    Preview->BuildAnimation();
    ExportBtn->repaint();
    Preview->OptimizeAnimation();

    spd.FileName = StripFileExtension(sd.FileName);
    if (!spd.Execute())
        return;
    SaveGIFFile(*Preview->Gif, spd.FileName);
}

}  // namespace qv
