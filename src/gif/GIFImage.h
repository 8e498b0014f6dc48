#pragma once
// The in-memory GIF document: header (logical screen and global colour map),
// frames with their pixels, local colour maps and extensions, and the image
// itself as a platform graphic.
//
// Ownership: the image owns its header and its frame list; the frame list
// owns its frames; a frame owns its local map, extension list, pixels,
// rendered bitmap and mask; an extension list owns its extensions. Every item
// knows its owner image for its whole life, and freeing a frame or an
// extension directly takes it out of its list first.

#include "gif/GIFTypes.h"
#include "gif/GIFUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Palette.h"
#include "platform/system/LittleEndian.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

class TGIFImage;
class TGIFSubImage;
class TGIFHeader;
class TGIFExtension;
class TGIFGraphicControlExtension;
class TGIFPainter;

// Warning handler: (sender, severity, message). Every warning of the unit has
// severity 1.
using TGIFWarning = std::function<void(TPersistent* sender, int severity, const std::string& message)>;

// ---------------------------------------------------------------------------
// Items and lists

// Any part of a GIF that is written as a block.
class TGIFItem : public TPersistent {
public:
    explicit TGIFItem(TGIFImage* image) : FImage(image) {}
    const char* ClassName() const override { return "TGIFItem"; }

    // 1 needs "87a", 2 needs "89a".
    virtual uint8_t RequiredVersion() const { return 1; }
    virtual void ReportWarning(int severity, const std::string& message);
    virtual void SaveToStream(TStream& stream) = 0;
    virtual void LoadFromStream(TStream& stream) = 0;

    TGIFImage* Image() const { return FImage; }

protected:
    TGIFImage* FImage;
};

// Ordered list of items that it owns. Positions are 0-based; a position
// outside the list raises EListError "Indice de liste hors limites (%d)".
class TGIFList : public TPersistent {
public:
    explicit TGIFList(TGIFImage* image) : FImage(image) {}
    ~TGIFList() override;
    const char* ClassName() const override { return "TGIFList"; }

    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TGIFItem* ItemAt(int index) const;
    int AppendItem(TGIFItem* item);
    int IndexOf(const TGIFItem* item) const;
    void MoveItem(int fromIndex, int toIndex);
    void DeleteItem(int index);
    void ClearItems();
    // Takes the item out without freeing it; nothing when it is not listed.
    void RemoveItem(TGIFItem* item);

    virtual void ReportWarning(int severity, const std::string& message);
    virtual void SaveItems(TStream& stream);
    virtual void LoadItems(TStream& stream, TPersistent* parent) = 0;

    TGIFImage* Image() const { return FImage; }

    // The positions that the lists' operations have visited or moved, all
    // lists together: one per item appended, read or freed, one per item a
    // search passes and one per item a removal or a move shifts. Work of
    // the lists that grows with the square of the items shows here on any
    // machine, where its time would depend on the machine.
    static uint64_t Steps() { return FSteps.load(std::memory_order_relaxed); }

protected:
    static void CountSteps(size_t n) { FSteps.fetch_add(n, std::memory_order_relaxed); }

    TGIFImage* FImage;
    std::vector<TGIFItem*> FItems;

private:
    // The item DeleteItem is freeing, already out of the list.
    TGIFItem* FDeleting = nullptr;
    static inline std::atomic<uint64_t> FSteps{0};
};

class TGIFImageList : public TGIFList {
public:
    using TGIFList::TGIFList;
    const char* ClassName() const override { return "TGIFImageList"; }
    TGIFSubImage* FrameAt(int index) const;
    void SaveItems(TStream& stream) override;
    void LoadItems(TStream& stream, TPersistent* parent) override;

    // A frame being read claims its pixels here before they are allocated:
    // "Invalid image dimensions" when the frames read from the stream would
    // together hold more than the unit accepts for a stream of that size.
    void ClaimReadPixels(int64_t pixels, TStream& stream);
    // The image's bits per pixel, which frames without a local table are
    // written with; worked out once per save.
    int SavingBitsPerPixel() const;

private:
    bool FLoading = false;
    int64_t FLoadedPixels = 0;    // pixels of the frames read so far
    int64_t FLoadStreamSize = 0;
    int FSavingBitsPerPixel = -1; // -1 outside SaveItems
};

class TGIFExtensionList : public TGIFList {
public:
    TGIFExtensionList(TGIFImage* image, TGIFSubImage* frame) : TGIFList(image), FFrame(frame) {}
    const char* ClassName() const override { return "TGIFExtensionList"; }
    TGIFExtension* ExtensionAt(int index) const;
    void LoadItems(TStream& stream, TPersistent* parent) override;
    TGIFSubImage* Frame() const { return FFrame; }

private:
    TGIFSubImage* FFrame;
};

