/*
 * Turns bytes into a self-contained Huffman package and back. The encoder counts byte values,
 * derives code lengths of at most 11 bits and stores only the number of codes per length and the
 * byte values ordered by frequency, not the codes. The decoder rebuilds the same canonical codes
 * from that header into a lookup table, so both sides must hand out codes in the same order.
 * Decoding runs as Begin, then Decompress as often as wanted, then End, with bit buffer and
 * counters kept between calls. Refill feeds the bit buffer from memory or from a file handle.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored formats are copied as little-endian memory");

namespace Tolva_Decoder_Huffman_Local
{
namespace
{
constexpr unsigned int kMaxLength = Tolva_Huffman_Package::kMaxCodeLength;
// One slot for each value the next 11 bits can have, so a single lookup resolves a code of any
// permitted length.
constexpr unsigned int kTableSize = 1u << kMaxLength;   // 2048
constexpr unsigned int kNumSymbols = Tolva_Huffman_Package::kNumSymbols;
constexpr unsigned int kEndSymbol = 256;
// Larger than the 63 bits the decoder's buffer can hold at most, so the test for a code longer
// than the remaining bits also stops at the end code, with no branch of its own.
constexpr unsigned int kEndMarkerLength = 255;         // table entry length of the end code
constexpr char kMagic[8] = { 'T', 'o', 'l', 'v', 'a', 'C', 'm', 'p' };

// A symbol and how often it occurs. Once sorted, the position in the array decides both the length
// and the value of the symbol's code.
struct Pair
{
    unsigned long long uCount;
    unsigned int uSymbol;
};

// Sum over lengths of count * 2^(11 - length): 2048 for a complete code.
unsigned long long CodeSpace(unsigned int const* counts)
{
    // A code of length L covers 2^(11 - L) table slots: 255 codes of 8 bits and 2 of 9 give 255 *
    // 8 + 2 * 4 = 2048. The sum is 64-bit so that large counts from a damaged header cannot wrap
    // round to 2048.
    unsigned long long uSpace = 0;
    for (unsigned int uLength = 1; uLength <= kMaxLength; ++uLength)
        uSpace += static_cast<unsigned long long>(counts[uLength - 1]) << (kMaxLength - uLength);
    return uSpace;
}

// Mirrors the low length bits: code 110 of length 3 becomes 011. Canonical codes count from their
// first bit down, while the stream is filled and read from the lowest bit up, so the encoder's
// codes and the decoder's table slots both need the mirrored form.
unsigned int ReverseBits(unsigned int code, unsigned int length)
{
    unsigned int uReversed = 0;
    for (unsigned int i = 0; i < length; ++i)
        uReversed |= ((code >> i) & 1u) << (length - 1 - i);
    return uReversed;
}

// Depth of each leaf (the sorted pairs, rarest first) in the Huffman tree of
// their counts. Equal counts go after the nodes already there, which keeps
// the tree as shallow as the counts allow.
void BuildTreeDepths(Pair const* pairs, unsigned int* leafDepths /* [kNumSymbols] */)
{
    // Nodes 0..256 are the sorted leaves, 257.. the internal nodes.
    constexpr unsigned int kMaxNodes = 2 * kNumSymbols - 1;
    unsigned long long auNodeCount[kMaxNodes];
    unsigned int auParent[kMaxNodes];
    for (unsigned int i = 0; i < kNumSymbols; ++i)
        auNodeCount[i] = pairs[i].uCount;

    unsigned int auList[kNumSymbols];
    unsigned int uListSize = kNumSymbols;
    for (unsigned int i = 0; i < kNumSymbols; ++i)
        auList[i] = i;

    unsigned int uNext = kNumSymbols;
    // The list stays sorted by count, so its first two nodes are the rarest. 257 leaves take 256
    // merges, and the last node made, 512, is the root.
    for (unsigned int uStep = 0; uStep < kNumSymbols - 1; ++uStep)
    {
        unsigned int const a = auList[0], b = auList[1];
        unsigned long long const uSum = auNodeCount[a] + auNodeCount[b];
        auNodeCount[uNext] = uSum;
        auParent[a] = auParent[b] = uNext;
        // Remove the first two, insert after every node whose count is <= the sum.
        std::memmove(auList, auList + 2, (uListSize - 2) * sizeof auList[0]);
        uListSize -= 2;
        unsigned int uAt = 0;
        // Passing equal counts makes equal nodes wait their turn. With empty input all 257 counts
        // are 0: the first two leaves end at depth 9 and the other 255 at depth 8. Inserting ahead
        // of equals would merge the new node again at once and grow a chain.
        while (uAt < uListSize && auNodeCount[auList[uAt]] <= uSum)
            ++uAt;
        std::memmove(auList + uAt + 1, auList + uAt, (uListSize - uAt) * sizeof auList[0]);
        auList[uAt] = uNext;
        ++uListSize;
        ++uNext;
    }

    unsigned int auDepth[kMaxNodes];
    unsigned int const uRoot = uNext - 1;
    auDepth[uRoot] = 0;
    // A parent is created after its children and has the higher index, so walking down from the
    // root finds each parent's depth already set.
    for (unsigned int i = uRoot; i-- > 0;)
        auDepth[i] = auDepth[auParent[i]] + 1;
    std::copy(auDepth, auDepth + kNumSymbols, leafDepths);
}

