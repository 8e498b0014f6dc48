#pragma once
// Converters of project files of the older versions 10, 30, 40 and 50. Each
// turns a file of its version into the bytes of the next layout (10 -> 30 ->
// 40 -> 61, 50 -> 61), filling the fields the next layout added with fixed
// defaults. The pictures travel through picture components: the old streams
// are read into them and the new file's streams are written from them.

#include "document/ProjectFile.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qv {

// Sizes of the older records.
inline constexpr int ProjectRecord10Size = 4380;
inline constexpr int ProjectRecord30Size = 4688;
inline constexpr int ProjectRecord40Size = 4704;
inline constexpr int ProjectRecord50Size = 8044;

// Field offsets of the older records that differ from the current ones.
namespace prf10 {
inline constexpr int TextureIndex = 2564;   // also 30 and 40
inline constexpr int BackgroundKind = 2568;
inline constexpr int SolidColor = 2572;     // then the four other colours, 256 apart
inline constexpr int BorderLeft = 3852;     // four border flags
inline constexpr int BorderColor = 3856;
inline constexpr int Image1Transparent = 4112;
inline constexpr int Image1TransColor = 4113;
inline constexpr int Image1PosX = 4372;
inline constexpr int Image1PosY = 4376;
// Versions 30 and 40 only.
inline constexpr int PosAlt1X = 4380;       // six positions
inline constexpr int AutoAlt1 = 4404;       // three flags
inline constexpr int EffectAlt1 = 4408;
inline constexpr int EffectAlt2 = 4412;
inline constexpr int GradientDirection = 4416;
inline constexpr int TextureColor = 4417;
inline constexpr int LoopForever = 4673;
inline constexpr int LoopCount = 4676;
inline constexpr int Transition = 4680;
inline constexpr int Speed = 4684;
// Version 40 only.
inline constexpr int EffectIntro = 4688;
inline constexpr int SizePreset = 4692;
inline constexpr int BannerHeight = 4696;
inline constexpr int BannerWidth = 4700;
}  // namespace prf10

namespace prf50 {
// Every current field from TextureIndex to Text2Shadow lies 3072 bytes
// lower in version 50.
inline constexpr int Shift = 3072;
inline constexpr int ImageCount = 4956;
inline constexpr int Images = 4960;  // three entries of 1024 bytes
inline constexpr int PosAlt3X = 8032;
inline constexpr int PosAlt3Y = 8036;
inline constexpr int AutoAlt3 = 8040;
}  // namespace prf50

// What a converter works with: the seven picture components in current
// file order (see TProjectPictures), the placeholder picture given to the
// slots a version did not have, and the folder of the pattern files.
struct TConverterContext {
    TProjectPictures Pictures{};
    const TBitmap32* Placeholder = nullptr;
    QString AppDir;  // with its final separator
    // What the old file could not give: the record's end, the pictures
    // (slots in current file order) that could not be read and those the
    // file ends before. The converted file holds them empty.
    TPictureLoss Loss;
};

// Each reads a file of its version from its start (the version number is
// not tested; a short file reads as zero past its end) and returns the
// bytes of the next version. Only the record and the picture streams are
// read, whatever follows them. The picture components end up holding the
// pictures of the new file.
std::vector<uint8_t> ConvertV10Bytes(TStream& file, TConverterContext& context);
std::vector<uint8_t> ConvertV30Bytes(TStream& file, TConverterContext& context);
std::vector<uint8_t> ConvertV40Bytes(TStream& file, TConverterContext& context);
std::vector<uint8_t> ConvertV50Bytes(TStream& file, TConverterContext& context);

// The colour text of the back colour of 468 x 60 pattern file number
// textureIndex + 1 ("Back/b-" n ".bmp" in appDir): its bottom-right pixel,
// or $0099CCFF when the file is missing, unreadable or smaller.
QString PatternBackColorText(const QString& appDir, int32_t textureIndex);

// One of the converters above.
using TConverterFunction = std::vector<uint8_t> (*)(TStream&, TConverterContext&);

// The converters that lead from a version to the current one, in order;
// empty for a version that has none.
std::vector<TConverterFunction> ConverterChain(int32_t version);

// Runs a chain in memory: the first converter reads the old file through
// from its start, each next one the bytes of the one before. Nothing is
// written; returns the bytes the last one gives.
std::vector<uint8_t> ConvertInMemory(TStream& file, const std::vector<TConverterFunction>& chain,
                                     TConverterContext& context);

}  // namespace qv
