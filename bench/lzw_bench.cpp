// Speed of the frame LZW coders against giflib on the same pixels, and proof
// that both write the same bytes.
//
// The frame is banner-like: 728 x 90, a two-colour gradient with large text,
// a drop shadow and soft edges, reduced to at most 256 indices. Before timing, the program checks that our encoder's image
// data equals giflib's byte for byte (for this frame and for the frames the
// unit tests hash) and that both decoders give back the pixels; it exits with
// status 1 otherwise.

#include "gif/GIFCoders.h"
#include "gif/LZWTestFixtures.h"
#include "platform/system/Classes.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// Every frame that is built, checked against giflib or timed here is 728 x 90, so each timed call
// covers 65,520 pixels, the count the benchmarks pass to SetItemsProcessed.
constexpr int kWidth = 728, kHeight = 90;

// ---------------------------------------------------------------------------
// The banner frame

// 5 x 7 glyphs, one string per row, '#' = ink.
struct Glyph {
    // Ink reads rows[gy][gx] with gx from 0 to 4 and gy from 0 to 6.
    char c;
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'-', {"     ", "     ", "     ", " ### ", "     ", "     ", "     "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'%', {"##  #", "##  #", "   # ", "  #  ", " #   ", "#  ##", "#  ##"}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

// Points outside the 5 x 7 box have no ink, which keeps the gap column between characters and the
// area past the text blank. A character that has no entry in kGlyphs is drawn blank.
bool Ink(char c, int gx, int gy)
{
    if (gx < 0 || gx >= 5 || gy < 0 || gy >= 7)
        return false;
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return g.rows[gy][gx] == '#';
    return false;
}

// Coverage (0..1) of the text at pixel (x, y), sampled 4 x 4 per pixel.
double TextCoverage(const std::string& text, int left, int top, int scale, int x, int y)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // Each of the 16 samples sits at the centre of a quarter pixel and is mapped into
            // glyph units by dividing by scale. Character cells are 6 units wide: 5 glyph columns
            // and a gap. Example: scale 5, left 40, x 70, sx 0 gives fx = (70.125 - 40) / 5 =
            // 6.025, so cell 1, column 0.
            const double fx = (x + (sx + 0.5) / 4.0 - left) / scale;
            const double fy = (y + (sy + 0.5) / 4.0 - top) / scale;
            // Samples above or to the left of the text are dropped before the casts, because
            // truncation would turn -0.5 into 0 and put ink there.
            if (fx < 0 || fy < 0)
                continue;
            const int cell = static_cast<int>(fx) / 6;
            if (cell >= static_cast<int>(text.size()))
                continue;
            const int gx = static_cast<int>(fx) % 6;
            if (Ink(text[static_cast<size_t>(cell)], gx, static_cast<int>(fy)))
                ++hits;
        }
    // Coverage therefore comes in steps of 1/16.
    return hits / 16.0;
}

struct Rgb {
    int r, g, b;
};

