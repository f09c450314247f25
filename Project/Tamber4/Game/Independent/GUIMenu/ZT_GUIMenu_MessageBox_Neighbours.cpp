/*
 * Gives the message boxes one replaceable object through which they reach the clocks, texts, menu
 * pages, loader and core state. Callers go through Get, which returns the installed object or else
 * a built-in default, and the virtual methods forward to the engine's and the game's static
 * systems. Page hash 0 stands for no page and is turned away before the page systems are asked.
 * Most answers are read afresh from those systems; the only state held here is the installed
 * pointer.
 */
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

namespace ZT_GUIMenu_MessageBox_Neighbours_Local
{
namespace
{
// Not owned: whoever installs an object must keep it alive until another Set replaces it. Null
// selects the default.
ZT_GUIMenu_MessageBox_Neighbours* g_pxNeighbours = nullptr;
} // namespace
} // namespace ZT_GUIMenu_MessageBox_Neighbours_Local

// The default is built on the first call, even if another object is installed. The choice is made
// anew on each call, so a reference kept from before a Set still leads to the earlier object.
ZT_GUIMenu_MessageBox_Neighbours& ZT_GUIMenu_MessageBox_Neighbours::Get()
{
    static ZT_GUIMenu_MessageBox_Neighbours s_xDefault;
    return ZT_GUIMenu_MessageBox_Neighbours_Local::g_pxNeighbours ? *ZT_GUIMenu_MessageBox_Neighbours_Local::g_pxNeighbours : s_xDefault;
}

void ZT_GUIMenu_MessageBox_Neighbours::Set(ZT_GUIMenu_MessageBox_Neighbours* pxNeighbours) { ZT_GUIMenu_MessageBox_Neighbours_Local::g_pxNeighbours = pxNeighbours; }

unsigned int ZT_GUIMenu_MessageBox_Neighbours::GetMilliseconds() const { return Tolva_Timers::GetMSecsSinceStart_Continuous(); }

float ZT_GUIMenu_MessageBox_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }

float ZT_GUIMenu_MessageBox_Neighbours::GetServerAbsoluteTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }

wchar_t const* ZT_GUIMenu_MessageBox_Neighbours::FindText(unsigned int uPage, unsigned int uText) const
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText)
                                                                   : nullptr;
}

bool ZT_GUIMenu_MessageBox_Neighbours::IsMessageBoxPageLoaded() const
{
    return Tolva_GUIMenu_MessageBox_System::IsMessageBoxPageLoaded();
}

bool ZT_GUIMenu_MessageBox_Neighbours::DoesPageExist(unsigned int uPage) const
{
    // The zero test short-circuits, so the page system is not asked about hash 0.
    return uPage != 0 && Tolva_GUIMenu_Page_Neighbours::Get().DoesPageExist(uPage);
}

unsigned int ZT_GUIMenu_MessageBox_Neighbours::GetPageBeforeMessageBox() const
{
    return Tolva_GUIMenu_MessageBox_System::GetState().uLastOpenedMenuHash;
}

void ZT_GUIMenu_MessageBox_Neighbours::BackOutPage(unsigned int uPage)
{
    if (uPage != 0)
        Tolva_GUIMenu_Page_Neighbours::Get().BackOut(uPage, false, true);
}

bool ZT_GUIMenu_MessageBox_Neighbours::OpenPageDirect(unsigned int uPage)
{
    return uPage != 0 && Tolva_GUIMenu_System::OpenMenuPage(uPage, true, true);
}

void ZT_GUIMenu_MessageBox_Neighbours::CloseAllMenuPages() { Tolva_GUIMenu_System::CloseAllMenuPages(false); }

void ZT_GUIMenu_MessageBox_Neighbours::OpenPageOverPrevious(unsigned int uTarget, unsigned int uPrevious)
{
    // Both steps are virtual calls, so an installed object's overrides take part here too. The
    // result of opening is ignored; the lookup below decides whether to go on.
    OpenPageDirect(uTarget);
    CloseAllMenuPages();
    Tolva_GUIMenu_Menu_Page* const pxTarget = Tolva_GUIMenu_System::GetMenuPageByID(uTarget);
    Tolva_GUIMenu_Menu_Page* const pxPrevious = Tolva_GUIMenu_System::GetMenuPageByID(uPrevious);
    // With either page missing, nothing is deferred and no back page is set, but the closing of
    // all pages has already been asked for.
    if (!pxTarget || !pxPrevious)
        return;
    Tolva_GUIMenu_System::DeferOpeningMenuPage(pxTarget, pxPrevious, false);
    Tolva_GUIMenu_Page_Neighbours::Get().SetBackMenuHash(*pxTarget, uPrevious, 0);
}

bool ZT_GUIMenu_MessageBox_Neighbours::IsLoaderComplete() const { return Tolva_AsyncLoader::IsComplete(); }

// False when nothing has the focus, without asking whether page 0 is closing.
bool ZT_GUIMenu_MessageBox_Neighbours::IsFocusedPageSteady() const
{
    Tolva_GUIMenu_Page_Neighbours const& rxPages = Tolva_GUIMenu_Page_Neighbours::Get();
    unsigned int const uFocused = rxPages.GetFocusedPage();
    return uFocused != 0 && !rxPages.IsPageClosing(uFocused);
}

// Looks at the current state only, so it stays false while the front end is merely pending.
bool ZT_GUIMenu_MessageBox_Neighbours::IsFrontEndCoreState() const
{
    return ZT_Core::GetGameState() == ZT_Core::GetFrontEndState();
}

unsigned int ZT_GUIMenu_MessageBox_Neighbours::GetNetlinkError() const { return Tolva_NetLinkManager::GetError(); }

bool ZT_GUIMenu_MessageBox_Neighbours::IsDisplayRevert(Action pfnAction) const
{
    return ZT_FrontEnd_Options_Display::IsRevertAction(pfnAction);
}
