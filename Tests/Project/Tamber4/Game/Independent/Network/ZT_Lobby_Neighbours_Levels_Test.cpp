// The game lobby layer's default answers from the level lists, the player
// profile, the level-play states and the file-load priorities: a few level
// blueprints of the campaign in two groupings, and none for a mode.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace zt_lobby_neighbours_levels_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// AddLevel stores the blueprint properties under these hashes. They have to equal the keys the
// level code looks up, or the levels would appear to have no mission, mode, grouping, path or
// name.
constexpr unsigned int kuFilePath = 0xD4353BA1u;
constexpr unsigned int kuMission = 0x3FBE818Cu;
constexpr unsigned int kuGameMode = 0x96983C95u;
constexpr unsigned int kuGrouping = 0x55CE7487u;
constexpr unsigned int kuVisibleName = 0x07D3E1FDu;

class ZT_LobbyNeighboursLevels : public ZT_TestBlueprints::Fixture
{
protected:
    // The base fixture comes first because AddLevel needs the blueprint store. The resets then
    // clear static state left by earlier tests, and ZT_Levels::Initialise comes last so that the
    // three blueprints exist when the level lists are built.
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_DLC_ResourceManagement::Reset();
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        unsigned int const uMain = ZT_Levels::s_uLevelFilterGroupHashes[0];
        unsigned int const uSecond = ZT_Levels::s_uLevelFilterGroupHashes[1];
        // Mission "b" is added before mission "a", and its level hash is the smaller one. The
        // expected order 0x200, 0x100 can therefore come only from sorting by mission name, not
        // from insertion or hash order.
        AddLevel(0x100u, "b", uMain, "Levels/M02/Two", 0xAAAAu);
        AddLevel(0x200u, "a", uMain, "Levels/M01/One", 0xBBBBu);
        // The only level of the second grouping has neither path nor visible name, which exercises
        // the answers for a level whose properties are absent.
        AddLevel(0x300u, "c", uSecond, nullptr, 0);
        ZT_Levels::Initialise();
    }
    // The profile, settings and level lists are static and outlive the fixture object, so they are
    // put back here. The base fixture goes last, mirroring SetUp.
    void TearDown() override
    {
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = ZT_GeneralGameSettings();
        ZT_DLC_ResourceManagement::Reset();
        ZT_Game::Test_Reset();
        ZT_Levels::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // A null path or a zero visible name leaves that property off the blueprint altogether, rather
    // than storing an empty value.
    static void AddLevel(unsigned int uLevel, char const* szMission, unsigned int uGrouping, char const* szPath,
                         unsigned int uVisibleName)
    {
        Tolva_Blueprint& rxLevel = Add(ZT_Levels::kuLevelBlueprintType, uLevel);
        Set(rxLevel, kuMission, Tolva_String(szMission));
        // Each level is registered for the campaign alone, which is why asking for the deathmatch
        // list fails.
        Set(rxLevel, kuGameMode, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAMPAIGN));
        Set(rxLevel, kuGrouping, uGrouping);
        if (szPath)
            Set(rxLevel, kuFilePath, Tolva_String(szPath));
        if (uVisibleName)
            Set(rxLevel, kuVisibleName, uVisibleName);
    }

    // The member is constructed with the fixture, before SetUp runs, so its answers have to be
    // read from the static game state at the time of each call.
    ZT_Lobby_Neighbours m_xWorld;
};

TEST_F(ZT_LobbyNeighboursLevels, MapsComeFromTheActiveFilterAndTheLevelBlueprints)
{
    // The stray 7 shows that GetLevelFilter replaces the vector's contents instead of appending. A
    // failed call empties the vector as well, so a caller never keeps the previous mode's list.
    std::vector<unsigned int> axLevels = {7};
    ASSERT_TRUE(ZT_Levels::SetActiveFilterGrouping(GAMEMODE_CAMPAIGN, 0));
    ASSERT_TRUE(m_xWorld.GetLevelFilter(GAMEMODE_CAMPAIGN, axLevels));
    EXPECT_EQ(axLevels, (std::vector<unsigned int>{0x200u, 0x100u}));   // mission-name order
    EXPECT_FALSE(m_xWorld.GetLevelFilter(GAMEMODE_DEATHMATCH, axLevels));
    EXPECT_TRUE(axLevels.empty());

    struct Case
    {
        unsigned int uLevel;
        unsigned int uVisibleName;
        char const* szFile;   // null: none
        bool bCoopSecondGrouping;
    };
    // The file name is "Envs/" plus the level's path with its slashes turned into backslashes,
    // plus ".pc": "Levels/M02/Two" gives "Envs/Levels\M02\Two.pc". A level without a path still
    // gives "Envs/.pc"; null is returned only when the level itself is not found.
    Case const axCases[] = {
        {0x100u, 0xAAAAu, "Envs/Levels\\M02\\Two.pc", false},
        {0x200u, 0xBBBBu, "Envs/Levels\\M01\\One.pc", false},
        {0x300u, 0u, "Envs/.pc", true},
        {0x999u, 0u, nullptr, false},   // no such level
        {0u, 0u, nullptr, false},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(m_xWorld.GetLevelVisibleName(rxCase.uLevel), rxCase.uVisibleName) << rxCase.uLevel;
        char const* const szFile = m_xWorld.GetMissionFileName(rxCase.uLevel);
        if (rxCase.szFile)
            EXPECT_STREQ(szFile, rxCase.szFile) << rxCase.uLevel;
        else
            EXPECT_EQ(szFile, nullptr) << rxCase.uLevel;
        EXPECT_EQ(m_xWorld.IsInCoopCampaignGrouping(rxCase.uLevel), rxCase.bCoopSecondGrouping) << rxCase.uLevel;
    }

}

