// ZT_FrontEnd_InGame: page requests, the request queue, releases, page
// tests, the pause page's cached state and the end of a game.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_GameOver.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_FrontEnd_InGame_Requests_Local
{
namespace
{
using Menus = Tolva_GUIMenu_System;
constexpr unsigned int kuMapActionTrigger = 0x08EAA0ACu;
constexpr unsigned int kuMapCloseAction = 12;

ZT_FrontEnd_InGame_Neighbours& Game() { return ZT_FrontEnd_InGame_Neighbours::Get(); }

// Tells whether a page may open before the fade is complete, by testing one bit of
// kuOpenDuringFadeMask per menu id: id 3, for example, tests bit 3, the value 8.
bool OpensDuringFade(GUIMENU_ID eID)
{
    unsigned int const uID = static_cast<unsigned int>(eID);
    // The bound comes first so that a larger id is never used as a shift count. A negative id
    // would become a huge number in the cast and be turned away here too.
    return uID <= 28 && ((ZT_FrontEnd_InGame::kuOpenDuringFadeMask >> uID) & 1u) != 0;
}
} // namespace
} // namespace ZT_FrontEnd_InGame_Requests_Local


// -- The queue ------------------------------------------------------------------------------

void ZT_FrontEnd_InGame::Queue(GUIMENU_ID eID, bool bFocus)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // A full queue drops the request without telling the caller, so a page that must appear has to
    // be asked for again.
    if (s_uPageRequestCount < kuMaxPageRequests)
        s_axPageRequests[s_uPageRequestCount++] = MenuPageRequest{eID, bFocus};
}

// Opens the queued pages in the order they were asked for and empties the queue. The fade is
// tested once for the whole pass. A request that may not open during the fade is discarded, not
// kept for the next pass, so its caller must ask again.
void ZT_FrontEnd_InGame::ProcessMenuPageRequests()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    bool const bAll = Game().IsPlayingAndFadeComplete();
    for (unsigned int u = 0; u < s_uPageRequestCount; ++u)
    {
        MenuPageRequest const& rxRequest = s_axPageRequests[u];
        if (bAll || OpensDuringFade(rxRequest.eID))
            Menus::OpenMenuPage(GetMenuPageHash(rxRequest.eID), rxRequest.bFocus, true);
    }
    // The reset covers skipped requests as well. RequestMapAndObjectivesScreen turns down calls
    // while this count is above zero, so leaving it set would shut the map out.
    s_uPageRequestCount = 0;
}

// -- Page tests ----------------------------------------------------------------------------

bool ZT_FrontEnd_InGame::IsMenuPageOpen(GUIMENU_ID eID, bool bExcludeClosing, bool bRequireUpdatedOnce)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    unsigned int const uHash = GetMenuPageHash(eID);
    // A hash of 0 stands for an id without a page and counts as not open.
    bool bOpen = uHash && Menus::IsMenuPageOpenByID(uHash);
    if (bExcludeClosing)
    {
        if (!bOpen)
            return false;
        bOpen = !Menus::IsMenuPageClosingByID(uHash);
    }
    if (bOpen && bRequireUpdatedOnce)
    {
        Tolva_GUIMenu_Menu_Page const* const pxPage = Menus::GetMenuPageByID(uHash);
        Menus::RenderUpdateEntry const* const pxEntry = pxPage ? Menus::FindRenderUpdateEntry(pxPage) : nullptr;
        // A page without a render/update entry counts as updated here. RefreshWhilePaused takes
        // the opposite view of the same case.
        return pxEntry ? pxEntry->bUpdated : true;
    }
    return bOpen;
}

bool ZT_FrontEnd_InGame::IsOpenNotClosing(GUIMENU_ID eID) { return IsMenuPageOpen(eID, true, false); }

// Answers from the cached flags and does not ask the menu system, so the result is only as fresh
// as the last UpdatePauseMenuState or ClearPauseMenuState. The page meant is the one in
// s_eCurrentPauseMenuID, which can also be the map or a viewer.
bool ZT_FrontEnd_InGame::IsPauseMenuOpen(bool bExcludeClosing, bool bRequireUpdatedOnce)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (!s_bPauseMenuOpen)
        return false;
    if (bExcludeClosing && s_bPauseMenuClosing)
        return false;
    if (s_bPauseMenuUpdatedOnce)
        return true;
    // Reached only for a page that is open but has not yet had its first update, so the answer
    // depends on whether the caller insists on one.
    return !bRequireUpdatedOnce;
}

