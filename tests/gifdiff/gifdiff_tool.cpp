// Helper of the differential GIF checks.
//   gifdiff_tool write DIR   writes test images with the document's writer,
//                            each NAME.gif with NAME.json describing what a
//                            reader must see.
//   gifdiff_tool dump FILE   prints what the document's reader sees (JSON).

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "gif/GIFSave.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace qv;

namespace {

// Packs red into the lowest byte, green into the next and blue into the third, so RGB(10, 20, 250)
// gives 0xFA140A. Json reads the channels back in the same order.
TColor RGB(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// One frame as Build turns it into a TGIFSubImage: its rectangle on the logical screen, the
// control-extension values, and a function giving each pixel's colour index.
struct FrameSpec {
    int left, top, width, height;
    bool interlaced;
    std::vector<TColor> local;  // empty: the global table
    int transparent;            // -1: none
    // The delay is passed to the graphic control extension as a 16-bit value.
    int delay;
    // index of pixel (x, y)
    std::function<uint8_t(int, int)> index;
};

// A whole test image. Write uses the name for both NAME.gif and NAME.json.
struct ImageSpec {
    std::string name;
    int width, height;
    std::vector<TColor> global;
    int loop;  // -1: no loop extension
    std::vector<FrameSpec> frames;
};

// Builds the JSON a reader is compared against: the screen size, the loop count, and for each
// frame its bounds, interlace flag, transparent index, the colours of its active colour map and
// every pixel index in row order. The loop count comes from the caller: Write takes it from the
// spec, and Dump looks for it among the extensions of frame 0.
std::string Json(TGIFImage& image, int loop)
{
    std::ostringstream o;
    o << "{\"width\": " << image.GetWidth() << ", \"height\": " << image.GetHeight() << ", \"loop\": " << loop
      << ", \"frames\": [";
    for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
        TGIFSubImage* f = image.FFrames->FrameAt(i);
        if (i)
            o << ", ";
        // A transparent index is reported only when the frame is flagged transparent and has a
        // control extension. Otherwise it is -1, the same convention FrameSpec uses.
        int transparent = -1;
        if (f->FIsTransparent && f->FControlExtension)
            transparent = f->FControlExtension->TransparentIndex();
        o << "{\"left\": " << f->Left() << ", \"top\": " << f->Top() << ", \"width\": " << f->Width()
          << ", \"height\": " << f->Height() << ", \"interlaced\": " << (f->IsInterlaced() ? "true" : "false")
          << ", \"transparent\": " << transparent << ", \"palette\": [";
        TGIFColorMap* map = f->ActiveColorMap();
        for (int c = 0; c < map->Count(); ++c) {
            const TColor col = map->ColorAt(c);
            // The channels are taken low byte first, the reverse of RGB, so a colour built as
            // RGB(10, 20, 250) prints as [10, 20, 250].
            o << (c ? ", " : "") << "[" << (col & 0xFF) << ", " << ((col >> 8) & 0xFF) << ", " << ((col >> 16) & 0xFF)
              << "]";
        }
        o << "], \"indices\": [";
        // The cast to int keeps uint8_t indices from printing as characters.
        for (int p = 0; p < f->FPixelCount; ++p)
            o << (p ? ", " : "") << int(f->FPixels[size_t(p)]);
        o << "]}";
    }
    o << "]}\n";
    return o.str();
}

// Fills the global table first, then the screen size, then appends the frames in spec order.
void Build(const ImageSpec& spec, TGIFImage& image)
{
    for (TColor c : spec.global)
        image.GlobalColorMap()->AppendColor(c);
    image.SetWidth(spec.width);
    image.SetHeight(spec.height);
    for (size_t i = 0; i < spec.frames.size(); ++i) {
        const FrameSpec& fs = spec.frames[i];
        auto* frame = new TGIFSubImage(&image);
        frame->SetFrameBounds(fs.left, fs.top, fs.width, fs.height);
        // Pixels are stored row by row at y * width + x. This relies on SetFrameBounds having
        // sized FPixels to width * height.
        for (int y = 0; y < fs.height; ++y)
            for (int x = 0; x < fs.width; ++x)
                frame->FPixels[size_t(y) * fs.width + x] = fs.index(x, y);
        // An empty local list leaves the frame's local map empty.
        for (TColor c : fs.local)
            frame->FLocalMap->AppendColor(c);
        frame->SetInterlaceFlag(fs.interlaced);
        image.AppendFrame(frame);
        // The loop extension goes only on the first frame, ahead of that frame's control
        // extension, and only when spec.loop is 0 or more. Dump looks for it there.
        if (i == 0 && spec.loop >= 0) {
            auto* loop = new TGIFAppExtNSLoop(frame);
            loop->FLoopCount = uint16_t(spec.loop);
            frame->FFrameExtensions->AppendItem(loop);
        }
        // Every frame gets a control extension with its delay and the keep disposal. The
        // transparent index and flag are set only when fs.transparent is non-negative.
        auto* gce = new TGIFGraphicControlExtension(frame);
        frame->FFrameExtensions->AppendItem(gce);
        gce->SetFrameDelay(uint16_t(fs.delay));
        gce->SetDisposalMethod(dspKeep);
        if (fs.transparent >= 0) {
            gce->SetTransparentIndex(uint8_t(fs.transparent));
            gce->SetTransparentFlag(true);
        }
    }
}

std::vector<ImageSpec> Specs()
{
    // grey16 covers 0 to 255 in 16 steps, since 15 * 17 = 255. colours256 has 256 distinct entries
    // because red equals i.
    std::vector<TColor> grey16, colours256, three{RGB(255, 0, 0), RGB(0, 128, 0), RGB(10, 20, 250)};
    for (int i = 0; i < 16; ++i)
        grey16.push_back(RGB(i * 17, i * 17, i * 17));
    for (int i = 0; i < 256; ++i)
        colours256.push_back(RGB(i, (i * 7) & 0xFF, 255 - i));
    // Mixes the coordinates with two large multipliers, so indices scatter over all n entries. At
    // 128 by 96, lzw_table_full gets 12288 such pixels.
    auto hash = [](int x, int y, int n) {
        return uint8_t(((unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ unsigned(x * y)) % unsigned(n));
    };
    std::vector<ImageSpec> specs;
    specs.push_back({"single_local", 7, 5, {}, -1, {{0, 0, 7, 5, false, three, -1, 0, [](int x, int y) {
                                                         return uint8_t((x + y) % 3);
                                                     }}}});
    specs.push_back({"interlaced_global", 13, 11, grey16, -1,
                     {{0, 0, 13, 11, true, {}, -1, 0, [](int x, int y) { return uint8_t((x * 3 + y * 5) % 16); }}}});
    // Heights 1 to 5 exercise interlacing with few rows. The GIF passes start at rows 0, 4, 2 and
    // 1, so with height 1 only the first pass has a row, and with height 2 the second and third
    // passes are empty.
    for (int h = 1; h <= 5; ++h)
        specs.push_back({"interlaced_h" + std::to_string(h), 3, h, grey16, -1,
                         {{0, 0, 3, h, true, {}, -1, 0, [](int x, int y) { return uint8_t((y * 4 + x) % 16); }}}});
    specs.push_back({"colours256_interlaced", 40, 30, {}, -1,
                     {{0, 0, 40, 30, true, colours256, -1, 0, [&](int x, int y) { return hash(x, y, 256); }}}});
    specs.push_back({"lzw_table_full", 128, 96, {}, -1,
                     {{0, 0, 128, 96, false, colours256, -1, 0, [&](int x, int y) { return hash(x, y, 256); }}}});
    specs.push_back({"two_colours", 9, 4, {}, -1,
                     {{0, 0, 9, 4, false, {RGB(0, 0, 0), RGB(255, 255, 255)}, -1, 0,
                       [](int x, int y) { return uint8_t((x ^ y) & 1); }}}});
    // Loop count 5 on frame 0. The second frame is a 5 by 4 interlaced rectangle at (3, 2) with a
    // local table of three colours. The third uses the global table with transparent index 15, its
    // pixels alternating between 15 and 4. The fourth is full screen with a local table and
    // transparent index 0.
    specs.push_back(
        {"frames_local_global_transparent",
         12,
         10,
         grey16,
         5,
         {{0, 0, 12, 10, false, {}, -1, 10, [](int x, int y) { return uint8_t((x + 2 * y) % 16); }},
          {3, 2, 5, 4, true, three, -1, 20, [](int x, int) { return uint8_t(x % 3); }},
          {1, 1, 6, 6, false, {}, 15, 30, [](int x, int y) { return uint8_t((x + y) % 2 ? 15 : 4); }},
          {0, 0, 12, 10, false, three, 0, 40, [](int x, int y) { return uint8_t((x * y) % 3); }}}});
    return specs;
}

// The JSON is made from the image in memory, not from the saved file, so it describes what the
// writer was given. Failures come out as exceptions, which main catches.
int Write(const std::string& dir)
{
    for (const ImageSpec& spec : Specs()) {
        TGIFImage image;
        Build(spec, image);
        SaveGIFFile(image, QString::fromStdString(dir + "/" + spec.name + ".gif"));
        // The temporary stream is closed at the end of the statement.
        std::ofstream(dir + "/" + spec.name + ".json") << Json(image, spec.loop);
    }
    return 0;
}

// Loads the file and prints the same JSON as Write, so the two outputs compare directly. The loop
// count is the last loop extension found on frame 0, or -1 when there is none or there are no
// frames.
int Dump(const std::string& file)
{
    TGIFImage image;
    TFileStream in(file, fmOpenRead);
    image.LoadFromStream(in);
    int loop = -1;
    if (image.FFrames->ItemCount() > 0) {
        TGIFExtensionList& list = *image.FFrames->FrameAt(0)->FFrameExtensions;
        for (int i = 0; i < list.ItemCount(); ++i)
            if (auto* l = dynamic_cast<TGIFAppExtNSLoop*>(list.ExtensionAt(i)))
                loop = l->FLoopCount;
    }
    std::cout << Json(image, loop);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong argument count and an unknown mode exit with 2, an exception exits with 1, and
    // otherwise the mode's own result is returned.
    if (argc != 3) {
        std::cerr << "usage: gifdiff_tool write DIR | dump FILE\n";
        return 2;
    }
    try {
        const std::string mode = argv[1];
        if (mode == "write")
            return Write(argv[2]);
        if (mode == "dump")
            return Dump(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "gifdiff_tool: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "unknown mode\n";
    return 2;
}
