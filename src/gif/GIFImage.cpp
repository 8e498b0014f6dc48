/*
 * Holds a GIF picture in memory as a screen header (logical screen descriptor bytes plus a global
 * colour table) and an owning list of frames, each frame having its own descriptor bytes, local
 * colour table, extension list and one index byte per pixel. The lists hold raw pointers and
 * delete their items; a frame's destructor asks the image's frame list to drop it, so DeleteItem
 * marks the item being deleted and ClearItems empties the vector first. Changing a frame's bounds
 * checks them against 16-bit and allocation limits and grows the image's logical screen, sending
 * warnings to the image's OnGIFWarning handler. Palettes and the composite bitmap are built
 * lazily, cached, and dropped whenever size, frames or palette change.
 */
#include "gif/GIFImage.h"

#include "gif/GIFCoders.h"
#include "gif/GIFExtensions.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/LittleEndian.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qv {

// The 216-colour web palette (made with the colour reduction).
HPALETTE WebSafePalette();

// Format identifier that LoadFromClipboardFormat reads as a whole GIF stream, in contrast to
// CF_BITMAP data.
const unsigned GIFClipboardFormat = 0xC0DE;

void CheckImageDimensions(int64_t width, int64_t height)
{
    // Each side is checked first, so the 64-bit product is only formed from bounded values; a zero
    // side passes here.
    if (width < 0 || height < 0 || width > GIFMaxImageSide || height > GIFMaxImageSide ||
        width * height > GIFMaxImagePixels)
        RaiseGIFError("Invalid image dimensions");
}

void CheckStreamPixels(int64_t pixels, int64_t streamSize)
{
    // A negative stream size counts as 0, so the data-based allowance is never negative.
    const int64_t byData = GIFMaxPixelsPerDataByte * std::max<int64_t>(streamSize, 0);
    // For a 1000-byte stream the allowance is 1000 times GIFMaxPixelsPerDataByte, raised to
    // GIFPixelsAnyStreamMayHold if that is smaller and capped at GIFMaxTotalPixels.
    const int64_t limit = std::min(GIFMaxTotalPixels, std::max(GIFPixelsAnyStreamMayHold, byData));
    if (pixels > limit)
        RaiseGIFError("Invalid image dimensions");
}

namespace {

// Marked noreturn so that callers such as ItemAt can use it as a guard and then index without an
// else branch.
[[noreturn]] void ListIndexError(int index)
{
    throw EListError("Indice de liste hors limites (" + std::to_string(index) + ")");
}

}  // namespace

// ---------------------------------------------------------------------------
// TGIFItem

void TGIFItem::ReportWarning(int severity, const std::string& message)
{
    // Warnings from an item that has no owning image are dropped.
    if (FImage)
        FImage->ReportWarning(this, severity, message);
}

// ---------------------------------------------------------------------------
// TGIFList

TGIFList::~TGIFList() { ClearItems(); }

TGIFItem* TGIFList::ItemAt(int index) const
{
    // Out-of-range indices throw EListError rather than reading past the vector.
    if (index < 0 || index >= ItemCount())
        ListIndexError(index);
    CountSteps(1);
    return FItems[size_t(index)];
}

// The list takes ownership: DeleteItem and ClearItems delete what was appended. The returned index
// is the new last position.
int TGIFList::AppendItem(TGIFItem* item)
{
    CountSteps(1);
    FItems.push_back(item);
    return ItemCount() - 1;
}

