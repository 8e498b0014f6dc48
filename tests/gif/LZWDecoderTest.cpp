#include "LZWTestFixtures.h"

#include "gif/GIFCoders.h"
#include "gif/GIFUtils.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace lzwtest;

namespace {

// What the file reader would meet after the image data.
const Bytes kNextBlock = {0x21, 0xF9};

struct Decoded {
    Bytes pixels;
    std::vector<std::string> warnings;
    int64_t position = 0;   // where the stream stands afterwards
    std::string error;      // GIFException message, if one came
};

Decoded Decode(const Bytes& data, int width, int height, bool interlaced = false, uint8_t fill = 0,
               bool followedByBlock = true)
{
    Bytes input = data;
    if (followedByBlock)
        input.insert(input.end(), kNextBlock.begin(), kNextBlock.end());
    TReadOnlyMemoryStream s(input.data(), static_cast<int64_t>(input.size()));
    Decoded d;
    d.pixels.assign(static_cast<size_t>(width) * height, 0xEE);
    try {
        LZWDecodeFrame(s, d.pixels.data(), width, height, interlaced, fill,
                       [&](const std::string& m) { d.warnings.push_back(m); });
    } catch (const GIFException& e) {
        d.error = e.what();
    }
    d.position = s.Position();
    return d;
}

Bytes Framed(int minCodeSize, const std::vector<int>& codes)
{
    return Reblock(static_cast<uint8_t>(minCodeSize), PackCodes(minCodeSize, codes), {255});
}

Bytes Pixels(std::initializer_list<int> v)
{
    Bytes b;
    for (int p : v)
        b.push_back(static_cast<uint8_t>(p));
    return b;
}

}  // namespace

TEST(LZWDecoder, RoundTripsOfRandomAndBannerFrames)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 5}, {1, 100}, {100, 1}, {17, 13}, {255, 3}, {64, 64}, {468, 60}, {728, 90}};
    uint32_t seed = 1;
    for (const auto& [w, h] : sizes)
        for (int bpp = 1; bpp <= 8; ++bpp)
            for (const bool interlaced : {false, true})
                for (const bool banner : {false, true}) {
                    // The big frames at a few depths only: the sanitizers are slow.
                    if (w * h > 5000 && bpp % 3 != 2)
                        continue;
                    const int colors = 1 << bpp;
                    const Bytes px = banner ? BannerFrame(w, h, colors, seed) : RandomFrame(w, h, colors, seed);
                    ++seed;
                    const Bytes data = Encode(px, w, h, interlaced, bpp, colors);
                    const Decoded d = Decode(data, w, h, interlaced);
                    const std::string what = std::to_string(w) + "x" + std::to_string(h) + " bpp " + std::to_string(bpp) +
                                             (interlaced ? " interlaced" : "") + (banner ? " banner" : " random");
                    EXPECT_EQ(d.pixels, px) << what;
                    EXPECT_TRUE(d.warnings.empty()) << what;
                    EXPECT_EQ(d.error, "") << what;
                    EXPECT_EQ(d.position, static_cast<int64_t>(data.size())) << what;
                }
}

TEST(LZWDecoder, SubBlocksOfAnySizeAndCodesOverThreeOfThem)
{
    // One-byte sub-blocks: a 12-bit code starting at the top bit of a byte
    // takes bits from three of them.
    const Bytes px = RandomFrame(90, 70, 256, 5);
    const Bytes data = Encode(px, 90, 70, false, 8, 256);
    const Bytes payload = JoinSubBlocks(data);
    for (const std::vector<int>& sizes : std::vector<std::vector<int>>{{1}, {2}, {1, 2}, {3, 1, 1, 254}, {7}, {255}}) {
        const Bytes reblocked = Reblock(8, payload, sizes);
        const Decoded d = Decode(reblocked, 90, 70);
        EXPECT_EQ(d.pixels, px) << sizes.size() << " " << sizes[0];
        EXPECT_TRUE(d.warnings.empty());
        EXPECT_EQ(d.position, static_cast<int64_t>(reblocked.size()));
    }

    // By hand: 11-bit codes, the sixth of which starts at bit 55 (the top bit
    // of byte 6) and ends in byte 8.
    const Bytes hand = Reblock(10, PackCodes(10, {1024, 1, 2, 3, 4, 0x305, 6, 1025}), {1});
    const Decoded d = Decode(hand, 6, 1);
    EXPECT_EQ(d.pixels, Pixels({1, 2, 3, 4, 0x05, 6}));
    EXPECT_TRUE(d.warnings.empty());
    EXPECT_EQ(d.position, static_cast<int64_t>(hand.size()));
}

