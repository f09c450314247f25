#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationStatus.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_CollisionObject.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_IK_LOSFunctor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Template_Chain.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace zt_vertebrate_animationhandler_test
{
typedef ZT_Vertebrate_AnimationHandler Handler;
typedef ZT_Vertebrate_AnimationStatus Status;
constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive | Tolva_AnimationController::kuFlagAutomaticID;

class Recorder final : public ZT_Vertebrate_AnimationNeighbours
{
public:
    bool HasCurrentItem(ZT_ClientEntity_Actor const&) override { return m_bItem; }
    bool m_bItem = false;
};

class ZTVertebrateAnimationHandler : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        ZT_Vertebrate_AnimationNeighbours::Set(&m_xRecorder);
        m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 6200));
        m_pxActor->MakeAI(999);
        m_pxActor->SetBlueprint(0x1111u, 0x2222u);
        m_pxActor->PostCreateInitialise();
    }
    void TearDown() override
    {
        m_pxActor.reset();
        Tolva_Animation_IK_Template_System::Shutdown();
        ZT_Vertebrate_AnimationNeighbours::Set(nullptr);
        Tolva_Animation_System::s_xSkinResourceSet.DestroyAllResourceBanks();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Handler& TheHandler()
    {
        auto* const pxHandler = dynamic_cast<Handler*>(m_pxActor->GetHandler(ZT_ClientActor_HandlerKind::Animation));
        EXPECT_NE(nullptr, pxHandler);
        return *pxHandler;
    }
    static void LoadSkin(unsigned int uHash)
    {
        auto* const pxSkin = new Tolva_Hierarchy_Skin;
        ASSERT_TRUE(pxSkin->Initialise(0, 2));
        pxSkin->m_uNameHash = uHash;
        ASSERT_TRUE(Tolva_Animation_System::AddSkin(pxSkin));
    }

    Recorder m_xRecorder;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};

// ---------------------------------------------------------------------------
// Handler.

TEST_F(ZTVertebrateAnimationHandler, SkinFallsBackToTheReplacementThenTheDefault)
{
    LoadSkin(0x100);
    LoadSkin(0x200);
    struct Case
    {
        char const* szName;
        unsigned int uBody, uReplacement, uExpected;
    } const axCases[] = {
        {"body loaded", 0x100, 0x200, 0x100},
        {"replacement loaded", 0x300, 0x200, 0x200},
        {"neither loaded", 0x300, 0x400, Handler::kuDefaultSkinHash},
        {"no skins named", 0, 0, Handler::kuDefaultSkinHash},
    };
    for (Case const& rxCase : axCases)
    {
        Handler xHandler(*m_pxActor);
        ZT_Vertebrate_SkinHashes xSkins{rxCase.uBody, rxCase.uReplacement, 0, 0};
        xHandler.UpdateSkin(xSkins, false);
        ASSERT_NE(nullptr, xHandler.GetAnimation()) << rxCase.szName;
        EXPECT_EQ(rxCase.uExpected, xSkins.uBody) << rxCase.szName;
        EXPECT_EQ(0u, xSkins.uReplacement) << rxCase.szName;
        // The animation is made once.
        Tolva_Animation const* const pxFirst = xHandler.GetAnimation();
        xHandler.UpdateSkin(xSkins, false);
        EXPECT_EQ(pxFirst, xHandler.GetAnimation()) << rxCase.szName;
    }
}

TEST_F(ZTVertebrateAnimationHandler, FacialAnimationOnlyWithoutReducedAnimation)
{
    for (bool const bReduced : {true, false})
    {
        Handler xHandler(*m_pxActor);
        ZT_Vertebrate_SkinHashes xSkins{0, 0, 0, 0x5151};
        xHandler.UpdateSkin(xSkins, bReduced);
        EXPECT_EQ(!bReduced, xHandler.HasFacialAnimation()) << bReduced;
    }
}

TEST_F(ZTVertebrateAnimationHandler, AimingRefreshesWhenTheHandsChangeEvenWhenHeld)
{
    Handler& rxHandler = TheHandler();
    ZT_Actor_AnimationFacts xFacts;
    xFacts.bMoveInProgress = xFacts.bMoveAnimationHasFlags = true;   // the base holds the states
    xFacts.bThrowingItem = true;                                     // aiming state 0
    // First update: no item, which differs from the initial "had no item".
    rxHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(0, rxHandler.GetAimingState());
    EXPECT_TRUE(rxHandler.GetFlags() & Handler::kucFlagAimingRefreshed);
    EXPECT_TRUE(rxHandler.GetHadNoItem());
    // Held and unchanged: not refreshed.
    xFacts.bThrowingItem = false;
    rxHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(0, rxHandler.GetAimingState());
    EXPECT_FALSE(rxHandler.GetFlags() & Handler::kucFlagAimingRefreshed);
    // The hands become full: refreshed although held.
    m_xRecorder.m_bItem = true;
    rxHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(3, rxHandler.GetAimingState());
    EXPECT_TRUE(rxHandler.GetFlags() & Handler::kucFlagAimingRefreshed);
}

TEST_F(ZTVertebrateAnimationHandler, MantlingSkipsTheIKReinitialisationButClearsTheRequest)
{
    Handler& rxHandler = TheHandler();
    ZT_Actor_AnimationFacts xFacts;
    xFacts.uStance = 1;   // prone: a new movement state
    xFacts.bVaultingMantlingOrClimbing = true;
    rxHandler.RequestIKSolverReinitialisation();
    unsigned int const uBefore = rxHandler.GetIKReinitialisationCount();
    rxHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(uBefore, rxHandler.GetIKReinitialisationCount());
    EXPECT_FALSE(rxHandler.GetFlags() & Handler::kucFlagIKReinitPending);
    EXPECT_EQ(2, rxHandler.GetMovementState());
}

// The actor's IK template: two ground-probing legs and two hands on markers.
void RegisterActorIKTemplate()
{
    auto* const pxTemplate = new Tolva_Animation_IK_Template("actor_ik");
    Tolva_Animation_IK_Template_System::RemoveTemplateFromTree(*pxTemplate);
    pxTemplate->m_uNameHash = Handler::kuIKTemplateHash;
    ASSERT_TRUE(Tolva_Animation_IK_Template_System::AddTemplateToTree(*pxTemplate));
    for (unsigned int const uLeg : {Handler::kuLeftLegChain, Handler::kuRightLegChain})
    {
        auto* const pxLeg = new Tolva_Animation_IK_Template_Chain_LOS;
        pxLeg->m_xBones = {0, 1};
        pxLeg->m_uChainHash = uLeg;
        pxTemplate->AddChain(pxLeg);
    }
    for (unsigned int const uArm : {Handler::kuLeftArmChain, Handler::kuRightArmChain})
    {
        auto* const pxArm = new Tolva_Animation_IK_Template_Chain_MarkerPoint;
        pxArm->m_xBones = {0, 1};
        pxArm->m_uChainHash = uArm;
        pxTemplate->AddChain(pxArm);
    }
}

