#pragma once
// A main window holding a small banner whose texts, colours and pictures the
// frame tests choose, and comparisons of frames.

#include "document/BannerState.h"
#include "document/BannerTypes.h"
#include "editor/Mainform.h"
#include "platform/graphics/Bitmap32.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qv {

// The row of tlv that alternates.
inline int AlternatingRowOf(int composition) { return composition == cnOneText ? 0 : 1; }

struct FrameFixture : ::testing::Test {
    std::unique_ptr<TMainform> f;

    void SetUp() override
    {
        f = std::make_unique<TMainform>();
        TextPositions.fill(TPoint{});
        AutoPositions.fill(true);
        ClearTextEffects();
    }

    void TearDown() override
    {
        f.reset();
        TextPositions.fill(TPoint{});
        AutoPositions.fill(true);
    }

    static void SetRow(TListView& tlv, int row, const QString& values, const QString& color, const QString& font,
                       const QString& style, const QString& size, const QString& shadow)
    {
        while (tlv.Count() <= row)
            tlv.Add();
        tlv.Item(row).Caption = values;
        tlv.SetSubItem(row, tcColor, color);
        tlv.SetSubItem(row, tcFontName, font);
        tlv.SetSubItem(row, tcStyle, style);
        tlv.SetSubItem(row, tcSize, size);
        tlv.SetSubItem(row, tcShadow, shadow);
    }

    // A banner of a composition on a plain white background, no borders.
    // Text #1 is "Entrée" (composition 1: the three alternations); the
    // alternating text of compositions 2 and 3 has three lines of different
    // sizes, styles and colours.
    void Open(int composition, int W = 468, int H = 60)
    {
        f->SetTag(composition);
        f->FSizePreset = spStandard;
        f->FBannerWidth = W;
        f->FBannerHeight = H;
        // The design canvas has the banner's size (the borders take it).
        f->img32->Bitmap().SetSize(W, H);
        const QString alternating = QString::fromUtf8("Alpha\rBravo deux\rCharlie trois");
        if (composition == cnOneText) {
            SetRow(f->tlv, 0, alternating, "clBlack\rclNavy\rclMaroon", "Arial\rArial\rArial", "1\r0\r2",
                   "16\r12\r20", "0\r0\r0");
        } else {
            SetRow(f->tlv, 0, QString::fromUtf8("Entrée"), "clBlack", "Arial", "0", "14", "0");
            SetRow(f->tlv, 1, alternating, "clBlack\rclNavy\rclMaroon", "Arial\rArial\rArial", "1\r0\r2",
                   "16\r12\r20", "0\r0\r0");
        }
        f->Texts->Clear();
        f->Texts->Add("Texte #1");
        if (composition != cnOneText)
            f->Texts->Add("Texte #2");
        f->rbColor->setChecked(true);
        f->Cl->SetSelectionColor(clWhite);
        for (TCheckBox* side : {f->BrLeft, f->BrRight, f->BrTop, f->BrBottom})
            side->setChecked(false);
        if (composition == cnTextsImages) {
            f->ilv.Clear();
            f->images->Clear();
        }
    }

    // Picture k (1 to 6) of composition 2: a w x h block of one colour with a
    // white left half, its row and its list entry.
    void AddPicture(int k, int x, int y, TColor32 color, bool transparent, int w = 10, int h = 8)
    {
        TImage32Holder* holders[6] = {&f->Image1, &f->Extimage1, &f->extimage2,
                                      &f->ExtImage3, &f->ExtImage4, &f->ExtImage5};
        TBitmap32& b = holders[k - 1]->Bitmap();
        b.SetSize(w, h);
        b.Clear(color);
        b.FillRectS(0, 0, w / 2, h, clWhite32);
        b.SetDrawMode(dmBlend);
        while (f->ilv.Count() < k)
            f->ilv.Add();
        f->ilv.SetSubItem(k - 1, 0, transparent ? "1" : "0");
        f->ilv.SetSubItem(k - 1, 1, "clWhite");
        f->ilv.SetSubItem(k - 1, 2, QString::number(x));
        f->ilv.SetSubItem(k - 1, 3, QString::number(y));
        f->ilv.SetSubItem(k - 1, 4, "0");
        while (f->images->Count() < k)
            f->images->Add(QString("Image #%1").arg(f->images->Count() + 1));
    }

    // Line j of a member of a text row replaced.
    void SetLine(int row, int column, int j, const QString& value)
    {
        QString s = column < 0 ? f->tlv.Item(row).Caption : f->tlv.SubItem(row, column);
        QStringList lines = s.split('\r');
        while (lines.size() <= j)
            lines << QString();
        lines[j] = value;
        if (column < 0)
            f->tlv.Item(row).Caption = lines.join('\r');
        else
            f->tlv.SetSubItem(row, column, lines.join('\r'));
    }

    // Width and height of line j of a row in its own font (at its own size,
    // or another).
    TSize Extent(int row, int j, std::optional<int> size = std::nullopt)
    {
        TBitmap32 b(1, 1);
        b.Font().SetName("Arial");
        const QStringList sizes = f->tlv.SubItem(row, tcSize).split('\r');
        const QStringList styles = f->tlv.SubItem(row, tcStyle).split('\r');
        b.Font().SetSize(size ? *size : sizes.value(j).toInt());
        const int style = styles.value(j).toInt();
        b.Font().SetStyle(style == 1 ? fsBold : style == 2 ? fsItalic : style == 3 ? (fsBold | fsItalic) : 0);
        return b.TextExtent(f->tlv.Item(row).Caption.split('\r').value(j));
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
