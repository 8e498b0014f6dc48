#pragma once
// Small fixtures shared by the LZW coder tests: deterministic frames, code
// packing for hand-made image data, and sub-block handling.

#include "gif/GIFCoders.h"
#include "platform/system/Classes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lzwtest {

using Bytes = std::vector<uint8_t>;

// xorshift32: the same numbers on every platform.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

inline Bytes RandomFrame(int width, int height, int colors, uint32_t seed)
{
    Random r(seed);
    Bytes px(static_cast<size_t>(width) * height);
    for (auto& p : px)
        p = static_cast<uint8_t>(r.Below(colors));
    return px;
}

// A banner-like picture: a horizontal gradient in bands, a few solid boxes and
// glyph-like strokes, reduced to `colors` indices.
inline Bytes BannerFrame(int width, int height, int colors, uint32_t seed = 7)
{
    Random r(seed);
    Bytes px(static_cast<size_t>(width) * height);
    const int bands = colors > 8 ? colors - 8 : colors;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x * bands) / (width ? width : 1));
    // Glyph strokes in the top colours.
    for (int g = 0; g < width / 12; ++g) {
        const int gx = 10 + g * 11, gy = height / 4;
        const uint8_t ink = static_cast<uint8_t>(colors - 1 - r.Below(colors > 8 ? 8 : colors));
        for (int k = 0; k < 40; ++k) {
            const int x = gx + r.Below(8), y = gy + r.Below(height / 2 + 1);
            if (x < width && y < height)
                px[static_cast<size_t>(y) * width + x] = ink;
        }
    }
    return px;
}

inline Bytes Encode(const Bytes& px, int width, int height, bool interlaced, int bpp, int colors)
{
    qv::TMemoryStream s;
    qv::LZWEncodeFrame(s, px.empty() ? nullptr : px.data(), width, height, interlaced, bpp, colors);
    return s.Bytes();
}

// Image data (min code size byte, sub-blocks, terminator) split into the
// data bytes; `blocks` receives the size of every sub-block met.
inline Bytes JoinSubBlocks(const Bytes& data, std::vector<int>* blocks = nullptr, size_t* end = nullptr)
{
    Bytes out;
    size_t i = 1;
    while (i < data.size() && data[i] != 0) {
        const int n = data[i];
        if (blocks)
            blocks->push_back(n);
        out.insert(out.end(), data.begin() + static_cast<long>(i) + 1, data.begin() + static_cast<long>(i) + 1 + n);
        i += 1 + n;
    }
    if (end)
        *end = i + 1;
    return out;
}

// The same data bytes cut into sub-blocks whose sizes cycle through `sizes`.
inline Bytes Reblock(uint8_t minCodeSize, const Bytes& payload, const std::vector<int>& sizes, bool terminator = true)
{
    Bytes out{minCodeSize};
    size_t i = 0, k = 0;
    while (i < payload.size()) {
        const size_t n = std::min<size_t>(static_cast<size_t>(sizes[k++ % sizes.size()]), payload.size() - i);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), payload.begin() + static_cast<long>(i), payload.begin() + static_cast<long>(i + n));
        i += n;
    }
    if (terminator)
        out.push_back(0);
    return out;
}

// Packs codes least significant bit first. The width of each code follows
// the usual reader's rule: min code size + 1 after a clear code, one more bit
// once the next free code reaches 2^width (up to 12 bits); the first code
// after a clear code adds no entry. Packing starts as if a clear code had just
// been read.
inline Bytes PackCodes(int minCodeSize, const std::vector<int>& codes)
{
    const int clear = 1 << minCodeSize, end = clear + 1;
    int width = minCodeSize + 1, nextFree = clear + 2;
    bool afterClear = true;
    Bytes out;
    uint32_t bucket = 0;
    int bits = 0;
    for (const int code : codes) {
        bucket |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(bucket));
            bucket >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            width = minCodeSize + 1;
            nextFree = clear + 2;
            afterClear = true;
        } else if (code == end) {
        } else if (afterClear) {
            afterClear = false;
        } else if (nextFree <= 4095) {
            ++nextFree;
            if (nextFree >= (1 << width) && width < 12)
                ++width;
        }
    }
    if (bits > 0)
        out.push_back(static_cast<uint8_t>(bucket));
    return out;
}

// Reads the codes of a code stream back with the same rule; the width of
// each code is kept too.
struct Code {
    int code, width;
};
inline std::vector<Code> UnpackCodes(int minCodeSize, const Bytes& payload)
{
    const int clear = 1 << minCodeSize, end = clear + 1;
    int width = minCodeSize + 1, nextFree = clear + 2;
    bool afterClear = true;
    std::vector<Code> codes;
    uint64_t bucket = 0;
    int bits = 0;
    size_t i = 0;
    for (;;) {
        while (bits < width && i < payload.size()) {
            bucket |= static_cast<uint64_t>(payload[i++]) << bits;
            bits += 8;
        }
        if (bits < width)
            break;
        const int code = static_cast<int>(bucket & ((1u << width) - 1));
        bucket >>= width;
        bits -= width;
        codes.push_back({code, width});
        if (code == end)
            break;
        if (code == clear) {
            width = minCodeSize + 1;
            nextFree = clear + 2;
            afterClear = true;
        } else if (afterClear) {
            afterClear = false;
        } else if (nextFree <= 4095) {
            ++nextFree;
            if (nextFree >= (1 << width) && width < 12)
                ++width;
        }
    }
    return codes;
}

// FNV-1a, 64 bits.
inline uint64_t Hash(const Bytes& b)
{
    uint64_t h = 1469598103934665603ull;
    for (uint8_t c : b) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace lzwtest
