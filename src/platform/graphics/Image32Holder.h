#pragma once
// A hidden picture component: the bitmap and the properties that the
// project file's picture streams carry, without a window. The display
// control TImage32 shows the same data on screen.

#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"

#include <QString>

namespace qv {

enum TBitmapAlign { baTopLeft, baCenter, baTile, baCustom };
enum TScaleMode { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };

// A side of `side` pixels shown at `scale`, rounded to nearest (ties to
// even) and held to 0..2^24.
int ScaledBitmapSide(int side, double scale);
// The largest scale (either sign) a holder takes from a file: past it, even
// a side of one pixel is shown past ScaledBitmapSide's bound.
inline constexpr double MaxPictureScale = 1 << 24;

class TImage32Holder {
public:
    QString Name;
    int Left = 0;
    int Top = 0;
    bool AutoSize = false;
    TBitmapAlign BitmapAlign = baTopLeft;
    double Scale = 1.0;
    TScaleMode ScaleMode = smNormal;
    TColor Color = clWindow;
    bool ParentColor = true;
    bool Visible = true;
    int TabOrder = -1;
    int Tag = 0;

    TBitmap32& Bitmap() { return FBitmap; }
    const TBitmap32& Bitmap() const { return FBitmap; }

    // With AutoSize on and a picture present, the size follows the picture
    // (times the scale); otherwise it is the size last set.
    int Width() const;
    int Height() const;
    void SetWidth(int width) { FWidth = width; }
    void SetHeight(int height) { FHeight = height; }

private:
    TBitmap32 FBitmap;
    int FWidth = 0;
    int FHeight = 0;
};

}  // namespace qv
