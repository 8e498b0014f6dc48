#pragma once
// The banner project file (.qvnt): a version number, one fixed record of
// text and number fields, and the seven picture components written one
// after the other in the component-stream form ("TPF0").
//
// Everything here works on streams (a file read through, or bytes in memory)
// and on picture holders. The banner document's writer and reader, which
// fill the record from a document and decode it back, are in
// ProjectDocument.h.

#include "document/BannerTypes.h"
#include "platform/graphics/Image32Holder.h"
#include "platform/system/Files.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

class TStream;

inline constexpr int32_t ProjectFileVersion = 61;
inline constexpr int ProjectRecordSize = 14188;
// Where the first picture stream starts in a current file.
inline constexpr int ProjectPicturesOffset = 4 + ProjectRecordSize;
inline constexpr int ProjectPictureCount = 7;
// The record's picture entries: one per picture item.
inline constexpr int ProjectImageEntries = MaxPictureItems;

// Field offsets of the current record (from the start of the record).
namespace prf {
inline constexpr int Composition = 0;
inline constexpr int Text1Values = 1;
inline constexpr int Text2Values = 257;
inline constexpr int Text1Color = 513;
inline constexpr int Text1FontName = 769;
inline constexpr int Text1StyleIndex = 1025;
inline constexpr int Text1Size = 1281;
inline constexpr int Text2Color = 1537;
inline constexpr int Text2FontName = 1793;
inline constexpr int Text2StyleIndex = 2049;
inline constexpr int Text2Size = 2305;
inline constexpr int TextureIndex = 5636;
inline constexpr int BackgroundKind = 5640;
inline constexpr int SolidColor = 5644;
inline constexpr int GradientColor1 = 5900;
inline constexpr int GradientColor2 = 6156;
inline constexpr int ComposedColor1 = 6412;
inline constexpr int ComposedColor2 = 6668;
inline constexpr int BorderLeft = 6924;
inline constexpr int BorderRight = 6925;
inline constexpr int BorderTop = 6926;
inline constexpr int BorderBottom = 6927;
inline constexpr int BorderColor = 6928;
inline constexpr int PosAlt1X = 7184;
inline constexpr int PosAlt1Y = 7188;
inline constexpr int PosAlt2X = 7192;
inline constexpr int PosAlt2Y = 7196;
inline constexpr int PosText1X = 7200;
inline constexpr int PosText1Y = 7204;
inline constexpr int AutoAlt1 = 7208;
inline constexpr int AutoAlt2 = 7209;
inline constexpr int AutoText1 = 7210;
inline constexpr int EffectAlt1 = 7212;
inline constexpr int EffectAlt2 = 7216;
inline constexpr int GradientDirection = 7220;
inline constexpr int TextureColor = 7221;
inline constexpr int LoopForever = 7477;
inline constexpr int LoopCount = 7480;
inline constexpr int Transition = 7484;
inline constexpr int Speed = 7488;
inline constexpr int EffectIntro = 7492;
inline constexpr int SizePreset = 7496;
inline constexpr int BannerHeight = 7500;
inline constexpr int BannerWidth = 7504;
inline constexpr int ThreeAlternations = 7508;
inline constexpr int EffectAlt3 = 7512;
inline constexpr int Text1Shadow = 7516;
inline constexpr int Text2Shadow = 7772;
inline constexpr int ImageCount = 8028;
inline constexpr int Images = 8032;
inline constexpr int ImageEntrySize = 1024;
inline constexpr int ImageTransparent = 0;  // within an entry
inline constexpr int ImageTransColor = 256;
inline constexpr int ImagePosX = 512;
inline constexpr int ImagePosY = 768;
inline constexpr int PosAlt3X = 14176;
inline constexpr int PosAlt3Y = 14180;
inline constexpr int AutoAlt3 = 14184;
}  // namespace prf

// A fixed block of record bytes with typed access at byte offsets: short
// strings of 256 bytes (length byte, Windows-1252 characters, zero tail),
// one-byte flags and little-endian 32-bit integers. Used for the current
// record and for the older layouts alike.
class TRecordBytes {
public:
    explicit TRecordBytes(int size) : FBytes(static_cast<size_t>(size), 0) {}

    int Size() const { return static_cast<int>(FBytes.size()); }
    std::vector<uint8_t>& Bytes() { return FBytes; }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

