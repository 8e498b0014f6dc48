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
#include <map>
#include <set>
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

// The data ends before a value it announces.
class EPastEnd : public EReadError {
public:
    using EReadError::EReadError;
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
        if (n < 0)
            throw EReadError("Erreur de lecture du flux");
        if (FSize - FPos < n)
            throw EPastEnd("Erreur de lecture du flux");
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
        FRead += n;
    }
    // The bytes read so far (those passed over excepted).
    int64_t BytesRead() const { return FRead; }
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
    int64_t FRead = 0;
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
        // No other property of a picture component holds a block: one under
        // another name is a picture whose record name was damaged, and its
        // loss must be told, not passed over.
        if (type == vaBinary)
            BadProperty(name);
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
// A header's two halves, apart from the class name's length byte between
// them: a byte damaged anywhere in a header leaves one of them whole.
constexpr int64_t kSignatureSize = 4;
constexpr int64_t kClassNameAt = 5;

bool HeaderAt(TStream& stream, int64_t at)
{
    char bytes[kStreamHeaderSize];
    stream.SetPosition(at);
    return stream.Read(bytes, kStreamHeaderSize) == kStreamHeaderSize &&
           std::memcmp(bytes, kStreamHeader, kStreamHeaderSize) == 0;
}

// The most a stream may hold past the place where its records stopped
// making sense: the largest picture block and the records written after it.
constexpr int64_t kMaxStreamTail = 12 + 4 * int64_t(MaxSide) * MaxSide + 4096;
// How far past the end of a walk that went through a damaged stream the
// next stream is looked for: a length that misled the walk may end it a few
// records short of the true end.
constexpr int64_t kWalkSlack = 1 << 16;
// The longest value a stream may pass over unread and still be taken: its
// bytes are looked through for the start of another stream, which a damaged
// length would make it swallow. No picture component writes such a value.
constexpr int64_t kMaxUncheckedSkip = 1 << 16;
// The most stream headers a file's pictures are looked through for. A file
// holds seven; a few more may stand by chance in picture data, or in a
// damaged stream; past this many, the file was made to be costly.
constexpr int kMaxHeaders = 256;
// What the walks through a file's streams may read (blocks passed over are
// not read): a first share for the records of every stream, then half the
// bytes of the streams.
constexpr int64_t kWalkAllowance = 1 << 20;

// How the bytes of one picture stream hold together, whatever its values
// mean.
struct TWalk {
    enum TShape { Whole, Broken, PastEnd } Shape = Broken;
    // Whole: past the two end markers. Otherwise the start of the record
    // where the walk stopped.
    int64_t End = 0;
    // The component name the stream carries.
    std::string Name;
    // Whether every Bitmap.Data block has the length its sides make, sides
    // within the limits.
    bool BlocksAgree = true;
    // Where the records end when the first block whose length disagrees
    // with its sides is given the length its sides make (-1 when there is
    // none, or the records do not end so).
    int64_t SidesEnd = -1;
    // The bytes from the stream's start to here are its own: its records
    // hold together that far (a block as long as its sides make it, or the
    // part of a block that both its length and its sides give it).
    int64_t OwnUpTo = 0;
    // The picture blocks as long as their sides make them, from their
    // sides to their last pixel.
    std::vector<std::pair<int64_t, int64_t>> Blocks;
    // The longest value passed over unread (a long string or a block that
    // is not the picture).
    int64_t LongestSkip = 0;
};

// Raised by a walk that would read past the walker's allowance.
struct TWalkSpent {};

// Walks picture streams without applying them, once per place, within an
// allowance of bytes read. A walk that would read past the allowance
// raises TWalkSpent, and the walker is spent: what it found no longer
// tells the whole.
class TStreamWalker {
public:
    TStreamWalker(TStream& stream, int64_t allowance) : FStream(stream), FLeft(allowance) {}

    const TWalk& At(int64_t at)
    {
        const auto known = FWalks.find(at);
        if (known != FWalks.end())
            return known->second;
        if (FSpent)
            throw TWalkSpent();
        TWalk walk;
        walk.End = at;
        try {
            FStream.SetPosition(at);
            TStreamReader r(FStream);
            // The signature is not checked: a stream whose signature is
            // damaged still has records that say where it ends.
            r.Skip(4);
            r.ShortStr();
            std::string name = r.ShortStr();
            Charge(r.BytesRead());
            // Streams whose headers lie inside one another's names share
            // their records: those are walked once.
            const int64_t from = r.Position();
            auto records = FRecords.find(from);
            if (records == FRecords.end())
                records = FRecords.emplace(from, Records(from, true)).first;
            walk = records->second;
            walk.Name = std::move(name);
        } catch (const EPastEnd&) {
            walk.Shape = TWalk::PastEnd;
        } catch (const EReadError&) {
            walk.Shape = TWalk::Broken;
        }
        return FWalks.emplace(at, std::move(walk)).first->second;
    }

private:
    void Charge(int64_t bytes)
    {
        FLeft -= bytes;
        if (FLeft < 0) {
            FSpent = true;
            throw TWalkSpent();
        }
    }

