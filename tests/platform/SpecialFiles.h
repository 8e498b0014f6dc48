#pragma once
// Files that are not regular files, for the tests of each place where the
// program reads a file: a named pipe that tells when somebody opened it to
// read, a link named like a picture or a project that leads to a device,
// and a folder.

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
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {

// A named pipe. Opening a pipe to read waits for a writer, and reading it
// waits for data: a reader that opens it is let go at once (a writer opens
// and closes it, so the reader sees the end of the file) and is counted.
class TWatchedPipe {
public:
    explicit TWatchedPipe(const QString& path) : FPath(QFile::encodeName(path).toStdString())
    {
        FMade = ::mkfifo(FPath.c_str(), 0600) == 0;
        if (FMade)
            FWatcher = std::thread([this] { Watch(); });
    }
    ~TWatchedPipe()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        if (FWatcher.joinable())
            FWatcher.join();
        ::unlink(FPath.c_str());
    }
    TWatchedPipe(const TWatchedPipe&) = delete;
    TWatchedPipe& operator=(const TWatchedPipe&) = delete;

    bool Made() const { return FMade; }
    // How many times a reader had the pipe open.
    int ReadersSeen() const { return FReaders; }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        while (!FStop) {
            // Opening to write without waiting succeeds only while a reader
            // has the pipe open.
            const int fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++FReaders;
                ::close(fd);
            }
            FWake.wait_for(lock, std::chrono::milliseconds(2), [this] { return FStop; });
        }
    }

    std::string FPath;
    bool FMade = false;
    std::atomic<int> FReaders{0};
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    std::thread FWatcher;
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
    int ReadersOfThePipe() const { return FWatch.ReadersSeen(); }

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
