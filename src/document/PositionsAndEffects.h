#pragma once
// The parts of a banner that no control of the editor holds: the own text
// positions with their automatic flags and the text effects. A banner value
// holds them, and so does the main window for the open banner.

#include "document/BannerTypes.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/SysUtils.h"

#include <array>
#include <cstddef>

namespace qv {

// Slots of TextPositions and AutoPositions, in their stored order.
enum TPositionSlotIndex : int {
    psAlternation1 = 0,
    psAlternation2 = 1,
    psText1 = 2,
    psAlternation3 = 3,
};
constexpr int PositionSlotCount = 4;

// Effect of each alternation, indexed by the alternation number 1 to 3.
class TAlternationEffects {
public:
    TTextEffect& operator[](int alternation)
    {
        return FEffects[CheckedIndex(alternation)];
    }
    TTextEffect operator[](int alternation) const { return FEffects[CheckedIndex(alternation)]; }
    friend bool operator==(const TAlternationEffects&, const TAlternationEffects&) = default;

private:
    static size_t CheckedIndex(int alternation)
    {
        if (alternation < 1 || alternation > 3)
            throw EListError("Alternance hors limites (" + IntToStr(alternation) + ")");
        return static_cast<size_t>(alternation - 1);
    }
    std::array<TTextEffect, 3> FEffects{teNone, teNone, teNone};
};

// The own text positions and the text effects of a banner.
struct TPositionsAndEffects {
    // Own position of each slot; used only while the slot's AutoPositions
    // flag is false.
    std::array<TPoint, PositionSlotCount> TextPositions{};
    // "Automatic position" flag of each slot (true at start).
    std::array<bool, PositionSlotCount> AutoPositions{true, true, true, true};
    // Entrance effect of text #1 (compositions 2 and 3) and the effect of
    // each alternation.
    TTextEffect IntroEffect = teNone;
    TAlternationEffects AlternationEffects;

    // The position of a text: its automatic one, unless the slot's own
    // position is in force (its flag is off). A slot outside 0 to 3 keeps
    // the automatic position.
    TPoint TextPlace(TPoint automatic, int slot) const;
    // IntroEffect and the three AlternationEffects become teNone.
    void ClearTextEffects();

    friend bool operator==(const TPositionsAndEffects&, const TPositionsAndEffects&) = default;
};

}  // namespace qv
