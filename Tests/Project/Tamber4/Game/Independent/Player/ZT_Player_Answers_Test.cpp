// What other systems read of the player infos and the local player by
// default: the match's walk of the server player infos and its client
// player of a guid, the rivalry marks and the kill feed's rivalry icon,
// long-shot ranks for the shot-score notices and the bullet camera, the
// statistics' local player name, a player info's spawn request, and the
// wave description and round statistics addressed to the player, and the
// HUD's view of the local player's cameras.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace zt_player_answers_test
{
class PlayerAnswersTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Blueprint_System::Initialise();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        ZT_Player::Test_ResetLongShots();
        ZT_Actor_HUDEventDisplays::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        ZT_Player::Test_ResetLongShots();
        ZT_Actor_HUDEventDisplays::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_ClassifiedList_System::Shutdown();
        Fixture::TearDown();
    }
    // A server player info with (fHealth >= 0) a server actor of that
    // health; incapacitated actors lie in the incapacitated stance.
    static ZT_ServerEntity_PlayerInfo& ServerInfo(unsigned int uGuid, unsigned int uTeam, bool bBot, float fHealth,
                                                  bool bIncapacitated, bool bSpawnedOnce)
    {
        ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(uGuid, 0, uTeam, bBot);
        pxInfo->SetSpawnedOnce(bSpawnedOnce);
        if (fHealth >= 0.0f)
        {
            auto* const pxActor = dynamic_cast<ZT_ServerEntity_Actor*>(ZT_ServerEntity_Actor::Create(uGuid + 5000));
            pxActor->SetHealth(fHealth);
            if (bIncapacitated)
                pxActor->SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
            pxInfo->ChangePuppetGuid(uGuid + 5000);
        }
        return *pxInfo;
    }
    // A client player info with (fHealth >= 0) a client actor of that health.
    static ZT_ClientEntity_PlayerInfo& ClientInfo(unsigned int uGuid, float fHealth)
    {
        auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(uGuid);
        if (fHealth >= 0.0f)
        {
            pxInfo->Tolva_ClientEntity_ActorController::ChangePuppetGuid(uGuid + 5000);
            auto* const pxActor = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid + 5000);
            pxActor->InitialiseHealth(fHealth);
        }
        return *pxInfo;
    }
};

// The match rules walk the server player infos in guid order, each with its
// actor's health and stance; past the last one there is none.
TEST_F(PlayerAnswersTest, TheMatchWalksTheServerPlayerInfosWithTheirActors)
{
    ServerInfo(30, 1, true, -1.0f, false, false);  // a bot without an actor
    ServerInfo(10, 0, false, 40.0f, true, true);   // down, not dead
    ServerInfo(20, 1, false, 0.0f, false, true);   // dead after a spawn
    ZT_Multiplayer_Neighbours xDefault;
    ASSERT_EQ(xDefault.GetNumServerPlayers(), 3u);
    struct Case
    {
        unsigned int uGuid, uTeam;
        bool bBot, bHasActor;
        float fHealth;
        bool bIncapacitated, bSpawnedOnce, bAlive;
    } const axCases[] = {
        {10, 0, false, true, 40.0f, true, true, true},
        {20, 1, false, true, 0.0f, false, true, false},
        {30, 1, true, false, 0.0f, false, false, false},
    };
    for (unsigned int u = 0; u < 3; ++u)
    {
        Case const& rxCase = axCases[u];
        SCOPED_TRACE(rxCase.uGuid);
        ZT_Multiplayer_PlayerState xState;
        ASSERT_TRUE(xDefault.GetServerPlayer(u, xState));
        EXPECT_EQ(xState.uGuid, rxCase.uGuid);
        EXPECT_EQ(xState.uTeam, rxCase.uTeam);
        EXPECT_EQ(xState.bBot, rxCase.bBot);
        EXPECT_EQ(xState.bHasActor, rxCase.bHasActor);
        EXPECT_EQ(xState.fHealth, rxCase.fHealth);
        EXPECT_EQ(xState.bIncapacitated, rxCase.bIncapacitated);
        EXPECT_EQ(xState.bSpawnedOnce, rxCase.bSpawnedOnce);
        EXPECT_EQ(xState.bAlive, rxCase.bAlive);
    }
    ZT_Multiplayer_PlayerState xPast;
    EXPECT_FALSE(xDefault.GetServerPlayer(3, xPast));

    // The match's player-state questions read the same walk.
    EXPECT_EQ(ZT_Multiplayer_Game::CheckAnyPlayerDied(), 20u);
    EXPECT_TRUE(ZT_Multiplayer_Game::CheckAllPlayersDeadOrIncapacitated());
    EXPECT_FALSE(ZT_Multiplayer_Game::CheckAllPlayersIncapacitated()) << "20 is dead, not down";
    ZT_ServerEntity_Actor::FindActor(5020)->SetHealth(100.0f);
    EXPECT_FALSE(ZT_Multiplayer_Game::CheckAllPlayersDeadOrIncapacitated());
    EXPECT_EQ(ZT_Multiplayer_Game::CheckAnyPlayerDied(), 999u);
}

