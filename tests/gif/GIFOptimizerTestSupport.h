#pragma once
// Small animations built from deterministic pictures, and a compositor that
// plays a GIF document the way a player does (opaque pixels drawn, the
// transparent index left out, disposals applied after each frame), for the
// checks of the animation optimiser.

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qv::opttest {

// Colours as 0x00RRGGBB.
using TRGB = uint32_t;
// What the screen shows where no frame has drawn (never a 24-bit colour).
constexpr TRGB Background = 0x01000000;
// A pixel whose index has no entry in its table.
constexpr TRGB NoColor = 0x02000000;

struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TRGB> Pixels;

    TRGB& At(int x, int y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    TRGB At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    bool operator==(const TPicture&) const = default;
};

inline TPicture Solid(int width, int height, TRGB color)
{
    return TPicture{width, height, std::vector<TRGB>(size_t(width) * size_t(height), color)};
}

// A deterministic picture: bands of colour that depend on the seed.
inline TPicture Pattern(int width, int height, int seed)
{
    TPicture p = Solid(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = TRGB(((x / 3 + seed) % 5) * 0x330000 + ((y / 2 + seed) % 4) * 0x004400 + (seed % 7) * 0x11);
    return p;
}

inline TPicture WithBox(TPicture p, int left, int top, int width, int height, TRGB color)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            p.At(x, y) = color;
    return p;
}

inline TColor ToTColor(TRGB rgb)
{
    return TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

struct TFrameOptions {
    int Left = 0;
    int Top = 0;
    int Delay = -1;         // -1: no control extension unless another field asks for one
    int Disposal = -1;
    int Transparent = -1;   // index of the transparent colour
    bool LocalTable = true; // false: the colours go to the global table
};

// A frame from indices and its colour table. The image's logical screen grows
// to hold it.
inline TGIFSubImage* AddIndexedFrame(TGIFImage& image, int width, int height, const std::vector<uint8_t>& indices,
                                     const std::vector<TRGB>& table, const TFrameOptions& o = {})
{
    auto* frame = new TGIFSubImage(&image);
    frame->SetFrameBounds(o.Left, o.Top, width, height);
    // Without a local table the colours given are appended to the global one.
    TGIFColorMap* map = o.LocalTable ? static_cast<TGIFColorMap*>(frame->FLocalMap.get()) : image.GlobalColorMap();
    for (TRGB c : table)
        map->AppendColor(ToTColor(c));
    if (!indices.empty())
        std::memcpy(frame->Pixels(), indices.data(), indices.size());
    if (o.Delay >= 0 || o.Disposal >= 0 || o.Transparent >= 0) {
        auto* control = new TGIFGraphicControlExtension(frame);
        frame->FFrameExtensions->AppendItem(control);
        control->SetFrameDelay(uint16_t(std::max(0, o.Delay)));
        control->SetDisposalMethod(std::max(0, o.Disposal));
        if (o.Transparent >= 0) {
            control->SetTransparentIndex(uint8_t(o.Transparent));
            control->SetTransparentFlag(true);
        }
    }
    image.AppendFrame(frame);
    return frame;
}

// A frame from a picture; its table holds the picture's colours in order of
// first appearance (at most 256), plus the extra colours given.
inline TGIFSubImage* AddPictureFrame(TGIFImage& image, const TPicture& picture, const TFrameOptions& o = {},
                                     const std::vector<TRGB>& extraColors = {})
{
    std::vector<TRGB> table;
    std::map<TRGB, uint8_t> index;
    std::vector<uint8_t> indices;
    indices.reserve(picture.Pixels.size());
    for (TRGB c : picture.Pixels) {
        auto it = index.find(c);
        if (it == index.end()) {
            if (table.size() == 256)
                throw std::runtime_error("more than 256 colours");
            it = index.emplace(c, uint8_t(table.size())).first;
            table.push_back(c);
        }
        indices.push_back(it->second);
    }
    for (TRGB c : extraColors)
        table.push_back(c);
    return AddIndexedFrame(image, picture.Width, picture.Height, indices, table, o);
}

inline TGIFGraphicControlExtension* Control(const TGIFImage& image, int frame)
{
    return image.FFrames->FrameAt(frame)->FControlExtension;
}

inline int DelayOf(const TGIFImage& image, int frame)
{
    const auto* control = Control(image, frame);
    return control ? control->FrameDelay() : 0;
}

inline int TotalDelay(const TGIFImage& image)
{
    int total = 0;
    for (int i = 0; i < image.FFrames->ItemCount(); ++i)
        total += DelayOf(image, i);
    return total;
}

// One displayed frame: the whole screen as it is shown, and for how long.
struct TShown {
    TPicture Screen;
    int Delay = 0;
};

inline TRGB EntryColor(const TGIFColorMap* map, uint8_t index)
{
    if (!map || index >= map->Count())
        return NoColor;
    const uint8_t* e = map->Entries() + 3 * index;
    return (TRGB(e[0]) << 16) | (TRGB(e[1]) << 8) | e[2];
}

// Plays every frame in order, passes times over (later passes start from what
// the previous one left, as a looping player does).
inline std::vector<TShown> Play(const TGIFImage& image, int passes = 1)
{
    TPicture screen = Solid(image.GetWidth(), image.GetHeight(), Background);
    std::vector<TShown> shown;
    for (int pass = 0; pass < passes; ++pass)
        for (int i = 0; i < image.FFrames->ItemCount(); ++i) {
            const TGIFSubImage* frame = image.FFrames->FrameAt(i);
            const TGIFGraphicControlExtension* control = frame->FControlExtension;
            const int disposal = control ? control->DisposalMethod() : 0;
            const bool transparent = frame->FIsTransparent && control;
            const int t = transparent ? control->TransparentIndex() : -1;
            const TPicture saved = screen;
            const TGIFColorMap* map = frame->ActiveColorMap();
            if (!frame->IsEmpty())
                for (int y = 0; y < frame->Height(); ++y)
                    for (int x = 0; x < frame->Width(); ++x) {
                        const uint8_t v = frame->Pixels()[size_t(y) * size_t(frame->Width()) + size_t(x)];
                        if (v != t)
                            screen.At(frame->Left() + x, frame->Top() + y) = EntryColor(map, v);
                    }
            shown.push_back({screen, control ? control->FrameDelay() : 0});
            if (disposal == dspRestoreBackground) {
                for (int y = frame->Top(); y < frame->Top() + frame->Height(); ++y)
                    for (int x = frame->Left(); x < frame->Left() + frame->Width(); ++x)
                        screen.At(x, y) = Background;
            } else if (disposal == dspRestorePrevious) {
                screen = saved;
            }
        }
    return shown;
}

// What a viewer sees over time: consecutive displays of the same screen are
// one display whose time is the sum of theirs.
inline std::vector<TShown> Timeline(const TGIFImage& image, int passes = 2)
{
    std::vector<TShown> merged;
    for (TShown& s : Play(image, passes)) {
        if (!merged.empty() && merged.back().Screen == s.Screen)
            merged.back().Delay += s.Delay;
        else
            merged.push_back(std::move(s));
    }
    return merged;
}

// The image shows the given displays: the same screens for the same times.
inline void ExpectSameAnimation(const std::vector<TShown>& before, const TGIFImage& after, const std::string& name)
{
    const std::vector<TShown> now = Timeline(after);
    ASSERT_EQ(now.size(), before.size()) << name;
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_TRUE(now[i].Screen == before[i].Screen) << name << ": display " << i;
        EXPECT_EQ(now[i].Delay, before[i].Delay) << name << ": display " << i;
    }
}

// Whether a thread other than the caller could take the image's painter
// list now.
inline bool PainterListFreeElsewhere(TGIFImage& image)
{
    bool free = false;
    std::thread([&] {
        free = image.FPainterListLock.try_lock();
        if (free)
            image.FPainterListLock.unlock();
    }).join();
    return free;
}

}  // namespace qv::opttest
