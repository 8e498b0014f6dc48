// Animations written by our writer before and after optimisation must look
// the same to independent decoders (Pillow, ImageMagick), and the optimised
// file must read back with our reader to the frames that were written.

#include "common/GIFFiles.h"
#include "gif/GIFImage.h"
#include "gif/GIFSave.h"
#include "gif/GIFOptimizerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>

using namespace qv;
using namespace qv::opttest;

namespace {

constexpr int W = 40;
constexpr int H = 16;

struct TScenario {
    const char* Name;
    std::function<void(TGIFImage&)> Build;
};

void AddLoop(TGIFSubImage* frame) { frame->FFrameExtensions->AppendItem(new TGIFAppExtNSLoop(frame)); }

std::vector<uint8_t> BoxIndices(int left, int top, int width, int height)
{
    std::vector<uint8_t> indices(size_t(W) * H, 0);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            indices[size_t(y) * W + size_t(x)] = 1;
    return indices;
}

// Animations shaped as the builder makes them: full-screen frames with
// local tables, the loop on frame 0, transition frames that restore the
// background followed by opaque frames. Every delay is above 0, so each
// frame's time is written explicitly.
const TScenario Scenarios[] = {
    {"banner",
     [](TGIFImage& g) {
         AddLoop(AddPictureFrame(g, Pattern(W, H, 1), {.Delay = 100, .Disposal = 0}));
         for (int i = 1; i <= 4; ++i)
             AddPictureFrame(g, WithBox(Pattern(W, H, 1), 0, 0, i * 8, H, 0x203040), {.Delay = 4, .Disposal = 2});
         const TPicture second = WithBox(Pattern(W, H, 2), 10, 4, 12, 6, 0xF0E0D0);
         AddPictureFrame(g, second, {.Delay = 100, .Disposal = 0});
         AddPictureFrame(g, second, {.Delay = 30, .Disposal = 0});
         AddPictureFrame(g, WithBox(second, 30, 12, 3, 2, 0x000000), {.Delay = 20, .Disposal = 0});
         AddPictureFrame(g, WithBox(second, 30, 12, 3, 2, 0x000000), {.Delay = 20, .Disposal = 0});
     }},
    {"moving box",
     [](TGIFImage& g) {
         AddLoop(AddPictureFrame(g, Pattern(W, H, 3), {.Delay = 10}));
         for (int i = 0; i < 10; ++i)
             AddPictureFrame(g, WithBox(Pattern(W, H, 3), i * 3, i % 4, 6, 5, 0xFFFF00), {.Delay = 5 + i});
     }},
    {"overlays",
     [](TGIFImage& g) {
         AddLoop(AddPictureFrame(g, Pattern(W, H, 4), {.Delay = 10}));
         AddIndexedFrame(g, W, H, BoxIndices(5, 3, 10, 6), {0x000000, 0x00FF00}, {.Delay = 10, .Transparent = 0});
         AddIndexedFrame(g, W, H, BoxIndices(8, 5, 10, 6), {0x000000, 0x00FF00}, {.Delay = 10, .Transparent = 0});
         AddIndexedFrame(g, W, H, std::vector<uint8_t>(size_t(W) * H, 0), {0x000000, 0x00FF00},
                         {.Delay = 10, .Transparent = 0});
         AddPictureFrame(g, Pattern(W, H, 4), {.Delay = 10});
     }},
};

// Runs the decoders' comparison; returns its output, status in `status`.
std::string RunDiff(const std::filesystem::path& before, const std::filesystem::path& after, int& status)
{
    const std::string command = std::string("/usr/bin/python3 ") + QV_OPTIMIZER_DIFF_SCRIPT + " '" +
                                before.string() + "' '" + after.string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return "cannot run " + command;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

}  // namespace

TEST(OptimizerDiff, IndependentDecodersSeeTheSameAnimation)
{
    const std::filesystem::path dir = std::filesystem::path(QV_TEST_OUTPUT_DIR) / "optimizer-diff";
    std::filesystem::create_directories(dir);
    for (const TScenario& s : Scenarios) {
        TGIFImage image;
        s.Build(image);
        for (int i = 0; i < image.FFrames->ItemCount(); ++i)
            image.FFrames->FrameAt(i)->SetInterlaceFlag(true);
        const std::filesystem::path before = dir / (std::string(s.Name) + "-before.gif");
        const std::filesystem::path after = dir / (std::string(s.Name) + "-after.gif");
        SaveGIFFile(image, QString::fromStdString(before.string()));
        image.OptimizeFrames(optCrop | optMerge | optCleanup | optColorMaps, crmNone, dtmNearest, 8);
        SaveGIFFile(image, QString::fromStdString(after.string()));
        EXPECT_LT(std::filesystem::file_size(after), std::filesystem::file_size(before)) << s.Name;

        int status = 0;
        const std::string output = RunDiff(before, after, status);
        EXPECT_EQ(status, 0) << s.Name << ":\n" << output;

        // Our own reader gives back the frames that were written.
        TGIFImage reread;
        test::LoadGIFFile(reread, QString::fromStdString(after.string()));
        ASSERT_EQ(reread.FFrames->ItemCount(), image.FFrames->ItemCount()) << s.Name;
        const std::vector<TShown> written = Play(image, 2);
        const std::vector<TShown> read = Play(reread, 2);
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_TRUE(read[i].Screen == written[i].Screen) << s.Name << " frame " << i;
            EXPECT_EQ(read[i].Delay, written[i].Delay) << s.Name << " frame " << i;
        }
    }
}