// The campaign's end makes the co-op campaign's second grouping the active
// list, hands the game's end-of-game statistics to the front end (shutting
// the statistics' instance down) and flags the end sequence.
TEST_F(ZT_LobbyNeighboursLevels, TheCampaignsEndTakesTheStatisticsAndFlagsTheEndSequence)
{
    // Starting from grouping 0 makes the later grouping type of 1 attributable to EndCoopCampaign.
    ASSERT_TRUE(ZT_Levels::SetActiveFilterGrouping(GAMEMODE_CAMPAIGN, 0));
    ZT_EndGame_Stats& rxGame = ZT_StatTracker::GetEndGameStats();
    // The 120 points mark this instance's contents, so finding them in the front end's statistics
    // afterwards proves that they were carried over before the game's instance was shut down.
    rxGame.Initialise(0);
    rxGame.AddExperience(120);
    ZT_FrontEnd_InGame::SetCampaignEndSequence(false);
    m_xWorld.EndCoopCampaign();
    EXPECT_EQ(ZT_Levels::GetActiveFilterGroupingType(GAMEMODE_CAMPAIGN), 1u);
    EXPECT_FALSE(rxGame.IsInitialised());
    EXPECT_EQ(ZT_FrontEnd::GetEndGameStats().GetExperience(), 120);
    EXPECT_TRUE(ZT_FrontEnd_InGame::IsCampaignEndSequence());
    // TearDown does not touch the front end's statistics, the end-sequence flag or the
    // mission-complete state, so this test clears them itself.
    ZT_FrontEnd::GetEndGameStats().Shutdown();
    ZT_FrontEnd_InGame::SetCampaignEndSequence(false);
    ZT_FrontEnd_InGame_MissionComplete::Test_Reset();
}

// Solo survival and campaign co-op are the game settings': a single
// player's survival game, and a campaign that is not single player (whose
// lobby gives the host role 0 and the client role 1).
TEST_F(ZT_LobbyNeighboursLevels, SoloSurvivalAndCampaignCoopAreTheSettings)
{
    struct Case
    {
        bool bSingle;
        unsigned int uMode;
        bool bSoloSurvival;
        bool bCampaignCoop;
    };
    // The four rows cover both player settings with both modes. Each answer needs its own pair:
    // single player with survival, or not single player with campaign.
    for (Case const& rxCase : {Case{true, GAMEMODE_SURVIVAL, true, false}, Case{false, GAMEMODE_SURVIVAL, false, false},
                               Case{false, GAMEMODE_CAMPAIGN, false, true}, Case{true, GAMEMODE_CAMPAIGN, false, false}})
    {
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSingle;
        ZT_Settings::s_xGame.m_uGameMode = rxCase.uMode;
        EXPECT_EQ(m_xWorld.IsSoloSurvival(), rxCase.bSoloSurvival) << rxCase.bSingle << " " << rxCase.uMode;
        EXPECT_EQ(m_xWorld.IsCampaignCoop(), rxCase.bCampaignCoop) << rxCase.bSingle << " " << rxCase.uMode;
    }
}

TEST_F(ZT_LobbyNeighboursLevels, TheProfileKeepsTheMissionAndItsCompletion)
{
    // IsCurrentLevelCompleted takes no arguments: the mode and mission come from the settings.
    // Both must be set first, and must match what RecordMissionCompleted is given, for the answer
    // to turn true.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    ZT_Settings::SetBaseMissionHashID(0x100u);
    EXPECT_FALSE(m_xWorld.IsCurrentLevelCompleted());
    m_xWorld.RecordMissionCompleted(0x100u, GAMEMODE_CAMPAIGN, 2);
    EXPECT_TRUE(m_xWorld.IsCurrentLevelCompleted());
    m_xWorld.SetProfileCurrentMission(GAMEMODE_CAMPAIGN, 0x200u);
    EXPECT_EQ(ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCurrentMission(GAMEMODE_CAMPAIGN), 0x200u);
}

