// The animated instance: placement, skin slots, the worker update and the
// pixel cut, bone, marker and line queries, the damage map and copies.
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include "Tolva/Independent/Animation/Tolva_Animation_MaterialCallback.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_animation_instance_test
{
constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive;

class Tolva_Animation_InstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        // A square 90-degree camera at the origin, whatever ran before.
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SetPosition(Tolva_Vector_3{0.0f, 0.0f, 0.0f});
        Tolva_TimersTestAccess::SetFrameNumber(10);
    }
    void TearDown() override
    {
        Tolva_TimersTestAccess::SetFrameNumber(0);
        Tolva_Camera::Test_Reset();
        Tolva_ToneMapping::SetCurrentlyHDR(false);
        Tolva_Viewport::SetSize(0, 0);
        Tolva_RUVO_InstancedSkinRenderer::Test_Reset();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // Timers and every bone (the rest pose without controllers).
    static void Pose(Tolva_Animation& rxAnimation)
    {
        rxAnimation.UpdateTimers(0.0f, true);
        rxAnimation.UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    }
    // A quarter turn about y: local x points along world -z.
    static Tolva_Matrix_3x3 QuarterTurn() { return Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0); }
};

// Moves of less than 0.001 with an orientation within 1e-6 per element
// change nothing; 0.001 exactly counts; the quaternion follows the matrix.
TEST_F(Tolva_Animation_InstanceTest, PlacementCountsRealMoves)
{
    Tolva_TestSkin xSkin(2);
    Tolva_Animation xAnimation(&xSkin);
    struct Case
    {
        Tolva_Vector_3 xPosition;
        float fTilt;
        unsigned int uCounter;
    } const axCases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, 0},  {{0.0009f, 0.0f, 0.0f}, 0.0f, 0}, {{0.001f, 0.0f, 0.0f}, 0.0f, 1},
        {{0.001f, 0.0f, 0.0f}, 5e-7f, 1}, {{0.001f, 0.0f, 0.0f}, 2e-6f, 2},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Matrix_3x3 xOrientation;
        xOrientation(0, 1) = rxCase.fTilt;
        xAnimation.SetPositionAndOrientation(rxCase.xPosition, xOrientation);
        EXPECT_EQ(xAnimation.GetTransformChangeCounter(), rxCase.uCounter) << rxCase.xPosition.x << " " << rxCase.fTilt;
    }
    xAnimation.SetPositionAndOrientation(Tolva_Vector_3{5.0f, 0.0f, 0.0f}, QuarterTurn());
    Tolva_Quat const& rxQuat = xAnimation.GetOrientationQuat();
    EXPECT_NEAR(rxQuat.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(rxQuat.w, std::sqrt(0.5f), 1e-6f);
    // The base transform's rows are the local axes.
    EXPECT_NEAR(xAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[0][2], -1.0f, 1e-6f);
}

// A further skin must match slot 0's bone count.
TEST_F(Tolva_Animation_InstanceTest, FurtherSkinsShareTheBoneCount)
{
    Tolva_TestSkin xMain(4), xSame(4), xOther(5);
    Tolva_Animation xAnimation(&xMain);
    EXPECT_FALSE(xAnimation.SetSkinSlot(2, &xOther));
    EXPECT_EQ(xAnimation.GetSkinSlot(2), nullptr);
    EXPECT_TRUE(xAnimation.SetSkinSlot(2, &xSame));
    EXPECT_EQ(xAnimation.GetSkinCount(), 2u);
}

