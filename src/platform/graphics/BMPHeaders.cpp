#include "platform/graphics/BMPHeaders.h"

#include "platform/system/LittleEndian.h"

namespace qv {

bool ReadBMPHeaders(const uint8_t* data, size_t size, TBMPHeaders& headers)
{
    if (size < BMPFileHeaderSize + 4)
        return false;
    TBMPHeaders r;
    r.OffBits = GetLE32(data + 10);
    r.HeaderSize = GetLE32(data + BMPFileHeaderSize);
    r.PaletteOffset = BMPFileHeaderSize + uint64_t(r.HeaderSize);
    const uint8_t* h = data + BMPFileHeaderSize;
    if (r.HeaderSize == BMPCoreHeaderSize) {
        if (size < BMPFileHeaderSize + BMPCoreHeaderSize)
            return false;
        r.Width = GetLE16(h + 4);
        r.Height = GetLE16(h + 6);
        r.Planes = GetLE16(h + 8);
        r.Bits = GetLE16(h + 10);
        r.PaletteEntrySize = 3;
    } else {
        if (r.HeaderSize < BMPInfoHeaderSize || size < BMPFileHeaderSize + BMPInfoHeaderSize)
            return false;
        r.Width = int32_t(GetLE32(h + 4));
        r.Height = int32_t(GetLE32(h + 8));
        r.Planes = GetLE16(h + 12);
        r.Bits = GetLE16(h + 14);
        r.Compression = GetLE32(h + 16);
        r.ColorsUsed = GetLE32(h + 32);
    }
    if (r.Compression == BI_BITFIELDS) {
        // The red, green and blue masks come after the 40 bytes that every
        // info header but the core one begins with: after a header of just
        // those, before its colour table; within the larger headers, which
        // from 56 bytes on hold the alpha mask too.
        const uint64_t at = BMPFileHeaderSize + BMPInfoHeaderSize;
        const int count = r.HeaderSize >= 56 ? 4 : 3;
        if (size < at + 4 * uint64_t(count))
            return false;
        for (int i = 0; i < count; ++i)
            r.Masks[i] = GetLE32(data + at + 4 * i);
        if (r.HeaderSize == BMPInfoHeaderSize)
            r.PaletteOffset += 12;
    } else if (r.Compression == BI_RGB && r.Bits == 16) {
        r.Masks[0] = 0x7C00;
        r.Masks[1] = 0x03E0;
        r.Masks[2] = 0x001F;
    } else if (r.Compression == BI_RGB && r.Bits == 32) {
        r.Masks[0] = 0x00FF0000;
        r.Masks[1] = 0x0000FF00;
        r.Masks[2] = 0x000000FF;
    }
    headers = r;
    return true;
}

}  // namespace qv
