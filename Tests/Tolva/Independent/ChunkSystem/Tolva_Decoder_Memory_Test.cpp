// Zlib and zstd decoders over archives held in memory, written by the
// engine's own compressor.
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Zlib.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZSTD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace tolva_decoder_memory_test
{

using Bytes = std::vector<unsigned char>;

// A plain archive look-alike: the magic, then compressible, varied bytes.
Bytes SampleArchive(unsigned int size, unsigned int seed)
{
    Bytes b(size);
    std::mt19937 rng(seed);
    char const* const words[] = { "HSKN", "ENTI", "BLUE", "texture", "sound", "Tamber", "\0\0\0\0" };
    unsigned int i = 0;
    while (i < size)
    {
        // Only the first four characters of a word are copied, so "texture" adds "text". The
        // modulus has to match the number of words.
        char const* w = words[rng() % 7];
        for (unsigned int k = 0; k < 4 && i < size; ++k)
            b[i++] = static_cast<unsigned char>(w[k]);
        // About one word in four is followed by a random byte, which breaks up the repeats so the
        // data is not trivially compressible.
        if (rng() % 4 == 0 && i < size)
            b[i++] = static_cast<unsigned char>(rng());
    }
    // The magic overwrites the first 8 bytes after filling, so the size stays exact. Samples
    // shorter than 8 bytes go without it.
    if (size >= 8)
        std::memcpy(b.data(), "Tolva   ", 8);
    return b;
}

// Owns the buffer that the compressor allocates and frees it when a test leaves early through an
// ASSERT. Keep it as a local and do not copy it: two copies would free the same pointer.
struct File
{
    unsigned char* p = nullptr;
    unsigned int size = 0;
    ~File() { std::free(p); }
};

// Reads until a call returns less than a full piece. The limit stops a decoder that keeps
// delivering; it is tested before each call, so the result can pass it by up to piece - 1 bytes. A
// piece of 0 would loop forever, because 0 < 0 is false and the output never grows.
Bytes DrainZlib(Tolva_Zlib_Decoder& d, unsigned int piece, unsigned int limit)
{
    Bytes out, buffer(piece);
    while (out.size() < limit)
    {
        unsigned int const n = d.Decompress(buffer.data(), piece);
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        if (n < piece)
            break;
    }
    return out;
}

TEST(Tolva_Zlib_Decoder, MemoryArchiveReadInAnyPieceSize)
{
    Bytes const plain = SampleArchive(100000, 1);
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZlib(plain.data(), unsigned(plain.size()), &f.p, &f.size));
    ASSERT_EQ(std::memcmp(f.p, "TolvaZlb", 8), 0);
    EXPECT_LT(f.size, plain.size() / 2);

    // A piece of 1 makes the decoder resume after each byte and ends on a call that returns 0,
    // while 100001 is one more than the data, so a single short call delivers everything.
    for (unsigned int piece : { 1u, 13u, 16384u, 100001u })
    {
        Tolva_Zlib_Decoder d;
        // Begin takes the address just after the 8-byte magic, which the caller has to check
        // itself.
        ASSERT_TRUE(d.Begin(f.p + 8));
        EXPECT_EQ(d.GetUncompressedSize(), plain.size());
        EXPECT_EQ(DrainZlib(d, piece, 200000), plain) << piece;
        EXPECT_FALSE(d.HasFailed());
        d.End();
    }
}

