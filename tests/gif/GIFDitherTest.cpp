#include "gif/GIFColorReduction.h"
#include "gif/GIFDither.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <set>

namespace qv {
namespace {

struct RGB {
    uint8_t r, g, b;
};

// ---------------------------------------------------------------------------
// Lookups

struct LookupCase {
    const char* name;
    RGB in;
    int index;
    RGB out;
};

void ExpectLookup(TColorLookup& lookup, const LookupCase& c)
{
    uint8_t r = 1, g = 2, b = 3;
    EXPECT_EQ(lookup.MapColor(c.in.r, c.in.g, c.in.b, r, g, b), c.index) << c.name;
    EXPECT_EQ(r, c.out.r) << c.name;
    EXPECT_EQ(g, c.out.g) << c.name;
    EXPECT_EQ(b, c.out.b) << c.name;
}

TEST(ColorLookup, WebPaletteLevelsAndEntries)
{
    TNetscapeColorLookup lookup;
    EXPECT_EQ(lookup.FEntryCount, 216);
    const LookupCase cases[] = {
        {"white", {255, 255, 255}, 215, {255, 255, 255}},
        {"47 grey", {47, 47, 47}, 0, {0, 0, 0}},
        {"48 grey", {48, 48, 48}, 36 + 6 + 1, {51, 51, 51}},
        {"98 red", {98, 0, 0}, 36, {51, 0, 0}},
        {"99 red", {99, 0, 0}, 72, {102, 0, 0}},
        {"149 green", {0, 149, 0}, 12, {0, 102, 0}},
        {"150 green", {0, 150, 0}, 18, {0, 153, 0}},
        {"200 blue", {0, 0, 200}, 3, {0, 0, 153}},
        {"201 blue", {0, 0, 201}, 4, {0, 0, 204}},
        {"251 blue", {0, 0, 251}, 4, {0, 0, 204}},
        {"252 blue", {0, 0, 252}, 5, {0, 0, 255}},
        {"mixed", {255, 0, 102}, 5 * 36 + 0 + 2, {255, 0, 102}},
    };
    for (const auto& c : cases)
        ExpectLookup(lookup, c);
    // The index matches the web palette's entry.
    const HPALETTE web = WebSafePalette();
    ASSERT_EQ(web->Count(), 216);
    for (int v = 0; v < 256; v += 5) {
        uint8_t r, g, b;
        const int i = lookup.MapColor(uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), r, g, b);
        EXPECT_EQ(web->Entry(i), (TPaletteEntry{r, g, b, 0})) << v;
    }
}

TEST(ColorLookup, GreyRampAndMonochrome)
{
    TGrayScaleLookup grey;
    EXPECT_EQ(grey.FEntryCount, 256);
    const LookupCase greyCases[] = {
        {"red", {255, 0, 0}, 76, {76, 76, 76}},
        {"green", {0, 255, 0}, 149, {149, 149, 149}},
        {"blue", {0, 0, 255}, 28, {28, 28, 28}},
        {"white", {255, 255, 255}, 255, {255, 255, 255}},
        {"black", {0, 0, 0}, 0, {0, 0, 0}},
    };
    for (const auto& c : greyCases)
        ExpectLookup(grey, c);

    TMonochromeLookup mono;
    EXPECT_EQ(mono.FEntryCount, 2);
    const LookupCase monoCases[] = {
        {"127 grey (sum 32512)", {127, 127, 127}, 0, {0, 0, 0}},
        {"128 grey", {128, 128, 128}, 1, {255, 255, 255}},
        {"pure green", {0, 255, 0}, 1, {255, 255, 255}},
        {"pure red", {255, 0, 0}, 0, {0, 0, 0}},
    };
    for (const auto& c : monoCases)
        ExpectLookup(mono, c);
}

TEST(ColorLookup, SlowLookupIsTheNearestEntryLowestIndexOnTies)
{
    // Entries 1 and 3 are equal and 0 / 2 are equally far from (10, 0, 0).
    const HPALETTE palette = CreatePalette({{0, 0, 0, 0}, {200, 200, 200, 0}, {20, 0, 0, 0}, {200, 200, 200, 0}});
    TSlowColorLookup lookup(palette);
    EXPECT_EQ(lookup.FEntryCount, 4);
    const LookupCase cases[] = {
        {"tie between 0 and 2", {10, 0, 0}, 0, {0, 0, 0}},
        {"closer to 2", {11, 0, 0}, 2, {20, 0, 0}},
        {"duplicate entries", {190, 210, 200}, 1, {200, 200, 200}},
        {"exact", {20, 0, 0}, 2, {20, 0, 0}},
    };
    for (int pass = 0; pass < 2; ++pass)  // the second pass answers from the cache
        for (const auto& c : cases)
            ExpectLookup(lookup, c);

    TSlowColorLookup none(nullptr);
    EXPECT_EQ(none.FEntryCount, 0);
    TSlowColorLookup empty(CreatePalette({}));
    EXPECT_EQ(empty.FEntryCount, 0);
}

TEST(ColorLookup, SlowLookupCacheAgreesWithThePlainSearch)
{
    std::mt19937 rng(7);
    std::vector<TPaletteEntry> entries(256);
    for (auto& e : entries)
        e = TPaletteEntry{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
    const HPALETTE palette = CreatePalette(entries);
    TSlowColorLookup lookup(palette);
    // Enough colours to make cache slots collide many times over.
    for (int i = 0; i < 40000; ++i) {
        const uint32_t c = rng() & (i % 2 ? 0xFFFFFFu : 0x0F0F0Fu);
        const uint8_t r = uint8_t(c), g = uint8_t(c >> 8), b = uint8_t(c >> 16);
        uint8_t or_, og, ob;
        const uint8_t index = lookup.MapColor(r, g, b, or_, og, ob);
        ASSERT_EQ(index, palette->NearestIndex(r, g, b));
    }
}

// Palettes full of equal distances: repeated entries (an optimised palette
// padded with black), entries that mirror each other around a colour, and
// reds that many entries share. The nearest entry is still the lowest index
// among the closest.
TEST(ColorLookup, SlowLookupTiesGoToTheLowestIndex)
{
    std::vector<std::vector<TPaletteEntry>> palettes;
    std::vector<TPaletteEntry> padded(256, TPaletteEntry{0, 0, 0, 0});
    for (int i = 0; i < 40; ++i)
        padded[size_t(i)] = TPaletteEntry{uint8_t(i * 6), uint8_t(255 - i * 6), uint8_t(i % 3 * 100), 0};
    padded[200] = TPaletteEntry{100, 100, 100, 0};
    palettes.push_back(padded);
    std::vector<TPaletteEntry> mirrored;
    for (int v = 0; v <= 240; v += 16) {
        mirrored.push_back(TPaletteEntry{uint8_t(v), 128, 128, 0});
        mirrored.push_back(TPaletteEntry{128, uint8_t(v), 128, 0});
        mirrored.push_back(TPaletteEntry{128, 128, uint8_t(v), 0});
    }
    palettes.push_back(mirrored);
    std::vector<TPaletteEntry> sameRed;
    for (int i = 0; i < 64; ++i)
        sameRed.push_back(TPaletteEntry{uint8_t(i % 4 * 80), uint8_t(i * 4), uint8_t(255 - i * 4), 0});
    palettes.push_back(sameRed);
    for (size_t p = 0; p < palettes.size(); ++p) {
        const HPALETTE palette = CreatePalette(palettes[p]);
        TSlowColorLookup lookup(palette);
        for (int r = 0; r < 256; r += 8)
            for (int g = 0; g < 256; g += 8)
                for (int b = 0; b < 256; b += 8) {
                    uint8_t or_, og, ob;
                    const uint8_t index = lookup.MapColor(uint8_t(r), uint8_t(g), uint8_t(b), or_, og, ob);
                    ASSERT_EQ(index, palette->NearestIndex(uint8_t(r), uint8_t(g), uint8_t(b)))
                        << "palette " << p << " colour " << r << "," << g << "," << b;
                    ASSERT_EQ(index, lookup.NearestIndex(uint8_t(r), uint8_t(g), uint8_t(b)));
                }
    }
}

// The lookup walks the entries outward from the colour's red, up the reds
// and down them, each side ending where the red distance alone exceeds the
// best distance found. An entry whose red distance alone equals the best
// distance still ties with it and wins when its index is lower: a side that
// ended one step early would answer the higher index. Ties at the end of
// each side, one and two steps out, at either end of the reds, and ties the
// walk meets lower index first (which must keep it).
TEST(ColorLookup, SlowLookupTiesAtTheEndOfEachSideOfTheWalk)
{
    struct Case {
        const char* name;
        std::vector<TPaletteEntry> entries;
        RGB in;
        int index;
    };
    const Case cases[] = {
        {"up, the lower index last", {{103, 0, 0, 0}, {100, 3, 0, 0}}, {100, 0, 0}, 0},
        {"up, the lower index first", {{100, 3, 0, 0}, {103, 0, 0, 0}}, {100, 0, 0}, 0},
        {"up, two steps out", {{104, 0, 0, 0}, {100, 4, 0, 0}, {102, 0, 5, 0}}, {100, 0, 0}, 0},
        {"down, the lower index last", {{97, 0, 0, 0}, {100, 3, 0, 0}}, {100, 0, 0}, 0},
        {"down, the lower index first", {{100, 3, 0, 0}, {97, 0, 0, 0}}, {100, 0, 0}, 0},
        {"down, two steps out", {{96, 0, 0, 0}, {100, 0, 4, 0}, {98, 5, 0, 0}}, {100, 0, 0}, 0},
        {"one up and one down, the lower index up", {{103, 0, 0, 0}, {97, 0, 0, 0}}, {100, 0, 0}, 0},
        {"one up and one down, the lower index down", {{97, 0, 0, 0}, {103, 0, 0, 0}}, {100, 0, 0}, 0},
        {"the same red", {{100, 0, 3, 0}, {100, 3, 0, 0}}, {100, 0, 0}, 0},
        {"every red above the colour's", {{7, 0, 0, 0}, {5, 4, 0, 0}}, {2, 0, 0}, 0},
        {"every red below the colour's", {{250, 0, 0, 0}, {252, 4, 0, 0}}, {255, 0, 0}, 0},
        {"three, the lowest index up", {{106, 0, 0, 0}, {100, 0, 6, 0}, {94, 0, 0, 0}}, {100, 0, 0}, 0},
        {"three, the lowest index down", {{94, 0, 0, 0}, {100, 0, 6, 0}, {106, 0, 0, 0}}, {100, 0, 0}, 0},
        {"three, the lowest index met first", {{100, 0, 6, 0}, {106, 0, 0, 0}, {94, 0, 0, 0}}, {100, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HPALETTE palette = CreatePalette(c.entries);
        // The plain search agrees on the expected index.
        ASSERT_EQ(palette->NearestIndex(c.in.r, c.in.g, c.in.b), c.index);
        TSlowColorLookup lookup(palette);
        // A new lookup has nothing remembered: the walk answers, then the
        // cache.
        const TPaletteEntry& e = c.entries[size_t(c.index)];
        for (int pass = 0; pass < 2; ++pass)
            ExpectLookup(lookup, {c.name, c.in, c.index, {e.peRed, e.peGreen, e.peBlue}});
        TSlowColorLookup fresh(palette);
        EXPECT_EQ(fresh.NearestIndex(c.in.r, c.in.g, c.in.b), c.index);
    }
}

// ---------------------------------------------------------------------------
// Ditherers

TEST(Ditherer, WeightsOfEveryFilter)
{
    struct Case {
        const char* name;
        const TDitherFilter& filter;
        int divisor, rowsBelow, margin;
        std::array<std::array<int, 7>, 4> weights;
    };
    const Case cases[] = {
        {"Floyd-Steinberg", FloydSteinbergFilter(), 16, 1, 1,
         {{{0, 0, 0, 0, 7, 0, 0}, {0, 0, 3, 5, 1, 0, 0}, {}, {}}}},
        {"Stucki", StuckiFilter(), 42, 2, 2,
         {{{0, 0, 0, 0, 8, 4, 0}, {0, 2, 4, 8, 4, 2, 0}, {0, 1, 2, 4, 2, 1, 0}, {}}}},
        {"Sierra", SierraFilter(), 32, 2, 2,
         {{{0, 0, 0, 0, 5, 3, 0}, {0, 2, 4, 5, 4, 2, 0}, {0, 0, 2, 3, 2, 0, 0}, {}}}},
        {"JaJuNi", JaJuNiFilter(), 48, 2, 2,
         {{{0, 0, 0, 0, 7, 5, 0}, {0, 3, 5, 7, 5, 3, 0}, {0, 1, 3, 5, 3, 1, 0}, {}}}},
        {"Burkes", BurkesFilter(), 32, 1, 2, {{{0, 0, 0, 0, 8, 4, 0}, {0, 2, 4, 8, 4, 2, 0}, {}, {}}}},
        {"Steve Arche", SteveArcheFilter(), 200, 3, 3,
         {{{0, 0, 0, 0, 0, 32, 0},
           {12, 0, 26, 0, 30, 0, 16},
           {0, 12, 0, 26, 0, 12, 0},
           {5, 0, 12, 0, 12, 0, 5}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filter.Divisor, c.divisor) << c.name;
        EXPECT_EQ(c.filter.RowsBelow, c.rowsBelow) << c.name;
        EXPECT_EQ(c.filter.Margin, c.margin) << c.name;
        EXPECT_EQ(c.filter.Weights, c.weights) << c.name;
        int sum = 0;
        for (const auto& row : c.filter.Weights)
            sum = std::accumulate(row.begin(), row.end(), sum);
        EXPECT_EQ(sum, c.divisor) << c.name;
    }
}

TEST(Ditherer, FactoryMakesTheClassOfEachMethod)
{
    TNetscapeColorLookup lookup;
    EXPECT_NE(dynamic_cast<TFloydSteinbergDitherer*>(CreateDitherer(dtmFloydSteinberg, 4, lookup).get()), nullptr);
    EXPECT_NE(dynamic_cast<TStuckiDitherer*>(CreateDitherer(dtmStucki, 4, lookup).get()), nullptr);
    EXPECT_NE(dynamic_cast<TSierraDitherer*>(CreateDitherer(dtmSierra, 4, lookup).get()), nullptr);
    EXPECT_NE(dynamic_cast<TJaJuNiDitherer*>(CreateDitherer(dtmJaJuNi, 4, lookup).get()), nullptr);
    EXPECT_NE(dynamic_cast<TSteveArcheDitherer*>(CreateDitherer(dtmSteveArche, 4, lookup).get()), nullptr);
    EXPECT_NE(dynamic_cast<TBurkesDitherer*>(CreateDitherer(dtmBurkes, 4, lookup).get()), nullptr);
    auto nearest = CreateDitherer(dtmNearest, 4, lookup);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(dynamic_cast<TErrorDiffusionDitherer*>(nearest.get()), nullptr);
    EXPECT_EQ(CreateDitherer(TDitherMethod(7), 4, lookup), nullptr);
}

// Maps rows of one colour per pixel through a ditherer and returns the
// indices and the corrected colours handed to the lookup.
struct Recorder : TColorLookup {
    explicit Recorder(TColorLookup& inner) : Inner(inner) { FEntryCount = inner.FEntryCount; }
    uint8_t MapColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g, uint8_t& b) override
    {
        Seen.push_back({red, green, blue});
        return Inner.MapColor(red, green, blue, r, g, b);
    }
    TColorLookup& Inner;
    std::vector<RGB> Seen;
};

// The rows go through the ditherer as the colour reduction sends them: each
// pixel of a row where the ditherer's column stands, then the row's end.
std::vector<uint8_t> Map(TDitherEngine& d, const std::vector<RGB>& pixels, int width, int height)
{
    std::vector<uint8_t> out(size_t(width) * size_t(height), 0xEE);
    uint8_t r, g, b;
    for (int y = 0; y < height; ++y) {
        while (d.FColumnIndex >= 0 && d.FColumnIndex < width) {
            const size_t i = size_t(y) * size_t(width) + size_t(d.FColumnIndex);
            out[i] = d.MapPixel(pixels[i].r, pixels[i].g, pixels[i].b, r, g, b);
        }
        d.EndRow();
    }
    return out;
}

TEST(Ditherer, FloydSteinbergMonochromeOnFourGreys)
{
    TMonochromeLookup mono;
    Recorder rec(mono);
    TFloydSteinbergDitherer d(4, rec);
    const auto out = Map(d, std::vector<RGB>(4, RGB{128, 128, 128}), 4, 1);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 0, 1, 0}));
    ASSERT_EQ(rec.Seen.size(), 4u);
    const int corrected[] = {128, 73, 160, 87};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(rec.Seen[i].r, corrected[i]) << i;
}

TEST(Ditherer, SerpentineOrderAndEndRow)
{
    TGrayScaleLookup grey;
    Recorder rec(grey);
    TDitherEngine d(3, rec);
    EXPECT_EQ(d.FColumnIndex, 0);
    EXPECT_EQ(d.FColumnStep, 1);
    // Pixel value = its position, so the order of the lookups shows the walk.
    std::vector<RGB> pixels;
    for (uint8_t i = 0; i < 9; ++i)
        pixels.push_back({i, i, i});
    const auto out = Map(d, pixels, 3, 3);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> order;
    for (const auto& s : rec.Seen)
        order.push_back(s.r);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 5, 4, 3, 6, 7, 8}));
    EXPECT_EQ(d.FColumnStep, -1);
    EXPECT_EQ(d.FColumnIndex, 2);
}

