#include "platform/graphics/Bitmap32.h"
#include "pictures/PictureFormats.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <iterator>
#include <vector>

using namespace qv;

namespace {

// A bitmap whose every pixel is distinct: alpha ff, red = x, green = y.
TBitmap32 Numbered(int w, int h, uint8_t blue = 0)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), blue));
    return b;
}

// The set pixels of a bitmap cleared to 0, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> SetPixels(const TBitmap32& b)
{
    std::vector<std::pair<int, int>> r;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != 0)
                r.emplace_back(x, y);
    return r;
}

}  // namespace

TEST(BlendTest, ExactAtTheEndsAndHalfwayBetween)
{
    const TColor32 colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF123456u, 0x80FEDCBAu, 0x00000000u, 0xFF7F8081u};
    for (TColor32 s : colours) {
        for (TColor32 d : colours) {
            SCOPED_TRACE(testing::Message() << std::hex << s << " over " << d);
            EXPECT_EQ(BlendPixel(s, d, 0), d);
            EXPECT_EQ(BlendPixel(s, d, 255), SetAlpha(s, 255));
            // Every channel lies between the two ends, for every alpha.
            for (unsigned a = 0; a <= 255; a += 15) {
                const TColor32 m = BlendPixel(s, d, a);
                EXPECT_GE(RedComponent(m), std::min(RedComponent(s), RedComponent(d)));
                EXPECT_LE(RedComponent(m), std::max(RedComponent(s), RedComponent(d)));
                EXPECT_GE(BlueComponent(m), std::min(BlueComponent(s), BlueComponent(d)));
                EXPECT_LE(BlueComponent(m), std::max(BlueComponent(s), BlueComponent(d)));
            }
        }
    }
    // About s * a / 255 + d * (255 - a) / 255, rounded.
    EXPECT_EQ(RedComponent(BlendPixel(0xFFFF0000u, 0xFF000000u, 128)), 128);
    EXPECT_EQ(RedComponent(BlendPixel(0xFFFF0000u, 0xFF000000u, 127)), 127);
    EXPECT_EQ(RedComponent(BlendPixel(0xFF000000u, 0xFFFF0000u, 17)), 238);
    // Over an opaque target the result stays opaque.
    EXPECT_EQ(AlphaComponent(BlendPixel(0xFF102030u, 0xFF000000u, 77)), 255);
}

TEST(BlendTest, MasterAlphaScalesThePixelAlpha)
{
    struct Case { unsigned pixel, master, expected; };
    const Case cases[] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {255, 17, 17}, {17, 255, 17},
                          {128, 128, 64}, {255, 238, 238}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel << " x " << c.master);
        EXPECT_EQ(ScaleAlpha(c.pixel, c.master), c.expected);
    }
}

TEST(DrawTest, DrawModesAndMasterAlpha)
{
    TBitmap32 dst(3, 1);
    TBitmap32 src(3, 1);
    src.SetPixel(0, 0, 0x00FF0000u);  // transparent red
    src.SetPixel(1, 0, 0xFF00FF00u);  // opaque green
    src.SetPixel(2, 0, 0x800000FFu);  // half blue

    struct Case {
        TDrawMode mode;
        unsigned master;
        TColor32 expected[3];
    };
    const TColor32 ground = 0xFF202020u;
    const Case cases[] = {
        // Opaque: pixels replace, alpha included, whatever the master alpha.
        {dmOpaque, 255, {0x00FF0000u, 0xFF00FF00u, 0x800000FFu}},
        {dmOpaque, 0, {0x00FF0000u, 0xFF00FF00u, 0x800000FFu}},
        // Blend: alpha 0 leaves the target, alpha 255 gives the source.
        {dmBlend, 255, {ground, 0xFF00FF00u, BlendPixel(0x800000FFu, ground, 128)}},
        {dmBlend, 0, {ground, ground, ground}},
        {dmBlend, 128, {ground, BlendPixel(0xFF00FF00u, ground, 128), BlendPixel(0x800000FFu, ground, 64)}},
        // Transparent: the outer colour (green here) is skipped.
        {dmTransparent, 255, {0x00FF0000u, ground, 0x800000FFu}},
    };
    src.SetOuterColor(0xFF00FF00u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " master " << c.master);
        dst.Clear(ground);
        src.SetDrawMode(c.mode);
        src.SetMasterAlpha(c.master);
        dst.Draw(0, 0, src);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.Pixel(x, 0), c.expected[x]) << "x " << x;
    }
}

// Blending a whole bitmap gives, pixel for pixel, what MergePixel gives:
// also where source and target agree (opaque or not), whatever the master
// alpha.
TEST(DrawTest, BlendingEqualsMergePixelEverywhere)
{
    const TColor32 colours[] = {0xFF3366CCu, 0xFFCC6633u, 0x803366CCu, 0x00CC6633u, 0xFFFFFFFFu, 0x01000000u};
    const int n = int(std::size(colours));
    TBitmap32 src(n, n);
    TBitmap32 ground(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            src.SetPixel(x, y, colours[x]);
            ground.SetPixel(x, y, colours[y]);
        }
    src.SetDrawMode(dmBlend);
    for (unsigned master : {0u, 1u, 100u, 254u, 255u}) {
        src.SetMasterAlpha(master);
        TBitmap32 dst(ground);
        dst.Draw(0, 0, src);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                EXPECT_EQ(dst.Pixel(x, y), MergePixel(dmBlend, master, 0, colours[x], colours[y]))
                    << "master " << master << " at " << x << ", " << y;
    }
}

