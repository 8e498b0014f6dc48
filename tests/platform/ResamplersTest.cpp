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

// A w x h picture of scattered colours and alphas (every channel from a
// fixed sequence), so that every weight of a resample shows in its bytes.
TBitmap32 Scattered(int w, int h, uint32_t seed)
{
    TBitmap32 b(w, h);
    uint32_t x = seed;
    for (int i = 0; i < w * h; ++i) {
        x = x * 1664525u + 1013904223u;
        b.Bits()[i] = x;
    }
    return b;
}

// FNV-1a over the size and the pixels.
uint64_t Digest(const TBitmap32& b)
{
    uint64_t h = 14695981039346656037ull;
    const auto add = [&h](uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    add(uint32_t(b.Width()));
    add(uint32_t(b.Height()));
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        add(b.Bits()[i]);
    return h;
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

TEST(StretchTest, ResampledBytesStayAsPinned)
{
    // Each resampler's output, byte for byte, as first written: up and down,
    // to the largest picture side on either axis, from a part of the source,
    // partly off the target, in every drawing mode; and the same when put
    // down a band of rows at a time.
    enum TKind { kLanczos, kDraft, kNearest };
    const struct {
        TKind kind;
        int sw, sh;
        TDrawMode mode;
        TRect from, to;  // source part, target rectangle
        int W, H;        // target bitmap
        uint64_t digest;
    } cases[] = {
        {kLanczos, 5, 3, dmOpaque, {0, 0, 5, 3}, {0, 0, 1, 1}, 1, 1, 0x7299ab7d732de161ull},
        {kLanczos, 5, 3, dmOpaque, {0, 0, 5, 3}, {0, 0, 2, 1}, 2, 1, 0x536e74676e47d67dull},
        {kLanczos, 5, 3, dmOpaque, {0, 0, 5, 3}, {0, 0, 3, 7}, 3, 7, 0x1bad454626cd6c39ull},
        {kLanczos, 5, 3, dmBlend, {0, 0, 5, 3}, {0, 0, 10, 6}, 10, 6, 0xa3b9bfc3f2e403e0ull},
        {kLanczos, 5, 3, dmBlend, {0, 0, 5, 3}, {0, 0, 96, 30}, 96, 30, 0x6981ddda51715f7ull},
        {kLanczos, 48, 48, dmBlend, {0, 0, 48, 48}, {0, 0, 96, 30}, 96, 30, 0xa1b20ffed0c4af6bull},
        {kLanczos, 48, 48, dmBlend, {0, 0, 48, 48}, {0, 0, 100, 48}, 100, 48, 0x22d8861a567695bbull},
        {kLanczos, 48, 48, dmBlend, {0, 0, 48, 48}, {0, 0, 50, 48}, 50, 48, 0xb0899dd55300fa1ull},
        {kLanczos, 48, 48, dmBlend, {0, 0, 48, 48}, {0, 0, 50, 4096}, 50, 4096, 0xfbc50bbbb27f088dull},
        {kLanczos, 48, 48, dmBlend, {0, 0, 48, 48}, {0, 0, 50, 1}, 50, 1, 0x19f432d21dabb795ull},
        {kLanczos, 60, 40, dmBlend, {0, 0, 60, 40}, {0, 0, 4096, 97}, 4096, 97, 0xbd819fcdbb144187ull},
        {kLanczos, 60, 40, dmOpaque, {0, 0, 60, 40}, {0, 0, 409, 4096}, 409, 4096, 0xa09a707a61f418fbull},
        {kLanczos, 301, 203, dmBlend, {0, 0, 301, 203}, {0, 0, 61, 45}, 61, 45, 0x3b02d7e5a49a5ee4ull},
        {kLanczos, 301, 203, dmOpaque, {0, 0, 301, 203}, {0, 0, 1000, 7}, 1000, 7, 0xa015bbc5ce3a9741ull},
        {kLanczos, 301, 203, dmTransparent, {17, 9, 250, 160}, {-40, -13, 140, 91}, 120, 70, 0xe66781e84b378c9cull},
        {kDraft, 60, 40, dmOpaque, {0, 0, 60, 40}, {0, 0, 30, 20}, 30, 20, 0x13ea431d867f854full},  // halves: ties to even
        {kDraft, 301, 203, dmBlend, {0, 0, 301, 203}, {0, 0, 61, 45}, 61, 45, 0x405f92f6205e6386ull},
        {kDraft, 301, 203, dmOpaque, {3, 5, 301, 203}, {-7, 2, 600, 33}, 500, 40, 0x99b827daa73395e2ull},
        {kNearest, 60, 40, dmBlend, {0, 0, 60, 40}, {0, 0, 130, 77}, 130, 77, 0x30440875bd859245ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ": " << c.sw << "x" << c.sh << " to " << c.W << "x" << c.H);
        TBitmap32 src = Scattered(c.sw, c.sh, uint32_t(c.sw * 7919 + c.sh));
        src.SetDrawMode(c.mode);
        src.SetMasterAlpha(200);
        src.SetOuterColor(src.Pixel(c.sw / 2, c.sh / 2));
        if (c.kind == kLanczos)
            src = WithLanczos(src);
        else if (c.kind == kDraft)
            src.SetResampler(std::make_unique<TDraftResampler>());
        TBitmap32 b = Scattered(c.W, c.H, 12345u);
        b.Draw(c.to, c.from, src);
        EXPECT_EQ(Digest(b), c.digest) << std::hex << "0x" << Digest(b) << "ull";
        if (c.to.Width() == c.from.Width() && c.to.Height() == c.from.Height())
            continue;  // drawn, not stretched
        TBitmap32 banded = Scattered(c.W, c.H, 12345u);
        TStretchRows rows(banded, c.to, src, c.from);
        const int first = std::max(0, c.to.Top);
        EXPECT_EQ(rows.RowsLeft(), std::min(c.H, c.to.Bottom) - first);
        for (int band = 0; rows.RowsLeft() > 0; ++band) {
            EXPECT_EQ(rows.NextRow(), first + 7 * band);
            rows.Run(7);
        }
        rows.Run(7);  // nothing left: nothing changes
        EXPECT_EQ(Digest(banded), c.digest);
    }
}
