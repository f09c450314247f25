// The vehicle animation handlers: the tilt for wheels lost at creation and
// later, wheels and steering from the vehicle's motion, the track wheels'
// bones checked against the skin and tracked through their parents across a
// change of skin, the single wheels run once an animation bone update, the
// turreted kinds' gun and machine-gun aim (a half range of 0 aims at the
// middle), the turret's turn, and the door messages.
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_KindAnimationHandlers.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zt_vehicle_animationhandler_test
{
using H = ZT_Vehicle_AnimationHandler;
using K = ZT_Vehicle_KindAnimationHandler;
using Controller = Tolva_AnimationController_Animation;
using namespace tolva_testblueprints;
constexpr unsigned short kusTruck = 0x8016, kusTank = 0x8017, kusArmouredCar = 0x801E, kusHalfTrack = 0x802B;
constexpr unsigned int kuBlueprint = 0x7300;
constexpr float kfDt = 1.0f / 30.0f;

struct TestVehicle : ZT_ClientEntity_Vehicle
{
    TestVehicle(unsigned short usClass, unsigned int uGuid)
        : Tolva_Entity(usClass, uGuid), Tolva_ClientEntity_PhysicalObject(usClass, uGuid), ZT_ClientEntity_Vehicle(usClass, uGuid)
    {
    }
    float GetMovementAngle() const override { return fAngle; }
    float fAngle = 0.0f;
};

int State(Controller const& rxController)
{
    return rxController.GetPendingState() != Controller::STATE_NONE ? rxController.GetPendingState() : rxController.GetState();
}

class ZTVehicleAnimationHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_TimersTestAccess::SetFrameTime(kfDt);
        Tolva_Timers::SetGameTimeScale(1.0f);
        Fresh();
    }
    // A new vehicle blueprint for the next vehicles (a parameter set twice
    // keeps its first value), with the given clip parameters.
    Tolva_Blueprint& Fresh(std::vector<std::pair<unsigned int, unsigned int>> const& raxClips = {})
    {
        m_pxBlueprint = &Add(ZT_ClientEntity_Vehicle::kuBlueprintType, ++m_uBlueprint);
        for (auto const& rxClip : raxClips)
            Set(*m_pxBlueprint, rxClip.first, rxClip.second);
        return *m_pxBlueprint;
    }
    void TearDown() override
    {
        m_axVehicles.clear();
        Tolva_Blueprint_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    static unsigned int Clip(char const* szName)
    {
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        EXPECT_TRUE(Tolva_Animation_System::NewAnimation(szName, pxClip));
        Tolva_TestClip xBuilder;
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}}, {{0, {0.0f, 0.0f, 0.0f}}, {65535, {1.0f, 0.0f, 0.0f}}});
        xBuilder.BuildInto(*pxClip, false, 1.0f);
        return pxClip->m_uNameHash;
    }
    // A vehicle of the class made from the create data, as the client makes it.
    TestVehicle& Make(unsigned short usClass, ZT_Vehicle_ClientCreateData const& rxData = {})
    {
        m_axVehicles.push_back(std::make_unique<TestVehicle>(usClass, 9100 + static_cast<unsigned int>(m_axVehicles.size())));
        TestVehicle& rxVehicle = *m_axVehicles.back();
        rxVehicle.SetBlueprint(ZT_ClientEntity_Vehicle::kuBlueprintType, m_uBlueprint);
        rxVehicle.InitialiseFromBlueprint(*m_pxBlueprint);
        Tolva_Chunk_Memory_Stream xStream(256u);
        xStream << 0u;
        rxData.Write(xStream);
        Tolva_Chunk_Memory_Stream xIn(xStream.GetBuffer(), static_cast<unsigned int>(xStream.GetPosition()));
        EXPECT_TRUE(rxVehicle.ReadFromClientCreateStream(xIn, 0.0f));
        rxVehicle.PostCreateInitialise();
        EXPECT_NE(nullptr, rxVehicle.GetVehicleAnimationHandler());
        return rxVehicle;
    }
    static void Drive(ZT_ClientEntity_Vehicle& rxVehicle, unsigned int uState, float fSpeed)
    {
        ZT_Message_Vehicle_ClientUpdate xUpdate;
        xUpdate.uMovementState = uState;
        xUpdate.fSpeed = fSpeed;
        rxVehicle.ProcessClientUpdate(&xUpdate, -1.0f, false);
    }
    static void SetWeakSpot(ZT_ClientEntity_Vehicle& rxVehicle, unsigned int uHash, unsigned int uState)
    {
        unsigned int auPayload[2] = {uHash, uState};
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_ClientEntity_Vehicle::kusMsgChangeContainerState;
        xMessage.pData = auPayload;
        xMessage.uDataSize = sizeof auPayload;
        rxVehicle.HandleMessage(&xMessage);
    }

    Tolva_Blueprint* m_pxBlueprint = nullptr;
    unsigned int m_uBlueprint = kuBlueprint;
    std::vector<std::unique_ptr<TestVehicle>> m_axVehicles;
};

