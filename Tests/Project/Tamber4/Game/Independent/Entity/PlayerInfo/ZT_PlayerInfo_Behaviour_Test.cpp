// Player info behaviour with its neighbours: the server's frame (respawn
// queue, aiming timers, trap clean-up delay), the puppet change (skins, the
// lobby's lives-used byte, the respawn queue), a player leaving, and the
// client's HUD, profile and statistics messages.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ZT_PlayerInfo_Behaviour_Test
{
using Server = ZT_ServerEntity_PlayerInfo;
using Client = ZT_ClientEntity_PlayerInfo;
using ZT_PlayerInfoTestSupport::ConsoleSays;
using ZT_PlayerInfoTestSupport::Message;

constexpr unsigned int kuLocal = 1000;
constexpr unsigned int kuPuppet = 400;

// Records every call the player info makes of its unbuilt neighbours.
class Recorder final : public ZT_PlayerInfo_Neighbours, public ZT_Settings_Neighbours
{
public:
    bool CanRespawn(unsigned int) const override { return m_bCanRespawn; }
    unsigned int GetNextToRespawn(unsigned int) const override { return m_uNextToRespawn; }
    void RemoveFromRespawnQueue(unsigned int uTeam, unsigned int uGuid) override { Log("leave queue", uTeam, uGuid); }
    unsigned int GetAimingState(unsigned int) const override { return m_uAimingState; }
    bool IsFlagCarrier(unsigned int) const override { return m_bFlagCarrier; }
    void DropFlag(unsigned int uActor, bool bSwapping, bool) override { Log("drop flag", uActor, bSwapping); }
    void DisconnectPlayer(unsigned int uActor) override { Log("disconnect", uActor); }
    void MakePlayer(unsigned int uActor, unsigned int uInfo) override { Log("make player", uActor, uInfo); }
    void MakeDead(unsigned int uActor) override { Log("make dead", uActor); }
    void RequestTutorial(ZT_Message_Add_Tutorial_Prompt const& rxPrompt) override { Log("tutorial", rxPrompt.m_uPromptHash); }
    void RemoveHUDNotification(unsigned int uPrompt) override { Log("remove notification", uPrompt); }
    void QueueHUDNotification(unsigned int uKind, unsigned int uValue) override { Log("notification", uKind, uValue); }
    void ShootingRangeTargetRemoved() override { Log("target removed"); }
    void ShootingRangeDisplayVolume(bool bEntered, unsigned int uValue) override { Log("volume", bEntered, uValue); }
    void RequestShootingRangeLoadout(unsigned int uValue) override { Log("loadout", uValue); }
    void SetPriorityObjectiveMarker(unsigned int uObjective) override { Log("marker", uObjective); }

    bool HasLobby() const override { return m_bLobby; }
    bool IsLobbyHost() const override { return m_bHost; }
    unsigned int GetChosenSkin(unsigned int) const override { return m_uChosenSkin; }
    unsigned int GetLocalProjectDataFirstValue() const override { return m_uFirstValue; }
    bool GetProjectServerData(unsigned int, unsigned char* pucData) const override
    {
        std::memcpy(pucData, m_aucServerData, sizeof(m_aucServerData));
        return true;
    }
    void SetProjectServerData(unsigned int, unsigned char const* pucData) override
    {
        std::memcpy(m_aucServerData, pucData, sizeof(m_aucServerData));
    }
    void UpdateRoleSelection() override { Log("roles"); }

    template <class... T>
    void Log(char const* szWhat, T... xArgs) const
    {
        std::string xLine = szWhat;
        ((xLine += " " + std::to_string(xArgs)), ...);
        m_axLog.push_back(xLine);
    }

    mutable std::vector<std::string> m_axLog;
    bool m_bCanRespawn = true;
    unsigned int m_uNextToRespawn = kuLocal;
    unsigned int m_uAimingState = 0;
    bool m_bFlagCarrier = false;
    bool m_bLobby = false;
    bool m_bHost = false;
    unsigned int m_uChosenSkin = 0;
    unsigned int m_uFirstValue = 0;
    unsigned char m_aucServerData[ZT_Settings_Neighbours::kuProjectServerDataBytes] = {};
};

// A puppet whose health the test sets.
class Puppet final : public ZT_ServerEntity_PhysicalObject
{
public:
    explicit Puppet(unsigned int uGuid, float fHealth) : ZT_ServerEntity_PhysicalObject(kusClassID, uGuid) { SetHealth(fHealth); }
    void SetHealthTo(float fHealth) { SetHealth(fHealth); }
};

class PlayerInfoBehaviourTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Game_Core::SetLocalPlayer(&m_xLocal);
        ZT_PlayerInfo_Neighbours::Install(&m_xRecorder);
        ZT_Settings::SetNeighbours(&m_xRecorder);
        m_uOldMode = ZT_Settings::GetGameMode();
        Tolva_TimersTestAccess::SetFrameTime(0.5f);
    }
    void TearDown() override
    {
        ZT_Settings::SetGameMode(m_uOldMode);
        ZT_Settings::SetNeighbours(nullptr);
        ZT_PlayerInfo_Neighbours::Install(nullptr);
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_Timers::Test_Reset();
        ZT_GameMode_System::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Team deathmatch, capture the flag and last man standing keep respawn
    // queues (the last whether or not it ends on its last man, bLMSEnds).
    static void UseRespawnQueues(bool bLMSEnds)
    {
        using ZT_TestBlueprints::Add;
        using ZT_TestBlueprints::Set;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        ZT_GameMode_System::Test_Reset();
        for (unsigned int const uMode : {GAMEMODE_TEAM_DEATHMATCH, GAMEMODE_CAPTURE_THE_FLAG, GAMEMODE_LAST_MAN_STANDING})
        {
            Tolva_Blueprint& rxRules = Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(uMode));
            Set(rxRules, "RespawnQueue", true);
            Set(rxRules, "LMSEndsOnLastMan", bLMSEnds);
        }
        ZT_GameMode_System::Initialise();
    }

    ZT_Player m_xLocal{kuLocal};
    Recorder m_xRecorder;
    unsigned int m_uOldMode = 0;
};
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
TEST_F(PlayerInfoBehaviourTest, ServerFrameAsksTheRespawnQueueAndCountsAimingAndPlayTime)
{
    UseRespawnQueues(true);
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    Server* const pxInfo = Server::Create(kuLocal, 0, 1, false);
    pxInfo->SetHasSpawned(true);
    Puppet* const pxPuppet = new Puppet(kuPuppet, 50.0f);
    struct Case
    {
        char const* szName;
        bool bCanRespawn;
        unsigned int uPuppet;
        float fHealth;
        unsigned int uNext;
        bool bReady;
    };
    Case const axCases[] = {
        {"no puppet, head of the queue", true, 999, 0.0f, kuLocal, true},
        {"a live puppet", true, kuPuppet, 50.0f, kuLocal, false},
        {"a dead puppet", true, kuPuppet, 0.0f, kuLocal, true},
        {"the team may not respawn", false, 999, 0.0f, kuLocal, false},
        {"another player is next", true, 999, 0.0f, 1234, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xRecorder.m_bCanRespawn = rxCase.bCanRespawn;
        m_xRecorder.m_uNextToRespawn = rxCase.uNext;
        pxPuppet->SetHealthTo(rxCase.fHealth);
        pxInfo->ChangePuppetGuid(rxCase.uPuppet);
        ZT_PlayerInfo_UpdatePayload xPayload;
        pxInfo->FillUpdateData(xPayload);
        pxInfo->Update();
        EXPECT_EQ(pxInfo->IsReadyToSpawn(), rxCase.bReady);
        EXPECT_EQ(pxInfo->IsRespawnOffered(), !rxCase.bReady) << "offered by the update, cleared once chosen";
    }

    // Last man standing that ends on its last man keeps no queue here.
    ZT_Settings::SetGameMode(GAMEMODE_LAST_MAN_STANDING);
    m_xRecorder.m_bCanRespawn = true;
    m_xRecorder.m_uNextToRespawn = kuLocal;
    pxInfo->ChangePuppetGuid(999);
    pxInfo->Update();
    EXPECT_FALSE(pxInfo->IsReadyToSpawn());

    // Aiming: each state's time runs while the state holds, play time while
    // there is a puppet.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    float const fPlayed = pxInfo->GetPlayTime();
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetPlayTime(), fPlayed) << "no puppet: no play time";
    pxPuppet->SetHealthTo(50.0f);
    pxInfo->ChangePuppetGuid(kuPuppet);
    m_xRecorder.m_uAimingState = 2;
    pxInfo->Update();
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTimeAimingInState2(), 1.0f);
    m_xRecorder.m_uAimingState = 3;
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTimeAimingInState2(), 0.0f);
    EXPECT_EQ(pxInfo->GetTimeAimingInState3(), 0.5f);
    EXPECT_EQ(pxInfo->GetPlayTime(), fPlayed + 1.5f);

    // Adversarial: a live puppet holds the traps' delay at 10 s, a dead one
    // counts it down.
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTrapCleanupDelay(), 10.0f);
    pxPuppet->SetHealthTo(0.0f);
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTrapCleanupDelay(), 9.5f);
}

