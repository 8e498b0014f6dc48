// The BMP headers read in one place for the platform bitmap and the picture
// reader: each kind of info header placed field by field from bytes laid
// out here as the format lays them, and the numbers stored low byte first
// that every binary format of the program shares.

#include "platform/graphics/BMPHeaders.h"
#include "platform/system/LittleEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace qv;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low `bytes` bytes of v from `at` on, least significant first, into a buffer the
// caller has already sized. For example, Store(b, 28, 16, 2) sets b[28] = 0x10 and b[29] = 0.
void Store(Bytes& b, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// "BM", a file size nobody reads, the pixels' offset; then an info header
// that claims headerSize bytes, with the fields every header of 40 bytes or
// more begins with (given in full also when the claim is smaller), and the
// masks where headers of 52 and 56 bytes or more hold them.
Bytes InfoHeaders(uint32_t headerSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                  uint32_t colorsUsed = 0, const std::vector<uint32_t>& masks = {})
{
    // The buffer always holds at least the 40-byte fields. For the 20- and 39-byte claims, 54
    // bytes are present, so their refusal must rest on the claimed size alone.
    Bytes b(14 + std::max(headerSize, 40u), 0);
    b[0] = 'B';
    b[1] = 'M';
    Store(b, 2, 0xDEADBEEF, 4);
    // Every info-header case expects this pixels offset back as OffBits.
    Store(b, 10, 0x0400, 4);
    Store(b, 14, headerSize, 4);
    Store(b, 18, uint32_t(width), 4);
    Store(b, 22, uint32_t(height), 4);
    Store(b, 26, 1, 2);
    Store(b, 28, bits, 2);
    Store(b, 30, compression, 4);
    // Offset 46 is 14 + 32, the colours-used field.
    Store(b, 46, colorsUsed, 4);
    // Masks go at 54, 58, 62 and 66, and any mask that would pass the buffer's end is dropped.
    // With a 52-byte claim the buffer ends at 66, so only three fit, and that case appends the
    // alpha word with Then. With a 40-byte claim, none are stored.
    for (size_t i = 0; i < masks.size() && 54 + 4 * i + 4 <= b.size(); ++i)
        Store(b, 54 + 4 * i, masks[i], 4);
    return b;
}

// The 12-byte core header keeps its sides, planes and bits as 16-bit fields at 18, 20, 22 and 24.
Bytes CoreHeaders(uint16_t width, uint16_t height, uint16_t bits)
{
    Bytes b(14 + 12, 0);
    b[0] = 'B';
    b[1] = 'M';
    Store(b, 10, 26 + 3 * 16, 4);
    Store(b, 14, 12, 4);
    Store(b, 18, width, 2);
    Store(b, 20, height, 2);
    Store(b, 22, 1, 2);
    Store(b, 24, bits, 2);
    return b;
}

// Appends 32-bit words low byte first after the headers, such as bit-field masks placed outside
// the header.
Bytes Then(Bytes b, const std::vector<uint32_t>& words)
{
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(w >> (8 * i)));
    return b;
}

Bytes Cut(Bytes b, size_t size)
{
    b.resize(size);
    return b;
}

// The expected result of one read. PaletteOffset is where the colour table starts in the file, and
// PaletteEntrySize is its bytes per entry.
struct TWant {
    uint32_t HeaderSize;
    int64_t Width, Height;
    unsigned Bits;
    uint32_t Compression;
    uint32_t TableColors;  // checked for 8 bits or fewer
    uint32_t Masks[4];
    uint64_t PaletteOffset;
    size_t PaletteEntrySize;
};

}  // namespace

