// Member actions: the advance on position (its record, saved state, both
// machines and its reports to the squad advance it belongs to).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AdvanceOnPosition.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AdvanceOnPosition_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTallyTestFixture.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace zt_advance_on_position_test
{
namespace
{
using Node = ZT_Behaviour_BTA_AdvanceOnPosition;
using Record = ZT_BehaviourParams_BTA_AdvanceOnPosition;
using Advance = ZT_Behaviour_BTA_SquadAdvance;
using Guids = std::vector<unsigned int>;
// A guid distinct from the members' 8521 to 8523 and from the threat's 8290, so a mixed-up id
// shows in an expectation.
constexpr unsigned int kuCover = 8530;

// A recording world: the squad advance is the built one (the squad's tracked
// behaviour), every other answer is a field per actor and every request is kept.
struct World : ZT_AdvanceOnPosition_Neighbours
{
    // What one actor's brain is told when it asks about itself. The tests change these fields
    // between updates to play the part of the movement, the cover system and the searches.
    struct Member
    {
        Actor xActor;
        Movement xMove;
        Cover xCover;
        bool bAware = false;
        bool bProtects = true;
        bool bPeekTimeUp = false;
        // One status per search, indexed by the Search enumerator. The value -1 is what Release
        // puts back and what the tests compare with kiNoSearch. The six initialisers must keep
        // step with kiSearchCount, because further elements would start at 0 instead.
        int aiStatus[kiSearchCount] = {-1, -1, -1, -1, -1, -1};
        // Points at the node's own path and is not owned here. It stays null until the node starts
        // its destination search, so FindOwnPath can only answer after that.
        Tolva_Navigation::Path* pxPath = nullptr;
    };
    // Mutable because the const queries go through M, whose operator[] inserts a default member
    // for a guid not seen before. A std::map keeps references to its elements valid across
    // insertions, so a test may hold a Member& while others are added.
    mutable std::map<unsigned int, Member> xMembers;
    bool bInCombat = false, bCanThrow = false, bThrowSafe = false, bSeesDestination = false;
    unsigned int uFoundCover = kuNoGuid;
    bool bCoverValid = true, bCoverTaken = false;
    unsigned int uStrength = 2;
    std::vector<std::pair<unsigned int, unsigned int>> axBarks;  // actor, category
    std::vector<std::pair<unsigned int, int>> axDressings;
    std::vector<CoverQuery> axCoverQueries;
    std::vector<unsigned int> auUnreachable, auRegistered;
    unsigned int uLocks = 0, uRemovedLocks = 0, uTraversals = 0, uFireStarts = 0, uPeekOuts = 0;

    static unsigned int Of(Kovo_Project_Brain const& rxBrain) { return rxBrain.GetOwnerGuid(); }
    Member& M(Kovo_Project_Brain const& rxBrain) const { return xMembers[Of(rxBrain)]; }

    unsigned int GetSquadStrength(Kovo_Project_Brain const&) const override { return uStrength; }
    bool GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const override
    {
        rxOut = M(rxBrain).xActor;
        return true;
    }
    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return 8290; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return {}; }
    bool IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int, float) const override { return M(rxBrain).bAware; }
    bool IsInCombat(Kovo_Project_Brain const&) const override { return bInCombat; }
    bool HasSeenThreatRecently(Kovo_Project_Brain const&, unsigned int) const override { return false; }
    bool GetThreatLookDirection(Kovo_Project_Brain&, unsigned int, Tolva_Vector_3&) const override { return false; }
    bool IsThreatInRange(Kovo_Project_Brain&, unsigned int, int) const override { return true; }
    bool CanThrowGrenade(Kovo_Project_Brain const&) const override { return bCanThrow; }
    bool IsThrowSafe(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return bThrowSafe; }
    void MarkThreatUnreachable(Kovo_Project_Brain& rxBrain) override { auUnreachable.push_back(Of(rxBrain)); }
    // Whatever the position, the waypoint is 3; the saved state test looks for that number after
    // reading a node back.
    uint16_t GetNearestWaypoint(Tolva_Vector_3 const&) const override { return 3; }
    bool CanSeeWaypoint(uint16_t, uint16_t) const override { return bSeesDestination; }
    // bCoverValid cannot make the null guid valid, so a search that finds nothing is never taken
    // for a cover point.
    bool IsCoverValid(unsigned int uCover) const override { return uCover != kuNoGuid && bCoverValid; }
    bool IsCoverTaken(unsigned int, unsigned int) const override { return bCoverTaken; }
    bool GetCoverPosition(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = {0.0f, 0.0f, 20.0f};
        return true;
    }
    bool IsPositionLocked(Tolva_Vector_3 const&, unsigned int) const override { return bOpenLocked; }
    void ResolveToUnoccupied(Tolva_Vector_3&, unsigned int) const override {}
    // Incrementing before returning makes the first lock 1, which leaves 0 free to mean that no
    // lock is held.
    unsigned int RegisterLock(Tolva_Vector_3 const&, unsigned int) override { return ++uLocks; }
    // Counts a removal only when a lock was really held, then zeroes the caller's id. Calling it
    // with 0 therefore leaves the count alone, which the deactivation check in the pause test
    // relies on.
    void RemoveLock(unsigned int& ruLock) override
    {
        uRemovedLocks += ruLock != 0 ? 1u : 0u;
        ruLock = 0;
    }
    void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const override { rxOut = M(rxBrain).xCover; }
    bool ResumeCover(Kovo_Project_Brain& rxBrain) override { return M(rxBrain).xCover.bRegistered; }
    // Besides noting the guid, this changes what GetCover and ResumeCover answer from now on: the
    // member counts as registered at the new point.
    void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover) override
    {
        auRegistered.push_back(uCover);
        M(rxBrain).xCover.bRegistered = true;
        M(rxBrain).xCover.uGuid = uCover;
    }
    bool CoverProtectsFrom(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const&, bool) const override { return M(rxBrain).bProtects; }
    // The peek completes within the call: the state goes straight to PEEK_STATE_OVER, and PeekIn
    // takes it straight back to PEEK_STATE_NONE. No updates are needed in between for an
    // animation.
    bool PeekOut(Kovo_Project_Brain& rxBrain, bool) override
    {
        ++uPeekOuts;
        M(rxBrain).xCover.iPeekState = PEEK_STATE_OVER;
        return true;
    }
    bool PeekIn(Kovo_Project_Brain& rxBrain) override
    {
        M(rxBrain).xCover.iPeekState = PEEK_STATE_NONE;
        return true;
    }
    bool UpdatePeekTime(Kovo_Project_Brain& rxBrain, float) override { return M(rxBrain).bPeekTimeUp; }
    void ExitCover(Kovo_Project_Brain&) override {}
    void GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const override { rxOut = M(rxBrain).xMove; }
    void StopAsynchWork(Kovo_Project_Brain&) override {}
    void ClearBufferedLocks(Kovo_Project_Brain&) override {}
    // Sets the traversing flag, and nothing in this world clears it. A test makes a member arrive
    // by setting bTraversing to false itself before the next update.
    void StartTraversal(Kovo_Project_Brain& rxBrain) override
    {
        ++uTraversals;
        M(rxBrain).xMove.bTraversing = true;
    }
    void StopTraversal(Kovo_Project_Brain&) override {}
    void SetStopDirection(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void SetLockFollowSuspended(Kovo_Project_Brain&) override {}
    void ResetSpeedValue(Kovo_Project_Brain&) override {}
    bool IsInDesiredState(Kovo_Project_Brain const&) const override { return true; }
    // The status is found by the search block alone, as no brain is passed in; Bind must have tied
    // the block to a member first, otherwise the answer is that of m_xNobody, -1.
    int GetStatus(Searches const& rxSearches, Search eSearch) const override { return Owner(rxSearches).aiStatus[eSearch]; }
    void Release(Kovo_Brain&, Searches& rxSearches, Search eSearch) override { Owner(rxSearches).aiStatus[eSearch] = -1; }
    // Nothing is searched. The path's address is kept for FindOwnPath to fill later, and the
    // status stays at working until a test sets it to done or failed.
    bool StartDestinationSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Vector_3 const&,
                                Tolva_Navigation::Path& rxPath) override
    {
        Bind(rxBrain, rxSearches).pxPath = &rxPath;
        M(rxBrain).aiStatus[kiDestination] = Tolva_Navigation::kiStatusWorking;
        return true;
    }
    // No helper finishes a refinement, so it stays at working until the node releases it. The
    // arrival test needs exactly such a refinement still under way.
    bool StartDestinationRefine(Kovo_Project_Brain& rxBrain, Searches& rxSearches, Tolva_Navigation::Path&) override
    {
        Bind(rxBrain, rxSearches).aiStatus[kiDestinationRefine] = Tolva_Navigation::kiStatusWorking;
        return true;
    }
    // Each started search adds a copy of its query, so the size of axCoverQueries is also the
    // number of cover searches started.
    bool StartCoverSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, CoverQuery const& rxQuery) override
    {
        axCoverQueries.push_back(rxQuery);
        Bind(rxBrain, rxSearches).aiStatus[kiCover] = Tolva_Navigation::kiStatusWorking;
        return true;
    }
    unsigned int GetFoundCover(Searches const&) const override { return uFoundCover; }
    bool StartOpenSearch(Kovo_Project_Brain& rxBrain, Searches& rxSearches, OpenQuery const&) override
    {
        Bind(rxBrain, rxSearches).aiStatus[kiOpenPosition] = Tolva_Navigation::kiStatusWorking;
        return true;
    }
    // The outputs are filled even when bOpenFound is false; only the return value tells whether a
    // position was found.
    bool GetFoundOpenPosition(Searches const&, Tolva_Vector_3& rxOut, bool& rbWaypoint) const override
    {
        rxOut = xOpen;
        rbWaypoint = bOpenOnWaypoint;
        return bOpenFound;
    }
    bool bOpenFound = false, bOpenOnWaypoint = true, bOpenLocked = false;
    Tolva_Vector_3 xOpen{0.0f, 0.0f, 30.0f};
    // The route's progress is reported through the member's movement, not through a search status,
    // so a test finishes it by setting xMove.iPathStatus.
    bool StartRoute(Kovo_Project_Brain& rxBrain, Searches&, Tolva_Vector_3 const&) override
    {
        M(rxBrain).xMove.iPathStatus = Tolva_Navigation::kiStatusWorking;
        return true;
    }
    void StartFiring(Kovo_Project_Brain&) override { ++uFireStarts; }
    void StopFiring(Kovo_Project_Brain&) override {}
    void SetStance(Kovo_Project_Brain&, int) override {}
    void RequestWeapon(Kovo_Project_Brain&, int) override {}
    void Look(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void LookAt(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float) override { axDressings.emplace_back(Of(rxBrain), iAnimation); }
    void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory) override { axBarks.emplace_back(Of(rxBrain), uCategory); }

    // The member whose node owns the search block.
    Member& Bind(Kovo_Project_Brain const& rxBrain, Searches const& rxSearches)
    {
        m_xOwners[&rxSearches] = Of(rxBrain);
        return M(rxBrain);
    }
    // Uses find, so that asking about a block that never started a search adds no entry. Such a
    // block gets m_xNobody, whose statuses are all -1 and which can take a Release without
    // touching a real member.
    Member& Owner(Searches const& rxSearches) const
    {
        auto const it = m_xOwners.find(&rxSearches);
        return it == m_xOwners.end() ? m_xNobody : xMembers[it->second];
    }
    std::map<Searches const*, unsigned int> m_xOwners;
    // Mutable so that the const Owner can hand it out as a plain reference, just as it does the
    // entries of xMembers.
    mutable Member m_xNobody;
};

