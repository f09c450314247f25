// The move-tests handler's traversal decisions: attractor ranking and reach,
// the vault choice, ladder entry rungs (short ladders, bad steps) and the
// ladder movement's rung steps and height control, the falling backstop and
// the speed a swept move keeps.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"

#include <cmath>
#include <vector>

namespace ZT_Actor_MoveTestsHandler_Traversal_Test
{
typedef ZT_Actor_MoveTestsHandler Handler;

// Between a ladder and a vault, holding context picks the vault and not holding it the ladder,
// whatever the distances. Between two of a kind the nearer wins, and a tie keeps the one found
// first.
TEST(ZT_Actor_MoveTestsHandler_Traversal, ContextHeldPrefersTheVaultOverTheLadder)
{
    // A ladder 0.5 m away and a vault 0.3 m away, found in either order.
    struct Case
    {
        bool bBestIsLadder;
        float fBest;
        bool bNewIsLadder;
        float fNew;
        bool bHeld;
        bool bReplaces;
    };
    // The first two rows are one scene found in both orders: the vault replaces the ladder, and
    // the ladder does not replace the vault, so the vault comes out either way. Rows three and
    // four do the same for the ladder.
    Case const axCases[] = {
        {true, 0.5f, false, 0.3f, true, true},    // held: the vault wins
        {false, 0.3f, true, 0.5f, true, false},
        {true, 0.5f, false, 0.3f, false, false},  // not held: the ladder wins
        {false, 0.3f, true, 0.5f, false, true},
        {true, 0.5f, false, 9.0f, true, true},    // at any distance
        {false, 0.3f, false, 0.2f, true, true},   // one sort: the nearer
        {false, 0.3f, false, 0.4f, false, false},
        {true, 0.3f, true, 0.3f, false, false},
    };
    // The call takes the new attractor before the best one, while a Case lists the best first.
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Handler::ReplacesBestAttractor(rxCase.bNewIsLadder, rxCase.fNew, rxCase.bBestIsLadder, rxCase.fBest, rxCase.bHeld),
                  rxCase.bReplaces)
            << rxCase.bBestIsLadder << " " << rxCase.fBest << " " << rxCase.bNewIsLadder << " " << rxCase.fNew << " " << rxCase.bHeld;
}

TEST(ZT_Actor_MoveTestsHandler_Traversal, ClimbReach)
{
    // SetTuning needs no handler object, so the value would carry over into later tests. Keep the
    // checks below as EXPECT: a failing ASSERT would return before Test_Reset.
    Handler::Tuning xTuning;
    xTuning.fClimbHeight = 3.0f;
    Handler::SetTuning(xTuning);
    // The limit lies a little beyond the tuned height, somewhere between 3.05 and 3.15 for a
    // height of 3, and is the same for both signs.
    EXPECT_FALSE(Handler::IsWithinClimbReach(3.15f));
    EXPECT_FALSE(Handler::IsWithinClimbReach(-3.15f));
    EXPECT_TRUE(Handler::IsWithinClimbReach(3.05f));
    EXPECT_TRUE(Handler::IsWithinClimbReach(-3.05f));
    Handler::Test_Reset();
}

