#pragma once
// A rectangle shape: an outline (and optionally a fill) over the control's
// bounds, with the mouse events of the display control (coordinates in the
// shape's own pixels).
//
// A shape that is hidden while a mouse button is held on it stops drawing
// at once but keeps the mouse until the button is released, then hides: the
// press that started a drag keeps receiving the moves and the release, in
// the coordinates of where the shape stood at the press.

#include "platform/graphics/Colors.h"
#include "ui/Events.h"
#include "ui/Image32.h"

#include <QWidget>

namespace qv {

enum TPenStyle { psSolid, psDot };

class TShape : public QWidget, public TTagged<TShape> {
public:
    explicit TShape(QWidget* parent = nullptr);

    void SetPenColor(TColor color);
    void SetPenWidth(int width);
    void SetPenStyle(TPenStyle style);
    // clNone: no fill.
    void SetBrushColor(TColor color);

    // The platform's Visible: shown unless hidden by code (a shape hidden
    // while a button is held on it counts as hidden at once).
    bool Visible() const { return !isHidden() && !FHideOnRelease; }
    void SetVisible(bool visible);
    // Places the shape (left, top, width, height in its parent); a negative
    // side counts as 0.
    void SetBounds(int left, int top, int width, int height);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }

    TImageMouseEvent OnMouseDown;
    TImageMouseMoveEvent OnMouseMove;
    TImageMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor FPenColor = clBlack;
    int FPenWidth = 1;
    TPenStyle FPenStyle = psSolid;
    TColor FBrushColor = clWhite;
    Qt::MouseButtons FHeld;
    bool FHideOnRelease = false;
};

}  // namespace qv
