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
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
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
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace ZT_PlayerInfo_Behaviour_Test
{
using Server = ZT_ServerEntity_PlayerInfo;
using Client = ZT_ClientEntity_PlayerInfo;
using ZT_PlayerInfoTestSupport::ConsoleSays;
using ZT_PlayerInfoTestSupport::Message;

// The guid shared by the registered ZT_Player and by any player info meant to be the local
// player's. Tests use other guids, such as 1001 or 2000, for everybody else, so a log entry ending
// in 1000 is about the local player.
constexpr unsigned int kuLocal = 1000;
// The first puppet guid; tests add small offsets for further actors, such as 401 or 410. Guid 999
// stands for "no puppet" throughout, so offsets must not reach it.
constexpr unsigned int kuPuppet = 400;

// Records every call the player info makes of its unbuilt neighbours.
class Recorder final : public ZT_PlayerInfo_Neighbours, public ZT_Settings_Neighbours
{
public:
    // The getters answer from the public fields and ignore their arguments, so one setting holds
    // for whichever team, player or actor is asked about.
    bool CanRespawn(unsigned int) const override { return m_bCanRespawn; }
    unsigned int GetNextToRespawn(unsigned int) const override { return m_uNextToRespawn; }
    void RemoveFromRespawnQueue(unsigned int uTeam, unsigned int uGuid) override { Log("leave queue", uTeam, uGuid); }
    unsigned int GetAimingState(unsigned int) const override { return m_uAimingState; }
    bool IsFlagCarrier(unsigned int) const override { return m_bFlagCarrier; }
    // The third argument is left out of the log. The second tells a team swap, "drop flag 400 1",
    // from a player leaving, "drop flag 400 0".
    void DropFlag(unsigned int uActor, bool bSwapping, bool) override { Log("drop flag", uActor, bSwapping); }
    void DisconnectPlayer(unsigned int uActor) override { Log("disconnect", uActor); }
    void MakePlayer(unsigned int uActor, unsigned int uInfo) override { Log("make player", uActor, uInfo); }
    void MakeDead(unsigned int uActor) override { Log("make dead", uActor); }
    // Hashes are logged in decimal, so the prompt 0x77 appears as "tutorial 119".
    void RequestTutorial(ZT_Message_Add_Tutorial_Prompt const& rxPrompt) override { Log("tutorial", rxPrompt.m_uPromptHash); }
    void RemoveHUDNotification(unsigned int uPrompt) override { Log("remove notification", uPrompt); }
    void QueueHUDNotification(unsigned int uKind, unsigned int uValue) override { Log("notification", uKind, uValue); }
    void ShootingRangeTargetRemoved() override { Log("target removed"); }
    void ShootingRangeDisplayVolume(bool bEntered, unsigned int uValue) override { Log("volume", bEntered, uValue); }
    void RequestShootingRangeLoadout(unsigned int uValue) override { Log("loadout", uValue); }
    void SetPriorityObjectiveMarker(unsigned int uObjective, unsigned int uMarker, bool bMake) override
    {
        Log("marker", uObjective, uMarker, bMake);
    }
    // With the default of 0 no client actor exists. A test that wants a client to take a puppet
    // must raise the limit first; 500 makes guids 400 to 499 usable and leaves 600 missing.
    bool ClientActorExists(unsigned int uActor) const override { return uActor < m_uFirstMissingActor; }
    bool IsClientActorRagdoll(unsigned int uActor) const override { return uActor == m_uRagdoll; }
    void ClientDisconnectPlayer(unsigned int uActor) override { Log("client disconnect", uActor); }
    void ClientMakePlayer(unsigned int uActor, unsigned int uInfo) override { Log("client make player", uActor, uInfo); }
    void SetClientActorPlayerHasSpawned(unsigned int uActor, bool bSpawned) override { Log("spawned", uActor, bSpawned); }
    void InitialiseCharacterSkillTreePerks(unsigned int uActor) override { Log("perks", uActor); }
    void ProcessRelocationRequiredMessage(unsigned int uActor, bool bRequired) override { Log("relocation", uActor, bRequired); }
    // Logs the offer before answering, so a refused message leaves the same entry as a taken one.
    // The message number is in decimal.
    bool OfferMessageToClientActor(unsigned int uActor, Tolva_Message const* pxMessage) override
    {
        Log("offered", uActor, pxMessage->usMsgID);
        return m_bActorTakes;
    }
    void DestroyOwnedTraps(unsigned int uPlayer) override { Log("traps", uPlayer); }
    void RemoveContainerTagOwner(unsigned int uPlayer) override { Log("container tags", uPlayer); }
    void AddPlayerToScoreBoardTeam(unsigned int uTeam, unsigned int uGuid) override { Log("score add", uTeam, uGuid); }
    void RemovePlayerFromScoreBoardTeam(unsigned int uTeam, unsigned int uGuid) override { Log("score remove", uTeam, uGuid); }
    void ResetLocalPlayerLobbyStats() override { Log("lobby stats"); }
    void SetupVoiceChatChannels() override { Log("voice"); }
    void SendSpawnPlayerMessage(unsigned int uGuid, bool bA, bool bB, bool bC) override { Log("spawn", uGuid, bA, bB, bC); }
    void AddToCameraTargetList(unsigned int uGuid) override { Log("camera add", uGuid); }
    void RemoveFromCameraTargetList(unsigned int uGuid) override { Log("camera remove", uGuid); }
    unsigned int GetLocalCameraTarget() const override { return m_uCameraTarget; }
    void AttachLocalCameraTo(unsigned int uGuid) override { Log("camera attach", uGuid); }

    bool HasLobby() const override { return m_bLobby; }
    bool IsLobbyHost() const override { return m_bHost; }
    unsigned int GetChosenSkin(unsigned int) const override { return m_uChosenSkin; }
    unsigned int GetLocalProjectDataFirstValue() const override { return m_uFirstValue; }
    // One buffer serves all players, whatever guid is passed. The copy is kuProjectServerDataBytes
    // long, so the caller's buffer must hold at least that much.
    bool GetProjectServerData(unsigned int, unsigned char* pucData) const override
    {
        std::memcpy(pucData, m_aucServerData, sizeof(m_aucServerData));
        return true;
    }
    // Writes the whole buffer back, so a caller that changes one byte has to read the rest first.
    // The tests can then check that neighbouring counters kept their values.
    void SetProjectServerData(unsigned int, unsigned char const* pucData) override
    {
        std::memcpy(m_aucServerData, pucData, sizeof(m_aucServerData));
    }
    void UpdateRoleSelection() override { Log("roles"); }
    // Takes the first entry with this guid. When there is none, rxOut is left as the caller passed
    // it and only the return value tells.
    bool FindLobbyPlayer(unsigned int uGuid, LobbyPlayer& rxOut) const override
    {
        for (auto const& rxEntry : m_axLobbyPlayers)
            if (rxEntry.first == uGuid)
            {
                rxOut = rxEntry.second;
                return true;
            }
        return false;
    }
    void SetLocalProjectDataSlot(unsigned int uSlot) override { Log("lobby slot", uSlot); }

    // Joins the words and the numbers with single spaces, folding over the arguments from left to
    // right. A bool is promoted to int by std::to_string, so Log("drop flag", 400u, false) gives
    // "drop flag 400 0". The tests compare these strings exactly, so a change of wording or of
    // argument order breaks their expectations.
    template <class... T>
    void Log(char const* szWhat, T... xArgs) const
    {
        std::string xLine = szWhat;
        ((xLine += " " + std::to_string(xArgs)), ...);
        m_axLog.push_back(xLine);
    }

    // Calls in the order they were made. Most checks compare the whole list, so a test clears it
    // just before the step it examines; creating an entity can already add entries. It is mutable
    // because Log is const.
    mutable std::vector<std::string> m_axLog;
    bool m_bCanRespawn = true;
    // By default the local player is at the head of the queue, whichever team is asked about.
    unsigned int m_uNextToRespawn = kuLocal;
    unsigned int m_uAimingState = 0;
    bool m_bFlagCarrier = false;
    bool m_bLobby = false;
    bool m_bHost = false;
    unsigned int m_uChosenSkin = 0;
    unsigned int m_uFirstValue = 0;
    // Starts as zeros. The last man standing test reads offsets 307 and 327 straight from here.
    unsigned char m_aucServerData[ZT_Settings_Neighbours::kuProjectServerDataBytes] = {};
    std::vector<std::pair<unsigned int, LobbyPlayer>> m_axLobbyPlayers;
    unsigned int m_uFirstMissingActor = 0;   // client actors exist below this guid
    // The default equals the "no puppet" guid, so no real actor counts as a ragdoll until a test
    // names one.
    unsigned int m_uRagdoll = 999;
    unsigned int m_uCameraTarget = 999;
    bool m_bActorTakes = false;
};

// A puppet whose health the test sets.
class Puppet final : public ZT_ServerEntity_PhysicalObject
{
public:
    // Both bases are initialised here because Tolva_ServerEntity_PhysicalObject is a virtual base,
    // which the most derived class has to construct itself. Tests often drop the returned pointer
    // and refer to the puppet by its guid afterwards.
    explicit Puppet(unsigned int uGuid, float fHealth) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid) { SetHealth(fHealth); }
    void SetHealthTo(float fHealth) { SetHealth(fHealth); }
};

class PlayerInfoBehaviourTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // The base fixture comes first, then the blueprint system, then the pointers to the local
    // player and the recorder. The game mode is global, so its old value is kept for TearDown.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Game_Core::SetLocalPlayer(&m_xLocal);
        ZT_PlayerInfo_Neighbours::Install(&m_xRecorder);
        ZT_Settings::SetNeighbours(&m_xRecorder);
        m_uOldMode = ZT_Settings::GetGameMode();
        // Half a second a frame: two updates make 1.0 s and three make 1.5 s. These values are
        // exact in binary, which lets the tests compare times with EXPECT_EQ.
        Tolva_TimersTestAccess::SetFrameTime(0.5f);
    }
    // The recorder and the local player are members of the fixture, so the global pointers to them
    // are cleared before the entities and systems are reset. Nothing in those later steps can then
    // reach an object that is about to go, or add to its log.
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
        // Starts from an empty blueprint system, so the rules can be added again. The last man
        // standing test calls this twice with different values of bLMSEnds.
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        ZT_GameMode_System::Test_Reset();
        for (unsigned int const uMode : {GAMEMODE_TEAM_DEATHMATCH, GAMEMODE_CAPTURE_THE_FLAG, GAMEMODE_LAST_MAN_STANDING})
        {
            // The rules are stored under the hash the game mode system itself gives for the mode;
            // under another key they would not be the ones it looks up.
            Tolva_Blueprint& rxRules = Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(uMode));
            Set(rxRules, "RespawnQueue", true);
            // Set for all three modes alike, though the tests vary it only to see its effect on
            // last man standing.
            Set(rxRules, "LMSEndsOnLastMan", bLMSEnds);
        }
        // Comes after the loop, so that the blueprints exist when the system starts. Callers set
        // the game mode after this.
        ZT_GameMode_System::Initialise();
    }

    ZT_Player m_xLocal{kuLocal};
    Recorder m_xRecorder;
    unsigned int m_uOldMode = 0;
};
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
// Runs one server player info through a chain of frames. The parts depend on each other: the
// puppet, its health and the play time carry over from one block to the next, so moving a block
// changes what the following ones start from.
TEST_F(PlayerInfoBehaviourTest, ServerFrameAsksTheRespawnQueueAndCountsAimingAndPlayTime)
{
    UseRespawnQueues(true);
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    // The third argument is the team, here 1, and the fourth tells whether the player is a bot.
    // The second is the value that the loading test below expects back as a lobby slot.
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
    // Ready needs three things at once: no live puppet, a team that may respawn, and this player
    // at the head of the queue. The first and third rows meet them all, since a dead puppet counts
    // as none; the other rows break one condition apiece.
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
        // Health is set before the puppet is handed over. Between the second and third rows the
        // puppet stays 400, so the change of guid does nothing and only the drop from 50 to 0
        // makes the player ready.
        pxPuppet->SetHealthTo(rxCase.fHealth);
        pxInfo->ChangePuppetGuid(rxCase.uPuppet);
        ZT_PlayerInfo_UpdatePayload xPayload;
        pxInfo->FillUpdateData(xPayload);
        pxInfo->Update();
        // The two answers are opposites in all six rows. The offer is therefore no sign that the
        // player may spawn now: with a live puppet it stands while ready is false.
        EXPECT_EQ(pxInfo->IsReadyToSpawn(), rxCase.bReady);
        EXPECT_EQ(pxInfo->IsRespawnOffered(), !rxCase.bReady) << "offered by the update, cleared once chosen";
    }

    // Last man standing that ends on its last man keeps no queue here.
    ZT_Settings::SetGameMode(GAMEMODE_LAST_MAN_STANDING);
    // These are the values of the first row, which made the player ready. With them restored, the
    // different answer can only come from the mode.
    m_xRecorder.m_bCanRespawn = true;
    m_xRecorder.m_uNextToRespawn = kuLocal;
    pxInfo->ChangePuppetGuid(999);
    pxInfo->Update();
    EXPECT_FALSE(pxInfo->IsReadyToSpawn());

    // Aiming: each state's time runs while the state holds, play time while
    // there is a puppet.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // Earlier frames with a puppet may have added play time already, so the checks below work from
    // this baseline and not from zero.
    float const fPlayed = pxInfo->GetPlayTime();
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetPlayTime(), fPlayed) << "no puppet: no play time";
    pxPuppet->SetHealthTo(50.0f);
    pxInfo->ChangePuppetGuid(kuPuppet);
    m_xRecorder.m_uAimingState = 2;
    // Two frames of 0.5 s in state 2 give the 1.0 s expected below.
    pxInfo->Update();
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTimeAimingInState2(), 1.0f);
    // Leaving state 2 sets its time back to 0 while state 3 begins at one frame, 0.5 s. Play time
    // does not care about the state: three frames with a puppet add 1.5 s.
    m_xRecorder.m_uAimingState = 3;
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTimeAimingInState2(), 0.0f);
    EXPECT_EQ(pxInfo->GetTimeAimingInState3(), 0.5f);
    EXPECT_EQ(pxInfo->GetPlayTime(), fPlayed + 1.5f);

    // Adversarial: a live puppet holds the traps' delay at 10 s, a dead one
    // counts it down.
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    // The puppet still has 50 health here, so this frame leaves the delay at its full 10 s. After
    // the health drops to 0, one frame takes off 0.5 s and gives 9.5.
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTrapCleanupDelay(), 10.0f);
    pxPuppet->SetHealthTo(0.0f);
    pxInfo->Update();
    EXPECT_EQ(pxInfo->GetTrapCleanupDelay(), 9.5f);
}

