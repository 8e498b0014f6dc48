// libFuzzer target: a project file of any version on arbitrary bytes, read
// as the open command reads it. A current file (version 61) is parsed; an
// older one (10, 30, 40, 50) first goes through its chain of converters in
// memory, as the open does, and what they give must be a current file. A
// file that parses must save to a file that parses again with the same
// pictures.

#include "ProjectFileSamples.h"

#include "document/ProjectConverters.h"
#include "document/ProjectFile.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace qv;

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The record of a current file as its first bytes give it (zero past a
// short file's end).
TProjectRecord RecordOf(const std::vector<uint8_t>& bytes)
{
    TProjectRecord record;
    const size_t held = std::min<size_t>(bytes.size() - 4, ProjectRecordSize);
    std::memcpy(record.Bytes().data(), bytes.data() + 4, held);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    int32_t version = 0;
    if (!ReadProjectVersion(bytes, version))
        return 0;
    if (version != ProjectFileVersion) {
        const std::vector<TConverterFunction> chain = ConverterChain(version);
        if (chain.empty())
            return 0;
        TSampleComponents components;
        TBitmap32 placeholder(3, 2);
        placeholder.Clear(0xFF336699u);
        // No pattern files there: the converters fall back to their colour.
        TConverterContext context{components.Slots, &placeholder, QStringLiteral("/nonexistent/")};
        try {
            TReadOnlyMemoryStream file(data, static_cast<int64_t>(size));
            bytes = ConvertInMemory(file, chain, context);
        } catch (const Exception&) {
            return 0;
        }
        if (!ReadProjectVersion(bytes, version) || version != ProjectFileVersion ||
            bytes.size() < size_t(ProjectPicturesOffset))
            Fault("a conversion did not give a whole current file");
    }

    TSampleComponents first;
    TProjectData decoded;
    if (!ParseProjectFile(bytes, decoded, first.Slots))
        return 0;
    const bool wholeRecord = bytes.size() >= size_t(ProjectPicturesOffset);
    const TProjectRecord record = RecordOf(bytes);
    const std::vector<uint8_t> saved = ProjectFileBytes(record, first.Slots);

    TSampleComponents second;
    TProjectData again;
    if (!ParseProjectFile(saved, again, second.Slots)) {
        // A short file is checked only as far as it goes; saved whole, its
        // zero tail may fail the checks.
        if (wholeRecord)
            Fault("a file that read does not read again once saved");
        return 0;
    }
    for (size_t i = 0; i < first.Holders.size(); ++i) {
        const TBitmap32& a = first.Holders[i].Bitmap();
        const TBitmap32& b = second.Holders[i].Bitmap();
        if (a.Width() != b.Width() || a.Height() != b.Height() ||
            !std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits()))
            Fault("a picture changed when its file was saved and read again");
    }
    return 0;
}
