/*
 * Draws each composition onto a banner canvas and checks the hit rectangles it records in
 * TItemRects, along with chosen pixels. Slot 0 holds text 1, slots 1 to 3 the alternations, and
 * slots 4 onward one picture each. The Banner helper fills the text list from
 * CompositionDefaultsFor and takes the banner's size from the preset's pattern. For composition 2
 * it also installs six placeholder pictures and one image row. Canvas then paints the background,
 * the composition and the borders, in that order. Further tests cover the shadow and font rules of
 * SetTextFont, including the EConvertError it throws on bad values. The last test writes a PNG for
 * every composition, preset and background kind, and checks the borders and background points on
 * each one.
 */
#include "compositions/CompositionRender.h"

#include "common/BackgroundPixels.h"

#include "compositions/AutoPosition.h"
#include "compositions/BackgroundRender.h"
#include "compositions/CompositionDefaults.h"
#include "compositions/PatternChooser.h"
#include "document/ColorText.h"
#include "platform/graphics/Fonts.h"
#include "platform/system/SysUtils.h"
#include "platform/system/TListView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace qv {
namespace {

// A banner held as plain values, as the main window would hold it after the
// composition defaults ran.
struct Banner {
    int composition = 1;
    int preset = 0;
    TBanner banner;
    TCanvasSelection sel;
    // These references point into banner, so rows edited through tlv and ilv are what the draw
    // functions read. They are declared after banner so that banner exists when they bind to it.
    TListView& tlv = banner.TextRows;
    TListView& ilv = banner.ImageRows;
    // The holders live here, and banner.Pictures points at them, so the bitmaps changed by
    // PreparePictures are the same ones that get drawn.
    std::array<TImage32Holder, 6> pictures;
    // Each draw overwrites the slots it places and leaves the others as they were.
    TItemRects rects;

