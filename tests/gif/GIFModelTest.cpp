/*
 * Unit tests of the GIF image model, built on the fixture helpers that add frames straight from
 * index bytes and colour lists. Each test builds a TGIFImage, changes it through frame bounds,
 * colour maps, extensions or the frame list, then checks the values it reports, the GIFException
 * messages it raises and the warnings it sends. Messages are compared as exact strings, so any
 * change to a model message text has to be made here as well. Several tests also pin when the
 * palette and composite-bitmap caches are kept and when they are dropped.
 */
#include <gtest/gtest.h>

#include "GIFModelFixtures.h"

using namespace qv;
using namespace qv::test;

namespace {

// Runs f and returns the message of a GIFException it throws, or an empty string if it returns
// normally; any other exception type passes straight through to the test.
std::string GIFErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GIFException& e) {
        return e.Message();
    }
    // An empty result means nothing was thrown; every caller compares against a non-empty message,
    // so a call that stops throwing fails with a visible empty string.
    return "";
}

}  // namespace

TEST(GIFModel, EmptyImage)
{
    TGIFImage image;
    EXPECT_TRUE(image.GetEmpty());
    // A frameless image reports version 0, unlike the 1 or 2 that VersionRule expects once a frame
    // exists.
    EXPECT_EQ(image.FileVersion(), 0);
    EXPECT_EQ(image.CompositeBitmap(), nullptr);
    EXPECT_FALSE(image.GetPalette());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    // The two empty-image defaults differ on purpose: -1 here but 0 for BitsPerPixel, and both are
    // pinned.
    EXPECT_EQ(image.ColorResolution(), -1);
    EXPECT_EQ(image.BitsPerPixel(), 0);
    // Default paint options, reduction mode and background override are pinned as raw values;
    // changing a default means changing these numbers.
    EXPECT_EQ(image.FPaintOptions, 0x060F);
    EXPECT_EQ(image.FColorReductionMode, crmWebPalette);
    EXPECT_EQ(image.FBackgroundColorOverride, 0x1FFFFFFF);
}

TEST(GIFModel, AnImageEqualsOnlyItselfAndAFrameCanStartItsPictureAgain)
{
    TGIFImage image, other;
    // Equality is identity: an image equals itself only, never another empty image and never null.
    EXPECT_TRUE(image.Equals(&image));
    EXPECT_FALSE(image.Equals(&other));
    EXPECT_FALSE(image.Equals(nullptr));

    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, {RGBColor(0, 0, 0)});
    // Dropping before anything was rendered must do nothing harmful; the reset after it must then
    // create the bitmap.
    frame->DropRenderedBitmap();
    frame->ResetRenderedBitmap();
    ASSERT_TRUE(frame->HasRenderedBitmap());
    frame->DropRenderedBitmap();
    EXPECT_FALSE(frame->HasRenderedBitmap());

    // One byte at a time; reading past the end leaves 0 and raises nothing.
    TMemoryStream stream;
    PutStreamByte(stream, 0xA5);
    // Rewind, or the read would start past the byte just written.
    stream.SetPosition(0);
    EXPECT_EQ(GetStreamByte(stream), 0xA5);
    EXPECT_EQ(GetStreamByte(stream), 0);
}

TEST(GIFModel, FrameBoundsGrowTheScreenWithWarnings)
{
    TGIFImage image;
    WarningLog log;
    log.Attach(image);
    // A 40x20 frame on a 0x0 screen makes the screen take the frame's size.
    TGIFSubImage* frame = AddFrame(image, 0, 0, 40, 20, {}, {});
    EXPECT_EQ(image.GetWidth(), 40);
    EXPECT_EQ(image.GetHeight(), 20);
    EXPECT_TRUE(log.Messages.empty()) << "an empty screen grows silently";

    // Moved to x=30 with width 20, the frame's right edge is 50 > 40, so the screen widens to 50;
    // two warnings come, in this order, both sent by the frame.
    frame->SetFrameBounds(30, 0, 20, 20);
    EXPECT_EQ(image.GetWidth(), 50);
    EXPECT_EQ(log.Messages, (std::vector<std::string>{"Image width too small for contained frames",
                                                      "Image exceeds Logical Screen size"}));
    EXPECT_EQ(log.Senders.front(), frame);

    // Shrinking below the frames' extent (right edge 50, bottom 20) throws and keeps the size;
    // exactly 50 and 20 are accepted, and growing is free.
    EXPECT_EQ(GIFErrorOf([&] { image.SetWidth(49); }), "Image width too small for contained frames");
    EXPECT_EQ(GIFErrorOf([&] { image.SetHeight(19); }), "Image height too small for contained frames");
    EXPECT_EQ(image.GetWidth(), 50);
    image.SetWidth(50);
    image.SetHeight(20);
    image.SetWidth(60);
    EXPECT_EQ(image.GetWidth(), 60);
}