int TGIFList::IndexOf(const TGIFItem* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    // The step count is the number of positions compared; when the item is absent that is the item
    // count plus one.
    CountSteps(size_t(it - FItems.begin()) + 1);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TGIFList::MoveItem(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (fromIndex < 0 || fromIndex >= ItemCount())
        ListIndexError(fromIndex);
    if (toIndex < 0 || toIndex >= ItemCount())
        ListIndexError(toIndex);
    TGIFItem* item = FItems[size_t(fromIndex)];
    // The step count covers the stretch of items between the two positions, which are the ones the
    // erase and insert shift.
    CountSteps(size_t(std::abs(toIndex - fromIndex)) + 1);
    // toIndex names the final position after the erase: moving 0 to 2 in A B C D gives B C D, then
    // B C A D.
    FItems.erase(FItems.begin() + fromIndex);
    FItems.insert(FItems.begin() + toIndex, item);
}

void TGIFList::DeleteItem(int index)
{
    // ItemAt validates the index before anything is changed.
    TGIFItem* item = ItemAt(index);
    // The count is the item and those after it, which the erase shifts down.
    CountSteps(FItems.size() - size_t(index));
    // The item leaves the vector before it is deleted, and FDeleting lets RemoveItem, called from
    // its destructor, return without searching.
    FItems.erase(FItems.begin() + index);
    // Its destructor asks this list to let it go: nothing to search for.
    FDeleting = item;
    delete item;
    FDeleting = nullptr;
}

void TGIFList::ClearItems()
{
    // The items go from the first to the last, as deleting position 0 over
    // and over would, but the list is emptied at once: each destructor then
    // finds nothing to take out, and freeing stays linear in the items.
    std::vector<TGIFItem*> items;
    items.swap(FItems);
    CountSteps(items.size());
    for (TGIFItem* item : items)
        delete item;
}

// Called from a frame's destructor; an item not in the list leaves it unchanged.
void TGIFList::RemoveItem(TGIFItem* item)
{
    if (item == FDeleting)
        return;
    // From the end: items are mostly taken out from there.
    const auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    // The items the search passes from the end are those the removal
    // shifts.
    CountSteps(size_t(it - FItems.rbegin()) + 1);
    // std::next(it).base() turns the reverse iterator into a forward one at the same element.
    if (it != FItems.rend())
        FItems.erase(std::next(it).base());
}

void TGIFList::ReportWarning(int severity, const std::string& message)
{
    if (FImage)
        FImage->ReportWarning(this, severity, message);
}

void TGIFList::SaveItems(TStream& stream)
{
    // Items are written in list order, which is the frame order in the saved stream.
    for (TGIFItem* item : FItems)
        item->SaveToStream(stream);
}

// The static cast relies on the image's frame list holding only TGIFSubImage items; ItemAt still
// checks the index.
TGIFSubImage* TGIFImageList::FrameAt(int index) const { return static_cast<TGIFSubImage*>(ItemAt(index)); }

TGIFExtension* TGIFExtensionList::ExtensionAt(int index) const
{
    return static_cast<TGIFExtension*>(ItemAt(index));
}

// ---------------------------------------------------------------------------
// TGIFHeader

TGIFHeader::TGIFHeader(TGIFImage* image) : TGIFItem(image)
{
    // The map is created before ClearHeader, which clears its colours.
    FGlobalMap = std::make_unique<TGIFGlobalColorMap>(this);
    ClearHeader();
}

// The colour map goes in the body, before the base destructor runs.
TGIFHeader::~TGIFHeader() { FGlobalMap.reset(); }

void TGIFHeader::ClearHeader()
{
    FGlobalMap->ClearColors();
    // All descriptor bytes become 0, among them the width at offset 0 and the height at offset 2.
    FScreenDescriptor.fill(0);
}

// From another header both map and descriptor are copied; from a bare colour map the header is
// cleared and only the colours are taken; any other source goes to the base class.
void TGIFHeader::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (auto* header = dynamic_cast<const TGIFHeader*>(source)) {
        FGlobalMap->Assign(header->FGlobalMap.get());
        FScreenDescriptor = header->FScreenDescriptor;
        return;
    }
    if (auto* map = dynamic_cast<const TGIFColorMap*>(source)) {
        ClearHeader();
        FGlobalMap->Assign(map);
        return;
    }
    TPersistent::Assign(source);
}

uint8_t TGIFHeader::RequiredVersion() const
{
    // A sorted global table or a non-zero aspect ratio requires version 2; otherwise version 1 is
    // enough.
    return (FGlobalMap->Sorted() || AspectRatio() != 0) ? 2 : 1;
}

// The colour is looked up in the global table at the header's background index.
TColor TGIFHeader::BackgroundColor() { return FGlobalMap->ColorAt(BackgroundIndex()); }

// The value is cut to 16 bits and stored little-endian: 300 becomes the bytes 0x2C, 0x01. Callers
// such as SetWidth check the range first.
void TGIFHeader::StoreWidth(int value) { PutLE16(&FScreenDescriptor[0], uint16_t(value)); }
void TGIFHeader::StoreHeight(int value) { PutLE16(&FScreenDescriptor[2], uint16_t(value)); }

