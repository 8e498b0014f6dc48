// libFuzzer target: a project file of any version on arbitrary bytes, read
// as the open command reads it. A current file (version 61) is parsed; an
// older one (10, 30, 40, 50) first goes through its chain of converters in
// memory, as the open does, and what they give must be a current file. The
// document of a file that parses must save, through the project writer, to
// a file that parses again into a document that saves to the same record,
// with the same pictures.

#include "ProjectFileSamples.h"

#include "document/ProjectConverters.h"
#include "document/ProjectDocument.h"
#include "document/ProjectFile.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace qv;

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The bytes of a document as the save writes them; a document that read
// must save.
std::vector<uint8_t> Saved(const TBanner& banner)
{
    try {
        return ProjectFileBytes(banner);
    } catch (const Exception&) {
        Fault("a file that read cannot be saved");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    int32_t version = 0;
    TReadOnlyMemoryStream head(data, static_cast<int64_t>(size));
    if (!ReadProjectVersion(head, version))
        return 0;
    if (version != ProjectFileVersion) {
        const std::vector<TConverterFunction> chain = ConverterChain(version);
        if (chain.empty())
            return 0;
        TSampleComponents components;
        TBitmap32 placeholder(3, 2);
        placeholder.Clear(0xFF336699u);
        // No pattern files there: the converters fall back to their colour.
        TConverterContext context{components.Slots, &placeholder, QStringLiteral("/nonexistent/"), {}};
        try {
            TReadOnlyMemoryStream file(data, static_cast<int64_t>(size));
            bytes = ConvertInMemory(file, chain, context);
        } catch (const Exception&) {
            return 0;
        }
        TReadOnlyMemoryStream converted(bytes.data(), static_cast<int64_t>(bytes.size()));
        if (!ReadProjectVersion(converted, version) || version != ProjectFileVersion ||
            bytes.size() < size_t(ProjectPicturesOffset))
            Fault("a conversion did not give a whole current file");
    }

    TSampleComponents first;
    TBanner decoded;
    TPictureLoss loss;
    if (!ParseProjectFile(bytes, decoded, first.Slots, &loss))
        return 0;
    // Every picture the reading reports is empty, and reported once.
    std::vector<int> reported = loss.Damaged;
    reported.insert(reported.end(), loss.Missing.begin(), loss.Missing.end());
    std::sort(reported.begin(), reported.end());
    if (std::adjacent_find(reported.begin(), reported.end()) != reported.end())
        Fault("a picture was reported twice");
    for (const int slot : reported)
        if (slot < 0 || slot >= ProjectPictureCount || !first.Holders[size_t(slot)].Bitmap().Empty())
            Fault("a picture reported lost is not empty");
    if (loss.RecordCut && loss.Missing.size() != size_t(ProjectPictureCount))
        Fault("a file cut inside its record gave a picture");
    const std::vector<uint8_t> saved = Saved(decoded);

    TSampleComponents second;
    TBanner again;
    TPictureLoss unread;
    if (!ParseProjectFile(saved, again, second.Slots, &unread))
        Fault("a file that read does not read again once saved");
    if (!unread.Empty())
        Fault("a picture of a saved file cannot be read again");
    const std::vector<uint8_t> savedAgain = Saved(again);
    if (!std::equal(saved.begin(), saved.begin() + ProjectPicturesOffset, savedAgain.begin(),
                    savedAgain.begin() + ProjectPicturesOffset))
        Fault("a saved file reads as another document");
    for (size_t i = 0; i < first.Holders.size(); ++i) {
        const TBitmap32& a = first.Holders[i].Bitmap();
        const TBitmap32& b = second.Holders[i].Bitmap();
        if (a.Width() != b.Width() || a.Height() != b.Height() ||
            !std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits()))
            Fault("a picture changed when its file was saved and read again");
    }
    return 0;
}
