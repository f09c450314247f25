/*
 * Runs the node and en-route behaviours of a gamescene under an actor and checks their states,
 * what they do to the owner, and how their records are read and written. Most tests register a
 * tree under an id, place nodes or attractors carrying that id, and start the actor, whose first
 * child is then the behaviour under test. Time passes only through the seconds given to
 * DoPerFrameUpdate, while the fake brain and owner keep the pushed physics types, velocities,
 * teleports and path requests for the checks. The record tests need no actor and work on streams
 * and messages directly.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"

#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_TestGamescene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace kovo_behaviour_gs2node_test
{

using kovo_test_gamescene::GamesceneFixture;
using NodeBehaviour = Kovo_Behaviour_GS2Node;
using EnRoute = Kovo_Behaviour_GS2AttractorEnRoute;
using NodeRecord = Kovo_BehaviourParams_GS2Node;
using EnRouteRecord = Kovo_BehaviourParams_GS2AttractorEnRoute;

class Kovo_Behaviour_GS2NodeTest : public GamesceneFixture
{
protected:
    // The same id goes to AddTree and to Node or Attractor; that match is what makes the tree run
    // when the actor gets there.
    static constexpr unsigned int kuNodeTree = 0x40DEu;
    static constexpr unsigned int kuEnRouteTree = 0xE4u;

    // A node tree of one node record; the record stays the tree's.
    NodeRecord* AddNodeTree(int iExit, bool bStop = true)
    {
        // Tests go on editing the returned record after AddTree. That works because its values are
        // taken when the actor reaches the node, so an edit shows from the next StartActor on.
        auto* pxRecord = new NodeRecord();
        pxRecord->m_bStopAtNode = bStop;
        pxRecord->m_iExitCondition = iExit;
        AddTree(kuNodeTree, pxRecord);
        return pxRecord;
    }
    // The cast is unchecked, so it holds only while the root's first child really is a node
    // behaviour. Once the actor may have left the node, the tests ask the actor for its state
    // instead.
    NodeBehaviour* NodeChild() const { return static_cast<NodeBehaviour*>(m_pxRoot->GetFirstChild()); }
    EnRoute* EnRouteChild() const { return static_cast<EnRoute*>(m_pxRoot->GetFirstChild()); }
};

TEST_F(Kovo_Behaviour_GS2NodeTest, ANodeThatDoesNotStopFinishesAtOnceAndTheActorMovesOn)
{
    // EXIT_NEVER rules out the exit condition as the cause, so only the cleared stop flag can
    // finish the node.
    AddNodeTree(NodeBehaviour::EXIT_NEVER, false);
    auto* pxA = Node(100, {0, 0, 0}, kuNodeTree);
    auto* pxB = Node(101, {3, 0, 0});
    Link(200, pxA, pxB);
    Kovo_Behaviour_GS2Actor* pxActor = StartActor(100u);
    ASSERT_NE(nullptr, NodeChild());
    // The node is done as soon as the start is over, but the actor acts on it only in its next
    // update. The child is therefore still there to be looked at.
    EXPECT_EQ(NodeBehaviour::STATE_DONE, NodeChild()->GetState());
    EXPECT_TRUE(NodeChild()->IsFinished());
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_ON_LINK, pxActor->GetState());
}

TEST_F(Kovo_Behaviour_GS2NodeTest, TimerExitWithMinimum2AndMaximum1WaitsExactly2Seconds)
{
    NodeRecord* pxRecord = AddNodeTree(NodeBehaviour::EXIT_TIMER);
    // The range is reversed on purpose: with a minimum of 2 and a maximum of 1 the timer must be
    // the minimum, not a value between the two.
    pxRecord->m_fMinTime = 2.0f;
    pxRecord->m_fMaxTime = 1.0f;
    Node(100, {0, 0, 0}, kuNodeTree);
    Kovo_Behaviour_GS2Actor* pxActor = StartActor(100u);
    ASSERT_NE(nullptr, NodeChild());
    EXPECT_FLOAT_EQ(2.0f, NodeChild()->GetTimer());
    // Three updates of 0.5 s make 1.5 s, short of 2; the fourth reaches exactly 2.0 and must
    // already end the wait. Halves are exact in binary, so no rounding error blurs the limit.
    for (int i = 0; i < 3; ++i)
        pxActor->DoPerFrameUpdate(0.5f);
    EXPECT_EQ(NodeBehaviour::STATE_AT_NODE, NodeChild()->GetState());
    pxActor->DoPerFrameUpdate(0.5f);
    EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_FINISHED, pxActor->GetState()) << "2 s: the node (without links) is left";
}

TEST_F(Kovo_Behaviour_GS2NodeTest, ArrivalPlacesTheOwnerAndHoldsThePhysicsType)
{
    NodeRecord* pxRecord = AddNodeTree(NodeBehaviour::EXIT_ANIMATION_FINISHED);
    pxRecord->m_uAnimSequence = 0x5E0u;
    auto* pxA = Node(100, {1, 2, 3}, kuNodeTree);
    pxA->SetOptions(Tolva_ServerNode_GS2Node::kuOptionCollisions);
    // The exit condition asks the brain whether the sequence has ended. Holding the answer at
    // false keeps the actor at the node until the test flips it.
    m_xBrain.m_bSequenceFinished = false;
    Kovo_Behaviour_GS2Actor* pxActor = StartActor(100u);
    // The owner has type 3 while the node holds it and gets 4 back once the node's push is popped.
    EXPECT_EQ(3, m_xOwner.m_iPhysicsType);
    ASSERT_FALSE(m_xOwner.m_abCollisions.empty());
    EXPECT_TRUE(m_xOwner.m_abCollisions.back());
    EXPECT_TRUE(m_xBrain.m_auSequencesPlayed.empty()) << "the same sequence still plays: not restarted";
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(NodeBehaviour::STATE_AT_NODE, NodeChild()->GetState());
    m_xBrain.m_bSequenceFinished = true;
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_FINISHED, pxActor->GetState());
    EXPECT_EQ(4, m_xOwner.m_iPhysicsType) << "popped with the node's tree";

    // Neither template nor sequence: exit condition 2 never holds by itself.
    pxRecord->m_uAnimSequence = 0;
    pxRecord->m_bNodePhysicsType = false;
    // The tree still holds the edited record, so a second start is enough to apply it. From here
    // on pxActor belongs to the first start, and the updates go through m_pxRoot.
    StartActor(100u);
    for (int i = 0; i < 5; ++i)
        m_pxRoot->DoPerFrameUpdate(1.0f);
    EXPECT_EQ(NodeBehaviour::STATE_AT_NODE, NodeChild()->GetState());
}

TEST_F(Kovo_Behaviour_GS2NodeTest, PausingGivesThePhysicsTypeBackAndResumingTakesItAgain)
{
    NodeRecord* pxRecord = AddNodeTree(NodeBehaviour::EXIT_NEVER);
    pxRecord->m_bNodePhysicsType = true;
    Node(100, {0, 0, 0}, kuNodeTree);
    StartActor(100u);
    EXPECT_EQ(3, m_xOwner.m_iPhysicsType);
    // Pause and unpause go to the child directly, so what changes the type is the node's own pop
    // and push: 3, then 4, then 3 again.
    NodeChild()->DoPause();
    EXPECT_EQ(4, m_xOwner.m_iPhysicsType);
    NodeChild()->DoUnpause();
    EXPECT_EQ(3, m_xOwner.m_iPhysicsType);
    // One entry, not two: if the pause did not pop what the activation pushed, resuming would
    // stack a second type and the deactivation below would leave one behind.
    EXPECT_EQ(1u, m_xBrain.GetNumPushedPhysicsObjectTypes());
    m_pxRoot->DoDeactivate();
    EXPECT_EQ(4, m_xOwner.m_iPhysicsType);
    EXPECT_EQ(0u, m_xBrain.GetNumPushedPhysicsObjectTypes());
}

TEST_F(Kovo_Behaviour_GS2NodeTest, FreeLinkExitWaitsForAFreeEndNodeAndNamesTheLink)
{
    AddNodeTree(NodeBehaviour::EXIT_FREE_LINK);
    auto* pxA = Node(100, {0, 0, 0}, kuNodeTree);
    auto* pxB = Node(101, {3, 0, 0});
    Link(200, pxA, pxB);
    pxB->EnterNode(888u); // occupied
    // The preferred link, known before the actor reaches the node, becomes
    // the node's next link.
    Kovo_Behaviour_GS2Actor* pxActor = StartActor(999u);
    // No node has the guid 999, so the actor starts without a place and is led by messages. The
    // link has to be sent before the node, because the node takes over the preferred link when it
    // starts.
    EXPECT_TRUE(Send(99, Kovo_Msg_GS2_Take_Link{200u}));
    EXPECT_TRUE(Send(105, Kovo_Msg_GS2_Use_Node{100u, false, false, {0, 0}}));
    ASSERT_NE(nullptr, NodeChild());
    EXPECT_TRUE(NodeChild()->HasNextGuidControl());
    EXPECT_EQ(200u, NodeChild()->GetNextGamesceneEntityGuid());
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_AT_NODE, pxActor->GetState()) << "no free node yet";
    pxB->ExitNode(888u, false);
    // Added before the next update, so the actor never sees B free in between. This separates the
    // two reasons to wait: an occupant, and somebody still on the way.
    pxB->AddOnTheirWay();
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_AT_NODE, pxActor->GetState()) << "somebody is on the way";
    pxB->RemoveOnTheirWay();
    pxActor->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_ON_LINK, pxActor->GetState());
    EXPECT_EQ(200u, pxActor->GetCurrentObject());
}

TEST_F(Kovo_Behaviour_GS2NodeTest, ExitAndAnimationChangeMessages)
{
    AddNodeTree(NodeBehaviour::EXIT_NEVER);
    Node(100, {0, 0, 0}, kuNodeTree);
    StartActor(100u);
    // Gives the owner a velocity that could be handed over on exit; without it the empty velocity
    // list at the end would prove nothing.
    m_xOwner.m_bHasAnimVelocity = true;
    m_xOwner.m_xAnimVelocity = Tolva_Vector_3(0, 0, 2);
    Tolva_Message xChange;
    Kovo_Msg_GS2_Anim_Change const xPayload{0x1234u};
    xChange.usMsgID = 103;
    xChange.uDataSize = sizeof xPayload;
    // The message's data pointer is not const, hence the cast. The payload itself is a const
    // object, so a handler must only read it.
    xChange.pData = const_cast<Kovo_Msg_GS2_Anim_Change*>(&xPayload);
    EXPECT_TRUE(NodeChild()->DoHandleMessage(&xChange));
    EXPECT_EQ(0x1234u, NodeChild()->GetAnimTemplate());

    Kovo_Msg_GS2_ExitGamescene const xExit{true};
    Tolva_Message xMessage;
    xMessage.usMsgID = 101;
    xMessage.uDataSize = sizeof xExit;
    xMessage.pData = const_cast<Kovo_Msg_GS2_ExitGamescene*>(&xExit);
    EXPECT_TRUE(NodeChild()->DoHandleMessage(&xMessage));
    // EXIT_NEVER stops only the node's own check; the exit message ends the node regardless.
    EXPECT_EQ(NodeBehaviour::STATE_DONE, NodeChild()->GetState());
    // The velocity goes with the standard request, which the node's own
    // gamescene context outranks: the owner keeps what it had.
    EXPECT_TRUE(m_xOwner.m_axVelocities.empty());
    EXPECT_TRUE(NodeChild()->DoHandleMessage(&xMessage)) << "handled when done too";
}

TEST_F(Kovo_Behaviour_GS2NodeTest, WithoutAnActorTheBehavioursFailOnActivation)
{
    NodeRecord xNode;
    EnRouteRecord xEnRoute;
    for (unsigned int uType : {NodeBehaviour::kuTypeID, EnRoute::kuTypeID, Kovo_Behaviour_GS2Spline::kuTypeID})
    {
        // Created straight from the brain, the behaviour has no actor above it to ask for its node
        // or link. Activation has to answer false and also mark the behaviour as failed.
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(uType);
        ASSERT_NE(nullptr, pxNode) << uType;
        EXPECT_FALSE(pxNode->DoActivate()) << uType;
        EXPECT_TRUE(pxNode->HasFailed()) << uType;
        m_xBrain.DestroyBehaviour(pxNode);
    }
}

TEST_F(Kovo_Behaviour_GS2NodeTest, EnRouteTriesItsAttemptsThenTeleports)
{
    struct Case
    {
        char const* m_pszName;
        int m_iAttempts;
        unsigned int m_uPaths;
    };
    Case const axCases[] = {{"1 attempt", 1, 1u}, {"3 attempts", 3, 3u}};
    for (Case const& rxCase : axCases)
    {
        // The trees are kept by a static system and not by the fixture, so the second case would
        // otherwise register the same ids again.
        Kovo_BehaviourTree_System::Test_Reset();
        Kovo_BehaviourTree_System::Initialise();
        AddTree(kuLeafTree, new Kovo_BehaviourParams(kovo_test_gamescene::ScriptLeaf::kuTypeID));
        auto* pxRecord = new EnRouteRecord();
        pxRecord->m_iAttempts = rxCase.m_iAttempts;
        AddTree(kuEnRouteTree, pxRecord);
        m_axAttractors.clear();
        Attractor(300, {4, 0, 0}, kuEnRouteTree);
        // The mover is reset first and its flag set after, since the assignment would wipe the
        // flag. It also puts the request count back to 0 for this case.
        m_xBrain.m_xMover = {};
        m_xBrain.m_xMover.m_bPathFound = false;
        // The loop below stops at the first teleport, so one left from the case before would end
        // it before it began.
        m_xOwner.m_axTeleports.clear();
        StartActor(999u);
        // Guid 999 matches nothing placed here; message 206 is what sends the actor towards
        // attractor 300.
        EXPECT_TRUE(Send(206, 300u));
        ASSERT_NE(nullptr, EnRouteChild()) << rxCase.m_pszName;
        // The limit of 10 keeps a behaviour that never teleports from hanging the test. With 3
        // attempts, 3 path requests are due before the one teleport.
        for (int i = 0; i < 10 && m_xOwner.m_axTeleports.empty(); ++i)
        {
            // Looked up anew in each round, because a new attempt may come with a new movement
            // child.
            auto* pxMover = static_cast<kovo_test_action_brain::FakeMover*>(
                Kovo_Behaviour::GetChildWithType(EnRouteChild(), EnRoute::kuMovementType, false));
            ASSERT_NE(nullptr, pxMover) << rxCase.m_pszName;
            pxMover->End(true);
            m_pxRoot->DoPerFrameUpdate(0.1f);
        }
        EXPECT_EQ(rxCase.m_uPaths, m_xBrain.m_xMover.m_uPathRequests) << rxCase.m_pszName;
        ASSERT_EQ(1u, m_xOwner.m_axTeleports.size()) << rxCase.m_pszName;
        EXPECT_FLOAT_EQ(4.0f, m_xOwner.m_axTeleports[0].x) << rxCase.m_pszName;
        // The attractor is then used as a node; having no links, it ends the gamescene.
        EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_FINISHED, static_cast<Kovo_Behaviour_GS2Actor*>(m_pxRoot)->GetState())
            << rxCase.m_pszName;
        EXPECT_FALSE(m_pxRoot->HasFailed()) << rxCase.m_pszName;
    }
}

TEST_F(Kovo_Behaviour_GS2NodeTest, RecordsTheirVersionsAndTheSetNodeParametersMessage)
{
    NodeRecord xRecord;
    EXPECT_TRUE(xRecord.GetUpdateOnFinish());
    Tolva_Message xMessage;
    xMessage.usMsgID = 67;
    Kovo_Msg_GS2_Set_Node_Params xPayload{0, true, {0, 0, 0}, 0xABu, 2, 3.0f, 4.0f};
    xMessage.uDataSize = sizeof xPayload;
    xMessage.pData = &xPayload;
    EXPECT_TRUE(xRecord.HandleMessage(&xMessage)) << "mask 0: handled";
    EXPECT_FALSE(xRecord.m_bStopAtNode);
    // The first value is a mask that selects which values are taken over. 0x1F sets its five low
    // bits, as many as there are values after it: switch, template, exit condition and the two
    // times.
    xPayload.m_iFirstValue = 0x1F;
    EXPECT_TRUE(xRecord.HandleMessage(&xMessage));
    EXPECT_TRUE(xRecord.m_bStopAtNode);
    EXPECT_EQ(0xABu, xRecord.m_uAnimTemplate);
    EXPECT_EQ(2, xRecord.m_iExitCondition);
    EXPECT_FLOAT_EQ(4.0f, xRecord.m_fMaxTime);
    xMessage.usMsgID = 68;
    EXPECT_FALSE(xRecord.HandleMessage(&xMessage));
    // The switch byte (byte 4) as any sender leaves it: every value but 0 is on.
    for (unsigned char ucSwitch : {0, 1, 2, 0x80, 0xFF, 0})
    {
        // Built from raw bytes because a bool in the struct cannot validly hold 2 or 0x80, while a
        // sender's byte can.
        unsigned char aucRaw[sizeof xPayload] = {};
        aucRaw[0] = 0x01;   // mask: the switch only
        aucRaw[4] = ucSwitch;
        Tolva_Message xRaw;
        xRaw.usMsgID = 67;
        xRaw.uDataSize = sizeof aucRaw;
        xRaw.pData = aucRaw;
        EXPECT_TRUE(xRecord.HandleMessage(&xRaw));
        EXPECT_EQ(ucSwitch != 0, xRecord.m_bStopAtNode) << static_cast<int>(ucSwitch);
    }

    xRecord.m_uAnimSequence = 0x55u;
    xRecord.m_iSequenceOption = 7;
    Tolva_Chunk_Memory_Stream xOut(128u);
    xRecord.WriteToChunkStream(xOut);
    NodeRecord xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // Equal positions show that the reader took exactly the bytes written. A difference would
    // shift whatever follows the record in a longer stream.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(7, xRead.m_iSequenceOption);
    EXPECT_EQ(0x55u, xRead.m_uAnimSequence);

    // Version 0 en-route records: the bool is the radius above 0.005.
    for (float fRadius : {0.004f, 0.006f})
    {
        Tolva_Chunk_Memory_Stream xOld(64u);
        xOld << 0u;
        Kovo_BehaviourParams(EnRouteRecord::kuTypeID, EnRoute::kuTypeID).WriteToChunkStream(xOld);
        // The old layout ends with one word and the radius and has no attempts, so these must come
        // out as 1. The radii 0.004 and 0.006 lie on either side of the limit.
        xOld << 9u << fRadius;
        EnRouteRecord xEnRoute;
        Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
        ASSERT_TRUE(xEnRoute.ReadFromChunkStream(xOldIn));
        EXPECT_EQ(xOld.GetPosition(), xOldIn.GetPosition());
        EXPECT_EQ(fRadius > 0.005f, xEnRoute.m_bFlag) << fRadius;
        EXPECT_EQ(1, xEnRoute.m_iAttempts);
    }
    // A cut record fails.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 3);
    NodeRecord xCutRead;
    // The stream holds the node record from above less its last 3 bytes, so the reads succeed
    // until the very end and the short tail itself has to be noticed.
    EXPECT_FALSE(xCutRead.ReadFromChunkStream(xCut));
}

TEST_F(Kovo_Behaviour_GS2NodeTest, SaveRecordsRoundTripAndOlderVersions)
{
    Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(NodeBehaviour::kuTypeID);
    NodeRecord xRecord;
    xRecord.m_iExitCondition = 1;
    xRecord.m_fMinTime = 1.5f;
    // Handing over the record sets the timer without any activation, which gives the save
    // something other than a default to carry.
    pxNode->HandleParams(&xRecord);
    Tolva_Chunk_Memory_Stream xOut(128u);
    pxNode->WriteToChunkStream(xOut);
    Kovo_Behaviour* pxRead = m_xBrain.CreateBehaviour(NodeBehaviour::kuTypeID);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(pxRead->ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_FLOAT_EQ(1.5f, static_cast<NodeBehaviour*>(pxRead)->GetTimer());
    // What the brain created goes back through the brain, not through delete.
    m_xBrain.DestroyBehaviour(pxRead);
    m_xBrain.DestroyBehaviour(pxNode);

    // En-route version 3 drops a word after the state; version 4 has no attempts.
    for (unsigned int uVersion : {3u, 4u, 5u})
    {
        Tolva_Chunk_Memory_Stream xOld(64u);
        xOld << uVersion << Kovo_Behaviour::kuRecordVersion << 0u << 1;
        if (uVersion == 3)
            xOld << 0xDEADu;
        // Radius 2.5, then the target (1, 2, 3). If version 3 did not skip its extra word, each
        // value would move one place: the target would read (2.5, 1, 2) and the z check below
        // would fail.
        xOld << 2.5f << 1.0f << 2.0f << 3.0f;
        if (uVersion == 5)
            xOld << 6;
        Kovo_Behaviour* pxEnRoute = m_xBrain.CreateBehaviour(EnRoute::kuTypeID);
        Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
        EXPECT_TRUE(pxEnRoute->ReadFromChunkStream(xOldIn)) << uVersion;
        EXPECT_EQ(xOld.GetPosition(), xOldIn.GetPosition()) << uVersion;
        auto* pxTyped = static_cast<EnRoute*>(pxEnRoute);
        EXPECT_FLOAT_EQ(2.5f, pxTyped->GetApproachRadius()) << uVersion;
        EXPECT_FLOAT_EQ(3.0f, pxTyped->GetTargetPosition().z) << uVersion;
        // Only version 5 carries the 6; for the older two the attempts must be 1.
        EXPECT_EQ(uVersion == 5 ? 6 : 1, pxTyped->GetAttempts()) << uVersion;
        m_xBrain.DestroyBehaviour(pxEnRoute);
    }
}

} // namespace kovo_behaviour_gs2node_test
