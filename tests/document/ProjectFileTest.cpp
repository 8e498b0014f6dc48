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
        {"the picture's record name", [&](Bytes& b) { b[DataRecordAt(b) + 8] = 'X'; }},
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
// components, one after the other, and where each starts. A stream may be
// given another name or picture before the file is put together.
struct TSevenStreams {
    Bytes All;
    std::vector<size_t> Starts;
    std::vector<TBitmap32> Pictures;

    explicit TSevenStreams(std::vector<std::string> names = {ProjectPictureNames.begin(), ProjectPictureNames.end()},
                           std::vector<TBitmap32> pictures = {})
    {
        for (size_t i = 0; i < names.size(); ++i) {
            Pictures.push_back(i < pictures.size() && !pictures[i].Empty() ? pictures[i]
                                                                           : SamplePicture(3 + int(i), 2, uint32_t(i)));
            Starts.push_back(All.size());
            const Bytes one = PictureStream(QString::fromLatin1(names[i].c_str()), Pictures.back());
            All.insert(All.end(), one.begin(), one.end());
        }
    }
    // The Bitmap.Data record of stream i, and its value type byte.
    size_t DataOf(size_t i) const { return Starts[i] + DataRecordAt(Bytes(All.begin() + long(Starts[i]), All.end())); }
    size_t TypeOf(size_t i) const { return DataOf(i) + 12; }
    // The first pixel of stream i.
    size_t PixelsOf(size_t i) const { return TypeOf(i) + 13; }
    // Where stream i ends.
    size_t EndOf(size_t i) const { return i + 1 < Starts.size() ? Starts[i + 1] : All.size(); }
};

// A stream read as a project's slots are read: the seven components as the
// window's layout makes them, each given a picture that must not survive.
struct TReadStreams {
    TSampleComponents Read;
    TPictureLoss Loss;

    explicit TReadStreams(const Bytes& b)
    {
        for (TImage32Holder& h : Read.Holders)
            h.Bitmap().Assign(SamplePicture(1, 1, 99));
        TReadOnlyMemoryStream s(b.data(), int64_t(b.size()));
        Loss = ReadPictureStreams(s, ProjectPictureTargets(Read.Slots));
    }
};

// Every slot holds the picture stored for it, or is empty and reported.
void ExpectEachPictureInItsSlotOrReported(const TReadStreams& r, const std::vector<TBitmap32>& stored,
                                          const char* what)
{
    for (int i = 0; i < ProjectPictureCount; ++i) {
        const TBitmap32& got = r.Read.Holders[size_t(i)].Bitmap();
        const bool reported = std::count(r.Loss.Damaged.begin(), r.Loss.Damaged.end(), i) +
                                  std::count(r.Loss.Missing.begin(), r.Loss.Missing.end(), i) >
                              0;
        if (reported)
            EXPECT_TRUE(got.Empty()) << what << ", slot " << i;
        else
            EXPECT_TRUE(SamePixels(got, stored[size_t(i)])) << what << ", slot " << i;
    }
}

// A whole stream of a 6 x 6 picture that nobody stored, under a name.
Bytes PlantedStream(const char* name) { return PictureStream(QString::fromLatin1(name), SamplePicture(6, 6, 66)); }

