/*
 * These tests drive the follow-VIP node through activation, timed updates and chunk streams while
 * a recording world stands in for squad, movement and path finding. The fixture installs that
 * world before a node exists and removes it after the node has gone, because the node reaches its
 * surroundings through the installed neighbours. A test changes positions and mover states between
 * updates, then reads the node's state, timers and distances and the world's counters. All actors
 * stand on the x axis with the follower at 4, so a VIP at x is 4 - x metres ahead.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowVIP.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FollowVIP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FollowVIP_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace zt_behaviour_bta_followvip_test
{
using FA = ZT_Behaviour_BTA_FollowVIP;
constexpr unsigned int kuVIP = 8330;

// A recording world: the VIP and the follower stand on the x axis.
struct World : ZT_FollowVIP_Neighbours
{
    bool bSquad = true;
    // The first flag marks a VIP, the second a mate that is already following. By default the
    // squad holds just the VIP, which gives the shortest distances.
    std::vector<Member> axMates{{kuVIP, true, false}};
    std::map<unsigned int, Tolva_Vector_3> xPositions;
    std::map<unsigned int, Mover> xMovers;
    Tolva_Vector_3 xVIPDestination{100.0f, 0.0f, 0.0f};
    std::vector<Tolva_Navigation::PathPoint> axVIPRoute;
    Tolva_Navigation::Path xFound;
    std::vector<float> afSpeeds;
    unsigned int uSearches = 0, uStarts = 0, uStops = 0, uStands = 0;
    int iLiveFunctors = 0;
    bool bFollowerFlag = false;

    bool GetSquadMates(Kovo_Project_Brain const&, std::vector<Member>& raxOut) const override
    {
        raxOut = axMates;
        return bSquad;
    }
    bool GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
    {
        // A missing entry is reported as false. Since HasBrain looks in the same map, erasing a
        // position makes an actor vanish for both queries at once.
        auto const it = xPositions.find(uGuid);
        if (it == xPositions.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool HasBrain(unsigned int uGuid) const override { return xPositions.count(uGuid) != 0; }
    Mover GetMover(unsigned int uGuid) const override
    {
        auto const it = xMovers.find(uGuid);
        return it == xMovers.end() ? Mover{} : it->second;
    }
    bool GetDestination(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
    {
        // The destination is written even when the result is false; only the actor's bHas decides
        // whether it counts.
        rxOut = xVIPDestination;
        return GetMover(uGuid).bHas;
    }
    void GetRemainingRoute(unsigned int, Tolva_Navigation::Path& rxOut) const override
    {
        rxOut.Clear();
        for (Tolva_Navigation::PathPoint const& rxPoint : axVIPRoute)
            rxOut.PushBack(rxPoint);
    }
    void SetFollowerFlag(Kovo_Project_Brain&, bool bFollowing) override { bFollowerFlag = bFollowing; }
    void StopAsynchWork(Kovo_Project_Brain&) override {}
    void SetArrivalRange(Kovo_Project_Brain&, float) override {}
    // No search is run and the functors are left alone. The outcome comes from iSearchStatus in
    // xMovers and from xFound, both of which a test can set between updates.
    void FindPath(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor*, Tolva_Navigation::PathRefineFunctor*) override { ++uSearches; }
    // This hands out the world's own path and not a copy, so a test can read the joined route from
    // xFound afterwards.
    Tolva_Navigation::Path* GetFoundPath(Kovo_Project_Brain&) override { return &xFound; }
    void StartTraversal(Kovo_Project_Brain&) override { ++uStarts; }
    void StopTraversal(Kovo_Project_Brain&) override { ++uStops; }
    void SetSpeed(Kovo_Project_Brain&, float fFraction) override { afSpeeds.push_back(fFraction); }
    void Stand(Kovo_Project_Brain&) override { ++uStands; }
    Tolva_Navigation::NavigationFunctor* CreateFunctor(Kovo_Brain&, int iKind) override
    {
        // No smoothing here: the joined route stands as it is.
        if (iKind == FA::kiSmoothKind)
            return nullptr;
        // Counted only past the null return above, so each count stands for one object that must
        // come back through DestroyFunctor.
        ++iLiveFunctors;
        if (iKind == FA::kiPathSearchKind)
            return new Tolva_Navigation::FromToPathFindFunctor();
        return new Tolva_Navigation::PathStripAndSmoothFunctor();
    }
    void DestroyFunctor(Kovo_Brain&, Tolva_Navigation::NavigationFunctor* pxFunctor) override
    {
        // The count drops for whatever pointer comes in, null included, so the balance also
        // requires that a missing smoothing functor is not handed back.
        --iLiveFunctors;
        delete pxFunctor;
    }
    // A constant draw keeps whatever depends on it the same in each run, so distances and speeds
    // can be compared exactly.
    float DrawUnit() override { return 0.5f; }
};

class FollowVIPTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_FollowVIP_Neighbours::Install(&m_xWorld);
        m_uOwn = m_xBrain.GetOwnerGuid();
        Place(kuVIP, 0.0f);
        // Four metres apart lies inside the shortest follow distance of 5, so a freshly started
        // node begins by waiting.
        Place(m_uOwn, 4.0f);
        m_xWorld.xMovers[m_uOwn].bHas = true;
        m_xWorld.xMovers[kuVIP].bHas = true;
    }
    void TearDown() override
    {
        // The node goes first, while the world is still installed: functors it still holds must be
        // returned before the count is compared with zero.
        m_pxNode.reset();
        EXPECT_EQ(m_xWorld.iLiveFunctors, 0);
        ZT_FollowVIP_Neighbours::Install(nullptr);
    }
    void Place(unsigned int uGuid, float fX) { m_xWorld.xPositions[uGuid] = Tolva_Vector_3(fX, 0.0f, 0.0f); }
    FA& Start()
    {
        // The new node is built before the old one is destroyed, and the old one is gone before
        // DoActivate runs. References from an earlier Start or Following dangle from here on.
        m_pxNode = std::make_unique<FA>(m_xBrain);
        m_pxNode->DoActivate();
        return *m_pxNode;
    }
    // From a follower 4 m behind: the VIP walks off to fX and the path is found.
    FA& Following(float fX)
    {
        // Callers pass -9, which is 13 m from the follower: past the follow distance of 5 but
        // short of the re-path distance of 15, so the second update settles in plain following.
        FA& rxNode = Start();
        Place(kuVIP, fX);
        m_xWorld.xMovers[kuVIP].bTraversing = true;
        rxNode.Update(0.1f); // 1 -> 2
        rxNode.Update(0.1f); // 2 -> 3 (search done)
        return rxNode;
    }

    World m_xWorld;
    Kovo_Project_Brain m_xBrain;
    unsigned int m_uOwn = 0;
    // Declared last and so destroyed first, ahead of the brain it was built on.
    std::unique_ptr<FA> m_pxNode;
};

// Each following mate adds 2 m to the base of 5; the catch distance is five times the result and
// the re-path distance three times. With two followers that is 5 + 2 * 2 = 9, then 45 and 27; mate
// 8332 does not follow and adds nothing.
TEST_F(FollowVIPTest, DistancesGrowWithTheMatesAlreadyFollowing)
{
    struct Case
    {
        std::vector<ZT_FollowVIP_Neighbours::Member> axMates;
        float fFollow, fCatch, fRepath;
    };
    Case const axCases[] = {
        {{{kuVIP, true, false}}, 5.0f, 25.0f, 15.0f},
        {{{8331, false, true}, {kuVIP, true, false}}, 7.0f, 35.0f, 21.0f},
        {{{8331, false, true}, {8332, false, false}, {8333, false, true}, {kuVIP, true, false}}, 9.0f, 45.0f, 27.0f},
        // The first VIP wins; a second counts as no follower.
        {{{kuVIP, true, false}, {8334, true, true}}, 5.0f, 25.0f, 15.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // The list has to be in place before Start, since no update follows and the distances are
        // already fixed when Start returns.
        m_xWorld.axMates = rxCase.axMates;
        FA& rxNode = Start();
        EXPECT_FALSE(rxNode.IsFinished());
        EXPECT_EQ(rxNode.GetVIPGuid(), kuVIP);
        EXPECT_EQ(rxNode.GetFollowDistance(), rxCase.fFollow);
        EXPECT_EQ(rxNode.GetCatchDistance(), rxCase.fCatch);
        EXPECT_EQ(rxNode.GetRepathDistance(), rxCase.fRepath);
        EXPECT_TRUE(m_xWorld.bFollowerFlag);
    }
}

TEST_F(FollowVIPTest, NoSquadOrNoVIPFails)
{
    // The list still holds the VIP here, so it is the false result of GetSquadMates alone that
    // fails the node.
    m_xWorld.bSquad = false;
    FA& rxNode = Start();
    EXPECT_TRUE(rxNode.IsFinished());
    EXPECT_TRUE(rxNode.HasFailed());
    m_xWorld.bSquad = true;
    m_xWorld.axMates = {{8331, false, true}};
    FA& rxOther = Start();
    EXPECT_TRUE(rxOther.HasFailed());
    EXPECT_FALSE(m_xWorld.bFollowerFlag);
}

TEST_F(FollowVIPTest, AWaitingFollowerMovesOnlyWhenTheVIPPullsAway)
{
    struct Case
    {
        float fDistance;
        bool bVIPWalks;
        FA::FA_BEHAVIOUR_STATE eAfter;
    };
    // Follow distance 5: within it nobody moves; up to 8 m only behind a walking VIP.
    for (Case const& rxCase : {Case{6.0f, false, FA::FA_WAIT}, Case{6.0f, true, FA::FA_FIND_PATH},
                               Case{8.5f, false, FA::FA_FIND_PATH}, Case{5.0f, true, FA::FA_WAIT}})
    {
        // The previous case left the VIP elsewhere and perhaps walking. Putting it back at 4 m and
        // standing lets each new node start in the waiting state.
        Place(kuVIP, 0.0f);
        m_xWorld.xMovers[kuVIP].bTraversing = false;
        FA& rxNode = Start();
        ASSERT_EQ(rxNode.GetState(), FA::FA_WAIT);
        // A distance of 6 puts the VIP at -2. The case at exactly 5 m stays waiting behind a
        // walking VIP, so the follow distance itself still counts as near enough.
        Place(kuVIP, 4.0f - rxCase.fDistance);
        m_xWorld.xMovers[kuVIP].bTraversing = rxCase.bVIPWalks;
        rxNode.Update(0.1f);
        EXPECT_EQ(rxNode.GetState(), rxCase.eAfter) << rxCase.fDistance << " " << rxCase.bVIPWalks;
    }
}

TEST_F(FollowVIPTest, TheWalkedRouteIsThePathToTheVIPThenItsOwnRoute)
{
    auto Point = [](unsigned short usWaypoint, float fX) {
        Tolva_Navigation::PathPoint xPoint;
        xPoint.m_usWaypoint = usWaypoint;
        xPoint.m_xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
        return xPoint;
    };
    // The middle point has no waypoint and must drop out: found {1, 2} joined with {3, none, 5}
    // gives {1, 2, 3, 5}.
    m_xWorld.axVIPRoute = {Point(3, -10.0f), Point(Tolva_Navigation::kusNoWaypoint, -11.0f), Point(5, -12.0f)};
    FA& rxNode = Start();
    Place(kuVIP, -9.0f);
    m_xWorld.xMovers[kuVIP].bTraversing = true;
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), FA::FA_FIND_PATH);
    // Filled between the two updates, as a finished search would do; the second update takes it
    // and appends the VIP's route.
    m_xWorld.xFound.PushBack(Point(1, 2.0f));
    m_xWorld.xFound.PushBack(Point(2, -8.0f));
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    std::vector<unsigned short> ausWaypoints;
    for (Tolva_Navigation::PathElt* pxElt = m_xWorld.xFound.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        ausWaypoints.push_back(pxElt->m_xData.m_usWaypoint);
    EXPECT_EQ(ausWaypoints, (std::vector<unsigned short>{1, 2, 3, 5}));
    EXPECT_EQ(m_xWorld.uStands, 1u);
    // Plain following sets the speed once, to fraction 0; the catch-up run in the next test sets
    // 0.5.
    EXPECT_EQ(m_xWorld.afSpeeds, std::vector<float>{0.0f});
    EXPECT_EQ(m_xWorld.uStarts, 1u);
}

TEST_F(FollowVIPTest, CatchingUpAndRepathingHoldOffForTheirTimes)
{
    // The follower stands at x = 4; the VIP's x sets the distance.
    FA& rxNode = Following(-9.0f);
    ASSERT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    m_xWorld.xMovers[m_uOwn].bTraversing = true;
    // With 40 m left the route's end stays outside the 15 m re-path distance, so the catch-up
    // cannot end before this value is lowered.
    m_xWorld.xMovers[m_uOwn].fRemainingLength = 40.0f;
    // Beyond 15 m: a new route, and none for 2 s.
    Place(kuVIP, -20.0f);
    // The VIP is now 24 m away, between the re-path distance of 15 and the catch distance of 25,
    // so this is a new route without catching up.
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_REPATH);
    EXPECT_FLOAT_EQ(rxNode.GetRepathTimer(), 2.0f);
    rxNode.Update(0.5f);
    ASSERT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    EXPECT_FALSE(rxNode.IsCatchingUp());
    // Beyond 25 m the catch-up waits for the timer.
    Place(kuVIP, -30.0f);
    rxNode.Update(0.5f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    unsigned int const uSearches = m_xWorld.uSearches;
    // The 2 s hold-off has lost 0.5 and 0.5 and now loses 1.0, reaching zero, so the catch-up at
    // 34 m may start and sets its own 8 s.
    rxNode.Update(1.0f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_FIND_PATH);
    EXPECT_EQ(m_xWorld.uSearches, uSearches + 1);
    EXPECT_FLOAT_EQ(rxNode.GetRepathTimer(), 8.0f);
    // The catch-up route is run, and nothing new starts while the timer runs.
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    EXPECT_TRUE(rxNode.IsCatchingUp());
    EXPECT_EQ(m_xWorld.afSpeeds.back(), 0.5f);
    Place(kuVIP, -50.0f);
    // At 54 m a new search would be due, but 8 s less 0.1 and 5.0 leaves 2.9 on the timer.
    rxNode.Update(5.0f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    // Within the re-path distance of the route's end the catch-up ends.
    m_xWorld.xMovers[m_uOwn].fRemainingLength = 15.0f;
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_WAIT);
}

TEST_F(FollowVIPTest, ARunningVIPIsCaughtUpWithAtAnyDistance)
{
    FA& rxNode = Start();
    // Ten metres is below both the re-path and the catch distance, so the second search can only
    // come from the VIP's wanted speed.
    Place(kuVIP, -6.0f);
    m_xWorld.xMovers[kuVIP].bTraversing = true;
    m_xWorld.xMovers[kuVIP].fWantedSpeed = 0.5f;
    rxNode.Update(0.1f);
    ASSERT_EQ(rxNode.GetState(), FA::FA_FIND_PATH);
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_FIND_PATH); // through 4, back to a new search
    // The state looks the same as before the update; the 8 s timer is what shows that a catch-up
    // search has begun.
    EXPECT_FLOAT_EQ(rxNode.GetRepathTimer(), 8.0f);
}

TEST_F(FollowVIPTest, CloserThanThreeMetresPausesEvenBehindAWalkingVIP)
{
    FA& rxNode = Following(-9.0f);
    ASSERT_EQ(rxNode.GetState(), FA::FA_FOLLOW);
    m_xWorld.xMovers[m_uOwn].bTraversing = true;
    unsigned int const uStops = m_xWorld.uStops;
    Place(kuVIP, 2.0f);
    rxNode.Update(0.1f);
    EXPECT_EQ(rxNode.GetState(), FA::FA_WAIT);
    EXPECT_EQ(m_xWorld.uStops, uStops + 1);
}

TEST_F(FollowVIPTest, EndingsLostVIPFailedSearchAndThreat)
{
    FA& rxGone = Following(-9.0f);
    // With its position gone the VIP has no brain either. Losing it ends the node without failure,
    // unlike the failed search below.
    m_xWorld.xPositions.erase(kuVIP);
    rxGone.Update(0.1f);
    EXPECT_EQ(rxGone.GetState(), FA::FA_FINISHED);
    EXPECT_TRUE(rxGone.IsFinished());
    EXPECT_FALSE(rxGone.HasFailed());
    EXPECT_FALSE(m_xWorld.bFollowerFlag);

    Place(kuVIP, 0.0f);
    FA& rxSearch = Start();
    Place(kuVIP, -9.0f);
    rxSearch.Update(0.1f);
    ASSERT_EQ(rxSearch.GetState(), FA::FA_FIND_PATH);
    m_xWorld.xMovers[m_uOwn].iSearchStatus = Tolva_Navigation::kiStatusFailed;
    rxSearch.Update(0.1f);
    EXPECT_TRUE(rxSearch.HasFailed());

    // Mover states live in the world and outlast a node, so the failed status must be undone
    // before the next one starts.
    m_xWorld.xMovers[m_uOwn].iSearchStatus = Tolva_Navigation::kiStatusDone;
    Place(kuVIP, 0.0f);
    auto* pxRecord = new ZT_BehaviourParams_BTA_FollowVIP();
    pxRecord->m_bStopOnThreat = true;
    std::unique_ptr<ZT_BehaviourParams_BTA_FollowVIP> xRecord(pxRecord);
    FA& rxThreat = Start();
    // Start has already activated the node without the record, so it is deactivated and activated
    // again before the flag is checked.
    rxThreat.HandleParams(pxRecord);
    rxThreat.DoDeactivate();
    rxThreat.DoActivate();
    ASSERT_TRUE(rxThreat.GetStopOnThreat());
    // Without a known threat it goes on; with any known state for it, it ends.
    rxThreat.Update(0.1f);
    EXPECT_FALSE(rxThreat.IsFinished());
    struct SquadThreat : Kovo_Project_BrainNeighbours
    {
        unsigned int GetSquadBestThreat(unsigned int) const override { return 8339u; }
    };
    // Static storage keeps the installed pointer valid however the test body is left.
    static SquadThreat s_xThreat;
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxProxy = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxProxy, nullptr);
    pxProxy->m_uGuid = 8339u;
    pxProxy->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
    rxTable.Publish(*pxProxy);
    Kovo_Project_BrainNeighbours::Install(&s_xThreat);
    m_xBrain.CreateKnowledgeSystem();
    m_xBrain.SetKnownLKPState(8339u, 2);
    ASSERT_EQ(m_xBrain.GetBestThreatGuid(false), 8339u);
    rxThreat.Update(0.1f);
    // The neighbours and the proxy table are shared beyond this test, so both are put back before
    // the results are checked.
    Kovo_Project_BrainNeighbours::Install(nullptr);
    rxTable.Reset();
    EXPECT_TRUE(rxThreat.IsFinished());
    EXPECT_FALSE(rxThreat.HasFailed());
    // The node was given a raw pointer to the record, which dies with this scope. TearDown would
    // release the node only after that, so it is released here.
    m_pxNode.reset();
}

TEST_F(FollowVIPTest, RecordsReadTheirVersions)
{
    FA& rxNode = Following(-9.0f);
    Tolva_Chunk_Memory_Stream xOut(128u);
    rxNode.WriteToChunkStream(xOut);
    FA xRead(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // Equal positions show that the reader consumed exactly what was written, no more and no less.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xRead.GetVIPGuid(), kuVIP);
    EXPECT_EQ(xRead.GetState(), FA::FA_FOLLOW);
    EXPECT_EQ(xRead.GetFollowDistance(), 5.0f);
    FA xCut(m_xBrain);
    // One byte short must make the read fail instead of leaving a half-filled node that reports
    // success.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xCut.ReadFromChunkStream(xShort));

    ZT_BehaviourParams_BTA_FollowVIP xRecord;
    xRecord.m_bStopOnThreat = true;
    Tolva_Chunk_Memory_Stream xRecordOut(64u);
    xRecord.WriteToChunkStream(xRecordOut);
    ZT_BehaviourParams_BTA_FollowVIP xRecordRead;
    Tolva_Chunk_Memory_Stream xRecordIn(xRecordOut.GetBuffer(), xRecordOut.GetPosition());
    ASSERT_TRUE(xRecordRead.ReadFromChunkStream(xRecordIn));
    EXPECT_TRUE(xRecordRead.m_bStopOnThreat);
    EXPECT_EQ(xRecordRead.GetBehaviourTypeID(), 1086u);
}

} // namespace zt_behaviour_bta_followvip_test
