/*
 * Checks what a GIF frame becomes when a picture is assigned to it or appended to an image: its
 * local colour table, its pixel indices, its extensions, its cached rendering and the progress it
 * reports. 8-bit, 4-bit and 1-bit bitmaps keep their palette and indices as they are. Deeper
 * bitmaps either pass through the image's colour reduction or, with FColorReductionMode at
 * crmNone, reach the import at 24 bits, where the frame builds its own table from the colours it
 * meets. The helpers build 32-bit sources from rows of colours, flatten a frame's indices and
 * table, and import into a frame that is kept out of the image's frame list.
 */
#include "gif/GIFColorReduction.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"

#include "BannerFixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>

namespace qv {
namespace {

// Rows are listed top first, and every row must be as long as the first, which sets the width. The
// default 32-bit format sends the bitmap down the deep-bitmap path of an import.
std::unique_ptr<TBitmap> MakeBitmap(const std::vector<std::vector<TColor>>& rows, TPixelFormat format = pf32bit)
{
    const int height = int(rows.size());
    // With no rows, rows[0] does not exist, so an empty list gives a 0 x 0 bitmap instead.
    const int width = height ? int(rows[0].size()) : 0;
    auto b = std::make_unique<TBitmap>(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b->SetPixel(x, y, rows[size_t(y)][size_t(x)]);
    return b;
}

// Indices in row-major order, the top row first, so the expected vectors in the tests list row 0
// and then row 1.
std::vector<uint8_t> FramePixels(TGIFSubImage& f)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            out.push_back(f.PixelAt(x, y));
    return out;
}

std::vector<TColor> TableColors(TGIFColorMap& map)
{
    std::vector<TColor> out;
    for (int i = 0; i < map.Count(); ++i)
        out.push_back(map.ColorAt(i));
    return out;
}

// A frame of this image made from a source (not appended to the list).
std::unique_ptr<TGIFSubImage> Import(TGIFImage& image, const TPersistent* source)
{
    // The frame belongs to the returned pointer and is never appended to the image, so the image's
    // frame list stays empty. Assign picks the import path from the type of the source.
    auto frame = std::make_unique<TGIFSubImage>(&image);
    frame->Assign(source);
    return frame;
}

TEST(FrameImport, EightBitBitmapKeepsEveryEntryAndEveryByte)
{
    auto banner = fixture::BannerFrame(120, 30);
    // Nearest colours at 8 bits give a pf8bit bitmap with a full colour table, which the next line
    // makes sure of before anything else is checked.
    auto reduced = ReduceBitmapColors(*banner, crmOptimized, dtmNearest, 8, nullptr);
    ASSERT_EQ(reduced->PixelFormat(), pf8bit);
    TGIFImage image;
    auto frame = Import(image, reduced.get());
    EXPECT_EQ(frame->Width(), 120);
    EXPECT_EQ(frame->Height(), 30);
    // All 256 entries are taken over, including those that no pixel uses; the table is not trimmed
    // or sorted on this path.
    ASSERT_EQ(frame->FLocalMap->Count(), 256);
    for (int i = 0; i < 256; ++i) {
        const auto& e = reduced->ColorTable()[size_t(i)];
        ASSERT_EQ(frame->FLocalMap->ColorAt(i), RGBToColor(e.peRed, e.peGreen, e.peBlue)) << i;
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(frame->PixelAt(x, y), reduced->ScanLine(y)[x]);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
    EXPECT_FALSE(frame->FIsTransparent);
    // The bitmap read becomes the frame's rendering, a copy of its own.
    ASSERT_TRUE(frame->HasRenderedBitmap());
    EXPECT_NE(frame->FRenderedBitmap.get(), reduced.get());
    EXPECT_EQ(frame->FRenderedBitmap->ColorTable(), reduced->ColorTable());
    EXPECT_FALSE(frame->FMaskBitmap);
    // The import does not build the transparency mask; the stale flag leaves it to be built when
    // it is first needed.
    EXPECT_TRUE(frame->FMaskStale);
}

TEST(FrameImport, TwentyFourBitColoursInOrderOfFirstAppearance)
{
    TGIFImage image;
    // Without this the default reduction would run first, and the table would no longer follow the
    // order in which colours appear.
    image.FColorReductionMode = crmNone;  // the bitmap reaches the import at 24 bits
    auto source = MakeBitmap({{clRed, clLime, clRed, clBlue}, {clBlue, clWhite, clLime, clRed}});
    auto frame = Import(image, source.get());
    // Trace: row 0 gives red 0, lime 1, red again 0 and blue 2; row 1 gives blue 2, the new white
    // 3, lime 1 and red 0.
    EXPECT_EQ(TableColors(*frame->FLocalMap), (std::vector<TColor>{clRed, clLime, clBlue, clWhite}));
    EXPECT_EQ(FramePixels(*frame), (std::vector<uint8_t>{0, 1, 0, 2, 2, 3, 1, 0}));
    // The caller's bitmap is only read.
    EXPECT_EQ(source->PixelFormat(), pf32bit);
}

TEST(FrameImport, RecentColourCacheNeverMixesColoursUp)
{
    // Cycles of 3, 8, 9 and 12 colours, with runs, across several rows: the
    // cache of eight slots hits, misses and wraps; every pixel must still
    // name its own colour.
    TGIFImage image;
    // The same image is reused for every cycle, which is harmless because each import builds its
    // own frame.
    image.FColorReductionMode = crmNone;
    for (int cycle : {3, 8, 9, 12}) {
        std::vector<std::vector<TColor>> rows(5, std::vector<TColor>(23));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 23; ++x) {
                // Columns that are multiples of four get the same k as the next column, so runs of
                // two equal colours start at x = 0, 4, 8 and so on. The k values then wrap at the
                // cycle length, which is below, at or above the eight cache slots.
                const int k = (y * 23 + x + (x % 4 == 0 ? 1 : 0)) % cycle;
                // Each k gives a different colour, since k stays below 12 and red is k * 20, so
                // the number of distinct colours equals the cycle length.
                rows[size_t(y)][size_t(x)] = RGBToColor(uint8_t(k * 20), uint8_t(255 - k), uint8_t(k));
            }
        auto source = MakeBitmap(rows);
        auto frame = Import(image, source.get());
        // Each of the 115 pixels takes a k in turn, so every residue of the cycle appears and the
        // table holds exactly that many entries.
        EXPECT_EQ(frame->FLocalMap->Count(), cycle);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(frame->FLocalMap->ColorAt(frame->PixelAt(x, y)), rows[size_t(y)][size_t(x)])
                    << "cycle " << cycle << " at " << x << "," << y;
    }
}

TEST(FrameImport, MoreThan256ColoursAtTwentyFourBitsOverflow)
{
    TGIFImage image;
    image.FColorReductionMode = crmNone;
    std::vector<std::vector<TColor>> rows(1, std::vector<TColor>(257));
    for (int x = 0; x < 257; ++x)
        rows[0][size_t(x)] = RGBToColor(uint8_t(x), uint8_t(x >> 8), 7);
    auto source = MakeBitmap(rows);
    std::vector<TProgressStage> stages;
    std::vector<int> percents;
    image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string&) {
        stages.push_back(stage);
        percents.push_back(percent);
    };
    TGIFSubImage frame(&image);
    try {
        frame.Assign(source.get());
        ADD_FAILURE() << "no overflow";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color table overflow");
    }
    // The last report is sent on the way out, with 0.
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.back(), TProgressStage::psEnding);
    EXPECT_EQ(percents.back(), 0);
    // The table is full with the first 256 colours when the 257th pixel fails, and the failed
    // import does not clear it.
    EXPECT_EQ(frame.FLocalMap->Count(), 256);  // what was imported so far stays
}

