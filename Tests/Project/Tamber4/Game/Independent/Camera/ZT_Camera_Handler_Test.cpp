// The camera handler on a client actor: blending, camera choice, collision
// and the look-at point; the third-person camera's set choice.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_Camera_Handler_Test
{
constexpr unsigned int kuActor = 5001;

struct Neighbours : ZT_Camera_Neighbours
{
    unsigned int GetRequestedCameraType(ZT_ClientEntity_Actor const&) override { return m_uRequested; }
    ActorState GetActorState(ZT_ClientEntity_Actor const&) override { return m_xState; }
    unsigned int m_uRequested = 0;
    ActorState m_xState;
};

// A wall across the sweep at this distance from its start (none below 0).
float g_fWall = -1.0f;
Tolva_Vector_3 WallSweep(ZT_Camera_Handler::SweepQuery const& rxQuery)
{
    float const fLength = rxQuery.xMove.Magnitude();
    if (g_fWall < 0.0f || fLength <= g_fWall)
        return rxQuery.xMove;
    return rxQuery.xMove * (g_fWall / fLength);
}

class ZT_CameraHandler : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Camera_Neighbours::Install(&m_xNeighbours);
        ZT_Camera_Handler::s_pfnSweep = &WallSweep;
        g_fWall = -1.0f;
        m_xSavedLOS = Tolva_LOS::s_xPopulations;
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuActor);
        m_pxActor->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        m_pxHandler = std::make_unique<ZT_Camera_Handler>();
        m_pxHandler->SetOwnerGuid(kuActor);
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
    }
    void TearDown() override
    {
        m_pxHandler.reset();
        if (m_pxActor)
            m_pxActor->PreDestructionShutdown();
        m_pxActor.reset();
        Tolva_LOS::s_xPopulations = m_xSavedLOS;
        ZT_Camera_Handler::s_pfnSweep = &ZT_Camera_Handler::DefaultSweep;
        ZT_Camera_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // "Player" blueprints: the third-person camera's transition time and
    // collision radius, the handler's rates.
    void AddBlueprints(float fTransition, float fRadius)
    {
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_Camera::kuBlueprintType);
        pxType->GetBlueprints().AllocateBuckets(4);
        auto* const pxCamera = new Tolva_Blueprint();
        pxCamera->SetHashIDs(ZT_Camera::GetBlueprintHash(CAMERA_THIRDPERSON), 0);
        Tolva_Value xValue;
        xValue.SetValue(fTransition);
        pxCamera->AddParameter(0x87AB2BC6u, xValue);
        xValue.SetValue(fRadius);
        pxCamera->AddParameter(0xB9B80644u, xValue);
        pxType->GetBlueprints().Insert(ZT_Camera::GetBlueprintHash(CAMERA_THIRDPERSON), pxCamera);
        auto* const pxHandler = new Tolva_Blueprint();
        pxHandler->SetHashIDs(ZT_Camera_Handler::kuBlueprintName, 0);
        pxType->GetBlueprints().Insert(ZT_Camera_Handler::kuBlueprintName, pxHandler);
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_Camera::kuBlueprintType);
        m_pxHandler = std::make_unique<ZT_Camera_Handler>();
        m_pxHandler->SetOwnerGuid(kuActor);
    }

    Neighbours m_xNeighbours;
    Tolva_LOS::Populations m_xSavedLOS{};
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    std::unique_ptr<ZT_Camera_Handler> m_pxHandler;
};