// Set up afresh from the template, the solver runs on the actor's animation:
// the legs probe past the actor, the free hand rests, the stance and the
// situation switch the chains, and a prone actor keeps no chains.
TEST_F(ZTVertebrateAnimationHandler, TheTemplatesChainsFollowTheActorsSituation)
{
    RegisterActorIKTemplate();
    Handler& rxHandler = TheHandler();
    Tolva_Animation* const pxAnimation = rxHandler.GetAnimation();
    ASSERT_NE(nullptr, pxAnimation);
    Tolva_Animation_IK_Solver& rxSolver = rxHandler.GetIKSolver();
    ZT_Actor_AnimationFacts xFacts;
    xFacts.uStance = ZT_ACTORSTANCE_STANDING;
    rxHandler.RequestIKSolverReinitialisation();
    rxHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(&rxSolver, pxAnimation->GetIKSolver());
    auto* const pxLeg = dynamic_cast<Tolva_Animation_IK_Chain_LOS*>(rxSolver.FindChain(Handler::kuLeftLegChain));
    auto* const pxHand = dynamic_cast<Tolva_Animation_IK_Chain_MarkerPoint*>(rxSolver.FindChain(Handler::kuRightArmChain));
    ASSERT_NE(nullptr, pxLeg);
    ASSERT_NE(nullptr, pxHand);
    EXPECT_EQ(std::vector<unsigned int>{6200u}, pxLeg->m_xIgnoreGuids);
    EXPECT_TRUE(rxSolver.IsChainActive(Handler::kuLeftLegChain));
    EXPECT_TRUE(pxLeg->GetFlags() & Tolva_Animation_IK_Chain::ROOT_MOVEMENT);
    EXPECT_FALSE(rxSolver.IsChainActive(Handler::kuRightArmChain));
    EXPECT_EQ(pxAnimation, pxHand->GetAnimation());
    EXPECT_FLOAT_EQ(0.5f, rxHandler.GetFootPlantWeight(0));
    EXPECT_FLOAT_EQ(0.5f, rxHandler.GetFootPlantWeight(1));
    EXPECT_FLOAT_EQ(0.0f, rxHandler.GetFootPlantWeight(2));

    // Falling blocks the legs; a grapple kill keeps them off the root.
    xFacts.bFalling = true;
    xFacts.bGrappleKill = true;
    rxHandler.UpdateIKChainsStatus(xFacts, false);
    EXPECT_TRUE(pxLeg->GetFlags() & Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    EXPECT_FALSE(pxLeg->GetFlags() & Tolva_Animation_IK_Chain::ROOT_MOVEMENT);
    xFacts.bFalling = false;
    xFacts.bGrappleKill = false;
    xFacts.uStance = ZT_ACTORSTANCE_CROUCHING;
    rxHandler.UpdateIKChainsStatus(xFacts, false);
    EXPECT_FALSE(pxLeg->GetFlags() & Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    EXPECT_FLOAT_EQ(1.0f, rxHandler.GetFootPlantWeight(2));

    // Going prone sets the solver up without the template.
    xFacts.uStance = ZT_ACTORSTANCE_PRONE;
    rxHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(nullptr, rxSolver.GetFirstChain());
    EXPECT_EQ(&rxSolver, pxAnimation->GetIKSolver());

    // Off detaches it; a reduced actor does not take it back.
    rxHandler.DisableIKSolver();
    EXPECT_EQ(nullptr, pxAnimation->GetIKSolver());
    rxHandler.EnableIKSolver(true);
    EXPECT_EQ(nullptr, pxAnimation->GetIKSolver());
    rxHandler.EnableIKSolver(false);
    EXPECT_EQ(&rxSolver, pxAnimation->GetIKSolver());
    // A dead actor without root movement drops its root-bone offset.
    rxHandler.ShiftRootBoneInIKSolver(0.25f);
    EXPECT_FLOAT_EQ(0.25f, rxSolver.m_fRootHeightOverride);
    xFacts.bDead = true;
    rxHandler.UpdateIKSolver(xFacts, 0.1f);
    EXPECT_EQ(1e30f, rxHandler.GetRootBoneOffset());
    EXPECT_EQ(1e30f, rxSolver.m_fRootHeightOverride);
}

// The sequences' and the moves' requests reach the actor's own handlers.
TEST_F(ZTVertebrateAnimationHandler, SequencesAndMovesSwitchTheActorsSolverAndStopItsFlinches)
{
    Handler& rxHandler = TheHandler();
    Tolva_Animation* const pxAnimation = rxHandler.GetAnimation();
    ASSERT_NE(nullptr, pxAnimation);
    ZT_AnimLayer_SequenceNeighbours& rxSequences = ZT_AnimLayer_SequenceNeighbours::Get();
    rxSequences.RequestIK(rxHandler, false, true);
    EXPECT_EQ(Handler::IK_BLENDED_OUT, rxHandler.GetIKBlendState());
    EXPECT_FLOAT_EQ(0.0f, rxHandler.GetIKWeight());
    rxSequences.RequestIK(rxHandler, true, false);
    EXPECT_EQ(Handler::IK_BLENDING_IN, rxHandler.GetIKBlendState());
    EXPECT_EQ(nullptr != ZT_Actor_FlinchHandler::Find(*m_pxActor), rxSequences.StopFlinches(6200, 0x6018E200u));
    EXPECT_FALSE(rxSequences.StopFlinches(6299, 0x6018E200u));

    ZT_Move_Neighbours& rxMoves = ZT_Move_Neighbours::Get();
    rxMoves.SetIKSolverEnabled(*m_pxActor, false);
    EXPECT_EQ(nullptr, pxAnimation->GetIKSolver());
    rxMoves.SetIKSolverEnabled(*m_pxActor, true);
    EXPECT_EQ(&rxHandler.GetIKSolver(), pxAnimation->GetIKSolver());
    rxMoves.ReinitialiseIKSolver(*m_pxActor);
    EXPECT_TRUE(rxHandler.GetFlags() & Handler::kucFlagIKReinitPending);
    rxMoves.StopFlinchLayer(*m_pxActor, 0x1A33F0C9u);   // no flinch playing: nothing to stop
}

// The foot probe passes over the actor itself and living actors.
TEST_F(ZTVertebrateAnimationHandler, FootProbesIgnoreTheActorAndTheLiving)
{
    ZT_IK_LOSFunctor const xFunctor(6300);
    EXPECT_TRUE(xFunctor.ShouldIgnore(6300));
    EXPECT_TRUE(xFunctor.ShouldIgnore(6200));    // a living actor
    EXPECT_FALSE(xFunctor.ShouldIgnore(7777));   // not an actor
    EXPECT_TRUE(ZT_IK_LOSFunctor(0).ShouldIgnore(7777));
}

// A skin of a root and a hand bone with a marker half a unit ahead of the
// hand, and a clip carrying the hand 2 units along x over its length, its
// animation flag 3 raised from a quarter of the way.
void LoadPredictionContent()
{
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("prediction_skin", pxSkin));
    ASSERT_TRUE(pxSkin->Initialise(0, 2));
    pxSkin->m_piParents[0] = -1;
    pxSkin->m_piParents[1] = 0;
    pxSkin->m_pxRestPose[0] = pxSkin->m_pxRestPose[1] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    auto* const pxMarkers = new Tolva_Hierarchy_Marker[1]{{{0.0f, 0.0f, 0.5f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1u, Tolva_GetHashID("grip")}};
    ASSERT_TRUE(pxSkin->SetMarkers(pxMarkers, 1));
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation("prediction_reach", pxClip));
    Tolva_TestClip xBuilder;
    xBuilder.AddTrack({{0, Tolva_TestClip::Quat()}}, {{0, {0.0f, 0.0f, 0.0f}}});
    xBuilder.AddTrack({{0, Tolva_TestClip::Quat()}}, {{0, {0.0f, 0.0f, 0.0f}}, {65535, {2.0f, 0.0f, 0.0f}}});
    xBuilder.BuildInto(*pxClip);
    pxClip->m_uNumFlagRanges = 1;
    pxClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[1]{{Tolva_Animation_System::ConvertIndexToAnimFlag(3), 0.25f, 0.5f, 2}};
}

// The marker is read from the clip held at the time asked, on a copy of the
// actor's animation where the actor stands (facing its aim unless kept);
// without the clip or the marker the answer is the start pose; a flag's
// time is where the clip first raises it (0 without the clip or the flag).
TEST_F(ZTVertebrateAnimationHandler, AMarkersPredictedPlaceIsTheClipsPoseAtTheTime)
{
    LoadPredictionContent();
    Handler& rxHandler = TheHandler();
    Tolva_Animation* const pxAnimation = rxHandler.GetAnimation();
    ASSERT_NE(nullptr, pxAnimation);
    pxAnimation->SetSkin(Tolva_GetHashID("prediction_skin"), 0);
    ASSERT_NE(nullptr, pxAnimation->GetSkin());
    m_pxActor->TeleportTo(Tolva_Vector_3(5.0f, 0.0f, 7.0f), Tolva_Matrix_3x3());
    unsigned int const uClip = Tolva_GetHashID("prediction_reach"), uGrip = Tolva_GetHashID("grip");
    struct Case
    {
        unsigned int uClip, uMarker;
        float fTime;
        bool bFound;
        float fX, fZ;   // the answer's place
    } const axCases[] = {
        {uClip, uGrip, 0.5f, true, 6.0f, 7.5f},
        {uClip, uGrip, 0.0f, true, 5.0f, 7.5f},
        {uClip, uGrip, 7.0f, true, 7.0f, 7.5f},   // past the end: its end
        {uClip, Tolva_GetHashID("no_marker"), 0.5f, false, 5.0f, 7.0f},
        {Tolva_GetHashID("no_clip"), uGrip, 0.5f, false, 5.0f, 7.0f},
    };
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xTurn;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.uClip << " " << c.uMarker << " " << c.fTime);
        EXPECT_EQ(c.bFound, rxHandler.PredictMarkerLocationAtParametricTime(c.uClip, c.uMarker, c.fTime, xAt, xTurn, true));
        EXPECT_NEAR(c.fX, xAt.x, 1e-3f);
        EXPECT_NEAR(c.fZ, xAt.z, 1e-3f);
    }
    EXPECT_FLOAT_EQ(0.25f, Handler::GetFlagStartTime(uClip, 3));
    EXPECT_FLOAT_EQ(0.0f, Handler::GetFlagStartTime(uClip, 4));
    EXPECT_FLOAT_EQ(0.0f, Handler::GetFlagStartTime(Tolva_GetHashID("no_clip"), 3));
    ASSERT_TRUE(rxHandler.PredictMarkerLocationAtAnimFlag(uClip, uGrip, 3, xAt, xTurn, true));
    EXPECT_NEAR(5.5f, xAt.x, 1e-3f);
    EXPECT_EQ(nullptr, pxAnimation->GetControllerData().FindControllerAnimation(uClip)) << "the actor's own animation plays nothing new";

    // Facing the aim: as if the actor faced along it itself.
    Tolva_Vector_3 const xAim(1.0f, -0.5f, 0.0f);
    ASSERT_NE(nullptr, rxHandler.GetBodyRig());
    rxHandler.GetBodyRig()->SetAimDirection(xAim, 0.0f);
    Tolva_Vector_3 xAimed;
    ASSERT_TRUE(rxHandler.PredictMarkerLocationAtParametricTime(uClip, uGrip, 0.5f, xAimed, xTurn, false));
    Tolva_Matrix_3x3 xFacing;
    Tolva_Maths::OrientationFromDirection(xFacing, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_pxActor->TeleportTo(Tolva_Vector_3(5.0f, 0.0f, 7.0f), xFacing);
    ASSERT_TRUE(rxHandler.PredictMarkerLocationAtParametricTime(uClip, uGrip, 0.5f, xAt, xTurn, true));
    EXPECT_NEAR(xAt.x, xAimed.x, 1e-3f);
    EXPECT_NEAR(xAt.z, xAimed.z, 1e-3f);
    EXPECT_GT(std::fabs(xAimed.z - 7.5f), 0.1f) << "turned away from the actor's first facing";
}