TEST(Tolva_Zlib_Decoder, DamagedOrCutStreamsEndShortWithAnError)
{
    Bytes const plain = SampleArchive(50000, 2);
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZlib(plain.data(), unsigned(plain.size()), &f.p, &f.size));

    {   // Cut: the header claims fewer compressed bytes than the stream has.
        Bytes cut(f.p, f.p + f.size);
        // The zlib file has 20 bytes before its stream. The compressed size is at offset 12 and
        // the uncompressed size at 16.
        unsigned int const half = (f.size - 20) / 2;
        std::memcpy(cut.data() + 12, &half, 4);
        Tolva_Zlib_Decoder d;
        ASSERT_TRUE(d.Begin(cut.data() + 8));
        Bytes out(plain.size());
        unsigned int const n = d.Decompress(out.data(), unsigned(out.size()));
        EXPECT_LT(n, plain.size());
        EXPECT_TRUE(d.HasFailed());
        // What was delivered before the failure must still be a correct prefix, and the call after
        // it must give nothing more.
        EXPECT_EQ(std::memcmp(out.data(), plain.data(), n), 0);
        EXPECT_EQ(d.Decompress(out.data(), 16), 0u);
    }
    {   // Damaged: bytes in the middle of the stream flipped.
        Bytes bad(f.p, f.p + f.size);
        // XOR with a nonzero value changes all 60 bytes for certain. The range starts well past
        // the 20-byte header, so Begin still succeeds and the error has to come from decoding.
        for (unsigned int i = 200; i < 260; ++i)
            bad[i] ^= 0x5A;
        Tolva_Zlib_Decoder d;
        ASSERT_TRUE(d.Begin(bad.data() + 8));
        Bytes out(plain.size());
        EXPECT_LT(d.Decompress(out.data(), unsigned(out.size())), plain.size());
        EXPECT_TRUE(d.HasFailed());
    }
    {   // Not initialised: nothing.
        Tolva_Zlib_Decoder d;
        unsigned char b[4];
        EXPECT_EQ(d.Decompress(b, 4), 0u);
    }
}

TEST(Tolva_Zlib_Decoder, StreamMustEndWithItsChecksumRightAtTheStatedSize)
{
    // Read in pieces until one comes back short: a stream that ends exactly
    // at the stated size with its checksum right is delivered whole. Any
    // other fails the decoder: its bytes are never delivered past the stated
    // size, nor in full when the checksum or the stream's end is wrong (a
    // stream ending early with its checksum right delivers what it holds).
    Bytes const plain = SampleArchive(70000, 7);
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZlib(plain.data(), unsigned(plain.size()), &f.p, &f.size));
    struct Case
    {
        char const* szName;
        bool bFlip;
        // Signed, and added to the true size of 70000: -1 states 69999, -20000 states 50000 and 1
        // states 70001.
        int iStatedMinusSize;
        // Whether all the plain bytes arrive, which is separate from success: the last case
        // delivers everything and still fails.
        bool bAllBytes;
    };
    Case const cases[] = {
        { "whole", false, 0, true },
        { "checksum changed", true, 0, false },
        { "stream longer than stated", false, -1, false },
        { "stream longer by a buffer", false, -20000, false },
        { "stream shorter than stated", false, 1, true },
    };
    // The piece size decides how the output is split when the end comes into view, so each case
    // runs with single bytes, with small and large pieces, and with one piece larger than the
    // data.
    for (Case const& xCase : cases)
        for (unsigned int const piece : { 1u, 7u, 16384u, 100000u })
        {
            SCOPED_TRACE(testing::Message() << xCase.szName << ", pieces of " << piece);
            Bytes file(f.p, f.p + f.size);
            // A zlib stream closes with its Adler-32 checksum, so flipping a bit in the last byte
            // spoils only the checksum while the data before it still decodes.
            file.back() ^= xCase.bFlip ? 0x01 : 0x00;
            unsigned int const stated = unsigned(int(plain.size()) + xCase.iStatedMinusSize);
            std::memcpy(&file[16], &stated, 4);
            bool const bWhole = !xCase.bFlip && stated == plain.size();
            Tolva_Zlib_Decoder d;
            ASSERT_TRUE(d.Begin(file.data() + 8));
            Bytes const out = DrainZlib(d, piece, 200000);
            // In the failing cases the count must stay strictly below the smaller of the two
            // sizes. With 69999 stated, at most 69998 bytes may come out, so the last bytes have
            // to be held back until the end of the stream has been checked.
            if (xCase.bAllBytes)
                EXPECT_EQ(out, plain);
            else
                EXPECT_LT(out.size(), std::min<size_t>(plain.size(), stated));
            EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin()));
            EXPECT_EQ(d.HasFailed(), !bWhole);
            unsigned char more[4];
            // Nothing further may come out, whether the stream ended well or failed.
            EXPECT_EQ(d.Decompress(more, 4), 0u);
            d.End();
        }
}

