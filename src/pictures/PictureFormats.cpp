/*
 * Turns a file's extension into a reader, and a picture's bytes into a bitmap. PictureFormats
 * builds the registry on its first call: the four formats with their own readers, then every
 * further format that Qt's image readers list. PictureFormatOf, the file masks and the dialog
 * filter all walk that one list, in its order. LoadPictureFromFile checks the extension, reads the
 * file up to a size cap and hands the bytes to LoadPictureFromData. That function lets the chosen
 * reader fill a scratch bitmap, and it touches the target only after the reader has returned. The
 * error raising and the side checks here are the ones the format readers share.
 */
#include "pictures/PictureFormats.h"

#include "pictures/BMPReader.h"
#include "pictures/GIFPictureReader.h"
#include "pictures/JPEGReader.h"
#include "pictures/PNGReader.h"
#include "pictures/PictureReading.h"
#include "pictures/QtPictureReader.h"
#include "platform/system/Files.h"
#include "platform/system/SysUtils.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace qv {

// The size message names the program's side limits.
static_assert(MinSide == 1 && MaxSide == 4096, "the picture size message names the side limits");

const char* const DamagedPictureMessage = "Le fichier image est endommagé ou incomplet";
const char* const PictureSizeMessage = "Dimensions d'image non valides (de 1 à 4096 pixels de côté)";
const char* const UnsupportedPictureMessage = "Ce type de fichier image n'est pas pris en charge";

// The extension is put in as given, without a dot: "xyz" gives "(.xyz)".
QString UnknownPictureExtensionMessage(const QString& extension)
{
    return QStringLiteral("Extension de fichier image inconnue (.%1)").arg(extension);
}

void RaisePictureError(const char* message) { throw EInvalidGraphic(message); }

// The sides are taken as 64-bit values, so a decoder's unsigned or wide sizes are checked before
// any cut to int. For example, a width of 2^32 + 1 held in an int would become 1 and pass.
void CheckPictureSides(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
        RaisePictureError(PictureSizeMessage);
}

// A decoder's code 0 returns. Code 2 raises the size message. Every other code, 1 or anything
// unexpected, raises the damaged message.
void CheckDecodedPicture(int code)
{
    if (code == 2)
        RaisePictureError(PictureSizeMessage);
    if (code != 0)
        RaisePictureError(DamagedPictureMessage);
}

void AssignClipboardPicture(TBitmap32& target, const QImage& image)
{
    // A null image or out-of-range sides are refused before the conversion, so no converted copy
    // of an oversized image is ever made.
    if (image.isNull())
        RaisePictureError(DamagedPictureMessage);
    CheckPictureSides(image.width(), image.height());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A null image after conversion from a non-null one is taken as memory running out, not as a
    // damaged picture.
    if (argb.isNull())
        throw EOutOfMemory("Mémoire insuffisante");
    std::vector<TColor32> pixels(size_t(argb.width()) * size_t(argb.height()));
    // Each row is taken through constScanLine and laid end to end, so pixels holds width x height
    // values with no gap between rows. That is the layout DeliverPicture copies.
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const TColor32*>(argb.constScanLine(y));
        std::copy(row, row + argb.width(), pixels.begin() + ptrdiff_t(size_t(y) * size_t(argb.width())));
    }
    DeliverPicture(target, argb.width(), argb.height(), pixels);
}

// ---- The registry -------------------------------------------------------------

