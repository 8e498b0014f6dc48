/*
 * Tests the conversion between colour values and their text. Each table name reads to its own
 * value and back, and other values print as '$' plus eight hex digits. Text is read first as a
 * name in any letter case, then as an integer, and a failure raises EConvertError with a French
 * message. ToColor32 turns a value into opaque ARGB and resolves system colours through the
 * current system palette.
 */
#include "document/ColorText.h"
#include "platform/system/SysUtils.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

using namespace qv;

namespace {

// Every name the table holds, in its order.
const char* const kNames[] = {
    "clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray", "clSilver", "clRed",
    "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite", "clMoneyGreen", "clSkyBlue", "clCream",
    "clMedGray", "clActiveBorder", "clActiveCaption", "clAppWorkSpace", "clBackground", "clBtnFace",
    "clBtnHighlight", "clBtnShadow", "clBtnText", "clCaptionText", "clDefault", "clGradientActiveCaption",
    "clGradientInactiveCaption", "clGrayText", "clHighlight", "clHighlightText", "clHotLight", "clInactiveBorder",
    "clInactiveCaption", "clInactiveCaptionText", "clInfoBk", "clInfoText", "clMenu", "clMenuBar",
    "clMenuHighlight", "clMenuText", "clNone", "clScrollBar", "cl3DDkShadow", "cl3DLight", "clWindow",
    "clWindowFrame", "clWindowText",
};

}  // namespace

TEST(ColorText, EveryNameReadsToAColourItNamesAlone)
{
    // kNames must list exactly ColorNameCount entries, so a name added to the table without being
    // added here fails at once.
    ASSERT_EQ(std::size(kNames), static_cast<size_t>(ColorNameCount));
    std::set<TColor> values;
    for (const char* name : kNames) {
        TColor c = 0;
        ASSERT_TRUE(TryTextToColor(QString::fromLatin1(name), c)) << name;
        // The value goes back to this name: no other entry before it has it.
        EXPECT_EQ(ColorToText(c), QString::fromLatin1(name));
        values.insert(c);
    }
    // A set as large as the name list means no two names share a value; otherwise ColorToText
    // could give back only one of them.
    EXPECT_EQ(values.size(), static_cast<size_t>(ColorNameCount));
    EXPECT_EQ(TextToColor(QStringLiteral("clMedGray")), 0x00A4A0A0);
    EXPECT_EQ(TextToColor(QStringLiteral("clActiveBorder")), static_cast<TColor>(0xFF00000A));
}

