/*
 * Implements TBitmap, a bitmap of 1 to 32 bits per pixel held as one byte vector of rows, top row
 * first, each row padded to four bytes, with a colour table for the indexed formats. Reallocate
 * and PrepareForWriting size the rows through CheckedRowBytes. SetPixelFormat converts between
 * formats through RGB triples and nearest-colour lookups. Pixel access goes through ScanLine,
 * which checks the row. LoadFromStream reads BMP files through ReadBMPHeaders and turns bottom-up
 * rows into top-first order. SaveToStream writes an uncompressed BMP. Whole-bitmap changes end
 * with Changed(this); single-pixel writes do not.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/graphics/BMPHeaders.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/LittleEndian.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace qv {

namespace {

// Sides and pixel counts a bitmap may have; anything larger is refused
// before memory is taken.
constexpr int MaxBitmapSide = 32768;
// 64 Mi pixels, which is 256 MB of rows at 32 bits. Each side alone may reach 32768, but 32768 x
// 32768 is refused by this count.
constexpr int64_t MaxBitmapPixels = int64_t(64) * 1024 * 1024;

int RowBytesFor(int width, int bits)
{
    // Negative widths count as 0. Example: width 3 at 4 bits gives (12 + 31) / 32 x 4 = 4 bytes.
    return static_cast<int>(BMPRowBytes(uint64_t(std::max(width, 0)), unsigned(bits)));
}

bool IsIndexed(TPixelFormat f) { return f == pf1bit || f == pf4bit || f == pf8bit; }

// Refuses sides the bitmap may not have, makes an empty side empty both,
// and gives the bytes of a row.
int CheckedRowBytes(int& width, int& height, TPixelFormat format)
{
    // The product is taken in 64 bits so it cannot overflow. For example, 20000 x 20000 passes
    // both side checks, but its 400 million pixels exceed the count.
    if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide ||
        int64_t(width) * height > MaxBitmapPixels)
        throw EInvalidGraphic("Dimensions de bitmap incorrectes");
    // A bitmap with no pixels always has both sides 0 and no row bytes: 0 x 100 becomes 0 x 0.
    if (width == 0 || height == 0)
        width = height = 0;
    return RowBytesFor(width, PixelFormatBits(format));
}

struct RGB {
    uint8_t r, g, b;
};

// TColor holds red in the low byte, then green, then blue: RGB{255, 128, 0} gives 0x0080FF.
TColor ToColor(RGB c) { return TColor(c.r) | (TColor(c.g) << 8) | (TColor(c.b) << 16); }
RGB FromColor(TColor c)
{
    return RGB{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
}

// Pixels pack from the high bits of each byte. At 1 bit, x = 10 is bit 5 of row[1]; at 4 bits, an
// even x takes the high nibble. The default case serves 8 bits.
int GetIndex(const uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}

// The byte is read and rewritten, so the other pixels sharing it are kept. The index is masked to
// the pixel's width at 1 and 4 bits and cut to a byte at 8.
void PutIndex(uint8_t* row, int x, int bits, int index)
{
    switch (bits) {
    case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (index & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<uint8_t>(~bit);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<uint8_t>(index);
    }
}

// Widens 5 bits to 8 by repeating the top bits in the low ones, so 0 stays 0 and 31 gives 248 | 7
// = 255. Expand6 does the same for 6 bits: 63 gives 252 | 3 = 255.
uint8_t Expand5(int v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Expand6(int v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// pf15bit is x-r5-g5-b5 and pf16bit is r5-g6-b5, both little-endian. The 24- and 32-bit pixels
// store blue first. The default case covers pf32bit and pfDevice and ignores the fourth byte.
RGB GetDirect(const uint8_t* row, int x, TPixelFormat f)
{
    switch (f) {
    case pf15bit: {
        const int w = GetLE16(row + 2 * x);
        return RGB{Expand5((w >> 10) & 31), Expand5((w >> 5) & 31), Expand5(w & 31)};
    }
    case pf16bit: {
        const int w = GetLE16(row + 2 * x);
        return RGB{Expand5((w >> 11) & 31), Expand6((w >> 5) & 63), Expand5(w & 31)};
    }
    case pf24bit:
        return RGB{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    default:
        return RGB{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    }
}

// Low bits are dropped without rounding. Red 200 in pf15bit is stored as 200 >> 3 = 25, which
// reads back as Expand5(25) = 206. The fourth byte of a 32-bit pixel is written as 0.
void PutDirect(uint8_t* row, int x, TPixelFormat f, RGB c)
{
    switch (f) {
    case pf15bit:
        PutLE16(row + 2 * x, uint16_t(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)));
        break;
    case pf16bit:
        PutLE16(row + 2 * x, uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)));
        break;
    case pf24bit:
        row[3 * x] = c.b;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.r;
        break;
    default:
        row[4 * x] = c.b;
        row[4 * x + 1] = c.g;
        row[4 * x + 2] = c.r;
        row[4 * x + 3] = 0;
    }
}

[[noreturn]] void BadBitmap() { throw EInvalidGraphic("Image bitmap incorrecte"); }

// Room for `height` rows of rowBytes bytes each. Rows of 1 and 4 bits are
// written bit by bit into cleared bytes; the other formats write every
// pixel, and only the padding is cleared.
void AllocateRows(std::vector<uint8_t, TUnclearedAllocator<uint8_t>>& bits, int width, int height, int rowBytes,
                  int pixelBits)
{
    if (pixelBits < 8) {
        bits.assign(size_t(rowBytes) * height, 0);
        return;
    }
    bits.resize(size_t(rowBytes) * height);
    // pixelBytes is the part of a row that pixels fill. Width 5 at 24 bits fills 15 of a 16-byte
    // row, so one byte per row is cleared.
    const int pixelBytes = int(int64_t(width) * pixelBits / 8);
    if (pixelBytes < rowBytes)
        for (int y = 0; y < height; ++y)
            std::memset(&bits[size_t(y) * rowBytes + size_t(pixelBytes)], 0, size_t(rowBytes - pixelBytes));
}

}  // namespace

// pf15bit and pf16bit both take two bytes. The default of 32 answers pf32bit, pfDevice and every
// other value.
int PixelFormatBits(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    default:
        return 32;
    }
}

TBitmap::TBitmap(int width, int height, TPixelFormat format)
{
    Reallocate(width, height, format, false);
}

TBitmap::TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept
{
    if (this == &other)
        return *this;
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FPixelFormat = other.FPixelFormat;
    FRowBytes = std::exchange(other.FRowBytes, 0);
    FBits = std::move(other.FBits);
    other.FBits.clear();
    FColorTable = other.FColorTable;
    FFixedTransparentColor = other.FFixedTransparentColor;
    FTransparentColor = other.FTransparentColor;
    Transparent = other.Transparent;
    Modified = other.Modified;
    PaletteModified = other.PaletteModified;
    return *this;
}

// The 8-bit table has 16 + 216 + 24 = 256 entries. The cube steps each channel through 0, 51, ...
// 255 with blue changing fastest, and the greys run 8, 18, ... 238. Any bits value other than 1 or
// 4 gets these 256.
std::vector<TPaletteEntry> TBitmap::DefaultColorTable(int bits)
{
    // Black and white; the 16 VGA colours; or those followed by the 216 web
    // colours and 24 greys.
    static const uint8_t vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::vector<TPaletteEntry> t;
    if (bits == 1) {
        t = {TPaletteEntry{0, 0, 0, 0}, TPaletteEntry{255, 255, 255, 0}};
        return t;
    }
    for (const auto& c : vga)
        t.push_back(TPaletteEntry{c[0], c[1], c[2], 0});
    if (bits == 4)
        return t;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(TPaletteEntry{uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b), 0});
    for (int i = 0; i < 24; ++i) {
        const uint8_t v = static_cast<uint8_t>(8 + i * 10);
        t.push_back(TPaletteEntry{v, v, v, 0});
    }
    return t;
}

void TBitmap::Reallocate(int width, int height, TPixelFormat format, bool keep)
{
    // The size is checked and the new rows are built in a separate vector before anything is
    // assigned, so a refused size throws with the bitmap unchanged.
    const int rowBytes = CheckedRowBytes(width, height, format);
    const int bits = PixelFormatBits(format);
    decltype(FBits) bits2(static_cast<size_t>(rowBytes) * height, 0);
    // With keep set and the format unchanged, the top-left overlap is copied. Each of the first
    // min(height, FHeight) rows gives min(rowBytes, FRowBytes) bytes, and the rest stays cleared.
    if (keep && format == FPixelFormat) {
        const int copyRows = std::min(height, FHeight);
        const int copyBytes = std::min(rowBytes, FRowBytes);
        for (int y = 0; y < copyRows; ++y)
            std::memcpy(&bits2[size_t(y) * rowBytes], &FBits[size_t(y) * FRowBytes], size_t(copyBytes));
    }
    FBits.swap(bits2);
    FWidth = width;
    FHeight = height;
    FRowBytes = rowBytes;
    // An indexed format ends with exactly 2^bits entries: the default table when there was none,
    // else the current one cut or padded with value-initialised entries. Going to pf4bit with 256
    // entries keeps the first 16.
    if (IsIndexed(format) && (format != FPixelFormat || FColorTable.size() != size_t(1) << bits)) {
        if (FColorTable.empty())
            FColorTable = DefaultColorTable(bits);
        FColorTable.resize(size_t(1) << bits);
    }
    FPixelFormat = format;
}

void TBitmap::SetSize(int width, int height)
{
    // Unchanged sides return without a Changed notification.
    if (width == FWidth && height == FHeight)
        return;
    Reallocate(width, height, FPixelFormat, true);
    Changed(this);
}

void TBitmap::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    // A null source empties the bitmap but keeps its pixel format.
    if (!source) {
        Reallocate(0, 0, FPixelFormat, false);
        Changed(this);
        return;
    }
    // Another TBitmap is copied field by field, rows and table included. Modified and
    // PaletteModified stay this bitmap's own. Every other source goes to TGraphic::Assign.
    if (auto* b = dynamic_cast<const TBitmap*>(source)) {
        FWidth = b->FWidth;
        FHeight = b->FHeight;
        FPixelFormat = b->FPixelFormat;
        FRowBytes = b->FRowBytes;
        FBits = b->FBits;
        FColorTable = b->FColorTable;
        FFixedTransparentColor = b->FFixedTransparentColor;
        FTransparentColor = b->FTransparentColor;
        Transparent = b->Transparent;
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) { canvas.StretchDraw(rect, *this); }

HPALETTE TBitmap::GetPalette()
{
    // Each call builds a new palette from FColorTable. There is none when the table is empty.
    if (FColorTable.empty())
        return nullptr;
    return CreatePalette(FColorTable);
}

void TBitmap::SetPalette(HPALETTE palette)
{
    // An indexed bitmap keeps exactly 2^bits entries: a shorter palette leaves the rest
    // value-initialised, and a longer one is cut. A direct format takes the palette's entries as
    // they are, or none for a null palette.
    if (IsIndexed(FPixelFormat)) {
        const size_t n = size_t(1) << BitsPerPixel();
        std::vector<TPaletteEntry> t(n);
        if (palette)
            for (size_t i = 0; i < n && i < palette->Entries().size(); ++i)
                t[i] = palette->Entries()[i];
        FColorTable = std::move(t);
    } else {
        FColorTable = palette ? palette->Entries() : std::vector<TPaletteEntry>{};
    }
    PaletteModified = true;
    Changed(this);
}

uint8_t* TBitmap::ScanLine(int row)
{
    // An out-of-range row throws rather than reaching past FBits. PixelIndex, Pixel and their
    // setters check x themselves and rely on this for y.
    if (row < 0 || row >= FHeight)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    return &FBits[size_t(row) * FRowBytes];
}

const uint8_t* TBitmap::ScanLine(int row) const
{
    if (row < 0 || row >= FHeight)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    return &FBits[size_t(row) * FRowBytes];
}

int TBitmap::PixelIndex(int x, int y) const
{
    if (x < 0 || x >= FWidth)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    // Direct formats have no indices to give, so they throw here.
    if (!IsIndexed(FPixelFormat))
        throw EInvalidGraphicOperation("Bitmap sans table de couleurs");
    return GetIndex(ScanLine(y), x, BitsPerPixel());
}

void TBitmap::SetPixelIndex(int x, int y, int index)
{
    if (x < 0 || x >= FWidth)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    if (!IsIndexed(FPixelFormat))
        throw EInvalidGraphicOperation("Bitmap sans table de couleurs");
    PutIndex(ScanLine(y), x, BitsPerPixel(), index);
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || x >= FWidth)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    const uint8_t* row = ScanLine(y);
    if (IsIndexed(FPixelFormat)) {
        const TPaletteEntry& e = FColorTable[size_t(GetIndex(row, x, BitsPerPixel()))];
        return ToColor(RGB{e.peRed, e.peGreen, e.peBlue});
    }
    return ToColor(GetDirect(row, x, FPixelFormat));
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || x >= FWidth)
        throw EInvalidGraphicOperation("Indice ligne hors limites");
    uint8_t* row = ScanLine(y);
    if (IsIndexed(FPixelFormat)) {
        // A TPalette is built from the table on every call. A negative nearest index is stored as
        // 0. Direct formats store the colour cut to their depth by PutDirect.
        const int index = TPalette(FColorTable).NearestIndex(color);
        PutIndex(row, x, BitsPerPixel(), std::max(index, 0));
    } else {
        PutDirect(row, x, FPixelFormat, FromColor(color));
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == pfCustom)
        throw EInvalidGraphicOperation("Format de pixel non supporté");
    if (format == FPixelFormat)
        return;
    const TPixelFormat oldFormat = FPixelFormat;
    const int oldBits = BitsPerPixel();
    if ((oldFormat == pf32bit || oldFormat == pfDevice) && format == pf24bit) {
        // The common conversion of frames, done in place: a 24-bit row is
        // never longer than a 32-bit one, so every pixel moves to an address
        // at or before its own, which was already read.
        const int newRowBytes = RowBytesFor(FWidth, 24);
        uint8_t* bits = FBits.data();
        for (int y = 0; y < FHeight; ++y) {
            const uint8_t* src = bits + size_t(y) * FRowBytes;
            uint8_t* dst = bits + size_t(y) * newRowBytes;
            const int width = FWidth;
            for (int x = 0; x < width; ++x) {
                const uint8_t b = src[4 * x], g = src[4 * x + 1], r = src[4 * x + 2];
                dst[3 * x] = b;
                dst[3 * x + 1] = g;
                dst[3 * x + 2] = r;
            }
            // The new layout's row padding is cleared. Width 3 gives 9 pixel bytes in a 12-byte
            // row, so 3 bytes are cleared.
            std::memset(dst + 3 * size_t(width), 0, size_t(newRowBytes) - 3 * size_t(width));
        }
        FBits.resize(size_t(newRowBytes) * FHeight);
        FRowBytes = newRowBytes;
        FPixelFormat = format;
        Changed(this);
        return;
    }
    // The old pixels are read from while the new ones are written.
    const decltype(FBits) oldPixels = std::move(FBits);
    FBits.clear();
    const int oldRowBytes = FRowBytes;
    // Copied before FColorTable is replaced below, because the old indices are looked up in it.
    const std::vector<TPaletteEntry> oldTable = FColorTable;

    const int newBits = PixelFormatBits(format);
    if (IsIndexed(format)) {
        // A smaller indexed format starts from its own default table; a
        // larger one keeps the entries (and so the indices).
        const bool shrinking = IsIndexed(oldFormat) && newBits < oldBits;
        std::vector<TPaletteEntry> table =
            (FColorTable.empty() || shrinking) ? DefaultColorTable(newBits) : FColorTable;
        table.resize(size_t(1) << newBits);
        FColorTable = std::move(table);
    } else if (IsIndexed(oldFormat)) {
        // Direct colours need no table; the old one is not carried along.
        FColorTable.clear();
    }
    const TPalette newTable(FColorTable);
    FPixelFormat = format;
    FRowBytes = RowBytesFor(FWidth, newBits);
    AllocateRows(FBits, FWidth, FHeight, FRowBytes, newBits);

    // NearestIndex results are cached per distinct colour, so a picture of few colours searches
    // the table once per colour rather than once per pixel.
    std::unordered_map<TColor, int> nearest;
    for (int y = 0; y < FHeight; ++y) {
        const uint8_t* src = &oldPixels[size_t(y) * oldRowBytes];
        uint8_t* dst = &FBits[size_t(y) * FRowBytes];
        for (int x = 0; x < FWidth; ++x) {
            RGB c;
            int oldIndex = -1;
            if (IsIndexed(oldFormat)) {
                oldIndex = GetIndex(src, x, oldBits);
                const TPaletteEntry& e = oldTable[size_t(oldIndex)];
                c = RGB{e.peRed, e.peGreen, e.peBlue};
            } else {
                c = GetDirect(src, x, oldFormat);
            }
            if (!IsIndexed(format)) {
                PutDirect(dst, x, format, c);
            } else if (oldIndex >= 0 && oldIndex < (1 << newBits)) {
                PutIndex(dst, x, newBits, oldIndex);
            } else {
                const TColor key = ToColor(c);
                auto it = nearest.find(key);
                if (it == nearest.end())
                    it = nearest.emplace(key, newTable.NearestIndex(c.r, c.g, c.b)).first;
                PutIndex(dst, x, newBits, it->second);
            }
        }
    }
    Changed(this);
}

// Works like Reallocate without keep, but rows of 8 bits or more are left uncleared except for
// their padding, so the caller must write every pixel. The table is taken by value, cut or padded
// to 2^bits for indexed formats, and moved in.
void TBitmap::PrepareForWriting(int width, int height, TPixelFormat format, std::vector<TPaletteEntry> colorTable)
{
    if (format == pfCustom)
        throw EInvalidGraphicOperation("Format de pixel non supporté");
    const int rowBytes = CheckedRowBytes(width, height, format);
    const int bits = PixelFormatBits(format);
    FBits.clear();
    AllocateRows(FBits, width, height, rowBytes, bits);
    FWidth = width;
    FHeight = height;
    FRowBytes = rowBytes;
    FPixelFormat = format;
    if (IsIndexed(format))
        colorTable.resize(size_t(1) << bits);
    FColorTable = std::move(colorTable);
    Changed(this);
}

TColor TBitmap::TransparentColor() const
{
    // Unless fixed or empty, the transparent colour is the bottom-left pixel's, read anew on each
    // call.
    if (FFixedTransparentColor || GetEmpty())
        return FTransparentColor;
    return Pixel(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor color)
{
    FFixedTransparentColor = true;
    FTransparentColor = color;
}

std::unique_ptr<TBitmap> TBitmap::CreateMask() const
{
    // The new 1-bit mask starts cleared, with the default black-and-white table. Pixels matching
    // the transparent colour in their low 24 bits get index 1 (white); all others stay 0 (black).
    auto mask = std::make_unique<TBitmap>(FWidth, FHeight, pf1bit);
    const TColor key = TransparentColor() & 0xFFFFFF;
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            if ((Pixel(x, y) & 0xFFFFFF) == key)
                mask->SetPixelIndex(x, y, 1);
    return mask;
}

QImage TBitmap::ToQImage() const { return ToQImage(TRect{0, 0, FWidth, FHeight}); }

QImage TBitmap::ToQImage(const TRect& area) const
{
    // The area is clipped to the bitmap first. Rows of 32 bits are read directly; other formats go
    // through Pixel. The result is opaque RGB32.
    const TRect r = IntersectRect(area, TRect{0, 0, FWidth, FHeight});
    QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
    const bool fourBytes = FPixelFormat == pf32bit || FPixelFormat == pfDevice;
    for (int y = r.Top; y < r.Bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - r.Top));
        if (fourBytes) {
            // Blue, green, red, unused: the layout of the picture's rows.
            const uint8_t* row = ScanLine(y) + 4 * r.Left;
            for (int x = 0; x < r.Width(); ++x, row += 4)
                line[x] = qRgb(row[2], row[1], row[0]);
            continue;
        }
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor c = Pixel(x, y);
            // TColor holds red lowest, so its bytes are reordered for qRgb.
            line[x - r.Left] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    return image;
}

// BMP file: 14-byte file header, BITMAPINFOHEADER (or a larger header of the
// same start), colour table, pixels bottom-up (or top-down for a negative
// height).
void TBitmap::LoadFromStream(TStream& stream)
{
    // OffBits counts from the file's start, which may lie after the stream's own start.
    const int64_t start = stream.Position();
    // The file header and the first 40 bytes of the info header hold every
    // field read here.
    uint8_t headerBytes[BMPFileHeaderSize + BMPInfoHeaderSize];
    if (stream.Read(headerBytes, BMPFileHeaderSize) != BMPFileHeaderSize || !HasBMPSignature(headerBytes))
        BadBitmap();
    if (stream.Read(headerBytes + BMPFileHeaderSize, BMPInfoHeaderSize) != BMPInfoHeaderSize)
        BadBitmap();
    TBMPHeaders headers;
    // Accepted are info headers of 40 to 4096 bytes, one plane and no compression; core headers
    // and bit-field or RLE files are refused. The 4096 cap bounds the skip vector below.
    if (!ReadBMPHeaders(headerBytes, sizeof headerBytes, headers) || headers.HeaderSize < BMPInfoHeaderSize ||
        headers.HeaderSize > 4096 || headers.Planes != 1 || headers.Compression != BI_RGB)
        BadBitmap();
    const int32_t width = int32_t(headers.Width);
    const int32_t rawHeight = int32_t(headers.Height);
    const int bits = int(headers.Bits);
    // INT32_MIN is refused because its negation does not fit in int32.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > MaxBitmapSide)
        BadBitmap();
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    // The height is checked again after the sign is removed.
    if (height > MaxBitmapSide || int64_t(width) * height > MaxBitmapPixels)
        BadBitmap();
    TPixelFormat format;
    switch (bits) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    case 24: format = pf24bit; break;
    case 32: format = pf32bit; break;
    default: BadBitmap();
    }
    std::vector<TPaletteEntry> table;
    if (bits <= 8) {
        const uint32_t maxColors = 1u << bits;
        // A count of 0 stands for the full 2^bits, and anything above 2^bits is refused: 8 bits
        // with 300 colours fails.
        const uint32_t colorsUsed = headers.TableColors();
        if (colorsUsed > maxColors)
            BadBitmap();
        // The rest of a larger info header lies before the colour table.
        std::vector<uint8_t> skip(headers.PaletteOffset - sizeof headerBytes);
        if (!skip.empty() && stream.Read(skip.data(), int64_t(skip.size())) != int64_t(skip.size()))
            BadBitmap();
        std::vector<uint8_t> quads(size_t(colorsUsed) * headers.PaletteEntrySize);
        if (stream.Read(quads.data(), int64_t(quads.size())) != int64_t(quads.size()))
            BadBitmap();
        // Entries past colorsUsed stay value-initialised: 8 bits with 16 used leaves 240 such
        // entries.
        table.resize(maxColors);
        for (uint32_t i = 0; i < colorsUsed; ++i)
            table[i] = BMPColorTableEntry(&quads[headers.PaletteEntrySize * i]);
    }
    // Pixels starting within the 54 header bytes are refused. A gap after the colour table is
    // skipped by the seek that follows.
    if (headers.OffBits < sizeof headerBytes)
        BadBitmap();
    stream.SetPosition(start + headers.OffBits);
    const int rowBytes = RowBytesFor(width, bits);
    // The header's size is only a claim: the pixels must be in the stream
    // before their buffer is made.
    if (stream.Size() - stream.Position() < int64_t(rowBytes) * height)
        BadBitmap();
    std::vector<uint8_t> pixels(size_t(rowBytes) * height);
    if (stream.Read(pixels.data(), int64_t(pixels.size())) != int64_t(pixels.size()))
        BadBitmap();

    // Fields are set only after every read has succeeded, so a refused file leaves the bitmap as
    // it was.
    FColorTable = std::move(table);
    FPixelFormat = format;
    FWidth = width;
    FHeight = height;
    FRowBytes = rowBytes;
    FBits.resize(pixels.size());
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first, so bitmap row y takes file row height - 1 - y,
        // and rows in memory run top first.
        const int srcRow = topDown ? y : height - 1 - y;
        std::memcpy(&FBits[size_t(y) * rowBytes], &pixels[size_t(srcRow) * rowBytes], size_t(rowBytes));
    }
    // The fourth byte of each 32-bit pixel is cleared, matching the 0 that PutDirect writes there.
    if (bits == 32)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                FBits[size_t(y) * rowBytes + 4 * x + 3] = 0;
    Changed(this);
}

void TBitmap::SaveToStream(TStream& stream)
{
    const bool indexed = IsIndexed(FPixelFormat);
    // Indexed bitmaps keep their own depth and a table of 2^bits entries; every direct format is
    // written as 24 bits. For 10 x 10 at 24 bits, rows take 32 bytes and pixels 320, the offset is
    // 54 and the size 374.
    const int bits = indexed ? BitsPerPixel() : 24;
    const int rowBytes = RowBytesFor(FWidth, bits);
    const uint32_t tableBytes = indexed ? uint32_t(4) << bits : 0;
    const uint32_t pixelBytes = uint32_t(rowBytes) * FHeight;
    const uint32_t headerBytes = BMPFileHeaderSize + BMPInfoHeaderSize;
    std::vector<uint8_t> out;
    out.reserve(headerBytes + tableBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    AppendLE32(out, headerBytes + tableBytes + pixelBytes);
    AppendLE32(out, 0);
    AppendLE32(out, headerBytes + tableBytes);
    AppendLE32(out, BMPInfoHeaderSize);
    AppendLE32(out, uint32_t(FWidth));
    // The height is written positive, so readers take the rows bottom-up, the order of the loop
    // below.
    AppendLE32(out, uint32_t(FHeight));
    AppendLE16(out, 1);
    AppendLE16(out, uint16_t(bits));
    // Compression 0 (BI_RGB), an image size of 0 and both resolutions 0. The count of colours used
    // follows.
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    AppendLE32(out, indexed ? uint32_t(1) << bits : 0);
    AppendLE32(out, 0);
    if (indexed)
        for (const TPaletteEntry& e : FColorTable) {
            out.push_back(e.peBlue);
            out.push_back(e.peGreen);
            out.push_back(e.peRed);
            out.push_back(0);
        }
    for (int y = FHeight - 1; y >= 0; --y) {
        const uint8_t* row = ScanLine(y);
        // Indexed and 24-bit rows already have the file's layout, padding included, and go out
        // whole. Other formats are rebuilt as blue, green, red per pixel and padded with zeros to
        // rowBytes.
        if (indexed || FPixelFormat == pf24bit) {
            out.insert(out.end(), row, row + rowBytes);
        } else {
            const size_t rowStart = out.size();
            for (int x = 0; x < FWidth; ++x) {
                const RGB c = GetDirect(row, x, FPixelFormat);
                out.push_back(c.b);
                out.push_back(c.g);
                out.push_back(c.r);
            }
            out.resize(rowStart + size_t(rowBytes), 0);
        }
    }
    stream.WriteBuffer(out.data(), int64_t(out.size()));
}

}  // namespace qv
