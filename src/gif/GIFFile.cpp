// The GIF file as the document writes and reads it: signature and version,
// logical screen descriptor, global colour table, then per frame its
// extensions, image descriptor, local colour table and image data, and the
// trailer.

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/system/LittleEndian.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace qv {

namespace {

bool IsGIFSignature(const uint8_t* sig)
{
    return std::toupper(sig[0]) == 'G' && std::toupper(sig[1]) == 'I' && std::toupper(sig[2]) == 'F';
}

uint8_t Percent(long double done, long double total)
{
    if (total <= 0)
        return 0;
    const int64_t p = Round(done * 100.0L / total);
    return static_cast<uint8_t>(p < 0 ? 0 : (p > 100 ? 100 : p));
}

}  // namespace

// ---------------------------------------------------------------------------
// Header

void TGIFHeader::PackFlags()
{
    uint8_t p = 0;
    const bool hasColors = FGlobalMap->Count() > 0;
    if (hasColors) {
        p |= 0x80;
        if (FGlobalMap->Sorted())
            p |= 0x08;
    }
    const int resolution = FImage ? FImage->ColorResolution() : ColorResolution();
    p |= static_cast<uint8_t>((resolution * 16) & 0x70);
    if (hasColors)
        p |= static_cast<uint8_t>((FGlobalMap->BitsPerPixel() - 1) & 7);
    else
        p |= static_cast<uint8_t>(((FImage ? FImage->BitsPerPixel() : 0) - 1) & 7);
    FScreenDescriptor[4] = p;
}

void TGIFHeader::SaveToStream(TStream& stream)
{
    const uint8_t version = FImage ? FImage->FileVersion() : 0;
    if (version == 0)
        RaiseGIFError("Unsupported GIF version");
    PackFlags();
    const char* text = version == 1 ? "GIF87a" : "GIF89a";
    stream.WriteBuffer(text, 6);
    stream.WriteBuffer(FScreenDescriptor.data(), 7);
    FGlobalMap->WriteTable(stream);
}

void TGIFHeader::LoadFromStream(TStream& stream)
{
    const int64_t start = stream.Position();
    uint8_t sig[6];
    ReadExactly(stream, sig, 6);
    if (!IsGIFSignature(sig)) {
        // Clipboard blocks may start with a 4-byte length.
        stream.SetPosition(start + 4);
        ReadExactly(stream, sig, 6);
        if (!IsGIFSignature(sig))
            RaiseGIFError("Invalid GIF signature");
    }
    ReadExactly(stream, FScreenDescriptor.data(), 7);
    CheckImageDimensions(Width(), Height());
    if (Packed() & 0x80)
        FGlobalMap->ReadTable(stream, 2 << (Packed() & 7));
    else
        FGlobalMap->ClearColors();
}

// ---------------------------------------------------------------------------
// Frame

void TGIFSubImage::SaveToStream(TStream& stream)
{
    FFrameExtensions->SaveItems(stream);
    if (IsEmpty())
        return;
    PackFlags();
    // The separator is always written as such, whatever byte the reader met.
    FDescriptor[0] = 0x2C;
    stream.WriteBuffer(FDescriptor.data(), 10);
    FLocalMap->WriteTable(stream);
    EncodePixels(stream);
}

void TGIFSubImage::LoadFromStream(TStream& stream)
{
    ClearFrame();
    FFrameExtensions->LoadItems(stream, this);
    uint8_t b = 0;
    if (stream.Read(&b, 1) != 1)
        return;
    stream.Seek(-1, TSeekOrigin::soCurrent);
    if (b == 0x3B || b == 0x00)
        return;
    ReadExactly(stream, FDescriptor.data(), 10);
    FDescriptor[0] = 0x2C;
    if (Width() == 0 || Height() == 0) {
        // The frame covers the logical screen: width from its width, height
        // from its height. The screen itself is not enlarged.
        const int screenWidth = FImage ? FImage->GetWidth() : 0;
        const int screenHeight = FImage ? FImage->GetHeight() : 0;
        PutLE16(&FDescriptor[5], uint16_t(screenWidth));
        PutLE16(&FDescriptor[7], uint16_t(screenHeight));
        ReportWarning(1, "Image exceeds Logical Screen size");
    }
    // Refused before the colour table and the pixels are allocated.
    CheckImageDimensions(Width(), Height());
    if (FImage)
        FImage->FFrames->ClaimReadPixels(int64_t(Width()) * Height(), stream);
    if (DescriptorPacked() & 0x80)
        FLocalMap->ReadTable(stream, 2 << (DescriptorPacked() & 7));
    DecodePixels(stream);
}

// ---------------------------------------------------------------------------
// Trailer

void TGIFTrailer::SaveToStream(TStream& stream)
{
    const uint8_t b = 0x3B;
    stream.WriteBuffer(&b, 1);
}

void TGIFTrailer::LoadFromStream(TStream& stream)
{
    uint8_t b = 0;
    if (stream.Read(&b, 1) != 1)
        return;
    if (b != 0x3B)
        ReportWarning(1, "Invalid Image trailer");
}

// ---------------------------------------------------------------------------
// Frame list

void TGIFImageList::SaveItems(TStream& stream)
{
    const int count = ItemCount();
    // Asking every frame for every frame written would make saving
    // quadratic in the frames; the tables do not change during the save.
    FSavingBitsPerPixel = FImage ? FImage->BitsPerPixel() : 0;
    struct Done {
        int& bits;
        ~Done() { bits = -1; }
    } done{FSavingBitsPerPixel};
    for (int i = 0; i < count; ++i) {
        FrameAt(i)->SaveToStream(stream);
        if (FImage)
            FImage->Progress(this, TProgressStage::psRunning, Percent(i + 1, count), false, TRect{}, "Saving...");
    }
}

int TGIFImageList::SavingBitsPerPixel() const
{
    if (FSavingBitsPerPixel >= 0)
        return FSavingBitsPerPixel;
    return FImage ? FImage->BitsPerPixel() : 0;
}

void TGIFImageList::ClaimReadPixels(int64_t pixels, TStream& stream)
{
    int64_t before = FLoadedPixels;
    int64_t streamSize = FLoadStreamSize;
    if (!FLoading) {
        // A frame read on its own: the frames listed count.
        before = 0;
        for (int i = 0; i < ItemCount(); ++i)
            before += FrameAt(i)->FPixelCount;
        streamSize = stream.Size();
    }
    CheckStreamPixels(before + pixels, streamSize);
    FLoadedPixels = before + pixels;
}

void TGIFImageList::LoadItems(TStream& stream, TPersistent* /*parent*/)
{
    // The frames already listed (none after the image was cleared) and those
    // read now share the pixels one stream may bring; the running sum keeps
    // reading linear in the frames.
    FLoadedPixels = 0;
    for (int i = 0; i < ItemCount(); ++i)
        FLoadedPixels += FrameAt(i)->FPixelCount;
    FLoadStreamSize = stream.Size();
    FLoading = true;
    struct Done {
        bool& loading;
        ~Done() { loading = false; }
    } done{FLoading};
    uint8_t b = 0;
    auto nextBlock = [&]() {
        do {
            if (stream.Read(&b, 1) != 1)
                return false;
        } while (b == 0x00);
        return true;
    };
    if (!nextBlock())
        return;
    while (b != 0x3B) {
        stream.Seek(-1, TSeekOrigin::soCurrent);
        if (b != 0x21 && b != 0x2C) {
            ReportWarning(1, "Unknown GIF block type");
            return;
        }
        auto* frame = new TGIFSubImage(FImage);
        try {
            frame->LoadFromStream(stream);
        } catch (...) {
            delete frame;
            throw;
        }
        AppendItem(frame);
        if (FImage)
            FImage->Progress(this, TProgressStage::psRunning,
                             Percent(static_cast<long double>(stream.Position()), static_cast<long double>(stream.Size())),
                             false, TRect{}, "Loading...");
        if (FImage && FImage->FReadFirstFrameOnly)
            return;
        if (!nextBlock())
            return;
    }
    stream.Seek(-1, TSeekOrigin::soCurrent);
}

// ---------------------------------------------------------------------------
// Image

void TGIFImage::SaveToStream(TStream& stream)
{
    Progress(this, TProgressStage::psStarting, 0, false, TRect{}, "Saving...");
    try {
        FScreenHeader->SaveToStream(stream);
        FFrames->SaveItems(stream);
        TGIFTrailer trailer(this);
        trailer.SaveToStream(stream);
    } catch (...) {
        Progress(this, TProgressStage::psEnding, 0, true, TRect{}, "Saving...");
        throw;
    }
    Progress(this, TProgressStage::psEnding, 100, true, TRect{}, "Saving...");
}

namespace {

// The reader takes single bytes, steps back over them and asks for the
// stream's size all the time, which costs a system call or more per block on
// a file. It works on the stream's bytes in memory instead (positions and
// size as in the stream), and the stream is then put where the reading ended.
class TReadingCopy {
public:
    explicit TReadingCopy(TStream& stream) : FSource(stream)
    {
        if (dynamic_cast<TMemoryStream*>(&stream) || dynamic_cast<TReadOnlyMemoryStream*>(&stream))
            return;
        const int64_t start = stream.Position();
        std::vector<uint8_t> bytes(size_t(std::max<int64_t>(stream.Size(), 0)));
        stream.SetPosition(0);
        int64_t got = 0;
        while (got < int64_t(bytes.size())) {
            const int64_t n = stream.Read(bytes.data() + got, int64_t(bytes.size()) - got);
            if (n <= 0)
                break;
            got += n;
        }
        bytes.resize(size_t(got));
        FCopy = std::make_unique<TMemoryStream>(std::move(bytes));
        FCopy->SetPosition(start);
    }
    TStream& Stream() { return FCopy ? *FCopy : FSource; }
    // Puts the stream where the reading of the copy stands.
    void Sync()
    {
        if (FCopy)
            FSource.SetPosition(FCopy->Position());
    }

private:
    TStream& FSource;
    std::unique_ptr<TMemoryStream> FCopy;
};

}  // namespace

void TGIFImage::LoadFromStream(TStream& source)
{
    Progress(this, TProgressStage::psStarting, 0, false, TRect{}, "Loading...");
    try {
        ClearImage();
        const int64_t start = source.Position();
        try {
            TReadingCopy copy(source);
            TStream& stream = copy.Stream();
            FScreenHeader->LoadFromStream(stream);
            FFrames->LoadItems(stream, this);
            if (!FReadFirstFrameOnly) {
                TGIFTrailer trailer(this);
                trailer.LoadFromStream(stream);
            }
            copy.Sync();
        } catch (...) {
            source.SetPosition(start);
            throw;
        }
    } catch (...) {
        Progress(this, TProgressStage::psEnding, 0, true, TRect{}, "Loading...");
        throw;
    }
    Progress(this, TProgressStage::psEnding, 100, true, TRect{}, "Loading...");
}

}  // namespace qv
