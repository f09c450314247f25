// Attachments on an animated instance: marker and bone links, nested links,
// refused links (twice, loops), cached places and overrides, the instance's
// copies, expiry, destruction and bounds, and the effect, corona and light
// kinds.
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestFrame.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_animationattachment_test
{
constexpr unsigned int kuHand = 0x1111u;
constexpr unsigned int kuHead = 0x2222u;
constexpr unsigned int kuTip = 0x3333u;
constexpr unsigned int kuBadBone = 0x4444u;

// A bare kind that counts its destructions; its copies end a copied list
// when bCloneable is false.
class CountingAttachment : public Tolva_AnimationAttachment
{
public:
    explicit CountingAttachment(int* piDestroyed, bool bCloneable = true)
        : m_piDestroyed(piDestroyed), m_bCloneable(bCloneable)
    {
    }
    ~CountingAttachment() override { ++*m_piDestroyed; }
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override
    {
        if (!m_bCloneable)
            return nullptr;
        auto* pxCopy = new CountingAttachment(this);
        return FinishClone(pxCopy, pxNewParent);
    }
    unsigned int GetClassHash() const override { return 0x12345678u; }

private:
    explicit CountingAttachment(CountingAttachment const* pxSource)
        : Tolva_AnimationAttachment(pxSource), m_piDestroyed(pxSource->m_piDestroyed), m_bCloneable(true)
    {
    }
    int* m_piDestroyed;
    bool m_bCloneable;
};

// Records the times its instance's timer updates were given.
class TimeRecorder : public Tolva_Animation_BoneDataModifier
{
public:
    explicit TimeRecorder(Tolva_Animation* pxAnimation) : Tolva_Animation_BoneDataModifier(pxAnimation, 0, kuNoList)
    {
        pxAnimation->AddToUpdateTimersList(this);
    }
    ~TimeRecorder() override
    {
        if (GetAnimation())
            GetAnimation()->RemoveFromUpdateTimersList(this);
    }
    void UpdateTimers(float fTime) override { m_afTimes.push_back(fTime); }
    std::vector<float> m_afTimes;
};

int CountInList(Tolva_Animation const& rxAnimation, Tolva_AnimationAttachment const* pxWanted)
{
    int iCount = 0;
    for (Tolva_AnimationAttachment const* px = rxAnimation.GetAttachments(); px; px = px->GetNext())
        iCount += px == pxWanted ? 1 : 0;
    return iCount;
}

class Tolva_AnimationAttachmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_TimersTestAccess::SetFrameNumber(10);
    }
    void TearDown() override
    {
        Tolva_TimersTestAccess::SetFrameNumber(0);
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }

    // Hand on bone 2 one up; head on no bone; a marker naming bone 7 of a
    // three-bone skin.
    Tolva_TestMarkerSkin m_xSkin{3, {{kuHand, 2, {0, 1, 0}}, {kuHead, 0xFFFFFFFFu, {0, 0, 2}}, {kuBadBone, 7, {}}}};
    // Tip on bone 1 of the carried instance.
    Tolva_TestMarkerSkin m_xChildSkin{2, {{kuTip, 1, {0, 0, 1}}}};
    Tolva_TestAttachmentNeighbours m_xFX;
};

