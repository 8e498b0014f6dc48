/*
 * Reads and writes the GIF extension blocks that precede a frame's image descriptor. Each
 * extension class is a record of a maker and a resolver, and two registries map labels and
 * application identifications to these records. The list reader reads the introducer and asks
 * ClassAtStream for a class, which looks up the label and follows resolvers until one names
 * itself. It then steps back so the new extension rereads introducer and label, and keeps or
 * deletes the result. A graphic control extension keeps its owner frame's control pointer and
 * transparency flag in step with its own block.
 */
#include "gif/GIFExtensions.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Skips count bytes; the end of the data raises "Premature end of data".
void SkipBytes(TStream& stream, int64_t count)
{
    // Skips in chunks of at most 256 bytes: a count of 300 reads 256, then 44.
    uint8_t buffer[256];
    while (count > 0) {
        const int64_t n = std::min<int64_t>(count, sizeof buffer);
        ReadExactly(stream, buffer, n);
        count -= n;
    }
}

// Skips data sub-blocks up to and including the terminator, or to the end of
// the data.
void SkipSubBlocks(TStream& stream)
{
    uint8_t size = 0;
    // Stops at a zero size byte or when no byte can be read, so a missing terminator ends the skip
    // quietly instead of raising.
    while (stream.Read(&size, 1) == 1 && size != 0)
        SkipBytes(stream, size);
}

void WriteChecked(TStream& stream, const void* data, int64_t count) { stream.WriteBuffer(data, count); }

void WriteByte(TStream& stream, uint8_t b) { stream.WriteBuffer(&b, 1); }

// Text sub-blocks written through a memory stream, so that the one write to
// the target is checked.
void WriteTextChecked(TStream& stream, const std::vector<std::string>& lines)
{
    TMemoryStream buffer;
    WriteTextBlocks(buffer, lines);
    WriteChecked(stream, buffer.Memory(), buffer.Size());
}

// Returning the class unchanged is what tells ClassAtStream that nothing more specific exists,
// ending its loop.
const TGIFExtensionClass* ResolveSelf(const TGIFExtensionClass* cls, TStream&) { return cls; }

// The new extension belongs to the caller; LoadItems either appends it to the list or deletes it.
template <typename T> TGIFExtension* Make(TGIFSubImage* frame) { return new T(frame); }

const TGIFExtensionClass* ResolveGraphicControl(TStream& s)
{
    return ResolveSelf(&TGIFGraphicControlExtension::Class, s);
}
const TGIFExtensionClass* ResolveText(TStream& s) { return ResolveSelf(&TGIFTextExtension::Class, s); }
const TGIFExtensionClass* ResolveComment(TStream& s) { return ResolveSelf(&TGIFCommentExtension::Class, s); }
const TGIFExtensionClass* ResolveLoop(TStream& s) { return ResolveSelf(&TGIFAppExtNSLoop::Class, s); }
const TGIFExtensionClass* ResolveUnknownApp(TStream& s) { return ResolveSelf(&TGIFUnknownAppExtension::Class, s); }

// Which application extension stands at the stream (right after the label).
// An 11-byte identification picks a registered class or the unknown one;
// any other block size, and an identification cut short by the end of the
// data, give the unknown class, whose reader then keeps or refuses it.
const TGIFExtensionClass* ResolveApplication(TStream& stream)
{
    const int64_t pos = stream.Position();
    uint8_t size = 0;
    // No size byte means no class: ClassAtStream then returns null and LoadItems raises "Unknown
    // extension type".
    if (stream.Read(&size, 1) != 1)
        return nullptr;
    if (size == 11) {
        TGIFApplicationId id{};
        if (stream.Read(id.data(), 11) == 11) {
            // A registered identification yields, for example, the loop class, whose resolver
            // names itself on the next round; any other 11 bytes give the unknown class.
            const TGIFExtensionClass* cls = AppExtensionRegistry().ClassForIdentifier(id);
            return cls ? cls : &TGIFUnknownAppExtension::Class;
        }
    }
    // Only the fallback paths rewind here; ClassAtStream restores the position after any
    // resolution anyway.
    stream.SetPosition(pos);
    return &TGIFUnknownAppExtension::Class;
}