TEST_F(PlayerInfoBehaviourTest, PuppetChangeChoosesTheSkin)
{
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        unsigned int uChosen;
        unsigned int uFirstValue;
        bool bLobby;
        bool bHost;
        unsigned int uSkin;
    };
    Case const axCases[] = {
        {"chosen in the lobby", GAMEMODE_DEATHMATCH, 0x1234u, 0, true, false, 0x1234u},
        {"nothing chosen", GAMEMODE_CAMPAIGN, 0, 0, false, false, 0x4A8F8301u},
        {"a lobby's client", GAMEMODE_SURVIVAL, 0x1234u, 0, true, false, 0x34356834u},
        {"the lobby's host", GAMEMODE_SURVIVAL, 0, 0, true, true, 0x4A8F8301u},
        {"overwatch, first value set", GAMEMODE_OVERWATCH, 0, 1, false, false, 0x34356834u},
        {"overwatch, a lobby's client", GAMEMODE_OVERWATCH, 0, 0, true, false, 0x4A8F8301u},
    };
    unsigned int uGuid = 1100;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Settings::SetGameMode(rxCase.uMode);
        m_xRecorder.m_uChosenSkin = rxCase.uChosen;
        m_xRecorder.m_uFirstValue = rxCase.uFirstValue;
        m_xRecorder.m_bLobby = rxCase.bLobby;
        m_xRecorder.m_bHost = rxCase.bHost;
        Server* const pxInfo = Server::Create(uGuid, 0, 0, false);
        new Puppet(uGuid + 100, 50.0f);   // an actor has one controller
        ASSERT_TRUE(pxInfo->ChangePuppetGuid(uGuid + 100));
        ++uGuid;
        EXPECT_EQ(pxInfo->GetCharacterSkin(), rxCase.uSkin);
    }
}

