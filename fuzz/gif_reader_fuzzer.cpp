// libFuzzer target: the GIF reader on arbitrary bytes. Whatever it reads
// must write, and what it writes must read again.

#include "gif/GIFImage.h"
#include "platform/system/Classes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qv::TGIFImage image;
    image.OnGIFWarning = [](qv::TPersistent*, int, const std::string&) {};
    qv::TReadOnlyMemoryStream input(data, static_cast<int64_t>(size));
    try {
        image.LoadFromStream(input);
    } catch (const qv::Exception&) {
        return 0;
    }
    if (image.GetEmpty())
        return 0;
    qv::TMemoryStream written;
    try {
        image.SaveToStream(written);
    } catch (const qv::GIFException&) {
        // Pixels outside their colour table cannot be written.
        return 0;
    }
    written.SetPosition(0);
    qv::TGIFImage again;
    again.OnGIFWarning = image.OnGIFWarning;
    try {
        again.LoadFromStream(written);
    } catch (const qv::Exception& e) {
        std::fprintf(stderr, "written GIF does not read back: %s\n", e.what());
        std::abort();
    }
    return 0;
}
