/*
 * Checks the static state of ZT_Settings and the answers computed from it: percent settings,
 * difficulty lookups, mode queries, and the level and address strings. The tests write fields such
 * as s_xGame directly and then call the query that reads them, so within a test the later
 * expectations build on what earlier lines left set. A second fixture puts the command console on
 * top, so that the same state is read and written through text lines and the printed answer is
 * compared. Both fixtures reset the settings before and after a test, because the state is shared
 * by the whole process.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ZT_Settings_Test
{
class ZT_SettingsFixture : public testing::Test
{
protected:
    void SetUp() override { ZT_Settings::Test_Reset(); }
    void TearDown() override { ZT_Settings::Test_Reset(); }
};

// The setting is an index from 0 to 3 that stands for a multiplier. A multiplier between two steps
// takes the higher one, as 1.6 lies above 1.5 and gives 3, while zero and negative values give 1.
// NaN fails any ordered comparison and is expected at 0.
TEST_F(ZT_SettingsFixture, PercentSettings)
{
    struct Case
    {
        float fMultiplier;
        unsigned int uExpected;
    };
    // 0.5 is not above 0.5: index 0, whose multiplier it is.
    for (Case const& rxCase : {Case{-1.0f, 1}, Case{0.0f, 1}, Case{0.25f, 0}, Case{0.5f, 0}, Case{1.0f, 1}, Case{1.5f, 2},
                               Case{1.6f, 3}, Case{std::nanf(""), 0}})
        EXPECT_EQ(ZT_Settings::GetPercentSettingFromMultiplier(rxCase.fMultiplier), rxCase.uExpected) << rxCase.fMultiplier;
    // Turning an index into its multiplier and back must return the same index, so the step values
    // and the thresholds have to be changed together.
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(ZT_Settings::GetPercentSettingFromMultiplier(ZT_Settings::GetPercentSettingAsMultiplier(u)), u);
    EXPECT_EQ(ZT_Settings::GetPercentSettingAsMultiplier(0), 0.5f);
    EXPECT_EQ(ZT_Settings::GetPercentSettingAsMultiplier(3), 2.0f);
    // An index past the last setting gives the neutral multiplier 1.
    EXPECT_EQ(ZT_Settings::GetPercentSettingAsMultiplier(4), 1.0f);

    // Only adversarial games scale health.
    ZT_Settings::s_xGame.m_uPlayerHealth = 3;
    float fHealth = 10.0f;
    // Index 3 means twice the health, yet the value stays at 10 because the mode after a reset is
    // not an adversarial one. Once the mode is deathmatch, the same call gives 10 * 2.0 = 20.
    ZT_Settings::ApplyAMPPlayerHealthServerSettings(fHealth);
    EXPECT_EQ(fHealth, 10.0f);
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_DEATHMATCH;
    ZT_Settings::ApplyAMPPlayerHealthServerSettings(fHealth);
    EXPECT_EQ(fHealth, 20.0f);
}

TEST_F(ZT_SettingsFixture, DifficultyLookups)
{
    EXPECT_EQ(ZT_Settings::GetDifficultyBPHashFromIndex(2), ZT_Difficulty::kuHard);
    // An index past the last difficulty gives hash 0. In the other direction an unknown hash gives
    // index 0, which a caller cannot tell from the first difficulty.
    EXPECT_EQ(ZT_Settings::GetDifficultyBPHashFromIndex(5), 0u);
    EXPECT_EQ(ZT_Settings::GetDifficultyIndexFromBPHash(ZT_Difficulty::kuAuthenticPlus), 4u);
    EXPECT_EQ(ZT_Settings::GetDifficultyIndexFromBPHash(0x1234u), 0u);
    // Zero has a name text of its own, whereas the unknown hash 0x1234 gets 0, meaning no text.
    EXPECT_EQ(ZT_Settings::GetDifficultyNameLocalisedTextHash(0), 0x960526EFu);
    EXPECT_EQ(ZT_Settings::GetDifficultyDescriptionLocalisedTextHash(ZT_Difficulty::kuMedium), 0x78F77404u);
    EXPECT_EQ(ZT_Settings::GetDifficultyAchievementNameLocalisedTextHash(ZT_Difficulty::kuAuthentic), 0x56FC81FAu);
    EXPECT_EQ(ZT_Settings::GetDifficultyNameLocalisedTextHash(0x1234u), 0u);
}

TEST_F(ZT_SettingsFixture, ModeQueries)
{
    ZT_Settings::s_bIsSinglePlayer = false;
    EXPECT_FALSE(ZT_Settings::IsPausableCOOP()); // networked campaign
    EXPECT_TRUE(ZT_Settings::IsCampaignCoop());
    EXPECT_EQ(ZT_Settings::GetGameCategory(), 3u);
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_RIFLE_VS_MG;
    EXPECT_TRUE(ZT_Settings::IsPausableCOOP());
    EXPECT_EQ(ZT_Settings::GetGameCategory(), 1u);
    // Between this answer and the next, nothing but the time limit changes. The mode is still
    // rifle versus MG, so the query is not tied to GAMEMODE_DEATHMATCH.
    EXPECT_FALSE(ZT_Settings::IsTimedDeathMatch());
    ZT_Settings::s_xGame.m_uTimeLimitMins = 5;
    EXPECT_TRUE(ZT_Settings::IsTimedDeathMatch());
    ZT_Settings::s_xGame.m_uGameMode = 200; // the first entry's rules
    EXPECT_FALSE(ZT_Settings::IsInAdversarialFE());
    ZT_Settings::s_xGame.m_uWindStrength = 0;
    EXPECT_FALSE(ZT_Settings::IsWindEnabled());
}

TEST_F(ZT_SettingsFixture, LevelNamesAndTheirPaths)
{
    // One call derives all the values below: the base name M01 is cut out between the last
    // separator and the extension, then set into the menu and briefing paths.
    ASSERT_TRUE(ZT_Settings::SetLevelName("Envs\\Levels\\M01\\M01.pc"));
    EXPECT_EQ(ZT_Settings::s_xBaseMissionHashID, Tolva_GetHashID("M01"));
    EXPECT_STREQ(ZT_Settings::s_acLevelMapName, "\\menus\\LevelMaps\\M01.tga");
    EXPECT_STREQ(ZT_Settings::s_acLevelMapFileName, "Envs\\Levels\\M01\\M01.mimg");
    EXPECT_STREQ(ZT_Settings::s_acLevelBrieingImageName, "\\hud\\briefing_screens\\M01_brief.tga");
    // The texture hashes are taken from the paths without .tga, although the stored strings keep
    // it.
    EXPECT_EQ(ZT_Settings::s_xBaseLevelMapHashID, Tolva_GetHashID("\\menus\\LevelMaps\\M01"));
    EXPECT_EQ(ZT_Settings::s_xBaseLevelRadarTextureHashID, Tolva_GetHashID("\\menus\\LevelMaps\\M01_Radar"));
    EXPECT_EQ(ZT_Settings::s_xLevelBriefingImageHashID, Tolva_GetHashID("\\hud\\briefing_screens\\M01_brief"));

    // Names whose paths would overrun their buffers change nothing.
    std::string const xLong = "Envs/" + std::string(255, 'x') + ".pc";
    // The first name has 5 + 255 + 3 = 263 characters. This one has 240, but its map path would
    // need 17 + 240 + 4 = 261 and its briefing path 22 + 240 + 10 = 272.
    std::string const xLongBase(240, 'y'); // fits, but its map and briefing paths do not
    for (std::string const& rxName : {xLong, xLongBase})
    {
        // A refusal must come before anything is written, or the level name, its paths and its
        // hashes would describe different levels.
        EXPECT_FALSE(ZT_Settings::SetLevelName(rxName.c_str()));
        EXPECT_STREQ(ZT_Settings::s_acLevelName, "Envs\\Levels\\M01\\M01.pc");
        EXPECT_STREQ(ZT_Settings::s_acLevelMapName, "\\menus\\LevelMaps\\M01.tga");
        EXPECT_EQ(ZT_Settings::s_xBaseMissionHashID, Tolva_GetHashID("M01"));
    }

    EXPECT_TRUE(ZT_Settings::SetAddressToConnectTo("192.168.0.1:3000"));
    EXPECT_FALSE(ZT_Settings::SetAddressToConnectTo(std::string(40, '1').c_str()));
    EXPECT_STREQ(ZT_Settings::s_acAddressToConnectTo, "192.168.0.1:3000");
    // The address is read from its highest byte down, so 0x0A000002 becomes 10.0.0.2. The port
    // keeps its low 16 bits: 0x12345 becomes 0x2345, which is 9029.
    unsigned int const uAddress = 0x0A000002u;
    ZT_Settings::SetAddressToConnectTo(uAddress, 0x12345u);
    EXPECT_STREQ(ZT_Settings::s_acAddressToConnectTo, "10.0.0.2:9029");
}

// Console lines' printed text.
std::wstring g_xOutput;
// Appends, so that an answer printed in several pieces is still compared as one string.
void Collect(wchar_t const* wszText) { g_xOutput += wszText; }

std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    // Without the clear, the text of the previous line would still stand before this answer.
    g_xOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
    return g_xOutput;
}

class ZT_SettingsConsole : public ZT_SettingsFixture
{
protected:
    void SetUp() override
    {
        // The settings are reset first, and the console must be up before the commands are added
        // to it. TearDown undoes this in reverse, removing the commands while the console still
        // exists.
        ZT_SettingsFixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_Settings::AddConsoleCommands();
    }
    void TearDown() override
    {
        ZT_Settings::RemoveConsoleCommands();
        Tolva_CommandConsole::Shutdown();
        ZT_SettingsFixture::TearDown();
    }
};

TEST_F(ZT_SettingsConsole, ModeTestsPrintTheirAnswers)
{
    struct Case
    {
        unsigned int uMode;
        wchar_t const* wszLine;
        wchar_t const* wszExpected;
    };
    for (Case const& rxCase : {Case{GAMEMODE_CAMPAIGN, L"ZT.Settings.IsCampaign", L"1"},
                               Case{GAMEMODE_DEATHMATCH, L"ZT.Settings.IsCampaign", L"0"},
                               Case{GAMEMODE_DEATHMATCH, L"ZT.Settings.IsDeathMatch", L"1"},
                               Case{GAMEMODE_CAPTURE_THE_FLAG, L"ZT.Settings.IsKeepTheFlag", L"1"},
                               Case{GAMEMODE_CAPTURE_THE_FLAG, L"ZT.Settings.IsAdversarialMP", L"1"},
                               Case{GAMEMODE_OVERWATCH, L"ZT.Settings.IsRestartAllowedInMode", L"0"},
                               Case{GAMEMODE_SURVIVAL, L"ZT.Settings.IsRestartAllowedInMode", L"1"},
                               Case{GAMEMODE_CAMPAIGN, L"ZT.Settings.IsTeamGame", L"0"}})
    {
        ZT_Settings::s_xGame.m_uGameMode = rxCase.uMode;
        EXPECT_EQ(RunLine(rxCase.wszLine), rxCase.wszExpected) << rxCase.uMode;
    }

    // Starts as true so that the false below must come from the command: a mode test both prints
    // its answer and returns it as the line's result.
    bool bResult = true;
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_DEATHMATCH;
    EXPECT_EQ(RunLine(L"ZT.Settings.IsRifleVsMG", &bResult), L"0");
    EXPECT_FALSE(bResult);
    ZT_Settings::s_xGame.m_uScoreLimit = 42;
    EXPECT_EQ(RunLine(L"ZT.Settings.GetMatchScoreLimit"), L"42");
    // A wind strength past its texts prints nothing and fails.
    ZT_Settings::s_xGame.m_uWindStrength = 9;
    EXPECT_EQ(RunLine(L"ZT.Settings.WindStrengthPopulation", &bResult), L"");
    EXPECT_FALSE(bResult);
}

TEST_F(ZT_SettingsConsole, VariablesAndReadOnlyFlags)
{
    bool bResult = false;
    RunLine(L"ZT.Settings.GameMode 5", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_Settings::s_xGame.m_uGameMode, 5u);
    RunLine(L"ZT.Settings.GameMode 14", &bResult); // past its bound
    EXPECT_EQ(ZT_Settings::s_xGame.m_uGameMode, 5u);
    // The flag can be read from the console but not set, so it keeps the true it had after the
    // reset.
    RunLine(L"ZT.Settings.IsServer 0", &bResult);
    EXPECT_TRUE(ZT_Settings::s_bIsServer);
    RunLine(L"ZT.Settings.ScoreLimit 77", &bResult);
    EXPECT_EQ(ZT_Settings::s_xGame.m_uScoreLimit, 77u);
    RunLine(L"Player.UseDeathCamera 0", &bResult);
    EXPECT_FALSE(ZT_Settings::s_xGame.m_bDeathCam);
}
// The timed match's clock hides behind any screen fade, a finished fade to a
// colour included (it still covers the screen).
TEST_F(ZT_SettingsConsole, TheMatchTimerHidesWhileAScreenFadeRuns)
{
    using Fade = Tolva_FullScreenSFX_System;
    struct Case
    {
        Fade::FADE eType;
        float fDuration;
        wchar_t const* wszExpected;
    };
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_DEATHMATCH;
    ZT_Settings::s_xGame.m_uTimeLimitMins = 10;
    for (Case const& rxCase : {Case{Fade::FADE_NONE, 0.0f, L"1"}, Case{Fade::FADE_TO, 2.0f, L"0"},
                               Case{Fade::FADE_TO, Fade::fINSTANT_FADE, L"0"}, Case{Fade::FADE_FROM, 2.0f, L"0"}})
    {
        // A finished fade to a colour stays active, so without this the instant case would leak
        // into the one after it.
        Fade::CancelFade();
        if (rxCase.eType != Fade::FADE_NONE)
            Fade::BeginFade(rxCase.eType, rxCase.fDuration, 0xFF000000u, Fade::EFFECT_SCREEN, false);
        // The fade query is checked apart from the printed answer, which shows whether a failure
        // lies in the query or in the timer's own rule.
        EXPECT_EQ(ZT_Settings::Neighbours().IsFullScreenFadeActive(), rxCase.eType != Fade::FADE_NONE) << rxCase.eType;
        EXPECT_EQ(RunLine(L"ZT.Settings.DisplayAMPTimer"), rxCase.wszExpected) << rxCase.eType;
    }
    // The last case leaves a fade running. It has to go, so that the final 0 is due to the missing
    // time limit alone.
    Fade::CancelFade();
    ZT_Settings::s_xGame.m_uTimeLimitMins = 0;
    EXPECT_EQ(RunLine(L"ZT.Settings.DisplayAMPTimer"), L"0");
}
} // namespace ZT_Settings_Test