    // A W or H of zero means the preset pattern's width or height is used.
    Banner(int comp, int pre, int W = 0, int H = 0) : composition(comp), preset(pre)
    {
        TCompositionDefaults d;
        EXPECT_TRUE(CompositionDefaultsFor(comp, pre, d));
        WriteTextRows(tlv, d.TextRows);
        const TSize size = PatternSizeOfPreset(pre);
        banner.Width = W ? W : size.cx;
        banner.Height = H ? H : size.cy;
        sel.TextsCount = int(d.Texts.size());
        // Composition 1's row 0 holds three values per column.
        sel.ValuesCount = 3;
        if (comp != 1)
            sel.ValuesCount = 1;  // the tree is filled from row 0's single line
        Select(0);
        if (comp == 2) {
            for (int i = 0; i < 6; ++i) {
                pictures[size_t(i)].Bitmap() = MakePlaceholderPicture();
                // Blend mode lets pixels made transparent by PreparePictures show the background
                // underneath.
                pictures[size_t(i)].Bitmap().SetDrawMode(dmBlend);
                banner.Pictures[size_t(i)] = &pictures[size_t(i)];
            }
            TListItem& row = ilv.Add();
            // Column 0 turns transparency on or off (test 251 sets it to "0"). Columns 2 and 3 are
            // the picture's X and Y.
            row.SubItems = QStringList{"1", "clWhite", QString::number(d.Picture1.X), QString::number(d.Picture1.Y), "0"};
            // Only rows below PictureItems get their picture drawn. Test 267 shows that a row
            // beyond it still records its rectangle.
            banner.PictureItems = 1;
        }
    }
    void Select(int line)
    {
        sel.SelectedLine = line;
        // Composition 1 shows row 0, while the others take the selected alternation from row 1.
        const int row = composition == 1 ? 0 : 1;
        sel.Txt = GetLine(tlv.Item(row).Caption, line);
    }
    // QStringList::value returns an empty string past the last line, so an out-of-range line gives
    // an empty text.
    static QString GetLine(const QString& s, int n) { return s.split(QChar(u'\r')).value(n); }
    void Draw(TBitmap32& B)
    {
        switch (composition) {
        case 1:
            DrawComposition1To(B, banner, sel, rects);
            break;
        case 2: {
            // As the editor does, the pictures take their transparency first.
            std::array<TBitmap32*, 6> shown{};
            for (size_t i = 0; i < 6; ++i)
                shown[i] = &pictures[i].Bitmap();
            // PreparePictures writes the transparency into the bitmaps' alpha. It must run before
            // each draw, because test 251 relies on it both to set and to undo that alpha.
            PreparePictures(shown, banner);
            DrawComposition2To(B, banner, sel, rects);
            break;
        }
        case 3:
            DrawComposition3To(B, banner, sel, rects);
            break;
        }
    }
    // Borders are painted last, so they cover whatever the background and the composition left on
    // the edges.
    TBitmap32 Canvas(const TBackgroundSettings& bg, const TBorderSettings& borders = {})
    {
        TBitmap32 B;
        RenderBackgroundTo(B, banner.Width, banner.Height, preset, bg);
        Draw(B);
        RenderBordersTo(B, B.Width(), B.Height(), borders);
        return B;
    }
};

TBackgroundSettings White()
{
    TBackgroundSettings in;
    in.Kind = bgColor;
    in.Solid = clWhite;
    return in;
}

// A 1 x 1 bitmap is enough: SetTextFont gives it the same font the draw uses for that row and
// line, so the measured extent matches the recorded rectangle.
TSize Extent(const TListView& tlv, int row, int line, const QString& s)
{
    TBitmap32 m(1, 1);
    SetTextFont(m, tlv, row, line);
    return TSize{m.TextWidth(s), m.TextHeight(s)};
}

TEST(Composition2, DefaultPlacesPictureAndTexts)
{
    const std::pair<int, TPoint> presets[] = {{0, {55, 7}}, {1, {15, 7}}, {2, {15, 7}}, {3, {100, 11}}};
    for (auto [preset, pic] : presets) {
        Banner b(2, preset);
        const TBitmap32 B = b.Canvas(White());
        EXPECT_EQ(b.rects.Load(4), (THitRect{pic.X, pic.Y, 60, 40})) << preset;
        // The extents passed here are zero, yet the test expects the drawn rectangles at these
        // points, so composition 2's automatic placement must not depend on the text's size.
        const TPoint t1 = AutoTextPosition(2, trText1, b.banner.Width, b.banner.Height, 0, 0);
        const TPoint t2 = AutoTextPosition(2, trAlternating, b.banner.Width, b.banner.Height, 0, 0);
        const TSize e1 = Extent(b.tlv, 0, 0, "Texte 1");
        EXPECT_EQ(b.rects.Load(0), (THitRect{t1.X, t1.Y, e1.cx, e1.cy})) << preset;
        EXPECT_EQ(b.rects.Load(1).Left, t2.X);
        EXPECT_EQ(b.rects.Load(1).Top, t2.Y);
        // The placeholder's white is transparent: the first dot of the arrow
        // head shows, its white surroundings show the background.
        EXPECT_EQ(B.Pixel(pic.X + 36, pic.Y + 5), PlaceholderDotColor) << preset;
        // Placeholder pixel (1, 1) is white, so with transparency on it shows the white
        // background.
        EXPECT_EQ(B.Pixel(pic.X + 1, pic.Y + 1), 0xFFFFFFFFu);
    }
    Banner b(2, 0);
    b.Canvas(White());
    // For preset 0 both texts start at x 150; text 1 sits at top 4 and the alternation at top 35.
    EXPECT_EQ(b.rects.Load(0).Left, 150);
    EXPECT_EQ(b.rects.Load(0).Top, 4);
    EXPECT_EQ(b.rects.Load(1).Left, 150);
    EXPECT_EQ(b.rects.Load(1).Top, 35);
    // The picture's rectangle: left 55, top 7, its bitmap's 60 x 40.
    EXPECT_EQ(b.rects.Load(4), (THitRect{55, 7, 60, 40}));
}

TEST(Composition2, TransparencyIsWrittenIntoThePictureAndUndone)
{
    Banner b(2, 0);
    TBackgroundSettings bg = White();
    bg.Solid = 0x00000080;  // maroon shows through
    TBitmap32 B = b.Canvas(bg);
    // Pixel (56, 8) is the placeholder's white pixel (1, 1) offset by the picture's position (55,
    // 7), so it takes the background colour.
    EXPECT_EQ(B.Pixel(56, 8), 0xFF800000u);
    EXPECT_EQ(AlphaComponent(b.pictures[0].Bitmap().Pixel(1, 1)), 0);
    EXPECT_EQ(AlphaComponent(b.pictures[0].Bitmap().Pixel(36, 5)), 0xFF);

    // Setting column 0 to "0" turns transparency off. The next Canvas calls PreparePictures again,
    // which restores full alpha, so the placeholder's white hides the background.
    b.ilv.SetSubItem(0, 0, "0");
    B = b.Canvas(bg);
    EXPECT_EQ(B.Pixel(56, 8), 0xFFFFFFFFu);
    EXPECT_EQ(AlphaComponent(b.pictures[0].Bitmap().Pixel(1, 1)), 0xFF);
}

TEST(Composition2, FurtherPicturesFollowTheList)
{
    Banner b(2, 0);
    TListItem& row = b.ilv.Add();
    row.SubItems = QStringList{"0", "clWhite", "300", "10", "0"};
    // Fills picture 2 with solid green so its pixels can be told apart from everything else.
    b.pictures[1].Bitmap().Clear(0xFF00FF00u);
    // The row exists but the list box does not name picture #2: not drawn,
    // yet its rectangle is recorded.
    TBitmap32 B = b.Canvas(White());
    EXPECT_EQ(B.Pixel(305, 15), 0xFFFFFFFFu);
    // Slot 5 is the second image row. Its size is the placeholder's 60 x 40 and its position comes
    // from columns 2 and 3 of the row.
    EXPECT_EQ(b.rects.Load(5), (THitRect{300, 10, 60, 40}));
    b.banner.PictureItems = 2;
    B = b.Canvas(White());
    EXPECT_EQ(B.Pixel(305, 15), 0xFF00FF00u);
    // Clipped at the banner's edge without harm.
    b.ilv.SetSubItem(1, 2, "440");
    B = b.Canvas(White());
    // At x 440 the 60-wide picture would reach column 499, but the banner is 468 wide, so only up
    // to column 467 is drawn.
    EXPECT_EQ(B.Pixel(467, 15), 0xFF00FF00u);
}

TEST(Composition2, SixPictureRectangles)
{
    Banner b(2, 0);
    b.ilv.Clear();
    for (int k = 0; k < 6; ++k) {
        // Each picture gets its own size and colour, so every slot and every sampled pixel
        // identifies its k.
        b.pictures[size_t(k)].Bitmap().SetSize(10 + k, 20 + k);
        b.pictures[size_t(k)].Bitmap().Clear(0xFF000000u | uint32_t(k + 1));
        b.ilv.Add().SubItems = QStringList{"0", "clWhite", QString::number(70 * k), QString::number(k), "0"};
    }
    b.banner.PictureItems = 6;
    const TBitmap32 B = b.Canvas(White());
    for (int k = 0; k < 6; ++k) {
        // Slot 4 + k takes its position from row k and its size from picture k's bitmap.
        EXPECT_EQ(b.rects.Load(4 + k), (THitRect{70 * k, k, 10 + k, 20 + k})) << k;
        EXPECT_EQ(B.Pixel(70 * k + 2, k + 2), 0xFF000000u | uint32_t(k + 1)) << k;
    }
}

TEST(Composition2, OwnPositionsWhenNotAutomatic)
{
    Banner b(2, 0);
    // With the automatic flag off, the stored position is used as it is, negative values included.
    b.banner.AutoPositions[psText1] = false;
    b.banner.TextPositions[psText1] = TPoint{3, 2};
    b.banner.AutoPositions[psAlternation1] = false;
    b.banner.TextPositions[psAlternation1] = TPoint{-5, 40};
    b.Canvas(White());
    EXPECT_EQ(b.rects.Load(0).Left, 3);
    EXPECT_EQ(b.rects.Load(0).Top, 2);
    EXPECT_EQ(b.rects.Load(1).Left, -5);
    // In composition 2 the alternation slots follow psAlternation1, so slot 3's top is also 40.
    EXPECT_EQ(b.rects.Load(3).Top, 40);
}

TEST(Composition3, ThirdAlternationAndSharedRectangles)
{
    Banner b(3, 0);
    b.sel.ValuesCount = 3;
    b.Select(2);
    b.Canvas(White());
    const TListItem& row = b.tlv.Item(1);
    const QString line2 = Banner::GetLine(row.Caption, 2);
    const TSize e = Extent(b.tlv, 1, 2, line2);
    const TPoint p = AutoTextPosition(3, trAlternating, 468, 60, e.cx, e.cy);
    EXPECT_EQ(b.rects.Load(3), (THitRect{p.X, p.Y, e.cx, e.cy}));
    for (int j = 0; j < 3; ++j) {
        const TSize ej = Extent(b.tlv, 1, 2, Banner::GetLine(row.Caption, j));
        EXPECT_EQ(b.rects.Load(1 + j), (THitRect{p.X, p.Y, ej.cx, ej.cy})) << j;
    }
    // Text #1 is bold (style 1) and centred.
    const TSize e1 = Extent(b.tlv, 0, 0, "Texte 1");
    EXPECT_EQ(b.rects.Load(0), (THitRect{AutoTextPosition(3, trText1, 468, 60, e1.cx, e1.cy).X, 4, e1.cx, e1.cy}));
}

TEST(Composition3, ThirdAlternationUsesSlot3)
{
    Banner b(3, 0);
    b.sel.ValuesCount = 3;
    b.Select(2);
    b.banner.AutoPositions[psAlternation3] = false;
    b.banner.TextPositions[psAlternation3] = TPoint{10, 11};
    // psText1 is still automatic, so this stored point is ignored and text 1 keeps its top of 4.
    b.banner.TextPositions[psText1] = TPoint{99, 99};  // automatic: not used
    b.Canvas(White());
    EXPECT_EQ(b.rects.Load(3).Left, 10);
    EXPECT_EQ(b.rects.Load(3).Top, 11);
    EXPECT_EQ(b.rects.Load(0).Top, 4);
}

TEST(Composition1, CanvasCentresByTruncation)
{
    Banner b(1, 0);
    // Find a text whose width leaves an odd difference, so that the canvas
    // and the frames disagree by the rounding.
    QString text;
    TSize e;
    for (int n = 1; n < 40; ++n) {
        text = QString(n, QChar(u'x')) + "i";
        e = Extent(b.tlv, 0, 0, text);
        // The loop stops at the first text whose difference from 468 is odd and whose half is also
        // odd. For example, a width of 33 leaves 435, and its half, 217, is odd too.
        if ((468 - e.cx) % 2 != 0 && ((468 - e.cx) / 2) % 2 != 0)
            break;
    }
    ASSERT_NE((468 - e.cx) % 2, 0);
    b.sel.Txt = text;
    b.Canvas(White());
    // The canvas truncates the half: a difference of 435 puts the text at x 217, while
    // AutoTextPosition gives 218.
    EXPECT_EQ(b.rects.Load(0), (THitRect{(468 - e.cx) / 2, (60 - e.cy) / 2, e.cx, e.cy}));
    EXPECT_EQ(AutoTextPosition(1, trAlternating, 468, 60, e.cx, e.cy).X, (468 - e.cx) / 2 + 1);
}

TEST(Composition1, CustomPositionAndNoSelection)
{
    Banner b(1, 0);
    b.Select(2);
    b.sel.Custom = true;
    b.banner.TextPositions[psAlternation3] = TPoint{7, 8};
    b.banner.TextPositions[psText1] = TPoint{1, 1};
    b.Canvas(White());
    EXPECT_EQ(b.rects.Load(0).Left, 7);
    EXPECT_EQ(b.rects.Load(0).Top, 8);

    // No node selected: nothing drawn, the rectangles stay.
    b.sel.SelectedLine = -1;
    const TBitmap32 B = b.Canvas(White());
    EXPECT_EQ(b.rects.Load(0).Left, 7);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 468; ++x)
            ASSERT_EQ(B.Pixel(x, y), 0xFFFFFFFFu);
}

