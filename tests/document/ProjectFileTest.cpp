// The project file's record fields, picture streams, record checks and the
// atomic file replacement.

#include "ProjectFileSamples.h"

#include "document/ProjectDocument.h"
#include "document/ProjectFile.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends a length-prefixed name.
void Name(Bytes& b, const std::string& s)
{
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
void Raw(Bytes& b, std::initializer_list<uint8_t> bytes) { b.insert(b.end(), bytes); }

Bytes StreamBytes(const TImage32Holder& image)
{
    TMemoryStream s;
    WritePictureStream(s, image);
    return s.Bytes();
}

// The background picture component as the window layout has it.
TImage32Holder LayoutExtimage()
{
    TImage32Holder h;
    h.Name = QStringLiteral("extimage");
    h.Left = 64;
    h.Top = 32;
    h.SetWidth(33);
    h.SetHeight(104);
    h.BitmapAlign = baTopLeft;
    h.Scale = 1.0;
    h.ScaleMode = smNormal;
    h.TabOrder = 1;
    h.Visible = false;
    return h;
}

TEST(PictureStream, BackgroundComponentWithoutPictureIsWrittenByteForByte)
{
    Bytes expected;
    Raw(expected, {'T', 'P', 'F', '0'});
    Name(expected, "TImage32");
    Name(expected, "extimage");
    Name(expected, "Left");
    Raw(expected, {0x02, 0x40});
    Name(expected, "Top");
    Raw(expected, {0x02, 0x20});
    Name(expected, "Width");
    Raw(expected, {0x02, 0x21});
    Name(expected, "Height");
    Raw(expected, {0x02, 0x68});
    Name(expected, "Bitmap.ResamplerClassName");
    expected.push_back(0x06);
    Name(expected, "TNearestResampler");
    Name(expected, "BitmapAlign");
    expected.push_back(0x07);
    Name(expected, "baTopLeft");
    Name(expected, "Scale");
    Raw(expected, {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F});
    Name(expected, "ScaleMode");
    expected.push_back(0x07);
    Name(expected, "smNormal");
    Name(expected, "TabOrder");
    Raw(expected, {0x02, 0x01});
    Name(expected, "Visible");
    expected.push_back(0x08);
    Raw(expected, {0x00, 0x00});

    EXPECT_EQ(StreamBytes(LayoutExtimage()), expected);
}

// Where the Bitmap.Data record starts in a stream.
size_t DataRecordAt(const Bytes& b)
{
    const std::string key = "\x0B" "Bitmap.Data";
    const auto it = std::search(b.begin(), b.end(), key.begin(), key.end());
    return it == b.end() ? std::string::npos : size_t(it - b.begin());
}

TEST(PictureStream, PixelsAreWrittenAsLengthWidthHeightAndBgraRows)
{
    struct Case {
        int W, H;
        uint32_t Length;
    };
    for (const Case c : {Case{1, 1, 12}, Case{3, 2, 32}, Case{60, 40, 9608}}) {
        TImage32Holder h = LayoutExtimage();
        h.Bitmap().SetSize(c.W, c.H);
        for (int i = 0; i < c.W * c.H; ++i)
            h.Bitmap().Bits()[i] = 0x11223300u + uint32_t(i);
        const Bytes b = StreamBytes(h);
        const size_t at = DataRecordAt(b);
        ASSERT_NE(at, std::string::npos) << c.W << "x" << c.H;
        size_t p = at + 12;
        EXPECT_EQ(b[p], 10);
        auto u32 = [&](size_t q) { return uint32_t(b[q]) | b[q + 1] << 8 | b[q + 2] << 16 | uint32_t(b[q + 3]) << 24; };
        EXPECT_EQ(u32(p + 1), c.Length);
        EXPECT_EQ(u32(p + 5), uint32_t(c.W));
        EXPECT_EQ(u32(p + 9), uint32_t(c.H));
        // The last pixel, blue first.
        const size_t last = p + 13 + 4 * size_t(c.W * c.H - 1);
        const uint32_t v = 0x11223300u + uint32_t(c.W * c.H - 1);
        EXPECT_EQ(b[last], uint8_t(v));
        EXPECT_EQ(b[last + 3], 0x11);
    }
    // An empty picture has no Bitmap.Data record at all.
    EXPECT_EQ(DataRecordAt(StreamBytes(LayoutExtimage())), std::string::npos);
}

TImage32Holder PictureItem()
{
    TImage32Holder h;
    h.Name = QStringLiteral("ExtImage4");
    h.Left = -300;
    h.Top = 70000;
    h.AutoSize = true;
    h.BitmapAlign = baCenter;
    h.Color = clBtnFace;
    h.ParentColor = false;
    h.TabOrder = 5;
    h.Visible = false;
    TBitmap32& b = h.Bitmap();
    b.SetSize(5, 3);
    for (int i = 0; i < 15; ++i)
        b.Bits()[i] = 0x80FF0000u ^ uint32_t(i * 0x010203);
    b.SetDrawMode(dmBlend);
    b.SetMasterAlpha(200);
    b.SetOuterColor(0x7FFFFFFF);
    b.SetWrapMode(wmMirror);
    auto kernel = std::make_unique<TKernelResampler>();
    kernel->SetKernelMode(kmTableLinear);
    b.SetResampler(std::move(kernel));
    return h;
}

void ExpectSamePicture(const TImage32Holder& a, const TImage32Holder& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.AutoSize, b.AutoSize);
    EXPECT_EQ(a.BitmapAlign, b.BitmapAlign);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.ParentColor, b.ParentColor);
    EXPECT_EQ(a.TabOrder, b.TabOrder);
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.Scale, b.Scale);
    const TBitmap32& x = a.Bitmap();
    const TBitmap32& y = b.Bitmap();
    ASSERT_EQ(x.Width(), y.Width());
    ASSERT_EQ(x.Height(), y.Height());
    EXPECT_TRUE(std::equal(x.Bits(), x.Bits() + size_t(x.Width()) * size_t(x.Height()), y.Bits()));
    EXPECT_EQ(x.DrawMode(), y.DrawMode());
    EXPECT_EQ(x.MasterAlpha(), y.MasterAlpha());
    EXPECT_EQ(x.OuterColor(), y.OuterColor());
    EXPECT_EQ(x.WrapMode(), y.WrapMode());
    EXPECT_EQ(x.ResamplerClassName(), y.ResamplerClassName());
}

