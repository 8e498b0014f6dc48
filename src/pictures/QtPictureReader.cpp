/*
 * Reads a picture of any format that Qt's image readers know, from bytes in memory. The bytes are
 * wrapped in a read-only buffer without copying. The declared sides are checked before decoding
 * when the reader can tell them. The decoded image then passes through AssignClipboardPicture's
 * checks and conversion into the target.
 */
#include "pictures/QtPictureReader.h"

#include "pictures/PictureReading.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace qv {

void ReadQtPicture(const uint8_t* data, size_t size, const QByteArray& format, TBitmap32& target)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // No orientation transform is applied, so the sides checked are the ones that get decoded.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        RaisePictureError(DamagedPictureMessage);
    const QSize declared = reader.size();
    if (declared.isValid())
        CheckPictureSides(declared.width(), declared.height());
    const QImage image = reader.read();
    if (image.isNull())
        RaisePictureError(DamagedPictureMessage);
    AssignClipboardPicture(target, image);
}

}  // namespace qv