// Makes per-length counts (index 1..11) of a code that fills the code space
// exactly: codes deeper than 11 bits were clamped to 11, which over-fills
// it, so codes move from shorter lengths to 11 bits; then, while room is
// left, codes move to shorter lengths.
void FitLengthCountsToCodeSpace(unsigned int* lengthCounts /* [12] */)
{
    // Over-full after clamping: move codes from shorter lengths to 11 bits.
    long long iSpace = static_cast<long long>(CodeSpace(lengthCounts + 1));
    // This ends because even all 257 codes at 11 bits would take only 257 of the 2048 slots.
    while (iSpace > static_cast<long long>(kTableSize))
    {
        for (unsigned int k = 1; k < kMaxLength && iSpace > static_cast<long long>(kTableSize); ++k)
        {
            unsigned int const uLength = kMaxLength - k;
            if (lengthCounts[uLength] == 0)
                continue;
            // A code moved from 11 - k bits to 11 gives up 2^k slots and takes one. The division
            // rounds up: 5 slots too many at k = 2 (gain 3) asks for 2 codes, which frees 6 and
            // leaves one slot empty for the loop below to fill.
            long long const iGain = (1ll << k) - 1;
            long long const iWanted = (iSpace - static_cast<long long>(kTableSize) + iGain - 1) / iGain;
            unsigned int const uMove = static_cast<unsigned int>(std::min<long long>(lengthCounts[uLength], iWanted));
            lengthCounts[uLength] -= uMove;
            lengthCounts[kMaxLength] += uMove;
            iSpace -= uMove * iGain;
        }
    }
    // Room left: move codes to shorter lengths while they fit.
    for (int iPass = 0; iSpace < static_cast<long long>(kTableSize) && iPass < 64; ++iPass)
    {
        long long iRoom = static_cast<long long>(kTableSize) - iSpace;
        for (unsigned int k = 0; k < kMaxLength; ++k)
        {
            for (unsigned int l = k + 1; l <= kMaxLength; ++l)
            {
                // Slots that a code needs in addition when it shrinks from l to k bits. This grows
                // with l, so the first l that does not fit ends the inner loop.
                long long const iCost = (1ll << (kMaxLength - k)) - (1ll << (kMaxLength - l));
                if (iRoom < iCost)
                    break;
                // Length 0 is no code, so nothing may move there even when the room would allow
                // it.
                if (lengthCounts[l] == 0 || k == 0)
                    continue;
                // Rounds down, so the space is not over-filled again. With one slot of room, only
                // the step from 11 to 10 bits fits (cost 2 - 1 = 1), and a single code moves.
                unsigned int const uMove = static_cast<unsigned int>(std::min<long long>(lengthCounts[l], iRoom / iCost));
                lengthCounts[l] -= uMove;
                lengthCounts[k] += uMove;
                iRoom -= uMove * iCost;
            }
        }
        iSpace = static_cast<long long>(kTableSize) - iRoom;
    }
    if (iSpace != static_cast<long long>(kTableSize))
    {
        // Cannot happen for a tree of 257 leaves; a flat code keeps the
        // stream valid regardless: 255 codes of 8 bits and 2 of 9.
        std::fill(lengthCounts, lengthCounts + kMaxLength + 1, 0u);
        lengthCounts[8] = 255;
        lengthCounts[9] = 2;
    }
}