TEST(TextDrawing, ShadowOnlyForExactlyOne)
{
    struct Case {
        const char* shadow;
        bool grey;
    };
    // Only the exact text "1" turns the shadow on; a leading space or an extra digit leaves it
    // off.
    const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {" 1", false}, {"11", false}};
    for (const Case& c : cases) {
        Banner b(1, 0);
        b.tlv.Item(0).Caption = "Ombre";
        b.tlv.SetSubItem(0, 0, "clRed");
        b.tlv.SetSubItem(0, 4, QString::fromLatin1(c.shadow));
        b.sel.Txt = "Ombre";
        const TBitmap32 B = b.Canvas(White());
        // Red text on white never gives a pure grey pixel; the shadow does.
        bool grey = false;
        for (int y = 0; y < 60 && !grey; ++y)
            for (int x = 0; x < 468 && !grey; ++x) {
                const TColor32 p = B.Pixel(x, y);
                // Requiring a channel below 0xF0 keeps the white background from counting as grey.
                grey = RedComponent(p) == GreenComponent(p) && GreenComponent(p) == BlueComponent(p) && RedComponent(p) < 0xF0;
            }
        EXPECT_EQ(grey, c.grey) << "'" << c.shadow << "'";
    }
}

TEST(TextDrawing, StylesSizesAndErrors)
{
    TListView tlv;
    // The row's colour, style and size columns each hold two lines; style is "7" then "2", and
    // size is "10" then "12".
    WriteTextRows(tlv, {TTextRowDefaults{"a", QString("clBlack") + QChar(u'\r') + "clBlack", "Arial", QString("7") + QChar(u'\r') + "2",
                                       QString("10") + QChar(u'\r') + "12", "0"}});
    TBitmap32 B(10, 10);
    B.Font().SetStyle(fsBold);
    SetTextFont(B, tlv, 0, 0);  // style 7 keeps the bold
    EXPECT_EQ(B.Font().Style(), TFontStyles(fsBold));
    EXPECT_EQ(B.Font().Size(), 10);
    EXPECT_EQ(B.Font().Name(), QStringLiteral("Arial"));
    SetTextFont(B, tlv, 0, 1);  // line 1: italic
    EXPECT_EQ(B.Font().Style(), TFontStyles(fsItalic));
    EXPECT_EQ(B.Font().Size(), 12);
    EXPECT_THROW(SetTextFont(B, tlv, 0, 2), EConvertError);  // past the last line: empty text
    // A size that is not a number throws.
    tlv.SetSubItem(0, 3, "x");
    EXPECT_THROW(SetTextFont(B, tlv, 0, 0), EConvertError);
    tlv.SetSubItem(0, 3, "10");
    // A colour name that TextToColor cannot resolve throws.
    tlv.SetSubItem(0, 0, "noColour");
    EXPECT_THROW(SetTextFont(B, tlv, 0, 0), EConvertError);
}

