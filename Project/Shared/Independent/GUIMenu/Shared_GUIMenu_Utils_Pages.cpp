// Shared_GUIMenu_Utils: opening and closing pages, the queued page and its
// frame step, the menu prerequisite check and the icon population.
#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Shared/Independent/Modules/Shared_Modules.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace Shared_GUIMenu_Utils_Pages_Local
{
namespace
{
// The single request slot: uPageHash is also the occupied mark, so assigning a default-built
// struct empties the queue. uResolution holds the VirtualResolution as a plain number and is cast
// back when the page is opened.
struct QueuedMenuPageData
{
    unsigned int uPageHash = 0; // 0: nothing queued
    unsigned int uOpenFlags = 0;
    unsigned int uResolution = 0;
    unsigned int uBackPageHash = 0;
};

// The slot is a function-local static, so it is built on the first call and does not depend on the
// order in which other statics are set up.
QueuedMenuPageData& Queued()
{
    static QueuedMenuPageData s_xQueuedMenuPageData;
    return s_xQueuedMenuPageData;
}

// A queued page waits while an open page has a priority from its own up to
// (not including) this one.
constexpr int kiQueueBlockingPriorityEnd = 700;

// A value without a case leaves the current virtual resolution as it is, whereas eRESOLUTION_NONE
// actively sets it to 0 by 0.
void ApplyVirtualResolution(Shared_GUIMenu_Utils::VirtualResolution eResolution)
{
    switch (eResolution)
    {
    case Shared_GUIMenu_Utils::eRESOLUTION_NONE:
        Tolva_GUIMenu_System::SetVirtualResolution(0.0f, 0.0f);
        break;
    case Shared_GUIMenu_Utils::eRESOLUTION_960x640:
        Tolva_GUIMenu_System::SetVirtualResolution(960.0f, 640.0f);
        break;
    case Shared_GUIMenu_Utils::eRESOLUTION_1280x720:
        Tolva_GUIMenu_System::SetVirtualResolution(1280.0f, 720.0f);
        break;
    default:
        break;
    }
}

// Takes null, so callers may pass a lookup result straight in and dereference the page after a
// successful && test.
bool IsOpen(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    return pxPage && Tolva_GUIMenu_System::IsMenuPageOpenByID(pxPage->GetPageID());
}

using IconCallback = void (*)(Tolva_GUIMenu_ImageDesc const&);

// The description lives on this stack frame, so pfnCallback has to take what it needs before it
// returns. It is not called at all when the hash names no image.
bool PopulateFromHash(unsigned int uIconHash, IconCallback pfnCallback)
{
    Tolva_GUIMenu_ImageDesc xDesc;
    if (!Shared_GUIMenu_Utils::BuildIconDescription(uIconHash, xDesc))
        return false;
    pfnCallback(xDesc);
    return true;
}

// A blueprint without the parameter yields hash 0, which still goes through the image lookup;
// false therefore means either no blueprint or no image.
bool PopulateFromBlueprint(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter, IconCallback pfnCallback)
{
    Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    return pxBlueprint && PopulateFromHash(pxBlueprint->GetParameterAsHash(uParameter, 0u), pfnCallback);
}
} // namespace
} // namespace Shared_GUIMenu_Utils_Pages_Local

using namespace Shared_GUIMenu_Utils_Pages_Local;

// -- Life cycle ------------------------------------------------------------------

void Shared_GUIMenu_Utils::Initialise()
{
    // The Find keeps a repeated call from adding the step twice. The step goes ahead of the
    // begin-frame step, so a queued page is opened before that step runs.
    if (!Tolva_MainLoop::s_xSequence.Find(kuQueuedPageStepID))
        Tolva_MainLoop::s_xSequence.AddBefore(kuQueuedPageStepID, Tolva_Callback_Void<void>(&UpdateQueuedMenuPages),
                                              kuBeginFrameStepID, "GUIMenu Queued Pages", nullptr, 0);
    Shared_Modules::RegisterPrerequisites(
        kuPrerequisiteType, Tolva_Callback_Void<bool, Tolva_Blueprint const*, unsigned int>(&CheckPrerequisites));
}

// Undoes both registrations and drops a waiting request, which would otherwise open its page after
// a later Initialise.
void Shared_GUIMenu_Utils::Shutdown()
{
    Tolva_MainLoop::s_xSequence.Remove(kuQueuedPageStepID);
    Shared_Modules::UnregisterPrerequisites(kuPrerequisiteType);
    Queued() = QueuedMenuPageData();
}

// -- Pages -----------------------------------------------------------------------

