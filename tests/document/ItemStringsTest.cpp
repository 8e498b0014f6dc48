/*
 * Tests how a member's multi-line text splits into lines, how one line is picked out, how lines
 * are joined back, and how the text is cut down to its shortest form.
 */
#include "document/ItemStrings.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ItemStrings, SplitTable)
{
    // CR, LF and CR LF each end one line, while LF followed by CR counts as two breaks. A final
    // break adds no empty line, and everything from a NUL on is dropped.
    const struct { QString s; QStringList lines; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {QString("a\r\nb") + QChar(u'\0') + "c\r\n", {"a", "b"}},
        {QString(QChar(u'\0')) + "a", {}},
        {QString::fromUtf8("Défilement \u00e0\r\n\u20ac"), {QString::fromUtf8("Défilement \u00e0"), QString::fromUtf8("\u20ac")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitItemLines(c.s), c.lines) << c.s.toStdString();
}

TEST(ItemStrings, GetTextLineTable)
{
    // Line numbers count from 0, and a number past the last line gives empty text.
    const struct { QString s; int n; QString line; } cases[] = {
        {"a\r\nb\r\n", 1, "b"},
        {"a\r\nb\r\n", 2, ""},
        {"a\r\rb", 1, ""},
        {"a\r\rb", 2, "b"},
        {"", 0, ""},
        {"", 5, ""},
        {"Texte 1 - alternance 1\rTexte 1 - alternance 2\rTexte 1 - alternance 3", 2, "Texte 1 - alternance 3"},
        {"x", 0, "x"},
        {"x", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTextLine(c.s, c.n), c.line) << c.s.toStdString() << " #" << c.n;
}

TEST(ItemStrings, JoinEndsEveryLineWithCrLfAndReadsBack)
{
    // Joining puts CR LF after every line, the last one included, and splitting drops that final
    // break again.
    EXPECT_EQ(JoinItemLines({}), "");
    EXPECT_EQ(JoinItemLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    for (const QStringList& lines : {QStringList{"a"}, QStringList{"a", "", "c"}, QStringList{"", ""}})
        EXPECT_EQ(SplitItemLines(JoinItemLines(lines)), lines);
}

// The shortest text of a member's lines reads back as the same lines: one
// CR between them, one after the last only when it is empty.
TEST(ItemStrings, ShortestTextReadsBackAsTheSameLines)
{
    // A NUL ends the text, so the three characters x, NUL, y shorten to x.
    const struct { QString s; QString shortest; } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\r\n", "a"},
        {"a\r\nb\r\n", "a\rb"},
        {"a\n\nb", "a\r\rb"},
        {"a\r\n\r\n", "a\r\r"},
        {"\r\n", "\r"},
        {QString::fromLatin1("x\0y", 3), "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestItemText(c.s), c.shortest) << c.s.toStdString();
        // Comparing the split of both texts shows that shortening loses no line.
        EXPECT_EQ(SplitItemLines(ShortestItemText(c.s)), SplitItemLines(c.s)) << c.s.toStdString();
    }
}
