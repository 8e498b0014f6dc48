/*
 * Carries out the copy protocol and event firing of the picture base: Assign hands a source its
 * own AssignTo, whose default raises EConvertError on the destination, and TGraphic's Changed and
 * Progress pass on to the assigned handlers.
 */
#include "platform/graphics/Graphic.h"

#include "platform/system/SysUtils.h"

#include <string>

namespace qv {

void TPersistent::Assign(const TPersistent* source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    // A null source ends here and is named nil in the message.
    AssignError(source);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const
{
    const std::string sourceName = source ? source->ClassName() : "nil";
    throw EConvertError("Impossible d'affecter un " + sourceName + " à un " + ClassName());
}

void TGraphic::Changed(TPersistent* sender)
{
    Modified = true;
    if (OnChange)
        OnChange(sender);
}

void TGraphic::Progress(TPersistent* sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                        const TRect& rect, const std::string& message)
{
    if (OnProgress)
        OnProgress(sender, stage, percent, redrawNow, rect, message);
}

}  // namespace qv
