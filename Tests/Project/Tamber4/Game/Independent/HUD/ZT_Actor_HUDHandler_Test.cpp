/*
 * Drives the HUD handler frame by frame against a fake set of neighbours and checks its overlays,
 * pages, timers, markers, warnings and tutorials. A typical test builds a handler over one client
 * actor, sets fields of the fake, calls Update, then reads the handler's static getters or the
 * fake's log. Much of the state involved is static and outlives a handler, so the fixture resets
 * the handler around each test, and tests that dirty the console, font, menu or display statics
 * put those back themselves. The last test builds no handler and measures text in a real list box.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Handler = ZT_Actor_HUDHandler;
using N = ZT_Actor_HUDHandler_Neighbours;

// Records what the handler asks and tells; answers from its fields.
struct FakeNeighbours : N
{
    // One log in call order for steps, page requests, queued and removed warnings, statistics
    // events and tutorials. Page releases are not logged, and action triggers and lookups have
    // vectors of their own.
    std::vector<std::string> axLog;
    ActorFacts xFacts;
    // Serves as both the game time step and the frame time, so one assignment sets how far every
    // timer moves in the next Update.
    float fStep = 0.05f;
    bool bSingle = false, bSurvival = false, bFixCam = false, bCutaway = false;
    bool bPause = false, bScoreboard = false;
    bool abOpen[static_cast<int>(Page::Count)] = {};
    // Makes ReleasePage fail for open pages, to play a page that will not close yet.
    bool bRefuseRelease = false;
    std::vector<unsigned int> auTriggers;

    // Installs itself as the neighbours the handler asks, and the destructor uninstalls it, so a
    // fake has to outlive the handlers that use it.
    FakeNeighbours() { Set(this); }
    ~FakeNeighbours() override { Set(nullptr); }

    // Only notes that the step was reached. The base version is not called, so whatever a step
    // would do does not happen in these tests.
    void RunStep(ZT_Actor_HUDHandler&, Step eStep) override { axLog.push_back("step " + std::to_string(static_cast<int>(eStep))); }
    ActorFacts GetActorFacts(ZT_ClientEntity_Actor const&) override { return xFacts; }
    bool bBlueprints = false;
    std::vector<std::pair<unsigned int, unsigned int>> axLookups;
    Tolva_Blueprint const* FindBlueprint(unsigned int uType, unsigned int uHash) override
    {
        // Noted before the answer is chosen, so a lookup that comes back null is still recorded.
        // With bBlueprints off each lookup gives null, and tuned values stay at their defaults.
        axLookups.emplace_back(uType, uHash);
        return bBlueprints ? N::FindBlueprint(uType, uHash) : nullptr;
    }
    float GetGameTimeStep() override { return fStep; }
    float GetFrameTime() override { return fStep; }
    bool IsGameTimeRunning() override { return true; }
    unsigned int GetFrameNumber() override { return 10; }
    bool IsSinglePlayer() override { return bSingle; }
    bool IsCooperative() override { return false; }
    bool IsSurvival() override { return bSurvival; }
    int iModeEnemies = 0;
    void SetModeEnemiesRemaining(int iRemaining) override { iModeEnemies = iRemaining; }
    bool IsGameEnding() override { return false; }
    bool IsFixCamEnabled() override { return bFixCam; }
    bool HasCurrentPlayer() override { return true; }
    bool IsCutawayCamActive() override { return bCutaway; }
    bool bBulletCam = false;
    bool IsBulletCamActive() override { return bBulletCam; }
    bool IsPauseMenuOpen(bool, bool) override { return bPause; }
    bool IsScoreboardOpen() override { return bScoreboard; }
    bool IsPageOpen(Page ePage) override { return abOpen[static_cast<int>(ePage)]; }
    void RequestPage(Page ePage, bool) override
    {
        // The page counts as open at once, unlike the real front end, whose queue delays it. A
        // handler test therefore sees a request take effect within the same Update.
        abOpen[static_cast<int>(ePage)] = true;
        axLog.push_back("request " + std::to_string(static_cast<int>(ePage)));
    }
    bool ReleasePage(Page ePage, bool) override
    {
        // A page that is already closed still releases with true, even while refusals are on.
        if (bRefuseRelease && abOpen[static_cast<int>(ePage)])
            return false;
        abOpen[static_cast<int>(ePage)] = false;
        return true;
    }
    void FireActionTrigger(unsigned int uTrigger) override { auTriggers.push_back(uTrigger); }
    ZT_Actor_InputHandler const* pxInput = nullptr;
    bool bMarkerControl = false;
    ZT_Actor_InputHandler const* GetLocalInputHandler() override { return pxInput; }
    bool IsObjectiveMarkerControlPressed(ZT_Actor_InputHandler const&) override { return bMarkerControl; }
    DifficultySwitches xSwitches;
    bool bAdversarial = false;
    DifficultySwitches GetDifficultySwitches() override { return xSwitches; }
    bool IsAdversarial() override { return bAdversarial; }
    int iObjectiveChanges = 0;
    void ForwardObjectiveChanged(ZT_ClientEntity_Objective const*, bool, unsigned int, unsigned int, unsigned int,
                                 unsigned int) override
    {
        ++iObjectiveChanges;
    }
    bool bLMSPlace = false;
    unsigned int uLMSTeam = 0, uLMSIndex = 0;
    bool bLastMan = false, bOpposingLast = false, bMyTeamLast = false;
    bool GetLastManStandingPlace(unsigned int& ruTeam, unsigned int& ruIndex) override
    {
        // The outputs are written even when the answer is false, so a handler that used them
        // without looking at the result would show up in the row that has no place.
        ruTeam = uLMSTeam;
        ruIndex = uLMSIndex;
        return bLMSPlace;
    }
    bool IsLastManStanding(unsigned int uTeam, unsigned int uIndex) override
    {
        // Both numbers have to match the local player's place, so a query with the wrong team or
        // index reads as false.
        return bLastMan && uTeam == uLMSTeam && uIndex == uLMSIndex;
    }
    bool HasTeamLastManStanding(unsigned int uTeam, bool bOwnTeam) override
    {
        return uTeam == uLMSTeam && (bOwnTeam ? bMyTeamLast : bOpposingLast);
    }
    std::vector<unsigned int> auPositionLookups;
    bool FindPhysicalObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        auPositionLookups.push_back(uGuid);
        // 55 is the one guid with an object behind it. For others the position is left as it came
        // in, so a caller that ignored the result would be caught.
        if (uGuid != 55)
            return false;
        rxPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return true;
    }
    TriangulationFacts xTriangulation;
    TriangulationFacts GetTriangulation(ZT_ClientEntity_Actor const&) override { return xTriangulation; }
    void RaiseStatisticsEvent(unsigned int uEvent) override { axLog.push_back("stat " + std::to_string(uEvent)); }
    void RequestTutorial(unsigned int uID, bool bSecond, bool bInstant) override
    {
        axLog.push_back("tutorial " + std::to_string(uID) + (bSecond ? " second" : "") + (bInstant ? " instant" : ""));
    }
    bool bCampaignCoop = false;
    bool IsCampaignCoop() override { return bCampaignCoop; }
    void QueueWarning(unsigned int uId, bool) override { axLog.push_back("queue " + std::to_string(uId)); }
    void RemoveWarning(unsigned int uId) override { axLog.push_back("remove " + std::to_string(uId)); }
};

class HUDHandler : public ::testing::Test
{
protected:
    void SetUp() override { Handler::Test_Reset(); }
    void TearDown() override { Handler::Test_Reset(); }

    // Declared before the actor, and destroyed after TearDown has run, so the fake is still
    // installed for both calls of Test_Reset and for the destructors of handlers local to a test.
    FakeNeighbours m_xN;
    ZT_ClientEntity_Actor m_xActor{ZT_ClientEntity_Actor::kusClassID, 11100};
};

TEST_F(HUDHandler, TheFrameRunsItsStepsInOrder)
{
    Handler xHandler(m_xActor);
    m_xN.bSurvival = true;
    // Puts the 0x41C27F23 warning into the frame, between the heavy unit tracker and the weapon
    // readouts. Once the flag is cleared, the next Update has to remove the same id.
    m_xN.xFacts.bOutOfBounds = true;
    // Drops whatever construction logged, so that the comparison covers exactly one Update.
    m_xN.axLog.clear();
    xHandler.Update();
    auto S = [](N::Step e) { return "step " + std::to_string(static_cast<int>(e)); };
    // The whole log is compared, so a step that is missing, repeated or moved fails. The page
    // requests and the warning pin down where overlay and out-of-bounds handling fall between the
    // steps.
    std::vector<std::string> const axExpected = {
        S(N::Step::RemainingEnemies), S(N::Step::IncapacitationAndResuscitation), S(N::Step::FuseIndicator),
        S(N::Step::ActionIndicator), S(N::Step::Aiming), S(N::Step::HeartRate), S(N::Step::Wind),
        S(N::Step::HitIndicator), S(N::Step::FSFX), S(N::Step::AIAwarenessFlags), S(N::Step::HearingBar),
        S(N::Step::EnemiesRemaining),
        // The first frame with the HUD enabled leaves "no overlay" (the
        // common overlay page comes up) and requests the HUD page.
        "request " + std::to_string(static_cast<int>(N::Page::CommonOverlay)), "request " + std::to_string(static_cast<int>(N::Page::HUD)), S(N::Step::ArtilleryStrikeWarning),
        S(N::Step::RadialMenu), S(N::Step::ObjectiveTracker), S(N::Step::HeavyUnitTracker),
        "queue " + std::to_string(0x41C27F23u), S(N::Step::WeaponReadouts), S(N::Step::PickupComparison)};
    EXPECT_EQ(m_xN.axLog, axExpected);
    EXPECT_EQ(xHandler.GetCurrentOverlay(), Handler::OVERLAY_HUD);

    m_xN.xFacts.bOutOfBounds = false;
    m_xN.axLog.clear();
    xHandler.Update();
    // Only the removal is searched for here; the order of the steps was settled by the first
    // frame.
    EXPECT_NE(std::find(m_xN.axLog.begin(), m_xN.axLog.end(), "remove " + std::to_string(0x41C27F23u)), m_xN.axLog.end());

    m_xN.axLog.clear();
    // The threaded update may run its own single step and nothing of the main frame.
    xHandler.ThreadedUpdate();
    EXPECT_EQ(m_xN.axLog, std::vector<std::string>{S(N::Step::ObjectiveTrackerThreaded)});
}

TEST_F(HUDHandler, FrameValues)
{
    Handler xHandler(m_xActor);
    // A maximum health of 0 reads as no health left, not NaN.
    m_xN.xFacts.fHealth = 50.0f;
    m_xN.xFacts.fMaximumHealth = 0.0f;
    xHandler.Update();
    // Guards the division: 50 / 0 has to be caught and give 0.
    EXPECT_EQ(Handler::GetRemainingHealth(), 0.0f);
    m_xN.xFacts.fMaximumHealth = 200.0f;
    m_xN.xFacts.uStance = 1;
    m_xN.xFacts.xFacing = Tolva_Vector_3(1.0f, 0.5f, 0.0f);
    // Health is now 50 / 200 = 0.25. This is also the second frame of the fade-in, so the alpha
    // checked below is 2 * 0.05 / 0.3, about 0.33.
    xHandler.Update();
    EXPECT_FLOAT_EQ(Handler::GetRemainingHealth(), 0.25f);
    EXPECT_TRUE(Handler::GetStanceIcon(1));
    EXPECT_FALSE(Handler::GetStanceIcon(2));
    // The angle comes from x and z alone, as atan2(-x, z). For a facing of (1, 0.5, 0) that is
    // atan2(-1, 0), minus a quarter turn; the height of 0.5 plays no part.
    EXPECT_NEAR(Handler::GetPlayerFacingAngle(), std::atan2(-1.0f, 0.0f), 1e-5f);
    // The HUD fades in over 0.3 s of game time.
    EXPECT_NEAR(Handler::GetGlobalHUDAlpha(), 2 * 0.05f / 0.3f, 1e-5f);
    // Any no-stance-change flag hides the stance icons.
    Handler::SetNoStanceChange(0, true);
    // One second is far longer than the 0.05 s frame that follows, so the flag is still in force
    // when the icons are read.
    xHandler.SetNoStanceChangeTimer(1.0f);
    xHandler.Update();
    EXPECT_TRUE(Handler::IsShowingNoStanceChangeIcon());
    EXPECT_FALSE(Handler::GetStanceIcon(1));
}

// Fixes which overlay wins when several are requested: the scope, then the radial menu, then the
// HUD. With the HUD off, the pause menu gives the menu overlay, while the scoreboard keeps a scope
// but lets the HUD page go.
TEST_F(HUDHandler, RequestedOverlayTable)
{
    Handler xHandler(m_xActor);
    struct Case
    {
        char const* szName;
        bool bScope, bRadial, bHUD, bFixCam, bHUDEnabled, bPause, bScoreboard;
        Handler::OverlayType eExpected;
    };
    // One handler serves all rows, so each row states every input it depends on instead of relying
    // on what the row before left behind.
    static Case const kaxCases[] = {
        {"scope first", true, true, true, false, true, false, false, Handler::OVERLAY_SCOPE},
        {"fixed camera skips the scope", true, true, true, true, true, false, false, Handler::OVERLAY_RADIAL_MENU},
        {"nothing requested", false, false, false, false, true, false, false, Handler::OVERLAY_NONE},
        {"HUD off, pause menu", true, false, true, false, false, true, false, Handler::OVERLAY_MENU},
        {"HUD off, scoreboard keeps the scope", true, false, true, false, false, false, true, Handler::OVERLAY_SCOPE},
        {"HUD off, scoreboard drops the HUD page", false, false, true, false, false, false, true, Handler::OVERLAY_NONE},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Requests are static and carry over between rows. Initialising and then closing the HUD
        // overlay leaves nothing requested, which the third row needs in order to end with no
        // overlay.
        Handler::InitialiseHUDOverlay();
        Handler::CloseOverlay(Handler::OVERLAY_HUD);
        if (rxCase.bScope)
            Handler::OpenOverlay(Handler::OVERLAY_SCOPE);
        if (rxCase.bRadial)
            Handler::OpenOverlay(Handler::OVERLAY_RADIAL_MENU);
        if (rxCase.bHUD)
            Handler::OpenOverlay(Handler::OVERLAY_HUD);
        m_xN.bFixCam = rxCase.bFixCam;
        // The pause menu and the scoreboard turn the HUD off for the frame.
        m_xN.bPause = rxCase.bPause;
        m_xN.bScoreboard = rxCase.bScoreboard;
        // Asked before Update, since the answer follows from the pause menu and scoreboard alone
        // and needs no frame to have run.
        EXPECT_EQ(Handler::CanEnableHUD(), rxCase.bHUDEnabled) << rxCase.szName;
        Handler::HandleClearWaveChallenge();
        xHandler.Update();
        EXPECT_EQ(xHandler.GetRequestedOverlayType(), rxCase.eExpected) << rxCase.szName;
    }
}

TEST_F(HUDHandler, OverlayTriggersLockAndRetriedRelease)
{
    Handler xHandler(m_xActor);
    // Opening twice fires once; closing what is not requested fires nothing;
    // types past the requestable ones are ignored.
    Handler::OpenOverlay(Handler::OVERLAY_SCOPE);
    Handler::OpenOverlay(Handler::OVERLAY_SCOPE);
    Handler::CloseOverlay(Handler::OVERLAY_BINOCULARS);
    Handler::OpenOverlay(Handler::OVERLAY_MENU);
    // Four calls, one trigger: the first scope request. The second one changes nothing, the
    // binoculars were not open, and the menu overlay is not something a caller can request.
    EXPECT_EQ(m_xN.auTriggers, std::vector<unsigned int>{0x341180B4u});
    EXPECT_FALSE(Handler::IsOverlayOpen(Handler::OVERLAY_MENU));

    xHandler.Update();
    EXPECT_EQ(xHandler.GetCurrentOverlay(), Handler::OVERLAY_SCOPE);
    EXPECT_TRUE(Handler::IsInScope());

    // The scope page refuses to close: the overlay stays and is retried.
    Handler::CloseOverlay(Handler::OVERLAY_SCOPE);
    // The request is already withdrawn, but the page still shows. The current overlay and
    // IsInScope have to follow the page, or the game would act as if the scope were gone while it
    // is on screen.
    m_xN.bRefuseRelease = true;
    xHandler.Update();
    EXPECT_EQ(xHandler.GetCurrentOverlay(), Handler::OVERLAY_SCOPE);
    EXPECT_TRUE(Handler::IsInScope());
    m_xN.bRefuseRelease = false;
    // Nothing is requested again: the handler retries the release by itself each frame. With the
    // scope gone the HUD overlay takes over, although this test never asked for it.
    xHandler.Update();
    EXPECT_EQ(xHandler.GetCurrentOverlay(), Handler::OVERLAY_HUD);
    EXPECT_FALSE(Handler::IsInScope());

    // A locked overlay never changes.
    Handler::SetHUDOverlayLocked(true);
    // An open radial menu outranks the HUD, as the table test shows, so an unchanged overlay can
    // only be the lock's doing.
    Handler::OpenOverlay(Handler::OVERLAY_RADIAL_MENU);
    xHandler.Update();
    EXPECT_EQ(xHandler.GetCurrentOverlay(), Handler::OVERLAY_HUD);
}

TEST_F(HUDHandler, CutawayCameraClosesAndReopensTheBinoculars)
{
    Handler xHandler(m_xActor);
    m_xN.bSingle = true;
    Handler::OpenOverlay(Handler::OVERLAY_BINOCULARS);
    // Forgets the trigger of the opening above, leaving just the close and the reopening that the
    // handler does by itself.
    m_xN.auTriggers.clear();
    m_xN.bCutaway = true;
    xHandler.Update();
    EXPECT_FALSE(Handler::IsOverlayOpen(Handler::OVERLAY_BINOCULARS));
    m_xN.bCutaway = false;
    // No new request is made. The handler has to remember that it was the cutaway that closed the
    // binoculars and open them again when it ends.
    xHandler.Update();
    EXPECT_TRUE(Handler::IsOverlayOpen(Handler::OVERLAY_BINOCULARS));
    // Closing fires 0x139EE45B and reopening fires 0x284CCB58. Going through the triggers lets
    // listeners hear of both changes, as with a request by the player.
    EXPECT_EQ(m_xN.auTriggers, (std::vector<unsigned int>{0x139EE45Bu, 0x284CCB58u}));
}

TEST_F(HUDHandler, LiveHandlerAndDestruction)
{
    // Plain new and delete, because the test needs the older handler to die first; locals would be
    // destroyed in the opposite order.
    auto* pxFirst = new Handler(m_xActor);
    auto* pxSecond = new Handler(m_xActor);
    // The latest handler to be built becomes the live one, even while an older one still exists.
    EXPECT_EQ(Handler::GetLive(), pxSecond);
    // Opened directly in the fake, so no Update is needed for the destructors to have a page they
    // could release.
    m_xN.abOpen[static_cast<int>(N::Page::HUD)] = true;
    // The handler that is not live leaves the live one and the pages alone.
    delete pxFirst;
    EXPECT_EQ(Handler::GetLive(), pxSecond);
    EXPECT_TRUE(m_xN.abOpen[static_cast<int>(N::Page::HUD)]);
    // The live handler's destructor clears the live pointer and releases the HUD page. If it did
    // not, static calls would reach a dead object.
    delete pxSecond;
    EXPECT_EQ(Handler::GetLive(), nullptr);
    EXPECT_FALSE(m_xN.abOpen[static_cast<int>(N::Page::HUD)]);
}

TEST_F(HUDHandler, MarkerStatesRunHiddenToHidden)
{
    Handler xHandler(m_xActor);
    m_xN.bSurvival = true;
    // Half a second per update makes the 1 s fade last two updates: the second update enters
    // FADING_IN, the third is half way, and the fourth reaches the full second and shows the
    // marker.
    m_xN.fStep = 0.5f;
    // Type 0 with the defaults: pending WAITING, no start delay, 1 s fades,
    // persistent; a pending fade-out ends the shown state.
    std::vector<Handler::HUDMarkerState> aeSeen;
    for (int i = 0; i < 4; ++i)
    {
        Handler::UpdateHUDMarkerStates();
        aeSeen.push_back(Handler::GetHUDMarkerProperties(0).eState);
    }
    EXPECT_EQ(aeSeen, (std::vector<Handler::HUDMarkerState>{Handler::HUDMARKER_WAITING, Handler::HUDMARKER_FADING_IN,
                                                            Handler::HUDMARKER_FADING_IN, Handler::HUDMARKER_SHOWN}));
    // A persistent type stays shown however many updates follow, as long as no fade-out is
    // pending.
    Handler::UpdateHUDMarkerStates();
    EXPECT_EQ(Handler::GetHUDMarkerProperties(0).eState, Handler::HUDMARKER_SHOWN);
    Handler::RequestMarkerState(0, Handler::HUDMARKER_FADING_IN);
    // Outside survival a pending type jumps straight to shown.
    m_xN.bSurvival = false;
    // The fade-in requested above would take two updates in survival. Here a single update ends
    // it, with the alpha at its full 1.
    Handler::UpdateHUDMarkerStates();
    EXPECT_EQ(Handler::GetHUDMarkerProperties(0).eState, Handler::HUDMARKER_SHOWN);
    EXPECT_EQ(Handler::GetHUDMarkerProperties(0).fAlpha, 1.0f);
    // Single player runs no marker states.
    m_xN.bSingle = true;
    // Type 0 is still shown from the steps above, so it is first set back to hidden. The update
    // then has to leave it there, although a fresh type has WAITING pending.
    Handler::InitialiseMarkers();
    Handler::UpdateHUDMarkerStates();
    EXPECT_EQ(Handler::GetHUDMarkerProperties(0).eState, Handler::HUDMARKER_HIDDEN);
}

TEST_F(HUDHandler, ObjectiveMarkerDisplayResumesAFadeOutFromItsAlpha)
{
    Handler xHandler(m_xActor);
    float const fIn = Handler::GetObjectiveFadeInTime();   // 0.1
    float const fOut = Handler::GetObjectiveFadeOutTime(); // 0.2
    // The local player's marker control starts the display in the frame.
    ZT_Actor_InputHandler const xInput(11101);
    m_xN.pxInput = &xInput;
    m_xN.bMarkerControl = true;
    // A step as long as the whole fade-in completes it within the frame that starts it, so a
    // single Update goes from the press to SHOWN.
    m_xN.fStep = fIn;
    xHandler.Update();
    m_xN.bMarkerControl = false;
    EXPECT_EQ(Handler::GetDisplayHUDMarkerState(), Handler::HUDMARKER_SHOWN);
    // Uses up the whole time on display in one step, which leaves the display at the very start of
    // its fade-out.
    m_xN.fStep = Handler::GetObjectiveActiveTime();
    xHandler.Update();
    EXPECT_EQ(Handler::GetDisplayHUDMarkerState(), Handler::HUDMARKER_FADING_OUT);
    // Three quarters of the fade-out leaves alpha 0.25.
    m_xN.fStep = 0.75f * fOut;
    xHandler.Update();
    EXPECT_NEAR(Handler::GetDisplayHUDMarkerAlpha(), 0.25f, 1e-5f);
    xHandler.PressObjectiveMarkerControl();
    EXPECT_EQ(Handler::GetDisplayHUDMarkerState(), Handler::HUDMARKER_FADING_IN);
    // The timer holds the fade time still to run. An alpha of 0.25 means a quarter of the fade-in
    // counts as done, so 0.75 of 0.1 s, or 0.075 s, is left. Starting from the full time instead
    // would make the markers drop to invisible before they came back.
    EXPECT_NEAR(Handler::GetDisplayHUDMarkerTimer(), 0.75f * fIn, 1e-6f);
    // With no time passing, Update recomputes the alpha from the new timer alone: 1 - 0.075 / 0.1
    // = 0.25, the same as before the press, so the change of direction causes no jump.
    m_xN.fStep = 0.0f;
    xHandler.Update();
    EXPECT_NEAR(Handler::GetDisplayHUDMarkerAlpha(), 0.25f, 1e-5f);
}

// The input passes through the input handler's own neighbours, whose default looks for the live
// HUD handler. The first call is made before there is one and simply has to return.
TEST_F(HUDHandler, ThePlayersItemInputReachesTheLiveObjectiveTracker)
{
    ZT_Actor_InputHandler const xInput(11101);
    // Without a live handler the input goes nowhere.
    ZT_Actor_InputHandler_Neighbours::Get().HandleItemInput(m_xActor, xInput);
    Handler xHandler(m_xActor);
    ASSERT_NE(xHandler.GetObjectiveTracker(), nullptr);
    // The tracker starts as if its notification showed; the input looks.
    EXPECT_TRUE(xHandler.GetObjectiveTracker()->IsObjectiveNotificationShowing());
    ZT_Actor_InputHandler_Neighbours::Get().HandleItemInput(m_xActor, xInput);
    EXPECT_FALSE(xHandler.GetObjectiveTracker()->IsObjectiveNotificationShowing());
}

TEST_F(HUDHandler, TuningFromBlueprintsAndInstantObjectiveFades)
{
    unsigned int const uHUD = Tolva_GetHashID("HUD");
    Tolva_Blueprint& rxGeneric = tolva_testblueprints::Add(uHUD, 0x94FD5E8Fu);
    // Comes back below through GetWeaponsAndAmmoTime, in place of the 6 s it has without
    // blueprints.
    tolva_testblueprints::Set(rxGeneric, 0xF5B380F4u, 3.0f);
    tolva_testblueprints::Set(rxGeneric, Tolva_GetHashID("ObjectiveFadeInTime"), 0.0f);
    tolva_testblueprints::Set(rxGeneric, Tolva_GetHashID("ObjectiveFadeOutTime"), 0.0f);
    // This blueprint tunes marker type 2. Type 3 gets none on purpose, to show that its defaults
    // survive next to a tuned neighbour.
    Tolva_Blueprint& rxAmmoCrate = tolva_testblueprints::Add(uHUD, 0xFEB3606Fu);
    tolva_testblueprints::Set(rxAmmoCrate, Tolva_GetHashID("ActiveTime"), 0.0f);
    tolva_testblueprints::Set(rxAmmoCrate, Tolva_GetHashID("IsPersistent"), false);
    // Switched on before the handler is built, because the tuned values are checked straight after
    // construction with no Update in between.
    m_xN.bBlueprints = true;
    {
        Handler xHandler(m_xActor);
        EXPECT_EQ(Handler::GetWeaponsAndAmmoTime(), 3.0f);
        EXPECT_EQ(Handler::GetObjectiveActiveTime(), 5.0f); // missing parameter: default
        EXPECT_FALSE(Handler::GetHUDMarkerSettings(2).bIsPersistent);
        EXPECT_EQ(Handler::GetHUDMarkerSettings(3).fActiveTime, 20.0f); // missing blueprint: default
        // A type with no active time has nothing pending.
        EXPECT_EQ(Handler::GetHUDMarkerProperties(2).ePendingState, Handler::HUDMARKER_HIDDEN);
        EXPECT_EQ(Handler::GetHUDMarkerProperties(3).ePendingState, Handler::HUDMARKER_WAITING);

        // Fade times of 0 fade at once instead of dividing 0 by 0.
        m_xN.fStep = 0.0f;
        // A press starts a fade-in of length 0 in a frame of length 0. Computing the alpha as a
        // ratio would give 0 / 0, so the display has to go straight to SHOWN with alpha 1.
        xHandler.PressObjectiveMarkerControl();
        xHandler.Update();
        EXPECT_EQ(Handler::GetDisplayHUDMarkerState(), Handler::HUDMARKER_SHOWN);
        EXPECT_EQ(Handler::GetDisplayHUDMarkerAlpha(), 1.0f);
        // Five seconds is the default time on display, so this frame ends the showing. The next
        // one, again of length 0, has to finish the instant fade-out with alpha 0.
        m_xN.fStep = 5.0f;
        xHandler.Update();
        m_xN.fStep = 0.0f;
        xHandler.Update();
        EXPECT_EQ(Handler::GetDisplayHUDMarkerState(), Handler::HUDMARKER_HIDDEN);
        EXPECT_EQ(Handler::GetDisplayHUDMarkerAlpha(), 0.0f);
    }
    // The handler's scope has ended by now, so none is alive when the test blueprints go, and
    // later tests start without them.
    Tolva_Blueprint_System::Reset();
}

TEST_F(HUDHandler, RestartAndObjectiveForwarding)
{
    // The round number is static and can be set and cleared with no handler in existence.
    Handler::SetRoundNumber(4);
    Handler::OnRestart();
    EXPECT_EQ(Handler::GetRoundNumber(), 0);
    // Without a live handler nothing is forwarded.
    Handler::HandleObjectiveChanged(nullptr, false, 2, 1, 0, 0);
    EXPECT_EQ(m_xN.iObjectiveChanges, 0);
    Handler xHandler(m_xActor);
    // The same arguments as the call above, so only the live handler explains why this one is
    // counted.
    Handler::HandleObjectiveChanged(nullptr, false, 2, 1, 0, 0);
    EXPECT_EQ(m_xN.iObjectiveChanges, 1);
}

// No handler is built: UpdateDifficulty copies the switches into static state that the getters
// read.
TEST_F(HUDHandler, DifficultySwitches)
{
    m_xN.xSwitches.bWarningMessages = false;
    m_xN.xSwitches.bRadar = false;
    m_xN.xSwitches.bAIStateText = false;
    Handler::UpdateDifficulty();
    EXPECT_FALSE(Handler::AreWarningMessagesEnabled());
    EXPECT_FALSE(Handler::IsAIStateTextEnabled());
    EXPECT_FALSE(Handler::IsTacticalAssistanceEnabled()); // needs the radar
    // Adversarial play always shows warnings.
    m_xN.bAdversarial = true;
    // The switch for warning messages is still false here, so the true expected below comes from
    // adversarial play overriding it.
    m_xN.xSwitches.bRadar = true;
    Handler::UpdateDifficulty();
    EXPECT_TRUE(Handler::AreWarningMessagesEnabled());
    EXPECT_TRUE(Handler::IsTacticalAssistanceEnabled());
}

// Counterpart to the cutaway test, which runs in single player: there the cutaway closes the
// binoculars but the bullet camera must leave them open.
TEST_F(HUDHandler, BulletCameraClosesTheBinocularsOnlyOutsideSinglePlayer)
{
    Handler xHandler(m_xActor);
    for (bool const bSingle : {true, false})
    {
        m_xN.bSingle = bSingle;
        // In the second pass the binoculars are already open from the first, which makes this call
        // a repeat without effect.
        Handler::OpenOverlay(Handler::OVERLAY_BINOCULARS);
        m_xN.bBulletCam = true;
        xHandler.Update();
        EXPECT_EQ(Handler::IsOverlayOpen(Handler::OVERLAY_BINOCULARS), bSingle) << bSingle;
        m_xN.bBulletCam = false;
        xHandler.Update();
        // Holds in both passes for different reasons: in single player they never closed, outside
        // it the handler reopened them when the bullet camera ended.
        EXPECT_TRUE(Handler::IsOverlayOpen(Handler::OVERLAY_BINOCULARS)) << bSingle;
    }
}

TEST_F(HUDHandler, WeaponsAndAmmoPanel)
{
    Handler xHandler(m_xActor);
    m_xN.fStep = 1.0f;
    m_xN.xFacts.bHoldsItem = true;
    m_xN.xFacts.bReloading = true;
    // Called directly instead of through Update, so each call advances the panel's timer by
    // exactly one step of 1 s.
    xHandler.CalculateHUDDisplayConditions();
    EXPECT_TRUE(Handler::IsDisplayingWeaponsAndAmmo());
    // It stays up for its time (6 s of frames, the first included).
    m_xN.xFacts.bReloading = false;
    // Together with the call above this makes five of the six seconds, so the panel is still up.
    // The sixth call uses up the rest and hides it.
    for (int i = 0; i < 4; ++i)
        xHandler.CalculateHUDDisplayConditions();
    EXPECT_TRUE(Handler::IsDisplayingWeaponsAndAmmo());
    xHandler.CalculateHUDDisplayConditions();
    EXPECT_FALSE(Handler::IsDisplayingWeaponsAndAmmo());
    // An item whose clip and store are empty shows it again while firing.
    m_xN.xFacts.bClipEmpty = m_xN.xFacts.bStoreEmpty = m_xN.xFacts.bFiring = true;
    xHandler.CalculateHUDDisplayConditions();
    EXPECT_TRUE(Handler::IsDisplayingWeaponsAndAmmo());
}

// The cache cannot be read directly. The test learns its value through the changed mark, which
// UpdatePlayerKillsTicker sets when the new count differs from the cached one and clears when it
// is equal.
TEST_F(HUDHandler, KillTickerCacheClearsEachFrameOnlyInMultiplayerSurvival)
{
    struct Row
    {
        bool bSingle, bSurvival;
        unsigned int uCache;
        bool bChangedBefore;
        bool bCacheCleared, bChangedAfter;
    } const axRows[] = {
        {false, true, 7, false, true, true},   // a count waiting: cleared, marked changed
        {false, true, 0, true, true, false},   // nothing waiting: the mark clears
        {true, true, 7, true, false, true},    // single player: untouched
        {false, false, 7, true, false, true},  // not survival: untouched
    };
    for (Row const& rxRow : axRows)
    {
        ZT_Actor_HUDEventDisplays::Test_Reset();
        m_xN.bSingle = rxRow.bSingle;
        m_xN.bSurvival = rxRow.bSurvival;
        // A new handler clears the cache; it is filled after.
        Handler xHandler(m_xActor);
        // Leaves the cache at uCache with the mark as asked.
        ZT_Actor_HUDEventDisplays::UpdatePlayerKillsTicker(rxRow.bChangedBefore ? rxRow.uCache + 1 : rxRow.uCache);
        // The second call settles the mark. Row one passes 7 twice, which ends unchanged with 7
        // cached; row two passes 1 and then 0, which ends changed with 0 cached.
        ZT_Actor_HUDEventDisplays::UpdatePlayerKillsTicker(rxRow.uCache);
        // Checks the preparation itself. If the mark did not start as the row asks, the result
        // after Update would prove nothing.
        ASSERT_EQ(ZT_Actor_HUDEventDisplays::HaveLocalPlayerSessionKillsChanged(), rxRow.bChangedBefore);
        xHandler.Update();
        EXPECT_EQ(ZT_Actor_HUDEventDisplays::HaveLocalPlayerSessionKillsChanged(), rxRow.bChangedAfter) << rxRow.uCache;
        // A count of 0 reads as unchanged exactly when the cache is 0.
        ZT_Actor_HUDEventDisplays::UpdatePlayerKillsTicker(0);
        // Row three keeps its 7, so a count of 0 reads as a change. Row one was cleared to 0, so
        // the same count does not.
        EXPECT_EQ(!ZT_Actor_HUDEventDisplays::HaveLocalPlayerSessionKillsChanged(), rxRow.bCacheCleared || rxRow.uCache == 0);
    }
    ZT_Actor_HUDEventDisplays::Test_Reset();
}

// Both conditions are needed: the third row has both flags but no allowed move, and the fourth an
// allowed move but no flag.
TEST_F(HUDHandler, EmergeNeedsTheFlagAndAnAllowedMove)
{
    struct Row
    {
        bool bLeft, bRight, bAllowed, bCanLeft, bCanRight;
    } const axRows[] = {
        {true, false, true, true, false},
        {false, true, true, false, true},
        {true, true, false, false, false},
        {false, false, true, false, false},
    };
    // Shared by all rows, so each Update has to work out both sides afresh. In the second row, for
    // instance, the left side must fall back to false.
    Handler xHandler(m_xActor);
    for (Row const& rxRow : axRows)
    {
        m_xN.xFacts.bEmergeLeft = rxRow.bLeft;
        m_xN.xFacts.bEmergeRight = rxRow.bRight;
        m_xN.xFacts.bEmergeMoveAllowed = rxRow.bAllowed;
        xHandler.Update();
        EXPECT_EQ(Handler::CanEmergeLeft(), rxRow.bCanLeft);
        EXPECT_EQ(Handler::CanEmergeRight(), rxRow.bCanRight);
    }
}

TEST_F(HUDHandler, BlueprintGettersLookUpByTypeAndTheActorsBlueprint)
{
    // Only the second number, 0xABCD, turns up in the expected lookups. The type comes from the
    // getter that is called, not from the type stored in the actor.
    m_xActor.SetBlueprint(0x1234u, 0xABCDu);
    Handler xHandler(m_xActor);
    // Construction makes lookups of its own for tuning; they are dropped so that the exact
    // comparison below sees just the three getters.
    m_xN.axLookups.clear();
    EXPECT_EQ(xHandler.GetActorBlueprint(), nullptr);
    EXPECT_EQ(xHandler.GetPlayerBlueprint(), nullptr);
    EXPECT_EQ(Handler::GetVisualSettingsBlueprint(0x55u), nullptr);
    std::vector<std::pair<unsigned int, unsigned int>> const axExpected = {
        {0x766161D2u, 0xABCDu}, {Tolva_GetHashID("Players"), 0xABCDu}, {0xE3810363u, 0x55u}};
    EXPECT_EQ(m_xN.axLookups, axExpected);
}

TEST_F(HUDHandler, RenderTakesTheCamerasViewingAreaAndProjectsToPixels)
{
    Tolva_Viewport::Test_SetSize(1000, 500);
    // A reference into the current camera, which other tests share, hence the copy taken next and
    // written back before the projection is checked.
    Tolva_ViewingArea& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    Tolva_ViewingArea const xSaved = rxArea;
    TOLVA_TRANSLUCENCY_MODE const eSavedMode = Tolva_Font_System::GetTranslucencyMode();
    Handler xHandler(m_xActor);
    rxArea.m_fXOffset = 0.5f;
    rxArea.m_fYOffset = 0.25f;
    rxArea.m_fWidthScale = 0.5f;
    rxArea.m_fHeightScale = 0.5f;
    // Starts from a mode other than the one expected, so that the 1 read after Render must have
    // been set by it.
    Tolva_Font_System::SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(0));
    xHandler.Render();
    EXPECT_EQ(static_cast<unsigned int>(Tolva_Font_System::GetTranslucencyMode()), 1u);
    // The area's fractions are scaled by the viewport of 1000 by 500 pixels: left 0.5 * 1000 =
    // 500, top 0.25 * 500 = 125, right 500 + 0.5 * 1000 = 1000, bottom 125 + 0.5 * 500 = 375.
    EXPECT_FLOAT_EQ(xHandler.GetViewportLeft(), 500.0f);
    EXPECT_FLOAT_EQ(xHandler.GetViewportTop(), 125.0f);
    EXPECT_FLOAT_EQ(xHandler.GetViewportRight(), 1000.0f);
    EXPECT_FLOAT_EQ(xHandler.GetViewportBottom(), 375.0f);
    rxArea = xSaved;

    Tolva_Vector_3 xPoint(1.0f, 2.0f, 10.0f);
    Tolva_Vector_3 xExpected = xPoint;
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(xExpected, true);
    // The call projects its argument in place: afterwards xPoint holds screen coordinates and no
    // longer the world position. That is why the expected value was made from a copy beforehand,
    // and why callers must not reuse the point as a world position.
    Tolva_Vector_2 const xScreen = xHandler.GetScreenCoordinatesFrom3DPosition(xPoint);
    EXPECT_FLOAT_EQ(xPoint.x, xExpected.x);
    EXPECT_FLOAT_EQ(xScreen.x, xExpected.x);
    EXPECT_FLOAT_EQ(xScreen.y, xExpected.y);
    Tolva_Font_System::SetTranslucencyMode(eSavedMode);
    Tolva_Viewport::Test_Reset();
}

TEST_F(HUDHandler, ANewHandlerResetsTheDisplaysItReads)
{
    using Statics = ZT_HUD_ConsoleStatics;
    struct Row
    {
        bool bSurvival, bSingle;
        // The count is seeded with 7, so 7 means the constructor left it alone and -1 that it
        // cleared it.
        int iModeEnemiesAfter; // single player clears the mode's count
    } const axRows[] = {{false, false, 7}, {true, false, 7}, {false, true, -1}, {true, true, -1}};
    for (Row const& rxRow : axRows)
    {
        bool const bSurvival = rxRow.bSurvival;
        m_xN.bSurvival = bSurvival;
        m_xN.bSingle = rxRow.bSingle;
        m_xN.iModeEnemies = 7;
        // From here on each static gets a value that differs from the one a new handler should
        // leave, so a reset that is skipped cannot go unnoticed.
        Handler::s_bIsPickingLock = true;
        Statics::s_uCached_TagHarvestHandScore = Statics::s_uCached_TagHarvestBankedScore = 40;
        Statics::s_bShowAimingHUD = Statics::s_bIsInTutorialSection = Statics::s_bRifleZoomToggled = true;
        Statics::s_bDisplayShotScore = Statics::s_bWaveRoundEnd = Statics::s_bDisplayFreeToRelocate = true;
        Statics::s_bTagHarvestHandScoreChanged = Statics::s_bTagHarvestBankedScoreChanged = true;
        // Set to false while its neighbours are set to true, because this one switches on with a
        // new handler.
        Statics::s_bShowAmmoCountOnHUD = false;
        Statics::s_fDeathFadeMenuTimer = 2.0f;
        // Seeded with the opposite of what is expected. The constructor has to write it both ways:
        // on in survival, off elsewhere.
        Statics::s_bDisplayPlayerKills = !bSurvival;
        // A count of 9 against the cached 0 both fills the cache and sets the changed mark, so the
        // two have to be reset separately.
        ZT_Actor_HUDEventDisplays::UpdatePlayerKillsTicker(9);
        Handler xHandler(m_xActor);
        EXPECT_FALSE(Statics::s_bShowAimingHUD || Statics::s_bIsInTutorialSection || Statics::s_bRifleZoomToggled);
        EXPECT_FALSE(Statics::s_bDisplayShotScore || Statics::s_bWaveRoundEnd || Statics::s_bDisplayFreeToRelocate);
        EXPECT_FALSE(Statics::s_bTagHarvestHandScoreChanged || Statics::s_bTagHarvestBankedScoreChanged);
        EXPECT_TRUE(Statics::s_bShowAmmoCountOnHUD);
        EXPECT_EQ(Statics::s_fDeathFadeMenuTimer, 0.0f);
        EXPECT_EQ(Statics::s_bDisplayPlayerKills, bSurvival);
        EXPECT_FALSE(ZT_Actor_HUDEventDisplays::HaveLocalPlayerSessionKillsChanged());
        // The cache is 0 again: a count of 0 is no change.
        ZT_Actor_HUDEventDisplays::UpdatePlayerKillsTicker(0);
        EXPECT_FALSE(ZT_Actor_HUDEventDisplays::HaveLocalPlayerSessionKillsChanged());
        EXPECT_TRUE(ZT_Actor_HUDGauges::IsDisplayingWindMeter());
        // -1 lies outside the 0 to 1 range of a parametric value and so cannot be mistaken for a
        // fade in progress.
        EXPECT_EQ(ZT_Actor_HUDGauges::GetDistanceToRelocateFadeParametric(), -1.0f);
        EXPECT_EQ(Handler::s_fBuddyDistance_Parametric, 1.0f);
        EXPECT_FALSE(Handler::s_bIsPickingLock);
        EXPECT_EQ(Statics::s_uCached_TagHarvestHandScore + Statics::s_uCached_TagHarvestBankedScore, 0u);
        EXPECT_EQ(m_xN.iModeEnemies, rxRow.iModeEnemiesAfter) << bSurvival << rxRow.bSingle;
    }
    m_xN.bSingle = false;
    ZT_Actor_HUDEventDisplays::Test_Reset();
}

TEST_F(HUDHandler, TriangulationRaisesItsEventAndTutorials)
{
    using Statics = ZT_HUD_ConsoleStatics;
    // What is raised depends on the step from the previous value to the new one. The new value
    // arrives as a percentage and is stored as a fraction: 50 against a previous 0.6 becomes 0.5,
    // a fall from above one half, which together with the warning adds tutorial 76.
    struct Row
    {
        bool bFound;
        float fPrevious, fPlayerPercentage;
        bool bWarning;
        std::vector<std::string> axExpected;
        float fValueAfter;
    } const axRows[] = {
        {false, 0.3f, 80.0f, true, {}, 0.3f},                                   // no player info: untouched
        {true, 0.5f, 100.0f, false, {"stat 115", "tutorial 94 instant"}, 1.0f},  // reaching 1
        {true, 1.0f, 100.0f, false, {"tutorial 94 instant"}, 1.0f},              // already at 1: no event
        {true, 0.3f, 0.0f, false, {}, 0.0f},                                     // nothing found: no tutorial
        {true, 0.6f, 50.0f, true, {"tutorial 94 instant", "tutorial 76"}, 0.5f}, // falls to 0.5 with the warning
        {true, 0.6f, 50.0f, false, {"tutorial 94 instant"}, 0.5f},               // without the warning
        {true, 0.5f, 20.0f, true, {"tutorial 94 instant"}, 0.2f},                // was not above 0.5
    };
    Handler xHandler(m_xActor);
    for (Row const& rxRow : axRows)
    {
        // Seeded in each row, since Update overwrites the static and the next row would otherwise
        // start from this row's result.
        Statics::s_fPlayerTriangulationValue = rxRow.fPrevious;
        Statics::s_fLKPTriangulationValue = 0.0f;
        // The second value is fixed at 40 percent and has to arrive as 0.4, except in the row
        // where nothing is found, which must leave the 0 set above.
        m_xN.xTriangulation = {rxRow.bFound, 40.0f, rxRow.fPlayerPercentage, rxRow.bWarning};
        m_xN.axLog.clear();
        xHandler.Update();
        std::vector<std::string> axSeen;
        // Update also logs its steps and requests, so only lines that begin with one of the two
        // words are kept, in their order.
        for (std::string const& rxLine : m_xN.axLog)
            if (rxLine.rfind("stat", 0) == 0 || rxLine.rfind("tutorial", 0) == 0)
                axSeen.push_back(rxLine);
        EXPECT_EQ(axSeen, rxRow.axExpected) << rxRow.fPrevious << " " << rxRow.fPlayerPercentage;
        EXPECT_FLOAT_EQ(Statics::s_fPlayerTriangulationValue, rxRow.fValueAfter);
        EXPECT_FLOAT_EQ(Statics::s_fLKPTriangulationValue, rxRow.bFound ? 0.4f : 0.0f);
    }
    // The statics outlive the handler, so they are put back to 0 for the tests that follow.
    Statics::s_fPlayerTriangulationValue = Statics::s_fLKPTriangulationValue = 0.0f;
}

TEST_F(HUDHandler, LastManStandingFromTheLocalPlayersPlace)
{
    struct Row
    {
        bool bPlace, bLastMan, bOpposing, bMyTeam;
        bool bExpectLastMan, bExpectOpposing, bExpectMyTeam;
    } const axRows[] = {
        {true, true, false, true, true, false, true},
        {true, false, true, false, false, true, false},
        {false, false, false, false, false, true, false},  // no place (no lobby, other mode): kept
        {true, false, false, false, false, false, false},
    };
    // The order of the rows matters because one handler runs through them all. The third row has
    // no place and false answers, yet expects the opposing flag to be true: it was set by the
    // second row and must be kept. The fourth has a place again and clears it.
    Handler xHandler(m_xActor);
    // Team and index differ from each other and from 0, so swapped or unset arguments would not
    // match in the fake.
    m_xN.uLMSTeam = 1;
    m_xN.uLMSIndex = 2;
    for (Row const& rxRow : axRows)
    {
        m_xN.bLMSPlace = rxRow.bPlace;
        m_xN.bLastMan = rxRow.bLastMan;
        m_xN.bOpposingLast = rxRow.bOpposing;
        m_xN.bMyTeamLast = rxRow.bMyTeam;
        xHandler.Update();
        EXPECT_EQ(Handler::AmILastManStanding(), rxRow.bExpectLastMan);
        EXPECT_EQ(Handler::IsDisplayingOpposingLastManStanding(), rxRow.bExpectOpposing);
        EXPECT_EQ(Handler::IsDisplayingMyTeamLastManStanding(), rxRow.bExpectMyTeam);
    }
}

TEST_F(HUDHandler, ObjectiveMarkersFollowTheirObjectOnceAHandlerLives)
{
    // The marker class knows nothing of the HUD until a handler is built; the constructor installs
    // the callback through which markers find their object.
    EXPECT_EQ(Tolva_ClientEntity_ObjectiveMarker::s_pfnPositionUpdateCallback, nullptr);
    Handler xHandler(m_xActor);
    EXPECT_EQ(Tolva_ClientEntity_ObjectiveMarker::s_pfnPositionUpdateCallback, &Handler::UpdateMarkerPositions);
    Tolva_ClientEntity_ObjectiveMarker xMarker(Tolva_ClientEntity_ObjectiveMarker::kusClassID, 7700);
    xMarker.SetPosition(Tolva_Vector_3(9.0f, 9.0f, 9.0f));
    // Attached to a missing object the marker stays where it is.
    xMarker.SetAttachToGuid(56);
    // Called directly to stand in for the marker's own update. The lookup of guid 56 fails, and
    // the marker must keep its 9 and not jump to some default position.
    Handler::UpdateMarkerPositions(xMarker);
    EXPECT_FLOAT_EQ(xMarker.GetCurrentPosition().x, 9.0f);
    xMarker.SetAttachToGuid(55);
    Handler::UpdateMarkerPositions(xMarker);
    EXPECT_FLOAT_EQ(xMarker.GetCurrentPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(xMarker.GetCurrentPosition().z, 3.0f);
    // One lookup per call, each with the guid the marker had at that moment, so the attachment is
    // not remembered from an earlier call.
    EXPECT_EQ(m_xN.auPositionLookups, (std::vector<unsigned int>{56, 55}));
    xMarker.SetAttachToGuid(999);
}

// In campaign co-op the locked-airlock warning follows the input handler's
// time in a locked airlock: queued once while it runs, removed when it ends.
TEST_F(HUDHandler, TheLockedAirlockWarningFollowsTheInputHandlersTime)
{
    constexpr unsigned int kuWarning = 0x83199454u;
    // The console has to be up before the variables can be registered with it, and the rows set
    // the time through one of them.
    Tolva_CommandConsole::EarlyInitialise();
    ZT_Actor_InputHandler::Test_Reset();
    ZT_Actor_InputHandler::AddConsoleVars();
    Handler xHandler(m_xActor);
    // Returns the log lines that carry this warning's number and empties the log, because Update
    // writes its steps and other warnings there as well.
    auto const Warnings = [this]() {
        std::vector<std::string> axOut;
        for (std::string const& rxLine : m_xN.axLog)
            if (rxLine.find(std::to_string(kuWarning)) != std::string::npos)
                axOut.push_back(rxLine);
        m_xN.axLog.clear();
        return axOut;
    };
    struct Case
    {
        char const* szName;
        bool bCoop;
        wchar_t const* wszTime;
        std::vector<std::string> axExpected;
    };
    std::string const xQueue = "queue " + std::to_string(kuWarning), xRemove = "remove " + std::to_string(kuWarning);
    // The rows form one sequence over one handler. The third expects nothing because the second
    // has already queued the warning, and the fifth expects nothing because the fourth has already
    // removed it.
    Case const axCases[] = {
        {"not co-op", false, L"ZT.HUD.TimeInLockedAirlock 2", {}},
        {"held", true, L"ZT.HUD.TimeInLockedAirlock 2", {xQueue}},
        {"still held", true, L"ZT.HUD.TimeInLockedAirlock 3", {}},
        {"let go", true, L"ZT.HUD.TimeInLockedAirlock 0", {xRemove}},
        {"free", true, L"ZT.HUD.TimeInLockedAirlock 0", {}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.bCampaignCoop = rxCase.bCoop;
        ASSERT_TRUE(Tolva_CommandConsole::Execute(rxCase.wszTime)) << rxCase.szName;
        // The fake does not override this query, so the comparison covers the default answer,
        // which passes on the input handler's static time.
        EXPECT_EQ(m_xN.GetTimeInLockedAirlock(), ZT_Actor_InputHandler::GetTimeInLockedAirlock()) << rxCase.szName;
        m_xN.axLog.clear();
        xHandler.Update();
        EXPECT_EQ(Warnings(), rxCase.axExpected) << rxCase.szName;
    }
    ZT_Actor_InputHandler::Test_Reset();
    Tolva_CommandConsole::Shutdown();
}

// Which client containers a completed handler lists as interactable: the
// generators and safes whose interactable flag is set; a container's
// shutdown takes it out, and the handler's end empties the list.
struct InteractableMarkers : ZT_HUD_MarkerNeighbours
{
    // The flag counts as set for each container except the one with this guid.
    unsigned int uRefused = 0;
    bool IsContainerInteractable(ZT_ClientEntity_Container const& rxContainer) override { return rxContainer.GetGuid() != uRefused; }
};

TEST_F(HUDHandler, ACompletedHandlerListsTheInteractableGeneratorsAndSafes)
{
    InteractableMarkers xMarkers;
    ZT_HUD_MarkerNeighbours::Set(&xMarkers);
    struct Case
    {
        unsigned int uGuid, uKind;
        bool bListed;
    };
    Case const axCases[] = {
        {8801, 4, true},   // a generator
        {8802, 7, true},   // a safe
        {8803, 13, false}, // a searchable crate
        {8804, 20, false}, // the default kind
        {8805, 7, false},  // a safe whose flag is clear
    };
    // 8805 has the same kind as 8802, so only the cleared flag can keep it off the list.
    xMarkers.uRefused = 8805;
    // Owned outside the handler's scope below, so the containers are still there when the
    // handler's end empties the list.
    std::vector<std::unique_ptr<ZT_ClientEntity_Container>> axContainers;
    for (Case const& rxCase : axCases)
    {
        axContainers.emplace_back(new ZT_ClientEntity_Container(rxCase.uGuid));
        axContainers.back()->Test_SetContainerType(rxCase.uKind);
    }
    {
        Handler xHandler(m_xActor);
        // Construction alone lists nothing; the list is filled by PostCreateInitialise.
        EXPECT_EQ(Handler::GetInteractableContainerCount(), 0u);
        xHandler.PostCreateInitialise();
        for (Case const& rxCase : axCases)
            EXPECT_EQ(Handler::IsInInteractableContainerList(rxCase.uGuid), rxCase.bListed) << rxCase.uGuid;
        EXPECT_EQ(Handler::GetInteractableContainerCount(), 2u);
        // A second build keeps each container once.
        Handler::BuildInteractableContainerList();
        EXPECT_EQ(Handler::GetInteractableContainerCount(), 2u);

        // The safe's shutdown takes it out (through the container's own
        // neighbours' default); an unlisted container changes nothing.
        axContainers[1]->PreDestructionShutdown();
        EXPECT_FALSE(Handler::IsInInteractableContainerList(8802));
        // Index 2 is the crate 8803, which was never listed. It and the null pointer both have to
        // pass without effect, leaving only the generator 8801.
        Handler::RemoveFromInteractableContainersListIfPresent(axContainers[2].get());
        Handler::RemoveFromInteractableContainersListIfPresent(nullptr);
        EXPECT_EQ(Handler::GetInteractableContainerCount(), 1u);
    }
    EXPECT_EQ(Handler::GetInteractableContainerCount(), 0u);
    // The fake is a local, so it is uninstalled before it goes out of scope.
    ZT_HUD_MarkerNeighbours::Set(nullptr);
}

// "Test.HUDList.Item N" answers for the first two items of the list.
bool ConsoleCmd_ListItem(unsigned int uIndex, bool bNoArgument, bool)
{
    // The refusal from index 2 on is what ends the list: it is allowed four entries but gets two.
    if (bNoArgument || uIndex >= 2)
        return false;
    Tolva_CommandConsole::Printf("Item %u", uIndex);
    return true;
}

// Height of "a\nb" (one line 12 px at scale 1, the second line's advance
// 1.5 lines) in a stored list box's item text: the font scale times the
// smaller of the element's size ratios; -1 for every lookup that fails.
TEST(HUDHandlerListBox, TextHeightFromTheItemsTextElement)
{
    using FE = ZT_FrontEnd_InGame;
    using Rect = Tolva_Bounding_Rectangle;
    using Fake = ZT_FrontEnd_InGame_TestFake;
    // The page and the widget are built under the hashes of these same two ids, so the lookup by
    // id finds them.
    constexpr auto eWidget = static_cast<STORED_WIDGETS>(6);
    constexpr auto ePage = static_cast<GUIMENU_ID>(5);
    constexpr unsigned int kuTextName = 0x1234u;
    // Traced for the first row: world bounds of 200 by 60 over authored ones of 100 by 20 give
    // ratios of 2 and 3, and the smaller, 2, counts. The first line is 12 * 2 = 24 and the second
    // adds 12 * 1.5 * 2 = 36, in all 60. In the second row, 0.5 * 2 gives a scale of 1 and so 12 +
    // 18. With no authored width there is no ratio to take and the scale stays at 1.
    struct Row
    {
        char const* szCase;
        bool bStored, bListBox;
        unsigned int uItem, uName;
        Rect xAuthored;
        float fFontScale, fHeight;
    } const axRows[] = {
        {"ratios 2 and 3: scale 2", true, true, 1, kuTextName, Rect(0, 0, 100, 20), 1.0f, 24.0f + 36.0f},
        {"font scale times the ratio", true, true, 0, kuTextName, Rect(0, 0, 100, 20), 0.5f, 12.0f + 18.0f},
        {"no authored width: scale 1", true, true, 0, kuTextName, Rect(0, 0, 0, 20), 1.0f, 12.0f + 18.0f},
        {"no stored widget", false, true, 0, kuTextName, Rect(0, 0, 100, 20), 1.0f, -1.0f},
        {"not a list box", true, false, 0, kuTextName, Rect(0, 0, 100, 20), 1.0f, -1.0f},
        {"index past the items", true, true, 7, kuTextName, Rect(0, 0, 100, 20), 1.0f, -1.0f},
        {"no such element", true, true, 0, 0x999u, Rect(0, 0, 100, 20), 1.0f, -1.0f},
    };
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_GUIMenu_Widget_ListBox::AddConsoleCmdsAndVars();
    // Registered before any list is updated, since the list box calls the command by name to fill
    // itself.
    Tolva_CommandConsole::AddCmd(L"Test.HUDList.Item", &ConsoleCmd_ListItem);
    Tolva_Font_System::Test_Reset();
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    // Covers characters 32 to 126, so both letters of the measured text have a glyph.
    Tolva_Font_TestSupport::Store({Tolva_Font_TestSupport::DensePage(32, 126, 10.0f)});
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.szCase);
        // Each row builds its page anew under the same hash, so what the previous row made has to
        // be gone first.
        Tolva_GUIMenu_System::Reset();
        FE::Test_Reset();
        Tolva_GUIMenu_Menu_Page* const pxPage = Fake::MakePage(FE::GetMenuPageHash(ePage));
        // Some other element under the list box's hash: the lookup succeeds, but the result is of
        // the wrong type and has to give -1.
        if (rxRow.bStored && !rxRow.bListBox)
            Fake::GiveElement(*pxPage, FE::GetStoredWidgetHash(eWidget));
        if (rxRow.bStored && rxRow.bListBox)
        {
            auto* pxList = new Tolva_GUIMenu_Widget_ListBox();
            pxList->SetID(FE::GetStoredWidgetHash(eWidget));
            pxList->SetUnscaledLocalBounds(Rect(0, 0, 200, 200));
            Tolva_GUIMenu_Widget_ListBoxEntry* const pxTemplate = pxList->GetTemplate(0);
            pxTemplate->SetUnscaledLocalBounds(Rect(0, 0, 200, 60));
            auto* pxText = new Tolva_GUIMenu_Element_Text();
            pxText->SetID(0x77);
            // The name hash is what the measuring call searches for in an entry. The id 0x77 set
            // above has another use: it ties the element to the population function added below.
            pxText->SetNameHash(kuTextName);
            pxTemplate->AddToThisContainer(pxText);
            pxList->AddFunctions(0x77).xPopulation.SetName("Test.HUDList.Item");
            pxList->SetMaxAllowedEntries(4);
            pxPage->AddToThisContainer(pxList);
            // This update runs the population command and creates the entries from the template,
            // so the template has to be complete by now.
            pxList->Update(0.016f);
            // Stops the row here if the entries are missing, because the loop below uses the
            // result of GetEntry without a check.
            ASSERT_EQ(pxList->GetEntryCount(), 2u);
            for (unsigned int u = 0; u < 2; ++u)
                if (auto* pxLive = dynamic_cast<Tolva_GUIMenu_Element_Text*>(
                        pxList->GetEntry(u)->FindContainerItemByLocalNameHash(kuTextName, true)))
                {
                    // The sizes go on the text inside each entry, not on the template, and after
                    // the only update, so no later layout pass can replace them before the height
                    // is measured.
                    pxLive->SetUnscaledLocalBounds(rxRow.xAuthored);
                    pxLive->SetScaledWorldBounds(Rect(0, 0, 200, 60));
                    pxLive->SetFontScale(rxRow.fFontScale);
                    pxLive->SetTextLineSpacing(1.5f);
                    pxLive->SetTextRenderFlags(0x80u);
                }
        }
        EXPECT_FLOAT_EQ(Handler::Listbox_CalculateTextHeight(L"a\nb", eWidget, ePage, rxRow.uItem, rxRow.uName), rxRow.fHeight);
    }
    // Menus, front end, fonts and the console are all static, so they are taken down here; this
    // test has no fixture to do it.
    Tolva_GUIMenu_System::Reset();
    FE::Test_Reset();
    Tolva_Font_System::Test_Reset();
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    Tolva_CommandConsole::Shutdown();
}
}