TEST(PictureStream, ReadingGivesBackWhatWasWrittenAndStopsAtTheEndMarkers)
{
    const TImage32Holder a = PictureItem();
    TImage32Holder b = LayoutExtimage();
    b.Name = QStringLiteral("Image1");
    TMemoryStream s;
    WritePictureStream(s, a);
    WritePictureStream(s, b);
    s.SetPosition(0);

    TImage32Holder ra;
    TImage32Holder rb = PictureItem();  // a picture the stream of b does not replace
    ReadPictureStream(s, ra);
    ReadPictureStream(s, rb);
    EXPECT_EQ(s.Position(), s.Size());
    ExpectSamePicture(a, ra);
    const auto* kernel = dynamic_cast<const TKernelResampler*>(&ra.Bitmap().Resampler());
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->KernelMode(), kmTableLinear);
    EXPECT_EQ(kernel->Kernel().ClassName(), "TLanczosKernel");
    // A stream without Bitmap.Data leaves the component's picture.
    EXPECT_EQ(rb.Name, QStringLiteral("Image1"));
    EXPECT_EQ(rb.Bitmap().Width(), 5);
}

// A component name is a short string of the file like the others: in
// Windows-1252, at most 255 bytes. It reads back as it was written, and
// saving what was read changes nothing, however often.
TEST(PictureStream, ComponentNamesKeepTheirCharactersOverRepeatedSaves)
{
    for (const QString& name : {QString::fromUtf8("Bild\u20AC\u00E9"), QString(300, QLatin1Char('n'))}) {
        TImage32Holder h = PictureItem();
        h.Name = name;
        Bytes bytes = StreamBytes(h);
        h.Name = name.left(255);
        for (int save = 0; save < 3; ++save) {
            TReadOnlyMemoryStream s(bytes.data(), int64_t(bytes.size()));
            TImage32Holder read;
            ReadPictureStream(s, read);
            ExpectSamePicture(h, read);
            const Bytes again = StreamBytes(read);
            EXPECT_EQ(again, bytes) << save;
            bytes = again;
        }
    }
}

