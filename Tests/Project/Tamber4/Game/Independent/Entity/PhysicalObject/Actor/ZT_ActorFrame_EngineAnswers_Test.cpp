// What the actor frames' default neighbours answer from the engine: the
// client animation's bone-update frame, box, coarse box, bones and world
// matrix; the water ray; the group-4 placement; the chest and its marker;
// the melee strike; the client facts the server half's worker reads.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace zt_actorframe_engineanswers_test
{
typedef ZT_ClientEntity_Actor Client;
typedef ZT_ServerEntity_Actor Server;

// A skin of n bones (bone b rests at (b, 0, 0)) whose box is 1.8 m tall.
std::unique_ptr<Tolva_TestSkin> MakeSkin(int iBones)
{
    auto pxSkin = std::make_unique<Tolva_TestSkin>(iBones);
    pxSkin->m_xBB = Tolva_Bounding_Box(-0.5f, 0.5f, -1.8f, 0.0f, -0.5f, 0.5f);
    return pxSkin;
}

// An animation on the actor (its render instance owns it), placed and
// posed once: its timers, every bone and its bounds.
Tolva_Animation& Animate(Client& rxActor, Tolva_Hierarchy_Skin& rxSkin, Tolva_Vector_3 const& rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
{
    auto* const pxAnimation = new Tolva_Animation(&rxSkin);
    rxActor.GetRenderInstance().SetAnimationPointer(pxAnimation);
    pxAnimation->SetPositionAndOrientation(rxAt, Tolva_Matrix_3x3());
    pxAnimation->UpdateTimers(0.0f, true);
    pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    pxAnimation->RecomputeCoarseBoundingSphere();
    return *pxAnimation;
}

class ZTActorFrameEngineAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        Tolva_TimersTestAccess::SetFrameNumber(0);
        m_axClients.clear();
        m_axServers.clear();
        m_axSkins.clear();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Client& MakeClient(unsigned int uGuid)
    {
        m_axClients.emplace_back(new Client(Client::kusClassID, uGuid));
        return *m_axClients.back();
    }
    Tolva_Hierarchy_Skin& Skin(int iBones)
    {
        m_axSkins.push_back(MakeSkin(iBones));
        return *m_axSkins.back();
    }

    // The skins outlive the actors' animations.
    std::vector<std::unique_ptr<Tolva_TestSkin>> m_axSkins;
    std::vector<std::unique_ptr<Server>> m_axServers;
    std::vector<std::unique_ptr<Client>> m_axClients;
};

// ---- the client frame and the presentation --------------------------------

// Without an animation there is no bone frame, box or coarse box (and a
// forced update does nothing); with one, the frame is its last rendered
// stamp, which a forced update sets, and the boxes are its own.
TEST_F(ZTActorFrameEngineAnswers, TheBoneFrameAndBoxesAreTheAnimations)
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_PresentationNeighbours& rxPresentation = ZT_ClientActor_PresentationNeighbours::Get();
    Client& rxBare = MakeClient(13401);
    unsigned int uFrame = 7;
    float fHeight = 0.0f;
    Tolva_Bounding_Box xBox;
    EXPECT_FALSE(rxFrame.GetLastBoneUpdateFrame(rxBare, uFrame));
    EXPECT_FALSE(rxFrame.GetBoundingBoxHeight(rxBare, fHeight));
    EXPECT_FALSE(rxPresentation.GetCoarseBoundingBox(rxBare, xBox));
    rxFrame.ForceBoneUpdateThisFrame(rxBare);

    Client& rxAnimated = MakeClient(13402);
    Tolva_Animation& rxAnimation = Animate(rxAnimated, Skin(3));
    ASSERT_TRUE(rxFrame.GetLastBoneUpdateFrame(rxAnimated, uFrame));
    EXPECT_EQ(0u, uFrame);
    Tolva_TimersTestAccess::SetFrameNumber(40);
    rxFrame.ForceBoneUpdateThisFrame(rxAnimated);
    ASSERT_TRUE(rxFrame.GetLastBoneUpdateFrame(rxAnimated, uFrame));
    EXPECT_EQ(40u, uFrame);
    ASSERT_TRUE(rxFrame.GetBoundingBoxHeight(rxAnimated, fHeight));
    EXPECT_NEAR(1.8f, fHeight, 1e-5f);
    ASSERT_TRUE(rxPresentation.GetCoarseBoundingBox(rxAnimated, xBox));
    float const fRadius = rxAnimation.m_fBoundingSphereRadius;
    EXPECT_GT(fRadius, 0.0f);
    EXPECT_NEAR(rxAnimation.m_xBoundingSphereCentre.y - fRadius, xBox.minY, 1e-5f);
    EXPECT_NEAR(rxAnimation.m_xBoundingSphereCentre.x + fRadius, xBox.maxX, 1e-5f);
}

