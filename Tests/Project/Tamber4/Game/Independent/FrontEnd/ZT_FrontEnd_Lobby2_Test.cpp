// The lobby page's player list, status, countdown, start and ready rules,
// mode, map and preset names and player card, through its console names,
// against a recording lobby; and every query with no lobby at all.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Leaderboards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace zt_frontend_lobby2_test
{
using Lobby = ZT_FrontEnd_Lobby2;
using Player = ZT_FrontEnd_Lobby2_Player;

// Runs the lobby page's console commands and static functions against a fake lobby world and
// checks both the printed text and the recorded side effects. The fixture resets the page's static
// state, installs the fake and registers the commands; Run executes one line and returns its
// output with the command's own result. Tests change the fake's fields between commands, since its
// overrides answer from them at the moment of the call. A few tests go to the default neighbours
// or the real menu system instead, and those that touch other shared settings put them back
// themselves.
std::wstring g_xLobbyOutput;
void CollectLobby(wchar_t const* wszText) { g_xLobbyOutput += wszText; }

// Queries answer from the public fields and actions append to a list or raise a counter, so a test
// can check what was called, how often and in what order. Recording an action does not change the
// answers: RequestGameMode leaves uMode alone and RequestMission leaves uMap alone. The exceptions
// are SetLocalProjectData and ClearGameModeBlueprintNew, which do alter what later queries see.
struct LobbyWorld : ZT_FrontEnd_Lobby2_Neighbours
{
    bool bLobby = true;
    unsigned int uState = 0;
    unsigned int uMaxPlayers = 16;
    unsigned int uTeams = 2;
    std::vector<Player> xPlayers;
    float fStart = 0.0f;
    float fNow = 100.0f;
    unsigned int uMode = GAMEMODE_TEAM_DEATHMATCH;
    bool bJoiningInProgress = false;
    std::map<unsigned int, std::wstring> xTexts;

    bool HasLobby() const override { return bLobby; }
    unsigned int GetLobbyState() const override { return uState; }
    unsigned int GetPlayerCount() const override { return static_cast<unsigned int>(xPlayers.size()); }
    unsigned int GetMaxPlayers() const override { return uMaxPlayers; }
    unsigned int GetTeamCount() const override { return uTeams; }
    bool GetPlayer(unsigned int uIndex, Player& rxOut) const override
    {
        // An index past the end answers false and leaves rxOut as it was, so the caller must look
        // at the result first.
        if (uIndex >= xPlayers.size())
            return false;
        rxOut = xPlayers[uIndex];
        return true;
    }
    float GetMatchStartTime() const override { return fStart; }
    bool IsJoiningGameInProgress() const override { return bJoiningInProgress; }
    float GetServerTime() const override { return fNow; }
    unsigned int GetGameMode() const override { return uMode; }
    unsigned int GetTimeLimitMins() const override { return 5; }
    bool bServer = false;
    std::vector<int> xKickBoxes;
    std::vector<std::pair<unsigned int, unsigned int>> xRemoved;
    int iCardsOpened = 0;
    bool IsGameServer() const override { return bServer; }
    void OpenPlayerCardPage() override { ++iCardsOpened; }
    void OpenKickBox(int iPlayer) override { xKickBoxes.push_back(iPlayer); }
    void RemovePlayer(unsigned int uIndex, unsigned int uReason) override { xRemoved.emplace_back(uIndex, uReason); }
    wchar_t const* GetMenuText(unsigned int uText) const override
    {
        auto const it = xTexts.find(uText);
        // A hash the test has not filled in answers null, which is how a missing text is played.
        // The pointer belongs to the map entry and ends with it.
        return it == xTexts.end() ? nullptr : it->second.c_str();
    }
    // The scoreboard's rows by team, the list actions, the lobby vote's names.
    std::map<std::pair<unsigned int, unsigned int>, unsigned int> xScoreboard;
    std::vector<unsigned int> xListActions;
    wchar_t const* wszCaller = nullptr;
    wchar_t const* wszTarget = nullptr;
    unsigned int GetScoreboardPlayerGuid(unsigned int uTeam, unsigned int uRow) const override
    {
        auto const it = xScoreboard.find({uTeam, uRow});
        // A scoreboard row that is not filled in answers 999, a guid none of the players made in
        // these tests carries, so it matches nobody.
        return it == xScoreboard.end() ? 999u : it->second;
    }
    void DoPlayerListAction(unsigned int uIndex) override { xListActions.push_back(uIndex); }
    wchar_t const* GetLobbyVoteCallerName() const override { return wszCaller; }
    wchar_t const* GetKickVoteTargetName() const override { return wszTarget; }
    // The mode, map and preset names' sources.
    unsigned int uMap = 0;
    unsigned int uPreset = 0;
    bool bClientPlaying = false;
    bool bAnyPage = false;
    std::map<std::pair<unsigned int, unsigned int>, std::wstring> xPageTexts;
    std::map<unsigned int, std::wstring> xLevelNames;
    std::vector<unsigned int> xImages;
    unsigned int GetCurrentMapHash() const override { return uMap; }
    unsigned int GetCurrentPresetHash() const override { return uPreset; }
    bool IsClientWhilePlaying() const override { return bClientPlaying; }
    // One page hash alone counts as active, and only while bAnyPage is set. That switch brings in
    // the "any" row and moves each mode one row down.
    bool IsPageActive(unsigned int uPage) const override { return bAnyPage && uPage == 0xc0d6df5au; }
    wchar_t const* GetPageText(unsigned int uPage, unsigned int uText) const override
    {
        auto const it = xPageTexts.find({uPage, uText});
        return it == xPageTexts.end() ? nullptr : it->second.c_str();
    }
    wchar_t const* GetLevelText(unsigned int uLevel, unsigned int uWhich) const override
    {
        auto const it = xLevelNames.find(uLevel);
        // Only text 0 of a level exists here; any other uWhich answers null. The map description
        // therefore prints nothing even for a level that has a name.
        return it == xLevelNames.end() || uWhich != 0 ? nullptr : it->second.c_str();
    }
    bool ShowLevelImage(unsigned int uLevel) override
    {
        // The request is recorded before the answer, so a level without an image is listed too.
        // Only 0xA1 reports success.
        xImages.push_back(uLevel);
        return uLevel == 0xA1u;
    }
    unsigned int GetAnyModeDescription() const override { return 0x77u; }
    std::vector<unsigned int> xRequestedModes;
    std::vector<int> xFilters; // a mode, or -1 / -2 for the adversarial / other kind
    unsigned int uDraw = 0;
    void RequestGameMode(unsigned int uNewMode) override { xRequestedModes.push_back(uNewMode); }
    void SetSearchFiltersFromMode(unsigned int uNewMode) override { xFilters.push_back(static_cast<int>(uNewMode)); }
    void SetSearchFiltersFromType(bool bAdversarial) override { xFilters.push_back(bAdversarial ? -1 : -2); }
    // The draw is a fixed number set by the test, which makes the random mode choice repeatable.
    unsigned int DrawRandom() override { return uDraw; }
    // Roles and skins.
    bool bLocalData = true;
    unsigned char aucProject[20] = {};
    int iProjectStores = 0;
    bool bSkinChoice = false;
    unsigned int uAdversarialSkin = 0;
    unsigned int uCampaignSkin = 0;
    std::vector<unsigned int> xSelectedSkins;
    std::vector<unsigned int> xActorSkins;
    bool GetLocalProjectData(unsigned char (&raucOut)[20]) const override
    {
        // The bytes are copied out even when bLocalData is false, so only the returned flag tells
        // the caller whether there is a local player's data to use.
        std::copy(aucProject, aucProject + 20, raucOut);
        return bLocalData;
    }
    void SetLocalProjectData(unsigned char const (&raucData)[20]) override
    {
        std::copy(raucData, raucData + 20, aucProject);
        // Counts the writes, so a test can tell a refused swap from one that stored the same bytes
        // again.
        ++iProjectStores;
    }
    bool ModeSupportsSkinSelection() const override { return bSkinChoice; }
    unsigned int GetAdversarialSkin() const override { return uAdversarialSkin; }
    unsigned int GetSurvivalAndCampaignSkin() const override { return uCampaignSkin; }
    void SelectCharacterSkin(unsigned int uSkin) override { xSelectedSkins.push_back(uSkin); }
    void SetActorSkin(unsigned int uSkin) override { xActorSkins.push_back(uSkin); }
    // Lobby creation.
    int iLogicStarts = 0;
    // The position in this list is the map row: row 0 is 0xA1 and row 1 is 0xA2. The same list is
    // returned for every mode.
    std::vector<unsigned int> xFilterLevels = {0xA1u, 0xA2u};
    std::vector<std::pair<ZT_Game_Settings, bool>> xCreated;
    void InitialiseLobbyLogic() override { ++iLogicStarts; }
    std::vector<unsigned int> GetFilterLevels(unsigned int) const override { return xFilterLevels; }
    void CreateLobby(ZT_Game_Settings const& rxSettings, bool bPublic) override { xCreated.emplace_back(rxSettings, bPublic); }
    // Difficulty, new marks and icons.
    unsigned int uDifficulty = 0;
    std::map<unsigned int, unsigned int> xDifficultyTexts;
    std::vector<unsigned int> xNewModes;
    std::vector<unsigned int> xModesWithNewLevels;
    std::vector<unsigned int> xIcons;
    bool bSearchMode = false;
    unsigned int GetCurrentDifficulty() const override { return uDifficulty; }
    unsigned int GetDifficultyDescriptionText(unsigned int uHash) const override
    {
        auto const it = xDifficultyTexts.find(uHash);
        // Zero stands for a difficulty without a blueprint; it is different from a text hash whose
        // text is missing from xTexts.
        return it == xDifficultyTexts.end() ? 0u : it->second;
    }
    bool IsGameModeBlueprintNew(unsigned int uBlueprint) const override
    {
        return std::find(xNewModes.begin(), xNewModes.end(), uBlueprint) != xNewModes.end();
    }
    // Removes the blueprint from the same list the two "new" queries read, so a clear shows up in
    // the next query.
    void ClearGameModeBlueprintNew(unsigned int uBlueprint) override { std::erase(xNewModes, uBlueprint); }
    bool IsAnyGameModeNew() const override { return !xNewModes.empty(); }
    bool IsAnyLevelNew(unsigned int uNewMode) const override
    {
        return std::find(xModesWithNewLevels.begin(), xModesWithNewLevels.end(), uNewMode) != xModesWithNewLevels.end();
    }
    bool ShowGameModeIcon(unsigned int uBlueprint) override
    {
        xIcons.push_back(uBlueprint);
        return true;
    }
    bool IsSearchGameModeSet() const override { return bSearchMode; }
    // Co-op continue.
    unsigned int uCoopMission = 0;
    unsigned int uStoredDifficulty = 0;
    bool bSlot = false;
    unsigned int uSlotMission = 0;
    unsigned int uSlotDifficulty = 0;
    bool bDownloadable = false;
    int iLoadoutsTaken = 0;
    int iCheckpointClears = 0;
    std::vector<unsigned int> xGroupings;
    std::vector<unsigned int> xDifficulties;
    std::vector<unsigned int> xMissions;
    std::vector<std::pair<std::wstring, int>> xBounds;
    std::vector<unsigned int> xBoxes;
    int iSlotLoads = 0;
    int iGameStarts = 0;
    unsigned int GetCoopCampaignMission() const override { return uCoopMission; }
    unsigned int GetStoredCampaignDifficulty() const override { return uStoredDifficulty; }
    bool GetCoopContinueSlot(unsigned int& ruMission, unsigned int& ruDifficulty) const override
    {
        // Mission and difficulty are written even when bSlot is false; the returned flag decides
        // whether they mean anything.
        ruMission = uSlotMission;
        ruDifficulty = uSlotDifficulty;
        return bSlot;
    }
    bool IsMissionDownloaded(unsigned int) const override { return true; }
    bool IsMissionDownloadableContent(unsigned int) const override { return bDownloadable; }
    void TakeContinueSlotLoadout() override { ++iLoadoutsTaken; }
    void ClearCheckpointBlock() override { ++iCheckpointClears; }
    void SetCoopGrouping(unsigned int uGrouping) override { xGroupings.push_back(uGrouping); }
    void ApplyDifficulty(unsigned int uHash) override { xDifficulties.push_back(uHash); }
    void RequestMission(unsigned int uMission) override { xMissions.push_back(uMission); }
    void SetVariableMaximum(wchar_t const* wszName, int iMaximum) override { xBounds.emplace_back(wszName, iMaximum); }
    // The count goes up before the comparison, so the first call already gives 1 > 0 and loading
    // succeeds every time.
    bool LoadCoopContinueSlot() override { return ++iSlotLoads > 0; }
    void StartLobbyGame() override { ++iGameStarts; }
    // Only the text is recorded. The other two arguments are checked against the real message box
    // system in TheLoadingBoxIsAGenericBoxOfTheMenuText.
    void OpenMenuMessageBox(unsigned int uText, unsigned int, unsigned int) override { xBoxes.push_back(uText); }
    // The bracket and the leave box.
    bool bMatchmaking = false;
    int iLogicShutdowns = 0;
    int iMatchmakingCancels = 0;
    std::vector<int> xLeft;
    int iLeaveBoxes = 0;
    void ShutdownLobbyLogic() override { ++iLogicShutdowns; }
    bool IsMetaMatchmakingActive() const override { return bMatchmaking; }
    void CancelMetaMatchmaking() override { ++iMatchmakingCancels; }
    void LeaveLobby(int iReason) override { xLeft.push_back(iReason); }
    void OpenLeaveBox() override { ++iLeaveBoxes; }
    std::vector<unsigned int> xTeamRequests;
    void RequestLocalTeam(unsigned int uTeam) override { xTeamRequests.push_back(uTeam); }
};

// Fields that are not parameters, such as bHost and uInGameStatus, keep their defaults, and tests
// set them afterwards. The local player is always called "Me" and the others "Other", so a printed
// name tells which kind of player was found.
Player MakePlayer(unsigned int uGuid, unsigned int uTeam, unsigned int uRank, bool bLocal = false)
{
    Player xPlayer;
    xPlayer.uGuid = uGuid;
    xPlayer.uTeam = uTeam;
    xPlayer.uRank = uRank;
    xPlayer.bLocal = bLocal;
    xPlayer.wszName = bLocal ? L"Me" : L"Other";
    return xPlayer;
}

class FrontEndLobby2 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page's state is static and outlives a fixture, so it is reset on both sides of each
        // test. The console must be started before the page can add its commands to it.
        Lobby::Test_Reset();
        ZT_FrontEnd_Lobby2_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Lobby::AddConsoleCmdsAndVars();
    }
    void TearDown() override
    {
        // The console goes down first, so no command can reach the page after the fake is
        // uninstalled. The fake is a member of this fixture and must not stay installed after it.
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Lobby2_Neighbours::Set(nullptr);
        Lobby::Test_Reset();
        // Without neighbours of its own the pages drive the engine lobby,
        // which keeps the reason its last game did not start.
        Tolva_Lobby_System::Test_Reset();
    }
    // Execute's own return must be true for each line, also for commands expected to fail; that
    // failure arrives separately through bResult. A caller that passes no pbResult checks the text
    // alone.
    static std::wstring Run(std::wstring const& rxLine, bool* pbResult = nullptr)
    {
        // CollectLobby only appends, so without this the output of the previous line would come
        // first in this one.
        g_xLobbyOutput.clear();
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxLine.c_str(), &bResult, &CollectLobby)) << rxLine.c_str();
        if (pbResult)
            *pbResult = bResult;
        return g_xLobbyOutput;
    }
    LobbyWorld m_xWorld;
};

