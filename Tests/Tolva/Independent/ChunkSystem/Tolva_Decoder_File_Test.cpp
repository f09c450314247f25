// Compressed archives written by the engine's compressor and read back
// through the real file layer (platform files, handles, decoders, threads).
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZSTD.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZlibBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ZSTD_Decoder_Threaded.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_decoder_file_test
{

using Bytes = std::vector<unsigned char>;

// A plain archive written with the engine's chunk writer: the magic, then
// chunks of varied sizes (an index, a name and filler words), then the end marker.
Bytes PlainArchive(unsigned int chunks, unsigned int seed)
{
    std::mt19937 rng(seed);
    Tolva_Chunk_Memory_Stream out(4096u);
    out.Write(8, "Tolva   ");
    for (unsigned int i = 0; i < chunks; ++i)
    {
        out.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("SMPL")), 1, 0);
        out << i << "sample chunk";
        unsigned int const words = rng() % 300;
        for (unsigned int k = 0; k < words; ++k)
            out << static_cast<unsigned int>(rng() % 1000);
        out.WriteChunk_End();
    }
    unsigned char const end[16] = {};
    out.Write(16, end);
    return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

Bytes Noise(unsigned int size, unsigned int seed)
{
    std::mt19937 rng(seed);
    Bytes b(size);
    for (auto& c : b)
        c = static_cast<unsigned char>(rng());
    if (size >= 8)
        std::memcpy(b.data(), "Tolva   ", 8);
    return b;
}

Bytes Encode(TOLVA_COMPRESSION_TYPE type, Bytes const& plain, unsigned int blockSize = 0)
{
    unsigned char* p = nullptr;
    unsigned int size = 0;
    bool const ok = type == TOLVA_COMPRESSION_ZLIB_BLOCK && blockSize
                        ? Tolva_Archive_Compressor::CompressZlibBlocks(plain.data(), unsigned(plain.size()), blockSize, &p, &size)
                        : Tolva_Archive_Compressor::Compress(type, plain.data(), unsigned(plain.size()), &p, &size);
    EXPECT_TRUE(ok);
    Bytes file(p, p + size);
    std::free(p);
    return file;
}

// Offsets of the blocks of a "TolvaZbb" file: compressed offset (from the
// block area) and decompressed offset of each.
struct BlockInfo { unsigned int compressedOffset, blockOffset, compressedSize, uncompressedSize; };
std::vector<BlockInfo> Blocks(Bytes const& file)
{
    std::vector<BlockInfo> blocks;
    unsigned int at = 16, decompressed = 0;
    while (at + 8 <= file.size())
    {
        BlockInfo b;
        std::memcpy(&b.compressedSize, &file[at], 4);
        std::memcpy(&b.uncompressedSize, &file[at + 4], 4);
        b.compressedOffset = at - 16;
        b.blockOffset = decompressed;
        blocks.push_back(b);
        at += 8 + b.compressedSize;
        decompressed += b.uncompressedSize;
    }
    return blocks;
}

// Opens an archive raw and reads its data through the decoder in reads of
// `piece` bytes, each of which must deliver all it asks for; then a read past
// the end answers nothing and nothing has failed.
template <class Decoder>
void ReadBackInPieces(char const* name, Bytes const& plain, unsigned int piece)
{
    int const handle = Tolva_FileAccess::OpenRaw(name);
    char magic[8];
    ASSERT_TRUE(Tolva_FileAccess::Platform_ReadData(handle, magic, 8));
    Decoder decoder;
    ASSERT_TRUE(decoder.Begin(handle));
    if constexpr (requires { decoder.IsThreaded(); })
    {
        EXPECT_TRUE(decoder.IsThreaded());
    }
    Bytes out(plain.size());
    size_t at = 0;
    while (at < out.size())
    {
        unsigned int const want = unsigned(std::min<size_t>(piece, out.size() - at));
        unsigned int const got = decoder.Decompress(out.data() + at, want);
        ASSERT_EQ(got, want) << "piece " << piece << " at " << at;
        at += got;
    }
    EXPECT_TRUE(out == plain) << "piece " << piece;
    EXPECT_EQ(decoder.Decompress(out.data(), piece), 0u);
    EXPECT_FALSE(decoder.HasFailed());
    decoder.End();
    Tolva_FileAccess::Close(handle);
}

class Tolva_Decoder_File_Test : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_ZlibBlock_Decoder::Test_AllowHardware(true); }

    int OpenArchive(std::string const& name, Bytes const& file)
    {
        m_xRoots.WriteBundleFile(name, file);
        int const handle = Tolva_FileAccess::Open(name.c_str());
        EXPECT_NE(handle, -1);
        EXPECT_TRUE(Tolva_FileAccess::ProcessTolvaFileHeader(handle));
        return handle;
    }

    // Opens the archive and reads its whole body in one read, which must end
    // short at the decompressed position `stop`, every byte before it delivered.
    void ExpectWholeReadStopsAt(std::string const& name, Bytes const& file, Bytes const& plain, unsigned int stop)
    {
        int const handle = OpenArchive(name, file);
        Bytes body(plain.size() - 8);
        EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), stop);
        EXPECT_TRUE(std::equal(body.begin(), body.begin() + stop - 8, plain.begin() + 8));
        Tolva_FileAccess::Close(handle);
    }

    // Reads into body (the size of everything after the inner magic) in
    // pieces of `piece` bytes until a read fails; answers the bytes of the
    // reads that succeeded (a failed read may have delivered some after them).
    static size_t ReadBodyInto(int handle, Bytes& body, unsigned int piece)
    {
        size_t at = 0;
        while (at < body.size())
        {
            unsigned int const want = unsigned(std::min<size_t>(piece, body.size() - at));
            if (!Tolva_FileAccess::ReadData(handle, body.data() + at, int(want)))
                break;
            at += want;
        }
        return at;
    }

    // Everything after the inner magic, read in pieces of `piece` bytes until a read fails.
    static Bytes ReadBody(int handle, unsigned int piece)
    {
        Bytes out, buffer(piece);
        while (Tolva_FileAccess::ReadData(handle, buffer.data(), int(piece)))
            out.insert(out.end(), buffer.begin(), buffer.end());
        return out;
    }

    Tolva_TestContentRoots m_xRoots;
};

std::string EncodingName(::testing::TestParamInfo<TOLVA_COMPRESSION_TYPE> const& info)
{
    char const* const names[] = { "Plain", "Huffman", "Zlib", "ZlibBlock", "", "", "Zstd" };
    return names[info.param];
}

class Tolva_Decoder_AllKinds_Test : public Tolva_Decoder_File_Test, public ::testing::WithParamInterface<TOLVA_COMPRESSION_TYPE>
{
};