namespace
{
// The environment's one answer, and what it was asked.
struct WaterScene
{
    static inline float s_fHitDistance = -1.0f;   // below 0: nothing there
    static inline unsigned int s_uQueries = 0;
    static inline Tolva_LOS_InputData s_xAsked;
    static bool Environment(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        ++s_uQueries;
        s_xAsked = *pxQuery;
        if (s_fHitDistance < 0.0f || !(s_fHitDistance < pxAnswer->fHitDistance))
            return false;
        pxAnswer->fHitDistance = s_fHitDistance;
        pxAnswer->uSurfaceID = 0x06BAC517u;
        pxAnswer->normal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        return true;
    }
    static bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
};
} // namespace

// The water ray asks the environment alone from its start toward its end,
// no farther, skipping no surface and not the actor; a ray of no length or
// of points that are not numbers asks nothing.
TEST_F(ZTActorFrameEngineAnswers, WaterRaysAskTheEnvironmentWithEverySurface)
{
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = &WaterScene::Environment;
    Tolva_LOS::s_xPopulations.pfnInstances = &WaterScene::Nothing;
    Tolva_LOS::s_xPopulations.pfnEntities = &WaterScene::Nothing;
    Client& rxActor = MakeClient(13410);
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xFrom, xTo;
        float fHitDistance;
        bool bAsked, bHit;
    } const axCases[] = {
        {"water 0.5 below", {1.0f, -2.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, 0.5f, true, true},
        {"nothing there", {1.0f, -2.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, -1.0f, true, false},
        {"beyond the end", {1.0f, -2.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, 2.5f, true, false},
        {"no length", {1.0f, -2.0f, 3.0f}, {1.0f, -2.0f, 3.0f}, 0.0f, false, false},
        {"not a number", {fNaN, -2.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, 0.5f, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        WaterScene::s_uQueries = 0;
        WaterScene::s_fHitDistance = rxCase.fHitDistance;
        ZT_ClientActor_FrameNeighbours::RayHit xHit;
        EXPECT_EQ(rxCase.bHit, rxFrame.CastWaterRay(rxActor, rxCase.xFrom, rxCase.xTo, xHit)) << rxCase.szName;
        EXPECT_EQ(rxCase.bAsked ? 1u : 0u, WaterScene::s_uQueries) << rxCase.szName;
        if (!rxCase.bAsked)
            continue;
        EXPECT_EQ(0u, WaterScene::s_xAsked.uExcludeMask) << rxCase.szName;
        EXPECT_EQ(13410u, WaterScene::s_xAsked.uIgnoreGuid) << rxCase.szName;
        EXPECT_NEAR(2.0f, WaterScene::s_xAsked.fReach, 1e-6f) << rxCase.szName;
        EXPECT_NEAR(1.0f, WaterScene::s_xAsked.direction.y, 1e-6f) << rxCase.szName;
        if (!rxCase.bHit)
            continue;
        EXPECT_NEAR(-1.5f, xHit.xPoint.y, 1e-6f);
        EXPECT_EQ(1.0f, xHit.xPoint.x);
        EXPECT_EQ(-1.0f, xHit.xNormal.y);
        EXPECT_EQ(0x06BAC517u, xHit.uMaterial);
    }
    Tolva_LOS::s_xPopulations = xSaved;
}

// A still body's place in group 4 is taken only by another actor's body
// in its box whose groups group 4 collides with (a player's, not another
// still soldier's); its own body never counts.
TEST_F(ZTActorFrameEngineAnswers, AStillBodyTakesGroupFourWhereNoOtherActorStands)
{
    constexpr uint32_t kuGroupPlayer = 2u;
    constexpr uint32_t kuGroupStill = 4u;
    Client& rxActor = MakeClient(13420);
    // A body of no object first: the objects' handles are then not their
    // bodies' handles.
    ASSERT_EQ(0, Tolva_Physics_RigidBodyInstance::CreateStaticInstance());
    ZT_Actor_PhysicsObjectHandler xOwn(13420, ZT_Actor_PhysicsObjectHandler::TYPE_SERVER_ACTOR, 2, 0);
    ZT_Actor_PhysicsObjectHandler xOther(13421, ZT_Actor_PhysicsObjectHandler::TYPE_SERVER_ACTOR, 2, 0);
    Tolva_Physics_Object& rxOwn = *xOwn.GetPhysicsObject();
    Tolva_Physics_Object& rxOther = *xOther.GetPhysicsObject();
    // Upright bodies 0.6 m across and 1.8 m tall.
    Tolva_Collision_Box const xShape(Tolva_Bounding_Box(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f));
    rxOwn.SetCollisionObject(&xShape, true);
    rxOther.SetCollisionObject(&xShape, true);
    rxOther.SetCollisionGroupsToCollideWith(0xFFFFFFFFu);
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xOther;
        uint32_t uOtherGroups;
        bool bFree;
    } const axCases[] = {
        {"alone", {30.0f, 0.0f, 30.0f}, kuGroupPlayer, true},
        {"a player in the box", {0.2f, 0.0f, 0.0f}, kuGroupPlayer, false},
        {"a player beside it", {3.0f, 0.0f, 0.0f}, kuGroupPlayer, true},
        {"a still soldier in the box", {0.2f, 0.0f, 0.0f}, kuGroupStill, true},
    };
    rxOwn.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    rxOwn.GetInstance()->SetCollisionTestAABB(false);
    for (Case const& rxCase : axCases)
    {
        rxOther.SetCollisionGroups(rxCase.uOtherGroups);
        rxOther.TeleportTo(rxCase.xOther);
        rxOther.GetInstance()->SetCollisionTestAABB(false);   // as the physics step does
        EXPECT_EQ(rxCase.bFree, rxFrame.IsPlaceFreeForGroup4(rxActor, rxOwn)) << rxCase.szName;
    }
}

// ---- the server frame -----------------------------------------------------

// The luminance bones are the client animation's first 27 model-space
// matrices when it was drawn (or forced) the frame before and its skin has
// more than 26 bones; its world matrix only when drawn this frame.
TEST_F(ZTActorFrameEngineAnswers, TheLightSamplesReadBonesOfTheFrameBeforeAndTheWorldMatrixOfThisOne)
{
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    Client& rxBare = MakeClient(13430);
    Tolva_Animation_Matrix4 const* pxBones = nullptr;
    Tolva_Animation_Matrix4 xWorld;
    EXPECT_FALSE(rxServer.GetClientAnimationBones(rxBare, pxBones));
    EXPECT_FALSE(rxServer.GetClientAnimationWorldMatrix(rxBare, xWorld));
    struct Case
    {
        char const* szName;
        int iBones;
        uint32_t uStamp;   // 0: never drawn
        uint32_t uFrame;
        bool bBones, bWorld;
    } const axCases[] = {
        {"drawn the frame before", 27, 9, 10, true, false},
        {"drawn this frame", 27, 10, 10, false, true},
        {"drawn two frames before", 27, 8, 10, false, false},
        {"never drawn", 27, 0, 1, false, false},
        {"a skin of 26 bones", 26, 9, 10, false, false},
    };
    unsigned int uGuid = 13431;
    for (Case const& rxCase : axCases)
    {
        Client& rxActor = MakeClient(uGuid++);
        Tolva_Animation& rxAnimation = Animate(rxActor, Skin(rxCase.iBones), Tolva_Vector_3(3.0f, -1.0f, 2.0f));
        Tolva_TimersTestAccess::SetFrameNumber(rxCase.uStamp);
        if (rxCase.uStamp != 0)
            rxAnimation.SetLastRenderedFrameStamp();
        Tolva_TimersTestAccess::SetFrameNumber(rxCase.uFrame);
        pxBones = nullptr;
        ASSERT_EQ(rxCase.bBones, rxServer.GetClientAnimationBones(rxActor, pxBones)) << rxCase.szName;
        if (rxCase.bBones)
        {
            ASSERT_EQ(rxAnimation.GetModelSpaceTransforms().GetBoneMatrices(), pxBones);
            EXPECT_NEAR(26.0f * 27.0f / 2.0f, pxBones[26].m_af[3], 1e-3f);   // bone 26 at the sum of the rest offsets
        }
        ASSERT_EQ(rxCase.bWorld, rxServer.GetClientAnimationWorldMatrix(rxActor, xWorld)) << rxCase.szName;
        if (rxCase.bWorld)
        {
            EXPECT_NEAR(3.0f, xWorld.m_af[3], 1e-5f);
            EXPECT_NEAR(-1.0f, xWorld.m_af[7], 1e-5f);
            EXPECT_NEAR(2.0f, xWorld.m_af[11], 1e-5f);
        }
    }
}

// The chest is the actor's own (one metre above a position without a
// client half, not the position itself); the resting chest marker is its
// client animation's, false without one.
TEST_F(ZTActorFrameEngineAnswers, TheChestAndItsMarkerAreTheActors)
{
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    m_axServers.emplace_back(new Server(Server::kusClassID, 13440));
    Server& rxActor = *m_axServers.back();
    rxActor.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 3.0f), Tolva_Matrix_3x3(), false);
    Tolva_Vector_3 const xChest = rxServer.GetChestPosition(rxActor);
    EXPECT_NEAR(2.0f, xChest.x, 1e-6f);
    EXPECT_NEAR(-1.0f, xChest.y, 1e-6f);
    EXPECT_NEAR(3.0f, xChest.z, 1e-6f);

    Client& rxBare = MakeClient(13441);
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_FALSE(rxServer.GetClientChestMarker(rxBare, xMarker, xOrientation));
    Client& rxMarked = MakeClient(13442);
    Tolva_Hierarchy_Skin& rxSkin = Skin(2);
    ASSERT_TRUE(rxSkin.SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0.0f, -1.2f, 0.0f}, {0, 0, 1, 0, 1, 0, -1, 0, 0}, 0xFFFFFFFFu, 0x888689A5u}}, 1));
    Animate(rxMarked, rxSkin, Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(rxServer.GetClientChestMarker(rxMarked, xMarker, xOrientation));
    EXPECT_NEAR(5.0f, xMarker.x, 1e-6f);
    EXPECT_NEAR(-1.2f, xMarker.y, 1e-6f);
}

