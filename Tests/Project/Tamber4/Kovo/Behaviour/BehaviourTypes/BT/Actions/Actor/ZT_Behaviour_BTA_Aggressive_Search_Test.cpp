// Searches: the member side of the squad search and its survival form (the
// follower's wait for the commander's direction, the short travel limit
// while others still walk, the survival form starting over), the cover
// points a searcher locks, and the records of both forms.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHandsFake.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace zt_aggressive_search_test
{
using Node = ZT_Behaviour_BTA_Aggressive_Search;
using Survival = ZT_Behaviour_BTA_Aggressive_SurvivalSearch;
using Board = ZT_Behaviour_BTA_SquadSearch;
using World = ZT_AggressiveSearch_World;

// A soldier who last saw its threat at (0, 0, 20), with a movement whose
// paths are found at once; queries answer what the test sets.
class FakeWorld final : public World
{
public:
    Tolva_Vector_3 GetPosition(unsigned int uOwner) const override
    {
        // An owner that was not given a position stands at the default vector. The cover point
        // test relies on this: it searches as 8225 without adding that actor.
        auto const it = m_xPositions.find(uOwner);
        return it == m_xPositions.end() ? Tolva_Vector_3() : it->second;
    }
    // Everyone faces along +z, so "ahead" in the cover point test means a growing z.
    Tolva_Vector_3 GetForward(unsigned int) const override { return Tolva_Vector_3(0.0f, 0.0f, 1.0f); }
    bool HasThreatVisionRecord(unsigned int) const override { return m_bVision; }
    float GetThreatVisionLevel(unsigned int) const override { return m_fVisionLevel; }
    float GetThreatSighting(unsigned int) const override { return m_fSighting; }
    int GetThreatLastKnownState(unsigned int) const override { return m_iLastKnown; }
    Tolva_Vector_3 GetThreatVisionPosition(unsigned int) const override { return m_xThreat; }
    Tolva_Vector_3 GetBestThreatPosition(unsigned int) const override { return m_xThreat; }
    bool CanSeeAnyThreat(unsigned int) const override { return m_bSees; }
    ZT_Behaviour_BTA_SquadSearch* GetSquadSearch(unsigned int) const override { return m_pxBoard; }
    float GetMaxMemberPathRemaining(ZT_Behaviour_BTA_SquadSearch const&) const override { return m_fOthersRemaining; }
    bool StartQuery(unsigned int uOwner, Query const& rxQuery) override
    {
        // Queries are kept per owner in the order they were started, so a test can check the first
        // one, the last one, or that none was made.
        m_axQueries[uOwner].push_back(rxQuery);
        return true;
    }
    int PollQuery(unsigned int uOwner, Tolva_Vector_3& rxResult, ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData&) override
    {
        // A query stays unanswered until the test puts a result in for the owner. From then on
        // each poll finds that same result, until the test erases the entry. The attractor output
        // is left untouched.
        auto const it = m_xResults.find(uOwner);
        if (it == m_xResults.end())
            return QUERY_SEARCHING;
        rxResult = it->second;
        return QUERY_FOUND;
    }
    bool HasMovement(unsigned int) const override { return true; }
    bool IsMovementFinished(unsigned int) const override { return m_bArrived; }
    int RequestPath(unsigned int, Tolva_Vector_3 const&, bool, bool) override { return 1; }
    // This fixed length is what the follower's travelled distance is compared with once it walks.
    float GetPathLength(unsigned int) const override { return 7.0f; }
    void PlayDressing(unsigned int, int iAnimation, float) override { m_aiDressings.push_back(iAnimation); }
    void VisitCoverPoints(Tolva_Vector_3 const&, float, void* pContext, bool (*pfVisit)(void*, CoverPoint const&)) const override
    {
        // Each point is handed over whatever the centre and radius are, and the visitor's return
        // value does not stop the walk. A point left unlocked was therefore turned down by the
        // search itself.
        for (CoverPoint const& rxPoint : m_axCover)
            pfVisit(pContext, rxPoint);
    }
    bool IsAttractorNear(Tolva_Vector_3 const& rxPosition, float fRadius) const override
    {
        // Squared lengths are compared, and a point exactly at the radius counts as near.
        return (rxPosition - m_xAttractor).MagnitudeSqd() <= fRadius * fRadius;
    }
    void LockAttractors(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) override {}
    // A constant takes chance out of the waits and choices, so the update counts in the tests are
    // repeatable.
    float Random01() override { return 0.0f; }

    std::map<unsigned int, Tolva_Vector_3> m_xPositions;
    bool m_bVision = true;
    float m_fVisionLevel = 1.0f;
    float m_fSighting = 1.0f;
    // With 2 a search may start, with 1 it fails on activation, and -1 stands for a brain that
    // knows nothing of the threat.
    int m_iLastKnown = 2;
    Tolva_Vector_3 m_xThreat{0.0f, 0.0f, 20.0f};
    bool m_bSees = false;
    // Not owned: the fixture's own m_pxBoard holds the board. A test can set this one to null to
    // make the board vanish for the nodes while it still exists and can be asked about its
    // members.
    Board* m_pxBoard = nullptr;
    float m_fOthersRemaining = 0.0f;
    std::map<unsigned int, std::vector<Query>> m_axQueries;
    // A default vector stored here is an answer without a usable position, which is different from
    // having no entry: with no entry the query goes on searching.
    std::map<unsigned int, Tolva_Vector_3> m_xResults;
    bool m_bArrived = false;
    std::vector<int> m_aiDressings;
    std::vector<CoverPoint> m_axCover;
    // Far enough away that no cover point is near it unless a test moves it closer.
    Tolva_Vector_3 m_xAttractor{1000.0f, 0.0f, 0.0f};
};

// Every board here searches round the origin.
class AtOrigin final : public ZT_SquadSearch_Neighbours
{
public:
    bool GetInvestigationPositionForSquad(unsigned int, Tolva_Vector_3& rxCentre) const override
    {
        rxCentre = Tolva_Vector_3();
        return true;
    }
};

// Holds the fake world, the board and the nodes of one squad. The base fixture supplies the actors
// and squads whose brains the board and nodes are built on, so those have to be made first and
// dropped last.
class ZT_AggressiveSearchTest : public ZT_SquadActionTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        // What is installed is a pointer to a fixture member, so it has to be taken out again in
        // TearDown before the fixture is destroyed.
        World::Install(&m_xWorld);
        ZT_SquadSearch_Neighbours::Install(&m_xOrigin);
    }
    void TearDown() override
    {
        // Nodes go before the board, and both go while the fakes are still installed and the
        // actors and squads of the base fixture still exist, the reverse of the order they were
        // built in.
        m_apxNodes.clear();
        m_pxBoard.reset();
        World::Install(nullptr);
        ZT_SquadSearch_Neighbours::Install(nullptr);
        ZT_SquadActionTestFixture::TearDown();
    }
    // A squad of a commander at the origin (8220) and followers further out,
    // with its board active; the board has no direction yet.
    template <class B = Board>
    void MakeSearchingSquad(std::initializer_list<unsigned int> auFollowers)
    {
        // The squad starts empty because AddMember also has to set allegiance, enemy type and the
        // position in the fake world for every member, the commander included.
        ZT_ServerEntity_Squad& rxSquad = MakeSquad(8230, {});
        AddMember(rxSquad, 8220, Tolva_Vector_3(0.0f, 0.0f, 0.5f));
        float fX = 3.0f;
        // The step is added before use, so the first follower stands at x = 6 and the second at x
        // = 9. The commander, half a metre from the origin, is thus the nearest to the search
        // centre.
        for (unsigned int const uGuid : auFollowers)
            AddMember(rxSquad, uGuid, Tolva_Vector_3(fX += 3.0f, 0.0f, 0.0f));
        // The squad is refreshed after its last member joins and before the board is built on its
        // brain. The assertion on the commander below checks that 8220 was picked.
        Refresh(rxSquad);
        m_pxBoard = std::make_unique<B>(*rxSquad.GetBrain());
        ASSERT_TRUE(m_pxBoard->Activate());
        ASSERT_EQ(8220u, m_pxBoard->GetCommanderGuid());
        // The zero vector is how the board says "no direction yet"; followers stay in their start
        // state while it is there.
        m_pxBoard->SetSearchRootDirection(Tolva_Vector_3());
        m_xWorld.m_pxBoard = m_pxBoard.get();
    }
    void AddMember(ZT_ServerEntity_Squad& rxSquad, unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        ZT_ServerEntity_Actor& rxActor = MakeActor(uGuid, rxAt);
        rxActor.SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
        rxActor.SetEnemyType(ZT_ENEMY_TYPE_GRUNT);
        rxSquad.AddMember(uGuid);
        // The search asks the world for positions and not the actor, so the same position has to
        // be stored in both places.
        m_xWorld.m_xPositions[uGuid] = rxAt;
    }
    template <class N = Node, class P = ZT_BehaviourParams_BTA_Aggressive_Search>
    N& Start(unsigned int uGuid)
    {
        // The actor must have been added before, since the result of FindActor is used without a
        // check.
        Kovo_Brain& rxBrain = *ZT_ServerEntity_Actor::FindActor(uGuid)->GetProjectBrain();
        m_apxNodes.push_back(std::make_unique<N>(rxBrain));
        // The cast back to N holds because the element was built as an N on the line above. The
        // reference outlives later calls of Start: the vector may move its pointers, but the nodes
        // stay where they are on the heap.
        N& rxNode = static_cast<N&>(*m_apxNodes.back());
        // The parameters have to be in place before Activate, which fails the search when they are
        // of the other form's record. Index 1 is the survival record, index 0 the plain one.
        rxNode.HandleParams(m_xParams[std::is_same_v<N, Survival> ? 1 : 0]);
        rxNode.Activate();
        return rxNode;
    }
    // Runs the node into looking round: no position is found near it.
    void LookAroundFromNoPosition(Node& rxNode, unsigned int uGuid)
    {
        // The default vector is the answer that means nothing was found. It stays in the results
        // afterwards, so a test that wants the next query left open has to erase it.
        m_xWorld.m_xResults[uGuid] = Tolva_Vector_3();
        // The loop stops at the first update that reaches the state, so the caller can change the
        // world before the node acts on it. The limit of three makes a stuck node fail the
        // assertion below.
        for (int i = 0; i < 3 && rxNode.GetState() != Node::AGGRESSIVE_SEARCH_LOOK_AROUND; ++i)
            rxNode.Update(0.1f);
        ASSERT_EQ(Node::AGGRESSIVE_SEARCH_LOOK_AROUND, rxNode.GetState());
    }

    FakeWorld m_xWorld;
    AtOrigin m_xOrigin;
    std::unique_ptr<Board> m_pxBoard;
    ZT_BehaviourParams_BTA_Aggressive_Search m_xSearchParams;
    ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch m_xSurvivalParams;
    // Pointers to the two records above, in the order Start indexes them: plain first, survival
    // second.
    Kovo_BehaviourParams const* m_xParams[2] = {&m_xSearchParams, &m_xSurvivalParams};
    std::vector<std::unique_ptr<Node>> m_apxNodes;
};

