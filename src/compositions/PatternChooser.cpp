/*
 * Lists a size preset's background patterns, loads the chosen pattern and its preview from files
 * under the program directory, and recolours the pattern's back colour. FillPatternList sets the
 * preset and item names first; SetItemIndex selects an item; ListClick loads both files and reads
 * the back colour at the bottom-right pixel of the preset's size. SetBackColor then replaces every
 * pixel of that colour in pattern and preview alike. Each change of state ends in Changed, which
 * calls OnChanged when one is set.
 */
#include "compositions/PatternChooser.h"

#include "compositions/BackgroundRender.h"
#include "document/ColorText.h"
#include "pictures/PictureFormats.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace qv {

namespace {

struct TPatternSet {
    const char* ItemPrefix;
    const char* FilePrefix;
    const char* PreviewPrefix;
    int Count;
    std::initializer_list<int> Fixed;  // not recolourable
};

const TPatternSet* SetOf(int preset)
{
    // Presets 2 and 3 load their own patterns but show preset 1's previews; e.g. preset 2, item 3
    // reads "/Back/gr-3.bmp" and previews "/Back/hb-3.bmp".
    static const TPatternSet sets[] = {
        {"B", "/Back/b-", "/Back/b-", 46, {3, 7, 9, 10, 15, 16, 32, 33, 43}},
        {"DB", "/Back/hb-", "/Back/hb-", 10, {5, 6}},
        {"GR", "/Back/gr-", "/Back/hb-", 10, {5, 6}},
        {"LB", "/Back/lb-", "/Back/hb-", 10, {5, 6}},
    };
    if (preset < 0 || preset > 3)
        return nullptr;
    return &sets[preset];
}

}  // namespace

QStringList PatternListItems(int preset)
{
    QStringList items;
    if (const TPatternSet* s = SetOf(preset))
        for (int n = 1; n <= s->Count; ++n)
            items << QString::fromLatin1(s->ItemPrefix) + QString::number(n);
    return items;
}

QString PatternFileName(int preset, int n)
{
    const TPatternSet* s = SetOf(preset);
    // An unknown preset gives an empty name, which LoadInto rejects.
    return s ? QString::fromLatin1(s->FilePrefix) + QString::number(n) + QStringLiteral(".bmp") : QString();
}

QString PatternPreviewFileName(int preset, int n)
{
    const TPatternSet* s = SetOf(preset);
    return s ? QString::fromLatin1(s->PreviewPrefix) + QString::number(n) + QStringLiteral(".bmp") : QString();
}

TPoint PatternBackColorPoint(int preset)
{
    const TSize size = PatternSizeOfPreset(preset);
    if (size.cx <= 0)
        return TPoint{-1, -1};
    // The bottom-right pixel of the preset's size; a preset without a size gives (-1, -1).
    return TPoint{size.cx - 1, size.cy - 1};
}

bool PatternRecolourable(int preset, int n)
{
    const TPatternSet* s = SetOf(preset);
    if (!s)
        return false;
    // E.g. preset 0 item 7 is fixed and item 8 recolourable; an unknown preset is never
    // recolourable.
    return std::find(s->Fixed.begin(), s->Fixed.end(), n) == s->Fixed.end();
}

void ReplacePixels(TBitmap32& bitmap, TColor32 from, TColor32 to)
{
    TColor32* p = bitmap.Bits();
    const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
    std::replace(p, p + n, from, to);
}

TPatternChooser::TPatternChooser()
{
    // The layout's pattern and preview have the standard size.
    const TSize standard = PresetSizes[spStandard];
    FPattern.SetSize(standard.cx, standard.cy);
    FPreview.SetSize(standard.cx, standard.cy);
}

void TPatternChooser::FillPatternList(int preset)
{
    FPreset = preset;
    FItems = PatternListItems(preset);
    FItemIndex = -1;
    Changed();
}

void TPatternChooser::SetItemIndex(int index)
{
    // An index outside the list means no selection.
    FItemIndex = (index >= 0 && index < FItems.size()) ? index : -1;
}

bool TPatternChooser::LoadInto(TBitmap32& target, const QString& relativeName) const
{
    if (relativeName.isEmpty())
        return false;
    // The relative names begin with "/", so no separator is added.
    const QString path = FProgramDir + relativeName;
    if (!QFileInfo(path).isFile())
        return false;
    // The pattern files are outside data, read by the picture registry that
    // checks every size and length: one that cannot be read counts as
    // missing (the reader leaves the target as it was when it fails).
    try {
        LoadPictureFromFile(target, path);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TPatternChooser::ListClick()
{
    // Cleared before loading, so an empty selection or failed load leaves black.
    FPattern.Clear(clBlack32);
    // Items are 0-based, file numbers 1-based.
    const int n = FItemIndex + 1;
    if (FItemIndex < 0) {
        Changed();
        return;
    }
    // Without a preview the pattern is not loaded either.
    if (!LoadInto(FPreview, PatternPreviewFileName(FPreset, n))) {
        Changed();
        return;
    }
    if (LoadInto(FPattern, PatternFileName(FPreset, n))) {
        // A pattern smaller than its preset has no back-colour pixel: it is
        // offered without recolouring.
        const TPoint pt = PatternBackColorPoint(FPreset);
        const bool hasPoint = FPattern.InBounds(pt.X, pt.Y);
        // Changes only when the pattern loads; a failed load keeps the previous value.
        FPanelVisible = PatternRecolourable(FPreset, n) && hasPoint;
        if (hasPoint)
            SetBackColor(WinColor(PatternBackColor()));
    }
    Changed();
}

TColor32 TPatternChooser::PatternBackColor() const
{
    const TPoint pt = PatternBackColorPoint(FPreset);
    // 0 when the pattern is smaller than its preset.
    return FPattern.InBounds(pt.X, pt.Y) ? FPattern.Pixel(pt.X, pt.Y) : 0;
}

void TPatternChooser::SetBackColor(TColor color)
{
    // An unchanged colour skips recolouring.
    if (color == FBackColor)
        return;
    FBackColor = color;
    Recolour();
}

void TPatternChooser::Recolour()
{
    const TPoint pt = PatternBackColorPoint(FPreset);
    if (!FPattern.InBounds(pt.X, pt.Y))
        return;
    // Read from the pattern, so preview pixels change only where they equal the pattern's back
    // colour.
    const TColor32 old = FPattern.Pixel(pt.X, pt.Y);
    const TColor32 now = ToColor32(FBackColor);
    ReplacePixels(FPattern, old, now);
    ReplacePixels(FPreview, old, now);
    Changed();
}

void TPatternChooser::Changed()
{
    if (OnChanged)
        OnChanged();
}

}  // namespace qv
