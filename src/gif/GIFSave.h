#pragma once
// Writing a GIF file without ever leaving a damaged or half-written file in
// place of an earlier one.

#include <QString>

namespace qv {

class TGIFImage;

// Writes the image as a GIF file: the bytes go to a temporary file in the
// target's folder, which is flushed to disk and then renamed over the
// target. Any failure raises EFCreateError or EWriteError (French message
// naming the file) and leaves an existing file at that name untouched.
void SaveGIFFile(TGIFImage& image, const QString& fileName);

}  // namespace qv
