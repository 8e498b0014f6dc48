// Writes seeds for the fuzz targets, into <folder>/<target>/: GIFs from the
// GIF writer (frames with local and global colour tables, interlacing,
// transparency, disposal, delays, a loop count, comments and a plain-text
// block, frames of noise whose codes fill the table of 4096 entries) and one
// made by hand whose codes go on at 12 bits without clearing the full table;
// run-length bitmaps (RLE8 and RLE4, with every kind of code) made by hand;
// progressive JPEGs from libjpeg, one of several scans and one followed by
// two hundred empty scans; and project files from the project writer (the
// current version, one per composition) and in the older layouts the
// converters read (versions 10, 30, 40 and 50, built from the same record
// fields and picture streams).

#include "ProjectFileSamples.h"
#include "platform/HostilePictures.h"

#include "document/BannerTypes.h"
#include "document/ProjectConverters.h"
#include "document/ProjectFile.h"
#include "gif/GIFExtensions.h"
#include "gif/GIFImage.h"
#include "platform/system/Classes.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qv;
using Bytes = std::vector<uint8_t>;

QString Folder;

void Write(const char* target, const QString& name, const Bytes& bytes)
{
    const QString dir = Folder + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// ---- GIFs -------------------------------------------------------------------

struct TFrame {
    int Left, Top, Width, Height;
    std::vector<TColor> Colors;  // the frame's own table when Local
    bool Local = false;
    bool Interlaced = false;
    int Delay = -1;  // no graphic control extension when negative
    int Disposal = 0;
    int Transparent = -1;
};

TGIFSubImage* AddFrame(TGIFImage& image, const TFrame& f)
{
    auto* frame = new TGIFSubImage(&image);
    frame->SetFrameBounds(f.Left, f.Top, f.Width, f.Height);
    TGIFColorMap* map = f.Local ? static_cast<TGIFColorMap*>(frame->FLocalMap.get()) : image.GlobalColorMap();
    if (f.Local || map->Count() == 0)
        for (TColor c : f.Colors)
            map->AppendColor(c);
    // A diagonal pattern over the colours of the table.
    const int count = std::max(1, int(f.Colors.size()));
    uint8_t* pixels = frame->Pixels();
    for (int y = 0; y < f.Height; ++y)
        for (int x = 0; x < f.Width; ++x)
            pixels[y * f.Width + x] = uint8_t((x + 2 * y) % count);
    frame->SetInterlaceFlag(f.Interlaced);
    if (f.Delay >= 0) {
        auto* control = new TGIFGraphicControlExtension(frame);
        frame->FFrameExtensions->AppendItem(control);
        control->SetFrameDelay(uint16_t(f.Delay));
        control->SetDisposalMethod(f.Disposal);
        if (f.Transparent >= 0) {
            control->SetTransparentIndex(uint8_t(f.Transparent));
            control->SetTransparentFlag(true);
        }
    }
    image.AppendFrame(frame);
    return frame;
}

Bytes GIFBytes(TGIFImage& image)
{
    TMemoryStream s;
    image.SaveToStream(s);
    return s.Bytes();
}

// Pseudo-random bytes (a fixed sequence): pixels that compress so little
// that their codes fill the decoder's table of 4096 entries.
uint8_t Noise(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return uint8_t(state >> 24);
}

// A GIF of one frame of noise in 256 colours whose codes never clear the
// table: after the clear code at the start, every code is a root code (one
// pixel, one new entry), and once the table holds 4096 entries the codes go
// on at 12 bits with no clear (a "deferred clear"), to the last pixel.
Bytes DeferredClearGIF(int side)
{
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', uint8_t(side), 0, uint8_t(side), 0, 0xF7, 0, 0};
    for (int i = 0; i < 256; ++i) {
        gif.push_back(uint8_t(i));
        gif.push_back(uint8_t(255 - i));
        gif.push_back(uint8_t(i * 7));
    }
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, uint8_t(side), 0, uint8_t(side), 0, 0, 8});
    Bytes codes;
    uint32_t bits = 0;
    int held = 0;
    const auto put = [&](unsigned code, int size) {
        bits |= uint32_t(code) << held;
        held += size;
        while (held >= 8) {
            codes.push_back(uint8_t(bits));
            bits >>= 8;
            held -= 8;
        }
    };
    // The decoder's side of the table: the next entry, and the code size
    // that grows when the next entry reaches it.
    int size = 9;
    unsigned next = 258;
    put(256, size);
    uint32_t state = 7;
    for (int i = 0; i < side * side; ++i) {
        put(Noise(state), size);
        if (i > 0 && next < 4096) {
            ++next;
            if (next == (1u << size) && size < 12)
                ++size;
        }
    }
    put(257, size);
    if (held > 0)
        codes.push_back(uint8_t(bits));
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), codes.begin() + ptrdiff_t(at), codes.begin() + ptrdiff_t(at + n));
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