TEST_P(Tolva_Decoder_AllKinds_Test, ArchiveChunksReadBackThroughTheFileLayer)
{
    Bytes const plain = PlainArchive(400, 1);
    int const handle = OpenArchive("sample.tlx", Encode(GetParam(), plain));
    EXPECT_EQ(Tolva_FileAccess::GetCompressionType(handle), GetParam());
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), 8u);
    EXPECT_EQ(Tolva_FileAccess::GetDecompressedFileSize(handle), plain.size());

    Tolva_Chunk_File_Stream stream(handle);
    Tolva_Chunk_Header header;
    unsigned int chunks = 0;
    while (stream.ReadChunk_GetNextID(header))
    {
        ASSERT_TRUE(stream.ReadChunk_GetNextHeader(header, 16));
        EXPECT_EQ(header.m_uID, Tolva_ChunkID("SMPL"));
        unsigned int index = 0;
        char name[32];
        stream >> index;
        stream.ReadString(name, sizeof name);
        EXPECT_EQ(index, chunks);
        EXPECT_STREQ(name, "sample chunk");
        ASSERT_TRUE(stream.ReadChunk_End(true));
        ++chunks;
    }
    EXPECT_EQ(chunks, 400u);
    EXPECT_EQ(stream.GetState(), Tolva_Chunk_Stream::STATE_END);

    // Seeking back to the first chunk restarts decompression.
    ASSERT_TRUE(Tolva_FileAccess::SeekFile(handle, 8));
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), 8u);
    unsigned int id = 0;
    ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, &id, 4));
    EXPECT_EQ(id, Tolva_ChunkID("SMPL"));
    Tolva_FileAccess::Close(handle);
}

TEST_P(Tolva_Decoder_AllKinds_Test, AnyPieceSizeGivesTheSameBytesAndTheEndIsExact)
{
    Bytes const plain = PlainArchive(60, 2);
    Bytes const body(plain.begin() + 8, plain.end());
    Bytes const file = Encode(GetParam(), plain);
    for (unsigned int piece : { 1u, 7u, 4096u })
    {
        int const handle = OpenArchive("pieces.tlx", file);
        Bytes const got = ReadBody(handle, piece);
        EXPECT_EQ(got.size(), body.size() / piece * piece) << piece;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), body.begin())) << piece;
        Tolva_FileAccess::Close(handle);
    }
    // Exactly the whole body, then nothing more.
    int const handle = OpenArchive("pieces.tlx", file);
    Bytes whole(body.size());
    ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, whole.data(), int(whole.size())));
    EXPECT_EQ(whole, body);
    unsigned char more;
    EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, &more, 1));
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), plain.size());
    Tolva_FileAccess::Close(handle);
}

// Small and large reads, skips and forward jumps mixed, so that reads are
// served partly from bytes already decoded and partly by the decoder.
TEST_P(Tolva_Decoder_AllKinds_Test, MixedReadsSkipsAndJumpsKeepBytesAndPosition)
{
    enum Op { Read, Skip, Jump };
    struct Step { Op op; unsigned int size; };
    Step const steps[] = {
        { Read, 3 }, { Skip, 5 }, { Read, 4 }, { Jump, 100 }, { Read, 16383 }, { Read, 16384 }, { Skip, 20000 },
        { Read, 1 }, { Jump, 300000 }, { Read, 7 }, { Jump, 0 }, { Read, 40000 }, { Skip, 17 }, { Read, 4 },
    };
    Bytes const plain = PlainArchive(1000, 8);
    Bytes const file = Encode(GetParam(), plain);
    std::vector<BlockInfo> const blocks = GetParam() == TOLVA_COMPRESSION_ZLIB_BLOCK ? Blocks(file) : std::vector<BlockInfo>();
    int const handle = OpenArchive("mixed.tlx", file);
    unsigned int at = 8;
    Bytes got(plain.size());
    for (Step const& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "at " << at << ", step of " << step.size);
        ASSERT_LT(at + step.size, plain.size());
        if (step.op == Read)
        {
            ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, got.data(), int(step.size)));
            EXPECT_EQ(std::memcmp(got.data(), plain.data() + at, step.size), 0);
        }
        else if (step.op == Skip)
            ASSERT_TRUE(Tolva_FileAccess::SkipData(handle, int(step.size)));
        else
        {
            unsigned int const target = at + step.size;
            BlockInfo block = { 0, 0, 0, 0 };
            for (BlockInfo const& b : blocks)
                if (b.blockOffset <= target)
                    block = b;
            ASSERT_TRUE(Tolva_FileAccess::SeekFileCompressed(handle, target, block.compressedOffset, block.blockOffset));
        }
        at += step.size;
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), at);
    }
    // A decoder's read past the end delivers the rest, and the position counts
    // only that (a plain file's failed read takes nothing).
    unsigned int const last = GetParam() == TOLVA_COMPRESSION_NONE ? unsigned(plain.size()) - at : unsigned(got.size());
    EXPECT_EQ(Tolva_FileAccess::ReadData(handle, got.data(), int(last)), GetParam() == TOLVA_COMPRESSION_NONE);
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), plain.size());
    EXPECT_EQ(std::memcmp(got.data(), plain.data() + at, plain.size() - at), 0);
    Tolva_FileAccess::Close(handle);
}

TEST_P(Tolva_Decoder_AllKinds_Test, CutFilesFailTheirReadsWithoutHanging)
{
    Bytes const plain = PlainArchive(300, 3);
    Bytes file = Encode(GetParam(), plain);
    file.resize(file.size() * 2 / 3);
    m_xRoots.WriteBundleFile("cut.tlx", file);
    int const handle = Tolva_FileAccess::Open("cut.tlx");
    ASSERT_NE(handle, -1);
    if (Tolva_FileAccess::ProcessTolvaFileHeader(handle))
    {
        Bytes body(plain.size() - 8);
        EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
        EXPECT_LT(Tolva_FileAccess::GetFilePosition(handle), plain.size());
        // A decoder that met the cut delivers nothing more (a plain file's
        // failed read took nothing, so its bytes are still there).
        unsigned char more[16];
        if (GetParam() != TOLVA_COMPRESSION_NONE)
        {
            EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, more, 16));
        }
    }
    Tolva_FileAccess::Close(handle);
}

INSTANTIATE_TEST_SUITE_P(Encodings, Tolva_Decoder_AllKinds_Test,
                         ::testing::Values(TOLVA_COMPRESSION_NONE, TOLVA_COMPRESSION_HUFFMAN, TOLVA_COMPRESSION_ZLIB, TOLVA_COMPRESSION_ZLIB_BLOCK,
                                           TOLVA_COMPRESSION_ZSTD),
                         EncodingName);