// The skin is settled when the puppet changes, so every row sets the mode and the lobby answers
// first and then hands over a new puppet.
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
    // In deathmatch the lobby's choice wins. In survival the choice 0x1234 is passed over, and
    // being a lobby's client or its host decides between the two fixed skins. Overwatch goes by
    // the first project value instead: 1 gives a lobby-less player the client's skin, while 0
    // gives a lobby's client the host's skin.
    Case const axCases[] = {
        {"chosen in the lobby", GAMEMODE_DEATHMATCH, 0x1234u, 0, true, false, 0x1234u},
        {"nothing chosen", GAMEMODE_CAMPAIGN, 0, 0, false, false, 0x4A8F8301u},
        {"a lobby's client", GAMEMODE_SURVIVAL, 0x1234u, 0, true, false, 0x34356834u},
        {"the lobby's host", GAMEMODE_SURVIVAL, 0, 0, true, true, 0x4A8F8301u},
        {"overwatch, first value set", GAMEMODE_OVERWATCH, 0, 1, false, false, 0x34356834u},
        {"overwatch, a lobby's client", GAMEMODE_OVERWATCH, 0, 0, true, false, 0x4A8F8301u},
    };
    // Players take 1100 to 1105 and their puppets 1200 to 1205. Entities from earlier rows are
    // still there, so a guid may not be used twice; the gap of 100 would have to grow with a table
    // of more than 100 rows.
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

// Follows one player through a first puppet, a team swap, a repeated change and a rival's attempt
// on the same actor, then counts lives in last man standing. The order of the log entries is part
// of what is checked.
TEST_F(PlayerInfoBehaviourTest, PuppetChangeHandsTheActorsOverAndUsesALife)
{
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    new Puppet(kuPuppet, 50.0f);
    new Puppet(kuPuppet + 1, 50.0f);
    Server* const pxInfo = Server::Create(kuLocal, 0, 1, false);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    // The scoreboard entry comes from creating the player in a team mode, the second from the
    // puppet change. There was no earlier puppet, so nobody is disconnected.
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"score add 1 1000", "make player 400 1000"}));

    // A flag carrier swapping team drops the flag, is let go and dies.
    m_xRecorder.m_axLog.clear();
    m_xRecorder.m_bFlagCarrier = true;
    // Set before the swap starts, because SetSwappingTeam stamps the swap with the server time of
    // that moment.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(12.0f);
    pxInfo->SetSwappingTeam();
    EXPECT_EQ(pxInfo->GetTeamSwapTime(), 12.0f);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet + 1));
    // The old actor 400 is dealt with completely before 401 is made the player's. The flag has to
    // be dropped while 400 still belongs to the player, so it comes ahead of the disconnect. The
    // trailing 1 says that a swap caused it.
    EXPECT_EQ(m_xRecorder.m_axLog,
              (std::vector<std::string>{"drop flag 400 1", "disconnect 400", "traps 1000", "make dead 400",
                                        "make player 401 1000"}));
    m_xRecorder.m_axLog.clear();
    // Asking for the present puppet counts as success, unlike the refusal further down, which
    // returns false.
    EXPECT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet + 1));
    EXPECT_TRUE(m_xRecorder.m_axLog.empty()) << "the same puppet again does nothing";
    Server* const pxRival = Server::Create(1001, 1, 0, false);
    new Puppet(kuPuppet + 2, 50.0f);
    ASSERT_TRUE(pxRival->ChangePuppetGuid(kuPuppet + 2));
    m_xRecorder.m_axLog.clear();
    // Actor 401 belongs to the local player by now. The rival keeps 402, which shows that
    // ownership is checked before the old puppet is released; the other order would leave the
    // rival with no puppet at all.
    EXPECT_FALSE(pxRival->ChangePuppetGuid(kuPuppet + 1));
    EXPECT_EQ(pxRival->GetPuppetGuid(), kuPuppet + 2);
    EXPECT_TRUE(m_xRecorder.m_axLog.empty()) << "another's actor: refused before anything is let go";

    // Last man standing: each spawn uses one of the player's lives (the
    // lobby's byte 307) unless the mode ends on its last man; the player
    // leaves the respawn queue either way.
    for (bool const bLMSEnds : {false, true})
    {
        SCOPED_TRACE(bLMSEnds);
        // Rebuilds the rules, and the mode is set again after them, so that each pass runs under
        // its own value of bLMSEnds.
        UseRespawnQueues(bLMSEnds);
        ZT_Settings::SetGameMode(GAMEMODE_LAST_MAN_STANDING);
        // The bool adds 0 or 1: the passes use players 1200 and 1201 with puppets 410 and 411, so
        // the second pass does not meet the entities of the first.
        Server* const pxPlayer = Server::Create(1200 + bLMSEnds, 0, 1, false);
        pxPlayer->SetHasSpawned(true);
        // A starting value other than 0 shows that the byte is read, raised and written back: 2
        // becomes 3 when the mode plays on, and stays 2 when it ends on its last man.
        m_xRecorder.m_aucServerData[307] = 2;
        m_xRecorder.m_axLog.clear();
        new Puppet(kuPuppet + 10 + bLMSEnds, 50.0f);
        ASSERT_TRUE(pxPlayer->ChangePuppetGuid(kuPuppet + 10 + bLMSEnds));
        EXPECT_EQ(m_xRecorder.m_aucServerData[307], bLMSEnds ? 2 : 3);
        EXPECT_EQ(m_xRecorder.m_aucServerData[327], 0) << "the mode's respawn counter is not touched";
        // Only the last entry is compared, which also fixes that leaving the queue follows the
        // handing over of the actor.
        EXPECT_EQ(m_xRecorder.m_axLog.back(), "leave queue 1 " + std::to_string(1200 + bLMSEnds));
    }
}

