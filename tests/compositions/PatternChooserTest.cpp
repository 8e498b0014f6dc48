/*
 * Checks the catalogue of background patterns for each preset: list names, file paths, back-colour
 * points and which patterns can be recoloured. It then checks that the shipped files have the
 * preset's size and a dominant ground colour, and walks TPatternChooser through its calls.
 * FillPatternList fills the list with nothing selected, SetItemIndex picks an entry, and ListClick
 * loads the pattern and its preview and takes the back colour from the pattern's back-colour
 * point. SetBackColor then repaints the ground pixels, and a further ListClick reloads the file's
 * colours. The SyntheticBack fixture writes bitmaps into a temporary Back folder, to test missing,
 * damaged and undersized files.
 */
#include "compositions/PatternChooser.h"

#include "compositions/BackgroundRender.h"
#include "document/ColorText.h"
#include "pictures/PictureFormats.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <map>

namespace qv {
namespace {

// QV_PROGRAM_DIR is defined by the build, and the shipped Back folder sits under it.
const QString ProgramDir = QStringLiteral(QV_PROGRAM_DIR);

TBitmap32 LoadBitmap(const QString& path)
{
    TBitmap32 b;
    LoadPictureFromFile(b, path);
    return b;
}

// Counts pixels equal to c exactly, alpha included.
size_t CountPixels(const TBitmap32& b, TColor32 c)
{
    size_t n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y) == c ? 1 : 0;
    return n;
}

TEST(PatternSets, ListsFilesAndPoints)
{
    struct Case {
        int preset;
        int count;
        const char* first;
        const char* last;
        const char* file4;
        const char* preview4;
        TPoint point;
    };
    // Each point is the bottom-right pixel of the preset's size, for example (467, 59) for 468 x
    // 60. Presets 2 and 3 show the half-banner (hb) file as their preview, while presets 0 and 1
    // preview their own file.
    const Case cases[] = {
        {0, 46, "B1", "B46", "/Back/b-4.bmp", "/Back/b-4.bmp", {467, 59}},
        {1, 10, "DB1", "DB10", "/Back/hb-4.bmp", "/Back/hb-4.bmp", {233, 59}},
        {2, 10, "GR1", "GR10", "/Back/gr-4.bmp", "/Back/hb-4.bmp", {299, 249}},
        {3, 10, "LB1", "LB10", "/Back/lb-4.bmp", "/Back/hb-4.bmp", {727, 89}},
    };
    for (const Case& c : cases) {
        const QStringList items = PatternListItems(c.preset);
        ASSERT_EQ(items.size(), c.count) << c.preset;
        EXPECT_EQ(items.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(items.last(), QString::fromLatin1(c.last));
        EXPECT_EQ(PatternFileName(c.preset, 4), QString::fromLatin1(c.file4));
        EXPECT_EQ(PatternPreviewFileName(c.preset, 4), QString::fromLatin1(c.preview4));
        EXPECT_EQ(PatternBackColorPoint(c.preset), c.point);
    }
    // Presets outside 0 to 3 have no patterns.
    EXPECT_TRUE(PatternListItems(4).isEmpty());
    EXPECT_TRUE(PatternListItems(-1).isEmpty());
    EXPECT_EQ(PatternFileName(0, 10), QStringLiteral("/Back/b-10.bmp"));  // no leading zeros
}

TEST(PatternSets, NotRecolourable)
{
    // Pattern numbers count from 1 here, whereas the chooser's list indexes count from 0.
    const std::map<int, std::vector<int>> fixed{
        {0, {3, 7, 9, 10, 15, 16, 32, 33, 43}}, {1, {5, 6}}, {2, {5, 6}}, {3, {5, 6}}};
    for (const auto& [preset, list] : fixed) {
        for (int n = 1; n <= PatternListItems(preset).size(); ++n) {
            const bool isFixed = std::find(list.begin(), list.end(), n) != list.end();
            EXPECT_EQ(PatternRecolourable(preset, n), !isFixed) << preset << " " << n;
        }
    }
}

TEST(PatternFiles, EveryPatternShipsAtItsPresetSize)
{
    for (int preset = 0; preset < 4; ++preset) {
        const TSize size = PatternSizeOfPreset(preset);
        for (int n = 1; n <= PatternListItems(preset).size(); ++n) {
            const TBitmap32 b = LoadBitmap(ProgramDir + PatternFileName(preset, n));
            ASSERT_EQ(b.Width(), size.cx) << preset << " " << n;
            ASSERT_EQ(b.Height(), size.cy) << preset << " " << n;
            if (!PatternRecolourable(preset, n))
                continue;
            // A flat ground named by the bottom-right pixel, covering a good
            // part of the pattern, and only a few colours beside it.
            std::map<TColor32, size_t> counts;
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x)
                    ++counts[b.Pixel(x, y)];
            // The ground is read at the same bottom-right point that PatternBackColorPoint names.
            const TColor32 ground = b.Pixel(size.cx - 1, size.cy - 1);
            EXPECT_LE(counts.size(), 3u) << preset << " " << n;
            // The ground must cover at least a quarter of the pixels; for 468 x 60 that is 7020 of
            // 28080.
            EXPECT_GE(counts[ground] * 4, size_t(size.cx) * size_t(size.cy)) << preset << " " << n;
        }
    }
}

struct PatternChooserTest : ::testing::Test {
    TPatternChooser chooser;
    void SetUp() override { chooser.SetProgramDir(ProgramDir); }
    // Fill, select, click is the order the chooser needs, since ListClick loads whatever is
    // selected at that moment.
    void Load(int preset, int index)
    {
        chooser.FillPatternList(preset);
        chooser.SetItemIndex(index);
        chooser.ListClick();
    }
};

TEST_F(PatternChooserTest, FillLeavesNothingSelected)
{
    chooser.FillPatternList(1);
    EXPECT_EQ(chooser.Items().size(), 10);
    EXPECT_EQ(chooser.ItemIndex(), -1);
    // Index 10 is past the last of the ten entries (0 to 9), so the selection stays at -1.
    chooser.SetItemIndex(10);
    EXPECT_EQ(chooser.ItemIndex(), -1);
    chooser.ListClick();  // nothing selected: the pattern is only cleared
    EXPECT_EQ(chooser.Pattern().Pixel(0, 0), clBlack32);
}

TEST_F(PatternChooserTest, LargeRectanglePreviewsTheHalfBannerFile)
{
    // Index 3 is GR4, whose pattern is gr-4.bmp and whose preview is hb-4.bmp.
    Load(2, 3);
    const TBitmap32 gr4 = LoadBitmap(ProgramDir + "/Back/gr-4.bmp");
    const TBitmap32 hb4 = LoadBitmap(ProgramDir + "/Back/hb-4.bmp");
    ASSERT_EQ(chooser.Pattern().Width(), 300);
    ASSERT_EQ(chooser.Preview().Width(), 234);
    EXPECT_EQ(chooser.PatternBackColor(), gr4.Pixel(299, 249));
    // BackColor is the WinColor form of the pixel at the preset's point (299, 249).
    EXPECT_EQ(chooser.BackColor(), WinColor(gr4.Pixel(299, 249)));
    // Loading set the file's own back colour, so nothing was recoloured.
    EXPECT_EQ(std::vector<TColor32>(chooser.Pattern().Bits(), chooser.Pattern().Bits() + 300 * 250),
              std::vector<TColor32>(gr4.Bits(), gr4.Bits() + 300 * 250));
    EXPECT_EQ(std::vector<TColor32>(chooser.Preview().Bits(), chooser.Preview().Bits() + 234 * 60),
              std::vector<TColor32>(hb4.Bits(), hb4.Bits() + 234 * 60));
}

TEST_F(PatternChooserTest, PanelFollowsTheRecolourableSet)
{
    // Index 2 is pattern 3, which is in preset 0's fixed set, so the recolour panel is hidden.
    Load(0, 2);  // pattern 3
    EXPECT_FALSE(chooser.PanelVisible());
    chooser.SetItemIndex(3);  // pattern 4
    chooser.ListClick();
    EXPECT_TRUE(chooser.PanelVisible());
    // Index 4 is LB5, which is in preset 3's fixed set.
    Load(3, 4);  // LB5
    EXPECT_FALSE(chooser.PanelVisible());
}

TEST_F(PatternChooserTest, RecolouringChainsAndRestoreUndoes)
{
    // Index 39 is pattern 40, which can be recoloured.
    Load(0, 39);
    const TBitmap32 file = chooser.Pattern();
    const TColor32 ground = file.Pixel(467, 59);
    const size_t groundCount = CountPixels(file, ground);
    const size_t previewGround = CountPixels(chooser.Preview(), ground);
    ASSERT_GT(groundCount, 0u);

    chooser.SetBackColor(0x000000FF);  // red
    // The TColor 0x000000FF becomes the pixel value 0xFFFF0000, and exactly the former ground
    // pixels take it.
    EXPECT_EQ(CountPixels(chooser.Pattern(), 0xFFFF0000u), groundCount);
    EXPECT_EQ(CountPixels(chooser.Pattern(), ground), 0u);
    EXPECT_EQ(CountPixels(chooser.Preview(), 0xFFFF0000u), previewGround);
    EXPECT_EQ(chooser.PatternBackColor(), 0xFFFF0000u);

    // The second call repaints the pixels of the current back colour (red), not the file's
    // original ground.
    chooser.SetBackColor(0x00FF0000);  // blue: the red pixels change again
    EXPECT_EQ(CountPixels(chooser.Pattern(), 0xFF0000FFu), groundCount);
    EXPECT_EQ(CountPixels(chooser.Pattern(), 0xFFFF0000u), 0u);

    chooser.ListClick();  // "Rétablir" reloads the pattern with the file's colours
    EXPECT_EQ(CountPixels(chooser.Pattern(), ground), groundCount);
    EXPECT_EQ(chooser.BackColor(), WinColor(ground));
    EXPECT_EQ(CountPixels(chooser.Preview(), ground), previewGround);
}

TEST_F(PatternChooserTest, RecolouringMergesPixelsOfTheNewColour)
{
    Load(0, 0);
    const TBitmap32 file = chooser.Pattern();
    // Pick a motif colour as the new back colour: from then on motif and
    // ground are one colour and recolour together.
    TColor32 motif = 0;
    // Scans the top row for the first colour that differs from the ground, and a motif of 0 means
    // none was found.
    for (int x = 0; x < 468 && !motif; ++x)
        if (file.Pixel(x, 0) != file.Pixel(467, 59))
            motif = file.Pixel(x, 0);
    ASSERT_NE(motif, 0u);
    const size_t together = CountPixels(file, motif) + CountPixels(file, file.Pixel(467, 59));
    chooser.SetBackColor(WinColor(motif));
    chooser.SetBackColor(0x00123456);
    // After the first call, motif and ground pixels share one colour, so the second call repaints
    // both sets.
    EXPECT_EQ(CountPixels(chooser.Pattern(), ToColor32(0x00123456)), together);
}

TEST_F(PatternChooserTest, RevertPutsTheRememberedStateBack)
{
    Load(0, 5);
    chooser.SetBackColor(0x0000FF00);
    const TBitmap32 before = chooser.Pattern();
    const int index = chooser.ItemIndex();
    const TColor colour = chooser.BackColor();
    // The user picks another pattern and colour, then cancels.
    chooser.SetItemIndex(20);
    chooser.ListClick();
    chooser.SetBackColor(0x00FF00FF);
    // What the main window does on cancel: the remembered list position is
    // selected and loaded again, then the remembered colour is set and
    // recoloured with.
    chooser.SetItemIndex(index);
    chooser.ListClick();
    chooser.SetBackColor(colour);
    chooser.Recolour();
    EXPECT_EQ(chooser.ItemIndex(), 5);
    EXPECT_EQ(chooser.BackColor(), colour);
    // The restored pattern must match the one before the change pixel for pixel.
    EXPECT_EQ(std::vector<TColor32>(chooser.Pattern().Bits(), chooser.Pattern().Bits() + 468 * 60),
              std::vector<TColor32>(before.Bits(), before.Bits() + 468 * 60));
}

struct SyntheticBack : ::testing::Test {
    QTemporaryDir dir;
    TPatternChooser chooser;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The chooser reads its files from the Back folder under the program directory.
        QDir(dir.path()).mkdir("Back");
        chooser.SetProgramDir(dir.path());
    }
    void Write(const QString& name, int w, int h, QRgb ground)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(ground);
        // One pixel is set to a different colour so the image is not uniform; the ground stays at
        // the bottom-right point.
        img.setPixel(0, 0, qRgb(1, 2, 3));
        ASSERT_TRUE(img.save(dir.path() + "/Back/" + name, "BMP"));
    }
};

