#include "document/ProjectFile.h"

#include "document/BannerTypes.h"
#include "document/ColorText.h"
#include "document/ItemStrings.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/Classes.h"
#include "platform/system/CodePage.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace qv {

// ---- Record bytes ---------------------------------------------------------

bool TRecordBytes::FitsString(const QString& value)
{
    return CanEncodeCP1252(value) && EncodeCP1252(value).size() <= size_t(MemberFieldBytes);
}

void TRecordBytes::SetString(int offset, const QString& value)
{
    std::string bytes = EncodeCP1252(value);
    if (bytes.size() > size_t(MemberFieldBytes))
        bytes.resize(size_t(MemberFieldBytes));
    auto* p = FBytes.data() + offset;
    std::memset(p, 0, 256);
    p[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(p + 1, bytes.data(), bytes.size());
}

QString TRecordBytes::String(int offset) const
{
    const auto* p = FBytes.data() + offset;
    return DecodeCP1252(reinterpret_cast<const char*>(p + 1), p[0]);
}

void TRecordBytes::CopyString(int fromOffset, TRecordBytes& to, int toOffset) const
{
    const uint8_t length = FBytes.at(static_cast<size_t>(fromOffset));
    std::memset(to.FBytes.data() + toOffset, 0, 256);
    std::memcpy(to.FBytes.data() + toOffset, FBytes.data() + fromOffset, size_t(length) + 1);
}

void TRecordBytes::SetInt(int offset, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        FBytes.at(static_cast<size_t>(offset + i)) = static_cast<uint8_t>(u >> (8 * i));
}

int32_t TRecordBytes::Int(int offset) const
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(FBytes.at(static_cast<size_t>(offset + i))) << (8 * i);
    return static_cast<int32_t>(u);
}

// ---- Component streams ----------------------------------------------------

namespace {

enum TValueType : uint8_t {
    vaNull = 0,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaUTF8String = 20,
};

const char* const kDrawModeNames[] = {"dmOpaque", "dmBlend", "dmTransparent"};
const char* const kCombineModeNames[] = {"cmBlend", "cmMerge"};
const char* const kWrapModeNames[] = {"wmClamp", "wmRepeat", "wmMirror"};
const char* const kAlignNames[] = {"baTopLeft", "baCenter", "baTile", "baCustom"};
const char* const kScaleModeNames[] = {"smNormal", "smStretch", "smScale", "smResize", "smOptimal",
                                        "smOptimalScaled"};
const char* const kKernelModeNames[] = {"kmDynamic", "kmTableNearest", "kmTableLinear"};

class TStreamWriter {
public:
    explicit TStreamWriter(TStream& s) : FStream(s) {}

    void Byte(uint8_t b) { FStream.WriteBuffer(&b, 1); }
    void Bytes(const void* p, size_t n) { FStream.WriteBuffer(p, static_cast<int64_t>(n)); }
    void Int32(int32_t v)
    {
        uint8_t b[4];
        PutLE32(b, static_cast<uint32_t>(v));
        Bytes(b, 4);
    }
    // At most 255 bytes: a longer text is cut, as a short string holds no
    // more (its length byte must not wrap round).
    void ShortStr(const std::string& s)
    {
        const size_t n = std::min<size_t>(s.size(), 255);
        Byte(static_cast<uint8_t>(n));
        Bytes(s.data(), n);
    }
    void Name(const std::string& s) { ShortStr(s); }
    // The smallest integer type that holds the value.
    void IntValue(int32_t v)
    {
        if (v >= -128 && v <= 127) {
            Byte(vaInt8);
            Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
        } else if (v >= -32768 && v <= 32767) {
            Byte(vaInt16);
            uint8_t b[2];
            PutLE16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
            Bytes(b, 2);
        } else {
            Byte(vaInt32);
            Int32(v);
        }
    }
    void Ident(const std::string& s)
    {
        Byte(vaIdent);
        ShortStr(s);
    }
    void Str(const std::string& s)
    {
        Byte(vaString);
        ShortStr(s);
    }
    // An 80-bit extended value: sign, 15-bit exponent biased by 16383, a
    // 64-bit mantissa with its integer bit.
    void Extended(double v)
    {
        uint8_t b[10] = {};
        if (v != 0 && std::isfinite(v)) {
            int exp = 0;
            const double m = std::frexp(std::fabs(v), &exp);  // m in [0.5, 1)
            const auto mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
            const auto e = static_cast<uint16_t>((exp - 1 + 16383) | (v < 0 ? 0x8000 : 0));
            for (int i = 0; i < 8; ++i)
                b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
            PutLE16(b + 8, e);
        }
        Byte(vaExtended);
        Bytes(b, 10);
    }

private:
    TStream& FStream;
};

// Reads a stream that does not change while it is read: its size and the
// reader's place are taken once, so that a file stream is neither measured
// nor asked for its place again at every value.
class TStreamReader {
public:
    explicit TStreamReader(TStream& s) : FStream(s), FSize(s.Size()), FPos(s.Position()) {}