// A carried dead body is shown at its carrier's carry marker as the
// carrier's serial update set it aside: the carrier's animation posed again
// afterwards (as its worker does) does not move the body meanwhile.
TEST_F(ZTActorFrameEngineAnswers, ACarriedBodyTakesTheMarkerItsCarrierSetAside)
{
    Client& rxCarrier = MakeClient(13500);
    Tolva_Hierarchy_Skin& rxSkin = Skin(2);
    ASSERT_TRUE(rxSkin.SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0.0f, -1.2f, 0.0f}, {}, 0xFFFFFFFFu, Client::kuMarkerCarried}}, 1));
    Tolva_Animation& rxAnimation = Animate(rxCarrier, rxSkin);
    rxCarrier.SetStateFlags(rxCarrier.GetStateFlags() | Client::kuStateCarryingBody);
    Client& rxBody = MakeClient(13501);
    rxBody.InitialiseHealth(0.0f);
    rxBody.SetCarrier(13500, ZT_CARRYSTATE_CARRIED);
    rxCarrier.Update();
    Tolva_Vector_3 xSetAside;
    ASSERT_TRUE(rxCarrier.GetWorldSpaceMarkerPoint(Client::kuMarkerCarried, &xSetAside, nullptr));
    rxAnimation.SetPositionAndOrientation(Tolva_Vector_3(20.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    rxAnimation.InvalidateBonesUpdateFrameStamp();
    rxAnimation.UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    Tolva_Vector_3 xLive;
    ASSERT_TRUE(rxCarrier.GetWorldSpaceMarkerPoint(Client::kuMarkerCarried, &xLive, nullptr));
    ASSERT_GT((xLive - xSetAside).Magnitude(), 1.0f) << "the carrier's marker moved";
    rxBody.ThreadedUpdate();
    EXPECT_NEAR(0.0f, (rxBody.GetCurrentPosition() - xSetAside).Magnitude(), 1e-5f);
    EXPECT_NEAR(-1.2f, rxBody.GetCurrentPosition().y, 1e-5f);
    // A carrier no longer carrying sets no marker aside: the body is the
    // engine's again.
    rxCarrier.SetStateFlags(rxCarrier.GetStateFlags() & ~Client::kuStateCarryingBody);
    rxCarrier.Update();
    rxBody.ThreadedUpdate();
    EXPECT_NEAR(0.0f, rxBody.GetCurrentPosition().y, 1e-5f);
}

// Once its client half has set its facts aside, the threaded update's chest
// is the one the client's marker step had stored then, not one it stores
// later in the step (the client's worker runs its marker step meanwhile).
TEST_F(ZTActorFrameEngineAnswers, TheChestIsTheOneTheClientSetAside)
{
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    m_axServers.emplace_back(new Server(Server::kusClassID, 13445));
    Server& rxActor = *m_axServers.back();
    Client& rxClient = MakeClient(13445);
    Tolva_Vector_3 const xSetAside(1.0f, 2.0f, 3.0f);
    rxClient.SetMarkerPositions(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xSetAside);
    Tolva_Vector_3 const xBefore = rxServer.GetChestPosition(rxActor);
    EXPECT_FLOAT_EQ(1.0f, xBefore.x) << "nothing set aside yet: the client's own";
    EXPECT_FLOAT_EQ(2.0f, xBefore.y) << "nothing set aside yet: the client's own";
    rxClient.SetAsideServerFacts();
    rxClient.SetMarkerPositions(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(7.0f, 8.0f, 9.0f));
    Tolva_Vector_3 xChest = rxServer.GetChestPosition(rxActor);
    EXPECT_FLOAT_EQ(1.0f, xChest.x);
    EXPECT_FLOAT_EQ(2.0f, xChest.y);
    EXPECT_FLOAT_EQ(3.0f, xChest.z);
    rxClient.SetAsideServerFacts(); // the next step's
    xChest = rxServer.GetChestPosition(rxActor);
    EXPECT_FLOAT_EQ(7.0f, xChest.x);
    EXPECT_FLOAT_EQ(9.0f, xChest.z);
}

namespace
{
struct FlagsOf : ZT_ClientActor_AnimFlagNeighbours
{
    bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = m_uFlags;
        return true;
    }
    uint64_t m_uFlags = 0;
};
} // namespace

