// The in-game pages over the real menu system: the page and widget tables,
// the stored-widget cache (and its pages going away), the request queue and
// its processing during the start fade, the pause page's requests and
// cached state, the map's 0.5 s close, and the end of a game.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_FrontEndCalls.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_GameOver.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_frontend_ingame_test
{
using FE = ZT_FrontEnd_InGame;
using Menus = Tolva_GUIMenu_System;
using Fake = ZT_FrontEnd_InGame_TestFake;

// Id and W turn plain numbers into the enum types, so the tests can also pass indices outside the
// tables, such as -1 or 570.
constexpr GUIMENU_ID Id(int i) { return static_cast<GUIMENU_ID>(i); }
constexpr STORED_WIDGETS W(int i) { return static_cast<STORED_WIDGETS>(i); }
// The page that the cache tests use for widgets 110 to 112.
constexpr GUIMENU_ID GUIMENU_RADAR_PAGE = static_cast<GUIMENU_ID>(23);

// Drives the real front end and menu system, while m_xGame supplies the game's state and records
// the messages sent to it. Most pages take the same path: a request puts the page in the queue,
// ProcessMenuPageRequests opens it, and Step makes it active. Tests that skip one of these stages
// do so to check the state in between.
class FrontEndInGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Menus::Reset();
        Tolva_Timers::Test_Reset();
        FE::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xGame);
        // The render switches are global, so their values are saved here and put back in TearDown;
        // otherwise these tests would change the rendering state that later ones see.
        m_bHUDWas = Tolva_Render::IsSystemEnabled(Tolva_GUIMenu_Menu_Page::kuHUDRenderSwitch);
        m_bGUIWas = Tolva_Render::IsSystemEnabled(18);
        Tolva_Render::SetSystemEnabled(Tolva_GUIMenu_Menu_Page::kuHUDRenderSwitch, true);
        Tolva_Render::SetSystemEnabled(18, true);
    }
    void TearDown() override
    {
        Tolva_Render::SetSystemEnabled(Tolva_GUIMenu_Menu_Page::kuHUDRenderSwitch, m_bHUDWas);
        Tolva_Render::SetSystemEnabled(18, m_bGUIWas);
        // The fake goes away with the fixture, so the front end must not keep its pointer.
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        FE::Test_Reset();
        Menus::Reset();
    }
    // A registered page under the identifier's hash (the registry owns it).
    static Tolva_GUIMenu_Menu_Page* Make(GUIMENU_ID eID) { return Fake::MakePage(FE::GetMenuPageHash(eID)); }
    static bool Open(GUIMENU_ID eID) { return Menus::IsMenuPageOpenByID(FE::GetMenuPageHash(eID)); }
    // One menu step and draw: opened pages become active, closed ones leave.
    static void Step()
    {
        Menus::UpdateFromList(0);
        Menus::Render();
    }
    // Opens the page and runs one menu step (a page closes once it is active).
    static void OpenNow(GUIMENU_ID eID, bool bFocus = true)
    {
        Menus::OpenMenuPage(FE::GetMenuPageHash(eID), bFocus, false);
        Step();
    }
    // The queued page numbers, oldest first. They are returned as int so that they compare
    // directly with a list of enumerators.
    static std::vector<int> Queued()
    {
        std::vector<int> aiIDs;
        for (unsigned int u = 0; u < FE::GetPageRequestCount(); ++u)
            aiIDs.push_back(FE::GetPageRequest(u).eID);
        return aiIDs;
    }
    Fake m_xGame;
    bool m_bHUDWas = false;
    bool m_bGUIWas = false;
};