TEST(DrawTest, AccumulatedFadeStartsAndEndsExactly)
{
    // The fade transition draws the old picture over the new one with master
    // alpha 17 x i, accumulating; i = 0 must leave the new picture as it is.
    TBitmap32 n(4, 2);
    n.Clear(0xFF3366CCu);
    TBitmap32 o(4, 2);
    o.Clear(0xFFCC6633u);
    o.SetDrawMode(dmBlend);
    o.SetMasterAlpha(0);
    n.Draw(0, 0, o);
    EXPECT_EQ(n.Pixel(3, 1), 0xFF3366CCu);
    o.SetMasterAlpha(255);
    n.Draw(0, 0, o);
    EXPECT_EQ(n.Pixel(0, 0), 0xFFCC6633u);
}

TEST(DrawTest, SourceRectangleAndClipping)
{
    const TBitmap32 src = Numbered(4, 3, 1);
    struct Case {
        int x, y;
        TRect srcRect;
        int dx, dy;       // a target pixel to check
        int sx, sy;       // the source pixel expected there, or -1 for untouched
    };
    const Case cases[] = {
        {0, 0, Rect(0, 0, 4, 3), 3, 2, 3, 2},
        {1, 1, Rect(1, 1, 3, 3), 1, 1, 1, 1},     // source rectangle lands at (x, y)
        {1, 1, Rect(1, 1, 3, 3), 2, 2, 2, 2},
        {1, 1, Rect(1, 1, 3, 3), 3, 1, -1, -1},   // outside the source rectangle
        {-2, -1, Rect(0, 0, 4, 3), 0, 0, 2, 1},   // clipped at the left and top
        {-2, -1, Rect(0, 0, 4, 3), 1, 1, 3, 2},
        {-2, -1, Rect(0, 0, 4, 3), 2, 0, -1, -1},
        {3, 2, Rect(0, 0, 4, 3), 4, 3, 1, 1},     // clipped at the right and bottom
        {0, 0, Rect(-1, -1, 2, 2), 1, 1, 0, 0},   // rectangle sticking out of the source
        {0, 0, Rect(-1, -1, 2, 2), 0, 0, -1, -1},
        {100, 100, Rect(0, 0, 4, 3), 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw at " << c.x << "," << c.y << " check " << c.dx << "," << c.dy);
        TBitmap32 dst(5, 4);
        dst.Clear(0xFFEEEEEEu);
        dst.Draw(c.x, c.y, c.srcRect, src);
        const TColor32 expected = c.sx < 0 ? 0xFFEEEEEEu : src.Pixel(c.sx, c.sy);
        EXPECT_EQ(dst.Pixel(c.dx, c.dy), expected);
    }
}

TEST(DrawTest, DrawingOntoItself)
{
    TBitmap32 b = Numbered(3, 1);
    b.Draw(1, 0, Rect(0, 0, 2, 1), b);
    EXPECT_EQ(b.Pixel(1, 0), Color32(0, 0, 0));
    EXPECT_EQ(b.Pixel(2, 0), Color32(1, 0, 0));
}

TEST(FillTest, EndCoordinatesExcludedAndClipped)
{
    struct Case { int x1, y1, x2, y2; int count; };
    const Case cases[] = {
        {0, 0, 4, 3, 12}, {1, 1, 3, 2, 2}, {2, 2, 2, 3, 0}, {-5, -5, 1, 1, 1}, {3, 2, 99, 99, 1},
        {3, 3, 1, 1, 0},  // reversed rectangle fills nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        TBitmap32 b(4, 3);
        b.Clear(0);
        b.FillRectS(c.x1, c.y1, c.x2, c.y2, 0xFF0000FFu);
        EXPECT_EQ(int(SetPixels(b).size()), c.count);
    }
}

TEST(Bitmap32Test, SizeAndPixels)
{
    TBitmap32 b(3, 2);
    b.Clear(0xFF112233u);
    b.SetSize(3, 2);  // same size keeps the pixels
    EXPECT_EQ(b.Pixel(2, 1), 0xFF112233u);
    b.SetHeight(3);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.Pixel(2, 1), 0u);
    b.SetSize(-4, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);

    TBitmap32 c(2, 2);
    c.Clear(0xFF010203u);
    c.SetOuterColor(0x12345678u);
    c.SetPixelS(5, 5, 0);  // ignored
    c.SetPixelS(1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(c.Pixel(1, 1), 0xFFFFFFFFu);

    // A size that cannot be allocated raises and keeps the bitmap.
    EXPECT_THROW(c.SetSize(999999999, 999999), EOutOfMemory);
    EXPECT_EQ(c.Width(), 2);
    EXPECT_EQ(c.Pixel(1, 1), 0xFFFFFFFFu);
}

// Sizing for a caller that writes every pixel: the same size keeps the
// pixels and the memory, a new size gives that size, and a size that cannot
// be allocated raises and keeps the bitmap.
TEST(Bitmap32Test, PreparingForWritingSizesWithoutClearing)
{
    TBitmap32 b = Numbered(4, 3);
    const TColor32* memory = b.Bits();
    b.PrepareForWriting(4, 3);
    EXPECT_EQ(b.Bits(), memory);
    EXPECT_EQ(b.Pixel(3, 2), Color32(3, 2, 0));
    b.PrepareForWriting(5, -2);
    EXPECT_TRUE(b.Empty());
    b.PrepareForWriting(6, 7);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Height(), 7);
    b.Clear(0xFF010203u);
    EXPECT_THROW(b.PrepareForWriting(999999999, 999999), EOutOfMemory);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Pixel(5, 6), 0xFF010203u);
}