TEST_F(ZT_LobbyNeighboursLevels, CheckpointContinueAndFileLoadPrioritiesReachTheGame)
{
    m_xWorld.ContinueFromCheckpoint("cp_0003");
    EXPECT_STREQ(ZT_Game::GetEntityDataExtension(), "cp_0003");
    EXPECT_TRUE(ZT_Game::IsContinueFromCheckPoint());
    m_xWorld.SetHostRequestedMovieSkip();
    EXPECT_TRUE(ZT_Game::IsHostRequestedFMVSkip());

    // A list of one file: taken; a count the payload cannot hold: refused, nothing taken.
    auto const fnMessage = [](std::vector<unsigned int> const& rxWords, unsigned int uExtraBytes) {
        // Each word takes 32 bits, so the packer is sized at four bytes per word.
        Tolva_BitPacker xPacker(static_cast<unsigned int>(rxWords.size() * 4));
        for (unsigned int uWord : rxWords)
            xPacker.Pack(uWord, 32);
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        // The bytes are copied out because the packer, a local of the lambda, is gone once it
        // returns.
        std::vector<unsigned char> xBytes(pucData, pucData + uBytes);
        // The extra bytes are appended as zeros after the packed words, giving a payload that ends
        // partway through a word.
        xBytes.resize(xBytes.size() + uExtraBytes);
        return xBytes;
    };
    // The first word is the count. Here it claims 5 entries, 20 bytes, but only 2 bytes follow it.
    // The second message claims 1 and carries exactly one word.
    std::vector<unsigned char> const xShort = fnMessage({5}, 2);
    std::vector<unsigned char> const xOne = fnMessage({1, 0x12345678u}, 0);
    // The refused message goes first, so a count of 0 shows that no part of it was stored, and the
    // later count of 1 belongs to the good message alone.
    EXPECT_FALSE(m_xWorld.HandleFileLoadPriority(xShort.data(), static_cast<unsigned int>(xShort.size())));
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumFileLoadPriorities(), 0u);
    EXPECT_TRUE(m_xWorld.HandleFileLoadPriority(xOne.data(), static_cast<unsigned int>(xOne.size())));
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumFileLoadPriorities(), 1u);
}
// The message boxes ask the engine lobby for its error and the game lobby
// for its texts, which come from the "Menu" page (reason 1's for a reason
// without one of its own).
TEST_F(ZT_LobbyNeighboursLevels, TheBoxesReadTheLobbysErrorAndItsMenuTexts)
{
    ZT_GUIMenu_MessageBox_Neighbours xBoxes;
    // Asked before any page is stored, the lookup returns null instead of falling back to reason
    // 1.
    EXPECT_EQ(xBoxes.GetDisconnectReasonText(3), nullptr) << "no texts";
    auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 128);
    for (auto const& [szKey, wszText] : {std::pair<char const*, wchar_t const*>{"Lobby_NDR_1", L"Lost"},
                                         std::pair<char const*, wchar_t const*>{"Lobby_NDR_3", L"Kicked"}})
    {
        // The extra character holds the terminator that wcscpy writes. The text sits in the page's
        // own characters, so it stays valid after the loop for the lookups below.
        wchar_t* const pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszText) + 1));
        std::wcscpy(pwcText, wszText);
        pxPage->AddString(Tolva_GetHashID(szKey), pwcText);
    }
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(0x0033155Fu, pxPage, true));
    // Reason 3 finds "Lobby_NDR_3". Reason 5 has no entry, so it gets the text of "Lobby_NDR_1".
    EXPECT_STREQ(xBoxes.GetDisconnectReasonText(3), L"Kicked");
    EXPECT_STREQ(xBoxes.GetDisconnectReasonText(5), L"Lost");
    // This test brings up no lobby, and the boxes must still get plain answers: reason 0 and
    // false.
    EXPECT_EQ(xBoxes.GetLobbyDisconnectReason(), 0);
    EXPECT_FALSE(xBoxes.HasLobby());
    EXPECT_FALSE(xBoxes.IsGameLobbySystemInitialised());
    // The stored page is static state that TearDown leaves alone, so it is dropped here to keep
    // later tests without texts.
    Tolva_HashedLocalisedText::Shutdown();
}
} // namespace zt_lobby_neighbours_levels_test
