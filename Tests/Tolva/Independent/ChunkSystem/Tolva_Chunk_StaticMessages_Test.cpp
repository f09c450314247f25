#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_chunk_staticmessages_test
{
Tolva_DelayedStaticMessage Message(unsigned short usType, unsigned int uDataSize)
{
    Tolva_DelayedStaticMessage xMessage;
    xMessage.m_usType = usType;
    xMessage.m_uTarget = 1000u + usType;
    xMessage.m_fDelay = 0.5f * usType;
    xMessage.m_uMessageWord = 0xABC00000u | usType;
    for (unsigned int u = 0; u < uDataSize; ++u)
        xMessage.m_xData.push_back(static_cast<unsigned char>(u + usType));
    xMessage.m_fTrailingValue = 2.0f;
    xMessage.m_uTrailingWord = 77u;
    return xMessage;
}

// The chunk in the block, magic skipped, as Process(char const*) takes it.
char const* ChunkOf(Tolva_SaveBlock const& rxBlock, unsigned int& ruSize)
{
    char const* const pcChunk = rxBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize;
    std::memcpy(&ruSize, pcChunk + 4, 4);
    return pcChunk;
}

class ChunkStaticMessagesTest : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_StaticMessage_System::ResetDelayedMessages(); }
};
} // namespace tolva_chunk_staticmessages_test

using Tolva_ChunkStaticMessagesTest = tolva_chunk_staticmessages_test::ChunkStaticMessagesTest;

TEST_F(Tolva_ChunkStaticMessagesTest, BothListsWrittenAndReadBackIntoTheFirst)
{
    using tolva_chunk_staticmessages_test::Message;
    for (unsigned short us = 1; us <= 3; ++us)
        Tolva_DelayedStaticMessage::s_axPending[0].push_back(Message(us, us));
    Tolva_DelayedStaticMessage::s_axPending[1].push_back(Message(4, 0));
    Tolva_DelayedStaticMessage::s_axPending[1].push_back(Message(5, 9));

    Tolva_SaveBlock xBlock;
    Tolva_Chunk_StaticMessages_InGame::Create(xBlock);
    unsigned int uSize = 0;
    char const* const pcChunk = tolva_chunk_staticmessages_test::ChunkOf(xBlock, uSize);
    int iCount = 0;
    std::memcpy(&iCount, pcChunk + 16, 4);
    EXPECT_EQ(iCount, 5);
    EXPECT_EQ(uSize, 16u + 4u + 5u * 28u + (1u + 2u + 3u + 0u + 9u));

    Tolva_StaticMessage_System::Reset();
    ASSERT_TRUE(Tolva_Chunk_StaticMessages_InGame::Process(pcChunk, uSize));
    ASSERT_EQ(Tolva_DelayedStaticMessage::s_axPending[0].size(), 5u);
    EXPECT_TRUE(Tolva_DelayedStaticMessage::s_axPending[1].empty());
    Tolva_DelayedStaticMessage const& rxLast = Tolva_DelayedStaticMessage::s_axPending[0][4];
    EXPECT_EQ(rxLast.m_usType, 5u);
    EXPECT_EQ(rxLast.m_uTarget, 1005u);
    EXPECT_EQ(rxLast.m_fDelay, 2.5f);
    EXPECT_EQ(rxLast.m_uMessageWord, 0xABC00005u);
    EXPECT_EQ(rxLast.m_xData, Message(5, 9).m_xData);
    EXPECT_EQ(rxLast.m_uTrailingWord, 77u);

    // Nothing pending: nothing written.
    Tolva_StaticMessage_System::Reset();
    Tolva_SaveBlock xEmpty;
    Tolva_Chunk_StaticMessages_InGame::Create(xEmpty);
    EXPECT_EQ(xEmpty.GetBytesWritten(), Tolva_SaveBlock_Base::kMagicSize);
}

TEST_F(Tolva_ChunkStaticMessagesTest, DamagedChunksKeepNothing)
{
    Tolva_DelayedStaticMessage::s_axPending[0].push_back(tolva_chunk_staticmessages_test::Message(1, 4));
    Tolva_DelayedStaticMessage::s_axPending[0].push_back(tolva_chunk_staticmessages_test::Message(2, 4));
    Tolva_SaveBlock xBlock;
    Tolva_Chunk_StaticMessages_InGame::Create(xBlock);
    Tolva_StaticMessage_System::Reset();
    unsigned int uSize = 0;
    char const* const pcChunk = tolva_chunk_staticmessages_test::ChunkOf(xBlock, uSize);
    std::vector<char> xCopy(pcChunk, pcChunk + uSize);

    struct Damage
    {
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
        std::vector<char> xBad = xCopy;
        if (rxDamage.uOffset)
            std::memcpy(xBad.data() + rxDamage.uOffset, &rxDamage.uValue, rxDamage.uOffset == 22 ? 2 : 4);
        EXPECT_FALSE(Tolva_Chunk_StaticMessages_InGame::Process(xBad.data(), static_cast<unsigned int>(xBad.size() - rxDamage.uCut)));
        EXPECT_EQ(Tolva_DelayedStaticMessage::GetNumPending(), 0u);
    }
    EXPECT_FALSE(Tolva_Chunk_StaticMessages_InGame::Process(xCopy.data(), 10));
    EXPECT_TRUE(Tolva_Chunk_StaticMessages_InGame::Process(xCopy.data(), static_cast<unsigned int>(xCopy.size())));
    EXPECT_EQ(Tolva_DelayedStaticMessage::GetNumPending(), 2u);
}
