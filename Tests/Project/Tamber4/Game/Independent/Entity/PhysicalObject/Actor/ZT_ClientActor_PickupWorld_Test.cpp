// The pickup search's view of the world: the line of sight to a pickup on a
// small physics scene, and the ragdolled bodies with their corpse facts.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PickupWorld.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
typedef ZT_ClientActor_PickupWorld World;

// y down: a floor at y = 0; a pickup's body (guid 321) 3 m ahead of the
// actor at the origin, and a crate no entity owns off to the side.
TEST(ZTClientActorPickupWorld, TheLineOfSightMeetsThePickupUnlessSomethingIsInTheWay)
{
    Tolva_Physics_QueryTestScene::Scene xScene;
    xScene.AddQuad({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f});
    // A low wall across z = 1.5 to the left of x = 0; one passable for the
    // line of sight (0x8000) across z = 1.5 to the right.
    xScene.AddQuad({-5.0f, 0.0f, 1.5f}, {-1.0f, 0.0f, 1.5f}, {-1.0f, -2.0f, 1.5f}, {-5.0f, -2.0f, 1.5f});
    xScene.AddQuad({1.0f, 0.0f, 1.5f}, {5.0f, 0.0f, 1.5f}, {5.0f, -2.0f, 1.5f}, {1.0f, -2.0f, 1.5f}, 0x8000);
    xScene.InstallEnvironment();
    Tolva_Physics_RigidBodyInstance& rxPickup = xScene.AddBox({0.0f, -0.2f, 3.0f}, {0.2f, 0.2f, 0.2f});
    rxPickup.SetAssociatedEntityGuid(321);
    Tolva_Physics_RigidBodyInstance& rxLeftPickup = xScene.AddBox({-3.0f, -0.2f, 3.0f}, {0.2f, 0.2f, 0.2f});
    rxLeftPickup.SetAssociatedEntityGuid(322);
    Tolva_Physics_RigidBodyInstance& rxRightPickup = xScene.AddBox({3.0f, -0.2f, 3.0f}, {0.2f, 0.2f, 0.2f});
    rxRightPickup.SetAssociatedEntityGuid(323);
    xScene.AddBox({0.0f, -0.2f, -3.0f}, {0.2f, 0.2f, 0.2f});

    struct Case
    {
        Tolva_Vector_3 xStart, xEnd;
        int iIgnore;
        unsigned int uExpected;
    } const axCases[] = {
        {{0.0f, -0.7f, 0.0f}, {0.0f, -0.2f, 3.1f}, -1, 321u},                    // clear: the pickup
        {{0.0f, -0.7f, 0.0f}, {0.0f, -0.2f, 2.0f}, -1, 999u},                    // short of it: nothing
        {{-3.0f, -0.7f, 0.0f}, {-3.0f, -0.2f, 3.1f}, -1, 999u},                  // the wall: the world
        {{3.0f, -0.7f, 0.0f}, {3.0f, -0.2f, 3.1f}, -1, 323u},                    // faces it passes through
        {{0.0f, -0.7f, 0.0f}, {0.0f, -0.2f, -3.1f}, -1, 999u},                   // a body no entity owns
        {{0.0f, -0.7f, 0.0f}, {0.0f, -0.2f, 3.1f}, rxPickup.GetHandle(), 999u},  // the pickup ignored
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uExpected, World::FirstHit(rxCase.xStart, rxCase.xEnd, rxCase.iIgnore))
            << rxCase.xStart.x << " to " << rxCase.xEnd.z;
    // Something ahead of the pickup takes the ray first.
    Tolva_Physics_RigidBodyInstance& rxBlocker = xScene.AddBox({0.0f, -0.3f, 1.0f}, {0.3f, 0.3f, 0.3f});
    rxBlocker.SetAssociatedEntityGuid(400);
    EXPECT_EQ(400u, World::FirstHit({0.0f, -0.7f, 0.0f}, {0.0f, -0.2f, 3.1f}, -1));
    EXPECT_EQ(321u, World::FirstHit({0.0f, -0.7f, 0.0f}, {0.0f, -0.2f, 3.1f}, rxBlocker.GetHandle()));
}

