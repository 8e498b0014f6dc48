/*
 * Exercises the colour table of a GIF image, through the image's global map and through the local
 * maps of frames. The tests cover storage growth, lookups under the sort flag, padding of the
 * written table, range errors, palette import and export, sorting by use with remapping of pixels,
 * and assignment. Each test builds a fresh TGIFImage, fills a map with AppendColor or through
 * AddFrame, and reads the map back with Count and ColorAt, gathered by Colors. The sort tests
 * check both the new order of the table and that every frame pixel still shows its first colour.
 */
#include <gtest/gtest.h>

#include "GIFModelFixtures.h"

using namespace qv;
using namespace qv::test;

namespace {

TColor Grey(int i) { return RGBColor(i, i, i); }

// Reads entries 0 to Count() - 1 in order, so comparisons see both the order and the length.
std::vector<TColor> Colors(TGIFColorMap& map)
{
    std::vector<TColor> out;
    for (int i = 0; i < map.Count(); ++i)
        out.push_back(map.ColorAt(i));
    return out;
}

}  // namespace

TEST(GIFColorMap, AllocationGrowsBySixteenThenThirtyTwoUpTo256)
{
    TGIFImage image;
    TGIFColorMap& map = *image.GlobalColorMap();
    // Pairs of (colours appended so far, expected FAllocated): the first step is 16, the second is
    // 32, then 32 are added per step, so 65 colours give 96. The table caps at 256.
    const std::pair<int, int> steps[] = {{1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 64}, {65, 96}, {256, 256}};
    int appended = 0;
    for (auto [count, allocated] : steps) {
        while (appended < count)
            map.AppendColor(Grey(appended++));
        EXPECT_EQ(map.FAllocated, allocated) << count;
    }
    // A 257th colour must throw "Color table overflow" and leave the count at 256.
    try {
        map.AppendColor(Grey(1));
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message(), "Color table overflow");
    }
    EXPECT_EQ(map.Count(), 256);
}

TEST(GIFColorMap, FindColorDependsOnTheSortFlag)
{
    TGIFImage image;
    TGIFColorMap& map = *image.GlobalColorMap();
    for (TColor c : {Grey(0), Grey(1), Grey(7), Grey(3), Grey(4), Grey(7)})
        map.AppendColor(c);
    // Grey(7) sits at indices 2 and 5. Unsorted, the lookup gives 5, and AppendUniqueColor returns
    // that index without adding an entry.
    EXPECT_EQ(map.FindColor(Grey(7)), 5);
    EXPECT_EQ(map.AppendUniqueColor(Grey(7)), 5);
    EXPECT_EQ(map.Count(), 6);
    map.FSorted = true;
    // Once the map is flagged as sorted, the same lookup gives the first match, 2.
    EXPECT_EQ(map.FindColor(Grey(7)), 2);
    EXPECT_EQ(map.FindColor(Grey(9)), -1);
    EXPECT_EQ(map.FindColor(Grey(7) | 0x7F000000), 2) << "the top byte is ignored";
}

TEST(GIFColorMap, WriteTablePadsToAPowerOfTwo)
{
    // Pairs of (colours, entries written): a non-empty table is padded up to a power of two with
    // at least 2 entries, so 3 gives 4 and 129 gives 256. An empty table writes nothing.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 4}, {5, 8}, {129, 256}, {256, 256}};
    for (auto [colors, entries] : cases) {
        TGIFImage image;
        TGIFColorMap& map = *image.GlobalColorMap();
        for (int i = 0; i < colors; ++i)
            map.AppendColor(RGBColor(i, 1, 2));
        TMemoryStream stream;
        map.WriteTable(stream);
        ASSERT_EQ(stream.Size(), entries * 3) << colors;
        // The appended colours have green 1, so a zero first and second byte shows a padding
        // entry.
        for (int i = colors; i < entries; ++i)
            EXPECT_EQ(stream.Bytes()[size_t(i) * 3] | stream.Bytes()[size_t(i) * 3 + 1], 0);
    }
}

