/*
 * Reduces rows of true-colour pixels to an 8-bit bitmap with a colour table. Palettes come either
 * from fixed tables (web cube, grey ramps, system colours, a halftone mix) or from an octree
 * quantizer. The quantizer files each pixel colour into a leaf, merges the deepest nodes while
 * there are too many leaves, and finally averages each leaf into one entry. ReduceRowsInto picks
 * the palette for the mode, builds a colour lookup and a ditherer over it, prepares the 8-bit
 * result with the palette padded to 256, and maps each row. The bitmap, raw-row and 32-bit entry
 * points all pass through ReduceRowColors.
 */
#include "gif/GIFColorReduction.h"

#include "gif/GIFDIB.h"
#include "gif/GIFDither.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Bitmap32.h"

#include <algorithm>

namespace qv {

// ---------------------------------------------------------------------------
// Fixed palettes

namespace {

// Twenty entries with flag 0. Indices 0..9 go at the start of a palette and 10..19 at its end; the
// halftone palette and PaletteFromQuantizer split them that way.
std::vector<TPaletteEntry> SystemColorEntries()
{
    // The stock default palette: the 16 VGA colours split around the four
    // colours that the system reserves (money green, sky blue, cream, medium
    // grey).
    static const uint8_t rgb[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    std::vector<TPaletteEntry> entries(20);
    for (size_t i = 0; i < 20; ++i)
        entries[i] = TPaletteEntry{rgb[i][0], rgb[i][1], rgb[i][2], 0};
    return entries;
}

// One grey entry per level, in the given order, each marked PC_NOCOLLAPSE.
std::vector<TPaletteEntry> GreyEntries(std::initializer_list<int> levels)
{
    std::vector<TPaletteEntry> entries;
    for (int level : levels) {
        const auto v = static_cast<uint8_t>(level);
        entries.push_back(TPaletteEntry{v, v, v, PC_NOCOLLAPSE});
    }
    return entries;
}

// The 6x6x6 cube of levels 0, 51 ... 255 with red outermost, so entry 36r+6g+b is (51r, 51g, 51b).
// For example, (255, 0, 102) is entry 182.
std::vector<TPaletteEntry> WebEntries()
{
    std::vector<TPaletteEntry> entries;
    entries.reserve(216);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries.push_back(TPaletteEntry{static_cast<uint8_t>(51 * r), static_cast<uint8_t>(51 * g),
                                                static_cast<uint8_t>(51 * b), 0});
    return entries;
}

}  // namespace

HPALETTE WebSafePalette() { return CreatePalette(WebEntries()); }

// 256 greys, with entry i being (i, i, i).
HPALETTE GrayRampPalette()
{
    std::vector<TPaletteEntry> entries(256);
    for (size_t i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        entries[i] = TPaletteEntry{v, v, v, PC_NOCOLLAPSE};
    }
    return CreatePalette(std::move(entries));
}

HPALETTE BlackWhitePalette() { return CreatePalette(GreyEntries({0x00, 0xFF})); }

HPALETTE FourGrayPalette() { return CreatePalette(GreyEntries({0x00, 0x80, 0xC0, 0xFF})); }

// Created once on first use and shared by every call; callers do not get a palette of their own.
HPALETTE SystemDefaultPalette()
{
    static const HPALETTE stock = CreatePalette(SystemColorEntries());
    return stock;
}

// 256 entries in all: 10 system colours, the 216 web colours, 20 greys, then the other 10 system
// colours.
HPALETTE ScreenHalftonePalette()
{
    const std::vector<TPaletteEntry> system = SystemColorEntries();
    std::vector<TPaletteEntry> entries(system.begin(), system.begin() + 10);
    for (const TPaletteEntry& e : WebEntries())
        entries.push_back(e);
    // Twenty greys that fall between the web levels (which already hold the
    // six greys 0, 51 ... 255): 8 .. 247 in steps of about 12.
    int added = 0;
    // The values run 8, 20, 32 ... 236. None of them is a multiple of 51, so the skip only keeps a
    // web grey from repeating.
    for (int v = 8; added < 20; v += 12) {
        if (v % 51 == 0)
            continue;
        const auto g = static_cast<uint8_t>(v);
        entries.push_back(TPaletteEntry{g, g, g, 0});
        ++added;
    }
    entries.insert(entries.end(), system.begin() + 10, system.end());
    return CreatePalette(std::move(entries));
}

// ---------------------------------------------------------------------------
// Octree quantizer

TColorQuantizer::TColorQuantizer(int maxColors, int colorBits)
    : FMaxColors(std::max(maxColors, 1)), FColorBits(std::clamp(colorBits, 1, 8)),
      FLeafCache(size_t(1) << LeafCacheBits)
{
    // Room for a full tree of a typical frame, so that it does not move
    // while it grows.
    FNodes.reserve(1024);
}

// Reuses and resets a freed slot when there is one, else appends. Nodes are linked by index, so
// FNodes may reallocate without breaking links. A node at depth FColorBits is a leaf and counts
// toward FLeafCount; any shallower node is pushed on its level's reducible list.
int32_t TColorQuantizer::NewNode(int level)
{
    int32_t id;
    if (!FFreeNodes.empty()) {
        id = FFreeNodes.back();
        FFreeNodes.pop_back();
        FNodes[size_t(id)] = Node{};
    } else {
        id = static_cast<int32_t>(FNodes.size());
        FNodes.emplace_back();
    }
    if (level == FColorBits) {
        FNodes[size_t(id)].Leaf = true;
        ++FLeafCount;
    } else {
        FNodes[size_t(id)].NextReducible = FReducible[size_t(level)];
        FReducible[size_t(level)] = id;
    }
    return id;
}

// Returns the whole subtree to the free list, children first. Child links are left for NewNode's
// reset, and the caller clears the link to this node.
void TColorQuantizer::FreeNode(int32_t node)
{
    for (int i = 7; i >= 0; --i) {
        const int32_t child = FNodes[size_t(node)].Children[size_t(i)];
        if (child >= 0)
            FreeNode(child);
    }
    FFreeNodes.push_back(node);
}

void TColorQuantizer::AddColor(uint8_t red, uint8_t green, uint8_t blue)
{
    // Packed red low, blue high; multiplying by 2654435761 and keeping the top LeafCacheBits bits
    // spreads colours over the cache. A slot counts only under the current FGeneration, since a
    // merge may have freed the leaf it names.
    const uint32_t colour = uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
    LeafCacheSlot& cached = FLeafCache[(colour * 2654435761u) >> (32 - LeafCacheBits)];
    int32_t node;
    if (cached.Generation == FGeneration && cached.Color == colour) {
        node = cached.Leaf;
    } else {
        if (FRoot < 0)
            FRoot = NewNode(0);
        node = FRoot;
        int level = 0;
        while (!FNodes[size_t(node)].Leaf) {
            // Depth d takes bit 7-d of each channel, with red giving 4, green 2 and blue 1.
            // Example at depth 0, (200, 100, 50): only red has bit 7 set, so the child is 4.
            const int shift = 7 - level;
            const unsigned mask = 1u << shift;
            const size_t child = (((red & mask) >> shift) << 2) | (((green & mask) >> shift) << 1) |
                                 ((blue & mask) >> shift);
            int32_t next = FNodes[size_t(node)].Children[child];
            if (next < 0) {
                next = NewNode(level + 1);
                FNodes[size_t(node)].Children[child] = next;
            }
            node = next;
            ++level;
        }
        cached = LeafCacheSlot{colour, FGeneration, node};
    }
    Node& leaf = FNodes[size_t(node)];
    ++leaf.PixelCount;
    leaf.RedSum += red;
    leaf.GreenSum += green;
    leaf.BlueSum += blue;
    // A new leaf may push the count past FMaxColors; each merge folds one deepest node's children
    // into it until the limit holds.
    while (FLeafCount > FMaxColors)
        MergeDeepestNode();
}

void TColorQuantizer::AddRow(const uint8_t* bgr, int width, int bytesPerPixel)
{
    int x = 0;
    while (x < width) {
        // Source pixels are blue, green, red; bytesPerPixel steps over a fourth byte if there is
        // one.
        const uint8_t blue = bgr[0], green = bgr[1], red = bgr[2];
        AddColor(red, green, blue);
        bgr += bytesPerPixel;
        ++x;
        // The rest of a run of one colour goes to the leaf its first pixel
        // reached, as long as no merge moved it since (adding to a leaf makes
        // no new leaf, so no merge follows).
        int run = 0;
        while (x < width && bgr[0] == blue && bgr[1] == green && bgr[2] == red) {
            ++run;
            bgr += bytesPerPixel;
            ++x;
        }
        const uint32_t colour = uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
        // If the first pixel's AddColor merged, the slot holds an older generation. Pixels then go
        // through AddColor one at a time; the next of these refreshes the slot, and the remainder
        // is added in one step.
        while (run > 0) {
            const LeafCacheSlot& cached = FLeafCache[(colour * 2654435761u) >> (32 - LeafCacheBits)];
            if (cached.Generation == FGeneration && cached.Color == colour) {
                Node& leaf = FNodes[size_t(cached.Leaf)];
                leaf.PixelCount += run;
                leaf.RedSum += int64_t(red) * run;
                leaf.GreenSum += int64_t(green) * run;
                leaf.BlueSum += int64_t(blue) * run;
                break;
            }
            AddColor(red, green, blue);
            --run;
        }
    }
}

void TColorQuantizer::MergeDeepestNode()
{
    // Searches from the level just above the leaves upward; level 0 is tried last, and if its list
    // is empty too, nothing merges. Since the deepest listed level is taken, the merged node's
    // children are leaves on no reducible list when freed.
    int level = FColorBits - 1;
    while (level > 0 && FReducible[size_t(level)] < 0)
        --level;
    const int32_t id = FReducible[size_t(level)];
    if (id < 0)
        return;
    FReducible[size_t(level)] = FNodes[size_t(id)].NextReducible;
    FNodes[size_t(id)].NextReducible = -1;
    int children = 0;
    for (size_t i = 0; i < 8; ++i) {
        const int32_t child = FNodes[size_t(id)].Children[i];
        if (child < 0)
            continue;
        Node& parent = FNodes[size_t(id)];
        const Node& c = FNodes[size_t(child)];
        parent.PixelCount += c.PixelCount;
        parent.RedSum += c.RedSum;
        parent.GreenSum += c.GreenSum;
        parent.BlueSum += c.BlueSum;
        FreeNode(child);
        FNodes[size_t(id)].Children[i] = -1;
        ++children;
    }
    FNodes[size_t(id)].Leaf = true;
    // k children become one leaf, so 3 children lower the count by 2. FGeneration moves on so that
    // cached leaf ids, some now freed, are ignored.
    FLeafCount -= children - 1;
    ++FGeneration;
}

// Walks the tree depth-first in child order 0..7, one slot per leaf holding its average as blue,
// green, red, 0. Integer division truncates, so a red sum of 301 over 3 pixels gives 100. Leaves
// past 256 advance next but are not written.
void TColorQuantizer::WriteLeaves(int32_t node, std::array<uint8_t, 256 * 4>& table, int& next) const
{
    const Node& n = FNodes[size_t(node)];
    if (n.Leaf) {
        if (next < 256) {
            uint8_t* e = &table[size_t(next) * 4];
            if (n.PixelCount > 0) {
                e[0] = static_cast<uint8_t>(n.BlueSum / n.PixelCount);
                e[1] = static_cast<uint8_t>(n.GreenSum / n.PixelCount);
                e[2] = static_cast<uint8_t>(n.RedSum / n.PixelCount);
            } else {
                e[0] = e[1] = e[2] = 0;
            }
            e[3] = 0;
        }
        ++next;
        return;
    }
    for (int32_t child : n.Children)
        if (child >= 0)
            WriteLeaves(child, table, next);
}

void TColorQuantizer::WriteColorTable(std::array<uint8_t, 256 * 4>& table) const
{
    // Unused slots stay zero, which is black; an empty tree leaves every slot that way.
    table.fill(0);
    int next = 0;
    if (FRoot >= 0)
        WriteLeaves(FRoot, table, next);
}

namespace {

// Wraps the quantizer's table into a palette of colorCount entries (256 with
// the system colours around it).
HPALETTE PaletteFromQuantizer(const TColorQuantizer& quantizer, int colorCount, bool withSystemColors)
{
    std::array<uint8_t, 256 * 4> table{};
    quantizer.WriteColorTable(table);
    // With system colours the palette has 256 entries: 0..9 and 246..255 take the system colours
    // and 10..245 the first 236 quantized ones. Otherwise colorCount entries come straight from
    // the table. Table entries are blue, green, red and are turned here to red, green, blue with
    // flag 0.
    int first = 0;
    int quantized = colorCount;
    std::vector<TPaletteEntry> entries;
    if (withSystemColors) {
        entries.assign(256, TPaletteEntry{0, 0, 0, PC_NOCOLLAPSE});
        const std::vector<TPaletteEntry> system = SystemColorEntries();
        for (size_t i = 0; i < 10; ++i) {
            entries[i] = system[i];
            entries[246 + i] = system[10 + i];
        }
        first = 10;
        quantized = 236;
    } else {
        entries.assign(size_t(colorCount), TPaletteEntry{0, 0, 0, PC_NOCOLLAPSE});
    }
    for (int i = 0; i < quantized; ++i) {
        const uint8_t* e = &table[size_t(i) * 4];
        entries[size_t(first + i)] = TPaletteEntry{e[2], e[1], e[0], 0};
    }
    return CreatePalette(std::move(entries));
}

int QuantizerColorCount(int colorCount, bool withSystemColors)
{
    // 236 quantized colours fit between the 20 system colours; otherwise the asked count is kept
    // within 1..256.
    return withSystemColors ? 236 : std::clamp(colorCount, 1, 256);
}

}  // namespace

HPALETTE CreateOctreePalette(const uint8_t* bgrRows, int width, int height, ptrdiff_t stride, int colorCount,
                             int colorBits, bool withSystemColors, int bytesPerPixel)
{
    // Row y starts at bgrRows + y*stride. colorBits is the tree depth, which the quantizer clamps
    // to 1..8.
    colorCount = std::clamp(colorCount, 1, 256);
    TColorQuantizer quantizer(QuantizerColorCount(colorCount, withSystemColors), colorBits);
    for (int y = 0; y < height; ++y)
        quantizer.AddRow(bgrRows + ptrdiff_t(y) * stride, width, bytesPerPixel);
    return PaletteFromQuantizer(quantizer, colorCount, withSystemColors);
}

// ---------------------------------------------------------------------------
// Lookups, ditherers and the row mapping

std::unique_ptr<TColorLookup> CreateColorLookup(TColorReductionMode mode, const HPALETTE& palette)
{
    // The palette-based modes share the nearest-entry lookup over the given palette; monochrome,
    // grey scale and web modes have lookups of their own. Any other mode gives nullptr, which
    // ReduceRowsInto treats as nothing to do.
    switch (mode) {
    case crmMonochrome:
        return std::make_unique<TMonochromeLookup>();
    case crmGrayScale:
        return std::make_unique<TGrayScaleLookup>();
    case crmWebPalette:
        return std::make_unique<TNetscapeColorLookup>();
    case crmWindows20:
    case crmWindows256:
    case crmWindowsGray:
    case crmOptimized:
    case crmOptimizedSystem:
    case crmGivenPalette:
        return std::make_unique<TSlowColorLookup>(palette);
    default:
        return nullptr;
    }
}

std::unique_ptr<TDitherEngine> CreateDitherer(TDitherMethod method, int width, TColorLookup& lookup)
{
    // Each method gets its engine built over the row width and the lookup; dtmNearest uses the
    // base engine, and an unknown method gives nullptr.
    switch (method) {
    case dtmNearest:
        return std::make_unique<TDitherEngine>(width, lookup);
    case dtmFloydSteinberg:
        return std::make_unique<TFloydSteinbergDitherer>(width, lookup);
    case dtmStucki:
        return std::make_unique<TStuckiDitherer>(width, lookup);
    case dtmSierra:
        return std::make_unique<TSierraDitherer>(width, lookup);
    case dtmJaJuNi:
        return std::make_unique<TJaJuNiDitherer>(width, lookup);
    case dtmSteveArche:
        return std::make_unique<TSteveArcheDitherer>(width, lookup);
    case dtmBurkes:
        return std::make_unique<TBurkesDitherer>(width, lookup);
    default:
        return nullptr;
    }
}

namespace {

// One row of pixels (blue, green, red and, with 4 bytes, one byte more) to
// indices, in the ditherer's direction for this row; then the row ends (the
// direction turns).
template <int BytesPerPixel>
void MapRow(TDitherEngine& ditherer, const uint8_t* srcRow, uint8_t* dstRow, int width)
{
    // r, g and b receive MapPixel's outputs and are not read. The loop ends only when FColumnIndex
    // leaves 0..width-1, so it relies on MapPixel moving the column.
    uint8_t r, g, b;
    while (ditherer.FColumnIndex >= 0 && ditherer.FColumnIndex < width) {
        const int x = ditherer.FColumnIndex;
        const uint8_t* p = srcRow + BytesPerPixel * x;
        dstRow[x] = ditherer.MapPixel(p[2], p[1], p[0], r, g, b);
    }
    ditherer.EndRow();
}

// Nearest mapping needs no order: each pixel's index depends on its colour
// alone, so rows are mapped from the left through the nearest-entry lookup
// itself, a run of one colour costing one comparison.
template <int BytesPerPixel>
void MapRowNearest(TSlowColorLookup& lookup, const uint8_t* srcRow, uint8_t* dstRow, int width)
{
    // 0xFFFFFFFF is above every 24-bit colour, so the first pixel always gets a lookup. Colours
    // are packed with blue low.
    uint32_t last = 0xFFFFFFFFu;
    uint8_t index = 0;
    for (int x = 0; x < width; ++x, srcRow += BytesPerPixel) {
        const uint32_t colour = uint32_t(srcRow[0]) | (uint32_t(srcRow[1]) << 8) | (uint32_t(srcRow[2]) << 16);
        if (colour != last) {
            last = colour;
            index = lookup.NearestIndex(srcRow[2], srcRow[1], srcRow[0]);
        }
        dstRow[x] = index;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Over platform bitmaps

bool TColorQuantizer::AddBitmap(TDIBReader& reader)
{
    // Rows come from the reader as 3-byte blue, green, red pixels; the result is always true.
    const TBitmap& bitmap = reader.Bitmap();
    const int width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y)
        AddRow(reader.RowAddress(y), width, 3);
    return true;
}

HPALETTE CreateOctreePalette(TDIBReader& reader, int colorCount, int colorBits, bool withSystemColors)
{
    colorCount = std::clamp(colorCount, 1, 256);
    TColorQuantizer quantizer(QuantizerColorCount(colorCount, withSystemColors), colorBits);
    quantizer.AddBitmap(reader);
    return PaletteFromQuantizer(quantizer, colorCount, withSystemColors);
}

// Gives 256 entries with system colours at both ends, 236 of them quantized from the bitmap read
// as 24-bit.
HPALETTE OptimizedPaletteOfBitmap(TBitmap& bitmap)
{
    TDIBReader reader(bitmap, pf24bit);
    return CreateOctreePalette(reader, 256, 8, true);
}

namespace {

// The reduction of rows of pixels (blue, green, red and, with 4 bytes per
// pixel, a byte that is not read) into an empty result bitmap. Row y starts
// at rows + y * stride.
void ReduceRowsInto(TBitmap& result, const uint8_t* rows, ptrdiff_t stride, int bytesPerPixel, int width,
                    int height, TColorReductionMode mode, TDitherMethod dither, int reductionBits,
                    const HPALETTE& palette)
{
    // Modes past crmGivenPalette in the enumeration leave result untouched.
    if (mode > crmGivenPalette)
        return;
    auto row = [&](int y) { return rows + ptrdiff_t(y) * stride; };

    HPALETTE modePalette;
    switch (mode) {
    case crmWindows20:
        modePalette = SystemDefaultPalette();
        break;
    case crmWindows256:
        modePalette = CheckGDIHandle(ScreenHalftonePalette());
        break;
    case crmWindowsGray:
        modePalette = FourGrayPalette();
        break;
    case crmMonochrome:
        modePalette = BlackWhitePalette();
        break;
    case crmGrayScale:
        modePalette = GrayRampPalette();
        break;
    case crmWebPalette:
        modePalette = WebSafePalette();
        break;
    // reductionBits picks 2^bits colours: 0 gives 1 and 5 gives 32.
    case crmOptimized:
        // More than 8 bits would overflow the 256-entry colour table.
        modePalette = CreateOctreePalette(rows, width, height, stride, 1 << std::clamp(reductionBits, 0, 8), 8,
                                          false, bytesPerPixel);
        break;
    case crmOptimizedSystem:
        modePalette = CreateOctreePalette(rows, width, height, stride, 256, 8, true, bytesPerPixel);
        break;
    case crmGivenPalette:
        // With no palette, modePalette stays empty; a lookup whose FEntryCount is 0 then stops the
        // reduction below.
        if (palette) {
            // A colour table holds at most 256 entries.
            const auto& entries = palette->Entries();
            modePalette = CreatePalette(std::vector<TPaletteEntry>(
                entries.begin(), entries.begin() + std::min<size_t>(entries.size(), 256)));
        }
        break;
    default:
        break;
    }

    std::unique_ptr<TColorLookup> lookup = CreateColorLookup(mode, modePalette);
    // A missing lookup, a lookup over no entries or a missing ditherer returns with result
    // untouched, before the dimension checks.
    if (!lookup || lookup->FEntryCount == 0)
        return;
    std::unique_ptr<TDitherEngine> ditherer = CreateDitherer(dither, width, *lookup);
    if (!ditherer)
        return;
    // Refused as the 8-bit writer refuses them.
    if (width == 0 || height == 0)
        RaiseGIFError("Invalid image dimensions");
    // A negative height is checked by its size.
    CheckImageDimensions(width, height < 0 ? -int64_t(height) : height);

    // The result: an 8-bit bitmap whose colour table holds the palette's
    // entries (flags dropped) followed by black up to 256; every pixel is
    // written below.
    std::vector<TPaletteEntry> table(256, TPaletteEntry{0, 0, 0, 0});
    if (modePalette) {
        const auto& entries = modePalette->Entries();
        for (size_t i = 0; i < entries.size() && i < 256; ++i)
            table[i] = TPaletteEntry{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 0};
    }
    result.PrepareForWriting(width, height, pf8bit, std::move(table));
    // The ditherer-free path needs the nearest lookup itself, so dtmNearest with the monochrome,
    // grey-scale or web lookups still goes through the ditherer.
    auto* nearest = dynamic_cast<TSlowColorLookup*>(lookup.get());
    const bool plain = dither == dtmNearest && nearest;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = result.ScanLine(y);
        if (plain && bytesPerPixel == 4)
            MapRowNearest<4>(*nearest, row(y), out, width);
        else if (plain)
            MapRowNearest<3>(*nearest, row(y), out, width);
        else if (bytesPerPixel == 4)
            MapRow<4>(*ditherer, row(y), out, width);
        else
            MapRow<3>(*ditherer, row(y), out, width);
    }
}

}  // namespace

std::unique_ptr<TBitmap> ReduceBitmapColors(TBitmap& source, TColorReductionMode mode, TDitherMethod dither,
                                            int reductionBits, const HPALETTE& palette)
{
    // crmNone copies the bitmap and only converts it to 24 bits per pixel.
    if (mode == crmNone) {
        auto result = std::make_unique<TBitmap>();
        result->Assign(&source);
        result->SetPixelFormat(pf24bit);
        return result;
    }
    const int width = source.Width();
    const int height = source.Height();
    TDIBReader reader(source, pf24bit);
    // Rows are read from the reader's first row, stepping by the source's RowBytes; there are no
    // rows when the height is 0 or less.
    const uint8_t* rows = height > 0 ? reader.RowAddress(0) : nullptr;
    return ReduceRowColors(rows, source.RowBytes(), 3, width, height, mode, dither, reductionBits, palette);
}

std::unique_ptr<TBitmap> ReduceRowColors(const uint8_t* rows, ptrdiff_t stride, int bytesPerPixel, int width,
                                         int height, TColorReductionMode mode, TDitherMethod dither,
                                         int reductionBits, const HPALETTE& palette)
{
    auto result = std::make_unique<TBitmap>();
    // crmNone copies the first three bytes of each pixel into a 24-bit bitmap, dropping any
    // fourth.
    if (mode == crmNone) {
        result->PrepareForWriting(width, height, pf24bit, {});
        for (int y = 0; y < result->Height(); ++y) {
            const uint8_t* in = rows + ptrdiff_t(y) * stride;
            uint8_t* out = result->ScanLine(y);
            for (int x = 0; x < width; ++x, in += bytesPerPixel, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
        return result;
    }
    // Only an empty result shows this format; the writer replaces it.
    if (int64_t(width) * int64_t(height) > 500000)
        result->SetPixelFormat(pf1bit);
    // Any bytesPerPixel other than 4 is read as 3 bytes.
    ReduceRowsInto(*result, rows, stride, bytesPerPixel == 4 ? 4 : 3, width, height, mode, dither, reductionBits,
                   palette);
    return result;
}

// The stride is width*4 with no row padding, and the alpha byte is not read.
std::unique_ptr<TBitmap> ReduceBitmap32Colors(const TBitmap32& source, TColorReductionMode mode,
                                              TDitherMethod dither, int reductionBits, const HPALETTE& palette)
{
    // Pixels AARRGGBB lie in memory as blue, green, red, alpha.
    return ReduceRowColors(reinterpret_cast<const uint8_t*>(source.Bits()), ptrdiff_t(source.Width()) * 4, 4,
                           source.Width(), source.Height(), mode, dither, reductionBits, palette);
}

}  // namespace qv
