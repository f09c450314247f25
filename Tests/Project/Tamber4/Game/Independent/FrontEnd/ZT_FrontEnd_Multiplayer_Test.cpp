// The multiplayer in-game pages (scoreboard, end of game, chat, match end,
// ranks) and the survival and challenge score texts, through their requests
// and console names, against a recording world; every query also answers
// with no lobby at all.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zt_frontend_multiplayer_test
{
using MP = ZT_FrontEnd_Multiplayer;
using Record = ZT_Lobby_Server_Data;

// Tests the in-game multiplayer pages and the survival and challenge score texts through console
// commands and direct calls. A world object answers the queries from plain members and records
// requests such as opened pages, sounds and tiles. A test sets those members, runs a line, and
// compares the printed text and the command's result flag. Printed text gathers in this global,
// which Run clears before a command. The fixture resets the static page state and the local
// player's survival record around a test, because both would otherwise carry over.
std::wstring g_xMPOutput;
void CollectMP(wchar_t const* wszText) { g_xMPOutput += wszText; }

// The starting state is a survival game without a lobby. A test changes only the answers it needs
// and reads the vectors to see what was requested.
struct MPWorld : ZT_FrontEnd_Multiplayer_Neighbours
{
    unsigned int uMode = GAMEMODE_SURVIVAL;
    bool bCoop = false;
    bool bSinglePlayer = false;
    bool bEnding = false;
    bool bSolo = false;
    unsigned int uLastMode = GAMEMODE_SURVIVAL;
    bool bLastSolo = false;
    int iContinueToLoading = 0;
    float fSinceNotice = 0.0f;
    float fMatchTime = 0.0f;
    float fElapsed = 0.0f;
    Rules xRules;
    int iRound = 0;
    bool bSuccess = false;
    std::map<unsigned int, int> xStats;
    std::vector<unsigned int> xOpened, xClosed;
    std::map<unsigned int, bool> xOpen;
    bool bOpenFails = false;
    bool bList = false;
    int iSelected = 0;
    unsigned int uRows = 0;
    std::vector<int> xSelectedRows;
    std::map<unsigned int, std::wstring> xTexts;
    std::vector<unsigned int> xShownTiles;
    int iBlanks = 0;
    bool bStatsBlueprint = true;
    std::vector<unsigned int> xAskedParams;
    bool bConfigBlueprint = false;
    bool bShowPings = true;
    std::vector<unsigned int> xPlayed, xStarted, xTriggers;
    std::vector<unsigned int> xQueued;
    bool bLocalInfo = true;
    // Guid 7 is the local player and the only one GetScoreboardName knows. The tests use 999 where
    // there is no player or leader.
    unsigned int uLocalGuid = 7, uLocalTeam = 1, uWinner = 0, uLeader = 999;
    std::vector<unsigned int> xTeam0;
    std::vector<unsigned int> xChannels;
    std::vector<float> xSpamTimes;
    // The lobby (off unless a test gives it players).
    bool bLobby = false;
    std::vector<Record> xLobbyRecords;
    std::vector<unsigned int> xRanks;
    int iLocalLobbyPlayer = -1;
    std::vector<unsigned int> xFlagsSet;

    unsigned int GetGameMode() const override { return uMode; }
    void SetGameMode(unsigned int u) override { uMode = u; }
    bool IsSinglePlayerWithoutCoop() const override { return bSinglePlayer; }
    bool IsCoop() const override { return bCoop; }
    bool IsGameEnding() const override { return bEnding; }
    bool IsSoloSurvival() const override { return bSolo; }
    unsigned int GetLastPlayedGameMode() const override { return uLastMode; }
    bool WasLastPlayedSolo() const override { return bLastSolo; }
    void SetCanContinueToLoading() override { ++iContinueToLoading; }
    int GetRequestedConnectionType() const override { return 1; }
    bool AreBlocksDownloaded(char const*) const override { return true; }
    // Half a second a step, so a timer of one second needs two commands to run out.
    float GetGameTimeStep() const override { return 0.5f; }
    float GetServerTime() const override { return 42.0f; }
    float GetTimeSinceEndGameNotification() const override { return fSinceNotice; }
    float GetTotalMatchTime() const override { return fMatchTime; }
    float GetMatchTimeElapsed() const override { return fElapsed; }
    Rules GetRules() const override { return xRules; }
    int GetRoundNumber() const override { return iRound; }
    unsigned int GetUncapturedCommandPosts() const override { return 2; }
    bool WasLevelSuccessful() const override { return bSuccess; }
    int GetStatisticTotal(unsigned int uStat) const override
    {
        auto const it = xStats.find(uStat);
        // A statistic without an entry counts as 0.
        return it == xStats.end() ? 0 : it->second;
    }
    bool OpenPage(unsigned int uPage, bool, bool) override
    {
        // A failed opening leaves no trace in xOpened, so that vector lists only pages that did
        // open.
        if (bOpenFails)
            return false;
        xOpened.push_back(uPage);
        xOpen[uPage] = true;
        return true;
    }
    void ClosePage(unsigned int uPage, bool) override
    {
        xClosed.push_back(uPage);
        xOpen[uPage] = false;
    }
    void CloseAllPages() override { xOpen.clear(); }
    // The count comes first because at() throws for a page that has no entry.
    bool IsPageOpen(unsigned int uPage) const override { return xOpen.count(uPage) && xOpen.at(uPage); }
    bool IsPageActive(unsigned int uPage) const override { return IsPageOpen(uPage); }
    void FocusPage(unsigned int) override {}
    bool GetActiveListBox(unsigned int, int& riSelected, unsigned int& ruRows) const override
    {
        // Both outputs are filled in even when the list is reported as absent, so a caller has to
        // go by the result.
        riSelected = iSelected;
        ruRows = uRows;
        return bList;
    }
    void SelectListRow(unsigned int, int iRow) override { xSelectedRows.push_back(iRow); }
    wchar_t const* GetMenuText(unsigned int uText) const override
    {
        auto const it = xTexts.find(uText);
        // Null stands for a text that does not exist. The pointer stays valid only until a test
        // changes that entry.
        return it == xTexts.end() ? nullptr : it->second.c_str();
    }
    wchar_t const* GetText(unsigned int, unsigned int uText) const override { return GetMenuText(uText); }
    bool ShowTile(unsigned int uTile) override
    {
        xShownTiles.push_back(uTile);
        // The tile is logged before the answer, so refused tiles show up in xShownTiles too. Only
        // tile 0 is refused.
        return uTile != 0;
    }
    void ShowBlankImage() override { ++iBlanks; }
    bool GetBlueprintHash(unsigned int uType, unsigned int uBlueprint, unsigned int uParam, unsigned int& ruOut) const override
    {
        // Answers only for the rank icons blueprint of the stats type. A lookup under another type
        // or name fails and is not logged.
        if (!bStatsBlueprint || uType != MP::kuStatsType || uBlueprint != MP::kuRankIconsBlueprint)
            return false;
        // The query is const but has to log what was asked. The cast is valid because the
        // fixture's world object is not const.
        const_cast<MPWorld*>(this)->xAskedParams.push_back(uParam);
        // Flipping the lowest bit makes the result differ from the parameter, so a test can tell
        // that the looked-up tile was shown and not the parameter itself.
        ruOut = uParam ^ 1u;
        return true;
    }
    bool GetBlueprintBool(unsigned int uType, unsigned int uBlueprint, unsigned int, bool, bool& rbOut) const override
    {
        // Fails while no configuration exists and leaves the output alone, so the caller's default
        // has to hold.
        if (!bConfigBlueprint || uType != MP::kuOnlineConfigType || uBlueprint != MP::kuOnlineConfigName)
            return false;
        rbOut = bShowPings;
        return true;
    }
    void PlaySoundOnce(unsigned int uEvent) override { xPlayed.push_back(uEvent); }
    void StartSound(unsigned int uEvent, int& riHandle) override
    {
        xStarted.push_back(uEvent);
        // Handle 5 is the one IsSoundPlaying recognises. StopSound sets the handle to -1, which
        // then reads as not playing.
        riHandle = 5;
    }
    bool IsSoundPlaying(int iHandle) const override { return iHandle == 5; }
    void StopSound(int& riHandle) override { riHandle = -1; }
    bool IsPresetQueued(unsigned int uPreset) const override
    {
        for (unsigned int u : xQueued)
            if (u == uPreset)
                return true;
        return false;
    }
    void QueuePreset(unsigned int uPreset) override { xQueued.push_back(uPreset); }
    // Empties the whole queue whatever preset is named, so an empty xQueued shows that an unqueue
    // was asked for, not which preset it named.
    void UnqueuePreset(unsigned int) override { xQueued.clear(); }
    void ActivateMusicTrigger(unsigned int uTrigger) override { xTriggers.push_back(uTrigger); }
    bool HasLocalPlayerInfo() const override { return bLocalInfo; }
    unsigned int GetLocalPlayerGuid() const override { return uLocalGuid; }
    unsigned int GetLocalPlayerTeam() const override { return uLocalTeam; }
    unsigned int GetWinningTeam() const override { return uWinner; }
    unsigned int GetGameLeader() const override { return uLeader; }
    wchar_t const* GetScoreboardName(unsigned int uGuid) const override { return uGuid == 7 ? L"Ana" : nullptr; }
    // Past the end of the list the answer is 999, which matches no player in these tests.
    unsigned int GetTeam0PlayerGuid(unsigned int uIndex) const override { return uIndex < xTeam0.size() ? xTeam0[uIndex] : 999u; }
    void SetActiveChatChannel(unsigned int uChannel) override { xChannels.push_back(uChannel); }
    void StartSpamDisplay(float fTime) override { xSpamTimes.push_back(fTime); }
    bool HasLobby() const override { return bLobby; }
    bool IsLobbyConnected() const override { return bLobby; }
    unsigned int GetLobbyPlayerCount() const override { return bLobby ? static_cast<unsigned int>(xLobbyRecords.size()) : 0u; }
    unsigned int GetLobbyMaxPlayers() const override { return bLobby ? 4u : 0u; }
    Record const* GetLobbyServerData(unsigned int uIndex) const override
    {
        // Depends on the records alone and not on bLobby, unlike the player count. The pointer is
        // into the vector, so it is valid only until the records change.
        return uIndex < xLobbyRecords.size() ? &xLobbyRecords[uIndex] : nullptr;
    }
    int GetLocalLobbyPlayerIndex() const override { return iLocalLobbyPlayer; }
    unsigned int GetLobbyPlayerRank(unsigned int uIndex) const override { return uIndex < xRanks.size() ? xRanks[uIndex] : 0u; }
    // In a lobby a slot maps to the player of the same number, even past the last record. Such a
    // slot has an index but no data.
    int GetLobbyPlayerOfSlot(unsigned int uSlot) const override { return bLobby ? static_cast<int>(uSlot) : -1; }
    void SetLocalPlayerDataFlags(unsigned int uFlags) override { xFlagsSet.push_back(uFlags); }
};

// A record with wave score 100 and bonuses 10..70 at the wave.
Record RecordAtWave(unsigned int uWave)
{
    Record xRecord;
    // Different values make a bonus left out or counted twice show in the total. The seven bonuses
    // add up to 280, so the wave is worth 380.
    xRecord.m_aiWaveScores[uWave] = 100;
    xRecord.m_ausWaveBonus[uWave] = 10;
    xRecord.m_ausChallengeBonus[uWave] = 20;
    xRecord.m_ausCommandPostBonus[uWave] = 30;
    xRecord.m_ausCommandPostDefenceBonus[uWave] = 40;
    xRecord.m_ausNoIncapacitationBonus[uWave] = 50;
    xRecord.m_ausNoIncapacitationStageBonus[uWave] = 60;
    xRecord.m_ausNoInjuryBonus[uWave] = 70;
    xRecord.m_aucWaveKills[uWave] = 9;
    return xRecord;
}

class FrontEndMultiplayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page state and the survival record are static, so they are cleared before the
        // commands are registered and again in TearDown.
        MP::Test_Reset();
        Record::s_xLocalPlayerSurvivalScores = Record();
        ZT_FrontEnd_Multiplayer_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        MP::AddCommands();
        MP::AddVariables();
    }
    void TearDown() override
    {
        // The console goes down first, while the world its commands read from is still installed.
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Multiplayer_Neighbours::Set(nullptr);
        Record::s_xLocalPlayerSurvivalScores = Record();
        MP::Test_Reset();
    }
    static std::wstring Run(std::wstring const& rxLine, bool* pbResult = nullptr)
    {
        g_xMPOutput.clear();
        bool bResult = false;
        // Execute itself must succeed, meaning the line was accepted. The command's own verdict
        // comes back separately in bResult, and a false there is often what a test expects.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxLine.c_str(), &bResult, &CollectMP)) << rxLine.c_str();
        if (pbResult)
            *pbResult = bResult;
        return g_xMPOutput;
    }
    MPWorld m_xWorld;
};

