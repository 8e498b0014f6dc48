#pragma once
// What every animation frame shares: the frame skeleton, the text line that
// a frame animates, its attributes and its still position. The frame
// renderers of the main window are built on these.

#include "compositions/AutoPosition.h"
#include "compositions/CompositionRender.h"
#include "platform/graphics/Geometry.h"

#include <QString>

#include <memory>

namespace qv {

class TBitmap32;
class TMainform;

// The two families of frames: the entrance of text #1, and one alternation
// of the alternating text.
enum TFrameFamily { ffEntrance, ffAlternation };

// The text row that alternates: text #1 in composition 1, text #2 otherwise.
int AlternatingTextRow(int composition);

// The position slot of alternation k (1, 2, 3 use slots 0, 1, 3).
int AlternationSlot(int k);

// The line a frame animates and where it comes from.
struct TFrameLine {
    int Row = 0;    // row of tlv
    int Line = 0;   // line of the row's members
    int Slot = 0;   // position slot
    QString Text;   // the line of the row's Values
    QString Shadow; // the line of the row's shadow member
};

// Entrance: line 0 of text #1, slot 2. Alternation k: line k - 1 of the
// alternating text, slot 0, 1 or 3.
TFrameLine FrameLineOf(const TMainform& f, TFrameFamily family, int k);

// Skeleton of a frame: a copy of the design canvas, the banner's background,
// the pictures (composition 2) and, for alternation frames of compositions 2
// and 3, text #1. The frame's own text and the borders come after.
std::unique_ptr<TBitmap32> NewFrameSkeleton(TMainform& f, TFrameFamily family);

// Draws s at (x, y) in B's font: first a grey copy at (x + 1, y + 1) when the
// shadow line is exactly "1", then the text in the font's colour; both with
// the given alpha (0 draws nothing). The design canvas draws its texts the
// same way (DrawItemText); the slot rule (SlotTextPosition) is shared too.
void DrawFrameTextLine(TBitmap32& B, int x, int y, const QString& s, const QString& shadowLine, unsigned alpha);

}  // namespace qv
