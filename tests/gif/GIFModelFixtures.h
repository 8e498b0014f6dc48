#pragma once
// Small builders shared by the GIF model tests: frames made directly from
// indices and colours, byte vectors of written images, recorded warnings.

#include <gtest/gtest.h>

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

using Bytes = std::vector<uint8_t>;

inline TColor RGBColor(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// Appends a frame of the given size and indices with a local table of the
// given colours (none: no local table).
inline TGIFSubImage* AddFrame(TGIFImage& image, int left, int top, int width, int height,
                              const std::vector<uint8_t>& pixels, const std::vector<TColor>& colors)
{
    auto* frame = new TGIFSubImage(&image);
    frame->SetFrameBounds(left, top, width, height);
    for (size_t i = 0; i < pixels.size() && i < size_t(frame->FPixelCount); ++i)
        frame->FPixels[i] = pixels[i];
    for (TColor c : colors)
        frame->FLocalMap->AppendColor(c);
    image.AppendFrame(frame);
    return frame;
}

inline Bytes Save(TGIFImage& image)
{
    TMemoryStream stream;
    image.SaveToStream(stream);
    return stream.Bytes();
}

inline void Load(TGIFImage& image, const Bytes& bytes)
{
    TMemoryStream stream(bytes);
    image.LoadFromStream(stream);
}

// Records the warnings an image reports.
struct WarningLog {
    std::vector<std::string> Messages;
    std::vector<TPersistent*> Senders;
    void Attach(TGIFImage& image)
    {
        image.OnGIFWarning = [this](TPersistent* sender, int severity, const std::string& message) {
            EXPECT_EQ(severity, 1);
            Senders.push_back(sender);
            Messages.push_back(message);
        };
    }
};

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// "GIF89a", a w x h screen with a 2-colour global table (black, white).
inline Bytes ScreenWithGlobalTable(int w, int h)
{
    return Bytes{'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0x80,
                 0, 0, 0, 0, 0, 255, 255, 255};
}

// Image descriptor without local table.
inline Bytes Descriptor(int left, int top, int w, int h, uint8_t packed = 0)
{
    return Bytes{0x2C, uint8_t(left), uint8_t(left >> 8), uint8_t(top), uint8_t(top >> 8), uint8_t(w),
                 uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), packed};
}

// Image data of minimum code size 2 holding the codes clear, 0, end: one
// pixel of index 0 (3-bit codes: 100 000 101 -> 0x44 0x01).
inline Bytes OnePixelData() { return Bytes{0x02, 0x02, 0x44, 0x01, 0x00}; }

}  // namespace qv::test
