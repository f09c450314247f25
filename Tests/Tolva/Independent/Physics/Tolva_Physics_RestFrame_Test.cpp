/*
 * Checks how a body that provides a rest frame carries the bodies linked to it, and how long the
 * frame lives. SetUseAsRestFrame makes a platform's frame, LinkToRestFrame counts a rider on it,
 * Frame::UpdateAll takes in the platform's motion, and the rider's next move applies that motion
 * and drops the link. A frame that its platform has given up stays in the list until an UpdateAll
 * finds it without links. Bodies, frames, the physics system and the broad phase keep global
 * state, which the fixture resets around each test.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tolva_physics_restframe_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Frame = Tolva_Physics_RestFrame;

// A quarter turn about y: local x points along world -z.
const Tolva_AMatrix3x3 g_xQuarterTurnY(Tolva_AVector3(0.0f, 0.0f, -1.0f), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                                       Tolva_AVector3(1.0f, 0.0f, 0.0f));

// pszWhat is printed on failure, to tell apart the several comparisons that one test makes.
void ExpectNear(const Tolva_AVector3& rxActual, const Tolva_AVector3& rxExpected, const char* pszWhat)
{
    EXPECT_NEAR(rxActual.x, rxExpected.x, 1e-5f) << pszWhat;
    EXPECT_NEAR(rxActual.y, rxExpected.y, 1e-5f) << pszWhat;
    EXPECT_NEAR(rxActual.z, rxExpected.z, 1e-5f) << pszWhat;
}

// Walks the global list from its head, so the tests can see which frames are still alive. The
// pointers are good until the next UpdateAll, which may remove frames.
std::vector<const Frame*> FramesInList()
{
    std::vector<const Frame*> xFrames;
    for (const Frame* pxFrame = Frame::GetHeadOfList(); pxFrame; pxFrame = pxFrame->GetNext())
        xFrames.push_back(pxFrame);
    return xFrames;
}

// The base fixture gives access to the console lines, which the test for surplus unlinks reads.
class Tolva_Physics_RestFrameTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetAll();
    }
    void TearDown() override
    {
        ResetAll();
        Fixture::TearDown();
    }
    // The bodies go before the frames they may still be linked to.
    static void ResetAll()
    {
        Body::Test_Reset();
        Frame::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
    }

    // An awake body of a unit box with its centre of mass at rxCentre.
    static Body& CreateAt(int iHandle, const Tolva_AVector3& rxCentre)
    {
        // The result of GetInstance is dereferenced unchecked, so iHandle has to come from a
        // create call that succeeded.
        Body& rxBody = *Body::GetInstance(iHandle);
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
        Tolva_Physics_RigidBodyInstanceTestAccess::SetPosition(rxBody, rxCentre);
        rxBody.InitialiseFromDefinition();
        rxBody.WakeUp();
        return rxBody;
    }

    // Looks for a part of a line, so a test need not repeat the whole message.
    static bool Printed(const wchar_t* pwszPart)
    {
        bool bFound = false;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bFound = bFound || rxLine.find(pwszPart) != std::wstring::npos;
        return bFound;
    }
};

// A platform starts providing its frame during a frame and then moves; a
// rider linked by the last step's contact is carried by that motion at the
// next frame's first step, and the link is gone after it.
TEST_F(Tolva_Physics_RestFrameTest, FrameMadeMidFrameCarriesItsRiderByTheParentsMotionSince)
{
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xPlatformMovedTo;
        Tolva_AMatrix3x3 xPlatformTurnedTo;
        Tolva_AVector3 xRiderEnd;
        Tolva_AVector3 xRiderRow0End;
    };
    // The turned cases follow from the rows of the quarter turn: the rider's offset (3, 2, 0)
    // becomes 3 * (0, 0, -1) + 2 * (0, 1, 0) = (0, 2, -3), and the lift of 5 then gives (0, 7,
    // -3). The rider turns with the platform, so its first row ends as (0, 0, -1).
    const Case axCases[] = {
        {"still", {0, 0, 0}, {}, {3, 2, 0}, {1, 0, 0}},
        {"slid along x", {1, 0, 0}, {}, {4, 2, 0}, {1, 0, 0}},
        {"turned about its centre", {0, 0, 0}, g_xQuarterTurnY, {0, 2, -3}, {0, 0, -1}},
        {"turned and lifted", {0, 5, 0}, g_xQuarterTurnY, {0, 7, -3}, {0, 0, -1}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        // Cases share the global state, so each one begins with a reset of its own.
        ResetAll();
        Body& rxPlatform = CreateAt(Body::CreateExternallyControlledInstance(), {0, 0, 0});
        Body& rxRider = CreateAt(Body::CreateDynamicInstance(), {3, 2, 0});
        // Only the frame moves the rider: it does not fall meanwhile.
        rxRider.SetFlags(rxRider.GetFlags() & ~Body::uFLAG_FEELS_GRAVITY);
        Frame::UpdateAll();   // a frame without the platform's frame

        // The frame is made while the platform is still at its first place. The move below comes
        // after that, so it counts as motion of the frame.
        rxPlatform.SetUseAsRestFrame(true);
        Frame* const pxFrame = rxPlatform.GetOwnedRestFrame();
        ASSERT_NE(pxFrame, nullptr);
        rxPlatform.GetBodyState().m_xCentreOfMass = rxCase.xPlatformMovedTo;
        rxPlatform.GetBodyState().m_xOrientation = rxCase.xPlatformTurnedTo;
        rxRider.LinkToRestFrame(pxFrame);
        EXPECT_EQ(pxFrame->GetLinkCount(), 1u);

        // Time for two steps. The rider must be carried in the first one alone: carried in both,
        // the slide along x would end at 5 and not at 4.
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.0f * Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::UpdateThread();

        Tolva_AVector3 xDisplacement;
        pxFrame->GetDisplacement(xDisplacement);
        ExpectNear(xDisplacement, rxCase.xPlatformMovedTo, "displacement since creation");
        ExpectNear(rxRider.GetCentreOfMass(), rxCase.xRiderEnd, "rider carried");
        ExpectNear(rxRider.GetOrientation().row[0], rxCase.xRiderRow0End, "rider turned");
        EXPECT_EQ(rxRider.GetRestFrame(), nullptr) << "the link lasts until the rider's next move";
        EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
        // The platform was put in place by hand; if its own frame carried it too, it would end up
        // twice as far.
        ExpectNear(rxPlatform.GetCentreOfMass(), rxCase.xPlatformMovedTo, "the platform does not ride itself");
    }
}

TEST_F(Tolva_Physics_RestFrameTest, GivenUpFrameLivesUntilItsLastLinkGoesAndKeepsItsLastMotion)
{
    Body& rxPlatform = CreateAt(Body::CreateExternallyControlledInstance(), {0, 0, 0});
    Body& rxA = CreateAt(Body::CreateDynamicInstance(), {0, 2, 0});
    Body& rxB = CreateAt(Body::CreateDynamicInstance(), {0, 4, 0});
    rxPlatform.SetUseAsRestFrame(true);
    Frame* const pxFrame = rxPlatform.GetOwnedRestFrame();
    // Moved before UpdateAll, so the frame's motion is one along z when the platform gives it up.
    rxPlatform.GetBodyState().m_xCentreOfMass = Tolva_AVector3(0, 0, 1);
    Frame::UpdateAll();
    rxA.LinkToRestFrame(pxFrame);
    rxB.LinkToRestFrame(pxFrame);

    rxPlatform.SetUseAsRestFrame(false);
    EXPECT_EQ(rxPlatform.GetRestFrame(), nullptr);
    EXPECT_EQ(rxPlatform.GetFlags() & Body::uFLAG_PROVIDES_REST_FRAME, 0u);
    EXPECT_EQ(pxFrame->GetParent(), nullptr);
    // The frame has no parent any more, so this later move must not reach it.
    rxPlatform.GetBodyState().m_xCentreOfMass = Tolva_AVector3(0, 0, 9);

    const std::vector<const Frame*> xOne{pxFrame};
    const std::vector<Body*> xRiders{&rxA, &rxB};
    // The first pass runs with two links and the second with one. Each pass updates before it
    // unlinks, so the frame is seen to outlast an update with a single link left.
    for (Body* pxRider : xRiders)
    {
        Frame::UpdateAll();
        ASSERT_EQ(FramesInList(), xOne) << "still linked";
        Tolva_AVector3 xPoint(1, 1, 1);
        pxFrame->TransformPosition(xPoint);
        ExpectNear(xPoint, Tolva_AVector3(1, 1, 2), "the last motion, not the body's later one");
        pxRider->UnlinkFromRestFrame();
    }
    // The last Unlink does not remove the frame; this update does, and pxFrame must not be used
    // after it.
    Frame::UpdateAll();
    EXPECT_TRUE(FramesInList().empty());
    EXPECT_EQ(Frame::GetUnlinkMiscounts(), 0u);
}

// A level reset frees the bodies before the frames: the next frame update
// must not read a freed platform.
TEST_F(Tolva_Physics_RestFrameTest, BodiesFreedByAResetLeaveTheirFramesOrphanedAndUnlinked)
{
    Body& rxPlatform = CreateAt(Body::CreateExternallyControlledInstance(), {0, 0, 0});
    Body& rxRider = CreateAt(Body::CreateDynamicInstance(), {0, 2, 0});
    rxPlatform.SetUseAsRestFrame(true);
    Frame* const pxFrame = rxPlatform.GetOwnedRestFrame();
    rxRider.LinkToRestFrame(pxFrame);

    Body::Reset();
    // The frame itself is still there after the reset, without parent or links, and can be read
    // until the update below removes it.
    EXPECT_EQ(pxFrame->GetParent(), nullptr);
    EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
    Frame::UpdateAll();
    EXPECT_TRUE(FramesInList().empty());
}

TEST_F(Tolva_Physics_RestFrameTest, UnlinkWithNoLinkLeftStaysAtZeroAndIsCountedAndReported)
{
    Body& rxPlatform = CreateAt(Body::CreateExternallyControlledInstance(), {0, 0, 0});
    rxPlatform.SetUseAsRestFrame(true);
    Frame* const pxFrame = rxPlatform.GetOwnedRestFrame();
    // A matched pair comes first, to show that normal use is neither counted nor reported.
    pxFrame->Link();
    pxFrame->Unlink();
    EXPECT_FALSE(Printed(L"rest frame"));
    EXPECT_EQ(Frame::GetUnlinkMiscounts(), 0u);

    // One unlink too many. Counting down from zero would wrap an unsigned count to a huge value,
    // and the frame would then seem linked for good.
    pxFrame->Unlink();
    EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
    EXPECT_EQ(Frame::GetUnlinkMiscounts(), 1u);
    EXPECT_TRUE(Printed(L"unlinked with no link left"));
}

// A plain increment would lose links when two threads read the same old value, so the total must
// come to exactly 8 * 20000 = 160000.
TEST_F(Tolva_Physics_RestFrameTest, LinksFromManyThreadsAtOnceKeepAnExactCount)
{
    Body& rxPlatform = CreateAt(Body::CreateExternallyControlledInstance(), {0, 0, 0});
    rxPlatform.SetUseAsRestFrame(true);
    Frame* const pxFrame = rxPlatform.GetOwnedRestFrame();
    constexpr int iTHREADS = 8;
    constexpr int iLINKS = 20000;
    // Takes the member function to call, so that linking and unlinking run under the same load.
    auto RunOnThreads = [&](void (Frame::*pfnCall)()) {
        std::vector<std::thread> xThreads;
        for (int i = 0; i < iTHREADS; ++i)
            xThreads.emplace_back([&] {
                for (int j = 0; j < iLINKS; ++j)
                    (pxFrame->*pfnCall)();
            });
        // The threads use pfnCall by reference, so they have to end before this call returns.
        // Joining also makes the count final before it is read.
        for (std::thread& rxThread : xThreads)
            rxThread.join();
    };
    RunOnThreads(&Frame::Link);
    EXPECT_EQ(pxFrame->GetLinkCount(), static_cast<uint32_t>(iTHREADS * iLINKS));
    // Starts after all the links are made, so the count cannot run into zero early, and a miscount
    // would mean a lost link.
    RunOnThreads(&Frame::Unlink);
    EXPECT_EQ(pxFrame->GetLinkCount(), 0u);
    EXPECT_EQ(Frame::GetUnlinkMiscounts(), 0u);
}

TEST_F(Tolva_Physics_RestFrameTest, BodiesProvideLinkAndAnswerWhoseFrameTheyRestOn)
{
    Body& rxP = CreateAt(Body::CreateExternallyControlledInstance(), {0, 0, 0});
    Body& rxQ = CreateAt(Body::CreateExternallyControlledInstance(), {9, 0, 0});
    Body& rxRider = CreateAt(Body::CreateDynamicInstance(), {0, 2, 0});
    // Filled with sevens, so that the zero expected below has to be written by the call.
    Tolva_AVector3 xDisplacement(7, 7, 7);
    rxRider.GetRestFrameDisplacement(xDisplacement);
    ExpectNear(xDisplacement, Tolva_AVector3(), "no frame");

    rxP.SetUseAsRestFrame(true);
    rxQ.SetUseAsRestFrame(true);
    Frame* const pxP = rxP.GetOwnedRestFrame();
    Frame* const pxQ = rxQ.GetOwnedRestFrame();
    rxP.SetUseAsRestFrame(true);
    EXPECT_EQ(rxP.GetOwnedRestFrame(), pxP) << "a second call keeps the frame";
    EXPECT_EQ(FramesInList().size(), 2u);

    rxRider.LinkToRestFrame(pxP);
    rxRider.LinkToRestFrame(pxP);
    EXPECT_EQ(pxP->GetLinkCount(), 1u) << "linking again is nothing";
    struct Ask
    {
        const char* pszName;
        const Body* pxAsker;
        const Body* pxOther;
        bool bAnswer;
    };
    // A body that provides a frame rests on its own, so P answers yes about itself. The rider
    // provides none and answers no about itself, and a null body gets no as well.
    const Ask axAsks[] = {
        {"rider on P", &rxRider, &rxP, true},   {"rider on Q", &rxRider, &rxQ, false},
        {"rider on null", &rxRider, nullptr, false}, {"P itself", &rxP, &rxP, true},
        {"P on rider", &rxP, &rxRider, false},  {"rider itself", &rxRider, &rxRider, false},
    };
    for (const Ask& rxAsk : axAsks)
        EXPECT_EQ(rxAsk.pxAsker->HasRestFrameFrom(rxAsk.pxOther), rxAsk.bAnswer) << rxAsk.pszName;
    EXPECT_TRUE(rxRider.HasMatchingRestFrame(pxP));
    EXPECT_FALSE(rxRider.HasMatchingRestFrame(nullptr));
    EXPECT_EQ(rxRider.GetOwnedRestFrame(), nullptr);

    // Linking to Q gives up the link to P first, so a body counts on one frame at a time.
    rxRider.LinkToRestFrame(pxQ);
    EXPECT_EQ(pxP->GetLinkCount(), 0u) << "moving to another frame leaves the first";
    EXPECT_EQ(pxQ->GetLinkCount(), 1u);

    rxRider.SetUseAsRestFrame(true);
    EXPECT_EQ(pxQ->GetLinkCount(), 0u) << "a body that starts carrying leaves the frame it rested on";
    EXPECT_NE(rxRider.GetOwnedRestFrame(), nullptr);
    // P, Q and now the rider. Losing their links does not end the frames of P and Q, as their
    // bodies still provide them.
    EXPECT_EQ(FramesInList().size(), 3u);

    // Outside a frame's first step the move carries nothing but drops the link.
    Body& rxLate = CreateAt(Body::CreateDynamicInstance(), {0, 4, 0});
    // The frame of P now holds a motion of 5 along x; a carried body would end at (5, 4, 0).
    rxP.GetBodyState().m_xCentreOfMass = Tolva_AVector3(5, 0, 0);
    Frame::UpdateAll();
    rxLate.LinkToRestFrame(pxP);
    // The check on MoveBase below means something just when this is not a frame's first step, so
    // the test stops here otherwise.
    ASSERT_FALSE(Tolva_Physics_System::IsFirstUpdateThisFrame());
    rxLate.MoveBase();
    ExpectNear(rxLate.GetCentreOfMass(), Tolva_AVector3(0, 4, 0), "not carried");
    EXPECT_EQ(rxLate.GetRestFrame(), nullptr);
    EXPECT_EQ(pxP->GetLinkCount(), 0u);
    EXPECT_EQ(Frame::GetUnlinkMiscounts(), 0u);
}
} // namespace tolva_physics_restframe_test
