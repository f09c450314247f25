#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_health_test
{
using Actor = ZT_ServerEntity_Actor;

// The client half: notes what the server sends it.
class RecordingClient final : public ZT_ClientEntity_Actor
{
public:
    explicit RecordingClient(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        m_ausReceived.push_back(pxMessage->usMsgID);
        return ZT_ClientEntity_Actor::HandleMessage(pxMessage);
    }
    std::vector<unsigned short> m_ausReceived;
};

// An actor whose designer events are noted by the event number.
class EventActor final : public ZT_ServerEntity_Actor
{
public:
    explicit EventActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid)
    {
        Tolva_EventAndMessage xEntry;
        xEntry.usEventID = kiEventDeath;
        xEntry.xBlock.SetIndex(kiEventDeath);
        SetEvents(1, &xEntry);
    }
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    // The hits it is handed, taken whole.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool) override
    {
        m_axHits.push_back(rxRequest);
        SetHealth(GetHealth() - rxRequest.m_fDamage);
        return true;
    }
    std::vector<int> m_aiEvents;
    std::vector<ZT_EntityDamage_RequestVictim> m_axHits;
};

// A 3 x 3 waypoint grid (waypoint x + 3z at (x, 0, z)) on the navigation
// system, which goes again with the scope when the scope started it.
class WaypointGridScope
{
public:
    WaypointGridScope() : m_bOwnNavigation(Tolva_AI_Navigation_System::GetThis() == nullptr)
    {
        if (m_bOwnNavigation)
            Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(3, 3);
    }
    ~WaypointGridScope()
    {
        if (m_bOwnNavigation)
            Tolva_AI_Navigation_System::Shutdown();
    }

private:
    bool m_bOwnNavigation;
};

// What a death tells the unbuilt neighbours, noted.
class DeathRecorder final : public ZT_ServerActor_DeathNeighbours
{
public:
    void OnDriverDeath(ZT_ServerEntity_Actor&, unsigned int uVehicle) override { m_auVehicles.push_back(uVehicle); }
    void OnSquadMemberDeath(unsigned int uSquad, unsigned int uMember) override { m_auSquads.push_back(uSquad * 10000u + uMember); }
    bool FindRelayTower(Tolva_Vector_3 const&, unsigned int& ruTower) override
    {
        ruTower = 7300;
        return m_bInTower;
    }
    void ResetCoverPeek(ZT_ServerEntity_Actor&) override { ++m_uCoverPeekResets; }
    bool IsInCommandPostVolume(Tolva_Vector_3 const&) override { return m_bInCommandPost; }
    void PushOutOfAirlocks(Tolva_Vector_3& rxPoint) override { rxPoint += m_xAirlockPush; }
    bool IsSpawnPlaceFree(ZT_ServerEntity_Actor const&, Tolva_AI_NavVertex const& rxWaypoint) override
    {
        return std::find(m_auOccupied.begin(), m_auOccupied.end(), rxWaypoint.GetID()) == m_auOccupied.end();
    }
    Tolva_Vector_3 m_xAirlockPush{0.0f, 0.0f, 0.0f};
    std::vector<unsigned int> m_auOccupied;
    std::vector<unsigned int> m_auVehicles;
    std::vector<unsigned int> m_auSquads;
    unsigned int m_uCoverPeekResets = 0;
    bool m_bInTower = false;
    bool m_bInCommandPost = false;
};
class LockRecorder final : public ZT_Actor_Neighbours
{
public:
    unsigned int RegisterLockSpaceLock(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const&, unsigned int uOwner, int iKind) override
    {
        m_auOwners.push_back(uOwner);
        m_aiKinds.push_back(iKind);
        return 77;
    }
    std::vector<unsigned int> m_auOwners;
    std::vector<int> m_aiKinds;
};
class WeightsRecorder final : public ZT_ServerActor_FrameNeighbours
{
public:
    bool IsNavigationRunning() override { return true; }
    void SetBodyWaypointWeights(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool bApply) override { m_uApplied += bApply ? 1u : 0u; }
    unsigned int m_uApplied = 0;
};

