// The HUD console's default last-man-standing name: the display flags pick
// the team, the current mode's last man standing its index, and the
// match's scoreboard the name.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_hud_last_man_standing_test
{
using namespace zt_multiplayer_fakes;
using Board = ZT_Multiplayer_ScoreBoard;

// The two teams' rosters: which of their players are alive.
class RosterNeighbours : public ZT_GameMode_Neighbours
{
public:
    // Indexed by team, then by player. A player's index here is also the scoreboard row whose name
    // is expected.
    std::vector<bool> m_axAlive[2];
    unsigned int GetNumPlayersInTeam(unsigned int uTeam) const override
    {
        return uTeam < 2 ? static_cast<unsigned int>(m_axAlive[uTeam].size()) : 0;
    }
    bool IsPlayerAlive(unsigned int uTeam, unsigned int uIndex) const override
    {
        // The bounds are checked before the element is read, so an unknown team or player counts
        // as not alive and no vector is read past its end.
        return uTeam < 2 && uIndex < m_axAlive[uTeam].size() && m_axAlive[uTeam][uIndex];
    }
};

// The flags are the test's; the name is the default's.
class FlaggedConsoleNeighbours : public ZT_HUD_ConsoleNeighbours
{
public:
    LMSFacts m_xFlags;
    // Only the flags are replaced. GetLastManStandingName is inherited, so the tests run the
    // default lookup with chosen flags.
    LMSFacts GetLMSFacts() override { return m_xFlags; }
};

class ZT_HUDLastManStandingTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_ClassifiedList_System::Initialise();
        ZT_GameMode_System::Test_Reset();
        // The settings are global, so they are saved before the mode changes and TearDown puts
        // them back.
        m_xWasGame = ZT_Settings::s_xGame;
        ZT_Settings::SetGameMode(GAMEMODE_LAST_MAN_STANDING);
        m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
        // The fakes are installed before the board and the game are initialised and the match
        // begins, so what these ask for is answered by the fixture.
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        ZT_GameMode::SetNeighbours(&m_xRoster);
        ZT_Multiplayer_Game::Test_Reset();
        Board::Test_Reset();
        Board::Initialise();
        ZT_Multiplayer_Game::Initialise();
        ZT_Multiplayer_Game::BeginMultiplayerMatch();
    }
    void TearDown() override
    {
        // The local player goes first, while the entity system, the match and the classified lists
        // it was created under still exist. The lists are shut down near the end, as they were set
        // up near the start.
        ZT_Player_Manager::DestroyLocalPlayer();
        ZT_Player_Manager::Test_Reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_Entity_System::ResetBeforeLoad();
        Board::Test_Reset();
        ZT_Multiplayer_Game::Test_Reset();
        // Both neighbour pointers refer to members of this fixture, so they are cleared before it
        // is destroyed and would dangle otherwise.
        ZT_GameMode::SetNeighbours(nullptr);
        ZT_Multiplayer_Neighbours::Install(nullptr);
        ZT_Settings::s_xGame = m_xWasGame;
        ZT_GameMode_System::Test_Reset();
        Tolva_ClassifiedList_System::Shutdown();
        Fixture::TearDown();
    }
    void Player(unsigned int uGuid, unsigned int uTeam, wchar_t const* wszName)
    {
        // The board is given only a team and a guid, so the name has to be in the fake first.
        m_xN.Add(uGuid, uTeam, wszName);
        Board::AddPlayerToTeam(uTeam, uGuid);
    }

    FakeMatchNeighbours m_xN;
    RosterNeighbours m_xRoster;
    ZT_Game_Settings m_xWasGame;
};

