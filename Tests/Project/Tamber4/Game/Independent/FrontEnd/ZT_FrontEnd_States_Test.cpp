// The front end's state machine: the first run through its states, title
// requests waiting out the loads, the front-end load's finish rules, the
// profile errors, the hard-coded flow and cutscenes, the frame step.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TestNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_frontend_states_test
{
using zt_frontend_test::Hex;
using zt_frontend_test::RecordingNeighbours;
using FE = ZT_FrontEnd;

// The tests step the front end one Update at a time and compare its running state, its pending
// state and the calls it makes on its neighbours. RecordingNeighbours is both sides of that: its
// flags and page sets are the answers the front end reads, and xCalls lists what the front end
// asked for, in order. A change of state shows first as the pending state; the next Update enters
// it and runs its first frame as well. The front end and ZT_Core keep static state, so both are
// reset around each test.
class ZT_FrontEnd_StatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The console has to be up before the front end runs, since some tests look for its
        // messages among the stored lines.
        Tolva_CommandConsole::EarlyInitialise();
        FE::Test_Reset();
        ZT_Core::Test_Reset();
        ZT_FrontEnd_Neighbours::Set(&m_xN);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so the front end must let go of it before it is
        // destroyed.
        ZT_FrontEnd_Neighbours::Set(nullptr);
        FE::Test_Reset();
        ZT_Core::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    std::string State() const { return FE::GetStateString(); }
    // Updates until the state is szState (at most uFrames frames).
    bool RunTo(char const* szState, unsigned int uFrames = 10)
    {
        // The state is checked before each update, so a front end already in szState is not
        // stepped past it. This compares the running state, not the pending one.
        for (unsigned int u = 0; u < uFrames && State() != szState; ++u)
            FE::Update();
        return State() == szState;
    }
    // A first run up to the profile load: every load done at once.
    // The profile's tasks are still queued there.
    void RunToLoadingProfile()
    {
        m_xN.bLoadComplete = true;
        // One queued task keeps LOADING_PROFILE from finishing; a test sets the count to 0 when it
        // wants the menus.
        m_xN.uQueuedSaveTasks = 1;
        FE::Initialise();
        // ASSERT_TRUE needs a function that returns void, and a failure here leaves this helper,
        // not the test that called it.
        ASSERT_TRUE(RunTo("LOADING_PROFILE"));
    }

    RecordingNeighbours m_xN;
};

TEST_F(ZT_FrontEnd_StatesTest, FirstRunPassesEachStateOnceAndTheTitleLastsOneFrame)
{
    FE::Initialise();
    // The first update only chooses the state to go to; the second one enters it.
    FE::Update();
    EXPECT_EQ(State(), "VOID");
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingIIS());
    FE::Update();
    EXPECT_EQ(State(), "LOADING_IIS");
    // The title load: the loader reset, no loading screen, its two files.
    EXPECT_FALSE(m_xN.Called("screen GUIMenu\\Loading_Frontend.gui 0x06E481B5"));
    EXPECT_EQ(m_xN.Files(), (std::vector<std::string>{"GUIMenu\\messagebox.gui", "GUIMenu\\Title.gui"}));
    EXPECT_TRUE(m_xN.Called("begin 0xB5EC8E12 Frontend 4"));
    FE::Update();
    EXPECT_EQ(State(), "LOADING_IIS");  // still loading
    // The first update after this sees the finished load and makes the title pending, and the
    // second enters it and draws its frame.
    m_xN.bLoadComplete = true;
    FE::Update();
    FE::Update();
    EXPECT_EQ(State(), "IIS");
    EXPECT_TRUE(m_xN.Called("open " + Hex(FE::kuPageTitle) + "/0"));
    EXPECT_TRUE(m_xN.Called("destroy bank " + Hex(FE::kuDLCBank)));
    EXPECT_TRUE(m_xN.Called("tiles reset 2"));
    // Render system 1 is off only while the title is up: it goes off on this frame and comes back
    // on when the title is left.
    EXPECT_TRUE(m_xN.Called("render 1 off"));
    EXPECT_FALSE(m_xN.Called("render 1 on"));
    EXPECT_TRUE(m_xN.Called("title frame"));
    // Reaching the title fulfils the request, so it no longer stands.
    EXPECT_FALSE(FE::IsRequestedIIS());
    FE::Update();
    EXPECT_EQ(State(), "INITIAL_DOWNLOAD_FRONTEND");
    EXPECT_EQ(m_xN.Count("title frame"), 1u);
    EXPECT_TRUE(m_xN.Called("close " + Hex(FE::kuPageTitle)));
    EXPECT_TRUE(m_xN.Called("render 1 on"));
    ASSERT_TRUE(RunTo("IN_MENUS"));
    EXPECT_TRUE(m_xN.Called("open " + Hex(FE::kuPageMainMenu) + "/0"));
    EXPECT_TRUE(FE::HasPassedThroughMainMenu());
    EXPECT_TRUE(m_xN.Called("profile complete 1"));
    EXPECT_EQ(m_xN.Count("profile report"), 1u);
    // The six lines form an unbroken chain from VOID to IN_MENUS, so a skipped or reordered state
    // would leave at least one of them missing.
    for (char const* szLine : {"Front end: state VOID -> LOADING_IIS", "Front end: state LOADING_IIS -> IIS",
                               "Front end: state IIS -> INITIAL_DOWNLOAD_FRONTEND",
                               "Front end: state INITIAL_DOWNLOAD_FRONTEND -> LOADING_FRONTEND",
                               "Front end: state LOADING_FRONTEND -> LOADING_PROFILE",
                               "Front end: state LOADING_PROFILE -> IN_MENUS"})
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(szLine)) << szLine;
}