// ---------------------------------------------------------------------------
// TGIFSubImage

TGIFSubImage::TGIFSubImage(TGIFImage* image) : TGIFItem(image)
{
    FLocalMap = std::make_unique<TGIFLocalColorMap>(this);
    // Byte 0 is the GIF image separator; left, top, width and height follow as 16-bit fields at
    // offsets 1, 3, 5 and 7, and the packed flags sit at 9.
    FDescriptor[0] = 0x2C;
    FFrameExtensions = std::make_unique<TGIFExtensionList>(image, this);
}

TGIFSubImage::~TGIFSubImage()
{
    // While the list itself deletes the frame, RemoveItem returns at once; otherwise the frame is
    // searched out of the image's list.
    if (FImage && FImage->FFrames)
        FImage->FFrames->RemoveItem(this);
    ClearFrame();
    FFrameExtensions.reset();
    FLocalMap.reset();
    FPaletteHandle.reset();
}

void TGIFSubImage::ClearFrame()
{
    FFrameExtensions->ClearItems();
    FLocalMap->ClearColors();
    FreePixels();
    // Height and width become 0 directly: a descriptor read from a file may
    // hold bounds that the checked setter refuses, and clearing (also from
    // the destructor) must not fail.
    PutLE16(&FDescriptor[7], 0);
    PutLE16(&FDescriptor[5], 0);
    FIsTransparent = false;
    FControlExtension = nullptr;
    DropRenderedBitmap();
    DropMask();
}

// A frame counts as empty with no buffer, a zero pixel count, or either side 0.
bool TGIFSubImage::IsEmpty() const { return !FPixels || FPixelCount == 0 || Width() == 0 || Height() == 0; }

uint16_t TGIFSubImage::GetFrameBound(int code) const
{
    // Codes 1 to 4 select left, top, width and height; any other code reads as 0.
    switch (code) {
    case 1:
        return GetLE16(&FDescriptor[1]);
    case 2:
        return GetLE16(&FDescriptor[3]);
    case 3:
        return GetLE16(&FDescriptor[5]);
    case 4:
        return GetLE16(&FDescriptor[7]);
    default:
        return 0;
    }
}

void TGIFSubImage::SetFrameBound(int code, int value)
{
    // All four bounds are read so one change can go through SetFrameBounds and its checks; an
    // unknown code changes nothing.
    int left = Left(), top = Top(), width = Width(), height = Height();
    switch (code) {
    case 1:
        left = value;
        break;
    case 2:
        top = value;
        break;
    case 3:
        width = value;
        break;
    case 4:
        height = value;
        break;
    default:
        return;
    }
    SetFrameBounds(left, top, width, height);
}

// Example: left 65000 with width 600 reaches 65600 and is refused. Checks come before any write,
// so a refusal leaves the descriptor unchanged. Only a size change drops the rendered bitmap and
// mask and reallocates pixels; moving a frame keeps its pixels.
void TGIFSubImage::SetFrameBounds(int left, int top, int width, int height, bool clearPixels)
{
    // Edges must fit the 16-bit fields of the frame and of the logical
    // screen that has to hold it; the pixel buffer must stay allocatable.
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + int64_t(width) > 65535 ||
        top + int64_t(height) > 65535)
        RaiseGIFError("Invalid image dimensions");
    if (width > 0 && height > 0)
        CheckImageDimensions(width, height);

    const bool resized = width != Width() || height != Height();
    PutLE16(&FDescriptor[1], uint16_t(left));
    PutLE16(&FDescriptor[3], uint16_t(top));
    PutLE16(&FDescriptor[5], uint16_t(width));
    PutLE16(&FDescriptor[7], uint16_t(height));
    if (resized) {
        DropRenderedBitmap();
        DropMask();
        AllocatePixels(clearPixels);
    }
    if (!FImage)
        return;
    bool warned = false;
    // The descriptor is already written, so SetWidth's own check against every frame accepts this
    // frame's new right edge.
    if (FImage->GetWidth() < left + width) {
        // A screen still at 0 just grows silently; one already sized gets a warning. Example: a
        // 100-wide screen and a frame at left 50, width 80 grow the screen to 130 with both
        // warnings.
        if (FImage->GetWidth() > 0) {
            ReportWarning(1, "Image width too small for contained frames");
            warned = true;
        }
        FImage->SetWidth(left + width);
    }
    if (FImage->GetHeight() < top + height) {
        if (FImage->GetHeight() > 0) {
            ReportWarning(1, "Image height too small for contained frames");
            warned = true;
        }
        FImage->SetHeight(top + height);
    }
    if (warned)
        ReportWarning(1, "Image exceeds Logical Screen size");
}