// Code lengths per count (index 1..11) for the sorted pairs: Huffman tree
// depths, clamped to 11 bits and repaired to fill the code space exactly.
void BuildLengthCounts(Pair const* pairs, unsigned int* lengthCounts /* [12] */)
{
    unsigned int auDepth[kNumSymbols];
    BuildTreeDepths(pairs, auDepth);
    std::fill(lengthCounts, lengthCounts + kMaxLength + 1, 0u);
    // With 257 leaves each depth is at least 1, so index 0 stays empty. Very uneven counts can
    // give depths far beyond 11; folding those into the last entry is what may over-fill the code
    // space.
    for (unsigned int i = 0; i < kNumSymbols; ++i)
        ++lengthCounts[std::min(auDepth[i], kMaxLength)];
    FitLengthCountsToCodeSpace(lengthCounts);
}

// 64-bit accumulator that emits 32-bit little-endian words.
struct BitWriter
{
    unsigned char* pOut;
    unsigned long long uBits = 0;
    unsigned int uCount = 0;

    void Put(unsigned int code, unsigned int length)
    {
        // Fewer than 32 bits are held on entry, so a code of up to 11 bits fits. The code must
        // have no bits set above its length, since nothing masks them here. Example: 30 bits held
        // plus 11 make 41; one word goes out and 9 bits stay.
        uBits |= static_cast<unsigned long long>(code) << uCount;
        uCount += length;
        if (uCount >= 32)
        {
            unsigned int const uWord = static_cast<unsigned int>(uBits);
            std::memcpy(pOut, &uWord, 4);
            pOut += 4;
            uBits >>= 32;
            uCount -= 32;
        }
    }
    void Flush()
    {
        if (uCount)
        {
            // The last word goes out whole, its unused high bits zero. The stream size is
            // therefore a multiple of 4, which the decoder insists on.
            unsigned int const uWord = static_cast<unsigned int>(uBits);
            std::memcpy(pOut, &uWord, 4);
            pOut += 4;
            uBits = 0;
            uCount = 0;
        }
    }
};
} // namespace
} // namespace Tolva_Decoder_Huffman_Local

// ---------------------------------------------------------------------------
Tolva_Huffman_Package::Tolva_Huffman_Package() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

bool Tolva_Huffman_Package::HasValidCodeCounts() const
{
    using namespace Tolva_Decoder_Huffman_Local;
    // Both conditions are needed before a table is built: 257 codes match the 256 stored byte
    // values plus the end code, and a full code space means the codes fill each of the 2048 slots
    // exactly once.
    unsigned long long uCodes = 0;
    for (unsigned int c : m_auCodeCounts)
        uCodes += c;
    return uCodes == kNumSymbols && CodeSpace(m_auCodeCounts) == kTableSize;
}