// A front-left wheel lost before the vehicle was made tilts it by one
// wheel's share at once and no further; a wheel lost later tilts it at the
// per-wheel rate, never past the share of the wheels lost.
TEST_F(ZTVehicleAnimationHandler, WheelsLostTiltTheModelOneShareEach)
{
    ZT_Vehicle_ClientCreateData xData;
    xData.abWheelDestroyed[0] = true;
    xData.axWeakSpots = {{H::kuFrontLeftWheel, ZT_ClientEntity_Vehicle::kuStateDestroyed, 0.0f}, {H::kuFrontRightWheel, 0x201C7DA4u, 10.0f}};
    TestVehicle& rxVehicle = Make(kusTruck, xData);
    H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
    ASSERT_NE(nullptr, rxHandler.GetAnimation());
    EXPECT_FLOAT_EQ(0.02f, rxHandler.GetFrontPitch());
    EXPECT_FLOAT_EQ(0.02f, rxHandler.GetLeftRoll());
    EXPECT_FLOAT_EQ(0.0f, rxHandler.GetRightRoll());
    EXPECT_FLOAT_EQ(0.05f, rxHandler.GetSink());
    for (int i = 0; i < 10; ++i)
        rxHandler.Update();
    EXPECT_FLOAT_EQ(0.02f, rxHandler.GetFrontPitch()) << "no further tilt until another wheel goes";
    EXPECT_EQ(1u, rxHandler.GetNumDestroyedFrontWheels());

    SetWeakSpot(rxVehicle, H::kuFrontRightWheel, ZT_ClientEntity_Vehicle::kuStateDestroyed);
    rxHandler.Update();
    EXPECT_NEAR(0.02f + 0.02f * kfDt, rxHandler.GetFrontPitch(), 1e-6f);
    EXPECT_NEAR(0.02f * kfDt, rxHandler.GetRightRoll(), 1e-6f);
    EXPECT_NEAR(0.05f + 0.05f * kfDt, rxHandler.GetSink(), 1e-6f);
    EXPECT_NEAR(rxVehicle.GetCurrentPosition().y + rxHandler.GetSink(), rxHandler.GetAnimation()->GetPosition().y, 1e-5f) << "the model sinks";
    for (int i = 0; i < 100; ++i)
        rxHandler.Update();
    EXPECT_FLOAT_EQ(0.04f, rxHandler.GetFrontPitch());
    EXPECT_FLOAT_EQ(0.1f, rxHandler.GetSink());
}

// Wheels play only while driving, at a speed over the maximum velocity; a
// vehicle whose maximum velocity is 0 pauses them. Steering at the maximum
// angle is parametric time 0, beyond it stays clamped.
TEST_F(ZTVehicleAnimationHandler, WheelsAndSteeringFollowTheVehicle)
{
    std::vector<std::pair<unsigned int, unsigned int>> const axClips = {
        {H::kuParamWheelsFrontRotate, Clip("wheels_front")}, {H::kuParamWheelsBackRotate, Clip("wheels_back")}, {H::kuParamWheelsFrontTurn, Clip("wheels_turn")}};
    struct Case
    {
        float fMaxVelocity;
        unsigned int uState;
        float fSpeed;
        int iState;
        float fDuration;
    } const axCases[] = {{10.0f, 4, 5.0f, Controller::STATE_PLAYING, 2.0f}, {10.0f, 4, 0.0f, Controller::STATE_STOPPED, 0.0f},
                         {10.0f, 2, 5.0f, Controller::STATE_STOPPED, 0.0f}, {0.0f, 4, 5.0f, Controller::STATE_STOPPED, 0.0f}};
    for (Case const& c : axCases)
    {
        Set(Fresh(axClips), ZT_ClientEntity_Vehicle::kuParamMaxVelocity, c.fMaxVelocity);
        Set(*m_pxBlueprint, H::kuParamMaxSteeringAngle, 30.0f);
        TestVehicle& rxVehicle = Make(kusTruck);
        H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
        ASSERT_NE(nullptr, rxHandler.GetFrontWheelController());
        Drive(rxVehicle, c.uState, c.fSpeed);
        rxHandler.Update();
        for (Controller const* pxWheels : {rxHandler.GetFrontWheelController(), rxHandler.GetBackWheelController()})
        {
            EXPECT_EQ(c.iState, State(*pxWheels)) << c.fMaxVelocity << " " << c.uState << " " << c.fSpeed;
            EXPECT_TRUE(std::isfinite(pxWheels->GetDuration()));
            if (c.fDuration > 0.0f)
                EXPECT_FLOAT_EQ(c.fDuration, pxWheels->GetDuration());
        }
    }
    TestVehicle& rxVehicle = m_axVehicles.front().operator*();
    H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
    for (auto const& xTurn : {std::pair{0.0f, 0.5f}, {0.5235988f, 0.0f}, {2.0f, 0.0f}, {-0.2617994f, 0.75f}, {-3.0f, 1.0f}})
    {
        rxVehicle.fAngle = xTurn.first;
        rxHandler.Update();
        EXPECT_NEAR(xTurn.second, rxHandler.GetSteeringController()->GetParametricTimer(), 1e-5f) << xTurn.first;
    }
}