TEST(Ditherer, UniformBitmapWithNearestMapsToOneIndex)
{
    const HPALETTE palette = WebSafePalette();
    TSlowColorLookup lookup(palette);
    TDitherEngine d(7, lookup);
    const auto out = Map(d, std::vector<RGB>(35, RGB{100, 20, 240}), 7, 5);
    for (uint8_t v : out)
        EXPECT_EQ(v, out[0]);
    // Nearest by distance: blue 240 is closer to 255 than to 204.
    EXPECT_EQ(out[0], 5 * 0 + 0 * 6 + 2 * 36 + 5);
}

// A lookup with black and white only, for following errors by hand.
TEST(Ditherer, ErrorsSpreadByTheFilterInScanDirection)
{
    struct Case {
        const char* name;
        TDitherMethod method;
        // Corrected red values seen by the lookup, in mapping order, for a
        // 3 x 2 bitmap of grey 100 mapped to black/white.
        std::vector<int> seen;
    };
    // Worked by hand from the filter table: row 0 left to right gives
    // 100 (black, error 100), 100 + 708/16 = 144 (white, -111),
    // 100 - 769/16 = 52 (black, 52); row 1 right to left gets below-row
    // sums 167, -299, 149 for columns 0..2, so column 2: 109 (black, 109),
    // column 1: -299 + 763 -> 129 (white, -126), column 0: 167 - 882 -> 56.
    const Case cases[] = {
        {"Floyd-Steinberg", dtmFloydSteinberg, {100, 144, 52, 109, 129, 56}},
    };
    for (const auto& c : cases) {
        TMonochromeLookup mono;
        Recorder rec(mono);
        auto d = CreateDitherer(c.method, 3, rec);
        Map(*d, std::vector<RGB>(6, RGB{100, 100, 100}), 3, 2);
        std::vector<int> seen;
        for (const auto& s : rec.Seen)
            seen.push_back(s.r);
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

// Error diffusion over a whole-image error buffer, written independently of
// the row rotation: contributions outside the image are dropped.
std::vector<uint8_t> ReferenceDither(const TDitherFilter& f, TColorLookup& lookup, const std::vector<RGB>& px,
                                     int w, int h)
{
    std::vector<int> err(size_t(w) * size_t(h) * 3, 0);
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const int d = y % 2 == 0 ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = d > 0 ? i : w - 1 - i;
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            const uint8_t in[3] = {px[at].r, px[at].g, px[at].b};
            int v[3];
            for (size_t ch = 0; ch < 3; ++ch)
                v[ch] = std::clamp(in[ch] + (err[at * 3 + ch] + f.Divisor / 2) / f.Divisor, 0, 255);
            uint8_t o[3];
            out[at] = lookup.MapColor(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), o[0], o[1], o[2]);
            for (size_t ch = 0; ch < 3; ++ch) {
                const int e = v[ch] - o[ch];
                for (int r = 0; r <= f.RowsBelow; ++r)
                    for (int k = -3; k <= 3; ++k) {
                        const int tx = x + k * d, ty = y + r;
                        if (tx >= 0 && tx < w && ty < h)
                            err[(size_t(ty) * size_t(w) + size_t(tx)) * 3 + ch] +=
                                e * f.Weights[size_t(r)][size_t(k + 3)];
                    }
            }
        }
    }
    return out;
}