TGIFApplicationId MakeId(const char* text)
{
    TGIFApplicationId id{};
    // At most 11 bytes are copied and the rest stay zero, so "NETSCAPE2.0" fills the
    // identification exactly, without its terminator.
    std::memcpy(id.data(), text, std::min<size_t>(std::strlen(text), 11));
    return id;
}

}  // namespace

// ResolveApplication never returns the application class itself, so ClassAtStream ends on the loop
// class, the unknown class or null, never on that class's maker.
const TGIFExtensionClass TGIFGraphicControlExtension::Class{"TGIFGraphicControlExtension",
                                                            &Make<TGIFGraphicControlExtension>,
                                                            &ResolveGraphicControl};
const TGIFExtensionClass TGIFTextExtension::Class{"TGIFTextExtension", &Make<TGIFTextExtension>, &ResolveText};
const TGIFExtensionClass TGIFCommentExtension::Class{"TGIFCommentExtension", &Make<TGIFCommentExtension>,
                                                     &ResolveComment};
// The label's class only chooses; the payload is read by a descendant.
const TGIFExtensionClass TGIFApplicationExtension::Class{"TGIFApplicationExtension",
                                                         &Make<TGIFUnknownAppExtension>, &ResolveApplication};
const TGIFExtensionClass TGIFAppExtNSLoop::Class{"TGIFAppExtNSLoop", &Make<TGIFAppExtNSLoop>, &ResolveLoop};
const TGIFExtensionClass TGIFUnknownAppExtension::Class{"TGIFUnknownAppExtension", &Make<TGIFUnknownAppExtension>,
                                                        &ResolveUnknownApp};

// ---------------------------------------------------------------------------
// Registries

void TExtensionList::RegisterLabel(uint8_t label, const TGIFExtensionClass* cls) { FPairs.emplace_back(label, cls); }

const TGIFExtensionClass* TExtensionList::ClassForLabel(uint8_t label) const
{
    // Searching backwards lets a later registration of the same label override an earlier one;
    // null when none matches.
    for (auto it = FPairs.rbegin(); it != FPairs.rend(); ++it)
        if (it->first == label)
            return it->second;
    return nullptr;
}

void TAppExtensionList::RegisterIdentifier(const TGIFApplicationId& id, const TGIFExtensionClass* cls)
{
    FPairs.emplace_back(id, cls);
}

const TGIFExtensionClass* TAppExtensionList::ClassForIdentifier(const TGIFApplicationId& id) const
{
    // All 11 bytes are compared, so the zero padding made by MakeId takes part in the match.
    for (auto it = FPairs.rbegin(); it != FPairs.rend(); ++it)
        if (it->first == id)
            return it->second;
    return nullptr;
}

TExtensionList& ExtensionRegistry()
{
    // Built once on first call; each label registered here equals the ExtensionLabel of its class.
    static TExtensionList registry = [] {
        TExtensionList r;
        r.RegisterLabel(0x01, &TGIFTextExtension::Class);
        r.RegisterLabel(0xF9, &TGIFGraphicControlExtension::Class);
        r.RegisterLabel(0xFE, &TGIFCommentExtension::Class);
        r.RegisterLabel(0xFF, &TGIFApplicationExtension::Class);
        return r;
    }();
    return registry;
}

TAppExtensionList& AppExtensionRegistry()
{
    static TAppExtensionList registry = [] {
        TAppExtensionList r;
        // Both identifications read as a loop extension; its constructor sets "NETSCAPE2.0", but
        // reading overwrites it, so an "ANIMEXTS1.0" block is written back as read.
        r.RegisterIdentifier(MakeId("NETSCAPE2.0"), &TGIFAppExtNSLoop::Class);
        r.RegisterIdentifier(MakeId("ANIMEXTS1.0"), &TGIFAppExtNSLoop::Class);
        return r;
    }();
    return registry;
}

// ---------------------------------------------------------------------------
// TGIFExtension

TGIFExtension::TGIFExtension(TGIFSubImage* frame) : TGIFItem(frame ? frame->Image() : nullptr), FOwnerFrame(frame)
{
}

TGIFExtension::~TGIFExtension()
{
    // Unlinks itself from the owner frame's extension list, when the frame has one.
    if (FOwnerFrame && FOwnerFrame->FFrameExtensions)
        FOwnerFrame->FFrameExtensions->RemoveItem(this);
}

void TGIFExtension::SaveToStream(TStream& stream)
{
    const uint8_t head[2] = {0x21, ExtensionLabel()};
    WriteChecked(stream, head, 2);
}

