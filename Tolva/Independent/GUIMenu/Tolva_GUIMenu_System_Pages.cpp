// The menu system's render/update list: the entries of the pages that are
// open or shown as layers, opening, closing, deferring, the focus, the
// pages' update and their drawing.
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <memory>
#include <vector>

float Tolva_GUIMenu_System::s_fMenuSystemSpeed = 1.0f;
bool Tolva_GUIMenu_System::s_bGUIMenuInputEnabled = true;
// Runs in OpenMenuPageOnWidget before the data page and widget checks, so a call tells of a
// request to open, not of a page that did open.
void (*Tolva_GUIMenu_System::s_pfnMenuPageOpenCallback)(unsigned int, unsigned int) = nullptr;
void (*Tolva_GUIMenu_System::s_pfnMenuPageDestroyedCallback)(Tolva_GUIMenu_Menu_Page const*) = nullptr;

namespace
{
using Entry = Tolva_GUIMenu_System::RenderUpdateEntry;
using Page = Tolva_GUIMenu_Menu_Page;

// Entries come from blocks of 30 that stay until the pool is destroyed.
class MenuEntryPool
{
public:
    // The free list works as a stack. When it runs dry a whole block is added, pushed from the
    // last element to the first, so element 0 is handed out first. An entry is reset here and not
    // in Give, so a returned one keeps its old values until it is taken again.
    Entry* Take()
    {
        if (m_xFree.empty())
        {
            m_xBlocks.push_back(std::make_unique<Entry[]>(Tolva_GUIMenu_System::kuEntriesPerPoolBlock));
            for (unsigned int u = Tolva_GUIMenu_System::kuEntriesPerPoolBlock; u-- > 0;)
                m_xFree.push_back(&m_xBlocks.back()[u]);
        }
        Entry* const pxEntry = m_xFree.back();
        m_xFree.pop_back();
        *pxEntry = Entry();
        return pxEntry;
    }
    // The caller must have dropped the entry from the list, or be about to, and must give it only
    // once: a second Give would let two pages share one entry.
    void Give(Entry* pxEntry) { m_xFree.push_back(pxEntry); }
    unsigned int GetCapacity() const
    {
        return static_cast<unsigned int>(m_xBlocks.size()) * Tolva_GUIMenu_System::kuEntriesPerPoolBlock;
    }

private:
    // Each block is its own allocation, so growing this vector moves only the owning pointers, and
    // the Entry addresses held by the list and its copies stay valid.
    std::vector<std::unique_ptr<Entry[]>> m_xBlocks;
    std::vector<Entry*> m_xFree;
};

MenuEntryPool g_xMenuEntryPool;
// Kept in descending render priority. The focus search runs from the front and drawing runs from
// the back, so the front entry is the first choice for focus and is drawn last, over the others.
// The entries belong to the pool.
std::vector<Entry*> g_xRenderUpdateMenuPages;
// Counts UpdateFromList calls: "updated in this frame" is against it.
unsigned int g_uMenuUpdateSerial = 0;

Tolva_GUIMenu_Page_Neighbours& PageCalls() { return Tolva_GUIMenu_Page_Neighbours::Get(); }

Entry* FindEntry(Page const* pxPage)
{
    // Needed because ForgetPageEntries leaves entries with a null page in the list; without this
    // test a null lookup would match one of them.
    if (!pxPage)
        return nullptr;
    for (Entry* pxEntry : g_xRenderUpdateMenuPages)
        if (pxEntry->pxPage == pxPage)
            return pxEntry;
    return nullptr;
}

// An active entry runs while something still holds a reference to it, or, with no references left,
// while its closing transition plays.
bool IsRunning(Entry const& rxEntry) { return rxEntry.bActive && (rxEntry.uReferenceCount > 0 || rxEntry.bTransitioningOut); }

// Before the first entry whose priority is lower than or equal to its own.
Entry* InsertEntry(Page* pxPage, bool bIsLayer)
{
    // The caller must first have checked that the page has no entry, as nothing here looks for a
    // duplicate. The new entry holds one reference, for the page or layer that caused it. It is
    // not made active here: a layer is activated by AddMenuPageLayers, an opened page after its
    // init message.
    Entry* const pxEntry = g_xMenuEntryPool.Take();
    pxEntry->pxPage = pxPage;
    pxEntry->uPageID = pxPage->GetPageID();
    pxEntry->uReferenceCount = 1;
    pxEntry->bIsLayer = bIsLayer;
    pxEntry->uFrameOpened = Tolva_Timers::GetFrameNumber();
    int const iPriority = PageCalls().GetRenderPriority(*pxPage);
    // With priorities 30, 20, 20, 10 in the list, a new 20 goes to index 1, ahead of its equals,
    // so the newest of equal pages is found first for focus and drawn on top. An entry without a
    // page has no priority to compare, so the search stops there too.
    auto const it = std::find_if(g_xRenderUpdateMenuPages.begin(), g_xRenderUpdateMenuPages.end(), [&](Entry const* pxOther) {
        return !pxOther->pxPage || PageCalls().GetRenderPriority(*pxOther->pxPage) <= iPriority;
    });
    g_xRenderUpdateMenuPages.insert(it, pxEntry);
    return pxEntry;
}

bool IsInChain(std::vector<Page const*> const& rxChain, Page const* pxPage)
{
    return std::find(rxChain.begin(), rxChain.end(), pxPage) != rxChain.end();
}

// A layer that names the page itself, or one of the pages it is a layer
// of, would be added for ever: such a layer is skipped.
void AddMenuPageLayers(Page& rxPage, std::vector<Page const*>& rxChain)
{
    // The chain holds only the path from the first page down to this one, and is popped on the way
    // out. A layer reached through two separate branches is therefore counted once for each of
    // them; only a layer that is its own ancestor is skipped.
    rxChain.push_back(&rxPage);
    unsigned int const uCount = PageCalls().GetNumLayers(rxPage);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Page* const pxLayer = Tolva_GUIMenu_System::GetMenuPageByID(PageCalls().GetLayerID(rxPage, u));
        if (!pxLayer || IsInChain(rxChain, pxLayer))
            continue;
        Entry* pxEntry = FindEntry(pxLayer);
        if (pxEntry)
        {
            // The count is the number of holders. A layer already shown for page A goes from 1 to
            // 2 when page B also uses it, and survives A's close. If it was on its way out, it is
            // initialised again and its closing flags are cleared, or it would go on closing under
            // its new holder.
            ++pxEntry->uReferenceCount;
            if (pxEntry->bClosing)
            {
                PageCalls().InitLayer(*pxLayer, rxPage);
                pxEntry->bActive = true;
                pxEntry->bClosing = false;
                pxEntry->bTransitioningOut = false;
            }
        }
        else
        {
            pxEntry = InsertEntry(pxLayer, true);
            PageCalls().InitLayer(*pxLayer, rxPage);
            pxEntry->bActive = true;
            // A layer takes no focus of its own; the focus stays with a page that was opened.
            PageCalls().SetFocusAllowed(*pxLayer, false);
        }
        AddMenuPageLayers(*pxLayer, rxChain);
        // For a layer shared by several pages, the page added last becomes the owner, which is the
        // one FindParentMenuOfObjectID reports.
        PageCalls().SetLayerOwner(*pxLayer, &rxPage);
    }
    rxChain.pop_back();
}