// Needs the respawn queue rules, a puppet and the flag all in place, since leaving has to undo
// each of them.
TEST_F(PlayerInfoBehaviourTest, APlayerLeavingDropsTheFlagLeavesTheQueueAndTakesItsActor)
{
    UseRespawnQueues(true);
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    Puppet* const pxPuppet = new Puppet(kuPuppet, 50.0f);
    // A second player, there to show that the others forget their rivalry with the one who leaves.
    Server* const pxOther = Server::Create(1001, 1, 0, false);
    Server* const pxInfo = Server::Create(kuLocal, 0, 1, false);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    m_xRecorder.m_bFlagCarrier = true;
    m_xRecorder.m_axLog.clear();
    Tolva_Message xLeave = Message(Tolva_Entity::kusMsgDestroy, kuLocal, nullptr, 0);
    EXPECT_TRUE(pxInfo->HandleMessage(&xLeave));
    // The trailing 0 marks a drop that is not part of a team swap. The queue entry names the
    // player's team, 1, and guid.
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"drop flag 400 0", "leave queue 1 1000"}));
    EXPECT_EQ(pxOther->GetRivalry(kuLocal), nullptr);
    // Destroyed is a state that can still be read: the puppet and the player info are marked, and
    // their pointers remain usable here.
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
    // One word carries both answers: 0x1205 is expected to arrive as entered 1 and value 5. The
    // leaving message has no payload and gives "volume 0 0".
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
    // szLocal is what the local half should log. A null means that nothing is logged even there:
    // the skin row shows its effect in the profile, and the last row, with 2 bytes of a larger
    // payload, is turned down with a console line.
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
        // The true result is expected from both halves, so the return value says that the message
        // was consumed, not that it had an effect. The log is cleared for each client to keep the
        // two apart.
        for (Client* pxClient : {&xOther, &xLocal})
        {
            m_xRecorder.m_axLog.clear();
            Tolva_Message xMessage = Message(rxCase.usID, pxClient->GetGuid(), rxCase.pData, rxCase.uSize);
            EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
            bool const bLogs = pxClient == &xLocal && rxCase.szLocal;
            EXPECT_EQ(m_xRecorder.m_axLog, bLogs ? std::vector<std::string>{rxCase.szLocal} : std::vector<std::string>{});
        }
    }
    // The loadout is kept by the local half as well as passed on; the other half, which was sent
    // its own copy of the message, stays at 0.
    EXPECT_EQ(xLocal.GetShootingRangeLoadout(), 9u);
    EXPECT_EQ(xOther.GetShootingRangeLoadout(), 0u);
    // The profile is a static member of ZT_Player, so the unlocked skin is not tied to the
    // lifetime of either client.
    EXPECT_TRUE(ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsSkinUnlocked(0x5EED0001u));
    EXPECT_TRUE(ConsoleSays(L"too short"));

    // Another player's objective marker is the HUD's priority; the local
    // player's own is not told to the HUD again, and a payload cut before
    // the make flag keeps the marker but changes no priority.
    unsigned int auMarker[3] = {40, 7, 1};
    // 12 bytes hold all three words, 8 stop short of the make flag. Of the four deliveries just
    // one reaches the HUD: the full payload sent to the other player's half.
    for (unsigned int const uSize : {12u, 8u})
        for (Client* pxClient : {&xLocal, &xOther})
        {
            Tolva_Message xMarker = Message(0x8148, pxClient->GetGuid(), auMarker, uSize);
            pxClient->HandleMessage(&xMarker);
            EXPECT_EQ(pxClient->GetPriorityObjective(), 7u);
        }
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"marker 40 7 1"});

    // A special item is announced to the local player once.
    m_xRecorder.m_axLog.clear();
    // Four calls leave one entry. The second repeats an item already held, the third is not for
    // the local player, and the last passes false, which keeps the new item 6 quiet.
    xLocal.AddSpecialItem(5, true);
    xLocal.AddSpecialItem(5, true);
    xOther.AddSpecialItem(5, true);
    xLocal.AddSpecialItem(6, false);
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"notification 143 5"});
}

TEST_F(PlayerInfoBehaviourTest, OverwatchCreateReadsTheLobbyRolesAgain)
{
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    // The payload stays allocated until both deliveries are over, since the same message is
    // handled twice.
    auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
    Tolva_Message xMessage = Message(169, 2100, pxCreate, sizeof(*pxCreate));
    Client xClient(2100);
    // Drops what constructing the client logged, such as its camera target entry, so that only the
    // create message is measured.
    m_xRecorder.m_axLog.clear();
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
    // Keeps a request only if it can be read back from the message bytes, so the size check in the
    // test below also proves that the payload was well formed.
    void ReceiveAndApplyVictimRequest(Tolva_Message const& rxMessage) override
    {
        ZT_EntityDamage_RequestVictim xRequest;
        if (ZT_Message_EntityDamage_RequestVictim::Receive(xRequest, rxMessage.pData, rxMessage.uDataSize))
            m_axRequests.push_back(xRequest);
    }
    std::vector<ZT_EntityDamage_RequestVictim> m_axRequests;
};