    int64_t Position() const { return FPos; }

    void Need(int64_t n)
    {
        if (n < 0 || FSize - FPos < n)
            throw EReadError("Erreur de lecture du flux");
    }
    uint8_t Byte()
    {
        uint8_t b = 0;
        Bytes(&b, 1);
        return b;
    }
    void Bytes(void* p, int64_t n)
    {
        Need(n);
        FStream.ReadBuffer(p, n);
        FPos += n;
    }
    int32_t Int32()
    {
        uint8_t b[4];
        Bytes(b, 4);
        return static_cast<int32_t>(GetLE32(b));
    }
    std::string ShortStr()
    {
        const uint8_t n = Byte();
        std::string s(n, '\0');
        Bytes(s.data(), n);
        return s;
    }
    // Passes over n bytes without reading them.
    void Skip(int64_t n)
    {
        Need(n);
        if (FStream.Seek(n, TSeekOrigin::soCurrent) != FPos + n)
            throw EReadError("Erreur de lecture du flux");
        FPos += n;
    }

private:
    TStream& FStream;
    int64_t FSize;
    int64_t FPos;
};

[[noreturn]] void BadProperty(const std::string& name)
{
    throw EReadError("Valeur de propriété incorrecte : " + name);
}

// A property value read whole, whatever its type.
struct TValue {
    uint8_t Type = vaNull;
    int64_t Int = 0;
    double Float = 0;
    std::string Text;
    std::vector<uint8_t> Block;
};

double ReadExtended(TStreamReader& r)
{
    uint8_t b[10];
    r.Bytes(b, 10);
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= uint64_t(b[i]) << (8 * i);
    const int e = GetLE16(b + 8) & 0x7FFF;
    const bool negative = (b[9] & 0x80) != 0;
    if (mantissa == 0 && e == 0)
        return 0;
    const double v = std::ldexp(static_cast<double>(mantissa), e - 16383 - 63);
    return negative ? -v : v;
}

// Reads one value; Bitmap.Data blocks are read by the caller (typeOnly).
TValue ReadValue(TStreamReader& r, uint8_t type, const std::string& name)
{
    TValue v;
    v.Type = type;
    switch (type) {
    case vaInt8:
        v.Int = static_cast<int8_t>(r.Byte());
        break;
    case vaInt16: {
        uint8_t b[2];
        r.Bytes(b, 2);
        v.Int = static_cast<int16_t>(GetLE16(b));
        break;
    }
    case vaInt32:
        v.Int = r.Int32();
        break;
    case vaExtended:
        v.Float = ReadExtended(r);
        break;
    case vaString:
    case vaIdent:
        v.Text = r.ShortStr();
        break;
    case vaFalse:
    case vaTrue:
    case vaNil:
        break;
    case vaBinary:
    case vaLString:
    case vaUTF8String: {
        // No property that a picture component applies is of these types:
        // their bytes, up to 2 GB, are passed over rather than held.
        const int32_t n = r.Int32();
        if (n < 0)
            BadProperty(name);
        r.Skip(n);
        break;
    }
    case vaSet:
        // No set property applies to a picture component: its names are
        // read through, not kept.
        while (!r.ShortStr().empty()) {
        }
        break;
    default:
        throw EReadError("Type de valeur de propriété incorrect : " + name);
    }
    return v;
}

bool IsInt(const TValue& v) { return v.Type == vaInt8 || v.Type == vaInt16 || v.Type == vaInt32; }

int32_t IntOf(const TValue& v, const std::string& name)
{
    if (!IsInt(v))
        BadProperty(name);
    return static_cast<int32_t>(v.Int);
}

bool BoolOf(const TValue& v, const std::string& name)
{
    if (v.Type != vaTrue && v.Type != vaFalse)
        BadProperty(name);
    return v.Type == vaTrue;
}

template <size_t N> int EnumOf(const TValue& v, const char* const (&names)[N], const std::string& name)
{
    if (v.Type != vaIdent)
        BadProperty(name);
    for (size_t i = 0; i < N; ++i)
        if (v.Text == names[i])
            return static_cast<int>(i);
    BadProperty(name);
}

// The Bitmap.Data block: width, height, then the pixels; its length must
// be exactly 8 + 4 x width x height, and the sides within the file limits.
void ApplyBitmapData(TStreamReader& r, TBitmap32& bitmap)
{
    const int32_t length = r.Int32();
    if (length < 8)
        BadProperty("Bitmap.Data");
    r.Need(length);
    const int32_t w = r.Int32();
    const int32_t h = r.Int32();
    if (w < 0 || h < 0 || w > MaxSide || h > MaxSide)
        BadProperty("Bitmap.Data");
    const int64_t pixels = int64_t(w) * int64_t(h);
    if (int64_t(length) != 8 + 4 * pixels)
        BadProperty("Bitmap.Data");
    if (pixels == 0) {
        bitmap.SetSize(0, 0);
        return;
    }
    // The pixels go straight into the picture, a block of rows at a time:
    // the stream holds them all (checked above), and a failure empties the
    // slot anyway.
    bitmap.SetSize(w, h);
    TColor32* p = bitmap.Bits();
    std::vector<uint8_t> block(static_cast<size_t>(std::min<int64_t>(4 * pixels, 1 << 16)));
    for (int64_t done = 0; done < pixels;) {
        const int64_t n = std::min<int64_t>(pixels - done, static_cast<int64_t>(block.size() / 4));
        r.Bytes(block.data(), 4 * n);
        for (int64_t i = 0; i < n; ++i)
            p[done + i] = GetLE32(block.data() + 4 * i);
        done += n;
    }
}

std::unique_ptr<TCustomResampler> ResamplerByName(const std::string& name)
{
    if (name == "TNearestResampler")
        return std::make_unique<TNearestResampler>();
    if (name == "TDraftResampler")
        return std::make_unique<TDraftResampler>();
    if (name == "TKernelResampler")
        return std::make_unique<TKernelResampler>();
    throw EReadError("Classe " + name + " non trouvée");
}

// A property of the resampler, under "Bitmap.Resampler.".
void ApplyResamplerProperty(TBitmap32& bitmap, const std::string& sub, const TValue& v, const std::string& name)
{
    auto* kernel = dynamic_cast<TKernelResampler*>(&bitmap.Resampler());
    if (sub == "KernelClassName") {
        if (v.Type != vaString || !kernel)
            BadProperty(name);
        if (v.Text != "TLanczosKernel")
            throw EReadError("Classe " + v.Text + " non trouvée");
        kernel->SetKernel(std::make_unique<TLanczosKernel>());
    } else if (sub == "KernelMode") {
        if (!kernel)
            BadProperty(name);
        kernel->SetKernelMode(static_cast<TKernelMode>(EnumOf(v, kKernelModeNames, name)));
    } else if (sub == "Kernel.Width") {
        auto* lanczos = kernel ? dynamic_cast<TLanczosKernel*>(&kernel->Kernel()) : nullptr;
        if (!lanczos || v.Type != vaExtended || !(v.Float > 0 && v.Float <= 64))
            BadProperty(name);
        lanczos->SetWidth(v.Float);
    }
    // Other settings of a resampler (table size, pixel access) change
    // nothing in how the pictures are drawn here.
}

TColor ColorValue(const TValue& v, const std::string& name)
{
    if (IsInt(v))
        return static_cast<TColor>(v.Int);
    if (v.Type != vaIdent)
        BadProperty(name);
    TColor c = 0;
    if (!TryTextToColor(QString::fromLatin1(v.Text.c_str()), c))
        BadProperty(name);
    return c;
}

}  // namespace

