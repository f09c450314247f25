/*
 * Finds widgets on menu pages and remembers them, hides or shows pages, and registers the console
 * commands and variables of the in-game menus. A lookup turns the page and widget identifiers into
 * name hashes, searches the page and passes the result to Store, which fills four parallel arrays
 * sharing one index. The first stored widget that has a page also hooks the menu system's
 * page-destroyed callback, so the entries of a dying page are emptied before they can dangle.
 * Hiding goes through one helper that takes a list of pages and sets a rendering flag on the
 * loaded ones.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_GameOver.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_GUIMenu_Root* ZT_FrontEnd_InGame::s_apxStoredWidgets[STORED_WIDGET_COUNT] = {};
Tolva_GUIMenu_Element_Base* ZT_FrontEnd_InGame::s_apxStoredElements[STORED_WIDGET_COUNT] = {};
Tolva_GUIMenu_Menu_Page const* ZT_FrontEnd_InGame::s_apxStoredWidgetPages[STORED_WIDGET_COUNT] = {};
bool ZT_FrontEnd_InGame::s_abWidgetLookedUp[STORED_WIDGET_COUNT] = {};
ZT_FrontEnd_InGame::MenuPageRequest ZT_FrontEnd_InGame::s_axPageRequests[kuMaxPageRequests] = {};

namespace ZT_FrontEnd_InGame_Local
{
namespace
{
bool Cmd_PopulateLevelName(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "Populates the name of the current level");
        return true;
    }
    ZT_FrontEnd_InGame_Neighbours const& rxNeighbours = ZT_FrontEnd_InGame_Neighbours::Get();
    // The name may be null, in which case nothing is printed and the command still answers true.
    if (wchar_t const* const wszName = rxNeighbours.GetLevelName(rxNeighbours.GetBaseMissionHash()))
        Tolva_CommandConsole::Printf(L"%ls", wszName);
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_InGame_Local

// -- Life cycle and console ---------------------------------------------------------------

void ZT_FrontEnd_InGame::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.PopulateLevelName", &ZT_FrontEnd_InGame_Local::Cmd_PopulateLevelName);
    ZT_HUD_Manager::AddCmdsAndVars();
    ZT_Actor_HUDHandlerParts::AddCmdsAndVars();
    ZT_Actor_HUDHandler::AddConsoleCmds();
    ZT_Actor_WeaponUpgradeInfoHandler::AddConsoleCmds();
    ZT_FrontEnd_InGame_Pause::AddCommands();
    ZT_FrontEnd_InGame_GameOver::AddCommands();
}

void ZT_FrontEnd_InGame::AddVariables()
{
    Tolva_CommandConsole::AddVar(L"Frontend.InGame.IsCampaignEndSequence", &s_bIsCampaignEndSequence);
    // The variable is bound to the address of the live flag, so it is made read-only to keep the
    // console from changing the pause state. AddVar can answer null, hence the test before the
    // pointer is used.
    if (Tolva_CommandConsole::VarBase* const pxVar = Tolva_CommandConsole::AddVar(L"Frontend.InGame.IsPauseMenuOpen", &s_bPauseMenuOpen))
        pxVar->m_bReadOnly = true;
    ZT_Actor_HUDHandler::AddConsoleVars();
    ZT_FrontEnd_InGame_Pause::AddVariables();
}

void ZT_FrontEnd_InGame::RemoveCommandsAndVariables()
{
    Tolva_CommandConsole::RemoveCmd(L"Frontend.InGame.PopulateLevelName");
    Tolva_CommandConsole::RemoveVar(L"Frontend.InGame.IsCampaignEndSequence");
    Tolva_CommandConsole::RemoveVar(L"Frontend.InGame.IsPauseMenuOpen");
    ZT_FrontEnd_InGame_Pause::RemoveCommandsAndVariables();
    ZT_FrontEnd_InGame_GameOver::RemoveCommands();
    ZT_HUD_Manager::RemoveCmdsAndVars();
}

// -- Lookups --------------------------------------------------------------------------------

unsigned int ZT_FrontEnd_InGame::LookUp(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool bOnlyIfOpen, bool bForceLookup)
{
    unsigned int const uWidget = static_cast<unsigned int>(eWidget);
    // Answers slot 0, which stays empty, so the callers in the header can index their arrays with
    // the result without another check. A negative identifier becomes a very large unsigned number
    // and is refused here too.
    if (uWidget == 0 || uWidget >= STORED_WIDGET_COUNT)
        return 0;
    // The flag also covers a search that found nothing: the null result is kept and the page is
    // not searched again until it is destroyed, the cache is cleared or a lookup is forced.
    if (s_abWidgetLookedUp[uWidget] && !bForceLookup)
        return uWidget;
    // The page table is indexed by the caller's identifier: one past it is
    // refused rather than read.
    if (static_cast<unsigned int>(ePage) >= GUIMENU_COUNT)
        return uWidget;
    unsigned int const uPage = s_auHashed_GUIMenuNames[ePage];
    // Leaving here stores nothing and does not mark the slot, so a later call tries again once the
    // page is open. On a forced lookup the earlier entry stays and is what the caller gets.
    if (bOnlyIfOpen && !Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage))
        return uWidget;
    Tolva_GUIMenu_Menu_Page* const pxPage = uPage ? Tolva_GUIMenu_System::GetMenuPageByID(uPage) : nullptr;
    if (!pxPage)
        return uWidget;
    // The search may answer null, and the cast also gives null for a widget that is not an
    // element. Such a widget is then answered by GetGUIMenuWidget but not by GetGUIMenuElement.
    Tolva_GUIMenu_Root* const pxWidget = pxPage->FindContainerObject(s_auStoredWidgetHashes[uWidget]);
    Store(eWidget, pxWidget, dynamic_cast<Tolva_GUIMenu_Element_Base*>(pxWidget), pxPage);
    return uWidget;
}

// Writes all four arrays together so that they always describe the same widget. The index is not
// checked here; the callers have already refused 0 and anything past the table.
void ZT_FrontEnd_InGame::Store(STORED_WIDGETS eWidget, Tolva_GUIMenu_Root* pxWidget, Tolva_GUIMenu_Element_Base* pxElement,
                               Tolva_GUIMenu_Menu_Page const* pxPage)
{
    s_apxStoredWidgets[eWidget] = pxWidget;
    s_apxStoredElements[eWidget] = pxElement;
    s_apxStoredWidgetPages[eWidget] = pxPage;
    s_abWidgetLookedUp[eWidget] = true;
    // Entries set by hand come with a null page, which no page destruction can match, so they do
    // not need the callback.
    if (pxPage)
        Tolva_GUIMenu_System::s_pfnMenuPageDestroyedCallback = &ZT_FrontEnd_InGame::ForgetStoredWidgetsOfPage;
}

// Empties each slot, including those set by hand, which ForgetStoredWidgetsOfPage leaves alone.
// The destroyed callback stays installed, which does no harm with nothing stored.
void ZT_FrontEnd_InGame::ClearStoredHUDWidgets()
{
    for (unsigned int u = 0; u < STORED_WIDGET_COUNT; ++u)
    {
        s_apxStoredWidgets[u] = nullptr;
        s_apxStoredElements[u] = nullptr;
        s_apxStoredWidgetPages[u] = nullptr;
        s_abWidgetLookedUp[u] = false;
    }
}

void ZT_FrontEnd_InGame::ForgetStoredWidgetsOfPage(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    // A null page would match each empty or hand-set slot below and wipe entries that belong to no
    // page.
    if (!pxPage)
        return;
    for (unsigned int u = 0; u < STORED_WIDGET_COUNT; ++u)
        if (s_apxStoredWidgetPages[u] == pxPage)
        {
            s_apxStoredWidgets[u] = nullptr;
            s_apxStoredElements[u] = nullptr;
            s_apxStoredWidgetPages[u] = nullptr;
            // With the flag down, the next request searches again, so a page that is loaded anew
            // gets its widgets cached afresh.
            s_abWidgetLookedUp[u] = false;
        }
}

void ZT_FrontEnd_InGame::SetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID, Tolva_GUIMenu_Element_Base* pxElement)
{
    if (static_cast<unsigned int>(eWidget) == 0 || static_cast<unsigned int>(eWidget) >= STORED_WIDGET_COUNT)
        return;
    // The null page means this entry outlives its page in the cache, so whoever sets it must clear
    // or replace it before the element is freed.
    Store(eWidget, pxElement, pxElement, nullptr);
}

void ZT_FrontEnd_InGame::SetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID, Tolva_GUIMenu_Root* pxWidget)
{
    if (static_cast<unsigned int>(eWidget) == 0 || static_cast<unsigned int>(eWidget) >= STORED_WIDGET_COUNT)
        return;
    Store(eWidget, pxWidget, dynamic_cast<Tolva_GUIMenu_Element_Base*>(pxWidget), nullptr);
}

// -- Hiding ----------------------------------------------------------------------------------

void ZT_FrontEnd_InGame::SetPagesHidden(GUIMENU_ID const* peIDs, unsigned int uCount, bool bHidden)
{
    // A page that is not loaded is skipped, and the wish to hide it is not remembered: if it loads
    // later, the call has to be made again.
    for (unsigned int u = 0; u < uCount; ++u)
        if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(GetMenuPageHash(peIDs[u])))
            pxPage->SetRenderingDisabledFlag(bHidden, true);
}

bool ZT_FrontEnd_InGame::GetPageRenderingDisabled(unsigned int uID, bool& rbDisabled)
{
    if (uID >= GUIMENU_COUNT)
        return false;
    Tolva_GUIMenu_Menu_Page const* const pxPage =
        Tolva_GUIMenu_System::GetMenuPageByID(GetMenuPageHash(static_cast<GUIMENU_ID>(uID)));
    // The output is left untouched on failure, so callers must look at the result before they read
    // it.
    if (!pxPage)
        return false;
    rbDisabled = (pxPage->GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled) != 0;
    return true;
}

void ZT_FrontEnd_InGame::SetPageRenderingDisabled(unsigned int uID, bool bDisabled)
{
    if (uID >= GUIMENU_COUNT)
        return;
    GUIMENU_ID const eID = static_cast<GUIMENU_ID>(uID);
    // The single identifier is passed as an array of one, which keeps the null check in
    // SetPagesHidden.
    SetPagesHidden(&eID, 1, bDisabled);
}

void ZT_FrontEnd_InGame::SetHUDScreenHidden(bool bHidden)
{
    static constexpr GUIMENU_ID kaeIDs[] = {GUIMENU_HUD, GUIMENU_OVERLAY_COMMON, GUIMENU_TAG_MARKERS};
    // The count is written by hand and must follow the array, since a larger one would read past
    // its end.
    SetPagesHidden(kaeIDs, 3, bHidden);
}

void ZT_FrontEnd_InGame::SetScopeScreenHidden(bool bHidden)
{
    static constexpr GUIMENU_ID kaeIDs[] = {GUIMENU_SCOPE, GUIMENU_SCOPE_COMPANION};
    SetPagesHidden(kaeIDs, 2, bHidden);
}

void ZT_FrontEnd_InGame::SetBinocularsScreenHidden(bool bHidden)
{
    static constexpr GUIMENU_ID keID = GUIMENU_BINOCULARS;
    SetPagesHidden(&keID, 1, bHidden);
}

void ZT_FrontEnd_InGame::SetRadialScreenHidden(bool bHidden)
{
    static constexpr GUIMENU_ID keID = GUIMENU_RADIAL;
    SetPagesHidden(&keID, 1, bHidden);
}

void ZT_FrontEnd_InGame::Test_Reset()
{
    ClearStoredHUDWidgets();
    ClearPageRequests();
    ClearPauseMenuState();
    s_eCurrentPauseMenuID = GUIMENU_PAUSE;
    s_fLastMapRequest = 0.0f;
    s_bIsCampaignEndSequence = false;
}