void RemoveMenuPageLayers(Page& rxPage, std::vector<Page const*>& rxChain)
{
    // Walks the same tree as AddMenuPageLayers with the same skip rule, so each reference added
    // there is given back here. Entries stay in the list at count 0; RenderGUI takes them out.
    rxChain.push_back(&rxPage);
    unsigned int const uCount = PageCalls().GetNumLayers(rxPage);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Page* const pxLayer = Tolva_GUIMenu_System::GetMenuPageByID(PageCalls().GetLayerID(rxPage, u));
        if (!pxLayer || IsInChain(rxChain, pxLayer))
            continue;
        // The count is unsigned, so lowering it at 0 would wrap to a huge value and the entry
        // would never be removed.
        if (Entry* const pxEntry = FindEntry(pxLayer); pxEntry && pxEntry->uReferenceCount)
            --pxEntry->uReferenceCount;
        RemoveMenuPageLayers(*pxLayer, rxChain);
    }
    rxChain.pop_back();
}

void ProcessOpenEventRequest(Page& rxPage)
{
    Entry* pxEntry = FindEntry(&rxPage);
    // A page that has finished but has not yet been swept out by RenderGUI is reused where it
    // stands in the list, with all its old flags cleared. An entry that is still referenced, such
    // as a page now shown as a layer, keeps its count and its opening frame and is only marked
    // open.
    if (pxEntry && pxEntry->uReferenceCount == 0)
    {
        *pxEntry = Entry();
        pxEntry->pxPage = &rxPage;
        pxEntry->uPageID = rxPage.GetPageID();
        pxEntry->uReferenceCount = 1;
        pxEntry->uFrameOpened = Tolva_Timers::GetFrameNumber();
    }
    else if (!pxEntry)
        pxEntry = InsertEntry(&rxPage, false);
    pxEntry->bOpen = true;
    pxEntry->bClosing = false;
    std::vector<Page const*> xChain;
    AddMenuPageLayers(rxPage, xChain);
}

void ProcessCloseEventRequest(Page& rxPage)
{
    // Only flags are set here; the reference counts fall later, when SetMenuPageActiveByID
    // deactivates the page.
    if (Entry* const pxEntry = FindEntry(&rxPage))
        pxEntry->bClosing = true;
    unsigned int const uCount = PageCalls().GetNumLayers(rxPage);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Page* const pxLayer = Tolva_GUIMenu_System::GetMenuPageByID(PageCalls().GetLayerID(rxPage, u));
        Entry* const pxEntry = pxLayer == &rxPage ? nullptr : FindEntry(pxLayer);
        // A count of 1 means that the closing page is the layer's only holder, so the layer closes
        // along with it. At 2 or more another page still shows it and it is left alone. This
        // relies on the counts not having been lowered yet.
        if (!pxEntry || pxEntry->uReferenceCount != 1)
            continue;
        PageCalls().DeInitLayer(*pxLayer, rxPage);
        pxEntry->bClosing = true;
        // Keeps the layer updated and drawn after its count reaches 0, until
        // SetLayerFinishedTransitioningOut clears the flag.
        pxEntry->bTransitioningOut = true;
    }
}