// Links by marker: the slot's marker, refused for a linked attachment or a
// null parent; a missing marker destroys only when asked to.
TEST_F(Tolva_AnimationAttachmentTest, MarkerLinksAndFailures)
{
    int iDestroyed = 0;
    Tolva_TestPosedAnimation xActor(m_xSkin);
    auto* pxFirst = new CountingAttachment(&iDestroyed);
    auto* pxSecond = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxFirst->LinkAttachment(&xActor, kuHand, false));
    ASSERT_TRUE(pxSecond->LinkAttachment(&xActor, kuHead, false));
    EXPECT_EQ(xActor.GetAttachments(), pxSecond); // newest first
    EXPECT_EQ(pxSecond->GetNext(), pxFirst);
    EXPECT_EQ(pxFirst->GetMarkerIndex(), 0);
    EXPECT_EQ(pxSecond->GetMarkerIndex(), 1);
    EXPECT_EQ(pxFirst->GetBoneID(), 2);
    EXPECT_EQ(pxSecond->GetBoneID(), -1);
    EXPECT_FALSE(pxFirst->LinkAttachment(&xActor, kuHead, true)); // linked already: stays, not destroyed
    EXPECT_EQ(pxFirst->GetMarkerIndex(), 0);
    EXPECT_EQ(iDestroyed, 0);

    auto* pxKept = new CountingAttachment(&iDestroyed);
    EXPECT_FALSE(pxKept->LinkAttachment(&xActor, 0x9999u, false));
    EXPECT_EQ(pxKept->GetParent(), nullptr);
    EXPECT_FALSE(pxKept->LinkAttachment(nullptr, kuHand, true));
    EXPECT_EQ(iDestroyed, 0);
    auto* pxDoomed = new CountingAttachment(&iDestroyed);
    EXPECT_FALSE(pxDoomed->LinkAttachment(&xActor, "no such marker", true));
    EXPECT_EQ(iDestroyed, 1);
    delete pxKept;

    pxFirst->UnlinkAttachment(true);
    EXPECT_EQ(iDestroyed, 3);
    EXPECT_EQ(xActor.GetAttachments(), pxSecond);
    EXPECT_EQ(pxSecond->GetNext(), nullptr);
    pxSecond->UnlinkAttachment();
    EXPECT_EQ(xActor.GetAttachments(), nullptr);
    EXPECT_EQ(iDestroyed, 3);
    delete pxSecond;
}

// Moving re-hangs an attachment its parent owned instead of destroying it on
// the way; the new link takes ownership from its own argument, and a move
// that finds no marker destroys only when that argument asks.
TEST_F(Tolva_AnimationAttachmentTest, MovingAnOwnedAttachmentKeepsIt)
{
    int iDestroyed = 0;
    Tolva_TestPosedAnimation xFrom(m_xSkin);
    Tolva_TestPosedAnimation xTo(m_xSkin);
    auto* pxOwned = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxOwned->LinkAttachment(&xFrom, kuHand, true));
    ASSERT_TRUE(pxOwned->MoveAttachment(&xTo, kuHead, true));
    EXPECT_EQ(iDestroyed, 0);
    EXPECT_EQ(pxOwned->GetParent(), &xTo);
    EXPECT_EQ(CountInList(xFrom, pxOwned), 0);
    EXPECT_EQ(CountInList(xTo, pxOwned), 1);
    EXPECT_EQ(pxOwned->GetMarkerIndex(), 1);
    EXPECT_TRUE(pxOwned->IsDeleteOnUnlink());

    ASSERT_TRUE(pxOwned->MoveAttachment(&xFrom, kuHand, false));
    EXPECT_FALSE(pxOwned->IsDeleteOnUnlink());
    EXPECT_FALSE(pxOwned->MoveAttachment(&xTo, 0x9999u, false));
    EXPECT_EQ(iDestroyed, 0);
    EXPECT_EQ(pxOwned->GetParent(), nullptr);
    ASSERT_TRUE(pxOwned->LinkAttachment(&xFrom, kuHand, true));
    EXPECT_FALSE(pxOwned->MoveAttachment(&xTo, "no such marker", true));
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(xFrom.GetAttachments(), nullptr);
    EXPECT_EQ(xTo.GetAttachments(), nullptr);
}