TEST(Tolva_ZSTD_Decoder, MemoryModesMatchThePlainBytes)
{
    Bytes const plain = SampleArchive(300000, 3);
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZSTD(plain.data(), unsigned(plain.size()), 3, &f.p, &f.size));
    ASSERT_EQ(std::memcmp(f.p, "TolvaZsb", 8), 0);

    struct Mode { bool noBuffer, smallBuffer; unsigned int piece; };
    // Each pairing of the two flags runs with its own piece size, from 1 byte to 65536, and all
    // must yield the same bytes.
    for (Mode m : { Mode{ false, false, 7 }, Mode{ false, true, 4096 }, Mode{ true, false, 65536 }, Mode{ true, true, 1 } })
    {
        Tolva_ZSTD_Decoder d;
        // The second argument limits the compressed data: the 0 here goes with reading the whole
        // frame, while the next test passes half the frame's size to cut it.
        ASSERT_TRUE(d.Begin(f.p + 8, 0, m.noBuffer, m.smallBuffer));
        EXPECT_EQ(d.GetUncompressedSize(), plain.size());
        Bytes out, buffer(m.piece);
        for (;;)
        {
            unsigned int const n = d.Decompress(buffer.data(), m.piece);
            out.insert(out.end(), buffer.begin(), buffer.begin() + n);
            // A short count ends the read. With pieces of 1 byte that is the call returning 0
            // after the last byte.
            if (n < m.piece)
                break;
        }
        EXPECT_EQ(out, plain) << m.noBuffer << m.smallBuffer << m.piece;
        EXPECT_FALSE(d.HasFailed());
        d.End();
    }
}

TEST(Tolva_ZSTD_Decoder, CutDataEndsShortWithAnErrorAndSingleFileFits)
{
    Bytes const plain = SampleArchive(80000, 4);
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZSTD(plain.data(), unsigned(plain.size()), 3, &f.p, &f.size));

    Tolva_ZSTD_Decoder d;
    // The zstd file has a 16-byte header, so the frame is everything after it.
    unsigned int const frame = f.size - 16;
    // The cut is made through the size argument, leaving the file's own bytes and header as they
    // were.
    ASSERT_TRUE(d.Begin(f.p + 8, frame / 2, false, true));
    Bytes out(plain.size());
    unsigned int const n = d.Decompress(out.data(), unsigned(out.size()));
    EXPECT_LT(n, plain.size());
    EXPECT_TRUE(d.HasFailed());
    EXPECT_EQ(std::memcmp(out.data(), plain.data(), n), 0);
    d.End();

    Bytes whole(plain.size());
    unsigned char* dst = whole.data();
    // This helper takes the bare frame, hence the offset of 16 and not 8. The output has exactly
    // the needed room, which must be enough.
    EXPECT_TRUE(Tolva_ZSTD_Decoder::DecompressSingleFile(f.p + 16, &dst, unsigned(whole.size()), frame));
    EXPECT_EQ(whole, plain);
    Bytes tooSmall(plain.size() - 1);
    // The pointer is passed by address, so it is set afresh for the second call. One byte too few
    // must be an error and not a silently shortened result.
    dst = tooSmall.data();
    EXPECT_FALSE(Tolva_ZSTD_Decoder::DecompressSingleFile(f.p + 16, &dst, unsigned(tooSmall.size()), frame));
    EXPECT_GT(Tolva_ZSTD_Decoder::GetMinimumOutputBufferSize(), 0u);
    EXPECT_GT(Tolva_ZSTD_Decoder::GetMinimumInputBufferSize(), 0u);
}