// Slots are numbered straight through the teams: the team is the slot divided by the slots per
// team, and the index is the remainder. The table checks that split together with the number of
// slots shown.
TEST_F(FrontEndLobby2, SlotModelByTeams)
{
    struct Case
    {
        unsigned int uMode, uTeams, uMax, uSlot;
        unsigned int uPerTeam, uShown, uTeam, uIndex;
    } const axCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, 2, 16, 5, 4, 8, 1, 1}, // two teams of 8: slot 5 is team 1, index 1
        {GAMEMODE_TEAM_DEATHMATCH, 2, 16, 3, 4, 8, 0, 3},
        {GAMEMODE_DEATHMATCH, 1, 12, 9, 12, 12, 0, 9},
        {GAMEMODE_SURVIVAL, 1, 4, 2, 4, 4, 0, 2},
        {GAMEMODE_TEAM_DEATHMATCH, 3, 12, 4, 3, 8, 1, 1},
    };
    // Row by row: 16 players in two teams show 8 slots, 4 a team, so slot 5 gives 5 / 4 = 1 and
    // remainder 1. Three teams share 8 shown slots at 3 each, rounded up, so slot 4 is team 1,
    // index 1. With one team the whole list is one group and slot 9 is index 9.
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uMode = rxCase.uMode;
        m_xWorld.uTeams = rxCase.uTeams;
        m_xWorld.uMaxPlayers = rxCase.uMax;
        unsigned int uTeam = 9, uIndex = 9;
        Lobby::RetrievePlayerForPlayerList(rxCase.uSlot, uTeam, uIndex);
        EXPECT_EQ(Lobby::GetNumSlotsPerTeamInLobbyPlayerList(), rxCase.uPerTeam) << rxCase.uSlot;
        EXPECT_EQ(Lobby::GetLobbyMaxPlayers(), rxCase.uShown) << rxCase.uSlot;
        EXPECT_EQ(uTeam, rxCase.uTeam) << rxCase.uSlot;
        EXPECT_EQ(uIndex, rxCase.uIndex) << rxCase.uSlot;
    }
    // Without a lobby the two answers part: the slots per team still give 8, while the shown
    // maximum is 0.
    m_xWorld.bLobby = false;
    EXPECT_EQ(Lobby::GetNumSlotsPerTeamInLobbyPlayerList(), 8u);
    EXPECT_EQ(Lobby::GetLobbyMaxPlayers(), 0u);
}