TEST(LZWDecoder, MinimumCodeSizes)
{
    // Clear, three pixels, end at every size that fits the tables; pixels
    // keep the low 8 bits of codes above 255.
    for (int size = 1; size <= 11; ++size) {
        const int clear = 1 << size;
        const int a = clear - 1, b = clear > 2 ? 2 : 0;
        const Decoded d = Decode(Framed(size, {clear, a, b, a, clear + 1}), 3, 1);
        EXPECT_EQ(d.pixels, Pixels({a & 0xFF, b, a & 0xFF})) << size;
        EXPECT_EQ(d.error, "") << size;
        EXPECT_EQ(d.position, static_cast<int64_t>(Framed(size, {clear, a, b, a, clear + 1}).size())) << size;
    }
    // 12 and more would need a clear code of 4096: refused before anything
    // else is read.
    for (const int size : {12, 13, 255}) {
        const Bytes data = {static_cast<uint8_t>(size), 2, 0xFF, 0xFF, 0};
        const Decoded d = Decode(data, 2, 2, false, 3);
        EXPECT_EQ(d.error, "Invalid GIF data") << size;
        EXPECT_EQ(d.pixels, Bytes(4, 3)) << size;
        EXPECT_EQ(d.position, 1) << size;
    }
    // Size 0 (1-bit codes) is nonsense but must stay inside the tables.
    Random r(9);
    for (int i = 0; i < 50; ++i) {
        Bytes data = {0, 40};
        for (int k = 0; k < 40; ++k)
            data.push_back(static_cast<uint8_t>(r.Next()));
        data.push_back(0);
        Decode(data, 30, 30);
    }
}

TEST(LZWDecoder, HandMadeCodeStreams)
{
    const struct {
        const char* name;
        int minCodeSize;
        std::vector<int> codes;
        int width, height;
        uint8_t fill;
        Bytes pixels;
    } cases[] = {
        {"starts without a clear code", 2, {1, 2, 5}, 2, 1, 0, Pixels({1, 2})},
        {"code equal to the next free code", 2, {4, 1, 6, 5}, 3, 1, 0, Pixels({1, 1, 1})},
        {"chain of new codes", 2, {4, 2, 6, 7, 5}, 6, 1, 0, Pixels({2, 2, 2, 2, 2, 2})},
        {"end code before the frame is full", 2, {4, 1, 3, 5}, 3, 2, 9, Pixels({1, 3, 9, 9, 9, 9})},
        {"clear then end ends the frame", 2, {4, 5}, 2, 2, 7, Pixels({7, 7, 7, 7})},
        {"clear then end after pixels", 2, {4, 1, 1, 4, 5, 2, 2}, 4, 1, 7, Pixels({1, 1, 7, 7})},
        {"clear codes in a row", 3, {8, 8, 8, 3, 8, 8, 4, 9}, 2, 1, 0, Pixels({3, 4})},
        {"more pixels than the frame", 2, {4, 1, 2, 3, 1, 2, 3, 5}, 2, 1, 0, Pixels({1, 2})},
        {"more pixels, the frame ends inside a string", 2, {4, 1, 1, 6, 6, 5}, 4, 1, 0, Pixels({1, 1, 1, 1})},
    };
    for (const auto& c : cases) {
        const Bytes data = Framed(c.minCodeSize, c.codes);
        const Decoded d = Decode(data, c.width, c.height, false, c.fill);
        EXPECT_EQ(d.pixels, c.pixels) << c.name;
        EXPECT_TRUE(d.warnings.empty()) << c.name << ": " << (d.warnings.empty() ? "" : d.warnings[0]);
        EXPECT_EQ(d.error, "") << c.name;
        // Surplus data is passed too, so the next block is read from its
        // start.
        EXPECT_EQ(d.position, static_cast<int64_t>(data.size())) << c.name;
    }
}