TEST(GIFModel, SizesPastTheLimitsAreRefused)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2, {}, {});
    // In the first two cases left+width reaches 65536 and top+height 65600, past 65535; the fifth
    // has a negative left. Each case must be refused.
    const struct {
        int left, top, width, height;
    } bad[] = {{65535, 0, 1, 1}, {0, 65000, 1, 600}, {0, 0, GIFMaxImageSide + 1, 1},
               {0, 0, 9000, 9000}, {-1, 0, 1, 1}, {0, 0, 70000, 0}};
    for (const auto& b : bad) {
        EXPECT_EQ(GIFErrorOf([&] { frame->SetFrameBounds(b.left, b.top, b.width, b.height); }),
                  "Invalid image dimensions");
        // A refused call must leave the rectangle untouched, so the checks have to run before any
        // state changes.
        EXPECT_EQ(frame->FrameRect(), Bounds(0, 0, 2, 2));
    }
    // 65536 is one past the largest width; a width-1 frame at 65534 ends at 65535 and widens the
    // screen to exactly that.
    EXPECT_EQ(GIFErrorOf([&] { image.SetWidth(65536); }), "Invalid image dimensions");
    frame->SetFrameBounds(65534, 0, 1, 1);
    EXPECT_EQ(image.GetWidth(), 65535);
}

TEST(GIFModel, PixelsFollowTheFrameSize)
{
    TGIFImage image;
    // Pixels are row-major: PixelAt(2, 1) is index 1*3+2 = 5, holding 6, and scanline 1 starts at
    // index 3, holding 4.
    TGIFSubImage* frame = AddFrame(image, 0, 0, 3, 2, {1, 2, 3, 4, 5, 6}, {});
    EXPECT_EQ(frame->PixelAt(2, 1), 6);
    EXPECT_EQ(frame->ScanlineAt(1)[0], 4);
    // This bound change resizes the pixel store to 10 entries and zeroes them all rather than
    // keeping the old indices.
    frame->SetFrameBound(3, 5);
    EXPECT_EQ(frame->FPixelCount, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame->FPixels[size_t(i)], 0);
    frame->SetFrameBound(1, 4);
    EXPECT_EQ(frame->FPixelCount, 10) << "moving keeps the pixels";
    // Index 9 names no bound, and the getter yields 0 instead of throwing.
    EXPECT_EQ(frame->GetFrameBound(9), 0);

    // Each coordinate lies outside the resized frame, and all three fail with the same message.
    for (auto f : std::vector<std::function<void()>>{[&] { frame->PixelAt(5, 0); }, [&] { frame->ScanlineAt(-1); },
                                                     [&] { frame->ScanlineAt(2); }})
        EXPECT_EQ(GIFErrorOf(f), "Invalid pixel coordinates");
    // A 0x0 frame has no scanline 0, and EnsurePixels refuses it with a message of its own.
    TGIFSubImage* empty = AddFrame(image, 0, 0, 0, 0, {}, {});
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(GIFErrorOf([&] { empty->ScanlineAt(0); }), "Invalid pixel coordinates");
    EXPECT_EQ(GIFErrorOf([&] { empty->EnsurePixels(); }), "Image is empty");
}

TEST(GIFModel, VersionRule)
{
    struct Case {
        bool sortedLocal;
        bool extension;
        uint8_t aspect;
        uint8_t version;
    };
    // Version 2 is expected for a sorted local table, a graphic control extension or a non-zero
    // aspect ratio (49 here); version 1 only when none of these is present.
    const Case cases[] = {{true, false, 0, 2}, {false, true, 0, 2}, {false, false, 0, 1}, {false, false, 49, 2}};
    for (const Case& c : cases) {
        TGIFImage image;
        TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {0}, {RGBColor(1, 1, 1), RGBColor(2, 2, 2)});
        frame->FLocalMap->FSorted = c.sortedLocal;
        if (c.extension)
            frame->FFrameExtensions->AppendItem(new TGIFGraphicControlExtension(frame));
        image.Header()->SetAspectRatio(c.aspect);
        EXPECT_EQ(image.FileVersion(), c.version);
    }
}