TEST_F(FrontEndInGameTest, TablesAnswerZeroPastTheirEndsAndPagesTenAndElevenShareAPage)
{
    struct Case
    {
        int iIndex;
        unsigned int uPage;   // GetMenuPageHash
        unsigned int uWidget; // GetStoredWidgetHash
    };
    // The cases sit on the table ends: 33 is the last page and 34 gives 0, while 569 is the last
    // widget and 570 gives 0. Widget 278 lies inside its table and still has hash 0, so a zero
    // hash does not by itself mean an index out of range.
    for (Case const& rxCase : {Case{0, 0u, 0u}, Case{4, 0xFA612831u, 0x91870F54u}, Case{33, 0x45EB29D6u, 0x078F18FAu},
                               Case{34, 0u, 0x2774672Cu}, Case{-1, 0u, 0u}, Case{278, 0u, 0u}, Case{569, 0u, 0x2893E666u},
                               Case{570, 0u, 0u}})
    {
        SCOPED_TRACE(rxCase.iIndex);
        EXPECT_EQ(FE::GetMenuPageHash(Id(rxCase.iIndex)), rxCase.uPage);
        EXPECT_EQ(FE::GetStoredWidgetHash(W(rxCase.iIndex)), rxCase.uWidget);
    }
    EXPECT_EQ(FE::GetMenuPageHash(Id(10)), FE::GetMenuPageHash(Id(11)));
    Make(GUIMENU_MAP_LOADING);
    // Only the map-loading page is opened, yet the briefing queries answer for it and the briefing
    // release shuts it, because the two identifiers lead to one page. Code that closes one of them
    // closes the other.
    OpenNow(GUIMENU_MAP_LOADING, false);
    EXPECT_TRUE(FE::IsBriefingMenuOpen(false, false));
    EXPECT_EQ(FE::IsBriefingMenuOpen(true, false), FE::IsMapLoadingMenuOpen(true, false));
    EXPECT_TRUE(FE::ReleaseBriefingScreen(true));
    Step();
    EXPECT_FALSE(FE::IsMapLoadingMenuOpen(false, false));
}

TEST_F(FrontEndInGameTest, StoredWidgetsAreLookedUpOnceAndRefusedOutOfRange)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Make(GUIMENU_RADAR_PAGE);
    Tolva_GUIMenu_Element_Base* const pxElement = Fake::GiveElement(*pxPage, FE::GetStoredWidgetHash(W(110)));
    // Out of range: null, and nothing is cached for a later good call.
    struct Bad
    {
        int iWidget;
        int iPage;
    };
    // Usable widgets run from 1 to 569, so 0 and 570 are the nearest misses, as 34 is for pages.
    // Widget 110 is tried with three bad pages before its first good lookup, so a null cached by
    // any of them would show up there.
    for (Bad const& rxBad : {Bad{0, 23}, Bad{570, 23}, Bad{-5, 23}, Bad{110, 34}, Bad{110, 1000000}, Bad{110, -1}})
    {
        // Packs both numbers into one trace value: widget 110 with page 34 reads 110034.
        SCOPED_TRACE(rxBad.iWidget * 1000 + rxBad.iPage);
        EXPECT_EQ(FE::GetGUIMenuElement(W(rxBad.iWidget), Id(rxBad.iPage)), nullptr);
    }
    EXPECT_EQ(FE::GetGUIMenuElement(W(110), GUIMENU_RADAR_PAGE), pxElement);
    EXPECT_EQ(FE::GetGUIMenuWidget(W(110), GUIMENU_RADAR_PAGE), pxElement);

    // Only if open, on a shut page: the entry stays unmarked and the next
    // call finds the widget.
    Tolva_GUIMenu_Element_Base* const pxOther = Fake::GiveElement(*pxPage, FE::GetStoredWidgetHash(W(111)));
    // The third argument asks for the widget only if its page is open. The page is registered but
    // was never opened, so the answer is null although the widget exists.
    EXPECT_EQ(FE::GetGUIMenuElement(W(111), GUIMENU_RADAR_PAGE, true), nullptr);
    EXPECT_EQ(FE::GetGUIMenuElement(W(111), GUIMENU_RADAR_PAGE), pxOther);

    // A page that is not loaded leaves the entry unmarked: found once it loads.
    EXPECT_EQ(FE::GetGUIMenuElement(W(279), Id(21)), nullptr);
    Tolva_GUIMenu_Element_Base* const pxLate = Fake::GiveElement(*Make(Id(21)), FE::GetStoredWidgetHash(W(279)));
    EXPECT_EQ(FE::GetGUIMenuElement(W(279), Id(21)), pxLate);

    // A loaded page without the widget caches null until a forced lookup or a clear.
    EXPECT_EQ(FE::GetGUIMenuElement(W(112), GUIMENU_RADAR_PAGE), nullptr);
    Tolva_GUIMenu_Element_Base* const pxAdded = Fake::GiveElement(*pxPage, FE::GetStoredWidgetHash(W(112)));
    // The widget now exists, but the null cached by the first lookup still answers. Code that adds
    // a widget to a loaded page has to force the lookup or clear the cache.
    EXPECT_EQ(FE::GetGUIMenuElement(W(112), GUIMENU_RADAR_PAGE), nullptr);
    // The last argument forces a fresh search past the cached null.
    EXPECT_EQ(FE::GetGUIMenuElement(W(112), GUIMENU_RADAR_PAGE, false, false, true), pxAdded);
    FE::ClearStoredHUDWidgets();
    EXPECT_EQ(FE::GetGUIMenuElement(W(112), GUIMENU_RADAR_PAGE), pxAdded);
}