// Sends the same request three ways: without a puppet, from a foreign guid, and properly. All
// three return true, so only the list of victim requests tells them apart.
TEST_F(PlayerInfoBehaviourTest, AskingToDieSendsAForcedSilentRequestAgainstThePuppet)
{
    VictimRequests xRequests;
    ZT_PhysicalObject_Neighbours::Install(&xRequests);
    Server* const pxInfo = Server::Create(kuLocal, 0, 0, false);
    // The payload is a type hash followed by a damage amount, 4 bytes each, which makes the 8
    // passed as the size.
    struct
    {
        unsigned int uType;
        float fDamage;
    } xAsk{0xDA4Au, 75.0f};
    Tolva_Message xDie = Message(Server::kusMsgDie, kuLocal, &xAsk, 8);
    EXPECT_TRUE(pxInfo->HandleMessage(&xDie));   // no puppet: nothing
    Puppet* const pxPuppet = new Puppet(kuPuppet, 50.0f);
    // A position other than the origin, so that the request can be seen to take it from the
    // puppet.
    pxPuppet->SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    Tolva_Message xForeign = Message(Server::kusMsgDie, 4321, &xAsk, 8);
    EXPECT_TRUE(pxInfo->HandleMessage(&xForeign));   // another machine: dropped
    // Covers both earlier attempts: the one before there was a puppet and the foreign one after
    // it. It has to stand before the valid request is sent.
    EXPECT_TRUE(xRequests.m_axRequests.empty());

    EXPECT_TRUE(pxInfo->HandleMessage(&xDie));
    // Taken out as soon as the last message is handled, because xRequests lives on this test's
    // stack.
    ZT_PhysicalObject_Neighbours::Install(nullptr);
    ASSERT_EQ(xRequests.m_axRequests.size(), 1u);
    ZT_EntityDamage_RequestVictim const& rxRequest = xRequests.m_axRequests[0];
    EXPECT_EQ(rxRequest.m_uDamageTypeHash, 0xDA4Au);
    EXPECT_EQ(rxRequest.m_fDamage, 75.0f);
    EXPECT_EQ(rxRequest.m_uVictimGuid, kuPuppet);
    EXPECT_EQ(rxRequest.m_xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // No source is named: 999 is the same value that stands for "no puppet" elsewhere. The victim
    // is the puppet's guid, not the player's.
    EXPECT_EQ(rxRequest.m_uSourceGuid, 999u);
    EXPECT_TRUE(rxRequest.m_bSilent && rxRequest.m_bSoundMasked && rxRequest.m_bFlag && rxRequest.m_bForced);
    EXPECT_FALSE(rxRequest.m_bScoped);
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
// The statistics events raised: event, value, attributes 108 and 119.
inline std::vector<std::string> g_axEvents;

// Fuses are timed by the client half, so one frame of each client is enough to let them all run
// out and to compare what they raise.
TEST_F(PlayerInfoBehaviourTest, TheLocalPlayersFuseRunningOutIsAStatistic)
{
    g_axEvents.clear();
    // The callback captures nothing, so it writes to the list at namespace scope. That list
    // outlives a test and has to be cleared before use.
    Shared_StatTracker::SetPreEventCallback([](unsigned int uEvent, Tolva_Value const& xValue,
                                               Shared_StatTracker_EventAttributeData const& xBag) {
        // Either attribute may be absent from an event, so the pointers are tested before use and
        // a missing one is written as "-".
        Tolva_Value const* const pxType = xBag.GetAttributeData(108);
        Tolva_Value const* const pxVehicle = xBag.GetAttributeData(119);
        g_axEvents.push_back(std::to_string(uEvent) + " " + std::to_string(xValue.GetInt()) + " " +
                             (pxType ? std::to_string(pxType->GetInt()) : "-") + " " +
                             (pxVehicle ? std::to_string(pxVehicle->GetBool()) : "-"));
        return false;
    });
    Client xLocal(kuLocal);
    Client xOther(2000);   // a client entity that is no container
    // Two clients get two fuses each, four in all. Target 2000 is xOther itself, while 3000 names
    // no entity in this test.
    for (Client* pxClient : {&xLocal, &xOther})
        for (unsigned int const uTarget : {2000u, 3000u})
        {
            ZT_SatchelTimer xTimer;
            // Shorter than the 0.5 s frame, so a single update ends the fuse.
            xTimer.m_fTime = 0.4f;
            xTimer.m_uTarget = uTarget;
            pxClient->AddPlacedExplosiveTimer(xTimer);
        }
    xLocal.Update();
    xOther.Update();
    // Cleared before the checks, so that events raised after this test do not reach its callback.
    Shared_StatTracker::SetPreEventCallback(nullptr);
    EXPECT_EQ(xLocal.GetPlacedExplosiveTimerCount(), 0u);
    EXPECT_EQ(xOther.GetPlacedExplosiveTimerCount(), 0u);
    // From the last timer to the first; another player's fuses raise nothing.
    EXPECT_EQ(g_axEvents, (std::vector<std::string>{"111 1 3 0", "111 1 3 1"}));
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
// Two unrelated answers are checked: what server player infos do when a physical object goes, and
// what client physical objects are told about a player's team.
TEST_F(PlayerInfoBehaviourTest, PhysicalObjectsHearThePlayerInfosAnswers)
{
    // A destroyed object is forgotten as an enemy by every player info.
    Server* const pxA = Server::Create(kuLocal, 0, 0, false);
    Server* const pxB = Server::Create(1001, 1, 1, false);
    Puppet* const pxEnemy = new Puppet(kuPuppet, 50.0f);
    pxA->RecordEnemyDamaged(kuPuppet, 10.0f);
    pxB->RecordEnemyTagged(kuPuppet);
    // Deleting the puppet is the whole trigger; no message is sent to the player infos. One had
    // recorded damage and the other a tag, so both kinds of record are seen to go.
    delete pxEnemy;
    EXPECT_EQ(pxA->GetDamageDoneToEnemy(kuPuppet), 0.0f);
    EXPECT_FALSE(pxB->HasEnemyEverBeenTagged(kuPuppet));

    // A player's team, from its client half.
    Client xClient(2000);
    xClient.SetMultiplayerTeam(1);
    // Starts at a value that is no team, so the 1 below must have been written by the call. For
    // guid 2001, which has no client half, the false result is what counts.
    int iTeam = -1;
    EXPECT_TRUE(ZT_ClientPhysicalObject_Neighbours::Get().GetPlayerTeam(2000, iTeam));
    EXPECT_EQ(iTeam, 1);
    EXPECT_FALSE(ZT_ClientPhysicalObject_Neighbours::Get().GetPlayerTeam(2001, iTeam));
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
// A puppet of the actor class (server actors are physical objects of 0x8001).
class ActorPuppet final : public ZT_ServerEntity_PhysicalObject
{
public:
    // Constructed with the physical object's class number, like Puppet. What makes it an actor is
    // the override below and nothing else.
    ActorPuppet(unsigned int uGuid, float fHealth) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid) { SetHealth(fHealth); }
    // Adds the actor class to the answer and passes other numbers on to the base, so that the
    // object still counts as a physical object too.
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == ZT_ServerEntity_Actor::kusClassID || ZT_ServerEntity_PhysicalObject::IsBaseOrDerivativeOf(usClassID);
    }
};

// One player info is carried through all the blocks, and the mode set in the first block still
// rules the last, where its deletion is checked.
TEST_F(PlayerInfoBehaviourTest, ServerTeamsScoreBoardTrapsTagsAndLife)
{
    // Team modes move the player between the scoreboard's teams (no team,
    // 2, is never left); other modes only store the team.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    Server* const pxInfo = Server::Create(kuLocal, 0, 1, false);
    // The first log entry dates from the creation with team 1. The change removes the player from
    // team 1 before adding it to 0, so it is not listed twice in between.
    pxInfo->SetMultiplayerTeam(0);
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"score add 1 1000", "score remove 1 1000", "score add 0 1000"}));
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    m_xRecorder.m_axLog.clear();
    pxInfo->SetMultiplayerTeam(1);
    EXPECT_EQ(pxInfo->GetMultiplayerTeam(), 1u);
    EXPECT_TRUE(m_xRecorder.m_axLog.empty());

    // Traps go through their owner's clean-up; tags leave every physical
    // object and container.
    Puppet* const pxTagged = new Puppet(kuPuppet + 5, 50.0f);
    // Tagged by two players, so the clean-up can be seen to take away the local player's tag and
    // leave the one from 1001.
    pxTagged->SetIsTagged(kuLocal, true);
    pxTagged->SetIsTagged(1001, true);
    pxInfo->CleanupOwnedTraps();
    pxInfo->CleanupOwnedTags();
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"traps 1000", "container tags 1000"}));
    EXPECT_FALSE(pxTagged->IsTaggedBy(kuLocal));
    EXPECT_TRUE(pxTagged->IsTaggedBy(1001));

    // Alive: the puppet is an actor with health left.
    EXPECT_FALSE(pxInfo->IsPlayerAlive()) << "no puppet";
    // Has health but is not of the actor class, so health alone does not make the player alive.
    // ActorPuppet below differs in just that point.
    new Puppet(kuPuppet, 50.0f);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    EXPECT_FALSE(pxInfo->IsPlayerAlive()) << "a puppet that is no actor";
    ActorPuppet* const pxActor = new ActorPuppet(kuPuppet + 1, 50.0f);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet + 1));
    EXPECT_TRUE(pxInfo->IsPlayerAlive());
    pxActor->SetHealth(0.0f);
    EXPECT_FALSE(pxInfo->IsPlayerAlive()) << "a dead actor";

    // Leaving an adversarial game takes the traps and tags with the player.
    m_xRecorder.m_axLog.clear();
    // The mode is still deathmatch here, which is what makes the game adversarial. Deleting the
    // object directly is enough; no destroy message is needed.
    delete pxInfo;
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"traps 1000", "container tags 1000"}));
}

