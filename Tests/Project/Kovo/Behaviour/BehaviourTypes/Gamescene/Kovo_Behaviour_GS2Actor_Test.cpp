/*
 * Drives a gamescene actor through small networks of nodes, links and attractors, then checks its
 * state, its claims on those objects and its saved form. Objects are usually built first,
 * StartActor puts an actor on a node (or on none, with 999), and messages or frame updates move it
 * along. The child trees are scripted leaves that share one set of switches and counters,
 * m_xBrain.m_xLeaf, so a switch set there applies to whichever leaf runs next. Claims are recorded
 * under guid 7001, and getters give 999 once nothing is held. The last test goes through the
 * brain's own message handling instead of StartActor.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"

#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_TestGamescene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace kovo_behaviour_gs2actor_test
{

using kovo_test_gamescene::GamesceneFixture;
using kovo_test_gamescene::ScriptLeaf;
using GS2Actor = Kovo_Behaviour_GS2Actor;

// Adds only message numbers to the shared fixture. Send takes the number and the payload
// separately, so nothing ties the two together: 105 has to travel with Kovo_Msg_GS2_Use_Node, 206
// with a bare guid, while 100 and 207 go without data through SendEmpty.
class Kovo_Behaviour_GS2ActorTest : public GamesceneFixture
{
protected:
    static constexpr unsigned short kusPathfind = 58;
    static constexpr unsigned short kusDontStop = 66;
    static constexpr unsigned short kusTakeLink = 99;
    static constexpr unsigned short kusLeaveNode = 100;
    static constexpr unsigned short kusExit = 101;
    static constexpr unsigned short kusUseNode = 105;
    static constexpr unsigned short kusSetTree = 122;
    static constexpr unsigned short kusAttract = 206;
    static constexpr unsigned short kusStopAttracting = 207;
};

TEST_F(Kovo_Behaviour_GS2ActorTest, UseNodeStartsTheNodesTreeAndAnUnknownNodeFailsTheActor)
{
    auto* pxA = Node(100, {1, 0, 2}, kuLeafTree);
    // The second argument is the orient switch, which is why one teleport is already logged below
    // before any message is sent.
    GS2Actor* pxActor = StartActor(100, true);
    EXPECT_EQ(GS2Actor::STATE_AT_NODE, pxActor->GetState());
    EXPECT_EQ(100u, pxActor->GetCurrentObject());
    EXPECT_EQ(999u, pxActor->GetStartNode());
    ASSERT_NE(nullptr, pxActor->GetFirstChild());
    EXPECT_EQ(ScriptLeaf::kuTypeID, pxActor->GetFirstChild()->GetTypeID());
    EXPECT_TRUE(pxA->IsUsedBy(7001u));
    ASSERT_EQ(1u, m_xOwner.m_axTeleports.size()) << "the orient switch teleports onto the node";
    EXPECT_TRUE(GS2Actor::UsesObject(*pxActor, 100u));
    EXPECT_FALSE(GS2Actor::UsesObject(*pxActor, 101u));

    // The node in use again: nothing happens.
    Kovo_Behaviour* pxChild = pxActor->GetFirstChild();
    // Sent with orient on, so the unchanged teleport count shows that the check for the same node
    // comes before both the teleport and the tree start. Comparing the child pointer shows the
    // running tree was not restarted.
    EXPECT_TRUE(Send(kusUseNode, Kovo_Msg_GS2_Use_Node{100u, true, false, {0, 0}}));
    EXPECT_EQ(pxChild, pxActor->GetFirstChild());
    EXPECT_EQ(1u, m_xOwner.m_axTeleports.size());

    // No node 555 exists. Send still returns true, because the result says the message was taken,
    // not that it worked; the failure shows only in the actor's state and HasFailed.
    EXPECT_TRUE(Send(kusUseNode, Kovo_Msg_GS2_Use_Node{555u, false, false, {0, 0}}));
    EXPECT_EQ(GS2Actor::STATE_FINISHED, pxActor->GetState());
    EXPECT_TRUE(pxActor->IsFinished());
    EXPECT_TRUE(pxActor->HasFailed());
    EXPECT_FALSE(pxA->IsUsedBy(7001u)) << "the node is released on the way out";
    EXPECT_EQ(nullptr, pxActor->GetFirstChild());
}

TEST_F(Kovo_Behaviour_GS2ActorTest, UseNodeTakesEveryOrientByteButZeroAsOn)
{
    // The raw bytes of 105 as any sender leaves them: node 100, the orient
    // switch at byte 4, the second switch at byte 5.
    struct Case
    {
        unsigned char ucOrient;
        unsigned char ucSecond;
        bool bTeleport;
    };
    // The values 2 and 0x80 would be missed by a comparison with 1, and 0x80 also by a test of the
    // lowest bit. The row {0, 0xFF} shows that the second switch alone causes no teleport.
    Case const axCases[] = {{0, 0, false}, {0, 0xFF, false}, {1, 0, true}, {2, 0x7F, true}, {0x80, 1, true}, {0xFF, 0xFF, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.ucOrient));
        Node(100, {1, 0, 2}, kuLeafTree);
        // Each case needs an actor that is not yet at node 100, since using a node already in use
        // does nothing and the teleport count would stay 0 for every byte.
        GS2Actor* pxActor = StartActor(999u);
        // The log is shared by all cases, so it is emptied to make the count below belong to this
        // one message.
        m_xOwner.m_axTeleports.clear();
        // The bytes 100, 0, 0, 0 read as guid 100 on a little-endian machine. The last two bytes
        // are padding and are deliberately not zero, so the handler may not depend on their value.
        unsigned char const aucPayload[8] = {100, 0, 0, 0, rxCase.ucOrient, rxCase.ucSecond, 0xEE, 0xEE};
        EXPECT_TRUE(Send(kusUseNode, aucPayload));
        EXPECT_EQ(GS2Actor::STATE_AT_NODE, pxActor->GetState());
        EXPECT_EQ(rxCase.bTeleport ? 1u : 0u, m_xOwner.m_axTeleports.size());
    }
}

TEST_F(Kovo_Behaviour_GS2ActorTest, SkipNextNodeStartsNoTreeTakesALinkAtOnceAndIsClearedOnLeaving)
{
    auto* pxA = Node(100, {0, 0, 0});
    auto* pxB = Node(101, {3, 0, 0}, kuLeafTree);
    auto* pxLink = Link(200, pxA, pxB);
    GS2Actor* pxActor = StartActor(999u);
    pxActor->SetStartNode(999u, false);
    // Action 0 sets the one-time skip. It must arrive before the use message, because it is on
    // reaching the node that the actor decides whether to start a tree.
    EXPECT_TRUE(Send(kusDontStop, Kovo_Msg_GS2_Dont_Stop_At_Node{0, 999u}));
    EXPECT_TRUE(pxActor->GetSkipNextNode());
    EXPECT_TRUE(Send(kusUseNode, Kovo_Msg_GS2_Use_Node{100u, false, false, {0, 0}}));
    EXPECT_EQ(nullptr, pxActor->GetFirstChild()) << "skip-next starts no tree";
    EXPECT_EQ(0u, m_xBrain.m_xLeaf.m_uActivations);

    // With no child to wait for, a single update goes straight to the link choice. Activations go
    // from 0 to 1, so the one start counted is the link's tree and node A never ran any.
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::STATE_ON_LINK, pxActor->GetState());
    EXPECT_EQ(200u, pxActor->GetCurrentObject());
    EXPECT_FALSE(pxActor->GetSkipNextNode());
    // Entering the link makes two claims: the link gets an occupier, and the node at its far end
    // counts one more actor on its way. Whatever ends the trip early has to undo both.
    EXPECT_EQ(1u, pxB->GetNumOnTheirWay());
    EXPECT_EQ(7001u, pxLink->GetOccupierGuid());
    EXPECT_EQ(1u, m_xBrain.m_xLeaf.m_uActivations) << "the link's tree runs";
}

TEST_F(Kovo_Behaviour_GS2ActorTest, ARouteOffTheNodeIsDroppedAndThePreferredLinkTaken)
{
    auto* pxA = Node(100, {0, 0, 0});
    auto* pxB = Node(101, {3, 0, 0});
    auto* pxC = Node(102, {0, 0, 3});
    auto* pxD = Node(103, {6, 0, 0});
    Link(200, pxA, pxB);
    Link(201, pxA, pxC);
    Link(202, pxB, pxD);
    GS2Actor* pxActor = StartActor(100u);
    // A route from A to D runs over 200 then 202.
    EXPECT_TRUE(Send(kusPathfind, Kovo_Msg_GS2_Pathfind_To_Node{103u}));
    EXPECT_EQ((std::vector<unsigned int>{200u, 202u}), Guids(pxActor->GetRoute()));

    unsigned int uLink = 0;
    // Called directly, so the actor itself stays at node 100. The choice uses up the head of the
    // route: {200, 202} gives 200 and leaves {202}.
    EXPECT_EQ(GS2Actor::LINK_CHOSEN, pxActor->ChooseLinkToTake(100u, uLink));
    EXPECT_EQ(200u, uLink);
    EXPECT_EQ((std::vector<unsigned int>{202u}), Guids(pxActor->GetRoute()));

    // 202 is not a link of A: the route goes, the preferred link is taken.
    EXPECT_TRUE(Send(kusTakeLink, Kovo_Msg_GS2_Take_Link{201u}));
    EXPECT_EQ(GS2Actor::LINK_CHOSEN, pxActor->ChooseLinkToTake(100u, uLink));
    EXPECT_EQ(201u, uLink);
    EXPECT_TRUE(pxActor->GetRoute().IsEmpty());
    EXPECT_TRUE(pxActor->GetPreferredLinks().IsEmpty());

    // The two results need to stay distinct: 555 is not a node at all, while 103 is a node with no
    // outgoing link. A missing node is a failure, but a node without links ends the gamescene
    // successfully.
    EXPECT_EQ(GS2Actor::LINK_FAILED, pxActor->ChooseLinkToTake(555u, uLink));
    EXPECT_EQ(GS2Actor::LINK_NODE_HAS_NONE, pxActor->ChooseLinkToTake(103u, uLink));
}

TEST_F(Kovo_Behaviour_GS2ActorTest, LinkChoiceByWeightAvailabilityAndSelectability)
{
    auto* pxA = Node(100, {0, 0, 0});
    auto* pxB = Node(101, {3, 0, 0});
    auto* pxFirst = Link(200, pxA, pxB);
    auto* pxSecond = Link(201, pxA, pxB);
    GS2Actor* pxActor = StartActor(999u);
    unsigned int uLink = 0;

    struct Case
    {
        char const* m_pszName;
        std::vector<float> m_afWeights;
        bool m_bWeighted;
        unsigned int m_uExpected; // 0: either
    };
    Case const axCases[] = {
        {"weights 1 and 0 always give the first", {1.0f, 0.0f}, true, 200u},
        {"weights 0 and 1 always give the second", {0.0f, 1.0f}, true, 201u},
        {"weights all 0: uniform", {0.0f, 0.0f}, true, 0u},
        {"unweighted node: uniform", {1.0f, 0.0f}, false, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        pxA->SetLinkWeights(rxCase.m_afWeights);
        pxA->SetOptions(rxCase.m_bWeighted ? Tolva_ServerNode_GS2Node::kuOptionWeightedLinks : 0u);
        std::vector<unsigned int> auSeen(2, 0);
        // With even, independent draws, the chance that one of the two links never appears in 64
        // tries is 2 * 0.5^64, about 1 in 9 * 10^18, so the uniform cases do not fail by luck.
        for (int i = 0; i < 64; ++i)
        {
            // This has to be an ASSERT, because uLink becomes an index next. A failed choice can
            // leave 999 in it, and 999 - 200 = 799 would write far past the two counters.
            ASSERT_EQ(GS2Actor::LINK_CHOSEN, pxActor->ChooseLinkToTake(100u, uLink)) << rxCase.m_pszName;
            ++auSeen[uLink - 200u];
        }
        if (rxCase.m_uExpected)
            EXPECT_EQ(64u, auSeen[rxCase.m_uExpected - 200u]) << rxCase.m_pszName;
        else
            EXPECT_TRUE(auSeen[0] > 0 && auSeen[1] > 0) << rxCase.m_pszName;
    }

    pxA->SetOptions(0);
    pxFirst->SetSelectable(false);
    EXPECT_EQ(GS2Actor::LINK_CHOSEN, pxActor->ChooseLinkToTake(100u, uLink));
    EXPECT_EQ(201u, uLink) << "an unselectable link is no candidate";
    // Guid 999999 stands in for another traveller. With 200 unselectable and 201 occupied, links
    // exist but none can be taken, and the out parameter is set to 999 instead of keeping the
    // earlier 201.
    pxSecond->EnterSpline(999999u);
    EXPECT_EQ(GS2Actor::LINK_NONE_AVAILABLE, pxActor->ChooseLinkToTake(100u, uLink));
    EXPECT_EQ(999u, uLink);
}

TEST_F(Kovo_Behaviour_GS2ActorTest, WithNoAvailableLinkTheActorWaitsAndTriesEveryFrame)
{
    auto* pxA = Node(100, {0, 0, 0});
    auto* pxB = Node(101, {3, 0, 0});
    auto* pxLink = Link(200, pxA, pxB);
    pxLink->EnterSpline(999999u);
    GS2Actor* pxActor = StartActor(100u);
    pxActor->DoPerFrameUpdate(0.1f); // the node has no tree: straight to the link choice
    EXPECT_EQ(GS2Actor::STATE_AT_NODE, pxActor->GetState());
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::STATE_AT_NODE, pxActor->GetState());
    // Nothing notifies the actor that the link is free. It leaves only because each update repeats
    // the choice, so the very next frame must put it on the link.
    pxLink->ExitSpline(999999u, false);
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::STATE_ON_LINK, pxActor->GetState());
}

TEST_F(Kovo_Behaviour_GS2ActorTest, AZeroTimeLinkCycleStopsAfter32ChangesAFrame)
{
    // Both nodes finish at once and both links end at once: without the
    // bound the frame would cycle for ever.
    auto* pxA = Node(100, {0, 0, 0}, kuLeafTree);
    auto* pxB = Node(101, {3, 0, 0}, kuLeafTree);
    Link(200, pxA, pxB);
    Link(201, pxB, pxA);
    // Must be set before StartActor, so that the first tree of node A also ends as soon as it
    // starts.
    m_xBrain.m_xLeaf.m_bFinishOnActivate = true;
    GS2Actor* pxActor = StartActor(100u);
    // Taken after the start, so the first activation of node A is not counted. Each later state
    // change starts exactly one leaf, which lets activations stand for changes: 200, B, 201, A is
    // 4 per lap, so 32 changes make 8 laps.
    unsigned int const uBefore = m_xBrain.m_xLeaf.m_uActivations;
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::kuMaxStateChangesPerFrame, m_xBrain.m_xLeaf.m_uActivations - uBefore);
    EXPECT_FALSE(pxActor->IsFinished());
    pxActor->DoPerFrameUpdate(0.1f);
    // The bound only pauses the cycle. The count of changes starts again with each update, so the
    // total is 64 after two frames and the actor is still alive.
    EXPECT_EQ(2 * GS2Actor::kuMaxStateChangesPerFrame, m_xBrain.m_xLeaf.m_uActivations - uBefore) << "and goes on next frame";
}

TEST_F(Kovo_Behaviour_GS2ActorTest, TheFinishedChildsLeftOverTimeGoesToTheNextChild)
{
    auto* pxA = Node(100, {0, 0, 0}, kuLeafTree);
    auto* pxB = Node(101, {3, 0, 0});
    Link(200, pxA, pxB);
    GS2Actor* pxActor = StartActor(100u);
    static_cast<ScriptLeaf*>(pxActor->GetFirstChild())->End();
    m_xBrain.m_xLeaf.m_fRemaining = 0.04f;
    // Cleared so that index 0 is the old leaf's update in this frame and index 1 the link's tree.
    // The new tree gets 0.04, not the full 0.1, so no frame time is spent twice.
    m_xBrain.m_xLeaf.m_afUpdates.clear();
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::STATE_ON_LINK, pxActor->GetState());
    // The old child's own update, then the link's tree with the left-over time.
    ASSERT_EQ(2u, m_xBrain.m_xLeaf.m_afUpdates.size());
    EXPECT_FLOAT_EQ(0.04f, m_xBrain.m_xLeaf.m_afUpdates[1]);

    // A child that asks to leave the gamescene ends the actor successfully.
    m_xBrain.m_xLeaf.m_bExitGamescene = true;
    static_cast<ScriptLeaf*>(pxActor->GetFirstChild())->End();
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::STATE_FINISHED, pxActor->GetState());
    EXPECT_FALSE(pxActor->HasFailed());
    // The actor was on link 200 towards B when it ended, so the count B received on entry has to
    // be taken back although the actor never arrived.
    EXPECT_EQ(0u, pxB->GetNumOnTheirWay());
}

TEST_F(Kovo_Behaviour_GS2ActorTest, MessagesOfLeavingSkippingAndAttracting)
{
    auto* pxA = Node(100, {0, 0, 0}, kuLeafTree);
    GS2Actor* pxActor = StartActor(999u);
    EXPECT_TRUE(SendEmpty(kusLeaveNode));
    EXPECT_FALSE(pxActor->IsLeaveRequested()) << "outside state 2 the request is cleared";
    // Action 2 adds a node to the pass-through list, but 999 is not stored; action 1 leaves the
    // list as it is. Action 3 then empties the list and leaves skip-all off, so the list goes
    // {100}, {100}, {100}, {}.
    EXPECT_TRUE(Send(kusDontStop, Kovo_Msg_GS2_Dont_Stop_At_Node{2, 100u}));
    EXPECT_TRUE(Send(kusDontStop, Kovo_Msg_GS2_Dont_Stop_At_Node{2, 999u}));
    EXPECT_TRUE(Send(kusDontStop, Kovo_Msg_GS2_Dont_Stop_At_Node{1, 999u}));
    EXPECT_EQ((std::vector<unsigned int>{100u}), Guids(pxActor->GetPassThroughNodes()));
    EXPECT_TRUE(Send(kusDontStop, Kovo_Msg_GS2_Dont_Stop_At_Node{3, 999u}));
    EXPECT_TRUE(pxActor->GetPassThroughNodes().IsEmpty());
    EXPECT_FALSE(pxActor->GetSkipAllNodes());
    // False means the actor does not know the message. True does not promise an effect: 207 just
    // below returns true and changes nothing.
    EXPECT_FALSE(SendEmpty(55)) << "not a gamescene message";

    // Stop attracting outside state 1 does nothing; attract only from 0.
    EXPECT_TRUE(SendEmpty(kusStopAttracting));
    EXPECT_EQ(GS2Actor::STATE_NONE, pxActor->GetState());
    auto* pxAttractor = Attractor(300, {5, 0, 0}, kuLeafTree);
    // The attractor keeps both the attracted guid and a count of actors on their way. Stopping
    // ends the actor and must reset both.
    EXPECT_TRUE(Send(kusAttract, 300u));
    EXPECT_EQ(GS2Actor::STATE_MOVING_TO_ATTRACTOR, pxActor->GetState());
    EXPECT_EQ(7001u, pxAttractor->GetAttractedGuid());
    EXPECT_EQ(1u, pxAttractor->GetNumOnTheirWay());
    EXPECT_TRUE(SendEmpty(kusStopAttracting));
    EXPECT_EQ(GS2Actor::STATE_FINISHED, pxActor->GetState());
    EXPECT_EQ(999u, pxAttractor->GetAttractedGuid());
    EXPECT_EQ(0u, pxAttractor->GetNumOnTheirWay());

    // At a node: the leave request ends a terminable child and moves on.
    GS2Actor* pxSecond = StartActor(100u);
    // At a node the request is kept, unlike the one sent without a node above. It is only recorded
    // here; the next update ends the child and looks for a link.
    EXPECT_TRUE(SendEmpty(kusLeaveNode));
    EXPECT_TRUE(pxSecond->IsLeaveRequested());
    pxSecond->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(GS2Actor::STATE_FINISHED, pxSecond->GetState()) << "a node without links ends the gamescene";
    EXPECT_FALSE(pxSecond->HasFailed());
    EXPECT_FALSE(pxA->IsUsedBy(7001u));
}

TEST_F(Kovo_Behaviour_GS2ActorTest, ASetTreeMessageWaitsForTheChildAndReplacesItOnce)
{
    constexpr unsigned int kuOtherTree = 0x77u;
    // The second tree uses the same leaf type, so its activations and terminate requests land in
    // the same counters as those of the first.
    AddTree(kuOtherTree, new Kovo_BehaviourParams(ScriptLeaf::kuTypeID));
    Node(100, {0, 0, 0}, kuLeafTree);
    GS2Actor* pxActor = StartActor(100u);
    Kovo_Behaviour* pxFirst = pxActor->GetFirstChild();
    // A child that refuses to end forces the new tree to wait as pending. The message itself asks
    // once and the update asks again, hence 1 and then 2 requests, with the old child still in
    // place.
    m_xBrain.m_xLeaf.m_bCanTerminate = false;
    EXPECT_TRUE(Send(kusSetTree, Kovo_Msg_BT_Set_Behaviour_Tree{0, kuOtherTree}));
    EXPECT_EQ(kuOtherTree, pxActor->GetPendingTree());
    EXPECT_EQ(1u, m_xBrain.m_xLeaf.m_uTerminateRequests);
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(pxFirst, pxActor->GetFirstChild()) << "still not terminable";
    EXPECT_EQ(2u, m_xBrain.m_xLeaf.m_uTerminateRequests);

    m_xBrain.m_xLeaf.m_bCanTerminate = true;
    unsigned int const uActivations = m_xBrain.m_xLeaf.m_uActivations;
    pxActor->DoPerFrameUpdate(0.1f);
    // The pending tree must be cleared once it has started. If it stayed set, the next update
    // would replace the new child again and activations would rise by 2 instead of 1.
    EXPECT_EQ(0u, pxActor->GetPendingTree());
    EXPECT_EQ(uActivations + 1, m_xBrain.m_xLeaf.m_uActivations);
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(uActivations + 1, m_xBrain.m_xLeaf.m_uActivations) << "replaced once, not again";

    // An unknown tree changes nothing.
    Kovo_Behaviour* pxNow = pxActor->GetFirstChild();
    // Tree 0x999 was never added. The child may terminate at this point, so its survival shows
    // that the tree is looked up before the running child is given up.
    EXPECT_TRUE(Send(kusSetTree, Kovo_Msg_BT_Set_Behaviour_Tree{0, 0x999u}));
    EXPECT_EQ(pxNow, pxActor->GetFirstChild());
}

TEST_F(Kovo_Behaviour_GS2ActorTest, ExitGamesceneAndDeactivationReleaseTheNetwork)
{
    auto* pxA = Node(100, {0, 0, 0});
    auto* pxB = Node(101, {3, 0, 0});
    auto* pxLink = Link(200, pxA, pxB);
    GS2Actor* pxActor = StartActor(100u);
    pxActor->DoPerFrameUpdate(0.1f);
    ASSERT_EQ(GS2Actor::STATE_ON_LINK, pxActor->GetState());
    EXPECT_TRUE(Send(kusExit, Kovo_Msg_GS2_ExitGamescene{false}));
    EXPECT_EQ(GS2Actor::STATE_FINISHED, pxActor->GetState());
    EXPECT_EQ(999u, pxLink->GetOccupierGuid());
    EXPECT_EQ(0u, pxB->GetNumOnTheirWay());

    GS2Actor* pxSecond = StartActor(100u);
    // Two actors were started in this test, yet the brain counts 1, so the first is no longer
    // registered.
    EXPECT_EQ(2u, m_xBrain.GetNumGS2ActorBehaviours() + 1u) << "one actor registered";
    // Deactivated without an exit message, so this path has to release the node on its own, turn
    // collisions back on and forget the current object.
    pxSecond->DoDeactivate();
    EXPECT_FALSE(pxA->IsUsedBy(7001u));
    EXPECT_TRUE(m_xOwner.m_abCollisions.back());
    EXPECT_EQ(999u, pxSecond->GetCurrentObject());
}

TEST_F(Kovo_Behaviour_GS2ActorTest, SaveRecordsOfVersions12To6)
{
    GS2Actor* pxActor = StartActor(999u);
    // New preferred links go to the front: 201 and then 202 gives {202, 201}. The read copy below
    // must keep that order, since it decides which link is tried first.
    EXPECT_TRUE(Send(kusTakeLink, Kovo_Msg_GS2_Take_Link{201u}));
    EXPECT_TRUE(Send(kusTakeLink, Kovo_Msg_GS2_Take_Link{202u}));
    EXPECT_TRUE(Send(kusDontStop, Kovo_Msg_GS2_Dont_Stop_At_Node{2, 100u}));
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxActor->WriteToChunkStream(xOut);
    {
        Kovo_Brain xBrain;
        Kovo_Behaviour* pxCopy = xBrain.CreateBehaviour(GS2Actor::kuTypeID);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(pxCopy->ReadFromChunkStream(xIn));
        // Equal positions show that reading consumed exactly the bytes written; one field too many
        // or too few would shift everything stored after this record.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        auto* pxRead = static_cast<GS2Actor*>(pxCopy);
        EXPECT_EQ((std::vector<unsigned int>{202u, 201u}), Guids(pxRead->GetPreferredLinks()));
        EXPECT_EQ((std::vector<unsigned int>{100u}), Guids(pxRead->GetPassThroughNodes()));
        xBrain.DestroyBehaviour(pxCopy);
    }

    struct Case
    {
        char const* m_pszName;
        unsigned int m_uVersion;
        std::vector<unsigned int> m_auWords; // after state and leave
        unsigned int m_uStart;
        unsigned int m_uCurrent;
    };
    // The layouts differ in the words before the lists. Versions 11, 10 and 6 carry a start node
    // and a current object, while 9 and 7 carry only the current one, so their start node must
    // come back as 999.
    Case const axCases[] = {
        {"version 11", 11, {}, 41u, 42u},
        {"version 10", 10, {}, 41u, 42u},
        {"version 9", 9, {}, 999u, 42u},
        {"version 7 skips 16 bytes", 7, {}, 999u, 42u},
        {"version 6 skips 16 bytes", 6, {}, 41u, 42u},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        // The literal types matter, since operator<< is chosen by type: 2 goes out as an int, 0u
        // as an unsigned int and false as a bool.
        xOld << rxCase.m_uVersion << Kovo_Behaviour::kuRecordVersion << 0u << 2 << false;
        if (rxCase.m_uVersion == 11)
            xOld << true << 41u << 42u;
        else if (rxCase.m_uVersion == 10 || rxCase.m_uVersion == 6)
            xOld << 41u << 42u;
        else
            xOld << 42u;
        // Four words make the 16 bytes to skip. They are not zero, so a reader that failed to skip
        // them would take 1 as the list count and 2 as the link, giving {2} instead of {77}.
        if (rxCase.m_uVersion <= 7)
            xOld << 1u << 2u << 3u << 4u;
        xOld << 1u << 77u << false << true << 0u << 0u;
        Kovo_Brain xBrain;
        Kovo_Behaviour* pxCopy = xBrain.CreateBehaviour(GS2Actor::kuTypeID);
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        EXPECT_TRUE(pxCopy->ReadFromChunkStream(xIn)) << rxCase.m_pszName;
        EXPECT_EQ(xOld.GetPosition(), xIn.GetPosition()) << rxCase.m_pszName;
        auto* pxRead = static_cast<GS2Actor*>(pxCopy);
        EXPECT_EQ(rxCase.m_uStart, pxRead->GetStartNode()) << rxCase.m_pszName;
        EXPECT_EQ(rxCase.m_uCurrent, pxRead->GetCurrentObject()) << rxCase.m_pszName;
        EXPECT_EQ((std::vector<unsigned int>{77u}), Guids(pxRead->GetPreferredLinks())) << rxCase.m_pszName;
        EXPECT_TRUE(pxRead->GetSkipAllNodes()) << rxCase.m_pszName;
        xBrain.DestroyBehaviour(pxCopy);
    }

    // A list count past the bytes left is refused, and nothing is taken.
    Tolva_Chunk_Memory_Stream xBad(64u);
    // The count asks for 100000000 entries with a single word left, so it must be checked against
    // the remaining bytes before it is used. State 2 comes earlier in the stream, yet the actor
    // must still report STATE_NONE, so values read before the failure may not stick.
    xBad << 12u << Kovo_Behaviour::kuRecordVersion << 0u << 2 << false << true << 41u << 42u << 0u << 100000000u << 5u;
    Kovo_Brain xBrain;
    Kovo_Behaviour* pxCopy = xBrain.CreateBehaviour(GS2Actor::kuTypeID);
    Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), xBad.GetPosition());
    EXPECT_FALSE(pxCopy->ReadFromChunkStream(xIn));
    EXPECT_EQ(GS2Actor::STATE_NONE, static_cast<GS2Actor*>(pxCopy)->GetState());
    xBrain.DestroyBehaviour(pxCopy);
}

TEST_F(Kovo_Behaviour_GS2ActorTest, TheBrainPushesAnActorForUseNodeAndPopsItWhenTheGamesceneEnds)
{
    auto* pxA = Node(100, {0, 0, 0}, kuLeafTree);
    m_xBrain.OnActivate();
    Kovo_Msg_GS2_Use_Node xUse{100u, false, false, {0, 0}};
    Tolva_Message xMessage;
    xMessage.usMsgID = kusUseNode;
    xMessage.uDataSize = sizeof xUse;
    // The message holds only a pointer to the payload, so xUse has to stay alive until
    // DoHandleMessage returns. The same message object is later pointed at xExit, with number,
    // size and pointer changed together.
    xMessage.pData = &xUse;
    EXPECT_TRUE(m_xBrain.DoHandleMessage(&xMessage));
    ASSERT_EQ(1u, m_xBrain.GetNumStackedBehaviours());
    EXPECT_EQ(GS2Actor::kuTypeID, m_xBrain.GetTopBehaviour()->GetTypeID());
    EXPECT_TRUE(m_xBrain.IsOnGamescene());
    // The brain asks the actor type about its objects through this function pointer. It is set on
    // the class, not on one brain, so it is reset right after use to keep it from reaching other
    // tests.
    Kovo_Brain::SetGS2ActorUsesObject(&GS2Actor::UsesObject);
    EXPECT_TRUE(m_xBrain.IsOnThisGS2Object(100u));
    Kovo_Brain::Test_Reset();
    EXPECT_TRUE(pxA->IsUsedBy(7001u));
    // An update while the node's tree is still running must leave the actor on the stack; only a
    // finished actor is popped.
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(1u, m_xBrain.GetNumStackedBehaviours());

    Kovo_Msg_GS2_ExitGamescene xExit{false};
    xMessage.usMsgID = kusExit;
    xMessage.uDataSize = sizeof xExit;
    xMessage.pData = &xExit;
    EXPECT_TRUE(m_xBrain.DoHandleMessage(&xMessage));
    // The exit message finishes the actor, and this update gives the brain its chance to notice
    // and pop it. By then the node must be released too.
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(0u, m_xBrain.GetNumStackedBehaviours()) << "the finished actor is popped";
    EXPECT_FALSE(m_xBrain.IsOnGamescene());
    EXPECT_FALSE(pxA->IsUsedBy(7001u));
    m_xBrain.OnDeactivate();
}

} // namespace kovo_behaviour_gs2actor_test
