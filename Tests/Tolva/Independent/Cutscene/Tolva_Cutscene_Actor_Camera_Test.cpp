// The cutscene camera actor: the engine camera eased in and out, the bars,
// player look limits, target blends and the disabled client camera.
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace tolva_cutscene_actor_camera_test
{
using Camera = Tolva_ClientCutscene_Actor_Camera;
// Look limits and fall-offs are given to the camera in degrees, while the player control euler and
// the checked angles are in radians. Multiplying by this brings the two together.
constexpr float kfDegrees = 0.017453292f;

// Holds one cutscene that each test fills with actors and events before calling Initialise, then
// steps with To. The engine camera, the player's look input and the Disable switch are shared
// static state, so both ends of a test reset them.
class Tolva_Cutscene_Actor_CameraTest : public ::testing::Test
{
protected:
    // The statics are reset before the cutscene is made, so a test starts from engine camera 0
    // with no look input. The end time of 10 matters to the blend-out, which is measured back from
    // it.
    void SetUp() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        Tolva_Cutscene_Actor::ResetPlayerControlEuler();
        m_pxCutscene = std::make_unique<Tolva_Cutscene>(Tolva_String("camera"));
        m_pxCutscene->m_iFlags = 0;
        m_pxCutscene->m_fEndTime = 10.0f;
    }
    // Finish comes before the cutscene is destroyed and before the camera statics are reset,
    // because finishing puts the game's clip planes back on the engine camera. It also runs for
    // tests that never initialised the cutscene or have already finished it. Clearing Disable
    // keeps one test's setting from reaching the next.
    void TearDown() override
    {
        m_pxCutscene->Finish();
        m_pxCutscene.reset();
        Camera::Disable = false;
        Tolva_Cutscene_Actor::ResetPlayerControlEuler();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Camera::Test_Reset();
        Tolva_Cutscene_System::Reset();
    }
    // A camera with the ten words: flags, yaw and pitch limits, fall-offs,
    // strength, clips, blend-in and blend-out.
    Camera& AddCamera(unsigned int uFlags, float fYaw, float fYawFalloff, float fStrength, float fBlendIn, float fBlendOut,
                      float fNear = 0.1f, float fFar = 2000.0f)
    {
        // The actor is handed to the cutscene's list and this fixture never deletes it, so the
        // returned reference must not be used after the cutscene is reset.
        Camera* const pxCamera = new Camera();
        pxCamera->m_xName = "cam";
        pxCamera->m_pxCutscene = m_pxCutscene.get();
        pxCamera->m_fFieldOfView = 1.0f;
        Tolva_Cutscene_Words& w = pxCamera->m_xWords;
        w.Add(uFlags);
        // The words are read by position, so their order must stay as it is. The pitch limit and
        // pitch fall-off are fixed at 30 and 20, since the tests vary yaw alone.
        for (float f : {fYaw, 30.0f, fYawFalloff, 20.0f, fStrength, fNear, fFar, fBlendIn, fBlendOut})
            w.AddFloat(f);
        m_pxCutscene->m_xActors.emplace_back(pxCamera);
        return *pxCamera;
    }
    Tolva_Cutscene_Actor& AddTarget(char const* szName, Tolva_Vector_3 const& rxAt)
    {
        Tolva_Cutscene_Actor* const pxTarget = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
        pxTarget->m_xName = szName;
        pxTarget->m_pxCutscene = m_pxCutscene.get();
        AddTrack(*pxTarget, rxAt);
        m_pxCutscene->m_xActors.emplace_back(pxTarget);
        return *pxTarget;
    }
    // Pins an actor at one place: both points share the position, and the second lies at 20, past
    // the cutscene's end at 10, so the track does not run out during a test.
    static void AddTrack(Tolva_Cutscene_Actor& rxActor, Tolva_Vector_3 const& rxAt)
    {
        auto pxTrack = std::make_unique<Tolva_Cutscene_Track>();
        for (float fTime : {0.0f, 20.0f})
        {
            Tolva_Cutscene_Track::Point xPoint;
            xPoint.m_afPosition[0] = rxAt.x;
            xPoint.m_afPosition[1] = rxAt.y;
            xPoint.m_afPosition[2] = rxAt.z;
            xPoint.m_fTime = fTime;
            xPoint.m_uFlags = Tolva_Cutscene_Track::kuPointStraight;
            pxTrack->m_xPoints.push_back(xPoint);
        }
        rxActor.m_xTracks.push_back(std::move(pxTrack));
    }
    // Turns an absolute time into the step that Update expects. Times should therefore rise within
    // a test; asking for the current time gives an update with a zero step.
    void To(float fTime) { m_pxCutscene->Update(fTime - m_pxCutscene->GetCurrentTime()); }
    static Tolva_CameraData const& Engine() { return Tolva_Camera::GetCurrentCamera(); }

    // Owned by the fixture and not added to the cutscene system's handler, so it advances just
    // when a test calls To.
    std::unique_ptr<Tolva_Cutscene> m_pxCutscene;
};