// True as soon as one page of kauEndGameMenus passes all the requested tests. A page that is
// closing or not yet updated only rules itself out, and the search goes on with the next.
bool ZT_FrontEnd_InGame::IsEndGameMenuOpen(bool bExcludeClosing, bool bRequireUpdatedOnce)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    for (unsigned int uHash : kauEndGameMenus)
    {
        bool bOpen = Menus::IsMenuPageOpenByID(uHash);
        if (bOpen && bExcludeClosing)
            bOpen = !Menus::IsMenuPageClosingByID(uHash);
        if (bOpen && bRequireUpdatedOnce)
        {
            Tolva_GUIMenu_Menu_Page const* const pxPage = Menus::GetMenuPageByID(uHash);
            Menus::RenderUpdateEntry const* const pxEntry = pxPage ? Menus::FindRenderUpdateEntry(pxPage) : nullptr;
            bOpen = pxEntry ? pxEntry->bUpdated : true;
        }
        if (bOpen)
            return true;
    }
    return false;
}

// -- Releases ------------------------------------------------------------------------------

bool ZT_FrontEnd_InGame::Release(GUIMENU_ID eID, bool bImmediate)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    unsigned int const uHash = GetMenuPageHash(eID);
    if (uHash && Menus::IsMenuPageOpenByID(uHash))
        Menus::CloseMenuPage(uHash, bImmediate);
    // True means the page is gone or on its way out: a page still playing its closing transition
    // counts as released, and so does one that was not open at all.
    return !IsOpenNotClosing(eID);
}

bool ZT_FrontEnd_InGame::ReleaseHUDScreen(bool bImmediate, bool bRemoveFromRenderList)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    unsigned int const uHash = GetMenuPageHash(GUIMENU_HUD);
    if (Menus::IsMenuPageOpenByID(uHash))
        Menus::CloseMenuPage(uHash, bImmediate);
    // This step does not depend on the page having been open above, so it also takes a HUD off the
    // list that was already closed or is still closing.
    if (bRemoveFromRenderList)
        if (Tolva_GUIMenu_Menu_Page* const pxPage = Menus::GetMenuPageByID(uHash))
        {
            Menus::SetMenuPageActiveByID(uHash, false);
            // Off the render/update list at once, without its closing transition.
            Menus::ForceImmediateMenuPageClose(pxPage);
        }
    return !IsOpenNotClosing(GUIMENU_HUD);
}

bool ZT_FrontEnd_InGame::ReleaseMapAndObjectivesScreen(bool bImmediate)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // With no map open there is no pause to lift, so the call succeeds without sending a message.
    // A map that is still closing counts as open here.
    if (!IsMenuPageOpen(GUIMENU_MAP_AND_OBJECTIVES, false, false))
        return true;
    // The player is unpaused before the page is closed, and only if there is a local player to
    // unpause.
    if (Game().HasLocalPlayer())
        Game().SendPlayerPausedMessage(false);
    return Release(GUIMENU_MAP_AND_OBJECTIVES, bImmediate);
}

void ZT_FrontEnd_InGame::ReleaseAllLoadingScreens(bool bImmediate)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    ReleaseBriefingScreen(bImmediate);
    ReleaseMapLoadingScreen(bImmediate);
}

// Closes whichever page currently serves as the pause page. The cached open flag stays set here;
// RefreshWhileRunning lowers it once no player is paused and the page is no longer open.
void ZT_FrontEnd_InGame::ReleasePauseMenu(bool bImmediate)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // The hash has to be taken before the id is reset at the end, or the wrong page would be
    // closed after a map or viewer pause.
    unsigned int const uHash = GetMenuPageHash(s_eCurrentPauseMenuID);
    if (s_bPauseMenuOpen && !Menus::IsMenuPageClosingByID(uHash))
    {
        if (Tolva_GUIMenu_Menu_Page* const pxPage = Menus::GetMenuPageByID(uHash))
            pxPage->BackOut(false, true);
        Menus::CloseMenuPage(uHash, bImmediate);
    }
    // Reset even if nothing was closed, so that the next plain pause request brings up the pause
    // page and not the map or viewer used last.
    s_eCurrentPauseMenuID = GUIMENU_PAUSE;
}

// -- Requests ------------------------------------------------------------------------------

void ZT_FrontEnd_InGame::RequestHUDType(GUIMENU_ID eID, bool bFocus)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // A HUD-type page is not put over the pause page or the map. Pages that are already closing do
    // not block it, so the HUD can be asked for while the pause page is still fading out.
    if (Game().IsGameEnding() || IsOpenNotClosing(eID) || IsPauseMenuOpen(true, false) || IsOpenNotClosing(GUIMENU_MAP_AND_OBJECTIVES))
        return;
    Queue(eID, bFocus);
}