class ZT_ServerEntity_ActorHealthTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_bOldServer = ZT_Settings::s_bIsServer;
        m_bOldSingle = ZT_Settings::s_bIsSinglePlayer;
        m_uOldMode = ZT_Settings::GetGameMode();
        m_uOldHealth = ZT_Settings::s_xGame.m_uPlayerHealth;
        ZT_Settings::s_bIsServer = true;
        Tolva_TimersTestAccess::SetGameTime(1.0f);
    }
    void TearDown() override
    {
        m_axServers.clear();
        m_axClients.clear();
        ZT_Settings::s_bIsServer = m_bOldServer;
        ZT_Settings::s_bIsSinglePlayer = m_bOldSingle;
        ZT_Settings::SetGameMode(m_uOldMode);
        ZT_Settings::s_xGame.m_uPlayerHealth = m_uOldHealth;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    Actor& MakeServer(unsigned int uGuid)
    {
        m_axServers.emplace_back(new Actor(Actor::kusClassID, uGuid));
        return *m_axServers.back();
    }
    Actor& MakePlayer(unsigned int uGuid)
    {
        Actor& rxPlayer = MakeServer(uGuid);
        rxPlayer.MakePlayer(1000);
        return rxPlayer;
    }
    RecordingClient& MakeClient(unsigned int uGuid)
    {
        m_axClients.emplace_back(new RecordingClient(uGuid));
        m_axClients.back()->InitialiseHealth(100.0f);
        return *m_axClients.back();
    }

    std::vector<std::unique_ptr<Actor>> m_axServers;
    std::vector<std::unique_ptr<RecordingClient>> m_axClients;
    bool m_bOldServer = true;
    bool m_bOldSingle = true;
    unsigned int m_uOldMode = 0;
    unsigned int m_uOldHealth = 1;
};

// Damage starts the 5 s delay; then the health rises once to the next
// boundary of the step (20; 10 with adversarial play's half health).
TEST_F(ZT_ServerEntity_ActorHealthTest, RegenerationToTheNextBoundary)
{
    struct Case
    {
        float fHealth;
        bool bHalfHealthAdversarial;
        float fExpected;
    };
    Case const axCases[] = {{57.0f, false, 60.0f}, {40.0f, false, 60.0f}, {95.0f, false, 100.0f}, {40.0f, true, 50.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.fHealth << (rxCase.bHalfHealthAdversarial ? " adversarial" : ""));
        ZT_Settings::SetGameMode(rxCase.bHalfHealthAdversarial ? GAMEMODE_DEATHMATCH : GAMEMODE_CAMPAIGN);
        ZT_Settings::s_xGame.m_uPlayerHealth = rxCase.bHalfHealthAdversarial ? 0 : 1;
        Actor& rxPlayer = MakePlayer(5001 + static_cast<unsigned int>(m_axServers.size()));
        rxPlayer.RegenerateHealth();   // 100 seen
        rxPlayer.SetHealth(rxCase.fHealth);
        for (int i = 0; i < 5; ++i)
            rxPlayer.RegenerateHealth();
        EXPECT_FLOAT_EQ(rxCase.fHealth, rxPlayer.GetHealth()) << "within the delay";
        EXPECT_TRUE(rxPlayer.IsRegenerating());
        rxPlayer.RegenerateHealth();
        EXPECT_FLOAT_EQ(rxCase.fExpected, rxPlayer.GetHealth());
        EXPECT_FALSE(rxPlayer.IsRegenerating());
        rxPlayer.RegenerateHealth();
        EXPECT_FLOAT_EQ(rxCase.fExpected, rxPlayer.GetHealth()) << "once";
    }
}