TEST(PictureStream, RecordsOfOtherPropertiesAndValueTypesAreReadThrough)
{
    Bytes b;
    Raw(b, {'T', 'P', 'F', '0'});
    Name(b, "TImage32");
    Name(b, "Image1");
    Name(b, "Hint");
    b.push_back(20);  // UTF-8 string
    Raw(b, {2, 0, 0, 0, 0xC3, 0xA9});
    Name(b, "Anchors");
    b.push_back(11);  // set
    Name(b, "akLeft");
    Name(b, "akTop");
    b.push_back(0);
    Name(b, "PopupMenu");
    b.push_back(13);
    Name(b, "Cursor");
    Raw(b, {3, 0x10, 0xFF});
    Name(b, "Tag");
    Raw(b, {4, 0x78, 0x56, 0x34, 0x12});
    Name(b, "Bitmap.Resampler.TableSize");
    Raw(b, {2, 32});
    Raw(b, {0, 0});
    TReadOnlyMemoryStream s(b.data(), int64_t(b.size()));
    TImage32Holder h;
    ReadPictureStream(s, h);
    EXPECT_EQ(h.Tag, 0x12345678);
    EXPECT_EQ(s.Position(), s.Size());
}

// A stream of a 2 x 2 picture, to be damaged by the cases below.
Bytes GoodStream()
{
    TImage32Holder h = LayoutExtimage();
    h.Bitmap().SetSize(2, 2);
    h.Bitmap().Clear(0xFF102030);
    return StreamBytes(h);
}

void PutU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(PictureStream, DamagedStreamsRaiseReadErrors)
{
    const Bytes good = GoodStream();
    const size_t data = DataRecordAt(good) + 12;  // the value type byte
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
    };
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[3] = '1'; }},
        {"value type outside the table", [&](Bytes& b) { b[data] = 14; }},
        {"Bitmap.Data of another type", [&](Bytes& b) { b[data] = 6; }},
        {"length one short", [&](Bytes& b) { PutU32(b, data + 1, 8 + 16 - 1); }},
        {"length one long", [&](Bytes& b) { PutU32(b, data + 1, 8 + 16 + 1); }},
        {"length below the sizes", [&](Bytes& b) { PutU32(b, data + 1, 4); }},
        {"width not matching", [&](Bytes& b) { PutU32(b, data + 5, 3); }},
        {"negative width", [&](Bytes& b) { PutU32(b, data + 5, uint32_t(-2)); }},
        {"sides past the limit",
         [&](Bytes& b) {
             PutU32(b, data + 1, 8);
             PutU32(b, data + 5, 4097);
             PutU32(b, data + 9, 0);
         }},
        {"huge length", [&](Bytes& b) { PutU32(b, data + 1, 0x7FFFFFF0); }},
        {"enumeration name unknown", [](Bytes& b) {
             const std::string key = "baTopLeft";
             auto it = std::search(b.begin(), b.end(), key.begin(), key.end());
             *(it + 2) = 'X';
         }},
        {"child component", [](Bytes& b) { b.back() = 1; }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.Damage(b);
        TReadOnlyMemoryStream s(b.data(), int64_t(b.size()));
        TImage32Holder h;
        EXPECT_THROW(ReadPictureStream(s, h), EReadError) << c.What;
    }
    // Every stream cut short fails too.
    for (size_t n = 0; n < good.size(); ++n) {
        TReadOnlyMemoryStream s(good.data(), int64_t(n));
        TImage32Holder h;
        EXPECT_THROW(ReadPictureStream(s, h), EReadError) << "cut at " << n;
    }
}

// Seven streams of distinct pictures, named as the main window's
// components, one after the other, and where each starts.
struct TSevenStreams {
    Bytes All;
    std::vector<size_t> Starts;
    std::vector<TBitmap32> Pictures;

    TSevenStreams()
    {
        for (size_t i = 0; i < ProjectPictureNames.size(); ++i) {
            Pictures.push_back(SamplePicture(3 + int(i), 2, uint32_t(i)));
            Starts.push_back(All.size());
            const Bytes one = PictureStream(ProjectPictureNames[i], Pictures.back());
            All.insert(All.end(), one.begin(), one.end());
        }
    }
    // The Bitmap.Data record of stream i, and its value type byte.
    size_t DataOf(size_t i) const { return Starts[i] + DataRecordAt(Bytes(All.begin() + long(Starts[i]), All.end())); }
    size_t TypeOf(size_t i) const { return DataOf(i) + 12; }
};

