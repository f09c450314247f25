/*
 * Tests the strafe and clear-area actions against a scripted world that answers their queries and
 * logs their requests. A strafe case sets the answers, activates a new node and reads the chosen
 * spot from the logged path request; how it ends shows after ThreadedUpdate. The clear-area cases
 * drive PerFrameUpdate from the start through path finding and walking to watching the zone. Both
 * fixtures install the world in SetUp and remove it in TearDown, so the nodes find it throughout
 * the test body. Saved bytes are also read back with other versions, bad values and a missing end.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ClearArea.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Strafe.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Strafe.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Strafe_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TestActorBrain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace zt_strafe_test
{
using Owner = ZT_TestActorOwner<8300>;
using Brain = ZT_TestActorBrain<8300>;

constexpr unsigned int kuZone = 7300;

// Directions from the chest (0, 1, 0) with the target 10 m along +z: the
// first side is -x, the second +x, away is -z.
enum Side
{
    // The values index the World's three-element arrays, so their order must match the order of
    // the entries there.
    kFirst,
    kSecond,
    kAway,
};
// Whatever lies within 0.5 of the centre line counts as away, forward moves included. A move of
// (-2, 0, 0) is the first side and (0, 0, -2) is away.
Side SideOf(Tolva_Vector_3 const& rxVector)
{
    return rxVector.x < -0.5f ? kFirst : rxVector.x > 0.5f ? kSecond : kAway;
}

// Installing is left to the fixtures, which lets a test assign a new World over this one to reset
// answers and logs. The address stays the same, so the installed pointer remains valid, and the
// temporary does not disturb it.
struct World : ZT_Strafe_Neighbours
{
    Tolva_Vector_3 xChest{0.0f, 1.0f, 0.0f};
    float afReach[3] = {3.0f, 3.0f, 3.0f};
    bool abCover[3] = {false, false, false};
    bool abBlocked[3] = {false, false, false};
    mutable std::vector<Side> axSweeps;
    bool bMovement = true;
    // iFind is the immediate answer to a path request: 0 for no path, 1 for a path at once, 2 for
    // a search under way. iStatus is the search's later answer: 0 failed, 1 found, 2 still
    // searching.
    int iFind = 2, iStatus = 2;
    bool bStart = true, bTraversing = false, bFinished = false, bFailed = false, bCanTerminate = true;
    std::vector<Tolva_Vector_3> axPaths, axRoutes;
    unsigned int uTraversals = 0, uRouteStops = 0, uStopFiring = 0, uCoverResets = 0, uUnstows = 0;
    std::vector<float> afSpeeds;
    // The zone: a 10 x 4 x 10 box round the origin.
    Zone xZone;
    bool bWaypointsOutside = true;
    // Inside the box, 2 m from the +z face, 4 m from +x, 6 m from -x and 8 m from -z, so there is
    // one nearest exit.
    Tolva_Vector_3 xOwn{1.0f, 0.0f, 3.0f};
    bool bSquad = false;
    Tolva_Vector_3 xSquad;
    std::vector<Tolva_Vector_3> axLooks;

    World()
    {
        xZone.bExists = xZone.bClearing = xZone.bVolume = true;
        xZone.xBox.minX = xZone.xBox.minZ = -5.0f;
        xZone.xBox.maxX = xZone.xBox.maxZ = 5.0f;
        xZone.xBox.minY = -2.0f;
        xZone.xBox.maxY = 2.0f;
    }
    // Height is ignored and the comparisons are strict, so a point exactly on a face counts as
    // outside.
    bool InBox(Tolva_Vector_3 const& rxAt) const
    {
        return rxAt.x > xZone.xBox.minX && rxAt.x < xZone.xBox.maxX && rxAt.z > xZone.xBox.minZ && rxAt.z < xZone.xBox.maxZ;
    }
    Tolva_Vector_3 GetChest(Kovo_Project_Brain const&) const override { return xChest; }
    // The result never exceeds the length of the move. With a reach of 3 a 2 m move returns 2, its
    // full length; with a reach of 1.5 it returns 1.5 and the side falls short.
    float SweepBox(Kovo_Project_Brain const&, Tolva_Vector_3 const&, Tolva_Vector_3 const& rxMove) const override
    {
        axSweeps.push_back(SideOf(rxMove));
        return std::min(afReach[SideOf(rxMove)], rxMove.Magnitude());
    }
    bool ResolveToValidPosition(Kovo_Project_Brain const&, Tolva_Vector_3&) const override { return true; }
    bool HasWaypointCover(Kovo_Project_Brain const&, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const&) const override
    {
        return abCover[SideOf(rxAt - xChest)];
    }
    // The start of the line selects the side; its far end is ignored.
    bool IsLineBlocked(Kovo_Project_Brain const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const&) const override
    {
        return abBlocked[SideOf(rxFrom - xChest)];
    }
    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    int FindPathTo(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo) override
    {
        axPaths.push_back(rxTo);
        return iFind;
    }
    int GetSearchStatus(Kovo_Project_Brain const&) const override { return iStatus; }
    bool StartTraversal(Kovo_Project_Brain&) override
    {
        ++uTraversals;
        return bStart;
    }
    bool IsTraversingOrStarting(Kovo_Project_Brain const&) const override { return bTraversing; }
    bool IsMovementFinished(Kovo_Project_Brain const&) const override { return bFinished; }
    bool HasMovementFailed(Kovo_Project_Brain const&) const override { return bFailed; }
    bool CanTerminateMovement(Kovo_Project_Brain const&) const override { return bCanTerminate; }
    void SetSpeed(Kovo_Project_Brain&, float fSpeed) override { afSpeeds.push_back(fSpeed); }
    bool StartRoute(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTo) override
    {
        axRoutes.push_back(rxTo);
        return true;
    }
    void StopRoute(Kovo_Project_Brain&) override { ++uRouteStops; }
    // A guid other than kuZone yields a default-constructed Zone, so the output is overwritten
    // even when the zone is unknown.
    bool GetZone(unsigned int uGuid, Zone& rxOut) const override
    {
        rxOut = uGuid == kuZone ? xZone : Zone();
        return rxOut.bExists;
    }
    bool ZoneContains(unsigned int, Tolva_Vector_3 const& rxAt) const override { return InBox(rxAt); }
    // Ground distance to the nearest point of the box, 0 inside. For (0, 0, 8) the z part is 8 - 5
    // = 3 and the x part 0, which gives 3; off a corner both parts count.
    float ZoneDistanceTo(unsigned int, Tolva_Vector_3 const& rxAt) const override
    {
        float const fX = std::max({xZone.xBox.minX - rxAt.x, 0.0f, rxAt.x - xZone.xBox.maxX});
        float const fZ = std::max({xZone.xBox.minZ - rxAt.z, 0.0f, rxAt.z - xZone.xBox.maxZ});
        return std::sqrt(fX * fX + fZ * fZ);
    }
    bool IsInWaypointSpace(Tolva_Vector_3 const& rxAt) const override { return bWaypointsOutside && !InBox(rxAt); }
    Tolva_Vector_3 GetPosition(Kovo_Project_Brain const&) const override { return xOwn; }
    Tolva_Vector_3 GetEyes(Kovo_Project_Brain const&) const override { return xOwn - Tolva_Vector_3(0.0f, 1.6f, 0.0f); }
    // The position is written even when the answer is false, so the caller has to go by the return
    // value.
    bool GetSquadPosition(Kovo_Project_Brain const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xSquad;
        return bSquad;
    }
    void Look(Kovo_Project_Brain&, Tolva_Vector_3 const& rxDirection) override { axLooks.push_back(rxDirection); }
    void StopFiring(Kovo_Project_Brain&) override { ++uStopFiring; }
    void ResetCover(Kovo_Project_Brain&) override { ++uCoverResets; }
    void UnstowWeapon(Kovo_Project_Brain&) override { ++uUnstows; }
};

void ExpectNear(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    EXPECT_NEAR(rxA.x, rxB.x, 1e-4f);
    EXPECT_NEAR(rxA.y, rxB.y, 1e-4f);
    EXPECT_NEAR(rxA.z, rxB.z, 1e-4f);
}

using zt_record_bytes_test::ReadInto;
using zt_record_bytes_test::ReadWhole;
using zt_record_bytes_test::RecordOf;
using zt_record_bytes_test::WithVersion;

class StrafeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Strafe_Neighbours::Install(&m_xWorld);
        // The target lies level with the chest along +z, which puts the two sides on the x axis
        // and makes a step back a move along -z.
        m_xRecord.m_xTargetPosition = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(0.0f, 1.0f, 10.0f)), Kovo_MetaValue::kuLiteral);
    }
    void TearDown() override { ZT_Strafe_Neighbours::Install(nullptr); }
    // A fresh node activated with the record.
    ZT_Behaviour_BTA_Strafe& Activate()
    {
        // The node made before is destroyed here, so a reference returned by an earlier call must
        // not be used after the next one. The record has to go in before Activate, because the
        // spot is chosen and the path requested during activation.
        m_xNode.reset(new ZT_Behaviour_BTA_Strafe(m_xBrain));
        m_xNode->HandleParams(&m_xRecord);
        m_xNode->Activate();
        return *m_xNode;
    }

    World m_xWorld;
    Brain m_xBrain;
    ZT_BehaviourParams_BTA_Strafe m_xRecord;
    std::unique_ptr<ZT_Behaviour_BTA_Strafe> m_xNode;
};

// The record keeps its default strafe distance, which the cases show to be 2 m: a reach of 1.9 is
// refused, and the spot lies 2 m from the chest although the side is open for 2.5.
TEST_F(StrafeTest, ASideMustSweepTheStrafeDistanceAndTheSpotLiesThatFarFromTheChest)
{
    struct Case
    {
        float fFirstReach, fSecondReach;
        bool bFound;
        float fX;
    };
    Case const axCases[] = {
        {1.5f, 2.5f, true, 2.0f},  // the first side falls short at 1.5 m, the second reaches 2.5 m
        {2.5f, 1.5f, true, -2.0f},
        {1.5f, 1.9f, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fFirstReach);
        m_xWorld.afReach[kFirst] = rxCase.fFirstReach;
        m_xWorld.afReach[kSecond] = rxCase.fSecondReach;
        m_xWorld.axPaths.clear();
        ZT_Behaviour_BTA_Strafe& rxNode = Activate();
        ASSERT_EQ(m_xWorld.axPaths.size(), rxCase.bFound ? 1u : 0u);
        if (rxCase.bFound)
            ExpectNear(m_xWorld.axPaths[0], Tolva_Vector_3(rxCase.fX, 1.0f, 0.0f));
        else
        {
            rxNode.ThreadedUpdate(0.1f);
            EXPECT_TRUE(rxNode.IsFinished() && rxNode.HasFailed()) << "no usable side fails at the first update";
        }
    }
}

TEST_F(StrafeTest, AClearLineBeatsABlockedOneWhichBeatsWaypointCoverAndATieIsACoin)
{
    struct Case
    {
        char const* szName;
        bool bFirstCover, bFirstBlocked, bSecondCover, bSecondBlocked;
        float fX;
    };
    // Each row sets the flags of both sides, so nothing carries over from the row before. An x of
    // -2 means the first side won, 2 the second.
    Case const axCases[] = {
        {"clear beats blocked", false, true, false, false, 2.0f},
        {"blocked beats covered", true, false, false, true, 2.0f},
        {"clear beats covered", false, false, true, false, -2.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.abCover[kFirst] = rxCase.bFirstCover;
        m_xWorld.abBlocked[kFirst] = rxCase.bFirstBlocked;
        m_xWorld.abCover[kSecond] = rxCase.bSecondCover;
        m_xWorld.abBlocked[kSecond] = rxCase.bSecondBlocked;
        m_xWorld.axPaths.clear();
        Activate();
        ASSERT_EQ(m_xWorld.axPaths.size(), 1u);
        EXPECT_NEAR(m_xWorld.axPaths[0].x, rxCase.fX, 1e-4f);
    }
    // Clears the cover and blocked flags, which leaves the two sides with equal scores for the
    // draw below.
    m_xWorld = World();
    std::set<float> xPicked;
    // If the coin is fair, all 32 draws fall on the same side about once in two billion runs, so
    // seeing just one side points to a real change in the choice.
    for (unsigned int u = 0; u < 32; ++u)
    {
        m_xWorld.axPaths.clear();
        Activate();
        ASSERT_EQ(m_xWorld.axPaths.size(), 1u);
        xPicked.insert(m_xWorld.axPaths[0].x);
    }
    EXPECT_EQ(xPicked, (std::set<float>{-2.0f, 2.0f})) << "equal scores: either side";
}

TEST_F(StrafeTest, TryingAwayFirstStepsBackWithoutTestingTheSidesWhenItCan)
{
    m_xRecord.m_xTryAwayFirst = Kovo_MetaValue(Tolva_Any_Type(true), Kovo_MetaValue::kuLiteral);
    Activate();
    EXPECT_EQ(m_xWorld.axSweeps, std::vector<Side>{kAway});
    ASSERT_EQ(m_xWorld.axPaths.size(), 1u);
    ExpectNear(m_xWorld.axPaths[0], Tolva_Vector_3(0.0f, 1.0f, -2.0f));

    m_xWorld.axSweeps.clear();
    // A reach of 1 m is less than the 2 m strafe, so stepping back is refused and both sides are
    // swept after it, the first side before the second.
    m_xWorld.afReach[kAway] = 1.0f;
    Activate();
    EXPECT_EQ(m_xWorld.axSweeps, (std::vector<Side>{kAway, kFirst, kSecond})) << "blocked behind: the sides";
}

TEST_F(StrafeTest, ThePathSearchAndTheWalkDecideHowTheStrafeEnds)
{
    struct Case
    {
        char const* szName;
        int iFind;
        bool bStart;
        int iStatus;
        bool bFinished, bFailedMove;
        bool bEnded, bFailed;
    };
    // In the walked and failed-walk rows the path is there at once, so a search status of 2 does
    // not hold the node back. A refused start fails the node even though a path was found.
    Case const axCases[] = {
        {"no path", 0, true, 2, false, false, true, true},
        {"a path at once, the start refused", 1, false, 2, false, false, true, true},
        {"searching", 2, true, 2, false, false, false, false},
        {"search failed", 2, true, 0, false, false, true, true},
        {"found and walking", 2, true, 1, false, false, false, false},
        {"walked", 1, true, 2, true, false, true, false},
        {"the walk failed", 1, true, 2, false, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.iFind = rxCase.iFind;
        m_xWorld.bStart = rxCase.bStart;
        m_xWorld.iStatus = rxCase.iStatus;
        m_xWorld.bFinished = rxCase.bFinished;
        m_xWorld.bFailed = rxCase.bFailedMove;
        ZT_Behaviour_BTA_Strafe& rxNode = Activate();
        rxNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(rxNode.IsFinished(), rxCase.bEnded);
        EXPECT_EQ(rxNode.HasFailed(), rxCase.bFailed);
    }
    // A search is under way and its status now says found, so the first update starts the walk and
    // the node goes from searching to moving.
    m_xWorld.iStatus = 1;
    m_xWorld.iFind = 2;
    ZT_Behaviour_BTA_Strafe& rxNode = Activate();
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(rxNode.GetStrafeState(), ZT_Behaviour_BTA_Strafe::kiMoving);
}

TEST_F(StrafeTest, RecordsAndSavedStatesReadTheirVersionsOnly)
{
    ZT_BehaviourParams_BTA_Strafe xRecord;
    // This distance differs from the default of 2, so the round trip carries a value that an
    // unread record would not have.
    xRecord.m_xStrafeDistance = Kovo_MetaValue(Tolva_Any_Type(4.0f), Kovo_MetaValue::kuLiteral);
    std::vector<unsigned char> const aucRecord = RecordOf(xRecord);
    ZT_BehaviourParams_BTA_Strafe xBack;
    ASSERT_TRUE(ReadWhole(xBack, aucRecord));
    EXPECT_EQ(RecordOf(xBack), aucRecord);
    for (unsigned int uVersion : {0u, 3u})
    {
        SCOPED_TRACE(uVersion);
        unsigned int uRead = 0;
        ZT_BehaviourParams_BTA_Strafe xOther;
        ReadInto(xOther, WithVersion(aucRecord, uVersion), uRead);
        EXPECT_EQ(uRead, 4u) << "not even the base";
    }

    // iFind is still 2, so what gets saved is a node in the searching state with its spot already
    // chosen.
    Activate();
    std::vector<unsigned char> const aucState = RecordOf(*m_xNode);
    ZT_Behaviour_BTA_Strafe xState(m_xBrain);
    ASSERT_TRUE(ReadWhole(xState, aucState));
    EXPECT_EQ(xState.GetStrafeState(), ZT_Behaviour_BTA_Strafe::kiSearching);
    ExpectNear(xState.GetStrafePosition(), m_xNode->GetStrafePosition());
    for (unsigned int uVersion : {0u, 2u})
    {
        unsigned int uRead = 0;
        ZT_Behaviour_BTA_Strafe xOther(m_xBrain);
        ReadInto(xOther, WithVersion(aucState, uVersion), uRead);
        EXPECT_EQ(uRead, 4u);
    }
    // Overwrites the last four bytes of the state with 7, a value the load refuses. The offset
    // counts from the end, so a field written after them would change what is damaged here.
    std::vector<unsigned char> aucBad(aucState);
    int const iBad = 7;
    std::memcpy(aucBad.data() + aucBad.size() - 4, &iBad, 4);
    ZT_Behaviour_BTA_Strafe xBad(m_xBrain);
    EXPECT_FALSE(ReadWhole(xBad, aucBad));
    ZT_Behaviour_BTA_Strafe xCut(m_xBrain);
    EXPECT_FALSE(ReadWhole(xCut, std::vector<unsigned char>(aucState.begin(), aucState.end() - 1)));
}

// ---- Clear area ---------------------------------------------------------------------------------

class ClearAreaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Strafe_Neighbours::Install(&m_xWorld);
        // The node is a fixture member and is constructed before this guid is set, so it must take
        // the zone from the brain later than in its constructor. The tests set another guid before
        // they activate a node.
        m_xBrain.SetDangerZoneGuid(kuZone);
    }
    void TearDown() override { ZT_Strafe_Neighbours::Install(nullptr); }
    void Run(unsigned int uUpdates)
    {
        for (unsigned int u = 0; u < uUpdates; ++u)
            m_xNode.PerFrameUpdate(0.1f);
    }

    World m_xWorld;
    Brain m_xBrain;
    ZT_Behaviour_BTA_ClearArea m_xNode{m_xBrain};
};

TEST_F(ClearAreaTest, WithoutAZoneTheSoldierNeverMovesNorFinishes)
{
    m_xBrain.SetDangerZoneGuid(999);
    m_xNode.Activate();
    // Activation stops the firing and resets the cover once each, even though no walk follows.
    EXPECT_EQ(m_xWorld.uStopFiring, 1u);
    EXPECT_EQ(m_xWorld.uCoverResets, 1u);
    Run(50);
    EXPECT_EQ(m_xNode.GetState(), ZT_Behaviour_BTA_ClearArea::CA_START);
    EXPECT_FALSE(m_xNode.IsFinished());
    EXPECT_TRUE(m_xWorld.axRoutes.empty());
}

TEST_F(ClearAreaTest, TheSoldierWalksOutByTheNearestExitWatchesTheZoneAndEndsWhenItIsClear)
{
    m_xNode.Activate();
    // One update is enough to pick the exit, request the route and go on to finding the path.
    Run(1);
    ASSERT_EQ(m_xNode.GetState(), ZT_Behaviour_BTA_ClearArea::CA_FIND_PATH);
    ASSERT_EQ(m_xWorld.axRoutes.size(), 1u);
    // Out by +z at 2 m, then 2 m further.
    ExpectNear(m_xWorld.axRoutes[0], Tolva_Vector_3(1.0f, 0.0f, 7.0f));
    // The search has succeeded, but an earlier path is still being walked, so the node holds back
    // until bTraversing falls. Then one update sets the speed and starts the new walk.
    m_xWorld.iStatus = 1;
    m_xWorld.bTraversing = true;
    Run(2);
    EXPECT_EQ(m_xNode.GetState(), ZT_Behaviour_BTA_ClearArea::CA_FIND_PATH) << "still walking an earlier path";
    m_xWorld.bTraversing = false;
    Run(1);
    ASSERT_EQ(m_xNode.GetState(), ZT_Behaviour_BTA_ClearArea::CA_MOVE);
    EXPECT_EQ(m_xWorld.afSpeeds, std::vector<float>{0.5f});
    EXPECT_EQ(m_xWorld.uTraversals, 1u);
    Run(3);
    EXPECT_EQ(m_xNode.GetState(), ZT_Behaviour_BTA_ClearArea::CA_MOVE);
    // The update that sees the walk end also changes to watching and gives the first look.
    m_xWorld.bFinished = true;
    Run(1);
    ASSERT_EQ(m_xNode.GetState(), ZT_Behaviour_BTA_ClearArea::CA_WATCH_ZONE);
    // The point looked at is (0, -5, 0). Less the eyes at (1, -1.6, 3) this gives (-1, -3.4, -3),
    // and the direction is passed on without being normalised.
    ASSERT_EQ(m_xWorld.axLooks.size(), 1u);
    // From the eyes to 5 m below the zone's centre.
    ExpectNear(m_xWorld.axLooks[0], Tolva_Vector_3(-1.0f, -5.0f + 1.6f, -3.0f));
    Run(5);
    EXPECT_FALSE(m_xNode.IsFinished());
    // The zone still exists and has its volume; the cleared flag alone ends the watch, and it ends
    // as a success.
    m_xWorld.xZone.bClearing = false;
    Run(1);
    EXPECT_TRUE(m_xNode.IsFinished());
    EXPECT_FALSE(m_xNode.HasFailed());
    m_xNode.Deactivate();
    // The number of route stops is only bounded from below, while the weapon must be unstowed
    // exactly once.
    EXPECT_GE(m_xWorld.uRouteStops, 2u);
    EXPECT_EQ(m_xWorld.uUnstows, 1u);
}

TEST_F(ClearAreaTest, TheSafePointDependsOnWhereTheSoldierAndHisSquadStand)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xOwn;
        bool bSquad;
        Tolva_Vector_3 xSquad;
        bool bWaypoints;
        bool bRoute;
        Tolva_Vector_3 xSafe;
        int iState;
    };
    // In the squad row the squad's place at z = 9 is pushed out to 11, where the soldier's own
    // exit would give 7. At 1 m outside his own position becomes the target, and at 3 m no route
    // is requested, so the limit lies between the two.
    Case const axCases[] = {
        {"inside", {1.0f, 0.0f, 3.0f}, false, {}, true, true, {1.0f, 0.0f, 7.0f}, ZT_Behaviour_BTA_ClearArea::CA_FIND_PATH},
        {"a squad of two outside: its place, pushed 2 m on", {1.0f, 0.0f, 3.0f}, true, {1.0f, 0.0f, 9.0f}, true, true,
         {1.0f, 0.0f, 11.0f}, ZT_Behaviour_BTA_ClearArea::CA_FIND_PATH},
        {"1 m outside still leaves", {1.0f, 0.0f, 6.0f}, false, {}, true, true, {1.0f, 0.0f, 6.0f}, ZT_Behaviour_BTA_ClearArea::CA_FIND_PATH},
        {"3 m outside: watches at once", {0.0f, 0.0f, 8.0f}, false, {}, true, false, {}, ZT_Behaviour_BTA_ClearArea::CA_WATCH_ZONE},
        {"no exit: watches, never walks to the origin", {1.0f, 0.0f, 3.0f}, false, {}, false, false, {},
         ZT_Behaviour_BTA_ClearArea::CA_WATCH_ZONE},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Without this reset axRoutes would keep the requests of earlier rows, and the size check
        // would fail from the second row on.
        m_xWorld = World();
        m_xWorld.xOwn = rxCase.xOwn;
        m_xWorld.bSquad = rxCase.bSquad;
        m_xWorld.xSquad = rxCase.xSquad;
        m_xWorld.bWaypointsOutside = rxCase.bWaypoints;
        ZT_Behaviour_BTA_ClearArea xNode(m_xBrain);
        xNode.Activate();
        xNode.PerFrameUpdate(0.1f);
        EXPECT_EQ(xNode.GetState(), rxCase.iState);
        ASSERT_EQ(m_xWorld.axRoutes.size(), rxCase.bRoute ? 1u : 0u);
        // Without a route the node goes straight to watching, and it has to look at the zone in
        // that same update.
        if (rxCase.bRoute)
            ExpectNear(m_xWorld.axRoutes[0], rxCase.xSafe);
        else
            EXPECT_EQ(m_xWorld.axLooks.size(), 1u);
    }
}

TEST_F(ClearAreaTest, AFailedSearchOrAMissingZoneEndsTheAction)
{
    m_xNode.Activate();
    Run(1);
    // A failed search ends this action without reporting a failure, in contrast to the strafe,
    // which does report one.
    m_xWorld.iStatus = 0;
    Run(1);
    EXPECT_TRUE(m_xNode.IsFinished());
    EXPECT_FALSE(m_xNode.HasFailed());

    m_xBrain.SetDangerZoneGuid(kuZone + 1);
    ZT_Behaviour_BTA_ClearArea xGone(m_xBrain);
    xGone.Activate();
    xGone.PerFrameUpdate(0.1f);
    EXPECT_TRUE(xGone.IsFinished()) << "a zone that does not exist";
    EXPECT_TRUE(m_xWorld.axLooks.empty());
}

TEST_F(ClearAreaTest, SavedStatesReadVersion1AndRefuseUnknownStates)
{
    m_xNode.Activate();
    Run(1);
    // Saved after one update, when the state and the safe position have moved on from their
    // starting values and the zone guid is known.
    std::vector<unsigned char> const aucState = RecordOf(m_xNode);
    ZT_Behaviour_BTA_ClearArea xBack(m_xBrain);
    ASSERT_TRUE(ReadWhole(xBack, aucState));
    EXPECT_EQ(xBack.GetState(), ZT_Behaviour_BTA_ClearArea::CA_FIND_PATH);
    EXPECT_EQ(xBack.GetDangerZoneGuid(), kuZone);
    ExpectNear(xBack.GetSafePosition(), m_xNode.GetSafePosition());
    unsigned int uRead = 0;
    ZT_Behaviour_BTA_ClearArea xNewer(m_xBrain);
    ReadInto(xNewer, WithVersion(aucState, 2), uRead);
    EXPECT_EQ(uRead, 4u);
    std::vector<unsigned char> aucBad(aucState);
    int const iBad = 9;
    // The state number lies 36 bytes before the end, so this offset depends on the fields written
    // after it and has to follow when their size changes. The load refuses 9 as a state it does
    // not know.
    std::memcpy(aucBad.data() + aucBad.size() - 36, &iBad, 4);
    ZT_Behaviour_BTA_ClearArea xBad(m_xBrain);
    EXPECT_FALSE(ReadWhole(xBad, aucBad));
    ZT_Behaviour_BTA_ClearArea xCut(m_xBrain);
    EXPECT_FALSE(ReadWhole(xCut, std::vector<unsigned char>(aucState.begin(), aucState.end() - 1)));
}
} // namespace zt_strafe_test
