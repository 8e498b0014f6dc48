#pragma once
// The installed family that the font engine uses for a font name as a
// banner stores it, asked the way the program draws text: through TFont.

#include "platform/graphics/Fonts.h"

#include <QFontInfo>
#include <QString>

namespace qv::test {

inline QString ResolvedFontFamily(const QString& storedName)
{
    TFont font;
    font.SetName(storedName);
    font.SetSize(12);
    return QFontInfo(font.ToQFont()).family();
}

}  // namespace qv::test