// A damaged stream costs its own picture and no other, and what the file
// lacks is reported. While the streams before it were read whole, a stream
// starts where the one before ended; after a damaged one, the streams that
// follow are found by their headers and placed only when they begin a run of
// whole streams that names its first slot and reaches the last slot or the
// end of the file.
TEST(PictureStream, ADamagedStreamLosesOnlyItsOwnPictureAndIsReported)
{
    const TSevenStreams good;
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
        std::vector<int> Damaged;
        std::vector<int> Missing;
    };
    const Case cases[] = {
        {"value type outside the table", [&](Bytes& b) { b[good.TypeOf(2)] = 14; }, {2}, {}},
        {"a length one pixel short", [&](Bytes& b) { PutU32(b, good.TypeOf(2) + 1, 8 + 4 * 5 * 2 - 4); }, {2}, {}},
        {"sides that do not match the length", [&](Bytes& b) { PutU32(b, good.TypeOf(3) + 5, 3); }, {3}, {}},
        {"a side past the limit",
         [&](Bytes& b) {
             PutU32(b, good.TypeOf(0) + 5, 4097);
             PutU32(b, good.TypeOf(0) + 9, 0);
         },
         {0},
         {}},
        {"a length past the end of the file", [&](Bytes& b) { PutU32(b, good.TypeOf(1) + 1, 0x7FFFFFF0); }, {1}, {}},
        {"a damaged signature", [&](Bytes& b) { b[good.Starts[4] + 3] = '1'; }, {4}, {}},
        {"the last stream", [&](Bytes& b) { b[good.TypeOf(6)] = 14; }, {6}, {}},
        // The third stream's signature is damaged too: nothing says where
        // it starts, and the fourth is found by its header.
        {"two streams in a row",
         [&](Bytes& b) {
             PutU32(b, good.TypeOf(2) + 5, 2);
             PutU32(b, good.TypeOf(2) + 9, 4);
             b[good.Starts[3]] = 'X';
         },
         {2, 3},
         {}},
        // Between two damaged streams, a stream alone: its name may say its
        // slot, but nothing else does.
        {"an intact stream between two damaged ones",
         [&](Bytes& b) {
             b[good.TypeOf(1)] = 14;
             b[good.TypeOf(3)] = 14;
         },
         {1, 2, 3},
         {}},
        // Two streams between two damaged ones, whose names agree.
        {"two intact streams between two damaged ones",
         [&](Bytes& b) {
             b[good.TypeOf(1)] = 14;
             b[good.TypeOf(4)] = 14;
         },
         {1, 4},
         {}},
        // The file ends inside a stream, at its start or after a damaged
        // one: the pictures that are not there are missing.
        {"cut inside a stream", [&](Bytes& b) { b.resize(good.TypeOf(4) + 20); }, {}, {4, 5, 6}},
        {"cut where a stream starts", [&](Bytes& b) { b.resize(good.Starts[3]); }, {}, {3, 4, 5, 6}},
        {"cut inside a stream after a damaged one",
         [&](Bytes& b) {
             b[good.TypeOf(2)] = 14;
             b.resize(good.TypeOf(5) + 3);
         },
         {2},
         {5, 6}},
        {"cut where a stream starts after a damaged one",
         [&](Bytes& b) {
             b[good.TypeOf(2)] = 14;
             b.resize(good.Starts[5]);
         },
         {2},
         {5, 6}},
        {"nothing", [&](Bytes& b) { b.clear(); }, {}, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Bytes b = good.All;
        c.Damage(b);
        const TReadStreams r(b);
        EXPECT_EQ(r.Loss.Damaged, c.Damaged) << c.What;
        EXPECT_EQ(r.Loss.Missing, c.Missing) << c.What;
        ExpectEachPictureInItsSlotOrReported(r, good.Pictures, c.What);
    }
}

