// gif-roundtrip IN.gif OUT.gif: reads a GIF file with the document's reader
// and writes it again with its writer. The output goes to a temporary file
// in the target folder that replaces OUT.gif only when everything worked; a
// file that cannot be read leaves one line on stderr, exit code 1 and no
// output.

#include "gif/GIFImage.h"
#include "platform/system/Classes.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: gif-roundtrip IN.gif OUT.gif\n";
        return 2;
    }
    const std::string in = argv[1];
    const fs::path out = fs::absolute(argv[2]);
    const fs::path temp = out.parent_path() / (".gif-roundtrip-" + std::to_string(getpid()) + ".tmp");
    try {
        qv::TGIFImage image;
        {
            qv::TFileStream input(in, qv::fmOpenRead);
            image.LoadFromStream(input);
        }
        {
            qv::TFileStream output(temp.string(), qv::fmCreate);
            image.SaveToStream(output);
            output.Flush();
        }
        fs::rename(temp, out);
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        std::cerr << "gif-roundtrip: " << in << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
