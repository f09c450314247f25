// The actor animation handler: movement and aiming state selection, IK
// re-initialisation and blending, blinking, facial handler registration
// across workers, ragdoll start values and the update's order.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include <thread>
#include <vector>

namespace ZT_Actor_AnimationHandler_Test
{
typedef ZT_Actor_AnimationHandler Handler;
typedef ZT_Actor_AnimationFacts Facts;

// Bits of uStateFlags that several tests share. The movement table and the IK test set them as
// whole values, so no other state flag is on in those cases.
constexpr unsigned int kuEmerged = 1u << 17;
constexpr unsigned int kuReduced = 1u << 28;

// Sets only the player flag and the stance and leaves every other fact at its default. A table row
// therefore shows exactly what makes its case differ, and a changed default in Facts would shift
// many rows at once.
Facts Player(unsigned int uStance = ZT_ACTORSTANCE_STANDING)
{
    Facts xFacts;
    xFacts.bPlayer = true;
    xFacts.uStance = uStance;
    return xFacts;
}

Facts AI(unsigned int uStance = ZT_ACTORSTANCE_STANDING)
{
    // Built from Player() so that the two differ in bPlayer alone. Where the same facts give
    // different states for the two, that flag is the cause.
    Facts xFacts = Player(uStance);
    xFacts.bPlayer = false;
    return xFacts;
}

TEST(ZT_Actor_AnimationHandler, MovementStateTable)
{
    // Each row feeds one set of facts to the static selector, so rows do not depend on each other
    // or on their order. The name is printed on failure, because the loop gives every row the same
    // source line.
    struct Case
    {
        char const* szName;
        Facts xFacts;
        int iExpected;
    };
    std::vector<Case> axCases;
    axCases.push_back({"player standing", Player(), 0});
    axCases.push_back({"player prone", Player(ZT_ACTORSTANCE_PRONE), 2});
    // Two conditions hold at once here, and the expected 4 rather than 6 fixes their order:
    // incapacitated is decided ahead of carrying a body. Swapping those checks would break this
    // row only.
    axCases.push_back({"incapacitated before carrying", [] { Facts f = Player(ZT_ACTORSTANCE_INCAPACITATED); f.bCarryingBody = true; return f; }(), 4});
    axCases.push_back({"carrying a body", [] { Facts f = Player(); f.bCarryingBody = true; return f; }(), 6});
    axCases.push_back({"being carried", [] { Facts f = AI(); f.uCarryState = ZT_CARRYSTATE_CARRIED; return f; }(), 7});
    axCases.push_back({"cover", [] { Facts f = Player(); f.uCoverState = 1; return f; }(), 3});
    // Aiming from cover gives 8 only while idle. The next row adds walking and falls back to the
    // plain cover state 3.
    axCases.push_back({"cover aiming idle", [] { Facts f = Player(); f.uCoverState = 1; f.bAimingDownSights = true; return f; }(), 8});
    axCases.push_back({"cover aiming moving", [] { Facts f = Player(); f.uCoverState = 1; f.bAimingDownSights = true; f.uMovementSpeed = ZT_MOVEMENTSPEED_WALK; return f; }(), 3});
    // The emerged bit overrides cover: uCoverState is still 1 and the stance is standing, yet the
    // result is 1, the same as for a crouching actor, instead of 3.
    axCases.push_back({"emerged from cover idle", [] { Facts f = Player(); f.uCoverState = 1; f.uStateFlags = kuEmerged; return f; }(), 1});
    axCases.push_back({"calm AI walking", [] { Facts f = AI(); f.uMovementSpeed = ZT_MOVEMENTSPEED_WALK; return f; }(), 5});
    axCases.push_back({"calm AI running", [] { Facts f = AI(); f.uMovementSpeed = ZT_MOVEMENTSPEED_RUN; return f; }(), 0});
    // This row and the next two each add a single fact to a standing, idle AI, and each fact alone
    // is enough to give 0 rather than the 5 of the calm walk.
    axCases.push_back({"alert AI idle", [] { Facts f = AI(); f.uAlertState = 1; return f; }(), 0});
    axCases.push_back({"mounted AI idle", [] { Facts f = AI(); f.bMounted = true; return f; }(), 0});
    axCases.push_back({"AI with bit 26", [] { Facts f = AI(); f.uStateFlags = 1u << 26; return f; }(), 0});
    axCases.push_back({"crouch moving", [] { Facts f = Player(ZT_ACTORSTANCE_CROUCHING); f.uMovementSpeed = ZT_MOVEMENTSPEED_RUN; return f; }(), 1});
    axCases.push_back({"crouch idle", Player(ZT_ACTORSTANCE_CROUCHING), 1});
    axCases.push_back({"crouch idle over a ledge", [] { Facts f = Player(ZT_ACTORSTANCE_CROUCHING); f.bAimingOverLedgeWithEmerge = true; return f; }(), 8});
    // Role value 2 gives 8, while 3 in the next row gives 1. Since 3 also has the bit of 2 set,
    // the selector has to compare the value; a plain mask test with 2 would send both rows to 8.
    axCases.push_back({"crouch idle, last-known state 2", [] { Facts f = AI(ZT_ACTORSTANCE_CROUCHING); f.uRoleFlags = 2; return f; }(), 8});
    axCases.push_back({"crouch idle, last-known state 3", [] { Facts f = AI(ZT_ACTORSTANCE_CROUCHING); f.uRoleFlags = 3; return f; }(), 1});
    // Emerging also wins over the prone stance, which alone would give 2, and the role value 2
    // does not turn the result into 8.
    axCases.push_back({"emerged prone idle", [] { Facts f = Player(ZT_ACTORSTANCE_PRONE); f.uStateFlags = kuEmerged; f.uRoleFlags = 2; return f; }(), 1});
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Handler::GetNewMovementState(rxCase.xFacts), rxCase.iExpected) << rxCase.szName;
}