TEST_F(ZT_AggressiveSearchTest, WithoutTheBoardTheLastKnownPositionOrItsRecordTheSearchFailsAtOnce)
{
    struct Case
    {
        char const* szName;
        bool bBoard;
        int iLastKnown;
        bool bSurvivalParams;
        bool bFailed;
        bool bReportedFinished;
    };
    // The "no board" row expects no finished report, as the node has nobody to report to, while
    // the other two failures do reach the board. The last row hands the plain node the survival
    // record.
    Case const axCases[] = {
        {"searching", true, 2, false, false, false},
        {"no board", false, 2, false, true, false},
        {"threat not lost", true, 1, false, true, true},
        {"another record", true, 2, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        MakeSearchingSquad({8221});
        // Only the world's pointer is cleared. The board itself lives on so that the check further
        // down can ask whether the member was reported finished. The next row's squad sets the
        // pointer again.
        if (!rxCase.bBoard)
            m_xWorld.m_pxBoard = nullptr;
        m_xWorld.m_iLastKnown = rxCase.iLastKnown;
        Kovo_Brain& rxBrain = *ZT_ServerEntity_Actor::FindActor(8221)->GetProjectBrain();
        Node xNode(rxBrain);
        xNode.HandleParams(m_xParams[rxCase.bSurvivalParams ? 1 : 0]);
        // The count is static and carries over from other searches, so the difference is compared
        // and not the total.
        unsigned int const uStartedBefore = Node::GetNumSearchesStarted();
        xNode.Activate();
        EXPECT_EQ(rxCase.bFailed, xNode.IsFinished() && xNode.HasFailed()) << rxCase.szName;
        EXPECT_EQ(rxCase.bFailed ? 0u : 1u, Node::GetNumSearchesStarted() - uStartedBefore) << rxCase.szName << ": the report's count";
        EXPECT_EQ(rxCase.bReportedFinished, m_pxBoard->IsNPCInState(8221, Board::STATE_FINISHED)) << rxCase.szName;
        EXPECT_EQ(rxCase.bFailed ? Node::AGGRESSIVE_SEARCH_DONE : Node::AGGRESSIVE_SEARCH_START, xNode.GetState()) << rxCase.szName;
        xNode.Deactivate();
        // The squad and actors are dropped so that the next row can make the same guids afresh.
        // The world needs no reset here, because each row sets the last known state and the board
        // pointer anew.
        m_pxBoard.reset();
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

TEST_F(ZT_AggressiveSearchTest, AFollowerWaitsForTheLeadersDirection)
{
    MakeSearchingSquad({8221});
    Node& rxLeader = Start(8220);
    Node& rxFollower = Start(8221);
    // Several updates show that the follower is held by the missing direction and not just one
    // update late.
    for (int i = 0; i < 3; ++i)
        rxFollower.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_START, rxFollower.GetState()) << "no direction on the board yet";
    EXPECT_TRUE(m_xWorld.m_axQueries[8221].empty());

    rxLeader.Update(0.1f);
    ASSERT_EQ(Node::AGGRESSIVE_SEARCH_FIND_POSITION, rxLeader.GetState()) << "the leader does not wait";
    ASSERT_EQ(1u, m_xWorld.m_axQueries[8220].size());
    World::Query const& rxLeaderQuery = m_xWorld.m_axQueries[8220][0];
    EXPECT_FLOAT_EQ(Node::s_fMaxTravelDistance, rxLeaderQuery.fRange);
    EXPECT_TRUE(rxLeaderQuery.bRootBounded);
    EXPECT_NEAR(1.0f, rxLeaderQuery.xPreferredDirection.z, 1e-5f) << "towards the threat";

    // The leader stands at (0, 0, 0.5), so this answer lies exactly along +x. That gives the root
    // direction (1, 0, 0) and a search centre at x = 10, where the direction had pointed to +z
    // before.
    m_xWorld.m_xResults[8220] = Tolva_Vector_3(10.0f, 0.0f, 0.5f);
    rxLeader.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_FIND_ROUTE, rxLeader.GetState());
    EXPECT_NEAR(1.0f, m_pxBoard->GetSearchRootDirection().x, 1e-5f) << "the leader publishes its direction";
    EXPECT_FLOAT_EQ(10.0f, m_pxBoard->GetSearchCentre().x) << "and its position";
    EXPECT_NE(0u, rxLeader.GetLockID()) << "its position is held";

    // Nothing changed for the follower but the direction on the board, and one update is now
    // enough to start its query.
    rxFollower.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_FIND_POSITION, rxFollower.GetState());
    ASSERT_EQ(1u, m_xWorld.m_axQueries[8221].size());
    m_xWorld.m_xResults[8221] = Tolva_Vector_3(6.0f, 0.0f, 8.0f);
    rxFollower.Update(0.1f);
    ASSERT_EQ(Node::AGGRESSIVE_SEARCH_FIND_ROUTE, rxFollower.GetState());
    auto const& raxPositions = m_pxBoard->GetSearchPositions();
    // One entry, although leader and follower have both found a position: the leader's went to the
    // board as the search centre.
    ASSERT_EQ(1u, raxPositions.size());
    EXPECT_TRUE(raxPositions[0].bFound) << "the follower registers its position";

    // The follower is not released yet; the leader's command releases it,
    // and once its short wait is over it walks.
    rxFollower.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_FIND_ROUTE, rxFollower.GetState());
    // The follower was updated first on purpose: this update of the leader is the one that gives
    // the command, so the order of the two decides what the state checks see.
    rxLeader.Update(0.1f);
    EXPECT_TRUE(m_pxBoard->IsNPCInState(8221, Board::STATE_RELEASED));
    // At most 1.2 seconds of updates, so a follower that does not set off fails the check below
    // and does not hang the test.
    for (int i = 0; i < 12 && rxFollower.GetState() == Node::AGGRESSIVE_SEARCH_FIND_ROUTE; ++i)
        rxFollower.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_MOVE, rxFollower.GetState());
    EXPECT_FLOAT_EQ(7.0f, rxFollower.GetTravelled());
}

