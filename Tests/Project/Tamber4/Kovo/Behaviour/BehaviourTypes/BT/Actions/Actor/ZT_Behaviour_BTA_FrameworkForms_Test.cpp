// The game's look-at and follow-actor forms: a look kept off targets too
// close to the eyes, and whom a follower follows.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowActor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookAt.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveAwayFrom.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_framework_forms_test
{
// Installed for exactly as long as it lives. Only one may exist at a time, since the destructor
// clears the installation whichever world set it.
struct World : ZT_FrameworkForms_Neighbours
{
    World() { Install(this); }
    ~World() override { Install(nullptr); }
    void GetLookReference(Kovo_Brain const&, Tolva_Vector_3& rxOut) const override { rxOut = xEyes; }
    bool GetSquadMates(Kovo_Brain const&, std::vector<Mate>& raxOut) const override
    {
        raxOut = axMates;
        return bSquad;
    }
    Tolva_Vector_3 xEyes{1.0f, -1.6f, 1.0f};
    bool bSquad = true;
    std::vector<Mate> axMates;
};

class FrameworkFormsTest : public testing::Test
{
protected:
    // Declared before the brain, so the world is still installed while the brain is destroyed.
    World m_xWorld;
    Kovo_Brain m_xBrain;
};

// Only the x and z distance from the eyes counts. A target at x 1.3 is 0.3 m away and moves 2 m
// further along the same line to 3.3; one at z 0.6 lies on the other side and moves to -1.4. At
// zero distance there is no direction to move in, so the target is refused.
TEST_F(FrameworkFormsTest, ALookTargetTooCloseMoves2mOutUntilItLeavesTheRangeAndOneAtTheEyesFails)
{
    // One node serves all steps, and their order matters: the third step expects the offset made
    // by the second, and the fifth ends the avoidance that the fourth left on.
    ZT_Behaviour_BTA_LookAt xNode(m_xBrain);
    struct Step
    {
        Tolva_Vector_3 xTarget;
        bool bAccepted, bAvoiding;
        Tolva_Vector_3 xLookAt;
    };
    // The eyes at (1, -1.6, 1); heights do not count.
    Step const axSteps[] = {
        {{1.0f, 0.0f, 6.0f}, true, false, {1.0f, 0.0f, 6.0f}},
        {{1.3f, 0.0f, 1.0f}, true, true, {3.3f, 0.0f, 1.0f}},
        {{1.3f, 0.0f, 1.0f}, true, true, {3.3f, 0.0f, 1.0f}},    // the same request: the same offset
        {{1.0f, -5.0f, 0.6f}, true, true, {1.0f, -5.0f, -1.4f}}, // a new close one: a new offset
        {{1.6f, 0.0f, 1.0f}, true, false, {1.6f, 0.0f, 1.0f}},   // 0.6 m: avoidance ends
        {{1.0f, 3.0f, 1.0f}, false, false, {1.0f, 3.0f, 1.0f}},  // straight below the eyes
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.xTarget.x * 100 + rxStep.xTarget.z);
        // The call rewrites its argument with the position to look at, so it works on a copy of
        // the constant step.
        Tolva_Vector_3 xPosition = rxStep.xTarget;
        EXPECT_EQ(xNode.TestLookAtPositionForProximity(xPosition), rxStep.bAccepted);
        // A refused target yields no position to look at, so the rest of that row is not compared.
        if (!rxStep.bAccepted)
            continue;
        EXPECT_EQ(xNode.IsAvoiding(), rxStep.bAvoiding);
        EXPECT_NEAR(xPosition.x, rxStep.xLookAt.x, 1e-5f);
        EXPECT_NEAR(xPosition.y, rxStep.xLookAt.y, 1e-5f);
        EXPECT_NEAR(xPosition.z, rxStep.xLookAt.z, 1e-5f);
    }
}

