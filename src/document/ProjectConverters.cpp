/*
 * Upgrades old project files in memory to the current layout, one version step at a time. Each
 * converter reads the old record from the file's start through TOldFile and copies fields by
 * offset tables. It then fills the fields the older version lacked with defaults, reads the
 * picture streams that follow the record into the context's components, and returns the next
 * version's file bytes. ConverterChain picks the steps for a version, and ConvertInMemory feeds
 * each step's output to the next as a read-only memory stream. Across all steps, the context's
 * Loss collects damaged and missing pictures and notes a cut record.
 */
#include "document/ProjectConverters.h"

#include "document/ColorText.h"
#include "pictures/PictureFormats.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>

namespace qv {

namespace {

// Sets how a field is copied: as one byte, as an integer, or as a short string.
enum TFieldKind { fkByte, fkInt, fkString };
// Describes one record field: its byte offset in the source layout and its kind. The target offset
// is the same unless a shift is given.
struct TField {
    int Offset;
    TFieldKind Kind;
};

// Copies one field, a short string as a string (its tail past the length
// stays zero).
void CopyField(const TRecordBytes& from, int fromOffset, TRecordBytes& to, int toOffset, TFieldKind kind)
{
    switch (kind) {
    case fkByte:
        to.SetByte(toOffset, from.Byte(fromOffset));
        break;
    case fkInt:
        to.SetInt(toOffset, from.Int(fromOffset));
        break;
    case fkString:
        from.CopyString(fromOffset, to, toOffset);
        break;
    }
}

// Composition and the ten text fields, at the same offsets in every layout.
std::vector<TField> TextFields()
{
    // Composition is a single byte; the ten text fields follow Text1Values, each in a 256-byte
    // slot.
    std::vector<TField> fields{{prf::Composition, fkByte}};
    for (int i = 0; i < 10; ++i)
        fields.push_back({prf::Text1Values + 256 * i, fkString});
    return fields;
}

// The fields of version 10, shared by 30 and 40 (text fields excluded).
std::vector<TField> Fields10()
{
    // Lists TextureIndex and BackgroundKind, then five colour strings in 256-byte steps from
    // SolidColor, four border flags in consecutive bytes, the border colour, and picture #1's four
    // settings.
    std::vector<TField> f{{prf10::TextureIndex, fkInt}, {prf10::BackgroundKind, fkInt}};
    for (int i = 0; i < 5; ++i)
        f.push_back({prf10::SolidColor + 256 * i, fkString});
    for (int i = 0; i < 4; ++i)
        f.push_back({prf10::BorderLeft + i, fkByte});
    f.push_back({prf10::BorderColor, fkString});
    f.push_back({prf10::Image1Transparent, fkByte});
    f.push_back({prf10::Image1TransColor, fkString});
    f.push_back({prf10::Image1PosX, fkInt});
    f.push_back({prf10::Image1PosY, fkInt});
    return f;
}

// The fields version 30 added (shared by 40).
std::vector<TField> Fields30()
{
    std::vector<TField> f;
    // Adds six consecutive 4-byte integers from PosAlt1X, then three automatic flags in
    // consecutive bytes.
    for (int i = 0; i < 6; ++i)
        f.push_back({prf10::PosAlt1X + 4 * i, fkInt});
    for (int i = 0; i < 3; ++i)
        f.push_back({prf10::AutoAlt1 + i, fkByte});
    f.push_back({prf10::EffectAlt1, fkInt});
    f.push_back({prf10::EffectAlt2, fkInt});
    f.push_back({prf10::GradientDirection, fkByte});
    f.push_back({prf10::TextureColor, fkString});
    f.push_back({prf10::LoopForever, fkByte});
    f.push_back({prf10::LoopCount, fkInt});
    f.push_back({prf10::Transition, fkInt});
    f.push_back({prf10::Speed, fkInt});
    return f;
}

std::vector<TField> Fields40()
{
    // Version 40 added the intro effect, the size preset and the banner size.
    return {{prf10::EffectIntro, fkInt}, {prf10::SizePreset, fkInt}, {prf10::BannerHeight, fkInt},
            {prf10::BannerWidth, fkInt}};
}

// The current fields from TextureIndex to Text2Shadow.
std::vector<TField> CurrentMiddleFields()
{
    // Follows the order of Fields10 without picture #1, then Fields30, Fields40 and the later
    // additions, all at current offsets. ConvertV50Bytes reads each of these prf50::Shift bytes
    // lower in the old record.
    std::vector<TField> f{{prf::TextureIndex, fkInt}, {prf::BackgroundKind, fkInt}};
    for (int i = 0; i < 5; ++i)
        f.push_back({prf::SolidColor + 256 * i, fkString});
    for (int i = 0; i < 4; ++i)
        f.push_back({prf::BorderLeft + i, fkByte});
    f.push_back({prf::BorderColor, fkString});
    for (int i = 0; i < 6; ++i)
        f.push_back({prf::PosAlt1X + 4 * i, fkInt});
    for (int i = 0; i < 3; ++i)
        f.push_back({prf::AutoAlt1 + i, fkByte});
    f.push_back({prf::EffectAlt1, fkInt});
    f.push_back({prf::EffectAlt2, fkInt});
    f.push_back({prf::GradientDirection, fkByte});
    f.push_back({prf::TextureColor, fkString});
    f.push_back({prf::LoopForever, fkByte});
    for (int off : {prf::LoopCount, prf::Transition, prf::Speed, prf::EffectIntro, prf::SizePreset,
                    prf::BannerHeight, prf::BannerWidth})
        f.push_back({off, fkInt});
    f.push_back({prf::ThreeAlternations, fkByte});
    f.push_back({prf::EffectAlt3, fkInt});
    f.push_back({prf::Text1Shadow, fkString});
    f.push_back({prf::Text2Shadow, fkString});
    return f;
}

// shift moves every target offset by the same amount, for a block of fields that sits elsewhere in
// the new layout.
void CopyFields(const TRecordBytes& from, TRecordBytes& to, const std::vector<TField>& fields, int shift = 0)
{
    for (const TField& f : fields)
        CopyField(from, f.Offset, to, f.Offset + shift, f.Kind);
}

// An old file read from its start: its record (zero past the end of a short
// file), then, on demand, its picture streams, which follow the record.
struct TOldFile {
    TRecordBytes Record;
    TStream& File;
    bool RecordCut = false;

