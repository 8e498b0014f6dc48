#pragma once
// A banner-like frame made without fonts: a two-colour gradient with text
// drawn from a 5 x 7 glyph grid, scaled up and antialiased by 4 x 4
// supersampling, so the frame has the few thousand colours of a real one.
// Shared by the reduction tests and the reduction benchmark.

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qv::fixture {

inline const uint8_t* Glyph(char c)
{
    // Rows of 5 bits, most significant bit on the left.
    static const uint8_t glyphs[][7] = {
        {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
        {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
        {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},  // N
        {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x1F},  // I
        {0x0E, 0x11, 0x10, 0x0E, 0x01, 0x11, 0x0E},  // S
        {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    };
    const std::string letters = "ABEVNISR ";
    const size_t i = letters.find(c);
    return glyphs[i == std::string::npos ? 8 : i];
}

inline bool InText(const std::string& text, int scale, int originX, int originY, double x, double y)
{
    const double gx = (x - originX) / scale, gy = (y - originY) / scale;
    if (gx < 0 || gy < 0 || gy >= 7)
        return false;
    const int cell = int(gx) / 6, col = int(gx) % 6, row = int(gy);
    if (cell >= int(text.size()) || col >= 5)
        return false;
    return (Glyph(text[size_t(cell)])[row] >> (4 - col)) & 1;
}

inline uint8_t Mix(int a, int b, double t) { return static_cast<uint8_t>(a + (b - a) * t + 0.5); }

// variant changes the colours and the text position, for a few different frames.
inline std::unique_ptr<TBitmap> BannerFrame(int width, int height, int variant = 0, TPixelFormat format = pf32bit)
{
    auto result = std::make_unique<TBitmap>(width, height, format);
    TBitmap& bitmap = *result;
    const int c1[3] = {20 + 40 * variant, 40, 120};
    const int c2[3] = {240, 200 - 30 * variant, 60};
    const int text[3] = {255, 255, 255 - 50 * variant};
    const std::string words = variant % 2 ? "NEVER SAVE" : "SAVE A BANNER";
    const int scale = std::max(1, height / 9);
    const int originX = 10 + 7 * variant, originY = (height - 7 * scale) / 2;
    const int bpp = format == pf24bit ? 3 : 4;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double t = width > 1 ? double(x) / (width - 1) : 0;
            int cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    cover += InText(words, scale, originX, originY, x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            const double a = cover / 16.0;
            uint8_t rgb[3];
            for (int k = 0; k < 3; ++k)
                rgb[k] = Mix(Mix(c1[k], c2[k], t), text[k], a);
            row[x * bpp] = rgb[2];
            row[x * bpp + 1] = rgb[1];
            row[x * bpp + 2] = rgb[0];
        }
    }
    return result;
}

}  // namespace qv::fixture
