#pragma once
// Picture files made to hurt a reader, built here byte by byte: run-length
// bitmaps whose counters add up past any picture, a PNG whose one row is
// followed by compressed data that inflates to gigabytes, and a JPEG of
// hundreds of scans.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace qv::test {

using TBytes = std::vector<uint8_t>;

inline void PutLE(TBytes& b, size_t at, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

inline void AppendBE32(TBytes& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// The colour of palette entry i in the run-length bitmaps below (as the
// file stores it: blue, green, red).
inline uint8_t PaletteRed(unsigned i) { return uint8_t(i); }
inline uint8_t PaletteGreen(unsigned i) { return uint8_t(255 - i); }
inline uint8_t PaletteBlue(unsigned i) { return uint8_t(i * 7); }

// A bottom-up BMP of width x height with a 40-byte header, 8 bits coded as
// RLE8 (or 4 bits as RLE4 when four), a full palette, and the given
// run-length data.
inline TBytes RunLengthBMP(int width, int height, bool four, const TBytes& data)
{
    const uint32_t colours = four ? 16 : 256;
    const uint32_t offBits = 14 + 40 + 4 * colours;
    TBytes b(offBits, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLE(b, 2, uint32_t(offBits + data.size()), 4);
    PutLE(b, 10, offBits, 4);
    PutLE(b, 14, 40, 4);
    PutLE(b, 18, uint32_t(width), 4);
    PutLE(b, 22, uint32_t(height), 4);
    PutLE(b, 26, 1, 2);
    PutLE(b, 28, four ? 4 : 8, 2);
    PutLE(b, 30, four ? 2 : 1, 4);  // BI_RLE4 or BI_RLE8
    PutLE(b, 34, uint32_t(data.size()), 4);
    for (uint32_t i = 0; i < colours; ++i) {
        b[54 + 4 * i] = PaletteBlue(i);
        b[54 + 4 * i + 1] = PaletteGreen(i);
        b[54 + 4 * i + 2] = PaletteRed(i);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Run-length data made of count copies of the code, then the end of the
// picture when ended.
inline TBytes RepeatedCodes(const TBytes& code, size_t count, bool ended)
{
    TBytes data(code.size() * count);
    if (count > 0)
        std::memcpy(data.data(), code.data(), code.size());
    // Doubled until whole.
    for (size_t done = code.size(); done < data.size(); done *= 2)
        std::memcpy(data.data() + done, data.data(), std::min(done, data.size() - done));
    if (ended) {
        data.push_back(0);
        data.push_back(1);
    }
    return data;
}

// Runs of 255 pixels enough to add up past the largest int (2^31 - 1) of
// columns, without any end of line: about 16.8 MB of data.
inline constexpr size_t kRunsPastAnyInt = (size_t(1) << 31) / 255 + 100;

// Appends a PNG chunk with its length and CRC.
inline void AppendChunk(TBytes& png, const char* type, const TBytes& data)
{
    AppendBE32(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBE32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A whole, valid PNG of one pixel (red, green, blue) whose compressed data
// goes on after its row with tailBytes (about) of blocks of compressed
// zeros, each inflating to 1 MB, before its end and its checksum: a file of
// that size that inflates to about a thousand times as much.
inline TBytes PNGWithHugeTail(uint8_t red, uint8_t green, uint8_t blue, size_t tailBytes)
{
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> out(1 << 21);
    const auto run = [&](const uint8_t* in, size_t n, int flush) {
        TBytes produced;
        z.next_in = const_cast<uint8_t*>(in);
        z.avail_in = uInt(n);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            produced.insert(produced.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
        return produced;
    };
    const uint8_t row[4] = {0, red, green, blue};  // filter type 0, then the pixel
    TBytes stream = run(row, sizeof row, Z_FULL_FLUSH);
    // A block made after a full flush refers to nothing before it: the same
    // bytes may follow one another any number of times.
    const std::vector<uint8_t> zeros(size_t(1) << 20, 0);
    const TBytes block = run(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    deflateEnd(&z);
    uLong adler = adler32(1, row, sizeof row);
    const uLong zerosAdler = adler32(1, zeros.data(), uInt(zeros.size()));
    for (size_t done = 0; done < tailBytes; done += block.size()) {
        stream.insert(stream.end(), block.begin(), block.end());
        adler = adler32_combine(adler, zerosAdler, z_off_t(zeros.size()));
    }
    // An empty final block, then the checksum of all the data.
    stream.push_back(0x03);
    stream.push_back(0x00);
    AppendBE32(stream, uint32_t(adler));

    TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header(13, 0);
    header[3] = 1;  // width 1
    header[7] = 1;  // height 1
    header[8] = 8;  // bit depth
    header[9] = 2;  // truecolour
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", stream);
    AppendChunk(png, "IEND", {});
    return png;
}

// A JPEG that libjpeg writes from samples of width x height (components
// per pixel, in the given colour space), sequential or with libjpeg's own
// progression (10 scans for colour).
inline TBytes LibjpegEncoded(const TBytes& samples, int width, int height, int components, J_COLOR_SPACE space,
                             int quality, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * size_t(width * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    TBytes jpeg(out, out + outSize);
    std::free(out);
    return jpeg;
}

// A progressive colour JPEG of width x height in smooth colours, as libjpeg
// writes it.
inline TBytes ProgressiveJPEG(int width, int height)
{
    TBytes rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = uint8_t(255 * x / width);
            p[1] = uint8_t(255 * y / height);
            p[2] = uint8_t(128 + (x - y) / 2);
        }
    return LibjpegEncoded(rgb, width, height, 3, JCS_RGB, 85, true);
}

// The JPEG (of three components) with count more scans before its end:
// each a refinement of the DC coefficients of every component that holds
// no data, so the decoder goes over every block of the picture again and
// finds the picture as it was.
inline TBytes WithEmptyScans(const TBytes& jpeg, size_t count)
{
    // Start of scan: length 12, components 1, 2 and 3 with their tables,
    // DC only (coefficients 0 to 0), one bit refined (Ah 1, Al 0).
    const TBytes scan = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x00, 0x10};
    TBytes out(jpeg.begin(), jpeg.end() - 2);  // without the end of image
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), scan.begin(), scan.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace qv::test