// The worker computes bones only for instances drawn this frame or the
// previous one (timers and bone 0 always), and only when the bone data moved.
TEST_F(Tolva_Animation_InstanceTest, WorkerUpdatePosesOnlyWhatWasDrawnLately)
{
    Tolva_TestSkin xSkin(4);
    Tolva_Animation xAnimation(&xSkin);
    auto* pxLeaf = new Tolva_TestPoseLeaf(1, kuActive, 1, Tolva_Hierarchy_TweenStore_BoneData{{0, 2, 0}, {0, 0, 0, 1}});
    ASSERT_TRUE(xAnimation.GetControllerData().GetRootGroup()->AddChildController(*pxLeaf, nullptr));
    auto const BoneCalls = [&] {
        unsigned int uCount = 0;
        for (Tolva_TestPoseLeaf::Call const& rxCall : pxLeaf->m_axCalls)
            uCount += rxCall.uFirst == 1 ? 1u : 0u;
        return uCount;
    };
    struct Step
    {
        uint32_t uFrame;
        bool bDrawn;
        unsigned int uBoneCalls;
    } const axSteps[] = {{10, false, 0}, {11, true, 0}, {12, false, 1}, {13, false, 1}};
    for (Step const& rxStep : axSteps)
    {
        Tolva_TimersTestAccess::SetFrameNumber(rxStep.uFrame);
        xAnimation.ThreadedUpdate();
        if (rxStep.bDrawn)
            xAnimation.SetLastRenderedFrameStamp();
        EXPECT_EQ(BoneCalls(), rxStep.uBoneCalls) << rxStep.uFrame;
        if (rxStep.uFrame != 12)
            continue;
        // A second request without new bone data does nothing.
        xAnimation.UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
        EXPECT_EQ(BoneCalls(), 1u);
    }
    // Drawn in frame 11, posed in 12 (11 + 1 is not below 12), not in 13.
    EXPECT_EQ(xAnimation.GetNumUpdates(), 4u);
    Tolva_Vector_3 xBone;
    ASSERT_TRUE(xAnimation.GetBoneLocation(1, &xBone, nullptr, false));
    EXPECT_EQ(xBone.y, 4.0f); // bone 0 and bone 1 each 2 down
}

