/*
 * Checks how ragdoll wrappers are created, kept within a budget, faded and destroyed. The fixture
 * resets the shared static state of wrappers, timers, entity lists and cameras around each test
 * and sets the game time to 0.1, so a Step normally moves a wrapper on by a tenth of a second.
 * Tests keep the identifier that Create returns and look the wrapper up again with it, since
 * Update, Destroy and a removal pass can each take one away.
 */
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace Tolva_Ragdoll_Wrapper_Test
{
using W = Tolva_Ragdoll_Wrapper;

class Body : public Tolva_Entity_Renderable
{
public:
    explicit Body(unsigned int uGuid) : Tolva_Entity(5, uGuid), Tolva_Entity_Renderable(5, uGuid) {}
    void Render() override {}
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override { rxBox = Tolva_Bounding_Box(); }
};

int g_iOcclusionTests = 0;
bool g_bOccluded = false;
// Returns true for seen, hence the inverted flag. The count shows whether a wrapper asked afresh
// or used an answer it had kept.
bool CountingOcclusionTest(const Tolva_Bounding_Box&, bool, bool)
{
    ++g_iOcclusionTests;
    return !g_bOccluded;
}

class RagdollWrapperTest : public Tolva_Physics_RagdollTestScene::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_Physics_RagdollTestScene::Fixture::SetUp();
        Tolva_Timers::Test_Reset();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Entity_Renderable::Reset();
        W::Test_Reset();
        m_xChain = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
        g_iOcclusionTests = 0;
        g_bOccluded = false;
        Tolva_Visibility_System::s_pfnOcclusionTest = &CountingOcclusionTest;
        Tolva_Camera::Test_Reset();
        // One camera, switched off: wrappers count as unseen unless a test
        // turns it on.
        Tolva_Camera::SetNumberOfCameras(1);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetCameraActiveStatus(false);
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    void TearDown() override
    {
        // The wrappers go first, while the entities, lists and physics scene they were created on
        // are still there.
        W::Test_Reset();
        m_xBodies.clear();
        Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;
        Tolva_Camera::Test_Reset();
        Tolva_Entity_Renderable::Reset();
        Tolva_ClassifiedList_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_Physics_RagdollTestScene::Fixture::TearDown();
    }
    // A wrapper on a live client entity of that guid.
    int Make(unsigned int uGuid, int iPriority = 1, bool bProtected = false, unsigned int uKeep = 999)
    {
        m_xBodies.push_back(std::make_unique<Body>(uGuid));
        return MakeWithoutEntity(uGuid, iPriority, bProtected, uKeep);
    }
    // No test makes a wrapper with guid 999, so the default uKeep spares none.
    int MakeWithoutEntity(unsigned int uGuid, int iPriority = 1, bool bProtected = false, unsigned int uKeep = 999)
    {
        // Create gets a raw pointer, so the fixture owns the animation and keeps it until after
        // TearDown has reset the wrappers.
        m_xAnimations.push_back(std::make_unique<Tolva_Animation>());
        const Tolva_Vector_3 xZero;
        return W::Create(uGuid, uKeep, iPriority, m_xChain, m_xAnimations.back().get(), Tolva_Vector_3(0, -1, 0),
                         Tolva_Matrix_3x3(), xZero, xZero, xZero, 0.0f, bProtected, false);
    }
    void Step(W* pxWrapper, Tolva_Animation* pxAnimation = nullptr) { pxWrapper->Update(pxAnimation); }

    Tolva_Physics_Ragdoll_Description m_xChain;
    std::vector<std::unique_ptr<Body>> m_xBodies;
    std::vector<std::unique_ptr<Tolva_Animation>> m_xAnimations;
};

