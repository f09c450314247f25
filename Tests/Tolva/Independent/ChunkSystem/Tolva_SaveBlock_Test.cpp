/*
 * Exercises the byte buffers that hold a saved archive, first on their own and then beneath the
 * chunk streams that write and read records. Bytes go in through AddData, patches and the
 * terminator, and come back from a read position the block itself keeps, so a second pass needs
 * RestartRead. Plain blocks can put the magic in at construction; compressed ones get it from
 * Clear(true), which the tests call before adding data. The parameterised tests run once with zlib
 * and once with Huffman, and the deflate settings are static, shared by all compressed blocks.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_CompressedSaveBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tolva_saveblock_test
{

using Bytes = std::vector<unsigned char>;

// Drains a block from its start, wherever an earlier reader stopped. ReadData may return less than
// piece on the last round, so only the n bytes delivered are appended, and a return of 0 ends the
// loop. The result includes the magic and, if one was added, the 16 byte terminator.
Bytes ReadAll(Tolva_SaveBlock_Base const& block, unsigned int piece)
{
    block.RestartRead();
    Bytes out, buffer(piece);
    while (unsigned int n = block.ReadData(buffer.data(), piece))
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    return out;
}

// The length is given because the magic has no terminating zero: in a block the next data follows
// directly after its 8 bytes.
std::string Magic(char const* p) { return std::string(p, 8); }

// Chunk-like content: compressible, but not trivially.
Bytes SaveContent(unsigned int size, unsigned int seed)
{
    std::mt19937 rng(seed);
    Bytes b(size);
    // In every 64 bytes the first 16 are random values from 0 to 7 and the other 48 repeat a 12
    // letter text by position: at i = 20, 20 % 64 is not below 16, so the byte is letter 20 % 12 =
    // 8, a 't'. The same seed gives the same bytes on each run.
    for (unsigned int i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>((i % 64 < 16) ? rng() % 8 : "ENTIposition"[i % 12]);
    return b;
}

TEST(Tolva_SaveBlock, StaticBlocksStartWithTheMagicWhenTheyCan)
{
    Tolva_StaticSaveBlock block(64);
    EXPECT_EQ(block.GetSpaceUsed(), 8u);
    EXPECT_EQ(block.GetBytesWritten(), 8u);
    EXPECT_EQ(block.GetSpaceLeft(), 56u);
    EXPECT_EQ(Magic(block.GetStartPtr()), "Tolva   ");
    EXPECT_EQ(reinterpret_cast<unsigned long long>(block.GetStartPtr()) % 16, 0u);

    // Four bytes cannot hold the 8 byte magic, so the block starts empty instead of with part of
    // it, and all four bytes stay usable.
    Tolva_StaticSaveBlock tiny(4);
    EXPECT_EQ(tiny.GetSpaceUsed(), 0u);
    EXPECT_EQ(tiny.GetSpaceLeft(), 4u);

    Tolva_StaticSaveBlock none(-5);
    EXPECT_EQ(none.GetSpaceLeft(), 0u);
    EXPECT_FALSE(none.AddData("x", 1));
}

TEST(Tolva_SaveBlock, FullStaticBlockRefusesWholeWritesAndKeepsWhatItHas)
{
    Tolva_StaticSaveBlock block(32);
    EXPECT_TRUE(block.AddData("0123456789", 10));
    // 8 bytes of magic and 10 digits leave 32 - 18 = 14. A write of 16 must store nothing at all,
    // or the count below would move past 18.
    EXPECT_FALSE(block.AddData("abcdefghijklmnop", 16));   // 14 left
    EXPECT_EQ(block.GetBytesWritten(), 18u);
    EXPECT_EQ(block.GetAccessPointer(15), nullptr);
    EXPECT_EQ(block.GetAccessPointer(-1), nullptr);
    // GetAccessPointer claims the bytes it hands out: asking for exactly the 14 left succeeds and
    // fills the block, though nothing has been written through the pointer. A write of no bytes
    // still succeeds on the full block.
    char* p = block.GetAccessPointer(14);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(block.GetSpaceLeft(), 0u);
    EXPECT_FALSE(block.AddTolvaTerminator());
    EXPECT_TRUE(block.AddData("", 0));

    // The read covers the 14 claimed bytes too. Their content was never set here, so only bytes 8
    // to 17 are compared.
    Bytes const all = ReadAll(block, 5);
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(std::string(all.begin() + 8, all.begin() + 18), "0123456789");
}

TEST(Tolva_SaveBlock, TerminatorPatchTruncateAndReadBack)
{
    Tolva_StaticSaveBlock block(256);
    EXPECT_TRUE(block.AddData("HSKN\0\0\0\0", 8));
    EXPECT_TRUE(block.AddData("payload!", 8));
    unsigned int const size = 16;
    // Offsets count from the start of the block, magic included: 8 for the magic and 4 for the
    // chunk id give 12. A patch overwrites and leaves the byte count alone, and it must lie wholly
    // within the 24 bytes written so far, so 22 + 4 = 26 is refused.
    EXPECT_TRUE(block.AddPatchData(&size, 4, 12));            // the chunk's size word
    EXPECT_FALSE(block.AddPatchData(&size, 4, 22));           // past the bytes written
    // Added in 32 bits, 0xFFFFFFFE + 4 wraps to 2, which would look like a valid end; the range
    // check has to hold against that.
    EXPECT_FALSE(block.AddPatchData(&size, 4, 0xFFFFFFFE));
    EXPECT_TRUE(block.AddTolvaTerminator());
    EXPECT_EQ(block.GetBytesWritten(), 40u);

    Bytes const all = ReadAll(block, 7);
    ASSERT_EQ(all.size(), 40u);
    unsigned int patched;
    std::memcpy(&patched, all.data() + 12, 4);
    EXPECT_EQ(patched, 16u);
    for (unsigned int i = 24; i < 40; ++i)
        EXPECT_EQ(all[i], 0) << i;

    // Reading past the end returns what was left; skipping likewise.
    block.RestartRead();
    char buffer[64];
    EXPECT_EQ(block.SkipData(30), 30u);
    EXPECT_EQ(block.ReadData(buffer, 64), 10u);
    EXPECT_EQ(block.GetBytesRead(), 40u);
    EXPECT_EQ(block.ReadData(buffer, 1), 0u);

    block.Truncate(8);
    block.RestartRead();
    EXPECT_EQ(block.ReadData(buffer, 64), 8u);
    EXPECT_EQ(Magic(buffer), "Tolva   ");
    block.Truncate(100);   // more than used: nothing happens
    EXPECT_EQ(block.GetBytesWritten(), 8u);

    block.Clear(false);
    EXPECT_EQ(block.GetBytesWritten(), 0u);
    block.Clear(true);
    EXPECT_EQ(block.GetBytesWritten(), 8u);
}

TEST(Tolva_SaveBlock, ExternalBlockOverACallersBuffer)
{
    char buffer[64];
    std::memset(buffer, 'z', sizeof buffer);
    {
        // With 0 bytes in use the block begins a new save and writes the magic over the caller's
        // buffer. With a count above 0, as for the loaded block further down, the buffer's content
        // is kept as it is.
        Tolva_ExternalStaticSaveBlock block(buffer, 64, 0);
        EXPECT_EQ(block.GetBytesWritten(), 8u);
        EXPECT_EQ(Magic(buffer), "Tolva   ");
        EXPECT_TRUE(block.AddData("abcd", 4));
    }
    EXPECT_EQ(std::string(buffer + 8, 4), "abcd");   // not freed, still there

    // A loaded save: 12 bytes already hold data.
    Tolva_ExternalStaticSaveBlock loaded(buffer, 64, 12);
    Bytes const all = ReadAll(loaded, 64);
    EXPECT_EQ(std::string(all.begin(), all.end()), std::string("Tolva   abcd"));

    struct Case { char* buffer; int size, used; };
    // No buffer, no size, more bytes in use than the size, and a negative count: each gives a
    // block with no room that refuses writes, instead of one that could run outside the memory.
    for (Case c : { Case{ nullptr, 64, 0 }, Case{ buffer, 0, 0 }, Case{ buffer, 8, 9 }, Case{ buffer, 8, -1 } })
    {
        Tolva_ExternalStaticSaveBlock bad(c.buffer, c.size, c.used);
        EXPECT_EQ(bad.GetSpaceLeft(), 0u);
        EXPECT_EQ(bad.GetBytesWritten(), 0u);
        EXPECT_FALSE(bad.AddData("x", 1));
    }
    Tolva_ExternalStaticSaveBlock eight(buffer, 8, 0);
    EXPECT_EQ(eight.GetBytesWritten(), 0u);   // a magic needs room for more than itself

    EXPECT_TRUE(eight.SetBuffer(buffer, 64, 4));
    EXPECT_EQ(eight.GetBytesWritten(), 4u);
    // A refused SetBuffer does not fall back to the buffer set before: the block had 60 bytes free
    // and now reports none.
    EXPECT_FALSE(eight.SetBuffer(buffer, 64, 65));
    EXPECT_EQ(eight.GetSpaceLeft(), 0u);
}

TEST(Tolva_SaveBlock, GrowableBlockDoublesPastItsMinimum)
{
    Tolva_SaveBlock block(1000);
    EXPECT_EQ(block.GetCapacity(), 1024u);
    EXPECT_EQ(Magic(block.GetStartPtr()), "Tolva   ");
    Bytes const content = SaveContent(1092, 1);
    block.RestartRead();
    char first[4];
    EXPECT_EQ(block.ReadData(first, 4), 4u);   // a reader's place survives growth
    EXPECT_TRUE(block.AddData(content.data(), unsigned(content.size())));
    // 8 + 1092 = 1100 bytes no longer fit in 1024, so the capacity doubles once.
    EXPECT_EQ(block.GetCapacity(), 2048u);
    EXPECT_EQ(block.GetBytesWritten(), 1100u);
    char rest[4];
    EXPECT_EQ(block.ReadData(rest, 4), 4u);
    // The first read took "Tolv" before the growth, so this one must go on with the remaining four
    // bytes of the magic.
    EXPECT_EQ(std::string(rest, 4), "a   ");
    EXPECT_EQ(block.GetAccessPointer(-3), nullptr);

    Tolva_SaveBlock standard;
    EXPECT_EQ(standard.GetCapacity(), 131072u);
    Bytes const big = SaveContent(300000, 2);
    EXPECT_TRUE(standard.AddData(big.data(), unsigned(big.size())));
    // 300008 bytes need two doublings from 131072, as 262144 is still too small; a single AddData
    // has to manage both.
    EXPECT_EQ(standard.GetCapacity(), 524288u);
    Bytes const all = ReadAll(standard, 4096);
    ASSERT_EQ(all.size(), big.size() + 8);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), all.begin() + 8));
}

class Tolva_CompressedSaveBlockTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(Tolva_CompressedSaveBlockTest, RoundTripInAnyPieceSize)
{
    Tolva_CompressedSaveBlock block(256 * 1024, GetParam());
    block.Clear(true);
    Bytes const content = SaveContent(150000, 3);
    // Written in uneven pieces, as chunk writers do.
    unsigned int at = 0, step = 1;
    while (at < content.size())
    {
        unsigned int const n = std::min<unsigned int>(step, unsigned(content.size()) - at);
        ASSERT_TRUE(block.AddData(content.data() + at, n));
        at += n;
        // The steps run 1, 4, 13, 40 and so on up to 88573, and the twelfth write takes the 17146
        // bytes that are left. Small writes thus gather in the window, while the large ones exceed
        // it within a single call.
        step = step * 3 + 1;
    }
    ASSERT_TRUE(block.AddTolvaTerminator());
    EXPECT_TRUE(block.IsFinished());
    EXPECT_EQ(block.GetBytesWritten(), 8 + content.size() + 16);
    // GetBytesWritten counts plain bytes, 150024 here, while GetSpaceUsed counts compressed ones,
    // which must stay under 112500.
    EXPECT_LT(block.GetSpaceUsed(), content.size() * 3 / 4);

    for (unsigned int piece : { 1u, 1000u, 40000u })
    {
        Bytes const all = ReadAll(block, piece);
        ASSERT_EQ(all.size(), 8 + content.size() + 16) << piece;
        EXPECT_EQ(Magic(reinterpret_cast<char const*>(all.data())), "Tolva   ");
        EXPECT_TRUE(std::equal(content.begin(), content.end(), all.begin() + 8)) << piece;
    }
    block.RestartRead();
    EXPECT_EQ(block.SkipData(100000), 100000u);
    unsigned char b;
    EXPECT_EQ(block.ReadData(&b, 1), 1u);
    // The 100000 skipped bytes include the magic, so the next one is content byte 99992.
    EXPECT_EQ(b, content[100000 - 8]);
    EXPECT_EQ(block.GetBytesRead(), 100001u);
}

TEST_P(Tolva_CompressedSaveBlockTest, OnlyTheUncompressedWindowCanBePatched)
{
    Tolva_CompressedSaveBlock block(128 * 1024, GetParam());
    block.Clear(true);
    Bytes const content = SaveContent(24 * 1024, 4);
    ASSERT_TRUE(block.AddData(content.data(), unsigned(content.size())));   // 8 + 24 KiB: nothing compressed yet
    unsigned int const word = 0xA5A5A5A5;
    // 24584 bytes are written, so this offset is 4104, inside the first 16 KiB half of the window.
    unsigned int const back20k = block.GetBytesWritten() - 20 * 1024;
    EXPECT_TRUE(block.AddPatchData(&word, 4, back20k));
    EXPECT_TRUE(block.AddPatchData(&word, 4, 16 * 1024 - 2));   // across the two halves
    EXPECT_FALSE(block.AddPatchData(&word, 4, block.GetBytesWritten() - 2));   // past the end

    // 24584 + 9216 = 33800 bytes exceed the 32 KiB window, so its first half has to be compressed
    // to make room. Offset 4104 is then out of reach, while 20480 lies in the half still held
    // plain.
    ASSERT_TRUE(block.AddData(content.data(), 9 * 1024));   // the first half is compressed now
    EXPECT_FALSE(block.AddPatchData(&word, 4, back20k));
    EXPECT_TRUE(block.AddPatchData(&word, 4, 20 * 1024));
    ASSERT_TRUE(block.AddTolvaTerminator());
    EXPECT_FALSE(block.AddData("late", 4));

    Bytes expected(8);
    std::memcpy(expected.data(), "Tolva   ", 8);
    expected.insert(expected.end(), content.begin(), content.end());
    expected.insert(expected.end(), content.begin(), content.begin() + 9 * 1024);
    expected.insert(expected.end(), 16, 0);
    // The patch at 4104 belongs here although its second attempt was refused: the first one was
    // made before that half was compressed.
    for (unsigned int offset : { back20k, 16u * 1024 - 2, 20u * 1024 })
        std::memcpy(expected.data() + offset, &word, 4);
    EXPECT_EQ(ReadAll(block, 777), expected);
}

TEST_P(Tolva_CompressedSaveBlockTest, FullCompressedBufferReportsFailure)
{
    Tolva_CompressedSaveBlock block(GetParam());
    char small[600];
    block.SetCompressedDataPointer(small, sizeof small);
    block.Clear(true);
    std::mt19937 rng(5);
    Bytes noise(64 * 1024);
    for (auto& c : noise)
        c = static_cast<unsigned char>(rng());
    bool ok = block.AddData(noise.data(), unsigned(noise.size()));
    // The failure may show in AddData or only when the terminator flushes what is still in the
    // window, so the two results are taken together.
    ok = ok && block.AddTolvaTerminator();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(block.HasFailed());
    EXPECT_LE(block.GetSpaceUsed(), sizeof small);
    // The failure is sticky: even one byte, which the window could hold, is refused until Clear.
    EXPECT_FALSE(block.AddData("x", 1));

    // Clear starts over; a block with no buffer at all fails cleanly too.
    block.UnsetCompressedDataPointer();
    block.Clear(true);
    EXPECT_FALSE(block.AddTolvaTerminator());
    EXPECT_EQ(ReadAll(block, 16).size(), 0u);
}

TEST_P(Tolva_CompressedSaveBlockTest, AccessPointerGrowsAnOwnedBuffer)
{
    Tolva_CompressedSaveBlock block(100, GetParam());
    char* p = block.GetAccessPointer(60);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(block.GetSpaceUsed(), 60u);
    p = block.GetAccessPointer(100);
    ASSERT_NE(p, nullptr);
    // The second request needs 160 bytes and the block was made for 100, so it has to grow, here
    // to 256. The 60 bytes claimed before still count.
    EXPECT_EQ(block.GetSpaceUsed(), 160u);
    EXPECT_EQ(block.GetSpaceLeft(), 256u - 160u);

    Tolva_CompressedSaveBlock external(GetParam());
    char buffer[32];
    external.SetCompressedDataPointer(buffer, sizeof buffer);
    EXPECT_NE(external.GetAccessPointer(32), nullptr);
    // A caller's buffer cannot grow: 32 bytes fill it exactly and one more gives null.
    EXPECT_EQ(external.GetAccessPointer(1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ZlibAndHuffman, Tolva_CompressedSaveBlockTest, ::testing::Values(true, false),
                         [](::testing::TestParamInfo<bool> const& info) { return info.param ? std::string("Zlib") : std::string("Huffman"); });

TEST(Tolva_CompressedSaveBlock, DeflateSettingsAreClamped)
{
    // The settings are static and would carry over into later tests, so the values found are kept
    // here and put back by the last two calls.
    unsigned int const bits = Tolva_CompressedSaveBlock::s_uZLibWindowBits;
    unsigned int const level = Tolva_CompressedSaveBlock::s_uZlibMemLevel;
    EXPECT_EQ(bits, 10u);
    EXPECT_EQ(level, 4u);
    Tolva_CompressedSaveBlock::SetWindowBits(20);
    EXPECT_EQ(Tolva_CompressedSaveBlock::s_uZLibWindowBits, 15u);
    Tolva_CompressedSaveBlock::SetWindowBits(3);
    EXPECT_EQ(Tolva_CompressedSaveBlock::s_uZLibWindowBits, 8u);
    Tolva_CompressedSaveBlock::SetMemLevel(0);
    EXPECT_EQ(Tolva_CompressedSaveBlock::s_uZlibMemLevel, 1u);
    Tolva_CompressedSaveBlock::SetMemLevel(12);
    EXPECT_EQ(Tolva_CompressedSaveBlock::s_uZlibMemLevel, 9u);

    // The smallest window still round-trips.
    Tolva_CompressedSaveBlock::SetWindowBits(8);
    Tolva_CompressedSaveBlock block(64 * 1024, true);
    block.Clear(true);
    Bytes const content = SaveContent(20000, 6);
    ASSERT_TRUE(block.AddData(content.data(), unsigned(content.size())));
    ASSERT_TRUE(block.AddTolvaTerminator());
    Bytes const all = ReadAll(block, 4096);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), all.begin() + 8));

    Tolva_CompressedSaveBlock::SetWindowBits(bits);
    Tolva_CompressedSaveBlock::SetMemLevel(level);
}

// Writes a small saved archive: one chunk per record, each with an id, a
// version, a float and a string; then the terminator.
bool WriteSave(Tolva_SaveBlock_Base& block, unsigned int records)
{
    Tolva_Chunk_SaveBlock_Stream stream(&block);
    for (unsigned int i = 0; i < records; ++i)
    {
        // No size is passed here or later, yet ReadSave expects the exact one in each header.
        // Every record uses the same id, with its index as the last argument.
        stream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("ENTS")), 2, static_cast<int>(i));
        stream << i << static_cast<float>(i) * 0.5f << "soldier";
        for (unsigned int k = 0; k < i % 7; ++k)
            stream << (i * 1000 + k);
        stream.WriteChunk_End();
    }
    // A stream that has failed skips the terminator, so a save cut short is not closed as if it
    // were complete.
    return !stream.HasFailed() && block.AddTolvaTerminator();
}

unsigned int ReadSave(Tolva_SaveBlock_Base const& block)
{
    Tolva_Chunk_SaveBlockReader_Stream stream(&block);
    char magic[8];
    EXPECT_EQ(stream.Read(8, magic), 8u);
    EXPECT_EQ(Magic(magic), "Tolva   ");
    Tolva_Chunk_Header header;
    unsigned int records = 0;
    while (stream.ReadChunk_GetNextID(header))
    {
        EXPECT_TRUE(stream.ReadChunk_GetNextHeader(header, 16));
        EXPECT_EQ(header.m_uID, Tolva_ChunkID("ENTS"));
        EXPECT_EQ(header.m_iVersion, 2);
        unsigned int index = 0;
        float f = 0.0f;
        char name[16];
        stream >> index >> f;
        stream.ReadString(name, sizeof name);
        EXPECT_EQ(index, records);
        EXPECT_EQ(f, static_cast<float>(records) * 0.5f);
        EXPECT_STREQ(name, "soldier");
        // 16 for the header, 4 for the index, 4 for the float, 8 for "soldier" with its zero, then
        // the extra words: record 5 has five of them and comes to 32 + 20 = 52 bytes.
        EXPECT_EQ(header.m_uSize, 16u + 4 + 4 + 8 + 4 * (records % 7));
        // The extra words are left unread on purpose. ReadChunk_End has to move past them, or the
        // next id would be taken from their bytes.
        EXPECT_TRUE(stream.ReadChunk_End(true));
        ++records;
    }
    // The loop must have ended at the terminator and not because the data ran out or a chunk was
    // bad.
    EXPECT_EQ(stream.GetState(), Tolva_Chunk_Stream::STATE_END);
    return records;
}

TEST(Tolva_Chunk_SaveBlock_Stream, EveryKindRoundTripsChunks)
{
    char external[64 * 1024];
    std::vector<std::unique_ptr<Tolva_SaveBlock_Base>> blocks;
    blocks.emplace_back(new Tolva_StaticSaveBlock(64 * 1024));
    blocks.emplace_back(new Tolva_ExternalStaticSaveBlock(external, sizeof external, 0));
    blocks.emplace_back(new Tolva_SaveBlock(256));
    for (bool zlib : { true, false })
    {
        auto* compressed = new Tolva_CompressedSaveBlock(128 * 1024, zlib);
        compressed->Clear(true);
        blocks.emplace_back(compressed);
    }
    for (auto const& block : blocks)
    {
        // 900 records with magic and terminator take 39600 bytes. That fits the 64 KiB blocks,
        // makes the 256 byte one grow many times and exceeds the compressed blocks' 32 KiB window,
        // so chunks also pass through the compressor.
        ASSERT_TRUE(WriteSave(*block, 900));
        EXPECT_EQ(ReadSave(*block), 900u);
    }
    // A loaded save read back through an external block over its bytes.
    Tolva_ExternalStaticSaveBlock loaded(external, sizeof external, static_cast<int>(blocks[1]->GetBytesWritten()));
    EXPECT_EQ(ReadSave(loaded), 900u);
}

TEST(Tolva_Chunk_SaveBlock_Stream, FullBlockIsReportedNotSilentlyTruncated)
{
    Tolva_StaticSaveBlock block(2000);
    // 200 records would need 8800 bytes. In 2000 the magic and 45 whole chunks take 1964, and the
    // 36 bytes left are too few for the 44 of the next record.
    EXPECT_FALSE(WriteSave(block, 200));
    {
        Tolva_Chunk_SaveBlock_Stream stream(&block);
        int const word = 7;
        EXPECT_EQ(stream.Write(4, &word), 0u);
        EXPECT_TRUE(stream.HasFailed());
    }
    // The chunks that fitted are still whole and readable.
    Tolva_Chunk_SaveBlockReader_Stream reader(&block);
    reader.Skip(8);
    Tolva_Chunk_Header header;
    unsigned int whole = 0;
    // There is no terminator to stop at, so any failing step ends the loop. A chunk counts only
    // once ReadChunk_End has succeeded, which keeps the one cut off at the end out of the count.
    while (reader.ReadChunk_GetNextID(header) && reader.ReadChunk_GetNextHeader(header, 16) && header.m_uID == Tolva_ChunkID("ENTS") &&
           reader.ReadChunk_End(true))
        ++whole;
    EXPECT_GT(whole, 10u);
    EXPECT_LT(whole, 200u);

    // A compressed block whose buffer fills reports it the same way.
    Tolva_CompressedSaveBlock compressed(700, true);
    compressed.Clear(true);
    EXPECT_FALSE(WriteSave(compressed, 3000));
    // The stream was local to WriteSave and is gone; the block itself still remembers the failure.
    EXPECT_TRUE(compressed.HasFailed());
}

TEST(Tolva_Chunk_SaveBlock_Stream, ReaderPeeksAndStopsAtTheEnd)
{
    Tolva_StaticSaveBlock block(64);
    int const words[2] = { 0x11223344, 0x55 };
    ASSERT_TRUE(block.AddData(words, 4));
    ASSERT_TRUE(block.AddData(&words[1], 2));   // a short last word
    Tolva_Chunk_SaveBlockReader_Stream reader(&block);
    EXPECT_EQ(reader.Skip(8), 8u);
    EXPECT_EQ(reader.PeekInt(), 0x11223344);
    EXPECT_EQ(reader.PeekInt(), 0x11223344);
    EXPECT_EQ(reader.GetPosition(), 8u);
    int value = 0;
    reader >> value;
    EXPECT_EQ(value, 0x11223344);
    // A peek needs four whole bytes. With two left it gives 0 and must not consume them, as the
    // Read of 2 that follows still gets both. Those are the low bytes of 0x55 on a little-endian
    // machine.
    EXPECT_EQ(reader.PeekInt(), 0);       // only two bytes remain: nothing lost
    unsigned short tail = 0;
    EXPECT_EQ(reader.Read(2, &tail), 2u);
    EXPECT_EQ(tail, 0x55);
    EXPECT_EQ(reader.GetPosition(), 14u);
    char rest[4] = { 1, 1, 1, 1 };
    EXPECT_EQ(reader.Read(4, rest), 0u);
    EXPECT_EQ(rest[0], 0);                 // zero-filled, not left stale
}

TEST(Tolva_ProtoSaveBlock, WritesItsBodyToAChunkStream)
{
    Tolva_StaticSaveBlock block(128);
    ASSERT_TRUE(block.AddData("body", 4));
    ASSERT_TRUE(block.AddTolvaTerminator());
    Tolva_Chunk_Memory_Stream out(16u);
    ASSERT_TRUE(block.WriteToChunkStream(out));
    // The block holds 28 bytes, but the 8 of the magic are left out: 4 of body and 16 of
    // terminator arrive. That is more than the 10 byte stream below can take, so the call there
    // has to report failure.
    EXPECT_EQ(out.GetPosition(), 20u);
    EXPECT_EQ(std::memcmp(out.GetBuffer(), "body", 4), 0);

    unsigned char fixed[10];
    Tolva_Chunk_Memory_Stream tooSmall(fixed, sizeof fixed);
    EXPECT_FALSE(block.WriteToChunkStream(tooSmall));
}

}  // namespace tolva_saveblock_test
