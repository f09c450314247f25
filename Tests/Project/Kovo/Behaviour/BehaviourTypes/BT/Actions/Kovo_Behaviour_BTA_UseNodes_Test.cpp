/*
 * Steps three actions through their states on a fake brain: using a cover point, using a gamescene
 * node and guarding a zone. A test fills a parameter record, lets the fixture's Make build a node
 * for it, activates the node and feeds it time by hand, then reads back its state and what the
 * fake owner, brain, actor or mover recorded. Server nodes are found by guid, so a fixture creates
 * them under the guids its records name and destroys them after the behaviours. Old record and
 * save formats are written byte by byte and must be read to their exact end.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_UseNodes.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_TestActionBrain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kovo_behaviour_bta_usenodes_test
{
using namespace kovo_test_action_brain;

constexpr unsigned int kuCoverGuid = 8400u;

class Kovo_Behaviour_BTA_UseNodesTest : public ActionFixture
{
protected:
    // A cover point at (10, 0, 10) with the given emerge points and cover.
    void MakeCover(unsigned int uEmergePoints, bool bLow)
    {
        // The old point goes before the new one is built. Assigning make_unique alone would
        // construct the second first, leaving two nodes with one guid alive for a moment.
        m_xCover.reset();
        m_xCover = std::make_unique<Tolva_ServerNode_Coverpoint>(Tolva_ServerNode_Coverpoint::kusClassID, kuCoverGuid);
        m_xCover->SetPosition({10.0f, 0.0f, 10.0f});
        // Point 0 lies 10 m from the cover point along +x, point 1 the same distance along -x.
        // Only the first uEmergePoints entries are handed over.
        Tolva_Vector_3 const axPositions[] = {{20, 0, 10}, {0, 0, 10}, {10, 0, 20}};
        Tolva_Vector_3 const axAngles[3] = {};
        if (uEmergePoints)
        {
            // A failed ASSERT here leaves only this helper; the calling test carries on.
            ASSERT_TRUE(m_xCover->SetEmergePoints(axPositions, axAngles, uEmergePoints));
        }
        if (bLow)
            m_xCover->SetFlags(m_xCover->GetFlags() | Tolva_ServerNode_Coverpoint::kuFlagLowCover);
    }
    Kovo_Behaviour_BTA_UseCoverpoint* MakeUse(float fInCover = 4.0f, float fEmerged = 2.0f)
    {
        m_xRecord.m_xCoverpoint = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{kuCoverGuid, 56}));
        m_xRecord.m_xTimeInCover = Literal(Tolva_Any_Type(fInCover));
        m_xRecord.m_xTimeEmerged = Literal(Tolva_Any_Type(fEmerged));
        // Make destroys the node built before it, so a pointer from an earlier MakeUse must not be
        // used after this call.
        return Make<Kovo_Behaviour_BTA_UseCoverpoint>(118, &m_xRecord);
    }
    void TearDown() override
    {
        // The base destroys the behaviours first, while the cover point they refer to still
        // exists.
        ActionFixture::TearDown();
        m_xCover.reset();
    }
    std::unique_ptr<Tolva_ServerNode_Coverpoint> m_xCover;
    Kovo_BehaviourParams_BTA_UseCoverpoint m_xRecord;
};

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, CoverWaitsAreDrawnAroundTheTimes)
{
    MakeCover(2, false);
    Kovo_Behaviour_BTA_UseCoverpoint* pxUse = MakeUse(4.0f, 2.0f);
    // Both start outside the expected range of 3 to 5, so the first draw replaces them both.
    float fLowest = 10.0f, fHighest = 0.0f;
    // Activation draws a new wait. If the draws are even over 3 to 5, one misses the lowest 0.2
    // with chance 0.9, so 200 misses in a row are practically impossible. The fixture's fixed seed
    // also makes the run repeatable.
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(pxUse->Activate());
        EXPECT_EQ(0, pxUse->GetState());
        fLowest = std::min(fLowest, pxUse->GetStateTimer());
        fHighest = std::max(fHighest, pxUse->GetStateTimer());
        pxUse->Deactivate();
    }
    EXPECT_GE(fLowest, 3.0f);
    EXPECT_LT(fHighest, 5.0f);
    EXPECT_LT(fLowest, 3.2f);
    EXPECT_GT(fHighest, 4.8f);
    // In cover until the wait runs out, then out to an emerge point.
    ASSERT_TRUE(pxUse->Activate());
    float const fWait = pxUse->GetStateTimer();
    // Stops 0.01 s short of the drawn wait; the next step of 0.02 s passes it by 0.01 s. High
    // cover with emerge points offers no way to emerge in place, so the state after that can only
    // be 2.
    pxUse->ThreadedUpdate(fWait - 0.01f);
    EXPECT_EQ(0, pxUse->GetState());
    pxUse->ThreadedUpdate(0.02f);
    EXPECT_EQ(2, pxUse->GetState());
}

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, HowToEmerge)
{
    struct Case
    {
        unsigned int m_uEmergePoints;
        bool m_bLow;
        unsigned int m_auExpected[3]; // emerge point 0, point 1, in place, of 300 choices
    };
    // High cover without emerge points ends the action at the first choice.
    MakeCover(0, false);
    Kovo_Behaviour_BTA_UseCoverpoint* pxUse = MakeUse();
    ASSERT_TRUE(pxUse->Activate());
    // State 1 is a choice made within the call: on return the node is already in state 2 (out to a
    // point) or 4 (in place), or it has finished because there was no way out.
    pxUse->SwitchToState(1);
    EXPECT_TRUE(pxUse->IsFinished());
    EXPECT_FALSE(pxUse->HasFailed());

    // The ways are the emerge points plus one for low cover, and 300 choices are shared among
    // them: 0 + 1 gives 300, 2 + 1 gives 100 each, 2 + 0 gives 150 each.
    Case const axCases[] = {{0, true, {0, 0, 300}}, {2, true, {100, 100, 100}}, {2, false, {150, 150, 0}}};
    for (Case const& rxCase : axCases)
    {
        MakeCover(rxCase.m_uEmergePoints, rxCase.m_bLow);
        // A new node for each case, since MakeCover has just replaced the cover point.
        pxUse = MakeUse();
        ASSERT_TRUE(pxUse->Activate());
        unsigned int auSeen[3] = {};
        for (int i = 0; i < 300; ++i)
        {
            pxUse->SwitchToState(1);
            ASSERT_FALSE(pxUse->IsFinished());
            if (pxUse->GetState() == 4)
                ++auSeen[2];
            else
            {
                ASSERT_EQ(2, pxUse->GetState());
                ++auSeen[pxUse->GetEmergePointIndex()];
            }
        }
        for (int i = 0; i < 3; ++i)
        {
            // Equal chances: each way near its share, none where it cannot be.
            if (rxCase.m_auExpected[i] == 0)
                EXPECT_EQ(0u, auSeen[i]) << rxCase.m_uEmergePoints << " way " << i;
            else
                EXPECT_NEAR(static_cast<float>(rxCase.m_auExpected[i]), static_cast<float>(auSeen[i]), 35.0f)
                    << rxCase.m_uEmergePoints << " way " << i;
        }
    }
}

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, MovesOutAndBackGiveUpAfterTwoSeconds)
{
    MakeCover(1, false);
    Kovo_Behaviour_BTA_UseCoverpoint* pxUse = MakeUse(4.0f, 1.0f);
    ASSERT_TRUE(pxUse->Activate());
    // Placed on the cover point, the owner has emerge point 0 straight along +x, so the whole 5
    // m/s shows up in x. The fake owner only records velocities, which is why it never arrives.
    m_xOwner.m_xPosition = {10.0f, 0.0f, 10.0f};
    pxUse->SwitchToState(2);
    // The owner never moves: it is pushed towards the point at 5 m/s ...
    pxUse->ThreadedUpdate(1.0f);
    ASSERT_FALSE(m_xOwner.m_axVelocities.empty());
    EXPECT_NEAR(5.0f, m_xOwner.m_axVelocities.back().x, 1e-5f);
    EXPECT_EQ(5u, m_xBrain.GetPosAndOriContext());
    // 1.0 + 0.9 = 1.9 s is still inside the limit; the 0.2 s further down makes it 2.1 s.
    pxUse->ThreadedUpdate(0.9f);
    EXPECT_EQ(2, pxUse->GetState());
    // ... and gives up past 2 s, stopping the owner.
    pxUse->ThreadedUpdate(0.2f);
    EXPECT_EQ(3, pxUse->GetState());
    EXPECT_EQ(0.0f, m_xOwner.m_axVelocities.back().x);
    // Emerged: after its wait back to the cover point, arriving at once.
    pxUse->ThreadedUpdate(1.3f);
    EXPECT_EQ(5, pxUse->GetState());
    // The owner never left (10, 0, 10), so the way back is already complete and the cycle starts
    // again in cover.
    pxUse->ThreadedUpdate(0.1f);
    EXPECT_EQ(0, pxUse->GetState());
    // The saved node comes back with its state.
    auto const* pxBack = static_cast<Kovo_Behaviour_BTA_UseCoverpoint const*>(Reload(*pxUse));
    ASSERT_NE(nullptr, pxBack);
    EXPECT_EQ(kuCoverGuid, pxBack->GetCoverpointGuid());
    EXPECT_EQ(pxUse->GetStateTimer(), pxBack->GetStateTimer());
    // A cover point that goes away ends the action successfully.
    m_xCover.reset();
    pxUse->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxUse->IsFinished());
    EXPECT_FALSE(pxUse->HasFailed());
    pxUse->Deactivate();
    EXPECT_EQ(0.0f, m_xOwner.m_axVelocities.back().MagnitudeSqd());
}

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, CoverValuesAndRecords)
{
    // Unresolved values: the activation fails without finishing.
    Kovo_BehaviourParams_BTA_UseCoverpoint xUnset;
    Kovo_Behaviour* pxUse = Make(118, &xUnset);
    EXPECT_FALSE(pxUse->Activate());
    // This differs from the guard zone action, whose refused activation leaves it both finished
    // and failed.
    EXPECT_FALSE(pxUse->IsFinished());
    // The record round trip; a saved record of another version stops after the base.
    MakeCover(0, true);
    EXPECT_TRUE(RoundTrip(m_xRecord));
    Tolva_Chunk_Memory_Stream xNewer(256u);
    // Nothing is written after the base, and ReloadFrom accepts only a read that succeeds and ends
    // on the last byte written.
    WriteSavedStart(xNewer, 1);
    EXPECT_NE(nullptr, ReloadFrom(118, xNewer));
}

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, UseGamesceneNodeThroughTheBrain)
{
    Kovo_BehaviourParams_BTA_UseGS2 xRecord;
    xRecord.m_xNode = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{6200u, 80}));
    xRecord.m_bTeleportToNode = true;
    Kovo_Behaviour* pxUse = Make(106, &xRecord);
    ASSERT_TRUE(pxUse->Activate());
    ASSERT_EQ(1u, m_xBrain.m_axMessages.size());
    EXPECT_EQ(105, m_xBrain.m_axMessages[0].m_usMsgID);
    Kovo_Msg_GS2_Use_Node xSent{};
    // The size is checked before the copy so that memcpy cannot read past the recorded bytes.
    ASSERT_EQ(sizeof xSent, m_xBrain.m_axMessages[0].m_aucData.size());
    std::memcpy(&xSent, m_xBrain.m_axMessages[0].m_aucData.data(), sizeof xSent);
    EXPECT_EQ(6200u, xSent.m_uNodeGuid);
    EXPECT_TRUE(xSent.m_bFirstSwitch);
    // True here, where the record asks for the teleport; the own-actor test leaves that flag alone
    // and expects false.
    EXPECT_TRUE(xSent.m_bSecondSwitch);
    // With the message handed to the brain there is nothing to wait for, so the first update
    // finishes the action.
    pxUse->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxUse->IsFinished());
    EXPECT_FALSE(pxUse->HasFailed());
    // A node the owner already uses is refused.
    m_xBrain.m_uOnNode = 6200u;
    pxUse = Make(106, &xRecord);
    EXPECT_FALSE(pxUse->Activate());
    // Cleared so that the next refusal can come only from the unresolved node.
    m_xBrain.m_uOnNode = 0xFFFFFFFFu;
    // Unresolved node: refused.
    Kovo_BehaviourParams_BTA_UseGS2 xUnset;
    EXPECT_FALSE(Make(106, &xUnset)->Activate());
}

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, UseGamesceneNodeWithItsOwnActor)
{
    Kovo_BehaviourParams_BTA_UseGS2 xRecord;
    xRecord.m_xNode = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{6300u, 80}));
    xRecord.m_bRunOwnActor = true;
    for (bool bFail : {false, true})
    {
        // The brain outlives both rounds, so messages from the first must not count in the second.
        m_xBrain.m_axMessages.clear();
        auto* pxUse = Make<Kovo_Behaviour_BTA_UseGS2>(106, &xRecord);
        ASSERT_TRUE(pxUse->Activate());
        // With its own actor the action bypasses the brain: the message goes to a child behaviour,
        // looked up after the first update.
        EXPECT_TRUE(m_xBrain.m_axMessages.empty());
        pxUse->ThreadedUpdate(0.1f);
        // The cast holds because the fake brain builds a FakeActor for type 6 while
        // m_bBuildsActors is set.
        auto* pxActor = static_cast<FakeActor*>(Kovo_Behaviour::GetChildWithType(pxUse, 6, false));
        ASSERT_NE(nullptr, pxActor);
        ASSERT_EQ(1u, pxActor->m_axMessages.size());
        Kovo_Msg_GS2_Use_Node xSent{};
        std::memcpy(&xSent, pxActor->m_axMessages[0].m_aucData.data(), sizeof xSent);
        EXPECT_EQ(6300u, xSent.m_uNodeGuid);
        EXPECT_FALSE(xSent.m_bSecondSwitch);
        EXPECT_FALSE(pxUse->IsFinished());
        // The actor's ending is the action's.
        pxActor->m_bFinish = true;
        pxActor->m_bFail = bFail;
        // The actor is updated first, so the action finds its child already finished in the update
        // that follows.
        pxActor->ThreadedUpdate(0.1f);
        pxUse->ThreadedUpdate(0.1f);
        EXPECT_TRUE(pxUse->IsFinished());
        EXPECT_EQ(bFail, pxUse->HasFailed());
        EXPECT_EQ(1u, pxActor->m_axMessages.size()); // told once
        // Deactivation removes the child, so pxActor is not to be used from here on.
        pxUse->Deactivate();
        EXPECT_EQ(nullptr, Kovo_Behaviour::GetChildWithType(pxUse, 6, false));
    }
    // No actor can be made: failed.
    m_xBrain.m_bBuildsActors = false;
    Kovo_Behaviour* pxUse = Make(106, &xRecord);
    // Activation still succeeds, because the lack of an actor only shows in the first update.
    ASSERT_TRUE(pxUse->Activate());
    pxUse->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxUse->IsFinished() && pxUse->HasFailed());
}

TEST_F(Kovo_Behaviour_BTA_UseNodesTest, GamesceneNodeRecordVersions)
{
    struct Case
    {
        unsigned int m_uVersion;
        unsigned int m_uDroppedBytes;
    };
    // ReadRecord returns null unless reading stops exactly at the end, so a reader of version 1,
    // for example, must skip 17 bytes, no more and no fewer.
    Case const axCases[] = {{0, 4}, {1, 17}, {2, 21}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        WriteRecordStart(xOld, 106, rxCase.m_uVersion);
        for (unsigned int u = 0; u < rxCase.m_uDroppedBytes; ++u)
            xOld << static_cast<unsigned char>(u);
        EXPECT_TRUE(ReadRecord(106, xOld)) << rxCase.m_uVersion;
    }
    Tolva_Chunk_Memory_Stream xFour(256u);
    WriteRecordStart(xFour, 106, 4);
    // Version 4 holds the node value and then one flag, which must land in m_bRunOwnActor.
    Literal(Tolva_Any_Type(Tolva_GuidAndUserData{1u, 80})).WriteToChunkStream(xFour);
    xFour << true;
    std::unique_ptr<Kovo_BehaviourParams> xFourRead = ReadRecord(106, xFour);
    ASSERT_TRUE(xFourRead);
    EXPECT_TRUE(static_cast<Kovo_BehaviourParams_BTA_UseGS2 const&>(*xFourRead).m_bRunOwnActor);
    // Saved: 6 whole, 4 without the teleport, 3 and 5 nothing, 2, 1 and 0 dropped.
    struct SavedCase
    {
        unsigned int m_uVersion;
        unsigned int m_uBytes;
    };
    SavedCase const axSaved[] = {{0, 4}, {1, 23}, {2, 27}, {3, 0}, {5, 0}};
    for (SavedCase const& rxCase : axSaved)
    {
        Tolva_Chunk_Memory_Stream xSaved(256u);
        WriteSavedStart(xSaved, rxCase.m_uVersion);
        for (unsigned int u = 0; u < rxCase.m_uBytes; ++u)
            xSaved << static_cast<unsigned char>(0);
        EXPECT_NE(nullptr, ReloadFrom(106, xSaved)) << rxCase.m_uVersion;
    }
    Tolva_Chunk_Memory_Stream xSavedFour(256u);
    WriteSavedStart(xSavedFour, 4);
    // The guid comes first, followed by a single flag.
    xSavedFour << 6400u << true;
    auto const* pxFour = static_cast<Kovo_Behaviour_BTA_UseGS2 const*>(ReloadFrom(106, xSavedFour));
    ASSERT_NE(nullptr, pxFour);
    EXPECT_EQ(6400u, pxFour->GetNodeGuid());
}

} // namespace kovo_behaviour_bta_usenodes_test

namespace kovo_behaviour_bta_usenodes_test
{

class Kovo_Behaviour_BTA_GuardZoneTest : public ActionFixture
{
protected:
    static constexpr unsigned int kuZone = 8500u;
    void SetUp() override
    {
        ActionFixture::SetUp();
        m_xZone = std::make_unique<Tolva_ServerNode_GuardZone>(Tolva_ServerNode_GuardZone::kusClassID, kuZone);
        unsigned int auLinks[2] = {};
        for (unsigned int u = 0; u < 2; ++u)
        {
            // Point u gets guid 8501 + u and stands at x = 10 * (u + 1): 8501 at 10, 8502 at 20.
            // The zone knows them only by these guids.
            m_axPoints[u] = std::make_unique<Tolva_ServerNode_OrientedNode>(Tolva_ServerNode_OrientedNode::kusClassID, 8501u + u);
            m_axPoints[u]->SetPosition({10.0f * static_cast<float>(u + 1), 0.0f, 0.0f});
            auLinks[u] = 8501u + u;
        }
        m_xZone->SetLinks(auLinks, 2);
        m_xRecord.m_xGuardZone = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{kuZone, 57}));
    }
    void TearDown() override
    {
        // Behaviours go first here too, while the points and the zone are still alive.
        ActionFixture::TearDown();
        m_axPoints[0].reset();
        m_axPoints[1].reset();
        m_xZone.reset();
    }
    // Looks under the fixture's main node, not a reloaded one, and gives null when no movement
    // child exists. Ask again after a state change instead of keeping the pointer.
    FakeMover* Mover() const
    {
        return static_cast<FakeMover*>(Kovo_Behaviour::GetChildWithType(m_pxNode, Kovo_Behaviour_Movement::kuTypeID, false));
    }
    unsigned int NumOccupied() const
    {
        return (m_axPoints[0]->IsOccupied() ? 1u : 0u) + (m_axPoints[1]->IsOccupied() ? 1u : 0u);
    }
    std::unique_ptr<Tolva_ServerNode_GuardZone> m_xZone;
    std::unique_ptr<Tolva_ServerNode_OrientedNode> m_axPoints[2];
    Kovo_BehaviourParams_BTA_UseGuardZone m_xRecord;
};

TEST_F(Kovo_Behaviour_BTA_GuardZoneTest, WalksBetweenFreePointsAndReleasesThem)
{
    auto* pxGuard = Make<Kovo_Behaviour_BTA_UseGuardZone>(101, &m_xRecord);
    ASSERT_TRUE(pxGuard->Activate());
    // It starts looking at once (an activation that only stored the zone
    // would never start), once a second.
    EXPECT_EQ(1, pxGuard->GetState());
    // States seen here: 0 stopped, 1 looking, 2 waiting at a point, 3 walking. 0.9 s is short of
    // the one-second look; 0.2 s more reaches 1.1 s.
    pxGuard->Update(0.9f);
    EXPECT_EQ(1, pxGuard->GetState());
    pxGuard->Update(0.2f);
    ASSERT_EQ(3, pxGuard->GetState());
    EXPECT_EQ(1u, NumOccupied());
    ASSERT_NE(nullptr, Mover());
    // Arrived: waits 5 s at the point, which stays taken, then walks on.
    Mover()->End(false);
    pxGuard->Update(0.1f);
    EXPECT_EQ(2, pxGuard->GetState());
    EXPECT_EQ(1u, NumOccupied());
    // The wait counts from the arrival, without the 0.1 s of the update that noticed it: 0.1 +
    // 4.95 would already be past 5 s. Another 0.1 s gives 5.05 s.
    pxGuard->Update(4.95f);
    EXPECT_EQ(2, pxGuard->GetState());
    pxGuard->Update(0.1f);
    EXPECT_EQ(3, pxGuard->GetState());
    // Still exactly one: the point left behind is released when the next is taken.
    EXPECT_EQ(1u, NumOccupied());
    // A failed walk releases the point and looks again.
    Mover()->End(true);
    pxGuard->Update(0.1f);
    EXPECT_EQ(1, pxGuard->GetState());
    EXPECT_EQ(0u, NumOccupied());
    // With every point taken by others it keeps looking once a second.
    m_axPoints[0]->SetIsOccupied(true);
    m_axPoints[1]->SetIsOccupied(true);
    for (int i = 0; i < 3; ++i)
        pxGuard->Update(1.01f);
    EXPECT_EQ(1, pxGuard->GetState());
    m_axPoints[1]->SetIsOccupied(false);
    // Only the second point is free now, so the choice is certain: guid 8502 at x = 20.
    pxGuard->Update(1.01f);
    ASSERT_EQ(3, pxGuard->GetState());
    EXPECT_EQ(8502u, pxGuard->GetGuardPointGuid());
    EXPECT_EQ(20.0f, m_xBrain.m_xMover.m_xLastTarget.x);
    // Deactivation releases the point and stops.
    pxGuard->Deactivate();
    // The point is asked directly because the test itself still holds the first one, so
    // NumOccupied would give 1.
    EXPECT_FALSE(m_axPoints[1]->IsOccupied());
    EXPECT_EQ(0, pxGuard->GetState());
    EXPECT_EQ(nullptr, Mover());
    EXPECT_FALSE(pxGuard->IsFinished());
}

TEST_F(Kovo_Behaviour_BTA_GuardZoneTest, ZoneValuesRecordsAndRestore)
{
    // No path to the point: back to looking, the point released.
    m_xBrain.m_xMover.m_bPathFound = false;
    auto* pxGuard = Make<Kovo_Behaviour_BTA_UseGuardZone>(101, &m_xRecord);
    ASSERT_TRUE(pxGuard->Activate());
    pxGuard->Update(1.1f);
    EXPECT_EQ(1, pxGuard->GetState());
    EXPECT_EQ(0u, NumOccupied());
    m_xBrain.m_xMover.m_bPathFound = true;
    // A zone that goes away stops the action without finishing it.
    m_xZone.reset();
    // The missing zone is noticed at the next look, hence a step of more than a second.
    pxGuard->Update(1.1f);
    EXPECT_EQ(0, pxGuard->GetState());
    EXPECT_FALSE(pxGuard->IsFinished());
    // An unresolved zone fails the activation.
    Kovo_BehaviourParams_BTA_UseGuardZone xUnset;
    pxGuard = Make<Kovo_Behaviour_BTA_UseGuardZone>(101, &xUnset);
    EXPECT_FALSE(pxGuard->Activate());
    EXPECT_TRUE(pxGuard->IsFinished() && pxGuard->HasFailed());
    // Record version 0 names the zone by guid.
    Tolva_Chunk_Memory_Stream xZero(256u);
    WriteRecordStart(xZero, 101, 0);
    xZero << kuZone;
    std::unique_ptr<Kovo_BehaviourParams> xZeroRead = ReadRecord(101, xZero);
    ASSERT_TRUE(xZeroRead);
    EXPECT_EQ(kuZone, static_cast<Kovo_BehaviourParams_BTA_UseGuardZone const&>(*xZeroRead)
                          .m_xGuardZone.GetValue()
                          .GetValuePointer<Tolva_GuidAndUserData>()
                          ->m_uGuid);
    // A node restored walking walks again to its point after the load.
    Tolva_Chunk_Memory_Stream xSaved(256u);
    WriteSavedStart(xSaved, 1);
    Literal(Tolva_Any_Type(1.0f)).WriteToChunkStream(xSaved);
    // State, zone guid, point guid. The zone was destroyed above, so the restored walk has to
    // manage with the point alone.
    xSaved << 3 << kuZone << 8501u;
    auto* pxRestored = static_cast<Kovo_Behaviour_BTA_UseGuardZone*>(ReloadFrom(101, xSaved));
    ASSERT_NE(nullptr, pxRestored);
    EXPECT_EQ(3, pxRestored->GetState());
    // Calls the base version on purpose: the action's own Activate would start looking afresh and
    // lose the restored state 3.
    pxRestored->Kovo_Behaviour::Activate();
    unsigned int const uRequests = m_xBrain.m_xMover.m_uPathRequests;
    pxRestored->PostLoadInitialise();
    EXPECT_EQ(3, pxRestored->GetState());
    // Exactly one new path request shows that the walk was started again, not merely remembered.
    EXPECT_EQ(uRequests + 1, m_xBrain.m_xMover.m_uPathRequests);
    EXPECT_TRUE(m_axPoints[0]->IsOccupied());
    pxRestored->Deactivate();
    EXPECT_FALSE(m_axPoints[0]->IsOccupied());
}

} // namespace kovo_behaviour_bta_usenodes_test