TEST(FrameImport, DeepBitmapsGoThroughTheImagesReduction)
{
    auto banner = fixture::BannerFrame(64, 20);
    struct Case {
        const char* name;
        TColorReductionMode mode;
        int tableSize;
    };
    const Case cases[] = {
        {"web palette (default)", crmWebPalette, 256},
        {"optimised", crmOptimized, 256},
        {"monochrome", crmMonochrome, 256},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        // A fresh image for each mode, because the reduction mode is read from the image that owns
        // the frame.
        image.FColorReductionMode = c.mode;
        auto frame = Import(image, banner.get());
        EXPECT_EQ(frame->FLocalMap->Count(), c.tableSize) << c.name;
        TBitmap copy;
        // The reduction runs on a copy so that the banner stays unchanged for the next case, which
        // imports it again.
        copy.Assign(banner.get());
        // The expected indices assume that the import reduces with nearest-colour mapping to 8
        // bits, the same arguments used here.
        auto expected = ReduceBitmapColors(copy, c.mode, dtmNearest, 8, nullptr);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(frame->PixelAt(x, y), expected->ScanLine(y)[x]) << c.name;
    }
}

TEST(FrameImport, OneAndFourBitBitmapsUnpackTheirPixels)
{
    struct Case {
        TPixelFormat format;
        std::vector<TPaletteEntry> palette;
    };
    const Case cases[] = {
        {pf1bit, {{0, 0, 0, 0}, {255, 255, 255, 0}}},
        {pf4bit,
         {{0, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}, {13, 14, 15, 0},
          {16, 17, 18, 0}, {19, 20, 21, 0}, {22, 23, 24, 0}, {25, 26, 27, 0}, {28, 29, 30, 0},
          {31, 32, 33, 0}, {34, 35, 36, 0}, {37, 38, 39, 0}, {40, 41, 42, 0}, {43, 44, 45, 0}}},
    };
    for (const auto& c : cases) {
        const int colours = int(c.palette.size());
        // Eleven pixels do not fill whole bytes: a 1-bit row uses 11 bits of 2 bytes and a 4-bit
        // row uses 11 nibbles of 6 bytes, so the unpacking has to stop in the middle of a byte.
        TBitmap source(11, 3, c.format);
        source.SetPalette(CreatePalette(c.palette));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                source.SetPixelIndex(x, y, (x * 7 + y * 3) % colours);
        TGIFImage image;
        auto frame = Import(image, &source);
        ASSERT_EQ(frame->FLocalMap->Count(), colours);
        for (int i = 0; i < colours; ++i) {
            const auto& e = c.palette[size_t(i)];
            EXPECT_EQ(frame->FLocalMap->ColorAt(i), RGBToColor(e.peRed, e.peGreen, e.peBlue));
        }
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(frame->PixelAt(x, y), (x * 7 + y * 3) % colours) << colours << " at " << x << "," << y;
    }
}