// The strike lands on the frame the client animation raises its strike flag.
TEST_F(ZTActorFrameEngineAnswers, TheMeleeStrikeIsTheAnimationsStrikeFlag)
{
    FlagsOf xFlags;
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    Client& rxActor = MakeClient(13450);
    struct Case
    {
        uint64_t uFlags;
        bool bSynchronised;
    } const axCases[] = {
        {0, false},
        {ZT_ANIMFLAG_MELEE_STRIKE, true},
        {ZT_ANIMFLAG_RELEASE | ZT_ANIMFLAG_ATTACH, false},
        {ZT_ANIMFLAG_MELEE_STRIKE | ZT_ANIMFLAG_RELEASE, true},
    };
    for (Case const& rxCase : axCases)
    {
        xFlags.m_uFlags = rxCase.uFlags;
        EXPECT_EQ(rxCase.bSynchronised, ZT_ServerActor_FrameNeighbours::Get().IsClientMeleeSynchronised(rxActor)) << rxCase.uFlags;
    }
    ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);
}

namespace
{
struct LayersOf : ZT_ClientActor_FrameNeighbours
{
    bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int& ruSequence, bool& rbValid) override
    {
        ruSequence = 0x1234u;
        rbValid = true;
        return m_bSequence;
    }
    bool GetSequenceControl(ZT_ClientEntity_Actor const&, SequenceControl& rxControl) override
    {
        rxControl.bPositionSet = m_bPlaces;
        return m_bSequence;
    }
    bool IsStanceTransitioning(ZT_ClientEntity_Actor const&) override { return m_bBetween; }
    bool m_bSequence = false;
    bool m_bPlaces = false;
    bool m_bBetween = false;
};
} // namespace