TEST_F(FrontEndInGameTest, ADestroyedPageTakesItsCachedWidgetsWithIt)
{
    Tolva_GUIMenu_Menu_Page* const pxMap = Make(GUIMENU_MAP_AND_OBJECTIVES);
    Tolva_GUIMenu_Menu_Page* const pxRadar = Make(GUIMENU_RADAR_PAGE);
    Fake::GiveElement(*pxMap, FE::GetStoredWidgetHash(W(6)));
    Tolva_GUIMenu_Element_Base* const pxKept = Fake::GiveElement(*pxRadar, FE::GetStoredWidgetHash(W(110)));
    // These lookups fill the cache. Without them the checks after the destruction would pass even
    // if stale entries were never dropped.
    ASSERT_NE(FE::GetGUIMenuElement(W(6), GUIMENU_MAP_AND_OBJECTIVES), nullptr);
    ASSERT_EQ(FE::GetGUIMenuElement(W(110), GUIMENU_RADAR_PAGE), pxKept);
    ASSERT_TRUE(Menus::DestroyMenuPage(pxMap, true));
    // The freed page's widget is not handed out; the other page's stays.
    EXPECT_EQ(FE::GetGUIMenuElement(W(6), GUIMENU_MAP_AND_OBJECTIVES), nullptr);
    EXPECT_EQ(FE::GetGUIMenuElement(W(110), GUIMENU_RADAR_PAGE), pxKept);
    // The reloaded page's widget is looked up afresh.
    Tolva_GUIMenu_Element_Base* const pxNew = Fake::GiveElement(*Make(GUIMENU_MAP_AND_OBJECTIVES), FE::GetStoredWidgetHash(W(6)));
    EXPECT_EQ(FE::GetGUIMenuElement(W(6), GUIMENU_MAP_AND_OBJECTIVES), pxNew);
}

