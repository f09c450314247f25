#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

Tolva_GUIMenu_Page_Neighbours Tolva_GUIMenu_Page_Neighbours::s_xDefaults;
Tolva_GUIMenu_Page_Neighbours* Tolva_GUIMenu_Page_Neighbours::s_pxInstalled = &Tolva_GUIMenu_Page_Neighbours::s_xDefaults;

void Tolva_GUIMenu_Page_Neighbours::Install(Tolva_GUIMenu_Page_Neighbours* pxNeighbours)
{
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

bool Tolva_GUIMenu_Page_Neighbours::DoesPageExist(unsigned int uPageHash) const
{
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

unsigned int Tolva_GUIMenu_Page_Neighbours::GetPageState(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.m_uState; }

bool Tolva_GUIMenu_Page_Neighbours::NotifyPage(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify)
{
    if (rxPage.Whisper(&rxNotify))
        return true;
    // No transitions yet: a page is open once initialised, closed once
    // deinitialised.
    if (rxNotify.GetType() == Tolva_Message_GUIMenu_Notify::kuInit)
        Tolva_GUIMenu_System::SetMenuPageActiveByID(rxPage.GetPageID(), true);
    else if (rxNotify.GetType() == Tolva_Message_GUIMenu_Notify::kuDeInit)
        Tolva_GUIMenu_System::SetMenuPageActiveByID(rxPage.GetPageID(), false);
    return false;
}

void Tolva_GUIMenu_Page_Neighbours::UpdatePage(Tolva_GUIMenu_Menu_Page& rxPage, float fDeltaTime) { rxPage.Update(fDeltaTime); }

bool Tolva_GUIMenu_Page_Neighbours::RendersToTarget(Tolva_GUIMenu_Menu_Page const& rxPage) const { return rxPage.IsRenderingToTarget(); }

void Tolva_GUIMenu_Page_Neighbours::RenderPage(Tolva_GUIMenu_Menu_Page& rxPage) { rxPage.Render(0xFFFFFFFFu); }

bool Tolva_GUIMenu_Page_Neighbours::WillRender(Tolva_GUIMenu_Menu_Page const& rxPage) const
{
    return !Tolva_GUIMenu_System::IsMenuPageDefered(&rxPage);
}

void Tolva_GUIMenu_Page_Neighbours::BackOut(unsigned int uPageHash, bool bImmediately, bool bPlaySound)
{
    Tolva_GUIMenu_Menu_Page* pxPage = uPageHash ? Tolva_GUIMenu_System::GetMenuPageByID(uPageHash) : nullptr;
    if (!pxPage)
        return;
    pxPage->SetCloseImmediately(bImmediately);
    pxPage->BackOut(false, bPlaySound);
}

void Tolva_GUIMenu_Page_Neighbours::SelectBestWidget(unsigned int uPageHash)
{
    if (Tolva_GUIMenu_Menu_Page* pxPage = uPageHash ? Tolva_GUIMenu_System::GetMenuPageByID(uPageHash) : nullptr)
        pxPage->SelectBestWidget();
}