TEST(FrameImport, TransparentBitmapsGetAMaskColour)
{
    const TColor key = RGBToColor(1, 254, 3);
    struct Case {
        const char* name;
        std::vector<std::vector<TColor>> rows;
        bool transparent;
    };
    const Case cases[] = {
        {"key colour present", {{clRed, key, clBlue}, {key, clBlue, clBlue}}, true},
        {"key colour absent", {{clRed, clLime, clBlue}, {clBlue, clBlue, clBlue}}, false},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        image.FColorReductionMode = crmNone;
        auto source = MakeBitmap(c.rows);
        // Both settings are needed to mark the key colour as see-through; the import only checks
        // whether that colour occurs in the pixels.
        source->Transparent = true;
        source->SetTransparentColor(key);
        auto frame = Import(image, source.get());
        EXPECT_EQ(frame->FIsTransparent, c.transparent) << c.name;
        auto& map = *frame->FLocalMap;
        if (!c.transparent) {
            EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0) << c.name;
            EXPECT_EQ(frame->FControlExtension, nullptr) << c.name;
            // Sorted by use (blue 4, then the two used once as the sort
            // leaves them); no black left behind.
            EXPECT_EQ(TableColors(map), (std::vector<TColor>{clBlue, clLime, clRed})) << c.name;
            continue;
        }
        ASSERT_EQ(frame->FFrameExtensions->ItemCount(), 1) << c.name;
        auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(frame->FFrameExtensions->ExtensionAt(0));
        ASSERT_NE(gce, nullptr);
        EXPECT_EQ(frame->FControlExtension, gce);
        EXPECT_TRUE(gce->IsTransparent());
        // Sorted by use (blue 3, key 2, red 1), then black appended as T.
        EXPECT_EQ(TableColors(map), (std::vector<TColor>{clBlue, key, clRed, clBlack})) << c.name;
        EXPECT_EQ(gce->TransparentIndex(), 3);
        // Trace with the table above: red goes to 2, key to 3, blue to 0, giving row 0 as 2, 3, 0
        // and row 1 as 3, 0, 0.
        EXPECT_EQ(FramePixels(*frame), (std::vector<uint8_t>{2, 3, 0, 3, 0, 0})) << c.name;
    }
}