// Joins the squad and actors of the base fixture with the recording World. A test usually calls
// Advancing to build the members, Started to bring a node to the point where its path is measured,
// and then alters World fields between updates to steer it.
class AdvanceOnPositionTest : public ZT_SquadTallyTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadTallyTestFixture::SetUp();
        ZT_AdvanceOnPosition_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // The nodes were made on the actors' brains and the advance on the squad's, so they go
        // before the base fixture tears those down, and while the world is still installed to
        // answer them.
        m_apxNodes.clear();
        m_pxAdvance.reset();
        ZT_AdvanceOnPosition_Neighbours::Install(nullptr);
        ZT_SquadTallyTestFixture::TearDown();
    }
    // A squad of the members advancing (its tracked behaviour the advance),
    // each member's node made on its own brain.
    void Advancing(std::vector<ZT_SquadTallyTestFixture::Member> const& raxMembers)
    {
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf(raxMembers);
        m_pxSquad = &rxSquad;
        m_pxAdvance = std::make_unique<Advance>(*rxSquad.GetBrain());
        ASSERT_TRUE(m_pxAdvance->Activate());
        // Has to be done before any node is activated: a node whose squad tracks no advance
        // finishes as failed at once.
        rxSquad.SetTrackedBehaviour(m_pxAdvance.get());
        for (ZT_SquadTallyTestFixture::Member const& rxMember : raxMembers)
        {
            // The entry mirrors the real actor's position and type, because the nodes ask the
            // world for these and not the actor. Tests change the entry after this call and before
            // Started.
            World::Member& rxWorldMember = m_xWorld.xMembers[rxMember.uGuid];
            rxWorldMember.xActor.bExists = true;
            rxWorldMember.xActor.xPosition = rxMember.xAt;
            rxWorldMember.xActor.iEnemyType = rxMember.ucEnemyType;
            rxWorldMember.xMove.bExists = true;
            m_apxNodes.push_back(std::make_unique<Node>(*ZT_ServerEntity_Actor::FindActor(rxMember.uGuid)->GetProjectBrain()));
        }
    }
    // The index is the member's place in the list given to Advancing, not its guid: with 8521 and
    // 8522 listed, NodeOf(1) is 8522.
    Node& NodeOf(unsigned int uIndex) { return *m_apxNodes[uIndex]; }
    World::Member& WorldOf(Node const& rxNode) { return m_xWorld.xMembers[rxNode.GetBrain().GetOwnerGuid()]; }
    // The destination search answers a straight own path of that length.
    void FindOwnPath(Node& rxNode, float fLength)
    {
        World::Member& rxMember = WorldOf(rxNode);
        ASSERT_NE(nullptr, rxMember.pxPath);
        // Writes straight into the node's own path: one point left at its default and a second
        // with z set to fLength, so 35 gives a path of 35 m. The done status comes last and is
        // what the node's next update reacts to.
        rxMember.pxPath->Clear();
        Tolva_Navigation::PathPoint xPoint;
        rxMember.pxPath->PushBack(xPoint);
        xPoint.m_xPosition.z = fLength;
        rxMember.pxPath->PushBack(xPoint);
        rxMember.aiStatus[World::kiDestination] = Tolva_Navigation::kiStatusDone;
    }
    // Activated, updated once (the destination search starts), then given its own path.
    void Started(Node& rxNode, float fPathLength)
    {
        // The order matters. The first update hands the world the path to fill, without which
        // FindOwnPath would stop on a null pointer, and the second lets the node take the finished
        // path and act on its length.
        ASSERT_TRUE(rxNode.Activate());
        rxNode.Update(0.1f);
        FindOwnPath(rxNode, fPathLength);
        rxNode.Update(0.1f);
    }
    // The stream is local, so the caller learns only whether the read succeeded. Tests that also
    // check how many bytes were used build their own stream. The cast to void const* selects the
    // constructor that reads from given bytes.
    template <class T>
    static bool Read(T& rxNode, std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(raucBytes.size()));
        return rxNode.ReadFromChunkStream(xIn);
    }
    // Copies only up to the stream's position, so the unused rest of the 1024 byte buffer does not
    // get into the result and its size is the true size of the record.
    template <class T>
    static std::vector<unsigned char> Written(T const& rxWhat)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxWhat.WriteToChunkStream(xOut);
        auto const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
    }

    // Everything of one case gone, for the next.
    void NextCase()
    {
        // Also required because Advancing appends to m_apxNodes: without the clearing, NodeOf(0)
        // in a second case would still be the first case's node. What was built on the brains goes
        // first, the squads and actors last.
        m_apxNodes.clear();
        m_pxAdvance.reset();
        // Assigned in place, so the address given to Install in SetUp stays right and the world
        // need not be installed again.
        m_xWorld = World();
        m_apxSquads.clear();
        m_apxActors.clear();
    }

    World m_xWorld;
    // Not owned. Advancing sets it, and it is good only as long as the base fixture keeps that
    // squad.
    ZT_ServerEntity_Squad* m_pxSquad = nullptr;
    std::unique_ptr<Advance> m_pxAdvance;
    std::vector<std::unique_ptr<Node>> m_apxNodes;
};

