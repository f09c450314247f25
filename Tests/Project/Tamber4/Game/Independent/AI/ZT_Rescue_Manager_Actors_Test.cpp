// The rescue manager's marks reach the game's own actors through its
// default neighbours: the server halves take the pickup and drop flags,
// both halves are cleared, the rescuer's client half keeps the cancelled
// drop, the client layers show the pickup and drop sequences, standing up
// ends the AI-incapacitated mark; a downed soldier whose chest lies low gets
// a pickup place beside him and his rescue runs to its end.
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include <gtest/gtest.h>

#include <vector>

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
// A dead wounded dropped by his rescuer falls as his client half's ragdoll;
// an unknown guid is passed over.
TEST_F(ZT_Rescue_ManagerActors, ADroppedDeadWoundedBecomesHisClientHalfsRagdoll)
{
    struct Ragdolls : ZT_ClientActor_Neighbours
    {
        bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor) override { return m_bMade && rxActor.GetGuid() == kuRescueActorsWounded; }
        void MakeRagdoll(ZT_ClientEntity_Actor&) override { m_bMade = true; }
        bool m_bMade = false;
    };
    struct RagdollsAllowed : ZT_ClientActor_DamageNeighbours
    {
        bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
    };
    // Installed for the test only: the fixture's actors outlive it.
    struct Installed
    {
        Ragdolls xRagdolls;
        RagdollsAllowed xDamage;
        Installed()
        {
            ZT_ClientActor_Neighbours::Set(&xRagdolls);
            ZT_ClientActor_DamageNeighbours::Set(&xDamage);
        }
        ~Installed()
        {
            ZT_ClientActor_DamageNeighbours::Set(nullptr);
            ZT_ClientActor_Neighbours::Set(nullptr);
        }
    } xInstalled;
    pxWoundedClient->InitialiseHealth(100.0f);
    pxWoundedClient->MakeAI(kuRescueActorsWounded + 1000);
    pxWoundedClient->SetBlueprint(0x1111u, 0x2222u);
    pxWoundedClient->PostCreateInitialise();
    pxWoundedClient->InitialiseHealth(0.0f);
    ASSERT_FALSE(pxWoundedClient->IsRagdoll());
    ZT_Rescue_Manager_Neighbours::Get().MakeRagdoll(kuRescueActorsWounded + 77u, 1.0f);
    EXPECT_FALSE(xInstalled.xRagdolls.m_bMade);
    ZT_Rescue_Manager_Neighbours::Get().MakeRagdoll(kuRescueActorsWounded, 1.0f);
    EXPECT_TRUE(pxWoundedClient->IsRagdoll());
}

// The client halves' layers answer the manager: the wounded plays the
// pickup, the rescuer the drop, each only once at a state of its own
// sequence; the cancelled drop also lets the rescuer's drop sequence go.
TEST_F(ZT_Rescue_ManagerActors, TheClientLayersShowThePickupAndTheDropAndACancelledDropEndsIt)
{
    Tolva_Animation_Layer_Handler xRescuerLayers, xWoundedLayers;
    pxRescuerClient->SetLayerHandler(&xRescuerLayers);
    pxWoundedClient->SetLayerHandler(&xWoundedLayers);
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    struct Case
    {
        unsigned int uSequence;
        uint16_t uState;
        bool bPickup, bDrop;
    } const axCases[] = {
        {ZT_Rescue_Manager::kuPickupSequence, 1, true, false},
        {ZT_Rescue_Manager::kuPickupSequence, 0xFFFF, false, false},
        {ZT_Rescue_Manager::kuDropSequence, 2, false, true},
        {0xABCDu, 1, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << rxCase.uSequence << " " << rxCase.uState);
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xWoundedLayers, rxCase.uSequence, rxCase.uState);
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xRescuerLayers, rxCase.uSequence, rxCase.uState);
        ZT_Rescue_Manager_Neighbours::Actor xWounded, xRescuer;
        ASSERT_TRUE(rxWorld.GetActor(kuRescueActorsWounded, xWounded));
        ASSERT_TRUE(rxWorld.GetActor(kuRescueActorsRescuer, xRescuer));
        EXPECT_EQ(xWounded.bPlayingPickup, rxCase.bPickup);
        EXPECT_EQ(xRescuer.bPlayingDrop, rxCase.bDrop);
    }
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xRescuerLayers, ZT_Rescue_Manager::kuDropSequence, 2);
    rxWorld.CancelDrop(kuRescueActorsRescuer);
    EXPECT_EQ(pxRescuerClient->GetRescueSequenceState(), 5);
    EXPECT_FALSE(pxRescuerClient->IsSequenceInProgress(ZT_Rescue_Manager::kuDropSequence));
    pxRescuerClient->SetLayerHandler(nullptr);
    pxWoundedClient->SetLayerHandler(nullptr);
}