TEST(GIFModel, PaletteQueries)
{
    TGIFImage image;
    AddFrame(image, 0, 0, 1, 1, {0}, {});
    EXPECT_EQ(GIFErrorOf([&] { image.GetPalette(); }), "No global or local color table defined");
    // The flag must be false again after GetPalette throws.
    EXPECT_FALSE(image.FInPaletteQuery);

    TGIFImage local;
    AddFrame(local, 0, 0, 1, 1, {0}, {RGBColor(5, 6, 7)});
    HPALETTE p = local.GetPalette();
    ASSERT_TRUE(p);
    // Entries carry the PC_NOCOLLAPSE flag along with the table's colour.
    EXPECT_EQ(p->Entry(0), (TPaletteEntry{5, 6, 7, PC_NOCOLLAPSE}));

    TGIFImage global;
    global.GlobalColorMap()->AppendColor(RGBColor(9, 9, 9));
    AddFrame(global, 0, 0, 1, 1, {0}, {});
    HPALETTE g = global.GetPalette();
    ASSERT_TRUE(g);
    EXPECT_EQ(g, global.GetPalette()) << "cached";
    // Appending a colour must drop the cached palette; the rebuilt one holds both colours.
    global.GlobalColorMap()->AppendColor(RGBColor(1, 1, 1));
    EXPECT_NE(g, global.GetPalette()) << "a colour change drops the cache";
    EXPECT_EQ(global.GetPalette()->Count(), 2);
}

TEST(GIFModel, ListOperations)
{
    TGIFImage image;
    TGIFSubImage* a = AddFrame(image, 0, 0, 1, 1, {}, {});
    TGIFSubImage* b = AddFrame(image, 0, 0, 1, 1, {}, {});
    TGIFSubImage* c = AddFrame(image, 0, 0, 1, 1, {}, {});
    TGIFImageList& list = *image.FFrames;
    // Moving an item onto its own index changes nothing; moving index 0 to 2 takes a out and puts
    // it last, giving b, c, a.
    list.MoveItem(1, 1);
    list.MoveItem(0, 2);
    EXPECT_EQ(list.FrameAt(0), b);
    EXPECT_EQ(list.FrameAt(1), c);
    EXPECT_EQ(list.FrameAt(2), a);
    try {
        // Index 3 equals the count, so it is out of range; the message carries the bad index.
        list.MoveItem(0, 3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Indice de liste hors limites (3)");
    }
    EXPECT_THROW(list.ItemAt(-1), EListError);
    // Deleting a listed frame takes it out of its list, so the count drops from 3 to 2 with no
    // list call.
    delete c;
    EXPECT_EQ(list.ItemCount(), 2);
    // What is left is b, a, so deleting index 0 leaves a first.
    list.DeleteItem(0);
    EXPECT_EQ(list.FrameAt(0), a);
}

TEST(GIFModel, AppendFrameRefusesForeignAndListedFrames)
{
    TGIFImage image, other;
    auto* foreign = new TGIFSubImage(&other);
    // A frame owned by another image, one already in the list and a colour map are all refused,
    // and the list keeps only the frame added through AddFrame.
    EXPECT_EQ(GIFErrorOf([&] { image.AppendFrame(foreign); }), "Object type not supported for operation");
    EXPECT_EQ(image.FFrames->ItemCount(), 0);
    // Never appended, so the test frees it itself.
    delete foreign;
    TGIFSubImage* listed = AddFrame(image, 0, 0, 1, 1, {}, {});
    EXPECT_EQ(GIFErrorOf([&] { image.AppendFrame(listed); }), "Object type not supported for operation");
    TGIFColorMap* notAGraphic = image.GlobalColorMap();
    EXPECT_EQ(GIFErrorOf([&] { image.AppendFrame(notAGraphic); }), "Object type not supported for operation");
    EXPECT_EQ(image.FFrames->ItemCount(), 1);
}

TEST(GIFModel, AssignCopiesFramesAndDropsBorrowedEvents)
{
    TGIFImage source;
    source.GlobalColorMap()->AppendColor(RGBColor(1, 2, 3));
    TGIFSubImage* f = AddFrame(source, 2, 1, 2, 2, {0, 1, 1, 0}, {RGBColor(0, 0, 0), RGBColor(255, 255, 255)});
    auto* gce = new TGIFGraphicControlExtension(f);
    gce->SetFrameDelay(40);
    f->FFrameExtensions->AppendItem(gce);
    source.FStillFrameIndex = 3;
    source.FReductionBitCount = 4;
    int progress = 0;
    source.OnProgress = [&](TPersistent*, TProgressStage, uint8_t, bool, const TRect&, const std::string& m) {
        EXPECT_EQ(m, "Copying...");
        ++progress;
    };
    source.OnGIFWarning = [](TPersistent*, int, const std::string&) {};

    TGIFImage copy;
    copy.Assign(&source);
    EXPECT_EQ(progress, 3);
    // Neither event handler is copied into the target.
    EXPECT_FALSE(copy.OnProgress);
    EXPECT_FALSE(copy.OnGIFWarning);
    EXPECT_EQ(copy.FStillFrameIndex, 3);
    EXPECT_EQ(copy.FReductionBitCount, 8) << "not copied";
    // Cleared before saving, since the handler accepts only the copy message.
    source.OnProgress = nullptr;
    EXPECT_EQ(Save(copy), Save(source));
    // The copy's extension is a separate object: changing its delay leaves the source's 40.
    copy.FFrames->FrameAt(0)->FControlExtension->SetFrameDelay(5);
    EXPECT_EQ(gce->FrameDelay(), 40);

    // Assigning an image to itself keeps its single frame; assigning null empties it.
    copy.Assign(&copy);
    EXPECT_EQ(copy.FFrames->ItemCount(), 1);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.GetEmpty());
}