void WritePictureStream(TStream& stream, const TImage32Holder& image)
{
    TStreamWriter w(stream);
    const TBitmap32& bitmap = image.Bitmap();
    w.Bytes("TPF0", 4);
    w.ShortStr("TImage32");
    // Like every short string of the file, in Windows-1252.
    w.ShortStr(EncodeCP1252(image.Name));

    w.Name("Left");
    w.IntValue(image.Left);
    w.Name("Top");
    w.IntValue(image.Top);
    w.Name("Width");
    w.IntValue(image.Width());
    w.Name("Height");
    w.IntValue(image.Height());
    if (image.AutoSize) {
        w.Name("AutoSize");
        w.Byte(vaTrue);
    }
    if (bitmap.DrawMode() != dmOpaque) {
        w.Name("Bitmap.DrawMode");
        w.Ident(kDrawModeNames[bitmap.DrawMode()]);
    }
    if (bitmap.CombineMode() != cmBlend) {
        w.Name("Bitmap.CombineMode");
        w.Ident(kCombineModeNames[bitmap.CombineMode()]);
    }
    if (bitmap.WrapMode() != wmClamp) {
        w.Name("Bitmap.WrapMode");
        w.Ident(kWrapModeNames[bitmap.WrapMode()]);
    }
    if (bitmap.MasterAlpha() != 255) {
        w.Name("Bitmap.MasterAlpha");
        w.IntValue(static_cast<int32_t>(bitmap.MasterAlpha()));
    }
    if (bitmap.OuterColor() != 0) {
        w.Name("Bitmap.OuterColor");
        w.IntValue(static_cast<int32_t>(bitmap.OuterColor()));
    }
    const std::string resampler = bitmap.ResamplerClassName();
    if (!resampler.empty()) {
        w.Name("Bitmap.ResamplerClassName");
        w.Str(resampler);
    }
    if (const auto* kernel = dynamic_cast<const TKernelResampler*>(&bitmap.Resampler())) {
        w.Name("Bitmap.Resampler.KernelClassName");
        w.Str(kernel->Kernel().ClassName());
        if (const auto* lanczos = dynamic_cast<const TLanczosKernel*>(&kernel->Kernel());
            lanczos && lanczos->Width() != 3) {
            w.Name("Bitmap.Resampler.Kernel.Width");
            w.Extended(lanczos->Width());
        }
        if (kernel->KernelMode() != kmDynamic) {
            w.Name("Bitmap.Resampler.KernelMode");
            w.Ident(kKernelModeNames[kernel->KernelMode()]);
        }
    }
    if (!bitmap.Empty()) {
        w.Name("Bitmap.Data");
        w.Byte(vaBinary);
        const int64_t pixels = int64_t(bitmap.Width()) * bitmap.Height();
        w.Int32(static_cast<int32_t>(8 + 4 * pixels));
        w.Int32(bitmap.Width());
        w.Int32(bitmap.Height());
        std::vector<uint8_t> data(static_cast<size_t>(4 * pixels));
        const TColor32* p = bitmap.Bits();
        for (int64_t i = 0; i < pixels; ++i)
            PutLE32(data.data() + 4 * i, p[i]);
        w.Bytes(data.data(), data.size());
    }
    w.Name("BitmapAlign");
    w.Ident(kAlignNames[image.BitmapAlign]);
    if (!image.ParentColor && image.Color != clWindow) {
        w.Name("Color");
        const QString text = ColorToText(image.Color);
        if (text.startsWith(QLatin1String("cl")))
            w.Ident(text.toStdString());
        else
            w.IntValue(image.Color);
    }
    if (!image.ParentColor) {
        w.Name("ParentColor");
        w.Byte(vaFalse);
    }
    if (image.Scale != 0) {
        w.Name("Scale");
        w.Extended(image.Scale);
    }
    w.Name("ScaleMode");
    w.Ident(kScaleModeNames[image.ScaleMode]);
    if (image.TabOrder != -1) {
        w.Name("TabOrder");
        w.IntValue(image.TabOrder);
    }
    if (!image.Visible) {
        w.Name("Visible");
        w.Byte(vaFalse);
    }
    w.Byte(0);
    w.Byte(0);
}

