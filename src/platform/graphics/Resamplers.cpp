#include "platform/graphics/Resamplers.h"

#include "platform/graphics/Bitmap32.h"
#include "platform/system/SysUtils.h"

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

// Contributions of source samples to one target sample along one axis.
struct Contribution {
    std::vector<int> indices;    // source indices, clamped into the source span
    std::vector<double> weights; // normalised to a sum of 1
};

// For every target index t in [t0, t1) of a target span of length dstLen
// mapped onto the source span [s0, s0 + srcLen): kernel weights around the
// target pixel's centre, widened by the reduction factor when shrinking.
std::vector<Contribution> KernelContributions(const TCustomKernel& kernel, int64_t dstLen, int srcLen, int s0,
                                              int64_t t0, int64_t t1)
{
    std::vector<Contribution> result;
    result.reserve(size_t(t1 - t0));
    const double scale = double(srcLen) / double(dstLen);  // source pixels per target pixel
    const double stretch = std::max(scale, 1.0);
    const double support = kernel.Width() * stretch;
    for (int64_t t = t0; t < t1; ++t) {
        const double centre = (double(t) + 0.5) * scale - 0.5;
        const int lo = int(std::floor(centre - support));
        const int hi = int(std::ceil(centre + support));
        Contribution c;
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double w = kernel.Filter((double(j) - centre) / stretch);
            if (w == 0.0)
                continue;
            c.indices.push_back(s0 + std::clamp(j, 0, srcLen - 1));
            c.weights.push_back(w);
            sum += w;
        }
        if (c.indices.empty() || std::fabs(sum) < 1e-12) {
            c.indices.assign(1, s0 + std::clamp(int(std::floor(centre + 0.5)), 0, srcLen - 1));
            c.weights.assign(1, 1.0);
        } else {
            for (double& w : c.weights)
                w /= sum;
        }
        result.push_back(std::move(c));
    }
    return result;
}

// Box contributions of the draft resampler: when shrinking, the source pixels
// a target pixel covers, averaged; when enlarging, the nearest pixel.
std::vector<Contribution> BoxContributions(int64_t dstLen, int srcLen, int s0, int64_t t0, int64_t t1)
{
    std::vector<Contribution> result;
    result.reserve(size_t(t1 - t0));
    for (int64_t t = t0; t < t1; ++t) {
        Contribution c;
        int64_t a = t * srcLen / dstLen;
        int64_t b = (t + 1) * srcLen / dstLen;
        if (b <= a)
            b = a + 1;
        a = std::min<int64_t>(a, srcLen - 1);
        b = std::min<int64_t>(b, srcLen);
        for (int64_t j = a; j < b; ++j) {
            c.indices.push_back(s0 + int(j));
            c.weights.push_back(1.0 / double(b - a));
        }
        result.push_back(std::move(c));
    }
    return result;
}

inline uint8_t ToChannel(double v)
{
    const long double r = Round(static_cast<long double>(v));
    return uint8_t(std::clamp<long double>(r, 0, 255));
}

}  // namespace

void StretchTransfer(TBitmap32& dst, const TRect& dstRect, const TBitmap32& src, const TRect& srcRect)
{
    const TRect s = IntersectRect(srcRect, src.BoundsRect());
    if (s.IsEmpty() || s != srcRect || dstRect.IsEmpty())
        return;  // the source rectangle must lie inside the source
    const int64_t dw = int64_t(dstRect.Right) - dstRect.Left;
    const int64_t dh = int64_t(dstRect.Bottom) - dstRect.Top;
    // Target pixels that land on dst, as offsets into the target rectangle.
    const int64_t t0x = std::max<int64_t>(0, -int64_t(dstRect.Left));
    const int64_t t1x = std::min<int64_t>(dw, int64_t(dst.Width()) - dstRect.Left);
    const int64_t t0y = std::max<int64_t>(0, -int64_t(dstRect.Top));
    const int64_t t1y = std::min<int64_t>(dh, int64_t(dst.Height()) - dstRect.Top);
    if (t1x <= t0x || t1y <= t0y)
        return;
    const int sw = s.Width();
    const int sh = s.Height();
    const TDrawMode mode = src.DrawMode();
    const unsigned master = src.MasterAlpha();
    const TColor32 outer = src.OuterColor();

    const auto* kernelResampler = dynamic_cast<const TKernelResampler*>(&src.Resampler());
    const bool draft = dynamic_cast<const TDraftResampler*>(&src.Resampler()) != nullptr;
    if (!kernelResampler && !(draft && (dw < sw || dh < sh))) {
        // Nearest neighbour: the source pixel under each target pixel's centre.
        for (int64_t ty = t0y; ty < t1y; ++ty) {
            const int v = s.Top + int(std::min<int64_t>((2 * ty + 1) * sh / (2 * dh), sh - 1));
            const TColor32* sp = src.ScanLine(v);
            TColor32* dp = dst.ScanLine(int(dstRect.Top + ty));
            for (int64_t tx = t0x; tx < t1x; ++tx) {
                const int u = s.Left + int(std::min<int64_t>((2 * tx + 1) * sw / (2 * dw), sw - 1));
                const int64_t x = dstRect.Left + tx;
                dp[x] = MergePixel(mode, master, outer, sp[u], dp[x]);
            }
        }
        return;
    }

    const std::vector<Contribution> cols = kernelResampler
        ? KernelContributions(kernelResampler->Kernel(), dw, sw, s.Left, t0x, t1x)
        : BoxContributions(dw, sw, s.Left, t0x, t1x);
    const std::vector<Contribution> rows = kernelResampler
        ? KernelContributions(kernelResampler->Kernel(), dh, sh, s.Top, t0y, t1y)
        : BoxContributions(dh, sh, s.Top, t0y, t1y);

    // For each target row: the vertical combination of the source rows it
    // needs, then the horizontal one; channels are kept separately
    // (straight, not premultiplied, alpha).
    const size_t outW = size_t(t1x - t0x);
    std::vector<double> line(size_t(sw) * 4);
    for (int64_t ty = t0y; ty < t1y; ++ty) {
        const Contribution& rc = rows[size_t(ty - t0y)];
        std::fill(line.begin(), line.end(), 0.0);
        for (size_t k = 0; k < rc.indices.size(); ++k) {
            const TColor32* sp = src.ScanLine(rc.indices[k]) + s.Left;
            const double w = rc.weights[k];
            for (int sx = 0; sx < sw; ++sx) {
                const TColor32 p = sp[sx];
                double* lp = line.data() + size_t(sx) * 4;
                lp[0] += w * AlphaComponent(p);
                lp[1] += w * RedComponent(p);
                lp[2] += w * GreenComponent(p);
                lp[3] += w * BlueComponent(p);
            }
        }
        TColor32* dp = dst.ScanLine(int(dstRect.Top + ty));
        for (size_t i = 0; i < outW; ++i) {
            const Contribution& cc = cols[i];
            double a = 0, r = 0, g = 0, b = 0;
            for (size_t k = 0; k < cc.indices.size(); ++k) {
                const double* lp = line.data() + size_t(cc.indices[k] - s.Left) * 4;
                const double w = cc.weights[k];
                a += w * lp[0];
                r += w * lp[1];
                g += w * lp[2];
                b += w * lp[3];
            }
            const TColor32 sample = Color32(ToChannel(r), ToChannel(g), ToChannel(b), ToChannel(a));
            const int64_t x = dstRect.Left + t0x + int64_t(i);
            dp[x] = MergePixel(mode, master, outer, sample, dp[x]);
        }
    }
}

}  // namespace qv
