// The lobby's message boxes: the lobby state and its errors, the wait after
// the lobby settles, the password box and the idle warning. The lobby's
// state and reason are set directly; texts come from a table the test stores.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_GUIMenu_MessageBox_Lobby.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

// Writes the lobby system's static members directly, so that a test can put it into a state
// without going through a real join.
struct Tolva_LobbyBoxTestAccess
{
    // State and reason are set together, because the state box reads both and a reason left from
    // an earlier step would look like an error.
    static void Set(TOLVA_LOBBY_STATE eState, int iReason)
    {
        Tolva_Lobby_System::s_eLobbyState = eState;
        Tolva_Lobby_System::s_iNetworkDisconnectReason = iReason;
    }
    static void SetInvitationPending(bool bPending) { Tolva_Lobby_System::s_eInvitationPending = bPending ? 1 : 0; }
    // Stores the pointer and nothing more. The fixture that made the lobby still owns it and has
    // to delete it.
    static void SetLobby(Tolva_Lobby* pxLobby) { Tolva_Lobby_System::s_pxLobby = pxLobby; }
    static void SetUsingSlots(bool bOn) { Tolva_Lobby_System::s_bUsingSlots = bOn; }
};

namespace tolva_lobby_box_test
{
std::wstring g_wszOutput;
// Appends, so output that arrives in several pieces is kept whole. Whoever runs a command has to
// clear the string first.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class Tolva_LobbyBox_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The console has to exist before the message box system can add its commands to it.
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        Tolva_GUIMenu_MessageBox_System::AddConsoleCmdsAndVars();
        Tolva_NetLinkManager::Test_Reset();
        // A fixed clock makes the waits exact: the tests move it by hand and no real time passes.
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(1000);
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 256);
        // Error texts are stored by name, with the reason added to 12000: reason 3 finds
        // "Unified_Error_12003". Reason 7 has no entry here and falls back to the text of reason
        // 1.
        Add(pxPage, "Unified_Error_12001", L"Something went wrong");
        Add(pxPage, "Unified_Error_12003", L"The lobby is full");
        Add(pxPage, 0xF7963C21u, L"Joining");
        Add(pxPage, 0x5516F711u, L"Migrating");
        // The doubled percent sign shows whether the text really went through formatting: it must
        // come out as a single one.
        Add(pxPage, Tolva_GUIMenu_MessageBox_Lobby_Idle::kuText, L"Kicked in %d s (100%%)");
        Add(pxPage, Tolva_GUIMenu_MessageBox_Lobby_Password::kuText, L"Password %s");
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuTolva_LobbyBox_TextTable, pxPage, true));
    }
    void TearDown() override
    {
        // The lobby's statics outlive the test, so state, reason and invitation are put back
        // before the systems are shut down.
        Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 0);
        Tolva_LobbyBoxTestAccess::SetInvitationPending(false);
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    static void Add(Tolva_HashedLocalisedText_Page* pxPage, unsigned int uHash, wchar_t const* wszText)
    {
        // The page provides the storage, so the text lives as long as the page does. The extra
        // character is for the terminator: "Joining" has 7 letters and asks for 8.
        wchar_t* const pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszText) + 1));
        std::wcscpy(pwcText, wszText);
        pxPage->AddString(uHash, pwcText);
    }
    static void Add(Tolva_HashedLocalisedText_Page* pxPage, char const* szName, wchar_t const* wszText)
    {
        Add(pxPage, Tolva_GetHashID(szName), wszText);
    }
    // Reads a box's text the way the menus do, through the console command. A closed box is opened
    // first; one already open is left as it is, which keeps the flags and times it has.
    static std::wstring Populate(Tolva_GUIMenu_MessageBox& rxBox)
    {
        if (!rxBox.IsOpen())
            rxBox.Open(false);
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.PopulateDialog 0", nullptr, &Capture);
        return g_wszOutput;
    }
};