TEST_F(ZT_FrontEnd_StatesTest, AFrontEndEnteredFromAGameSkipsTheTitle)
{
    // The flag alone does not skip the title: the request that a reset leaves standing wins over
    // it.
    ZT_Core::SetToFrontEndFromInGame(true);
    FE::Initialise();
    // A title request still pending turns the choice into the title load.
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingIIS());
    FE::Test_Reset();
    // Test_Reset raises the title request, so it is lowered by hand here; Initialise does not
    // raise it again.
    FE::Test_SetRequestedIIS(false);
    FE::Initialise();
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::InitialDownload());
    FE::Update();
    EXPECT_EQ(State(), "INITIAL_DOWNLOAD_FRONTEND");
    EXPECT_EQ(m_xN.Count("title frame"), 0u);
    FE::Test_Reset();
    FE::RequestIIS(true);  // sets the request and clears the flag
    EXPECT_FALSE(ZT_Core::IsToFrontEndFromInGame());
}

TEST_F(ZT_FrontEnd_StatesTest, TitleRequestsWaitWhileALoadingStateRuns)
{
    RunToLoadingProfile();
    // Passing false asks for the title at once, but a loading state is running, so the request is
    // only remembered.
    FE::RequestIIS(false);
    EXPECT_TRUE(FE::IsRequestedIIS());
    for (int i = 0; i < 3; ++i)
        FE::Update();
    EXPECT_EQ(State(), "LOADING_PROFILE");
    // While the profile loads, the save queue leaves its critical errors to
    // the front end's box.
    EXPECT_TRUE(ZT_SaveGame::IsFrontEndLoadingProfile());
    // With the queue empty the profile finishes as usual and still picks the menus, although a
    // title request is waiting.
    m_xN.uQueuedSaveTasks = 0;
    FE::Update();  // the profile hands over to the menus
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::InMenus());
    // This one update enters IN_MENUS, opens the main menu and then acts on the request, which
    // leaves the state at VOID with the title load pending.
    FE::Update();
    // IN_MENUS ran once; then the request tears the front end down.
    EXPECT_EQ(State(), "VOID");
    EXPECT_FALSE(ZT_SaveGame::IsFrontEndLoadingProfile());
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingIIS());
    EXPECT_TRUE(m_xN.Called("open " + Hex(FE::kuPageMainMenu) + "/0"));
    EXPECT_TRUE(m_xN.Called("destroy bank " + Hex(FE::kuFrontEndBank)));
}

