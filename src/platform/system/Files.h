#pragma once
// Whole files: written through a temporary file and a rename, so that a
// failure at any point leaves the previous content, and read whole.
//
// Messages name the file as the caller gave it and tell the system's reason
// in French (SysErrorMessage).

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// Writes bytes as the whole content of the file: into a new temporary file
// beside the file that will hold them, flushed to the disk, then renamed
// over it; the temporary file is removed on any failure. A name that is a
// symbolic link (or a chain of them) is followed: the file it points to is
// replaced and the link stays a link. A replaced file keeps its permission
// bits; a new one gets those of any new file. An existing file that may not
// be written is refused as opening it for writing would be. Raises
// EFCreateError or EWriteError, naming the file, and leaves it as it was.
void ReplaceFileContents(const QString& fileName, const void* data, size_t size);
void ReplaceFileContents(const QString& fileName, const std::vector<uint8_t>& bytes);

// The whole file; raises EFOpenError (or EReadError) naming the file.
std::vector<uint8_t> ReadWholeFile(const QString& fileName);

// The path of the file that fileName names once its symbolic links are
// followed (fileName itself when it is no link; the last link's target
// when that does not exist). Raises EFCreateError for a loop of links.
QString FollowSymbolicLinks(const QString& fileName);

}  // namespace qv
