// The game's dialogue speaker hook: player-info speakers speak through what
// they name, the asymmetric co-op mode's slot stand-ins (504, 505) are the
// slots' players; the hooks are on the dialogue system from the game's late
// initialisation to its shut-down.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_DialogueHooks.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

namespace ZT_Core_DialogueHooks_Test
{
// Two players: slot 0's player info 7001 names actor 8001; slot 1's, 7002,
// names nothing; the player info 9000 holds no slot and names 8009.
unsigned int InSlot(unsigned int uSlot) { return uSlot == 0 ? 7001u : uSlot == 1 ? 7002u : 999u; }
bool Named(unsigned int uGuid, unsigned int& ruNamed)
{
    switch (uGuid)
    {
    case 7001: ruNamed = 8001; return true;
    case 7002: ruNamed = 999; return true;
    case 9000: ruNamed = 8009; return true;
    default: return false;
    }
}
unsigned int OnlySlot0(unsigned int uSlot) { return uSlot == 0 ? 7001u : 999u; }

constexpr ZT_Core_DialogueHooks::Neighbours kxTwoPlayers = {&InSlot, &Named};
constexpr ZT_Core_DialogueHooks::Neighbours kxOnePlayer = {&OnlySlot0, &Named};

class ZT_CoreDialogueHooksTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        ZT_Core_DialogueHooks::SetNeighbours(nullptr);
        ZT_Settings::Test_Reset();
        ZT_Player_Manager::Test_Reset();
        ZT_Game_Core::Test_Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Fixture::TearDown();
    }
};

TEST_F(ZT_CoreDialogueHooksTest, SpeakersArePlayersActorsAndTheCoopStandInsTheSlotsPlayers)
{
    unsigned int const uCoop = GAMEMODE_OVERWATCH;
    unsigned int const uCampaign = GAMEMODE_CAMPAIGN;
    struct Case
    {
        char const* szName;
        ZT_Core_DialogueHooks::Neighbours const* pxNeighbours;
        unsigned int uMode;
        unsigned int uGuid;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {"slot 0 in co-op: its player's actor", &kxTwoPlayers, uCoop, 504, 8001},
        {"slot 1 in co-op: its player info, which names nothing", &kxTwoPlayers, uCoop, 505, 7002},
        {"an empty slot stays the stand-in", &kxOnePlayer, uCoop, 505, 505},
        {"stand-ins outside co-op are left", &kxTwoPlayers, uCampaign, 504, 504},
        {"a player info in any mode: its actor", &kxTwoPlayers, uCampaign, 9000, 8009},
        {"a player info in co-op: its actor", &kxTwoPlayers, uCoop, 7001, 8001},
        {"another entity is left", &kxTwoPlayers, uCoop, 1234, 1234},
        {"no speaker is left", &kxTwoPlayers, uCoop, 999, 999},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Core_DialogueHooks::SetNeighbours(rxCase.pxNeighbours);
        ZT_Settings::SetGameMode(rxCase.uMode);
        unsigned int uGuid = rxCase.uGuid;
        ZT_Core::GetDialogueGuid(0x1234ABCDu, uGuid);
        EXPECT_EQ(uGuid, rxCase.uExpected);
    }
}