// Reduces the picture to at most 256 indices the way a simple quantiser
// would: the 256 most frequent colours at 5 bits per channel form the
// palette, every pixel takes its nearest entry (the lowest on a tie).
Bytes ReduceColors(const std::vector<Rgb>& rgb)
{
    // There are 32768 buckets, one for each colour at 5 bits per channel. Example: (200, 100, 40)
    // has key 25 << 10 | 12 << 5 | 5 = 25989.
    std::vector<int> count(1 << 15, 0);
    const auto key = [](const Rgb& c) { return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3); };
    for (const Rgb& c : rgb)
        ++count[static_cast<size_t>(key(c))];
    std::vector<int> keys(1 << 15);
    for (int i = 0; i < (1 << 15); ++i)
        keys[static_cast<size_t>(i)] = i;
    // The sort is stable, so among equal counts the lower key comes first and the palette order is
    // the same on every run.
    std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) { return count[static_cast<size_t>(a)] > count[static_cast<size_t>(b)]; });
    std::vector<Rgb> palette;
    for (int k : keys) {
        // The palette stops at 256 entries or at the first empty bucket, so a picture with fewer
        // colours gets fewer entries, and every index written stays below the palette size.
        if (palette.size() == 256 || count[static_cast<size_t>(k)] == 0)
            break;
        // Each entry is the centre of its bucket: key 25989 gives (204, 100, 44).
        palette.push_back({(k >> 10 & 31) * 8 + 4, (k >> 5 & 31) * 8 + 4, (k & 31) * 8 + 4});
    }
    // The search runs once per bucket, with the exact colour of the first pixel met in that
    // bucket. Later pixels of the same bucket reuse its result without measuring their own
    // distance.
    std::vector<int> nearest(1 << 15, -1);
    Bytes px(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        int& n = nearest[static_cast<size_t>(key(rgb[i]))];
        if (n < 0) {
            int best = 0, bestDist = 1 << 30;
            for (size_t p = 0; p < palette.size(); ++p) {
                const int dr = palette[p].r - rgb[i].r, dg = palette[p].g - rgb[i].g, db = palette[p].b - rgb[i].b;
                const int d = dr * dr + dg * dg + db * db;
                // The strict comparison keeps the lowest index on a tie.
                if (d < bestDist) {
                    bestDist = d;
                    best = static_cast<int>(p);
                }
            }
            n = best;
        }
        px[i] = static_cast<uint8_t>(n);
    }
    return px;
}

Bytes MakeBannerFrame()
{
    const std::string text = "SOLDES -50% SUR TOUT !";
    const int scale = 5, left = 40, top = 12;
    std::vector<Rgb> rgb(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Gradient from deep blue to orange, a little lighter at the top.
            const double t = static_cast<double>(x) / (kWidth - 1);
            // The lift is 30 on the top row and 0 on the bottom one, and t runs from 0 at the left
            // to 1 at the right. Red can therefore reach 20 + 220 + 30 = 270, which channel clamps
            // to 255.
            const double lift = 30.0 * (1.0 - static_cast<double>(y) / (kHeight - 1));
            double r = 20 + t * 220 + lift, g = 40 + t * 110 + lift, b = 140 - t * 120 + lift;
            // The shadow is the same text shifted 3 pixels right and down. It darkens every
            // channel by up to 60 percent before the ink is blended over it.
            const double shadow = TextCoverage(text, left + 3, top + 3, scale, x, y);
            r *= 1 - 0.6 * shadow;
            g *= 1 - 0.6 * shadow;
            b *= 1 - 0.6 * shadow;
            const double ink = TextCoverage(text, left, top, scale, x, y);
            // The ink blends toward (255, 250, 220) by its coverage, so glyph edges get in-between
            // colours and give the quantiser many colours to reduce.
            r = r * (1 - ink) + 255 * ink;
            g = g * (1 - ink) + 250 * ink;
            b = b * (1 - ink) + 220 * ink;
            const auto channel = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
            rgb[static_cast<size_t>(y) * kWidth + x] = {channel(r), channel(g), channel(b)};
        }
    return ReduceColors(rgb);
}

// ---------------------------------------------------------------------------
// Our coders

Bytes QvEncode(const Bytes& px, int w, int h, bool interlaced, int bpp)
{
    qv::TMemoryStream s;
    // Only the image data is written (code size byte through terminator, with no header), which is
    // why CheckSame compares it with ImageDataOf of giflib's whole file.
    qv::LZWEncodeFrame(s, px.data(), w, h, interlaced, bpp, 1 << bpp);
    return s.Bytes();
}

Bytes QvDecode(const Bytes& data, int w, int h, bool interlaced)
{
    Bytes px(static_cast<size_t>(w) * h);
    qv::TReadOnlyMemoryStream s(data.data(), static_cast<int64_t>(data.size()));
    qv::LZWDecodeFrame(s, px.data(), w, h, interlaced, 0);
    return px;
}

// ---------------------------------------------------------------------------
// giflib through its memory callbacks

int WriteToVector(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    // Returning n tells giflib that every byte was written.
    return n;
}