void ZT_FrontEnd_InGame::RequestHUDScreen(bool bFocus) { RequestHUDType(GUIMENU_HUD, bFocus); }

void ZT_FrontEnd_InGame::RequestOverlay(GUIMENU_ID eID, bool bFocus)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // Only the map blocks an overlay, even while it is closing. The pause page does not, and an
    // overlay that is already open is queued again.
    if (Game().IsGameEnding() || IsMenuPageOpen(GUIMENU_MAP_AND_OBJECTIVES, false, false))
        return;
    Queue(eID, bFocus);
}

void ZT_FrontEnd_InGame::RequestOverlayCommonMenu()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (Game().IsGameEnding() || IsOpenNotClosing(GUIMENU_OVERLAY_COMMON))
        return;
    Queue(GUIMENU_OVERLAY_COMMON, false);
}

void ZT_FrontEnd_InGame::RequestOnscreenMapControlsScreen(bool bFocus)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (Game().IsGameEnding() || IsOpenNotClosing(GUIMENU_ONSCREEN_MAP_CONTROLS))
        return;
    // The controls belong to the map, so without an open map that is staying open the request is
    // ignored.
    if (IsOpenNotClosing(GUIMENU_MAP_AND_OBJECTIVES))
        Queue(GUIMENU_ONSCREEN_MAP_CONTROLS, bFocus);
}

bool ZT_FrontEnd_InGame::NoPlayerPausedOrAdversarialRunning()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // Decides whether a pause request message is still needed. In an adversarial game a player can
    // be paused while the game runs on, so a paused player alone does not count there: paused
    // player and running game give true, where the same state in another mode gives false.
    return !Game().AnyPlayerPaused() || (Game().IsAdversarial() && !Game().IsGamePaused());
}

bool ZT_FrontEnd_InGame::AnyOtherPageBlocks(GUIMENU_ID eID)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // The page itself is part of the test: if eID is already open and not closing, it blocks its
    // own request and is not queued twice.
    return IsOpenNotClosing(eID) || Menus::AnyMenuPageHasFocus() || Game().IsScoreboardOpen();
}

// Works in two stages. While a pause is still needed, the call only records the map as the current
// pause page and sends the pause message. Once that is no longer so, the call queues the page
// itself, unless another page has focus or the scoreboard is open.
void ZT_FrontEnd_InGame::RequestMapAndObjectivesScreen(bool bFocus)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (Game().IsGameEnding() || s_uPageRequestCount != 0)
        return;
    if (NoPlayerPausedOrAdversarialRunning())
    {
        // Stored before the message goes out, so that whatever reacts to the pause already finds
        // the map as the current page; both forms of RequestPauseMenu queue the id held here.
        s_eCurrentPauseMenuID = GUIMENU_MAP_AND_OBJECTIVES;
        ZT_FrontEnd_InGame_Pause::SendPauseRequestMessage();
        Game().TriggerAction(kuMapActionTrigger);
        return;
    }
    if (AnyOtherPageBlocks(GUIMENU_MAP_AND_OBJECTIVES))
        return;
    s_eCurrentPauseMenuID = GUIMENU_MAP_AND_OBJECTIVES;
    Queue(GUIMENU_MAP_AND_OBJECTIVES, bFocus);
    Game().TriggerAction(kuMapActionTrigger);
}

void ZT_FrontEnd_InGame::RequestTutorialViewer()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (Game().IsGameEnding())
        return;
    // Same two stages as the map request: pause first with the viewer as current page, and queue
    // the page only when the pause is in place.
    if (NoPlayerPausedOrAdversarialRunning())
    {
        s_eCurrentPauseMenuID = GUIMENU_TUTORIAL_VIEWER;
        ZT_FrontEnd_InGame_Pause::SendPauseRequestMessage();
        return;
    }
    if (AnyOtherPageBlocks(GUIMENU_TUTORIAL_VIEWER))
        return;
    Queue(GUIMENU_TUTORIAL_VIEWER, true);
}

