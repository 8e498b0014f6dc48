#pragma once
// Makes the banner that the New command and the options of BannerMaker.h
// make, directly as a banner value: no window is created. The two roads
// must give the same animation to the byte; the export tests compare them.
// Needs a QGuiApplication (fonts).

#include "BannerOptions.h"

#include "compositions/BackgroundRender.h"
#include "compositions/CompositionDefaults.h"
#include "compositions/CompositionRender.h"
#include "compositions/PatternChooser.h"
#include "document/Banner.h"
#include "document/ItemStrings.h"

#include <QString>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qv::bannermaker {

class TBannerValue {
public:
    // programDir: the folder whose Back/ holds the pattern bitmaps.
    TBannerValue(const TBannerOptions& o, const QString& programDir)
    {
        if (o.Composition < 1 || o.Composition > 3)
            throw std::invalid_argument("composition out of range");
        TBanner& b = FBanner;
        b.Composition = static_cast<TCompositionNumber>(o.Composition);
        if (o.Format >= spStandard && o.Format <= spLargeBanner) {
            b.SizePreset = static_cast<TSizePreset>(o.Format);
            const TSize size = PatternSizeOfPreset(o.Format);
            b.Width = size.cx;
            b.Height = size.cy;
        } else {
            b.SizePreset = spStandard;
            b.Width = std::clamp(o.Width, MinSide, MaxSide);
            b.Height = std::clamp(o.Height, MinSide, MaxSide);
        }

        TCompositionDefaults d;
        if (!CompositionDefaultsFor(o.Composition, b.SizePreset, d))
            throw std::invalid_argument("no defaults for this banner");
        WriteTextRows(b.TextRows, d.TextRows);

        // The controls' first values, then what the composition's defaults
        // set of them.
        TBackgroundSettings& bg = b.Background;
        bg = TBackgroundSettings{};
        bg.Kind = bgColor;
        bg.Solid = clWhite;
        bg.Gradient1 = clWhite;
        bg.Gradient2 = TColor(0x006FFFFF);
        bg.GradientDirection = gdHorizontal;
        bg.Composed1 = clWhite;
        bg.Composed2 = TColor(0x00FFDDBB);
        if (o.Composition == cnOneText) {
            bg.Gradient1 = TColor(0x0099CCFF);
            bg.Gradient2 = clWhite;
            bg.GradientDirection = gdVertical;
        } else if (o.Composition == cnTwoTexts) {
            bg.Composed1 = clWhite;
            bg.Composed2 = d.Composed2;
        }
        b.Borders = TBorderSettings{};
        FPattern = LoadPattern(programDir, b.SizePreset, d.PatternIndex);
        bg.Pattern = &FPattern;
        bg.Picture = &FPicture;

        if (o.Composition == cnTextsImages) {
            const TBitmap32 placeholder = Placeholder();
            for (size_t i = 0; i < FPictures.size(); ++i) {
                FPictures[i].Bitmap() = placeholder;
                b.Pictures[i] = &FPictures[i];
            }
            b.ImageRows.Add().SubItems = PictureRow(d.Picture1.X, d.Picture1.Y);
            b.PictureItems = 1;
            for (int k = 2; k <= std::min(o.Pictures, MaxPictureItems); ++k) {
                b.ImageRows.Add().SubItems = ExtraPictureRow(k, b.Width, b.Height);
                b.PictureItems = k;
            }
        }

        if (!o.Lines.isEmpty() && b.AlternatingRow() < b.TextRows.Count())
            b.TextRows[b.AlternatingRow()].Caption = JoinItemLines(o.Lines);
        if (o.Text1 && o.Composition != cnOneText && b.TextRows.Count() > 0)
            b.TextRows[0].Caption = *o.Text1;
        if (o.Pattern >= 0) {
            FPattern = LoadPattern(programDir, b.SizePreset, o.Pattern);
            bg.Kind = bgTexture;
        }

        b.IntroEffect = o.Intro;
        for (int k = 1; k <= 3; ++k)
            b.AlternationEffects[k] = o.Alternations[static_cast<size_t>(k - 1)];
        b.ThreeAlternations = o.Three;
        b.Animation.Transition = o.Transition;
        b.Animation.Speed = o.Speed;
        b.Animation.SpeedMax = 15;
        b.Animation.Forever = o.Loops <= 0;
        b.Animation.Loops = o.Loops > 0 ? o.Loops : 1;

        DrawCanvas(d);
    }

    TBannerValue(const TBannerValue&) = delete;
    TBannerValue& operator=(const TBannerValue&) = delete;

    const TBanner& Banner() const { return FBanner; }

private:
    static TBitmap32 Placeholder()
    {
        TBitmap32 picture = MakePlaceholderPicture();
        picture.SetDrawMode(dmBlend);
        return picture;
    }

    static TBitmap32 LoadPattern(const QString& programDir, int preset, int item)
    {
        TPatternChooser chooser;
        chooser.SetProgramDir(programDir);
        chooser.FillPatternList(preset);
        chooser.SetItemIndex(item);
        chooser.ListClick();
        return chooser.Pattern();
    }

    // The design canvas as the editor draws it after New: the frames start
    // from its font and place the borders by its size.
    void DrawCanvas(const TCompositionDefaults& d)
    {
        TBanner& b = FBanner;
        TBitmap32 canvas;
        RenderBackgroundTo(canvas, b);
        TCanvasSelection selection;
        selection.TextsCount = int(d.Texts.size());
        selection.ValuesCount = int(SplitItemLines(b.TextRows[0].Caption).size());
        selection.SelectedLine = 0;
        selection.Txt = GetTextLine(b.TextRows[0].Caption, 0);
        TItemRects rects;
        switch (b.Composition) {
        case cnOneText:
            DrawComposition1To(canvas, b, selection, rects);
            break;
        case cnTextsImages: {
            std::array<TBitmap32*, MaxPictureItems> pictures{};
            for (size_t i = 0; i < pictures.size(); ++i)
                pictures[i] = &FPictures[i].Bitmap();
            PreparePictures(pictures, b);
            DrawComposition2To(canvas, b, selection, rects);
            break;
        }
        default:
            DrawComposition3To(canvas, b, selection, rects);
            break;
        }
        RenderBordersTo(canvas, canvas.Width(), canvas.Height(), b.Borders);
        b.CanvasFont = canvas.Font();
        b.CanvasSize = TSize{canvas.Width(), canvas.Height()};
    }

    TBanner FBanner;
    std::array<TImage32Holder, MaxPictureItems> FPictures;
    TBitmap32 FPattern;
    TImage32Holder FPicture;
};

}  // namespace qv::bannermaker
