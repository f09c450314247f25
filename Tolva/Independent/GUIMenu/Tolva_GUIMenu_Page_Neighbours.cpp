/*
 * Carries out page operations for other menu code by forwarding them to the menu system or to a
 * page. Calls that name a page by hash go through the static functions of Tolva_GUIMenu_System, a
 * few of them looking the page up first, while calls that receive a page reference go straight to
 * that page. The object keeps no page state of its own here, so answers reflect the system or page
 * at the moment of the call. One shared pointer selects the object in use; it starts at a built-in
 * default and Install replaces it.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

Tolva_GUIMenu_Page_Neighbours Tolva_GUIMenu_Page_Neighbours::s_xDefaults;
// Initialised with the address of a static object, which is a constant, so the pointer is already
// set before any dynamic initialisation runs. Install keeps it from becoming null later.
Tolva_GUIMenu_Page_Neighbours* Tolva_GUIMenu_Page_Neighbours::s_pxInstalled = &Tolva_GUIMenu_Page_Neighbours::s_xDefaults;

// Only the pointer is stored: the object is not copied, and the one it replaces is not deleted.
// The caller therefore keeps its object alive until another Install call, and passing null goes
// back to s_xDefaults.
void Tolva_GUIMenu_Page_Neighbours::Install(Tolva_GUIMenu_Page_Neighbours* pxNeighbours)
{
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

bool Tolva_GUIMenu_Page_Neighbours::DoesPageExist(unsigned int uPageHash) const
{
    // Hash 0 means no page and is answered false before either lookup. Otherwise one hit is
    // enough, and the second lookup runs only if the first fails. FindExistingMenuPage reports a
    // position, so 0 is a find and only a negative result counts as missing.
    return uPageHash && (Tolva_GUIMenu_System::DoesMenuPageExist(uPageHash) ||
                         Tolva_GUIMenu_System::FindExistingMenuPage(uPageHash) >= 0);
}

bool Tolva_GUIMenu_Page_Neighbours::IsPageOpen(unsigned int uPageHash) const
{
    return Tolva_GUIMenu_System::IsMenuPageOpen(uPageHash);
}

void Tolva_GUIMenu_Page_Neighbours::OpenPageOnWidget(unsigned int uPageHash, unsigned int uWidgetId, bool bAllowFocus,
                                                     bool bRecordBackLink)
{
    Tolva_GUIMenu_System::OpenMenuPageOnWidget(uPageHash, uWidgetId, bAllowFocus, bRecordBackLink);
}

void Tolva_GUIMenu_Page_Neighbours::ClosePage(unsigned int uPageHash, bool bImmediately)
{
    Tolva_GUIMenu_System::CloseMenuPage(uPageHash, bImmediately);
}

unsigned int Tolva_GUIMenu_Page_Neighbours::GetFocusedPage() const { return Tolva_GUIMenu_System::GetFocusedMenuHashID(); }

void Tolva_GUIMenu_Page_Neighbours::SetFocusedPage(unsigned int uPageHash) { Tolva_GUIMenu_System::SetFocusedMenuByID(uPageHash); }

bool Tolva_GUIMenu_Page_Neighbours::IsPageClosing(unsigned int uPageHash) const
{
    return Tolva_GUIMenu_System::IsMenuPageClosingByID(uPageHash);
}

bool Tolva_GUIMenu_Page_Neighbours::IsPageDeferred(unsigned int uPageHash) const
{
    return Tolva_GUIMenu_System::IsMenuPageDefered(Tolva_GUIMenu_System::GetMenuPageByID(uPageHash));
}

void Tolva_GUIMenu_Page_Neighbours::GuidedInputGroup(GUIDED_INPUT eOperation, int iGroup)
{
    using System = Tolva_GUIMenu_System;
    // There is no default case: an operation outside these five leaves the input groups untouched.
    switch (eOperation)
    {
    case eGUIDED_ENABLE:
        System::EnableInputGroup(iGroup);
        break;
    case eGUIDED_DISABLE:
        System::DisableInputGroup(iGroup);
        break;
    case eGUIDED_FREEZE:
        System::FreezeInputGroup(iGroup);
        break;
    case eGUIDED_UNFREEZE:
        System::UnfreezeInputGroup(iGroup);
        break;
    case eGUIDED_INCREMENT:
        System::IncrementInputGroup(iGroup);
        break;
    }
}

bool Tolva_GUIMenu_Page_Neighbours::IsWidgetActiveOnAnyPage(unsigned int uWidgetId) const
{
    // The id is tested in the loop condition, so id 0 skips the loop and returns false; without
    // that, a page reporting 0 as its active widget would match. With pages whose active ids are 0
    // and 7, asking for 7 succeeds at the second entry, and asking for 0 gives false.
    for (unsigned int u = 0; uWidgetId && u < Tolva_GUIMenu_System::GetRenderUpdateEntryCount(); ++u)
    {
        Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetRenderUpdateEntry(u)->pxPage;
        // An entry may hold no page; it is passed over and the search goes on.
        if (pxPage && pxPage->GetActiveWidgetID() == uWidgetId)
            return true;
    }
    return false;
}

int Tolva_GUIMenu_Page_Neighbours::GetRenderPriority(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetRenderPriority(); }
unsigned int Tolva_GUIMenu_Page_Neighbours::GetMenuPageFlags(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetMenuPageFlags(); }
unsigned int Tolva_GUIMenu_Page_Neighbours::GetPageState(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetState(); }
unsigned int Tolva_GUIMenu_Page_Neighbours::GetNumLayers(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetNumberLayers(); }
unsigned int Tolva_GUIMenu_Page_Neighbours::GetLayerID(Tolva_GUIMenu_Menu_Page const& rxPage, unsigned int uIndex) const { return rxPage.GetLayer(uIndex); }
bool Tolva_GUIMenu_Page_Neighbours::IsLayerPage(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.IsLayerPage(); }
// The owner is a pointer here, unlike in InitLayer and DeInitLayer, so a null owner can be passed
// through to the layer.
void Tolva_GUIMenu_Page_Neighbours::SetLayerOwner(Tolva_GUIMenu_Menu_Page& rxLayer, Tolva_GUIMenu_Menu_Page* pxOwner) { rxLayer.SetLayerOwner(pxOwner); }
bool Tolva_GUIMenu_Page_Neighbours::InitLayer(Tolva_GUIMenu_Menu_Page& rxLayer, Tolva_GUIMenu_Menu_Page& rxOwner) { return rxLayer.InitLayer(&rxOwner); }
bool Tolva_GUIMenu_Page_Neighbours::DeInitLayer(Tolva_GUIMenu_Menu_Page& rxLayer, Tolva_GUIMenu_Menu_Page& rxOwner) { return rxLayer.DeInitLayer(&rxOwner); }
bool Tolva_GUIMenu_Page_Neighbours::GetAllowedFocus(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetAllowedFocus(); }
void Tolva_GUIMenu_Page_Neighbours::SetFocusAllowed(Tolva_GUIMenu_Menu_Page& rxPage, bool bAllowed) { rxPage.SetAllowedFocus(bAllowed); }
void Tolva_GUIMenu_Page_Neighbours::SetCloseImmediately(Tolva_GUIMenu_Menu_Page& rxPage, bool bImmediately) { rxPage.SetCloseImmediately(bImmediately); }
bool Tolva_GUIMenu_Page_Neighbours::GetCloseImmediately(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetCloseImmediately(); }
void Tolva_GUIMenu_Page_Neighbours::SelectWidget(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uWidgetId) { rxPage.SelectWidget(uWidgetId); }
void Tolva_GUIMenu_Page_Neighbours::SetStartupOverride(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uWidgetId) { rxPage.SetStartupOverrideWidgetID(uWidgetId); }
void Tolva_GUIMenu_Page_Neighbours::SuppressInputUntilClosed(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_GUIMenu_Menu_Page* pxClosing) { rxPage.SuppressInputUntilClosed(pxClosing); }
bool Tolva_GUIMenu_Page_Neighbours::IsSuppressingInput(Tolva_GUIMenu_Menu_Page& rxPage) { return rxPage.IsSuppressingInputWhileMenuCloses(); }

void Tolva_GUIMenu_Page_Neighbours::RunCommandList(Tolva_GUIMenu_Menu_Page& rxPage, bool bOnBack)
{
    // Exactly one list runs per call: the on-back command for true, the on-deinit command for
    // false.
    rxPage.RunCommands(bOnBack ? rxPage.GetOnBackCommand() : rxPage.GetOnDeInitCommand());
}

bool Tolva_GUIMenu_Page_Neighbours::CanBeBackedInto(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.CanBackIntoThisMenu(); }
unsigned int Tolva_GUIMenu_Page_Neighbours::GetActiveWidgetID(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.GetActiveWidgetID(); }

void Tolva_GUIMenu_Page_Neighbours::GetBackMenuAndWidgetHash(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int& ruPage, unsigned int& ruWidget)
{
    // Both results come back through the reference parameters. The two false arguments are the
    // same ones GetBackMenuHash passes, so keep the pair in step if either call changes.
    rxPage.GetBackMenuAndWidgetHash(ruPage, ruWidget, false, false);
}

void Tolva_GUIMenu_Page_Neighbours::SetBackMenuHash(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uPage, unsigned int uWidget)
{
    rxPage.SetBackMenuHash(uPage, uWidget);
}

unsigned int Tolva_GUIMenu_Page_Neighbours::GetBackMenuHash(Tolva_GUIMenu_Menu_Page& rxPage) { return rxPage.GetBackMenuHash(false, false); }

bool Tolva_GUIMenu_Page_Neighbours::NotifyPage(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify)
{
    return rxPage.Whisper(&rxNotify);
}

bool Tolva_GUIMenu_Page_Neighbours::CanReceiveInput(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.CanRecieveInput(); }

void Tolva_GUIMenu_Page_Neighbours::UpdatePage(Tolva_GUIMenu_Menu_Page& rxPage, float fDeltaTime) { rxPage.Update(fDeltaTime); }

bool Tolva_GUIMenu_Page_Neighbours::RendersToTarget(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.IsRenderingToTarget(); }

// Passes a flags word with all 32 bits set, so the caller has no way to narrow it.
void Tolva_GUIMenu_Page_Neighbours::RenderPage(Tolva_GUIMenu_Menu_Page& rxPage) { rxPage.Render(0xFFFFFFFFu); }

bool Tolva_GUIMenu_Page_Neighbours::WillRender(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.WillRender(); }

void Tolva_GUIMenu_Page_Neighbours::BackOut(unsigned int uPageHash, bool bImmediately, bool bPlaySound)
{
    // Hash 0 is not looked up at all, and a hash without a page ends the call quietly.
    Tolva_GUIMenu_Menu_Page* pxPage = uPageHash ? Tolva_GUIMenu_System::GetMenuPageByID(uPageHash) : nullptr;
    if (!pxPage)
        return;
    // Set before BackOut so that the page already holds the setting when it starts to back out. It
    // is passed on for false as well as true.
    pxPage->SetCloseImmediately(bImmediately);
    pxPage->BackOut(false, bPlaySound);
}

void Tolva_GUIMenu_Page_Neighbours::SelectBestWidget(unsigned int uPageHash)
{
    // Uses the same lookup rule as BackOut: with hash 0 or no page found, nothing is selected.
    if (Tolva_GUIMenu_Menu_Page* pxPage = uPageHash ? Tolva_GUIMenu_System::GetMenuPageByID(uPageHash) : nullptr)
        pxPage->SelectBestWidget();
}

void Tolva_GUIMenu_Page_Neighbours::GiveInput(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_GUIMenu_Input const& rxInput)
{
    // The method returns nothing, so a caller can't learn from it whether the page used the input.
    rxPage.ProcessInputActivity(rxInput);
}
