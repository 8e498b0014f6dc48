// Many small animations drawn from a fixed pseudo-random sequence: frames at
// any place, local or global tables, transparency, every disposal, delays
// with and without a control extension. Whatever steps run, the optimised
// animation must show the same screens for the same times.

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFOptimizerTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace qv;
using namespace qv::opttest;

namespace {

// Every random frame lies inside this 12x8 screen, since offsets are drawn from 0 to W - width and
// H - height.
constexpr int W = 12;
constexpr int H = 8;

// Few colours, so that frames often repeat what is on screen.
const TRGB Palette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

// Builds one random animation from a seed; mt19937 is deterministic, so the seed in a failure
// message rebuilds the same frames.
class TRandomAnimation {
public:
    explicit TRandomAnimation(unsigned seed) : FRandom(seed) {}

    void Build(TGIFImage& image)
    {
        image.SetWidth(W);
        image.SetHeight(H);
        // One animation in three gets the six-colour global table; the rest must give every frame
        // a local table.
        const bool useGlobal = Chance(3);
        if (useGlobal)
            for (TRGB c : Palette)
                image.GlobalColorMap()->AppendColor(ToTColor(c));
        const int frames = Between(1, 6);
        std::vector<uint8_t> last;  // indices of the previous frame, as a full screen
        for (int f = 0; f < frames; ++f) {
            TFrameOptions o;
            // Frame 0 is full-screen three times in four (not Chance(4)), later frames half the
            // time.
            const bool full = f == 0 ? !Chance(4) : Chance(2);
            const int width = full ? W : Between(1, W);
            const int height = full ? H : Between(1, H);
            o.Left = full ? 0 : Between(0, W - width);
            o.Top = full ? 0 : Between(0, H - height);
            // Without a global table a local one is required; with one, a third of the frames
            // still bring their own.
            o.LocalTable = !useGlobal || Chance(3);
            // A local table: the palette in a shuffled order, sometimes with
            // a colour twice.
            std::vector<TRGB> table;
            if (o.LocalTable) {
                table.assign(std::begin(Palette), std::end(Palette));
                std::shuffle(table.begin(), table.end(), FRandom);
                if (Chance(3))
                    table.push_back(table[0]);
            }
            // The count of usable indices: 6, or 7 when the table holds a duplicate; 6 on the
            // global table.
            const int colors = o.LocalTable ? int(table.size()) : int(std::size(Palette));
            if (Chance(2))
                o.Delay = Between(0, 3) * 5;
            if (Chance(2))
                o.Disposal = Between(0, 3);
            if (Chance(2))
                o.Transparent = Between(0, colors - 1);

            // The colours of the previous frame (by colour, not by index):
            // unchanged, or with a few changes.
            const bool repeat = Chance(3);
            std::vector<uint8_t> indices(size_t(width) * size_t(height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int sx = o.Left + x, sy = o.Top + y;
                    uint8_t v = uint8_t(Between(0, colors - 1));
                    // Once a previous screen exists, each pixel takes the colour shown there:
                    // every pixel when repeating, otherwise five in six. The lookup goes by colour
                    // since tables differ, and the first match wins, so a duplicated colour always
                    // maps to its first index.
                    if (!last.empty() && (repeat || !Chance(6))) {
                        // last holds palette positions, so Palette[] turns them back into colours.
                        const TRGB wanted = Palette[last[size_t(sy) * W + size_t(sx)]];
                        for (int i = 0; i < colors; ++i)
                            if ((o.LocalTable ? table[size_t(i)] : Palette[i]) == wanted) {
                                v = uint8_t(i);
                                break;
                            }
                    }
                    indices[size_t(y) * size_t(width) + size_t(x)] = v;
                }
            AddIndexedFrame(image, width, height, indices, o.LocalTable ? table : std::vector<TRGB>{}, o);

            // Remember the frame's colours as palette positions.
            std::vector<uint8_t> screen = last.empty() ? std::vector<uint8_t>(size_t(W) * H, 0) : last;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint8_t v = indices[size_t(y) * size_t(width) + size_t(x)];
                    const TRGB c = o.LocalTable ? table[v] : Palette[v];
                    // Every table colour comes from Palette, so find always succeeds and gives its
                    // position.
                    screen[size_t(o.Top + y) * W + size_t(o.Left + x)] =
                        uint8_t(std::find(std::begin(Palette), std::end(Palette), c) - std::begin(Palette));
                }
            last = screen;
        }
    }

private:
    // Both bounds are inclusive; Chance(n) is true with probability 1/n.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