// With limit 30 and fall-off from 20 the curve flattens out at 40, which is as far above the limit
// as the fall-off is below it (2 * 30 - 20). Halfway through that band, 30 gives 27.5 rather than
// 30. Negative input mirrors positive.
TEST_F(Tolva_Cutscene_Actor_CameraTest, LinearFalloffJoinsTheLimitSoftly)
{
    struct Case
    {
        float fIn, fOut;
    };
    for (Case const& c : {Case{10.0f, 10.0f}, Case{-20.0f, -20.0f}, Case{30.0f, 27.5f}, Case{40.0f, 30.0f}, Case{-55.0f, -30.0f}})
    {
        float fReach = 0.0f;
        EXPECT_FLOAT_EQ(Camera::LinearFalloff(c.fIn, 30.0f, 20.0f, fReach), c.fOut) << c.fIn;
        EXPECT_FLOAT_EQ(fReach, 40.0f);
    }
    float fReach = 0.0f;
    // A fall-off equal to the limit leaves no band to ease across, so 35 is cut straight to 30.
    EXPECT_FLOAT_EQ(Camera::LinearFalloff(35.0f, 30.0f, 30.0f, fReach), 30.0f);   // no fall-off band
}

// Yaw limit 30, fall-off from 20: 10 passes, 40 or more gives 30; the
// stored input stops at 40 / strength.
TEST_F(Tolva_Cutscene_Actor_CameraTest, RectangularLookLimitsClampTheStoredInput)
{
    // Strength 2 doubles the input before the limits apply. An input of 5 turns the camera by 10,
    // below the fall-off. An input of 30 becomes 60, past the reach of 40, so the turn is 30 and
    // the stored input is cut back to 40 / 2 = 20.
    Camera& rxCamera = AddCamera(Camera::kuFlagPlayerLook | Camera::kuFlagRectangularLimits, 30.0f, 20.0f, 2.0f, 0.0f, 0.0f);
    AddTrack(rxCamera, Tolva_Vector_3());
    m_pxCutscene->Initialise(false);
    struct Case
    {
        float fYawIn, fStored, fTurn;
    };
    for (Case const& c : {Case{5.0f, 5.0f, 10.0f}, Case{30.0f, 20.0f, 30.0f}})
    {
        // The input is written before the update because the update both reads it and writes the
        // clamped value back. Without that write-back, the player would have to undo the excess
        // before the camera turned back.
        Tolva_Cutscene_Actor::PlayerControlEuler().y = c.fYawIn * kfDegrees;
        To(m_pxCutscene->GetCurrentTime() + 0.1f);
        EXPECT_NEAR(Tolva_Cutscene_Actor::PlayerControlEuler().y, c.fStored * kfDegrees, 1e-5f) << c.fYawIn;
        // The first row turned by the yaw: (cos, 0, sin).
        EXPECT_NEAR(std::asin(rxCamera.GetOrientation()(0, 2)), c.fTurn * kfDegrees, 1e-4f) << c.fYawIn;
    }
}

