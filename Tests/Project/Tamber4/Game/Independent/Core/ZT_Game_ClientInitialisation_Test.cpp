// The level-play states bring clients into the game through the server's
// client initialisation: the wait for clients spawns them out of play and
// holds until each is connected and the match started for it; the playing
// state takes a machine that joins the running game, spawned in play.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <utility>
#include <vector>

namespace ZT_Game_ClientInitialisation_Test
{
// Every client's player info exists; what the server does with it is recorded.
class RecordingServer final : public ZT_Server_Neighbours
{
public:
    bool IsServer() const override { return true; }
    bool HasPlayerInfo(unsigned int) const override { return true; }
    bool IsPlayerOnSendersMachine(Tolva_Message const&, unsigned int) const override { return true; }
    void SpawnPlayer(unsigned int uGuid, bool bInPlay) override { m_axSpawned.emplace_back(uGuid, bInPlay); }
    void RegisterClientForCreateMessages(unsigned int uGuid) override { m_auRegistered.push_back(uGuid); }
    void SetIgnoreUpdates(unsigned int, bool) override {}
    void Send(Tolva_Message* pxMessage) override
    {
        m_ausSent.push_back(pxMessage->usMsgID);
        Tolva_Network::DestroyMessage(pxMessage);
    }
    std::vector<std::pair<unsigned int, bool>> m_axSpawned;
    std::vector<unsigned int> m_auRegistered;
    std::vector<unsigned short> m_ausSent;
};

class ZT_GameClientInitialisationTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetAll();
        ASSERT_TRUE(ZT_Game_Core::Initialise());
        ZT_Server_Neighbours::Install(&m_xServer);
        ZT_Core::SetIsServer(true);
    }
    void TearDown() override
    {
        ZT_Game::Shutdown();
        ZT_Core::Shutdown();
        ZT_Server_Neighbours::Install(nullptr);
        ResetAll();
        Tolva_Teleport_System::Reset();
        Fixture::TearDown();
    }
    static void ResetAll()
    {
        Tolva_MainLoop::s_xSequence.Clear();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        ZT_Player_Manager::Test_Reset();
        ZT_SaveGame_System::Test_Reset();
        ZT_Server::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_Cutscene::s_bDoingInitialTextureStreamingLoad = false;
        Tolva_Recon_Base::Test_ResetLevelReports();
    }
    static void Frames(unsigned uFrames)
    {
        for (unsigned u = 0; u < uFrames; ++u)
            ZT_Game::Update(1.0f / 30.0f);
    }
    // The client's create messages went out, then its player reported itself connected.
    static void Connect(unsigned int uGuid)
    {
        ZT_Server::ClientCreateMessagesSent(uGuid);
        Tolva_Message xConnected;
        xConnected.usMsgID = ZT_Server::kusMsgPlayerConnected;
        xConnected.uEntityGuid = uGuid;
        ASSERT_TRUE(ZT_Server::ProcessPlayerConnectedMessage(xConnected));
    }
    RecordingServer m_xServer;
};

TEST_F(ZT_GameClientInitialisationTest, TheWaitForClientsHoldsUntilEachClientIsConnectedAndItsMatchStarted)
{
    ZT_Game::Initialise();
    ZT_Server::AddClientForInitialisation(1001);
    Frames(6); // loading (an empty world), then waiting for the client
    ASSERT_EQ(ZT_Game::GetGameState(), ZT_Game::GetWaitForClientsState());
    // The loading began the host's own player's initialisation (the guid its
    // network gave it); each is sighted on one frame, spawned out of play and
    // registered on the next.
    unsigned int const uHost = Tolva_Network::GetClientID();
    ASSERT_EQ(ZT_Game_Core::GetPlayerGuid(), uHost);
    EXPECT_EQ(m_xServer.m_axSpawned, (std::vector<std::pair<unsigned int, bool>>{{uHost, false}, {1001u, false}}));
    EXPECT_EQ(m_xServer.m_auRegistered, (std::vector<unsigned int>{uHost, 1001u}));
    Frames(3);
    EXPECT_EQ(ZT_Game::GetGameState(), ZT_Game::GetWaitForClientsState()) << "moved on before the client connected";

    // The other machine's client connected: the wait ends (the host's own
    // player gets its create messages with the game's start).
    Connect(1001);
    Frames(2);
    EXPECT_NE(ZT_Game::GetGameState(), ZT_Game::GetWaitForClientsState());
    EXPECT_FALSE(ZT_Server::AreClientsInitialised()) << "started before the host's player connected";
    // The host's player connects too: the settle delay (nothing to settle
    // without an external network) runs out and the match starts for both.
    Connect(uHost);
    Frames(8);
    EXPECT_TRUE(ZT_Server::AreClientsInitialised());
    EXPECT_TRUE(ZT_Server::GetClientsInitialising().empty());
    EXPECT_EQ(m_xServer.m_ausSent,
              (std::vector<unsigned short>{ZT_Server::kusMsgJoinRequestConfirmed, ZT_Server::kusMsgJoinRequestConfirmed,
                                           ZT_Server::kusMsgStartMultiplayerMatch, ZT_Server::kusMsgStartMultiplayerMatch}));
}