// After a damaged stream, no picture lands in a slot it was not stored for:
// a length that misleads the walk through the damaged stream, a stream
// planted in the damaged stream's pixels or strings, streams that carry
// other slots' names. What cannot be placed with certainty is named.
TEST(PictureStream, AfterADamagedStreamNoPictureMovesOrIsInvented)
{
    struct Case {
        std::string What;
        std::vector<std::string> Names;  // empty: the components' own
        std::function<void(Bytes&, const TSevenStreams&)> Damage;
        std::vector<int> Damaged;
    };
    std::vector<Case> cases;
    // A Bitmap.Data length short by that many pixels, the pixels being
    // zero: the walk by the length ends inside them.
    for (const int32_t short_ : {1, 16368, 16370, 16373, 16374, 16400, 23999}) {
        cases.push_back({"a length " + std::to_string(short_) + " pixels short",
                         {},
                         [short_](Bytes& b, const TSevenStreams& s) {
                             PutU32(b, s.TypeOf(2) + 1, uint32_t(8 + 4 * (200 * 120 - short_)));
                         },
                         {2}});
    }
    // Damaged so that its records cannot be walked (a value type outside the
    // table after its picture), or so that they can (an enumeration name
    // unknown), or by a length that misleads the walk. (The stream's own
    // record is its last: a planted stream has one too.)
    const auto ownRecord = [](Bytes& b, const TSevenStreams& s, size_t i, const std::string& key) {
        return std::find_end(b.begin() + long(s.Starts[i]), b.begin() + long(s.EndOf(i)), key.begin(), key.end());
    };
    const auto badType = [=](Bytes& b, const TSevenStreams& s, size_t i) {
        ownRecord(b, s, i, "\x0B" "BitmapAlign")[12] = 14;
    };
    const auto badName = [=](Bytes& b, const TSevenStreams& s, size_t i) { ownRecord(b, s, i, "baTopLeft")[2] = 'X'; };
    const auto plant = [](Bytes& b, size_t at, const char* name) {
        const Bytes p = PlantedStream(name);
        std::copy(p.begin(), p.end(), b.begin() + long(at));
    };
    // A stream planted where the damaged stream's records, as far as they
    // hold together, say its own bytes are; or further into pixels that a
    // short length does not cover.
    for (const char* name : {"extimage2", "ExtImage5"}) {
        const std::string planted = std::string(", a stream named ") + name + " planted in its ";
        cases.push_back({"unwalkable" + planted + "pixels",
                         {},
                         [=](Bytes& b, const TSevenStreams& s) {
                             plant(b, s.PixelsOf(2) + 400, name);
                             badType(b, s, 2);
                         },
                         {2}});
        cases.push_back({"an unknown name" + planted + "pixels",
                         {},
                         [=](Bytes& b, const TSevenStreams& s) {
                             plant(b, s.PixelsOf(2) + 400, name);
                             badName(b, s, 2);
                         },
                         {2}});
        for (const size_t at : {size_t(400), size_t(90000)})
            cases.push_back({"a length short" + planted + "pixels at " + std::to_string(at),
                             {},
                             [=](Bytes& b, const TSevenStreams& s) {
                                 plant(b, s.PixelsOf(2) + at, name);
                                 PutU32(b, s.TypeOf(2) + 1, uint32_t(8 + 4 * (200 * 120 - 20000)));
                             },
                             {2}});
        cases.push_back({"unwalkable" + planted + "string",
                         {},
                         [=](Bytes& b, const TSevenStreams& s) {
                             // The string replaces the start of the pixels.
                             Bytes hint;
                             Name(hint, "Hint");
                             hint.push_back(12);
                             const Bytes p = PlantedStream(name);
                             for (int i = 0; i < 4; ++i)
                                 hint.push_back(uint8_t(uint32_t(p.size() + 10) >> (8 * i)));
                             hint.insert(hint.end(), 5, 'h');
                             hint.insert(hint.end(), p.begin(), p.end());
                             hint.insert(hint.end(), 5, 'h');
                             std::copy(hint.begin(), hint.end(), b.begin() + long(s.DataOf(2)));
                             b[s.DataOf(2) + hint.size()] = 14;
                         },
                         {2}});
    }
    // A stream whose reading goes through but does not end where the next
    // stream starts, or runs on into it: an end of its records put early, a
    // string that swallows the next stream's start.
    cases.push_back({"the end of its records put early",
                     {},
                     [](Bytes& b, const TSevenStreams& s) {
                         const size_t records = s.Starts[1] + 13 + 1 + std::string("extimage").size();
                         b.insert(b.begin() + long(records), {0, 0});
                     },
                     {1}});
    for (const size_t damagedByte : {size_t(99), size_t(1), size_t(4), size_t(8)}) {
        // (99: the next stream's header left whole; else one of its bytes
        // damaged too.)
        cases.push_back({"a string that runs on into the next stream, its header's byte " +
                             std::to_string(damagedByte) + " damaged",
                         {},
                         [=](Bytes& b, const TSevenStreams& s) {
                             if (damagedByte < 13)
                                 b[s.Starts[3] + damagedByte] ^= 0x40;
                             const size_t from = s.EndOf(2) - 2;  // its end markers
                             Bytes hint;
                             Name(hint, "Hint");
                             hint.push_back(12);
                             for (int i = 0; i < 4; ++i)
                                 hint.push_back(uint8_t(uint32_t(s.DataOf(3) - from) >> (8 * i)));
                             b.insert(b.begin() + long(from), hint.begin(), hint.end());
                         },
                         {2, 3}});
    }
    // In the sixth slot's stream, a stream named as the last, where a short
    // length leaves pixels that may be the sixth's or not: it and the last
    // one cannot be told apart, and both are named.
    cases.push_back({"the sixth's length short, a stream named ExtImage5 planted in its pixels",
                     {},
                     [=](Bytes& b, const TSevenStreams& s) {
                         plant(b, s.PixelsOf(5) + 3000, "ExtImage5");
                         PutU32(b, s.TypeOf(5) + 1, uint32_t(8 + 4 * (40 * 40 - 1000)));
                     },
                     {5, 6}});
    // Streams carrying other slots' names: read in their places while the
    // reading is sure of them. After a damaged stream, the streams that
    // follow it hold the slots left in their order, whatever their names;
    // when they are fewer than the slots left, the names of two of them must
    // agree on where they go.
    const std::vector<std::string> swapped = {"Image1",    "ExtImage5", "Extimage1", "extimage2",
                                              "ExtImage3", "ExtImage4", "extimage"};
    cases.push_back({"names swapped, nothing damaged", swapped, [](Bytes&, const TSevenStreams&) {}, {}});
    cases.push_back({"names swapped, the first damaged", swapped,
                     [=](Bytes& b, const TSevenStreams& s) { badType(b, s, 0); }, {0}});
    cases.push_back({"the background's stream named as the last, the first damaged",
                     {"Image1", "ExtImage5", "Extimage1", "extimage2", "ExtImage3", "ExtImage4", "ExtImage5"},
                     [=](Bytes& b, const TSevenStreams& s) { badType(b, s, 0); },
                     {0}});
    cases.push_back({"two streams of one name, the first and the fourth damaged",
                     {"Image1", "extimage", "Extimage1", "Extimage1", "ExtImage3", "ExtImage4", "ExtImage5"},
                     [=](Bytes& b, const TSevenStreams& s) {
                         badType(b, s, 0);
                         badType(b, s, 3);
                     },
                     {0, 3}});
    cases.push_back({"names swapped, the first and the fourth damaged", swapped,
                     [=](Bytes& b, const TSevenStreams& s) {
                         badType(b, s, 0);
                         badType(b, s, 3);
                     },
                     // Two of the three streams after the fourth name their
                     // slots; of the two before it, only one does.
                     {0, 1, 2, 3}});

    for (const Case& c : cases) {
        std::vector<TBitmap32> pictures(7);
        pictures[2] = TBitmap32(200, 120);
        pictures[2].Clear(0);
        pictures[5] = SamplePicture(40, 40, 5);
        const TSevenStreams good(c.Names.empty() ? std::vector<std::string>(ProjectPictureNames.begin(),
                                                                              ProjectPictureNames.end())
                                                 : c.Names,
                                 pictures);
        Bytes b = good.All;
        c.Damage(b, good);
        const TReadStreams r(b);
        EXPECT_EQ(r.Loss.Damaged, c.Damaged) << c.What;
        EXPECT_TRUE(r.Loss.Missing.empty()) << c.What;
        ExpectEachPictureInItsSlotOrReported(r, good.Pictures, c.What.c_str());
        // A stream read in its place gives its name to its component.
        if (c.Names.size() == 7 && c.Damaged.empty()) {
            for (size_t i = 0; i < 7; ++i)
                EXPECT_EQ(r.Read.Holders[i].Name.toStdString(), c.Names[i]) << c.What;
        }
    }
}

