// libFuzzer target: the GIF reader on arbitrary bytes. Whatever it reads
// must write, and what it writes must read again and show the same: the
// same screen, and frame for frame the same place, size, colour of every
// pixel (or its transparency), delay and disposal.

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/system/Classes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What a GIF shows, as numbers: the screen, then per frame its bounds, its
// delay and disposal (-1 without a control block) and each pixel's colour
// (-1 where it is transparent).
//
// A frame without an image (extensions that no image followed) is written
// as its extensions alone, and read back they belong to the next frame,
// whose control block is then the first of them: such frames are left out
// here, and their first control block counts as the next frame's.
std::vector<int64_t> Shown(qv::TGIFImage& image)
{
    std::vector<int64_t> shown{image.GetWidth(), image.GetHeight()};
    const qv::TGIFGraphicControlExtension* pending = nullptr;
    for (int i = 0; i < image.Frames()->ItemCount(); ++i) {
        qv::TGIFSubImage* frame = image.Frames()->FrameAt(i);
        if (frame->IsEmpty()) {
            if (pending == nullptr)
                pending = frame->FControlExtension;
            continue;
        }
        const qv::TGIFGraphicControlExtension* control = pending ? pending : frame->FControlExtension;
        pending = nullptr;
        shown.insert(shown.end(), {frame->Left(), frame->Top(), frame->Width(), frame->Height(),
                                   control ? control->FrameDelay() : -1,
                                   control ? int(control->DisposalMethod()) : -1});
        const int transparent = control && control->IsTransparent() ? control->TransparentIndex() : -1;
        qv::TGIFColorMap* colours = frame->ActiveColorMap();
        const int count = colours ? colours->Count() : 0;
        for (int y = 0; y < frame->Height(); ++y) {
            const uint8_t* row = frame->ScanlineAt(y);
            for (int x = 0; x < frame->Width(); ++x) {
                if (row[x] == transparent)
                    shown.push_back(-1);
                else
                    shown.push_back(row[x] < count ? int64_t(colours->ColorAt(row[x])) : -2 - row[x]);
            }
        }
    }
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qv::TGIFImage image;
    image.OnGIFWarning = [](qv::TPersistent*, int, const std::string&) {};
    qv::TReadOnlyMemoryStream input(data, static_cast<int64_t>(size));
    try {
        image.LoadFromStream(input);
    } catch (const qv::Exception&) {
        return 0;
    }
    if (image.GetEmpty())
        return 0;
    qv::TMemoryStream written;
    try {
        image.SaveToStream(written);
    } catch (const qv::GIFException&) {
        // Pixels outside their colour table cannot be written.
        return 0;
    }
    written.SetPosition(0);
    qv::TGIFImage again;
    again.OnGIFWarning = image.OnGIFWarning;
    try {
        again.LoadFromStream(written);
    } catch (const qv::Exception& e) {
        std::fprintf(stderr, "written GIF does not read back: %s\n", e.what());
        std::abort();
    }
    if (Shown(again) != Shown(image)) {
        std::fprintf(stderr, "written GIF does not show the same frames and delays\n");
        std::abort();
    }
    return 0;
}
