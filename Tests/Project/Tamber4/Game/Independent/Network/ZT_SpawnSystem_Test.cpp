// The spawn system on the server: keeping or replacing a player's actor,
// where it is placed, and the spawn messages with the sender checks.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_SpawnSystem_Test
{
constexpr unsigned int kuInfo = 14030;
constexpr unsigned int kuOtherInfo = 14031;
constexpr short kiRemoteMachine = 2;

class FakeServer final : public ZT_Server_Neighbours
{
public:
    bool m_bServer = true;
    std::map<unsigned int, short> m_xMachines;  // player guid -> machine
    bool IsServer() const override { return m_bServer; }
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        auto const it = m_xMachines.find(uGuid);
        return it != m_xMachines.end() && it->second == rxMessage.sFromMachine;
    }
};

class ZT_SpawnSystemTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Server_Neighbours::Install(&m_xServer);
        Tolva_Environment_System::Initialise();
        m_bSavedSingle = ZT_Settings::s_bIsSinglePlayer;
        ZT_Settings::s_bIsSinglePlayer = true;
        m_pxInfo = ZT_ServerEntity_PlayerInfo::Create(kuInfo, 0, 2, false);
        m_pxOther = ZT_ServerEntity_PlayerInfo::Create(kuOtherInfo, 1, 2, false);
        m_xServer.m_xMachines[kuInfo] = kiRemoteMachine;
    }
    void TearDown() override
    {
        for (ZT_ServerEntity_PlayerInfo* pxInfo : {m_pxInfo, m_pxOther})
            Remember(pxInfo->GetPuppetGuid());
        for (unsigned int uGuid : m_auActors)
            delete ZT_ServerEntity_Actor::FindActor(uGuid);
        delete m_pxInfo;
        delete m_pxOther;
        for (Tolva_ServerEntity_StartPoint* pxStart : m_apxStarts)
            delete pxStart;
        // A replaced actor is only marked destroyed: later tests must not meet it.
        Tolva_Entity_System::ResetBeforeLoad();
        ZT_Settings::s_bIsSinglePlayer = m_bSavedSingle;
        Tolva_Environment_System::Shutdown();
        ZT_Server_Neighbours::Install(nullptr);
        ZT_TestBlueprints::Fixture::TearDown();
    }
    void Remember(unsigned int uGuid)
    {
        if (uGuid != ZT_SpawnSystem::kuNoGuid)
            m_auActors.push_back(uGuid);
    }
    ZT_ServerEntity_Actor* ActorOf(ZT_ServerEntity_PlayerInfo const* pxInfo) const
    {
        return ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
    }
    bool Spawn(bool bRespawn)
    {
        bool const bResult = ZT_SpawnSystem::SpawnPlayer(kuInfo, bRespawn, false, Tolva_Vector_3(), Tolva_Matrix_3x3());
        Remember(m_pxInfo->GetPuppetGuid());
        return bResult;
    }
    void AddStart(unsigned int uGuid, float fX, int iSlot)
    {
        unsigned int const uName = uGuid + 100;
        ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_SpawnSystem::kuStartPointType, uName), "Player", iSlot);
        auto* const pxStart = new Tolva_ServerEntity_StartPoint(Tolva_ServerEntity_StartPoint::kusClassID, uGuid);
        pxStart->SetBlueprint(ZT_SpawnSystem::kuStartPointType, uName);
        pxStart->SetPlacement(Tolva_Vector_3(fX, 1.0f, 2.0f), Tolva_Matrix_3x3());
        m_apxStarts.push_back(pxStart);
    }
    // A message as it arrives at the server's handler.
    static bool Deliver(unsigned short usID, unsigned int uTarget, short sFrom, std::vector<unsigned char> aucPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        xMessage.uEntityGuid = uTarget;
        xMessage.sFromMachine = sFrom;
        xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
        xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
        return ZT_SpawnSystem::MessageHandler(&xMessage);
    }

    FakeServer m_xServer;
    ZT_ServerEntity_PlayerInfo* m_pxInfo = nullptr;
    ZT_ServerEntity_PlayerInfo* m_pxOther = nullptr;
    std::vector<unsigned int> m_auActors;
    std::vector<Tolva_ServerEntity_StartPoint*> m_apxStarts;
    bool m_bSavedSingle = true;
};

