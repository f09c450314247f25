// The scoreboard fed from a fake lobby's server data, and the console names
// the menus read it and the match through.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team_Console.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zt_multiplayer_scoreboard_test
{
using namespace zt_multiplayer_fakes;
using Board = ZT_Multiplayer_ScoreBoard;

// Shared by Collect and Run. The console takes a plain function pointer that cannot carry a target
// string, so the text has to land in a static.
std::wstring s_xOutput;
// Appends rather than assigns, so a command that prints in several pieces still yields one string.
// Run does the clearing.
void Collect(wchar_t const* wszText) { s_xOutput += wszText; }

// Each test works on two sides: the fake lobby in m_xN, which holds what the server and the
// clients would report, and the static scoreboard, which copies from it on Board::Update. A test
// changes the fake, calls Update where the records must follow, then reads the board directly or
// through a console line.
class ZT_MultiplayerScoreBoardTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The fake goes in before Board::Initialise, because the board picks its columns from the mode
    // the neighbours report. That is the fake's default mode at this point, so a test that depends
    // on another mode's columns sets m_uMode and calls Board::Initialise again. The match is begun
    // last; until it ends, readers use the live records and not the end-game copy.
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        ZT_Multiplayer_Game::Test_Reset();
        Board::Test_Reset();
        Board::Initialise();
        ZT_Multiplayer_Game::AddConsoleCmdsAndVars();
        ZT_Multiplayer_Game::Initialise();
        ZT_Multiplayer_Game::BeginMultiplayerMatch();
    }
    // Undoes SetUp. The fake is a member of this fixture, so it is uninstalled here before it is
    // destroyed, otherwise the neighbours pointer would outlive it. Some tests also call this by
    // hand between table cases.
    void TearDown() override
    {
        ZT_Multiplayer_Game::RemoveConsoleCmdsAndVars();
        Board::Test_Reset();
        ZT_Multiplayer_Game::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // Puts a player in the fake lobby and on the board's team, but does not update the board: the
    // figures reach the records only with the next Board::Update. Kills are narrowed to 16 bits
    // and deaths to 8, so 256 deaths would become 0. The shot is in tenths, so 50 reads back as
    // 5.0. Tests use the returned reference at once and go through Find or m_axPlayers later,
    // since another Add may move the players.
    FakePlayer& Player(unsigned int uGuid, unsigned int uTeam, int iScore, unsigned int uKills = 0, unsigned int uDeaths = 0,
                       unsigned int uShotTenths = 0)
    {
        FakePlayer& rx = m_xN.Add(uGuid, uTeam);
        rx.xServer.m_iScore = iScore;
        rx.xServer.m_usKills = static_cast<std::uint16_t>(uKills);
        rx.xServer.m_ucDeaths = static_cast<std::uint8_t>(uDeaths);
        rx.xServer.m_uLongestShotTenths = uShotTenths;
        Board::AddPlayerToTeam(uTeam, uGuid);
        return rx;
    }
    // Runs a console line; its output and result.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        s_xOutput.clear();
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, &bResult, &Collect)) << testing::PrintToString(std::wstring(wszLine));
        if (pbResult)
            *pbResult = bResult;
        return s_xOutput;
    }
    // Installed by address, so a test may assign a fresh fake over it between cases and install
    // the same object again.
    FakeMatchNeighbours m_xN;
};

// Guid 6 leads on score alone in spite of nine deaths. Guid 7 follows on 3 kills against 2, guid 4
// on no deaths against 1 although its shot is shorter, and guids 5 and 3 are equal in everything,
// so the higher guid goes first.
TEST_F(ZT_MultiplayerScoreBoardTest, RecordsSortByScoreKillsDeathsShotThenHigherGuid)
{
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    Player(3, 0, 10, 2, 1, 50);
    Player(5, 0, 10, 2, 1, 50);
    Player(4, 0, 10, 2, 0, 10);
    Player(6, 0, 12, 0, 9, 0);
    Player(7, 0, 10, 3, 5, 0);
    Board::Update();
    std::vector<unsigned int> auOrder;
    for (unsigned int u = 0; u < 5; ++u)
        auOrder.push_back(Board::GetSortedTeamPlayerGuid(0, u));
    EXPECT_EQ((std::vector<unsigned int>{6, 7, 4, 5, 3}), auOrder);
    // 999 is the guid that stands for nobody; here row 5 lies just past the five players.
    EXPECT_EQ(999u, Board::GetSortedTeamPlayerGuid(0, 5));
    EXPECT_EQ(6u, Board::GetGameLeader());
    EXPECT_EQ(0u, Board::GetIndexInTeam(0, 42)); // absent: the top index
    // Row 3 of the sorted order is guid 5, whose 50 tenths read as 5.0.
    EXPECT_EQ(5.0f, Board::GetLongestShotFromScoreBoard(0, 3));
}

// A player can vanish from the lobby without being removed from the board. Update then finds no
// server data for the guid and empties its line to guid 999 and score -999, which sorts below a
// real score of 0.
TEST_F(ZT_MultiplayerScoreBoardTest, APlayerWhoLeftTheLobbySinksAsAnEmptiedLine)
{
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    Player(1, 0, 0);
    Player(2, 0, 0);
    // Only the lobby entry goes; RemovePlayerFromTeam is not called, which is why the team below
    // still counts two players.
    m_xN.m_axPlayers.erase(m_xN.m_axPlayers.begin()); // guid 1 left
    Board::Update();
    EXPECT_EQ(2u, Board::GetSortedTeamPlayerGuid(0, 0));
    EXPECT_EQ(999u, Board::GetSortedTeamPlayerGuid(0, 1));
    EXPECT_EQ(-999, Board::GetScoreFromScoreBoard(0, 1));
    EXPECT_EQ(2u, Board::GetNumPlayersForTeam(0));
    // A top score of 0 never makes a leader.
    EXPECT_EQ(999u, Board::GetGameLeader());
}

