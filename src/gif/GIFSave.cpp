// Writing a GIF file through the atomic file writer.

#include "gif/GIFSave.h"

#include "gif/GIFImage.h"
#include "platform/system/Classes.h"
#include "platform/system/Files.h"
#include "platform/system/SysUtils.h"

namespace qv {

void SaveGIFFile(TGIFImage& image, const QString& fileName)
{
    // The whole file is made in memory first: a writer error then never
    // touches the disk at all.
    TMemoryStream bytes;
    image.SaveToStream(bytes);
    ReplaceFileContents(fileName, bytes.Bytes());
}

}  // namespace qv