// Below 5 pixels, or outside the HDR scene pass, nothing is drawn or stamped.
TEST_F(Tolva_Animation_InstanceTest, SmallOrLateInstancesAreNotDrawn)
{
    Tolva_TestSkin xSkin(2);
    Tolva_Viewport::SetSize(100, 100);
    struct Case
    {
        float fRadius;
        bool bHDR;
        unsigned int uFlags;
        float fSize;
        bool bStamped;
    } const axCases[] = {
        {0.4f, true, 0, 4.0f, false},
        {0.6f, false, 0, 6.0f, false},
        {0.6f, true, Tolva_Animation::kuRenderFlagUpdateOnly, 6.0f, false},
        {0.6f, true, 0, 6.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation xAnimation(&xSkin);
        xAnimation.m_xBoundingSphereCentre = Tolva_Vector_3{0.0f, 0.0f, 10.0f};
        xAnimation.m_fBoundingSphereRadius = rxCase.fRadius;
        Tolva_ToneMapping::SetCurrentlyHDR(rxCase.bHDR);
        xAnimation.Render_Internal(rxCase.uFlags);
        EXPECT_NEAR(xAnimation.GetProjectedSize(), rxCase.fSize, 1e-4f) << rxCase.fRadius;
        EXPECT_EQ(xAnimation.m_uLastRenderedFrame.load() == 10u, rxCase.bStamped) << rxCase.fRadius;
        Tolva_RUVO_InstancedSkinRenderer::Test_Reset();
    }
}

// Bones through the parent chain, in the instance's frame and the world's.
TEST_F(Tolva_Animation_InstanceTest, BoneLocationsFollowTheChain)
{
    Tolva_TestSkin xSkin(3); // bone b rests at (b, 0, 0) from its parent
    Tolva_Animation xAnimation(&xSkin);
    EXPECT_FALSE(xAnimation.GetBoneLocation(1, nullptr, nullptr, true)); // no bone data yet
    xAnimation.SetPositionAndOrientation(Tolva_Vector_3{10.0f, 0.0f, 0.0f}, QuarterTurn());
    Pose(xAnimation);
    Tolva_Vector_3 xLocal, xWorld;
    ASSERT_TRUE(xAnimation.GetBoneLocation(2, &xLocal, nullptr, false));
    EXPECT_NEAR(xLocal.x, 3.0f, 1e-6f);
    ASSERT_TRUE(xAnimation.GetBoneLocation(2, &xWorld, nullptr, true));
    EXPECT_NEAR(xWorld.x, 10.0f, 1e-5f);
    EXPECT_NEAR(xWorld.z, -3.0f, 1e-5f);
    EXPECT_FALSE(xAnimation.GetBoneLocation(3, &xWorld, nullptr, true));
    EXPECT_FALSE(xAnimation.GetBoneLocation(-1, &xWorld, nullptr, true));
    // A point in the instance's frame seen from bone 1 (at x = 1).
    Tolva_Vector_3 xRelative;
    Tolva_Quat xRotation;
    ASSERT_TRUE(xAnimation.GetBoneRelativePositionAndOrientation(Tolva_Vector_3{4.0f, 1.0f, 0.0f}, Tolva_Quat{}, 1,
                                                                   xRelative, xRotation));
    EXPECT_NEAR(xRelative.x, 3.0f, 1e-6f);
    EXPECT_NEAR(xRelative.y, 1.0f, 1e-6f);
}

// The nearest bone, lower index on a tie; a skin past the working storage
// is answered from its first 150 bones.
TEST_F(Tolva_Animation_InstanceTest, ClosestBoneIsBounded)
{
    Tolva_TestSkin xSkin(4); // bones at 0, 1, 3, 6 along x
    Tolva_Animation xAnimation(&xSkin);
    EXPECT_EQ(xAnimation.GetClosestBone(Tolva_Vector_3{}), -1);
    Pose(xAnimation);
    EXPECT_EQ(xAnimation.GetClosestBone(Tolva_Vector_3{2.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(xAnimation.GetClosestBone(Tolva_Vector_3{5.0f, 0.0f, 0.0f}), 3);

    Tolva_TestSkin xLong(160);
    Tolva_Animation xLongAnimation(&xLong);
    Pose(xLongAnimation);
    EXPECT_EQ(xLongAnimation.GetClosestBone(Tolva_Vector_3{1e6f, 0.0f, 0.0f}),
              static_cast<int>(Tolva_Animation::kuMaxClosestBones) - 1);
}

// Markers of the instance itself and of a bone, by hash and by index.
TEST_F(Tolva_Animation_InstanceTest, MarkersByHashAndIndex)
{
    Tolva_TestSkin xSkin(2);
    auto* pxMarkers = new Tolva_Hierarchy_Marker[2];
    for (int i = 0; i < 2; ++i)
    {
        pxMarkers[i] = Tolva_Hierarchy_Marker{{0.0f, 1.0f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0};
        pxMarkers[i].m_uNameHash = 100u + static_cast<unsigned int>(i);
    }
    pxMarkers[0].m_uBone = 0xFFFFFFFFu;
    pxMarkers[1].m_uBone = 1;
    ASSERT_TRUE(xSkin.SetMarkers(pxMarkers, 2));
    Tolva_Animation xAnimation(&xSkin);
    xAnimation.SetPositionAndOrientation(Tolva_Vector_3{10.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3{});
    Tolva_Vector_3 xPosition;
    ASSERT_TRUE(xAnimation.GetMarkerPositionInWorldSpace(100u, xPosition));
    EXPECT_EQ(xPosition.x, 10.0f);
    EXPECT_EQ(xPosition.y, 1.0f);
    EXPECT_FALSE(xAnimation.GetMarkerPositionInWorldSpace(101u, xPosition)); // no bone matrices yet
    Pose(xAnimation);
    ASSERT_TRUE(xAnimation.GetMarkerPositionInWorldSpace(1, 0, xPosition));
    EXPECT_NEAR(xPosition.x, 11.0f, 1e-6f);
    EXPECT_NEAR(xPosition.y, 1.0f, 1e-6f);
    EXPECT_FALSE(xAnimation.GetMarkerPositionInWorldSpace(2, 0, xPosition));
    EXPECT_FALSE(xAnimation.GetMarkerPositionInWorldSpace(0, 1, xPosition)); // empty slot
    EXPECT_TRUE(xAnimation.MarkerExists(101u));
    EXPECT_FALSE(xAnimation.MarkerExists(0u));
    Tolva_Vector_3 xVelocity{1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(xAnimation.GetMarkerVelocityFromHash(100u, xVelocity, false, 0));
    EXPECT_EQ(xVelocity.x, 0.0f);
}

// Rays against the coarse sphere alone, or against the bones' boxes.
TEST_F(Tolva_Animation_InstanceTest, LineTestsHitSphereOrBoneBoxes)
{
    Tolva_TestSkin xSkin(2);
    auto* pxBoxes = new Tolva_Hierarchy_BoneBox[2];
    pxBoxes[0] = {Tolva_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f), 1u};
    pxBoxes[1] = {Tolva_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f), 0u}; // no box
    xSkin.SetBoneBoxes(pxBoxes, 2);
    Tolva_Animation xAnimation(&xSkin);
    xAnimation.m_fBoundingSphereRadius = 5.0f;
    Pose(xAnimation);
    struct Case
    {
        unsigned char ucOptions;
        Tolva_Vector_3 xOrigin;
        bool bHit;
        float fDistance;
        int iBone;
    } const axCases[] = {
        {0, {-10.0f, 0.0f, 0.0f}, true, 9.5f, 0},
        {Tolva_Animation::kucLOSSphereOnly, {-10.0f, 0.0f, 0.0f}, true, 5.0f, -1},
        {0, {-10.0f, 2.0f, 0.0f}, false, 0.0f, 0},
        {0, {-10.0f, 9.0f, 0.0f}, false, 0.0f, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_LOS_InputData xInput;
        xInput.Initialise(rxCase.xOrigin, Tolva_Vector_3{1.0f, 0.0f, 0.0f}, 0);
        xInput.ucOptions = rxCase.ucOptions;
        Tolva_LOS_OutputData xOutput;
        xOutput.Reset(100.0f);
        EXPECT_EQ(xAnimation.LOSTest(&xInput, &xOutput), rxCase.bHit) << rxCase.xOrigin.y;
        if (!rxCase.bHit)
            continue;
        EXPECT_NEAR(xOutput.fHitDistance, rxCase.fDistance, 1e-5f);
        EXPECT_EQ(xOutput.aiPartIndex[0], rxCase.iBone);
        EXPECT_EQ(xOutput.aiPartIndex[1], -1);
        EXPECT_NEAR(xOutput.normal.x, -1.0f, 1e-5f);
    }
    // One bone at a time: its enabled box only, nearer than the output's hit.
    Tolva_LOS_InputData xInput;
    xInput.Initialise(Tolva_Vector_3{-10.0f, 0.0f, 0.0f}, Tolva_Vector_3{1.0f, 0.0f, 0.0f}, 0);
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(100.0f);
    EXPECT_TRUE(xAnimation.LOSTestBone(0, &xInput, &xOutput));
    EXPECT_NEAR(xOutput.fHitDistance, 9.5f, 1e-5f);
    EXPECT_EQ(xOutput.aiPartIndex[0], 0);
    EXPECT_FALSE(xAnimation.LOSTestBone(1, &xInput, &xOutput)); // no enabled box
    EXPECT_FALSE(xAnimation.LOSTestBone(2, &xInput, &xOutput)); // past the bones
    xOutput.Reset(9.0f);
    EXPECT_FALSE(xAnimation.LOSTestBone(0, &xInput, &xOutput)); // beyond the reach
}

// Values clamp to [0, 1]; the map follows skin 0's bone count at the next set.
TEST_F(Tolva_Animation_InstanceTest, DamageMapClampsAndFollowsTheSkin)
{
    Tolva_TestSkin xFour(4), xSix(6);
    Tolva_Animation xAnimation(&xFour);
    xAnimation.SetBoneDamageMapValue(1, 2.5f);
    xAnimation.SetBoneDamageMapValue(2, -3.0f);
    xAnimation.SetBoneDamageMapValue(9, 0.5f);
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(1), 1.0f);
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(2), 0.0f);
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(9), 0.0f);
    EXPECT_TRUE(xAnimation.IsDamageMapSet());
    ASSERT_TRUE(xAnimation.SetSkinSlot(0, &xSix));
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(1), 1.0f); // kept until the next set
    xAnimation.SetBoneDamageMapValue(5, 0.25f);
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(1), 0.0f);
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(5), 0.25f);
    xAnimation.ResetDamageMapValues();
    EXPECT_FALSE(xAnimation.IsDamageMapSet());
    EXPECT_EQ(xAnimation.GetBoneDamageMapValue(5), 0.0f);
}

