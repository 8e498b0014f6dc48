#include "pictures/JPEGReader.h"

#include "pictures/PictureReading.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace qv {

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

std::atomic<int64_t> GScansBegun{0};

// The decoder calls this before each step of its reading of a file of
// several scans (a row of blocks, or the markers up to the next scan): a
// file is refused as soon as a scan past the limit begins, before the
// decoder visits any of its blocks.
void JpegProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxJPEGScans)
        JpegErrorExit(info);
}

// Ends a decoding: counts the scans it began and frees the decoder.
int EndDecoding(jpeg_decompress_struct& info, int code)
{
    GScansBegun += info.input_scan_number;
    jpeg_destroy_decompress(&info);
    return code;
}

// Decodes into pixels (owned by the caller, so nothing here needs a
// destructor when libjpeg jumps back). Returns 0, or the TJpegErrors code.
int DecodeJpeg(const uint8_t* data, size_t size, std::vector<TColor32>* pixels, int* width, int* height)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors;
    info.err = jpeg_std_error(&errors.Pub);
    errors.Pub.error_exit = JpegErrorExit;
    errors.Pub.emit_message = JpegEmitMessage;
    errors.Pub.output_message = JpegOutputMessage;
    errors.Code = 0;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegProgress;
    if (setjmp(errors.Jump))
        return EndDecoding(info, errors.Code);
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.image_width < 1 || info.image_height < 1 || info.image_width > unsigned(MaxPictureSide) ||
        info.image_height > unsigned(MaxPictureSide))
        return EndDecoding(info, 2);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        components != (cmyk ? 4 : 3))
        return EndDecoding(info, 1);
    *width = int(info.output_width);
    *height = int(info.output_height);
    pixels->assign(size_t(*width) * size_t(*height), 0);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(components), 1);
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            return EndDecoding(info, 1);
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
    return EndDecoding(info, 0);
}

}  // namespace

void ReadJPEGPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        RaisePictureError(DamagedPictureMessage);
    std::vector<TColor32> pixels;
    int width = 0;
    int height = 0;
    CheckDecodedPicture(DecodeJpeg(data, size, &pixels, &width, &height));
    DeliverPicture(target, width, height, pixels);
}

int64_t JPEGScansBegun() { return GScansBegun; }

}  // namespace qv