TEST_F(ZT_FrontEnd_StatesTest, ARequestOutsideTheLoadsRestartsAtTheTitleAtOnce)
{
    RunToLoadingProfile();
    m_xN.uQueuedSaveTasks = 0;
    ASSERT_TRUE(RunTo("IN_MENUS"));
    // IN_MENUS is not a loading state, so the request is carried out inside the call: it is
    // already lowered and the title load pending before any update.
    FE::RequestIIS(false);
    EXPECT_FALSE(FE::IsRequestedIIS());
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingIIS());
    FE::Update();
    EXPECT_EQ(State(), "LOADING_IIS");
    // A deferred request waits for Update.
    FE::RequestIIS(true);
    EXPECT_TRUE(FE::IsRequestedIIS());
}

TEST_F(ZT_FrontEnd_StatesTest, FinishingTheFrontEndLoadWithARequestSkipsTheProfile)
{
    m_xN.bLoadComplete = true;
    // The two flags act on different loads: bLoadComplete lets the title load through, while
    // bLoaderLoading holds LOADING_FRONTEND.
    m_xN.bLoaderLoading = true;
    FE::Initialise();
    ASSERT_TRUE(RunTo("LOADING_FRONTEND"));
    FE::RequestIIS(false);
    // The earlier calls are dropped so that "ready 1" can only come from the finish of this load.
    m_xN.xCalls.clear();
    m_xN.bLoaderLoading = false;
    FE::Update();
    // Without a request the next state would be LOADING_PROFILE. With one the load goes straight
    // to the menus, and the update after that turns to the title.
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::InMenus());
    EXPECT_TRUE(m_xN.Called("ready 1"));
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingIIS());
}

// Whether LOADING_FRONTEND finishes within the frames, by who plays and how
// the front end was entered (frames of 0.5 s; the time-out is 10 s).
struct LoadFinishCase
{
    char const* szName;
    bool bSinglePlayer;
    bool bFromGame;
    bool bContinuePressed;
    // At 0.5 s a frame, 19 frames come to 9.5 s and 20 reach the 10 s time-out. The 40 frames of
    // the single-player case come to 20 s, which shows that the time-out does not end that wait.
    int iFrames;
    bool bFinished;
};

TEST_F(ZT_FrontEnd_StatesTest, TheFrontEndLoadWaitsForTheRewardsContinueOrTheTimeOut)
{
    LoadFinishCase const axCases[] = {
        {"single player, not from a game", true, false, false, 1, true},
        {"single player from a game waits", true, true, false, 40, false},
        {"single player from a game, continue", true, true, true, 1, true},
        {"multiplayer from a game, before 10 s", false, true, false, 19, false},
        {"multiplayer from a game, at 10 s", false, true, false, 20, true},
    };
    for (LoadFinishCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        FE::Test_Reset();
        // Assigning a new recorder keeps the address of m_xN, so the pointer set in SetUp still
        // reaches it.
        m_xN = RecordingNeighbours();
        m_xN.bSinglePlayer = rxCase.bSinglePlayer;
        m_xN.bVisibleMissionName = true;  // from a game: the rewards screen
        // In multiplayer a lobby mid-game: only the manual exit ends the wait.
        m_xN.bLobbyAllowsFinish = rxCase.bSinglePlayer;
        ZT_Core::SetToFrontEndFromInGame(rxCase.bFromGame);
        // The reset raised the title request again, and a load that finishes with a request goes
        // to the menus instead of the profile.
        FE::Test_SetRequestedIIS(false);
        // The state is set directly, without the title and download before it; the first update
        // enters it and already checks whether it can finish.
        FE::SetPendingState(&ZT_FrontEnd_States::LoadingFrontEnd());
        ZT_FrontEnd_LoadingScreen_Rewards::SetContinueAfterLoading(rxCase.bContinuePressed);
        for (int i = 0; i < rxCase.iFrames; ++i)
            FE::Update();
        // A load that is still waiting keeps LOADING_FRONTEND itself as the pending state, so this
        // comparison is false for it.
        EXPECT_EQ(FE::GetPendingState() == &ZT_FrontEnd_States::LoadingProfile(), rxCase.bFinished);
        EXPECT_FALSE(ZT_Core::IsManualExitGame());
        // The flag belongs to ZT_Core, which FE::Test_Reset does not stand in for, so it is
        // lowered here for the next case.
        ZT_Core::SetToFrontEndFromInGame(false);
    }
}