// Wheel bones the blueprint names are checked against the skin: a bone past
// it gets no modifier; one inside gets a one-wheel modifier with the limits.
TEST_F(ZTVehicleAnimationHandler, TrackWheelBonesAreCheckedAgainstTheSkin)
{
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("vehicle_skin", pxSkin));
    ASSERT_TRUE(pxSkin->Initialise(4, 4));
    Set(*m_pxBlueprint, H::kuParamSkin, pxSkin->m_uNameHash);
    Set(*m_pxBlueprint, H::kauParamSingleWheelBones[0], 2);
    Set(*m_pxBlueprint, H::kauParamSingleWheelBones[1], 4);
    Set(*m_pxBlueprint, H::kauParamSingleWheelBones[2], 400000);
    Set(*m_pxBlueprint, H::kauParamSingleWheelBones[3], -1);
    Set(*m_pxBlueprint, H::kuParamWheelDownLimit, 0.3f);
    TestVehicle& rxVehicle = Make(kusTruck);
    H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
    ASSERT_EQ(pxSkin, rxHandler.GetAnimation()->GetSkin());
    EXPECT_EQ(rxHandler.GetAnimation(), rxVehicle.GetAnimation()) << "the render instance took the animation";
    ZT_Vehicle_BoneDataModifier_Tracks const* const pxWheel = rxHandler.GetSingleWheelModifier(0);
    ASSERT_NE(nullptr, pxWheel);
    EXPECT_EQ(1u, pxWheel->GetNumElements());
    EXPECT_EQ(2, pxWheel->GetLowestBone());
    EXPECT_FLOAT_EQ(0.3f, pxWheel->GetDownLimit());
    for (unsigned int u = 1; u < 4; ++u)
        EXPECT_EQ(nullptr, rxHandler.GetSingleWheelModifier(u)) << u;
    // The modifier's bone pass runs without a posed skin and changes nothing.
    const_cast<ZT_Vehicle_BoneDataModifier_Tracks*>(pxWheel)->UpdateBoneData(0, 3);
}