// ---------------------------------------------------------------------------
// The design canvas of every composition, preset and background: its size,
// its background and its borders; written as pictures for a person to look
// at.

TBitmap32 ExternalPicture(int W, int H)
{
    // A sky over hills.
    TBitmap32 p(W, H);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            // The hill's edge sits at two thirds of the height, moved up and down by two sine
            // waves. Pixels below it get the ground colours and pixels above it the sky gradient.
            const int hill = H * 2 / 3 + int(H / 8.0 * std::sin(x / 37.0)) + int(H / 16.0 * std::sin(x / 11.0));
            if (y > hill)
                p.SetPixel(x, y, Color32(uint8_t(60 + y * 40 / H), uint8_t(140 + (x % 50) / 5), 70));
            else
                p.SetPixel(x, y, Color32(uint8_t(150 + y * 80 / H), uint8_t(200 + y * 40 / H), 250));
        }
    return p;
}

void Save(const TBitmap32& B, const QString& name)
{
    // QV_TEST_OUTPUT_DIR is defined by the build, and mkpath creates the subfolder if it is
    // missing.
    const QString dir = QStringLiteral(QV_TEST_OUTPUT_DIR) + "/compositions";
    QDir().mkpath(dir);
    EXPECT_TRUE(B.ToQImage().save(dir + "/" + name + ".png", "PNG")) << name.toStdString();
}

