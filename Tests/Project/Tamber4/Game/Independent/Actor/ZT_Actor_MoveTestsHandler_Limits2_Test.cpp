// The move-tests handler's input limits (hanging at a ledge's end, prone
// over edges, soft ground and slopes, a turret's look arcs) and its world
// checks (turrets to mount, a carried body to drop) on a small world.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"

#include <cmath>
#include <functional>

namespace ZT_Actor_MoveTestsHandler_Limits2_Test
{
// Checks what a ZT_Actor_MoveTestsHandler makes of an actor's input and of the boxes around it.
// Cases set up a World, give the handler an ActorFrame where position or stance matters, fill a
// facts struct and make one call. The limit calls rewrite the input vector through a reference,
// while the turret and body checks leave their offer in a slot that GetSlot reads afterwards. The
// handler is never handed the World, so each test creates the World first and keeps it alive
// during the calls. Heights run downwards: floors start at y 0 and negative y is above them.
typedef ZT_Actor_MoveTestsHandler Handler;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

// Registers the stance shapes relative to the actor's position, which lies at the feet: y 0 is the
// sole and -1.8 the top of the standing box. The drop-body box is left out, so the carried-body
// test sets its own.
void AddBoxes(World& rxWorld)
{
    rxWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    rxWorld.SetBox(Handler::kuPlayerCrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    // Prone is low but long: 0.5 high and reaching 1.0 ahead and behind. The floor edges and soft
    // strips of the prone cases are placed against these extents.
    rxWorld.SetBox(Handler::kuProneBox, {{-0.35f, -0.5f, -1.0f}, {0.35f, 0.0f, 1.0f}});
    rxWorld.SetBox(Handler::kuAICrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
}

TEST(ZT_Actor_MoveTestsHandler_Limits2, HangingAtTheEndOfALedge)
{
    // The ledge runs from 0.2 left of the actor to 3 right of it.
    struct Case
    {
        char const* szName;
        float fInputX;
        bool bLeftAdjacent;
        bool bWallRight;
        bool bPasses;
    };
    // Leftwards only 0.2 of ledge remains, so the input is zeroed unless an adjacent attractor
    // continues the way. Rightwards 3.0 remains, so only a wall can stop the move.
    Case const axCases[] = {
        {"left, at the end", -1.0f, false, false, false},
        {"right, along the ledge", 1.0f, false, false, true},
        {"left, an adjacent attractor", -1.0f, true, false, true},
        {"right, a wall", 1.0f, false, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        AddBoxes(xWorld);
        // The wall's near face at x 0.3 touches the side of the standing box, so there is no room
        // to shift right.
        if (rxCase.bWallRight)
            xWorld.Add({0.3f, -3, -1}, {0.6f, 1, 1});
        Handler xHandler;
        xHandler.SetActorFrame(Handler::ActorFrame());
        Handler::LimitFacts xFacts;
        xFacts.eTraversalState = OBSTACLETRAVERSAL_HANGING;
        xFacts.bHasLedge = true;
        xFacts.xLedgeStart = Tolva_Vector_3(-0.2f, -2.0f, 0.3f);
        xFacts.xLedgeEnd = Tolva_Vector_3(3.0f, -2.0f, 0.3f);
        xFacts.bLeftAdjacent = rxCase.bLeftAdjacent;
        Tolva_Vector_3 xInput(rxCase.fInputX, 0.0f, 0.0f);
        // Starts true so that the check below proves the call clears the flag itself, not merely
        // that it leaves it alone.
        bool bCrouch = true;
        xHandler.AdjustMovementInputForLimitations(xInput, xFacts, bCrouch);
        // Exact comparison works because the input is either passed unchanged or set to zero,
        // never scaled.
        EXPECT_EQ(rxCase.bPasses ? rxCase.fInputX : 0.0f, xInput.x) << rxCase.szName;
        EXPECT_FALSE(bCrouch) << rxCase.szName;
    }
}

// Builds a roll about z whose second column is the body's down axis. At 50 degrees that column is
// about (0.77, 0.64, 0); at 0 the result is the identity.
Tolva_Matrix_3x3 Tilted(float fAngle)
{
    // Lying across a slope: the body's down axis leans about z.
    return Tolva_Matrix_3x3::FromColumns({std::cos(fAngle), -std::sin(fAngle), 0.0f}, {std::sin(fAngle), std::cos(fAngle), 0.0f},
                                         {0.0f, 0.0f, 1.0f});
}

TEST(ZT_Actor_MoveTestsHandler_Limits2, ProneInput)
{
    auto Floor = [](World& w) { w.AddFloor(); };
    // The slab's underside is 1.0 above the floor: enough for the 0.5 prone box, too low for the
    // 1.4 crouching box.
    auto Ceiling = [](World& w) { w.AddFloor(); w.Add({-5, -3, -5}, {5, -1.0f, 5}); };
    // The strip marked 0x2000 begins at z 1.05, just past the prone box's front at 1.0, so the
    // actor is not on it yet but would move onto it.
    auto SoftAhead = [](World& w) { w.AddFloor(); w.Add({-5, -0.01f, 1.05f}, {5, 0.01f, 1.5f}, 0x2000); };
    auto SoftAheadCeiling = [](World& w) {
        w.AddFloor();
        w.Add({-5, -0.01f, 1.05f}, {5, 0.01f, 1.5f}, 0x2000);
        w.Add({-5, -3, -5}, {5, -1.0f, 5});
    };
    struct Case
    {
        char const* szName;
        std::function<void(World&)> fnBuild;
        float fSlope;
        Tolva_Vector_3 xInput;
        Tolva_Vector_3 xExpected;
        bool bCrouch;
    };
    // The 40 and 50 degree rows bracket the slope at which crouching is requested. On soft ground,
    // room to crouch sets the flag and keeps the input whole; without room only the forward part
    // goes, (1,0,1) becoming (1,0,0). A drop likewise removes just the component leading over it,
    // so moving left beside a drop on the right stays allowed.
    Case const axCases[] = {
        {"flat floor", Floor, 0.0f, {1, 0, 1}, {1, 0, 1}, false},
        // The tilted body is held 0.15 above the flat floor so that its
        // probes start above it.
        {"50 degree slope, room to crouch", Floor, 0.8726646f, {1, 0, 1}, {1, 0, 1}, true},
        {"50 degree slope, no room", Ceiling, 0.8726646f, {1, 0, 1}, {1, 0, 1}, false},
        {"50 degree slope, no room, a drop ahead (under the front corners too)",
         [](World& w) { w.Add({-20, 0, -20}, {20, 1, 0.5f}); w.Add({-5, -3, -5}, {5, -1.0f, 5}); }, 0.8726646f, {1, 0, 1}, {0, 0, 0}, false},
        {"40 degree slope", Floor, 0.6981317f, {1, 0, 1}, {1, 0, 1}, false},
        {"soft ground ahead, room to crouch", SoftAhead, 0.0f, {1, 0, 1}, {1, 0, 1}, true},
        {"soft ground ahead, no room", SoftAheadCeiling, 0.0f, {1, 0, 1}, {1, 0, 0}, false},
        {"a drop to the right", [](World& w) { w.Add({-20, 0, -20}, {0.4f, 1, 20}); }, 0.0f, {1, 0, 1}, {0, 0, 1}, false},
        {"a drop to the right, moving left", [](World& w) { w.Add({-20, 0, -20}, {0.4f, 1, 20}); }, 0.0f, {-1, 0, 0}, {-1, 0, 0}, false},
        {"a drop behind the ankles", [](World& w) { w.Add({-20, 0, -1.0f}, {20, 1, 20}); }, 0.0f, {0, 0, -1}, {0, 0, 0}, false},
        {"no input", Floor, 0.0f, {0, 0, 0}, {0, 0, 0}, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        AddBoxes(xWorld);
        rxCase.fnBuild(xWorld);
        Handler xHandler;
        Handler::ActorFrame xFrame;
        xFrame.eStance = ZT_ACTORSTANCE_PRONE;
        xFrame.uMovementSpeed = ZT_MOVEMENTSPEED_WALK;
        xFrame.xOrientation = Tilted(rxCase.fSlope);
        if (rxCase.fSlope != 0.0f)
            xFrame.xPosition.y = -0.15f;
        xHandler.SetActorFrame(xFrame);
        Tolva_Vector_3 xInput = rxCase.xInput;
        bool bCrouch = false;
        xHandler.AdjustMovementInputForLimitations(xInput, Handler::LimitFacts(), bCrouch);
        EXPECT_EQ(rxCase.bCrouch, bCrouch) << rxCase.szName;
        // Only x and z are compared; the y of the adjusted input is not part of this check.
        EXPECT_EQ(rxCase.xExpected.x, xInput.x) << rxCase.szName;
        EXPECT_EQ(rxCase.xExpected.z, xInput.z) << rxCase.szName;
    }
}

TEST(ZT_Actor_MoveTestsHandler_Limits2, TurretLookArcs)
{
    World xWorld;
    Handler xHandler;
    Handler::LimitFacts xFacts;
    xFacts.bUsesTurret = true;
    // Arcs are full widths centred on the turret's aim, so 90 degrees allows 45 to each side and
    // 30 degrees allows 15 up or down.
    xFacts.fTurretHorizontalArc = 1.5707963f;   // 90 degrees
    xFacts.fTurretVerticalArc = 0.5235988f;     // 30 degrees
    float const fR = 0.70710678f;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xLook;
        Tolva_Vector_3 xExpected;
    };
    // A look outside an arc is turned back to its edge and stays a unit vector. Steeply up starts
    // at 45 degrees and ends at 15: y about -0.259, z about 0.966.
    Case const axCases[] = {
        {"ahead", {0, 0, 1}, {0, 0, 1}},
        {"at the arc's edge", {fR, 0, fR}, {fR, 0, fR}},
        {"far right", {1, 0, 0}, {fR, 0, fR}},
        {"far left", {-1, 0, 0.2f}, {-fR, 0, fR}},
        {"steeply up", {0, -fR, fR}, {0, -std::sin(0.2617994f), std::cos(0.2617994f)}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_3 xLook = rxCase.xLook;
        // The far left row is not of unit length as written, so it is normalised before the call.
        xLook.Normalise();
        xHandler.CheckLookInputLimitation(xLook, xFacts);
        EXPECT_NEAR(rxCase.xExpected.x, xLook.x, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xExpected.y, xLook.y, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(rxCase.xExpected.z, xLook.z, 1e-4f) << rxCase.szName;
    }
    // No turret: the look is free.
    Tolva_Vector_3 xLook(1, 0, 0);
    // The same direction was pulled back to 45 degrees in the far right row; with default facts it
    // must come through untouched.
    xHandler.CheckLookInputLimitation(xLook, Handler::LimitFacts());
    EXPECT_EQ(1.0f, xLook.x);
}

TEST(ZT_Actor_MoveTestsHandler_Limits2, TurretToMount)
{
    // The actor stands at the origin behind turrets 2 m ahead.
    auto Turret = [](unsigned int uGuid, float fX, float fZ, float fFacing) {
        Handler::TurretCandidate xTurret;
        xTurret.uGuid = uGuid;
        xTurret.xPosition = Tolva_Vector_3(fX, 0.0f, fZ);
        // Negating both the x and z columns is a half turn about y, so -1 yields a proper rotation
        // with the turret aiming at the actor.
        xTurret.xOrientation = Tolva_Matrix_3x3::FromColumns({fFacing, 0, 0}, {0, 1, 0}, {0, 0, fFacing});
        xTurret.iBodyHandle = static_cast<int>(uGuid);
        return xTurret;
    };
    struct Case
    {
        char const* szName;
        std::vector<Handler::TurretCandidate> axTurrets;
        bool bWall;
        unsigned int uExpected;
    };
    std::vector<Case> axCases = {
        {"two in range: the first", {Turret(21, 0, 2, 1), Turret(22, 1.2f, 2, 1)}, false, 21},
        {"facing the actor", {Turret(21, 0, 2, -1)}, false, 999},
        {"out of reach", {Turret(21, 0, 3.5f, 1)}, false, 999},
        {"a wall between", {Turret(21, 0, 2, 1)}, true, 999},
        {"none", {}, false, 999},
    };
    Handler::TurretCandidate xUsed = Turret(21, 0, 2, 1);
    xUsed.bHasUser = true;
    axCases.push_back({"the first in use: the second", {xUsed, Turret(22, 1.2f, 2, 1)}, false, 22});
    // The base faces the actor, but the deviation of pi turns the aim to +z, so this turret must
    // be offered where the plain one facing the actor is refused.
    Handler::TurretCandidate xTurned = Turret(21, 0, 2, -1);
    xTurned.fDeviation = 3.14159265f;   // swung round to aim away
    axCases.push_back({"facing the actor, swung round", {xTurned}, false, 21});
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        AddBoxes(xWorld);
        xWorld.AddFloor();
        // Each turret's box carries the candidate's body handle, so a hit on the turret itself can
        // be told from a hit on the wall.
        for (Handler::TurretCandidate const& rxTurret : rxCase.axTurrets)
            xWorld.Add(rxTurret.xPosition + Tolva_Vector_3(-0.3f, -1.2f, -0.3f), rxTurret.xPosition + Tolva_Vector_3(0.3f, 0, 0.3f)).iHandle =
                rxTurret.iBodyHandle;
        // The wall fills z 0.8 to 1.0, between the actor at 0 and the turret's box, which starts
        // at 1.7.
        if (rxCase.bWall)
            xWorld.Add({-3, -3, 0.8f}, {3, 0, 1.0f});
        Handler xHandler;
        xHandler.SetActorFrame(Handler::ActorFrame());
        unsigned int const uGuid = xHandler.CheckTurret(rxCase.axTurrets.data(), static_cast<int>(rxCase.axTurrets.size()));
        EXPECT_EQ(rxCase.uExpected, uGuid) << rxCase.szName;
        Handler::Slot const& rxSlot = xHandler.GetSlot(Handler::ACTIVATION_CONTEXT);
        EXPECT_EQ(rxCase.uExpected != 999, rxSlot.eMove == Handler::MOVE_MOUNT) << rxCase.szName;
        // 999 means no turret was found. Stopping here also matters for the index below, which
        // would pick element 1 of a list holding one turret or none.
        if (rxCase.uExpected == 999)
            continue;
        EXPECT_EQ(rxCase.uExpected, rxSlot.uTargetGuid) << rxCase.szName;
        // Where the user stands: the mount point moved back along the aim.
        Handler::TurretCandidate const& rxOffered = rxCase.axTurrets[rxCase.uExpected == 21 ? 0 : 1];
        // The mount point follows the base orientation, not the aim. For the swung-round turret
        // that gives 2 - 0.59 = 1.41, and stepping back along the +z aim gives 0.82; an unturned
        // turret ends at 2 again.
        float const fMountZ = rxOffered.xPosition.z + 0.59f * rxOffered.xOrientation.GetColumn(2).z;
        EXPECT_NEAR(rxOffered.xPosition.x, rxSlot.xPosition.x, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(fMountZ - 0.59f, rxSlot.xPosition.z, 1e-4f) << rxCase.szName;
        EXPECT_NEAR(1.0f, rxSlot.xDirection.z, 1e-4f) << rxCase.szName;
    }
}

TEST(ZT_Actor_MoveTestsHandler_Limits2, DropOrThrowACarriedBody)
{
    struct Case
    {
        char const* szName;
        bool bCorridor;
        bool bHeld;
        bool bDrop;
        bool bPrompt;
    };
    // The throw is offered in all three rows, the drop only where its box fits. The return value
    // is the prompt, not the drop: holding the body control hides the prompt while the drop stays
    // offered.
    Case const axCases[] = {
        {"open", false, false, true, true},
        {"open, body control held", false, true, true, false},
        {"narrow corridor", true, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.AddFloor();
        // The box stops 0.1 above the ground so that the floor itself does not count as an
        // obstruction.
        xWorld.SetBox(Handler::kuDropBodyBox, {{-0.5f, -1.0f, -0.5f}, {0.5f, -0.1f, 0.5f}});
        if (rxCase.bCorridor)
        {
            // The two walls leave a gap 0.6 wide, too narrow for the drop box, which is 1.0 wide.
            xWorld.Add({0.3f, -3, -5}, {0.6f, 0, 5});
            xWorld.Add({-0.6f, -3, -5}, {-0.3f, 0, 5});
        }
        Handler xHandler;
        xHandler.SetActorFrame(Handler::ActorFrame());
        Handler::BodyFacts xFacts;
        xFacts.uCarriedGuid = 77;
        xFacts.bBodyControlHeld = rxCase.bHeld;
        EXPECT_EQ(rxCase.bPrompt, xHandler.CheckDropBody(xFacts)) << rxCase.szName;
        EXPECT_EQ(Handler::MOVE_THROW_BODY, xHandler.GetSlot(Handler::ACTIVATION_BODY_THROW).eMove) << rxCase.szName;
        EXPECT_EQ(77u, xHandler.GetSlot(Handler::ACTIVATION_BODY_THROW).uTargetGuid) << rxCase.szName;
        EXPECT_EQ(rxCase.bDrop, xHandler.GetSlot(Handler::ACTIVATION_BODY).eMove == Handler::MOVE_DROP_BODY) << rxCase.szName;
    }
    // No body, a sequence running or no drop box: nothing offered.
    for (int iCase = 0; iCase < 3; ++iCase)
    {
        World xWorld;
        xWorld.AddFloor();
        if (iCase != 2)
            xWorld.SetBox(Handler::kuDropBodyBox, {{-0.5f, -1.0f, -0.5f}, {0.5f, -0.1f, 0.5f}});
        Handler xHandler;
        xHandler.SetActorFrame(Handler::ActorFrame());
        Handler::BodyFacts xFacts;
        // Each pass spoils one condition: 0 carries nobody (999), 1 has a sequence active, 2 lacks
        // the drop box.
        xFacts.uCarriedGuid = iCase == 0 ? 999 : 77;
        xFacts.bSequenceActive = iCase == 1;
        EXPECT_FALSE(xHandler.CheckDropBody(xFacts)) << iCase;
        // The throw slot is the telling one to check, since the throw is offered even in the
        // corridor, where the drop is not.
        EXPECT_EQ(Handler::MOVE_NONE, xHandler.GetSlot(Handler::ACTIVATION_BODY_THROW).eMove) << iCase;
    }
}
}  // namespace ZT_Actor_MoveTestsHandler_Limits2_Test
