/*
 * Checks the registry that maps message identifiers to payload descriptions, by asking it directly
 * and by reading stored messages through it. The fixture fills the registry before each test and
 * shuts it down afterwards, so the tests are free to add, remove or replace rows. The two small
 * record types have readers that take no bytes, so whatever value shows up in their payload was
 * put there by Initialise. Messages are built and read at header version 11.
 */
#include "Tests/Tolva/Independent/Entity/Tolva_StaticMessageTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_staticmessage_registry_test
{
using tolva_staticmessage_test::Bytes;

// The record has 24 bytes, while the test that reads it stores 4, so the resulting size tells
// whether the record or the stored length decided it.
struct GamePayload
{
    unsigned int m_auWords[6];
    static void Initialise(GamePayload& rxRecord) { rxRecord.m_auWords[0] = 0x6A; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream&, GamePayload&) { return true; }
};

struct EightBytes
{
    // Both words start as 999, or 0x3E7, whose low byte 0xE7 differs from zero, so the first byte
    // tells an initialised payload from a zeroed one.
    unsigned int m_uFirst, m_uSecond;
    static void Initialise(EightBytes& rxRecord) { rxRecord.m_uFirst = rxRecord.m_uSecond = 999; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream&, EightBytes&) { return true; }
};

Bytes StoredMessage(unsigned short usType, unsigned short usLength, Bytes const& xPayload)
{
    return tolva_staticmessage_test::StoredMessage(11, usType, usLength, xPayload);
}

bool Read(Bytes const& xStored, Tolva_StaticMessage& rxMessage) { return tolva_staticmessage_test::ReadMessage(11, xStored, rxMessage); }

class StaticMessageRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }
};
} // namespace tolva_staticmessage_registry_test

using Tolva_StaticMessageRegistryTest = tolva_staticmessage_registry_test::StaticMessageRegistryTest;

TEST_F(Tolva_StaticMessageRegistryTest, EngineRowsAnswerTheirPayloadSizes)
{
    struct Row
    {
        int iSize;
        std::vector<int> xIDs;
    };
    // Every engine identifier by its payload size; 150 and 102 are sized by
    // the stored length (here 0, as no message is being read).
    Row const axRows[] = {
        {0, {2, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 27, 28, 29, 30, 46, 47, 52, 53, 80, 92, 95, 96, 97, 98, 100, 104, 111, 112, 129, 131, 137, 138, 139,
             141, 142, 156, 157, 158, 160, 161, 163, 166, 150, 102}},
        {1, {38, 152, 101, 33, 109}},
        {4, {6, 7, 114, 20, 21, 49, 50, 54, 55, 56, 43, 44, 87, 113, 24, 25, 132, 17, 18, 83, 130, 124, 125, 126, 127, 155, 164, 165, 58, 99, 103, 19, 22,
             23, 84, 73, 115, 159, 146, 147, 148, 149}},
        {8, {48, 51, 86, 45, 133, 143, 144, 145, 117, 151, 153, 106, 128, 66, 105, 122, 118, 119, 40, 90, 91, 74, 75, 108, 88, 140, 135, 136, 154}},
        {12, {26, 110, 123, 39}},
        {20, {121}},
        {24, {67}},
        {28, {94, 116, 85}},
        {32, {8}},
        {36, {120}},
    };
    // The 132 identifiers above are distinct, so matching the registry's own count as well shows
    // that nothing is registered without being listed here.
    unsigned int uCount = 0;
    Tolva_StaticMessage const xEmpty;
    for (Row const& rxRow : axRows)
        for (int iID : rxRow.xIDs)
        {
            Tolva_StaticMessageNode const* pxNode = Tolva_StaticMessage_System::GetMessageNode(iID);
            ASSERT_NE(pxNode, nullptr) << iID;
            EXPECT_EQ(pxNode->GetMessageID(), iID);
            EXPECT_EQ(pxNode->GetDataSize(xEmpty), static_cast<unsigned int>(rxRow.iSize)) << iID;
            EXPECT_EQ(pxNode->IsSizedByStoredLength(), iID == 150 || iID == 102) << iID;
            ++uCount;
        }
    EXPECT_EQ(uCount, 132u);
    EXPECT_EQ(Tolva_StaticMessage_System::GetNumMessageNodes(), 132u);
}

// The values sit where a lookup could go wrong: 1, 13 and 167 are gaps next to registered
// identifiers, and 0x10002 would turn into 2 if it were cut to 16 bits.
TEST_F(Tolva_StaticMessageRegistryTest, LookupFindsOnlyRegisteredIdentifiers)
{
    // 2 is registered; -2 shares its bucket, 130 (2 + 128) too.
    for (int iID : {0, 1, 13, 167, -2, -1, -130, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x10002, static_cast<int>(0x80000000u)})
        EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(iID), nullptr) << iID;
    ASSERT_NE(Tolva_StaticMessage_System::GetMessageNode(130), nullptr);
    EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(130)->GetMessageID(), 130);

    // Registered by the game, a negative or high identifier is found.
    for (int iID : {-2, 0x8001})
    {
        EXPECT_TRUE(Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc_NoData(iID)));
        ASSERT_NE(Tolva_StaticMessage_System::GetMessageNode(iID), nullptr);
        EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(iID)->GetMessageID(), iID);
    }
    // The bucket of 2 now also holds -2, and the older row must still be found there.
    EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(2)->GetMessageID(), 2);
}

