// The picture-format registry: each reader on small pictures made here (BMP
// of every depth, JPEG and PNG written by Qt, a GIF written by Pillow, PPM
// through Qt's reader), and on damaged files (cut short, huge declared
// sizes, lengths past the end): a French error and the target unchanged.

#include "platform/HostilePictures.h"

#include "pictures/BMPReader.h"
#include "pictures/GIFPictureReader.h"
#include "pictures/JPEGReader.h"
#include "pictures/PNGReader.h"
#include "pictures/PictureFormats.h"
#include "gif/GIFModelFixtures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#if defined(__SANITIZE_ADDRESS__)
#define QV_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ALLOCATION_HOOKS 1
#endif
#endif
#ifdef QV_ALLOCATION_HOOKS
// The sanitizer runtime calls these on every allocation and release (the
// header that declares it does not come with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, size_t),
                                                         void (*onRelease)(const volatile void*));
#endif

using namespace qv;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The four colours every test picture uses, and the picture: 5 x 3 pixels,
// colour (x + y) mod 4, so that rows and columns both tell.
const TColor32 kColors[4] = {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255), Color32(255, 255, 255)};
constexpr int kW = 5;
constexpr int kH = 3;
int IndexAt(int x, int y) { return (x + y) % 4; }

// A BMP with a 40-byte header (or 124 with bitfields and alpha) of the test
// picture at the given depth; rows bottom-up unless topDown.
Bytes MakeBMP(unsigned bits, bool topDown = false, bool v5Alpha = false)
{
    const uint32_t headerSize = v5Alpha ? 124 : 40;
    const uint32_t paletteSize = bits <= 8 ? (1u << bits) * 4 : 0;
    const uint32_t stride = ((kW * bits + 31) / 32) * 4;
    const uint32_t offBits = 14 + headerSize + paletteSize;
    Bytes b(offBits + stride * kH, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, offBits);
    Put32(b, 14, headerSize);
    Put32(b, 18, kW);
    Put32(b, 22, uint32_t(topDown ? -kH : kH));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    if (v5Alpha) {
        Put32(b, 30, 3);  // bit fields, masks inside the header
        Put32(b, 54, 0x00FF0000);
        Put32(b, 58, 0x0000FF00);
        Put32(b, 62, 0x000000FF);
        Put32(b, 66, 0xFF000000);
    }
    for (uint32_t i = 0; i < paletteSize / 4; ++i) {
        const TColor32 c = kColors[i % 4];
        b[14 + headerSize + 4 * i] = uint8_t(c);
        b[14 + headerSize + 4 * i + 1] = uint8_t(c >> 8);
        b[14 + headerSize + 4 * i + 2] = uint8_t(c >> 16);
    }
    for (int y = 0; y < kH; ++y) {
        uint8_t* row = b.data() + offBits + stride * uint32_t(topDown ? y : kH - 1 - y);
        for (int x = 0; x < kW; ++x) {
            const int i = IndexAt(x, y);
            const TColor32 c = kColors[i];
            switch (bits) {
            case 1: row[x / 8] |= uint8_t((i & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= uint8_t(x % 2 ? i : i << 4); break;
            case 8: row[x] = uint8_t(i); break;
            case 16: {  // 5-5-5
                const uint32_t v = ((RedComponent(c) >> 3) << 10) | ((GreenComponent(c) >> 3) << 5) | (BlueComponent(c) >> 3);
                row[2 * x] = uint8_t(v);
                row[2 * x + 1] = uint8_t(v >> 8);
                break;
            }
            case 24:
            case 32: {
                const unsigned n = bits / 8;
                row[n * x] = uint8_t(c);
                row[n * x + 1] = uint8_t(c >> 8);
                row[n * x + 2] = uint8_t(c >> 16);
                if (bits == 32)
                    row[n * x + 3] = uint8_t(v5Alpha ? 0x80 : 0x00);
                break;
            }
            }
        }
    }
    return b;
}

QByteArray QtEncoded(const char* format, bool withAlpha = false, int quality = -1)
{
    QImage image(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, withAlpha && x == 0 ? (kColors[IndexAt(x, y)] & 0x00FFFFFFu) | 0x40000000u
                                                      : kColors[IndexAt(x, y)]);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return data;
}

// 3 x 2 pixels, table red, green, blue, white; pixels 0 1 2 / 3 2 1.
const uint8_t kGIF[] = {0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x03, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x00,
                        0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
                        0x02, 0x00, 0x00, 0x08, 0x09, 0x00, 0x01, 0x04, 0x10, 0x30, 0x40, 0x40, 0x80, 0x80, 0x00, 0x3B};

QByteArray ToQ(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

// A previous picture that every failed read must leave as it was.
TBitmap32 Previous()
{
    TBitmap32 b(2, 2);
    b.Clear(Color32(1, 2, 3));
    b.SetDrawMode(dmBlend);
    return b;
}

void ExpectUnchanged(const TBitmap32& b)
{
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(1, 1), Color32(1, 2, 3));
    EXPECT_EQ(b.DrawMode(), dmBlend);
}

void ExpectTestPicture(const TBitmap32& b, int tolerance = 0)
{
    ASSERT_EQ(b.Width(), kW);
    ASSERT_EQ(b.Height(), kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const TColor32 want = kColors[IndexAt(x, y)];
            const TColor32 got = b.Pixel(x, y);
            EXPECT_NEAR(int(RedComponent(got)), int(RedComponent(want)), tolerance) << x << "," << y;
            EXPECT_NEAR(int(GreenComponent(got)), int(GreenComponent(want)), tolerance) << x << "," << y;
            EXPECT_NEAR(int(BlueComponent(got)), int(BlueComponent(want)), tolerance) << x << "," << y;
        }
}

}  // namespace

TEST(PictureFormats, BMPOfEveryDepthReadsTheSamePicture)
{
    const struct { unsigned bits; bool topDown; } cases[] = {
        {4, false}, {8, false}, {8, true}, {16, false}, {24, false}, {24, true}, {32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : ""));
        TBitmap32 b = Previous();
        LoadPictureFromData(b, ToQ(MakeBMP(c.bits, c.topDown)), "bmp");
        ExpectTestPicture(b);
        EXPECT_EQ(b.DrawMode(), dmBlend) << "drawing properties are kept";
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(AlphaComponent(b.Pixel(x, y)), 255u);
    }
}