// The rows sit on either side of each border. Heights from 0.8 to 1.1 are accepted, both ends
// included; then the distance of the far side picks the short or the long vault, and a drop of
// more than 1.3 turns either into its falling form.
TEST(ZT_Actor_MoveTestsHandler_Traversal, VaultChoices)
{
    typedef Handler::VaultChoiceInput Input;
    auto Make = [](float fHeight, bool bFar, float fFarDistance, float fDrop) {
        Input xInput;
        xInput.fHeight = fHeight;
        xInput.bHasFarSide = bFar;
        // The input holds the square, so the border rows 0.74 and 0.76 become 0.5476 and 0.5776,
        // and the long vault begins between them.
        xInput.fFarSideDistanceSquared = fFarDistance * fFarDistance;
        xInput.fDrop = fDrop;
        return xInput;
    };
    struct Case
    {
        char const* szName;
        Input xInput;
        Handler::ZT_ACTOR_MOVE eMove;
    };
    // The row without a far side has a drop of 5 and still expects the long vault, not a fall.
    std::vector<Case> axCases = {
        {"too high", Make(1.15f, true, 0.5f, 0.0f), Handler::MOVE_NONE},
        {"too low", Make(0.79f, true, 0.5f, 0.0f), Handler::MOVE_NONE},
        {"lowest", Make(0.8f, true, 0.5f, 0.0f), Handler::MOVE_VAULT},
        {"highest", Make(1.1f, true, 0.5f, 0.0f), Handler::MOVE_VAULT},
        {"no far side", Make(1.0f, false, 0.0f, 5.0f), Handler::MOVE_VAULT_LONG},
        {"far side at 0.74", Make(1.0f, true, 0.74f, 0.0f), Handler::MOVE_VAULT},
        {"far side at 0.76", Make(1.0f, true, 0.76f, 0.0f), Handler::MOVE_VAULT_LONG},
        {"drop 1.3", Make(1.0f, true, 0.5f, 1.3f), Handler::MOVE_VAULT},
        {"drop 1.31", Make(1.0f, true, 0.5f, 1.31f), Handler::MOVE_VAULT_TO_FALL},
        {"long drop", Make(1.0f, true, 0.9f, 2.0f), Handler::MOVE_VAULT_TO_FALL_LONG},
    };
    // xLedge is changed step by step and each push_back stores a copy as it stands, so the order
    // of these lines matters. At a drop of 3.5 the default speed reaches the ledge, while running
    // falls.
    Input xLedge = Make(1.0f, true, 0.5f, 3.5f);
    xLedge.bFarSideIsLedge = true;
    axCases.push_back({"walking onto a ledge", xLedge, Handler::MOVE_VAULT_TO_LEDGE});
    xLedge.uMovementSpeed = ZT_MOVEMENTSPEED_RUN;
    axCases.push_back({"running needs 4.5", xLedge, Handler::MOVE_VAULT_TO_FALL});
    // The speed is still running, so this row checks two things: 4.5 is enough for a runner, and a
    // damage volume does not rule out the vault to a ledge. The next input shows it ruling out a
    // plain vault.
    xLedge.fDrop = 4.5f;
    xLedge.bDamageVolume = true;
    axCases.push_back({"damage volume, ledge", xLedge, Handler::MOVE_VAULT_TO_LEDGE});
    Input xDamage = Make(1.0f, true, 0.5f, 0.0f);
    xDamage.bDamageVolume = true;
    axCases.push_back({"damage volume", xDamage, Handler::MOVE_NONE});
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Handler::ChooseVaultMove(rxCase.xInput), rxCase.eMove) << rxCase.szName;
}

// Sets the kind and the two ends only. The kind fills the whole attractor word with no other bits,
// and as y points down the top has the smaller y.
Tolva_Attractor_Compiled Ladder(unsigned int uKind, Tolva_Vector_3 const& rxBottom, Tolva_Vector_3 const& rxTop)
{
    Tolva_Attractor_Compiled xLadder;
    xLadder.m_uAttractorWord = uKind;
    xLadder.m_xStart = rxBottom;
    xLadder.m_xEnd = rxTop;
    return xLadder;
}