// A marker only a carried animation has links into that animation's list.
TEST_F(Tolva_AnimationAttachmentTest, MarkerOnNestedAnimationLinksThere)
{
    // Declared first: the actor's destruction counts the nested attachment.
    int iDestroyed = 0;
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxChild = new Tolva_TestPosedAnimation(m_xChildSkin);
    auto* pxCarrier = new Tolva_AnimationAttachment_Animation(pxChild, true);
    ASSERT_TRUE(pxCarrier->LinkAttachment(&xActor, kuHand, true));
    EXPECT_EQ(pxChild->GetAttachedTo(), &xActor);
    auto* pxNested = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxNested->LinkAttachment(&xActor, kuTip, true));
    EXPECT_EQ(pxNested->GetParent(), pxChild);
    EXPECT_EQ(pxChild->GetAttachments(), pxNested);
    EXPECT_TRUE(pxNested->IsDeleteOnUnlink());
    EXPECT_EQ(xActor.FindAttachmentByID(0), pxCarrier);
    pxNested->SetID(7);
    EXPECT_EQ(xActor.FindAttachmentByID(7), pxNested);
    // The tip follows the child, which follows the hand: hand at (13, 1, 0)
    // from the actor, tip one along z from the child's bone 1.
    xActor.Pose();
    pxChild->Pose();
    Tolva_Vector_3 xTip;
    ASSERT_TRUE(pxNested->GetWorldRelativePosition(&xTip, nullptr));
    EXPECT_NEAR(xTip.x, 14.0f, 1e-5f);
    EXPECT_NEAR(xTip.y, 1.0f, 1e-5f);
    EXPECT_NEAR(xTip.z, 1.0f, 1e-5f);
}