TEST(PictureFormats, OneBitBMPUsesItsTwoColours)
{
    TBitmap32 b;
    LoadPictureFromData(b, ToQ(MakeBMP(1)), "BMP");
    ASSERT_EQ(b.Width(), kW);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(b.Pixel(x, y), kColors[IndexAt(x, y) & 1]) << x << "," << y;
}

TEST(PictureFormats, BMPAlphaMaskIsHonoured)
{
    TBitmap32 b;
    LoadPictureFromData(b, ToQ(MakeBMP(32, false, true)), "bmp");
    ASSERT_EQ(b.Width(), kW);
    EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 0x80u);
    EXPECT_EQ(b.Pixel(2, 0) & 0x00FFFFFFu, kColors[2] & 0x00FFFFFFu);
}

// ImageMagick writes the test picture as BMP files of each header kind it
// knows (the core header, 40 and 124 bytes) with palettes, true colour, bit
// fields and run-length pixels. The picture reader gives the picture back
// from every one; the platform bitmap, which takes uncompressed files with
// a header of 40 bytes or more, gives it back from those and refuses the
// others: the headers are read in one place, each keeps its own rules.
TEST(PictureFormats, BMPOfEveryHeaderKindReadsAlikeThroughBothReaders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Without an alpha channel, which ImageMagick would keep.
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(QImage::fromData(QtEncoded("PNG")).convertToFormat(QImage::Format_RGB32).save(png));
    const struct {
        const char* Name;
        QStringList Options;
        const char* Format;
        uint32_t HeaderSize;
        unsigned Bits;
        uint32_t Compression;
        bool BitmapReads;
    } cases[] = {
        {"core header, 24 bits", {}, "BMP2", 12, 24, 0, false},
        {"core header, palette of 3-byte colours", {"-type", "Palette"}, "BMP2", 12, 4, 0, false},
        {"40 bytes, 24 bits", {}, "BMP3", 40, 24, 0, true},
        {"40 bytes, palette", {"-type", "Palette"}, "BMP3", 40, 4, 0, true},
        {"40 bytes, 32 bits", {"-alpha", "set", "-define", "bmp3:alpha=true"}, "BMP3", 40, 32, 0, true},
        {"40 bytes, run-length", {"-type", "Palette", "-compress", "RLE"}, "BMP3", 40, 8, 1, false},
        {"124 bytes, 24 bits", {}, "BMP", 124, 24, 0, true},
        {"124 bytes, palette after the long header", {"-type", "Palette"}, "BMP", 124, 4, 0, true},
        {"124 bytes, 5-6-5 bit fields", {"-define", "bmp:subtype=RGB565"}, "BMP", 124, 16, 3, false},
        {"124 bytes, bit fields with alpha", {"-type", "TrueColorAlpha"}, "BMP", 124, 32, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        convert.start(QStringLiteral("convert"),
                      QStringList{png} + c.Options + QStringList{QLatin1String(c.Format) + QLatin1Char(':') + bmp});
        ASSERT_TRUE(convert.waitForFinished(-1)) << "ImageMagick's convert is needed";
        ASSERT_EQ(convert.exitCode(), 0) << convert.readAll().toStdString();
        QFile f(bmp);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        ASSERT_GE(data.size(), 30);
        const Bytes bytes(data.begin(), data.end());
        // The file is of the kind the case names.
        const auto le = [&bytes](size_t at, int n) {
            uint32_t v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = (v << 8) | bytes[at + size_t(i)];
            return v;
        };
        ASSERT_EQ(le(14, 4), c.HeaderSize);
        ASSERT_EQ(c.HeaderSize == 12 ? le(24, 2) : le(28, 2), c.Bits);
        ASSERT_EQ(c.HeaderSize == 12 ? 0u : le(30, 4), c.Compression);

        TBitmap32 picture = Previous();
        LoadPictureFromData(picture, data, QStringLiteral("bmp"));
        ExpectTestPicture(picture);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(AlphaComponent(picture.Pixel(x, y)), 255u) << x << "," << y;

        TBitmap bitmap;
        TMemoryStream stream(bytes);
        if (!c.BitmapReads) {
            EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic);
            continue;
        }
        bitmap.LoadFromStream(stream);
        ASSERT_EQ(bitmap.Width(), kW);
        ASSERT_EQ(bitmap.Height(), kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(bitmap.Pixel(x, y), WinColor(kColors[IndexAt(x, y)])) << x << "," << y;
    }
}

TEST(PictureFormats, RunLengthBMPDecodes)
{
    // 4 x 2, 8 bits: bottom row "run of 4 x index 1", top row literal 0 1 2 3.
    Bytes b = MakeBMP(8);
    const uint32_t offBits = 14 + 40 + 256 * 4;
    b.resize(offBits);
    Put32(b, 18, 4);
    Put32(b, 22, 2);
    Put32(b, 30, 1);
    const uint8_t rle[] = {4, 1, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1};
    b.insert(b.end(), std::begin(rle), std::end(rle));
    TBitmap32 t;
    LoadPictureFromData(t, ToQ(b), "bmp");
    ASSERT_EQ(t.Width(), 4);
    ASSERT_EQ(t.Height(), 2);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(t.Pixel(x, 1), kColors[1]);
        EXPECT_EQ(t.Pixel(x, 0), kColors[x]);
    }
}

