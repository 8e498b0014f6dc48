#include "LZWTestFixtures.h"

#include "gif/GIFCoders.h"
#include "gif/GIFUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace qv;
using namespace lzwtest;

namespace {

// A stream that takes at most `capacity` bytes in all, then refuses more.
class TLimitedStream : public TMemoryStream {
public:
    explicit TLimitedStream(int64_t capacity) : FCapacity(capacity) {}
    int64_t Write(const void* buffer, int64_t count) override
    {
        const int64_t n = std::max<int64_t>(0, std::min(count, FCapacity - Size()));
        return TMemoryStream::Write(buffer, n);
    }

private:
    int64_t FCapacity;
};

}  // namespace

TEST(LZWEncoder, ExactBytesOfSmallFrames)
{
    const Bytes zeros4(4, 0), ones4(4, 1), one0(1, 0);
    const struct {
        const char* name;
        Bytes pixels;
        int width, height;
        bool interlaced;
        int bpp, colors;
        Bytes expected;
    } cases[] = {
        {"no pixel data", {}, 2, 2, false, 8, 256, {0x08, 0x02, 0x01, 0x01, 0x00}},
        {"width 0", zeros4, 0, 4, false, 8, 256, {0x08, 0x02, 0x01, 0x01, 0x00}},
        {"height 0", zeros4, 4, 0, true, 8, 256, {0x08, 0x02, 0x01, 0x01, 0x00}},
        {"one pixel", one0, 1, 1, false, 8, 256, {0x08, 0x04, 0x00, 0x01, 0x04, 0x04, 0x00}},
        {"2 x 2 zeros", zeros4, 2, 2, false, 8, 256, {0x08, 0x06, 0x00, 0x01, 0x08, 0x04, 0x10, 0x10, 0x00}},
        {"2 colours", ones4, 2, 2, false, 1, 2, {0x02, 0x02, 0x8C, 0x53, 0x00}},
        {"0 bits per pixel is 2", ones4, 4, 1, false, 0, 2, {0x02, 0x02, 0x8C, 0x53, 0x00}},
        {"2 colours interlaced", ones4, 1, 4, true, 1, 2, {0x02, 0x02, 0x8C, 0x53, 0x00}},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        LZWEncodeFrame(s, c.pixels.empty() ? nullptr : c.pixels.data(), c.width, c.height, c.interlaced, c.bpp, c.colors);
        EXPECT_EQ(s.Bytes(), c.expected) << c.name;
    }
}