TRect TGIFSubImage::FrameRect() const { return Bounds(Left(), Top(), Width(), Height()); }

void TGIFSubImage::SetInterlaceFlag(bool on)
{
    // Bit 0x40 of the packed byte is the interlace flag.
    if (on)
        FDescriptor[9] |= 0x40;
    else
        FDescriptor[9] &= static_cast<uint8_t>(~0x40);
}

void TGIFSubImage::PackFlags()
{
    // Only bits 0x58 survive, including the interlace flag; the local-table flag, sort flag and
    // size field are rebuilt from the map.
    uint8_t p = FDescriptor[9] & 0x58;
    if (FLocalMap->Count() > 0) {
        p |= 0x80;
        if (FLocalMap->Sorted())
            p |= 0x20;
        // The size field holds bits per pixel minus one: a 4-bit local table gives 3, so the byte
        // becomes 0x83 plus any kept bits.
        p |= static_cast<uint8_t>((FLocalMap->BitsPerPixel() - 1) & 7);
    }
    FDescriptor[9] = p;
}

TGIFColorMap* TGIFSubImage::ActiveColorMap() const
{
    // A non-empty local table wins; otherwise a non-empty global table; failing both, the empty
    // local table is returned.
    if (FLocalMap->Count() == 0 && FImage && FImage->GlobalColorMap()->Count() > 0)
        return FImage->GlobalColorMap();
    return FLocalMap.get();
}

uint8_t TGIFSubImage::RequiredVersion() const
{
    // A sorted local table needs version 2 at once; otherwise the highest version any frame
    // extension asks for is used.
    if (FLocalMap->Sorted())
        return 2;
    uint8_t v = 1;
    for (int i = 0; i < FFrameExtensions->ItemCount(); ++i)
        v = std::max(v, FFrameExtensions->ItemAt(i)->RequiredVersion());
    return v;
}

void TGIFSubImage::AllocatePixels(bool zeroed)
{
    // The old buffer is always freed, so a zero-area frame ends with no buffer and a pixel count
    // of 0.
    FreePixels();
    const int64_t count = int64_t(Width()) * Height();
    if (count == 0)
        return;
    CheckImageDimensions(Width(), Height());
    // Bytes are left uninitialised unless zeroed is set.
    FPixels = std::make_unique_for_overwrite<uint8_t[]>(size_t(count));
    if (zeroed)
        std::memset(FPixels.get(), 0, size_t(count));
    FPixelCount = static_cast<int>(count);
}

void TGIFSubImage::FreePixels()
{
    FPixels.reset();
    FPixelCount = 0;
}

void TGIFSubImage::EnsurePixels()
{
    // The buffer is created on first use; a zero-area frame still gets none and raises.
    if (!FPixels)
        AllocatePixels();
    if (FPixelCount == 0)
        RaiseGIFError("Image is empty");
}

uint8_t* TGIFSubImage::ScanlineAt(int y)
{
    if (y < 0 || y >= Height())
        RaiseGIFError("Invalid pixel coordinates");
    EnsurePixels();
    // Rows are stored one after another, so row y starts y times Width bytes in.
    return FPixels.get() + size_t(y) * size_t(Width());
}

uint8_t TGIFSubImage::PixelAt(int x, int y)
{
    // Only x is checked here; ScanlineAt checks y.
    if (x < 0 || x >= Width())
        RaiseGIFError("Invalid pixel coordinates");
    return ScanlineAt(y)[x];
}

