/*
 * Checks how a body rig turns wanted aim and head directions into smoothed, clamped angles and
 * when it lets the body turn, for NPCs and players. Most tests write the actor's situation into
 * one shared set of facts, which a fake neighbour hands to the rig, then step the rig by chosen
 * times and read back angles, yaw state and turn. Facts that shape construction must be set before
 * the rig is made, and static stance data must be cleared after a test changes them. The last two
 * tests ask the default neighbours instead, to check how facts are derived from root motion and
 * animation layers.
 */
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"

#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig_State.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_NPCBodyRig.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_PlayerBodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace zt_animation_bodyrig_test
{
typedef ZT_Animation_BodyRig Rig;
// Radians in one degree: the rigs give their angles in radians, while the tests and the limits are
// written in degrees.
constexpr float kfDegrees = Rig::kfDegrees;

// Gives the same facts whichever actor is asked about. They are returned by value, so a change
// made by a test reaches a rig the next time it gathers them.
class FakeFacts final : public ZT_BodyRig_Neighbours
{
public:
    ZT_BodyRig_Facts GatherFacts(ZT_ClientEntity_Actor const&) override { return m_xFacts; }
    ZT_BodyRig_Facts m_xFacts;
};

namespace
{
// A unit vector in the ground plane. Yaw 0 is +Z and positive yaws swing towards +X, the rig's
// right: 30 degrees gives x = 0.5 and z = 0.866.
Tolva_Vector_3 AtYaw(float fDegrees)
{
    return Tolva_Vector_3(std::sin(fDegrees * kfDegrees), 0.0f, std::cos(fDegrees * kfDegrees));
}
} // namespace

class ZTAnimationBodyRig : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // Set before the actor is made and taken back only after it is gone. The fake is a member
        // of the fixture, so the pointer must not stay set beyond it.
        ZT_BodyRig_Neighbours::Set(&m_xFake);
        m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 6300));
    }
    void TearDown() override
    {
        // The actor goes first, while the neighbours and the physics of the base fixture are still
        // up.
        m_pxActor.reset();
        ZT_BodyRig_Neighbours::Set(nullptr);
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // A reference into the fake, so assigning a fresh ZT_BodyRig_Facts to it resets the situation
    // for rigs that already exist as well.
    ZT_BodyRig_Facts& Facts() { return m_xFake.m_xFacts; }
    // The flag is set before construction because the rig looks at the facts while it is being
    // made. It stays set afterwards, so a test that goes on to another kind of rig resets the
    // facts in between.
    std::unique_ptr<ZT_Animation_NPCBodyRig> MakeAI()
    {
        Facts().bAI = true;
        return std::make_unique<ZT_Animation_NPCBodyRig>(*m_pxActor);
    }
    std::unique_ptr<ZT_Animation_PlayerBodyRig> MakePlayer(bool bLocal)
    {
        Facts().bPlayer = true;
        Facts().bLocalPlayer = bLocal;
        return std::make_unique<ZT_Animation_PlayerBodyRig>(*m_pxActor);
    }

    FakeFacts m_xFake;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};

// ---------------------------------------------------------------------------
// Directions.

TEST_F(ZTAnimationBodyRig, LocalAimIsImmediateOthersTakeTheSmoothingTime)
{
    auto pxLocal = MakePlayer(true);
    EXPECT_FALSE(pxLocal->HasInterpolators());
    // Drops the player flags before the NPC rig is made. The local rig went without interpolators
    // at construction, so its aim stays immediate even though the facts no longer call it local.
    Facts() = ZT_BodyRig_Facts();
    auto pxAI = MakeAI();
    EXPECT_TRUE(pxAI->HasInterpolators());
    Tolva_Vector_3 const xAim = AtYaw(30.0f);
    // In a vehicle the current (smoothed) aim is the one read back.
    Facts().bInVehicle = true;
    for (Rig* pxRig : {static_cast<Rig*>(pxLocal.get()), static_cast<Rig*>(pxAI.get())})
    {
        pxRig->SetAimDirection(xAim, 0.0f);
        pxRig->Update(0.05f);
    }
    EXPECT_NEAR(xAim.x, pxLocal->GetCurrentAimDirection().x, 1e-5f);
    // The full x is sin 30 = 0.5, so after 0.05 s the smoothed aim must lie between 0.01 and 0.49,
    // clear of both ends.
    float const fPartWay = pxAI->GetCurrentAimDirection().x;
    EXPECT_GT(fPartWay, 0.01f);
    EXPECT_LT(fPartWay, xAim.x - 0.01f);
    // Together with the first 0.05 s this makes 0.16 s, by which time the smoothed aim has
    // arrived.
    pxAI->Update(0.09f);
    pxAI->Update(0.02f);
    EXPECT_NEAR(xAim.x, pxAI->GetCurrentAimDirection().x, 1e-5f);
}