// ---- Match end, winners ----------------------------------------------------------------------

TEST_F(FrontEndMultiplayer, MatchEndCountdownRoundsUpAndStopsAtZero)
{
    // The time left is 30 minus the time since the notice, rounded up: 12.5 leaves 17.5 and shows
    // 18, 29.9 leaves 0.1 and shows 1. At 31 it would be negative and is held at 0.
    struct Case
    {
        float fSince;
        wchar_t const* wszTimer;
        wchar_t const* wszZero;
    } const axCases[] = {{0.0f, L"00:30", L"0"}, {12.5f, L"00:18", L"0"}, {29.9f, L"00:01", L"0"}, {30.0f, L"00:00", L"1"}, {31.0f, L"00:00", L"1"}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.fSinceNotice = rxCase.fSince;
        EXPECT_EQ(Run(L"Frontend.MP.PopulateMatchEndTimer 0"), rxCase.wszTimer) << rxCase.fSince;
        EXPECT_EQ(Run(L"Frontend.MP.EndMatchCountdownZero"), rxCase.wszZero) << rxCase.fSince;
    }
    // Starts as true so that the false checked below must have come from the command.
    bool bResult = true;
    EXPECT_EQ(Run(L"Frontend.MP.PopulateMatchEndTimer 1", &bResult), L"");
    EXPECT_FALSE(bResult);
    // The last case left 31 s on the clock, yet this gives 30: it is the full length of the
    // countdown, not what remains of it.
    EXPECT_EQ(MP::GetMatchEndCountdownTime(), 30u);
}