void SendToPage(Page& rxPage, unsigned int uType)
{
    Tolva_Message_GUIMenu_Notify const xNotify{uType, 0, rxPage.GetPageID(), 0, 0};
    PageCalls().NotifyPage(rxPage, xNotify);
}

void DeferWithLayers(Page& rxPage, Page* pxClosing, std::vector<Page const*>& rxChain)
{
    Entry* const pxEntry = FindEntry(&rxPage);
    if (!pxEntry)
        return;
    // The page and the layers that only it holds wait behind the same closing page. A layer with a
    // count above 1 is also shown for another page, so it is not held back.
    pxEntry->pxDeferredBehind = pxClosing;
    rxChain.push_back(&rxPage);
    unsigned int const uCount = PageCalls().GetNumLayers(rxPage);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Page* const pxLayer = Tolva_GUIMenu_System::GetMenuPageByID(PageCalls().GetLayerID(rxPage, u));
        Entry const* const pxLayerEntry = FindEntry(pxLayer);
        if (pxLayerEntry && pxLayerEntry->uReferenceCount == 1 && !IsInChain(rxChain, pxLayer))
            DeferWithLayers(*pxLayer, pxClosing, rxChain);
    }
    rxChain.pop_back();
}

// The focused page's back target as the link of the page being opened.
void RecordBackLink(Page& rxPage, Page* pxFocused)
{
    Tolva_GUIMenu_Page_Neighbours& rxCalls = PageCalls();
    if (!pxFocused)
    {
        // With no page in focus there is nothing to go back to, so a link left from an earlier
        // opening is cleared.
        rxCalls.SetBackMenuHash(rxPage, 0, 0);
        return;
    }
    unsigned int uLinkPage = 0;
    unsigned int uLinkWidget = 0;
    if (rxCalls.CanBeBackedInto(*pxFocused))
    {
        uLinkPage = pxFocused->GetPageID();
        uLinkWidget = rxCalls.GetActiveWidgetID(*pxFocused);
    }
    else
    {
        // The focused page's own target, walked as if the page being
        // opened could not be backed into, so that the walk passes it.
        unsigned int const uFlags = rxPage.GetMenuPageFlags();
        // The flag is taken away only for the length of the walk and the saved flags are put back
        // straight after, so the page keeps its own setting.
        rxPage.SetMenuPageFlags(uFlags & ~Page::kuFlagCanBackInto);
        rxCalls.GetBackMenuAndWidgetHash(*pxFocused, uLinkPage, uLinkWidget);
        rxPage.SetMenuPageFlags(uFlags);
    }
    // A page must not link back to itself. If the walk ends at the page being opened, the link it
    // already has stays as it is.
    if (uLinkPage != rxPage.GetPageID())
        rxCalls.SetBackMenuHash(rxPage, uLinkPage, uLinkWidget);
}
} // namespace

unsigned int Tolva_GUIMenu_System::GetRenderUpdateEntryCount() { return static_cast<unsigned int>(g_xRenderUpdateMenuPages.size()); }

Tolva_GUIMenu_System::RenderUpdateEntry const* Tolva_GUIMenu_System::GetRenderUpdateEntry(unsigned int uListIndex)
{
    // An index past the end gives null, so a caller can walk the list until it gets null.
    return uListIndex < g_xRenderUpdateMenuPages.size() ? g_xRenderUpdateMenuPages[uListIndex] : nullptr;
}

Tolva_GUIMenu_System::RenderUpdateEntry const* Tolva_GUIMenu_System::FindRenderUpdateEntry(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    return FindEntry(pxPage);
}

unsigned int Tolva_GUIMenu_System::GetEntryPoolCapacity() { return g_xMenuEntryPool.GetCapacity(); }

bool Tolva_GUIMenu_System::OpenMenuPage(unsigned int uID, bool bAllowFocus, bool bRecordBackLink)
{
    // Widget ID 0 stands for no particular widget: no widget is looked up, selected or set as the
    // startup override.
    return OpenMenuPageOnWidget(uID, 0, bAllowFocus, bRecordBackLink);
}

