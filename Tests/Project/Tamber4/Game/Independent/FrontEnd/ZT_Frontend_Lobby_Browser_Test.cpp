// The lobby browser's search attributes, the game's column sorts, and the
// "LobbyBrowser." console names against a recording result list.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zt_frontend_lobby_browser_test
{
using Browser = ZT_Frontend_Lobby_Browser;
using Params = ZT_Lobby_Browser_SearchParameters;

// ComputeSearchAttributes answers in signed values, where -1 stands for no restriction. With the
// filters off, mode 4 and its preset both become -1 while the adversarial flag still passes
// through as 1. With them on, mode 17 and a preset hash of 0 also come out as -1, so each field
// can be left open on its own.
TEST(FrontEndLobbyBrowser, SearchAttributesFollowTheFilterSwitch)
{
    struct Case
    {
        bool bFilters;
        unsigned int uMode, uPreset;
        bool bAdversarial;
        int iMode, iPreset, iAdversarial;
    } const axCases[] = {
        {false, 4, 0x4070C36Du, true, -1, -1, 1}, // filters off: any mode, any preset
        {true, 4, 0x4070C36Du, true, 4, 0x4070C36D, 1},
        {true, 17, 0, false, -1, -1, 0},
        {true, 1, 0, false, 1, -1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Params xParams;
        xParams.bUseGameFilters = rxCase.bFilters;
        xParams.uGameMode = rxCase.uMode;
        xParams.uPresetHash = rxCase.uPreset;
        xParams.bAdversarial = rxCase.bAdversarial;
        Browser::SearchAttributes const xAttrs = Browser::ComputeSearchAttributes(xParams);
        EXPECT_EQ(xAttrs.iGameMode, rxCase.iMode) << rxCase.uMode;
        EXPECT_EQ(xAttrs.iPreset, rxCase.iPreset) << rxCase.uMode;
        EXPECT_EQ(xAttrs.iAdversarial, rxCase.iAdversarial) << rxCase.uMode;
    }
    // Two default parameter sets compare equal and a differing preset hash alone makes them
    // unequal, so the comparison must cover that field. ResetModeSpecificParameters has to put the
    // hash back to its default for the sets to match again.
    Params xA, xB;
    EXPECT_FALSE(xA != xB);
    xB.uPresetHash = 3;
    EXPECT_TRUE(xA != xB);
    xB.ResetModeSpecificParameters();
    EXPECT_FALSE(xA != xB);
    // An unsupported mode still has a printable name, while a column index of 13, one past the
    // last valid index 12, gives a null pointer that must be tested before use.
    EXPECT_STREQ(Browser::GetModeName(2), "Invalid");
    EXPECT_FALSE(Browser::IsModeSupported(2));
    EXPECT_STREQ(Browser::GetColumnName(3), "Ping_Raw");
    EXPECT_EQ(Browser::GetColumnName(13), nullptr);
}

// The sorts give a negative, zero or positive int. Subtracting the unsigned values instead would
// go wrong here: 0 - 0x80000001 is 0x7FFFFFFF, a positive int, which would place the low entry
// after the high one. For the difficulties 0 - 0xFFFFFFFF is 1, wrong in the same way.
TEST(FrontEndLobbyBrowser, SortsCompareRemoteValuesWithoutOverflow)
{
    ZT_Lobby_Browser_Entry xLow, xHigh;
    xLow.uGameMode = 0;
    xHigh.uGameMode = 0x80000001u; // a subtraction would wrap to a "smaller" value
    xLow.uDifficultySort = 0;
    xHigh.uDifficultySort = 0xFFFFFFFFu;
    EXPECT_LT(Browser::Sort_GameMode(xLow, xHigh), 0);
    EXPECT_GT(Browser::Sort_GameMode(xHigh, xLow), 0);
    EXPECT_LT(Browser::Sort_Difficulty(xLow, xHigh), 0);
    EXPECT_EQ(Browser::Sort_Difficulty(xHigh, xHigh), 0);

    // A null name counts as an empty one, so it equals L"" and sorts before L"A". Case is ignored,
    // and a name that is the start of a longer one comes first.
    struct Case
    {
        wchar_t const* wszA;
        wchar_t const* wszB;
        int iSign;
    } const axCases[] = {{L"Docks", L"dOCKS", 0}, {nullptr, L"", 0}, {L"", L"A", -1}, {L"A", nullptr, 1}, {L"Alpha", L"beta", -1}, {L"Docks2", L"Docks", 1}};
    for (Case const& rxCase : axCases)
    {
        int const iOrder = Browser::CompareNamesNoCase(rxCase.wszA, rxCase.wszB);
        // The size of the result is left open and its sign alone is compared: this expression
        // turns any positive order into 1 and any negative one into -1.
        EXPECT_EQ((iOrder > 0) - (iOrder < 0), rxCase.iSign);
    }
    // A whole list sorts into one order (a strict weak order).
    std::vector<ZT_Lobby_Browser_Entry> xEntries(6);
    // Mode 4 appears twice so that equal keys are sorted too, and two values have the top bit set.
    // Compared as signed numbers, 0x80000000 would come first and 16 last, which the checks on
    // both ends of the list would catch.
    unsigned int const auModes[] = {0xFFFFFFFFu, 4, 0x80000000u, 0, 16, 4};
    for (unsigned int u = 0; u < 6; ++u)
        xEntries[u].uGameMode = auModes[u];
    // std::sort needs a less-than test, so the three-way result is compared with 0. Equal modes
    // then give false in both directions, as a strict weak order demands.
    std::sort(xEntries.begin(), xEntries.end(),
              [](ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB) { return Browser::Sort_GameMode(rxA, rxB) < 0; });
    EXPECT_EQ(xEntries.front().uGameMode, 0u);
    EXPECT_EQ(xEntries.back().uGameMode, 0xFFFFFFFFu);
}

// CollectBrowser is a plain function with no object to write to, so the printed text gathers in
// this global. Run empties it before each command.
std::wstring g_xBrowserOutput;
// The engine's half: the browser the lobby system makes, its columns, its
// mode switch and the search filters it applies, and a found lobby read back.
class FrontEndLobbyBrowserEngine : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // These calls act on static state that outlives a test. It is reset before each test, against
    // what an earlier one left, and after it, so that a changed game mode or search filter does
    // not reach the next.
    static void Reset()
    {
        Tolva_Lobby_Browser::Test_Reset();
        Browser::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_Lobby_SearchFilters::SetAllFromDefaults();
    }
    // Reads back the attributes that the browser has applied to the lobby search. The middle value
    // follows the adversarial setting, 1 for it and 0 for co-op, and a -1 leaves its attribute
    // unrestricted.
    static std::vector<int> Attributes()
    {
        return {ZT_Lobby_SearchFilters::GetAttrib(1), ZT_Lobby_SearchFilters::GetAttrib(3), ZT_Lobby_SearchFilters::GetAttrib(4)};
    }
};

TEST_F(FrontEndLobbyBrowserEngine, TheGamesBrowserHasItsThirteenColumnsSortedByPing)
{
    Tolva_Lobby_Browser::Initialise();
    Tolva_Lobby_Browser* const pxBrowser = Tolva_Lobby_Browser::GetInstance();
    ASSERT_NE(pxBrowser, nullptr);
    ASSERT_EQ(pxBrowser->GetNumColumns(), Browser::kuColumns);
    for (unsigned int u = 0; u < Browser::kuColumns; ++u)
    {
        // The column names are wide and GetColumnName's are narrow, so each character is cast down
        // before comparing. The cast keeps the value of ASCII characters, which is enough for
        // names such as Ping_Raw.
        std::string szName;
        for (wchar_t const* pwc = pxBrowser->GetColumn(u)->m_wszName; *pwc; ++pwc)
            szName += static_cast<char>(*pwc);
        EXPECT_EQ(szName, Browser::GetColumnName(u));
        // Each column must bring a compare function, since any of them may become the sort column.
        EXPECT_NE(pxBrowser->GetColumn(u)->m_pxCompare, nullptr) << u;
    }
    // Column 3 is the one named Ping_Raw. It is the sort column straight after Initialise, without
    // any call that selects it.
    EXPECT_EQ(Tolva_Lobby_Browser::GetSortColumn(), pxBrowser->GetColumn(3));
    // A second browser made after the first is gone does not sort by the first's column.
    Tolva_Lobby_Browser::Shutdown();
    // The sort column is held as a pointer and not as an index, so Shutdown has to null it and the
    // next Initialise has to point it at the new instance's own column 3.
    EXPECT_EQ(Tolva_Lobby_Browser::GetSortColumn(), nullptr);
    Tolva_Lobby_Browser::Initialise();
    EXPECT_EQ(Tolva_Lobby_Browser::GetSortColumn(), Tolva_Lobby_Browser::GetInstance()->GetColumn(3));
}

TEST_F(FrontEndLobbyBrowserEngine, InitialisingTakesTheGamesModeAndSwitchingModesStartsOver)
{
    // The mode is set before OnInit because OnInit derives both the browser's mode and the search
    // filter's game mode from it.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    Browser xBrowser;
    xBrowser.OnInit();
    EXPECT_EQ(xBrowser.GetMode(), Tolva_Lobby_Browser::MODE_AMP);
    EXPECT_EQ(Browser::GetSearchFilters().uGameMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    // The filters hold team deathmatch at this point, yet the mode attribute is -1: a stored
    // filter value does not narrow the search until the switch is on.
    EXPECT_EQ(Attributes(), (std::vector<int>{-1, 1, -1})) << "the filter switch is off";
    // One switch to co-op has several effects: the settings' game mode becomes campaign, the
    // adversarial flag drops, and the filter's game mode goes back to any. The search attributes
    // are applied again as well, so the middle one turns to 0.
    xBrowser.SetMode(Tolva_Lobby_Browser::MODE_COOP);
    EXPECT_EQ(ZT_Settings::GetGameMode(), static_cast<unsigned int>(GAMEMODE_CAMPAIGN));
    EXPECT_FALSE(Browser::GetSearchFilters().bAdversarial);
    EXPECT_EQ(Browser::GetSearchFilters().uGameMode, ZT_Lobby_Browser_SearchParameters::kuAnyGameMode);
    EXPECT_EQ(Attributes(), (std::vector<int>{-1, 0, -1}));
    // Going back must work in the other direction too, moving the settings from campaign to team
    // deathmatch and the adversarial attribute from 0 to 1.
    xBrowser.SetMode(Tolva_Lobby_Browser::MODE_AMP);
    EXPECT_EQ(ZT_Settings::GetGameMode(), static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    EXPECT_EQ(Attributes(), (std::vector<int>{-1, 1, -1}));
    xBrowser.OnDeinit();
}

TEST_F(FrontEndLobbyBrowserEngine, AFoundLobbyIsReadAsTheLobbyLayerWroteIt)
{
    Tolva_Lobby_ListEntry xEntry;
    xEntry.xAttributes.auValues[1] = GAMEMODE_TEAM_DEATHMATCH;
    xEntry.xAttributes.auValues[2] = 0xA1u;
    // The reader and the lobby layer must agree on this layout: byte 0 is the time limit in
    // minutes, byte 3 the respawn time in seconds, bytes 4 to 7 the score limit, bytes 12 to 15
    // the option flags and byte 16 the difficulty. Moving a field on one side alone would make
    // found lobbies show wrong rules.
    unsigned char* const pucBytes = xEntry.xAttributes.aucBinaryData;
    pucBytes[0] = 15;
    pucBytes[3] = 7;
    // The word is little-endian: byte 4 gives bits 0 to 7 and byte 6 gives bits 16 to 23, so 0x10
    // and 0x02 read as 0x10 + 0x20000.
    pucBytes[4] = 0x10;   // score limit 0x00020010
    pucBytes[6] = 0x02;
    // Byte 14 is the third byte of the word at 12 and holds bits 16 to 23, so 0x20, its bit 5, is
    // bit 16 + 5 = 21 of the flags.
    pucBytes[14] = 0x20;  // word 12: bit 21
    pucBytes[16] = 3;
    ZT_Lobby_Browser_Result const xResult = Browser::ReadResult(xEntry);
    EXPECT_EQ(xResult.uGameMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    EXPECT_EQ(xResult.uMapHash, 0xA1u);
    EXPECT_EQ(xResult.uTimeLimitMins, 15u);
    EXPECT_EQ(xResult.uRespawnSecs, 7u);
    EXPECT_EQ(xResult.uScoreLimit, 0x00020010u);
    EXPECT_EQ(xResult.uOptionFlags, Browser::kuFriendlyFireBit);
    EXPECT_EQ(Browser::ReadEntry(xEntry).uDifficultySort, 3u);
    // A mode no rules know and a map no level has print nothing.
    xEntry.xAttributes.auValues[1] = 0xFFFFFFFFu;
    Browser xBrowser;
    // The column functions answer with an empty string and not with null. The difficulty is empty
    // as well although byte 16 still holds 3, because the entry's mode is now unknown.
    EXPECT_STREQ(xBrowser.Column_GameMode(xEntry), L"");
    EXPECT_STREQ(xBrowser.Column_MissionName(xEntry), L"");
    EXPECT_STREQ(xBrowser.Column_Difficulty(xEntry), L"");
}

// Appending keeps the whole text of a command that prints in more than one call.
void CollectBrowser(wchar_t const* wszText) { g_xBrowserOutput += wszText; }

// Takes the place of the live lobby browser and menus: rows come from a map that the test fills,
// and each request to show an icon, an image or a page is recorded in order.
struct BrowserWorld : ZT_Frontend_Lobby_Browser_Neighbours
{
    std::map<unsigned int, ZT_Lobby_Browser_Result> xRows;
    std::vector<unsigned int> xIcons, xImages, xPages;
    // CreateGame reads this through GetGameMode to choose its page, so a test can change it
    // between two commands.
    unsigned int uMode = GAMEMODE_TEAM_DEATHMATCH;
    bool GetResult(unsigned int uRow, ZT_Lobby_Browser_Result& rxOut) const override
    {
        // A row that is not in the map answers false and leaves rxOut untouched. find is used
        // because operator[] would add an empty row and make each query succeed.
        auto const it = xRows.find(uRow);
        if (it == xRows.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool ShowGameModeIcon(unsigned int uBlueprint) override
    {
        xIcons.push_back(uBlueprint);
        return true;
    }
    bool ShowLevelLoadingImage(unsigned int uLevel) override
    {
        xImages.push_back(uLevel);
        // Answers as a level without an image does. PopulateGameImage still reports true for such
        // a row, so its result tells whether the row exists and not whether an image was shown.
        return false;
    }
    unsigned int GetGameMode() const override { return uMode; }
    void OpenPage(unsigned int uPage) override { xPages.push_back(uPage); }
};

class FrontEndLobbyBrowserConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Browser::Test_Reset();
        // The fake goes in before any command can run, and the console is started before
        // AddCmdsAndVars, which registers the browser's names with it.
        ZT_Frontend_Lobby_Browser_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Browser::AddCmdsAndVars();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        // m_xWorld is a member of this fixture, so it is taken out of use here, before it is
        // destroyed.
        ZT_Frontend_Lobby_Browser_Neighbours::Set(nullptr);
        Browser::Test_Reset();
    }
    // Two answers come back from a command. Execute's return value must be true for each line,
    // even one that asks for a missing row, while the command's own result goes to pbResult and is
    // false for such a row.
    static std::wstring Run(std::wstring const& rxLine, bool* pbResult = nullptr)
    {
        g_xBrowserOutput.clear();
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxLine.c_str(), &bResult, &CollectBrowser)) << rxLine.c_str();
        if (pbResult)
            *pbResult = bResult;
        return g_xBrowserOutput;
    }
    BrowserWorld m_xWorld;
};

TEST_F(FrontEndLobbyBrowserConsole, RowQueriesPrintTheResultsLimitsAndFlags)
{
    ZT_Lobby_Browser_Result xRow;
    xRow.uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    xRow.uMapHash = 0xA1u;
    xRow.uTimeLimitMins = 15;
    xRow.uRespawnSecs = 7;
    xRow.uScoreLimit = 0;
    xRow.uOptionFlags = 1u << 21;
    m_xWorld.xRows[0] = xRow;
    // Row 1 reuses the same object, keeping mode, map and respawn time, and turns the rest around:
    // no time limit, a score limit, and each flag set except friendly fire. A query that tested
    // the wrong bit would print 1 for it.
    xRow.uTimeLimitMins = 0;
    xRow.uScoreLimit = 250;
    xRow.uOptionFlags = ~(1u << 21);
    m_xWorld.xRows[1] = xRow;
    // A limit of 0 means the rule is off, so the Enabled query prints 0 while the Population query
    // of the score still prints the number. The time limit is shown as minutes and seconds, 15
    // giving 15:00. A missing row prints nothing and answers false.
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszText;
        bool bResult;
    } const axCases[] = {
        {L"LobbyBrowser.ScoreLimitPopulation 0", L"0", true},
        {L"LobbyBrowser.ScoreLimitEnabled 0", L"0", true},
        {L"LobbyBrowser.TimeLimitPopulation 0", L"15:00", true},
        {L"LobbyBrowser.TimeLimitEnabled 0", L"1", true},
        {L"LobbyBrowser.RespawnTimePopulation 0", L"7", true},
        {L"LobbyBrowser.FriendlyFireEnabled 0", L"1", true},
        {L"LobbyBrowser.FriendlyFireEnabled 1", L"0", true},
        {L"LobbyBrowser.ScoreLimitPopulation 1", L"250", true},
        {L"LobbyBrowser.ScoreLimitEnabled 1", L"1", true},
        {L"LobbyBrowser.TimeLimitEnabled 1", L"0", true},
        {L"LobbyBrowser.ScoreLimitPopulation 2", L"", false},
        {L"LobbyBrowser.FriendlyFireEnabled -1", L"", false},
        {L"LobbyBrowser.PopulateGameImage 0", L"", true}, // the level has no image
        {L"LobbyBrowser.PopulateGameImage 2", L"", false},
        {L"LobbyBrowser.PopulateGameModeIcon 1", L"", true},
        {L"LobbyBrowser.PopulateGameModeIcon 5", L"", false},
    };
    for (Case const& rxCase : axCases)
    {
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszText) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    // One request of each kind is recorded although each command ran twice, because the missing
    // rows 2 and 5 must stop before the menus are touched. The image is asked for by the row's map
    // hash, the icon by the blueprint hash of its mode and not by the mode's number.
    EXPECT_EQ(m_xWorld.xImages, std::vector<unsigned int>{0xA1u});
    EXPECT_EQ(m_xWorld.xIcons, std::vector<unsigned int>{ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_TEAM_DEATHMATCH)});
}

