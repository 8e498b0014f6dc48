#include "gif/GIFCoders.h"

#include "gif/GIFUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qv {

namespace {

// LZW codes have at most 12 bits.
constexpr int kCodeCount = 4096;
constexpr int kMaxCode = kCodeCount - 1;

void Warn(const TGIFWarningHandler& onWarning, const char* message)
{
    if (onWarning)
        onWarning(message);
}

}  // namespace

std::vector<int> FrameRowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    if (height <= 0)
        return rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Passes: every 8th row from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1. A pass whose first row is past the end adds nothing.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

// ---------------------------------------------------------------------------
// Sub-block streams

int64_t TGIFStream::Read(void*, int64_t) { throw Exception("Invalid stream operation"); }
int64_t TGIFStream::Write(const void*, int64_t) { throw Exception("Invalid stream operation"); }
int64_t TGIFStream::Seek(int64_t, TSeekOrigin) { throw Exception("Invalid stream operation"); }
void TGIFStream::SetSize(int64_t) { throw Exception("Invalid stream operation"); }

TGIFWriter::TGIFWriter(TStream& target) : FTarget(target) {}

TGIFWriter::~TGIFWriter()
{
    try {
        Flush();
    } catch (...) {
        // Only reached while another error is on its way out (the normal
        // path flushes explicitly); that error is the one to report.
    }
}

int64_t TGIFWriter::Write(const void* buffer, int64_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    int64_t left = count;
    while (left > 0) {
        const int n = static_cast<int>(std::min<int64_t>(left, 256 - FPosition));
        std::memcpy(FBuffer + FPosition, p, static_cast<size_t>(n));
        FPosition += n;
        p += n;
        left -= n;
        if (FPosition == 256)
            FlushSubBlock();
    }
    return count;
}

void TGIFWriter::FlushSubBlock()
{
    const int n = FPosition - 1;
    FBuffer[0] = static_cast<uint8_t>(n);
    // Marked empty first: a failed write must not be retried from the
    // destructor while its error travels.
    FPosition = 1;
    FTarget.WriteBuffer(FBuffer, n + 1);
}

// ---------------------------------------------------------------------------
// Encoder

namespace {

// Exact map from (prefix code, pixel) keys to codes for one frame. Open
// addressing with linear probing over a power-of-two table that is at most a
// quarter full, so every probe ends at a hit or a free slot. The table is
// sized for the entries the frame can make (at most 4094 between two clear
// codes, 16384 slots; a tiny frame needs a tiny table, which keeps a file of
// many small frames from clearing 64 KB per frame). A slot holds (key shl 12)
// or code; keys stay below 0xFFFFF because prefixes stay below 4095, so no
// entry looks free.
class THashTable {
public:
    static constexpr uint32_t kFree = 0xFFFFFFFFu;

    explicit THashTable(int64_t maxEntries)
    {
        const uint32_t entries = static_cast<uint32_t>(std::clamp<int64_t>(maxEntries, 1, kCodeCount));
        FBits = 6;
        while ((1u << FBits) < 4 * entries)
            ++FBits;
        FSlots = std::make_unique_for_overwrite<uint32_t[]>(size_t(1) << FBits);
    }

    // Slots are undefined until the first Reset (the encoder starts with a
    // clear code, which resets).
    void Reset() { std::memset(FSlots.get(), 0xFF, sizeof(uint32_t) << FBits); }

    // The code stored for key, or -1 with slot set to where the key goes.
    int FindCode(uint32_t key, uint32_t& slot) const
    {
        const uint32_t mask = (1u << FBits) - 1;
        uint32_t s = HashSlotOf(key);
        for (;;) {
            const uint32_t e = FSlots[s];
            if (e == kFree) {
                slot = s;
                return -1;
            }
            if ((e >> 12) == key)
                return static_cast<int>(e & 0xFFF);
            s = (s + 1) & mask;
        }
    }
    void StoreAt(uint32_t slot, uint32_t key, int code) { FSlots[slot] = (key << 12) | (static_cast<uint32_t>(code) & 0xFFF); }

private:
    uint32_t HashSlotOf(uint32_t key) const { return (key * 0x9E3779B1u) >> (32 - FBits); }