TEST_F(ZTAnimationBodyRig, NotANumberIsIgnoredAndAHeadBehindLooksAhead)
{
    auto pxRig = MakeAI();
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    // Neither a vector with a NaN in it nor one of zero length has a direction. Both calls must
    // leave the aim at its starting value, straight ahead.
    pxRig->SetAimDirection(Tolva_Vector_3(kfNaN, 0.0f, 1.0f), 0.0f);
    pxRig->SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), pxRig->GetAimDirection());
    Tolva_Vector_3 xBehind(0.2f, 0.0f, -1.0f);
    // The direction is passed by reference and written back, so the caller's own vector reads
    // straight ahead after the call.
    pxRig->SetHeadDirection(xBehind, 0.0f);
    EXPECT_NEAR(1.0f, xBehind.z, 1e-5f);
    EXPECT_NEAR(0.0f, xBehind.x, 1e-5f);
}

TEST_F(ZTAnimationBodyRig, PitchAndYawFromAVectorAndTheParametrics)
{
    float fPitch = 0.0f;
    float fYaw = 0.0f;
    // The angles come back through the last two arguments, in radians. The default matrix leaves
    // the direction unturned.
    Rig::GetPitchAndYawFromVector(AtYaw(90.0f), Tolva_Matrix_3x3(), fPitch, fYaw);
    EXPECT_NEAR(90.0f * kfDegrees, fYaw, 1e-5f);
    Rig::GetPitchAndYawFromVector(Tolva_Vector_3(0.0f, 1.0f, 1.0f), Tolva_Matrix_3x3(), fPitch, fYaw);
    EXPECT_NEAR(45.0f * kfDegrees, fPitch, 1e-5f);   // positive points down
    // The range runs backwards: +45 degrees gives 0, straight ahead 0.5 and -45 gives 1. An angle
    // of -90 would come to 1.5 and is held at 1.
    EXPECT_FLOAT_EQ(0.5f, Rig::GetParametric(0.0f, 45.0f));
    EXPECT_FLOAT_EQ(0.0f, Rig::GetParametric(45.0f * kfDegrees, 45.0f));
    EXPECT_FLOAT_EQ(1.0f, Rig::GetParametric(-90.0f * kfDegrees, 45.0f));
}

// ---------------------------------------------------------------------------
// NPC rig.

TEST_F(ZTAnimationBodyRig, NPCAimEasesAtFifteenASecondAndSnapsWithinATenthOfAMilliradian)
{
    auto pxRig = MakeAI();
    // Set only after the rig was made as an NPC's, so it still has its interpolators and the fact
    // alone switches the smoothing off. What remains to be measured is the easing of the apparent
    // aim.
    Facts().bLocalPlayer = true;   // no smoothing of the desired aim itself
    pxRig->SetAimDirection(AtYaw(20.0f), 0.0f);
    pxRig->Update(0.02f);
    // 15 * 0.02 = 0.3 of the way.
    EXPECT_NEAR(0.3f * 20.0f * kfDegrees, pxRig->GetApparentAimYaw(), 1e-4f);
    EXPECT_NEAR(0.0f, pxRig->GetApparentAimPitch(), 1e-6f);
    // Each step leaves 0.7 of the gap. Starting from 0.349 rad, it falls below 0.0001 after about
    // 23 steps, so 60 are plenty for the snap to land on the exact value.
    for (int i = 0; i < 60; ++i)
        pxRig->Update(0.02f);
    EXPECT_FLOAT_EQ(20.0f * kfDegrees, pxRig->GetApparentAimYaw());
    // Clamped to the default 45 degrees.
    pxRig->SetAimDirection(AtYaw(80.0f), 0.0f);
    // 15 * 1.0 would be fifteen times the gap, so the easing has to stop at the whole way for the
    // aim to end on 45 and not beyond it.
    pxRig->Update(1.0f);
    EXPECT_NEAR(45.0f * kfDegrees, pxRig->GetApparentAimYaw(), 1e-5f);
    // The limit on the positive side is the 0 end of the parametric range.
    EXPECT_NEAR(0.0f, pxRig->GetAimYawParametric(), 1e-5f);
    // The head: looking up (the up axis is -Y) is a positive pitch, both
    // angles within the head limits (30 and 75 degrees), once the head has
    // turned (0.65 s).
    Tolva_Vector_3 xUp(0.7f, -1.0f, 0.7f);
    // The vector rises by about 45 degrees, which the pitch limit cuts to 30, while its yaw of 45
    // is within 75 and passes unchanged.
    pxRig->SetHeadDirection(xUp, 0.0f);
    pxRig->Update(0.7f);
    // The sign is the opposite of the one GetPitchAndYawFromVector uses, where a positive pitch
    // points down.
    EXPECT_NEAR(30.0f * kfDegrees, pxRig->GetHeadPitch(), 1e-5f);
    EXPECT_NEAR(45.0f * kfDegrees, pxRig->GetHeadYaw(), 1e-4f);
    EXPECT_NEAR(0.0f, pxRig->GetHeadPitchParametric(), 1e-5f);
}