TEST_F(AdvanceOnPositionTest, ActivationNeedsTheSquadAdvanceAndTakesTheMemberOutOfPosition)
{
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}});
    // Puts the member in position beforehand, so that the empty list after activation proves a
    // report was made and not merely that nobody was ever listed.
    m_pxAdvance->SetIsInPosition(8521, true);
    ASSERT_TRUE(NodeOf(0).Activate());
    EXPECT_FALSE(NodeOf(0).IsFinished());
    EXPECT_TRUE(m_pxAdvance->GetInPosition().empty()) << "activation reports the member out of position";
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{8521, 7}}), m_xWorld.axBarks) << "bark 7 out of combat";
    m_xWorld.bInCombat = true;
    ASSERT_TRUE(NodeOf(1).Activate());
    EXPECT_EQ(1u, m_xWorld.axBarks.size()) << "no bark in combat";

    m_pxSquad->SetTrackedBehaviour(nullptr);
    Node xAlone(*ZT_ServerEntity_Actor::FindActor(8522)->GetProjectBrain());
    // Activate still returns true without a squad advance; the failure shows only through
    // IsFinished and HasFailed.
    ASSERT_TRUE(xAlone.Activate());
    EXPECT_TRUE(xAlone.IsFinished() && xAlone.HasFailed()) << "no current squad advance";
}