TEST_F(ZTVertebrateAnimationHandler, YawOfTheOrientationAndTheLeanReset)
{
    struct Case
    {
        Tolva_Matrix_3x3 xM;
        float fYaw;
    } const axCases[] = {
        {Tolva_Matrix_3x3(), 0.0f},
        {Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), 1.5707964f},
        // m[5] at -1: atan2(m[1], m[7]).
        {Tolva_Matrix_3x3(1, 1, 0, 0, 0, -1, 0, 1, 0), 0.7853982f},
    };
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(rxCase.fYaw, Handler::GetYaw(rxCase.xM), 1e-5f);
    TheHandler().ResetMovementParametrics();
    EXPECT_NEAR(0.0f, TheHandler().GetBankManager().GetHeading(), 1e-5f);
    EXPECT_FALSE(TheHandler().IsRunning());
    EXPECT_EQ(nullptr, TheHandler().GetRestAnimController());
}

// ---------------------------------------------------------------------------
// Status.

// The actor's own handler is initialised as it is made: its animation is the
// one the actor's render instance draws (and owns), and the brain's look
// direction is its rig's apparent aim.
TEST_F(ZTVertebrateAnimationHandler, TheActorsHandlerHandsItsAnimationToTheRenderInstance)
{
    Handler& rxHandler = TheHandler();
    ASSERT_NE(nullptr, rxHandler.GetAnimation());
    EXPECT_EQ(m_pxActor->GetAnimation(), rxHandler.GetAnimation());
    EXPECT_EQ(6200u, rxHandler.GetAnimation()->GetOwnerGuid());
    // The render instance letting it go leaves the handler without one.
    m_pxActor->GetRenderInstance().SetAnimationPointer(nullptr);
    EXPECT_EQ(nullptr, rxHandler.GetAnimation());

    Tolva_Vector_3 xAim;
    ASSERT_NE(nullptr, rxHandler.GetBodyRig());
    ASSERT_TRUE(ZT_Actor_Neighbours::Get().GetClientBodyRigAim(6200, xAim));
    EXPECT_EQ(rxHandler.GetBodyRig()->GetCurrentAimDirection(), xAim);
    EXPECT_FALSE(ZT_Actor_Neighbours::Get().GetClientBodyRigAim(6201, xAim));
}

// A turn request reaches the rig of the actor's own handler; an actor
// without one passes it over.
TEST_F(ZTVertebrateAnimationHandler, ATurnRequestGoesToTheActorsRig)
{
    ZT_Animation_BodyRig const* const pxRig = TheHandler().GetBodyRig();
    ASSERT_NE(nullptr, pxRig);
    ASSERT_FALSE(pxRig->IsTurnRequested());
    ZT_ClientActor_MessageNeighbours::Get().RequestRigTurn(*m_pxActor, -1.25f);
    EXPECT_TRUE(pxRig->IsTurnRequested());
    EXPECT_EQ(-1.25f, pxRig->GetRequestedTurnAngle());
    ZT_ClientEntity_Actor xBare(ZT_ClientEntity_Actor::kusClassID, 6201);
    ZT_ClientActor_MessageNeighbours::Get().RequestRigTurn(xBare, 0.5f);
    EXPECT_EQ(-1.25f, pxRig->GetRequestedTurnAngle());
}