// A damaged stream costs its own picture and no other: the reading goes on
// where the damaged stream ends, found by walking its records or else at the
// next stream's header, and each picture read goes to the slot it was
// written from. Every picture that cannot be read is reported.
TEST(PictureStream, ADamagedStreamLosesOnlyItsOwnPictureAndIsReported)
{
    const TSevenStreams good;
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
        std::vector<int> Unread;
    };
    const Case cases[] = {
        {"value type outside the table", [&](Bytes& b) { b[good.TypeOf(2)] = 14; }, {2}},
        {"a length one pixel short", [&](Bytes& b) { PutU32(b, good.TypeOf(2) + 1, 8 + 4 * 5 * 2 - 4); }, {2}},
        {"sides that do not match the length", [&](Bytes& b) { PutU32(b, good.TypeOf(3) + 5, 3); }, {3}},
        {"a side past the limit",
         [&](Bytes& b) {
             PutU32(b, good.TypeOf(0) + 5, 4097);
             PutU32(b, good.TypeOf(0) + 9, 0);
         },
         {0}},
        {"a length past the end of the file", [&](Bytes& b) { PutU32(b, good.TypeOf(1) + 1, 0x7FFFFFF0); }, {1}},
        {"a damaged signature", [&](Bytes& b) { b[good.Starts[4] + 3] = '1'; }, {4}},
        {"the last stream", [&](Bytes& b) { b[good.TypeOf(6)] = 14; }, {6}},
        // The first stream's records still walk to its end, where the
        // second's signature is damaged too: the third stream is found by
        // its header and read into its own slot.
        {"two streams in a row",
         [&](Bytes& b) {
             PutU32(b, good.TypeOf(2) + 5, 2);
             PutU32(b, good.TypeOf(2) + 9, 4);
             b[good.Starts[3]] = 'X';
         },
         {2, 3}},
        // The file ends inside a stream: the later ones went with it.
        {"cut inside a stream", [&](Bytes& b) { b.resize(good.TypeOf(4) + 20); }, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        Bytes b = good.All;
        c.Damage(b);
        TSampleComponents read;
        for (TImage32Holder& h : read.Holders)
            h.Bitmap().Assign(SamplePicture(1, 1, 99));  // a picture that must not survive
        TReadOnlyMemoryStream s(b.data(), int64_t(b.size()));
        EXPECT_EQ(ReadPictureStreams(s, read.Slots.data(), ProjectPictureCount), c.Unread) << c.What;
        for (int i = 0; i < ProjectPictureCount; ++i) {
            const TBitmap32& got = read.Holders[size_t(i)].Bitmap();
            if (std::find(c.Unread.begin(), c.Unread.end(), i) != c.Unread.end())
                EXPECT_TRUE(got.Empty()) << c.What << ", slot " << i;
            else
                EXPECT_TRUE(SamePixels(got, good.Pictures[size_t(i)])) << c.What << ", slot " << i;
        }
    }

    // A file that ends where a stream would start held no picture there:
    // nothing is reported, and every slot is emptied.
    TSampleComponents read;
    for (const size_t n : {size_t(0), good.Starts[3]}) {
        TReadOnlyMemoryStream s(good.All.data(), int64_t(n));
        EXPECT_TRUE(ReadPictureStreams(s, read.Slots.data(), ProjectPictureCount).empty()) << n;
        EXPECT_TRUE(read.Holders[6].Bitmap().Empty());
    }
}

