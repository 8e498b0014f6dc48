#pragma once
// The editing canvas: the state of the colour picks and of the picture and
// size drags, and the geometry rules of hit-testing, the resize outline,
// centring and picking. The handlers themselves are members of TMainform
// (EditingCanvas.cpp).

#include "compositions/ItemRects.h"
#include "document/BannerTypes.h"

#include <array>
#include <cstdint>

namespace qv {

// A colour pick is active while its flag is set; each ends with a release
// of the mouse inside the banner.
extern bool PickBackgroundColor;
extern bool PickTransparentColor;
extern bool PickTextColor;
extern bool PickBorderColor;

struct TPictureDragState {
    bool Active = false;
    int32_t MouseX = 0;    // at the press, in the frame's coordinates
    int32_t MouseY = 0;
    int32_t PictureX = 0;  // the picture's position at the press
    int32_t PictureY = 0;
};
// Pictures #1 to #6 at indices 0 to 5.
extern std::array<TPictureDragState, MaxPictureItems> PictureDragState;

struct TSizeDragState {
    bool Active = false;
    int32_t MouseX = 0;  // at the press, in the handle's coordinates
    int32_t MouseY = 0;
    int32_t Width = 0;   // the canvas control's size at the press
    int32_t Height = 0;
};
extern TSizeDragState SizeDragState;

// Clears every pick flag and drag state (a new main window starts with none).
void ResetCanvasState();

// Whether (x, y) lies strictly inside a hit rectangle: a point on its border
// does not count.
bool StrictlyInside(const THitRect& r, int x, int y);

// Whether (x, y) lies in the 3-pixel band along the edge of a canvas of the
// given size, where the resize outline is shown.
bool InEdgeBand(int canvasWidth, int canvasHeight, int x, int y);

// Offset that centres a side in its container: the halved difference
// truncated toward zero, 0 when the side does not fit.
int CentredOffset(int containerSide, int side);

// A side after a handle moved by delta from the side at the press (delta
// grows the right and bottom sides, shrinks the left and top ones), held to
// the banner's limits.
int DraggedSide(int sideAtPress, int64_t delta);

// Where a release on the canvas falls in the banner's own pixels.
struct TPickPoint {
    int X = 0;
    int Y = 0;
};
TPickPoint PickPointOf(int canvasWidth, int canvasHeight, int bannerWidth, int bannerHeight, int x, int y);

}  // namespace qv
