#pragma once
// Small helpers that every part of the GIF unit shares.

#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The GIF unit's own error: fixed English messages.
class GIFException : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};

[[noreturn]] void RaiseGIFError(const std::string& message);

// Reads count bytes or raises "Premature end of data".
void ReadExactly(TStream& stream, void* buffer, int64_t count);
// One byte each way; the result is deliberately not looked at, callers that
// care use ReadExactly or a checked write.
void PutStreamByte(TStream& stream, uint8_t b);
uint8_t GetStreamByte(TStream& stream);

// 0 for 0; otherwise the smallest n >= 1 with 2^n >= count.
int BitsForColorCount(int count);
// Bytes of one pixel row padded to `alignment` bits.
int RowByteWidth(int pixels, int bitsPerPixel, int alignment);

// Text as data sub-blocks (comments, plain text, application data). A line
// longer than 255 bytes becomes several sub-blocks and reads back as several
// lines.
void WriteTextBlocks(TStream& stream, const std::vector<std::string>& lines);
void ReadTextBlocks(TStream& stream, std::vector<std::string>& lines);

}  // namespace qv

#include "platform/graphics/Bitmap.h"

namespace qv {

// Returns the handle unless it is empty, which raises EOutOfResources
// "Ressources système insuffisantes" (there is no system error text to give).
template <typename Handle> Handle CheckGDIHandle(Handle handle)
{
    if (!handle)
        throw EOutOfResources("Ressources système insuffisantes");
    return handle;
}

TPixelFormat BitmapPixelFormatOf(const TBitmap& bitmap);
// Converts the bitmap to the format in place (pixels kept, depth changed).
void ChangeBitmapPixelFormat(TBitmap& bitmap, TPixelFormat format);

}  // namespace qv