// The template command prints 1 for the local player's row, 0 for another player's and 2 for an
// empty slot.
TEST_F(FrontEndLobby2, PlayerRowsTemplatesAndRanks)
{
    m_xWorld.uMaxPlayers = 8; // groups of 4 per team
    // With 4 slots a team, team 0 has slots 0 to 3 and team 1 has slots 4 to 7. The two players of
    // team 1 therefore appear in slots 4 and 5, though they are lobby players 1 and 2.
    m_xWorld.xPlayers = {MakePlayer(1, 0, 7, true), MakePlayer(2, 1, 12), MakePlayer(3, 1, 60)};
    struct Case
    {
        unsigned int uSlot;
        wchar_t const* wszTemplate;
        // Ranks print with at least two digits, so 7 becomes "07"; an empty slot prints nothing
        // rather than "00".
        wchar_t const* wszRank;
    } const axCases[] = {{0, L"1", L"07"}, {1, L"2", L""}, {4, L"0", L"12"}, {5, L"0", L"60"}, {6, L"2", L""}};
    for (Case const& rxCase : axCases)
    {
        std::wstring const xSlot = L" " + std::to_wstring(rxCase.uSlot);
        EXPECT_EQ(Run(L"Frontend.Lobby.TemplateLookupPlayerList" + xSlot), rxCase.wszTemplate) << rxCase.uSlot;
        EXPECT_EQ(Run(L"Frontend.Lobby.PopulateRankNumber" + xSlot), rxCase.wszRank) << rxCase.uSlot;
    }
    bool bResult = true;
    // Slot 8 is the first one past the two groups of 4. It makes the command fail, unlike an empty
    // slot inside the list, which succeeds with template 2.
    Run(L"Frontend.Lobby.TemplateLookupPlayerList 8", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Run(L"Frontend.Lobby.GetLocalPlayerTeam"), L"0");
    // The name command takes a lobby player index, not a list slot: slot 1 is empty in the table
    // above, yet index 1 names the second player. Index 3 is past the last player and prints
    // nothing.
    EXPECT_EQ(Run(L"Frontend.Lobby.GetPlayerName 1"), L"Other");
    EXPECT_EQ(Run(L"Frontend.Lobby.GetPlayerName 3"), L"");
}

TEST_F(FrontEndLobby2, CountdownAndStatus)
{
    m_xWorld.uState = Lobby::kuStatePreGame;
    // The fake server clock stands at 100. The remaining 75.2 seconds are rounded up to 76, which
    // prints as one minute and 16 seconds.
    m_xWorld.fStart = 175.2f; // 75.2 s ahead
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateCountdownTime 0"), L"01:16");
    EXPECT_EQ(Run(L"Frontend.Lobby.VisibilityCountdownTime 0"), L"1");
    m_xWorld.fStart = 90.0f; // passed
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateCountdownTime 0"), L"00:00");
    // A start time of zero means that no countdown is set. That differs from one that has run out:
    // the text is empty instead of "00:00" and the row is hidden.
    m_xWorld.fStart = 0.0f;
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateCountdownTime 0"), L"");
    EXPECT_EQ(Run(L"Frontend.Lobby.VisibilityCountdownTime 0"), L"0");
    EXPECT_EQ(Lobby::GetMatchCountdownTime(), Lobby::kuNoCountdown);

    m_xWorld.xTexts = {{0xFC96016Bu, L"Idle"}, {0x17D9FED0u, L"Searching"}, {0x855A374Fu, L"Joining"}, {0x2FCADA29u, L"Leaving"}};
    struct Case
    {
        unsigned int uState;
        wchar_t const* wszText;
        bool bResult;
    } const axCases[] = {{0, L"Idle", true}, {1, L"Searching", true}, {2, L"", false}, {6, L"Joining", true}, {10, L"Leaving", true}, {11, L"", false}};
    // States 2 and 11 have no status text, so the command prints nothing and answers false. The
    // others look up their text by hash in the menu texts filled in above.
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uState = rxCase.uState;
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(L"Frontend.Lobby.PopulateStatusText", &bResult), rxCase.wszText) << rxCase.uState;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.uState;
    }
    // The minutes come from the fake's fixed limit of 5 and are printed as minutes and seconds.
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateMatchTimeLimit"), L"05:00");
}

TEST_F(FrontEndLobby2, StartAndReadyRules)
{
    // Both players start on team 0 of two, which leaves team 1 empty.
    m_xWorld.xPlayers = {MakePlayer(1, 0, 1, true), MakePlayer(2, 0, 1)};
    // An empty team blocks the start.
    EXPECT_EQ(Run(L"Frontend.Lobby.HasEnoughPlayersToStart"), L"0");
    m_xWorld.xPlayers[1].uTeam = 1;
    // Moving one player over gives each team somebody, and nothing else changed, so the empty team
    // alone had blocked the start.
    EXPECT_EQ(Run(L"Frontend.Lobby.HasEnoughPlayersToStart"), L"1");
    // A player still in a game blocks the start and the ready button.
    m_xWorld.xPlayers[1].uInGameStatus = 2;
    EXPECT_EQ(Run(L"Frontend.Lobby.HasEnoughPlayersToStart"), L"0");
    EXPECT_EQ(Run(L"Frontend.Lobby.CanReadyUp"), L"0");
    // Joining a game in progress lifts the block on the ready button even though the other
    // player's in-game status is still set.
    m_xWorld.bJoiningInProgress = true;
    EXPECT_EQ(Run(L"Frontend.Lobby.CanReadyUp"), L"1");
    // More players than the lobby holds.
    m_xWorld.xPlayers[1].uInGameStatus = 0;
    // The in-game status was cleared just before, so two players against a maximum of one is the
    // only thing left that can block the start.
    m_xWorld.uMaxPlayers = 1;
    EXPECT_FALSE(Lobby::HasEnoughPlayersToStart());
}

TEST_F(FrontEndLobby2, PlayerCardVoteKickAndHostOnlyKick)
{
    // A maximum of 8 gives two groups of 4, which puts team 1's first row at slot 4.
    m_xWorld.uMaxPlayers = 8;
    m_xWorld.xPlayers = {MakePlayer(1, 0, 0, true), MakePlayer(2, 1, 12)};
    m_xWorld.xPlayers[1].bHost = true;
    // Slot 4 is team 1's first player: lobby player 1.
    EXPECT_TRUE(Lobby::OpenPlayerCard(4));
    EXPECT_EQ(Lobby::GetSelectedPlayerIndex(), 1);
    // Slot 5 is team 1's second row and nobody is in it, so the card is refused and the page is
    // not opened a second time.
    EXPECT_FALSE(Lobby::OpenPlayerCard(5));
    EXPECT_EQ(m_xWorld.iCardsOpened, 1);
    // Two players: no vote kick whatever the selection.
    EXPECT_EQ(Run(L"Frontend.Lobby.CanVoteKickSelectedPlayer"), L"0");
    // A third player removes the limit on the player count, leaving the rules about who is
    // selected to decide the next answers.
    m_xWorld.xPlayers.push_back(MakePlayer(3, 1, 4));
    EXPECT_EQ(Run(L"Frontend.Lobby.CanVoteKickSelectedPlayer"), L"0"); // the host, not pre-game
    m_xWorld.uState = Lobby::kuStatePreGame;
    // Before the game starts even the host may be voted out; the same selection was refused a
    // moment earlier in state 0.
    EXPECT_EQ(Run(L"Frontend.Lobby.CanVoteKickSelectedPlayer"), L"1");
    Run(L"Frontend.Lobby.SelectedPlayerIndex 0");
    EXPECT_EQ(Run(L"Frontend.Lobby.CanVoteKickSelectedPlayer"), L"0"); // the local player
    // Initialising the card keeps the selection made just before: player 0, the local one, is
    // still selected in the next line.
    Run(L"Frontend.Lobby.PlayerCard.OnInit");
    EXPECT_TRUE(Lobby::IsSelectedPlayerLocalPlayer());
    EXPECT_EQ(Run(L"Frontend.Lobby.PlayerCard.PopulateSelectedPlayerRank"), L"1"); // rank byte 0 shows 1
    // The kick box opens, and its OK removes, only for the host.
    Run(L"Frontend.Lobby.SelectedPlayerIndex 2");
    Run(L"InGame.Lobby.PlayerCard.KickPlayer");
    // The host check is made twice, once when the box is asked for and again when its OK is
    // confirmed. Calling ConfirmKick directly shows that the second check does not rely on the box
    // having been refused.
    Lobby::ConfirmKick(2);
    EXPECT_TRUE(m_xWorld.xKickBoxes.empty());
    EXPECT_TRUE(m_xWorld.xRemoved.empty());
    m_xWorld.bServer = true;
    Run(L"InGame.Lobby.PlayerCard.KickPlayer");
    Lobby::ConfirmKick(2);
    // Index 7 lies past the three players, so the confirm removes nobody and the list below keeps
    // its single entry.
    Lobby::ConfirmKick(7); // gone
    EXPECT_EQ(m_xWorld.xKickBoxes, std::vector<int>{2});
    EXPECT_EQ(m_xWorld.xRemoved, (std::vector<std::pair<unsigned int, unsigned int>>{{2u, Lobby::kuKickReason}}));
    Run(L"Frontend.Lobby.PlayerCard.OnDeinit");
    // Leaving the card drops the selection; -1 is the value for no selected player.
    EXPECT_EQ(Lobby::GetSelectedPlayerIndex(), -1);
}

