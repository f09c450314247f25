// The move-tests handler's swept-box movement limit, trap placement and
// the AI's stand test on a small world.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <cmath>
#include <functional>

namespace ZT_Actor_MoveTestsHandler_Placement_Test
{
// Drives the handler's placement and movement queries against small block worlds in which y points
// down, so heights above the floor are negative. Most checks run from tables: a row describes the
// surroundings and the expected answer, and the loop builds a fresh World for it before asking.
// The World is not passed to a query, only set up beforehand in the same scope. Movement and trap
// queries go through a Handler that must first receive an ActorFrame, while the AI stand and
// vehicle queries are static and take just a point.
typedef ZT_Actor_MoveTestsHandler Handler;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

TEST(ZT_Actor_MoveTestsHandler_Placement, MoveInDirectionAgainstWalls)
{
    // 50 degrees in radians, measured from the wall's own line (x) towards the wall (+z); 0.349 in
    // the table is about 20 degrees. The shallower the angle, the more speed is kept: 20 degrees
    // still runs, 50 drops to a walk, and head-on gives idle.
    float const f50 = 0.8726646f;
    struct Case
    {
        char const* szName;
        bool bWall;
        Tolva_Vector_3 xDirection;
        unsigned int uExpected;
        // When false, the slide vector is not checked for that row.
        bool bSlideAlongX;
    };
    Case const axCases[] = {
        {"open", false, {0, 0, 1}, ZT_MOVEMENTSPEED_RUN, false},
        {"wall at right angles", true, {0, 0, 1}, ZT_MOVEMENTSPEED_IDLE, false},
        {"along a wall at 50 degrees", true, {std::cos(f50), 0, std::sin(f50)}, ZT_MOVEMENTSPEED_WALK, true},
        {"along a wall at 20 degrees", true, {std::cos(0.349f), 0, std::sin(0.349f)}, ZT_MOVEMENTSPEED_RUN, true},
        {"away from the wall", true, {0, 0, -1}, ZT_MOVEMENTSPEED_RUN, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.AddFloor();
        // The box reaches z = 0.3, exactly where the wall begins, so there is no gap and the limit
        // comes from contact at the start of the move.
        xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        if (rxCase.bWall)
            xWorld.Add({-10, -3, 0.3f}, {10, 0, 0.6f});   // touching the body's front
        Handler xHandler;
        Handler::ActorFrame xFrame;
        xHandler.SetActorFrame(xFrame);
        Tolva_Vector_3 xSlide;
        // A run is requested in every row, so a lower result is the limit imposed by the
        // surroundings.
        EXPECT_EQ(rxCase.uExpected, xHandler.CanMoveInDir(rxCase.xDirection, ZT_MOVEMENTSPEED_RUN, &xSlide)) << rxCase.szName;
        if (rxCase.bSlideAlongX)
        {
            // The slide has x near 1 even for the 50 degree row, whose direction has x of about
            // 0.64, so it is a unit direction along the wall and not the remaining part of the
            // input.
            EXPECT_NEAR(1.0f, xSlide.x, 1e-4f) << rxCase.szName;
        }
        // Without a body: Idle.
        xFrame.bHasBody = false;
        xHandler.SetActorFrame(xFrame);
        EXPECT_EQ(ZT_MOVEMENTSPEED_IDLE, xHandler.CanMoveInDir(rxCase.xDirection, ZT_MOVEMENTSPEED_RUN)) << rxCase.szName;
    }
}

TEST(ZT_Actor_MoveTestsHandler_Placement, TrapPlacement)
{
    // The point is 1 m ahead along the camera (+z).
    auto Pit = [](World& w) {
        // The slab's top at y = 0.05 is the pit's bottom. The four pieces below raise the surface
        // around it to y = 0, leaving a hole 0.1 square and 0.05 deep centred on the trap point at
        // z = 1.
        w.Add({-20, 0.05f, -20}, {20, 1, 20});
        w.Add({-20, 0, -20}, {-0.05f, 0.05f, 20});
        w.Add({0.05f, 0, -20}, {20, 0.05f, 20});
        w.Add({-0.05f, 0, -20}, {0.05f, 0.05f, 0.95f});
        w.Add({-0.05f, 0, 1.05f}, {0.05f, 0.05f, 20});
    };
    struct Case
    {
        char const* szName;
        std::function<void(World&)> fnBuild;
        unsigned int uCategory;
        unsigned int uGroundType;
        bool bPlaced;
        // Expected height of the placed trap, read only when bPlaced is true; with y down, 0.05 is
        // the pit's bottom and 0 its rim.
        float fY;
    };
    Case const axCases[] = {
        {"flat floor", [](World& w) { w.AddFloor(); }, ZT_ITEMCATEGORY_LANDMINE, 1, true, 0.0f},
        {"floor 0.5 lower", [](World& w) { w.AddFloor(0.5f); }, ZT_ITEMCATEGORY_LANDMINE, 1, false, 0.0f},
        {"floor 0.5 lower, on soft ground", [](World& w) { w.AddFloor(0.5f); }, ZT_ITEMCATEGORY_LANDMINE, 2, true, 0.5f},
        {"at an edge: a tripwire", [](World& w) { w.Add({-20, 0, -20}, {20, 1, 1.1f}); }, ZT_ITEMCATEGORY_TRIPWIRE_MINE, 1, true, 0.0f},
        {"at an edge: a mine", [](World& w) { w.Add({-20, 0, -20}, {20, 1, 1.1f}); }, ZT_ITEMCATEGORY_LANDMINE, 1, false, 0.0f},
        {"in a pit: a mine sits on the rim", Pit, ZT_ITEMCATEGORY_LANDMINE, 1, true, 0.0f},
        {"in a pit: a tripwire sits in it", Pit, ZT_ITEMCATEGORY_TRIPWIRE_MINE, 1, true, 0.05f},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        rxCase.fnBuild(xWorld);
        Handler xHandler;
        Handler::ActorFrame xFrame;
        xFrame.uGroundType = rxCase.uGroundType;
        xHandler.SetActorFrame(xFrame);
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
        EXPECT_EQ(rxCase.bPlaced, xHandler.CanPlaceTrap(xPosition, xOrientation, rxCase.uCategory, 1.0f)) << rxCase.szName;
        // A refused placement has no position or orientation worth checking.
        if (!rxCase.bPlaced)
            continue;
        EXPECT_NEAR(rxCase.fY, xPosition.y, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(1.0f, xPosition.z, 1e-4f) << rxCase.szName;
        Tolva_Matrix_3x3 const xMatrix = xOrientation.GetMatrix();
        EXPECT_NEAR(1.0f, xMatrix.GetColumn(1).y, 1e-4f) << rxCase.szName;   // lying flat
        EXPECT_NEAR(1.0f, xMatrix.GetColumn(2).z, 1e-4f) << rxCase.szName;   // facing the camera's way
    }

    // A surface steeper than 45 degrees is laid as if mirrored about 45.
    World xWorld;
    World::Block& rxSlope = xWorld.Add({-20, 0, -20}, {20, 1, 20});
    rxSlope.bTiltedTop = true;
    // Up is -y, so a normal with y = -0.5 leans 60 degrees from upright. Mirrored about 45 that
    // becomes 30, which swaps the two components: the trap's down axis is expected at (-0.5,
    // 0.866), not at the negated normal (-0.866, 0.5).
    rxSlope.xTopNormal = Tolva_Vector_3(0.8660254f, -0.5f, 0.0f);
    Handler xHandler;
    xHandler.SetActorFrame(Handler::ActorFrame());
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    // This call passes the point itself where the table passes a distance. The assertion ends the
    // test on failure, so the orientation is not read unless a placement succeeded.
    ASSERT_TRUE(xHandler.CanPlaceTrap(xPosition, xOrientation, ZT_ITEMCATEGORY_TRIPWIRE_MINE, Tolva_Vector_3(0.0f, 0.0f, 1.0f)));
    Tolva_Vector_3 const xDown = xOrientation.GetMatrix().GetColumn(1);
    EXPECT_NEAR(-0.5f, xDown.x, 1e-4f);
    EXPECT_NEAR(0.8660254f, xDown.y, 1e-4f);
}

TEST(ZT_Actor_MoveTestsHandler_Placement, AIStand)
{
    struct Case
    {
        char const* szName;
        int iBlockerHandle;   // a player's body at the point (-1: none)
        bool bCoop;
        bool bRequiredBox;
        // The stand box is 1.8 tall, so a ceiling at 1.5 cuts into it and one at 2.0 clears it.
        float fCeiling;       // height of a ceiling above the floor (0: none)
        bool bStands;
    };
    Case const axCases[] = {
        {"open", -1, false, true, 0.0f, true},
        {"no second box", -1, false, false, 0.0f, false},
        {"low ceiling", -1, false, true, 1.5f, false},
        {"high ceiling", -1, false, true, 2.0f, true},
        {"the first player's body", 11, false, true, 0.0f, true},
        {"the third player's body", 13, false, true, 0.0f, false},
        {"the third player's body, survival", 13, true, true, 0.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.AddFloor();
        xWorld.SetBox(Handler::kuAIStandTestBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        // Leaving this box out must refuse the stand even on open floor, which the "no second box"
        // row checks.
        if (rxCase.bRequiredBox)
            xWorld.SetBox(Handler::kuAIStandRequiredBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        if (rxCase.fCeiling > 0.0f)
            xWorld.Add({-5, -3, -5}, {5, -rxCase.fCeiling, 5});
        if (rxCase.iBlockerHandle >= 0)
        {
            // The body lies wholly inside the stand box, so a row that still stands shows that
            // this actor was disregarded and not merely missed.
            World::Block& rxBody = xWorld.Add({-0.2f, -1.8f, -0.2f}, {0.2f, 0.0f, 0.2f});
            rxBody.bActor = true;
            rxBody.iHandle = rxCase.iBlockerHandle;
        }
        // Handles are listed in player order, so 11 is the first player and 13 the third. The
        // third blocks the stand normally but not with the co-op flag set.
        xWorld.SetPlayers({11, 12, 13, 14}, rxCase.bCoop);
        // Asked from a point 1 m above the floor: the ground below is used.
        EXPECT_EQ(rxCase.bStands, Handler::CanAIStand(Tolva_Vector_3(0.0f, -1.0f, 0.0f))) << rxCase.szName;
    }
}
TEST(ZT_Actor_MoveTestsHandler_Placement, UnderAVehicle)
{
    // A vehicle's body 0.6 above the floor over x -1..1 and a bridge (not
    // a vehicle) over x 2..4; points on the floor.
    World xWorld;
    xWorld.AddFloor();
    World::Block& rxTruck = xWorld.Add({-1, -2.5f, -1}, {1, -0.6f, 1});
    rxTruck.uGuid = 40;
    rxTruck.bVehicle = true;
    // The bridge's underside is 3 above the floor and its vehicle flag is left unset, so the point
    // beneath it must not count as under a vehicle.
    xWorld.Add({2, -4, -1}, {4, -3, 1}).uGuid = 41;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xPoint;
        // The guid to leave out of the test; 999 matches neither block, while 40 removes the truck
        // and turns the same point's answer to false.
        unsigned int uIgnore;
        bool bUnder;
    };
    Case const axCases[] = {
        {"under the vehicle", {0, 0, 0}, 999, true},
        {"under the vehicle, ignoring it", {0, 0, 0}, 40, false},
        {"under a bridge", {3, 0, 0}, 999, false},
        {"in the open", {6, 0, 0}, 999, false},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bUnder, Handler::IsPositionUnderVehicle(rxCase.xPoint, rxCase.uIgnore)) << rxCase.szName;
}
}  // namespace ZT_Actor_MoveTestsHandler_Placement_Test