// Takes the name all the way round: the server half fills the create payload, and the client half
// reads it from the message.
TEST_F(PlayerInfoBehaviourTest, CreateNamesThePlayerFromTheLobby)
{
    ZT_Settings_Neighbours::LobbyPlayer xListed;
    // The source has 40 characters and the count is 33, so wcsncpy fills the array and writes no
    // terminator. The reader has to go by the length.
    std::wcsncpy(xListed.awcName, std::wstring(40, L'n').c_str(), 33);   // 33 characters, no room for a NUL
    m_xRecorder.m_axLobbyPlayers.push_back({1100, xListed});
    struct Case
    {
        char const* szName;
        bool bLobby;
        unsigned int uGuid;
        bool bBot;
        std::wstring xName;   // as the client takes it
    };
    // A bot gets the "BOT" form when there is a lobby that does not list it. Without a lobby even
    // a bot is named "Player" and its guid, as the last row shows.
    Case const axCases[] = {
        {"a listed player", true, 1100, false, std::wstring(33, L'n')},
        {"a bot the lobby does not list", true, 1101, true, L"BOT 1101"},
        {"a player the lobby does not list", true, 1102, false, L"Player1102"},
        {"no lobby", false, 1103, true, L"Player1103"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xRecorder.m_bLobby = rxCase.bLobby;
        Server* const pxInfo = Server::Create(rxCase.uGuid, 0, 0, rxCase.bBot);
        auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
        pxInfo->FillCreateData(*pxCreate);
        Tolva_Message xMessage = Message(169, rxCase.uGuid, pxCreate, sizeof(*pxCreate));
        Client xClient(rxCase.uGuid);
        xClient.HandleMessage(&xMessage);
        // Exactly 33 characters must come back. The payload's name may have no terminator, so the
        // client has to end its own copy or the comparison would run past it.
        EXPECT_EQ(std::wstring(xClient.GetName()), rxCase.xName);
        delete pxCreate;
    }
}

// One saved record is read into a new player info for every row. What decides whether it stays is
// the lobby's view of the new guid, not the content of the record.
TEST_F(PlayerInfoBehaviourTest, ReadRecordKeepsOnlyPlayersInTheGameAndTheHostsRole)
{
    // Saved with 1 as its second argument, while the lobby entry below has slot 0. The overwatch
    // row expects this difference to be settled in favour of the record, "lobby slot 1".
    Server* const pxSaved = Server::Create(1100, 1, 0, false);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    pxSaved->WriteToChunkStream(xOut);
    delete pxSaved;
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    xPlayer.bHost = true;
    xPlayer.uSlot = 0;
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        bool bLobby;
        bool bListed;
        bool bInGame;
        bool bKept;
        std::vector<std::string> axLog;
    };
    // With a lobby, the player must be both listed and in the game. Without one, only the local
    // player is kept, and the guids from 1200 on are not the local 1000, so the fourth row is
    // dropped although it is listed.
    Case const axCases[] = {
        {"in the lobby's game", GAMEMODE_DEATHMATCH, true, true, true, true, {}},
        {"in the lobby, not in its game", GAMEMODE_DEATHMATCH, true, true, false, false, {}},
        {"not in the lobby", GAMEMODE_DEATHMATCH, true, false, false, false, {}},
        {"no lobby, not the local player", GAMEMODE_CAMPAIGN, false, true, true, false, {}},
        {"overwatch host saved in another role", GAMEMODE_OVERWATCH, true, true, true, true, {"lobby slot 1"}},
    };
    unsigned int uGuid = 1200;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Settings::SetGameMode(rxCase.uMode);
        m_xRecorder.m_bLobby = rxCase.bLobby;
        xPlayer.bInGame = rxCase.bInGame;
        m_xRecorder.m_axLobbyPlayers.clear();
        if (rxCase.bListed)
            m_xRecorder.m_axLobbyPlayers.push_back({uGuid, xPlayer});
        m_xRecorder.m_axLog.clear();
        // The guid moves on only here, after the lobby entry was made, so that the entry and the
        // player info share it and the next row gets a new one.
        auto* const pxLoaded = static_cast<Server*>(Server::Create(uGuid++));
        // A new stream for each row reads the record from its start. Its length is what was
        // written, not the 1024 bytes set aside.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        // Reading succeeds even for a player who is not kept; the rejection shows as a destroyed
        // player info, not as a failed read.
        ASSERT_TRUE(pxLoaded->ReadFromChunkStream(xIn));
        EXPECT_EQ(!pxLoaded->IsDestroyed(), rxCase.bKept);
        EXPECT_EQ(m_xRecorder.m_axLog, rxCase.axLog);
    }
}
} // namespace ZT_PlayerInfo_Behaviour_Test