// A rig made anew from another's state goes on as that one does, to the
// bit, while its aim and head are still turning (a rig made anew without it
// starts straight ahead and takes frames to settle).
TEST_F(ZTAnimationBodyRig, ARigMadeAnewFromAnothersStateGoesOnAsItDoes)
{
    // A body turned by about 37 degrees about the vertical (cosine 0.8, sine 0.6), so mixing up
    // world and body directions in the state would show in the angles.
    Facts().xOrientation = Tolva_Matrix_3x3(0.8f, 0.0f, -0.6f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 0.8f);
    auto pxSaved = MakeAI();
    ASSERT_TRUE(pxSaved->HasInterpolators());
    pxSaved->SetAimDirection(Tolva_Vector_3(0.6f, -0.2f, 0.77f), 0.0f);
    Tolva_Vector_3 xLook = AtYaw(-50.0f);
    pxSaved->SetHeadDirection(xLook, 0.0f);
    // Three frames are 0.1 s, well short of the 0.65 s the head needs, so the state is taken in
    // the middle of the turn.
    for (int i = 0; i < 3; ++i)
        pxSaved->Update(1.0f / 30.0f);
    ZT_BodyRig_State xState;
    pxSaved->GetState(xState);
    EXPECT_TRUE(xState.bSmoothed);
    EXPECT_GT(xState.xHead.fElapsed, 0.0f);
    auto pxRestored = MakeAI();
    // The control: stepped just like the others but given neither the state nor the head
    // direction.
    auto pxFresh = MakeAI();
    pxRestored->RestoreState(xState);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        // Compared before the step, so the first round checks the restored values themselves and
        // the later ones check that both rigs go on alike. The comparisons are exact on purpose.
        EXPECT_EQ(pxSaved->GetApparentAimYaw(), pxRestored->GetApparentAimYaw());
        EXPECT_EQ(pxSaved->GetApparentAimPitch(), pxRestored->GetApparentAimPitch());
        EXPECT_EQ(pxSaved->GetHeadYaw(), pxRestored->GetHeadYaw());
        EXPECT_EQ(pxSaved->GetHeadPitch(), pxRestored->GetHeadPitch());
        EXPECT_EQ(pxSaved->GetCurrentAimDirection(), pxRestored->GetCurrentAimDirection());
        for (Rig* pxRig : {static_cast<Rig*>(pxSaved.get()), static_cast<Rig*>(pxRestored.get()), static_cast<Rig*>(pxFresh.get())})
        {
            // The aim is set again in each frame with the same value for all three, so only what
            // the rigs carry inside can make them differ.
            pxRig->SetAimDirection(Tolva_Vector_3(0.6f, -0.2f, 0.77f), 0.0f);
            pxRig->Update(1.0f / 30.0f);
        }
    }
    // Without this the equalities above would prove little, since they would also hold if rigs
    // agreed whatever state they were given.
    EXPECT_NE(pxSaved->GetHeadYaw(), pxFresh->GetHeadYaw());
}

TEST_F(ZTAnimationBodyRig, AnAITurnsAfterTwoSecondsAtFortyAtOnceAtSeventyNeverAtTwenty)
{
    struct Case
    {
        float fAngle;
        int iUpdatesToTurn;   // -1: never within 5 s
    } const axCases[] = {{40.0f, 10}, {70.0f, 1}, {20.0f, -1}};   // steps of 0.25 s
    for (Case const& rxCase : axCases)
    {
        // Fresh facts and a fresh rig for each angle, so that no waiting time carries over from
        // the case before.
        Facts() = ZT_BodyRig_Facts();
        auto pxRig = MakeAI();
        pxRig->SetAimDirection(AtYaw(rxCase.fAngle), 0.0f);
        int iTurnedAt = -1;
        // Stops at the first update that starts a turn; 20 steps of 0.25 s make up the 5 s. If
        // none does, iTurnedAt stays at -1, the value expected for 20 degrees.
        for (int i = 1; i <= 20 && iTurnedAt < 0; ++i)
        {
            // Update is not called here: the turn is judged by the aim as it was set and does not
            // wait for the smoothing.
            pxRig->UpdateTurning(0.25f);
            if (pxRig->IsTurnActive())
                iTurnedAt = i;
        }
        EXPECT_EQ(rxCase.iUpdatesToTurn, iTurnedAt) << rxCase.fAngle;
    }
}