// Every method over whole pictures, through the ditherer and through the
// colour reduction of a 24-bit bitmap with the mode of the same lookup.
TEST(Ditherer, EveryMethodMatchesAWholeImageReference)
{
    std::mt19937 rng(11);
    for (auto [w, h] : {std::pair{1, 6}, std::pair{2, 3}, std::pair{9, 7}, std::pair{31, 12}}) {
        std::vector<RGB> px(size_t(w) * size_t(h));
        for (auto& p : px)
            p = RGB{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        TBitmap bitmap;
        bitmap.PrepareForWriting(w, h, pf24bit, {});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const RGB& p = px[size_t(y) * size_t(w) + size_t(x)];
                uint8_t* q = bitmap.ScanLine(y) + 3 * x;
                q[0] = p.b;
                q[1] = p.g;
                q[2] = p.r;
            }
        for (TDitherMethod m : {dtmFloydSteinberg, dtmStucki, dtmSierra, dtmJaJuNi, dtmSteveArche, dtmBurkes}) {
            for (int lookupKind = 0; lookupKind < 3; ++lookupKind) {
                std::unique_ptr<TColorLookup> lookup;
                TColorReductionMode mode;
                if (lookupKind == 0) {
                    lookup = std::make_unique<TNetscapeColorLookup>();
                    mode = crmWebPalette;
                } else if (lookupKind == 1) {
                    lookup = std::make_unique<TMonochromeLookup>();
                    mode = crmMonochrome;
                } else {
                    lookup = std::make_unique<TSlowColorLookup>(FourGrayPalette());
                    mode = crmWindowsGray;
                }
                SCOPED_TRACE(testing::Message() << "method " << int(m) << " lookup " << lookupKind << " size " << w
                                                << "x" << h);
                auto d = CreateDitherer(m, w, *lookup);
                const auto& filter = dynamic_cast<TErrorDiffusionDitherer&>(*d).Filter();
                const std::vector<uint8_t> reference = ReferenceDither(filter, *lookup, px, w, h);
                EXPECT_EQ(Map(*d, px, w, h), reference);
                const auto reduced = ReduceBitmapColors(bitmap, mode, m, 8, nullptr);
                ASSERT_EQ(reduced->PixelFormat(), pf8bit);
                std::vector<uint8_t> indices;
                for (int y = 0; y < h; ++y)
                    indices.insert(indices.end(), reduced->ScanLine(y), reduced->ScanLine(y) + w);
                EXPECT_EQ(indices, reference);
            }
        }
    }
}

