/*
 * Checks the actor update message: its defaults, its registration as a network message, directions
 * rebuilt from two components and a sign bit, and the acquiring timers kept by player slot. A
 * record must have its fields registered before RoundTrip can send it through the message type and
 * read it back. Registrations are shared between tests, so the fixture clears them after each one.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Support/Tolva_TestNetMsgRoundTrip.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_message_actor_clientupdate_test
{
typedef ZT_Message_Actor_ClientUpdate Update;

class ZTMessageActorClientUpdate : public ::testing::Test
{
protected:
    // Without this, a type registered by one test would still be found by the next.
    void TearDown() override { Tolva_NetMsg::UnregisterAll(); }

    // The record sent whole through the registered type and read back.
    static bool RoundTrip(Update const& rxSent, Update& rxRead) { return tolva_testnetmsg::RoundTripWhole(Update::kusMsgID, 0x8001, rxSent, rxRead); }
};

TEST_F(ZTMessageActorClientUpdate, DefaultsAndRegistration)
{
    Update const xUpdate;
    EXPECT_FLOAT_EQ(0.5f, xUpdate.m_fSlopeOrPitch);
    EXPECT_FLOAT_EQ(1.0f, xUpdate.m_fLightScale);
    EXPECT_FLOAT_EQ(1.0f, xUpdate.m_fLowVisibilityScale);
    EXPECT_EQ(999u, xUpdate.m_uBestThreatGuid);
    EXPECT_EQ(999u, xUpdate.m_uReviverGuid);
    for (Update::AcquiringTimer const& rxTimer : xUpdate.m_axAcquiringTimers)
        EXPECT_TRUE(rxTimer.fTimer == 0.0f && rxTimer.uType == 4u);

    // Message id 169 is refused and leaves nothing behind to find, as is a null message. The right
    // id can be registered under both 0x8001 and 0x8002.
    EXPECT_FALSE(Update::RegisterFields(169, 0x8001));
    EXPECT_EQ(nullptr, Tolva_NetMsg::FindNetMsgObject(169, 0x8001));
    EXPECT_FALSE(Update::RegisterFields(static_cast<Tolva_NetMsg*>(nullptr)));
    ASSERT_TRUE(Update::RegisterFields(Update::kusMsgID, 0x8001));
    ASSERT_TRUE(Update::RegisterFields(Update::kusMsgID, 0x8002));
    EXPECT_NE(nullptr, Tolva_NetMsg::FindNetMsgObject(Update::kusMsgID, 0x8002));
}

// Directions travel as x and y with the sign of z in a state bit.
TEST_F(ZTMessageActorClientUpdate, DirectionsRebuiltFromTheirSignBits)
{
    ASSERT_TRUE(Update::RegisterFields(Update::kusMsgID, 0x8001));
    for (bool bZNotNegative : {true, false})
    {
        Update xSent;
        // Both are unit vectors: 0.3 and 0.4 leave 1 - 0.25 = 0.75 for z squared, hence -0.866.
        // The first has z exactly 0, which counts as not negative.
        Tolva_Vector_3 const xAim = bZNotNegative ? Tolva_Vector_3(0.6f, 0.8f, 0.0f) : Tolva_Vector_3(0.3f, 0.4f, -0.866f);
        xSent.m_xAimDirection = xAim;
        xSent.m_uStateBitsA = (bZNotNegative ? Update::kuA_AimZNotNegative : 0u) | (1u << Update::kuA_StanceShift) |
                              (14u << Update::kuA_TraversalShift);
        xSent.m_uPlayerInfoGuid = 1000;
        Update xRead;
        ASSERT_TRUE(RoundTrip(xSent, xRead));
        Tolva_Vector_3 const xRebuilt = Update::RestoreDirection(xRead.m_xAimDirection.x, xRead.m_xAimDirection.y,
                                                                 (xRead.m_uStateBitsA & Update::kuA_AimZNotNegative) != 0);
        EXPECT_NEAR(xAim.x, xRebuilt.x, 0.01f);
        EXPECT_NEAR(xAim.y, xRebuilt.y, 0.01f);
        // z is looser because a square root is steep near zero: if x² + y² came back as 0.995
        // instead of 1, z would be about 0.07.
        EXPECT_NEAR(xAim.z, xRebuilt.z, 0.1f);
        EXPECT_EQ(bZNotNegative, xRebuilt.z >= 0.0f);
        EXPECT_EQ(1u, xRead.GetStance());
        EXPECT_EQ(14u, xRead.GetTraversalState());
        EXPECT_EQ(1000u, xRead.m_uPlayerInfoGuid);
    }
}

TEST_F(ZTMessageActorClientUpdate, AcquiringTimersBySlot)
{
    // Guid 1000 is the first slot; players 2001-2004 fill slots 1 to 4
    // (the last beyond the four that the update carries).
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> axPlayers;
    // Creation order decides the slots, and the vector keeps the players alive while the timers
    // are looked up by guid.
    for (unsigned int uGuid : {1000u, 2001u, 2002u, 2003u, 2004u})
        axPlayers.push_back(std::make_unique<ZT_ClientEntity_PlayerInfo>(uGuid));
    ASSERT_EQ(4, ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(2004));

    Update xUpdate;
    // Guid 999, the value the guid fields default to, sets all four timers at once; the time is
    // clamped to 1.
    xUpdate.SetPlayerAcquiringTimer(1e30f, 999, 2);
    for (Update::AcquiringTimer const& rxTimer : xUpdate.m_axAcquiringTimers)
        EXPECT_TRUE(rxTimer.fTimer == 1.0f && rxTimer.uType == 2u);
    xUpdate.SetPlayerAcquiringTimer(0.25f, 2003, 1);
    xUpdate.SetPlayerAcquiringTimer(0.75f, 2004, 3);     // a fifth player: nothing
    // Clamped at the lower end too: -5 is stored as 0, along with the given type 0.
    xUpdate.SetPlayerAcquiringTimer(-5.0f, 1000, 0);
    xUpdate.SetPlayerAcquiringTimer(0.5f, 4242, 1);      // no such player: nothing
    EXPECT_FLOAT_EQ(0.0f, xUpdate.GetPlayerAcquiringTimer(1000).fTimer);
    EXPECT_EQ(0u, xUpdate.GetPlayerAcquiringTimer(1000).uType);
    EXPECT_FLOAT_EQ(1.0f, xUpdate.GetPlayerAcquiringTimer(2001).fTimer);
    EXPECT_FLOAT_EQ(0.25f, xUpdate.GetPlayerAcquiringTimer(2003).fTimer);
    EXPECT_EQ(1u, xUpdate.GetPlayerAcquiringTimer(2003).uType);
    // A player beyond the carried slots reads as a default timer, 0 with type 4, not as a
    // neighbour's.
    EXPECT_EQ(4u, xUpdate.GetPlayerAcquiringTimer(2004).uType);
    EXPECT_FLOAT_EQ(0.0f, xUpdate.GetPlayerAcquiringTimer(2004).fTimer);
    // Slot 2 belongs to 2002, which no single call named, so it keeps the type from the call for
    // everyone.
    EXPECT_EQ(2u, xUpdate.m_axAcquiringTimers[2].uType);
}
}