// A lying weapon is not worth a swap when the held one is the same type, or
// the same base with the same slot-3 upgrade and at least the lying one's
// other upgrades; anything less, another base or a missing type makes the
// swap worth offering.
TEST(ZTClientActorPickupWorld, AHeldWeaponWithTheSameBaseAndAtLeastItsUpgradesMakesTheSwapPointless)
{
    constexpr unsigned int kuBase = 0x0A000001u, kuOtherBase = 0x0A000002u;
    constexpr unsigned int kuScope = 0x0B000001u, kuOtherScope = 0x0B000002u, kuBarrel = 0x0B000003u, kuStock = 0x0B000004u;
    struct Upgrades
    {
        unsigned int au[4];
    };
    struct Case
    {
        char const* szName;
        unsigned int uHeldBase;
        Upgrades xHeld;
        Upgrades xPickup;
        bool bEquivalent;
    } const axCases[] = {
        {"no upgrades on either", kuBase, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}, true},
        {"the held one has more", kuBase, {{kuBarrel, kuStock, 0, 0}}, {{kuBarrel, 0, 0, 0}}, true},
        {"the lying one has more", kuBase, {{kuBarrel, 0, 0, 0}}, {{kuBarrel, kuStock, 0, 0}}, false},
        {"another upgrade in a slot", kuBase, {{kuScope, 0, 0, 0}}, {{kuOtherScope, 0, 0, 0}}, false},
        {"the same slot-3 upgrade", kuBase, {{0, 0, 0, kuScope}}, {{0, 0, 0, kuScope}}, true},
        {"only the held one has slot 3", kuBase, {{0, 0, 0, kuScope}}, {{0, 0, 0, 0}}, false},
        {"another slot-3 upgrade", kuBase, {{0, 0, 0, kuScope}}, {{0, 0, 0, kuOtherScope}}, false},
        {"another base weapon", kuOtherBase, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        World::WeaponBuild xHeld, xPickup;
        xHeld.uBase = rxCase.uHeldBase;
        xPickup.uBase = kuBase;
        for (int iSlot = 0; iSlot < 4; ++iSlot)
        {
            xHeld.auUpgrades[iSlot] = rxCase.xHeld.au[iSlot];
            xPickup.auUpgrades[iSlot] = rxCase.xPickup.au[iSlot];
        }
        EXPECT_EQ(rxCase.bEquivalent, World::IsEquivalentBuild(xHeld, xPickup));
    }
    // A type's build is its base and its applied upgrades.
    ZT_ActiveType xScoped;
    xScoped.SetUpgradeAppliedForSlot(3, kuScope);
    World::WeaponBuild const xBuilt = World::BuildOf(xScoped);
    EXPECT_EQ(kuScope, xBuilt.auUpgrades[3]);
    EXPECT_EQ(0u, xBuilt.auUpgrades[0]);
    // The very same type counts even without its type; otherwise a missing
    // type never does.
    ZT_ActiveType xType(kuBase, 0x0C000001u);
    EXPECT_TRUE(World::HoldsEquivalentWeapon(0x0C000001u, nullptr, 0x0C000001u, nullptr));
    EXPECT_FALSE(World::HoldsEquivalentWeapon(0x0C000001u, &xType, 0x0C000002u, nullptr));
    EXPECT_FALSE(World::HoldsEquivalentWeapon(0x0C000002u, nullptr, 0x0C000001u, &xType));
    // No item type: no unique slot.
    EXPECT_EQ(7u, World::GetItemSlot(0x0C0000FFu));
}