void ReadPictureStream(TStream& stream, TImage32Holder& image)
{
    TStreamReader r(stream);
    char signature[4];
    r.Bytes(signature, 4);
    if (std::memcmp(signature, "TPF0", 4) != 0)
        throw EReadError("Format de flux incorrect");
    r.ShortStr();  // class name
    image.Name = DecodeCP1252(r.ShortStr());
    TBitmap32& bitmap = image.Bitmap();
    for (;;) {
        const std::string name = r.ShortStr();
        if (name.empty())
            break;
        const uint8_t type = r.Byte();
        if (name == "Bitmap.Data") {
            if (type != vaBinary)
                BadProperty(name);
            ApplyBitmapData(r, bitmap);
            continue;
        }
        const TValue v = ReadValue(r, type, name);
        if (name == "Left")
            image.Left = IntOf(v, name);
        else if (name == "Top")
            image.Top = IntOf(v, name);
        else if (name == "Width")
            image.SetWidth(IntOf(v, name));
        else if (name == "Height")
            image.SetHeight(IntOf(v, name));
        else if (name == "AutoSize")
            image.AutoSize = BoolOf(v, name);
        else if (name == "Bitmap.DrawMode")
            bitmap.SetDrawMode(static_cast<TDrawMode>(EnumOf(v, kDrawModeNames, name)));
        else if (name == "Bitmap.CombineMode")
            bitmap.SetCombineMode(static_cast<TCombineMode>(EnumOf(v, kCombineModeNames, name)));
        else if (name == "Bitmap.WrapMode")
            bitmap.SetWrapMode(static_cast<TWrapMode>(EnumOf(v, kWrapModeNames, name)));
        else if (name == "Bitmap.MasterAlpha")
            bitmap.SetMasterAlpha(static_cast<unsigned>(IntOf(v, name)) & 0xFF);
        else if (name == "Bitmap.OuterColor")
            bitmap.SetOuterColor(static_cast<TColor32>(IntOf(v, name)));
        else if (name == "Bitmap.ResamplerClassName") {
            if (v.Type != vaString)
                BadProperty(name);
            bitmap.SetResampler(ResamplerByName(v.Text));
        } else if (name.rfind("Bitmap.Resampler.", 0) == 0)
            ApplyResamplerProperty(bitmap, name.substr(17), v, name);
        else if (name == "BitmapAlign")
            image.BitmapAlign = static_cast<TBitmapAlign>(EnumOf(v, kAlignNames, name));
        else if (name == "Color")
            image.Color = ColorValue(v, name);
        else if (name == "ParentColor")
            image.ParentColor = BoolOf(v, name);
        else if (name == "Scale") {
            if (v.Type != vaExtended && !IsInt(v))
                BadProperty(name);
            const double scale = v.Type == vaExtended ? v.Float : double(v.Int);
            // A scale that is no number, or so large that every side it
            // gives lies past any picture's, means nothing for a hidden
            // picture holder: the component keeps its own, as for a
            // property the stream leaves out, and the picture is read.
            if (std::isfinite(scale) && std::fabs(scale) <= MaxPictureScale)
                image.Scale = scale;
        } else if (name == "ScaleMode")
            image.ScaleMode = static_cast<TScaleMode>(EnumOf(v, kScaleModeNames, name));
        else if (name == "TabOrder")
            image.TabOrder = IntOf(v, name);
        else if (name == "Visible")
            image.Visible = BoolOf(v, name);
        else if (name == "Tag")
            image.Tag = IntOf(v, name);
        // Any other published property of the component (hints, cursor,
        // anchors ...) plays no part in a hidden picture holder: its value
        // has been read through and is dropped.
    }
    if (r.Byte() != 0)  // no child components
        throw EReadError("Format de flux incorrect");
}

