// The server-settings pages: stepping and wrapping the options, per-cent
// levels, the rows built from the catalogue, presets, host-only accept and
// the blocked lobby-attribute updates, against a recording world; the
// console names also answer with no lobby.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zt_frontend_server_settings_test
{
using SS = ZT_FrontEnd_ServerSettings;

// The console takes a plain function pointer for its output, which cannot carry state, so the text
// is gathered in a global. CollectSS appends, because a command may print in several pieces, and
// Run clears the text before each line.
std::wstring g_xSSOutput;
void CollectSS(wchar_t const* wszText) { g_xSSOutput += wszText; }

// Answers the pages from fields that the tests set directly and records what the pages ask for. By
// default there is no lobby, so a test that sets nothing runs as a player who may change the
// settings.
struct SSWorld : ZT_FrontEnd_ServerSettings_Neighbours
{
    bool bLobby = false;
    bool bHost = false;
    // Keeps each call in order, so a test can tell a block followed by a release from a single
    // call.
    std::vector<bool> xBlocks;
    int iUpdates = 0;
    std::vector<ZT_FrontEnd_OptionSource> xOptions;
    std::vector<ZT_FrontEnd_PresetSource> xPresets;

    bool HasLobby() const override { return bLobby; }
    bool IsLobbyHost() const override { return bHost; }
    void SetBlockAttributeUpdate(bool bBlock) override { xBlocks.push_back(bBlock); }
    void RequestAttributeUpdate() override { ++iUpdates; }
    void GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>& raxOut) const override { raxOut = xOptions; }
    void GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>& raxOut) const override { raxOut = xPresets; }
    std::map<std::pair<unsigned int, unsigned int>, std::wstring> xTexts;
    // The pointer leads into the map's own string, so it holds until that entry is changed or
    // removed; adding other texts does not move it. Null stands for a missing text, which the
    // pages print as a single space.
    wchar_t const* GetText(unsigned int uPage, unsigned int uText) const override
    {
        auto const it = xTexts.find({uPage, uText});
        return it == xTexts.end() ? nullptr : it->second.c_str();
    }

    // The lobby page, map vote, confirmation box and list boxes, recorded.
    bool bTicked = false;
    int iLobbyRow = -1;
    std::vector<unsigned int> xLobbyRowUpdates;
    int iTickRestores = 0;
    int iVoteRestarts = 0;
    std::vector<unsigned int> xValidatedModes;
    unsigned int uConfirmText = 0;
    // The callback is kept and not called, so a test can check the state before OK and then press
    // OK itself.
    void (*pfnConfirmOK)() = nullptr;
    std::vector<int> xFocusedPresetRows;
    bool bGameModeList = false;
    int iGameModeRow = 0;
    bool IsBrowserGameModeTicked() const override { return bTicked; }
    int GetLobbyGameModeRow() const override { return iLobbyRow; }
    void UpdateLobbyGameModeRow(unsigned int uMode) override { xLobbyRowUpdates.push_back(uMode); }
    void RestoreBrowserGameModeTick() override { ++iTickRestores; }
    void RestartActiveMapVote() override { ++iVoteRestarts; }
    void ValidateMapSelection(unsigned int uMode) override { xValidatedModes.push_back(uMode); }
    void OpenConfirmation(unsigned int uText, void (*pfnOnOK)()) override
    {
        uConfirmText = uText;
        pfnConfirmOK = pfnOnOK;
    }
    void FocusPresetRow(int iRow) override { xFocusedPresetRows.push_back(iRow); }
    bool GetGameModeListRow(int& riRow) const override
    {
        // The row is written even when there is no list box, so the caller has to go by the
        // returned bool.
        riRow = iGameModeRow;
        return bGameModeList;
    }
    void SetGameModeListRow(int iRow) override { iGameModeRow = iRow; }

    // Adds to the catalogue that GetOptionSources copies out. The validity mask has one bit for
    // each mode, and its default allows modes 0 to 16. Options must be added before Init, which
    // builds the rows.
    void AddOption(unsigned int uOption, int iCategory, bool bIntegral, unsigned int uValidity = 0x1ffffu)
    {
        ZT_FrontEnd_OptionSource xSource;
        xSource.xDefinition.uOption = uOption;
        xSource.xDefinition.iCategory = iCategory;
        xSource.xDefinition.bIntegral = bIntegral;
        xSource.uModeValidity = uValidity;
        xOptions.push_back(xSource);
    }
};