bool Tolva_GUIMenu_System::OpenMenuPageOnWidget(unsigned int uID, unsigned int uWidgetID, bool bAllowFocus, bool bRecordBackLink)
{
    Page* const pxPage = GetMenuPageByID(uID);
    if (!pxPage)
        return false;
    // Read before anything below can close a page and move the focus, as both the back link and
    // the deferral need the page that was in focus when the call came.
    Page* const pxFocused = GetFocusedMenu();
    Tolva_GUIMenu_Page_Neighbours& rxCalls = PageCalls();
    if (Entry const* const pxEntry = FindEntry(pxPage); pxEntry && pxEntry->bOpen)
    {
        // Opening a page that is already open only selects the widget, if one is given, and
        // reports success; its focus permission and back link are not touched.
        if (!pxEntry->bClosing)
        {
            if (uWidgetID)
                rxCalls.SelectWidget(*pxPage, uWidgetID);
            return true;
        }
        // A page caught while closing has its close forced through first, and then goes on through
        // the opening steps below.
        ForceImmediateMenuPageClose(pxPage);
    }
    if (s_pfnMenuPageOpenCallback)
        s_pfnMenuPageOpenCallback(0, uID);
    Tolva_GUIMenu_Cutscenes::OnMenuPageOpen(pxPage);
    unsigned int const uFlags = rxCalls.GetMenuPageFlags(*pxPage);
    // Data pages get no entry in the list; InitMenuPageData and DeInitMenuPageData start and stop
    // them.
    if (uFlags & kuPageFlagDataPage)
        return false;
    if (uWidgetID && !pxPage->FindContainerObject(uWidgetID))
        return false;
    if (bRecordBackLink && (uFlags & (kuPageFlagCanBackOut | kuPageFlagBackThrough)))
        RecordBackLink(*pxPage, pxFocused);
    rxCalls.SetFocusAllowed(*pxPage, bAllowFocus);
    bool const bWasActive = IsMenuPageHashActive(uID);
    if (!bWasActive)
    {
        ProcessOpenEventRequest(*pxPage);
        if (uWidgetID)
            rxCalls.SetStartupOverride(*pxPage, uWidgetID);
        unsigned int const kuClosingStates = 0x1000u | Page::kuStateClosingForwards | Page::kuStateClosingBackwards;
        // If the page in focus is already on its way out, the new page waits until it has gone.
        // Passing false for bAnyFrame limits this to an entry opened in this same frame, which
        // holds for one that ProcessOpenEventRequest has just made or reset.
        if (pxFocused && !(rxCalls.GetMenuPageFlags(*pxFocused) & kuPageFlagNoDeferral) &&
            (rxCalls.GetPageState(*pxFocused) & kuClosingStates))
            DeferOpeningMenuPage(pxPage, pxFocused, false);
    }
    // For a page that was already active the result is true only if focus was allowed. For one
    // that was not active it is true either way.
    return !bWasActive || bAllowFocus;
}

bool Tolva_GUIMenu_System::CloseMenuPage(unsigned int uID, bool bImmediate)
{
    Page* const pxPage = GetMenuPageByID(uID);
    if (!pxPage)
        return false;
    // A close already under way counts as success, and the page is not sent a second message.
    if (Entry const* const pxEntry = FindEntry(pxPage); pxEntry && pxEntry->bClosing)
        return true;
    Tolva_GUIMenu_Page_Neighbours& rxCalls = PageCalls();
    if (rxCalls.GetMenuPageFlags(*pxPage) & kuPageFlagDataPage)
        return false;
    if (rxCalls.GetPageState(*pxPage) & (Page::kuStateClosingForwards | Page::kuStateClosingBackwards))
        return false;
    if (!IsMenuPageHashActive(uID))
        return false;
    // Comes before the message so that the entry and its layers are already marked as closing when
    // the page handles it, and while the layer counts still show who holds them.
    ProcessCloseEventRequest(*pxPage);
    if (bImmediate)
        ForceImmediateMenuPageClose(pxPage);
    else
        SendToPage(*pxPage, Tolva_Message_GUIMenu_Notify::kuDeInit);
    return true;
}

void Tolva_GUIMenu_System::CloseAllMenuPages(bool bImmediate)
{
    // Walks a copy, because closing a page can change the list. The copied pointers stay valid
    // since pool blocks are not freed when entries are given back.
    std::vector<Entry*> const xEntries = g_xRenderUpdateMenuPages;
    for (Entry const* pxEntry : xEntries)
    {
        if (!pxEntry->pxPage)
            continue;
        // An immediate close passes over pages already told to close immediately; an ordinary one
        // passes over entries already closing.
        bool const bClose = bImmediate ? !PageCalls().GetCloseImmediately(*pxEntry->pxPage) : !pxEntry->bClosing;
        if (bClose)
            CloseMenuPage(pxEntry->uPageID, bImmediate);
    }
}

void Tolva_GUIMenu_System::ForceImmediateMenuPageClose(Tolva_GUIMenu_Menu_Page* pxPage)
{
    if (!pxPage)
        return;
    // The order matters: the flag must be set before the page handles the message, and the update
    // then lets it act on both at once instead of in the next UpdateFromList. The delta of 0 means
    // that no time passes for the page.
    PageCalls().SetCloseImmediately(*pxPage, true);
    SendToPage(*pxPage, Tolva_Message_GUIMenu_Notify::kuDeInit);
    PageCalls().UpdatePage(*pxPage, 0.0f);
}