// ---------------------------------------------------------------------------
// Block files decoded on the calling thread: skips and jumps.
TEST_F(Tolva_Decoder_File_Test, BlockSkipPassesWholeBlocksWithoutInflatingThem)
{
    Tolva_ZlibBlock_Decoder::Test_AllowHardware(false);
    Bytes const plain = PlainArchive(500, 4);
    Bytes file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 8192);
    std::vector<BlockInfo> const blocks = Blocks(file);
    ASSERT_GT(blocks.size(), 4u);
    // Wreck the streams of the first two blocks: a skip over them must not notice.
    for (int b = 0; b < 2; ++b)
        for (unsigned int i = 0; i < blocks[b].compressedSize; ++i)
            file[16 + blocks[b].compressedOffset + 8 + i] = 0xFF;
    m_xRoots.WriteBundleFile("blocks.tlx", file);

    int const handle = Tolva_FileAccess::OpenRaw("blocks.tlx");
    ASSERT_NE(handle, -1);
    char magic[8];
    ASSERT_TRUE(Tolva_FileAccess::Platform_ReadData(handle, magic, 8));
    Tolva_ZlibBlock_Decoder decoder;
    ASSERT_TRUE(decoder.Begin(handle));
    EXPECT_FALSE(decoder.IsThreaded());
    unsigned int const twoBlocks = blocks[0].uncompressedSize + blocks[1].uncompressedSize;
    EXPECT_EQ(decoder.Skip(twoBlocks), twoBlocks);
    unsigned char first[64];
    ASSERT_EQ(decoder.Decompress(first, 64), 64u);
    EXPECT_EQ(std::memcmp(first, plain.data() + twoBlocks, 64), 0);
    EXPECT_FALSE(decoder.HasFailed());

    // A skip that ends inside a block inflates that block.
    unsigned int const target = blocks[3].blockOffset + 100;
    EXPECT_EQ(decoder.Skip(target - decoder.GetPosition()), target - (twoBlocks + 64));
    ASSERT_EQ(decoder.Decompress(first, 64), 64u);
    EXPECT_EQ(std::memcmp(first, plain.data() + target, 64), 0);
    decoder.End();
    Tolva_FileAccess::Close(handle);
}

TEST_F(Tolva_Decoder_File_Test, SeekCompressedLandsOnTheSequentialBytes)
{
    Bytes const plain = PlainArchive(600, 5);
    Bytes const file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 10000);
    std::vector<BlockInfo> const blocks = Blocks(file);
    ASSERT_GT(blocks.size(), 6u);
    BlockInfo const& later = blocks[5];
    unsigned int const target = later.blockOffset + 1234;

    for (bool threaded : { false, true })
    {
        Tolva_ZlibBlock_Decoder::Test_AllowHardware(threaded);
        int const handle = OpenArchive("seek.tlx", file);
        unsigned char bytes[32];
        ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, bytes, 32));   // somewhere before the target
        ASSERT_TRUE(Tolva_FileAccess::SeekFileCompressed(handle, target, later.compressedOffset, later.blockOffset)) << threaded;
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), target);
        ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, bytes, 32));
        EXPECT_EQ(std::memcmp(bytes, plain.data() + target, 32), 0) << threaded;
        // The inline decoder can jump back too; the threaded reader only goes forward.
        BlockInfo const& earlier = blocks[1];
        EXPECT_EQ(Tolva_FileAccess::SeekFileCompressed(handle, earlier.blockOffset + 8, earlier.compressedOffset, earlier.blockOffset), !threaded);
        if (!threaded)
        {
            ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, bytes, 32));
            EXPECT_EQ(std::memcmp(bytes, plain.data() + earlier.blockOffset + 8, 32), 0);
        }
        Tolva_FileAccess::Close(handle);
    }
}

// ---------------------------------------------------------------------------
// The threaded readers.
TEST_F(Tolva_Decoder_File_Test, BlockReaderWrapsBothRingsAndTakesBlocksOverHalfARing)
{
    struct Case { char const* what; Bytes plain; unsigned int blockSize; };
    Case const cases[] = {
        // Output blocks of ~1.94 MiB: the fourth straddles the end of the 6 MiB output ring.
        { "straddling", PlainArchive(9000, 6), 0x1F0000 },
        // Incompressible 3.5 MiB blocks: each needs more than half the compressed ring.
        { "large blocks", Noise(3 * 0x380000 + 1000, 7), 0x380000 },
    };
    for (Case const& c : cases)
    {
        int const handle = OpenArchive("big.tlx", Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, c.plain, c.blockSize));
        Bytes body(c.plain.size() - 8);
        ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size()))) << c.what;
        EXPECT_TRUE(std::equal(body.begin(), body.end(), c.plain.begin() + 8)) << c.what;
        unsigned char more;
        EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, &more, 1));
        Tolva_FileAccess::Close(handle);
    }
}

TEST_F(Tolva_Decoder_File_Test, ClosingAfterTheFirstBytesStopsTheThreads)
{
    Bytes const plain = Noise(12 << 20, 8);
    for (TOLVA_COMPRESSION_TYPE type : { TOLVA_COMPRESSION_ZLIB_BLOCK, TOLVA_COMPRESSION_ZSTD })
    {
        Bytes const file = Encode(type, plain);
        for (int round = 0; round < 3; ++round)
        {
            int const handle = OpenArchive("close.tlx", file);
            unsigned char first[16];
            ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, first, 16));
            EXPECT_EQ(std::memcmp(first, plain.data() + 8, 16), 0);
            Tolva_FileAccess::Close(handle);   // must return with both threads gone
        }
        // Closing right after the header, before any read.
        int const handle = OpenArchive("close.tlx", file);
        Tolva_FileAccess::Close(handle);
    }
}

TEST_F(Tolva_Decoder_File_Test, ZstdArchiveOfExactlyTwoMebibytes)
{
    // Incompressible data, then a skippable frame that pads the zstd data to
    // exactly two 1 MiB read chunks.
    Bytes const plain = Noise(1900000, 9);
    Bytes file = Encode(TOLVA_COMPRESSION_ZSTD, plain);
    unsigned int const frame = unsigned(file.size()) - 16;
    ASSERT_LT(frame + 8, 0x200000u);
    unsigned int const padding = 0x200000 - frame - 8;
    unsigned int const skippableMagic = 0x184D2A50;
    file.insert(file.end(), reinterpret_cast<unsigned char const*>(&skippableMagic), reinterpret_cast<unsigned char const*>(&skippableMagic) + 4);
    file.insert(file.end(), reinterpret_cast<unsigned char const*>(&padding), reinterpret_cast<unsigned char const*>(&padding) + 4);
    file.insert(file.end(), padding, 0);
    unsigned int const compressed = 0x200000;
    std::memcpy(&file[8], &compressed, 4);

    int const handle = OpenArchive("two.tlx", file);
    Bytes body(plain.size() - 8);
    ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
    EXPECT_TRUE(std::equal(body.begin(), body.end(), plain.begin() + 8));
    Tolva_FileAccess::Close(handle);
}

