// What the client actor asks of the local player's camera and input
// handlers: the camera direction, position and target, the movement input,
// the owner kept at death, the aim twist past the rig's yaw clamp, the
// optic overlays, and the first-person and optic views that hide an actor.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_cliententity_actor_camera_test
{
typedef ZT_ClientEntity_Actor Actor;
constexpr unsigned int kuLocal = 5001;
constexpr unsigned int kuOther = 5002;
constexpr float kfDegree = 0.017453292f;

// The hands' optic aiming, as the presentation asks it.
class OpticAnswers final : public ZT_ClientActor_PresentationNeighbours
{
public:
    bool IsAimingThroughOptic(ZT_ClientEntity_Actor const&, bool bBinoculars) override { return bBinoculars ? m_bBinoculars : m_bScope; }
    bool m_bScope = false;
    bool m_bBinoculars = false;
};

class ZTClientActorLocalCamera : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = false;
        ZT_Actor_HUDHandler::Test_Reset();
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    void TearDown() override
    {
        ZT_ClientActor_PresentationNeighbours::Set(nullptr);
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        m_pxCamera.reset();
        m_pxInput.reset();
        m_axActors.clear();
        ZT_Actor_HUDHandler::Test_Reset();
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid, bool bLocal)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        rxActor.MakePlayer(1000 + uGuid);
        rxActor.SetLocalPlayer(bLocal);
        return rxActor;
    }
    // The local player drives the actor; its camera handler follows it.
    ZT_Camera_Handler& Drive(Actor& rxActor)
    {
        m_pxPlayer = std::make_unique<ZT_Player>(9999999);
        m_pxInput = std::make_unique<ZT_Actor_InputHandler>(9999999);
        m_pxCamera = std::make_unique<ZT_Camera_Handler>();
        m_pxPlayer->SetInputHandler(m_pxInput.get());
        m_pxPlayer->SetCameraHandler(m_pxCamera.get());
        ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
        m_pxPlayer->SetActor(rxActor.GetGuid(), &rxActor);
        m_pxCamera->SetOwnerGuid(rxActor.GetGuid());
        m_pxCamera->Reset();
        return *m_pxCamera;
    }

    std::unique_ptr<ZT_Player> m_pxPlayer;
    std::unique_ptr<ZT_Actor_InputHandler> m_pxInput;
    std::unique_ptr<ZT_Camera_Handler> m_pxCamera;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    bool m_bOldServer = false;
};

TEST_F(ZTClientActorLocalCamera, TheFrameAsksTheLocalPlayersHandlers)
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    Actor& rxLocal = Make(kuLocal, true);
    Actor& rxOther = Make(kuOther, false);
    float fLength = -1.0f;
    Tolva_Vector_3 xDirection;
    // No local player: no input handler, no camera handler, no target.
    EXPECT_FALSE(rxFrame.GetMovementInputLength(rxLocal, fLength));
    EXPECT_FALSE(rxFrame.GetCameraDirection(rxLocal, xDirection));
    EXPECT_FALSE(rxFrame.IsCameraTargeting(rxLocal));

    ZT_Camera_Handler& rxHandler = Drive(rxLocal);
    Tolva_Vector_3 const xLook = Tolva_Vector_3(0.6f, -0.2f, 0.8f).GetNormalised();
    rxHandler.InitialiseCameraDirection(xLook);
    EXPECT_TRUE(rxFrame.GetMovementInputLength(rxLocal, fLength));
    EXPECT_EQ(0.0f, fLength) << "a fresh handler's stick is released";
    ASSERT_TRUE(rxFrame.GetCameraDirection(rxLocal, xDirection));
    EXPECT_NEAR(0.0f, (xDirection - xLook).Magnitude(), 1e-4f);
    // Only the local player's actor has the player's handlers.
    EXPECT_FALSE(rxFrame.GetMovementInputLength(rxOther, fLength));
    EXPECT_FALSE(rxFrame.GetCameraDirection(rxOther, xDirection));
    // The living local player aims where its camera looks.
    rxLocal.UpdateAimDirection();
    EXPECT_NEAR(0.0f, (rxLocal.GetAimDirection() - xLook).Magnitude(), 1e-4f);

    // The target is the handler's focus, whoever that is.
    EXPECT_TRUE(rxFrame.IsCameraTargeting(rxLocal));
    EXPECT_FALSE(rxFrame.IsCameraTargeting(rxOther));
    rxHandler.SetFocusedGuid(kuOther);
    EXPECT_TRUE(rxFrame.IsCameraTargeting(rxOther));
    // At the player's actor's death the focus becomes the owner too; no
    // other actor moves the owner.
    rxFrame.KeepDeathCameraValue(rxOther);
    EXPECT_EQ(kuLocal, rxHandler.GetOwnerGuid());
    rxFrame.KeepDeathCameraValue(rxLocal);
    EXPECT_EQ(kuOther, rxHandler.GetOwnerGuid());

    // The water probes measure from the engine's current camera.
    Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(3.0f, -2.0f, 7.0f);
    Tolva_Vector_3 xCamera;
    ASSERT_TRUE(rxFrame.GetCameraPosition(xCamera));
    EXPECT_EQ(7.0f, xCamera.z);
}

