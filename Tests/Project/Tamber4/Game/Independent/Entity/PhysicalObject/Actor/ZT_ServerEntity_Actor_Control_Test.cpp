#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_serverentity_actor_control_test
{
using Actor = ZT_ServerEntity_Actor;

// A published firearm of the first weapon slot, and an armed actor's
// blueprint (one equipment system, a loadout).
Tolva_Blueprint& AddFirearm(unsigned int uHash)
{
    Tolva_Blueprint& rxItem = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuSlotHash, 0);
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM));
    return rxItem;
}

Tolva_Blueprint& AddArmedActor(unsigned int uHash)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(ZT_ServerEntity_PhysicalObject::kuBlueprintTypeHash, uHash);
    tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamEquipmentCount, 1);
    tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamLoadout, 0x55u);
    return rxArmed;
}

// The handler and its body, recorded: the handler exists while made and
// not deleted; its body is a real physics object the actor sets groups on.
class HandlerRecorder final : public ZT_Actor_Neighbours
{
public:
    bool CreatePhysicsHandler(ZT_ServerEntity_Actor&) override
    {
        ++m_uCreated;
        return m_bCanCreate;
    }
    void DeletePhysicsHandler(ZT_ServerEntity_Actor&) override { ++m_uDeleted; }
    void ResetPhysicsHandler(ZT_ServerEntity_Actor&, unsigned int uDescriptor) override { m_auResets.push_back(uDescriptor); }
    void SetUpPhysicsHandler(ZT_ServerEntity_Actor&, HandlerSetup const& rxSetup) override { m_axSetups.push_back(rxSetup); }
    Tolva_Physics_Object* GetPhysicsHandlerBody(ZT_ServerEntity_Actor const&) const override { return m_pxBody; }
    int GetMovementBehaviourMode(ZT_ServerEntity_Actor const&) const override { return m_iMovementMode; }
    Tolva_Physics_Object* m_pxBody = nullptr;
    bool m_bCanCreate = true;
    int m_iMovementMode = 0;
    unsigned int m_uCreated = 0;
    unsigned int m_uDeleted = 0;
    std::vector<unsigned int> m_auResets;
    std::vector<HandlerSetup> m_axSetups;
};

// An actor whose allegiance the test chooses.
class TestActor final : public ZT_ServerEntity_Actor
{
public:
    explicit TestActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
    unsigned int GetAllegianceID() const override { return m_uAllegiance ? m_uAllegiance : ZT_ServerEntity_Actor::GetAllegianceID(); }
    unsigned int m_uAllegiance = 0;
};

// The client half the collision-group rule runs on; its place is free.
class FreePlace final : public ZT_ClientActor_FrameNeighbours
{
public:
    bool IsPlaceFreeForGroup4(ZT_ClientEntity_Actor const&, Tolva_Physics_Object const&) override { return true; }
};

// What reaches server entities by guid (a player's machine here is this one).
std::vector<Tolva_Message> g_axDelivered;
bool RecordDelivered(Tolva_Message const* pxMessage)
{
    g_axDelivered.push_back(*pxMessage);
    return true;
}

constexpr unsigned int kuPlayerInfo = 1000;