namespace {

// What every picture stream of a project file begins with: the signature
// and the class name of a picture component.
constexpr char kStreamHeader[] = {'T', 'P', 'F', '0', 8, 'T', 'I', 'm', 'a', 'g', 'e', '3', '2'};
constexpr int64_t kStreamHeaderSize = sizeof kStreamHeader;

bool HeaderAt(TStream& stream, int64_t at)
{
    char bytes[kStreamHeaderSize];
    stream.SetPosition(at);
    return stream.Read(bytes, kStreamHeaderSize) == kStreamHeaderSize &&
           std::memcmp(bytes, kStreamHeader, kStreamHeaderSize) == 0;
}

// Walks the records of the stream that starts at `start` without applying
// them. True when every value has a type of the stream form, every length
// lies within the stream and both end markers are there; `end` is then the
// place past them. False otherwise, `end` being the start of the record
// where the walk stopped.
bool WalkPictureStream(TStream& stream, int64_t start, int64_t& end)
{
    stream.SetPosition(start);
    TStreamReader r(stream);
    end = start;
    try {
        r.Skip(4);
        r.ShortStr();
        r.ShortStr();
        for (;;) {
            end = r.Position();
            const std::string name = r.ShortStr();
            if (name.empty())
                break;
            ReadValue(r, r.Byte(), name);
        }
        if (r.Byte() != 0)
            return false;
    } catch (const EReadError&) {
        return false;
    }
    end = r.Position();
    return true;
}

// The most a damaged stream may still hold past the place where its
// records stopped making sense: the largest picture block and the records
// written after it. The next stream is looked for no further.
constexpr int64_t kMaxStreamTail = 12 + 4 * int64_t(MaxSide) * MaxSide + 4096;

// The first stream header from `from` to `to`, or -1. Read a block at a
// time, each block overlapping the last by a header less one byte.
int64_t FindStreamHeader(TStream& stream, int64_t from, int64_t to)
{
    std::vector<char> block(size_t(1) << 16);
    for (int64_t at = from; to - at >= kStreamHeaderSize;) {
        stream.SetPosition(at);
        const int64_t n = stream.Read(block.data(), std::min<int64_t>(int64_t(block.size()), to - at));
        if (n < kStreamHeaderSize)
            return -1;
        const auto end = block.begin() + n;
        const auto found = std::search(block.begin(), end, std::begin(kStreamHeader), std::end(kStreamHeader));
        if (found != end)
            return at + (found - block.begin());
        at += n - (kStreamHeaderSize - 1);
    }
    return -1;
}

// How far past the end of a walk that went through a damaged stream the
// next stream is looked for: a walk misled by a wrong length ends a few
// records past the true end.
constexpr int64_t kWalkSlack = 1 << 16;

// Where the streams after a damaged one go on: where its records end when
// they can still be walked and a stream header (or the end of the file)
// stands there. Else the next stream header is looked for from just past
// the damaged stream's start: up to a little past the end of a walk that
// went through, or within reach of one picture block from where the walk
// stopped. Found none, the reading goes on where a walk that went through
// ended (the next slot's reading judges what is there); -1 when there is
// nothing more to read.
int64_t NextStreamAfterDamaged(TStream& stream, int64_t start, int64_t size)
{
    int64_t end = 0;
    const bool walked = WalkPictureStream(stream, start, end);
    if (walked && (end >= size || HeaderAt(stream, end)))
        return end < size ? end : -1;
    const int64_t reach = end + (walked ? kWalkSlack : kMaxStreamTail);
    const int64_t found = FindStreamHeader(stream, start + 1, std::min(size, reach));
    if (found >= 0)
        return found;
    return walked ? end : -1;
}

// The component name of the stream at `at` (an empty name when it cannot
// be read).
QString StreamNameAt(TStream& stream, int64_t at)
{
    stream.SetPosition(at + kStreamHeaderSize);
    uint8_t length = 0;
    std::string name;
    if (stream.Read(&length, 1) == 1) {
        name.resize(length);
        if (stream.Read(name.data(), length) != length)
            name.clear();
    }
    stream.SetPosition(at);
    return DecodeCP1252(name);
}

}  // namespace