namespace ZT_PlayerInfo_Behaviour_Test
{
TEST_F(PlayerInfoBehaviourTest, ClientJoinsTheScoreBoardAndCameraTargetsForItsLife)
{
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        unsigned int uTeam;
        std::vector<std::string> axLog;
    };
    // The rows list a whole lifetime, creation first. In deathmatch the constructor adds to team 0
    // and the destructor removes from 0, although the team was set to 1 meanwhile. In a team mode
    // the constructor adds no score entry, but the destructor removes the player from its present
    // team; team 2 has nothing to remove.
    Case const axCases[] = {
        {"free for all: team 0", GAMEMODE_DEATHMATCH, 1,
         {"score add 0 2000", "camera add 2000", "score remove 0 2000", "camera remove 2000"}},
        {"team mode: its team", GAMEMODE_TEAM_DEATHMATCH, 1, {"camera add 2000", "score remove 1 2000", "camera remove 2000"}},
        {"team mode, no team", GAMEMODE_TEAM_DEATHMATCH, 2, {"camera add 2000", "camera remove 2000"}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Settings::SetGameMode(rxCase.uMode);
        m_xRecorder.m_axLog.clear();
        {
            // The inner scope ends the client's life before the log is compared, so the
            // destructor's entries are included.
            Client xClient(2000);
            EXPECT_FALSE(xClient.IsFreezable());
            // No tagging blueprint: the focus skill's default.
            EXPECT_FLOAT_EQ(xClient.GetFocusSkill(), 1.0f);
            xClient.SetMultiplayerTeam(rxCase.uTeam);
        }
        EXPECT_EQ(m_xRecorder.m_axLog, rxCase.axLog);
    }
}

TEST_F(PlayerInfoBehaviourTest, ClientPuppetChangeHandsTheClientActorsOver)
{
    // Actors 400 to 499 exist from here on, which covers the puppets used below, while 600 does
    // not.
    m_xRecorder.m_uFirstMissingActor = 500;
    Client xLocal(kuLocal);
    Client xOther(2000);
    // Set before the first puppet, which is why its actor is told "spawned 400 1". The other
    // client is not set and passes on a 0 further down.
    xLocal.SetPlayerHasSpawned(true);
    m_xRecorder.m_axLog.clear();

    // A new actor becomes the player's and learns it has spawned; the old
    // one is let go. The local player follows.
    xLocal.ChangePuppetGuid(kuPuppet);
    xLocal.ChangePuppetGuid(kuPuppet + 1);
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"client make player 400 1000", "spawned 400 1",
                                                             "client disconnect 400", "client make player 401 1000",
                                                             "spawned 401 1"}));
    EXPECT_EQ(xLocal.GetPuppetGuid(), kuPuppet + 1);
    EXPECT_EQ(xLocal.GetPreviousPuppetGuid(), kuPuppet);
    EXPECT_EQ(m_xLocal.GetActorGuid(), kuPuppet + 1);

    // A ragdoll or a missing actor is not taken: no puppet.
    for (unsigned int const uNew : {kuPuppet + 2, 600u})
    {
        SCOPED_TRACE(uNew);
        m_xRecorder.m_uRagdoll = kuPuppet + 2;
        m_xRecorder.m_axLog.clear();
        xOther.ChangePuppetGuid(uNew);
        EXPECT_EQ(xOther.GetPuppetGuid(), 999u);
        EXPECT_TRUE(m_xRecorder.m_axLog.empty());
    }

    // The local camera that followed another player's old actor follows
    // its new one; the local player's own camera is its own business.
    xOther.ChangePuppetGuid(kuPuppet + 3);
    m_xRecorder.m_uCameraTarget = kuPuppet + 3;
    m_xRecorder.m_axLog.clear();
    // The camera is moved after the old actor is let go and before the new one is made the
    // player's. It was on 403, the old puppet, which is the condition for moving it.
    xOther.ChangePuppetGuid(kuPuppet + 4);
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"client disconnect 403", "camera attach 404",
                                                             "client make player 404 2000", "spawned 404 0"}));
    // The camera is on 401, the local player's present actor, so the same condition holds as for
    // the other client. Still, just the disconnect is logged.
    m_xRecorder.m_uCameraTarget = kuPuppet + 1;
    m_xRecorder.m_axLog.clear();
    xLocal.ChangePuppetGuid(999);
    EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"client disconnect 401"});

    // While swapping team a puppet change is the sign the swap was seen.
    xOther.SetSwappingTeam();
    xOther.ChangePuppetGuid(kuPuppet + 5);
    EXPECT_TRUE(xOther.IsTeamChangeSeen());
}