// The co-op card picks the other player by itself and needs one team, a mode other than survival
// and exactly two players. The scoreboard path goes from team and row to a guid, then to the lobby
// player who has that guid.
TEST_F(FrontEndLobby2, PlayerCardOpensForTheCoopPartnerAndFromTheScoreboard)
{
    m_xWorld.uTeams = 1;
    m_xWorld.uMode = 16;
    m_xWorld.xPlayers = {MakePlayer(7, 0, 0, true), MakePlayer(9, 0, 3)};
    EXPECT_TRUE(Lobby::OpenCoopPlayerCard());
    EXPECT_EQ(Lobby::GetSelectedPlayerIndex(), 1) << "the player who is not the local one";
    struct Case
    {
        char const* szWhy;
        unsigned int uTeams;
        unsigned int uMode;
        unsigned int uPlayers;
    };
    // Each row breaks exactly one of the conditions that held for the successful call above.
    Case const axRefused[] = {{"two teams", 2, 16, 2}, {"survival", 1, GAMEMODE_SURVIVAL, 2}, {"three players", 1, 16, 3}};
    for (Case const& rxCase : axRefused)
    {
        m_xWorld.uTeams = rxCase.uTeams;
        m_xWorld.uMode = rxCase.uMode;
        // For a count of 2 the list stays as it is; for 3 a further player is appended. The row
        // with three players comes last, so the list never has to shrink again.
        m_xWorld.xPlayers.resize(rxCase.uPlayers, MakePlayer(11, 0, 0));
        // The successful call above left player 1 selected. Clearing it each time makes the -1
        // below prove that a refused call selects nobody.
        Lobby::ResetSelectedPlayerIndices();
        EXPECT_FALSE(Lobby::OpenCoopPlayerCard()) << rxCase.szWhy;
        EXPECT_EQ(Lobby::GetSelectedPlayerIndex(), -1) << rxCase.szWhy;
    }

    m_xWorld.xPlayers = {MakePlayer(7, 0, 0, true), MakePlayer(9, 1, 3), MakePlayer(12, 1, 5)};
    // The command names count teams from 1 and the keys from 0, so the command for Team2 reads
    // team 1. Its row 0 holds guid 12, which belongs to lobby player 2.
    m_xWorld.xScoreboard[{1u, 0u}] = 12;
    m_xWorld.xScoreboard[{0u, 0u}] = 44; // no such lobby player
    Run(L"InGame.Lobby.OpenPlayerCardFromScoreBoardTeam2 0");
    EXPECT_EQ(Lobby::GetSelectedPlayerIndex(), 2);
    Lobby::ResetSelectedPlayerIndices();
    Run(L"InGame.Lobby.OpenPlayerCardFromScoreBoardTeam1 0");
    // A row of -1 is no row at all and must leave the selection empty, like the guid 44 that
    // matches no lobby player.
    Run(L"InGame.Lobby.OpenPlayerCardFromScoreBoardTeam1 -1");
    EXPECT_EQ(Lobby::GetSelectedPlayerIndex(), -1);
    // With the selection at -1 the action must not be forwarded, as the neighbour's call takes an
    // unsigned index.
    Run(L"InGame.Lobby.PlayerCard.DoPlayerListAction");
    EXPECT_TRUE(m_xWorld.xListActions.empty()) << "no selection";
    Run(L"Frontend.Lobby.SelectedPlayerIndex 1");
    Run(L"InGame.Lobby.PlayerCard.DoPlayerListAction");
    EXPECT_EQ(m_xWorld.xListActions, std::vector<unsigned int>{1u});
}

TEST_F(FrontEndLobby2, LobbyVoteTextsNameTheCallerAndTheKickTarget)
{
    // The two texts use different placeholders, %s and %ls, and the name has to replace either
    // one.
    m_xWorld.xTexts[0x06820c29u] = L"%s called a vote";
    m_xWorld.xTexts[0x87ed2d96u] = L"Kick %ls? 100%% sure";
    EXPECT_EQ(Run(L"Frontend.Lobby.Voting.PrintVoteCaller"), L"") << "no vote";
    EXPECT_EQ(Run(L"Frontend.Lobby.Voting.PrintKickTarget"), L"");
    m_xWorld.wszCaller = L"Ann";
    // A name that itself looks like a format shows that the name is inserted as plain text: "%d"
    // comes out unchanged, and so does the "%%" of the surrounding text.
    m_xWorld.wszTarget = L"%d Bob";
    EXPECT_EQ(Run(L"Frontend.Lobby.Voting.PrintVoteCaller"), L"Ann called a vote");
    EXPECT_EQ(Run(L"Frontend.Lobby.Voting.PrintKickTarget"), L"Kick %d Bob? 100%% sure") << "names and texts are not formats";
    // With the caller still set, removing the texts shows that a vote without its text prints
    // nothing either.
    m_xWorld.xTexts.clear();
    EXPECT_EQ(Run(L"Frontend.Lobby.Voting.PrintVoteCaller"), L"") << "no text";
}

// While the main multiplayer page is active, row 0 of the mode list is "any" and the real modes
// begin at row 1. The table sets that page and the selected row, then checks the text and the
// result of one command.
TEST_F(FrontEndLobby2, ModeMapAndPresetNamesFollowTheNameAndPresetRules)
{
    m_xWorld.xTexts[0xeb230d54u] = L"Any";
    m_xWorld.xTexts[0xeab4e8b9u] = L"Quickmatch : ";
    m_xWorld.xTexts[0x960526efu] = L"Custom";
    m_xWorld.xPageTexts[{0x9372777fu, 0x77u}] = L"Any mode at all";
    m_xWorld.xLevelNames[0xA1u] = L"Harbour";
    // The expected name and description are read from the mode system, so the test holds whatever
    // the localised wording is.
    std::wstring const xMode = ZT_GameMode_System::GetGameModeLocalisedName(GAMEMODE_TEAM_DEATHMATCH);
    std::wstring const xDescription = ZT_GameMode_System::GetGameModeLocalisedDescription(GAMEMODE_TEAM_DEATHMATCH);
    m_xWorld.uMap = 0xA1u;
    m_xWorld.uPreset = ZT_FrontEnd_ServerSettings::kuCustomPresetHash;
    // A null array with size 0 only asks for the number of visible modes. As rows count from 0,
    // that number is also the first row past the end when there is no "any" row.
    int const iModes = static_cast<int>(ZT_GameMode_System::GetVisibleGameModes(nullptr, 0));
    std::wstring const xBumper = std::to_wstring(iModes);
    struct Case
    {
        bool bAnyPage;
        int iSelected;
        std::wstring xLine;
        std::wstring xPrinted;
        bool bResult;
    };
    // The list end moves with the offset: with 5 modes, row 5 fails without the "any" row but is
    // the last valid row with it. The right bumper is its own case: it prints 1 at the count
    // itself, 0 at row 0, and fails one further on.
    Case const axCases[] = {
        {false, 0, L"Frontend.Lobby.PopulateCurrentGameMode", xMode, true},
        {true, 0, L"Frontend.Lobby.PopulateCurrentGameMode", L"Any", true},
        {true, 1, L"Frontend.Lobby.PopulateCurrentGameMode", xMode, true},
        {true, 0, L"Frontend.Lobby.PopulateCurrentGameModeDescription", L"Any mode at all", true},
        {false, 0, L"Frontend.Lobby.PopulateCurrentGameModeDescription", xDescription, true},
        {true, 0, L"Frontend.Lobby.PopulateQuickmatchTitle", L"Quickmatch : Any", true},
        {false, 0, L"Frontend.Lobby.PopulateCurrentMapName", L"Harbour", true},
        {false, 0, L"Frontend.Lobby.PopulateCurrentMapDescription", L"", true},
        {false, 0, L"Frontend.Lobby.PopulateCurrentMapImage", L"", true},
        {false, 0, L"Frontend.Lobby.PopulatePreset", L"Custom", true},
        {false, 0, L"Frontend.Lobby.PopulatePresetName 0", L"", false},
        {false, 0, L"Frontend.Lobby.PopulateGameModeName " + xBumper, L"", false},
        {false, 0, L"Frontend.Lobby.PopulateActiveGameModesRightBumper " + xBumper, L"1", true},
        {false, 0, L"Frontend.Lobby.PopulateActiveGameModesRightBumper 0", L"0", true},
        {false, 0, L"Frontend.Lobby.PopulateActiveGameModesRightBumper " + std::to_wstring(iModes + 1), L"0", false},
        {false, 2, L"Frontend.Lobby.IsGameModeSelected 2", L"1", true},
        {false, 2, L"Frontend.Lobby.IsGameModeSelected 1", L"0", true},
        {false, 2, L"Frontend.Lobby.IsGameModeSelected " + xBumper, L"", false},
        {true, 2, L"Frontend.Lobby.IsGameModeSelected " + xBumper, L"0", true},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bAnyPage = rxCase.bAnyPage;
        // The selected row is a console variable, so it is set by running a line. It is set again
        // for each case, because a value from the row before would carry over.
        Run(L"Frontend.Lobby.GameModeIndex " + std::to_wstring(rxCase.iSelected));
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.xLine, &bResult), rxCase.xPrinted) << rxCase.xLine << " any " << rxCase.bAnyPage;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.xLine << " any " << rxCase.bAnyPage;
    }
    m_xWorld.uPreset = 0x1234u; // neither a preset blueprint nor the custom preset: nothing
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulatePreset"), L"");

    // A client in play: the row of the settings' working copy's mode, without the "any" offset.
    m_xWorld.bClientPlaying = true;
    ZT_FrontEnd_ServerSettings::GetWorkingCopy().m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uVisible = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    unsigned int uRow = 0;
    // Finds the row of team deathmatch in the visible list. If the mode is not there, the loop
    // stops at uVisible and the assertion below ends the test before that row is used.
    while (uRow < uVisible && auModes[uRow] != GAMEMODE_TEAM_DEATHMATCH)
        ++uRow;
    ASSERT_LT(uRow, uVisible);
    EXPECT_EQ(Run(L"Frontend.Lobby.IsGameModeSelected " + std::to_wstring(uRow)), L"1");
    ZT_FrontEnd_ServerSettings::GetWorkingCopy().m_uGameMode = 77;
    EXPECT_EQ(Run(L"Frontend.Lobby.IsGameModeSelected " + std::to_wstring(uRow)), L"") << "a mode not shown: nothing";
    // The working copy is static and is not covered by this fixture's teardown, so the mode 77
    // would otherwise stay for later tests.
    ZT_FrontEnd_ServerSettings::Test_Reset();
}