TEST(Ditherer, ClampingAndOnePixelWideBitmaps)
{
    // A bright pixel next to white overshoots: the corrected value is clamped
    // to 255 and the error taken from the clamped value (so it is 0).
    TMonochromeLookup mono;
    Recorder rec(mono);
    TStuckiDitherer d(2, rec);
    Map(d, {{200, 200, 200}, {250, 250, 250}}, 2, 1);
    ASSERT_EQ(rec.Seen.size(), 2u);
    // 200 -> white, error -55; 250 + (-55*8 + 21)/42 = 250 - 9 = 241.
    EXPECT_EQ(rec.Seen[1].r, 241);

    Recorder rec2(mono);
    TBurkesDitherer up(3, rec2);
    Map(up, {{50, 50, 50}, {250, 250, 250}, {100, 100, 100}}, 3, 1);
    // 50 -> black, error 50; 250 + (400 + 16) / 32 = 263 -> clamped to 255.
    EXPECT_EQ(rec2.Seen[1].r, 255);
    // White from 255 spreads no error (8 from the unclamped 263 would give
    // 108): 100 + (50 x 4 + 16) / 32 = 106.
    EXPECT_EQ(rec2.Seen[2].r, 106);

    // One pixel wide: only the contributions straight below reach a pixel.
    for (TDitherMethod m : {dtmFloydSteinberg, dtmStucki, dtmSierra, dtmJaJuNi, dtmSteveArche, dtmBurkes}) {
        Recorder r1(mono);
        auto dd = CreateDitherer(m, 1, r1);
        Map(*dd, std::vector<RGB>(4, RGB{100, 100, 100}), 1, 4);
        ASSERT_EQ(r1.Seen.size(), 4u);
        EXPECT_EQ(r1.Seen[0].r, 100) << int(m);
        const TDitherFilter& f = dynamic_cast<TErrorDiffusionDitherer&>(*dd).Filter();
        // Row 1 receives only the weight under pixel 0 (error 100).
        const int expected = 100 + (100 * f.Weights[1][3] + f.Divisor / 2) / f.Divisor;
        EXPECT_EQ(r1.Seen[1].r, std::clamp(expected, 0, 255)) << int(m);
    }
}

