/*
 * Checks how the tank and car turret behaviours aim, queue or fire shots, reload, hold fire and
 * report that they are on target. Each test sets facts on a fake vehicle, activates a node and
 * runs frames, then compares the fires, reloads, idles, aims and events the vehicle recorded. A
 * frame is ThreadedUpdate followed by Update, and the split matters: the first decides, while the
 * aimed event goes out only in the second. The tank delays its shot and reloads after it, whereas
 * the car fires in its first frame.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_CarTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankTurret.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeaponsTestVehicle.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

namespace zt_vehicleturrets_test
{
using Tank = ZT_Behaviour_BTA_TankTurret;
using Car = ZT_Behaviour_BTA_CarTurret;
using Slot = ZT_VehicleWeapons_Neighbours;
constexpr unsigned int kuThreat = 77;

// A turret at the origin facing +z, its gun along it, a threat 10 m ahead
// that the brain says to fire at, and a loaded main gun.
class VehicleTurretTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_VehicleWeapons_Neighbours::Install(&m_xVehicle);
        m_xVehicle.Place(Tank::kuTurretPivotMarker, Tolva_Vector_3());
        // The barrel sits half a metre ahead of the pivot on the same axis, so an aim point
        // straight ahead is on target for both.
        m_xVehicle.Place(Tank::kuBarrelMarker, Tolva_Vector_3(0.0f, 0.0f, 0.5f));
        m_xVehicle.uTurretTarget = m_xVehicle.uThreatTarget = kuThreat;
        m_xVehicle.bThreatKnowledge = m_xVehicle.bShouldFire = m_xVehicle.bAimPoint = true;
        m_xVehicle.xAimPoint = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
        m_xVehicle.Arm(Slot::WEAPON_MAIN, Tank::kiCategoryMainGun);
    }
    void TearDown() override { ZT_VehicleWeapons_Neighbours::Install(nullptr); }
    // One brain frame: the worker's update, then the main thread's.
    static void Frame(ZT_Behaviour_BTA_VehicleTurretBase& rxNode, float fStep)
    {
        rxNode.ThreadedUpdate(fStep);
        rxNode.Update(fStep);
    }
    // A template because the two turrets take different record types, each with its own
    // m_bTrackOnly.
    template <class T, class R>
    void TrackOnly(T& rxNode, R& rxRecord)
    {
        rxRecord.m_bTrackOnly = true;
        rxNode.HandleParams(&rxRecord);
    }

    zt_vehicleweapons_test::Vehicle m_xVehicle;
    Kovo_Brain m_xBrain;
};

// ---- Tank turret ---------------------------------------------------------------------------------

TEST_F(VehicleTurretTest, TankShotWaitsItsDelayHoldsItsAimAndReloadsBeforeTheNext)
{
    Tank xTank(m_xBrain);
    ASSERT_TRUE(xTank.DoActivate());
    Frame(xTank, 0.1f);
    EXPECT_TRUE(xTank.GetShotPending());
    // The frame that queues the shot already takes its own 0.1 s off the delay.
    EXPECT_FLOAT_EQ(xTank.GetShotDelay(), m_xVehicle.fFireDelay - 0.1f) << "loaded with the brain's delay, then counted down";
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
    // The target moves off: the pending shot holds the aim and still fires.
    m_xVehicle.xAimPoint = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    size_t const uAims = m_xVehicle.axTurretAims.size();
    // 0.4 s have passed after this frame and 0.7 s after the next, so the vehicle's fire delay has
    // to lie between the two for the steps to work.
    Frame(xTank, 0.3f);
    EXPECT_EQ(m_xVehicle.axTurretAims.size(), uAims) << "no aiming while the shot waits";
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
    Frame(xTank, 0.3f);
    ASSERT_EQ(m_xVehicle.aiFires.size(), 1u);
    EXPECT_FALSE(xTank.GetShotPending());
    // The timer still holds the full reload time at the end of the firing frame; the countdown
    // starts with the next one.
    EXPECT_FLOAT_EQ(xTank.GetReloadTimer(), m_xVehicle.fReloadTime);
    // Reloading: back on target it aims but queues nothing.
    m_xVehicle.xAimPoint = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    Frame(xTank, 0.5f);
    EXPECT_GT(m_xVehicle.axTurretAims.size(), uAims) << "it aims";
    EXPECT_FALSE(xTank.GetShotPending()) << "the reload runs";
    // With the frame above these make 2.5 s. The reload must run out within them, but late enough
    // that the newly queued shot is still waiting at the end.
    for (int i = 0; i < 4; ++i)
        Frame(xTank, 0.5f);
    EXPECT_TRUE(xTank.GetShotPending()) << "the reload over, the next shot is queued";
}

TEST_F(VehicleTurretTest, TankShotIsDroppedByAKilledGunnerAndWaitsOnAnEmptyGun)
{
    Tank xTank(m_xBrain);
    xTank.DoActivate();
    Frame(xTank, 0.1f);
    ASSERT_TRUE(xTank.GetShotPending());
    m_xVehicle.bGunnerKilled = true;
    // A full second is longer than the fire delay, so a shot that had merely been left pending
    // would have gone off here.
    Frame(xTank, 1.0f);
    EXPECT_FALSE(xTank.GetShotPending());
    EXPECT_TRUE(m_xVehicle.aiFires.empty());

    // A second node starts with no shot of its own, while the vehicle and its empty list of fires
    // are shared with the first.
    Tank xEmpty(m_xBrain);
    m_xVehicle.bGunnerKilled = false;
    m_xVehicle.axWeapons[Slot::WEAPON_MAIN].bHasAmmunition = false;
    xEmpty.DoActivate();
    Frame(xEmpty, 1.0f);
    // The first frame queues the shot and the second outlasts its delay, so only the lack of
    // ammunition keeps it from firing.
    Frame(xEmpty, 1.0f);
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
    EXPECT_FALSE(m_xVehicle.aiReloads.empty()) << "no ammunition: a reload instead";
    EXPECT_TRUE(xEmpty.GetShotPending()) << "the shot stays pending";
}

TEST_F(VehicleTurretTest, TheAimedEventGoesOnceFromTheMainThreadAndAgainForANewTarget)
{
    Tank xTank(m_xBrain);
    // Without leave to fire the turret still aims, which keeps shots out of a test about the event
    // alone.
    m_xVehicle.bShouldFire = false;
    xTank.DoActivate();
    // Half a frame on purpose: the worker's part marks the event as sent, but the vehicle must not
    // receive it until Update runs.
    xTank.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xTank.GetAimedEventSent());
    EXPECT_TRUE(m_xVehicle.auEvents.empty()) << "not from the worker";
    xTank.Update(0.1f);
    Frame(xTank, 0.1f);
    ASSERT_EQ(m_xVehicle.auEvents.size(), 1u);
    EXPECT_EQ(m_xVehicle.auEvents[0], Tank::kuAimedEvent);
    // A changed target re-arms the event, so the same aim point is reported a second time.
    m_xVehicle.bTargetChanged = true;
    Frame(xTank, 0.1f);
    EXPECT_EQ(m_xVehicle.auEvents.size(), 2u);
    // Off target: no event.
    m_xVehicle.xAimPoint = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    m_xVehicle.bTargetChanged = true;
    Frame(xTank, 0.1f);
    EXPECT_EQ(m_xVehicle.auEvents.size(), 2u);
}

// ---- Both turrets --------------------------------------------------------------------------------

TEST_F(VehicleTurretTest, TrackOnlyTurretsAimButNeverFireAndTheFireMessageFires)
{
    ZT_BehaviourParams_BTA_TankTurret xTankRecord;
    ZT_BehaviourParams_BTA_CarTurret xCarRecord;
    Tank xTank(m_xBrain);
    Car xCar(m_xBrain);
    TrackOnly(xTank, xTankRecord);
    TrackOnly(xCar, xCarRecord);
    // The casts give both list elements one pointer type, without which the range could not be
    // deduced.
    for (ZT_Behaviour_BTA_VehicleTurretBase* pxNode : {static_cast<ZT_Behaviour_BTA_VehicleTurretBase*>(&xTank),
                                                             static_cast<ZT_Behaviour_BTA_VehicleTurretBase*>(&xCar)})
    {
        pxNode->DoActivate();
        EXPECT_TRUE(pxNode->GetTrackOnly());
        // 2.5 s in all, well past the delay after which a tank allowed to fire would have shot.
        for (int i = 0; i < 5; ++i)
            Frame(*pxNode, 0.5f);
        EXPECT_TRUE(pxNode->GetAimedEventSent()) << "it points at the target";
    }
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
    EXPECT_FALSE(xTank.GetShotPending());
    Tolva_Message xFire;
    xFire.usMsgID = Tank::kusMsgFire;
    // The message fires at once, although the node is track-only and has no shot pending.
    EXPECT_TRUE(xTank.HandleMessage(&xFire));
    EXPECT_EQ(m_xVehicle.aiFires.size(), 1u) << "message 0x8020 fires";
}

// ---- Car turret ----------------------------------------------------------------------------------

TEST_F(VehicleTurretTest, CarTurretFiresAtOnceWithEveryGunItMayUse)
{
    struct Case
    {
        bool bDual, bCategory7;
        int iSecondCategory;
        std::vector<int> aiFired;
    };
    // The main gun fires in all four cases. The second gun joins only on a dual vehicle, and if
    // its category is 7 it also needs bCategory7. The lists are compared in order, so the main gun
    // has to come first.
    Case const kaxCases[] = {
        {false, false, 6, {0}}, {true, false, 6, {0, 1}}, {true, false, 7, {0}}, {true, true, 7, {0, 1}},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.bDual * 100 + rxCase.bCategory7 * 10 + rxCase.iSecondCategory);
        m_xVehicle.aiFires.clear();
        m_xVehicle.bDual = rxCase.bDual;
        m_xVehicle.bCategory7 = rxCase.bCategory7;
        m_xVehicle.Arm(Slot::WEAPON_SECOND, rxCase.iSecondCategory);
        Car xCar(m_xBrain);
        xCar.DoActivate();
        Frame(xCar, 0.1f);
        EXPECT_EQ(m_xVehicle.aiFires, rxCase.aiFired);
    }
}

TEST_F(VehicleTurretTest, CarTurretHoldsForAHoldingActorAndCancelsWhenItMayNotFire)
{
    m_xVehicle.fHoldFire = 2.0f;
    Car xCar(m_xBrain);
    xCar.DoActivate();
    // Counted after activation, so an aim made while activating would not be mistaken for one made
    // in the frame.
    size_t const uAims = m_xVehicle.axTurretAims.size();
    Frame(xCar, 0.1f);
    EXPECT_TRUE(m_xVehicle.aiFires.empty()) << "a target holding its fire draws none";
    EXPECT_EQ(m_xVehicle.axTurretAims.size(), uAims) << "the turret keeps its direction";
    EXPECT_FALSE(xCar.GetHasAimPoint());

    m_xVehicle.fHoldFire = 0.0f;
    m_xVehicle.bShouldFire = false;
    // The gun has to be busy here, because the check below is that a busy gun is told to idle.
    m_xVehicle.axWeapons[Slot::WEAPON_MAIN].bIdle = false;
    Frame(xCar, 0.1f);
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
    EXPECT_EQ(m_xVehicle.aiIdles, std::vector<int>{Slot::WEAPON_MAIN}) << "the busy gun is asked to idle";
    // The counter is not reset between the two phases, so holding fire and cancelling together may
    // add up to just one cancel.
    EXPECT_EQ(m_xVehicle.uBurstCancels, 1u);
}
} // namespace zt_vehicleturrets_test