// An actor's player is the server player info whose puppet it is (and a
// flag that actor carries is the one a balance drops); the local player counts as down or dead when its actor belongs to the dead
// player or has no health left, and never without an actor.
TEST_F(PlayerAnswersTest, AnActorsPlayerIsItsInfoAndTheLocalPlayersEndReadsItsActor)
{
    ServerInfo(10, 0, false, 40.0f, false, true);
    ServerInfo(20, 1, false, 0.0f, false, true);
    ServerInfo(30, 1, true, -1.0f, false, false);
    ZT_Multiplayer_Neighbours xDefault;
    for (auto [uActor, uPlayer] : {std::pair{5010u, 10u}, {5020u, 20u}, {5030u, 999u}, {1234u, 999u}, {999u, 999u}})
        EXPECT_EQ(xDefault.GetPlayerOfActor(uActor), uPlayer) << uActor;
    // A balanced player's carried flag is dropped; others have none to drop.
    ZT_ServerEntity_Actor* const pxCarrier = ZT_ServerEntity_Actor::FindActor(5010);
    ASSERT_NE(pxCarrier, nullptr);
    pxCarrier->SetFlags2(pxCarrier->GetFlags2() | ZT_ServerEntity_Actor::kuFlag2CarriesFlag);
    for (unsigned int uPlayer : {30u, 20u, 77u, 10u})
        xDefault.DropCarriedFlag(uPlayer);
    EXPECT_EQ(pxCarrier->GetFlags2() & ZT_ServerEntity_Actor::kuFlag2CarriesFlag, 0u);

    EXPECT_FALSE(xDefault.IsLocalPlayerDownOrDead(40)) << "no local player";
    ClientInfo(40, 25.0f);
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(5040);
    ASSERT_NE(pxActor, nullptr);
    pxActor->MakePlayer(40);
    ZT_Player xLocal(40);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    EXPECT_FALSE(xDefault.IsLocalPlayerDownOrDead(40)) << "the player has no actor yet";
    xLocal.SetActor(5040, pxActor);
    EXPECT_TRUE(xDefault.IsLocalPlayerDownOrDead(40)) << "the dead player's own";
    EXPECT_FALSE(xDefault.IsLocalPlayerDownOrDead(41)) << "a partner died";
    pxActor->InitialiseHealth(0.0f);
    EXPECT_TRUE(xDefault.IsLocalPlayerDownOrDead(41)) << "no health left";
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// A guid's client player info: none, without an actor, with one; the
// initial-spawn flag is its has-spawned mark.
TEST_F(PlayerAnswersTest, TheClientPlayerOfAGuidIsItsClientPlayerInfo)
{
    ClientInfo(40, 25.0f).SetPlayerHasSpawned(true);
    ClientInfo(41, -1.0f);
    ZT_Multiplayer_Neighbours xDefault;
    struct Case
    {
        unsigned int uGuid;
        bool bFound, bInitialSpawn, bHasActor;
        float fHealth;
    } const axCases[] = {
        {40, true, true, true, 25.0f},
        {41, true, false, false, 0.0f},
        {42, false, false, false, 0.0f},
        {999, false, false, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
        ASSERT_EQ(xDefault.GetClientPlayer(rxCase.uGuid, xPlayer), rxCase.bFound);
        EXPECT_EQ(xPlayer.bInitialSpawn, rxCase.bInitialSpawn);
        EXPECT_EQ(xPlayer.bHasActor, rxCase.bHasActor);
        EXPECT_EQ(xPlayer.fHealth, rxCase.fHealth);
        EXPECT_FALSE(xPlayer.bIncapacitated);
        EXPECT_FALSE(xPlayer.bLocal) << "no local player";
    }
}

// Rivalry updates mark the client player infos; the kill feed shows the
// rival mark first, then the victim mark; a player without an info shows
// nothing and a mark past the two is ignored.
TEST_F(PlayerAnswersTest, RivalryMarksGiveTheKillFeedsRivalryIcon)
{
    ZT_ClientEntity_PlayerInfo& rxInfo = ClientInfo(60, -1.0f);
    ZT_HUD_EventNeighbours xHUD;
    ZT_Multiplayer_Neighbours xMatch;
    ZT_Multiplayer_GameMessageSystem::InitialiseFromBlueprints();
    wchar_t const wcRival = ZT_Multiplayer_GameMessageSystem::GetRivalCode();
    wchar_t const wcVictim = ZT_Multiplayer_GameMessageSystem::GetVictimCode();
    ASSERT_NE(wcRival, wcVictim);
    struct Case
    {
        bool bRival, bVictim;
        wchar_t wcIcon;
    } const axCases[] = {
        {false, false, 0}, {true, false, wcRival}, {false, true, wcVictim}, {true, true, wcRival},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.bRival << rxCase.bVictim);
        xHUD.SetRivalryFlag(60, 0, rxCase.bRival);
        xHUD.SetRivalryFlag(60, 1, rxCase.bVictim);
        EXPECT_EQ(rxInfo.GetRivalryFlag(0), rxCase.bRival);
        EXPECT_EQ(rxInfo.GetRivalryFlag(1), rxCase.bVictim);
        EXPECT_EQ(xMatch.GetRivalryIcon(60), rxCase.wcIcon);
    }
    xHUD.SetRivalryFlag(60, 2, true);
    EXPECT_FALSE(rxInfo.GetRivalryFlag(2));
    xHUD.SetRivalryFlag(61, 0, true); // no player info: nothing to mark
    EXPECT_EQ(xMatch.GetRivalryIcon(61), 0);
    ZT_Multiplayer_GameMessageSystem::Shutdown();
}

// The shot-score notices and the bullet camera rank a distance by the
// local player's long-shot table.
TEST_F(PlayerAnswersTest, LongShotRanksAreThePlayersTable)
{
    float const afBounds[ZT_Player::kuLongShotRanks] = {0.0f, 100.0f, 200.0f, 300.0f, ZT_Player::kfUnsetLongShotBound};
    unsigned int const auXP[ZT_Player::kuLongShotRanks] = {0, 10, 20, 30, 40};
    ZT_Player::SetLongShotTable(afBounds, auXP);
    ZT_HUD_ShotScoreNeighbours xNotices;
    ZT_BulletCam_Score_Neighbours xBulletCam;
    struct Case
    {
        float fDistance;
        unsigned int uRank;
    } const axCases[] = {{0.0f, 0}, {99.9f, 0}, {100.0f, 1}, {250.0f, 2}, {300.0f, 3}, {1e6f, 3}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(xNotices.GetLongShotRank(rxCase.fDistance), rxCase.uRank) << rxCase.fDistance;
        EXPECT_EQ(xBulletCam.GetLongShotRank(rxCase.fDistance), rxCase.uRank) << rxCase.fDistance;
    }
}

// The statistics print the profile's name in UTF-8, a cut name whole;
// without a local player there is no slot-0 item.
TEST_F(PlayerAnswersTest, TheStatisticsReadTheProfilesNameAndNoItemWithoutAPlayer)
{
    ZT_StatTracker_ConsoleNeighbours& rxStats = ZT_StatTracker_ConsoleNeighbours::Get();
    struct Case
    {
        std::string szPlatform, szExpected;
    } const axCases[] = {
        {"Rook", "Rook"},
        {"Zo\xC3\xAB \xE2\x82\xAC", "Zo\xC3\xAB \xE2\x82\xAC"},
        {"", ""},
    };
    for (Case const& rxCase : axCases)
    {
        GK::LocalPlayer::StandIn_SetDisplayName(rxCase.szPlatform);
        ZT_PlayerProfile::LoadCurrentPlayerName();
        EXPECT_EQ(std::string(rxStats.GetLocalPlayerName()), rxCase.szExpected);
    }
    GK::LocalPlayer::StandIn_SetDisplayName(std::string(200, 'x'));
    ZT_PlayerProfile::LoadCurrentPlayerName();
    EXPECT_EQ(std::strlen(rxStats.GetLocalPlayerName()), ZT_PlayerProfile::kuMaxPlayerNameLength - 1);
    GK::LocalPlayer::StandIn_SetDisplayName("");
    ZT_PlayerProfile::LoadCurrentPlayerName();
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_EQ(rxStats.GetLocalPlayerSlot0Item(), 0u);
    ZT_Game_Core::SetLocalPlayer(pxWas);
}

struct SentMessage
{
    unsigned short usID;
    unsigned int uGuid;
    std::vector<unsigned char> aucPayload;
};
std::vector<SentMessage> g_axSent;
bool RecordSent(Tolva_Message const* pxMessage)
{
    auto const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    g_axSent.push_back({pxMessage->usMsgID, pxMessage->uEntityGuid,
                        std::vector<unsigned char>(pucData, pucData ? pucData + pxMessage->uDataSize : pucData)});
    return true;
}
bool IgnoreSent(Tolva_Message const*) { return true; }

// A player info's spawn request reaches the server as the spawn system's
// spawn message for that player, without the respawn flag.
TEST_F(PlayerAnswersTest, APlayerInfosSpawnRequestIsTheSpawnSystemsMessage)
{
    g_axSent.clear();
    Tolva_Network::Initialise(false, true, &RecordSent, &IgnoreSent, 1, 1, 1, nullptr);
    ZT_PlayerInfo_Neighbours xDefault;
    xDefault.SendSpawnPlayerMessage(70, true, false, true);
    Tolva_Network::Update();
    Tolva_Network::Shutdown();
    ASSERT_EQ(g_axSent.size(), 1u);
    EXPECT_EQ(g_axSent[0].usID, ZT_SpawnSystem::kusMsgSpawnPlayer);
    EXPECT_EQ(g_axSent[0].uGuid, 70u);
    EXPECT_EQ(g_axSent[0].aucPayload, std::vector<unsigned char>{0});
}

Tolva_Message PlayerMessage(unsigned short usID, void* pData, unsigned int uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.pData = pData;
    xMessage.uDataSize = uSize;
    return xMessage;
}

// The wave description and the round statistics addressed to the player
// reach the live HUD handler; a short description is refused with a line,
// and without a handler nothing is shown.
TEST_F(PlayerAnswersTest, TheWaveDescriptionAndRoundStatisticsReachTheLiveHUDHandler)
{
    ZT_Player xPlayer(14070);
    ZT_Message_Incoming_Wave_Description xWave;
    ZT_Message_Incoming_Wave_Description::Initialise(xWave);
    xWave.m_auDisplay[0] = 3;
    xWave.m_auDisplay[1] = 4;
    xWave.m_uWaveEnemyCount = 12;
    Tolva_Message xShort = PlayerMessage(ZT_Player::kusMsgWaveDescription, &xWave, sizeof(xWave) - 1);
    Tolva_Message const xWhole = PlayerMessage(ZT_Player::kusMsgWaveDescription, &xWave, sizeof(xWave));
    Tolva_Message const xRound = PlayerMessage(ZT_Player::kusMsgDisplayRoundStats, nullptr, 0);

    EXPECT_TRUE(xPlayer.HandleMessage(&xRound)) << "no handler: nothing shown";
    EXPECT_FALSE(ZT_Actor_HUDEventDisplays::IsDisplayingRoundStats());
    EXPECT_TRUE(xPlayer.HandleMessage(&xWhole));

    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 14071);
    ZT_Actor_HUDHandler xHandler(xActor);
    EXPECT_FALSE(xPlayer.HandleMessage(&xShort));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("wave description of"));
    EXPECT_FALSE(xHandler.IsDisplayingWaveDescription());
    xShort.pData = nullptr;
    xShort.uDataSize = 0;
    EXPECT_FALSE(xPlayer.HandleMessage(&xShort));
    EXPECT_TRUE(xPlayer.HandleMessage(&xWhole));
    EXPECT_TRUE(xHandler.IsDisplayingWaveDescription());
    EXPECT_EQ(xHandler.GetParts().GetWaveDescriptionCount(0), 3u);
    EXPECT_EQ(xHandler.GetParts().GetWaveDescriptionCount(1), 4u);
    EXPECT_TRUE(xPlayer.HandleMessage(&xRound));
    EXPECT_TRUE(ZT_Actor_HUDEventDisplays::IsDisplayingRoundStats());
}

