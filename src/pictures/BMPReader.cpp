/*
 * Decodes a BMP held in memory into 32-bit pixels. The headers are read and checked, a 1-, 4- or
 * 8-bit colour table is turned into colours, then pixels come either from DecodeBitmapRLE's
 * palette indices or straight from padded rows, and DeliverPicture hands the top-down pixel array
 * to the target. TBitField turns each bit-field mask into a shift and a scale for 16- and 32-bit
 * pixels. The table and the pixel rows are checked against the buffer's size before they are read.
 */
#include "pictures/BMPReader.h"

#include "pictures/PictureReading.h"
#include "platform/graphics/BMPHeaders.h"
#include "platform/system/LittleEndian.h"

#include <algorithm>

namespace qv {

namespace {

// One channel of a bit-field pixel scaled to 0..255.
struct TBitField {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    explicit TBitField(uint32_t mask) : Mask(mask)
    {
        if (mask == 0)
            return;
        // Only reached with a non-zero mask, so a set bit always stops the loop; Shift ends at the
        // lowest set bit.
        while (((mask >> Shift) & 1u) == 0)
            ++Shift;
        // Max is the channel's top raw value: mask 0x7C00 gives Shift 10 and Max 31.
        Max = mask >> Shift;
    }
    unsigned Value(uint32_t pixel, unsigned whenAbsent) const
    {
        if (Mask == 0)
            return whenAbsent;
        const uint64_t v = (pixel & Mask) >> Shift;
        // Rounds to the nearest step of 255: with Max 31, raw 31 gives (7905 + 15) / 31 = 255 and
        // raw 16 gives (4080 + 15) / 31 = 132.
        return unsigned((v * 255 + Max / 2) / Max);
    }
};

}  // namespace

uint64_t DecodeBitmapRLE(const uint8_t* data, size_t size, int width, int height, bool four,
                         std::vector<uint8_t>& indices)
{
    // The column and the row only grow, and each is held within the picture
    // (x at most width, y at most height): whatever the counters of the file
    // add up to, nothing overflows, and a run or a move past the right edge
    // writes only the pixels left in its row. Each code costs one step and
    // each pixel written one more, so the work is bounded by the data's
    // length and the picture's size.
    indices.assign(size_t(width) * size_t(height), 0);
    const uint8_t* p = data;
    const uint8_t* const end = data + size;
    int x = 0;
    int y = 0;
    uint64_t steps = 0;
    // The pixels of a run that fall inside the picture, from column x on.
    const auto inside = [&](unsigned count) { return y < height ? std::min(int(count), width - x) : 0; };
    // y counts from the bottom: y 0 is the last row of indices.
    const auto row = [&]() { return indices.data() + size_t(height - 1 - y) * size_t(width); };
    const auto advance = [&](unsigned count) { x = std::min<int>(width, x + int(count)); };
    while (true) {
        if (end - p < 2)
            RaisePictureError(DamagedPictureMessage);
        const unsigned count = p[0];
        const unsigned value = p[1];
        p += 2;
        ++steps;
        if (count > 0) {
            const int n = inside(count);
            uint8_t* out = n > 0 ? row() + x : nullptr;
            for (int i = 0; i < n; ++i)
                out[i] = four ? uint8_t((i & 1) ? (value & 0x0F) : (value >> 4)) : uint8_t(value);
            steps += uint64_t(n);
            advance(count);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            return steps;
        } else if (value == 2) {  // move
            if (end - p < 2)
                RaisePictureError(DamagedPictureMessage);
            advance(p[0]);
            // The vertical offset is not clamped here; the check after the branches refuses a row
            // past height.
            y += p[1];
            p += 2;
        } else {  // literal run, padded to a whole word
            // A literal of 5 four-bit pixels takes 3 bytes, padded to 4, so the next code starts
            // on a word boundary.
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (size_t(end - p) < padded)
                RaisePictureError(DamagedPictureMessage);
            const int n = inside(value);
            uint8_t* out = n > 0 ? row() + x : nullptr;
            for (int i = 0; i < n; ++i)
                out[i] = four ? uint8_t((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i];
            steps += uint64_t(n);
            advance(value);
            p += padded;
        }
        // A row past the picture is damaged data; the row just after the
        // last one is where a final end of line leads.
        if (y > height)
            RaisePictureError(DamagedPictureMessage);
    }
}

void ReadBMPPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    // Both fixed headers must be present before the info header's size field is read from them.
    if (size < BMPFileHeaderSize + BMPCoreHeaderSize || !HasBMPSignature(data))
        RaisePictureError(DamagedPictureMessage);
    const uint32_t headerSize = GetLE32(data + BMPFileHeaderSize);
    // Only the header sizes listed are known; any other is reported as unsupported rather than
    // damaged.
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        RaisePictureError(UnsupportedPictureMessage);
    TBMPHeaders headers;
    if (size < BMPFileHeaderSize + uint64_t(headerSize) || !ReadBMPHeaders(data, size, headers))
        RaisePictureError(DamagedPictureMessage);
    const uint32_t offBits = headers.OffBits;
    const int64_t width = headers.Width;
    int64_t height = headers.Height;
    const unsigned bits = headers.Bits;
    const uint32_t compression = headers.Compression;
    const uint32_t* const masks = headers.Masks;
    // A negative height marks rows stored top-down; the picture uses its absolute value.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    // The sides are checked before any pixel buffer is sized from them.
    CheckPictureSides(width, height);

    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        RaisePictureError(UnsupportedPictureMessage);
    }
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (!(compression == BI_RGB || (compression == BI_BITFIELDS && (bits == 16 || bits == 32)) ||
          (compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4)))
        RaisePictureError(UnsupportedPictureMessage);
    // Run-length data is refused in a top-down bitmap.
    if (rle && topDown)
        RaisePictureError(DamagedPictureMessage);
    // Bit-field pixels need at least one of the red, green and blue masks to be set.
    if (compression == BI_BITFIELDS && masks[0] == 0 && masks[1] == 0 && masks[2] == 0)
        RaisePictureError(DamagedPictureMessage);