    int FBits;
    std::unique_ptr<uint32_t[]> FSlots;
};

class TLZWEncoder {
public:
    // pixelCount bounds the dictionary entries the frame can make.
    TLZWEncoder(TGIFWriter& writer, int minCodeSize, int64_t pixelCount)
        : FWriter(writer),
          FInitialCodeWidth(minCodeSize + 1),
          FClearCode(1 << minCodeSize),
          FEndCode(FClearCode + 1),
          FFirstFreeCode(FClearCode + 2),
          FTable(pixelCount)
    {
        FCodeWidth = FInitialCodeWidth;
        FLargestCode = WidthMask(FCodeWidth);
        FNextFreeCode = FFirstFreeCode;
    }

    void EncodePixelStream(const uint8_t* pixels, int width, int height, bool interlaced, int colorCount,
                           int extraIndex);
    void EmitEndCode()
    {
        EmitCode(FEndCode);
        // The last byte's bits that no code fills stay 0.
        while (FBitsInBucket > 0) {
            FWriter.WriteByte(static_cast<uint8_t>(FBitBucket));
            FBitBucket >>= 8;
            FBitsInBucket -= 8;
        }
    }

private:
    static int WidthMask(int width) { return (1 << width) - 1; }

    void EmitCode(int code)
    {
        FBitBucket |= static_cast<uint32_t>(code) << FBitsInBucket;
        FBitsInBucket += FCodeWidth;
        while (FBitsInBucket >= 8) {
            FWriter.WriteByte(static_cast<uint8_t>(FBitBucket));
            FBitBucket >>= 8;
            FBitsInBucket -= 8;
        }
        // The width follows the next free code as it stands before the
        // current miss stores its entry: the timing standard decoders expect.
        if (FClearPending) {
            FCodeWidth = FInitialCodeWidth;
            FLargestCode = WidthMask(FCodeWidth);
            FClearPending = false;
        } else if (FNextFreeCode > FLargestCode) {
            ++FCodeWidth;
            FLargestCode = FCodeWidth == 12 ? kCodeCount : WidthMask(FCodeWidth);
        }
    }
    void EmitClearCode()
    {
        FClearPending = true;
        EmitCode(FClearCode);
        FTable.Reset();
        FNextFreeCode = FFirstFreeCode;
    }

    TGIFWriter& FWriter;
    uint32_t FBitBucket = 0;
    int FBitsInBucket = 0;
    bool FClearPending = false;
    int FCodeWidth;
    const int FInitialCodeWidth;
    int FLargestCode;
    const int FClearCode, FEndCode, FFirstFreeCode;
    int FNextFreeCode;
    THashTable FTable;
};

void TLZWEncoder::EncodePixelStream(const uint8_t* pixels, int width, int height, bool interlaced, int colorCount,
                                    int extraIndex)
{
    EmitClearCode();

    // Rows in output order; without interlacing the frame is one run.
    const std::vector<int> rows = interlaced ? FrameRowOrder(height, true) : std::vector<int>{0};
    const size_t runLength = interlaced ? static_cast<size_t>(width) : static_cast<size_t>(width) * static_cast<size_t>(height);
    // Indices from colorCount on are refused, except extraIndex; a count of
    // 256 or more lets all bytes through.
    const unsigned limit = static_cast<unsigned>(std::clamp(colorCount, 0, 256));
    const auto refused = [limit, extraIndex](unsigned c) { return c >= limit && int(c) != extraIndex; };

    bool first = true;
    int prefix = 0;
    for (const int row : rows) {
        const uint8_t* p = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
        const uint8_t* const end = p + runLength;
        if (first) {
            if (refused(*p))
                RaiseGIFError("Color not in color table");
            prefix = *p++;
            first = false;
        }
        for (; p < end; ++p) {
            const unsigned c = *p;
            if (refused(c))
                RaiseGIFError("Color not in color table");
            const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | c;
            uint32_t slot;
            const int code = FTable.FindCode(key, slot);
            if (code >= 0) {
                prefix = code;
                continue;
            }
            EmitCode(prefix);
            prefix = static_cast<int>(c);
            if (FNextFreeCode < kMaxCode)
                FTable.StoreAt(slot, key, FNextFreeCode++);
            else
                EmitClearCode();   // the table is full: start again
        }
    }
    EmitCode(prefix);
}

}  // namespace

