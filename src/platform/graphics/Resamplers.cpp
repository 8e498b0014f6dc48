#include "platform/graphics/Resamplers.h"

#include "platform/graphics/Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace qv {

double TLanczosKernel::Filter(double x) const
{
    x = std::fabs(x);
    if (x >= FWidth)
        return 0.0;
    if (x < 1e-12)
        return 1.0;
    const double px = std::numbers::pi * x;
    const double pxw = px / FWidth;
    return (std::sin(px) / px) * (std::sin(pxw) / pxw);
}

TKernelResampler::TKernelResampler() : FKernel(std::make_unique<TLanczosKernel>()) {}

TKernelResampler::TKernelResampler(const TKernelResampler& other)
    : TCustomResampler(other), FKernel(other.FKernel->Clone()), FKernelMode(other.FKernelMode),
      FTableSize(other.FTableSize)
{
}

TKernelResampler& TKernelResampler::operator=(const TKernelResampler& other)
{
    if (this != &other) {
        TCustomResampler::operator=(other);
        FKernel = other.FKernel->Clone();
        FKernelMode = other.FKernelMode;
        FTableSize = other.FTableSize;
    }
    return *this;
}

void TKernelResampler::SetKernel(std::unique_ptr<TCustomKernel> kernel)
{
    FKernel = kernel ? std::move(kernel) : std::make_unique<TLanczosKernel>();
}

// --- stretching ---------------------------------------------------------------

namespace {

// The source samples that make each target sample along one axis, with
// their weights: target t (counted from the first target sample computed)
// takes the samples First[t] to First[t + 1] - 1. Kept in three flat arrays
// so that the inner loops read them in order.
struct TAxisWeights {
    std::vector<size_t> First{0};
    std::vector<int> Index;        // source indices, clamped into the source span
    std::vector<double> Weight;    // each target's weights sum to 1

    size_t Count() const { return First.size() - 1; }
};

// For every target index t in [t0, t1) of a target span of length dstLen
// mapped onto the source span [s0, s0 + srcLen): kernel weights around the
// target pixel's centre, widened by the reduction factor when shrinking.
TAxisWeights KernelContributions(const TCustomKernel& kernel, int64_t dstLen, int srcLen, int s0, int64_t t0,
                                 int64_t t1)
{
    TAxisWeights result;
    result.First.reserve(size_t(t1 - t0) + 1);
    const double scale = double(srcLen) / double(dstLen);  // source pixels per target pixel
    const double stretch = std::max(scale, 1.0);
    const double support = kernel.Width() * stretch;
    for (int64_t t = t0; t < t1; ++t) {
        const double centre = (double(t) + 0.5) * scale - 0.5;
        const int lo = int(std::floor(centre - support));
        const int hi = int(std::ceil(centre + support));
        const size_t first = result.First.back();
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double w = kernel.Filter((double(j) - centre) / stretch);
            if (w == 0.0)
                continue;
            result.Index.push_back(s0 + std::clamp(j, 0, srcLen - 1));
            result.Weight.push_back(w);
            sum += w;
        }
        if (result.Index.size() == first || std::fabs(sum) < 1e-12) {
            result.Index.resize(first);
            result.Weight.resize(first);
            result.Index.push_back(s0 + std::clamp(int(std::floor(centre + 0.5)), 0, srcLen - 1));
            result.Weight.push_back(1.0);
        } else {
            for (size_t k = first; k < result.Weight.size(); ++k)
                result.Weight[k] /= sum;
        }
        result.First.push_back(result.Index.size());
    }
    return result;
}

// Box contributions of the draft resampler: when shrinking, the source pixels
// a target pixel covers, averaged; when enlarging, the nearest pixel.
TAxisWeights BoxContributions(int64_t dstLen, int srcLen, int s0, int64_t t0, int64_t t1)
{
    TAxisWeights result;
    result.First.reserve(size_t(t1 - t0) + 1);
    for (int64_t t = t0; t < t1; ++t) {
        int64_t a = t * srcLen / dstLen;
        int64_t b = (t + 1) * srcLen / dstLen;
        if (b <= a)
            b = a + 1;
        a = std::min<int64_t>(a, srcLen - 1);
        b = std::min<int64_t>(b, srcLen);
        for (int64_t j = a; j < b; ++j) {
            result.Index.push_back(s0 + int(j));
            result.Weight.push_back(1.0 / double(b - a));
        }
        result.First.push_back(result.Index.size());
    }
    return result;
}

// Two channels of a sample summed side by side; each lane is computed as
// the same sum of the same products would be on its own.
using TChannelPair = double __attribute__((vector_size(16)));

