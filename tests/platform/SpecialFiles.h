#pragma once
// Files that are not regular files, for the tests of each place where the
// program reads a file: a named pipe that tells whether somebody opened it,
// a link named like a picture or a project that leads to a device, and a
// folder; and for the tests of each place where it writes one: pipes,
// sockets and devices made in a test's own folder, and what a writer must
// leave as it was of them.

#include "platform/system/Files.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::test {

// A named pipe that tells whether anybody opened it. The kernel reports
// every open of the pipe to a watch on it (inotify) as the open completes,
// so what is read after a call returns holds every open the call made,
// however short. Opening a pipe to read waits for a writer: a reader that
// waits there is let go (a writer opens and closes it, so the reader sees
// the end of the file), so that a faulty reader fails its test instead of
// hanging it. That writer opens the pipe only while a reader has it open or
// waits to: none of its opens happens without a reader's.
class TWatchedPipe {
public:
    explicit TWatchedPipe(const QString& path) : FPath(QFile::encodeName(path).toStdString())
    {
        FNotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        FMade = FNotify >= 0 && ::mkfifo(FPath.c_str(), 0600) == 0 &&
                ::inotify_add_watch(FNotify, FPath.c_str(), IN_OPEN) >= 0;
        if (FMade)
            FReleaser = std::thread([this] { ReleaseReaders(); });
    }
    ~TWatchedPipe()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        if (FReleaser.joinable())
            FReleaser.join();
        ::unlink(FPath.c_str());
        if (FNotify >= 0)
            ::close(FNotify);
    }
    TWatchedPipe(const TWatchedPipe&) = delete;
    TWatchedPipe& operator=(const TWatchedPipe&) = delete;

    bool Made() const { return FMade; }
    // Whether anybody opened the pipe so far. (The kernel merges opens that
    // follow each other unread into one report, so they are not counted.)
    bool WasOpened() const
    {
        alignas(inotify_event) char buffer[4096];
        while (::read(FNotify, buffer, sizeof buffer) > 0)
            FOpened = true;
        return FOpened || FReleases.load() > 0;
    }

private:
    void ReleaseReaders()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        while (!FStop) {
            // Opening to write without waiting succeeds only while a reader
            // has the pipe open or waits in its open.
            const int fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++FReleases;
                ::close(fd);
            }
            FWake.wait_for(lock, std::chrono::milliseconds(2), [this] { return FStop; });
        }
    }

    std::string FPath;
    int FNotify = -1;
    bool FMade = false;
    mutable std::atomic<bool> FOpened{false};
    std::atomic<int> FReleases{0};
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    std::thread FReleaser;
};

// The reasons a file error gives for what is not a regular file.
inline constexpr const char* kNotARegularFile = "Ce n'est pas un fichier ordinaire";
inline constexpr const char* kAFolder = "C'est un dossier";

// In folder: name (a named pipe, watched), "device-" name (a link to
// /dev/zero) and "folder-" name (a folder), each with the reason a file
// error gives for it.
struct TSpecialFiles {
    explicit TSpecialFiles(const QString& folder, const QString& name)
        : Pipe(folder + QLatin1Char('/') + name), Device(folder + QStringLiteral("/device-") + name),
          Folder(folder + QStringLiteral("/folder-") + name), FWatch(Pipe)
    {
        Made = FWatch.Made() && QFile::link(QStringLiteral("/dev/zero"), Device) && QDir().mkpath(Folder);
    }
    bool PipeWasOpened() const { return FWatch.WasOpened(); }

    struct TEntry {
        QString Path;
        const char* Reason;
    };
    std::vector<TEntry> All() const { return {{Pipe, kNotARegularFile}, {Device, kNotARegularFile}, {Folder, kAFolder}}; }

    QString Pipe, Device, Folder;
    bool Made = false;

private:
    TWatchedPipe FWatch;
};

// Sets hooks of the file functions for the calling thread (through
// FileHooksOfThisThread) for as long as it lives.
class TFileHooksScope {
public:
    TFileHooksScope() = default;
    TFileHooksScope(const TFileHooksScope&) = delete;
    TFileHooksScope& operator=(const TFileHooksScope&) = delete;
    ~TFileHooksScope() { FileHooksOfThisThread() = {}; }
};

// The kinds of node that a file may not be written over. The devices are
// made in the test's folder, never reached through a link to one of the
// system's: a writer that failed to refuse one replaces only the test's.
enum class TNodeKind { Pipe, Socket, CharacterDevice, BlockDevice };