TEST_F(Tolva_Decoder_File_Test, ZstdReadPastTheEndReturnsWhatRemained)
{
    Bytes const plain = PlainArchive(2000, 10);
    m_xRoots.WriteBundleFile("tail.tlx", Encode(TOLVA_COMPRESSION_ZSTD, plain));
    int const handle = Tolva_FileAccess::OpenRaw("tail.tlx");
    char magic[8];
    ASSERT_TRUE(Tolva_FileAccess::Platform_ReadData(handle, magic, 8));
    Tolva_ZSTD_Decoder decoder;
    ASSERT_TRUE(decoder.Begin(handle));
    Bytes out(plain.size() + 5000);
    EXPECT_EQ(decoder.Decompress(out.data(), 100), 100u);
    EXPECT_EQ(decoder.Decompress(out.data() + 100, unsigned(out.size()) - 100), plain.size() - 100);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    EXPECT_EQ(decoder.Decompress(out.data(), 10), 0u);
    EXPECT_FALSE(decoder.HasFailed());
    decoder.End();
    Tolva_FileAccess::Close(handle);
}

TEST_F(Tolva_Decoder_File_Test, ZstdReadsOfEverySizeClassReadBackExactly)
{
    // Reads that find no output ready are either filled by the decompress
    // thread (64 KiB and more) or wait for output in the ring (less); one
    // read of the whole archive is larger than the output ring, so the
    // thread must go on decoding into the ring while it fills that read.
    Bytes const plain = Noise(10 << 20, 31);
    m_xRoots.WriteBundleFile("sizes.tlx", Encode(TOLVA_COMPRESSION_ZSTD, plain));
    for (unsigned int const piece : { unsigned(plain.size()), 0x10000u, 0xFFFFu, 300001u })
        ReadBackInPieces<Tolva_ZSTD_Decoder>("sizes.tlx", plain, piece);
}

TEST_F(Tolva_Decoder_File_Test, ZstdReadHandedOverWhileTheRingIsFullReadsBackExactly)
{
    // The decompress thread has filled the output ring and waits for room
    // when a read larger than the ring arrives: it must fill that read from
    // the ring and go on decoding, not wait for room the read never gives.
    Bytes const plain = Noise(10 << 20, 33);
    m_xRoots.WriteBundleFile("full.tlx", Encode(TOLVA_COMPRESSION_ZSTD, plain));
    int const handle = Tolva_FileAccess::OpenRaw("full.tlx");
    unsigned char header[16];
    ASSERT_TRUE(Tolva_FileAccess::Platform_ReadData(handle, header, 16));
    unsigned int sizes[2];
    std::memcpy(sizes, header + 8, 8);
    Tolva_ZSTD_Decoder_Threaded threaded;
    ASSERT_TRUE(threaded.Begin(handle, sizes[0], sizes[1]));
    // Waits on state: the ring holds so much that the thread cannot go on.
    while (threaded.GetOutputAvail() <= Tolva_ZSTD_Decoder_Threaded::kOutputRingSize - Tolva_ZSTD_Decoder_Threaded::kBlockMax)
        std::this_thread::yield();
    Bytes out(plain.size());
    ASSERT_EQ(threaded.ConsumeOutput(out.data(), unsigned(out.size())), out.size());
    EXPECT_TRUE(out == plain);
    EXPECT_FALSE(threaded.HasFailed());
    threaded.End();
    Tolva_FileAccess::Close(handle);
}

TEST_F(Tolva_Decoder_File_Test, BlockReadsOfEverySizeClassReadBackExactly)
{
    // One read of the whole archive (larger than the output ring: the loader
    // takes output while blocks go on into the ring), block-aligned reads,
    // reads a byte short of and past a block, and an odd size after which
    // every read starts inside a block.
    Bytes const plain = Noise(10 << 20, 32);
    m_xRoots.WriteBundleFile("bsizes.tlx", Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 0x10000));
    for (unsigned int const piece : { unsigned(plain.size()), 0x10000u, 0x30000u, 0xFFFFu, 0x10001u, 300001u })
        ReadBackInPieces<Tolva_ZlibBlock_Decoder>("bsizes.tlx", plain, piece);
}

TEST_F(Tolva_Decoder_File_Test, ZstdDecoderServesArchiveAfterArchive)
{
    // One decoder (its rings and threads kept between archives): an archive
    // left with both threads blocked on full rings, a damaged one, then whole
    // ones, each read back exactly.
    Bytes const big = Noise(12 << 20, 12);
    Bytes const plain = PlainArchive(2000, 13);
    Bytes damaged = Encode(TOLVA_COMPRESSION_ZSTD, plain);
    for (size_t i = 16 + 200; i < damaged.size(); i += 3)
        damaged[i] ^= 0x5C;
    m_xRoots.WriteBundleFile("big.tlx", Encode(TOLVA_COMPRESSION_ZSTD, big));
    m_xRoots.WriteBundleFile("damaged.tlx", damaged);
    m_xRoots.WriteBundleFile("whole.tlx", Encode(TOLVA_COMPRESSION_ZSTD, plain));

    Tolva_ZSTD_Decoder decoder;
    auto const begin = [&](char const* name) {
        int const handle = Tolva_FileAccess::OpenRaw(name);
        char magic[8];
        EXPECT_TRUE(Tolva_FileAccess::Platform_ReadData(handle, magic, 8));
        EXPECT_TRUE(decoder.Begin(handle));
        return handle;
    };
    for (int round = 0; round < 2; ++round)
    {
        int handle = begin("big.tlx");
        Bytes out(big.size());
        // Rings full behind these bytes: the threads wait for room and slots.
        ASSERT_EQ(decoder.Decompress(out.data(), 4096), 4096u);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 4096, big.begin()));
        decoder.End();
        Tolva_FileAccess::Close(handle);

        handle = begin("damaged.tlx");
        EXPECT_LT(decoder.Decompress(out.data(), unsigned(plain.size())), plain.size());
        EXPECT_TRUE(decoder.HasFailed());
        decoder.End();
        Tolva_FileAccess::Close(handle);

        handle = begin("whole.tlx");
        ASSERT_EQ(decoder.Decompress(out.data(), unsigned(plain.size())), plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
        EXPECT_FALSE(decoder.HasFailed());
        decoder.End();
        Tolva_FileAccess::Close(handle);
    }
}

// One zstd frame of the plain bytes, compressed with the given window (log 2),
// with or without a checksum.
Bytes ZstdFrame(unsigned char const* plain, size_t size, int windowLog, bool checksum)
{
    Bytes frame(ZSTD_compressBound(size));
    ZSTD_CCtx* const context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 3);
    ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLog);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, checksum ? 1 : 0);
    size_t const got = ZSTD_compress2(context, frame.data(), frame.size(), plain, size);
    ZSTD_freeCCtx(context);
    EXPECT_FALSE(ZSTD_isError(got));
    frame.resize(ZSTD_isError(got) ? 0 : got);
    return frame;
}