// Damage within the delay starts it over; a downed or an AI actor never
// regenerates.
TEST_F(ZT_ServerEntity_ActorHealthTest, DamageRestartsTheDelay)
{
    Actor& rxPlayer = MakePlayer(5001);
    rxPlayer.RegenerateHealth();
    rxPlayer.SetHealth(57.0f);
    for (int i = 0; i < 3; ++i)
        rxPlayer.RegenerateHealth();
    EXPECT_FLOAT_EQ(2.0f, rxPlayer.GetRegenerationDelay());
    rxPlayer.SetHealth(50.0f);
    rxPlayer.RegenerateHealth();
    EXPECT_FLOAT_EQ(4.0f, rxPlayer.GetRegenerationDelay()) << "5 s again, counted once";
    for (int i = 0; i < 5; ++i)
        rxPlayer.RegenerateHealth();
    EXPECT_FLOAT_EQ(60.0f, rxPlayer.GetHealth());

    Actor& rxAI = MakeServer(5002);
    rxAI.SetHealth(57.0f);
    for (int i = 0; i < 8; ++i)
        rxAI.RegenerateHealth();
    EXPECT_FLOAT_EQ(57.0f, rxAI.GetHealth());
}

// Three pending restore steps from 10 give 30, 50 and 70, one interval
// (1 s) apart, the first at once.
TEST_F(ZT_ServerEntity_ActorHealthTest, RestoreStepsOneIntervalApart)
{
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    Actor& rxPlayer = MakePlayer(5001);
    rxPlayer.SetHealth(10.0f);
    rxPlayer.SetPendingHealthRestores(3);
    std::vector<float> afHealth;
    for (int i = 0; i < 7; ++i)
    {
        rxPlayer.RestoreHealth();
        afHealth.push_back(rxPlayer.GetHealth());
    }
    EXPECT_EQ((std::vector<float>{30.0f, 30.0f, 50.0f, 50.0f, 70.0f, 70.0f, 70.0f}), afHealth);
    EXPECT_EQ(0u, rxPlayer.GetPendingHealthRestores());

    // Capped at the maximum health.
    rxPlayer.SetHealth(95.0f);
    rxPlayer.SetPendingHealthRestores(1);
    rxPlayer.RestoreHealth();
    EXPECT_FLOAT_EQ(100.0f, rxPlayer.GetHealth());
}

// A downed player gets the incapacitated health and invulnerability; a
// reviver's countdown revives it crouching, with the post-revive
// invulnerability, and tells the client half, but not in single player
// without co-operation.
TEST_F(ZT_ServerEntity_ActorHealthTest, DownedAndRevived)
{
    Actor& rxPlayer = MakePlayer(5001);
    RecordingClient& rxClient = MakeClient(5001);
    Actor& rxReviver = MakePlayer(5002);
    rxPlayer.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
    rxPlayer.OnPlayerIncapacitated();
    EXPECT_FLOAT_EQ(50.0f, rxPlayer.GetHealth());
    EXPECT_FLOAT_EQ(5.0f, rxPlayer.GetInvulnerabilityTime());

    ZT_Settings::s_bIsSinglePlayer = true;
    ZT_Settings::SetCoop(false);
    rxPlayer.SetReviveDuration(10.0f);
    rxPlayer.InitialiseResuscitation(rxReviver.GetGuid(), 0.0f);
    for (int i = 0; i < 20; ++i)
        rxPlayer.UpdateResuscitation();
    EXPECT_EQ(ZT_ACTORSTANCE_INCAPACITATED, rxPlayer.GetCurrentStance()) << "single player: never completes";

    ZT_Settings::s_bIsSinglePlayer = false;
    for (int i = 0; i < 9; ++i)
        rxPlayer.UpdateResuscitation();
    EXPECT_EQ(ZT_ACTORSTANCE_INCAPACITATED, rxPlayer.GetCurrentStance()) << "10 s to revive";
    rxPlayer.UpdateResuscitation();
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, rxPlayer.GetCurrentStance());
    EXPECT_FLOAT_EQ(100.0f, rxPlayer.GetHealth()) << "no revive blueprint: the whole health";
    EXPECT_FLOAT_EQ(1.0f, rxPlayer.GetInvulnerabilityTime()) << "the first revive tuning value";
    EXPECT_EQ(Actor::kuNoGuid, rxPlayer.GetReviverGuid());
    EXPECT_EQ(1, std::count(rxClient.m_ausReceived.begin(), rxClient.m_ausReceived.end(), Actor::kusMsgRevived));

    rxClient.m_ausReceived.clear();
    rxPlayer.DefuseComplete();
    EXPECT_EQ(std::vector<unsigned short>{Actor::kusMsgDefuseComplete}, rxClient.m_ausReceived);
    ZT_Settings::s_bIsSinglePlayer = true;
    rxClient.m_ausReceived.clear();
    rxPlayer.DefuseComplete();
    EXPECT_TRUE(rxClient.m_ausReceived.empty()) << "a single player's own actor";
}

