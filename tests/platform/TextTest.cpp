#include "ResolvedFont.h"
#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>

using namespace qv;

namespace {

class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        SetFontPixelsPerInch(96);
    }
    void TearDown() override { SetFontPixelsPerInch(96); }

    static TBitmap32 Canvas(int w, int h, const QString& font, int size, TFontStyles style = 0)
    {
        TBitmap32 b(w, h);
        b.Clear(clWhite32);
        b.Font().SetName(font);
        b.Font().SetSize(size);
        b.Font().SetStyle(style);
        return b;
    }

    static int ChangedPixels(const TBitmap32& a, const TBitmap32& b)
    {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
};

}  // namespace

TEST_F(TextTest, StoredWindowsNamesMapToInstalledFamilies)
{
    struct Case { const char* stored; const char* family; };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Segoe UI", "Open Sans"},
        {"Tahoma", "DejaVu Sans"},          {"Verdana", "DejaVu Sans"},
        {"Comic Sans MS", "DejaVu Sans"},   {"MS Sans Serif", "Liberation Sans"},
        {"Trebuchet MS", "Open Sans"},      {"Georgia", "DejaVu Serif"},
        {"Impact", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(test::ResolvedFontFamily(c.stored), QString(c.family));
        // The bitmap's font keeps the stored name.
        TBitmap32 b;
        b.Font().SetName(c.stored);
        EXPECT_EQ(b.Font().Name(), QString(c.stored));
        EXPECT_EQ(QFontInfo(b.Font().ToQFont()).family(), QString(c.family));
    }
}

TEST_F(TextTest, PixelHeightFollowsPointsAndPixelsPerInch)
{
    struct Case { int points, ppi, pixels; };
    const Case cases[] = {{16, 96, 21}, {8, 96, 11}, {72, 96, 96}, {12, 96, 16}, {16, 120, 27},
                          {9, 120, 15}, {16, 72, 16}};
    TFont f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.ppi);
        SetFontPixelsPerInch(c.ppi);
        f.SetSize(c.points);
        EXPECT_EQ(f.PixelHeight(), c.pixels);
    }
}

TEST_F(TextTest, ExtentsAreReasonableAndStable)
{
    for (const char* name : {"Arial", "Segoe UI", "Times New Roman", "Comic Sans MS"}) {
        SCOPED_TRACE(name);
        TBitmap32 b = Canvas(10, 10, name, 16);
        const int px = b.Font().PixelHeight();
        const TSize e{b.TextWidth("Texte 1 - alternance 1"), b.TextHeight("Texte 1 - alternance 1")};
        // The same answer every time.
        EXPECT_EQ(b.TextWidth("Texte 1 - alternance 1"), e.cx);
        EXPECT_EQ(b.TextHeight("Texte 1 - alternance 1"), e.cy);
        EXPECT_GE(e.cy, px);
        EXPECT_LE(e.cy, px * 2);
        EXPECT_GT(e.cx, 22 * px / 4);   // 22 characters, none of them tiny on average
        EXPECT_LT(e.cx, 22 * px);
        EXPECT_EQ(b.TextWidth(""), 0);
        EXPECT_LT(b.TextWidth("Texte"), b.TextWidth("Texte 1"));
        // Bold is not narrower; a larger size is wider and higher.
        b.Font().SetStyle(fsBold);
        EXPECT_GE(b.TextWidth("Texte 1 - alternance 1"), e.cx);
        b.Font().SetStyle(0);
        b.Font().SetSize(32);
        EXPECT_GT(b.TextWidth("Texte 1 - alternance 1"), e.cx);
        EXPECT_GT(b.TextHeight("Texte"), e.cy);
    }
    // The metric twin of Arial gives Arial's advance for a known string:
    // "Texte" at 21 pixels is 50.6 pixels wide in both.
    TBitmap32 arial = Canvas(10, 10, "Arial", 16);
    EXPECT_NEAR(arial.TextWidth("Texte"), 51, 1);
}

