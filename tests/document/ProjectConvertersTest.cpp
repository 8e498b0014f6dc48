// The converters of project files of versions 10, 30, 40 and 50, on small
// files built here in the older layouts.

#include "ProjectFileSamples.h"

#include "document/BannerTypes.h"
#include "document/ColorText.h"
#include "document/ProjectConverters.h"
#include "document/ProjectDocument.h"
#include "document/ProjectFile.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// The tests' short name for the sample pictures.
constexpr auto& Picture = SamplePicture;

// The seven components a conversion goes through, with their names, and a
// placeholder picture.
struct Components : TSampleComponents {
    // A 60 by 40 sample picture that conversions put into each slot for which an older file has no
    // picture.
    TBitmap32 Placeholder = Picture(60, 40, 42);
    TConverterContext Context;

    explicit Components(const QString& appDir = QStringLiteral("/nonexistent/"))
    {
        // Every holder starts with a stale 2 by 2 picture, so a test can tell a slot the
        // conversion filled from one it left alone.
        for (size_t i = 0; i < Holders.size(); ++i)
            Holders[i].Bitmap().Assign(Picture(2, 2, 1000 + uint32_t(i)));  // stale pictures
        // The context uses the holders' slots, so the pictures a converter places show up in
        // Holders, as the first test checks.
        Context.Pictures = Slots;
        Context.Placeholder = &Placeholder;
        // With the default app directory there is no pattern file, so conversions write the
        // fallback pattern colour.
        Context.AppDir = appDir;
    }
};

// The record follows the four-byte version at the start of the file. The file must reach
// ProjectPicturesOffset, where the picture streams begin.
TProjectRecord RecordOf(const Bytes& file)
{
    TProjectRecord r;
    EXPECT_GE(file.size(), size_t(ProjectPicturesOffset));
    std::copy(file.begin() + 4, file.begin() + 4 + ProjectRecordSize, r.Bytes().begin());
    return r;
}

// A converter run over a whole file held in memory.
Bytes Convert(TConverterFunction converter, const Bytes& file, TConverterContext& context)
{
    TReadOnlyMemoryStream s(file.data(), static_cast<int64_t>(file.size()));
    return converter(s, context);
}

int32_t VersionOf(const Bytes& file)
{
    int32_t v = 0;
    TReadOnlyMemoryStream s(file.data(), static_cast<int64_t>(file.size()));
    EXPECT_TRUE(ReadProjectVersion(s, v));
    return v;
}

// Reads the seven streams of a current file.
std::array<TImage32Holder, 7> PicturesOf(const Bytes& file)
{
    std::array<TImage32Holder, 7> h;
    // The seven streams start at ProjectPicturesOffset and must use up the file exactly, so a
    // missing or extra stream fails the position check after the loop.
    TReadOnlyMemoryStream s(file.data() + ProjectPicturesOffset, int64_t(file.size()) - ProjectPicturesOffset);
    for (TImage32Holder& p : h)
        ReadPictureStream(s, p);
    EXPECT_EQ(s.Position(), s.Size());
    return h;
}

// The chain of the version run in memory, as the open command runs it.
Bytes RunChain(int32_t version, const Bytes& file, TConverterContext& context)
{
    // For version 10 the chain holds three converters, the same 10 to 30, 30 to 40 and 40 to 61
    // steps the first test runs one by one.
    TReadOnlyMemoryStream s(file.data(), int64_t(file.size()));
    return ConvertInMemory(s, ConverterChain(version), context);
}