// A skippable frame holding size bytes.
Bytes SkippableFrame(unsigned int size)
{
    Bytes frame(8 + size, 0xA5);
    unsigned int const words[2] = { 0x184D2A5E, size };
    std::memcpy(frame.data(), words, 8);
    return frame;
}

// A "TolvaZsb" file around the zstd data, stating the plain size.
Bytes ZsbFile(Bytes const& data, size_t plainSize)
{
    Bytes file(16);
    std::memcpy(file.data(), "TolvaZsb", 8);
    unsigned int const sizes[2] = { unsigned(data.size()), unsigned(plainSize) };
    std::memcpy(&file[8], sizes, 8);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// A "TolvaZsb" file of several zstd frames, each of the given plain bytes
// compressed with the given window (log 2).
Bytes ZstdFrames(Bytes const& plain, std::vector<std::pair<size_t, int>> const& frames, bool checksum = false)
{
    Bytes data;
    size_t at = 0;
    for (auto const& [size, windowLog] : frames)
    {
        Bytes const frame = ZstdFrame(plain.data() + at, size, windowLog, checksum);
        data.insert(data.end(), frame.begin(), frame.end());
        at += size;
    }
    return ZsbFile(data, plain.size());
}

TEST_F(Tolva_Decoder_File_Test, ZstdBlocksReferringBackOverTheRingsEndAndWideWindowsReadBackExactly)
{
    // A mebibyte of noise repeated with a few changes, so most blocks copy
    // from a mebibyte back, across the output ring's end more than once. A
    // short first frame puts the second one's blocks off the ring's block
    // grid, so blocks run past the ring's end.
    Bytes const noise = Noise(1 << 20, 21);
    Bytes plain;
    for (unsigned int copy = 0; copy < 11; ++copy)
    {
        plain.insert(plain.end(), noise.begin(), noise.end());
        plain[plain.size() - 1 - copy * 997] ^= 0x33;
    }
    size_t const first = 77777;
    // A 2 MiB window fits the ring; a 16 MiB one does not, and that frame is
    // decoded with a history of its own. With checksums each frame's latest
    // output is held back a block (or a step) behind the decoding.
    for (bool const checksum : { false, true })
        for (int const windowLog : { 21, 24 })
        {
            SCOPED_TRACE(testing::Message() << "window 2^" << windowLog << (checksum ? ", checksums" : ""));
            Bytes const file = ZstdFrames(plain, { { first, 17 }, { plain.size() - first, windowLog } }, checksum);
            int const handle = OpenArchive("far.tlx", file);
            Bytes const body = ReadBody(handle, 100000);
            ASSERT_EQ(body.size(), (plain.size() - 8) / 100000 * 100000);
            EXPECT_TRUE(std::equal(body.begin(), body.end(), plain.begin() + 8));
            Tolva_FileAccess::Close(handle);
        }
}

TEST_F(Tolva_Decoder_File_Test, ZstdDataEndingCleanlyBeforeItsStatedSizeFails)
{
    // A whole, valid frame under a header that promises 1000 bytes more.
    Bytes const plain = PlainArchive(2000, 13);
    Bytes file = Encode(TOLVA_COMPRESSION_ZSTD, plain);
    unsigned int stated = 0;
    std::memcpy(&stated, &file[12], 4);
    ASSERT_EQ(stated, plain.size());
    stated += 1000;
    std::memcpy(&file[12], &stated, 4);
    m_xRoots.WriteBundleFile("short.tlx", file);
    int const handle = Tolva_FileAccess::OpenRaw("short.tlx");
    char magic[8];
    ASSERT_TRUE(Tolva_FileAccess::Platform_ReadData(handle, magic, 8));
    Tolva_ZSTD_Decoder decoder;
    ASSERT_TRUE(decoder.Begin(handle));
    Bytes out(stated);
    EXPECT_EQ(decoder.Decompress(out.data(), stated), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    EXPECT_TRUE(decoder.HasFailed());
    decoder.End();
    Tolva_FileAccess::Close(handle);
}

TEST_F(Tolva_Decoder_File_Test, DamagedThreadedArchivesEndShort)
{
    Bytes const plain = PlainArchive(3000, 11);
    {
        // A block that claims more than the reader's ring can hold.
        Bytes file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 65536);
        std::vector<BlockInfo> const blocks = Blocks(file);
        ASSERT_GT(blocks.size(), 3u);
        unsigned int const huge = 0x700000;
        std::memcpy(&file[16 + blocks[3].compressedOffset + 4], &huge, 4);
        int const handle = OpenArchive("huge.tlx", file);
        Bytes body(plain.size() - 8);
        EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), blocks[3].blockOffset);
        Tolva_FileAccess::Close(handle);
    }
    // A block whose stream is garbage stops the pipeline after the blocks
    // before it, whichever inflate thread claims it and wherever it falls in
    // the window of blocks in flight.
    // The whole body in one read, block-sized reads and reads that start
    // inside blocks: the bytes before the damaged block are all delivered.
    for (unsigned int const damaged : { 2u, 3u, 10u })
        for (unsigned int const piece : { 0u, 0x10000u, 0x18000u })
        {
            SCOPED_TRACE(testing::Message() << "damaged " << damaged << " piece " << piece);
            Bytes file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 65536);
            std::vector<BlockInfo> const blocks = Blocks(file);
            ASSERT_GT(blocks.size(), damaged + 1);
            for (unsigned int i = 0; i < blocks[damaged].compressedSize; ++i)
                file[16 + blocks[damaged].compressedOffset + 8 + i] ^= 0xA7;
            int const handle = OpenArchive("garbage.tlx", file);
            Bytes body(plain.size() - 8);
            EXPECT_LT(ReadBodyInto(handle, body, piece ? piece : unsigned(body.size())), body.size());
            EXPECT_EQ(Tolva_FileAccess::GetFilePosition(handle), blocks[damaged].blockOffset);
            EXPECT_TRUE(std::equal(body.begin(), body.begin() + blocks[damaged].blockOffset - 8, plain.begin() + 8));
            Tolva_FileAccess::Close(handle);
        }
    {
        // zstd data that does not decode.
        Bytes file = Encode(TOLVA_COMPRESSION_ZSTD, plain);
        for (size_t i = 16 + 200; i < file.size(); i += 3)
            file[i] ^= 0x5C;
        m_xRoots.WriteBundleFile("zbad.tlx", file);
        int const handle = Tolva_FileAccess::Open("zbad.tlx");
        if (Tolva_FileAccess::ProcessTolvaFileHeader(handle))
        {
            Bytes body(plain.size() - 8);
            EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
        }
        Tolva_FileAccess::Close(handle);
    }
}

