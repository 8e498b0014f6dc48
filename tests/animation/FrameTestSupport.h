#pragma once
// A small banner whose texts, colours and pictures the frame tests choose,
// its frames drawn as the animation builder draws those of the open banner
// (without any window), and comparisons of frames.

#include "DrawnFrames.h"

#include "animation/FrameLayers.h"
#include "compositions/CompositionDefaults.h"
#include "document/Banner.h"
#include "document/BannerTypes.h"
#include "platform/graphics/Bitmap32.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

// The banner value with the pictures it refers to (its text positions and
// effects are its own). Like the main window, each frame of composition 2
// first gives the pictures the transparency it draws them with.
struct TFrameBanner {
    TBanner Banner;
    // Pictures #1 to #6 (the placeholder picture until a test sets them),
    // the pattern and the external background picture.
    std::array<TImage32Holder, MaxPictureItems> Pictures;
    TBitmap32 Pattern;
    TImage32Holder BackgroundPicture;

    TFrameBanner()
    {
        TBitmap32 placeholder = MakePlaceholderPicture();
        placeholder.SetDrawMode(dmBlend);
        for (TImage32Holder& p : Pictures)
            p.Bitmap() = placeholder;
        Banner.ThreeAlternations = true;
    }

    TBanner CurrentBanner()
    {
        TBanner b = Banner;
        for (size_t k = 0; k < Pictures.size(); ++k)
            b.Pictures[k] = &Pictures[k];
        b.Background.Pattern = &Pattern;
        b.Background.Picture = &BackgroundPicture;
        if (b.Composition == cnTextsImages) {
            std::array<TBitmap32*, MaxPictureItems> pictures{};
            for (size_t k = 0; k < Pictures.size(); ++k)
                pictures[k] = &Pictures[k].Bitmap();
            PrepareFramePictures(pictures, b);
        }
        return b;
    }

    // The frames of each effect, drawn as the animation builder draws them.
    std::unique_ptr<TBitmap32> Entrance(TTextEffect effect, int step)
    {
        return DrawnEntranceFrame(CurrentBanner(), effect, step);
    }
    std::unique_ptr<TBitmap32> Alternation(TTextEffect effect, int step, int k)
    {
        return DrawnAlternationFrame(CurrentBanner(), effect, step, k);
    }
    std::unique_ptr<TBitmap32> IntroFrameZoomIn(int step) { return Entrance(teZoomIn, step); }
    std::unique_ptr<TBitmap32> IntroFrameZoomOut(int step) { return Entrance(teZoomOut, step); }
    std::unique_ptr<TBitmap32> IntroFrameLetters(int step) { return Entrance(teLetterByLetter, step); }
    std::unique_ptr<TBitmap32> IntroFrameFade(int step, bool fadeOut)
    {
        return Entrance(fadeOut ? teFadeOut : teFadeIn, step);
    }
    std::unique_ptr<TBitmap32> IntroFrameDoubleFade(int step) { return Entrance(teDoubleFade, step); }
    std::unique_ptr<TBitmap32> IntroFrameFadeZoom(int step) { return Entrance(teFadeAndZoom, step); }
    std::unique_ptr<TBitmap32> IntroFrameScroll(int step) { return Entrance(teScroll, step); }
    std::unique_ptr<TBitmap32> IntroFrameSweep(int step) { return Entrance(teSweep, step); }
    std::unique_ptr<TBitmap32> AltFrameStatic(int k) { return Alternation(teNone, 0, k); }
    std::unique_ptr<TBitmap32> AltFrameZoomIn(int step, int k) { return Alternation(teZoomIn, step, k); }
    std::unique_ptr<TBitmap32> AltFrameZoomOut(int step, int k) { return Alternation(teZoomOut, step, k); }
    std::unique_ptr<TBitmap32> AltFrameLetters(int step, int k) { return Alternation(teLetterByLetter, step, k); }
    std::unique_ptr<TBitmap32> AltFrameFade(int step, bool fadeOut, int k)
    {
        return Alternation(fadeOut ? teFadeOut : teFadeIn, step, k);
    }
    std::unique_ptr<TBitmap32> AltFrameDoubleFade(int step, int k) { return Alternation(teDoubleFade, step, k); }
    std::unique_ptr<TBitmap32> AltFrameFadeZoom(int step, int k) { return Alternation(teFadeAndZoom, step, k); }
    std::unique_ptr<TBitmap32> AltFrameScroll(int step, int k) { return Alternation(teScroll, step, k); }
    std::unique_ptr<TBitmap32> AltFrameSweep(int step, int k) { return Alternation(teSweep, step, k); }
};

struct FrameFixture : ::testing::Test {
    std::unique_ptr<TFrameBanner> f;

    void SetUp() override { f = std::make_unique<TFrameBanner>(); }


    static void SetRow(TListView& rows, int row, const QString& values, const QString& color, const QString& font,
                       const QString& style, const QString& size, const QString& shadow)
    {
        while (rows.Count() <= row)
            rows.Add();
        rows.Item(row).Caption = values;
        rows.SetSubItem(row, tcColor, color);
        rows.SetSubItem(row, tcFontName, font);
        rows.SetSubItem(row, tcStyle, style);
        rows.SetSubItem(row, tcSize, size);
        rows.SetSubItem(row, tcShadow, shadow);
    }