// A flat floor at y 0 under every environment ray that crosses it; sight
// is never blocked.
class RescueActorsFloor final : public ZT_ServerActor_FrameNeighbours
{
public:
    bool CastRay(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, bool bEnvironmentOnly,
                 Tolva_Vector_3& rxHit) override
    {
        if (!bEnvironmentOnly || !(rxFrom.y < 0.0f && rxTo.y >= 0.0f))
            return false;
        rxHit = Tolva_Vector_3(rxFrom.x, 0.0f, rxFrom.z);
        return true;
    }
};

// The actors' own facts and stand-nearby places, but the rescuer passes the
// brain's tests (the fixture's actors have no brains), the box query finds
// him and his brain takes the reaction.
class RescueActorsWorld final : public ZT_Rescue_Manager_Neighbours
{
public:
    bool GetActor(unsigned int uGuid, Actor& rxOut) const override
    {
        bool const bFound = ZT_Rescue_Manager_Neighbours::GetActor(uGuid, rxOut);
        rxOut.fHealth = rxOut.fClientHealth = rxOut.fMaxHealth = 100.0f;
        if (uGuid == kuRescueActorsRescuer)
        {
            rxOut.bActive = rxOut.bBrainWithKnowledge = rxOut.bHasRescueReaction = true;
            rxOut.iStance = 2;
        }
        return bFound;
    }
    bool GetBox(unsigned int, Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax) const override
    {
        rxMin = Tolva_Vector_3(-0.3f, -0.4f, -1.0f);
        rxMax = Tolva_Vector_3(0.3f, 0.0f, 1.0f);
        return true;
    }
    unsigned int QueryActors(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int* auOut, unsigned int uMax) const override
    {
        if (uMax == 0)
            return 0;
        auOut[0] = kuRescueActorsRescuer;
        return 1;
    }
    bool TriggerReaction(unsigned int, unsigned int) override { return true; }
    void PlayBark(unsigned int, unsigned int) override {}
    void Kill(unsigned int) override { ++m_uKills; }
    void StandUp(unsigned int uGuid) override { m_uStoodUp = uGuid; }
    float GetTime() const override { return 0.0f; }
    unsigned int m_uKills = 0;
    unsigned int m_uStoodUp = 999;
};

// The recovery's end stands the wounded up: a downed AI actor leaves the
// incapacitated stance only when forced, which the default neighbours do.
// He is no longer marked AI-incapacitated either (a sniper so marked
// would never snipe again).
TEST_F(ZT_Rescue_ManagerActors, TheDefaultStandUpTakesADownedSoldierOutOfTheIncapacitatedStance)
{
    pxWoundedServer->SetStance(3, false, true);
    ASSERT_EQ(pxWoundedServer->GetCurrentStance(), 3);
    ASSERT_TRUE(pxWoundedServer->IsAIIncapacitated()) << "an AI soldier goes down";
    pxWoundedServer->SetStance(2, false, false);
    ASSERT_EQ(pxWoundedServer->GetCurrentStance(), 3) << "unforced, he stays down";
    ZT_Rescue_Manager_Neighbours::Get().StandUp(kuRescueActorsWounded);
    EXPECT_EQ(pxWoundedServer->GetCurrentStance(), 2);
    EXPECT_FALSE(pxWoundedServer->IsAIIncapacitated());
    EXPECT_FALSE(pxRescuerServer->IsAIIncapacitated());
    ZT_Rescue_Manager_Neighbours::Get().StandUp(ZT_Rescue_Event::kuNoGuid); // nobody: nothing happens
}