// The cache: marker on a bone or on none, the marker offset, overrides and
// the parent-relative form; unlinked attachments answer nothing.
TEST_F(Tolva_AnimationAttachmentTest, CachedPlacesFollowMarkersAndOverrides)
{
    // A quarter turn about z: local x points along world y.
    Tolva_Matrix_3x3 const xTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    int iDestroyed = 0;
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0}, xTurn);
    CountingAttachment xLoose(&iDestroyed);
    Tolva_Vector_3 xPosition{5, 5, 5};
    EXPECT_FALSE(xLoose.GetWorldRelativePosition(&xPosition, nullptr));
    EXPECT_EQ(xPosition.x, 5.0f);

    auto* pxHand = new CountingAttachment(&iDestroyed);
    auto* pxHead = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxHand->LinkAttachment(&xActor, kuHand, true));
    ASSERT_TRUE(pxHead->LinkAttachment(&xActor, kuHead, true));
    Tolva_Matrix_3x3 xOrientation;
    ASSERT_TRUE(pxHand->GetWorldRelativePosition(&xPosition, &xOrientation));
    // Bone 2 at (3, 0, 0) plus one up, turned: (-1, 3, 0) + (10, 0, 0).
    EXPECT_NEAR(xPosition.x, 9.0f, 1e-5f);
    EXPECT_NEAR(xPosition.y, 3.0f, 1e-5f);
    EXPECT_NEAR(xOrientation(1, 0), 1.0f, 1e-5f);
    ASSERT_TRUE(pxHead->GetWorldRelativePosition(&xPosition, nullptr));
    EXPECT_NEAR(xPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(xPosition.z, 2.0f, 1e-5f);
    ASSERT_TRUE(pxHand->GetParentRelativePosition(&xPosition, &xOrientation));
    EXPECT_NEAR(xPosition.x, 3.0f, 1e-5f);
    EXPECT_NEAR(xPosition.y, 1.0f, 1e-5f);
    EXPECT_NEAR(xOrientation(0, 0), 1.0f, 1e-5f);

    // Offset half along the marker's x, turned a quarter about z.
    pxHand->SetMarkerPointOffset({0.5f, 0, 0}, Tolva_Quat(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    xActor.Pose();
    ASSERT_TRUE(pxHand->GetWorldRelativePosition(&xPosition, &xOrientation));
    EXPECT_NEAR(xPosition.x, 9.0f, 1e-5f);
    EXPECT_NEAR(xPosition.y, 3.5f, 1e-5f);
    EXPECT_NEAR(xOrientation(0, 0), -1.0f, 1e-5f); // two quarter turns
    pxHand->ClearMarkerPointOffset();

    // The position override holds the place while the orientation follows.
    pxHand->SetWorldRelativePosition({1, 2, 3});
    xActor.SetPositionAndOrientation({20, 0, 0}, Tolva_Matrix_3x3{});
    xActor.Pose();
    ASSERT_TRUE(pxHand->GetWorldRelativePosition(&xPosition, &xOrientation));
    EXPECT_EQ(xPosition.x, 1.0f);
    EXPECT_EQ(xPosition.z, 3.0f);
    EXPECT_NEAR(xOrientation(0, 0), 1.0f, 1e-5f);
    pxHand->ClearPositionOverride();
    ASSERT_TRUE(pxHand->GetWorldRelativePosition(&xPosition, nullptr));
    EXPECT_NEAR(xPosition.x, 23.0f, 1e-5f);
    EXPECT_NEAR(xPosition.y, 1.0f, 1e-5f);
}

// Bone indices from markers and callers are checked against the posed bones;
// a linked attachment is not linked at a bone again.
TEST_F(Tolva_AnimationAttachmentTest, BoneIndicesOutsideTheSkeletonFail)
{
    int iDestroyed = 0;
    Tolva_TestPosedAnimation xActor(m_xSkin);
    auto* pxBad = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxBad->LinkAttachment(&xActor, kuBadBone, true));
    EXPECT_FALSE(pxBad->GetWorldRelativePosition(nullptr, nullptr));

    struct Case
    {
        int iBone;
        bool bPlaced;
    } const axCases[] = {{-1, false}, {3, false}, {1000000, false}, {0, true}, {2, true}};
    for (Case const& rxCase : axCases)
    {
        auto* pxChild = new Tolva_TestPosedAnimation(m_xChildSkin);
        auto* pxBone = new Tolva_AnimationAttachment_BoneRelativeAnimation(pxChild, true, false);
        ASSERT_TRUE(pxBone->LinkAttachment_BoneRelative(&xActor, {0, 1, 0}, Tolva_Quat{}, rxCase.iBone, true));
        EXPECT_EQ(pxBone->GetBoneID(), rxCase.iBone);
        Tolva_Vector_3 xPosition;
        EXPECT_EQ(pxBone->GetWorldRelativePosition(&xPosition, nullptr), rxCase.bPlaced) << rxCase.iBone;
        if (rxCase.bPlaced)
        {
            float const fAlong = static_cast<float>(rxCase.iBone * (rxCase.iBone + 1) / 2);
            EXPECT_NEAR(xPosition.x, fAlong, 1e-5f);
            EXPECT_NEAR(xPosition.y, 1.0f, 1e-5f);
            EXPECT_NEAR(pxChild->GetPosition().x, fAlong, 1e-5f);
        }
        // Linking again would put it in the list twice.
        EXPECT_FALSE(pxBone->LinkAttachment_BoneRelative(&xActor, {}, Tolva_Quat{}, 0, true));
        EXPECT_EQ(CountInList(xActor, pxBone), 1);
        pxBone->UnlinkAttachment(true);
        EXPECT_EQ(CountInList(xActor, pxBone), 0);
        // Owning the payload means the parent's deletion takes it, not the
        // attachment's own.
        EXPECT_EQ(pxChild->GetAttachedTo(), nullptr);
        delete pxChild;
    }
}

// An instance hung below itself, directly or through its own tree, is
// refused.
TEST_F(Tolva_AnimationAttachmentTest, LinksClosingALoopAreRefused)
{
    auto* pxA = new Tolva_TestPosedAnimation(m_xSkin);
    auto* pxB = new Tolva_TestPosedAnimation(m_xSkin);
    Tolva_TestPosedAnimation xRoot(m_xSkin);
    auto* pxCarryA = new Tolva_AnimationAttachment_Animation(pxA, false);
    pxCarryA->SetDeleteAnimOnUnlink(true);
    ASSERT_TRUE(pxCarryA->LinkAttachment(&xRoot, kuHand, true));
    auto* pxCarryB = new Tolva_AnimationAttachment_Animation(pxB, false);
    pxCarryB->SetDeleteAnimOnUnlink(true);
    ASSERT_TRUE(pxCarryB->LinkAttachment(pxA, kuHand, true));

    // A below itself; A below B (which hangs from A).
    Tolva_AnimationAttachment_Animation xSelf(pxA, false);
    EXPECT_FALSE(xSelf.LinkAttachment(pxA, kuHead, false));
    EXPECT_FALSE(xSelf.LinkAttachment(pxB, kuHead, false));
    Tolva_AnimationAttachment_BoneRelativeAnimation xBoneSelf(pxA, false, false);
    EXPECT_FALSE(xBoneSelf.LinkAttachment_BoneRelative(pxB, {}, Tolva_Quat{}, 0, false));
    EXPECT_EQ(pxB->GetAttachments(), nullptr);
    EXPECT_EQ(pxA->GetAttachments(), pxCarryB);
    // The walks still end.
    EXPECT_EQ(xRoot.FindAttachmentByID(99), nullptr);
    xRoot.UnlinkExpiredAttachments();
}

// Copying an instance copies its list in order, deep for carried
// animations, up to a kind that cannot be copied.
TEST_F(Tolva_AnimationAttachmentTest, CopiedListsStopAtUncopyableKinds)
{
    struct Case
    {
        int iUncopyable; // position from the head; -1 none
        int iExpected;
    } const axCases[] = {{-1, 3}, {0, 0}, {1, 1}, {2, 2}};
    for (Case const& rxCase : axCases)
    {
        int iDestroyed = 0;
        {
            Tolva_TestPosedAnimation xSource(m_xSkin);
            // Linked last to first, so the head is entry 0.
            for (int i = 2; i >= 0; --i)
            {
                Tolva_AnimationAttachment* pxAttachment =
                    i == 0 && rxCase.iUncopyable != 0 ? static_cast<Tolva_AnimationAttachment*>(
                                                            new Tolva_AnimationAttachment_Animation(
                                                                new Tolva_TestPosedAnimation(m_xChildSkin), true))
                                                      : new CountingAttachment(&iDestroyed, i != rxCase.iUncopyable);
                pxAttachment->SetID(i);
                ASSERT_TRUE(pxAttachment->LinkAttachment(&xSource, kuHand, true));
            }
            Tolva_Animation xCopy(&xSource);
            int iCount = 0;
            for (Tolva_AnimationAttachment* px = xCopy.GetAttachments(); px; px = px->GetNext(), ++iCount)
            {
                EXPECT_EQ(px->GetID(), iCount);
                EXPECT_EQ(px->GetParent(), &xCopy);
                EXPECT_TRUE(px->IsDeleteOnUnlink());
                EXPECT_TRUE(px->OwnsPayload());
                if (Tolva_Animation* pxCarried = px->GetAttachedAnimation())
                {
                    EXPECT_NE(pxCarried, xSource.GetAttachments()->GetAttachedAnimation());
                    EXPECT_EQ(pxCarried->GetAttachedTo(), &xCopy);
                }
            }
            EXPECT_EQ(iCount, rxCase.iExpected) << rxCase.iUncopyable;
        }
        // The source's carried animation is owned: it went with its parent.
        EXPECT_GT(iDestroyed, 0);
    }
}

// The instance's end: owned carried animations go with it, the attachments
// with delete-on-unlink too.
TEST_F(Tolva_AnimationAttachmentTest, ParentDeletionEndsTheTree)
{
    int iDestroyed = 0;
    auto* pxActor = new Tolva_TestPosedAnimation(m_xSkin);
    auto* pxChild = new Tolva_TestPosedAnimation(m_xChildSkin);
    auto* pxCarrier = new Tolva_AnimationAttachment_Animation(pxChild, true);
    ASSERT_TRUE(pxCarrier->LinkAttachment(pxActor, kuHand, false));
    auto* pxNested = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxNested->LinkAttachment(pxChild, kuTip, true));
    auto* pxKept = new CountingAttachment(&iDestroyed);
    ASSERT_TRUE(pxKept->LinkAttachment(pxActor, kuHead, false));
    delete pxActor;
    // The child went (owned), and with it the nested attachment.
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(pxCarrier->GetAttachedAnimation(), nullptr);
    EXPECT_EQ(pxCarrier->GetParent(), nullptr);
    EXPECT_EQ(pxKept->GetParent(), nullptr);
    delete pxCarrier;
    delete pxKept;
    EXPECT_EQ(iDestroyed, 2);
}

