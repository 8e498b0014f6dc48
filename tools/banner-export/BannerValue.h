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

        // The background and borders of a window just started, then what
        // the composition's defaults set of them.
        TBackgroundSettings& bg = b.Background;
        bg = StartupBackground();
        b.Borders = StartupBorders();
        SetCompositionBackground(o.Composition, d, bg, b.Borders);
        LoadPattern(programDir, d.PatternIndex);
        bg.Pattern = &FPattern;
        bg.Picture = &FPicture;

        // The six pictures start as the placeholder in every composition;
        // composition 2 lists the first.
        const TBitmap32 placeholder = Placeholder();
        for (size_t i = 0; i < FPictures.size(); ++i) {
            FPictures[i].Bitmap() = placeholder;
            b.Pictures[i] = &FPictures[i];
        }
        if (o.Composition == cnTextsImages) {
            b.ImageRows.Add().SubItems = NewPictureRow(d.Picture1);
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
            LoadPattern(programDir, o.Pattern);
            bg.Kind = bgTexture;
        }

        b.IntroEffect = o.Intro;
        for (int k = 1; k <= 3; ++k)
            b.AlternationEffects[k] = o.Alternations[static_cast<size_t>(k - 1)];
        b.ThreeAlternations = o.Three;
        b.Animation = NewBannerAnimation();
        b.Animation.Transition = o.Transition;
        b.Animation.Speed = o.Speed;
        if (o.Loops > 0) {
            b.Animation.Forever = 0;
            b.Animation.Loops = o.Loops;
        }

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

    // The pattern of an item of the size preset's pattern list as the
    // pattern dialog loads it, with its place and its back colour.
    void LoadPattern(const QString& programDir, int item)
    {
        TPatternChooser chooser;
        chooser.SetProgramDir(programDir);
        chooser.FillPatternList(FBanner.SizePreset);
        chooser.SetItemIndex(item);
        chooser.ListClick();
        FPattern = chooser.Pattern();
        FBanner.Background.PatternIndex = chooser.ItemIndex();
        FBanner.Background.PatternColor = chooser.BackColor();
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