uint8_t TGIFExtension::ReadIntroducer(TStream& stream)
{
    uint8_t head[2];
    // ReadExactly raises at the end of the data, so a cut-off header never yields a partial label.
    ReadExactly(stream, head, 2);
    if (head[0] != 0x21)
        RaiseGIFError("Invalid extension introducer");
    return head[1];
}

void TGIFExtension::LoadFromStream(TStream& stream)
{
    // LoadItems stepped back onto the introducer, so each extension rereads it here and checks
    // that the label fits the class chosen.
    if (ReadIntroducer(stream) != ExtensionLabel())
        RaiseGIFError("Internal error: Extension Instance does not match Extension Label");
}

const TGIFExtensionClass* TGIFExtension::ClassAtStream(TStream& stream)
{
    const int64_t pos = stream.Position();
    uint8_t label = 0;
    if (stream.Read(&label, 1) != 1)
        return nullptr;
    const TGIFExtensionClass* cls = ExtensionRegistry().ClassForLabel(label);
    // Example: label 0xFF gives the application class, whose resolver reads "NETSCAPE2.0" and
    // gives the loop class, whose resolver returns itself, ending the loop. An unregistered label
    // stays null.
    while (cls) {
        const TGIFExtensionClass* next = cls->Resolve(stream);
        if (next == cls)
            break;
        cls = next;
    }
    // Whatever the resolvers read, the stream goes back to just after the introducer.
    stream.SetPosition(pos);
    return cls;
}

// ---------------------------------------------------------------------------
// Graphic control

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* frame) : TGIFExtension(frame)
{
    // Only the first graphic control extension made for a frame becomes its control extension;
    // later ones do not replace it.
    if (FOwnerFrame && !FOwnerFrame->FControlExtension)
        FOwnerFrame->FControlExtension = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    if (!FOwnerFrame)
        return;
    // Clears the frame's flag whenever this block's transparency bit is set, whichever extension
    // is the frame's control.
    if (IsTransparent())
        FOwnerFrame->FIsTransparent = false;
    if (FOwnerFrame->FControlExtension == this)
        FOwnerFrame->FControlExtension = nullptr;
}

void TGIFGraphicControlExtension::SaveToStream(TStream& stream)
{
    TGIFExtension::SaveToStream(stream);
    WriteChecked(stream, FControlBlock.data(), 6);
}

void TGIFGraphicControlExtension::LoadFromStream(TStream& stream)
{
    TGIFExtension::LoadFromStream(stream);
    uint8_t size = 0;
    // With nothing after the label, the warning is given and the extension is kept with its
    // default block, since FSkipped stays false.
    if (stream.Read(&size, 1) != 1) {
        ReportWarning(1, "Premature end of data");
        return;
    }
    if (size != 4) {
        // A block of another size is not a control block this reader knows:
        // the whole extension is passed over, and the list drops it. A size
        // of 0 is already the extension's terminator.
        if (size != 0) {
            SkipBytes(stream, size);
            SkipSubBlocks(stream);
        }
        FSkipped = true;
        return;
    }
    FControlBlock[0] = size;
    const int64_t n = stream.Read(&FControlBlock[1], 5);
    // A short read leaves the block partly filled from the stream and partly default; it is still
    // kept.
    if (n < 5) {
        ReportWarning(1, "Premature end of data");
        return;
    }
    if (IsTransparent() && FOwnerFrame)
        FOwnerFrame->FIsTransparent = true;
}

void TGIFGraphicControlExtension::SetTransparentFlag(bool on)
{
    if (FOwnerFrame)
        FOwnerFrame->FIsTransparent = on;
    if (on)
        FControlBlock[1] |= 0x01;
    else
        FControlBlock[1] &= static_cast<uint8_t>(~0x01);
}

void TGIFGraphicControlExtension::SetTransparentIndex(uint8_t index)
{
    TGIFColorMap* map = FOwnerFrame ? FOwnerFrame->ActiveColorMap() : nullptr;
    // Checked only against a map with entries: with 16 colours, index 20 becomes 0 with a warning.
    if (map && map->Count() > 0 && index >= map->Count()) {
        ReportWarning(1, "Invalid color index");
        index = 0;
    }
    FControlBlock[4] = index;
}

