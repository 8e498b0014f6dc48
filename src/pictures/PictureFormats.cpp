#include "pictures/PictureFormats.h"

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/UnclearedAllocator.h"
#include "platform/system/Classes.h"
#include "platform/system/Files.h"
#include "platform/system/SysUtils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace qv {

const char* const DamagedPictureMessage = "Le fichier image est endommagé ou incomplet";
const char* const PictureSizeMessage = "Dimensions d'image non valides (de 1 à 4096 pixels de côté)";
const char* const UnsupportedPictureMessage = "Ce type de fichier image n'est pas pris en charge";

QString UnknownPictureExtensionMessage(const QString& extension)
{
    return QStringLiteral("Extension de fichier image inconnue (.%1)").arg(extension);
}

namespace {

[[noreturn]] void Fail(const char* message) { throw EInvalidGraphic(message); }

void CheckSides(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
        Fail(PictureSizeMessage);
}

// The outcome of a decoder: 0 is success, 2 sides out of range, any other
// code a damaged or incomplete file.
void CheckDecoded(int code)
{
    if (code == 2)
        Fail(PictureSizeMessage);
    if (code != 0)
        Fail(DamagedPictureMessage);
}

// Hands finished pixels to the target: size and pixels change, the drawing
// properties stay.
template <typename Pixels>
void Deliver(TBitmap32& target, int width, int height, const Pixels& pixels)
{
    // Every pixel is copied: nothing is cleared first.
    target.PrepareForWriting(width, height);
    std::copy(pixels.begin(), pixels.end(), target.Bits());
}

// ---- BMP ------------------------------------------------------------------

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// One channel of a bit-field pixel scaled to 0..255.
struct TBitField {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    explicit TBitField(uint32_t mask) : Mask(mask)
    {
        if (mask == 0)
            return;
        while (((mask >> Shift) & 1u) == 0)
            ++Shift;
        Max = mask >> Shift;
    }
    unsigned Value(uint32_t pixel, unsigned whenAbsent) const
    {
        if (Mask == 0)
            return whenAbsent;
        const uint64_t v = (pixel & Mask) >> Shift;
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
    const auto row = [&]() { return indices.data() + size_t(height - 1 - y) * size_t(width); };
    const auto advance = [&](unsigned count) { x = std::min<int>(width, x + int(count)); };
    while (true) {
        if (end - p < 2)
            Fail(DamagedPictureMessage);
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
                Fail(DamagedPictureMessage);
            advance(p[0]);
            y += p[1];
            p += 2;
        } else {  // literal run, padded to a whole word
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (size_t(end - p) < padded)
                Fail(DamagedPictureMessage);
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
            Fail(DamagedPictureMessage);
    }
}

void ReadBMPPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        Fail(DamagedPictureMessage);
    const uint32_t offBits = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        Fail(UnsupportedPictureMessage);
    if (size < 14 + uint64_t(headerSize))
        Fail(DamagedPictureMessage);
    const uint8_t* h = data + 14;

    int64_t width;
    int64_t height;
    unsigned bits;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    size_t paletteEntrySize = 4;
    uint32_t masks[4] = {0, 0, 0, 0};
    uint64_t paletteOffset = 14 + uint64_t(headerSize);
    if (headerSize == 12) {
        width = U16(h + 4);
        height = U16(h + 6);
        bits = U16(h + 10);
        paletteEntrySize = 3;
    } else {
        width = S32(h + 4);
        height = S32(h + 8);
        bits = U16(h + 14);
        compression = U32(h + 16);
        colorsUsed = U32(h + 32);
        if (compression == BI_BITFIELDS) {
            if (headerSize == 40) {
                if (size < paletteOffset + 12)
                    Fail(DamagedPictureMessage);
                for (int i = 0; i < 3; ++i)
                    masks[i] = U32(data + paletteOffset + 4 * i);
                paletteOffset += 12;
            } else {
                for (int i = 0; i < 3; ++i)
                    masks[i] = U32(h + 40 + 4 * i);
            }
        }
        if (headerSize >= 56 && compression == BI_BITFIELDS)
            masks[3] = U32(h + 52);
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    CheckSides(width, height);

    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 24:
        break;
    case 16:
    case 32:
        if (compression == BI_RGB) {
            if (bits == 16) {
                masks[0] = 0x7C00;
                masks[1] = 0x03E0;
                masks[2] = 0x001F;
            } else {
                masks[0] = 0x00FF0000;
                masks[1] = 0x0000FF00;
                masks[2] = 0x000000FF;
            }
            masks[3] = 0;
        }
        break;
    default:
        Fail(UnsupportedPictureMessage);
    }
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (!(compression == BI_RGB || (compression == BI_BITFIELDS && (bits == 16 || bits == 32)) ||
          (compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4)))
        Fail(UnsupportedPictureMessage);
    if (rle && topDown)
        Fail(DamagedPictureMessage);
    if (bits == 16 || bits == 32) {
        for (int i = 0; i < 3; ++i)
            if (masks[i] == 0 && compression == BI_BITFIELDS && masks[0] == 0 && masks[1] == 0 && masks[2] == 0)
                Fail(DamagedPictureMessage);
    }

