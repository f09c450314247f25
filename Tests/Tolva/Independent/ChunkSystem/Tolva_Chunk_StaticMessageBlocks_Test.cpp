/*
 * Writes and reads static message chunks entirely in memory, from single message records through
 * blocks to the handler's table. The expected bytes are put together by hand with Words, Pair and
 * Chunk, so the tests fix the stored layout of each version independently of the writer.
 * Processing a chunk either replaces the handler's table as a whole or leaves it alone. A message
 * type with its own payload, registered in SetUp, shows how a stored payload is turned into the
 * form kept in memory.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_chunk_staticmessageblocks_test
{
typedef std::vector<unsigned char> Bytes;
using tolva_test::Words;

constexpr unsigned short kusCounterType = 0x7A01;   // payload: version word, count, scale
constexpr unsigned short kusPlainType = 3;          // an engine type without a payload

// The payload as kept in memory, 8 bytes for both versions. The stored form is led by a version
// word and takes 8 bytes in version 0 and 12 in version 1, so stored and kept sizes must not be
// mixed up.
struct CounterPayload
{
    unsigned int m_uCount;
    float m_fScale;
    // These values are what remains for a field that the stored version lacks: a version-0 payload
    // ends up with scale 2.
    static void Initialise(CounterPayload& rxRecord)
    {
        rxRecord.m_uCount = 1;
        rxRecord.m_fScale = 2.0f;
    }
    // Version 0: the count only; version 1 adds the scale.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, CounterPayload& rxRecord)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        // Reading stops at the first failure, and a version above 1 is refused before any field is
        // touched.
        if (!xIn.Read(uVersion) || uVersion > 1 || !xIn.Read(rxRecord.m_uCount))
            return false;
        return uVersion < 1 || xIn.Read(rxRecord.m_fScale);
    }
};

// Two u16 fields stored in one word.
unsigned int Pair(unsigned short usLow, unsigned short usHigh)
{
    // The low half holds the message type and the high half its length, so Pair(3, 8) is
    // 0x00080003. Without the cast the high half would be shifted as a signed int, which can't
    // hold the result once its top bit is set.
    return usLow | static_cast<unsigned int>(usHigh) << 16;
}

// Takes the left side by value and appends to that copy, so sums can be chained without changing
// their parts. The tests outside this namespace need their using directive to find it, because
// Bytes is only a typedef of a std type.
Bytes operator+(Bytes xA, Bytes const& xB)
{
    xA.insert(xA.end(), xB.begin(), xB.end());
    return xA;
}

// An "SMSG" chunk of the version around the payload, block count in the header.
Bytes Chunk(int iVersion, unsigned int uBlocks, Bytes const& xPayload)
{
    // The header is five words, 20 bytes, and the size field includes them. The version, the zero
    // word and the block count come after it, and the count is stored as given even when the
    // payload doesn't match.
    return Words({Tolva_Chunk_StaticMessages::kuID, static_cast<unsigned int>(20 + xPayload.size()), iVersion, 0u, uBlocks}) + xPayload;
}

class ChunkStaticMessageBlocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_StaticMessage_System::Initialise();
        // Has to follow Initialise. A payload can only be read when its type has a node; the
        // unknown type in the record test shows what happens otherwise.
        Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<CounterPayload>(kusCounterType));
    }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }

    // Takes one chunk through ID, header, contents and end. The chunk is ended even when its
    // contents were refused, and the refusal still decides the result.
    static bool Process(Bytes const& xChunk)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xChunk.data()), static_cast<unsigned int>(xChunk.size()));
        Tolva_Chunk_Header xHeader;
        if (!xIn.ReadChunk_GetNextID(xHeader) || !xIn.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_StaticMessages::kuHeaderSize))
            return false;
        bool const bOk = Tolva_Chunk_StaticMessages::Process(xHeader, xIn);
        return xIn.ReadChunk_End(bOk) && bOk;
    }
};
} // namespace tolva_chunk_staticmessageblocks_test

using Tolva_ChunkStaticMessageBlocksTest = tolva_chunk_staticmessageblocks_test::ChunkStaticMessageBlocksTest;

TEST_F(Tolva_ChunkStaticMessageBlocksTest, WrittenBlocksFillTheHandlerInOrder)
{
    using namespace tolva_chunk_staticmessageblocks_test;
    Tolva_StaticMessageBlock axBlocks[2];
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusCounterType;
    xMessage.m_uTargetGuid = 4100;
    xMessage.m_fDelay = 1.5f;
    xMessage.m_fProbability = 0.25f;
    xMessage.m_uExtraWord = 0xE0u;
    // Written as the stored form of version 1: the version word first, then the record.
    Bytes const xStored = Words({1u, 9u, 0.5f});
    // Sized for the stored form, three words or 12 bytes, and not for CounterPayload, which has 8.
    xMessage.AllocateMessageData(static_cast<unsigned int>(xStored.size()), false);
    std::memcpy(xMessage.GetData(), xStored.data(), xStored.size());
    axBlocks[0].AddMessage(xMessage);
    EXPECT_EQ(xMessage.GetData(), nullptr);   // the block took the payload over
    // Reuses the message after its payload has gone to the first block, so the second block gets
    // one without a payload.
    xMessage.m_usMessageID = kusPlainType;
    xMessage.m_uTargetGuid = 77;
    axBlocks[1].AddMessage(xMessage);
    axBlocks[1].SetDestinationOverride(77, 4200);

    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_StaticMessages::Create(xOut, axBlocks, 2);
    // Copies just the bytes written so far, because the stream's buffer may be larger than the
    // chunk.
    Bytes const xChunk(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    ASSERT_TRUE(Process(xChunk));
    EXPECT_EQ(Tolva_Chunk_StaticMessages::s_iStaticMessageHeaderVersion, 11);

    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    ASSERT_EQ(rxHandler.GetNumBlocks(), 2u);
    // With two blocks, 2 is the first index past the end. Both out-of-range lookups give null, not
    // a neighbouring block.
    EXPECT_EQ(rxHandler.GetMessageBlock(2), nullptr);
    EXPECT_EQ(rxHandler.GetMessageBlock(0xFFFF), nullptr);
    Tolva_StaticMessageBlock const* pxFirst = rxHandler.GetMessageBlock(0);
    ASSERT_EQ(pxFirst->GetNumMessages(), 1u);
    Tolva_StaticMessage const* pxRead = pxFirst->GetMessagePointer(0);
    EXPECT_EQ(pxRead->m_usMessageID, kusCounterType);
    EXPECT_EQ(pxRead->m_uTargetGuid, 4100u);
    EXPECT_EQ(pxRead->m_fDelay, 1.5f);
    EXPECT_EQ(pxRead->m_fProbability, 0.25f);
    EXPECT_EQ(pxRead->m_uExtraWord, 0xE0u);
    // Reading turned the 12 stored bytes into the 8 of the struct, and the length follows the form
    // in memory.
    ASSERT_EQ(pxRead->m_usDataLength, sizeof(CounterPayload));
    CounterPayload xReadPayload;
    // The payload is raw bytes, so it is copied into a real object instead of being read through a
    // cast pointer.
    std::memcpy(&xReadPayload, pxRead->GetData(), sizeof xReadPayload);
    EXPECT_EQ(xReadPayload.m_uCount, 9u);
    EXPECT_EQ(xReadPayload.m_fScale, 0.5f);
    // The first block had no override set, and that survives the trip as the special no-guid
    // value.
    EXPECT_EQ(pxFirst->GetOverrideSourceGuid(), Tolva_StaticMessageBlock::kuNoGuid);
    Tolva_StaticMessageBlock const* pxSecond = rxHandler.GetMessageBlock(1);
    EXPECT_EQ(pxSecond->GetMessagePointer(0)->m_usMessageID, kusPlainType);
    EXPECT_EQ(pxSecond->GetMessagePointer(0)->GetData(), nullptr);
    EXPECT_EQ(pxSecond->GetOverrideSourceGuid(), 77u);
    EXPECT_EQ(pxSecond->GetOverrideDestinationGuid(), 4200u);

    // A level change empties the table.
    Tolva_StaticMessage_System::Reset();
    EXPECT_EQ(rxHandler.GetNumBlocks(), 0u);
}

// One message record per case, read on its own: what is consumed, and what the
// message keeps.
TEST_F(Tolva_ChunkStaticMessageBlocksTest, MessageRecordByVersion)
{
    using namespace tolva_chunk_staticmessageblocks_test;
    struct Case
    {
        char const* szWhat;
        int iVersion;
        bool bSkip;
        Bytes xRecord;
        // Bytes the reader must take from the record. Messages follow each other directly, so one
        // byte too many or too few would misplace the next one.
        unsigned int uConsumed;
        unsigned short usType;
        unsigned short usLength;
        unsigned int uCount;   // the payload's count, when it has one
    };
    Bytes const xHead = Words({0u, 999u, 0.0f, 1.0f});   // target, delay, probability after the type word
    // Joins the type word and xHead, then cuts out bytes 4 to 7, the leading zero of xHead. What
    // remains is 16 bytes: type and length, target 999, delay and probability.
    auto Head = [&xHead](unsigned short usType, unsigned short usLength) {
        Bytes x = Words({Pair(usType, usLength)}) + xHead;
        x.erase(x.begin() + 4, x.begin() + 8);   // the placeholder target word
        return x;
    };
    // The sums start from 16 bytes of head plus 4 for the extra word, giving 20. In version 10
    // lengths 5 and 6 both round up to 8 stored bytes. Version 11 stores the size in a word of its
    // own, so the last case takes 20 + 4 + 16 = 40 although its head says 8.
    Case const axCases[] = {
        {"v10, length 5, skip bit: 8 skipped bytes, then an 8-byte payload of an unknown type", 10, true,
         Head(0x7A77, 5) + Words({0xAAu, 1u, 2u, 3u, 4u}), 20 + 8 + 8, 0, 0, 0},
        {"v11, length 0: no payload size, no payload", 11, false, Head(kusPlainType, 0) + Words({5u}), 20, kusPlainType, 0, 0},
        {"v9, skip bit: 4 skipped bytes", 9, true, Head(kusPlainType, 0) + Words({5u, 6u}), 20 + 4, kusPlainType, 0, 0},
        {"v5: no extra word", 5, false, Head(kusPlainType, 0) + Words({5u}), 16, kusPlainType, 0, 0},
        {"v10, payload of 6 bytes: stored size 8, the node reads 8", 10, false,
         Head(kusCounterType, 6) + Words({0xAAu, 0u, 41u}), 20 + 8, kusCounterType, sizeof(CounterPayload), 41},
        {"v11, stored size 16, the node reads 8 and the rest is skipped", 11, false,
         Head(kusCounterType, 8) + Words({0xAAu, 16u, 0u, 42u, 7u, 7u}), 24 + 16, kusCounterType, sizeof(CounterPayload), 42},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes xRecord = rxCase.xRecord;
        // The extra word slot (after the probability) exists from v6; drop it before.
        if (rxCase.iVersion < 6)
            xRecord.erase(xRecord.begin() + 16, xRecord.begin() + 20);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        Tolva_StaticMessage xMessage;
        xMessage.AllocateMessageData(3, true);   // a payload from before is dropped
        ASSERT_TRUE(Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(rxCase.iVersion, xIn, &xMessage, rxCase.bSkip));
        EXPECT_EQ(xIn.GetPosition(), rxCase.uConsumed);
        EXPECT_EQ(Tolva_Chunk_StaticMessages::s_iStaticMessageHeaderVersion, rxCase.iVersion);
        // The unknown type comes back as 0 with length 0. Its bytes are still consumed, so the
        // message is emptied but the reading goes on.
        EXPECT_EQ(xMessage.m_usMessageID, rxCase.usType);
        EXPECT_EQ(xMessage.m_usDataLength, rxCase.usLength);
        EXPECT_EQ(xMessage.m_uTargetGuid, 999u);
        // A count of 0 in the table stands for a message that must have no payload.
        if (rxCase.uCount)
        {
            CounterPayload xPayload;
            std::memcpy(&xPayload, xMessage.GetData(), sizeof xPayload);
            EXPECT_EQ(xPayload.m_uCount, rxCase.uCount);
            EXPECT_EQ(xPayload.m_fScale, 2.0f);   // version 0 keeps the default
        }
        else
            EXPECT_EQ(xMessage.GetData(), nullptr);
    }
}

// A payload reads within its stored size: a node wanting more meets the
// payload's end and the message is refused, rather than taking bytes of the
// record that follows.
TEST_F(Tolva_ChunkStaticMessageBlocksTest, PayloadsNeedingMoreThanTheirStoredSizeAreRefused)
{
    using namespace tolva_chunk_staticmessageblocks_test;
    Bytes const xHead = Words({Pair(kusCounterType, 8), 999u, 0.0f, 1.0f, 0xAAu});
    // Stands in for the following record. Its first word is a valid float, so a reader running
    // past its payload would take 3.0 as the scale and appear to succeed.
    Bytes const xNext = Words({3.0f, 0x55u});
    struct Case
    {
        char const* szWhat;
        int iVersion;
        Bytes xPayload; // the size word (v11) and the stored payload
    };
    // The first two payloads claim version 1 but stop before the scale; the last holds only its
    // version word and lacks the count.
    Case const axCases[] = {
        {"v11, stored size 8, a version-1 payload of 12 bytes", 11, Words({8u, 1u, 42u})},
        {"v10, length 8, a version-1 payload of 12 bytes", 10, Words({1u, 42u})},
        {"v11, stored size 4, a payload of 8 bytes", 11, Words({4u, 0u})},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes const xRecord = xHead + rxCase.xPayload + xNext;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        Tolva_StaticMessage xMessage;
        EXPECT_FALSE(Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(rxCase.iVersion, xIn, &xMessage, false));
        // An upper bound, since a refusal may stop before the payload's end. In the first case the
        // record has 20 + 12 + 8 = 40 bytes and the position may not pass 32.
        EXPECT_LE(xIn.GetPosition(), xRecord.size() - xNext.size());
    }
}

TEST_F(Tolva_ChunkStaticMessageBlocksTest, BlockVersionDecidesOverridesAndTrailingBytes)
{
    using namespace tolva_chunk_staticmessageblocks_test;
    // One payload-free message of message version 9 with the skip bit: 20 + 4 bytes.
    Bytes const xMessage = Words({Pair(kusPlainType, 0), 31u, 0.0f, 1.0f, 0u, 0xDDu});
    struct Case
    {
        int iBlockVersion;
        unsigned int uFlags;
        Bytes xTail;
        unsigned int uSource;
    };
    // A source of 999 means that no override was read. The flags do two things: they give the
    // message its 4 skipped bytes and, from block version 1, add 4 trailing bytes to the block.
    Case const axCases[] = {
        {0, 1, {}, 999},                              // no overrides, no trailing bytes
        {1, 1, Words({0xEEu}), 999},                  // 4 trailing bytes
        {1, 0, {}, 999},                              // trailing bytes only with the flag
        {2, 1, Words({31u, 32u, 0xEEu}), 31},         // overrides, then the trailing bytes
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iBlockVersion);
        // Four header words: block version, message version, flags and message count. Without the
        // flag the message loses its last word, because the reader then expects no skipped bytes.
        // The last case comes to 16 + 24 + 12 = 52 bytes.
        Bytes const xBlock = Words({rxCase.iBlockVersion, 9, rxCase.uFlags, 1u}) +
                             (rxCase.uFlags ? xMessage : Bytes(xMessage.begin(), xMessage.end() - 4)) + rxCase.xTail;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBlock.data()), static_cast<unsigned int>(xBlock.size()));
        Tolva_StaticMessageBlock xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        // Reaching the exact end proves the layout: a missed override or trailing word would leave
        // bytes over.
        EXPECT_EQ(xIn.GetPosition(), xBlock.size());
        EXPECT_EQ(xRead.GetNumMessages(), 1u);
        EXPECT_EQ(xRead.GetOverrideSourceGuid(), rxCase.uSource);
    }
}

TEST_F(Tolva_ChunkStaticMessageBlocksTest, DamagedChunksLeaveTheTableAsItWas)
{
    using namespace tolva_chunk_staticmessageblocks_test;
    // Fourteen words, 56 bytes. The payload size is word 9 at byte 36, the payload's version word
    // is at byte 40, and the last two words are the overrides. The edits below use these offsets,
    // so they must move with any change here.
    Bytes const xGoodBlock = Words({2, 11, 0u, 1u, Pair(kusCounterType, 8), 5u, 0.0f, 1.0f, 0u, 8u, 0u, 3u, 999u, 999u});
    ASSERT_TRUE(Process(Chunk(11, 1, xGoodBlock)));
    struct Case
    {
        char const* szWhat;
        Bytes xChunk;
    };
    Bytes xBadPayload = xGoodBlock;
    xBadPayload[40] = 7;   // the payload's version word: not known to its reader
    Bytes xSizePastEnd = xGoodBlock;
    // Turns the size into 240, far more than the 56 bytes of the block.
    xSizePastEnd[36] = 0xF0;   // stored payload size
    // Multiplied by 16 in 32 bits, both oversized counts wrap to 0, so they have to be compared
    // with the bytes left in some other way. The last case has a complete first block and a second
    // one cut inside its overrides, which shows that the table isn't filled block by block.
    Case const axCases[] = {
        {"version 8", Chunk(8, 1, xGoodBlock)},
        {"block count past the bytes", Chunk(11, 0x10000000u, xGoodBlock)},
        {"message count past the bytes", Chunk(11, 1, Words({2, 11, 0u, 0x40000000u}) + xGoodBlock)},
        {"payload size past the chunk", Chunk(11, 1, xSizePastEnd)},
        {"payload its reader refuses", Chunk(11, 1, xBadPayload)},
        {"second block cut short", Chunk(11, 2, xGoodBlock + Bytes(xGoodBlock.begin(), xGoodBlock.end() - 6))},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        EXPECT_FALSE(Process(rxCase.xChunk));
        Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
        // Still the single block from the good chunk, neither emptied nor extended by the refused
        // one.
        ASSERT_EQ(rxHandler.GetNumBlocks(), 1u);
        EXPECT_EQ(rxHandler.GetMessageBlock(0)->GetMessagePointer(0)->m_usMessageID, kusCounterType);
    }
    // A second good chunk replaces the table.
    ASSERT_TRUE(Process(Chunk(9, 2, xGoodBlock + xGoodBlock)));
    EXPECT_EQ(Tolva_StaticMessage_System::s_xHandler.GetNumBlocks(), 2u);
}