class ZT_ServerEntity_ActorControlTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Knowledge_Vision::Reset();
        m_bOldServer = ZT_Settings::s_bIsServer;
        m_bOldSingle = ZT_Settings::s_bIsSinglePlayer;
        m_uOldMode = ZT_Settings::GetGameMode();
        ZT_Settings::s_bIsServer = true;
        ZT_Actor_Neighbours::Install(&m_xHandlers);
        ZT_ClientActor_FrameNeighbours::Set(&m_xPlace);
        g_axDelivered.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordDelivered;
    }
    void TearDown() override
    {
        m_axActors.clear();
        m_axClients.clear();
        if (m_xHandlers.m_pxBody)
            Tolva_Physics_Object::Destroy(m_xHandlers.m_pxBody);
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        ZT_Actor_Neighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
        ZT_Settings::s_bIsServer = m_bOldServer;
        ZT_Settings::s_bIsSinglePlayer = m_bOldSingle;
        ZT_Settings::SetGameMode(m_uOldMode);
        ZT_Multiplayer_Game::ResetAutoBalanceTime();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    TestActor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new TestActor(uGuid));
        return *m_axActors.back();
    }
    Tolva_Physics_Object& GiveBody()
    {
        m_xHandlers.m_pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR);
        EXPECT_NE(nullptr, m_xHandlers.m_pxBody);
        return *m_xHandlers.m_pxBody;
    }
    unsigned int InitialiseMessages() const
    {
        unsigned int uCount = 0;
        for (Tolva_Message const& rxMessage : g_axDelivered)
            if (rxMessage.usMsgID == Actor::kusMsgPlayerInitialise)
            {
                ++uCount;
                EXPECT_EQ(kuPlayerInfo, rxMessage.uTargetGuid);   // the player info on this machine
                EXPECT_TRUE(rxMessage.bGuaranteed);
                EXPECT_EQ(0u, rxMessage.uDataSize);
            }
        return uCount;
    }
    static bool IsTarget(unsigned int uGuid) { return ZT_Knowledge_Vision::Find(uGuid) != nullptr; }

    HandlerRecorder m_xHandlers;
    FreePlace m_xPlace;
    std::vector<std::unique_ptr<TestActor>> m_axActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axClients;
    bool m_bOldServer = true;
    bool m_bOldSingle = true;
    unsigned int m_uOldMode = 0;
};

// A player takes an AI's actor: its brain and the server's handler and
// body go, it is switched on, one AI target, one initialise message to its
// player, and the auto-balance time starts over. Taking it again, or by
// another player, registers and sends nothing more.
TEST_F(ZT_ServerEntity_ActorControlTest, MakePlayerTakesTheActorOnceAndRegistersItOnce)
{
    TestActor& rxActor = Make(5001);
    rxActor.CreateAndInitialiseBrain();
    ASSERT_NE(nullptr, rxActor.GetBrain());
    rxActor.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR));
    ASSERT_TRUE(rxActor.HasPhysicsHandler());
    ZT_Multiplayer_Game::Test_SetAutoBalanceTime(12.0f);

    rxActor.MakePlayer(kuPlayerInfo);
    EXPECT_TRUE(rxActor.IsPlayer());
    EXPECT_EQ(kuPlayerInfo, rxActor.GetPlayerInfoGuid());
    EXPECT_TRUE(rxActor.IsEntityActive());
    EXPECT_EQ(nullptr, rxActor.GetBrain());
    EXPECT_FALSE(rxActor.HasPhysicsHandler());
    EXPECT_EQ(1u, m_xHandlers.m_uDeleted);
    EXPECT_EQ(nullptr, rxActor.GetPhysicsObject());
    EXPECT_TRUE(rxActor.IsRegisteredAsAITarget());
    EXPECT_TRUE(IsTarget(5001));
    EXPECT_EQ(1u, InitialiseMessages());
    EXPECT_TRUE(rxActor.HasPlayerInitialiseMessageBeenSent());
    EXPECT_EQ(0.0f, ZT_Multiplayer_Game::GetAutoBalanceTime());

    ZT_Multiplayer_Game::Test_SetAutoBalanceTime(3.0f);
    rxActor.MakePlayer(kuPlayerInfo);   // its own player: nothing
    EXPECT_EQ(3.0f, ZT_Multiplayer_Game::GetAutoBalanceTime());
    rxActor.MakePlayer(kuPlayerInfo + 1);
    EXPECT_EQ(kuPlayerInfo + 1, rxActor.GetPlayerInfoGuid());
    EXPECT_EQ(1u, InitialiseMessages());
    // One registration: the one unregistering ends it.
    ZT_Knowledge_Vision::UnregisterTarget(5001);
    EXPECT_FALSE(IsTarget(5001));
}

// Suppressed registration; a player leaving the world (its actor goes)
// is no target any more.
TEST_F(ZT_ServerEntity_ActorControlTest, SuppressedRegistrationAndDestructionLeaveNoTarget)
{
    TestActor& rxHidden = Make(5001);
    rxHidden.SetAITargetRegistrationSuppressed(true);
    rxHidden.MakePlayer(kuPlayerInfo);
    EXPECT_FALSE(rxHidden.IsRegisteredAsAITarget());
    EXPECT_FALSE(IsTarget(5001));

    TestActor& rxSeen = Make(5002);
    rxSeen.MakePlayer(kuPlayerInfo + 1);
    EXPECT_TRUE(IsTarget(5002));
    m_axActors.pop_back();
    EXPECT_FALSE(IsTarget(5002));
}

