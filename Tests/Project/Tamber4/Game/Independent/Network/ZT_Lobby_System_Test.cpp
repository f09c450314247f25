/*
 * Exercises the lobby system's static functions against a fake world and reads the outcome from
 * that world's fields and recorded lists. A test sets up the world, then calls Update, a request
 * or one of the message callbacks. LobbyEventCallback's data pointer changes type with the event
 * number: the previous state as an int for 0, a player view for 5 and 6, a guid for 7 and
 * attributes for 9. The lobby system keeps state between calls, such as the match start time and
 * the waiting flag, so the tables build a new world wherever a case must start afresh.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tests/Project/Tamber4/Game/Independent/Network/ZT_Lobby_FakeNeighbours.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace zt_lobby_system_test
{
namespace
{
// Gives a float as the four bytes a message payload carries. The bytes are copied in the machine's
// own order, and the callback reads them back on the same machine.
std::vector<unsigned char> Float(float f)
{
    std::vector<unsigned char> x(4);
    std::memcpy(x.data(), &f, 4);
    return x;
}

// ZT_Multiplayer_Game keeps its end-of-game state between tests, so it is reset on entry and again
// on exit, even when an ASSERT leaves the test early. Declared before the fake world, it is
// destroyed after it, because locals are destroyed in reverse order.
struct MultiplayerGameReset
{
    MultiplayerGameReset() { ZT_Multiplayer_Game::Test_Reset(); }
    ~MultiplayerGameReset() { ZT_Multiplayer_Game::Test_Reset(); }
};
} // namespace

// ---- flow ---------------------------------------------------------------------------

TEST(ZT_LobbySystemTest, WithoutALobbyTheSettingsCallsDoNothing)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bLobby = false;
    EXPECT_FALSE(ZT_Lobby_System::UpdateLobbyAttributes());
    ZT_Lobby_System::UpdateLobbyDifficulty(2);
    ZT_Lobby_System::LobbyEventCallback(0, nullptr, nullptr);
    EXPECT_TRUE(ZT_Lobby_System::Initialise());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ZT_Lobby_System::Update());
    EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime());
    EXPECT_EQ(0u, xWorld.uAttributeWrites);
    EXPECT_TRUE(xWorld.axSent.empty());
    EXPECT_TRUE(ZT_Lobby_System::CanLoadCheckpoint());
}

TEST(ZT_LobbySystemTest, WaitingForPlayersCompletesWithTheMinimumOrOnADedicatedServer)
{
    struct Case
    {
        unsigned int uPlayers;
        bool bDedicated;
        bool bStable;
        bool bComplete;
        bool bStillWaiting;
    };
    Case const axCases[] = {
        {2, false, false, true, false},  // exactly the minimum
        {1, true, false, true, false},   // dedicated: any count
        {1, false, false, false, true},  // too few, lobby not stable: keep waiting
        {1, false, true, false, false},  // too few and stable: failed
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.uMinPlayers = 2;
        xWorld.SetPlayers(rxCase.uPlayers, 0);
        xWorld.bDedicated = rxCase.bDedicated;
        xWorld.bStable = rxCase.bStable;
        ZT_Lobby_System::Test_StartWaitingForPlayers();
        EXPECT_FALSE(ZT_Lobby_System::Update());
        // A failed wait and a running one both leave setup incomplete, so the two flags are
        // checked together: just the third row is still waiting. Update returns false in all four
        // rows, so a failed wait does not end the lobby flow by itself.
        EXPECT_EQ(rxCase.bComplete, ZT_Lobby_System::IsSetupComplete()) << rxCase.uPlayers << rxCase.bDedicated;
        EXPECT_EQ(rxCase.bStillWaiting, ZT_Lobby_System::IsWaitingForPlayers()) << rxCase.uPlayers << rxCase.bDedicated;
    }
}

TEST(ZT_LobbySystemTest, WaitingClientGivesUpAfter25SecondsWithReason11)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bHost = false;
    xWorld.bReadyToLoad = false;
    // Five frames of 5 s make exactly 25 s, which is still within the limit. The sixth makes 30 s,
    // and the client leaves once.
    xWorld.fFrame = 5.0f;
    ZT_Lobby_System::Test_StartWaitingForPlayers();
    for (int i = 0; i < 5; ++i)
        ZT_Lobby_System::Update();
    EXPECT_TRUE(ZT_Lobby_System::IsWaitingForPlayers()) << "25 s is not more than 25 s";
    EXPECT_TRUE(xWorld.axLeft.empty());
    ZT_Lobby_System::Update();
    EXPECT_FALSE(ZT_Lobby_System::IsWaitingForPlayers());
    ASSERT_EQ(1u, xWorld.axLeft.size());
    EXPECT_EQ(11, xWorld.axLeft[0]);
}

TEST(ZT_LobbySystemTest, AStateChangeAfterMigrationInGameEndsTheMatchWithState8)
{
    MultiplayerGameReset xReset;
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.auAttributes[1] = 9;
    xWorld.auAttributes[2] = 0xABCD;
    // Outside a game, state 7 takes mode 9 and map 0xABCD from the lobby's attributes and passes
    // the new state to the local data, but there is no game to leave.
    xWorld.iLobbyState = 7;
    int iPrevious = 2;
    ZT_Lobby_System::LobbyEventCallback(0, &iPrevious, nullptr);
    EXPECT_EQ(9u, xWorld.uMode);
    EXPECT_EQ(0xABCDu, xWorld.uMap);
    EXPECT_EQ(7u, xWorld.xLocalData.m_ucLobbyState);
    EXPECT_NE(8u, ZT_Multiplayer_Game::GetEndGameState());
    EXPECT_EQ(0, std::count(xWorld.axNet.begin(), xWorld.axNet.end(), std::string("migration exit"))) << "not in game";

    xWorld.bInGame = true;
    ZT_Lobby_System::LobbyEventCallback(0, &iPrevious, nullptr);
    EXPECT_EQ(1, std::count(xWorld.axNet.begin(), xWorld.axNet.end(), std::string("migration exit")));
    EXPECT_EQ(9u, xWorld.uMode) << "the lobby's mode is taken after the game is left";

    // Going from 7 back to 2 while in game is what sets end state 8. The callback needs both
    // values: the old one from iPrevious and the new one from the world.
    xWorld.iLobbyState = 2;
    iPrevious = 7;
    ZT_Lobby_System::LobbyEventCallback(0, &iPrevious, nullptr);
    EXPECT_EQ(8u, ZT_Multiplayer_Game::GetEndGameState());
    EXPECT_EQ(1, std::count(xWorld.axNet.begin(), xWorld.axNet.end(), std::string("partner returned")));
}

TEST(ZT_LobbySystemTest, AJoiningPlayerWithOtherContentIsRemovedWithReason22)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uChecksum = 0x55;
    ZT_Lobby_PlayerView xPlayer;
    xPlayer.uConnection = 42;
    // The two checksums, 0x55 here and 0x56 for the joiner, are compared for equality. The player
    // is removed by connection number, 42, and once the values agree the list stays at one entry.
    xPlayer.xData.m_uContentsChecksum = 0x56;
    ZT_Lobby_System::LobbyEventCallback(5, &xPlayer, nullptr);
    ASSERT_EQ(1u, xWorld.axRemoved.size());
    EXPECT_EQ(42u, xWorld.axRemoved[0].first);
    EXPECT_EQ(22, xWorld.axRemoved[0].second);

    xPlayer.xData.m_uContentsChecksum = 0x55;
    ZT_Lobby_System::LobbyEventCallback(5, &xPlayer, nullptr);
    EXPECT_EQ(1u, xWorld.axRemoved.size());
}

// A joining player is announced by name (this machine's own player by its
// own notice); a leaving remote player with the disconnect reason, and its
// network player leaves only while a game server runs over the external
// network.
TEST(ZT_LobbySystemTest, PlayersJoiningAndLeavingReachTheChatBoxAndTheNetwork)
{
    ZT_Lobby_FakeNeighbours xWorld;
    ZT_Lobby_PlayerView xLocal;
    xLocal.uGuid = 1;
    xLocal.bLocal = true;
    ZT_Lobby_PlayerView xRemote;
    xRemote.uGuid = 7;
    std::wcscpy(xRemote.awcName, L"Ada");
    ZT_Lobby_System::LobbyEventCallback(5, &xLocal, nullptr);
    ZT_Lobby_System::LobbyEventCallback(5, &xRemote, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"local joined", L"joined Ada"}), xWorld.axSpam);

    xWorld.axSpam.clear();
    // The reason is read through the third argument and shown as a number. A null reason reads as
    // 0, which gives "left Ada 0", and a null player gives no line at all.
    int iReason = 4;
    ZT_Lobby_System::LobbyEventCallback(6, &xRemote, &iReason);
    ZT_Lobby_System::LobbyEventCallback(6, &xLocal, &iReason); // no notice of its own leaving
    ZT_Lobby_System::LobbyEventCallback(6, &xRemote, nullptr);  // no reason given
    ZT_Lobby_System::LobbyEventCallback(6, nullptr, &iReason);
    EXPECT_EQ((std::vector<std::wstring>{L"left Ada 4", L"left Ada 0"}), xWorld.axSpam);
    EXPECT_TRUE(xWorld.axNetworkRemoved.empty());
    EXPECT_EQ(0u, xWorld.uBalanceRestarts);

    // Until this flag is set, a leaving player produces chat lines but no removal from the network
    // and no restart of the team balance. With it set, one leave event gives one of each.
    xWorld.bCanRemoveNetworkPlayers = true;
    ZT_Lobby_System::LobbyEventCallback(6, &xRemote, &iReason);
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{7u, 1u}}), xWorld.axNetworkRemoved);
    EXPECT_EQ(1u, xWorld.uBalanceRestarts);
}

TEST(ZT_LobbySystemTest, APlayerJoiningAGameInProgressGetsTheTeamScores)
{
    ZT_Lobby_FakeNeighbours xWorld;
    ZT_Lobby_PlayerView xHost;
    xHost.uConnection = 1;
    ZT_Lobby_PlayerView xJoiner;
    xJoiner.uConnection = 9;
    xWorld.axPlayers = {xHost, xJoiner};
    ZT_Lobby_Server_Data xHostData;
    // The score of 40 is a marker: it must not reach the joiner, whose record has 0 there while
    // the team scores 3 and -2 arrive.
    xHostData.m_iScore = 40;
    xHostData.m_aiTeamScores[0] = 3;
    xHostData.m_aiTeamScores[1] = -2;
    xWorld.axServerData = {xHostData};

    // Not in game, or no game server: nothing given.
    xWorld.bServerHandler = true;
    ZT_Lobby_System::LobbyEventCallback(5, &xJoiner, nullptr);
    xWorld.bGameInProgress = true;
    xWorld.bServerHandler = false;
    ZT_Lobby_System::LobbyEventCallback(5, &xJoiner, nullptr);
    EXPECT_TRUE(xWorld.axServerDataGiven.empty());
    EXPECT_EQ(0u, xWorld.uBalanceRestarts);

    xWorld.bServerHandler = true;
    ZT_Lobby_System::LobbyEventCallback(5, &xJoiner, nullptr);
    ASSERT_EQ(1u, xWorld.axServerDataGiven.size());
    ZT_Lobby_Server_Data const& rxGiven = xWorld.axServerDataGiven[0].second;
    EXPECT_EQ(9u, xWorld.axServerDataGiven[0].first);
    EXPECT_EQ(3, rxGiven.m_aiTeamScores[0]);
    EXPECT_EQ(-2, rxGiven.m_aiTeamScores[1]);
    EXPECT_EQ(0, rxGiven.m_iScore) << "only the team scores are copied";
    EXPECT_EQ(1u, xWorld.uBalanceRestarts);
    EXPECT_TRUE(xWorld.axTeamsSet.empty());

    // Lobby player 0 joining takes no scores from itself; rifle against
    // machine gun puts the joiner on team 0.
    xWorld.uMode = GAMEMODE_RIFLE_VS_MG;
    ZT_Lobby_System::LobbyEventCallback(5, &xHost, nullptr);
    ASSERT_EQ(2u, xWorld.axServerDataGiven.size());
    // xHost is lobby player 0, the source of the scores, so its own record has 0 instead of 3. The
    // team assignment is keyed by its connection number, 1.
    EXPECT_EQ(0, xWorld.axServerDataGiven[1].second.m_aiTeamScores[0]);
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{1u, 0u}}), xWorld.axTeamsSet);
}

TEST(ZT_LobbySystemTest, SettingsTravelInTheFiveAttributesAndTheFlagsWord)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uMode = 5;
    xWorld.uMap = 0xBEEF;
    // Dedicated sets bit 0 of byte 12, and bit 1 stays clear as no game is running. The result
    // 0x21 is that bit plus 0x20, which was there before and must survive the write.
    xWorld.bDedicated = true;
    ASSERT_TRUE(ZT_Lobby_System::UpdateLobbyAttributes());
    EXPECT_EQ(0x1234u, xWorld.auAttributes[0]);
    EXPECT_EQ(5u, xWorld.auAttributes[1]);
    EXPECT_EQ(0xBEEFu, xWorld.auAttributes[2]);
    EXPECT_EQ(1u, xWorld.auAttributes[3]) << "mode 5 is adversarial";
    EXPECT_EQ(0x4070C36Du, xWorld.auAttributes[4]);
    // Bits 0 and 1 replaced (dedicated, not in progress), the rest kept.
    EXPECT_EQ(0x21u, xWorld.aucBinary[12]);

    // A client takes them back, the game in progress from bit 1.
    xWorld.bHost = false;
    xWorld.uMode = 1;
    xWorld.uMap = 0;
    // With 0x02, bit 0 is clear and bit 1 set, so the client sees a game in progress. Mode and map
    // were changed to 1 and 0 just before, which proves that the values come back from the
    // attributes written above.
    xWorld.aucBinary[12] = 0x02;
    ZT_Lobby_System::UpdateLobbySettings();
    EXPECT_EQ(5u, xWorld.uMode);
    EXPECT_EQ(0xBEEFu, xWorld.uMap);
    EXPECT_TRUE(ZT_Lobby_System::IsGameInProgress());
}

TEST(ZT_LobbySystemTest, ARemovedPlayerReachesTheServerAndAnEmptyPublicLobbyStopsItsCountdown)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.SetPlayers(1, 0);
    // A start time is set first so that its return to 0 can be seen; the stop also requests an
    // attribute write. A null guid is still passed on, recorded as 999, while a client passes
    // nothing on.
    ZT_Lobby_System::SetMatchStartTime(130.0f);
    unsigned int uGuid = 4;
    ZT_Lobby_System::LobbyEventCallback(7, &uGuid, nullptr);
    ZT_Lobby_System::LobbyEventCallback(7, nullptr, nullptr);
    EXPECT_EQ((std::vector<unsigned int>{4, 999}), xWorld.axDisconnected);
    EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime());
    EXPECT_TRUE(ZT_Lobby_System::IsAttributesUpdateRequested());
    xWorld.bHost = false;
    ZT_Lobby_System::LobbyEventCallback(7, &uGuid, nullptr);
    EXPECT_EQ(2u, xWorld.axDisconnected.size());
}

TEST(ZT_LobbySystemTest, ADedicatedServersAttributesApplyOnlyOnceItsGameRuns)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bHost = false;
    // A client of a dedicated server keeps its mode 4 when attributes arrive early. The same
    // attributes sent again once the game is in progress do take effect, so the first call must
    // not mark them as already applied.
    xWorld.bConnectedToDedicated = true;
    Tolva_Lobby_Attributes xAttributes;
    xAttributes.auValues[1] = 7;
    xAttributes.auValues[2] = 0x77;
    ZT_Lobby_System::LobbyEventCallback(9, &xAttributes, nullptr);
    EXPECT_EQ(4u, xWorld.uMode) << "the dedicated server's game is not running";
    xWorld.bGameInProgress = true;
    ZT_Lobby_System::LobbyEventCallback(9, &xAttributes, nullptr);
    EXPECT_EQ(7u, xWorld.uMode);
    EXPECT_EQ(0x77u, xWorld.uMap);
}

TEST(ZT_LobbySystemTest, EveryFrameEndsWithTheSaveUpdateAndThePlayerListLimitWithOrWithoutALobby)
{
    for (bool const bLobby : {false, true})
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bLobby = bLobby;
        xWorld.uSettingsMaxPlayers = 6;
        EXPECT_TRUE(ZT_Lobby_System::Initialise());
        ZT_Lobby_System::Update();
        ZT_Lobby_System::Update();
        EXPECT_EQ(2u, xWorld.uSaveUpdates) << bLobby;
        EXPECT_EQ(6u, xWorld.uPlayerListLimit) << bLobby;
        // Once a frame, and once more in each frame's settings step with a lobby.
        EXPECT_EQ(bLobby ? 4u : 2u, xWorld.uRankUpdates) << bLobby;
        // Initialise was called in this pass, so the lobby system is reset before the next pass
        // runs with the other lobby setting.
        ZT_Lobby_System::Test_Reset();
    }
}

TEST(ZT_LobbySystemTest, SettingsStepGivesAClientsSettingsToTheServerSettingsPageAndBothTheModeRow)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uMode = 7;
    ZT_Lobby_System::UpdateLobbySettings();
    EXPECT_EQ((std::vector<std::string>{"mode row 7"}), xWorld.axScreens) << "host";
    EXPECT_TRUE(ZT_Lobby_System::IsAttributesUpdateRequested());
    xWorld.axScreens.clear();
    xWorld.bHost = false;
    ZT_Lobby_System::UpdateLobbySettings();
    // The order is part of the check: a client's server settings page is filled before the mode
    // row. The expected row is built from uMode after the call, since the client step replaces the
    // 7 with the lobby's mode.
    ASSERT_EQ(2u, xWorld.axScreens.size()) << "client";
    EXPECT_EQ("server settings", xWorld.axScreens[0]);
    EXPECT_EQ("mode row " + std::to_string(xWorld.uMode), xWorld.axScreens[1]);
    xWorld.axScreens.clear();
    xWorld.bLobby = false;
    ZT_Lobby_System::UpdateLobbySettings();
    EXPECT_TRUE(xWorld.axScreens.empty()) << "no lobby";
}

TEST(ZT_LobbySystemTest, PreGameAfterCreatingOrJoiningEntersTheLobbyPageOnlyFromTheFrontEnd)
{
    ZT_Lobby_FakeNeighbours xWorld;
    // Outside the front end event 3 changes no screen. In the front end the same event gives the
    // row for mode 4, the world's starting mode.
    ZT_Lobby_System::LobbyEventCallback(3, nullptr, nullptr);
    EXPECT_TRUE(xWorld.axScreens.empty());
    EXPECT_EQ(0, std::count(xWorld.axNet.begin(), xWorld.axNet.end(), std::string("front end 0")));
    xWorld.bInFrontEnd = true;
    ZT_Lobby_System::LobbyEventCallback(3, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"mode row 4"}), xWorld.axScreens);
    EXPECT_EQ(1, std::count(xWorld.axNet.begin(), xWorld.axNet.end(), std::string("front end 0")));
}

TEST(ZT_LobbySystemTest, ResetPutsTheLocalPlayerOnLobbyChatChannelZero)
{
    Tolva_Chat_System::Test_Reset();
    // Channel 3 is joined first so that Reset has something to undo. The flags hold one bit per
    // channel, so the value 1 afterwards means channel 0 alone.
    Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_BOTH, 3);
    ZT_Lobby_FakeNeighbours xWorld;
    ZT_Lobby_System::Reset();
    EXPECT_EQ(1u, Tolva_Chat_System::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_TEXT));
    EXPECT_EQ(1u, Tolva_Chat_System::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_VOICE));
    EXPECT_EQ(1u, Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_TEXT));
    Tolva_Chat_System::Test_Reset();
}

TEST(ZT_LobbySystemTest, LevelCompletedBitFollowsTheProfileForLevelsInTheFilter)
{
    ZT_Lobby_FakeNeighbours xWorld;
    // The filter belongs to mode 4, the current one. Level 0xB is in it and gets the bit; 0xC is
    // not, so the bit is cleared although the profile still says completed.
    xWorld.xFilters[4] = {0xA, 0xB};
    xWorld.uMap = 0xB;
    xWorld.bLevelCompleted = true;
    ZT_Lobby_System::UpdateChallengesAvailability();
    EXPECT_EQ(ZT_Lobby_Player_Data::kuFlagLevelCompleted, xWorld.xLocalData.m_uFlags);
    xWorld.uMap = 0xC;
    ZT_Lobby_System::UpdateChallengesAvailability();
    EXPECT_EQ(0u, xWorld.xLocalData.m_uFlags) << "a level outside the filter";
}

// ---- project messages ---------------------------------------------------------------

TEST(ZT_LobbySystemTest, MatchStartTimeMessageSetsAndZeroStopsTheCountdown)
{
    ZT_Lobby_FakeNeighbours xWorld;
    std::vector<unsigned char> const xStart = Float(123.5f);
    EXPECT_TRUE(ZT_Lobby_System::LobbyClientMessageCallback(25, 4, xStart.data()));
    EXPECT_FLOAT_EQ(123.5f, ZT_Lobby_System::GetMatchStartTime());
    std::vector<unsigned char> const xZero = Float(0.0f);
    ZT_Lobby_System::LobbyClientMessageCallback(25, 4, xZero.data());
    EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime());
    // Short payloads are ignored.
    ZT_Lobby_System::LobbyClientMessageCallback(25, 4, xStart.data());
    ZT_Lobby_System::LobbyClientMessageCallback(25, 2, xZero.data());
    EXPECT_FLOAT_EQ(123.5f, ZT_Lobby_System::GetMatchStartTime());
}

TEST(ZT_LobbySystemTest, StatisticsExchangeEndsOnceEveryClientHasSent)
{
    MultiplayerGameReset xReset;
    ZT_Lobby_FakeNeighbours xWorld;
    // Four players mean the host and three clients, so three different senders are needed. Client
    // 11 twice counts as 1, client 12 makes 2, and client 13 makes 3, which marks the end-of-game
    // message as received and sets the count back to 0.
    xWorld.SetPlayers(4, 0);
    unsigned char aucCampaign[24] = {};
    unsigned char aucSurvival[28] = {};
    ZT_Lobby_System::LobbyServerMessageCallback(11, 30, 24, aucCampaign);
    // The same client again counts once: the exchange must not end early.
    ZT_Lobby_System::LobbyServerMessageCallback(11, 30, 24, aucCampaign);
    ZT_Lobby_System::LobbyServerMessageCallback(12, 31, 28, aucSurvival);
    EXPECT_FALSE(ZT_Multiplayer_Game::HasEndGameMessageReceived());
    EXPECT_EQ(2u, ZT_Lobby_System::GetStatSyncCount());
    ZT_Lobby_System::LobbyServerMessageCallback(13, 30, 24, aucCampaign);
    EXPECT_TRUE(ZT_Multiplayer_Game::HasEndGameMessageReceived());
    EXPECT_EQ(0u, ZT_Lobby_System::GetStatSyncCount());
    // Counting and storing differ: the repeated record from client 11 is not counted again, but it
    // is stored and relayed, so 3 clients give 4 of each.
    EXPECT_EQ(4u, xWorld.axStoredStats.size());
    EXPECT_EQ(4u, xWorld.axSent.size()) << "each accepted record is relayed";

    // No payload or a wrong size: handled, nothing stored or relayed.
    EXPECT_TRUE(ZT_Lobby_System::LobbyServerMessageCallback(11, 30, 0, nullptr));
    // Each message has its own exact size: 24 bytes for 30 and 28 for 31. A 24-byte record under
    // 31 is refused, yet the call returns true because the message number was recognised.
    EXPECT_TRUE(ZT_Lobby_System::LobbyServerMessageCallback(11, 31, 24, aucSurvival));
    EXPECT_EQ(4u, xWorld.axSent.size());
}

TEST(ZT_LobbySystemTest, HostRelaysTheFileListOnlyWhenItsReaderTookIt)
{
    ZT_Lobby_FakeNeighbours xWorld;
    unsigned char aucList[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(ZT_Lobby_System::LobbyServerMessageCallback(11, 26, 6, aucList));
    ASSERT_EQ(1u, xWorld.axSent.size());
    EXPECT_EQ(26u, xWorld.axSent[0].uID);
    // The reader is called for this list as well, which takes the handled count to 2, but its
    // refusal keeps the list from being sent on.
    xWorld.bFileListAccepted = false;
    ZT_Lobby_System::LobbyServerMessageCallback(11, 26, 6, aucList);
    EXPECT_EQ(1u, xWorld.axSent.size());
    EXPECT_EQ(2u, xWorld.uFileListsHandled);
}

TEST(ZT_LobbySystemTest, HostLeavesUnknownAndClientOnlyMessagesToTheEngine)
{
    ZT_Lobby_FakeNeighbours xWorld;
    // True means the game has dealt with the message, and false leaves it to the engine. The
    // numbers in this first list return true even without a payload, and nothing is sent for them.
    for (unsigned int const uID : {24u, 25u, 27u, 29u, 34u})
        EXPECT_TRUE(ZT_Lobby_System::LobbyServerMessageCallback(11, uID, 0, nullptr)) << uID;
    for (unsigned int const uID : {28u, 32u, 33u, 35u, 33001u})
        EXPECT_FALSE(ZT_Lobby_System::LobbyServerMessageCallback(11, uID, 0, nullptr)) << uID;
    EXPECT_FALSE(ZT_Lobby_System::LobbyClientMessageCallback(35, 0, nullptr));
    EXPECT_TRUE(xWorld.axSent.empty());
}

TEST(ZT_LobbySystemTest, DifficultyMessageOutOfRangeOrFromTheHostSideIsIgnored)
{
    // The taken message's binary settings reach the current game: put back.
    ZT_Game_Settings const xSaved = ZT_Settings::s_xGame;
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bHost = false;
    unsigned char aucMessage[36] = {};
    aucMessage[0] = 4;
    EXPECT_TRUE(ZT_Lobby_System::LobbyClientMessageCallback(33, 36, aucMessage));
    aucMessage[0] = 5;
    ZT_Lobby_System::LobbyClientMessageCallback(33, 36, aucMessage);
    // The bytes FF 00 00 FF form a number with the top bit set, which is negative as a signed int.
    // It must be refused too, and a signed test for more than 4 would miss it.
    aucMessage[0] = 0xFF;
    aucMessage[3] = 0xFF;
    ZT_Lobby_System::LobbyClientMessageCallback(33, 36, aucMessage);
    aucMessage[0] = 1;
    aucMessage[3] = 0;
    // The value 1 is in range, so the remaining calls are refused for other reasons: 35 bytes
    // instead of 36, no payload, and a receiver that is the host.
    ZT_Lobby_System::LobbyClientMessageCallback(33, 35, aucMessage);
    ZT_Lobby_System::LobbyClientMessageCallback(33, 0, nullptr);
    xWorld.bHost = true;
    ZT_Lobby_System::LobbyClientMessageCallback(33, 36, aucMessage);
    // The settings are put back before the ASSERT, which leaves the test on failure and would
    // otherwise pass the changed settings on to later tests.
    ZT_Settings::s_xGame = xSaved;
    ASSERT_EQ(1u, xWorld.axDifficulties.size());
    EXPECT_EQ(4u, xWorld.axDifficulties[0]);
}

TEST(ZT_LobbySystemTest, CheckpointNameMustBeAPlainTerminatedName)
{
    struct Case
    {
        char const* szBytes;
        unsigned int uSize;
        bool bTaken;
    };
    // A name is taken from a payload of exactly 14 bytes that holds a non-empty string with its
    // terminator; the rows with a slash, a backslash or a drive colon are refused. A refused name
    // still returns true, because the message itself was handled.
    Case const axCases[] = {
        {"cp_0003.ent\0\0\0", 14, true},
        {"abcdefghijklmn", 14, false},  // no NUL in 14 bytes
        {"../../etc\0\0\0\0\0", 14, false},
        {"dir/file\0\0\0\0\0\0", 14, false},
        {"dir\\file\0\0\0\0\0\0", 14, false},
        {"c:file\0\0\0\0\0\0\0\0", 14, false},
        {"\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 14, false},
        {"cp_0003.ent\0\0", 13, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        EXPECT_TRUE(ZT_Lobby_System::LobbyClientMessageCallback(34, rxCase.uSize, rxCase.szBytes));
        EXPECT_EQ(rxCase.bTaken ? 1u : 0u, xWorld.axCheckpoints.size()) << rxCase.szBytes;
    }
}

// While the server-settings screen is open, its mode's levels decide whether
// the game can start; the settings' own campaign without co-op always can.
TEST(ZT_LobbySystemTest, TheOpenServerSettingsScreensModeDecidesWhetherTheGameCanStart)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.xFilters[4] = {0x10};
    xWorld.SetPlayers(2, 0);
    struct Case
    {
        unsigned int uSettingsMode;
        bool bScreenOpen;
        unsigned int uScreenMode;
        bool bCanStart;
    };
    // Only mode 4 has a level in this world. Row three starts from mode 7, which has none, but the
    // open screen shows mode 4 and so allows the start; row four is the reverse. In the last row
    // the settings' mode 16 decides although the screen shows mode 7.
    Case const axCases[] = {
        {4, false, 0, true},  {7, false, 4, false}, {7, true, 4, true},
        {4, true, 7, false},  {16, true, 7, true},
    };
    for (Case const& rxCase : axCases)
    {
        xWorld.uMode = rxCase.uSettingsMode;
        xWorld.bServerSettingsOpen = rxCase.bScreenOpen;
        xWorld.uServerSettingsMode = rxCase.uScreenMode;
        EXPECT_EQ(ZT_Lobby_System::CanStartGame(), rxCase.bCanStart)
            << rxCase.uSettingsMode << " " << rxCase.bScreenOpen << " " << rxCase.uScreenMode;
    }
}

// ---- countdowns ---------------------------------------------------------------------

TEST(ZT_LobbySystemTest, AllReadyStartsInFiveSecondsAndNeverLater)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.xFilters[4] = {0x10};
    // Time starts at 100, so three of three ready gives 100 + 5 = 105. At 102 the sum would be
    // 107, but the earlier 105 stays, and so does a time of 103 set by hand.
    xWorld.SetPlayers(3, 3);
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_FLOAT_EQ(105.0f, ZT_Lobby_System::GetMatchStartTime());
    xWorld.fNow = 102.0f;
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_FLOAT_EQ(105.0f, ZT_Lobby_System::GetMatchStartTime()) << "never moved later";
    ZT_Lobby_System::SetMatchStartTime(103.0f);
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_FLOAT_EQ(103.0f, ZT_Lobby_System::GetMatchStartTime());
    EXPECT_EQ(0u, xWorld.uStartRequests);
    // The start is requested as soon as the clock reaches the start time; equality is enough.
    xWorld.fNow = 103.0f;
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_EQ(1u, xWorld.uStartRequests);
}

TEST(ZT_LobbySystemTest, MostPlayersReadyNeedsFloorOfRatioPlusOneThenWaitsForQuiet)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bAdversarialFE = true;
    xWorld.xFilters[4] = {0x10};
    xWorld.SetPlayers(4, 2);
    EXPECT_FALSE(ZT_Lobby_System::AreMostPlayersReady());
    xWorld.SetPlayers(4, 3);
    EXPECT_TRUE(ZT_Lobby_System::AreMostPlayersReady());

    // A join at 100 guards until 110; the ratio arms its timer at 100 + 5.
    ZT_Lobby_PlayerView xJoined;
    ZT_Lobby_System::LobbyEventCallback(5, &xJoined, nullptr);
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime());
    xWorld.fNow = 106.0f;
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime()) << "a player joined less than 10 s ago";
    // At 110.5 both the ratio timer of 105 and the guard of 110 have passed, so the countdown
    // begins with 40 s from now: 110.5 + 40 = 150.5.
    xWorld.fNow = 110.5f;
    ZT_Lobby_System::UpdateMatchStartCountdown();
    EXPECT_FLOAT_EQ(150.5f, ZT_Lobby_System::GetMatchStartTime());
}

TEST(ZT_LobbySystemTest, JoinInProgressGivesFortySecondsCutToFiveOnceReady)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bHost = false;
    xWorld.bGameInProgress = true;
    xWorld.bJoinInProgress = true;
    xWorld.SetPlayers(2, 0);
    ZT_Lobby_System::UpdateJoinInProgressCountdown();
    EXPECT_FLOAT_EQ(140.0f, ZT_Lobby_System::GetMatchStartTime());
    xWorld.fNow = 101.0f;
    ZT_Lobby_System::UpdateJoinInProgressCountdown();
    EXPECT_FLOAT_EQ(140.0f, ZT_Lobby_System::GetMatchStartTime());
    // Until now the time stayed at 100 + 40 = 140 and did not move to 141 with the clock.
    // Readiness cuts it to 101 + 5 = 106, and once joining in progress no longer applies it goes
    // back to 0.
    xWorld.axPlayers[0].bReady = true;
    ZT_Lobby_System::UpdateJoinInProgressCountdown();
    EXPECT_FLOAT_EQ(106.0f, ZT_Lobby_System::GetMatchStartTime());
    xWorld.bJoinInProgress = false;
    ZT_Lobby_System::UpdateJoinInProgressCountdown();
    EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime());
}

// ---- maps, roles, services ----------------------------------------------------------

TEST(ZT_LobbySystemTest, MapChoiceFollowsTheModesFilter)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.xFilters[4] = {0xA, 0xB, 0xC};
    struct Case
    {
        unsigned int uCurrent;
        unsigned int uNext;
    };
    // The next map is the following entry in the mode's list. The last entry gives 0 instead of
    // wrapping round, and a map outside the list, 0x99, starts at the first entry.
    for (Case const& rxCase : {Case{0xA, 0xB}, Case{0xB, 0xC}, Case{0xC, 0}, Case{0x99, 0xA}})
    {
        xWorld.uMap = rxCase.uCurrent;
        EXPECT_EQ(rxCase.uNext, ZT_Lobby_System::GetNextMapHash()) << rxCase.uCurrent;
    }
    // Three maps, current in the middle: the one that is neither current nor next.
    xWorld.uMap = 0xB;
    // Next after 0xB is 0xC, so 0xA is the one choice left and the random number must not matter,
    // including 0xFFFFFFFF, which would be negative as an int.
    for (unsigned int const uRandom : {0u, 1u, 2u, 0xFFFFFFFFu})
    {
        xWorld.uRandom = uRandom;
        EXPECT_EQ(0xAu, ZT_Lobby_System::GetRandomMapHash()) << uRandom;
    }
    // With two maps the current one is not ruled out: 0xB is current and is also the result. With
    // no list for the mode both functions return 0.
    xWorld.xFilters[4] = {0xA, 0xB};
    xWorld.uRandom = 2;
    EXPECT_EQ(0xBu, ZT_Lobby_System::GetRandomMapHash());
    xWorld.xFilters.clear();
    EXPECT_EQ(0u, ZT_Lobby_System::GetRandomMapHash());
    EXPECT_EQ(0u, ZT_Lobby_System::GetNextMapHash());
}

TEST(ZT_LobbySystemTest, ValidateMapSelectionKeepsTheSameVisibleLevel)
{
    ZT_Lobby_FakeNeighbours xWorld;
    ZT_Lobby_System::Initialise();
    xWorld.uMap = 0xA;
    // 0xA and 0x2B share visible name 7, so moving to mode 9 picks 0x2B although 0x2C comes first
    // in the list.
    xWorld.xVisibleNames = {{0xA, 7}, {0x2B, 7}, {0x2C, 8}};
    xWorld.xFilters[9] = {0x2C, 0x2B};
    ZT_Lobby_System::ValidateMapSelection(9);
    EXPECT_EQ(0x2Bu, xWorld.uMap);
    // The only level of mode 10 has no visible name to match, so the first entry of the list is
    // taken.
    xWorld.xFilters[10] = {0x3C};
    ZT_Lobby_System::ValidateMapSelection(10);
    EXPECT_EQ(0x3Cu, xWorld.uMap);
}

TEST(ZT_LobbySystemTest, OverwatchNeedsNeighbouringPlayersInOtherRoles)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uMode = 3;
    xWorld.SetPlayers(2, 0);
    // Mode 3 compares the roles of neighbouring players: 0 and 1 pass, 0 and 0 do not. The same
    // clash is accepted in mode 4.
    xWorld.axPlayers[1].xData.m_ucRole = 1;
    EXPECT_TRUE(ZT_Lobby_System::ValidateRoleSelection());
    xWorld.axPlayers[1].xData.m_ucRole = 0;
    EXPECT_FALSE(ZT_Lobby_System::ValidateRoleSelection());
    xWorld.uMode = 4;
    EXPECT_TRUE(ZT_Lobby_System::ValidateRoleSelection());
}

TEST(ZT_LobbySystemTest, CoopRolesAreTakenApartWithTheirSkins)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uMode = 3;
    xWorld.bHost = false;
    // Both players begin with role 0 and this machine is a client, so the local player gives way
    // and takes role 1 with the matching skin. The second call finds nothing to change and sends
    // no skin.
    xWorld.SetPlayers(2, 0);
    ZT_Lobby_System::UpdateRoleSelection();
    EXPECT_EQ(1u, xWorld.xLocalData.m_ucRole) << "the remote player holds role 0";
    ASSERT_EQ(1u, xWorld.axSkins.size());
    EXPECT_EQ(0x34356834u, xWorld.axSkins[0]);
    ZT_Lobby_System::UpdateRoleSelection();
    EXPECT_EQ(1u, xWorld.axSkins.size()) << "no change, nothing re-sent";

    // The co-op campaign: the host takes role 0.
    xWorld.uMode = 16;
    xWorld.bCampaignCoop = true;
    xWorld.bHost = true;
    ZT_Lobby_System::UpdateRoleSelection();
    EXPECT_EQ(0u, xWorld.xLocalData.m_ucRole);
    EXPECT_EQ(0x4A8F8301u, xWorld.axSkins.back());
}

TEST(ZT_LobbySystemTest, CheckpointLoadsOnlyWhenEveryPlayerIsInTheSameStage)
{
    struct Case
    {
        unsigned char ucFirst;
        unsigned char ucSecond;
        bool bCan;
    };
    // States 10, 13 and 14 count as one stage and 5 as another, so 10 with 13 is accepted and 10
    // with 5 is not, in either order.
    for (Case const& rxCase : {Case{10, 13, true}, Case{14, 10, true}, Case{10, 5, false}, Case{5, 5, true}, Case{5, 10, false}})
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.SetPlayers(2, 0);
        xWorld.axPlayers[0].xData.m_ucLevelPlayState = rxCase.ucFirst;
        xWorld.axPlayers[1].xData.m_ucLevelPlayState = rxCase.ucSecond;
        EXPECT_EQ(rxCase.bCan, ZT_Lobby_System::CanLoadCheckpoint()) << int(rxCase.ucFirst) << " " << int(rxCase.ucSecond);
    }
    // One player in a lobby cannot load, whereas without any lobby the answer is yes, as the first
    // test shows.
    ZT_Lobby_FakeNeighbours xFew;
    xFew.SetPlayers(1, 0);
    EXPECT_FALSE(ZT_Lobby_System::CanLoadCheckpoint());
}

TEST(ZT_LobbySystemTest, DisconnectTextFallsBackToReasonOne)
{
    ZT_Lobby_FakeNeighbours xWorld;
    unsigned int const uOne = Tolva_GetHashID("Lobby_NDR_1");
    xWorld.xTexts[uOne] = L"Lost";
    xWorld.xTexts[Tolva_GetHashID("Lobby_NDR_11")] = L"Eleven";
    wchar_t const* wszText = nullptr;
    EXPECT_EQ(Tolva_GetHashID("Lobby_NDR_11"), ZT_Lobby_System::GetNDRText(11, &wszText));
    EXPECT_STREQ(L"Eleven", wszText);
    // Reason 57 has no text, so both the returned hash and the string are those of reason 1.
    EXPECT_EQ(uOne, ZT_Lobby_System::GetNDRText(57, &wszText));
    EXPECT_STREQ(L"Lost", wszText);
    // -1 asks for the stored disconnect reason, 11 here. The text pointer may be null when just
    // the hash is wanted.
    xWorld.iDisconnectReason = 11;
    EXPECT_EQ(Tolva_GetHashID("Lobby_NDR_11"), ZT_Lobby_System::GetNDRText(-1, nullptr));
}
} // namespace zt_lobby_system_test

// ---- creating a lobby and entering its game -------------------------------------------

namespace zt_lobby_system_test
{
namespace
{
ZT_Game_Settings MakeSettings(unsigned int uMode, unsigned int uMaxPlayers)
{
    ZT_Game_Settings xSettings;
    xSettings.m_uGameMode = uMode;
    xSettings.m_uMaxPlayers = uMaxPlayers;
    xSettings.m_uLevelHash = 0x5150u;
    return xSettings;
}
} // namespace

TEST(ZT_LobbySystemTest, CreateLobbyNeedsTheLinkAndMakesALobbyOfTheSettings)
{
    struct Case
    {
        bool bLink;
        unsigned int uMode;
        bool bPublic;
        std::vector<std::string> axExpected;
    };
    // The expected lines show the order of work: settings first, the lobby itself after its name,
    // team names and icons last. In "create 6 0 2" the 6 is the lobby's size and the next number
    // its private slots, 0 for a public lobby and 6 for a private one.
    Case const axCases[] = {
        {false, 15, true, {}},
        // Rifle against machine gun: matchmaking looks for 3 up to the lobby's size.
        {true, 15, true, {"settings", "matchmaking 3..6", "balance pre -", "server name", "create 6 0 2", "team name 0", "team name 1",
                          "team icons"}},
        // A private lobby keeps all its slots private.
        {true, 1, false, {"settings", "balance pre -", "server name", "create 6 6 2", "team name 0", "team name 1", "team icons"}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bLink = rxCase.bLink;
        // This old start time tells the two outcomes apart: without the link CreateLobby changes
        // nothing and 123 stays, with it the time is cleared to 0.
        ZT_Lobby_System::SetMatchStartTime(123.0f);
        ZT_Lobby_System::CreateLobby(MakeSettings(rxCase.uMode, 6), rxCase.bPublic);
        EXPECT_EQ(rxCase.axExpected, xWorld.axLog) << rxCase.uMode;
        if (!rxCase.bLink)
        {
            EXPECT_EQ(123.0f, ZT_Lobby_System::GetMatchStartTime());
            continue;
        }
        EXPECT_EQ(0.0f, ZT_Lobby_System::GetMatchStartTime());
        // The lobby is made with the new settings already in its attributes.
        EXPECT_EQ(rxCase.uMode, xWorld.auCreatedAttributes[1]);
        EXPECT_EQ(0x5150u, xWorld.auCreatedAttributes[2]);
    }
}

TEST(ZT_LobbySystemTest, TheEnginesCreateRequestMakesAPublicLobbyOfFreshSettingsOnTheModesFirstLevel)
{
    struct Case
    {
        int iType;
        unsigned int uAttributeMode; // 0: no attributes
        unsigned int uExpectedMode;
    };
    Case const axCases[] = {
        {1, 0, 4},  // hosting on an invitation: always team deathmatch
        {1, 9, 4},
        {0, 10, 10},
        {0, 0, 1},  // no attributes: the current mode
        {0, 99, 1}, // a mode the game does not have
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.uMode = 1;
        // The level list is filled for the expected mode alone, so getting map 0xA1 also proves
        // that the level was looked up under that mode and that the first entry was used.
        xWorld.xFilters[rxCase.uExpectedMode] = {0xA1u, 0xA2u};
        Tolva_Lobby_Attributes xAttributes;
        xAttributes.auValues[1] = rxCase.uAttributeMode;
        Tolva_Lobby_Attributes const* const pxAttributes = rxCase.uAttributeMode ? &xAttributes : nullptr;
        // Not before the game's lobby layer is up.
        Tolva_Lobby_System::Project_CreateLobby(rxCase.iType, pxAttributes);
        EXPECT_TRUE(xWorld.axLog.empty());
        ASSERT_TRUE(ZT_Lobby_System::Initialise());
        Tolva_Lobby_System::Project_CreateLobby(rxCase.iType, pxAttributes);
        EXPECT_EQ(rxCase.uExpectedMode, xWorld.uMode) << rxCase.iType << " " << rxCase.uAttributeMode;
        EXPECT_EQ(0xA1u, xWorld.uMap);
        EXPECT_EQ(rxCase.uExpectedMode, xWorld.auCreatedAttributes[1]);
        // A public lobby: no slot kept private.
        auto const itCreate = std::find_if(xWorld.axLog.begin(), xWorld.axLog.end(),
                                           [](std::string const& rxLine) { return rxLine.rfind("create ", 0) == 0; });
        ASSERT_NE(xWorld.axLog.end(), itCreate);
        EXPECT_NE(std::string::npos, itCreate->find(" 0 ")) << *itCreate;
    }
}

TEST(ZT_LobbySystemTest, InitialiseGameSettingsTakesTheLobbysSizeAttributesRoleAndHostAddress)
{
    struct Case
    {
        bool bLobby;
        bool bHost;
        char const* szHostAddress;
        char const* szExpectedAddress;
        std::vector<std::string> axExpected;
    };
    // A host gets no address to connect to even when one is known, and a client with an empty
    // address still takes the client role. Without a lobby the settings keep their starting
    // values, mode 4 and map 0.
    Case const axCases[] = {
        {false, false, "10.0.0.2", "", {}},
        {true, true, "10.0.0.2", "", {"role server", "voice"}},
        {true, false, "10.0.0.2", "10.0.0.2", {"role client", "voice"}},
        {true, false, "", "", {"role client", "voice"}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bLobby = rxCase.bLobby;
        xWorld.bHost = rxCase.bHost;
        xWorld.xHostAddress = rxCase.szHostAddress;
        xWorld.auAttributes[1] = 7;
        xWorld.auAttributes[2] = 0xBEEFu;
        ZT_Lobby_System::InitialiseGameSettings();
        EXPECT_EQ(rxCase.axExpected, xWorld.axLog);
        EXPECT_EQ(rxCase.szExpectedAddress, xWorld.xAddressToConnectTo);
        EXPECT_EQ(rxCase.bLobby ? 6u : 0u, xWorld.uMaxNetPlayers);
        EXPECT_EQ(rxCase.bLobby ? 7u : 4u, xWorld.uMode);
        EXPECT_EQ(rxCase.bLobby ? 0xBEEFu : 0u, xWorld.uMap);
    }
}

TEST(ZT_LobbySystemTest, ValidateCurrentSetupTakesTheMapAskedForBeforeInitialisationOnce)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uPreset = 0x1111u;
    xWorld.uSettingsTeams = 1;
    xWorld.xMissionFiles[0x77u] = "Envs\\Levels\\M07\\M07";
    // Before initialisation a map request is only remembered, and nothing is validated.
    EXPECT_TRUE(ZT_Lobby_System::RequestMap(0x77u));
    ZT_Lobby_System::ValidateCurrentSetup();
    EXPECT_EQ(0x77u, ZT_Lobby_System::GetDedicatedMapHash());
    EXPECT_EQ(0u, xWorld.uMap);
    EXPECT_TRUE(xWorld.axLog.empty());

    ASSERT_TRUE(ZT_Lobby_System::Initialise());
    ZT_Lobby_System::ValidateCurrentSetup();
    EXPECT_EQ(0x77u, xWorld.uMap);
    EXPECT_EQ(0u, ZT_Lobby_System::GetDedicatedMapHash());
    EXPECT_EQ("Envs\\Levels\\M07\\M07", xWorld.xLevelName);
    // The preset 0x1111 gives way to the custom one once the map is taken, and the write that
    // follows carries the map in attribute 2 and the preset in attribute 4.
    EXPECT_EQ(ZT_Lobby_System::kuCustomPreset, xWorld.uPreset);
    EXPECT_EQ((std::vector<std::string>{"balance pre -", "teams 1", "rebalance"}), xWorld.axLog);
    EXPECT_EQ(1u, xWorld.uAttributeWrites);
    EXPECT_EQ(0x77u, xWorld.auAttributes[2]);
    EXPECT_EQ(ZT_Lobby_System::kuCustomPreset, xWorld.auAttributes[4]);

    // The remembered map is used once: a later choice stays.
    xWorld.uMap = 0x99u;
    ZT_Lobby_System::ValidateCurrentSetup();
    EXPECT_EQ(0x99u, xWorld.uMap);
}

// The settings' default map request (the front end's and the saves' menu
// flows ask through it) reaches the game lobby: remembered before it starts,
// the lobby's map once it runs. So do the map rotation's other requests and
// the attribute write.
TEST(ZT_LobbySystemTest, TheSettingsLobbyRequestsAreTheGameLobbys)
{
    ZT_Lobby_FakeNeighbours xWorld;
    // A null argument puts the settings' default neighbours in place, and it is their forwarding
    // to ZT_Lobby_System that is checked here.
    ZT_Settings::SetNeighbours(nullptr);
    ZT_Settings_Neighbours& rxSettings = ZT_Settings::Neighbours();
    rxSettings.RequestMap(0x55u);
    EXPECT_EQ(0x55u, ZT_Lobby_System::GetDedicatedMapHash());
    EXPECT_EQ(0u, xWorld.uMap);
    ASSERT_TRUE(ZT_Lobby_System::Initialise());
    rxSettings.RequestMap(0x66u);
    EXPECT_EQ(0x66u, xWorld.uMap);

    rxSettings.RequestGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    rxSettings.RequestTimeLimit(7);
    rxSettings.RequestScoreLimit(9);
    EXPECT_EQ(static_cast<unsigned int>(GAMEMODE_CAPTURE_THE_FLAG), xWorld.uMode);
    EXPECT_EQ(7u, xWorld.uTimeLimit);
    EXPECT_EQ(9u, xWorld.uScoreLimit);
    EXPECT_TRUE(ZT_Lobby_System::IsAttributesUpdateRequested());
    unsigned int const uWrites = xWorld.uAttributeWrites;
    rxSettings.UpdateLobbyAttributes();
    EXPECT_EQ(uWrites + 1, xWorld.uAttributeWrites);
}

TEST(ZT_LobbySystemTest, TimeAndScoreLimitsAreStoredAndAskForAnAttributeWrite)
{
    ZT_Lobby_FakeNeighbours xWorld;
    ASSERT_FALSE(ZT_Lobby_System::IsAttributesUpdateRequested());
    ZT_Lobby_System::RequestTimeLimit(15);
    EXPECT_EQ(15u, xWorld.uTimeLimit);
    EXPECT_TRUE(ZT_Lobby_System::IsAttributesUpdateRequested());
    // Writing the attributes clears the request. Without this step the flag would still be set
    // from the time limit, and the check after the score limit would prove nothing.
    ZT_Lobby_System::UpdateLobbyAttributes();
    ASSERT_FALSE(ZT_Lobby_System::IsAttributesUpdateRequested());
    ZT_Lobby_System::RequestScoreLimit(50);
    EXPECT_EQ(50u, xWorld.uScoreLimit);
    EXPECT_TRUE(ZT_Lobby_System::IsAttributesUpdateRequested());
}

TEST(ZT_LobbySystemTest, PlayerSkinByModeRoleAndProfile)
{
    struct Case
    {
        unsigned int uMode;
        bool bSelection;
        bool bHost;
        unsigned char ucRole;
        unsigned int uProfile;
        unsigned int uActorSkin;    // 0: none set
        unsigned int uSelectedSkin; // 0: none selected
    };
    // Mode 3 goes by role: 1 gives 0x34356834 and 0 gives 0x4A8F8301. Mode 16 without skin
    // selection goes by client or host, so role 0 gives two different skins. Actor skins and
    // selected skins are recorded in separate lists, and each row expects one filled and the other
    // empty.
    Case const axCases[] = {
        {3, false, false, 1, 0, 0x34356834u, 0},
        {3, false, true, 0, 0, 0x4A8F8301u, 0},
        {16, false, false, 0, 0, 0x34356834u, 0}, // a client of a lobby
        {16, false, true, 0, 0, 0x4A8F8301u, 0},
        {16, true, true, 0, 0, 0, 0x4A8F8301u},   // no profile choice yet
        {1, true, true, 0, 0x1234u, 0, 0x1234u},
        {4, false, true, 0, 0x2222u, 0, 0x2223u}, // adversarial: the adversarial choice
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.uMode = rxCase.uMode;
        xWorld.bSkinSelection = rxCase.bSelection;
        xWorld.bHost = rxCase.bHost;
        xWorld.xLocalData.m_ucRole = rxCase.ucRole;
        xWorld.uProfileSkin = rxCase.uProfile;
        // The adversarial choice is one more than the ordinary one, 0x2223 against 0x2222, so the
        // result shows which of the two was read.
        xWorld.uProfileAdversarialSkin = rxCase.uProfile ? rxCase.uProfile + 1 : 0;
        ZT_Lobby_System::SetPlayerSkin();
        EXPECT_EQ(rxCase.uActorSkin ? std::vector<unsigned int>{rxCase.uActorSkin} : std::vector<unsigned int>{}, xWorld.axSkins)
            << rxCase.uMode << " host " << rxCase.bHost;
        EXPECT_EQ(rxCase.uSelectedSkin ? std::vector<unsigned int>{rxCase.uSelectedSkin} : std::vector<unsigned int>{},
                  xWorld.axSelectedSkins)
            << rxCase.uMode;
    }

    // The local player's arrival balances teams before the game and sets its skin.
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.uMode = 16;
    ZT_Lobby_PlayerView xLocal;
    xLocal.bLocal = true;
    ZT_Lobby_System::LobbyEventCallback(5, &xLocal, nullptr);
    EXPECT_EQ((std::vector<std::string>{"balance pre -"}), xWorld.axLog);
    EXPECT_EQ((std::vector<unsigned int>{0x4A8F8301u}), xWorld.axSkins);
}

TEST(ZT_LobbySystemTest, TerminatedRotateIntoTheNextCampaignGroupingEndsTheCampaignFirst)
{
    constexpr unsigned int kuCurrent = 0x100u;
    constexpr unsigned int kuNext = 0x200u;
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        bool bServer;
        unsigned int uLevelPlayState;
        unsigned int uMission;
        std::vector<std::string> axExpected;
    };
    // The log writes hashes in decimal: 0x100 is 256 and 0x200 is 512. A campaign client in state
    // 10 records completion and statistics before the campaign ends; in state 13 it goes straight
    // to the end. A server, another mode or an unchanged mission skips the campaign's end.
    Case const axCases[] = {
        {"playing client", 16, false, 10, kuNext,
         {"completed 256 mode 16 difficulty 209", "mission statistics", "campaign end", "checkpoint block cleared",
          "profile mission 16 512", "switch 512 checkpoint"}},
        {"finishing client", 16, false, 13, kuNext, {"campaign end", "checkpoint block cleared", "profile mission 16 512", "switch 512 checkpoint"}},
        {"server", 16, true, 10, kuNext, {"profile mission 16 512", "switch 512 checkpoint"}},
        {"not the campaign", 3, false, 10, kuNext, {"profile mission 3 512", "switch 512 checkpoint"}},
        {"same mission", 16, false, 10, kuCurrent, {"switch 256 checkpoint"}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bHost = false;
        xWorld.uMode = rxCase.uMode;
        xWorld.bGameServer = rxCase.bServer;
        xWorld.uLevelPlayState = rxCase.uLevelPlayState;
        xWorld.uMap = kuCurrent;
        xWorld.xVisibleNames[kuCurrent] = 0x55u;
        xWorld.axGrouping1 = {kuNext};
        xWorld.xMissionFiles[kuNext] = "Envs\\Levels\\C02\\C02";
        unsigned char aucMessage[8] = {1, 0, 0, 0};
        // The payload is two 4-byte values: the first chooses between checkpoint and reload at the
        // switch, and the second is the mission hash.
        std::memcpy(aucMessage + 4, &rxCase.uMission, 4);
        EXPECT_TRUE(ZT_Lobby_System::LobbyClientMessageCallback(ZT_Lobby_System::kuMsgTerminatedRotate, 8, aucMessage));
        EXPECT_EQ(rxCase.axExpected, xWorld.axLog) << rxCase.szName;
        EXPECT_EQ(rxCase.uMission, xWorld.uMap) << rxCase.szName;
        EXPECT_EQ(rxCase.uMission == kuNext ? "Envs\\Levels\\C02\\C02" : "", xWorld.xLevelName) << rxCase.szName;
    }
    // The current level without a visible name is not recorded as completed.
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bHost = false;
    xWorld.uMode = 16;
    xWorld.uMap = kuCurrent;
    xWorld.axGrouping1 = {kuNext};
    unsigned char aucMessage[8] = {0, 0, 0, 0};
    std::memcpy(aucMessage + 4, &kuNext, 4);
    ZT_Lobby_System::LobbyClientMessageCallback(ZT_Lobby_System::kuMsgTerminatedRotate, 8, aucMessage);
    // No visible name is given for kuCurrent here, so the completion line that opened the first
    // row is missing and the statistics come first. The zero in the payload's first value turns
    // the switch into a reload.
    EXPECT_EQ("mission statistics", xWorld.axLog.front());
    EXPECT_EQ("switch 512 reload", xWorld.axLog.back());
}

TEST(ZT_LobbySystemTest, ReturningToTheLobbyClearsTheChatBoxAndADedicatedServerShowsItsMessageOfTheDay)
{
    for (bool const bDedicated : {false, true})
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bConnectedToDedicated = bDedicated;
        xWorld.xMessageOfTheDay = L"Welcome to the range";
        // The old line must be gone in both passes, so the clearing has to come before the message
        // of the day is added; the other order would wipe the message.
        xWorld.axSpam = {L"old line"};
        xWorld.iLobbyState = 18;
        int iPrevious = 6;
        ZT_Lobby_System::LobbyEventCallback(0, &iPrevious, nullptr);
        EXPECT_EQ(bDedicated ? std::vector<std::wstring>{L"Welcome to the range"} : std::vector<std::wstring>{}, xWorld.axSpam);
    }
    // No message of the day set: only the clearing.
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bConnectedToDedicated = true;
    xWorld.iLobbyState = 18;
    // The previous state may be null for event 0; the new state 18 is enough for the clearing.
    ZT_Lobby_System::LobbyEventCallback(0, nullptr, nullptr);
    EXPECT_TRUE(xWorld.axSpam.empty());
    EXPECT_EQ((std::vector<std::string>{"spam cleared"}), xWorld.axLog);
}
} // namespace zt_lobby_system_test