// A pixel of channel sums, each rounded to the nearest integer, ties to
// even, and held to 0 .. 255. Rounding is monotonic, so holding first gives
// the same byte; within 0 .. 255, adding and taking away 2^52 leaves the
// nearest integer under the default rounding (the sum has no bits left
// below the units), at the cost of two additions instead of a library call
// (the build never lets the compiler reassociate floating-point sums, which
// would fold them away; the pinned bytes of the tests would show it).
inline TColor32 ToPixel(TChannelPair ar, TChannelPair gb)
{
    const TChannelPair none{0.0, 0.0};
    const TChannelPair full{255.0, 255.0};
    const TChannelPair units{4503599627370496.0, 4503599627370496.0};  // 2^52
    ar = ar < none ? none : ar;
    gb = gb < none ? none : gb;
    ar = ar > full ? full : ar;
    gb = gb > full ? full : gb;
    using TInts = int __attribute__((vector_size(8)));
    const TInts a = __builtin_convertvector((ar + units) - units, TInts);
    const TInts g = __builtin_convertvector((gb + units) - units, TInts);
    return Color32(uint8_t(a[1]), uint8_t(g[0]), uint8_t(g[1]), uint8_t(a[0]));
}
}  // namespace

// A second build of a function in the AVX encoding, taken where the
// processor has it. Code of the window's libraries can leave the upper halves
// of the vector registers in use; the baseline (SSE) encoding of the same
// instructions then waits on those halves and runs about three times as
// long, which the AVX encoding does not. The same operations in the same
// order: the same bytes.
#if defined(__x86_64__)
#define QV_AVX_TOO __attribute__((target_clones("avx", "default")))
#else
#define QV_AVX_TOO
#endif

struct TStretchRows::TData {
    TData(TBitmap32& d, const TBitmap32& s) : Dst(d), Src(s) {}
    TBitmap32& Dst;
    const TBitmap32& Src;
    TRect S;                 // source rectangle
    int64_t Left = 0;        // target rectangle's left and top on dst
    int64_t Top = 0;
    int64_t Dw = 0, Dh = 0;  // target rectangle's size
    int64_t T0x = 0, T1x = 0, T0y = 0, T1y = 0;  // target pixels that land on dst
    int64_t Next = 0;        // next target row, counted from the target rectangle's top
    bool Nearest = true;
    TAxisWeights Cols, Rows; // weighted resamplers only
    std::vector<size_t> ColPair;  // first pair in Line of each horizontal tap's column
    std::vector<TChannelPair> Line;  // alpha and red, green and blue of each source column
    std::vector<TColor32> Samples;   // a target row's samples, before they are put down

    void NearestRow(int64_t ty) const;
    QV_AVX_TOO void WeightedRow(int64_t ty);
};

TStretchRows::TStretchRows(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect)
    : F(std::make_unique<TData>(dst, src))
{
    TData& d = *F;
    const TRect s = IntersectRect(srcRect, src.BoundsRect());
    if (s.IsEmpty() || s != srcRect || dstRect.IsEmpty())
        return;  // the source rectangle must lie inside the source
    d.S = s;
    d.Left = dstRect.Left;
    d.Top = dstRect.Top;
    d.Dw = int64_t(dstRect.Right) - dstRect.Left;
    d.Dh = int64_t(dstRect.Bottom) - dstRect.Top;
    d.T0x = std::max<int64_t>(0, -d.Left);
    d.T1x = std::min<int64_t>(d.Dw, int64_t(dst.Width()) - d.Left);
    d.T0y = std::max<int64_t>(0, -d.Top);
    d.T1y = std::min<int64_t>(d.Dh, int64_t(dst.Height()) - d.Top);
    if (d.T1x <= d.T0x || d.T1y <= d.T0y) {
        d.T1y = d.T0y;  // nothing lands on dst
        return;
    }
    d.Next = d.T0y;
    const int sw = s.Width();
    const int sh = s.Height();
    const auto* kernelResampler = dynamic_cast<const TKernelResampler*>(&src.Resampler());
    const bool draft = dynamic_cast<const TDraftResampler*>(&src.Resampler()) != nullptr;
    d.Nearest = !kernelResampler && !(draft && (d.Dw < sw || d.Dh < sh));
    if (d.Nearest)
        return;
    d.Cols = kernelResampler ? KernelContributions(kernelResampler->Kernel(), d.Dw, sw, s.Left, d.T0x, d.T1x)
                             : BoxContributions(d.Dw, sw, s.Left, d.T0x, d.T1x);
    d.Rows = kernelResampler ? KernelContributions(kernelResampler->Kernel(), d.Dh, sh, s.Top, d.T0y, d.T1y)
                             : BoxContributions(d.Dh, sh, s.Top, d.T0y, d.T1y);
    d.ColPair.resize(d.Cols.Index.size());
    for (size_t k = 0; k < d.ColPair.size(); ++k)
        d.ColPair[k] = size_t(d.Cols.Index[k] - s.Left) * 2;
    d.Line.resize(size_t(sw) * 2);
    d.Samples.resize(d.Cols.Count());
}

TStretchRows::~TStretchRows() = default;