void ZT_FrontEnd_InGame::RequestCollectibleViewer()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (!Game().AnyPlayerPaused())
    {
        s_eCurrentPauseMenuID = GUIMENU_COLLECTIBLE_VIEWER;
        // Raised only on the path where opening the viewer is what pauses the game, not when it is
        // opened from an existing pause.
        ZT_FrontEnd_InGame_Pause::s_bCollectibleViewerWasOpenedInGame = true;
        ZT_FrontEnd_InGame_Pause::SendPauseRequestMessage();
        return;
    }
    if (Game().IsGameEnding() || IsOpenNotClosing(GUIMENU_COLLECTIBLE_VIEWER))
        return;
    Queue(GUIMENU_COLLECTIBLE_VIEWER, true);
}

void ZT_FrontEnd_InGame::OpenAtOnce(GUIMENU_ID eID)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // Bypasses the queue, so neither the fade test nor a full queue can hold the page back. A page
    // that is closing is opened again.
    if (!IsOpenNotClosing(eID))
        Menus::OpenMenuPage(GetMenuPageHash(eID), true, true);
}

void ZT_FrontEnd_InGame::RequestInGameScreen(GUIMENU_ID eID, bool bFocus)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // Ids without a case are ignored silently. The pause page takes no focus argument because it
    // is queued with focus in any case.
    switch (eID)
    {
    case GUIMENU_HUD: RequestHUDScreen(bFocus); break;
    case GUIMENU_SCOPE: RequestScopeScreen(bFocus); break;
    case GUIMENU_PAUSE: RequestPauseMenu(); break;
    case GUIMENU_MAP_AND_OBJECTIVES: RequestMapAndObjectivesScreen(bFocus); break;
    case GUIMENU_BINOCULARS: RequestBinocularsScreen(bFocus); break;
    case GUIMENU_RADIAL: RequestRadialScreen(bFocus); break;
    default: break;
    }
}

// -- The pause page ----------------------------------------------------------------------------

namespace ZT_FrontEnd_InGame_Requests_Local
{
// Both forms of the pause request start alike: a use in progress is
// cancelled unless the page already shows, and an adversarial game that is
// ending asks for nothing.
inline bool BeginPauseRequest(ZT_FrontEnd_InGame_Neighbours& rxGame, bool bPauseShown)
{
    // The cancellation is sent before the test below, so it happens even when the pause request is
    // then turned down.
    if (!bPauseShown)
        rxGame.RequestEquipmentUseCancellation();
    return !(rxGame.IsAdversarial() && rxGame.IsGameEnding());
}
} // namespace ZT_FrontEnd_InGame_Requests_Local

void ZT_FrontEnd_InGame::RequestPauseMenu()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    ZT_FrontEnd_InGame_Neighbours& rxGame = Game();
    bool const bPauseShown = IsPauseMenuOpen(true, false);
    if (!BeginPauseRequest(rxGame, bPauseShown))
        return;
    // A page holding focus normally keeps the pause page away. The survival pass page in solo
    // survival is the exception, so the player can still pause over it.
    bool bFocus = Menus::AnyMenuPageHasFocus();
    if (bFocus && rxGame.IsSoloSurvival() && IsMenuPageOpen(GUIMENU_SURVIVAL_PASS, false, false))
        bFocus = false;
    if (!rxGame.AnyPlayerPaused())
    {
        // Only the message is sent here. The page is queued by a later call that finds a player
        // paused.
        ZT_FrontEnd_InGame_Pause::SendPauseRequestMessage();
        return;
    }
    if (bPauseShown || bFocus || rxGame.IsScoreboardOpen())
        return;
    Queue(s_eCurrentPauseMenuID, true);
}

void ZT_FrontEnd_InGame::RequestPauseMenu(GUIMENU_ID)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    ZT_FrontEnd_InGame_Neighbours& rxGame = Game();
    bool const bPauseShown = IsPauseMenuOpen(true, false);
    if (!BeginPauseRequest(rxGame, bPauseShown))
        return;
    // Unlike the form without an argument, this one goes on after sending the message and can
    // queue the page in the same call. It also sends the message in an adversarial game where a
    // player is paused but the game is running.
    if (NoPlayerPausedOrAdversarialRunning())
        ZT_FrontEnd_InGame_Pause::SendPauseRequestMessage();
    if (bPauseShown || Menus::AnyMenuPageHasFocus() || rxGame.IsScoreboardOpen())
        return;
    Queue(s_eCurrentPauseMenuID, true);
}