// Dead AI bodies go; living players are marked for respawn.
TEST_F(ZT_ServerEntity_ActorHealthTest, CleanUpsOverTheWholeList)
{
    Actor& rxDeadAI = MakeServer(5001);
    Actor& rxLiveAI = MakeServer(5002);
    Actor& rxPlayer = MakePlayer(5003);
    Actor& rxDeadPlayer = MakePlayer(5004);
    rxDeadAI.SetHealth(0.0f);
    rxDeadPlayer.SetHealth(0.0f);
    Actor::CleanupAllDeadAIBodies();
    EXPECT_TRUE(rxDeadAI.IsDestroyed());
    EXPECT_FALSE(rxLiveAI.IsDestroyed());
    EXPECT_FALSE(rxDeadPlayer.IsDestroyed());
    Actor::MarkAllActorsForRespawn();
    EXPECT_TRUE(rxPlayer.GetFlags2() & Actor::kuFlag2NoFlagDrop);
    EXPECT_FALSE(rxDeadPlayer.GetFlags2() & Actor::kuFlag2NoFlagDrop);
    EXPECT_FALSE(rxLiveAI.GetFlags2() & Actor::kuFlag2NoFlagDrop);
}
// Out of the world an actor is handed its maximum health as a hit with no
// attacker (once: a dead actor asks nothing); its death messages go once.
TEST_F(ZT_ServerEntity_ActorHealthTest, OutOfTheWorldTheActorDiesAndItsDeathMessagesGoOnce)
{
    EventActor xActor(5001);
    xActor.SetMaxHealth(80.0f);
    xActor.SetHealth(30.0f);
    xActor.OnOutOfWorld();
    xActor.OnOutOfWorld();
    ASSERT_EQ(1u, xActor.m_axHits.size());
    EXPECT_FLOAT_EQ(80.0f, xActor.m_axHits[0].m_fDamage);
    EXPECT_EQ(Actor::kuNoGuid, xActor.m_axHits[0].m_uSourceGuid);
    EXPECT_EQ(5001u, xActor.m_axHits[0].m_uVictimGuid);
    EXPECT_FALSE(xActor.IsDestroyed()) << "its body stays";
    xActor.SendOnDeathMessages();
    xActor.SendOnDeathMessages();
    EXPECT_EQ(1, std::count(xActor.m_aiEvents.begin(), xActor.m_aiEvents.end(), Actor::kiEventDeath));
    EXPECT_TRUE(xActor.HaveDeathMessagesBeenSent());
}

