/*
 * Tests the single-byte code page conversions both ways: every byte decodes and encodes back
 * unchanged, listed bytes and code points match in both directions, and text holding characters
 * without a byte is reported as not encodable while still encoding with question marks.
 */
#include "platform/system/CodePage.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(CodePageTest, EveryByteSurvivesADecodeAndEncode)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    // Each byte decodes to one UTF-16 unit, so the text holds 256 units and encoding it must give
    // back every byte, the undefined ones included.
    const QString text = DecodeCP1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(CanEncodeCP1252(text));
    EXPECT_EQ(EncodeCP1252(text), all);
}

TEST(CodePageTest, KnownCharacters)
{
    struct Case { unsigned char byte; char32_t cp; };
    const Case cases[] = {
        {0x41, U'A'},      {0x00, 0},          {0x80, 0x20AC},  {0x8A, 0x0160},   {0x92, 0x2019},
        {0x9F, 0x0178},    {0xA0, 0x00A0},     {0xE9, 0x00E9},  {0xFF, 0x00FF},   {0x99, 0x2122},
        // The five bytes that the code page leaves undefined keep their number.
        {0x81, 0x0081},    {0x8D, 0x008D},     {0x8F, 0x008F},  {0x90, 0x0090},   {0x9D, 0x009D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(CP1252CharOf(c.byte), c.cp);
        EXPECT_EQ(CP1252ByteOf(c.cp), int(c.byte));
    }
    EXPECT_EQ(DecodeCP1252(std::string("Banni\xE8re \x80", 10)), QString::fromUtf8("Bannière €"));
    EXPECT_EQ(EncodeCP1252(QString::fromUtf8("Fondu arrière – “oui”")),
              std::string("Fondu arri\xE8re \x96 \x93oui\x94"));
}

TEST(CodePageTest, CharactersWithoutAByte)
{
    struct Case { QString text; bool encodable; std::string encoded; };
    const Case cases[] = {
        {QString::fromUtf8("Élan"), true, "\xC9lan"},
        {QString::fromUtf8("日本"), false, "??"},
        {QString::fromUtf8("a😀b"), false, "a?b"},        // one mark per character, not per unit
        {QString(QChar(0x0080)), false, "?"},             // a C1 control whose byte holds the euro
        {QString(QChar(0x0153)), true, "\x9C"},
        {QString(QChar(0xD800)) + "x", false, "?x"},      // lone surrogate
        {QString(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Text that cannot be encoded is still encoded rather than refused, so both checks run for
        // every case.
        EXPECT_EQ(CanEncodeCP1252(c.text), c.encodable);
        EXPECT_EQ(EncodeCP1252(c.text), c.encoded);
    }
}