// ---------------------------------------------------------------------------
unsigned int Tolva_Huffman_Encoder::CompressPackage(void const* data, unsigned int size, void* out)
{
    using namespace Tolva_Decoder_Huffman_Local;
    // The output is written without a bounds check, so out must have room for
    // GetMaxPackageSize(size) bytes. It needs no particular alignment, since words and header are
    // stored with memcpy.
    unsigned char const* pIn = static_cast<unsigned char const*>(data);

    // Four interleaved histograms keep the counting loop free of store-to-load stalls.
    unsigned int auHistogram[4][256] = {};
    unsigned int i = 0;
    for (; i + 4 <= size; i += 4)
    {
        ++auHistogram[0][pIn[i]];
        ++auHistogram[1][pIn[i + 1]];
        ++auHistogram[2][pIn[i + 2]];
        ++auHistogram[3][pIn[i + 3]];
    }
    for (; i < size; ++i)
        ++auHistogram[0][pIn[i]];

    // Ascending count; the end symbol (count 0) ahead of every byte value of
    // count 0, so it is always pair 0; equal counts by byte value.
    Pair axPairs[kNumSymbols];
    axPairs[0] = { 0, kEndSymbol };
    for (unsigned int s = 0; s < 256; ++s)
        axPairs[s + 1] = { static_cast<unsigned long long>(auHistogram[0][s]) + auHistogram[1][s] + auHistogram[2][s] + auHistogram[3][s], s };
    std::stable_sort(axPairs + 1, axPairs + kNumSymbols, [](Pair const& a, Pair const& b) { return a.uCount < b.uCount; });

    unsigned int auLengthCounts[kMaxLength + 1];
    BuildLengthCounts(axPairs, auLengthCounts);

    // Canonical codes: shortest first, handed out from the most frequent pair
    // (the last) backwards; pair 0, the end symbol, gets the final code.
    unsigned int auCode[kNumSymbols];      // bit-reversed, ready to emit LSB first
    unsigned int auLength[kNumSymbols];
    {
        // Runs from pair 256 down to pair 0. With 255 codes of 8 bits and 2 of 9, the first take 0
        // to 254, the doubling turns 255 into 510, and pairs 1 and 0 get 510 and 511.
        // SetupCommonState repeats this numbering, so a change here must be made there too.
        unsigned int uCode = 0;
        int iPair = kNumSymbols - 1;
        for (unsigned int uLength = 1; uLength <= kMaxLength; ++uLength)
        {
            for (unsigned int n = 0; n < auLengthCounts[uLength]; ++n, --iPair, ++uCode)
            {
                auCode[axPairs[iPair].uSymbol] = ReverseBits(uCode, uLength);
                auLength[axPairs[iPair].uSymbol] = uLength;
            }
            uCode <<= 1;
        }
    }

    // Starts zeroed, so empty input leaves a compressed size of 0 and yields a header with no
    // stream, not even an end code.
    Tolva_Huffman_Package xPackage;
    xPackage.m_uUncompressedSize = size;
    for (unsigned int uLength = 1; uLength <= kMaxLength; ++uLength)
        xPackage.m_auCodeCounts[uLength - 1] = auLengthCounts[uLength];
    // Byte values go in rarest first. Pair 0 is left out because the end symbol's place is fixed:
    // it takes the last code.
    for (unsigned int p = 1; p < kNumSymbols; ++p)
        xPackage.m_acSymbols[p - 1] = static_cast<unsigned char>(axPairs[p].uSymbol);

    unsigned char* const pStream = static_cast<unsigned char*>(out) + sizeof(Tolva_Huffman_Package);
    if (size)
    {
        BitWriter xWriter{ pStream };
        for (i = 0; i < size; ++i)
            xWriter.Put(auCode[pIn[i]], auLength[pIn[i]]);
        xWriter.Put(auCode[kEndSymbol], auLength[kEndSymbol]);
        xWriter.Flush();
        xPackage.m_uCompressedSize = static_cast<unsigned int>(xWriter.pOut - pStream);
    }
    // The header goes in last because the compressed size is known only after the stream is
    // written.
    std::memcpy(out, &xPackage, sizeof xPackage);
    return static_cast<unsigned int>(sizeof xPackage) + xPackage.m_uCompressedSize;
}

bool Tolva_Huffman_Encoder::CompressToBfr(void const* data, unsigned int size, unsigned int* outSize, Tolva_Chunk_Memory_Stream& stream)
{
    // The package starts at the stream's current position. On success the position stands just
    // after the header, not after the compressed bytes, so a caller that appends has to step over
    // those itself.
    unsigned int const uPosition = stream.GetPosition();
    unsigned long long const uMaxPackage = GetMaxPackageSize(size);
    if (stream.IsReadOnly())
        return false;
    // Both the package's end in the stream and the file size reported
    // (magic included) must stay within 32 bits.
    unsigned int const uReach = uPosition > 8 ? uPosition : 8u;
    if (uMaxPackage > 0xFFFFFFFFull - uReach)
    {
        Tolva_CommandConsole::Printf("Huffman: %u bytes at %u could compress past 32-bit sizes; not compressed", size,
                                     uPosition);
        return false;
    }
    unsigned int const uMax = static_cast<unsigned int>(uMaxPackage);

    // Straight into the stream's buffer when it has room, else through a
    // scratch buffer and the stream's positional write (which grows a growable stream).
    unsigned char* pScratch = nullptr;
    unsigned char* pPackage;
    if (stream.GetBuffer() && stream.GetCapacity() - uPosition >= uMax)
        pPackage = stream.GetBuffer() + uPosition;
    else
    {
        pScratch = static_cast<unsigned char*>(std::malloc(uMax));
        if (!pScratch)
        {
            Tolva_CommandConsole::Printf("Huffman: cannot allocate %u bytes to compress", uMax);
            return false;
        }
        pPackage = pScratch;
    }
    CompressPackage(data, size, pPackage);
    // A local copy, because the scratch buffer is freed before the header fields are written to
    // the stream, and the package may lie at an unaligned position.
    Tolva_Huffman_Package xPackage;
    std::memcpy(&xPackage, pPackage, sizeof xPackage);
    bool bOk = true;
    if (pScratch)
    {
        // An empty package has no stream bytes, and the write is skipped since its result is
        // tested against 0.
        bOk = xPackage.m_uCompressedSize == 0 ||
              stream.Write(xPackage.m_uCompressedSize, pScratch + sizeof xPackage, uPosition + static_cast<unsigned int>(sizeof xPackage)) != 0;
        std::free(pScratch);
    }
    if (!bOk)
        return false;

    // The fields must go out in the order the struct holds them, because the decoder reads the
    // header back as one block. The position check below fails if the written fields do not add up
    // to sizeof xPackage.
    stream << xPackage.m_uCompressedSize << xPackage.m_uUncompressedSize;
    for (unsigned int uCount : xPackage.m_auCodeCounts)
        stream << uCount;
    bOk = stream.Write(sizeof xPackage.m_acSymbols, xPackage.m_acSymbols) == sizeof xPackage.m_acSymbols;
    bOk = bOk && stream.GetPosition() == uPosition + sizeof xPackage;
    // Counts 8 bytes for the magic although none is written here; AllocateAndCompressForTLX puts
    // it in front. The earlier failure returns leave outSize untouched.
    if (outSize)
        *outSize = 8 + static_cast<unsigned int>(sizeof xPackage) + xPackage.m_uCompressedSize;
    return bOk;
}

