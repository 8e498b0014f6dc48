#pragma once
// Where the design canvas last drew every item: the renderers of the
// compositions fill the rectangles, the editor finds the item under the
// mouse in them.

#include "platform/system/SysUtils.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv {

// A hit rectangle of the design canvas.
struct THitRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const THitRect&, const THitRect&) = default;
};

// Ten hit rectangles: slot 0 text #1 (in composition 1 the alternating text),
// slots 1 to 3 the alternations of text #2, slots 4 to 9 pictures #1 to #6.
// Each slot is four integers; slots 0 to 3 hold left, top, width, height and
// slots 4 to 9 left, width, top, height. Store and Load do that reordering.
class TItemRects {
public:
    static constexpr int Count = 10;
    static constexpr int FirstPicture = 4;

    void Store(int slot, const THitRect& r);
    THitRect Load(int slot) const;

private:
    static size_t CheckedSlot(int slot);
    std::array<std::array<int32_t, 4>, Count> FSlots{};
};

}  // namespace qv