// Applying a row sets the search filters and requests the mode. A real row filters by its mode,
// while the "any" row filters by kind and leaves the mode itself to the draw.
TEST_F(FrontEndLobby2, ApplyingTheSelectedRowRequestsItsModeOrARandomOneForAny)
{
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uVisible = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    // Two modes are needed so that the rows can be told apart, and so that the remainder worked
    // out further down is 1.
    ASSERT_GE(uVisible, 2u);
    Run(L"Frontend.Lobby.GameModeIndex 1");
    Run(L"Frontend.Lobby.ApplyGameModeSelection");
    m_xWorld.bAnyPage = true; // row 1 is now the first visible mode
    Run(L"Frontend.Lobby.ApplyGameModeSelection");
    // The selected row stays 1 throughout; only the offset changes. Without the "any" row it is
    // auModes[1], with it auModes[0], which gives the two requests in this order.
    EXPECT_EQ(m_xWorld.xRequestedModes, (std::vector<unsigned int>{auModes[1], auModes[0]}));
    EXPECT_EQ(m_xWorld.xFilters, (std::vector<int>{static_cast<int>(auModes[1]), static_cast<int>(auModes[0])}));

    // The "any" row: filters by kind, then the halved draw picks a visible mode.
    m_xWorld.xRequestedModes.clear();
    m_xWorld.xFilters.clear();
    // With 5 visible modes the draw is 12; halved it is 6, and 6 modulo 5 is 1, the second mode.
    // Without the halving, 12 modulo 5 would give 2.
    m_xWorld.uDraw = 2 * (uVisible + 1); // halved: uVisible + 1, the second mode
    Run(L"Frontend.Lobby.GameModeIndex 0");
    Run(L"Frontend.Lobby.ApplyGameModeSelection");
    EXPECT_EQ(m_xWorld.xFilters, std::vector<int>{-1}) << "team deathmatch is adversarial";
    EXPECT_EQ(m_xWorld.xRequestedModes, std::vector<unsigned int>{auModes[1]});

    // Without the any row, row 0 is the first mode; a client in play changes nothing.
    m_xWorld.bAnyPage = false;
    m_xWorld.bClientPlaying = true;
    Run(L"Frontend.Lobby.ApplyGameModeSelection");
    // The single entry is the one from the "any" row above, so the client's apply added no
    // request.
    EXPECT_EQ(m_xWorld.xRequestedModes.size(), 1u);
}

// The role is byte 0 of the local player's project data, and a swap flips it between 0 and 1.
// PreGameInit then either selects a remembered skin or sets the actor's skin, depending on the
// mode.
TEST_F(FrontEndLobby2, OverwatchRoleSwapsOnTheServerAndThePreGameSkinFollowsModeAndRole)
{
    m_xWorld.aucProject[0] = 0;
    // A marker in an unrelated byte shows that the swap reads all 20 bytes, changes the first and
    // writes the rest back unchanged.
    m_xWorld.aucProject[5] = 0x5A;
    Run(L"Frontend.Lobby.SwapOverwatchRole");
    EXPECT_EQ(m_xWorld.iProjectStores, 0) << "not the game server";
    m_xWorld.bServer = true;
    Run(L"Frontend.Lobby.SwapOverwatchRole");
    EXPECT_EQ(m_xWorld.aucProject[0], 1);
    EXPECT_EQ(m_xWorld.aucProject[5], 0x5A) << "the rest of the data kept";
    EXPECT_EQ(Run(L"Frontend.Lobby.OverwatchRoleType"), L"1");
    // The swap also changes the actor's skin at once: role 1 takes the second player's skin,
    // without waiting for PreGameInit.
    EXPECT_EQ(m_xWorld.xActorSkins, std::vector<unsigned int>{Lobby::kuSecondPlayerSkin});
    Run(L"Frontend.Lobby.SwapOverwatchRole");
    EXPECT_EQ(m_xWorld.aucProject[0], 0);
    m_xWorld.bLocalData = false;
    Run(L"Frontend.Lobby.SwapOverwatchRole");
    // The two stores are the two swaps made as server; the third attempt found no local data and
    // wrote nothing.
    EXPECT_EQ(m_xWorld.iProjectStores, 2) << "no local player: nothing";

    struct Case
    {
        unsigned int uMode;
        bool bSkinChoice;
        unsigned int uRole;
        bool bLocalHost;
        std::vector<unsigned int> xSelected;
        std::vector<unsigned int> xActor;
    };
    // Only one of the two lists fills in each row. In the overwatch mode the role decides and the
    // host flag is ignored: role 1 takes the second skin although the player is host, and role 0
    // the primary one although he is not. In mode 16 it is the other way round, and being host
    // decides.
    Case const axCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, false, 0, true, {0xAAu}, {}},
        {GAMEMODE_SURVIVAL, true, 0, true, {Lobby::kuPrimarySkin}, {}}, // no remembered skin: the primary one
        {Lobby::kuOverwatchMode, false, 1, true, {}, {Lobby::kuSecondPlayerSkin}},
        {Lobby::kuOverwatchMode, false, 0, false, {}, {Lobby::kuPrimarySkin}},
        {16, false, 0, false, {}, {Lobby::kuSecondPlayerSkin}},
        {16, false, 0, true, {}, {Lobby::kuPrimarySkin}},
    };
    m_xWorld.uAdversarialSkin = 0xAAu;
    m_xWorld.bLocalData = true;
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uMode = rxCase.uMode;
        m_xWorld.bSkinChoice = rxCase.bSkinChoice;
        m_xWorld.aucProject[0] = static_cast<unsigned char>(rxCase.uRole);
        m_xWorld.xPlayers = {MakePlayer(1, 0, 0, true)};
        m_xWorld.xPlayers[0].bHost = rxCase.bLocalHost;
        // Both lists are emptied before the command, so a skin recorded for the row before cannot
        // satisfy this one.
        m_xWorld.xSelectedSkins.clear();
        m_xWorld.xActorSkins.clear();
        Run(L"Frontend.Lobby.PreGameInit");
        EXPECT_EQ(m_xWorld.xSelectedSkins, rxCase.xSelected) << "mode " << rxCase.uMode << " host " << rxCase.bLocalHost;
        EXPECT_EQ(m_xWorld.xActorSkins, rxCase.xActor) << "mode " << rxCase.uMode << " host " << rxCase.bLocalHost;
    }
}

