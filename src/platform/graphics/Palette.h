#pragma once
// A logical palette: the stand-in for the system's palette handle. A palette
// is an immutable list of entries shared by whoever holds a handle to it; a
// handle that is empty means "no palette".

#include "platform/graphics/Colors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// The system's "no collapse" flag of a palette entry.
constexpr uint8_t PC_NOCOLLAPSE = 0x04;

class TPalette {
public:
    TPalette() = default;
    explicit TPalette(std::vector<TPaletteEntry> entries) : FEntries(std::move(entries)) {}

    int Count() const { return static_cast<int>(FEntries.size()); }
    const std::vector<TPaletteEntry>& Entries() const { return FEntries; }
    const TPaletteEntry& Entry(int index) const { return FEntries.at(static_cast<size_t>(index)); }

    // Copies up to count entries from `start` into `out` and returns how many
    // were copied (0 when start is past the end).
    int GetEntries(int start, int count, TPaletteEntry* out) const;

    // The entry closest to the colour (squared distance over red, green and
    // blue); the lowest index wins a tie. -1 for a palette without entries.
    int NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const;
    int NearestIndex(TColor color) const;

    // The colour of an entry as 00BBGGRR.
    TColor ColorAt(int index) const;

    friend bool operator==(const TPalette& a, const TPalette& b) { return a.FEntries == b.FEntries; }

private:
    std::vector<TPaletteEntry> FEntries;
};

using HPALETTE = std::shared_ptr<const TPalette>;

inline HPALETTE CreatePalette(std::vector<TPaletteEntry> entries)
{
    return std::make_shared<const TPalette>(std::move(entries));
}

// Same entries in the same order (two empty handles are equal too).
bool SamePaletteEntries(const HPALETTE& a, const HPALETTE& b);

}  // namespace qv