TEST(ZT_Actor_MoveTestsHandler_Traversal, LadderEntryRungsStayOnTheLadder)
{
    Handler::LadderEntryData xEntry;
    // A null attractor is refused. xEntry is reused from here on, so the setups whose fields are
    // read next are ASSERT: after a failed one the checks would look at an earlier ladder's
    // values.
    EXPECT_FALSE(Handler::SetupLadderEntry(nullptr, Tolva_Vector_3(), xEntry));

    // A 4 m ladder (y down): five rungs; entering at the bottom starts on
    // rung 0, entering 3 m up is held to the top rung.
    Tolva_Attractor_Compiled const xTall = Ladder(ZT_AttractorKind::kuCylinderLadder, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, -4, 0));
    ASSERT_TRUE(Handler::SetupLadderEntry(&xTall, Tolva_Vector_3(0.3f, 0.0f, 0.2f), xEntry));
    EXPECT_EQ(5, xEntry.iRungCount);
    EXPECT_EQ(0, xEntry.iStartingRung);
    EXPECT_EQ(ZT_LADDER_CYLINDER, xEntry.eLadderType);
    EXPECT_FLOAT_EQ(0.3f, xEntry.xEntryPosition.x);   // a vertical ladder: no projection
    ASSERT_TRUE(Handler::SetupLadderEntry(&xTall, Tolva_Vector_3(0.0f, -3.0f, 0.0f), xEntry));
    EXPECT_EQ(4, xEntry.iStartingRung);

    // A ladder shorter than its bottom and top distances: one rung, started
    // on it from any height.
    Tolva_Attractor_Compiled const xShort = Ladder(ZT_AttractorKind::kuCylinderLadder, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, -1, 0));
    // At the foot, just below the top, far above the top and below the foot.
    for (float fY : {0.0f, -0.9f, -5.0f, 3.0f})
    {
        ASSERT_TRUE(Handler::SetupLadderEntry(&xShort, Tolva_Vector_3(0.0f, fY, 0.0f), xEntry));
        EXPECT_EQ(1, xEntry.iRungCount) << fY;
        EXPECT_EQ(0, xEntry.iStartingRung) << fY;
    }

    // A tilted ladder puts the entry on its starting rung's height and on
    // its line seen from above.
    Tolva_Attractor_Compiled const xTilted = Ladder(ZT_AttractorKind::kuTiltedLadder, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, -4, 2));
    // The ladder runs along z at x = 0, so seen from above (0.5, 0.6) lands on (0, 0.6). z is not
    // matched to the rung: at the height of rung 2, 1.153 up, the ladder itself is at z = 1.153 /
    // 4 * 2 = 0.577.
    ASSERT_TRUE(Handler::SetupLadderEntry(&xTilted, Tolva_Vector_3(0.5f, -1.2f, 0.6f), xEntry));
    EXPECT_EQ(ZT_LADDER_TILTED, xEntry.eLadderType);
    EXPECT_EQ(2, xEntry.iStartingRung);   // (1.2 - 0.375) / 0.389 = 2.1
    EXPECT_NEAR(-0.375f - 2 * 0.389f, xEntry.xEntryPosition.y, 1e-5f);
    EXPECT_NEAR(0.0f, xEntry.xEntryPosition.x, 1e-5f);
    EXPECT_NEAR(0.6f, xEntry.xEntryPosition.z, 1e-5f);

    // A step of 0 or less is refused.
    for (float fStep : {0.0f, -0.389f})
    {
        // The starting rung comes from a division by the step, so 0 has no answer and a negative
        // step would number the rungs the wrong way. The cylinder's entry is the one to change
        // because xTall is a cylinder ladder.
        Handler::Tuning xTuning;
        xTuning.afLadderSingleStepDistances[ZT_LADDER_CYLINDER] = fStep;
        Handler::SetTuning(xTuning);
        EXPECT_FALSE(Handler::SetupLadderEntry(&xTall, Tolva_Vector_3(), xEntry)) << fStep;
        Handler::Test_Reset();
    }
}

TEST(ZT_Actor_MoveTestsHandler_Traversal, RungStepsStayInRange)
{
    struct Case
    {
        int iRung, iCount;
        bool bUp;
        int iExpected;
    };
    // The step is taken before the range is applied. 9 of 5 going down becomes 8 and is held to 4;
    // holding it first would give 3. In the same way -3 going up becomes -2 and then 0, not 1. A
    // ladder without rungs gives 0.
    Case const axCases[] = {{0, 5, false, 0}, {4, 5, true, 4}, {2, 5, true, 3}, {2, 5, false, 1},
                            {0, 1, true, 0},  {0, 0, true, 0}, {9, 5, false, 4}, {-3, 5, true, 0}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Handler::StepLadderRung(rxCase.iRung, rxCase.iCount, rxCase.bUp), rxCase.iExpected)
            << rxCase.iRung << "/" << rxCase.iCount << " " << rxCase.bUp;
}