TEST_F(ZT_MultiplayerScoreBoardTest, OneTeamEmptyIsStillCountedAndLevelTeamsGiveNoWinner)
{
    // Team totals travel in a player's server data and are not summed from the records: guid 1 has
    // a score of 0 while its team has 4.
    Player(1, 0, 0).xServer.m_aiTeamScores[0] = 4;
    m_xN.m_uLocalGuid = 1;
    m_xN.m_axPlayers[0].xServer.m_aiTeamScores[1] = 4;
    Board::Update();
    ASSERT_NE(nullptr, Board::GetTeam(1));
    EXPECT_EQ(0u, Board::GetNumPlayersForTeam(1));
    EXPECT_TRUE(Board::IsAnyTeamEmpty());
    // The teams are 0 and 1, so 2 is the answer for no winner.
    EXPECT_EQ(2u, Board::GetWinningTeam());
    // Being level is enough here: at 4 to 4 the local side still counts as highest, and only at 12
    // to 15 below does it stop.
    EXPECT_TRUE(Board::IsLocalHighestScore());
    EXPECT_EQ(0u, Board::GetLeadingTeam()); // the tie never moved the lead from team 0

    m_xN.m_axPlayers[0].xServer.m_aiTeamScores[0] = 12;
    m_xN.m_axPlayers[0].xServer.m_aiTeamScores[1] = 15;
    Board::Update();
    EXPECT_EQ(1u, Board::GetWinningTeam());
    EXPECT_FALSE(Board::IsLocalHighestScore());
    // The printed value is not the team number from GetWinningTeam: that gives 1 here while this
    // line prints 0.
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Pop.WinningTeam"));
    EXPECT_EQ(L"1", Run(L"ZT.Multiplayer.Vis.IsLocalLosing"));

    // The totals are still 12 to 15, yet the winner turns from team 1 to team 0, so in this mode
    // the totals alone do not decide it.
    m_xN.m_uMode = GAMEMODE_RIFLE_VS_MG;
    Board::Update();
    EXPECT_EQ(0u, Board::GetWinningTeam());
}

// Winning needs more than not losing: level teams and a free-for-all at 0 points both give false,
// and a campaign gives false even though guid 1 has the better score.
TEST_F(ZT_MultiplayerScoreBoardTest, TheLocalPlayerWinsAsTheFreeForAllLeaderOrOnTheOneTopTeam)
{
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        unsigned int uLocal;
        int aiScores[2]; // free for all: guids 1 and 2; teams: team 0's then team 1's points
        bool bWon;
    };
    // A local guid of 999 means there is no local player. The first case matters because the
    // missing leader is 999 as well: two absent guids that compare equal must not count as a win.
    Case const axCases[] = {
        {"no leader and no local player", GAMEMODE_DEATHMATCH, 999, {0, 0}, false},
        {"a leader, no local player", GAMEMODE_DEATHMATCH, 999, {5, 3}, false},
        {"the local player leads", GAMEMODE_DEATHMATCH, 1, {5, 3}, true},
        {"another player leads", GAMEMODE_DEATHMATCH, 2, {5, 3}, false},
        {"scores of 0 make no leader", GAMEMODE_DEATHMATCH, 1, {0, 0}, false},
        {"the local team ahead", GAMEMODE_TEAM_DEATHMATCH, 1, {7, 4}, true},
        {"the local team behind", GAMEMODE_TEAM_DEATHMATCH, 1, {4, 7}, false},
        {"level teams", GAMEMODE_TEAM_DEATHMATCH, 1, {4, 4}, false},
        {"not adversarial", GAMEMODE_CAMPAIGN, 1, {5, 3}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Every case starts from a clean board and lobby. The order matters: TearDown runs while
        // the old fake is still installed, the fake is then replaced in place, and SetUp installs
        // it again. The framework's own TearDown afterwards pairs with the last SetUp made here.
        TearDown();
        m_xN = FakeMatchNeighbours{};
        SetUp();
        m_xN.m_uMode = rxCase.uMode;
        m_xN.m_uLocalGuid = rxCase.uLocal;
        // Decides where the two scores go. In team deathmatch they become team totals and both
        // players score 0, so only the totals can decide; in the other modes they are the players'
        // own scores and the totals stay 0.
        bool const bTeams = rxCase.uMode == GAMEMODE_TEAM_DEATHMATCH;
        Player(1, 0, bTeams ? 0 : rxCase.aiScores[0]);
        Player(2, bTeams ? 1 : 0, bTeams ? 0 : rxCase.aiScores[1]);
        m_xN.m_axPlayers[0].xServer.m_aiTeamScores[0] = bTeams ? rxCase.aiScores[0] : 0;
        m_xN.m_axPlayers[0].xServer.m_aiTeamScores[1] = bTeams ? rxCase.aiScores[1] : 0;
        Board::Update();
        EXPECT_EQ(rxCase.bWon, ZT_Multiplayer_Game::GetLocalPlayerWon());
    }
}

// The record passes on only to a strictly longer shot. Guid 2 ties at 300 tenths and has the
// better score, yet guid 1 keeps the record until guid 2 reaches 301.
TEST_F(ZT_MultiplayerScoreBoardTest, AnEqualShotKeepsTheRecordHolder)
{
    Player(1, 0, 5, 0, 0, 300);
    Board::Update();
    EXPECT_EQ(1u, Board::GetLongestShotPlayer());
    Player(2, 1, 9, 0, 0, 300);
    Board::Update();
    EXPECT_EQ(1u, Board::GetLongestShotPlayer());
    m_xN.Find(2)->xServer.m_uLongestShotTenths = 301;
    Board::Update();
    EXPECT_EQ(2u, Board::GetLongestShotPlayer());
    // 30.1 has no exact float value, so this compares with a tolerance, unlike the exact 5.0 in
    // the sorting test.
    EXPECT_FLOAT_EQ(30.1f, Board::GetLongestShotDistance());
}