TEST_F(ZT_AggressiveSearchTest, ALoneCommanderReleasesItselfWalksBarksOnArrivalAndFreesItsPositionWhenDone)
{
    zt_weaponhands_test::FakeHands xHands;
    // Without followers there is nobody else to release, so the command has to reach the commander
    // as well or it would stay in its route state.
    MakeSearchingSquad({});
    Node& rxLeader = Start(8220);
    rxLeader.Update(0.1f);
    m_xWorld.m_xResults[8220] = Tolva_Vector_3(0.0f, 0.0f, 9.0f);
    rxLeader.Update(0.1f);
    ASSERT_EQ(Node::AGGRESSIVE_SEARCH_FIND_ROUTE, rxLeader.GetState());
    // Deactivate sets the node's lock id back to 0, so the id is kept here to look the lock up
    // afterwards.
    unsigned int const uHeld = rxLeader.GetLockID();
    ZT_Lock xLock;
    ASSERT_TRUE(ZT_LockSpace::GetLock(uHeld, xLock));
    // Type 0 marks a position held by its searcher; the cover points locked on the way have type
    // 1.
    EXPECT_EQ(0, xLock.usType) << "the chosen position is held";
    rxLeader.Update(0.1f);
    EXPECT_TRUE(m_pxBoard->IsNPCInState(8220, Board::STATE_RELEASED)) << "its command releases itself";
    for (int i = 0; i < 15 && rxLeader.GetState() == Node::AGGRESSIVE_SEARCH_FIND_ROUTE; ++i)
        rxLeader.Update(0.1f);
    ASSERT_EQ(Node::AGGRESSIVE_SEARCH_MOVE, rxLeader.GetState());
    EXPECT_TRUE(xHands.m_auBarks.empty());
    // The fake now reports the movement as finished, and the next update takes the node from
    // walking to looking round.
    m_xWorld.m_bArrived = true;
    rxLeader.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_LOOK_AROUND, rxLeader.GetState());
    // The whole list is compared, so a second bark on the same arrival would fail too.
    EXPECT_EQ(std::vector<unsigned int>{Board::kuBarkUnseen}, xHands.m_auBarks) << "leaving the move";
    rxLeader.Deactivate();
    EXPECT_EQ(0u, rxLeader.GetLockID());
    EXPECT_FALSE(ZT_LockSpace::GetLock(uHeld, xLock)) << "the held position is freed";
}

