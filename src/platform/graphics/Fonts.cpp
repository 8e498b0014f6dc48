#include "platform/graphics/Fonts.h"

#include "platform/system/SysUtils.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace qv {

namespace {

std::atomic<int> GPixelsPerInch{96};

// Pixel heights handed to the font engine stay within this range: a size
// read from a damaged project must not make the engine rasterise glyphs of
// millions of pixels.
constexpr int MaxFontPixelHeight = 4096;

// Stand-ins for the Windows fonts that banners name, chosen among the
// installed families by metrics and look: the Liberation fonts are metric
// twins of Arial, Times New Roman and Courier New; DejaVu Sans is a
// Verdana-like wide sans; Open Sans a humanist sans like Segoe UI.
struct Substitution {
    const char* windowsName;
    const char* families[3];
};

constexpr Substitution Substitutions[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Arial Black", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Franklin Gothic Medium", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Times", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"MS Serif", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Garamond", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
    {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Consolas", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Segoe UI", {"Open Sans", "DejaVu Sans", nullptr}},
    {"Trebuchet MS", {"Open Sans", "DejaVu Sans", nullptr}},
    {"Calibri", {"Open Sans", "DejaVu Sans", nullptr}},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Comic Sans MS", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Impact", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Century Gothic", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Lucida Sans Unicode", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"System", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Georgia", {"DejaVu Serif", "Liberation Serif", nullptr}},
    {"Cambria", {"DejaVu Serif", "Liberation Serif", nullptr}},
    {"Palatino Linotype", {"DejaVu Serif", "Liberation Serif", nullptr}},
    {"Book Antiqua", {"DejaVu Serif", "Liberation Serif", nullptr}},
};

}  // namespace

int FontPixelsPerInch() { return GPixelsPerInch.load(); }

void SetFontPixelsPerInch(int ppi) { GPixelsPerInch.store(ppi > 0 ? ppi : 96); }

void InstallFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Substitution& s : Substitutions) {
            QStringList families;
            for (const char* f : s.families)
                if (f)
                    families << QString::fromLatin1(f);
            QFont::insertSubstitutions(QString::fromLatin1(s.windowsName), families);
        }
    });
}

QStringList SubstitutedFontNames()
{
    QStringList names;
    for (const Substitution& s : Substitutions)
        names << QString::fromLatin1(s.windowsName);
    return names;
}

void TFont::SetName(const QString& name) { FName = name; }

void TFont::SetSize(int points) { FSize = points; }

void TFont::SetStyle(TFontStyles style) { FStyle = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut); }

int TFont::PixelHeight() const { return MulDiv(FSize, FontPixelsPerInch(), 72); }

QFont TFont::ToQFont() const
{
    // Whoever measures or draws first installs the stand-ins, so no text is
    // ever laid out with the desktop's own choice for a Windows name.
    InstallFontSubstitutions();
    QFont font;
    font.setFamily(FName);
    font.setPixelSize(std::clamp(PixelHeight(), 1, MaxFontPixelHeight));
    font.setBold((FStyle & fsBold) != 0);
    font.setItalic((FStyle & fsItalic) != 0);
    font.setUnderline((FStyle & fsUnderline) != 0);
    font.setStrikeOut((FStyle & fsStrikeOut) != 0);
    // Deterministic output: outlines are not hinted (no grid-fitting that
    // depends on the desktop's settings), coverage is grey (no subpixel
    // colour fringes), kerning is applied as the font describes it.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setKerning(true);
    return font;
}

}  // namespace qv
