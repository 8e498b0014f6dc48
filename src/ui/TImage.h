#pragma once
// Picture display (the platform's TImage): shows one picture of any kind
// (TGraphic) by asking it to draw itself whenever the control paints, and
// paints again whenever the picture signals a change. An animated picture
// that plays in a thread of its own (a GIF image) thus shows each new frame.
// It plays only while the control can be seen: hiding the control, or a
// window or parent of it, or minimising its window ends the playing, and
// once the control shows again it paints and plays it from its start.

#include "platform/graphics/Colors.h"
#include "ui/Events.h"

#include <QWidget>

#include <memory>

namespace qv {

class TBitmap;
class TCanvas;
class TGraphic;

class TImage : public QWidget, public TTagged<TImage> {
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    // The picture shown; null when the control is empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes the picture and shows it (null empties the control). The
    // previous picture is released first, so an animation it was playing
    // ends before the new one is shown. With AutoSize on, the control takes
    // the size of a picture that is not empty.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool on);

    // Shows under the parts of the picture that it does not cover.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // Runs when the control stops being visible because it or one of its
    // parents was hidden (not when the window is only minimised).
    TNotifyEvent OnHide;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FitToGraphic();
    void ReleaseGraphic();
    // Gives area of the buffer the background colour.
    void FillBuffer(const QRect& area);

    std::unique_ptr<TGraphic> FGraphic;
    // The canvas the picture draws on; kept between paints, since an
    // animation remembers the canvas it plays for.
    std::unique_ptr<TBitmap> FBuffer;
    std::unique_ptr<TCanvas> FCanvas;
    TColor FBufferColor = 0;
    bool FAutoSize = false;
    bool FPainting = false;
    // Between a hide and the next show: nothing is drawn.
    bool FHiddenAway = false;
    TColor FColor = clBtnFace;
};

}  // namespace qv