// A scale is a floating number from the file: one that is no number, or so
// large that no side could be shown at it, is not taken (the component keeps
// its own) and costs no picture, and what is saved again holds sides.
TEST(PictureStream, AScaleThatIsNoNumberOrPastAnySideIsNotTaken)
{
    const auto extended = [](uint16_t exponent, uint64_t mantissa) {
        Bytes b(10);
        for (int i = 0; i < 8; ++i)
            b[size_t(i)] = uint8_t(mantissa >> (8 * i));
        b[8] = uint8_t(exponent);
        b[9] = uint8_t(exponent >> 8);
        return b;
    };
    struct Case {
        const char* What;
        Bytes Value;
        double Expected;
    };
    const Case cases[] = {
        {"infinity", extended(0x7FFF, 0x8000000000000000u), 1.0},
        {"minus infinity", extended(0xFFFF, 0x8000000000000000u), 1.0},
        {"not a number", extended(0x7FFF, 0xC000000000000000u), 1.0},
        {"1e300", extended(0x3FFF + 996, 0xBF7E3B0BB5D3E1D6u), 1.0},
        {"-1e300", extended(0x8000 | (0x3FFF + 996), 0xBF7E3B0BB5D3E1D6u), 1.0},
        {"a scale of two", extended(0x4000, 0x8000000000000000u), 2.0},
    };
    for (const Case& c : cases) {
        TImage32Holder written = PictureItem();
        Bytes b = StreamBytes(written);
        // The Scale record goes before the end markers.
        b.resize(b.size() - 2);
        Name(b, "Scale");
        b.push_back(5);
        b.insert(b.end(), c.Value.begin(), c.Value.end());
        Raw(b, {0, 0});
        TReadOnlyMemoryStream s(b.data(), int64_t(b.size()));
        TImage32Holder h;
        ASSERT_NO_THROW(ReadPictureStream(s, h)) << c.What;
        EXPECT_EQ(h.Scale, c.Expected) << c.What;
        EXPECT_TRUE(SamePixels(h.Bitmap(), written.Bitmap())) << c.What;
        EXPECT_EQ(h.Width(), int(5 * c.Expected)) << c.What;
        EXPECT_EQ(h.Height(), int(3 * c.Expected)) << c.What;
    }
}

// ---- Record fields -------------------------------------------------------

TEST(ProjectRecord, ShortStringsAreWindows1252CutAt255AndZeroFilled)
{
    TProjectRecord r;
    r.Bytes()[prf::Text1Values + 200] = 0xAA;  // a stale byte past the new value
    r.SetString(prf::Text1Values, QString::fromUtf8("Été €"));
    EXPECT_EQ(r.Byte(prf::Text1Values), 5);
    EXPECT_EQ(r.Byte(prf::Text1Values + 1), 0xC9);
    EXPECT_EQ(r.Byte(prf::Text1Values + 5), 0x80);
    EXPECT_EQ(r.Byte(prf::Text1Values + 200), 0);
    EXPECT_EQ(r.String(prf::Text1Values), QString::fromUtf8("Été €"));

    const QString longText = QString(300, QLatin1Char('a'));
    r.SetString(prf::Text2Values, longText);
    EXPECT_EQ(r.Byte(prf::Text2Values), 255);
    EXPECT_EQ(r.String(prf::Text2Values), longText.left(255));
    EXPECT_EQ(r.Byte(prf::Text2Values + 256), 0);  // the next field is untouched

    r.SetInt(prf::BannerWidth, -2);
    EXPECT_EQ(r.Byte(prf::BannerWidth), 0xFE);
    EXPECT_EQ(r.Byte(prf::BannerWidth + 3), 0xFF);
    EXPECT_EQ(r.Int(prf::BannerWidth), -2);
}

// A record that checks: composition 2 with one picture item.
TProjectRecord GoodRecord()
{
    TProjectRecord r;
    r.SetByte(prf::Composition, 2);
    r.SetString(prf::Text1Values, QStringLiteral("Un\r\nDeux\r\n"));
    r.SetString(prf::Text1Color, QStringLiteral("clRed\r\n$00112233\r\n"));
    r.SetString(prf::Text1FontName, QStringLiteral("Arial"));
    r.SetString(prf::Text1StyleIndex, QStringLiteral("0\r\n1\r\n"));
    r.SetString(prf::Text1Size, QStringLiteral("16\r\n20\r\n"));
    // Text #2 alternates: two alternations.
    r.SetString(prf::Text2Values, QStringLiteral("A\r\nB\r\n"));
    r.SetString(prf::Text2Color, QStringLiteral("clBlue\rclLime"));
    r.SetString(prf::Text2StyleIndex, QStringLiteral("2\r0"));
    r.SetString(prf::Text2Size, QStringLiteral("12\r12"));
    for (int off : {prf::SolidColor, prf::GradientColor1, prf::GradientColor2, prf::ComposedColor1,
                    prf::ComposedColor2, prf::BorderColor, prf::TextureColor})
        r.SetString(off, QStringLiteral("clWhite"));
    r.SetInt(prf::BannerWidth, 468);
    r.SetInt(prf::BannerHeight, 60);
    r.SetInt(prf::ImageCount, 1);
    r.SetString(prf::Images + prf::ImageTransparent, QStringLiteral("1"));
    r.SetString(prf::Images + prf::ImageTransColor, QStringLiteral("clFuchsia"));
    r.SetString(prf::Images + prf::ImagePosX, QStringLiteral("-5"));
    r.SetString(prf::Images + prf::ImagePosY, QStringLiteral("7"));
    return r;
}