// A stream that cannot be read leaves nothing of itself on its component:
// the properties it held before its damage are not taken either.
TEST(PictureStream, ADamagedStreamLeavesItsComponentAsTheReadingFoundIt)
{
    TImage32Holder stored = PictureItem();
    stored.Name = QStringLiteral("Extimage1");
    stored.AutoSize = true;
    stored.Left = 77;
    stored.Scale = 3;
    TSevenStreams good;
    Bytes b(good.All.begin(), good.All.begin() + long(good.Starts[2]));
    Bytes damaged = StreamBytes(stored);
    damaged[DataRecordAt(damaged) + 12] = 14;
    b.insert(b.end(), damaged.begin(), damaged.end());
    b.insert(b.end(), good.All.begin() + long(good.Starts[3]), good.All.end());
    const TReadStreams r(b);
    EXPECT_EQ(r.Loss.Damaged, std::vector<int>{2});
    const TImage32Holder& slot = r.Read.Holders[2];
    EXPECT_EQ(slot.Name, QStringLiteral("Extimage1"));
    EXPECT_FALSE(slot.AutoSize);
    EXPECT_EQ(slot.Left, 0);
    EXPECT_EQ(slot.Scale, 1.0);
    EXPECT_TRUE(slot.Bitmap().Empty());
    EXPECT_TRUE(SamePixels(r.Read.Holders[3].Bitmap(), good.Pictures[3]));
}