// Copies take place, tint, damage map and pose; a null source changes nothing.
TEST_F(Tolva_Animation_InstanceTest, CopiesTakePlaceTintAndPose)
{
    Tolva_TestSkin xSkin(3);
    Tolva_Animation xSource(&xSkin);
    xSource.SetPositionAndOrientation(Tolva_Vector_3{1.0f, 2.0f, 3.0f}, QuarterTurn());
    xSource.SetRGB(0.25f, 0.5f, 0.75f, false);
    xSource.SetBoneDamageMapValue(2, 0.5f);
    Pose(xSource);
    Tolva_Animation xCopy(&xSkin);
    xCopy.Copy(nullptr, true, false, false);
    EXPECT_EQ(xCopy.GetTransformChangeCounter(), 0u);
    xCopy.Copy(&xSource, true, false, false);
    EXPECT_EQ(xCopy.GetPosition().z, 3.0f);
    EXPECT_EQ(xCopy.GetRGB()[2], 0.75f);
    EXPECT_EQ(xCopy.GetBoneDamageMapValue(2), 0.5f);
    EXPECT_EQ(xCopy.GetTransformChangeCounter(), xSource.GetTransformChangeCounter());
    Tolva_Vector_3 xBone;
    ASSERT_TRUE(xCopy.GetBoneLocation(2, &xBone, nullptr, false));
    EXPECT_NEAR(xBone.x, 3.0f, 1e-6f);
}

