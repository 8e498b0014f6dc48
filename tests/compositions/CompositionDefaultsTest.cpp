/*
 * Checks what CompositionDefaultsFor fills in for each of the three compositions and four presets,
 * that WriteTextRows replaces a list view's rows with those defaults, and how the placeholder
 * picture is drawn. A text row's Values, Color, FontName, FSize, StyleIndex and Shadow columns can
 * hold several lines joined by carriage returns, one line per alternation, and GetTextLine picks
 * one line out of them. The placeholder is a 60 x 40 bitmap: opaque white, with dots in a separate
 * colour that form an arrow, mirrored about the middle row.
 */
#include "compositions/CompositionDefaults.h"

#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "platform/system/TListView.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CompositionDefaults, PresetTable)
{
    struct Case {
        int preset;
        int A, p1, B, C, p2;
        TPoint pic;
        int D, E, F, p3;
        TColor cc2;
    };
    const Case cases[] = {
        {0, 16, 39, 13, 11, 7, {55, 7}, 1, 12, 11, 37, TColor(0x00FFDDBB)},
        {1, 14, 0, 12, 10, 0, {15, 7}, 2, 11, 10, 0, TColor(0x00D9C3B1)},
        {2, 17, 0, 17, 14, 0, {15, 7}, 2, 16, 13, 0, TColor(0x00D9C3B1)},
        {3, 17, 0, 18, 15, 0, {100, 11}, 2, 18, 14, 0, TColor(0x00D9C3B1)},
    };
    const QString r = "\r";
    for (const Case& c : cases) {
        TCompositionDefaults d1, d2, d3;
        // Composition 1 has a single text row, and each of its columns holds three lines.
        ASSERT_TRUE(CompositionDefaultsFor(1, c.preset, d1));
        ASSERT_TRUE(CompositionDefaultsFor(2, c.preset, d2));
        ASSERT_TRUE(CompositionDefaultsFor(3, c.preset, d3));
        const QString a = QString::number(c.A);
        ASSERT_EQ(d1.TextRows.size(), 1u);
        EXPECT_EQ(d1.TextRows[0].Values,
                  "Texte 1 - alternance 1" + r + "Texte 1 - alternance 2" + r + "Texte 1 - alternance 3");
        EXPECT_EQ(d1.TextRows[0].Color, "clgray" + r + "clgray" + r + "clgray");
        EXPECT_EQ(d1.TextRows[0].FontName, "Segoe UI" + r + "Segoe UI" + r + "Segoe UI");
        EXPECT_EQ(d1.TextRows[0].FSize, a + r + a + r + a);
        EXPECT_EQ(d1.TextRows[0].StyleIndex, "0" + r + "0" + r + "0");
        EXPECT_EQ(d1.TextRows[0].Shadow, "0" + r + "0" + r + "0");
        EXPECT_EQ(d1.PatternIndex, c.p1);
        EXPECT_EQ(d1.Texts, QStringList{"Texte #1"});

        ASSERT_EQ(d2.TextRows.size(), 2u);
        EXPECT_EQ(d2.TextRows[0].Values, "Texte 1");
        EXPECT_EQ(d2.TextRows[0].Color, "$00333333");
        EXPECT_EQ(d2.TextRows[0].StyleIndex, "0");
        EXPECT_EQ(d2.TextRows[0].FSize, QString::number(c.B));
        EXPECT_EQ(GetTextLine(d2.TextRows[1].Values, 2), "Texte 2 - alternance 3");
        EXPECT_EQ(GetTextLine(d2.TextRows[1].FSize, 1), QString::number(c.C));
        EXPECT_EQ(d2.PatternIndex, c.p2);
        EXPECT_EQ(d2.Picture1, c.pic);
        EXPECT_EQ(d2.Texts, (QStringList{"Texte #1", "Texte #2"}));

        // The colour text is kept with its mixed case, and the next line shows that TextToColor
        // still resolves it to clBlack.
        EXPECT_EQ(d3.TextRows[0].Color, "ClBlack");  // kept as written
        EXPECT_EQ(TextToColor(d3.TextRows[0].Color), clBlack);
        EXPECT_EQ(d3.TextRows[0].StyleIndex, QString::number(c.D));
        EXPECT_EQ(d3.TextRows[0].FSize, QString::number(c.E));
        EXPECT_EQ(GetTextLine(d3.TextRows[1].FSize, 2), QString::number(c.F));
        // Composition 3 reuses composition 2's alternation lines unchanged.
        EXPECT_EQ(d3.TextRows[1].Values, d2.TextRows[1].Values);
        EXPECT_EQ(d3.PatternIndex, c.p3);
        EXPECT_EQ(d3.Composed2, c.cc2);
    }
    // A preset past 3, or a composition outside 1 to 3, makes the call return false.
    TCompositionDefaults d;
    EXPECT_FALSE(CompositionDefaultsFor(1, 4, d));
    EXPECT_FALSE(CompositionDefaultsFor(0, 0, d));
    EXPECT_FALSE(CompositionDefaultsFor(4, 0, d));
}

TEST(CompositionDefaults, RowsReplaceTheList)
{
    // Three stale rows are added first, so a row count of 2 afterwards shows that WriteTextRows
    // replaces the rows rather than appending to them.
    TListView tlv;
    tlv.Add().Caption = "old";
    tlv.Add().Caption = "old 2";
    tlv.Add().Caption = "old 3";
    TCompositionDefaults d;
    ASSERT_TRUE(CompositionDefaultsFor(3, 1, d));
    WriteTextRows(tlv, d.TextRows);
    ASSERT_EQ(tlv.Count(), 2);
    EXPECT_EQ(tlv.Item(0).Caption, "Texte 1");
    // The sub-items come in the order colour, font name, style index, size, shadow; here that is
    // style D = 2 and size E = 11 from preset 1.
    EXPECT_EQ(tlv.Item(0).SubItems, (QStringList{"ClBlack", "Segoe UI", "2", "11", "0"}));
    // Sub-item 0 of row 1 is the second row's colour column, which holds three lines.
    EXPECT_EQ(tlv.SubItem(1, 0), "clgray\rclgray\rclgray");
}

TEST(PlaceholderPicture, WhiteWithDotsFormingAnArrow)
{
    const TBitmap32 p = MakePlaceholderPicture();
    ASSERT_EQ(p.Width(), 60);
    ASSERT_EQ(p.Height(), 40);
    int dots = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const TColor32 c = p.Pixel(x, y);
            // Only two pixel values may occur, opaque white or PlaceholderDotColor.
            ASSERT_TRUE(c == 0xFFFFFFFFu || c == PlaceholderDotColor) << x << "," << y;
            dots += c == PlaceholderDotColor;
        }
    EXPECT_GT(dots, 200);
    // Mirror-symmetric about the middle row, pointing right: the middle rows
    // reach further right than the top ones.
    for (int y = 1; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(p.Pixel(x, y), p.Pixel(x, 40 - y)) << x << "," << y;
    // Row 0 has no partner in the mirror loop, because 40 - 0 falls outside the bitmap, so it is
    // checked on its own and must be blank.
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ(p.Pixel(x, 0), 0xFFFFFFFFu);
    // Column 54 is dotted near the middle row but white near the top, so the arrow narrows away
    // from the middle.
    EXPECT_EQ(p.Pixel(54, 17), PlaceholderDotColor);
    EXPECT_EQ(p.Pixel(54, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace qv