TEST(ZT_Actor_MoveTestsHandler_Traversal, LadderHeightControl)
{
    float const fDt = 0.1f;
    // Cylinder: within |v| dt, or against v, v becomes e / dt; paused or
    // standing still, nothing.
    EXPECT_FLOAT_EQ(0.5f, Handler::CylinderLadderVerticalCorrection(1.0f, 0.05f, fDt));
    // The error points against the speed, so it is closed in one frame, -0.2 / 0.1 = -2, although
    // 0.2 is more than the 0.1 covered at speed 1.
    EXPECT_FLOAT_EQ(-2.0f, Handler::CylinderLadderVerticalCorrection(1.0f, -0.2f, fDt));
    // Ahead and out of reach for this frame, so the speed is kept.
    EXPECT_FLOAT_EQ(1.0f, Handler::CylinderLadderVerticalCorrection(1.0f, 3.0f, fDt));
    EXPECT_FLOAT_EQ(1.0f, Handler::CylinderLadderVerticalCorrection(1.0f, -0.2f, 0.0f));
    EXPECT_FLOAT_EQ(0.0f, Handler::CylinderLadderVerticalCorrection(0.0f, -0.2f, fDt));
    // Tilted: e / dt added within dt metres, else 1 m/s toward it.
    EXPECT_FLOAT_EQ(1.5f, Handler::TiltedLadderVerticalCorrection(1.0f, 0.05f, fDt));
    // 2 is beyond the 0.1 limit, so 1 m/s toward it gives 1 - 1 = 0. The line above is within it:
    // 1 + 0.05 / 0.1 = 1.5.
    EXPECT_FLOAT_EQ(0.0f, Handler::TiltedLadderVerticalCorrection(1.0f, -2.0f, fDt));
    EXPECT_FLOAT_EQ(1.0f, Handler::TiltedLadderVerticalCorrection(1.0f, 0.05f, 0.0f));
    // A tiny error is left alone. Adding e / dt = 1e-6 would fail here, as EXPECT_FLOAT_EQ allows
    // only 4 units in the last place, about 5e-7 near 1.
    EXPECT_FLOAT_EQ(1.0f, Handler::TiltedLadderVerticalCorrection(1.0f, 1e-7f, fDt));
}
TEST(ZT_Actor_MoveTestsHandler_Traversal, AStalledFallLands)
{
    // Falling 1 m/s: never lands; stuck on a ledge lip: lands at the first
    // due sample after it stalls.
    Handler::FallingBackstop xBackstop;
    float fY = 0.0f;
    for (int iFrame = 0; iFrame < 100; ++iFrame)
    {
        float const fNow = 10.0f + 0.05f * static_cast<float>(iFrame);
        fY += 0.05f;
        ASSERT_FALSE(xBackstop.Update(fNow, fY)) << iFrame;
    }
    // Carries on from the last falling frame at 14.95 without a gap, so the sampling runs on. From
    // here the height stays the same.
    float const fStalledAt = 10.0f + 0.05f * 100.0f;
    int iLandedFrame = -1;
    for (int iFrame = 0; iFrame < 20 && iLandedFrame < 0; ++iFrame)
        if (xBackstop.Update(fStalledAt + 0.05f * static_cast<float>(iFrame), fY + 0.01f))
            iLandedFrame = iFrame;
    ASSERT_GE(iLandedFrame, 0);
    // Frame 6 is 0.3 s after the stall. The first sample due may still span some of the real fall,
    // which is why a second one is allowed for.
    EXPECT_LE(iLandedFrame, 6);   // within two sample intervals
    // Reset restarts the sampling: the first call only records.
    xBackstop.Reset();
    EXPECT_FALSE(xBackstop.Update(50.0f, fY));
    EXPECT_TRUE(xBackstop.Update(50.3f, fY));
}