TEST(GIFModel, ClipboardFormats)
{
    TGIFImage source;
    AddFrame(source, 0, 0, 2, 1, {0, 1}, {RGBColor(0, 0, 0), RGBColor(9, 9, 9)});
    const Bytes bytes = Save(source);
    TGIFImage pasted;
    // A paste in the GIF clipboard format reads the same bytes back unchanged; an unknown format
    // number throws the clipboard message.
    pasted.LoadFromClipboardFormat(GIFClipboardFormat, bytes, nullptr);
    EXPECT_EQ(Save(pasted), bytes);
    EXPECT_EQ(GIFErrorOf([&] { pasted.LoadFromClipboardFormat(12345, bytes, nullptr); }),
              "Format de Presse-papiers non supporté");
}

TEST(GIFModel, CompositeBitmapShowsFrameZeroAtItsPlace)
{
    TGIFImage image;
    image.SetWidth(4);
    image.SetHeight(3);
    // A 2x1 frame at (1, 1) on a 4x3 screen: index 0 (red) lands at (1, 1) and index 1 (blue) at
    // (2, 1).
    AddFrame(image, 1, 1, 2, 1, {0, 1}, {RGBColor(255, 0, 0), RGBColor(0, 0, 255)});
    TBitmap* composite = image.CompositeBitmap();
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->Width(), 4);
    EXPECT_EQ(composite->Height(), 3);
    EXPECT_EQ(composite->Pixel(1, 1), RGBColor(255, 0, 0));
    EXPECT_EQ(composite->Pixel(2, 1), RGBColor(0, 0, 255));
    // Cached: the same bitmap, with what was drawn on it (a new one could
    // have the freed one's address).
    composite->SetPixel(0, 0, RGBColor(1, 2, 3));
    EXPECT_EQ(image.CompositeBitmap(), composite);
    EXPECT_EQ(image.CompositeBitmap()->Pixel(0, 0), RGBColor(1, 2, 3)) << "cached";
    TBitmap copy;
    // A bitmap assigned from the image takes the composite picture.
    copy.Assign(&image);
    EXPECT_EQ(copy.Pixel(2, 1), RGBColor(0, 0, 255));
    // A screen size change must free the cached composite; the next call builds a new one at the
    // new width.
    image.SetWidth(5);
    EXPECT_EQ(image.FCompositeBitmap, nullptr) << "a size change drops it";
    EXPECT_EQ(image.CompositeBitmap()->Width(), 5);
}
