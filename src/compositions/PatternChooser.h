#pragma once
// The pattern sets that lie in the "Back" folder beside the program, and the
// state of the background pattern dialog without its window: the list of the
// preset's patterns, the selected one, the recoloured pattern bitmap (tx),
// its preview (shown), whether it can be recoloured and its back colour
// (cp1). The dialog TTexform shows this state; the rest of the program reads
// the pattern from it.

#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// The list items of a preset ("B1".."B46", "DB1".."DB10", "GR1".."GR10",
// "LB1".."LB10"); empty for a value outside the four presets.
QStringList PatternListItems(int preset);
// Pattern n (from 1) of a preset, relative to the program folder
// ("/Back/b-4.bmp"); empty outside the presets.
QString PatternFileName(int preset, int n);
// The file shown as preview of pattern n: the pattern file itself for the
// 468 x 60 and 234 x 60 presets, the 234 x 60 pattern of the same number for
// the two others.
QString PatternPreviewFileName(int preset, int n);
// The pixel whose colour is the pattern's back colour: its bottom-right
// corner at the preset's size; (-1, -1) outside the presets.
TPoint PatternBackColorPoint(int preset);
// Whether the preset's list offers recolouring for pattern n.
bool PatternRecolourable(int preset, int n);

// Every pixel equal to `from` (all four channels) becomes `to`.
void ReplacePixels(TBitmap32& bitmap, TColor32 from, TColor32 to);

class TPatternChooser {
public:
    TPatternChooser();

    // The program folder, without a trailing separator, where "Back" lies.
    void SetProgramDir(const QString& dir) { FProgramDir = dir; }
    const QString& ProgramDir() const { return FProgramDir; }

    // Clears the list and fills it with the preset's items; nothing is
    // selected afterwards.
    void FillPatternList(int preset);
    int Preset() const { return FPreset; }
    const QStringList& Items() const { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    // An index outside the list selects nothing (-1).
    void SetItemIndex(int index);

    // Loads pattern ItemIndex + 1: tx is cleared to opaque black; when the
    // preview file exists it is loaded into the preview and, when the pattern
    // file exists, the pattern is loaded into tx, the recolouring panel shows
    // unless the pattern is not recolourable, and the back colour is set to
    // the pattern's (recolouring when it differs). Nothing is selected: tx is
    // only cleared.
    void ListClick();

    // The back colour (cp1). Setting a different colour recolours, as the
    // picker runs its change handler only when its colour changes.
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor color);
    // Replaces the pattern's current back colour (the pixel at the back-colour
    // point) by BackColor made opaque, in tx and in the preview. Successive
    // colours chain. Does nothing when the point lies outside tx.
    void Recolour();

    // The colour of tx at the back-colour point; 0 when the point lies
    // outside tx.
    TColor32 PatternBackColor() const;

    const TBitmap32& Pattern() const { return FPattern; }  // tx
    TBitmap32& Pattern() { return FPattern; }
    const TBitmap32& Preview() const { return FPreview; }  // shown
    TBitmap32& Preview() { return FPreview; }
    // The panel with the back-colour picker (Pan).
    bool PanelVisible() const { return FPanelVisible; }

    // Run after the state changed, so that a window can repaint.
    std::function<void()> OnChanged;

private:
    bool LoadInto(TBitmap32& target, const QString& relativeName) const;
    void Changed();

    QString FProgramDir;
    int FPreset = 0;
    QStringList FItems;
    int FItemIndex = -1;
    TColor FBackColor = TColor(0x0067C1FF);
    TBitmap32 FPattern;
    TBitmap32 FPreview;
    bool FPanelVisible = true;
};

}  // namespace qv