// Each row gives the machine one set of facts and checks the state it moves to, whether the frame
// ends there and which prompt shows. The state alone does not tell the rest: a playing entry stays
// in state 1 and still ends the frame.
TEST(ZT_Actor_MoveTestsHandler_Traversal, TheStateMachineByStateAndFacts)
{
    typedef Handler::TraversalFacts F;
    struct Case
    {
        char const* szName;
        F xFacts;
        int eState;
        bool bEndFrame;
        int iPrompt;
    };
    // The attractor is usable unless a row says otherwise. fnSet runs last, so the rows with the
    // attractor gone can take that back.
    auto const Facts = [](int eState, auto&& fnSet) {
        F xFacts;
        xFacts.eState = eState;
        xFacts.bAttractorUsable = true;
        fnSet(xFacts);
        return xFacts;
    };
    auto const None = [](F&) {};
    // Some rows fix which fact wins. While hanging, bBlocked holds the state even with context
    // pressed, and a drop pressed together with a climb drops (8). An entry without room to hang
    // depends on where it came from: 1 goes on to 3, or to 5 on a vault ledge, 6 goes to 8, and 18
    // hangs anyway.
    Case const axCases[] = {
        {"on the ground", Facts(0, None), 0, false, -1},
        {"landing", Facts(12, None), 12, false, -1},
        {"landed", Facts(12, [](F& x) { x.bLandingEnded = true; }), 0, true, -1},
        {"entry playing", Facts(1, None), 1, true, -1},
        {"entry to hang", Facts(1, [](F& x) { x.bEntryComplete = true; }), 2, true, -1},
        {"entry, no hang room", Facts(1, [](F& x) { x.bEntryComplete = true; x.bCanHang = false; }), 3, true, -1},
        {"entry, no hang room, vault ledge",
         Facts(1, [](F& x) { x.bEntryComplete = x.bAttractorIsVaultLedge = true; x.bCanHang = false; }), 5, true, -1},
        {"step-down entry, no hang room", Facts(6, [](F& x) { x.bEntryComplete = true; x.bCanHang = false; }), 8, true, -1},
        {"ladder-to-ledge entry, no hang room", Facts(18, [](F& x) { x.bEntryComplete = true; x.bCanHang = false; }), 2, true, -1},
        {"hanging, attractor gone", Facts(2, [](F& x) { x.bAttractorUsable = false; }), 8, true, -1},
        {"hanging, blocked", Facts(2, [](F& x) { x.bBlocked = x.bCanExit = x.bContextPressed = true; }), 2, false, -1},
        {"hanging, room, no drop", Facts(2, [](F& x) { x.bCanExit = x.bNoDrop = true; }), 2, false, 3},
        {"hanging, room", Facts(2, [](F& x) { x.bCanExit = true; }), 2, false, 35},
        {"hanging, climb", Facts(2, [](F& x) { x.bCanExit = x.bContextPressed = true; }), 3, true, 35},
        {"hanging, climb onto a vault ledge",
         Facts(2, [](F& x) { x.bCanExit = x.bContextPressed = x.bNoDrop = x.bAttractorIsVaultLedge = true; }), 5, true, 3},
        {"hanging, climb and drop", Facts(2, [](F& x) { x.bCanExit = x.bContextPressed = x.bDropPressed = true; }), 8, true, 35},
        {"hanging, exit blocked, climb", Facts(2, [](F& x) { x.bContextPressed = x.bNoDrop = true; }), 2, false, -1},
        {"hanging, exit blocked, drop", Facts(2, [](F& x) { x.bDropPressed = true; }), 8, true, 35},
        {"dropping, sequence on", Facts(8, [](F& x) { x.bFallSequenceActive = true; }), 8, true, -1},
        {"ladder entry running", Facts(13, [](F& x) { x.bLadderEntryRunning = true; }), 13, true, -1},
        {"ladder entry done", Facts(16, None), 14, true, -1},
        {"on a ladder", Facts(14, [](F& x) { x.bDropPrompt = true; }), 14, false, 35},
        {"on a ladder, let go", Facts(14, [](F& x) { x.bDropPressed = true; }), 8, true, -1},
        {"on a ladder, no drop", Facts(14, [](F& x) { x.bDropPressed = x.bNoDrop = x.bDropPrompt = true; }), 14, true, -1},
        {"on a ladder, attractor gone", Facts(14, [](F& x) { x.bAttractorUsable = false; }), 8, true, -1},
        {"ladder melee over", Facts(20, [](F& x) { x.bAttractorIsLadder = true; }), 14, true, -1},
        {"ledge melee over", Facts(20, None), 2, true, -1},
        {"melee on", Facts(20, [](F& x) { x.bMeleeRunning = true; }), 20, true, -1},
        {"climbing", Facts(3, None), 3, true, -1},
        {"climbed", Facts(3, [](F& x) { x.bSequenceEnded = true; }), 0, true, -1},
    };
    for (Case const& rxCase : axCases)
    {
        // A new handler for each row, because the falling backstop is kept between steps and could
        // carry one row's sampling into the next.
        Handler xHandler;
        Handler::TraversalStep const xStep = xHandler.StepObstacleTraversal(rxCase.xFacts);
        EXPECT_EQ(xStep.eState, rxCase.eState) << rxCase.szName;
        // Worked out from the two states, so a row cannot contradict itself.
        EXPECT_EQ(xStep.bChanged, rxCase.eState != rxCase.xFacts.eState) << rxCase.szName;
        EXPECT_EQ(xStep.bEndFrame, rxCase.bEndFrame) << rxCase.szName;
        EXPECT_EQ(xStep.iPrompt, rxCase.iPrompt) << rxCase.szName;
    }
    // The falls: without a fall sequence a drop or a leap falls at once, the
    // leap with the late grab; a hang with its exit blocked clears the
    // context slot; entries refresh the neighbours.
    Handler xHandler;
    for (int eState : {8, 10, 21, 23})
    {
        Handler::TraversalStep const xStep = xHandler.StepObstacleTraversal(Facts(eState, None));
        EXPECT_TRUE(xStep.bBeginFalling) << eState;
        EXPECT_EQ(xStep.bDelayedGrab, eState == 10) << eState;
    }
    EXPECT_FALSE(xHandler.StepObstacleTraversal(Facts(8, [](F& x) { x.bFallSequenceActive = true; })).bBeginFalling);
    // With a fall sequence the drop waits, as the line above shows, and falls once the sequence
    // has ended.
    EXPECT_TRUE(xHandler.StepObstacleTraversal(Facts(8, [](F& x) { x.bFallSequenceActive = x.bSequenceEnded = true; })).bBeginFalling);
    EXPECT_TRUE(xHandler.StepObstacleTraversal(Facts(2, None)).bClearContextSlot);
    EXPECT_TRUE(xHandler.StepObstacleTraversal(Facts(4, [](F& x) { x.bEntryComplete = true; })).bRefreshAdjacency);
}