TEST(GIFColorMap, ColorAtOutOfRangeWarnsOrRaises)
{
    TGIFImage image;
    WarningLog log;
    log.Attach(image);
    TGIFColorMap& map = *image.GlobalColorMap();
    map.AppendColor(RGBColor(1, 2, 3));
    map.AppendColor(Grey(5));
    map.AppendColor(Grey(6));
    // Index 5 of a 3-entry map gives entry 0 and one "Invalid color index" warning, sent by the
    // map.
    EXPECT_EQ(map.ColorAt(5), RGBColor(1, 2, 3));
    EXPECT_EQ(log.Messages, std::vector<std::string>{"Invalid color index"});
    EXPECT_EQ(log.Senders, std::vector<TPersistent*>{&map});
    map.ClearColors();
    // With no entries, the same out-of-range access throws instead of warning.
    EXPECT_THROW(map.ColorAt(0), GIFException);
    EXPECT_THROW(map.RemoveColor(0), GIFException);
}

TEST(GIFColorMap, RemoveAndImportAndPalette)
{
    TGIFImage image;
    TGIFColorMap& map = *image.GlobalColorMap();
    for (int i = 0; i < 4; ++i)
        map.AppendColor(Grey(i));
    map.FSorted = true;
    // Removing an entry shifts the later entries down and clears the sorted flag.
    map.RemoveColor(1);
    EXPECT_EQ(Colors(map), (std::vector<TColor>{Grey(0), Grey(2), Grey(3)}));
    EXPECT_FALSE(map.Sorted());

    HPALETTE palette = map.CreatePaletteHandle();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->Count(), 3);
    // Exported palette entries carry the PC_NOCOLLAPSE flag.
    EXPECT_EQ(palette->Entry(1), (TPaletteEntry{2, 2, 2, PC_NOCOLLAPSE}));
    TGIFImage other;
    other.GlobalColorMap()->ImportPaletteEntries(palette);
    EXPECT_EQ(Colors(*other.GlobalColorMap()), Colors(map));
    // A null palette empties the map, and an empty map gives no palette handle.
    other.GlobalColorMap()->ImportPaletteEntries(nullptr);
    EXPECT_EQ(other.GlobalColorMap()->Count(), 0);
    EXPECT_FALSE(TGIFImage().GlobalColorMap()->CreatePaletteHandle());

    // Quads are read as blue, green, red, then a fourth byte that is ignored, so {10, 20, 30, 99}
    // becomes RGBColor(30, 20, 10).
    const uint8_t quads[] = {10, 20, 30, 99, 1, 2, 3, 4};
    map.ImportRGBQuads(quads, 2);
    EXPECT_EQ(Colors(map), (std::vector<TColor>{RGBColor(30, 20, 10), RGBColor(3, 2, 1)}));
}