TEST_F(RagdollWrapperTest, SlotsStayPackedAndIdentifiersAreNeverReused)
{
    const int a = Make(2001), b = Make(2002), c = Make(2003);
    ASSERT_EQ(0, a);
    ASSERT_EQ(1, b);
    ASSERT_EQ(2, c);
    W* const pxC = W::GetRagdollWrapper(c);
    ASSERT_NE(nullptr, pxC);
    EXPECT_EQ(0x20, pxC->GetFlags());
    EXPECT_EQ(1.0f, pxC->GetFadeDuration());
    EXPECT_GE(pxC->GetRagdollHandle(), 0);

    // The slot list starts as 0, 1, 2. Destroying the wrapper in slot 0 swaps that entry with the
    // last used one, which leaves 2, 1 in use and 0 free behind them.
    W::Destroy(a, true);
    EXPECT_EQ(2, W::GetNumberOfWrappers());
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(a));
    // Slot 0 went to the back; the used entries are the two live slots.
    EXPECT_EQ(2, W::GetSlotListEntry(0));
    EXPECT_EQ(1, W::GetSlotListEntry(1));
    EXPECT_EQ(0, W::GetSlotListEntry(2));
    // The new wrapper takes the first free entry, slot 0, but gets identifier 3, so an old
    // identifier held elsewhere does not come to name a new ragdoll.
    const int d = Make(2004);
    EXPECT_EQ(3, d);
    EXPECT_EQ(0, W::GetRagdollWrapper(d)->GetSlot());
    EXPECT_EQ(3u, Tolva_Physics_Ragdoll_System::GetNumberOfRagdolls());
}

TEST_F(RagdollWrapperTest, IdentifierCounterWrapsPastNegatives)
{
    // Create answers -1 when it refuses, so a counter that ran into the negatives would hand out
    // identifiers that look like failures. After INT_MAX comes 0.
    W::Test_SetNextIdentifier(INT_MAX);
    EXPECT_EQ(INT_MAX, Make(2001));
    EXPECT_EQ(0, W::GetNextIdentifier());
    EXPECT_EQ(0, Make(2002));
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(-1));
}

TEST_F(RagdollWrapperTest, CreateRefusesWhenEveryRemovalIsRefused)
{
    // 80 wrappers: past 70 each new one sets an older one fading.
    for (unsigned int u = 0; u < 80; ++u)
        ASSERT_GE(Make(3000 + u), 0) << u;
    // The 71st to the 80th creation each set one wrapper fading, which makes 10; fading wrappers
    // still count among the 80.
    EXPECT_EQ(80, W::GetNumberOfWrappers());
    EXPECT_EQ(10, W::GetNumberOfFadingRagdolls());
    // Every client entity gone: no pass may take a wrapper.
    for (auto& rxBody : m_xBodies)
        rxBody->SetDestroyed(true);
    // With 80 held, Create has to free one first. The client entities are all marked destroyed, so
    // no removal is granted and Create gives up with the counts unchanged, the ragdoll system's
    // included.
    EXPECT_EQ(-1, MakeWithoutEntity(4000));
    EXPECT_EQ(80, W::GetNumberOfWrappers());
    EXPECT_EQ(80u, Tolva_Physics_Ragdoll_System::GetNumberOfRagdolls());
    EXPECT_EQ(10, W::GetNumberOfFadingRagdolls());
}

TEST_F(RagdollWrapperTest, CreateKeepsFewerThanSeventyUnfaded)
{
    for (unsigned int u = 0; u < 70; ++u)
        ASSERT_GE(Make(3000 + u), 0);
    // The 71st sets one wrapper fading to stay within the budget.
    EXPECT_GE(Make(4000), 0);
    EXPECT_EQ(71, W::GetNumberOfWrappers());
    EXPECT_EQ(1, W::GetNumberOfFadingRagdolls());
}

TEST_F(RagdollWrapperTest, RemovalOrderProtectedThenPriority)
{
    // The protected wrapper has the lowest priority, so it would go first if priority were
    // compared before protection.
    const int iProtected = Make(2001, 0, true);
    const int iHigh = Make(2002, 2);
    const int iLow = Make(2003, 1);
    // An unprotected wrapper starts with 0x20, so protection adds 0x40.
    EXPECT_EQ(0x60, W::GetRagdollWrapper(iProtected)->GetFlags());
    // With true as the first argument the chosen wrapper is destroyed at once; with false, as in
    // the fade test, it starts fading.
    ASSERT_TRUE(W::RemoveMostObsoleteRagdoll(true, false, 999));
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(iLow));
    ASSERT_TRUE(W::RemoveMostObsoleteRagdoll(true, false, 999));
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(iHigh));
    ASSERT_NE(nullptr, W::GetRagdollWrapper(iProtected));
    // Protected goes last, but it does go.
    ASSERT_TRUE(W::RemoveMostObsoleteRagdoll(true, false, 999));
    EXPECT_EQ(0, W::GetNumberOfWrappers());
    EXPECT_FALSE(W::RemoveMostObsoleteRagdoll(true, false, 999));
}