// The pickup place is sought from the wounded's chest: from a standing
// chest the floor ray stops short of the floor and the event waits in 2;
// from the chest of a body on the ground a place beside him resolves (on
// the right: the sides' offsets tie), and the rescue goes on through the
// rescue action's states to his standing up and the event's end.
TEST_F(ZT_Rescue_ManagerActors, FromAChestOnTheGroundThePickupPlaceResolvesAndTheRescueRunsToItsEnd)
{
    bool const bOwnNavigation = Tolva_AI_Navigation_System::GetThis() == nullptr;
    if (bOwnNavigation)
        Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(3, 1, 2.0f, 1.0f);
    RescueActorsFloor xFloor;
    ZT_ServerActor_FrameNeighbours::Set(&xFloor);
    RescueActorsWorld xWorld;
    ZT_Rescue_Manager_Neighbours::Install(&xWorld);
    pxWoundedClient->SetMarkerPositions(Tolva_Vector_3(0.0f, -1.6f, 0.0f), Tolva_Vector_3(0.0f, -1.26f, 0.0f));
    ZT_Rescue_Manager::RegisterIncapacitated(kuRescueActorsWounded);
    std::vector<int> aiStates;
    auto const Step = [&](float fDt) {
        ZT_Rescue_Manager::Update(fDt);
        aiStates.push_back(static_cast<int>(ZT_Rescue_Manager::GetRescueState(kuRescueActorsWounded)));
    };
    for (int i = 0; i < 4; ++i)
        Step(0.1f);
    EXPECT_EQ((std::vector<int>{1, 2, 2, 2}), aiStates);
    // Down on the ground, the chest a hand above the floor beside his feet.
    pxWoundedClient->SetMarkerPositions(Tolva_Vector_3(0.6f, -0.3f, 0.0f), Tolva_Vector_3(0.4f, -0.2f, 0.0f));
    aiStates.clear();
    Step(0.1f);
    ZT_Rescue_Event const* const pxEvent = ZT_Rescue_Manager::FindEventByWoundedID(kuRescueActorsWounded);
    ASSERT_NE(pxEvent, nullptr);
    EXPECT_EQ(pxEvent->iPickupSide, 1);
    EXPECT_NEAR(pxEvent->xRescuePosition.x, 0.4f, 1e-5f);
    EXPECT_NEAR(pxEvent->xRescuePosition.y, -0.3f, 1e-5f);
    EXPECT_EQ(ZT_Rescue_Manager::GetRescuePosition(kuRescueActorsRescuer).x, pxEvent->xRescuePosition.x);
    Step(0.1f); // the reaction is asked and taken: the event waits for the action
    // The rescue action's part: on the way, the pickup, the carry's drop,
    // put down; the manager stands him up five seconds later.
    ZT_Rescue_Manager::SetRescueState(kuRescueActorsRescuer, ZT_RESCUE_STATE_ON_THE_WAY);
    Step(0.1f);
    ZT_Rescue_Manager::SetServerActorPickupFlags(kuRescueActorsRescuer);
    ZT_Rescue_Manager::SetRescueState(kuRescueActorsRescuer, ZT_RESCUE_STATE_CARRYING);
    Step(0.1f);
    EXPECT_TRUE(pxWoundedServer->GetRescueFlags().bInCarry);
    ZT_Rescue_Manager::SetServerActorDropFlags(kuRescueActorsRescuer);
    ZT_Rescue_Manager::SetRescueState(kuRescueActorsRescuer, ZT_RESCUE_STATE_PUTTING_DOWN);
    Step(0.1f);
    ZT_Rescue_Manager::SetRescueState(kuRescueActorsRescuer, ZT_RESCUE_STATE_RECOVERING);
    Step(4.0f);
    Step(1.0f);
    EXPECT_EQ(xWorld.m_uStoodUp, kuRescueActorsWounded);
    ZT_Rescue_Manager::SetRescueState(kuRescueActorsRescuer, ZT_RESCUE_STATE_FINISHED);
    Step(0.1f);
    EXPECT_EQ((std::vector<int>{3, 3, 4, 5, 6, 7, 10, 12}), aiStates);
    EXPECT_EQ(ZT_Rescue_Manager::GetNumEvents(), 0u);
    EXPECT_EQ(pxWoundedServer->GetRescueFlags(), ZT_Actor_RescueFlags());
    EXPECT_EQ(pxRescuerServer->GetRescueFlags(), ZT_Actor_RescueFlags());
    EXPECT_EQ(xWorld.m_uKills, 0u);
    ZT_Rescue_Manager_Neighbours::Install(nullptr);
    ZT_ServerActor_FrameNeighbours::Set(nullptr);
    if (bOwnNavigation)
        Tolva_AI_Navigation_System::Shutdown();
}

