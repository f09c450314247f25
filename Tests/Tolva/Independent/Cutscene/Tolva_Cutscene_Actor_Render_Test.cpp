// A hierarchy actor's body in the render, shadow and texture-priority
// passes (drawn when inside the camera and seen, occlusion tested again 15 to
// 25 frames on when seen and next frame when not), its sound and speech
// positions, its collision body, its IK solver and its face.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <gtest/gtest.h>

namespace tolva_cutscene_actor_render_test
{
unsigned int g_uOcclusionTests = 0;
bool g_bSeen = true;
bool CountedOcclusion(Tolva_Bounding_Box const&, bool, bool)
{
    ++g_uOcclusionTests;
    return g_bSeen;
}

class Tolva_CutsceneActorRender : public ::testing::Test
{
protected:
    static constexpr char kszSkin[] = "render_skin";
    void SetUp() override
    {
        tolva_test::ResetPhysicsWorld();
        Tolva_Physics_Object::Test_Reset();
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Playback::Install(nullptr);
        Tolva_Shadow_System::Test_Reset();
        Tolva_TimersTestAccess::SetFrameNumber(100);
        auto* const pxSkin = new Tolva_Hierarchy_Skin;
        ASSERT_TRUE(pxSkin->Initialise(0, 2));
        pxSkin->m_uNameHash = Tolva_GetHashID(kszSkin);
        pxSkin->SetCollisionBB(Tolva_Bounding_Box(-0.5f, 0.5f, 0.0f, 2.0f, -0.25f, 0.25f));
        ASSERT_TRUE(Tolva_Animation_System::AddSkin(pxSkin));
        m_pxSkin = pxSkin;
        // The camera at the origin looks along +z.
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
        rxCamera = Tolva_CameraData();
        Tolva_Vector_3 const axNormals[5] = {{0, 0, -1}, {-0.7071f, 0, -0.7071f}, {0.7071f, 0, -0.7071f},
                                             {0, -0.7071f, -0.7071f}, {0, 0.7071f, -0.7071f}};
        for (unsigned int u = 0; u < 5; ++u)
            rxCamera.m_xFrustumPlanes.SetNormal(u, axNormals[u]);
        rxCamera.m_xFrustumPlanes.SetDistances(Tolva_Vector_3());
        m_pfnSavedOcclusion = Tolva_Visibility_System::s_pfnOcclusionTest;
        Tolva_Visibility_System::s_pfnOcclusionTest = &CountedOcclusion;
        g_uOcclusionTests = 0;
        g_bSeen = true;
    }
    void TearDown() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Actor::Test_Reset();
        Tolva_FacialAnimation_System::Shutdown();
        Tolva_Animation_IK_Template_System::Shutdown();
        Tolva_Visibility_System::s_pfnOcclusionTest = m_pfnSavedOcclusion;
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData();
        Tolva_Shadow_System::Test_Reset();
        Tolva_Animation_System::s_xSkinResourceSet.DestroyAllResourceBanks();
        Tolva_Animation_System::s_xAnimResourceSet.DestroyAllResourceBanks();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
        Tolva_Physics_Object::Test_Reset();
        tolva_test::ResetPhysicsWorld();
        Tolva_Timers::Test_Reset();
    }