// A wheel at the end of a chain of turned bones is found through all its
// parents and raised by its offset; after a change to a skin without that
// bone the wheel is left alone, and back on the first skin it is raised again.
TEST_F(ZTVehicleAnimationHandler, TrackWheelsFollowTheirSkinsParents)
{
    constexpr int kiBones = 4;
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("chain_skin", pxSkin));
    ASSERT_TRUE(pxSkin->Initialise(kiBones, kiBones));
    for (int i = 0; i < kiBones; ++i)
    {
        pxSkin->m_piParents[i] = i - 1;
        pxSkin->m_pxRestPose[i].m_afPosition[0] = i == 0 ? 0.0f : 1.0f;
        pxSkin->m_pxRestPose[i].m_afRotation[3] = 1.0f;
    }
    // Every bone turns a little: the wheel's place depends on each parent.
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation("chain_idle", pxClip));
    Tolva_TestClip xBuilder;
    for (int b = 0; b < kiBones; ++b)
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(2, 0.3f)}, {65535, Tolva_TestClip::Turn(2, 0.3f)}}, {{0, {b == 0 ? 0.0f : 1.0f, 0.0f, 0.0f}}});
    xBuilder.BuildInto(*pxClip, false, 1.0f);
    Set(*m_pxBlueprint, H::kuParamSkin, pxSkin->m_uNameHash);
    Set(*m_pxBlueprint, H::kuParamIdle, pxClip->m_uNameHash);
    Set(*m_pxBlueprint, H::kauParamSingleWheelBones[0], kiBones - 1);
    TestVehicle& rxVehicle = Make(kusTruck);
    H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
    Tolva_Animation& rxAnimation = *rxHandler.GetAnimation();
    ZT_Vehicle_BoneDataModifier_Tracks* const pxTracks = rxHandler.GetSingleWheelModifier(0);
    ASSERT_NE(nullptr, pxTracks);
    auto const& rxWheel = *static_cast<ZT_Vehicle_BoneDataModifier_TracksSingleWheel const*>(pxTracks->GetElement(0));
    Tolva_TimersTestAccess::SetFrameNumber(2); // the wheel's ground-test frame
    auto Pass = [&]() {
        rxAnimation.DeprecatedAnimationUpdate(0.0f, false);
        Tolva_Hierarchy_Tween* const pxStore = rxAnimation.GetControllerData().GetRootGroup()->GetTweenStore();
        std::vector<Tolva_Hierarchy_TweenStore_BoneData> axBefore(pxStore->GetBoneData(), pxStore->GetBoneData() + pxStore->GetNumBones());
        float const fOffsetBefore = rxWheel.GetCurrentOffset();
        pxTracks->UpdateBoneData(0, kiBones - 1);
        std::vector<Tolva_Hierarchy_TweenStore_BoneData> axAfter(pxStore->GetBoneData(), pxStore->GetBoneData() + pxStore->GetNumBones());
        return std::make_tuple(axBefore, axAfter, fOffsetBefore);
    };
    {
        auto const [axBefore, axAfter, fOffsetBefore] = Pass();
        ASSERT_EQ(static_cast<size_t>(kiBones), axAfter.size());
        EXPECT_NE(fOffsetBefore, rxWheel.GetCurrentOffset()) << "the wheel moved towards the ground";
        EXPECT_FLOAT_EQ(axBefore[kiBones - 1].m_afPosition[1] + rxWheel.GetCurrentOffset(), axAfter[kiBones - 1].m_afPosition[1]);
    }
    {
        // Turning the model moves the wheel by what its place through the
        // whole chain says; off its ground-test frame the wheel keeps to the
        // ground by that move along the vehicle's y axis.
        Tolva_TimersTestAccess::SetFrameNumber(3);
        rxAnimation.DeprecatedAnimationUpdate(0.0f, false);
        Tolva_Vector_3 xFrom, xTo;
        ASSERT_TRUE(rxAnimation.GetBoneLocation(kiBones - 1, &xFrom, nullptr, true));
        float const fRaw = rxWheel.GetRawTarget();
        Tolva_Matrix_3x3 xTurned;
        xTurned(0, 0) = xTurned(1, 1) = std::cos(0.1f);
        xTurned(0, 1) = -std::sin(0.1f);
        xTurned(1, 0) = std::sin(0.1f);
        rxAnimation.SetPositionAndOrientation(rxAnimation.GetPosition(), xTurned);
        auto const [axBefore, axAfter, fOffsetBefore] = Pass();
        ASSERT_TRUE(rxAnimation.GetBoneLocation(kiBones - 1, &xTo, nullptr, true));
        float const fDrop = (xTo - xFrom).Dot(pxTracks->GetVehicleUp());
        ASSERT_GT(std::fabs(fDrop), 0.01f);
        EXPECT_NEAR(std::clamp(fRaw - fDrop, -pxTracks->GetDownLimit(), pxTracks->GetUpLimit()), rxWheel.GetRawTarget(), 1e-4f);
    }
    Tolva_Hierarchy_Skin xShort;
    ASSERT_TRUE(xShort.Initialise(2, 2));
    xShort.m_piParents[1] = 0;
    xShort.m_pxRestPose[0].m_afRotation[3] = xShort.m_pxRestPose[1].m_afRotation[3] = 1.0f;
    rxAnimation.SetSkin(&xShort);
    {
        float const fOffset = rxWheel.GetCurrentOffset();
        auto const [axBefore, axAfter, fOffsetBefore] = Pass();
        ASSERT_EQ(axBefore.size(), axAfter.size());
        EXPECT_EQ(0, std::memcmp(axBefore.data(), axAfter.data(), axBefore.size() * sizeof axBefore[0])) << "no bone of the short skin moved";
        EXPECT_EQ(fOffset, fOffsetBefore);
    }
    rxAnimation.SetSkin(pxSkin);
    {
        auto const [axBefore, axAfter, fOffsetBefore] = Pass();
        ASSERT_EQ(static_cast<size_t>(kiBones), axAfter.size());
        EXPECT_FLOAT_EQ(axBefore[kiBones - 1].m_afPosition[1] + rxWheel.GetCurrentOffset(), axAfter[kiBones - 1].m_afPosition[1]);
    }
}