TEST_F(ZT_AggressiveSearchTest, WithTheThreatUnseenAMemberStillWalkingKeepsTheSearchShort)
{
    struct Case
    {
        char const* szName;
        float fVisionLevel;
        float fOthersRemaining;
        int iNext;
        float fTravelLimit;
    };
    // With the threat unseen, the longest way left among the others decides. At 12 m the search
    // goes on with its limit cut to 10 m; at exactly 10 m everybody counts as close and no further
    // position is sought. With the threat seen, the full 60 m stay, even though nobody else is
    // walking.
    Case const axCases[] = {
        {"seen: search on", 1.0f, 0.0f, Node::AGGRESSIVE_SEARCH_FIND_POSITION, 60.0f},
        {"unseen, a member 12 m from its end", 0.0f, 12.0f, Node::AGGRESSIVE_SEARCH_FIND_POSITION, 10.0f},
        {"unseen, everybody close to the end", 0.0f, 10.0f, Node::AGGRESSIVE_SEARCH_NO_POSITION, 60.0f},
    };
    for (Case const& rxCase : axCases)
    {
        MakeSearchingSquad({8221});
        Node& rxLeader = Start(8220);
        rxLeader.Update(0.1f);
        LookAroundFromNoPosition(rxLeader, 8220);
        EXPECT_EQ(std::vector<int>{18}, m_xWorld.m_aiDressings) << "looks round";
        // Without an answer the new query stays open, so the node rests in the state that the row
        // expects.
        m_xWorld.m_xResults.erase(8220);
        m_xWorld.m_fVisionLevel = rxCase.fVisionLevel;
        m_xWorld.m_fOthersRemaining = rxCase.fOthersRemaining;
        rxLeader.Update(0.1f);
        EXPECT_EQ(rxCase.iNext, rxLeader.GetState()) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.fTravelLimit, rxLeader.GetMaxTravel()) << rxCase.szName;
        // A row that ends without a position starts no new query, and the last one recorded would
        // be the one from before the look round.
        if (rxCase.iNext == Node::AGGRESSIVE_SEARCH_FIND_POSITION)
        {
            EXPECT_FLOAT_EQ(rxCase.fTravelLimit, m_xWorld.m_axQueries[8220].back().fRange) << rxCase.szName;
        }
        m_apxNodes.clear();
        m_pxBoard.reset();
        m_apxSquads.clear();
        m_apxActors.clear();
        // Assigning a fresh world clears queries, dressings and the board pointer but keeps the
        // object's address, so the installed pointer stays good. Without it the check for a single
        // dressing would fail from the second row on.
        m_xWorld = FakeWorld();
    }
}