TEST_F(AdvanceOnPositionTest, EachUpdateReportsWhetherTheMemberIsInPosition)
{
    struct Case
    {
        char const* szWhat;
        float fPath;
        bool bAware;
        unsigned char ucType;
        int iSlot;
        bool bInPosition;
    };
    // The 35 m limit is inclusive: 35.0 counts and 35.5 does not. Awareness of the threat rules a
    // member out even at 10 m. Type 4 is given a longer reach, but only with slot 0 in hand: the
    // same 49 m fails with slot 2.
    Case const axCases[] = {
        {"35 m of path, unaware", 35.0f, false, kucGrunt, 0, true},
        {"35.5 m of path", 35.5f, false, kucGrunt, 0, false},
        {"aware of the threat", 10.0f, true, kucGrunt, 0, false},
        {"rocket man holding slot 0 at 49 m", 49.0f, false, 4, 0, true},
        {"rocket man holding slot 2 at 49 m", 49.0f, false, 4, 2, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Advancing({{8521, {0, 0, 10}, rxCase.ucType}, {8522, {0, 0, 12}}});
        World::Member& rxMember = m_xWorld.xMembers[8521];
        rxMember.bAware = rxCase.bAware;
        // Set before Started, whose second update is the one that measures the path and reports on
        // it.
        rxMember.xActor.iInventorySlot = rxCase.iSlot;
        Started(NodeOf(0), rxCase.fPath);
        EXPECT_EQ(rxCase.bInPosition, ZT_SquadTally::Contains(m_pxAdvance->GetInPosition(), 8521u));
        NextCase();
    }
}

TEST_F(AdvanceOnPositionTest, NoPathToTheDestinationMarksTheThreatUnreachableAndReportsInPosition)
{
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}});
    ASSERT_TRUE(NodeOf(0).Activate());
    NodeOf(0).Update(0.1f);
    EXPECT_EQ(Tolva_Navigation::kiStatusWorking, m_xWorld.xMembers[8521].aiStatus[World::kiDestination]);
    // Stands for a search that ran and found no way. The member is then reported in position
    // although no length was ever measured, and the node carries on instead of finishing.
    m_xWorld.xMembers[8521].aiStatus[World::kiDestination] = Tolva_Navigation::kiStatusFailed;
    NodeOf(0).Update(0.1f);
    EXPECT_EQ((Guids{8521}), m_xWorld.auUnreachable);
    EXPECT_EQ((Guids{8521}), m_pxAdvance->GetInPosition());
    EXPECT_FALSE(NodeOf(0).IsFinished());
}

// The squad side as the members' updates drive it: each update repeats the
// in-position report, which never picks a commander by itself; the member
// 29 m off but in position beats the one at the spot still on its way.
TEST_F(AdvanceOnPositionTest, TheCommanderIsTheInPositionMemberAndSignalsInsteadOfMoving)
{
    // Positions and path lengths are set independently here. The z values put the members 29 m and
    // 0.5 m from the spot, while the paths given below, 10 m and 60 m, decide who is in position:
    // the far member is, the near one is not.
    Advancing({{8521, {0, 0, 29}}, {8522, {0, 0, 0.5f}}});
    Node& rxFar = NodeOf(0);
    Node& rxNear = NodeOf(1);
    World::Member& rxFarWorld = m_xWorld.xMembers[8521];
    // Filled in before Started so that the node finds itself registered at a cover point, resumes
    // it, and begins in BEHAVIOUR_IN_COVER.
    rxFarWorld.xCover = {true, kuCover, {0, 0, 29}, true, PEEK_STATE_NONE};
    Started(rxFar, 10.0f);
    Started(rxNear, 60.0f);
    ASSERT_EQ(Node::BEHAVIOUR_IN_COVER, rxFar.GetBehaviourState());
    ASSERT_EQ((Guids{8521}), m_pxAdvance->GetInPosition());
    for (int i = 0; i < 3; ++i)
        rxFar.Update(0.1f);
    EXPECT_EQ(Advance::kuNoGuid, m_pxAdvance->GetCommanderGuid()) << "repeated reports pick nobody";

    // The near member, out of position, asks whether it may advance: everyone has reported.
    EXPECT_TRUE(m_pxAdvance->IsWaitingForCommand(8522));
    EXPECT_EQ(8521u, m_pxAdvance->GetCommanderGuid()) << "29 m in position beats 0.5 m out of it";

    // The pick was made outside the node, which notices it only on its own next update and then
    // signals from cover.
    rxFar.Update(0.1f);
    EXPECT_EQ(Node::BEHAVIOUR_SIGNAL_FROM_COVER, rxFar.GetBehaviourState());
    EXPECT_EQ((std::vector<std::pair<unsigned int, int>>{{8521, 1}}), m_xWorld.axDressings);
    EXPECT_EQ((std::pair<unsigned int, unsigned int>{8521, 1}), m_xWorld.axBarks.back()) << "bark 1 on the signal out of combat";
    // Brackets the 1.5 s limit. After this step the signal has run for 1.0 s, or 1.1 s if the
    // update that began it counts, and the commander stays. The next 0.6 s brings it to at least
    // 1.6 s, and he is cleared.
    rxFar.Update(1.0f);
    EXPECT_EQ(8521u, m_pxAdvance->GetCommanderGuid());
    rxFar.Update(0.6f);
    EXPECT_EQ(Advance::kuNoGuid, m_pxAdvance->GetCommanderGuid()) << "1.5 s of signal clears the commander";
    rxFar.Update(0.1f);
    EXPECT_EQ(Advance::kuNoGuid, m_pxAdvance->GetCommanderGuid()) << "the repeated report does not pick him again";
    EXPECT_FALSE(m_pxAdvance->IsWaitingForCommand(8522)) << "the others may go";
    EXPECT_EQ(0u, m_xWorld.uTraversals) << "the commander never moved";
    // Only the world's copy of the actor is changed, which the node receives through GetActor on
    // its next update; with the flag set, that update is expected to leave the signal state.
    rxFarWorld.xActor.bClient = true;
    rxFar.Update(0.1f);
    EXPECT_EQ(Node::BEHAVIOUR_IN_COVER, rxFar.GetBehaviourState()) << "back in cover once the signal's sequence has ended";
}