// A dead AI driver: the vehicle and the squad hear of it, the relay tower is
// told, the cover peek resets, pending restores go, the body settles, takes
// its waypoint weights once, leaves its ladder and leaves a dead-body lock
// unless a command post holds it. A player leaves neither weights nor lock.
TEST_F(ZT_ServerEntity_ActorHealthTest, DeathTellsItsNeighboursAndLeavesABodyLock)
{
    DeathRecorder xDeath;
    LockRecorder xLocks;
    WeightsRecorder xWeights;
    ZT_ServerActor_DeathNeighbours::Install(&xDeath);
    ZT_Actor_Neighbours::Install(&xLocks);
    ZT_ServerActor_FrameNeighbours::Set(&xWeights);
    xDeath.m_bInTower = true;

    Actor& rxDriver = MakeServer(5001);
    rxDriver.SetVehicleSeat(2, 0);
    rxDriver.SetVehicleGuid(7200);
    rxDriver.SetSquadGuid(3);
    rxDriver.SetPendingHealthRestores(2);
    rxDriver.SetTraversalState(14);
    rxDriver.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    rxDriver.MakeDead();
    EXPECT_EQ(std::vector<unsigned int>{7200}, xDeath.m_auVehicles);
    EXPECT_EQ(std::vector<unsigned int>{35001}, xDeath.m_auSquads);
    EXPECT_EQ(1u, xDeath.m_uCoverPeekResets);
    EXPECT_EQ(0u, rxDriver.GetPendingHealthRestores());
    EXPECT_TRUE(rxDriver.IsStillSettling());
    EXPECT_FLOAT_EQ(0.0f, rxDriver.GetHealth());
    EXPECT_EQ(1u, xWeights.m_uApplied);
    EXPECT_EQ(0, rxDriver.GetTraversalState());
    EXPECT_EQ(std::vector<unsigned int>{Actor::kuNoGuid}, xLocks.m_auOwners);
    EXPECT_EQ(std::vector<int>{Actor::kiLockSpaceKindBody}, xLocks.m_aiKinds);
    EXPECT_EQ(77u, rxDriver.GetLockSpaceLock());
    EXPECT_TRUE(rxDriver.IsBodyLockRefreshPending());

    // A passenger (seat 1) is no driver; a command post keeps the lock away.
    xDeath.m_bInCommandPost = true;
    Actor& rxPassenger = MakeServer(5002);
    rxPassenger.SetVehicleSeat(2, 1);
    rxPassenger.SetVehicleGuid(7200);
    rxPassenger.MakeDead();
    EXPECT_EQ(1u, xDeath.m_auVehicles.size());
    EXPECT_EQ(1u, xLocks.m_auOwners.size());

    // A player: no weights, no lock, no cover peek.
    xDeath.m_bInCommandPost = false;
    Actor& rxPlayer = MakePlayer(5003);
    rxPlayer.MakeDead();
    EXPECT_EQ(2u, xWeights.m_uApplied) << "the passenger's only";
    EXPECT_EQ(1u, xLocks.m_auOwners.size());
    EXPECT_EQ(2u, xDeath.m_uCoverPeekResets);

    ZT_ServerActor_DeathNeighbours::Install(nullptr);
    ZT_Actor_Neighbours::Install(nullptr);
    ZT_ServerActor_FrameNeighbours::Set(nullptr);
}