// The crate and snuff-box use checks are the move tests' from where the
// actor stands: a crate from in front or behind within its (uneven) lateral
// extents, never from its ends; a snuff box only within its own local box,
// facing along its first axis toward the box.
TEST(ZTClientActorPickupWorld, CratesAndSnuffBoxesAreUsedFromWhereTheMoveTestsSayTheActorStands)
{
    typedef ZT_Actor_MoveTestsHandler Handler;
    auto const Tests = [](Tolva_Vector_3 const& rxAt) {
        Handler xTests;
        Handler::ActorFrame xFrame;
        xFrame.xPosition = rxAt;
        xFrame.iOwnHandle = 1;
        xTests.SetActorFrame(xFrame);
        return xTests;
    };
    ZT_PickupCrate xCrate;   // at the origin facing +z: extents 0.575 and 0.415, depth 0
    struct CrateCase
    {
        Tolva_Vector_3 xAt;
        bool bUse;
    } const axCrateCases[] = {
        {{0.0f, 0.0f, 1.0f}, true},     // in front
        {{0.0f, 0.0f, -1.0f}, true},    // behind
        {{0.5f, 0.0f, 1.0f}, true},     // in front, within the first extent
        {{-0.5f, 0.0f, 1.0f}, false},   // in front, past the second
        {{-0.5f, 0.0f, -1.0f}, true},   // behind, the extents swap
        {{0.5f, 0.0f, -1.0f}, false},
        {{1.0f, 0.0f, 0.05f}, false},   // at its end
    };
    for (CrateCase const& c : axCrateCases)
        EXPECT_EQ(c.bUse, World::CheckCrateUse(Tests(c.xAt), xCrate)) << c.xAt.x << ", " << c.xAt.z;
    xCrate.afUseBounds[2] = 1.5f;   // a deeper use bound keeps the actor further off
    EXPECT_FALSE(World::CheckCrateUse(Tests({0.0f, 0.0f, 1.0f}), xCrate));

    ZT_PickupSnuffBox xBox;
    xBox.xPosition = Tolva_Vector_3(5.0f, 0.0f, 5.0f);
    xBox.xBox.halfExtents = Tolva_AVector3(0.5f, 0.5f, 1.0f);
    xBox.xBox.centre = Tolva_AVector3(xBox.xPosition);
    struct BoxCase
    {
        Tolva_Vector_3 xAt;
        bool bUse;
        float fFacingX;
    } const axBoxCases[] = {
        {{5.4f, 0.0f, 5.0f}, true, 1.0f},
        {{4.6f, 0.0f, 5.0f}, true, -1.0f},
        {{5.0f, 0.0f, 5.9f}, true, 1.0f},   // along its long side
        {{5.6f, 0.0f, 5.0f}, false, 0.0f},  // outside: the box has no use distance
        {{5.0f, -0.6f, 5.0f}, false, 0.0f},
    };
    for (BoxCase const& c : axBoxCases)
    {
        Tolva_Vector_3 xPosition, xDirection;
        ASSERT_EQ(c.bUse, World::CheckSnuffBoxUse(Tests(c.xAt), xBox, xPosition, xDirection)) << c.xAt.x << ", " << c.xAt.z;
        if (!c.bUse)
            continue;
        EXPECT_FLOAT_EQ(c.fFacingX, xDirection.x);
        EXPECT_FLOAT_EQ(5.0f, xPosition.x);
        EXPECT_FLOAT_EQ(5.0f, xPosition.z);
    }
    // Turned a quarter about the vertical: its first axis along +z.
    xBox.xBox.axes[0] = Tolva_AVector3(0.0f, 0.0f, 1.0f);
    xBox.xBox.axes[2] = Tolva_AVector3(-1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 xPosition, xDirection;
    EXPECT_TRUE(World::CheckSnuffBoxUse(Tests({5.6f, 0.0f, 5.0f}), xBox, xPosition, xDirection));
    ASSERT_TRUE(World::CheckSnuffBoxUse(Tests({5.0f, 0.0f, 4.6f}), xBox, xPosition, xDirection));
    EXPECT_FLOAT_EQ(-1.0f, xDirection.z);
    EXPECT_FALSE(World::CheckSnuffBoxUse(Tests({5.0f, 0.0f, 5.6f}), xBox, xPosition, xDirection));
}

class ZTClientActorPickupBodies : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
    }
    void TearDown() override
    {
        for (std::unique_ptr<ZT_ClientEntity_Actor>& rxActor : m_axActors)
            rxActor->EraseFromRagdolledList();
        m_axActors.clear();
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    ZT_ClientEntity_Actor& Make(unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation)
    {
        m_axActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        m_axActors.back()->InitialiseHealth(100.0f);
        m_axActors.back()->TeleportTo(rxAt, rxOrientation);
        return *m_axActors.back();
    }
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axActors;
};