// The HUD reads the local player's cameras: the spectator mark of its camera
// step, whether its camera handler follows another entity, and the map
// turns with the actor until the handler has published a pose.
TEST_F(PlayerAnswersTest, TheHUDReadsTheLocalPlayersCameras)
{
    ZT_Actor_HUDHandler_Neighbours xHUD;
    ZT_Actor_Map_Neighbours xMap;
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    bool const bWasSpectator = ZT_Player::s_bIsUsingSpectatorCamera;
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_FALSE(xHUD.IsCameraHandlerSpectating()) << "no local player";
    ZT_Player::s_bIsUsingSpectatorCamera = true;
    EXPECT_TRUE(xHUD.IsSpectatorCamera());
    ZT_Player::s_bIsUsingSpectatorCamera = false;
    EXPECT_FALSE(xHUD.IsSpectatorCamera());

    ZT_Player xPlayer(14080);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_FALSE(xHUD.IsCameraHandlerSpectating()) << "no camera handler";
    ZT_Camera_Handler xHandler;
    xHandler.SetOwnerGuid(14081);
    xPlayer.SetCameraHandler(&xHandler);
    ZT_ClientEntity_Actor xOwn(ZT_ClientEntity_Actor::kusClassID, 14081);
    ZT_ClientEntity_Actor xOther(ZT_ClientEntity_Actor::kusClassID, 14082);
    struct Case
    {
        unsigned int uFocus;
        bool bSpectating;
    } const axCases[] = {{14081, false}, {14082, true}, {14083, false}, {999, false}};
    for (Case const& rxCase : axCases)
    {
        xHandler.SetFocusedGuid(rxCase.uFocus);
        EXPECT_EQ(xHUD.IsCameraHandlerSpectating(), rxCase.bSpectating) << rxCase.uFocus;
    }
    ASSERT_FALSE(xHandler.HasPublished());
    Tolva_Matrix_3x3 const xSeen = xMap.GetCameraOrientation(xOwn);
    EXPECT_EQ(std::memcmp(&xSeen, &xOwn.GetCurrentOrientation(), sizeof xSeen), 0);
    xPlayer.SetCameraHandler(nullptr);
    ZT_Game_Core::SetLocalPlayer(pxWas);
    ZT_Player::s_bIsUsingSpectatorCamera = bWasSpectator;
}

