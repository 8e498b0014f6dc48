/*
 * Returns the slot's own position when its automatic flag is off, else the automatic one.
 */
#include "document/Banner.h"

namespace qv {

TPoint TTextSlots::Place(TPoint automatic, int slot) const
{
    if (slot >= 0 && slot < PositionSlotCount && !Automatic[size_t(slot)])
        return Positions[size_t(slot)];
    return automatic;
}

}  // namespace qv