TEST_F(FrontEndMultiplayer, WinnersByTeamAndFreeForAll)
{
    m_xWorld.uMode = GAMEMODE_TEAM_DEATHMATCH;
    m_xWorld.uWinner = 1;
    EXPECT_EQ(Run(L"Frontend.MP.IsTeamVictorious"), L"1");
    EXPECT_EQ(Run(L"Frontend.MP.IsTeamMatchADraw"), L"0");
    // Leaders belong to free-for-all, so a team mode reports none.
    EXPECT_EQ(Run(L"Frontend.MP.MatchHasLeader"), L"0");
    bool bResult = true;
    // Team 1 won and the local player is on team 1, yet this query stays false because it looks at
    // a free-for-all leader and not at teams.
    Run(L"Frontend.MP.IsLocalPlayerVictorious", &bResult);
    EXPECT_FALSE(bResult);
    // The teams are 0 and 1, and a winner of 2 is read as a draw.
    m_xWorld.uWinner = 2;
    EXPECT_EQ(Run(L"Frontend.MP.IsTeamMatchADraw"), L"1");

    m_xWorld.uMode = GAMEMODE_DEATHMATCH;
    m_xWorld.uLeader = 999;
    EXPECT_EQ(Run(L"Frontend.MP.MatchHasLeader"), L"0");
    EXPECT_EQ(Run(L"Frontend.MP.PopulateMatchEndWinner"), L"");
    // The leader is now the local player, so both the leader query and the local victory query
    // turn to 1.
    m_xWorld.uLeader = 7;
    m_xWorld.xTexts[0x92056882u] = L"%ls wins";
    EXPECT_EQ(Run(L"Frontend.MP.MatchHasLeader"), L"1");
    EXPECT_EQ(Run(L"Frontend.MP.IsLocalPlayerVictorious"), L"1");
    EXPECT_EQ(Run(L"Frontend.MP.PopulateMatchEndWinner"), L"Ana wins");
    // A translated text asking for a number gets no argument it did not ask for.
    m_xWorld.xTexts[0x92056882u] = L"%d wins";
    // The name is a string and the text asks for a number, so the text is printed unchanged with
    // nothing filled in.
    EXPECT_EQ(Run(L"Frontend.MP.PopulateMatchEndWinner"), L"%d wins");

    m_xWorld.xTeam0 = {3, 9, 7};
    // Positions count from 1: guid 7 is at index 2 of the list and comes out as 3.
    EXPECT_EQ(Run(L"Frontend.MP.MatchEndPosition"), L"3");
    m_xWorld.xTeam0 = {3, 9};
    // The local guid is not in the list, so there is no position and the command reports false.
    Run(L"Frontend.MP.MatchEndPosition", &bResult);
    EXPECT_FALSE(bResult);
}