// The single wheels run as one modifier of the animation: one bone update
// of the animation moves each wheel exactly one step towards its ground and
// writes it into its bone, with a wheel the skin refuses left out and the
// others still running; a wheel called on its own still runs by itself.
TEST_F(ZTVehicleAnimationHandler, SingleWheelsRunOnceABoneUpdate)
{
    constexpr int kiBones = 5;
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("four_wheel_skin", pxSkin));
    ASSERT_TRUE(pxSkin->Initialise(kiBones, kiBones));
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation("four_wheel_idle", pxClip));
    Tolva_TestClip xBuilder;
    for (int b = 0; b < kiBones; ++b)
    {
        pxSkin->m_piParents[b] = b - 1 < 0 ? -1 : 0;
        pxSkin->m_pxRestPose[b].m_afRotation[3] = 1.0f;
        float const fSide = (b & 1) ? 1.0f : -1.0f;
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.0f)}},
                          {{0, {b == 0 ? 0.0f : fSide, b == 0 ? 0.0f : 0.25f * static_cast<float>(b), 0.0f}}});
    }
    xBuilder.BuildInto(*pxClip, false, 1.0f);
    Set(*m_pxBlueprint, H::kuParamSkin, pxSkin->m_uNameHash);
    Set(*m_pxBlueprint, H::kuParamIdle, pxClip->m_uNameHash);
    int const aiBones[4] = {1, 2, 400000, 4};
    for (unsigned int u = 0; u < 4; ++u)
        Set(*m_pxBlueprint, H::kauParamSingleWheelBones[u], aiBones[u]);
    TestVehicle& rxVehicle = Make(kusTruck);
    H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
    ASSERT_EQ(nullptr, rxHandler.GetSingleWheelModifier(2));
    Tolva_Animation& rxAnimation = *rxHandler.GetAnimation();
    Tolva_TimersTestAccess::SetFrameNumber(2); // the single wheels' ground-test frame
    rxAnimation.DeprecatedAnimationUpdate(0.0f, false);
    rxAnimation.DeprecatedAnimationFakeRender(); // mixes the bones and runs the bone-data modifiers
    Tolva_Hierarchy_Tween const* const pxStore = rxAnimation.GetControllerData().GetRootGroup()->GetTweenStore();
    ASSERT_EQ(static_cast<unsigned int>(kiBones), pxStore->GetNumBones());
    auto Wheel = [&](unsigned int u) -> ZT_Vehicle_BoneDataModifier_TracksSingleWheel const& {
        return *static_cast<ZT_Vehicle_BoneDataModifier_TracksSingleWheel const*>(rxHandler.GetSingleWheelModifier(u)->GetElement(0));
    };
    for (unsigned int u : {0u, 1u, 3u})
    {
        ZT_Vehicle_BoneDataModifier_TracksSingleWheel const& rxWheel = Wheel(u);
        float const fRaw = rxWheel.GetRawTarget();
        ASSERT_NE(0.0f, fRaw) << u;
        float const fOneStep = fRaw > 0.0f ? std::min(kfDt, fRaw) : -std::min(2.5f * kfDt, -fRaw);
        EXPECT_FLOAT_EQ(fOneStep, rxWheel.GetCurrentOffset()) << "wheel " << u << " ran once";
        EXPECT_FLOAT_EQ(0.25f * static_cast<float>(aiBones[u]) + rxWheel.GetCurrentOffset(), pxStore->GetBoneData()[aiBones[u]].m_afPosition[1]) << u;
    }
    float const fFirst = Wheel(0).GetCurrentOffset();
    float const fSecond = Wheel(1).GetCurrentOffset();
    rxHandler.GetSingleWheelModifier(1)->UpdateBoneData(0, kiBones - 1);
    EXPECT_EQ(fFirst, Wheel(0).GetCurrentOffset());
    EXPECT_NE(fSecond, Wheel(1).GetCurrentOffset());
}