// Each CreateGame reads the map row of the page its argument names and the current game mode. The
// co-op game also takes its difficulty row, while the adversarial one starts from the default time
// limit.
TEST_F(FrontEndLobby2, CreateGameBuildsFreshSettingsFromTheAdversarialOrCoopPage)
{
    // Both pages keep their rows in static state, so they are reset before their console variables
    // are registered on the console that SetUp started.
    ZT_FrontEnd_Multiplayer::Test_Reset();
    ZT_FrontEnd_Coop::Test_Reset();
    ZT_FrontEnd_Multiplayer::AddVariables();
    ZT_FrontEnd_Coop::AddVars();
    // Row 1 of the fake's filter list is 0xA2, the level expected in the first game. The co-op row
    // 5 lies past its two entries, which gives level hash 0 instead of a failed command.
    Run(L"Frontend.MP.MapIndex 1");
    Run(L"Frontend.Coop.MapIndex 5"); // past the filter: no map
    Run(L"Frontend.Coop.DifficultyIndex 2");
    m_xWorld.uMode = GAMEMODE_TEAM_DEATHMATCH;
    Run(L"Frontend.Lobby.CreateGame adversarial");
    m_xWorld.uMode = GAMEMODE_SURVIVAL;
    Run(L"Frontend.Lobby.CreateGame CoOp");
    EXPECT_EQ(m_xWorld.iLogicStarts, 2);
    // The entries are read by index below, so the test has to stop here if fewer than two games
    // were created.
    ASSERT_EQ(m_xWorld.xCreated.size(), 2u);
    ZT_Game_Settings const& rxAdversarial = m_xWorld.xCreated[0].first;
    EXPECT_EQ(rxAdversarial.m_uGameMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    EXPECT_EQ(rxAdversarial.m_uLevelHash, 0xA2u);
    EXPECT_EQ(rxAdversarial.m_uTimeLimitMins, ZT_Game_Settings::s_uDefaultMPTimeLimitMins) << "fresh adversarial settings";
    EXPECT_TRUE(m_xWorld.xCreated[0].second) << "public";
    ZT_Game_Settings const& rxCoop = m_xWorld.xCreated[1].first;
    EXPECT_EQ(rxCoop.m_uGameMode, static_cast<unsigned int>(GAMEMODE_SURVIVAL));
    EXPECT_EQ(rxCoop.m_uLevelHash, 0u);
    EXPECT_EQ(rxCoop.GetDifficulty().GetActualSelectedDifficulty(), ZT_Settings::GetDifficultyBPHashFromIndex(2));
    EXPECT_EQ(ZT_FrontEnd_ServerSettings::GetWorkingCopy().GetDifficulty().GetActualSelectedDifficulty(),
              ZT_Settings::GetDifficultyBPHashFromIndex(2))
        << "the settings pages' copy takes the difficulty too";
    // The difficulty written to the settings pages' copy and the rows of both pages are shared
    // state that this fixture does not reset.
    ZT_FrontEnd_ServerSettings::Test_Reset();
    ZT_FrontEnd_Multiplayer::Test_Reset();
    ZT_FrontEnd_Coop::Test_Reset();
}

// The description takes two lookups, difficulty to text hash and text hash to text, and the test
// fills them in one at a time. Until both are there the command prints nothing.
TEST_F(FrontEndLobby2, DifficultyDescriptionNeedsItsBlueprintAndText)
{
    m_xWorld.uDifficulty = 0xD1u;
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateCurrentDifficultyDescription"), L"") << "no difficulty blueprint";
    m_xWorld.xDifficultyTexts[0xD1u] = 0x55u;
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateCurrentDifficultyDescription"), L"") << "the text is missing";
    m_xWorld.xTexts[0x55u] = L"Hard going";
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateCurrentDifficultyDescription"), L"Hard going");
}

// Rows of the new-mark and icon lists follow the "any" row's offset while
// the main multiplayer page is active; the name list never does.
TEST_F(FrontEndLobby2, NewMarksAndIconsFollowTheAnyRowOffset)
{
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uModes = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    ASSERT_GE(uModes, 2u);
    unsigned int const uFirst = ZT_GameMode_System::GetGameModeBPHash(auModes[0]);
    unsigned int const uSecond = ZT_GameMode_System::GetGameModeBPHash(auModes[1]);
    // With 5 modes xLast is 5 and xPastOffset is 6. Row 5 is past the end without the "any" row
    // but is the last mode with it; row 6 is past the end either way.
    std::wstring const xLast = std::to_wstring(uModes);
    std::wstring const xPastOffset = std::to_wstring(uModes + 1);
    // The second mode carries the new mark and the first one the new levels, so a row shifted by
    // one in either command gives a different answer.
    m_xWorld.xNewModes = {uSecond};
    m_xWorld.xModesWithNewLevels = {auModes[0]};
    struct Case
    {
        bool bAnyPage;
        std::wstring xLine;
        std::wstring xPrinted;
        bool bResult;
    };
    // The "any" row itself answers differently in the two commands: IsGameModeNew 0 prints
    // nothing, while VisibilityNewLevels 0 prints 0, and neither fails. With the offset, row 2 is
    // the second mode and row 1 the first, which is where their marks turn up.
    Case const axCases[] = {
        {false, L"Frontend.Lobby.IsGameModeNew 0", L"0", true},
        {false, L"Frontend.Lobby.IsGameModeNew 1", L"1", true},
        {true, L"Frontend.Lobby.IsGameModeNew 0", L"", true},
        {true, L"Frontend.Lobby.IsGameModeNew 2", L"1", true},
        {false, L"Frontend.Lobby.IsGameModeNew " + xLast, L"", false},
        {true, L"Frontend.Lobby.IsGameModeNew " + xLast, L"0", true},
        {true, L"Frontend.Lobby.IsGameModeNew " + xPastOffset, L"", false},
        {false, L"Frontend.Lobby.IsGameModeNew -1", L"", false},
        {false, L"Frontend.Lobby.IsAnyGameModeNew", L"1", true},
        {false, L"Frontend.Lobby.VisibilityNewLevels 0", L"1", true},
        {true, L"Frontend.Lobby.VisibilityNewLevels 0", L"0", true},
        {true, L"Frontend.Lobby.VisibilityNewLevels 1", L"1", true},
        {true, L"Frontend.Lobby.VisibilityNewLevels " + xPastOffset, L"", false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bAnyPage = rxCase.bAnyPage;
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.xLine, &bResult), rxCase.xPrinted) << rxCase.xLine << " any row " << rxCase.bAnyPage;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.xLine << " any row " << rxCase.bAnyPage;
    }

    // Row 0 with the offset is the "any" row: clearing it clears no mode.
    m_xWorld.bAnyPage = true;
    Run(L"Frontend.Lobby.ClearNewGameMode 0");
    EXPECT_EQ(Run(L"Frontend.Lobby.IsAnyGameModeNew"), L"1");
    // With the offset row 2 is the second mode, the only one marked, so clearing it leaves no new
    // mode at all.
    Run(L"Frontend.Lobby.ClearNewGameMode 2");
    EXPECT_EQ(Run(L"Frontend.Lobby.IsAnyGameModeNew"), L"0");
    bool bResult = true;
    Run(L"Frontend.Lobby.ClearNewGameMode " + xPastOffset, &bResult);
    EXPECT_FALSE(bResult);

    Run(L"Frontend.Lobby.PopulateGameModeIcon 0");
    Run(L"Frontend.Lobby.PopulateGameModeIcon 1");
    Run(L"Frontend.Lobby.PopulateGameModeIcon " + xPastOffset, &bResult);
    EXPECT_FALSE(bResult);
    m_xWorld.bAnyPage = false;
    Run(L"Frontend.Lobby.PopulateGameModeIcon 0");
    // Three icons from four calls: the row past the end fails before any icon is shown. The first
    // mode appears twice, once as row 1 with the offset and once as row 0 without it.
    EXPECT_EQ(m_xWorld.xIcons, (std::vector<unsigned int>{Lobby::kuAnyGameModeBlueprint, uFirst, uFirst}));
}

// The current mode's new mark depends on the selected row, while the matchmaking name and icon
// depend only on whether the search has a mode filter.
TEST_F(FrontEndLobby2, CurrentModeNewLevelsAndMatchmakingFollowTheAnyRowAndTheSearchFilter)
{
    m_xWorld.xModesWithNewLevels = {GAMEMODE_TEAM_DEATHMATCH};
    m_xWorld.xTexts[0x3ccb856au] = L"Any mode";
    std::wstring const xMode = ZT_GameMode_System::GetGameModeLocalisedName(GAMEMODE_TEAM_DEATHMATCH);
    unsigned int const uModeBlueprint = ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_TEAM_DEATHMATCH);
    EXPECT_EQ(Run(L"Frontend.Lobby.VisibilityCurrentGameModeNewLevels"), L"1");
    m_xWorld.bAnyPage = true;
    EXPECT_EQ(Run(L"Frontend.Lobby.VisibilityCurrentGameModeNewLevels"), L"0") << "the any row is selected";
    // Row 1 is a real mode once the "any" row is there, so the mark of the current mode shows
    // again.
    Run(L"Frontend.Lobby.GameModeIndex 1");
    EXPECT_EQ(Run(L"Frontend.Lobby.VisibilityCurrentGameModeNewLevels"), L"1");

    // A real mode is selected at this point, yet the text is the one for any mode, because the
    // search itself has no mode filter.
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateMatchmakingGameMode"), L"Any mode") << "no mode filter";
    Run(L"Frontend.Lobby.PopulateMatchmakingGameModeIcon");
    m_xWorld.bSearchMode = true;
    EXPECT_EQ(Run(L"Frontend.Lobby.PopulateMatchmakingGameMode"), xMode);
    Run(L"Frontend.Lobby.PopulateMatchmakingGameModeIcon");
    Run(L"Frontend.Lobby.PopulateCurrentGameModeIcon");
    // The first icon was shown before the filter was set and is therefore the "any" one; the
    // second follows the filter and the third the current mode.
    EXPECT_EQ(m_xWorld.xIcons, (std::vector<unsigned int>{Lobby::kuAnyGameModeBlueprint, uModeBlueprint, uModeBlueprint}));
}