TEST_F(FrontEndInGameTest, TheQueueHoldsThirtyFourRequestsInOrderAndTheMapOnce)
{
    m_xGame.m_bPlaying = true;
    GUIMENU_ID const kaeCycle[] = {GUIMENU_SCOPE, GUIMENU_BINOCULARS, GUIMENU_RADIAL};
    std::vector<int> aiMade;
    // The queue holds 34 requests, so u = 0 to 33 fit and u = 34, a binoculars request since 34 %
    // 3 is 1, is dropped without disturbing the others. Cycling through three pages also shows
    // that these overlays may be queued more than once.
    for (unsigned int u = 0; u < 35; ++u)
    {
        FE::RequestInGameScreen(kaeCycle[u % 3], false);
        aiMade.push_back(kaeCycle[u % 3]);
    }
    aiMade.pop_back(); // the 35th is lost
    EXPECT_EQ(Queued(), aiMade);
    EXPECT_TRUE(FE::IsPageRequestActive());
    FE::ProcessMenuPageRequests();
    // None of the three pages is registered here, so the queue empties even when its pages cannot
    // be opened.
    EXPECT_FALSE(FE::IsPageRequestActive());

    // A player is paused: the map queues itself once, the second request
    // finds the queue in use.
    m_xGame.m_bAnyPaused = true;
    FE::RequestMapAndObjectivesScreen(true);
    FE::RequestMapAndObjectivesScreen(true);
    EXPECT_EQ(Queued(), (std::vector<int>{GUIMENU_MAP_AND_OBJECTIVES}));
    // Requesting the map also makes it the current pause page, which later pause requests then
    // use.
    EXPECT_EQ(FE::GetPauseMenuPage(), GUIMENU_MAP_AND_OBJECTIVES);
    // The action appears once for two requests, so the refused second request stops before
    // triggering it.
    EXPECT_EQ(m_xGame.m_auActions, (std::vector<unsigned int>{0x08EAA0ACu}));
}

TEST_F(FrontEndInGameTest, DuringTheStartFadeOnlyTheOverlayPagesOpen)
{
    struct Case
    {
        GUIMENU_ID eID;
        bool bOpensDuringFade;
    };
    Case const kaxCases[] = {{GUIMENU_MAP_AND_OBJECTIVES, false}, {GUIMENU_HUD, true}, {GUIMENU_SCOPE, true},
                             {GUIMENU_PAUSE, false}, {GUIMENU_BINOCULARS, true}, {GUIMENU_OVERLAY_COMMON, true},
                             {GUIMENU_RADIAL, true}, {GUIMENU_ONSCREEN_CONTROLS, true}, {GUIMENU_ONSCREEN_BINOS_CONTROLS, false}};
    // With bPlaying false the game is still in its start fade and only the marked pages may open;
    // with true all nine open.
    for (bool bPlaying : {false, true})
    {
        SCOPED_TRACE(bPlaying);
        // SetUp runs once for both passes, so the second pass has to drop the first one's open
        // pages and cached state itself.
        Menus::Reset();
        FE::Test_Reset();
        for (Case const& rxCase : kaxCases)
            Make(rxCase.eID);
        m_xGame.m_bPlaying = bPlaying;
        m_xGame.m_bAnyPaused = true; // the map and pause pages queue
        // The map goes first because it is refused once the queue holds anything.
        FE::RequestMapAndObjectivesScreen(false);
        FE::RequestHUDScreen(false);
        FE::RequestScopeScreen(false);
        // RequestPauseMenu queues whatever the current pause page is, so without this line it
        // would ask for the map instead of GUIMENU_PAUSE.
        FE::SetPauseMenuPage(GUIMENU_PAUSE); // the map made itself the pause page
        FE::RequestPauseMenu();
        FE::RequestBinocularsScreen(false);
        FE::RequestOverlayCommonMenu();
        FE::RequestRadialScreen(false);
        FE::RequestOnscreenControlsScreen(false);
        FE::RequestOnscreenBinosControlsScreen(false);
        ASSERT_EQ(FE::GetPageRequestCount(), 9u);
        FE::ProcessMenuPageRequests();
        for (Case const& rxCase : kaxCases)
            EXPECT_EQ(Open(rxCase.eID), bPlaying || rxCase.bOpensDuringFade) << rxCase.eID;
        // Holds for the fade pass too: requests for pages that may not open yet are thrown away,
        // not kept until the fade ends, so the caller has to ask again.
        EXPECT_EQ(FE::GetPageRequestCount(), 0u);
    }
}