// The server half's threaded movement turns its client's rig on the facts
// the rig's last update (the client's serial update) gathered, not on the
// live ones the client's threaded update may be writing meanwhile; the
// speed is the server half's. A published local player's rig is left alone.
TEST_F(ZTVertebrateAnimationHandler, TheServerHalfTurnsTheRigOnThePublishedFacts)
{
    class Facts final : public ZT_BodyRig_Neighbours
    {
    public:
        ZT_BodyRig_Facts GatherFacts(ZT_ClientEntity_Actor const&) override { return m_xFacts; }
        ZT_BodyRig_Facts m_xFacts;
    } xFacts;
    struct Restore
    {
        ~Restore() { ZT_BodyRig_Neighbours::Set(nullptr); }
    } const xRestore;
    ZT_BodyRig_Neighbours::Set(&xFacts);
    ZT_Animation_BodyRig* const pxRig = TheHandler().GetBodyRig();
    ASSERT_NE(nullptr, pxRig);
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, 6200);
    xServer.SetMovementSpeed(2);
    ZT_ServerActor_FrameNeighbours& rxServerFrame = ZT_ServerActor_FrameNeighbours::Get();
    constexpr float kfStep = 1.0f / 30.0f;

    // Published crouching and facing +x; the live actor then stands facing +z.
    xFacts.m_xFacts.bAI = true;
    xFacts.m_xFacts.uStance = ZT_ACTORSTANCE_CROUCHING;
    Tolva_Maths::OrientationFromDirection(xFacts.m_xFacts.xOrientation, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    pxRig->Update(kfStep);
    ZT_BodyRig_Facts const xPublished = xFacts.m_xFacts;
    xFacts.m_xFacts.uStance = ZT_ACTORSTANCE_STANDING;
    xFacts.m_xFacts.xOrientation = Tolva_Matrix_3x3();
    rxServerFrame.UpdateRigTurning(xServer, *m_pxActor);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ACTORSTANCE_CROUCHING), pxRig->GetFacts().uStance);
    EXPECT_TRUE(pxRig->GetOrientation().ApproximatelyEquals(xPublished.xOrientation, 1e-6f));
    EXPECT_EQ(2u, pxRig->GetFacts().uServerMovementSpeed);
    // The client's own turning reads the live facts; the rig's next update
    // brings them to the server half.
    ZT_ClientActor_FrameNeighbours::Get().UpdateRigTurning(*m_pxActor);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ACTORSTANCE_STANDING), pxRig->GetFacts().uStance);
    rxServerFrame.UpdateRigTurning(xServer, *m_pxActor);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ACTORSTANCE_CROUCHING), pxRig->GetFacts().uStance);
    pxRig->Update(kfStep);
    rxServerFrame.UpdateRigTurning(xServer, *m_pxActor);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ACTORSTANCE_STANDING), pxRig->GetFacts().uStance);

    // Published as the local player: the server half does not turn it (its
    // facts keep the update's speed, not the server half's).
    xFacts.m_xFacts.bLocalPlayer = true;
    pxRig->Update(kfStep);
    ASSERT_EQ(0u, pxRig->GetFacts().uServerMovementSpeed);
    rxServerFrame.UpdateRigTurning(xServer, *m_pxActor);
    EXPECT_EQ(0u, pxRig->GetFacts().uServerMovementSpeed);
}

// The head look a client update carries goes to the rig of the actor's own
// handler (an actor without one passes it over); the bullet camera's single
// update has the actor's animation posed in the frame without stepping it
// twice.
TEST_F(ZTVertebrateAnimationHandler, TheHeadLookAndTheBulletCamerasUpdateAreTheActorsOwn)
{
    ZT_Animation_BodyRig* const pxRig = TheHandler().GetBodyRig();
    ASSERT_NE(nullptr, pxRig);
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    rxNeighbours.SetHeadLookDirection(*m_pxActor, 0.6f, 0.0f, 0.8f);
    pxRig->Update(5.0f);
    EXPECT_NEAR(0.6f, pxRig->GetHeadDirection().x, 1e-4f);
    EXPECT_NEAR(0.8f, pxRig->GetHeadDirection().z, 1e-4f);
    ZT_ClientEntity_Actor xBare(ZT_ClientEntity_Actor::kusClassID, 6201);
    rxNeighbours.SetHeadLookDirection(xBare, 1.0f, 0.0f, 0.0f);
    rxNeighbours.UpdateAnimationOnceForBulletCam(xBare);

    // Before the frame's animation update it is marked to pose its bones
    // there; after it, it is not stepped again.
    Tolva_Animation* const pxAnimation = m_pxActor->GetAnimation();
    ASSERT_NE(nullptr, pxAnimation);
    Tolva_Animation_ControllerData const& rxData = pxAnimation->GetControllerData();
    uint32_t const uFrameWas = Tolva_Timers::GetFrameNumber();
    for (uint32_t uFrame : {40u, 41u})
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        unsigned int const uVersion = rxData.GetBoneDataVersion();
        rxNeighbours.UpdateAnimationOnceForBulletCam(*m_pxActor);
        EXPECT_EQ(uFrame, pxAnimation->GetLastRenderedFrameStamp());
        EXPECT_NE(static_cast<int>(uFrame), pxAnimation->GetTimersFrameStamp()) << "the frame's update runs the timers";
        EXPECT_EQ(uVersion, rxData.GetBoneDataVersion());
        pxAnimation->ThreadedUpdate();
        unsigned int const uStepped = rxData.GetBoneDataVersion();
        rxNeighbours.UpdateAnimationOnceForBulletCam(*m_pxActor);
        EXPECT_EQ(uStepped, rxData.GetBoneDataVersion()) << "stepped once in frame " << uFrame;
    }
    // Registered where it stands, the actor's animation is brought up to date.
    Tolva_TimersTestAccess::SetFrameNumber(42u);
    m_pxActor->RegisterControlledByBulletCam(m_pxActor->GetCurrentPosition(), m_pxActor->GetCurrentOrientation(), false, true, false, true);
    EXPECT_EQ(42u, pxAnimation->GetLastRenderedFrameStamp());
    m_pxActor->UnregisterControlledByBulletCam();
    Tolva_TimersTestAccess::SetFrameNumber(uFrameWas);
}

// The frame hash takes the body rig's angles: two worlds that differ only in
// where an actor's head looks hash differently, while the server world's
// hash, which holds no rigs, stays the same.
TEST_F(ZTVertebrateAnimationHandler, TheFrameHashTakesTheBodyRigsAngles)
{
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, 6200);
    ZT_Animation_BodyRig* const pxRig = TheHandler().GetBodyRig();
    ASSERT_NE(nullptr, pxRig);
    uint64_t const uWorld = ZT_WorldReport::HashWorld(), uServer = ZT_WorldReport::HashServerWorld();
    EXPECT_EQ(uWorld, ZT_WorldReport::HashWorld()) << "nothing changed";
    float const fYawWas = pxRig->GetHeadYaw();
    ZT_ClientActor_Neighbours::Get().SetHeadLookDirection(*m_pxActor, 0.6f, 0.0f, 0.8f);
    pxRig->Update(5.0f);
    ASSERT_NE(fYawWas, pxRig->GetHeadYaw());
    EXPECT_NE(uWorld, ZT_WorldReport::HashWorld()) << "the head turned";
    EXPECT_EQ(uServer, ZT_WorldReport::HashServerWorld()) << "the rig is the client's";
}

// The frame's animation velocity is the root motion of the actor's own
// animation: a movement track of 4 units forward over a 2 s clip walks it
// at 2 a second; without an animation there is none.
TEST_F(ZTVertebrateAnimationHandler, TheAnimationVelocityIsTheActorsRootMotion)
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    Tolva_Animation* const pxAnimation = m_pxActor->GetAnimation();
    ASSERT_NE(nullptr, pxAnimation);
    LoadSkin(0x100);
    pxAnimation->SetSkin(0x100, 0);
    Tolva_TestClip xBuilder;
    xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
    xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.0f)}},
                      {{0, {0.0f, 0.0f, 0.0f}}, {65535, {0.0f, 0.0f, 4.0f}}});
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation("walk", pxClip));
    xBuilder.BuildInto(*pxClip, true, 2.0f);
    Tolva_AnimationController_Animation* const pxWalk = pxAnimation->GetControllerData().CreateControllerAnimation(
        kuActive | Tolva_AnimationController_Animation::kuFlagExtractVelocity, 1, pxClip->m_uNameHash, new Tolva_AnimationBlend(1.0f),
        nullptr, pxAnimation);
    ASSERT_NE(nullptr, pxWalk);
    ASSERT_TRUE(pxWalk->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING));
    pxWalk->UpdateTimers(0.0f);
    pxAnimation->UpdateTimers(0.5f, true);
    pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    Tolva_Vector_3 xVelocity;
    ASSERT_TRUE(rxFrame.GetAnimationVelocity(*m_pxActor, xVelocity));
    EXPECT_NEAR(2.0f, xVelocity.z, 1e-3f);
    EXPECT_NEAR(0.0f, xVelocity.x, 1e-5f);

    m_pxActor->GetRenderInstance().SetAnimationPointer(nullptr);
    EXPECT_FALSE(rxFrame.GetAnimationVelocity(*m_pxActor, xVelocity));
    float fSpeed = 0.0f;
    EXPECT_FALSE(rxFrame.GetAnimationAngularVelocity(*m_pxActor, xVelocity, fSpeed));
}