// A stream that counts the bytes read from it.
class TCountingStream : public TStream {
public:
    explicit TCountingStream(const Bytes& b) : FInner(b.data(), int64_t(b.size())) {}
    int64_t Read(void* buffer, int64_t count) override
    {
        const int64_t n = FInner.Read(buffer, count);
        BytesRead += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return FInner.Seek(offset, origin); }
    int64_t Size() override { return FInner.Size(); }
    void SetSize(int64_t) override {}
    int64_t BytesRead = 0;

private:
    TReadOnlyMemoryStream FInner;
};

// A stream header (signature, class, name) whose name holds `inner`.
Bytes HeaderNaming(const Bytes& inner)
{
    Bytes b{'T', 'P', 'F', '0', 8, 'T', 'I', 'm', 'a', 'g', 'e', '3', '2', uint8_t(inner.size())};
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

// A set property of about `bytes` bytes of names.
Bytes LongSet(size_t bytes)
{
    Bytes b;
    Name(b, "Anchors");
    b.push_back(11);
    while (b.size() < bytes)
        Name(b, std::string(200, 'a'));
    b.push_back(0);
    return b;
}

// However a file is made, the reading after a damaged stream reads a few
// times the file at most: headers nested in one another's names over one
// long set, headers everywhere, a length that misleads the walk.
TEST(PictureStream, TheSearchAfterADamagedStreamReadsAFewTimesTheFileAtMost)
{
    const size_t setBytes = size_t(4) << 20;
    struct Case {
        std::string What;
        Bytes File;
    };
    std::vector<Case> cases;
    // Seven headers, each in the name of the one before, over a set whose
    // records all of them share; then a value type outside the table.
    for (const int stagger : {0, 1}) {
        Bytes name = {'x'};
        for (int k = 0; k < 6; ++k) {
            name = HeaderNaming(name);
            name.insert(name.end(), size_t(stagger), 'y');
        }
        Bytes b = HeaderNaming(name);
        const Bytes set = LongSet(setBytes);
        b.insert(b.end(), set.begin(), set.end());
        Name(b, "Tag");
        b.push_back(14);
        b.insert(b.end(), 64, 0);
        cases.push_back({stagger ? "headers nested one byte apart" : "headers nested", b});
    }
    // Headers everywhere in a damaged stream's long string, each of them
    // starting a stream over the same long set.
    {
        Bytes b = HeaderNaming({'I', 'm', 'a', 'g', 'e', '1'});
        Name(b, "Hint");
        b.push_back(12);
        Bytes text;
        while (text.size() < size_t(1) << 20) {
            const Bytes h = HeaderNaming({'e', 'x', 't', 'i', 'm', 'a', 'g', 'e'});
            text.insert(text.end(), h.begin(), h.end());
        }
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(text.size() + 5) >> (8 * i)));
        b.insert(b.end(), text.begin(), text.end());
        const Bytes set = LongSet(setBytes);
        b.insert(b.end(), set.begin(), set.end());
        b.push_back(14);
        cases.push_back({"headers everywhere", b});
    }
    // A length short in a sound file of large pictures.
    {
        std::vector<TBitmap32> pictures;
        for (int i = 0; i < 7; ++i)
            pictures.push_back(SamplePicture(300, 200, uint32_t(i)));
        TSevenStreams s({ProjectPictureNames.begin(), ProjectPictureNames.end()}, pictures);
        PutU32(s.All, s.TypeOf(1) + 1, uint32_t(8 + 4 * (300 * 200 - 30000)));
        cases.push_back({"a length short", s.All});
    }
    for (const Case& c : cases) {
        TCountingStream s(c.File);
        TSampleComponents read;
        ReadPictureStreams(s, ProjectPictureTargets(read.Slots));
        EXPECT_LE(s.BytesRead, 4 * int64_t(c.File.size())) << c.What;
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
    TPictureLoss loss;
    ASSERT_TRUE(ParseProjectFile(cut, data, into, &loss));
    for (size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(read[i].Bitmap().Empty()) << i;
    EXPECT_TRUE(loss.RecordCut);
    EXPECT_EQ(loss.Missing, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// Every file cut short that opens says what it lacks: the pictures from the
// stream where it ends on, and the record's end when it ends inside it.
TEST(ProjectFile, EveryPrefixOfAFileThatOpensNamesWhatItLacks)
{
    const TSevenStreams streams;
    Bytes file = {61, 0, 0, 0};
    const TProjectRecord record = GoodRecord();
    file.insert(file.end(), record.Bytes().begin(), record.Bytes().end());
    file.insert(file.end(), streams.All.begin(), streams.All.end());
    int opened = 0;
    for (size_t n = 4; n < file.size(); n += n < size_t(ProjectPicturesOffset) ? 37 : 1) {
        const Bytes cut(file.begin(), file.begin() + long(n));
        TSampleComponents read;
        TBanner data;
        TPictureLoss loss;
        if (!ParseProjectFile(cut, data, read.Slots, &loss))
            continue;
        ++opened;
        EXPECT_EQ(loss.RecordCut, n < size_t(ProjectPicturesOffset)) << n;
        EXPECT_TRUE(loss.Damaged.empty()) << n;
        // The stream the file ends in, or at the start of.
        int from = 0;
        while (from + 1 < ProjectPictureCount && ProjectPicturesOffset + streams.Starts[size_t(from + 1)] <= n)
            ++from;
        if (n < size_t(ProjectPicturesOffset))
            from = 0;
        std::vector<int> missing;
        for (int k = from; k < ProjectPictureCount; ++k)
            missing.push_back(k);
        EXPECT_EQ(loss.Missing, missing) << n;
        for (int k = 0; k < from; ++k)
            EXPECT_TRUE(SamePixels(read.Holders[size_t(k)].Bitmap(), streams.Pictures[size_t(k)])) << n;
    }
    EXPECT_GT(opened, int(streams.All.size()));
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
// refused or read, never anything else, and no picture is read into another
// slot than its own; the checks run under the sanitizers.
TEST(ProjectFile, RandomlyDamagedFilesAreReadOrRefusedSafely)
{
    std::array<TImage32Holder, 7> holders;
    TProjectPictures pictures{};
    for (size_t i = 0; i < 7; ++i) {
        holders[i] = PictureItem();
        // A size of its own for each slot's picture.
        holders[i].Bitmap().SetSize(3 + int(i), 9 - int(i));
        holders[i].Bitmap().Clear(0xFF000000u + uint32_t(i));
        pictures[i] = &holders[i];
    }
    const Bytes good = ProjectFileBytes(GoodRecord(), pictures);
    uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int refused = 0;
    for (int round = 0; round < 8000; ++round) {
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
        TPictureLoss loss;
        if (!ParseProjectFile(b, data, into, &loss)) {
            ++refused;
            continue;
        }
        for (size_t i = 0; i < 7; ++i) {
            const TBitmap32& p = read[i].Bitmap();
            const bool reported = std::count(loss.Damaged.begin(), loss.Damaged.end(), int(i)) +
                                      std::count(loss.Missing.begin(), loss.Missing.end(), int(i)) >
                                  0;
            if (reported || p.Empty())
                EXPECT_TRUE(p.Empty()) << round << ", slot " << i;
            else
                EXPECT_TRUE(p.Width() == 3 + int(i) && p.Height() == 9 - int(i))
                    << round << ", slot " << i << ": " << p.Width() << " x " << p.Height();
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
    EXPECT_LT(refused, 8000);
}

}  // namespace
}  // namespace qv
