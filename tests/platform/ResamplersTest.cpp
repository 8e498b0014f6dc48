#include "common/CoordinateBitmap.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Resamplers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

using test::Coordinates;
using test::SourceX;
using test::SourceY;

TBitmap32 Stretch(const TBitmap32& src, int W, int H, TColor32 ground)
{
    TBitmap32 b(W, H);
    b.Clear(ground);
    b.Draw(Rect(0, 0, W, H), src.BoundsRect(), src);
    return b;
}

TBitmap32 WithLanczos(TBitmap32 b)
{
    auto r = std::make_unique<TKernelResampler>();
    r->SetKernel(std::make_unique<TLanczosKernel>());
    r->SetTableSize(32);
    b.SetResampler(std::move(r));
    return b;
}

}  // namespace

TEST(LanczosTest, KernelValues)
{
    const TLanczosKernel k;
    EXPECT_EQ(k.Width(), 3);
    EXPECT_DOUBLE_EQ(k.Filter(0), 1.0);
    for (double x : {1.0, 2.0, 3.0, -1.0, 4.5})
        EXPECT_NEAR(k.Filter(x), 0.0, 1e-12) << x;
    EXPECT_NEAR(k.Filter(0.5), 0.6079271, 1e-6);  // sinc(1/2) sinc(1/6)
    EXPECT_NEAR(k.Filter(-0.5), k.Filter(0.5), 1e-15);
    EXPECT_LT(k.Filter(1.5), 0);                 // the negative lobe
}

TEST(LanczosTest, TinyKnownCases)
{
    // A single colour stays that colour at every size, up and down.
    TBitmap32 flat(5, 3);
    flat.Clear(0xFF3C78B4u);
    flat = WithLanczos(flat);
    for (auto [W, H] : {std::pair{5, 3}, {1, 1}, {10, 6}, {3, 7}, {96, 30}, {2, 1}}) {
        SCOPED_TRACE(testing::Message() << W << "x" << H);
        const TBitmap32 b = Stretch(flat, W, H, 0xFF000000u);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(b.Pixel(x, y), 0xFF3C78B4u) << x << "," << y;
    }

    // The same size copies exactly.
    TBitmap32 src(4, 3);
    for (int i = 0; i < 12; ++i)
        src.Bits()[i] = Color32(uint8_t(i * 20), uint8_t(255 - i * 20), uint8_t(i * 7));
    src = WithLanczos(src);
    const TBitmap32 same = Stretch(src, 4, 3, 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(same.Bits()[i], src.Bits()[i]) << i;

    // Two columns black and white, doubled: symmetric around the middle,
    // the outer columns stay near their colour, the ringing is clamped.
    TBitmap32 bw(2, 1);
    bw.SetPixel(0, 0, 0xFF000000u);
    bw.SetPixel(1, 0, 0xFFFFFFFFu);
    bw = WithLanczos(bw);
    const TBitmap32 d = Stretch(bw, 4, 1, 0xFF808080u);
    EXPECT_LT(RedComponent(d.Pixel(0, 0)), 40);
    EXPECT_GT(RedComponent(d.Pixel(3, 0)), 215);
    EXPECT_EQ(RedComponent(d.Pixel(0, 0)) + RedComponent(d.Pixel(3, 0)), 255);
    EXPECT_EQ(RedComponent(d.Pixel(1, 0)) + RedComponent(d.Pixel(2, 0)), 255);
    EXPECT_LT(RedComponent(d.Pixel(1, 0)), RedComponent(d.Pixel(2, 0)));

    // Reducing a 2 x 2 checkerboard to one pixel gives the middle grey.
    TBitmap32 cb(2, 2);
    cb.SetPixel(0, 0, 0xFF000000u);
    cb.SetPixel(1, 1, 0xFF000000u);
    cb.SetPixel(1, 0, 0xFFFFFFFFu);
    cb.SetPixel(0, 1, 0xFFFFFFFFu);
    cb = WithLanczos(cb);
    const TBitmap32 one = Stretch(cb, 1, 1, 0);
    EXPECT_NEAR(RedComponent(one.Pixel(0, 0)), 128, 1);
}

TEST(LanczosTest, BlendModeMixesWithTheGround)
{
    // A shape resized as a picture item: blend mode over a white ground, so
    // transparent parts come out white and opaque parts keep their colour.
    TBitmap32 shape(48, 48);
    shape.Clear(0x00000000u);
    shape.FillRectS(0, 0, 48, 24, 0xFFFF0000u);
    shape.SetDrawMode(dmBlend);
    shape = WithLanczos(shape);
    const TBitmap32 b = Stretch(shape, 96, 30, 0xFFFFFFFFu);
    ASSERT_EQ(b.Width(), 96);
    ASSERT_EQ(b.Height(), 30);
    EXPECT_EQ(b.Pixel(40, 2), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(40, 28), 0xFFFFFFFFu);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(AlphaComponent(b.Pixel(x, y)), 255);
}

TEST(StretchTest, NearestAndDraftResamplers)
{
    const TBitmap32 src = Coordinates(2, 2);
    const TBitmap32 up = Stretch(src, 4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(SourceX(up.Pixel(x, y)), x / 2);
            EXPECT_EQ(SourceY(up.Pixel(x, y)), y / 2);
        }
    // The draft resampler averages what a reduced pixel covers.
    TBitmap32 pair(2, 1);
    pair.SetPixel(0, 0, 0xFF000000u);
    pair.SetPixel(1, 0, 0xFFFEFEFEu);
    pair.SetResampler(std::make_unique<TDraftResampler>());
    EXPECT_EQ(Stretch(pair, 1, 1, 0).Pixel(0, 0), 0xFF7F7F7Fu);
    // Stretched partly off the target: clipped, nothing else touched.
    TBitmap32 b(3, 3);
    b.Clear(0xFF111111u);
    b.Draw(Rect(-3, 1, 3, 7), src.BoundsRect(), src);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF111111u);
    EXPECT_EQ(SourceX(b.Pixel(0, 1)), 1);
    EXPECT_EQ(b.Pixel(2, 2) & 0xFF000000u, 0xFF000000u);
}