void Tolva_GUIMenu_System::SetMenuPageActiveByID(unsigned int uID, bool bActive)
{
    int const iIndex = GetMenuPageIndex(uID);
    if (iIndex < 0)
        return;
    SetMenuPageActive(static_cast<unsigned int>(iIndex), bActive);
    Page* const pxPage = s_apxMenuPages[iIndex];
    Tolva_GUIMenu_Page_Neighbours& rxCalls = PageCalls();
    Entry* pxEntry = FindEntry(pxPage);
    std::vector<Page const*> xChain;
    if (bActive)
    {
        if (!pxEntry)
        {
            // A layer gets its entry only through the page that shows it, so activating one on its
            // own adds nothing to the list.
            if (rxCalls.IsLayerPage(*pxPage))
                return;
            // A page activated without having been opened first still gets an entry and its
            // layers, just as if it had been opened.
            pxEntry = InsertEntry(pxPage, false);
            pxEntry->bOpen = true;
            AddMenuPageLayers(*pxPage, xChain);
        }
        pxEntry->bActive = true;
        UpdateFocusedPageFromList();
        return;
    }
    if (rxCalls.GetPageState(*pxPage) & Page::kuStateClosingBackwards)
        rxCalls.RunCommandList(*pxPage, true);
    // A layer's count belongs to the pages that show it and is lowered by RemoveMenuPageLayers, so
    // a layer does not lower its own. The test for a count above 0 makes a second deactivation do
    // nothing.
    if (!rxCalls.IsLayerPage(*pxPage) && pxEntry && pxEntry->uReferenceCount)
    {
        RemoveMenuPageLayers(*pxPage, xChain);
        --pxEntry->uReferenceCount;
    }
}

bool Tolva_GUIMenu_System::InitMenuPageData(unsigned int uID, bool bAllowFocus)
{
    Page* const pxPage = GetMenuPageByID(uID);
    if (!pxPage || !(PageCalls().GetMenuPageFlags(*pxPage) & kuPageFlagDataPage))
        return false;
    // The message goes straight to the page. No entry is made, so UpdateFromList does not update a
    // data page and RenderGUI does not draw it.
    SendToPage(*pxPage, Tolva_Message_GUIMenu_Notify::kuInit);
    PageCalls().SetFocusAllowed(*pxPage, bAllowFocus);
    return true;
}

bool Tolva_GUIMenu_System::DeInitMenuPageData(unsigned int uID)
{
    Page* const pxPage = GetMenuPageByID(uID);
    if (!pxPage || !(PageCalls().GetMenuPageFlags(*pxPage) & kuPageFlagDataPage))
        return false;
    SendToPage(*pxPage, Tolva_Message_GUIMenu_Notify::kuDeInit);
    return true;
}

void Tolva_GUIMenu_System::DeferOpeningMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, Tolva_GUIMenu_Menu_Page* pxClosingPage, bool bAnyFrame)
{
    if (!pxPage)
        return;
    // A page with this flag is not held back: it opens at once, but is asked to ignore input until
    // the closing page is done.
    if (PageCalls().GetMenuPageFlags(*pxPage) & kuPageFlagNoDeferral)
    {
        PageCalls().SuppressInputUntilClosed(*pxPage, pxClosingPage);
        return;
    }
    Entry const* const pxEntry = FindEntry(pxPage);
    // Both pages need an entry, and the first deferral stands: a page already waiting behind A is
    // not moved to wait behind B.
    if (!pxEntry || !FindEntry(pxClosingPage) || pxEntry->pxDeferredBehind)
        return;
    if (!bAnyFrame && pxEntry->uFrameOpened != Tolva_Timers::GetFrameNumber())
        return;
    std::vector<Page const*> xChain;
    DeferWithLayers(*pxPage, pxClosingPage, xChain);
}

bool Tolva_GUIMenu_System::IsMenuPageDefered(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    Entry* const pxEntry = FindEntry(pxPage);
    if (!pxEntry || !pxEntry->pxDeferredBehind)
        return false;
    // The wait lasts while the page in front has an entry with references. Once it is gone or its
    // count is 0, the pointer is cleared, so this query also ends the deferral. A later rise of
    // that count does not start the wait again.
    if (Entry const* const pxBehind = FindEntry(pxEntry->pxDeferredBehind); pxBehind && pxBehind->uReferenceCount > 0)
        return true;
    pxEntry->pxDeferredBehind = nullptr;
    return false;
}

bool Tolva_GUIMenu_System::IsMenuPageOpenByID(unsigned int uID)
{
    Entry const* const pxEntry = FindEntry(GetMenuPageByID(uID));
    return pxEntry && pxEntry->bOpen;
}

bool Tolva_GUIMenu_System::IsMenuPageClosingByID(unsigned int uID)
{
    Entry const* const pxEntry = FindEntry(GetMenuPageByID(uID));
    return pxEntry && pxEntry->bClosing;
}

bool Tolva_GUIMenu_System::IsMenuPageInRenderUpdateList(Tolva_GUIMenu_Menu_Page const* pxPage) { return FindEntry(pxPage) != nullptr; }

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetMenuPageWaitingToClose(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    Entry const* const pxEntry = FindEntry(pxPage);
    // Gives the stored pointer without testing whether the wait is over, so it can still name a
    // page for which IsMenuPageDefered would answer false.
    return pxEntry ? pxEntry->pxDeferredBehind : nullptr;
}

void Tolva_GUIMenu_System::ClearMenuPageWaitingToClose(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    if (Entry* const pxEntry = FindEntry(pxPage))
        pxEntry->pxDeferredBehind = nullptr;
}