// The mode is looked up when the command runs, not when it is registered: the same command opens
// the adversarial page first and the co-op page once the mode is survival.
TEST_F(FrontEndLobbyBrowserConsole, CreateGameOpensThePageOfTheModesKind)
{
    Run(L"LobbyBrowser.CreateGame");
    m_xWorld.uMode = GAMEMODE_SURVIVAL;
    Run(L"LobbyBrowser.CreateGame");
    EXPECT_EQ(m_xWorld.xPages, (std::vector<unsigned int>{Browser::kuCreateAdversarialPage, Browser::kuCreateCoopPage}));
}

// Pressing the filters button turns the filters on; cancelling the settings
// page puts the switch back as it was before.
TEST_F(FrontEndLobbyBrowserConsole, FilterSwitchAndItsTickRestoreOnCancel)
{
    Run(L"LobbyBrowser.OnGameFiltersPressed");
    EXPECT_TRUE(Browser::GetSearchFilters().bUseGameFilters);
    // The tick keeps the switch as it was before the press, here off. That remembered value is
    // what a cancel copies back.
    EXPECT_FALSE(Browser::GetGameModeFilterTick());
    // This is the route the settings page takes. It must reach the same tick that the browser
    // keeps, or cancelling there would leave the filters on.
    ZT_FrontEnd_ServerSettings_Neighbours::Get().RestoreBrowserGameModeTick();
    EXPECT_FALSE(Browser::GetSearchFilters().bUseGameFilters);

    // UseGameFilter sets both the switch and the tick, so the press that follows remembers a
    // switch that was already on and the restore leaves it on.
    Run(L"LobbyBrowser.UseGameFilter");
    EXPECT_TRUE(Browser::GetSearchFilters().bUseGameFilters);
    EXPECT_TRUE(ZT_FrontEnd_ServerSettings_Neighbours::Get().IsBrowserGameModeTicked());
    Run(L"LobbyBrowser.OnGameFiltersPressed");
    Browser::RestoreGameModeTick();
    EXPECT_TRUE(Browser::GetSearchFilters().bUseGameFilters) << "it was on before the filter page";

    Run(L"LobbyBrowser.ClearGameFilter");
    EXPECT_FALSE(Browser::GetSearchFilters().bUseGameFilters);
    EXPECT_FALSE(Browser::GetGameModeFilterTick());
    // UseGameFilters, with its final s, is the variable and not the command UseGameFilter. Writing
    // it changes the switch alone and leaves the tick off, so the two can differ.
    Run(L"LobbyBrowser.UseGameFilters 1");
    EXPECT_TRUE(Browser::GetSearchFilters().bUseGameFilters) << "the variable is the switch";
    EXPECT_FALSE(Browser::GetGameModeFilterTick());
}