// Each palette offset is 14 + header size, plus 12 when three masks follow a 40-byte header (54 +
// 12 = 66). Uncompressed 16 and 32 bits take default masks whatever the fields hold. At 8 bits,
// colours-used 0 means 256 colours, and the core header at 4 bits gives 16. A 124-byte claim with
// only 40 bytes given at 24 bits is still accepted, with zero masks.
TEST(BMPHeaders, EveryHeaderKindIsPlacedFieldByField)
{
    const struct {
        const char* Name;
        Bytes Data;
        TWant Want;
    } cases[] = {
        {"core header: 16-bit sides, 3-byte colours", CoreHeaders(300, 2, 4),
         {12, 300, 2, 4, BI_RGB, 16, {0, 0, 0, 0}, 26, 3}},
        {"40 bytes, bit fields: the masks follow, then the colour table",
         Then(InfoHeaders(40, 5, 3, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}),
         {40, 5, 3, 16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F, 0}, 66, 4}},
        {"52 bytes: three masks inside, no alpha",
         Then(InfoHeaders(52, 5, 3, 32, BI_BITFIELDS, 0, {0xFF0000, 0xFF00, 0xFF}), {0xFF000000}),
         {52, 5, 3, 32, BI_BITFIELDS, 0, {0xFF0000, 0xFF00, 0xFF, 0}, 66, 4}},
        {"56 bytes: the alpha mask too",
         InfoHeaders(56, 5, 3, 32, BI_BITFIELDS, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
         {56, 5, 3, 32, BI_BITFIELDS, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 70, 4}},
        {"108 bytes, 16 bits uncompressed: 5-5-5 whatever the mask fields hold",
         InfoHeaders(108, 5, 3, 16, BI_RGB, 0, {1, 2, 3, 4}),
         {108, 5, 3, 16, BI_RGB, 0, {0x7C00, 0x03E0, 0x001F, 0}, 122, 4}},
        {"124 bytes, 32 bits uncompressed, top-down", InfoHeaders(124, 7, -9, 32, BI_RGB, 0, {1, 2, 3, 4}),
         {124, 7, -9, 32, BI_RGB, 0, {0xFF0000, 0xFF00, 0xFF, 0}, 138, 4}},
        {"124 bytes, 8 bits, every colour", InfoHeaders(124, 4096, 1, 8, BI_RGB),
         {124, 4096, 1, 8, BI_RGB, 256, {}, 138, 4}},
        {"40 bytes, 8 bits, five colours", InfoHeaders(40, 1, 1, 8, BI_RGB, 5), {40, 1, 1, 8, BI_RGB, 5, {}, 54, 4}},
        {"40 bytes, run-length: no masks", InfoHeaders(40, 2, 2, 8, BI_RLE8), {40, 2, 2, 8, BI_RLE8, 256, {}, 54, 4}},
        {"a 124-byte header of which only the first 40 bytes are given",
         Cut(InfoHeaders(124, 3, 2, 24, BI_RGB), 54), {124, 3, 2, 24, BI_RGB, 0, {}, 138, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBMPHeaders h;
        ASSERT_TRUE(ReadBMPHeaders(c.Data.data(), c.Data.size(), h));
        // The core case wrote 74 as its offset, and every other case wrote 0x400.
        EXPECT_EQ(h.OffBits, c.Want.HeaderSize == 12 ? 74u : 0x0400u);
        EXPECT_EQ(h.HeaderSize, c.Want.HeaderSize);
        EXPECT_EQ(h.Width, c.Want.Width);
        EXPECT_EQ(h.Height, c.Want.Height);
        EXPECT_EQ(h.Planes, 1u);
        EXPECT_EQ(h.Bits, c.Want.Bits);
        EXPECT_EQ(h.Compression, c.Want.Compression);
        // Table colours matter only up to 8 bits, as TWant notes.
        if (h.Bits <= 8) {
            EXPECT_EQ(h.TableColors(), c.Want.TableColors);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(h.Masks[i], c.Want.Masks[i]) << "mask " << i;
        EXPECT_EQ(h.PaletteOffset, c.Want.PaletteOffset);
        EXPECT_EQ(h.PaletteEntrySize, c.Want.PaletteEntrySize);
    }
}

// Each case lacks bytes that the claimed header or its masks need. The file header alone is 14
// bytes, the core header is cut at 25 of 26, the 40-byte header at 53 of 54, the trailing masks at
// 65 of 66, and the alpha mask at 69 of 70. The claims of 20 and 39 bytes are refused even with 54
// bytes present.
TEST(BMPHeaders, HeadersThatEndEarlyOrCannotBePlacedAreRefused)
{
    const Bytes masked = Then(InfoHeaders(40, 5, 3, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F});
    const struct {
        const char* Name;
        Bytes Data;
    } cases[] = {
        {"file header only", Cut(InfoHeaders(40, 1, 1, 24, BI_RGB), 14)},
        {"core header cut", Cut(CoreHeaders(1, 1, 24), 25)},
        {"40-byte header cut", Cut(InfoHeaders(40, 1, 1, 24, BI_RGB), 53)},
        {"bit fields after a 40-byte header cut", Cut(masked, masked.size() - 1)},
        {"56-byte header cut in its alpha mask", Cut(InfoHeaders(56, 1, 1, 32, BI_BITFIELDS, 0, {1, 2, 4, 8}), 69)},
        {"a header of 20 bytes", InfoHeaders(20, 1, 1, 24, BI_RGB)},
        {"a header of 39 bytes", InfoHeaders(39, 1, 1, 24, BI_RGB)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBMPHeaders h;
        // Width is preset to 77 so the test can see that a refusal leaves the result as it was.
        h.Width = 77;
        EXPECT_FALSE(ReadBMPHeaders(c.Data.data(), c.Data.size(), h));
        EXPECT_EQ(h.Width, 77) << "a refused header leaves the result as it was";
    }
}

TEST(LittleEndian, NumbersAreStoredLowByteFirst)
{
    const struct {
        uint32_t Value;
        uint8_t Bytes[4];
    } words[] = {
        {0x12345678u, {0x78, 0x56, 0x34, 0x12}},
        {0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF}},
        {0x80000001u, {0x01, 0x00, 0x00, 0x80}},
        {0x00FF00FFu, {0xFF, 0x00, 0xFF, 0x00}},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(std::to_string(w.Value));
        EXPECT_EQ(GetLE32(w.Bytes), w.Value);
        // GetLE16 reads only the first two bytes, which give the low half of the value.
        EXPECT_EQ(GetLE16(w.Bytes), uint16_t(w.Value));
        uint8_t stored[4] = {};
        PutLE32(stored, w.Value);
        EXPECT_EQ(Bytes(stored, stored + 4), Bytes(w.Bytes, w.Bytes + 4));
        // The third 0xAA byte catches any write past two bytes.
        uint8_t half[3] = {0xAA, 0xAA, 0xAA};
        PutLE16(half, uint16_t(w.Value));
        EXPECT_EQ(Bytes(half, half + 3), Bytes({w.Bytes[0], w.Bytes[1], 0xAA})) << "two bytes and no more";
        // The leading 0x55 shows that appending keeps the existing bytes and adds four bytes and
        // then two.
        Bytes appended = {0x55};
        AppendLE32(appended, w.Value);
        AppendLE16(appended, uint16_t(w.Value));
        EXPECT_EQ(appended, Bytes({0x55, w.Bytes[0], w.Bytes[1], w.Bytes[2], w.Bytes[3], w.Bytes[0], w.Bytes[1]}));
    }
}