void Tolva_GUIMenu_System::SetLayerFinishedTransitioningOut(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    if (Entry* const pxEntry = FindEntry(pxPage))
        pxEntry->bTransitioningOut = false;
}

void Tolva_GUIMenu_System::ForgetPageEntries(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    // The page is about to go: its entries finish, and none may keep
    // pointing at it until the list is next cleaned.
    for (Entry* pxEntry : g_xRenderUpdateMenuPages)
    {
        if (pxEntry->pxDeferredBehind == pxPage)
            pxEntry->pxDeferredBehind = nullptr;
        if (pxEntry->pxPage != pxPage)
            continue;
        // The entry is blanked but not erased, as this may be called while the list or a copy of
        // it is being walked. With no references and no transition, it goes in RenderGUI's next
        // clean-up.
        pxEntry->bActive = false;
        pxEntry->uReferenceCount = 0;
        pxEntry->bTransitioningOut = false;
        pxEntry->pxPage = nullptr;
    }
    // Covers all registered pages and not just the list, because a layer without an entry can
    // still name this page as its owner.
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        if (s_apxMenuPages[u]->GetLayerOwner() == pxPage)
            s_apxMenuPages[u]->SetLayerOwner(nullptr);
}

void Tolva_GUIMenu_System::ResetPageLists()
{
    for (Entry* pxEntry : g_xRenderUpdateMenuPages)
    {
        if (pxEntry->bActive && pxEntry->pxPage)
            PageCalls().RunCommandList(*pxEntry->pxPage, false);
        g_xMenuEntryPool.Give(pxEntry);
    }
    g_xRenderUpdateMenuPages.clear();
    // The list is empty by now, so this clears the focus.
    UpdateFocusedPageFromList();
}