TEST_F(ZT_SpawnSystemTest, ALivingActorIsKeptUnlessRespawnedOrSwappingTeam)
{
    ASSERT_TRUE(Spawn(false));
    ZT_ServerEntity_Actor* const pxFirst = ActorOf(m_pxInfo);
    ASSERT_NE(pxFirst, nullptr);
    pxFirst->SetHealth(50.0f);
    EXPECT_TRUE(m_pxInfo->HasSpawned());
    EXPECT_TRUE(m_pxInfo->HasSpawnedOnce());
    unsigned int const uFirst = m_pxInfo->GetPuppetGuid();
    ASSERT_TRUE(Spawn(false));
    EXPECT_EQ(m_pxInfo->GetPuppetGuid(), uFirst);
    // The respawn flag replaces it and marks the old one destroyed.
    ASSERT_TRUE(Spawn(true));
    EXPECT_NE(m_pxInfo->GetPuppetGuid(), uFirst);
    EXPECT_TRUE(pxFirst->IsDestroyed());
    // A team swap replaces it even without the flag, and the swap is over.
    unsigned int const uSecond = m_pxInfo->GetPuppetGuid();
    ActorOf(m_pxInfo)->SetHealth(50.0f);
    m_pxInfo->SetSwappingTeam();
    ASSERT_TRUE(Spawn(false));
    EXPECT_NE(m_pxInfo->GetPuppetGuid(), uSecond);
    EXPECT_FALSE(m_pxInfo->IsSwappingTeam());
}

// The server's client initialisation spawns a player through the spawn
// system: an actor for a player without one (joining in progress while in
// play), a living one kept.
TEST_F(ZT_SpawnSystemTest, TheServersInitialisedPlayerIsSpawnedByTheSpawnSystem)
{
    ZT_Server_Neighbours& rxServer = m_xServer;   // the default spawning
    struct Case
    {
        ZT_ServerEntity_PlayerInfo* pxInfo;
        bool bInPlay;
    } const axCases[] = {{m_pxInfo, false}, {m_pxOther, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.bInPlay);
        EXPECT_EQ(ActorOf(rxCase.pxInfo), nullptr);
        rxServer.SpawnPlayer(rxCase.pxInfo->GetGuid(), rxCase.bInPlay);
        ZT_ServerEntity_Actor* const pxActor = ActorOf(rxCase.pxInfo);
        ASSERT_NE(pxActor, nullptr);
        Remember(pxActor->GetGuid());
        EXPECT_TRUE(rxCase.pxInfo->HasSpawned());
        EXPECT_EQ(rxCase.pxInfo->IsJoinInProgress(), rxCase.bInPlay);
        pxActor->SetHealth(50.0f);
        unsigned int const uFirst = pxActor->GetGuid();
        rxServer.SpawnPlayer(rxCase.pxInfo->GetGuid(), rxCase.bInPlay);
        EXPECT_EQ(rxCase.pxInfo->GetPuppetGuid(), uFirst) << "a living actor is kept";
    }
    rxServer.SpawnPlayer(kuInfo + 100, false);   // no such player: nothing
}