// Reads the zstd data of a "TolvaZsb" file from memory, as the texture
// loader does: the bytes delivered before the decoder stopped.
Bytes ReadZsbFromMemory(Bytes const& file, bool& failed)
{
    Tolva_ZSTD_Decoder decoder;
    Bytes out;
    failed = !decoder.Begin(file.data() + 8, unsigned(file.size()) - 16, false, false);
    unsigned char piece[4096];
    while (!failed)
    {
        unsigned int const got = decoder.Decompress(piece, sizeof piece);
        out.insert(out.end(), piece, piece + got);
        if (got < sizeof piece)
            break;
    }
    failed = failed || decoder.HasFailed();
    decoder.End();
    return out;
}

TEST_F(Tolva_Decoder_File_Test, ZstdSkippableFramesOfAnySizeAnywhereAreSkipped)
{
    // Skippable frames before the first frame, between every two and after
    // the last: empty, of a few bytes (a size word before each frame, as a
    // parallel compressor writes them), and larger than a read chunk, so the
    // reader steps over chunks it has not read yet. The threaded reader
    // reads every such file as the plain bytes, as does the memory decoder.
    Bytes const plain = PlainArchive(2500, 14);
    size_t const third = plain.size() / 3;
    std::vector<Bytes> frames;
    for (size_t at = 0; at < plain.size(); at += third)
        frames.push_back(ZstdFrame(plain.data() + at, std::min(third, plain.size() - at), 17, false));
    ASSERT_GE(frames.size(), 3u);
    for (unsigned int const skippable : { 0u, 1u, 4u, 5000u, 0x180000u })
    {
        SCOPED_TRACE(testing::Message() << "skippable frames of " << skippable << " bytes");
        Bytes data = SkippableFrame(skippable);
        for (Bytes const& frame : frames)
        {
            data.insert(data.end(), frame.begin(), frame.end());
            Bytes const skip = SkippableFrame(skippable);
            data.insert(data.end(), skip.begin(), skip.end());
        }
        Bytes const file = ZsbFile(data, plain.size());
        m_xRoots.WriteBundleFile("skippable.tlx", file);
        for (unsigned int const piece : { unsigned(plain.size()), 4096u, 0x10000u })
            ReadBackInPieces<Tolva_ZSTD_Decoder>("skippable.tlx", plain, piece);
        bool failed = true;
        EXPECT_TRUE(ReadZsbFromMemory(file, failed) == plain);
        EXPECT_FALSE(failed);
    }
    {
        // A skippable frame after the first frame that claims one byte more
        // than the data holds: the read stops where it begins.
        Bytes data = frames[0];
        size_t rest = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            rest += frames[i].size();
        Bytes const skip = SkippableFrame(unsigned(rest) + 1);
        data.insert(data.end(), skip.begin(), skip.begin() + 8);
        for (size_t i = 1; i < frames.size(); ++i)
            data.insert(data.end(), frames[i].begin(), frames[i].end());
        Bytes const file = ZsbFile(data, plain.size());
        ExpectWholeReadStopsAt("cutskip.tlx", file, plain, unsigned(third));
        bool failed = false;
        ReadZsbFromMemory(file, failed);
        EXPECT_TRUE(failed);
    }
}

// The blocks of the zstd frame at `at` in the data: where each block's
// content starts, its size in the data, its type and the checksum's place.
struct ZstdBlock { size_t content, size; unsigned int type; };
std::vector<ZstdBlock> ZstdBlocksOf(Bytes const& data, size_t at, size_t& checksumAt)
{
    std::vector<ZstdBlock> blocks;
    // The frame header: magic, descriptor, window byte unless single-segment,
    // dictionary id and content size of the widths the descriptor names.
    unsigned int const descriptor = data[at + 4];
    bool const single = descriptor >> 5 & 1;
    unsigned int const dictionaryBytes[4] = { 0, 1, 2, 4 }, sizeBytes[4] = { single ? 1u : 0u, 2, 4, 8 };
    at += 5 + (single ? 0 : 1) + dictionaryBytes[descriptor & 3] + sizeBytes[descriptor >> 6];
    for (bool last = false; !last && at + 3 <= data.size();)
    {
        unsigned int const header = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
        last = header & 1;
        ZstdBlock const block = { at + 3, (header >> 1 & 3) == 1 ? 1u : header >> 3, header >> 1 & 3 };
        blocks.push_back(block);
        at = block.content + block.size;
    }
    checksumAt = at;
    return blocks;
}

TEST_F(Tolva_Decoder_File_Test, ZstdReadTakingInTheEndOfAFrameWithABadChecksumFails)
{
    // Incompressible data, so its blocks are stored raw and only the frame's
    // checksum can tell a changed byte. Whichever byte changed, the read
    // that takes in the frame's end fails; a changed last block or checksum
    // is never delivered (every byte delivered is right). A frame whose
    // window fits the output ring is decoded block by block, a wider one
    // streamed, here with its checksum at or across the start of a 1 MiB
    // read chunk, so it is not at hand when the last block is.
    struct Layout
    {
        char const* szName;
        unsigned int uChecksumAt;
        int iWindowLog;
    };
    Layout const layouts[] = {
        { "window in the ring", 1500000u, 20 },
        { "streamed, checksum at a chunk's start", 5u << 20, 23 },
        { "streamed, checksum across a chunk's start", (5u << 20) - 2, 23 },
    };
    enum Damage { kNone, kRawBlock, kLastBlock, kChecksum };
    for (Layout const& layout : layouts)
    {
        // Plain bytes sized to put the checksum where the layout wants it.
        Bytes plain, data;
        std::vector<ZstdBlock> blocks;
        size_t checksumAt = 0;
        for (size_t size = layout.uChecksumAt; checksumAt != layout.uChecksumAt; size += layout.uChecksumAt - checksumAt)
        {
            plain = Noise(unsigned(size), 40);
            data = ZstdFrame(plain.data(), plain.size(), layout.iWindowLog, true);
            blocks = ZstdBlocksOf(data, 0, checksumAt);
            ASSERT_GT(checksumAt, layout.uChecksumAt / 2);
        }
        SCOPED_TRACE(layout.szName);
        ASSERT_GT(blocks.size(), 4u);
        ASSERT_EQ(checksumAt + 4, data.size());
        ZstdBlock const& middle = blocks[blocks.size() / 2];
        ASSERT_EQ(middle.type, 0u) << "a raw block";
        ASSERT_EQ(blocks.back().type, 0u) << "a raw last block";
        for (Damage const damage : { kNone, kRawBlock, kLastBlock, kChecksum })
        {
            Bytes damaged = data;
            if (damage == kRawBlock)
                damaged[middle.content + middle.size / 2] ^= 0x10;
            else if (damage == kLastBlock)
                damaged[blocks.back().content + blocks.back().size - 1] ^= 0x10;
            else if (damage == kChecksum)
                damaged[checksumAt + 1] ^= 0x10;
            Bytes const file = ZsbFile(damaged, plain.size());
            for (unsigned int const piece : { unsigned(plain.size()) - 8, 4096u, 0x10000u })
            {
                SCOPED_TRACE(testing::Message() << "damage " << damage << ", pieces of " << piece);
                int const handle = OpenArchive("checked.tlx", file);
                Bytes body(plain.size() - 8);
                size_t const read = ReadBodyInto(handle, body, piece);
                unsigned int const delivered = Tolva_FileAccess::GetFilePosition(handle) - 8;
                Tolva_FileAccess::Close(handle);
                EXPECT_EQ(read == body.size(), damage == kNone);
                if (damage == kRawBlock)
                    continue;
                EXPECT_TRUE(std::equal(body.begin(), body.begin() + delivered, plain.begin() + 8));
                if (damage != kNone)
                {
                    EXPECT_LE(delivered + 8, plain.size() - blocks.back().size);
                }
            }
            bool failed = false;
            ReadZsbFromMemory(file, failed);
            EXPECT_EQ(failed, damage != kNone);
        }
    }
}