TEST(FrameImport, FullTableStaysOpaque)
{
    // 256 used colours: no room for the transparent entry.
    TGIFImage image;
    image.FColorReductionMode = crmNone;
    std::vector<std::vector<TColor>> rows(16, std::vector<TColor>(16));
    for (int i = 0; i < 256; ++i)
        rows[size_t(i / 16)][size_t(i % 16)] = RGBToColor(uint8_t(i), 0, uint8_t(255 - i));
    auto source = MakeBitmap(rows);
    source->Transparent = true;
    // The key colour does occur in the frame, but with no slot left for a transparent entry the
    // frame is imported as opaque and gets no control extension.
    source->SetTransparentColor(rows[0][0]);
    auto frame = Import(image, source.get());
    EXPECT_FALSE(frame->FIsTransparent);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
    EXPECT_EQ(frame->FLocalMap->Count(), 256);
}

TEST(FrameImport, EmptySourcesGiveAnEmptyFrame)
{
    TGIFImage image;
    // A default bitmap has no size and no pixels, which gives a frame with no pixel buffer at all.
    TBitmap empty;
    auto frame = Import(image, &empty);
    EXPECT_TRUE(frame->IsEmpty());
    EXPECT_EQ(frame->Width(), 0);
    EXPECT_EQ(frame->Height(), 0);
    EXPECT_EQ(frame->FFrameExtensions->ItemCount(), 0);
    EXPECT_EQ(frame->Pixels(), nullptr);
    // Assigning nothing clears a frame that had content.
    auto source = MakeBitmap({{clRed}});
    frame->Assign(source.get());
    EXPECT_FALSE(frame->IsEmpty());
    frame->Assign(nullptr);
    EXPECT_TRUE(frame->IsEmpty());
    // Something that is no picture at all is refused.
    EXPECT_THROW(frame->Assign(image.GlobalColorMap()), EConvertError);
}