TEST(ProjectRecord, RecordsThatFailTheirChecksAreRefused)
{
    TBanner data;
    ASSERT_TRUE(DecodeProjectRecord(GoodRecord(), ProjectRecordSize, data));
    EXPECT_EQ(data.Background.Solid, clWhite);
    ASSERT_EQ(data.ImageRows.Count(), 1);
    EXPECT_EQ(data.ImageRows.SubItem(0, icPosX), QStringLiteral("-5"));

    struct Case {
        const char* What;
        std::function<void(TProjectRecord&)> Damage;
    };
    const Case cases[] = {
        {"composition 0", [](TProjectRecord& r) { r.SetByte(prf::Composition, 0); }},
        {"composition 4", [](TProjectRecord& r) { r.SetByte(prf::Composition, 4); }},
        {"solid colour text", [](TProjectRecord& r) { r.SetString(prf::SolidColor, QStringLiteral("rouge")); }},
        {"empty border colour", [](TProjectRecord& r) { r.SetString(prf::BorderColor, QString()); }},
        {"pattern colour", [](TProjectRecord& r) { r.SetString(prf::TextureColor, QStringLiteral("$xyz")); }},
        {"a text colour line", [](TProjectRecord& r) { r.SetString(prf::Text1Color, QStringLiteral("clRed\rvert")); }},
        {"text #2 colour", [](TProjectRecord& r) { r.SetString(prf::Text2Color, QStringLiteral("bleu")); }},
        {"style not a number", [](TProjectRecord& r) { r.SetString(prf::Text1StyleIndex, QStringLiteral("gras")); }},
        {"size not a number", [](TProjectRecord& r) { r.SetString(prf::Text2Size, QStringLiteral("12pt")); }},
        {"width 0", [](TProjectRecord& r) { r.SetInt(prf::BannerWidth, 0); }},
        {"width 4097", [](TProjectRecord& r) { r.SetInt(prf::BannerWidth, 4097); }},
        {"negative height", [](TProjectRecord& r) { r.SetInt(prf::BannerHeight, -60); }},
        {"preset 4", [](TProjectRecord& r) { r.SetInt(prf::SizePreset, 4); }},
        {"effect 10", [](TProjectRecord& r) { r.SetInt(prf::EffectAlt2, 10); }},
        {"negative intro effect", [](TProjectRecord& r) { r.SetInt(prf::EffectIntro, -1); }},
        {"picture colour", [](TProjectRecord& r) {
             r.SetString(prf::Images + prf::ImageTransColor, QStringLiteral("x"));
         }},
        {"picture x", [](TProjectRecord& r) { r.SetString(prf::Images + prf::ImagePosX, QStringLiteral("1.5")); }},
        {"second picture's y", [](TProjectRecord& r) {
             r.SetInt(prf::ImageCount, 2);
             r.SetString(prf::Images + 1024 + prf::ImageTransColor, QStringLiteral("clRed"));
             r.SetString(prf::Images + 1024 + prf::ImagePosX, QStringLiteral("1"));
         }},
    };
    for (const Case& c : cases) {
        TProjectRecord r = GoodRecord();
        c.Damage(r);
        EXPECT_FALSE(DecodeProjectRecord(r, ProjectRecordSize, data)) << c.What;
    }
}