// A zlib header of the given first byte and flag bits, its check bits made right.
void PutZlibHeader(unsigned char* block, unsigned char cmf, unsigned char flags)
{
    block[0] = cmf;
    block[1] = static_cast<unsigned char>(flags + (31 - (cmf * 256u + flags) % 31) % 31);
}

TEST_F(Tolva_Decoder_File_Test, BlocksWithABrokenZlibWrapperStopTheReader)
{
    // The block reader checks each block's zlib header and checksum itself;
    // a block whose deflate data is intact but whose wrapper is not stops
    // the pipeline exactly as a damaged stream does.
    Bytes const plain = PlainArchive(3000, 11);
    struct Case
    {
        char const* szName;
        void (*pfnBreak)(unsigned char* block, unsigned int size);
    };
    Case const cases[] = {
        { "checksum changed", [](unsigned char* b, unsigned int n) { b[n - 1] ^= 0x01; } },
        { "checksum bytes reversed", [](unsigned char* b, unsigned int n) { std::reverse(b + n - 4, b + n); } },
        { "check bits wrong", [](unsigned char* b, unsigned int) { b[1] ^= 0x01; } },
        { "preset dictionary", [](unsigned char* b, unsigned int) { PutZlibHeader(b, b[0], 0x20); } },
        { "window wider than 4 KiB", [](unsigned char* b, unsigned int) { PutZlibHeader(b, 0x78, 0x00); } },
        { "not deflate", [](unsigned char* b, unsigned int) { PutZlibHeader(b, 0x47, 0x00); } },
    };
    for (Case const& xCase : cases)
        for (unsigned int const damaged : { 1u, 3u })
        {
            SCOPED_TRACE(testing::Message() << xCase.szName << ", block " << damaged);
            Bytes file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 65536);
            std::vector<BlockInfo> const blocks = Blocks(file);
            ASSERT_GT(blocks.size(), damaged + 1);
            xCase.pfnBreak(&file[16 + blocks[damaged].compressedOffset + 8], blocks[damaged].compressedSize);
            ExpectWholeReadStopsAt("wrapper.tlx", file, plain, blocks[damaged].blockOffset);
        }
}

// The file with a block replaced by the given blocks (stored bytes: zlib
// header, deflate data and checksum; uncompressed size), the block area's
// size made to match.
Bytes WithBlocksInstead(Bytes const& file, BlockInfo const& block, std::vector<std::pair<Bytes, unsigned int>> const& replacements)
{
    Bytes out(file.begin(), file.begin() + 16 + block.compressedOffset);
    for (auto const& [stored, uncompressedSize] : replacements)
    {
        unsigned int const sizes[2] = { unsigned(stored.size()), uncompressedSize };
        out.insert(out.end(), reinterpret_cast<unsigned char const*>(sizes), reinterpret_cast<unsigned char const*>(sizes) + 8);
        out.insert(out.end(), stored.begin(), stored.end());
    }
    out.insert(out.end(), file.begin() + 16 + block.compressedOffset + 8 + block.compressedSize, file.end());
    unsigned int const area = unsigned(out.size()) - 16;
    std::memcpy(&out[8], &area, 4);
    return out;
}

TEST_F(Tolva_Decoder_File_Test, BlocksWhoseDeflateDataDoesNotFillTheWrapperStopTheReader)
{
    // Blocks too short for a zlib header and checksum, a wrapper with no
    // deflate data, deflate data cut short and bytes between the deflate
    // end and the checksum: each stops the pipeline at that block, the
    // blocks before it delivered. An empty block (a final empty deflate
    // block, the checksum of nothing) is whole and reads through.
    Bytes const plain = PlainArchive(3000, 11);
    Bytes const file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 65536);
    std::vector<BlockInfo> const blocks = Blocks(file);
    unsigned int const damaged = 2;
    ASSERT_GT(blocks.size(), damaged + 1);
    BlockInfo const& block = blocks[damaged];
    unsigned char const* const stored = &file[16 + block.compressedOffset + 8];
    Bytes const header(stored, stored + 2), deflate(stored + 2, stored + block.compressedSize - 4),
        checksum(stored + block.compressedSize - 4, stored + block.compressedSize);
    auto const join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (Bytes const& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    struct Case
    {
        char const* szName;
        Bytes xStored;
    };
    Case const cases[] = {
        { "no bytes", {} },
        { "five bytes", join({ header, Bytes(checksum.begin(), checksum.begin() + 3) }) },
        { "header and checksum only", join({ header, checksum }) },
        { "deflate data cut short", join({ header, Bytes(deflate.begin(), deflate.begin() + deflate.size() / 2), checksum }) },
        { "bytes after the deflate end", join({ header, deflate, Bytes(2, 0), checksum }) },
    };
    for (Case const& xCase : cases)
    {
        SCOPED_TRACE(xCase.szName);
        ExpectWholeReadStopsAt("short.tlx", WithBlocksInstead(file, block, { { xCase.xStored, block.uncompressedSize } }), plain, block.blockOffset);
    }
    // An empty block put in front of the block: nothing changes.
    Bytes const empty = join({ header, Bytes{ 0x03, 0x00 }, Bytes{ 0, 0, 0, 1 } });
    Bytes const withEmpty = WithBlocksInstead(file, block, { { empty, 0 }, { join({ header, deflate, checksum }), block.uncompressedSize } });
    int const handle = OpenArchive("empty.tlx", withEmpty);
    Bytes body(plain.size() - 8);
    ASSERT_TRUE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
    EXPECT_TRUE(std::equal(body.begin(), body.end(), plain.begin() + 8));
    Tolva_FileAccess::Close(handle);
}