TEST_F(TextTest, RenderTextIsAntialiasedBlendedAndDeterministic)
{
    TBitmap32 ground = Canvas(120, 40, "Arial", 16);
    TBitmap32 a = ground;
    a.RenderText(5, 5, "Banni\u00E8re", 1, Color32(0, 0, 0));
    const int changed = ChangedPixels(ground, a);
    EXPECT_GT(changed, 50);
    // Antialiased: black, white and greys in between.
    bool black = false, grey = false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint8_t r = RedComponent(a.Pixel(x, y));
            black |= r < 40;
            grey |= r > 60 && r < 200;
            EXPECT_EQ(r, GreenComponent(a.Pixel(x, y)));
            EXPECT_EQ(AlphaComponent(a.Pixel(x, y)), 255);
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(grey);
    // Nothing lies far outside the text cell.
    const TSize e{a.TextWidth("Banni\u00E8re"), a.TextHeight("Banni\u00E8re")};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (x < 3 || y < 3 || x > 5 + e.cx + 3 || y > 5 + e.cy + 3) {
                EXPECT_EQ(a.Pixel(x, y), clWhite32) << x << "," << y;
            }

    // Same call, same pixels.
    TBitmap32 b = ground;
    b.RenderText(5, 5, "Banni\u00E8re", 1, Color32(0, 0, 0));
    EXPECT_EQ(ChangedPixels(a, b), 0);

    // Moving the text moves its pixels.
    TBitmap32 moved = ground;
    moved.RenderText(6, 7, "Banni\u00E8re", 1, Color32(0, 0, 0));
    for (int y = 0; y + 2 < a.Height(); ++y)
        for (int x = 0; x + 1 < a.Width(); ++x)
            ASSERT_EQ(moved.Pixel(x + 1, y + 2), a.Pixel(x, y)) << x << "," << y;

    // Alpha 0 changes nothing, half alpha gives about half the darkness.
    TBitmap32 none = ground;
    none.RenderText(5, 5, "Banni\u00E8re", 1, 0x00000000u);
    EXPECT_EQ(ChangedPixels(ground, none), 0);
    TBitmap32 half = ground;
    half.RenderText(5, 5, "Banni\u00E8re", 1, 0x80000000u);
    int darkest = 255;
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
            darkest = std::min<int>(darkest, RedComponent(half.Pixel(x, y)));
    EXPECT_NEAR(darkest, 127, 2);

    // Text partly or wholly outside the bitmap is clipped, without harm.
    TBitmap32 edge = ground;
    edge.RenderText(-30, -10, "Banni\u00E8re", 1, Color32(0, 0, 0));
    edge.RenderText(110, 35, "Banni\u00E8re", 1, Color32(0, 0, 0));
    edge.RenderText(100000, -100000, "Banni\u00E8re", 1, Color32(0, 0, 0));
    EXPECT_GT(ChangedPixels(ground, edge), 0);
    TBitmap32 empty;
    empty.RenderText(0, 0, "x", 1, Color32(0, 0, 0));
}

// The coverage mask holds only what lands on the bitmap: a text of any size
// (a project may hold sizes far past the size box's 8 to 72) at any place
// costs at most the bitmap's pixels.
TEST_F(TextTest, ATextCostsAtMostTheBitmapsPixelsWhateverItsSizeOrPlace)
{
    const int W = 120, H = 40;
    const QString text = QStringLiteral("Texte 2 - alternance 1");
    for (const int points : {9, 72, 3000, INT32_MAX, 0, -40, INT32_MIN})
        for (const TPoint at : {TPoint{5, 5}, TPoint{-3000, -3000}, TPoint{100, 30}, TPoint{-100000, 20}}) {
            TBitmap32 b = Canvas(W, H, "Arial", points);
            const int64_t before = TextMaskPixels();
            b.RenderText(at.X, at.Y, text, 1, Color32(0, 0, 0));
            EXPECT_LE(TextMaskPixels() - before, int64_t(W) * H) << points << " pt at " << at.X << ", " << at.Y;
        }
    // 3000 points over the whole bitmap: the bar of the "T" covers it, drawn
    // with exactly the bitmap's worth of mask.
    const TBitmap32 ground = Canvas(W, H, "Arial", 3000);
    TBitmap32 large = ground;
    const int64_t before = TextMaskPixels();
    large.RenderText(-200, -1000, text, 1, Color32(0, 0, 0));
    EXPECT_EQ(TextMaskPixels() - before, int64_t(W) * H);
    EXPECT_GT(ChangedPixels(ground, large), W * H / 2);
}

TEST_F(TextTest, TextColourComesFromTheArgument)
{
    TBitmap32 b = Canvas(60, 30, "Verdana", 14);
    b.Font().SetColor(clRed);
    b.RenderText(2, 2, "Ab", 1, Color32(0, 0, 255));
    bool blue = false;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor32 p = b.Pixel(x, y);
            EXPECT_EQ(RedComponent(p), GreenComponent(p));  // only blue is added
            blue |= p == 0xFF0000FFu;
        }
    EXPECT_TRUE(blue);
}