bool Tolva_Huffman_Encoder::AllocateAndCompressForTLX(void const* data, unsigned int size, Tolva_Huffman_CompressedFileHdr** out, unsigned int* outSize, bool)
{
    if (!out)
        return false;
    *out = nullptr;
    // Room for the worst case behind the magic. The block is not shrunk afterwards, so outSize,
    // not the allocation, tells how long the file is. On success the caller owns it and releases
    // it with free.
    unsigned long long const uCapacity = 8ull + GetMaxPackageSize(size);
    // The file is built in a stream of 32-bit positions: a capacity beyond
    // them would be cut when the stream takes it.
    if (uCapacity > 0xFFFFFFFFull)
    {
        Tolva_CommandConsole::Printf("Huffman: %u bytes could compress past 32-bit sizes; archive not compressed", size);
        return false;
    }
    auto* pFile = static_cast<Tolva_Huffman_CompressedFileHdr*>(std::malloc(uCapacity));
    if (!pFile)
    {
        Tolva_CommandConsole::Printf("Huffman: cannot allocate %llu bytes to compress an archive", uCapacity);
        return false;
    }
    std::memcpy(pFile->m_acMagic, Tolva_Decoder_Huffman_Local::kMagic, 8);
    Tolva_Chunk_Memory_Stream xStream(pFile, static_cast<unsigned int>(uCapacity));
    xStream.SetPosition(8);
    if (!CompressToBfr(data, size, outSize, xStream))
    {
        std::free(pFile);
        return false;
    }
    *out = pFile;
    return true;
}

// ---------------------------------------------------------------------------
Tolva_Huffman_Decoder::Tolva_Huffman_Decoder()
{
    // A failed allocation is not reported here; SetupCommonState finds the null table and makes
    // Begin fail. The table is kept and refilled by each Begin.
    m_puTable = static_cast<unsigned int*>(std::calloc(Tolva_Decoder_Huffman_Local::kTableSize, sizeof(unsigned int)));
}

Tolva_Huffman_Decoder::~Tolva_Huffman_Decoder()
{
    std::free(m_puTable);
    std::free(m_pFileCache);
}

bool Tolva_Huffman_Decoder::Begin(int handle)
{
    // A null m_pNext is what makes Refill read from the file handle. The header is read from
    // wherever the handle stands, and the cache is allocated at the first file Begin and then
    // reused.
    m_pNext = nullptr;
    m_iHandle = handle;
    m_bStarted = false;
    if (!m_pFileCache)
        m_pFileCache = static_cast<unsigned char*>(std::malloc(kFileCacheBytes));
    if (!m_pFileCache || !Tolva_Decoder_Raw::Read(handle, &m_xPackage, sizeof m_xPackage))
    {
        Tolva_CommandConsole::Printf("Huffman: cannot read the package header of file handle %d", handle);
        m_xPackage = Tolva_Huffman_Package();
        m_bFailed = true;
        return false;
    }
    return SetupCommonState();
}

