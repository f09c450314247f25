/*
 * Runs byte buffers through the Huffman encoder and decoder and inspects the package between the
 * two. A package is a 308-byte header, holding sizes, code counts and the symbol list, followed by
 * the compressed stream, and the tests read or damage the header by casting the raw bytes to its
 * struct. Begin has to accept a package before Decompress yields data. Later tests cover the
 * whole-file form, which puts 8 bytes of magic in front, writing into chunk streams, and the size
 * limits. Inputs come from fixed seeds, so a failure can be repeated.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace tolva_decoder_huffman_test
{

using Bytes = std::vector<unsigned char>;

Bytes Compress(Bytes const& in)
{
    // The buffer starts at the worst-case size and is cut to the returned count, so package.size()
    // in the tests is the true package size.
    Bytes out(Tolva_Huffman_Encoder::GetMaxPackageSize(unsigned(in.size())));
    unsigned int const n = Tolva_Huffman_Encoder::CompressPackage(in.data(), unsigned(in.size()), out.data());
    EXPECT_LE(n, out.size());
    out.resize(n);
    return out;
}

// The result points into the vector's own storage, so it holds only while that vector lives and is
// not resized.
Tolva_Huffman_Package const* AsPackage(Bytes const& b) { return reinterpret_cast<Tolva_Huffman_Package const*>(b.data()); }

Bytes Decompress(Bytes const& package, unsigned int room)
{
    // The spare byte keeps data() on real storage even for a room of 0. The resize below drops it
    // along with any unfilled tail, so comparing the result with the input checks length and
    // content together.
    Bytes out(room + 1, 0xEE);
    Tolva_Huffman_Decoder decoder;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns Bytes.
    EXPECT_TRUE(decoder.Begin(AsPackage(package)));
    out.resize(decoder.Decompress(out.data(), room));
    return out;
}

// Lengths count from 1 while the array counts from 0: length 8 reads entry 7. A length of 0 would
// index out of range.
unsigned int CodesOfLength(Tolva_Huffman_Package const& p, unsigned int length) { return p.m_auCodeCounts[length - 1]; }

// Every byte value must occur in the list. With 256 entries a duplicate necessarily leaves another
// value unmarked, so this one check catches both faults.
bool SymbolListIsPermutation(Tolva_Huffman_Package const& p)
{
    bool seen[256] = {};
    for (unsigned char c : p.m_acSymbols)
        seen[c] = true;
    return std::all_of(std::begin(seen), std::end(seen), [](bool b) { return b; });
}

// Byte k turns up with probability p(1-p)^k, so a larger p gives a steeper distribution and a
// smaller p a flatter one. Draws above 255 are clamped, since the cast would otherwise wrap them
// to small, frequent values.
Bytes Geometric(unsigned int size, double p, unsigned int seed)
{
    std::mt19937 rng(seed);
    std::geometric_distribution<int> dist(p);
    Bytes b(size);
    for (auto& c : b)
        c = static_cast<unsigned char>(std::min(dist(rng), 255));
    return b;
}

TEST(Tolva_Huffman, EmptyInputIsTheHeaderAlone)
{
    Bytes const package = Compress({});
    // No stream bytes follow the header here, although the worst-case bound for size 0 is 4 bytes.
    // The counts and symbol list must still be valid so that Begin accepts the package.
    ASSERT_EQ(package.size(), 308u);
    Tolva_Huffman_Package const& p = *AsPackage(package);
    EXPECT_EQ(p.m_uCompressedSize, 0u);
    EXPECT_EQ(p.m_uUncompressedSize, 0u);
    EXPECT_TRUE(p.HasValidCodeCounts());
    EXPECT_TRUE(SymbolListIsPermutation(p));
    EXPECT_TRUE(Decompress(package, 16).empty());
}

TEST(Tolva_Huffman, RoundTripsOverManyDistributions)
{
    std::mt19937 rng(7);
    std::vector<Bytes> inputs;
    inputs.push_back(Bytes(1, 'x'));
    inputs.push_back(Bytes(5000, 'A'));                       // one repeated byte
    // With p = 0.5, byte k has a share of 1/2^(k+1) and would ideally take k+1 bits, so byte 11
    // already asks for 12.
    for (double p : { 0.5, 0.3, 0.05 })                       // skewed: forces the 11-bit limit
        inputs.push_back(Geometric(20000, p, unsigned(p * 100)));
    Bytes uniform(70001);
    for (auto& c : uniform)
        c = static_cast<unsigned char>(rng());
    inputs.push_back(uniform);
    Bytes fibonacci;                                          // worst case for code length
    // Byte s occurs as often as the matching Fibonacci number: 1, 1, 2, 3, 5 and so on, 121392
    // bytes in all. Each merge in a plain Huffman build then adds one more level, so 24 symbols
    // could reach codes of 23 bits, far past the limit of 11.
    for (unsigned int s = 0, f0 = 1, f1 = 1; s < 24; ++s)
    {
        fibonacci.insert(fibonacci.end(), f0, static_cast<unsigned char>(s));
        unsigned int const f2 = f0 + f1;
        f0 = f1;
        f1 = f2;
    }
    inputs.push_back(fibonacci);

    for (Bytes const& in : inputs)
    {
        Bytes const package = Compress(in);
        Tolva_Huffman_Package const& p = *AsPackage(package);
        EXPECT_TRUE(p.HasValidCodeCounts()) << in.size();
        EXPECT_TRUE(SymbolListIsPermutation(p));
        // The stream is made of whole 32-bit words, whatever the number of bits used.
        EXPECT_EQ(p.m_uCompressedSize % 4, 0u);
        EXPECT_EQ(package.size(), 308u + p.m_uCompressedSize);
        EXPECT_EQ(Decompress(package, unsigned(in.size())), in) << in.size();
    }
}

TEST(Tolva_Huffman, DistinctBytesGetEightOrNineBitCodes)
{
    Bytes in(256);
    for (unsigned int i = 0; i < 256; ++i)
        in[i] = static_cast<unsigned char>(255 - i);
    Bytes const package = Compress(in);
    Tolva_Huffman_Package const& p = *AsPackage(package);
    // 257 codes are counted, one more than there are byte values. A code that fills its space
    // exactly must then have 255 codes of 8 bits and 2 of 9: 255/256 + 2/512 = 1.
    EXPECT_EQ(CodesOfLength(p, 8) + CodesOfLength(p, 9), 257u);
    EXPECT_EQ(Decompress(package, 256), in);
}

TEST(Tolva_Huffman, PiecewiseDecodingMatchesOneCall)
{
    Bytes const in = Geometric(30000, 0.2, 3);
    Bytes const package = Compress(in);
    // Codes do not line up with the output pieces, so the decoder has to keep its bit position
    // between calls. A piece of 7 also leaves a remainder: 4285 full pieces and then 5 bytes.
    for (unsigned int piece : { 1u, 7u, 4096u })
    {
        Tolva_Huffman_Decoder decoder;
        ASSERT_TRUE(decoder.Begin(AsPackage(package)));
        Bytes out;
        Bytes buffer(piece);
        // Only a count of 0 ends the loop; a short last piece is still appended. Reaching the end
        // this way must not count as a failure, which is checked below.
        while (unsigned int n = decoder.Decompress(buffer.data(), piece))
            out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        EXPECT_EQ(out, in) << piece;
        EXPECT_FALSE(decoder.HasFailed());
        decoder.End();
    }
}

TEST(Tolva_Huffman, RequestBeyondTheDataStopsAtItsEnd)
{
    Bytes const in = { 'a', 'b', 'a', 'c', 'a', 'a' };
    Bytes const package = Compress(in);
    EXPECT_TRUE(SymbolListIsPermutation(*AsPackage(package)));
    Bytes const out = Decompress(package, 100);
    EXPECT_EQ(out, in);

    // A decoder is reused across packages without reallocating its table.
    Tolva_Huffman_Decoder decoder;
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(decoder.Begin(AsPackage(package)));
        unsigned char buffer[16];
        EXPECT_EQ(decoder.Decompress(buffer, sizeof buffer), in.size());
        // Once the data is used up, a further call gives 0 and does not start again from the
        // beginning.
        EXPECT_EQ(decoder.Decompress(buffer, sizeof buffer), 0u);
        decoder.End();
    }
}

TEST(Tolva_Huffman, DamagedPackagesFailCleanly)
{
    Bytes const in = Geometric(4000, 0.1, 11);
    Bytes const good = Compress(in);

    // Counts that over-fill the code space are refused at Begin.
    Bytes overfull = good;
    // Entry 0 counts the 1-bit codes, and one more of them claims half of the whole code space on
    // top of a code that was already full.
    reinterpret_cast<Tolva_Huffman_Package*>(overfull.data())->m_auCodeCounts[0] += 1;
    Tolva_Huffman_Decoder decoder;
    EXPECT_FALSE(decoder.Begin(AsPackage(overfull)));
    unsigned char out[64];
    // After a refused Begin the decoder yields nothing, yet it can be given another package
    // without a call to End, as the steps below do.
    EXPECT_EQ(decoder.Decompress(out, sizeof out), 0u);

    // Counts that under-fill it as well.
    Bytes underfull = good;
    auto* p = reinterpret_cast<Tolva_Huffman_Package*>(underfull.data());
    for (unsigned int& c : p->m_auCodeCounts)
        c = 0;
    // The total stays at 257 so that only the fill is wrong: 257 codes of 11 bits cover 257 of
    // 2048 slots, about an eighth.
    p->m_auCodeCounts[10] = 257;
    EXPECT_FALSE(decoder.Begin(AsPackage(underfull)));

    // A stream cut short delivers what it holds and reports the damage.
    Bytes truncated = good;
    auto* t = reinterpret_cast<Tolva_Huffman_Package*>(truncated.data());
    t->m_uCompressedSize /= 2;
    // Half of a multiple of 4 need not be one itself: 2004 halves to 1002, which is rounded down
    // to 1000 to keep whole words.
    t->m_uCompressedSize &= ~3u;
    truncated.resize(308 + t->m_uCompressedSize);
    // The code counts are untouched, so Begin accepts the package and the damage shows only while
    // decoding.
    ASSERT_TRUE(decoder.Begin(AsPackage(truncated)));
    Bytes decoded(in.size());
    unsigned int const n = decoder.Decompress(decoded.data(), unsigned(decoded.size()));
    EXPECT_LT(n, in.size());
    EXPECT_GT(n, 0u);
    EXPECT_TRUE(decoder.HasFailed());
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + n, in.begin()));
}

TEST(Tolva_Huffman, WholeFileHelpers)
{
    Bytes const in = Geometric(12345, 0.15, 5);
    Tolva_Huffman_CompressedFileHdr* file = nullptr;
    unsigned int size = 0;
    ASSERT_TRUE(Tolva_Huffman_Encoder::AllocateAndCompressForTLX(in.data(), unsigned(in.size()), &file, &size));
    EXPECT_EQ(std::memcmp(file->m_acMagic, "TolvaCmp", 8), 0);
    // 316 is the 8 bytes of magic plus the 308-byte package header.
    EXPECT_EQ(size, 316u + file->m_xPackage.m_uCompressedSize);

    void* out = nullptr;
    ASSERT_EQ(Tolva_Huffman_Decoder::AllocateAndDecompressAllFromTLX(file, &out), in.size());
    EXPECT_EQ(std::memcmp(out, in.data(), in.size()), 0);
    // Both buffers belong to the caller and are released with std::free.
    std::free(out);
    std::free(file);
}

TEST(Tolva_Huffman, CompressToBfrWritesThePackageAtTheStreamsPosition)
{
    Bytes const in = Geometric(5000, 0.2, 9);
    Bytes const direct = Compress(in);

    // A growable stream takes it through its positional write.
    Tolva_Chunk_Memory_Stream grow(16u);
    // Four bytes go in first so that the package has to land at offset 4 and not at the start of
    // the buffer.
    grow << 0xABCDu;
    unsigned int size = 0;
    ASSERT_TRUE(Tolva_Huffman_Encoder::CompressToBfr(in.data(), unsigned(in.size()), &size, grow));
    // The reported size is 8 more than the package, the length of the magic in a whole file,
    // though no magic is written to the stream.
    EXPECT_EQ(size, 8 + direct.size());
    // The position does not mark the end of the package. The compressed data lies after it, so the
    // end is found by adding the compressed size.
    EXPECT_EQ(grow.GetPosition(), 4u + 308u);   // just after the header
    EXPECT_EQ(std::memcmp(grow.GetBuffer() + 4, direct.data(), direct.size()), 0);

    // A fixed stream with room takes it in place; one without room refuses it.
    Bytes fixed(direct.size() + 1024);
    Tolva_Chunk_Memory_Stream room(fixed.data(), unsigned(fixed.size()));
    ASSERT_TRUE(Tolva_Huffman_Encoder::CompressToBfr(in.data(), unsigned(in.size()), nullptr, room));
    EXPECT_EQ(std::memcmp(fixed.data(), direct.data(), direct.size()), 0);
    // 100 bytes cannot hold even the 308-byte header.
    Bytes small(100);
    Tolva_Chunk_Memory_Stream noRoom(small.data(), unsigned(small.size()));
    EXPECT_FALSE(Tolva_Huffman_Encoder::CompressToBfr(in.data(), unsigned(in.size()), nullptr, noRoom));
    // The pointer to const picks the read-only constructor, so the write is refused although the
    // view spans as many bytes as the package.
    Tolva_Chunk_Memory_Stream readOnly(static_cast<void const*>(direct.data()), unsigned(direct.size()));
    EXPECT_FALSE(Tolva_Huffman_Encoder::CompressToBfr(in.data(), unsigned(in.size()), nullptr, readOnly));
}

// The bounds are worked in 64 bits and answered in 64 bits: from about 3 GB
// of input they pass 4 GB, and a 32-bit answer would wrap to a small buffer.
// The largest inputs whose bounds still fit 32 bits, and the first past them,
// are checked by value; the compressors refuse the latter before they touch
// the input or allocate anything.
TEST(Tolva_Huffman, SizeBoundsDoNotWrapAndOversizedInputsAreRefused)
{
    struct Bound
    {
        unsigned int uSize;
        unsigned long long uStream;
    };
    // The stream bound is 11 bits for each of size + 1 codes, rounded up to 32-bit words. Size 31
    // gives 32 * 11 = 352 bits, exactly 11 words or 44 bytes; size 0 still needs one word. For
    // 0xBA2E8B9F the bits come to 2^35 - 32, which is 2^32 - 4 bytes, and one more input byte tips
    // it to 2^32.
    Bound const axBounds[] = {
        {0u, 4ull},
        {31u, 44ull},
        {0xBA2E8AB9u, 0xFFFFFEC0ull}, // the largest whole file (8 + 308 + stream) that fits 32 bits
        {0xBA2E8B9Fu, 0xFFFFFFFCull}, // the largest stream that fits 32 bits
        {0xBA2E8BA0u, 0x100000000ull},
        {0xFFFFFFFFu, 4ull * ((11ull * 0x100000000ull + 31) / 32)},
    };
    for (Bound const& xBound : axBounds)
    {
        EXPECT_EQ(Tolva_Huffman_Encoder::GetMaxStreamSize(xBound.uSize), xBound.uStream) << xBound.uSize;
        EXPECT_EQ(Tolva_Huffman_Encoder::GetMaxPackageSize(xBound.uSize), 308ull + xBound.uStream) << xBound.uSize;
    }
    // 0xFFFFFEC0 + 308 + 8 is 0xFFFFFFFC, the last multiple of 4 below 2^32. The next input size
    // adds a word and reaches 2^32 itself.
    EXPECT_LE(8ull + Tolva_Huffman_Encoder::GetMaxPackageSize(0xBA2E8AB9u), 0xFFFFFFFFull);
    EXPECT_GT(8ull + Tolva_Huffman_Encoder::GetMaxPackageSize(0xBA2E8ABAu), 0xFFFFFFFFull);

    // Only a few bytes behind the pointer: a refusal must come first.
    Bytes const in(64, 7);
    for (unsigned int uSize : {0xBA2E8ABAu, 0xFFFFFFFFu})
    {
        Tolva_Huffman_CompressedFileHdr* file = nullptr;
        // An arbitrary marker: finding it unchanged shows that a refusal leaves the size output
        // alone.
        unsigned int size = 123;
        EXPECT_FALSE(Tolva_Huffman_Encoder::AllocateAndCompressForTLX(in.data(), uSize, &file, &size)) << uSize;
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(size, 123u);

        Tolva_Chunk_Memory_Stream grow(16u);
        // Two words put the position at 8, so the check below can tell an untouched stream from
        // one that was rewound or written to.
        grow << 0xABCDu << 0xABCDu;
        EXPECT_FALSE(Tolva_Huffman_Encoder::CompressToBfr(in.data(), uSize, &size, grow)) << uSize;
        EXPECT_EQ(grow.GetPosition(), 8u);
        EXPECT_EQ(size, 123u);
    }
}

}  // namespace tolva_decoder_huffman_test
