#pragma once
// The other raster formats, through Qt's image readers.

#include "platform/graphics/Bitmap32.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace qv {

// Through Qt's reader of the named format ("tiff", "webp" ...).
void ReadQtPicture(const uint8_t* data, size_t size, const QByteArray& format, TBitmap32& target);

}  // namespace qv