    // A cutscene of one hierarchy actor standing at z 5 (in front of the
    // camera), wearing the test skin.
    Tolva_Cutscene& Make()
    {
        auto* const pxCutscene = new Tolva_Cutscene(Tolva_String("render"));
        pxCutscene->m_fEndTime = 10.0f;
        pxCutscene->m_xActors.emplace_back(MakeActor(*pxCutscene, "Guard", 77, 5.0f));
        Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
        return *pxCutscene;
    }
    static Tolva_Cutscene_Actor* MakeActor(Tolva_Cutscene& rxCutscene, char const* szName, unsigned int uId, float fZ)
    {
        auto* const pxActor = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_HIERARCHY);
        pxActor->m_pxCutscene = &rxCutscene;
        pxActor->m_xName = szName;
        pxActor->m_uWord1 = uId;
        pxActor->m_xSkins.m_uNumSkins = 1;
        pxActor->m_xSkins.m_auSkinHashes[0] = Tolva_GetHashID(kszSkin);
        auto* const pxTrack = new Tolva_Cutscene_Track;
        pxTrack->m_xPoints.resize(2);
        pxTrack->m_xPoints[0].m_afPosition[2] = fZ;
        pxTrack->m_xPoints[1].m_afPosition[2] = fZ;
        pxTrack->m_xPoints[1].m_fTime = 8.0f;
        pxTrack->CalculateTangents();
        pxTrack->CalculateLengths();
        pxActor->m_xTracks.emplace_back(pxTrack);
        return pxActor;
    }
    // The body's coarse box: a sphere of radius 1 at z.
    static void PlaceBox(Tolva_Cutscene_Actor& rxActor, float fZ)
    {
        rxActor.GetBody()->m_xBoundingSphereCentre = Tolva_Vector_3(0.0f, 0.0f, fZ);
        rxActor.GetBody()->m_fBoundingSphereRadius = 1.0f;
    }
    // Whether the render list holds the animation, and its flags.
    static bool Listed(Tolva_Animation const* pxAnimation, unsigned int* puFlags = nullptr)
    {
        for (unsigned int u = 0; u < Tolva_Animation_System::GetNumRenderListEntries(); ++u)
            if (Tolva_Animation_System::GetRenderListAnimation(u) == pxAnimation)
            {
                if (puFlags)
                    *puFlags = Tolva_Animation_System::GetRenderListFlags(u);
                return true;
            }
        return false;
    }
    static bool Casts(Tolva_Animation const* pxAnimation)
    {
        for (unsigned int u = 0; u < Tolva_Shadow_System::GetNumberOfShadowCasters(); ++u)
            if (Tolva_Shadow_System::GetShadowCaster(u)->m_pxAnimation == pxAnimation)
                return true;
        return false;
    }

    Tolva_Hierarchy_Skin* m_pxSkin = nullptr;
    bool (*m_pfnSavedOcclusion)(Tolva_Bounding_Box const&, bool, bool) = nullptr;
};

// The render pass draws a body inside the camera's planes with the render
// flags its model flags ask for; nothing for a body behind the camera, an
// attached actor, with DontRender, or a cutscene that is not playing. A
// hidden body is posed but not drawn.
TEST_F(Tolva_CutsceneActorRender, TheRenderPassDrawsABodyInsideTheCamera)
{
    using SI = Tolva_Skin_Instance;
    struct Case
    {
        char const* szName;
        float fBoxZ;
        unsigned int uModelFlags;
        bool bHidden, bAttached, bDontRender;
        bool bDrawn;
        unsigned int uFlags;
    } const axCases[] = {
        {"in front", 5.0f, 0, false, false, false, true, 0},
        {"model flags", 5.0f, 0x1 | 0x4 | 0x20, false, false, false, true,
         SI::kuRenderNoLightShadows | SI::kuRenderFlatLighting | SI::kuRenderNoSunShadows},
        {"hidden", 5.0f, 0, true, false, false, true, Tolva_Animation::kuRenderFlagUpdateOnly},
        {"behind the camera", -5.0f, 0, false, false, false, false, 0},
        {"attached", 5.0f, 0, false, true, false, false, 0},
        {"DontRender", 5.0f, 0, false, false, true, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Cutscene& rxCutscene = Make();
        Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
        rxActor.m_uHierarchyFlags = rxCase.uModelFlags;
        rxCutscene.Render();   // not playing yet
        EXPECT_EQ(0u, Tolva_Animation_System::GetNumRenderListEntries()) << rxCase.szName;
        rxCutscene.Initialise(false);
        ASSERT_NE(nullptr, rxActor.GetBody()) << rxCase.szName;
        PlaceBox(rxActor, rxCase.fBoxZ);
        rxActor.SetHidden(rxCase.bHidden);
        rxActor.SetAttached(rxCase.bAttached);
        Tolva_Cutscene_Actor::SetDontRender(rxCase.bDontRender);
        rxCutscene.Render();
        unsigned int uFlags = 0;
        EXPECT_EQ(rxCase.bDrawn, Listed(rxActor.GetBody(), &uFlags)) << rxCase.szName;
        if (rxCase.bDrawn)
            EXPECT_EQ(rxCase.uFlags, uFlags) << rxCase.szName;
        Tolva_Cutscene_Actor::SetDontRender(false);
        Tolva_Animation_System::Test_Reset();
        Tolva_Cutscene_System::Reset();
    }
}

// A seen body is tested for occlusion again only 15 to 25 frames on; an
// occluded one is not drawn and is tested again on the next frame.
TEST_F(Tolva_CutsceneActorRender, OcclusionIsTestedAgainLaterWhenSeenAndNextFrameWhenNot)
{
    Tolva_Cutscene& rxCutscene = Make();
    Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
    rxCutscene.Initialise(false);
    PlaceBox(rxActor, 5.0f);
    g_bSeen = false;
    for (uint32_t uFrame = 101; uFrame <= 103; ++uFrame)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        rxCutscene.Render();
        EXPECT_EQ(uFrame - 100, g_uOcclusionTests);
        EXPECT_FALSE(Listed(rxActor.GetBody()));
    }
    g_bSeen = true;
    Tolva_TimersTestAccess::SetFrameNumber(104);
    rxCutscene.Render();
    EXPECT_TRUE(Listed(rxActor.GetBody()));
    uint32_t const uNext = rxActor.GetNextVisibilityTestFrame();
    EXPECT_GE(uNext, 104u + 15u);
    EXPECT_LE(uNext, 104u + 25u);
    // Drawn without a test until the frame after the next test frame.
    g_uOcclusionTests = 0;
    g_bSeen = false;
    for (uint32_t uFrame = 105; uFrame <= uNext; ++uFrame)
    {
        Tolva_Animation_System::Test_Reset();
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        rxCutscene.Render();
        EXPECT_TRUE(Listed(rxActor.GetBody())) << uFrame;
    }
    EXPECT_EQ(0u, g_uOcclusionTests);
    Tolva_Animation_System::Test_Reset();
    Tolva_TimersTestAccess::SetFrameNumber(uNext + 1);
    rxCutscene.Render();
    EXPECT_EQ(1u, g_uOcclusionTests);
    EXPECT_FALSE(Listed(rxActor.GetBody()));
}