TEST_F(AdvanceOnPositionTest, ArrivingDropsTheOwnPathWithTheRefinementStillWritingIntoItAndMeasuresAgain)
{
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}});
    Node& rxNode = NodeOf(0);
    World::Member& rxMember = m_xWorld.xMembers[8521];
    rxMember.xCover = {true, kuCover, {0, 0, 10}, true, PEEK_STATE_NONE};
    Started(rxNode, 10.0f);
    ASSERT_EQ(Tolva_Navigation::kiStatusWorking, rxMember.aiStatus[World::kiDestinationRefine]);
    // Forces the move instead of waiting for the evaluation to choose one. Entering the state
    // starts a traversal, which sets bTraversing, hence the manual arrival below.
    rxNode.SwitchToStateBehaviour(Node::BEHAVIOUR_MOVE_TO_COVER);
    ASSERT_EQ(Node::BEHAVIOUR_MOVE_TO_COVER, rxNode.GetBehaviourState());
    rxMember.xMove.bTraversing = false;  // arrived
    rxNode.Update(0.1f);
    EXPECT_EQ(Node::BEHAVIOUR_IN_COVER, rxNode.GetBehaviourState());
    EXPECT_TRUE(rxNode.GetOwnPath().IsEmpty());
    // A refinement holds a reference to the path it improves, so it must be released together with
    // the path; left running, it could write points of the old route into the emptied path.
    EXPECT_EQ(World::kiNoSearch, rxMember.aiStatus[World::kiDestinationRefine]) << "the refinement went with the path";
    rxNode.Update(0.1f);
    EXPECT_EQ(Tolva_Navigation::kiStatusWorking, rxMember.aiStatus[World::kiDestination]) << "measured again from the new place";
}

TEST_F(AdvanceOnPositionTest, AGrenadeJudgedUnsafeIsNotTriedAgainUntilTheNextMove)
{
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}, {8523, {0, 0, 14}, kucElite}});
    Node& rxNode = NodeOf(2);  // an Elite need not wait for the command
    World::Member& rxMember = m_xWorld.xMembers[8523];
    rxMember.xCover = {true, kuCover, {0, 0, 14}, true, PEEK_STATE_NONE};
    // Makes the peek due at once, so that Started alone is enough to bring the node to its first
    // grenade decision.
    rxMember.bPeekTimeUp = true;
    // bThrowSafe is still false here: the member may throw, but the throw is judged unsafe. That
    // sets the refused flag and the node peeks out instead.
    m_xWorld.bCanThrow = true;
    Started(rxNode, 10.0f);
    EXPECT_TRUE(rxNode.IsGrenadeRefused()) << "the first peek tried a grenade, judged unsafe";
    EXPECT_EQ(Node::BEHAVIOUR_PEEK_OUT, rxNode.GetBehaviourState());
    // From here a throw would be judged safe, so the refused flag is the only thing left that can
    // keep the node from trying a grenade on its next peek.
    m_xWorld.bThrowSafe = true;
    rxNode.SwitchToStateBehaviour(Node::BEHAVIOUR_IN_COVER);
    rxNode.Update(0.1f);
    EXPECT_EQ(Node::BEHAVIOUR_PEEK_OUT, rxNode.GetBehaviourState()) << "not tried again while refused";
    rxMember.xMove.bTraversing = false;
    // Entering a move state is what resets the flag. The single traversal counted below confirms
    // that the node had not moved earlier.
    rxNode.SwitchToStateBehaviour(Node::BEHAVIOUR_MOVE_TO_COVER);
    EXPECT_FALSE(rxNode.IsGrenadeRefused()) << "a move starts: grenades may be tried again";
    EXPECT_EQ(1u, m_xWorld.uTraversals);
}

TEST_F(AdvanceOnPositionTest, TheCoverChoiceTakesAFreeValidPointElseStaysOrLooksForAnOpenPosition)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uFound;
        bool bTaken;
        bool bSees;
        float fPath;
        Node::UpdateStateEvaluation eAfter;
        unsigned int uCoverSearches;
    };
    // A taken point costs a second search, hence the count of 2. When nothing is found, the member
    // stays if it sees the destination and its path is within 35 m, as at 30 m; otherwise, as at
    // 60 m, it goes on to look for an open position.
    Case const axCases[] = {
        {"a free valid point", kuCover, false, false, 60.0f, Node::EVALUATION_FIND_ROUTE_TO_COVER, 1},
        {"a taken point: search again", kuCover, true, false, 60.0f, Node::EVALUATION_CHOOSE_COVER, 2},
        {"none, the destination seen within 35 m", World::kuNoGuid, false, true, 30.0f, Node::EVALUATION_NONE, 1},
        {"none, the destination unseen", World::kuNoGuid, false, false, 60.0f, Node::EVALUATION_CHOOSE_ADVANCE_POSITION, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}});
        Node& rxNode = NodeOf(0);
        Started(rxNode, rxCase.fPath);
        // After 60 m of path the node is already choosing cover, but a member near enough to be in
        // position may have no evaluation running. The switch brings such a node to the same
        // starting point and starts its one search.
        if (rxNode.GetEvaluationState() == Node::EVALUATION_NONE)
            rxNode.SwitchToStateEvaluation(Node::EVALUATION_CHOOSE_COVER);
        ASSERT_EQ(Node::EVALUATION_CHOOSE_COVER, rxNode.GetEvaluationState());
        m_xWorld.uFoundCover = rxCase.uFound;
        m_xWorld.bCoverTaken = rxCase.bTaken;
        m_xWorld.bSeesDestination = rxCase.bSees;
        // The search counts as done in each case, including those where nothing was found; there
        // the null guid in uFoundCover carries the result.
        m_xWorld.xMembers[8521].aiStatus[World::kiCover] = Tolva_Navigation::kiStatusDone;
        rxNode.Update(0.1f);
        EXPECT_EQ(rxCase.eAfter, rxNode.GetEvaluationState());
        EXPECT_EQ(rxCase.uCoverSearches, m_xWorld.axCoverQueries.size());
        EXPECT_EQ(rxCase.eAfter == Node::EVALUATION_FIND_ROUTE_TO_COVER ? Guids{kuCover} : Guids{}, m_xWorld.auRegistered);
        EXPECT_NEAR(25.0f, m_xWorld.axCoverQueries.front().fMaxDistance, 1e-6f);
        // The radius is half the path, capped at 15 m: 60 m gives 30, cut to 15, and 30 m gives
        // exactly 15. The first query is used because the taken case makes a second one.
        EXPECT_NEAR(std::min(rxCase.fPath * 0.5f, 15.0f), m_xWorld.axCoverQueries.front().fRadius, 1e-4f);
        NextCase();
    }
}