// Carried animations: once a frame unless forced, the time override once,
// tint forwarded, the sphere grown around the carried one.
TEST_F(Tolva_AnimationAttachmentTest, CarriedAnimationsUpdateOnceAndGrowTheBounds)
{
    Tolva_TestPosedAnimation xActor(m_xSkin);
    auto* pxChild = new Tolva_TestPosedAnimation(m_xChildSkin);
    TimeRecorder xTimes(pxChild);
    auto* pxCarrier = new Tolva_AnimationAttachment_Animation(pxChild, true);
    ASSERT_TRUE(pxCarrier->LinkAttachment(&xActor, kuHand, true));
    xTimes.m_afTimes.clear();
    pxCarrier->SetUpdateTimeOverride(0.5f);
    xActor.UpdateTimers(0.1f, false); // frame 10
    xActor.UpdateTimers(0.1f, true);  // same frame, forced: the carrier's stamp holds
    pxCarrier->Update(0.2f, true);
    Tolva_TimersTestAccess::SetFrameNumber(11);
    xActor.UpdateTimers(0.1f, false);
    ASSERT_EQ(xTimes.m_afTimes.size(), 3u);
    EXPECT_EQ(xTimes.m_afTimes[0], 0.5f);
    EXPECT_EQ(xTimes.m_afTimes[1], 0.2f);
    EXPECT_EQ(xTimes.m_afTimes[2], 0.1f);

    xActor.SetAlpha(0.25f, true);
    xActor.SetRGB(0.5f, 0.5f, 0.5f, false);
    EXPECT_EQ(pxChild->GetAlpha(), 0.25f);
    EXPECT_EQ(pxChild->GetRGB()[0], 1.0f);

    // The child far out along x widens the actor's sphere to reach it.
    pxCarrier->SetWorldRelativePosition({50, 0, 0});
    xActor.Pose();
    pxChild->Pose();
    xActor.ThreadedUpdate();
    Tolva_Vector_3 xChildCentre;
    float fChildRadius = 0.0f;
    ASSERT_TRUE(pxCarrier->GetCoarseBoundingSphere(xChildCentre, fChildRadius));
    EXPECT_NEAR(xChildCentre.x, 50.0f, 1e-4f);
    Tolva_Vector_3 const xOffset = xChildCentre - xActor.m_xBoundingSphereCentre;
    EXPECT_GT(xActor.m_fBoundingSphereRadius, 20.0f);
    EXPECT_GE(xActor.m_fBoundingSphereRadius + 1e-3f, xOffset.Magnitude() + fChildRadius);
}