// Death unregisters a player in multiplayer or co-operative play only.
TEST_F(ZT_ServerEntity_ActorControlTest, DeathUnregistersAPlayerOutsideSinglePlayer)
{
    struct Case
    {
        bool bSinglePlayer;
        bool bExpectTarget;
    };
    unsigned int uGuid = 5001;
    for (Case const& rxCase : {Case{true, true}, Case{false, false}})
    {
        SCOPED_TRACE(rxCase.bSinglePlayer ? "single player" : "multiplayer");
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSinglePlayer;
        TestActor& rxPlayer = Make(uGuid);
        rxPlayer.MakePlayer(kuPlayerInfo);
        ASSERT_TRUE(IsTarget(uGuid));
        rxPlayer.SetHealth(0.0f);
        rxPlayer.MakeDead();
        EXPECT_EQ(rxCase.bExpectTarget, IsTarget(uGuid));
        EXPECT_EQ(rxCase.bExpectTarget, rxPlayer.IsRegisteredAsAITarget());
        ++uGuid;
    }
}

// Under AI control a player's actor keeps its brain and gets a
// player-kind handler: gravity 2, teleported, group 2 colliding with all
// but 0x20. MakeAI resets it to the AI kind in group 4; an actor without
// a handler gets an AI one (inverse mass 0.0125, environment reports).
TEST_F(ZT_ServerEntity_ActorControlTest, HandlerKindsAndGroupsFollowTheControl)
{
    Tolva_Physics_Object& rxBody = GiveBody();
    m_xHandlers.m_bCanCreate = false;
    TestActor& rxActor = Make(5001);
    ASSERT_FALSE(rxActor.HasPhysicsHandler());
    m_xHandlers.m_bCanCreate = true;
    rxActor.SetFlags(rxActor.GetFlags() | Actor::kuFlagPlayerUnderAI);
    rxActor.MakePlayer(kuPlayerInfo);
    ASSERT_TRUE(rxActor.HasPhysicsHandler());
    EXPECT_EQ(0u, m_xHandlers.m_uDeleted);
    ASSERT_EQ(1u, m_xHandlers.m_axSetups.size());
    ZT_Actor_Neighbours::HandlerSetup const& rxPlayer = m_xHandlers.m_axSetups[0];
    EXPECT_TRUE(rxPlayer.bPlayerKind);
    EXPECT_EQ(Actor::kuDescriptorAIStanding, rxPlayer.uDescriptorHash);   // not yet a player when made
    EXPECT_EQ(Actor::kusPlayerHandlerBit, rxPlayer.usCreationWord & Actor::kusPlayerHandlerBit);
    EXPECT_EQ(2.0f, rxPlayer.fGravityScale);
    EXPECT_FALSE(rxPlayer.bPushableByActors);
    EXPECT_FALSE(rxPlayer.bPushesActors);
    EXPECT_TRUE(rxPlayer.bTeleportToActor);
    EXPECT_EQ(0x2u, rxBody.GetCollisionGroups());
    EXPECT_EQ(~0x20u, rxBody.GetCollisionGroupsToCollideWith());

    rxActor.MakeAI(kuPlayerInfo + 1);
    EXPECT_TRUE(rxActor.IsAIActor());
    EXPECT_EQ(0u, rxActor.GetPhysicsHandlerCreationWord() & Actor::kusPlayerHandlerBit);
    EXPECT_EQ(Actor::kuDescriptorAIStanding, m_xHandlers.m_auResets.back());
    ASSERT_EQ(2u, m_xHandlers.m_axSetups.size());
    EXPECT_FALSE(m_xHandlers.m_axSetups[1].bPlayerKind);
    EXPECT_TRUE(m_xHandlers.m_axSetups[1].bKindOnly);
    EXPECT_EQ(0x4u, rxBody.GetCollisionGroups());
    EXPECT_EQ(~0x9BCu, rxBody.GetCollisionGroupsToCollideWith());

    m_xHandlers.m_bCanCreate = false;
    TestActor& rxBare = Make(5002);
    m_xHandlers.m_bCanCreate = true;
    m_xHandlers.m_axSetups.clear();
    rxBare.MakeAI(999);
    ASSERT_TRUE(rxBare.HasPhysicsHandler());
    ASSERT_EQ(1u, m_xHandlers.m_axSetups.size());
    ZT_Actor_Neighbours::HandlerSetup const& rxAI = m_xHandlers.m_axSetups[0];
    EXPECT_FALSE(rxAI.bPlayerKind);
    EXPECT_FALSE(rxAI.bKindOnly);
    EXPECT_EQ(Actor::kuDescriptorAIStanding, rxAI.uDescriptorHash);
    EXPECT_EQ(2.0f, rxAI.fGravityScale);
    EXPECT_EQ(0.0125f, rxAI.fInverseMass);
    EXPECT_TRUE(rxAI.bReportsEnvironmentCollisions);
}