class ZTVertebrateAnimationStatus : public ZTVertebrateAnimationHandler
{
protected:
    // Root, by falling priority: a null, the facial controller, a group
    // holding a null, a pose modifier, an animation of the loaded clip "run".
    Tolva_Animation& BuildTree()
    {
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        EXPECT_TRUE(Tolva_Animation_System::NewAnimation("run", pxClip));
        Handler& rxHandler = TheHandler();
        rxHandler.UpdateSkin(rxHandler.GetSkins(), true);
        Tolva_Animation& rxAnimation = *rxHandler.GetAnimation();
        Tolva_Animation_ControllerData& rxData = rxAnimation.GetControllerData();
        EXPECT_NE(nullptr, rxData.CreateControllerNull(0, kuActive, 1024, true, new Tolva_AnimationBlend(1.0f), nullptr, &rxAnimation));
        EXPECT_NE(nullptr, rxData.CreateControllerNull(Tolva_GetHashID("FacialAnimation"), Tolva_AnimationController::kuFlagActive, 768,
                                                       false, new Tolva_AnimationBlend(0.25f), nullptr, &rxAnimation));
        Tolva_AnimationController_Group* const pxGroup =
            rxData.CreateControllerGroup(0, kuActive, 512, new Tolva_AnimationBlend(0.5f, 5), nullptr, &rxAnimation);
        EXPECT_NE(nullptr, pxGroup);
        EXPECT_NE(nullptr, rxData.CreateControllerNull(0, kuActive, 128, false, new Tolva_AnimationBlend(1.0f), pxGroup, &rxAnimation));
        Tolva_AnimationController_PoseModifier* const pxPose =
            rxData.CreateControllerPoseModifier(0x77, kuActive, 256, 0x77, new Tolva_AnimationBlend(0.75f), nullptr, &rxAnimation);
        EXPECT_NE(nullptr, pxPose);
        pxPose->m_xPrimaryAngles = Tolva_Euler_3(0.5f, 0.25f, 0.0f);
        Tolva_AnimationController_Animation* const pxRun = rxData.CreateControllerAnimation(
            Tolva_GetHashID("run"), kuActive, 128, Tolva_GetHashID("run"), new Tolva_AnimationBlend(0.5f), nullptr, &rxAnimation);
        EXPECT_NE(nullptr, pxRun);
        pxRun->SetDuration(2.0f);
        pxRun->SetParametricTimer(0.5f, false);
        return rxAnimation;
    }
    static std::vector<unsigned char> Packed(Status const& rxStatus, bool bExpect = true)
    {
        Tolva_BitPacker xPacker(4096);
        EXPECT_EQ(bExpect, rxStatus.Pack(xPacker));
        unsigned int uBytes = 0;
        unsigned char const* const pucData = xPacker.GetResult(uBytes);
        return std::vector<unsigned char>(pucData, pucData + uBytes);
    }
};

TEST_F(ZTVertebrateAnimationStatus, TheFacialControllerIsDroppedAndTheTreeRebuilds)
{
    Tolva_Animation& rxAnimation = BuildTree();
    Status xStatus;
    xStatus.StoreStatus(&TheHandler(), 6200);
    ASSERT_NE(nullptr, xStatus.GetRoot());
    ZT_AnimState_ControllerGroup const& rxRoot = *xStatus.GetRoot();
    ASSERT_EQ(4u, rxRoot.GetChildCount());
    EXPECT_EQ(nullptr, rxRoot.GetChild(0)->m_pxIncomingBlend);
    // The blend that left the facial controller leads into the group.
    Tolva_AnimationController const* const pxFacial =
        rxAnimation.GetControllerData().FindControllerNull(Tolva_GetHashID("FacialAnimation"));
    ASSERT_NE(nullptr, pxFacial);
    ASSERT_NE(nullptr, pxFacial->GetNextBlend());
    ASSERT_NE(nullptr, rxRoot.GetChild(1)->m_pxIncomingBlend);
    EXPECT_FLOAT_EQ(pxFacial->GetNextBlend()->GetWeight(), rxRoot.GetChild(1)->m_pxIncomingBlend->fWeight);
    EXPECT_EQ((pxFacial->GetNextBlend()->GetBlendFlags() & 1u) != 0, rxRoot.GetChild(1)->m_pxIncomingBlend->abFlags[0]);
    EXPECT_EQ(ZT_AnimState_Controller::TYPE_GROUP, rxRoot.GetChild(1)->GetTypeCode());
    auto const& rxRun = static_cast<ZT_AnimState_ControllerAnimation const&>(*rxRoot.GetChild(3));
    EXPECT_EQ(Tolva_GetHashID("run"), rxRun.m_uAnimationHash);
    EXPECT_FLOAT_EQ(2.0f, rxRun.m_fDuration);
    EXPECT_EQ(kuActive | 4u, rxRun.GetControllerFlags());

    // Rebuilt on the same actor: four children, no face, states frozen.
    rxAnimation.GetControllerData().GetRootGroup()->DestroyAllChildControllers();
    xStatus.RecreateStatus();
    Tolva_AnimationController_Group const* const pxRoot = rxAnimation.GetControllerData().GetRootGroup();
    EXPECT_EQ(4u, pxRoot->GetNumChildren());
    EXPECT_EQ(nullptr, rxAnimation.GetControllerData().FindControllerNull(Tolva_GetHashID("FacialAnimation")));
    Tolva_AnimationController_Animation const* const pxRun = rxAnimation.GetControllerData().FindController(Tolva_GetHashID("run"));
    ASSERT_NE(nullptr, pxRun);
    EXPECT_FLOAT_EQ(2.0f, pxRun->GetDuration());
    EXPECT_TRUE(TheHandler().GetFlags() & Handler::kucFlagSuspended);
}