// ---- Ranks -------------------------------------------------------------------------------

TEST_F(FrontEndMultiplayer, RankIconParameterByRank)
{
    // Numbers are padded to two digits. Rank 0 shares the icon of rank 1, and everything above 50
    // shares one parameter.
    struct Case
    {
        unsigned int uRank;
        unsigned int uParam;
    } const axCases[] = {{0, Tolva_GetHashID("SmallIcon.01")},
                         {1, Tolva_GetHashID("SmallIcon.01")},
                         {7, Tolva_GetHashID("SmallIcon.07")},
                         {50, Tolva_GetHashID("SmallIcon.50")},
                         {51, MP::kuRankIconAbove50},
                         {250, MP::kuRankIconAbove50}};
    for (Case const& rxCase : axCases)
    {
        // Cleared for each rank, so a size of 1 proves a single lookup per call.
        m_xWorld.xAskedParams.clear();
        EXPECT_TRUE(MP::PopulateGUIRankImageWithRankIcon(rxCase.uRank)) << rxCase.uRank;
        ASSERT_EQ(m_xWorld.xAskedParams.size(), 1u);
        EXPECT_EQ(m_xWorld.xAskedParams[0], rxCase.uParam) << rxCase.uRank;
        EXPECT_EQ(m_xWorld.xShownTiles.back(), rxCase.uParam ^ 1u);
    }
    // Without the blueprint there is no tile to look up, and the call must report failure.
    m_xWorld.bStatsBlueprint = false;
    EXPECT_FALSE(MP::PopulateGUIRankImageWithRankIcon(3));
}