TEST_F(FrontEndInGameTest, WhileTheGameEndsNothingQueuesButTheShootingRangeOpens)
{
    // Set together with m_bAnyPaused, so the map and viewer requests below are turned away by the
    // ending game and not merely because nobody is paused.
    m_xGame.m_bGameEnding = true;
    m_xGame.m_bAnyPaused = true;
    Make(GUIMENU_SHOOTING_RANGE_RESULT);
    Make(GUIMENU_SHOOTING_RANGE_LOADOUT);
    FE::RequestHUDScreen(false);
    FE::RequestScopeScreen(false);
    FE::RequestOverlayCommonMenu();
    FE::RequestMapAndObjectivesScreen(false);
    FE::RequestTutorialViewer();
    FE::RequestCollectibleViewer();
    FE::RequestOnscreenMapControlsScreen(false);
    EXPECT_EQ(FE::GetPageRequestCount(), 0u);
    // The shooting range pages open inside the request itself: nothing processes the queue between
    // here and the checks.
    FE::RequestShootingRangeResultScreen();
    FE::RequestShootingRangeLoadoutScreen();
    EXPECT_TRUE(Open(GUIMENU_SHOOTING_RANGE_RESULT));
    EXPECT_TRUE(Open(GUIMENU_SHOOTING_RANGE_LOADOUT));
}

TEST_F(FrontEndInGameTest, APauseAsksThePlayerFirstThenQueuesAndTheCachedStateFollowsThePage)
{
    Make(GUIMENU_PAUSE);
    m_xGame.m_bPlaying = true;
    // With nobody paused yet the request only sends the pause message and cancels once. The page
    // is not queued until a request arrives while a player is paused.
    FE::RequestPauseMenu();
    EXPECT_EQ(m_xGame.m_abPausedMessages, (std::vector<bool>{true}));
    EXPECT_EQ(m_xGame.m_uCancellations, 1u);
    EXPECT_EQ(FE::GetPageRequestCount(), 0u);
    m_xGame.m_bAnyPaused = true; // the core paused on the message
    FE::RequestPauseMenu();
    EXPECT_EQ(Queued(), (std::vector<int>{GUIMENU_PAUSE}));
    EXPECT_TRUE(FE::GetPageRequest(0).bFocus);
    FE::ProcessMenuPageRequests();
    // Processing has opened the page, but IsPauseMenuOpen reads a cached state that changes only
    // in UpdatePauseMenuState. Code that asks between the two gets the old answer.
    EXPECT_FALSE(FE::IsPauseMenuOpen());
    FE::UpdatePauseMenuState();
    // This form counts a page that is open but not yet active; the form on the next line needs it
    // active, which takes a Step and another state update.
    EXPECT_TRUE(FE::IsPauseMenuOpen(true, false));
    EXPECT_FALSE(FE::IsPauseMenuOpen(false, true)); // not through a menu update yet
    Step();
    FE::UpdatePauseMenuState();
    EXPECT_TRUE(FE::IsPauseMenuOpen(false, true));
    EXPECT_EQ(FE::GetPauseMenuID(), 0xFA612831u);
    EXPECT_EQ(m_xGame.m_uCancellations, 2u);
    // Shown: no further request and no further cancellation.
    FE::RequestPauseMenu();
    EXPECT_EQ(FE::GetPageRequestCount(), 0u);
    EXPECT_EQ(m_xGame.m_uCancellations, 2u);

    FE::ReleasePauseMenu(true);
    Step();
    EXPECT_FALSE(Open(GUIMENU_PAUSE));
    m_xGame.m_bAnyPaused = false;
    m_xGame.m_bMultiplayerOrCoop = true;
    // With the page shut and nobody paused, the update clears the cached state, and in a
    // multiplayer or co-op game it also asks for the spam box, once.
    FE::UpdatePauseMenuState();
    EXPECT_FALSE(FE::IsPauseMenuOpen());
    EXPECT_EQ(m_xGame.m_uSpamBoxRequests, 1u);
    EXPECT_EQ(FE::GetPauseMenuPage(), GUIMENU_PAUSE);
}