void Tolva_GUIMenu_System::UpdateFocusedPageFromList()
{
    // The first match from the front wins. If the entry with priority 30 is deferred and the one
    // with 20 is open, active and allowed focus, the 20 gets it. Since the check goes through
    // IsMenuPageDefered, waits that have ended are released on the way.
    for (Entry const* pxEntry : g_xRenderUpdateMenuPages)
        if (pxEntry->bOpen && pxEntry->bActive && pxEntry->pxPage && !IsMenuPageDefered(pxEntry->pxPage) &&
            PageCalls().GetAllowedFocus(*pxEntry->pxPage))
        {
            SetFocusedMenuByID(pxEntry->uPageID);
            return;
        }
    SetFocusedMenuByID(0);
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetNextFocusedPageFromList(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    auto it = std::find_if(g_xRenderUpdateMenuPages.begin(), g_xRenderUpdateMenuPages.end(),
                           [&](Entry const* pxEntry) { return pxEntry->pxPage == pxPage; });
    if (it == g_xRenderUpdateMenuPages.end())
        return nullptr;
    // Starts just after the given page and applies the same tests as UpdateFocusedPageFromList, so
    // it finds the page that would be next in line for focus.
    for (++it; it != g_xRenderUpdateMenuPages.end(); ++it)
        if ((*it)->bOpen && (*it)->bActive && (*it)->pxPage && !IsMenuPageDefered((*it)->pxPage) &&
            PageCalls().GetAllowedFocus(*(*it)->pxPage))
            return (*it)->pxPage;
    return nullptr;
}

void Tolva_GUIMenu_System::SetFocusedMenuByID(unsigned int uID)
{
    ConsoleVars& rxVars = GetConsoleVars();
    // An ID of 0 means no focus. The index becomes -1, which GetFocusedMenu turns into null.
    if (!uID)
    {
        s_iSelectedMenuIndex = -1;
        rxVars.iFocusedPage = 0;
        rxVars.iBackLinkPage = 0;
        MenuControlsFocusLost();
        return;
    }
    int const iIndex = GetMenuPageIndex(uID);
    // An unknown ID leaves the focus where it is, and focusing the same page again does nothing,
    // so MenuControlsFocusGained runs only on a real change.
    if (iIndex < 0 || iIndex == s_iSelectedMenuIndex)
        return;
    s_iSelectedMenuIndex = iIndex;
    rxVars.iFocusedPage = static_cast<int>(uID);
    rxVars.iBackLinkPage = static_cast<int>(PageCalls().GetBackMenuHash(*s_apxMenuPages[iIndex]));
    MenuControlsFocusGained();
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetFocusedMenu()
{
    return s_iSelectedMenuIndex >= 0 ? GetMenuPageByIndex(static_cast<unsigned int>(s_iSelectedMenuIndex)) : nullptr;
}

unsigned int Tolva_GUIMenu_System::GetFocusedMenuHashID()
{
    Page const* const pxPage = GetFocusedMenu();
    return pxPage ? pxPage->GetPageID() : 0;
}

void Tolva_GUIMenu_System::UpdateFromList(unsigned int uButtons)
{
    // A new serial for each call lets the passes below tell which entries have had their update,
    // so none is updated twice however many passes there are.
    ++g_uMenuUpdateSerial;
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    float const fDeltaTime = Tolva_Timers::GetFrameTime() * s_fMenuSystemSpeed;
    Tolva_GUIMenu_Page_Neighbours& rxCalls = PageCalls();
    // Each further pass needs a page that the last one initialised; the cap
    // keeps pages that open each other on init from running for ever.
    for (unsigned int uPass = 0; uPass <= kuMaxMenuPages; ++uPass)
    {
        // A page's update may open or close pages, so the pass walks a copy; entries added
        // meanwhile are left for the next pass.
        std::vector<Entry*> const xEntries = g_xRenderUpdateMenuPages;
        for (Entry* pxEntry : xEntries)
        {
            Page* const pxPage = pxEntry->pxPage;
            if (!pxPage || !IsRunning(*pxEntry) || pxEntry->uUpdateSerial == g_uMenuUpdateSerial)
                continue;
            pxEntry->bUpdated = true;
            pxEntry->uUpdateSerial = g_uMenuUpdateSerial;
            pxEntry->uLastUpdateFrame = uFrame;
            bool const bTakesInput = pxPage == GetFocusedMenu() || (rxCalls.GetMenuPageFlags(*pxPage) & kuPageFlagInputUnselected);
            // Input is handled in the first pass only, so a button press that opens a page does
            // not also act on that page in the same call.
            if (uPass == 0)
                ProcessPageInput(*pxPage, bTakesInput, uButtons);
            rxCalls.UpdatePage(*pxPage, fDeltaTime);
        }
        bool bActivated = false;
        std::vector<Entry*> const xWaiting = g_xRenderUpdateMenuPages;
        for (Entry* pxEntry : xWaiting)
        {
            if (pxEntry->bActive || !pxEntry->pxPage)
                continue;
            // Say A's update opens B. B's entry is not active yet, so it gets its init message
            // here. If that makes it active, a second pass updates B and skips A by its serial,
            // and B can be drawn in the same frame. If B stays inactive, it is asked again in the
            // next call.
            SendToPage(*pxEntry->pxPage, Tolva_Message_GUIMenu_Notify::kuInit);
            // The init may have destroyed the page or emptied the list, so the entry counts only
            // if it is still the one listed for its page.
            bActivated |= FindEntry(pxEntry->pxPage) == pxEntry && pxEntry->bActive;
        }
        if (!bActivated)
            return;
    }
}

void Tolva_GUIMenu_System::RenderGUI(bool bToTexture)
{
    if (!Tolva_Render::IsSystemEnabled(18) || (bToTexture && !s_pxRenderTarget))
        return;
    BeginGUIRender(bToTexture);
    Platform_BeginRender();
    Tolva_GUIMenu_Page_Neighbours& rxCalls = PageCalls();
    if (Platform_ShouldRenderMenuPages())
    {
        std::vector<Entry*> const xEntries = g_xRenderUpdateMenuPages;
        // Back to front through the list, so that higher priorities are drawn over lower ones. An
        // entry that has not been updated yet is skipped, so a page is not drawn before its first
        // update.
        for (auto it = xEntries.rbegin(); it != xEntries.rend(); ++it)
        {
            Entry const* const pxEntry = *it;
            if (!pxEntry->pxPage || !IsRunning(*pxEntry) || !pxEntry->bUpdated)
                continue;
            // With a target, its pages are drawn only into it.
            if ((bToTexture || s_pxRenderTarget) && rxCalls.RendersToTarget(*pxEntry->pxPage) != bToTexture)
                continue;
            if (!rxCalls.WillRender(*pxEntry->pxPage))
                continue;
            NotePageDrawn(*pxEntry->pxPage);
            rxCalls.RenderPage(*pxEntry->pxPage);
            EndPageDrawn();
        }
    }
    if (!bToTexture)
    {
        // Finished entries are removed only in the screen pass; the texture pass leaves the list
        // as it is. The partition has to be stable, since the list's order is its priority order:
        // with A, B finished and C, the result is A, C and then B to be given back.
        auto const itFinished = std::stable_partition(g_xRenderUpdateMenuPages.begin(), g_xRenderUpdateMenuPages.end(),
                                                      [](Entry const* pxEntry) { return pxEntry->uReferenceCount > 0 || pxEntry->bTransitioningOut; });
        bool const bRemoved = itFinished != g_xRenderUpdateMenuPages.end();
        for (auto it = itFinished; it != g_xRenderUpdateMenuPages.end(); ++it)
            g_xMenuEntryPool.Give(*it);
        g_xRenderUpdateMenuPages.erase(itFinished, g_xRenderUpdateMenuPages.end());
        // The removed page may have had the focus, or another page may have been waiting behind
        // it, so the focus is chosen again.
        if (bRemoved)
            UpdateFocusedPageFromList();
    }
    RenderScreenExtras();
    RenderTextInput();
    Platform_EndRender();
}

bool Tolva_GUIMenu_System::OpenMenuPage(unsigned int uID, float fWidth, float fHeight, bool bAllowFocus, bool bRecordBackLink)
{
    bool const bOpened = OpenMenuPageOnWidget(uID, 0, bAllowFocus, bRecordBackLink);
    if (bOpened)
        ResizeMenuPage(uID, fWidth, fHeight);
    return bOpened;
}

bool Tolva_GUIMenu_System::SuppressingInputOnAnyMenuPage()
{
    // Every page is asked (asking drops a reference whose closing is over);
    // asking changes no entry, so the list is walked as it stands.
    bool bSuppressing = false;
    for (Entry const* pxEntry : g_xRenderUpdateMenuPages)
        if (pxEntry->pxPage && PageCalls().IsSuppressingInput(*pxEntry->pxPage))
            bSuppressing = true;
    return bSuppressing;
}

void Tolva_GUIMenu_System::SetMenuPageDefaultPos(unsigned int uID, Tolva_Vector_2 const& rxPos)
{
    Page* const pxPage = GetMenuPageByID(uID);
    if (!pxPage)
        return;
    Tolva_Bounding_Rectangle const xBounds = pxPage->GetUnscaledLocalBounds();
    // Moves the page and keeps its size: bounds from (10, 10) to (110, 60) set to position (200,
    // 100) become (200, 100) to (300, 150).
    pxPage->SetUnscaledLocalBounds(
        Tolva_Bounding_Rectangle(rxPos.x, rxPos.y, rxPos.x + (xBounds.x1 - xBounds.x0), rxPos.y + (xBounds.y1 - xBounds.y0)));
}

void Tolva_GUIMenu_System::ResizeMenuPage(unsigned int uID, float fWidth, float fHeight)
{
    if (Page* const pxPage = GetMenuPageByID(uID))
        pxPage->Resize(fWidth, fHeight);
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::FindParentMenuOfObjectID(unsigned int uID)
{
    // ID 0 ends the loop before it starts, so it finds no page. Otherwise the first registered
    // page that has the ID, or contains an object with it, decides the result.
    for (unsigned int u = 0; uID && u < s_uMenuPageCount; ++u)
    {
        Page* const pxPage = s_apxMenuPages[u];
        if (pxPage->GetID() != uID && !pxPage->FindContainerObject(uID))
            continue;
        // An object on a layer belongs to the page showing the layer.
        Page* const pxOwner = pxPage->IsLayerPage() ? pxPage->GetLayerOwner() : nullptr;
        return pxOwner ? pxOwner : pxPage;
    }
    return nullptr;
}

namespace
{
// Applies the operation to each registered page, open or not, so a page that is closed now has the
// right group state when it opens later.
void ForEachRegisteredPage(void (Tolva_GUIMenu_Menu_Page::*pfnOperation)(int), int iGroup)
{
    for (unsigned int u = 0; u < Tolva_GUIMenu_System::GetMenuPageCount(); ++u)
        (Tolva_GUIMenu_System::GetMenuPageByIndex(u)->*pfnOperation)(iGroup);
}
} // namespace

void Tolva_GUIMenu_System::EnableInputGroup(int iGroup) { ForEachRegisteredPage(&Page::EnableInputGroup, iGroup); }
void Tolva_GUIMenu_System::DisableInputGroup(int iGroup) { ForEachRegisteredPage(&Page::DisableInputGroup, iGroup); }
void Tolva_GUIMenu_System::FreezeInputGroup(int iGroup) { ForEachRegisteredPage(&Page::FreezeInputGroup, iGroup); }
void Tolva_GUIMenu_System::UnfreezeInputGroup(int iGroup) { ForEachRegisteredPage(&Page::UnfreezeInputGroup, iGroup); }
void Tolva_GUIMenu_System::IncrementInputGroup(int iGroup) { ForEachRegisteredPage(&Page::IncrementInputGroup, iGroup); }

void Tolva_GUIMenu_System::ShutdownPageLists()
{
    for (Entry* pxEntry : g_xRenderUpdateMenuPages)
        g_xMenuEntryPool.Give(pxEntry);
    // The list must be emptied before the pool is replaced: assigning a new pool frees the blocks,
    // and any pointer left here would dangle when the focus is chosen below.
    g_xRenderUpdateMenuPages.clear();
    g_xMenuEntryPool = MenuEntryPool();
    UpdateFocusedPageFromList();
}

void Tolva_GUIMenu_System::ReleaseAllMenuPages()
{
    ResetFastWidgetLookUpTree();
    SetFocusedMenuByID(0);
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        if (IsMenuPageActive(u))
            CloseMenuPage(s_apxMenuPages[u]->GetPageID(), false);
    // Takes pages from the end of the array. The loop ends only because DestroyMenuPage lowers
    // s_uMenuPageCount, so that must hold for each page it is given.
    while (s_uMenuPageCount)
        DestroyMenuPage(s_apxMenuPages[s_uMenuPageCount - 1], true);
}

void Tolva_GUIMenu_System::DestroyAllMenuPages()
{
    ResetFastWidgetLookUpTree();
    SetFocusedMenuByID(0);
    ReleaseAllMenuPages();
}

// One value shared by all pages. Setting it does not sort the list again, so entries already there
// keep their places.
void Tolva_GUIMenu_System::SetMenuPageMinRenderPriority(int iPriority) { Page::s_eMinRenderPriority = iPriority; }

int Tolva_GUIMenu_System::GetMenuPageMinRenderPriority() { return Page::s_eMinRenderPriority; }