const std::vector<TPictureFormat>& PictureFormats()
{
    // A static initialised once, so Qt's format list is read only on the first call. The entries'
    // order and addresses then stay fixed for the process, and PictureFormatOf hands out pointers
    // into this list.
    static const std::vector<TPictureFormat> formats = [] {
        std::vector<TPictureFormat> list;
        list.push_back({QStringLiteral("Image bitmap"), {QStringLiteral("bmp"), QStringLiteral("dib")}, ReadBMPPicture});
        list.push_back({QStringLiteral("Image JPEG"),
                        {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif")},
                        ReadJPEGPicture});
        list.push_back({QStringLiteral("Image PNG"), {QStringLiteral("png")}, ReadPNGPicture});
        list.push_back({QStringLiteral("Image GIF"), {QStringLiteral("gif")}, ReadGIFPicture});
        // known holds every extension already taken. A Qt format named like one of ours ("jpg",
        // "png"), or listed twice, therefore never gets a second entry.
        QStringList known;
        for (const TPictureFormat& f : list)
            known += f.Extensions;
        // Vector formats are left out: they have no pixel size of their own.
        known << QStringLiteral("svg") << QStringLiteral("svgz") << QStringLiteral("pdf");
        QList<QByteArray> others = QImageReader::supportedImageFormats();
        // Sorted so the Qt entries keep one order whatever order Qt lists them in.
        std::sort(others.begin(), others.end());
        for (const QByteArray& format : others) {
            // Qt's format name serves as the extension and, upper-cased, as the description:
            // "tiff" gives "Image TIFF" with the mask *.tiff.
            const QString ext = QString::fromLatin1(format).toLower();
            if (known.contains(ext))
                continue;
            known << ext;
            // The lambda keeps Qt's own spelling of the name, which ReadQtPicture passes to
            // QImageReader, rather than the lower-cased extension.
            const QByteArray qtFormat = format;
            list.push_back({QStringLiteral("Image ") + ext.toUpper(), {ext},
                            [qtFormat](const uint8_t* d, size_t s, TBitmap32& t) { ReadQtPicture(d, s, qtFormat, t); }});
        }
        return list;
    }();
    return formats;
}

const TPictureFormat* PictureFormatOf(const QString& extension)
{
    // The lookup is a linear search in registry order, and the first format listing the
    // lower-cased extension wins. "JPG" finds the JPEG entry.
    const QString ext = extension.toLower();
    for (const TPictureFormat& f : PictureFormats())
        if (f.Extensions.contains(ext))
            return &f;
    return nullptr;
}

QStringList PictureFileMasks()
{
    QStringList masks;
    for (const TPictureFormat& f : PictureFormats())
        for (const QString& ext : f.Extensions)
            masks << QStringLiteral("*.") + ext;
    return masks;
}

QString PictureFileFilter()
{
    const QString all = PictureFileMasks().join(QLatin1Char(';'));
    // Entries are joined as description|masks pairs. With only BMP registered, the result would be
    // "Tous (*.bmp;*.dib)|*.bmp;*.dib|Image bitmap (*.bmp;*.dib)|*.bmp;*.dib".
    QString filter = QStringLiteral("Tous (") + all + QStringLiteral(")|") + all;
    for (const TPictureFormat& f : PictureFormats()) {
        QStringList masks;
        for (const QString& ext : f.Extensions)
            masks << QStringLiteral("*.") + ext;
        const QString m = masks.join(QLatin1Char(';'));
        filter += QLatin1Char('|') + f.Description + QStringLiteral(" (") + m + QStringLiteral(")|") + m;
    }
    return filter;
}

void ComposeOntoWhite(TBitmap32& bitmap)
{
    TColor32* p = bitmap.Bits();
    const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
    for (size_t i = 0; i < n; ++i)
        p[i] = BlendPixel(p[i], clWhite32, AlphaComponent(p[i]));
}

void LoadPictureFromData(TBitmap32& target, const QByteArray& data, const QString& extension)
{
    const TPictureFormat* format = PictureFormatOf(extension);
    // The extension is checked before the data, so an unknown extension is reported even for empty
    // bytes, and empty data never reaches a reader.
    if (format == nullptr)
        throw EInvalidGraphic(UnknownPictureExtensionMessage(extension).toStdString());
    if (data.isEmpty())
        RaisePictureError(DamagedPictureMessage);
    // The reader fills a scratch bitmap; the target changes only on success.
    TBitmap32 scratch;
    // A reader that throws leaves only the scratch bitmap half filled, and it is dropped as the
    // exception leaves.
    format->Read(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), scratch);
    // Only the size and the pixels are set on the target, one full copy of Width x Height values.
    target.SetSize(scratch.Width(), scratch.Height());
    std::copy(scratch.Bits(), scratch.Bits() + size_t(scratch.Width()) * size_t(scratch.Height()), target.Bits());
}

void LoadPictureFromFile(TBitmap32& target, const QString& fileName)
{
    // suffix() is the text after the last dot: "scan.final.PNG" gives "PNG".
    const QString extension = QFileInfo(fileName).suffix();
    if (PictureFormatOf(extension) == nullptr)
        throw EInvalidGraphic(UnknownPictureExtensionMessage(extension).toStdString());
    // Only a regular file is read (a pipe or a device named like a picture
    // is refused at once), and no further than the largest picture file.
    std::vector<uint8_t> bytes;
    // A false return is reported as a file too large. The cap is MaxPictureFileSize, 256 MB.
    if (!ReadFileUpTo(fileName, size_t(MaxPictureFileSize), bytes))
        RaisePictureError("Le fichier image est trop volumineux");
    // fromRawData wraps the vector's bytes without copying them. The local vector outlives the
    // call, which is all the wrapper needs.
    LoadPictureFromData(target,
                        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                        extension);
}

void LoadPictureOntoWhite(TBitmap32& target, const QString& fileName)
{
    LoadPictureFromFile(target, fileName);
    ComposeOntoWhite(target);
}

}  // namespace qv
