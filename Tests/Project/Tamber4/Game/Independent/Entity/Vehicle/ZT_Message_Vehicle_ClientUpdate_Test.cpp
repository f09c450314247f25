/*
 * Checks the record that carries a vehicle's state to its client halves, without building a server
 * vehicle. Facts are filled in by hand, the Fill methods turn them into a record, and a round trip
 * through the network message layer shows what is left after packing. All kinds share one message
 * id, so the class id selects the layout, and a layout must be registered before its record can
 * make the trip. That registry is static, which is why the fixture empties it after each test.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Support/Tolva_TestNetMsgRoundTrip.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_message_vehicle_clientupdate_test
{
typedef ZT_Message_Vehicle_ClientUpdate V;

class ZTMessageVehicleClientUpdate : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_NetMsg::UnregisterAll(); }

    // Sends a record under the shared message id and reads it into a second one. The class must
    // already be registered with the layout of the same Record type.
    template <class Record>
    static bool RoundTrip(unsigned short usClass, Record const& rxSent, Record& rxRead)
    {
        return tolva_testnetmsg::RoundTripWhole(V::kusMsgID, usClass, rxSent, rxRead);
    }
};

// The wrong message id is tried first, while the class has no entry, so the lookup that follows
// proves a refusal leaves nothing behind. A failed ASSERT here ends this helper only, and the
// remaining kinds are still checked.
template <class Kind>
void ExpectRegistered(unsigned short usClass)
{
    ASSERT_FALSE(Kind::RegisterFields(169, usClass));
    EXPECT_EQ(nullptr, Tolva_NetMsg::FindNetMsgObject(169, usClass));
    ASSERT_TRUE(Kind::RegisterFields(V::kusMsgID, usClass));
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(V::kusMsgID, usClass);
    ASSERT_NE(nullptr, pxType);
    // Field count and record size are compared with the kind's own constants, so a layout that
    // registers only part of its fields is caught.
    EXPECT_EQ(Kind::kuFieldCount, pxType->GetNumFields()) << usClass;
    EXPECT_EQ(Kind::kuPayloadBytes, pxType->GetRecordSize()) << usClass;
}

// Every kind registers its whole layout for its own class, and only for 168.
TEST_F(ZTMessageVehicleClientUpdate, EveryKindRegistersItsFieldsForMessage168Only)
{
    ExpectRegistered<ZT_Message_Truck_ClientUpdate>(0x8016);
    ExpectRegistered<ZT_Message_Tank_ClientUpdate>(0x8017);
    ExpectRegistered<ZT_Message_PassengerCar_ClientUpdate>(0x801D);
    ExpectRegistered<ZT_Message_ArmouredCar_ClientUpdate>(0x801E);
    ExpectRegistered<ZT_Message_Motorbike_ClientUpdate>(0x8028);
    ExpectRegistered<ZT_Message_HalfTrack_ClientUpdate>(0x802B);
    ExpectRegistered<ZT_Message_Goliath_ClientUpdate>(0x8037);
    ExpectRegistered<ZT_Message_AntiGrav_ClientUpdate>(0x8042);
    ExpectRegistered<ZT_Message_GunEmplacement_ClientUpdate>(0x8043);
    // With no message object to add fields to, registration reports failure.
    EXPECT_FALSE(V::RegisterFields(static_cast<Tolva_NetMsg*>(nullptr)));
}

// A vehicle without a brain sends its physical-object part and the fresh values.
TEST_F(ZTMessageVehicleClientUpdate, WithoutABrainTheRestKeepsItsInitialValues)
{
    ZT_Message_Vehicle_Facts xFacts;
    xFacts.fSpeed = 12.0f;
    xFacts.uAlertState = 3;
    xFacts.bMoving = true;
    V xUpdate;
    // The facts hold a speed, an alert state and a moving flag, but bHasBrain is still false, so
    // none of the three may reach the record.
    xUpdate.FillVehicle(nullptr, xFacts);
    EXPECT_EQ(0.0f, xUpdate.fSpeed);
    EXPECT_EQ(0u, xUpdate.uFlags);
    EXPECT_EQ(0u, xUpdate.uAlertState);
    EXPECT_EQ(999u, xUpdate.uBestThreatGuid);
    for (V::AcquiringTimer const& rxTimer : xUpdate.axAcquiringTimers)
        EXPECT_TRUE(rxTimer.fTimer == 0.0f && rxTimer.uType == 4u);

    // A brain without knowledge: every slot "no record".
    xFacts.bHasBrain = true;
    // There is now a brain, but bHasKnowledge stays false. The moving flag set at the start shows
    // up only from here on.
    xFacts.bDriverKilled = xFacts.bDestroyed = xFacts.bMainGunnerKilled = xFacts.bAwarenessMeter = true;
    xUpdate.FillVehicle(nullptr, xFacts);
    EXPECT_EQ(V::kuFlagDriverKilled | V::kuFlagDestroyed | V::kuFlagMainGunnerKilled | V::kuFlagAwarenessMeter | V::kuFlagMoving, xUpdate.uFlags);
    EXPECT_EQ(3u, xUpdate.uAlertState);
    // The timers tell the two cases apart: 0 without a brain, 1 with a brain that has no record.
    // The type is 4 in both.
    for (V::AcquiringTimer const& rxTimer : xUpdate.axAcquiringTimers)
        EXPECT_TRUE(rxTimer.fTimer == 1.0f && rxTimer.uType == 4u);
}

// The knowledge branch, player by player: entity data flag 8, a sighting
// record, none; could-see bits only for slots 0 to 3.
TEST_F(ZTMessageVehicleClientUpdate, PlayerKnowledgeSetsFlagsAndTimers)
{
    // One client player entity exists for each guid in the facts, and the vector keeps all four
    // alive until the test ends.
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> axPlayers;
    for (unsigned int uGuid : {1000u, 2001u, 2002u, 2003u})
        axPlayers.push_back(std::make_unique<ZT_ClientEntity_PlayerInfo>(uGuid));
    ZT_Message_Vehicle_Facts xFacts;
    xFacts.bHasBrain = xFacts.bHasKnowledge = true;
    xFacts.uNumPlayers = 4;
    xFacts.axPlayers[0] = {1000, 0, true, true, 0x08 | 0x10, false, 0, 0.0f};   // acquired by entity data, seen
    xFacts.axPlayers[1] = {2001, 1, false, false, 0, true, 2, 0.4f};           // a sighting in state 2
    xFacts.axPlayers[2] = {2002, 7, true, false, 0, false, 0, 0.0f};           // seen at index 7: no bit
    xFacts.axPlayers[3] = {2003, 3, false, false, 0, true, 3, 5.0f};           // acquired by sighting
    V xUpdate;
    xUpdate.FillVehicle(nullptr, xFacts);
    // The player at index 0 is seen and sets bit 1, so an index maps to the bit one above it.
    // Index 7 would fall outside the four could-see bits and must not spill into another flag.
    EXPECT_EQ(V::kuFlagKnowsAPlayer | (1u << 1) | V::kuFlagAcquired | V::kuFlagEntityData10, xUpdate.uFlags);
    EXPECT_TRUE(xUpdate.CouldSeePlayer(0));
    EXPECT_FALSE(xUpdate.CouldSeePlayer(3));
    struct Case
    {
        unsigned int uGuid;
        float fTimer;
        unsigned int uType;
    } const axCases[] = {{1000, 0.0f, 4}, {2001, 0.4f, 2}, {2002, 1.0f, 4}, {2003, 1.0f, 3}};
    // A sighting's own timer is used but limited to 1: 0.4 stays 0.4, while 5.0 in state 3 arrives
    // as 1. The player with neither entity data nor a sighting gets 1 and type 4.
    for (Case const& rxCase : axCases)
    {
        EXPECT_FLOAT_EQ(rxCase.fTimer, xUpdate.GetPlayerAcquiringTimer(rxCase.uGuid).fTimer) << rxCase.uGuid;
        EXPECT_EQ(rxCase.uType, xUpdate.GetPlayerAcquiringTimer(rxCase.uGuid).uType) << rxCase.uGuid;
    }

    // Shooting at an entity leaves the timers and the knowledge bits alone.
    xFacts.bTargetIsShootAtEntity = true;
    V xShooting;
    xShooting.FillVehicle(nullptr, xFacts);
    EXPECT_EQ(0u, xShooting.uFlags);
    EXPECT_EQ(4u, xShooting.GetPlayerAcquiringTimer(1000).uType);
}

// What reaches the client: timers clamped to [0, 1], the lowest speed not
// lost, the angle clamped to [-7, 7]; guid 999 sets all four timers.
TEST_F(ZTMessageVehicleClientUpdate, WireValuesAreClampedAndTheLowestStepKept)
{
    ASSERT_TRUE(ZT_Message_Truck_ClientUpdate::RegisterFields(V::kusMsgID, 0x8016));
    // The first two rows go beyond both ends of the timer and angle ranges. The third lies inside
    // them and must come through nearly unchanged.
    struct Case
    {
        float fTimer;
        float fSpeed;
        float fAngle;
        float fTimerRead;
        float fAngleRead;
    } const axCases[] = {{1e30f, 0.0005f, 9.0f, 1.0f, 7.0f}, {-1.0f, 0.0005f, -9.0f, 0.0f, -7.0f}, {0.5f, 100.0f, 1.0f, 0.5f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        ZT_Message_Truck_ClientUpdate xSent;
        xSent.xVehicle.SetPlayerAcquiringTimer(rxCase.fTimer, V::kuNoGuid, 1);
        xSent.xVehicle.fSpeed = rxCase.fSpeed;
        xSent.xSteering.fMovementAngle = rxCase.fAngle;
        xSent.uBits = 1;
        ZT_Message_Truck_ClientUpdate xRead;
        // A negative start value makes sure the speed read below really came from the message.
        xRead.xVehicle.fSpeed = -1.0f;
        ASSERT_TRUE(RoundTrip(0x8016, xSent, xRead));
        for (V::AcquiringTimer const& rxTimer : xRead.xVehicle.axAcquiringTimers)
        {
            EXPECT_NEAR(rxCase.fTimerRead, rxTimer.fTimer, 0.01f);
            EXPECT_EQ(1u, rxTimer.uType);
        }
        // The tolerance of 0.002 on the next line would accept 0 for a speed of 0.0005, so this
        // check alone proves that a slow vehicle does not arrive as standing still.
        EXPECT_GT(xRead.xVehicle.fSpeed, 0.0f);
        EXPECT_NEAR(rxCase.fSpeed, xRead.xVehicle.fSpeed, 0.002f);
        EXPECT_NEAR(rxCase.fAngleRead, xRead.xSteering.fMovementAngle, 0.02f);
        EXPECT_EQ(1u, xRead.uBits);
        EXPECT_EQ(999u, xRead.xVehicle.uBestThreatGuid);
    }
}

// The kinds' extensions: steering velocity only with a brain where the
// layout says so, sync words only for existing sets.
TEST_F(ZTMessageVehicleClientUpdate, KindExtensionsFollowTheirFacts)
{
    ZT_Message_Vehicle_Facts xNoBrain;
    ZT_Message_Vehicle_KindFacts xKind;
    xKind.fMovementAngle = 2.0f;
    xKind.xBrainVelocity = Tolva_Vector_3(1.0f, 0.0f, 3.0f);
    xKind.xTurretAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xKind.abHasSyncSet[1] = true;
    // Set 0 has words but is not marked as existing, so its 7 must not appear in the tank's
    // record. Set 1 is marked and must arrive.
    xKind.axSync[0] = {7, 8};
    xKind.axSync[1] = {0xC15510B7u, 0x21u};
    xKind.bKindFlag = true;

    ZT_Message_PassengerCar_ClientUpdate xCar;
    xCar.FillPassengerCar(nullptr, xNoBrain, xKind);
    EXPECT_EQ(2.0f, xCar.xSteering.fMovementAngle);
    // From the same facts without a brain, the car leaves the velocity at 0 while the truck copies
    // it and gets 3. The movement angle needs no brain.
    EXPECT_EQ(0.0f, xCar.xSteering.xBrainVelocity.z);
    ZT_Message_Truck_ClientUpdate xTruck;
    xTruck.FillTruck(nullptr, xNoBrain, xKind);
    EXPECT_EQ(3.0f, xTruck.xSteering.xBrainVelocity.z);
    EXPECT_EQ(1u, xTruck.uBits);

    ASSERT_TRUE(ZT_Message_Tank_ClientUpdate::RegisterFields(V::kusMsgID, 0x8017));
    ZT_Message_Tank_ClientUpdate xTank;
    xTank.FillTank(nullptr, xNoBrain, xKind);
    EXPECT_EQ(0u, xTank.axSync[0].uLow);
    ZT_Message_Tank_ClientUpdate xRead;
    ASSERT_TRUE(RoundTrip(0x8017, xTank, xRead));
    // Sync words must survive exactly, all 32 bits of them, whereas the aim direction is packed
    // and only comes back close.
    EXPECT_EQ(0xC15510B7u, xRead.axSync[1].uLow);
    EXPECT_EQ(0x21u, xRead.axSync[1].uHigh);
    EXPECT_NEAR(1.0f, xRead.xTurretAimDirection.z, 0.01f);
    EXPECT_EQ(1u, xRead.uBits);
}
} // namespace zt_message_vehicle_clientupdate_test