// Runs each test with m_xWorld as the pages' world and with the console commands registered. The
// world is handed over by pointer, so TearDown takes it away before the member is destroyed.
class FrontEndServerSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xSavedGame = ZT_Settings::s_xGame;
        SS::Test_Reset();
        ZT_FrontEnd_ServerSettings_Neighbours::Set(&m_xWorld);
        // The console has to be up before AddCommands can register the Frontend.ServerSettings
        // names that Run executes.
        Tolva_CommandConsole::EarlyInitialise();
        SS::AddCommands();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_Game_Settings::s_pfnApplyDefaultSettingsFromBP = nullptr;
        // The world is detached before the reset, so the reset does not call into it. The saved
        // game settings go back last, after the pages have finished with them.
        ZT_FrontEnd_ServerSettings_Neighbours::Set(nullptr);
        SS::Test_Reset();
        ZT_Settings::s_xGame = m_xSavedGame;
    }
    // Executes one console line and returns what it printed. There are two results: Execute itself
    // must return true, which is expected for every line, while bResult is the command's own
    // answer and may be false, for example for a row out of range.
    static std::wstring Run(std::wstring const& rxLine, bool* pbResult = nullptr)
    {
        g_xSSOutput.clear();
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxLine.c_str(), &bResult, &CollectSS)) << rxLine.c_str();
        if (pbResult)
            *pbResult = bResult;
        return g_xSSOutput;
    }
    SSWorld m_xWorld;
    ZT_Game_Settings m_xSavedGame;
};

// ---- Options ----------------------------------------------------------------------------

TEST_F(FrontEndServerSettings, IntegerOptionsStepAndWrapByTheirRanges)
{
    struct Case
    {
        unsigned int uMode;
        ZT_FRONTEND_SETTING uOption;
        int iFrom;
        bool bUp;
        unsigned int uTo;
    };
    // Team deathmatch steps option 0 by 5 within 0 to 200: 3 goes to 8, so values do not snap to
    // multiples of 5, and 200 goes up to 0. Last man standing runs from 2 to 20, so stepping down
    // from 2 gives 20. The range and step depend on the mode as well as the option.
    Case const axCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, 0, 200, true, 0},   {GAMEMODE_TEAM_DEATHMATCH, 0, 0, false, 200},  {GAMEMODE_TEAM_DEATHMATCH, 0, 3, true, 8},
        {GAMEMODE_LAST_MAN_STANDING, 0, 2, false, 20},   {GAMEMODE_LAST_MAN_STANDING, 0, 20, true, 2},    {6, 0, 19500, true, 20000},
        {11, 0, 50, true, 0},              {GAMEMODE_CAPTURE_THE_FLAG, 0, 100, true, 0},   {GAMEMODE_TEAM_DEATHMATCH, 1, 60, true, 0},
        {GAMEMODE_TEAM_DEATHMATCH, 1, 0, false, 60},   {GAMEMODE_TEAM_DEATHMATCH, 3, 3, true, 0},     {GAMEMODE_TEAM_DEATHMATCH, 4, 2, false, 30},
        {GAMEMODE_TEAM_DEATHMATCH, 4, 30, true, 2},    {GAMEMODE_TEAM_DEATHMATCH, 6, 10, true, 0},    {GAMEMODE_TEAM_DEATHMATCH, 40, 1, false, 10},
        {GAMEMODE_TEAM_DEATHMATCH, 40, 10, true, 1},   {GAMEMODE_TEAM_DEATHMATCH, 33, 150, true, 200}, {GAMEMODE_TEAM_DEATHMATCH, 34, 200, true, 50},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Game_Settings xSettings;
        xSettings.m_uGameMode = rxCase.uMode;
        // The start value passes through the setter. For option 33, 150 is stored as level 2, the
        // step makes it level 3, and the getter reads 200. Option 34 starts at 200, which is level
        // 3, and wraps to level 0, read as 50.
        SS::SetCurrentSettingValue(xSettings, rxCase.uOption, rxCase.iFrom);
        SS::StepSettingValue(xSettings, rxCase.uOption, rxCase.bUp);
        EXPECT_EQ(SS::GetSettingValue(xSettings, rxCase.uOption), rxCase.uTo)
            << "mode " << rxCase.uMode << " option " << rxCase.uOption << " from " << rxCase.iFrom;
    }
}

