#pragma once
// A GIF file read as the program reads one (the examples' previews): the
// whole file, then the image's own stream reader. The program writes one
// with SaveGIFFile.

#include "gif/GIFImage.h"
#include "platform/system/Classes.h"
#include "platform/system/Files.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qv::test {

inline void LoadGIFFile(TGIFImage& image, const QString& fileName)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    image.LoadFromStream(stream);
}

}  // namespace qv::test