TEST_F(ZTVertebrateAnimationStatus, PackedStatusReadsBackTheSame)
{
    BuildTree();
    Status xStatus;
    xStatus.StoreStatus(&TheHandler(), 6200);
    std::vector<unsigned char> const axBytes = Packed(xStatus);
    Status xRead;
    Tolva_BitUnpacker xUnpacker(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    ASSERT_TRUE(xRead.Unpack(xUnpacker));
    EXPECT_EQ(6200u, xRead.GetOwnerGuid());
    ASSERT_NE(nullptr, xRead.GetRoot());
    EXPECT_EQ(4u, xRead.GetRoot()->GetChildCount());
    auto const& rxPose = static_cast<ZT_AnimState_ControllerPoseModifier const&>(*xRead.GetRoot()->GetChild(2));
    EXPECT_EQ(0x77u, rxPose.m_uPoseModifierHash);
    EXPECT_EQ(256u, rxPose.m_uPriority);
    EXPECT_EQ(axBytes, Packed(xRead));
}

TEST_F(ZTVertebrateAnimationStatus, AStatusWithoutATreeIsItsHeaderAndAFalseBit)
{
    Status xStatus;
    Handler xHandler(*m_pxActor);   // not initialised: no animation made yet
    xStatus.StoreStatus(&xHandler, 6200);
    EXPECT_EQ(nullptr, xStatus.GetRoot());
    Tolva_BitPacker xPacker(64);
    ASSERT_TRUE(xStatus.Pack(xPacker));
    Tolva_BitPacker xExpected(64);
    ZT_Compression::PackGuid(xExpected, 6200);
    EXPECT_EQ(xExpected.GetBitPosition() + 5 + 4 + 1, xPacker.GetBitPosition());
}

TEST_F(ZTVertebrateAnimationStatus, AGroupOfMoreThan63ChildrenIsNotPacked)
{
    Tolva_Animation& rxAnimation = BuildTree();
    for (int i = 0; i < 64; ++i)
        rxAnimation.GetControllerData().CreateControllerNull(0, kuActive, 128, false, new Tolva_AnimationBlend(1.0f), nullptr,
                                                             &rxAnimation);
    Status xStatus;
    xStatus.StoreStatus(&TheHandler(), 6200);
    Tolva_BitPacker xPacker(4096);
    EXPECT_FALSE(xStatus.Pack(xPacker));
    EXPECT_EQ(0u, xPacker.GetBitPosition());
}

// Hand-written peer statuses.
namespace
{
void Header(Tolva_BitPacker& rxPacker, int iMovement, int iAiming, bool bTree)
{
    ZT_Compression::PackGuid(rxPacker, 6200);
    ZT_Compression::PackIntBits(rxPacker, iMovement, 5);
    ZT_Compression::PackIntBits(rxPacker, iAiming, 4);
    ZT_Compression::PackBool(rxPacker, bTree);
}

void GroupHeader(Tolva_BitPacker& rxPacker, unsigned int uChildren)
{
    rxPacker.Pack(1, 7);
    rxPacker.Pack(0, 3);
    rxPacker.Pack(0, 5);
    rxPacker.Pack(uChildren, 6);
}

void NullRecord(Tolva_BitPacker& rxPacker, bool bBlend)
{
    if (bBlend)
        rxPacker.Pack(0, 8 + 3);
    rxPacker.Pack(ZT_AnimState_Controller::TYPE_NULL, 2);
    rxPacker.Pack(0, 7 + 4 + 5 + 1);
}

void NestedGroups(Tolva_BitPacker& rxPacker, int iDepth)
{
    Header(rxPacker, 0, 0, true);
    for (int i = 1; i < iDepth; ++i)
    {
        GroupHeader(rxPacker, 1);
        rxPacker.Pack(ZT_AnimState_Controller::TYPE_GROUP, 2);
    }
    GroupHeader(rxPacker, 0);
}
} // namespace

// A peer's status: each shape is refused whole, with no tree kept.
TEST_F(ZTVertebrateAnimationStatus, PeerStatusesOutOfBoundsAreRefused)
{
    struct Case
    {
        char const* szName;
        void (*pfnWrite)(Tolva_BitPacker&);
        bool bAccepted;
    };
    Case const axCases[] = {
        {"movement 9", [](Tolva_BitPacker& x) { Header(x, 9, 0, false); }, false},
        {"movement -1", [](Tolva_BitPacker& x) { Header(x, -1, 0, false); }, false},
        {"aiming 4", [](Tolva_BitPacker& x) { Header(x, 8, 4, false); }, false},
        {"states 8 and 3", [](Tolva_BitPacker& x) { Header(x, 8, 3, false); }, true},
        {"tree cut short", [](Tolva_BitPacker& x) { Header(x, 0, 0, true); GroupHeader(x, 2); NullRecord(x, false); }, false},
        {"priority index 26",
         [](Tolva_BitPacker& x) {
             Header(x, 0, 0, true);
             x.Pack(0, 7);
             x.Pack(0, 3);
             x.Pack(26, 5);
             x.Pack(0, 6);
         },
         false},
        {"groups 16 deep",
         [](Tolva_BitPacker& x) { NestedGroups(x, 16); },
         true},
        {"groups 17 deep",
         [](Tolva_BitPacker& x) { NestedGroups(x, 17); },
         false},
        {"257 records",
         [](Tolva_BitPacker& x) {
             Header(x, 0, 0, true);
             GroupHeader(x, 5);
             for (int g = 0; g < 5; ++g)
             {
                 if (g > 0)
                     x.Pack(0, 8 + 3);
                 x.Pack(ZT_AnimState_Controller::TYPE_GROUP, 2);
                 int const iChildren = g < 4 ? 63 : 4;   // 5 groups + 256 nulls
                 GroupHeader(x, static_cast<unsigned int>(iChildren));
                 for (int c = 0; c < iChildren; ++c)
                     NullRecord(x, c > 0);
             }
         },
         false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_BitPacker xPacker(8192);
        rxCase.pfnWrite(xPacker);
        unsigned int uBytes = 0;
        unsigned char const* const pucData = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xUnpacker(pucData, uBytes);
        Status xStatus;
        EXPECT_EQ(rxCase.bAccepted, xStatus.Unpack(xUnpacker)) << rxCase.szName;
        if (!rxCase.bAccepted)
        {
            EXPECT_EQ(nullptr, xStatus.GetRoot()) << rxCase.szName;
            EXPECT_EQ(Status::kuNoOwner, xStatus.GetOwnerGuid()) << rxCase.szName;
        }
    }
}
// ---------------------------------------------------------------------------
// Ragdoll.

// The soldier's blueprint names a three-body chain; the physics ragdolls read
// a recording stand-in of the animation.
class ZTVertebrateRagdoll : public ZTVertebrateAnimationHandler
{
protected:
    static constexpr unsigned int kuRagdoll = 0x7A9D0001u;
    void SetUp() override
    {
        ZTVertebrateAnimationHandler::SetUp();
        Tolva_Blueprint_System::Initialise();
        tolva_testblueprints::Add(0x1111u, 0x2222u);
        Tolva_Physics_Ragdoll_System::Test_Reset();
        Tolva_Physics_Ragdoll_System::Initialise();
        Tolva_Physics_Ragdoll_System::SetNeighbours(&m_xAnimations);
        Tolva_Ragdoll_Wrapper::Test_Reset();
        *Tolva_Physics_Ragdoll_System::CreateNewRagdollDescription(Tolva_String("ChainRagdoll")) = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
    }
    void TearDown() override
    {
        m_pxActor->CullRagdoll();
        Tolva_Ragdoll_Wrapper::Test_Reset();
        Tolva_Physics_Ragdoll_System::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        ZTVertebrateAnimationHandler::TearDown();
    }
    // The actor takes a blueprint of its own whose "Ragdoll" names szName.
    void NameRagdoll(char const* szName)
    {
        unsigned int const uBlueprint = 0x3000u + ++m_uBlueprints;
        tolva_testblueprints::Set(tolva_testblueprints::Add(0x1111u, uBlueprint), Handler::kuRagdollParameterHash, Tolva_GetHashID(szName));
        m_pxActor->SetBlueprint(0x1111u, uBlueprint);
    }

    // The actor takes a physics body of its own (as its roles give it).
    void GiveBody()
    {
        auto* pxHandler = new ZT_Actor_PhysicsObjectHandler(6200, ZT_Actor_PhysicsObjectHandler::kiTypeOther, 2, 0);
        Tolva_Physics_Object* pxObject = pxHandler->GetPhysicsObject();
        m_pxActor->ReturnPhysicsHandler(pxHandler, pxObject);
    }

    unsigned int m_uBlueprints = 0;
    Tolva_Physics_RagdollTestScene::RecordingAnimations m_xAnimations;
};

// Without a description the blueprint names (none, or one not loaded) the
// soldier stays animated; with one it becomes a ragdoll of its guid that
// sleeps, wakes, takes a sleep counter, shows its pose and is culled.
TEST_F(ZTVertebrateRagdoll, TheBlueprintsDescriptionBecomesTheSoldiersRagdoll)
{
    ASSERT_NE(nullptr, TheHandler().GetAnimation());
    Tolva_Vector_3 const xZero;
    EXPECT_FALSE(m_pxActor->MakeRagdoll(xZero, xZero)) << "no description named";
    NameRagdoll("NotLoaded");
    EXPECT_FALSE(m_pxActor->MakeRagdoll(xZero, xZero)) << "a description not loaded";
    EXPECT_FALSE(m_pxActor->IsRagdoll());
    EXPECT_EQ(0, Tolva_Ragdoll_Wrapper::GetNumberOfWrappers());

    NameRagdoll("ChainRagdoll");
    ASSERT_TRUE(m_pxActor->MakeRagdoll(Tolva_Vector_3(0.0f, 0.0f, 3.0f), xZero));
    EXPECT_TRUE(m_pxActor->IsRagdoll());
    EXPECT_TRUE(ZT_ClientEntity_Actor::IsInRagdolledList(6200));
    EXPECT_TRUE(m_pxActor->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleRagdollMade);
    Tolva_Ragdoll_Wrapper* const pxWrapper = TheHandler().GetRagdollWrapper();
    ASSERT_NE(nullptr, pxWrapper);
    ASSERT_NE(nullptr, TheHandler().GetPhysicsRagdoll());
    EXPECT_EQ(6200u, TheHandler().GetPhysicsRagdoll()->GetEntityGuid());
    EXPECT_EQ(Tolva_Ragdoll_Wrapper::kucFlagDestroyServerEntity, pxWrapper->GetFlags() & 0x38) << "no timers, the server half destroyed";

    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    EXPECT_TRUE(rxFrame.GetRagdollPose(*m_pxActor, xAt, xOrientation));
    EXPECT_TRUE(rxFrame.GetAwakeRagdollPosition(*m_pxActor, xAt));
    // Sleeping here is the physics ragdoll's asleep bit, set and read back in
    // the same call sequence (the bullet camera's take and release below
    // too): nothing steps the world or waits on a clock.
    m_pxActor->SetRagDollAsleep();
    EXPECT_TRUE(m_pxActor->IsRagDollAsleep());
    EXPECT_FALSE(rxFrame.GetAwakeRagdollPosition(*m_pxActor, xAt)) << "asleep";
    m_pxActor->WakeUpRagDoll();
    EXPECT_FALSE(m_pxActor->IsRagDollAsleep());
    m_pxActor->SetRagDollAsleep();
    ZT_ClientActor_Neighbours::Get().TakeBulletCamControl(*m_pxActor, true, xZero);
    EXPECT_TRUE(m_pxActor->IsRagDollAsleep()) << "held by the bullet camera";
    ZT_ClientActor_Neighbours::Get().ReleaseBulletCamControl(*m_pxActor);
    EXPECT_FALSE(m_pxActor->IsRagDollAsleep()) << "the bullet camera's release wakes it";
    ZT_ClientActor_MessageNeighbours::Get().SetRagdollSleepCounter(*m_pxActor, 10);
    EXPECT_EQ(10.0f, pxWrapper->GetRestAllowance());

    EXPECT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero)) << "already one";
    EXPECT_EQ(1, Tolva_Ragdoll_Wrapper::GetNumberOfWrappers());
    m_pxActor->CullRagdoll();
    EXPECT_FALSE(ZT_ClientEntity_Actor::IsInRagdolledList(6200));
    EXPECT_FALSE(ZT_ClientActor_Neighbours::Get().IsRagdoll(*m_pxActor));
    EXPECT_EQ(0, Tolva_Ragdoll_Wrapper::GetNumberOfWrappers());
    EXPECT_FALSE(rxFrame.GetRagdollPose(*m_pxActor, xAt, xOrientation)) << "culled";
}