TEST_F(Tolva_Cutscene_Actor_CameraTest, EngineCameraEasesInFromTheGameCamera)
{
    Tolva_Camera::SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    Tolva_Camera::SetVerticalFieldOfView(0.6f, 1.0f);
    // The camera has no track and stays at the origin, so the engine camera's x shows directly how
    // much of the game camera's 10 is left.
    AddCamera(0u, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f);
    m_pxCutscene->Initialise(false);
    ASSERT_TRUE(m_pxCutscene->IsControllingCamera());
    To(1.0f);   // smoothstep(0.5) = 0.5
    EXPECT_NEAR(Engine().m_xPosition.x, 5.0f, 1e-4f);
    // The engine camera stores half the vertical field of view, hence the doubling. Half way from
    // the game's 0.6 to the cutscene camera's 1.0 is 0.8.
    EXPECT_NEAR(2.0f * Engine().m_fHalfVerticalFOV, 0.8f, 1e-4f);
    To(2.5f);
    EXPECT_NEAR(Engine().m_xPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(2.0f * Engine().m_fHalfVerticalFOV, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Tolva_Cutscene_System::GetWidescreenBarLerp(), 1.0f);
}

// Blend-out 2 before the end at 10: at 9 half way back to the live game
// camera, the bars at half height.
TEST_F(Tolva_Cutscene_Actor_CameraTest, EngineCameraEasesBackToTheLiveGameCamera)
{
    AddCamera(0u, 0.0f, 0.0f, 1.0f, 0.0f, 2.0f);
    m_pxCutscene->Initialise(false);
    To(9.0f);
    // Without the game's camera settings nothing blends.
    EXPECT_NEAR(Engine().m_xPosition.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Tolva_Cutscene_System::GetWidescreenBarLerp(), 1.0f);
    // The blend-out needs a live game camera to head for. Half way from x 0 to 20 is 10, and from
    // a field of view of 1.0 to 0.8 is 0.9.
    Tolva_Cutscene_System::SetGameCameraSettings(Tolva_Vector_3(20.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), 0.8f);
    // The time is already 9, so this is a zero step. The camera is then updated directly to
    // evaluate the blend again at the same time with the new settings.
    To(9.0f);
    m_pxCutscene->m_xActors[0]->Update(0.0f);
    EXPECT_NEAR(Engine().m_xPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(2.0f * Engine().m_fHalfVerticalFOV, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(Tolva_Cutscene_System::GetWidescreenBarLerp(), 0.5f);
}

// The camera's clip flags override the engine camera's planes while it
// drives it; the game's planes come back when the cutscene finishes.
TEST_F(Tolva_Cutscene_Actor_CameraTest, ClipPlanesOverrideAndComeBackAtTheEnd)
{
    struct Case
    {
        unsigned int uFlags;
        float fNear, fFar;
    };
    for (Case const& c : {Case{0u, 0.2f, 500.0f}, Case{Camera::kuFlagNearClip, 0.5f, 500.0f}, Case{Camera::kuFlagFarClip, 0.2f, 900.0f},
                          Case{Camera::kuFlagNearClip | Camera::kuFlagFarClip, 0.5f, 900.0f}})
    {
        // Every case needs a fresh cutscene and engine camera. Tearing down first matches the
        // fixture's own SetUp, and ending on SetUp leaves a live cutscene for the final TearDown,
        // which dereferences it.
        TearDown();
        SetUp();
        Tolva_Camera::SetNearClip(0.2f);
        Tolva_Camera::SetFarClip(500.0f);
        // Near 0.5 and far 900 are passed in all four cases, so the first case shows that the
        // values have no effect without their flags.
        AddCamera(c.uFlags, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 900.0f);
        AddTrack(*m_pxCutscene->m_xActors[0], Tolva_Vector_3());
        m_pxCutscene->Initialise(false);
        To(1.0f);
        EXPECT_FLOAT_EQ(Engine().m_fNearClipDistance, c.fNear) << c.uFlags;
        EXPECT_FLOAT_EQ(Engine().m_fFarClipDistance, c.fFar) << c.uFlags;
        m_pxCutscene->Finish();
        EXPECT_FLOAT_EQ(Engine().m_fNearClipDistance, 0.2f) << c.uFlags;
        EXPECT_FLOAT_EQ(Engine().m_fFarClipDistance, 500.0f) << c.uFlags;
    }
}

TEST_F(Tolva_Cutscene_Actor_CameraTest, ADisabledClientCameraLeavesTheEngineCamera)
{
    Tolva_Camera::SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    AddCamera(0u, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f);
    // The scene matches the ease-in test, where x would be 5 at this time. Staying at 10 shows
    // that the engine camera was left alone.
    Camera::Disable = true;
    m_pxCutscene->Initialise(false);
    To(1.0f);
    EXPECT_FLOAT_EQ(Engine().m_xPosition.x, 10.0f);
}

// Target blend 0 looks fully at the previous target, 1 at the new one.
TEST_F(Tolva_Cutscene_Actor_CameraTest, TargetBlendTurnsFromThePreviousTarget)
{
    Camera& rxCamera = AddCamera(0u, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    rxCamera.m_xTargetName = "east";
    AddTrack(rxCamera, Tolva_Vector_3());
    AddTarget("east", Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    AddTarget("north", Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    m_pxCutscene->Initialise(false);
    To(0.25f);   // the targets are placed after the camera's first update
    To(0.5f);
    ASSERT_NE(rxCamera.GetTarget(), nullptr);
    Tolva_Matrix_3x3 const xEast = rxCamera.GetOrientation();
    // The change starts at blend 0, so the camera must still hold the orientation saved while it
    // looked east, although its target is now north.
    rxCamera.SetCameraTarget("north", 0.0f);
    To(1.0f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(rxCamera.GetOrientation()(i / 3, i % 3), xEast(i / 3, i % 3), 1e-5f);
    rxCamera.SetTargetBlend(1.0f);
    To(1.5f);
    Tolva_Matrix_3x3 xNorth;
    rxCamera.GetOrientationToActor(m_pxCutscene->FindActor("north"), xNorth);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(rxCamera.GetOrientation()(i / 3, i % 3), xNorth(i / 3, i % 3), 1e-5f);
    // Guards the two comparisons above: if east and north gave nearly the same matrix, both would
    // pass without any blending.
    EXPECT_GT(std::fabs(xNorth(2, 2) - xEast(2, 2)) + std::fabs(xNorth(2, 0) - xEast(2, 0)), 0.5f);
}
// Camera events: a 2 s target change is half way at 1 s; a look-limit
// change sets its targets once its blend is over and then rests.
TEST_F(Tolva_Cutscene_Actor_CameraTest, CameraEventsBlendTargetsAndLookLimits)
{
    Camera& rxCamera = AddCamera(Camera::kuFlagPlayerLook, 30.0f, 20.0f, 1.0f, 0.0f, 0.0f);
    AddTrack(rxCamera, Tolva_Vector_3());
    AddTarget("north", Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    auto* pxTarget = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_CHANGE_CAMERA_TARGET);
    pxTarget->m_pxFirstActor = &rxCamera;
    pxTarget->m_xText = "north";
    pxTarget->m_xWords.AddFloat(2.0f);
    auto* pxLook = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_PLAYER_CAMERA_CONTROL);
    pxLook->m_pxFirstActor = &rxCamera;
    // The event's words put pitch before yaw, the reverse of the camera's own words, so the 50 and
    // 40 checked below are the second and fifth floats.
    pxLook->m_xWords.Add(1u);
    for (float f : {10.0f, 50.0f, 1.0f, 5.0f, 40.0f, 0.5f})   // pitch, yaw, blend, pitch and yaw fall-offs, strength
        pxLook->m_xWords.AddFloat(f);
    m_pxCutscene->m_xEvents.emplace_back(pxTarget);
    m_pxCutscene->m_xEvents.emplace_back(pxLook);
    m_pxCutscene->Initialise(false);
    // A tiny first step fires both events at almost time 0, so that 1.0 falls half way through the
    // 2 s target change, within the tolerance.
    To(0.0001f);
    To(1.0f);
    EXPECT_NEAR(rxCamera.GetTargetBlend(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(rxCamera.GetLookLimits()[Camera::LIMIT_YAW], 50.0f);
    EXPECT_FLOAT_EQ(rxCamera.GetLookLimits()[Camera::LIMIT_YAW_FALLOFF], 40.0f);
    EXPECT_FLOAT_EQ(rxCamera.GetLookStrength(), 0.5f);
    To(3.0f);
    EXPECT_FLOAT_EQ(rxCamera.GetTargetBlend(), 1.0f);
    // All four limits get the same value, so the check does not depend on their order. The change
    // begins at 3 with a blend of 1, and is therefore complete at 4.
    float const afOther[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    rxCamera.SetLookLimits(afOther, 1.0f);
    To(3.5f);
    To(4.0f);
    EXPECT_FLOAT_EQ(rxCamera.GetLookLimits()[Camera::LIMIT_YAW], 1.0f);
}
} // namespace tolva_cutscene_actor_camera_test

namespace tolva_cutscene_actor_camera_test
{
// A main-animation event on a camera plays its camera animation: bone 0 of
// the clip moves and turns the camera; hash 0 takes the animation away.
TEST_F(Tolva_Cutscene_Actor_CameraTest, ACameraAnimationMovesTheCameraByItsFirstBone)
{
    constexpr unsigned int kuClip = 0xCA3A11u;
    Tolva_Hierarchy_Anim xClip;
    ASSERT_TRUE(xClip.InitialiseCompressedSingleFrameAnim(1));
    float const afOffset[3] = {0.0f, 0.0f, 2.0f}, afTurn[4] = {0.0f, 0.70710678f, 0.0f, 0.70710678f};
    xClip.SetCompressedSingleFrameAnimBone(0, afOffset, afTurn);
    // The resource set is given a pointer to a local clip, so the entry has to be cleared before
    // this function returns.
    ASSERT_TRUE(Tolva_Animation_System::s_xAnimResourceSet.AddResource(kuClip, &xClip, false));
    Camera& rxCamera = AddCamera(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    AddTrack(rxCamera, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The clip starts at 1 and is taken away at 3, so the checks at 0.5, 1.5 and 3.5 fall before,
    // during and after it.
    for (auto const& [fTime, uHash] : {std::pair{1.0f, kuClip}, std::pair{3.0f, 0u}})
    {
        auto* const pxEvent = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_ANIMATION_CHANGE);
        pxEvent->m_fTime = fTime;
        pxEvent->m_pxFirstActor = &rxCamera;
        pxEvent->m_uAnimationHash = uHash;
        for (float f : {0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f})
            pxEvent->m_xWords.AddFloat(f);
        m_pxCutscene->m_xEvents.emplace_back(pxEvent);
    }
    m_pxCutscene->Initialise(false);
    To(0.5f);
    EXPECT_NEAR(rxCamera.GetCameraPosition().z, 0.0f, 1e-4f);
    To(1.5f);
    EXPECT_EQ(rxCamera.GetAnimation(), &xClip);
    // Animation time counts from the event, not from the cutscene's start: 1.5 - 1.0 = 0.5. The
    // bone's offset adds to the track's position, so x stays 1 while z becomes 2.
    EXPECT_NEAR(rxCamera.GetAnimationTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(rxCamera.GetCameraPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rxCamera.GetCameraPosition().z, 2.0f, 1e-3f);
    // Turned a quarter about y: the third column now points along x.
    EXPECT_NEAR(std::fabs(rxCamera.GetOrientation()(0, 2)), 1.0f, 1e-3f);
    To(3.5f);
    EXPECT_EQ(rxCamera.GetAnimation(), nullptr);
    EXPECT_NEAR(rxCamera.GetCameraPosition().z, 0.0f, 1e-4f);
    // Drops the set's pointer while the clip is still alive. The camera let go of it at the hash 0
    // event, so the later TearDown does not meet a dead clip through either.
    Tolva_Animation_System::s_xAnimResourceSet.ReplaceResource(kuClip, nullptr);
}
} // namespace tolva_cutscene_actor_camera_test