TEST_F(Tolva_Decoder_File_Test, ThreadedReadersSayWhyOnceByTheTimeTheReadEnds)
{
    // The reader threads leave the console line to the loading thread: it
    // is there when the failing read returns, once, and closing adds none.
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandConsole_TestSupport::ClearStore();
    Bytes const plain = PlainArchive(3000, 11);
    Bytes zstd = Encode(TOLVA_COMPRESSION_ZSTD, plain);
    for (size_t i = zstd.size() / 2; i < zstd.size(); i += 3)   // past the inner header
        zstd[i] ^= 0x5C;
    Bytes block = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 65536);
    std::vector<BlockInfo> const blocks = Blocks(block);
    ASSERT_GT(blocks.size(), 3u);
    for (unsigned int i = 0; i < blocks[3].compressedSize; ++i)
        block[16 + blocks[3].compressedOffset + 8 + i] ^= 0xA7;
    struct Case
    {
        char const* szName;
        Bytes const* pxFile;
        wchar_t const* wszPrefix;
    };
    for (Case const& xCase : { Case{ "zbad.tlx", &zstd, L"ZSTD: " }, Case{ "bbad.tlx", &block, L"ZlibBlock reader: " } })
    {
        SCOPED_TRACE(xCase.szName);
        auto const Said = [&] {
            unsigned int uCount = 0;
            for (std::wstring const& xLine : Tolva_CommandConsole_TestSupport::TakeLines())
                uCount += xLine.rfind(xCase.wszPrefix, 0) == 0;
            return uCount;
        };
        int const handle = OpenArchive(xCase.szName, *xCase.pxFile);
        Bytes body(plain.size() - 8);
        EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())));
        EXPECT_EQ(Said(), 1u);
        Tolva_FileAccess::Close(handle);
        EXPECT_EQ(Said(), 0u);
    }
    Tolva_CommandConsole::Shutdown();
}

// A "TolvaZlb" file of the plain bytes in stored deflate blocks behind
// `empty` empty ones, so a test decides where the end marker and checksum
// fall against the decoder's input reads and output buffer. stated is the
// header's uncompressed size; flip changes a bit of the checksum.
Bytes StoredZlibFile(Bytes const& plain, unsigned int empty, unsigned int stated, bool flip)
{
    Bytes stream(2);
    PutZlibHeader(stream.data(), 0x58, 0x00);   // deflate, 8 KiB window
    for (unsigned int i = 0; i < empty; ++i)
        stream.insert(stream.end(), { 0x00, 0x00, 0x00, 0xFF, 0xFF });
    size_t at = 0;
    do
    {
        unsigned int const n = unsigned(std::min<size_t>(plain.size() - at, 0xFFFF));
        bool const last = at + n == plain.size();
        stream.insert(stream.end(), { static_cast<unsigned char>(last), static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                      static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8) });
        stream.insert(stream.end(), plain.begin() + long(at), plain.begin() + long(at + n));
        at += n;
    } while (at < plain.size());
    unsigned int const adler = unsigned(adler32(1, plain.data(), unsigned(plain.size()))) ^ (flip ? 0x100u : 0u);
    stream.insert(stream.end(), { static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
                                  static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler) });
    Bytes file(20);
    std::memcpy(file.data(), "TolvaZlb", 8);
    unsigned int const sizes[2] = { unsigned(stream.size()), stated };
    std::memcpy(&file[12], sizes, 8);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

TEST_F(Tolva_Decoder_File_Test, ZlibReadReachingTheStatedSizeChecksTheStreamsEnd)
{
    // The end marker and checksum right behind one of the decoder's 8 KiB
    // input reads (1637 empty blocks) or inside one, the data ending with
    // the 16 KiB output buffer or not. A read that reaches the stated size
    // succeeds only when the stream ends there with its checksum right, and
    // nothing is read past the stated size.
    struct Case
    {
        char const* szName;
        bool bFlip;
        int iStatedMinusSize;
        bool bWhole;
    };
    Case const cases[] = {
        { "whole", false, 0, true },
        { "checksum changed", true, 0, false },
        { "stream longer than stated", false, -1, false },
        { "stream shorter than stated", false, 1, false },
    };
    for (unsigned int const empty : { 0u, 1u, 1636u, 1637u, 1638u })
        for (unsigned int const size : { 8185u, 16384u, 16392u, 40000u })
            for (Case const& xCase : cases)
            {
                SCOPED_TRACE(testing::Message() << xCase.szName << ", " << empty << " empty blocks, " << size << " bytes");
                Bytes const plain = Noise(size, size + empty);
                unsigned int const stated = unsigned(int(size) + xCase.iStatedMinusSize);
                m_xRoots.WriteBundleFile("stored.tlx", StoredZlibFile(plain, empty, stated, xCase.bFlip));
                int const handle = Tolva_FileAccess::Open("stored.tlx");
                // A small file's damage may already fail its inner header.
                if (Tolva_FileAccess::ProcessTolvaFileHeader(handle))
                {
                    Bytes body(stated - 8);
                    EXPECT_EQ(Tolva_FileAccess::ReadData(handle, body.data(), int(body.size())), xCase.bWhole);
                    unsigned int const got = Tolva_FileAccess::GetFilePosition(handle);
                    EXPECT_TRUE(std::equal(body.begin(), body.begin() + (got - 8), plain.begin() + 8));
                    unsigned char more = 0;
                    EXPECT_FALSE(Tolva_FileAccess::ReadData(handle, &more, 1));
                }
                else
                    EXPECT_FALSE(xCase.bWhole);
                Tolva_FileAccess::Close(handle);
            }
}

TEST_F(Tolva_Decoder_File_Test, FindZlibBlockNamesTheBlockOfAPosition)
{
    Bytes const plain = PlainArchive(300, 12);
    Bytes const file = Encode(TOLVA_COMPRESSION_ZLIB_BLOCK, plain, 5000);
    std::vector<BlockInfo> const blocks = Blocks(file);
    ASSERT_GT(blocks.size(), 3u);
    for (unsigned int position : { 0u, 4999u, 5000u, 12345u, unsigned(plain.size()) - 1 })
    {
        unsigned int compressedOffset = 0, blockOffset = 0;
        ASSERT_TRUE(Tolva_Archive_Compressor::FindZlibBlock(file.data(), unsigned(file.size()), position, &compressedOffset, &blockOffset));
        BlockInfo const& b = blocks[position / 5000];
        EXPECT_EQ(compressedOffset, b.compressedOffset) << position;
        EXPECT_EQ(blockOffset, b.blockOffset) << position;
    }
    unsigned int c, o;
    EXPECT_FALSE(Tolva_Archive_Compressor::FindZlibBlock(file.data(), unsigned(file.size()), unsigned(plain.size()), &c, &o));
    EXPECT_FALSE(Tolva_Archive_Compressor::FindZlibBlock(plain.data(), unsigned(plain.size()), 0, &c, &o));
}

}  // namespace tolva_decoder_file_test