TEST(Ditherer, StepColumnSkipsAPixelWithoutSpreading)
{
    TMonochromeLookup mono;
    Recorder rec(mono);
    TFloydSteinbergDitherer d(3, rec);
    uint8_t r, g, b;
    d.MapPixel(100, 100, 100, r, g, b);  // black, error 100: 700 aimed at column 1
    d.StepColumn();                      // column 1 left out: its error is dropped
    d.MapPixel(100, 100, 100, r, g, b);
    ASSERT_EQ(rec.Seen.size(), 2u);
    EXPECT_EQ(rec.Seen[1].r, 100);
    EXPECT_EQ(d.FColumnIndex, 3);
    d.EndRow();
    EXPECT_EQ(d.FColumnIndex, 2);
    // Row 1, column 2 gets the error of column 2 above (error 100 x 5) and of
    // column 0 nothing (2 columns away); the skipped column spread nothing.
    d.MapPixel(100, 100, 100, r, g, b);
    EXPECT_EQ(rec.Seen[2].r, 100 + (100 * 5 + 8) / 16);
}

// ---------------------------------------------------------------------------
// Octree quantizer and palettes

std::vector<RGB> TableColors(const TColorQuantizer& q)
{
    std::array<uint8_t, 1024> table{};
    q.WriteColorTable(table);
    std::vector<RGB> out;
    for (int i = 0; i < q.LeafCount(); ++i)
        out.push_back({table[size_t(i) * 4 + 2], table[size_t(i) * 4 + 1], table[size_t(i) * 4]});
    return out;
}