TEST_F(ZT_MultiplayerScoreBoardTest, AfterTheMatchReadersUseTheEndGameCopyWithItsOwnWaveBaseline)
{
    m_xN.m_uMode = GAMEMODE_TEAM_DEATHMATCH;
    Player(1, 0, 30, 3);
    Board::Update();
    // The end-game copy has not been filled yet, so its baseline is taken from an empty record
    // while the live baseline takes the score of 30. The two wave values below differ for that
    // reason.
    Board::SetWaveData(); // live and end-game baselines
    m_xN.Find(1)->xServer.m_iScore = 50;
    Board::Update();
    // 50 now less the live baseline of 30.
    EXPECT_EQ(20, Board::GetWaveValueFromScoreBoard(0, 0, 0));
    // Ending the match takes the copy with the score at 50 and switches the readers over to it.
    // The Update just before is what brought the 50 into the live records.
    ZT_Multiplayer_Game::EndMultiplayerMatch();
    m_xN.Find(1)->xServer.m_iScore = 80; // the live records go on; the copy stays
    Board::Update();
    EXPECT_EQ(50, Board::GetScoreFromScoreBoard(0, 0));
    // Out of the match the row's player is neither dead nor awaiting a spawn.
    m_xN.m_xClients[1] = ZT_Multiplayer_Neighbours::ClientPlayer{false, true, 0.0f, false, false};
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.IsPlayerDead 0"));
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.IsPlayerAwaitingInitialSpawn 0"));
    // The copy keeps its own baseline (set from its own record, -1), not the live 30.
    EXPECT_EQ(51, Board::GetWaveValueFromScoreBoard(0, 0, 0));
    // The console line follows the same switch as the direct readers: it prints the copied 50, not
    // the live 80.
    EXPECT_EQ(L"50", Run(L"ZT.Multiplayer.Team1.GetPlayerScore 0"));
}

// The scores 30, 20 and 10 fix the order, so rows 0, 1 and 2 are guids 1, 2 and 3 throughout the
// table.
TEST_F(ZT_MultiplayerScoreBoardTest, RowCommandsAndColumns)
{
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    // Needed after the mode change, since the columns are chosen when the board is initialised and
    // SetUp did that in the fake's default mode.
    Board::Initialise();
    Player(1, 0, 30, 7, 0);
    Player(2, 0, 20, 7, 1);
    Player(3, 0, 10, 7, 2);
    m_xN.m_uLocalGuid = 1;
    // Guid 1 has spawned and has an actor but no health, so its row reads as dead. Guid 2 has
    // neither spawned nor got an actor, so it awaits its first spawn. Guid 3 is alive with 80
    // health.
    m_xN.m_xClients[1] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 0.0f, false, true};
    m_xN.m_xClients[2] = ZT_Multiplayer_Neighbours::ClientPlayer{false, false, 0.0f, false, false};
    m_xN.m_xClients[3] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 80.0f, false, false};
    // Indices 1 and 2 are guids 2 and 3. Both get the same play state, so the state is not what
    // gives their rows different templates, 1 and 0: only guid 2 has yet to spawn.
    m_xN.m_axPlayers[1].xClient.m_ucLevelPlayState = 10;
    m_xN.m_axPlayers[2].xClient.m_ucLevelPlayState = 10;
    Board::Update();
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
        bool bResult;
    };
    // Output and result are checked apart because they vary independently. An empty text with true
    // is a command that ran and had nothing to show; an empty text with false is one that refused
    // its argument. The ratio divides by at least 1, so 7 kills give 7.0 with no deaths or one,
    // and 3.5 with two.
    Case const axCases[] = {
        {L"ZT.Multiplayer.Team1.GetTeamSize 0", L"3", true},
        {L"ZT.Multiplayer.Team1.GetTeamSize 1", L"", false},
        {L"ZT.Multiplayer.Team2.GetTeamSize 0", L"0", true},
        {L"ZT.Multiplayer.Team1.Column4.Populate 0", L"7.0", true}, // kill/death ratio, 0 deaths
        {L"ZT.Multiplayer.Team1.Column4.Populate 1", L"7.0", true}, // 1 death counts as 1
        {L"ZT.Multiplayer.Team1.Column4.Populate 2", L"3.5", true},
        {L"ZT.Multiplayer.Team1.Column0.Populate 2", L"7", true},
        {L"ZT.Multiplayer.Team1.Column0.Populate 3", L"", false}, // past the count: the list stops
        {L"ZT.Multiplayer.Team1.IsEven 0", L"1", true},
        {L"ZT.Multiplayer.Team1.IsEven 1", L"0", true},
        {L"ZT.Multiplayer.Team1.IsPlayerLongestShot 0", L"0", true}, // no record yet
        {L"ZT.Multiplayer.Team1.EliminationPlayerLivesRemaining 5", L"3", true},
        {L"ZT.Multiplayer.Team1.IsPlayerDead 0", L"1", true},
        {L"ZT.Multiplayer.Team1.IsPlayerAwaitingInitialSpawn 1", L"1", true},
        {L"ZT.Multiplayer.Team1.ScoreboardTemplateLookup 0", L"2", true}, // the local player
        {L"ZT.Multiplayer.Team1.ScoreboardTemplateLookup 1", L"1", true}, // playing, not spawned
        {L"ZT.Multiplayer.Team1.ScoreboardTemplateLookup 2", L"0", true},
        {L"ZT.Multiplayer.Team1.IsDefault 2", L"1", true},
        {L"ZT.Multiplayer.Team1.IsLocalPlayer 0", L"1", true},
        {L"ZT.Multiplayer.Team1.IsLocalPlayer 1", L"", true}, // no actor: nothing
        {L"ZT.Multiplayer.MVPName 1", L"", false},
        {L"ZT.Multiplayer.MVPName 0", L"", true},
    };
    for (Case const& rxCase : axCases)
    {
        // Starts as the opposite of what is expected, so a result that was never written cannot
        // pass.
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(std::wstring(rxCase.wszOutput), Run(rxCase.wszLine, &bResult)) << testing::PrintToString(std::wstring(rxCase.wszLine));
        EXPECT_EQ(rxCase.bResult, bResult) << testing::PrintToString(std::wstring(rxCase.wszLine));
    }
}