// A downed player's body is in group 16 until revived (group 2) and takes
// the incapacitated health; an AI's groups stay as they are.
TEST_F(ZT_ServerEntity_ActorControlTest, IncapacitatedGroupForPlayersOnly)
{
    Tolva_Physics_Object& rxBody = GiveBody();
    rxBody.SetCollisionGroups(0x4u);
    TestActor& rxAI = Make(5001);
    rxAI.SetToIncapacitatedCollisionGroup();
    EXPECT_EQ(0x4u, rxBody.GetCollisionGroups());

    TestActor& rxPlayer = Make(5002);
    rxPlayer.MakePlayer(kuPlayerInfo);
    rxPlayer.SetupPlayerIncapacitationState();
    EXPECT_EQ(0x10u, rxBody.GetCollisionGroups());
    // The player-incapacitated reaction: the incapacitated health (50
    // without a blueprint value).
    EXPECT_FLOAT_EQ(50.0f, rxPlayer.GetHealth());
    rxPlayer.RevivePlayer(false);
    EXPECT_EQ(0x2u, rxBody.GetCollisionGroups());
    rxPlayer.SetToIncapacitatedCollisionGroup();
    ZT_ServerActor_FrameNeighbours::Get().RestoreNormalCollisionGroup(rxPlayer);   // a teleport's
    EXPECT_EQ(0x2u, rxBody.GetCollisionGroups());
}

// Allied AI on the move (movement mode 1) pass through each other in
// group 0x800 and go back to group 4 when still; other allegiances,
// players and actors without a client half keep their groups.
TEST_F(ZT_ServerEntity_ActorControlTest, AlliedAIMovingGroup)
{
    Tolva_Physics_Object& rxBody = GiveBody();
    struct Case
    {
        char const* szName;
        unsigned int uAllegiance;
        bool bPlayer;
        bool bClient;
        int iMode;
        unsigned int uExpected;
    };
    Case const kaxCases[] = {
        {"allied, moving", Actor::kuAllyAllegiance, false, true, 1, 0x800u},
        {"allied, still again", Actor::kuAllyAllegiance, false, true, 0, 0x4u},
        {"other allegiance", 0x1234u, false, true, 1, 0x4u},
        {"player", Actor::kuAllyAllegiance, true, true, 1, 0x4u},
        {"no client half", Actor::kuAllyAllegiance, false, false, 1, 0x4u},
    };
    unsigned int uGuid = 5001;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        bool const bSameActor = rxCase.iMode == 0;   // the second case goes on with the first actor
        if (!bSameActor)
            rxBody.SetCollisionGroups(0x4u);
        TestActor& rxActor = bSameActor ? *m_axActors.back() : Make(uGuid++);
        rxActor.m_uAllegiance = rxCase.uAllegiance;
        if (rxCase.bClient && !bSameActor)
            m_axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, rxActor.GetGuid()));
        if (rxCase.bPlayer)
            rxActor.MakePlayer(kuPlayerInfo);
        m_xHandlers.m_iMovementMode = rxCase.iMode;
        ZT_ServerActor_FrameNeighbours::Get().UpdateCollisionGroups(rxActor);
        EXPECT_EQ(rxCase.uExpected, rxBody.GetCollisionGroups());
    }
}

// The rifle of the armed actors below, and their blueprint.
constexpr unsigned int kuRifle = 0xA4440001u;
Tolva_Blueprint& AddArmedBlueprint()
{
    AddFirearm(kuRifle);
    return AddArmedActor(0x100u);
}