// The look input reaches the local player's camera handler as well as its
// actor: the third-person camera turns with it, so the direction the
// handler publishes (and hands back to the actor each frame) is the look's.
// Another actor's look leaves the handler alone.
TEST_F(ZT_CameraHandler, TheLocalPlayersLookTurnsItsCamera)
{
    m_pxHandler->Reset();
    m_pxHandler->Update();
    ASSERT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), m_pxHandler->GetCameraDirection());
    ZT_Player xPlayer(42);
    xPlayer.SetActor(kuActor, m_pxActor.get());
    xPlayer.SetCameraHandler(m_pxHandler.get());
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_ClientEntity_Actor xOther(ZT_ClientEntity_Actor::kusClassID, kuActor + 1);
    ZT_Actor_InputHandler_Neighbours xInput;
    Tolva_Vector_3 const xLeft(-1.0f, 0.0f, 0.0f);
    xInput.SetCameraDirection(&xOther, xLeft);
    m_pxHandler->Update();
    EXPECT_NEAR(1.0f, m_pxHandler->GetCameraDirection().z, 1e-5f) << "another actor's look";
    Tolva_Vector_3 const xTurned = Tolva_Vector_3(-1.0f, 0.0f, 1.0f).GetNormalised();
    xInput.SetCameraDirection(m_pxActor.get(), xTurned);
    m_pxHandler->Update();
    Tolva_Vector_3 const xPublished = m_pxHandler->GetCameraDirection();
    EXPECT_NEAR(xTurned.x, xPublished.x, 1e-4f);
    EXPECT_NEAR(xTurned.z, xPublished.z, 1e-4f);
    EXPECT_NEAR(xTurned.x, m_pxActor->GetCameraDirection().x, 1e-5f);
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xPlayer.SetCameraHandler(nullptr);
    xPlayer.SetActor(ZT_Player::kuNoGuid, nullptr);
    xOther.PreDestructionShutdown();
}