TEST_F(ZT_SpawnSystemTest, NothingIsMadeOffTheServerOrWithoutAPlayerOrLevel)
{
    m_xServer.m_bServer = false;
    EXPECT_FALSE(Spawn(false));
    m_xServer.m_bServer = true;
    EXPECT_FALSE(ZT_SpawnSystem::SpawnPlayer(14099, false, false, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    Tolva_Environment_System::Shutdown();
    EXPECT_FALSE(Spawn(false));
    EXPECT_EQ(m_pxInfo->GetPuppetGuid(), ZT_SpawnSystem::kuNoGuid);
    Tolva_Environment_System::Initialise();
}

// Without start points or a start list the default start; the level's start
// list next; start point entities first, the slot-0 one in single player.
TEST_F(ZT_SpawnSystemTest, ThePlaceComesFromTheSlotZeroStartPointThenTheListThenTheDefault)
{
    ASSERT_TRUE(Spawn(false));
    Tolva_Vector_3 xAt = ActorOf(m_pxInfo)->GetPosition();
    EXPECT_EQ(xAt.x, 0.0f);
    EXPECT_FLOAT_EQ(xAt.y, -0.2f);
    EXPECT_EQ(xAt.z, 0.0f);
    Tolva_Environment::StartPosition xListed;
    xListed.m_afPosition[0] = 7.0f;
    Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions = {xListed};
    ASSERT_TRUE(Spawn(true));
    EXPECT_EQ(ActorOf(m_pxInfo)->GetPosition().x, 7.0f);
    AddStart(14040, 30.0f, 1);
    AddStart(14041, 40.0f, 0);
    ASSERT_TRUE(Spawn(true));
    EXPECT_EQ(ZT_SpawnSystem::ChooseStartPointPlayerSlot(0), 1);
    EXPECT_EQ(ActorOf(m_pxInfo)->GetPosition().x, 40.0f);
    EXPECT_EQ(ActorOf(m_pxInfo)->GetSpawnPosition().x, 40.0f);
    // A given position wins.
    ASSERT_TRUE(ZT_SpawnSystem::SpawnPlayer(kuInfo, true, false, Tolva_Vector_3(5.0f, 6.0f, 7.0f), Tolva_Matrix_3x3()));
    Remember(m_pxInfo->GetPuppetGuid());
    EXPECT_EQ(ActorOf(m_pxInfo)->GetPosition().z, 7.0f);
    // Start points of other slots only: the slot choice is index 0.
    EXPECT_EQ(ZT_SpawnSystem::ChooseStartPointPlayerSlot(3), 0);
}

TEST_F(ZT_SpawnSystemTest, StartLookupsFallBackToTheDefault)
{
    EXPECT_EQ(ZT_SpawnSystem::ChooseStartPointPlayerSlot(0), -1);
    Tolva_Vector_3 const xDefault = ZT_SpawnSystem::GetStartPosition(3);
    EXPECT_FLOAT_EQ(xDefault.y, -0.2f);
    Tolva_Matrix_3x3 const xIdentity;
    Tolva_Matrix_3x3 const xOrientation = ZT_SpawnSystem::GetStartOrientation(3);
    for (unsigned int u = 0; u < 9; ++u)
        EXPECT_EQ(xOrientation.m[u], xIdentity.m[u]);
}

// With no start point valid for scoring, the adversarial choice falls back
// to the player's own slot instead of reading an empty record list.
TEST_F(ZT_SpawnSystemTest, AnAdversarialChoiceWithoutValidStartsTakesThePlayersSlot)
{
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    AddStart(14042, 10.0f, 1);
    AddStart(14043, 20.0f, 0);
    int const iPick = ZT_SpawnSystem::ChooseStartPointAMP(m_pxInfo, 2);
    EXPECT_TRUE(iPick == 0 || iPick == 1) << iPick;
    for (Tolva_ServerEntity_StartPoint* pxStart : m_apxStarts)
        pxStart->SetEntityActive(false);
    int const iSlot0 = ZT_SpawnSystem::ChooseStartPointPlayerSlot(0);
    int const iSlot1 = ZT_SpawnSystem::ChooseStartPointPlayerSlot(1);
    ASSERT_NE(iSlot0, iSlot1);
    EXPECT_EQ(ZT_SpawnSystem::ChooseStartPointAMP(m_pxInfo, 2), iSlot0);
    EXPECT_EQ(ZT_SpawnSystem::ChooseStartPointAMP(m_pxOther, 2), iSlot1);
    ZT_Settings::SetGameMode(uSavedMode);
}

// Two start points, another player standing on one: every draw of the
// adversarial choice takes the free one (the best-of draw holds both).
TEST_F(ZT_SpawnSystemTest, AnAdversarialChoiceLeavesOutAStartPointAPlayerStandsOn)
{
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    AddStart(14044, 10.0f, 0);
    AddStart(14045, 20.0f, 1);
    ASSERT_TRUE(ZT_SpawnSystem::SpawnPlayer(kuOtherInfo, false, false, Tolva_Vector_3(10.0f, 1.2f, 2.0f), Tolva_Matrix_3x3()));
    Remember(m_pxOther->GetPuppetGuid());
    ASSERT_NE(ActorOf(m_pxOther), nullptr);
    for (unsigned int u = 0; u < 16; ++u)
    {
        int const iPick = ZT_SpawnSystem::ChooseStartPointAMP(m_pxInfo, 2);
        ASSERT_GE(iPick, 0);
        EXPECT_FLOAT_EQ(ZT_SpawnSystem::GetStartPosition(static_cast<unsigned int>(iPick)).x, 20.0f) << "draw " << u;
    }
    ZT_Settings::SetGameMode(uSavedMode);
}

// A remote machine may ask only for its own player; every-player requests
// only come from this process. Refused and short messages are consumed.
TEST_F(ZT_SpawnSystemTest, SpawnMessagesActOnlyForTheSendersOwnPlayer)
{
    struct Case
    {
        char const* szName;
        unsigned short usID;
        unsigned int uTarget;
        short sFrom;
        std::vector<unsigned char> aucPayload;
        bool bOwnSpawned, bOtherSpawned;
    };
    std::vector<Case> const axCases = {
        {"own spawn from its machine", ZT_SpawnSystem::kusMsgSpawnPlayer, kuInfo, kiRemoteMachine, {0}, true, false},
        {"another's spawn from a remote machine", ZT_SpawnSystem::kusMsgSpawnPlayer, kuOtherInfo, kiRemoteMachine, {1}, false, false},
        {"spawn without its byte", ZT_SpawnSystem::kusMsgSpawnPlayer, kuInfo, Tolva_Message::kiThisMachine, {}, false, false},
        {"any spawn made here", ZT_SpawnSystem::kusMsgSpawnPlayer, kuOtherInfo, Tolva_Message::kiThisMachine, {0}, false, true},
        {"respawn everyone from a remote machine", ZT_SpawnSystem::kusMsgRespawnAllPlayers, 999, kiRemoteMachine, {1}, false, false},
        {"respawn everyone made here", ZT_SpawnSystem::kusMsgRespawnAllPlayers, 999, Tolva_Message::kiThisMachine, {1}, true, true},
        {"another has spawned, from a remote machine", ZT_SpawnSystem::kusMsgPlayerHasSpawned, kuOtherInfo, kiRemoteMachine, {}, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        for (ZT_ServerEntity_PlayerInfo* pxInfo : {m_pxInfo, m_pxOther})
        {
            Remember(pxInfo->GetPuppetGuid());
            delete ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
            pxInfo->ChangePuppetGuid(ZT_SpawnSystem::kuNoGuid);
            pxInfo->SetHasSpawned(false);
        }
        EXPECT_TRUE(Deliver(rxCase.usID, rxCase.uTarget, rxCase.sFrom, rxCase.aucPayload));
        EXPECT_EQ(m_pxInfo->HasSpawned(), rxCase.bOwnSpawned);
        EXPECT_EQ(m_pxOther->HasSpawned(), rxCase.bOtherSpawned);
        EXPECT_EQ(m_pxOther->GetPuppetGuid() != ZT_SpawnSystem::kuNoGuid, rxCase.bOtherSpawned);
    }
    EXPECT_FALSE(Deliver(ZT_SpawnSystem::kusMsgRevivePlayer, kuInfo, Tolva_Message::kiThisMachine, {}));
}

// A spawn request for a living actor keeps it but still marks the player spawned.
TEST_F(ZT_SpawnSystemTest, ASpawnRequestMarksALivingPlayerSpawned)
{
    ASSERT_TRUE(Spawn(false));
    ActorOf(m_pxInfo)->SetHealth(50.0f);
    unsigned int const uActor = m_pxInfo->GetPuppetGuid();
    m_pxInfo->SetHasSpawned(false);
    EXPECT_TRUE(Deliver(ZT_SpawnSystem::kusMsgSpawnPlayer, kuInfo, kiRemoteMachine, {0}));
    EXPECT_EQ(m_pxInfo->GetPuppetGuid(), uActor);
    EXPECT_TRUE(m_pxInfo->HasSpawned());
}

TEST_F(ZT_SpawnSystemTest, ReviveRestoresHealthAndRemoteReviveAllIsRefused)
{
    ASSERT_TRUE(Spawn(false));
    ZT_ServerEntity_Actor* const pxActor = ActorOf(m_pxInfo);
    pxActor->SetMaxHealth(80.0f);
    pxActor->SetHealth(1.0f);
    EXPECT_TRUE(Deliver(ZT_SpawnSystem::kusMsgReviveAllPlayers, 999, kiRemoteMachine, {}));
    EXPECT_EQ(pxActor->GetHealth(), 1.0f);
    EXPECT_TRUE(Deliver(ZT_SpawnSystem::kusMsgReviveAllPlayers, 999, Tolva_Message::kiThisMachine, {}));
    EXPECT_EQ(pxActor->GetHealth(), 80.0f);
}
bool SpawnTestIgnoreMessage(Tolva_Message const*) { return true; }

// Switching the new actor on sends its client halves' create: in one
// process that makes the client half at once, so the half shows what the
// first create said. It must already name the player (one of this
// machine's, so its actor's create stream is written) and its place.
// The lobby's character choices, by player guid.
class ChosenCharacters final : public ZT_Settings_Neighbours
{
public:
    std::map<unsigned int, unsigned int> m_xChosen;
    unsigned int GetChosenSkin(unsigned int uPlayerGuid) const override
    {
        auto const it = m_xChosen.find(uPlayerGuid);
        return it == m_xChosen.end() ? 0u : it->second;
    }
};

// A character chosen in a mode that lets players pick one names the actor
// blueprint, over the start point's and the adversarial one; no choice, a
// mode without the choice or an unknown character leave them standing. The
// client half is told of the same choice.
TEST_F(ZT_SpawnSystemTest, AChosenCharacterNamesTheActorsBlueprint)
{
    constexpr unsigned int kuActorType = Tolva_GetHashID("actor");
    constexpr unsigned int kuStartActor = 0x5A000001u, kuChosenActor = 0x5A000002u;
    constexpr unsigned int kuCharacter = 0x5A000011u, kuBareCharacter = 0x5A000012u, kuUnknown = 0x5A000013u;
    for (unsigned int const uActor : {kuStartActor, kuChosenActor, ZT_Player_Manager::kuDefaultActorBlueprint, ZT_SpawnSystem::kuPlayerAMPBlueprint})
        ZT_TestBlueprints::Add(kuActorType, uActor);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_SpawnSystem::kuCharacterBlueprintType, kuCharacter), "ActorBP", kuChosenActor);
    ZT_TestBlueprints::Add(ZT_SpawnSystem::kuCharacterBlueprintType, kuBareCharacter);
    Tolva_Blueprint& rxBase = ZT_TestBlueprints::Add(ZT_SpawnSystem::kuStartPointType, ZT_SpawnSystem::kuStartPointBase);
    ZT_TestBlueprints::Set(rxBase, "Actor", kuStartActor);
    ChosenCharacters xLobby;
    ZT_Settings::SetNeighbours(&xLobby);
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    struct Case
    {
        char const* szWhat;
        unsigned int uMode;
        unsigned int uChosen;
        unsigned int uExpected;
    } const axCases[] = {
        {"campaign, chosen", GAMEMODE_CAMPAIGN, kuCharacter, kuChosenActor},
        {"campaign, a character naming no actor: the default player", GAMEMODE_CAMPAIGN, kuBareCharacter,
         ZT_Player_Manager::kuDefaultActorBlueprint},
        {"campaign, nothing chosen", GAMEMODE_CAMPAIGN, 0, kuStartActor},
        {"campaign, an unknown character", GAMEMODE_CAMPAIGN, kuUnknown, kuStartActor},
        {"deathmatch, chosen", GAMEMODE_DEATHMATCH, kuCharacter, kuChosenActor},
        {"deathmatch, nothing chosen", GAMEMODE_DEATHMATCH, 0, ZT_SpawnSystem::kuPlayerAMPBlueprint},
        {"shooting range: no choice", GAMEMODE_SHOOTING_RANGE, kuCharacter, kuStartActor},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_Settings::SetGameMode(rxCase.uMode);
        xLobby.m_xChosen[kuInfo] = rxCase.uChosen;
        // No early return: the lobby and the mode are put back below.
        EXPECT_TRUE(Spawn(true));
        ZT_ServerEntity_Actor const* const pxActor = ActorOf(m_pxInfo);
        EXPECT_NE(pxActor, nullptr);
        EXPECT_EQ(pxActor ? pxActor->GetBlueprintHash() : 0u, rxCase.uExpected);
        bool const bSelection = rxCase.uMode != GAMEMODE_SHOOTING_RANGE;
        unsigned int uClientChoice = 0;
        EXPECT_EQ(ZT_ClientActor_Neighbours().GetChosenCharacter(kuInfo, uClientChoice), bSelection && rxCase.uChosen != 0);
        EXPECT_EQ(uClientChoice, bSelection ? rxCase.uChosen : 0u);
    }
    ZT_Settings::SetGameMode(uSavedMode);
    ZT_Settings::SetNeighbours(nullptr);
}

TEST_F(ZT_SpawnSystemTest, TheFirstCreateOfTheActorNamesItsPlayerAndPlace)
{
    Tolva_EntityClass_Registry::Initialise();
    Tolva_Network::Initialise(false, true, &SpawnTestIgnoreMessage, &SpawnTestIgnoreMessage, 1, 1, 1, nullptr);
    Tolva_Network::SetReadyForMessages(true);
    unsigned int const uPlayer = Tolva_Network::GetNewClientGuid(false);
    ASSERT_TRUE(Tolva_Network::IsPlayerConnected(uPlayer, false));
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(uPlayer, 0, 2, false);
    AddStart(14042, 12.0f, 0);
    ASSERT_TRUE(ZT_SpawnSystem::SpawnPlayer(uPlayer, false, false, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    unsigned int const uActor = pxInfo->GetPuppetGuid();
    Remember(uActor);
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uActor);
    ASSERT_NE(pxClient, nullptr);
    EXPECT_TRUE(pxClient->IsPlayer());
    EXPECT_EQ(pxClient->GetPlayerInfoGuid(), uPlayer);
    EXPECT_EQ(pxClient->GetCurrentPosition().x, 12.0f);
    // The server half is the player's in full.
    ZT_ServerEntity_Actor const* const pxServer = ActorOf(pxInfo);
    ASSERT_NE(pxServer, nullptr);
    EXPECT_TRUE(pxServer->IsPlayer());
    EXPECT_FALSE(pxServer->IsDestroyed());
    delete pxClient;
    delete pxInfo;
    Tolva_Network::Shutdown();
    Tolva_EntityClass_Registry::Reset();
}
// A server actor that a player handed to AI asks for its player's spawn
// through the spawn system: the spawn-player message to the server with the
// player's guid and no respawn.
inline std::vector<std::pair<unsigned int, std::vector<unsigned char>>> g_axSpawnRequests;
bool RecordSpawnRequest(Tolva_Message const* pxMessage)
{
    if (pxMessage->usMsgID == ZT_SpawnSystem::kusMsgSpawnPlayer)
    {
        unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
        g_axSpawnRequests.emplace_back(pxMessage->uEntityGuid, std::vector<unsigned char>(pucData, pucData + pxMessage->uDataSize));
    }
    return true;
}

TEST(ZT_SpawnSystemActorAnswers, TheActorsSpawnRequestIsTheSpawnPlayerMessage)
{
    g_axSpawnRequests.clear();
    Tolva_Network::Initialise(false, true, &RecordSpawnRequest, &SpawnTestIgnoreMessage, 1, 1, 1, nullptr);
    Tolva_Network::SetReadyForMessages(true);
    ZT_ServerActor_FrameNeighbours xDefault;
    xDefault.SendSpawnPlayerRequest(kuInfo);
    Tolva_Network::Update();
    Tolva_Network::Shutdown();
    ASSERT_EQ(g_axSpawnRequests.size(), 1u);
    EXPECT_EQ(g_axSpawnRequests[0].first, kuInfo);
    EXPECT_EQ(g_axSpawnRequests[0].second, std::vector<unsigned char>{0});
}
} // namespace ZT_SpawnSystem_Test