TEST_F(FrontEndMultiplayer, LobbyRankTextAndSlotIcons)
{
    // Ranks 1 to 250 are printed with at least two digits. 0 and 251 lie just outside and give
    // empty text.
    struct Case
    {
        unsigned int uRank;
        wchar_t const* wszText;
    } const axCases[] = {{0, L""}, {1, L"01"}, {42, L"42"}, {250, L"250"}, {251, L""}};
    m_xWorld.bLobby = true;
    m_xWorld.xLobbyRecords.resize(1);
    for (Case const& rxCase : axCases)
    {
        m_xWorld.xRanks = {rxCase.uRank};
        EXPECT_EQ(Run(L"Frontend.Survival.PopulateCurrentRank 0"), rxCase.wszText) << rxCase.uRank;
    }
    bool bResult = true;
    // Slot 5 has no record and is also beyond the maximum of four, which turns the result false as
    // well as leaving the text empty.
    EXPECT_EQ(Run(L"Frontend.Survival.PopulateCurrentRank 5", &bResult), L"");
    EXPECT_FALSE(bResult); // no player and past the lobby's four places
    m_xWorld.bLobby = false;
    // Without a lobby slot 0 in survival shows the "Rank" statistic's icon.
    m_xWorld.xStats[Tolva_GetHashID("Rank")] = 12;
    // The icon goes to the world as a tile, so nothing is printed. The requested parameter shows
    // that rank 12 was used.
    EXPECT_EQ(Run(L"Frontend.Survival.PopulateCurrentRankIcon 0"), L"");
    EXPECT_EQ(m_xWorld.xAskedParams.back(), Tolva_GetHashID("SmallIcon.12"));
    // Only slot 0 can fall back to the local statistic. Slot 1 gets the blank image and a false
    // result.
    Run(L"Frontend.Survival.PopulateCurrentRankIcon 1", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(m_xWorld.iBlanks, 1);
    // A lobby player of rank 251 gets the blank image.
    m_xWorld.bLobby = true;
    m_xWorld.xLobbyRecords.resize(2);
    m_xWorld.xRanks = {251, 3};
    Run(L"Frontend.Survival.PopulateCurrentRankIcon 0", &bResult);
    // An existing player whose rank is out of range still counts as success, unlike the empty slot
    // above, although both show the blank image.
    EXPECT_TRUE(bResult);
    EXPECT_EQ(m_xWorld.iBlanks, 2);
    EXPECT_EQ(Run(L"Frontend.Survival.PopulateCurrentRank 1"), L"03");
    Run(L"Frontend.Survival.PopulateCurrentRank 3", &bResult);
    EXPECT_TRUE(bResult); // below the lobby's four places
}

// ---- Scoreboard, end of game, chat ----------------------------------------------------------

TEST_F(FrontEndMultiplayer, SoloSurvivalEndPlaysMusicButOpensNoScoreboard)
{
    m_xWorld.bEnding = true;
    m_xWorld.bLastSolo = true;
    m_xWorld.uMode = GAMEMODE_SURVIVAL;
    // The music part runs first and the page is skipped only afterwards, which is why sounds and
    // the mixer preset are recorded while xOpened stays empty.
    MP::RequestScoreboardMenu(false, MP::kuMappingNone);
    EXPECT_EQ(m_xWorld.xPlayed, std::vector<unsigned int>{MP::kuScoreboardOnceSound});
    EXPECT_EQ(m_xWorld.xStarted, std::vector<unsigned int>{MP::kuScoreboardLoopSound});
    EXPECT_EQ(m_xWorld.xQueued, std::vector<unsigned int>{MP::kuScoreboardMixerPreset});
    EXPECT_TRUE(m_xWorld.xOpened.empty());
    // Survival without a leader: the local side lost.
    EXPECT_EQ(m_xWorld.xTriggers, std::vector<unsigned int>{MP::kuMusicLost});
    // Ending the music has to take the mixer preset out of the queue again.
    MP::EndScoreboardMenuMusic();
    EXPECT_TRUE(m_xWorld.xQueued.empty());
}

TEST_F(FrontEndMultiplayer, InteractiveScoreboardMovesItsSelection)
{
    // Current and last played mode are set together, so the scoreboard sees a team game whichever
    // of the two it asks for.
    m_xWorld.uMode = m_xWorld.uLastMode = GAMEMODE_TEAM_DEATHMATCH;
    m_xWorld.bList = true;
    m_xWorld.uRows = 3;
    // With three rows the selection stops at both ends: up from 0 stays at 0, down from 2 stays at
    // 2. No mapping selects the current row again.
    struct Case
    {
        int iSelected;
        unsigned int uMapping;
        int iRow;
    } const axCases[] = {{0, MP::kuMappingUp, 0}, {0, MP::kuMappingDown, 1}, {2, MP::kuMappingDown, 2}, {2, MP::kuMappingUp, 1}, {1, MP::kuMappingNone, 1}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.iSelected = rxCase.iSelected;
        MP::RequestScoreboardMenu(true, rxCase.uMapping);
        EXPECT_EQ(m_xWorld.xSelectedRows.back(), rxCase.iRow) << rxCase.iSelected << " " << rxCase.uMapping;
    }
    // Five requests but one opening: while the page is open, a request only moves the selection.
    EXPECT_EQ(m_xWorld.xOpened, std::vector<unsigned int>{MP::kuScoreboardPage});
    EXPECT_EQ(Run(L"ZT.Scoreboard.IsInteractive"), L"1");
    MP::ReleaseScoreboardMenu(false);
    EXPECT_EQ(Run(L"ZT.Scoreboard.IsInteractive"), L"0");
    EXPECT_FALSE(MP::IsScoreboardOpen());
    // A page that does not open lets the end of game go on to loading.
    m_xWorld.bOpenFails = true;
    MP::RequestScoreboardMenu(false, MP::kuMappingNone);
    // No page means nobody can close it, so the end of the game must be let through to loading
    // here.
    EXPECT_EQ(m_xWorld.iContinueToLoading, 1);
}

TEST_F(FrontEndMultiplayer, EndGamePageSetsTheFinishingFlagOnlyWithALobbyPlayer)
{
    m_xWorld.uMode = GAMEMODE_DEATHMATCH;
    MP::RequestEndGameMenu();
    EXPECT_EQ(m_xWorld.xOpened, std::vector<unsigned int>{MP::kuScoreboardPage});
    // The local lobby index is -1 at this point, so there is no player whose flags could be set.
    EXPECT_TRUE(m_xWorld.xFlagsSet.empty());
    // Closes the page so that the next request really opens it again and adds the second entry to
    // xOpened.
    MP::ReleaseEndGameMenu(true);
    // Index 0 is a valid player; only a negative index means none.
    m_xWorld.iLocalLobbyPlayer = 0;
    MP::RequestEndGameMenu();
    EXPECT_EQ(m_xWorld.xFlagsSet, std::vector<unsigned int>{ZT_Lobby_Player_Data::kuFlagFinishingGame});
    EXPECT_EQ(MP::GetEndGameMenuID(), MP::kuScoreboardPage);
    m_xWorld.uMode = GAMEMODE_SURVIVAL;
    EXPECT_EQ(MP::GetEndGameMenuID(), MP::kuSurvivalEndGamePage);
    EXPECT_EQ(MP::GetWaveCompleteMenuID(), MP::kuWaveCompletePage);
    m_xWorld.uMode = GAMEMODE_CAMPAIGN;
    // The campaign has neither page, and 0 is the ID that says so.
    EXPECT_EQ(MP::GetEndGameMenuID(), 0u);
    EXPECT_EQ(MP::GetScoreboardMenuID(), 0u);
    MP::RequestWaveCompleteMenu();
    // Still the two end-of-game openings from above: with no page ID for the mode, the request
    // opens nothing.
    EXPECT_EQ(m_xWorld.xOpened.size(), 2u);
}

TEST_F(FrontEndMultiplayer, ChatEntryChannels)
{
    // Team chat in a free-for-all opens nothing; nor does chat in co-op alone.
    m_xWorld.uMode = GAMEMODE_DEATHMATCH;
    MP::RequestChatEntry(true);
    m_xWorld.uMode = GAMEMODE_SURVIVAL;
    MP::RequestChatEntry(false);
    // Both refused requests must also leave the spam display alone, which the next line checks.
    EXPECT_TRUE(m_xWorld.xOpened.empty());
    EXPECT_TRUE(m_xWorld.xSpamTimes.empty());

    m_xWorld.uMode = GAMEMODE_TEAM_DEATHMATCH;
    MP::RequestChatEntry(true);
    EXPECT_EQ(m_xWorld.xOpened, std::vector<unsigned int>{MP::kuChatEntryPage});
    // Team chat switches to channel 2. Closing the entry page goes back to channel 0, as the last
    // check shows.
    EXPECT_EQ(m_xWorld.xChannels, std::vector<unsigned int>{2});
    MP::RequestChatEntry(false); // already open: only the spam display again
    EXPECT_EQ(m_xWorld.xOpened.size(), 1u);
    // Two requests give two entries, both with the world's constant server time of 42.
    EXPECT_EQ(m_xWorld.xSpamTimes, (std::vector<float>{42.0f, 42.0f}));
    MP::ReleaseChatEntry();
    EXPECT_EQ(m_xWorld.xChannels, (std::vector<unsigned int>{2, 0}));
}

TEST_F(FrontEndMultiplayer, OnlineConfigurationAndPlayerCardVersions)
{
    MP::ApplyOnlineConfigData();
    // Applying counts as done even though no configuration was found, and showing the pings is the
    // default that then holds.
    EXPECT_TRUE(MP::IsOnlineConfigDataApplied());
    EXPECT_TRUE(MP::ShouldShowLobbyPings());
    m_xWorld.bConfigBlueprint = true;
    m_xWorld.bShowPings = false;
    // Applying a second time must take the new value and not keep the earlier default.
    MP::ApplyOnlineConfigData();
    EXPECT_FALSE(MP::ShouldShowLobbyPings());
    Run(L"ZT.Friends.OpenPlayerCard");
    EXPECT_EQ(MP::GetPlayerCardVersion(), 2u);
    Run(L"ZT.Party.OpenPlayerCard");
    EXPECT_EQ(MP::GetPlayerCardVersion(), 0u);
    Run(L"Frontend.Multiplayer.OnInit");
    EXPECT_EQ(m_xWorld.uMode, 4u);
    EXPECT_TRUE(MP::IsPrivateLobby());
    // The downloaded check asks once a second of game time has gone by.
    EXPECT_EQ(Run(L"Frontend.Multiplayer.HasDownloadedAll"), L"0");
    // The world reports all blocks as present from the start, so the 0 before came from the timer
    // alone: 0.5 s after the first call, 1.0 s after this one.
    EXPECT_EQ(Run(L"Frontend.Multiplayer.HasDownloadedAll"), L"1");
}

// ---- Survival scores ---------------------------------------------------------------------

TEST_F(FrontEndMultiplayer, WaveNumberSelectsTheRecordIndex)
{
    // A score of ten times the index plus one tells which entry was read: 41 can only be index 4.
    Record& rxLocal = Record::s_xLocalPlayerSurvivalScores;
    for (unsigned int u = 0; u < Record::kuWaves; ++u)
        rxLocal.m_aiWaveScores[u] = static_cast<int>(u * 10 + 1);
    // Waves count from 1 and the record from 0, so wave 5 reads index 4. Numbers below 1 are held
    // at index 0, and 20 is held at index 14, the same entry as wave 15.
    struct Case
    {
        int iWave;
        wchar_t const* wszScore;
    } const axCases[] = {{-3, L"1"}, {0, L"1"}, {1, L"1"}, {5, L"41"}, {15, L"141"}, {20, L"141"}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.xRules.iCurrentWave = rxCase.iWave;
        EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerWaveScore"), rxCase.wszScore) << rxCase.iWave;
        // With no lobby, slot 0 shows the local player's own record, so both commands must agree.
        EXPECT_EQ(Run(L"Frontend.MP.SurvivalPlayerWaveScore 0"), rxCase.wszScore) << rxCase.iWave;
    }
    // Without a lobby any slot but 0 is empty.
    bool bResult = false;
    // An empty slot is a normal case: the text is empty but the command reports true.
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalPlayerWaveScore 2", &bResult), L"");
    EXPECT_TRUE(bResult);
}

TEST_F(FrontEndMultiplayer, WaveTotalsWithBonuses)
{
    // Wave 4 is index 3, the index RecordAtWave is given below.
    m_xWorld.xRules.iCurrentWave = 4;
    Record::s_xLocalPlayerSurvivalScores = RecordAtWave(3);
    // A score in an earlier wave must raise the total from 380 to 385 but leave the wave's own
    // total alone.
    Record::s_xLocalPlayerSurvivalScores.m_aiWaveScores[0] = 5;
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerTotalWaveScore"), L"380");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerTotalScore"), L"385");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalPlayerTotalWaveScore 0"), L"380");
    m_xWorld.bSolo = true;
    // Playing solo leaves out the wave bonus of 10, so 380 becomes 370.
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalPlayerTotalWaveScore 0"), L"370");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerWaveKills"), L"9");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalCPBonus"), L"30");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalDefenceBonus"), L"40");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerNoIncapWaveBonus"), L"50");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerNoIncapStageBonus"), L"60");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerNoInjuryBonus"), L"70");
    // With lobby players every wave score counts and the bonuses once.
    m_xWorld.bLobby = true;
    // Two equal records give 100 + 100 for the scores plus 280 for one set of bonuses, 480 in all.
    // Counting the bonuses for both players would give 760.
    m_xWorld.xLobbyRecords = {RecordAtWave(3), RecordAtWave(3)};
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalPlayerTotalWaveScore 0"), L"480");
    // Makes the second record differ from the first, so 4 proves that slot 1 was read.
    m_xWorld.xLobbyRecords[1].m_aucWaveKills[3] = 4;
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalPlayerWaveKills 1"), L"4");
}

