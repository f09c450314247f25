// The menus' states (IN_MENUS, ACTIVE_ONLINE_MENU), the hard-coded menu flow
// and cutscenes, and the lobby events that reach the front end.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

namespace ZT_FrontEnd_States_Menus_Local
{
// Moves the front end between its menu pages, offline and online, and keeps the lobby system in
// step with them. Entering IN_MENUS opens one page at once and may leave another in s_uNextMenu;
// each frame ExecuteMenus runs the frame, then OpenNextPage opens the waiting page once the online
// wait page is out of the way. ACTIVE_ONLINE_MENU updates the link and the lobby first and then
// runs that same ExecuteMenus. Lobby events change pages outside this frame order, through
// HandleHardcodedMenuFlow or CloseLobbyOpenMainMenu. Pages, link and lobby are reached through the
// neighbours object, the core and the settings directly.
inline ZT_FrontEnd_Neighbours& MenusN() { return ZT_FrontEnd_Neighbours::Get(); }

inline unsigned int LobbyPage()
{
    return MenusN().IsAdversarialFrontEnd() ? ZT_FrontEnd::kuPageAdversarialLobby : ZT_FrontEnd::kuPageCoopLobby;
}

// Back to the offline menus: every box and page closed first.
inline void ReturnToOfflineMenus()
{
    MenusN().CloseAllMessageBoxes();
    MenusN().CloseAllPages();
    ZT_FrontEnd::RequestOfflineMenus();
}

// The lobby has gone: its page closes and the page it was opened from (or
// the main menu) opens.
inline void CloseLobbyOpenMainMenu()
{
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    unsigned int const uLobby = LobbyPage();
    bool const bLobbyActive = rxN.IsPageOpen(uLobby);
    unsigned int const uFocus = rxN.GetFocusPage();
    // A player who is on some other page, not reached through the lobby page, is left there. A
    // focus of 0 means no page has the focus, and then the work goes on so that a page gets
    // opened.
    if (!bLobbyActive && uFocus != 0 && !rxN.HasInBackChain(uFocus, uLobby))
        return;
    unsigned int uTarget = ZT_FrontEnd::kuPageMainMenu;
    if (rxN.PageExists(uLobby))
    {
        // The lobby's back page is taken as the target when it is one of these five. With any
        // other back page, or 0, the target stays the main menu.
        unsigned int const uBack = rxN.GetBackPage(uLobby);
        for (unsigned int const uAllowed : {ZT_FrontEnd::kuPageSinglePlayer, ZT_FrontEnd::kuPageCreateGameA, 0x4C8EC2C6u,
                                            ZT_FrontEnd::kuPageOfflineMultiplayer, ZT_FrontEnd::kuPageCreateGameB})
            if (uBack == uAllowed)
                uTarget = uBack;
    }
    // A target that is not open yet is opened and the work ends. The lobby page's explicit close
    // below belongs to the other case, where the target is already open.
    if (!rxN.IsPageOpen(uTarget))
    {
        rxN.OpenPage(uTarget, 0);
        return;
    }
    if (bLobbyActive)
    {
        rxN.ClearPageWaitingToClose(uLobby);
        rxN.ClosePage(uLobby);
    }
    rxN.OpenPageDirect(uTarget);
}
} // namespace ZT_FrontEnd_States_Menus_Local

using namespace ZT_FrontEnd_States_Menus_Local;

// ---- IN_MENUS ------------------------------------------------------------------

void ZT_FrontEnd_State_In_Menus::Enter()
{
    Platform_Enter();
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    ZT_FrontEnd::s_fStandardDefParametric = ZT_FrontEnd::s_bIsStandardDef ? 1.0f : 0.0f;
    ZT_FrontEnd::s_bPassedThroughMainMenu = true;
    unsigned int uOpen = ZT_FrontEnd::kuPageMainMenu;
    unsigned int uNext = 0;
    // A connected link alone does not make the entry online: link up, single player set and no
    // co-op is still offline, while link up with co-op is online even with the single-player flag
    // set.
    bool const bOffline = !rxN.IsNetLinkConnected() || (rxN.IsSinglePlayer() && !rxN.IsCoop());
    if (bOffline)
    {
        ZT_Settings::s_bExternalNetwork = false;
        rxN.SetSinglePlayer();
        rxN.ResetNonAdversarialSettings();
        if (ZT_FrontEnd::s_uRootMenu != 0)
        {
            // The root menu is used up here, so the next offline entry falls back to the main menu
            // unless it is set again.
            uOpen = ZT_FrontEnd::s_uRootMenu;
            rxN.SetBackPage(uOpen, ZT_FrontEnd::kuPageMainMenu);
            ZT_FrontEnd::s_uRootMenu = 0;
        }
    }
    else
        uOpen = ChooseOnlinePages(uNext);
    rxN.OpenPage(uOpen, 0);
    ZT_FrontEnd::s_uNextMenu = uNext;
    rxN.SetBackPage(ZT_FrontEnd::kuPageOfflineMultiplayer, ZT_FrontEnd::kuPageMainMenu);
    // Online, the page just opened is the wait page, so the page that counts is the one still
    // waiting. The DLC mission choice survives for a co-op campaign or when the co-op lobby is
    // that page.
    unsigned int const uChosen = bOffline ? uOpen : uNext;
    if (!rxN.IsCoopCampaign() && uChosen != ZT_FrontEnd::kuPageCoopLobby)
        ZT_FrontEnd_SinglePlayer_Campaign::SetHasSelectedDLCMission(false);
    ResetCarousel();
    rxN.ReportScene();
}