// The continue toggle takes the saved campaign's mission and difficulty
// (the slot's own when it holds that mission), and switching back restores
// what was chosen before.
TEST_F(FrontEndLobby2, CoopContinueToggleFollowsTheSavedCampaignAndSwitchesBack)
{
    // The continue flag is held by the mission select page and is not part of this fixture's
    // reset, so it is set to a known state here and cleared again at the end.
    ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(false);
    unsigned int const uEasy = ZT_Settings::GetDifficultyBPHashFromIndex(1);
    unsigned int const uHard = ZT_Settings::GetDifficultyBPHashFromIndex(3);
    unsigned int const uStored = ZT_Settings::GetDifficultyBPHashFromIndex(2);
    m_xWorld.uMap = 0xA1u;
    m_xWorld.uDifficulty = uEasy;
    m_xWorld.uCoopMission = 0xA2u;
    m_xWorld.uStoredDifficulty = uStored;
    // The slot holds the same mission as the campaign but a different difficulty, so the test can
    // tell the slot's value, index 3, from the stored one, index 2.
    m_xWorld.bSlot = true;
    m_xWorld.uSlotMission = 0xA2u;
    m_xWorld.uSlotDifficulty = uHard;
    m_xWorld.bDownloadable = true;

    Run(L"Frontend.Lobby.ToggleCoopContinueCampaign");
    EXPECT_TRUE(ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop());
    // The mission and difficulty chosen before the toggle are kept in the cache, since they are
    // what switching off has to bring back.
    EXPECT_EQ(Lobby::GetCachedMissionHash(), 0xA1u);
    EXPECT_EQ(Lobby::GetCachedDifficultyHash(), uEasy);
    EXPECT_EQ(m_xWorld.iLoadoutsTaken, 1) << "the slot holds the campaign's mission";
    EXPECT_EQ(m_xWorld.iCheckpointClears, 0);
    EXPECT_EQ(m_xWorld.xDifficulties, std::vector<unsigned int>{uHard});
    EXPECT_EQ(ZT_FrontEnd_Coop::GetDifficultyIndex(), 3);
    EXPECT_EQ(m_xWorld.xGroupings, std::vector<unsigned int>{2u});
    // Mission 0xA2 is at position 1 of the filter list, so that row is selected. The variable's
    // maximum is the last row, here 2 - 1 = 1.
    EXPECT_EQ(ZT_FrontEnd_Coop::GetMapIndex(), 1);
    EXPECT_EQ(m_xWorld.xMissions, std::vector<unsigned int>{0xA2u});
    ASSERT_EQ(m_xWorld.xBounds.size(), 1u);
    EXPECT_EQ(m_xWorld.xBounds[0], std::make_pair(std::wstring(L"Frontend.Coop.MapIndex"), 1));

    // Switching off: the cached mission and difficulty come back; a slot of
    // another mission clears the checkpoint.
    m_xWorld.bDownloadable = false;
    Run(L"Frontend.Lobby.ToggleCoopContinueCampaign");
    EXPECT_FALSE(ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop());
    // The mission coming back is 0xA1 while the slot still holds 0xA2, so the checkpoint is
    // cleared instead of the slot's loadout being taken.
    EXPECT_EQ(m_xWorld.iCheckpointClears, 1);
    EXPECT_EQ(m_xWorld.xDifficulties.back(), uEasy);
    EXPECT_EQ(ZT_FrontEnd_Coop::GetDifficultyIndex(), 1);
    // The grouping follows whether the mission is downloadable content: it was 2 with the flag set
    // and is 0 without it.
    EXPECT_EQ(m_xWorld.xGroupings.back(), 0u);
    EXPECT_EQ(ZT_FrontEnd_Coop::GetMapIndex(), 0);
    EXPECT_EQ(m_xWorld.xMissions.back(), 0xA1u);

    // No mission at all and an empty filter: the first row, nothing requested.
    m_xWorld.xFilterLevels.clear();
    Lobby::Test_Reset();
    Lobby::UpdatePostToggleCoopContinue(0, 0);
    EXPECT_EQ(ZT_FrontEnd_Coop::GetMapIndex(), 0);
    // The two requests are those of the two toggles; a mission hash of 0 adds none. With an empty
    // list the maximum is 0 - 1 = -1, while the row itself stays at 0.
    EXPECT_EQ(m_xWorld.xMissions.size(), 2u);
    EXPECT_EQ(m_xWorld.xBounds.back().second, -1);
    ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(false);
    ZT_FrontEnd_Coop::Test_Reset();
}