void LZWEncodeFrame(TStream& stream, const uint8_t* pixels, int width, int height, bool interlaced,
                    int bitsPerPixel, int colorCount, int extraIndex, const TGIFWarningHandler& onWarning)
{
    // Nothing on the LZW path warns; the handler is part of the frame coders'
    // common shape.
    (void)onWarning;
    if (bitsPerPixel < 0 || bitsPerPixel > 8)
        RaiseGIFError("Invalid GIF data");
    const uint8_t minCodeSize = static_cast<uint8_t>(std::max(bitsPerPixel, 2));
    stream.WriteBuffer(&minCodeSize, 1);
    {
        TGIFWriter writer(stream);
        const bool hasPixels = pixels && width > 0 && height > 0;
        TLZWEncoder encoder(writer, minCodeSize, hasPixels ? int64_t(width) * height : 0);
        if (hasPixels)
            encoder.EncodePixelStream(pixels, width, height, interlaced, colorCount, extraIndex);
        encoder.EmitEndCode();
        writer.Flush();
    }
    const uint8_t terminator = 0;
    stream.WriteBuffer(&terminator, 1);
}

// ---------------------------------------------------------------------------
// Decoder

namespace {

class TLZWDecoder {
public:
    TLZWDecoder(TStream& stream, int minCodeSize, const TGIFWarningHandler& onWarning)
        : FStream(stream),
          FOnWarning(onWarning),
          FMinCodeSize(minCodeSize),
          FClearCode(1 << minCodeSize),
          FEndCode(FClearCode + 1)
    {
        FCodeWidth = FMinCodeSize + 1;
        FCodeLimit = 2 * FClearCode;
        FNextFreeCode = FClearCode + 2;
        // Codes below the clear code stand for themselves; the rest start
        // empty. Entries are only ever written at the next free code, so a
        // clear code needs to empty just those below it (see ResetTable).
        // A code read is always below the code limit, so the rest is made
        // empty only as the limit or the next free code first reaches it: a
        // small frame does not pay for the whole table.
        for (int i = 0; i < FClearCode; ++i) {
            FPrefix[i] = 0;
            FSuffix[i] = static_cast<uint8_t>(i);
        }
        FPreparedLimit = FClearCode;
        PrepareEntries();
    }

    // Places the pixels of the given rows (each width bytes). Stops early
    // when the codes run out or the end code comes.
    void PlacePixels(uint8_t* pixels, int width, int height, bool interlaced);
    // Takes one more pixel and drops it: on well-formed data this reads the
    // end code and passes the rest of the image data.
    void DropOnePixel()
    {
        if (FStackTop > 0)
            --FStackTop;
        else
            ExpandCode();
    }
    // Passes what is left of the image data, through the terminator.
    void SkipRemainingBlocks()
    {
        if (FBlocksDone)
            return;
        uint8_t scratch[255];
        for (;;) {
            uint8_t size = 0;
            if (FStream.Read(&size, 1) != 1)
                break;
            if (size == 0) {
                FTerminatorMet = FBlocksDone = true;
                break;
            }
            if (FStream.Read(scratch, size) != size)
                break;
        }
    }

private:
    static constexpr int kStackSize = 8192;

