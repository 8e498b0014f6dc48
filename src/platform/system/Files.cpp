#include "platform/system/Files.h"

#include "platform/system/SysUtils.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

std::string Encoded(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file is named after its target, so that a file left behind
// by a crash tells what it was for; the name is cut (at a character's start)
// so that the temporary name stays within the system's limit of 255 bytes
// whatever the length of the target's own name.
std::string TemporaryStem(std::string base)
{
    constexpr size_t kMost = 200;
    if (base.size() > kMost) {
        size_t cut = kMost;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return base;
}

// The reason given for what is not a regular file.
const char* const NotRegularFileReason = "Ce n'est pas un fichier ordinaire";

std::string Reason(const QString& fileName, const char* what, const std::string& reason)
{
    return std::string(what) + " \"" + fileName.toStdString() + "\". " + reason;
}

std::string Reason(const QString& fileName, const char* what, int error)
{
    return Reason(fileName, what, SysErrorMessage(error));
}

[[noreturn]] void CreateFailure(const QString& fileName, const std::string& reason)
{
    throw EFCreateError(Reason(fileName, "Impossible de créer le fichier", reason));
}

[[noreturn]] void CreateFailure(const QString& fileName, int error)
{
    CreateFailure(fileName, SysErrorMessage(error));
}

// Follows the links of an encoded path; false with errno set for a loop.
bool FollowLinks(std::string& path)
{
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = 0;
        for (;;) {
            n = ::readlink(path.c_str(), target.data(), target.size());
            if (n < 0)
                return true;  // gone in the meantime: the path is what it is
            if (static_cast<size_t>(n) < target.size())
                break;
            target.resize(target.size() * 2);
        }
        target.resize(static_cast<size_t>(n));
        // A relative target is relative to the link's folder.
        path = !target.empty() && target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// Why the file a name holds (its links followed) may not be replaced by a
// rename, empty when it may: the name holds nothing yet or a regular file.
// A rename would put a regular file in the place of a folder, a device, a
// pipe or a socket. st tells what the name holds when exists is set.
std::string ReplacingRefusal(const std::string& path, struct stat& st, bool& exists)
{
    exists = ::stat(path.c_str(), &st) == 0;
    if (!exists || S_ISREG(st.st_mode))
        return {};
    return S_ISDIR(st.st_mode) ? SysErrorMessage(EISDIR) : std::string(NotRegularFileReason);
}

// An open descriptor, closed when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor() { ::close(FFd); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TFileHooks& FileHooksOfThisThread()
{
    thread_local TFileHooks hooks;
    return hooks;
}

void ReplaceFileContents(const QString& fileName, const void* data, size_t size)
{
    std::string target = Encoded(fileName);
    if (!FollowLinks(target))
        CreateFailure(fileName, errno);

    // Replacing by rename would go past a write-protected file and would
    // put a regular file in the place of a folder or a special file: all are
    // refused before anything is written.
    struct stat st {};
    bool exists = false;
    if (const std::string refusal = ReplacingRefusal(target, st, exists); !refusal.empty())
        CreateFailure(fileName, refusal);
    if (exists && ::access(target.c_str(), W_OK) != 0)
        CreateFailure(fileName, errno);

    std::string temp = FolderOf(target) + "/." + TemporaryStem(BaseOf(target)) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        CreateFailure(fileName, errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw EWriteError(Reason(fileName, "Erreur d'écriture du fichier", error));
    };
    if (::fchmod(fd, exists ? st.st_mode & 07777 : NewFileMode()) != 0)
        fail(errno);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw EWriteError(Reason(fileName, "Erreur d'écriture du fichier", error));
    }
    if (const auto& hook = FileHooksOfThisThread().BeforeReplacing)
        hook();
    // Looked at again at the last moment: the name may have been given to
    // a special file while the bytes were written. What is left between
    // this look and the rename cannot be closed without a lock.
    if (const std::string refusal = ReplacingRefusal(target, st, exists); !refusal.empty()) {
        ::unlink(temp.c_str());
        CreateFailure(fileName, refusal);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        CreateFailure(fileName, error);
    }
    // The rename itself reaches the disk with its folder.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ReplaceFileContents(const QString& fileName, const std::vector<uint8_t>& bytes)
{
    ReplaceFileContents(fileName, bytes.data(), bytes.size());
}

int OpenRegularFile(const std::string& path, const std::string& shownName, int flags)
{
    const auto refuse = [&](const std::string& reason) -> int {
        throw EFOpenError("Impossible d'ouvrir le fichier \"" + shownName + "\". " + reason);
    };
    // Looked at before it is opened: opening a pipe would wait for a writer
    // and opening a device may already act on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return refuse(SysErrorMessage(errno));
    if (S_ISDIR(st.st_mode))
        return refuse(SysErrorMessage(EISDIR));
    if (!S_ISREG(st.st_mode))
        return refuse(NotRegularFileReason);
    // Without waiting, in case the name has been given to a pipe since.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return refuse(SysErrorMessage(errno));
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(error != 0 ? SysErrorMessage(error) : std::string(NotRegularFileReason));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenRegularFile(const QString& fileName, int flags)
{
    return OpenRegularFile(Encoded(fileName), fileName.toStdString(), flags);
}

bool ReadFileUpTo(const QString& fileName, size_t maxSize, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Closed however the read ends: an error, a vector that cannot grow or
    // a watcher's exception leaves no descriptor behind.
    const TDescriptor file(OpenRegularFile(fileName, O_RDONLY));
    const int fd = file.Get();
    const auto fail = [&](int error) {
        bytes.clear();
        throw EReadError(Reason(fileName, "Erreur de lecture du fichier", error));
    };
    // A file whose size is past the limit is refused from its size alone.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(errno);
    const uint64_t reported = st.st_size > 0 ? uint64_t(st.st_size) : 0;
    if (reported > maxSize)
        return false;
    // The bytes are read straight into the vector, sized from the reported
    // size and one byte more: that byte finds the end of the file, or a
    // file that holds more than it reported (one that grows, or a file of
    // the system's that reports no size), which makes the vector grow. One
    // byte past the limit tells a larger file.
    const size_t most = maxSize == SIZE_MAX ? SIZE_MAX : maxSize + 1;
    bytes.resize(size_t(reported) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled == most) {
                bytes.clear();
                return false;
            }
            bytes.resize(filled + std::min(most - filled, std::max<size_t>(filled, 1 << 16)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
        if (const auto& hook = FileHooksOfThisThread().Read)
            hook(static_cast<size_t>(n));
    }
    bytes.resize(filled);
    return true;
}

std::vector<uint8_t> ReadWholeFile(const QString& fileName, size_t maxSize)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileUpTo(fileName, maxSize, bytes))
        throw EReadError(Reason(fileName, "Erreur de lecture du fichier", EFBIG));
    return bytes;
}

}  // namespace qv