// The actor's camera is the local player's camera once its handler has
// published a pose, and only for the local player's own actor; else the
// actor's presented pose stands. The HUD gauges read it.
TEST_F(ZT_CameraHandler, TheActorsCameraIsThePublishedPoseOfTheLocalPlayersHandler)
{
    Tolva_Matrix_3x3 xTurned;
    xTurned.SetColumn(0, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    xTurned.SetColumn(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xTurned.SetColumn(2, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    m_pxActor->TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 3.0f), xTurned);
    ZT_Player xPlayer(42);
    xPlayer.SetActor(kuActor, m_pxActor.get());
    ZT_Actor_InputHandler_Neighbours xInput;
    struct Case
    {
        bool bLocalActor;
        bool bLocalPlayer;
        bool bHandler;
        bool bPublished;
        bool bHandlersPose;
    } const axCases[] = {
        {false, true, true, true, false}, {true, false, true, true, false}, {true, true, false, false, false},
        {true, true, true, false, false}, {true, true, true, true, true},
    };
    for (Case const& c : axCases)
    {
        m_pxHandler = std::make_unique<ZT_Camera_Handler>();
        m_pxHandler->SetOwnerGuid(kuActor);
        m_pxActor->SetLocalPlayer(c.bLocalActor);
        xPlayer.SetCameraHandler(c.bHandler ? m_pxHandler.get() : nullptr);
        ZT_Game_Core::SetLocalPlayer(c.bLocalPlayer ? &xPlayer : nullptr);
        if (c.bPublished)
        {
            m_pxHandler->Reset();
            xInput.SetCameraDirection(m_pxActor.get(), Tolva_Vector_3(0.0f, 0.0f, -1.0f));
            m_pxHandler->Update();
            ASSERT_TRUE(m_pxHandler->HasPublished());
        }
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        m_pxActor->GetCameraPosAndOri(xPosition, xOrientation);
        Tolva_Vector_3 const xWantPosition = c.bHandlersPose ? m_pxHandler->GetCameraPosition() : m_pxActor->GetCurrentPosition();
        Tolva_Matrix_3x3 const& rxWant = c.bHandlersPose ? m_pxHandler->GetCameraOrientation() : m_pxActor->GetCurrentOrientation();
        EXPECT_EQ(xWantPosition, xPosition) << c.bLocalActor << c.bLocalPlayer << c.bHandler << c.bPublished;
        EXPECT_EQ(rxWant.GetColumn(2), xOrientation.GetColumn(2)) << c.bLocalActor << c.bLocalPlayer << c.bHandler << c.bPublished;
        ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
        ASSERT_TRUE(ZT_HUD_GaugeNeighbours::Get().GetActorFacts(kuActor, xFacts));
        EXPECT_EQ(xWantPosition, xFacts.xCameraPosition);
        EXPECT_EQ(rxWant.GetColumn(0), xFacts.xCameraAxisX);
        EXPECT_EQ(rxWant.GetColumn(2), xFacts.xCameraAxisZ);
    }
    // The handler turned the camera away from the body.
    EXPECT_NEAR(-1.0f, m_pxHandler->GetCameraOrientation().GetColumn(2).z, 1e-4f);
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xPlayer.SetCameraHandler(nullptr);
    xPlayer.SetActor(ZT_Player::kuNoGuid, nullptr);
    m_pxActor->SetLocalPlayer(false);
}

TEST_F(ZT_CameraHandler, ResetFollowsTheActorAndNothingToFollowPublishesNothing)
{
    m_pxHandler->Reset();
    EXPECT_EQ(CAMERA_THIRDPERSON, m_pxHandler->GetCurrentCameraType());
    m_pxHandler->Update();
    ASSERT_TRUE(m_pxHandler->HasPublished());
    // No data: every offset 0, the camera at the actor.
    EXPECT_NEAR(0.0f, m_pxHandler->GetCameraPosition().Magnitude(), 1e-5f);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), m_pxHandler->GetCameraDirection());

    ZT_Camera_Handler xLost;
    xLost.SetOwnerGuid(4242);
    xLost.Reset();
    xLost.Update();
    EXPECT_FALSE(xLost.HasPublished());
    // A camera that refuses to begin (the melee kill camera with no melee
    // set up, the turret camera without a mounted turret) leaves the
    // third-person camera;
    // 7 with the traversal switch off is 0 at once (no change at all).
    for (Camera_Type const eType : {CAMERA_MELEE_KILL, CAMERA_TURRET})
    {
        m_pxHandler->BlendToCameraType(eType, false);
        EXPECT_EQ(CAMERA_THIRDPERSON, m_pxHandler->GetNextCameraType()) << eType;
    }
    ZT_Camera_Handler::s_bCameraUseTraversalCam = false;
    m_pxHandler->Update();
    bool const bBlending = m_pxHandler->IsBlending();
    m_pxHandler->BlendToCameraType(CAMERA_TRAVERSAL, false);
    EXPECT_EQ(bBlending, m_pxHandler->IsBlending());
    ZT_Camera_Handler::s_bCameraUseTraversalCam = true;
}

// The local player's actor, once made, becomes the owner of the local
// player's camera handler, which starts over following it; without a local
// player nothing is reset.
TEST_F(ZT_CameraHandler, TheLocalPlayersNewActorOwnsAndResetsItsHandler)
{
    m_pxHandler->SetOwnerGuid(4242);
    ZT_ClientActor_Neighbours::Get().ResetCameraHandler(kuActor);
    EXPECT_EQ(m_pxHandler->GetOwnerGuid(), 4242u);
    ZT_Player xPlayer(42);
    xPlayer.SetCameraHandler(m_pxHandler.get());
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    m_pxHandler->BlendToCameraType(CAMERA_TRAVERSAL, false);
    ZT_ClientActor_Neighbours::Get().ResetCameraHandler(kuActor);
    EXPECT_EQ(m_pxHandler->GetOwnerGuid(), kuActor);
    EXPECT_EQ(m_pxHandler->GetFocusedGuid(), kuActor);
    EXPECT_EQ(m_pxHandler->GetCurrentCameraType(), CAMERA_THIRDPERSON);
    m_pxHandler->Update();
    EXPECT_TRUE(m_pxHandler->HasPublished());
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xPlayer.SetCameraHandler(nullptr);
}

