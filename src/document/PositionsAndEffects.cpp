/*
 * Implements the slot lookup and the effect reset of TPositionsAndEffects; a slot's own position
 * applies only while its automatic flag is cleared.
 */
#include "document/PositionsAndEffects.h"

namespace qv {

TPoint TPositionsAndEffects::TextPlace(TPoint automatic, int slot) const
{
    if (slot >= 0 && slot < PositionSlotCount && !AutoPositions[size_t(slot)])
        return TextPositions[size_t(slot)];
    return automatic;
}

void TPositionsAndEffects::ClearTextEffects()
{
    IntroEffect = teNone;
    AlternationEffects = TAlternationEffects{};
}

}  // namespace qv
