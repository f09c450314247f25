// The move-tests handler's traversal queries: the airlock rule for an
// action and the room a fast vault lands in, on a block world (y down).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

namespace
{
typedef ZT_Actor_MoveTestsHandler Handler;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

TEST(ZT_Actor_MoveTestsHandler_Queries, AirlockSafetyByTheVolumeTheWayAndTheSide)
{
    // The airlock holds x below 1 and lets the player out along +x; the
    // emerge box's centre lies 0.4 to its right; the player's airlock
    // radius is 0.75.
    struct Case
    {
        char const* szName;
        bool bBox;
        bool bActive;
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xEnd;
        Tolva_Vector_3 xDirection;
        bool bSideways;
        bool bSafe;
    };
    Tolva_Vector_3 const xOut(1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xAlong(0.0f, 0.0f, 1.0f);
    Case const axCases[] = {
        {"no emerge box", false, true, {-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, xOut, false, false},
        {"no direction", true, true, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {}, false, true},
        {"out past the edge", true, true, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, xOut, false, false},
        {"within the radius of the edge", true, true, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, xOut, false, false},
        {"deep inside", true, true, {-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, xOut, false, true},
        {"back in from the edge", true, true, {0.9f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, -xOut, false, true},
        {"starting outside", true, true, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, xOut, false, true},
        {"switched off", true, false, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, xOut, false, true},
        {"along it, not sideways", true, true, {-2.0f, 0.0f, 0.0f}, {-0.1f, 0.0f, 0.0f}, xAlong, false, true},
        {"along it, the box's side out", true, true, {-2.0f, 0.0f, 0.0f}, {-0.1f, 0.0f, 0.0f}, xAlong, true, false},
        {"along it the other way", true, true, {-2.0f, 0.0f, 0.0f}, {-0.1f, 0.0f, 0.0f}, -xAlong, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        if (rxCase.bBox)
            xWorld.SetBox(Handler::kuEmergeBoxBlueprint, {{0.2f, -1.0f, -0.3f}, {0.6f, 0.0f, 0.3f}});
        xWorld.AddAirlock({-5.0f, -5.0f, -5.0f}, {1.0f, 5.0f, 5.0f}, xOut, rxCase.bActive);
        Handler xHandler;
        EXPECT_EQ(rxCase.bSafe, xHandler.IsActionAirlockSafe(rxCase.xStart, rxCase.xEnd, rxCase.xDirection, rxCase.bSideways))
            << rxCase.szName;
    }
    // Without airlocks every action with the box is safe.
    World xEmpty;
    xEmpty.SetBox(Handler::kuEmergeBoxBlueprint, {{0.2f, -1.0f, -0.3f}, {0.6f, 0.0f, 0.3f}});
    EXPECT_TRUE(Handler().IsActionAirlockSafe({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, xOut, true));
}

class MoveTestsFastVault : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Handler::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Reset();
        Handler::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static void AddFastVaultMove(float fForward, float fBack)
    {
        Tolva_Blueprint& rxMove = tolva_testblueprints::Add(Tolva_GetHashID("ContextMoves"), Handler::kuFastVaultBlueprint);
        tolva_testblueprints::Set(rxMove, Handler::kuContextMoveForwardOffset, fForward);
        tolva_testblueprints::Set(rxMove, Handler::kuContextMoveBackOffset, fBack);
    }
};

TEST_F(MoveTestsFastVault, TheBoxMustFitWhereTheMoveLands)
{
    // The vault goes along +z from the origin; the move lands 1 m back
    // (back offset 1.2 less forward offset 0.2), raised by the allowance.
    Tolva_Vector_3 const xAlong(0.0f, 0.0f, 1.0f);
    World xWorld;
    xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    EXPECT_FALSE(Handler::CheckFastVault({}, xAlong, 4501)) << "no actor";
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4501);
    EXPECT_FALSE(Handler::CheckFastVault({}, xAlong, 4501)) << "no body";
    ASSERT_TRUE(xActor.CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC));
    EXPECT_FALSE(Handler::CheckFastVault({}, xAlong, 4501)) << "no move blueprint";
    AddFastVaultMove(0.2f, 1.2f);
    EXPECT_TRUE(Handler::CheckFastVault({}, xAlong, 4501));
    // A post ahead of the vault's start is not where it lands; one 1 m
    // back is, unless its faces carry the flag the test passes through.
    World::Block& rxPost = xWorld.Add({-0.2f, -1.0f, 0.8f}, {0.2f, 0.0f, 1.2f});
    EXPECT_TRUE(Handler::CheckFastVault({}, xAlong, 4501));
    rxPost.xMin.z = -1.2f;
    rxPost.xMax.z = -0.8f;
    EXPECT_FALSE(Handler::CheckFastVault({}, xAlong, 4501));
    rxPost.usFaceFlags = 0x0800;
    EXPECT_TRUE(Handler::CheckFastVault({}, xAlong, 4501));
    // Crouching, the crouching box is asked for.
    xActor.SetStance(ZT_ACTORSTANCE_CROUCHING, false);
    EXPECT_FALSE(Handler::CheckFastVault({}, xAlong, 4501)) << "no crouching box";
    xWorld.SetBox(Handler::kuPlayerCrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    EXPECT_TRUE(Handler::CheckFastVault({}, xAlong, 4501));
    xActor.PreDestructionShutdown();
}
}  // namespace