TEST(LZWEncoder, RowOrderOfInterlacedFrames)
{
    const std::vector<std::vector<int>> expected = {
        {0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 4, 2, 1, 3},
        {0, 8, 4, 2, 6, 1, 3, 5, 7, 9},
    };
    for (const auto& rows : expected) {
        const int h = static_cast<int>(rows.size());
        EXPECT_EQ(FrameRowOrder(h, true), rows) << "height " << h;

        // The encoder takes the rows in that order: a frame one pixel wide
        // whose row y holds y comes out as the row numbers in stored order.
        Bytes column(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            column[static_cast<size_t>(y)] = static_cast<uint8_t>(y);
        const Bytes data = Encode(column, 1, h, true, 4, 16);
        TReadOnlyMemoryStream in(data.data(), static_cast<int64_t>(data.size()));
        Bytes stored(static_cast<size_t>(h));
        LZWDecodeFrame(in, stored.data(), 1, h, false, 0);
        EXPECT_EQ(std::vector<int>(stored.begin(), stored.end()), rows) << "height " << h;
    }
    EXPECT_EQ(FrameRowOrder(3, false), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(FrameRowOrder(0, true).empty());
}

TEST(LZWEncoder, FullTableEmitsPrefixThenClearCodeAt12Bits)
{
    // Random 8-bit pixels: almost every pixel pair is new, so the table fills
    // after some 3800 codes.
    const Bytes px = RandomFrame(200, 100, 256, 12345);
    const Bytes data = Encode(px, 200, 100, false, 8, 256);
    ASSERT_EQ(data[0], 8);
    const std::vector<Code> codes = UnpackCodes(8, JoinSubBlocks(data));

    // Codes 258 .. 4094 are assigned by the misses behind the emitted codes 1
    // .. 3837 (the first code after a clear adds no entry); the next miss
    // emits its prefix (code 3838) and then the clear code.
    ASSERT_GT(codes.size(), 3900u);
    EXPECT_EQ(codes[0].code, 256);
    EXPECT_EQ(codes[0].width, 9);
    for (size_t i = 1; i < 3839; ++i)
        ASSERT_NE(codes[i].code, 256) << i;
    EXPECT_EQ(codes[3838].width, 12);
    EXPECT_EQ(codes[3839].code, 256);
    EXPECT_EQ(codes[3839].width, 12);
    EXPECT_EQ(codes[3840].width, 9);
    // The width steps come exactly where the reader expects them: the code
    // emitted while 512 is the next free code has 9 bits, the one after 10.
    EXPECT_EQ(codes[255].width, 9);
    EXPECT_EQ(codes[256].width, 10);
    EXPECT_EQ(codes.back().code, 257);

    // And the whole stream decodes to the pixels.
    TReadOnlyMemoryStream in(data.data(), static_cast<int64_t>(data.size()));
    Bytes back(px.size(), 0xEE);
    int warnings = 0;
    LZWDecodeFrame(in, back.data(), 200, 100, false, 0, [&](const std::string&) { ++warnings; });
    EXPECT_EQ(back, px);
    EXPECT_EQ(warnings, 0);
}

TEST(LZWEncoder, SubBlockPacking)
{
    // 224 distinct pixels give 226 codes of 9 bits (clear, 224, end): 255
    // bytes. One more pixel gives 256 bytes.
    const struct {
        int pixels;
        std::vector<int> blocks;
    } cases[] = {{224, {255}}, {225, {255, 1}}, {1, {4}}};
    for (const auto& c : cases) {
        Bytes px(static_cast<size_t>(c.pixels));
        for (int i = 0; i < c.pixels; ++i)
            px[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        const Bytes data = Encode(px, c.pixels, 1, false, 8, 256);
        std::vector<int> blocks;
        size_t end = 0;
        JoinSubBlocks(data, &blocks, &end);
        EXPECT_EQ(blocks, c.blocks) << c.pixels;
        EXPECT_EQ(end, data.size()) << "terminator is the last byte";
    }
}

TEST(LZWEncoder, GIFWriterCutsSubBlocks)
{
    const struct {
        std::vector<int> writes;   // sizes of successive writes
        std::vector<int> blocks;   // sub-block sizes on the target
    } cases[] = {
        {{}, {}},
        {{1}, {1}},
        {{254}, {254}},
        {{255}, {255}},
        {{256}, {255, 1}},
        {{100, 155}, {255}},
        {{100, 200, 300}, {255, 255, 90}},
        {{510}, {255, 255}},
    };
    for (const auto& c : cases) {
        TMemoryStream target;
        Bytes all;
        {
            TGIFWriter w(target);
            for (int n : c.writes) {
                Bytes chunk(static_cast<size_t>(n));
                for (auto& b : chunk)
                    b = static_cast<uint8_t>(all.size() * 7 + (&b - chunk.data()));
                EXPECT_EQ(w.Write(chunk.data(), n), n);
                all.insert(all.end(), chunk.begin(), chunk.end());
            }
        }   // the destructor writes the last partial sub-block
        Bytes framed{0};   // a fake code size byte so JoinSubBlocks can read it
        framed.insert(framed.end(), target.Bytes().begin(), target.Bytes().end());
        framed.push_back(0);
        std::vector<int> blocks;
        EXPECT_EQ(JoinSubBlocks(framed, &blocks), all);
        EXPECT_EQ(blocks, c.blocks);
    }
}

TEST(LZWEncoder, GIFStreamRefusesPlainUse)
{
    TGIFStream s;
    uint8_t b = 0;
    const auto expectInvalid = [](auto f) {
        try {
            f();
            ADD_FAILURE() << "no exception";
        } catch (const GIFException&) {
            ADD_FAILURE() << "not the platform's base exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid stream operation");
        }
    };
    expectInvalid([&] { s.Read(&b, 1); });
    expectInvalid([&] { s.Write(&b, 1); });
    expectInvalid([&] { s.Seek(0, TSeekOrigin::soBeginning); });
    TMemoryStream target;
    TGIFWriter w(target);
    expectInvalid([&] { w.Read(&b, 1); });
    expectInvalid([&] { w.Seek(0, TSeekOrigin::soCurrent); });
}

TEST(LZWEncoder, ColourOutsideTheTable)
{
    // 200 distinct pixels of a 200-colour frame, then index 200: the 200
    // codes packed so far (1800 bits) reach the stream as one sub-block of
    // 225 bytes, and no terminator follows.
    Bytes px(201);
    for (int i = 0; i < 201; ++i)
        px[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    TMemoryStream s;
    try {
        LZWEncodeFrame(s, px.data(), 201, 1, false, 8, 200);
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color not in color table");
    }
    ASSERT_EQ(s.Size(), 1 + 1 + 225);
    EXPECT_EQ(s.Bytes()[0], 8);
    EXPECT_EQ(s.Bytes()[1], 225);

    // Also the very first pixel is checked, at every depth.
    for (int bpp = 1; bpp <= 8; ++bpp) {
        const int colors = 1 << bpp;
        for (const bool interlaced : {false, true}) {
            Bytes bad = RandomFrame(5, 9, colors, 3);
            bad[0] = static_cast<uint8_t>(colors == 256 ? 0 : colors);
            if (colors == 256)
                continue;
            TMemoryStream t;
            EXPECT_THROW(LZWEncodeFrame(t, bad.data(), 5, 9, interlaced, bpp, colors), GIFException) << bpp;
            // A colour count below 2^bits is the limit, not the bits.
            Bytes fine = RandomFrame(5, 9, colors, 3);
            TMemoryStream u;
            EXPECT_THROW(LZWEncodeFrame(u, fine.data(), 5, 9, interlaced, bpp, 1), GIFException) << bpp;
        }
    }
}

TEST(LZWEncoder, ShortWritesRaise)
{
    const Bytes px = RandomFrame(40, 40, 256, 99);
    const size_t full = Encode(px, 40, 40, false, 8, 256).size();
    // Capacity 0 fails on the code size byte, 1 .. full - 2 inside the
    // sub-blocks, full - 1 on the terminator.
    for (const int64_t cap : {int64_t(0), int64_t(1), int64_t(2), int64_t(300), int64_t(full - 2), int64_t(full - 1)}) {
        TLimitedStream s(cap);
        EXPECT_THROW(LZWEncodeFrame(s, px.data(), 40, 40, false, 8, 256), EWriteError) << cap;
    }
    TLimitedStream enough(static_cast<int64_t>(full));
    EXPECT_NO_THROW(LZWEncodeFrame(enough, px.data(), 40, 40, false, 8, 256));
}

// The encoder's output for fixed inputs: any change to the dictionary or the
// packing that alters a byte shows here. The values were cross-checked with
// giflib's encoder (EGifPutLine) on the same pixels in the benchmark.
TEST(LZWEncoder, KnownOutputHashes)
{
    const struct {
        int width, height, bpp;
        bool interlaced, banner;
        uint64_t hash;
        size_t size;
    } cases[] = {
        {728, 90, 8, false, true, 0x0f85aa1f671ab345ull, 31496},
        {728, 90, 8, true, true, 0x0d9a463e22db9b97ull, 31845},
        {468, 60, 5, true, true, 0x1a38e0cc67865be6ull, 4513},
        {300, 200, 8, false, false, 0x1fc55344f5694917ull, 82426},
        {123, 45, 1, false, false, 0xac5f8f8e5c36f095ull, 877},
        {123, 45, 4, true, false, 0x596fbe59f23d6d73ull, 3458},
    };
    for (const auto& c : cases) {
        const int colors = 1 << c.bpp;
        const Bytes px = c.banner ? BannerFrame(c.width, c.height, colors) : RandomFrame(c.width, c.height, colors, 2024);
        const Bytes data = Encode(px, c.width, c.height, c.interlaced, c.bpp, colors);
        EXPECT_EQ(Hash(data), c.hash) << c.width << "x" << c.height << " bpp " << c.bpp;
        EXPECT_EQ(data.size(), c.size);
    }
}

// An independent reader (Pillow) decodes our frames to the same indices.
TEST(LZWEncoder, StandardDecoderReadsOurFrames)
{
    if (!std::filesystem::exists("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Pillow is not installed";
    const std::filesystem::path dir = std::filesystem::path(QV_TEST_OUTPUT_DIR) / "lzw";
    std::filesystem::create_directories(dir);

    const struct {
        int width, height, bpp;
        bool interlaced, banner;
    } cases[] = {
        {200, 100, 8, false, false},   // fills the table several times
        {728, 90, 8, true, true},
        {61, 37, 1, false, false},
        {61, 37, 4, true, false},
        {1, 1, 2, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const int colors = 1 << c.bpp;
        const Bytes px = c.banner ? BannerFrame(c.width, c.height, colors) : RandomFrame(c.width, c.height, colors, 77 + n);
        Bytes gif = {'G', 'I', 'F', '8', '9', 'a',
                     static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.width >> 8),
                     static_cast<uint8_t>(c.height), static_cast<uint8_t>(c.height >> 8),
                     static_cast<uint8_t>(0x80 | (c.bpp - 1)), 0, 0};
        // Not grey, or the reader would hand out luminance instead of indices.
        for (int i = 0; i < colors; ++i)
            gif.insert(gif.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 37 + 11)});
        gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.width >> 8),
                               static_cast<uint8_t>(c.height), static_cast<uint8_t>(c.height >> 8),
                               static_cast<uint8_t>(c.interlaced ? 0x40 : 0)});
        const Bytes data = Encode(px, c.width, c.height, c.interlaced, c.bpp, colors);
        gif.insert(gif.end(), data.begin(), data.end());
        gif.push_back(0x3B);

        const auto gifPath = dir / ("frame" + std::to_string(n) + ".gif");
        const auto rawPath = dir / ("frame" + std::to_string(n) + ".raw");
        ++n;
        std::ofstream(gifPath, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), static_cast<long>(gif.size()));
        const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                "assert im.mode == 'P', im.mode; open(sys.argv[2], 'wb').write(im.tobytes())\" '" +
                                gifPath.string() + "' '" + rawPath.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream raw(rawPath, std::ios::binary);
        const Bytes read((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
        EXPECT_EQ(read, px) << c.width << "x" << c.height << " bpp " << c.bpp;
    }
}
