// Writes the background pattern bitmaps that ship beside the program:
//   Back/b-1.bmp .. b-46.bmp    468 x 60
//   Back/hb-1.bmp .. hb-10.bmp  234 x 60
//   Back/gr-1.bmp .. gr-10.bmp  300 x 250
//   Back/lb-1.bmp .. lb-10.bmp  728 x 90
// Each pattern is a tiled motif on a flat ground; the ground is the colour of
// the bottom-right pixel, so that the pattern dialog can recolour it by
// replacing that colour. A few patterns (those the dialog does not offer to
// recolour) are multicoloured. The "gr" and "lb" patterns are the "hb"
// designs at their own sizes, since the dialog previews them with the "hb"
// file. Output is deterministic: integer arithmetic only.
//
// Usage: qv_patterngen <output folder>

#include "document/BannerTypes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RGB {
    int r, g, b;
    bool operator==(const RGB&) const = default;
};

RGB Mix(RGB a, RGB b, int percentB)
{
    return RGB{(a.r * (100 - percentB) + b.r * percentB) / 100, (a.g * (100 - percentB) + b.g * percentB) / 100,
               (a.b * (100 - percentB) + b.b * percentB) / 100};
}

const RGB White{255, 255, 255};
const RGB Black{0, 0, 0};

struct Image {
    int w, h;
    std::vector<RGB> px;
    Image(int w_, int h_, RGB ground) : w(w_), h(h_), px(size_t(w_) * size_t(h_), ground) {}
    RGB& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// Small integer helpers.
int Mod(int a, int m) { return ((a % m) + m) % m; }
int Abs(int a) { return a < 0 ? -a : a; }
uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
// A smooth wave of period p and amplitude a at x, from a parabola per half
// period (no floating point, so every machine writes the same bytes).
int Wave(int x, int p, int a)
{
    const int u = Mod(x, p);
    const int half = p / 2;
    const int t = u < half ? u : u - half;  // 0 .. half
    const int bump = 4 * a * t * (half - t) / (half * half);
    return u < half ? bump : -bump;
}

// The motifs: which pixels carry the motif colour (1) or a second motif
// colour (2); 0 leaves the ground.
enum Motif {
    mDiagonal,
    mDots,
    mChecker,
    mPinstripes,
    mGrid,
    mDiamonds,
    mChevrons,
    mWaves,
    mBricks,
    mCrosshatch,
    mRings,
    mPlus,
    mScales,
    mTriangles,
    mHerringbone,
    mBubbles,
    mSparkles,
    mVerticalLines,
    mWeave,
    mMotifCount
};

int MotifAt(int motif, int s, int x, int y)
{
    switch (motif) {
    case mDiagonal:
        return Mod(x + y, 3 * s) < s ? 1 : 0;
    case mDots: {
        const int p = 4 * s;
        const int row = y / p;
        const int ox = row % 2 ? p / 2 : 0;
        const int dx = Mod(x + ox, p) - p / 2;
        const int dy = Mod(y, p) - p / 2;
        const int r = s;
        return dx * dx + dy * dy <= r * r ? 1 : 0;
    }
    case mChecker:
        return ((x / s) + (y / s)) % 2 ? 1 : 0;
    case mPinstripes:
        return Mod(y, 2 * s) == 0 ? 1 : 0;
    case mGrid:
        return (Mod(x, 4 * s) == 0 || Mod(y, 4 * s) == 0) ? 1 : 0;
    case mDiamonds: {
        const int p = 4 * s;
        const int dx = Abs(Mod(x, p) - p / 2);
        const int dy = Abs(Mod(y, p) - p / 2);
        return dx + dy <= s ? 1 : (dx + dy == 2 * s ? 2 : 0);
    }
    case mChevrons: {
        const int p = 4 * s;
        const int tri = Abs(Mod(x, p) - p / 2);
        return Mod(y + tri, p) < s ? 1 : 0;
    }
    case mWaves: {
        const int p = 4 * s;
        return Mod(y + Wave(x, 8 * s, s), p) < (s + 1) / 2 + 1 ? 1 : 0;
    }
    case mBricks: {
        const int bh = 2 * s + 1;
        const int bw = 5 * s;
        const int row = y / bh;
        if (Mod(y, bh) == 0)
            return 1;
        return Mod(x + (row % 2 ? bw / 2 : 0), bw) == 0 ? 1 : 0;
    }
    case mCrosshatch:
        return (Mod(x + y, 3 * s) == 0 || Mod(x - y, 3 * s) == 0) ? 1 : 0;
    case mRings: {
        const int p = 6 * s;
        const int row = y / p;
        const int dx = Mod(x + (row % 2 ? p / 2 : 0), p) - p / 2;
        const int dy = Mod(y, p) - p / 2;
        const int d2 = dx * dx + dy * dy;
        const int r = 2 * s;
        return (d2 <= r * r && d2 >= (r - 1) * (r - 1)) ? 1 : (d2 <= 1 ? 2 : 0);
    }
    case mPlus: {
        const int p = 5 * s;
        const int row = y / p;
        const int dx = Abs(Mod(x + (row % 2 ? p / 2 : 0), p) - p / 2);
        const int dy = Abs(Mod(y, p) - p / 2);
        return ((dx == 0 && dy <= s) || (dy == 0 && dx <= s)) ? 1 : 0;
    }
    case mScales: {
        const int p = 4 * s;
        const int row = y / (p / 2);
        const int dx = Mod(x + (row % 2 ? p / 2 : 0), p) - p / 2;
        const int dy = Mod(y, p / 2);
        const int r = p / 2;
        const int d2 = dx * dx + dy * dy;
        return (d2 <= r * r && d2 > (r - 2) * (r - 2)) ? 1 : 0;
    }
    case mTriangles: {
        const int p = 4 * s;
        const int u = Mod(x, p);
        const int v = Mod(y, p);
        return (v >= p / 2 && Abs(u - p / 2) <= (v - p / 2)) ? 1 : 0;
    }
    case mHerringbone: {
        const int p = 3 * s;
        const int col = x / p;
        const int d = col % 2 ? y - Mod(x, p) : y + Mod(x, p);
        return Mod(d, p) == 0 ? 1 : 0;
    }
    case mBubbles: {
        // A few circles of varying size per cell, placed by a hash.
        const int cell = 10 * s;
        for (int cy = y / cell - 1; cy <= y / cell + 1; ++cy) {
            for (int cx = x / cell - 1; cx <= x / cell + 1; ++cx) {
                const uint32_t hsh = Hash(uint32_t(cx + 1000), uint32_t(cy + 1000), 7);
                const int px = cx * cell + int(hsh % uint32_t(cell));
                const int py = cy * cell + int((hsh >> 8) % uint32_t(cell));
                const int r = s + int((hsh >> 16) % uint32_t(2 * s + 1));
                const int d2 = (x - px) * (x - px) + (y - py) * (y - py);
                if (d2 <= r * r && d2 >= (r - 1) * (r - 1))
                    return 1;
                if (d2 < (r - 1) * (r - 1) && (hsh >> 24) % 3 == 0)
                    return 2;
            }
        }
        return 0;
    }
    case mSparkles: {
        const int cell = 6 * s;
        const int cx = x / cell;
        const int cy = y / cell;
        const uint32_t hsh = Hash(uint32_t(cx), uint32_t(cy), 3);
        const int px = cx * cell + 2 + int(hsh % uint32_t(cell - 4));
        const int py = cy * cell + 2 + int((hsh >> 8) % uint32_t(cell - 4));
        const int dx = Abs(x - px);
        const int dy = Abs(y - py);
        if (dx + dy == 0)
            return 2;
        return ((dx == 0 && dy <= 2) || (dy == 0 && dx <= 2)) ? 1 : 0;
    }
    case mVerticalLines:
        return Mod(x, 3 * s) == 0 ? 1 : (Mod(x, 3 * s) == 1 ? 2 : 0);
    case mWeave: {
        const int p = 2 * s;
        const int cx = x / p;
        const int cy = y / p;
        const int u = Mod(x, p);
        const int v = Mod(y, p);
        if ((cx + cy) % 2)
            return (u == 0 || u == p - 1) ? 2 : (v % 2 == 0 ? 1 : 0);
        return (v == 0 || v == p - 1) ? 2 : (u % 2 == 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

// Soft grounds, and how far their motif colour is pushed toward black or
// white.
const RGB Grounds[] = {
    {255, 248, 231},  // cream
    {226, 240, 251},  // pale blue
    {224, 246, 232},  // mint
    {255, 232, 214},  // peach
    {236, 228, 248},  // lavender
    {240, 240, 240},  // light grey
    {255, 250, 205},  // lemon
    {214, 236, 245},  // sky
    {250, 224, 232},  // rose
    {238, 228, 206},  // sand
    {48, 62, 92},     // night blue
    {40, 90, 70},     // forest
    {120, 30, 45},    // wine
    {60, 60, 64},     // slate
};
constexpr int GroundCount = int(sizeof(Grounds) / sizeof(Grounds[0]));

struct Recipe {
    int motif;
    int scale;
    int ground;
};

void PaintTwoTone(Image& img, const Recipe& r)
{
    const RGB g = Grounds[r.ground];
    const bool dark = g.r + g.g + g.b < 3 * 128;
    // The motif is a deeper (or, on a dark ground, lighter) shade of the ground.
    const RGB m1 = dark ? Mix(g, White, 22) : Mix(g, Black, 12);
    const RGB m2 = dark ? Mix(g, White, 40) : Mix(g, Black, 22);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const int m = MotifAt(r.motif, r.scale, x, y);
            if (m == 1)
                img.at(x, y) = m1;
            else if (m == 2)
                img.at(x, y) = m2;
        }
}

// Multicoloured designs, for the patterns that are not recoloured.
enum Multi { muTartan, muConfetti, muRainbowStripes, muSunset, muMosaic, muHarlequin, muCount };

const RGB Bright[] = {
    {231, 76, 60}, {241, 196, 15}, {46, 204, 113}, {52, 152, 219}, {155, 89, 182}, {230, 126, 34}, {26, 188, 156},
};
constexpr int BrightCount = int(sizeof(Bright) / sizeof(Bright[0]));

void PaintMulti(Image& img, int kind, int variant)
{
    const RGB ground = Grounds[variant % GroundCount];
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            RGB c = ground;
            switch (kind) {
            case muTartan: {
                const RGB a = Bright[(variant + 3) % BrightCount];
                const RGB b = Bright[(variant + 1) % BrightCount];
                const int u = Mod(x, 24);
                const int v = Mod(y, 24);
                const bool bandX = u < 8;
                const bool bandY = v < 8;
                const bool thinX = u == 15;
                const bool thinY = v == 15;
                c = Mix(ground, a, bandX && bandY ? 55 : (bandX || bandY ? 30 : 0));
                if ((thinX || thinY) && (x + y) % 2 == 0)
                    c = Mix(c, b, 70);
                break;
            }
            case muConfetti: {
                const int cell = 8;
                const uint32_t hsh = Hash(uint32_t(x / cell), uint32_t(y / cell), uint32_t(variant));
                const int px = (x / cell) * cell + 2 + int(hsh % 4u);
                const int py = (y / cell) * cell + 2 + int((hsh >> 4) % 4u);
                const int d2 = (x - px) * (x - px) + (y - py) * (y - py);
                if (d2 <= 2 && (hsh >> 12) % 3 != 0)
                    c = Bright[(hsh >> 16) % uint32_t(BrightCount)];
                break;
            }
            case muRainbowStripes: {
                const int band = Mod(x + y, 70) / 10;
                c = band < BrightCount ? Mix(ground, Bright[band], 45) : ground;
                break;
            }
            case muSunset: {
                // Stepped bands from top to bottom.
                const int step = y * 6 / img.h;
                const RGB top{255, 214, 153};
                const RGB bottom{214, 96, 120};
                c = Mix(top, bottom, step * 20);
                if (Mod(y - Wave(x, 90, 3), 12) == 0)
                    c = Mix(c, White, 35);
                break;
            }
            case muMosaic: {
                const int s = 10;
                if (Mod(x, s) == 0 || Mod(y, s) == 0) {
                    c = White;
                } else {
                    const uint32_t hsh = Hash(uint32_t(x / s), uint32_t(y / s), uint32_t(variant + 11));
                    c = Mix(ground, Bright[hsh % uint32_t(BrightCount)], 20 + int((hsh >> 8) % 25u));
                }
                break;
            }
            case muHarlequin: {
                const int p = 20;
                const int cx = Mod(x, p) - p / 2;
                const int cy = Mod(y, p) - p / 2;
                const bool inside = Abs(cx) + Abs(cy) <= p / 2;
                const int i = inside ? (x / p + y / p) % 3 : 3 + (x / p + y / p) % 2;
                c = Mix(ground, Bright[(i + variant) % BrightCount], inside ? 35 : 15);
                break;
            }
            default:
                break;
            }
            img.at(x, y) = c;
        }
    }
}

void WriteLE(std::FILE* f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(int((v >> (8 * i)) & 0xFF), f);
}

// A 24-bit BMP with a BITMAPINFOHEADER, rows bottom-up, padded to 4 bytes.
bool WriteBMP(const std::filesystem::path& path, const Image& img)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return false;
    const uint32_t rowBytes = (uint32_t(img.w) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(img.h);
    std::fputc('B', f);
    std::fputc('M', f);
    WriteLE(f, 14 + 40 + dataSize, 4);
    WriteLE(f, 0, 4);
    WriteLE(f, 14 + 40, 4);
    WriteLE(f, 40, 4);
    WriteLE(f, uint32_t(img.w), 4);
    WriteLE(f, uint32_t(img.h), 4);
    WriteLE(f, 1, 2);
    WriteLE(f, 24, 2);
    WriteLE(f, 0, 4);  // no compression
    WriteLE(f, dataSize, 4);
    WriteLE(f, 3780, 4);  // 96 pixels per inch
    WriteLE(f, 3780, 4);
    WriteLE(f, 0, 4);
    WriteLE(f, 0, 4);
    std::vector<unsigned char> row(rowBytes, 0);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            const RGB& c = img.px[size_t(y) * size_t(img.w) + size_t(x)];
            row[size_t(x) * 3] = static_cast<unsigned char>(c.b);
            row[size_t(x) * 3 + 1] = static_cast<unsigned char>(c.g);
            row[size_t(x) * 3 + 2] = static_cast<unsigned char>(c.r);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

bool Contains(const std::vector<int>& v, int n)
{
    for (int x : v)
        if (x == n)
            return true;
    return false;
}

// Pattern n (from 1) of a set; `multi` lists the multicoloured ones.
Image MakePattern(int n, int w, int h, const std::vector<int>& multi, int seed)
{
    if (Contains(multi, n)) {
        int k = 0;
        while (multi[size_t(k)] != n)
            ++k;
        Image img(w, h, White);
        PaintMulti(img, (k + seed) % muCount, n + seed);
        return img;
    }
    // Walk motifs, scales and grounds on different strides so that
    // neighbouring patterns differ in all three.
    const int i = n - 1 + seed;
    const Recipe r{(i * 7) % mMotifCount, 2 + (i * 5) % 3, (i * 3 + i / GroundCount) % GroundCount};
    Image img(w, h, Grounds[r.ground]);
    PaintTwoTone(img, r);
    // The bottom-right pixel names the ground. At the pattern's own size it
    // is never shown, so forcing it costs nothing visible.
    img.at(w - 1, h - 1) = Grounds[r.ground];
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s\n", dir.string().c_str());
        return 1;
    }
    bool ok = true;
    const std::vector<int> standardMulti{3, 7, 9, 10, 15, 16, 32, 33, 43};
    const qv::TSize standard = qv::PresetSizes[qv::spStandard];
    for (int n = 1; n <= 46; ++n)
        if (!WriteBMP(dir / ("b-" + std::to_string(n) + ".bmp"), MakePattern(n, standard.cx, standard.cy, standardMulti, 0)))
            ok = false;
    const std::vector<int> otherMulti{5, 6};
    struct Set {
        const char* prefix;
        qv::TSizePreset preset;
    };
    const Set sets[] = {{"hb-", qv::spHalfBanner}, {"gr-", qv::spLargeRectangle}, {"lb-", qv::spLargeBanner}};
    for (const Set& s : sets) {
        const qv::TSize size = qv::PresetSizes[s.preset];
        for (int n = 1; n <= 10; ++n)
            if (!WriteBMP(dir / (s.prefix + std::to_string(n) + ".bmp"), MakePattern(n, size.cx, size.cy, otherMulti, 20)))
                ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "could not write every pattern into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
