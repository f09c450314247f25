/*
 * Moves an actor along a link between two nodes in each of the movement modes 0 to 3 and checks
 * progress, events, the velocity and time handed on at the end, and the reading of older records.
 * OnLink builds the network and runs the actor's first update, after which the spline behaviour is
 * the root's first child. Tests that use it then mostly update that child directly, so the actor
 * does not replace it when it ends and its final state stays readable. A test that builds a second
 * network first drops the nodes, the splines and the registered trees, because the same ids are
 * used again.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Spline.h"

#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_TestGamescene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cmath>

namespace kovo_behaviour_gs2spline_test
{

using kovo_test_gamescene::GamesceneFixture;
using SplineBehaviour = Kovo_Behaviour_GS2Spline;
using SplineRecord = Kovo_BehaviourParams_GS2Spline;

// Template 0x7E lasts 2 seconds; no other template exists.
inline bool FindTemplate(unsigned int uID, Tolva_MetaTag_Query const&, Kovo_Brain::AnimTemplateInfo& rxInfo)
{
    // A false answer leaves rxInfo untouched. The first test relies on it with id 0x99 to get a
    // template without a duration.
    if (uID != 0x7Eu)
        return false;
    rxInfo.m_fDuration = 2.0f;
    return true;
}

// The brain's clock stands still, so the only time that passes is what the tests give to
// DoPerFrameUpdate.
inline float Clock() { return 0.0f; }

class Kovo_Behaviour_GS2SplineTest : public GamesceneFixture
{
protected:
    static constexpr unsigned int kuSplineTree = 0x5B1u;

    void SetUp() override
    {
        GamesceneFixture::SetUp();
        // The source is a static setting of the brain class and outlives the fixture, which is why
        // TearDown resets it for the tests that follow.
        Kovo_Brain::SetAnimTemplateSource(&FindTemplate, &Clock);
    }
    void TearDown() override
    {
        Kovo_Brain::Test_Reset();
        GamesceneFixture::TearDown();
    }
    // Nodes A (origin) and B (3 m along x) joined by a spline whose tree is
    // one spline record of the mode; the actor starts at A and takes the
    // link in its first update. Answers the spline behaviour.
    SplineBehaviour* OnLink(int iMode, bool bPreserveMomentum = false, int iAttempts = 1)
    {
        auto* pxRecord = new SplineRecord();
        pxRecord->m_iMovementMode = iMode;
        pxRecord->m_uAnimTemplate = 0x7Eu;
        pxRecord->m_bPreserveMomentum = bPreserveMomentum;
        pxRecord->m_iAttempts = iAttempts;
        AddTree(kuSplineTree, pxRecord);
        m_pxA = Node(100, {0, 0, 0});
        m_pxB = Node(101, {3, 0, 0});
        m_pxLink = Link(200, m_pxA, m_pxB, kuSplineTree);
        StartActor(100u);
        // This 0.1 s goes into leaving A: the spline behaviour still stands at time 0 afterwards.
        // The distances expected in the tests count from there.
        m_pxRoot->DoPerFrameUpdate(0.1f);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that has to return one. Callers therefore check the pointer or the
        // state themselves.
        EXPECT_EQ(Kovo_Behaviour_GS2Actor::STATE_ON_LINK, static_cast<Kovo_Behaviour_GS2Actor*>(m_pxRoot)->GetState());
        return Spline();
    }
    SplineBehaviour* Spline() const { return static_cast<SplineBehaviour*>(m_pxRoot->GetFirstChild()); }
    static bool SendTo(Kovo_Behaviour* pxNode, unsigned short usID, bool bKeepMomentum)
    {
        // Payload and message live on this stack frame, so they are valid only until
        // DoHandleMessage returns.
        Kovo_Msg_GS2_ExitGamescene xPayload{bKeepMomentum};
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uDataSize = sizeof xPayload;
        xMessage.pData = &xPayload;
        return pxNode->DoHandleMessage(&xMessage);
    }

    // Null until OnLink sets them, and then tied to the network it built last. After m_axNodes and
    // m_axSplines have been cleared they must not be used until OnLink has run again.
    Tolva_ServerNode_GS2Node* m_pxA = nullptr;
    Tolva_ServerNode_GS2Node* m_pxB = nullptr;
    Tolva_ServerNode_GS2Spline* m_pxLink = nullptr;
};

TEST_F(Kovo_Behaviour_GS2SplineTest, AnimationMovementOfA2SecondTemplateHandsBackTheTimePastItsEnd)
{
    SplineBehaviour* pxSpline = OnLink(0);
    ASSERT_NE(nullptr, pxSpline);
    EXPECT_EQ(SplineBehaviour::STATE_ANIM_MOVEMENT, pxSpline->GetState());
    EXPECT_FLOAT_EQ(2.0f, pxSpline->GetTemplateDuration());
    EXPECT_EQ(3, m_xOwner.m_iPhysicsType);
    pxSpline->DoPerFrameUpdate(0.0f);
    EXPECT_EQ(0.0f, pxSpline->GetTimeAlong()) << "a 0 s update changes nothing";
    EXPECT_EQ(0.0f, pxSpline->GetRemainingTimeslice());
    pxSpline->DoPerFrameUpdate(1.0f);
    // The 3 m are spread over the template's 2 s, so 1 s brings the actor 1.5 m along.
    EXPECT_FLOAT_EQ(1.5f, pxSpline->GetDistanceAlong());
    pxSpline->DoPerFrameUpdate(1.3f);
    EXPECT_EQ(SplineBehaviour::STATE_DONE, pxSpline->GetState());
    EXPECT_TRUE(pxSpline->IsFinished());
    // 1.0 + 1.3 s is 0.3 s more than the template lasts, and that rest is left for whatever comes
    // next. The sum is not exact in float, hence the tolerance.
    EXPECT_NEAR(0.3f, pxSpline->GetRemainingTimeslice(), 1e-5f);
    EXPECT_EQ(4, m_xOwner.m_iPhysicsType) << "popped on leaving the movement";

    // A template of no usable duration fails the link at once.
    m_axNodes.clear();
    m_axSplines.clear();
    // Done before the ids 100, 101, 200 and the spline tree are used again. The spline behaviour
    // from the first half is not touched after this.
    Kovo_BehaviourTree_System::Test_Reset();
    Kovo_BehaviourTree_System::Initialise();
    // Built by hand, since OnLink always takes template 0x7E and expects the actor to be on the
    // link afterwards, while here the link has to fail.
    auto* pxRecord = new SplineRecord();
    pxRecord->m_iMovementMode = 0;
    pxRecord->m_uAnimTemplate = 0x99u;
    AddTree(kuSplineTree, pxRecord);
    auto* pxA = Node(100, {0, 0, 0});
    Link(200, pxA, Node(101, {3, 0, 0}), kuSplineTree);
    StartActor(100u);
    m_pxRoot->DoPerFrameUpdate(0.1f);
    // The failure reaches the root within the same update that takes the link.
    EXPECT_TRUE(m_pxRoot->HasFailed());
}

TEST_F(Kovo_Behaviour_GS2SplineTest, ThreeEventsPassedInOneUpdateFireOneAndTheRestAtTheEnd)
{
    SplineBehaviour* pxSpline = OnLink(2);
    // Set before the spline's own first update, while it still stands at time 0, so none of the
    // three events has been passed yet.
    m_pxLink->SetEvents({{0.1f, 1}, {0.2f, 2}, {0.3f, 3}});
    ASSERT_EQ(SplineBehaviour::STATE_SPSS_MOVEMENT, pxSpline->GetState());
    pxSpline->DoPerFrameUpdate(0.5f);
    EXPECT_EQ(1u, pxSpline->GetEventIndex());
    pxSpline->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(2u, pxSpline->GetEventIndex()) << "one more per update";
    // The index counts the events gone so far: 1, then 2. This update runs far past the end of the
    // 3 m, and the last event must still go rather than be lost.
    pxSpline->DoPerFrameUpdate(5.0f);
    EXPECT_EQ(SplineBehaviour::STATE_DONE, pxSpline->GetState());
    EXPECT_EQ(3u, pxSpline->GetEventIndex()) << "the rest go when the end is reached";
}

TEST_F(Kovo_Behaviour_GS2SplineTest, SPSSMovementSlidesOntoTheSplineAndKeepsItsVelocityAtTheEnd)
{
    // The owner starts 1 m beside the spline. That distance becomes the start offset, which has to
    // shrink to nothing while the owner moves along.
    m_xOwner.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    SplineBehaviour* pxSpline = OnLink(2, true);
    EXPECT_TRUE(pxSpline->GetPreserveMomentum()) << "B has no links and no tree";
    EXPECT_FLOAT_EQ(1.0f, pxSpline->GetStartOffset().z);
    pxSpline->DoPerFrameUpdate(0.5f);
    // Without an animation speed the owner moves at 1 m/s, so 0.5 s gives 0.5 m along x. The
    // offset fades evenly over the first second: 0.5 m is left now and none at 1.5 s.
    EXPECT_FLOAT_EQ(0.5f, m_xOwner.m_xPosition.x);
    EXPECT_FLOAT_EQ(0.5f, m_xOwner.m_xPosition.z) << "half the offset left after half a second";
    pxSpline->DoPerFrameUpdate(1.0f);
    EXPECT_FLOAT_EQ(0.0f, m_xOwner.m_xPosition.z);
    pxSpline->DoPerFrameUpdate(1.5f); // exactly at the end: 3 m at 1 m/s
    // 0.5 + 1.0 + 1.5 s is exactly 3 s. Reaching the end without time to spare does not finish the
    // movement; the next update does.
    ASSERT_EQ(SplineBehaviour::STATE_SPSS_MOVEMENT, pxSpline->GetState());
    Tolva_Vector_3 const xVelocity = pxSpline->GetVelocity();
    EXPECT_FLOAT_EQ(1.0f, xVelocity.x);
    // An update that begins at the end moves no time along the spline.
    pxSpline->DoPerFrameUpdate(0.25f);
    EXPECT_EQ(SplineBehaviour::STATE_DONE, pxSpline->GetState());
    // The whole update is left over, because none of it could be spent on the spline.
    EXPECT_FLOAT_EQ(0.25f, pxSpline->GetRemainingTimeslice());
    ASSERT_EQ(1u, m_xOwner.m_axVelocities.size());
    // Velocity is distance over time, and this last update covers neither. Measuring it again
    // would divide by zero, so the earlier value must be the one handed over.
    EXPECT_TRUE(std::isfinite(m_xOwner.m_axVelocities[0].x));
    EXPECT_FLOAT_EQ(xVelocity.x, m_xOwner.m_axVelocities[0].x) << "the last measured velocity";
}

TEST_F(Kovo_Behaviour_GS2SplineTest, APositionTheOwnerRefusesIsTriedAgainLater)
{
    SplineBehaviour* pxSpline = OnLink(2);
    m_xOwner.m_bAcceptsPositions = false;
    pxSpline->DoPerFrameUpdate(0.5f);
    // Progress counts only once the owner has taken the position. A refusal is no failure, but its
    // time is not made up either: the next 0.5 s leads to 0.5, not to 1.0.
    EXPECT_EQ(0.0f, pxSpline->GetTimeAlong());
    EXPECT_FALSE(pxSpline->HasFailed());
    m_xOwner.m_bAcceptsPositions = true;
    pxSpline->DoPerFrameUpdate(0.5f);
    EXPECT_FLOAT_EQ(0.5f, pxSpline->GetTimeAlong());
}

TEST_F(Kovo_Behaviour_GS2SplineTest, SPASMovementRunsAtTheAnimationSpeedAndFailsWithoutItAfterAQuarterSecond)
{
    // The animation moves the owner forward (its local z) at 2 m/s.
    m_xOwner.m_bHasAnimVelocity = true;
    m_xOwner.m_xAnimVelocity = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    SplineBehaviour* pxSpline = OnLink(1);
    ASSERT_EQ(SplineBehaviour::STATE_SPAS_MOVEMENT, pxSpline->GetState());
    pxSpline->DoPerFrameUpdate(0.5f);
    EXPECT_FLOAT_EQ(1.0f, pxSpline->GetDistanceAlong());
    // The animation's forward is local z, yet the owner moves along world x, as the spline turns
    // it in its own direction. 0.5 s at 2 m/s makes the 1 m.
    EXPECT_FLOAT_EQ(1.0f, m_xOwner.m_xPosition.x);
    pxSpline->DoPerFrameUpdate(0.25f);
    EXPECT_FLOAT_EQ(2.0f, pxSpline->GetVelocity().x) << "measured in the frame the spline turned the owner to";

    // Without an animation velocity from the start: the grace is the state's
    // first quarter second.
    m_xOwner.m_bHasAnimVelocity = false;
    m_axNodes.clear();
    m_axSplines.clear();
    Kovo_BehaviourTree_System::Test_Reset();
    Kovo_BehaviourTree_System::Initialise();
    pxSpline = OnLink(1);
    // Two updates of 0.1 s stay below the limit at 0.2 s; the third reaches 0.3 s and must fail.
    pxSpline->DoPerFrameUpdate(0.1f);
    pxSpline->DoPerFrameUpdate(0.1f);
    EXPECT_FALSE(pxSpline->HasFailed());
    pxSpline->DoPerFrameUpdate(0.1f);
    EXPECT_TRUE(pxSpline->HasFailed()) << "past 0.25 s without an animation velocity";

    // The exit message on a SPAS link gives the owner the stored velocity.
    m_xOwner.m_bHasAnimVelocity = true;
    m_axNodes.clear();
    m_axSplines.clear();
    Kovo_BehaviourTree_System::Test_Reset();
    Kovo_BehaviourTree_System::Initialise();
    pxSpline = OnLink(1);
    // Two updates at 2 m/s cover 1 m of the 3, so the owner is still under way and has a measured
    // velocity when the message comes.
    pxSpline->DoPerFrameUpdate(0.25f);
    pxSpline->DoPerFrameUpdate(0.25f);
    // Emptied so that the single velocity counted below can only come from the exit message.
    m_xOwner.m_axVelocities.clear();
    EXPECT_TRUE(SendTo(pxSpline, 101, true));
    EXPECT_EQ(SplineBehaviour::STATE_DONE, pxSpline->GetState());
    ASSERT_EQ(1u, m_xOwner.m_axVelocities.size());
    EXPECT_FLOAT_EQ(2.0f, m_xOwner.m_axVelocities[0].x);
}

TEST_F(Kovo_Behaviour_GS2SplineTest, FreeMovementTriesItsAttemptsThenTeleports)
{
    // Set before OnLink, because the walk already begins while the link is being taken.
    m_xBrain.m_xMover.m_bPathFound = false;
    SplineBehaviour* pxSpline = OnLink(3, true, 3);
    ASSERT_EQ(SplineBehaviour::STATE_FREE_MOVEMENT, pxSpline->GetState());
    EXPECT_FALSE(pxSpline->GetPreserveMomentum()) << "mode 3 never keeps momentum";
    for (int i = 0; i < 10 && m_xOwner.m_axTeleports.empty(); ++i)
    {
        // Fetched again in each round, as every attempt may bring a new movement child. The limit
        // of 10 rounds ends the test even if no teleport comes.
        auto* pxMover = static_cast<kovo_test_action_brain::FakeMover*>(pxSpline->GetMovementBehaviour());
        ASSERT_NE(nullptr, pxMover);
        pxMover->End(true);
        pxSpline->DoPerFrameUpdate(0.1f);
    }
    EXPECT_EQ(3u, m_xBrain.m_xMover.m_uPathRequests);
    ASSERT_EQ(1u, m_xOwner.m_axTeleports.size());
    // The teleport goes to the end node B at x = 3, and the link then counts as done, not as
    // failed.
    EXPECT_FLOAT_EQ(3.0f, m_xOwner.m_axTeleports[0].x);
    EXPECT_EQ(SplineBehaviour::STATE_DONE, pxSpline->GetState());
    EXPECT_FALSE(pxSpline->HasFailed());

    // The exit message during free movement stops the walk and gives no velocity.
    m_axNodes.clear();
    m_axSplines.clear();
    m_xOwner.m_axTeleports.clear();
    Kovo_BehaviourTree_System::Test_Reset();
    Kovo_BehaviourTree_System::Initialise();
    pxSpline = OnLink(3);
    ASSERT_NE(nullptr, pxSpline->GetMovementBehaviour());
    // The message asks for momentum to be kept, but a free walk has none to give. The velocity
    // list is not cleared anywhere in this test, so the check below also covers the first half.
    EXPECT_TRUE(SendTo(pxSpline, 101, true));
    EXPECT_EQ(nullptr, pxSpline->GetMovementBehaviour());
    EXPECT_TRUE(m_xOwner.m_axVelocities.empty());
}

TEST_F(Kovo_Behaviour_GS2SplineTest, MomentumIsKeptOnlyWhereTheNetworkRunsOut)
{
    struct Case
    {
        char const* m_pszName;
        int m_iMode;
        bool m_bEndHasLink;
        bool m_bExpected;
    };
    Case const axCases[] = {
        {"SPSS into a dead end", 2, false, true},
        {"free movement", 3, false, false},
        {"end node with links", 2, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_axNodes.clear();
        m_axSplines.clear();
        Kovo_BehaviourTree_System::Test_Reset();
        Kovo_BehaviourTree_System::Initialise();
        AddTree(kuLeafTree, new Kovo_BehaviourParams(kovo_test_gamescene::ScriptLeaf::kuTypeID));
        auto* pxRecord = new SplineRecord();
        pxRecord->m_iMovementMode = rxCase.m_iMode;
        // The record asks for momentum in all three cases, so a false result comes from the mode
        // or from the end node.
        pxRecord->m_bPreserveMomentum = true;
        AddTree(kuSplineTree, pxRecord);
        auto* pxA = Node(100, {0, 0, 0});
        auto* pxB = Node(101, {3, 0, 0});
        Link(200, pxA, pxB, kuSplineTree);
        // A third node at 6 m gives B a way on; this alone turns the first case's result from true
        // to false.
        if (rxCase.m_bEndHasLink)
            Link(201, pxB, Node(102, {6, 0, 0}));
        StartActor(100u);
        m_pxRoot->DoPerFrameUpdate(0.1f);
        ASSERT_NE(nullptr, Spline()) << rxCase.m_pszName;
        EXPECT_EQ(rxCase.m_bExpected, Spline()->GetPreserveMomentum()) << rxCase.m_pszName;
    }
}

TEST_F(Kovo_Behaviour_GS2SplineTest, ARecordOfVersion0UsesItsRadiusAbove0_005)
{
    for (float fRadius : {0.004f, 0.006f})
    {
        Tolva_Chunk_Memory_Stream xOld(64u);
        xOld << 0u;
        Kovo_BehaviourParams(SplineRecord::kuTypeID, SplineBehaviour::kuTypeID).WriteToChunkStream(xOld);
        // The version 0 layout ends with template, mode and radius; it has neither attempts nor
        // the extra flag.
        xOld << 0x7Eu << 1 << fRadius;
        SplineRecord xRecord;
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        ASSERT_TRUE(xRecord.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetPosition(), xIn.GetPosition());
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(SplineBehaviour::kuTypeID);
        pxNode->HandleParams(&xRecord);
        // The limit is applied to the stored radius: 0.004 becomes 0, while 0.006 is kept as it
        // is.
        EXPECT_FLOAT_EQ(fRadius > 0.005f ? fRadius : 0.0f, static_cast<SplineBehaviour*>(pxNode)->GetApproachRadius());
        EXPECT_EQ(1, static_cast<SplineBehaviour*>(pxNode)->GetMovementMode());
        m_xBrain.DestroyBehaviour(pxNode);
    }
    SplineRecord xNew;
    xNew.m_bExtraFlag = true;
    xNew.m_iAttempts = 4;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xNew.WriteToChunkStream(xOut);
    SplineRecord xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The reader must end where the writer did, so a field that is written but not read shows up
    // here even if the values below match.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_TRUE(xRead.m_bExtraFlag);
    EXPECT_EQ(4, xRead.m_iAttempts);
}

TEST_F(Kovo_Behaviour_GS2SplineTest, SaveRecordsOfVersions10To7)
{
    Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(SplineBehaviour::kuTypeID);
    auto* pxSpline = static_cast<SplineBehaviour*>(pxNode);
    SplineRecord xRecord;
    xRecord.m_iAttempts = 5;
    xRecord.m_bExtraFlag = true;
    pxSpline->HandleParams(&xRecord);
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxSpline->WriteToChunkStream(xOut);
    Kovo_Behaviour* pxRead = m_xBrain.CreateBehaviour(SplineBehaviour::kuTypeID);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(pxRead->ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(5, static_cast<SplineBehaviour*>(pxRead)->GetAttempts());
    EXPECT_TRUE(static_cast<SplineBehaviour*>(pxRead)->GetExtraFlag());
    m_xBrain.DestroyBehaviour(pxRead);

    for (unsigned int uVersion : {7u, 8u, 9u})
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        xOld << uVersion << Kovo_Behaviour::kuRecordVersion << 0u << 3 << 0.5f << 0x7Eu << 2 << true << 0.0f;
        // Attempts come in with version 8 in the middle of the record, not at its end. Reading
        // them for version 7 would shift everything after them, which the target check below would
        // show.
        if (uVersion >= 8)
            xOld << 9;
        xOld << 1u << 2.0f << 0.0f << 0.0f << 0.0f << 1.0f << 1.0f << 1.0e30f << 3.0f << 0.0f << 0.0f;
        if (uVersion == 9)
            xOld << true;
        Kovo_Behaviour* pxOld = m_xBrain.CreateBehaviour(SplineBehaviour::kuTypeID);
        auto* pxTyped = static_cast<SplineBehaviour*>(pxOld);
        // Filled beforehand so that a field left alone can be told from one that is set. Version 7
        // keeps attempts 5, versions 8 and 9 read 9; the flag is cleared by 7 and 8 and read as
        // true by 9.
        pxTyped->HandleParams(&xRecord); // attempts 5, extra flag set
        Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
        ASSERT_TRUE(pxOld->ReadFromChunkStream(xOldIn)) << uVersion;
        EXPECT_EQ(xOld.GetPosition(), xOldIn.GetPosition()) << uVersion;
        EXPECT_EQ(uVersion == 7 ? 5 : 9, pxTyped->GetAttempts()) << uVersion << ": version 7 leaves attempts alone";
        EXPECT_EQ(uVersion == 9, pxTyped->GetExtraFlag()) << uVersion;
        // The target is the last group of three floats in the record, so a correct x also shows
        // that the fields before it were read in their right sizes.
        EXPECT_FLOAT_EQ(3.0f, pxTyped->GetFreeMoveTarget().x) << uVersion;
        EXPECT_EQ(0.0f, pxTyped->GetVelocity().x) << uVersion << ": the velocity stays";
        m_xBrain.DestroyBehaviour(pxOld);
    }
    m_xBrain.DestroyBehaviour(pxNode);
}

} // namespace kovo_behaviour_gs2spline_test
