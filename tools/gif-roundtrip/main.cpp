// gif-roundtrip IN.gif OUT.gif: reads a GIF file with the document's reader
// and writes it again with its writer, through the program's atomic file
// writer: OUT.gif is replaced only when everything worked. A file that
// cannot be read leaves one line on stderr, exit code 1 and no output.

#include "gif/GIFImage.h"
#include "gif/GIFSave.h"
#include "platform/system/Classes.h"

#include <QString>

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: gif-roundtrip IN.gif OUT.gif\n";
        return 2;
    }
    const std::string in = argv[1];
    try {
        qv::TGIFImage image;
        {
            qv::TFileStream input(in, qv::fmOpenRead);
            image.LoadFromStream(input);
        }
        qv::SaveGIFFile(image, QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::cerr << "gif-roundtrip: " << in << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
