#include "pictures/PNGReader.h"

#include "pictures/PictureReading.h"
#include "platform/graphics/UnclearedAllocator.h"

#include <cstring>
#include <vector>

#include <png.h>

namespace qv {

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
        RaisePictureError(DamagedPictureMessage);
    TPngSource source{data, size, 0};
    TDecodedPixels pixels;
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
    CheckDecodedPicture(DecodePng(&source, &pixels, &rows, &width, &height));
    DeliverPicture(target, width, height, pixels);
    return source.Position;
}

}  // namespace qv