// State 11 feeds the backstop with fNow and fBodyY, and a step in another state resets it, so a
// later fall does not start from an old sample.
TEST(ZT_Actor_MoveTestsHandler_Traversal, TheMachineLandsAStalledFallAndResetsTheBackstopElsewhere)
{
    Handler xHandler;
    Handler::TraversalFacts xFalling;
    xFalling.eState = 11;
    xFalling.fNow = 1.0f;
    xFalling.fBodyY = 0.0f;
    EXPECT_EQ(xHandler.StepObstacleTraversal(xFalling).eState, 11);
    // A time above 0 shows that the first falling step has recorded a sample; the reset below is
    // seen as a negative time.
    EXPECT_GT(xHandler.GetFallingBackstop().fNextSampleTime, 0.0f);
    // Any other state resets the sampling.
    Handler::TraversalFacts xGround;
    EXPECT_FALSE(xHandler.StepObstacleTraversal(xGround).bEndFrame);
    EXPECT_LT(xHandler.GetFallingBackstop().fNextSampleTime, 0.0f);
    // Falling again, stuck: lands at the next due sample and ends the frame.
    xHandler.StepObstacleTraversal(xFalling);
    // The step before this recorded height 0 at 1.0. By 1.3 the body has moved only 0.01, about
    // 0.03 m/s, so the sample counts as stalled. The landing frame still reports bFallingUpdate.
    xFalling.fNow = 1.3f;
    xFalling.fBodyY = 0.01f;
    Handler::TraversalStep const xStep = xHandler.StepObstacleTraversal(xFalling);
    EXPECT_EQ(xStep.eState, 12);
    EXPECT_TRUE(xStep.bEndFrame);
    EXPECT_TRUE(xStep.bFallingUpdate);
}
}  // namespace ZT_Actor_MoveTestsHandler_Traversal_Test

