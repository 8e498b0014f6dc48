/*
 * Converts between QString and Windows-1252 bytes through one 32-entry table for bytes 0x80..0x9F;
 * every other byte is the code point of the same number. Decoding indexes the table directly.
 * Encoding and the encodability check both walk the text by code point and share CP1252ByteOf,
 * which tries the identity ranges before searching the table.
 */
#include "platform/system/CodePage.h"

#include <QStringView>

namespace qv {

namespace {

// 0x80 .. 0x9F; the undefined bytes map to the C1 control of the same value.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Calls f(codePoint) for every character of text; a lone surrogate comes
// out as 0xFFFFFFFF, which has no byte.
template <typename F> void ForEachCodePoint(const QString& text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        // A valid pair forms one code point above U+FFFF, which has no byte, so encoding gives one
        // "?" for the pair, not two.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            f(char32_t(QChar::surrogateToUcs4(c, text.at(i + 1).unicode())));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            f(char32_t(0xFFFFFFFFu));
        } else {
            f(char32_t(c));
        }
    }
}

}  // namespace

char32_t CP1252CharOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return High[byte - 0x80];
    return byte;
}

int CP1252ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    // A linear search over the 32 entries; index i stands for byte 0x80 + i, so a match at High[5]
    // returns 0x85.
    for (int i = 0; i < 32; ++i)
        if (High[i] == cp)
            return 0x80 + i;
    return -1;
}

std::string EncodeCP1252(const QString& text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    ForEachCodePoint(text, [&out](char32_t cp) {
        const int b = CP1252ByteOf(cp);
        out.push_back(b < 0 ? '?' : char(static_cast<unsigned char>(b)));
    });
    return out;
}

QString DecodeCP1252(const char* data, size_t size)
{
    QString out;
    out.reserve(qsizetype(size));
    for (size_t i = 0; i < size; ++i)
        out.append(QChar(char16_t(CP1252CharOf(static_cast<unsigned char>(data[i])))));
    return out;
}

QString DecodeCP1252(const std::string& bytes) { return DecodeCP1252(bytes.data(), bytes.size()); }

bool CanEncodeCP1252(const QString& text)
{
    bool ok = true;
    ForEachCodePoint(text, [&ok](char32_t cp) {
        if (CP1252ByteOf(cp) < 0)
            ok = false;
    });
    return ok;
}

}  // namespace qv