TEST(ZT_Actor_AnimationHandler, AimingStateTable)
{
    struct Case
    {
        char const* szName;
        Facts xFacts;
        int iExpected;
    };
    std::vector<Case> axCases;
    axCases.push_back({"player", Player(), 2});
    axCases.push_back({"player aiming", [] { Facts f = Player(); f.bAimingDownSights = true; return f; }(), 0});
    axCases.push_back({"throwing wins", [] { Facts f = AI(); f.bThrowingItem = true; return f; }(), 0});
    // For a downed player, either the fact bItemStowed or bit 6 of uStateFlags is enough for 3.
    // With neither set, the player stays at the usual 2.
    axCases.push_back({"player down, item stowed", [] { Facts f = Player(ZT_ACTORSTANCE_INCAPACITATED); f.bItemStowed = true; return f; }(), 3});
    axCases.push_back({"player down, stowed flag", [] { Facts f = Player(ZT_ACTORSTANCE_INCAPACITATED); f.uStateFlags = 1u << 6; return f; }(), 3});
    axCases.push_back({"player down, weapon out", Player(ZT_ACTORSTANCE_INCAPACITATED), 2});
    axCases.push_back({"AI", AI(), 3});
    axCases.push_back({"AI on a turret in combat", [] { Facts f = AI(); f.bMounted = true; f.bInCombat = true; return f; }(), 0});
    // This is bit 6 of uInteractionFlags, a different word from the uStateFlags bit 6 used above,
    // and it gives 2 instead of 3. Combat gives 0 on a turret, but being incapacitated cancels
    // that and returns 3.
    axCases.push_back({"AI on a turret, bit 6", [] { Facts f = AI(); f.bMounted = true; f.uInteractionFlags = 1u << 6; return f; }(), 2});
    axCases.push_back({"AI on a turret", [] { Facts f = AI(); f.bMounted = true; return f; }(), 3});
    axCases.push_back({"AI down on a turret", [] { Facts f = AI(ZT_ACTORSTANCE_INCAPACITATED); f.bMounted = true; f.bInCombat = true; return f; }(), 3});
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Handler::GetNewAimingState(rxCase.xFacts), rxCase.iExpected) << rxCase.szName;
}