    // The records from `from` to the end markers (without a name).
    TWalk Records(int64_t from, bool sidesToo)
    {
        TWalk walk;
        walk.OwnUpTo = from;
        FStream.SetPosition(from);
        TStreamReader r(FStream);
        int64_t charged = 0;
        const auto charge = [&] {
            Charge(r.BytesRead() - charged);
            charged = r.BytesRead();
        };
        try {
            for (;;) {
                walk.End = r.Position();
                const std::string property = r.ShortStr();
                if (property.empty())
                    break;
                const uint8_t type = r.Byte();
                if (type == vaSet) {
                    // Names may be many: each is paid for as it is read.
                    do
                        charge();
                    while (!r.ShortStr().empty());
                } else if (property == "Bitmap.Data" && type == vaBinary) {
                    const int64_t data = r.Position() + 4;
                    const int32_t length = r.Int32();
                    if (length < 8) {
                        if (walk.BlocksAgree)
                            walk.OwnUpTo = data;
                        walk.BlocksAgree = false;
                        r.Skip(length);  // fails as the value would
                    } else {
                        r.Need(8);
                        const int32_t w = r.Int32();
                        const int32_t h = r.Int32();
                        const bool sane = w >= 0 && h >= 0 && w <= MaxSide && h <= MaxSide;
                        const int64_t bySides = sane ? 8 + 4 * int64_t(w) * h : -1;
                        if (sane && bySides == length)
                            walk.Blocks.emplace_back(data, data + length);
                        if (!sane || bySides != length) {
                            // Its pixels are its own as far as both its
                            // length and its sides give it some.
                            if (walk.BlocksAgree)
                                walk.OwnUpTo = data + (sane ? std::min<int64_t>(length, bySides) : 8);
                            walk.BlocksAgree = false;
                            if (sane && sidesToo && walk.SidesEnd < 0) {
                                charge();
                                const TWalk other = Records(data + bySides, false);
                                if (other.Shape == TWalk::Whole)
                                    walk.SidesEnd = other.End;
                                FStream.SetPosition(r.Position());
                            }
                        }
                        r.Skip(int64_t(length) - 8);
                    }
                } else if (type == vaBinary || type == vaLString || type == vaUTF8String) {
                    const int32_t length = r.Int32();
                    walk.LongestSkip = std::max<int64_t>(walk.LongestSkip, length);
                    r.Skip(length);  // a negative length fails as the value would
                } else {
                    ReadValue(r, type, property);
                }
                charge();
                if (walk.BlocksAgree)
                    walk.OwnUpTo = r.Position();
            }
            if (r.Byte() != 0)
                return walk;
            charge();
            if (walk.BlocksAgree)
                walk.OwnUpTo = r.Position();
        } catch (const EPastEnd&) {
            walk.Shape = TWalk::PastEnd;
            return walk;
        } catch (const EReadError&) {
            return walk;
        }
        walk.Shape = TWalk::Whole;
        walk.End = r.Position();
        return walk;
    }

    TStream& FStream;
    int64_t FLeft;
    bool FSpent = false;
    std::map<int64_t, TWalk> FWalks;
    std::map<int64_t, TWalk> FRecords;
};

// A run of streams after a damaged one, each read whole by the walk and
// starting where the one before ends, that no whole stream ends before:
// where each starts, the names they carry, and what follows the last.
struct TChain {
    std::vector<int64_t> Starts;
    std::vector<std::string> Names;
    int64_t End = 0;
    // The file ends right after the last stream, or inside the stream that
    // follows it (it was cut there); or something else follows.
    bool FileEnds = false;
    // The target (from 0) of its first stream, once known.
    size_t First = 0;
    size_t Count() const { return Starts.size(); }
};