    // A banner of a composition on a plain white background, no borders.
    // Text #1 is "Entrée" (composition 1: the three alternations); the
    // alternating text of compositions 2 and 3 has three lines of different
    // sizes, styles and colours.
    void Open(int composition, int W = 468, int H = 60)
    {
        TBanner& b = f->Banner;
        b.Composition = static_cast<TCompositionNumber>(composition);
        b.SizePreset = spStandard;
        b.Width = W;
        b.Height = H;
        // The design canvas has the banner's size (the borders take it).
        b.CanvasSize = TSize{W, H};
        const QString alternating = QString::fromUtf8("Alpha\rBravo deux\rCharlie trois");
        b.TextRows.Clear();
        if (composition == cnOneText) {
            SetRow(b.TextRows, 0, alternating, "clBlack\rclNavy\rclMaroon", "Arial\rArial\rArial", "1\r0\r2",
                   "16\r12\r20", "0\r0\r0");
        } else {
            SetRow(b.TextRows, 0, QString::fromUtf8("Entrée"), "clBlack", "Arial", "0", "14", "0");
            SetRow(b.TextRows, 1, alternating, "clBlack\rclNavy\rclMaroon", "Arial\rArial\rArial", "1\r0\r2",
                   "16\r12\r20", "0\r0\r0");
        }
        b.Background.Kind = bgColor;
        b.Background.Solid = clWhite;
        b.Borders = TBorderSettings{};
        b.ImageRows.Clear();
        b.PictureItems = 0;
    }

    // Picture k (1 to 6) of composition 2: a w x h block of one colour with a
    // white left half, its row, and the banner listing at least k pictures.
    void AddPicture(int k, int x, int y, TColor32 color, bool transparent, int w = 10, int h = 8)
    {
        TBitmap32& b = f->Pictures[size_t(k - 1)].Bitmap();
        b.SetSize(w, h);
        b.Clear(color);
        b.FillRectS(0, 0, w / 2, h, clWhite32);
        b.SetDrawMode(dmBlend);
        TListView& rows = f->Banner.ImageRows;
        while (rows.Count() < k)
            rows.Add();
        rows.SetSubItem(k - 1, icTransparent, transparent ? "1" : "0");
        rows.SetSubItem(k - 1, icTransColor, "clWhite");
        rows.SetSubItem(k - 1, icPosX, QString::number(x));
        rows.SetSubItem(k - 1, icPosY, QString::number(y));
        rows.SetSubItem(k - 1, icEffect, "0");
        f->Banner.PictureItems = std::max(f->Banner.PictureItems, k);
    }

    // Line j of a member of a text row replaced.
    void SetLine(int row, int column, int j, const QString& value)
    {
        TListView& rows = f->Banner.TextRows;
        QString s = column < 0 ? rows.Item(row).Caption : rows.SubItem(row, column);
        QStringList lines = s.split('\r');
        while (lines.size() <= j)
            lines << QString();
        lines[j] = value;
        if (column < 0)
            rows.Item(row).Caption = lines.join('\r');
        else
            rows.SetSubItem(row, column, lines.join('\r'));
    }

    // Width and height of line j of a row in its own font (at its own size,
    // or another).
    TSize Extent(int row, int j, std::optional<int> size = std::nullopt)
    {
        const TListView& rows = f->Banner.TextRows;
        TBitmap32 b(1, 1);
        b.Font().SetName("Arial");
        const QStringList sizes = rows.SubItem(row, tcSize).split('\r');
        const QStringList styles = rows.SubItem(row, tcStyle).split('\r');
        b.Font().SetSize(size ? *size : sizes.value(j).toInt());
        const int style = styles.value(j).toInt();
        b.Font().SetStyle(style == 1 ? fsBold : style == 2 ? fsItalic : style == 3 ? (fsBold | fsItalic) : 0);
        const QString line = rows.Item(row).Caption.split('\r').value(j);
        return TSize{b.TextWidth(line), b.TextHeight(line)};
    }
};

// First pixel where two frames differ, or nothing.
inline std::optional<TPoint> FirstDifference(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return TPoint{-1, -1};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return TPoint{x, y};
    return std::nullopt;
}

inline ::testing::AssertionResult SameFrame(const TBitmap32& a, const TBitmap32& b)
{
    const auto d = FirstDifference(a, b);
    if (!d)
        return ::testing::AssertionSuccess();
    if (d->X < 0)
        return ::testing::AssertionFailure() << "sizes " << a.Width() << "x" << a.Height() << " and " << b.Width()
                                             << "x" << b.Height();
    return ::testing::AssertionFailure() << "first difference at (" << d->X << ", " << d->Y << "): " << std::hex
                                         << a.Pixel(d->X, d->Y) << " vs " << b.Pixel(d->X, d->Y);
}

// Bounding box of the pixels where two frames differ (empty when equal).
inline TRect DifferenceBox(const TBitmap32& a, const TBitmap32& b)
{
    TRect r{a.Width(), a.Height(), 0, 0};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    if (r.Right == 0)
        return TRect{};
    return r;
}

// Where the tests leave pictures to look at.
inline QString TestOutputFolder(const QString& sub)
{
    const QString dir = QString(QV_TEST_OUTPUT_DIR) + "/" + sub;
    QDir().mkpath(dir);
    return dir;
}

// Frames one under the other, with a grey line between them.
inline QImage StackFrames(const std::vector<std::unique_ptr<TBitmap32>>& frames)
{
    if (frames.empty())
        return QImage();
    const int w = frames[0]->Width();
    const int h = frames[0]->Height();
    TBitmap32 sheet(w, int(frames.size()) * (h + 2));
    sheet.Clear(Color32(128, 128, 128));
    for (size_t i = 0; i < frames.size(); ++i)
        sheet.Draw(0, int(i) * (h + 2), *frames[i]);
    return sheet.ToQImage();
}

}  // namespace qv