// The melee search and the bullet camera read the rescue from the manager:
// the rescuer carrying his comrade may not be attacked, the wounded is the
// wounded party in the event's state, and only a body being carried (or put
// down) ends a bullet camera's sections.
TEST_F(ZT_Rescue_ManagerActors, TheMeleeSearchAndTheBulletCameraSeeTheRescue)
{
    RescueOnTheRight();
    ZT_BulletCam2_Neighbours xBulletCam;
    struct Case
    {
        ZT_RESCUE_STATE eState;
        bool bCarrying;
    };
    Case const axCases[] = {{ZT_RESCUE_STATE_ON_THE_WAY, false}, {ZT_RESCUE_STATE_CARRYING, true},
                            {ZT_RESCUE_STATE_PUTTING_DOWN, true}, {ZT_RESCUE_STATE_RECOVERING, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_Rescue_Manager::SetRescueState(kuRescueActorsRescuer, rxCase.eState);
        ZT_Actor_MoveTestsHandler xMoves(pxRescuerClient);
        xMoves.GatherMeleeFacts(*pxRescuerClient);
        bool bSawWounded = false, bSawRescuer = false;
        for (ZT_Actor_MoveTestsHandler::MeleeVictim const& v : xMoves.GetMeleeVictimFacts())
        {
            if (v.uGuid == kuRescueActorsWounded)
            {
                bSawWounded = true;
                EXPECT_TRUE(v.bWoundedParty);
                EXPECT_FALSE(v.bCarryingWounded);
                EXPECT_EQ(static_cast<int>(rxCase.eState), v.iRescueState);
            }
            if (v.uGuid == kuRescueActorsRescuer)
            {
                bSawRescuer = true;
                EXPECT_FALSE(v.bWoundedParty);
                EXPECT_EQ(rxCase.bCarrying, v.bCarryingWounded) << rxCase.eState;
                EXPECT_FALSE(v.bPickedUpAsWounded);
            }
        }
        EXPECT_TRUE(bSawWounded && bSawRescuer);
        EXPECT_EQ(rxCase.bCarrying, xBulletCam.EndsSectionsAtActor(kuRescueActorsWounded, 9)) << rxCase.eState;
        EXPECT_FALSE(xBulletCam.EndsSectionsAtActor(kuRescueActorsRescuer, 9));
    }
    // Outside any rescue the state is none.
    ZT_Rescue_Manager::Reset();
    ZT_Actor_MoveTestsHandler xMoves(pxRescuerClient);
    xMoves.GatherMeleeFacts(*pxRescuerClient);
    for (ZT_Actor_MoveTestsHandler::MeleeVictim const& v : xMoves.GetMeleeVictimFacts())
    {
        EXPECT_EQ(static_cast<int>(ZT_RESCUE_STATE_NONE), v.iRescueState);
        EXPECT_FALSE(v.bWoundedParty || v.bCarryingWounded || v.bPickedUpAsWounded);
    }
    EXPECT_FALSE(xBulletCam.EndsSectionsAtActor(kuRescueActorsWounded, 9));
}

} // namespace ZT_Rescue_Manager_Actors_Test_Local