// Ragdolls read the instance by default: place, parents and the pose.
TEST_F(Tolva_Animation_InstanceTest, RagdollsReadTheInstance)
{
    Tolva_TestSkin xSkin(3);
    Tolva_Animation xAnimation(&xSkin);
    xAnimation.SetPositionAndOrientation(Tolva_Vector_3{1.0f, 2.0f, 3.0f}, QuarterTurn());
    Tolva_Physics_Ragdoll_System::Neighbours xNeighbours;
    EXPECT_EQ(xNeighbours.GetPosition(&xAnimation).y, 2.0f);
    EXPECT_EQ(xNeighbours.GetOrientation(&xAnimation)(0, 2), 1.0f);
    EXPECT_EQ(xNeighbours.GetBoneParent(&xAnimation, 2), 1);
    EXPECT_EQ(xNeighbours.GetBoneParent(&xAnimation, 0), -1);
    xNeighbours.UpdatePose(&xAnimation, 0.0f);
    Tolva_Matrix_3x3 xMatrix;
    Tolva_Vector_3 xPosition;
    xNeighbours.GetParentRelativeBone(&xAnimation, 2, xMatrix, xPosition);
    EXPECT_NEAR(xPosition.x, 2.0f, 1e-6f); // bone 2 rests 2 along its parent's x

    // Once the ragdoll drives the bones the controllers stand still: the
    // root group is inactive but keeps the pose in its store.
    Tolva_Animation_ControllerData& rxData = xAnimation.GetControllerData();
    ASSERT_NE(rxData.GetRootGroup(), nullptr);
    ASSERT_TRUE(rxData.GetRootGroup()->IsActive());
    xNeighbours.DeactivateController(&xAnimation);
    EXPECT_FALSE(rxData.GetRootGroup()->IsActive());
    EXPECT_NE(rxData.GetRootGroup()->GetTweenStore(), nullptr);
    unsigned int const uVersion = rxData.GetBoneDataVersion();
    xAnimation.UpdateTimers(0.5f, true);
    EXPECT_EQ(rxData.GetBoneDataVersion(), uVersion) << "the timers stand";
    xNeighbours.DeactivateController(nullptr);
}