void TGIFGraphicControlExtension::SetTransparentRGB(TColor color)
{
    if (!FOwnerFrame)
        return;
    // Without a frame nothing changes; otherwise the index the active map returns for the colour
    // is stored as a byte.
    FControlBlock[4] = static_cast<uint8_t>(FOwnerFrame->ActiveColorMap()->AppendUniqueColor(color));
}

void TGIFGraphicControlExtension::SetFrameDelay(uint16_t delay)
{
    PutLE16(&FControlBlock[2], delay);
}

void TGIFGraphicControlExtension::SetDisposalMethod(int value)
{
    // The disposal method takes bits 2 to 4 of the flags; 0xE3 keeps the others. With flags 0x01,
    // value 2 gives 0x09; value 9 keeps only its low three bits, giving disposal 1.
    FControlBlock[1] = static_cast<uint8_t>((FControlBlock[1] & 0xE3) | ((value * 4) & 0x1C));
}

// ---------------------------------------------------------------------------
// Plain text and comment

TGIFTextExtension::TGIFTextExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}

void TGIFTextExtension::SaveToStream(TStream& stream)
{
    TGIFExtension::SaveToStream(stream);
    // The 13 bytes include the leading size byte.
    WriteChecked(stream, FTextBlock.data(), 13);
    WriteTextChecked(stream, FLines);
}

void TGIFTextExtension::LoadFromStream(TStream& stream)
{
    TGIFExtension::LoadFromStream(stream);
    // The size byte is read as part of the 13 bytes and not checked against 12.
    ReadExactly(stream, FTextBlock.data(), 13);
    ReadTextBlocks(stream, FLines);
}

void TGIFCommentExtension::SaveToStream(TStream& stream)
{
    TGIFExtension::SaveToStream(stream);
    WriteTextChecked(stream, FLines);
}

void TGIFCommentExtension::LoadFromStream(TStream& stream)
{
    TGIFExtension::LoadFromStream(stream);
    ReadTextBlocks(stream, FLines);
}

// ---------------------------------------------------------------------------
// Application extensions

void TGIFApplicationExtension::SetIdentification(const char* text) { FIdentification = MakeId(text); }

void TGIFApplicationExtension::SaveToStream(TStream& stream)
{
    TGIFExtension::SaveToStream(stream);
    // An identification read from a block of another size is written in
    // the usual 11 bytes, unless those would name an extension we know, whose
    // data this one does not hold: the block then goes back as it was read,
    // and the file keeps its meaning.
    TGIFApplicationId read{};
    if (!FOddHeader.empty())
        std::memcpy(read.data(), FOddHeader.data(), std::min<size_t>(FOddHeader.size(), 11));
    // Example: a 12-byte header starting with "NETSCAPE2.0" was read as an unknown extension;
    // written as 11 bytes it would read back as a loop extension, so the 12 bytes go back
    // unchanged. After SetIdentification the comparison fails and the usual form is written.
    if (!FOddHeader.empty() && read == FIdentification &&
        AppExtensionRegistry().ClassForIdentifier(FIdentification) != nullptr) {
        WriteByte(stream, uint8_t(FOddHeader.size()));
        WriteChecked(stream, FOddHeader.data(), int(FOddHeader.size()));
    } else {
        WriteByte(stream, 11);
        WriteChecked(stream, FIdentification.data(), 11);
    }
    WriteSubBlocks(stream);
}

void TGIFApplicationExtension::LoadFromStream(TStream& stream)
{
    TGIFExtension::LoadFromStream(stream);
    uint8_t size = 0;
    ReadExactly(stream, &size, 1);
    // Any block size is accepted: up to 11 bytes of identification are kept
    // (the rest zero); a block of another size is also kept whole, for
    // writing.
    FIdentification.fill(0);
    FOddHeader.assign(size, 0);
    if (size > 0) {
        ReadExactly(stream, FOddHeader.data(), size);
        std::memcpy(FIdentification.data(), FOddHeader.data(), std::min<size_t>(size, 11));
    }
    // The usual size needs no raw copy, and an empty FOddHeader makes SaveToStream write the
    // 11-byte form.
    if (size == 11)
        FOddHeader.clear();
    ReadSubBlocks(stream);
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage* frame) : TGIFApplicationExtension(frame)
{
    SetIdentification("NETSCAPE2.0");
}