TEST(GIFColorMap, SortByUseOrdersRemapsAndDropsUnused)
{
    struct Case {
        const char* name;
        std::vector<int> uses;          // use count per old entry
        std::vector<int> order;         // old entries in the new order
        bool pixelsMove;
    };
    // Each case sets how many pixels use each old entry. The order lists the expected entries
    // after the sort. Most used comes first, and ties come out from the higher old index. Unused
    // entries are dropped in the first two cases but kept in the third.
    const Case cases[] = {
        {"5, 0, 9", {5, 0, 9}, {2, 0}, true},
        {"9, 5, 0, 0", {9, 5, 0, 0}, {0, 1}, false},
        {"already in order keeps unused", {4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}, false},
        {"equal uses come out reversed", {3, 3, 3}, {2, 1, 0}, true},
        {"two pairs of ties", {1, 2, 2, 1}, {2, 1, 3, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGIFImage image;
        std::vector<uint8_t> pixels;
        std::vector<TColor> colors;
        for (size_t i = 0; i < c.uses.size(); ++i) {
            colors.push_back(Grey(int(10 + i)));
            // Old entry i is repeated uses[i] times, so {5, 0, 9} makes a 14 x 1 frame.
            pixels.insert(pixels.end(), size_t(c.uses[i]), uint8_t(i));
        }
        TGIFSubImage* frame = AddFrame(image, 0, 0, int(pixels.size()), 1, pixels, colors);
        EXPECT_TRUE(frame->FLocalMap->SortByUse());
        EXPECT_TRUE(frame->FLocalMap->Sorted());
        std::vector<TColor> expected;
        for (int old : c.order)
            expected.push_back(Grey(10 + old));
        EXPECT_EQ(Colors(*frame->FLocalMap), expected);
        // Every pixel still shows its colour.
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(frame->FLocalMap->ColorAt(frame->FPixels[i]), Grey(10 + pixels[i]));
    }
}

TEST(GIFColorMap, SortByUseEdgeCases)
{
    TGIFImage image;
    // A table of one entry is not sorted, and the call reports false.
    TGIFSubImage* one = AddFrame(image, 0, 0, 2, 1, {0, 0}, {Grey(1)});
    EXPECT_FALSE(one->FLocalMap->SortByUse());
    EXPECT_FALSE(one->FLocalMap->Sorted());

    TGIFImage empty;
    empty.GlobalColorMap()->AppendColor(Grey(1));
    empty.GlobalColorMap()->AppendColor(Grey(2));
    // A global table that no frame uses cannot be sorted.
    EXPECT_FALSE(empty.GlobalColorMap()->SortByUse()) << "no frame";
}

TEST(GIFColorMap, GlobalSortCountsFramesUsingItAndMovesTransparentIndex)
{
    TGIFImage image;
    for (int i = 0; i < 8; ++i)
        image.GlobalColorMap()->AppendColor(Grey(i));
    // Frame with its own table: not counted and not remapped.
    TGIFSubImage* own = AddFrame(image, 0, 0, 2, 1, {1, 1}, {Grey(100), Grey(101)});
    // The global table counts the uses of frames a and b only: 7 three times and 2 twice. Entry 1
    // is used only by the frame with its own table, so it is dropped, and the table becomes {7,
    // 2}.
    TGIFSubImage* a = AddFrame(image, 0, 0, 3, 1, {7, 7, 2}, {});
    TGIFSubImage* b = AddFrame(image, 0, 0, 2, 1, {7, 2}, {});
    auto* gce = new TGIFGraphicControlExtension(a);
    a->FFrameExtensions->AppendItem(gce);
    gce->SetTransparentIndex(7);
    gce->SetTransparentFlag(true);

    EXPECT_TRUE(image.GlobalColorMap()->SortByUse());
    EXPECT_EQ(Colors(*image.GlobalColorMap()), (std::vector<TColor>{Grey(7), Grey(2)}));
    EXPECT_EQ(Bytes(a->FPixels.get(), a->FPixels.get() + 3), (Bytes{0, 0, 1}));
    EXPECT_EQ(Bytes(b->FPixels.get(), b->FPixels.get() + 2), (Bytes{0, 1}));
    EXPECT_EQ(Bytes(own->FPixels.get(), own->FPixels.get() + 2), (Bytes{1, 1}));
    // The transparent index 7 follows its colour to slot 0.
    EXPECT_EQ(gce->TransparentIndex(), 0);
}

TEST(GIFColorMap, AssignCopiesEntriesCountAndSortFlag)
{
    TGIFImage image;
    TGIFColorMap& source = *image.GlobalColorMap();
    source.AppendColor(Grey(3));
    source.AppendColor(Grey(4));
    source.FSorted = true;
    TGIFImage other;
    TGIFSubImage* frame = AddFrame(other, 0, 0, 1, 1, {0}, {});
    frame->FLocalMap->Assign(&source);
    EXPECT_EQ(Colors(*frame->FLocalMap), Colors(source));
    EXPECT_TRUE(frame->FLocalMap->Sorted());
    // FAllocated after assigning 2 entries is 16, the first growth step.
    EXPECT_EQ(frame->FLocalMap->FAllocated, 16);
    TGIFTrailer notAMap(&image);
    // Assigning anything that is not a colour map throws EConvertError.
    EXPECT_THROW(frame->FLocalMap->Assign(&notAMap), EConvertError);
}