TEST_F(PlayerInfoBehaviourTest, PuppetChangeHandsTheActorsOverAndUsesALife)
{
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    new Puppet(kuPuppet, 50.0f);
    new Puppet(kuPuppet + 1, 50.0f);
    Server* const pxInfo = Server::Create(kuLocal, 0, 1, false);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"make player 400 1000"});

    // A flag carrier swapping team drops the flag, is let go and dies.
    m_xRecorder.m_axLog.clear();
    m_xRecorder.m_bFlagCarrier = true;
    Tolva_TimersTestAccess::SetServerAbsoluteTime(12.0f);
    pxInfo->SetSwappingTeam();
    EXPECT_EQ(pxInfo->GetTeamSwapTime(), 12.0f);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet + 1));
    EXPECT_EQ(m_xRecorder.m_axLog,
              (std::vector<std::string>{"drop flag 400 1", "disconnect 400", "make dead 400", "make player 401 1000"}));
    m_xRecorder.m_axLog.clear();
    EXPECT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet + 1));
    EXPECT_TRUE(m_xRecorder.m_axLog.empty()) << "the same puppet again does nothing";
    Server* const pxRival = Server::Create(1001, 1, 0, false);
    new Puppet(kuPuppet + 2, 50.0f);
    ASSERT_TRUE(pxRival->ChangePuppetGuid(kuPuppet + 2));
    m_xRecorder.m_axLog.clear();
    EXPECT_FALSE(pxRival->ChangePuppetGuid(kuPuppet + 1));
    EXPECT_EQ(pxRival->GetPuppetGuid(), kuPuppet + 2);
    EXPECT_TRUE(m_xRecorder.m_axLog.empty()) << "another's actor: refused before anything is let go";

    // Last man standing: each spawn uses one of the player's lives (the
    // lobby's byte 327) unless the mode ends on its last man; the player
    // leaves the respawn queue either way.
    for (bool const bLMSEnds : {false, true})
    {
        SCOPED_TRACE(bLMSEnds);
        UseRespawnQueues(bLMSEnds);
        ZT_Settings::SetGameMode(GAMEMODE_LAST_MAN_STANDING);
        Server* const pxPlayer = Server::Create(1200 + bLMSEnds, 0, 1, false);
        pxPlayer->SetHasSpawned(true);
        m_xRecorder.m_aucServerData[327] = 2;
        m_xRecorder.m_axLog.clear();
        new Puppet(kuPuppet + 10 + bLMSEnds, 50.0f);
        ASSERT_TRUE(pxPlayer->ChangePuppetGuid(kuPuppet + 10 + bLMSEnds));
        EXPECT_EQ(m_xRecorder.m_aucServerData[327], bLMSEnds ? 2 : 3);
        EXPECT_EQ(m_xRecorder.m_axLog.back(), "leave queue 1 " + std::to_string(1200 + bLMSEnds));
    }
}