// Counts its copies and deletions.
struct CountingModifier : Tolva_Animation_MaterialCallback
{
    explicit CountingModifier(int& riAlive) : m_riAlive(riAlive) { ++m_riAlive; }
    ~CountingModifier() override { --m_riAlive; }
    Tolva_Animation_MaterialCallback* Clone() const override { return new CountingModifier(m_riAlive); }
    int& m_riAlive;
};

// An owned modifier goes with its instance and is cloned by copies; a
// shared one is shared and never deleted.
TEST_F(Tolva_Animation_InstanceTest, MaterialModifiersOwnedOrShared)
{
    Tolva_TestSkin xSkin(2);
    int iAlive = 0;
    CountingModifier xShared(iAlive);
    {
        Tolva_Animation xOwner(&xSkin);
        xOwner.SetMaterialModifier(new CountingModifier(iAlive), true);
        EXPECT_EQ(iAlive, 2);
        Tolva_Animation xCopy(&xSkin);
        xCopy.Copy(&xOwner, false, false, false);
        EXPECT_EQ(iAlive, 3);
        EXPECT_TRUE(xCopy.OwnsMaterialModifier());
        EXPECT_NE(xCopy.m_pxMaterialCallback, xOwner.m_pxMaterialCallback);
        xOwner.SetMaterialModifier(&xShared, false); // the owned one goes
        EXPECT_EQ(iAlive, 2);
        xCopy.Copy(&xOwner, false, false, false);
        EXPECT_EQ(xCopy.m_pxMaterialCallback, &xShared);
        EXPECT_EQ(iAlive, 1);
    }
    EXPECT_EQ(iAlive, 1);
}
// Render float 10 of each bone carries 1 - damage when the damage map is on,
// and the rotation's own value when it is off.
TEST_F(Tolva_Animation_InstanceTest, RenderBoneDataCarriesDamage)
{
    Tolva_TestSkin xSkin(3);
    Tolva_Animation xAnimation(&xSkin);
    Pose(xAnimation);
    xAnimation.SetBoneDamageMapValue(1, 0.25f);
    float afOff[3 * 12] = {};
    float afOn[3 * 12] = {};
    Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(afOff, xAnimation, false);
    Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(afOn, xAnimation, true);
    EXPECT_FLOAT_EQ(afOn[0 * 12 + 10], 1.0f);
    EXPECT_FLOAT_EQ(afOn[1 * 12 + 10], 0.75f);
    EXPECT_FLOAT_EQ(afOn[2 * 12 + 10], 1.0f);
    for (int u = 0; u < 3 * 12; ++u)
        if (u % 12 != 10)
        {
            EXPECT_EQ(afOn[u], afOff[u]) << u;
        }
}