// The range's loadout list and the statistics read the local player actor's
// inventory: no player, actor or inventory gives no weapon and item 0; an
// empty slot holds no weapon for the range and empty hands for the
// statistics.
TEST_F(PlayerAnswersTest, TheRangeAndTheStatisticsReadThePlayerActorsSlots)
{
    ZT_FrontEnd_Loadout_Neighbours xLoadout;
    ZT_StatTracker_ConsoleNeighbours& rxStats = ZT_StatTracker_ConsoleNeighbours::Get();
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    unsigned int uItem = 7;
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_FALSE(xLoadout.GetRangePlayerWeapon(0, uItem));
    EXPECT_EQ(uItem, 0u);
    ZT_Player xPlayer(14090);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xPlayer.SetActor(14091, nullptr);
    uItem = 7;
    EXPECT_FALSE(xLoadout.GetRangePlayerWeapon(0, uItem)) << "the actor is not there";
    EXPECT_EQ(uItem, 0u);
    EXPECT_EQ(rxStats.GetLocalPlayerSlot0Item(), 0u);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 14091);
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
        EXPECT_FALSE(xLoadout.GetRangePlayerWeapon(uSlot, uItem)) << uSlot;
    EXPECT_EQ(rxStats.GetLocalPlayerSlot0Item(), 0u) << "an actor without an inventory";
    xActor.GetInventory().CreateNew(xActor, true);
    EXPECT_FALSE(xLoadout.GetRangePlayerWeapon(0, uItem)) << "an empty slot holds no weapon";
    EXPECT_EQ(rxStats.GetLocalPlayerSlot0Item(), ZT_Equipment_System::kuEmptyHands) << "the inventory's empty hands";
    ZT_Game_Core::SetLocalPlayer(pxWas);
}
} // namespace zt_player_answers_test