// The gun follows the turret aim at most one step an update (the tank's
// 0.001, the armoured car's 0.01), never below the turret limit; a half
// range of 0 aims at the middle. The machine gun's targets likewise.
TEST_F(ZTVehicleAnimationHandler, GunAimStepsAndZeroHalfRangesAimAtTheMiddle)
{
    std::vector<std::pair<unsigned int, unsigned int>> const axClips = {
        {K::kuParamTurretClip, Clip("turret")}, {K::kuParamGunClip, Clip("gun")}, {K::kuParamMGYawClip, Clip("mg_yaw")}, {K::kuParamMGPitchClip, Clip("mg_pitch")}};
    struct Case
    {
        unsigned short usClass;
        float fHalfRange;
        float fLimit;
        float fStep;
        float fTarget;
    } const axCases[] = {{kusTank, 0.0f, 20.0f, 0.001f, 0.5f}, {kusTank, 20.0f, 20.0f, 0.001f, 0.0f},
                         {kusArmouredCar, 0.0f, 20.0f, 0.01f, 0.5f}, {kusArmouredCar, 20.0f, 16.0f, 0.01f, 0.0f}};
    for (Case const& c : axCases)
    {
        Set(Fresh(axClips), H::kuParamTurretHalfRange, c.fHalfRange);
        Set(*m_pxBlueprint, H::kuParamTurretLimit, c.fLimit);
        TestVehicle& rxVehicle = Make(c.usClass);
        K& rxHandler = static_cast<K&>(*rxVehicle.GetVehicleAnimationHandler());
        ASSERT_NE(nullptr, rxHandler.GetGunController());
        // Aimed straight down the local y axis (which points down): pitch +90 degrees.
        rxVehicle.GetAnimationKindState().xTurretAim = Tolva_Vector_3(0.0f, 3.0f, 0.0f);
        rxVehicle.GetAnimationKindState().xMGAim = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        rxHandler.Update();
        EXPECT_NEAR(c.fTarget, rxHandler.GetGunElevationTarget(), 1e-6f) << c.usClass << " " << c.fHalfRange;
        float const fExpected = std::max(c.fTarget < 0.5f ? 0.5f - c.fStep : 0.5f, rxHandler.GetTurretLimitRatio());
        EXPECT_NEAR(fExpected, rxHandler.GetGunController()->GetParametricTimer(), 1e-6f) << c.usClass << " " << c.fHalfRange;
        for (int i = 0; i < 1000; ++i)
            rxHandler.Update();
        EXPECT_NEAR(std::max(c.fTarget, rxHandler.GetTurretLimitRatio()), rxHandler.GetGunController()->GetParametricTimer(), 1e-5f);
        if (rxHandler.GetMGYawController())
        {
            EXPECT_FLOAT_EQ(0.5f, rxHandler.GetMGYawTarget()) << "machine-gun half ranges of 0";
            EXPECT_FLOAT_EQ(0.5f, rxHandler.GetMGPitchTarget());
        }
    }
    EXPECT_FLOAT_EQ(0.1f, static_cast<K&>(*m_axVehicles[3]->GetVehicleAnimationHandler()).GetTurretLimitRatio());
}

// A turret turning one way that is asked the other way while inside
// (s, 1 - s) keeps its side flag and runs out towards an end first.
TEST_F(ZTVehicleAnimationHandler, TurretRunsToAnEndBeforeTurningBack)
{
    Set(*m_pxBlueprint, K::kuParamTurretClip, Clip("turret"));
    Set(*m_pxBlueprint, K::kuParamGunClip, Clip("gun"));
    Set(*m_pxBlueprint, K::kuParamTurretSpeed, 1.0f); // s = 0.1 an update
    TestVehicle& rxVehicle = Make(kusTank);
    K& rxHandler = static_cast<K&>(*rxVehicle.GetVehicleAnimationHandler());
    rxHandler.ForceTurret(0.5f, 0.7f, 0.5f);
    ZT_Vehicle_AnimationKindState& rxKind = rxVehicle.GetAnimationKindState();
    rxKind.fTurretAnimationEndTime = 0.7f;
    rxKind.bTurretTurnsLeft = true;
    rxHandler.Update(); // first update: the side is taken, the time stays
    EXPECT_NEAR(0.5f, rxHandler.GetCurrentTurretTime(), 1e-6f);
    rxHandler.Update();
    EXPECT_NEAR(0.6f, rxHandler.GetCurrentTurretTime(), 1e-6f);
    EXPECT_EQ(0u, rxHandler.GetTurretController()->GetControllerFlags() & K::kuFlagTurretSide);
    rxKind.bTurretTurnsLeft = false; // now right: c + T >= 1, so out towards 1
    float afTimes[4];
    for (float const fExpected : {0.7f, 0.8f, 0.9f})
    {
        rxHandler.Update();
        EXPECT_NEAR(fExpected, rxHandler.GetCurrentTurretTime(), 1e-5f);
        EXPECT_EQ(1u, rxHandler.GetTurnDirection());
    }
    rxHandler.Update(); // 0.9 is within s of 1: the side switches
    EXPECT_EQ(2u, rxHandler.GetTurnDirection());
    rxHandler.Update();
    EXPECT_NE(0u, rxHandler.GetTurretController()->GetControllerFlags() & K::kuFlagTurretSide);
    rxHandler.GetTurretParametricTimes(afTimes[0], afTimes[1], afTimes[2], afTimes[3]);
    EXPECT_FLOAT_EQ(0.7f, afTimes[1]);
    EXPECT_TRUE(rxVehicle.IsTurretRotating());
}