TEST_F(ZT_FrontEnd_StatesTest, TheLoadAndCloudStorageHoldTheFrontEndLoad)
{
    FE::Test_SetRequestedIIS(false);
    FE::SetPendingState(&ZT_FrontEnd_States::LoadingFrontEnd());
    // The two holds are applied one after the other: first the loader alone, then cloud storage
    // alone with the loader done.
    m_xN.bLoaderLoading = true;
    FE::Update();
    m_xN.bLoaderLoading = false;
    m_xN.bCloudBlocks = true;
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingFrontEnd());
    m_xN.bCloudBlocks = false;
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingProfile());
    // The multiplayer part is finished once, although the state ran for three frames.
    EXPECT_EQ(m_xN.Count("finish mp load"), 1u);
}

// One call of HandleError with the expected outcome: the box opens, with or without a text of its
// own, or the error is cleared.
struct ErrorCase
{
    unsigned int uError;
    bool bSlot0;
    bool bShowSpace;
    char const* szText;  // null: no text set
    bool bOpened;
};

TEST_F(ZT_FrontEnd_StatesTest, ProfileErrorsChooseTheBoxText)
{
    // Error 1 opens the box only when the neighbours want the space warning shown. Error 2 takes
    // its text from whether slot 0 failed. Error 5 has a single text, and error 7 opens the box
    // without setting one.
    ErrorCase const axCases[] = {
        {1, false, true, "0x348AF32A", true},  {1, false, false, nullptr, false}, {2, true, false, "0xA069464A", true},
        {2, false, false, "0x02E5F573", true}, {5, false, false, "0xC21845F7", true}, {7, true, false, nullptr, true},
    };
    for (ErrorCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uError);
        m_xN = RecordingNeighbours();
        m_xN.bShowInsufficientSpace = rxCase.bShowSpace;
        FE::HandleError(rxCase.uError, rxCase.bSlot0);
        EXPECT_EQ(m_xN.Called("box open"), rxCase.bOpened);
        // The two outcomes exclude each other: an error that is not shown is cleared right away,
        // while one that is shown stays for the box.
        EXPECT_EQ(m_xN.Called("clear save error"), !rxCase.bOpened);
        std::vector<std::string> xTexts;
        // The prefix is searched for at position 0 only, so this collects the calls that begin
        // with "box text ".
        for (std::string const& rxCall : m_xN.xCalls)
            if (rxCall.rfind("box text ", 0) == 0)
                xTexts.push_back(rxCall);
        if (rxCase.szText)
            EXPECT_EQ(xTexts, (std::vector<std::string>{std::string("box text 0x0033155F ") + rxCase.szText}));
        else
            EXPECT_TRUE(xTexts.empty());
    }
}

TEST_F(ZT_FrontEnd_StatesTest, TheProfileStateWaitsForTheBoxAndTheTasks)
{
    RunToLoadingProfile();
    m_xN.uQueuedSaveTasks = 0;
    // The queue is empty, so from here on only the error, and then the box, can hold the profile
    // state.
    m_xN.bSaveErrorCritical = true;
    m_xN.uSaveError = 5;
    FE::Update();
    EXPECT_TRUE(m_xN.Called("box open"));
    // The box is marked open and the error is no longer critical, so the two updates that follow
    // test the wait for the box alone.
    m_xN.bSaveBoxOpen = true;
    m_xN.bSaveErrorCritical = false;
    FE::Update();
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::LoadingProfile());
    // One update after the box closes is enough to move on to the menus.
    m_xN.bSaveBoxOpen = false;
    FE::Update();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::InMenus());
}