// A facial handler is linked both ways and unlinked whichever goes first.
TEST_F(Tolva_Animation_InstanceTest, FacialHandlerLinksBothWays)
{
    Tolva_TestSkin xSkin(2);
    Tolva_Animation xAnimation(&xSkin);
    auto* pxHandler = new Tolva_FacialAnimation_AnimationHandler(1u, "face", 0, 0);
    xAnimation.SetFacialAnimationHandler(pxHandler);
    EXPECT_EQ(pxHandler->GetTolvaAnimation(), &xAnimation);
    EXPECT_EQ(xAnimation.GetFacialAnimationHandler(), pxHandler);
    delete pxHandler;
    EXPECT_EQ(xAnimation.GetFacialAnimationHandler(), nullptr);

    Tolva_FacialAnimation_AnimationHandler xHandler(1u, "face", 0, 0);
    {
        Tolva_Animation xOther(&xSkin);
        xOther.SetFacialAnimationHandler(&xHandler);
        // Bound to another instance: the first lets it go.
        xAnimation.SetFacialAnimationHandler(&xHandler);
        EXPECT_EQ(xOther.GetFacialAnimationHandler(), nullptr);
        xOther.SetFacialAnimationHandler(&xHandler);
        EXPECT_EQ(xAnimation.GetFacialAnimationHandler(), nullptr);
    }
    EXPECT_EQ(xHandler.GetTolvaAnimation(), nullptr);
}

// A playback controller that goes leaves its face instance following no
// controller (it fades out on its own) instead of pointing at freed memory.
TEST_F(Tolva_Animation_InstanceTest, GoingControllerUnlinksItsFaceInstance)
{
    Tolva_FacialAnimation_FaceAnimationInstance xFace;
    xFace.m_bControllerDriven = true;
    auto* pxController = new Tolva_AnimationController_Animation(5u, 0u, 0u, 0u);
    xFace.m_pxController = pxController;
    pxController->SetFaceAnimationInstance(&xFace);
    delete pxController;
    EXPECT_EQ(xFace.m_pxController, nullptr);
}

// The update sets the coarse sphere and box from the skin's box, turned and
// moved with the instance; a skin without a box leaves what the owner set.
TEST_F(Tolva_Animation_InstanceTest, UpdateSetsTheCoarseBoundsFromTheSkinBox)
{
    Tolva_TestSkin xSkin(2);
    xSkin.m_xBB = Tolva_Bounding_Box(-1.0f, 1.0f, 0.0f, 4.0f, -1.0f, 1.0f);
    Tolva_Animation xAnimation(&xSkin);
    xAnimation.SetPositionAndOrientation(Tolva_Vector_3{10.0f, 0.0f, 0.0f}, QuarterTurn());
    xAnimation.ThreadedUpdate();
    EXPECT_NEAR(xAnimation.m_xBoundingSphereCentre.x, 10.0f, 1e-5f);
    EXPECT_NEAR(xAnimation.m_xBoundingSphereCentre.y, 2.0f, 1e-5f);
    EXPECT_NEAR(xAnimation.m_fBoundingSphereRadius, 0.5f * std::sqrt(24.0f), 1e-5f);
    EXPECT_NEAR(xAnimation.m_xCoarseBoundingBox.minY, 0.0f, 1e-5f);
    EXPECT_NEAR(xAnimation.m_xCoarseBoundingBox.maxY, 4.0f, 1e-5f);
    EXPECT_NEAR(xAnimation.m_xCoarseBoundingBox.minX, 9.0f, 1e-5f);
    // A further skin with a taller box widens it at the next update.
    Tolva_TestSkin xTall(2);
    xTall.m_xBB = Tolva_Bounding_Box(-1.0f, 1.0f, 0.0f, 8.0f, -1.0f, 1.0f);
    ASSERT_TRUE(xAnimation.SetSkinSlot(1, &xTall));
    xAnimation.ThreadedUpdate();
    EXPECT_NEAR(xAnimation.m_xCoarseBoundingBox.maxY, 8.0f, 1e-5f);

    Tolva_TestSkin xBare(2);
    Tolva_Animation xOwned(&xBare);
    xOwned.m_fBoundingSphereRadius = 3.0f;
    xOwned.SetPositionAndOrientation(Tolva_Vector_3{1.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3{});
    xOwned.ThreadedUpdate();
    EXPECT_EQ(xOwned.m_fBoundingSphereRadius, 3.0f);
}

} // namespace tolva_animation_instance_test