int TStretchRows::RowsLeft() const { return int(F->T1y - F->Next); }

int TStretchRows::NextRow() const { return int(F->Top + F->Next); }

void TStretchRows::Run(int rows)
{
    TData& d = *F;
    const int64_t end = std::min<int64_t>(d.T1y, d.Next + std::max(rows, 0));
    for (; d.Next < end; ++d.Next) {
        if (d.Nearest)
            d.NearestRow(d.Next);
        else
            d.WeightedRow(d.Next);
    }
}

// Nearest neighbour: the source pixel under each target pixel's centre.
void TStretchRows::TData::NearestRow(int64_t ty) const
{
    const TDrawMode mode = Src.DrawMode();
    const unsigned master = Src.MasterAlpha();
    const TColor32 outer = Src.OuterColor();
    const int sw = S.Width();
    const int sh = S.Height();
    const int v = S.Top + int(std::min<int64_t>((2 * ty + 1) * sh / (2 * Dh), sh - 1));
    const TColor32* sp = Src.ScanLine(v);
    TColor32* dp = Dst.ScanLine(int(Top + ty));
    for (int64_t tx = T0x; tx < T1x; ++tx) {
        const int u = S.Left + int(std::min<int64_t>((2 * tx + 1) * sw / (2 * Dw), sw - 1));
        const int64_t x = Left + tx;
        dp[x] = MergePixel(mode, master, outer, sp[u], dp[x]);
    }
}

// The vertical combination of the source rows a target row needs, then the
// horizontal one. Channels are kept separately (straight, not premultiplied,
// alpha), in two pairs that are summed side by side, each channel in the
// order of its weights; the row's samples are put down together.
QV_AVX_TOO void TStretchRows::TData::WeightedRow(int64_t ty)
{
    const int sw = S.Width();
    const size_t row = size_t(ty - T0y);
    std::fill(Line.begin(), Line.end(), TChannelPair{0.0, 0.0});
    for (size_t k = Rows.First[row]; k < Rows.First[row + 1]; ++k) {
        const TColor32* sp = Src.ScanLine(Rows.Index[k]) + S.Left;
        const TChannelPair w{Rows.Weight[k], Rows.Weight[k]};
        TChannelPair* lp = Line.data();
        for (int sx = 0; sx < sw; ++sx, lp += 2) {
            const TColor32 p = sp[sx];
            lp[0] += w * TChannelPair{double(AlphaComponent(p)), double(RedComponent(p))};
            lp[1] += w * TChannelPair{double(GreenComponent(p)), double(BlueComponent(p))};
        }
    }
    const size_t outW = Cols.Count();
    const auto put = [&](size_t i, const TChannelPair& ar, const TChannelPair& gb) { Samples[i] = ToPixel(ar, gb); };
    const auto single = [&](size_t i) {
        TChannelPair ar{0.0, 0.0};
        TChannelPair gb{0.0, 0.0};
        for (size_t k = Cols.First[i]; k < Cols.First[i + 1]; ++k) {
            const TChannelPair* lp = Line.data() + ColPair[k];
            const TChannelPair w{Cols.Weight[k], Cols.Weight[k]};
            ar += w * lp[0];
            gb += w * lp[1];
        }
        put(i, ar, gb);
    };
    // Each sum is a chain of additions, each waiting on the one before: four
    // target pixels that take as many samples are summed side by side, each
    // in its own order still.
    size_t i = 0;
    for (; i + 4 <= outW; i += 4) {
        const size_t k0 = Cols.First[i];
        const size_t n = Cols.First[i + 1] - k0;
        if (Cols.First[i + 2] - k0 != 2 * n || Cols.First[i + 3] - k0 != 3 * n || Cols.First[i + 4] - k0 != 4 * n) {
            for (size_t q = 0; q < 4; ++q)
                single(i + q);
            continue;
        }
        TChannelPair ar[4] = {}, gb[4] = {};
        for (size_t k = k0; k < k0 + n; ++k) {
#pragma GCC unroll 4
            for (size_t q = 0; q < 4; ++q) {
                const TChannelPair* lp = Line.data() + ColPair[k + q * n];
                const TChannelPair w{Cols.Weight[k + q * n], Cols.Weight[k + q * n]};
                ar[q] += w * lp[0];
                gb[q] += w * lp[1];
            }
        }
        for (size_t q = 0; q < 4; ++q)
            put(i + q, ar[q], gb[q]);
    }
    for (; i < outW; ++i)
        single(i);
    MergeRow(Src.DrawMode(), Src.MasterAlpha(), Src.OuterColor(), Samples.data(),
             Dst.ScanLine(int(Top + ty)) + (Left + T0x), int64_t(outW));
}

void StretchTransfer(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect)
{
    TStretchRows rows(dst, dstRect, src, srcRect);
    rows.Run(rows.RowsLeft());
}

}  // namespace qv
