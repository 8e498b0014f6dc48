// The transitions of the open banner: whether a second run is made depends
// on the main window's "alterner trois fois". Kept apart from the GIF code,
// whose platform graphics and the window's controls each have their own
// notify-event type.

#include "animation/Transitions.h"

#include "editor/Mainform.h"

namespace qv {

TGIFImage* ApplyTransition(TGIFImage* image, int kind, int32_t lastOfAlternation1, int32_t lastOfAlternation2)
{
    const bool three = Mainform && Mainform->three && Mainform->three->Checked();
    return ApplyTransition(image, kind, lastOfAlternation1, lastOfAlternation2, three);
}

}  // namespace qv