TEST(ProjectRecord, FieldsAFileDoesNotUseOrDoesNotHoldAreNotChecked)
{
    TBanner data;
    // Composition 1 reads no text #2 and no pictures.
    TProjectRecord one = GoodRecord();
    one.SetByte(prf::Composition, 1);
    one.SetString(prf::Text2Color, QStringLiteral("n'importe"));
    one.SetString(prf::Images + prf::ImagePosX, QStringLiteral("?"));
    ASSERT_TRUE(DecodeProjectRecord(one, ProjectRecordSize, data));
    EXPECT_TRUE((data.ImageRows.Count() == 0));

    // Composition 2 always shows its first picture item: a count of 0 still
    // makes its row, which must be valid.
    TProjectRecord none = GoodRecord();
    none.SetInt(prf::ImageCount, 0);
    ASSERT_TRUE(DecodeProjectRecord(none, ProjectRecordSize, data));
    ASSERT_EQ(data.ImageRows.Count(), 1);
    EXPECT_EQ(data.ImageRows.SubItem(0, icTransColor), QStringLiteral("clFuchsia"));
    std::fill(none.Bytes().begin() + prf::Images, none.Bytes().begin() + prf::Images + 1024, 0);
    EXPECT_FALSE(DecodeProjectRecord(none, ProjectRecordSize, data));

    // Six rows at most.
    TProjectRecord many = GoodRecord();
    many.SetInt(prf::ImageCount, 9);
    for (int k = 1; k < 6; ++k) {
        many.SetString(prf::Images + 1024 * k + prf::ImageTransColor, QStringLiteral("clRed"));
        many.SetString(prf::Images + 1024 * k + prf::ImagePosX, QStringLiteral("0"));
        many.SetString(prf::Images + 1024 * k + prf::ImagePosY, QStringLiteral("0"));
    }
    ASSERT_TRUE(DecodeProjectRecord(many, ProjectRecordSize, data));
    EXPECT_EQ(data.ImageRows.Count(), 6);

    // A record cut after the banner's size: the fields past the cut read as
    // zero without being checked (composition 3: no pictures);
    TProjectRecord cut = GoodRecord();
    cut.SetByte(prf::Composition, 3);
    const int end = prf::BannerWidth + 4;
    std::fill(cut.Bytes().begin() + end, cut.Bytes().end(), 0);
    ASSERT_TRUE(DecodeProjectRecord(cut, end, data));
    EXPECT_EQ(data.Width, 468);
    EXPECT_TRUE(data.TextRows.SubItem(0, tcShadow).isEmpty());
    // composition 2 needs its first picture item,
    cut.SetByte(prf::Composition, 2);
    EXPECT_FALSE(DecodeProjectRecord(cut, end, data));
    TProjectRecord cut2 = GoodRecord();
    cut2.SetInt(prf::PosAlt3X, 5);
    const int end2 = prf::Images + 1024;
    std::fill(cut2.Bytes().begin() + end2, cut2.Bytes().end(), 0);
    ASSERT_TRUE(DecodeProjectRecord(cut2, end2, data));
    EXPECT_EQ(data.TextPositions[psAlternation3].X, 0);
    ASSERT_EQ(data.ImageRows.Count(), 1);
    // and every other item that the count makes a row of: a row cut off
    // would have no place to be drawn at.
    cut2.SetInt(prf::ImageCount, 3);
    EXPECT_FALSE(DecodeProjectRecord(cut2, end2, data));
    // ... while a field the file did hold is checked,
    cut.SetByte(prf::Composition, 3);
    cut.SetString(prf::BorderColor, QStringLiteral("?"));
    EXPECT_FALSE(DecodeProjectRecord(cut, end, data));
    // and a file that ends before the size holds no banner.
    TProjectRecord early = GoodRecord();
    std::fill(early.Bytes().begin() + prf::PosAlt1X, early.Bytes().end(), 0);
    EXPECT_FALSE(DecodeProjectRecord(early, prf::PosAlt1X, data));
}