// Walks the state box through lobby states and reasons: whether it wants to open, with which flags
// and with which text. Afterwards an error of the link and a running matchmaking must each hold it
// back.
TEST_F(Tolva_LobbyBox_Test, AFailedJoinTurnsTheActivityNoticeIntoItsUnifiedError)
{
    struct Case
    {
        TOLVA_LOBBY_STATE eState;
        int iReason;
        bool bOpens;
        // In the table, a lobby under way goes with 128 and an error with 2.
        unsigned int uFlags;
        wchar_t const* wszText;
    };
    Case const kaxCases[] = {
        {TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION, 0, true, 128, L"Joining"},
        {TOLVA_LOBBY_STATE_NONE, 3, true, 2, L"The lobby is full"},
        {TOLVA_LOBBY_STATE_NONE, 7, true, 2, L"Something went wrong"},   // no text of its own: reason 1's
        {TOLVA_LOBBY_STATE_NONE, 27, false, 0, nullptr},               // the player's own cancel
        {TOLVA_LOBBY_STATE_PREGAME, 0, false, 0, nullptr},
        {TOLVA_LOBBY_STATE_POSTGAME, 0, true, 128, L""},                 // a state whose text is missing
    };
    for (Case const& rxCase : kaxCases)
    {
        // Packs both values into one number for the trace: reason 3 shows as 300 plus the state's
        // value.
        SCOPED_TRACE(rxCase.iReason * 100 + rxCase.eState);
        Tolva_GUIMenu_MessageBox_Lobby_State xBox;
        Tolva_LobbyBoxTestAccess::Set(rxCase.eState, rxCase.iReason);
        EXPECT_EQ(xBox.ShouldOpen(), rxCase.bOpens);
        // Such a row has a null text, and comparing a string with a null pointer is undefined, so
        // the loop must not go on to the checks below.
        if (!rxCase.bOpens)
            continue;
        xBox.Open(false);
        EXPECT_EQ(xBox.GetFlags(), rxCase.uFlags);
        EXPECT_EQ(Populate(xBox), rxCase.wszText);
    }
    // The link's own error keeps the box shut.
    Tolva_GUIMenu_MessageBox_Lobby_State xBox;
    // Reason 3 opened the box in the table above, so a refusal now can only come from the link's
    // error.
    Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 3);
    Tolva_NetLinkManager::SetError(400);
    EXPECT_FALSE(xBox.ShouldOpen());
    Tolva_NetLinkManager::SetError(0);
    // So does a meta-matchmaking that is running (it shows its own progress).
    {
        // The object is the matchmaking back end while this block lasts. Its flag lets the test
        // stop the matchmaking without destroying it.
        struct Running : Tolva_TestOnlineBackend::NeutralMatchmaking
        {
            bool API_IsActive() override { return bActive; }
            bool bActive = true;
        } xMatchmaking;
        // The update carries the back end's answer over to IsActive, so one is needed after each
        // change of the flag.
        Tolva_MetaMatchmaking::Update();
        ASSERT_TRUE(Tolva_MetaMatchmaking::IsActive());
        EXPECT_FALSE(xBox.ShouldOpen());
        xMatchmaking.bActive = false;
        Tolva_MetaMatchmaking::Update();
        EXPECT_TRUE(xBox.ShouldOpen());
    }
}

// Checks how long the state box lingers once the lobby has settled, then that a pending invitation
// clears the error the box is showing.
TEST_F(Tolva_LobbyBox_Test, TheStateBoxWaitsLongerAfterAMigrationAndAnInvitationAcknowledgesTheError)
{
    struct Case
    {
        TOLVA_LOBBY_STATE eFrom;
        unsigned int uStayMs;
    };
    Case const kaxCases[] = {
        {TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST, 2000},
        {TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT, 500},
    };
    for (Case const& rxCase : kaxCases)
    {
        // The previous pass left the clock beyond its wait, so it goes back to 1000 before the
        // next box opens.
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(1000);
        Tolva_GUIMenu_MessageBox_Lobby_State xBox;
        Tolva_LobbyBoxTestAccess::Set(rxCase.eFrom, 0);
        // The box is opened while the lobby is still in the starting state, since that state
        // decides how long the box waits.
        xBox.Open(false);
        Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_PREGAME, 0);   // settled
        // The limit itself still counts as waiting. After a lost host the box opened at 1000 stays
        // at 3000 and closes at 3001; after a join it stays at 1500 and closes at 1501.
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(1000 + rxCase.uStayMs);
        EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(1001 + rxCase.uStayMs);
        EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    }
    Tolva_GUIMenu_MessageBox_Lobby_State xBox;
    Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 3);
    xBox.Open(false);
    // An error has no such wait: the box stays until something acknowledges it.
    EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
    Tolva_LobbyBoxTestAccess::SetInvitationPending(true);
    // The box does not close in this same update, but the update has already cleared the error
    // code, as the next check shows.
    EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 0);
}