TEST_F(SyntheticBack, MissingFilesAreSkipped)
{
    chooser.FillPatternList(2);
    // Only the preview of GR1 exists; GR2 has neither file.
    Write("hb-1.bmp", 234, 60, qRgb(200, 210, 220));
    chooser.SetItemIndex(0);
    chooser.ListClick();
    EXPECT_EQ(chooser.Preview().Width(), 234);
    // gr-1.bmp is missing, so the pattern is only cleared to black.
    EXPECT_EQ(chooser.Pattern().Pixel(5, 5), clBlack32);
    const TColor colourBefore = chooser.BackColor();
    chooser.SetItemIndex(1);
    chooser.ListClick();
    // 0xFFC8D2DC is qRgb(200, 210, 220), hb-1's colour, still shown because GR2 has no preview
    // file.
    EXPECT_EQ(chooser.Preview().Pixel(5, 5), 0xFFC8D2DCu);  // preview left as it was
    EXPECT_EQ(chooser.BackColor(), colourBefore);
    EXPECT_EQ(chooser.Pattern().Pixel(5, 5), clBlack32);
}

TEST_F(SyntheticBack, DamagedFilesCountAsMissing)
{
    // A sound bitmap file of the preview's size, to cut and falsify.
    QByteArray sound;
    {
        QBuffer buffer(&sound);
        buffer.open(QIODevice::WriteOnly);
        QImage img(234, 60, QImage::Format_RGB32);
        img.fill(qRgb(9, 9, 9));
        ASSERT_TRUE(img.save(&buffer, "BMP"));
    }
    // Only the 54-byte header of the sound bitmap is kept, so this entry declares pixels it does
    // not contain.
    QByteArray huge = sound.left(54);
    huge[18] = char(0xA0), huge[19] = char(0x86), huge[20] = char(0x01);  // 100000 pixels wide
    const struct { const char* what; QByteArray bytes; } damaged[] = {
        {"garbage", QByteArray(300, char(0x5A))},
        {"empty", QByteArray()},
        {"cut after its header", sound.left(54)},
        {"cut inside its pixels", sound.left(200)},
        {"a huge declared width", huge},
        {"another format's signature", QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(40, char(1))},
    };
    const auto put = [this](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/Back/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    chooser.FillPatternList(2);
    // Each kind of damage is written in turn over the same GR2 and GR3 files.
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // GR1: a sound preview and a sound pattern, then GR2 with its
        // pattern damaged and GR3 with its preview damaged.
        Write("hb-1.bmp", 234, 60, qRgb(200, 210, 220));
        Write("gr-1.bmp", 300, 250, qRgb(30, 40, 50));
        Write("hb-2.bmp", 234, 60, qRgb(60, 70, 80));
        put("gr-2.bmp", d.bytes);
        put("hb-3.bmp", d.bytes);
        Write("gr-3.bmp", 300, 250, qRgb(90, 100, 110));
        chooser.SetItemIndex(0);
        chooser.ListClick();
        const TColor colour = chooser.BackColor();
        // 0x0032281E is the TColor of qRgb(30, 40, 50), gr-1's ground at the point (299, 249).
        ASSERT_EQ(colour, TColor(0x0032281E));

        chooser.SetItemIndex(1);
        EXPECT_NO_THROW(chooser.ListClick());
        // 0xFF3C4650 is qRgb(60, 70, 80): hb-2's sound preview loads, while the damaged gr-2 is
        // treated as missing.
        EXPECT_EQ(chooser.Preview().Pixel(5, 5), 0xFF3C4650u);  // the sound preview
        EXPECT_EQ(chooser.Pattern().Pixel(5, 5), clBlack32);
        EXPECT_EQ(chooser.BackColor(), colour);

        chooser.SetItemIndex(2);
        EXPECT_NO_THROW(chooser.ListClick());
        // A damaged preview stops the selection here: gr-3's sound pattern is not loaded, and the
        // preview and back colour keep their previous values.
        EXPECT_EQ(chooser.Preview().Pixel(5, 5), 0xFF3C4650u);  // left as it was
        EXPECT_EQ(chooser.Pattern().Pixel(5, 5), clBlack32);
        EXPECT_EQ(chooser.BackColor(), colour);
    }
}

TEST_F(SyntheticBack, SmallPatternIsNotRecoloured)
{
    chooser.FillPatternList(0);
    // At 100 x 20 the file is smaller than preset 0's 468 x 60.
    Write("b-1.bmp", 100, 20, qRgb(10, 20, 30));
    chooser.SetItemIndex(0);
    chooser.ListClick();
    EXPECT_FALSE(chooser.PanelVisible());
    EXPECT_EQ(chooser.PatternBackColor(), 0u);
    chooser.SetBackColor(0x00FFFFFF);
    // Every pixel except (0, 0) keeps the ground qRgb(10, 20, 30) = 0xFF0A141E, so SetBackColor
    // left the undersized pattern unchanged.
    EXPECT_EQ(CountPixels(chooser.Pattern(), 0xFF0A141Eu), size_t(100 * 20 - 1));
}

}  // namespace
}  // namespace qv