TEST_F(ZTClientActorPickupBodies, TheRagdolledActorsAreTheBodiesWithTheirOwnCorpseFacts)
{
    // Lying on its back along x: its second axis horizontal.
    Tolva_Matrix_3x3 xLying;
    xLying.SetColumn(0, {0.0f, 0.0f, 1.0f});
    xLying.SetColumn(1, {1.0f, 0.0f, 0.0f});
    xLying.SetColumn(2, {0.0f, -1.0f, 0.0f});
    ZT_ClientEntity_Actor& rxBody = Make(5100, {2.0f, 0.0f, 1.0f}, xLying);
    ZT_ClientEntity_Actor& rxPriority = Make(5101, {-2.0f, 0.0f, 1.0f}, Tolva_Matrix_3x3());
    Make(5102, {0.0f, 0.0f, 4.0f}, Tolva_Matrix_3x3());   // alive: not in the list
    rxPriority.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleHighPriorityCorpse, true);
    rxPriority.SetCarryingBodyGuid(5100);
    std::vector<ZT_PickupBody> axBodies;
    World::GatherBodies(axBodies);
    EXPECT_TRUE(axBodies.empty());

    rxBody.InsertIntoRagdolledList();
    rxPriority.InsertIntoRagdolledList();
    World::GatherBodies(axBodies);
    ASSERT_EQ(2u, axBodies.size());
    ZT_PickupBody const& rxFirst = axBodies[0].uGuid == 5100 ? axBodies[0] : axBodies[1];
    ZT_PickupBody const& rxSecond = axBodies[0].uGuid == 5100 ? axBodies[1] : axBodies[0];
    EXPECT_EQ(5101u, rxSecond.uGuid);
    EXPECT_FLOAT_EQ(2.0f, rxFirst.xPosition.x);
    EXPECT_FALSE(rxFirst.bHighPriority);
    EXPECT_FALSE(rxFirst.bCarriesBody);
    EXPECT_TRUE(rxSecond.bHighPriority);
    EXPECT_TRUE(rxSecond.bCarriesBody);
    // The box lies along the body: its third axis along x, its second vertical.
    EXPECT_NEAR(1.0f, rxFirst.xLyingOrientation.GetColumn(2).x, 1e-5f);
    EXPECT_NEAR(1.0f, std::fabs(rxFirst.xLyingOrientation.GetColumn(1).y), 1e-5f);
    EXPECT_NEAR(0.0f, rxFirst.xLyingOrientation.GetColumn(0).Dot(rxFirst.xLyingOrientation.GetColumn(2)), 1e-5f);
    // A standing orientation's second axis is vertical: the third gives it.
    EXPECT_NEAR(1.0f, rxSecond.xLyingOrientation.GetColumn(2).z, 1e-5f);

    // The corpse facts come from the body and its own search record.
    ZT_PickupCorpse xCorpse;
    EXPECT_FALSE(World::GetCorpse(999, xCorpse));
    EXPECT_FALSE(World::GetCorpse(7777, xCorpse));
    ASSERT_TRUE(World::GetCorpse(5100, xCorpse));
    EXPECT_EQ(5100u, xCorpse.uGuid);
    EXPECT_FLOAT_EQ(2.0f, xCorpse.xPosition.x);
    EXPECT_FALSE(xCorpse.bSearched);
    EXPECT_EQ(999u, xCorpse.uSearcherGuid);
    EXPECT_FALSE(xCorpse.bBoobyTrapped);
    rxBody.SetSearcher(5002);
    rxBody.GetCorpseSearchRecord().fProgress = 2.5f;
    rxBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleCorpseSearched, true);
    ASSERT_TRUE(World::GetCorpse(5100, xCorpse));
    EXPECT_EQ(5002u, xCorpse.uSearcherGuid);
    EXPECT_FLOAT_EQ(2.5f, xCorpse.fProgress);
    EXPECT_TRUE(xCorpse.bSearched);
}