// Without cover: an open position along the route, locked while its route
// is found, then walked once the squad lets the member go.
TEST_F(AdvanceOnPositionTest, AnOpenPositionIsLockedUntilItsRouteIsFoundAndWalkedWhenTheMemberMayGo)
{
    struct Case
    {
        char const* szWhat;
        bool bLocked;
        Node::UpdateStateEvaluation eAfter;
        unsigned int uLocks;
    };
    Case const axCases[] = {
        {"free: locked, its route searched", false, Node::EVALUATION_FIND_ROUTE_TO_ADVANCE_POSITION, 1},
        {"locked by another: search again", true, Node::EVALUATION_CHOOSE_ADVANCE_POSITION, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Advancing({{8521, {0, 0, 40}}, {8522, {0, 0, 12}, kucElite}});
        Node& rxNode = NodeOf(1);  // an Elite need not wait for the command
        World::Member& rxMember = m_xWorld.xMembers[8522];
        Started(rxNode, 60.0f);
        ASSERT_EQ(Node::EVALUATION_CHOOSE_COVER, rxNode.GetEvaluationState());
        // Here the search itself fails, unlike the cover choice test, where it is done but finds
        // no point. Both lead on to the open position.
        rxMember.aiStatus[World::kiCover] = Tolva_Navigation::kiStatusFailed;
        rxNode.Update(0.1f);
        ASSERT_EQ(Node::EVALUATION_CHOOSE_ADVANCE_POSITION, rxNode.GetEvaluationState()) << "no cover: an open position";
        m_xWorld.bOpenFound = true;
        // Read by IsPositionLocked when the found position is examined, so it has to be set before
        // the update that sees the search done. A position locked by another gets no lock from
        // this member.
        m_xWorld.bOpenLocked = rxCase.bLocked;
        rxMember.aiStatus[World::kiOpenPosition] = Tolva_Navigation::kiStatusDone;
        rxNode.Update(0.1f);
        EXPECT_EQ(rxCase.eAfter, rxNode.GetEvaluationState());
        EXPECT_EQ(rxCase.uLocks, m_xWorld.uLocks);
        if (!rxCase.bLocked)
        {
            EXPECT_EQ(m_xWorld.xOpen.z, rxNode.GetAdvancePosition().z);
            // The world numbers locks from 1, so this is the first and only one registered in the
            // case.
            EXPECT_EQ(1u, rxNode.GetLockID());
            // Finishes the route. The next update only marks it ready and gives up the lock;
            // moving off takes one more update, in which the evaluation ends as well.
            rxMember.xMove.iPathStatus = Tolva_Navigation::kiStatusDone;
            rxNode.Update(0.1f);
            EXPECT_EQ(Node::EVALUATION_ADVANCE_ROUTE_READY, rxNode.GetEvaluationState());
            EXPECT_EQ(0u, rxNode.GetLockID()) << "the lock goes once the route is found";
            rxNode.Update(0.1f);
            EXPECT_EQ(Node::BEHAVIOUR_MOVE_TO_ADVANCE_POSITION, rxNode.GetBehaviourState());
            EXPECT_EQ(Node::EVALUATION_NONE, rxNode.GetEvaluationState());
            EXPECT_EQ(1u, m_xWorld.uTraversals);
        }
        NextCase();
    }
}

TEST_F(AdvanceOnPositionTest, PauseReturnsTheSearchesAndUnpauseRestartsBothMachines)
{
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}});
    Node& rxNode = NodeOf(0);
    Started(rxNode, 60.0f);
    rxNode.SwitchToStateEvaluation(Node::EVALUATION_CHOOSE_COVER);
    ASSERT_NE(Node::EVALUATION_NONE, rxNode.GetEvaluationState());
    ASSERT_EQ(Node::BEHAVIOUR_AT_ADVANCE_POSITION, rxNode.GetBehaviourState());
    // A reference and not a copy, so the checks below see each status as the node's calls change
    // it.
    World::Member const& rxMember = m_xWorld.xMembers[8521];
    rxNode.ClearCoverSearchFunctor();
    EXPECT_EQ(World::kiNoSearch, rxMember.aiStatus[World::kiCover]);
    EXPECT_EQ(Tolva_Navigation::kiStatusWorking, rxMember.aiStatus[World::kiDestinationRefine]) << "only the one search goes";
    // Starts the cover search again, so that the pause has both a cover search and a refinement to
    // give back.
    rxNode.SwitchToStateEvaluation(Node::EVALUATION_CHOOSE_COVER);
    rxNode.Pause();
    for (int iStatus : rxMember.aiStatus)
        EXPECT_EQ(World::kiNoSearch, iStatus);
    rxNode.Unpause();
    EXPECT_EQ(Node::EVALUATION_NONE, rxNode.GetEvaluationState());
    EXPECT_EQ(Node::BEHAVIOUR_RESUME, rxNode.GetBehaviourState());

    // Remembers the count so far, so the check after Deactivate concerns that call alone, whatever
    // was removed earlier.
    unsigned int const uLocks = m_xWorld.uRemovedLocks;
    rxNode.Deactivate();
    EXPECT_EQ(uLocks, m_xWorld.uRemovedLocks) << "no lock held, none removed";
    EXPECT_FALSE(ZT_SquadTally::Contains(m_pxAdvance->GetInPosition(), 8521u));
    EXPECT_FALSE(ZT_SquadTally::Contains(m_pxAdvance->GetWaiting(), 8521u));
}