TEST(LZWDecoder, EndCodeAtAnyBitPositionLeavesTheStreamAfterTheTerminator)
{
    // 0 .. 7 pixels of 3-bit codes, then the end code, several sub-blocks:
    // the frame is larger, so the rest keeps the transparent index.
    for (int n = 0; n < 8; ++n)
        for (const std::vector<int>& sizes : std::vector<std::vector<int>>{{255}, {1}, {2, 1}}) {
            std::vector<int> codes{4};
            for (int i = 0; i < n; ++i)
                codes.push_back(i % 2 + 1);
            codes.push_back(5);
            Bytes data = Reblock(2, PackCodes(2, codes), sizes);
            const Decoded d = Decode(data, 5, 4, true, 3);
            size_t placed = 0;
            for (uint8_t p : d.pixels)
                placed += p != 3;
            EXPECT_EQ(placed, static_cast<size_t>(std::min(n, 20))) << n;
            EXPECT_EQ(d.position, static_cast<int64_t>(data.size())) << n;
            EXPECT_TRUE(d.warnings.empty()) << n;
        }
}

TEST(LZWDecoder, InterlacedFrameFillsRowsInPassOrder)
{
    // Height 3: the stored rows are 0, 2, 1.
    const Bytes data = Encode(Pixels({10, 10, 20, 20, 30, 30}), 6, 1, false, 8, 256);
    const Decoded d = Decode(data, 2, 3, true);
    EXPECT_EQ(d.pixels, Pixels({10, 10, 30, 30, 20, 20}));
}

TEST(LZWDecoder, FullTableKeepsTwelveBitsUntilAClearCode)
{
    // Code 1 over and over: each code after the first adds an entry until
    // 4095 is taken (4090 codes after the first), then codes go on with 12
    // bits and add nothing; a clear code starts again at 3 bits.
    std::vector<int> codes{4, 1};
    for (int i = 0; i < 4090; ++i)
        codes.push_back(1);
    codes.insert(codes.end(), {2, 3, 4095, 4, 2, 1, 5});
    Bytes expected(4091, 1);
    expected.push_back(2);
    expected.push_back(3);
    // Entry 4095 was made from the second-to-last code 1 and the last one:
    // pixels 1, 1.
    expected.push_back(1);
    expected.push_back(1);
    expected.push_back(2);
    expected.push_back(1);
    const Bytes data = Framed(2, codes);
    const int width = static_cast<int>(expected.size());
    const Decoded d = Decode(data, width, 1);
    EXPECT_EQ(d.pixels, expected);
    EXPECT_TRUE(d.warnings.empty());
    EXPECT_EQ(d.position, static_cast<int64_t>(data.size()));
}

TEST(LZWDecoder, CircularTableEntriesRaise)
{
    // After 0, 12, 11, 0 at minimum code size 3, entries 11 and 12 are each
    // other's prefix; code 11 then walks a cycle.
    const Bytes data = Framed(3, {0, 12, 11, 0, 11, 9});
    const Decoded d = Decode(data, 50, 50, false, 0);
    EXPECT_EQ(d.error, "Circular decoder table entry");

    // A cycle reached through a code beyond the next free code: 11 and 12
    // are made each other's prefix, then code 14 walks from the old code 12.
    const Decoded e = Decode(Framed(3, {0, 12, 11, 12, 14, 9}), 50, 50);
    EXPECT_EQ(e.error, "Circular decoder table entry");
}