// Just spawned: an actor back after a used life, 3 s at most after its spawn
// on the server's clock; a first life, an unspawned or missing actor, and
// rows past the count or the eight statuses print "0".
TEST_F(ZT_MultiplayerScoreBoardTest, EliminationJustSpawnedNeedsAUsedLifeAndARecentSpawn)
{
    m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
    Board::Initialise();
    // Spawn times are measured against this clock: 97.0 is exactly 3 s back and still counts, 96.9
    // is 3.1 s back and does not.
    m_xN.m_fServerTime = 100.0f;
    struct Row
    {
        unsigned int uGuid;
        unsigned char ucLivesUsed;
        bool bActor;
        float fSpawnTime;
        wchar_t const* wszJustSpawned;
    };
    Row const axRows[] = {
        {1, 1, true, 97.0f, L"1"},   // exactly 3 s ago
        {2, 1, true, 96.9f, L"0"},   // just over
        {3, 0, true, 99.0f, L"0"},   // first life
        {4, 2, true, -1.0f, L"0"},   // not spawned
        {5, 1, false, 99.0f, L"0"},  // no actor
        {6, 2, true, 100.0f, L"1"},  // this frame
    };
    for (Row const& rx : axRows)
    {
        Player(rx.uGuid, 0, 10).xServer.m_ucLivesUsed = rx.ucLivesUsed;
        ZT_Multiplayer_Neighbours::ClientPlayer xClient{true, rx.bActor, 100.0f, false, false};
        xClient.fSpawnTime = rx.fSpawnTime;
        m_xN.m_xClients[rx.uGuid] = xClient;
    }
    // Guid 7 has used a life but has no entry in m_xClients. It is not in axRows either, so the
    // loop below expects the default "0" for it.
    Player(7, 0, 10).xServer.m_ucLivesUsed = 1; // no client player info
    Board::Update();
    unsigned int uSeen = 0;
    for (unsigned int uRow = 0; uRow < 7; ++uRow)
    {
        // The elimination rows have an order of their own, so the test asks which guid holds each
        // row instead of assuming that it follows the order of adding.
        unsigned int const uGuid = Board::GetTeam(0)->GetPlayerFromEliminationStatus(uRow);
        std::wstring const xLine = L"ZT.Multiplayer.Team1.EliminationPlayerJustSpawned " + std::to_wstring(uRow);
        bool bResult = false;
        std::wstring const xOutput = Run(xLine.c_str(), &bResult);
        EXPECT_TRUE(bResult);
        wchar_t const* wszExpected = L"0";
        for (Row const& rx : axRows)
            if (rx.uGuid == uGuid)
            {
                wszExpected = rx.wszJustSpawned;
                ++uSeen;
            }
        EXPECT_EQ(std::wstring(wszExpected), xOutput) << uGuid;
    }
    // Proves that each table entry was met. Without it, a guid missing from the statuses would
    // simply skip its check.
    EXPECT_EQ(6u, uSeen);
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.EliminationPlayerJustSpawned 7")); // past the count
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team2.EliminationPlayerJustSpawned 0")); // empty team
}

// Initialising again in another mode replaces the column headers, while the console commands of a
// team are a separate family that can be added, removed and added again.
TEST_F(ZT_MultiplayerScoreBoardTest, ColumnsFollowTheModeAndTheFamilyRegistersOnce)
{
    Board::Test_Reset();
    m_xN.m_uMode = GAMEMODE_SURVIVAL;
    Board::Initialise();
    EXPECT_EQ(0xCA61FC15u, ZT_Multiplayer_Team_Console::GetColumnHeader(4)); // score, the experience header of other modes
    EXPECT_EQ(0xD88A400Bu, ZT_Multiplayer_Team_Console::GetColumnHeader(0));
    m_xN.m_uMode = GAMEMODE_SHOOTING_RANGE; // outside the table: columns 2 to 4 stay
    Board::Initialise();
    EXPECT_EQ(0x1F8868C2u, ZT_Multiplayer_Team_Console::GetColumnHeader(3));

    // SetUp has registered this family already. The single removal that follows must clear every
    // name, which shows that the second add left nothing extra behind.
    ZT_Multiplayer_Team_Console::AddTeamConsoleCmdsAndVars(0); // already there: nothing more
    ZT_Multiplayer_Team_Console::RemoveTeamConsoleCmdsAndVars(0);
    wchar_t awcName[256];
    for (unsigned int u = 0; u < ZT_Multiplayer_Team_Console::GetNumTeamCommands(); ++u)
    {
        ZT_Multiplayer_Team_Console::GetTeamCommandName(0, u, awcName);
        EXPECT_FALSE(Tolva_CommandConsole::CmdExists(awcName));
    }
    // Puts the family back, both to show that it can be registered again and because TearDown
    // expects to remove it.
    ZT_Multiplayer_Team_Console::AddTeamConsoleCmdsAndVars(0);
    for (unsigned int u = 0; u < ZT_Multiplayer_Team_Console::GetNumTeamCommands(); ++u)
    {
        ZT_Multiplayer_Team_Console::GetTeamCommandName(0, u, awcName);
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(awcName));
    }
}