    // The colour table.
    std::vector<TColor32> palette;
    if (bits <= 8) {
        const uint32_t maxColors = 1u << bits;
        const uint32_t count = colorsUsed == 0 ? maxColors : std::min(colorsUsed, maxColors);
        if (colorsUsed > 256)
            Fail(DamagedPictureMessage);
        if (uint64_t(paletteOffset) + uint64_t(count) * paletteEntrySize > size)
            Fail(DamagedPictureMessage);
        palette.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + paletteOffset + i * paletteEntrySize;
            palette[i] = Color32(e[2], e[1], e[0], 255);
        }
    }
    auto lookup = [&palette](unsigned index) { return index < palette.size() ? palette[index] : clBlack32; };

    if (offBits > size)
        Fail(DamagedPictureMessage);
    const int w = int(width);
    const int hgt = int(height);
    std::vector<TColor32> pixels(size_t(w) * size_t(hgt));

    if (rle) {
        std::vector<uint8_t> indices;
        DecodeBitmapRLE(data + offBits, size - offBits, w, hgt, compression == BI_RLE4, indices);
        for (size_t i = 0; i < indices.size(); ++i)
            pixels[i] = lookup(indices[i]);
        Deliver(target, w, hgt, pixels);
        return;
    }

    const uint64_t stride = ((uint64_t(w) * bits + 31) / 32) * 4;
    if (uint64_t(offBits) + stride * uint64_t(hgt) > size)
        Fail(DamagedPictureMessage);
    const TBitField fields[4] = {TBitField(masks[0]), TBitField(masks[1]), TBitField(masks[2]), TBitField(masks[3])};
    for (int y = 0; y < hgt; ++y) {
        const uint8_t* row = data + offBits + stride * uint64_t(topDown ? y : hgt - 1 - y);
        TColor32* out = pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            switch (bits) {
            case 1:
                out[x] = lookup((row[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                out[x] = lookup((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
                break;
            case 8:
                out[x] = lookup(row[x]);
                break;
            case 24:
                out[x] = Color32(row[3 * x + 2], row[3 * x + 1], row[3 * x], 255);
                break;
            default: {
                const uint32_t v = bits == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
                out[x] = Color32(uint8_t(fields[0].Value(v, 0)), uint8_t(fields[1].Value(v, 0)),
                                 uint8_t(fields[2].Value(v, 0)), uint8_t(fields[3].Value(v, 255)));
            }
            }
        }
    }
    Deliver(target, w, hgt, pixels);
}

// ---- JPEG -----------------------------------------------------------------

namespace {

struct TJpegErrors {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    int Code;  // 1 damaged, 2 bad size
};

void JpegErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    errors->Code = 1;
    std::longjmp(errors->Jump, 1);
}

// A warning leaves a picture that the decoder still reads whole (stray bytes
// before a marker are common from cameras and editors): it is taken. Only a
// file that ends before its picture does is refused, rather than shown with
// the grey the decoder fills the rest with.
void JpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JpegErrorExit(info);
}

void JpegOutputMessage(j_common_ptr) {}

// Decodes into pixels (owned by the caller, so nothing here needs a
// destructor when libjpeg jumps back). Returns 0, or the TJpegErrors code.
int DecodeJpeg(const uint8_t* data, size_t size, std::vector<TColor32>* pixels, int* width, int* height)
{
    jpeg_decompress_struct info;
    TJpegErrors errors;
    info.err = jpeg_std_error(&errors.Pub);
    errors.Pub.error_exit = JpegErrorExit;
    errors.Pub.emit_message = JpegEmitMessage;
    errors.Pub.output_message = JpegOutputMessage;
    errors.Code = 0;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return errors.Code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.image_width < 1 || info.image_height < 1 || info.image_width > unsigned(MaxPictureSide) ||
        info.image_height > unsigned(MaxPictureSide)) {
        jpeg_destroy_decompress(&info);
        return 2;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    *width = int(info.output_width);
    *height = int(info.output_height);
    pixels->assign(size_t(*width) * size_t(*height), 0);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(components), 1);
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return 1;
        }
        TColor32* out = pixels->data() + size_t(y) * size_t(*width);
        const JSAMPLE* s = row[0];
        for (int x = 0; x < *width; ++x) {
            if (cmyk) {
                unsigned c = s[4 * x], m = s[4 * x + 1], yy = s[4 * x + 2], k = s[4 * x + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                out[x] = Color32(uint8_t(c * k / 255), uint8_t(m * k / 255), uint8_t(yy * k / 255), 255);
            } else {
                out[x] = Color32(s[3 * x], s[3 * x + 1], s[3 * x + 2], 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace

void ReadJPEGPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        Fail(DamagedPictureMessage);
    std::vector<TColor32> pixels;
    int width = 0;
    int height = 0;
    CheckDecoded(DecodeJpeg(data, size, &pixels, &width, &height));
    Deliver(target, width, height, pixels);
}

// ---- PNG ------------------------------------------------------------------

namespace {

struct TPngSource {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
    // Set once the rows are being read: the picture's height and whether it
    // is interlaced (seven passes).
    png_uint_32 Rows = 0;
    bool Interlaced = false;
};

// What the jump back from libpng tells.
enum : int { kPngDamaged = 1, kPngLastRowRead = 2 };

void PngRead(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    // After its last row libpng would go on through all the compressed data
    // left (however much it inflates to) and the chunks after it, none of
    // which adds to the picture: once every row (of the last pass) is read,
    // reading ends here.
    if (source->Rows > 0 && (source->Interlaced ? png_get_current_pass_number(png) > 6
                                                : png_get_current_row_number(png) >= source->Rows))
        png_longjmp(png, kPngLastRowRead);
    if (count > source->Size - source->Position)
        png_error(png, "end of data");
    std::memcpy(out, source->Data + source->Position, count);
    source->Position += count;
}

void PngError(png_structp png, png_const_charp) { png_longjmp(png, kPngDamaged); }
void PngWarning(png_structp, png_const_charp) {}

// Decodes the source's bytes into pixels and rows (the source, the pixels and
// the rows are owned by the caller, so nothing here needs a destructor when
// libpng jumps back, and the source tells how far reading went). Returns 0,
// 1 for damaged data, 2 for sides out of range. Samples are taken as stored
// (16-bit ones scaled to 8), without gamma conversion.
// Pixels that the decoder writes in full before anyone reads them.
using TDecodedPixels = std::vector<TColor32, TUnclearedAllocator<TColor32>>;

int DecodePng(TPngSource* source, TDecodedPixels* pixels, std::vector<png_bytep>* rows, int* width, int* height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return 1;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 1;
    }
    switch (setjmp(png_jmpbuf(png))) {
    case 0:
        break;
    case kPngLastRowRead:
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    default:
        png_destroy_read_struct(&png, &info, nullptr);
        return 1;
    }
    png_set_read_fn(png, source, PngRead);
    // Chunks whose contents this reader has no use for are skipped unread:
    // libpng would otherwise take into memory whatever length such a chunk
    // claims (up to 2 GB) before finding that the file ends first.
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w < 1 || h < 1 || w > png_uint_32(MaxPictureSide) || h > png_uint_32(MaxPictureSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 2;
    }
    // Everything becomes 8-bit B, G, R, A: the memory order of AARRGGBB.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 1;
    }
    *width = int(w);
    *height = int(h);
    // png_read_image writes every row (after all passes of an interlaced
    // picture); a failure on the way leaves through the jump above, and the
    // caller drops the pixels unread. Once the last row is written, the next
    // read leaves through the jump too, with the picture whole.
    pixels->resize(size_t(w) * size_t(h));
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        (*rows)[y] = reinterpret_cast<png_bytep>(pixels->data() + size_t(y) * size_t(w));
    source->Interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    source->Rows = h;
    png_read_image(png, rows->data());
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
}

}  // namespace

size_t ReadPNGPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        Fail(DamagedPictureMessage);
    TPngSource source{data, size, 0};
    TDecodedPixels pixels;
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
    CheckDecoded(DecodePng(&source, &pixels, &rows, &width, &height));
    Deliver(target, width, height, pixels);
    return source.Position;
}

// ---- GIF ------------------------------------------------------------------

namespace {

// A transparent GIF reads as a picture with an alpha channel: the first
// frame's pixels of its transparent index, and the part of the screen that
// the frame leaves uncovered, get alpha 0. The picture is the composite of
// the first frame: the frame itself when it has the screen's size, else the
// screen with the frame at its place.
void ClearTransparentPixels(QImage& picture, TGIFSubImage& frame)
{
    const bool sameSize = frame.Width() == picture.width() && frame.Height() == picture.height();
    const int left = sameSize ? 0 : frame.Left();
    const int top = sameSize ? 0 : frame.Top();
    const bool empty = frame.IsEmpty();
    const int transparent =
        frame.FIsTransparent && frame.FControlExtension ? int(frame.FControlExtension->TransparentIndex()) : -1;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const int fy = y - top;
        const uint8_t* source = !empty && fy >= 0 && fy < frame.Height() ? frame.ScanlineAt(fy) : nullptr;
        for (int x = 0; x < picture.width(); ++x) {
            const int fx = x - left;
            const bool covered = source && fx >= 0 && fx < frame.Width();
            if (!covered || int(source[fx]) == transparent)
                row[x] &= 0x00FFFFFFu;
        }
    }
}

}  // namespace

void ReadGIFPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    if (size < 13 || std::memcmp(data, "GIF", 3) != 0)
        Fail(DamagedPictureMessage);
    // The logical screen is checked before any frame is read.
    CheckSides(U16(data + 6), U16(data + 8));
    QImage picture;
    bool sizeOutOfRange = false;
    try {
        TGIFImage gif;
        bool damaged = false;
        gif.OnGIFWarning = [&damaged](TPersistent*, int, const std::string&) { damaged = true; };
        TReadOnlyMemoryStream stream(data, int64_t(size));
        gif.LoadFromStream(stream);
        if (damaged || gif.GetEmpty())
            Fail(DamagedPictureMessage);
        sizeOutOfRange = gif.GetWidth() < 1 || gif.GetHeight() < 1 || gif.GetWidth() > MaxPictureSide ||
                         gif.GetHeight() > MaxPictureSide;
        TBitmap* composite = sizeOutOfRange ? nullptr : gif.CompositeBitmap();
        if (composite != nullptr)
            picture = composite->ToQImage().convertToFormat(QImage::Format_ARGB32);
        if (!picture.isNull())
            ClearTransparentPixels(picture, *gif.Frames()->FrameAt(0));
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const Exception&) {
        Fail(DamagedPictureMessage);
    }
    if (sizeOutOfRange)
        Fail(PictureSizeMessage);
    if (picture.isNull())
        Fail(DamagedPictureMessage);
    AssignClipboardPicture(target, picture);
}

