/*
 * Supplies the fixed starting contents of a new banner. CompositionDefaultsFor looks up one entry
 * of a four-entry preset table and builds text rows, text list, pattern index and
 * composition-specific values into a TCompositionDefaults, which WriteTextRows then copies into a
 * list view. The startup background, borders and animation are built as plain values, and
 * SetCompositionBackground overwrites only the members a composition owns. Item strings hold one
 * value per line, separated by a lone CR, and MakePlaceholderPicture paints its arrow from a small
 * character grid.
 */
#include "compositions/CompositionDefaults.h"

#include "document/ColorText.h"
#include "platform/system/TListView.h"

namespace qv {

namespace {

const QChar CR(u'\r');

// The same line three times, separated by lone CRs, without a final break.
QString Thrice(const QString& s) { return s + CR + s + CR + s; }

// Three lines differing only in their last digit; for text 2 the first is "Texte 2 - alternance 1"
// and the last "Texte 2 - alternance 3", with no trailing CR.
QString AlternationValues(int text)
{
    const QString base = QStringLiteral("Texte %1 - alternance ").arg(text);
    return base + "1" + CR + base + "2" + CR + base + "3";
}

// One entry per size preset: A is the size of composition 1's row, B and C the sizes of
// composition 2's rows 0 and 1, D and E the style index and size of composition 3's row 0, F the
// size of its row 1; PatternN is composition N's pattern item.
struct TPresetValues {
    int A, Pattern1, B, C, Pattern2;
    TPoint Picture1;
    int D, E, F, Pattern3;
    TColor Composed2;
};

// Indexed by preset 0 to 3; only preset 0 gives compositions 1 and 3 a pattern item other than 0,
// and only it uses style 1 (bold in SetTextFont) for composition 3's first row, the others 2
// (italic).
const TPresetValues PresetValues[4] = {
    {16, 39, 13, 11, 7, {55, 7}, 1, 12, 11, 37, TColor(0x00FFDDBB)},
    {14, 0, 12, 10, 0, {15, 7}, 2, 11, 10, 0, TColor(0x00D9C3B1)},
    {17, 0, 17, 14, 0, {15, 7}, 2, 16, 13, 0, TColor(0x00D9C3B1)},
    {17, 0, 18, 15, 0, {100, 11}, 2, 18, 14, 0, TColor(0x00D9C3B1)},
};

// Every member repeats one value for each of the three lines: grey, Segoe UI, style 0, the given
// size, no shadow.
TTextRowDefaults AlternatingRow(int text, int size)
{
    const QString segoe = QStringLiteral("Segoe UI");
    return TTextRowDefaults{AlternationValues(text), Thrice(QStringLiteral("clgray")), Thrice(segoe),
                            Thrice(QStringLiteral("0")), Thrice(QString::number(size)),
                            Thrice(QStringLiteral("0"))};
}

}  // namespace

bool CompositionDefaultsFor(int composition, int preset, TCompositionDefaults& out)
{
    // The range test comes before indexing PresetValues, so an out-of-range preset never reads
    // past the four entries.
    if (preset < 0 || preset > 3 || composition < 1 || composition > 3)
        return false;
    const TPresetValues& v = PresetValues[preset];
    const QString segoe = QStringLiteral("Segoe UI");
    // Reset so that members a composition does not set keep the struct's defaults (pattern 0,
    // picture at (0, 0), white) rather than an earlier call's values.
    out = TCompositionDefaults{};
    switch (composition) {
    case 1:
        out.TextRows = {AlternatingRow(1, v.A)};
        out.Texts = {QStringLiteral("Texte #1")};
        out.PatternIndex = v.Pattern1;
        break;
    case 2:
        // Row 0 here is a single line, not three, with a fixed dark colour.
        out.TextRows = {TTextRowDefaults{QStringLiteral("Texte 1"), QStringLiteral("$00333333"), segoe,
                                         QStringLiteral("0"), QString::number(v.B), QStringLiteral("0")},
                        AlternatingRow(2, v.C)};
        out.Texts = {QStringLiteral("Texte #1"), QStringLiteral("Texte #2")};
        out.PatternIndex = v.Pattern2;
        out.Picture1 = v.Picture1;
        break;
    case 3:
        out.TextRows = {TTextRowDefaults{QStringLiteral("Texte 1"), QStringLiteral("ClBlack"), segoe,
                                         QString::number(v.D), QString::number(v.E), QStringLiteral("0")},
                        AlternatingRow(2, v.F)};
        out.Texts = {QStringLiteral("Texte #1"), QStringLiteral("Texte #2")};
        out.PatternIndex = v.Pattern3;
        out.Composed2 = v.Composed2;
        break;
    }
    return true;
}

TBackgroundSettings StartupBackground()
{
    TBackgroundSettings bg;
    bg.Kind = bgColor;
    bg.Solid = TColor(0x00C4FFC4);
    bg.Gradient1 = clWhite;
    bg.Gradient2 = TColor(0x006FFFFF);
    bg.GradientDirection = gdHorizontal;
    bg.Composed1 = clWhite;
    bg.Composed2 = TColor(0x00FFDDBB);
    return bg;
}

TBorderSettings StartupBorders()
{
    return TBorderSettings{false, false, false, false, TColor(0x00969696)};
}

void SetCompositionBackground(int composition, const TCompositionDefaults& d, TBackgroundSettings& bg,
                              TBorderSettings& borders)
{
    // Every call sets the solid-colour kind with white; only the cases below touch the other
    // members.
    bg.Kind = bgColor;
    bg.Solid = clWhite;
    switch (composition) {
    case cnOneText:
        bg.Gradient1 = TColor(0x0099CCFF);
        bg.Gradient2 = clWhite;
        bg.GradientDirection = gdVertical;
        borders.Left = borders.Right = borders.Top = borders.Bottom = false;
        break;
    case cnTextsImages:
        borders.Left = borders.Right = borders.Top = borders.Bottom = false;
        break;
    case cnTwoTexts:
        // The sides stay as they were; the colour goes back to the first one.
        bg.Composed1 = clWhite;
        bg.Composed2 = d.Composed2;
        // Only the colour goes back to the startup grey.
        borders.Color = StartupBorders().Color;
        break;
    default:
        break;
    }
}

TAnimationSettings NewBannerAnimation()
{
    TAnimationSettings a;
    a.Forever = 1;
    a.Loops = 1;
    a.Transition = tnNone;
    a.Speed = 8;
    a.SpeedMax = 15;
    return a;
}

QStringList NewPictureRow(TPoint at)
{
    // Member order: transparency flag, transparent colour as text, X, Y, then "0".
    return QStringList{NewPictureTransparent ? QStringLiteral("1") : QStringLiteral("0"),
                       ColorToText(NewPictureTransColor), QString::number(at.X), QString::number(at.Y),
                       QStringLiteral("0")};
}

void WriteTextRows(TListView& tlv, const std::vector<TTextRowDefaults>& rows)
{
    // Cleared first, so the rows replace the list's contents rather than extend them.
    tlv.Clear();
    for (const TTextRowDefaults& r : rows) {
        TListItem& item = tlv.Add();
        item.Caption = r.Values;
        item.SubItems = QStringList{r.Color, r.FontName, r.StyleIndex, r.FSize, r.Shadow};
    }
}

TBitmap32 MakePlaceholderPicture()
{
    TBitmap32 b(60, 40);
    b.Clear(clWhite32);
    // An arrow on a grid of dots 6 pixels apart: a shaft of three rows and a
    // head that narrows to the right.
    static const char* const rows[] = {
        ".....#...",
        ".....###.",
        "#########",
        "#########",
        ".....###.",
        ".....#...",
    };
    const int pitch = 6;
    const int radius2 = 5;  // a disc of radius a little over 2
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (rows[r][c] != '#')
                continue;
            // Column c, row r gives a dot centred at (6 + 6c, 5 + 6r): centres span x 6 to 54 and
            // y 5 to 35, so each disc, reaching 2 pixels out, stays inside 60 x 40.
            const int cx = 6 + c * pitch;
            const int cy = 5 + r * pitch;
            // The 5 x 5 box around the centre minus its four corners (squared distance 8 > 5): 21
            // pixels per dot.
            for (int y = cy - 2; y <= cy + 2; ++y)
                for (int x = cx - 2; x <= cx + 2; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius2)
                        b.SetPixelS(x, y, PlaceholderDotColor);
        }
    }
    return b;
}

}  // namespace qv