TEST(FrameImport, OtherGraphicsComeThroughABitmap)
{
    TGIFImage empty;
    TGIFImage target;
    // An empty GIF image has nothing to draw and gives an empty frame.
    auto frame = Import(target, &empty);
    EXPECT_TRUE(frame->IsEmpty());

    TGIFImage source;
    source.FColorReductionMode = crmNone;
    auto bitmap = MakeBitmap({{clRed, clBlue, clRed}, {clWhite, clRed, clBlue}});
    source.AppendFrame(bitmap.get());
    // A GIF image is drawn to a bitmap that is then imported, so indices and table may differ from
    // the source frame; only the colours each pixel resolves to are compared.
    frame = Import(target, &source);
    ASSERT_EQ(frame->Width(), 3);
    ASSERT_EQ(frame->Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(frame->FLocalMap->ColorAt(frame->PixelAt(x, y)), bitmap->Pixel(x, y)) << x << "," << y;
}

TEST(FrameImport, ProgressReportsConverting)
{
    TGIFImage image;
    auto source = fixture::BannerFrame(5, 70);
    std::vector<std::pair<TProgressStage, int>> reports;
    image.OnProgress = [&](TPersistent* sender, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string& message) {
        EXPECT_EQ(message, "Converting...");
        EXPECT_NE(dynamic_cast<TGIFSubImage*>(sender), nullptr);
        reports.emplace_back(stage, percent);
    };
    auto frame = Import(image, source.get());
    using S = TProgressStage;
    // The running reports come at rows 0, 32 and 64 of the 70 rows, as rounded percentages: 32 /
    // 70 = 45.7 gives 46 and 64 / 70 = 91.4 gives 91.
    EXPECT_EQ(reports, (std::vector<std::pair<S, int>>{
                           {S::psStarting, 0}, {S::psRunning, 0}, {S::psRunning, 46}, {S::psRunning, 91},
                           {S::psEnding, 100}}));
}

// A frame that may keep its bitmap is the frame an import of the same bitmap
// makes: same table, pixels and rendering, for an 8-bit bitmap (kept as it
// is) and a 32-bit one (reduced without a copy).
TEST(FrameImport, AKeptBitmapGivesTheFrameACopyGives)
{
    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "32 bits" : "8 bits");
        TGIFImage image;
        image.FColorReductionMode = crmOptimized;
        auto source = fixture::BannerFrame(131, 37, 1);
        if (!deep)
            source = ReduceBitmapColors(*source, crmOptimized, dtmNearest, 8, nullptr);
        TBitmap copy;
        // The copy goes through the import while the original is handed over with its ownership,
        // so both paths start from equal pixels.
        copy.Assign(source.get());
        // The address is saved before the move, so the test can check whether the frame's
        // rendering is the very bitmap that was handed over.
        const TBitmap* kept = source.get();
        const int copied = image.AppendFrame(&copy);
        const int owned = image.AppendBitmap(std::move(source));
        TGIFSubImage& a = *image.Frames()->FrameAt(copied);
        TGIFSubImage& b = *image.Frames()->FrameAt(owned);
        EXPECT_EQ(FramePixels(a), FramePixels(b));
        EXPECT_EQ(TableColors(*a.FLocalMap), TableColors(*b.FLocalMap));
        ASSERT_TRUE(a.RenderedBitmap() && b.RenderedBitmap());
        // An 8-bit bitmap is kept as the frame's rendering itself, while a 32-bit one is reduced
        // first, which yields a different bitmap.
        EXPECT_EQ(b.RenderedBitmap() == kept, !deep);
        EXPECT_EQ(a.RenderedBitmap()->ToQImage(), b.RenderedBitmap()->ToQImage());
    }
    TGIFImage image;
    TGIFSubImage frame(&image);
    frame.AssignBitmap(nullptr);
    EXPECT_TRUE(frame.IsEmpty());
}

