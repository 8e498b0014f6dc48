// GIF files from outside (example previews, a pasted "GIF Image" block) are
// untrusted: whatever the reader accepts must also survive being used the way
// the program uses an image (rendering, the composite bitmap, drawing through
// masks, copying, sorting its tables, writing it again). Damaged variants of a
// small animation are made by a seeded generator, so every run sees the same
// files.

#include <gtest/gtest.h>

#include "GIFModelFixtures.h"
#include "platform/graphics/Canvas.h"

#include <random>

using namespace qv;
using namespace qv::test;

namespace {

// Two frames: an interlaced one with a local table and a transparent control
// extension, and a smaller one that uses the global table; a loop extension
// and a comment on the first.
Bytes SampleAnimation()
{
    TGIFImage image;
    for (int i = 0; i < 4; ++i)
        image.GlobalColorMap()->AppendColor(RGBColor(60 * i, 255 - 60 * i, 7 * i));
    std::vector<uint8_t> pixels(12 * 7);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 5 + i / 12) % 6);
    TGIFSubImage* first = AddFrame(image, 0, 0, 12, 7, pixels,
                                   {RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255),
                                    RGBColor(9, 9, 9), RGBColor(200, 100, 0), RGBColor(0, 100, 200)});
    first->SetInterlaceFlag(true);
    auto* loop = new TGIFAppExtNSLoop(first);
    first->FFrameExtensions->AppendItem(loop);
    auto* comment = new TGIFCommentExtension(first);
    comment->FLines = {"review"};
    first->FFrameExtensions->AppendItem(comment);
    auto* gce = new TGIFGraphicControlExtension(first);
    first->FFrameExtensions->AppendItem(gce);
    gce->SetTransparentFlag(true);
    gce->SetTransparentIndex(3);
    gce->SetFrameDelay(10);
    TGIFSubImage* second = AddFrame(image, 3, 2, 5, 4, std::vector<uint8_t>(20, 2), {});
    auto* gce2 = new TGIFGraphicControlExtension(second);
    second->FFrameExtensions->AppendItem(gce2);
    return Save(image);
}

// Uses a loaded image as the program and its dialogs may. Errors of the
// unit (damaged colour tables, sizes) are allowed; crashes, hangs and
// sanitizer reports are not.
void UseImage(TGIFImage& image)
{
    auto tolerate = [](auto&& step) {
        try {
            step();
        } catch (const Exception&) {
        }
    };
    tolerate([&] { image.CompositeBitmap(); });
    for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
        TGIFSubImage* frame = image.FFrames->FrameAt(i);
        tolerate([&] { frame->RenderedBitmap(); });
        tolerate([&] {
            TBitmap target(40, 30, pf24bit);
            TCanvas canvas(target);
            frame->DrawFrame(canvas, canvas.ClipRect(), false, true);
            frame->DrawFrame(canvas, canvas.ClipRect(), true, true);
        });
    }
    tolerate([&] {
        TGIFImage copy;
        copy.Assign(&image);
        Save(copy);
    });
    tolerate([&] { image.GlobalColorMap()->SortByUse(); });
    for (int i = 0; i < image.FFrames->ItemCount(); ++i)
        tolerate([&] { image.FFrames->FrameAt(i)->FLocalMap->SortByUse(); });
    tolerate([&] { Save(image); });
}

// Mutates bytes in place: replaced, flipped, inserted or removed bytes.
void Damage(Bytes& bytes, std::mt19937& random)
{
    const int changes = 1 + int(random() % 4);
    for (int k = 0; k < changes && !bytes.empty(); ++k) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0:
            bytes[at] = uint8_t(random());
            break;
        case 1:
            bytes[at] ^= uint8_t(1u << (random() % 8));
            break;
        case 2:
            bytes.insert(bytes.begin() + long(at), uint8_t(random()));
            break;
        default:
            bytes.erase(bytes.begin() + long(at));
            break;
        }
    }
}

}  // namespace

TEST(GIFReviewRobustness, DamagedFilesCanBeUsedOrFailCleanly)
{
    const Bytes sample = SampleAnimation();
    {
        TGIFImage image;
        Load(image, sample);
        ASSERT_EQ(image.FFrames->ItemCount(), 2);
        UseImage(image);
    }
    std::mt19937 random(20261214);
    for (int round = 0; round < 500; ++round) {
        Bytes bytes = sample;
        Damage(bytes, random);
        TGIFImage image;
        image.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
        try {
            Load(image, bytes);
        } catch (const Exception&) {
            continue;
        }
        UseImage(image);
    }
}

// A bitmap pasted from the clipboard reaches the image through the platform's
// BMP reader: damaged blocks give an error or a usable one-frame image.
TEST(GIFReviewRobustness, DamagedClipboardBitmapsCanBeUsedOrFailCleanly)
{
    TBitmap source(7, 5, pf8bit);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            source.SetPixelIndex(x, y, (x * 3 + y) % 11);
    TMemoryStream stream;
    source.SaveToStream(stream);
    const Bytes sample = stream.Bytes();
    std::mt19937 random(1214);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = sample;
        Damage(bytes, random);
        TGIFImage image;
        try {
            image.LoadFromClipboardFormat(CF_BITMAP, bytes, nullptr);
        } catch (const Exception&) {
            continue;
        }
        UseImage(image);
    }
}
