/*
 * Implements the stream classes. TStream builds Size and the exact-count ReadBuffer and
 * WriteBuffer on the three virtuals Read, Write and Seek, which each subclass supplies.
 * TMemoryStream owns a growable byte vector with a cursor, and TReadOnlyMemoryStream walks a
 * borrowed buffer with its own cursor. TFileStream wraps a stdio FILE that is either created by
 * fopen or opened from the descriptor of OpenRegularFile. Positions are signed 64-bit byte
 * offsets; the memory streams clamp them at zero but let them run past the end.
 */
#include "platform/system/Classes.h"

#include "platform/system/Files.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

int64_t TStream::Size()
{
    // The size is found by seeking to the end and back, so the current position is saved first and
    // restored afterwards; the end offset is the size.
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // A zero or negative count does nothing and never throws, while a short transfer, such as 10
    // bytes asked with 4 left, raises.
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError("Erreur de lecture du flux");
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError("Erreur d'écriture du flux");
}

// --- TMemoryStream ---------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t avail = static_cast<int64_t>(FData.size()) - FPos;
    // avail is negative once the cursor was seeked past the end (FPos 12 on 8 bytes gives -4), so
    // n is clamped to 0 and nothing is copied.
    const int64_t n = std::max<int64_t>(0, std::min(count, avail));
    if (n > 0)
        std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // Writing past the end grows the vector, and resize zero-fills any gap left by a seek: FPos 10
    // on 4 bytes, writing 2, gives 12 bytes with bytes 4..9 zero.
    if (FPos + count > static_cast<int64_t>(FData.size()))
        FData.resize(static_cast<size_t>(FPos + count));
    std::memcpy(FData.data() + FPos, buffer, static_cast<size_t>(count));
    FPos += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = FPos;
    else if (origin == TSeekOrigin::soEnd)
        base = static_cast<int64_t>(FData.size());
    // A negative target is clamped to 0 rather than refused; a target past the end is kept, and
    // reads there return 0.
    FPos = std::max<int64_t>(0, base + offset);
    return FPos;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    FData.resize(static_cast<size_t>(std::max<int64_t>(0, newSize)));
    FPos = std::min<int64_t>(FPos, static_cast<int64_t>(FData.size()));
}

// --- TReadOnlyMemoryStream ---------------------------------------------------

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t n = std::max<int64_t>(0, std::min(count, FSize - FPos));
    if (n > 0)
        std::memcpy(buffer, FData + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == TSeekOrigin::soCurrent ? FPos : origin == TSeekOrigin::soEnd ? FSize : 0;
    FPos = std::max<int64_t>(0, base + offset);
    return FPos;
}

void TReadOnlyMemoryStream::SetSize(int64_t) { throw EStreamError("Flux en lecture seule"); }

// --- TFileStream -----------------------------------------------------------

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : FFileName(fileName)
{
    // fmCreate is tested by equality, so creating ignores the access bits; "w+b" creates or
    // truncates the file and also allows reading it back.
    if (mode == fmCreate) {
        FFile = std::fopen(fileName.c_str(), "w+b");
        if (!FFile)
            throw EFCreateError("Impossible de créer le fichier \"" + fileName + "\". " + SysErrorMessage(errno));
        return;
    }
    // An existing file is opened only when it is a regular one: a folder
    // reads nothing, a pipe would wait for a writer and a device never ends.
    const bool writing = (mode & 3) == fmOpenWrite || (mode & 3) == fmOpenReadWrite;
    const int fd = OpenRegularFile(fileName, fileName, writing ? O_RDWR : O_RDONLY);
    // fdopen takes over fd on success and the destructor's fclose closes it; on failure errno is
    // saved before close, which could change it.
    FFile = ::fdopen(fd, writing ? "r+b" : "rb");
    if (!FFile) {
        const int error = errno;
        ::close(fd);
        throw EFOpenError("Impossible d'ouvrir le fichier \"" + fileName + "\". " + SysErrorMessage(error));
    }
}

TFileStream::~TFileStream()
{
    if (FFile)
        std::fclose(FFile);
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    if (::fseeko(FFile, static_cast<off_t>(offset), whence) != 0)
        return -1;
    return static_cast<int64_t>(::ftello(FFile));
}

void TFileStream::SetSize(int64_t newSize)
{
    // Buffered writes are flushed first, so the truncation applies to everything written through
    // the FILE.
    std::fflush(FFile);
    if (ftruncate(fileno(FFile), static_cast<off_t>(newSize)) != 0)
        throw EWriteError("Erreur d'écriture du flux");
}

}  // namespace qv
