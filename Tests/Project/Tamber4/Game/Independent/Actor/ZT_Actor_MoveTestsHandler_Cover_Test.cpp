// The move-tests handler's cover tests on a small world: the wall chosen,
// the cover states by stance, wall height and facing, corners and the
// emerge angles, windows, and the emerge-position queries.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"

#include <cmath>

namespace ZT_Actor_MoveTestsHandler_Cover_Test
{
typedef ZT_Actor_MoveTestsHandler Handler;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

Tolva_Vector_3 Unit(float x, float z)
{
    Tolva_Vector_3 v(x, 0.0f, z);
    v.Normalise();
    return v;
}

// The actor stands at the origin; the wall's face is 0.6 ahead along +z
// (its normal (0, 0, -1): right as seen facing it is +x), from x = -3 to
// fRightEnd, fHeight tall and 0.4 thick.
struct Scene
{
    World xWorld;
    Handler xHandler;
    Handler::ActorFrame xFrame;
    Handler::CoverFacts xFacts;
    Handler::CoverResult xResult;

    explicit Scene(float fHeight, float fRightEnd = 3.0f, bool bEmergeBox = true)
    {
        xWorld.AddFloor();
        xWorld.Add({-3.0f, -fHeight, 0.6f}, {fRightEnd, 0.0f, 1.0f});
        if (bEmergeBox)
            xWorld.SetBox(Handler::kuEmergeBoxBlueprint, {{-0.3f, -1.0f, -0.3f}, {0.3f, -0.05f, 0.3f}});
        xFrame.eStance = ZT_ACTORSTANCE_CROUCHING;
        xFrame.xActorForward = Tolva_Vector_3(1.0f, 0.0f, 0.0f);   // along the wall, to its right
        Look(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
    void Look(Tolva_Vector_3 const& rxCamera)
    {
        xFrame.xCameraForward = rxCamera;
        xFacts.xCurrentCameraForward = rxCamera;
    }
    unsigned int Run()
    {
        xHandler.SetActorFrame(xFrame);
        xHandler.UpdateCoverState(xFacts, xResult);
        return xResult.uCoverState;
    }
};

TEST(ZT_Actor_MoveTestsHandler_Cover, StatesByStanceWallAndFacing)
{
    struct Case
    {
        char const* szName;
        float fHeight;
        int eStance;
        Tolva_Vector_3 xForward;
        bool bCoverHold;
        unsigned int uState;
    };
    Case const axCases[] = {
        {"prone at a high wall", 2.0f, ZT_ACTORSTANCE_PRONE, {1, 0, 0}, false, COVER_STATE_NONE},
        {"prone holding cover", 2.0f, ZT_ACTORSTANCE_PRONE, {1, 0, 0}, true, COVER_STATE_NONE},
        {"standing at a high wall", 2.0f, ZT_ACTORSTANCE_STANDING, {1, 0, 0}, false, COVER_STATE_NONE},
        {"crouching at a low wall", 0.8f, ZT_ACTORSTANCE_CROUCHING, {1, 0, 0}, false, COVER_STATE_LOW},
        {"crouching at a high wall facing right", 2.0f, ZT_ACTORSTANCE_CROUCHING, {1, 0, 0}, false, COVER_STATE_HIGH_FACING_RIGHT},
        {"crouching at a high wall facing left", 2.0f, ZT_ACTORSTANCE_CROUCHING, {-1, 0, 0}, false, COVER_STATE_HIGH_FACING_LEFT},
    };
    for (Case const& rxCase : axCases)
    {
        Scene xScene(rxCase.fHeight);
        xScene.xFrame.eStance = rxCase.eStance;
        xScene.xFrame.xActorForward = rxCase.xForward;
        xScene.xFacts.bCoverHold = rxCase.bCoverHold;
        EXPECT_EQ(rxCase.uState, xScene.Run()) << rxCase.szName;
        EXPECT_FALSE(xScene.xResult.bEmergeLeft || xScene.xResult.bEmergeRight) << rxCase.szName;
        bool const bWall = rxCase.eStance != ZT_ACTORSTANCE_PRONE;
        EXPECT_EQ(bWall, xScene.xHandler.GetCoverNormal().z < -0.99f) << rxCase.szName;
    }

    // No wall: crouching holding cover stays low, otherwise none.
    for (bool bHold : {false, true})
    {
        Scene xScene(2.0f);
        xScene.xFrame.xPosition = Tolva_Vector_3(0.0f, 0.0f, -5.0f);
        xScene.xFacts.bCoverHold = bHold;
        EXPECT_EQ(bHold ? COVER_STATE_LOW : COVER_STATE_NONE, xScene.Run()) << bHold;
        EXPECT_EQ(0.0f, xScene.xHandler.GetCoverNormal().MagnitudeSqd());
    }

    // What keeps the search from running: the state becomes none.
    for (int iBlock = 0; iBlock < 5; ++iBlock)
    {
        Scene xScene(2.0f);
        xScene.xFacts.bUsesTurret = iBlock == 0;
        xScene.xFacts.bCoverSuppressed = iBlock == 1;
        xScene.xFacts.bCarryingBody = iBlock == 2;
        xScene.xFacts.bTraversing = iBlock == 3;
        xScene.xFacts.bCoverLock = iBlock == 4;
        EXPECT_EQ(COVER_STATE_NONE, xScene.Run()) << iBlock;
    }
    // Aiming keeps a held state's search going, but starts none.
    Scene xAiming(2.0f);
    xAiming.xFacts.bItemAimed = true;
    EXPECT_EQ(COVER_STATE_NONE, xAiming.Run());
    xAiming.xFacts.uCoverState = COVER_STATE_HIGH_FACING_RIGHT;
    EXPECT_EQ(COVER_STATE_HIGH_FACING_RIGHT, xAiming.Run());
}

TEST(ZT_Actor_MoveTestsHandler_Cover, EmergedOrEmergingKeepsTheState)
{
    Scene xScene(2.0f);
    xScene.xFacts.uCoverState = COVER_STATE_END_LEFT;
    xScene.xFacts.bEmerged = true;
    xScene.xFrame.xPosition = Tolva_Vector_3(0.0f, 0.0f, -5.0f);   // no wall: nothing is looked for
    xScene.Run();
    EXPECT_TRUE(xScene.xResult.bUnchanged);
    EXPECT_EQ(Handler::MOVE_COVER_EMERGE, xScene.xHandler.GetSlot(Handler::ACTIVATION_COVER).eMove);
    xScene.xFacts.bEmerging = true;
    xScene.Run();
    EXPECT_TRUE(xScene.xResult.bUnchanged);
    EXPECT_EQ(Handler::MOVE_NONE, xScene.xHandler.GetSlot(Handler::ACTIVATION_COVER).eMove);
}

TEST(ZT_Actor_MoveTestsHandler_Cover, CornerNeedsTheCameraIntoTheWall)
{
    // The wall ends 0.9 to the right; the actor faces along it that way.
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xCamera;
        bool bEndOfCover;
        unsigned int uState;
        bool bEmerge;
    };
    Case const axCases[] = {
        {"into the wall, toward the open side", Unit(0.5f, 1.0f), false, COVER_STATE_END_RIGHT, true},
        {"into the wall, straight", Unit(0.0f, 1.0f), false, COVER_STATE_END_RIGHT, false},   // the blind side's 0 degrees
        {"along the wall", Unit(1.0f, 0.2f), false, COVER_STATE_END_RIGHT, false},
        {"away from the wall", Unit(0.5f, -1.0f), false, COVER_STATE_HIGH_FACING_RIGHT, false},
        {"into the wall at the end of cover", Unit(0.5f, 1.0f), true, COVER_STATE_END_RIGHT, true},
    };
    for (Case const& rxCase : axCases)
    {
        Scene xScene(2.0f, 0.9f);
        xScene.Look(rxCase.xCamera);
        xScene.xFacts.bEndOfCover = rxCase.bEndOfCover;
        EXPECT_EQ(rxCase.uState, xScene.Run()) << rxCase.szName;
        EXPECT_EQ(rxCase.bEmerge, xScene.xResult.bEmergeRight) << rxCase.szName;
        EXPECT_FALSE(xScene.xResult.bEmergeLeft) << rxCase.szName;
        EXPECT_TRUE(xScene.xHandler.IsEmergePositionValid()) << rxCase.szName;
        EXPECT_EQ(rxCase.bEmerge, xScene.xHandler.GetSlot(Handler::ACTIVATION_COVER).eMove == Handler::MOVE_COVER_EMERGE)
            << rxCase.szName;
    }

    // Mirrored: the wall ends 0.9 to the left and the actor faces left.
    World xWorld;
    xWorld.AddFloor();
    xWorld.Add({-0.9f, -2.0f, 0.6f}, {3.0f, 0.0f, 1.0f});
    xWorld.SetBox(Handler::kuEmergeBoxBlueprint, {{-0.3f, -1.0f, -0.3f}, {0.3f, -0.05f, 0.3f}});
    Handler xHandler;
    Handler::ActorFrame xFrame;
    xFrame.eStance = ZT_ACTORSTANCE_CROUCHING;
    xFrame.xActorForward = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    xFrame.xCameraForward = Unit(-0.5f, 1.0f);
    xHandler.SetActorFrame(xFrame);
    Handler::CoverFacts xFacts;
    xFacts.xCurrentCameraForward = xFrame.xCameraForward;
    Handler::CoverResult xResult;
    xHandler.UpdateCoverState(xFacts, xResult);
    EXPECT_EQ(COVER_STATE_END_LEFT, xResult.uCoverState);
    EXPECT_TRUE(xResult.bEmergeLeft);
    // The emerge position lies 0.8 back from the end, 0.482 out from the
    // wall; facing left, it lies ahead along the actor's side.
    EXPECT_NEAR(0.1f, xHandler.GetCoverMovementRelativeDistanceToEmergePos(), 0.01f);
    Tolva_Vector_3 xEmerged;
    ASSERT_TRUE(xHandler.GetEmergedPosition(xEmerged, xResult.bEmergeLeft, xResult.bEmergeRight, true));
    // The left offset (-1, 0, 0) in the frame facing the wall is -x.
    EXPECT_NEAR(-0.1f - 1.0f, xEmerged.x, 0.01f);
    EXPECT_NEAR(0.6f - 0.482f, xEmerged.z, 0.01f);
    EXPECT_FALSE(xHandler.GetEmergedPosition(xEmerged, false, false, true));
    EXPECT_FALSE(xHandler.GetEmergedPosition(xEmerged, true, false, false));
}

TEST(ZT_Actor_MoveTestsHandler_Cover, CornerCandidateNeedsRoomFloorAndAirlocks)
{
    struct Case
    {
        char const* szName;
        int iBlock;
    };
    // 0 nothing in the way; 1 an airlock; 2 a post at the corner point;
    // 3 no floor past the corner.
    Case const axCases[] = {{"clear", 0}, {"airlock", 1}, {"post at the corner", 2}, {"no floor", 3}};
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        if (rxCase.iBlock == 3)
            xWorld.Add({-20.0f, 0.0f, -20.0f}, {1.2f, 1.0f, 20.0f});
        else
            xWorld.AddFloor();
        xWorld.Add({-3.0f, -2.0f, 0.6f}, {0.9f, 0.0f, 1.0f});
        if (rxCase.iBlock == 2)
            xWorld.Add({1.6f, -2.0f, 0.5f}, {1.8f, 0.0f, 0.7f});
        // An airlock about the actor whose way out (+x) the corner lies past.
        if (rxCase.iBlock == 1)
            xWorld.AddAirlock({-5.0f, -5.0f, -5.0f}, {1.0f, 5.0f, 5.0f}, {1.0f, 0.0f, 0.0f});
        xWorld.SetBox(Handler::kuEmergeBoxBlueprint, {{-0.3f, -1.0f, -0.3f}, {0.3f, -0.05f, 0.3f}});
        Handler xHandler;
        Handler::ActorFrame xFrame;
        xFrame.eStance = ZT_ACTORSTANCE_CROUCHING;
        xFrame.xActorForward = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xFrame.xCameraForward = Unit(0.5f, 1.0f);
        xHandler.SetActorFrame(xFrame);
        Handler::CoverFacts xFacts;
        xFacts.xCurrentCameraForward = xFrame.xCameraForward;
        Handler::CoverResult xResult;
        xHandler.UpdateCoverState(xFacts, xResult);
        bool const bClear = rxCase.iBlock == 0;
        EXPECT_EQ(bClear ? COVER_STATE_END_RIGHT : COVER_STATE_HIGH_FACING_RIGHT, xResult.uCoverState) << rxCase.szName;
        EXPECT_EQ(bClear, xResult.bEmergeRight) << rxCase.szName;
    }
}

TEST(ZT_Actor_MoveTestsHandler_Cover, NoEmergeBoxNoCorner)
{
    Scene xScene(2.0f, 0.9f, false);
    xScene.Look(Unit(0.5f, 1.0f));
    EXPECT_EQ(COVER_STATE_HIGH_FACING_RIGHT, xScene.Run());
    EXPECT_FALSE(xScene.xHandler.IsEmergePositionValid());
    EXPECT_EQ(999.0f, xScene.xHandler.GetDistanceToEmergePos());
    EXPECT_EQ(999.0f, xScene.xHandler.GetCoverMovementRelativeDistanceToEmergePos());
    Tolva_Vector_3 xEmerged;
    EXPECT_FALSE(xScene.xHandler.GetEmergedPosition(xEmerged, true, true, true));
}

TEST(ZT_Actor_MoveTestsHandler_Cover, WindowAhead)
{
    // A sill 1.0 high (the window's lowest edge), 0.4 deep, open above.
    struct Case
    {
        char const* szName;
        int eStance;
        Tolva_Vector_3 xCamera;
        bool bAtWindow;
    };
    Case const axCases[] = {
        {"crouching, looking in", ZT_ACTORSTANCE_CROUCHING, Unit(0.0f, 1.0f), true},
        {"crouching, looking along", ZT_ACTORSTANCE_CROUCHING, Unit(1.0f, 0.5f), false},
        {"standing, looking in", ZT_ACTORSTANCE_STANDING, Unit(0.0f, 1.0f), false},
    };
    for (Case const& rxCase : axCases)
    {
        Scene xScene(1.0f);
        xScene.xFrame.eStance = rxCase.eStance;
        xScene.Look(rxCase.xCamera);
        unsigned int const uState = xScene.Run();
        EXPECT_TRUE(xScene.xResult.bWindowSpace) << rxCase.szName;
        EXPECT_EQ(rxCase.bAtWindow, xScene.xResult.bAtWindow) << rxCase.szName;
        EXPECT_NEAR(0.6f - 0.75f, xScene.xHandler.GetMeleeWindowDistance(), 0.01f) << rxCase.szName;
        EXPECT_EQ(rxCase.eStance == ZT_ACTORSTANCE_CROUCHING ? COVER_STATE_HIGH_FACING_RIGHT : COVER_STATE_NONE, uState)
            << rxCase.szName;
        Handler::Slot const& rxSlot = xScene.xHandler.GetSlot(Handler::ACTIVATION_COVER);
        EXPECT_EQ(rxCase.bAtWindow, rxSlot.eMove == Handler::MOVE_COVER_EMERGE) << rxCase.szName;
        if (rxCase.bAtWindow)
        {
            // In cover 0.56 from the wall, found 0.25 to the right.
            EXPECT_NEAR(0.25f, rxSlot.xPosition.x, 1e-3f);
            EXPECT_NEAR(0.6f - 0.56f, rxSlot.xPosition.z, 0.01f);
            EXPECT_NEAR(1.0f, rxSlot.xDirection.z, 1e-5f);
        }
        EXPECT_FALSE(xScene.xResult.bAimLimited) << rxCase.szName;
    }

    // Leaving a window tells the actor it has not emerged.
    Scene xLeaving(1.0f);
    xLeaving.xFacts.bAtWindow = true;
    xLeaving.Look(Unit(1.0f, 0.5f));
    xLeaving.Run();
    EXPECT_FALSE(xLeaving.xResult.bAtWindow);
    EXPECT_TRUE(xLeaving.xResult.bTellNotEmerged);

    // With the aim-limit blueprint and a wall just past the window, the
    // cover requester's aim is limited into it.
    Scene xLimited(1.0f);
    xLimited.xWorld.Add({-3.0f, -3.0f, 1.9f}, {3.0f, 0.0f, 2.2f});
    xLimited.xWorld.SetBox(Handler::kuWindowAimBlueprintB, {{-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}});
    xLimited.Run();
    EXPECT_TRUE(xLimited.xResult.bAtWindow);
    EXPECT_TRUE(xLimited.xResult.bAimLimited);
    EXPECT_NEAR(1.0f, xLimited.xResult.xAimDirection.z, 1e-5f);

    // A sill too high for a window (1.3): no window space.
    Scene xHigh(1.3f);
    xHigh.Run();
    EXPECT_FALSE(xHigh.xResult.bWindowSpace);
}

TEST(ZT_Actor_MoveTestsHandler_Cover, WallChoice)
{
    // Walls within the squared-distance threshold (1.75): the one facing
    // the camera most wins, even when another is nearer; with none that
    // close, the nearest wins whatever the camera.
    struct Case
    {
        char const* szName;
        bool bNear;
        Tolva_Vector_3 xCamera;
        Tolva_Vector_3 xNormal;
    };
    Case const axCases[] = {
        {"near, camera at the side wall", true, {1, 0, 0}, {-1, 0, 0}},
        {"near, camera at the front wall", true, {0, 0, 1}, {0, 0, -1}},
        {"far, camera at the side wall", false, {1, 0, 0}, {0, 0, -1}},
        {"far, camera at the front wall", false, {0, 0, 1}, {0, 0, -1}},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.AddFloor();
        if (rxCase.bNear)
        {
            xWorld.Add({-3.0f, -2.0f, 0.3f}, {3.0f, 0.0f, 0.6f});    // front, J 0.09
            xWorld.Add({1.0f, -2.0f, -3.0f}, {1.3f, 0.0f, 0.2f});    // side, J 1.0
        }
        else
        {
            xWorld.Add({-3.0f, -2.0f, 1.35f}, {3.0f, 0.0f, 1.6f});   // front, J 1.82
            xWorld.Add({1.4f, -2.0f, -3.0f}, {1.6f, 0.0f, 1.2f});    // side, J 1.96
        }
        Handler xHandler;
        Handler::ActorFrame xFrame;
        xFrame.eStance = ZT_ACTORSTANCE_STANDING;
        xFrame.xCameraForward = rxCase.xCamera;
        xHandler.SetActorFrame(xFrame);
        ASSERT_TRUE(xHandler.FindCoverNormal()) << rxCase.szName;
        EXPECT_NEAR(rxCase.xNormal.x, xHandler.GetCoverNormal().x, 1e-5f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xNormal.z, xHandler.GetCoverNormal().z, 1e-5f) << rxCase.szName;
    }
}

TEST(ZT_Actor_MoveTestsHandler_Cover, DistanceToWall)
{
    Scene xScene(2.0f);
    xScene.xWorld.SetBox(0xD1FC336Fu, {{-0.3f, -1.8f, -0.3f}, {0.3f, -0.1f, 0.3f}});
    xScene.Run();
    EXPECT_NEAR(0.3f, xScene.xHandler.GetDistanceToWall(true, 0xD1FC336Fu, Tolva_Matrix_3x3()), 1e-4f);
    EXPECT_EQ(999.0f, xScene.xHandler.GetDistanceToWall(false, 0xD1FC336Fu, Tolva_Matrix_3x3()));
    EXPECT_EQ(999.0f, xScene.xHandler.GetDistanceToWall(true, 0x1234u, Tolva_Matrix_3x3()));
}
TEST(ZT_Actor_MoveTestsHandler_Cover, WhatTheProbesCount)
{
    // A 0.5 m block 1 m ahead of the actor, of each kind: what a
    // horizontal probe at 0.25 (DistanceToObject) and a height probe over
    // the block (ObjectHeight, from 1.0 down to 0.2) make of it.
    typedef ZT_Actor_MoveTestsHandler_Probes P;
    struct Case
    {
        char const* szName;
        int eKind;
        uint16_t usPassable;
        bool bIgnoreDynamic;
        bool bIgnoreStatic;
        bool bDistance;
        bool bHeight;
    };
    Case const axCases[] = {
        {"environment", -1, 0, false, false, true, true},
        {"physics object", P::HIT_PHYSICS_OBJECT, 0, false, false, true, true},
        {"physics object, dynamic hits ignored", P::HIT_PHYSICS_OBJECT, 0, true, false, false, true},
        {"physics object, statics ignored", P::HIT_PHYSICS_OBJECT, 0, false, true, true, false},
        {"physics object passable for 0x400", P::HIT_PHYSICS_OBJECT, 0x400, false, false, true, false},
        {"container passable for 0x4000", P::HIT_CONTAINER, 0x4000, false, false, true, false},
        {"container, dynamic hits ignored", P::HIT_CONTAINER, 0, true, false, false, true},
        {"a body of no entity", P::HIT_LOOSE_BODY, 0, false, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        World::Block& rxBlock = xWorld.Add({-1, -0.5f, 1.0f}, {1, 0, 1.5f});
        rxBlock.eKind = rxCase.eKind;
        rxBlock.usPassableFor = rxCase.usPassable;
        Handler xHandler;
        xHandler.SetActorFrame(Handler::ActorFrame());
        float const fDistance = xHandler.DistanceToObject({0, -0.25f, 0}, {0, 0, 1}, 2.0f, nullptr, rxCase.bIgnoreDynamic);
        EXPECT_EQ(rxCase.bDistance, fDistance < 999.0f) << rxCase.szName;
        if (rxCase.bDistance)
        {
            EXPECT_NEAR(0.999f, fDistance, 1e-4f) << rxCase.szName;
        }
        float const fHeight = xHandler.ObjectHeight(1.0f, 0.2f, {0, 0, 1.2f}, rxCase.bIgnoreStatic);
        EXPECT_EQ(rxCase.bHeight, fHeight < 999.0f) << rxCase.szName;
        if (rxCase.bHeight)
        {
            EXPECT_NEAR(0.501f, fHeight, 1e-4f) << rxCase.szName;
        }
    }
}
}  // namespace ZT_Actor_MoveTestsHandler_Cover_Test

namespace ZT_Actor_MoveTestsHandler_Cover_Test
{
// In the frame the threaded step runs the cover update on the actor's facts
// and the main step hands its result to the actor: a crouching actor at the
// low wall is in low cover with the wall's normal; lying down leaves cover.
TEST(ZT_Actor_MoveTestsHandler_Cover, TheFrameAppliesTheCoverStateOnTheMainStep)
{
    Scene xScene(0.8f);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4420);
    Handler xHandler(&xActor);
    Handler::FrameFacts xFacts;
    xFacts.bHasInputHandler = true;
    xFacts.bCoverFacts = true;
    xFacts.xFrame = xScene.xFrame;
    xFacts.xCurrentCameraForward = xScene.xFacts.xCurrentCameraForward;
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    EXPECT_EQ(static_cast<unsigned int>(COVER_STATE_NONE), xActor.GetCoverState());
    xHandler.UpdateMain();
    EXPECT_EQ(static_cast<unsigned int>(COVER_STATE_LOW), xActor.GetCoverState());
    EXPECT_LT(xActor.GetCoverNormal().z, -0.99f);
    EXPECT_FALSE(xActor.GetCoverFlags().bAtWindow);

    xFacts.xFrame.eStance = ZT_ACTORSTANCE_PRONE;
    xFacts.uCoverState = COVER_STATE_LOW;
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    xHandler.UpdateMain();
    EXPECT_EQ(static_cast<unsigned int>(COVER_STATE_NONE), xActor.GetCoverState());
    // Emerged (not at a window), the state is left as it is.
    xActor.SetCoverState(COVER_STATE_LOW);
    xFacts.bEmerged = true;
    xHandler.ThreadedUpdate(xFacts);
    xHandler.UpdateMain();
    EXPECT_EQ(static_cast<unsigned int>(COVER_STATE_LOW), xActor.GetCoverState());
}
} // namespace ZT_Actor_MoveTestsHandler_Cover_Test