TEST_F(ZT_FrontEnd_StatesTest, TheMainMenuCutsceneStartsOnceThenTheInGameOne)
{
    // The rows run in order with no reset between them, and the order matters: the first visit to
    // the main menu starts start-mainmenu, the second and third start ingame-mainmenu. The last
    // row is a page with no cutscene.
    struct
    {
        unsigned int uTo;
        char const* szCutscene;  // null: none
    } const axCases[] = {
        {FE::kuPageMainMenu, "start-mainmenu"},      {FE::kuPageMainMenu, "ingame-mainmenu"},
        {FE::kuPageMainMenu, "ingame-mainmenu"},     {FE::kuPageOfflineMultiplayer, "ingame-singleplayer"},
        {FE::kuPageSinglePlayer, "ingame-singleplayer"}, {FE::kuPageCreateGameA, "pregame-creategame"},
        {FE::kuPageCreateGameB, "pregame-creategame"}, {FE::kuPageCoopLobby, "ingame-pregame"},
        {FE::kuPageAdversarialLobby, "ingame-pregame"}, {0x12345678u, nullptr},
    };
    for (auto const& rxCase : axCases)
    {
        // Clearing the calls for each row lets the whole list be compared, so a second cutscene
        // for the same page would fail too.
        m_xN.xCalls.clear();
        FE::HandleHardcodedCutscenes(0, rxCase.uTo);
        if (rxCase.szCutscene)
            EXPECT_EQ(m_xN.xCalls, (std::vector<std::string>{std::string("cutscene ") + rxCase.szCutscene})) << Hex(rxCase.uTo);
        else
            EXPECT_TRUE(m_xN.xCalls.empty());
    }
}

TEST_F(ZT_FrontEnd_StatesTest, TheHardcodedFlowOpensTheLobbyOrTheModePage)
{
    m_xN.bLobbySystem = true;
    m_xN.bLobby = true;
    FE::HandleHardcodedMenuFlow();
    EXPECT_TRUE(m_xN.Called("open " + Hex(FE::kuPageCoopLobby) + "/2"));
    m_xN = RecordingNeighbours();
    // This page is open beforehand because the flow is expected to close it while it opens the
    // single-player page.
    m_xN.xOpenPages.insert(FE::kuPageClosedByOnlineFlow);
    FE::HandleHardcodedMenuFlow();
    EXPECT_TRUE(m_xN.Called("open " + Hex(FE::kuPageSinglePlayer) + "/2"));
    EXPECT_TRUE(m_xN.Called("close " + Hex(FE::kuPageClosedByOnlineFlow)));
}

TEST_F(ZT_FrontEnd_StatesTest, AnAdversarialLobbyNextPageWithoutALobbyOpensTheMainMenu)
{
    RunToLoadingProfile();
    m_xN.uQueuedSaveTasks = 0;
    ASSERT_TRUE(RunTo("IN_MENUS"));
    // Entering IN_MENUS has already opened the main menu, so without this the check below would be
    // met by that older call.
    m_xN.xCalls.clear();
    FE::SetNextMenu(FE::kuPageAdversarialLobby);
    m_xN.bLobbySystem = true;  // initialised, but no lobby
    FE::Update();
    EXPECT_TRUE(m_xN.Called("open " + Hex(FE::kuPageMainMenu) + "/0"));
    // The next page is used up even though the main menu was opened in its place, so it is not
    // tried again on the next frame.
    EXPECT_EQ(FE::GetNextMenu(), 0u);
    // The online wait page holds the next page back.
    FE::SetNextMenu(FE::kuPageCoopLobby);
    // While the wait page is open the update leaves the next page stored, so it is kept for later
    // instead of being lost.
    m_xN.xOpenPages.insert(FE::kuPageOnlineWait);
    FE::Update();
    EXPECT_EQ(FE::GetNextMenu(), FE::kuPageCoopLobby);
}