bool Tolva_Huffman_Decoder::Begin(Tolva_Huffman_Package const* package)
{
    m_iHandle = -1;
    m_bStarted = false;
    // Only the header is copied. The compressed bytes must follow it directly in memory and stay
    // there until decoding is over, since Refill reads them in place.
    std::memcpy(&m_xPackage, package, sizeof m_xPackage);
    m_pNext = reinterpret_cast<unsigned char const*>(package) + sizeof(Tolva_Huffman_Package);
    return SetupCommonState();
}

bool Tolva_Huffman_Decoder::SetupCommonState()
{
    using namespace Tolva_Decoder_Huffman_Local;
    m_uBitBuffer = 0;
    m_uValidBits = 0;
    m_uBytesFetched = 0;
    m_uProduced = 0;
    m_uCacheRead = m_uCacheFill = 0;
    m_bFailed = false;

    // Refill takes 4 bytes at a time, so a size that is no multiple of 4 would make its count of
    // bytes left wrap below zero instead of reaching it.
    if (!m_puTable || !m_xPackage.HasValidCodeCounts() || (m_xPackage.m_uCompressedSize & 3) != 0)
    {
        Tolva_CommandConsole::Printf("Huffman: damaged package header (code counts or stream size)");
        m_bFailed = true;
        return false;
    }

    unsigned int uCode = 0;
    int iSymbol = 255;
    for (unsigned int uLength = 1; uLength <= kMaxLength; ++uLength)
    {
        for (unsigned int n = 0; n < m_xPackage.m_auCodeCounts[uLength - 1]; ++n, ++uCode)
        {
            // Length in the low byte, byte value in the next. The stored values are used from the
            // last, most frequent one down, and the code left over once iSymbol is -1 is the end
            // code.
            unsigned int const uEntry = (iSymbol >= 0) ? (uLength | (unsigned(m_xPackage.m_acSymbols[iSymbol]) << 8)) : kEndMarkerLength;
            --iSymbol;
            // A short code owns each slot whose low bits match it, whatever bits follow. Code 110
            // of 3 bits mirrors to 3 and fills slots 3, 11, 19 and so on to 2043, 256 in all.
            for (unsigned int uSlot = ReverseBits(uCode, uLength); uSlot < kTableSize; uSlot += 1u << uLength)
                m_puTable[uSlot] = uEntry;
        }
        uCode <<= 1;
    }
    m_bStarted = true;
    return true;
}

bool Tolva_Huffman_Decoder::Refill()
{
    // Call with fewer than 32 valid bits, or the new word would be shifted out of the buffer.
    // False means either that the stream is used up, which is no error, or that a file read
    // failed, which also sets m_bFailed.
    unsigned int const uLeft = m_xPackage.m_uCompressedSize - m_uBytesFetched;
    if (uLeft == 0)
        return false;
    unsigned int uWord;
    if (m_pNext)
    {
        std::memcpy(&uWord, m_pNext, 4);
        m_pNext += 4;
    }
    else
    {
        if (m_uCacheRead == m_uCacheFill)
        {
            // The cache is empty here, so uLeft is exactly what is still unread from the file.
            // Capping the request at it leaves the data behind the package for the next reader of
            // the handle.
            unsigned int const uWant = uLeft < kFileCacheBytes ? uLeft : kFileCacheBytes;
            if (!Tolva_Decoder_Raw::Read(m_iHandle, m_pFileCache, uWant))
            {
                Tolva_CommandConsole::Printf("Huffman: compressed data of file handle %d is cut short", m_iHandle);
                m_bFailed = true;
                return false;
            }
            m_uCacheRead = 0;
            m_uCacheFill = uWant;
        }
        std::memcpy(&uWord, m_pFileCache + m_uCacheRead, 4);
        m_uCacheRead += 4;
    }
    m_uBytesFetched += 4;
    m_uBitBuffer |= static_cast<unsigned long long>(uWord) << m_uValidBits;
    m_uValidBits += 32;
    return true;
}

