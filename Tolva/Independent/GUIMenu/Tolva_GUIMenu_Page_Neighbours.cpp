#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

Tolva_GUIMenu_Page_Neighbours Tolva_GUIMenu_Page_Neighbours::s_xDefaults;
Tolva_GUIMenu_Page_Neighbours* Tolva_GUIMenu_Page_Neighbours::s_pxInstalled = &Tolva_GUIMenu_Page_Neighbours::s_xDefaults;

void Tolva_GUIMenu_Page_Neighbours::Install(Tolva_GUIMenu_Page_Neighbours* pxNeighbours)
{
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

bool Tolva_GUIMenu_Page_Neighbours::DoesPageExist(unsigned int uPageHash) const
{
    return uPageHash && (Tolva_GUIMenu_System::GetMenuPageByID(uPageHash) ||
                         Tolva_GUIMenu_System::FindExistingMenuPage(uPageHash) >= 0);
}

bool Tolva_GUIMenu_Page_Neighbours::IsPageOpen(unsigned int uPageHash) const
{
    return Tolva_GUIMenu_System::IsMenuPageOpen(uPageHash);
}

void Tolva_GUIMenu_Page_Neighbours::OpenPageOnWidget(unsigned int uPageHash, unsigned int, bool, bool)
{
    if (DoesPageExist(uPageHash))
        Tolva_GUIMenu_System::SetMenuPageOpen(uPageHash, true);
}

void Tolva_GUIMenu_Page_Neighbours::ClosePage(unsigned int uPageHash, bool)
{
    Tolva_GUIMenu_System::SetMenuPageOpen(uPageHash, false);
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