TEST_F(Tolva_LobbyBox_Test, ThePasswordBoxLivesInTheWaitingStateAndItsCancelLeavesNoError)
{
    Tolva_GUIMenu_MessageBox_Lobby_Password xBox;
    EXPECT_EQ(xBox.GetFlags(), 68u);
    EXPECT_FALSE(xBox.ShouldOpen());
    Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD, 0);
    EXPECT_TRUE(xBox.ShouldOpen());
    EXPECT_EQ(Populate(xBox), L"Password %s");   // a text with another conversion stands as it is
    EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
    // Any step out of the waiting state is enough to close the box; the join need not have
    // succeeded.
    Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION, 0);
    EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    // Reason 27 is the player's own cancel. The click clears it as well, so the state box has
    // nothing left to report.
    Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 27);
    EXPECT_EQ(xBox.OnClickCancel(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 0);
    Tolva_GUIMenu_MessageBox_Lobby_State xState;
    EXPECT_FALSE(xState.ShouldOpen());
}

// Moves the idle time by hand through the warning, which runs from 240 to 300 seconds, and checks
// progress, text and closing.
TEST_F(Tolva_LobbyBox_Test, TheIdleBoxCountsDownThroughTheWarningAndInputClosesIt)
{
    Tolva_Lobby_IdleTimer xTimer;
    Tolva_GUIMenu_MessageBox_Lobby_Idle* const pxBox = xTimer.GetMessageBox();
    ASSERT_NE(pxBox, nullptr);
    EXPECT_FALSE(pxBox->ShouldOpen());   // inactive
    ASSERT_TRUE(xTimer.Start());
    // Exactly 240 is not yet past the warning, so the box stays shut.
    xTimer.SetIdleTime(240.0f);
    EXPECT_FALSE(pxBox->ShouldOpen());   // only past the warning
    xTimer.SetIdleTime(255.0f);
    ASSERT_TRUE(pxBox->ShouldOpen());
    // 15 of the 60 warning seconds are gone: (255 - 240) / 60 = 0.25. The text counts the other
    // way and shows 300 - 255 = 45.
    EXPECT_FLOAT_EQ(pxBox->GetProgress(), 0.25f);
    EXPECT_EQ(Populate(*pxBox), L"Kicked in 45 s (100%)");
    xTimer.SetIdleTime(300.0f);
    EXPECT_FLOAT_EQ(pxBox->GetProgress(), 1.0f);
    // Reaching the end does not close the box; it stays with full progress until the idle time
    // falls back.
    EXPECT_EQ(pxBox->OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_STAY);
    xTimer.SetIdleTime(0.0f);   // input
    EXPECT_EQ(pxBox->OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
}

TEST_F(Tolva_LobbyBox_Test, TheGeneralBoxClosesWithoutALobby)
{
    // This fixture sets no lobby, and the box answers that by closing on its first update.
    Tolva_GUIMenu_MessageBox_Lobby xBox(2, 0, 0x16CB9D3Fu, 0, "Lobby", 3000);
    EXPECT_EQ(xBox.GetTextPage(), kuTolva_LobbyBox_TextTable);
    EXPECT_EQ(xBox.OnUpdate(), Tolva_GUIMenu_MessageBox::RETURN_CLOSE);
}

// ---- the lobby's console names -------------------------------------------------------

class Tolva_LobbyConsole_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_Lobby_System::AddConsoleCmdsAndVars();
        // Registering twice has to be harmless.
        Tolva_Lobby_System::AddConsoleCmdsAndVars();   // the second registers nothing
    }
    void TearDown() override
    {
        // The system lets go of the lobby before it is deleted, so that the static pointer does
        // not outlive the object.
        Tolva_LobbyBoxTestAccess::SetLobby(nullptr);
        Tolva_LobbyBoxTestAccess::SetUsingSlots(false);
        Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 0);
        delete m_pxLobby;
        // The password is kept outside the lobby and would otherwise reach the next test.
        Tolva_Lobby_System::SetPassword(nullptr);
        Tolva_CommandConsole::Shutdown();
    }
    // Players "P0".. with teams alternating in pairs: 0, 0, 1, 1, 0, 0, 1, 1.
    void MakeLobby(unsigned int uTeams, unsigned int uPlayers)
    {
        m_pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
        m_pxLobby->PostCreate();
        m_pxLobby->SetNumTeams(uTeams);
        for (unsigned int u = 0; u < uPlayers; ++u)
        {
            Tolva_Lobby_PlayerData xData;
            // Connection ids start at 1, so P6 has 7, the number the chat test uses for its
            // talker.
            xData.uConnectionID = u + 1;
            xData.aucPlayerID[0] = static_cast<unsigned char>(u + 1);
            // Halving groups the players in pairs and the remainder alternates the teams: player 5
            // gives 2 and team 0, player 6 gives 3 and team 1. With fewer than two teams everyone
            // is in team 0.
            xData.ucTeam = static_cast<unsigned char>(uTeams >= 2 ? (u / 2) % 2 : 0);
            xData.uInGameState = u == 3 ? 2 : 0;   // player 3 is in post-game
            std::swprintf(xData.awcName, 33, L"P%u", u);
            m_pxLobby->AddPlayer(xData);
        }
        // The lobby is handed over once it is complete, so the commands find it with its players
        // in place.
        Tolva_LobbyBoxTestAccess::SetLobby(m_pxLobby);
        Tolva_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_PREGAME, 0);
    }
    // Runs one line and returns what it printed. The optional flag receives the command's own
    // result, which tells an empty answer from a failed one.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
        return g_wszOutput;
    }
    // Owned by the fixture. MakeLobby overwrites it, so a test that wants a second lobby has to
    // delete the first.
    Tolva_TestLobby* m_pxLobby = nullptr;
};