TEST_F(FrontEndMultiplayer, ChallengeRounds)
{
    Record& rxLocal = Record::s_xLocalPlayerSurvivalScores;
    // Scores equal the index and kills are one more, so sums are easy to check: indices 6, 7 and 8
    // give 21 points and 24 kills.
    for (unsigned int u = 0; u < Record::kuWaves; ++u)
    {
        rxLocal.m_aiWaveScores[u] = static_cast<int>(u);
        rxLocal.m_aucWaveKills[u] = static_cast<unsigned char>(u + 1);
    }
    m_xWorld.iRound = 6;
    // A round covers three waves starting at three times its index. Index 5 would start at wave
    // index 15, past the data, and gives 0, while index 6 is refused. During round 6, index 4 is
    // complete and index 5 is still being played.
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszText;
        bool bResult;
    } const axCases[] = {
        {L"Frontend.Survival.PopulateChallengePlayer1Score 2", L"21", true}, // waves 6, 7 and 8
        {L"Frontend.Survival.PopulateChallengePlayer1Kills 2", L"24", true},
        {L"Frontend.Survival.PopulateChallengePlayer1Score 5", L"0", true},
        {L"Frontend.Survival.PopulateChallengePlayer1Score 6", L"", false},
        {L"Frontend.Survival.PopulateChallengePlayer2Score 0", L"0", true}, // no second player
        {L"Frontend.Survival.PopulateChallengePlayer1RoundComplete 4", L"1", true},
        {L"Frontend.Survival.PopulateChallengePlayer1RoundComplete 5", L"0", true},
        {L"Frontend.Survival.PopulateChallengePlayer2RoundComplete 6", L"", false},
        {L"Frontend.Survival.PopulateRoundName 6", L"", false},
    };
    m_xWorld.xTexts[0x2CD5A64Eu] = L"Round %d";
    for (Case const& rxCase : axCases)
    {
        // Starts as the opposite of what is expected, so a command that leaves the result
        // untouched fails the check.
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszText) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    // The argument counts from 0 and the printed round from 1.
    EXPECT_EQ(Run(L"Frontend.Survival.PopulateRoundName 2"), L"Round 3");
    // The round being played counts as complete only once the level was successful. With the flag
    // set, index 5 changes from 0 to 1.
    m_xWorld.bSuccess = true;
    EXPECT_EQ(Run(L"Frontend.Survival.PopulateChallengePlayer1RoundComplete 5"), L"1");
}