// An 8-bit import stopped by a failing progress report leaves the rows it
// did not copy at 0, as a cleared frame would have them.
TEST(FrameImport, AnImportStoppedHalfWayLeavesTheRestCleared)
{
    TGIFImage image;
    auto source = ReduceBitmapColors(*fixture::BannerFrame(40, 100, 2), crmOptimized, dtmNearest, 8, nullptr);
    image.OnProgress = [&](TPersistent*, TProgressStage stage, uint8_t percent, bool, const TRect&,
                           const std::string&) {
        // Reports come at rows 0, 32 and 64 of 100, which is 0, 32 and 64 percent. The report at
        // row 64 is the first above 50, so rows 0 to 63 are copied before the throw.
        if (stage == TProgressStage::psRunning && percent > 50)
            throw EInvalidGraphic("stop");
    };
    TGIFSubImage frame(&image);
    EXPECT_THROW(frame.Assign(source.get()), EInvalidGraphic);
    // The frame already has its full size when the copying stops, so the rows that were not
    // reached exist and read as 0.
    ASSERT_EQ(frame.Height(), 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(frame.PixelAt(x, y), y < 64 ? source->ScanLine(y)[x] : 0) << x << "," << y;
}

TEST(FrameImport, CopyingAFrame)
{
    TGIFImage image;
    image.FColorReductionMode = crmNone;
    auto source = MakeBitmap({{clRed, clLime}, {clBlue, clRed}});
    // At crmNone the indices follow first appearance: red 0, lime 1, blue 2, and red again 0.
    const int index = image.AppendFrame(source.get());
    TGIFSubImage* original = image.FFrames->FrameAt(index);
    auto* gce = new TGIFGraphicControlExtension(original);
    gce->SetFrameDelay(12);
    gce->SetTransparentFlag(true);
    // Index 2 is blue, which is present in the frame, so the frame counts as transparent through
    // this extension.
    gce->SetTransparentIndex(2);
    original->FFrameExtensions->AppendItem(gce);
    auto* comment = new TGIFCommentExtension(original);
    comment->FLines = {"bonjour"};
    original->FFrameExtensions->AppendItem(comment);

    // Onto itself: nothing changes.
    original->Assign(original);
    EXPECT_EQ(original->FFrameExtensions->ItemCount(), 2);
    EXPECT_EQ(FramePixels(*original), (std::vector<uint8_t>{0, 1, 2, 0}));

    TGIFSubImage copy(&image);
    copy.Assign(original);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(FramePixels(copy), FramePixels(*original));
    // The copy has its own pixel buffer, not a pointer shared with the original.
    EXPECT_NE(copy.Pixels(), original->Pixels());
    EXPECT_EQ(TableColors(*copy.FLocalMap), TableColors(*original->FLocalMap));
    // The flag comes from the copied control extension; it is not set separately.
    EXPECT_TRUE(copy.FIsTransparent);
    ASSERT_EQ(copy.FFrameExtensions->ItemCount(), 2);
    auto* copiedGce = dynamic_cast<TGIFGraphicControlExtension*>(copy.FFrameExtensions->ExtensionAt(0));
    ASSERT_NE(copiedGce, nullptr);
    EXPECT_NE(copiedGce, gce);
    EXPECT_EQ(copy.FControlExtension, copiedGce);
    EXPECT_EQ(copiedGce->FrameDelay(), 12);
    EXPECT_EQ(copiedGce->TransparentIndex(), 2);
    auto* copiedComment = dynamic_cast<TGIFCommentExtension*>(copy.FFrameExtensions->ExtensionAt(1));
    ASSERT_NE(copiedComment, nullptr);
    EXPECT_EQ(copiedComment->FLines, std::vector<std::string>{"bonjour"});
    // Its own extensions: changing the copy leaves the source as it was.
    copiedGce->SetFrameDelay(50);
    EXPECT_EQ(gce->FrameDelay(), 12);
    // Its own rendered bitmap.
    TBitmap* rendered = original->RenderedBitmap();
    ASSERT_NE(rendered, nullptr);
    TGIFSubImage second(&image);
    second.Assign(original);
    ASSERT_TRUE(second.HasRenderedBitmap());
    EXPECT_NE(second.FRenderedBitmap.get(), rendered);
    // Into a frame of another image: the extensions belong to the copy.
    TGIFImage other;
    TGIFSubImage foreign(&other);
    foreign.Assign(original);
    ASSERT_EQ(foreign.FFrameExtensions->ItemCount(), 2);
    // Every copied extension is re-owned by the target frame, even when the target belongs to a
    // different image.
    EXPECT_EQ(foreign.FFrameExtensions->ExtensionAt(0)->OwnerFrame(), &foreign);
    EXPECT_EQ(foreign.FFrameExtensions->ExtensionAt(1)->OwnerFrame(), &foreign);
    EXPECT_TRUE(foreign.FIsTransparent);
    EXPECT_EQ(original->FFrameExtensions->ItemCount(), 2);
    // The original keeps its own extension objects, so the extensions are duplicated and not
    // moved.
    EXPECT_EQ(original->FFrameExtensions->ExtensionAt(0), gce);
    // Copying an empty frame empties the target.
    TGIFSubImage empty(&image);
    // Assigning an empty frame also removes the extensions that the target had before.
    second.Assign(&empty);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(second.FFrameExtensions->ItemCount(), 0);
}

TEST(FrameImport, AnImportedFrameRendersBackToItsColours)
{
    for (TColorReductionMode mode : {crmNone, crmOptimized}) {
        TGIFImage image;
        image.FColorReductionMode = mode;
        // At most 256 colours, so both roads keep them exactly.
        auto source = MakeBitmap({{clRed, clLime, RGBToColor(12, 34, 56)}, {clWhite, clBlack, clRed}});
        image.AppendFrame(source.get());
        TGIFSubImage* frame = image.FFrames->FrameAt(0);
        for (int pass = 0; pass < 2; ++pass) {  // the import's bitmap, then a fresh rendering
            TBitmap* rendered = frame->RenderedBitmap();
            ASSERT_NE(rendered, nullptr);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(rendered->Pixel(x, y), source->Pixel(x, y)) << int(mode) << " pass " << pass;
            // Dropping the cache makes the second pass render again from the indices and the
            // table, not from the bitmap the import left behind.
            frame->DropRenderedBitmap();
        }
    }
}

}  // namespace
}  // namespace qv