// The slot is loaded only in the co-op campaign mode, when there is a slot and the current mission
// is either unset or the slot's own. In every other case of the table the lobby game starts at
// once.
TEST_F(FrontEndLobby2, ContinueCoopCampaignLoadsTheSlotOnlyForItsMission)
{
    struct Case
    {
        unsigned int uMode;
        bool bSlot;
        unsigned int uCurrent;
        bool bLoads;
    } const axCases[] = {
        {Lobby::kuCoopCampaignMode, true, 0, true},
        {Lobby::kuCoopCampaignMode, true, 0xA2u, true},
        {Lobby::kuCoopCampaignMode, true, 0xA1u, false},
        {Lobby::kuCoopCampaignMode, false, 0, false},
        {GAMEMODE_SURVIVAL, true, 0, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uMode = rxCase.uMode;
        m_xWorld.bSlot = rxCase.bSlot;
        m_xWorld.uSlotMission = 0xA2u;
        m_xWorld.uCoopMission = rxCase.uCurrent;
        // The fake lives for the whole test, so its counters and the box list are cleared for each
        // row.
        m_xWorld.iSlotLoads = m_xWorld.iGameStarts = 0;
        m_xWorld.xBoxes.clear();
        Run(L"Frontend.Lobby.ContinueCoopCampaign");
        EXPECT_EQ(m_xWorld.iSlotLoads, rxCase.bLoads ? 1 : 0) << rxCase.uMode << " " << rxCase.uCurrent;
        // Loading and starting exclude each other here: the loading case opens its box and does
        // not start the game in the same call.
        EXPECT_EQ(m_xWorld.iGameStarts, rxCase.bLoads ? 0 : 1) << rxCase.uMode << " " << rxCase.uCurrent;
        EXPECT_EQ(m_xWorld.xBoxes, rxCase.bLoads ? std::vector<unsigned int>{Lobby::kuLoadingCampaignText} : std::vector<unsigned int>{});
    }
}

// The fixture's fake only records the text of a box, so this test calls the default neighbours
// directly to reach the real message box system.
TEST_F(FrontEndLobby2, TheLoadingBoxIsAGenericBoxOfTheMenuText)
{
    using Boxes = Tolva_GUIMenu_MessageBox_System;
    // The list of active boxes is shared, so it is emptied first; otherwise the count of one and
    // front() below could refer to another box.
    Boxes::Test_Reset();
    ZT_FrontEnd_Lobby2_Neighbours xDefault;
    xDefault.OpenMenuMessageBox(Lobby::kuLoadingCampaignText, 128, 1);
    ASSERT_EQ(Boxes::GetActiveList().size(), 1u);
    Tolva_GUIMenu_MessageBox const& rxBox = *Boxes::GetActiveList().front();
    // The second argument, 128, arrives as the flags and the third, 1, as the priority.
    EXPECT_EQ(rxBox.GetFlags(), 128u);
    EXPECT_EQ(rxBox.GetPriority(), 1);
    EXPECT_EQ(rxBox.GetTextId(), Lobby::kuLoadingCampaignText);
    EXPECT_EQ(rxBox.GetTextPage(), 0x0033155Fu); // "Menu"
    Boxes::CloseAllMessageBoxes();
    EXPECT_TRUE(Boxes::GetActiveList().empty());
    Boxes::Test_Reset();
}

TEST_F(FrontEndLobby2, InitialiseCachesTheMapAndDifficultyAndShutdownCancelsMatchmaking)
{
    m_xWorld.uMap = 0xA1u;
    m_xWorld.uDifficulty = 0xD1u;
    Run(L"Frontend.Lobby.Initialise");
    EXPECT_EQ(m_xWorld.iLogicStarts, 1);
    EXPECT_EQ(Lobby::GetCachedMissionHash(), 0xA1u);
    EXPECT_EQ(Lobby::GetCachedDifficultyHash(), 0xD1u);
    // Shutdown always stops the lobby logic but cancels matchmaking only while it is active, which
    // is why it is run once with and once without it.
    Run(L"Frontend.Lobby.Shutdown");
    EXPECT_EQ(m_xWorld.iLogicShutdowns, 1);
    EXPECT_EQ(m_xWorld.iMatchmakingCancels, 0) << "no matchmaking to cancel";
    m_xWorld.bMatchmaking = true;
    Run(L"Frontend.Lobby.Shutdown");
    EXPECT_EQ(m_xWorld.iMatchmakingCancels, 1);
    EXPECT_EQ(Lobby::GetCachedMissionHash(), 0xA1u) << "the cache lasts until the next initialise";
}

// The request is the local player's team plus one, modulo the number of teams: with two teams,
// team 1 gives 2 % 2 = 0. With zero teams the remainder is left out, and team 3 gives 4.
TEST_F(FrontEndLobby2, RequestChangeTeamMovesTheLocalPlayerToTheNextTeam)
{
    struct Case
    {
        unsigned int uTeams;
        unsigned int uTeam;
        bool bLocal;
        std::vector<unsigned int> xRequests;
    } const axCases[] = {
        {2, 1, true, {0u}},  // wraps back to the first team
        {2, 0, true, {1u}},
        {0, 3, true, {4u}},  // no teams: no remainder by zero
        {2, 0, false, {}},   // no local player
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.uTeams = rxCase.uTeams;
        // The local player is second in the list, behind another on team 0, so the request has to
        // follow the local flag and not the first entry.
        m_xWorld.xPlayers = {MakePlayer(1, 0, 0), MakePlayer(2, rxCase.uTeam, 0, rxCase.bLocal)};
        m_xWorld.xTeamRequests.clear();
        Run(L"Frontend.Lobby.RequestChangeTeam");
        EXPECT_EQ(m_xWorld.xTeamRequests, rxCase.xRequests) << rxCase.uTeams << " " << rxCase.uTeam;
    }
    // The last row left no local player in the list, and now the lobby is missing as well; the
    // command must still run without a request.
    m_xWorld.bLobby = false;
    m_xWorld.xTeamRequests.clear();
    Run(L"Frontend.Lobby.RequestChangeTeam");
    EXPECT_TRUE(m_xWorld.xTeamRequests.empty());
}

// The leave box names what is being left and leaves it on OK; with nothing
// to leave it neither opens nor stays open.
TEST_F(FrontEndLobby2, LeaveBoxFollowsWhatIsBeingLeft)
{
    struct Case
    {
        bool bLobby;
        bool bMatchmaking;
        unsigned int uText;
        int iCancels;
        std::vector<int> xLeft;
    } const axCases[] = {
        {false, false, 0u, 0, {}},
        {true, false, Lobby::kuLeaveLobbyText, 0, {Lobby::kiLeaveReason}},
        {false, true, Lobby::kuLeaveMatchmakingText, 1, {}},
        {true, true, Lobby::kuLeaveMatchmakingText, 1, {Lobby::kiLeaveReason}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bLobby = rxCase.bLobby;
        m_xWorld.bMatchmaking = rxCase.bMatchmaking;
        m_xWorld.iLeaveBoxes = m_xWorld.iMatchmakingCancels = 0;
        m_xWorld.xLeft.clear();
        Run(L"Frontend.Lobby.Leave");
        EXPECT_EQ(m_xWorld.iLeaveBoxes, rxCase.uText ? 1 : 0) << rxCase.bLobby << rxCase.bMatchmaking;
        EXPECT_EQ(Lobby::GetLeaveBoxText(), rxCase.uText) << rxCase.bLobby << rxCase.bMatchmaking;
        // The confirm is called in the first row as well, where no box opened, to show that it has
        // nothing to cancel or leave then.
        Lobby::ConfirmLeave();
        EXPECT_EQ(m_xWorld.iMatchmakingCancels, rxCase.iCancels) << rxCase.bLobby << rxCase.bMatchmaking;
        EXPECT_EQ(m_xWorld.xLeft, rxCase.xLeft) << rxCase.bLobby << rxCase.bMatchmaking;
    }
}

// This runs without the fixture, on the real settings, front end and player profile. They are
// shared by the whole program, so each value is saved first and written back at the end.
TEST(FrontEndLobby2Map, TheCurrentMapInSinglePlayerIsTheSelectedLevelElseTheProfilesMission)
{
    bool const bSinglePlayer = ZT_Settings::s_bIsSinglePlayer;
    unsigned int const uLevel = ZT_Settings::s_xGame.m_uLevelHash;
    unsigned int const uSelected = ZT_FrontEnd::GetSelectedLevelHash();
    // This must be a copy and not a reference: the profile's settings are changed two lines
    // further down, and a reference would restore the changed values.
    ZT_GeneralGameSettings const xGeneral = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    ZT_Settings::s_xGame.m_uLevelHash = 0xA1u;
    // Three different hashes are in play, 0xA1 in the settings, 0xA2 selected and 0xA3 in the
    // profile, so each result shows which source was used.
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCurrentMission(ZT_Settings::GetGameMode(), 0xA3u);
    struct Case
    {
        bool bSinglePlayer;
        unsigned int uSelected;
        unsigned int uMap;
    } const axCases[] = {
        {false, 0xA2u, 0xA1u},
        {true, 0xA2u, 0xA2u},
        {true, 0u, 0xA3u},
    };
    ZT_FrontEnd_Lobby2_Neighbours const xDefault;
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSinglePlayer;
        ZT_FrontEnd::SetSelectedLevelHash(rxCase.uSelected);
        EXPECT_EQ(xDefault.GetCurrentMapHash(), rxCase.uMap) << rxCase.bSinglePlayer << " " << rxCase.uSelected;
    }
    ZT_Settings::s_bIsSinglePlayer = bSinglePlayer;
    ZT_Settings::s_xGame.m_uLevelHash = uLevel;
    ZT_FrontEnd::SetSelectedLevelHash(uSelected);
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = xGeneral;
}

TEST_F(FrontEndLobby2, EveryQueryAnswersWithoutALobby)
{
    // Uninstalls the fake that SetUp put in, while the console and its commands stay up. The
    // queries then go through the default neighbours with no lobby behind them.
    ZT_FrontEnd_Lobby2_Neighbours::Set(nullptr);
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszText;
        bool bResult;
    } const axCases[] = {
        {L"Frontend.Lobby.GetLocalPlayerTeam", L"", false},
        {L"Frontend.Lobby.GetPlayerName 0", L"", true},
        {L"Frontend.Lobby.TemplateLookupPlayerList 0", L"", false},
        {L"Frontend.Lobby.PopulateRankNumber 0", L"", true},
        {L"Frontend.Lobby.PopulateCountdownTime 0", L"", true},
        {L"Frontend.Lobby.VisibilityCountdownTime 0", L"0", true},
        {L"Frontend.Lobby.PopulateNumPlayersJoined", L"", false},
        {L"Frontend.Lobby.HasEnoughPlayersToStart", L"0", false},
        {L"Frontend.Lobby.CanReadyUp", L"1", true},
        {L"Frontend.Lobby.IsPlayerConnecting 0", L"0", true},
        {L"Frontend.Lobby.OverwatchRoleType", L"0", true},
        {L"Frontend.Lobby.PopulateCurrentDifficultyDescription", L"", true},
        {L"Frontend.Lobby.PopulateMatchmakingGameMode", L"", true},
        {L"Frontend.Lobby.PopulateGameModeIcon 99", L"", false},
        {L"Frontend.Lobby.Leave", L"", true},
        {L"Frontend.Lobby.ContinueCoopCampaign", L"", true},
    };
    for (Case const& rxCase : axCases)
    {
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszText) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
}
TEST(ZT_FrontEndLobby2Test, AnInvitationOfTheLinkManagerIsALobbyRequestForThePages)
{
    // The pending invitation is shared state of the link manager, so it is cleared before the
    // first check and again at the end.
    Tolva_NetLinkManager::ClearInvitationPending();
    EXPECT_FALSE(Lobby::IsRequested());
    EXPECT_FALSE(ZT_FrontEnd_InGame_Neighbours::Get().IsLobbyRequested());
    Tolva_NetLinkManager::SetInvitationPending(TOLVA_NETLINK_TYPE_LAN);
    EXPECT_TRUE(Lobby::IsRequested());
    EXPECT_TRUE(ZT_FrontEnd_InGame_Neighbours::Get().IsLobbyRequested());
    // The in-game and leaderboard pages each ask through neighbours of their own, and one pending
    // invitation has to reach all of them.
    EXPECT_TRUE(ZT_FrontEnd_Leaderboards_Neighbours::Get().IsLobbyRequested());
    Tolva_NetLinkManager::ClearInvitationPending();
}

// The limit reaches a widget only if the page is loaded, the identifier matches and the widget is
// a plain list box. The test removes one of these conditions at a time.
TEST(ZT_FrontEndLobby2Test, PlayerListLimitReachesOnlyTheLobbysListBox)
{
    Tolva_GUIMenu_System::Reset();
    Lobby::LimitPlayerListSize(4); // no page: nothing
    auto* pxPage = new Tolva_GUIMenu_Menu_Page();
    pxPage->SetNameHash(Lobby::kuPlayerListPage);
    // The page gets the same value as its name hash and as its identifier, so it can be found by
    // either.
    pxPage->SetID(Lobby::kuPlayerListPage);
    ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
    auto* pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(Lobby::kuPlayerListBox);
    pxList->SetMaxAllowedEntries(8);
    pxPage->AddToThisContainer(pxList);
    // The carousel is built from the same list box class with another type value, so the class
    // alone would not tell the two apart.
    auto* pxCarousel = new Tolva_GUIMenu_Widget_ListBox(Tolva_GUIMenu_Root::kuTypeCarouselListBox);
    pxCarousel->SetID(0x1234);
    pxCarousel->SetMaxAllowedEntries(8);
    pxPage->AddToThisContainer(pxCarousel);
    Lobby::LimitPlayerListSize(4);
    EXPECT_EQ(4u, pxList->GetMaxAllowedEntries());
    EXPECT_EQ(8u, pxCarousel->GetMaxAllowedEntries());
    // The identifiers are now swapped around: the plain list box no longer matches and the
    // carousel does. Its limit stays 8 although 2 was asked for, so the type is checked as well as
    // the identifier.
    pxList->SetID(0x99);
    pxCarousel->SetID(Lobby::kuPlayerListBox);
    Lobby::LimitPlayerListSize(2);
    EXPECT_EQ(8u, pxCarousel->GetMaxAllowedEntries()) << "a carousel of that name is not the player list";
    Tolva_GUIMenu_System::Reset();
}
} // namespace zt_frontend_lobby2_test
