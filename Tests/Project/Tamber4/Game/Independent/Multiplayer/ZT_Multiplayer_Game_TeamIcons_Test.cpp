// The match's team-icon commands and the team-change confirmation's life.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_multiplayer_teamicons_test
{
using namespace zt_multiplayer_fakes;
using Game = ZT_Multiplayer_Game;

// Team t's icon is 0x100 + t, its small icon 0x200 + t; images shown are kept.
struct IconNeighbours : FakeMatchNeighbours
{
    // Each request is kept in order, so a test can check both which images were shown and that
    // nothing else was.
    std::vector<unsigned int> m_auTextures, m_auRanks;
    unsigned int m_uBlanks = 0, m_uRank = 1, m_uOpened = 0, m_uClosed = 0;
    bool m_bRankIcon = true, m_bBoxOpen = false;

    void GetTeamIconHashes(unsigned int uTeam, unsigned int& ruIcon, unsigned int& ruSmallIcon) const override
    {
        ruIcon = 0x100 + uTeam;
        ruSmallIcon = 0x200 + uTeam;
    }
    bool ShowTextureImage(unsigned int uTexture) override
    {
        m_auTextures.push_back(uTexture);
        return true;
    }
    bool ShowRankIcon(unsigned int uRank) override
    {
        m_auRanks.push_back(uRank);
        return m_bRankIcon;
    }
    void ShowBlankImage() override { ++m_uBlanks; }
    unsigned int GetLocalRank() const override { return m_uRank; }
    // The callback is not kept: these tests open and close the box but never confirm the change.
    void OpenTeamChangeConfirmation(void (*)()) override
    {
        ++m_uOpened;
        m_bBoxOpen = true;
    }
    bool CloseTeamChangeConfirmation() override
    {
        bool const bWasOpen = m_bBoxOpen;
        // Counts just the calls that found a box open, so closing again without a new opening does
        // not raise the number.
        m_uClosed += bWasOpen ? 1u : 0u;
        m_bBoxOpen = false;
        return bWasOpen;
    }
};

class ZT_MultiplayerTeamIconsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // Game and score board keep static state, so both are reset first. The team lists must be
    // allocated before Teams adds players to them, and the commands are registered once all they
    // use is ready.
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        Game::Test_Reset();
        ZT_Multiplayer_ScoreBoard::Test_Reset();
        ZT_Multiplayer_ScoreBoard::AllocateTeamPlayersLists();
        ZT_Multiplayer_GameMessageSystem::Initialise();
        Game::AddConsoleCmdsAndVars();
    }
    void TearDown() override
    {
        Game::RemoveConsoleCmdsAndVars();
        ZT_Multiplayer_GameMessageSystem::Shutdown();
        ZT_Multiplayer_ScoreBoard::Test_Reset();
        Game::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // Players 1-4 in team 0 and 11-13 in team 1; player 1 is local.
    void Teams()
    {
        for (unsigned int u = 0; u < 4; ++u)
        {
            m_xN.Add(1 + u, 0);
            ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(0, 1 + u);
        }
        for (unsigned int u = 0; u < 3; ++u)
        {
            m_xN.Add(11 + u, 1);
            ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(1, 11 + u);
        }
        m_xN.m_uLocalGuid = 1;
        Game::Initialise();
        Game::BeginMultiplayerMatch();
    }
    // Checks that the console knows the command and returns the command's own result, which is a
    // separate answer.
    static bool Run(wchar_t const* wszCommand)
    {
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszCommand, &bResult)) << wszCommand;
        return bResult;
    }
    IconNeighbours m_xN;
};

