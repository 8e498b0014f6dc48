#pragma once
// Project files built byte by byte, in any version's layout: a picture
// stream as the project writer writes it, a whole file from its version
// number, record and streams, and a version-10 record; sample pictures and
// the main window's picture components. Shared by the converter tests, the
// project reader's fuzz target and the fuzzing's seed writer.

#include "document/ProjectConverters.h"
#include "document/ProjectFile.h"
#include "platform/system/Classes.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qv {

// An opaque picture whose pixels follow from the seed.
inline TBitmap32 SamplePicture(int w, int h, uint32_t seed)
{
    TBitmap32 b(w, h);
    for (int i = 0; i < w * h; ++i)
        b.Bits()[i] = 0xFF000000u | (seed * 7919u + uint32_t(i) * 104729u);
    return b;
}

// The seven picture components with their names and empty pictures, and the
// slots that point at them, as the open command reads into them.
struct TSampleComponents {
    std::array<TImage32Holder, ProjectPictureCount> Holders;
    TProjectPictures Slots{};

    TSampleComponents()
    {
        for (size_t i = 0; i < Holders.size(); ++i) {
            Holders[i].Name = QString::fromLatin1(ProjectPictureNames[i]);
            Slots[i] = &Holders[i];
        }
    }
    // The slots point into this object.
    TSampleComponents(const TSampleComponents&) = delete;
    TSampleComponents& operator=(const TSampleComponents&) = delete;
};

inline std::vector<uint8_t> PictureStream(const QString& name, const TBitmap32& picture)
{
    TImage32Holder h;
    h.Name = name;
    h.Bitmap().Assign(picture);
    TMemoryStream s;
    WritePictureStream(s, h);
    return s.Bytes();
}

inline std::vector<uint8_t> FileOf(int32_t version, const TRecordBytes& record,
                                   const std::vector<std::vector<uint8_t>>& streams)
{
    // Sized once and filled in place: the version, the record, the streams.
    const std::vector<uint8_t>& fields = record.Bytes();
    size_t size = 4 + fields.size();
    for (const std::vector<uint8_t>& s : streams)
        size += s.size();
    std::vector<uint8_t> b(size);
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = uint8_t(uint32_t(version) >> (8 * i));
    auto out = std::copy(fields.begin(), fields.end(), b.begin() + 4);
    for (const std::vector<uint8_t>& s : streams)
        out = std::copy(s.begin(), s.end(), out);
    return b;
}

// A version-10 record: composition 2, texts, pattern background, borders,
// a transparent picture at a negative x.
inline TRecordBytes Record10(int size = ProjectRecord10Size)
{
    TRecordBytes r(size);
    r.SetByte(prf::Composition, 2);
    r.SetString(prf::Text1Values, QStringLiteral("Bonjour\rMonde"));
    r.SetString(prf::Text1Color, QStringLiteral("clRed\rclBlue"));
    r.SetString(prf::Text1FontName, QStringLiteral("Arial"));
    r.SetString(prf::Text1StyleIndex, QStringLiteral("1\r0"));
    r.SetString(prf::Text1Size, QStringLiteral("16\r12"));
    // Text #2 alternates: a line per alternation in each member.
    r.SetString(prf::Text2Values, QStringLiteral("Fixe\rDeux"));
    r.SetString(prf::Text2Color, QStringLiteral("clBlack\rclBlack"));
    r.SetString(prf::Text2FontName, QStringLiteral("Verdana"));
    r.SetString(prf::Text2StyleIndex, QStringLiteral("0\r2"));
    r.SetString(prf::Text2Size, QStringLiteral("10\r11"));
    r.SetInt(prf10::TextureIndex, 4);
    r.SetInt(prf10::BackgroundKind, 2);
    const char* colours[] = {"clWhite", "clLime", "$00ABCDEF", "clNavy", "clSilver"};
    for (int i = 0; i < 5; ++i)
        r.SetString(prf10::SolidColor + 256 * i, QString::fromLatin1(colours[i]));
    r.SetByte(prf10::BorderLeft, 1);
    r.SetByte(prf10::BorderLeft + 3, 1);
    r.SetString(prf10::BorderColor, QStringLiteral("clMaroon"));
    r.SetByte(prf10::Image1Transparent, 2);
    r.SetString(prf10::Image1TransColor, QStringLiteral("clFuchsia"));
    r.SetInt(prf10::Image1PosX, -5);
    r.SetInt(prf10::Image1PosY, 12);
    // A stale byte past a string's end must not travel.
    r.SetByte(prf10::BorderColor + 200, 0x55);
    return r;
}

// Whether two bitmaps have the same size and pixels.
inline bool SamePixels(const TBitmap32& a, const TBitmap32& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits());
}

}  // namespace qv