TEST(ZT_Actor_AnimationHandler, StateUpdateHeldByMoveAndDeath)
{
    Handler xHandler(7, true);
    Facts xFacts = Player();
    xFacts.bAimingDownSights = true;
    // The hold needs both move facts. An aiming player would get 0, so reading 2 shows the earlier
    // aiming state was kept, and the refreshed flag stays clear for the same reason.
    xFacts.bMoveInProgress = true;
    xFacts.bMoveAnimationHasFlags = true;
    xHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(xHandler.GetAimingState(), 2);   // held by the move
    EXPECT_FALSE(xHandler.GetFlags() & Handler::kucFlagAimingRefreshed);
    // The move is still in progress; dropping only the animation's flags releases the aiming
    // state, which then goes from 2 to 0.
    xFacts.bMoveAnimationHasFlags = false;
    xHandler.UpdateAnimationState(xFacts);
    EXPECT_EQ(xHandler.GetAimingState(), 0);
    EXPECT_TRUE(xHandler.GetFlags() & Handler::kucFlagAimingRefreshed);

    Facts xDead = Player(ZT_ACTORSTANCE_PRONE);
    // Death blocks the aiming part alone. The prone stance still moves the movement state to 2,
    // while aiming keeps the 0 left by the previous update.
    xDead.bDead = true;
    EXPECT_FALSE(Handler::CanUpdateAnimationState(xDead));
    xHandler.UpdateAnimationState(xDead);
    EXPECT_EQ(xHandler.GetMovementState(), 2);   // the movement state still follows
    EXPECT_EQ(xHandler.GetAimingState(), 0);
}

TEST(ZT_Actor_AnimationHandler, IKReinitialisesAroundProneAndIncapacitated)
{
    struct Step
    {
        unsigned int uStance;
        bool bReinitialises;
    };
    // From standing (state 0): crouch and back no; prone yes; prone to
    // crouch yes (leaving prone); down yes; up again yes.
    Step const axSteps[] = {{ZT_ACTORSTANCE_CROUCHING, false}, {ZT_ACTORSTANCE_STANDING, false},
                            {ZT_ACTORSTANCE_PRONE, true},      {ZT_ACTORSTANCE_CROUCHING, true},
                            {ZT_ACTORSTANCE_INCAPACITATED, true}, {ZT_ACTORSTANCE_STANDING, true},
                            {ZT_ACTORSTANCE_STANDING, false}};
    Handler xHandler(7, true);
    for (Step const& rxStep : axSteps)
    {
        unsigned int const uBefore = xHandler.GetIKReinitialisationCount();
        xHandler.UpdateAnimationState(Player(rxStep.uStance));
        EXPECT_EQ(xHandler.GetIKReinitialisationCount() != uBefore, rxStep.bReinitialises) << "stance " << rxStep.uStance;
    }
    // A pending request re-initialises once; vaulting clears it without.
    xHandler.RequestIKSolverReinitialisation();
    unsigned int uBefore = xHandler.GetIKReinitialisationCount();
    // The handler is already in the standing state, so the stance gives no cause to restart and
    // the one extra count comes from the request alone.
    xHandler.UpdateAnimationState(Player());
    EXPECT_EQ(xHandler.GetIKReinitialisationCount(), uBefore + 1);
    xHandler.RequestIKSolverReinitialisation();
    Facts xVaulting = Player();
    xVaulting.bVaultingMantlingOrClimbing = true;
    uBefore = xHandler.GetIKReinitialisationCount();
    xHandler.UpdateAnimationState(xVaulting);
    EXPECT_EQ(xHandler.GetIKReinitialisationCount(), uBefore);
    EXPECT_FALSE(xHandler.GetFlags() & Handler::kucFlagIKReinitPending);
    // States 7 and above 8 never re-initialise; the reduced-animation flag
    // skips the solver.
    EXPECT_FALSE(Handler::NeedsIKReinitialisation(false, 7, 2));
    // States 2 and 4 caused a restart in the steps above, but not when paired with 7 or 9.
    EXPECT_FALSE(Handler::NeedsIKReinitialisation(false, 9, 4));
    Facts xReduced = Player(ZT_ACTORSTANCE_PRONE);
    xReduced.uStateFlags = kuReduced;
    EXPECT_FALSE(xHandler.InitialiseIKSolver(xReduced));
}