// The lobby's end closes the player card, forgets the lobby's selected
// player and goes back to the page the lobby page links back to when that is
// one of the pages a lobby is entered from, else to the main menu; a focused
// page that did not come from the lobby keeps the menus as they are.
TEST_F(ZT_FrontEnd_StatesTest, TheLobbysEndGoesBackToThePageTheLobbyCameFrom)
{
    constexpr unsigned int kuLobby = FE::kuPageCoopLobby, kuOther = 0x0BADF00Du;
    struct Case
    {
        char const* szWhat;
        bool bLobbyOpen;
        // uLobbyBack is the page the lobby links back to, uFocus the page that has the focus, and
        // uFocusBack the back link of kuOther.
        unsigned int uLobbyBack, uFocus, uFocusBack;
        bool bTargetOpen;
        // The calls expected after the player card is closed and the lobby selection is reset,
        // which come first in all the cases.
        std::vector<std::string> xAfterReset;
    };
    std::string const szSingle = Hex(FE::kuPageSinglePlayer), szMain = Hex(FE::kuPageMainMenu);
    // The last two rows differ in the focused page's back link. Linked to the main menu, it did
    // not come from the lobby and nothing more happens. Linked to the lobby, it counts as part of
    // it, and since the lobby's own back link of 0 is no page to return to, the main menu opens.
    Case const axCases[] = {
        {"back to the single-player page", true, FE::kuPageSinglePlayer, kuLobby, 0, false, {"open " + szSingle + "/0"}},
        {"a back page no lobby is entered from", true, kuOther, kuLobby, 0, false, {"open " + szMain + "/0"}},
        {"the target already up: the lobby closes", true, FE::kuPageSinglePlayer, kuLobby, 0, true,
         {"close " + Hex(kuLobby), "open direct " + szSingle}},
        {"a page from elsewhere has the focus", false, 0, kuOther, FE::kuPageMainMenu, false, {}},
        {"a page opened from the lobby has the focus", false, 0, kuOther, kuLobby, false, {"open " + szMain + "/0"}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xN = RecordingNeighbours();
        if (rxCase.bLobbyOpen)
            m_xN.xOpenPages.insert(kuLobby);
        if (rxCase.bTargetOpen)
            m_xN.xOpenPages.insert(FE::kuPageSinglePlayer);
        m_xN.xBackPages = {{kuLobby, rxCase.uLobbyBack}, {kuOther, rxCase.uFocusBack}};
        m_xN.uFocusPage = rxCase.uFocus;
        ZT_FrontEnd_Events::OnLobbyTerminated();
        std::vector<std::string> xExpected = {"close " + Hex(FE::kuPagePlayerCard), "lobby selection reset"};
        xExpected.insert(xExpected.end(), rxCase.xAfterReset.begin(), rxCase.xAfterReset.end());
        // The complete list is compared, so the order of the calls and the absence of others are
        // checked as well.
        EXPECT_EQ(m_xN.xCalls, xExpected);
    }
}

TEST_F(ZT_FrontEnd_StatesTest, AnInitialPreloadStillRunningIsNotStartedAgain)
{
    // The order of the two passes matters: the console keeps its lines, so the message from the
    // running case would still be found if the other case came second.
    for (bool const bRunning : {false, true})
    {
        SCOPED_TRACE(bRunning);
        m_xN = RecordingNeighbours();
        m_xN.bDownloadThreadRunning = bRunning;
        // Enter is called on the state itself, so no update runs and the recorded calls come from
        // the entry alone.
        ZT_FrontEnd_States::InitialDownload().Enter();
        EXPECT_EQ(m_xN.Count("odr preload"), bRunning ? 0u : 1u);
        EXPECT_EQ(m_xN.Called("odr reset"), !bRunning);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::StoredLinesContain("\"ODR Initial Preload\" is still running"), bRunning);
    }
    m_xN = RecordingNeighbours();
    // Without the initial assets the state turns to the download menu and starts no preload.
    m_xN.bInitialAssetsReady = false;
    ZT_FrontEnd_States::InitialDownload().Enter();
    EXPECT_TRUE(m_xN.Called("odr menu"));
    EXPECT_FALSE(m_xN.Called("odr preload"));
}