TEST_F(ZT_MultiplayerTeamIconsTest, TeamIconsShowTheLocalTheOtherTeamsSmallOrTheNamedTeamsIcon)
{
    Teams();
    struct Case
    {
        unsigned int uMode, uLocalGuid;
        wchar_t const* wszCommand;
        std::vector<unsigned int> auTextures;
    };
    // With local player 11, in team 1, the own icon is 0x101 and the opposing one is team 0's
    // small icon, 0x200. Player 77 is in neither team and team 2 does not exist, so nothing is
    // shown. The commands report true even then.
    Case const axCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, 1, L"ZT.Multiplayer.PopulateLocalTeamIcon", {0x100}},
        {GAMEMODE_TEAM_DEATHMATCH, 11, L"ZT.Multiplayer.PopulateLocalTeamIcon", {0x101}},
        {GAMEMODE_TEAM_DEATHMATCH, 1, L"ZT.Multiplayer.PopulateOpposingTeamIcon", {0x201}},
        {GAMEMODE_TEAM_DEATHMATCH, 11, L"ZT.Multiplayer.PopulateOpposingTeamIcon", {0x200}},
        {GAMEMODE_TEAM_DEATHMATCH, 1, L"ZT.Multiplayer.PopulateTeamIcon 1", {0x101}},
        {GAMEMODE_TEAM_DEATHMATCH, 1, L"ZT.Multiplayer.PopulateTeamIcon 2", {}},
        {GAMEMODE_TEAM_DEATHMATCH, 77, L"ZT.Multiplayer.PopulateLocalTeamIcon", {}}, // no team
        {GAMEMODE_TEAM_DEATHMATCH, 77, L"ZT.Multiplayer.PopulateOpposingTeamIcon", {}},
        {GAMEMODE_DEATHMATCH, 1, L"ZT.Multiplayer.PopulateOpposingTeamIcon", {}},
        {GAMEMODE_DEATHMATCH, 1, L"ZT.Multiplayer.PopulateTeamIcon 0", {}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.m_uMode = rxCase.uMode;
        m_xN.m_uLocalGuid = rxCase.uLocalGuid;
        // Cleared for each case, because the expected list is compared as a whole, including the
        // empty ones.
        m_xN.m_auTextures.clear();
        EXPECT_TRUE(Run(rxCase.wszCommand)) << rxCase.wszCommand;
        EXPECT_EQ(rxCase.auTextures, m_xN.m_auTextures) << rxCase.wszCommand << " local " << rxCase.uLocalGuid;
    }
    EXPECT_TRUE(m_xN.m_auRanks.empty());
}

TEST_F(ZT_MultiplayerTeamIconsTest, ANewLobbySetsUpTheMatchsTeamIcons)
{
    // Teams is not called here, so the two hashes can only come from the lobby's set-up.
    ZT_Lobby_Neighbours xLobby;
    xLobby.SetupTeamIcons();
    EXPECT_EQ(0x100u, Game::GetTeamIconHash(0));
    EXPECT_EQ(0x101u, Game::GetTeamIconHash(1));
}

TEST_F(ZT_MultiplayerTeamIconsTest, OutsideTeamModesTheLocalIconIsTheRankIconOrABlankAndFalse)
{
    Teams();
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    m_xN.m_uRank = 7;
    EXPECT_TRUE(Run(L"ZT.Multiplayer.PopulateLocalTeamIcon"));
    EXPECT_EQ(std::vector<unsigned int>{7}, m_xN.m_auRanks);
    EXPECT_EQ(0u, m_xN.m_uBlanks);
    // The rank icon now refuses, so the command falls back to the blank image and reports false.
    // The blank count was still 0 after the first run, when the rank icon was shown.
    m_xN.m_bRankIcon = false;
    EXPECT_FALSE(Run(L"ZT.Multiplayer.PopulateLocalTeamIcon"));
    EXPECT_EQ(1u, m_xN.m_uBlanks);
    EXPECT_TRUE(m_xN.m_auTextures.empty());
}

TEST_F(ZT_MultiplayerTeamIconsTest, AConfirmationTheLocalPlayerCanNoLongerUseClosesOnTheNextUpdate)
{
    Teams(); // 4 v 3: player 1 may move to the smaller team
    ASSERT_TRUE(Run(L"ZT.Multiplayer.ChangeTeam"));
    ASSERT_EQ(1u, m_xN.m_uOpened);
    Game::Update();
    EXPECT_EQ(0u, m_xN.m_uClosed) << "still allowed: the box stays";
    // The last change is stored by player number. Setting it to the present moment puts player 1
    // inside the waiting time, although the teams are still 4 against 3.
    m_xN.m_xLastTeamChange[1] = m_xN.m_fServerTime; // just changed: no longer allowed
    m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
    Game::Update();
    EXPECT_EQ(0u, m_xN.m_uClosed) << "Last Man Standing leaves it";
    // The box is still open and the player still barred, so with the team mode back the next
    // update closes it.
    m_xN.m_uMode = GAMEMODE_TEAM_DEATHMATCH;
    Game::Update();
    EXPECT_EQ(1u, m_xN.m_uClosed);
    Game::Update();
    EXPECT_EQ(1u, m_xN.m_uClosed) << "the mark is cleared with the box";
}
} // namespace zt_multiplayer_teamicons_test