// The level's player: its pair holds slot 0, and once the server's update
// names the actor the spawn system made, the slot speaks through it.
TEST_F(ZT_CoreDialogueHooksTest, ByDefaultTheLevelsPlayerSpeaksThroughTheActorItsInfoNames)
{
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    unsigned int uGuid = ZT_Core_DialogueHooks::kuSlot0SpeakerGuid;
    ZT_Core::GetDialogueGuid(0, uGuid);
    EXPECT_EQ(uGuid, ZT_Core_DialogueHooks::kuSlot0SpeakerGuid);  // no player yet

    ASSERT_TRUE(ZT_Game_Core::Initialise());
    struct AServer final : ZT_Server_Neighbours
    {
        bool IsServer() const override { return true; }
    } xServer;
    ZT_Server_Neighbours::Install(&xServer);
    Tolva_Environment_System::Initialise();
    // No early return: the server and the environment are put back below.
    ZT_Player_Manager::CreateLocalPlayer();
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    EXPECT_NE(pxPlayer, nullptr);
    ZT_ServerEntity_PlayerInfo* const pxServerInfo = pxPlayer ? ZT_ServerEntity_PlayerInfo::Find(pxPlayer->GetPlayerGuid()) : nullptr;
    ZT_ClientEntity_PlayerInfo* const pxClientInfo =
        pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
    EXPECT_NE(pxServerInfo, nullptr);
    EXPECT_NE(pxClientInfo, nullptr);
    bool const bPair = pxServerInfo && pxClientInfo && pxServerInfo->GetPuppetGuid() != ZT_Core_DialogueHooks::kuNoGuid;
    EXPECT_TRUE(bPair) << "the player's info pair names its spawned actor";
    if (bPair)
    {
        // Before the update the slot is the player info itself, naming nothing.
        uGuid = ZT_Core_DialogueHooks::kuSlot0SpeakerGuid;
        ZT_Core::GetDialogueGuid(0, uGuid);
        EXPECT_EQ(uGuid, pxPlayer->GetPlayerGuid());

        // The actor's client half (the entity system's, gone with the player's
        // actor), then the server's update naming it.
        ZT_ClientEntity_Actor* const pxClientActor =
            new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, pxServerInfo->GetPuppetGuid());
        pxClientActor->InitialiseHealth(100.0f);
        ZT_PlayerInfo_UpdatePayload xUpdate;
        pxServerInfo->PeekUpdateData(xUpdate);
        pxClientInfo->ProcessClientUpdate(xUpdate, 0.0f);
        for (unsigned int uSpeaker : {ZT_Core_DialogueHooks::kuSlot0SpeakerGuid, pxPlayer->GetPlayerGuid()})
        {
            SCOPED_TRACE(uSpeaker);
            uGuid = uSpeaker;
            ZT_Core::GetDialogueGuid(0, uGuid);
            EXPECT_EQ(uGuid, pxServerInfo->GetPuppetGuid());
            EXPECT_EQ(uGuid, pxPlayer->GetActorGuid());
        }
    }
    uGuid = ZT_Core_DialogueHooks::kuSlot1SpeakerGuid;
    ZT_Core::GetDialogueGuid(0, uGuid);
    EXPECT_EQ(uGuid, ZT_Core_DialogueHooks::kuSlot1SpeakerGuid);
    ZT_Player_Manager::DestroyLocalPlayer();
    Tolva_Environment_System::Shutdown();
    ZT_Server_Neighbours::Install(nullptr);
    ZT_Game_Core::Shutdown();
}

// With client player infos the slots are theirs and each speaks through its
// puppet; one naming none is left as itself.
TEST_F(ZT_CoreDialogueHooksTest, ByDefaultTheClientPlayerInfosHoldTheSlotsAndNameTheirPuppets)
{
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    ZT_Player xLocal(7002);
    xLocal.SetActor(8002, nullptr);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    ZT_ClientEntity_PlayerInfo xFirst(7001);
    xFirst.Tolva_ClientEntity_ActorController::ChangePuppetGuid(8001);
    ZT_ClientEntity_PlayerInfo xSecond(7002);
    xSecond.SetPlayerSlot(1);
    ZT_ClientEntity_PlayerInfo xThird(7003);
    xThird.SetPlayerSlot(1);
    xThird.Tolva_ClientEntity_ActorController::ChangePuppetGuid(8003);
    struct Case
    {
        unsigned int uGuid, uExpected;
    } const axCases[] = {
        {504, 8001},  // slot 0: its player info's puppet
        {505, 7002},  // slot 1: the first holder, the local player's, which names none
        {7003, 8003}, // a later holder of slot 1 still names its puppet
        {7001, 8001},
        {8001, 8001}, // an actor is left
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        unsigned int uGuid = rxCase.uGuid;
        ZT_Core::GetDialogueGuid(0, uGuid);
        EXPECT_EQ(uGuid, rxCase.uExpected);
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

TEST_F(ZT_CoreDialogueHooksTest, LinesKeepTheirTemplatesInAndOutOfCutscenes)
{
    for (unsigned int uCutscenes : {0u, 1u})
    {
        SCOPED_TRACE(uCutscenes);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(uCutscenes);
        unsigned int uTemplate = 0xDEFA0017u;
        ZT_Core::ProjectPlayLineGetTemplate(nullptr, 7001, uTemplate);
        EXPECT_EQ(uTemplate, 0xDEFA0017u);
    }
}

TEST_F(ZT_CoreDialogueHooksTest, TheHooksAreOnTheDialogueSystemWhileInstalled)
{
    ZT_Core_DialogueHooks::Install();
    EXPECT_EQ(Tolva_Dialogue_System::GetProjectGetGuid(), &ZT_Core::GetDialogueGuid);
    EXPECT_EQ(Tolva_Dialogue_System::GetProjectPlayLineGetTemplate(), &ZT_Core::ProjectPlayLineGetTemplate);
    ZT_Core_DialogueHooks::Remove();
    EXPECT_EQ(Tolva_Dialogue_System::GetProjectGetGuid(), nullptr);
    EXPECT_EQ(Tolva_Dialogue_System::GetProjectPlayLineGetTemplate(), nullptr);
}
}  // namespace ZT_Core_DialogueHooks_Test
