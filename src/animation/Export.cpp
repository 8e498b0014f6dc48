// Writing a built animation to its GIF file.

#include "animation/Export.h"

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

}  // namespace qv
