#pragma once
// Fonts of the 32-bit bitmaps: the stored Windows font names, their mapping
// to the installed families, and the screen density that turns points into
// pixels.

#include "platform/graphics/Colors.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace qv {

// The screen's pixels per inch that text sizes use: 96 until someone sets
// it. The UI layer's dialog service feeds the real screen's value
// (SetFontPixelsPerInch); tests keep 96 so that text pixels are stable.
int FontPixelsPerInch();
void SetFontPixelsPerInch(int ppi);

// Registers, once per process, the installed families that stand in for the
// Windows font names that banners store ("Segoe UI", "Arial", "Tahoma",
// "Verdana", "Comic Sans MS", "Times New Roman", "Courier New", ...). The
// program calls it at start-up after the application object exists; the
// first TFont::ToQFont calls it too, so measuring and drawing never run
// without it. Calling it again does nothing. Documents keep the stored name.
void InstallFontSubstitutions();
// The Windows font names that InstallFontSubstitutions maps, as banners
// store them ("Arial", "Segoe UI", ...), in the order of the table.
QStringList SubstitutedFontNames();

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle bits

// The font of a bitmap: the stored name, the size in points, the style and
// the colour (the text drawing itself takes its 32-bit colour as an argument).
class TFont {
public:
    TFont() = default;

    const QString& Name() const { return FName; }
    void SetName(const QString& name);
    int Size() const { return FSize; }
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }

    // Pixel height of the characters: MulDiv(size, pixels per inch, 72).
    int PixelHeight() const;

    // The Qt font that draws and measures this font at the current pixels
    // per inch, with the settings that keep text output deterministic.
    QFont ToQFont() const;

    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.FName == b.FName && a.FSize == b.FSize && a.FStyle == b.FStyle && a.FColor == b.FColor;
    }

private:
    QString FName = QStringLiteral("Tahoma");
    int FSize = 8;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
};

}  // namespace qv