TEST(ZT_Actor_AnimationHandler, IKBlendTimes)
{
    Handler xHandler(7, true);
    float const fStep = 0.01f;
    // Counts fixed updates until the wanted blend state is reached. The limit of 1000 steps, 10
    // seconds here, turns a blend that never ends into a failed check instead of a hang.
    auto Steps = [&](Handler::IKBlendState eUntil) {
        int iSteps = 0;
        while (xHandler.GetIKBlendState() != eUntil && iSteps < 1000)
        {
            xHandler.UpdateIKSolver(fStep);
            ++iSteps;
        }
        return iSteps;
    };
    xHandler.RequestIKBlendOut(false);
    EXPECT_EQ(xHandler.GetIKBlendState(), Handler::IK_BLENDING_OUT);
    // At 0.01 s a step, 0.1 s is about 10 steps. The tolerance of 0.011 admits 9 to 11, so one
    // step of float rounding passes and two do not. Blending in takes twice as long, about 20
    // steps.
    EXPECT_NEAR(Steps(Handler::IK_BLENDED_OUT) * fStep, 0.1f, 0.011f);
    // Compared exactly on purpose: the weight must end on 0 itself, not merely near it, and
    // likewise on 1 after blending in.
    EXPECT_EQ(xHandler.GetIKWeight(), 0.0f);
    xHandler.RequestIKBlendOut(false);   // already out: stays
    EXPECT_EQ(xHandler.GetIKBlendState(), Handler::IK_BLENDED_OUT);
    xHandler.RequestIKBlendIn(false);
    EXPECT_NEAR(Steps(Handler::IK_BLENDED_IN) * fStep, 0.2f, 0.011f);
    EXPECT_EQ(xHandler.GetIKWeight(), 1.0f);
    // With true the blend is immediate: weight and state are final without any UpdateIKSolver call
    // in between.
    xHandler.RequestIKBlendOut(true);
    EXPECT_EQ(xHandler.GetIKWeight(), 0.0f);
    EXPECT_EQ(xHandler.GetIKBlendState(), Handler::IK_BLENDED_OUT);
}

// Steps the eyes until the blink state changes; answers the time taken.
float TimeToChange(Handler& rxHandler, float fStep)
{
    int const iFrom = rxHandler.GetBlinkState();
    float fTime = 0.0f;
    // The time limit ends the loop for a handler that never changes state. The returned time
    // includes the step in which the change happened, so it can run over by up to one step.
    while (rxHandler.GetBlinkState() == iFrom && fTime < 100.0f)
    {
        rxHandler.UpdateEyes(fStep);
        fTime += fStep;
    }
    return fTime;
}

TEST(ZT_Actor_AnimationHandler, PlayersNeverBlinkOthersBlinkBriefly)
{
    Handler xPlayer(1, true);
    // This covers 30 seconds, three times the first wait of a non-player below, so a player who
    // blinked on that schedule would be caught. The explicit Blink() afterwards must not move the
    // eyelid either.
    for (int i = 0; i < 3000; ++i)
        xPlayer.UpdateEyes(0.01f);
    EXPECT_EQ(xPlayer.GetBlinkState(), Handler::BLINK_OPEN);
    xPlayer.Blink();
    xPlayer.UpdateEyes(0.01f);
    EXPECT_EQ(xPlayer.GetEyelid(), 0.0f);

    Handler xSoldier(2, false);
    float const fStep = 0.001f;
    EXPECT_NEAR(TimeToChange(xSoldier, fStep), 10.0f, 0.05f);   // the first wait
    for (int iBlink = 0; iBlink < 20; ++iBlink)
    {
        // Each pass must begin just after the eye has left the open state. The two calls time
        // closing and opening, and the last call in the loop waits out the open period to set up
        // the next pass.
        float const fClosing = TimeToChange(xSoldier, fStep);
        float const fOpening = TimeToChange(xSoldier, fStep);
        EXPECT_NEAR(fClosing + fOpening, 0.1f, 0.005f);
        // An assert rather than an expect, because once the phases are out of step every later
        // measurement would time the wrong one.
        ASSERT_EQ(xSoldier.GetBlinkState(), Handler::BLINK_OPEN);
        // The next wait lies from 3 up to but not including 7 seconds. The lower bound gives way
        // by one step, as the timer is read only after the step that opened the eye.
        EXPECT_GE(xSoldier.GetBlinkTimer(), 3.0f - fStep);
        EXPECT_LT(xSoldier.GetBlinkTimer(), 7.0f);
        TimeToChange(xSoldier, fStep);
    }
    // Half-way through closing the eyelid is half shut.
    Handler xOther(3, false);
    xOther.Blink();
    // Closing takes 0.05 s, half of the 0.1 s blink, so 0.025 s brings the eyelid halfway from 0
    // to -1.
    xOther.UpdateEyes(0.025f);
    EXPECT_NEAR(xOther.GetEyelid(), -0.5f, 1e-4f);
    // The second argument forces the eyelid back to 0 at once, even in mid-blink and with no time
    // passing.
    xOther.UpdateEyes(0.0f, true);
    EXPECT_EQ(xOther.GetEyelid(), 0.0f);
}

