/*
 * Drives a ZT_Behaviour_BTA_FireWeapon node one update at a time against a fake world and checks
 * what it asks of the weapon, the aim and the animation. The ZTFireWeapon fixture installs a
 * FakeWorld as the node's neighbours, so a test sets the fake's fields, steps the clock and reads
 * back the counters. ThreadedUpdate runs in Step, while Update is called by hand in the tests that
 * look at work left for the main thread. Other tests call the static aiming rules directly, or
 * patch saved bytes to read older versions of the node and its parameter record. The last test
 * builds an actor instead and stops its firing through the animation layer's neighbours.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FireWeapon_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zt_fireweapon_test
{
// Guid the fake gives as the best threat. The tests request firing at 999 instead, which the
// fake's health and position queries do not know, so a target of 999 can be told from the threat.
constexpr unsigned int kuThreat = 7;
constexpr float kfStep = 0.1f;

// A world of one soldier with a loaded rifle facing +z and a threat 20 m
// ahead, recording what the node asks of it.
struct FakeWorld : ZT_FireWeapon_Neighbours
{
    bool bFirearm = true;
    unsigned int uAmmo = 30;
    bool bReloading = false;
    bool bIdle = true;
    int iItemState = 2;
    unsigned int uSlot = 1;
    unsigned int uEnemyType = 0;
    bool bCanFire = true;
    bool bInRange = true;
    unsigned int uThreat = kuThreat;
    Tolva_Vector_3 xThreat{0.0f, 0.0f, 20.0f};
    bool bThreatKnown = false;  // a physical object of the threat's guid
    float fThreatHealth = 100.0f;
    bool bLauncherMarker = false;
    // Distance at which a ray meets something. The default is longer than any probe, so rays miss
    // until a test lowers it.
    float fRayHitAt = 1e30f;
    unsigned int uAllegiance = 1;
    struct Friend
    {
        Tolva_Vector_3 xAt;
        unsigned int uAllegiance;
        bool bDead;
    };
    std::vector<Friend> axFriends;
    std::vector<unsigned int> auTakeAim;
    std::vector<unsigned int> auAimMoves;
    std::vector<unsigned int> auSwaps;
    int iAimingState = 0;
    unsigned int uFires = 0, uIdles = 0, uReloads = 0, uCancels = 0, uBarks = 0, uPropagations = 0, uRays = 0;
    // Starts outside the 0 to 1 range of a real boost, so a node that never sets one cannot pass a
    // boost check by chance.
    float fBoost = -1.0f;

    bool IsFirearm(unsigned int) const override { return bFirearm; }
    unsigned int GetAmmo(unsigned int) const override { return uAmmo; }
    bool IsReloading(unsigned int) const override { return bReloading; }
    bool IsIdle(unsigned int) const override { return bIdle; }
    int GetItemState(unsigned int) const override { return iItemState; }
    unsigned int uCategory = 0;
    unsigned int GetCategory(unsigned int) const override { return uCategory; }
    unsigned int GetSlot(unsigned int) const override { return uSlot; }
    // Slot 1 is the one slot that holds an item, which gives a soldier on slot 0 exactly one place
    // to swap to.
    bool UniqueSlotHoldsItem(unsigned int, unsigned int uAsked) const override { return uAsked == 1; }
    void TakeAim(unsigned int, unsigned int uState) override { auTakeAim.push_back(uState); }
    // The weapon turns busy and stays so until a test sets bIdle again. That is how a test decides
    // when a burst is over, and why a long run of steps adds one shot at most. Ammunition is not
    // spent here.
    void RequestFire(unsigned int) override
    {
        ++uFires;
        bIdle = false;
    }
    void RequestIdle(unsigned int) override { ++uIdles; }
    void RequestReload(unsigned int) override { ++uReloads; }
    void QuickReplenish(unsigned int) override {}
    void Unstow(unsigned int) override {}
    void SwapToSlot(unsigned int, unsigned int uTo) override { auSwaps.push_back(uTo); }
    void SetAccuracyBoost(unsigned int, float f) override { fBoost = f; }
    // The soldier stands at the origin, so the length of xThreat is the distance to the threat.
    bool GetPosition(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    }
    void SetAimingState(unsigned int, int i) override { iAimingState = i; }
    int GetAimingState(unsigned int) const override { return iAimingState; }
    void PlayAimMove(unsigned int, unsigned int uType) override { auAimMoves.push_back(uType); }
    void CancelAimMove(unsigned int) override { ++uCancels; }
    unsigned int GetAimMoveType(unsigned int) const override { return 0; }
    int GetStance(unsigned int) const override { return 2; }
    bool IsUsingSpecialistWeaponry(unsigned int) const override { return false; }
    unsigned int GetEnemyType(unsigned int) const override { return uEnemyType; }
    int GetDressingAnimation(unsigned int) const override { return 0; }
    bool IsFlinching(unsigned int) const override { return false; }
    bool IsInMelee(unsigned int) const override { return false; }
    bool bAnimated = false;
    bool HasAnimationUpdatedRecently(unsigned int) const override { return bAnimated; }
    bool IsLayerInDesiredState(unsigned int) const override { return true; }
    bool PlaysSequence(Kovo_Project_Brain const&, unsigned int) const override { return false; }
    bool GetLauncherMarker(unsigned int, Tolva_Vector_3& rxAt, Tolva_Matrix_3x3& rxAxes) const override
    {
        rxAt = Tolva_Vector_3(0.0f, 1.5f, 0.0f);
        rxAxes = Tolva_Matrix_3x3();
        return bLauncherMarker;
    }
    bool GetMuzzle(Kovo_Project_Brain const&, Tolva_Vector_3& rxAt, Tolva_Matrix_3x3& rxAxes) const override
    {
        rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxAxes = xMuzzleAxes;
        return true;
    }
    Tolva_Matrix_3x3 xMuzzleAxes;
    unsigned int GetBestThreatGuid(Kovo_Project_Brain const&, bool) const override { return uThreat; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return xThreat; }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int) const override { return true; }
    bool CanFireAtTarget(Kovo_Project_Brain&, unsigned int) const override { return bCanFire; }
    bool TargetIsInRange(Kovo_Project_Brain&, unsigned int, int) const override { return bInRange; }
    bool GetLOSAgent(Kovo_Project_Brain const&, unsigned int, bool&) const override { return false; }
    // Health is written even when the answer is false, so the return value decides. It is true for
    // kuThreat alone, and then only once a test has set bThreatKnown.
    bool GetTargetHealth(unsigned int u, float& rf) const override
    {
        rf = fThreatHealth;
        return bThreatKnown && u == kuThreat;
    }
    bool GetTargetPosition(unsigned int u, Tolva_Vector_3& rxAt) const override
    {
        rxAt = xThreat;
        return bThreatKnown && u == kuThreat;
    }
    bool IsTargetOnLedge(unsigned int) const override { return false; }
    unsigned int GetNumProxyRecords() const override { return static_cast<unsigned int>(axFriends.size()); }
    // The index is checked against axFriends because tests add friends between steps.
    bool GetProxyRecord(unsigned int u, Tolva_Vector_3& rxAt, unsigned int& ruAllegiance, bool& rbDead) const override
    {
        if (u >= axFriends.size())
            return false;
        rxAt = axFriends[u].xAt;
        ruAllegiance = axFriends[u].uAllegiance;
        rbDead = axFriends[u].bDead;
        return true;
    }
    unsigned int GetAllegiance(unsigned int) const override { return uAllegiance; }
    // The interface makes this query const, so the ray count goes through a const_cast; m_xWorld
    // itself is not const. A hit needs fRayHitAt strictly below the probe's length: 10 blocks a
    // probe of 18 m, 1e30 blocks none. No hit is ever reported as an entity.
    bool RayHits(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int, float fLength, bool& rbEntity) const override
    {
        ++const_cast<FakeWorld*>(this)->uRays;
        rbEntity = false;
        return fRayHitAt < fLength;
    }
    bool IsBulletCamBlocking() const override { return false; }
    CoverPeek xPeek;
    CoverPeek GetCoverPeek(Kovo_Project_Brain const&) const override { return xPeek; }
    void PlayBark(unsigned int, unsigned int) override { ++uBarks; }
    void PropagateShot(Kovo_Project_Brain const&, unsigned int) override { ++uPropagations; }
};

// Owns the node by raw pointer and keeps the world and the brain as members, so both outlive the
// node that TearDown deletes.
class ZTFireWeapon : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock gets a known start and the fake is installed before the node is built and
        // activated, so whatever the node asks from its construction on reaches the fake.
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        ZT_FireWeapon_Neighbours::Install(&m_xWorld);
        m_pxNode = new ZT_Behaviour_BTA_FireWeapon(m_xBrain);
        m_pxNode->DoActivate();
    }
    void TearDown() override
    {
        // The node goes while the fake is still installed, the reverse of SetUp. The clock is
        // process-wide, so it is put back to zero for the tests that follow.
        delete m_pxNode;
        ZT_FireWeapon_Neighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    // The clock moves before the update and by the same amount as the step passed in, so timers
    // that compare clock times and timers that count down by the step agree.
    void Step(float fStep = kfStep)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(Tolva_Timers::GetLocalScaledTime() + fStep);
        m_pxNode->ThreadedUpdate(fStep);
    }
    // From the request to the first shot: the pause runs out, then the idle weapon fires.
    void StartAndFireFirstBurst(bool bOnTheMove = false)
    {
        m_pxNode->RequestStartFiring(bOnTheMove, false, 999);
        Step();
        // The first step only takes the node from waiting to firing; the shot comes with the
        // second. A failing ASSERT leaves this helper but not the calling test, which then runs on
        // and may report further failures.
        ASSERT_EQ(ZT_Behaviour_BTA_FireWeapon::WEAPON_UPDATE_FIRING, m_pxNode->GetUpdateState());
        Step();
        ASSERT_EQ(1u, m_xWorld.uFires);
        ASSERT_TRUE(m_pxNode->IsWeaponInUse());
    }

    FakeWorld m_xWorld;
    Kovo_Project_Brain m_xBrain;
    ZT_Behaviour_BTA_FireWeapon* m_pxNode = nullptr;
};

// Copies the bytes up to the write position, not the whole buffer, so comparisons ignore the
// unused rest and a test can patch the copy without touching the stream.
std::vector<unsigned char> Bytes(Tolva_Chunk_Memory_Stream const& rxStream)
{
    unsigned char const* const pucData = static_cast<unsigned char const*>(rxStream.GetBuffer());
    return std::vector<unsigned char>(pucData, pucData + rxStream.GetPosition());
}

TEST(ZTFireWeaponRules, FieldOfFireConeAtTheDefaults)
{
    // Sine of 5 degrees, half of a 10 degree cone, about 0.087. A friend 1 m aside at 10 m gives 1
    // / 10.05 = 0.0995 and is clear; one 0.5 m aside gives 0.05 and blocks.
    float const fSine = std::sin(10.0f * 3.14159265f / 360.0f);
    Tolva_Matrix_3x3 const xAxes;  // side x, up y, forward z
    struct Case
    {
        Tolva_Vector_3 xFriend;
        // Squared distance to the threat: 64 is 8 m, so a friend at 10 m (100) stands behind it
        // and does not block. The range passed below is squared as well, 256 for 16 m.
        float fLimitSq;
        bool bBlocks;
    } const axCases[] = {
        {{1.0f, 0.0f, 10.0f}, 1e30f, false},   // 5.7 degrees aside
        {{0.5f, 0.0f, 10.0f}, 1e30f, true},    // 2.9 degrees aside
        {{0.0f, 1.0f, 10.0f}, 1e30f, false},   // as far above
        {{0.0f, 0.5f, 10.0f}, 1e30f, true},
        {{0.0f, 0.0f, 16.5f}, 1e30f, false},   // past the 16 m range
        {{0.0f, 0.0f, 10.0f}, 64.0f, false},   // past a threat 8 m out
        {{0.0f, 0.0f, -5.0f}, 1e30f, false},   // behind the muzzle
        {{0.0f, 0.0f, 0.0f}, 1e30f, true},     // at the muzzle itself
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bBlocks, ZT_Behaviour_BTA_FireWeapon::IsInFieldOfFire({}, xAxes, rxCase.xFriend, rxCase.fLimitSq, 256.0f,
                                                                             fSine, fSine))
            << rxCase.xFriend.x << " " << rxCase.xFriend.y << " " << rxCase.xFriend.z;
}

TEST(ZTFireWeaponRules, AccuracyBoostAndItsLoss)
{
    EXPECT_FLOAT_EQ(0.0f, ZT_Behaviour_BTA_FireWeapon::AccuracyBoost(0.0f, 40.0f));
    EXPECT_FLOAT_EQ(0.25f, ZT_Behaviour_BTA_FireWeapon::AccuracyBoost(10.0f, 40.0f));
    EXPECT_FLOAT_EQ(1.0f, ZT_Behaviour_BTA_FireWeapon::AccuracyBoost(40.0f, 40.0f));
    // A full-boost time of zero gives the full boost at once instead of a division by zero.
    EXPECT_FLOAT_EQ(1.0f, ZT_Behaviour_BTA_FireWeapon::AccuracyBoost(0.0f, 0.0f));
    // A move of 5 m costs the whole full-boost time and shorter moves cost their share: 2.5 m
    // takes 20 of 40 s. In the last case 4 m would take 32 s from 10, and the result stops at
    // zero.
    EXPECT_FLOAT_EQ(0.0f, ZT_Behaviour_BTA_FireWeapon::AimTimeAfterThreatMove(40.0f, 5.0f, 40.0f));
    EXPECT_FLOAT_EQ(20.0f, ZT_Behaviour_BTA_FireWeapon::AimTimeAfterThreatMove(40.0f, 2.5f, 40.0f));
    EXPECT_FLOAT_EQ(0.0f, ZT_Behaviour_BTA_FireWeapon::AimTimeAfterThreatMove(10.0f, 4.0f, 40.0f));
}

TEST_F(ZTFireWeapon, BurstThenPauseFromTheBrainsRange)
{
    StartAndFireFirstBurst();
    Step();  // the weapon still fires: the burst goes on
    EXPECT_TRUE(m_pxNode->IsWeaponInUse());
    EXPECT_EQ(0u, m_xWorld.uIdles);
    m_xWorld.bIdle = true;  // the weapon's fire state is over
    Step();
    EXPECT_FALSE(m_pxNode->IsWeaponInUse());
    EXPECT_EQ(ZT_Behaviour_BTA_FireWeapon::WEAPON_UPDATE_WAITING, m_pxNode->GetUpdateState());
    // No threat object: 50 m, no graph: the blueprint's 1 to 2 s.
    EXPECT_GE(m_pxNode->GetBurstPauseTimer(), 1.0f);
    EXPECT_LT(m_pxNode->GetBurstPauseTimer(), 2.0f);
    EXPECT_EQ(2, m_xWorld.iAimingState);
    // Half a second, less than the shortest pause of 1 s. The weapon has been idle since the burst
    // ended, so nothing but the pause holds the next shot.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(1u, m_xWorld.uFires) << "the pause holds the next burst";
    // With the five steps before, 2.5 s have passed, more than the longest pause. The count stops
    // at exactly two because the fake weapon is busy again after the second shot.
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_EQ(2u, m_xWorld.uFires);
}

TEST_F(ZTFireWeapon, FireOnTheMoveHasNoPauseAndLooseAim)
{
    StartAndFireFirstBurst(true);
    m_xWorld.bIdle = true;
    Step();
    // The step that ends the burst leaves the node in the firing state, so the very next step
    // fires. A standing soldier would be waiting here.
    EXPECT_EQ(ZT_Behaviour_BTA_FireWeapon::WEAPON_UPDATE_FIRING, m_pxNode->GetUpdateState());
    Step();
    EXPECT_EQ(2u, m_xWorld.uFires);
    // Firing on the move aims with state 1, where the standing tests see 2.
    EXPECT_EQ(1, m_xWorld.iAimingState);
    // The same request again changes only the target.
    m_pxNode->RequestStartFiring(true, false, 42);
    EXPECT_EQ(42u, m_pxNode->GetTargetGuid());
    EXPECT_TRUE(m_pxNode->IsFireOnTheMove());
}

TEST_F(ZTFireWeapon, FriendInTheConeHoldsAndEndsBursts)
{
    m_xWorld.axFriends = {{{0.5f, 0.0f, 10.0f}, 2, false}, {{0.0f, 0.0f, 5.0f}, 1, true}, {{1.0f, 0.0f, 10.0f}, 1, false}};
    StartAndFireFirstBurst();  // other allegiance, dead and 1 m aside: none blocks
    // Same place as the first friend above but with the soldier's own allegiance, 1, so allegiance
    // alone makes the difference.
    m_xWorld.axFriends.push_back({{0.5f, 0.0f, 10.0f}, 1, false});
    Step();
    EXPECT_EQ(1u, m_xWorld.uIdles) << "a failing check ends the running burst";
    EXPECT_TRUE(m_pxNode->IsEndUseRequested());
    // The weapon is made idle so that the friend is the one thing left to hold fire. The 40 steps
    // last 4 s, well past the longest pause of 2 s.
    m_xWorld.bIdle = true;
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_EQ(1u, m_xWorld.uFires);
}

TEST_F(ZTFireWeapon, SidePeekAtCoverKeepsTheAimMoveAndASidestepHoldsFire)
{
    m_xWorld.xPeek.bAtCoverPoint = true;
    m_xWorld.xPeek.iPeekState = ZT_FireWeapon_Neighbours::kiPeekRight;
    m_xWorld.xPeek.bSidestepPending = true;
    m_pxNode->RequestStartFiring(false, false, 999);
    // Without the pending sidestep the second of these steps would fire, as in
    // StartAndFireFirstBurst.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(m_pxNode->IsAimMoveActive());
    EXPECT_EQ(0u, m_xWorld.uFires) << "a pending sidestep holds the burst";
    m_pxNode->CancelAimOver();
    EXPECT_TRUE(m_pxNode->IsAimMoveActive()) << "a side peek keeps its aim move";
    EXPECT_EQ(0u, m_xWorld.uCancels);
    // Clearing the sidestep is enough: the request made before it is still in force and needs no
    // repeating.
    m_xWorld.xPeek.bSidestepPending = false;
    Step();
    Step();
    EXPECT_EQ(1u, m_xWorld.uFires);
}

TEST_F(ZTFireWeapon, AnAnimatedMuzzleMustPointWithinTwelveDegreesOfTheAim)
{
    // Makes the fake report a recently updated animation, the condition under which this test
    // expects the muzzle's direction to count. The other tests leave it false.
    m_xWorld.bAnimated = true;  // the brain aims along +z
    struct Case
    {
        float fDegrees;
        bool bFires;
    } const axCases[] = {{11.0f, true}, {13.0f, false}};
    for (Case const& rxCase : axCases)
    {
        float const fAngle = rxCase.fDegrees * 3.14159265f / 180.0f;
        // Turns the muzzle about the up axis, so its forward column is (sin, 0, cos) and lies
        // fDegrees away from +z. The three columns stay at right angles and of unit length.
        // CheckFire is asked directly, with no request or step before it.
        m_xWorld.xMuzzleAxes = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(std::cos(fAngle), 0.0f, -std::sin(fAngle)),
                                                             Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                             Tolva_Vector_3(std::sin(fAngle), 0.0f, std::cos(fAngle)));
        EXPECT_EQ(rxCase.bFires, m_pxNode->CheckFire()) << rxCase.fDegrees;
    }
}

TEST_F(ZTFireWeapon, EmptyWeaponReloadsWhenTheBurstEnds)
{
    StartAndFireFirstBurst();
    // Set by hand because the fake's RequestFire uses no ammunition. The weapon is still busy, so
    // the running burst has to end, and it must end in a reload rather than in an idle request.
    m_xWorld.uAmmo = 0;
    Step();
    EXPECT_EQ(1u, m_xWorld.uReloads);
    EXPECT_EQ(0u, m_xWorld.uIdles);
}

TEST_F(ZTFireWeapon, ThreatMovingFiveMetresLosesTheBoost)
{
    // The steps and results below rest on these 40 s; another full-boost time in the brain would
    // change every expected value.
    ASSERT_FLOAT_EQ(40.0f, m_xBrain.GetAimTimeForFullBoost());
    m_pxNode->RequestStartFiring(false, false, 999);
    Step(10.0f);  // the threat's first position counts as a move
    for (int i = 0; i < 4; ++i)
        Step(10.0f);
    // 30 of 40 s of aiming are counted at this point, and one more step of 10 s makes the boost
    // full.
    EXPECT_FLOAT_EQ(0.75f, m_xWorld.fBoost);
    Step(10.0f);
    EXPECT_FLOAT_EQ(1.0f, m_xWorld.fBoost);
    // Half of the 5 m that costs everything: 20 of the 40 s are lost, which leaves 20 / 40 = 0.5.
    // The 5 m move after it takes the boost to zero.
    m_xWorld.xThreat.x += 2.5f;
    Step(10.0f);
    EXPECT_FLOAT_EQ(0.5f, m_xWorld.fBoost);
    m_xWorld.xThreat.x += 5.0f;
    Step(10.0f);
    EXPECT_FLOAT_EQ(0.0f, m_xWorld.fBoost);
}

TEST_F(ZTFireWeapon, StopAimingLowersTheWeaponAQuarterSecondLater)
{
    m_pxNode->RequestStartFiring(false, false, 999);
    Step();
    ASSERT_EQ(2, m_xWorld.iAimingState);
    m_pxNode->RequestStopFiring(true);
    // The firing request ends at once, while the weapon stays raised until the quarter second has
    // run out: still up after 0.2 s, down after 0.3 s.
    EXPECT_FALSE(m_pxNode->IsFiringRequested());
    Step(0.2f);
    EXPECT_EQ(2, m_xWorld.iAimingState);
    // Counted from here because the node may have cancelled an aim move earlier; what matters is
    // that lowering the weapon adds exactly one.
    unsigned int const uCancels = m_xWorld.uCancels;
    Step(0.1f);
    EXPECT_EQ(0, m_xWorld.iAimingState);
    EXPECT_EQ(uCancels + 1, m_xWorld.uCancels);
    // Back to kfNever, so no stop is left pending that could lower the weapon a second time.
    EXPECT_EQ(ZT_Behaviour_BTA_FireWeapon::kfNever, m_pxNode->GetStopAimTime());
}

TEST_F(ZTFireWeapon, NoFirearmStopsFiringButKeepsAiming)
{
    m_pxNode->RequestStartFiring(false, false, 999);
    m_xWorld.bFirearm = false;
    Step();
    EXPECT_FALSE(m_pxNode->IsFiringRequested());
    EXPECT_EQ(0u, m_xWorld.uFires);
    EXPECT_EQ(2, m_xWorld.iAimingState);
}

TEST_F(ZTFireWeapon, DeadThreatIsForgottenByTheStaticNode)
{
    // The threat must be known for its health to be read at all; with the fake's default the zero
    // below would go unseen.
    m_xWorld.bThreatKnown = true;
    m_xWorld.fThreatHealth = 0.0f;
    m_pxNode->RequestStartFiring(false, false, 999);
    for (int i = 0; i < 5; ++i)
        Step();
    // The requested target stays as it was and the node goes on, since it was never given a
    // parameter record. The next test hands it one and gets the opposite result.
    EXPECT_EQ(999u, m_pxNode->GetTargetGuid());
    EXPECT_FALSE(m_pxNode->IsFinished());
}

TEST_F(ZTFireWeapon, TreeNodeFinishesFailedOnTargetDeath)
{
    // Keeps its default values, under which the death of the target finishes the node as failed.
    ZT_BehaviourParams_BTA_FireWeapon xRecord;
    m_pxNode->HandleParams(&xRecord);
    m_xWorld.bThreatKnown = true;
    m_xWorld.fThreatHealth = 0.0f;
    m_pxNode->RequestStartFiring(false, false, 999);
    Step();
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_TRUE(m_pxNode->HasFailed());
}

TEST_F(ZTFireWeapon, RocketWaitsForClearProbesAndBarksOnTheMainThread)
{
    m_xWorld.uEnemyType = ZT_Behaviour_BTA_FireWeapon::kuRocketMan;
    // The rocket man starts on slot 0. The default threat at 20 m is far enough away that he keeps
    // the launcher; at 10 m he swaps, as a later test shows.
    m_xWorld.uSlot = 0;
    m_xWorld.bThreatKnown = true;
    m_xWorld.bLauncherMarker = true;
    m_xWorld.fRayHitAt = 10.0f;  // within 20 - 2 m
    m_pxNode->RequestStartFiring(false, false, 999);
    Step();
    Step();
    EXPECT_EQ(0u, m_xWorld.uFires);
    // The first step ends the pause and casts no ray. The second tries to fire and stops at its
    // first blocked probe, hence one ray in all.
    EXPECT_EQ(1u, m_xWorld.uRays) << "the first blocked probe decides";
    m_xWorld.fRayHitAt = 1e30f;
    Step();
    EXPECT_EQ(1u, m_xWorld.uFires);
    EXPECT_EQ(0u, m_xWorld.uBarks) << "the threaded update plays no bark";
    // The threaded update has only noted that a bark is due; the main-thread update plays it.
    m_pxNode->Update(kfStep);
    EXPECT_EQ(1u, m_xWorld.uBarks);
    EXPECT_TRUE(m_pxNode->HasFiredRocketRecently());
}

TEST_F(ZTFireWeapon, SniperShotWaitsForTheMainThreadAndSetsTheRefireInterval)
{
    m_xWorld.uEnemyType = ZT_Behaviour_BTA_FireWeapon::kuSniper;
    m_xWorld.uCategory = 2;
    StartAndFireFirstBurst();
    m_xWorld.bIdle = true;
    Step();
    // The sniper's pause is one fixed value from the brain, not a random one from the 1 to 2 s
    // range of the other soldiers.
    EXPECT_FLOAT_EQ(m_xBrain.GetSniperDifficultyValue(0), m_pxNode->GetBurstPauseTimer());
    EXPECT_FALSE(m_xBrain.HasShotFired()) << "the threaded update registers no shot";
    m_pxNode->Update(kfStep);
    EXPECT_TRUE(m_xBrain.HasShotFired());
}

TEST_F(ZTFireWeapon, RocketManSwapsAwayWhenTheThreatIsClose)
{
    m_xWorld.uEnemyType = ZT_Behaviour_BTA_FireWeapon::kuRocketMan;
    m_xWorld.uSlot = 0;
    m_xWorld.xThreat = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    m_pxNode->RequestStartFiring(false, false, 999);
    Step();
    ASSERT_EQ(1u, m_xWorld.auSwaps.size());
    // Slot 1 is the one the fake says holds an item. The swap also drops the firing request, so
    // the caller has to ask again afterwards.
    EXPECT_EQ(1u, m_xWorld.auSwaps[0]);
    EXPECT_FALSE(m_pxNode->IsFiringRequested());
}

TEST_F(ZTFireWeapon, SavedStateRoundTrips)
{
    // Saving in mid-burst gives the record values that a new node does not have, so a field that
    // is not restored shows up.
    StartAndFireFirstBurst();
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxNode->WriteToChunkStream(xOut);
    ZT_Behaviour_BTA_FireWeapon xCopy(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // Reading must use up exactly the bytes that were written, or whatever follows in a longer
    // stream would be read from the wrong place.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    Tolva_Chunk_Memory_Stream xAgain(256u);
    xCopy.WriteToChunkStream(xAgain);
    // Writing the copy again compares every saved field at once, including those that have no
    // getter used here.
    EXPECT_EQ(Bytes(xOut), Bytes(xAgain));
    EXPECT_TRUE(xCopy.IsWeaponInUse());
    EXPECT_EQ(ZT_Behaviour_BTA_FireWeapon::WEAPON_UPDATE_FIRING, xCopy.GetUpdateState());
}

TEST_F(ZTFireWeapon, OlderSavedVersionsReadTheirOwnFields)
{
    // Each record: version, the action base (version 0, tree-node base),
    // then the version's fields.
    struct Case
    {
        unsigned int uVersion;
        // The version's own fields as raw bytes, low byte first, so a leading 7, 0, 0, 0 is read
        // as target 7. The version 2 bytes must leave the defaults alone. Version 5 has five bytes
        // of 9 that version 6 lacks, and they must be stepped over for the state word at the end
        // to come out as 3.
        std::vector<unsigned char> aucFields;
        bool bRead;
        unsigned int uTarget;
        bool bInUse;
        int iState;
    } const axCases[] = {
        {2, std::vector<unsigned char>(44, 0xAB), true, 999, false, 1},
        {3, {7, 0, 0, 0, 0xFF}, true, 7, false, 1},
        {5, {7, 0, 0, 0, 0xFF, 1, 1, 9, 9, 9, 9, 9, 0, 0xFF, 0, 0, 0, 0, 3, 0, 0, 0}, true, 7, true, 3},
        {6, {7, 0, 0, 0, 0xFF, 0, 1, 0, 0xFF, 0, 0, 0, 0, 2, 0, 0, 0}, true, 7, true, 2},
        {6, {7, 0, 0, 0, 0xFF, 0, 1}, false, 0, false, 0},  // cut short
        {15, {1, 2, 3}, true, 999, false, 1},                 // newer: only its word
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xRecord(256u);
        xRecord << rxCase.uVersion;
        // A version above 14 is newer than the node knows. Its record gets no base section, since
        // nothing after the version word is to be read.
        if (rxCase.uVersion <= 14)
        {
            ZT_Behaviour_BTA_FireWeapon xBase(m_xBrain);
            Tolva_Chunk_Memory_Stream xBaseOut(64u);
            // The qualified call bypasses the virtual override, so only the base section of a
            // fresh node is written.
            xBase.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xBaseOut);
            for (unsigned char uc : Bytes(xBaseOut))
                xRecord << uc;
        }
        for (unsigned char uc : rxCase.aucFields)
            xRecord << uc;
        ZT_Behaviour_BTA_FireWeapon xNode(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
        bool const bRead = xNode.ReadFromChunkStream(xIn);
        EXPECT_EQ(rxCase.bRead, bRead) << rxCase.uVersion;
        // A failed read may leave a node half filled, so its fields are not compared. A wrong
        // result has already been reported above.
        if (!bRead || !rxCase.bRead)
            continue;
        EXPECT_EQ(rxCase.uTarget, xNode.GetTargetGuid()) << rxCase.uVersion;
        EXPECT_EQ(rxCase.bInUse, xNode.IsWeaponInUse()) << rxCase.uVersion;
        EXPECT_EQ(rxCase.iState, xNode.GetUpdateState()) << rxCase.uVersion;
        EXPECT_EQ(ZT_Behaviour_BTA_FireWeapon::kfNever, xNode.GetStopAimTime()) << rxCase.uVersion;
    }
}

TEST_F(ZTFireWeapon, SavedUnknownStateFinishesWithoutFailing)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxNode->RequestStartFiring(false, false, 999);
    m_pxNode->WriteToChunkStream(xOut);
    std::vector<unsigned char> aucRecord = Bytes(xOut);
    // The update state's four bytes come before the last seven words (rocket
    // time, stop time left, aim time, threat position, hold-off age).
    size_t const uStateAt = aucRecord.size() - 4 * 7 - 4;
    // State 2 is written over the saved one. The offset counts from the end of the record, seven
    // words of 4 bytes plus the state's own four, 32 in all, so a field added after the state
    // means changing it.
    int const iTwo = 2;
    std::memcpy(&aucRecord[uStateAt], &iTwo, 4);
    Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
    ASSERT_TRUE(m_pxNode->ReadFromChunkStream(xIn));
    ASSERT_EQ(2, m_pxNode->GetUpdateState());
    // One step is enough: the node meets a state it has no work for and finishes, without marking
    // itself as failed.
    Step();
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_FALSE(m_pxNode->HasFailed());
}

TEST(ZTFireWeaponRecord, VersionsAndDefaults)
{
    struct Case
    {
        unsigned int uVersion;
        std::vector<unsigned char> aucFlags;
        bool bFinish;
    } const axCases[] = {
        {1, {}, true}, {2, {1}, true}, {3, {1, 0}, false}, {4, {1, 0, 1}, false}, {5, {0, 0, 0}, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_BehaviourParams_BTA_FireWeapon xWritten;
        Tolva_Chunk_Memory_Stream xOut(256u);
        xWritten.WriteToChunkStream(xOut);
        std::vector<unsigned char> aucRecord = Bytes(xOut);
        // The written record ends in the flags of the newest version. They are cut off and
        // replaced by as many as the tested version has: none for 1, one for 2, two for 3 and
        // three for 4.
        aucRecord.resize(aucRecord.size() - 3);  // the three flags of version 4
        // The version is the first word of the record, so it can be overwritten in place.
        std::memcpy(aucRecord.data(), &rxCase.uVersion, 4);
        aucRecord.insert(aucRecord.end(), rxCase.aucFlags.begin(), rxCase.aucFlags.end());
        ZT_BehaviourParams_BTA_FireWeapon xRead;
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn)) << rxCase.uVersion;
        EXPECT_EQ(rxCase.bFinish, xRead.m_bFinishOnTargetDeath) << rxCase.uVersion;
        // Versions 2 to 4 carry this flag and the table sets it to 1. For version 1, which lacks
        // it, and version 5, which is newer, the default of false must remain.
        EXPECT_EQ(rxCase.uVersion >= 2 && rxCase.uVersion <= 4, xRead.m_bRecordFlagA) << rxCase.uVersion;
    }
    ZT_BehaviourParams_BTA_FireWeapon xCut;
    // Version 4 followed by a single byte: too short for its fields, so the read must report
    // failure.
    unsigned char const aucCut[] = {4, 0, 0, 0, 0};
    Tolva_Chunk_Memory_Stream xCutIn(aucCut, sizeof(aucCut));
    EXPECT_FALSE(xCut.ReadFromChunkStream(xCutIn));
}

TEST(ZTFireWeaponFactory, TheActorBrainMakesTheBuiltNode)
{
    Kovo_BehaviourParams* const pxRecord = ZT_BehaviourTypes::CreateParams(1002, 1002);
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(ZT_BehaviourParams_BTA_FireWeapon::kuTypeID));
    // The caller owns the created record and deletes it, whereas the node made by the brain below
    // is handed back to the brain.
    delete pxRecord;
    Kovo_Project_Brain xBrain;
    Kovo_Behaviour* pxNode = xBrain.CreateBehaviour(1002);
    ASSERT_NE(nullptr, pxNode);
    EXPECT_NE(nullptr, dynamic_cast<ZT_Behaviour_BTA_FireWeapon*>(pxNode));
    xBrain.DestroyBehaviour(pxNode);
}

// Gives the test a local server with physics to create an actor in. It does not derive from
// ZTFireWeapon, so no FakeWorld is installed.
class ZTFireWeaponOnAnActor : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
};

TEST_F(ZTFireWeaponOnAnActor, ALayerAimingStateOfZeroStopsTheBrainsFiring)
{
    // Owns the actor. The brain and the node below are plain pointers obtained through it and must
    // not be used after it is gone.
    std::unique_ptr<Tolva_Entity> pxEntity(ZT_ServerEntity_Actor::Create(8080u));
    auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*pxEntity);
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    ASSERT_NE(nullptr, pxBrain);
    // Has to come before the node is fetched, because it creates the brain's static behaviours.
    pxBrain->CreateStaticBehaviours();
    auto* const pxFire = dynamic_cast<ZT_Behaviour_BTA_FireWeapon*>(pxBrain->GetAimingAndFiringBehaviour());
    ASSERT_NE(nullptr, pxFire);
    pxFire->RequestStartFiring(false, false, 999);
    ASSERT_TRUE(pxFire->IsFiringRequested());
    // The layer knows the actor by guid alone, so this covers the whole way from guid to actor,
    // brain and node. True means the actor was found; the unused guid 8081 gives false.
    EXPECT_TRUE(ZT_AnimLayer_SequenceNeighbours::Get().RequestStopFiring(8080u));
    EXPECT_FALSE(pxFire->IsFiringRequested());
    EXPECT_FALSE(pxFire->IsAimingRequested());
    EXPECT_FALSE(ZT_AnimLayer_SequenceNeighbours::Get().RequestStopFiring(8081u)) << "no such actor";
}
} // namespace zt_fireweapon_test