TEST_F(Tolva_StaticMessageRegistryTest, RegisteringAgainKeepsTheFirstNodes)
{
    using tolva_staticmessage_registry_test::GamePayload;
    // The address is kept because a replacement node would answer the same identifier and leave
    // the same count.
    Tolva_StaticMessageNode const* pxSpawn = Tolva_StaticMessage_System::GetMessageNode(121);
    Tolva_StaticMessage_System::Initialise();
    Tolva_StaticMessage_System::RegisterStaticMessages();
    EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(121), pxSpawn);
    EXPECT_EQ(Tolva_StaticMessage_System::GetNumMessageNodes(), 132u);
    // A taken identifier is refused even for another record type; replacing a row means
    // unregistering it first.
    EXPECT_FALSE(Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<GamePayload>(121)));
    EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(121), pxSpawn);
    EXPECT_FALSE(Tolva_StaticMessage_System::RegisterMessageNode(nullptr));
}

TEST_F(Tolva_StaticMessageRegistryTest, AReplacedRowAnswersTheNewNodeAndLeavesTheOthers)
{
    using tolva_staticmessage_registry_test::GamePayload;
    Tolva_StaticMessageNode const* pxLink = Tolva_StaticMessage_System::GetMessageNode(151);
    ASSERT_TRUE(Tolva_StaticMessage_System::UnregisterMessageNode(121));
    EXPECT_FALSE(Tolva_StaticMessage_System::UnregisterMessageNode(121));
    ASSERT_TRUE(Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<GamePayload>(121)));

    Tolva_StaticMessage xMessage;
    // The stored length is 4 and the stored word 0, yet the payload becomes the 24 bytes of
    // GamePayload, starting with 0x6A from Initialise. The record's reader takes nothing, but Read
    // also requires the stream to end after the stored payload, so the block reader has to step
    // over those bytes itself.
    ASSERT_TRUE(tolva_staticmessage_registry_test::Read(tolva_staticmessage_registry_test::StoredMessage(121, 4, tolva_test::Words({0u})), xMessage));
    EXPECT_EQ(xMessage.m_usMessageID, 121);
    ASSERT_EQ(xMessage.m_usDataLength, 24u);
    EXPECT_EQ(xMessage.GetData()[0], 0x6A);
    EXPECT_EQ(Tolva_StaticMessage_System::GetMessageNode(151), pxLink);
    EXPECT_EQ(Tolva_StaticMessage_System::GetNumMessageNodes(), 132u);
}

TEST_F(Tolva_StaticMessageRegistryTest, StoredLengthSizesThePayloadWithinTheStoredBytes)
{
    using tolva_staticmessage_registry_test::Bytes;
    using tolva_staticmessage_registry_test::StoredMessage;
    struct Case
    {
        unsigned short usType, usLength;
        Bytes xStored;
        bool bRead;
        unsigned int uPayload;
    };
    // In the third case the length is 5 but 8 bytes are stored: the payload gets 5, and the reader
    // must still move past all 8 for Read to answer true.
    Case const axCases[] = {
        {150, 6, {1, 2, 3, 4, 5, 6}, true, 6},
        {102, 44, Bytes(44, 7), true, 44},
        {102, 5, Bytes(8, 7), true, 5},
        {150, 40, Bytes(8, 0), false, 0},     // claims more than was stored
        {102, 0xFFFF, Bytes(4, 0), false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_StaticMessage xMessage;
        EXPECT_EQ(tolva_staticmessage_registry_test::Read(StoredMessage(rxCase.usType, rxCase.usLength, rxCase.xStored), xMessage), rxCase.bRead)
            << rxCase.usType << " " << rxCase.usLength;
        if (rxCase.bRead)
        {
            EXPECT_EQ(xMessage.m_usDataLength, rxCase.uPayload);
            EXPECT_NE(xMessage.GetData(), nullptr);
        }
    }
}

TEST_F(Tolva_StaticMessageRegistryTest, InitialisingAPayloadShorterThanItsRecordKeepsItsBytes)
{
    Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<tolva_staticmessage_registry_test::EightBytes>(0x7A02));
    Tolva_StaticMessageNode const* pxNode = Tolva_StaticMessage_System::GetMessageNode(0x7A02);
    Tolva_StaticMessage xMessage;
    // Two bytes cannot hold the eight-byte record, so they must stay as they are; writing the
    // record would turn byte 0 into 0xE7 and run past the allocation.
    xMessage.AllocateMessageData(2, true);
    pxNode->InitialiseMessageData(xMessage);
    EXPECT_EQ(xMessage.m_usDataLength, 2u);
    EXPECT_EQ(xMessage.GetData()[0], 0);

    // With no payload yet, InitialiseMessageData allocates one of the record's size and fills it,
    // so byte 0 is the low byte of 999, which is 231.
    Tolva_StaticMessage xFull;
    pxNode->InitialiseMessageData(xFull);
    ASSERT_EQ(xFull.m_usDataLength, 8u);
    EXPECT_EQ(xFull.GetData()[0], 999 & 0xFF);
}
