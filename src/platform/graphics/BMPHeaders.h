#pragma once
// The headers at the start of a Windows BMP file, read in one place for the
// platform bitmap (TBitmap) and the picture reader: the 14-byte file header
// ("BM", the file's size, the pixels' offset), an info header of one of its
// kinds (the 12-byte core header, or one of 40 bytes or more, which all
// begin alike), the three masks that follow a 40-byte header of bit-field
// pixels, then the colour table. What each reader accepts of it (header
// kinds, bit depths, compressions, sides) is its own rule.

#include "platform/graphics/Palette.h"

#include <cstddef>
#include <cstdint>

namespace qv {

inline constexpr uint32_t BMPFileHeaderSize = 14;
inline constexpr uint32_t BMPCoreHeaderSize = 12;
inline constexpr uint32_t BMPInfoHeaderSize = 40;

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

struct TBMPHeaders {
    uint32_t OffBits = 0;     // the pixels' offset from the file's start
    uint32_t HeaderSize = 0;  // the info header's size
    int64_t Width = 0;
    int64_t Height = 0;       // negative when the rows are stored top row first
    unsigned Planes = 1;
    unsigned Bits = 0;        // per pixel
    uint32_t Compression = BI_RGB;
    uint32_t ColorsUsed = 0;  // as stored: 0 stands for every colour the bits index
    // Red, green, blue and alpha masks of 16- and 32-bit pixels: the file's
    // own with bit-field compression, else x-r5-g5-b5 or x-r8-g8-b8 (no
    // alpha). All 0 at other depths.
    uint32_t Masks[4] = {0, 0, 0, 0};
    uint64_t PaletteOffset = 0;   // the colour table's offset from the file's start
    size_t PaletteEntrySize = 4;  // blue, green, red and a spare byte; 3 bytes with the core header

    // The entries of the colour table of a picture of 1 to 8 bits, as the
    // header tells them (ColorsUsed, or 2^Bits when that is 0); each reader
    // holds the count to its own bounds.
    uint32_t TableColors() const { return ColorsUsed != 0 ? ColorsUsed : 1u << Bits; }
};

// Whether the bytes (at least 2) begin with the BMP file signature "BM".
constexpr bool HasBMPSignature(const uint8_t* data) { return data[0] == 'B' && data[1] == 'M'; }

// The bytes of one row of pixels: each row starts on a 4-byte boundary.
constexpr uint64_t BMPRowBytes(uint64_t width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

// Reads the headers from the first `size` bytes of a BMP file whose
// signature was checked. Only the bytes a field needs are read: the file
// header and the first 12 bytes of a core header or 40 of another, and the
// masks of bit-field compression (after a 40-byte header, else inside it).
// False when those bytes are not all there, or when the info header is of
// 13 to 39 bytes, which is no kind whose fields can be placed.
bool ReadBMPHeaders(const uint8_t* data, size_t size, TBMPHeaders& headers);

// One entry of the colour table (blue, green, red first).
constexpr TPaletteEntry BMPColorTableEntry(const uint8_t* entry)
{
    return TPaletteEntry{entry[2], entry[1], entry[0], 0};
}

}  // namespace qv