// Reads the picture streams of a file into their targets (see
// ReadPictureStreams).
//
// A stream read whole is taken only when it ends where the next one starts
// (or the file ends) and no stream header stands inside it but in its
// pictures: a length or a name damaged so that the reading ends early, or
// runs on into the next stream and through it, would otherwise give one
// slot another's picture and shift every later one.
//
// After a damaged stream, every run of whole streams found holds
// consecutive slots, so one stream's slot gives every other's. A run that
// has room in only one place among the slots left goes there; otherwise the
// names of two of its streams or more must agree on one place (one name
// alone may come from a file opened before, or be damaged). Runs may not
// overlap one another, and a later run holds later slots. Of every way to
// place runs so, those that place the most streams explain the file best; a
// run is placed only when every such way places it: where two explanations
// differ, nothing is placed.
class TPictureStreamsReader {
public:
    TPictureStreamsReader(TStream& stream, const std::vector<TPictureTarget>& targets)
        : FStream(stream), FTargets(targets), FSize(stream.Size()), FFirst(stream.Position()),
          FWalker(stream, kWalkAllowance + (FSize - FFirst) / 2)
    {
        // Every stream is read onto its component as it stands now; one that
        // cannot be read leaves it so, its picture emptied.
        FStarting.reserve(targets.size());
        for (const TPictureTarget& t : targets)
            FStarting.push_back(*t.Component);
    }

    TPictureLoss Read()
    {
        int64_t at = FFirst;
        for (size_t k = 0; k < FTargets.size(); ++k) {
            if (at >= FSize) {
                // The file ends where this stream would start.
                Report(FLoss.Missing, k, FTargets.size());
                break;
            }
            int64_t end = 0;
            const bool read = ReadInto(k, at, end);
            bool sound = false;
            try {
                sound = read && EndsWhereTheNextStarts(k, end) && KeptToItsOwn(at, end);
            } catch (const TWalkSpent&) {
            }
            if (sound) {
                at = end;
                continue;
            }
            Recover(k, at, read);
            at = FSize;
            break;
        }
        FStream.SetPosition(std::min(at, FSize));
        return FLoss;
    }

private:
    // Reads the stream at `at` into target k; false when it cannot be.
    bool ReadInto(size_t k, int64_t at, int64_t& end)
    {
        TImage32Holder read = FStarting[k];
        try {
            FStream.SetPosition(at);
            ReadPictureStream(FStream, read);
        } catch (const Exception&) {
            return false;
        }
        end = FStream.Position();
        *FTargets[k].Component = std::move(read);
        return true;
    }

    void Report(std::vector<int>& list, size_t from, size_t to)
    {
        for (size_t k = from; k < to; ++k) {
            *FTargets[k].Component = FStarting[k];
            FTargets[k].Component->Bitmap().SetSize(0, 0);
            list.push_back(FTargets[k].Slot);
        }
    }

    // Whether a header, or a trace of one (either half, where a damaged byte
    // leaves the other), starts at `at`. With fewer bytes left than a header
    // holds, whether they begin one.
    bool TraceAt(int64_t at)
    {
        char bytes[kStreamHeaderSize];
        FStream.SetPosition(at);
        const int64_t n = FStream.Read(bytes, kStreamHeaderSize);
        if (n < kStreamHeaderSize)
            return n > 0 && at + n >= FSize && std::equal(bytes, bytes + n, std::begin(kStreamHeader));
        return std::equal(std::begin(kStreamHeader), std::begin(kStreamHeader) + kSignatureSize, bytes) ||
               std::equal(std::begin(kStreamHeader) + kClassNameAt, std::end(kStreamHeader), bytes + kClassNameAt);
    }

    // Whether a trace of a header starts anywhere from `from` to `to`.
    bool TraceWithin(int64_t from, int64_t to)
    {
        const auto signature = std::begin(kStreamHeader);
        const auto signatureEnd = signature + kSignatureSize;
        const auto className = signature + kClassNameAt;
        std::vector<char> block(size_t(1) << 16);
        for (int64_t at = from; at < to;) {
            // A trace that starts before `to` may end past it.
            const int64_t want = std::min<int64_t>(int64_t(block.size()), to - at + kStreamHeaderSize - 1);
            FStream.SetPosition(at);
            const int64_t n = FStream.Read(block.data(), want);
            if (n <= 0)
                return false;
            const auto end = block.begin() + n;
            const auto first = std::search(block.begin(), end, signature, signatureEnd);
            if (first != end && at + (first - block.begin()) < to)
                return true;
            // The second half stands inside the header it is a trace of,
            // which must start from `from` on.
            for (auto it = block.begin();; ++it) {
                it = std::search(it, end, className, std::end(kStreamHeader));
                const int64_t trace = at + (it - block.begin()) - kClassNameAt;
                if (it == end || trace >= to)
                    break;
                if (trace >= from)
                    return true;
            }
            if (n < want)
                return false;
            at += n - (kStreamHeaderSize - 1);
        }
        return false;
    }

