/*
 * Exercises the game modes' rules: the table of modes, blueprint overrides, last-man-standing
 * queries, scores, wave and round messages, command posts, flag respawns and the capture-box
 * spawners. The rules reach the rest of the game through ZT_GameMode_Neighbours, so the fixture
 * installs a recording implementation that answers from plain fields and logs calls as strings,
 * which the tests compare in order. The mode objects belong to ZT_GameMode_System and outlive a
 * single test, so the system is reset around them. Blueprint values count only between that
 * system's Initialise and Shutdown. Network messages are caught by callbacks that append to global
 * vectors.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_WaveComplete.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace ZT_GameMode_Test
{
using GM = ZT_GameMode;
using GMS = ZT_GameMode_System;
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// A game whose neighbours are written down: a roster per team, command
// posts, effects and capture-box spawners that log what they are asked.
class RecordingNeighbours final : public ZT_GameMode_Neighbours
{
public:
    // One roster entry. Its position in the team's vector is the player index, so dead players
    // stay in the list to keep the indices of the others unchanged.
    struct Player
    {
        bool bAlive;
        unsigned int uLivesLost;
    };
    // A post's position in m_xPosts is the number that appears in the log. Messages sent to a post
    // are only logged and do not change bActive, so a test sees the flags exactly as it set them.
    struct Post
    {
        unsigned int uStageIndex;
        bool bActive;
    };

    bool IsServer() const override { return m_bServer; }
    bool IsSoloSurvival() const override { return m_bSoloSurvival; }
    // An index past the list returns false and leaves both outputs untouched, which the score test
    // relies on when it checks that the caller's guid survives. Guids are 1000 plus the index, so
    // index 1 gives 1001.
    bool GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const override
    {
        if (uIndex >= m_xLobbyScores.size())
            return false;
        riScore = m_xLobbyScores[uIndex];
        ruGuid = 1000 + uIndex;
        return true;
    }
    int GetScoreStatistic() const override { return m_iStatistic; }

    // Teams past 1 report no players instead of indexing the two-element array. The two queries
    // below index it directly, so the rules have to ask for this count before they ask about a
    // player.
    unsigned int GetNumPlayersInTeam(unsigned int uTeam) const override
    {
        return uTeam < 2 ? static_cast<unsigned int>(m_axTeams[uTeam].size()) : 0;
    }
    // The team must be 0 or 1. The player index goes through at(), which throws for a player who
    // is not on the roster, so a rule that reads past the count fails its test instead of reading
    // garbage.
    bool IsPlayerAlive(unsigned int uTeam, unsigned int uIndex) const override
    {
        return m_axTeams[uTeam].at(uIndex).bAlive;
    }
    unsigned int GetLivesLost(unsigned int uTeam, unsigned int uIndex) const override
    {
        return m_axTeams[uTeam].at(uIndex).uLivesLost;
    }

    unsigned int GetNumCommandPosts() const override { return static_cast<unsigned int>(m_xPosts.size()); }
    bool IsCommandPostActive(unsigned int uPost) const override { return m_xPosts.at(uPost).bActive; }
    unsigned int GetCommandPostStageIndex(unsigned int uPost) const override { return m_xPosts.at(uPost).uStageIndex; }
    // Message numbers are logged in decimal, so expected strings must spell them that way too.
    void SendCommandPostMessage(unsigned int uPost, unsigned int uMessage) override
    {
        m_xLog.push_back("post " + std::to_string(uPost) + " message " + std::to_string(uMessage));
    }
    void ActivatePickupsForNextWave(unsigned int uPost) override
    {
        m_xLog.push_back("post " + std::to_string(uPost) + " pickups");
    }
    void ResetClientCommandPostsState() override { m_xLog.push_back("client posts reset"); }

    // Handles count up from 1 and are not reused, leaving 0 free to mean no effect. std::to_string
    // prints floats with six decimals, so a height of 2.05 appears in the log as 2.050000.
    unsigned int StartEffect(unsigned int uEffectHash, float const (&afPosition)[3]) override
    {
        m_xLog.push_back("effect " + std::to_string(uEffectHash) + " at " + std::to_string(afPosition[0]) + " " +
                         std::to_string(afPosition[1]) + " " + std::to_string(afPosition[2]));
        m_xRunning.push_back(++m_uNextHandle);
        return m_uNextHandle;
    }
    bool IsEffectRunning(unsigned int uHandle) const override
    {
        for (unsigned int u : m_xRunning)
            if (u == uHandle)
                return true;
        return false;
    }
    // The stop is logged before the handle is looked up, so stopping an effect that no longer runs
    // still shows in the log even though nothing is erased.
    void StopEffect(unsigned int uHandle) override
    {
        m_xLog.push_back("stop " + std::to_string(uHandle));
        std::erase(m_xRunning, uHandle);
    }

    void ClearSnuffBoxLocations() override { m_xLog.push_back("clear locations"); }
    void UpdateSnuffBoxSpawning() override { m_xLog.push_back("update spawning"); }
    void SelectNextSnuffBoxLocation() override { m_xLog.push_back("select next"); }
    void SpawnSnuffBox() override { m_xLog.push_back("spawn"); }
    void RespawnFlag(unsigned int uTeam) override { m_xLog.push_back("respawn flag " + std::to_string(uTeam)); }
    void RespawnFlags() override { m_xLog.push_back("respawn flags"); }
    bool AnyClientSnuffBox() const override { return m_bClientSnuffBox; }

    // By default the machine is a server outside solo survival; tests flip these fields midway to
    // see the same rules from the other side.
    bool m_bServer = true;
    bool m_bSoloSurvival = false;
    std::vector<int> m_xLobbyScores;
    int m_iStatistic = 0;
    std::vector<Player> m_axTeams[2];
    std::vector<Post> m_xPosts;
    std::vector<unsigned int> m_xRunning;
    unsigned int m_uNextHandle = 0;
    bool m_bClientSnuffBox = false;
    std::vector<std::string> m_xLog;
};

class ZT_GameModeRules : public ZT_TestBlueprints::Fixture
{
protected:
    // The system goes back to its built-in rules before the neighbours are installed, so each test
    // starts without blueprint values or state left in the shared mode objects.
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        GMS::Test_Reset();
        GM::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        // m_xNeighbours is a member of the fixture and dies with it, so the static pointer to it
        // has to be cleared first.
        GM::SetNeighbours(nullptr);
        GMS::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // Uses EXPECT_NE because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a reference. Pass only modes below GAMEMODE_COUNT.
    GM& Rules(unsigned int uMode)
    {
        GM* pxRules = GMS::GetGameMode(uMode);
        EXPECT_NE(pxRules, nullptr);
        return *pxRules;
    }

    RecordingNeighbours m_xNeighbours;
};

TEST(ZT_GameModeTable, QueriesOfEveryMode)
{
    // This is a plain TEST without the fixture, so it has to reset the shared table itself.
    GMS::Test_Reset();
    // Rows are matched to modes by position: row u describes mode u. A new mode needs its row at
    // the same place as its number, or every later row is compared with the wrong mode.
    struct Case
    {
        char const* szName;
        bool bAvailable, bSurvival, bAsymmetric, bAdversarial, bTeams, bFlags, bRange;
        unsigned int uTeams;
    };
    // clang-format off
    Case const axCases[GAMEMODE_COUNT] = {
        {"Unsupported",        false, false, false, false, false, false, false, 1},
        {"Survival",           true,  true,  false, false, false, false, false, 1},
        {"Bombing Run",        false, false, false, false, false, false, false, 1},
        {"Overwatch",          true,  false, true,  false, false, false, false, 1},
        {"Team DeathMatch",    true,  false, false, true,  true,  false, false, 2},
        {"DeathMatch",         true,  false, false, true,  false, false, false, 1},
        {"Team Distance King", true,  false, false, true,  true,  false, false, 2},
        {"Distance King",      true,  false, false, true,  false, false, false, 1},
        {"No Cross",           true,  false, false, true,  true,  false, false, 2},
        {"Elimination",        true,  false, false, true,  true,  false, false, 2},
        {"Capture The Flag",   true,  false, false, true,  true,  true,  false, 2},
        {"Snuff Box",          true,  false, false, true,  true,  false, false, 2},
        {"Touch The Flag",     true,  false, false, true,  true,  true,  false, 2},
        {"Last Man Standing",  true,  false, false, true,  true,  false, false, 2},
        {"Shooting Range",     true,  false, false, false, false, false, true,  1},
        {"Rifle Vs MG",        true,  false, false, true,  true,  false, false, 2},
        {"Campaign",           true,  false, false, false, false, false, false, 1},
    };
    // clang-format on
    for (unsigned int u = 0; u < GAMEMODE_COUNT; ++u)
    {
        Case const& rxCase = axCases[u];
        GM const* pxRules = GMS::GetGameMode(u);
        // Has to end the test on null, since the checks that follow dereference the pointer.
        ASSERT_NE(pxRules, nullptr) << u;
        EXPECT_EQ(pxRules->GetMode(), static_cast<GameMode>(u));
        EXPECT_STREQ(pxRules->GetName(), rxCase.szName) << u;
        EXPECT_STREQ(GMS::GetGameModeName(u), rxCase.szName) << u;
        EXPECT_EQ(pxRules->IsAvailable(), rxCase.bAvailable) << u;
        // Most kinds can be asked by number or on the mode object; both forms are checked against
        // the same column so that they cannot drift apart.
        EXPECT_EQ(GM::IsSurvival(u), rxCase.bSurvival) << u;
        EXPECT_EQ(pxRules->IsSurvival(), rxCase.bSurvival) << u;
        EXPECT_EQ(GM::IsAsymmetricalCoop(u), rxCase.bAsymmetric) << u;
        EXPECT_EQ(pxRules->IsAsymmetricalCoop(), rxCase.bAsymmetric) << u;
        EXPECT_EQ(GM::IsAdversarialMP(u), rxCase.bAdversarial) << u;
        EXPECT_EQ(pxRules->IsAdversarialMP(), rxCase.bAdversarial) << u;
        EXPECT_EQ(GM::IsTeamBased(u), rxCase.bTeams) << u;
        EXPECT_EQ(pxRules->IsTeamBased(), rxCase.bTeams) << u;
        // Free-for-all has no column because it follows from two others: adversarial but without
        // teams, which in this table leaves DeathMatch and Distance King.
        EXPECT_EQ(pxRules->IsFreeForAll(), rxCase.bAdversarial && !rxCase.bTeams) << u;
        EXPECT_EQ(GM::IsFlagBased(u), rxCase.bFlags) << u;
        EXPECT_EQ(pxRules->IsFlagBased(), rxCase.bFlags) << u;
        EXPECT_EQ(pxRules->IsShootingRange(), rxCase.bRange) << u;
        EXPECT_EQ(GM::GetNoOfTeams(u), rxCase.uTeams) << u;
        EXPECT_GE(GM::GetMaxPlayers(u), GM::GetMinPlayers(u)) << u;
        EXPECT_LE(GM::GetMaxPlayers(u), 8u) << u;
        // Each mode is found by its own blueprint hash; the unsupported entry names none.
        unsigned int const uHash = GMS::GetGameModeBPHash(u);
        // A failed search answers GAMEMODE_COUNT, one past the last valid mode, and not 0, which
        // is a real entry.
        EXPECT_EQ(GMS::FindGameModeByBPHash(uHash), u == 0 ? GAMEMODE_COUNT : u) << u;
    }
    // The loop only proves that hash and mode lead back to each other. These literal values also
    // pin the hashes themselves, which blueprints are keyed by and other tests here use directly.
    EXPECT_EQ(GMS::GetGameModeBPHash(GAMEMODE_SURVIVAL), 0xA0990B3Eu);
    EXPECT_EQ(GMS::GetGameModeBPHash(GAMEMODE_OVERWATCH), 0xD38F6C7Bu);
    EXPECT_EQ(GMS::GetGameModeBPHash(GAMEMODE_CAMPAIGN), 0x0035F4DFu);
    EXPECT_EQ(GM::s_uMaxWaves, 15u);
}

TEST(ZT_GameModeTable, ModesFromOutsideArePastTheTable)
{
    GMS::Test_Reset();
    // Modes run from 0 to 16, so 17 is the first one outside. The two largest values would be
    // negative as signed integers and would slip past a signed "less than count" check.
    for (unsigned int uMode : {17u, 18u, 255u, 0x80000000u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(GMS::GetGameMode(uMode), nullptr) << uMode;
        EXPECT_FALSE(GM::IsAdversarialMP(uMode)) << uMode;
        EXPECT_FALSE(GM::IsTeamBased(uMode)) << uMode;
        EXPECT_FALSE(GM::IsSurvival(uMode)) << uMode;
        EXPECT_EQ(GM::GetNoOfTeams(uMode), 0u) << uMode;
        EXPECT_EQ(GM::GetMaxPlayers(uMode), 0u) << uMode;
        EXPECT_EQ(GM::GetMinPlayers(uMode), 0u) << uMode;
        EXPECT_EQ(GMS::GetGameModeBPHash(uMode), 0u) << uMode;
        // Names of unknown modes are empty strings and not null, so a caller can print or compare
        // them without a check.
        EXPECT_STREQ(GMS::GetGameModeName(uMode), "") << uMode;
        EXPECT_STREQ(GMS::GetGameModeLocalisedName(uMode), L"") << uMode;
    }
    // Hash 0 has to miss as well, because GetGameModeBPHash answers 0 for a mode outside the table
    // and that must not lead back to a real one.
    for (unsigned int uHash : {0u, 0x12345678u, Tolva_GetHashID("Unsupported"), Tolva_GetHashID("COOP")})
        EXPECT_EQ(GMS::FindGameModeByBPHash(uHash), GAMEMODE_COUNT) << std::hex << uHash;
}

TEST(ZT_GameModeTable, VisibleModesAreTheAvailableOnes)
{
    GMS::Test_Reset();
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uCount = GMS::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    // Of the 17 modes, Unsupported (0) and Bombing Run (2) are not available, which leaves 15.
    // Skipping 2 is why the second entry is mode 3, and the last entry is mode 16.
    ASSERT_EQ(uCount, 15u);
    EXPECT_EQ(auModes[0], 1u);
    EXPECT_EQ(auModes[1], 3u);
    EXPECT_EQ(auModes[14], 16u);
    unsigned int auFew[2] = {};
    // The result is the number of visible modes, not the number written: with room for 2 it still
    // answers 15. A caller with a short array must limit its loop to the array's size.
    EXPECT_EQ(GMS::GetVisibleGameModes(auFew, 2), 15u);
    EXPECT_EQ(auFew[1], 3u);
}

// A game-settings record as far as the mode's defaults go.
struct DefaultsTarget
{
    void SetScoreLimit(unsigned int u) { m_uScoreLimit = u; }
    void SetUseRounds(bool b) { m_bUseRounds = b; }
    void SetMaxNoOfLives(unsigned int u) { m_uMaxNoOfLives = u; }
    // The two counts start at 77, a value no test expects, so a default that was never applied
    // cannot pass for one that was, not even a default of 0.
    unsigned int m_uScoreLimit = 77;
    bool m_bUseRounds = false;
    unsigned int m_uMaxNoOfLives = 77;
};

TEST_F(ZT_GameModeRules, BlueprintRulesOverTheBuiltInOnes)
{
    Tolva_Blueprint& rxCTF = Add(GM::kuBlueprintType, GMS::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG));
    Set(rxCTF, "DefaultScoreLimit", 3);
    Set(rxCTF, "DefaultUseRounds", true);
    Set(rxCTF, "DefaultMaxNoOfLives", 5);
    Set(rxCTF, "MaxPlayers", 6);
    Set(rxCTF, "KillScore", 10);
    Set(rxCTF, "RespawnQueue", true);
    Set(rxCTF, "FlagRespawnTime", 12.0f);
    Set(rxCTF, "SoundCaptured", 0xCAFEu);
    Set(rxCTF, "Available", false);
    // Counts that cannot be keep the built-in value.
    Set(rxCTF, "NoOfTeams", 7);
    Set(rxCTF, "MinPlayers", -3);
    Tolva_Blueprint& rxSurvival = Add(GM::kuBlueprintType, 0xA0990B3Eu);
    Set(rxSurvival, "SaveCheckpoints", true);
    // Outside the accepted range as well: the number of lives is still the built-in 3 afterwards.
    Set(rxSurvival, "LMSLives", 99);

    // Blueprint values are taken over here, so they all have to be set before this call.
    GMS::Initialise();
    EXPECT_TRUE(GMS::IsInitialised());
    GM const& rxRules = Rules(GAMEMODE_CAPTURE_THE_FLAG);
    DefaultsTarget xSettings;
    rxRules.ApplyDefaultsToSettings(xSettings);
    EXPECT_EQ(xSettings.m_uScoreLimit, 3u);
    EXPECT_TRUE(xSettings.m_bUseRounds);
    EXPECT_EQ(xSettings.m_uMaxNoOfLives, 5u);
    EXPECT_EQ(GM::GetMaxPlayers(GAMEMODE_CAPTURE_THE_FLAG), 6u);
    EXPECT_EQ(GM::GetMinPlayers(GAMEMODE_CAPTURE_THE_FLAG), 2u);
    EXPECT_EQ(GM::GetNoOfTeams(GAMEMODE_CAPTURE_THE_FLAG), 2u);
    EXPECT_EQ(rxRules.GetKillScore(), 10);
    EXPECT_TRUE(rxRules.UsesRespawnQueue());
    EXPECT_FLOAT_EQ(rxRules.GetFlagRespawnTime(), 12.0f);
    EXPECT_EQ(rxRules.GetCaptureSound(GM::CAPTURE_SOUND_CAPTURED), 0xCAFEu);
    // CAPTURE_SOUND_COUNT is one past the last sound and gives 0, the answer for no sound, instead
    // of a read past the end.
    EXPECT_EQ(rxRules.GetCaptureSound(GM::CAPTURE_SOUND_COUNT), 0u);
    EXPECT_FALSE(rxRules.IsAvailable());
    // The mode's number still decides its kind.
    EXPECT_TRUE(rxRules.IsFlagBased());
    EXPECT_TRUE(Rules(GAMEMODE_SURVIVAL).CanSaveCheckpoints());
    EXPECT_EQ(Rules(GAMEMODE_SURVIVAL).GetNumberOfLMSLives(), 3u);

    // Without a blueprint: the built-in rules.
    DefaultsTarget xTDM;
    Rules(GAMEMODE_TEAM_DEATHMATCH).ApplyDefaultsToSettings(xTDM);
    EXPECT_EQ(xTDM.m_uScoreLimit, 0u);
    EXPECT_FALSE(xTDM.m_bUseRounds);
    EXPECT_EQ(xTDM.m_uMaxNoOfLives, 3u);

    // Shut down: the built-in rules again.
    GMS::Shutdown();
    EXPECT_FALSE(GMS::IsInitialised());
    // The blueprint's limit of 6 is gone and the built-in 8 is back, and the mode it had switched
    // off is available again.
    EXPECT_EQ(GM::GetMaxPlayers(GAMEMODE_CAPTURE_THE_FLAG), 8u);
    EXPECT_TRUE(Rules(GAMEMODE_CAPTURE_THE_FLAG).IsAvailable());
}

// Vehicles destroy themselves only in survival, and only when its
// blueprint asks for it.
TEST_F(ZT_GameModeRules, VehiclesAutoDestructIsASurvivalRule)
{
    Set(Add(GM::kuBlueprintType, 0xA0990B3Eu), "VehiclesAutoDestruct", true);
    // Capture The Flag asks for it too, so its false answer below comes from the mode's kind and
    // not from a missing value.
    Set(Add(GM::kuBlueprintType, GMS::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG)), "VehiclesAutoDestruct", true);
    // The blueprint already exists at this point, but it has no effect until Initialise.
    EXPECT_FALSE(Rules(GAMEMODE_SURVIVAL).ShouldVehiclesAutoDestruct());  // built-in rules: off
    GMS::Initialise();
    EXPECT_TRUE(Rules(GAMEMODE_SURVIVAL).ShouldVehiclesAutoDestruct());
    EXPECT_FALSE(Rules(GAMEMODE_CAPTURE_THE_FLAG).ShouldVehiclesAutoDestruct());
    EXPECT_FALSE(Rules(GAMEMODE_TEAM_DEATHMATCH).ShouldVehiclesAutoDestruct());
    GMS::Shutdown();
    EXPECT_FALSE(Rules(GAMEMODE_SURVIVAL).ShouldVehiclesAutoDestruct());
}

TEST_F(ZT_GameModeRules, LocalisedNamesFromTheMenuPage)
{
    Tolva_Blueprint& rxCTF = Add(GM::kuBlueprintType, GMS::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG));
    Set(rxCTF, "NameText", 0x100u);
    Set(rxCTF, "ShortNameText", 0x101u);
    Set(rxCTF, "DescriptionText", 0x999u); // not on the page
    GMS::Initialise();

    // Room for 2 strings and 32 characters. The two names take 17 and 4, each counted with its
    // terminating zero, so 21 are used.
    auto* pxPage = new Tolva_HashedLocalisedText_Page(2, 32);
    wchar_t* pwcName = pxPage->AllocateChars(17);
    std::wcscpy(pwcName, L"Capture the Flag");
    pxPage->AddString(0x100u, pwcName);
    wchar_t* pwcShort = pxPage->AllocateChars(4);
    std::wcscpy(pwcShort, L"CTF");
    pxPage->AddString(0x101u, pwcShort);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(GMS::kuMenuTextPage, pxPage, true));

    EXPECT_STREQ(GMS::GetGameModeLocalisedName(GAMEMODE_CAPTURE_THE_FLAG), L"Capture the Flag");
    EXPECT_STREQ(GMS::GetGameModeLocalisedNameShort(GAMEMODE_CAPTURE_THE_FLAG), L"CTF");
    EXPECT_STREQ(GMS::GetGameModeLocalisedDescription(GAMEMODE_CAPTURE_THE_FLAG), L"");
    // Survival has no blueprint in this test and so no text to look up; like a text missing from
    // the page, that gives an empty string.
    EXPECT_STREQ(GMS::GetGameModeLocalisedName(GAMEMODE_SURVIVAL), L"");
    EXPECT_STREQ(GMS::GetGameModeLocalisedName(GAMEMODE_COUNT), L"");
    // The text pages are held statically and not by the fixture, so they are dropped here to keep
    // later tests from finding them.
    Tolva_HashedLocalisedText::Shutdown();
}

TEST_F(ZT_GameModeRules, LastManStandingOverTheRoster)
{
    GM const& rxLMS = Rules(GAMEMODE_LAST_MAN_STANDING);
    using P = RecordingNeighbours::Player;
    // Team 0 has a single survivor, at index 1, while both players of team 1 are alive. The cases
    // below rest on this difference.
    m_xNeighbours.m_axTeams[0] = {P{false, 3}, P{true, 1}, P{false, 3}};
    m_xNeighbours.m_axTeams[1] = {P{true, 0}, P{true, 2}};

    struct Case
    {
        unsigned int uTeam, uIndex;
        bool bLast;
    };
    // A player counts only if alive with no living team mate. Index 3 is one past team 0's roster
    // of three and must be turned down before the roster is read.
    Case const axCases[] = {
        {0, 1, true}, {0, 0, false}, {0, 2, false}, {0, 3, false},
        {1, 0, false}, {1, 1, false},                 // two alive
        {2, 0, false}, {0xFFFFFFFFu, 1, false},       // no such team
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxLMS.IsLastManStanding(rxCase.uTeam, rxCase.uIndex), rxCase.bLast)
            << rxCase.uTeam << "/" << rxCase.uIndex;

    bool bFound = false;
    // The second argument picks whose survivor is wanted: true for the given team, false for its
    // opponents. The result is the player's index within that team.
    EXPECT_EQ(rxLMS.GetTeamLastManStanding(0, true, bFound), 1);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(rxLMS.GetTeamLastManStanding(1, false, bFound), 1); // the other team is team 0
    EXPECT_TRUE(bFound);
    // The opponents are team 1, where two are alive, so there is no last man. bFound was true from
    // the call before, which shows that a failed search writes it too.
    EXPECT_EQ(rxLMS.GetTeamLastManStanding(0, false, bFound), GM::kiNoPlayer);
    EXPECT_FALSE(bFound);
    EXPECT_EQ(rxLMS.GetTeamLastManStanding(5, true, bFound), GM::kiNoPlayer);
    EXPECT_FALSE(bFound);

    // Remaining lives are the mode's 3 less those lost: 3 - 1 = 2 here, 3 - 3 = 0 for index 0, and
    // 3 - 0 = 3 for team 1's first player. Unknown players and teams have 0.
    EXPECT_EQ(rxLMS.GetLMSRemainingLives(0, 1), 2u);
    EXPECT_EQ(rxLMS.GetLMSRemainingLives(0, 0), 0u);
    EXPECT_EQ(rxLMS.GetLMSRemainingLives(1, 0), 3u);
    EXPECT_EQ(rxLMS.GetLMSRemainingLives(0, 3), 0u);
    EXPECT_EQ(rxLMS.GetLMSRemainingLives(2, 0), 0u);

    // A free-for-all mode has one team: team 1 is no team there.
    m_xNeighbours.m_axTeams[1] = {P{true, 0}};
    // The lone survivor at index 0 would be the last man in a mode with two teams, so the false
    // answer comes from the team check alone.
    EXPECT_FALSE(Rules(GAMEMODE_DEATHMATCH).IsLastManStanding(1, 0));
}

TEST_F(ZT_GameModeRules, ScoreFromTheLobbyOrTheStatistic)
{
    m_xNeighbours.m_xLobbyScores = {40, 75};
    m_xNeighbours.m_iStatistic = 9;
    unsigned int uGuid = 0;
    EXPECT_EQ(GM::GetScore(1, &uGuid), 75);
    EXPECT_EQ(uGuid, 1001u);
    EXPECT_EQ(GM::GetScore(0), 40);
    uGuid = 5;
    // Only two lobby scores exist, so index 2 falls back to the statistic, 9. The guid keeps its
    // 5, because a statistic belongs to no lobby player.
    EXPECT_EQ(GM::GetScore(2, &uGuid), 9);
    EXPECT_EQ(uGuid, 5u);
    m_xNeighbours.m_bSoloSurvival = true;
    // Index 1 still has a lobby score of 75, so solo survival is decided before the lobby is
    // asked.
    EXPECT_EQ(GM::GetScore(1, &uGuid), 0);
    GM::SetNeighbours(nullptr);
    EXPECT_EQ(GM::GetScore(0, &uGuid), 0);
}

// The network takes plain function pointers, which cannot carry a test's own state, so the
// callbacks write to a global that each test clears first.
inline std::vector<Tolva_Message> g_xServerMessages;

bool RecordServerMessage(Tolva_Message const* pxMessage)
{
    // Copies the message structure but not the data behind pData, so a test may look at the ID,
    // size and target afterwards but not at the payload. RecordSentMessage below is for messages
    // that carry one.
    g_xServerMessages.push_back(*pxMessage);
    return true;
}

TEST(ZT_GameModeWaves, WaveStartedGoesToTheServer)
{
    g_xServerMessages.clear();
    Tolva_Network::Initialise(false, true, &RecordServerMessage, &RecordServerMessage, 1, 1, 1, nullptr);
    GM::SendWaveStarted();
    // Shut down before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the network running for the tests after it.
    Tolva_Network::Shutdown();
    ASSERT_EQ(g_xServerMessages.size(), 1u);
    EXPECT_EQ(g_xServerMessages[0].usMsgID, 0x8060);
    EXPECT_EQ(g_xServerMessages[0].uDataSize, 0u);
    EXPECT_EQ(g_xServerMessages[0].uTargetGuid, static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER));
}

// What reached the server, with the payload copied while it was there.
struct SentMessage
{
    unsigned short usMsgID;
    unsigned int uTargetGuid;
    std::vector<unsigned char> xPayload;
};
inline std::vector<SentMessage> g_xSent;

bool RecordSentMessage(Tolva_Message const* pxMessage)
{
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // A message without data may have a null pData; the range is then null to null, which gives an
    // empty vector without adding an offset to a null pointer.
    g_xSent.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid,
                       std::vector<unsigned char>(pucData, pucData ? pucData + pxMessage->uDataSize : pucData)});
    return true;
}

TEST(ZT_GameModeRounds, RoundStartAndEndGoToTheServerOnceEach)
{
    struct Case
    {
        char const* szName;
        void (*pfnSend)();
        unsigned short usMsgID;
        std::vector<unsigned char> xPayload;
    };
    // The lambdas capture nothing and so convert to the plain function pointer in Case. A round
    // end carries one byte, the winning team, with 0xFF for no winner; a round start carries
    // nothing.
    Case const axCases[] = {
        {"round start", [] { GM::SendRoundStart(); }, 0x8135, {}},
        {"round end, team 1", [] { GM::SendRoundEnd(1); }, 0x8053, {1}},
        {"round end, no winner", [] { GM::SendRoundEnd(0xFF); }, 0x8053, {0xFF}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Cleared for each case, so that a count of 1 below means this send produced exactly one
        // message.
        g_xSent.clear();
        Tolva_Network::Initialise(false, true, &RecordSentMessage, &RecordSentMessage, 1, 1, 1, nullptr);
        rxCase.pfnSend();
        Tolva_Network::Shutdown();
        ASSERT_EQ(g_xSent.size(), 1u);
        EXPECT_EQ(g_xSent[0].usMsgID, rxCase.usMsgID);
        EXPECT_EQ(g_xSent[0].uTargetGuid, static_cast<unsigned int>(TOLVA_MSGTARGET_SERVER));
        EXPECT_EQ(g_xSent[0].xPayload, rxCase.xPayload);
    }
    // Without a network nothing is sent, and nothing breaks.
    g_xSent.clear();
    GM::SendRoundStart();
    GM::SendRoundEnd(0);
    EXPECT_TRUE(g_xSent.empty());
}

TEST_F(ZT_GameModeRules, WaveEndingClearsTheScoreListOncePerEnding)
{
    // The clear count is static and would otherwise still include the endings of earlier tests.
    ZT_Multiplayer_WaveComplete::Test_Reset();
    GM& rxSurvival = Rules(GAMEMODE_SURVIVAL);
    rxSurvival.SetWaveEnding(true);
    // Only the change from false to true clears the list, so this repeat leaves the count at 1.
    // Going back to false does not clear it either, but it arms the next ending, which brings the
    // count to 2.
    rxSurvival.SetWaveEnding(true);
    EXPECT_TRUE(rxSurvival.IsWaveEnding());
    EXPECT_EQ(ZT_Multiplayer_WaveComplete::GetClearCount(), 1u);
    rxSurvival.SetWaveEnding(false);
    EXPECT_EQ(ZT_Multiplayer_WaveComplete::GetClearCount(), 1u);
    rxSurvival.SetWaveEnding(true);
    EXPECT_EQ(ZT_Multiplayer_WaveComplete::GetClearCount(), 2u);
    // A new game starts with no wave ending.
    rxSurvival.OnPlayBegin();
    EXPECT_FALSE(rxSurvival.IsWaveEnding());
}

TEST_F(ZT_GameModeRules, WaveAndStageState)
{
    GM& rxSurvival = Rules(GAMEMODE_SURVIVAL);
    rxSurvival.SetCurrentWave(4);
    rxSurvival.SetEnemiesRemaining(12);
    rxSurvival.AdjustEnemiesRemaining(-3);
    EXPECT_EQ(rxSurvival.GetEnemiesRemaining(), 9);
    // Setting the wave and the enemy count does not raise the flag; only the wave-complete setter
    // does.
    EXPECT_FALSE(rxSurvival.HasWaveCompleteChanged());
    rxSurvival.SetWaveComplete(true);
    EXPECT_TRUE(rxSurvival.IsWaveComplete());
    EXPECT_TRUE(rxSurvival.HasWaveCompleteChanged());
    // The flag stays up until it is cleared by hand. Clearing it here shows that going back to
    // false counts as a change as well.
    rxSurvival.ClearWaveCompleteChanged();
    rxSurvival.SetWaveComplete(false);
    EXPECT_TRUE(rxSurvival.HasWaveCompleteChanged());
    rxSurvival.SetWavePreparation(true);
    // A new game starts from nothing.
    rxSurvival.OnPlayBegin();
    EXPECT_EQ(rxSurvival.GetCurrentWave(), 0u);
    EXPECT_EQ(rxSurvival.GetEnemiesRemaining(), 0);
    // The flag was still up from the change back to false, so starting a game also drops a change
    // that nobody has read yet.
    EXPECT_FALSE(rxSurvival.HasWaveCompleteChanged());
    EXPECT_FALSE(rxSurvival.IsWavePreparation());
}

TEST_F(ZT_GameModeRules, CommandPostsOfTheNextStage)
{
    using Post = RecordingNeighbours::Post;
    // Posts 1 and 2 share stage index 1 but differ in being active, so the test can tell a post
    // that must be switched on from one that is on already.
    m_xNeighbours.m_xPosts = {Post{0, false}, Post{1, false}, Post{1, true}, Post{2, true}};
    GM& rxSurvival = Rules(GAMEMODE_SURVIVAL);

    // Stage 2 is matched with stage index 1. Post 1 is inactive there and gets 3 and then 33104,
    // while post 2 is active already and gets nothing. Posts 0 and 3 belong to other stages and
    // get 4, whether active or not.
    rxSurvival.SetupCommandPostsForNextStage(2);
    EXPECT_EQ(rxSurvival.GetCurrentStage(), 2u);
    std::vector<std::string> const xExpected = {"post 0 message 4", "post 1 message 3", "post 1 message 33104",
                                                "post 3 message 4"};
    EXPECT_EQ(m_xNeighbours.m_xLog, xExpected);

    m_xNeighbours.m_xLog.clear();
    // Picks the posts that are active, 2 and 3. Post 1 was sent its messages above, but the
    // recorder leaves its flag false, so it is passed over.
    rxSurvival.ActivateNextPickups();
    EXPECT_EQ(m_xNeighbours.m_xLog, (std::vector<std::string>{"post 2 pickups", "post 3 pickups"}));

    m_xNeighbours.m_xLog.clear();
    rxSurvival.ActivateCPPoints();
    rxSurvival.DisableAllCommandPosts();
    // Four posts in two passes make eight entries: message 3 to each post, then message 4 to each,
    // whatever their stage or state. The first and last entries stand for the two passes.
    EXPECT_EQ(m_xNeighbours.m_xLog.size(), 8u);
    EXPECT_EQ(m_xNeighbours.m_xLog[0], "post 0 message 3");
    EXPECT_EQ(m_xNeighbours.m_xLog[7], "post 3 message 4");

    // A client sends nothing; it resets its own posts.
    m_xNeighbours.m_xLog.clear();
    m_xNeighbours.m_bServer = false;
    rxSurvival.SetupCommandPostsForNextStage(1);
    rxSurvival.ActivateNextPickups();
    rxSurvival.ActivateCPPoints();
    rxSurvival.DisableAllCommandPosts();
    rxSurvival.ResetCommandPostsState();
    EXPECT_EQ(m_xNeighbours.m_xLog, (std::vector<std::string>{"client posts reset"}));
}

TEST_F(ZT_GameModeRules, FlagBaseEffectsAndRespawns)
{
    GM& rxCTF = Rules(GAMEMODE_CAPTURE_THE_FLAG);
    float const afBase[3] = {1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(rxCTF.SetFlagStartPosition(1, afBase));
    // Positions are kept for teams 0 and 1 only; any other team is refused, including 0xFFFFFFFF
    // below, which would be -1 as a signed index.
    EXPECT_FALSE(rxCTF.SetFlagStartPosition(2, afBase));
    float afRead[3] = {};
    EXPECT_TRUE(rxCTF.GetFlagStartPosition(1, afRead));
    EXPECT_FLOAT_EQ(afRead[2], 3.0f);
    EXPECT_FALSE(rxCTF.GetFlagStartPosition(0xFFFFFFFFu, afRead));

    rxCTF.OnFlagPickedUp(1, 77);
    rxCTF.OnFlagPickedUp(1, 77); // running already
    rxCTF.OnFlagPickedUp(2, 77); // no such team
    rxCTF.OnFlagPickedUp(0xFFFFFFFFu, 77);
    rxCTF.OnFlagPickedUp(0, 0); // no effect
    ASSERT_EQ(m_xNeighbours.m_xLog.size(), 1u);
    // The effect is placed 0.05 above the flag's base, so the height of 2.0 becomes 2.05. Of the
    // five calls only the first gets this far.
    EXPECT_EQ(m_xNeighbours.m_xLog[0], "effect 77 at 1.000000 2.050000 3.000000");

    // Team 0 never got a start position, so its effect appears at the origin with the same 0.05
    // added to the height.
    rxCTF.OnFlagPickedUp(0, 78);
    rxCTF.OnFlagReturnedToBase(1);
    rxCTF.OnFlagReturnedToBase(7);
    // Team 1's effect, handle 1, was stopped when its flag returned, so only handle 2 is left to
    // stop. A second "stop 1" in the log would mean that the old handle was kept.
    rxCTF.StopAllFlagBasePFX();
    EXPECT_EQ(m_xNeighbours.m_xLog,
              (std::vector<std::string>{"effect 77 at 1.000000 2.050000 3.000000",
                                        "effect 78 at 0.000000 0.050000 0.000000", "stop 1", "stop 2"}));
    EXPECT_TRUE(m_xNeighbours.m_xRunning.empty());

    // Respawn countdowns run on the server's game time and stop at 0; the
    // team's flag comes back then, once. A flag sent home first stops its
    // countdown and none comes back.
    m_xNeighbours.m_xLog.clear();
    rxCTF.StartFlagRespawnTimer(0);
    rxCTF.StartFlagRespawnTimer(9);
    // The built-in respawn time, as this test sets up no blueprint. The call for team 9 is
    // ignored, and its countdown reads 0 further down.
    EXPECT_FLOAT_EQ(rxCTF.GetFlagRespawnCountdown(0), 30.0f);
    EXPECT_FALSE(rxCTF.ServerUpdate(20.0f));
    EXPECT_FLOAT_EQ(rxCTF.GetFlagRespawnCountdown(0), 10.0f);
    EXPECT_TRUE(m_xNeighbours.m_xLog.empty());
    // Takes 15 from the remaining 10, so the countdown ends at 0 and not at -5 and flag 0 comes
    // back. The second update finds it at 0 and must not bring the flag back again.
    rxCTF.ServerUpdate(15.0f);
    rxCTF.ServerUpdate(15.0f);
    EXPECT_FLOAT_EQ(rxCTF.GetFlagRespawnCountdown(0), 0.0f);
    EXPECT_FLOAT_EQ(rxCTF.GetFlagRespawnCountdown(1), 0.0f);
    EXPECT_FLOAT_EQ(rxCTF.GetFlagRespawnCountdown(9), 0.0f);
    rxCTF.StartFlagRespawnTimer(1);
    rxCTF.OnFlagReturnedToBase(1);
    EXPECT_FLOAT_EQ(rxCTF.GetFlagRespawnCountdown(1), 0.0f);
    // Longer than the full 30 seconds, so team 1's flag would come back here if its countdown were
    // still running.
    rxCTF.ServerUpdate(40.0f);
    rxCTF.OnRoundReset();
    EXPECT_EQ(m_xNeighbours.m_xLog, (std::vector<std::string>{"respawn flag 0", "respawn flags"}));

    // Outside the flag modes a countdown places nothing.
    m_xNeighbours.m_xLog.clear();
    GM& rxTDM = Rules(GAMEMODE_TEAM_DEATHMATCH);
    // The countdown itself runs in any mode, so it still has to reach 0 here; only the flag's
    // return is tied to the flag modes.
    rxTDM.SetFlagRespawnCountdown(0, 5.0f);
    rxTDM.ServerUpdate(100.0f);
    EXPECT_FLOAT_EQ(rxTDM.GetFlagRespawnCountdown(0), 0.0f);
    rxTDM.OnRoundReset();
    EXPECT_TRUE(m_xNeighbours.m_xLog.empty());
}

TEST_F(ZT_GameModeRules, CaptureBoxModeDrivesItsSpawners)
{
    GM& rxBox = Rules(GAMEMODE_SNUFF_BOX);
    rxBox.OnPlayBegin();
    m_xNeighbours.m_bClientSnuffBox = true;
    // The spawners are updated on every server update, but the result depends on whether a client
    // has a box: false while one does, true once none does.
    EXPECT_FALSE(rxBox.ServerUpdate(0.1f));
    m_xNeighbours.m_bClientSnuffBox = false;
    EXPECT_TRUE(rxBox.ServerUpdate(0.1f));
    rxBox.OnRoundReset();
    // The entries follow the calls: starting play clears the locations, the two updates log one
    // entry each, and the round reset selects the next location before it spawns the box there.
    EXPECT_EQ(m_xNeighbours.m_xLog, (std::vector<std::string>{"clear locations", "update spawning", "update spawning",
                                                              "select next", "spawn"}));
    // Other modes leave the spawners alone.
    m_xNeighbours.m_xLog.clear();
    GM& rxTDM = Rules(GAMEMODE_TEAM_DEATHMATCH);
    rxTDM.OnPlayBegin();
    EXPECT_FALSE(rxTDM.ServerUpdate(0.1f));
    rxTDM.OnRoundReset();
    EXPECT_TRUE(m_xNeighbours.m_xLog.empty());
}
} // namespace ZT_GameMode_Test