TEST_F(FrontEndServerSettings, SwitchesToggleAndOptionTwoAndOutOfRangeDoNothing)
{
    ZT_Game_Settings xSettings;
    xSettings.m_bFriendlyFire = false;
    SS::StepSettingValue(xSettings, 35, true);
    EXPECT_TRUE(xSettings.m_bFriendlyFire);
    EXPECT_EQ(SS::GetSettingValue(xSettings, 35), 1u);
    SS::SetCurrentSettingValue(xSettings, 35, 0);
    EXPECT_FALSE(xSettings.m_bFriendlyFire);

    // Copied after the switch changes above, so the loop at the end checks only that the calls on
    // options 2 and 41 left each option as it was.
    ZT_Game_Settings const xBefore = xSettings;
    SS::StepSettingValue(xSettings, 2, true);
    SS::SetCurrentSettingValue(xSettings, 2, 7);
    SS::SetCurrentSettingValue(xSettings, 41, 7);
    EXPECT_EQ(SS::GetSettingValue(xSettings, 2), 0u);
    EXPECT_EQ(SS::GetSettingValue(xSettings, 41), 0u);
    // Options 2 and 41 read as 0, but one past 41 reads as all ones, so the getter tells a number
    // out of range from an option that merely holds nothing.
    EXPECT_EQ(SS::GetSettingValue(xSettings, 42), 0xFFFFFFFFu);
    for (ZT_FRONTEND_SETTING uOption = 0; uOption < SS::kuOptions; ++uOption)
        EXPECT_EQ(SS::GetSettingValue(xSettings, uOption), SS::GetSettingValue(xBefore, uOption)) << uOption;
}

TEST_F(FrontEndServerSettings, PercentValuesBecomeLevels)
{
    struct Case
    {
        int iPercent;
        unsigned int uLevel;
        unsigned int uReads;
    };
    // Levels 0 to 3 read back as 50, 100, 150 and 200, and a percentage goes up to the next of
    // these: 120 becomes level 2 and reads 150, while 151 already needs level 3. Zero and negative
    // values do not become the lowest level but level 1, the normal 100.
    Case const axCases[] = {{120, 2, 150}, {151, 3, 200}, {150, 2, 150}, {100, 1, 100}, {51, 1, 100},
                            {50, 0, 50},   {0, 1, 100},   {-20, 1, 100}};
    for (Case const& rxCase : axCases)
    {
        ZT_Game_Settings xSettings;
        SS::SetCurrentSettingValue(xSettings, 33, rxCase.iPercent);
        EXPECT_EQ(xSettings.m_uPlayerHealth, rxCase.uLevel) << rxCase.iPercent;
        EXPECT_EQ(SS::GetSettingValue(xSettings, 33), rxCase.uReads) << rxCase.iPercent;
    }
    ZT_Game_Settings xOff;
    // Written straight into the field, past the setter, to get a level outside 0 to 3. The getter
    // answers 100 for it.
    xOff.m_uAmmoCount = 9;
    EXPECT_EQ(SS::GetSettingValue(xOff, 34), 100u);
}

// ---- Rows and presets ----------------------------------------------------------------------

TEST_F(FrontEndServerSettings, RowsGroupByCategoryWithHeadersAndModeValidity)
{
    // Options are added out of order on purpose. The expected rows show them grouped by category
    // and, within category 0, sorted by option number.
    m_xWorld.AddOption(35, 2, false);
    m_xWorld.AddOption(1, 0, true);
    m_xWorld.AddOption(0, 0, true);
    m_xWorld.AddOption(36, 2, false, 1u << GAMEMODE_CAPTURE_THE_FLAG); // not this mode
    m_xWorld.AddOption(37, 4, false);                     // never listed
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    SS::Init();
    std::vector<unsigned int> axOptions;
    for (ZT_FrontEnd_SettingDefinition const& rxRow : SS::GetCurrentRows())
        axOptions.push_back(rxRow.uOption);
    // Category 0 gives a header and options 0 and 1; category 2 gives a header and option 35.
    // Option 36 fails the mode mask and option 37 is in category 4, so neither brings in a row or
    // a header.
    EXPECT_EQ(axOptions, (std::vector<unsigned int>{41, 0, 1, 41, 35}));
    EXPECT_EQ(SS::GetCurrentRows()[0].uNameText, SS::kauCategoryTitles[0]);
    EXPECT_EQ(SS::GetCurrentRows()[3].uNameText, SS::kauCategoryTitles[2]);

    // Second list box starts at row 15: nothing there.
    bool bResult = true;
    Run(L"Frontend.ServerSettings.PopulateSettingListbox2.Value 0", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Run(L"Frontend.ServerSettings.SettingListbox1.EntryType 0"), L"1"); // header
    // A switch row prints 2 when on and 1 when off. The test does not set friendly fire itself, so
    // the expected text follows the value that Init copied from the game.
    EXPECT_EQ(Run(L"Frontend.ServerSettings.SettingListbox1.EntryType 4"),
              ZT_Settings::s_xGame.m_bFriendlyFire ? L"2" : L"1");

    // Texts: a missing one prints a space; options 0 and 1 at 0 show "no limit".
    m_xWorld.xTexts[{0x0033155Fu, SS::kauCategoryTitles[0]}] = L"General";
    m_xWorld.xTexts[{0x0033155Fu, 0x2cba4788u}] = L"None";
    // The commands read the working copy when they run, so changes made after Init show at once.
    // Row 1 is option 0, which at 0 prints the "no limit" text and entry type 3. Row 2 is option
    // 1, which at 25 prints the number and type 0.
    SS::GetWorkingCopy().m_uScoreLimit = 0;
    SS::GetWorkingCopy().m_uTimeLimitMins = 25;
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateSettingListbox1.Text 0"), L"General");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateSettingListbox1.Description 1"), L" ");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateSettingListbox1.Value 1"), L"None");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.SettingListbox1.EntryType 1"), L"3");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateSettingListbox1.Value 2"), L"25");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.SettingListbox1.EntryType 2"), L"0");
}