// ---- Qt's other readers -------------------------------------------------------

void ReadQtPicture(const uint8_t* data, size_t size, const QByteArray& format, TBitmap32& target)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        Fail(DamagedPictureMessage);
    const QSize declared = reader.size();
    if (declared.isValid())
        CheckSides(declared.width(), declared.height());
    const QImage image = reader.read();
    if (image.isNull())
        Fail(DamagedPictureMessage);
    AssignClipboardPicture(target, image);
}

void AssignClipboardPicture(TBitmap32& target, const QImage& image)
{
    if (image.isNull())
        Fail(DamagedPictureMessage);
    CheckSides(image.width(), image.height());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        throw EOutOfMemory("Mémoire insuffisante");
    std::vector<TColor32> pixels(size_t(argb.width()) * size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const TColor32*>(argb.constScanLine(y));
        std::copy(row, row + argb.width(), pixels.begin() + ptrdiff_t(size_t(y) * size_t(argb.width())));
    }
    Deliver(target, argb.width(), argb.height(), pixels);
}

// ---- The registry -------------------------------------------------------------

const std::vector<TPictureFormat>& PictureFormats()
{
    static const std::vector<TPictureFormat> formats = [] {
        std::vector<TPictureFormat> list;
        list.push_back({QStringLiteral("Image bitmap"), {QStringLiteral("bmp"), QStringLiteral("dib")}, ReadBMPPicture});
        list.push_back({QStringLiteral("Image JPEG"),
                        {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif")},
                        ReadJPEGPicture});
        list.push_back({QStringLiteral("Image PNG"), {QStringLiteral("png")}, ReadPNGPicture});
        list.push_back({QStringLiteral("Image GIF"), {QStringLiteral("gif")}, ReadGIFPicture});
        QStringList known;
        for (const TPictureFormat& f : list)
            known += f.Extensions;
        // Vector formats are left out: they have no pixel size of their own.
        known << QStringLiteral("svg") << QStringLiteral("svgz") << QStringLiteral("pdf");
        QList<QByteArray> others = QImageReader::supportedImageFormats();
        std::sort(others.begin(), others.end());
        for (const QByteArray& format : others) {
            const QString ext = QString::fromLatin1(format).toLower();
            if (known.contains(ext))
                continue;
            known << ext;
            const QByteArray qtFormat = format;
            list.push_back({QStringLiteral("Image ") + ext.toUpper(), {ext},
                            [qtFormat](const uint8_t* d, size_t s, TBitmap32& t) { ReadQtPicture(d, s, qtFormat, t); }});
        }
        return list;
    }();
    return formats;
}

const TPictureFormat* PictureFormatOf(const QString& extension)
{
    const QString ext = extension.toLower();
    for (const TPictureFormat& f : PictureFormats())
        if (f.Extensions.contains(ext))
            return &f;
    return nullptr;
}

QStringList PictureFileMasks()
{
    QStringList masks;
    for (const TPictureFormat& f : PictureFormats())
        for (const QString& ext : f.Extensions)
            masks << QStringLiteral("*.") + ext;
    return masks;
}

QString PictureFileFilter()
{
    const QString all = PictureFileMasks().join(QLatin1Char(';'));
    QString filter = QStringLiteral("Tous (") + all + QStringLiteral(")|") + all;
    for (const TPictureFormat& f : PictureFormats()) {
        QStringList masks;
        for (const QString& ext : f.Extensions)
            masks << QStringLiteral("*.") + ext;
        const QString m = masks.join(QLatin1Char(';'));
        filter += QLatin1Char('|') + f.Description + QStringLiteral(" (") + m + QStringLiteral(")|") + m;
    }
    return filter;
}

void ComposeOntoWhite(TBitmap32& bitmap)
{
    TColor32* p = bitmap.Bits();
    const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
    for (size_t i = 0; i < n; ++i)
        p[i] = BlendPixel(p[i], clWhite32, AlphaComponent(p[i]));
}

void LoadPictureFromData(TBitmap32& target, const QByteArray& data, const QString& extension)
{
    const TPictureFormat* format = PictureFormatOf(extension);
    if (format == nullptr)
        throw EInvalidGraphic(UnknownPictureExtensionMessage(extension).toStdString());
    if (data.isEmpty())
        Fail(DamagedPictureMessage);
    // The reader fills a scratch bitmap; the target changes only on success.
    TBitmap32 scratch;
    format->Read(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), scratch);
    target.SetSize(scratch.Width(), scratch.Height());
    std::copy(scratch.Bits(), scratch.Bits() + size_t(scratch.Width()) * size_t(scratch.Height()), target.Bits());
}

void LoadPictureFromFile(TBitmap32& target, const QString& fileName)
{
    const QString extension = QFileInfo(fileName).suffix();
    if (PictureFormatOf(extension) == nullptr)
        throw EInvalidGraphic(UnknownPictureExtensionMessage(extension).toStdString());
    // Only a regular file is read (a pipe or a device named like a picture
    // is refused at once), and no further than the largest picture file.
    std::vector<uint8_t> bytes;
    if (!ReadFileUpTo(fileName, size_t(MaxPictureFileSize), bytes))
        Fail("Le fichier image est trop volumineux");
    LoadPictureFromData(target,
                        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                        extension);
}

void LoadPictureOntoWhite(TBitmap32& target, const QString& fileName)
{
    LoadPictureFromFile(target, fileName);
    ComposeOntoWhite(target);
}

}  // namespace qv
