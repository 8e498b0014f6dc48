#pragma once
// The picture-format registry: every picture the editor takes from a file
// (picture items, the external background) is read here, by the format its
// extension names. BMP is read by our own reader (BMPReader.h), JPEG through
// libjpeg (JPEGReader.h), PNG through libpng (PNGReader.h), GIF through the
// GIF unit (GIFPictureReader.h), and the remaining formats that Qt's image
// readers know through those (QtPictureReader.h).
//
// Picture files are untrusted: each reader checks every size and length
// before it allocates or copies, and a picture that cannot be read raises
// EInvalidGraphic with a French message while the target bitmap keeps what
// it held.

#include "platform/graphics/Bitmap32.h"
#include "platform/graphics/Geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

// Largest side of a picture taken in (banner and picture sides are MinSide
// to MaxSide pixels).
#ifdef QV_FUZZ_MAX_SIDE
inline constexpr int MaxPictureSide = QV_FUZZ_MAX_SIDE;  // the fuzz build's cap (see GIFTypes.h)
#else
inline constexpr int MaxPictureSide = MaxSide;
#endif
// Larger files are refused before they are read into memory (a 4096 x 4096
// picture of 32 bits per pixel takes 64 MB uncompressed).
inline constexpr int64_t MaxPictureFileSize = int64_t(256) << 20;

// Messages of the registry's errors.
QString UnknownPictureExtensionMessage(const QString& extension);  // "Extension de fichier image inconnue (.%s)"
extern const char* const DamagedPictureMessage;    // the data ends early or contradicts itself
extern const char* const PictureSizeMessage;       // a side is 0, negative or past MaxPictureSide
extern const char* const UnsupportedPictureMessage;  // a variant of the format that is not read

// A reader fills the bitmap from the whole file's bytes or raises
// EInvalidGraphic; on failure the bitmap is left as it was.
using TPictureReader = std::function<void(const uint8_t* data, size_t size, TBitmap32& target)>;

struct TPictureFormat {
    QString Description;      // "Image JPEG"
    QStringList Extensions;   // lower case, without the dot: {"jpg", "jpeg"}
    TPictureReader Read;
};

// The registered formats, ours first, then Qt's others, in a fixed order.
const std::vector<TPictureFormat>& PictureFormats();
// The format that reads files of this extension (case ignored), null when
// none does.
const TPictureFormat* PictureFormatOf(const QString& extension);
// Every registered mask ("*.bmp", "*.jpg" ...).
QStringList PictureFileMasks();
// The open dialog's filter: "Tous" with every mask, then one entry per
// format ("Image JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg").
QString PictureFileFilter();

// Reads a picture file into the bitmap by its extension. Raises EFOpenError
// when the file cannot be opened or is no regular file (a folder, a device,
// a pipe), EInvalidGraphic for an unknown extension, a file larger than
// MaxPictureFileSize or a picture that cannot be read. The bitmap takes the
// picture's size and pixels (alpha 255 where the format has none) and keeps
// its drawing properties; on any failure it is left as it was.
void LoadPictureFromFile(TBitmap32& target, const QString& fileName);
// The same for bytes in memory, the extension choosing the reader.
void LoadPictureFromData(TBitmap32& target, const QByteArray& data, const QString& extension);

// A picture item or an external background has no alpha of its own (its
// transparency is a chosen colour): a picture read with an alpha channel is
// composed onto opaque white, as the picture dialogs show it. Opaque pixels
// stay as they are; every pixel ends opaque.
void ComposeOntoWhite(TBitmap32& bitmap);
// A picture file read (LoadPictureFromFile) and composed onto white, as the
// picture dialogs and an external background take it.
void LoadPictureOntoWhite(TBitmap32& target, const QString& fileName);

// A clipboard picture taken in as a picture item's bitmap, with the same
// checks (sides 1 to MaxPictureSide); a null image raises too.
void AssignClipboardPicture(TBitmap32& target, const QImage& image);

}  // namespace qv