// Effects: created effects start once linked and placed; a finished effect
// leaves at the next expiry pass; unlinking stops; owners destroy.
TEST_F(Tolva_AnimationAttachmentTest, EffectsStartStopAndExpire)
{
    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxMade = new Tolva_AnimationAttachment_PFX(0xABCDu, static_cast<unsigned short>(0x20), 0u);
    EXPECT_EQ(m_xFX.m_auCreateFlags.back(), 0x12Fu);
    unsigned int const uMade = pxMade->GetEffectHandle();
    ASSERT_NE(uMade, 0u);
    ASSERT_TRUE(pxMade->LinkAttachment(&xActor, kuHand, true));
    EXPECT_TRUE(pxMade->GetEffectFlags() & Tolva_AnimationAttachment_PFXFlags::kucStartPending);
    xActor.UpdateTimers(0.1f, true);
    xActor.UpdateTimers(0.1f, true);
    ASSERT_EQ(m_xFX.m_auStarted.size(), 1u);
    EXPECT_EQ(m_xFX.m_auStarted[0], uMade);
    xActor.Pose();
    EXPECT_NEAR(m_xFX.m_xLastEffectPosition.x, 13.0f, 1e-5f);

    auto* pxWrapped = new Tolva_AnimationAttachment_BoneRelativePFX(uMade + 50u, false);
    m_xFX.m_xLive.insert(uMade + 50u);
    ASSERT_TRUE(pxWrapped->LinkAttachment_BoneRelative(&xActor, {0, 0, 1}, Tolva_Quat{}, 1, true));
    xActor.NotifyAttachmentsOfVisibility(true);
    EXPECT_EQ(m_xFX.m_abHidden.size(), 2u);

    // The made one finishes: the next pass unlinks and destroys it.
    m_xFX.Finish(uMade);
    xActor.UnlinkExpiredAttachments();
    EXPECT_EQ(xActor.GetAttachments(), pxWrapped);
    EXPECT_EQ(CountInList(xActor, pxMade), 0);
    // The wrapped one is not owned: unlinking stops it, nothing destroys it.
    m_xFX.m_auDestroyed.clear();
    pxWrapped->UnlinkAttachment(true);
    EXPECT_EQ(m_xFX.m_auStopped.back(), uMade + 50u);
    EXPECT_TRUE(m_xFX.m_auDestroyed.empty());
}