// Lookup order: the rendered bitmap's palette, the cached handle, the web palette when dithering,
// one built from the local table, then the image's palette. Handles made here are kept in
// FPaletteHandle.
HPALETTE TGIFSubImage::PaletteHandle()
{
    if (FRenderedBitmap) {
        if (HPALETTE p = FRenderedBitmap->GetPalette())
            return p;
    }
    if (FPaletteHandle)
        return FPaletteHandle;
    if (FImage && FImage->DoesDither()) {
        FPaletteHandle = WebSafePalette();
        return FPaletteHandle;
    }
    if (FLocalMap->Count() > 0) {
        FPaletteHandle = FLocalMap->CreatePaletteHandle();
        return FPaletteHandle;
    }
    return FImage ? FImage->GetPalette() : nullptr;
}

void TGIFSubImage::SetPaletteHandle(HPALETTE handle)
{
    // Setting the same handle again does nothing.
    if (handle == FPaletteHandle)
        return;
    FPaletteHandle = std::move(handle);
    // The rendered bitmap is only dropped, and the image only told, when its palette entries
    // differ from the new ones.
    if (FRenderedBitmap && !SamePaletteEntries(FRenderedBitmap->GetPalette(), FPaletteHandle)) {
        DropRenderedBitmap();
        if (FImage) {
            FImage->PaletteModified = true;
            FImage->Changed(this);
        }
    }
}

void TGIFSubImage::EncodePixels(TStream& stream)
{
    int bitsPerPixel;
    int colorCount;
    if (FLocalMap->Count() > 0) {
        bitsPerPixel = FLocalMap->BitsPerPixel();
        colorCount = FLocalMap->Count();
    } else {
        // Without a local table, the bit depth comes from the frame list and the colour count is a
        // full power of two.
        bitsPerPixel = FImage ? FImage->FFrames->SavingBitsPerPixel() : 0;
        colorCount = 1 << bitsPerPixel;
    }
    // A transparent index past the table, which other encoders use when
    // every entry is taken, is written as it stands: the codes grow to hold
    // it. Without a pixel of that index nothing changes.
    int transparentPastTable = -1;
    if (FIsTransparent && FControlExtension && FPixels) {
        const int index = FControlExtension->TransparentIndex();
        if (index >= colorCount && std::memchr(FPixels.get(), index, size_t(FPixelCount))) {
            transparentPastTable = index;
            // Example: a 16-colour local table (4 bits) and transparent index 16 that some pixel
            // uses: bitsPerPixel becomes BitsForColorCount(17) if that exceeds 4.
            bitsPerPixel = std::max(bitsPerPixel, BitsForColorCount(index + 1));
        }
    }
    LZWEncodeFrame(stream, FPixels.get(), Width(), Height(), IsInterlaced(), bitsPerPixel, colorCount,
                   transparentPastTable, [this](const std::string& message) { ReportWarning(1, message); });
}

void TGIFSubImage::DecodePixels(TStream& stream)
{
    // The decoder sets every pixel: those the data does not reach get the
    // fill value.
    AllocatePixels(false);
    // Pixels the data does not reach get the transparent index on a transparent frame, otherwise
    // index 0.
    const uint8_t fill = (FIsTransparent && FControlExtension) ? FControlExtension->TransparentIndex() : 0;
    // A zero-area frame has no buffer, so the decoder is given 0 by 0.
    LZWDecodeFrame(stream, FPixels.get(), FPixels ? Width() : 0, FPixels ? Height() : 0, IsInterlaced(), fill,
                   [this](const std::string& message) { ReportWarning(1, message); });
}

// Replaces any rendered bitmap with a new, empty one.
void TGIFSubImage::ResetRenderedBitmap() { FRenderedBitmap = std::make_unique<TBitmap>(); }

void TGIFSubImage::DropRenderedBitmap() { FRenderedBitmap.reset(); }

void TGIFSubImage::DropMask()
{
    FMaskBitmap.reset();
    // Marking the mask stale makes HasTransparencyMask rebuild it on the next query.
    FMaskStale = true;
}

bool TGIFSubImage::HasTransparencyMask()
{
    // For a transparent frame with a stale mask the rendered bitmap is dropped and requested
    // again; the answer is whether a mask bitmap is held afterwards.
    if (FMaskStale && FIsTransparent) {
        DropRenderedBitmap();
        RenderedBitmap();
    }
    return FMaskBitmap != nullptr;
}

void TGIFSubImage::AssignTo(TPersistent* dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        // The cast lets the bitmap be rendered and cached while copying from a const frame.
        bitmap->Assign(const_cast<TGIFSubImage*>(this)->RenderedBitmap());
        return;
    }
    TGIFItem::AssignTo(dest);
}