TEST_F(PlayerInfoBehaviourTest, ClientTellsItsActorOfSpawnsRelocationPerksAndMessages)
{
    m_xRecorder.m_uFirstMissingActor = 500;
    Client xClient(2000);
    m_xRecorder.m_axLog.clear();
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    ZT_PlayerInfo_UpdatePayload xUpdate;
    xUpdate.m_uPuppetGuid = kuPuppet;
    xUpdate.m_fPuppetChangeTime = 1.0f;
    xUpdate.m_uFlags = Update::FLAG_RELOCATION_REQUIRED;
    // The first call accounts for four entries: the new actor, "spawned 400 0" from the puppet
    // change, "spawned 400 1" from the update itself, and the relocation. The second adds one, the
    // third two.
    xClient.ProcessClientUpdate(xUpdate, 0.0f);
    xClient.ProcessClientUpdate(xUpdate, 0.0f);   // unchanged: not told again
    // This replaces the flags instead of adding to them, so the relocation flag goes away and the
    // actor is told "relocation 400 0".
    xUpdate.m_uFlags = Update::FLAG_HAS_SPAWNED;
    xClient.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_EQ(m_xRecorder.m_axLog,
              (std::vector<std::string>{"client make player 400 2000", "spawned 400 0", "spawned 400 1", "relocation 400 1",
                                        "spawned 400 1", "spawned 400 1", "relocation 400 0"}))
        << "the actor is marked as spawned at every update, whatever the flag";

    // The create message: the actor learns whether the player has spawned
    // and sets its skill-tree perks up.
    auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
    // Reuses the last update, so the puppet is still 400 and the entries below concern that actor.
    pxCreate->m_xUpdate = xUpdate;
    pxCreate->m_ucHasSpawned = 1;
    Tolva_Message xCreate = Message(169, 2000, pxCreate, sizeof(*pxCreate));
    m_xRecorder.m_axLog.clear();
    xClient.HandleMessage(&xCreate);
    delete pxCreate;
    // Only the last two entries are fixed: the spawned state first, then the perks. What the
    // create message logs before them is left open.
    EXPECT_EQ(m_xRecorder.m_axLog.back(), "perks 400");
    EXPECT_EQ(m_xRecorder.m_axLog[m_xRecorder.m_axLog.size() - 2], "spawned 400 1");

    // A message the player info does not take is offered to the actor.
    for (bool const bTakes : {true, false})
    {
        m_xRecorder.m_bActorTakes = bTakes;
        m_xRecorder.m_axLog.clear();
        // In decimal 0x8123 is 33059, so the entry reads "offered 400 33059". The actor asked is
        // the client's present puppet.
        Tolva_Message xOther = Message(0x8123, 2000, nullptr, 0);
        xClient.HandleMessage(&xOther);
        EXPECT_EQ(m_xRecorder.m_axLog, std::vector<std::string>{"offered 400 " + std::to_string(0x8123)});
    }
    Client* const pxGoing = new Client(2001);
    // Gives the client an actor to lose, so that the empty log below means something: the destroy
    // message is neither offered to 401 nor followed by a disconnect.
    pxGoing->ChangePuppetGuid(kuPuppet + 1);
    m_xRecorder.m_axLog.clear();
    Tolva_Message xDestroy = Message(Tolva_Entity::kusMsgDestroy, 2001, nullptr, 0);
    EXPECT_TRUE(pxGoing->HandleMessage(&xDestroy));
    EXPECT_TRUE(pxGoing->IsDestroyed());
    EXPECT_TRUE(m_xRecorder.m_axLog.empty()) << "the destroy message is the base's alone";
}

TEST_F(PlayerInfoBehaviourTest, ClientFollowsTheLobbysTeamChange)
{
    // A static that the local client's update overwrites. It is put back at the end, since the
    // fixture does not restore it.
    int const iOldRequested = ZT_Settings::s_iRequestedMultiplayerTeam;
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    xPlayer.uTeam = 1;
    m_xRecorder.m_axLobbyPlayers = {{kuLocal, xPlayer}, {2000, xPlayer}};
    Client xLocal(kuLocal);
    Client xOther(2000);
    // Both halves start on team 0 while the lobby says 1. The difference is what the next update
    // reacts to.
    xLocal.SetMultiplayerTeam(0);
    xOther.SetMultiplayerTeam(0);
    // A request still pending when the team changes is dropped: after the update, which sends a
    // spawn message of its own, it is no longer set.
    xLocal.SetPendingSpawnRequest(true);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(30.0f);
    m_xRecorder.m_axLog.clear();
    xLocal.Update();
    xLocal.Update();   // the team is the lobby's now: nothing more
    // The statistics reset, the voice channels and the spawn message come in this order, once for
    // two updates. The second update finds the teams equal.
    EXPECT_EQ(m_xRecorder.m_axLog, (std::vector<std::string>{"lobby stats", "voice", "spawn 1000 1 0 1"}));
    EXPECT_EQ(xLocal.GetMultiplayerTeam(), 1u);
    EXPECT_EQ(ZT_Settings::s_iRequestedMultiplayerTeam, 1);
    EXPECT_FALSE(xLocal.IsSpawnRequestPending());
    EXPECT_TRUE(xLocal.IsSwappingTeam());
    EXPECT_EQ(xLocal.GetTeamSwapTime(), 30.0f);

    // Another player's half only takes the team.
    m_xRecorder.m_axLog.clear();
    xOther.Update();
    EXPECT_EQ(xOther.GetMultiplayerTeam(), 1u);
    EXPECT_FALSE(xOther.IsSwappingTeam());
    EXPECT_TRUE(m_xRecorder.m_axLog.empty());

    // The swap ends once a puppet change has shown it.
    xLocal.ChangePuppetGuid(kuPuppet);
    xLocal.Update();
    EXPECT_FALSE(xLocal.IsSwappingTeam());
    EXPECT_FALSE(xLocal.IsTeamChangeSeen());

    // Outside team modes the lobby's team is not followed.
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    // The lobby still lists team 1 for this player, so the team would change again if the mode
    // were not checked.
    xOther.SetMultiplayerTeam(0);
    xOther.Update();
    EXPECT_EQ(xOther.GetMultiplayerTeam(), 0u);
    ZT_Settings::s_iRequestedMultiplayerTeam = iOldRequested;
}
} // namespace ZT_PlayerInfo_Behaviour_Test