TEST_F(ZT_AggressiveSearchTest, OutOfPositionsTheSearchCoolsDownAndTheSurvivalFormStartsOver)
{
    MakeSearchingSquad({8221});
    Node& rxLeader = Start(8220);
    rxLeader.Update(0.1f);
    LookAroundFromNoPosition(rxLeader, 8220);
    m_xWorld.m_fVisionLevel = 0.0f;
    rxLeader.Update(0.1f);
    ASSERT_EQ(Node::AGGRESSIVE_SEARCH_NO_POSITION, rxLeader.GetState());
    // The node reports itself finished but does not cool down for as long as it can still find the
    // board.
    rxLeader.Update(0.1f);
    EXPECT_TRUE(m_pxBoard->IsNPCInState(8220, Board::STATE_FINISHED)) << "reports itself finished while the board runs";
    // Hides the board from the node without destroying it, as if the squad's search had ended.
    m_xWorld.m_pxBoard = nullptr;
    rxLeader.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_COOL_DOWN, rxLeader.GetState()) << "the board gone";

    m_apxNodes.clear();
    m_pxBoard.reset();
    m_apxSquads.clear();
    m_apxActors.clear();
    m_xWorld = FakeWorld();
    // The survival search runs on the survival board; the plain board used above is replaced
    // together with its squad.
    MakeSearchingSquad<ZT_Behaviour_BTA_SquadSearchSurvival>({8221});
    unsigned int const uStartedBefore = Node::GetNumSearchesStarted();
    Node& rxSurvivor = Start<Survival, ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch>(8220);
    ASSERT_FALSE(rxSurvivor.IsFinished());
    EXPECT_EQ(1u, Node::GetNumSearchesStarted() - uStartedBefore) << "the survival form counts with the plain one";
    rxSurvivor.Update(0.1f);
    ASSERT_EQ(Node::AGGRESSIVE_SEARCH_FIND_POSITION, rxSurvivor.GetState());
    EXPECT_TRUE(m_xWorld.m_axQueries[8220].back().bRootBounded);
    LookAroundFromNoPosition(rxSurvivor, 8220);
    // The same condition that left the plain form without a position above: threat unseen and
    // nobody else walking. The survival form goes back to its start state with the full travel
    // limit.
    m_xWorld.m_fVisionLevel = 0.0f;
    rxSurvivor.Update(0.1f);
    EXPECT_EQ(Node::AGGRESSIVE_SEARCH_START, rxSurvivor.GetState()) << "never out of positions";
    EXPECT_FLOAT_EQ(Node::s_fMaxTravelDistance, rxSurvivor.GetMaxTravel());
}

