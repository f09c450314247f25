// The rescue manager's marks reach the game's own actors through its
// default neighbours: the server halves take the pickup and drop flags,
// both halves are cleared, the rescuer's client half keeps the cancelled
// drop.
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"

#include <gtest/gtest.h>

namespace ZT_Rescue_Manager_Actors_Test_Local
{
constexpr unsigned int kuRescueActorsWounded = 18950;
constexpr unsigned int kuRescueActorsRescuer = 18951;

class ZT_Rescue_ManagerActors : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_Rescue_Manager_Neighbours::Install(nullptr);
        ZT_Rescue_Manager::Reset();
        // Every half is the fixture's to destroy.
        pxWoundedServer = new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuRescueActorsWounded);
        pxRescuerServer = new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuRescueActorsRescuer);
        pxWoundedClient = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuRescueActorsWounded);
        pxRescuerClient = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuRescueActorsRescuer);
    }
    void TearDown() override
    {
        ZT_Rescue_Manager::Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }

    // The wounded's event with the rescuer found and the right side chosen.
    ZT_Rescue_Event& RescueOnTheRight()
    {
        ZT_Rescue_Manager::RegisterIncapacitated(kuRescueActorsWounded);
        ZT_Rescue_Event* const pxEvent = ZT_Rescue_Manager::FindEventByWoundedID(kuRescueActorsWounded);
        EXPECT_NE(pxEvent, nullptr);
        pxEvent->uRescuerGuid = kuRescueActorsRescuer;
        pxEvent->iPickupSide = 1;
        return *pxEvent;
    }

    ZT_ServerEntity_Actor* pxWoundedServer = nullptr;
    ZT_ServerEntity_Actor* pxRescuerServer = nullptr;
    ZT_ClientEntity_Actor* pxWoundedClient = nullptr;
    ZT_ClientEntity_Actor* pxRescuerClient = nullptr;
};

TEST_F(ZT_Rescue_ManagerActors, ActorsStartWithClearedFlags)
{
    ZT_Actor_RescueFlags const xCleared;
    EXPECT_FALSE(xCleared.bIsRescuer || xCleared.bIsWounded || xCleared.bInCarry || xCleared.bInDrop);
    EXPECT_EQ(xCleared.uPartnerGuid, 999u);
    EXPECT_EQ(xCleared.iPickupSide, 2);
    EXPECT_EQ(pxWoundedServer->GetRescueFlags(), xCleared);
    EXPECT_EQ(pxRescuerClient->GetRescueFlags(), xCleared);
    EXPECT_EQ(pxRescuerClient->GetRescueSequenceState(), 0);
}

TEST_F(ZT_Rescue_ManagerActors, PickupAndDropFlagsLandOnTheServerHalvesOnly)
{
    RescueOnTheRight();
    ZT_Rescue_Manager::SetServerActorPickupFlags(kuRescueActorsRescuer);
    ZT_Actor_RescueFlags const& rxRescuer = pxRescuerServer->GetRescueFlags();
    ZT_Actor_RescueFlags const& rxWounded = pxWoundedServer->GetRescueFlags();
    EXPECT_TRUE(rxRescuer.bIsRescuer && rxRescuer.bInCarry && !rxRescuer.bInDrop && !rxRescuer.bIsWounded);
    EXPECT_TRUE(rxWounded.bIsWounded && rxWounded.bInCarry && !rxWounded.bInDrop && !rxWounded.bIsRescuer);
    EXPECT_EQ(rxRescuer.uPartnerGuid, 999u);
    EXPECT_EQ(rxWounded.uPartnerGuid, kuRescueActorsRescuer);
    EXPECT_EQ(rxRescuer.iPickupSide, 1);
    EXPECT_EQ(rxWounded.iPickupSide, 1);
    EXPECT_EQ(pxWoundedClient->GetRescueFlags(), ZT_Actor_RescueFlags());
    EXPECT_EQ(pxRescuerClient->GetRescueFlags(), ZT_Actor_RescueFlags());

    ZT_Rescue_Manager::SetServerActorDropFlags(kuRescueActorsRescuer);
    EXPECT_TRUE(rxRescuer.bIsRescuer && rxRescuer.bInCarry && rxRescuer.bInDrop);
    EXPECT_TRUE(rxWounded.bIsWounded && rxWounded.bInCarry && rxWounded.bInDrop);
    EXPECT_EQ(rxRescuer.iPickupSide, 2);
    EXPECT_EQ(rxWounded.iPickupSide, 2);
}

TEST_F(ZT_Rescue_ManagerActors, ClearingReachesEveryHalfAndAMissingHalfIsSkipped)
{
    ZT_Rescue_Event& rxEvent = RescueOnTheRight();
    ZT_Rescue_Manager::SetServerActorPickupFlags(kuRescueActorsRescuer);
    ZT_Actor_RescueFlags xMarked;
    xMarked.bIsWounded = true;
    pxWoundedClient->SetRescueFlags(xMarked);
    pxRescuerClient->SetRescueFlags(xMarked);
    ZT_Rescue_Manager::ClearAllActorFlags(rxEvent);
    for (ZT_Actor_RescueFlags const* pxFlags : {&pxWoundedServer->GetRescueFlags(), &pxRescuerServer->GetRescueFlags(),
                                                &pxWoundedClient->GetRescueFlags(), &pxRescuerClient->GetRescueFlags()})
        EXPECT_EQ(*pxFlags, ZT_Actor_RescueFlags());
    // Guids naming no actor, or the no-guid: nothing to write, nothing breaks.
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    rxWorld.SetFlags(18999, false, xMarked);
    rxWorld.SetFlags(18999, true, xMarked);
    rxWorld.SetFlags(999, false, xMarked);
    rxWorld.CancelDrop(18999);
    EXPECT_EQ(pxWoundedServer->GetRescueFlags(), ZT_Actor_RescueFlags());
}

TEST_F(ZT_Rescue_ManagerActors, ACancelledDropLeavesTheRescuersClientHalfInStateFive)
{
    ZT_Rescue_Manager_Neighbours::Get().CancelDrop(kuRescueActorsRescuer);
    EXPECT_EQ(pxRescuerClient->GetRescueSequenceState(), 5);
    EXPECT_EQ(pxWoundedClient->GetRescueSequenceState(), 0);
}
} // namespace ZT_Rescue_Manager_Actors_Test_Local
