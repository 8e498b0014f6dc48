/*
 * Checks small GIF helpers: how many bits a colour count needs, row widths padded to an alignment,
 * text split into sub-blocks with a terminator, and reads that raise on short data.
 */
#include "gif/GIFUtils.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(GIFUtils, BitsForColorCount)
{
    // A count needs enough bits to index it: 17 colours take 5 bits since 4 hold only 16.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {16, 4}, {17, 5}, {129, 8}, {256, 8}, {257, 9}};
    for (auto [count, bits] : cases)
        EXPECT_EQ(BitsForColorCount(count), bits) << count;
}

TEST(GIFUtils, RowByteWidthAlignsTo32Bits)
{
    // 33 one-bit pixels fill 5 bytes, rounded up to 8 for 32-bit alignment.
    const struct { int pixels, bpp, bytes; } cases[] = {{1, 8, 4}, {4, 8, 4}, {5, 8, 8}, {3, 24, 12}, {1, 1, 4}, {33, 1, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(RowByteWidth(c.pixels, c.bpp, 32), c.bytes);
    EXPECT_EQ(RowByteWidth(9, 1, 16), 2);
}

TEST(GIFUtils, TextBlocksSplitLongLinesAndSkipEmptyOnes)
{
    TMemoryStream s;
    WriteTextBlocks(s, {"abc", ""});
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{3, 'a', 'b', 'c', 0}));

    TMemoryStream l;
    WriteTextBlocks(l, {std::string(300, 'x')});
    // 300 bytes split into 255 and 45, each after its length byte, then the terminator.
    ASSERT_EQ(l.Size(), 1 + 255 + 1 + 45 + 1);
    EXPECT_EQ(l.Bytes()[0], 255);
    EXPECT_EQ(l.Bytes()[256], 45);
    EXPECT_EQ(l.Bytes().back(), 0);
    l.SetPosition(0);
    // The stale entry shows reading replaces the list rather than appending.
    std::vector<std::string> lines{"stale"};
    ReadTextBlocks(l, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], std::string(45, 'x'));

    TMemoryStream z(std::vector<uint8_t>{0});
    ReadTextBlocks(z, lines);
    EXPECT_TRUE(lines.empty());
}

TEST(GIFUtils, ReadExactlyRaisesOnShortData)
{
    TMemoryStream s(std::vector<uint8_t>{1, 2});
    uint8_t buf[3];
    EXPECT_THROW(ReadExactly(s, buf, 3), GIFException);
    try {
        s.SetPosition(0);
        ReadExactly(s, buf, 3);
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message(), "Premature end of data");
    }
}