TEST_F(FrontEndLobbyBrowserConsole, RowQueriesAnswerFalseWithoutABrowser)
{
    // The commands stay registered when the fake is withdrawn. Run still expects Execute to accept
    // the line, so the lack of a browser has to show as empty text and a false result.
    ZT_Frontend_Lobby_Browser_Neighbours::Set(nullptr);
    for (wchar_t const* wszLine : {L"LobbyBrowser.ScoreLimitPopulation 0", L"LobbyBrowser.TimeLimitPopulation 0", L"LobbyBrowser.PopulateGameModeIcon 0",
                                   L"LobbyBrowser.PopulateGameImage 0", L"LobbyBrowser.FriendlyFireEnabled 0"})
    {
        bool bResult = true;
        EXPECT_EQ(Run(wszLine, &bResult), L"") << wszLine;
        EXPECT_FALSE(bResult) << wszLine;
    }
}

TEST(FrontEndServerSettingsProfile, CustomValuesAreKeptPerModeInTheProfile)
{
    int aiValues[41] = {};
    // The values 0, 3, 6 up to 120 are all different, so a shifted, swapped or dropped entry shows
    // up in the comparison.
    for (int i = 0; i < 41; ++i)
        aiValues[i] = i * 3;
    // The profile is static and shared between tests, so its settings are copied by value first.
    // The getter returns a reference, and assigning the copy through it at the end undoes the
    // save.
    ZT_GeneralGameSettings const xBefore = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    ZT_FrontEnd_ServerSettings_Neighbours::Get().SavePlayerPresetData(GAMEMODE_TEAM_DEATHMATCH, aiValues);
    int const* const piSaved = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetPlayerPresetData(GAMEMODE_TEAM_DEATHMATCH);
    ASSERT_NE(piSaved, nullptr);
    EXPECT_TRUE(std::equal(aiValues, aiValues + 41, piSaved));
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = xBefore;
}
} // namespace zt_frontend_lobby_browser_test
