#pragma once
// The platform's object base for things that can be copied into each other
// (TPersistent) and the base of every picture kind (TGraphic) with its change
// and progress events.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Palette.h"
#include "platform/system/Classes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class TCanvas;

// Objects that can take their content from another object. Assign asks the
// source to copy itself (AssignTo) when the destination does not know the
// source's kind; when neither knows the other, EConvertError
// "Impossible d'affecter un <source> à un <destination>" is raised.
class TPersistent {
public:
    virtual ~TPersistent() = default;
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    virtual void Assign(const TPersistent* source);
    // A readable class name for messages.
    virtual const char* ClassName() const { return "TPersistent"; }

protected:
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

enum class TProgressStage { psStarting, psRunning, psEnding };

// (Named apart from the widgets' TNotifyEvent, which takes a QObject: code that
// uses both the main window and a picture sees both.)
using TGraphicNotifyEvent = std::function<void(TPersistent* sender)>;
using TProgressEvent = std::function<void(TPersistent* sender, TProgressStage stage, uint8_t percent,
                                          bool redrawNow, const TRect& rect, const std::string& message)>;

class TGraphic : public TPersistent {
public:
    const char* ClassName() const override { return "TGraphic"; }

    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    virtual bool GetEmpty() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    // The palette the picture is drawn with; an empty handle when it has none.
    virtual HPALETTE GetPalette() { return nullptr; }
    virtual void SetPalette(HPALETTE) {}
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;

    bool Modified = false;
    bool PaletteModified = false;
    bool Transparent = false;
    TGraphicNotifyEvent OnChange;
    TProgressEvent OnProgress;

    // Sets the modified flag and fires OnChange with the sender given.
    virtual void Changed(TPersistent* sender);
    // Fires OnProgress when it is assigned.
    virtual void Progress(TPersistent* sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                          const TRect& rect, const std::string& message);
};

}  // namespace qv