// Without installed neighbours the effects are the particle system's: made
// dormant, started once linked, moved with the marker, destroyed with their
// owner; a wrapped effect that is gone makes its attachment leave.
TEST_F(Tolva_AnimationAttachmentTest, TheDefaultEffectsAreTheParticleSystems)
{
    Tolva_AnimationAttachment_Neighbours::Install(nullptr);
    Tolva_PFX_System::Initialise();
    auto* pxParticle = new Tolva_PFX_Particle_Template;
    pxParticle->m_fLifetime = 1.0f;
    Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(0xAB02u, pxParticle);
    auto* pxSource = new Tolva_PFX_Source_Template;
    pxSource->m_uParticleTemplateHash = 0xAB02u;
    pxSource->m_fSourceLifetime = 100.0f;
    Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(0xAB01u, pxSource);
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_fDuration = 100.0f;
    pxTemplate->m_xSources.resize(1);
    pxTemplate->m_xSources[0].m_uTemplateHash = 0xAB01u;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(0xABCDu, pxTemplate);

    Tolva_TestPosedAnimation xActor(m_xSkin, {10, 0, 0});
    auto* pxMade = new Tolva_AnimationAttachment_PFX(0xABCDu, static_cast<unsigned short>(0x20), 0u);
    unsigned int const uMade = pxMade->GetEffectHandle();
    Tolva_PFX_Effect const* const pxEffect = Tolva_PFX_System::GetEffect(uMade);
    ASSERT_NE(pxEffect, nullptr);
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_DORMANT);
    EXPECT_EQ(pxEffect->GetCreationFlags() & 0x1FFu, 0x12Fu);
    Tolva_AnimationAttachment_PFX const xNone(0u, static_cast<unsigned short>(0), 0u);
    EXPECT_EQ(xNone.GetEffectHandle(), 0u) << "hash 0: none";

    ASSERT_TRUE(pxMade->LinkAttachment(&xActor, kuHand, true));
    xActor.UpdateTimers(0.1f, true);
    xActor.Pose();
    Tolva_PFX_TestFrame(0.1f);
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_PLAYING);
    EXPECT_NEAR(pxEffect->GetPosition().x, 13.0f, 1e-5f) << "on the hand";

    auto* pxWrapped = new Tolva_AnimationAttachment_BoneRelativePFX(uMade + 50u, false);
    ASSERT_TRUE(pxWrapped->LinkAttachment_BoneRelative(&xActor, {0, 0, 1}, Tolva_Quat{}, 1, true));
    EXPECT_TRUE(pxWrapped->NeedsDeleting()) << "no such effect";
    xActor.UnlinkExpiredAttachments();
    EXPECT_EQ(CountInList(xActor, pxWrapped), 0);

    pxMade->UnlinkAttachment(true);
    Tolva_PFX_TestFrame(0.1f);
    Tolva_PFX_TestFrame(0.1f);
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uMade), nullptr) << "its owner destroyed it";
    EXPECT_EQ(Tolva_PFX_System::GetNumEffects(), 0u);
    Tolva_PFX_System::Shutdown();
    Tolva_AnimationAttachment_Neighbours::Install(&m_xFX);
}