TEST_F(RagdollWrapperTest, TheKeptGuidIsSparedAndNoGuidSparesNone)
{
    // By priority alone 2001 would go first, as 1 is below 5; the spared guid outweighs that.
    const int iKept = Make(2001, 1);
    const int iOther = Make(2002, 5);
    ASSERT_TRUE(W::RemoveMostObsoleteRagdoll(true, false, 2001));
    EXPECT_NE(nullptr, W::GetRagdollWrapper(iKept));
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(iOther));
    // Just the spared wrapper is left, so the pass reports false rather than take it.
    EXPECT_FALSE(W::RemoveMostObsoleteRagdoll(true, false, 2001));
    EXPECT_TRUE(W::RemoveMostObsoleteRagdoll(true, false, 999));
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(iKept));
}

TEST_F(RagdollWrapperTest, VisibleAndFadingRules)
{
    W* const pxA = W::GetRagdollWrapper(Make(2001, 1));
    W* const pxB = W::GetRagdollWrapper(Make(2002, 1));
    // The priorities are equal, so visibility decides and the unseen wrapper goes first.
    pxA->SetFlags(pxA->GetFlags() | W::kucFlagVisible);
    EXPECT_TRUE(pxB->IsBetterToRemoveThan(pxA, true));
    EXPECT_FALSE(pxA->IsBetterToRemoveThan(pxB, true));
    // This replaces all the flags and so takes the visible bit off again, which leaves fading to
    // decide the next comparisons.
    pxA->SetFlags(W::kucFlagRunTimers);
    pxA->SetAsFadingOut();
    // Destroying now takes the fading one; asking for a fade the other.
    EXPECT_TRUE(pxA->IsBetterToRemoveThan(pxB, true));
    EXPECT_TRUE(pxB->IsBetterToRemoveThan(pxA, false));
    EXPECT_TRUE(pxA->IsBetterToRemoveThan(nullptr, false));
}

TEST_F(RagdollWrapperTest, FadeInsteadOfDestroyLastsItsDuration)
{
    Tolva_Animation xAnimation;
    const int iID = Make(2001);
    ASSERT_TRUE(W::RemoveMostObsoleteRagdoll(false, false, 999));
    W* const pxWrapper = W::GetRagdollWrapper(iID);
    ASSERT_NE(nullptr, pxWrapper);
    EXPECT_TRUE(pxWrapper->IsFadingOut());
    // 0.1 s a frame: the alpha falls by a tenth a frame.
    for (int i = 1; i <= 9; ++i)
    {
        Step(pxWrapper, &xAnimation);
        ASSERT_NE(nullptr, W::GetRagdollWrapper(iID)) << i;
        EXPECT_NEAR(1.0f - 0.1f * float(i), xAnimation.GetAlpha(), 1e-4f) << i;
    }
    // Nine steps left an alpha of about 0.1. The tenth should end the fade, but rounding may leave
    // a sliver, so one more is allowed. The wrapper is looked up again because the tenth step may
    // have destroyed it.
    Step(pxWrapper, &xAnimation);
    if (W::GetRagdollWrapper(iID))
        Step(W::GetRagdollWrapper(iID), &xAnimation);
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(iID));
    EXPECT_EQ(0u, Tolva_Physics_Ragdoll_System::GetNumberOfRagdolls());
}

TEST_F(RagdollWrapperTest, FadeOfNoDurationEndsAtOnce)
{
    Tolva_Animation xAnimation;
    const int iID = Make(2001);
    W* const pxWrapper = W::GetRagdollWrapper(iID);
    pxWrapper->SetFadeDuration(0.0f);
    pxWrapper->SetAsFadingOut();
    // With no duration and no frame time, a fade worked out as time over duration would be 0 / 0.
    // The wrapper has to go in this one update and leave the alpha at 1.
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    Step(pxWrapper, &xAnimation);
    EXPECT_EQ(nullptr, W::GetRagdollWrapper(iID));
    EXPECT_EQ(1.0f, xAnimation.GetAlpha());
}