// Three groups of commands on one set of players: the elimination rows, the marker flags of the
// mapping, and the icons that come from the lobby and the clients. Rows 0, 1 and 2 are guids 1, 2
// and 3 in the later tables.
TEST_F(ZT_MultiplayerScoreBoardTest, EliminationRowsMarkerFlagsAndLobbyIcons)
{
    m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
    Board::Initialise();
    Player(1, 0, 40);
    Player(2, 0, 30);
    Player(3, 0, 20).xServer.m_ucLivesUsed = 3; // every life used
    Player(4, 0, 10);                           // no client player info
    m_xN.m_uLocalGuid = 1;
    m_xN.m_xClients[1] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 100.0f, false, true};
    m_xN.m_xClients[2] = ZT_Multiplayer_Neighbours::ClientPlayer{true, false, 0.0f, false, false}; // spawned once, now dead
    m_xN.m_xClients[3] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 0.0f, false, false};
    Board::Update();
    struct Expected
    {
        unsigned int uGuid;
        wchar_t const* wszTemplate;
        wchar_t const* wszStatus;
    };
    // Status 0 is the player with no life left. Status 1 covers guid 2, dead with lives to go, and
    // guid 4, which has no client player info. Status 2 is the living guid 1, and also what a row
    // without a player prints further down.
    Expected const axExpected[] = {{1, L"2", L"2"}, {2, L"1", L"1"}, {3, L"1", L"0"}, {4, L"0", L"1"}};
    unsigned int uSeen = 0;
    for (unsigned int uRow = 0; uRow < 4; ++uRow)
    {
        unsigned int const uGuid = Board::GetTeam(0)->GetPlayerFromEliminationStatus(uRow);
        for (Expected const& rx : axExpected)
        {
            if (rx.uGuid != uGuid)
                continue;
            ++uSeen;
            std::wstring const xRow = std::to_wstring(uRow);
            EXPECT_EQ(rx.wszTemplate, Run((L"ZT.Multiplayer.Team1.EliminationTemplateLookup " + xRow).c_str())) << uGuid;
            EXPECT_EQ(rx.wszStatus, Run((L"ZT.Multiplayer.Team1.EliminationPlayerStatus " + xRow).c_str())) << uGuid;
        }
    }
    EXPECT_EQ(4u, uSeen);
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.EliminationTemplateLookup 4")); // past the count
    EXPECT_EQ(L"2", Run(L"ZT.Multiplayer.Team1.EliminationPlayerStatus 4"));
    EXPECT_EQ(L"2", Run(L"ZT.Multiplayer.Team2.EliminationPlayerStatus 0")); // empty team

    // No Update follows these changes, yet the commands below show them: talking, muting, ping,
    // streak and the special icon are read from the lobby and the clients when the line runs, not
    // from the board's records.
    m_xN.m_xClients[1].uKillStreak = 5;
    m_xN.m_xClients[2].bRival = true; // rival without an actor: no icon
    m_xN.m_xClients[3].bVictim = true;
    m_xN.m_xClients[3].uKillStreak = 9; // the victim icon comes first
    m_xN.Find(1)->bTalking = true;
    m_xN.Find(1)->iPingBand = 3;
    m_xN.Find(2)->bMuted = true;
    // Written straight into the mapping to test the commands by themselves. An Update after this
    // could overwrite the flags through the marker step.
    Board::GetTeam(0)->GetPlayerMappingData(1)->ucMarkerOnScreen = 1;
    Board::GetTeam(0)->GetPlayerMappingData(2)->ucLookingAt = 1;
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
        bool bResult;
    };
    // Commands differ past the count: the marker, ping and special icon lines print nothing and
    // fail, while the muted line prints "0" and succeeds. Guid 1 has only its streak and shows
    // icon 3; guid 3 is a victim with a streak and shows 2.
    Case const axCases[] = {
        {L"ZT.Multiplayer.Team1.IsPlayerMarkerInScreen 1", L"1", true},
        {L"ZT.Multiplayer.Team1.IsPlayerMarkerInScreen 2", L"0", true},
        {L"ZT.Multiplayer.Team1.IsLocalPlayerLookingAtPlayer 2", L"1", true},
        {L"ZT.Multiplayer.Team1.IsLocalPlayerLookingAtPlayer 1", L"0", true},
        {L"ZT.Multiplayer.Team1.IsPlayerMarkerInScreen 4", L"", false}, // past the count
        {L"ZT.Multiplayer.Team2.IsLocalPlayerLookingAtPlayer 0", L"", false},
        {L"ZT.Multiplayer.Team1.GetIsPlayerTalking 0", L"1", true},
        {L"ZT.Multiplayer.Team1.GetIsPlayerTalking 1", L"0", true},
        {L"ZT.Multiplayer.Team1.GetIsPlayerMuted 1", L"1", true},
        {L"ZT.Multiplayer.Team1.GetIsPlayerMuted 4", L"0", true}, // past the count
        {L"ZT.Multiplayer.Team1.PingIconVisibility 0", L"3", true},
        {L"ZT.Multiplayer.Team1.PingIconVisibility 1", L"0", true},
        {L"ZT.Multiplayer.Team1.PingIconVisibility 4", L"", false},
        {L"ZT.Multiplayer.Team1.GetIsPlayerInKillStreak 0", L"1", true},
        {L"ZT.Multiplayer.Team1.GetIsPlayerInKillStreak 1", L"0", true},
        {L"ZT.Multiplayer.Team1.SpecialIconVisibility 0", L"3", true},
        {L"ZT.Multiplayer.Team1.SpecialIconVisibility 1", L"0", true},
        {L"ZT.Multiplayer.Team1.SpecialIconVisibility 2", L"2", true},
        {L"ZT.Multiplayer.Team1.SpecialIconVisibility 4", L"", false},
    };
    for (Case const& rxCase : axCases)
    {
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(std::wstring(rxCase.wszOutput), Run(rxCase.wszLine, &bResult)) << testing::PrintToString(std::wstring(rxCase.wszLine));
        EXPECT_EQ(rxCase.bResult, bResult) << testing::PrintToString(std::wstring(rxCase.wszLine));
    }
    m_xN.m_bLobby = false; // no lobby: no lobby player behind any row
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.GetIsPlayerTalking 0"));
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.PingIconVisibility 0"));
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.GetIsPlayerInKillStreak 0"));
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.SpecialIconVisibility 0"));
}

// Removing guid 2 from slot 1 pulls guid 3 down from slot 2, but only the guid moves. The marker
// flag and the sort key stay with the slot, so guid 3 takes over the 1 and the 77 that were set
// while guid 2 was there.
TEST_F(ZT_MultiplayerScoreBoardTest, RemovingAPlayerMovesOnlyTheLaterMappingGuids)
{
    Player(1, 0, 0);
    Player(2, 0, 0);
    Player(3, 0, 0);
    // Set before the removal, so that the values read back from slot 1 can be told from those of a
    // fresh entry.
    ZT_Team_Player_Mapping_Data* const pxSecond = Board::GetTeam(0)->GetPlayerMappingData(1);
    pxSecond->ucMarkerOnScreen = 1;
    pxSecond->uSortKey = 77;
    Board::RemovePlayerFromTeam(0, 2);
    EXPECT_EQ(2u, Board::GetTeam(0)->GetLiveCount());
    EXPECT_EQ(3u, Board::GetTeamPlayerIndex(0, 1));
    EXPECT_EQ(1, Board::GetTeam(0)->GetPlayerMappingData(1)->ucMarkerOnScreen);
    EXPECT_EQ(77u, Board::GetTeam(0)->GetPlayerMappingData(1)->uSortKey);
    Board::RemovePlayerFromTeam(0, 42); // not there: nothing changes
    EXPECT_EQ(2u, Board::GetTeam(0)->GetLiveCount());
}