void WriteGIFs()
{
    const std::vector<TColor> four{0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    {
        // One frame of the global table.
        TGIFImage image;
        AddFrame(image, {0, 0, 5, 3, four});
        Write("gif_reader_fuzzer", QStringLiteral("still.gif"), GIFBytes(image));
    }
    {
        // An animation: a loop count, disposals, transparency, a smaller
        // interlaced frame with its own table, and a comment.
        TGIFImage image;
        TGIFSubImage* first = AddFrame(image, {0, 0, 8, 6, four, false, false, 10, dspKeep});
        auto* loop = new TGIFAppExtNSLoop(first);
        loop->FLoopCount = 3;
        first->FFrameExtensions->AppendItem(loop);
        AddFrame(image, {2, 1, 4, 4, {0x123456, 0x654321, 0xFFFFFF}, true, true, 5, dspRestoreBackground, 1});
        TGIFSubImage* third = AddFrame(image, {1, 2, 7, 4, four, false, false, 2, dspRestorePrevious, 0});
        auto* comment = new TGIFCommentExtension(third);
        comment->FLines = {"seed", "two lines"};
        third->FFrameExtensions->AppendItem(comment);
        Write("gif_reader_fuzzer", QStringLiteral("animation.gif"), GIFBytes(image));
    }
    {
        // A frame of 256 colours and a plain-text block.
        std::vector<TColor> all;
        for (int i = 0; i < 256; ++i)
            all.push_back(TColor(i * 0x010203 & 0xFFFFFF));
        TGIFImage image;
        TGIFSubImage* frame = AddFrame(image, {0, 0, 16, 16, all, true});
        auto* text = new TGIFTextExtension(frame);
        text->FTextBlock = {12, 0, 0, 0, 0, 16, 0, 8, 0, 8, 8, 1, 0};
        text->FLines = {"Bonjour"};
        frame->FFrameExtensions->AppendItem(text);
        Write("gif_reader_fuzzer", QStringLiteral("colours.gif"), GIFBytes(image));
    }
    {
        // Two frames of noise in 256 colours, with delays: the writer's codes
        // fill the table of 4096 entries and clear it, more than once.
        std::vector<TColor> all;
        for (int i = 0; i < 256; ++i)
            all.push_back(TColor(uint32_t(i) * 0x00030507u & 0xFFFFFF));
        TGIFImage image;
        uint32_t state = 1;
        for (int k = 0; k < 2; ++k) {
            TGIFSubImage* frame = AddFrame(image, {0, 0, 100, 100, all, k == 1, false, 20 + 30 * k, dspKeep});
            uint8_t* pixels = frame->Pixels();
            for (int i = 0; i < 100 * 100; ++i)
                pixels[i] = Noise(state);
        }
        Write("gif_reader_fuzzer", QStringLiteral("full-tables.gif"), GIFBytes(image));
    }
    Write("gif_reader_fuzzer", QStringLiteral("deferred-clear.gif"), DeferredClearGIF(100));
}

// ---- Run-length bitmaps ---------------------------------------------------------

void WriteRunLengthBitmaps()
{
    // Every kind of code: runs, end of line, a move, literal runs of odd and
    // even length (padded to a word), a run past the right edge, the end.
    const Bytes rle8 = {
        3, 1,              // a run of three
        0, 3, 9, 8, 7, 0,  // three literal pixels, padded
        0, 0,              // end of line
        4, 2, 0, 0,        // a run, end of line
        0, 2, 1, 1,        // a move one right and one up
        0, 4, 1, 2, 3, 4,  // four literal pixels
        9, 5, 0, 0,        // a run past the right edge, end of line
        2, 0,              // a run of index 0
        0, 1,              // end of the picture
    };
    Write("bmp_reader_fuzzer", QStringLiteral("rle8.bmp"), test::RunLengthBMP(7, 4, false, rle8));
    const Bytes rle4 = {
        5, 0x12, 0, 0,                 // a run alternating two indices, end of line
        0, 3, 0x34, 0x50,              // three literal pixels, padded
        0, 2, 1, 1,                    // a move
        4, 0x67, 0, 0,                 // a run, end of line
        0, 6, 0x89, 0xAB, 0xCD, 0,     // six literal pixels, padded
        9, 0xEF,                       // a run past the right edge
        0, 1,                          // end of the picture
    };
    Write("bmp_reader_fuzzer", QStringLiteral("rle4.bmp"), test::RunLengthBMP(6, 4, true, rle4));
    // A picture drawn in runs row by row, as an encoder writes one.
    Bytes rows;
    for (int y = 0; y < 16; ++y) {
        rows.insert(rows.end(), {uint8_t(4 + y % 5), uint8_t(y), 0, 5});
        for (int x = 0; x < 5; ++x)
            rows.push_back(uint8_t(x * y));
        rows.push_back(0);
        rows.insert(rows.end(), {uint8_t(16 - 4 - y % 5 - 5), uint8_t(255 - y), 0, 0});
    }
    rows.insert(rows.end(), {0, 1});
    Write("bmp_reader_fuzzer", QStringLiteral("rle8-rows.bmp"), test::RunLengthBMP(16, 16, false, rows));
}

// ---- Progressive JPEGs ----------------------------------------------------------

void WriteJPEGs()
{
    Write("jpeg_reader_fuzzer", QStringLiteral("progressive.jpg"), test::ProgressiveJPEG(24, 16));
    // 210 scans in all over a picture of 4 blocks, in about 3.5 KB: within
    // the target's largest input (4 KB), and past the reader's limit.
    Write("jpeg_reader_fuzzer", QStringLiteral("many-scans.jpg"),
          test::WithEmptyScans(test::ProgressiveJPEG(16, 16), 200));
}

// ---- Project files ------------------------------------------------------------

// The composition and the two texts, at the same offsets in every layout.
void SetTexts(TRecordBytes& r, int composition)
{
    r.SetByte(prf::Composition, uint8_t(composition));
    r.SetString(prf::Text1Values, QStringLiteral("Bonjour\rMonde"));
    r.SetString(prf::Text1Color, QStringLiteral("clRed\r$00336699"));
    r.SetString(prf::Text1FontName, QStringLiteral("Arial\rArial"));
    r.SetString(prf::Text1StyleIndex, QStringLiteral("1\r0"));
    r.SetString(prf::Text1Size, QStringLiteral("16\r12"));
    r.SetString(prf::Text2Values, QString::fromUtf8("Entrée"));
    r.SetString(prf::Text2Color, QStringLiteral("clBlack"));
    r.SetString(prf::Text2FontName, QStringLiteral("Verdana"));
    r.SetString(prf::Text2StyleIndex, QStringLiteral("0"));
    r.SetString(prf::Text2Size, QStringLiteral("10"));
}

// The fields from the background to the second shadow, at the current
// offsets less shift (version 50 holds them 3072 bytes lower).
void SetCurrentFields(TRecordBytes& r, int shift)
{
    r.SetInt(prf::TextureIndex - shift, 2);
    r.SetInt(prf::BackgroundKind - shift, 3);
    const char* colours[] = {"clWhite", "clLime", "$00ABCDEF", "clNavy", "clSilver"};
    for (int i = 0; i < 5; ++i)
        r.SetString(prf::SolidColor - shift + 256 * i, QString::fromLatin1(colours[i]));
    r.SetByte(prf::BorderLeft - shift, 1);
    r.SetByte(prf::BorderBottom - shift, 1);
    r.SetString(prf::BorderColor - shift, QStringLiteral("clMaroon"));
    for (int i = 0; i < 6; ++i)
        r.SetInt(prf::PosAlt1X - shift + 4 * i, 10 * i - 5);
    r.SetByte(prf::AutoAlt1 - shift, 1);
    r.SetInt(prf::EffectAlt1 - shift, teFadeIn);
    r.SetInt(prf::EffectAlt2 - shift, teScroll);
    r.SetByte(prf::GradientDirection - shift, 1);
    r.SetString(prf::TextureColor - shift, QStringLiteral("clYellow"));
    r.SetInt(prf::LoopCount - shift, 2);
    r.SetInt(prf::Transition - shift, 2);
    r.SetInt(prf::Speed - shift, 8);
    r.SetInt(prf::EffectIntro - shift, teZoomIn);
    r.SetInt(prf::SizePreset - shift, 1);
    r.SetInt(prf::BannerHeight - shift, 60);
    r.SetInt(prf::BannerWidth - shift, 234);
    r.SetByte(prf::ThreeAlternations - shift, 1);
    r.SetInt(prf::EffectAlt3 - shift, teSweep);
    r.SetString(prf::Text1Shadow - shift, QStringLiteral("1\r0"));
    r.SetString(prf::Text2Shadow - shift, QStringLiteral("0"));
}

// Picture items: transparent flag, transparent colour, x and y.
void SetImageItems(TRecordBytes& r, int countOffset, int itemsOffset, int count)
{
    r.SetInt(countOffset, count);
    for (int k = 0; k < count; ++k) {
        const int at = itemsOffset + prf::ImageEntrySize * k;
        r.SetString(at + prf::ImageTransparent, QString::number(k % 2));
        r.SetString(at + prf::ImageTransColor, QStringLiteral("clWhite"));
        r.SetString(at + prf::ImagePosX, QString::number(20 * k));
        r.SetString(at + prf::ImagePosY, QString::number(-k));
    }
}

void WriteProjects()
{
    std::vector<Bytes> streams;
    for (int i = 0; i < 7; ++i)
        streams.push_back(
            PictureStream(ProjectPictureNames[i], i < 3 ? SamplePicture(3 + i, 2, uint32_t(i)) : TBitmap32()));
    const auto first = [&](size_t n) { return std::vector<Bytes>(streams.begin(), streams.begin() + ptrdiff_t(n)); };

    // The current version, written by the project writer.
    for (int composition = cnOneText; composition <= cnTwoTexts; ++composition) {
        TProjectRecord r;
        SetTexts(r, composition);
        SetCurrentFields(r, 0);
        SetImageItems(r, prf::ImageCount, prf::Images, composition == cnTextsImages ? 3 : 0);
        r.SetInt(prf::PosAlt3X, 31);
        r.SetInt(prf::PosAlt3Y, 32);
        std::array<TImage32Holder, 7> holders;
        TProjectPictures pictures{};
        for (size_t i = 0; i < holders.size(); ++i) {
            TReadOnlyMemoryStream s(streams[i].data(), int64_t(streams[i].size()));
            ReadPictureStream(s, holders[i]);
            pictures[i] = &holders[i];
        }
        const Bytes file = ProjectFileBytes(r, pictures);
        Write("project_reader_fuzzer", QStringLiteral("v61-c%1.qvnt").arg(composition), file);
        if (composition != cnTextsImages)
            continue;
        // Damaged picture streams, so that the reading that goes on after
        // one is reached: a value type outside the table in the third
        // stream's picture; a picture length short in the second, with a
        // whole stream planted in its pixels.
        const std::string key = "\x0B" "Bitmap.Data";
        std::vector<size_t> data;
        for (auto it = file.begin(); (it = std::search(it, file.end(), key.begin(), key.end())) != file.end(); ++it)
            data.push_back(size_t(it - file.begin()));
        Bytes badType = file;
        badType[data[2] + 12] = 14;
        Write("project_reader_fuzzer", QStringLiteral("v61-damaged-type.qvnt"), badType);
        Bytes planted = file;
        planted[data[1] + 13] = 8 + 4;  // one pixel of the 4 x 2
        const Bytes inner = PictureStream("extimage2", SamplePicture(1, 1, 9));
        planted.insert(planted.begin() + ptrdiff_t(data[1] + 25), inner.begin(), inner.end());
        Write("project_reader_fuzzer", QStringLiteral("v61-damaged-planted.qvnt"), planted);
    }

    // Version 10 and its successors 30 and 40: the fields of version 10,
    // then those each later version added.
    for (int version : {10, 30, 40}) {
        const int size = version == 10 ? ProjectRecord10Size : version == 30 ? ProjectRecord30Size : ProjectRecord40Size;
        TRecordBytes r = Record10(size);
        if (version >= 30) {
            for (int i = 0; i < 6; ++i)
                r.SetInt(prf10::PosAlt1X + 4 * i, 7 * i);
            r.SetByte(prf10::AutoAlt1, 1);
            r.SetInt(prf10::EffectAlt1, teLetterByLetter);
            r.SetInt(prf10::EffectAlt2, teDoubleFade);
            r.SetString(prf10::TextureColor, QStringLiteral("clAqua"));
            r.SetInt(prf10::LoopCount, 4);
            r.SetInt(prf10::Transition, 1);
            r.SetInt(prf10::Speed, 6);
        }
        if (version == 40) {
            r.SetInt(prf10::EffectIntro, teFadeOut);
            r.SetInt(prf10::SizePreset, 2);
            r.SetInt(prf10::BannerHeight, 90);
            r.SetInt(prf10::BannerWidth, 728);
        }
        Write("project_reader_fuzzer", QStringLiteral("v%1.qvnt").arg(version),
              FileOf(version, r, first(version == 40 ? 2 : 1)));
    }

    // Version 50: the current fields 3072 bytes lower, three picture items.
    TRecordBytes r(ProjectRecord50Size);
    SetTexts(r, cnTextsImages);
    SetCurrentFields(r, prf50::Shift);
    SetImageItems(r, prf50::ImageCount, prf50::Images, 3);
    r.SetInt(prf50::PosAlt3X, 31);
    r.SetInt(prf50::PosAlt3Y, 32);
    Write("project_reader_fuzzer", QStringLiteral("v50.qvnt"), FileOf(50, r, first(4)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    Folder = QString::fromLocal8Bit(argv[1]);
    WriteGIFs();
    WriteRunLengthBitmaps();
    WriteJPEGs();
    WriteProjects();
    return 0;
}