TEST_F(FrameworkFormsTest, ALookAtTheEyesFailsTheNodeAndTheNodeHoldsPhysicsType1WhileItRuns)
{
    Kovo_BehaviourParams_BTA_LookAt xRecord;
    // Same x and z as the eyes; the 1.4 m difference in height does not save it.
    xRecord.m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(1.0f, -3.0f, 1.0f)), Kovo_MetaValue::kuLiteral);
    ZT_Behaviour_BTA_LookAt xNode(m_xBrain);
    xNode.HandleParams(&xRecord);
    // Activate returns true even here; the failure shows only through IsFinished and HasFailed.
    EXPECT_TRUE(xNode.Activate());
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_TRUE(xNode.HasFailed());
    // The pushed type stays while the node is finished but still active. Deactivate takes it off
    // again, so it is needed after a failure too.
    EXPECT_EQ(m_xBrain.GetNumPushedPhysicsObjectTypes(), 1u);
    xNode.Deactivate();
    EXPECT_EQ(m_xBrain.GetNumPushedPhysicsObjectTypes(), 0u);

    xRecord.m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(1.0f, 0.0f, 9.0f)), Kovo_MetaValue::kuLiteral);
    ZT_Behaviour_BTA_LookAt xFar(m_xBrain);
    xFar.HandleParams(&xRecord);
    EXPECT_TRUE(xFar.Activate());
    EXPECT_FALSE(xFar.HasFailed());
    xFar.Deactivate();
}

TEST_F(FrameworkFormsTest, ALookAtsSavedStateKeepsItsAvoidanceAndReadsABareFrameworkRecord)
{
    ZT_Behaviour_BTA_LookAt xNode(m_xBrain);
    // 0.2 m from the eyes along x, so the saved offset target is 1.2 + 2 = 3.2.
    Tolva_Vector_3 xClose(1.2f, 0.0f, 1.0f);
    ASSERT_TRUE(xNode.TestLookAtPositionForProximity(xClose));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xNode.WriteToChunkStream(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ZT_Behaviour_BTA_LookAt xRead(m_xBrain);
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        EXPECT_TRUE(xRead.IsAvoiding());
        EXPECT_NEAR(xRead.GetOffsetTarget().x, 3.2f, 1e-5f);
    }
    Tolva_Chunk_Memory_Stream xBare(256u);
    // Written by the framework's own class, this record ends where the game's part would begin.
    // The game's reader accepts that and starts without avoidance, whereas a game part that is
    // merely cut short fails below.
    Kovo_Behaviour_BTA_LookAt(m_xBrain).WriteToChunkStream(xBare);
    Tolva_Chunk_Memory_Stream xIn(xBare.GetBuffer(), xBare.GetPosition());
    ZT_Behaviour_BTA_LookAt xRead(m_xBrain);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xBare.GetPosition());
    EXPECT_FALSE(xRead.IsAvoiding());
    // A cut game record fails.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1);
    ZT_Behaviour_BTA_LookAt xCutRead(m_xBrain);
    EXPECT_FALSE(xCutRead.ReadFromChunkStream(xCut));
}

// The order of the squad list decides, not the rank: whichever officer or VIP comes first is
// followed. In a mate the first flag marks the VIP and the second the officer.
TEST_F(FrameworkFormsTest, AFollowerFollowsTheFirstOfficerOrVIPOfItsSquadAndFailsWithoutOne)
{
    using Mate = ZT_FrameworkForms_Neighbours::Mate;
    struct Case
    {
        char const* szWhat;
        bool bSquad;
        std::vector<Mate> axMates;
        unsigned int uFollowed;  // 999: fails
    };
    Case const axCases[] = {
        {"officer before VIP", true, {{11, false, false}, {12, false, true}, {13, true, false}}, 12},
        {"VIP before officer", true, {{13, true, false}, {12, false, true}}, 13},
        {"neither", true, {{11, false, false}, {14, false, false}}, 999},
        {"no squad", false, {}, 999},
    };
    Kovo_BehaviourParams_BTA_FollowActor xRecord;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.bSquad = rxCase.bSquad;
        m_xWorld.axMates = rxCase.axMates;
        ZT_Behaviour_BTA_FollowActor xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        xNode.Activate();
        // (A plain brain has no movement behaviour: the framework's part
        // fails either way; whom it follows is the game's choice.)
        EXPECT_EQ(xNode.GetGuidToFollow(), rxCase.uFollowed);
        if (rxCase.uFollowed == 999)
        {
            EXPECT_TRUE(xNode.IsFinished() && xNode.HasFailed());
        }
    }
}

TEST_F(FrameworkFormsTest, TheMovementFormsMakeNoMovementChildOfTheirOwn)
{
    // Under a brain without the actor brain's movement there is none to drive.
    ZT_Behaviour_BTA_MoveAwayFrom xAway(m_xBrain);
    ZT_Behaviour_BTA_MoveTo xTo(m_xBrain);
    ZT_Behaviour_BTA_FollowActor xFollow(m_xBrain);
    EXPECT_EQ(xAway.CreateMovementBehaviour(), nullptr);
    EXPECT_EQ(xTo.CreateMovementBehaviour(), nullptr);
    EXPECT_EQ(xFollow.CreateMovementBehaviour(), nullptr);
    // Checked after the calls above, so neither construction nor the request itself may have
    // attached a child.
    EXPECT_EQ(xAway.GetFirstChild(), nullptr);
    EXPECT_EQ(xTo.GetFirstChild(), nullptr);
    EXPECT_EQ(xFollow.GetFirstChild(), nullptr);
}

