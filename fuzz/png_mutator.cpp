// The PNG target's mutator. Bytes changed at random almost never get past a
// PNG reader's checks: every chunk ends with a CRC of its contents, and the
// compressed image data with a checksum (Adler-32) of what it inflates to.
// This mutator makes its changes, then sets every CRC and the checksum to
// what they must be, so that the inputs reach the decoding and the rows.
// Half the time it changes the inflated image data itself (filter types,
// pixels) and compresses it again, which no change of compressed bytes
// would give.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Inflated data beyond this is not looked at (the fuzz build's pictures are
// far smaller).
constexpr size_t kMaxInflated = size_t(4) << 20;

uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void PutBE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

// A chunk that lies whole in the file: where its length field starts and
// how long its contents are.
struct TChunk {
    size_t At;
    uint32_t Length;
    bool Is(const char* type, const uint8_t* data) const { return std::memcmp(data + At + 4, type, 4) == 0; }
};

std::vector<TChunk> Chunks(const uint8_t* data, size_t size)
{
    std::vector<TChunk> chunks;
    size_t at = sizeof kSignature;
    while (at + 12 <= size) {
        const uint32_t length = BE32(data + at);
        if (length > size - at - 12)
            break;
        chunks.push_back({at, length});
        at += 12 + size_t(length);
    }
    return chunks;
}

void FixCRCs(uint8_t* data, size_t size)
{
    for (const TChunk& c : Chunks(data, size))
        PutBE32(data + c.At + 8 + c.Length, uint32_t(crc32(0, data + c.At + 4, uInt(c.Length) + 4)));
}

// The image data: the contents of every IDAT chunk, one after the other,
// and where each byte of it lies in the file.
struct TImageData {
    Bytes Stream;
    std::vector<size_t> Places;
};

TImageData ImageData(const uint8_t* data, size_t size)
{
    TImageData d;
    for (const TChunk& c : Chunks(data, size)) {
        if (!c.Is("IDAT", data))
            continue;
        for (uint32_t i = 0; i < c.Length; ++i) {
            d.Stream.push_back(data[c.At + 8 + i]);
            d.Places.push_back(c.At + 8 + i);
        }
    }
    return d;
}

// Inflates a zlib stream whatever its header and checksum say; the end of
// its compressed data (after the 2-byte header) is returned in end, 0 when
// it has none.
Bytes Inflate(const Bytes& stream, size_t* end)
{
    Bytes out;
    *end = 0;
    if (stream.size() < 2)
        return out;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return out;
    z.next_in = const_cast<uint8_t*>(stream.data() + 2);
    z.avail_in = uInt(stream.size() - 2);
    uint8_t buffer[1 << 14];
    int result = Z_OK;
    while (result == Z_OK && out.size() < kMaxInflated) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        if (result == Z_BUF_ERROR)
            break;
    }
    if (result == Z_STREAM_END)
        *end = 2 + z.total_in;
    inflateEnd(&z);
    return out;
}

// Sets the zlib header's check bits and, when the compressed data ends
// inside the image data with room for it, the checksum after it.
void FixChecksum(uint8_t* data, size_t size)
{
    TImageData d = ImageData(data, size);
    if (d.Stream.size() < 2)
        return;
    // Deflate with a window the decoder takes, and the header's check.
    uint8_t cmf = uint8_t((d.Stream[0] & 0xF0) | 8);
    if ((cmf >> 4) > 7)
        cmf = 0x78;
    uint8_t flg = uint8_t(d.Stream[1] & 0xC0 & ~0x20);
    flg = uint8_t(flg | (31 - (cmf * 256u + flg) % 31) % 31);
    data[d.Places[0]] = cmf;
    data[d.Places[1]] = flg;
    d.Stream[0] = cmf;
    d.Stream[1] = flg;
    size_t end = 0;
    const Bytes inflated = Inflate(d.Stream, &end);
    if (end == 0 || end + 4 > d.Stream.size())
        return;
    const uLong adler = adler32(1, inflated.data(), uInt(inflated.size()));
    for (int i = 0; i < 4; ++i)
        data[d.Places[end + size_t(i)]] = uint8_t(adler >> (24 - 8 * i));
}

// The image data inflated, changed by the fuzzer's own mutations, and
// compressed again into one IDAT chunk at the place of the first one; the
// other IDAT chunks are dropped. 0 when there is nothing to change or the
// result would not fit.
size_t MutateInflated(uint8_t* data, size_t size, size_t maxSize, std::minstd_rand& random)
{
    const std::vector<TChunk> chunks = Chunks(data, size);
    const auto first = std::find_if(chunks.begin(), chunks.end(), [&](const TChunk& c) { return c.Is("IDAT", data); });
    if (first == chunks.end())
        return 0;
    size_t end = 0;
    Bytes inflated = Inflate(ImageData(data, size).Stream, &end);
    if (inflated.empty() || inflated.size() >= kMaxInflated)
        return 0;
    const size_t held = inflated.size();
    inflated.resize(held * 2 + 16);
    inflated.resize(LLVMFuzzerMutate(inflated.data(), held, inflated.size()));
    uLongf packedSize = compressBound(uLong(inflated.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, inflated.data(), uLong(inflated.size()), int(random() % 10)) != Z_OK)
        return 0;
    packed.resize(packedSize);

    Bytes out(data, data + first->At);
    out.resize(out.size() + 8);
    PutBE32(out.data() + first->At, uint32_t(packed.size()));
    std::memcpy(out.data() + first->At + 4, "IDAT", 4);
    out.insert(out.end(), packed.begin(), packed.end());
    out.resize(out.size() + 4);
    for (auto c = first + 1; c != chunks.end(); ++c)
        if (!c->Is("IDAT", data))
            out.insert(out.end(), data + c->At, data + c->At + 12 + c->Length);
    const size_t whole = chunks.back().At + 12 + chunks.back().Length;
    out.insert(out.end(), data + whole, data + size);  // whatever follows the chunks
    if (out.size() > maxSize)
        return 0;
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    size_t mutated = 0;
    if (size > sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0 && random() % 2 == 0)
        mutated = MutateInflated(data, size, maxSize, random);
    if (mutated == 0) {
        mutated = LLVMFuzzerMutate(data, size, maxSize);
        // A PNG stays a PNG, most of the time.
        if (mutated >= sizeof kSignature && random() % 8 != 0)
            std::memcpy(data, kSignature, sizeof kSignature);
        FixChecksum(data, mutated);
    }
    FixCRCs(data, mutated);
    return mutated;
}
