#pragma once
// The LZW coders of a frame's table-based image data: the minimum code size
// byte, the variable-width codes packed into data sub-blocks, and the block
// terminator. Both work on a frame's 8-bit colour indices (width x height
// bytes, rows top to bottom, no bytes between rows) and know nothing of the
// document model around them.

#include "platform/system/Classes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// Receives the recoverable problems met while coding (the owner image turns
// them into warnings of severity 1). May be empty.
using TGIFWarningHandler = std::function<void(const std::string& message)>;

// Rows of a frame in the order they are stored: 0, 1, 2 ... or, interlaced,
// the four passes 0, 8, 16 ...; 4, 12 ...; 2, 6 ...; 1, 3, 5 ....
std::vector<int> FrameRowOrder(int height, bool interlaced);

// Writes the image data of one frame: the minimum code size byte (bits per
// pixel raised to at least 2), the LZW codes in sub-blocks and the
// terminator 0. Every pixel index must be below colorCount or equal to
// extraIndex (-1: none), else GIFException "Color not in color table" (the
// sub-blocks packed so far are written, no terminator follows). When pixels
// is null or a side is 0 only the end code is written. bitsPerPixel must be
// 0..8 and hold every index let through. Write failures raise EWriteError.
void LZWEncodeFrame(TStream& stream, const uint8_t* pixels, int width, int height, bool interlaced,
                    int bitsPerPixel, int colorCount, int extraIndex = -1,
                    const TGIFWarningHandler& onWarning = {});

// Reads the image data of one frame into pixels (width x height bytes, which
// the caller owns). The buffer is first filled with fillValue (the frame's
// transparent index when it has one, else 0); pixels the data does not reach
// keep it. Damaged data gives warnings ("Premature end of data", "Decoder bit
// buffer under-run") and a partial frame; GIFException for data that cannot
// be decoded at all ("Circular decoder table entry", a minimum code size
// above 11). Afterwards the stream stands right after the block terminator
// (or at its end).
void LZWDecodeFrame(TStream& stream, uint8_t* pixels, int width, int height, bool interlaced,
                    uint8_t fillValue, const TGIFWarningHandler& onWarning = {});

// A stream that only its descendants may use: every read, write and seek
// raises "Invalid stream operation".
class TGIFStream : public TStream {
public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;
};

// Cuts what is written to it into data sub-blocks of at most 255 bytes on the
// target stream (count byte, then the bytes). Full sub-blocks go out as soon
// as they are full; Flush (and the destructor) writes what is pending as a
// last, shorter sub-block. Never writes an empty sub-block and never the
// terminator.
class TGIFWriter : public TGIFStream {
public:
    explicit TGIFWriter(TStream& target);
    // Flushes pending bytes; a failure there is swallowed, so callers that
    // must know call Flush first.
    ~TGIFWriter() override;

    int64_t Write(const void* buffer, int64_t count) override;
    void WriteByte(uint8_t b)
    {
        FBuffer[FPosition++] = b;
        if (FPosition == 256)
            FlushSubBlock();
    }
    void Flush()
    {
        if (FPosition > 1)
            FlushSubBlock();
    }

private:
    void FlushSubBlock();

    TStream& FTarget;
    uint8_t FBuffer[256];   // [0] is the count byte of the sub-block
    int FPosition = 1;      // next free byte; 1 when nothing is pending
};

}  // namespace qv
