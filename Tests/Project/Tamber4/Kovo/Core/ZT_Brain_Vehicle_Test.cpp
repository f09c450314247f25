/*
 * Runs the vehicle brain against fake neighbours and checks what it decides. The fixture installs
 * a fake vehicle and a fake candidate list behind global hooks. Tests push state in through
 * sightings, messages, knowledge updates, frame updates or chunk records, then read the outcome
 * from the brain's getters or the fakes' logs. The vision records, hearing and proxy table are
 * global, so tests that use them reset them around their cases. Where a test loops over a table of
 * cases, state that could leak from one case to the next is cleared or rebuilt in the loop. The
 * guid 999 stands for "none" throughout.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"

#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"
#include "Tests/Project/Tamber4/Kovo/Core/ZT_Brain_Vehicle_TestFakes.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace zt_brain_vehicle_test
{
using namespace zt_brain_vehicle_fakes;
constexpr unsigned int kuEnemy = 7;
constexpr float kfPi = 3.14159265f;

// The brain is built with the fixture, before SetUp runs, so construction happens with no
// neighbours installed by this class. What depends on the vehicle's class is left to Initialise,
// which tests call after SetUp.
class ZT_Brain_VehicleTest : public ::testing::Test
{
protected:
    // Also called by hand inside loops to start a case afresh. It resets the vision records and
    // the class id, but leaves the other fields of m_xVehicle, the candidate list and m_xBrain as
    // the last case left them.
    void SetUp() override
    {
        EnsureKnowledgeStorage();
        ZT_Knowledge_Vision::Reset();
        ZT_Brain_Vehicle_Neighbours::Install(&m_xVehicle);
        ZT_Knowledge_Neighbours::Install(&m_xCandidates);
        m_xVehicle.xVehicle.usClass = 0x8017;
    }
    // The hooks hold pointers to fixture members, so they are cleared before those members are
    // destroyed.
    void TearDown() override
    {
        ZT_Knowledge_Neighbours::Install(nullptr);
        ZT_Brain_Vehicle_Neighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
    }
    // A brain of the class with its knowledge made and updated once.
    void Start(unsigned short usClass)
    {
        // The class goes in before Initialise, because the knowledge the brain ends up with
        // differs by class: 0x8028 finds no best threat where 0x8017 does.
        m_xVehicle.xVehicle.usClass = usClass;
        m_xBrain.Initialise();
        m_xBrain.GetKnowledgeSystem()->Update(0.5f);
    }
    // The enemy known only through a last-known position at the place.
    void KnowEnemyAt(Tolva_Vector_3 const& rxAt)
    {
        // The next line dereferences the result of Find without a check, so the enemy's vision
        // record has to exist by then. Keep the actor added first.
        m_xCandidates.AddActor(kuEnemy);
        ZT_Knowledge_Vision::Find(kuEnemy)->GetRelocationData().m_xLKP = rxAt;
        m_xBrain.SetKnownLKPState(kuEnemy, 2);
    }
    // Returns the handler's own result, which means "handled" and not "applied": the brain answers
    // true even to payloads that are too short to use.
    bool Send(unsigned short usID, void const* pData, unsigned int uSize)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return m_xBrain.HandleMessage(&xMessage);
    }
    bool ShootAt(unsigned int uTarget, bool bTurret)
    {
        // Payload layout: the guid in bytes 0 to 3, the turret flag in byte 4, the rest zero. A
        // flag of 1 addresses the turret and 0 the machine gun. For guid 300 with the turret, a
        // little-endian machine sends 2C 01 00 00 01 00 00 00.
        unsigned char aucPayload[8] = {};
        std::memcpy(aucPayload, &uTarget, 4);
        aucPayload[4] = bTurret ? 1 : 0;
        return Send(ZT_Brain_Vehicle::kusMsgShootAtTarget, aucPayload, sizeof aucPayload);
    }
    Vehicle m_xVehicle;
    Candidates m_xCandidates;
    Owner m_xOwner;
    // Takes the address of m_xOwner, so it must stay declared below it: members are constructed in
    // declaration order and destroyed in reverse.
    ZT_Brain_Vehicle m_xBrain{&m_xOwner};
};

// -- Threat choice ------------------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, BestKnowledgeFollowsTheVehicleClass)
{
    struct Case
    {
        unsigned short usClass;
        bool bKnows;
    };
    // Five classes pick the sighted enemy as best threat. 0x8028 is the counter-case, which must
    // report 999 and a zero position from the very same sighting.
    Case const axCases[] = {{0x8017, true}, {0x802B, true}, {0x8043, true}, {0x8016, true}, {0x801D, true}, {0x8028, false}};
    for (Case const& rxCase : axCases)
    {
        // Clears the vision records between cases, so that a sighting from the last class cannot
        // satisfy the next one.
        TearDown();
        SetUp();
        ZT_Brain_Vehicle xBrain(&m_xOwner);
        // Has to follow SetUp, which puts the class back to 0x8017, and come before Initialise.
        m_xVehicle.xVehicle.usClass = rxCase.usClass;
        xBrain.Initialise();
        // The candidate list survives SetUp. Without this, each pass would add the same enemy once
        // more.
        m_xCandidates.axTargets.clear();
        m_xCandidates.AddActor(kuEnemy);
        // The third argument is the sighting's age in seconds, so this enemy is seen right now, 40
        // m ahead on +z.
        Sight(kuEnemy, Tolva_Vector_3(0.0f, 0.0f, 40.0f), 0.0f, true);
        xBrain.GetKnowledgeSystem()->Update(0.5f);
        SCOPED_TRACE(rxCase.usClass);
        EXPECT_EQ(xBrain.GetBestThreatGuid(), rxCase.bKnows ? kuEnemy : ZT_Brain_Vehicle::kuNoGuid);
        Tolva_Vector_3 const xExpected = rxCase.bKnows ? Tolva_Vector_3(0.0f, 0.0f, 40.0f) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(xBrain.GetBestThreatPosition().z, xExpected.z);
    }
}

// -- Tuning -------------------------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, TheBlueprintTunesAnglesRadiiAndTheModesDrawRanges)
{
    // The blueprint system is global. It is started here and shut down at the end, so the other
    // tests run on the brain's built-in tuning.
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(0xF9288956u);
    // The buckets are allocated before the insert below, which files the blueprint under the same
    // hash it carries itself.
    pxType->GetBlueprints().AllocateBuckets(2);
    Tolva_Blueprint* const pxRadial = new Tolva_Blueprint();
    pxRadial->SetHashIDs(0xA29D2B5Du, 0);
    pxType->GetBlueprints().Insert(0xA29D2B5Du, pxRadial);
    auto const Set = [](Tolva_Blueprint& rxBlueprint, unsigned int uParameter, float fValue) {
        Tolva_Value xValue;
        xValue.SetValue(fValue);
        rxBlueprint.AddParameter(uParameter, xValue);
    };
    // This value sits in a separate blueprint that the brain reaches through the global system,
    // not in the one passed to InitialiseFromBlueprint.
    Set(*pxRadial, 0x27EF9597u, 30.0f);
    Tolva_Blueprint xVehicle;
    Set(xVehicle, 0x9003D80Cu, 4.0f);    // friendly-gunfire radius
    Set(xVehicle, 0x1AC48134u, 90.0f);   // smallest sweep angle
    Set(xVehicle, 0x3CF515CDu, 90.0f);   // excluded arc 0 to 90 degrees
    // Both ends of each draw range get the same value, which leaves the random draw a single
    // possible result: 2.5 in the normal mode and 10 in survival. That allows exact checks further
    // down.
    Set(xVehicle, 0x85153DD7u, 2.5f);
    Set(xVehicle, 0x77FB63E9u, 2.5f);
    Set(xVehicle, 0x51126175u, 10.0f);
    Set(xVehicle, 0x54E0EFA3u, 10.0f);
    m_xBrain.InitialiseFromBlueprint(xVehicle);
    ZT_Brain_Vehicle::Tuning const& rxTuning = m_xBrain.GetTuning();
    // Radii are kept squared: 4 becomes 16 here and 30 becomes 900 below. Code that compares
    // against them must use squared distances.
    EXPECT_FLOAT_EQ(rxTuning.fFriendlyGunfireRadiusSqd, 16.0f);
    EXPECT_NEAR(rxTuning.fSweepMinAngle, kfPi / 2.0f, 1e-5f);
    // The blueprint sets no largest angle, so this is the built-in 120 degrees, converted to
    // radians. The search window of 20 is likewise a default that must survive the load.
    EXPECT_NEAR(rxTuning.fSweepMaxAngle, kfPi * 2.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rxTuning.fRadialPropagationRadiusSqd, 900.0f);
    EXPECT_FLOAT_EQ(rxTuning.fSearchWindow, 20.0f);
    // The arc runs clockwise from straight ahead through the right.
    EXPECT_FALSE(m_xBrain.IsSearchDirectionWithinValidAngleRange(Tolva_Vector_3(1.0f, 0.0f, 1.0f)));
    // This direction lies 45 degrees to the left, which is 315 degrees clockwise and so outside
    // the arc of 0 to 90. The one before lies 45 degrees to the right, inside it.
    EXPECT_TRUE(m_xBrain.IsSearchDirectionWithinValidAngleRange(Tolva_Vector_3(-1.0f, 0.0f, 1.0f)));
    // About 96 degrees clockwise, just past the end of the arc. Together with the rejected 45
    // degrees it brackets the upper limit.
    EXPECT_TRUE(m_xBrain.IsSearchDirectionWithinValidAngleRange(Tolva_Vector_3(1.0f, 0.0f, -0.1f)));
    m_xBrain.GenerateFireAtLKPTime();
    EXPECT_FLOAT_EQ(m_xBrain.GetFireAtLKPTime(), 2.5f);
    // The mode is looked up when the time is drawn, so the same tuning now yields the survival
    // range without another load.
    m_xVehicle.bSurvival = true;
    m_xBrain.GenerateFireAtLKPTime();
    EXPECT_FLOAT_EQ(m_xBrain.GetFireAtLKPTime(), 10.0f);
    Tolva_Blueprint_System::Shutdown();
}

// -- Search -------------------------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, TheDefaultExcludedArcRejectsOnlyStraightAhead)
{
    struct Case
    {
        Tolva_Vector_3 xDirection;
        bool bValid;
    };
    // With no blueprint loaded the arc has practically no width. A sideways 0.01 against 1 ahead
    // is about 0.57 degrees off, and that already passes on either side.
    Case const axCases[] = {{{0.0f, 0.0f, 1.0f}, false},  {{0.01f, 0.0f, 1.0f}, true}, {{-0.01f, 0.0f, 1.0f}, true},
                            {{1.0f, 0.0f, 0.0f}, true},   {{0.0f, 0.0f, -1.0f}, true}, {{-1.0f, 0.0f, 0.0f}, true}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(m_xBrain.IsSearchDirectionWithinValidAngleRange(rxCase.xDirection), rxCase.bValid)
            << rxCase.xDirection.x << " " << rxCase.xDirection.z;
}

// A failed search must still start the wait. If it left the timer at zero, a turret boxed in by
// scenery would go through all its candidates again on the next call.
TEST_F(ZT_Brain_VehicleTest, ThirteenRejectedDirectionsStillSetAWait)
{
    m_xVehicle.bSceneryEverywhere = true;
    // A timer of zero already permits a draw; it need not be negative.
    m_xBrain.SetTurretSearchTimer(0.0f);
    Tolva_Vector_3 xDirection;
    EXPECT_FALSE(m_xBrain.GetRandomSearchDirectionForTurret(xDirection));
    float const fWait = m_xBrain.GetTurretSearchTimer();
    EXPECT_GE(fWait, 7.0f);
    EXPECT_LE(fWait, 14.0f);
    // The last candidate stays: a level unit vector turned 60 to 120 degrees off the facing.
    EXPECT_NEAR(xDirection.Magnitude(), 1.0f, 1e-4f);
    // The facing is +z, so z is the cosine of the turn. The clamp matters because rounding can
    // push it slightly past 1, where acos returns NaN and the range checks would fail. The limits
    // carry 0.1 degrees of slack for the same rounding.
    float const fOff = std::acos(std::fmax(-1.0f, std::fmin(1.0f, xDirection.z))) * 180.0f / kfPi;
    EXPECT_NEAR(xDirection.y, 0.0f, 1e-5f);
    EXPECT_GE(fOff, 59.9f);
    EXPECT_LE(fOff, 120.1f);
    // While the wait runs nothing is drawn.
    EXPECT_FALSE(m_xBrain.GetRandomSearchDirectionForTurret(xDirection));
    // Exact equality is right here: a refused call must not touch the timer, neither redrawing it
    // nor counting it down.
    EXPECT_EQ(m_xBrain.GetTurretSearchTimer(), fWait);
    // Open surroundings accept the first candidate.
    m_xVehicle.bSceneryEverywhere = false;
    // The wait from the failed search is still running, so it has to be made to expire before
    // another draw is possible.
    m_xBrain.SetTurretSearchTimer(-0.1f);
    EXPECT_TRUE(m_xBrain.GetRandomSearchDirectionForTurret(xDirection));
}

TEST_F(ZT_Brain_VehicleTest, TurretSweepsTurnMinusThenPlusThirtyFiveDegrees)
{
    Start(0x8017);
    // The sweep turns about the direction to this position. Placing it on +z lets the checks below
    // read the sweep angle straight from z.
    KnowEnemyAt(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    // Start ran its update before the enemy existed, so a second one is needed for the enemy to
    // become the best threat.
    m_xBrain.GetKnowledgeSystem()->Update(0.5f);
    ASSERT_EQ(m_xBrain.GetBestThreatGuid(), kuEnemy);
    m_xVehicle.xVehicle.bDriverDead = true;
    Tolva_Vector_3 const xFrom(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 axAims[2];
    for (Tolva_Vector_3& rxAim : axAims)
    {
        // A sweep sets the wait to 8 seconds. It must be made to expire in each pass, or the
        // second call would be refused.
        m_xBrain.SetTurretSearchTimer(-0.1f);
        ASSERT_TRUE(m_xBrain.GetTurretAimAtPosition(kuEnemy, xFrom, rxAim));
        EXPECT_EQ(m_xBrain.GetTurretSearchTimer(), 8.0f);
    }
    for (Tolva_Vector_3 const& rxAim : axAims)
    {
        // The aim lies 100 m out whatever the distance to the enemy, here 10 m. With 35 degrees of
        // turn that gives z of about 81.9 and x of about 57.4 either way, and acos(0.819) returns
        // the 35 degrees.
        EXPECT_NEAR(rxAim.Magnitude(), 100.0f, 1e-3f);
        EXPECT_NEAR(std::acos(rxAim.z / 100.0f) * 180.0f / kfPi, 35.0f, 1e-2f);
        EXPECT_NEAR(rxAim.y, 0.0f, 1e-4f);
    }
    // The two sweeps mirror each other; the first turns about the up axis
    // (-y) by -35 degrees, which is towards +x.
    EXPECT_NEAR(axAims[0].x, -axAims[1].x, 1e-3f);
    EXPECT_GT(axAims[0].x, 0.0f);
    // The side flag starts true and changes with each sweep, so two sweeps bring it back to true.
    EXPECT_TRUE(m_xBrain.GetSweepSide());
    // While the search wait runs no new sweep is made.
    Tolva_Vector_3 xAim;
    EXPECT_FALSE(m_xBrain.GetTurretAimAtPosition(kuEnemy, xFrom, xAim));
}

// -- Shoot-at targets and the alert state ---------------------------------------------

TEST_F(ZT_Brain_VehicleTest, AShootAtTargetIsAlwaysSeenAndKeepsTheAlertStateAtZero)
{
    constexpr unsigned int kuShootAt = 300;
    // A default entry makes 300 an enabled shoot-at entity with no redirect, so the guid resolves
    // to itself.
    m_xVehicle.xShootAts[kuShootAt] = {};
    m_xVehicle.xProxy.bExists = true;
    m_xVehicle.xProxy.uNumViewCones = 1;
    m_xVehicle.xProxy.bHasPassengers = true;
    m_xBrain.ResetSuspiciousTimer();
    // Raises the alert state first. Without this, finding zero at the end would prove nothing,
    // since zero is also the state a fresh brain has.
    m_xBrain.UpdateAlertState();
    ASSERT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Vehicle::VEHICLE_ALERT_SUSPICIOUS);
    EXPECT_TRUE(ShootAt(kuShootAt, true));
    // The sight check holds with 0.0 as its second argument, while the machine gun's target below
    // fails it even with 100.0. Being the turret's shoot-at target is what decides.
    EXPECT_TRUE(m_xBrain.CanSee(kuShootAt, 0.0f));
    EXPECT_TRUE(m_xBrain.CurrentTargetIsShootAtEntity());
    m_xBrain.UpdateAlertState();
    EXPECT_EQ(m_xBrain.GetAlertState(), ZT_Brain_Vehicle::VEHICLE_ALERT_NONE);
    // The target is registered with the vehicle exactly once; the sight checks and alert update
    // after the message add no further entry.
    EXPECT_EQ(m_xVehicle.axRegistered, std::vector<unsigned int>{kuShootAt});
    // The machine gun's target is not the turret's: no sight without a sighting.
    EXPECT_TRUE(ShootAt(kuEnemy, false));
    EXPECT_FALSE(m_xBrain.CanSee(kuEnemy, 100.0f));
    EXPECT_EQ(m_xBrain.GetMGBodyShootAtGuid(), kuEnemy);
}

TEST_F(ZT_Brain_VehicleTest, ShootAtGuidsResolveThroughTheShootAtEntity)
{
    struct Case
    {
        bool bDisabled;
        unsigned int uRedirect;
        unsigned int uExpected;
    };
    // An enabled entity gives its redirect, or itself when the redirect is 999: (enabled, 999)
    // gives 300 and (enabled, 42) gives 42. A disabled one gives 999 and its redirect is ignored.
    Case const axCases[] = {{false, 999, 300}, {true, 999, 999}, {false, 42, 42}, {true, 42, 999}};
    for (Case const& rxCase : axCases)
    {
        // The entry is rewritten before the message in each pass, so the result comes from this
        // case's flags and not from the last one's.
        m_xVehicle.xShootAts[300] = {rxCase.bDisabled, rxCase.uRedirect, {}};
        ShootAt(300, true);
        EXPECT_EQ(m_xBrain.GetTurretShootAtGuid(), rxCase.uExpected) << rxCase.bDisabled << " " << rxCase.uRedirect;
    }
    // A guid no shoot-at entity has is kept as it is.
    ShootAt(12, true);
    EXPECT_EQ(m_xBrain.GetTurretShootAtGuid(), 12u);
}

TEST_F(ZT_Brain_VehicleTest, ADualWeaponVehicleIgnoresShootAtAndShortPayloadsDoNothing)
{
    m_xVehicle.bDualWeapon = true;
    // The message counts as handled although the vehicle takes no target from it. The stored guid
    // is read rather than the resolved one, to show that nothing was written at all.
    EXPECT_TRUE(ShootAt(kuEnemy, true));
    EXPECT_EQ(m_xBrain.GetStoredTurretShootAtGuid(), ZT_Brain_Vehicle::kuNoGuid);
    m_xVehicle.bDualWeapon = false;
    // Two bytes are too few for a guid or a float. The first is 7, so on a little-endian machine a
    // handler that ignored the size could pick up the enemy's guid instead of leaving 999 in
    // place.
    unsigned char const aucShort[2] = {7, 0};
    for (unsigned short usID : {ZT_Brain_Vehicle::kusMsgShootAtTarget, ZT_Brain_Vehicle::kusMsgGoToNode, ZT_Brain_Vehicle::kusMsgAdjustRollAngle})
    {
        EXPECT_TRUE(Send(usID, aucShort, sizeof aucShort));
        EXPECT_TRUE(Send(usID, nullptr, 0));
    }
    EXPECT_EQ(m_xBrain.GetStoredTurretShootAtGuid(), ZT_Brain_Vehicle::kuNoGuid);
    EXPECT_EQ(m_xBrain.GetGoToNodeGuid(), ZT_Brain_Vehicle::kuNoGuid);
    EXPECT_EQ(m_xBrain.GetTuning().fRollFactor, 1.0f);
    // Covers the refused dual-weapon message as well as the short ones: neither may register a
    // target with the vehicle.
    EXPECT_TRUE(m_xVehicle.axRegistered.empty());
}

TEST_F(ZT_Brain_VehicleTest, TheMessagesSetTheirValues)
{
    unsigned int const uNode = 4321;
    float const fRoll = 0.25f;
    EXPECT_TRUE(Send(ZT_Brain_Vehicle::kusMsgGoToNode, &uNode, sizeof uNode));
    EXPECT_TRUE(Send(ZT_Brain_Vehicle::kusMsgAdjustRollAngle, &fRoll, sizeof fRoll));
    EXPECT_TRUE(Send(ZT_Brain_Vehicle::kusMsgTriggerAIReaction, nullptr, 0));
    // Off is sent before On because a fresh brain already has the gate set. In the other order the
    // On message would have no visible effect.
    EXPECT_TRUE(Send(ZT_Brain_Vehicle::kusMsgRandomSearchOff, nullptr, 0));
    EXPECT_FALSE(m_xBrain.GetRandomSearchGate());
    EXPECT_TRUE(Send(ZT_Brain_Vehicle::kusMsgRandomSearchOn, nullptr, 0));
    EXPECT_TRUE(m_xBrain.GetRandomSearchGate());
    EXPECT_EQ(m_xBrain.GetGoToNodeGuid(), uNode);
    EXPECT_EQ(m_xBrain.GetTuning().fRollFactor, fRoll);
}

// -- Loss of sight ------------------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, LossValuesAreDrawnOncePerLossAndTheAimLowersOverTheFade)
{
    // Nothing has been sighted yet, so the first frame already counts as a loss: it draws the
    // fire-at-LKP time from 2 to 4 seconds and fills the aim timer to 3.
    m_xBrain.DoPerFrameUpdate(0.1f);
    ASSERT_TRUE(m_xBrain.GetLossValuesDrawn());
    float const fDrawn = m_xBrain.GetFireAtLKPTime();
    EXPECT_GE(fDrawn, 2.0f);
    EXPECT_LE(fDrawn, 4.0f);
    EXPECT_EQ(m_xBrain.GetAimLoweringTimer(), 3.0f);
    // Another half second without sight must neither redraw the time nor run the timer down. A
    // redraw per frame would keep changing how long the vehicle goes on firing.
    for (int i = 0; i < 5; ++i)
        m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xBrain.GetFireAtLKPTime(), fDrawn);
    EXPECT_EQ(m_xBrain.GetAimLoweringTimer(), 3.0f);
    // The full timer lowers the aim by the whole 3 m (y grows: -y is up), spread off.
    bool bSpread = true;
    Tolva_Vector_3 xAim = m_xBrain.GetAimAtPositionForTargetAndSetBulletSpread(kuEnemy, false, bSpread);
    EXPECT_FLOAT_EQ(xAim.y, 3.0f);
    EXPECT_FALSE(bSpread);
    // Sight again: the fade runs down and the next loss draws anew.
    Sight(kuEnemy, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 0.0f, true);
    // The timer falls only while the target is in sight: 3.0 less this 1.5 second step leaves 1.5,
    // and the aim is then lowered by 1.5 m instead of 3. The drawn flag is cleared at once,
    // without waiting for the fade to end.
    m_xBrain.DoPerFrameUpdate(1.5f);
    EXPECT_FALSE(m_xBrain.GetLossValuesDrawn());
    EXPECT_FLOAT_EQ(m_xBrain.GetAimLoweringTimer(), 1.5f);
    xAim = m_xBrain.GetAimAtPositionForTargetAndSetBulletSpread(kuEnemy, false, bSpread);
    EXPECT_FLOAT_EQ(xAim.y, 1.5f);
    // Ammunition that aims low takes the target's feet with spread on.
    xAim = m_xBrain.GetAimAtPositionForTargetAndSetBulletSpread(kuEnemy, true, bSpread);
    EXPECT_TRUE(bSpread);
    EXPECT_FLOAT_EQ(xAim.y, 0.0f);
}

TEST_F(ZT_Brain_VehicleTest, SearchWindowsFollowTheLastSighting)
{
    Start(0x8017);
    m_xCandidates.AddActor(kuEnemy);
    struct Case
    {
        float fAge;
        bool bFire, bAimAtLKP, bVision;
    };
    // Fire-at-LKP time 3 (constructed), search window 20: fire within 3 s,
    // aim at the last known position within 9 s, know of it within 29 s.
    Case const axCases[] = {{2.0f, true, true, true}, {5.0f, false, true, true}, {20.0f, false, false, true}, {30.0f, false, false, false}};
    // One brain serves all the rows, so the age of the sighting is the only thing that changes. At
    // 5 s it is past the 3 s for firing but within the 9 s for aiming. At 20 s the aim has been
    // given up while the threat is still known, which makes it the one row where the vehicle
    // searches.
    for (Case const& rxCase : axCases)
    {
        Sight(kuEnemy, Tolva_Vector_3(0.0f, 0.0f, 5.0f), rxCase.fAge, true);
        // The answers below depend on the knowledge system, so the new sighting has to pass
        // through an update before they are read.
        m_xBrain.GetKnowledgeSystem()->Update(0.5f);
        SCOPED_TRACE(rxCase.fAge);
        EXPECT_EQ(m_xBrain.ShouldFireAtThreat(), rxCase.bFire);
        EXPECT_EQ(m_xBrain.ShouldContinueToAimAtLKPBeforeStartSearch(), rxCase.bAimAtLKP);
        EXPECT_EQ(m_xBrain.HasVisionKnowledgeOfThreat(), rxCase.bVision);
        // With the gate set and the coin kept true the search runs between the two.
        EXPECT_EQ(m_xBrain.ShouldSearchForThreat(), rxCase.bVision && !rxCase.bAimAtLKP);
    }
}

// -- Knowledge update -----------------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, AVehicleWithoutPassengersDeescalatesItsThreat)
{
    Start(0x8017);
    KnowEnemyAt(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    // Raises the enemy from the 2 that KnowEnemyAt set to 4, the combat state, so that a later
    // drop is visible.
    m_xBrain.SetKnownLKPState(kuEnemy, 4);
    // While the target is being detected at the shared combat state nothing is lowered.
    ZT_Knowledge_RelocationData& rxShared = ZT_Knowledge_Vision::Find(kuEnemy)->GetRelocationData();
    rxShared.m_fDetectionRatio = 0.5f;
    // Casts through decltype because the state's enum type is not named here; the tests treat it
    // as a plain number.
    rxShared.m_eState = static_cast<decltype(rxShared.m_eState)>(4);
    m_xBrain.UpdateKnowledge(0.5f);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(kuEnemy), 4u);
    // 999 has no entry of its own, so a true result here comes from the enemy held at state 4.
    EXPECT_TRUE(m_xBrain.IsInCombat(ZT_Brain_Vehicle::kuNoGuid));
    // Detection and the shared state stay as they were, so the empty vehicle alone brings the
    // state from 4 to 0. This rule outranks the one that held the state a moment ago.
    m_xVehicle.xVehicle.bHasPassengers = false;
    m_xBrain.UpdateKnowledge(0.5f);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(kuEnemy), 0u);
    // A single entry, under the vehicle's own guid: the first update, which lowered nothing, must
    // not have reported a de-escalation.
    EXPECT_EQ(m_xVehicle.auDeescalated, std::vector<unsigned int>{kuVehicle});
    // 999 is never stored.
    m_xBrain.SetKnownLKPState(ZT_Brain_Vehicle::kuNoGuid, 3);
    // The enemy's entry is kept at state 0 rather than removed, so the count stays 1, and the
    // attempt to store 999 adds none.
    EXPECT_EQ(m_xBrain.GetNumKnownLKPStates(), 1u);
}

// -- Gamescene occupancy --------------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, OccupyingANodeFreesThePreviousOneAndReleaseFreesTheCurrent)
{
    // The brain is given guids only and finds the nodes by them, so both must exist before they
    // are occupied.
    Tolva_ServerNode_GS2Node xFirst(Tolva_ServerNode_GS2Node::kusClassID, 18600u);
    Tolva_ServerNode_GS2Node xSecond(Tolva_ServerNode_GS2Node::kusClassID, 18601u);
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18600u);
    EXPECT_TRUE(xFirst.IsOccupied());
    EXPECT_EQ(m_xBrain.GetCurrentOccupiedNodeOrSplineGuid(), 18600u);
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18600u);   // unchanged: nothing happens
    // Occupying the same guid again must not enter the node twice. A second participant would keep
    // it occupied after the single release that follows.
    EXPECT_EQ(xFirst.GetNumParticipants(), 1u);
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18601u);
    EXPECT_FALSE(xFirst.IsOccupied());
    EXPECT_TRUE(xSecond.IsOccupied());
    m_xBrain.ReleaseCurrentOccupiedNodeOrSpline();
    EXPECT_FALSE(xSecond.IsOccupied());
    EXPECT_EQ(m_xBrain.GetCurrentOccupiedNodeOrSplineGuid(), ZT_Brain_Vehicle::kuNoGuid);
    // A guid naming no node is kept (a spline or a node still to come) and released quietly.
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18649u);
    EXPECT_EQ(m_xBrain.GetCurrentOccupiedNodeOrSplineGuid(), 18649u);
    // Shutdown gives up the occupancy too, even for a guid that names no node.
    m_xBrain.Shutdown();
    EXPECT_EQ(m_xBrain.GetCurrentOccupiedNodeOrSplineGuid(), ZT_Brain_Vehicle::kuNoGuid);
}

// A saved game's nodes and splines keep their occupied bit but not their
// user: after a checkpoint's load the vehicle its brain's record names is
// their user again, with no enter event, so moving on frees them (a spline
// whose user is unknown stayed occupied, and the vehicle stopped before it
// on its next lap). A spline another entity uses is left to it.
TEST_F(ZT_Brain_VehicleTest, AReadOccupancyKnowsItsVehicleAgainAfterALoad)
{
    for (bool bSpline : {false, true})
    {
        SCOPED_TRACE(bSpline);
        unsigned int const uRead = bSpline ? 18611u : 18610u;
        // The brain's record names it before the node or spline is made.
        m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(uRead);
        Tolva_ServerNode_GS2Node xNode(Tolva_ServerNode_GS2Node::kusClassID, 18610u);
        Tolva_ServerNode_GS2Spline xSpline(Tolva_ServerNode_GS2Spline::kusClassID, 18611u);
        Tolva_ServerNode_GS2Node xNext(Tolva_ServerNode_GS2Node::kusClassID, 18612u);
        // The cast gives both branches one base type, so the reference binds to the node or spline
        // itself and the bit set through it lands on the real object.
        Tolva_ServerEntity_Node& rxRead = bSpline ? static_cast<Tolva_ServerEntity_Node&>(xSpline) : xNode;
        rxRead.SetIsOccupied(true);  // the read bit
        m_xBrain.TakeUpOccupiedNodeOrSplineAfterLoad();
        m_xBrain.TakeUpOccupiedNodeOrSplineAfterLoad();  // once is all it takes
        // The count stays at 1 after two calls, so taking up is repeatable. The object that was
        // not named must remain untouched: no participants on the node, or 999 on the spline.
        EXPECT_EQ(bSpline ? 0u : 1u, xNode.GetNumParticipants());
        EXPECT_EQ(bSpline ? kuVehicle : ZT_Brain_Vehicle::kuNoGuid, xSpline.GetOccupierGuid());
        m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18612u);
        EXPECT_FALSE(rxRead.IsOccupied());
        EXPECT_TRUE(xNext.IsOccupied());
        // The nodes are locals of this pass, so the occupancy is dropped while they still exist
        // and the next pass starts from 999.
        m_xBrain.ReleaseCurrentOccupiedNodeOrSpline();
    }
    Tolva_ServerNode_GS2Spline xHeld(Tolva_ServerNode_GS2Spline::kusClassID, 18613u);
    // Another entity gets there first. The brain may still name the spline, but taking it up must
    // not replace 18700, and the brain's release must not free it.
    ASSERT_TRUE(xHeld.EnterSpline(18700u));
    m_xBrain.SetCurrentOccupiedNodeOrSplineGuid(18613u);
    m_xBrain.TakeUpOccupiedNodeOrSplineAfterLoad();
    EXPECT_EQ(18700u, xHeld.GetOccupierGuid());
    m_xBrain.ReleaseCurrentOccupiedNodeOrSpline();
    EXPECT_TRUE(xHeld.IsOccupied());
}

// -- Damage ---------------------------------------------------------------------------

// Every source is heard as a player; no squads.
class HeardFromAnyone final : public ZT_Knowledge_HearingNeighbours
{
public:
    unsigned int GetPlayerGuidFromSourceGuid(unsigned int uGuid) override { return uGuid; }
    // Leaves the position as given, so the sound is perceived exactly where the proxy record
    // stands, at z 30.
    void ResolvePosition(Tolva_Vector_3&) override {}
    unsigned int GetSquadGuid(unsigned int) override { return 999; }
};

TEST_F(ZT_Brain_VehicleTest, DamageIsHeardFromTheAttackerOrTheTurretsGunner)
{
    HeardFromAnyone xHeard;
    ZT_Knowledge_HearingNeighbours::Install(&xHeard);
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    // 800 is the attacker on foot; 801 and 802 share the class of a mounted turret. 803, used
    // below, is deliberately left out of the table.
    for (auto const& rxEntry : {std::pair<unsigned int, unsigned short>{800, 0x8001}, {801, 0x8018}, {802, 0x8018}})
    {
        ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
        ASSERT_NE(pxRecord, nullptr);
        pxRecord->m_uGuid = rxEntry.first;
        pxRecord->m_usClassID = rxEntry.second;
        pxRecord->m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 30.0f);
        rxTable.Publish(*pxRecord);
    }
    m_xVehicle.xTurretOccupants[801] = 800;   // 802 has no gunner
    struct Case
    {
        unsigned int uAttacker;
        bool bFlag;
        bool bPassengers;
        unsigned int uHeardType;   // 0: nothing heard
    };
    // The silent rows are no attacker, a vehicle without passengers, a guid with no proxy record
    // and a turret without a gunner. In the last row damage from turret 801 is heard as coming
    // from its gunner 800, with a different sound type from that of direct damage.
    Case const axCases[] = {{999, false, true, 0},  {800, false, false, 0},      {803, false, true, 0}, {802, false, true, 0},
                            {800, false, true, 0x10007u}, {801, true, true, 0x1001Fu}};
    for (Case const& rxCase : axCases)
    {
        // Sounds add up in the list, so it is emptied for each case. Otherwise an earlier hit
        // could be taken for this one, and the size check of 1 would fail.
        rxHearing.Reset();
        m_xVehicle.xVehicle.bHasPassengers = rxCase.bPassengers;
        m_xBrain.RegisterDamage(rxCase.uAttacker, 10.0f, 0, rxCase.bFlag);
        ZT_Knowledge_Hearing::SoundList const* const pxHeard = rxHearing.GetSoundListForEntity(kuVehicle);
        SCOPED_TRACE(rxCase.uAttacker);
        if (rxCase.uHeardType == 0)
        {
            // A vehicle that heard nothing may have no list or an empty one; both are accepted.
            EXPECT_TRUE(!pxHeard || pxHeard->empty());
            continue;
        }
        ASSERT_NE(pxHeard, nullptr);
        ASSERT_EQ(pxHeard->size(), 1u);
        EXPECT_EQ(pxHeard->front().uType, rxCase.uHeardType);
        EXPECT_EQ(pxHeard->front().uSourceGuid, 800u);
        EXPECT_EQ(pxHeard->front().xPerceivedPosition.z, 30.0f);
    }
    rxHearing.Reset();
    rxTable.Reset();
    ZT_Knowledge_HearingNeighbours::Install(nullptr);
}

// -- Destroyed-vehicle barks --------------------------------------------------------

TEST_F(ZT_Brain_VehicleTest, ADestroyedVehicleBarksToLivingAlliesInRangeByItsType)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    struct Listener
    {
        unsigned int uGuid;
        unsigned short usClass;
        unsigned int uAllegiance;
        unsigned int uFlags;
        float fDistance;
    };
    // The vehicle stands at the origin, allegiance 1; distances from it raised 0.5 m.
    Listener const axListeners[] = {{501, 0x8001, 1, 0, 10.0f}, {502, 0x8001, 1, 0, 2.0f},  {503, 0x8001, 1, 0, 60.0f},
                                    {504, 0x8001, 2, 0, 10.0f}, {505, 0x8001, 1, 1, 10.0f}, {506, 0x8001, 1, 2, 10.0f},
                                    {507, 0x8017, 1, 0, 10.0f}};
    for (Listener const& rxListener : axListeners)
    {
        ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
        ASSERT_NE(pxRecord, nullptr);
        pxRecord->m_uGuid = rxListener.uGuid;
        pxRecord->m_usClassID = rxListener.usClass;
        pxRecord->m_uAllegiance = rxListener.uAllegiance;
        pxRecord->m_uFlags = rxListener.uFlags;
        // With -y up, y of -0.5 puts the marker at the raised height the distance is measured
        // from. The heights cancel out and fDistance is the exact distance.
        pxRecord->m_xPrimaryMarkerPosition = Tolva_Vector_3(0.0f, -0.5f, rxListener.fDistance);
        rxTable.Publish(*pxRecord);
    }
    m_xVehicle.xVehicle.uAllegiance = 1;
    struct Case
    {
        int iType;
        unsigned int uCategory;   // 0: no bark
    };
    // Types 0 to 4 map to 29 to 33 in order, 7 maps to 34, and 11 shares 31 with type 2. Types 5,
    // 6, 12 and -1 cover the gap and both sides of the range, where no bark may come out.
    Case const axCases[] = {{0, 29}, {1, 30}, {2, 31}, {3, 32}, {4, 33}, {7, 34}, {11, 31}, {5, 0}, {6, 0}, {12, 0}, {-1, 0}};
    for (Case const& rxCase : axCases)
    {
        // The fake appends to this list, so it is cleared to compare one destruction at a time.
        m_xVehicle.axBarks.clear();
        m_xVehicle.xVehicle.iType = rxCase.iType;
        m_xBrain.HandleVehicleDestroyedBark();
        std::vector<std::pair<unsigned int, unsigned int>> axExpected;
        if (rxCase.uCategory != 0)
            axExpected.emplace_back(501u, rxCase.uCategory);
        EXPECT_EQ(m_xVehicle.axBarks, axExpected) << "type " << rxCase.iType;
    }
    rxTable.Reset();
}

TEST_F(ZT_Brain_VehicleTest, TheKnowledgeUpdateFollowsTheSharedStateByTheThreatsKind)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    enum Kind
    {
        NO_PROXY,   // a player without an actor
        AI_ACTOR,
        PLAYER_ACTOR,
    };
    struct Case
    {
        char const* szName;
        unsigned char ucOwn, ucShared;
        float fDetection;
        Kind eKind;
        bool bEverAware;
        unsigned int uViewCones;   // 99: the vehicle has no proxy record
        unsigned char ucExpected;
    };
    // Lowering applies whatever the kind: own 3 against shared 1 gives 1. Raising depends on it:
    // own 1 against shared 3 gives 3 for an AI actor, but stays 1 for a player who has never been
    // seen. The last two rows drop to 0, for want of view cones or of detection.
    Case const axCases[] = {
        {"own above shared is lowered", 3, 1, 0.5f, AI_ACTOR, false, 99, 1},
        {"an AI actor takes the shared state", 1, 3, 0.5f, AI_ACTOR, false, 99, 3},
        {"a player never seen keeps its own", 1, 3, 0.5f, PLAYER_ACTOR, false, 99, 1},
        {"a player without an actor keeps its own", 1, 3, 0.5f, NO_PROXY, false, 99, 1},
        {"a player once seen takes the shared state", 1, 3, 0.5f, PLAYER_ACTOR, true, 99, 3},
        {"a shared state above 3 is not taken", 1, 5, 0.5f, NO_PROXY, false, 99, 1},
        {"no view cones forget the threat", 3, 3, 0.5f, AI_ACTOR, false, 0, 0},
        {"no detection de-escalates", 2, 2, 0.0f, AI_ACTOR, false, 99, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        TearDown();
        SetUp();
        rxTable.Reset();
        m_xCandidates.axTargets.clear();
        // A new brain per case, since the known states live in the brain and SetUp does not clear
        // them.
        ZT_Brain_Vehicle xBrain(&m_xOwner);
        m_xVehicle.xVehicle.usClass = 0x8017;
        xBrain.Initialise();
        m_xCandidates.AddActor(kuEnemy);
        xBrain.SetKnownLKPState(kuEnemy, rxCase.ucOwn);
        ZT_Knowledge_RelocationData& rxShared = ZT_Knowledge_Vision::Find(kuEnemy)->GetRelocationData();
        rxShared.m_fDetectionRatio = rxCase.fDetection;
        rxShared.m_eState = static_cast<decltype(rxShared.m_eState)>(rxCase.ucShared);
        // The sighting is 40 seconds old, longer than the 29 seconds for which a sighting counts
        // as knowledge. The row therefore turns on having been seen at some time, not on being
        // seen now.
        if (rxCase.bEverAware)
            Sight(kuEnemy, Tolva_Vector_3(0.0f, 0.0f, 50.0f), 40.0f, true);
        // Whether the threat counts as a player's actor is read from the proxy record's flag. With
        // no record published, the threat is a player without an actor.
        if (rxCase.eKind != NO_PROXY)
        {
            ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
            pxRecord->m_uGuid = kuEnemy;
            pxRecord->m_usClassID = 0x8001;
            pxRecord->m_uFlags = rxCase.eKind == PLAYER_ACTOR ? ZT_ProxyEntityData::kuFlagPlayer : 0u;
            rxTable.Publish(*pxRecord);
        }
        // A missing proxy record and a record with zero view cones are different cases: the first
        // leaves the threat alone, the second makes the vehicle forget it.
        m_xVehicle.xProxy.bExists = rxCase.uViewCones != 99;
        m_xVehicle.xProxy.uNumViewCones = rxCase.uViewCones;
        xBrain.UpdateKnowledge(0.5f);
        EXPECT_EQ(xBrain.GetKnownLKPState(kuEnemy), rxCase.ucExpected);
    }
    rxTable.Reset();
}

// -- Record ---------------------------------------------------------------------------

class ZT_Brain_VehicleRecordTest : public ZT_Brain_VehicleTest
{
protected:
    // A record of the version: the version word, a constructed framework
    // brain's record, then the words given.
    static std::vector<unsigned char> Record(unsigned int uVersion, std::vector<unsigned int> const& rauWords)
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        xOut << uVersion;
        Kovo_Brain xFramework;
        // The qualified call names the base class's own writer, so just the framework part is
        // written. A real object produces it, which keeps the tests free of that part's layout.
        xFramework.Kovo_Brain::WriteToChunkStream(xOut);
        for (unsigned int uWord : rauWords)
            xOut << uWord;
        // Copies up to the write position, not the whole 4096-byte buffer. Trailing bytes would
        // hide a reader that runs past the end of the record.
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // The stream reads the caller's bytes, so the vector has to stay alive and unchanged during
    // the call.
    bool Read(ZT_Brain_Vehicle& rxBrain, std::vector<unsigned char> const& raxBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raxBytes.data()), static_cast<unsigned int>(raxBytes.size()));
        return rxBrain.ReadFromChunkStream(xIn);
    }
};

TEST_F(ZT_Brain_VehicleRecordTest, AWrittenRecordReadsBackTheSame)
{
    unsigned int const uNode = 77;
    Send(ZT_Brain_Vehicle::kusMsgGoToNode, &uNode, sizeof uNode);
    Send(ZT_Brain_Vehicle::kusMsgRandomSearchOff, nullptr, 0);
    ShootAt(kuEnemy, true);
    // Two guids stored in descending order, so the copy has to bring back each state under its own
    // guid, and the byte comparison at the end also covers the order in which they are written.
    m_xBrain.SetKnownLKPState(9, 4);
    m_xBrain.SetKnownLKPState(8, 1);
    m_xBrain.SetTruckMovementFlag(true);
    // Draws the random loss values before writing. A reader that drew its own instead of restoring
    // them would give a different time.
    m_xBrain.DoPerFrameUpdate(0.1f);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    m_xBrain.WriteToChunkStream(xOut);
    ZT_Brain_Vehicle xCopy(&m_xOwner);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xCopy.GetGoToNodeGuid(), uNode);
    EXPECT_FALSE(xCopy.GetRandomSearchGate());
    EXPECT_EQ(xCopy.GetStoredTurretShootAtGuid(), kuEnemy);
    EXPECT_EQ(xCopy.GetKnownLKPState(9), 4u);
    EXPECT_EQ(xCopy.GetKnownLKPState(8), 1u);
    EXPECT_TRUE(xCopy.GetTruckMovementFlag());
    EXPECT_EQ(xCopy.GetFireAtLKPTime(), m_xBrain.GetFireAtLKPTime());
    EXPECT_TRUE(xCopy.GetLossValuesDrawn());
    // Writing the copy again and comparing bytes also covers fields that none of the getters above
    // expose.
    Tolva_Chunk_Memory_Stream xAgain(4096u);
    xCopy.WriteToChunkStream(xAgain);
    // Must be an ASSERT: with unequal lengths the memcmp below would compare bytes beyond the end
    // of one record.
    ASSERT_EQ(xAgain.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()), 0);
}

TEST_F(ZT_Brain_VehicleRecordTest, OlderVersionsLeaveLaterFieldsAtTheirInitialValues)
{
    // Version 6: movement, turret, machine gun, occupied, threat-status timer.
    float const fTimer = 2.5f;
    unsigned int uTimer = 0;
    // Record takes whole words, so the float's bits are carried over unchanged: 2.5f becomes
    // 0x40200000. A numeric conversion would store 2.
    std::memcpy(&uTimer, &fTimer, 4);
    ZT_Brain_Vehicle xBrain(&m_xOwner);
    // The record ends right after the fifth word, so the read succeeds only if the reader asks for
    // no field that came after version 6.
    ASSERT_TRUE(Read(xBrain, Record(6, {11, 12, 13, 999, uTimer})));
    EXPECT_EQ(xBrain.GetMovementNodeGuid(), 11u);
    EXPECT_EQ(xBrain.GetStoredTurretShootAtGuid(), 12u);
    EXPECT_EQ(xBrain.GetStoredMGShootAtGuid(), 13u);
    EXPECT_EQ(xBrain.GetThreatStatusTimer(), fTimer);
    EXPECT_EQ(xBrain.GetGoToNodeGuid(), ZT_Brain_Vehicle::kuNoGuid);
    EXPECT_EQ(xBrain.GetAlertState(), 0);
    EXPECT_EQ(xBrain.GetNumKnownLKPStates(), 0u);
    EXPECT_TRUE(xBrain.GetSweepSide());
    EXPECT_FALSE(xBrain.GetTruckMovementFlag());
    // Version 2 holds the movement guid only.
    ZT_Brain_Vehicle xOldest(&m_xOwner);
    ASSERT_TRUE(Read(xOldest, Record(2, {21})));
    EXPECT_EQ(xOldest.GetMovementNodeGuid(), 21u);
    EXPECT_EQ(xOldest.GetStoredTurretShootAtGuid(), ZT_Brain_Vehicle::kuNoGuid);
}

TEST_F(ZT_Brain_VehicleRecordTest, BadRecordsAreRefusedAndChangeNothing)
{
    // The words stop before a version 17 record is complete, so the read has to fail partway,
    // after several fields were already readable.
    std::vector<unsigned char> axCut = Record(17, {11, 12, 13, 999, 0, 0, 5, 2, 0});
    std::vector<unsigned char> const axNewer = Record(18, {11, 12, 13, 999});
    // Version 13: ... go-to, alert, aim timer, then the gate byte and a count past the bytes.
    std::vector<unsigned char> axCount = Record(13, {11, 12, 13, 999, 0, 5, 2, 0});
    // The gate is a single byte, so from here on the record is extended by bytes; another word
    // would shift the count that follows.
    axCount.push_back(1);
    // On a little-endian machine these bytes give a count of 65535 entries with nothing behind
    // them. The reader must notice that the data runs out instead of trusting the count.
    for (unsigned char uc : {0xFF, 0xFF, 0x00, 0x00})
        axCount.push_back(uc);
    for (std::vector<unsigned char> const* paxBytes : std::vector<std::vector<unsigned char> const*>{&axNewer, &axCut, &axCount})
    {
        ZT_Brain_Vehicle xBrain(&m_xOwner);
        EXPECT_FALSE(Read(xBrain, *paxBytes));
        // The records hold 11 here and the count record 5 for the go-to node, both ahead of the
        // point of failure. Finding 999 shows that values are applied only once the whole record
        // has been read.
        EXPECT_EQ(xBrain.GetMovementNodeGuid(), ZT_Brain_Vehicle::kuNoGuid);
        EXPECT_EQ(xBrain.GetGoToNodeGuid(), ZT_Brain_Vehicle::kuNoGuid);
        EXPECT_EQ(xBrain.GetNumKnownLKPStates(), 0u);
        EXPECT_TRUE(xBrain.GetSweepSide());
    }
}
} // namespace zt_brain_vehicle_test