// Door messages: the truck's first byte opens its door flag, an opening
// clip plays once; the half-track plays only its first door clip; a payload
// cut short does nothing.
TEST_F(ZTVehicleAnimationHandler, DoorMessagesPlayTheirClipsOnce)
{
    unsigned int const uOpen = Clip("door_open"), uShut = Clip("door_shut");
    auto Door = [](ZT_ClientEntity_Vehicle& rxVehicle, unsigned int uClip, unsigned char ucFirst, unsigned char ucOpening, unsigned int uBytes = 6) {
        unsigned char aucPayload[6];
        std::memcpy(aucPayload, &uClip, 4);
        aucPayload[4] = ucFirst;
        aucPayload[5] = ucOpening;
        Tolva_Message xMessage;
        xMessage.usMsgID = K::kusMsgDoor;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = uBytes;
        EXPECT_TRUE(rxVehicle.HandleMessage(&xMessage));
    };
    TestVehicle& rxTruck = Make(kusTruck);
    Tolva_Animation_ControllerData const& rxTruckTree = rxTruck.GetVehicleAnimationHandler()->GetAnimation()->GetControllerData();
    unsigned int const uBefore = rxTruckTree.GetNumControllers();
    Door(rxTruck, uOpen, 1, 1, 5);
    EXPECT_FALSE(rxTruck.GetAnimationKindState().bDoorOpen);
    EXPECT_EQ(uBefore, rxTruckTree.GetNumControllers());
    Door(rxTruck, uOpen, 1, 1);
    EXPECT_TRUE(rxTruck.GetAnimationKindState().bDoorOpen);
    Door(rxTruck, uOpen, 0, 1);
    Door(rxTruck, uShut, 0, 0);
    EXPECT_EQ(uBefore + 2, rxTruckTree.GetNumControllers()) << "the second opening clip is ignored";

    TestVehicle& rxHalfTrack = Make(kusHalfTrack);
    Tolva_Animation_ControllerData const& rxTree = rxHalfTrack.GetVehicleAnimationHandler()->GetAnimation()->GetControllerData();
    unsigned int const uHalfTrackBefore = rxTree.GetNumControllers();
    Door(rxHalfTrack, uOpen, 0, 0);
    Door(rxHalfTrack, uShut, 0, 0);
    EXPECT_EQ(uHalfTrackBefore + 1, rxTree.GetNumControllers());
}
// Records the effect calls the handlers make.
struct EffectRecorder : ZT_ClientVehicle_Neighbours
{
    std::vector<std::string> axLog;
    int iNext = 1;
    int CreateEffect(unsigned int uEffect, Tolva_Vector_3 const&, unsigned int uFlags) override
    {
        axLog.push_back("create " + std::to_string(uEffect) + " " + std::to_string(uFlags));
        return iNext++;
    }
    void MoveEffect(int iEffect, Tolva_Vector_3 const&) override { axLog.push_back("move " + std::to_string(iEffect)); }
    void SetEffectRunning(int iEffect, bool bRunning) override { axLog.push_back((bRunning ? "run " : "stop ") + std::to_string(iEffect)); }
    void DestroyEffect(int iEffect) override { axLog.push_back("destroy " + std::to_string(iEffect)); }
};