TEST_F(ZT_AggressiveSearchTest, SeeingTheThreatMoveEndsTheSearchOnceTheBrainKnowsIt)
{
    struct Case
    {
        char const* szName;
        bool bSees;
        Tolva_Vector_3 xThreatNow;
        int iLastKnown;
        bool bEnded;
    };
    // The movement is measured from (0, 0, 20), where the threat was when the search started. A
    // shift of 0.9 m is let pass and one of 1 m ends the search. Without sight even 5 m change
    // nothing, and with -1 as the last known state the sighting does not count yet.
    Case const axCases[] = {
        {"unseen, moved", false, {0.0f, 0.0f, 25.0f}, 2, false},
        {"seen where it was", true, {0.0f, 0.0f, 20.9f}, 2, false},
        {"seen 1 m away", true, {0.0f, 0.0f, 21.0f}, 2, true},
        {"seen 1 m away, nothing known", true, {0.0f, 0.0f, 21.0f}, -1, false},
    };
    for (Case const& rxCase : axCases)
    {
        MakeSearchingSquad({8221});
        // The node has to be activated before the world is changed: it takes the old threat
        // position then, and it needs the last known state 2 to start at all.
        Node& rxLeader = Start(8220);
        m_xWorld.m_bSees = rxCase.bSees;
        m_xWorld.m_xThreat = rxCase.xThreatNow;
        m_xWorld.m_iLastKnown = rxCase.iLastKnown;
        rxLeader.Update(0.1f);
        EXPECT_EQ(rxCase.bEnded, rxLeader.IsFinished() && rxLeader.HasFailed()) << rxCase.szName;
        m_apxNodes.clear();
        m_pxBoard.reset();
        m_apxSquads.clear();
        m_apxActors.clear();
        m_xWorld = FakeWorld();
    }
}

TEST_F(ZT_AggressiveSearchTest, ASearcherLocksTheFreeCoverPointsAheadOfItThatDoNotCoverItsSpot)
{
    struct Case
    {
        char const* szName;
        World::CoverPoint xPoint;
        bool bLocked;
    };
    Tolva_Vector_3 const xAhead(0.0f, 0.0f, 6.0f);
    // The searcher is at the origin facing +z. (5.196, 3) and (5.248, 2.909) are both 6 m away, at
    // 60 and 61 degrees, so the edge of the cone still counts as ahead. After the position, the
    // flags say whether it is a cover point, whether it is occupied and whether it covers the
    // searcher.
    Case const axCases[] = {
        {"ahead", {xAhead}, true},
        {"60 deg off ahead", {Tolva_Vector_3(5.196f, 0.0f, 3.0f)}, true},
        {"61 deg off", {Tolva_Vector_3(5.248f, 0.0f, 2.909f)}, false},
        {"behind", {Tolva_Vector_3(0.0f, 0.0f, -6.0f)}, false},
        {"occupied", {xAhead, true, true}, false},
        {"covers the searcher", {xAhead, true, false, true}, false},
        {"not a cover point", {xAhead, false}, false},
        {"an attractor 1.4 m away", {Tolva_Vector_3(0.0f, 0.0f, 7.4f)}, false},
    };
    ZT_LockSpace::Reset();
    // At z = 8.8 the attractor is 2.8 m from the point at z = 6, which may be locked, and 1.4 m
    // from the one at z = 7.4, which may not.
    m_xWorld.m_xAttractor = Tolva_Vector_3(0.0f, 0.0f, 8.8f);
    for (Case const& rxCase : axCases)
    {
        unsigned int const uBefore = ZT_LockSpace::GetNumLocks();
        m_xWorld.m_axCover = {rxCase.xPoint};
        // Called without a node: the guid is enough, since position and facing come from the
        // world.
        Node::LockNearbySearchPoints(8225);
        EXPECT_EQ(rxCase.bLocked, ZT_LockSpace::GetNumLocks() == uBefore + 1) << rxCase.szName;
        // The second half lets rows that expect no lock pass, so this checks the lock's place just
        // for the rows that expect one.
        EXPECT_TRUE(ZT_LockSpace::IsLocked(rxCase.xPoint.xPosition, 999, 2, ZT_LockSpace::GetLockSizeStandard()) || !rxCase.bLocked);
        // Several rows share the point at z = 6, and a lock left over from one row would keep the
        // next from locking it.
        ZT_LockSpace::Reset();
    }
    m_xWorld.m_axCover = {World::CoverPoint{xAhead}};
    Node::LockNearbySearchPoints(8225);
    Node::LockNearbySearchPoints(8226);
    EXPECT_EQ(1u, ZT_LockSpace::GetNumLocks()) << "a locked point is not locked again";
    ZT_Lock xLock;
    ASSERT_TRUE(ZT_LockSpace::GetLock(ZT_LockSpace::GetCurrentLockID(), xLock));
    // The lock still belongs to the first searcher; the second call neither added one nor took it
    // over.
    EXPECT_EQ(8225u, xLock.uOwnerGuid);
    EXPECT_EQ(1, xLock.usType);
}

// The records: both parameter records at every version they were written
// in, and the saved state.
template <class T>
bool ReadBytes(T& rxInto, std::vector<unsigned char> const& raucBytes)
{
    // The stream is given exactly the bytes of the record, so a record that is cut short runs out
    // of data and the read reports it.
    Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
    return rxInto.ReadFromChunkStream(xIn);
}

template <class T>
std::vector<unsigned char> Bytes(T const& rxFrom)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxFrom.WriteToChunkStream(xOut);
    // Only what was written up to the stream's position is taken, not the whole buffer.
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