TEST_F(RagdollWrapperTest, DestroyMarksEntitiesOnlyWhenAsked)
{
    for (bool bKeep : {false, true})
    {
        const unsigned int uGuid = bKeep ? 2002 : 2001;
        const int iID = Make(uGuid);
        W* const pxWrapper = W::GetRagdollWrapper(iID);
        pxWrapper->SetFlags(pxWrapper->GetFlags() | W::kucFlagDestroyServerEntity | W::kucFlagDestroyClientEntity);
        // With true, Destroy acts on the entity flags and the body ends up marked destroyed. With
        // false the wrapper goes and the body stays as it was.
        W::Destroy(iID, bKeep);
        EXPECT_EQ(nullptr, W::GetRagdollWrapper(iID));
        EXPECT_EQ(bKeep, m_xBodies.back()->IsDestroyed()) << bKeep;
    }
}

TEST_F(RagdollWrapperTest, RestAllowanceStartsTheFadeAndRestartsOnWaking)
{
    const int iID = Make(2001);
    W* const pxWrapper = W::GetRagdollWrapper(iID);
    pxWrapper->SetRestAllowance(3.0f);
    pxWrapper->Deactivate();
    // 20 steps of 0.1 use 2 of the 3 seconds, which leaves 1.
    for (int i = 0; i < 20; ++i)
        Step(pxWrapper);
    EXPECT_NEAR(1.0f, pxWrapper->GetRestCountdown(), 1e-4f);
    // Waking restarts the countdown.
    pxWrapper->Activate();
    EXPECT_TRUE(pxWrapper->IsActive());
    // One update while active puts the countdown back to the full allowance.
    Step(pxWrapper);
    EXPECT_EQ(3.0f, pxWrapper->GetRestCountdown());
    pxWrapper->Deactivate();
    // 29 steps use 2.9 of the 3 seconds. Without the restart just 1 second would have been left,
    // and the fade would have begun after about 10 steps.
    for (int i = 0; i < 29; ++i)
        Step(pxWrapper);
    EXPECT_FALSE(pxWrapper->IsFadingOut());
    // The 30th step brings the countdown to about 0 and the 31st covers rounding. Once the fade
    // has begun the countdown reads -1.
    Step(pxWrapper);
    Step(pxWrapper);
    EXPECT_TRUE(pxWrapper->IsFadingOut());
    EXPECT_EQ(-1.0f, pxWrapper->GetRestCountdown());
}

TEST_F(RagdollWrapperTest, RemovalPassKeepsTheCurrentCamera)
{
    Tolva_Camera::SetCameraActiveStatus(true);
    Tolva_Camera::SetNumberOfCameras(3);
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Camera::SelectCamera(u);
        Tolva_Camera::SetCameraActiveStatus(false);
    }
    // The middle one of three, so a pass that left the first or the last camera selected would be
    // noticed.
    Tolva_Camera::SelectCamera(1);
    Make(2001);
    Make(2002);
    ASSERT_TRUE(W::RemoveMostObsoleteRagdoll(false, false, 999));
    EXPECT_EQ(1u, Tolva_Camera::GetCameraIndex());
    EXPECT_EQ(&Tolva_Camera::GetCameraStorage(1), &Tolva_Camera::GetCurrentCamera());
}

TEST_F(RagdollWrapperTest, OcclusionAnswerIsKeptFifteenToTwentyFiveFrames)
{
    // With the camera off the wrapper would count as unseen whatever the hook answers.
    Tolva_Camera::SetCameraActiveStatus(true);
    W* const pxWrapper = W::GetRagdollWrapper(Make(2001));
    Tolva_TimersTestAccess::SetFrameNumber(100);
    EXPECT_TRUE(pxWrapper->IsVisibleFromCurrentCamera());
    EXPECT_EQ(1, g_iOcclusionTests);
    const uint32_t uUntil = pxWrapper->GetVisibilityValidUntil();
    EXPECT_GE(uUntil, 115u);
    EXPECT_LE(uUntil, 125u);
    g_bOccluded = true;
    // The last valid frame is included: the hook would now say hidden, yet the kept answer stands
    // and the count stays at 1. One frame later the wrapper asks again.
    Tolva_TimersTestAccess::SetFrameNumber(uUntil);
    EXPECT_TRUE(pxWrapper->IsVisibleFromCurrentCamera());
    EXPECT_EQ(1, g_iOcclusionTests);
    Tolva_TimersTestAccess::SetFrameNumber(uUntil + 1);
    EXPECT_FALSE(pxWrapper->IsVisibleFromCurrentCamera());
    EXPECT_EQ(2, g_iOcclusionTests);
}
} // namespace Tolva_Ragdoll_Wrapper_Test