TEST(Tolva_ZSTD_Decoder, MemoryDataEndingCleanlyBeforeItsStatedSizeFails)
{
    // A whole, valid frame under a header that promises 1000 bytes more.
    Bytes const plain = SampleArchive(50000, 6);
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZSTD(plain.data(), unsigned(plain.size()), 3, &f.p, &f.size));
    // The uncompressed size is at offset 12 and now says 51000. The frame itself is complete, so
    // only comparing the output with the header can reveal the mismatch.
    unsigned int const stated = unsigned(plain.size()) + 1000;
    std::memcpy(f.p + 12, &stated, 4);
    for (bool const noBuffer : { false, true })
    {
        Tolva_ZSTD_Decoder d;
        ASSERT_TRUE(d.Begin(f.p + 8, 0, noBuffer, false));
        Bytes out(stated);
        // All 50000 real bytes are delivered even though the decoder then reports failure, so a
        // caller has to check HasFailed and not just look for data.
        EXPECT_EQ(d.Decompress(out.data(), stated), plain.size()) << noBuffer;
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin())) << noBuffer;
        EXPECT_TRUE(d.HasFailed()) << noBuffer;
        d.End();
    }
}

TEST(Tolva_Archive_Compressor, HeadersDescribeTheirData)
{
    Bytes const plain = SampleArchive(200000, 5);
    struct Kind { TOLVA_COMPRESSION_TYPE type; char const* magic; };
    // Each magic is exactly 8 characters. The uncompressed kind needs its three trailing spaces,
    // since 8 bytes are compared.
    for (Kind k : { Kind{ TOLVA_COMPRESSION_NONE, "Tolva   " }, Kind{ TOLVA_COMPRESSION_HUFFMAN, "TolvaCmp" }, Kind{ TOLVA_COMPRESSION_ZLIB, "TolvaZlb" },
                    Kind{ TOLVA_COMPRESSION_ZLIB_BLOCK, "TolvaZbb" }, Kind{ TOLVA_COMPRESSION_ZSTD, "TolvaZsb" } })
    {
        File f;
        ASSERT_TRUE(Tolva_Archive_Compressor::Compress(k.type, plain.data(), unsigned(plain.size()), &f.p, &f.size));
        EXPECT_EQ(std::memcmp(f.p, k.magic, 8), 0);
        EXPECT_STREQ(Tolva_Archive_Compressor::GetMagic(k.type), k.magic);
    }

    // Block file: the block area is the sum of the blocks, each block at most the block size.
    File f;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZlibBlocks(plain.data(), unsigned(plain.size()), 30000, &f.p, &f.size));
    // In a block file the size of the block area is at offset 8 and the total uncompressed size at
    // 12, with the first block at 16.
    unsigned int area, total;
    std::memcpy(&area, f.p + 8, 4);
    std::memcpy(&total, f.p + 12, 4);
    // The area counts the blocks' own 8-byte headers as well as their data, so adding the 16-byte
    // file header gives the file size.
    EXPECT_EQ(area + 16, f.size);
    EXPECT_EQ(total, plain.size());
    unsigned int at = 16, blocks = 0, sum = 0;
    while (at < f.size)
    {
        unsigned int comp, uncomp;
        std::memcpy(&comp, f.p + at, 4);
        std::memcpy(&uncomp, f.p + at + 4, 4);
        EXPECT_LE(uncomp, 30000u);
        sum += uncomp;
        // A block is its compressed size, its uncompressed size and then the compressed bytes, so
        // 8 plus the compressed size leads to the next one. Landing exactly on the file's end
        // shows the sizes chain without gaps.
        at += 8 + comp;
        ++blocks;
    }
    EXPECT_EQ(at, f.size);
    // 200000 bytes make six full blocks of 30000 and a last one of 20000.
    EXPECT_EQ(blocks, 7u);
    EXPECT_EQ(sum, plain.size());
}

}  // namespace tolva_decoder_memory_test