// ---------------------------------------------------------------------------
// Colour maps

// One histogram pair of the use optimisation: (use count, index before the sort).
struct TUsageCount {
    int32_t Count = 0;
    int32_t Index = 0;
};
using TColorHistogram = std::array<TUsageCount, 256>;
using TColorIndexTable = std::array<uint8_t, 256>;

// A GIF colour table: at most 256 entries of red, green, blue.
class TGIFColorMap : public TPersistent {
public:
    TGIFColorMap() = default;
    ~TGIFColorMap() override = default;
    const char* ClassName() const override { return "TGIFColorMap"; }

    void ClearColors();
    void GrowCapacity(int n);
    int AppendColor(TColor color);
    int AppendUniqueColor(TColor color);
    int FindColor(TColor color) const;
    void RemoveColor(int index);
    TColor ColorAt(int index);
    int BitsPerPixel() const { return BitsForColorCount(FColorCount); }
    int Count() const { return FColorCount; }
    bool Sorted() const { return FSorted; }
    // Entry i is the bytes red, green, blue at 3 * i; FAllocated entries.
    const uint8_t* Entries() const { return FEntries.data(); }

    void ImportPaletteEntries(const HPALETTE& palette);
    void ImportRGBQuads(const uint8_t* quads, int n);
    // Colour table of a bitmap (the stand-in for a device context with a DIB
    // selected): up to 256 entries of its colour table.
    void ImportDIBColorTable(const TBitmap& bitmap);
    HPALETTE CreatePaletteHandle() const;

    void WriteTable(TStream& stream) const;
    void ReadTable(TStream& stream, int n);

    void Assign(const TPersistent* source) override;

    virtual void ReportWarning(int severity, const std::string& message) = 0;
    virtual void CountColorUse(TColorHistogram& histogram) = 0;
    virtual void RemapPixels(const TColorIndexTable& table) = 0;
    virtual bool SortByUse() = 0;
    virtual void ColorsChanged() = 0;

    std::vector<uint8_t> FEntries;  // FAllocated * 3 bytes
    int FColorCount = 0;
    int FAllocated = 0;
    bool FSorted = false;

protected:
    // The optimisation shared by both kinds of map.
    bool SortByUseShared();
    // Frames whose pixels refer to this map.
    virtual std::vector<TGIFSubImage*> UsingFrames() const = 0;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFHeader* header) : FHeader(header) {}
    ~TGIFGlobalColorMap() override;
    const char* ClassName() const override { return "TGIFGlobalColorMap"; }
    void ReportWarning(int severity, const std::string& message) override;
    void CountColorUse(TColorHistogram& histogram) override;
    void RemapPixels(const TColorIndexTable& table) override;
    bool SortByUse() override;
    void ColorsChanged() override;

protected:
    std::vector<TGIFSubImage*> UsingFrames() const override;

private:
    TGIFHeader* FHeader;
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage* frame) : FFrame(frame) {}
    ~TGIFLocalColorMap() override;
    const char* ClassName() const override { return "TGIFLocalColorMap"; }
    void ReportWarning(int severity, const std::string& message) override;
    void CountColorUse(TColorHistogram& histogram) override;
    void RemapPixels(const TColorIndexTable& table) override;
    bool SortByUse() override;
    void ColorsChanged() override;

protected:
    std::vector<TGIFSubImage*> UsingFrames() const override;

private:
    TGIFSubImage* FFrame;
};

// ---------------------------------------------------------------------------
// Header, frame, trailer

class TGIFHeader : public TGIFItem {
public:
    explicit TGIFHeader(TGIFImage* image);
    ~TGIFHeader() override;
    const char* ClassName() const override { return "TGIFHeader"; }

    void Assign(const TPersistent* source) override;
    uint8_t RequiredVersion() const override;
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;

    void ClearHeader();
    void PackFlags();
    TColor BackgroundColor();
    int BitsPerPixel() const { return FGlobalMap->BitsPerPixel(); }
    int ColorResolution() const { return BitsPerPixel() - 1; }

    int Width() const { return GetLE16(&FScreenDescriptor[0]); }
    int Height() const { return GetLE16(&FScreenDescriptor[2]); }
    void StoreWidth(int value);
    void StoreHeight(int value);
    uint8_t Packed() const { return FScreenDescriptor[4]; }
    uint8_t BackgroundIndex() const { return FScreenDescriptor[5]; }
    void SetBackgroundIndex(uint8_t value) { FScreenDescriptor[5] = value; }
    uint8_t AspectRatio() const { return FScreenDescriptor[6]; }
    void SetAspectRatio(uint8_t value) { FScreenDescriptor[6] = value; }

    // Width u16, height u16, packed, background index, aspect byte.
    std::array<uint8_t, 7> FScreenDescriptor{};
    std::unique_ptr<TGIFGlobalColorMap> FGlobalMap;
};