// The actor's own equipment with the rifle in hand.
ZT_Equipment_Interface& DrawRifle(TestActor& rxActor, Tolva_Blueprint const& rxArmed)
{
    rxActor.ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxArmed);
    EXPECT_NE(nullptr, rxActor.GetInventory().Get());
    rxActor.GetInventory().Get()->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    ZT_Equipment_Interface& rxEquipment = rxActor.GetEquipment(0);
    EXPECT_TRUE(rxEquipment.IsMaster());
    rxEquipment.Initialise(true);
    rxEquipment.SwapOnHandToTypeID(kuRifle);
    for (unsigned int u = 0; u < 8 && rxEquipment.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
        rxEquipment.Update();
    EXPECT_EQ(ZT_ITEMSTATE_HOLD, rxEquipment.CurrentState());
    return rxEquipment;
}

// A revived AI that owns its equipment, one that finished a defuse, or one
// a comrade's rescue stood up again, takes its stowed weapon out again; a
// revived player's stays where it is.
TEST_F(ZT_ServerEntity_ActorControlTest, RevivedOrDefusingAIWeaponComesBackOut)
{
    Tolva_Blueprint const& rxArmed = AddArmedBlueprint();
    ZT_ItemTypeStore::InitialiseStatic();
    struct Case
    {
        char const* szName;
        bool bPlayer;
        bool bDefuse;
        bool bExpectStowed;
        bool bRescued = false;
    };
    Case const kaxCases[] = {{"revived AI", false, false, false},
                             {"AI done defusing", false, true, false},
                             {"revived player", true, false, true},
                             {"AI stood up by a rescue", false, false, false, true}};
    unsigned int uGuid = 5001;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        TestActor& rxActor = Make(uGuid++);
        ZT_Equipment_Interface& rxEquipment = DrawRifle(rxActor, rxArmed);
        rxEquipment.StowCurrent(true);
        for (unsigned int u = 0; u < 8 && !rxEquipment.IsCurrentStowed(); ++u)
            rxEquipment.Update();
        ASSERT_TRUE(rxEquipment.IsCurrentStowed());
        if (rxCase.bPlayer)
            rxActor.MakePlayer(kuPlayerInfo);
        if (rxCase.bRescued)
        {
            rxActor.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
            ZT_Rescue_Manager_Neighbours::Get().StandUp(rxActor.GetGuid());
            EXPECT_EQ(rxActor.GetCurrentStance(), ZT_ACTORSTANCE_STANDING);
            ZT_Rescue_Manager::Reset();
        }
        else if (rxCase.bDefuse)
            rxActor.DefuseComplete();
        else
            rxActor.RevivePlayer(false);
        for (unsigned int u = 0; u < 8 && rxEquipment.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
            rxEquipment.Update();
        EXPECT_EQ(rxCase.bExpectStowed, rxEquipment.IsCurrentStowed());
        rxEquipment.Shutdown();
        rxActor.GetInventory().Shutdown();
    }
    ZT_ItemTypeStore::ShutdownStatic();
}

