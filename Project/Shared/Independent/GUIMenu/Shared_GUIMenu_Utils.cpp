#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Shared_GUIMenu_Utils_Local
{
namespace
{
// The list box of that local name below the population object's page.
Tolva_GUIMenu_Widget_ListBox const* FindNamedListBox(char const* szName)
{
    Tolva_GUIMenu_Root const* pxObject = Tolva_GUIMenu_Root::GetPopulationObject();
    Tolva_GUIMenu_Menu_Page const* pxPage = pxObject ? pxObject->FindOwnerPage() : nullptr;
    Tolva_GUIMenu_Root const* pxFound = pxPage && szName ? pxPage->FindContainerItemByLocalNameHash(Tolva_GetHashID(szName), true) : nullptr;
    if (!pxFound || pxFound->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return nullptr;
    return static_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxFound);
}

void PrintTest(bool bHolds) { Tolva_CommandConsole::Printf("%s", bHolds ? "1" : "0"); }

// A missing argument (or help) prints an empty line and answers true.
bool ConsoleCmd_IsOdd(int iValue, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "");
        return true;
    }
    return Shared_GUIMenu_Utils::ListBox_IsOdd(iValue);
}

bool ConsoleCmd_IsEven(int iValue, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "");
        return true;
    }
    return Shared_GUIMenu_Utils::ListBox_IsEven(iValue);
}

bool ConsoleCmd_CanScrollTowardsStart(char const* szName, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "");
        return true;
    }
    return Shared_GUIMenu_Utils::ListBox_CanScrollTowardsStart(szName);
}

bool ConsoleCmd_CanScrollTowardsEnd(char const* szName, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", "");
        return true;
    }
    return Shared_GUIMenu_Utils::ListBox_CanScrollTowardsEnd(szName);
}
} // namespace
} // namespace Shared_GUIMenu_Utils_Local

using namespace Shared_GUIMenu_Utils_Local;

void Shared_GUIMenu_Utils::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"ListBox.IsOdd", &ConsoleCmd_IsOdd);
    Tolva_CommandConsole::AddCmd(L"ListBox.IsEven", &ConsoleCmd_IsEven);
    Tolva_CommandConsole::AddCmd(L"ListBox.CanScrollTowardsStart", &ConsoleCmd_CanScrollTowardsStart);
    Tolva_CommandConsole::AddCmd(L"ListBox.CanScrollTowardsEnd", &ConsoleCmd_CanScrollTowardsEnd);
}

bool Shared_GUIMenu_Utils::ListBox_IsOdd(int iValue)
{
    PrintTest(iValue % 2 != 0);
    return false;
}

bool Shared_GUIMenu_Utils::ListBox_IsEven(int iValue)
{
    PrintTest(iValue % 2 == 0);
    return false;
}

bool Shared_GUIMenu_Utils::ListBox_CanScrollTowardsStart(char const* szName)
{
    Tolva_GUIMenu_Widget_ListBox const* pxList = FindNamedListBox(szName);
    PrintTest(pxList && pxList->m_fScrollTarget > 0.1f);
    return true;
}

bool Shared_GUIMenu_Utils::ListBox_CanScrollTowardsEnd(char const* szName)
{
    Tolva_GUIMenu_Widget_ListBox const* pxList = FindNamedListBox(szName);
    PrintTest(pxList && pxList->m_fScrollTarget < pxList->CalculateMaxDisplayListOffset() - 0.1f);
    return true;
}