TEST(CanvasPictures, EveryCompositionPresetAndBackground)
{
    const char* kindNames[] = {"", "couleur", "modele", "degrade", "composition", "image"};
    for (int comp = 1; comp <= 3; ++comp) {
        for (int preset = 0; preset < 4; ++preset) {
            TCompositionDefaults d;
            ASSERT_TRUE(CompositionDefaultsFor(comp, preset, d));
            TPatternChooser chooser;
            chooser.SetProgramDir(QStringLiteral(QV_PROGRAM_DIR));
            chooser.FillPatternList(preset);
            // Loads the pattern that the defaults choose for this preset, through the same calls
            // the editor's chooser uses.
            chooser.SetItemIndex(d.PatternIndex);
            chooser.ListClick();
            TBitmap32 tex = chooser.Pattern();
            const TSize size = PatternSizeOfPreset(preset);
            TImage32Holder photo;
            photo.Bitmap() = ExternalPicture(size.cx, size.cy);

            Banner b(comp, preset);
            SCOPED_TRACE(QString("c%1-p%2").arg(comp).arg(preset).toStdString());
            // The defaults as they stand: white ground.
            const TBitmap32 plain = b.Canvas(White());
            ASSERT_EQ(plain.Width(), size.cx);
            ASSERT_EQ(plain.Height(), size.cy);
            // Without borders, the four corners keep the white background.
            for (const TPoint& p : {TPoint{0, 0}, TPoint{size.cx - 1, 0}, TPoint{0, size.cy - 1},
                                    TPoint{size.cx - 1, size.cy - 1}})
                EXPECT_EQ(plain.Pixel(p.X, p.Y), 0xFFFFFFFFu) << p.X << ", " << p.Y;
            Save(plain, QString("c%1-p%2-defaut").arg(comp).arg(preset));
            for (int kind = bgColor; kind <= bgImage; ++kind) {
                TBackgroundSettings bg;
                bg.Kind = kind;
                bg.Solid = 0x00C4FFC4;
                bg.Gradient1 = 0x0099CCFF;
                bg.Gradient2 = clWhite;
                bg.GradientDirection = comp != 1 ? gdHorizontal : gdVertical;
                bg.Composed1 = clWhite;
                // A white default is swapped for a fixed colour, so the composed background always
                // shows two distinct colours.
                bg.Composed2 = d.Composed2 == clWhite ? TColor(0x00FFDDBB) : d.Composed2;
                bg.Pattern = &tex;
                bg.Picture = &photo;
                TBorderSettings borders{true, true, true, true, TColor(0x00969696)};
                // Cycles the selected line through 0, 1 and 2 across the kinds, falling back to 0
                // when the line is past ValuesCount, as with compositions 2 and 3.
                b.Select((kind - 1) % 3 < b.sel.ValuesCount ? (kind - 1) % 3 : 0);
                if (kind == bgComposed)
                    b.tlv.SetSubItem(b.composition == 1 ? 0 : 1, 4, "1\r1\r1");  // shadows
                const TBitmap32 canvas = b.Canvas(bg, borders);
                SCOPED_TRACE(kindNames[kind]);
                ASSERT_EQ(canvas.Width(), size.cx);
                ASSERT_EQ(canvas.Height(), size.cy);
                // The four sides in the border colour, inside them the background.
                for (const TPoint& p : {TPoint{size.cx / 2, 0}, TPoint{0, size.cy / 2}, TPoint{size.cx - 1, size.cy / 2},
                                        TPoint{size.cx / 2, size.cy - 1}})
                    EXPECT_EQ(canvas.Pixel(p.X, p.Y), 0xFF969696u) << p.X << ", " << p.Y;
                // Inside them, at points only the background paints.
                for (const TPoint& p : test::InnerCorners(size.cx, size.cy)) {
                    const TColor32 want = test::ExpectedBackgroundPixel(bg, preset, size.cx, size.cy, p.X, p.Y);
                    EXPECT_EQ(canvas.Pixel(p.X, p.Y), want) << p.X << ", " << p.Y;
                }
                Save(canvas, QString("c%1-p%2-%3").arg(comp).arg(preset).arg(kindNames[kind]));
            }
        }
    }
}

}  // namespace
}  // namespace qv