void PutWord(std::vector<unsigned char>& raucBytes, unsigned int uWord)
{
    // Lowest byte first: 5 becomes 05 00 00 00, and 0x40000000 becomes 00 00 00 40.
    for (int i = 0; i < 4; ++i)
        raucBytes.push_back(static_cast<unsigned char>(uWord >> (8 * i)));
}

TEST(ZT_AggressiveSearchRecords, TheParameterRecordsKeepTheSkipSightValueOfEveryVersion)
{
    using Params = ZT_BehaviourParams_BTA_Aggressive_Search;
    Params xTrue;
    xTrue.m_xSkipSight = Kovo_MetaValue(Tolva_Any_Type(true), Kovo_MetaValue::kuLiteral);
    std::vector<unsigned char> const aucKept = Bytes(xTrue);
    // The base record and one meta value as written; older versions are
    // made from those pieces.
    std::vector<unsigned char> const aucTail(aucKept.begin() + 4, aucKept.end());
    std::vector<unsigned char> const aucValueTrue = [&] {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xTrue.m_xSkipSight.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }();
    // This works because the skip sight value is the last thing in the record: cutting its length
    // off the end leaves the base record. A field written after it would break the split.
    std::vector<unsigned char> const aucBaseOnly(aucTail.begin(), aucTail.end() - static_cast<long>(aucValueTrue.size()));
    auto Make = [&](unsigned int uVersion, int iValues) {
        std::vector<unsigned char> auc;
        PutWord(auc, uVersion);
        auc.insert(auc.end(), aucBaseOnly.begin(), aucBaseOnly.end());
        for (int i = 0; i < iValues; ++i)
            auc.insert(auc.end(), aucValueTrue.begin(), aucValueTrue.end());
        return auc;
    };
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucBytes;
        bool bRead;
        bool bSkipSight;
    };
    // In version 2 the single value is the obsolete one; it is read and dropped, so skip sight
    // resolves to false although the bytes hold true. Version 5 is above the current 4: the read
    // succeeds and leaves the default. Version 4 without its value fails.
    Case const axCases[] = {
        {"version 4", Make(4, 1), true, true},
        {"version 3: obsolete then kept", Make(3, 2), true, true},
        {"version 2: obsolete only", Make(2, 1), true, false},
        {"version 1: the base", Make(1, 0), true, false},
        {"version 4 cut", Make(4, 0), false, false},
        {"newer: nothing more read", Make(5, 1), true, false},
    };
    for (Case const& rxCase : axCases)
    {
        Params xRead;
        EXPECT_EQ(rxCase.bRead, ReadBytes(xRead, rxCase.aucBytes)) << rxCase.szName;
        // A meta value is resolved against a behaviour, so a bare brain and node are made for the
        // purpose.
        Kovo_Brain xBrain;
        Node xNode(xBrain);
        Tolva_Any_Type xValue;
        bool bSkip = false;
        // A value that does not resolve, or is not a bool, counts as false, which covers the
        // records that leave the default in place.
        if (xRead.m_xSkipSight.ResolveToValue(xNode, xValue, Tolva_Any_Type()) && xValue.GetValuePointer<bool>())
            bSkip = *xValue.GetValuePointer<bool>();
        EXPECT_EQ(rxCase.bSkipSight, bSkip) << rxCase.szName;
    }

    ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch xSurvival;
    xSurvival.m_xSkipSight = xTrue.m_xSkipSight;
    std::vector<unsigned char> const aucSurvival = Bytes(xSurvival);
    // Four bytes more for the survival form's own version word; the base record behind it keeps
    // its own version word as well.
    ASSERT_EQ(aucKept.size() + 4, aucSurvival.size()) << "its version, then the whole base record";
    ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch xBack;
    ASSERT_TRUE(ReadBytes(xBack, aucSurvival));
    EXPECT_EQ(aucSurvival, Bytes(xBack));
    EXPECT_TRUE(xBack.IsBaseOrDerivativeOf(1073) && xBack.IsBaseOrDerivativeOf(1054));

    // The factories make them.
    for (unsigned int const uRecord : {1054u, 1073u})
    {
        // The cast accepts both forms, as the survival record derives from the plain one. If the
        // factory returned null, the cast would give null too and the check would fail. The
        // pointer owns the record that was made.
        std::unique_ptr<Kovo_BehaviourParams> const pxMade(Kovo_BehaviourParams::Create(uRecord, uRecord == 1054u ? 1054u : 1074u));
        EXPECT_NE(nullptr, dynamic_cast<ZT_BehaviourParams_BTA_Aggressive_Search const*>(pxMade.get())) << uRecord;
    }
}