// The exhaust effect is made at its marker with the skin; the threaded
// update only records what the effects should do, the vehicle's main-thread
// update carries it out: stopped while stationary, a start-up puff and the
// effects running and following their markers once moving, gone with the
// vehicle.
TEST_F(ZTVehicleAnimationHandler, EffectsWaitForTheMainThread)
{
    EffectRecorder xWorld;
    ZT_ClientVehicle_Neighbours::Install(&xWorld);
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("exhaust_skin", pxSkin));
    ASSERT_TRUE(pxSkin->Initialise(1, 1));
    constexpr unsigned int kuMarker = 0x4400, kuExhaust = 0x4401, kuStartup = 0x4402;
    pxSkin->SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0.0f, -1.0f, -2.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, kuMarker}}, 1);
    Set(*m_pxBlueprint, H::kuParamSkin, pxSkin->m_uNameHash);
    Set(*m_pxBlueprint, H::kuParamExhaustLeftMarker, kuMarker);
    Set(*m_pxBlueprint, H::kuParamExhaustLeftEffect, kuExhaust);
    Set(*m_pxBlueprint, H::kuParamExhaustStartup, kuStartup);
    TestVehicle& rxVehicle = Make(kusTruck);
    H& rxHandler = *rxVehicle.GetVehicleAnimationHandler();
    EXPECT_EQ(std::vector<std::string>{"create " + std::to_string(kuExhaust) + " 143"}, xWorld.axLog);

    struct Step
    {
        unsigned int uState;
        std::vector<std::string> axCalls;
    } const axSteps[] = {{0, {"move 1", "stop 1"}},
                         {0, {}},
                         {4, {"create " + std::to_string(kuStartup) + " 15", "run 1"}},
                         {4, {"move 1"}}};
    for (Step const& rxStep : axSteps)
    {
        xWorld.axLog.clear();
        Drive(rxVehicle, rxStep.uState, 3.0f);
        rxVehicle.ThreadedUpdate();
        EXPECT_TRUE(xWorld.axLog.empty()) << "nothing from the threaded update";
        rxVehicle.Update();
        EXPECT_EQ(rxStep.axCalls, xWorld.axLog) << rxStep.uState;
    }
    EXPECT_EQ(1, rxHandler.GetEffectHandle(H::EFFECT_EXHAUST_LEFT));
    EXPECT_EQ(-1, rxHandler.GetEffectHandle(H::EFFECT_STARTUP_LEFT)) << "the puff is the effect system's";
    xWorld.axLog.clear();
    Tolva_Message xDestroyed;
    xDestroyed.usMsgID = H::kusMsgDestroyed;
    rxVehicle.HandleMessage(&xDestroyed);
    EXPECT_EQ(std::vector<std::string>{"destroy 1"}, xWorld.axLog);
    EXPECT_EQ(nullptr, rxVehicle.GetVehicleAnimationHandler());
    ZT_ClientVehicle_Neighbours::Install(nullptr);
}

// The hatch: an open request plays the open clip, then loops the open idle
// with the hatch open; a close request ends the idle, plays the close clip
// and clears the flags when it ends.
TEST_F(ZTVehicleAnimationHandler, HatchOpensThroughItsClipsAndCloses)
{
    unsigned int const uOpen = Clip("hatch_open"), uIdle = Clip("hatch_idle"), uClose = Clip("hatch_close");
    Set(*m_pxBlueprint, K::kauParamHatchClips[0], uOpen);
    Set(*m_pxBlueprint, K::kauParamHatchClips[1], uIdle);
    Set(*m_pxBlueprint, K::kauParamHatchClips[2], uClose);
    TestVehicle& rxVehicle = Make(kusTank);
    K& rxHandler = static_cast<K&>(*rxVehicle.GetVehicleAnimationHandler());
    auto Send = [&](unsigned short usID) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        rxVehicle.HandleMessage(&xMessage);
    };
    auto Finish = [&]() { rxHandler.GetHatchController()->SetParametricTimer(1.0f, false); };
    Send(ZT_ClientEntity_Vehicle::kusMsgOpenHatch);
    rxHandler.Update();
    ASSERT_NE(nullptr, rxHandler.GetHatchController());
    EXPECT_EQ(uOpen, rxHandler.GetHatchController()->GetClipHash());
    EXPECT_FALSE(rxVehicle.IsHatchOpen());
    Finish();
    rxHandler.Update();
    ASSERT_NE(nullptr, rxHandler.GetHatchController());
    EXPECT_EQ(uIdle, rxHandler.GetHatchController()->GetClipHash());
    EXPECT_TRUE(rxVehicle.IsHatchOpen());
    EXPECT_FALSE(rxVehicle.IsOpenHatchRequested());

    Send(ZT_ClientEntity_Vehicle::kusMsgCloseHatch);
    rxHandler.Update();
    EXPECT_EQ(nullptr, rxHandler.GetHatchController()) << "the idle ends first";
    rxHandler.Update();
    ASSERT_NE(nullptr, rxHandler.GetHatchController());
    EXPECT_EQ(uClose, rxHandler.GetHatchController()->GetClipHash());
    EXPECT_TRUE(rxVehicle.IsHatchOpen());
    Finish();
    rxHandler.Update();
    EXPECT_EQ(nullptr, rxHandler.GetHatchController());
    EXPECT_FALSE(rxVehicle.IsHatchOpen());
    EXPECT_FALSE(rxVehicle.IsCloseHatchRequested());
}
} // namespace zt_vehicle_animationhandler_test