// The combined commands take one index over both teams: the first four belong to team 0 and the
// next four to team 1. The Team1 commands count within their team.
TEST_F(Tolva_LobbyConsole_Test, PlayerCommandsSplitTheIndexByTeam)
{
    MakeLobby(2, 8);
    // Team size 4: index 5 is team 1's second player (P3 is its first... P2, P3, P6, P7).
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerName 5"), L"P3");
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerName 0"), L"P0");
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerNameTeam1 3"), L"P7");
    bool bResult = true;
    // Team 1 has the places 0 to 3, so 4 is one too many: nothing is printed and the command
    // fails.
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerNameTeam1 4", &bResult), L"");
    EXPECT_FALSE(bResult);
    // Index 5 is P3, the player put into post-game. Index 4 is P2, who is still in the lobby.
    EXPECT_EQ(Run(L"Network.Lobby.IsPlayerInGame 5"), L"1");   // post-game counts as in game
    EXPECT_EQ(Run(L"Network.Lobby.IsPlayerInGame 4"), L"0");
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerTeamIndex 5"), L"1");
    EXPECT_EQ(Run(L"Network.Lobby.GetNumPlayers"), L"8");
    EXPECT_EQ(Run(L"Network.Lobby.IsPreGame"), L"1");
}

TEST_F(Tolva_LobbyConsole_Test, WithoutTeamsTheCombinedCommandsAnswerNothing)
{
    // With no teams the combined index cannot be split, so even a player who is there gets no
    // answer.
    MakeLobby(0, 3);
    bool bResult = true;
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerName 1", &bResult), L"");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Run(L"Network.Lobby.IsPlayerReady 1", &bResult), L"");
    EXPECT_FALSE(bResult);
    delete m_pxLobby;
    m_pxLobby = nullptr;
    MakeLobby(1, 3);
    // With a single team the index is simply the place in the lobby.
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerName 2"), L"P2");
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerName 7", &bResult), L"");   // a free place
    EXPECT_FALSE(bResult);
    // The player exists, but one team gives no team to tell apart, and the answer is -1.
    EXPECT_EQ(Run(L"Network.Lobby.GetPlayerTeamIndex 2"), L"-1");
}