TEST_F(PlayerInfoBehaviourTest, APlayerLeavingDropsTheFlagLeavesTheQueueAndTakesItsActor)
{
    UseRespawnQueues(true);
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    Puppet* const pxPuppet = new Puppet(kuPuppet, 50.0f);
    Server* const pxOther = Server::Create(1001, 1, 0, false);
    Server* const pxInfo = Server::Create(kuLocal, 0, 1, false);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    m_xRecorder.m_bFlagCarrier = true;
    m_xRecorder.m_axLog.clear();
    Tolva_Message xLeave = Message(Tolva_Entity::kusMsgDestroy, kuLocal, nullptr, 0);
    EXPECT_TRUE(pxInfo->HandleMessage(&xLeave));
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"drop flag 400 0", "leave queue 1 1000"}));
    EXPECT_EQ(pxOther->GetRivalry(kuLocal), nullptr);
    EXPECT_TRUE(pxPuppet->IsDestroyed());
    EXPECT_TRUE(pxInfo->IsDestroyed());
}

// -- the client half's messages ------------------------------------------------------

TEST_F(PlayerInfoBehaviourTest, OnlyTheLocalPlayersHalfTakesHUDProfileAndStatisticsMessages)
{
    Client xLocal(kuLocal);
    Client xOther(2000);
    ZT_Message_Add_Tutorial_Prompt xAdd{};
    xAdd.m_uPromptHash = 0x77u;
    ZT_Message_Remove_Tutorial_Prompt xRemove{};
    xRemove.m_uPromptHash = 0x77u;   // names no prompt
    unsigned int auVolume[1] = {0x1205u};
    unsigned int auLoadout[1] = {9u};
    unsigned int auSkin[1] = {0x5EED0001u};
    struct Case
    {
        unsigned short usID;
        void* pData;
        unsigned int uSize;
        char const* szLocal;
    };
    Case const axCases[] = {
        {0x801D, &xAdd, sizeof(xAdd), "tutorial 119"},
        {0x801E, &xRemove, sizeof(xRemove), "remove notification 147"},
        {0x807B, nullptr, 0, "target removed"},
        {0x807C, auVolume, 4, "volume 1 5"},
        {0x807D, nullptr, 0, "volume 0 0"},
        {0x8080, auLoadout, 4, "loadout 9"},
        {0x806A, auSkin, 4, nullptr},
        {0x801D, &xAdd, 2, nullptr},   // cut short: a console line
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usID);
        for (Client* pxClient : {&xOther, &xLocal})
        {
            m_xRecorder.m_axLog.clear();
            Tolva_Message xMessage = Message(rxCase.usID, pxClient->GetGuid(), rxCase.pData, rxCase.uSize);
            EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
            bool const bLogs = pxClient == &xLocal && rxCase.szLocal;
            EXPECT_EQ(m_xRecorder.m_axLog, bLogs ? std::vector<std::string>{rxCase.szLocal} : std::vector<std::string>{});
        }
    }
    EXPECT_EQ(xLocal.GetShootingRangeLoadout(), 9u);
    EXPECT_EQ(xOther.GetShootingRangeLoadout(), 0u);
    EXPECT_TRUE(ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsSkinUnlocked(0x5EED0001u));
    EXPECT_TRUE(ConsoleSays(L"too short"));

    // Another player's objective marker is the HUD's priority; the local
    // player's own is not told to the HUD again.
    unsigned int auMarker[2] = {0, 7};
    for (Client* pxClient : {&xLocal, &xOther})
    {
        Tolva_Message xMarker = Message(0x8148, pxClient->GetGuid(), auMarker, 8);
        pxClient->HandleMessage(&xMarker);
        EXPECT_EQ(pxClient->GetPriorityObjective(), 7u);
    }
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"marker 7"});

    // A special item is announced to the local player once.
    m_xRecorder.m_axLog.clear();
    xLocal.AddSpecialItem(5, true);
    xLocal.AddSpecialItem(5, true);
    xOther.AddSpecialItem(5, true);
    xLocal.AddSpecialItem(6, false);
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"notification 143 5"});
}

