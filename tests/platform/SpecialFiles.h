#pragma once
// Files that are not regular files, for the tests of each place where the
// program reads a file: a named pipe that tells whether somebody opened it,
// a link named like a picture or a project that leads to a device, and a
// folder.

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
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

}  // namespace qv::test
