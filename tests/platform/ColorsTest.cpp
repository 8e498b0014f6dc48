/*
 * Tests colour conversion: system colours carry a marker byte above an index and resolve through a
 * shared, resettable table, while ordinary colours and the markers pass through; 00BBGGRR values
 * become AARRGGBB pixels and back.
 */
#include "platform/graphics/Colors.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ColorsTest, SystemColoursResolveThroughTheTable)
{
    // The table is shared state that SetSysColor changes, so it is reset before the values are
    // checked.
    ResetSysColors();
    struct Case { TColor colour; TColor rgb; };
    const Case cases[] = {
        {clBtnFace, 0x00F0F0F0},   {clWindow, 0x00FFFFFF},     {clWindowText, 0x00000000},
        {clHighlight, 0x00D77800}, {clInfoBk, 0x00E1FFFF},     {clScrollBar, 0x00C8C8C8},
        {clMenuBar, 0x00F0F0F0},   {SystemColorValue(25), 0},  {SystemColorValue(0xB0), 0},  // no such index
        {clRed, clRed},            {clNone, clNone},           {clDefault, clDefault},
        {0x00123456, 0x00123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        EXPECT_EQ(ColorToRGB(c.colour), c.rgb);
    }
    EXPECT_EQ(clBtnFace, TColor(0xFF00000Fu));
    EXPECT_EQ(clMenuBar, TColor(0xFF00001Eu));
    EXPECT_LT(clScrollBar, 0);

    // The table can be changed (tests, desktop) and put back.
    SetSysColor(15, 0x00102030);
    // Index 15 is clBtnFace, so the stored 0x00102030 comes back as 0xFF302010, red and blue
    // swapped and alpha FF.
    EXPECT_EQ(Color32(clBtnFace), 0xFF302010u);
    ResetSysColors();
    EXPECT_EQ(Color32(clBtnFace), 0xFFF0F0F0u);
}

TEST(ColorsTest, ColourValuesAndPixels)
{
    // 00BBGGRR becomes AARRGGBB with alpha FF, and back without the alpha.
    EXPECT_EQ(Color32(clRed), 0xFFFF0000u);
    EXPECT_EQ(Color32(clBlue), 0xFF0000FFu);
    EXPECT_EQ(Color32(TColor(0x00333333)), 0xFF333333u);
    EXPECT_EQ(Color32(clNone), 0xFFFFFFFFu);  // the marker's low bytes
    EXPECT_EQ(Color32(0x12, 0x34, 0x56), 0xFF123456u);
    EXPECT_EQ(Color32(0x12, 0x34, 0x56, 0x78), 0x78123456u);
    // WinColor drops the alpha 0x80 and reorders red C8, green 64, blue 32 into the form
    // RGBToColor builds.
    EXPECT_EQ(WinColor(0x80C86432u), RGBToColor(0xC8, 0x64, 0x32));
    EXPECT_EQ(WinColor(Color32(clSkyBlue)), clSkyBlue);
    EXPECT_EQ(SetAlpha(0xFF123456u, 0), 0x00123456u);
    EXPECT_EQ(GetRValue(clCream), 0xFF);
    EXPECT_EQ(GetGValue(clCream), 0xFB);
    EXPECT_EQ(GetBValue(clCream), 0xF0);
}