// The actor brain's one movement, recording the walks started and stopped
// (no route search ends).
struct FollowMovement : ZT_Behaviour_Movement
{
    using ZT_Behaviour_Movement::ZT_Behaviour_Movement;
    int AsynchFindPath(Tolva_Navigation::SearchFunctor*, Tolva_Navigation::PathRefineFunctor*) override { return 2; }
    bool StartPathTraversal() override
    {
        // The framework's traversal is not called; the walk is only counted and reported as
        // started.
        ++iStarts;
        return true;
    }
    bool IsContinuous() const { return (GetMovementFlags() & kuFlagKeepVelocityOnStop) != 0; }
    int iStarts = 0;
};
struct FollowOwner : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return 8640; }
};
// A base class of its own for the owner: bases are built in the order listed, so m_xOwner exists
// before the brain receives its address, and it outlives the brain on destruction.
struct FollowOwnerHolder
{
    FollowOwner m_xOwner;
};
struct FollowBrain : FollowOwnerHolder, Kovo_Project_Brain
{
    // Called from this constructor's body because virtual calls reach the overrides below only
    // once the base brain is complete; from the base constructor the plain movement would be made.
    FollowBrain() : Kovo_Project_Brain(&m_xOwner) { CreateStaticBehaviours(); }
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        // Must name the same type that CreateBehaviourHere builds. FollowMovement adds a counter,
        // so memory measured for the plain movement could be too small.
        return uType == ZT_BehaviourTypes::kuMovement ? static_cast<unsigned int>(sizeof(FollowMovement))
                                                      : Kovo_Project_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        // The brain has a single movement: a second request gets null. The object is built in the
        // caller's memory, so nothing is allocated here.
        if (uType == ZT_BehaviourTypes::kuMovement)
            return GetMovementBehaviour() ? nullptr : new (pMemory) FollowMovement(*this);
        return Kovo_Project_Brain::CreateBehaviourHere(uType, pMemory);
    }
    // The cast is unchecked and relies on CreateBehaviourHere having built the movement; it must
    // not be called while there is none.
    FollowMovement& Move() const { return static_cast<FollowMovement&>(*GetMovementBehaviour()); }
};

// A follower that walks drives the brain's movement in follow mode with
// continuous movement; one that is to stop starts no walk.
TEST(ZT_Behaviour_BTA_FollowActorTest, AWalkingFollowerMovesContinuouslyInFollowMode)
{
    struct Case
    {
        int iState;
        bool bWalks;
    };
    Case const axCases[] = {{Kovo_Behaviour_BTA_FollowActor::STATE_WAIT, false}, {Kovo_Behaviour_BTA_FollowActor::STATE_PATH_TO_TARGET, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iState);
        // A new brain for each case, so that flags and start counts from one state cannot show up
        // in the next.
        FollowBrain xBrain;
        ASSERT_NE(xBrain.GetMovementBehaviour(), nullptr);
        ZT_Behaviour_BTA_FollowActor xNode(xBrain);
        // The state is set directly, without activation, so BeginMovement is tested for that state
        // alone.
        xNode.SwitchToState(rxCase.iState);
        ASSERT_EQ(xNode.GetState(), rxCase.iState);
        xNode.BeginMovement();
        EXPECT_EQ(xBrain.Move().IsContinuous(), rxCase.bWalks);
        EXPECT_EQ(xBrain.Move().IsFollowMode(), rxCase.bWalks);
        EXPECT_EQ(xBrain.Move().iStarts, rxCase.bWalks ? 1 : 0);
    }
}

TEST(ZT_Behaviour_BTA_FollowActorTest, SpeedsByFollowState)
{
    // Entry i + 1 belongs to state i, which leaves a slot for state -1: state 3 reads entry 4,
    // which is 0.5. The table and the loop bounds must change together.
    constexpr float kafSpeeds[] = {0.0f, -1.0f, 0.0f, -1.0f, 0.5f, 0.5f, 0.0f};
    for (int i = -1; i < 6; ++i)
        EXPECT_FLOAT_EQ(ZT_Behaviour_BTA_FollowActor::SpeedOfState(i), kafSpeeds[i + 1]) << i;
}
} // namespace zt_framework_forms_test
