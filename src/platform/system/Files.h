#pragma once
// Whole files: written through a temporary file and a rename, so that a
// failure at any point leaves the previous content, and read whole.
//
// Messages name the file as the caller gave it and tell the system's reason
// in French (SysErrorMessage).

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// Writes bytes as the whole content of the file: into a new temporary file
// beside the file that will hold them, flushed to the disk, then renamed
// over it; the temporary file is removed on any failure. A name that is a
// symbolic link (or a chain of them) is followed: the file it points to is
// replaced and the link stays a link. A replaced file keeps its permission
// bits; a new one gets those of any new file. An existing file that may not
// be written is refused as opening it for writing would be. Only a new name
// or a regular file is replaced: a folder, a device, a pipe or a socket is
// refused before anything is written, and again if the name was given to
// one while the bytes were written. Raises EFCreateError or EWriteError,
// naming the file, and leaves it as it was.
void ReplaceFileContents(const QString& fileName, const void* data, size_t size);
void ReplaceFileContents(const QString& fileName, const std::vector<uint8_t>& bytes);

// The one way a file from outside is opened for reading (projects,
// pictures, patterns, example previews): only a regular file is opened,
// its symbolic links followed. A folder, a device, a pipe or a socket is
// refused at once, before anything could wait on it. Returns the open
// descriptor (close-on-exec; flags O_RDONLY or O_RDWR); raises EFOpenError
// "Impossible d'ouvrir le fichier "<shownName>". <reason>".
int OpenRegularFile(const std::string& path, const std::string& shownName, int flags);
// The same for a file the program names by its QString name.
int OpenRegularFile(const QString& fileName, int flags);

// The bytes of a regular file (opened as OpenRegularFile does), at most
// maxSize of them, and false when it holds more: a file that reports a
// larger size is refused before any byte is read, and reading stops at
// maxSize whatever the file reported. Raises EFOpenError or EReadError
// naming the file.
bool ReadFileUpTo(const QString& fileName, size_t maxSize, std::vector<uint8_t>& bytes);

// The whole regular file; raises EFOpenError (or EReadError) naming the
// file, EReadError "... Fichier trop volumineux" past maxSize bytes.
std::vector<uint8_t> ReadWholeFile(const QString& fileName, size_t maxSize = SIZE_MAX);

// What the tests watch of the functions above, on the calling thread.
struct TFileHooks {
    // After each read of ReadFileUpTo, with the bytes it gave.
    std::function<void(size_t bytes)> Read;
    // In ReplaceFileContents, once the temporary file holds the bytes, just
    // before the target is looked at for the last time and replaced.
    std::function<void()> BeforeReplacing;
};
TFileHooks& FileHooksOfThisThread();

}  // namespace qv
