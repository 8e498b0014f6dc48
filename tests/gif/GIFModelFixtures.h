#pragma once
// Small builders shared by the GIF model tests: frames made directly from
// indices and colours, byte vectors of written images, recorded warnings.

#include <gtest/gtest.h>

#include "GIFBytes.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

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

}  // namespace qv::test
