/*
 * Converts colours to and from text. Each direction searches a fixed table of 52 names first. A
 * value with no name is written as "$" and eight hexadecimal digits, and text that names no colour
 * is read as an integer. Name matching folds only ASCII letters. When several entries share a
 * value, the first one names it.
 */
#include "document/ColorText.h"

#include "platform/system/SysUtils.h"

namespace qv {

namespace {

// The array is sized by ColorNameCount: a longer initializer list fails to compile, and a shorter
// one leaves zero-filled entries at the end.
const TColorName kColorNames[ColorNameCount] = {
    {0x00000000, "clBlack"},
    {0x00000080, "clMaroon"},
    {0x00008000, "clGreen"},
    {0x00008080, "clOlive"},
    {0x00800000, "clNavy"},
    {0x00800080, "clPurple"},
    {0x00808000, "clTeal"},
    {0x00808080, "clGray"},
    {0x00C0C0C0, "clSilver"},
    {0x000000FF, "clRed"},
    {0x0000FF00, "clLime"},
    {0x0000FFFF, "clYellow"},
    {0x00FF0000, "clBlue"},
    {0x00FF00FF, "clFuchsia"},
    {0x00FFFF00, "clAqua"},
    {0x00FFFFFF, "clWhite"},
    {0x00C0DCC0, "clMoneyGreen"},
    {0x00F0CAA6, "clSkyBlue"},
    {0x00F0FBFF, "clCream"},
    {0x00A4A0A0, "clMedGray"},
    {SystemColorValue(10), "clActiveBorder"},
    {SystemColorValue(2), "clActiveCaption"},
    {SystemColorValue(12), "clAppWorkSpace"},
    {SystemColorValue(1), "clBackground"},
    {SystemColorValue(15), "clBtnFace"},
    {SystemColorValue(20), "clBtnHighlight"},
    {SystemColorValue(16), "clBtnShadow"},
    {SystemColorValue(18), "clBtnText"},
    {SystemColorValue(9), "clCaptionText"},
    {clDefault, "clDefault"},
    {SystemColorValue(27), "clGradientActiveCaption"},
    {SystemColorValue(28), "clGradientInactiveCaption"},
    {SystemColorValue(17), "clGrayText"},
    {SystemColorValue(13), "clHighlight"},
    {SystemColorValue(14), "clHighlightText"},
    {SystemColorValue(26), "clHotLight"},
    {SystemColorValue(11), "clInactiveBorder"},
    {SystemColorValue(3), "clInactiveCaption"},
    {SystemColorValue(19), "clInactiveCaptionText"},
    {SystemColorValue(24), "clInfoBk"},
    {SystemColorValue(23), "clInfoText"},
    {SystemColorValue(4), "clMenu"},
    {SystemColorValue(30), "clMenuBar"},
    {SystemColorValue(29), "clMenuHighlight"},
    {SystemColorValue(7), "clMenuText"},
    {clNone, "clNone"},
    {SystemColorValue(0), "clScrollBar"},
    {SystemColorValue(21), "cl3DDkShadow"},
    {SystemColorValue(22), "cl3DLight"},
    {SystemColorValue(5), "clWindow"},
    {SystemColorValue(6), "clWindowFrame"},
    {SystemColorValue(8), "clWindowText"},
};

// Colour names are plain ASCII; letters match without regard to case and
// nothing else folds (so no Unicode look-alike matches a name).
bool SameAsciiText(const QString& a, const char* b)
{
    qsizetype i = 0;
    // Walks b up to its terminator; if a runs out first, a is shorter and cannot match.
    for (; b[i] != '\0'; ++i) {
        if (i >= a.size())
            return false;
        char16_t x = a[i].unicode();
        char16_t y = static_cast<unsigned char>(b[i]);
        // For example, "CLRED" and "clRed" both lower to "clred" letter by letter and match.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char16_t>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char16_t>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    // Once all of b has matched, a must end at the same place, so "clRedX" fails on its length.
    return i == a.size();
}

// Searches the table in order and stops at the first match; c is written only on a match, so on
// failure it keeps the caller's value.
bool IdentToColor(const QString& s, TColor& c)
{
    for (const TColorName& entry : kColorNames)
        if (SameAsciiText(s, entry.Name)) {
            c = entry.Value;
            return true;
        }
    return false;
}

}  // namespace

QString ColorToText(TColor c)
{
    for (const TColorName& entry : kColorNames)
        if (entry.Value == c)
            return QString::fromLatin1(entry.Name);
    // An unnamed value is printed as its unsigned bits, so 0x00123456 gives "$00123456".
    return QStringLiteral("$") + QString::fromStdString(IntToHex(static_cast<uint32_t>(c), 8));
}

// c is written only when a name matches or the integer parse succeeds; on false it is left as it
// was.
bool TryTextToColor(const QString& s, TColor& c)
{
    if (IdentToColor(s, c))
        return true;
    int32_t v = 0;
    if (!TryStrToInt(s.toStdString(), v))
        return false;
    c = v;
    return true;
}

// Unlike TryTextToColor, this lets StrToInt's conversion error propagate for text that is neither
// a name nor an integer.
TColor TextToColor(const QString& s)
{
    TColor c = 0;
    if (IdentToColor(s, c))
        return c;
    return StrToInt(s.toStdString());
}

TColor32 ToColor32(TColor c) { return Color32(c); }

}  // namespace qv
