// libFuzzer target: the picture-format registry on arbitrary bytes. Built
// once per format of our own (QV_FUZZ_PICTURE_EXTENSION names it, and the
// bytes are the file), and once for the whole registry, where the first
// byte chooses the reader (BMP, JPEG, PNG, GIF, a Qt format) and the rest
// is the file. A reader either gives a picture within the size limits or
// raises one of our errors and leaves the target as it was.

#include "pictures/PictureFormats.h"
#include "platform/system/SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
#ifdef QV_FUZZ_PICTURE_EXTENSION
    const char* ext = QV_FUZZ_PICTURE_EXTENSION;
#else
    static const char* const extensions[] = {"bmp", "jpg", "png", "gif", "ppm", "tga"};
    if (size < 1)
        return 0;
    const char* ext = extensions[data[0] % (sizeof extensions / sizeof extensions[0])];
    ++data;
    --size;
#endif
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qv::TBitmap32 target(1, 1);
    target.Clear(0xFF123456u);
    try {
        qv::LoadPictureFromData(target, bytes, QString::fromLatin1(ext));
    } catch (const qv::Exception&) {
        if (target.Width() != 1 || target.Height() != 1 || target.Pixel(0, 0) != 0xFF123456u) {
            std::fprintf(stderr, "a failed read changed the target\n");
            std::abort();
        }
        return 0;
    }
    if (target.Width() < 1 || target.Height() < 1 || target.Width() > qv::MaxPictureSide ||
        target.Height() > qv::MaxPictureSide) {
        std::fprintf(stderr, "picture of %d x %d read\n", target.Width(), target.Height());
        std::abort();
    }
    return 0;
}