bool Shared_GUIMenu_Utils::OpenMenuPage(unsigned int uPageHash, unsigned int uOpenFlags, VirtualResolution eResolution,
                                        unsigned int uBackPageHash, unsigned int uWidgetHash)
{
    // The old pages are closed and the resolution is set before the new page is tried, so a failed
    // open does not bring either of them back.
    if (uOpenFlags & kuOpenCloseAllFirst)
        Tolva_GUIMenu_System::CloseAllMenuPages(false);
    ApplyVirtualResolution(eResolution);
    // The two flags have opposite senses: the third argument is true unless kuOpenWithoutFocus is
    // set, the fourth is true only if kuOpenRecordBackLink is set.
    if (!Tolva_GUIMenu_System::OpenMenuPageOnWidget(uPageHash, uWidgetHash, (uOpenFlags & kuOpenWithoutFocus) == 0,
                                                    (uOpenFlags & kuOpenRecordBackLink) != 0))
        return false;
    Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPageHash);
    if (!pxPage)
        return false;
    // A back page of 0 means "leave the page's back link alone", not "clear it".
    if (uBackPageHash != 0)
        pxPage->SetBackMenuHash(uBackPageHash, 0);
    // Leaves one open page per render priority: opening a page of priority 300 closes the others
    // at 300, while those at 200 or 400 stay open.
    CloseAllMenuPages(pxPage->GetRenderPriority(), uPageHash);
    return true;
}

// A negative iRenderPriority matches pages of every priority, and uKeepPageHash 0 spares none. The
// result tells whether at least one page was closed.
bool Shared_GUIMenu_Utils::CloseAllMenuPages(int iRenderPriority, unsigned int uKeepPageHash)
{
    Tolva_GUIMenu_Menu_Page* pxKeep = uKeepPageHash ? Tolva_GUIMenu_System::GetMenuPageByID(uKeepPageHash) : nullptr;
    bool bClosed = false;
    // Goes from the last index to 0, so that a page leaving the list on closing would not shift
    // the indices still to be visited. With a count of 0 the test fails before the body runs.
    for (unsigned int u = Tolva_GUIMenu_System::GetMenuPageCount(); u-- > 0;)
    {
        Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::GetMenuPageByIndex(u);
        if (!IsOpen(pxPage) || (iRenderPriority >= 0 && pxPage->GetRenderPriority() != iRenderPriority) ||
            pxPage->GetPageID() == uKeepPageHash)
            continue;
        Tolva_GUIMenu_System::CloseMenuPage(pxPage->GetPageID(), false);
        // bClosed is still false only for the first page closed, so just that one, the match with
        // the highest index, is paired with the kept page.
        if (!bClosed && uKeepPageHash != 0)
            Tolva_GUIMenu_System::DeferOpeningMenuPage(pxKeep, pxPage, true);
        bClosed = true;
    }
    return bClosed;
}

// The newest request wins: a page still waiting is overwritten without notice. Passing page hash 0
// empties the queue.
void Shared_GUIMenu_Utils::QueueMenuPage(unsigned int uPageHash, unsigned int uOpenFlags, VirtualResolution eResolution,
                                         unsigned int uBackPageHash)
{
    Queued() = QueuedMenuPageData{uPageHash, uOpenFlags, static_cast<unsigned int>(eResolution), uBackPageHash};
}

unsigned int Shared_GUIMenu_Utils::GetQueuedMenuPage() { return Queued().uPageHash; }

void Shared_GUIMenu_Utils::UpdateQueuedMenuPages()
{
    // Works on a copy, because the slot is cleared before the values are passed on to
    // OpenMenuPage.
    QueuedMenuPageData const xRequest = Queued();
    if (xRequest.uPageHash == 0)
        return;
    Tolva_GUIMenu_Menu_Page const* pxPage = Tolva_GUIMenu_System::GetMenuPageByID(xRequest.uPageHash);
    // A hash that finds no page is dropped here instead of being looked up again on each frame.
    if (!pxPage)
    {
        Queued() = QueuedMenuPageData();
        return;
    }
    int const iPriority = pxPage->GetRenderPriority();
    for (unsigned int u = 0; u < Tolva_GUIMenu_System::GetMenuPageCount(); ++u)
    {
        Tolva_GUIMenu_Menu_Page const* pxOther = Tolva_GUIMenu_System::GetMenuPageByIndex(u);
        // For a queued page of priority 300, an open page at 300 or 650 makes the request wait for
        // a later frame, but one at 250 or 700 does not. A queued page of priority 700 or more
        // never waits, as the range is then empty.
        if (IsOpen(pxOther) && pxOther->GetRenderPriority() >= iPriority &&
            pxOther->GetRenderPriority() < kiQueueBlockingPriorityEnd)
            return;
    }
    // Cleared before opening, so a page queued while this one opens keeps its place in the slot. A
    // failed open is not tried again.
    Queued() = QueuedMenuPageData();
    OpenMenuPage(xRequest.uPageHash, xRequest.uOpenFlags, static_cast<VirtualResolution>(xRequest.uResolution),
                 xRequest.uBackPageHash, 0);
}

// -- Prerequisites -----------------------------------------------------------------