TEST(Octree, RedAndBlueGiveBlueThenRed)
{
    TColorQuantizer q(256, 8);
    for (int i = 0; i < 10; ++i) {
        q.AddColor(255, 0, 0);
        q.AddColor(0, 0, 255);
    }
    EXPECT_EQ(q.LeafCount(), 2);
    const auto colors = TableColors(q);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].b, 255);
    EXPECT_EQ(colors[0].r, 0);
    EXPECT_EQ(colors[1].r, 255);
    EXPECT_EQ(colors[1].b, 0);

    const uint8_t rows[] = {0, 0, 255, 255, 0, 0};  // red, blue (BGR)
    const HPALETTE p = CreateOctreePalette(rows, 2, 1, 6, 256, 8, false);
    ASSERT_EQ(p->Count(), 256);
    EXPECT_EQ(p->Entry(0), (TPaletteEntry{0, 0, 255, 0}));
    EXPECT_EQ(p->Entry(1), (TPaletteEntry{255, 0, 0, 0}));
    for (int i = 2; i < 256; ++i)
        ASSERT_EQ(p->Entry(i), (TPaletteEntry{0, 0, 0, 0})) << i;
}

TEST(Octree, UpTo256ColoursAreKeptExactly)
{
    for (int count : {1, 2, 17, 255, 256}) {
        std::vector<uint8_t> rows;
        std::vector<uint32_t> colours;
        for (int i = 0; i < count; ++i) {
            const uint32_t c = uint32_t(i) * 0x9E3779u & 0xFFFFFFu;
            colours.push_back(c);
            for (int k = 0; k < 3; ++k)  // each colour three times
                rows.insert(rows.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
        const int width = int(rows.size() / 3);
        const HPALETTE p = CreateOctreePalette(rows.data(), width, 1, width * 3, 256, 8, false);
        std::set<uint32_t> inPalette;
        for (int i = 0; i < count; ++i) {
            const auto& e = p->Entry(i);
            inPalette.insert(uint32_t(e.peBlue) | uint32_t(e.peGreen) << 8 | uint32_t(e.peRed) << 16);
        }
        EXPECT_EQ(inPalette, std::set<uint32_t>(colours.begin(), colours.end())) << count;
    }
}

TEST(Octree, ThreeHundredColoursMergeToBetween250And256)
{
    TColorQuantizer q(256, 8);
    std::mt19937 rng(3);
    std::set<uint32_t> seen;
    bool merged = false;
    while (seen.size() < 300) {
        const uint32_t c = rng() & 0xFFFFFFu;
        if (!seen.insert(c).second)
            continue;
        const int before = q.LeafCount();
        q.AddColor(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
        ASSERT_LE(q.LeafCount(), 256);
        if (!merged && before == 256) {
            merged = true;
            EXPECT_GE(q.LeafCount(), 250);
        }
    }
    EXPECT_TRUE(merged);
}

TEST(Octree, MergesTheNewestNodeOfTheDeepestLevel)
{
    // Two colours allowed. Black and white share no node below the root;
    // (0,0,1) joins black's branch at level 7. The third leaf makes the
    // newest level-7 node (the one holding black and (0,0,1)) merge.
    TColorQuantizer q(2, 8);
    q.AddColor(0, 0, 0);
    q.AddColor(255, 255, 255);
    q.AddColor(0, 0, 1);
    q.AddColor(0, 0, 1);
    EXPECT_EQ(q.LeafCount(), 2);
    const auto colors = TableColors(q);
    ASSERT_EQ(colors.size(), 2u);
    // Mean of black and two (0,0,1): blue 2 / 3 truncated = 0.
    EXPECT_EQ(colors[0].b, 0);
    EXPECT_EQ(colors[1].r, 255);
    // A merged leaf keeps gathering the colours that reach it.
    q.AddColor(0, 0, 1);
    q.AddColor(0, 0, 1);
    EXPECT_EQ(TableColors(q)[0].b, 0);  // 4 / 5
    q.AddColor(0, 0, 1);
    EXPECT_EQ(TableColors(q)[0].b, 0);  // 5 / 6
    TColorQuantizer one(1, 8);
    one.AddColor(255, 0, 0);
    one.AddColor(0, 0, 255);
    one.AddColor(0, 0, 255);
    EXPECT_EQ(one.LeafCount(), 1);
    EXPECT_EQ(TableColors(one)[0].r, 85);
    EXPECT_EQ(TableColors(one)[0].b, 170);
}

TEST(Octree, SystemColoursSurroundTheOctreeColours)
{
    const uint8_t rows[] = {10, 20, 30, 10, 20, 30};
    const HPALETTE p = CreateOctreePalette(rows, 2, 1, 6, 256, 8, true);
    ASSERT_EQ(p->Count(), 256);
    const HPALETTE sys = SystemDefaultPalette();
    ASSERT_EQ(sys->Count(), 20);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p->Entry(i), sys->Entry(i));
        EXPECT_EQ(p->Entry(246 + i), sys->Entry(10 + i));
    }
    EXPECT_EQ(p->Entry(10), (TPaletteEntry{30, 20, 10, 0}));
    EXPECT_EQ(p->Entry(11), (TPaletteEntry{0, 0, 0, 0}));
}

TEST(Palettes, FixedPalettes)
{
    const HPALETTE web = WebSafePalette();
    ASSERT_EQ(web->Count(), 216);
    EXPECT_EQ(web->Entry(0), (TPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(web->Entry(1), (TPaletteEntry{0, 0, 51, 0}));
    EXPECT_EQ(web->Entry(36), (TPaletteEntry{51, 0, 0, 0}));
    EXPECT_EQ(web->Entry(215), (TPaletteEntry{255, 255, 255, 0}));
    const HPALETTE ramp = GrayRampPalette();
    ASSERT_EQ(ramp->Count(), 256);
    EXPECT_EQ(ramp->Entry(77), (TPaletteEntry{77, 77, 77, PC_NOCOLLAPSE}));
    EXPECT_EQ(BlackWhitePalette()->Entries(),
              (std::vector<TPaletteEntry>{{0, 0, 0, PC_NOCOLLAPSE}, {255, 255, 255, PC_NOCOLLAPSE}}));
    EXPECT_EQ(FourGrayPalette()->Entries(),
              (std::vector<TPaletteEntry>{{0, 0, 0, 4}, {0x80, 0x80, 0x80, 4}, {0xC0, 0xC0, 0xC0, 4}, {255, 255, 255, 4}}));
    const HPALETTE halftone = ScreenHalftonePalette();
    ASSERT_EQ(halftone->Count(), 256);
    const HPALETTE sys = SystemDefaultPalette();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(halftone->Entry(i), sys->Entry(i));
        EXPECT_EQ(halftone->Entry(246 + i), sys->Entry(10 + i));
    }
    std::set<uint32_t> distinct;
    for (const auto& e : halftone->Entries())
        distinct.insert(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
    EXPECT_GE(distinct.size(), 240u);
}

}  // namespace
}  // namespace qv