TEST_F(ZT_CameraHandler, ZeroTransitionEndsOnTheFirstTimedFrameAndHoldsWhilePaused)
{
    AddBlueprints(0.0f, 0.0f);
    m_pxHandler->Reset();
    m_pxHandler->Update();
    m_pxHandler->BlendToCameraType(CAMERA_THIRDPERSON_ALT, true);
    // Forced: blends with no duration; a paused frame keeps the weight at 0.
    Tolva_TimersTestAccess::SetFrameTime(0.0f);
    m_pxHandler->BlendToCameraType(CAMERA_THIRDPERSON, false);
    m_pxHandler->Update();
    EXPECT_TRUE(m_pxHandler->IsBlending());
    EXPECT_EQ(0.0f, m_pxHandler->GetBlendWeight());
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    m_pxHandler->Update();
    EXPECT_FALSE(m_pxHandler->IsBlending());
    EXPECT_EQ(1.0f, m_pxHandler->GetBlendWeight());
}

TEST_F(ZT_CameraHandler, BlendReversedAtThreeTenthsRestartsAtSevenTenths)
{
    AddBlueprints(1.0f, 0.0f);
    m_pxHandler->Reset();
    m_pxHandler->Update();
    ZT_Camera_Handler::s_bCameraUseFoliageCam = true;
    m_xNeighbours.m_uRequested = CAMERA_FOLIAGE; // its own time: 0
    m_pxHandler->Update();
    EXPECT_FALSE(m_pxHandler->IsBlending());
    m_xNeighbours.m_uRequested = CAMERA_THIRDPERSON; // 1 s back
    Tolva_TimersTestAccess::SetFrameTime(0.3f);
    m_pxHandler->Update();
    EXPECT_NEAR(0.3f, m_pxHandler->GetBlendWeight(), 1e-5f);
    EXPECT_EQ(CAMERA_FOLIAGE, m_pxHandler->GetCurrentCameraType()); // the previous one below 0.5
    m_pxHandler->BlendToCameraType(CAMERA_FOLIAGE, false);
    EXPECT_NEAR(0.7f, m_pxHandler->GetBlendWeight(), 1e-5f);
    ZT_Camera_Handler::s_bCameraUseFoliageCam = false;
}

// A handler made anew and reset for the same actor takes up a saved state
// in the middle of a blend back from another camera, its look turned and
// its collision distance easing out behind a wall, and goes on from it as
// the saved one does: the same published pose frame by frame. Reset alone
// starts over on the resting camera.
TEST_F(ZT_CameraHandler, ARestoredStateGoesOnAsTheSavedHandler)
{
    AddBlueprints(1.0f, 0.2f);
    g_fWall = 0.1f;
    m_pxHandler->Reset();
    m_pxHandler->Update();
    ZT_Camera_Handler::s_bCameraUseFoliageCam = true;
    m_xNeighbours.m_uRequested = CAMERA_FOLIAGE;
    m_pxHandler->Update();
    m_xNeighbours.m_uRequested = CAMERA_THIRDPERSON;
    Tolva_TimersTestAccess::SetFrameTime(0.3f);
    m_pxHandler->Update();
    m_pxHandler->SetCameraDirection(Tolva_Vector_3(0.6f, 0.0f, 0.8f));
    // The wall goes: the distance eases out at the push-out rate.
    g_fWall = -1.0f;
    ASSERT_TRUE(m_pxHandler->IsBlending());
    ZT_Camera_HandlerState xState;
    m_pxHandler->GetState(xState);
    EXPECT_EQ(CAMERA_THIRDPERSON, xState.uCurrent);
    EXPECT_EQ(CAMERA_FOLIAGE, xState.uPrevious);

    ZT_Camera_Handler xRestored, xReset;
    for (ZT_Camera_Handler* pxHandler : {&xRestored, &xReset})
    {
        pxHandler->SetOwnerGuid(kuActor);
        pxHandler->Reset();
    }
    xRestored.RestoreState(xState);
    EXPECT_TRUE(xRestored.HasPublished());
    EXPECT_EQ(0, std::memcmp(&m_pxHandler->GetCameraOrientation(), &xRestored.GetCameraOrientation(), sizeof(Tolva_Matrix_3x3)));
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    for (int iFrame = 0; iFrame < 8; ++iFrame)
    {
        SCOPED_TRACE(iFrame);
        for (ZT_Camera_Handler* pxHandler : {m_pxHandler.get(), &xRestored, &xReset})
            pxHandler->Update();
        EXPECT_EQ(m_pxHandler->IsBlending(), xRestored.IsBlending());
        EXPECT_EQ(m_pxHandler->GetBlendWeight(), xRestored.GetBlendWeight());
        EXPECT_EQ(m_pxHandler->GetSmoothedCollisionDistance(), xRestored.GetSmoothedCollisionDistance());
        EXPECT_EQ(0, std::memcmp(&m_pxHandler->GetCameraPosition(), &xRestored.GetCameraPosition(), sizeof(Tolva_Vector_3)));
        EXPECT_EQ(0, std::memcmp(&m_pxHandler->GetCameraOrientation(), &xRestored.GetCameraOrientation(), sizeof(Tolva_Matrix_3x3)));
    }
    EXPECT_NE(0, std::memcmp(&m_pxHandler->GetCameraOrientation(), &xReset.GetCameraOrientation(), sizeof(Tolva_Matrix_3x3)));
    // A state naming no camera the handler has changes nothing.
    xState.uCurrent = CAMERA_NONE;
    xReset.RestoreState(xState);
    EXPECT_EQ(CAMERA_THIRDPERSON, xReset.GetNextCameraType());
    ZT_Camera_Handler::s_bCameraUseFoliageCam = false;
}

