/*
 * Declares a non-copyable abstract stream and three concrete ones. Callers move bytes through
 * Read, Write and Seek, or through the non-virtual helpers, which all funnel into those virtuals.
 * Position and SetPosition are plain Seek calls. Size defaults to a seek-to-end probe, which the
 * memory streams override with their stored length. ReadValue and WriteValue copy a value's raw
 * bytes through the exact-count helpers, and a TFileMode value is the mode argument from which
 * TFileStream chooses between creating and opening.
 */
#pragma once
// Byte streams: the abstract stream with its checked helpers, a memory stream
// and a file stream.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qv {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    // Copying is deleted; a copied TFileStream would hold the same FILE, and both destructors
    // would close it.
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads or writes at most count bytes and returns how many were moved.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t newSize) = 0;

    // Move exactly count bytes or raise EReadError / EWriteError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);

    template <typename T> T ReadValue()
    {
        // The value is filled from raw bytes in memory order; a short read throws in ReadBuffer
        // instead of returning a partly filled value.
        T v{};
        ReadBuffer(&v, sizeof v);
        return v;
    }
    template <typename T> void WriteValue(const T& v) { WriteBuffer(&v, sizeof v); }
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // The bytes are taken over with the cursor at 0, so the first Read starts at the beginning.
    explicit TMemoryStream(std::vector<uint8_t> bytes) : FData(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t newSize) override;

    // The pointer stays valid only until a Write or SetSize grows the vector.
    uint8_t* Memory() { return FData.data(); }
    const std::vector<uint8_t>& Bytes() const { return FData; }

private:
    std::vector<uint8_t> FData;
    int64_t FPos = 0;
};

// A read-only view of bytes that somebody else owns.
class TReadOnlyMemoryStream : public TStream {
public:
    TReadOnlyMemoryStream(const void* data, int64_t size)
        : FData(static_cast<const uint8_t*>(data)), FSize(size) {}
    int64_t Read(void* buffer, int64_t count) override;
    // Nothing is ever written, so WriteBuffer with any positive count raises EWriteError.
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }
    void SetSize(int64_t) override;

private:
    const uint8_t* FData;
    int64_t FSize;
    int64_t FPos = 0;
};

enum TFileMode : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    // The constructor matches fmCreate whole; for an existing file the low two bits (mode & 3)
    // choose read, write or read-write.
    fmCreate = 0xFF00,
};

// File names are UTF-8 paths.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, unsigned mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;
    const std::string& FileName() const { return FFileName; }

private:
    std::FILE* FFile = nullptr;
    std::string FFileName;
};

}  // namespace qv