TEST(ColorText, ColorToTextNamesOrHexDigits)
{
    // Named values print their name and the others print as '$' with eight upper-case hex digits,
    // e.g. 0x00C4FFC4 gives $00C4FFC4. 0x0000000A stays hex even though 0xFF00000A is
    // clActiveBorder.
    const struct { TColor c; const char* text; } cases[] = {
        {0x00333333, "$00333333"},
        {0x00FFFFFF, "clWhite"},
        {0x00000000, "clBlack"},
        {0x00808080, "clGray"},
        {0x000000FF, "clRed"},
        {0x00C4FFC4, "$00C4FFC4"},
        {static_cast<TColor>(0xFF00000F), "clBtnFace"},
        {static_cast<TColor>(0xFF000000), "clScrollBar"},
        {static_cast<TColor>(0xFF000019), "$FF000019"},  // index 25 has no name
        {0x20000000, "clDefault"},
        {0x1FFFFFFF, "clNone"},
        {0x0000000A, "$0000000A"},
        {static_cast<TColor>(0x80000001), "$80000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToText(c.c).toStdString(), c.text);
}

TEST(ColorText, TextToColorReadsNamesInAnyCaseThenIntegers)
{
    // Names match in any letter case, '$' text reads as hex in either case, and plain digits read
    // as a decimal integer, so -16777201 wraps to 0xFF00000F, the clBtnFace value.
    const struct { const char* text; TColor c; } cases[] = {
        {"clgray", 0x00808080},
        {"clGray", 0x00808080},
        {"CLGRAY", 0x00808080},
        {"ClBlack", 0x00000000},
        {"clWhite", 0x00FFFFFF},
        {"cl3DLight", static_cast<TColor>(0xFF000016)},
        {"clmenubar", static_cast<TColor>(0xFF00001E)},
        {"$00333333", 0x00333333},
        {"$00c4ffc4", 0x00C4FFC4},
        {"$FF00000F", static_cast<TColor>(0xFF00000F)},
        {"16777215", 0x00FFFFFF},
        {"-16777201", static_cast<TColor>(0xFF00000F)},
        {"0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToColor(QString::fromLatin1(c.text)), c.c) << c.text;
}

TEST(ColorText, EveryColourSurvivesTheRoundTrip)
{
    // Every name survives value to text to value; the extra values are plain hex colours and an
    // unnamed system index.
    for (const char* name : kNames) {
        const TColor c = TextToColor(QString::fromLatin1(name));
        EXPECT_EQ(TextToColor(ColorToText(c)), c) << name;
    }
    for (TColor c : {0x00123456, 0x00FFDDBB, 0x0099CCFF, static_cast<TColor>(0xFF000019)})
        EXPECT_EQ(TextToColor(ColorToText(c)), c);
}

TEST(ColorText, TextThatIsNoColourRaisesTheConversionError)
{
    // Surrounding spaces, inner spaces, trailing line breaks, a bare '$' and a '#' prefix all
    // fail. The message quotes the text, and TryTextToColor leaves its output as it was.
    const char* cases[] = {"", "clGrey", "gray", "cl Gray", " clGray", "clGray ", "12a", "$", "#FFFFFF", "clGray\r\n"};
    for (const char* text : cases) {
        const QString s = QString::fromLatin1(text);
        try {
            TextToColor(s);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' n'est pas une valeur entière correcte");
        }
        TColor c = 0x1234;
        EXPECT_FALSE(TryTextToColor(s, c));
        EXPECT_EQ(c, 0x1234);
    }
    // Letters outside ASCII never fold onto a name ("K" written as the Kelvin sign).
    EXPECT_THROW(TextToColor(QString::fromUtf8("clBlac\u212A")), EConvertError);
}

TEST(ColorText, ToColor32SwapsToArgbAndResolvesSystemColours)
{
    // Red sits in the low byte of a TColor and moves to the third byte of the ARGB value, e.g.
    // 0x00332211 becomes 0xFF112233. An unknown system index, clNone and clDefault get fixed
    // results.
    const struct { TColor c; TColor32 argb; } cases[] = {
        {0x00000000, 0xFF000000},
        {0x000000FF, 0xFFFF0000},  // red is the low byte
        {0x00FF0000, 0xFF0000FF},
        {0x00332211, 0xFF112233},
        {SystemColorValue(200), 0xFF000000},  // no such index
        {clNone, 0xFFFFFFFF},
        {clDefault, 0xFF000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToColor32(c.c), c.argb) << std::hex << c.c;
}

TEST(ColorText, ToColor32FollowsTheCurrentSystemColour)
{
    // Index 15 is the one clBtnFace names (0xFF00000F). The test changes it, so it must call
    // ResetSysColors to give later tests the original palette.
    const TColor face = GetSysColor(15);
    EXPECT_EQ(ToColor32(clBtnFace), Color32(GetRValue(face), GetGValue(face), GetBValue(face)));
    SetSysColor(15, 0x00123456);
    EXPECT_EQ(ToColor32(clBtnFace), 0xFF563412u);
    EXPECT_EQ(ToColor32(static_cast<TColor>(0xFF00010F)), 0xFF563412u);  // only the low byte is the index
    ResetSysColors();
    EXPECT_EQ(GetSysColor(15), face);
}
