// The GIF export command: builds and optimises the animation of the open
// banner, asks for a file name and writes the file.

#include "animation/Export.h"

#include "document/FileNames.h"
#include "editor/Mainform.h"
#include "editor/Preview.h"
#include "gif/GIFImage.h"
#include "platform/system/Classes.h"
#include "platform/system/Files.h"
#include "platform/system/SysUtils.h"

namespace qv {

void SaveGIFFile(TGIFImage& image, const QString& fileName)
{
    // The whole file is made in memory first: a writer error then never
    // touches the disk at all.
    TMemoryStream bytes;
    image.SaveToStream(bytes);
    ReplaceFileContents(fileName, bytes.Bytes());
}

void TMainform::SetUpExport()
{
    spd.Title = QStringLiteral("Exportation GIF");
    spd.Filter = QStringLiteral("Image Gif (*.gif)|*.gif");
    spd.DefaultExt = QStringLiteral("gif");
    spd.Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;

    ExportBtn->OnClick = [this](QObject* s) { ExportBtnClick(s); };
    SpeedButton1->OnClick = [this](QObject* s) { ExportBtnClick(s); };
    const TNotifyEvent exportCommand = [this](QObject* s) { ExportBtnClick(s); };
    QObject::connect(T3, &QAction::triggered, T3, [this, exportCommand] { SafeInvoke(exportCommand, T3); });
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