// ---------------------------------------------------------------------------
// TGIFImage

TGIFImage::TGIFImage()
{
    // Both are created before ClearImage, which uses each of them.
    FFrames = std::make_unique<TGIFImageList>(this);
    FScreenHeader = std::make_unique<TGIFHeader>(this);
    ClearImage();
}

TGIFImage::~TGIFImage()
{
    // Painters are stopped before the frames they may use are freed.
    StopPainters();
    {
        std::lock_guard<std::recursive_mutex> lock(FPainterListLock);
        FPainterList.clear();
    }
    // Frames and header go before the other members, which their destructors still reach.
    ClearImage();
    // Frames and header go before the other members, which their
    // destructors still reach.
    FFrames.reset();
    FScreenHeader.reset();
    FCompositeBitmap.reset();
    FPaletteHandle.reset();
}

void TGIFImage::ReportWarning(TPersistent* sender, int severity, const std::string& message)
{
    // Without a handler warnings are dropped.
    if (OnGIFWarning)
        OnGIFWarning(sender, severity, message);
}

void TGIFImage::ClearImage()
{
    // Painters stop and the composite goes before the frames are deleted.
    StopPainters();
    DropCompositeBitmap();
    FFrames->ClearItems();
    FScreenHeader->FGlobalMap->ClearColors();
    FScreenHeader->StoreWidth(0);
    FScreenHeader->StoreHeight(0);
    // Repacking after the global table is cleared brings the header flags in line with the now
    // empty table.
    FScreenHeader->PackFlags();
    SetPalette(nullptr);
}

// A frame of this image not yet listed is taken as it stands; any other TGraphic is wrapped in a
// new frame, deleted again if its assignment throws. Anything else raises.
int TGIFImage::AppendFrame(TPersistent* source)
{
    TGIFSubImage* frame = nullptr;
    if (auto* sub = dynamic_cast<TGIFSubImage*>(source)) {
        // A frame of another image, or one already listed, would end up with
        // two owners.
        if (sub->Image() != this || FFrames->IndexOf(sub) >= 0)
            RaiseGIFError("Object type not supported for operation");
        frame = sub;
    } else if (dynamic_cast<TGraphic*>(source)) {
        frame = new TGIFSubImage(this);
        try {
            frame->Assign(source);
        } catch (...) {
            delete frame;
            throw;
        }
    } else {
        RaiseGIFError("Object type not supported for operation");
    }
    const int index = FFrames->AppendItem(frame);
    DropCompositeBitmap();
    Changed(this);
    return index;
}

int TGIFImage::AppendBitmap(std::unique_ptr<TBitmap> bitmap)
{
    auto frame = std::make_unique<TGIFSubImage>(this);
    frame->AssignBitmap(std::move(bitmap));
    // The unique_ptr keeps ownership until AppendItem has the frame, then lets it go to the list.
    const int index = FFrames->AppendItem(frame.get());
    frame.release();
    DropCompositeBitmap();
    Changed(this);
    return index;
}

void TGIFImage::SetWidth(int value)
{
    if (value < 0 || value > 65535)
        RaiseGIFError("Invalid image dimensions");
    // Every frame's right edge must fit: a frame at left 10, width 50 refuses 59 and accepts 60.
    for (int i = 0; i < FFrames->ItemCount(); ++i) {
        const TGIFSubImage* frame = FFrames->FrameAt(i);
        if (value < frame->Left() + frame->Width())
            RaiseGIFError("Image width too small for contained frames");
    }
    // Only a real change drops the composite and notifies.
    if (value != GetWidth()) {
        FScreenHeader->StoreWidth(value);
        DropCompositeBitmap();
        Changed(this);
    }
}

void TGIFImage::SetHeight(int value)
{
    if (value < 0 || value > 65535)
        RaiseGIFError("Invalid image dimensions");
    for (int i = 0; i < FFrames->ItemCount(); ++i) {
        const TGIFSubImage* frame = FFrames->FrameAt(i);
        if (value < frame->Top() + frame->Height())
            RaiseGIFError("Image height too small for contained frames");
    }
    if (value != GetHeight()) {
        FScreenHeader->StoreHeight(value);
        DropCompositeBitmap();
        Changed(this);
    }
}