TEST_F(ZT_FrontEnd_StatesTest, TheFrameStepGoesInOnceAfterTheMenuStepAndRunsOnlyWhileUp)
{
    // The sequence is shared by the whole program, so the test starts from an empty one and
    // empties it again at the end.
    Tolva_MainLoop::s_xSequence.Clear();
    FE::CustomiseMainLoop();
    EXPECT_EQ(Tolva_MainLoop::s_xSequence.GetCount(), 0u);  // no menu step: nothing added
    // The steps are never run here; only their identifiers and places in the sequence matter, so
    // empty callbacks will do.
    Tolva_MainLoop::s_xSequence.Add(0x11111111u, Tolva_Callback_Void<void>(nullptr));
    Tolva_MainLoop::s_xSequence.Add(FE::kuMenuSystemStep, Tolva_Callback_Void<void>(nullptr));
    Tolva_MainLoop::s_xSequence.Add(0x22222222u, Tolva_Callback_Void<void>(nullptr));
    FE::CustomiseMainLoop();
    // The second call must find the step already there: three steps plus one gives 4, not 5.
    FE::CustomiseMainLoop();
    ASSERT_EQ(Tolva_MainLoop::s_xSequence.GetCount(), 4u);
    std::vector<unsigned int> xOrder;
    for (auto const& rxStep : Tolva_MainLoop::s_xSequence.GetSteps())
        xOrder.push_back(rxStep.m_uID);
    EXPECT_EQ(xOrder, (std::vector<unsigned int>{0x11111111u, FE::kuMenuSystemStep, FE::kuFrameStep, 0x22222222u}));
    // The step goes in switched off; Initialise switches it on and Shutdown switches it off again
    // without removing it.
    EXPECT_FALSE(Tolva_MainLoop::s_xSequence.Find(FE::kuFrameStep)->m_bEnabled);
    FE::Initialise();
    EXPECT_TRUE(Tolva_MainLoop::s_xSequence.Find(FE::kuFrameStep)->m_bEnabled);
    FE::Shutdown();
    EXPECT_FALSE(Tolva_MainLoop::s_xSequence.Find(FE::kuFrameStep)->m_bEnabled);
    Tolva_MainLoop::s_xSequence.Clear();
}

TEST_F(ZT_FrontEnd_StatesTest, OfflineMenusAreNotRequestedFromTheTitle)
{
    // No update runs in this test, so the running state is the same in both halves and it is the
    // pending state that decides whether the request is taken.
    FE::SetPendingState(&ZT_FrontEnd_States::IIS());
    FE::RequestOfflineMenus();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::IIS());
    FE::SetPendingState(&ZT_FrontEnd_States::ActiveOnlineMenu());
    FE::RequestOfflineMenus();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::InMenus());
}
} // namespace zt_frontend_states_test

namespace zt_frontend_states_test
{
// The end-of-update step (the menus' part of the frame) drives the states'
// part: the title hands over to the initial download, the pointer stops
// waiting once no transition cutscene runs, the gates see IN_MENUS.
TEST_F(ZT_FrontEnd_StatesTest, TheEndOfUpdateStepRunsTheStatesPart)
{
    ZT_FrontEnd_Commands_Neighbours xCommands;
    m_xN.bLoadComplete = true;
    FE::Initialise();
    ASSERT_TRUE(RunTo("IIS"));
    // The step is called directly, and it only sets the pending state: the title is still running,
    // so the commands do not yet see the menus.
    FE::EndUpdate_InMenus();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::InitialDownload());
    EXPECT_FALSE(xCommands.IsInMenusState());

    FE::SetCursorWaitingForFirstTransition(true);
    ASSERT_TRUE(RunTo("IN_MENUS", 40));
    EXPECT_TRUE(xCommands.IsInMenusState());
    // The wait is raised again, so this one call has to end it, whatever the frames on the way
    // here did.
    FE::SetCursorWaitingForFirstTransition(true);
    FE::EndUpdate_InMenus();
    EXPECT_FALSE(FE::IsCursorWaitingForFirstTransition());

    // The request comes in through the commands' neighbours and ends up as the front end's pending
    // state.
    xCommands.RequestActiveOnlineMenu();
    EXPECT_EQ(FE::GetPendingState(), &ZT_FrontEnd_States::ActiveOnlineMenu());
}
} // namespace zt_frontend_states_test