// Nothing is known until the client has set its facts aside; then the
// vehicle (999 while either vehicle field says none), the sequence, the
// stance and whether it is between stances are those it set aside, not
// what it shows later.
TEST_F(ZTActorFrameEngineAnswers, TheClientFactsAreTheOnesItSetAside)
{
    LayersOf xLayers;
    ZT_ClientActor_FrameNeighbours::Set(&xLayers);
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    Client& rxActor = MakeClient(13460);
    ZT_ServerActor_FrameNeighbours::ClientFacts xFacts;
    EXPECT_FALSE(rxServer.GetClientFacts(rxActor, xFacts));
    struct Case
    {
        char const* szName;
        unsigned int uType, uPassenger;
        bool bSequence, bPlaces, bBetween;
        unsigned int uStance;
        unsigned int uVehicle;
    } const axCases[] = {
        {"seated, a sequence placing it", 3, 1, true, true, false, 2, 7700},
        {"no vehicle type", 63, 1, true, false, false, 0, 999},
        {"no seat", 3, 63, false, true, true, 1, 999},
    };
    for (Case const& rxCase : axCases)
    {
        rxActor.SetVehicleGuid(7700);
        rxActor.SetVehicle(rxCase.uType, rxCase.uPassenger);
        xLayers.m_bSequence = rxCase.bSequence;
        xLayers.m_bPlaces = rxCase.bPlaces;
        xLayers.m_bBetween = rxCase.bBetween;
        rxActor.SetStance(rxCase.uStance);
        rxActor.SetAsideServerFacts();
        // Later changes wait for the next setting aside.
        rxActor.SetStance(3);
        xLayers.m_bSequence = !rxCase.bSequence;
        ASSERT_TRUE(rxServer.GetClientFacts(rxActor, xFacts)) << rxCase.szName;
        EXPECT_EQ(rxCase.uVehicle, xFacts.uVehicleGuid) << rxCase.szName;
        EXPECT_FALSE(xFacts.bMountingOrDismounting) << rxCase.szName;
        EXPECT_EQ(rxCase.bSequence, xFacts.bSequenceActive) << rxCase.szName;
        EXPECT_EQ(rxCase.bSequence && rxCase.bPlaces, xFacts.bSequencePositionsActor) << rxCase.szName;
        EXPECT_EQ(rxCase.bBetween, xFacts.bBetweenStances) << rxCase.szName;
        EXPECT_EQ(static_cast<int>(rxCase.uStance), xFacts.iStance) << rxCase.szName;
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// The falling test's ground probe: straight down from where it is asked, as
// far as asked, skipping the surfaces of flags 260 and the actor itself; the
// distance to what it meets, nothing beyond its length.
TEST_F(ZTActorFrameEngineAnswers, TheGroundProbeLooksStraightDownNoFartherThanAsked)
{
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = &WaterScene::Environment;
    Tolva_LOS::s_xPopulations.pfnInstances = &WaterScene::Nothing;
    Tolva_LOS::s_xPopulations.pfnEntities = &WaterScene::Nothing;
    Tolva_LOS::s_xPopulations.pfnForEachEntity = nullptr;
    m_axServers.emplace_back(new Server(Server::kusClassID, 13470));
    Server& rxActor = *m_axServers.back();
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xFrom;
        float fLength, fGround;
        bool bAsked, bHit;
    } const axCases[] = {
        {"ground 0.79 below", {1.0f, -2.0f, 3.0f}, 0.8001f, 0.79f, true, true},
        {"ground 0.81 below", {1.0f, -2.0f, 3.0f}, 0.8001f, 0.81f, true, false},
        {"no ground", {1.0f, -2.0f, 3.0f}, 0.8001f, -1.0f, true, false},
        {"no length", {1.0f, -2.0f, 3.0f}, 0.0f, 0.5f, false, false},
        {"not a number", {fNaN, -2.0f, 3.0f}, 0.8001f, 0.5f, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        WaterScene::s_uQueries = 0;
        WaterScene::s_fHitDistance = rxCase.fGround;
        float fDistance = -1.0f;
        EXPECT_EQ(rxCase.bHit, rxServer.ProbeGround(rxActor, rxCase.xFrom, rxCase.fLength, fDistance)) << rxCase.szName;
        EXPECT_EQ(rxCase.bAsked ? 1u : 0u, WaterScene::s_uQueries) << rxCase.szName;
        if (!rxCase.bAsked)
            continue;
        EXPECT_EQ(260u, WaterScene::s_xAsked.uExcludeMask) << rxCase.szName;
        EXPECT_EQ(13470u, WaterScene::s_xAsked.uIgnoreGuid) << rxCase.szName;
        EXPECT_NEAR(rxCase.fLength, WaterScene::s_xAsked.fReach, 1e-6f) << rxCase.szName;
        EXPECT_NEAR(1.0f, WaterScene::s_xAsked.direction.y, 1e-6f) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.xFrom.x, WaterScene::s_xAsked.origin.x) << rxCase.szName;
        if (rxCase.bHit)
            EXPECT_NEAR(rxCase.fGround, fDistance, 1e-6f) << rxCase.szName;
    }
    Tolva_LOS::s_xPopulations = xSaved;
}

namespace
{
// The client animation's root motion: 1.5 m/s ahead, turning 2 rad/s.
struct RootMotion : ZT_ClientActor_FrameNeighbours
{
    bool GetAnimationVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, 0.0f, 1.5f);
        return true;
    }
    bool GetAnimationAngularVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxAxis, float& rfSpeed) override
    {
        rxAxis = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        rfSpeed = 2.0f;
        return true;
    }
};
} // namespace