TEST(Bitmap32Test, AssignCopiesPixelsAndDrawingProperties)
{
    TBitmap32 a = Numbered(3, 2);
    a.SetDrawMode(dmBlend);
    a.SetMasterAlpha(77);
    a.SetOuterColor(0x7FFFFFFFu);
    a.SetCombineMode(cmMerge);
    a.SetWrapMode(wmRepeat);
    auto kr = std::make_unique<TKernelResampler>();
    kr->SetTableSize(32);
    a.SetResampler(std::move(kr));
    a.Font().SetName("Arial");
    a.Font().SetSize(20);

    TBitmap32 b;
    b.Assign(a);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(2, 1), a.Pixel(2, 1));
    EXPECT_EQ(b.DrawMode(), dmBlend);
    EXPECT_EQ(b.MasterAlpha(), 77u);
    EXPECT_EQ(b.OuterColor(), 0x7FFFFFFFu);
    EXPECT_EQ(b.CombineMode(), cmMerge);
    EXPECT_EQ(b.WrapMode(), wmRepeat);
    EXPECT_EQ(b.ResamplerClassName(), "TKernelResampler");
    EXPECT_EQ(b.Font(), a.Font());
    // The copy is independent.
    b.SetPixel(0, 0, 0);
    EXPECT_NE(a.Pixel(0, 0), 0u);
    dynamic_cast<TKernelResampler&>(b.Resampler()).SetTableSize(8);
    EXPECT_EQ(dynamic_cast<const TKernelResampler&>(a.Resampler()).TableSize(), 32);

    TBitmap32 c(a);
    EXPECT_EQ(c.Pixel(1, 1), a.Pixel(1, 1));
    c.Delete();
    EXPECT_TRUE(c.Empty());
    EXPECT_EQ(c.DrawMode(), dmBlend);

    // A bitmap with as many pixels takes the copy in its own memory, in
    // the source's shape.
    TBitmap32 e(2, 3);
    const TColor32* memory = e.Bits();
    e.Assign(a);
    EXPECT_EQ(e.Bits(), memory);
    EXPECT_EQ(e.Width(), 3);
    EXPECT_EQ(e.Height(), 2);
    EXPECT_EQ(e.Pixel(2, 1), a.Pixel(2, 1));
    EXPECT_EQ(e.DrawMode(), dmBlend);

    TBitmap32 d;
    EXPECT_EQ(d.ResamplerClassName(), "TNearestResampler");
    EXPECT_EQ(d.DrawMode(), dmOpaque);
    EXPECT_EQ(d.MasterAlpha(), 255u);
}

TEST(Bitmap32Test, QImageRoundTripKeepsAlpha)
{
    TBitmap32 a = Numbered(5, 4);
    a.SetPixel(1, 1, 0x40FF8000u);
    TBitmap32 b;
    b.Assign(a.ToQImage());
    ASSERT_EQ(b.Width(), 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.Pixel(x, y), a.Pixel(x, y));
}


TEST(Bitmap32Test, LoadingPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 255));
    image.setPixel(2, 1, qRgba(200, 100, 50, 128));
    const QString png = dir.filePath("p.png");
    ASSERT_TRUE(image.save(png));

    TBitmap32 b;
    LoadPictureFromFile(b, png);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(b.Pixel(2, 1), 0x80C86432u);

    // Failures raise and keep the picture that was there.
    const QString junk = dir.filePath("junk.xyz");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    EXPECT_THROW(LoadPictureFromFile(b, junk), EInvalidGraphic);
    EXPECT_THROW(LoadPictureFromFile(b, dir.filePath("missing.png")), EFOpenError);
    QImage big(MaxPictureSide + 1, 1, QImage::Format_RGB32);
    big.fill(Qt::white);
    const QString bigFile = dir.filePath("big.png");
    ASSERT_TRUE(big.save(bigFile));
    EXPECT_THROW(LoadPictureFromFile(b, bigFile), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF0A141Eu);

    // From bytes in memory, the extension choosing the reader.
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    TBitmap32 c;
    LoadPictureFromData(c, bytes, QStringLiteral("png"));
    EXPECT_EQ(c.Width(), 3);
    EXPECT_EQ(c.Pixel(2, 1), 0x80C86432u);
}