TEST(ProjectFile, ParsingChecksTheVersionAndEmptiesThePicturesOfAShortFile)
{
    std::array<TImage32Holder, 7> holders;
    TProjectPictures pictures{};
    for (size_t i = 0; i < 7; ++i) {
        holders[i] = PictureItem();
        pictures[i] = &holders[i];
    }
    Bytes file = ProjectFileBytes(GoodRecord(), pictures);
    TBanner data;

    std::array<TImage32Holder, 7> read;
    TProjectPictures into{};
    for (size_t i = 0; i < 7; ++i)
        into[i] = &read[i];
    ASSERT_TRUE(ParseProjectFile(file, data, into));
    for (size_t i = 0; i < 7; ++i)
        ExpectSamePicture(holders[i], read[i]);

    Bytes wrong = file;
    wrong[0] = 60;
    EXPECT_FALSE(ParseProjectFile(wrong, data, into));
    int32_t version = 0;
    const Bytes threeBytes{61, 0, 0};
    TReadOnlyMemoryStream cutStream(threeBytes.data(), int64_t(threeBytes.size()));
    EXPECT_FALSE(ReadProjectVersion(cutStream, version));

    // Cut inside the record, after the banner's size: the pictures are
    // emptied.
    Bytes cut(file.begin(), file.begin() + 4 + prf::Images + 1024);
    for (size_t i = 0; i < 7; ++i)
        read[i] = PictureItem();
    ASSERT_TRUE(ParseProjectFile(cut, data, into));
    for (size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(read[i].Bitmap().Empty()) << i;
}

// ---- Writing files ---------------------------------------------------------

TEST(ProjectFile, ReplacingAFileIsAllOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("banner.qvnt"));
    const Bytes first(100, 1), second(5000, 2);
    ReplaceFileContents(target, first);
    EXPECT_EQ(ReadWholeFile(target), first);
    // The replaced file keeps its permissions.
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    ReplaceFileContents(target, second);
    EXPECT_EQ(ReadWholeFile(target), second);
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("banner.qvnt")});

    // A protected file, a missing folder, a folder in the file's place:
    // an error, and the file as it was.
    // (The super-user writes protected files: that case needs another user.)
    if (::geteuid() != 0) {
        QFile::setPermissions(target, QFileDevice::ReadOwner);
        EXPECT_THROW(ReplaceFileContents(target, first), EStreamError);
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(ReadWholeFile(target), second);
    }
    EXPECT_THROW(ReplaceFileContents(dir.filePath(QStringLiteral("no/such.qvnt")), first), EStreamError);
    QDir(dir.path()).mkdir(QStringLiteral("sub.qvnt"));
    EXPECT_THROW(ReplaceFileContents(dir.filePath(QStringLiteral("sub.qvnt")), first), EStreamError);
    EXPECT_THROW(ReadWholeFile(dir.filePath(QStringLiteral("absent.qvnt"))), EStreamError);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Damaged copies of a whole file (bytes changed, cut, grown) are either
// refused or read, never anything else; the checks run under the sanitizers.
TEST(ProjectFile, RandomlyDamagedFilesAreReadOrRefusedSafely)
{
    std::array<TImage32Holder, 7> holders;
    TProjectPictures pictures{};
    for (size_t i = 0; i < 7; ++i) {
        holders[i] = PictureItem();
        pictures[i] = &holders[i];
    }
    const Bytes good = ProjectFileBytes(GoodRecord(), pictures);
    uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes b = good;
        const int changes = 1 + int(next() % 6);
        for (int i = 0; i < changes; ++i) {
            // Half of the changes fall into the picture streams.
            const size_t at = next() % 2 ? ProjectPicturesOffset + next() % (b.size() - ProjectPicturesOffset)
                                         : next() % b.size();
            b[at] = uint8_t(next());
        }
        if (round % 5 == 0)
            b.resize(next() % b.size());
        if (round % 7 == 0)
            b.insert(b.end(), size_t(next() % 64), uint8_t(next()));
        std::array<TImage32Holder, 7> read;
        TProjectPictures into{};
        for (size_t i = 0; i < 7; ++i)
            into[i] = &read[i];
        TBanner data;
        if (!ParseProjectFile(b, data, into)) {
            ++refused;
            continue;
        }
        EXPECT_GE(data.Composition, 1);
        EXPECT_LE(data.Composition, 3);
        EXPECT_GE(data.Width, 1);
        EXPECT_LE(data.Height, MaxSide);
        EXPECT_LE(data.ImageRows.Count(), 6);
        for (const TImage32Holder& p : read) {
            EXPECT_LE(p.Bitmap().Width(), MaxSide);
            EXPECT_LE(p.Bitmap().Height(), MaxSide);
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 400);
}

}  // namespace
}  // namespace qv