TEST(PictureFormats, TransparencyReadsAsAlphaAndComposesOntoWhite)
{
    // Pictures made by Pillow and gifsicle (tests/data/pictures): a PNG with
    // opaque, transparent and partly transparent pixels; a GIF whose index 1
    // (black) is transparent, alone and at (1, 1) of a 6 x 4 screen.
    const TColor32 red = Color32(255, 0, 0), blue = Color32(0, 0, 255), dark = Color32(10, 20, 30);
    const TColor32 white = Color32(255, 255, 255), black = Color32(0, 0, 0);
    const TColor32 o = 0;  // transparent (only its alpha is compared)
    const struct {
        const char* file;
        int width, height;
        std::vector<TColor32> read;      // as read, alpha included
        std::vector<TColor32> composed;  // onto white, every pixel opaque
    } cases[] = {
        {"alpha.png", 4, 2,
         {red, o, 0x800000FFu, o, dark, 0x40C86432u, black, o},
         {red, white, Color32(127, 127, 255), white, dark, Color32(241, 216, 204), black, white}},
        {"transparent.gif", 4, 2,
         {red, o, blue, o, dark, o, red, blue},
         {red, white, blue, white, dark, white, red, blue}},
        {"transparent-offset.gif", 6, 4,
         {o, o, o, o, o, o, o, red, o, blue, o, o, o, dark, o, red, blue, o, o, o, o, o, o, o},
         {white, white, white, white, white, white, white, red, white, blue, white, white,
          white, dark, white, red, blue, white, white, white, white, white, white, white}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TBitmap32 b;
        LoadPictureFromFile(b, QStringLiteral(QV_TEST_DATA_DIR "/pictures/") + c.file);
        ASSERT_EQ(b.Width(), c.width);
        ASSERT_EQ(b.Height(), c.height);
        for (int i = 0; i < c.width * c.height; ++i) {
            const TColor32 got = b.Bits()[i];
            if (AlphaComponent(c.read[size_t(i)]) == 0) {
                EXPECT_EQ(AlphaComponent(got), 0u) << i;
            } else {
                EXPECT_EQ(got, c.read[size_t(i)]) << i;
            }
        }
        ComposeOntoWhite(b);
        EXPECT_EQ(std::vector<TColor32>(b.Bits(), b.Bits() + c.width * c.height), c.composed);
    }
}

TEST(PictureFormats, JPEGPNGGIFAndQtFormatsRead)
{
    {
        SCOPED_TRACE("PNG with alpha");
        TBitmap32 b = Previous();
        LoadPictureFromData(b, QtEncoded("PNG", true), "png");
        ExpectTestPicture(b);
        EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 0x40u);
        EXPECT_EQ(AlphaComponent(b.Pixel(1, 0)), 0xFFu);
    }
    {
        SCOPED_TRACE("JPEG");
        // Two flat halves, compared with Qt's own JPEG reader of the same
        // bytes (an independent decoder).
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x)
                image.setPixel(x, y, qRgb(20, 60, 220));
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPEG", 95));
        const QImage reference = QImage::fromData(data, "JPEG").convertToFormat(QImage::Format_ARGB32);
        TBitmap32 b;
        LoadPictureFromData(b, data, "jpg");
        ASSERT_EQ(b.Width(), 16);
        ASSERT_EQ(b.Height(), 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const TColor32 want = reference.pixel(x, y);
                const TColor32 got = b.Pixel(x, y);
                EXPECT_EQ(AlphaComponent(got), 255u);
                EXPECT_NEAR(int(RedComponent(got)), int(RedComponent(want)), 2) << x << "," << y;
                EXPECT_NEAR(int(GreenComponent(got)), int(GreenComponent(want)), 2) << x << "," << y;
                EXPECT_NEAR(int(BlueComponent(got)), int(BlueComponent(want)), 2) << x << "," << y;
            }
        EXPECT_NEAR(int(RedComponent(b.Pixel(2, 2))), 200, 8);
        EXPECT_NEAR(int(BlueComponent(b.Pixel(13, 5))), 220, 8);
    }
    {
        SCOPED_TRACE("GIF");
        TBitmap32 b;
        LoadPictureFromData(b, QByteArray(reinterpret_cast<const char*>(kGIF), sizeof kGIF), "gif");
        ASSERT_EQ(b.Width(), 3);
        ASSERT_EQ(b.Height(), 2);
        const int idx[2][3] = {{0, 1, 2}, {3, 2, 1}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b.Pixel(x, y) & 0x00FFFFFFu, kColors[idx[y][x]] & 0x00FFFFFFu) << x << "," << y;
    }
    {
        SCOPED_TRACE("PPM through Qt");
        TBitmap32 b;
        LoadPictureFromData(b, QtEncoded("PPM"), "ppm");
        ExpectTestPicture(b);
    }
}

