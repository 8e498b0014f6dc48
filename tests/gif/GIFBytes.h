#pragma once
// GIF files made byte by byte, for the tests and the benchmarks: a logical
// screen, frames of one pixel, and files of many blocks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

using Bytes = std::vector<uint8_t>;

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

// n frames of one pixel each, all on the global table.
inline Bytes TinyFrames(int n)
{
    Bytes file = ScreenWithGlobalTable(1, 1);
    for (int i = 0; i < n; ++i)
        for (const Bytes& part : {Descriptor(0, 0, 1, 1), OnePixelData()})
            file.insert(file.end(), part.begin(), part.end());
    file.push_back(0x3B);
    return file;
}

// n empty comments before one frame of one pixel.
inline Bytes Comments(int n)
{
    Bytes file = ScreenWithGlobalTable(1, 1);
    for (int i = 0; i < n; ++i)
        file.insert(file.end(), {0x21, 0xFE, 0x00});
    for (const Bytes& part : {Descriptor(0, 0, 1, 1), OnePixelData(), Bytes{0x3B}})
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

}  // namespace qv::test