TEST_F(ZT_MultiplayerScoreBoardTest, AnAddedPlayerSizesAndSelectsItsMarkerListBox)
{
    // The team argument counts from 0 and the player argument from 1: (1, 3) names Team2 and
    // Player3. That is why a mapping row needs 1 added before it is turned into a widget hash.
    EXPECT_EQ(Tolva_GetHashID("IDMarkers/IDMarker_Team2_Player3"), ZT_Multiplayer_Team::GetMarkerWidgetHash(1, 3));
    Player(1, 0, 0);
    Player(2, 1, 0);
    Player(3, 0, 0);
    using ListBox = FakeMatchNeighbours::MarkerListBox;
    // A list box that was never touched comes back as 999 and 999, so a missing box fails on its
    // value and is not mistaken for an empty one.
    auto const Box = [this](char const* szName) {
        auto const it = m_xN.m_xMarkerListBoxes.find(Tolva_GetHashID(szName));
        return it == m_xN.m_xMarkerListBoxes.end() ? ListBox{999, 999} : it->second;
    };
    // The nth player of a team gets n entries with entry n - 1 selected: the second player of team
    // 0 has 2 entries and selection 1. Each team counts for itself, so guid 2 is the first player
    // of team 1.
    EXPECT_EQ(1u, Box("IDMarkers/IDMarker_Team1_Player1").uEntries);
    EXPECT_EQ(0u, Box("IDMarkers/IDMarker_Team1_Player1").uSelected);
    EXPECT_EQ(2u, Box("IDMarkers/IDMarker_Team1_Player2").uEntries);
    EXPECT_EQ(1u, Box("IDMarkers/IDMarker_Team1_Player2").uSelected);
    EXPECT_EQ(1u, Box("IDMarkers/IDMarker_Team2_Player1").uEntries);
    // One box for each player added, and no other widget touched.
    EXPECT_EQ(3u, m_xN.m_xMarkerListBoxes.size());
}

// The player card closes only when the player really is removed and is the one it shows.
// Disconnect reason 2 stops the removal itself, so the team keeps both players and the card stays
// open; reason 3 behaves like 0.
TEST_F(ZT_MultiplayerScoreBoardTest, RemovingTheCardsPlayerClosesTheCardAndALobbyGoingAwayKeepsEveryone)
{
    struct Case
    {
        char const* szName;
        int iDisconnectReason;
        unsigned int uSelected;
        unsigned int uLiveAfter;
        unsigned int uCloses;
    };
    Case const axCases[] = {
        {"the card shows the player", 0, 2, 1, 1},
        {"the card shows another player", 0, 1, 1, 0},
        {"no card", 0, 999, 1, 0},
        {"the lobby is going away", 2, 2, 2, 0},
        {"another disconnect reason", 3, 2, 1, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The fresh fake also starts the count of card closes again, so one case's close cannot
        // show up in the next.
        TearDown();
        m_xN = FakeMatchNeighbours{};
        SetUp();
        Player(1, 0, 0);
        Player(2, 0, 0);
        m_xN.m_iDisconnectReason = rxCase.iDisconnectReason;
        m_xN.m_uSelectedPlayer = rxCase.uSelected;
        Board::RemovePlayerFromTeam(0, 2);
        EXPECT_EQ(rxCase.uLiveAfter, Board::GetTeam(0)->GetLiveCount());
        EXPECT_EQ(rxCase.uCloses, m_xN.m_uPlayerCardCloses);
    }
}

// Guids 1 to 6 share team 0 and differ in one respect each: 1 is the local player, 2 stands in the
// middle of the screen, 3 on the edge of the look-at band, 4 is out of view, 5 is dead and 6 has
// no actor. Guid 7 is in the middle too, but on the other team.
TEST_F(ZT_MultiplayerScoreBoardTest, TheMarkerStepFlagsTeamMatesInViewAndTheOneLookedAt)
{
    using Client = ZT_Multiplayer_Neighbours::ClientPlayer;
    m_xN.m_uLocalGuid = 1;
    for (unsigned int uGuid = 1; uGuid <= 6; ++uGuid)
    {
        Player(uGuid, 0, 0);
        m_xN.m_xClients[uGuid] = Client{true, true, 100.0f, false, uGuid == 1};
    }
    Player(7, 1, 0);
    m_xN.m_xClients[7] = Client{true, true, 100.0f, false, false};
    m_xN.m_xClients[5].fHealth = 0.0f;  // dead
    m_xN.m_xClients[6].bHasActor = false; // no actor
    m_xN.m_auOutOfView = {4};
    // The viewport is 1000 wide: the look-at band is 300 to 700, exclusive.
    std::map<unsigned int, float> const xScreenX = {{2, 500.0f}, {3, 700.0f}, {7, 500.0f}};
    // Finds the slot a guid holds now. Update sorts the mapping, so slots cannot be worked out
    // from the order of adding.
    auto const MappingRow = [](unsigned int uTeam, unsigned int uGuid) {
        for (unsigned int j = 0; j < Board::GetNumPlayersForTeam(uTeam); ++j)
            if (Board::GetTeamPlayerIndex(uTeam, j) == uGuid)
                return j;
        return 999u;
    };
    // This first pass only settles the slots. The fake's screen positions are keyed by marker
    // widget, and the widget's number comes from the slot, so they can be entered only afterwards.
    Board::Update(); // sorts the mapping
    for (auto const& [uGuid, fX] : xScreenX)
    {
        unsigned int const uTeam = uGuid == 7 ? 1 : 0;
        m_xN.m_xScreenX[ZT_Multiplayer_Team::GetMarkerWidgetHash(uTeam, MappingRow(uTeam, uGuid) + 1)] = fX;
    }
    // The first Update may have placed markers as well; only those of the next one are to be
    // checked.
    m_xN.m_auPlaced.clear();
    Board::Update();
    struct Expected
    {
        unsigned int uGuid;
        std::uint8_t ucOnScreen;
        std::uint8_t ucLookingAt;
    };
    Expected const axExpected[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
    for (Expected const& rx : axExpected)
    {
        unsigned int const uTeam = rx.uGuid == 7 ? 1 : 0;
        ZT_Team_Player_Mapping_Data const* const pxEntry = Board::GetTeamPlayerMappingData(uTeam, MappingRow(uTeam, rx.uGuid));
        ASSERT_NE(nullptr, pxEntry) << rx.uGuid;
        EXPECT_EQ(rx.ucOnScreen, pxEntry->ucMarkerOnScreen) << rx.uGuid;
        EXPECT_EQ(rx.ucLookingAt, pxEntry->ucLookingAt) << rx.uGuid;
    }
    // Only the two team-mates in view had their markers placed, each its own.
    std::vector<unsigned int> auPlaced = m_xN.m_auPlaced;
    std::vector<unsigned int> auExpected = {ZT_Multiplayer_Team::GetMarkerWidgetHash(0, MappingRow(0, 2) + 1),
                                            ZT_Multiplayer_Team::GetMarkerWidgetHash(0, MappingRow(0, 3) + 1)};
    // Both lists are sorted because the order in which markers are placed is not part of the test.
    std::sort(auPlaced.begin(), auPlaced.end());
    std::sort(auExpected.begin(), auExpected.end());
    EXPECT_EQ(auExpected, auPlaced);
    EXPECT_EQ(L"1", Run((L"ZT.Multiplayer.Team1.IsLocalPlayerLookingAtPlayer " + std::to_wstring(MappingRow(0, 2))).c_str()));

    // A team-mate who dies loses both flags on the next update; without the
    // HUD's marker frame the flags stay as they are.
    m_xN.m_xClients[2].fHealth = 0.0f;
    Board::Update();
    EXPECT_EQ(0, Board::GetTeamPlayerMappingData(0, MappingRow(0, 2))->ucMarkerOnScreen);
    // Guid 2 is alive again, so a marker step that ran would raise its flag. It stays 0, and guid
    // 3 keeps its 1, because without the frame the step leaves the flags alone.
    m_xN.m_bMarkerFrame = false;
    m_xN.m_xClients[2].fHealth = 100.0f;
    Board::Update();
    EXPECT_EQ(0, Board::GetTeamPlayerMappingData(0, MappingRow(0, 2))->ucMarkerOnScreen);
    EXPECT_EQ(1, Board::GetTeamPlayerMappingData(0, MappingRow(0, 3))->ucMarkerOnScreen);
}

// Both players are alive and share team 0, as in the marker test, but in a free-for-all sharing a
// team number does not make them team-mates. The row exists, so the command prints "0" instead of
// failing.
TEST_F(ZT_MultiplayerScoreBoardTest, OutsideTeamModesNoMarkerIsFlagged)
{
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    m_xN.m_uLocalGuid = 1;
    Player(1, 0, 0);
    Player(2, 0, 0);
    m_xN.m_xClients[1] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 100.0f, false, true};
    m_xN.m_xClients[2] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 100.0f, false, false};
    Board::Update();
    EXPECT_TRUE(m_xN.m_auPlaced.empty());
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.IsPlayerMarkerInScreen 1"));
}