TEST(PictureFormats, FilesAreReadByTheirExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("a.PNG");
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QtEncoded("PNG"));
    }
    TBitmap32 b;
    LoadPictureFromFile(b, png);
    ExpectTestPicture(b);

    // A PNG named .bmp goes to the BMP reader, which refuses it.
    const QString misnamed = dir.filePath("a.bmp");
    QFile::copy(png, misnamed);
    TBitmap32 kept = Previous();
    EXPECT_THROW(LoadPictureFromFile(kept, misnamed), EInvalidGraphic);
    ExpectUnchanged(kept);

    const struct { QString name; const char* message; } failures[] = {
        {dir.filePath("a.qqq"), "Extension de fichier image inconnue (.qqq)"},
        {dir.filePath("noext"), "Extension de fichier image inconnue (.)"},
    };
    for (const auto& f : failures) {
        try {
            LoadPictureFromFile(kept, f.name);
            ADD_FAILURE() << f.name.toStdString();
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
        ExpectUnchanged(kept);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    EXPECT_THROW(LoadPictureFromFile(kept, dir.filePath("folder.png")), EFOpenError);
    EXPECT_THROW(LoadPictureFromFile(kept, dir.filePath("missing.png")), EFOpenError);
    ExpectUnchanged(kept);
}

TEST(PictureFormats, FilterListsEveryFormatAfterTous)
{
    const QString filter = PictureFileFilter();
    EXPECT_TRUE(filter.startsWith("Tous (*.bmp;*.dib;*.jpg;*.jpeg;"));
    for (const char* entry : {"|Image bitmap (*.bmp;*.dib)|*.bmp;*.dib", "|Image JPEG (*.jpg;*.jpeg;*.jpe;*.jfif)|",
                              "|Image PNG (*.png)|*.png", "|Image GIF (*.gif)|*.gif"})
        EXPECT_TRUE(filter.contains(entry)) << entry;
    // Each extension is read by exactly one format.
    QStringList masks = PictureFileMasks();
    EXPECT_EQ(masks.removeDuplicates(), 0);
    EXPECT_NE(PictureFormatOf("JPEG"), nullptr);
    EXPECT_EQ(PictureFormatOf("qqq"), nullptr);
}

namespace {

uint32_t Crc(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A PNG whose IHDR declares width x height (with a valid CRC).
QByteArray PNGDeclaring(uint32_t width, uint32_t height)
{
    QByteArray data = QtEncoded("PNG");
    auto* p = reinterpret_cast<uint8_t*>(data.data());
    auto be = [](uint8_t* at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            at[i] = uint8_t(v >> (24 - 8 * i));
    };
    be(p + 16, width);
    be(p + 20, height);
    be(p + 29, Crc(p + 12, 17));
    return data;
}

// The JPEG with the sides of its frame header replaced.
QByteArray JPEGDeclaring(uint16_t width, uint16_t height)
{
    QByteArray data = QtEncoded("JPEG", false, 90);
    for (qsizetype i = 2; i + 9 < data.size(); ++i) {
        const auto m = uint8_t(data[i + 1]);
        if (uint8_t(data[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
            data[i + 5] = char(height >> 8);
            data[i + 6] = char(height);
            data[i + 7] = char(width >> 8);
            data[i + 8] = char(width);
            return data;
        }
    }
    ADD_FAILURE() << "no frame header";
    return data;
}

Bytes BMPWith(const std::function<void(Bytes&)>& change)
{
    Bytes b = MakeBMP(8);
    change(b);
    return b;
}

}  // namespace

// The size message is made from the side limits; its text stays the one
// the user reads.
TEST(PictureFormats, SizeMessageNamesTheSideLimits)
{
    EXPECT_STREQ(PictureSizeMessage, "Dimensions d'image non valides (de 1 à 4096 pixels de côté)");
}

TEST(PictureFormats, DamagedPicturesFailCleanlyAndKeepThePreviousOne)
{
    const QByteArray gif(reinterpret_cast<const char*>(kGIF), sizeof kGIF);
    QByteArray hugeGif = gif;
    hugeGif[6] = char(0x00);
    hugeGif[7] = char(0x20);  // 8192 wide
    QByteArray zeroGif = gif;
    zeroGif[8] = 0;
    zeroGif[9] = 0;
    const QByteArray png = QtEncoded("PNG");
    QByteArray badCrc = png;
    badCrc[png.size() - 20] = char(badCrc[png.size() - 20] ^ 0x55);
    const QByteArray jpeg = QtEncoded("JPEG", false, 90);
    const Bytes bmp = MakeBMP(24);

    const struct { const char* what; QString ext; QByteArray data; const char* message; } cases[] = {
        {"empty file", "png", QByteArray(), DamagedPictureMessage},
        {"BMP cut in its pixels", "bmp", ToQ(bmp).left(ToQ(bmp).size() - 7), DamagedPictureMessage},
        {"BMP cut in its header", "bmp", ToQ(bmp).left(30), DamagedPictureMessage},
        {"BMP 100000 wide", "bmp", ToQ(BMPWith([](Bytes& b) { Put32(b, 18, 100000); })), PictureSizeMessage},
        {"BMP of height -2^31", "bmp", ToQ(BMPWith([](Bytes& b) { Put32(b, 22, 0x80000000u); })), PictureSizeMessage},
        {"BMP of width 0", "bmp", ToQ(BMPWith([](Bytes& b) { Put32(b, 18, 0); })), PictureSizeMessage},
        {"BMP pixels past the end", "bmp", ToQ(BMPWith([](Bytes& b) { Put32(b, 10, 0xFFFFFF00u); })), DamagedPictureMessage},
        {"BMP with 70000 colours", "bmp", ToQ(BMPWith([](Bytes& b) { Put32(b, 46, 70000); })), DamagedPictureMessage},
        {"BMP of an odd header size", "bmp", ToQ(BMPWith([](Bytes& b) { Put32(b, 14, 41); })), UnsupportedPictureMessage},
        {"BMP of 7 bits", "bmp", ToQ(BMPWith([](Bytes& b) { Put16(b, 28, 7); })), UnsupportedPictureMessage},
        {"BMP run with no end", "bmp", ToQ(BMPWith([](Bytes& b) {
             Put32(b, 30, 1);
             b.resize(14 + 40 + 1024);
             b.insert(b.end(), {4, 1, 0, 0, 3, 2});
         })),
         DamagedPictureMessage},
        {"BMP literal run past the end", "bmp", ToQ(BMPWith([](Bytes& b) {
             Put32(b, 30, 1);
             b.resize(14 + 40 + 1024);
             b.insert(b.end(), {0, 200, 1, 2});
         })),
         DamagedPictureMessage},
        {"not a BMP", "bmp", QByteArray("GIF89a....................."), DamagedPictureMessage},
        {"PNG cut short", "png", png.left(png.size() / 2), DamagedPictureMessage},
        {"PNG with a bad CRC", "png", badCrc, DamagedPictureMessage},
        {"PNG 5000 x 5000", "png", PNGDeclaring(5000, 5000), PictureSizeMessage},
        {"PNG 2^31 - 1 wide", "png", PNGDeclaring(0x7FFFFFFF, 1), DamagedPictureMessage},
        {"JPEG cut short", "jpg", jpeg.left(jpeg.size() - 30), DamagedPictureMessage},
        {"JPEG cut in its header", "jpeg", jpeg.left(40), DamagedPictureMessage},
        {"JPEG 5000 x 20", "jpg", JPEGDeclaring(5000, 20), PictureSizeMessage},
        {"JPEG of height 0", "jpg", JPEGDeclaring(5, 0), DamagedPictureMessage},
        {"GIF cut short", "gif", gif.left(40), DamagedPictureMessage},
        {"GIF cut before its frame", "gif", gif.left(25), DamagedPictureMessage},
        {"GIF screen 8192 wide", "gif", hugeGif, PictureSizeMessage},
        {"GIF screen of height 0", "gif", zeroGif, PictureSizeMessage},
        {"PPM cut short", "ppm", QtEncoded("PPM").left(12), DamagedPictureMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap32 b = Previous();
        try {
            LoadPictureFromData(b, c.data, c.ext);
            ADD_FAILURE() << "read without an error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        ExpectUnchanged(b);
    }
}

#ifdef QV_ALLOCATION_HOOKS
namespace {
// The largest single allocation of the thread while it watches, as the
// address sanitizer sees every one. The program's other threads allocate as
// they please meanwhile: only the watching thread's own allocations count.
thread_local bool WatchingAllocations = false;
thread_local size_t LargestAllocation = 0;
void OnAllocation(const volatile void*, size_t size)
{
    if (WatchingAllocations && size > LargestAllocation)
        LargestAllocation = size;
}
void OnRelease(const volatile void*) {}
}  // namespace
#endif

// A chunk of a few bytes that claims about 2 GB is refused without asking
// for that memory.
TEST(PictureFormats, PNGChunksClaimingMoreThanTheFileAreNotTakenIntoMemory)
{
#ifndef QV_ALLOCATION_HOOKS
    GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
#else
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease) != 0;
    ASSERT_TRUE(hooked);
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf"}) {
        SCOPED_TRACE(type);
        // The signature and the header of a real PNG, then the chunk.
        QByteArray data = QtEncoded("PNG").left(33);
        data.append("\x77\x62\x6D\x70", 4);
        data.append(type, 4);
        data.append("dateT20:", 8);
        TBitmap32 b = Previous();
        LargestAllocation = 0;
        WatchingAllocations = true;
        try {
            LoadPictureFromData(b, data, "png");
            ADD_FAILURE() << "read without an error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), DamagedPictureMessage);
        }
        WatchingAllocations = false;
        EXPECT_LT(LargestAllocation, size_t(1) << 20);
        ExpectUnchanged(b);
    }
#endif
}

TEST(PictureFormats, ClipboardPicturesAreHeldToTheSizeLimits)
{
    TBitmap32 b = Previous();
    EXPECT_THROW(AssignClipboardPicture(b, QImage()), EInvalidGraphic);
    EXPECT_THROW(AssignClipboardPicture(b, QImage(MaxPictureSide + 1, 1, QImage::Format_RGB32)), EInvalidGraphic);
    ExpectUnchanged(b);
    QImage rgb(3, 1, QImage::Format_RGB32);
    rgb.fill(QColor(10, 20, 30));
    AssignClipboardPicture(b, rgb);
    ASSERT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(2, 0), Color32(10, 20, 30));
    EXPECT_EQ(b.DrawMode(), dmBlend);
}

TEST(PictureFormats, MutatedFilesGiveAPictureOrAnError)
{
    // Bytes flipped and files cut at random (fixed seed): every reader either
    // gives a picture within the limits or raises one of our errors, and a
    // failure leaves the target as it was. Run under the sanitizers, this
    // also checks that no reader touches memory outside its buffers.
    const QByteArray gif(reinterpret_cast<const char*>(kGIF), sizeof kGIF);
    const struct { const char* ext; QByteArray data; } seeds[] = {
        {"bmp", ToQ(MakeBMP(8))}, {"bmp", ToQ(MakeBMP(4))}, {"bmp", ToQ(MakeBMP(32, false, true))},
        {"bmp", ToQ(MakeBMP(16))}, {"png", QtEncoded("PNG", true)}, {"jpg", QtEncoded("JPEG", false, 80)},
        {"gif", gif},             {"ppm", QtEncoded("PPM")},
    };
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.ext);
        int read = 0;
        for (int round = 0; round < 300; ++round) {
            QByteArray data = seed.data;
            const int flips = 1 + int(next() % 4);
            for (int i = 0; i < flips; ++i)
                data[qsizetype(next() % uint32_t(data.size()))] = char(next());
            if (next() % 4 == 0)
                data.truncate(qsizetype(next() % uint32_t(data.size())));
            TBitmap32 b = Previous();
            try {
                LoadPictureFromData(b, data, seed.ext);
                ++read;
                EXPECT_GE(b.Width(), 1);
                EXPECT_LE(b.Width(), MaxPictureSide);
                EXPECT_GE(b.Height(), 1);
                EXPECT_LE(b.Height(), MaxPictureSide);
            } catch (const Exception&) {
                ExpectUnchanged(b);
            }
        }
        RecordProperty(std::string("read_") + seed.ext, read);
    }
}

TEST(PictureFormats, PNGAndJPEGVariantsMatchQtsOwnReading)
{
    // Grey, palette, 16-bit and progressive variants, each compared with
    // Qt's reader of the same bytes.
    QImage base(9, 7, QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgba(x * 28, y * 36, 255 - x * 20, x == 0 ? 0x80 : 0xFF));
    const struct { const char* what; QImage::Format format; const char* codec; const char* ext; int tolerance; bool progressive; } cases[] = {
        {"grey PNG", QImage::Format_Grayscale8, "PNG", "png", 0, false},
        {"palette PNG", QImage::Format_Indexed8, "PNG", "png", 0, false},
        {"16-bit PNG", QImage::Format_RGBA64, "PNG", "png", 1, false},
        {"grey JPEG", QImage::Format_Grayscale8, "JPEG", "jpeg", 2, false},
        {"progressive JPEG", QImage::Format_RGB32, "JPEG", "jpg", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, c.codec);
        writer.setQuality(90);
        writer.setProgressiveScanWrite(c.progressive);
        ASSERT_TRUE(writer.write(base.convertToFormat(c.format)));
        const QImage reference = QImage::fromData(data, c.codec).convertToFormat(QImage::Format_ARGB32);
        TBitmap32 b;
        LoadPictureFromData(b, data, c.ext);
        ASSERT_EQ(b.Width(), reference.width());
        ASSERT_EQ(b.Height(), reference.height());
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const TColor32 want = reference.pixel(x, y);
                const TColor32 got = b.Pixel(x, y);
                for (int shift : {0, 8, 16, 24})
                    EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), c.tolerance)
                        << x << "," << y << " bits " << shift;
            }
    }
}