    TOldFile(TStream& file, int recordSize) : Record(recordSize), File(file)
    {
        // Rewinds, so the version and the record are read from the start whatever the stream's
        // position was.
        file.SetPosition(0);
        int32_t version = 0;
        // An unreadable version counts as a cut record; seeking to the end leaves no picture bytes
        // for ReadPictures.
        if (!ReadProjectVersion(file, version)) {
            RecordCut = true;
            file.Seek(0, TSeekOrigin::soEnd);
            return;
        }
        const int64_t held = file.Read(Record.Bytes().data(), recordSize);
        // A file that ends inside its record has no pictures.
        if (held < recordSize) {
            RecordCut = true;
            file.Seek(0, TSeekOrigin::soEnd);
        }
    }

    // Reads the old streams into the components of the given slots, in
    // order, and notes what the file could not give.
    void ReadPictures(TConverterContext& c, std::initializer_list<int> order) const
    {
        // Pairs each slot number with its component in the context, in the order the streams lie
        // in the file.
        std::vector<TPictureTarget> targets;
        for (const int k : order)
            targets.push_back({k, c.Pictures[static_cast<size_t>(k)]});
        const TPictureLoss loss = ReadPictureStreams(File, targets);
        TPictureLoss& all = c.Loss;
        // Losses are appended across steps, so one chain reports every picture it could not
        // restore; RecordCut stays set once any step saw a cut record.
        all.Damaged.insert(all.Damaged.end(), loss.Damaged.begin(), loss.Damaged.end());
        all.Missing.insert(all.Missing.end(), loss.Missing.begin(), loss.Missing.end());
        all.RecordCut = all.RecordCut || RecordCut;
    }
};

// Gives each listed slot, which the old version had no picture for, a copy of the context's
// placeholder, or an empty 0 x 0 bitmap when there is no placeholder.
void GivePlaceholder(TConverterContext& c, std::initializer_list<int> targets)
{
    for (int slot : targets) {
        TBitmap32& bitmap = c.Pictures[static_cast<size_t>(slot)]->Bitmap();
        if (c.Placeholder)
            bitmap.Assign(*c.Placeholder);
        else
            bitmap.SetSize(0, 0);
    }
}

// Indices into the context's Pictures. Versions 10 and 30 carry only slImage1, version 40 adds
// slExtimage, and version 50 adds slExtimage1 and slExtimage2.
enum TSlot { slImage1, slExtimage, slExtimage1, slExtimage2, slExtImage3, slExtImage4, slExtImage5 };

}  // namespace

// Gives the text of a pattern's back colour for a stored texture index. The file is Back/b-(index
// + 1).bmp under appDir, so index 3 reads Back/b-4.bmp. The name is joined directly, so appDir
// must end with a separator.
QString PatternBackColorText(const QString& appDir, int32_t textureIndex)
{
    // Widened before adding 1, so index 2147483647 gives b-2147483648 instead of overflowing.
    const QString fileName = appDir + QStringLiteral("Back/b-") + QString::number(int64_t(textureIndex) + 1) +
                             QStringLiteral(".bmp");
    if (QFileInfo(fileName).isFile()) {
        try {
            TBitmap32 pattern;
            LoadPictureFromFile(pattern, fileName);
            // The back colour is the bottom-right pixel of a standard-size
            // pattern.
            const TSize standard = PresetSizes[spStandard];
            // A pattern smaller than 468 x 60 has no pixel at (467, 59) and falls through to the
            // default colour.
            if (pattern.Width() >= standard.cx && pattern.Height() >= standard.cy)
                return ColorToText(WinColor(pattern.Pixel(standard.cx - 1, standard.cy - 1)));
        } catch (const std::exception&) {
            // An unreadable pattern counts as a missing one.
        }
    }
    // A pattern that is missing, unreadable or too small gets this fixed default colour, written
    // in the "$" form.
    return ColorToText(static_cast<TColor>(0x0099CCFF));
}

// Converts version 10 to 30. The shared fields keep their offsets. The fields version 30 added get
// defaults: every position automatic, a horizontal gradient, looping forever with one loop, speed
// 8, and the pattern colour read from the pattern file.
std::vector<uint8_t> ConvertV10Bytes(TStream& file, TConverterContext& c)
{
    const TOldFile old(file, ProjectRecord10Size);
    old.ReadPictures(c, {slImage1});

    TRecordBytes r(ProjectRecord30Size);
    CopyFields(old.Record, r, TextFields());
    CopyFields(old.Record, r, Fields10());
    // The positions stay 0 but go unused while their automatic flags are 1.
    for (int i = 0; i < 3; ++i)
        r.SetByte(prf10::AutoAlt1 + i, 1);
    r.SetByte(prf10::GradientDirection, 1);
    // Version 10 stored no pattern colour, so the pattern's own back colour is kept.
    r.SetString(prf10::TextureColor, PatternBackColorText(c.AppDir, old.Record.Int(prf10::TextureIndex)));
    r.SetByte(prf10::LoopForever, 1);
    r.SetInt(prf10::LoopCount, 1);
    r.SetInt(prf10::Speed, 8);
    // Writes a version 30 file that holds picture #1 only.
    return ProjectFileBytes(30, r, {c.Pictures[slImage1]});
}

// Converts version 30 to 40. Every field keeps its offset, the new banner size defaults to the
// standard 468 x 60, and the new extra picture is left empty.
std::vector<uint8_t> ConvertV30Bytes(TStream& file, TConverterContext& c)
{
    const TOldFile old(file, ProjectRecord30Size);
    old.ReadPictures(c, {slImage1});

    TRecordBytes r(ProjectRecord40Size);
    CopyFields(old.Record, r, TextFields());
    CopyFields(old.Record, r, Fields10());
    CopyFields(old.Record, r, Fields30());
    r.SetInt(prf10::BannerHeight, PresetSizes[spStandard].cy);
    r.SetInt(prf10::BannerWidth, PresetSizes[spStandard].cx);
    c.Pictures[slExtimage]->Bitmap().SetSize(0, 0);
    return ProjectFileBytes(40, r, {c.Pictures[slImage1], c.Pictures[slExtimage]});
}

// Converts version 40 to the current layout. The texts keep their place and the background and
// border block moves up. The position, effect and animation fields move to their current places
// with one common shift. Picture #1's settings become the first picture entry, stored as text.
std::vector<uint8_t> ConvertV40Bytes(TStream& file, TConverterContext& c)
{
    const TOldFile old(file, ProjectRecord40Size);
    old.ReadPictures(c, {slImage1, slExtimage});
    const TRecordBytes& o = old.Record;

    TProjectRecord r;
    CopyFields(o, r, TextFields());
    // From TextureIndex to BorderColor the fields move up by 3072 bytes;
    // from PosAlt1X to BannerWidth they go to their current places.
    std::vector<TField> moved;
    // The filter keeps the block up to BorderColor; picture #1's settings are rewritten below as
    // strings of the first picture entry.
    for (const TField& f : Fields10())
        if (f.Offset <= prf10::BorderColor)
            moved.push_back(f);
    CopyFields(o, r, moved, prf::TextureIndex - prf10::TextureIndex);
    CopyFields(o, r, Fields30(), prf::PosAlt1X - prf10::PosAlt1X);
    // Fields40 gets the same shift as Fields30, so the two blocks keep their relative placement.
    CopyFields(o, r, Fields40(), prf::PosAlt1X - prf10::PosAlt1X);

    // Version 40 had no shadow, so text #1 gets the single line "0" and text #2 gets two lines
    // joined by a lone CR, which SplitItemLines reads as two lines.
    r.SetString(prf::Text1Shadow, QStringLiteral("0"));
    r.SetString(prf::Text2Shadow, QStringLiteral("0\r0"));
    // Exactly one picture is listed: picture #1.
    r.SetInt(prf::ImageCount, 1);
    // The transparency byte becomes "1" for any non-zero value and "0" otherwise; the positions
    // become decimal text.
    r.SetString(prf::Images + prf::ImageTransparent,
                o.Byte(prf10::Image1Transparent) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    o.CopyString(prf10::Image1TransColor, r, prf::Images + prf::ImageTransColor);
    r.SetString(prf::Images + prf::ImagePosX, QString::number(o.Int(prf10::Image1PosX)));
    r.SetString(prf::Images + prf::ImagePosY, QString::number(o.Int(prf10::Image1PosY)));
    // The third alternation's position starts out automatic.
    r.SetByte(prf::AutoAlt3, 1);

    // Slots 2 to 6 had no picture in version 40, so they get the placeholder before all the
    // components are written.
    GivePlaceholder(c, {slExtimage1, slExtimage2, slExtImage3, slExtImage4, slExtImage5});
    return ProjectFileBytes(r, c.Pictures);
}

// Converts version 50 to the current layout. The middle block sits prf50::Shift bytes lower in
// version 50. The three picture entries are copied string by string, and the third alternation's
// position and flag come from their own old offsets.
std::vector<uint8_t> ConvertV50Bytes(TStream& file, TConverterContext& c)
{
    const TOldFile old(file, ProjectRecord50Size);
    old.ReadPictures(c, {slImage1, slExtimage, slExtimage1, slExtimage2});
    const TRecordBytes& o = old.Record;

    TProjectRecord r;
    CopyFields(o, r, TextFields());
    // Reads from f.Offset - prf50::Shift and writes to f.Offset, so the whole block moves up by
    // the shift.
    for (const TField& f : CurrentMiddleFields())
        CopyField(o, f.Offset - prf50::Shift, r, f.Offset, f.Kind);
    r.SetInt(prf::ImageCount, o.Int(prf50::ImageCount));
    // Copies four 256-byte strings per entry for each of the three picture entries.
    for (int k = 0; k < 3; ++k)
        for (int field = 0; field < 4; ++field)
            o.CopyString(prf50::Images + prf::ImageEntrySize * k + 256 * field, r,
                         prf::Images + prf::ImageEntrySize * k + 256 * field);
    r.SetInt(prf::PosAlt3X, o.Int(prf50::PosAlt3X));
    r.SetInt(prf::PosAlt3Y, o.Int(prf50::PosAlt3Y));
    r.SetByte(prf::AutoAlt3, o.Byte(prf50::AutoAlt3));

    // The last three slots had no picture in version 50 and get the placeholder.
    GivePlaceholder(c, {slExtImage3, slExtImage4, slExtImage5});
    return ProjectFileBytes(r, c.Pictures);
}

// Lists the steps from a version up to the current layout. Any other version gives an empty chain,
// which ConvertInMemory turns into no bytes.
std::vector<TConverterFunction> ConverterChain(int32_t version)
{
    switch (version) {
    case 10:
        return {ConvertV10Bytes, ConvertV30Bytes, ConvertV40Bytes};
    case 30:
        return {ConvertV30Bytes, ConvertV40Bytes};
    case 40:
        return {ConvertV40Bytes};
    case 50:
        return {ConvertV50Bytes};
    default:
        return {};
    }
}

// Runs the first step on the file itself and each later step on the previous step's output,
// wrapped in a read-only memory stream. For example, version 10 runs 10 to 30, 30 to 40, then 40
// to current. bytes is replaced only after the step returns, so the stream's data stays valid
// while the step reads it.
std::vector<uint8_t> ConvertInMemory(TStream& file, const std::vector<TConverterFunction>& chain,
                                     TConverterContext& context)
{
    if (chain.empty())
        return {};
    std::vector<uint8_t> bytes = chain[0](file, context);
    for (size_t i = 1; i < chain.size(); ++i) {
        TReadOnlyMemoryStream previous(bytes.data(), static_cast<int64_t>(bytes.size()));
        bytes = chain[i](previous, context);
    }
    return bytes;
}

}  // namespace qv
