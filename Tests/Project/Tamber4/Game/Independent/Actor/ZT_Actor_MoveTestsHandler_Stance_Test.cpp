// The move-tests handler's stance and prone tests on a small world:
// standing up under a ledge, rising from prone under a ceiling, lying down
// against walls and over holes, and turning while prone.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"

#include <cmath>
#include <functional>

namespace ZT_Actor_MoveTestsHandler_Stance_Test
{
typedef ZT_Actor_MoveTestsHandler Handler;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

void AddBoxes(World& rxWorld)
{
    rxWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    rxWorld.SetBox(Handler::kuPlayerCrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    rxWorld.SetBox(Handler::kuProneBox, {{-0.35f, -0.5f, -1.0f}, {0.35f, 0.0f, 1.0f}});
}

Handler MakeHandler(int eStance)
{
    Handler xHandler;
    Handler::ActorFrame xFrame;
    xFrame.eStance = eStance;
    xHandler.SetActorFrame(xFrame);
    return xHandler;
}

TEST(ZT_Actor_MoveTestsHandler_Stance, StandingUpNeedsTheSpaceAbove)
{
    // A ledge whose underside is fLedge above the feet.
    struct Case
    {
        float fLedge;
        bool bStand;
        bool bRiseToStand;
        bool bRiseToCrouch;
    };
    Case const axCases[] = {
        {1.5f, false, false, true},   // standing reaches 1.8
        {1.9f, true, true, true},
        {1.3f, false, false, false},  // not even room to crouch
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        AddBoxes(xWorld);
        xWorld.AddFloor();
        xWorld.Add({-2.0f, -3.0f, -2.0f}, {2.0f, -rxCase.fLedge, 2.0f});
        Handler const xHandler = MakeHandler(ZT_ACTORSTANCE_CROUCHING);
        EXPECT_TRUE(Handler::CanDoStandToCrouch());
        EXPECT_EQ(rxCase.bStand, xHandler.CanDoCrouchToStand()) << rxCase.fLedge;
        EXPECT_EQ(rxCase.bRiseToStand, xHandler.CanDoProneToCrouchOrStand(true)) << rxCase.fLedge;
        EXPECT_EQ(rxCase.bRiseToCrouch, xHandler.CanDoProneToCrouchOrStand(false)) << rxCase.fLedge;
    }
    // Another actor stops a rise from prone (actors are tested) but not
    // standing up from a crouch; without the boxes nothing is allowed.
    World xWorld;
    AddBoxes(xWorld);
    xWorld.AddFloor();
    World::Block& rxActor = xWorld.Add({-0.2f, -1.8f, 0.1f}, {0.2f, -0.9f, 0.5f});
    rxActor.bActor = true;
    Handler const xHandler = MakeHandler(ZT_ACTORSTANCE_CROUCHING);
    EXPECT_TRUE(xHandler.CanDoCrouchToStand());
    EXPECT_FALSE(xHandler.CanDoProneToCrouchOrStand(false));
    World xEmpty;
    xEmpty.AddFloor();
    EXPECT_FALSE(MakeHandler(ZT_ACTORSTANCE_CROUCHING).CanDoCrouchToStand());
    EXPECT_FALSE(MakeHandler(ZT_ACTORSTANCE_PRONE).CanDoProneToCrouchOrStand(false));
    EXPECT_FALSE(MakeHandler(ZT_ACTORSTANCE_STANDING).CanLieDown());
}

TEST(ZT_Actor_MoveTestsHandler_Stance, LyingDown)
{
    // The body is 1 m each way from the actor; walls and holes around it.
    struct Case
    {
        char const* szName;
        std::function<void(World&)> fnBuild;
        unsigned int uGroundType;
        bool bLieDown;
    };
    Case const axCases[] = {
        {"open floor", [](World& w) { w.AddFloor(); }, 1, true},
        {"on faces 0x2000", [](World& w) { w.AddFloor(); }, 2, false},
        {"no floor", [](World&) {}, 1, false},
        {"wall at 0.3, room behind", [](World& w) { w.AddFloor(); w.Add({-3, -2, 0.3f}, {3, 0, 0.6f}); }, 1, true},
        {"walls at 0.3 ahead and behind",
         [](World& w) { w.AddFloor(); w.Add({-3, -2, 0.3f}, {3, 0, 0.6f}); w.Add({-3, -2, -0.6f}, {3, 0, -0.3f}); }, 1, false},
        {"wall at 0.3, a hole behind", [](World& w) { w.Add({-20, 0, -0.5f}, {20, 1, 20}); w.Add({-3, -2, 0.3f}, {3, 0, 0.6f}); }, 1,
         false},
        {"open ahead, a hole behind the ankles", [](World& w) { w.Add({-20, 0, -0.95f}, {20, 1, 20}); }, 1, true},
        {"a hole under an elbow", [](World& w) { w.Add({-20, 0, -20}, {20, 1, 0.7f}); w.Add({-20, 0, 0.9f}, {20, 1, 20}); }, 1, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        AddBoxes(xWorld);
        rxCase.fnBuild(xWorld);
        Handler xHandler;
        Handler::ActorFrame xFrame;
        xFrame.eStance = ZT_ACTORSTANCE_CROUCHING;
        xFrame.uGroundType = rxCase.uGroundType;
        xHandler.SetActorFrame(xFrame);
        EXPECT_EQ(rxCase.bLieDown, xHandler.CanLieDown()) << rxCase.szName;
    }

    // Incapacitated: no limb probes, so the hole under an elbow is no bar.
    World xWorld;
    AddBoxes(xWorld);
    xWorld.Add({-20, 0, -20}, {20, 1, 0.7f});
    xWorld.Add({-20, 0, 0.9f}, {20, 1, 20});
    Handler xHandler = MakeHandler(ZT_ACTORSTANCE_STANDING);
    EXPECT_TRUE(xHandler.CanLieDownIncapacitated());
    Handler::ActorFrame xFrame = xHandler.GetActorFrame();
    xFrame.uGroundType = 2;
    xHandler.SetActorFrame(xFrame);
    EXPECT_FALSE(xHandler.CanLieDownIncapacitated());
}

TEST(ZT_Actor_MoveTestsHandler_Stance, ProneCollisionTestGivesTheBlockedLength)
{
    World xWorld;
    AddBoxes(xWorld);
    xWorld.AddFloor();
    xWorld.Add({-3, -2, 0.7f}, {3, 0, 1.0f});
    Handler const xHandler = MakeHandler(ZT_ACTORSTANCE_PRONE);
    // The 0.1 cube's front meets the wall after 0.6 of the 1.0.
    EXPECT_NEAR(0.4f, xHandler.ProneCollisionTest(ZT_ACTORSTANCE_PRONE, 1.0f, {0, 0, 1}), 1e-4f);
    EXPECT_EQ(0.0f, xHandler.ProneCollisionTest(ZT_ACTORSTANCE_PRONE, 0.5f, {0, 0, 1}));
    EXPECT_EQ(0.0f, xHandler.ProneCollisionTest(ZT_ACTORSTANCE_PRONE, 3.0f, {0, 0, -1}));
}

TEST(ZT_Actor_MoveTestsHandler_Stance, ProneFloorWalk)
{
    World xWorld;
    xWorld.Add({-20, 0, -20}, {20, 1, 1.0f});
    Tolva_Vector_3 xGround;
    float fUnverified = -1.0f;
    // 2 m: five steps of 0.4; the floor ends at 1.0, so the third step
    // fails and three steps (1.2) are left unverified.
    EXPECT_FALSE(Handler::ProneFloorVerification({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0, -1, xGround, 2.0f, fUnverified));
    EXPECT_NEAR(1.2f, fUnverified, 1e-4f);
    xGround = Tolva_Vector_3();
    EXPECT_TRUE(Handler::ProneFloorVerification({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0, -1, xGround, 0.8f, fUnverified));
    EXPECT_EQ(0.0f, fUnverified);
    // Two level steps: the ground normals summed point up.
    EXPECT_NEAR(-2.0f, xGround.y, 1e-4f);
    // Short lengths still take two steps.
    EXPECT_TRUE(Handler::ProneFloorVerification({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0, -1, xGround, 0.1f, fUnverified));
}

TEST(ZT_Actor_MoveTestsHandler_Stance, ProneTurns)
{
    // A corridor 0.8 wide along z: lying along it is fine, across it not.
    struct Case
    {
        char const* szName;
        float fHalfWidth;
        float fAngle;
        bool bValid;
    };
    Case const axCases[] = {
        {"open, no turn", 5.0f, 0.0f, true},
        {"open, quarter turn", 5.0f, 1.5707963f, true},
        {"corridor, no turn", 0.4f, 0.0f, true},
        {"corridor, quarter turn", 0.4f, 1.5707963f, false},
        {"corridor, a small turn swings both ends into the walls", 0.4f, 0.2f, false},
        {"wide corridor, small turn", 0.7f, 0.2f, true},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        AddBoxes(xWorld);
        xWorld.AddFloor();
        xWorld.Add({rxCase.fHalfWidth, -2, -5}, {rxCase.fHalfWidth + 0.3f, 0, 5});
        xWorld.Add({-rxCase.fHalfWidth - 0.3f, -2, -5}, {-rxCase.fHalfWidth, 0, 5});
        Handler xHandler = MakeHandler(ZT_ACTORSTANCE_PRONE);
        EXPECT_EQ(rxCase.bValid, xHandler.IsProneTargetOrientationValid(Tolva_Matrix_3x3(), rxCase.fAngle)) << rxCase.szName;
    }
    // Ground under every corner of the body.
    World xWorld;
    AddBoxes(xWorld);
    xWorld.Add({-20, 0, -20}, {20, 1, 0.7f});
    Handler const xHandler = MakeHandler(ZT_ACTORSTANCE_PRONE);
    EXPECT_FALSE(xHandler.BasicProneFloorVerification(Tolva_Matrix_3x3()));
    xWorld.Add({-20, 0, 0.7f}, {20, 1, 20});
    EXPECT_TRUE(xHandler.BasicProneFloorVerification(Tolva_Matrix_3x3()));
}
}  // namespace ZT_Actor_MoveTestsHandler_Stance_Test