TEST(ZT_AggressiveSearchRecords, TheSavedStateReadsEveryVersionAndRefusesACutOne)
{
    // These tests run without the fixture, so the lock space is set up here and shut down at the
    // end of the test.
    ZT_LockSpace::Initialise();
    Kovo_Brain xBrain;
    Node xSaved(xBrain);
    std::vector<unsigned char> const aucSaved = Bytes(xSaved);
    // The action base record between the version word and the fields (66
    // bytes, then the 33-byte attractor record).
    std::vector<unsigned char> const aucBase(aucSaved.begin() + 4, aucSaved.end() - 99);
    // Writes the fields as a given version had them: the lock id from version 6, the attractor
    // record from 11, the travel limit from 14. That makes 58 bytes for version 5, 62 for version
    // 10 and 99 for version 14.
    auto Fields = [](unsigned int uVersion) {
        std::vector<unsigned char> auc;
        PutWord(auc, Node::AGGRESSIVE_SEARCH_MOVE);
        PutWord(auc, 1);
        for (int i = 0; i < 6; ++i)
            PutWord(auc, 0x40000000u); // 2.0f
        auc.push_back(1);
        // The search position; its 3.0f differs from the 2.0f above, so a read that is out of step
        // shows up in the checks.
        for (int i = 0; i < 3; ++i)
            PutWord(auc, 0x40400000u); // 3.0f
        PutWord(auc, Node::PATH_TRAVERSING);
        PutWord(auc, 0x3F800000u); // timer 1
        PutWord(auc, 0x41200000u); // travelled 10
        if (uVersion >= 14)
            PutWord(auc, 0x41200000u); // limit 10
        auc.push_back(0);
        if (uVersion >= 6)
            PutWord(auc, 7);
        if (uVersion >= 11)
        {
            PutWord(auc, 1);
            // The attractor's found type, which the rows with an attractor expect back as 5.
            PutWord(auc, 5);
            auc.push_back(0);
            for (int i = 0; i < 6; ++i)
                PutWord(auc, 0);
        }
        return auc;
    };
    auto Make = [&](unsigned int uVersion, std::vector<unsigned char> const& raucFields) {
        std::vector<unsigned char> auc;
        PutWord(auc, uVersion);
        auc.insert(auc.end(), aucBase.begin(), aucBase.end());
        auc.insert(auc.end(), raucFields.begin(), raucFields.end());
        return auc;
    };
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucBytes;
        bool bRead;
        int iState;
        float fLimit;
        unsigned int uLock;
        unsigned int uAttractor;
    };
    // One byte short, 98 of 99, so the state, limit and lock id are all there to be read. The row
    // still expects the defaults, which shows that nothing is taken until the whole record has
    // been read.
    std::vector<unsigned char> aucCut = Fields(14);
    aucCut.pop_back();
    // State done, limit 60, no lock and no attractor are the values of a new node, so they stand
    // wherever a version lacks the field. The fields of version 2 are skipped whatever they hold,
    // but all 12 bytes have to be there. Version 15 is read as a success with nothing taken.
    Case const axCases[] = {
        {"version 14", Make(14, Fields(14)), true, Node::AGGRESSIVE_SEARCH_MOVE, 10.0f, 7, 5},
        {"version 10: no attractor, the limit 60", Make(10, Fields(10)), true, Node::AGGRESSIVE_SEARCH_MOVE, 60.0f, 7, 0},
        {"version 5: no lock", Make(5, Fields(5)), true, Node::AGGRESSIVE_SEARCH_MOVE, 60.0f, 0, 0},
        {"version 2: 12 bytes skipped", Make(2, std::vector<unsigned char>(12, 0xEE)), true, Node::AGGRESSIVE_SEARCH_DONE, 60.0f, 0, 0},
        {"version 2 cut", Make(2, std::vector<unsigned char>(11, 0xEE)), false, Node::AGGRESSIVE_SEARCH_DONE, 60.0f, 0, 0},
        {"version 14 cut: nothing taken", Make(14, aucCut), false, Node::AGGRESSIVE_SEARCH_DONE, 60.0f, 0, 0},
        {"newer", Make(15, Fields(14)), true, Node::AGGRESSIVE_SEARCH_DONE, 60.0f, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // A new node for every row, so that no value from an earlier row can pass for one that was
        // read.
        Node xRead(xBrain);
        EXPECT_EQ(rxCase.bRead, ReadBytes(xRead, rxCase.aucBytes)) << rxCase.szName;
        EXPECT_EQ(rxCase.iState, xRead.GetState()) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.fLimit, xRead.GetMaxTravel()) << rxCase.szName;
        EXPECT_EQ(rxCase.uLock, xRead.GetLockID()) << rxCase.szName;
        EXPECT_EQ(rxCase.uAttractor, xRead.GetAttractor().m_uFoundType) << rxCase.szName;
        // The rows that leave a node at its defaults have no field values to compare.
        if (rxCase.bRead && rxCase.iState == Node::AGGRESSIVE_SEARCH_MOVE)
        {
            EXPECT_FLOAT_EQ(2.0f, xRead.GetThreatPosition().z);
            EXPECT_FLOAT_EQ(3.0f, xRead.GetSearchPosition().y);
            EXPECT_TRUE(xRead.GetSkipSight());
            Survival xBack(xBrain);
            // Whatever version was read, the node writes the current format, so a state from
            // version 5 also passes through the survival form and comes back byte for byte the
            // same.
            ASSERT_TRUE(ReadBytes(xBack, Bytes(xRead))) << "both forms share the record";
            EXPECT_EQ(Bytes(xRead), Bytes(xBack)) << rxCase.szName;
        }
    }
    ZT_LockSpace::Shutdown();
}
} // namespace zt_aggressive_search_test