class TGIFSubImage : public TGIFItem {
public:
    explicit TGIFSubImage(TGIFImage* image);
    ~TGIFSubImage() override;
    const char* ClassName() const override { return "TGIFSubImage"; }

    // Makes a frame from another frame, a bitmap or another graphic (frame import).
    void Assign(const TPersistent* source) override;
    // The bitmap import of Assign for a bitmap the frame may keep: a 1-, 4-
    // or 8-bit bitmap becomes the frame's rendered bitmap itself rather than
    // a copy, and a deeper one is reduced without being copied first (it is
    // left at 24 bits per pixel, then dropped). No bitmap clears the frame.
    void AssignBitmap(std::unique_ptr<TBitmap> bitmap);
    uint8_t RequiredVersion() const override;
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;

    void ClearFrame();
    bool IsEmpty() const;
    // Codes: 1 left, 2 top, 3 width, 4 height; others give 0 / do nothing.
    uint16_t GetFrameBound(int code) const;
    void SetFrameBound(int code, int value);
    // Values outside 0..65535, or an edge past 65535, raise "Invalid image dimensions".
    // A new size gives new pixels, cleared unless the caller writes them all
    // next (clearPixels false).
    void SetFrameBounds(int left, int top, int width, int height, bool clearPixels = true);
    int Left() const { return GetFrameBound(1); }
    int Top() const { return GetFrameBound(2); }
    int Width() const { return GetFrameBound(3); }
    int Height() const { return GetFrameBound(4); }
    TRect FrameRect() const;

    void SetInterlaceFlag(bool on);
    bool IsInterlaced() const { return (FDescriptor[9] & 0x40) != 0; }
    uint8_t DescriptorPacked() const { return FDescriptor[9]; }
    void PackFlags();

    TGIFColorMap* ActiveColorMap() const;
    int BitsPerPixel() const { return FLocalMap->BitsPerPixel(); }
    int ColorResolution() const { return BitsPerPixel() - 1; }

    // Width x height bytes set to 0 (left as they come when `zeroed` is false,
    // for a caller that fills every one).
    void AllocatePixels(bool zeroed = true);
    void FreePixels();
    void EnsurePixels();
    uint8_t* ScanlineAt(int y);
    uint8_t PixelAt(int x, int y);
    uint8_t* Pixels() { return FPixels.get(); }
    const uint8_t* Pixels() const { return FPixels.get(); }

    HPALETTE PaletteHandle();
    void SetPaletteHandle(HPALETTE handle);

    // LZW image data: the encoder and the decoder of the frame's pixels.
    void EncodePixels(TStream& stream);
    void DecodePixels(TStream& stream);

    // Rendered bitmap and mask housekeeping.
    bool HasRenderedBitmap() const { return FRenderedBitmap != nullptr; }
    void ResetRenderedBitmap();
    void DropRenderedBitmap();
    void DropMask();
    bool HasTransparencyMask();

    // Frame rendering and drawing (done beside the colour reduction).
    TBitmap* RenderedBitmap();
    void RenderPlain(TBitmap& target);
    void RenderDithered(TBitmap& target);
    TRect ScaledFrameRect(const TRect& rect) const;
    void DrawFrame(TCanvas& canvas, const TRect& rect, bool tile, bool transparent);
    void PaintStretched(TCanvas& canvas, const TRect& rect, bool tile, bool transparent);

    // Animation optimiser steps on one frame.
    void MergeWithPrevious(TGIFSubImage* previous);
    void CropTransparentBorders();

    std::unique_ptr<TBitmap> FRenderedBitmap;
    // 1-bit mask: bit set where the pixel is transparent.
    std::unique_ptr<TBitmap> FMaskBitmap;
    bool FMaskStale = true;
    HPALETTE FPaletteHandle;
    std::unique_ptr<uint8_t[]> FPixels;
    int FPixelCount = 0;
    std::unique_ptr<TGIFLocalColorMap> FLocalMap;
    // Separator, left u16, top u16, width u16, height u16, packed.
    std::array<uint8_t, 10> FDescriptor{};
    std::unique_ptr<TGIFExtensionList> FFrameExtensions;
    bool FIsTransparent = false;
    TGIFGraphicControlExtension* FControlExtension = nullptr;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TGIFTrailer : public TGIFItem {
public:
    using TGIFItem::TGIFItem;
    const char* ClassName() const override { return "TGIFTrailer"; }
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;
};

// ---------------------------------------------------------------------------
// The document

class TGIFImage : public TGraphic {
public:
    TGIFImage();
    ~TGIFImage() override;
    const char* ClassName() const override { return "TGIFImage"; }

