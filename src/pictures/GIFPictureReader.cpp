#include "pictures/GIFPictureReader.h"

#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "pictures/PictureReading.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/Classes.h"
#include "platform/system/LittleEndian.h"

#include <QImage>

#include <cstring>

namespace qv {

namespace {

// A transparent GIF reads as a picture with an alpha channel: the first
// frame's pixels of its transparent index, and the part of the screen that
// the frame leaves uncovered, get alpha 0. The picture is the composite of
// the first frame: the frame itself when it has the screen's size, else the
// screen with the frame at its place.
void ClearTransparentPixels(QImage& picture, TGIFSubImage& frame)
{
    const bool sameSize = frame.Width() == picture.width() && frame.Height() == picture.height();
    const int left = sameSize ? 0 : frame.Left();
    const int top = sameSize ? 0 : frame.Top();
    const bool empty = frame.IsEmpty();
    const int transparent =
        frame.FIsTransparent && frame.FControlExtension ? int(frame.FControlExtension->TransparentIndex()) : -1;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const int fy = y - top;
        const uint8_t* source = !empty && fy >= 0 && fy < frame.Height() ? frame.ScanlineAt(fy) : nullptr;
        for (int x = 0; x < picture.width(); ++x) {
            const int fx = x - left;
            const bool covered = source && fx >= 0 && fx < frame.Width();
            if (!covered || int(source[fx]) == transparent)
                row[x] &= 0x00FFFFFFu;
        }
    }
}

}  // namespace

int64_t ReadGIFPicture(const uint8_t* data, size_t size, TBitmap32& target)
{
    if (size < 13 || std::memcmp(data, "GIF", 3) != 0)
        RaisePictureError(DamagedPictureMessage);
    // The logical screen is checked before any frame is read.
    CheckPictureSides(GetLE16(data + 6), GetLE16(data + 8));
    QImage picture;
    bool sizeOutOfRange = false;
    int64_t decoded = 0;
    try {
        TGIFImage gif;
        bool damaged = false;
        gif.OnGIFWarning = [&damaged](TPersistent*, int, const std::string&) { damaged = true; };
        gif.FReadFirstFrameOnly = true;
        TReadOnlyMemoryStream stream(data, int64_t(size));
        gif.LoadFromStream(stream);
        for (int i = 0; i < gif.Frames()->ItemCount(); ++i)
            decoded += gif.Frames()->FrameAt(i)->FPixelCount;
        if (damaged || gif.GetEmpty())
            RaisePictureError(DamagedPictureMessage);
        sizeOutOfRange = gif.GetWidth() < 1 || gif.GetHeight() < 1 || gif.GetWidth() > MaxPictureSide ||
                         gif.GetHeight() > MaxPictureSide;
        TBitmap* composite = sizeOutOfRange ? nullptr : gif.CompositeBitmap();
        if (composite != nullptr)
            picture = composite->ToQImage().convertToFormat(QImage::Format_ARGB32);
        if (!picture.isNull())
            ClearTransparentPixels(picture, *gif.Frames()->FrameAt(0));
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const Exception&) {
        RaisePictureError(DamagedPictureMessage);
    }
    if (sizeOutOfRange)
        RaisePictureError(PictureSizeMessage);
    if (picture.isNull())
        RaisePictureError(DamagedPictureMessage);
    AssignClipboardPicture(target, picture);
    return decoded;
}

}  // namespace qv
