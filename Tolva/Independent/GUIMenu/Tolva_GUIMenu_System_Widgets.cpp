// The menu system's widget search cache and its notification dispatch.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <unordered_map>

namespace Tolva_GUIMenu_System_Widgets_Local
{
namespace
{
// Maps widget ids to widgets and their pages for quick lookup, and passes notifications to pages
// or single objects. The cache holds plain pointers and owns nothing, so a widget must be removed
// before it is destroyed. Widgets added during loading are filed under the page last given to
// SetLoadingMenu. Notifications go through Whisper, either page by page in SendMessage or straight
// to a known object.
struct CachedWidget
{
    Tolva_GUIMenu_Menu_Page* pxPage;
    Tolva_GUIMenu_Root* pxWidget;
};
std::unordered_map<unsigned int, CachedWidget> g_xWidgetCache;
Tolva_GUIMenu_Menu_Page* g_pxLoadingMenu = nullptr;
} // namespace
} // namespace Tolva_GUIMenu_System_Widgets_Local

using namespace Tolva_GUIMenu_System_Widgets_Local;

Tolva_GUIMenu_Root* Tolva_GUIMenu_System::FindWidgetObjectByID(unsigned int uID)
{
    Tolva_GUIMenu_Root* pxFound = FindRootObjectByID(uID);
    return pxFound && pxFound->IsWidget() ? pxFound : nullptr;
}

// An id of 0 stands for no object. A layer page is replaced by its owner, one level up; a layer
// without an owner is returned itself.
Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::FindParentMenuOfObjectID(unsigned int uID)
{
    Tolva_GUIMenu_Root* pxFound = uID ? FindRootObjectByID(uID) : nullptr;
    Tolva_GUIMenu_Menu_Page* pxPage = pxFound ? pxFound->FindOwnerPage() : nullptr;
    if (pxPage && pxPage->IsLayerPage() && pxPage->GetLayerOwner())
        return pxPage->GetLayerOwner();
    return pxPage;
}

void Tolva_GUIMenu_System::AddWidgetToSearchCache(Tolva_GUIMenu_Root* pxWidget, Tolva_GUIMenu_Menu_Page* pxPage)
{
    // The id is read now and used as the key, so a widget cached later under the same id replaces
    // this one.
    if (pxWidget)
        g_xWidgetCache[pxWidget->GetID()] = CachedWidget{pxPage, pxWidget};
}

void Tolva_GUIMenu_System::AddLoadingWidgetToSearchCache(Tolva_GUIMenu_Root* pxWidget)
{
    AddWidgetToSearchCache(pxWidget, g_pxLoadingMenu);
}

void Tolva_GUIMenu_System::SetLoadingMenu(Tolva_GUIMenu_Menu_Page* pxPage) { g_pxLoadingMenu = pxPage; }

Tolva_GUIMenu_Root* Tolva_GUIMenu_System::FastSearchForWidget(unsigned int uID, Tolva_GUIMenu_Menu_Page** ppxPage)
{
    auto const it = g_xWidgetCache.find(uID);
    // Written on a miss too, so the caller does not keep an old page pointer. A hit can also give
    // null, if the widget was cached without a page.
    if (ppxPage)
        *ppxPage = it == g_xWidgetCache.end() ? nullptr : it->second.pxPage;
    return it == g_xWidgetCache.end() ? nullptr : it->second.pxWidget;
}

void Tolva_GUIMenu_System::RemoveWidgetFromSearchCache(unsigned int uID, Tolva_GUIMenu_Root const* pxWidget)
{
    auto const it = g_xWidgetCache.find(uID);
    // Without a widget the id alone decides. With one, the entry must belong to it, because
    // another widget may since have taken over the id.
    if (it != g_xWidgetCache.end() && (!pxWidget || it->second.pxWidget == pxWidget))
    {
        g_xWidgetCache.erase(it);
        return;
    }
    if (!pxWidget)
        return;
    // Its id changed after it was cached: no entry may outlive the widget.
    for (auto itEntry = g_xWidgetCache.begin(); itEntry != g_xWidgetCache.end();)
        itEntry = itEntry->second.pxWidget == pxWidget ? g_xWidgetCache.erase(itEntry) : std::next(itEntry);
}

void Tolva_GUIMenu_System::ResetFastWidgetLookUpTree() { g_xWidgetCache.clear(); }

bool Tolva_GUIMenu_System::SendMessage(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // Messages addressed outside the menus are not offered to the pages.
    if (!pxNotify || pxNotify->uTargetID == Tolva_Message_GUIMenu_Notify::kuTargetExternal)
        return false;
    bool bAnswer = false;
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
    {
        bAnswer = s_apxMenuPages[u]->Whisper(pxNotify);
        // A targeted message stops at the first page that accepts it. Target 0 is a broadcast: it
        // reaches every page, and the result is the last page's answer.
        if (bAnswer && pxNotify->uTargetID != 0)
            break;
    }
    return bAnswer;
}

bool Tolva_GUIMenu_System::DispatchMessage(unsigned int uTargetID, unsigned int uSenderID, unsigned int uType, unsigned int uSenderType,
                                           unsigned int uValue)
{
    // The fields are filled by position, in a different order from the parameters: type and sender
    // type come before the two ids.
    Tolva_Message_GUIMenu_Notify const xNotify{uType, uSenderType, uTargetID, uSenderID, uValue};
    return SendMessage(&xNotify);
}

bool Tolva_GUIMenu_System::DispatchMessage(Tolva_GUIMenu_Root* pxObject, unsigned int uSenderID, unsigned int uType,
                                           unsigned int uSenderType, unsigned int uValue)
{
    if (!pxObject)
        return false;
    Tolva_Message_GUIMenu_Notify const xNotify{uType, uSenderType, pxObject->GetID(), uSenderID, uValue};
    // Goes straight to the object, past the page loop and the external-target test in SendMessage.
    return pxObject->Whisper(&xNotify);
}