    // A value longer than 255 bytes in Windows-1252 is cut after 255.
    void SetString(int offset, const QString& value);
    // Whether a value fits a short string whole: at most 255 characters,
    // each one of Windows-1252.
    static bool FitsString(const QString& value);
    QString String(int offset) const;
    // The raw bytes of a short string (length byte and characters).
    void CopyString(int fromOffset, TRecordBytes& to, int toOffset) const;
    void SetInt(int offset, int32_t value);
    int32_t Int(int offset) const;
    void SetByte(int offset, uint8_t value) { FBytes.at(static_cast<size_t>(offset)) = value; }
    uint8_t Byte(int offset) const { return FBytes.at(static_cast<size_t>(offset)); }

private:
    std::vector<uint8_t> FBytes;
};

struct TProjectRecord : TRecordBytes {
    TProjectRecord() : TRecordBytes(ProjectRecordSize) {}
};

// ---- Picture streams ------------------------------------------------------

// Writes one picture component in the component-stream form: "TPF0", the
// class name "TImage32", the component's name, its property records and
// the two end markers. Bitmap.Data is written when the picture is not
// empty.
void WritePictureStream(TStream& stream, const TImage32Holder& image);
// Reads one picture stream into an existing component: the stored name is
// given to it and every record is applied; a record missing from the stream
// leaves the component's value. Raises EReadError on a damaged stream
// (signature, value type, end of data, a Bitmap.Data block whose length is
// not 8 + 4 x width x height or whose sides are past MaxSide); the
// stream then stands where the reading stopped.
void ReadPictureStream(TStream& stream, TImage32Holder& image);

// The seven picture slots of a project file in file order: Image1,
// extimage, Extimage1, extimage2, ExtImage3, ExtImage4, ExtImage5.
using TProjectPictures = std::array<TImage32Holder*, ProjectPictureCount>;
// The names of the main window's picture components, by slot: the name each
// slot's stream carries in a file the program writes.
inline constexpr std::array<const char*, ProjectPictureCount> ProjectPictureNames = {
    "Image1", "extimage", "Extimage1", "extimage2", "ExtImage3", "ExtImage4", "ExtImage5"};

// What the reading of a file could not give, by slot (current file order).
struct TPictureLoss {
    // The pictures the file holds and that could not be read, or whose
    // stream could not be told apart from another's: each is left empty.
    std::vector<int> Damaged;
    // The pictures whose stream the file ends before or inside: the file
    // was cut short.
    std::vector<int> Missing;
    // The file ends inside its record: the fields it lacks read as zero (and
    // every picture is missing).
    bool RecordCut = false;

    bool Empty() const { return Damaged.empty() && Missing.empty() && !RecordCut; }
};

// One stream to read: the slot (current file order) it was written from,
// which names it, and the component it goes into.
struct TPictureTarget {
    int Slot;
    TImage32Holder* Component;
};

// Reads the picture streams of the targets, one after the other, each into
// its component. A stream read whole is applied onto the component as it
// stood when the reading began; any other leaves the component so, its
// picture emptied, and is reported in the loss.
//
// While every stream before it was read whole, a stream is known to start
// where the one before ended, and it goes to the next slot whatever name it
// carries (the component takes that name). A stream counts as read whole
// only when a stream header (or the end of the file) follows it and no
// header stands inside it but in its picture.
//
// After a damaged stream nothing says where the next one starts: the
// streams that follow are found by their headers, past what is surely the
// damaged stream's own bytes. Streams that follow one another hold
// consecutive slots, so a run of them goes where only it has room among the
// slots left, or else where the names of two of its streams or more agree;
// and a run is placed only when every way of placing the runs found that
// places the most streams places it. A slot that no run takes is reported,
// as missing when the file ends before its stream could have ended. The
// search reads a few times the file at most: when it would read more, no
// picture after the damaged stream is placed.
TPictureLoss ReadPictureStreams(TStream& stream, const std::vector<TPictureTarget>& targets);

// ---- Whole files ----------------------------------------------------------

// The bytes of a project file of any version: the version, the record, then
// the given picture streams in their order.
std::vector<uint8_t> ProjectFileBytes(int32_t version, const TRecordBytes& record,
                                      const std::vector<const TImage32Holder*>& pictures);
// The bytes of a current file: version 61, the record, the seven streams.
std::vector<uint8_t> ProjectFileBytes(const TProjectRecord& record, const TProjectPictures& pictures);

// The version number at the start of a file: the first 4 bytes, nothing
// more is read. False when the file holds fewer.
bool ReadProjectVersion(TStream& stream, int32_t& version);

}  // namespace qv