TEST(LZWDecoder, TruncatedData)
{
    const Bytes px = RandomFrame(40, 30, 16, 11);
    const Bytes data = Encode(px, 40, 30, false, 4, 16);
    const Bytes payload = JoinSubBlocks(data);
    ASSERT_GT(payload.size(), 300u);

    // A sub-block announcing more bytes than the stream holds: a warning,
    // the bytes that exist are decoded, the rest keeps the fill value.
    {
        Bytes cut(data.begin(), data.begin() + 200);
        const Decoded d = Decode(cut, 40, 30, false, 15, false);
        EXPECT_EQ(d.error, "");
        ASSERT_FALSE(d.warnings.empty());
        EXPECT_EQ(d.warnings[0], "Premature end of data");
        EXPECT_TRUE(std::equal(d.pixels.begin(), d.pixels.begin() + 100, px.begin()));
        EXPECT_EQ(d.pixels.back(), 15);
        EXPECT_EQ(d.position, 200);
    }
    // Codes missing before the terminator: an under-run warning.
    {
        const Bytes shortData = Reblock(4, Bytes(payload.begin(), payload.begin() + 150), {255});
        const Decoded d = Decode(shortData, 40, 30, false, 15);
        EXPECT_EQ(d.error, "");
        ASSERT_FALSE(d.warnings.empty());
        EXPECT_EQ(d.warnings[0], "Decoder bit buffer under-run");
        EXPECT_TRUE(std::equal(d.pixels.begin(), d.pixels.begin() + 100, px.begin()));
        EXPECT_EQ(d.pixels.back(), 15);
        EXPECT_EQ(d.position, static_cast<int64_t>(shortData.size()));
    }
    // The stream ends on a sub-block boundary with no terminator.
    {
        const Bytes noEnd = Reblock(4, Bytes(payload.begin(), payload.begin() + 150), {50}, false);
        const Decoded d = Decode(noEnd, 40, 30, false, 15, false);
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.pixels.back(), 15);
        EXPECT_EQ(d.position, static_cast<int64_t>(noEnd.size()));
    }
    // Nothing at all: the fill value, nothing read.
    {
        const Decoded d = Decode({}, 3, 3, false, 4, false);
        EXPECT_EQ(d.pixels, Bytes(9, 4));
        EXPECT_EQ(d.position, 0);
        EXPECT_TRUE(d.warnings.empty());
    }
    // Only the code size byte, then the sizes of empty and cut sub-blocks.
    for (const Bytes& stub : {Bytes{8}, Bytes{8, 0}, Bytes{8, 5}, Bytes{8, 5, 0x00, 0x01}}) {
        const Decoded d = Decode(stub, 3, 3, false, 4, false);
        EXPECT_EQ(d.pixels, Bytes(9, 4));
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.position, static_cast<int64_t>(stub.size()));
    }
}

TEST(LZWDecoder, ArbitraryBytesNeverLeaveTheTables)
{
    // Whatever the bytes, decoding ends with pixels, warnings or a
    // GIFException; the sanitizers watch every table access.
    Random r(2718);
    for (int i = 0; i < 3000; ++i) {
        const int size = r.Below(12);
        Bytes data{static_cast<uint8_t>(size)};
        const int blocks = r.Below(6);
        for (int b = 0; b < blocks; ++b) {
            const int n = 1 + r.Below(255);
            data.push_back(static_cast<uint8_t>(n));
            for (int k = 0; k < n; ++k)
                data.push_back(static_cast<uint8_t>(r.Next() >> (r.Below(4) * 8)));
        }
        if (r.Below(4))
            data.push_back(0);
        const int w = 1 + r.Below(80), h = 1 + r.Below(40);
        const Decoded d = Decode(data, w, h, r.Below(2) == 1, 0, r.Below(2) == 1);
        if (d.error.empty())
            EXPECT_LE(d.position, static_cast<int64_t>(data.size() + kNextBlock.size()));
        else
            EXPECT_TRUE(d.error == "Circular decoder table entry") << d.error;
    }
}

TEST(LZWDecoder, ArbitraryBytesGiveFixedPixelsWarningsAndPositions)
{
    // Codes past the next free one, at every minimum code size, reach table
    // entries that nothing has written yet. The hash was taken with a decoder
    // that emptied its whole table before the first code; emptying entries
    // only as the codes first reach them must not change a pixel, a warning,
    // an error or where the stream stands.
    Random r(4242);
    Bytes all;
    for (int i = 0; i < 1200; ++i) {
        const int size = r.Below(12);
        Bytes data{static_cast<uint8_t>(size)};
        const int blocks = 1 + r.Below(4);
        for (int b = 0; b < blocks; ++b) {
            const int n = 1 + r.Below(255);
            data.push_back(static_cast<uint8_t>(n));
            for (int k = 0; k < n; ++k)
                data.push_back(static_cast<uint8_t>(r.Next() >> (r.Below(4) * 8)));
        }
        data.push_back(0);
        const int w = 1 + r.Below(300), h = 1 + r.Below(60);
        const bool interlaced = r.Below(2) == 1;
        const Decoded d = Decode(data, w, h, interlaced, 0, false);
        all.insert(all.end(), d.pixels.begin(), d.pixels.end());
        for (const std::string& m : d.warnings)
            all.insert(all.end(), m.begin(), m.end());
        if (!d.error.empty()) {
            all.push_back('!');
            all.insert(all.end(), d.error.begin(), d.error.end());
        }
        all.push_back(static_cast<uint8_t>(d.position));
    }
    EXPECT_EQ(all.size(), 5234787u);
    EXPECT_EQ(Hash(all), 0x6103d53a44367a87ull);
}