// Coronas face along the attachment's z axis and go with the parent when
// owned; copies own a copy. Lights follow and are owned as asked.
TEST_F(Tolva_AnimationAttachmentTest, CoronasAndLightsFollowTheirMarkers)
{
    Tolva_Photon_System::Initialise();
    {
        auto* pxActor = new Tolva_TestPosedAnimation(m_xSkin, {10, 0, 0});
        auto* pxCorona = new Tolva_AnimationAttachment_Corona(4, true);
        ASSERT_TRUE(pxCorona->LinkAttachment(pxActor, kuHead, true));
        Tolva_Photon* pxLight = Tolva_Photon_System::CreatePhoton();
        ASSERT_NE(pxLight, nullptr);
        int const iLight = pxLight->m_iHandle;
        auto* pxProjector = new Tolva_AnimationAttachment_Projector(iLight, true);
        ASSERT_TRUE(pxProjector->LinkAttachment(pxActor, kuHand, true));
        pxActor->Pose();
        EXPECT_EQ(m_xFX.m_iLastCorona, 4);
        EXPECT_NEAR(m_xFX.m_xCoronaPosition.z, 2.0f, 1e-5f);
        EXPECT_NEAR(m_xFX.m_xCoronaDirection.z, 1.0f, 1e-5f);
        EXPECT_NEAR(pxLight->m_xPosition.x, 13.0f, 1e-5f);
        EXPECT_NEAR(pxLight->m_xPosition.y, 1.0f, 1e-5f);

        Tolva_Animation xCopy(pxActor);
        Tolva_AnimationAttachment* pxCopiedLight = xCopy.GetAttachments();
        ASSERT_NE(pxCopiedLight, nullptr);
        EXPECT_EQ(pxCopiedLight->GetClassHash(), Tolva_AnimationAttachment_Projector::kuClassHash);
        EXPECT_EQ(static_cast<Tolva_AnimationAttachment_Projector*>(pxCopiedLight)->GetLightHandle(), iLight);
        auto* pxCopiedCorona = static_cast<Tolva_AnimationAttachment_Corona*>(pxCopiedLight->GetNext());
        ASSERT_NE(pxCopiedCorona, nullptr);
        EXPECT_EQ(pxCopiedCorona->GetCoronaHandle(), 104);
        // The copy must not destroy the shared light.
        static_cast<Tolva_AnimationAttachment_Projector*>(pxCopiedLight)->SetOwnsPayload(false);
        delete pxActor;
        EXPECT_EQ(m_xFX.m_aiDestroyedCoronas.size(), 1u);
        EXPECT_EQ(m_xFX.m_aiDestroyedCoronas[0], 4);
        EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(iLight), nullptr);
    }
    Tolva_Photon_System::Shutdown();
}

// Class hashes are the kinds' own.
TEST_F(Tolva_AnimationAttachmentTest, ClassHashes)
{
    Tolva_AnimationAttachment_Animation xAnimation(nullptr, false);
    Tolva_AnimationAttachment_BoneRelativeAnimation xBoneAnimation(nullptr, false, false);
    Tolva_AnimationAttachment_PFX xPFX(0u, false);
    Tolva_AnimationAttachment_BoneRelativePFX xBonePFX(0u, false);
    Tolva_AnimationAttachment_Corona xCorona(-1, false);
    Tolva_AnimationAttachment_Projector xProjector(-1, false);
    struct Case
    {
        Tolva_AnimationAttachment const* pxKind;
        unsigned int uHash;
    } const axCases[] = {{&xAnimation, 0xEC3D815Fu}, {&xBoneAnimation, 0xB0CE214Fu}, {&xPFX, 0xC960575Du},
                         {&xBonePFX, 0xEF23AB4Du},   {&xCorona, 0x4CA55721u},        {&xProjector, 0x743C5C97u}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.pxKind->GetClassHash(), rxCase.uHash);
    EXPECT_TRUE(xAnimation.IsLOSTestable());
    EXPECT_EQ(xAnimation.GetPositionStamp(), -2);
    EXPECT_EQ(xAnimation.GetUpdateStamp(), -2);
}
} // namespace tolva_animationattachment_test
