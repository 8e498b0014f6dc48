#pragma once
// GIF extensions: the blocks written before a frame's image descriptor, and
// the two registries that map labels and application identifications to
// the classes that read them.

#include "gif/GIFImage.h"
#include "platform/system/LittleEndian.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class TGIFExtension;

// The "class" of an extension as the registries hold it: how to make one
// for a frame, and how to refine the choice by looking at the stream.
struct TGIFExtensionClass {
    const char* Name;
    TGIFExtension* (*Create)(TGIFSubImage* frame);
    // The stream stands right after the label; may read ahead. Returns the
    // class itself when nothing more specific is found.
    const TGIFExtensionClass* (*Resolve)(TStream& stream);
};

class TGIFExtension : public TGIFItem {
public:
    explicit TGIFExtension(TGIFSubImage* frame);
    ~TGIFExtension() override;
    const char* ClassName() const override { return "TGIFExtension"; }

    uint8_t RequiredVersion() const override { return 2; }
    // Writes the introducer and the label; descendants write their payload.
    void SaveToStream(TStream& stream) override;
    // Reads the introducer and the label and checks the label.
    void LoadFromStream(TStream& stream) override;

    virtual uint8_t ExtensionLabel() const = 0;
    virtual const TGIFExtensionClass* ClassType() const = 0;
    // False for an extension that its reader passed over; the list reader
    // then drops it.
    virtual bool KeepAfterRead() const { return true; }

    static uint8_t ReadIntroducer(TStream& stream);
    // The stream stands right after the introducer 0x21; it is put back there.
    static const TGIFExtensionClass* ClassAtStream(TStream& stream);

    TGIFSubImage* OwnerFrame() const { return FOwnerFrame; }
    TGIFSubImage* FOwnerFrame;
};

class TGIFGraphicControlExtension : public TGIFExtension {
public:
    explicit TGIFGraphicControlExtension(TGIFSubImage* frame);
    ~TGIFGraphicControlExtension() override;
    const char* ClassName() const override { return "TGIFGraphicControlExtension"; }
    static const TGIFExtensionClass Class;
    const TGIFExtensionClass* ClassType() const override { return &Class; }
    uint8_t ExtensionLabel() const override { return 0xF9; }
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;

    bool IsTransparent() const { return (FControlBlock[1] & 0x01) != 0; }
    void SetTransparentFlag(bool on);
    uint8_t TransparentIndex() const { return FControlBlock[4]; }
    void SetTransparentIndex(uint8_t index);
    void SetTransparentRGB(TColor color);
    uint16_t FrameDelay() const { return GetLE16(&FControlBlock[2]); }
    void SetFrameDelay(uint16_t delay);
    bool WaitsForUserInput() const { return (FControlBlock[1] & 0x02) != 0; }
    TFrameDisposal DisposalMethod() const { return static_cast<TFrameDisposal>((FControlBlock[1] >> 2) & 7); }
    void SetDisposalMethod(int value);
    bool KeepAfterRead() const override { return !FSkipped; }

    // Block size, packed flags, delay u16, transparent index, terminator.
    std::array<uint8_t, 6> FControlBlock{4, 0, 0, 0, 0, 0};
    // Set when the block size read was not 4 and the extension was skipped.
    bool FSkipped = false;
};

class TGIFTextExtension : public TGIFExtension {
public:
    explicit TGIFTextExtension(TGIFSubImage* frame);
    const char* ClassName() const override { return "TGIFTextExtension"; }
    static const TGIFExtensionClass Class;
    const TGIFExtensionClass* ClassType() const override { return &Class; }
    uint8_t ExtensionLabel() const override { return 0x01; }
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;

    // Block size 12, grid left/top/width/height u16, cell width, cell height,
    // foreground index, background index.
    std::array<uint8_t, 13> FTextBlock{12};
    std::vector<std::string> FLines;
};

class TGIFCommentExtension : public TGIFExtension {
public:
    explicit TGIFCommentExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}
    const char* ClassName() const override { return "TGIFCommentExtension"; }
    static const TGIFExtensionClass Class;
    const TGIFExtensionClass* ClassType() const override { return &Class; }
    uint8_t ExtensionLabel() const override { return 0xFE; }
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;

    std::vector<std::string> FLines;
};

using TGIFApplicationId = std::array<uint8_t, 11>;

class TGIFApplicationExtension : public TGIFExtension {
public:
    explicit TGIFApplicationExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}
    const char* ClassName() const override { return "TGIFApplicationExtension"; }
    // The class the label 0xFF registers; it has no payload of its own, so it
    // is never instantiated itself.
    static const TGIFExtensionClass Class;
    uint8_t ExtensionLabel() const override { return 0xFF; }
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;
    virtual void WriteSubBlocks(TStream& stream) = 0;
    virtual void ReadSubBlocks(TStream& stream) = 0;

    void SetIdentification(const char* text);
    // 8-byte application identifier and 3-byte authentication code.
    TGIFApplicationId FIdentification{};

private:
    // A header block that was read with a size other than 11, as it was
    // read; empty for the usual size. Written as an 11-byte identification
    // it could name a known extension whose data it does not hold.
    std::vector<uint8_t> FOddHeader;
};

// "NETSCAPE2.0" (and "ANIMEXTS1.0" when read): the loop count.
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
    explicit TGIFAppExtNSLoop(TGIFSubImage* frame);
    const char* ClassName() const override { return "TGIFAppExtNSLoop"; }
    static const TGIFExtensionClass Class;
    const TGIFExtensionClass* ClassType() const override { return &Class; }
    void WriteSubBlocks(TStream& stream) override;
    void ReadSubBlocks(TStream& stream) override;

    uint16_t FLoopCount = 0;    // 0 = forever
    uint32_t FBufferBytes = 0;  // 0 = none
};

// One data sub-block of an unknown application extension.
struct TGIFBlock {
    explicit TGIFBlock(uint8_t size) : FSize(size), FData(size, 0) {}
    uint8_t FSize;
    std::vector<uint8_t> FData;
};

class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
    explicit TGIFUnknownAppExtension(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {}
    const char* ClassName() const override { return "TGIFUnknownAppExtension"; }
    static const TGIFExtensionClass Class;
    const TGIFExtensionClass* ClassType() const override { return &Class; }
    void WriteSubBlocks(TStream& stream) override;
    void ReadSubBlocks(TStream& stream) override;

    std::vector<TGIFBlock> FSubBlocks;
};

// Registries of (label, class) and (identification, class) pairs, searched
// from the last registered pair to the first.
class TExtensionList {
public:
    void RegisterLabel(uint8_t label, const TGIFExtensionClass* cls);
    const TGIFExtensionClass* ClassForLabel(uint8_t label) const;

private:
    std::vector<std::pair<uint8_t, const TGIFExtensionClass*>> FPairs;
};

class TAppExtensionList {
public:
    void RegisterIdentifier(const TGIFApplicationId& id, const TGIFExtensionClass* cls);
    const TGIFExtensionClass* ClassForIdentifier(const TGIFApplicationId& id) const;

private:
    std::vector<std::pair<TGIFApplicationId, const TGIFExtensionClass*>> FPairs;
};

// The registries with their built-in pairs, made when first asked for.
TExtensionList& ExtensionRegistry();
TAppExtensionList& AppExtensionRegistry();

}  // namespace qv