inline const char* NodeKindName(TNodeKind kind)
{
    switch (kind) {
    case TNodeKind::Pipe:
        return "named pipe";
    case TNodeKind::Socket:
        return "socket";
    case TNodeKind::CharacterDevice:
        return "character device";
    case TNodeKind::BlockDevice:
        return "block device";
    }
    return "";
}

// Makes a node of the kind under the name; false when the system does not
// let this process make it (a device needs the super-user). The character
// device has the numbers of the null device, the block device those of no
// device at all.
inline bool MakeNode(const QString& path, TNodeKind kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case TNodeKind::Pipe:
        return ::mkfifo(name.constData(), 0640) == 0;
    case TNodeKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::copy(name.begin(), name.end(), address.sun_path);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The node stays once the socket is closed.
        const bool bound = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (s >= 0)
            ::close(s);
        return bound;
    }
    case TNodeKind::CharacterDevice:
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case TNodeKind::BlockDevice:
        return ::mknod(name.constData(), S_IFBLK | 0600, makedev(0, 0)) == 0;
    }
    return false;
}

// What a writer must leave as it was of a node (of a link itself, not what
// it leads to): which node it is, its type and permission bits, its device
// numbers, and its times; of a link all but its access time, since
// following a link reads it.
struct TNodeState {
    dev_t Device = 0;
    ino_t Inode = 0;
    mode_t Mode = 0;
    dev_t Numbers = 0;
    off_t Size = 0;
    std::vector<long long> Times;  // access, modification, change: seconds and nanoseconds

    bool operator==(const TNodeState&) const = default;
};

inline TNodeState NodeState(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        st.st_atim = {};
    return {st.st_dev, st.st_ino, st.st_mode, st.st_rdev, st.st_size,
            {st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
             st.st_ctim.tv_nsec}};
}

// Every entry of a folder, hidden ones included (a temporary file left
// behind would show here).
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// What a writer is given to write over, in a folder of their own (made
// here): a node of each kind under the name, a link to it and a chain of
// two links to it. Each with what it is, for the messages.
class TSpecialTargets {
public:
    TSpecialTargets(const QString& folder, const QString& extension,
                    std::initializer_list<TNodeKind> kinds = {TNodeKind::Pipe, TNodeKind::Socket,
                                                              TNodeKind::CharacterDevice})
        : FFolder(folder)
    {
        Made = QDir().mkpath(folder);
        const auto link = [&](const QString& to, const QString& from) {
            Made = Made && ::symlink(QFile::encodeName(to).constData(),
                                     QFile::encodeName(folder + QLatin1Char('/') + from).constData()) == 0;
        };
        int k = 0;
        for (const TNodeKind kind : kinds) {
            const QString node = QStringLiteral("noeud-%1").arg(k) + extension;
            const QString first = QStringLiteral("lien-%1").arg(k) + extension;
            const QString chain = QStringLiteral("chaine-%1").arg(k) + extension;
            ++k;
            if (!MakeNode(folder + QLatin1Char('/') + node, kind)) {
                // Only a device may be out of this process's reach.
                Made = Made && (kind == TNodeKind::CharacterDevice || kind == TNodeKind::BlockDevice);
                DevicesMade = false;
                continue;
            }
            link(node, first);
            link(first, chain);
            const std::string what = NodeKindName(kind);
            Targets.push_back({"a " + what, folder + QLatin1Char('/') + node});
            Targets.push_back({"a link to a " + what, folder + QLatin1Char('/') + first});
            Targets.push_back({"a chain of links to a " + what, folder + QLatin1Char('/') + chain});
        }
        for (const QString& entry : FolderEntries(folder))
            FStates.emplace_back(entry, NodeState(folder + QLatin1Char('/') + entry));
    }

    struct TTarget {
        std::string What;
        QString Path;
    };
    std::vector<TTarget> Targets;
    bool Made = false;
    // False where making a device needs the super-user: the devices are
    // then not among the targets.
    bool DevicesMade = true;

    // The entries of the folder that are not exactly as they were made (a
    // temporary file left behind among them), empty when all are.
    QStringList Changed() const
    {
        QStringList changed;
        for (const QString& entry : FolderEntries(FFolder)) {
            const auto kept = std::find_if(FStates.begin(), FStates.end(),
                                           [&](const auto& state) { return state.first == entry; });
            if (kept == FStates.end() || !(kept->second == NodeState(FFolder + QLatin1Char('/') + entry)))
                changed << entry;
        }
        for (const auto& state : FStates)
            if (!FolderEntries(FFolder).contains(state.first))
                changed << state.first;
        return changed;
    }

private:
    QString FFolder;
    std::vector<std::pair<QString, TNodeState>> FStates;
};

}  // namespace qv::test