TEST_F(ZTAnimationBodyRig, NPCTurnTypes)
{
    // Each case begins with reset facts and changes only what its function sets. The velocity case
    // has a length of 0.224, about 0.0502 squared, which is enough to stop the turn towards the
    // aim.
    struct Case
    {
        char const* szName;
        void (*pfnSet)(ZT_BodyRig_Facts&);
        // A requested turn takes its type from the movement speeds: moving now, moving only
        // before, or still. Being blocked overrules the request.
        bool bRequested;
        int iType;
    } const axCases[] = {
        {"still", [](ZT_BodyRig_Facts&) {}, false, Rig::TURN_TO_AIM},
        {"velocity 0.05 squared", [](ZT_BodyRig_Facts& x) { x.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.224f); }, false, Rig::TURN_NONE},
        {"blocked", [](ZT_BodyRig_Facts& x) { x.bTurnBlocked = true; }, true, Rig::TURN_NONE},
        {"requested still", [](ZT_BodyRig_Facts& x) { x.bAimingDownSights = true; }, true, Rig::TURN_REQUESTED_STILL},
        {"requested moving", [](ZT_BodyRig_Facts& x) { x.uServerMovementSpeed = 2; }, true, Rig::TURN_REQUESTED_MOVING},
        {"requested moving before", [](ZT_BodyRig_Facts& x) { x.uPreviousMovementSpeed = 1; }, true, Rig::TURN_REQUESTED_MOVING_BEFORE},
        {"moving on", [](ZT_BodyRig_Facts& x) { x.uServerMovementSpeed = x.uPreviousMovementSpeed = 1; }, false,
         Rig::TURN_TO_MOVEMENT_MOVING_ON},
        {"starting to move", [](ZT_BodyRig_Facts& x) { x.uServerMovementSpeed = 1; }, false, Rig::TURN_TO_MOVEMENT},
        {"moving and busy", [](ZT_BodyRig_Facts& x) { x.uServerMovementSpeed = 1, x.bUsingItem = true; }, false, Rig::TURN_NONE},
        {"reduced and moving", [](ZT_BodyRig_Facts& x) { x.uServerMovementSpeed = 1, x.bReducedAnimation = true; }, false,
         Rig::TURN_NONE},
    };
    for (Case const& rxCase : axCases)
    {
        Facts() = ZT_BodyRig_Facts();
        Facts().bAI = true;
        rxCase.pfnSet(Facts());
        ZT_Animation_NPCBodyRig xRig(*m_pxActor);
        // The request is held by the rig and not by the facts, so it can only be made once the rig
        // exists.
        if (rxCase.bRequested)
            xRig.RequestTurn(1.0f);
        EXPECT_EQ(rxCase.iType, xRig.GetPossibleTurnTypeForTest()) << rxCase.szName;
    }
}

TEST_F(ZTAnimationBodyRig, AProneNPCsFortyFiveTurnStopsPastNinety)
{
    Facts().uStance = ZT_ACTORSTANCE_PRONE;
    auto pxRig = MakeAI();
    pxRig->SetAimDirection(AtYaw(60.0f), 0.0f);
    // At 60 degrees the prone NPC turns in the first update, using the 45 degree turn.
    pxRig->UpdateTurning(0.1f);
    ASSERT_TRUE(pxRig->IsTurnActive());
    EXPECT_EQ(45, pxRig->GetTurnAngleClass());
    EXPECT_FALSE(pxRig->ShouldInterruptTurnsForTest());
    // The aim moves on from 60 to 100 degrees while the turn runs. That is past the 90 at which
    // this turn is cut short, and the next UpdateTurning ends it.
    pxRig->SetAimDirection(AtYaw(100.0f), 0.0f);
    pxRig->UpdateTurning(0.1f);
    EXPECT_TRUE(pxRig->IsTurnFinished());
}

// ---------------------------------------------------------------------------
// Player rig.