struct Reader {
    const Bytes* data;
    size_t pos;
};

int ReadFromVector(GifFileType* gif, GifByteType* buf, int n)
{
    auto* r = static_cast<Reader*>(gif->UserData);
    // The count is clamped to the bytes left, so pos never passes the end and a read at the end
    // returns 0.
    const int k = static_cast<int>(std::min<size_t>(static_cast<size_t>(n), r->data->size() - r->pos));
    std::memcpy(buf, r->data->data() + r->pos, static_cast<size_t>(k));
    r->pos += static_cast<size_t>(k);
    return k;
}

// A whole GIF file with one frame (giflib writes nothing else).
Bytes GiflibEncode(const Bytes& px, int w, int h, bool interlaced, int bpp)
{
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &err);
    ColorMapObject* map = GifMakeMapObject(1 << bpp, nullptr);
    // The screen descriptor gets bpp and a map of 1 << bpp entries, matching the 1 << bpp that
    // QvEncode passes to our encoder. None of giflib's return codes are checked here.
    EGifPutScreenDesc(gif, w, h, bpp, 0, map);
    EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
    // Rows are passed in FrameRowOrder, the order they are stored in the file. For an interlaced
    // frame that is the pass order, and GiflibDecode reads them back the same way.
    for (const int row : qv::FrameRowOrder(h, interlaced))
        EGifPutLine(gif, const_cast<GifPixelType*>(px.data() + static_cast<size_t>(row) * w), w);
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

Bytes GiflibDecode(const Bytes& file, int w, int h, bool interlaced, bool* ok = nullptr)
{
    Bytes px(static_cast<size_t>(w) * h);
    Reader r{&file, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&r, ReadFromVector, &err);
    bool good = gif != nullptr;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    // The loop body is empty: the condition reads record types and stops at the first image, the
    // terminator, or an error.
    while (good && DGifGetRecordType(gif, &type) == GIF_OK && type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE) {
    }
    // good holds only if an image descriptor was reached and read.
    good = good && type == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(gif) == GIF_OK;
    if (good)
        for (const int row : qv::FrameRowOrder(h, interlaced))
            good = DGifGetLine(gif, px.data() + static_cast<size_t>(row) * w, w) == GIF_OK && good;
    if (gif)
        DGifCloseFile(gif, &err);
    // ok is optional, and the timed calls pass none.
    if (ok)
        *ok = good;
    return px;
}

// The image data (code size byte to terminator) of giflib's one-frame file.
Bytes ImageDataOf(const Bytes& file)
{
    // 13 bytes cover the 6-byte signature and version plus the 7-byte screen descriptor. When the
    // flag 0x80 in its packed byte is set, a global table of 2 << N three-byte entries follows, N
    // being the low three bits. With bpp 8 the image starts at 13 + 768 = 781.
    size_t i = 13;
    if (file[10] & 0x80)
        i += 3u * (2u << (file[10] & 7));
    // Anything other than an image separator here, such as an extension, gives an empty result,
    // which CheckSame reports as different bytes.
    if (file[i] != 0x2C)
        return {};
    // This skips the 10-byte image descriptor. No local table follows, since EGifPutImageDesc
    // received a null map.
    i += 10;
    const size_t start = i;
    ++i;
    // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
    // data. The range returned includes the code size byte at start and that terminator.
    while (i < file.size() && file[i] != 0)
        i += 1u + file[i];
    return Bytes(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(i) + 1);
}

// ---------------------------------------------------------------------------
// Checks before timing