TEST_F(FrontEndServerSettings, PresetsSortByOrderAndApplyTheirValues)
{
    ZT_FrontEnd_PresetSource xLate;
    xLate.uHash = 0xB0u;
    xLate.iSortOrder = 5;
    // Holds one value of each sort: a percentage that becomes level 2, a plain score limit of 150,
    // and option 41, which is ignored.
    xLate.axValues = {{33, 120}, {0, 150}, {41, 3}};
    ZT_FrontEnd_PresetSource xEarly;
    xEarly.uHash = 0xA0u;
    xEarly.iSortOrder = 1;
    ZT_FrontEnd_PresetSource xOtherMode;
    xOtherMode.uHash = 0xC0u;
    xOtherMode.uModeValidity = 1u << GAMEMODE_CAPTURE_THE_FLAG;
    // The later preset comes first in the source list, so the order found below is the work of the
    // sort. The one for another mode is dropped, which leaves two.
    m_xWorld.xPresets = {xLate, xEarly, xOtherMode};
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_Settings::s_xGame.m_uPresetHash = 0xB0u;
    SS::Init();
    ASSERT_EQ(SS::GetCurrentPresets().size(), 2u);
    EXPECT_EQ(SS::GetCurrentPresets()[0].xSettings.m_uPresetHash, 0xA0u);
    // The selection follows the preset hash in s_xGame. 0xB0 was first in the source and is index
    // 1 after sorting, and its values are already in the working copy.
    EXPECT_EQ(SS::GetSelectedPreset(), 1);
    EXPECT_EQ(SS::GetWorkingCopy().m_uPlayerHealth, 2u);
    EXPECT_EQ(SS::GetSettingValue(SS::GetWorkingCopy(), 33), 150u);
    EXPECT_EQ(SS::GetWorkingCopy().m_uScoreLimit, 150u);
    EXPECT_EQ(Run(L"Frontend.ServerSettings.GetNumPresetsForSelectedGameMode"), L"2");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.IsPresetSelected 1"), L"1");
    bool bResult = true;
    // Index 2 is one past the last preset, so the commands fail. Index 0 is valid but has no name
    // text, so it prints a space.
    Run(L"Frontend.ServerSettings.IsPresetSelected 2", &bResult);
    EXPECT_FALSE(bResult);
    Run(L"Frontend.ServerSettings.PopulatePresets 2", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulatePresets 0"), L" ");
}

TEST_F(FrontEndServerSettings, DefaultPresetOfTheModeOverridesTheModeDefaults)
{
    ZT_FrontEnd_PresetSource xDefault;
    xDefault.uHash = 0xD0u;
    xDefault.bDefault = true;
    xDefault.uModeValidity = 1u << GAMEMODE_TEAM_DEATHMATCH;
    xDefault.axValues = {{1, 30}};
    m_xWorld.xPresets = {xDefault};
    ZT_Game_Settings xSettings;
    xSettings.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    xSettings.m_uTimeLimitMins = 20;
    // The update writes the mode's values first and the default preset's on top, so 20 becomes 30
    // and the preset's hash is stored with it.
    xSettings.UpdateGameModeBasedSettings();
    EXPECT_EQ(xSettings.m_uTimeLimitMins, 30u);
    EXPECT_EQ(xSettings.m_uPresetHash, 0xD0u);

    xSettings.m_uGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    xSettings.m_uTimeLimitMins = 20;
    // The preset's mask has only the team deathmatch bit, so its 30 minutes are not applied here.
    xSettings.UpdateGameModeBasedSettings();
    EXPECT_EQ(xSettings.m_uTimeLimitMins, 20u);
}

// ---- Host-only accept and blocked attribute updates -------------------------------------------

TEST_F(FrontEndServerSettings, OnlyHostOrNoLobbyAcceptsAndCancels)
{
    struct Case
    {
        bool bLobby;
        bool bHost;
        bool bChanges;
    };
    // No lobby and lobby host may both change the game's settings; a client in a lobby may not.
    Case const axCases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bLobby = rxCase.bLobby;
        m_xWorld.bHost = rxCase.bHost;
        ZT_Settings::s_xGame.m_uTimeLimitMins = 20;
        // Init takes the working copy from s_xGame and also remembers the settings for Cancel. The
        // 20 must therefore be in place before it runs.
        SS::Init();
        SS::GetWorkingCopy().m_uTimeLimitMins = 45;
        Run(L"Frontend.ServerSettings.OnAccept");
        EXPECT_EQ(ZT_Settings::s_xGame.m_uTimeLimitMins, rxCase.bChanges ? 45u : 20u) << rxCase.bLobby << rxCase.bHost;
        // 55 differs from both the opening value 20 and the edited 45, so the check after Cancel
        // shows which settings came back. For a client Cancel restores nothing and the 55 stays.
        ZT_Settings::s_xGame.m_uTimeLimitMins = 55;
        Run(L"Frontend.ServerSettings.Cancel");
        EXPECT_EQ(ZT_Settings::s_xGame.m_uTimeLimitMins, rxCase.bChanges ? 20u : 55u) << rxCase.bLobby << rxCase.bHost;
        // Closes the pages, so that the next case's Init takes a fresh copy of the settings.
        SS::DeInit();
    }
}