TEST_F(ZTAnimationBodyRig, PlayerTurnsChooseTheirClassAndCrouchingTurnsSooner)
{
    // The class follows the size of the angle: 150 uses the 180 turn, 80 the 90 one and 50 the 45
    // one. The same 30 degrees turns a crouching player but not a standing one.
    struct Case
    {
        float fAngle;
        unsigned int uStance;
        bool bTurns;
        int iClass;
    } const axCases[] = {
        {150.0f, ZT_ACTORSTANCE_STANDING, true, 180}, {80.0f, ZT_ACTORSTANCE_STANDING, true, 90},
        {50.0f, ZT_ACTORSTANCE_STANDING, true, 45},   {30.0f, ZT_ACTORSTANCE_STANDING, false, 0},
        {30.0f, ZT_ACTORSTANCE_CROUCHING, true, 45},  {20.0f, ZT_ACTORSTANCE_CROUCHING, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Facts() = ZT_BodyRig_Facts();
        Facts().uStance = rxCase.uStance;
        // A standing player who is not aiming gets no turn at all, so without this the standing
        // cases could not turn.
        Facts().bAimingDownSights = true;
        auto pxRig = MakePlayer(true);
        pxRig->SetAimDirection(AtYaw(rxCase.fAngle), 0.0f);
        pxRig->UpdateTurning(0.1f);
        EXPECT_EQ(rxCase.bTurns, pxRig->IsTurnActive()) << rxCase.fAngle << " " << rxCase.uStance;
        // The class is 0 while no turn is active.
        EXPECT_EQ(rxCase.iClass, pxRig->GetTurnAngleClass()) << rxCase.fAngle;
    }
}

TEST_F(ZTAnimationBodyRig, PlayerAimIsClampedAndHeldAtTheLimits)
{
    auto pxRig = MakePlayer(true);
    // The cases run in order on one rig, so each starts from the yaw state the one before left
    // behind. 60 is cut to the 45 degree limit, while -170 is expected as -10, which equals its
    // distance from straight behind.
    struct Case
    {
        float fYaw;
        int iState;
        float fApparent;
    } const axCases[] = {{30.0f, Rig::YAW_FREE, 30.0f}, {60.0f, Rig::YAW_HELD_RIGHT, 45.0f}, {-60.0f, Rig::YAW_HELD_LEFT, -45.0f},
                         {-170.0f, Rig::YAW_HELD_LEFT, -10.0f}};
    for (Case const& rxCase : axCases)
    {
        pxRig->SetAimDirection(AtYaw(rxCase.fYaw), 0.0f);
        pxRig->Update(0.02f);
        EXPECT_EQ(rxCase.iState, pxRig->GetYawState()) << rxCase.fYaw;
        EXPECT_NEAR(rxCase.fApparent * kfDegrees, pxRig->GetApparentAimYaw(), 1e-4f) << rxCase.fYaw;
    }
}

TEST_F(ZTAnimationBodyRig, AnIncapacitatedPlayersAimFlipsOnlyWithAFlipDuration)
{
    for (float const fDuration : {0.0f, 0.5f})
    {
        // The stance data are static, so the duration is in place before the rig for this round is
        // made. There is no flip curve in either round.
        ZT_Animation_PlayerBodyRig::SetStanceData(ZT_Animation_PlayerBodyRig::STANCE_INCAPACITATED, {nullptr, fDuration});
        Facts() = ZT_BodyRig_Facts();
        Facts().bIncapacitated = true;
        auto pxRig = MakePlayer(true);
        // Past the right limit (170): held right.
        pxRig->SetAimDirection(AtYaw(172.0f), 0.0f);
        pxRig->Update(0.02f);
        pxRig->Update(0.02f);
        EXPECT_EQ(Rig::YAW_HELD_RIGHT, pxRig->GetYawState());
        EXPECT_NEAR(170.0f * kfDegrees, pxRig->GetApparentAimYaw(), 1e-4f);
        // Across behind to past the left limit.
        pxRig->SetAimDirection(AtYaw(-172.0f), 0.0f);
        pxRig->Update(0.02f);
        // With no flip duration the yaw stays held on the right although the aim is now on the
        // left, and the rest of the round does not apply.
        if (fDuration == 0.0f)
        {
            EXPECT_EQ(Rig::YAW_HELD_RIGHT, pxRig->GetYawState());
            EXPECT_NEAR(170.0f * kfDegrees, pxRig->GetApparentAimYaw(), 1e-4f);
            continue;
        }
        EXPECT_EQ(Rig::YAW_FLIP_TO_LEFT, pxRig->GetYawState());
        EXPECT_TRUE(pxRig->IsYawFlipping());
        // The stance data stay while flipping.
        Facts().bIncapacitated = false;
        Facts().uStance = ZT_ACTORSTANCE_PRONE;
        // No time passes, so the flip does not advance, yet the rig gets to see the prone stance
        // and must keep the incapacitated data.
        pxRig->Update(0.0f);
        EXPECT_EQ(&ZT_Animation_PlayerBodyRig::GetStanceData(ZT_Animation_PlayerBodyRig::STANCE_INCAPACITATED),
                  pxRig->GetCurrentStanceData());
        // Put back before the flip ends, so that the limit reached is the incapacitated one of
        // -170 degrees.
        Facts().bIncapacitated = true;
        // 40 steps of 0.02 s are 0.8 s, longer than the 0.5 s flip.
        for (int i = 0; i < 40; ++i)
            pxRig->Update(0.02f);
        EXPECT_EQ(Rig::YAW_HELD_LEFT, pxRig->GetYawState());
        EXPECT_NEAR(-170.0f * kfDegrees, pxRig->GetApparentAimYaw(), 1e-4f);
    }
    // The data outlive the rig and the test, so they are cleared for whatever runs next.
    ZT_Animation_PlayerBodyRig::SetStanceData(ZT_Animation_PlayerBodyRig::STANCE_INCAPACITATED, {});
}

TEST_F(ZTAnimationBodyRig, AResetBlendsBackOverATenthOfASecondOnlyWhenTheYawIsNotFree)
{
    // A flip of a whole second cannot finish within the few 0.02 s steps below, so it is still
    // running when the aim comes back inside.
    ZT_Animation_PlayerBodyRig::SetStanceData(ZT_Animation_PlayerBodyRig::STANCE_INCAPACITATED, {nullptr, 1.0f});
    Facts().bIncapacitated = true;
    Facts().bAimingDownSights = true;
    auto pxRig = MakePlayer(true);
    pxRig->SetAimDirection(AtYaw(10.0f), 0.0f);
    pxRig->Update(0.02f);
    EXPECT_FALSE(pxRig->IsResetInProgress());   // free: nothing to reset
    // Held right, then a flip running while the aim comes back inside.
    pxRig->SetAimDirection(AtYaw(172.0f), 0.0f);
    pxRig->Update(0.02f);
    pxRig->SetAimDirection(AtYaw(-172.0f), 0.0f);
    pxRig->Update(0.02f);
    ASSERT_TRUE(pxRig->IsYawFlipping());
    // -150 is within the 170 degree limits while the yaw is still flipping, and that combination
    // is what starts the reset.
    pxRig->SetAimDirection(AtYaw(-150.0f), 0.0f);
    pxRig->Update(0.02f);
    EXPECT_TRUE(pxRig->IsResetInProgress());
    // Five steps of 0.02 s make up the tenth of a second the blend takes.
    for (int i = 0; i < 5; ++i)
        pxRig->Update(0.02f);
    EXPECT_FALSE(pxRig->IsResetInProgress());
    EXPECT_EQ(Rig::YAW_FREE, pxRig->GetYawState());
    ZT_Animation_PlayerBodyRig::SetStanceData(ZT_Animation_PlayerBodyRig::STANCE_INCAPACITATED, {});
}

TEST_F(ZTAnimationBodyRig, PlayerTurnsWaitForStillnessAndAnAim)
{
    // The blocking conditions are each added to a player who is aiming, so the missing turn is due
    // to that condition and not to the lack of an aim.
    struct Case
    {
        char const* szName;
        void (*pfnSet)(ZT_BodyRig_Facts&);
        int iType;
    } const axCases[] = {
        {"aiming down the sights", [](ZT_BodyRig_Facts& x) { x.bAimingDownSights = true; }, Rig::TURN_TO_AIM},
        {"prone", [](ZT_BodyRig_Facts& x) { x.uStance = ZT_ACTORSTANCE_PRONE; }, Rig::TURN_TO_AIM},
        {"not aiming", [](ZT_BodyRig_Facts&) {}, Rig::TURN_NONE},
        {"moving", [](ZT_BodyRig_Facts& x) { x.bAimingDownSights = true, x.uMovementSpeed = 1; }, Rig::TURN_NONE},
        {"sequence", [](ZT_BodyRig_Facts& x) { x.bAimingDownSights = true, x.bSequenceRunning = true; }, Rig::TURN_NONE},
        {"emerging", [](ZT_BodyRig_Facts& x) { x.bAimingDownSights = true, x.bEmergingFromCover = true; }, Rig::TURN_NONE},
        {"in a vehicle", [](ZT_BodyRig_Facts& x) { x.bAimingDownSights = true, x.bInVehicle = true; }, Rig::TURN_NONE},
    };
    for (Case const& rxCase : axCases)
    {
        Facts() = ZT_BodyRig_Facts();
        rxCase.pfnSet(Facts());
        auto pxRig = MakePlayer(true);
        // An update of zero length lets the rig take in the facts of the case without any time
        // passing for the aim.
        pxRig->Update(0.0f);
        EXPECT_EQ(rxCase.iType, pxRig->GetPossibleTurnTypeForTest()) << rxCase.szName;
    }
}
TEST_F(ZTAnimationBodyRig, StanceRecordsComeFromThePlayerBlueprints)
{
    typedef ZT_Animation_PlayerBodyRig Player;
    Tolva_Blueprint_System::Initialise();
    // Without the type nothing is read.
    Player::SetStanceData(Player::STANCE_PRONED, {nullptr, 0.25f});
    Player::Initialise();
    EXPECT_FLOAT_EQ(0.25f, Player::GetStanceData(Player::STANCE_PRONED).fFlipDuration);
    unsigned int const uType = Tolva_GetHashID("Player");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxProned = new Tolva_Blueprint();
    pxProned->SetHashIDs(Tolva_GetHashID("BodyRig_Proned"), 0);
    Tolva_Value xValue;
    // Different from the 0.25 set before, so that reading the blueprint shows.
    xValue.SetValue(0.75f);
    pxProned->AddParameter(Tolva_GetHashID("FlipDuration"), xValue);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("BodyRig_Proned"), pxProned);
    auto* const pxMoving = new Tolva_Blueprint();   // no duration: the one there stays
    pxMoving->SetHashIDs(Tolva_GetHashID("BodyRig_Moving"), 0);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("BodyRig_Moving"), pxMoving);
    // Set before the second Initialise, which finds this blueprint but no duration in it. The
    // value must survive.
    Player::SetStanceData(Player::STANCE_MOVING, {nullptr, 0.125f});
    Player::Initialise();
    EXPECT_FLOAT_EQ(0.75f, Player::GetStanceData(Player::STANCE_PRONED).fFlipDuration);
    EXPECT_FLOAT_EQ(0.125f, Player::GetStanceData(Player::STANCE_MOVING).fFlipDuration);
    // The blueprint names no curve, so the record has none even though it has a duration.
    EXPECT_EQ(nullptr, Player::GetStanceData(Player::STANCE_PRONED).pxFlipCurve);
    // Clears each stance record, since Initialise works on the static data that other tests share.
    for (unsigned int u = 0; u < Player::STANCE_COUNT; ++u)
        Player::SetStanceData(u, {});
    Tolva_Blueprint_System::Shutdown();
}