TEST_F(ZT_HUDLastManStandingTest, TheFlagsPickTheTeamAndTheModeTheLastPlayer)
{
    Player(11, 0, L"Ann");
    Player(12, 0, L"Bob");
    Player(21, 1, L"Cy");
    Board::Update();
    // Constructing a std::wstring from a null pointer is undefined, so the second row is asserted
    // before both names are copied.
    ASSERT_NE(nullptr, Board::GetNameFromScoreBoard(0, 1));
    // The names are read back from the board, because it decides which of Ann and Bob is in which
    // row.
    std::wstring const xFirst = Board::GetNameFromScoreBoard(0, 0), xSecond = Board::GetNameFromScoreBoard(0, 1);
    FlaggedConsoleNeighbours xN;
    xN.m_xFlags.bDisplayMyTeam = true;
    m_xRoster.m_axAlive[0] = {false, true};
    // The roster already has a single survivor, but without a local player there is no "my team"
    // to look up.
    EXPECT_EQ(nullptr, xN.GetLastManStandingName()); // no local player

    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    // The local player's own client info, on team 0.
    ZT_ClientEntity_PlayerInfo* pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    // Owns the info only when the list had none. It is declared in the test body, so it is
    // destroyed before TearDown resets the entities.
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> pxOwn;
    if (!pxInfo)
    {
        pxOwn = std::make_unique<ZT_ClientEntity_PlayerInfo>(ZT_Game_Core::GetPlayerGuid());
        pxInfo = pxOwn.get();
    }
    // Team 0 becomes "my team", which makes team 1 the opposing one in the cases below.
    pxInfo->SetMultiplayerTeam(0);
    struct Case
    {
        bool bOpposing, bMyTeam;
        // xAlive is team 0's roster and xOtherAlive team 1's, whichever flag is set.
        std::vector<bool> xAlive, xOtherAlive;
        wchar_t const* wszName; // null: none
    };
    // In the first case only index 1 of team 0 is alive, so row 1 of that team's board gives the
    // name. The c_str() pointers stay valid because xFirst and xSecond are const and outlive the
    // table.
    Case const axCases[] = {
        {false, true, {false, true}, {true}, xSecond.c_str()},
        {false, true, {true, false}, {}, xFirst.c_str()},
        {false, true, {true, true}, {true}, nullptr}, // two alive: no last man
        {false, true, {false, false}, {true}, nullptr},
        {false, false, {true, false}, {true}, nullptr}, // nothing displayed
        // The opposing flag asks the other team's roster and names its row.
        {true, false, {true, true}, {true}, L"Cy"},
        {true, true, {true, false}, {true}, L"Cy"}, // opposing first
        {true, false, {true, false}, {true, true}, nullptr},
    };
    // One neighbours object serves every case, so both flags and both rosters are written each
    // time and nothing carries over.
    for (Case const& rxCase : axCases)
    {
        xN.m_xFlags.bDisplayOpposing = rxCase.bOpposing;
        xN.m_xFlags.bDisplayMyTeam = rxCase.bMyTeam;
        m_xRoster.m_axAlive[0] = rxCase.xAlive;
        m_xRoster.m_axAlive[1] = rxCase.xOtherAlive;
        wchar_t const* const wszName = xN.GetLastManStandingName();
        // Where no name is expected, a null pointer and an empty string are both accepted.
        if (rxCase.wszName)
            EXPECT_STREQ(rxCase.wszName, wszName ? wszName : L"(none)");
        else
            EXPECT_TRUE(!wszName || !*wszName) << testing::PrintToString(std::wstring(wszName ? wszName : L""));
    }
}

// By default the flags are the HUD handler's (none set outside a match).
TEST_F(ZT_HUDLastManStandingTest, TheDefaultFlagsAreTheHUDHandlers)
{
    ZT_HUD_ConsoleNeighbours xN;
    ZT_HUD_ConsoleNeighbours::LMSFacts const xFacts = xN.GetLMSFacts();
    EXPECT_FALSE(xFacts.bAmILastManStanding || xFacts.bDisplayOpposing || xFacts.bDisplayMyTeam);
    // With no flag set no team is picked, so the default lookup returns null even though a match
    // has begun.
    EXPECT_EQ(nullptr, xN.GetLastManStandingName());
}
} // namespace zt_hud_last_man_standing_test