TEST_F(ZT_GameClientInitialisationTest, APlayingServerTakesAJoiningMachineInPlay)
{
    ZT_Game::Initialise();
    for (int i = 0; i < 20 && ZT_Game::GetGameState() != ZT_Game::GetPlayingState(); ++i)
        Frames(1);
    ASSERT_EQ(ZT_Game::GetGameState(), ZT_Game::GetPlayingState());
    // Only the host's own player, out of play.
    unsigned int const uHost = Tolva_Network::GetClientID();
    EXPECT_EQ(m_xServer.m_axSpawned, (std::vector<std::pair<unsigned int, bool>>{{uHost, false}}));
    Connect(uHost);
    Frames(1);
    ASSERT_TRUE(ZT_Server::GetClientsInitialising().empty());
    m_xServer.m_axSpawned.clear();

    ZT_Server::AddClientForInitialisation(1002);
    Frames(2);
    EXPECT_EQ(m_xServer.m_axSpawned, (std::vector<std::pair<unsigned int, bool>>{{1002u, true}}));
    Connect(1002);
    Frames(2);
    EXPECT_TRUE(ZT_Server::GetClientsInitialising().empty());
    EXPECT_EQ(ZT_Game::GetGameState(), ZT_Game::GetPlayingState());
}
// After the end of the game only a co-operative campaign or overwatch
// server goes on bringing clients in.
TEST_F(ZT_GameClientInitialisationTest, TheEndGameStateBringsClientsInOnlyInCoOperativeGames)
{
    struct Case
    {
        unsigned int uMode;
        bool bSinglePlayer;
        bool bServer;
        bool bBringsIn;
    };
    ZT_Game::Initialise();
    Frames(8);
    ASSERT_EQ(ZT_Game::GetGameState(), ZT_Game::GetPlayingState());
    for (Case const& xCase : {Case{GAMEMODE_CAMPAIGN, false, true, true}, Case{GAMEMODE_OVERWATCH, false, true, true},
                              Case{GAMEMODE_CAMPAIGN, true, true, false}, Case{GAMEMODE_DEATHMATCH, false, true, false},
                              Case{GAMEMODE_CAMPAIGN, false, false, false}})
    {
        SCOPED_TRACE(::testing::Message() << "mode " << xCase.uMode << (xCase.bSinglePlayer ? " single player" : "")
                                          << (xCase.bServer ? "" : " client"));
        ZT_Server::Test_Reset();
        m_xServer.m_axSpawned.clear();
        ZT_Settings::SetGameMode(xCase.uMode);
        ZT_Settings::s_bIsSinglePlayer = xCase.bSinglePlayer;
        ZT_Core::SetIsServer(xCase.bServer);
        ZT_Game::SetPendingGameState(ZT_Game::GetEndGameState());
        Frames(1);
        ASSERT_EQ(ZT_Game::GetGameState(), ZT_Game::GetEndGameState());
        ZT_Server::AddClientForInitialisation(1003);
        Frames(2);
        EXPECT_EQ(m_xServer.m_axSpawned.size(), xCase.bBringsIn ? 1u : 0u);
    }
}
} // namespace ZT_Game_ClientInitialisation_Test