bool CheckSame(const char* what, const Bytes& px, int w, int h, bool interlaced, int bpp)
{
    // Only the image data is compared byte for byte. The header and colour map of giflib's file
    // are not checked.
    const Bytes ours = QvEncode(px, w, h, interlaced, bpp);
    const Bytes file = GiflibEncode(px, w, h, interlaced, bpp);
    const Bytes theirs = ImageDataOf(file);
    bool decodedOk = false;
    const bool sameBytes = ours == theirs;
    const bool oursBack = QvDecode(ours, w, h, interlaced) == px;
    // decodedOk must also hold, because GiflibDecode returns its buffer even when reading failed
    // partway.
    const bool giflibBack = GiflibDecode(file, w, h, interlaced, &decodedOk) == px && decodedOk;
    std::printf("%-44s %4dx%-3d bpp %d %-11s %6zu bytes  fnv %016llx  giflib bytes %s, decoders %s/%s\n", what, w, h, bpp,
                interlaced ? "interlaced" : "", ours.size(), static_cast<unsigned long long>(lzwtest::Hash(ours)),
                sameBytes ? "identical" : "DIFFERENT", oursBack ? "ok" : "FAIL", giflibBack ? "ok" : "FAIL");
    return sameBytes && oursBack && giflibBack;
}

bool RunChecks()
{
    bool ok = true;
    const Bytes banner = MakeBannerFrame();
    int used = 0;
    {
        // seen marks each index that occurs, and its count is printed to show how many of the 256
        // the banner really uses.
        bool seen[256] = {};
        for (uint8_t p : banner)
            seen[p] = true;
        used = static_cast<int>(std::count(std::begin(seen), std::end(seen), true));
    }
    std::printf("banner frame: %dx%d, %d colour indices in use\n", kWidth, kHeight, used);
    ok &= CheckSame("banner frame", banner, kWidth, kHeight, false, 8);
    ok &= CheckSame("banner frame", banner, kWidth, kHeight, true, 8);
    // The frames whose encodings the unit tests pin down by hash.
    using lzwtest::BannerFrame;
    using lzwtest::RandomFrame;
    ok &= CheckSame("test: BannerFrame", BannerFrame(728, 90, 256), 728, 90, false, 8);
    ok &= CheckSame("test: BannerFrame", BannerFrame(728, 90, 256), 728, 90, true, 8);
    ok &= CheckSame("test: BannerFrame", BannerFrame(468, 60, 32), 468, 60, true, 5);
    ok &= CheckSame("test: RandomFrame seed 2024", RandomFrame(300, 200, 256, 2024), 300, 200, false, 8);
    ok &= CheckSame("test: RandomFrame seed 2024", RandomFrame(123, 45, 2, 2024), 123, 45, false, 1);
    ok &= CheckSame("test: RandomFrame seed 2024", RandomFrame(123, 45, 16, 2024), 123, 45, true, 4);
    // These are 16 random frames, one for each depth from 1 to 8 in both layouts. Each uses 1 <<
    // bpp colours with seed bpp * 31 + il; for example, bpp 3 interlaced uses seed 94.
    for (int bpp = 1; bpp <= 8; ++bpp)
        for (const bool il : {false, true})
            ok &= CheckSame("random", RandomFrame(97, 61, 1 << bpp, static_cast<uint32_t>(bpp * 31 + il)), 97, 61, il, bpp);
    return ok;
}

// ---------------------------------------------------------------------------
// Timings

const Bytes& Banner()
{
    // The banner is built once, on first use, so no benchmark times its building.
    static const Bytes px = MakeBannerFrame();
    return px;
}