// Keeps the cached flags current while a player is paused, and lets the map control close an open
// map.
void ZT_FrontEnd_InGame::RefreshWhilePaused()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    s_bPauseMenuClosing = false;
    // Once the page has been seen open and updated, it is not looked up again for as long as the
    // pause lasts.
    if (!(s_bPauseMenuOpen && s_bPauseMenuUpdatedOnce))
    {
        unsigned int const uHash = GetMenuPageHash(s_eCurrentPauseMenuID);
        s_bPauseMenuOpen = uHash && Menus::IsMenuPageOpenByID(uHash);
        s_bPauseMenuUpdatedOnce = false;
        if (s_bPauseMenuOpen)
        {
            Tolva_GUIMenu_Menu_Page const* const pxPage = Menus::GetMenuPageByID(uHash);
            Menus::RenderUpdateEntry const* const pxEntry = pxPage ? Menus::FindRenderUpdateEntry(pxPage) : nullptr;
            // A missing entry means not updated yet, so the lookup is repeated on the next call.
            s_bPauseMenuUpdatedOnce = pxEntry && pxEntry->bUpdated;
        }
    }
    if (IsMenuPageOpen(GUIMENU_MAP_AND_OBJECTIVES, false, false) && Game().GetMapControlMapValue(kuMapCloseAction) != 0.0f &&
        CanRequestMapOpenOrClose())
    {
        // Stamping the time makes a control that is held down wait for kfMapRequestInterval before
        // it can act again.
        UpdateLastMapRequest();
        ReleaseMapAndObjectivesScreen(false);
    }
}

// Runs after the pause has ended while the cached open flag is still set. As long as the page
// remains open, only the closing flag follows it; when it has gone, all flags are cleared and the
// current page returns to the plain pause page.
void ZT_FrontEnd_InGame::RefreshWhileRunning()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    unsigned int const uHash = GetMenuPageHash(s_eCurrentPauseMenuID);
    if (uHash && Menus::IsMenuPageOpenByID(uHash))
    {
        s_bPauseMenuClosing = Menus::IsMenuPageClosingByID(uHash);
        return;
    }
    if (Game().IsMultiplayerOrCoop())
        Game().RequestSpamBox();
    // Clearing this flag stops UpdatePauseMenuState from coming back here, so the spam box request
    // above is made once per closed pause page.
    s_bPauseMenuOpen = false;
    s_bPauseMenuUpdatedOnce = false;
    s_bPauseMenuClosing = false;
    s_eCurrentPauseMenuID = GUIMENU_PAUSE;
}

void ZT_FrontEnd_InGame::UpdatePauseMenuState()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    if (Game().AnyPlayerPaused())
        RefreshWhilePaused();
    else if (s_bPauseMenuOpen)
        RefreshWhileRunning();
}

void ZT_FrontEnd_InGame::ClearPauseMenuState()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    s_bPauseMenuOpen = false;
    s_bPauseMenuUpdatedOnce = false;
    s_bPauseMenuClosing = false;
}

bool ZT_FrontEnd_InGame::CanRequestMapOpenOrClose()
{
    // The wait must be strictly longer than the interval. Both this test and UpdateLastMapRequest
    // read the same unscaled clock, which keeps the difference meaningful.
    return ZT_FrontEnd_InGame_Neighbours::Get().GetUnscaledLocalTime() - s_fLastMapRequest > kfMapRequestInterval;
}

float ZT_FrontEnd_InGame::UpdateLastMapRequest()
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    s_fLastMapRequest = Game().GetUnscaledLocalTime();
    return s_fLastMapRequest;
}

// -- The end of a game ----------------------------------------------------------------------

void ZT_FrontEnd_InGame::RequestGameOverMenu(unsigned int uSubtitleTextHash, unsigned int uEndReason)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    // Stored before the page opens, so that the page finds its subtitle from the start. The page
    // is opened directly and does not wait in the queue for a fade.
    ZT_FrontEnd_InGame_GameOver::s_uGameOverSubtitleTextHashID = uSubtitleTextHash;
    Menus::OpenMenuPage(kuGameOverPage, true, true);
    if (uEndReason == kuNoGameOverMusicReason)
        return;
    // A trigger of 0 means there is no music to start.
    if (unsigned int const uTrigger = Game().GetGameOverMusicTrigger())
        Game().ActivateMusicTrigger(uTrigger);
}

void ZT_FrontEnd_InGame::RequestCreditsMenu(unsigned int uSubtitleTextHash)
{
    using namespace ZT_FrontEnd_InGame_Requests_Local;
    Game().SetMissionCompleteSubtitle(uSubtitleTextHash);
    // If the credits do not open, there is no page to wait for, so loading is allowed to go on at
    // once. Outside the campaign end sequence neither happens and only the subtitle is set.
    if (s_bIsCampaignEndSequence && !Menus::OpenMenuPage(kuCreditsPage, true, true))
        Game().SetCanContinueToLoading();
}
