#include "platform/graphics/Colors.h"

#include <array>
#include <cstddef>

namespace qv {

namespace {

// Windows 10's default desktop colours, written as 00BBGGRR. Index 25 has no
// system colour and reads as black.
constexpr std::array<TColor, SystemColorCount> DefaultSysColors = {
    RGBToColor(200, 200, 200),  // 0 scroll bar
    RGBToColor(0, 0, 0),        // 1 desktop background
    RGBToColor(153, 180, 209),  // 2 active caption
    RGBToColor(191, 205, 219),  // 3 inactive caption
    RGBToColor(240, 240, 240),  // 4 menu
    RGBToColor(255, 255, 255),  // 5 window
    RGBToColor(100, 100, 100),  // 6 window frame
    RGBToColor(0, 0, 0),        // 7 menu text
    RGBToColor(0, 0, 0),        // 8 window text
    RGBToColor(0, 0, 0),        // 9 caption text
    RGBToColor(180, 180, 180),  // 10 active border
    RGBToColor(244, 247, 252),  // 11 inactive border
    RGBToColor(171, 171, 171),  // 12 application work space
    RGBToColor(0, 120, 215),    // 13 highlight
    RGBToColor(255, 255, 255),  // 14 highlight text
    RGBToColor(240, 240, 240),  // 15 button face
    RGBToColor(160, 160, 160),  // 16 button shadow
    RGBToColor(109, 109, 109),  // 17 grey text
    RGBToColor(0, 0, 0),        // 18 button text
    RGBToColor(0, 0, 0),        // 19 inactive caption text
    RGBToColor(255, 255, 255),  // 20 button highlight
    RGBToColor(105, 105, 105),  // 21 3D dark shadow
    RGBToColor(227, 227, 227),  // 22 3D light
    RGBToColor(0, 0, 0),        // 23 tooltip text
    RGBToColor(255, 255, 225),  // 24 tooltip background
    RGBToColor(0, 0, 0),        // 25 (none)
    RGBToColor(0, 102, 204),    // 26 hot-track
    RGBToColor(185, 209, 234),  // 27 gradient of the active caption
    RGBToColor(215, 228, 242),  // 28 gradient of the inactive caption
    RGBToColor(51, 153, 255),   // 29 menu highlight
    RGBToColor(240, 240, 240),  // 30 menu bar
};

std::array<TColor, SystemColorCount>& SysColors()
{
    static std::array<TColor, SystemColorCount> table = DefaultSysColors;
    return table;
}

}  // namespace

TColor GetSysColor(int index)
{
    if (index < 0 || index >= SystemColorCount)
        return clBlack;
    return SysColors()[size_t(index)];
}

void SetSysColor(int index, TColor color)
{
    if (index >= 0 && index < SystemColorCount)
        SysColors()[size_t(index)] = color & 0x00FFFFFF;
}

void ResetSysColors() { SysColors() = DefaultSysColors; }

TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return color;
}

TColor32 Color32(TColor color)
{
    const TColor c = ColorToRGB(color);
    return Color32(GetRValue(c), GetGValue(c), GetBValue(c), 0xFF);
}

TColor WinColor(TColor32 color)
{
    return RGBToColor(RedComponent(color), GreenComponent(color), BlueComponent(color));
}

}  // namespace qv
