/*
 * Runs the game's message boxes against a fake world whose clocks, texts and game states each test
 * sets directly. The boxes are shared instances reached through Get, so the fixture installs the
 * fake first and clears the box state afterwards. Timed boxes move on when a test changes the
 * fake's time and calls OnUpdate, which answers 0 while the box waits and 1 once it has finished.
 * Shown text is captured by running OnPopulate inside a console command. The lobby state and the
 * game's disconnect reason are real statics that lie outside the fake.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Sets the engine lobby's state and disconnect reason as its state machine would.
struct ZT_LobbyBoxTestAccess
{
    // Writes the statics directly, without running any transition. The fixture's TearDown does not
    // touch them, so a test that sets them has to put back NONE and 0 itself.
    static void Set(TOLVA_LOBBY_STATE eState, int iReason)
    {
        Tolva_Lobby_System::s_eLobbyState = eState;
        Tolva_Lobby_System::s_iNetworkDisconnectReason = iReason;
    }
};

namespace zt_guimenu_messageboxes_test
{
// The boxes take plain function pointers as actions, so the calls are counted in globals that
// SetUp sets back to 0.
int g_iOK = 0;
int g_iCancel = 0;
void OnOK() { ++g_iOK; }
void OnCancel() { ++g_iCancel; }
// Counts as a cancel like OnCancel, but its address is what the fake's IsDisplayRevert recognises.
// Passing it as the cancel action is what gives a confirmation its countdown.
void RevertResolution() { ++g_iCancel; }

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
Tolva_GUIMenu_MessageBox* g_pxPopulated = nullptr;
// The command has no parameter for a box, so Populate leaves it in g_pxPopulated. Outside such a
// call the pointer is null and the command answers false.
bool Cmd_Populate(bool) { return g_pxPopulated && g_pxPopulated->OnPopulate(); }

// The defaults describe a quiet game: the box page is loaded, the loader is done, the focused page
// is steady, and no save or error is pending. A test changes just the fields its box depends on.
struct FakeWorld : ZT_GUIMenu_MessageBox_Neighbours
{
    unsigned int uNowMs = 0;
    float fFrameTime = 0.0f;
    float fServerTime = 0.0f;
    bool bPageLoaded = true;
    std::map<unsigned int, std::wstring> xMenuTexts;
    bool bCoOp = false;
    bool bFrontEnd = false;
    int iEndGameState = 0;
    int iTerminated = 0;
    bool bSaveRunning = false;
    bool bLoaderComplete = true;
    bool bFocused = true;
    unsigned int uNetlinkError = 0;

    unsigned int GetMilliseconds() const override { return uNowMs; }
    float GetFrameTime() const override { return fFrameTime; }
    float GetServerAbsoluteTime() const override { return fServerTime; }
    wchar_t const* FindText(unsigned int uPage, unsigned int uText) const override
    {
        auto const it = xMenuTexts.find(uText);
        // Texts are found on this one page, and any other page or an unknown text gives null,
        // which makes a box use its built-in wording. The pointer goes into the map's string, so
        // it stays valid until that entry is changed or erased.
        return uPage == 0x0033155Fu && it != xMenuTexts.end() ? it->second.c_str() : nullptr;
    }
    bool IsMessageBoxPageLoaded() const override { return bPageLoaded; }
    bool IsDisplayRevert(Action pfnAction) const override { return pfnAction == &RevertResolution; }
    bool IsCoOp() const override { return bCoOp; }
    bool IsFrontEndCoreState() const override { return bFrontEnd; }
    int GetEndGameState() const override { return iEndGameState; }
    void TerminateGame() override { ++iTerminated; }
    bool IsSaveOperationRunning() const override { return bSaveRunning; }
    bool IsLoaderComplete() const override { return bLoaderComplete; }
    bool IsFocusedPageSteady() const override { return bFocused; }
    unsigned int GetNetlinkError() const override { return uNetlinkError; }
};

class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_iOK = 0;
        g_iCancel = 0;
        ZT_GUIMenu_MessageBox_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole::AddCmd(L"Test.Populate", &Cmd_Populate);
    }
    void TearDown() override
    {
        // The boxes are reset while the fake is still installed. It is withdrawn afterwards,
        // before m_xWorld is destroyed with the fixture.
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        ZT_GUIMenu_MessageBox_Confirm::Get().Reset();
        Tolva_CommandConsole::Shutdown();
        ZT_GUIMenu_MessageBox_Neighbours::Set(nullptr);
        ZT_Game::ClearReasonForDisconnection();
    }
    // OnPopulate prints its text to the console, so it is run as a command to have Execute pass
    // that output to Capture. The box pointer is set just for the length of the call.
    static std::wstring Populate(Tolva_GUIMenu_MessageBox& rxBox)
    {
        g_wszOutput.clear();
        g_pxPopulated = &rxBox;
        Tolva_CommandConsole::Execute(L"Test.Populate", nullptr, &Capture);
        g_pxPopulated = nullptr;
        return g_wszOutput;
    }
    FakeWorld m_xWorld;
};

TEST_F(MessageBoxes, ConfirmationBeforeTheBoxPageLoadsRunsOKAtOnce)
{
    struct Case
    {
        bool bPageLoaded;
        int iOKAtOnce;
        bool bOpen;
    };
    // Without the box page there is nothing to show, so OpenConfirmExecute runs the OK action
    // itself and leaves the box closed. With the page loaded the action waits for the player and
    // the box stays open.
    Case const axCases[] = {{false, 1, false}, {true, 0, true}};
    for (Case const& rxCase : axCases)
    {
        g_iOK = 0;
        m_xWorld.bPageLoaded = rxCase.bPageLoaded;
        ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
        rxBox.OpenConfirmExecute(&OnOK, &OnCancel, 8, false);
        EXPECT_EQ(g_iOK, rxCase.iOKAtOnce) << rxCase.bPageLoaded;
        EXPECT_EQ(rxBox.IsOpen(), rxCase.bOpen) << rxCase.bPageLoaded;
        rxBox.Close();
    }
}

TEST_F(MessageBoxes, DisplayConfirmationCountsDownAcrossTheMillisecondWrapAndReverts)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    m_xWorld.uNowMs = 0xFFFFF000u; // 4096 ms before the count wraps
    rxBox.OpenConfirmExecute(&OnOK, &RevertResolution, 8, false);
    struct Step
    {
        unsigned int uAfterMs;
        unsigned int uSecondsLeft;
        int iResult;
    };
    // The seconds left are rounded down from 15000 ms: after 999 ms 14001 remain, giving 14. At
    // 4096 ms the clock has wrapped to 0, yet the unsigned difference from the start is still
    // 4096, leaving 10904 ms or 10 seconds. At 14999 ms the display already reads 0 although the
    // box has not run out.
    Step const axSteps[] = {
        {0, 15, 0}, {999, 14, 0}, {4096, 10, 0}, {10000, 5, 0}, {14999, 0, 0}, {15000, 0, 1},
    };
    for (Step const& rxStep : axSteps)
    {
        m_xWorld.uNowMs = 0xFFFFF000u + rxStep.uAfterMs;
        EXPECT_EQ(rxBox.GetSecondsLeft(), rxStep.uSecondsLeft) << rxStep.uAfterMs;
        // The last step is not updated here, because that update ends the countdown. The check
        // after the loop can then show that no cancel ran before it.
        if (rxStep.iResult == 0)
            EXPECT_EQ(rxBox.OnUpdate(), 0) << rxStep.uAfterMs;
    }
    EXPECT_EQ(g_iCancel, 0);
    // Running out of time counts as a refusal: the cancel action runs once and restores the old
    // display mode, while OK is not called.
    EXPECT_EQ(rxBox.OnUpdate(), 1);
    EXPECT_EQ(g_iCancel, 1);
    rxBox.Close();

    rxBox.OpenConfirmExecute(&OnOK, &OnCancel, 8, false); // not a display change
    // An ordinary cancel action gives no countdown, which GetSecondsLeft reports as 0xFFFFFFFF.
    // Such a box still waits after a further minute.
    EXPECT_EQ(rxBox.GetSecondsLeft(), 0xFFFFFFFFu);
    m_xWorld.uNowMs += 60000;
    EXPECT_EQ(rxBox.OnUpdate(), 0);
    rxBox.Close();
}

TEST_F(MessageBoxes, ConfirmationTextsAndTheCountdownFormat)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    m_xWorld.xMenuTexts[0x997D5E2Bu] = L"Are you sure?";
    m_xWorld.xMenuTexts[0xED727740u] = L"Keep this resolution?";
    struct Case
    {
        unsigned int uText;
        wchar_t const* wszCountdown; // null: none
        wchar_t const* wszShown;
    };
    // An unknown text falls back to the built-in question. The resolution text does so too when
    // its countdown line is missing, even though its own text exists. With the line present, the
    // two are joined and the seconds filled in, 15 since no time has passed.
    Case const axCases[] = {
        {0x997D5E2Bu, nullptr, L"Are you sure?"},
        {0x12345678u, nullptr, L"Confirm?"},
        {0xED727740u, nullptr, L"Confirm?"},
        {0xED727740u, L"Reverting in %d", L"Keep this resolution? \n \n Reverting in 15"},
        // A translation whose conversion does not match the seconds: shown as written.
        {0xED727740u, L"Reverting in %s", L"Keep this resolution? \n \n Reverting in %s"},
    };
    for (Case const& rxCase : axCases)
    {
        // The countdown text is removed before each case, so one without it does not inherit the
        // line from an earlier case.
        m_xWorld.xMenuTexts.erase(0x6335C4EFu);
        if (rxCase.wszCountdown)
            m_xWorld.xMenuTexts[0x6335C4EFu] = rxCase.wszCountdown;
        rxBox.OpenConfirmExecute(&OnOK, &RevertResolution, 8, false);
        rxBox.SetText(rxCase.uText);
        EXPECT_EQ(Populate(rxBox), rxCase.wszShown) << rxCase.uText;
        rxBox.Close();
    }
}

TEST_F(MessageBoxes, LevelFilesBoxRefusesOKDuringItsFirstSecond)
{
    ZT_GUIMenu_MessageBox_LevelFilesNotAvailable& rxBox = ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get();
    m_xWorld.fServerTime = 100.0f;
    rxBox.Open();
    struct Step
    {
        float fServerTime;
        int iOK;
    };
    // The first second is measured from the server time at Open, and its end is included: 100.99 -
    // 100 is refused, 101 - 100 is accepted. OnUpdate stays at 0 throughout, so this box does not
    // close on its own.
    Step const axSteps[] = {{100.0f, 0}, {100.5f, 0}, {100.99f, 0}, {101.0f, 1}};
    for (Step const& rxStep : axSteps)
    {
        m_xWorld.fServerTime = rxStep.fServerTime;
        EXPECT_EQ(rxBox.OnUpdate(), 0);
        EXPECT_EQ(rxBox.OnClickOK(), rxStep.iOK) << rxStep.fServerTime;
    }
    // No menu text is set in this test, so this is the built-in wording.
    EXPECT_EQ(Populate(rxBox), L"Level not downloaded yet");
    rxBox.Close();
}

TEST_F(MessageBoxes, NotEnoughPlayersConfirmsItselfAfterTwoSeconds)
{
    ZT_GUIMenu_MessageBox_Game& rxBox = ZT_GUIMenu_MessageBox_Game::Get();
    EXPECT_FALSE(rxBox.ShouldOpen());
    // The box stays shut in the fake's default state and asks to open once co-op, the front end
    // and end-game state 3 are all set.
    m_xWorld.bCoOp = true;
    m_xWorld.bFrontEnd = true;
    m_xWorld.iEndGameState = 3;
    ASSERT_TRUE(rxBox.ShouldOpen());
    rxBox.OnOpen();
    EXPECT_EQ(rxBox.GetFlags(), 128u);
    EXPECT_EQ(Populate(rxBox), L"Not enough players to play the game");
    m_xWorld.fFrameTime = 0.5f;
    // The box adds up frame times: three updates of 0.5 s make 1.5 s and keep it waiting, and the
    // fourth reaches 2.0 s.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rxBox.OnUpdate(), 0) << i;
    EXPECT_EQ(m_xWorld.iTerminated, 0);
    EXPECT_EQ(rxBox.OnUpdate(), 1);
    // Finishing without a click must still end the game, and do so once.
    EXPECT_EQ(m_xWorld.iTerminated, 1);
}

TEST_F(MessageBoxes, NetworkErrorStaysUntilTheOKClearsIt)
{
    ZT_GUIMenu_MessageBox_Network_State& rxBox = ZT_GUIMenu_MessageBox_Network_State::Get();
    EXPECT_FALSE(rxBox.ShouldOpen());
    ZT_Game::SetNetworkDisconnectReason(11);
    struct Case
    {
        bool bLoaderComplete;
        bool bFocused;
        unsigned int uNetlinkError;
        bool bOpens;
    };
    // A pending reason is not enough to open the box. The loader must be complete, the focused
    // page steady and no netlink error set, and each of the later rows breaks one of these
    // conditions.
    Case const axCases[] = {{true, true, 0, true}, {false, true, 0, false}, {true, false, 0, false}, {true, true, 400, false}};
    for (Case const& rxCase : axCases)
    {
        m_xWorld.bLoaderComplete = rxCase.bLoaderComplete;
        m_xWorld.bFocused = rxCase.bFocused;
        m_xWorld.uNetlinkError = rxCase.uNetlinkError;
        EXPECT_EQ(rxBox.ShouldOpen(), rxCase.bOpens);
    }
    m_xWorld.uNetlinkError = 0;
    EXPECT_EQ(Populate(rxBox), L"A Game Error Occurred");
    // Unlike the timed boxes, this one is not ended by updates, and they leave the reason in
    // place. The OK click sets it to 0, and without that ShouldOpen would go on asking for the
    // box.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rxBox.OnUpdate(), 0);
    EXPECT_EQ(ZT_Game::GetNetworkDisconnectReason(), 11);
    EXPECT_EQ(rxBox.OnClickOK(), 1);
    EXPECT_EQ(ZT_Game::GetNetworkDisconnectReason(), 0);
    EXPECT_FALSE(rxBox.ShouldOpen());
}

TEST_F(MessageBoxes, LoadingCampaignClosesTwoSecondsAfterOpeningOnceNoSaveRuns)
{
    ZT_GUIMenu_MessageBox_LoadingCampaign& rxBox = ZT_GUIMenu_MessageBox_LoadingCampaign::Get();
    // The clock starts 1024 ms before it wraps, so 2000 ms later it reads 976. Comparing the two
    // readings directly would put the later one first, while their unsigned difference stays
    // right.
    m_xWorld.uNowMs = 0xFFFFFC00u;
    rxBox.OnOpen();
    struct Step
    {
        unsigned int uAfterMs;
        bool bSaveRunning;
        int iResult;
    };
    // The delay must be exceeded: 2000 ms still waits and 2001 ms is enough. A running save holds
    // the box open past that point, and it closes on the first update after the save has ended.
    Step const axSteps[] = {{0, false, 0}, {2000, false, 0}, {2001, true, 0}, {2001, false, 1}};
    for (Step const& rxStep : axSteps)
    {
        m_xWorld.uNowMs = 0xFFFFFC00u + rxStep.uAfterMs;
        m_xWorld.bSaveRunning = rxStep.bSaveRunning;
        EXPECT_EQ(rxBox.OnUpdate(), rxStep.iResult) << rxStep.uAfterMs;
    }
}
TEST_F(MessageBoxes, LobbyStateBoxShowsTheEngineLobbyOnlyInTheFrontEnd)
{
    struct Case
    {
        TOLVA_LOBBY_STATE eState;
        int iReason;
        bool bFrontEnd;
        bool bOpens;
    };
    // Either a lobby state in progress or a leftover reason can open the box, and neither does so
    // outside the front end.
    Case const axCases[] = {
        {TOLVA_LOBBY_STATE_NONE, 0, true, false}, // no lobby: nothing to show
        {TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION, 0, true, true},
        {TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION, 0, false, false},
        {TOLVA_LOBBY_STATE_NONE, 3, true, true}, // a failed join's error
        {TOLVA_LOBBY_STATE_NONE, 27, true, false}, // the player's own cancel
        {TOLVA_LOBBY_STATE_PLAYINGGAME, 3, false, false},
    };
    ZT_GUIMenu_MessageBox_Lobby_State& rxBox = ZT_GUIMenu_MessageBox_Lobby_State::Get();
    for (Case const& rxCase : axCases)
    {
        ZT_LobbyBoxTestAccess::Set(rxCase.eState, rxCase.iReason);
        m_xWorld.bFrontEnd = rxCase.bFrontEnd;
        EXPECT_EQ(rxBox.ShouldOpen(), rxCase.bOpens) << rxCase.eState << " " << rxCase.iReason << " " << rxCase.bFrontEnd;
    }

    // Confirming the error clears the lobby's reason and the game's own.
    ZT_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 3);
    // The engine's lobby reason and the game's own are stored apart, so both are set here to show
    // that one OK clears them together. The game's reason is also what the network error box opens
    // on.
    ZT_Game::SetNetworkDisconnectReason(11);
    m_xWorld.bFrontEnd = true;
    rxBox.Open(false);
    EXPECT_EQ(rxBox.GetFlags(), 2u);
    EXPECT_EQ(rxBox.OnClickOK(), 1);
    EXPECT_EQ(Tolva_Lobby_System::GetErrorCode(), 0);
    EXPECT_EQ(ZT_Game::GetNetworkDisconnectReason(), 0);
    EXPECT_FALSE(rxBox.ShouldOpen());
    rxBox.Close();
    // TearDown leaves the lobby's statics alone, so the idle state is put back here for the next
    // test.
    ZT_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 0);
}

TEST_F(MessageBoxes, TheLobbyPasswordBoxIsRegisteredWithTheOthers)
{
    ZT_GUIMenu_MessageBoxes::CreateAll();
    std::vector<Tolva_GUIMenu_MessageBox*> const& rxList = Tolva_GUIMenu_MessageBox_System::GetList();
    // The two boxes have different classes, so both are cast to their base to give the list a
    // single pointer type that can be searched for.
    for (Tolva_GUIMenu_MessageBox* pxBox : {static_cast<Tolva_GUIMenu_MessageBox*>(&ZT_GUIMenu_MessageBoxes::GetLobbyPasswordBox()),
                                            static_cast<Tolva_GUIMenu_MessageBox*>(&ZT_GUIMenu_MessageBox_Lobby_State::Get())})
        EXPECT_NE(std::find(rxList.begin(), rxList.end(), pxBox), rxList.end());
    // It asks for the password only while a joined lobby waits for it.
    ZT_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD, 0);
    // The box decides from the lobby's state alone here, so it stops asking as soon as the state
    // goes back to NONE.
    EXPECT_TRUE(ZT_GUIMenu_MessageBoxes::GetLobbyPasswordBox().ShouldOpen());
    ZT_LobbyBoxTestAccess::Set(TOLVA_LOBBY_STATE_NONE, 0);
    EXPECT_FALSE(ZT_GUIMenu_MessageBoxes::GetLobbyPasswordBox().ShouldOpen());
}
// The platform's save-error box runs its opener's callback on each close,
// none before; without one a close does nothing more.
TEST_F(MessageBoxes, ThePlatformSaveErrorBoxCallsItsCallbackWhenItCloses)
{
    ZT_GUIMenu_MessageBoxes::CreateAll();
    ZT_GUIMenu_MessageBox_PlatformSaveGameError& rxBox = ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get();
    std::vector<Tolva_GUIMenu_MessageBox*> const& rxList = Tolva_GUIMenu_MessageBox_System::GetList();
    EXPECT_NE(std::find(rxList.begin(), rxList.end(), &rxBox), rxList.end());
    EXPECT_EQ(rxBox.GetTextPage(), 0x0033155Fu);
    // The callback is set before the box opens, and opening must not run it.
    rxBox.SetCloseCallback(&OnOK);
    rxBox.Open(false);
    EXPECT_EQ(g_iOK, 0);
    EXPECT_TRUE(rxBox.Close());
    EXPECT_EQ(g_iOK, 1);
    // Close tells whether it closed an open box. The second call finds it closed, answers false
    // and leaves the count at 1.
    EXPECT_FALSE(rxBox.Close()); // not open: no second call
    EXPECT_EQ(g_iOK, 1);
    // The box is a shared instance, so clearing the callback also keeps OnOK from staying attached
    // to it after this test.
    rxBox.SetCloseCallback(nullptr);
    rxBox.Open(false);
    EXPECT_TRUE(rxBox.Close());
    EXPECT_EQ(g_iOK, 1);
}
} // namespace zt_guimenu_messageboxes_test
