#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace zt_brain_queuedmessages_test
{
using Record = Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage;
using Tolva_TestNetwork::g_xLog;
using Tolva_TestNetwork::Log;

class ZT_Brain_QueuedMessagesTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        Tolva_TestNetwork::NetworkFixture::SetUp();
        StartLocal();
        m_xEntities.Create();
        g_xLog.clear();
    }
    // A record as the brains queue it: plain memory of the given size.
    static Record Queued(unsigned int uMessageID, unsigned int uSize, unsigned int uFirst = 6000u, unsigned int uSecond = 6001u)
    {
        Record xRecord;
        xRecord.m_uMessageID = uMessageID;
        xRecord.m_uFirstGuid = uFirst;
        xRecord.m_uSecondGuid = uSecond;
        xRecord.m_pData = ::operator new(uSize, std::nothrow);
        if (xRecord.m_pData)
            std::memset(xRecord.m_pData, 0, uSize);
        return xRecord;
    }
};

// The plain kinds go out at their sizes, addressed by the record's words
// (receiver, then sender), and their data is freed; the sanitizer build sees
// a payload read past its end or a leak.
TEST_F(ZT_Brain_QueuedMessagesTest, PlainRecordsAreSentAndFreed)
{
    struct Case
    {
        unsigned int uID;
        unsigned int uSize;
    };
    for (Case const& rxCase : {Case{61, 40}, Case{162, 8}, Case{195, 8}, Case{0x8036, 8}, Case{0x813E, 4}})
    {
        g_xLog.clear();
        Record xRecord = Queued(rxCase.uID, rxCase.uSize);
        ASSERT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xRecord)) << rxCase.uID;
        EXPECT_EQ(xRecord.m_pData, nullptr);
        EXPECT_EQ(g_xLog, (Log{"server entity " + std::to_string(rxCase.uID) + " to 6000 about 6001"})) << rxCase.uID;
        Record xDropped = Queued(rxCase.uID, rxCase.uSize);
        EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(xDropped));
        EXPECT_EQ(xDropped.m_pData, nullptr);
    }
}

// Kinds the hooks do not know are neither sent nor freed; the decorators'
// messages are not sent but their payloads are freed when dropped (the
// sanitizer build sees a leak).
TEST_F(ZT_Brain_QueuedMessagesTest, OtherRecordsAreLeftAlone)
{
    Record xUnknown = Queued(0x8125, 16);
    EXPECT_FALSE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xUnknown));
    EXPECT_FALSE(Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(xUnknown));
    ASSERT_NE(xUnknown.m_pData, nullptr);
    ::operator delete(xUnknown.m_pData);
    EXPECT_TRUE(g_xLog.empty());

    Record xDecorator = Queued(130, 4);
    EXPECT_FALSE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xDecorator));
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(xDecorator));
    EXPECT_EQ(xDecorator.m_pData, nullptr);

    // A record without data sends nothing and is taken.
    Record xEmpty;
    xEmpty.m_uMessageID = 61;
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xEmpty));
    EXPECT_TRUE(g_xLog.empty());
}

// The sequence kinds: a layer request's record goes to the sequence
// manager (nothing for an entity without layers) and a context-sequence
// stream goes out at the stream's size, addressed as the plain kinds; an
// empty stream sends nothing. Each payload is destroyed whether sent,
// refused or dropped (the sanitizer build sees a leak).
TEST_F(ZT_Brain_QueuedMessagesTest, SequenceRecordsAreSentAndDestroyed)
{
    Record xLayer;
    xLayer.m_uMessageID = 230;
    xLayer.m_uFirstGuid = 6000u;
    xLayer.m_uThirdWord = 0x659E590Bu;
    xLayer.m_pData = new Tolva_AnimLayer_SequenceData_PosAndDir();
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xLayer));
    EXPECT_EQ(xLayer.m_pData, nullptr);
    EXPECT_TRUE(g_xLog.empty());
    xLayer.m_pData = new Tolva_AnimLayer_SequenceData_PosAndDir();
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(xLayer));
    EXPECT_EQ(xLayer.m_pData, nullptr);

    auto const Stream = [](unsigned int uBytes) {
        auto* const pxStream = new Tolva_Chunk_Memory_Stream(1023u);
        for (unsigned int u = 0; u < uBytes; ++u)
            *pxStream << static_cast<unsigned char>(u);
        return pxStream;
    };
    Record xData;
    xData.m_uMessageID = 0x8124;
    xData.m_uFirstGuid = 6000u;
    xData.m_uSecondGuid = 6001u;
    xData.m_pData = Stream(12);
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xData));
    EXPECT_EQ(xData.m_pData, nullptr);
    EXPECT_EQ(g_xLog, (Log{"server entity " + std::to_string(0x8124) + " to 6000 about 6001"}));
    g_xLog.clear();
    xData.m_pData = Stream(0);
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xData));
    EXPECT_TRUE(g_xLog.empty());
    // A stream longer than one message can carry is not sent, and still freed.
    xData.m_pData = Stream(Tolva_NetTransport_System::kuMaxPayloadBytes + 1);
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xData));
    EXPECT_EQ(xData.m_pData, nullptr);
    EXPECT_TRUE(g_xLog.empty());
    xData.m_pData = Stream(Tolva_NetTransport_System::kuMaxPayloadBytes);
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_SendQueuedMessage(xData));
    EXPECT_EQ(g_xLog.size(), 1u) << "the largest that fits goes";
    g_xLog.clear();
    xData.m_pData = Stream(4);
    EXPECT_TRUE(Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(xData));
    EXPECT_EQ(xData.m_pData, nullptr);
}
} // namespace zt_brain_queuedmessages_test