TEST_F(FrontEndMultiplayer, ChallengeBonusIsSummedPastSixteenBits)
{
    Record& rxLocal = Record::s_xLocalPlayerSurvivalScores;
    // 60000 + 60000 + 5 is 120005. A sum kept in sixteen bits would wrap and print 54469.
    rxLocal.m_ausWaveBonus[0] = 60000;
    rxLocal.m_ausChallengeBonus[1] = 60000;
    rxLocal.m_ausWaveBonus[2] = 7; // past the current wave
    rxLocal.m_ausStageBonus[0] = 5;
    rxLocal.m_ausStageBonus[1] = 9; // the current round's own
    // Wave 2 lets wave bonuses at indices 0 and 1 count, which leaves out the 7. Round 2 lets only
    // the stage bonus at index 0 count, which leaves out the 9.
    m_xWorld.xRules.iCurrentWave = 2;
    m_xWorld.iRound = 2;
    EXPECT_EQ(Run(L"Frontend.Survival.PopulateChallengeBonusScore"), L"+ 120005");
}

TEST_F(FrontEndMultiplayer, MatchAndElapsedTimes)
{
    // The two clocks differ. 3725 s is 1:02:05 for the match, but the elapsed time keeps counting
    // minutes and shows 62:05. At 59.4 s the match shows 59, while the elapsed time rounds up to a
    // full minute. Negative and not-a-number times show zero in both.
    struct Case
    {
        float fTime;
        wchar_t const* wszMatch;
        wchar_t const* wszElapsed;
    } const axCases[] = {{125.0f, L"02:05", L"02:05"},
                         {3725.0f, L"1:02:05", L"62:05"},
                         {59.4f, L"00:59", L"01:00"},
                         {-4.0f, L"00:00", L"00:00"},
                         {std::numeric_limits<float>::quiet_NaN(), L"00:00", L"00:00"}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.fMatchTime = m_xWorld.fElapsed = rxCase.fTime;
        EXPECT_EQ(Run(L"Frontend.Survival.PopulateMatchTime"), rxCase.wszMatch) << rxCase.fTime;
        EXPECT_EQ(Run(L"Frontend.Survival.PopulateElapsedTime"), rxCase.wszElapsed) << rxCase.fTime;
    }
}