    int FetchCode(int width)
    {
        if (FFirstCall) {
            FFirstCall = false;
            return FClearCode;
        }
        if (FBits < width && !Refill(width))
            return -1;
        const int code = static_cast<int>(FBucket & ((1u << width) - 1));
        FBucket >>= width;
        FBits -= width;
        return code;
    }

    // Loads bits until a code of width bits is available, reading as many
    // sub-blocks as that takes (one-byte sub-blocks can split a 12-bit code
    // over three). False when no more bits can be had.
    bool Refill(int width)
    {
        for (;;) {
            while (FBlockPos < FBlockLen && FBits <= 56) {
                FBucket |= static_cast<uint64_t>(FBlock[FBlockPos++]) << FBits;
                FBits += 8;
            }
            if (FBits >= width)
                return true;
            if (FBlocksDone) {
                // Also for a last code that lacks bits: what follows the
                // data's end is not data.
                Warn(FOnWarning, "Decoder bit buffer under-run");
                return false;
            }
            uint8_t size = 0;
            if (FStream.Read(&size, 1) != 1)
                return false;
            if (size == 0) {
                FTerminatorMet = FBlocksDone = true;
                continue;
            }
            int n = size;
            const int64_t remaining = FStream.Size() - FStream.Position();
            if (remaining < n) {
                Warn(FOnWarning, "Premature end of data");
                n = static_cast<int>(std::max<int64_t>(remaining, 0));
            }
            ReadExactly(FStream, FBlock, n);
            FBlockPos = 0;
            FBlockLen = n;
        }
    }

    // Empties the entries that the code limit or the next free code reach
    // for the first time.
    void PrepareEntries()
    {
        const int limit = std::min(kCodeCount, std::max(FCodeLimit, FNextFreeCode + 1));
        for (; FPreparedLimit < limit; ++FPreparedLimit) {
            FPrefix[FPreparedLimit] = 0;
            FSuffix[FPreparedLimit] = 0;
        }
    }

    void ResetTable()
    {
        for (int i = FClearCode + 2; i < FNextFreeCode; ++i) {
            FPrefix[i] = 0;
            FSuffix[i] = 0;
        }
        FCodeWidth = FMinCodeSize + 1;
        FCodeLimit = 2 * FClearCode;
        FNextFreeCode = FClearCode + 2;
        FStackTop = 0;
    }

    int EndOfData()
    {
        FEndMet = true;
        if (!FTerminatorMet)
            SkipRemainingBlocks();
        return -2;
    }

    void Push(uint8_t pixel)
    {
        // A chain longer than the table can hold only comes from a cycle.
        if (FStackTop >= kStackSize)
            RaiseGIFError("Circular decoder table entry");
        FStack[FStackTop++] = pixel;
    }

    // Decodes the next code onto the stack and returns its first pixel; -1
    // when the codes ran out, -2 at the end code.
    int ExpandCode()
    {
        // Nothing after the end code is image data.
        if (FEndMet)
            return -2;
        int code = FetchCode(FCodeWidth);
        if (code < 0)
            return code;
        if (code == FClearCode) {
            ResetTable();
            do
                code = FetchCode(FCodeWidth);
            while (code == FClearCode);
            // A clear code directly followed by the end code is an empty
            // rest of frame, not a pixel.
            if (code == FEndCode)
                return EndOfData();
            FFirstCode = code;
            FOldCode = code;
            return code;
        }
        if (code == FEndCode)
            return EndOfData();

        const int incoming = code;
        if (code >= FNextFreeCode) {
            // Not in the table yet: the previous string plus its own first
            // pixel.
            if (FOldCode < 0)
                return -1;
            Push(static_cast<uint8_t>(FFirstCode));
            code = FOldCode;
        }
        while (code >= FClearCode) {
            Push(FSuffix[code]);
            if (FPrefix[code] == code)
                RaiseGIFError("Circular decoder table entry");
            code = FPrefix[code];
        }
        FFirstCode = FSuffix[code];
        Push(static_cast<uint8_t>(FFirstCode));

        if (FNextFreeCode <= kMaxCode) {
            FPrefix[FNextFreeCode] = static_cast<uint16_t>(FOldCode);
            FSuffix[FNextFreeCode] = static_cast<uint8_t>(FFirstCode);
            ++FNextFreeCode;
            if (FNextFreeCode >= FCodeLimit && FCodeLimit <= kMaxCode) {
                FCodeLimit *= 2;
                ++FCodeWidth;
                PrepareEntries();
            }
        }
        // Past 4095 the table is full: nothing is added and the width stays
        // 12 until a clear code comes.
        FOldCode = incoming;
        return FStack[--FStackTop];
    }