TEST_F(ZTClientActorLocalCamera, AFastLookTwistsTheBodyPastTheRigsYawClamp)
{
    Tolva_Vector_3 const xUp(0.0f, 1.0f, 0.0f);
    struct Case
    {
        char const* szName;
        float fAimYawDegrees;
        float fTurn;
        Tolva_Vector_3 xAxis;
        float fExpected;
    };
    Case const axCases[] = {
        {"inside the clamp", 30.0f, 0.0f, xUp, 0.0f},
        {"past the positive clamp", 60.0f, 0.0f, xUp, 15.0f * kfDegree},
        {"past the negative clamp", -60.0f, 0.0f, xUp, -15.0f * kfDegree},
        {"this frame's turn counts toward it", 60.0f, 10.0f * kfDegree, xUp, 5.0f * kfDegree},
        {"a turn that reaches the aim leaves none", 60.0f, 20.0f * kfDegree, xUp, 0.0f},
        {"a tilted axis gives its vertical share", 60.0f, 0.0f, Tolva_Vector_3(0.0f, 0.5f, 0.0f), (60.0f - 45.0f) * kfDegree * 0.5f},
        {"a level axis turns nothing", 90.0f, 0.0f, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        float const fYaw = rxCase.fAimYawDegrees * kfDegree;
        Tolva_Vector_3 const xAim(std::sin(fYaw), 0.0f, std::cos(fYaw));
        float const fOvershoot = ZT_ClientActor_FrameNeighbours::AimTwistOvershoot(xAim, Tolva_Matrix_3x3(), rxCase.fTurn, rxCase.xAxis, 45.0f * kfDegree);
        EXPECT_NEAR(rxCase.fExpected, fOvershoot, 1e-4f) << rxCase.szName;
    }
    // The body's own facing is the yaw's zero.
    Tolva_Matrix_3x3 xFacing;
    xFacing(0, 0) = xFacing(2, 2) = 0.0f;
    xFacing(0, 2) = 1.0f;
    xFacing(2, 0) = -1.0f;
    EXPECT_NEAR(0.0f, ZT_ClientActor_FrameNeighbours::AimTwistOvershoot(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xFacing, 0.0f, xUp, 45.0f * kfDegree), 1e-4f);
    // Without a body rig, or with a resting look, nothing is added.
    Actor& rxLocal = Make(kuLocal, true);
    Drive(rxLocal);
    rxLocal.SetAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f), -1.0f);
    EXPECT_EQ(0.0f, ZT_ClientActor_FrameNeighbours::Get().GetAimTwistOvershoot(rxLocal, Tolva_Matrix_3x3(), 0.0f, xUp));
}

TEST_F(ZTClientActorLocalCamera, AnOpticOpensItsOverlayAndLeavingItClosesBoth)
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    Actor& rxLocal = Make(kuLocal, true);
    Drive(rxLocal);
    // Without hands the optic is a scope.
    rxFrame.OnEnterAimWithOptical(rxLocal);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_SCOPE));
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_BINOCULARS));
    ZT_Actor_HUDHandler::OpenOverlay(ZT_Actor_HUDHandler::OVERLAY_BINOCULARS);
    rxFrame.OnExitAimWithOptical(rxLocal);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_SCOPE));
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_BINOCULARS));
    // Down the sights without a heart-rate handler: nothing to end.
    rxFrame.OnEnterAimWithoutOptical(rxLocal);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_SCOPE));
}

// The hands' aim as the frame reads it, and the optic entries it reacts to.
class RestoredAim final : public ZT_ClientActor_FrameNeighbours
{
public:
    bool GetItemCameraFacts(ZT_ClientEntity_Actor const&, ItemCameraFacts& rxFacts) override
    {
        rxFacts.iAimingState = m_iAimingState;
        rxFacts.uItemTypeID = 0x34DCC81Fu;
        return true;
    }
    void OnEnterAimWithOptical(ZT_ClientEntity_Actor& rxActor) override
    {
        ++m_uEntries;
        ZT_ClientActor_FrameNeighbours::OnEnterAimWithOptical(rxActor);
    }
    void OnEnterAimWithoutOptical(ZT_ClientEntity_Actor&) override { ++m_uEntries; }
    int m_iAimingState = 0;
    unsigned int m_uEntries = 0;
};

