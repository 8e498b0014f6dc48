/*
 * Bounds-checks slots and swaps the middle two integers of picture slots on the way in and out, so
 * callers always see left, top, width, height.
 */
#include "compositions/ItemRects.h"

namespace qv {

size_t TItemRects::CheckedSlot(int slot)
{
    if (slot < 0 || slot >= Count)
        throw EListError("Rectangle d'élément hors limites (" + IntToStr(slot) + ")");
    return static_cast<size_t>(slot);
}

void TItemRects::Store(int slot, const THitRect& r)
{
    auto& v = FSlots[CheckedSlot(slot)];
    // E.g. Store(5, {10, 20, 30, 40}) keeps {10, 30, 20, 40}; Load(5) swaps back.
    if (slot < FirstPicture)
        v = {r.Left, r.Top, r.Width, r.Height};
    else
        v = {r.Left, r.Width, r.Top, r.Height};
}

THitRect TItemRects::Load(int slot) const
{
    const auto& v = FSlots[CheckedSlot(slot)];
    if (slot < FirstPicture)
        return {v[0], v[1], v[2], v[3]};
    return {v[0], v[2], v[1], v[3]};
}

}  // namespace qv
