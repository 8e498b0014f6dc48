// Colour reduction of a 728 x 90 banner frame (text on a gradient) with an
// optimised palette and nearest mapping, against the same reduction done by
// a plain search of all 256 palette entries for every pixel. Both must give
// the same bytes (hashes printed and compared); the reduction must be at
// least ten times faster than the plain search.

#include "gif/GIFColorReduction.h"

#include "../tests/gif/BannerFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace qv;

// The fixture is built at this size, and Fast copies exactly Width bytes of each scan line.
constexpr int Width = 728;
constexpr int Height = 90;

struct TReduced {
    std::vector<TPaletteEntry> Table;
    std::vector<uint8_t> Indices;
};

// This is the FNV-1a form (xor, then multiply) over the red, green and blue of each table entry in
// order, then over every index. A difference in the palette or in its order changes the hash as
// surely as a different pixel.
uint64_t Hash(const TReduced& r)
{
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (const auto& e : r.Table) {
        add(e.peRed);
        add(e.peGreen);
        add(e.peBlue);
    }
    for (uint8_t b : r.Indices)
        add(b);
    return h;
}

TReduced Fast(const TBitmap& frame)
{
    TBitmap source;
    source.Assign(&frame);
    auto result = ReduceBitmapColors(source, crmOptimized, dtmNearest, 8, nullptr);
    TReduced r;
    // peFlags is set to 0 here, as Plain does for its table.
    for (const auto& e : result->ColorTable())
        r.Table.push_back(TPaletteEntry{e.peRed, e.peGreen, e.peBlue, 0});
    r.Indices.reserve(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        // Only Width bytes of each scan line are copied, so any padding at the end of a row never
        // enters the hash.
        const uint8_t* row = result->ScanLine(y);
        r.Indices.insert(r.Indices.end(), row, row + Width);
    }
    return r;
}

// The same palette, then every pixel searched over all 256 entries (least
// squared distance, lowest index on a tie).
TReduced Plain(const TBitmap& frame)
{
    TBitmap source;
    source.Assign(&frame);
    // In 24 bits each pixel is three bytes, read below in blue, green, red order.
    source.SetPixelFormat(pf24bit);
    const HPALETTE palette =
        CreateOctreePalette(source.ScanLine(0), Width, Height, source.RowBytes(), 256, 8, false);
    TReduced r;
    r.Table = palette->Entries();
    for (auto& e : r.Table)
        e.peFlags = 0;
    // The table is cleared of flags and sized to 256 entries before hashing.
    r.Table.resize(256);
    const auto& entries = palette->Entries();
    r.Indices.reserve(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        const uint8_t* row = source.ScanLine(y);
        for (int x = 0; x < Width; ++x) {
            const int b = row[3 * x], g = row[3 * x + 1], red = row[3 * x + 2];
            int best = 0, bestDistance = 1 << 30;
            // All 256 entries are tried for every pixel, and the strict comparison keeps the
            // lowest index on a tie. At 65,520 pixels that is about 16.8 million distance
            // computations per call.
            for (int i = 0; i < 256; ++i) {
                const int dr = entries[size_t(i)].peRed - red;
                const int dg = entries[size_t(i)].peGreen - g;
                const int db = entries[size_t(i)].peBlue - b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            r.Indices.push_back(uint8_t(best));
        }
    }
    return r;
}

void BM_ReduceBitmapColors(benchmark::State& state)
{
    // The frame is built once, outside the loop, so only the reduction is timed.
    auto frame = fixture::BannerFrame(Width, Height);
    for (auto _ : state)
        benchmark::DoNotOptimize(Fast(*frame));
}
BENCHMARK(BM_ReduceBitmapColors)->Unit(benchmark::kMillisecond);

void BM_PlainNearestSearch(benchmark::State& state)
{
    auto frame = fixture::BannerFrame(Width, Height);
    for (auto _ : state)
        benchmark::DoNotOptimize(Plain(*frame));
}
BENCHMARK(BM_PlainNearestSearch)->Unit(benchmark::kMillisecond);

template <typename Fn>
double BestSeconds(Fn fn, int runs)
{
    // The least wall time over the runs is kept, as the figure least disturbed by other load.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fn());
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    // Three fixture variants are checked. A hash mismatch sets status 1, but the timings still
    // run.
    for (int variant = 0; variant < 3; ++variant) {
        auto frame = fixture::BannerFrame(Width, Height, variant);
        const uint64_t fast = Hash(Fast(*frame));
        const uint64_t plain = Hash(Plain(*frame));
        std::printf("frame %d: reduction %016llx, plain search %016llx %s\n", variant, (unsigned long long)fast,
                    (unsigned long long)plain, fast == plain ? "(same bytes)" : "(DIFFERENT)");
        if (fast != plain)
            status = 1;
    }
    auto frame = fixture::BannerFrame(Width, Height);
    const double fast = BestSeconds([&] { return Fast(*frame); }, 15);
    // The plain search gets fewer runs because each run is much slower.
    const double plain = BestSeconds([&] { return Plain(*frame); }, 5);
    std::printf("reduction %.3f ms, plain search %.3f ms, %.1f times faster\n", fast * 1e3, plain * 1e3,
                plain / fast);
    // A miss fails the run only in an NDEBUG build. Otherwise only a note is printed.
    if (plain / fast < 10) {
        std::printf("the reduction is less than 10 times faster than the plain search\n");
#ifdef NDEBUG
        status = 1;
#else
        std::printf("(not an optimised build: timings are only indicative)\n");
#endif
    }

    // The Google Benchmark runs come after the checks whatever their outcome, and status alone
    // decides the exit code.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return status;
}
