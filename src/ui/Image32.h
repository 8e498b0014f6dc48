#pragma once
// The display control of a 32-bit bitmap (TImage32).

#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Image32Holder.h"
#include "ui/Events.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace qv {

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;  // a set of TShiftStateFlag bits

using TImageMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TImageMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

// Shows a TBitmap32 over a background colour. The bitmap is put down with
// its own drawing mode, so parts that are not opaque show the background.
// Mouse events carry coordinates in bitmap pixels (the control's position
// less the bitmap's offset, divided by the scale); with scale 1 and the
// control sized to its bitmap they equal the control's coordinates.
class TImage32 : public QWidget, public TTagged<TImage32> {
    Q_OBJECT
public:
    explicit TImage32(QWidget* parent = nullptr);
    ~TImage32() override;

    TBitmap32& Bitmap() { return FBitmap; }
    const TBitmap32& Bitmap() const { return FBitmap; }
    // Copies a bitmap in (size, pixels and drawing properties) and shows it.
    void SetBitmap(const TBitmap32& bitmap);
    // To be called after the bitmap was changed in place: resizes the
    // control when AutoSize is on, then repaints.
    void Changed();

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool on);
    TBitmapAlign BitmapAlign() const { return FBitmapAlign; }
    void SetBitmapAlign(TBitmapAlign align);
    TScaleMode ScaleMode() const { return FScaleMode; }
    void SetScaleMode(TScaleMode mode) { FScaleMode = mode; }
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }

    // Where the bitmap's top-left pixel lies in the control.
    QPoint BitmapOffset() const;
    // Control coordinates to bitmap pixels.
    QPoint ControlToBitmap(const QPoint& p) const;

    TImageMouseEvent OnMouseDown;
    TImageMouseMoveEvent OnMouseMove;
    TImageMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnResize;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The control's pixels over an area of it: background, then bitmap.
    QImage ComposeArea(const QRect& area) const;
    QSize BitmapSize() const { return QSize(FBitmap.Width(), FBitmap.Height()); }

    TBitmap32 FBitmap;
    bool FAutoSize = false;
    TBitmapAlign FBitmapAlign = baTopLeft;
    TScaleMode FScaleMode = smNormal;
    TColor FColor = clWindow;
    bool FPressed = false;
};

}  // namespace qv