    void Assign(const TPersistent* source) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // Only this very image equals it.
    bool Equals(const TGraphic* graphic) const { return graphic == this; }
    bool GetEmpty() const override { return FFrames->ItemCount() == 0; }
    int GetWidth() const override { return FScreenHeader->Width(); }
    int GetHeight() const override { return FScreenHeader->Height(); }
    // Values below a frame's far edge raise "Image width/height too small for
    // contained frames"; values past 65535 raise "Invalid image dimensions".
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    HPALETTE GetPalette() override;
    void SetPalette(HPALETTE handle) override;
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    // Clipboard data: the bytes of a "GIF Image" block, or a bitmap.
    void LoadFromClipboardFormat(unsigned format, const std::vector<uint8_t>& data, const HPALETTE& palette);
    virtual void ReportWarning(TPersistent* sender, int severity, const std::string& message);

    void ClearImage();
    int AppendFrame(TPersistent* source);
    // A new frame made from a bitmap it may keep (TGIFSubImage::AssignBitmap),
    // appended as AppendFrame does.
    int AppendBitmap(std::unique_ptr<TBitmap> bitmap);
    uint8_t FileVersion() const;
    int ColorResolution() const;
    int BitsPerPixel() const;
    TColor BackgroundColor() { return FScreenHeader->BackgroundColor(); }
    TGIFColorMap* GlobalColorMap() const { return FScreenHeader->FGlobalMap.get(); }
    TGIFHeader* Header() const { return FScreenHeader.get(); }
    TGIFImageList* Frames() const { return FFrames.get(); }
    bool DoesDither() const;

    TBitmap* CompositeBitmap();
    TBitmap* PrepareCompositeBitmap();
    void DropCompositeBitmap();

    // Players (GIFPlayer.cpp).
    TGIFPainter* CreatePainter(TGIFPainter** cell, TCanvas& canvas, TGIFPaintOptions options, const TRect& rect);
    void DrawComposite(TCanvas& canvas, const TRect& rect);
    // Tells the player that draws on the composite which part of it the
    // canvas's clip shows when the composite is drawn into rect: only that
    // part is kept up to date at each frame. CatchUpComposite brings the
    // rest up to date.
    void ShowComposite(const TCanvas& canvas, const TRect& rect);
    void CatchUpComposite();
    void StopPainters();
    void StopDrawingPainter();
    void ResumePainters();
    // Animation optimiser.
    void OptimizeFrames(TOptimizeOptions options, TColorReductionMode reduction, TDitherMethod dither, int bits);

    bool FInDraw = false;
    bool FInPaletteQuery = false;
    std::unique_ptr<TGIFImageList> FFrames;
    std::unique_ptr<TGIFHeader> FScreenHeader;
    HPALETTE FPaletteHandle;
    std::recursive_mutex FPainterListLock;
    std::vector<TGIFPainter*> FPainterList;
    TGIFPaintOptions FPaintOptions = DefaultGIFPaintOptions;
    TColorReductionMode FColorReductionMode = crmWebPalette;
    int32_t FReductionBitCount = 8;
    TDitherMethod FDitherMethod = dtmNearest;
    uint8_t FEncoderKind = 0;
    TGIFWarning OnGIFWarning;
    // For a reader that shows the first frame alone: LoadFromStream stops
    // once that frame is read, leaving the stream after it; later frames
    // and the trailer are not read, so their damage goes unnoticed.
    bool FReadFirstFrameOnly = false;
    std::unique_ptr<TBitmap> FCompositeBitmap;
    TGIFPainter* FDrawingPainter = nullptr;
    TThreadPriority FPainterPriority = TThreadPriority::tpNormal;
    int32_t FSpeedPercent = 100;
    int32_t FStillFrameIndex = -1;
    TColor FBackgroundColorOverride = clNone;
    TGraphicNotifyEvent OnAnimationStart;
    TGraphicNotifyEvent OnFrameDraw;
    TGraphicNotifyEvent OnFrameDrawn;
    TGraphicNotifyEvent OnAnimationLoop;
    TGraphicNotifyEvent OnAnimationEnd;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// Clipboard format id of "GIF Image" blocks, and the platform's bitmap format.
extern const unsigned GIFClipboardFormat;
constexpr unsigned CF_BITMAP = 2;

// Raises "Invalid image dimensions" for sides or a pixel count that the unit
// refuses to allocate (see GIFMaxImageSide / GIFMaxImagePixels).
void CheckImageDimensions(int64_t width, int64_t height);
// Raises "Invalid image dimensions" when frames holding `pixels` pixels in all
// are more than one stream of `streamSize` bytes may bring (see
// GIFPixelsAnyStreamMayHold / GIFMaxPixelsPerDataByte / GIFMaxTotalPixels).
void CheckStreamPixels(int64_t pixels, int64_t streamSize);

}  // namespace qv
