// The create-lobby page: the game mode follows the page's selection, a map
// of the same visible name is kept across a mode change, indices are clamped
// to the new mode's levels and presets with the variables' bounds, and
// closing ends the server-settings state and a co-op continue choice that
// no longer applies.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby_Create.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zt_frontend_lobby_create_test
{
// Drives the create-lobby page through its console commands against a world that holds the game
// mode, the levels of a mode and their visible names. A test sets the selection variables, runs
// OnInit, OnUpdate and OnDeInit, then reads the mode and recorded bounds from the world and the
// indices from the page classes. Those classes keep static state, so the fixture resets them on
// both sides of a test. The multiplayer and co-op selections are separate variables, and the
// current game mode decides which pair the page follows.
struct CreateWorld : ZT_FrontEnd_Lobby_Create_Neighbours
{
    unsigned int uMode = GAMEMODE_TEAM_DEATHMATCH;
    // The mode index selects from this list: 0 is team deathmatch and 1 is capture the flag. Three
    // entries make the highest index 2.
    std::vector<unsigned int> xModes = {GAMEMODE_TEAM_DEATHMATCH, GAMEMODE_CAPTURE_THE_FLAG, 16};
    std::map<unsigned int, std::vector<unsigned int>> xLevels;
    std::map<unsigned int, unsigned int> xNames;
    std::map<std::wstring, int> xMaximums;
    bool bCanContinue = false;
    int iCoopRefreshes = 0;
    unsigned int GetGameMode() const override { return uMode; }
    void SetGameMode(unsigned int uNewMode) override { uMode = uNewMode; }
    std::vector<unsigned int> GetVisibleGameModes() const override { return xModes; }
    std::vector<unsigned int> GetLevels(unsigned int uOfMode) const override
    {
        auto const it = xLevels.find(uOfMode);
        // A mode with no entry has no levels. Using find keeps the query from adding an empty
        // entry to the map.
        return it == xLevels.end() ? std::vector<unsigned int>{} : it->second;
    }
    unsigned int GetLevelVisibleName(unsigned int uLevel) const override
    {
        auto const it = xNames.find(uLevel);
        // Zero means the level has no visible name.
        return it == xNames.end() ? 0u : it->second;
    }
    // The bound is only noted and no variable changes here, so an index that comes out clamped in
    // a test was clamped by the page's own code.
    void SetVariableMaximum(wchar_t const* wszName, int iMaximum) override { xMaximums[wszName] = iMaximum; }
    bool RefreshCanContinueCampaign() override { return bCanContinue; }
    // Counts the calls and ignores the arguments; the tests check how often the refresh happens.
    void UpdatePostToggleCoopContinue(unsigned int, unsigned int) override { ++iCoopRefreshes; }
    int GetWorkingCopyDifficultyIndex() const override { return 3; }
};

class FrontEndLobbyCreate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game settings are global. The copy is put back in TearDown so that changes made
        // through the page do not reach later tests.
        m_xSavedGame = ZT_Settings::s_xGame;
        ZT_FrontEnd_Multiplayer::Test_Reset();
        ZT_FrontEnd_Coop::Test_Reset();
        ZT_FrontEnd_ServerSettings::Test_Reset();
        ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(false);
        ZT_FrontEnd_Lobby_Create_Neighbours::Set(&m_xWorld);
        // The console must exist before the three classes below register their variables and
        // commands in it.
        Tolva_CommandConsole::EarlyInitialise();
        ZT_FrontEnd_Multiplayer::AddVariables();
        ZT_FrontEnd_Coop::AddVars();
        ZT_FrontEnd_Lobby_Create::AddCmdsAndVars();
        // Team deathmatch: levels 0xA1 ("Harbour"), 0xA2; capture the flag:
        // 0xB1, 0xB2 ("Harbour" again), 0xB3.
        m_xWorld.xLevels[GAMEMODE_TEAM_DEATHMATCH] = {0xA1u, 0xA2u};
        m_xWorld.xLevels[GAMEMODE_CAPTURE_THE_FLAG] = {0xB1u, 0xB2u, 0xB3u};
        // 0xA1 and 0xB2 share the name 0x100. That shared value is what lets the map survive a
        // change between the two modes.
        m_xWorld.xNames = {{0xA1u, 0x100u}, {0xA2u, 0x200u}, {0xB1u, 0x300u}, {0xB2u, 0x100u}, {0xB3u, 0x400u}};
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Lobby_Create_Neighbours::Set(nullptr);
        ZT_FrontEnd_ServerSettings::Test_Reset();
        ZT_FrontEnd_Multiplayer::Test_Reset();
        ZT_FrontEnd_Coop::Test_Reset();
        ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(false);
        ZT_Game_Settings::s_pfnApplyDefaultSettingsFromBP = nullptr;
        ZT_Settings::s_xGame = m_xSavedGame;
    }
    static void Run(wchar_t const* wszLine) { EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine)) << wszLine; }
    static void Set(wchar_t const* wszVariable, int iValue)
    {
        // Builds a console line such as "Frontend.MP.MapIndex 2", so values are set by the same
        // route as console input.
        Run((std::wstring(wszVariable) + L" " + std::to_wstring(iValue)).c_str());
    }
    CreateWorld m_xWorld;
    ZT_Game_Settings m_xSavedGame;
};

