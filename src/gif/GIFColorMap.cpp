/*
 * Holds a GIF colour table as packed red, green, blue triples in FEntries, with capacity grown in
 * steps up to 256 entries. Colours can be imported from a palette handle, DIB quads or a bitmap's
 * table, read from or written to a stream, and turned back into a palette. AppendColor,
 * RemoveColor, the imports and Assign report changes through ColorsChanged: the global map then
 * drops its image's palette, and a local map drops its frame's palette handle. SortByUse counts
 * pixel use over the frames that UsingFrames names, orders the entries by that count, remaps those
 * frames' pixels and trims colours that no pixel uses.
 */
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qv {

namespace {

// TColor keeps red in its lowest byte, green in the next and blue in the third; ColorAt packs
// entries back the same way.
uint8_t Red(TColor c) { return static_cast<uint8_t>(c); }
uint8_t Green(TColor c) { return static_cast<uint8_t>(c >> 8); }
uint8_t Blue(TColor c) { return static_cast<uint8_t>(c >> 16); }

// Sorts pairs L..R by decreasing use count. The order of equal counts is the
// one this exact partitioning leaves, and the written table depends on it.
void QuickSortByUse(TColorHistogram& pairs, int L, int R)
{
    // Hoare partitioning around the middle element's count, with the left part recursing and the
    // right part taken by this loop. Example: counts 5, 0, 9 end as 9, 5, 0.
    for (;;) {
        int I = L;
        int J = R;
        const int32_t P = pairs[size_t((L + R) / 2)].Count;
        do {
            while (pairs[size_t(I)].Count > P)
                ++I;
            while (pairs[size_t(J)].Count < P)
                --J;
            if (I <= J) {
                std::swap(pairs[size_t(I)], pairs[size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSortByUse(pairs, L, J);
        L = I;
        if (I >= R)
            break;
    }
}

}  // namespace

// Forgets the storage as well, so the next append or read allocates again from 16 entries. It does
// not call ColorsChanged.
void TGIFColorMap::ClearColors()
{
    FEntries.clear();
    FColorCount = 0;
    FAllocated = 0;
    FSorted = false;
}

// Capacity only grows: an n below the current capacity returns at once, while an equal n still
// recomputes it. The result is 16, or n rounded up to a multiple of 32, capped at 256: 17 gives
// 32, 200 gives 224 and 250 gives 256. New bytes are zero.
void TGIFColorMap::GrowCapacity(int n)
{
    if (n < FAllocated)
        return;
    FAllocated = n <= 16 ? 16 : ((n + 31) / 32) * 32;
    FAllocated = std::min(FAllocated, 256);
    FEntries.resize(size_t(FAllocated) * 3, 0);
}

int TGIFColorMap::AppendColor(TColor color)
{
    // 256 is the most a GIF colour table holds, and the check comes before any growth.
    if (FColorCount >= 256)
        RaiseGIFError("Color table overflow");
    if (FColorCount >= FAllocated)
        GrowCapacity(FColorCount + 1);
    uint8_t* e = &FEntries[size_t(FColorCount) * 3];
    e[0] = Red(color);
    e[1] = Green(color);
    e[2] = Blue(color);
    const int index = FColorCount++;
    FSorted = false;
    ColorsChanged();
    return index;
}

int TGIFColorMap::AppendUniqueColor(TColor color)
{
    const int index = FindColor(color);
    return index >= 0 ? index : AppendColor(color);
}

// Linear search over the RGB triples, returning -1 when the colour is absent. With duplicate
// entries a sorted map returns the first and an unsorted one the last.
int TGIFColorMap::FindColor(TColor color) const
{
    const uint8_t r = Red(color), g = Green(color), b = Blue(color);
    auto equal = [&](int i) {
        const uint8_t* e = &FEntries[size_t(i) * 3];
        return e[0] == r && e[1] == g && e[2] == b;
    };
    if (FSorted) {
        // Most used colours come first.
        for (int i = 0; i < FColorCount; ++i)
            if (equal(i))
                return i;
    } else {
        // The colours added last are the likeliest.
        for (int i = FColorCount - 1; i >= 0; --i)
            if (equal(i))
                return i;
    }
    return -1;
}

void TGIFColorMap::RemoveColor(int index)
{
    // Raises before touching storage. Later entries move down one slot, so every index above the
    // removed one drops by one while pixels keep their values; capacity stays.
    if (index < 0 || index >= FColorCount)
        RaiseGIFError("Invalid color index");
    std::memmove(&FEntries[size_t(index) * 3], &FEntries[size_t(index + 1) * 3],
                 size_t(FColorCount - index - 1) * 3);
    --FColorCount;
    FSorted = false;
    ColorsChanged();
}

TColor TGIFColorMap::ColorAt(int index)
{
    // An index out of range is not fatal: it gives a severity-1 warning and entry 0 stands in.
    // Only an empty table raises.
    if (index < 0 || index >= FColorCount) {
        ReportWarning(1, "Invalid color index");
        if (FColorCount == 0)
            RaiseGIFError("Color table is empty");
        index = 0;
    }
    const uint8_t* e = &FEntries[size_t(index) * 3];
    return TColor(e[0]) | (TColor(e[1]) << 8) | (TColor(e[2]) << 16);
}

void TGIFColorMap::ImportPaletteEntries(const HPALETTE& palette)
{
    ClearColors();
    // A null or empty palette leaves the map empty and returns before ColorsChanged.
    if (!palette)
        return;
    const int n = std::min(palette->Count(), 256);
    if (n == 0)
        return;
    GrowCapacity(n);
    for (int i = 0; i < n; ++i) {
        const TPaletteEntry& pe = palette->Entry(i);
        FEntries[size_t(i) * 3] = pe.peRed;
        FEntries[size_t(i) * 3 + 1] = pe.peGreen;
        FEntries[size_t(i) * 3 + 2] = pe.peBlue;
    }
    FColorCount = n;
    ColorsChanged();
}

void TGIFColorMap::ImportRGBQuads(const uint8_t* quads, int n)
{
    ClearColors();
    // Quads are blue, green, red, reserved, as in a DIB colour table; counts past 256 are cut.
    n = std::min(n, 256);
    if (n <= 0)
        return;
    GrowCapacity(n);
    for (int i = 0; i < n; ++i) {
        FEntries[size_t(i) * 3] = quads[4 * i + 2];
        FEntries[size_t(i) * 3 + 1] = quads[4 * i + 1];
        FEntries[size_t(i) * 3 + 2] = quads[4 * i];
    }
    FColorCount = n;
    ColorsChanged();
}

void TGIFColorMap::ImportDIBColorTable(const TBitmap& bitmap)
{
    // A zeroed 256-quad buffer, filled from the bitmap's table in DIB order so that ImportRGBQuads
    // swaps it back to RGB.
    std::vector<uint8_t> quads(1024, 0);
    const auto& table = bitmap.ColorTable();
    const int n = std::min<int>(static_cast<int>(table.size()), 256);
    for (int i = 0; i < n; ++i) {
        quads[size_t(i) * 4] = table[size_t(i)].peBlue;
        quads[size_t(i) * 4 + 1] = table[size_t(i)].peGreen;
        quads[size_t(i) * 4 + 2] = table[size_t(i)].peRed;
    }
    ImportRGBQuads(quads.data(), n);
    // Runs even when the table was empty, where ImportRGBQuads returns before notifying.
    ColorsChanged();
}

HPALETTE TGIFColorMap::CreatePaletteHandle() const
{
    if (FColorCount == 0)
        return nullptr;
    // Each entry carries PC_NOCOLLAPSE; an empty map gives nullptr instead.
    std::vector<TPaletteEntry> entries(static_cast<size_t>(FColorCount));
    for (int i = 0; i < FColorCount; ++i)
        entries[size_t(i)] = TPaletteEntry{FEntries[size_t(i) * 3], FEntries[size_t(i) * 3 + 1],
                                           FEntries[size_t(i) * 3 + 2], PC_NOCOLLAPSE};
    return CreatePalette(std::move(entries));
}

void TGIFColorMap::WriteTable(TStream& stream) const
{
    if (FColorCount == 0)
        return;
    // Padded with black to the power of two that the packed size code names.
    std::vector<uint8_t> bytes(size_t(3) << BitsPerPixel(), 0);
    // Example: if BitsPerPixel() gives 3, 24 bytes go out, and 5 colours leave the last 9 of them
    // zero. Nothing is written for an empty map.
    std::memcpy(bytes.data(), FEntries.data(), size_t(FColorCount) * 3);
    stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TGIFColorMap::ReadTable(TStream& stream, int n)
{
    ClearColors();
    // n is clamped to 0..256. FColorCount is set only after the bytes arrive, so if ReadExactly
    // throws, the map stays empty. ColorsChanged is not called.
    n = std::clamp(n, 0, 256);
    GrowCapacity(n);
    ReadExactly(stream, FEntries.data(), int64_t(n) * 3);
    FColorCount = n;
}

void TGIFColorMap::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    // Copies capacity, count, sort state and bytes. Any other type of source goes to
    // TPersistent::Assign.
    if (auto* map = dynamic_cast<const TGIFColorMap*>(source)) {
        ClearColors();
        FAllocated = map->FAllocated;
        FColorCount = map->FColorCount;
        FSorted = map->FSorted;
        FEntries.assign(size_t(FAllocated) * 3, 0);
        // An empty map may have no storage at all.
        if (FColorCount > 0)
            std::memcpy(FEntries.data(), map->FEntries.data(), size_t(FColorCount) * 3);
        ColorsChanged();
        return;
    }
    TPersistent::Assign(source);
}

bool TGIFColorMap::SortByUseShared()
{
    // Fewer than two colours cannot be reordered; false means nothing was done.
    if (FColorCount <= 1)
        return false;
    // FSorted is set before counting, so it also holds on the in-order return below, and FindColor
    // then searches from the front.
    FSorted = true;

    TColorHistogram histogram;
    // Every slot starts at count 0 with its own index, so indices no frame uses still sort with
    // their identity kept.
    for (int i = 0; i < 256; ++i)
        histogram[size_t(i)] = TUsageCount{0, i};
    CountColorUse(histogram);
    // Only the first FColorCount pairs are sorted; counts for indices past the table stay where
    // they are.
    QuickSortByUse(histogram, 0, FColorCount - 1);

    bool inOrder = true;
    for (int k = 0; k < FColorCount; ++k)
        if (histogram[size_t(k)].Index != k) {
            inOrder = false;
            break;
        }
    if (inOrder)
        return true;

    // Values at or above the count (which a well-formed frame does not hold)
    // keep their value.
    TColorIndexTable table;
    // table maps each old index to its new one: sorted position k holds old index
    // histogram[k].Index. Example: counts 5, 0, 9 sort to old indices 2, 0, 1, so 2→0, 0→1 and
    // 1→2.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = static_cast<uint8_t>(i);
    for (int k = 0; k < FColorCount; ++k)
        table[size_t(histogram[size_t(k)].Index)] = static_cast<uint8_t>(k);

    RemapPixels(table);

    // Entry i moves to slot table[i], which inverts the sorted order.
    std::vector<uint8_t> reordered(FEntries.size(), 0);
    for (int i = 0; i < FColorCount; ++i)
        std::memcpy(&reordered[size_t(table[size_t(i)]) * 3], &FEntries[size_t(i) * 3], 3);
    std::memcpy(FEntries.data(), reordered.data(), size_t(FColorCount) * 3);

    // Counts are descending, so the first zero cuts off every unused colour. In the example above
    // the count drops from 3 to 2.
    for (int k = 0; k < FColorCount; ++k)
        if (histogram[size_t(k)].Count == 0) {
            FColorCount = k;
            break;
        }
    ColorsChanged();
    return true;
}

namespace {

// Adds each frame's pixel uses into histogram[index].Count. Frames without pixels are skipped, and
// a negative FPixelCount counts as none.
void CountFrames(const std::vector<TGIFSubImage*>& frames, TColorHistogram& histogram)
{
    for (TGIFSubImage* frame : frames) {
        const uint8_t* p = frame->FPixels.get();
        if (!p)
            continue;
        // Four counts taken in turn, so that a run of one index (a frame's
        // background) does not wait on its own previous increment.
        std::array<std::array<uint32_t, 256>, 4> counts{};
        const size_t n = size_t(std::max(frame->FPixelCount, 0));
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            ++counts[0][p[i]];
            ++counts[1][p[i + 1]];
            ++counts[2][p[i + 2]];
            ++counts[3][p[i + 3]];
        }
        for (; i < n; ++i)
            ++counts[0][p[i]];
        for (size_t v = 0; v < 256; ++v)
            histogram[v].Count += int32_t(counts[0][v] + counts[1][v] + counts[2][v] + counts[3][v]);
    }
}

// Rewrites each frame's pixels through table, and its transparent index when that is below the
// active map's count. It then drops the frame's rendered bitmap and mask, which were made from the
// old indices.
void RemapFrames(const std::vector<TGIFSubImage*>& frames, const TColorIndexTable& table)
{
    for (TGIFSubImage* frame : frames) {
        uint8_t* p = frame->FPixels.get();
        if (p)
            for (int i = 0; i < frame->FPixelCount; ++i)
                p[i] = table[p[i]];
        // A transparent index past the table (other encoders use one when
        // every entry is taken) keeps its value, as the pixels holding it do.
        if (frame->FIsTransparent && frame->FControlExtension) {
            TGIFGraphicControlExtension* gce = frame->FControlExtension;
            if (gce->TransparentIndex() < frame->ActiveColorMap()->Count())
                gce->SetTransparentIndex(table[gce->TransparentIndex()]);
        }
        frame->DropRenderedBitmap();
        frame->DropMask();
    }
}

}  // namespace

// Global map

TGIFGlobalColorMap::~TGIFGlobalColorMap()
{
    // Notifies after clearing, so the owning image drops its palette.
    ClearColors();
    ColorsChanged();
}

void TGIFGlobalColorMap::ReportWarning(int severity, const std::string& message)
{
    // Warnings go nowhere when the map has no header or the header has no image.
    if (FHeader && FHeader->Image())
        FHeader->Image()->ReportWarning(this, severity, message);
}

// Collects the frames whose ActiveColorMap is this map. The list is empty when no image or frame
// list is reachable.
std::vector<TGIFSubImage*> TGIFGlobalColorMap::UsingFrames() const
{
    std::vector<TGIFSubImage*> frames;
    TGIFImage* image = FHeader ? FHeader->Image() : nullptr;
    if (!image || !image->FFrames)
        return frames;
    for (int i = 0; i < image->FFrames->ItemCount(); ++i) {
        TGIFSubImage* frame = image->FFrames->FrameAt(i);
        if (frame->ActiveColorMap() == this)
            frames.push_back(frame);
    }
    return frames;
}

void TGIFGlobalColorMap::CountColorUse(TColorHistogram& histogram) { CountFrames(UsingFrames(), histogram); }

void TGIFGlobalColorMap::RemapPixels(const TColorIndexTable& table) { RemapFrames(UsingFrames(), table); }

bool TGIFGlobalColorMap::SortByUse()
{
    TGIFImage* image = FHeader ? FHeader->Image() : nullptr;
    // Without an image or any frame there are no pixels to count, so the order is left alone.
    if (!image || image->FFrames->ItemCount() == 0)
        return false;
    return SortByUseShared();
}

void TGIFGlobalColorMap::ColorsChanged()
{
    if (FHeader && FHeader->Image())
        FHeader->Image()->SetPalette(nullptr);
}

// Local map

TGIFLocalColorMap::~TGIFLocalColorMap()
{
    ClearColors();
    ColorsChanged();
}

void TGIFLocalColorMap::ReportWarning(int severity, const std::string& message)
{
    if (FFrame && FFrame->Image())
        FFrame->Image()->ReportWarning(this, severity, message);
}

std::vector<TGIFSubImage*> TGIFLocalColorMap::UsingFrames() const
{
    // A local map serves only its own frame.
    return FFrame ? std::vector<TGIFSubImage*>{FFrame} : std::vector<TGIFSubImage*>{};
}

void TGIFLocalColorMap::CountColorUse(TColorHistogram& histogram) { CountFrames(UsingFrames(), histogram); }

void TGIFLocalColorMap::RemapPixels(const TColorIndexTable& table) { RemapFrames(UsingFrames(), table); }

bool TGIFLocalColorMap::SortByUse() { return SortByUseShared(); }

void TGIFLocalColorMap::ColorsChanged()
{
    // Drops the frame's palette handle, which was built from the old colours.
    if (FFrame)
        FFrame->SetPaletteHandle(nullptr);
}

}  // namespace qv