// Returns the page to open at once and gives the one to follow it through ruNextPage. With the
// lobby system up, the lobby page is chosen without asking whether a lobby exists, and
// OpenNextPage checks that again for the adversarial page.
unsigned int ZT_FrontEnd_State_In_Menus::ChooseOnlinePages(unsigned int& ruNextPage)
{
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    if (rxN.IsLobbySystemInitialised())
    {
        rxN.SetupOnlineHostGame();
        ruNextPage = LobbyPage();
    }
    else
        ruNextPage = rxN.LobbyExists() ? LobbyPage() : ZT_FrontEnd::kuPageMainMenu;
    return ZT_FrontEnd::kuPageOnlineWait;
}

void ZT_FrontEnd_State_In_Menus::ResetCarousel()
{
    MenusN().UpdateCanContinueCampaign();
    MenusN().ClearCarouselAutoScroll();
    MenusN().SelectCarouselEntry0();
}

void ZT_FrontEnd_State_In_Menus::Execute()
{
    Platform_Execute();
    ExecuteMenus();
}

void ZT_FrontEnd_State_In_Menus::ExecuteMenus()
{
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    if (ZT_FrontEnd::GetState() == &ZT_FrontEnd_States::IIS())
    {
        // The title screen runs its own frame, not the engine's sequence.
        rxN.RunTitleFrame();
        // This path returns before OpenNextPage, so a waiting page stays waiting while the title
        // is up.
        ZT_FrontEnd::EndUpdate_States();
        return;
    }
    if (!rxN.IsPageOpen(ZT_FrontEnd::kuPageMainMenu))
        rxN.ClearCarouselAutoScroll();
    rxN.RunFrameSequence();
    OpenNextPage();
}

void ZT_FrontEnd_State_In_Menus::OpenNextPage()
{
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    unsigned int uNext = ZT_FrontEnd::s_uNextMenu;
    // 0 means nothing waits. The wait page holds the next one back until it starts closing; the
    // close need not have finished.
    if (uNext == 0 ||
        (rxN.IsPageOpen(ZT_FrontEnd::kuPageOnlineWait) && !rxN.IsPageClosing(ZT_FrontEnd::kuPageOnlineWait)))
        return;
    if (ZT_FrontEnd::s_uRootMenu != 0)
    {
        // A root menu replaces the waiting page. It is cleared here when the link is down and
        // stays set while the link is up.
        uNext = ZT_FrontEnd::s_uRootMenu;
        if (!rxN.IsNetLinkConnected())
            ZT_FrontEnd::s_uRootMenu = 0;
    }
    // The lobby may have gone while the wait page was up, so the earlier choice is tested again.
    if (uNext == ZT_FrontEnd::kuPageAdversarialLobby && (!rxN.IsLobbySystemInitialised() || !rxN.LobbyExists()))
        uNext = ZT_FrontEnd::kuPageMainMenu;
    // Tested last, so a won co-op campaign level leads to the single-player page whatever was
    // chosen above.
    if (rxN.IsCoopCampaign() && rxN.LastLevelEndedSuccessfully())
        uNext = ZT_FrontEnd::kuPageSinglePlayer;
    rxN.OpenPage(uNext, 0);
    ZT_FrontEnd::s_uNextMenu = 0;
}

void ZT_FrontEnd_State_In_Menus::Exit()
{
    Platform_Exit();
    if (MenusN().IsLobbySystemInitialised() && !MenusN().LobbyAllowsReturnAfterGame())
        MenusN().ShutdownLobbySystem();
}

// ---- ACTIVE_ONLINE_MENU --------------------------------------------------------

void ZT_FrontEnd_State_Active_Online_Menu::Enter()
{
    Platform_Enter();
    MenusN().ResetLobbySystem();
    // While this is set, ShutdownNetworkUnlessExternal leaves the network up. An offline entry to
    // IN_MENUS clears it.
    ZT_Settings::s_bExternalNetwork = true;
    ZT_FrontEnd::HandleHardcodedMenuFlow();
}