uint8_t TGIFImage::FileVersion() const
{
    // An image with no frames has version 0.
    if (FFrames->ItemCount() == 0)
        return 0;
    uint8_t v = FScreenHeader->RequiredVersion();
    // Scanning stops once version 2 is reached, the highest this code returns.
    for (int i = 0; i < FFrames->ItemCount() && v < 2; ++i)
        v = std::max(v, FFrames->FrameAt(i)->RequiredVersion());
    return v;
}

int TGIFImage::ColorResolution() const
{
    int r = FScreenHeader->ColorResolution();
    for (int i = 0; i < FFrames->ItemCount(); ++i)
        r = std::max(r, FFrames->FrameAt(i)->ColorResolution());
    return r;
}

int TGIFImage::BitsPerPixel() const
{
    int b = FScreenHeader->BitsPerPixel();
    for (int i = 0; i < FFrames->ItemCount(); ++i)
        b = std::max(b, FFrames->FrameAt(i)->BitsPerPixel());
    return b;
}

bool TGIFImage::DoesDither() const
{
    // Automatic dithering dithers only for a screen of 256 colours or fewer,
    // which no display the program runs on is.
    return (FPaintOptions & gpoDither) && !(FPaintOptions & gpoAutoDither);
}

HPALETTE TGIFImage::GetPalette()
{
    // Frame 0's PaletteHandle can fall back to this method, so a nested call raises instead of
    // recursing forever.
    if (FInPaletteQuery)
        RaiseGIFError("No global or local color table defined");
    FInPaletteQuery = true;
    // The guard clears the flag on every exit, including exceptions.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FInPaletteQuery};

    if (FCompositeBitmap) {
        if (HPALETTE p = FCompositeBitmap->GetPalette())
            return p;
    }
    if (FPaletteHandle)
        return FPaletteHandle;
    if (DoesDither()) {
        FPaletteHandle = WebSafePalette();
        return FPaletteHandle;
    }
    if (GlobalColorMap()->Count() > 0) {
        FPaletteHandle = GlobalColorMap()->CreatePaletteHandle();
        return FPaletteHandle;
    }
    if (FFrames->ItemCount() == 0)
        return nullptr;
    // Last resort: the first frame's palette.
    return FFrames->FrameAt(0)->PaletteHandle();
}

void TGIFImage::SetPalette(HPALETTE handle)
{
    if (handle == FPaletteHandle)
        return;
    FPaletteHandle = std::move(handle);
    // As with frames, the composite goes only when its palette entries differ.
    if (FCompositeBitmap && !SamePaletteEntries(FCompositeBitmap->GetPalette(), FPaletteHandle)) {
        DropCompositeBitmap();
        PaletteModified = true;
        Changed(this);
    }
}

namespace {

// A composite bitmap whose change event is the image's change notification;
// with `blank`, also the image's palette and the logical screen's size.
std::unique_ptr<TBitmap> NewCompositeBitmap(TGIFImage& image, bool blank)
{
    // Frame bounds can grow the screen past what the unit allocates.
    if (blank)
        CheckImageDimensions(image.GetWidth(), image.GetHeight());
    auto bitmap = std::make_unique<TBitmap>();
    // The lambda holds the image by reference; the bitmap is owned by FCompositeBitmap and does
    // not outlive it.
    bitmap->OnChange = [&image](TPersistent*) { image.Changed(&image); };
    if (blank) {
        // The palette is set before the size.
        bitmap->SetPalette(image.GetPalette());
        bitmap->SetSize(image.GetWidth(), image.GetHeight());
    }
    return bitmap;
}

}  // namespace

// With no frames the result is null. A cached composite is caught up and returned; otherwise frame
// 0's rendered bitmap is copied when it covers the screen exactly, or drawn at its place on a
// blank screen-sized bitmap.
TBitmap* TGIFImage::CompositeBitmap()
{
    if (FFrames->ItemCount() == 0)
        return nullptr;
    if (FCompositeBitmap) {
        // A player that keeps only the part on screen up to date draws
        // the rest first.
        CatchUpComposite();
        return FCompositeBitmap.get();
    }
    TGIFSubImage* frame0 = FFrames->FrameAt(0);
    const bool sameSize = frame0->Width() == GetWidth() && frame0->Height() == GetHeight();
    auto bitmap = NewCompositeBitmap(*this, !sameSize);
    if (sameSize) {
        bitmap->Assign(frame0->RenderedBitmap());
    } else if (!bitmap->GetEmpty()) {
        TCanvas canvas(*bitmap);
        frame0->DrawFrame(canvas, canvas.BoundsRect(), false, false);
    }
    FCompositeBitmap = std::move(bitmap);
    return FCompositeBitmap.get();
}