bool Shared_GUIMenu_Utils::CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uPrefixHash)
{
    // The "IsMenuOpen" entries are alternatives, of which one must hold; the "IsMenuClosed"
    // entries must all hold. With entries for A and B open and C closed, B open and C closed is
    // enough. Without entries the check passes.
    bool bAnyOpenWanted = false;
    bool bOpenFound = false;
    for (Shared_Blueprint_ParameterIterator it(1, pxBlueprint, Tolva_ConcatenateHashID(uPrefixHash, "IsMenuOpen"), false, false);
         !it.IsDone(0); it.Next(0))
    {
        bAnyOpenWanted = true;
        unsigned int const uPage = pxBlueprint ? pxBlueprint->GetParameterAsHash(it.GetCurrentHash(0u, 0), 0u) : 0u;
        Tolva_GUIMenu_Menu_Page const* pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
        // A page in transition does not satisfy "open", yet the second loop has no such test, so
        // while its ID counts as open it fails "closed" too.
        if (IsOpen(pxPage) && !pxPage->IsTransitioning())
        {
            bOpenFound = true;
            break;
        }
    }
    if (bAnyOpenWanted && !bOpenFound)
        return false;
    for (Shared_Blueprint_ParameterIterator it(1, pxBlueprint, Tolva_ConcatenateHashID(uPrefixHash, "IsMenuClosed"), false,
                                               false);
         !it.IsDone(0); it.Next(0))
    {
        unsigned int const uPage = pxBlueprint ? pxBlueprint->GetParameterAsHash(it.GetCurrentHash(0u, 0), 0u) : 0u;
        if (Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage))
            return false;
    }
    return true;
}

// -- Icons ---------------------------------------------------------------------------

bool Shared_GUIMenu_Utils::BuildIconDescription(unsigned int uIconHash, Tolva_GUIMenu_ImageDesc& rxOut)
{
    // Whole textures are tried before tiles, so a hash known to both gives the texture. Index 0 is
    // a valid texture; only a negative index means not found. rxOut is left untouched on failure.
    int const iTexture = Tolva_Texture_Management::GetIndexFromHashID(uIconHash);
    if (iTexture >= 0)
    {
        rxOut = Tolva_GUIMenu_ImageDesc(iTexture);
        return true;
    }
    Tolva_TiledTextureInfo xTile;
    if (!Tolva_TiledTextureManagement::GetTileInfoByHash(uIconHash, xTile))
        return false;
    rxOut = Tolva_GUIMenu_ImageDesc(xTile);
    return true;
}

bool Shared_GUIMenu_Utils::PopulateIconFromHash(unsigned int uIconHash)
{
    return PopulateFromHash(uIconHash, &Tolva_GUIMenu_Element_Image::ImagePopulationCallback);
}

bool Shared_GUIMenu_Utils::PopulateIconFromBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParameterHash)
{
    return PopulateIconFromHash(rxBlueprint.GetParameterAsHash(uParameterHash, 0u));
}

bool Shared_GUIMenu_Utils::PopulateIconFromBlueprint(unsigned int uBlueprintTypeHash, unsigned int uBlueprintHash,
                                                     unsigned int uParameterHash)
{
    return PopulateFromBlueprint(uBlueprintTypeHash, uBlueprintHash, uParameterHash,
                                 &Tolva_GUIMenu_Element_Image::ImagePopulationCallback);
}

bool Shared_GUIMenu_Utils::PopulateListBoxEntryIconFromHash(unsigned int uIconHash)
{
    return PopulateFromHash(uIconHash, &Tolva_GUIMenu_Widget_ListBoxEntry::AddImageElementCallback);
}

bool Shared_GUIMenu_Utils::PopulateListBoxEntryIconFromBlueprint(Tolva_Blueprint const& rxBlueprint,
                                                                 unsigned int uParameterHash)
{
    return PopulateListBoxEntryIconFromHash(rxBlueprint.GetParameterAsHash(uParameterHash, 0u));
}

bool Shared_GUIMenu_Utils::PopulateListBoxEntryIconFromBlueprint(unsigned int uBlueprintTypeHash, unsigned int uBlueprintHash,
                                                                 unsigned int uParameterHash)
{
    return PopulateFromBlueprint(uBlueprintTypeHash, uBlueprintHash, uParameterHash,
                                 &Tolva_GUIMenu_Widget_ListBoxEntry::AddImageElementCallback);
}

bool Shared_GUIMenu_Utils::PopulateLocalisedIcon(unsigned int uNameHash)
{
    // The current language's name, hashed, is the parameter to read, so the icon's blueprint needs
    // one parameter per language. No other language is tried when it is absent.
    char const* szLanguage = Tolva_LocalisedText::GetNameForLang(
        static_cast<Tolva_LocalisedText_Language>(Tolva_LocalisedText::GetCurrentLanguage()));
    return PopulateIconFromBlueprint(kuLocalisationBlueprintType, uNameHash, Tolva_GetHashID(szLanguage ? szLanguage : ""));
}

bool Shared_GUIMenu_Utils::PopulateLocalisedIcon(char const* szName)
{
    return PopulateLocalisedIcon(Tolva_GetHashID(szName ? szName : ""));
}