// The default facts: the animation turns the body while its root motion
// reports a turn rate; none, zero or not a number is no turn.
TEST_F(ZTAnimationBodyRig, TheAnimationTurnsTheBodyWhileItsRootMotionTurns)
{
    // Replaces the source of the root motion's angular velocity, with both the answer and the
    // speed set by the case.
    struct Turning final : ZT_ClientActor_FrameNeighbours
    {
        bool GetAnimationAngularVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxAxis, float& rfSpeed) override
        {
            rxAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
            rfSpeed = m_fSpeed;
            // The speed is written even when the answer is false, so the first case shows that it
            // is then ignored.
            return m_bAnswers;
        }
        bool m_bAnswers = false;
        float m_fSpeed = 0.0f;
    } xFrame;
    ZT_ClientActor_FrameNeighbours::Set(&xFrame);
    // The default neighbours themselves, so the real GatherFacts runs and not the fake the fixture
    // has set.
    ZT_BodyRig_Neighbours xDefaults;
    // The negative speed shows that the direction does not matter. NaN needs a case of its own
    // because it compares unequal to 0 and would pass a plain test for that.
    struct Case
    {
        bool bAnswers;
        float fSpeed;
        bool bTurning;
    } const axCases[] = {
        {false, 2.0f, false},
        {true, 0.0f, false},
        {true, 2.0f, true},
        {true, -0.5f, true},
        {true, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (Case const& rxCase : axCases)
    {
        xFrame.m_bAnswers = rxCase.bAnswers;
        xFrame.m_fSpeed = rxCase.fSpeed;
        EXPECT_EQ(rxCase.bTurning, xDefaults.GatherFacts(*m_pxActor).bAnimationTurning) << rxCase.bAnswers << " " << rxCase.fSpeed;
    }
    // xFrame is local to this test, so the pointer has to be cleared before it goes out of scope.
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// The default facts: a turn's layer is at its end while the actor's active
// layer handler is in a state listing the turn-end property (either value)
// and the controller it plays has reached parametric time 1 in the actor's
// animation.
TEST_F(ZTAnimationBodyRig, TheTurnLayerEndsInAStateListingTheTurnEndOnceItsControllerIsThrough)
{
    using Handler = Tolva_Animation_Layer_Handler;
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store xStore;
    ASSERT_TRUE(xStore.IsReady());
    // The actor needs a skin and an animation first: the controller below is made in that
    // animation, and the facts look for it there.
    ASSERT_TRUE(m_pxActor->SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3()));
    Tolva_Animation* const pxAnimation = m_pxActor->GetAnimation();
    ASSERT_NE(pxAnimation, nullptr);
    // The cases refer to this controller by its ID 0x7E57. 0x7E58 has no controller behind it.
    Tolva_AnimationController_Animation* const pxController =
        pxAnimation->GetControllerData().CreateControllerAnimation(0x7E57u, 0u, 0u, 0u, new Tolva_AnimationBlend(1.0f), nullptr, pxAnimation);
    ASSERT_NE(pxController, nullptr);

    // State 0 lists the turn end as false, state 1 as true, state 2 lists
    // only another key.
    ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 0));
    Tolva_Animation_Layer_Graph xBody;
    xBody.m_xName = "Body";
    xBody.m_uNameHash = Tolva_GetHashID("Body");
    Tolva_TestLayerGraphs::AddStates(xBody, 3);
    xBody.m_xLookupTable.m_xKeys.PushBack({100u, 0, 1});
    xBody.m_xLookupTable.m_xKeys.PushBack({Rig::kuTurnEndPropertyHash, 0, 1});
    // A specified key is an index into the lookup table filled above: 1 is the turn end and 0 the
    // unrelated key 100.
    xBody.m_xStates[0].m_auSpecifiedKeys[0] = 1;
    xBody.m_xStates[0].m_auSpecifiedValues[0] = 0;
    // The third slot is used on purpose, so that a search looking only at the first one would miss
    // it.
    xBody.m_xStates[1].m_auSpecifiedKeys[2] = 1;
    xBody.m_xStates[1].m_auSpecifiedValues[2] = 1;
    xBody.m_xStates[2].m_auSpecifiedKeys[0] = 0;
    xBody.m_xStates[2].m_auSpecifiedValues[0] = 1;
    // The graph is moved into the list, so xBody is not used after this.
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(std::move(xBody));
    Tolva_Animation_Layer_System::PostLoadInitialise();

    ZT_BodyRig_Neighbours xDefaults;
    // Asked before a handler is set: an actor without one must give false.
    EXPECT_FALSE(xDefaults.GatherFacts(*m_pxActor).bLayerTurnDone);   // no layer handler
    Handler xLayers(nullptr);
    // Index 0 is the graph just put into the list.
    xLayers.GetLayerData().m_uGraphIndex = 0;
    m_pxActor->SetLayerHandler(&xLayers);
    struct Case
    {
        char const* szName;
        bool bActive;
        // The graph has states 0 to 2, so the case with 9 checks that an index outside it counts
        // as not done.
        uint16_t uState;
        unsigned int uController;
        float fTime;
        bool bDone;
    } const axCases[] = {
        {"listed true, through", true, 1, 0x7E57u, 1.0f, true},
        {"listed false, through", true, 0, 0x7E57u, 1.0f, true},
        {"listed, half way", true, 1, 0x7E57u, 0.5f, false},
        {"not listed", true, 2, 0x7E57u, 1.0f, false},
        {"outside the graph", true, 9, 0x7E57u, 1.0f, false},
        {"inactive", false, 1, 0x7E57u, 1.0f, false},
        {"another controller", true, 1, 0x7E58u, 1.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Changes only the active bit and keeps the handler's other flags.
        xLayers.SetFlags(rxCase.bActive ? (xLayers.GetFlags() | Handler::FLAG_ACTIVE) : (xLayers.GetFlags() & ~Handler::FLAG_ACTIVE));
        xLayers.GetLayerData().m_auStates[1] = rxCase.uState;
        Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(xLayers, pxAnimation, rxCase.uController);
        // Set on the real controller even when the case names another one, so that case fails on
        // the ID alone and not on the time.
        pxController->SetParametricTimer(rxCase.fTime, false);
        EXPECT_EQ(rxCase.bDone, xDefaults.GatherFacts(*m_pxActor).bLayerTurnDone) << rxCase.szName;
    }
    // The handler is local to this test, so the actor must let go of it while both still exist.
    m_pxActor->SetLayerHandler(nullptr);
    // The animation belongs to the actor, which goes next, so the handler drops its pointer first.
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(xLayers, nullptr, 0);
    // Destroyed here and not in TearDown, because the actor uses the skin and animation of xStore,
    // which ends with this function. The reset in TearDown then finds nothing to do.
    m_pxActor.reset();
    Tolva_Animation_Layer_System::Shutdown();
}
} // namespace zt_animation_bodyrig_test