// A booby-trapped body's kick reaches every body of its client half's
// physics ragdoll, each by its own mass, and wakes it; an animated actor or
// a guid without a client half takes none.
TEST_F(ZTVertebrateRagdoll, ATrappedBodysKickReachesEveryRagdollBody)
{
    ZT_Actor_Neighbours xServerSide;
    Tolva_Vector_3 const xKick(0.0f, -4.0f, 0.0f);
    xServerSide.PushClientRagdollBodies(6200, xKick);   // not yet a ragdoll
    xServerSide.PushClientRagdollBodies(6201, xKick);   // no client half
    NameRagdoll("ChainRagdoll");
    Tolva_Vector_3 const xZero;
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    Tolva_Physics_Ragdoll* const pxRagdoll = TheHandler().GetPhysicsRagdoll();
    ASSERT_NE(nullptr, pxRagdoll);
    ASSERT_GT(pxRagdoll->GetNumberOfObjects(), 1u);
    for (unsigned int u = 0; u < pxRagdoll->GetNumberOfObjects(); ++u)
        pxRagdoll->GetCollisionObject(u).SetPendingImpulses(Tolva_AVector3(), Tolva_AVector3());
    // The ragdoll's asleep bit, set here and cleared by the kick in the same
    // call: nothing steps the world or waits on a clock.
    m_pxActor->SetRagDollAsleep();
    xServerSide.PushClientRagdollBodies(6200, xKick);
    EXPECT_FALSE(m_pxActor->IsRagDollAsleep());
    float const fStep = Tolva_Physics_System::GetTimeStep();
    for (unsigned int u = 0; u < pxRagdoll->GetNumberOfObjects(); ++u)
    {
        SCOPED_TRACE(u);
        Tolva_Physics_Ragdoll_CollisionObject const& rxBody = pxRagdoll->GetCollisionObject(u);
        Tolva_AVector3 const& rxPending = rxBody.GetPendingLinearImpulse();
        EXPECT_FLOAT_EQ(-4.0f * fStep * rxBody.GetRecord()->m_fInverseMass, rxPending.y);
        EXPECT_FLOAT_EQ(0.0f, rxPending.x);
        EXPECT_FLOAT_EQ(0.0f, rxPending.z);
        EXPECT_LT(rxPending.y, 0.0f);
    }
}

// A ragdoll picked up as a body becomes an animated actor again where it
// lay, 0.15 lower; without the facing markers it keeps its facing.
TEST_F(ZTVertebrateRagdoll, AnUnmadeRagdollStandsWhereItLay)
{
    NameRagdoll("ChainRagdoll");
    Tolva_Vector_3 const xZero;
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    Tolva_Vector_3 const xLay = m_pxActor->GetCurrentPosition();
    Tolva_Matrix_3x3 const xFacing = m_pxActor->GetCurrentOrientation();
    m_pxActor->UnmakeRagdoll();
    EXPECT_FALSE(m_pxActor->IsRagdoll());
    EXPECT_FALSE(ZT_ClientEntity_Actor::IsInRagdolledList(6200));
    EXPECT_EQ(0, Tolva_Ragdoll_Wrapper::GetNumberOfWrappers());
    Tolva_Vector_3 const xStand = m_pxActor->GetCurrentPosition();
    EXPECT_NEAR(xLay.x, xStand.x, 1e-5f);
    EXPECT_NEAR(xLay.y + 0.15f, xStand.y, 1e-5f);
    EXPECT_NEAR(xLay.z, xStand.z, 1e-5f);
    EXPECT_TRUE(xFacing == m_pxActor->GetCurrentOrientation());
}