void ZT_FrontEnd_State_Active_Online_Menu::Execute()
{
    Platform_Execute();
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    // Without a link, an error code of 200 or more still keeps the online menus; a lower one, such
    // as 0 or 199, sends the player back to the offline menus.
    if (rxN.IsNetLinkConnected() || rxN.GetNetLinkErrorCode() >= 200)
    {
        if (!m_bConfigurationApplied)
        {
            m_bConfigurationApplied = true;
            rxN.ApplyOnlineConfiguration();
        }
    }
    else
        ReturnToOfflineMenus();
    if (rxN.IsNetLinkConnected() && !rxN.IsLobbySystemInitialised())
        rxN.InitialiseLobbySystem();
    if (rxN.IsLobbySystemInitialised())
    {
        // 2 takes the lobby down, 1 asks for the in-game state and 0 changes nothing. The menus'
        // frame below runs in all three cases.
        int const iResult = rxN.UpdateLobbySystem();
        if (iResult == 2)
            rxN.ShutdownLobbySystem();
        else if (iResult == 1)
            ZT_Core::SetPendingGameState(ZT_Core::GetInGameState());
    }
    ZT_FrontEnd_State_In_Menus::ExecuteMenus();
}

void ZT_FrontEnd_State_Active_Online_Menu::Exit()
{
    Platform_Exit();
    if (MenusN().IsLobbySystemInitialised())
        MenusN().ShutdownLobbySystem();
}

// ---- Hard-coded flow and cutscenes -------------------------------------------------

void ZT_FrontEnd::HandleHardcodedMenuFlow()
{
    ZT_FrontEnd_Neighbours& rxN = MenusN();
    if (ZT_Core::IsToFrontEndFromInGame())
    {
        ZT_Core::SetToFrontEndFromInGame(false);
        if (!rxN.LobbyExists())
            rxN.SetMultiplayerEndGameState(10);
        // Dropped so that a root menu left from before the game cannot replace the page chosen
        // below when OpenNextPage runs.
        s_uRootMenu = 0;
    }
    bool const bAdversarial = rxN.IsAdversarialFrontEnd();
    unsigned int uPage = bAdversarial ? kuPageOfflineMultiplayer : kuPageSinglePlayer;
    // A pending request outranks an existing lobby: with both, the offline multiplayer page opens
    // and not the lobby's.
    if (rxN.IsSecondLobbyRequestPending())
        uPage = kuPageOfflineMultiplayer;
    else if (rxN.IsLobbySystemInitialised() && rxN.LobbyExists())
        uPage = bAdversarial ? kuPageAdversarialLobby : kuPageCoopLobby;
    if (!rxN.IsPageOpen(uPage))
    {
        rxN.OpenPage(uPage, 2);
        if (rxN.IsPageOpen(kuPageClosedByOnlineFlow))
            rxN.ClosePage(kuPageClosedByOnlineFlow);
    }
    if (!rxN.PageExists(uPage))
        return;
    // Offline multiplayer has its back page set each time. A lobby page keeps the link it has and
    // gets one when it has 0: the adversarial lobby then leads back to offline multiplayer, the
    // co-op lobby to single player.
    if (uPage == kuPageOfflineMultiplayer)
        rxN.SetBackPage(uPage, kuPageMainMenu);
    else if (rxN.GetBackPage(uPage) == 0)
        rxN.SetBackPage(uPage, uPage == kuPageAdversarialLobby ? kuPageOfflineMultiplayer : kuPageSinglePlayer);
}

void ZT_FrontEnd::HandleHardcodedCutscenes(unsigned int, unsigned int uToPage)
{
    char const* szCutscene = nullptr;
    switch (uToPage)
    {
    case kuPageOfflineMultiplayer:
    case kuPageSinglePlayer:
        szCutscene = "ingame-singleplayer";
        break;
    case kuPageCreateGameA:
    case kuPageCreateGameB:
        szCutscene = "pregame-creategame";
        break;
    case kuPageCoopLobby:
    case kuPageAdversarialLobby:
        szCutscene = "ingame-pregame";
        break;
    case kuPageMainMenu:
        // The flag is read before it is set, so the first visit to the main menu gets the start
        // cutscene and later ones the in-game one.
        szCutscene = s_bPlayedStartCutscene ? "ingame-mainmenu" : "start-mainmenu";
        s_bPlayedStartCutscene = true;
        break;
    default:
        return;
    }
    MenusN().ActivateCutscene(szCutscene);
}

// ---- Lobby events ------------------------------------------------------------------

void ZT_FrontEnd_Events::OnEnterLobby() { ZT_FrontEnd::HandleHardcodedMenuFlow(); }

void ZT_FrontEnd_Events::OnEnterActiveOnlineMenu() { ZT_FrontEnd::HandleHardcodedMenuFlow(); }

void ZT_FrontEnd_Events::OnLobbyTerminated()
{
    // The card closes before CloseLobbyOpenMainMenu reads the focus page, since that focus helps
    // decide whether the pages change.
    MenusN().ClosePage(ZT_FrontEnd::kuPagePlayerCard);
    MenusN().ResetLobbySelectedPlayers();
    CloseLobbyOpenMainMenu();
}

void ZT_FrontEnd_Events::OnMatchmakingInactive()
{
    // With a lobby still there, the end of matchmaking leaves the pages as they are.
    if (!MenusN().LobbyExists())
        CloseLobbyOpenMainMenu();
}
