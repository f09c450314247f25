/*
 * Checks when the half-track machine gun behaviour fires, pauses, sweeps for a lost threat, idles
 * and finishes. The tests set facts on a fake vehicle, installed as the world the behaviour asks,
 * then activate a node, drive it through PerFrameUpdate in 0.1 s steps and read the fires and
 * idles the vehicle recorded. The vehicle outlives the nodes within a test, so its facts and lists
 * carry over from one case to the next unless a case resets them.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_HalfTrackMachineGun.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeaponsTestVehicle.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt_halftrackmg_test
{
using HT = ZT_Behaviour_BTA_HalfTrackMachineGun;
using Slot = ZT_VehicleWeapons_Neighbours;
constexpr unsigned int kuThreat = 79;
constexpr float kfStep = 0.1f;

// A half-track at the origin facing +z (barrel and pivot there too) with
// vision knowledge of a threat 10 m ahead and a loaded machine gun.
class HalfTrackMachineGunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_VehicleWeapons_Neighbours::Install(&m_xVehicle);
        // Game time gets the same 0.1 s that the tests pass to PerFrameUpdate. It lives outside
        // the fixture, so TearDown has to set it back to zero.
        Tolva_TimersTestAccess::SetGameTime(kfStep);
        m_xVehicle.Place(HT::kuBarrelMarker, Tolva_Vector_3());
        m_xVehicle.Place(HT::kuPivotMarker, Tolva_Vector_3());
        m_xVehicle.bVision = true;
        m_xVehicle.xMGKnowledge = {true, kuThreat, Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1};
        // Taken from xMGKnowledge, so this has to follow the line that fills it.
        m_xVehicle.xTurretKnowledge = m_xVehicle.xMGKnowledge;
        m_xVehicle.Arm(Slot::WEAPON_MG, 0);
    }
    void TearDown() override
    {
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        // Install was given the address of a fixture member, so it has to be withdrawn before the
        // fixture is destroyed.
        ZT_VehicleWeapons_Neighbours::Install(nullptr);
    }

    zt_vehicleweapons_test::Vehicle m_xVehicle;
    Kovo_Brain m_xBrain;
};

TEST_F(HalfTrackMachineGunTest, TheLostThreatIsSweptThirtyFiveDegreesEachSideEverySixSeconds)
{
    m_xVehicle.bSearchThreat = true;
    HT xGun(m_xBrain);
    xGun.DoActivate();
    float const fSide = 100.0f * std::sin(HT::kfSweepAngle);
    float afSweeps[3] = {};
    int aiFrames[3] = {};
    int iSweeps = 0;
    // The sweeps are due near frames 0, 61 and 122, so 130 frames are just enough, and the bound
    // ends the loop if a sweep never comes.
    for (int iFrame = 0; iFrame < 130 && iSweeps < 3; ++iFrame)
    {
        float const fTimer = xGun.GetSearchTimer();
        xGun.PerFrameUpdate(kfStep);
        // The timer counts down between sweeps; a higher value after the update than before it
        // marks the frame that chose a new aim point.
        if (xGun.GetSearchTimer() > fTimer)
        {
            afSweeps[iSweeps] = xGun.GetAimPoint().x;
            aiFrames[iSweeps++] = iFrame;
        }
    }
    ASSERT_EQ(iSweeps, 3);
    EXPECT_NEAR(std::fabs(afSweeps[0]), fSide, 0.01f);
    EXPECT_NEAR(afSweeps[1], -afSweeps[0], 0.01f) << "the other side";
    EXPECT_NEAR(afSweeps[2], afSweeps[0], 0.01f);
    // The loop stopped on the third sweep, so z is that sweep's, and its x was just shown to equal
    // the first one's. At 35 degrees x is about 57.4 and z about 81.9.
    EXPECT_NEAR(std::hypot(afSweeps[0], xGun.GetAimPoint().z), 100.0f, 0.05f) << "100 m out";
    EXPECT_EQ(aiFrames[0], 0);
    EXPECT_NEAR(aiFrames[1] - aiFrames[0], 61, 1) << "6 s apart";
    EXPECT_TRUE(m_xVehicle.aiFires.empty()) << "a sweep is not a sighting";
}

TEST_F(HalfTrackMachineGunTest, AfterABurstTheNextWaitsARandomPauseBetweenTheBrainsBounds)
{
    m_xVehicle.bCanSee = true;
    m_xVehicle.xTarget = {true, true, true, Tolva_Vector_3(0.0f, 0.0f, 10.0f), Tolva_Vector_3(0.0f, 0.0f, 10.0f), Tolva_Vector_3()};
    HT xGun(m_xBrain);
    xGun.DoActivate();
    xGun.PerFrameUpdate(kfStep);
    ASSERT_EQ(m_xVehicle.aiFires.size(), 1u) << "the first burst at once";
    // The test plays the burst by hand: the gun is busy and firing for one update, then idle
    // again, and the pause is counted from there.
    m_xVehicle.axWeapons[Slot::WEAPON_MG].bIdle = false;
    m_xVehicle.axWeapons[Slot::WEAPON_MG].bFiring = true;
    xGun.PerFrameUpdate(kfStep);
    m_xVehicle.axWeapons[Slot::WEAPON_MG].bIdle = true;
    m_xVehicle.axWeapons[Slot::WEAPON_MG].bFiring = false;
    int iFrames = 0;
    // At 0.1 s a frame the accepted 10 to 21 frames are 1.0 to 2.1 s. A gun that never fires again
    // leaves the loop at 40 and fails the upper bound.
    while (m_xVehicle.aiFires.size() == 1u && iFrames < 40)
    {
        xGun.PerFrameUpdate(kfStep);
        ++iFrames;
    }
    EXPECT_GE(iFrames, 10) << "at least the minimum pause";
    EXPECT_LE(iFrames, 21) << "at most the maximum pause";
}

TEST_F(HalfTrackMachineGunTest, ItFiresOnlyWithTheBarrelWithinASquared0003OfTheTarget)
{
    // The chest 10 m out, off the barrel by the angle whose units differ by the squared distance.
    struct Case
    {
        float fSquared;
        bool bFires;
    } const kaxCases[] = {{0.0026f, true}, {0.0034f, false}};
    m_xVehicle.bCanSee = true;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fSquared);
        m_xVehicle.aiFires.clear();
        // Unit vectors at angle a differ by a squared length of 2 - 2 cos a, hence the acos.
        // 0.0026 gives about 0.051 rad and 0.0034 about 0.058 rad, either side of the limit at
        // about 0.055.
        float const fAngle = std::acos(1.0f - 0.5f * rxCase.fSquared);
        Tolva_Vector_3 const xChest(10.0f * std::sin(fAngle), 0.0f, 10.0f * std::cos(fAngle));
        m_xVehicle.xTarget = {true, true, true, xChest, xChest, Tolva_Vector_3()};
        // A new node for each case, so the pause after the first case's burst cannot hold back the
        // second.
        HT xGun(m_xBrain);
        xGun.DoActivate();
        xGun.PerFrameUpdate(kfStep);
        EXPECT_EQ(xGun.MGIsPointingAtTarget(), rxCase.bFires);
        EXPECT_EQ(m_xVehicle.aiFires.size(), rxCase.bFires ? 1u : 0u);
    }
}

TEST_F(HalfTrackMachineGunTest, ThreatsOutsideTheArcIdleTheGunAndADeadGunnerFinishesIt)
{
    struct Case
    {
        Tolva_Vector_3 xThreat;
        char const* szWhat;
    };
    // The first lies about 63 degrees to the side, the second about 63 degrees up with no sideways
    // part, and the third has no length to make a direction from.
    Case const kaxCases[] = {
        {Tolva_Vector_3(10.0f, 0.0f, 5.0f), "more than 45 degrees off the bow"},
        {Tolva_Vector_3(0.0f, 20.0f, 10.0f), "too steep"},
        {Tolva_Vector_3(), "no direction at all"},
    };
    m_xVehicle.bCanSee = true;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xVehicle.aiIdles.clear();
        m_xVehicle.xMGKnowledge.xLastKnown = rxCase.xThreat;
        HT xGun(m_xBrain);
        xGun.DoActivate();
        EXPECT_FALSE(xGun.IsThreatInFrontOfHalfTrack());
        xGun.PerFrameUpdate(kfStep);
        EXPECT_TRUE(m_xVehicle.aiFires.empty());
        EXPECT_EQ(m_xVehicle.aiIdles.size(), 1u);
    }
    // A dead gunner ends the node as finished but not as failed, a difference the parent of the
    // node can see.
    m_xVehicle.bMGGunnerDead = true;
    HT xGun(m_xBrain);
    xGun.DoActivate();
    xGun.PerFrameUpdate(kfStep);
    EXPECT_TRUE(xGun.IsFinished());
    EXPECT_FALSE(xGun.HasFailed());
}
} // namespace zt_halftrackmg_test