TEST_F(AdvanceOnPositionTest, TheRecordKeepsOneMetaValueOfEachVersion)
{
    Record xWritten;
    // Differs from 30, the value a record keeps when nothing is read, so a read that does nothing
    // cannot pass for a good one.
    xWritten.m_xAdvance = Kovo_MetaValue::MakeLiteral(12.5f);
    std::vector<unsigned char> const aucNow = Written(xWritten);
    Record xBack;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucNow.data()), static_cast<unsigned int>(aucNow.size()));
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(aucNow.size(), xIn.GetPosition());
    EXPECT_EQ(12.5f, *xBack.m_xAdvance.GetValue().GetValuePointer<float>());

    // Older versions: n meta values after the base, the k-th kept.
    std::vector<unsigned char> const aucBase(aucNow.begin() + 4, aucNow.end() - static_cast<long>(Written(xWritten.m_xAdvance).size()));
    struct Case
    {
        unsigned int uVersion, uCount, uKept;
    };
    // Version 2, for example, stores five values and the fourth is kept. Each value written below
    // equals its place in the row, so the stream holds 1, 2, 3, 4, 5 and the record must end up
    // with 4.
    constexpr Case kaxCases[] = {{4, 2, 2}, {3, 3, 3}, {2, 5, 4}, {1, 7, 5}, {0, 6, 5}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        std::vector<unsigned char> aucOld(4);
        std::memcpy(aucOld.data(), &rxCase.uVersion, 4);
        aucOld.insert(aucOld.end(), aucBase.begin(), aucBase.end());
        for (unsigned int u = 1; u <= rxCase.uCount; ++u)
        {
            std::vector<unsigned char> const aucValue = Written(Kovo_MetaValue::MakeLiteral(static_cast<float>(u)));
            aucOld.insert(aucOld.end(), aucValue.begin(), aucValue.end());
        }
        Record xOld;
        Tolva_Chunk_Memory_Stream xOldIn(static_cast<void const*>(aucOld.data()), static_cast<unsigned int>(aucOld.size()));
        ASSERT_TRUE(xOld.ReadFromChunkStream(xOldIn));
        EXPECT_EQ(aucOld.size(), xOldIn.GetPosition());
        EXPECT_EQ(static_cast<float>(rxCase.uKept), *xOld.m_xAdvance.GetValue().GetValuePointer<float>());
        // Takes three bytes off the last value. In version 2 the kept fourth value is still whole,
        // yet 30 is expected: a read that fails later must not leave a partly read value in the
        // record.
        aucOld.resize(aucOld.size() - 3);
        Record xCut;
        EXPECT_FALSE(Read(xCut, aucOld)) << "cut short";
        EXPECT_EQ(30.0f, *xCut.m_xAdvance.GetValue().GetValuePointer<float>());
    }
    std::vector<unsigned char> aucNewer = aucNow;
    // Changing the first byte is enough, as the version is stored low byte first and is small. The
    // read still returns true but leaves the default and logs a line, which the last check looks
    // for.
    aucNewer[0] = 6;
    Record xNewer;
    EXPECT_TRUE(Read(xNewer, aucNewer));
    EXPECT_EQ(30.0f, *xNewer.m_xAdvance.GetValue().GetValuePointer<float>()) << "a newer version reads nothing";
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Advance on position record"));
}