unsigned int Tolva_Huffman_Decoder::Decompress(void* dst, unsigned int size)
{
    using namespace Tolva_Decoder_Huffman_Local;
    if (!m_bStarted || m_bFailed)
        return 0;
    // Requests are cut to what the package still owes, so output can be fetched in pieces of any
    // size and a call after the last byte answers 0.
    unsigned int const uLeft = m_xPackage.m_uUncompressedSize - m_uProduced;
    unsigned char* pOut = static_cast<unsigned char*>(dst);
    unsigned char* const pEnd = pOut + (size < uLeft ? size : uLeft);
    unsigned int const* const puTable = m_puTable;

    unsigned long long uBuffer = m_uBitBuffer;
    unsigned int uValid = m_uValidBits;
    while (pOut < pEnd)
    {
        if (uValid < 32)
        {
            // The loop works on local copies of the bit state; Refill works on the members, so
            // they are stored before the call and reloaded when it added a word.
            m_uBitBuffer = uBuffer;
            m_uValidBits = uValid;
            if (Refill())
            {
                uBuffer = m_uBitBuffer;
                uValid = m_uValidBits;
            }
        }
        // At least 32 valid bits here unless the stream is used up, so the
        // second lookup needs no refill check of its own.
        unsigned int uEntry = puTable[uBuffer & (kTableSize - 1)];
        unsigned int uLength = uEntry & 0xFF;
        // Bits beyond the valid ones read as zero and may select a code that is not fully there.
        // With 3 bits left, an 8-bit entry stops the loop. Nothing is consumed, so the check after
        // the loop can look at the same entry again.
        if (uLength > uValid)
            break;
        *pOut++ = static_cast<unsigned char>(uEntry >> 8);
        uBuffer >>= uLength;
        uValid -= uLength;
        if (pOut == pEnd)
            break;
        uEntry = puTable[uBuffer & (kTableSize - 1)];
        uLength = uEntry & 0xFF;
        if (uLength > uValid)
            break;
        *pOut++ = static_cast<unsigned char>(uEntry >> 8);
        uBuffer >>= uLength;
        uValid -= uLength;
    }
    m_uBitBuffer = uBuffer;
    m_uValidBits = uValid;

    unsigned int const uDelivered = static_cast<unsigned int>(pOut - static_cast<unsigned char*>(dst));
    m_uProduced += uDelivered;
    // Skipped after a failed file read, which has already printed its own message. An end code
    // that comes before the promised size prints nothing and sets no failure; the short count
    // returned is the only sign.
    if (pOut < pEnd && !m_bFailed && (puTable[uBuffer & (kTableSize - 1)] & 0xFF) != kEndMarkerLength)
    {
        // Ran out of bits in the middle of a code: the stream was cut or damaged.
        Tolva_CommandConsole::Printf("Huffman: bit stream ends without its end code after %u of %u bytes",
                                     m_uProduced, m_xPackage.m_uUncompressedSize);
        m_bFailed = true;
    }
    return uDelivered;
}

void Tolva_Huffman_Decoder::End()
{
    // Forgets the source without closing the handle. The table and file cache stay allocated for
    // the next Begin.
    m_bStarted = false;
    m_iHandle = -1;
    m_pNext = nullptr;
}

unsigned int Tolva_Huffman_Decoder::DecompressAll(Tolva_Huffman_Package const* package, void* dst)
{
    // dst must hold the package's full uncompressed size. A result of 0 can mean a damaged header
    // or an empty package; a result below that size means the stream ended early.
    Tolva_Huffman_Decoder xDecoder;
    if (!xDecoder.Begin(package))
        return 0;
    unsigned int const uProduced = xDecoder.Decompress(dst, package->m_uUncompressedSize);
    xDecoder.End();
    return uProduced;
}

unsigned int Tolva_Huffman_Decoder::AllocateAndDecompressAllFromTLX(Tolva_Huffman_CompressedFileHdr const* file, void** out)
{
    *out = nullptr;
    unsigned int const uSize = file->m_xPackage.m_uUncompressedSize;
    // malloc(0) may return null, which would look like a failed allocation, so an empty archive
    // still gets one byte.
    void* pBuffer = std::malloc(uSize ? uSize : 1);
    if (!pBuffer)
    {
        Tolva_CommandConsole::Printf("Huffman: cannot allocate %u bytes to decompress an archive", uSize);
        return 0;
    }
    *out = pBuffer;
    // The buffer is already in *out, so the caller has to free it even when decoding returns 0 or
    // fewer bytes than expected.
    return DecompressAll(&file->m_xPackage, pBuffer);
}
