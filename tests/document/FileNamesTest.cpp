/*
 * Table tests of the file-name helpers: stripping an extension, counting and locating occurrences
 * of a substring, and taking a left part.
 */
#include "document/FileNames.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(FileNames, StripFileExtensionTable)
{
    // Cuts before the last dot anywhere in the text, ignoring path separators, so a dotted folder
    // loses everything after it. Text with no dot gives empty text, and anything after a NUL is
    // not looked at.
    const struct { QString name; QString stripped; } cases[] = {
        {"/home/anne/banniere.qvnt", "/home/anne/banniere"},
        {"a.b.c", "a.b"},
        {"archive.tar.gz", "archive.tar"},
        {"sans_nom", ""},
        {"", ""},
        {".qvnt", ""},
        {"/home/anne.dupont/banniere", "/home/anne"},
        {"C:\\Mes.Documents\\pub", "C:\\Mes"},
        {"a.", "a"},
        {"..", "."},
        {QString("x.y") + QChar(u'\0') + ".z", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripFileExtension(c.name), c.stripped) << c.name.toStdString();
}

TEST(FileNames, CountOccurrencesCountsOverlapsAndStopsAtNul)
{
    // Matches may overlap ('aa' is found twice in 'aaa') and letter case matters. Counting stops
    // at a NUL, and an empty sub counts once per character.
    const struct { QString sub; QString s; int count; } cases[] = {
        {".", "a.b.c", 2},
        {"aa", "aaa", 2},
        {"aa", "a", 0},
        {"ab", "ABab", 1},  // letter case counts
        {".", "", 0},
        {"", "abc", 3},
        {".", QString("a.") + QChar(u'\0') + ".", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountOccurrences(c.sub, c.s), c.count) << c.sub.toStdString() << " in " << c.s.toStdString();
}

TEST(FileNames, PosOfOccurrenceTable)
{
    // Gives the 1-based position of the n-th occurrence, or 0 when there are fewer. Overlaps
    // count, so the second 'aa' in 'aaa' is at 2.
    const struct { QString s; QString sub; int n; int pos; } cases[] = {
        {"a.b.c", ".", 1, 2},
        {"a.b.c", ".", 2, 4},
        {"a.b.c", ".", 3, 0},
        {"abc", ".", 0, 1},   // n = 0: 1 unless empty or beginning with sub
        {".bc", ".", 0, 0},
        {"", ".", 0, 0},
        {"aaa", "aa", 2, 2},
        {"xaa", "aa", 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosOfOccurrence(c.s, c.sub, c.n), c.pos) << c.s.toStdString() << " n=" << c.n;
}

TEST(FileNames, LeftPartTable)
{
    EXPECT_EQ(LeftPart("abc", 2), "ab");
    EXPECT_EQ(LeftPart("abc", 3), "abc");
    EXPECT_EQ(LeftPart("abc", 10), "abc");
    EXPECT_EQ(LeftPart("abc", 0), "");
    EXPECT_EQ(LeftPart("abc", -1), "");
}