// The move tests' pick-up check over the client actors: a body within reach
// of the searching player becomes the accessible body; one another actor is
// searching, or a player's, does not; the player's traversal or melee clears
// it; a thrown body is offered once its ragdoll sleeps and loses its thrown
// flag; the corpse flag is the body's special-search flag.
TEST_F(ZTClientActorPickupBodies, BodiesReachTheMoveTestsPickUpCheck)
{
    typedef ZT_Actor_MoveTestsHandler Handler;
    struct Sleep final : ZT_ClientActor_DamageNeighbours
    {
        bool IsRagdollAsleep(ZT_ClientEntity_Actor const&) override { return m_bAsleep; }
        bool m_bAsleep = false;
    } xSleep;
    ZT_ClientActor_DamageNeighbours::Set(&xSleep);
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    xWorld.AddFloor();
    xWorld.SetBox(Handler::kuAIStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    std::vector<Handler::PickUpVariant> const axVariants{{0xAAAA0001u, {0.5f, 0.0f, 0.0f}}};
    ZT_ClientEntity_Actor& rxPlayer = Make(5200, {0.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3());
    ZT_ClientEntity_Actor& rxBody = Make(5201, {0.0f, 0.0f, 1.5f}, Tolva_Matrix_3x3());
    rxBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, true);
    Handler xTests;
    Handler::ActorFrame xFrame;
    xFrame.iOwnHandle = 1;
    xFrame.eStance = 2;   // standing
    xTests.SetActorFrame(xFrame);

    Handler::BodyCandidate xCandidate;
    EXPECT_FALSE(World::GetBodyCandidate(7777, xCandidate));
    rxBody.SetSearcher(5300);
    rxBody.SetInteractionFlags(ZT_ClientEntity_Actor::kuInteractThrown);
    ASSERT_TRUE(World::GetBodyCandidate(5201, xCandidate));
    EXPECT_TRUE(xCandidate.bAIActor);
    EXPECT_EQ(5300u, xCandidate.uSearcherGuid);
    EXPECT_TRUE(xCandidate.bThrown);
    EXPECT_FALSE(xCandidate.bRagdollSleeping);
    EXPECT_FLOAT_EQ(1.5f, xCandidate.xPosition.z);

    struct Case
    {
        unsigned int uSearcher;
        bool bThrown;
        bool bAsleep;
        unsigned int uTraversal;
        bool bMelee;
        bool bOffered;
    };
    for (Case const& c : {Case{999, false, false, 0, false, true}, Case{5300, false, false, 0, false, false},
                          Case{999, true, false, 0, false, false}, Case{999, true, true, 0, false, true}, Case{999, false, false, 3, false, false},
                          Case{999, false, false, 0, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.uSearcher << " thrown " << c.bThrown << " asleep " << c.bAsleep << " traversal " << c.uTraversal);
        rxBody.SetSearcher(c.uSearcher);
        rxBody.SetInteractionFlags(c.bThrown ? ZT_ClientEntity_Actor::kuInteractThrown : 0u);
        xSleep.m_bAsleep = c.bAsleep;
        rxPlayer.SetTraversalState(c.uTraversal);
        rxPlayer.SetMeleeRequestPending(c.bMelee);
        xTests.ClearAccessibleBody();
        World::CheckBody(rxPlayer, xTests, 5201, axVariants);
        EXPECT_EQ(c.bOffered ? 5201u : 999u, xTests.GetAccessibleBodyGuid());
        EXPECT_EQ(c.bThrown && !c.bAsleep, (rxBody.GetInteractionFlags() & ZT_ClientEntity_Actor::kuInteractThrown) != 0);
    }
    rxPlayer.SetTraversalState(0);
    rxPlayer.SetMeleeRequestPending(false);
    rxBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, false);   // a player's body
    World::CheckBody(rxPlayer, xTests, 5201, axVariants);
    xTests.ClearAccessibleBody();
    World::CheckBody(rxPlayer, xTests, 5201, axVariants);
    EXPECT_EQ(999u, xTests.GetAccessibleBodyGuid());

    ZT_PickupCorpse xCorpse;
    ASSERT_TRUE(World::GetCorpse(5201, xCorpse));
    EXPECT_FALSE(xCorpse.bSpecialSearch);
    Tolva_Message xFlag;
    xFlag.usMsgID = 0x8161;
    xFlag.uEntityGuid = xFlag.uTargetGuid = 5201;
    rxBody.HandleMessage(&xFlag);
    ASSERT_TRUE(World::GetCorpse(5201, xCorpse));
    EXPECT_TRUE(xCorpse.bSpecialSearch);
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
}
// A body search goes on while the body is free for the searcher (or its
// items were asked for) and the searcher's context sequence is not in
// progress; the watch that gives the search up aborts the searcher's
// current move; an interaction's end leaves no interact state behind.
TEST_F(ZTClientActorPickupBodies, ABodySearchGoesOnWhileTheBodyIsFreeAndMovesAbortAndEnd)
{
    struct Frame final : ZT_ClientActor_FrameNeighbours
    {
        bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) override { return bContext; }
        bool bContext = false;
    } xFrame;
    ZT_ClientActor_FrameNeighbours::Set(&xFrame);
    ZT_ClientEntity_Actor& rxPlayer = Make(5400, {0.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3());
    ZT_ClientEntity_Actor& rxBody = Make(5401, {0.0f, 0.0f, 1.0f}, Tolva_Matrix_3x3());
    struct Case
    {
        bool bSearched;
        unsigned int uSearcher;
        bool bItemsRequested;
        bool bContext;
        bool bGoesOn;
    };
    for (Case const& c : {Case{false, 999, false, false, true}, Case{false, 5400, false, false, true}, Case{false, 5500, false, false, false},
                          Case{true, 5400, false, false, false}, Case{true, 5500, true, false, true}, Case{false, 999, false, true, false},
                          Case{true, 5500, true, true, false}})
    {
        SCOPED_TRACE(testing::Message() << "searched " << c.bSearched << " searcher " << c.uSearcher << " items " << c.bItemsRequested
                                        << " context " << c.bContext);
        rxBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleCorpseSearched, c.bSearched);
        rxBody.SetSearcher(c.uSearcher);
        rxBody.GetCorpseSearchRecord().bItemsRequested = c.bItemsRequested;
        xFrame.bContext = c.bContext;
        EXPECT_EQ(c.bGoesOn, World::IsCorpseSearchGoingOn(rxPlayer, rxBody));
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);

    World::AbortCurrentMove(rxPlayer);   // no movement system: nothing
    ZT_Actor_Movement_System* const pxSystem = new ZT_Actor_Movement_System(&rxPlayer, &rxPlayer);
    rxPlayer.SetMovementSystem(pxSystem);
    auto* const pxMove = new Tolva_TestMoves::Move(*pxSystem, 25);
    pxMove->m_bStaysCurrent = true;
    ASSERT_TRUE(pxSystem->StartMove(pxMove, nullptr));
    ASSERT_NE(nullptr, pxSystem->GetCurrentMove());
    World::AbortCurrentMove(rxPlayer);
    EXPECT_EQ(nullptr, pxSystem->GetCurrentMove());
    rxPlayer.SetMovementSystem(nullptr);

    // An interaction ends in interact state 0 whether or not its sequence
    // still runs.
    rxPlayer.SetInteractState(10);
    World::EndInteraction(rxPlayer);
    EXPECT_EQ(0u, rxPlayer.GetInteractState());
}
} // namespace