// An interlaced PNG (Qt writes none) fills its pixels over seven passes:
// every pixel must come out, none left as the memory held it.
TEST(PictureFormats, InterlacedPNGGivesEveryPixel)
{
    const int w = 11, h = 9;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(20 * x + 1);
            p[1] = uint8_t(25 * y + 2);
            p[2] = uint8_t(7 * x + 11 * y + 3);
        }
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    ASSERT_NE(png, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, size_t n) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = &rgb[size_t(y) * w * 3];
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    ASSERT_EQ(file[28], 1);  // the interlace method of the header

    // A bitmap that held another picture of the same size takes it.
    TBitmap32 b(w, h);
    b.Clear(0xFF5A5A5Au);
    LoadPictureFromData(b, QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())), "png");
    ASSERT_EQ(b.Width(), w);
    ASSERT_EQ(b.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            EXPECT_EQ(b.Pixel(x, y), Color32(p[0], p[1], p[2])) << x << "," << y;
        }
}

TEST(PictureFormats, CMYKJPEGMatchesQtsReading)
{
    // A CMYK JPEG (written by libjpeg with its Adobe marker, as print
    // programs write them): left half red, right half dark blue.
    constexpr int w = 16, h = 8;
    std::vector<uint8_t> samples(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* s = samples.data() + (size_t(y) * w + x) * 4;
            const uint8_t left[4] = {255, 0, 0, 255}, right[4] = {0, 0, 255, 128};
            std::memcpy(s, x < w / 2 ? left : right, 4);
        }
    const test::TBytes jpeg = test::LibjpegEncoded(samples, w, h, 4, JCS_CMYK, 95, false);
    const QByteArray data = ToQ(jpeg);

    const QImage reference = QImage::fromData(data, "JPEG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(reference.isNull());
    TBitmap32 b;
    LoadPictureFromData(b, data, "jpg");
    ASSERT_EQ(b.Width(), w);
    ASSERT_EQ(b.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor32 want = reference.pixel(x, y);
            const TColor32 got = b.Pixel(x, y);
            EXPECT_EQ(AlphaComponent(got), 255u);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 1) << x << "," << y;
        }
    EXPECT_NEAR(int(RedComponent(b.Pixel(2, 2))), 255, 6);
    EXPECT_NEAR(int(GreenComponent(b.Pixel(2, 2))), 0, 6);
}

