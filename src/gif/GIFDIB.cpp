/*
 * A reader converts a bitmap to 8 or 24 bits in place and hands out its scan lines. A writer
 * builds a BMP-style information header, colour table and padded pixel block in memory, allocating
 * them on the first row request, and copies them into its target bitmap from its destructor. Rows
 * are addressed top-down whatever the sign of the height: a positive height stores them bottom-up
 * as in a BMP file, a negative one top-down. The destructor swallows storing errors, so a caller
 * who needs them reported calls StoreIntoBitmap itself first.
 */
#include "gif/GIFDIB.h"

#include "gif/GIFImage.h"
#include "platform/graphics/BMPHeaders.h"
#include "platform/system/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Any format but pf8bit counts as 24 bits; the writer's constructor admits only these two.
int FormatBits(TPixelFormat format) { return format == pf8bit ? 8 : 24; }

}  // namespace

// Only the first and third bytes of each 4-byte entry swap, so red and blue exchange and the
// fourth byte becomes 0; a count of 0 or less leaves the memory untouched.
void PaletteToColorTable(uint8_t* entries, int count)
{
    for (int i = 0; i < count; ++i) {
        uint8_t* e = entries + 4 * i;
        std::swap(e[0], e[2]);
        e[3] = 0;
    }
}

TDIBReader::TDIBReader(TBitmap& bitmap, TPixelFormat format) : TDIB(bitmap, format)
{
    // After this the bitmap's scan lines have the requested format, so RowAddress returns them
    // directly.
    ChangeBitmapPixelFormat(bitmap, format);
}

uint8_t* TDIBReader::RowAddress(int row) { return FBitmap.ScanLine(row); }

// The header block is 40 bytes, plus 256 four-byte colour table entries for 8 bits (40 + 1024 =
// 1064); nothing is allocated until the first RowAddress call.
TDIBWriter::TDIBWriter(TBitmap& target, const HPALETTE& palette, int height, int width, TPixelFormat format)
    : TDIB(target, format), FHeaderSize(format == pf8bit ? 1064 : 40), FPalette(palette), FHeight(height),
      FWidth(width)
{
    if (format != pf8bit && format != pf24bit)
        RaiseGIFError("Unsupported PixelFormat");
    if (width == 0 || height == 0)
        RaiseGIFError("Invalid image dimensions");
    // Negative sizes and sizes the unit never allocates are refused as well.
    CheckImageDimensions(width, height < 0 ? -int64_t(height) : height);
}

TDIBWriter::~TDIBWriter()
{
    try {
        // Stores only if some row was requested, since StoreIntoBitmap returns at once while the
        // pixels are empty.
        StoreIntoBitmap();
    } catch (...) {
        // A destructor must not throw; a bitmap that cannot take the DIB
        // keeps what it had.
    }
    ReleaseDIB();
}

void TDIBWriter::EnsureDIB()
{
    if (FHeader.empty() || FPixels.empty())
        AllocateDIB();
}

void TDIBWriter::AllocateDIB()
{
    // Releasing first means a failed allocation never leaves part of an earlier DIB behind.
    ReleaseDIB();
    try {
        const int bits = FormatBits(FPixelFormat);
        FHeader.assign(size_t(FHeaderSize), 0);
        uint8_t* h = FHeader.data();
        // The fields follow the BITMAPINFOHEADER layout: size 40, width, height with its sign, one
        // plane, bit count; compression and the rest stay 0.
        PutLE32(h + 0, 40);
        PutLE32(h + 4, uint32_t(FWidth));
        PutLE32(h + 8, uint32_t(FHeight));
        PutLE16(h + 12, 1);
        PutLE16(h + 14, uint16_t(bits));
        if (bits == 8) {
            // At most 256 entries go in; GetEntries may return fewer than asked, and n takes that
            // count.
            int n = FPalette ? std::min(FPalette->Count(), 256) : 0;
            if (n > 0) {
                std::vector<TPaletteEntry> entries(static_cast<size_t>(n));
                n = FPalette->GetEntries(0, n, entries.data());
                uint8_t* table = h + 40;
                // Written as palette entries first, then turned into blue, green, red, 0 by
                // PaletteToColorTable.
                for (int i = 0; i < n; ++i) {
                    table[4 * i] = entries[size_t(i)].peRed;
                    table[4 * i + 1] = entries[size_t(i)].peGreen;
                    table[4 * i + 2] = entries[size_t(i)].peBlue;
                    table[4 * i + 3] = entries[size_t(i)].peFlags;
                }
                PaletteToColorTable(table, n);
            }
            // Colours-used is set to 256 whatever n is and colours-important to n; table entries
            // after n stay zero, that is black.
            PutLE32(h + 32, 256);
            PutLE32(h + 36, uint32_t(n));
        }
        const int64_t rowBytes = RowByteWidth(FWidth, bits, 32);
        // A height of -3 or 3 both give three rows.
        const int64_t size = rowBytes * (FHeight < 0 ? -int64_t(FHeight) : FHeight);
        FPixelSize = static_cast<int>(size);
        FPixels.assign(size_t(size), 0);
    } catch (const std::bad_alloc&) {
        ReleaseDIB();
        throw EOutOfMemory("Failed to allocate memory for GIF DIB");
    } catch (...) {
        ReleaseDIB();
        throw;
    }
}

uint8_t* TDIBWriter::RowAddress(int row)
{
    EnsureDIB();
    if (FPixels.empty())
        RaiseGIFError("Image has no DIB");
    const int height = FHeight < 0 ? -FHeight : FHeight;
    if (row < 0 || row >= height)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    const size_t rowBytes = size_t(RowByteWidth(FWidth, FormatBits(FPixelFormat), 32));
    // Example: with FHeight 4, row 0 (the top) is stored 3 rows in, the last row of a bottom-up
    // DIB; with FHeight -4 it is at offset 0.
    if (FHeight > 0)
        return FPixels.data() + size_t(FHeight - row - 1) * rowBytes;
    return FPixels.data() + size_t(row) * rowBytes;
}

void TDIBWriter::StoreIntoBitmap()
{
    if (FPixels.empty())
        return;
    // The bitmap takes the DIB as it would read it from a BMP file: the
    // colour table of an 8-bit DIB (256 entries, blue, green, red), the rows
    // from the top whichever way the DIB stores them.
    const int bits = FormatBits(FPixelFormat);
    std::vector<TPaletteEntry> table;
    if (bits == 8) {
        // All 256 table slots are read, so entries past the palette arrive as black.
        table.resize(256);
        const uint8_t* quads = FHeader.data() + 40;
        for (size_t i = 0; i < 256; ++i)
            table[i] = BMPColorTableEntry(quads + 4 * i);
    }
    const int height = FHeight < 0 ? -FHeight : FHeight;
    FBitmap.PrepareForWriting(FWidth, height, FPixelFormat, std::move(table));
    const size_t rowBytes = size_t(RowByteWidth(FWidth, bits, 32));
    for (int y = 0; y < height; ++y)
        std::memcpy(FBitmap.ScanLine(y), RowAddress(y), rowBytes);
}

void TDIBWriter::ReleaseDIB()
{
    FHeader.clear();
    // shrink_to_fit gives the memory back, not only the size; PixelSize reads 0 afterwards.
    FHeader.shrink_to_fit();
    FPixels.clear();
    FPixels.shrink_to_fit();
    FPixelSize = 0;
}

}  // namespace qv