TEST(ZT_Actor_AnimationHandler, FacialHandlerRegistrationAndEyelid)
{
    {
        // The inner scope destroys the handler before the last lookup, which shows that its
        // destructor takes the facial handler out of the system.
        Handler xHandler(41, false);
        xHandler.EnableFacialAnimation(0, nullptr, false);   // no facial hash
        EXPECT_FALSE(xHandler.HasFacialAnimation());
        xHandler.EnableFacialAnimation(0x1234, nullptr, true);   // reduced animation
        EXPECT_FALSE(xHandler.HasFacialAnimation());
        xHandler.EnableFacialAnimation(0x1234, nullptr, false);
        ASSERT_TRUE(xHandler.HasFacialAnimation());
        // The facial handler is found by the id given to the constructor, 41, so ids must be
        // distinct among live handlers.
        Tolva_FacialAnimation_AnimationHandler* const pxFacial = Tolva_FacialAnimation_System::FindAnimationHandler(41);
        ASSERT_NE(pxFacial, nullptr);
        EXPECT_TRUE(pxFacial->IsActive());
        xHandler.Blink();
        xHandler.UpdateEyes(0.025f);
        // The eyelid reaches the facial handler as element 3 of its external eye data, with the
        // same value and sign as GetEyelid().
        EXPECT_NEAR(pxFacial->GetExternalEyeData()[3], -0.5f, 1e-4f);
        xHandler.EnableFacialAnimation(0x1234, nullptr, false);   // once only
        EXPECT_EQ(Tolva_FacialAnimation_System::FindAnimationHandler(41), pxFacial);
    }
    EXPECT_EQ(Tolva_FacialAnimation_System::FindAnimationHandler(41), nullptr);   // removed with the handler
}

TEST(ZT_Actor_AnimationHandler, WorkersRegisterAndLookUpFacialHandlersTogether)
{
    constexpr int kiWorkers = 4;
    std::vector<std::thread> axWorkers;
    for (int iWorker = 0; iWorker < kiWorkers; ++iWorker)
        axWorkers.emplace_back([iWorker] {
            // Each worker owns its handler and uses its own id, 500 to 503, so the facial system's
            // registry is what the threads share. The loop adds and removes an entry 200 times per
            // worker to make those accesses overlap.
            Handler xHandler(500u + static_cast<unsigned int>(iWorker), false);
            for (int i = 0; i < 200; ++i)
            {
                xHandler.EnableFacialAnimation(0x77, nullptr, false);
                xHandler.UpdateEyes(0.01f);
                xHandler.DisableFacialAnimation();
            }
        });
    // All workers must be joined before the lookups below, and before the vector goes away, since
    // destroying a joinable std::thread terminates the program.
    for (std::thread& rxWorker : axWorkers)
        rxWorker.join();
    for (int iWorker = 0; iWorker < kiWorkers; ++iWorker)
        EXPECT_EQ(Tolva_FacialAnimation_System::FindAnimationHandler(500u + static_cast<unsigned int>(iWorker)), nullptr);
}