// ---- Hostile files ------------------------------------------------------------

namespace {

using test::RepeatedCodes;
using test::RunLengthBMP;

// The colour of palette entry i of the run-length bitmaps.
TColor32 PaletteColor(unsigned i)
{
    return Color32(test::PaletteRed(i), test::PaletteGreen(i), test::PaletteBlue(i));
}

}  // namespace

// Runs and moves of a run-length bitmap never lead outside the picture,
// whatever their counters add up to: a run past the right edge writes the
// pixels left in its row and no more, a move past it leaves nothing to
// write in that row, and the work is one step per code plus one per pixel
// written. About 16.8 MB of runs without an end of line (more columns than
// an int holds) are read when they end with the picture's end, refused as
// damaged when they do not.
TEST(PictureFormats, RunLengthCodesStayInsideThePicture)
{
    constexpr int kSide = 64;
    struct Case {
        const char* What;
        int Width, Height;
        bool Four;
        test::TBytes Data;
        // Palette index of each pixel, top row first; empty when refused.
        std::vector<std::vector<unsigned>> Rows;
    };
    const std::vector<unsigned> noneWritten(4, 0);
    const Case cases[] = {
        {"a run past the right edge stays in its row", 4, 2, false, {6, 1, 0, 0, 2, 2, 0, 1},
         {{2, 2, 0, 0}, {1, 1, 1, 1}}},
        {"a literal run past the right edge stays in its row", 4, 2, false, {0, 6, 1, 2, 3, 4, 5, 6, 0, 1},
         {noneWritten, {1, 2, 3, 4}}},
        {"a move past the right edge leaves the row", 4, 2, false, {0, 2, 200, 0, 3, 5, 0, 0, 1, 7, 0, 1},
         {{7, 0, 0, 0}, noneWritten}},
        {"a move then a run", 4, 2, false, {0, 2, 1, 1, 2, 3, 0, 1}, {{0, 3, 3, 0}, noneWritten}},
        {"four-bit runs alternate their two indices", 5, 1, true, {5, 0x12, 0, 1}, {{1, 2, 1, 2, 1}}},
        {"four-bit runs past the right edge", 3, 1, true, {255, 0x34, 0, 1}, {{3, 4, 3}}},
        {"a move below the last row", 4, 2, false, {0, 2, 0, 3, 1, 1, 0, 1}, {}},
        {"eight-bit runs past any int, then the end", kSide, kSide, false,
         RepeatedCodes({255, 9}, test::kRunsPastAnyInt, true),
         {std::vector<unsigned>(kSide, 0), std::vector<unsigned>(kSide, 9)}},
        {"eight-bit runs past any int, no end", kSide, kSide, false,
         RepeatedCodes({255, 9}, test::kRunsPastAnyInt, false), {}},
        {"four-bit runs past any int, then the end", kSide, kSide, true,
         RepeatedCodes({255, 0x5A}, test::kRunsPastAnyInt, true),
         {std::vector<unsigned>(kSide, 0), {}}},
        {"moves along a row past any int, then the end", kSide, kSide, false,
         RepeatedCodes({0, 2, 255, 0}, test::kRunsPastAnyInt, true), {std::vector<unsigned>(kSide, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The decoder's own count of its work.
        std::vector<uint8_t> indices;
        uint64_t steps = 0;
        bool decoded = true;
        try {
            steps = DecodeBitmapRLE(c.Data.data(), c.Data.size(), c.Width, c.Height, c.Four, indices);
        } catch (const EInvalidGraphic& e) {
            decoded = false;
            EXPECT_STREQ(e.what(), DamagedPictureMessage);
        }
        EXPECT_LE(steps, c.Data.size() / 2 + uint64_t(c.Width) * uint64_t(c.Height));
        EXPECT_EQ(decoded, !c.Rows.empty());

        // The whole file through the registry: the picture, or the French
        // message and the previous picture.
        const test::TBytes file = RunLengthBMP(c.Width, c.Height, c.Four, c.Data);
        TBitmap32 b = Previous();
        try {
            LoadPictureFromData(b, ToQ(file), "bmp");
            ASSERT_FALSE(c.Rows.empty()) << "read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_TRUE(c.Rows.empty()) << e.what();
            EXPECT_STREQ(e.what(), DamagedPictureMessage);
            ExpectUnchanged(b);
            continue;
        }
        ASSERT_EQ(b.Width(), c.Width);
        ASSERT_EQ(b.Height(), c.Height);
        // The rows given, from the top; the four-bit long runs alternate.
        for (size_t y = 0; y < c.Rows.size(); ++y) {
            const int row = c.Rows.size() == 2 && c.Height == kSide && y == 1 ? kSide - 1 : int(y);
            for (int x = 0; x < c.Width; ++x) {
                unsigned want = 0;
                if (!c.Rows[y].empty())
                    want = c.Rows[y][size_t(x)];
                else
                    want = x % 2 == 0 ? 5 : 10;
                EXPECT_EQ(b.Pixel(x, row), PaletteColor(want)) << x << "," << row;
            }
        }
    }
}

// Reading stops once the last row is read: a 40 MB file holding one pixel,
// whose compressed data then goes on to inflate to about 40 GB, is read from
// its first few kilobytes.
TEST(PictureFormats, PNGReadingStopsAtTheLastRow)
{
    const test::TBytes png = test::PNGWithHugeTail(200, 100, 50, size_t(40) << 20);
    ASSERT_GE(png.size(), size_t(40) << 20);
    TBitmap32 b = Previous();
    const size_t read = ReadPNGPicture(png.data(), png.size(), b);
    EXPECT_LT(read, size_t(64) << 10);
    ASSERT_EQ(b.Width(), 1);
    ASSERT_EQ(b.Height(), 1);
    EXPECT_EQ(b.Pixel(0, 0), Color32(200, 100, 50));
}

// A JPEG that the decoder reads whole with warnings only (stray bytes before
// a marker, as cameras and editors leave them) is read, with the picture of
// the clean file; one that ends before its picture stays refused.
TEST(PictureFormats, JPEGWithWarningsIsRead)
{
    const QByteArray clean = QtEncoded("JPEG", false, 90);
    TBitmap32 expected;
    LoadPictureFromData(expected, clean, "jpg");
    ASSERT_TRUE(clean.endsWith("\xFF\xD9"));
    // The first marker after the start of image: the tables.
    const qsizetype tables = clean.indexOf("\xFF\xDB");
    ASSERT_GT(tables, 0);
    const struct { const char* what; QByteArray data; } cases[] = {
        {"stray bytes before the end marker", clean.left(clean.size() - 2) + QByteArray("\x12\x34\x56\xFF\xD9", 5)},
        {"stray bytes before the tables", clean.left(tables) + QByteArray("\x00\x01\x02\x03", 4) + clean.mid(tables)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap32 b = Previous();
        LoadPictureFromData(b, c.data, "jpg");
        ASSERT_EQ(b.Width(), expected.Width());
        ASSERT_EQ(b.Height(), expected.Height());
        EXPECT_TRUE(std::equal(b.Bits(), b.Bits() + b.Width() * b.Height(), expected.Bits()));
    }
    TBitmap32 b = Previous();
    EXPECT_THROW(LoadPictureFromData(b, clean.left(clean.size() / 2), "jpg"), EInvalidGraphic);
    ExpectUnchanged(b);
}

namespace {

// The pixels of a colour JPEG as libjpeg gives them with every scan read,
// which is how the reader decoded before it counted scans.
std::vector<TColor32> PlainlyDecoded(const test::TBytes& jpeg, int* width, int* height)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    std::vector<uint8_t> row(size_t(*width) * 3);
    std::vector<TColor32> pixels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        for (int x = 0; x < *width; ++x)
            pixels.push_back(Color32(row[3 * size_t(x)], row[3 * size_t(x) + 1], row[3 * size_t(x) + 2], 255));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

}  // namespace

// Each scan makes the decoder go over the whole picture, whatever it holds:
// a JPEG of more than MaxJPEGScans scans is refused with the damaged-picture
// message as soon as the scan past the limit begins (the count of scans the
// decoder began stops there, however many follow), and the previous picture
// stays. An ordinary progressive JPEG, and the same padded with empty scans
// up to the limit, read with the pixels libjpeg gives them.
TEST(PictureFormats, JPEGScansPastTheLimitAreRefusedBeforeTheyAreRead)
{
    const test::TBytes ordinary = test::ProgressiveJPEG(64, 48);
    int width = 0, height = 0;
    const std::vector<TColor32> expected = PlainlyDecoded(ordinary, &width, &height);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    constexpr int kOrdinaryScans = 10;
    const struct {
        const char* What;
        test::TBytes File;
        int64_t Scans;  // begun by the decoder
        bool Read;
    } cases[] = {
        {"libjpeg's progression", ordinary, kOrdinaryScans, true},
        {"empty scans up to the limit", test::WithEmptyScans(ordinary, MaxJPEGScans - kOrdinaryScans), MaxJPEGScans,
         true},
        {"one scan past the limit", test::WithEmptyScans(ordinary, MaxJPEGScans - kOrdinaryScans + 1),
         MaxJPEGScans + 1, false},
        {"hundreds of scans past the limit", test::WithEmptyScans(ordinary, MaxJPEGScans + 300), MaxJPEGScans + 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TBitmap32 b = Previous();
        const int64_t before = JPEGScansBegun();
        try {
            LoadPictureFromData(b, ToQ(c.File), "jpg");
            EXPECT_TRUE(c.Read) << "read";
            ASSERT_EQ(b.Width(), width);
            ASSERT_EQ(b.Height(), height);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), b.Bits()));
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.Read) << e.what();
            EXPECT_STREQ(e.what(), DamagedPictureMessage);
            ExpectUnchanged(b);
        }
        EXPECT_EQ(JPEGScansBegun() - before, c.Scans);
    }
}

// Only the first frame of a GIF is decoded: the reader's count of the pixels
// it decoded is that frame's, however many frames follow, and what follows
// it is not read, so damage there goes unnoticed. The picture is the one
// the single frame gives (here the frame Pillow and gifsicle wrote for the
// transparency test: transparent pixels and the uncovered screen with alpha
// 0, white once composed).
TEST(PictureFormats, GIFPictureDecodesOnlyItsFirstFrame)
{
    TBitmap32 single;
    LoadPictureFromFile(single, QStringLiteral(QV_TEST_DATA_DIR "/pictures/transparent-offset.gif"));
    ASSERT_EQ(single.Width(), 6);
    ASSERT_EQ(single.Height(), 4);

    // The same frame at (1, 1), then three frames covering the 6 x 4 screen.
    using test::RGBColor;
    TGIFImage animation;
    TGIFSubImage* first = test::AddFrame(animation, 1, 1, 4, 2, {0, 1, 2, 1, 3, 1, 0, 2},
                                         {RGBColor(255, 0, 0), RGBColor(0, 0, 0), RGBColor(0, 0, 255),
                                          RGBColor(10, 20, 30)});
    auto* control = new TGIFGraphicControlExtension(first);
    first->FFrameExtensions->AppendItem(control);
    control->SetTransparentIndex(1);
    control->SetTransparentFlag(true);
    for (int i = 0; i < 3; ++i)
        test::AddFrame(animation, 0, 0, 6, 4, std::vector<uint8_t>(24, uint8_t(i % 2)),
                       {RGBColor(0, 200, 0), RGBColor(90, 90, 90)});
    const Bytes whole = test::Save(animation);
    const Bytes lastCut(whole.begin(), whole.end() - 6);

    const struct { const char* What; Bytes File; bool Damaged; } cases[] = {
        {"four frames", whole, false},
        {"the last frame cut short", lastCut, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Read whole by the GIF unit, as the player reads it: four frames,
        // the last one damaged (an error or a warning) when cut.
        TGIFImage all;
        bool damaged = false;
        all.OnGIFWarning = [&damaged](TPersistent*, int, const std::string&) { damaged = true; };
        try {
            test::Load(all, c.File);
            EXPECT_EQ(all.Frames()->ItemCount(), 4);
        } catch (const GIFException&) {
            damaged = true;
        }
        EXPECT_EQ(damaged, c.Damaged);

        TBitmap32 b = Previous();
        EXPECT_EQ(ReadGIFPicture(c.File.data(), c.File.size(), b), 4 * 2);
        ASSERT_EQ(b.Width(), 6);
        ASSERT_EQ(b.Height(), 4);
        for (int i = 0; i < 6 * 4; ++i) {
            const TColor32 want = single.Bits()[i];
            const TColor32 got = b.Bits()[i];
            EXPECT_EQ(AlphaComponent(got), AlphaComponent(want)) << i;
            if (AlphaComponent(want) != 0) {
                EXPECT_EQ(got, want) << i;
            }
        }
        TBitmap32 composed = single;
        ComposeOntoWhite(composed);
        ComposeOntoWhite(b);
        EXPECT_TRUE(std::equal(b.Bits(), b.Bits() + 6 * 4, composed.Bits()));
    }
}