void TGIFAppExtNSLoop::WriteSubBlocks(TStream& stream)
{
    // At most 11 bytes are needed: the loop sub-block (4), the buffer sub-block (6) and the
    // terminator (1).
    uint8_t bytes[12];
    int n = 0;
    bytes[n++] = 3;
    bytes[n++] = 1;
    PutLE16(bytes + n, FLoopCount);
    n += 2;
    // The buffer sub-block appears only for a non-zero size, matching the reader's default of 0.
    if (FBufferBytes != 0) {
        bytes[n++] = 5;
        bytes[n++] = 2;
        PutLE32(bytes + n, FBufferBytes);
        n += 4;
    }
    bytes[n++] = 0;
    WriteChecked(stream, bytes, n);
}

void TGIFAppExtNSLoop::ReadSubBlocks(TStream& stream)
{
    for (;;) {
        uint8_t size = 0;
        ReadExactly(stream, &size, 1);
        if (size == 0)
            break;
        uint8_t type = 0;
        ReadExactly(stream, &type, 1);
        int remaining;
        // The type byte counts towards the size, so remaining is what lies past the value read:
        // size 3, type 1 reads 2 bytes and skips none; size 6, type 1 skips 3. Sizes too small for
        // their value raise.
        switch (type & 7) {
        case 1: {
            if (size < 3)
                RaiseGIFError("Invalid GIF data");
            uint8_t v[2];
            ReadExactly(stream, v, 2);
            FLoopCount = GetLE16(v);
            remaining = size - 3;
            break;
        }
        case 2: {
            if (size < 5)
                RaiseGIFError("Invalid GIF data");
            uint8_t v[4];
            ReadExactly(stream, v, 4);
            FBufferBytes = GetLE32(v);
            remaining = size - 5;
            break;
        }
        default:
            remaining = size - 1;
        }
        if (remaining > 0)
            SkipBytes(stream, remaining);
    }
}

void TGIFUnknownAppExtension::WriteSubBlocks(TStream& stream)
{
    TMemoryStream buffer;
    // Each sub-block goes out as its size byte, then its data; buffering makes one write to the
    // target.
    for (const TGIFBlock& block : FSubBlocks) {
        buffer.WriteBuffer(&block.FSize, 1);
        buffer.WriteBuffer(block.FData.data(), block.FSize);
    }
    const uint8_t end = 0;
    buffer.WriteBuffer(&end, 1);
    WriteChecked(stream, buffer.Memory(), buffer.Size());
}

void TGIFUnknownAppExtension::ReadSubBlocks(TStream& stream)
{
    FSubBlocks.clear();
    uint8_t size = 0;
    // Unlike the loop reader, the end of the data quietly ends the list, but a sub-block cut short
    // raises through ReadExactly.
    while (stream.Read(&size, 1) == 1 && size != 0) {
        TGIFBlock block(size);
        ReadExactly(stream, block.FData.data(), size);
        FSubBlocks.push_back(std::move(block));
    }
}

// ---------------------------------------------------------------------------
// Reading a frame's extensions

void TGIFExtensionList::LoadItems(TStream& stream, TPersistent* /*parent*/)
{
    uint8_t b = 0;
    if (stream.Read(&b, 1) != 1)
        return;
    // Extensions are read until the image separator or the trailer; any other byte that is not an
    // introducer ends the list with a warning.
    while (b != 0x2C && b != 0x3B) {
        if (b != 0x21) {
            ReportWarning(1, "Invalid extension introducer");
            break;
        }
        const TGIFExtensionClass* cls = TGIFExtension::ClassAtStream(stream);
        if (!cls)
            RaiseGIFError("Unknown extension type");
        // ClassAtStream left the stream after the introducer; stepping back lets LoadFromStream
        // read introducer and label itself.
        stream.Seek(-1, TSeekOrigin::soCurrent);
        TGIFExtension* extension = cls->Create(FFrame);
        try {
            extension->LoadFromStream(stream);
        } catch (...) {
            delete extension;
            throw;
        }
        // A graphic control extension whose block size was not 4 says no here and is deleted.
        if (extension->KeepAfterRead())
            AppendItem(extension);
        else
            delete extension;
        // At the end of the data the reader returns without stepping back, as there is no byte to
        // leave for the frame.
        if (stream.Read(&b, 1) != 1)
            return;
    }
    // Steps back so the separator or trailer is read again by the frame or image reader.
    stream.Seek(-1, TSeekOrigin::soCurrent);
}

}  // namespace qv