// A saved game's player restored aiming through its scope has its scope's
// overlay open before its first frame, and that frame enters no aim again
// (its enter's sound and vocal are not played twice); restored down its
// sights, or not aiming, it opens no overlay; and one the local camera does
// not follow takes nothing up.
TEST_F(ZTClientActorLocalCamera, ARestoredAimIsTakenUpAsEnteredAndItsOpticsOverlayOpens)
{
    RestoredAim xAim;
    ZT_ClientActor_FrameNeighbours::Set(&xAim);
    struct Case
    {
        int iAimingState;
        bool bFollowed;
        bool bOverlay;
        unsigned int uEntries;
    };
    Case const kaxCases[] = {{3, true, true, 0}, {2, true, false, 0}, {0, true, false, 0}, {3, false, false, 1}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(testing::Message() << "aiming state " << rxCase.iAimingState << (rxCase.bFollowed ? ", followed" : ""));
        ZT_Actor_HUDHandler::Test_Reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        m_axActors.clear();
        Actor& rxLocal = Make(kuLocal, true);
        ZT_Camera_Handler& rxCamera = Drive(rxLocal);
        xAim.m_iAimingState = rxCase.iAimingState;
        xAim.m_uEntries = 0;
        if (!rxCase.bFollowed)
            rxCamera.SetFocusedGuid(kuOther);
        rxLocal.TakeUpRestoredAimState();
        EXPECT_EQ(rxCase.bOverlay, ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_SCOPE));
        if (!rxCase.bFollowed)
            rxCamera.SetFocusedGuid(kuLocal);
        rxLocal.UpdateAimstateTransitions();
        EXPECT_EQ(rxCase.uEntries, xAim.m_uEntries);
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

TEST_F(ZTClientActorLocalCamera, TheFirstPersonCameraAndAnOpenOpticPageHideTheirActor)
{
    OpticAnswers xOptic;
    ZT_ClientActor_PresentationNeighbours::Set(&xOptic);
    Actor& rxLocal = Make(kuLocal, true);
    Actor& rxOther = Make(kuOther, false);
    EXPECT_FALSE(xOptic.IsHiddenByCamera(rxLocal)) << "no local player";
    ZT_Camera_Handler& rxHandler = Drive(rxLocal);
    rxHandler.Update();
    ASSERT_EQ(CAMERA_THIRDPERSON, rxHandler.GetCurrentCameraType());
    EXPECT_FALSE(xOptic.IsHiddenByCamera(rxLocal)) << "the third-person camera shows its actor";
    // The first-person camera looks out of its target's eyes.
    rxLocal.RequestCameraType(CAMERA_FIRSTPERSON);
    rxHandler.Update();
    rxHandler.Update();
    ASSERT_EQ(CAMERA_FIRSTPERSON, rxHandler.GetCurrentCameraType());
    EXPECT_TRUE(xOptic.IsHiddenByCamera(rxLocal));
    EXPECT_FALSE(xOptic.IsHiddenByCamera(rxOther));
    rxHandler.SetFocusedGuid(kuOther);
    EXPECT_TRUE(xOptic.IsHiddenByCamera(rxOther)) << "a spectated actor seen in first person";
    EXPECT_FALSE(xOptic.IsHiddenByCamera(rxLocal));

    // The player's own actor behind an open optic page, each page only for
    // its own optic, whatever the camera.
    rxHandler.SetFocusedGuid(kuLocal);
    rxLocal.RequestCameraType(CAMERA_THIRDPERSON);
    rxHandler.Update();
    rxHandler.Update();
    ASSERT_EQ(CAMERA_THIRDPERSON, rxHandler.GetCurrentCameraType());
    struct Case
    {
        char const* szName;
        bool bScopePage, bBinocularPage, bScope, bBinoculars, bHidden;
    };
    Case const axCases[] = {
        {"scope page while aiming through a scope", true, false, true, false, true},
        {"binocular page while aiming through binoculars", false, true, false, true, true},
        {"scope page while aiming through binoculars", true, false, false, true, false},
        {"aiming through a scope without its page", false, false, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Actor_HUDHandler::SetInScope(rxCase.bScopePage);
        ZT_Actor_HUDHandler::SetInBinoculars(rxCase.bBinocularPage);
        xOptic.m_bScope = rxCase.bScope;
        xOptic.m_bBinoculars = rxCase.bBinoculars;
        EXPECT_EQ(rxCase.bHidden, xOptic.IsHiddenByCamera(rxLocal)) << rxCase.szName;
        EXPECT_FALSE(xOptic.IsHiddenByCamera(rxOther)) << rxCase.szName;
    }
}

TEST_F(ZTClientActorLocalCamera, TheGlintFacesTheEngineCameraAndItsZoomWhenThePlayersOwn)
{
    ZT_ClientActor_PresentationNeighbours& rxPresentation = ZT_ClientActor_PresentationNeighbours::Get();
    Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    Tolva_Vector_3 xCamera;
    float fRatio = 0.0f;
    bool bPlayerCamera = true;
    ASSERT_TRUE(rxPresentation.GetCurrentCamera(xCamera, fRatio, bPlayerCamera));
    EXPECT_EQ(3.0f, xCamera.z);
    EXPECT_EQ(1.0f, fRatio);
    EXPECT_FALSE(bPlayerCamera) << "no local player";
    Actor& rxLocal = Make(kuLocal, true);
    ZT_Camera_Handler& rxHandler = Drive(rxLocal);
    ASSERT_TRUE(rxPresentation.GetCurrentCamera(xCamera, fRatio, bPlayerCamera));
    EXPECT_TRUE(bPlayerCamera);
    EXPECT_NEAR(rxHandler.GetCameraFOV() / rxHandler.GetDefaultCameraFOV(), fRatio, 1e-6f);
}
} // namespace zt_cliententity_actor_camera_test