// A plain test without the fixture: it installs no fake, so Get is asked for the view check that
// works on the current camera.
TEST(ZT_MultiplayerMarkerView, APointIsInViewWhenASphereOfAQuarterAroundItTouchesTheView)
{
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    // The current camera is shared state, so it is copied here and put back at the end. The checks
    // in between do not stop the test, so the restore is reached even when one fails.
    Tolva_CameraData const xSaved = rxCamera;
    rxCamera.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxCamera.m_xOrientation = Tolva_Matrix_3x3();
    // A square 90 degree view: half-extent = depth, widened by 0.25 x sqrt(2).
    rxCamera.m_fTanHalfHorizontalFOV = rxCamera.m_fTanHalfVerticalFOV = 1.0f;
    // One over the cosine of 45 degrees. At depth 10 the sides reach 10 + 0.25 x 1.414, about
    // 10.35, so 10.3 is in view and 10.4 is not. Behind the camera the limit is the quarter
    // itself: -0.2 is in and -0.3 is out.
    rxCamera.m_fOneOverCosHalfHorizontalFOV = rxCamera.m_fOneOverCosHalfVerticalFOV = 1.4142135f;
    struct Case
    {
        float afPoint[3];
        bool bInView;
    };
    Case const axCases[] = {
        {{0.0f, 0.0f, 10.0f}, true},   {{0.0f, 0.0f, -0.2f}, true},  {{0.0f, 0.0f, -0.3f}, false},
        {{10.3f, 0.0f, 10.0f}, true},  {{-10.4f, 0.0f, 10.0f}, false}, {{0.0f, 10.3f, 10.0f}, true},
        {{0.0f, -10.4f, 10.0f}, false},
    };
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bInView, rxWorld.IsPointInView(rxCase.afPoint))
            << rxCase.afPoint[0] << ", " << rxCase.afPoint[1] << ", " << rxCase.afPoint[2];
    rxCamera = xSaved;
}