    // Fills [out, end) from the stack and further codes; false when the
    // codes stopped first.
    bool Fill(uint8_t* out, uint8_t* const end)
    {
        while (out < end) {
            if (FStackTop == 0) {
                const int p = ExpandCode();
                if (p < 0)
                    return false;
                *out++ = static_cast<uint8_t>(p);
                continue;
            }
            const int n = static_cast<int>(std::min<ptrdiff_t>(FStackTop, end - out));
            const uint8_t* s = FStack + FStackTop;
            for (int i = 0; i < n; ++i)
                out[i] = *--s;
            FStackTop -= n;
            out += n;
        }
        return true;
    }

    TStream& FStream;
    const TGIFWarningHandler& FOnWarning;
    const int FMinCodeSize;
    const int FClearCode, FEndCode;
    int FCodeWidth, FCodeLimit, FNextFreeCode;
    int FFirstCode = 0, FOldCode = 0;
    bool FFirstCall = true;
    bool FBlocksDone = false;
    bool FTerminatorMet = false;
    bool FEndMet = false;

    uint64_t FBucket = 0;   // bits not yet taken, least significant first
    int FBits = 0;
    uint8_t FBlock[255];
    int FBlockPos = 0, FBlockLen = 0;

    uint16_t FPrefix[kCodeCount];
    // Only the low 8 bits of a suffix ever reach a pixel.
    uint8_t FSuffix[kCodeCount];
    uint8_t FStack[kStackSize];
    int FStackTop = 0;
    int FPreparedLimit = 0;   // entries below it hold their defined values
};

void TLZWDecoder::PlacePixels(uint8_t* pixels, int width, int height, bool interlaced)
{
    if (!interlaced) {
        Fill(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
        return;
    }
    for (const int row : FrameRowOrder(height, true)) {
        uint8_t* const line = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
        if (!Fill(line, line + width))
            return;
    }
}

}  // namespace

void LZWDecodeFrame(TStream& stream, uint8_t* pixels, int width, int height, bool interlaced,
                    uint8_t fillValue, const TGIFWarningHandler& onWarning)
{
    const bool hasPixels = pixels && width > 0 && height > 0;
    if (hasPixels)
        std::memset(pixels, fillValue, static_cast<size_t>(width) * static_cast<size_t>(height));

    uint8_t minCodeSize = 0;
    if (stream.Read(&minCodeSize, 1) != 1)
        return;
    // A clear code of 4096 or more has no place in 12-bit codes.
    if (minCodeSize > 11)
        RaiseGIFError("Invalid GIF data");

    // About 20 KB of tables: kept off the caller's stack.
    auto decoder = std::make_unique<TLZWDecoder>(stream, minCodeSize, onWarning);
    try {
        if (hasPixels)
            decoder->PlacePixels(pixels, width, height, interlaced);
    } catch (...) {
        try {
            decoder->DropOnePixel();
        } catch (...) {
            // The first error is the one that counts.
        }
        throw;
    }
    decoder->DropOnePixel();
    // Codes past the frame's last pixel are passed with the rest of the
    // image data, so the next block is read from its start.
    decoder->SkipRemainingBlocks();
}

}  // namespace qv