    std::mt19937 FRandom;
};

}  // namespace

TEST(GIFOptimizerProperty, RandomAnimationsKeepEveryScreenAndDelay)
{
    const TOptimizeOptions optionSets[] = {optCrop | optMerge | optCleanup | optColorMaps, optMerge | optCrop,
                                           optCleanup, optMerge | optCleanup};
    // How much of the optimiser the animations reach.
    int deleted = 0, cropped = 0, resetDisposals = 0, wholeSame = 0;
    for (unsigned seed = 1; seed <= 400; ++seed)
        for (TOptimizeOptions options : optionSets) {
            TGIFImage image;
            // A fresh builder with the same seed, so each option set gets the same animation.
            TRandomAnimation(seed).Build(image);
            const std::vector<TShown> before = Timeline(image);
            const int framesBefore = image.FFrames->ItemCount();
            int restoring = 0, area = 0;
            for (int i = 0; i < framesBefore; ++i) {
                // Counts frames with disposal 2 or 3 before optimising, minus those left after; a
                // positive result means some restoring disposal was reset.
                restoring += Control(image, i) && Control(image, i)->DisposalMethod() >= 2;
                area += image.FFrames->FrameAt(i)->Width() * image.FFrames->FrameAt(i)->Height();
            }
            image.OptimizeFrames(options, crmNone, dtmNearest, 8);
            deleted += framesBefore - image.FFrames->ItemCount();
            for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
                restoring -= Control(image, i) && Control(image, i)->DisposalMethod() >= 2;
                area -= image.FFrames->FrameAt(i)->Width() * image.FFrames->FrameAt(i)->Height();
            }
            // Counts runs where the total frame area shrank.
            cropped += area > 0;
            resetDisposals += restoring > 0;
            // Counts animations of several frames that collapsed into one.
            wholeSame += framesBefore > 1 && image.FFrames->ItemCount() == 1;
            const std::string name = "seed " + std::to_string(seed) + " options " + std::to_string(options);

            ASSERT_GE(image.FFrames->ItemCount(), 1) << name;
            // A single remaining frame is allowed only when the original timeline held one
            // display.
            if (image.FFrames->ItemCount() == 1) {
                // A still: its time and disposal no longer count.
                ASSERT_EQ(before.size(), 1u) << name << " (" << framesBefore << " frames before)";
                EXPECT_TRUE(Play(image, 1)[0].Screen == before[0].Screen) << name;
                continue;
            }
            const std::vector<TShown> after = Timeline(image);
            ASSERT_EQ(after.size(), before.size()) << name;
            // Screens and delays must match display by display.
            for (size_t i = 0; i < after.size(); ++i) {
                EXPECT_TRUE(after[i].Screen == before[i].Screen) << name << " display " << i;
                EXPECT_EQ(after[i].Delay, before[i].Delay) << name << " display " << i;
            }
        }
    // These thresholds prove the random inputs reach deletion, cropping, disposal reset and
    // collapse; a generator change that lowers the counts fails the test even when the optimiser
    // is right.
    EXPECT_GT(deleted, 100);
    EXPECT_GT(cropped, 100);
    EXPECT_GT(resetDisposals, 20);
    EXPECT_GT(wholeSame, 5);
}