    // Whether stream k, read whole to `end`, ends where the next one starts:
    // at the end of the file, or at a stream header (or a trace of one, the
    // next stream's header being damaged). The last one may be followed by
    // anything.
    bool EndsWhereTheNextStarts(size_t k, int64_t end)
    {
        return k + 1 == FTargets.size() || end >= FSize || TraceAt(end);
    }

    // Whether a stream read whole from `start` to `end` kept to its own
    // bytes: no trace of a stream header inside it but in its picture
    // blocks, as long as their sides make them; nothing longer passed over
    // unread than can be looked through. A header elsewhere tells that a
    // damaged length or name let the reading run on into the next stream.
    bool KeptToItsOwn(int64_t start, int64_t end)
    {
        const TWalk& walk = FWalker.At(start);
        if (walk.Shape != TWalk::Whole || walk.End != end || walk.LongestSkip > kMaxUncheckedSkip)
            return false;
        int64_t from = start + 1;
        for (const auto& [blockStart, blockEnd] : walk.Blocks) {
            if (TraceWithin(from, blockStart))
                return false;
            from = blockEnd;
        }
        return !TraceWithin(from, end);
    }

    // The whole stream headers from `from` to `to`, in order. The file is
    // looked through once, from the first place asked on; more than
    // kMaxHeaders headers tell that it was made to be costly, and raise
    // TWalkSpent.
    std::vector<int64_t> Headers(int64_t from, int64_t to)
    {
        if (FHeaders.size() > size_t(kMaxHeaders))
            throw TWalkSpent();
        if (FScannedTo < 0)
            FScannedTo = from;
        if (to > FScannedTo) {
            // A header that straddled the end of the last look starts at
            // most a header less one byte before it.
            const int64_t begin = std::max(FFirst, FScannedTo - (kStreamHeaderSize - 1));
            std::vector<char> block(size_t(1) << 16);
            for (int64_t at = begin; to - at >= kStreamHeaderSize;) {
                FStream.SetPosition(at);
                const int64_t n = FStream.Read(block.data(), std::min<int64_t>(int64_t(block.size()), to - at));
                if (n < kStreamHeaderSize)
                    break;
                const auto end = block.begin() + n;
                for (auto it = block.begin();; ++it) {
                    it = std::search(it, end, std::begin(kStreamHeader), std::end(kStreamHeader));
                    if (it == end)
                        break;
                    FHeaders.insert(at + (it - block.begin()));
                    if (FHeaders.size() > size_t(kMaxHeaders))
                        throw TWalkSpent();
                }
                at += n - (kStreamHeaderSize - 1);
            }
            FScannedTo = to;
        }
        std::vector<int64_t> within;
        for (auto it = FHeaders.lower_bound(from); it != FHeaders.end() && *it + kStreamHeaderSize <= to; ++it)
            within.push_back(*it);
        return within;
    }

    // After stream k, which starts at `start`, could not be taken: places
    // what can be placed of the later ones and reports the rest.
    void Recover(size_t k, int64_t start, bool readWhole)
    {
        TWalk walk;
        std::vector<TChain> placed;
        try {
            walk = FWalker.At(start);
            placed = Certain(Chains(start, walk), k);
        } catch (const TWalkSpent&) {
            // Finding the streams would cost more than a few readings of
            // the file: none is placed.
            Report(FLoss.Damaged, k, FTargets.size());
            return;
        }
        // A stream that the file ends inside was cut there, and so were the
        // later ones, when none of them is found.
        if (placed.empty() && walk.Shape == TWalk::PastEnd && !readWhole) {
            Report(FLoss.Missing, k, FTargets.size());
            return;
        }
        size_t next = k;
        for (const TChain& run : placed) {
            Report(FLoss.Damaged, next, run.First);
            for (size_t i = 0; i < run.Count(); ++i) {
                int64_t end = 0;
                if (!ReadInto(run.First + i, run.Starts[i], end))
                    Report(FLoss.Damaged, run.First + i, run.First + i + 1);
            }
            next = run.First + run.Count();
        }
        if (next == k)
            Report(FLoss.Damaged, k, ++next);
        // The file ends after the last run placed, or after the damaged
        // stream (when its reading did not run on to the end).
        const bool cutAfter = placed.empty()
                                  ? !readWhole && walk.Shape == TWalk::Whole && walk.End >= FSize
                                  : placed.back().FileEnds;
        Report(cutAfter ? FLoss.Missing : FLoss.Damaged, next, FTargets.size());
    }