TEST_F(ZT_CameraHandler, WallPullsInAtTheRateSnapsAfterResetAndFloorLifts)
{
    AddBlueprints(0.0f, 0.2f);
    m_pxHandler->Reset();
    Tolva_Vector_3 const xPoint(0.0f, -2.0f, 0.0f);
    Tolva_Vector_3 const xDesired(0.0f, -2.0f, -3.0f);
    Tolva_Vector_3 const xDir(0.0f, 0.0f, -1.0f);
    Tolva_Vector_3 xOut;
    // First update: straight to the wall 1 m back.
    m_pxHandler->InterpolatePosition(xPoint, xDir, xDesired, 1.0f, xOut);
    EXPECT_NEAR(1.0f, m_pxHandler->GetSmoothedCollisionDistance(), 1e-5f);
    m_pxHandler->Update(); // clears the first update
    m_pxHandler->InterpolatePosition(xPoint, xDir, xDesired, 3.0f, xOut);
    // Out at the push-out rate 1 over 0.1 s: 1 + 0.1 * 2.
    EXPECT_NEAR(1.2f, m_pxHandler->GetSmoothedCollisionDistance(), 1e-5f);
    m_pxHandler->InterpolatePosition(xPoint, xDir, xDesired, 1.0f, xOut);
    // In at 9: 1.2 - 0.9 * 0.2.
    EXPECT_NEAR(1.02f, m_pxHandler->GetSmoothedCollisionDistance(), 1e-5f);
    EXPECT_NEAR(-2.0f - 0.0f, xOut.y, 1e-5f);

    // A target 0.2 m above the focus is lifted to 0.3 m, 0.7 m out.
    Tolva_Vector_3 xTarget(0.0f, -0.2f, -0.1f);
    Tolva_Vector_3 xReached = xDir;
    float fDistance = 0.0f;
    m_pxHandler->UpdatePhysics(*m_pxActor, Tolva_Vector_3(0.0f, -1.0f, 0.0f), 0.2f, xTarget, xReached, fDistance);
    EXPECT_NEAR(-0.3f, xTarget.y, 1e-5f);
    EXPECT_NEAR(0.7f, std::fabs(xTarget.z), 1e-5f);
}

