// The GIF export command: builds and optimises the animation of the open
// banner, asks for a file name and writes the file.

#include "animation/Export.h"

#include "document/FileNames.h"
#include "editor/Mainform.h"
#include "editor/Preview.h"
#include "gif/GIFImage.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Creates, fills, flushes and renames the temporary file; any failure
// removes it and raises with the target's name.
void ReplaceFileWith(const std::string& target, const std::vector<uint8_t>& bytes)
{
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw EFCreateError("Impossible de créer le fichier \"" + target + "\". " + std::strerror(errno));

    const auto fail = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        throw EWriteError(std::string(what) + " \"" + target + "\". " + reason);
    };
    // mkstemp makes the file private; an exported picture gets the usual
    // permissions of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0)
        fail("Erreur d'écriture du fichier");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("Erreur d'écriture du fichier");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail("Erreur d'écriture du fichier");
    if (::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        throw EWriteError("Erreur d'écriture du fichier \"" + target + "\". " + reason);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        throw EFCreateError("Impossible de créer le fichier \"" + target + "\". " + reason);
    }
}

}  // namespace

void SaveGIFFile(TGIFImage& image, const QString& fileName)
{
    // The whole file is made in memory first: a writer error then never
    // touches the disk at all.
    TMemoryStream bytes;
    image.SaveToStream(bytes);
    ReplaceFileWith(QFile::encodeName(fileName).toStdString(), bytes.Bytes());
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