TEST_F(FrontEndServerSettings, AttributeUpdatesAreBlockedWhileOpen)
{
    Run(L"Frontend.ServerSettings.Init");
    EXPECT_TRUE(SS::IsInitialised());
    EXPECT_EQ(m_xWorld.xBlocks, (std::vector<bool>{true}));
    EXPECT_EQ(m_xWorld.iUpdates, 0);
    Run(L"Frontend.ServerSettings.DeInit");
    EXPECT_FALSE(SS::IsInitialised());
    EXPECT_EQ(m_xWorld.xBlocks, (std::vector<bool>{true, false}));
    // Opening only blocks; closing releases the block and asks for one update, so changes made
    // while the pages were open go out together. The world counts requests apart from blocks, so
    // their order on closing is not checked.
    EXPECT_EQ(m_xWorld.iUpdates, 1);
}

TEST_F(FrontEndServerSettings, ClientFollowsTheHostsPreset)
{
    ZT_FrontEnd_PresetSource xFirst;
    xFirst.uHash = 0xA0u;
    ZT_FrontEnd_PresetSource xHosts;
    xHosts.uHash = 0xB0u;
    xHosts.iSortOrder = 2;
    m_xWorld.xPresets = {xFirst, xHosts};
    // A lobby without bHost makes this player a client.
    m_xWorld.bLobby = true;
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_Settings::s_xGame.m_uPresetHash = 0xA0u;
    SS::Init();
    EXPECT_EQ(SS::GetSelectedPreset(), 0);

    ZT_Settings::s_xGame.m_uPresetHash = 0xB0u; // the host's settings arrive
    ZT_Settings::s_xGame.m_uTimeLimitMins = 35;
    // Takes s_xGame over into the working copy and finds the selected preset again by hash, so the
    // new settings must be in s_xGame before the call. 0xB0 moves the selection from 0 to 1.
    SS::ApplySettingsForClient();
    EXPECT_EQ(SS::GetSelectedPreset(), 1);
    EXPECT_EQ(SS::GetCachedPresetID(), 0xB0u);
    EXPECT_EQ(SS::GetWorkingCopy().m_uTimeLimitMins, 35u);
    EXPECT_FALSE(SS::OnAccept());
}

TEST_F(FrontEndServerSettings, QueriesAnswerWithoutALobbyOrCatalogue)
{
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    Run(L"Frontend.ServerSettings.Init");
    EXPECT_TRUE(SS::GetCurrentRows().empty());
    EXPECT_EQ(Run(L"Frontend.ServerSettings.GetNumPresetsForSelectedGameMode"), L"0");
    // With no rows and no presets even index 0 is out of range, in each list box. The negative
    // index must fail as well and not be used as a position.
    for (wchar_t const* wszLine : {L"Frontend.ServerSettings.PopulateSettingListbox1.Value 0",
                                   L"Frontend.ServerSettings.SettingListbox3.Template 0", L"Frontend.ServerSettings.IsCustomPreset 0",
                                   L"Frontend.ServerSettings.SettingListbox1.EntryType -5"})
    {
        bool bResult = true;
        Run(wszLine, &bResult);
        EXPECT_FALSE(bResult) << wszLine;
    }
    // No row is there to change. Run itself checks that the command is still accepted by the
    // console.
    Run(L"Frontend.ServerSettings.IncrementSetting.Listbox1");
    Run(L"Frontend.ServerSettings.AcceptLobbyName Night");
    EXPECT_EQ(std::wstring(SS::GetWorkingCopy().m_awcLobbyName), L"Night");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.IsTeamGame"), L"1");
}
// Does not use the fixture, so it has no recording world or console and must reset the settings
// and the working copy itself, both before and after.
TEST(ZT_FrontEndServerSettingsDifficulty, TheDifficultyPagesSetTheWorkingCopyAndAskNoLobbyWithoutOne)
{
    ZT_Settings::Test_Reset();
    ZT_FrontEnd_ServerSettings::SetGameSettings(ZT_Game_Settings());
    unsigned int const uGameBefore = ZT_Settings::s_xGame.m_xDifficulty.GetDifficultyHashID();
    unsigned int const uHard = ZT_Difficulty::IntToDifficulty(2);
    ZT_FrontEnd_SPMenus_Neighbours xWorld;
    xWorld.SetServerSettingsDifficulty(uHard);
    EXPECT_EQ(ZT_FrontEnd_ServerSettings::GetWorkingCopy().m_xDifficulty.GetDifficultyHashID(), uHard);
    // The request goes to a lobby, and there is none, so s_xGame keeps the difficulty read at the
    // start. Only the working copy was changed by the call before.
    xWorld.RequestLobbyDifficulty(uHard);
    EXPECT_EQ(ZT_Settings::s_xGame.m_xDifficulty.GetDifficultyHashID(), uGameBefore) << "no lobby: the game's own is left";
    ZT_FrontEnd_ServerSettings::SetGameSettings(ZT_Game_Settings());
    ZT_Settings::Test_Reset();
}
} // namespace zt_frontend_server_settings_test