TEST_F(FrontEndInGameTest, TheMapClosesOnItsActionAtMostOncePerHalfSecond)
{
    Make(GUIMENU_MAP_AND_OBJECTIVES);
    m_xGame.m_bAnyPaused = true;
    // The map action stays held for the whole test, so only the time decides whether the map
    // closes.
    m_xGame.m_fMapAction = 1.0f;
    struct Case
    {
        float fTime;
        bool bCloses;
    };
    // Closing needs more than half a second since the last close, counted from 0 at the start: 0.4
    // is too early and 0.6 closes. 0.9 is only 0.3 later and is refused, while 1.2 is 0.6 after
    // the close and works again.
    for (Case const& rxCase : {Case{0.4f, false}, Case{0.6f, true}, Case{0.9f, false}, Case{1.2f, true}})
    {
        SCOPED_TRACE(rxCase.fTime);
        // Reopened on each pass, since a pass that closes the map would leave the next one nothing
        // to close.
        OpenNow(GUIMENU_MAP_AND_OBJECTIVES);
        m_xGame.m_abPausedMessages.clear();
        m_xGame.m_fTime = rxCase.fTime;
        FE::UpdatePauseMenuState();
        EXPECT_EQ(FE::IsMapAndObjectivesScreenOpen(true, false), !rxCase.bCloses);
        EXPECT_EQ(m_xGame.m_abPausedMessages, rxCase.bCloses ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

TEST_F(FrontEndInGameTest, TheTutorialsAskThisFrontEndForTheirViewer)
{
    // The HUD's own neighbour class is used here, not a fake, so this checks that its call really
    // reaches the front end: first as a pause message, then, once a player is paused, as a queued
    // page.
    ZT_HUD_TutorialNeighbours xTutorials;
    xTutorials.RequestTutorialViewer();
    EXPECT_EQ(FE::GetPauseMenuPage(), GUIMENU_TUTORIAL_VIEWER);
    EXPECT_EQ(m_xGame.m_abPausedMessages, (std::vector<bool>{true}));
    m_xGame.m_bAnyPaused = true;
    xTutorials.RequestTutorialViewer();
    EXPECT_EQ(Queued(), (std::vector<int>{GUIMENU_TUTORIAL_VIEWER}));
}

TEST_F(FrontEndInGameTest, ThePausingViewersPickThePausePageAndTheCollectibleViewerRemembersWhereItCameFrom)
{
    // With nobody paused a viewer picks its page and asks for the pause but queues nothing. The
    // later request replaces the earlier page, so the last viewer asked for is the one the pause
    // will show.
    FE::RequestTutorialViewer();
    EXPECT_EQ(FE::GetPauseMenuPage(), GUIMENU_TUTORIAL_VIEWER);
    FE::RequestCollectibleViewer();
    EXPECT_EQ(FE::GetPauseMenuPage(), GUIMENU_COLLECTIBLE_VIEWER);
    EXPECT_TRUE(ZT_FrontEnd_InGame_Pause::s_bCollectibleViewerWasOpenedInGame);
    EXPECT_EQ(m_xGame.m_abPausedMessages, (std::vector<bool>{true, true}));
    EXPECT_EQ(FE::GetPageRequestCount(), 0u);
    // Cleared by hand so that the final check shows that a request made while paused leaves the
    // flag alone. The viewer's back request depends on it to decide whether to resume.
    ZT_FrontEnd_InGame_Pause::s_bCollectibleViewerWasOpenedInGame = false;
    m_xGame.m_bAnyPaused = true; // from the pause menu
    FE::RequestCollectibleViewer();
    EXPECT_EQ(Queued(), (std::vector<int>{GUIMENU_COLLECTIBLE_VIEWER}));
    EXPECT_FALSE(ZT_FrontEnd_InGame_Pause::s_bCollectibleViewerWasOpenedInGame);
}

TEST_F(FrontEndInGameTest, GameOverOpensAtOnceWithMusicUnlessReasonFiveAndCreditsOnlyAtTheCampaignEnd)
{
    // The game-over page is registered by its own hash constant and not through the page table.
    // Its request opens it directly, without the queue.
    Fake::MakePage(FE::kuGameOverPage);
    m_xGame.m_uMusicTrigger = 0x1234u;
    struct Case
    {
        unsigned int uReason;
        std::vector<unsigned int> auMusic;
    };
    // The same music trigger is set for both reasons: reason 1 plays 0x1234, reason 5 plays
    // nothing.
    for (Case const& rxCase : {Case{1, {0x1234u}}, Case{5, {}}})
    {
        SCOPED_TRACE(rxCase.uReason);
        m_xGame.m_auMusic.clear();
        FE::RequestGameOverMenu(0x77u, rxCase.uReason);
        EXPECT_TRUE(Menus::IsMenuPageOpenByID(FE::kuGameOverPage));
        EXPECT_TRUE(FE::IsEndGameMenuOpen(true, false));
        EXPECT_EQ(ZT_FrontEnd_InGame_GameOver::s_uGameOverSubtitleTextHashID, 0x77u);
        EXPECT_EQ(m_xGame.m_auMusic, rxCase.auMusic);
        // The page must be active before it can be closed, and the second Step lets the close
        // finish so that the next reason starts with the page shut.
        Step();
        Menus::CloseMenuPage(FE::kuGameOverPage, true);
        Step();
    }
    EXPECT_FALSE(FE::IsEndGameMenuOpen(false, false));
    // Credits: no page opens unless the campaign ends; a failed open lets
    // the end-game state go on.
    FE::RequestCreditsMenu(0x99u);
    // The subtitle is stored even though no credits page opens, as the campaign is not ending.
    EXPECT_EQ(m_xGame.GetMissionCompleteSubtitle(), 0x99u);
    EXPECT_FALSE(m_xGame.CanContinueToLoading());
    FE::SetCampaignEndSequence(true);
    FE::RequestCreditsMenu(0x99u);
    // No credits page is registered, so this open fails. The end-game state must then be released,
    // or it would wait for a page that never appears.
    EXPECT_TRUE(m_xGame.CanContinueToLoading());
    // Initialise drops the campaign-end flag, so one game's ending does not carry over into the
    // next.
    FE::Initialise();
    EXPECT_FALSE(FE::IsCampaignEndSequence());
}

TEST_F(FrontEndInGameTest, HUDTypePagesWaitWhileThePauseOrMapIsShown)
{
    Make(GUIMENU_HUD);
    Make(GUIMENU_MAP_AND_OBJECTIVES);
    Make(GUIMENU_ONSCREEN_MAP_CONTROLS);
    // While the map is shown the HUD and scope requests are refused outright, not held back, and
    // only the map's own controls are accepted. After the map closes the choice is reversed.
    OpenNow(GUIMENU_MAP_AND_OBJECTIVES);
    FE::RequestHUDScreen(false);
    FE::RequestScopeScreen(false);
    FE::RequestOnscreenMapControlsScreen(false);
    EXPECT_EQ(Queued(), (std::vector<int>{GUIMENU_ONSCREEN_MAP_CONTROLS}));
    // Empties the queue, so the second list below holds only requests made after the map closed.
    FE::ProcessMenuPageRequests();
    EXPECT_TRUE(FE::ReleaseMapAndObjectivesScreen(true));
    Step();
    FE::RequestHUDScreen(false);
    FE::RequestOnscreenMapControlsScreen(false);
    EXPECT_EQ(Queued(), (std::vector<int>{GUIMENU_HUD}));
    m_xGame.m_bPlaying = true;
    FE::ProcessMenuPageRequests();
    Step();
    EXPECT_TRUE(FE::IsHUDOpen(true, false));
    EXPECT_TRUE(FE::ReleaseHUDScreen(false, true));
    Step();
    EXPECT_FALSE(FE::IsHUDOpen(false, false));
}
// The client actor's damage closes the map screen through the front end:
// at once, and not when the page is not open.
TEST_F(FrontEndInGameTest, TheActorsDamageClosesTheOpenMapScreenAtOnce)
{
    Make(GUIMENU_MAP_AND_OBJECTIVES);
    ZT_ClientActor_DamageNeighbours xDamage;
    // With the page registered but not open, the call has to do nothing: it must not open the page
    // or fail.
    xDamage.CloseMapScreen();
    EXPECT_FALSE(Open(GUIMENU_MAP_AND_OBJECTIVES));
    OpenNow(GUIMENU_MAP_AND_OBJECTIVES);
    ASSERT_TRUE(FE::IsMapAndObjectivesScreenOpen(false, false));
    xDamage.CloseMapScreen();
    Step();
    EXPECT_FALSE(FE::IsMapAndObjectivesScreenOpen(false, false));
}

TEST_F(FrontEndInGameTest, AGameBuildsTheCatalogueOnEntryAndLeavesNoWidgetOrPauseStateBehind)
{
    Tolva_GUIMenu_Element_Base* const pxElement = Fake::GiveElement(*Make(GUIMENU_RADAR_PAGE), FE::GetStoredWidgetHash(W(110)));
    Make(GUIMENU_PAUSE);
    ZT_Core_FrontEndCalls::OnInGameEnter();
    EXPECT_EQ(m_xGame.m_uCatalogueBuilds, 1u);
    // Fills the cache before the exit, so that the lookup at the end can tell a cleared entry from
    // a kept one.
    ASSERT_EQ(FE::GetGUIMenuElement(W(110), GUIMENU_RADAR_PAGE), pxElement);
    OpenNow(GUIMENU_PAUSE);
    m_xGame.m_bAnyPaused = true;
    FE::UpdatePauseMenuState();
    ASSERT_TRUE(FE::IsPauseMenuOpen());
    // The pause page itself is still open here and no state update follows, so the false below
    // comes from the exit clearing the cached state.
    ZT_Core_FrontEndCalls::OnInGameExit();
    EXPECT_EQ(m_xGame.m_uCatalogueDrops, 1u);
    EXPECT_FALSE(FE::IsPauseMenuOpen());
    // Looked up again: a new element under the same hash is found.
    Tolva_GUIMenu_Element_Base* const pxNew = Fake::GiveElement(*Make(Id(22)), FE::GetStoredWidgetHash(W(110)));
    // The radar page and its element still exist, so a cache entry that survived the exit would
    // return pxElement here and not pxNew.
    EXPECT_EQ(FE::GetGUIMenuElement(W(110), Id(22)), pxNew);
}
// The calls the HUD made of the placeholder that stood here, against the real
// pages: a request opens the overlay at the next processing, a release shuts
// it, and a widget set by hand answers until the reset.
TEST_F(FrontEndInGameTest, OverlayCallsAreRecordedAndWidgetsComeFromTheTable)
{
    Make(GUIMENU_SCOPE);
    Make(GUIMENU_HUD);
    m_xGame.m_bPlaying = true;
    FE::RequestScopeScreen(false);
    FE::ProcessMenuPageRequests();
    Step();
    EXPECT_TRUE(FE::IsScopeMenuOpen(false, false));
    EXPECT_TRUE(FE::ReleaseScopeScreen(true));
    Step();
    EXPECT_FALSE(FE::IsScopeMenuOpen(false, false));
    FE::RequestHUDScreen(false);
    FE::ProcessMenuPageRequests();
    EXPECT_TRUE(FE::IsHUDOpen(false, false));

    // A made-up address: the cache only stores and returns it, and nothing may read through it.
    // Page 15 is never registered, so the answer can come only from the entry set by hand.
    auto* const pxElement = reinterpret_cast<Tolva_GUIMenu_Element_Base*>(0x1000);
    FE::SetGUIMenuElement(W(264), Id(15), pxElement);
    EXPECT_EQ(FE::GetGUIMenuElement(W(264), Id(15)), pxElement);
    // The cache is kept per widget: callers name the widget's own page.
    EXPECT_EQ(FE::GetGUIMenuElement(W(264), Id(9)), pxElement);
    FE::Test_Reset();
    // With the entry gone the lookup falls back to the page, which does not exist, hence null.
    EXPECT_EQ(FE::GetGUIMenuElement(W(264), Id(15)), nullptr);
}
} // namespace zt_frontend_ingame_test