namespace {

// Runs a command; returns its exit status (-1 when it did not run).
int RunCommand(const std::string& command)
{
    const int raw = std::system(command.c_str());
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// 80 colours in bands; the columns at both ends move by `step` colours, the
// middle stays.
TPicture Bands(int step)
{
    TPicture p = Solid(48, 16, 0);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            const int i = (x / 3 + y * 5 + ((x < 12 || x >= 36) ? step : 0)) % 80;
            p.At(x, y) = TRGB((i * 37) % 256) << 16 | TRGB((i * 91) % 256) << 8 | TRGB((i * 53 + 17) % 256);
        }
    return p;
}

}  // namespace

TEST(OptimizerDiff, FileOptimisedByGifsicleOptimisesAgainToTheSameAnimation)
{
    // An animation written as built, then reduced to 64 colours and optimised
    // by gifsicle: every frame after the first uses all 64 colours, so
    // gifsicle gives its unchanged pixels the index 64, past the table. Our
    // optimiser must leave those pixels transparent and the file writable.
    const std::filesystem::path dir = std::filesystem::path(QV_TEST_OUTPUT_DIR) / "optimizer-diff";
    std::filesystem::create_directories(dir);
    const std::filesystem::path ours = dir / "bands.gif";
    const std::filesystem::path reduced = dir / "bands-gifsicle.gif";
    const std::filesystem::path again = dir / "bands-gifsicle-optimized.gif";
    {
        TGIFImage image;
        AddLoop(AddPictureFrame(image, Bands(0), {.Delay = 100}));
        for (int step = 1; step <= 3; ++step)
            AddPictureFrame(image, Bands(step), {.Delay = 50});
        SaveGIFFile(image, QString::fromStdString(ours.string()));
    }
    ASSERT_EQ(RunCommand("gifsicle -O3 --colors 64 '" + ours.string() + "' -o '" + reduced.string() + "' 2>/dev/null"), 0)
        << "gifsicle is needed";

    TGIFImage image;
    test::LoadGIFFile(image, QString::fromStdString(reduced.string()));
    int pastTable = 0;
    for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
        const TGIFSubImage* frame = image.FFrames->FrameAt(i);
        if (frame->FIsTransparent && frame->FControlExtension->TransparentIndex() >= frame->ActiveColorMap()->Count())
            ++pastTable;
    }
    EXPECT_GT(pastTable, 0) << "gifsicle no longer writes an index past the table: the file checks nothing special";
    const std::vector<TShown> before = Timeline(image);
    image.OptimizeFrames(optCrop | optMerge | optCleanup | optColorMaps, crmNone, dtmNearest, 8);
    SaveGIFFile(image, QString::fromStdString(again.string()));

    int status = 0;
    const std::string output = RunDiff(reduced, again, status);
    EXPECT_EQ(status, 0) << output;
    TGIFImage reread;
    test::LoadGIFFile(reread, QString::fromStdString(again.string()));
    ExpectSameAnimation(before, reread, "read back");
}