// Friends and talking come from the friends list and chat back ends; the
// blocked query is by UI index only. Without the back ends every answer is 0.
TEST_F(Tolva_LobbyConsole_Test, FriendTalkingAndBlockedAnswersComeFromTheirBackEnds)
{
    MakeLobby(2, 8);
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszWith;     // with the back ends
        wchar_t const* wszWithout;  // without them
    };
    // P3 is team 1's second player (UI index 5), P6 team 1's third (index 6).
    Case const axCases[] = {
        {L"Network.Lobby.IsPlayerAFriend 5", L"1", L"0"},
        {L"Network.Lobby.IsPlayerAFriend 4", L"0", L"0"},
        {L"Network.Lobby.IsPlayerAFriendTeam1 1", L"1", L"0"},
        {L"Network.Lobby.IsPlayerTalking 6", L"1", L"0"},
        {L"Network.Lobby.IsPlayerTalking 5", L"0", L"0"},
        {L"Network.Lobby.IsPlayerTalkingTeam1 2", L"1", L"0"},
        {L"Network.Lobby.IsPlayerBlocked 1", L"1", L"0"},   // the lobby's second player, P1
        {L"Network.Lobby.IsPlayerBlocked 5", L"0", L"0"},
    };
    // This pass has to come first, because constructing the back ends further down makes them
    // current.
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Run(rxCase.wszLine), rxCase.wszWithout) << rxCase.wszLine << " without back ends";
    bool const bScreen = Tolva_FriendsList::IsFriendsGUIActive();
    Run(L"Network.Lobby.OpenFriendsList");
    EXPECT_EQ(bScreen, Tolva_FriendsList::IsFriendsGUIActive()) << "no friends list: the screen flag stays";
    {
        Tolva_TestOnlineBackend::Friends xFriends;
        Tolva_TestOnlineBackend::Chat xChat;
        // Player ids begin with the player's number plus one, so P3 has 4 and P1 has 2.
        unsigned char aucP3[16] = {4};
        unsigned char aucP1[16] = {2};
        xFriends.pxFriend = m_pxLobby->FindPlayerByNetID(aucP3);
        xFriends.pxBlocked = m_pxLobby->FindPlayerByNetID(aucP1);
        xChat.ucTalker = 7;   // P6
        // The blocked query does not split by team. Its index 1 is P1 and its index 5 is P5, while
        // the friend query's index 5 is P3.
        for (Case const& rxCase : axCases)
            EXPECT_EQ(Run(rxCase.wszLine), rxCase.wszWith) << rxCase.wszLine;
        bool bResult = true;
        // The lobby has the places 0 to 7. Beyond them this command still prints 0 and reports the
        // failure through its result alone.
        EXPECT_EQ(Run(L"Network.Lobby.IsPlayerBlocked 8", &bResult), L"0");   // beyond the lobby
        EXPECT_FALSE(bResult);
        Run(L"Network.Lobby.OpenFriendsList");
        EXPECT_TRUE(Tolva_FriendsList::IsFriendsGUIActive());
        // Lowers the screen flag again, which would otherwise stay raised after the back end is
        // gone.
        Tolva_FriendsList::FriendsGUIDeactivated();
    }
}

TEST_F(Tolva_LobbyConsole_Test, ThePasswordIsNeverPrintedAndStaysWhileALobbyExists)
{
    EXPECT_EQ(Run(L"Lobby.Password"), L"No password is set");
    EXPECT_EQ(Run(L"Lobby.Password secret"), L"Password set");
    // Eight stars stand for a password of six letters, so the mask does not give away its length.
    EXPECT_EQ(Run(L"Lobby.Password"), L"Password currently set to: ********");
    MakeLobby(1, 2);
    EXPECT_EQ(Run(L"Lobby.Password other"), L"You cannot set a password while connected to a game");
    EXPECT_EQ(Run(L"Lobby.ClearPassword"), L"You cannot clear the password while connected to a game");
    // The lobby pointer alone decides: the state is still pre-game, yet the password can be
    // cleared as soon as the pointer is gone.
    Tolva_LobbyBoxTestAccess::SetLobby(nullptr);
    EXPECT_EQ(Run(L"Lobby.ClearPassword"), L"password cleared");
    // Finding nothing the second time shows that the first command really removed the password.
    EXPECT_EQ(Run(L"Lobby.ClearPassword"), L"no password to clear");
}