void BM_Encode_Quintavore(benchmark::State& state)
{
    // range(0) is the 0 or 1 given by Arg in the BENCHMARK lines below.
    const bool interlaced = state.range(0) != 0;
    const Bytes& px = Banner();
    for (auto _ : state) {
        qv::TMemoryStream s;
        qv::LZWEncodeFrame(s, px.data(), kWidth, kHeight, interlaced, 8, 256);
        benchmark::DoNotOptimize(s.Memory());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Encode_giflib(benchmark::State& state)
{
    const bool interlaced = state.range(0) != 0;
    const Bytes& px = Banner();
    for (auto _ : state) {
        // giflib's time includes opening the file and writing the header and colour map, while
        // ours covers the image data only.
        Bytes file = GiflibEncode(px, kWidth, kHeight, interlaced, 8);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Decode_Quintavore(benchmark::State& state)
{
    const bool interlaced = state.range(0) != 0;
    // Each decode benchmark encodes once, outside the loop. Ours then refills one buffer every
    // iteration, while GiflibDecode allocates its own on each call.
    const Bytes data = QvEncode(Banner(), kWidth, kHeight, interlaced, 8);
    Bytes px(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        qv::TReadOnlyMemoryStream s(data.data(), static_cast<int64_t>(data.size()));
        qv::LZWDecodeFrame(s, px.data(), kWidth, kHeight, interlaced, 0);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Decode_giflib(benchmark::State& state)
{
    const bool interlaced = state.range(0) != 0;
    const Bytes file = GiflibEncode(Banner(), kWidth, kHeight, interlaced, 8);
    for (auto _ : state) {
        Bytes px = GiflibDecode(file, kWidth, kHeight, interlaced);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// Our coders against giflib's in interleaved rounds, best of each, so that
// the ratios printed come from this one run.
template <typename Work>
double BestMilliseconds(Work work, double& best)
{
    // One sample is the mean of 20 calls. best keeps the least sample over all calls for this
    // coder, and the value returned is not used by the callers.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        work();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
    best = std::min(best, ms);
    return best;
}

void PrintRatios()
{
    const Bytes& px = Banner();
    for (const bool interlaced : {false, true}) {
        const Bytes ours = QvEncode(px, kWidth, kHeight, interlaced, 8);
        const Bytes file = GiflibEncode(px, kWidth, kHeight, interlaced, 8);
        Bytes out(px.size());
        double encodeOurs = 1e9, encodeTheirs = 1e9, decodeOurs = 1e9, decodeTheirs = 1e9;
        // The four coders take turns in each of the 7 rounds, so a change in the machine's load
        // falls on all of them.
        for (int round = 0; round < 7; ++round) {
            BestMilliseconds([&] {
                qv::TMemoryStream s;
                qv::LZWEncodeFrame(s, px.data(), kWidth, kHeight, interlaced, 8, 256);
                benchmark::DoNotOptimize(s.Memory());
            }, encodeOurs);
            BestMilliseconds([&] { benchmark::DoNotOptimize(GiflibEncode(px, kWidth, kHeight, interlaced, 8).data()); },
                             encodeTheirs);
            BestMilliseconds([&] {
                qv::TReadOnlyMemoryStream s(ours.data(), static_cast<int64_t>(ours.size()));
                qv::LZWDecodeFrame(s, out.data(), kWidth, kHeight, interlaced, 0);
                benchmark::DoNotOptimize(out.data());
            }, decodeOurs);
            BestMilliseconds([&] { benchmark::DoNotOptimize(GiflibDecode(file, kWidth, kHeight, interlaced).data()); },
                             decodeTheirs);
        }
        const char* kind = interlaced ? "interlaced" : "plain";
        // A ratio below 1 means our coder took less time than giflib's.
        std::printf("encode %-10s ours %.3f ms, giflib %.3f ms: ours takes %.2f of giflib's time\n", kind, encodeOurs,
                    encodeTheirs, encodeOurs / encodeTheirs);
        std::printf("decode %-10s ours %.3f ms, giflib %.3f ms: ours takes %.2f of giflib's time\n", kind, decodeOurs,
                    decodeTheirs, decodeOurs / decodeTheirs);
    }
    std::fflush(stdout);
}

BENCHMARK(BM_Encode_Quintavore)->Arg(0)->Arg(1);
BENCHMARK(BM_Encode_giflib)->Arg(0)->Arg(1);
BENCHMARK(BM_Decode_Quintavore)->Arg(0)->Arg(1);
BENCHMARK(BM_Decode_giflib)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    // Nothing is timed unless every check passes. A mismatch or lost pixel ends the run with
    // status 1.
    if (!RunChecks()) {
        std::fprintf(stderr, "the coders disagree with giflib or lose pixels\n");
        return 1;
    }
    PrintRatios();
    // The ratios are printed before Google Benchmark reads its flags, so an unrecognised argument
    // still exits with 1, but only after the ratios are printed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
