// The gradient background at 4096 x 4096 and at 728 x 90, drawn across
// (one colour per column) and down (one colour per row), in one run: the
// horizontal one must cost about what the vertical one costs on a square
// banner. Both are
// whole backgrounds (the clears before the gradient included), so the ratio
// compares like with like.

#include "compositions/BackgroundRender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace qv;

namespace {

double BestMs(TBitmap32& B, int W, int H, const TBackgroundSettings& in, int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        RenderBackgroundTo(B, W, H, 4, in);
        benchmark::DoNotOptimize(B.Bits());
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main()
{
    bool ok = true;
    for (const int side : {4096, 0}) {
        const int W = side ? side : 728;
        const int H = side ? side : 90;
        TBackgroundSettings in;
        in.Kind = bgGradient;
        in.Gradient1 = 0x00204080;
        in.Gradient2 = 0x00F0C010;
        TBitmap32 B;
        const int runs = side ? 7 : 200;
        // Interleaved, best of each.
        double across = 1e9, down = 1e9;
        for (int round = 0; round < 3; ++round) {
            in.GradientDirection = gdHorizontal;
            across = std::min(across, BestMs(B, W, H, in, runs));
            in.GradientDirection = gdVertical;
            down = std::min(down, BestMs(B, W, H, in, runs));
        }
        std::printf("%4d x %-4d horizontal %8.3f ms, vertical %8.3f ms, ratio %.2f\n", W, H, across,
                    down, across / down);
        // "As fast" on a square banner (within a quarter of the vertical
        // one's time); on a wide one the horizontal gradient computes a
        // colour for each of its many columns, the vertical one for each of
        // its few rows.
        if (W == H && across > 1.25 * down) {
            std::printf("  the horizontal gradient is slower than the vertical one\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