TEST_F(PlayerInfoBehaviourTest, OverwatchCreateReadsTheLobbyRolesAgain)
{
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
    Tolva_Message xMessage = Message(169, 2100, pxCreate, sizeof(*pxCreate));
    Client xClient(2100);
    xClient.HandleMessage(&xMessage);
    xClient.HandleMessage(&xMessage);   // already created: nothing
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"roles"});
    delete pxCreate;
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
// Keeps the victim requests the puppet receives.
class VictimRequests final : public ZT_PhysicalObject_Neighbours
{
public:
    void ReceiveAndApplyVictimRequest(Tolva_Message const& rxMessage) override
    {
        ZT_EntityDamage_RequestVictim xRequest;
        if (ZT_Message_EntityDamage_RequestVictim::Receive(xRequest, rxMessage.pData, rxMessage.uDataSize))
            m_axRequests.push_back(xRequest);
    }
    std::vector<ZT_EntityDamage_RequestVictim> m_axRequests;
};

TEST_F(PlayerInfoBehaviourTest, AskingToDieSendsAForcedSilentRequestAgainstThePuppet)
{
    VictimRequests xRequests;
    ZT_PhysicalObject_Neighbours::Install(&xRequests);
    Server* const pxInfo = Server::Create(kuLocal, 0, 0, false);
    struct
    {
        unsigned int uType;
        float fDamage;
    } xAsk{0xDA4Au, 75.0f};
    Tolva_Message xDie = Message(Server::kusMsgDie, kuLocal, &xAsk, 8);
    EXPECT_TRUE(pxInfo->HandleMessage(&xDie));   // no puppet: nothing
    Puppet* const pxPuppet = new Puppet(kuPuppet, 50.0f);
    pxPuppet->SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    Tolva_Message xForeign = Message(Server::kusMsgDie, 4321, &xAsk, 8);
    EXPECT_TRUE(pxInfo->HandleMessage(&xForeign));   // another machine: dropped
    EXPECT_TRUE(xRequests.m_axRequests.empty());

    EXPECT_TRUE(pxInfo->HandleMessage(&xDie));
    ZT_PhysicalObject_Neighbours::Install(nullptr);
    ASSERT_EQ(xRequests.m_axRequests.size(), 1u);
    ZT_EntityDamage_RequestVictim const& rxRequest = xRequests.m_axRequests[0];
    EXPECT_EQ(rxRequest.m_uDamageTypeHash, 0xDA4Au);
    EXPECT_EQ(rxRequest.m_fDamage, 75.0f);
    EXPECT_EQ(rxRequest.m_uVictimGuid, kuPuppet);
    EXPECT_EQ(rxRequest.m_xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rxRequest.m_uSourceGuid, 999u);
    EXPECT_TRUE(rxRequest.m_bSilent && rxRequest.m_bSoundMasked && rxRequest.m_bFlag && rxRequest.m_bForced);
    EXPECT_FALSE(rxRequest.m_bScoped);
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
// The statistics events raised: event, value, attributes 108 and 119.
inline std::vector<std::string> g_axEvents;

TEST_F(PlayerInfoBehaviourTest, TheLocalPlayersFuseRunningOutIsAStatistic)
{
    g_axEvents.clear();
    Shared_StatTracker::SetPreEventCallback([](unsigned int uEvent, Tolva_Value const& xValue,
                                               Shared_StatTracker_EventAttributeData const& xBag) {
        Tolva_Value const* const pxType = xBag.GetAttributeData(108);
        Tolva_Value const* const pxVehicle = xBag.GetAttributeData(119);
        g_axEvents.push_back(std::to_string(uEvent) + " " + std::to_string(xValue.GetInt()) + " " +
                             (pxType ? std::to_string(pxType->GetInt()) : "-") + " " +
                             (pxVehicle ? std::to_string(pxVehicle->GetBool()) : "-"));
        return false;
    });
    Client xLocal(kuLocal);
    Client xOther(2000);   // a client entity that is no container
    for (Client* pxClient : {&xLocal, &xOther})
        for (unsigned int const uTarget : {2000u, 3000u})
        {
            ZT_SatchelTimer xTimer;
            xTimer.m_fTime = 0.4f;
            xTimer.m_uTarget = uTarget;
            pxClient->AddPlacedExplosiveTimer(xTimer);
        }
    xLocal.Update();
    xOther.Update();
    Shared_StatTracker::SetPreEventCallback(nullptr);
    EXPECT_EQ(xLocal.GetPlacedExplosiveTimerCount(), 0u);
    EXPECT_EQ(xOther.GetPlacedExplosiveTimerCount(), 0u);
    // From the last timer to the first; another player's fuses raise nothing.
    EXPECT_EQ(g_axEvents, (std::vector<std::string>{"111 1 3 0", "111 1 3 1"}));
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
TEST_F(PlayerInfoBehaviourTest, PhysicalObjectsHearThePlayerInfosAnswers)
{
    // A destroyed object is forgotten as an enemy by every player info.
    Server* const pxA = Server::Create(kuLocal, 0, 0, false);
    Server* const pxB = Server::Create(1001, 1, 1, false);
    Puppet* const pxEnemy = new Puppet(kuPuppet, 50.0f);
    pxA->RecordEnemyDamaged(kuPuppet, 10.0f);
    pxB->RecordEnemyTagged(kuPuppet);
    delete pxEnemy;
    EXPECT_EQ(pxA->GetDamageDoneToEnemy(kuPuppet), 0.0f);
    EXPECT_FALSE(pxB->HasEnemyEverBeenTagged(kuPuppet));

    // A player's team, from its client half.
    Client xClient(2000);
    xClient.SetMultiplayerTeam(1);
    int iTeam = -1;
    EXPECT_TRUE(ZT_ClientPhysicalObject_Neighbours::Get().GetPlayerTeam(2000, iTeam));
    EXPECT_EQ(iTeam, 1);
    EXPECT_FALSE(ZT_ClientPhysicalObject_Neighbours::Get().GetPlayerTeam(2001, iTeam));
}
} // namespace ZT_PlayerInfo_Behaviour_Test
