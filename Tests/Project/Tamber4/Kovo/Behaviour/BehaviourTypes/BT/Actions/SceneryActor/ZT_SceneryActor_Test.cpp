/*
 * Drives the scenery attacker, defender and sniper nodes against a scripted world and checks their
 * choices, timing, saved records and effects. A test fills the world's lists and queue of random
 * draws, starts a node through the fixture and calls Update; the node asks the world for goals,
 * cover, targets and path status, and its orders land in lists and counters there. World and
 * soldier last for a whole test, so looped cases reset what they compare. The test of the default
 * neighbours uses a real server actor instead.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryAttacker.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_ScenerySniper.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace zt_scenery_actor_test
{
constexpr unsigned int kuOwner = 9100;
constexpr unsigned int kuVolume = 9101;

// Answers the brain's questions about place and facing, and keeps the teleports that World hands
// over. A teleport does not move xPosition, so the soldier stays where the test put him until it
// says otherwise.
struct Soldier final : Kovo_Brain_OwnerInterface
{
    Tolva_Vector_3 xPosition{};
    Tolva_Matrix_3x3 xOrientation;
    std::vector<Tolva_Vector_3> axTeleports;
    std::vector<Tolva_Matrix_3x3> axTeleportFacings;
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = xPosition; }
    void GetOrientation(Tolva_Matrix_3x3& rxOut) const override { rxOut = xOrientation; }
    unsigned int GetOwnerGuid() const override { return kuOwner; }
};

// A recording world: draws come from a queue (0.5 when it runs dry).
struct World final : ZT_Scenery_Neighbours
{
    // The owner has a squad and a goal volume, and the goal's point lies 100 m along +z from the
    // soldier's start at the origin.
    Goal xGoal{true, true, kuVolume, Tolva_Vector_3{0.0f, 0.0f, 100.0f}};
    std::vector<CoverPoint> axCover, axVolumeCover;
    std::vector<Target> axTargets;
    std::vector<unsigned int> auInsideVolume;
    std::deque<float> afDraws;
    // As the tests use it, 2 keeps a path search going, 1 lets the node go on to walk and 0 makes
    // it fail.
    int iPathStatus = 2;
    int iStance = 2;
    int iTeam = 0;
    bool bMoveFinished = false, bPaused = false, bPlayer = false;
    Tolva_Vector_3 xPlayer{};
    std::vector<unsigned int> auOccupied, auFreed;
    std::vector<int> aiAiming, aiStances;
    std::vector<float> afDamage, afSpeeds;
    unsigned int uFakeFires = 0, uStarts = 0, uPauses = 0, uUnpauses = 0, uReleases = 0;
    // Must be set before a node may teleport, as TeleportTo writes through it. Assigning a fresh
    // World clears it again.
    Soldier* pxSoldier = nullptr;

    Goal GetGoal(unsigned int) const override { return xGoal; }
    // The volume has no shape here. The position is matched to a cover point within 1 mm (1e-6
    // squared), and that point's guid is looked up in auInsideVolume, so a position that is no
    // cover point is outside.
    bool VolumeContains(unsigned int, Tolva_Vector_3 const& rxAt) const override
    {
        for (CoverPoint const& rxCover : axCover)
            if ((rxCover.xPosition - rxAt).MagnitudeSqd() < 1e-6f)
                for (unsigned int uInside : auInsideVolume)
                    if (uInside == rxCover.uGuid)
                        return true;
        return false;
    }
    void GetTargets(std::vector<Target>& raxOut) const override { raxOut = axTargets; }
    // A target taken out of axTargets is not found any more, which is how the tests make one
    // disappear. rxOut is left alone then.
    bool GetTarget(unsigned int uGuid, Target& rxOut) const override
    {
        for (Target const& rxTarget : axTargets)
            if (rxTarget.uGuid == uGuid)
            {
                rxOut = rxTarget;
                return true;
            }
        return false;
    }
    void GetCoverPoints(std::vector<CoverPoint>& raxOut) const override { raxOut = axCover; }
    void GetVolumeCoverPoints(unsigned int, std::vector<CoverPoint>& raxOut) const override { raxOut = axVolumeCover; }
    bool GetNearestRegion(Kovo_Project_Brain const&, Tolva_Vector_3 const&, unsigned int& ruRegion) const override
    {
        // Every position is in region 4, the same region CoverAt gives its points, so cover is
        // reachable unless a case changes its region.
        ruRegion = 4;
        return true;
    }
    // The owner's side is 1, so a target entry with side 1 is a friend and one with side 2 an
    // enemy.
    unsigned int GetAllegiance(unsigned int) const override { return 1; }
    int GetTeamValue(unsigned int) const override { return iTeam; }
    bool GetPlayerActorPosition(Tolva_Vector_3& rxOut) const override
    {
        rxOut = xPlayer;
        return bPlayer;
    }
    // No blueprint value is found, so each node runs on its own defaults and the distances
    // expected below are those defaults.
    float GetBlueprintFloat(unsigned int, unsigned int, float fDefault) const override { return fDefault; }
    int GetStance(unsigned int) const override { return iStance; }
    std::vector<unsigned int> auHeldByOthers;
    // The asking actor is ignored: a guid put into auHeldByOthers counts as another's for whoever
    // asks.
    bool IsCoverHeldByAnother(unsigned int uCover, unsigned int) const override
    {
        return std::find(auHeldByOthers.begin(), auHeldByOthers.end(), uCover) != auHeldByOthers.end();
    }
    // Draws are handed out strictly in the order queued, so one extra or dropped draw in a node
    // shifts all later decisions. That is why the tests list what each draw is for.
    float DrawUnit() override
    {
        if (afDraws.empty())
            return 0.5f;
        float const fDraw = afDraws.front();
        afDraws.pop_front();
        return fDraw;
    }
    // Claims and releases go to separate lists, so a test can tell that a point was freed without
    // replaying the marks.
    void SetCoverOccupied(unsigned int uCover, bool bOccupied) override { (bOccupied ? auOccupied : auFreed).push_back(uCover); }
    void SetAimingState(unsigned int, int iState) override { aiAiming.push_back(iState); }
    std::vector<bool> abCoverFlags;
    void SetCoverFlag(unsigned int, bool bInCover) override { abCoverFlags.push_back(bInCover); }
    void SetStance(unsigned int, int iNew) override
    {
        // The new stance is also what GetStance answers from now on, so a node that compares
        // before it sets sees its own change.
        iStance = iNew;
        aiStances.push_back(iNew);
    }
    void SendFakeFire(unsigned int) override { ++uFakeFires; }
    void RequestDamage(unsigned int, float fDamage) override { afDamage.push_back(fDamage); }
    void TeleportTo(Kovo_Project_Brain&, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxFacing) override
    {
        pxSoldier->axTeleports.push_back(rxAt);
        pxSoldier->axTeleportFacings.push_back(rxFacing);
    }
    // Hands back no functor and reports iPathStatus at once, so a search can end within the call
    // that starts it. PollPath answers from the same field, which a test changes between two
    // updates to finish a search later.
    Tolva_Navigation::NavigationFunctor* StartPath(Kovo_Project_Brain&, Tolva_Vector_3 const&, float, float fSpeed,
                                                   int& riStatus) override
    {
        afSpeeds.push_back(fSpeed);
        riStatus = iPathStatus;
        return nullptr;
    }
    int PollPath(Kovo_Project_Brain const&) const override { return iPathStatus; }
    void ReleasePath(Kovo_Project_Brain&, Tolva_Navigation::NavigationFunctor*) override { ++uReleases; }
    void StartTraversal(Kovo_Project_Brain&) override { ++uStarts; }
    bool IsMovementFinished(Kovo_Project_Brain const&) const override { return bMoveFinished; }
    bool IsMovementPaused(Kovo_Project_Brain const&) const override { return bPaused; }
    void PauseMovement(Kovo_Project_Brain&, bool bPause) override
    {
        // bPaused is kept as state besides the counts, since the nodes ask for it through
        // IsMovementPaused.
        bPaused = bPause;
        ++(bPause ? uPauses : uUnpauses);
    }
    void SetMovementSpeed(Kovo_Project_Brain&, float fSpeed) override { afSpeeds.push_back(fSpeed); }
    void StopMovementWork(Kovo_Project_Brain&) override {}
};

// A point that passes the region check: it has a region, and it is the one GetNearestRegion
// answers. Cases spoil one property at a time from here.
ZT_Scenery_Neighbours::CoverPoint CoverAt(unsigned int uGuid, float fX, float fZ = 0.0f)
{
    ZT_Scenery_Neighbours::CoverPoint xCover;
    xCover.uGuid = uGuid;
    xCover.xPosition = Tolva_Vector_3{fX, 0.0f, fZ};
    xCover.bHasRegion = true;
    xCover.uRegion = 4;
    return xCover;
}

class SceneryActorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The soldier is linked before the world is installed, so no node can reach a world
        // without him.
        m_xWorld.pxSoldier = &m_xSoldier;
        ZT_Scenery_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // The nodes go before the world is uninstalled, because the world is what they call into.
        m_pxAttacker.reset();
        m_pxDefender.reset();
        ZT_Scenery_Neighbours::Install(nullptr);
    }
    ZT_Behaviour_BTA_SceneryAttacker& StartAttacker(std::initializer_list<float> afDraws)
    {
        // The queue is filled before DoActivate, since activation already takes the first draw for
        // the stop distance.
        m_xWorld.afDraws = afDraws;
        m_pxAttacker = std::make_unique<ZT_Behaviour_BTA_SceneryAttacker>(m_xBrain);
        m_pxAttacker->DoActivate();
        return *m_pxAttacker;
    }
    ZT_Behaviour_BTA_SceneryDefender& StartDefender(bool bHold)
    {
        m_xDefenderRecord.m_bHoldPosition = bHold;
        m_pxDefender = std::make_unique<ZT_Behaviour_BTA_SceneryDefender>(m_xBrain);
        // The params come before activation so that the hold switch is known when the node starts.
        m_pxDefender->HandleParams(&m_xDefenderRecord);
        m_pxDefender->DoActivate();
        return *m_pxDefender;
    }

    Soldier m_xSoldier;
    World m_xWorld;
    // Keeps a pointer to m_xSoldier, which is declared above it and so outlives it. The nodes are
    // declared below and are destroyed before the brain they refer to.
    Kovo_Project_Brain m_xBrain{&m_xSoldier};
    ZT_BehaviourParams_BTA_SceneryDefender m_xDefenderRecord;
    std::unique_ptr<ZT_Behaviour_BTA_SceneryAttacker> m_pxAttacker;
    std::unique_ptr<ZT_Behaviour_BTA_SceneryDefender> m_pxDefender;
};

// ---- Attacker -----------------------------------------------------------------------------------

TEST_F(SceneryActorTest, AttackerCoverLiesBetween80And2500SquaredOutsideTheGoalInItsRegion)
{
    struct Case
    {
        char const* szWhat;
        std::vector<ZT_Scenery_Neighbours::CoverPoint> axCover;
        std::vector<unsigned int> auInside;
        // 999 means that no cover point was taken.
        unsigned int uTaken;
    };
    auto const OtherRegion = [](ZT_Scenery_Neighbours::CoverPoint xCover) {
        xCover.uRegion = 5;
        return xCover;
    };
    auto const Disabled = [](ZT_Scenery_Neighbours::CoverPoint xCover) {
        xCover.bDisabled = true;
        return xCover;
    };
    // Region 9 would bar the point if it were compared. With bHasRegion false it is not, so the
    // case shows that a point without a waypoint is let through.
    auto const NoWaypoint = [](ZT_Scenery_Neighbours::CoverPoint xCover) {
        xCover.bHasRegion = false;
        xCover.uRegion = 9;
        return xCover;
    };
    // Distances are from the origin and compared squared. 8 m gives 64, under the 80 needed, and 9
    // m gives 81. 50 m gives exactly 2500 and still counts, while 50.01 m gives just over 2501 and
    // does not.
    Case const axCases[] = {
        {"8 m is never taken", {CoverAt(1, 8.0f)}, {}, 999},
        {"9 m can be", {CoverAt(1, 8.0f), CoverAt(2, 9.0f)}, {}, 2},
        {"50 m is the limit", {CoverAt(1, 50.0f), CoverAt(2, 0.0f, 50.01f)}, {}, 1},
        {"the nearest wins", {CoverAt(1, 30.0f), CoverAt(2, 12.0f), CoverAt(3, 20.0f)}, {}, 2},
        {"inside the goal", {CoverAt(1, 12.0f), CoverAt(2, 20.0f)}, {1}, 2},
        {"another region or disabled", {OtherRegion(CoverAt(1, 12.0f)), Disabled(CoverAt(2, 13.0f)), CoverAt(3, 20.0f)}, {}, 3},
        {"a point without a waypoint", {NoWaypoint(CoverAt(1, 12.0f))}, {}, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.axCover = rxCase.axCover;
        m_xWorld.auInsideVolume = rxCase.auInside;
        m_xWorld.auOccupied.clear();
        // Draws: stop distance, then 0.8 for cover.
        ZT_Behaviour_BTA_SceneryAttacker& rxNode = StartAttacker({0.0f, 0.8f});
        // The path status is still 2, so the node stops at its path search: state 3 on the way to
        // cover, state 1 on the way to the goal.
        rxNode.Update(0.1f);
        EXPECT_EQ(rxNode.GetCoverPoint(), rxCase.uTaken);
        if (rxCase.uTaken == 999)
        {
            // No cover: it advances on the goal instead.
            EXPECT_TRUE(m_xWorld.auOccupied.empty());
            EXPECT_EQ(rxNode.GetState(), 1);
            EXPECT_FLOAT_EQ(rxNode.GetDestination().z, 100.0f);
        }
        else
        {
            EXPECT_EQ(m_xWorld.auOccupied, std::vector<unsigned int>{rxCase.uTaken});
            EXPECT_EQ(rxNode.GetState(), 3);
            rxNode.DoDeactivate();
            // auFreed is not cleared between the cases, so only its last entry belongs to this
            // one.
            EXPECT_EQ(m_xWorld.auFreed.back(), rxCase.uTaken);
        }
    }
}

TEST_F(SceneryActorTest, AttackerStopsToFireForAtMostSixSecondsThenAdvancesAndLeavesAtTheGoal)
{
    // With the path found at once, a single update carries the attacker from its search into the
    // advance, state 2.
    m_xWorld.iPathStatus = 1;
    m_xWorld.axTargets = {{77, 2, Tolva_Vector_3{5.0f, 0.0f, 5.0f}}};
    // Draws: stop distance 10 m, advance (0.5), stop-to-shoot (0.7), crouch (0.6).
    ZT_Behaviour_BTA_SceneryAttacker& rxNode = StartAttacker({0.0f, 0.5f, 0.7f, 0.6f});
    // The first draw, 0, gives the stop distance of 10 m, kept squared as 100.
    EXPECT_FLOAT_EQ(rxNode.GetStopDistanceSquared(), 100.0f);
    EXPECT_EQ(m_xWorld.aiAiming, std::vector<int>{2});
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 2);
    // The draws 0.7 and 0.6 answer the stop and the crouch. Both choices are made as the advance
    // begins and used only when the stop comes.
    EXPECT_TRUE(rxNode.GetStopToShoot());
    EXPECT_TRUE(rxNode.GetCrouch());
    EXPECT_EQ(m_xWorld.uStarts, 1u);
    m_xWorld.afDraws = {0.9f};
    // At most 300 updates of 0.1 s. The loop leaves as soon as the state changes, and the
    // assertion after it catches an attacker that keeps walking.
    for (int i = 0; i < 300 && rxNode.GetState() == 2; ++i)
        rxNode.Update(0.1f);
    // After 30 s: paused to fire, crouched, at the goal's look point.
    ASSERT_EQ(rxNode.GetState(), 5);
    EXPECT_EQ(m_xWorld.uPauses, 1u);
    // The world started at stance 2, so 0 is the crouch drawn earlier being carried out.
    EXPECT_EQ(m_xWorld.iStance, 0);
    EXPECT_EQ(rxNode.GetTarget(), 77u);
    unsigned int uUpdates = 0;
    for (; uUpdates < 200 && rxNode.GetState() == 5; ++uUpdates)
    {
        // Choosing the target again every 2.5 s keeps the stop paused.
        EXPECT_TRUE(m_xWorld.bPaused);
        rxNode.Update(0.1f);
    }
    // 60 updates of 0.1 s make the 6 s limit. One more is allowed because the timer adds up floats
    // and may fall just short of 6 after sixty steps.
    EXPECT_GE(uUpdates, 60u);
    EXPECT_LE(uUpdates, 61u);
    EXPECT_EQ(rxNode.GetState(), 2);
    EXPECT_EQ(m_xWorld.uUnpauses, 1u);
    // The choice is spent by the stop, so the same advance does not halt a second time.
    EXPECT_FALSE(rxNode.GetStopToShoot());
    EXPECT_GE(m_xWorld.uFakeFires, 2u);
    // Within the stop distance it removes itself with 1000 damage.
    m_xSoldier.xPosition = Tolva_Vector_3{0.0f, 0.0f, 91.0f};
    // At z 91 the goal is 9 m away: 81, inside the squared stop distance of 100.
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), 6);
    EXPECT_EQ(m_xWorld.afDamage, std::vector<float>{1000.0f});
}

TEST_F(SceneryActorTest, AttackerFailsWithoutSquadVolumeOrPath)
{
    struct Case
    {
        char const* szWhat;
        bool bSquad, bVolume;
        int iPath;
    };
    for (Case const& rxCase : {Case{"no squad", false, true, 1}, Case{"no volume", true, false, 1},
                               Case{"path fails", true, true, 0}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The world is shared by the cases, so all three settings are written each time; a false
        // left from the case before would otherwise decide the next.
        m_xWorld.xGoal.bSquad = rxCase.bSquad;
        m_xWorld.xGoal.bVolume = rxCase.bVolume;
        m_xWorld.iPathStatus = rxCase.iPath;
        ZT_Behaviour_BTA_SceneryAttacker& rxNode = StartAttacker({0.0f, 0.5f});
        rxNode.Update(0.1f);
        EXPECT_TRUE(rxNode.IsFinished());
        EXPECT_TRUE(rxNode.HasFailed());
        // Failing is not arriving: the removal by damage belongs to an attacker that reached its
        // goal.
        EXPECT_TRUE(m_xWorld.afDamage.empty());
    }
}

TEST_F(SceneryActorTest, ShootingBurstsFakeFireAndClearsAGoneTarget)
{
    m_xWorld.iPathStatus = 1;
    m_xWorld.axCover = {CoverAt(1, 12.0f)};
    // The entries differ in one point each: 60 is on the owner's side, 61 and 62 carry one of the
    // two flags that rule a target out, and 63 has neither.
    m_xWorld.axTargets = {{60, 1, {}}, {61, 2, {}, 0, true}, {62, 2, {}, 0, false, true}, {63, 2, Tolva_Vector_3{3.0f, 0.0f, 0.0f}}};
    ZT_Behaviour_BTA_SceneryAttacker& rxNode = StartAttacker({0.0f, 0.8f});
    rxNode.Update(0.1f);
    // Cover at 12 m was chosen and its path found within one update, so the attacker is walking
    // there. Reaching state 5 needs the movement to report its end.
    ASSERT_EQ(rxNode.GetState(), 4);
    m_xWorld.bMoveFinished = true;
    // Burst length draw 0 gives 2 s.
    m_xWorld.afDraws = {0.0f, 0.0f};
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 5);
    // Only entry 63 is usable (own side, unusable and skipped are not).
    EXPECT_EQ(rxNode.GetTarget(), 63u);
    m_xWorld.afDraws = {0.0f};
    // 22 updates are 2.2 s, a little more than the 2 s burst, so a second fake fire falls within
    // them.
    for (int i = 0; i < 22; ++i)
        rxNode.Update(0.1f);
    EXPECT_EQ(m_xWorld.uFakeFires, 2u);
    // Removes entry 63, the last one. The target's guid can no longer be looked up, and the node
    // drops it at the next update instead of firing at a stale place.
    m_xWorld.axTargets.pop_back();
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetTarget(), 999u);
}

// ---- Defender and sniper ------------------------------------------------------------------------

TEST_F(SceneryActorTest, DefenderHoldingPositionIsPlacedOnItsCoverAtOnceFacingTheLookPoint)
{
    // The point at 3 m is nearest but occupied, so the choice has to fall on 12 at 4 m, ahead of
    // 13 at 9 m.
    ZT_Scenery_Neighbours::CoverPoint xNear = CoverAt(11, 3.0f), xTaken = CoverAt(12, 4.0f);
    xNear.bOccupied = true;
    xTaken.xForward = Tolva_Vector_3{1.0f, 0.0f, 0.0f};
    m_xWorld.axVolumeCover = {xNear, xTaken, CoverAt(13, 9.0f)};
    ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(true);
    // The default range of 100 m, kept squared.
    EXPECT_FLOAT_EQ(rxNode.GetRangeSquared(), 10000.0f);
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetCoverPoint(), 12u);
    EXPECT_EQ(rxNode.GetState(), 2);
    ASSERT_EQ(m_xSoldier.axTeleports.size(), 1u);
    EXPECT_FLOAT_EQ(m_xSoldier.axTeleports[0].x, 4.0f);
    Tolva_Vector_3 const xFacing = m_xSoldier.axTeleportFacings[0].GetColumn(2);
    // The look point lies 100 m along the cover's forward, +x here, and 1 m up, so the facing
    // rises by about 0.01. Column 2 of the orientation is the forward axis it is compared with.
    Tolva_Vector_3 const xWanted = Tolva_Vector_3{100.0f, 1.0f, 0.0f}.GetNormalised();
    EXPECT_NEAR(xFacing.x, xWanted.x, 1e-4f);
    EXPECT_NEAR(xFacing.y, xWanted.y, 1e-4f);
    // Holding position means being placed: no walk was begun on the way to state 2.
    EXPECT_EQ(m_xWorld.uStarts, 0u);
    rxNode.DoDeactivate();
    EXPECT_EQ(m_xWorld.auFreed, std::vector<unsigned int>{12});
}

TEST_F(SceneryActorTest, DefenderWalksSnapsAndDefendsAtTargetsWithinRange)
{
    m_xWorld.iPathStatus = 2;
    m_xWorld.axVolumeCover = {CoverAt(12, 4.0f)};
    // Target 70 at 150 m gives 22500, over the squared range of 10000. Target 71 at 50 m is nearer
    // than 72 at 60 m, so it would win if its kind did not rule it out.
    m_xWorld.axTargets = {{70, 2, Tolva_Vector_3{150.0f, 0.0f, 0.0f}}, {71, 2, Tolva_Vector_3{50.0f, 0.0f, 0.0f}, 1},
                          {72, 2, Tolva_Vector_3{60.0f, 0.0f, 0.0f}}};
    ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(false);
    rxNode.Update(0.1f);
    // The search is still working, so the defender waits in state 0 until the status changes to 1.
    EXPECT_EQ(rxNode.GetState(), 0);
    m_xWorld.iPathStatus = 1;
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 1);
    EXPECT_EQ(m_xWorld.iStance, 0);
    // 0.3 m short of the cover and 0.5 m above it, near enough to be snapped onto the point while
    // the movement has not finished yet.
    m_xSoldier.xPosition = Tolva_Vector_3{3.7f, 0.5f, 0.0f};
    rxNode.Update(0.1f);
    ASSERT_EQ(m_xSoldier.axTeleports.size(), 1u);
    // The snap alone does not end the walk; the defender starts to defend when the movement
    // reports that it is done.
    m_xWorld.bMoveFinished = true;
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 2);
    // 70 is out of range, 71 of kind 1: only 72 can be chosen.
    EXPECT_EQ(rxNode.GetTarget(), 72u);
    rxNode.Update(0.1f);
    // Aiming state 3 and the first fake fire come with the update after the target was chosen.
    EXPECT_EQ(m_xWorld.aiAiming.back(), 3);
    EXPECT_EQ(m_xWorld.uFakeFires, 1u);

    // A team-1 defender takes the entry nearest the player.
    m_xWorld.iTeam = 1;
    m_xWorld.bPlayer = true;
    // Target 70 is 10 m from the player and 72 is 80 m from him, so 70 wins although its distance
    // ruled it out above.
    m_xWorld.xPlayer = Tolva_Vector_3{140.0f, 0.0f, 0.0f};
    rxNode.SelectTarget();
    EXPECT_EQ(rxNode.GetTarget(), 70u);
}

TEST_F(SceneryActorTest, DefenderWithoutCoverFailsAndTheSniperNeverFinishes)
{
    // The volume has no cover points at all, so the first update has nothing to choose and fails
    // at once.
    ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(false);
    rxNode.Update(0.1f);
    EXPECT_TRUE(rxNode.IsFinished());
    EXPECT_TRUE(rxNode.HasFailed());

    ZT_Behaviour_BTA_ScenerySniper xSniper(m_xBrain);
    xSniper.DoActivate();
    // 100 updates of 1 s, long past the timers seen in the other nodes.
    for (int i = 0; i < 100; ++i)
        xSniper.Update(1.0f);
    EXPECT_FALSE(xSniper.IsFinished());
}

// A read defender holds the occupied cover point it stands on (as the load
// left the cover marks), or the point its record says it defended from even
// when the load left it free, and defends on, with its params' hold switch;
// standing on no such point it takes cover afresh, and a point occupied by
// no other actor (its own claim from before the save, made on its way
// there) does not bar it.
TEST_F(SceneryActorTest, ReadDefenderDefendsOnFromTheCoverItStandsOn)
{
    // Each case saves a defender in cover, changes the world to what a load might leave, and reads
    // the record into a new node.
    struct Case
    {
        char const* szWhat;
        float fStandX;
        bool bOccupied;
        bool bHeldByAnother;
        int iState;            // after the first update after the read
        unsigned int uCover;
        bool bFailed;
        size_t uTeleports;     // placed on the point: taken afresh
    };
    constexpr unsigned int kuNone = ZT_Scenery_Neighbours::kuNoGuid;
    // The point is at x 4. Standing at 5.2 is 1.2 m off and still counts as being on it, while 9.0
    // is 5 m off and does not. The last case stands on the point with no occupied mark, so the
    // record alone has to vouch for it.
    for (Case const& rxCase : {Case{"on its occupied point", 4.0f, true, false, 2, 12u, false, 0u},
                               Case{"near it, in cover", 5.2f, true, false, 2, 12u, false, 0u},
                               Case{"away from it, its own claim", 9.0f, true, false, 2, 12u, false, 1u},
                               Case{"away from it, another's", 9.0f, true, true, 0, kuNone, true, 0u},
                               Case{"on its point, left free", 4.0f, false, false, 2, 12u, false, 0u}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld = World();
        // A fresh World has no soldier. Its address is the same as before, so it needs no new
        // Install.
        m_xWorld.pxSoldier = &m_xSoldier;
        m_xSoldier.axTeleports.clear();
        m_xWorld.axVolumeCover = {CoverAt(12, 4.0f)};
        ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(true);
        rxNode.Update(0.1f);
        ASSERT_EQ(rxNode.GetState(), 2);
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNode.WriteToChunkStream(xOut);

        // Changed after the record was written, as the marks a load leaves need not match what the
        // saved node saw.
        m_xWorld.axVolumeCover[0].bOccupied = rxCase.bOccupied;
        if (rxCase.bHeldByAnother)
            m_xWorld.auHeldByOthers = {12u};
        m_xSoldier.xPosition = Tolva_Vector_3{rxCase.fStandX, 0.0f, 0.0f};
        // The first defender was teleported as well; from here the count belongs to the read one.
        m_xSoldier.axTeleports.clear();
        m_xWorld.auOccupied.clear();
        // As a tree read hands the node its params: after its record.
        ZT_Behaviour_BTA_SceneryDefender xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(static_cast<unsigned char const*>(xOut.GetBuffer()), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        xRead.HandleParams(&m_xDefenderRecord);
        // DoActivate was not called on this node: being active comes with the record.
        ASSERT_TRUE(xRead.IsActive());
        xRead.Update(0.1f);
        EXPECT_EQ(xRead.GetState(), rxCase.iState);
        EXPECT_EQ(xRead.GetCoverPoint(), rxCase.uCover);
        EXPECT_EQ(xRead.HasFailed(), rxCase.bFailed);
        EXPECT_TRUE(xRead.GetHoldPosition());
        EXPECT_FLOAT_EQ(xRead.GetRangeSquared(), 10000.0f);
        // A teleport tells the two ways into state 2 apart: none when the defender went on from
        // where it stood, one when it chose the point afresh and was placed.
        EXPECT_EQ(m_xSoldier.axTeleports.size(), rxCase.uTeleports);
        xRead.DoDeactivate();
        // Released before the next case replaces the world.
        m_pxDefender.reset();
    }
}

// A read defender saved on its way to its volume's only point: its own
// claim is taken again and the walk starts afresh; the allowance is spent
// by that choice (the point, occupied, bars a later one).
TEST_F(SceneryActorTest, ReadDefenderOnItsWayToCoverWalksThereAgain)
{
    m_xWorld.axVolumeCover = {CoverAt(12, 4.0f)};
    ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(false);
    // The path is found at once, so one update leaves the defender walking, state 1, which is the
    // moment to be saved.
    m_xWorld.iPathStatus = 1;
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 1);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);

    // The mark is the defender's own from before the save, and auHeldByOthers is empty, so nobody
    // else claims the point.
    m_xWorld.axVolumeCover[0].bOccupied = true;
    m_xSoldier.xPosition = Tolva_Vector_3{12.0f, 0.0f, 0.0f};
    // Zeroed so that the single start counted below is the read node's walk and not the first
    // one's.
    m_xWorld.uStarts = 0;
    ZT_Behaviour_BTA_SceneryDefender xRead(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<unsigned char const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    xRead.HandleParams(&m_xDefenderRecord);
    xRead.Update(0.1f);
    EXPECT_FALSE(xRead.IsFinished());
    EXPECT_EQ(xRead.GetState(), 1);
    EXPECT_EQ(xRead.GetCoverPoint(), 12u);
    EXPECT_EQ(m_xWorld.uStarts, 1u);
    EXPECT_FLOAT_EQ(xRead.GetDestination().x, 4.0f);

    // The point is still marked occupied and still the only one, so a second choice finds nothing:
    // its own claim was excused once.
    EXPECT_FALSE(xRead.SelectCoverPoint());
    xRead.DoDeactivate();
}

// A read defender that defended from its point fires on as its record
// says: the same target, its aim and burst timers and burst length go on
// (no burst started anew, nothing drawn); read from a record of version 0,
// on the point the load left free, it takes the point and starts afresh. A state past 2, a timer or length out of range
// or a record cut in its fields is refused with a console line.
TEST_F(SceneryActorTest, ReadDefenderFiresOnAsItsRecordSays)
{
    m_xWorld.axVolumeCover = {CoverAt(12, 4.0f)};
    m_xWorld.axTargets = {{72, 2, Tolva_Vector_3{60.0f, 0.0f, 0.0f}}};
    m_xSoldier.xPosition = Tolva_Vector_3{4.0f, 0.0f, 0.0f};
    ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(true);
    // Several updates, so that the burst timer is past zero when the record is written. With a
    // timer at zero, going on and starting anew would look alike.
    for (int i = 0; i < 4; ++i)
        rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 2);
    ASSERT_EQ(rxNode.GetTarget(), 72u);
    ASSERT_GT(rxNode.GetBurstTimer(), 0.0f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());
    // The defender's own fields take the last 24 bytes of the record. The cases below place the
    // state at 0, the aim timer at 12, the burst timer at 16 and the burst length at 20.
    constexpr std::size_t kuFields = 24;
    // Puts the world back to the same state before each read, with one draw waiting and the point
    // free, then reads, hands over the params and updates once. A refused node is not updated.
    auto const ReadAndUpdate = [this](std::vector<unsigned char> const& raucBytes, bool& rbRead) {
        m_xWorld.uFakeFires = 0;
        m_xWorld.afDraws = {0.9f};
        m_xSoldier.axTeleports.clear();
        m_xWorld.axVolumeCover[0].bOccupied = false;
        auto pxRead = std::make_unique<ZT_Behaviour_BTA_SceneryDefender>(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        rbRead = pxRead->ReadFromChunkStream(xIn);
        pxRead->HandleParams(&m_xDefenderRecord);
        if (rbRead)
            pxRead->Update(0.1f);
        return pxRead;
    };
    bool bRead = false;
    {
        SCOPED_TRACE("as written");
        std::unique_ptr<ZT_Behaviour_BTA_SceneryDefender> const pxRead = ReadAndUpdate(aucRecord, bRead);
        ASSERT_TRUE(bRead);
        EXPECT_EQ(pxRead->GetState(), 2);
        EXPECT_EQ(pxRead->GetCoverPoint(), 12u);
        EXPECT_EQ(pxRead->GetTarget(), 72u);
        // The update after the read adds 0.1 s to the saved timer, so it went on from the record's
        // value.
        EXPECT_FLOAT_EQ(pxRead->GetAimTimer(), rxNode.GetAimTimer() + 0.1f);
        EXPECT_FLOAT_EQ(pxRead->GetBurstTimer(), rxNode.GetBurstTimer() + 0.1f);
        EXPECT_EQ(pxRead->GetBurstLength(), rxNode.GetBurstLength());
        EXPECT_EQ(m_xWorld.uFakeFires, 0u);
        // The one draw queued is still there: the burst length came from the record and was not
        // drawn again.
        EXPECT_EQ(m_xWorld.afDraws.size(), 1u);
        EXPECT_TRUE(m_xSoldier.axTeleports.empty());
        pxRead->DoDeactivate();
    }
    {
        SCOPED_TRACE("version 0");
        // Without the last 24 bytes and with the version byte at 0, the record holds none of the
        // defender's own fields.
        std::vector<unsigned char> aucOld(aucRecord.begin(), aucRecord.end() - static_cast<long>(kuFields));
        aucOld[0] = 0;
        std::unique_ptr<ZT_Behaviour_BTA_SceneryDefender> const pxRead = ReadAndUpdate(aucOld, bRead);
        ASSERT_TRUE(bRead);
        EXPECT_EQ(pxRead->GetState(), 2);
        EXPECT_EQ(pxRead->GetAimTimer(), 0.0f);
        EXPECT_EQ(pxRead->GetBurstTimer(), 0.0f);
        // Placed on the point once, unlike the case above, which shows that the cover was taken
        // afresh.
        EXPECT_EQ(m_xSoldier.axTeleports.size(), 1u);
        pxRead->DoDeactivate();
    }
    struct Bad
    {
        char const* szWhat;
        std::size_t uAt;    // the field's place among the fields
        float fValue;
        int iState;
        std::size_t uCut;
    };
    // The console must be running to store the refusals' lines, and it is shut down again after
    // the loop.
    Tolva_CommandConsole::EarlyInitialise();
    for (Bad const& c : {Bad{"state 3", 0, 0.0f, 3, 0}, Bad{"state -1", 0, 0.0f, -1, 0}, Bad{"aim timer negative", 12, -1.0f, 0, 0},
                         Bad{"burst timer not finite", 16, std::nanf(""), 0, 0}, Bad{"burst length past 1e6", 20, 2.0e6f, 0, 0},
                         Bad{"cut in the fields", 0, 0.0f, 0, 3}})
    {
        SCOPED_TRACE(c.szWhat);
        // A line kept from the case before would satisfy the check on this one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        std::vector<unsigned char> aucBad = aucRecord;
        // Found from the full record's size, before the cut below changes it.
        unsigned char* const pucField = aucBad.data() + aucBad.size() - kuFields + c.uAt;
        // An offset other than 0 gets the float. Offset 0 means the state and gets the integer,
        // unless the case is a cut, which leaves the fields' values as written.
        if (c.uAt)
            std::memcpy(pucField, &c.fValue, 4);
        else if (!c.uCut)
            std::memcpy(pucField, &c.iState, 4);
        aucBad.resize(aucBad.size() - c.uCut);
        ReadAndUpdate(aucBad, bRead);
        EXPECT_FALSE(bRead);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Scenery defender record"));
    }
    Tolva_CommandConsole::Shutdown();
}

TEST_F(SceneryActorTest, RecordsReadTheirVersionsAndRefuseCuts)
{
    ZT_BehaviourParams_BTA_SceneryDefender xDefender;
    xDefender.m_bHoldPosition = true;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xDefender.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());
    struct Case
    {
        char const* szWhat;
        unsigned char ucVersion;
        std::size_t uCut;
        bool bAccepted, bHold;
    };
    // The hold switch is the record's last byte, so cutting one byte removes just that and cutting
    // three reaches into the base. Version 2 is accepted with the switch left at false, although
    // the byte written was true.
    for (Case const& rxCase : {Case{"version 1", 1, 0, true, true}, Case{"version 0 has no field", 0, 1, true, false},
                               Case{"version 2 is passed over", 2, 0, true, false}, Case{"cut in the field", 1, 1, false, false},
                               Case{"cut in the base", 1, 3, false, false}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        std::vector<unsigned char> aucBytes = aucRecord;
        aucBytes[0] = rxCase.ucVersion;
        aucBytes.resize(aucBytes.size() - rxCase.uCut);
        ZT_BehaviourParams_BTA_SceneryDefender xRead;
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), rxCase.bAccepted);
        // Checked for refused records too: a failed read leaves the switch false.
        EXPECT_EQ(xRead.m_bHoldPosition, rxCase.bHold);
    }
    ZT_BehaviourParams_BTA_SceneryAttacker xAttacker;
    Tolva_Chunk_Memory_Stream xPlain(64u);
    xAttacker.WriteToChunkStream(xPlain);
    ZT_BehaviourParams_BTA_SceneryAttacker xAgain;
    // One byte short of what the attacker's params wrote, which must be refused even though they
    // add no switch like the defender's.
    Tolva_Chunk_Memory_Stream xIn(static_cast<unsigned char const*>(xPlain.GetBuffer()), xPlain.GetPosition() - 1);
    EXPECT_FALSE(xAgain.ReadFromChunkStream(xIn));
}

// ---- The default neighbours on the server actor ---------------------------------------------------

// The default answers the actor's team value and keeps the scenery cover
// flag on the actor; an actor that is gone answers team 0 and takes nothing.
TEST(SceneryNeighboursDefault, TeamValueAndCoverFlagLiveOnTheServerActor)
{
    // Used directly and not installed, so these calls run the default bodies and not the recording
    // world's.
    ZT_Scenery_Neighbours xDefault;
    ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 9200);
    EXPECT_EQ(xDefault.GetTeamValue(9200), 0);
    xActor.SetTeamValue(1);
    EXPECT_EQ(xDefault.GetTeamValue(9200), 1);
    // 9201 has no actor, so the answer is 0 and not the 1 just set on 9200.
    EXPECT_EQ(xDefault.GetTeamValue(9201), 0);

    EXPECT_FALSE(xActor.IsSceneryInCover());
    xDefault.SetCoverFlag(9200, true);
    EXPECT_TRUE(xActor.IsSceneryInCover());
    // Sent to the guid without an actor while the flag of 9200 is up; it must stay up, which a
    // call landing on the wrong actor would break.
    xDefault.SetCoverFlag(9201, false);
    EXPECT_TRUE(xActor.IsSceneryInCover());
    xDefault.SetCoverFlag(9200, false);
    EXPECT_FALSE(xActor.IsSceneryInCover());
}

// A defender sets its actor's cover flag once it is within reach of its
// cover and clears it when it starts defending there.
TEST_F(SceneryActorTest, DefenderSetsTheCoverFlagNearItsCoverAndClearsItToDefend)
{
    m_xWorld.iPathStatus = 1;
    m_xWorld.axVolumeCover = {CoverAt(12, 4.0f)};
    ZT_Behaviour_BTA_SceneryDefender& rxNode = StartDefender(false);
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 1);
    // Drops what was recorded on the way to state 1, so the flag read next was set by the update
    // near the cover.
    m_xWorld.abCoverFlags.clear();
    m_xSoldier.xPosition = Tolva_Vector_3{2.6f, 0.0f, 0.0f};   // 1.4 m short: 1.96 squared
    rxNode.Update(0.1f);
    ASSERT_FALSE(m_xWorld.abCoverFlags.empty());
    EXPECT_TRUE(m_xWorld.abCoverFlags.back());
    // The end of the movement takes the defender from walking to defending, and that change lowers
    // the flag.
    m_xWorld.bMoveFinished = true;
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), 2);
    EXPECT_FALSE(m_xWorld.abCoverFlags.back());
}
} // namespace zt_scenery_actor_test