TBitmap* TGIFImage::PrepareCompositeBitmap()
{
    // Creates a blank screen-sized bitmap without drawing any frame.
    if (!FCompositeBitmap)
        FCompositeBitmap = NewCompositeBitmap(*this, true);
    return FCompositeBitmap.get();
}

void TGIFImage::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    // Assigning null clears the image.
    if (!source) {
        ClearImage();
        return;
    }
    if (auto* other = dynamic_cast<const TGIFImage*>(source)) {
        ClearImage();
        // The source's progress and warning handlers are borrowed only for the copy and are
        // cleared afterwards, on success and on failure.
        OnProgress = other->OnProgress;
        OnGIFWarning = other->OnGIFWarning;
        Progress(this, TProgressStage::psStarting, 0, false, TRect{}, "Copying...");
        try {
            FScreenHeader->Assign(other->FScreenHeader.get());
            FPainterPriority = other->FPainterPriority;
            FBackgroundColorOverride = other->FBackgroundColorOverride;
            FPaintOptions = other->FPaintOptions;
            FColorReductionMode = other->FColorReductionMode;
            FDitherMethod = other->FDitherMethod;
            FStillFrameIndex = other->FStillFrameIndex;
            OnAnimationStart = other->OnAnimationStart;
            OnFrameDraw = other->OnFrameDraw;
            OnFrameDrawn = other->OnFrameDrawn;
            OnAnimationLoop = other->OnAnimationLoop;
            OnAnimationEnd = other->OnAnimationEnd;
            const int count = other->FFrames->ItemCount();
            for (int i = 0; i < count; ++i) {
                auto* frame = new TGIFSubImage(this);
                try {
                    frame->Assign(other->FFrames->FrameAt(i));
                    AppendFrame(frame);
                } catch (...) {
                    delete frame;
                    throw;
                }
                // Example with 3 frames: progress goes 33, 67, 100.
                Progress(this, TProgressStage::psRunning, static_cast<uint8_t>(Round((i + 1) * 100.0L / count)),
                         false, TRect{}, "Copying...");
            }
        } catch (...) {
            Progress(this, TProgressStage::psEnding, 0, false, TRect{}, "Copying...");
            OnProgress = nullptr;
            OnGIFWarning = nullptr;
            throw;
        }
        Progress(this, TProgressStage::psEnding, 100, false, TRect{}, "Copying...");
        OnProgress = nullptr;
        OnGIFWarning = nullptr;
        return;
    }
    ClearImage();
    auto* frame = new TGIFSubImage(this);
    try {
        frame->Assign(source);
    } catch (const EConvertError&) {
        delete frame;
        TGraphic::Assign(source);
        return;
    } catch (...) {
        delete frame;
        throw;
    }
    AppendFrame(frame);
}

void TGIFImage::AssignTo(TPersistent* dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        // Gets the composite bitmap, which is null when there are no frames.
        bitmap->Assign(const_cast<TGIFImage*>(this)->CompositeBitmap());
        return;
    }
    TGraphic::AssignTo(dest);
}

void TGIFImage::LoadFromClipboardFormat(unsigned format, const std::vector<uint8_t>& data, const HPALETTE& palette)
{
    // Data in this format is read as a complete GIF stream.
    if (format == GIFClipboardFormat) {
        TMemoryStream stream(data);
        LoadFromStream(stream);
        return;
    }
    // A bitmap is loaded, given the palette when one is passed, and assigned as the single frame.
    if (format == CF_BITMAP) {
        TBitmap bitmap;
        TMemoryStream stream(data);
        bitmap.LoadFromStream(stream);
        if (palette)
            bitmap.SetPalette(palette);
        Assign(&bitmap);
        return;
    }
    RaiseGIFError("Format de Presse-papiers non supporté");
}

}  // namespace qv