TEST_F(AdvanceOnPositionTest, TheSavedStateEndsWithTheBaseRecordAndReadsOlderVersions)
{
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 12}}});
    Node& rxSaved = NodeOf(0);
    Started(rxSaved, 60.0f);
    ASSERT_EQ(Node::BEHAVIOUR_AT_ADVANCE_POSITION, rxSaved.GetBehaviourState());
    std::vector<unsigned char> const aucNow = Written(rxSaved);
    // 4 version, 8 floats, 24 vectors, 4 waypoint, 1 changed, 8 states, 2 flags, 4 lock = 55, then the base.
    constexpr unsigned int kuFields = 55;
    std::vector<unsigned char> const aucBase(aucNow.begin() + kuFields, aucNow.end());
    // Reads into the other member's node, which was never activated, so the states, waypoint and
    // timer checked below can only have come from the bytes.
    Node& rxBack = NodeOf(1);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucNow.data()), static_cast<unsigned int>(aucNow.size()));
    ASSERT_TRUE(rxBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(aucNow.size(), xIn.GetPosition());
    EXPECT_EQ(Node::BEHAVIOUR_AT_ADVANCE_POSITION, rxBack.GetBehaviourState());
    EXPECT_EQ(Node::EVALUATION_CHOOSE_COVER, rxBack.GetEvaluationState());
    EXPECT_EQ(3u, rxBack.GetDestinationWaypoint());
    EXPECT_EQ(rxSaved.GetSignalTimer(), rxBack.GetSignalTimer());

    // Takes the bytes by value, so aucNow stays unchanged for the cases that follow.
    auto const Version = [](std::vector<unsigned char> aucBytes, unsigned int uVersion) {
        std::memcpy(aucBytes.data(), &uVersion, 4);
        return aucBytes;
    };
    // Builds an older layout by cutting out the fields that version lacked. The offsets are those
    // of the current layout, so each case removes one connected run: version 16 drops byte 50 and
    // the lock at 51 to 54, five bytes in all.
    auto const Without = [&](unsigned int uVersion, unsigned int uFrom, unsigned int uCount) {
        std::vector<unsigned char> aucBytes = Version(aucNow, uVersion);
        aucBytes.erase(aucBytes.begin() + uFrom, aucBytes.begin() + uFrom + uCount);
        return aucBytes;
    };
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> aucBytes;
        bool bReads;
        Node::UpdateStateBehaviour eBehaviour;
    };
    // Offsets: 41 changed flag end, 41-48 states, 49 in progress, 50 refused, 51-54 lock.
    std::vector<unsigned char> aucV12 = Without(12, 41, 14);
    // Starts from the version 12 bytes, so the states, flags and lock are absent here too; the
    // peek record then goes in directly after the four version bytes.
    std::vector<unsigned char> aucV10 = aucV12;
    aucV10[0] = 10;
    {
        ZT_Behaviour_Helper_CoverPeek xOldPeek(8521);
        std::vector<unsigned char> const aucPeek = Written(xOldPeek);
        aucV10.insert(aucV10.begin() + 4, aucPeek.begin(), aucPeek.end());
    }
    std::vector<unsigned char> aucBadState = aucNow;
    // The count is the first number past the last valid state, the smallest value the read has to
    // reject.
    int const iBad = Node::kiBehaviourCount;
    std::memcpy(&aucBadState[41], &iBad, 4);
    std::vector<unsigned char> aucCut = aucNow;
    // Ends the data inside the vectors, which take up bytes 12 to 35, well before the waypoint and
    // the states.
    aucCut.resize(30);
    Case const axCases[] = {
        {"v18: no lock", Without(18, 51, 4), true, Node::BEHAVIOUR_AT_ADVANCE_POSITION},
        {"v16: no refused flag, no lock", Without(16, 50, 5), true, Node::BEHAVIOUR_AT_ADVANCE_POSITION},
        {"v12: no states", aucV12, true, Node::BEHAVIOUR_RESUME},
        {"v10: an old peek record first", aucV10, true, Node::BEHAVIOUR_RESUME},
        {"a behaviour state past the last", aucBadState, false, Node::BEHAVIOUR_RESUME},
        {"cut short", aucCut, false, Node::BEHAVIOUR_RESUME},
        {"v20", Version(aucNow, 20), true, Node::BEHAVIOUR_RESUME},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A fresh node for each case. BEHAVIOUR_RESUME is thus what remains when the bytes hold no
        // states, when the read fails or when the version is too new, while
        // BEHAVIOUR_AT_ADVANCE_POSITION proves that the stored state was taken.
        Node xOld(rxSaved.GetBrain());
        Tolva_Chunk_Memory_Stream xOldIn(static_cast<void const*>(rxCase.aucBytes.data()), static_cast<unsigned int>(rxCase.aucBytes.size()));
        EXPECT_EQ(rxCase.bReads, xOld.ReadFromChunkStream(xOldIn));
        EXPECT_EQ(rxCase.eBehaviour, xOld.GetBehaviourState());
        // Version 20 reads successfully but takes nothing from the stream, so neither the end
        // position nor the waypoint can be checked for it.
        if (rxCase.bReads && rxCase.aucBytes[0] < 20)
        {
            EXPECT_EQ(rxCase.aucBytes.size(), xOldIn.GetPosition()) << "the base record is read last";
            EXPECT_EQ(3u, xOld.GetDestinationWaypoint());
        }
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Advance on position state"));
}

// The built world: real actor brains with their movement and peek helper,
// the navigation functors over a line of waypoints to the threat at the origin.
TEST_F(AdvanceOnPositionTest, OnTheBuiltWorldTheOwnPathIsSearchedRefinedAndMeasured)
{
    // Takes the recording world out, so the nodes are answered by the built neighbours. Advancing
    // still fills m_xWorld, but nothing asks it any more.
    ZT_AdvanceOnPosition_Neighbours::Install(nullptr);
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(1, 40);
    Advancing({{8521, {0, 0, 10}}, {8522, {0, 0, 30}}});
    for (unsigned int u = 0; u < 2; ++u)
        ASSERT_TRUE(NodeOf(u).Activate());
    // Several rounds are needed because the work spans frames: a node queues a search in its
    // update, the navigation system works on it afterwards, and the node sees the result only in a
    // later round, where the refinement is queued in turn.
    for (int i = 0; i < 4; ++i)
    {
        for (unsigned int u = 0; u < 2; ++u)
            NodeOf(u).Update(0.1f);
        Tolva_AI_Navigation_System::Update();  // the frame's slice of the queued searches
    }
    EXPECT_NEAR(10.0f, Tolva_Navigation::GetPathLength(NodeOf(0).GetOwnPath()), 0.5f);
    EXPECT_NEAR(30.0f, Tolva_Navigation::GetPathLength(NodeOf(1).GetOwnPath()), 0.5f);
    EXPECT_EQ((Guids{8521, 8522}), m_pxAdvance->GetInPosition()) << "unaware, within 35 m, not moving";
    for (unsigned int u = 0; u < 2; ++u)
    {
        // Deactivation must hand back every functor. This happens before the navigation system is
        // shut down, since the functors belong to searches that system runs.
        NodeOf(u).Deactivate();
        for (Tolva_Navigation::NavigationFunctor const* pxFunctor : NodeOf(u).GetSearches().apxFunctors)
            EXPECT_EQ(nullptr, pxFunctor);
    }
    EXPECT_TRUE(m_pxAdvance->GetInPosition().empty());
    // The nodes are destroyed here and not left to TearDown, which runs only after the navigation
    // system has gone.
    m_apxNodes.clear();
    Tolva_AI_Navigation_System::Shutdown();
}
} // namespace
} // namespace zt_advance_on_position_test