TEST(ZT_Actor_AnimationHandler, RagdollStartValues)
{
    // The velocity is scaled by 0.3 after the fall speed is capped: x is 2 * 0.3 = 0.6, and y goes
    // from -10 to -4, then to -1.2. Upward motion is not held back in this way, as 3 becomes 0.9
    // below.
    Tolva_Vector_3 const xFast = Handler::GetRagdollVelocity(Tolva_Vector_3(2.0f, -10.0f, 0.0f));
    EXPECT_FLOAT_EQ(xFast.x, 0.6f);
    EXPECT_FLOAT_EQ(xFast.y, -1.2f);   // capped at 4 m/s down
    Tolva_Vector_3 const xRising = Handler::GetRagdollVelocity(Tolva_Vector_3(0.0f, 3.0f, -1.0f));
    EXPECT_FLOAT_EQ(xRising.y, 0.9f);
    EXPECT_FLOAT_EQ(xRising.z, -0.3f);
    // Bit 22 decides first and gives 10000 whatever the second argument is. That argument only
    // chooses between 1000 and 10 when the bit is clear.
    EXPECT_EQ(Handler::GetRagdollPriority(1u << 22, false), 10000);
    EXPECT_EQ(Handler::GetRagdollPriority(1u << 22, true), 10000);
    EXPECT_EQ(Handler::GetRagdollPriority(0, true), 1000);
    EXPECT_EQ(Handler::GetRagdollPriority(0, false), 10);

    Handler xHandler(9, false);
    EXPECT_FALSE(xHandler.DestroyRagdoll(false));
    // A negative ragdoll index is not taken as a ragdoll, so the handler stays in its animated
    // state.
    xHandler.OnRagdollMade(-1);
    EXPECT_FALSE(xHandler.IsRagdoll());
}

TEST(ZT_Actor_AnimationHandler, UpdateOrder)
{
    // Paused: nothing at all.
    Handler xHandler(11, false);
    // A time step of zero counts as paused. The facts say prone, which would give 2, so a state
    // still at 0 shows the update was skipped.
    xHandler.Update(false, AI(ZT_ACTORSTANCE_PRONE), 0.0f);
    EXPECT_EQ(xHandler.GetMovementState(), 0);
    EXPECT_FALSE(xHandler.GetFlags() & Handler::kucFlagUpdated);
    // Living: the state follows; the timed value runs down and clears.
    xHandler.SetTimedValue(5, 0.05f);
    // The first step leaves 0.05 - 0.03 = 0.02 s, so the value 5 survives; the second takes the
    // time below zero and resets the value to 0.
    xHandler.Update(false, AI(ZT_ACTORSTANCE_PRONE), 0.03f);
    EXPECT_EQ(xHandler.GetMovementState(), 2);
    EXPECT_TRUE(xHandler.GetFlags() & Handler::kucFlagUpdated);
    EXPECT_EQ(xHandler.GetTimedValue(), 5u);
    xHandler.Update(false, AI(ZT_ACTORSTANCE_PRONE), 0.03f);
    EXPECT_EQ(xHandler.GetTimedValue(), 0u);
    // Suspended or dead: no state update.
    xHandler.SetSuspended(true);
    xHandler.Update(false, AI(), 0.03f);
    EXPECT_EQ(xHandler.GetMovementState(), 2);
    // Suspension lasts until it is switched off, so it is cleared here to let the dead case be
    // tested alone.
    xHandler.SetSuspended(false);
    Facts xDead = AI();
    xDead.bDead = true;
    // Update() skips the state update for a dead actor altogether, unlike a direct
    // UpdateAnimationState() call, where the movement state still follows.
    xHandler.Update(false, xDead, 0.03f);
    EXPECT_EQ(xHandler.GetMovementState(), 2);
    // Linked: the state update only.
    xHandler.Update(true, AI(ZT_ACTORSTANCE_INCAPACITATED), 0.03f);
    EXPECT_EQ(xHandler.GetMovementState(), 4);
}
}  // namespace ZT_Actor_AnimationHandler_Test