TEST(ProjectConverters, Version10BecomesACurrentFileWithTheDefaultsOfEachStep)
{
    Components c;
    // A 3 by 2 picture is the old file's only stream, named Image1.
    const TBitmap32 old = Picture(3, 2, 5);
    const Bytes v10 = FileOf(10, Record10(), {PictureStream("Image1", old)});

    // Each step gives the next version: 10 becomes 30, 30 becomes 40, and 40 becomes the current
    // 61. The version-30 file keeps the old stream unchanged after its record.
    const Bytes v30 = Convert(ConvertV10Bytes, v10, c.Context);
    EXPECT_EQ(VersionOf(v30), 30);
    EXPECT_EQ(v30.size() - 4 - size_t(ProjectRecord30Size), PictureStream("Image1", old).size());
    const Bytes v40 = Convert(ConvertV30Bytes, v30, c.Context);
    EXPECT_EQ(VersionOf(v40), 40);
    const Bytes v61 = Convert(ConvertV40Bytes, v40, c.Context);
    EXPECT_EQ(VersionOf(v61), 61);

    const TProjectRecord r = RecordOf(v61);
    TBanner d;
    // The composition, texts, pattern place, gradient, composed and border colours come from the
    // version-10 record. Later fields take defaults: zero positions, all automatic, no effects,
    // gradient direction 1, endless single loop at speed 8, 468 by 60.
    ASSERT_TRUE(DecodeProjectRecord(r, ProjectRecordSize, d));
    EXPECT_EQ(d.Composition, 2);
    EXPECT_EQ(d.TextRows[0].Caption, QStringLiteral("Bonjour\rMonde"));
    EXPECT_EQ(d.TextRows.SubItem(1, tcFontName), QStringLiteral("Verdana"));
    EXPECT_EQ(d.TextRows.SubItem(0, tcShadow), QStringLiteral("0"));
    EXPECT_EQ(d.TextRows.SubItem(1, tcShadow), QStringLiteral("0\r0"));
    EXPECT_EQ(d.Background.PatternIndex, 4);
    EXPECT_EQ(d.Background.Kind, 2);
    EXPECT_EQ(d.Background.Gradient2, TColor(0x00ABCDEF));
    EXPECT_EQ(d.Background.Composed2, clSilver);
    EXPECT_EQ((std::array<bool, 4>{d.Borders.Left, d.Borders.Right, d.Borders.Top, d.Borders.Bottom}),
              (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(d.Borders.Color, clMaroon);
    EXPECT_EQ(r.Byte(prf::BorderColor + 200), 0);
    EXPECT_EQ(d.TextPositions, (std::array<TPoint, 4>{}));
    EXPECT_EQ(d.AutoPositions, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(d.AlternationEffects, TAlternationEffects{});
    EXPECT_EQ(d.IntroEffect, 0);
    EXPECT_EQ(d.Background.GradientDirection, 1);
    EXPECT_EQ(r.String(prf::TextureColor), ColorToText(TColor(0x0099CCFF)));  // no pattern file
    EXPECT_EQ(d.Animation.Forever, 1);
    EXPECT_EQ(d.Animation.Loops, 1);
    EXPECT_EQ(d.Animation.Transition, 0);
    EXPECT_EQ(d.Animation.Speed, 8);
    EXPECT_EQ(d.SizePreset, 0);
    EXPECT_EQ(d.Width, 468);
    EXPECT_EQ(d.Height, 60);
    EXPECT_FALSE(d.ThreeAlternations);
    // The old file's one picture becomes the one picture row, transparent with clFuchsia at
    // position -5, 12.
    ASSERT_EQ(d.ImageRows.Count(), 1);
    EXPECT_EQ(d.ImageRows.SubItem(0, icTransparent), QStringLiteral("1"));
    EXPECT_EQ(d.ImageRows.SubItem(0, icTransColor), QStringLiteral("clFuchsia"));
    EXPECT_EQ(d.ImageRows.SubItem(0, icPosX), QStringLiteral("-5"));
    EXPECT_EQ(d.ImageRows.SubItem(0, icPosY), QStringLiteral("12"));
    // Picture rows 2 to 6 lie 1024 bytes apart, and the first byte of each row's
    // transparent-colour text stays zero.
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(r.Byte(prf::Images + 1024 * k + prf::ImageTransColor), 0);

    // Picture #1 as it was, no background picture, the placeholder in the
    // five slots the old file did not have; so do the components.
    const auto p = PicturesOf(v61);
    EXPECT_TRUE(SamePixels(p[0].Bitmap(), old));
    EXPECT_TRUE(p[1].Bitmap().Empty());
    EXPECT_EQ(p[1].Name, QStringLiteral("extimage"));
    for (size_t i = 2; i < 7; ++i) {
        EXPECT_TRUE(SamePixels(p[i].Bitmap(), c.Placeholder)) << i;
        EXPECT_EQ(p[i].Name, c.Holders[i].Name);
        // The components themselves now hold the placeholder in those slots in place of their
        // stale pictures.
        EXPECT_TRUE(SamePixels(c.Holders[i].Bitmap(), c.Placeholder)) << i;
    }
    // Holder 0 took the old file's picture in place of its stale one.
    EXPECT_TRUE(SamePixels(c.Holders[0].Bitmap(), old));
}

TEST(ProjectConverters, PatternBackColourComesFromThePatternFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Back")));
    const QString appDir = dir.path() + QLatin1Char('/');
    // Writes Back/b-n.bmp filled with one colour except for its bottom-right pixel.
    const auto pattern = [&](int n, int w, int h, QRgb corner) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(qRgb(1, 2, 3));
        img.setPixel(w - 1, h - 1, corner);
        ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("Back/b-%1.bmp").arg(n)), "BMP"));
    };
    // Pattern places 4, 5 and 6 read files 5, 6 and 7, so the file number is one more than the
    // place.
    pattern(5, 468, 60, qRgb(0x12, 0x34, 0x56));
    pattern(6, 100, 60, qRgb(0x12, 0x34, 0x56));
    pattern(7, 500, 80, qRgb(0xFF, 0, 0));
    const QString fallback = ColorToText(TColor(0x0099CCFF));
    // The colour is taken as a TColor with red in the low byte, so RGB 12 34 56 reads as
    // $00563412.
    EXPECT_EQ(PatternBackColorText(appDir, 4), QStringLiteral("$00563412"));
    EXPECT_EQ(PatternBackColorText(appDir, 5), fallback);  // smaller than 468 x 60
    // A bigger pattern: its pixel at (467, 59), not its corner.
    EXPECT_EQ(PatternBackColorText(appDir, 6), ColorToText(TColor(0x00030201)));
    EXPECT_EQ(PatternBackColorText(appDir, 8), fallback);  // no such file
    EXPECT_EQ(PatternBackColorText(QStringLiteral("/nonexistent/"), 4), fallback);
    // A damaged pattern is a missing one: cut inside its pixels, or no
    // picture at all.
    QFile sound(dir.filePath(QStringLiteral("Back/b-5.bmp")));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    // Two damaged forms of a pattern file, its first 300 bytes alone and 300 bytes that are no
    // picture at all, both give the fallback for place 9.
    const QByteArray damaged[] = {sound.readAll().left(300), QByteArray(300, 'Z')};
    for (const QByteArray& bytes : damaged) {
        QFile f(dir.filePath(QStringLiteral("Back/b-10.bmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(PatternBackColorText(appDir, 9), fallback);
    }

    // Through the converter.
    Components c(appDir);
    // The 10-to-30 converter reads the colour of pattern place 4, which Record10 sets, from the
    // app directory given to the components.
    const Bytes v30 = Convert(ConvertV10Bytes, FileOf(10, Record10(), {}), c.Context);
    // A version-30 record is read at its own size with the version-10 field offsets.
    TRecordBytes r(ProjectRecord30Size);
    std::copy(v30.begin() + 4, v30.begin() + 4 + ProjectRecord30Size, r.Bytes().begin());
    EXPECT_EQ(r.String(prf10::TextureColor), QStringLiteral("$00563412"));
}

TEST(ProjectConverters, Version30And40KeepTheirLaterFields)
{
    TRecordBytes r = Record10(ProjectRecord40Size);
    // Six ints from the first alternation's X on give the three positions (10, 20), (30, 40) and
    // (50, 60).
    for (int i = 0; i < 6; ++i)
        r.SetInt(prf10::PosAlt1X + 4 * i, 10 * (i + 1));
    r.SetByte(prf10::AutoAlt1 + 1, 1);
    r.SetInt(prf10::EffectAlt1, teScroll);
    r.SetInt(prf10::EffectAlt2, teSweep);
    r.SetByte(prf10::GradientDirection, 2);
    r.SetString(prf10::TextureColor, QStringLiteral("clAqua"));
    r.SetInt(prf10::LoopCount, 9);
    r.SetInt(prf10::Transition, 3);
    r.SetInt(prf10::Speed, 14);
    r.SetInt(prf10::EffectIntro, teFadeOut);
    r.SetInt(prf10::SizePreset, 2);
    r.SetInt(prf10::BannerHeight, 250);
    r.SetInt(prf10::BannerWidth, 300);
    const TBitmap32 back = Picture(4, 4, 8);

    // Version 40 keeps its intro, preset and size; version 30 (the same
    // record cut to its size) gets the defaults of version 40.
    for (int version : {40, 30}) {
        Components c;
        TRecordBytes cut(version == 40 ? ProjectRecord40Size : ProjectRecord30Size);
        std::copy(r.Bytes().begin(), r.Bytes().begin() + cut.Size(), cut.Bytes().begin());
        // Only version 40 gets a background picture stream, named extimage.
        std::vector<Bytes> streams{PictureStream("Image1", Picture(1, 1, 3))};
        if (version == 40)
            streams.push_back(PictureStream("extimage", back));
        const Bytes v61 = RunChain(version, FileOf(version, cut, streams), c.Context);
        TBanner d;
        ASSERT_TRUE(DecodeProjectRecord(RecordOf(v61), ProjectRecordSize, d)) << version;
        EXPECT_EQ(d.TextPositions, (std::array<TPoint, 4>{TPoint{10, 20}, TPoint{30, 40}, TPoint{50, 60}, TPoint{0, 0}}))
            << version;
        // The fourth slot, alternation 3, does not exist in these versions, so it gets position 0,
        // 0 and stays automatic.
        EXPECT_EQ(d.AutoPositions, (std::array<bool, 4>{false, true, false, true})) << version;
        EXPECT_EQ((std::array<TTextEffect, 3>{d.AlternationEffects[1], d.AlternationEffects[2], d.AlternationEffects[3]}),
                  (std::array<TTextEffect, 3>{teScroll, teSweep, teNone}));
        EXPECT_EQ(d.Background.GradientDirection, 2);
        EXPECT_EQ(d.Background.PatternColor, clAqua);
        EXPECT_EQ(d.Animation.Forever, 0);
        EXPECT_EQ(d.Animation.Loops, 9);
        EXPECT_EQ(d.Animation.Transition, 3);
        EXPECT_EQ(d.Animation.Speed, 14);
        EXPECT_EQ(d.IntroEffect, version == 40 ? teFadeOut : 0);
        EXPECT_EQ(d.SizePreset, version == 40 ? 2 : 0);
        EXPECT_EQ(d.Width, version == 40 ? 300 : 468);
        EXPECT_EQ(d.Height, version == 40 ? 250 : 60);
        const auto p = PicturesOf(v61);
        // The background picture is empty for version 30, which has no such stream.
        EXPECT_EQ(p[1].Bitmap().Empty(), version == 30);
        if (version == 40) {
            EXPECT_TRUE(SamePixels(p[1].Bitmap(), back));
        }
    }
}

// A version-50 record of composition 2 with two picture items and three
// alternations of text #2.
TRecordBytes Record50()
{
    // Text fields share the current offsets. Background, positions, size, alternation flag and
    // effects sit at the current offset less prf50::Shift, and the picture rows and alternation 3
    // use prf50 offsets.
    TRecordBytes r(ProjectRecord50Size);
    r.SetByte(prf::Composition, 2);
    r.SetString(prf::Text1Values, QStringLiteral("Cinquante"));
    r.SetString(prf::Text1Color, QStringLiteral("clRed"));
    r.SetString(prf::Text1StyleIndex, QStringLiteral("0"));
    r.SetString(prf::Text1Size, QStringLiteral("12"));
    // Three alternations of text #2.
    r.SetString(prf::Text2Color, QStringLiteral("clRed\rclRed\rclRed"));
    r.SetString(prf::Text2StyleIndex, QStringLiteral("0\r0\r1"));
    r.SetString(prf::Text2Size, QStringLiteral("9\r9\r9"));
    for (int off : {prf::SolidColor, prf::GradientColor1, prf::GradientColor2, prf::ComposedColor1,
                    prf::ComposedColor2, prf::BorderColor, prf::TextureColor})
        r.SetString(off - prf50::Shift, QStringLiteral("clGreen"));
    r.SetInt(prf::BackgroundKind - prf50::Shift, 5);
    r.SetInt(prf::PosText1X - prf50::Shift, 77);
    r.SetInt(prf::BannerWidth - prf50::Shift, 728);
    r.SetInt(prf::BannerHeight - prf50::Shift, 90);
    r.SetInt(prf::SizePreset - prf50::Shift, 3);
    r.SetByte(prf::ThreeAlternations - prf50::Shift, 1);
    r.SetInt(prf::EffectAlt3 - prf50::Shift, teFadeAndZoom);
    r.SetString(prf::Text2Shadow - prf50::Shift, QStringLiteral("1\r0"));
    r.SetInt(prf50::ImageCount, 2);
    // Each picture row is 1024 bytes with texts at 0, 256, 512 and 768. Row k gets transparency k,
    // clWhite, and position 100 + k, -k.
    for (int k = 0; k < 2; ++k) {
        const int at = prf50::Images + 1024 * k;
        r.SetString(at, QString::number(k));
        r.SetString(at + 256, QStringLiteral("clWhite"));
        r.SetString(at + 512, QString::number(100 + k));
        r.SetString(at + 768, QString::number(-k));
    }
    r.SetInt(prf50::PosAlt3X, 31);
    r.SetInt(prf50::PosAlt3Y, 32);
    r.SetByte(prf50::AutoAlt3, 0);
    return r;
}

// Its four streams, of distinct pictures.
std::vector<Bytes> Streams50(const std::vector<TBitmap32>& pictures)
{
    const char* names[] = {"Image1", "extimage", "Extimage1", "extimage2"};
    std::vector<Bytes> streams;
    for (size_t i = 0; i < 4; ++i)
        streams.push_back(PictureStream(names[i], pictures[i]));
    return streams;
}

TEST(ProjectConverters, Version50KeepsItsPictureItems)
{
    const TRecordBytes r = Record50();
    const std::vector<TBitmap32> pictures{Picture(5, 5, 1), Picture(6, 2, 2), Picture(2, 6, 3), Picture(1, 3, 4)};
    const std::vector<Bytes> streams = Streams50(pictures);

    Components c;
    const Bytes v61 = Convert(ConvertV50Bytes, FileOf(50, r, streams), c.Context);
    EXPECT_EQ(VersionOf(v61), 61);
    TBanner d;
    ASSERT_TRUE(DecodeProjectRecord(RecordOf(v61), ProjectRecordSize, d));
    EXPECT_EQ(d.TextRows[0].Caption, QStringLiteral("Cinquante"));
    // Version-50 values arrive at their current places, e.g. solid colour clGreen from its shifted
    // offset and X 77 for text #1.
    EXPECT_EQ(d.Background.Kind, 5);
    EXPECT_EQ(d.Background.Solid, clGreen);
    EXPECT_EQ(d.TextPositions[psText1].X, 77);
    EXPECT_EQ(d.TextPositions[psAlternation3], (TPoint{31, 32}));
    EXPECT_FALSE(d.AutoPositions[3]);
    EXPECT_EQ(d.Width, 728);
    EXPECT_EQ(d.SizePreset, 3);
    EXPECT_TRUE(d.ThreeAlternations);
    EXPECT_EQ(d.AlternationEffects[3], teFadeAndZoom);
    EXPECT_EQ(d.TextRows.SubItem(1, tcShadow), QStringLiteral("1\r0"));
    // Both picture items become picture rows, and row 1 reads transparency 1 at position 101, -1.
    ASSERT_EQ(d.ImageRows.Count(), 2);
    EXPECT_EQ(d.ImageRows.SubItem(1, icTransparent), QStringLiteral("1"));
    EXPECT_EQ(d.ImageRows.SubItem(1, icPosX), QStringLiteral("101"));
    EXPECT_EQ(d.ImageRows.SubItem(1, icPosY), QStringLiteral("-1"));
    const TProjectRecord out = RecordOf(v61);
    // Rows 3 to 6 leave the first byte of their transparent-colour text zero.
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(out.Byte(prf::Images + 1024 * k + 256), 0) << k;

    const auto p = PicturesOf(v61);
    // The four old streams keep their pictures in order, and slots 5 to 7 get the placeholder.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(SamePixels(p[i].Bitmap(), pictures[i])) << i;
    for (size_t i = 4; i < 7; ++i)
        EXPECT_TRUE(SamePixels(p[i].Bitmap(), c.Placeholder)) << i;
}

TEST(ProjectConverters, ShortFilesAndDamagedPicturesConvertWithZerosAndEmptyPictures)
{
    // A version-10 file cut inside its record, and one whose picture stream
    // is damaged.
    Components c;
    const Bytes whole = FileOf(10, Record10(), {PictureStream("Image1", Picture(2, 2, 1))});
    // The cut falls just before the border colour text, so that field and everything after it are
    // absent.
    Bytes cut(whole.begin(), whole.begin() + 4 + prf10::BorderColor);
    const Bytes out = RunChain(10, cut, c.Context);
    TBanner d;
    const TProjectRecord r = RecordOf(out);
    // The absent bytes give empty border colour text. The picture row texts read '0' and speed
    // reads 8, and with no stream left the first picture is empty.
    EXPECT_EQ(r.String(prf::BorderColor), QString());
    EXPECT_EQ(r.String(prf::Images + prf::ImagePosX), QStringLiteral("0"));
    EXPECT_EQ(r.String(prf::Images + prf::ImageTransparent), QStringLiteral("0"));
    EXPECT_EQ(r.Int(prf::Speed), 8);
    EXPECT_TRUE(PicturesOf(out)[0].Bitmap().Empty());

    Bytes damaged = whole;
    // Overwrites the first byte of the picture stream, which follows right after the version-10
    // record.
    damaged[4 + ProjectRecord10Size] = 'X';
    const Bytes out2 = RunChain(10, damaged, c.Context);
    EXPECT_TRUE(PicturesOf(out2)[0].Bitmap().Empty());
    // A damaged picture leaves that picture empty, but the record still decodes.
    EXPECT_TRUE(DecodeProjectRecord(RecordOf(out2), ProjectRecordSize, d));
}

// A damaged picture of an older file costs that picture only, and the
// conversion says which it was: the open must not write back a file that
// holds less than the old one.
TEST(ProjectConverters, AnOlderFileWithADamagedPictureKeepsTheOthersAndNamesTheLostOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cinquante.qvnt"));
    const std::vector<TBitmap32> pictures{Picture(5, 5, 1), Picture(6, 2, 2), Picture(2, 6, 3), Picture(1, 3, 4)};
    std::vector<Bytes> streams = Streams50(pictures);
    // Finds where the first stream's data property begins, so that a single byte inside it can be
    // spoiled.
    const std::string key = "\x0B" "Bitmap.Data";
    auto data = std::search(streams[0].begin(), streams[0].end(), key.begin(), key.end());
    ASSERT_NE(data, streams[0].end());
    data[12] = 14;  // a value type outside the table
    const Bytes v50 = FileOf(50, Record50(), streams);
    ReplaceFileContents(file, v50);

    Components c;
    TLoadedProject project(c.Slots);
    Bytes converted;
    // Reads and converts the file into project and converted, and records in project.Loss the
    // index of each damaged or missing picture.
    ASSERT_TRUE(ReadConvertedProject(file, ConverterChain(50), project, &c.Placeholder, c.Context.AppDir, converted));
    EXPECT_EQ(project.Loss.Damaged, std::vector<int>{0});
    EXPECT_TRUE(project.Loss.Missing.empty());
    EXPECT_EQ(ProjectPictureCaption(project.Loss.Damaged[0]), QStringLiteral("Image #1"));
    const auto p = PicturesOf(converted);
    EXPECT_TRUE(p[0].Bitmap().Empty());
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(SamePixels(p[i].Bitmap(), pictures[i])) << i;
    // The file on disk is unchanged byte for byte after the open.
    EXPECT_EQ(ReadWholeFile(file), v50);

    // The same of the one picture of a version-10 file, whose chain runs
    // three converters; a whole file reports nothing.
    Bytes v10 = FileOf(10, Record10(), {PictureStream("Image1", Picture(2, 2, 1))});
    v10[4 + ProjectRecord10Size] = 'X';
    ReplaceFileContents(file, v10);
    // project is reused, so its Loss must describe this read only; the last read of a whole file
    // checks that it comes back empty.
    ASSERT_TRUE(ReadConvertedProject(file, ConverterChain(10), project, &c.Placeholder, c.Context.AppDir, converted));
    EXPECT_EQ(project.Loss.Damaged, std::vector<int>{0});
    ReplaceFileContents(file, FileOf(50, Record50(), Streams50(pictures)));
    ASSERT_TRUE(ReadConvertedProject(file, ConverterChain(50), project, &c.Placeholder, c.Context.AppDir, converted));
    EXPECT_TRUE(project.Loss.Empty());
}

// An older file that ends early, against its own record and streams: the
// pictures it lacks are missing, and a record cut short says so too.
TEST(ProjectConverters, AnOlderFileCutShortNamesWhatItLacks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("coupe.qvnt"));
    const std::vector<TBitmap32> pictures{Picture(5, 5, 1), Picture(6, 2, 2), Picture(2, 6, 3), Picture(1, 3, 4)};
    const Bytes v50 = FileOf(50, Record50(), Streams50(pictures));
    // The fourth stream begins at the file's size less that stream's size.
    const size_t fourth = v50.size() - Streams50(pictures)[3].size();
    const Bytes v10 = FileOf(10, Record10(), {PictureStream("Image1", Picture(2, 2, 1))});
    struct Case {
        const char* What;
        Bytes File;
        std::vector<TConverterFunction> Chain;
        std::vector<int> Missing;
        bool RecordCut;
    };
    // A file ending before or inside a stream loses that stream and any after it, and one ending
    // right after its record loses all four. A version-10 record cut before its picture row loses
    // the picture and sets RecordCut.
    const Case cases[] = {
        {"version 50 cut before its fourth stream", Bytes(v50.begin(), v50.begin() + long(fourth)),
         ConverterChain(50), {3}, false},
        {"version 50 cut inside its fourth stream", Bytes(v50.begin(), v50.begin() + long(fourth) + 30),
         ConverterChain(50), {3}, false},
        {"version 50 cut after its record", Bytes(v50.begin(), v50.begin() + 4 + ProjectRecord50Size),
         ConverterChain(50), {0, 1, 2, 3}, false},
        {"version 10 cut inside its record", Bytes(v10.begin(), v10.begin() + 4 + prf10::Image1PosX),
         ConverterChain(10), {0}, true},
        {"version 10 whole", v10, ConverterChain(10), {}, false},
    };
    for (const Case& c : cases) {
        ReplaceFileContents(file, c.File);
        Components comps;
        TLoadedProject project(comps.Slots);
        Bytes converted;
        ASSERT_TRUE(ReadConvertedProject(file, c.Chain, project, &comps.Placeholder, comps.Context.AppDir, converted))
            << c.What;
        EXPECT_EQ(project.Loss.Missing, c.Missing) << c.What;
        EXPECT_TRUE(project.Loss.Damaged.empty()) << c.What;
        EXPECT_EQ(project.Loss.RecordCut, c.RecordCut) << c.What;
        // In every case the file on disk keeps exactly its cut bytes.
        EXPECT_EQ(ReadWholeFile(file), c.File) << c.What;
    }
}

// The open's road for an older file: read through and converted in memory,
// whatever the conversion gives the file is not written, and a file that
// cannot be read raises the file error.
TEST(ProjectConverters, AnOlderFileIsConvertedInMemoryAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ancien.qvnt"));
    // A version-40 record with a white pattern colour, size 468 by 60, and no picture streams.
    TRecordBytes record = Record10(ProjectRecord40Size);
    record.SetString(prf10::TextureColor, QStringLiteral("clWhite"));
    record.SetInt(prf10::BannerHeight, 60);
    record.SetInt(prf10::BannerWidth, 468);
    const Bytes v40 = FileOf(40, record, {});
    ReplaceFileContents(file, v40);
    Components c;
    TLoadedProject project(c.Slots);
    Bytes converted;
    EXPECT_TRUE(ReadConvertedProject(file, ConverterChain(40), project, &c.Placeholder, c.Context.AppDir, converted));
    // converted holds the current version, while the file keeps its version-40 bytes.
    EXPECT_EQ(VersionOf(converted), 61);
    EXPECT_EQ(ReadWholeFile(file), v40);
    EXPECT_THROW(ReadConvertedProject(dir.filePath(QStringLiteral("absent.qvnt")), ConverterChain(40), project,
                                      &c.Placeholder, c.Context.AppDir, converted),
                 EStreamError);
    // Both the current version 61 and version 20 give an empty chain, while version 10 gives three
    // converters.
    EXPECT_TRUE(ConverterChain(61).empty());
    EXPECT_TRUE(ConverterChain(20).empty());
    EXPECT_EQ(ConverterChain(10).size(), 3u);
}

}  // namespace
}  // namespace qv