namespace ZT_Actor_MoveTestsHandler_Limits_Test
{
typedef ZT_Actor_MoveTestsHandler Handler;

// Checks how the point a sweep reached turns into a speed: the full one, a walk or none. Without a
// hit the asked speed is kept and xReached does not matter.
TEST(ZT_Actor_MoveTestsHandler_Limits, MoveInDirectionAfterTheSweep)
{
    Tolva_Vector_3 const xForward(0.0f, 0.0f, 1.0f);
    float const fAt50 = 0.75f;   // reach, along a wall 50 degrees off the direction
    // 0.8726646 is 50 degrees in radians, so this is about (0.575, 0, 0.482): a slide that still
    // gets well ahead.
    Tolva_Vector_3 const xAlong50(std::sin(0.8726646f) * fAt50, 0.0f, std::cos(0.8726646f) * fAt50);
    struct Case
    {
        char const* szName;
        bool bHit;
        Tolva_Vector_3 xReached;
        unsigned int uExpected;
        bool bSlide;
    };
    // The angle off the direction grows from about 8 degrees (grazing, run) over 50 (walk) to 70
    // (idle). The ramp is straight ahead seen from above, yet its rise of 0.6 over 0.5 is also
    // about 50 degrees and gives a walk, so height counts.
    Case const axCases[] = {
        {"free", false, Tolva_Vector_3(), ZT_MOVEMENTSPEED_RUN, false},
        {"wall at right angles", true, Tolva_Vector_3(0.0f, 0.0f, 0.00005f), ZT_MOVEMENTSPEED_IDLE, false},
        {"barely moved ahead", true, Tolva_Vector_3(0.0f, 0.0f, 0.005f), ZT_MOVEMENTSPEED_IDLE, false},
        {"wall at 50 degrees", true, xAlong50, ZT_MOVEMENTSPEED_WALK, true},
        {"wall at 70 degrees", true, Tolva_Vector_3(0.7f, 0.0f, 0.25f), ZT_MOVEMENTSPEED_IDLE, false},
        {"grazing a wall", true, Tolva_Vector_3(0.1f, 0.0f, 0.7f), ZT_MOVEMENTSPEED_RUN, true},
        {"steep ramp", true, Tolva_Vector_3(0.0f, -0.6f, 0.5f), ZT_MOVEMENTSPEED_WALK, true},
        {"straight up", true, Tolva_Vector_3(0.0f, -0.5f, 0.0f), ZT_MOVEMENTSPEED_IDLE, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Values no right answer has: a vector left at (9, 9, 9) is about 15.6 long and fails the
        // unit length check below.
        Tolva_Vector_3 xSlide(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(rxCase.uExpected, Handler::ClassifyMoveInDirection(rxCase.bHit, rxCase.xReached, xForward, ZT_MOVEMENTSPEED_RUN, &xSlide))
            << rxCase.szName;
        if (rxCase.bSlide)
        {
            // The slide direction is flattened and then has length 1, so the steep ramp's rise
            // does not show in it.
            EXPECT_NEAR(1.0f, xSlide.Magnitude(), 1e-5f) << rxCase.szName;
            EXPECT_EQ(0.0f, xSlide.y) << rxCase.szName;
        }
    }
}
}  // namespace ZT_Actor_MoveTestsHandler_Limits_Test
