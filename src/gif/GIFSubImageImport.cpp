// Making a GIF frame from another frame, a platform bitmap or another
// graphic: pixel indices, a local colour table and, for a source with
// transparency, a graphic control extension naming the transparent index.

#include "gif/GIFColorReduction.h"
#include "gif/GIFDIB.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Canvas.h"

#include <array>
#include <cstring>
#include <optional>

namespace qv {

namespace {

const char* const ConvertingMessage = "Converting...";

// Progress of one import through the owning image. The last report is sent
// also when an exception passes (with 0), once the first one was sent.
class TImportProgress {
public:
    TImportProgress(TGIFSubImage& frame, int height) : FFrame(frame), FHeight(height)
    {
        Report(TProgressStage::psStarting, 0, false);
        FStarted = true;
    }
    ~TImportProgress()
    {
        if (FStarted && !FDone) {
            try {
                Report(TProgressStage::psEnding, 0, Redraw());
            } catch (...) {
                // The failure that is passing matters more than this report.
            }
        }
    }
    void Row(int y)
    {
        if (y % 32 == 0 && FHeight > 0)
            Report(TProgressStage::psRunning, static_cast<uint8_t>(MulDiv(y, 100, FHeight)), false);
    }
    void Done()
    {
        FDone = true;
        Report(TProgressStage::psEnding, 100, Redraw());
    }

private:
    bool Redraw() const { return FFrame.Image() && FFrame.Image()->PaletteModified; }
    void Report(TProgressStage stage, uint8_t percent, bool redraw)
    {
        if (TGIFImage* image = FFrame.Image())
            image->Progress(&FFrame, stage, percent, redraw, TRect{}, ConvertingMessage);
    }

    TGIFSubImage& FFrame;
    int FHeight;
    bool FStarted = false;
    bool FDone = false;
};

// A. From another frame: an independent copy, extensions included.
void CopyFrame(TGIFSubImage& frame, const TGIFSubImage& source)
{
    frame.ClearFrame();
    if (source.IsEmpty())
        return;
    // The descriptor as it stands (left, top, width, height, packed flags).
    frame.FDescriptor = source.FDescriptor;
    frame.FIsTransparent = source.FIsTransparent;
    frame.AllocatePixels();
    if (source.Pixels() && frame.Pixels())
        std::memcpy(frame.Pixels(), source.Pixels(),
                    size_t(std::min(frame.FPixelCount, source.FPixelCount)));
    frame.FLocalMap->Assign(source.FLocalMap.get());
    if (source.FFrameExtensions->ItemCount() > 0) {
        // Through the file form, so that every extension is a new object and
        // the first control extension read becomes this frame's.
        TMemoryStream stream;
        source.FFrameExtensions->SaveItems(stream);
        stream.SetPosition(0);
        frame.FFrameExtensions->LoadItems(stream, &frame);
    }
    if (source.FRenderedBitmap) {
        frame.FRenderedBitmap = std::make_unique<TBitmap>();
        frame.FRenderedBitmap->Assign(source.FRenderedBitmap.get());
    }
}

// E. A mask of the frame's size: non-zero where the pixel is transparent.
void ApplyMask(TGIFSubImage& frame, TBitmap& mask)
{
    TGIFColorMap& map = *frame.FLocalMap;
    map.SortByUse();
    if (map.Count() == 0 || map.Count() == 256)
        return;
    const int transparent = map.AppendColor(clBlack);
    const int width = frame.Width();
    const int height = std::min(frame.Height(), mask.Height());
    TDIBReader reader(mask, pf8bit);
    bool used = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* m = reader.RowAddress(y);
        uint8_t* row = frame.ScanlineAt(y);
        for (int x = 0; x < std::min(width, mask.Width()); ++x)
            if (m[x] != 0) {
                row[x] = static_cast<uint8_t>(transparent);
                used = true;
            }
    }
    if (!used) {
        map.RemoveColor(transparent);
        return;
    }
    auto* control = new TGIFGraphicControlExtension(&frame);
    try {
        control->SetTransparentFlag(true);
        control->SetTransparentIndex(static_cast<uint8_t>(transparent));
    } catch (...) {
        delete control;
        throw;
    }
    frame.FFrameExtensions->AppendItem(control);
}

// C. 24-bit rows with the cache of the eight most recent colours.
struct TRecentColors {
    std::array<uint32_t, 8> Color{};
    std::array<int, 8> Index{-1, -1, -1, -1, -1, -1, -1, -1};
    int Position = 0;
};

void Import24BitRow(TGIFColorMap& map, TRecentColors& recent, const uint8_t* bgr, uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x, bgr += 3) {
        const uint32_t colour = uint32_t(bgr[2]) | (uint32_t(bgr[1]) << 8) | (uint32_t(bgr[0]) << 16);
        int found = -1;
        for (int k = 0, slot = recent.Position; k < 8; ++k, slot = (slot + 7) % 8) {
            if (recent.Index[size_t(slot)] < 0)
                break;
            if (recent.Color[size_t(slot)] == colour) {
                found = slot;
                break;
            }
        }
        if (found >= 0) {
            out[x] = static_cast<uint8_t>(recent.Index[size_t(found)]);
            recent.Position = found;
        } else {
            const int index = map.AppendUniqueColor(static_cast<TColor>(colour));
            out[x] = static_cast<uint8_t>(index);
            recent.Position = (recent.Position + 1) % 8;
            recent.Color[size_t(recent.Position)] = colour;
            recent.Index[size_t(recent.Position)] = index;
        }
    }
}