// A passenger seated in a vehicle puts its weapon away; one a saved game
// brought back in that very seat (the vehicle seats its crew again after a
// load) keeps the hands it was saved with, also when its saved vehicle guid
// is none (a driver's, taken from its client half) and the vehicle holds
// the seat for it. Another seat or vehicle stows.
TEST_F(ZT_ServerEntity_ActorControlTest, SeatedPassengersStowUnlessTheSaveSeatedThemThere)
{
    Tolva_Blueprint const& rxArmed = AddArmedBlueprint();
    ZT_ItemTypeStore::InitialiseStatic();
    constexpr unsigned int kuTruck = 9930, kuOtherTruck = 9931, kuTruckBP = 0x7100u, kuCrewBP = 0x7101u, kuPassengerBP = 0x7102u;
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, kuTruckBP), ZT_Vehicle_Crew::kuParamCrewBlueprint,
                              kuCrewBP);
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, kuCrewBP), ZT_Vehicle_Crew::GetPassengerHashID(2),
                              kuPassengerBP);
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, kuPassengerBP),
                              ZT_Vehicle_Crew::kuParamPassengerMarker, 0x4D41524Bu);
    ZT_ServerVehicle_Truck xTruck(kuTruck);
    xTruck.SetBlueprintHashes(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, kuTruckBP);
    xTruck.InitFromBlueprint();
    struct Case
    {
        char const* szName;
        unsigned int uSavedVehicle;   // 999: not seated
        unsigned int uSavedSeat;   // 63: in no seat
        bool bHeldByTheVehicle;    // the truck names the actor in slot 2
        bool bExpectStowed;
    };
    Case const kaxCases[] = {{"not seated", 999u, 63u, false, true},
                             {"saved in this seat", kuTruck, 2u, false, false},
                             {"saved in another seat", kuTruck, 1u, false, true},
                             {"saved in another vehicle", kuOtherTruck, 2u, false, true},
                             {"saved in this seat without a vehicle guid, the seat held for it", 999u, 2u, true, false},
                             {"saved in this seat without a vehicle guid, the seat another's", 999u, 2u, false, true},
                             {"not seated, the seat held for it", 999u, 63u, true, true}};
    unsigned int uGuid = 5001;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        TestActor& rxActor = Make(uGuid++);
        ZT_Equipment_Interface& rxEquipment = DrawRifle(rxActor, rxArmed);
        rxActor.SetVehicleGuid(rxCase.uSavedVehicle);
        if (rxCase.uSavedSeat != 63u)
            rxActor.SetVehicleSeat(0u, rxCase.uSavedSeat);
        xTruck.SetPassengerGuid(2u, rxCase.bHeldByTheVehicle ? rxActor.GetGuid() : 999u);
        ZT_Vehicle_Crew::CreateAndAddPassenger(xTruck, rxActor.GetGuid(), 2u, 0);
        EXPECT_EQ(kuTruck, rxActor.GetVehicleGuid());
        EXPECT_EQ(static_cast<unsigned short>(2u << 6), rxActor.GetVehicleSeatWord() & 0x0FFFu);
        EXPECT_EQ(rxCase.bExpectStowed, rxEquipment.CurrentTypeID() != kuRifle);
        rxActor.UnlinkFromParent();
        rxEquipment.Shutdown();
        rxActor.GetInventory().Shutdown();
    }
    ZT_ItemTypeStore::ShutdownStatic();
}

// An AI going down puts its weapon away through its own equipment.
TEST_F(ZT_ServerEntity_ActorControlTest, AIGoingDownStowsItsWeapon)
{
    Tolva_Blueprint const& rxArmed = AddArmedBlueprint();
    ZT_ItemTypeStore::InitialiseStatic();
    TestActor& rxActor = Make(5011);
    ZT_Equipment_Interface& rxEquipment = DrawRifle(rxActor, rxArmed);
    rxActor.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, false);
    for (unsigned int u = 0; u < 8 && !rxEquipment.IsCurrentStowed(); ++u)
        rxEquipment.Update();
    EXPECT_TRUE(rxEquipment.IsCurrentStowed());
    rxEquipment.Shutdown();
    rxActor.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

