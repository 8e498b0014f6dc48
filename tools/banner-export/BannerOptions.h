#pragma once
// The banner the command-line tools and the tests make: a composition and
// size, its texts, pictures and pattern, its effects and animation
// settings. BannerMaker.h makes it through the editor's windows, BannerValue.h
// directly as a banner value.

#include "compositions/CompositionDefaults.h"
#include "document/Banner.h"
#include "document/BannerTypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>

namespace qv::bannermaker {

struct TBannerOptions {
    QString Name = QStringLiteral("sans_nom");
    int Composition = cnTextsImages;  // 1 to 3
    int Format = 0;                   // formatcombo: 0 to 3 the presets, 4 custom
    int Width = 468;                  // custom size only
    int Height = 60;
    TTextEffect Intro = teNone;
    std::array<TTextEffect, 3> Alternations{teNone, teNone, teNone};
    bool Three = true;
    int Transition = tnNone;          // effectcombo item index
    int Speed = NewBannerAnimation().Speed;  // Slider position
    int Loops = 0;                    // 0: forever, else the loop count
    // Lines of the alternating text (kept as the defaults when empty) and
    // the text #1 line (compositions 2 and 3).
    QStringList Lines;
    std::optional<QString> Text1;
    int Pattern = -1;                 // pattern list item for a pattern background
    int Pictures = 1;                 // picture items of composition 2 (1 to 6)
};

// The item row of picture k (2 to 6) of composition 2: new pictures, the
// ones after the first spread over the banner.
inline QStringList ExtraPictureRow(int k, int bannerWidth, int bannerHeight)
{
    return NewPictureRow(TPoint{(k - 1) * bannerWidth / 6, (k % 2) * bannerHeight / 3});
}

// Names accepted on command lines for effects and transitions.
inline TTextEffect EffectByName(const QString& name)
{
    static const char* const names[] = {"none",   "zoomin",     "zoomout",  "letters", "fadein",
                                        "fadeout", "doublefade", "fadezoom", "scroll",  "sweep"};
    for (int i = 0; i < 10; ++i)
        if (name == QLatin1String(names[i]) || name == QString::number(i))
            return static_cast<TTextEffect>(i);
    throw std::invalid_argument("unknown effect: " + name.toStdString());
}

inline int TransitionByName(const QString& name)
{
    static const char* const names[] = {"none", "wipe", "fade", "vsplit", "hsplit"};
    for (int i = 0; i < 5; ++i)
        if (name == QLatin1String(names[i]) || name == QString::number(i))
            return i;
    throw std::invalid_argument("unknown transition: " + name.toStdString());
}

}  // namespace qv::bannermaker