TEST_F(FrontEndMultiplayer, WaveTextsHoldTheWaveAndSkipMissingTexts)
{
    // Values outside the sensible range on purpose: the wave must be held at 14 and the enemies at
    // 0 when printed.
    m_xWorld.xRules.iCurrentWave = 20;
    m_xWorld.xRules.iEnemiesRemaining = -3;
    m_xWorld.xRules.fWaveEndedTimer = 0.5f;
    m_xWorld.xRules.bWarmup = true;
    bool bResult = false;
    // No texts are set yet. The command prints nothing and still reports true, so an absent
    // translation is not an error.
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalWaveProgress", &bResult), L"");
    EXPECT_TRUE(bResult);
    m_xWorld.xTexts[0xB6ADA873u] = L"Wave %d of %d";
    m_xWorld.xTexts[0x25C384DDu] = L"%d left";
    m_xWorld.xTexts[0x7DF44B7Fu] = L"Wave %d complete";
    m_xWorld.xTexts[0x4F829840u] = L"%d held";
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalWaveProgress"), L"Wave 14 of 14");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalEnemiesRemaining"), L"0 left");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivialPopulateWaveComplete"), L"Wave 14 complete");
    // The 2 is the world's fixed answer for uncaptured command posts.
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalCommandPostsHeld"), L"2 held");
    m_xWorld.xRules.iCurrentWave = 0;
    // Wave 0 is raised to 1, the lower end of the same range.
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalWaveProgress"), L"Wave 1 of 14");
    // The half second left is rounded up, so the timer shows 1 and not 0.
    EXPECT_EQ(Run(L"FrontEnd.MP.SurvivalWaveEndedTimer"), L"1");
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalIsWarmingUp"), L"1");
    EXPECT_EQ(Run(L"Frontend.MP.SurivalChangeOfCP"), L"0");
}

// Every page query answers with no lobby and an empty world.
TEST_F(FrontEndMultiplayer, EveryQueryAnswersWithoutALobby)
{
    // Removes the recording world, so the queries below have to manage without the lobby and data
    // the fixture could supply.
    ZT_FrontEnd_Multiplayer_Neighbours::Set(nullptr);
    wchar_t const* const awszLines[] = {
        L"Frontend.MP.SurvivalPlayerWaveScore 3", L"Frontend.MP.SurvivalPlayerTotalWaveScore", L"Frontend.MP.SurvivalLocalPlayerTotalScore",
        L"Frontend.Survival.PopulateChallengePlayer2Kills 0", L"Frontend.Survival.PopulateChallengeBonusScore",
        L"Frontend.Survival.PopulateCurrentRank 2", L"Frontend.MP.PopulateMatchEndWinner", L"Frontend.MP.MatchEndPosition",
        L"Frontend.MP.Command.RestartOptionValid", L"ZT.Party.PopulatePlayerRankText 0", L"Frontend.MP.SurvivalWaveProgress"};
    // The printed texts are not compared. Run checks that a line is accepted, and reaching the end
    // shows that none of them needs a lobby.
    for (wchar_t const* wszLine : awszLines)
        Run(wszLine);
    EXPECT_EQ(MP::GetLobbyServerDataForPlayer(0), nullptr);
    // SetUp cleared the local record, so the score of the first wave is 0 and is printed as a
    // number, not left empty.
    EXPECT_EQ(Run(L"Frontend.MP.SurvivalLocalPlayerWaveScore"), L"0");
}
} // namespace zt_frontend_multiplayer_test
