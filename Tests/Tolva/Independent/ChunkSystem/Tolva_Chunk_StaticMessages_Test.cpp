/*
 * Saves queued delayed messages into a save block, clears the queue and restores it from the
 * chunk, checking the byte layout and what a refused chunk leaves behind. The tests share the
 * static handler of Tolva_StaticMessage_System, so the queue has to be emptied between writing and
 * reading, or old entries would pass for restored ones. Queue fills it with values derived from
 * the message type, and ChunkOf finds the chunk in the block. The fixture empties the queue again
 * after each test.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_chunk_staticmessages_test
{
// Queues a message of that type with that many payload bytes, due in
// 0.5 s per type, sent by 77.
void Queue(unsigned short usType, unsigned int uDataSize)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = usType;
    xMessage.m_uTargetGuid = 1000u + usType;
    xMessage.m_fDelay = 0.5f * usType;
    xMessage.m_uExtraWord = 0xABC00000u | usType;
    // A size of 0 leaves GetData() null, as the first test checks on type 4, and the loop below
    // then writes nothing.
    xMessage.AllocateMessageData(uDataSize, false);
    for (unsigned int u = 0; u < uDataSize; ++u)
        xMessage.GetData()[u] = static_cast<unsigned char>(u + usType);
    Tolva_StaticMessage_System::s_xHandler.QueueMessage(xMessage, 77u, usType, 0.0f);
}

// The chunk in the block, magic skipped, as Process(char const*) takes it.
char const* ChunkOf(Tolva_SaveBlock const& rxBlock, unsigned int& ruSize)
{
    // The returned pointer aims into the block's own memory, so the block must outlive it.
    char const* const pcChunk = rxBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize;
    // The chunk's total size is the second header word, at offset 4; it counts the 16-byte header
    // too.
    std::memcpy(&ruSize, pcChunk + 4, 4);
    return pcChunk;
}

class ChunkStaticMessagesTest : public ::testing::Test
{
protected:
    // The handler is static, so messages left by one test would add to the pending counts of the
    // next.
    void TearDown() override { Tolva_StaticMessage_System::ResetDelayedMessages(); }
};
} // namespace tolva_chunk_staticmessages_test

using Tolva_ChunkStaticMessagesTest = tolva_chunk_staticmessages_test::ChunkStaticMessagesTest;

TEST_F(Tolva_ChunkStaticMessagesTest, QueueWrittenAndReadBackInEntryOrder)
{
    using tolva_chunk_staticmessages_test::Queue;
    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    // Payload sizes are 1, 2, 3, 0 and 9 bytes, so unaligned records and an empty payload are both
    // covered.
    for (unsigned short us = 1; us <= 5; ++us)
        Queue(us, us == 5 ? 9u : us == 4 ? 0u : us);

    Tolva_SaveBlock xBlock;
    Tolva_Chunk_StaticMessages_InGame::Create(xBlock);
    unsigned int uSize = 0;
    char const* const pcChunk = tolva_chunk_staticmessages_test::ChunkOf(xBlock, uSize);
    int iCount = 0;
    // The message count is the first word after the 16-byte header.
    std::memcpy(&iCount, pcChunk + 16, 4);
    EXPECT_EQ(iCount, 5);
    // Each message takes 28 fixed bytes plus its payload, without padding: 16 + 4 + 140 + 15 =
    // 175.
    EXPECT_EQ(uSize, 16u + 4u + 5u * 28u + (1u + 2u + 3u + 0u + 9u));

    // Empties the queue but not the block, so the five entries found below can only come from
    // Process.
    Tolva_StaticMessage_System::Reset();
    ASSERT_TRUE(Tolva_Chunk_StaticMessages_InGame::Process(pcChunk, uSize));
    ASSERT_EQ(rxHandler.GetNumPending(), 5);
    EXPECT_EQ(rxHandler.GetNumDispatch(), 0);
    Tolva_DelayedStaticMessage const& rxLast = rxHandler.GetEntry(4);
    ASSERT_NE(rxLast.GetMessage(), nullptr);
    Tolva_StaticMessage const& rxMessage = *rxLast.GetMessage();
    EXPECT_EQ(rxMessage.m_usMessageID, 5u);
    EXPECT_EQ(rxMessage.m_uTargetGuid, 1005u);
    EXPECT_EQ(rxMessage.m_fDelay, 2.5f);
    EXPECT_EQ(rxMessage.m_uExtraWord, 0xABC00005u);
    ASSERT_EQ(rxMessage.m_usDataLength, 9u);
    // Queue stores u + type, so the last of the 9 bytes is 8 + 5 = 13; a payload read from a
    // shifted offset would differ.
    EXPECT_EQ(rxMessage.GetData()[8], 8u + 5u);
    EXPECT_EQ(rxLast.m_fRemainingTime, 2.5f);
    EXPECT_EQ(rxLast.m_uSenderGuid, 77u);
    EXPECT_EQ(rxHandler.GetEntry(3).GetMessage()->GetData(), nullptr);

    // Nothing queued: nothing written.
    Tolva_StaticMessage_System::Reset();
    Tolva_SaveBlock xEmpty;
    Tolva_Chunk_StaticMessages_InGame::Create(xEmpty);
    EXPECT_EQ(xEmpty.GetBytesWritten(), Tolva_SaveBlock_Base::kMagicSize);
}

TEST_F(Tolva_ChunkStaticMessagesTest, DamagedChunksKeepNothing)
{
    // Two messages of 4 bytes give a chunk of 16 + 4 + 2 * (28 + 4) = 84 bytes.
    tolva_chunk_staticmessages_test::Queue(1, 4);
    tolva_chunk_staticmessages_test::Queue(2, 4);
    Tolva_SaveBlock xBlock;
    Tolva_Chunk_StaticMessages_InGame::Create(xBlock);
    Tolva_StaticMessage_System::Reset();
    unsigned int uSize = 0;
    char const* const pcChunk = tolva_chunk_staticmessages_test::ChunkOf(xBlock, uSize);
    std::vector<char> xCopy(pcChunk, pcChunk + uSize);

    struct Damage
    {
        // 0 means that no bytes are patched, which the cut-only case relies on.
        unsigned int uOffset;
        unsigned int uValue;
        unsigned int uCut;   // bytes removed from the end
    };
    Damage const axDamages[] = {
        {8, 3, 0},            // another version
        {16, 0x7FFFFFFFu, 0}, // count far beyond the bytes
        {16, 0xFFFFFFFFu, 0}, // negative count
        {0, 0, 3},            // the second message cut short
        {22, 0xFFFFu, 0},     // first message's data size beyond the chunk (low half of the word at 20..23)
    };
    for (Damage const& rxDamage : axDamages)
    {
        // A fresh copy for each case keeps one damage from hiding the next.
        std::vector<char> xBad = xCopy;
        if (rxDamage.uOffset)
            std::memcpy(xBad.data() + rxDamage.uOffset, &rxDamage.uValue, rxDamage.uOffset == 22 ? 2 : 4);
        // The cut lowers only the size passed in: 84 - 3 = 81, while the header still says 84. The
        // first message is whole there, yet it must not stay queued either.
        EXPECT_FALSE(Tolva_Chunk_StaticMessages_InGame::Process(xBad.data(), static_cast<unsigned int>(xBad.size() - rxDamage.uCut)));
        EXPECT_EQ(Tolva_StaticMessage_System::s_xHandler.GetNumPending(), 0);
    }
    // 101 whole records: more than the queue holds.
    std::vector<char> xOver(xCopy.begin(), xCopy.begin() + 20);
    // resize fills with zeros, so each added record is 28 zero bytes with a data size of 0 and
    // needs no payload behind it.
    xOver.resize(20 + 101 * 28);
    int const iOver = 101;
    std::memcpy(xOver.data() + 16, &iOver, 4);
    unsigned int const uOverSize = static_cast<unsigned int>(xOver.size());
    // The header size has to match the new length of 20 + 101 * 28 = 2848, or the chunk could be
    // refused for that instead of its count.
    std::memcpy(xOver.data() + 4, &uOverSize, 4);
    EXPECT_FALSE(Tolva_Chunk_StaticMessages_InGame::Process(xOver.data(), uOverSize));
    EXPECT_EQ(Tolva_StaticMessage_System::s_xHandler.GetNumPending(), 0);
    // 10 bytes cannot hold even the 16-byte header.
    EXPECT_FALSE(Tolva_Chunk_StaticMessages_InGame::Process(xCopy.data(), 10));
    // The undamaged copy still loads, so the refusals above come from the damage and not from the
    // copying.
    EXPECT_TRUE(Tolva_Chunk_StaticMessages_InGame::Process(xCopy.data(), static_cast<unsigned int>(xCopy.size())));
    EXPECT_EQ(Tolva_StaticMessage_System::s_xHandler.GetNumPending(), 2);
}

TEST_F(Tolva_ChunkStaticMessagesTest, RestoredPayloadsHoldTheirWholeRecord)
{
    // 48 carries an 8-byte record, 150 one as long as its stored payload,
    // 5 none; 0x7A03 is not registered.
    Tolva_StaticMessage_System::Initialise();
    struct Case
    {
        unsigned short usType;
        unsigned int uDataSize;
        bool bRestored;
    };
    // For type 48 a payload may be absent or at least 8 bytes long; 4 and 7 would leave its record
    // partly filled and are refused.
    Case const axCases[] = {
        {48, 8, true}, {48, 12, true}, {48, 0, true}, {48, 4, false}, {48, 7, false},
        {150, 3, true}, {5, 3, true},  {0x7A03, 1, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.usType << " with " << c.uDataSize << " bytes");
        Tolva_StaticMessage_System::ResetDelayedMessages();
        // A valid message goes first, so a refusal of the second must also drop this one: 0
        // pending, not 1.
        tolva_chunk_staticmessages_test::Queue(2, 0);
        tolva_chunk_staticmessages_test::Queue(c.usType, c.uDataSize);
        Tolva_SaveBlock xBlock;
        Tolva_Chunk_StaticMessages_InGame::Create(xBlock);
        Tolva_StaticMessage_System::ResetDelayedMessages();
        unsigned int uSize = 0;
        char const* const pcChunk = tolva_chunk_staticmessages_test::ChunkOf(xBlock, uSize);
        EXPECT_EQ(c.bRestored, Tolva_Chunk_StaticMessages_InGame::Process(pcChunk, uSize));
        EXPECT_EQ(c.bRestored ? 2 : 0, Tolva_StaticMessage_System::s_xHandler.GetNumPending());
    }
    // The loop uses only EXPECT checks, so a failing case still reaches this call.
    Tolva_StaticMessage_System::Shutdown();
}