// While a ragdoll stands for the body, the actor's own physics body is left
// out of the simulation; standing up takes it back, gives the controllers
// the bones again and blends from the pose the ragdoll left.
TEST_F(ZTVertebrateRagdoll, TheBodyIsIgnoredWhileARagdollAndTheStandUpBlendsFromItsPose)
{
    NameRagdoll("ChainRagdoll");
    GiveBody();
    ASSERT_NE(nullptr, m_pxActor->GetPhysicsObject());
    Tolva_Physics_RigidBodyInstance const* const pxBody = m_pxActor->GetPhysicsObject()->GetInstance();
    ASSERT_NE(nullptr, pxBody);
    Tolva_Animation_ControllerData& rxData = TheHandler().GetAnimation()->GetControllerData();
    ASSERT_NE(nullptr, rxData.GetRootGroup());
    Tolva_Vector_3 const xZero;
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    EXPECT_TRUE(pxBody->IsIgnore());
    // The bones hold a pose, and the controllers stand still, as the
    // ragdoll's start leaves them.
    Tolva_Animation* const pxAnimation = TheHandler().GetAnimation();
    LoadSkin(0x100);
    pxAnimation->SetSkin(0x100, 0);
    ASSERT_NE(nullptr, rxData.CreateControllerNull(0x5150u, Tolva_AnimationController::kuFlagActive, 1024, false, new Tolva_AnimationBlend(1.0f), nullptr,
                                                   pxAnimation));
    pxAnimation->UpdateTimers(0.0f, true);
    pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    rxData.GetRootGroup()->Deactivate();
    m_pxActor->UnmakeRagdoll();
    EXPECT_FALSE(pxBody->IsIgnore());
    EXPECT_TRUE(rxData.GetRootGroup()->IsActive()) << "the controllers drive the bones again";
    EXPECT_NE(nullptr, rxData.FindControllerAnimation(0xA7F301D4u)) << "the ragdoll's pose, blended from";
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    m_pxActor->UnmakeRagdoll();
    EXPECT_NE(nullptr, rxData.FindControllerAnimation(0xA7F301D4u)) << "a second stand-up replaces the first pose";
}

// A ragdoll taken up by a carrying move is animated again where it lies
// (no stand-up drop), its body back in the simulation, blending from the
// pose the ragdoll left; an animated actor is left alone.
TEST_F(ZTVertebrateRagdoll, ARagdollReturnsToAnimationWhereItLies)
{
    NameRagdoll("ChainRagdoll");
    GiveBody();
    Tolva_Physics_RigidBodyInstance const* const pxBody = m_pxActor->GetPhysicsObject()->GetInstance();
    ASSERT_NE(nullptr, pxBody);
    Tolva_Animation_ControllerData& rxData = TheHandler().GetAnimation()->GetControllerData();
    ZT_Move_Neighbours& rxAnswers = ZT_Move_Neighbours::Get();
    rxAnswers.ReturnRagdollToAnimation(*m_pxActor, 0.2f, 0.0f);
    EXPECT_EQ(nullptr, rxData.FindControllerAnimation(0xA7F301D4u)) << "no ragdoll: nothing";
    Tolva_Vector_3 const xZero;
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    Tolva_Vector_3 const xLay = m_pxActor->GetCurrentPosition();
    // The bones hold a pose to freeze.
    Tolva_Animation* const pxAnimation = TheHandler().GetAnimation();
    LoadSkin(0x100);
    pxAnimation->SetSkin(0x100, 0);
    ASSERT_NE(nullptr, rxData.CreateControllerNull(0x5150u, Tolva_AnimationController::kuFlagActive, 1024, false, new Tolva_AnimationBlend(1.0f), nullptr,
                                                   pxAnimation));
    pxAnimation->UpdateTimers(0.0f, true);
    pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    m_pxActor->RemoveFromUpdateableList();
    rxAnswers.ReturnRagdollToAnimation(*m_pxActor, 0.2f, 0.0f);
    EXPECT_FALSE(m_pxActor->IsRagdoll());
    EXPECT_FALSE(ZT_ClientEntity_Actor::IsInRagdolledList(6200));
    EXPECT_EQ(0, Tolva_Ragdoll_Wrapper::GetNumberOfWrappers());
    EXPECT_FALSE(pxBody->IsIgnore());
    EXPECT_TRUE(m_pxActor->IsOnUpdateableList());
    EXPECT_NEAR(xLay.y, m_pxActor->GetCurrentPosition().y, 1e-5f) << "where it lies";
    EXPECT_NE(nullptr, rxData.FindControllerAnimation(0xA7F301D4u)) << "the ragdoll's pose, blended from";
}

// The ragdoll budget may retire the wrapper: the handler stops answering a
// ragdoll at once, and the actor forgets its own (list, flag, body) on its
// next death update.
TEST_F(ZTVertebrateRagdoll, ARetiredRagdollNoLongerCounts)
{
    NameRagdoll("ChainRagdoll");
    GiveBody();
    Tolva_Vector_3 const xZero;
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    m_pxActor->ForgetRetiredRagdoll();
    EXPECT_TRUE(m_pxActor->IsRagdoll()) << "still a ragdoll";
    Tolva_Ragdoll_Wrapper::Destroy(TheHandler().GetRagdollID(), false);
    EXPECT_FALSE(TheHandler().IsRagdoll());
    EXPECT_FALSE(ZT_ClientActor_Neighbours::Get().IsRagdoll(*m_pxActor));
    ZT_ClientActor_DamageNeighbours::Get().UpdateRagdollWrapper(*m_pxActor);
    m_pxActor->ForgetRetiredRagdoll();
    EXPECT_FALSE(m_pxActor->IsRagdoll());
    EXPECT_FALSE(ZT_ClientEntity_Actor::IsInRagdolledList(6200));
    EXPECT_FALSE(m_pxActor->GetPhysicsObject()->GetInstance()->IsIgnore());
}

// A dead body's dropped weapons leave with its ragdoll's motion: its first
// body's last step over the physics step; without a ragdoll, the client
// animation's velocity; without a client half, none.
TEST_F(ZTVertebrateRagdoll, TheDropVelocityIsTheRagdollsFirstBodysStep)
{
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerEntity_Actor xStranger(ZT_ServerEntity_Actor::kusClassID, 6201);
    Tolva_Vector_3 xVelocity;
    EXPECT_FALSE(rxServer.GetDropVelocity(xStranger, xVelocity)) << "no client half";
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, 6200);
    ASSERT_TRUE(rxServer.GetDropVelocity(xServer, xVelocity)) << "the animation's";
    EXPECT_TRUE(xVelocity == m_pxActor->GetVelocityFromAnimation());
    NameRagdoll("ChainRagdoll");
    Tolva_Vector_3 const xZero;
    ASSERT_TRUE(m_pxActor->MakeRagdoll(xZero, xZero));
    Tolva_Physics_BodyState& rxBody = TheHandler().GetPhysicsRagdoll()->GetCollisionObject(0).GetState();
    rxBody.m_xPreviousCentreOfMass = rxBody.m_xCentreOfMass - Tolva_AVector3(0.0f, 0.1f, 0.0f);
    ASSERT_TRUE(rxServer.GetDropVelocity(xServer, xVelocity));
    EXPECT_NEAR(0.1f / Tolva_Physics_System::GetTimeStep(), xVelocity.y, 1e-2f);
    EXPECT_NEAR(0.0f, xVelocity.x, 1e-4f);
}

// The ragdoll's start: the actor's fall speed kept to 4 m/s and then 0.3 of
// it; a dead body's ragdoll is protected from the budget.
TEST_F(ZTVertebrateRagdoll, ADeadBodysRagdollIsProtected)
{
    NameRagdoll("ChainRagdoll");
    Tolva_Physics_Ragdoll_Description const* const pxChain = Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_GetHashID("ChainRagdoll"));
    ASSERT_NE(nullptr, pxChain);
    for (bool const bDeadBody : {false, true})
    {
        m_pxActor->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleDeadBody, bDeadBody);
        Tolva_Vector_3 const xZero;
        ASSERT_TRUE(TheHandler().CreateRagdoll(*pxChain, xZero, Tolva_Matrix_3x3(), xZero, xZero)) << bDeadBody;
        ASSERT_NE(nullptr, TheHandler().GetRagdollWrapper());
        EXPECT_EQ(bDeadBody, (TheHandler().GetRagdollWrapper()->GetFlags() & Tolva_Ragdoll_Wrapper::kucFlagProtected) != 0) << bDeadBody;
        EXPECT_EQ(bDeadBody ? 1000 : 10, TheHandler().GetRagdollWrapper()->GetPriority()) << bDeadBody;
        EXPECT_EQ(1, Tolva_Ragdoll_Wrapper::GetNumberOfWrappers()) << "the earlier one goes";
    }
    TheHandler().DestroyRagdoll(false);
}
} // namespace zt_vertebrate_animationhandler_test