    // The colour table.
    std::vector<TColor32> palette;
    if (bits <= 8) {
        const uint32_t stored = headers.TableColors();
        // A table of more than 256 entries is damage; one larger than 2^bits is read only up to
        // 2^bits, so 4 bits with 20 stored reads 16.
        if (stored > 256)
            RaisePictureError(DamagedPictureMessage);
        const uint32_t count = std::min(stored, 1u << bits);
        if (headers.PaletteOffset + uint64_t(count) * headers.PaletteEntrySize > size)
            RaisePictureError(DamagedPictureMessage);
        palette.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const TPaletteEntry e = BMPColorTableEntry(data + headers.PaletteOffset + i * headers.PaletteEntrySize);
            palette[i] = Color32(e.peRed, e.peGreen, e.peBlue, 255);
        }
    }
    // Indices past the table, including any when a table is short, read as clBlack32 instead of
    // reading outside the vector.
    auto lookup = [&palette](unsigned index) { return index < palette.size() ? palette[index] : clBlack32; };

    // Checked before data + offBits is formed, so size - offBits below cannot wrap.
    if (offBits > size)
        RaisePictureError(DamagedPictureMessage);
    const int w = int(width);
    const int hgt = int(height);
    std::vector<TColor32> pixels(size_t(w) * size_t(hgt));

    if (rle) {
        std::vector<uint8_t> indices;
        DecodeBitmapRLE(data + offBits, size - offBits, w, hgt, compression == BI_RLE4, indices);
        for (size_t i = 0; i < indices.size(); ++i)
            pixels[i] = lookup(indices[i]);
        DeliverPicture(target, w, hgt, pixels);
        return;
    }

    const uint64_t stride = BMPRowBytes(uint64_t(w), bits);
    // Computed in 64 bits so stride times height cannot wrap before the comparison.
    if (uint64_t(offBits) + stride * uint64_t(hgt) > size)
        RaisePictureError(DamagedPictureMessage);
    const TBitField fields[4] = {TBitField(masks[0]), TBitField(masks[1]), TBitField(masks[2]), TBitField(masks[3])};
    for (int y = 0; y < hgt; ++y) {
        // Rows are stored bottom-up unless topDown, while pixels is filled from the top.
        const uint8_t* row = data + offBits + stride * uint64_t(topDown ? y : hgt - 1 - y);
        TColor32* out = pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            switch (bits) {
            case 1:
                // 1-bit pixels take the bits of each byte most significant first.
                out[x] = lookup((row[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                out[x] = lookup((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
                break;
            case 8:
                out[x] = lookup(row[x]);
                break;
            case 24:
                // 24-bit pixels are stored blue, green, red.
                out[x] = Color32(row[3 * x + 2], row[3 * x + 1], row[3 * x], 255);
                break;
            default: {
                // 16- and 32-bit pixels go through the masks; a missing alpha mask gives 255 and a
                // missing colour mask gives 0.
                const uint32_t v = bits == 16 ? GetLE16(row + 2 * x) : GetLE32(row + 4 * x);
                out[x] = Color32(uint8_t(fields[0].Value(v, 0)), uint8_t(fields[1].Value(v, 0)),
                                 uint8_t(fields[2].Value(v, 0)), uint8_t(fields[3].Value(v, 255)));
            }
            }
        }
    }
    DeliverPicture(target, w, hgt, pixels);
}

}  // namespace qv