    // Every run of whole streams after the damaged stream at `start`.
    std::vector<TChain> Chains(int64_t start, const TWalk& damaged)
    {
        // Where the next stream may start: past what is surely the damaged
        // stream's own; up to a little past a walk that went through (or
        // past where the sides of a block would end it), or within one
        // stream's greatest size of where a walk stopped.
        const int64_t from = std::max(start + 1, damaged.OwnUpTo);
        const int64_t to = damaged.Shape == TWalk::Whole ? std::max(damaged.End, damaged.SidesEnd) + kWalkSlack
                                                          : damaged.End + kMaxStreamTail;
        const std::vector<int64_t> headers = Headers(from, std::min(FSize, to));
        // Where a whole stream ends, a stream that follows it starts: such
        // a stream is not the first of a run.
        std::set<int64_t> followers;
        for (const int64_t at : headers) {
            const TWalk& w = FWalker.At(at);
            if (w.Shape == TWalk::Whole)
                followers.insert(w.End);
        }
        std::vector<TChain> chains;
        for (const int64_t head : headers) {
            if (FWalker.At(head).Shape != TWalk::Whole || followers.count(head))
                continue;
            TChain chain;
            for (int64_t at = head; chain.Count() <= FTargets.size();) {
                const TWalk w = FWalker.At(at);
                if (w.Shape == TWalk::PastEnd) {
                    chain.FileEnds = true;
                    break;
                }
                if (w.Shape != TWalk::Whole || !KeptToItsOwn(at, w.End))
                    break;
                chain.Starts.push_back(at);
                chain.Names.push_back(w.Name);
                chain.End = at = w.End;
                if (at >= FSize) {
                    chain.FileEnds = true;
                    break;
                }
                if (!HeaderAt(FStream, at))
                    break;
            }
            if (chain.Count() > 0)
                chains.push_back(std::move(chain));
        }
        return chains;
    }

    // The target a run's first stream belongs to, after damaged stream k:
    // the only place it has room for, or the one that the names of two of
    // its streams or more agree on, no other name saying otherwise. False
    // when neither.
    bool Anchor(TChain& chain, size_t k) const
    {
        const size_t first = k + 1;
        if (chain.Count() > FTargets.size() - first)
            return false;
        const size_t last = FTargets.size() - chain.Count();
        if (first == last) {
            chain.First = first;
            return true;
        }
        int named = 0;
        for (size_t i = 0; i < chain.Count(); ++i)
            for (size_t t = first + i; t <= last + i; ++t)
                if (chain.Names[i] == ProjectPictureNames[size_t(FTargets[t].Slot)]) {
                    if (named > 0 && chain.First != t - i)
                        return false;
                    chain.First = t - i;
                    ++named;
                }
        return named >= 2;
    }

    // Whether run b can follow run a: after it in the file, in later slots.
    static bool Fits(const TChain& a, const TChain& b)
    {
        return a.End <= b.Starts.front() && a.First + a.Count() <= b.First;
    }

    // The most streams that runs (in file order) place together, leaving
    // out run `without`.
    static size_t Best(const std::vector<TChain>& runs, size_t without)
    {
        // most[j]: the most streams placed by runs that end with run j.
        std::vector<size_t> most(runs.size(), 0);
        size_t best = 0;
        for (size_t j = 0; j < runs.size(); ++j) {
            if (j == without)
                continue;
            size_t before = 0;
            for (size_t i = 0; i < j; ++i)
                if (i != without && most[i] > before && Fits(runs[i], runs[j]))
                    before = most[i];
            most[j] = before + runs[j].Count();
            best = std::max(best, most[j]);
        }
        return best;
    }

    // The runs after damaged stream k that every best explanation places.
    std::vector<TChain> Certain(std::vector<TChain> chains, size_t k) const
    {
        std::vector<TChain> runs;
        for (TChain& c : chains)
            if (Anchor(c, k))
                runs.push_back(std::move(c));
        const size_t best = Best(runs, runs.size());
        std::vector<TChain> certain;
        for (size_t j = 0; j < runs.size(); ++j)
            if (Best(runs, j) < best)
                certain.push_back(runs[j]);
        return certain;
    }

    TStream& FStream;
    const std::vector<TPictureTarget>& FTargets;
    const int64_t FSize;
    const int64_t FFirst;
    TStreamWalker FWalker;
    std::vector<TImage32Holder> FStarting;
    TPictureLoss FLoss;
    // The stream headers found after a damaged stream, and how far the file
    // has been looked through for them (-1: not yet).
    std::set<int64_t> FHeaders;
    int64_t FScannedTo = -1;
};

}  // namespace

TPictureLoss ReadPictureStreams(TStream& stream, const std::vector<TPictureTarget>& targets)
{
    return TPictureStreamsReader(stream, targets).Read();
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