// The server movement reads the client animation's velocities, except while
// the bullet camera holds the client without updating its animation: then
// it stands still (a zero answer, not none).
TEST_F(ZTActorFrameEngineAnswers, ABulletCameraHoldingTheAnimationStillGivesZeroVelocities)
{
    RootMotion xMotion;
    ZT_ClientActor_FrameNeighbours::Set(&xMotion);
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    Client& rxActor = MakeClient(13480);
    struct Case
    {
        char const* szName;
        bool bHeld, bAnimUpdates, bStill;
    } const axCases[] = {
        {"free", false, false, false},
        {"held, its animation still", true, false, true},
        {"held, its animation updated for the camera", true, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        if (rxCase.bHeld)
            rxActor.RegisterControlledByBulletCam(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), true, true, false, true);
        rxActor.SetRoleFlag(Client::kuRoleBulletCamAnimUpdates, rxCase.bAnimUpdates);
        rxActor.SetAsideServerFacts(); // what the server half's worker reads
        Tolva_Vector_3 xVelocity(9.0f, 9.0f, 9.0f);
        Tolva_Vector_3 xAxis(9.0f, 9.0f, 9.0f);
        float fYaw = 9.0f;
        ASSERT_TRUE(rxServer.GetClientAnimVelocity(rxActor, xVelocity)) << rxCase.szName;
        ASSERT_TRUE(rxServer.GetClientAnimAngularVelocity(rxActor, fYaw, xAxis)) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.bStill ? 0.0f : 1.5f, xVelocity.z) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.bStill ? 0.0f : 2.0f, fYaw) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.bStill ? 1.0f : -1.0f, xAxis.y) << rxCase.szName;
        if (rxCase.bHeld)
            rxActor.UnregisterControlledByBulletCam();
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// An attached actor's place is the root attachment of its client half: the
// attachment of the parent's animation that carries the client's animation,
// where it holds it in the world, as the client half set it aside. Without
// an animation, or one hanging on nothing, there is none. The server half
// reads only the set-aside copy: a parent that moves after it leaves both
// the answer and the attachment's cache alone until the next setting aside.
TEST_F(ZTActorFrameEngineAnswers, TheRootAttachmentIsWhereTheParentCarriedTheClientWhenSetAside)
{
    constexpr unsigned int kuSeat = 0x5EA7u;
    ZT_ServerActor_FrameNeighbours& rxServer = ZT_ServerActor_FrameNeighbours::Get();
    Client& rxActor = MakeClient(13490);
    Tolva_Vector_3 xAt(5.0f, 5.0f, 5.0f);
    Tolva_Matrix_3x3 xOrientation;
    rxActor.SetAsideServerFacts();
    EXPECT_FALSE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation)) << "no animation";
    Tolva_Animation& rxAnimation = Animate(rxActor, Skin(3));
    rxActor.SetAsideServerFacts();
    EXPECT_FALSE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation)) << "carried by nothing";
    EXPECT_FLOAT_EQ(5.0f, xAt.x);

    // The seat: one up from bone 2 of a vehicle standing at (10, 0, 0),
    // turned a quarter about z.
    Tolva_Matrix_3x3 const xTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    Tolva_TestMarkerSkin const xVehicleSkin(3, {{kuSeat, 2, {0, 1, 0}}});
    Tolva_TestPosedAnimation xVehicle(xVehicleSkin, {10, 0, 0}, xTurn);
    // Another rider's attachment first: only the one carrying this actor counts.
    Tolva_TestPosedAnimation xOtherRider(Skin(2));
    auto* const pxOther = new Tolva_AnimationAttachment_Animation(&xOtherRider, false);
    auto* const pxCarrier = new Tolva_AnimationAttachment_Animation(&rxAnimation, false);
    ASSERT_TRUE(pxCarrier->LinkAttachment(&xVehicle, kuSeat, true));
    ASSERT_TRUE(pxOther->LinkAttachment(&xVehicle, kuSeat, true));
    EXPECT_FALSE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation)) << "carried since the facts were set aside";
    rxActor.SetAsideServerFacts();
    ASSERT_TRUE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation));
    // Bone 2 at (3, 0, 0) plus one up, turned: (-1, 3, 0) + (10, 0, 0).
    EXPECT_NEAR(9.0f, xAt.x, 1e-5f);
    EXPECT_NEAR(3.0f, xAt.y, 1e-5f);
    EXPECT_NEAR(1.0f, xOrientation(1, 0), 1e-5f);

    // The vehicle moves on 10 and is posed again, its carrier's cache out
    // of date (the client's worker would refresh it): the server half
    // still reads where it was, and its read leaves that cache alone.
    xVehicle.SetPositionAndOrientation({20, 0, 0}, xTurn);
    xVehicle.Pose();
    pxCarrier->InvalidateFrameStamp();
    ASSERT_TRUE(pxCarrier->ArePositionAndOrientOutOfDate());
    ASSERT_TRUE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation));
    EXPECT_NEAR(9.0f, xAt.x, 1e-5f);
    EXPECT_TRUE(pxCarrier->ArePositionAndOrientOutOfDate()) << "the server half refreshed the parent's attachments";
    rxActor.SetAsideServerFacts();
    ASSERT_TRUE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation));
    EXPECT_NEAR(19.0f, xAt.x, 1e-5f);
    EXPECT_NEAR(3.0f, xAt.y, 1e-5f);

    pxOther->UnlinkAttachment(true);
    pxCarrier->UnlinkAttachment(true);
    EXPECT_TRUE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation)) << "let go since the facts were set aside";
    rxActor.SetAsideServerFacts();
    EXPECT_FALSE(rxServer.GetClientRootAttachment(rxActor, xAt, xOrientation)) << "let go";
}

} // namespace zt_actorframe_engineanswers_test
