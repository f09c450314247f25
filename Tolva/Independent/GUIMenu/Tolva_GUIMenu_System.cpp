/*
 * Runs the menu system: it keeps the registry of loaded pages, starts and stops the subsystems the
 * menus use, and drives their per-frame step. Pages sit without gaps in one array, with a usage
 * byte per slot and a table from page id to index; adding or removing a page must keep these in
 * step under g_xMenuPagesMutex. Repeated loads of a page share it through a load count, and
 * DestroyMenuPage deletes it when that count reaches 0 or when forced. Methods call one another
 * with the mutex held, so it has to let the same thread take it again.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_ValueHashTable.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

Tolva_ControlMap* Tolva_GUIMenu_System::s_pxMenuControlMaps = nullptr;

namespace
{
// The map holds plain pointers and owns nothing. An object has to be registered as null, or
// ForgetPages called, before it is deleted; otherwise the lookup would return a dead pointer.
std::map<std::pair<unsigned int, unsigned int>, Tolva_GUIMenu_Root*>& Objects()
{
    static std::map<std::pair<unsigned int, unsigned int>, Tolva_GUIMenu_Root*> ls_xObjects;
    return ls_xObjects;
}

std::set<unsigned int>& OpenPages()
{
    static std::set<unsigned int> ls_xOpen;
    return ls_xOpen;
}
} // namespace

// A registered object wins over one the page itself contains; the page is searched only when the
// pair is not in the map. An unknown page gives null.
Tolva_GUIMenu_Root* Tolva_GUIMenu_System::FindRootObjectOnMenuPage(unsigned int uPageHash, unsigned int uItemHash)
{
    auto const it = Objects().find({uPageHash, uItemHash});
    if (it != Objects().end())
        return it->second;
    Tolva_GUIMenu_Menu_Page const* pxPage = GetMenuPageByID(uPageHash);
    return pxPage ? pxPage->FindContainerItemByLocalNameHash(uItemHash, true) : nullptr;
}

// Either source is enough, so taking a page out of the set with SetMenuPageOpen does not make this
// false while IsMenuPageOpenByID still reports it open.
bool Tolva_GUIMenu_System::IsMenuPageOpen(unsigned int uPageHash)
{
    return OpenPages().count(uPageHash) != 0 || IsMenuPageOpenByID(uPageHash);
}

void Tolva_GUIMenu_System::RegisterRootObject(unsigned int uPageHash, unsigned int uItemHash,
                                              Tolva_GUIMenu_Root* pxObject)
{
    if (pxObject)
        Objects()[{uPageHash, uItemHash}] = pxObject;
    else
        Objects().erase({uPageHash, uItemHash});
}

void Tolva_GUIMenu_System::SetMenuPageOpen(unsigned int uPageHash, bool bOpen)
{
    if (bOpen)
        OpenPages().insert(uPageHash);
    else
        OpenPages().erase(uPageHash);
}

void Tolva_GUIMenu_System::ForgetPages()
{
    Objects().clear();
    OpenPages().clear();
}

bool Tolva_GUIMenu_System::RegisterControlEntry(unsigned int uMapIndex, unsigned int uMenuControl, unsigned int uKey,
                                                unsigned int uHoldType, char const*)
{
    if (!s_pxMenuControlMaps || uMapIndex >= Platform_GetNumControlMaps())
        return false;
    return s_pxMenuControlMaps[uMapIndex].AddKeyMapping(uMenuControl, uKey, uHoldType, 0.0f, 1.0f);
}

void Tolva_GUIMenu_System::Initialise()
{
    Tolva_GUIMenu_Animator_Storage::Initialise();
    Tolva_GUIMenu_Audio::Initialise();
    if (s_bLoadGenericAudioDataDuringInitialisation)
        LoadGenericAudioData();
    InitSoundEntries();
    Reset();
    ClearLocalVariables();
    Tolva_GUIMenu_FMV_System::Initialise();
    Platform_InitInputMappings();
    Platform_InitGUIRenderToTexture();
    // The manager is given the address of each map, so the array has to stay where it is until
    // Shutdown has removed them.
    for (unsigned int uMap = 0; s_pxMenuControlMaps && uMap < Platform_GetNumControlMaps(); ++uMap)
        Tolva_PriorityControlManager::AddControlMap(0x60000000u, true, &s_pxMenuControlMaps[uMap]);
    AddConsoleCmdsAndVars();
    ResetFastWidgetLookUpTree();
    if (s_pfnProjectPostInitialiseCallback)
        s_pfnProjectPostInitialiseCallback();
    s_bInitialised = true;
    // A negative size is raised to 0 before the cast, as -1 would become 4294967295. Old and
    // current size start equal.
    s_uViewportWidth = s_uOldViewportWidth = static_cast<unsigned int>(std::max(Tolva_Viewport::GetWidth(), 0));
    s_uViewportHeight = s_uOldViewportHeight = static_cast<unsigned int>(std::max(Tolva_Viewport::GetHeight(), 0));
    s_bRenderingMultithreaded = false;
    Platform_InitialiseRenderToTargetMultithreaded();
    Tolva_GUIMenu_MessageBox_System::Initialise();
    InstallLoadingScreenHooks();
}

bool Tolva_GUIMenu_System::LoadGenericAudioData()
{
    if (Tolva_ChunkLoading_System::LoadTolvaFile(GetGenericAudioDataPath()))
        return true;
    Tolva_CommandConsole::Printf("Menu sounds: \"%s\" could not be read; the menus have no sounds of their own", GetGenericAudioDataPath());
    return false;
}

void Tolva_GUIMenu_System::SetProjectCallbacks(void (*pfnPostInitialise)(), void (*pfnPreReset)(), void (*pfnPreShutdown)())
{
    s_pfnProjectPostInitialiseCallback = pfnPostInitialise;
    s_pfnProjectPreResetCallback = pfnPreReset;
    s_pfnProjectPreShutdownCallback = pfnPreShutdown;
}

void Tolva_GUIMenu_System::InstallLoadingScreenHooks()
{
    Tolva_AsyncLoader::LoadingScreenHooks xHooks;
    xHooks.pfnPageExists = [](unsigned int uPage) { return DoesMenuPageExist(uPage); };
    xHooks.pfnOpenPage = [](unsigned int uPage) { return OpenMenuPage(uPage, true, false); };
    xHooks.pfnIsPageOpen = [](unsigned int uPage) { return IsMenuPageOpenByID(uPage); };
    xHooks.pfnIsPageClosing = [](unsigned int uPage) { return IsMenuPageClosingByID(uPage); };
    xHooks.pfnClosePage = [](unsigned int uPage) { CloseMenuPage(uPage, false); };
    // Not forced, so a page loaded twice only loses one load here and stays. An unknown id gives a
    // null page, which DestroyMenuPage turns down.
    xHooks.pfnDestroyPage = [](unsigned int uPage) { DestroyMenuPage(GetMenuPageByID(uPage), false); };
    xHooks.pfnGetNumPages = [] { return GetMenuPageCount(); };
    xHooks.pfnGetPageID = [](unsigned int uIndex) {
        Tolva_GUIMenu_Menu_Page const* const pxPage = GetMenuPageByIndex(uIndex);
        return pxPage ? pxPage->GetPageID() : 0u;
    };
    xHooks.pfnUpdate = [] { Update(true); };
    xHooks.pfnRender = [] { Render(); };
    Tolva_AsyncLoader::SetLoadingScreenHooks(xHooks);
}

// The project callback comes first, while pages and subsystems are still up. The loader's hooks
// are emptied next, before the pages and subsystems they reach are torn down.
void Tolva_GUIMenu_System::Shutdown()
{
    if (s_pfnProjectPreShutdownCallback)
        s_pfnProjectPreShutdownCallback();
    Tolva_AsyncLoader::SetLoadingScreenHooks({});
    Platform_ShutdownRenderToTargetMultithreaded();
    Tolva_GUIMenu_MessageBox_System::Shutdown();
    Tolva_GUIMenu_FMV_System::Shutdown();
    ResetFastWidgetLookUpTree();
    ShutdownPageLists();
    ReleaseAllMenuPages();
    // The maps leave the manager before Platform_ShutdownInputMappings runs, while the array they
    // are addressed in is still in place.
    for (unsigned int uMap = 0; s_pxMenuControlMaps && uMap < Platform_GetNumControlMaps(); ++uMap)
        Tolva_PriorityControlManager::RemoveControlMap(&s_pxMenuControlMaps[uMap]);
    Platform_ShutdownInputMappings();
    Platform_ShutdownGUIRenderToTexture();
    Tolva_GUIMenu_Animator_Storage::Shutdown();
    Tolva_GUIMenu_Audio::ClearLocalVariables();
    DestroyRenderTarget();
    ResetSoundEntries();
    s_bInitialised = false;
}

// Atomic because GetMenuPageByIndex, ShouldPause and FindRootObjectByID read it without taking the
// mutex.
std::atomic<unsigned int> Tolva_GUIMenu_System::s_uMenuPageCount{0};
Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::s_apxMenuPages[kuMaxMenuPages] = {};

void Tolva_GUIMenu_System::Reset()
{
    Tolva_GUIMenu_MessageBox_System::CloseAllMessageBoxes();
    Tolva_GUIMenu_FMV_System::Reset();
    // Called before the page lists are reset and the pages released, so the project can still
    // reach the pages to let go of what it holds on them.
    if (s_pfnProjectPreResetCallback)
        s_pfnProjectPreResetCallback();
    // No page is left to hold this frame's input.
    s_uPageHandlingInput = 0;
    ResetPageLists();
    ReleaseAllMenuPages();
    Tolva_GUIMenu_Animator_Storage::Reset();
    ResetFastWidgetLookUpTree();
    DestroyRenderTarget();
    ClearNeedToUseRenderTarget();
    ResetSoundEntries();
}

void Tolva_GUIMenu_System::Update(bool bNoRenderThreadQuery)
{
    UpdateRenderTargetState(bNoRenderThreadQuery, false);
    Tolva_GUIMenu_MessageBox_System::Update();
    Tolva_GUIMenu_Cutscenes::Update();
    UpdateSoundEntries();
    Tolva_GUIMenu_FMV_System::Update();
    // The input holder and the back permission are both set before UpdateFromList, so pages
    // updated there see this frame's values. With no focused page, going back is not allowed.
    s_uPageHandlingInput = 0;
    Tolva_GUIMenu_Menu_Page* const pxFocused = GetFocusedMenu();
    GetConsoleVars().bAllowBack =
        pxFocused && (Tolva_GUIMenu_Page_Neighbours::Get().GetMenuPageFlags(*pxFocused) & kuPageFlagCanBackOut);
    // The pages in the list update themselves (their conditions, modifiers
    // and animators); pages that are only loaded wait until they open.
    UpdateFromList(ReadMenuControls());
    FinishMenuInputStep();
    Tolva_GUIMenu_Animator_Sequence::Update();
    UpdateRenderTargetState(bNoRenderThreadQuery, true);
}

namespace
{
// Page id -> registry index.
Tolva_ValueHashTable g_xMenuPagesIndexLookup;
// Held over the id table and the registry's adds and removals.
Tolva_Mutex g_xMenuPagesMutex;
} // namespace

// Indexed like s_apxMenuPages: a page that moves to another slot has to take its byte along.
unsigned char Tolva_GUIMenu_System::s_aucMenuPageUsageFlags[kuMaxMenuPages] = {};

// When a page with the same name hash is registered already, pxPage is not stored: the held page's
// load count goes up and the result is false, so pxPage stays with the caller. A null page or a
// full registry also gives false.
bool Tolva_GUIMenu_System::AddToMenuList(Tolva_GUIMenu_Menu_Page* pxPage)
{
    if (!pxPage)
        return false;
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    if (s_uMenuPageCount >= kuMaxMenuPages)
        return false;
    int const iExisting = FindExistingMenuPage(pxPage->GetNameHash());
    bool const bAdded = iExisting < 0;
    unsigned int const uIndex = bAdded ? s_uMenuPageCount.load() : static_cast<unsigned int>(iExisting);
    Tolva_GUIMenu_Menu_Page& rxPage = bAdded ? *pxPage : *s_apxMenuPages[uIndex];
    if (bAdded)
    {
        pxPage->m_uLoadCount = 1;
        s_apxMenuPages[uIndex] = pxPage;
    }
    else
        ++rxPage.m_uLoadCount;
    // The flags come from the page held in the slot, not from a duplicate passed in. The bit is
    // only set here, never cleared, and for a new page this happens before the count makes the
    // slot visible.
    if (Tolva_GUIMenu_Page_Neighbours::Get().GetMenuPageFlags(rxPage) & kuPageFlagDataPage)
        s_aucMenuPageUsageFlags[uIndex] |= kucUsageCodeDriven;
    if (bAdded)
    {
        g_xMenuPagesIndexLookup.Set(pxPage->GetPageID(), uIndex);
        // Published last: a reader that sees the count sees the slot filled.
        s_uMenuPageCount.store(uIndex + 1);
    }
    return bAdded;
}

namespace
{
// The registry index of the page itself (its id may have changed since it
// was registered); -1 when it is not registered.
int IndexOfMenuPage(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    if (!pxPage)
        return -1;
    // The id lookup is a shortcut. It can miss or find a different page with the same id, so the
    // pointer itself is compared, and failing that all slots are walked.
    int const iIndex = Tolva_GUIMenu_System::GetMenuPageIndex(pxPage->GetPageID());
    if (iIndex >= 0 && Tolva_GUIMenu_System::GetMenuPageByIndex(static_cast<unsigned int>(iIndex)) == pxPage)
        return iIndex;
    for (unsigned int u = 0; u < Tolva_GUIMenu_System::GetMenuPageCount(); ++u)
        if (Tolva_GUIMenu_System::GetMenuPageByIndex(u) == pxPage)
            return static_cast<int>(u);
    return -1;
}
} // namespace

// Takes the page out without deleting it, and shifts the later ones down to close the gap: with 4
// pages and index 1 removed, 2 moves to 1, 3 moves to 2 and slot 3 is cleared.
bool Tolva_GUIMenu_System::RemoveFromMenuList(Tolva_GUIMenu_Menu_Page* pxPage)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    int const iIndex = IndexOfMenuPage(pxPage);
    if (iIndex < 0)
        return false;
    unsigned int uMapped = 0;
    // The table entry goes only if it points at this slot, since another page with the same id may
    // be the one it leads to.
    if (g_xMenuPagesIndexLookup.Find(pxPage->GetPageID(), uMapped) && uMapped == static_cast<unsigned int>(iIndex))
        g_xMenuPagesIndexLookup.Remove(pxPage->GetPageID());
    for (unsigned int v = static_cast<unsigned int>(iIndex) + 1; v < s_uMenuPageCount; ++v)
    {
        s_apxMenuPages[v - 1] = s_apxMenuPages[v];
        s_aucMenuPageUsageFlags[v - 1] = s_aucMenuPageUsageFlags[v];
        // Each moved page is entered again under its new index, or its id would lead one slot too
        // far.
        g_xMenuPagesIndexLookup.Set(s_apxMenuPages[v - 1]->GetPageID(), v - 1);
    }
    // Once lowered, the count is the index of the vacated last slot. Its usage byte has to be
    // zeroed, because AddToMenuList only adds bits to what it finds there.
    --s_uMenuPageCount;
    s_apxMenuPages[s_uMenuPageCount] = nullptr;
    s_aucMenuPageUsageFlags[s_uMenuPageCount] = 0;
    return true;
}

// Gives up one load of the page. With a load count of 2 it drops to 1 and, unless forced, the page
// stays and the result is false; the next call deletes it. A count of 0 is not lowered further. An
// unregistered page gives false as well.
bool Tolva_GUIMenu_System::DestroyMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, bool bForce)
{
    unsigned int uFocused = 0;
    {
        // The loader raises load counts under the lock: the count is
        // lowered, and the page leaves the registry at 0, with no load
        // coming between.
        Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
        if (IndexOfMenuPage(pxPage) < 0)
            return false;
        if (pxPage->m_uLoadCount)
            --pxPage->m_uLoadCount;
        if (pxPage->m_uLoadCount && !bForce)
            return false;
        uFocused = GetFocusedMenuHashID();
        ForgetPageEntries(pxPage);
        RemoveFromMenuList(pxPage);
    }
    // Runs outside the lock, after the page has left the registry but before it is deleted, so the
    // callback can read the page but not find it there.
    if (s_pfnMenuPageDestroyedCallback)
        s_pfnMenuPageDestroyedCallback(pxPage);
    Tolva_ControlMapping_CursorPosition::ForgetItemsUnder(pxPage);
    delete pxPage;
    // Removal may have shifted the focused page, so its index is looked up again from the id saved
    // earlier. If the deleted page had the focus, its id is no longer found and the result is -1.
    s_iSelectedMenuIndex = uFocused ? GetMenuPageIndex(uFocused) : -1;
    return true;
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetMenuPageByID(unsigned int uID)
{
    int const iIndex = GetMenuPageIndex(uID);
    return iIndex < 0 ? nullptr : s_apxMenuPages[iIndex];
}

// A table hit counts only if the page in that slot still has the id. If a page registered as 10
// now calls itself 20, a lookup of 10 hits its slot but fails the check, and a lookup of 20 finds
// it in the walk over the slots.
int Tolva_GUIMenu_System::GetMenuPageIndex(unsigned int uID)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    unsigned int uIndex = 0;
    if (g_xMenuPagesIndexLookup.Find(uID, uIndex) && uIndex < s_uMenuPageCount && s_apxMenuPages[uIndex]->GetPageID() == uID)
        return static_cast<int>(uIndex);
    // A page whose id changed after it was registered.
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        if (s_apxMenuPages[u]->GetPageID() == uID)
            return static_cast<int>(u);
    return -1;
}

bool Tolva_GUIMenu_System::DoesMenuPageExist(unsigned int uID) { return GetMenuPageIndex(uID) >= 0; }

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetMenuPageByIndex(unsigned int uIndex)
{
    return uIndex < s_uMenuPageCount ? s_apxMenuPages[uIndex] : nullptr;
}

// The lookup and the raise share one lock, so DestroyMenuPage cannot delete the page between them.
// Each raise needs one more DestroyMenuPage call before the page goes.
bool Tolva_GUIMenu_System::RaiseLoadCount(unsigned int uID)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    Tolva_GUIMenu_Menu_Page* const pxPage = GetMenuPageByID(uID);
    if (!pxPage)
        return false;
    ++pxPage->m_uLoadCount;
    return true;
}

// The usage bytes: the loader sets the code-driven bit of a data page it
// registers, under the lock, so they are read and written under it.
bool Tolva_GUIMenu_System::IsMenuPageActive(unsigned int uIndex)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    return uIndex < s_uMenuPageCount && (s_aucMenuPageUsageFlags[uIndex] & kucUsageActive);
}

bool Tolva_GUIMenu_System::IsMenuPageCodeDriven(unsigned int uIndex)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    return uIndex < s_uMenuPageCount && (s_aucMenuPageUsageFlags[uIndex] & kucUsageCodeDriven);
}

bool Tolva_GUIMenu_System::IsMenuPageHashActive(unsigned int uID)
{
    int const iIndex = GetMenuPageIndex(uID);
    return iIndex >= 0 && IsMenuPageActive(static_cast<unsigned int>(iIndex));
}

void Tolva_GUIMenu_System::SetMenuPageActive(unsigned int uIndex, bool bActive)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    if (uIndex >= s_uMenuPageCount)
        return;
    s_aucMenuPageUsageFlags[uIndex] = static_cast<unsigned char>(
        bActive ? s_aucMenuPageUsageFlags[uIndex] | kucUsageActive : s_aucMenuPageUsageFlags[uIndex] & ~kucUsageActive);
}

void Tolva_GUIMenu_System::FlagMenuPageAsCodeDriven(unsigned int uIndex, bool bCodeDriven)
{
    Tolva_ScopedMutex const xLock(g_xMenuPagesMutex);
    if (uIndex >= s_uMenuPageCount)
        return;
    s_aucMenuPageUsageFlags[uIndex] = static_cast<unsigned char>(bCodeDriven ? s_aucMenuPageUsageFlags[uIndex] | kucUsageCodeDriven
                                                                             : s_aucMenuPageUsageFlags[uIndex] & ~kucUsageCodeDriven);
}

void Tolva_GUIMenu_System::FlagMenuPageAsCodeDrivenByID(unsigned int uID, bool bCodeDriven)
{
    int const iIndex = GetMenuPageIndex(uID);
    if (iIndex >= 0)
        FlagMenuPageAsCodeDriven(static_cast<unsigned int>(iIndex), bCodeDriven);
}

// One active page with page flag 0x40 is enough; a page that is loaded but not active does not
// count.
bool Tolva_GUIMenu_System::ShouldPause()
{
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        if (IsMenuPageActive(u) && (Tolva_GUIMenu_Page_Neighbours::Get().GetMenuPageFlags(*s_apxMenuPages[u]) & 0x40u))
            return true;
    return false;
}

// Tests each page before its contents, in registry order, and the first hit wins.
Tolva_GUIMenu_Root* Tolva_GUIMenu_System::FindRootObjectByID(unsigned int uID)
{
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
    {
        if (s_apxMenuPages[u]->GetID() == uID)
            return s_apxMenuPages[u];
        if (Tolva_GUIMenu_Root* pxFound = s_apxMenuPages[u]->FindContainerObject(uID))
            return pxFound;
    }
    return nullptr;
}

// Goes from the newest slot back, so the latest of several equal names is found. Testing before
// lowering keeps the unsigned index from wrapping: a count of 3 visits 2, 1 and 0, and a count of
// 0 visits nothing.
int Tolva_GUIMenu_System::FindExistingMenuPage(unsigned int uNameHash)
{
    for (unsigned int u = s_uMenuPageCount; u-- > 0;)
        if (s_apxMenuPages[u]->GetNameHash() == uNameHash)
            return static_cast<int>(u);
    return -1;
}

// A text page that is already in memory gives true at once, whatever language was asked for, and
// leaves iLanguageCurrent alone. A language of 0 or below stands for the current one.
bool Tolva_GUIMenu_System::LoadMenuText(char const* szPageName, unsigned int uTextPageID, int iLanguage, bool)
{
    unsigned int const uLanguage =
        iLanguage <= 0 ? Tolva_LocalisedText::GetCurrentLanguage() : static_cast<unsigned int>(iLanguage);
    if (Tolva_HashedLocalisedText::GetPage(uTextPageID))
        return true;
    // A page name is a plain file name: one that could lead out of the
    // Text folder (separators, "..", a drive) is refused.
    std::string const xName = szPageName ? szPageName : "";
    if (xName.empty() || xName.find_first_of("/\\:") != std::string::npos || xName.find("..") != std::string::npos)
    {
        Tolva_CommandConsole::Printf("Menu text \"%s\": not a plain page name; not loaded", xName.c_str());
        return false;
    }
    char acPath[256];
    // The result is the length the whole path would have: 255 characters fit with the terminator,
    // 256 do not.
    int const iLength = std::snprintf(acPath, sizeof acPath, "Text\\%s.tlx_%s", xName.c_str(),
                                      Tolva_LocalisedText::GetTwoCharCodeForLang(static_cast<Tolva_LocalisedText_Language>(uLanguage)));
    // A cut name would name another file.
    if (iLength < 0 || iLength >= static_cast<int>(sizeof acPath))
        return false;
    if (!Tolva_ChunkLoading_System::LoadTolvaFile(acPath))
        return false;
    GetConsoleVars().iLanguageCurrent = static_cast<int>(uLanguage);
    return true;
}