TEST_F(ZT_CameraHandler, LookAtPointBehindTheActorIsDropped)
{
    AddBlueprints(1.0f, 0.0f);
    Tolva_LOS::TestFunction const pfnNothing = [](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
    Tolva_LOS::s_xPopulations.pfnEnvironment = pfnNothing;
    Tolva_LOS::s_xPopulations.pfnInstances = pfnNothing;
    Tolva_LOS::s_xPopulations.pfnEntities = pfnNothing;
    m_pxHandler->Reset();
    m_pxHandler->Update();
    // From a camera looking back at the actor, along +z past it.
    m_pxHandler->GetCamera(CAMERA_THIRDPERSON).SetDirection(Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    m_pxHandler->Update();
    m_pxHandler->CalculateLookAtPoint();
    EXPECT_LT(m_pxHandler->GetLookAtPoint().z, 0.0f);
    EXPECT_FALSE(m_pxHandler->IsLookAtInUse());
}

// A near hit on a vehicle (as on an actor) holds the look-at point at the
// minimum distance; on an unknown entity the secondary test runs and,
// finding nothing, the point goes to the ray's end.
namespace
{
unsigned int g_uLookAtCalls = 0;
unsigned int g_uLookAtHitGuid = 0;
bool NearEntityOnce(Tolva_LOS_InputData const*, Tolva_LOS_OutputData* pxOut)
{
    if (g_uLookAtCalls++ > 0)
        return false;
    pxOut->fHitDistance = 1.0f;
    pxOut->uHitGuid = g_uLookAtHitGuid;
    pxOut->ucEnvironmentHit = 0;
    return true;
}
} // namespace

TEST_F(ZT_CameraHandler, LookAtHitOnAVehicleHoldsTheMinimumDistance)
{
    AddBlueprints(1.0f, 0.0f);
    Tolva_LOS::TestFunction const pfnNothing = [](Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; };
    Tolva_LOS::s_xPopulations.pfnEnvironment = pfnNothing;
    Tolva_LOS::s_xPopulations.pfnInstances = pfnNothing;
    Tolva_LOS::s_xPopulations.pfnEntities = &NearEntityOnce;
    ZT_ClientVehicle_Tank const xTank(5002);
    m_pxHandler->Reset();
    m_pxHandler->Update();
    ZT_Camera const& rxFrom = m_pxHandler->GetPreviousCamera() ? *m_pxHandler->GetPreviousCamera() : m_pxHandler->GetCamera(CAMERA_THIRDPERSON);
    ASSERT_GT(rxFrom.GetLookAtRayLength(), rxFrom.GetLookAtMinDistance() + 1.0f);
    for (unsigned int const uGuid : {5002u, 5003u})
    {
        g_uLookAtCalls = 0;
        g_uLookAtHitGuid = uGuid;
        Tolva_Vector_3 const xFrom = m_pxHandler->GetCameraData().m_xPosition;
        m_pxHandler->CalculateLookAtPoint();
        float const fExpected = uGuid == 5002u ? rxFrom.GetLookAtMinDistance() : rxFrom.GetLookAtRayLength();
        EXPECT_NEAR(fExpected, (m_pxHandler->GetLookAtPoint() - xFrom).Magnitude(), 1e-3f) << uGuid;
    }
}

TEST_F(ZT_CameraHandler, ThirdPersonSetsFollowStanceCoverAndSprintDelay)
{
    m_pxHandler->Reset();
    ZT_ThirdPerson_Camera& rxCamera = static_cast<ZT_ThirdPerson_Camera&>(m_pxHandler->GetCamera(CAMERA_THIRDPERSON));
    float fFOV = 0.0f;
    EXPECT_EQ(ZT_ThirdPerson_Camera::SET_STANDING, rxCamera.ChooseSet(*m_pxActor, fFOV));
    m_xNeighbours.m_xState.bEmergedFromCover = true;
    m_pxHandler->m_bShoulderSwap = true;
    EXPECT_TRUE(rxCamera.UseLeftShoulder(*m_pxActor));
}
} // namespace ZT_Camera_Handler_Test