TEST_F(Tolva_LobbyConsole_Test, SlotCommandsAnswerOnlyForALobbyWithSlots)
{
    MakeLobby(1, 2);
    bool bResult = true;
    EXPECT_EQ(Run(L"Network.Lobby.IsSlotInUse 0", &bResult), L"");
    EXPECT_FALSE(bResult);
    // Whether an index is valid depends on the lobby's eight places and not on the use of slots,
    // so 7 passes and 8 fails even now.
    EXPECT_EQ(Run(L"Network.Lobby.SlotIsValid 7"), L"1");
    EXPECT_EQ(Run(L"Network.Lobby.SlotIsValid 8", &bResult), L"0");
    EXPECT_FALSE(bResult);
    // The same lobby now counts as one with slots, and the slot queries begin to answer.
    Tolva_LobbyBoxTestAccess::SetUsingSlots(true);
    // Two players were added, so slot 5 is still free.
    EXPECT_EQ(Run(L"Network.Lobby.IsSlotEmptyPublic 5"), L"1");
    EXPECT_EQ(Run(L"Network.Lobby.IsSlotInUse 9", &bResult), L"0");   // beyond the slots
    EXPECT_FALSE(bResult);
}

// The menus' names are the program's: a typed line reaches only the password
// names; the counts and the error code the lobby keeps refuse sets.
TEST_F(Tolva_LobbyConsole_Test, TypedLinesReachOnlyThePasswordAndTheLobbysOwnVariablesRefuseSets)
{
    struct Case
    {
        wchar_t const* wszLine;
        unsigned int uClass;
        bool bRuns;
    };
    Case const axCases[] = {
        {L"Lobby.Password", uTOLVA_CONSOLE_CLASS_TYPED, true},
        {L"Lobby.ClearPassword", uTOLVA_CONSOLE_CLASS_TYPED, true},
        {L"Network.Lobby.IsHost", uTOLVA_CONSOLE_CLASS_TYPED, false},
        {L"Network.Lobby.LeaveLobby", uTOLVA_CONSOLE_CLASS_TYPED, false},
        {L"Network.Lobby.UseRankedMatch", uTOLVA_CONSOLE_CLASS_TYPED, false},
        {L"Network.Lobby.IsHost", uTOLVA_CONSOLE_RESTRICT_CLASS4, true},
        {L"Network.Lobby.UseRankedMatch", uTOLVA_CONSOLE_RESTRICT_CLASS4, true},
    };
    for (Case const& rxCase : axCases)
    {
        g_wszOutput.clear();
        // The return value tells whether the line was allowed to run. The class goes in as the
        // last argument, which Run leaves at its default.
        EXPECT_EQ(Tolva_CommandConsole::Execute(rxCase.wszLine, nullptr, &Capture, rxCase.uClass), rxCase.bRuns)
            << rxCase.wszLine << " class " << rxCase.uClass;
    }
    for (wchar_t const* wszVariable : {L"Network.Lobby.NumTeams", L"Network.Lobby.NumSearchResults", L"Network.Lobby.ErrorCode"})
    {
        std::wstring const xBefore = Run(wszVariable);
        // A refused set has to do two things: say that the variable is read-only and leave the
        // value as it was, which the next line checks.
        EXPECT_NE(Run((std::wstring(wszVariable) + L" 5").c_str()).find(L"is read-only"), std::wstring::npos) << wszVariable;
        EXPECT_EQ(Run(wszVariable), xBefore) << wszVariable;
    }
    bool bSet = false;
    Run(L"Network.Lobby.SelectedPlayer 5", &bSet);
    EXPECT_TRUE(bSet) << "the menus' own selection stays writable";
    // The selection is put back to -1, since the variable keeps its value after the test.
    Run(L"Network.Lobby.SelectedPlayer -1");
}
} // namespace tolva_lobby_box_test
