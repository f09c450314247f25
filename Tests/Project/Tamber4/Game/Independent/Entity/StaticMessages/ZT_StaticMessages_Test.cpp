// The game's static message types as the engine's registry holds them after
// start-up, and a level's message read through them.
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessages.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <cstring>
#include <set>

namespace ZT_StaticMessages_Test
{
// SetUp builds the registry and TearDown drops it for each test. No test calls Register before its
// first lookup, so the game types it finds there come from Initialise alone.
class ZT_StaticMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_StaticMessage_System::Initialise(); }
    void TearDown() override { Tolva_StaticMessage_System::Shutdown(); }
    // Gives 0xFFFFFFFF when the ID has no node, so that a missing type cannot be taken for a
    // registered one without payload, whose size is 0.
    static unsigned int SizeOf(int iMessageID)
    {
        Tolva_StaticMessageNode const* const pxNode = Tolva_StaticMessage_System::GetMessageNode(iMessageID);
        Tolva_StaticMessage xMessage;
        return pxNode ? pxNode->GetDataSize(xMessage) : 0xFFFFFFFFu;
    }
};
} // namespace ZT_StaticMessages_Test

using namespace ZT_StaticMessages_Test;

TEST_F(ZT_StaticMessagesTest, StartUpRegistersTheGameTypes)
{
    EXPECT_EQ(0x804F, ZT_StaticMessages::GetMessageID(0));
    EXPECT_EQ(0x808B, ZT_StaticMessages::GetMessageID(ZT_StaticMessages::kuNumMessageTypes - 1));
    // One past the last index gives 0 instead of reading beyond the table.
    EXPECT_EQ(0, ZT_StaticMessages::GetMessageID(ZT_StaticMessages::kuNumMessageTypes));
    // The set drops duplicates, so its size equals the number of types only if no two indices
    // share an ID.
    std::set<int> xIDs;
    unsigned int uWithPayload = 0;
    for (unsigned int u = 0; u < ZT_StaticMessages::kuNumMessageTypes; ++u)
    {
        int const iID = ZT_StaticMessages::GetMessageID(u);
        xIDs.insert(iID);
        // This has to stop the test on a missing node: SizeOf would return 0xFFFFFFFF, which is
        // not 0 and would be counted as a payload type.
        ASSERT_NE(nullptr, Tolva_StaticMessage_System::GetMessageNode(iID)) << std::hex << iID;
        if (SizeOf(iID) != 0)
            ++uWithPayload;
    }
    EXPECT_EQ(ZT_StaticMessages::kuNumMessageTypes, xIDs.size());
    EXPECT_EQ(ZT_StaticMessages::kuNumPayloadTypes, uWithPayload);
    // The game's spawn record replaced the engine's.
    EXPECT_EQ(sizeof(ZT_Message_Spawn), SizeOf(121));
    EXPECT_EQ(sizeof(ZT_Message_ShootAtTarget), SizeOf(0x801F));
    EXPECT_EQ(sizeof(ZT_Message_AirfieldRocketmanFireShot), SizeOf(0x8041));
    EXPECT_EQ(20u, SizeOf(0x8024));
    // The statistics event: {event, value}.
    EXPECT_EQ(8u, SizeOf(0x8049));
    EXPECT_EQ(0u, SizeOf(0x803E));
    // These IDs have no node at all, unlike 0x803E above with its size of 0. 0x8082 lies between
    // the first and last game ID, so the IDs cannot be taken as one unbroken run.
    for (int const iNone : {0x8002, 0x8005, 0x8007, 0x800B, 0x800C, 0x800E, 0x800F, 0x8036, 0x8042, 0x8043, 0x8045, 0x8082})
        EXPECT_EQ(nullptr, Tolva_StaticMessage_System::GetMessageNode(iNone)) << std::hex << iNone;
}

TEST_F(ZT_StaticMessagesTest, NodesGiveDefaultsAndReadStoredPayloads)
{
    Tolva_StaticMessageNode const* const pxNode = Tolva_StaticMessage_System::GetMessageNode(0x800D);
    ASSERT_NE(nullptr, pxNode);
    Tolva_StaticMessage xMessage;
    pxNode->InitialiseMessageData(xMessage);
    ASSERT_NE(nullptr, xMessage.GetData());
    ZT_Message_ForceState xForce;
    std::memcpy(&xForce, xMessage.GetData(), sizeof xForce);
    EXPECT_EQ(3, xForce.m_iInventorySlot);
    EXPECT_EQ(4, xForce.m_iStance);

    Tolva_Chunk_Memory_Stream xOut(64u);
    // The stance goes from its default 4 to 1. xMessage still holds the defaults when it is read
    // into below, so a 1 afterwards can only come from the stream.
    xForce.m_iStance = 1;
    xForce.m_bApplyStance = true;
    ZT_Message_ForceState::WriteToChunkStream(xOut, xForce);
    // The input stream is given the written length, not the 64 bytes asked for above, so the read
    // cannot run on into unwritten space.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(pxNode->ReadMessageFromChunkStream(xIn, xMessage));
    ZT_Message_ForceState xRead;
    std::memcpy(&xRead, xMessage.GetData(), sizeof xRead);
    EXPECT_EQ(1, xRead.m_iStance);
    EXPECT_TRUE(xRead.m_bApplyStance);
}

TEST_F(ZT_StaticMessagesTest, RegisteringAgainChangesNothing)
{
    unsigned int const uCount = Tolva_StaticMessage_System::GetNumMessageNodes();
    ZT_StaticMessages::Register();
    // 121 is dropped and made again; every other game type keeps its node.
    EXPECT_EQ(uCount, Tolva_StaticMessage_System::GetNumMessageNodes());
    // The count alone would also match if the engine's own record had come back under 121; the
    // size shows that the game's is still in place.
    EXPECT_EQ(sizeof(ZT_Message_Spawn), SizeOf(121));
}