// The nearest waypoint, or with airlocks respected the first free one along
// its unblocked links when it is occupied; the airlocks push the point first.
TEST_F(ZT_ServerEntity_ActorHealthTest, NearestSpawnLocationSkipsOccupiedAndBlocked)
{
    DeathRecorder xDeath;
    ZT_ServerActor_DeathNeighbours::Install(&xDeath);
    WaypointGridScope const xGrid;   // waypoint x + 3z at (x, 0, z)
    Actor& rxActor = MakeServer(5001);
    rxActor.TeleportTo(Tolva_Vector_3(1.1f, 0.0f, 1.0f), Tolva_Matrix_3x3(), false);
    auto Id = [](Tolva_AI_NavVertex const* pxWaypoint) { return pxWaypoint ? static_cast<int>(pxWaypoint->GetID()) : -1; };
    EXPECT_EQ(4, Id(rxActor.GetNearestSpawnLocation(true)));
    // Occupied: its links in order (-x first: 3), skipping a blocked one.
    xDeath.m_auOccupied = {4};
    EXPECT_EQ(4, Id(rxActor.GetNearestSpawnLocation(false))) << "no airlocks: no tests";
    EXPECT_EQ(3, Id(rxActor.GetNearestSpawnLocation(true)));
    Tolva_AI_Navigation_System::MarkConnectionAsBlocked({4, Tolva_TestWaypointGrid::LinkIndex(4, 3)}, true);
    EXPECT_EQ(5, Id(rxActor.GetNearestSpawnLocation(true)));
    xDeath.m_auOccupied = {4, 3, 5, 1, 7};
    EXPECT_EQ(-1, Id(rxActor.GetNearestSpawnLocation(true))) << "none free";
    // An airlock pushes the point to the far corner first.
    xDeath.m_auOccupied.clear();
    xDeath.m_xAirlockPush = Tolva_Vector_3(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(8, Id(rxActor.GetNearestSpawnLocation(true)));
    ZT_ServerActor_DeathNeighbours::Install(nullptr);
}

// The client actor's respawn command asks for the nearest spawn location of
// the local player's server actor: the puppet its server player info names.
TEST_F(ZT_ServerEntity_ActorHealthTest, TheRespawnCommandsLocationIsTheLocalPlayersServerActors)
{
    DeathRecorder xDeath;
    ZT_ServerActor_DeathNeighbours::Install(&xDeath);
    WaypointGridScope const xGrid;   // waypoint x + 3z at (x, 0, z)
    Actor& rxActor = MakeServer(5001);
    rxActor.TeleportTo(Tolva_Vector_3(2.1f, 0.0f, 1.0f), Tolva_Matrix_3x3(), false);
    ZT_ClientActor_PresentationNeighbours xDefaults;
    Tolva_Vector_3 xAt(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(xDefaults.GetNearestSpawnLocation(xAt)) << "no local player";
    ZT_Player xPlayer(7301);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_FALSE(xDefaults.GetNearestSpawnLocation(xAt)) << "no server player info";
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(7301, 0, 1, false);
    ASSERT_NE(pxInfo, nullptr);
    EXPECT_FALSE(xDefaults.GetNearestSpawnLocation(xAt)) << "a player info naming no actor";
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(5001));
    ASSERT_TRUE(xDefaults.GetNearestSpawnLocation(xAt));
    EXPECT_EQ(xAt, Tolva_Vector_3(2.0f, 0.0f, 1.0f));   // waypoint 5
    xDeath.m_auOccupied = {5, 4, 2, 8};
    EXPECT_FALSE(xDefaults.GetNearestSpawnLocation(xAt)) << "none free";
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ServerActor_DeathNeighbours::Install(nullptr);
}

// By default a waypoint is free when the actor's box placed there meets no
// static object, environment or other actor's body; the nearest spawn
// location then moves along the links past an occupied one.
TEST_F(ZT_ServerEntity_ActorHealthTest, DefaultSpawnPlaceTestMeetsWorldAndBodies)
{
    WaypointGridScope const xGrid;   // waypoint x + 3z at (x, 0, z)
    Actor& rxActor = MakeServer(5001);
    rxActor.TeleportTo(Tolva_Vector_3(1.1f, 0.0f, 1.0f), Tolva_Matrix_3x3(), false);
    auto Id = [](Tolva_AI_NavVertex const* pxWaypoint) { return pxWaypoint ? static_cast<int>(pxWaypoint->GetID()) : -1; };
    using World = ZT_Actor_MoveTestsHandler_TestWorld::World;
    struct Case
    {
        char const* pcName;
        bool bActor;
        int iHandle;
        int eKind;
        Tolva_Vector_3 xMin;
        Tolva_Vector_3 xMax;
        int iExpected;   // the nearest spawn location with airlocks respected
    };
    Case const axCases[] = {
        {"floor only", false, -1, -1, {-5.0f, 0.0f, -5.0f}, {5.0f, 1.0f, 5.0f}, 4},
        {"a wall over the waypoint", false, -1, -1, {0.9f, -2.0f, 0.9f}, {1.1f, 0.1f, 1.1f}, 3},
        {"another actor standing there", true, 7, -1, {0.9f, -2.0f, 0.9f}, {1.1f, 0.1f, 1.1f}, 3},
        {"a physics object standing there", false, 8, 0, {0.9f, -2.0f, 0.9f}, {1.1f, 0.1f, 1.1f}, 3},
        {"a body beside it", true, 7, -1, {1.3f, -2.0f, 0.9f}, {1.5f, 0.1f, 1.1f}, 4},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.AddFloor();
        World::Block& rxBlock = xWorld.Add(rxCase.xMin, rxCase.xMax);
        rxBlock.bActor = rxCase.bActor;
        rxBlock.iHandle = rxCase.iHandle;
        rxBlock.eKind = rxCase.eKind;
        EXPECT_EQ(rxCase.iExpected, Id(rxActor.GetNearestSpawnLocation(true))) << rxCase.pcName;
        EXPECT_EQ(4, Id(rxActor.GetNearestSpawnLocation(false))) << rxCase.pcName << ": no airlocks, no test";
    }
}

} // namespace zt_serverentity_actor_health_test