std::vector<int> ReadPictureStreams(TStream& stream, TImage32Holder* const* targets, int count)
{
    std::vector<int> unread;
    const int64_t size = stream.Size();
    bool damaged = false;
    for (int i = 0; i < count; ++i) {
        const int64_t start = stream.Position();
        // A file that ends where a stream would start holds no picture
        // there, unless a damaged stream before took it with it.
        if (start >= size) {
            targets[i]->Bitmap().SetSize(0, 0);
            if (damaged)
                unread.push_back(i);
            continue;
        }
        try {
            ReadPictureStream(stream, *targets[i]);
            continue;
        } catch (const Exception&) {
            targets[i]->Bitmap().SetSize(0, 0);
            unread.push_back(i);
            damaged = true;
        }
        const int64_t next = NextStreamAfterDamaged(stream, start, size);
        if (next < 0) {
            stream.SetPosition(size);
            continue;
        }
        // The stream found belongs to the slot of its name: the slots
        // passed over on the way lost their streams with the damaged one.
        // A name of no later slot counts as the next slot's.
        const QString name = StreamNameAt(stream, next);
        int slot = i + 1;
        for (int j = i + 1; j < count; ++j)
            if (targets[j]->Name == name) {
                slot = j;
                break;
            }
        for (; i + 1 < slot; ++i) {
            targets[i + 1]->Bitmap().SetSize(0, 0);
            unread.push_back(i + 1);
        }
    }
    return unread;
}

// ---- Whole files ----------------------------------------------------------

std::vector<uint8_t> ProjectFileBytes(int32_t version, const TRecordBytes& record,
                                      const std::vector<const TImage32Holder*>& pictures)
{
    TMemoryStream s;
    s.WriteValue<int32_t>(version);
    s.WriteBuffer(record.Bytes().data(), record.Size());
    for (const TImage32Holder* p : pictures)
        WritePictureStream(s, *p);
    return s.Bytes();
}

std::vector<uint8_t> ProjectFileBytes(const TProjectRecord& record, const TProjectPictures& pictures)
{
    return ProjectFileBytes(ProjectFileVersion, record, {pictures.begin(), pictures.end()});
}

bool ReadProjectVersion(TStream& stream, int32_t& version)
{
    uint8_t b[4];
    if (stream.Read(b, 4) != 4)
        return false;
    version = static_cast<int32_t>(GetLE32(b));
    return true;
}

}  // namespace qv