namespace zt_frontend_server_settings_test
{
// Adds the saving of a custom preset to the recording. The array has one value for each of options
// 0 to 40, indexed by option number, so raiValues[1] is the time limit. The initial -1 shows that
// nothing has been saved.
struct SSCustomWorld : SSWorld
{
    int iSaves = 0;
    int iSavedTimeLimit = -1;
    int iLobbyUpdates = 0;
    void SavePlayerPresetData(unsigned int, int const (&raiValues)[41]) override
    {
        ++iSaves;
        iSavedTimeLimit = raiValues[1];
    }
    void UpdateLobbyAttributes() override { ++iLobbyUpdates; }
};

TEST_F(FrontEndServerSettings, CustomEditingWorksOnTheLastDataPresetAndAnyPresetSkipsPresets)
{
    SSCustomWorld xWorld;
    ZT_FrontEnd_PresetSource xFirst;
    xFirst.uHash = 0xA0u;
    ZT_FrontEnd_PresetSource xLast;
    xLast.uHash = 0xB0u;
    xLast.iSortOrder = 3;
    xWorld.xPresets = {xFirst, xLast};
    ZT_FrontEnd_ServerSettings_Neighbours::Set(&xWorld);
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_Settings::s_xGame.m_uPresetHash = 0xA0u;
    SS::Init();
    Run(L"Frontend.ServerSettings.OnBeginCustomChanges");
    // Custom changes are made on the last preset in sorted order, here index 1, although the game
    // was using the first.
    EXPECT_EQ(SS::GetSelectedPreset(), 1);
    SS::GetWorkingCopy().m_uTimeLimitMins = 40;
    // Accepting saves the values, updates the lobby attributes and keeps the edited 40 minutes in
    // the last preset's own settings. The selection then goes back to the preset used before,
    // index 0.
    Run(L"Frontend.ServerSettings.OnAcceptCustomChanges");
    EXPECT_EQ(xWorld.iSaves, 1);
    EXPECT_EQ(xWorld.iSavedTimeLimit, 40);
    EXPECT_EQ(xWorld.iLobbyUpdates, 1);
    EXPECT_EQ(SS::GetSelectedPreset(), 0);
    EXPECT_EQ(SS::GetCurrentPresets().back().xSettings.m_uTimeLimitMins, 40u);

    Run(L"Frontend.ServerSettings.ApplyAnyPreset");
    EXPECT_EQ(SS::GetSelectedPreset(), -1);
    EXPECT_EQ(ZT_Settings::s_xGame.m_uPresetHash, 0u);
    EXPECT_EQ(Run(L"Frontend.ServerSettings.IsUsingAnyPreset"), L"0"); // the browser's filter is off
    ZT_Game_Settings xSettings;
    // While any preset is in force, the index is ignored: the mode is still written but the hash
    // stays 0. After RemoveAnyPreset the same call with the same index takes preset 0xA0.
    SS::ApplyPresetSettingsFromIndex(xSettings, GAMEMODE_DEATHMATCH, 0);
    EXPECT_EQ(xSettings.m_uPresetHash, 0u);
    EXPECT_EQ(xSettings.m_uGameMode, static_cast<unsigned int>(GAMEMODE_DEATHMATCH));
    Run(L"Frontend.ServerSettings.RemoveAnyPreset");
    SS::ApplyPresetSettingsFromIndex(xSettings, GAMEMODE_DEATHMATCH, 0);
    EXPECT_EQ(xSettings.m_uPresetHash, 0xA0u);
    // The pages are closed while xWorld is still their world. It is a local object, so the
    // fixture's world must be put back before it goes out of scope.
    SS::DeInit();
    ZT_FrontEnd_ServerSettings_Neighbours::Set(&m_xWorld);
}
// ---- Game mode, applied queries, custom reset and the pages' neighbours ------------------------

TEST_F(FrontEndServerSettings, DeInitRestartsTheMapVoteOnlyWhenTheModeChangedAndCancelRestoresTheLobbyRow)
{
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    SS::Init();
    SS::DeInit();
    EXPECT_EQ(m_xWorld.iVoteRestarts, 0);
    // The map selection is validated at each closing, even when the mode is unchanged. Only the
    // restart of the vote depends on a change.
    EXPECT_EQ(m_xWorld.xValidatedModes, (std::vector<unsigned int>{GAMEMODE_TEAM_DEATHMATCH}));

    SS::Init();
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    // Cancel brings back the mode remembered by Init, and also restores the browser's tick and the
    // lobby row, so that the lists match the mode again.
    Run(L"Frontend.ServerSettings.Cancel");
    EXPECT_EQ(ZT_Settings::s_xGame.m_uGameMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    EXPECT_EQ(m_xWorld.iTickRestores, 1);
    EXPECT_EQ(m_xWorld.xLobbyRowUpdates, (std::vector<unsigned int>{GAMEMODE_TEAM_DEATHMATCH}));
    // Changed again after Cancel, because DeInit compares the mode at closing with the one at
    // Init. Without this line both would be team deathmatch and no vote would restart.
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    SS::DeInit();
    EXPECT_EQ(m_xWorld.iVoteRestarts, 1);
    EXPECT_EQ(m_xWorld.xValidatedModes.back(), static_cast<unsigned int>(GAMEMODE_CAPTURE_THE_FLAG));
}

TEST_F(FrontEndServerSettings, AppliedQueriesNeedTheBrowserTickAndMatchTheCachedRows)
{
    ZT_FrontEnd_PresetSource xFirst;
    xFirst.uHash = 0xA0u;
    ZT_FrontEnd_PresetSource xSecond;
    xSecond.uHash = 0xB0u;
    xSecond.iSortOrder = 1;
    m_xWorld.xPresets = {xFirst, xSecond};
    // Init reads this row and keeps it as the cached game-mode index, against which
    // IsGameModeApplied compares. It has to be set before Init.
    m_xWorld.iLobbyRow = 2;
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_Settings::s_xGame.m_uPresetHash = 0xB0u;
    SS::Init();
    EXPECT_EQ(SS::GetCachedPresetIndex(), 1);
    EXPECT_EQ(SS::GetCachedGameModeIndex(), 2);

    // Starts as true, so the check below shows that the command itself reported failure.
    bool bResult = true;
    EXPECT_EQ(Run(L"Frontend.ServerSettings.IsPresetApplied 1", &bResult), L"");
    EXPECT_FALSE(bResult) << "no browser tick";
    m_xWorld.bTicked = true;
    struct Case
    {
        wchar_t const* wszLine;
        bool bResult;
        wchar_t const* wszPrinted;
    };
    // A valid row that is not the applied one succeeds and prints 0; a row out of range fails and
    // prints nothing. Preset 2 is one past the two presets, and mode 17 is one past the last mode,
    // 16.
    Case const axCases[] = {
        {L"Frontend.ServerSettings.IsPresetApplied 1", true, L"1"},   {L"Frontend.ServerSettings.IsPresetApplied 0", true, L"0"},
        {L"Frontend.ServerSettings.IsPresetApplied 2", false, L""},   {L"Frontend.ServerSettings.IsPresetApplied -1", false, L""},
        {L"Frontend.ServerSettings.IsGameModeApplied 2", true, L"1"}, {L"Frontend.ServerSettings.IsGameModeApplied 0", true, L"0"},
        {L"Frontend.ServerSettings.IsGameModeApplied 17", false, L""},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszPrinted) << rxCase.wszLine;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.wszLine;
    }
    // Another mode in the working copy: the preset row no longer counts as applied.
    SS::GetWorkingCopy().m_uGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    EXPECT_EQ(Run(L"Frontend.ServerSettings.IsPresetApplied 1"), L"0");
}

TEST_F(FrontEndServerSettings, ResetCustomAsksFirstThenTakesTheFirstPresetUnderTheCustomHash)
{
    ZT_FrontEnd_PresetSource xFirst;
    xFirst.uHash = 0xA0u;
    xFirst.axValues = {{1, 45}};
    m_xWorld.xPresets = {xFirst};
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    SS::Init();
    SS::GetWorkingCopy().m_uTimeLimitMins = 10;
    // Differs from the mode in s_xGame, to show that the reset keeps the working copy's mode while
    // it replaces the other settings.
    SS::GetWorkingCopy().m_uGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    Run(L"Frontend.ServerSettings.ResetCustomToDefault");
    EXPECT_EQ(m_xWorld.uConfirmText, 0x577cbec8u);
    EXPECT_EQ(SS::GetWorkingCopy().m_uTimeLimitMins, 10u) << "nothing before OK";
    ASSERT_NE(m_xWorld.pfnConfirmOK, nullptr);
    m_xWorld.pfnConfirmOK();
    // OK copies the first preset, whose option 1 is 45, then puts the custom hash in place of
    // 0xA0. The result counts as the custom preset and not as the one it was copied from.
    EXPECT_EQ(SS::GetWorkingCopy().m_uTimeLimitMins, 45u);
    EXPECT_EQ(SS::GetWorkingCopy().m_uPresetHash, SS::kuCustomPresetHash);
    EXPECT_EQ(SS::GetWorkingCopy().m_uGameMode, static_cast<unsigned int>(GAMEMODE_CAPTURE_THE_FLAG));

    SS::DeInit();
    SS::GetWorkingCopy().m_uTimeLimitMins = 10;
    // The callback can still be called after the pages have closed. DeInit has emptied the
    // presets, so there is no first one to copy and the 10 stays.
    m_xWorld.pfnConfirmOK(); // no presets: nothing
    EXPECT_EQ(SS::GetWorkingCopy().m_uTimeLimitMins, 10u);
}

TEST_F(FrontEndServerSettings, GameModeStringsAndListSteps)
{
    ZT_FrontEnd_PresetSource xNamed;
    xNamed.uHash = 0xA0u;
    xNamed.uTextPage = 0x10u;
    xNamed.uNameText = 0x20u;
    m_xWorld.xPresets = {xNamed};
    m_xWorld.xTexts[{0x10u, 0x20u}] = L"Classic";
    m_xWorld.xTexts[{0x0033155Fu, 0xeb230d54u}] = L"Any";
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_Settings::s_xGame.m_uPresetHash = 0xA0u;
    SS::Init();
    std::wstring const xShort = ZT_GameMode_System::GetGameModeLocalisedNameShort(GAMEMODE_TEAM_DEATHMATCH);
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateGameModePresetString"), xShort + L" - Classic");
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateGameModeString"), xShort + L" - Any");
    // The string is built from s_xGame at each call and not from what Init found, so a hash that
    // matches no preset prints nothing, not even the mode's name.
    ZT_Settings::s_xGame.m_uPresetHash = 0xEEu;
    EXPECT_EQ(Run(L"Frontend.ServerSettings.PopulateGameModePresetString"), L"") << "no such preset: nothing";

    // With a null buffer and size 0 the call only returns the number of visible modes.
    int const iModes = static_cast<int>(ZT_GameMode_System::GetVisibleGameModes(nullptr, 0));
    // Needs at least two modes; with one, the first and last rows would be the same and the wrap
    // below would prove nothing.
    ASSERT_GT(iModes, 1);
    Run(L"Frontend.ServerSettings.IncrementGameMode");
    EXPECT_EQ(m_xWorld.iGameModeRow, 0) << "no list box: nothing";
    m_xWorld.bGameModeList = true;
    // Starting on the last row, one step up wraps to 0, and one step down from there returns to
    // the last row.
    m_xWorld.iGameModeRow = iModes - 1;
    Run(L"Frontend.ServerSettings.IncrementGameMode");
    EXPECT_EQ(m_xWorld.iGameModeRow, 0);
    Run(L"Frontend.ServerSettings.DecrementGameMode");
    EXPECT_EQ(m_xWorld.iGameModeRow, iModes - 1);
}

TEST_F(FrontEndServerSettings, PresetListIsFocusedOnAClientOrWithoutALobbyButNotOnTheHost)
{
    ZT_FrontEnd_PresetSource xFirst;
    xFirst.uHash = 0xA0u;
    m_xWorld.xPresets = {xFirst};
    struct Case
    {
        bool bLobby;
        bool bHost;
        bool bFocused;
    };
    // Only a host in a lobby does not get the preset list focused on opening.
    Case const axCases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bLobby = rxCase.bLobby;
        m_xWorld.bHost = rxCase.bHost;
        // One world serves all the cases, so the rows recorded by the case before are cleared.
        // Each Init then shows its own calls: row 0, the only preset, or none.
        m_xWorld.xFocusedPresetRows.clear();
        SS::Init();
        EXPECT_EQ(m_xWorld.xFocusedPresetRows, rxCase.bFocused ? std::vector<int>{0} : std::vector<int>{})
            << rxCase.bLobby << rxCase.bHost;
        SS::DeInit();
    }
}
} // namespace zt_frontend_server_settings_test