// B. From a platform bitmap; `owned`, when given, is the source itself,
// which the frame may keep or reduce in place.
void ImportBitmap(TGIFSubImage& frame, const TBitmap& source, std::unique_ptr<TBitmap> owned = nullptr)
{
    frame.ClearFrame();
    if (source.GetEmpty())
        return;
    const int width = source.Width();
    const int height = source.Height();
    // The pixels are written in full below; whatever stops the import
    // first clears the rows not written yet, as if they had been cleared
    // from the start.
    frame.SetFrameBounds(frame.Left(), frame.Top(), width, height, false);
    bool uncleared = true;
    int rowsWritten = 0;
    auto clearUnwritten = [&] {
        if (uncleared && frame.Pixels() && frame.FPixelCount == width * height && rowsWritten < height)
            std::memset(frame.ScanlineAt(rowsWritten), 0, size_t(height - rowsWritten) * size_t(width));
    };
    // Made outside the try, so that its last report (on a failure) comes
    // after the unwritten rows were cleared.
    std::optional<TImportProgress> progress;
    try {
        // The bitmap the pixels are read from becomes the frame's rendering.
        const TPixelFormat format = BitmapPixelFormatOf(source);
        std::unique_ptr<TBitmap> cached;
        if (format == pf1bit || format == pf4bit || format == pf8bit) {
            if (owned) {
                cached = std::move(owned);
            } else {
                cached = std::make_unique<TBitmap>();
                cached->Assign(&source);
            }
        } else {
            TGIFImage* image = frame.Image();
            // The reduction converts its source to 24 bits in place; the
            // caller's bitmap is only read, so a copy is reduced unless the
            // frame owns it.
            TBitmap copy;
            if (!owned)
                copy.Assign(&source);
            TBitmap& deep = owned ? *owned : copy;
            cached = ReduceBitmapColors(deep, image ? image->FColorReductionMode : crmWebPalette,
                                        image ? image->FDitherMethod : dtmNearest,
                                        image ? image->FReductionBitCount : 8, nullptr);
        }
        frame.FRenderedBitmap = std::move(cached);
        TBitmap& bitmap = *frame.FRenderedBitmap;
        TPixelFormat readFormat = BitmapPixelFormatOf(bitmap);
        if (readFormat != pf1bit && readFormat != pf4bit && readFormat != pf8bit && readFormat != pf24bit)
            readFormat = pf24bit;
        // Only 8-bit rows are sure to be written whole (a 24-bit row can stop
        // half-way at a full colour table): the others start cleared.
        if (readFormat != pf8bit) {
            frame.AllocatePixels();
            uncleared = false;
        }

        progress.emplace(frame, height);
        TDIBReader reader(bitmap, readFormat);
        TGIFColorMap& map = *frame.FLocalMap;
        if (readFormat == pf8bit)
            map.ImportDIBColorTable(bitmap);
        else if (readFormat == pf4bit || readFormat == pf1bit)
            map.ImportPaletteEntries(bitmap.GetPalette());
        TRecentColors recent;
        for (int y = 0; y < height; ++y) {
            progress->Row(y);
            const uint8_t* src = reader.RowAddress(y);
            uint8_t* dst = frame.ScanlineAt(y);
            switch (readFormat) {
            case pf8bit:
                std::memcpy(dst, src, size_t(width));
                break;
            case pf4bit:
                for (int x = 0; x < width; ++x)
                    dst[x] = static_cast<uint8_t>(x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 0x0F);
                break;
            case pf1bit:
                for (int x = 0; x < width; ++x)
                    dst[x] = static_cast<uint8_t>((src[x / 8] >> (7 - x % 8)) & 1);
                break;
            default:
                Import24BitRow(map, recent, src, dst, width);
                break;
            }
            rowsWritten = y + 1;
        }
        if (source.Transparent) {
            std::unique_ptr<TBitmap> mask = source.CreateMask();
            if (mask)
                ApplyMask(frame, *mask);
        }
        progress->Done();
    } catch (...) {
        clearUnwritten();
        throw;
    }
}

// D. From another graphic, through a 24-bit bitmap.
void ImportGraphic(TGIFSubImage& frame, const TGraphic& graphic)
{
    frame.ClearFrame();
    if (graphic.GetEmpty())
        return;
    TBitmap bitmap;
    try {
        bitmap.Assign(&graphic);
    } catch (const Exception&) {
        // The graphic cannot give itself as a bitmap: draw it instead.
        bitmap.Assign(nullptr);
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(graphic.GetWidth(), graphic.GetHeight());
        TCanvas canvas(bitmap);
        const_cast<TGraphic&>(graphic).Draw(canvas, TRect{0, 0, graphic.GetWidth(), graphic.GetHeight()});
    }
    ImportBitmap(frame, bitmap);
}

}  // namespace

void TGIFSubImage::AssignBitmap(std::unique_ptr<TBitmap> bitmap)
{
    if (!bitmap) {
        ClearFrame();
        return;
    }
    const TBitmap& source = *bitmap;
    ImportBitmap(*this, source, std::move(bitmap));
}

void TGIFSubImage::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (!source) {
        ClearFrame();
        return;
    }
    if (const auto* frame = dynamic_cast<const TGIFSubImage*>(source)) {
        CopyFrame(*this, *frame);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        ImportBitmap(*this, *bitmap);
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
        ImportGraphic(*this, *graphic);
        return;
    }
    TGIFItem::Assign(source);
}

}  // namespace qv