// The commands here count rows in three different orders: the player icon by mapping slot, the
// rank icon by score, and the elimination lines by status. Each row number is therefore looked up
// from the guid with the helper that matches the command.
TEST_F(ZT_MultiplayerScoreBoardTest, RankIconPlayerIconAndJustSpawnedRows)
{
    m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
    Board::Initialise();
    Player(1, 0, 30).xClient.m_ucRank = 0;      // rank 0 shows as 1
    Player(2, 0, 20).xClient.m_ucRank = 60;     // no icon for that rank
    Player(3, 0, 10).xServer.m_ucLivesUsed = 1; // respawned
    m_xN.Find(1)->xServer.m_ucLivesUsed = 1;
    // Only guid 1 has an icon, so the same command for guid 2 succeeds without setting an image.
    m_xN.m_xIcons[1] = 0xAB;
    m_xN.m_xClients[1] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 100.0f, false, false};
    m_xN.m_xClients[2] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 100.0f, false, false};
    m_xN.m_xClients[3] = ZT_Multiplayer_Neighbours::ClientPlayer{true, true, 100.0f, false, false};
    m_xN.m_xClients[1].fSpawnTime = 97.0f; // 3 s ago at server time 100: just spawned
    m_xN.m_xClients[2].fSpawnTime = 99.0f; // its first life
    m_xN.m_xClients[3].fSpawnTime = 96.9f;
    Board::Update();
    auto const ScoreRow = [](unsigned int uGuid) { return std::to_wstring(Board::GetIndexInTeam(0, uGuid)); };
    auto const MappingRow = [](unsigned int uGuid) {
        for (unsigned int j = 0; j < 3; ++j)
            if (Board::GetTeamPlayerIndex(0, j) == uGuid)
                return std::to_wstring(j);
        // A guid that is not found becomes row 9, beyond the players and the eight statuses, so
        // the case then fails on its result or its image.
        return std::wstring(L"9");
    };
    auto const StatusRow = [](unsigned int uGuid) {
        for (unsigned int j = 0; j < 8; ++j)
            if (Board::GetPlayerFromEliminationStatus(0, j) == uGuid)
                return std::to_wstring(j);
        return std::wstring(L"9");
    };
    struct Case
    {
        std::wstring xLine;
        bool bResult;
        char cImage; // ' ' for none
        unsigned int uValue;
    };
    // With no rank to show, the two rank commands part ways: the scoreboard one sets image 'b' and
    // fails, the elimination one sets 'd' and succeeds. Rank 60 and a row without a player are
    // treated alike in both.
    Case const axCases[] = {
        {L"ZT.Multiplayer.Team1.PopulatePlayerIcon " + MappingRow(1), true, 'i', 0xAB},
        {L"ZT.Multiplayer.Team1.PopulatePlayerIcon " + MappingRow(2), true, ' ', 0}, // no icon
        {L"ZT.Multiplayer.Team1.PopulatePlayerIcon 3", false, ' ', 0},               // past the count
        {L"ZT.Multiplayer.Team1.PopulatePlayerRankIcon " + ScoreRow(1), true, 'r', 1},
        {L"ZT.Multiplayer.Team1.PopulatePlayerRankIcon " + ScoreRow(2), false, 'b', 0},
        {L"ZT.Multiplayer.Team1.PopulatePlayerRankIcon 3", false, 'b', 0},
        {L"ZT.Multiplayer.Team1.EliminationPopulationRankIcon " + StatusRow(1), true, 'r', 1},
        {L"ZT.Multiplayer.Team1.EliminationPopulationRankIcon " + StatusRow(2), true, 'd', 0},
        {L"ZT.Multiplayer.Team1.EliminationPopulationRankIcon 5", true, 'd', 0}, // an empty status
        {L"ZT.Multiplayer.Team2.EliminationPopulationRankIcon 0", true, 'd', 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::PrintToString(rxCase.xLine));
        // The fake gathers images across calls, so it is emptied to leave just this case's image
        // at index 0.
        m_xN.m_axImages.clear();
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(L"", Run(rxCase.xLine.c_str(), &bResult));
        EXPECT_EQ(rxCase.bResult, bResult);
        // Stops the test on a wrong count, because the lines below read element 0.
        ASSERT_EQ(rxCase.cImage == ' ' ? 0u : 1u, m_xN.m_axImages.size());
        if (rxCase.cImage != ' ')
        {
            EXPECT_EQ(rxCase.cImage, m_xN.m_axImages[0].cKind);
            EXPECT_EQ(rxCase.uValue, m_xN.m_axImages[0].uValue);
        }
    }
    EXPECT_EQ(L"1", Run((L"ZT.Multiplayer.Team1.EliminationPlayerJustSpawned " + StatusRow(1)).c_str()));
    EXPECT_EQ(L"0", Run((L"ZT.Multiplayer.Team1.EliminationPlayerJustSpawned " + StatusRow(2)).c_str())); // first life
    EXPECT_EQ(L"0", Run((L"ZT.Multiplayer.Team1.EliminationPlayerJustSpawned " + StatusRow(3)).c_str())); // 3.1 s ago
    EXPECT_EQ(L"0", Run(L"ZT.Multiplayer.Team1.EliminationPlayerJustSpawned 5"));
}

TEST_F(ZT_MultiplayerScoreBoardTest, ARowWithoutANameShowsTheProfilesNameOnlyWithoutALobbySystem)
{
    Player(1, 0, 0).xName = L"Ann";
    Player(2, 0, 0).xName = L"";
    Board::Update();
    m_xN.m_xProfileName = L"Me";
    // Both players score 0, so the guid decides their order and the rows are looked up. They stay
    // valid through the loop, which changes only the lobby system flag and never updates the
    // board.
    unsigned int const uAnn = Board::GetIndexInTeam(0, 1), uNameless = Board::GetIndexInTeam(0, 2);
    struct Case
    {
        bool bLobbySystem;
        unsigned int uRow;
        wchar_t const* wszOutput;
        bool bResult;
    };
    Case const axCases[] = {
        {true, uAnn, L"Ann", true},
        {true, uNameless, L"", false},
        {false, uNameless, L"Me", true},
        {false, uAnn, L"Ann", true},
        {false, 2, L"", false}, // past the count
    };
    for (Case const& rxCase : axCases)
    {
        // Switched after the Update, so the choice between an empty name and the profile's name is
        // made when the command runs. A row that has a name of its own shows it either way.
        m_xN.m_bLobbySystem = rxCase.bLobbySystem;
        bool bResult = !rxCase.bResult;
        std::wstring const xLine = L"ZT.Multiplayer.Team1.GetPlayerName " + std::to_wstring(rxCase.uRow);
        EXPECT_EQ(std::wstring(rxCase.wszOutput), Run(xLine.c_str(), &bResult)) << rxCase.bLobbySystem << " " << rxCase.uRow;
        EXPECT_EQ(rxCase.bResult, bResult) << rxCase.bLobbySystem << " " << rxCase.uRow;
    }
    m_xN.m_xProfileName.clear(); // a profile without a name: false
    m_xN.m_bLobbySystem = false;
    // Starts true so that the false expected below has to come from the command.
    bool bResult = true;
    Run((L"ZT.Multiplayer.Team1.GetPlayerName " + std::to_wstring(uNameless)).c_str(), &bResult);
    EXPECT_FALSE(bResult);
}
} // namespace zt_multiplayer_scoreboard_test