TEST_F(FrontEndLobbyCreate, AModeChangeKeepsTheMapOfTheSameNameOrClampsTheIndex)
{
    Run(L"Frontend.Create.OnInit");
    EXPECT_EQ(m_xWorld.xMaximums[L"Frontend.MP.GameModeIndex"], 2);
    // The difficulty is taken over from the world's working copy, which answers 3.
    EXPECT_EQ(ZT_FrontEnd_Coop::GetDifficultyIndex(), 3);
    Run(L"Frontend.Create.OnUpdate"); // the first update applies the selected mode
    EXPECT_EQ(m_xWorld.uMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    EXPECT_TRUE(ZT_FrontEnd_ServerSettings::IsInitialised());
    EXPECT_EQ(m_xWorld.xMaximums[L"Frontend.MP.MapIndex"], 1);
    // The bound is the count minus one, so an empty preset list gives -1. The index itself must
    // still stay at 0 and not follow the bound down.
    EXPECT_EQ(m_xWorld.xMaximums[L"Frontend.MP.PresetIndex"], -1) << "no presets";
    EXPECT_EQ(ZT_FrontEnd_Multiplayer::GetPresetIndex(), 0);

    // "Harbour" is level 0 of team deathmatch and level 1 of capture the flag.
    Set(L"Frontend.MP.MapIndex", 0);
    // Index 1 is capture the flag. The map index still points at 0xA1, whose name belongs to 0xB2
    // in the new mode, so the update must move it from 0 to 1.
    Set(L"Frontend.MP.GameModeIndex", 1);
    Run(L"Frontend.Create.OnUpdate");
    EXPECT_EQ(m_xWorld.uMode, static_cast<unsigned int>(GAMEMODE_CAPTURE_THE_FLAG));
    EXPECT_EQ(ZT_FrontEnd_Multiplayer::GetMapIndex(), 1);
    EXPECT_EQ(m_xWorld.xMaximums[L"Frontend.MP.MapIndex"], 2);

    // Level 2 has no namesake in team deathmatch: the index stays, clamped.
    Set(L"Frontend.MP.MapIndex", 2);
    Set(L"Frontend.MP.GameModeIndex", 0);
    Run(L"Frontend.Create.OnUpdate");
    EXPECT_EQ(m_xWorld.uMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    // 0xB3 is named 0x400, which no team deathmatch level has. Index 2 is then cut to 1, the last
    // of the two levels.
    EXPECT_EQ(ZT_FrontEnd_Multiplayer::GetMapIndex(), 1);

    // Nothing changed: the update does nothing.
    m_xWorld.uMode = GAMEMODE_CAPTURE_THE_FLAG;
    // The world's mode was changed behind the page's back. An update that applied the unchanged
    // selection again would switch it back to team deathmatch.
    Run(L"Frontend.Create.OnUpdate");
    EXPECT_EQ(m_xWorld.uMode, static_cast<unsigned int>(GAMEMODE_CAPTURE_THE_FLAG));
    Run(L"Frontend.Create.OnDeInit");
    EXPECT_FALSE(ZT_FrontEnd_ServerSettings::IsInitialised());
}

TEST_F(FrontEndLobbyCreate, TheCoopPathTakesItsOwnSelectionsAndTheContinueChoiceEndsOutsideTheCampaign)
{
    // With mode 16 current, the page reads the co-op variables in place of the multiplayer ones.
    m_xWorld.uMode = 16;
    m_xWorld.xModes = {GAMEMODE_SURVIVAL, 16};
    m_xWorld.xLevels[16] = {0xC1u, 0xC2u, 0xC3u};
    m_xWorld.bCanContinue = true;
    Set(L"Frontend.Coop.GameModeIndex", 1);
    // Out of range on purpose: the mode has three levels, so the update must bring 7 down to 2.
    Set(L"Frontend.Coop.MapIndex", 7);
    Run(L"Frontend.Create.OnInit");
    EXPECT_EQ(m_xWorld.xMaximums[L"Frontend.Coop.GameModeIndex"], 1);
    // Being able to continue the campaign turns the choice on during OnInit, with one refresh
    // there and a second one in OnUpdate.
    EXPECT_TRUE(ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop());
    EXPECT_EQ(m_xWorld.iCoopRefreshes, 1);
    Run(L"Frontend.Create.OnUpdate");
    EXPECT_EQ(m_xWorld.iCoopRefreshes, 2);
    EXPECT_EQ(ZT_FrontEnd_Coop::GetMapIndex(), 2) << "clamped to the campaign's three levels";
    EXPECT_EQ(m_xWorld.xMaximums[L"Frontend.Coop.MapIndex"], 2);

    Run(L"Frontend.Create.OnDeInit");
    EXPECT_TRUE(ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop()) << "still the campaign";
    // Only the mode differs between the two closings, so the mode at closing time decides whether
    // the continue choice is kept.
    m_xWorld.uMode = GAMEMODE_SURVIVAL;
    Run(L"Frontend.Create.OnDeInit");
    EXPECT_FALSE(ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop());
}
} // namespace zt_frontend_lobby_create_test