// The brain's default sees its actor's first equipment fire: true while the
// automatic weapon is held in fire with a shot fired in it, not in hold
// before or after, and not for a guid with no actor. The flinch's defaults
// see the client half's server hands firing and send a firing weapon idle.
TEST_F(ZT_ServerEntity_ActorControlTest, TheBrainAndTheFlinchSeeTheEquipmentFire)
{
    constexpr unsigned int kuAutoRifle = 0xA4440002u;
    Tolva_Blueprint& rxItem = AddFirearm(kuAutoRifle);
    tolva_testblueprints::Set(rxItem, 0xA3476A93u, 5);     // magazine
    tolva_testblueprints::Set(rxItem, 0x8FE95429u, true);  // fully automatic
    tolva_testblueprints::Set(rxItem, 0xCC2717F5u, 600.0f); // rounds a minute
    Tolva_Blueprint& rxArmed = AddArmedActor(0x102u);
    ZT_ItemTypeStore::InitialiseStatic();
    TestActor& rxActor = Make(5201);
    rxActor.ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxArmed);
    ASSERT_NE(nullptr, rxActor.GetInventory().Get());
    rxActor.GetInventory().Get()->DoAddItem(kuAutoRifle, 5, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    ZT_Equipment_Interface& rxEquipment = rxActor.GetEquipment(0);
    rxEquipment.Initialise(true);
    rxEquipment.SwapOnHandToTypeID(kuAutoRifle);
    for (unsigned int u = 0; u < 8 && rxEquipment.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
        rxEquipment.Update();
    ASSERT_EQ(ZT_ITEMSTATE_HOLD, rxEquipment.CurrentState());
    Kovo_Project_BrainNeighbours const xDefaults;
    EXPECT_FALSE(xDefaults.HasEquipmentFired(5201));
    EXPECT_FALSE(xDefaults.HasEquipmentFired(5299));
    bool bSeen = false;
    Tolva_TimersTestAccess::SetGameTime(0.05f);
    for (unsigned int u = 0; u < 4; ++u)
    {
        rxEquipment.RequestWeaponFire();
        rxEquipment.Update();
        EXPECT_EQ(xDefaults.HasEquipmentFired(5201), rxEquipment.IsCurrentFiring(false) && rxEquipment.HasCurrentFired());
        bSeen = bSeen || xDefaults.HasEquipmentFired(5201);
    }
    EXPECT_TRUE(bSeen);
    m_axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 5201));
    ZT_ClientEntity_Actor& rxClient = *m_axClients.back();
    ZT_Actor_FlinchNeighbours xFlinch;
    ZT_Actor_FlinchFacts xFacts;
    xFlinch.GatherFacts(rxClient, xFacts);
    EXPECT_TRUE(xFacts.bFiring);
    xFlinch.StopAIFromFiring(rxClient);
    for (unsigned int u = 0; u < 8 && rxEquipment.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
        rxEquipment.Update();
    EXPECT_EQ(ZT_ITEMSTATE_HOLD, rxEquipment.CurrentState());
    EXPECT_FALSE(xDefaults.HasEquipmentFired(5201));
    EXPECT_FALSE(xFlinch.IsFiring(rxClient));
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    rxEquipment.Shutdown();
    rxActor.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

// The brain's weapon reach: slot 7 is the current item of the actor's
// master hands, other slots the unique slot's item; a firearm with a
// positive range is limited to it, one without a range and a type without
// firearm data are not; no actor or no item there gives no answer.
TEST_F(ZT_ServerEntity_ActorControlTest, TheBrainsWeaponReachIsTheFirearmsRange)
{
    constexpr unsigned int kuLongRifle = 0xA4440011u, kuOpenRifle = 0xA4440012u, kuBinoculars = 0xA4440013u;
    struct Item
    {
        unsigned int uHash;
        int iSlot;
        unsigned int uComponents;
        float fRange;
    };
    Item const axItems[] = {{kuLongRifle, 0, ZT_ITEMCOMPONENT_FIREARM, 300.0f},
                            {kuOpenRifle, 1, ZT_ITEMCOMPONENT_FIREARM, 0.0f},
                            {kuBinoculars, 3, ZT_ITEMCOMPONENT_OPTICAL, 300.0f}};
    for (Item const& rxItem : axItems)
    {
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, rxItem.uHash);
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemTypeStore::kuPublishedHash, true);
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemType::kuSlotHash, rxItem.iSlot);
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemType::kuComponentsHash, static_cast<int>(rxItem.uComponents));
        if (rxItem.fRange > 0.0f)
            tolva_testblueprints::Set(rxBlueprint, 0xB32DBDABu, rxItem.fRange);
    }
    Tolva_Blueprint& rxArmed = AddArmedActor(0x103u);
    ZT_ItemTypeStore::InitialiseStatic();
    Kovo_Project_BrainNeighbours const xDefaults;
    Kovo_Project_Brain_WeaponReach xReach;
    EXPECT_FALSE(xDefaults.GetWeaponReach(5301, 7, xReach)) << "no actor";
    TestActor& rxActor = Make(5301);
    rxActor.ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxArmed);
    ASSERT_NE(nullptr, rxActor.GetInventory().Get());
    for (unsigned int uItem : {kuLongRifle, kuOpenRifle, kuBinoculars})
        rxActor.GetInventory().Get()->DoAddItem(uItem, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    EXPECT_FALSE(xDefaults.GetWeaponReach(5301, 7, xReach)) << "no current item";
    struct Case
    {
        int iSlot;
        bool bAnswer, bRanged;
        float fRange;
    };
    Case const axCases[] = {{0, true, true, 300.0f}, {1, true, false, 0.0f}, {3, true, false, 0.0f},
                            {2, false, false, 0.0f}, {-1, false, false, 0.0f}, {8, false, false, 0.0f}};
    for (Case const& c : axCases)
    {
        xReach.bRanged = !c.bRanged;
        EXPECT_EQ(c.bAnswer, xDefaults.GetWeaponReach(5301, c.iSlot, xReach)) << c.iSlot;
        EXPECT_EQ(c.bRanged, xReach.bRanged) << c.iSlot;
        EXPECT_EQ(c.fRange, xReach.fRange) << c.iSlot;
    }
    ZT_Equipment_Interface& rxEquipment = rxActor.GetEquipment(0);
    rxEquipment.Initialise(true);
    rxEquipment.SwapOnHandToTypeID(kuLongRifle);
    for (unsigned int u = 0; u < 8 && rxEquipment.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
        rxEquipment.Update();
    ASSERT_EQ(kuLongRifle, rxEquipment.CurrentTypeID());
    ASSERT_TRUE(xDefaults.GetWeaponReach(5301, 7, xReach));
    EXPECT_TRUE(xReach.bRanged);
    EXPECT_EQ(300.0f, xReach.fRange);
    rxEquipment.Shutdown();
    rxActor.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

TEST_F(ZT_ServerEntity_ActorControlTest, PlayersReportTheirEquipmentsActionsToTheStatisticsOnce)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(ZT_ServerEntity_PhysicalObject::kuBlueprintTypeHash, 0x101u);
    tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamEquipmentCount, 2);
    tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamLoadout, 0x55u);
    TestActor& rxActor = Make(5101);
    rxActor.ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxArmed);
    ASSERT_EQ(2u, rxActor.GetEquipmentCount());
    // The default neighbour registers the statistics' report on every
    // equipment system; a second registration (a second load) adds no slot.
    ZT_Actor_Neighbours xDefault;
    xDefault.RegisterEquipmentActionCallback(rxActor);
    xDefault.RegisterEquipmentActionCallback(rxActor);
    for (unsigned int u = 0; u < 2; ++u)
    {
        ASSERT_NE(nullptr, rxActor.GetEquipment(u).GetSystem()) << u;
        EXPECT_EQ(1u, rxActor.GetEquipment(u).GetSystem()->GetCallbackCount()) << u;
    }
    for (unsigned int u = 0; u < 2; ++u)
        rxActor.GetEquipment(u).Shutdown();
    rxActor.GetInventory().Shutdown();
}
// The player info times its puppet's aiming states from the actor's first
// equipment; an actor with no equipment, or no actor, aims in none.
TEST_F(ZT_ServerEntity_ActorControlTest, ThePuppetsAimingStateIsItsFirstEquipments)
{
    Tolva_Blueprint& rxArmed = tolva_testblueprints::Add(ZT_ServerEntity_PhysicalObject::kuBlueprintTypeHash, 0x102u);
    tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamEquipmentCount, 1);
    tolva_testblueprints::Set(rxArmed, ZT_ServerEntity_PhysicalObject::kuParamLoadout, 0x55u);
    TestActor& rxActor = Make(5102);
    rxActor.ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxArmed);
    ASSERT_EQ(1u, rxActor.GetEquipmentCount());
    rxActor.GetEquipment(0).Initialise(true);
    ASSERT_NE(nullptr, rxActor.GetEquipment(0).GetSystem());
    Make(5103);
    ZT_PlayerInfo_Neighbours const& rxN = ZT_PlayerInfo_Neighbours::Get();
    for (unsigned int const uState : {2u, 3u, 0u})
    {
        rxActor.GetEquipment(0).TakeAim(uState);
        EXPECT_EQ(uState, rxN.GetAimingState(5102)) << uState;
    }
    rxActor.GetEquipment(0).TakeAim(2);
    EXPECT_EQ(0u, rxN.GetAimingState(5103)) << "no equipment";
    EXPECT_EQ(0u, rxN.GetAimingState(5199)) << "no actor";
    rxActor.GetEquipment(0).Shutdown();
    rxActor.GetInventory().Shutdown();
}
} // namespace zt_serverentity_actor_control_test
