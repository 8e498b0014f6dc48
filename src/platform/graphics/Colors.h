#pragma once
// Colour values as the banner document stores them: 00BBGGRR, with the
// system colours as negative values ($FF000000 + index), and the 32-bit
// pixels AARRGGBB that every bitmap of the drawing code holds.

#include <cstdint>

namespace qv {

using TColor = int32_t;
// 32-bit pixel AARRGGBB.
using TColor32 = uint32_t;

// The plain colours, 00BBGGRR.
inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clOlive = 0x00008080;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clTeal = 0x00808000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clSilver = 0x00C0C0C0;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clFuchsia = 0x00FF00FF;
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clMoneyGreen = 0x00C0DCC0;
inline constexpr TColor clSkyBlue = 0x00F0CAA6;
inline constexpr TColor clCream = 0x00F0FBFF;
inline constexpr TColor clMedGray = 0x00A4A0A0;

// Markers that are not colours of their own.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: $FF000000 + index; their values come from the system
// colour table below.
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr int SystemColorCount = 31;
inline constexpr TColor SystemColorValue(int index) { return static_cast<TColor>(0xFF000000u + static_cast<uint32_t>(index)); }

inline constexpr TColor clScrollBar = SystemColorValue(0);
inline constexpr TColor clBackground = SystemColorValue(1);
inline constexpr TColor clActiveCaption = SystemColorValue(2);
inline constexpr TColor clInactiveCaption = SystemColorValue(3);
inline constexpr TColor clMenu = SystemColorValue(4);
inline constexpr TColor clWindow = SystemColorValue(5);
inline constexpr TColor clWindowFrame = SystemColorValue(6);
inline constexpr TColor clMenuText = SystemColorValue(7);
inline constexpr TColor clWindowText = SystemColorValue(8);
inline constexpr TColor clCaptionText = SystemColorValue(9);
inline constexpr TColor clActiveBorder = SystemColorValue(10);
inline constexpr TColor clInactiveBorder = SystemColorValue(11);
inline constexpr TColor clAppWorkSpace = SystemColorValue(12);
inline constexpr TColor clHighlight = SystemColorValue(13);
inline constexpr TColor clHighlightText = SystemColorValue(14);
inline constexpr TColor clBtnFace = SystemColorValue(15);
inline constexpr TColor clBtnShadow = SystemColorValue(16);
inline constexpr TColor clGrayText = SystemColorValue(17);
inline constexpr TColor clBtnText = SystemColorValue(18);
inline constexpr TColor clInactiveCaptionText = SystemColorValue(19);
inline constexpr TColor clBtnHighlight = SystemColorValue(20);
inline constexpr TColor cl3DDkShadow = SystemColorValue(21);
inline constexpr TColor cl3DLight = SystemColorValue(22);
inline constexpr TColor clInfoText = SystemColorValue(23);
inline constexpr TColor clInfoBk = SystemColorValue(24);
inline constexpr TColor clHotLight = SystemColorValue(26);
inline constexpr TColor clGradientActiveCaption = SystemColorValue(27);
inline constexpr TColor clGradientInactiveCaption = SystemColorValue(28);
inline constexpr TColor clMenuHighlight = SystemColorValue(29);
inline constexpr TColor clMenuBar = SystemColorValue(30);

// The 32-bit colours that the drawing code uses by name.
inline constexpr TColor32 clBlack32 = 0xFF000000u;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
inline constexpr TColor32 clGray32 = 0xFF808080u;

// The system colour table: the current colour (00BBGGRR) behind system
// colour index i (0 .. SystemColorCount - 1). It holds fixed Windows-like
// values so that drawings do not depend on the desktop; SetSysColor changes
// one entry (tests, or a future link to the desktop palette) and
// ResetSysColors puts the fixed values back. An index outside the table
// reads as black.
TColor GetSysColor(int index);
void SetSysColor(int index, TColor color);
void ResetSysColors();

// A system colour becomes the table's current colour for its index (low
// byte); any other value is returned unchanged (clNone and clDefault too).
TColor ColorToRGB(TColor color);

// 32-bit pixels.
constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF)
{
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
// A colour value becomes an opaque pixel; a system colour is resolved first.
TColor32 Color32(TColor color);
// The pixel's red, green and blue as a colour value 00BBGGRR (alpha dropped).
TColor WinColor(TColor32 color);

constexpr uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }
constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) { return (c & 0x00FFFFFFu) | (TColor32(a) << 24); }

// Channels of a colour value 00BBGGRR, and the reverse.
constexpr uint8_t GetRValue(TColor c) { return uint8_t(c); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }
constexpr TColor RGBToColor(uint8_t r, uint8_t g, uint8_t b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

}  // namespace qv
