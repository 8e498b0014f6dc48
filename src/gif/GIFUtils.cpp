/*
 * Shared GIF helpers: error raising, exact and single-byte stream input and output, bit counts for
 * colour tables, padded row widths, and text written as length-prefixed sub-blocks closed by a
 * zero byte.
 */
#include "gif/GIFUtils.h"

#include <algorithm>

namespace qv {

void RaiseGIFError(const std::string& message) { throw GIFException(message); }

void ReadExactly(TStream& stream, void* buffer, int64_t count)
{
    // A count of zero or less reads nothing and never raises.
    if (count > 0 && stream.Read(buffer, count) != count)
        RaiseGIFError("Premature end of data");
}

void PutStreamByte(TStream& stream, uint8_t b) { stream.Write(&b, 1); }

uint8_t GetStreamByte(TStream& stream)
{
    uint8_t b = 0;
    stream.Read(&b, 1);
    return b;
}

int BitsForColorCount(int count)
{
    if (count <= 0)
        return 0;
    int n = 1;
    // For 5 colours: 2^2 = 4 < 5 and 2^3 = 8 >= 5, so the result is 3.
    while ((1 << n) < count)
        ++n;
    return n;
}

int RowByteWidth(int pixels, int bitsPerPixel, int alignment)
{
    // Alignment must be a power of two for the mask to round down: 10 pixels at 1 bit with 32-bit
    // alignment gives 10 + 31 = 41, masked to 32 bits, 4 bytes.
    const int64_t bits = static_cast<int64_t>(pixels) * bitsPerPixel + alignment - 1;
    return static_cast<int>((bits & ~static_cast<int64_t>(alignment - 1)) / 8);
}

void WriteTextBlocks(TStream& stream, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        size_t pos = 0;
        while (pos < line.size()) {
            // A 600-byte line goes out as blocks of 255, 255 and 90 bytes; an empty line writes
            // nothing.
            const uint8_t n = static_cast<uint8_t>(std::min<size_t>(line.size() - pos, 255));
            PutStreamByte(stream, n);
            stream.Write(line.data() + pos, n);
            pos += n;
        }
    }
    PutStreamByte(stream, 0);
}

void ReadTextBlocks(TStream& stream, std::vector<std::string>& lines)
{
    lines.clear();
    uint8_t n = 0;
    if (stream.Read(&n, 1) != 1)
        return;
    while (n != 0) {
        std::string block(n, '\0');
        ReadExactly(stream, block.data(), n);
        // A NUL inside a block cuts that line there.
        const size_t nul = block.find('\0');
        if (nul != std::string::npos)
            block.resize(nul);
        lines.push_back(std::move(block));
        if (stream.Read(&n, 1) != 1)
            break;
    }
}

}  // namespace qv

namespace qv {

TPixelFormat BitmapPixelFormatOf(const TBitmap& bitmap) { return bitmap.PixelFormat(); }

void ChangeBitmapPixelFormat(TBitmap& bitmap, TPixelFormat format) { bitmap.SetPixelFormat(format); }

}  // namespace qv