// The shadow pass registers the body as a caster, with the shadows its
// model flags switch off (a body without light shadows is no caster of the
// lights), unless it is hidden or both are off; the shadow system's walk of
// the current cutscenes reaches it.
TEST_F(Tolva_CutsceneActorRender, TheShadowPassRegistersTheBodyUnlessHiddenOrWithoutShadows)
{
    struct Case
    {
        char const* szName;
        unsigned int uModelFlags;
        bool bHidden;
        bool bCasts;
    } const axCases[] = {
        {"plain", 0, false, true},
        {"no sun shadows: the lights' caster", 0x20, false, true},
        {"no light shadows: not the lights' caster", 0x1, false, false},
        {"no shadows at all", 0x1 | 0x20, false, false},
        {"hidden", 0, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Cutscene& rxCutscene = Make();
        Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
        rxActor.m_uHierarchyFlags = rxCase.uModelFlags;
        rxCutscene.Initialise(false);
        PlaceBox(rxActor, 5.0f);
        rxActor.SetHidden(rxCase.bHidden);
        Tolva_Shadow_System::Test_Reset();
        Tolva_Cutscene_System::s_xHandler.AddToCurrentCutscenes(rxCutscene.m_uNameHash, &rxCutscene);
        Tolva_Cutscene_System::TraverseCurrentCutscenes(&Tolva_Shadow_System::Traverse_RenderCutsceneShadows, false);
        EXPECT_EQ(rxCase.bCasts, Casts(rxActor.GetBody())) << rxCase.szName;
        Tolva_Shadow_System::Test_Reset();
        Tolva_Cutscene_System::Reset();
    }
}

// An actor attachment that is switched on draws its target (which does not
// draw itself while attached), and the target stays attached afterwards.
TEST_F(Tolva_CutsceneActorRender, AnActorAttachmentDrawsItsTarget)
{
    Tolva_Cutscene& rxCutscene = Make();
    Tolva_Cutscene_Actor& rxCarrier = *rxCutscene.m_xActors[0];
    rxCutscene.m_xActors.emplace_back(MakeActor(rxCutscene, "Rifle", 78, 6.0f));
    Tolva_Cutscene_Actor& rxRifle = *rxCutscene.m_xActors[1];
    auto* const pxHold = new Tolva_Cutscene_Attachment(Tolva_Cutscene_Attachment::KIND_ACTOR);
    pxHold->m_xActorName = "rifle";
    pxHold->m_uFlags = Tolva_Cutscene_Attachment::kuFlagStartActive | Tolva_Cutscene_Attachment::kuFlagFollowActor;
    rxCarrier.m_xAttachments.emplace_back(pxHold);
    rxCutscene.Initialise(false);
    ASSERT_TRUE(rxRifle.IsAttached());
    PlaceBox(rxCarrier, 5.0f);
    PlaceBox(rxRifle, 6.0f);
    rxRifle.Render();
    EXPECT_FALSE(Listed(rxRifle.GetBody()));
    rxCutscene.Render();
    EXPECT_TRUE(Listed(rxCarrier.GetBody()));
    EXPECT_TRUE(Listed(rxRifle.GetBody()));
    EXPECT_EQ(2u, Tolva_Animation_System::GetNumRenderListEntries());
    EXPECT_TRUE(rxRifle.IsAttached());
}

// Speech comes from the body's mouth, else its eyes, else its first bone
// (placed in the world with the body), else, without a body, the actor's
// position; sounds from the position.
TEST_F(Tolva_CutsceneActorRender, SpeechComesFromTheMouthThenTheEyesThenTheFirstBone)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> xMarkers;
        Tolva_Vector_3 xExpected;
    } const axCases[] = {
        {"neither", {}, {0.0f, 0.0f, 5.0f}},
        {"eyes only", {3128418u}, {0.0f, 1.7f, 5.0f}},
        {"mouth and eyes", {104086727u, 3128418u}, {0.0f, 1.5f, 5.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        auto* const pxMarkers = new Tolva_Hierarchy_Marker[2];
        int iCount = 0;
        for (unsigned int uHash : rxCase.xMarkers)
            pxMarkers[iCount++] = {{0.0f, uHash == 3128418u ? 1.7f : 1.5f, 0.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, uHash};
        ASSERT_TRUE(m_pxSkin->SetMarkers(pxMarkers, iCount)) << rxCase.szName;
        Tolva_Cutscene& rxCutscene = Make();
        Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
        rxCutscene.Initialise(false);
        rxCutscene.Update(0.1f);
        Tolva_Vector_3 const xAt = rxActor.GetPositionForDialogue();
        EXPECT_NEAR(rxCase.xExpected.x, xAt.x, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xExpected.y, xAt.y, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xExpected.z, xAt.z, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(5.0f, rxActor.GetSoundPosition().z, 1e-4f) << rxCase.szName;
        rxCutscene.Finish();
        EXPECT_FLOAT_EQ(5.0f, rxActor.GetPositionForDialogue().z) << rxCase.szName;
        EXPECT_FLOAT_EQ(0.0f, rxActor.GetPositionForDialogue().y) << rxCase.szName;
        Tolva_Cutscene_System::Reset();
    }
}

// With the collisions flag the actor gets a collision body on its first
// update: externally moved, at the actor, shaped by the skin's collision box;
// a mesh proxy without a mesh, or a proxy kind the physics does not know, is
// tested as a box. It goes at the finish.
TEST_F(Tolva_CutsceneActorRender, TheCollisionBodyFollowsTheActorUntilTheFinish)
{
    Tolva_Cutscene& rxCutscene = Make();
    Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
    rxActor.SetCollisions(true);
    rxCutscene.Initialise(false);
    EXPECT_EQ(nullptr, rxActor.GetPhysicsObject());
    rxCutscene.Update(0.1f);
    Tolva_Physics_Object* const pxObject = rxActor.GetPhysicsObject();
    ASSERT_NE(nullptr, pxObject);
    EXPECT_EQ(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED, pxObject->GetType());
    EXPECT_NEAR(5.0f, pxObject->GetPosition().z, 1e-4f);
    ASSERT_NE(nullptr, pxObject->GetCollisionObject());
    EXPECT_EQ(COLLISION_PROXY_BOX, pxObject->GetCollisionProxy());
    rxCutscene.Finish();
    EXPECT_EQ(nullptr, rxActor.GetPhysicsObject());

    // The record's proxy kind: a known one is kept, a mesh without a mesh
    // and a kind the physics does not know are tested as a box.
    struct Case
    {
        int iStored;
        unsigned int uExpected;
    };
    constexpr Case kaxCases[] = {{COLLISION_PROXY_SPHERE, COLLISION_PROXY_SPHERE},
                                 {COLLISION_PROXY_COLLISION_MESH, COLLISION_PROXY_BOX},
                                 {COLLISION_PROXY_COMPOUND_PROXY + 1, COLLISION_PROXY_BOX},
                                 {-1, COLLISION_PROXY_BOX}};
    for (Case const& rxCase : kaxCases)
    {
        rxActor.m_iCollisionProxy = rxCase.iStored;
        rxCutscene.Initialise(false);
        rxCutscene.Update(0.1f);
        ASSERT_NE(nullptr, rxActor.GetPhysicsObject()) << rxCase.iStored;
        EXPECT_EQ(rxCase.uExpected, static_cast<unsigned int>(rxActor.GetPhysicsObject()->GetCollisionProxy())) << rxCase.iStored;
        rxCutscene.Finish();
    }
    rxActor.m_iCollisionProxy = COLLISION_PROXY_BOX;

    // No body (the skin is not loaded): nothing is kept, tried again later.
    rxActor.m_xSkins.m_auSkinHashes[0] = Tolva_GetHashID("no_such_skin");
    rxCutscene.Initialise(false);
    rxCutscene.Update(0.1f);
    EXPECT_EQ(nullptr, rxActor.GetPhysicsObject());
}

// The IK template makes a solver that runs in the body's bone update, the
// face value a face under the actor's identifier that plays the face
// animation events ask for; without either value, or with a template no
// one has, neither is made. Both go at the finish.
TEST_F(Tolva_CutsceneActorRender, TheBodyGetsItsIKSolverAndItsFace)
{
    new Tolva_Animation_IK_Template("cutscene_ik");   // registers itself
    bool bExists = false;
    ASSERT_NE(nullptr, Tolva_FacialAnimation_System::CreateFaceAnimation(Tolva_GetHashID("smile"), bExists));
    struct Case
    {
        char const* szName;
        unsigned int uTemplate;
        unsigned int uFace;
        bool bSolver;
        bool bFace;
    } const axCases[] = {
        {"both", Tolva_GetHashID("cutscene_ik"), 5, true, true},
        {"neither", 0, 0, false, false},
        {"unknown template", Tolva_GetHashID("no_such_ik"), 0, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Cutscene& rxCutscene = Make();
        Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
        rxActor.m_uIKTemplate = rxCase.uTemplate;
        rxActor.m_uFacialAnimation = rxCase.uFace;
        rxCutscene.Initialise(false);
        Tolva_Animation* const pxBody = rxActor.GetBody();
        ASSERT_NE(nullptr, pxBody) << rxCase.szName;
        EXPECT_EQ(rxCase.bSolver, rxActor.GetIKSolver() != nullptr) << rxCase.szName;
        EXPECT_EQ(rxCase.bSolver ? 1u : 0u, pxBody->GetUpdateBoneDataModifiers().size()) << rxCase.szName;
        Tolva_FacialAnimation_AnimationHandler_Cutscene* const pxFace = rxActor.GetFacialHandler();
        EXPECT_EQ(rxCase.bFace, pxFace != nullptr) << rxCase.szName;
        if (pxFace)
        {
            EXPECT_EQ(pxFace, Tolva_FacialAnimation_System::FindAnimationHandler(77));
            EXPECT_EQ(pxFace, pxBody->GetFacialAnimationHandler());
            Tolva_Cutscene_Playback::Get().PlayFacialAnimation(rxActor, Tolva_GetHashID("smile"), 0.0f, true, 1.0f);
            EXPECT_TRUE(pxFace->IsActive());
            EXPECT_EQ(Tolva_GetHashID("smile"), pxFace->GetCurrentFaceAnimationHash());
        }
        rxCutscene.Finish();
        EXPECT_EQ(nullptr, rxActor.GetIKSolver()) << rxCase.szName;
        EXPECT_EQ(nullptr, rxActor.GetFacialHandler()) << rxCase.szName;
        EXPECT_EQ(nullptr, Tolva_FacialAnimation_System::FindAnimationHandler(77)) << rxCase.szName;
        Tolva_Cutscene_System::Reset();
    }
}
} // namespace tolva_cutscene_actor_render_test
