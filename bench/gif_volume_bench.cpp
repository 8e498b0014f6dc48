// Reading, writing and freeing a GIF of many small blocks, timed at two
// sizes in one run: ten times the blocks should take about ten times as
// long, far from the hundred times of work that grows with the square of the
// blocks. The tests prove the same growth by counted work; the times only
// show what it costs here. Each step is the least processor time of the
// calling thread over several runs.

#include "gif/GIFBytes.h"
#include "gif/GIFImage.h"
#include "platform/system/Classes.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TTimes {
    double Read = 1e300, Write = 1e300, Free = 1e300;
};

TTimes Measure(const Bytes& file, int runs)
{
    TTimes best;
    for (int run = 0; run < runs; ++run) {
        auto image = std::make_unique<TGIFImage>();
        TMemoryStream in(file);
        double start = ThreadSeconds();
        image->LoadFromStream(in);
        best.Read = std::min(best.Read, ThreadSeconds() - start);
        TMemoryStream out;
        start = ThreadSeconds();
        image->SaveToStream(out);
        best.Write = std::min(best.Write, ThreadSeconds() - start);
        start = ThreadSeconds();
        image.reset();
        best.Free = std::min(best.Free, ThreadSeconds() - start);
    }
    return best;
}

}  // namespace

int main()
{
    const struct {
        const char* Name;
        Bytes (*Make)(int);
        int Blocks;
    } cases[] = {
        {"frames of one pixel", &TinyFrames, 1500},
        {"empty comments", &Comments, 8000},
    };
    bool ok = true;
    for (const auto& c : cases) {
        const Bytes small = c.Make(c.Blocks), large = c.Make(10 * c.Blocks);
        Measure(large, 1);  // brings the allocator to the state it keeps
        const TTimes a = Measure(small, 5), b = Measure(large, 3);
        std::printf("%-20s x%-6d -> x%-6d read %.2f, write %.2f, free %.2f (ms: %.2f/%.2f, %.2f/%.2f, %.2f/%.2f)\n",
                    c.Name, c.Blocks, 10 * c.Blocks, b.Read / a.Read, b.Write / a.Write, b.Free / a.Free,
                    a.Read * 1e3, b.Read * 1e3, a.Write * 1e3, b.Write * 1e3, a.Free * 1e3, b.Free * 1e3);
        for (const double r : {b.Read / a.Read, b.Write / a.Write, b.Free / a.Free})
            if (r > 30) {
                std::printf("  a step grows far faster than its blocks\n");
                ok = false;
            }
    }
    return ok ? 0 : 1;
}
