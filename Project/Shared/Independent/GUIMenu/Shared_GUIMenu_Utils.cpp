/*
 * Gives menu scripts their console commands for opening and closing pages, testing list boxes and
 * the screen, linking list boxes and keeping variables. AddConsoleCmdsAndVars binds command names
 * to small adapters; an adapter lets Missing deal with help and absent arguments, then calls the
 * public method that does the work. Tests answer by printing 1 or 0, not by their return value.
 * The linked list box hashes and the custom variables live in State() between commands, so
 * LinkedListboxes_Sync acts on whatever LinkedListboxes_Set stored last.
 */
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <climits>

namespace Shared_GUIMenu_Utils_Local
{
namespace
{
// One script variable; the name itself is not kept, so two names with the same hash would share
// one entry.
struct CustomVar
{
    unsigned int uHash = 0;
    Tolva_Value xValue;
};

// The linked list boxes' name hashes and the custom variables (kept sorted by
// hash), made on first use with room for 128 variables.
struct ScriptState
{
    ScriptState() { xCustomVars.Reserve(128); }
    Tolva_Collection_LinkedList<unsigned int> xLinkedListboxes;
    Tolva_Collection_Vector<CustomVar> xCustomVars;
};

// Built at the first call and kept for the rest of the run, so links and variables outlast the
// menu page that set them.
ScriptState& State()
{
    static ScriptState s_xState;
    return s_xState;
}

// The first index whose hash is not below uHash.
unsigned int LowerBound(unsigned int uHash)
{
    // Halves the range until it is empty. With hashes 10, 20, 30, a search for 25 gives 2 and one
    // for 40 gives 3, the count, so a caller must check the index before reading there;
    // SetGUICustomVar can insert at it directly.
    Tolva_Collection_Vector<CustomVar> const& rxVars = State().xCustomVars;
    unsigned int uLow = 0;
    unsigned int uHigh = rxVars.GetCount();
    while (uLow < uHigh)
    {
        unsigned int const uMid = uLow + (uHigh - uLow) / 2;
        if (rxVars[uMid].uHash < uHash)
            uLow = uMid + 1;
        else
            uHigh = uMid;
    }
    return uLow;
}

// Index of the variable with exactly that hash, or -1; LowerBound alone may land on the next
// larger hash.
int FindCustomVar(unsigned int uHash)
{
    unsigned int const uIndex = LowerBound(uHash);
    Tolva_Collection_Vector<CustomVar> const& rxVars = State().xCustomVars;
    return uIndex < rxVars.GetCount() && rxVars[uIndex].uHash == uHash ? static_cast<int>(uIndex) : -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Also the answer for the terminating NUL, which ends the digit loop in ParseCustomInt.
    return -1;
}

// Leading white space, an optional sign, decimal digits or "0x" and
// hexadecimal digits (a 32-bit pattern, as hashes are written), then the end
// or white space. An overflow or a negative hexadecimal number fails.
bool ParseCustomInt(char const* szText, int& riOut)
{
    // riOut is written only on success. "12 left" gives 12, because white space ends the number,
    // while "12a" and "1.5" fail and leave SetGUICustomVar to try the next type.
    char const* p = szText;
    while (IsSpace(*p))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    long long llValue = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
        if (HexDigit(*p) < 0)
            return false;
        for (; HexDigit(*p) >= 0; ++p)
        {
            llValue = llValue * 16 + HexDigit(*p);
            // Tested after each digit, so llValue stays far below its own limit however long the
            // text is.
            if (llValue > 0xFFFFFFFFll)
                return false;
        }
        if (bNegative && llValue != 0)
            return false;
        if (*p && !IsSpace(*p))
            return false;
        // Goes through unsigned int to keep the bit pattern: 0xFFFFFFFF becomes -1.
        riOut = static_cast<int>(static_cast<unsigned int>(llValue));
        return true;
    }
    if (*p < '0' || *p > '9')
        return false;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        llValue = llValue * 10 + (*p - '0');
        // One above INT_MAX is let through here because the sign is applied later: -2147483648 is
        // valid, and plain 2147483648 is refused by the last range test.
        if (llValue > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (*p && !IsSpace(*p))
        return false;
    if (bNegative)
        llValue = -llValue;
    if (llValue > INT_MAX)
        return false;
    riOut = static_cast<int>(llValue);
    return true;
}

// Converts before dividing, as integer division would turn 1920 by 1080 into 1 instead of about
// 1.78. Callers must rule out a zero height first.
float AspectRatio() { return static_cast<float>(Tolva_Viewport::GetWidth()) / static_cast<float>(Tolva_Viewport::GetHeight()); }

// The printed digit is the answer a script reads; the test methods return the same value whether
// the test holds or not.
void PrintTest(bool bHolds) { Tolva_CommandConsole::Printf("%s", bHolds ? "1" : "0"); }

// A missing argument (or help) prints the command's help line (an empty one
// for most) and the command does nothing else.
bool Missing(bool bNoArgument, bool bHelp, char const* szHelp = "")
{
    // Commands that take no argument pass false for bNoArgument, so only a help request stops
    // them.
    if (!bNoArgument && !bHelp)
        return false;
    Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

// The list box of that local name below the population object's page.
Tolva_GUIMenu_Widget_ListBox* FindNamedListBox(unsigned int uNameHash)
{
    Tolva_GUIMenu_Root const* pxObject = Tolva_GUIMenu_Root::GetPopulationObject();
    Tolva_GUIMenu_Menu_Page const* pxPage = pxObject ? pxObject->FindOwnerPage() : nullptr;
    Tolva_GUIMenu_Root* pxFound = pxPage ? pxPage->FindContainerItemByLocalNameHash(uNameHash, true) : nullptr;
    // The type is compared before the cast, since an item of another kind may carry the name.
    if (!pxFound || pxFound->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return nullptr;
    return static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxFound);
}

Tolva_GUIMenu_Widget_ListBox const* FindNamedListBox(char const* szName)
{
    return szName ? FindNamedListBox(Tolva_GetHashID(szName)) : nullptr;
}

unsigned int HashOf(char const* szName) { return szName ? Tolva_GetHashID(szName) : 0u; }

// -- Command adapters ---------------------------------------------------------

template <bool (*pfnBody)(char const*)>
bool PageCmd(char const* szPage, bool bNoArgument, bool bHelp)
{
    // The body is a template argument, which gives each page command its own function with the
    // plain signature handed to AddCmd. The body's result is dropped.
    if (!Missing(bNoArgument, bHelp))
        pfnBody(szPage);
    return true;
}

bool ConsoleCmd_CloseMenu(bool bHelp)
{
    if (!Missing(false, bHelp))
        Shared_GUIMenu_Utils::GuiHack_CloseMenu();
    return true;
}

bool ConsoleCmd_CloseAllMenus(bool bHelp)
{
    if (!Missing(false, bHelp))
        Shared_GUIMenu_Utils::GuiHack_CloseAllMenus();
    return true;
}

template <bool (*pfnBody)(int)>
bool ParityCmd(int iValue, bool bNoArgument, bool bHelp)
{
    if (Missing(bNoArgument, bHelp))
        return true;
    // Unlike TestCmd, this hands back the body's result, which is false for both parity tests.
    return pfnBody(iValue);
}

template <typename T, bool (*pfnBody)(T)>
bool TestCmd(T xValue, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp))
        pfnBody(xValue);
    return true;
}

bool ConsoleCmd_PopulateIcon(char const* szName, bool bNoArgument, bool bHelp)
{
    if (Missing(bNoArgument, bHelp, "Populates the image using a localised version of the blueprint passed in."))
        return true;
    // The result of the population becomes the command's result; a null name is hashed as an empty
    // string.
    return Shared_GUIMenu_Utils::PopulateLocalisedIcon(Tolva_GetHashID(szName ? szName : ""));
}

bool ConsoleCmd_CanDisplayMoreGames(bool bHelp)
{
    if (!Missing(false, bHelp, "Populates whether we are able to display the \"More Games\" button."))
        Shared_GUIMenu_Utils::GuiMenu_PopulateCanDisplayMoreGames();
    return true;
}

bool ConsoleCmd_MoreGames(bool bHelp)
{
    if (Missing(false, bHelp, "Displays the \"More Games\" page."))
        return true;
    Shared_GUIMenu_Utils::GuiMenu_DisplayMoreGames();
    return false;
}

bool ConsoleCmd_LinkedSet(char const* szList, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp,
                 "Provides a comma seperated list of list box names to link. Only one set may exist at once."))
        Shared_GUIMenu_Utils::LinkedListboxes_Set(szList);
    return true;
}

bool ConsoleCmd_LinkedSync(int iIndex, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp, "Updates all selected index in each of the linked lists."))
        Shared_GUIMenu_Utils::LinkedListboxes_Sync(iIndex);
    return true;
}

bool ConsoleCmd_SetCustomVar(char const* szText, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp,
                 "Set a custom variable, in format: [VarName] [VarValue] where VarVal can be an Int, a Float or a "
                 "String. (Hashes will be considered an Int)."))
        Shared_GUIMenu_Utils::SetGUICustomVar(szText);
    return true;
}

bool ConsoleCmd_GetCustomVar(char const* szName, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp, "Get a custom variable from it's [VarName], it it does not exist, will print 0."))
        Shared_GUIMenu_Utils::GetGUICustomVar(szName);
    return true;
}

bool ConsoleCmd_CustomVarExists(char const* szName, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp, "Checks to see if a custom variable exists, will print 1 if it does, otherwise 0."))
        Shared_GUIMenu_Utils::GUICustomVarExists(szName);
    return true;
}

bool ConsoleCmd_RemoveCustomVar(char const* szName, bool bNoArgument, bool bHelp)
{
    if (!Missing(bNoArgument, bHelp, "Removes a custom variable."))
        Shared_GUIMenu_Utils::RemoveGUICustomVar(szName);
    return true;
}

bool ConsoleCmd_RemoveAllCustomVar(bool bHelp)
{
    if (!Missing(false, bHelp, "Removes all Custom GUI vars completely."))
        Shared_GUIMenu_Utils::RemoveAllGUICustomVar();
    return true;
}
} // namespace
} // namespace Shared_GUIMenu_Utils_Local

using namespace Shared_GUIMenu_Utils_Local;

void Shared_GUIMenu_Utils::AddConsoleCmdsAndVars()
{
    using U = Shared_GUIMenu_Utils;
    // Handlers differ in their first parameter: a text, an int, a float or none. Only the
    // handler's type carries this to AddCmd, so a body that changes its parameter type needs a
    // matching adapter here.
    Tolva_CommandConsole::AddCmd(L"GuiHack.OpenMenu", &PageCmd<&U::GuiHack_OpenMenu>);
    Tolva_CommandConsole::AddCmd(L"GuiHack.OpenMenuAndCloseCurrent", &PageCmd<&U::GuiHack_OpenMenu_PlusClose>);
    Tolva_CommandConsole::AddCmd(L"GuiHack.OpenMenuAndSetBackLink", &PageCmd<&U::GuiHack_OpenMenu_PlusBackLink>);
    Tolva_CommandConsole::AddCmd(L"GuiHack.OpenMenuAndCloseCurrentAndSetBackLink",
                                 &PageCmd<&U::GuiHack_OpenMenu_PlusCloseAndBackLink>);
    Tolva_CommandConsole::AddCmd(L"GuiHack.CloseMenu", &ConsoleCmd_CloseMenu);
    Tolva_CommandConsole::AddCmd(L"GuiHack.CloseAllMenus", &ConsoleCmd_CloseAllMenus);
    Tolva_CommandConsole::AddCmd(L"ListBox.IsOdd", &ParityCmd<&U::ListBox_IsOdd>);
    Tolva_CommandConsole::AddCmd(L"ListBox.IsEven", &ParityCmd<&U::ListBox_IsEven>);
    Tolva_CommandConsole::AddCmd(L"ListBox.CanScrollTowardsStart", &TestCmd<char const*, &U::ListBox_CanScrollTowardsStart>);
    Tolva_CommandConsole::AddCmd(L"ListBox.CanScrollTowardsEnd", &TestCmd<char const*, &U::ListBox_CanScrollTowardsEnd>);
    Tolva_CommandConsole::AddCmd(L"Screen.Width.GreaterThan", &TestCmd<int, &U::Screen_Width_GreaterThan>);
    Tolva_CommandConsole::AddCmd(L"Screen.Width.LessThan", &TestCmd<int, &U::Screen_Width_LessThan>);
    Tolva_CommandConsole::AddCmd(L"Screen.Height.GreaterThan", &TestCmd<int, &U::Screen_Height_GreaterThan>);
    Tolva_CommandConsole::AddCmd(L"Screen.Height.LessThan", &TestCmd<int, &U::Screen_Height_LessThan>);
    Tolva_CommandConsole::AddCmd(L"Screen.AspectRatio.GreaterThan", &TestCmd<float, &U::Screen_AspectRatio_GreaterThan>);
    Tolva_CommandConsole::AddCmd(L"Screen.AspectRatio.LessThan", &TestCmd<float, &U::Screen_AspectRatio_LessThan>);
    Tolva_CommandConsole::AddCmd(L"Localisation.PopulateIcon", &ConsoleCmd_PopulateIcon);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.CanDisplayMoreGames", &ConsoleCmd_CanDisplayMoreGames);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.MoreGames", &ConsoleCmd_MoreGames);
    Tolva_CommandConsole::AddCmd(L"LinkedListboxes.Set", &ConsoleCmd_LinkedSet);
    Tolva_CommandConsole::AddCmd(L"LinkedListboxes.Sync", &ConsoleCmd_LinkedSync);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.SetCustomVar", &ConsoleCmd_SetCustomVar);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.GetCustomVar", &ConsoleCmd_GetCustomVar);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.CustomVarExists", &ConsoleCmd_CustomVarExists);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.RemoveCustomVar", &ConsoleCmd_RemoveCustomVar);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.RemoveAllCustomVar", &ConsoleCmd_RemoveAllCustomVar);
}

void Shared_GUIMenu_Utils::Test_Reset()
{
    QueueMenuPage(0, 0, eRESOLUTION_NONE, 0);
    State().xLinkedListboxes.Clear();
    RemoveAllGUICustomVar();
}

// -- "GuiHack." ----------------------------------------------------------------

bool Shared_GUIMenu_Utils::GuiHack_OpenMenu(char const* szPage)
{
    // The last argument is the back link: false here and true in GuiHack_OpenMenu_PlusBackLink,
    // the only difference between the two.
    Tolva_GUIMenu_System::OpenMenuPage(HashOf(szPage), true, false);
    return true;
}

bool Shared_GUIMenu_Utils::GuiHack_OpenMenu_PlusClose(char const* szPage)
{
    // Closes first: GuiHack_CloseMenu acts on whichever page has the focus, which after opening
    // could be the new page.
    GuiHack_CloseMenu();
    return GuiHack_OpenMenu(szPage);
}

bool Shared_GUIMenu_Utils::GuiHack_OpenMenu_PlusBackLink(char const* szPage)
{
    Tolva_GUIMenu_System::OpenMenuPage(HashOf(szPage), true, true);
    return true;
}

bool Shared_GUIMenu_Utils::GuiHack_OpenMenu_PlusCloseAndBackLink(char const* szPage)
{
    GuiHack_CloseMenu();
    return GuiHack_OpenMenu_PlusBackLink(szPage);
}

bool Shared_GUIMenu_Utils::GuiHack_CloseMenu()
{
    Tolva_GUIMenu_System::CloseMenuPage(Tolva_GUIMenu_System::GetFocusedMenuHashID(), false);
    return true;
}

bool Shared_GUIMenu_Utils::GuiHack_CloseAllMenus()
{
    Tolva_GUIMenu_System::CloseAllMenuPages(false);
    return true;
}

// -- "ListBox." -----------------------------------------------------------------

bool Shared_GUIMenu_Utils::ListBox_IsOdd(int iValue)
{
    // Compared with 0 and not with 1, because a negative odd number leaves a negative remainder:
    // -3 % 2 is -1.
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
    // The 0.1 margin keeps a list resting almost at its start from counting as scrollable. A list
    // that is not found prints 0.
    PrintTest(pxList && pxList->m_fScrollTarget > 0.1f);
    return true;
}

bool Shared_GUIMenu_Utils::ListBox_CanScrollTowardsEnd(char const* szName)
{
    Tolva_GUIMenu_Widget_ListBox const* pxList = FindNamedListBox(szName);
    // With a largest offset of 5, a target of 4.8 still prints 1 and one of 4.95 prints 0.
    PrintTest(pxList && pxList->m_fScrollTarget < pxList->CalculateMaxDisplayListOffset() - 0.1f);
    return true;
}

// -- "Screen." -------------------------------------------------------------------

bool Shared_GUIMenu_Utils::Screen_Width_GreaterThan(int iValue)
{
    // Strict, like the other screen tests: at a width of exactly 1920, neither greater than 1920
    // nor less than 1920 holds.
    PrintTest(Tolva_Viewport::GetWidth() > iValue);
    return true;
}

bool Shared_GUIMenu_Utils::Screen_Width_LessThan(int iValue)
{
    PrintTest(Tolva_Viewport::GetWidth() < iValue);
    return true;
}

bool Shared_GUIMenu_Utils::Screen_Height_GreaterThan(int iValue)
{
    PrintTest(Tolva_Viewport::GetHeight() > iValue);
    return true;
}

bool Shared_GUIMenu_Utils::Screen_Height_LessThan(int iValue)
{
    PrintTest(Tolva_Viewport::GetHeight() < iValue);
    return true;
}

// A viewport without height has no aspect ratio: neither test holds.
bool Shared_GUIMenu_Utils::Screen_AspectRatio_GreaterThan(float fValue)
{
    // The height is tested first, so the && skips the division when it is zero.
    PrintTest(Tolva_Viewport::GetHeight() != 0 && AspectRatio() > fValue);
    return true;
}

bool Shared_GUIMenu_Utils::Screen_AspectRatio_LessThan(float fValue)
{
    PrintTest(Tolva_Viewport::GetHeight() != 0 && AspectRatio() < fValue);
    return true;
}

// -- "LinkedListboxes." --------------------------------------------------------

bool Shared_GUIMenu_Utils::LinkedListboxes_Set(char const* szList)
{
    Tolva_Collection_LinkedList<unsigned int>& rxLinked = State().xLinkedListboxes;
    // Each call replaces the former set; null or empty text leaves nothing linked.
    rxLinked.Clear();
    unsigned int uHash = 0;
    for (char const* p = szList ? szList : "";; ++p)
    {
        char const c = *p;
        if (c != '\0' && c != ' ' && c != ',')
        {
            // Builds the hash a character at a time, so the name needs no copy. Spaces separate
            // names just as commas do, hence a name holding a space would be taken as two.
            uHash = Tolva_ConcatenateHashID(uHash, c);
            continue;
        }
        // "A, B" has an empty stretch between comma and space, where uHash is still 0 and nothing
        // is added. The closing NUL passes through here too, so the last name is stored before the
        // loop ends.
        if (uHash != 0)
            rxLinked.PushBack(static_cast<unsigned int>(uHash));
        uHash = 0;
        if (c == '\0')
            break;
    }
    return true;
}

bool Shared_GUIMenu_Utils::LinkedListboxes_Sync(int iIndex)
{
    static bool s_bSyncing = false;
    // Makes a nested call, one made while a list is being updated below, return at once instead of
    // recursing through the lists.
    if (s_bSyncing)
        return true;
    s_bSyncing = true;
    for (unsigned int const uHash : State().xLinkedListboxes)
    {
        // Names are looked up again at each sync, so a list box may appear after
        // LinkedListboxes_Set. A name without a list box on the current page is skipped, as are
        // the population object itself and a list already at iIndex.
        Tolva_GUIMenu_Widget_ListBox* pxList = FindNamedListBox(uHash);
        if (!pxList || pxList == Tolva_GUIMenu_Root::GetPopulationObject() || pxList->GetSelectedIndex() == iIndex)
            continue;
        pxList->Update(0.0f);
        pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(iIndex));
        pxList->Update(0.0f);
    }
    // The loop skips with continue and never returns, because a flag left set would turn later
    // syncs into no-ops.
    s_bSyncing = false;
    return true;
}

// Hands out the live list, which the next LinkedListboxes_Set changes.
Tolva_Collection_LinkedList<unsigned int> const& Shared_GUIMenu_Utils::GetLinkedListboxes() { return State().xLinkedListboxes; }

// -- Custom variables ------------------------------------------------------------

bool Shared_GUIMenu_Utils::SetGUICustomVar(char const* szText)
{
    if (!szText)
        return true;
    unsigned int uNameStart = 0, uNameLength = 0, uValueStart = 0, uValueLength = 0;
    // Text without a name, or with nothing after it, stores nothing and still returns true.
    if (!Tolva_StringUtil::FindStringPartByIndex(szText, " ", 1, 0, uNameStart, uNameLength) ||
        !Tolva_StringUtil::FindStringPartByIndex(szText, " ", 1, 1, uValueStart, uValueLength) || uNameLength == 0 ||
        szText[uValueStart] == '\0')
        return true;
    Tolva_String xName;
    xName.Append(szText + uNameStart, uNameLength);
    // The value runs to the end of the text, not to the next space, so "Title Hello World" keeps
    // both words. "Lives 3 left" stores the int 3, as ParseCustomInt stops at white space.
    char const* szValue = szText + uValueStart;

    Tolva_Value xValue;
    int iValue = 0;
    float fValue = 0.0f;
    // The order matters: a whole number or a hash becomes an int before the float reader sees it,
    // and what neither accepts is kept as text.
    if (ParseCustomInt(szValue, iValue))
        xValue.SetValue(iValue);
    else if (Tolva_StringUtil::GetFloatValue(szValue, &fValue))
        xValue.SetValue(fValue);
    else
        xValue.SetValue(Tolva_String(szValue));

    unsigned int const uHash = Tolva_GetHashID(xName.c_str());
    Tolva_Collection_Vector<CustomVar>& rxVars = State().xCustomVars;
    unsigned int const uIndex = LowerBound(uHash);
    // Setting a known name replaces its value, and the type may change with it; the count stays.
    if (uIndex < rxVars.GetCount() && rxVars[uIndex].uHash == uHash)
    {
        rxVars[uIndex].xValue = xValue;
        return true;
    }
    // Grows by doubling, 128 to 256 for example. uIndex is a position and not a pointer, so it
    // still fits afterwards.
    if (rxVars.GetCount() == rxVars.GetCapacity())
        rxVars.Reserve(rxVars.GetCapacity() ? rxVars.GetCapacity() * 2 : 128);
    CustomVar xVar;
    xVar.uHash = uHash;
    xVar.xValue = std::move(xValue);
    // Inserting at LowerBound's index keeps the hashes ascending, which the binary search depends
    // on.
    rxVars.InsertIndexReturningData(uIndex, std::move(xVar));
    return true;
}

bool Shared_GUIMenu_Utils::GetGUICustomVar(char const* szName)
{
    Tolva_Value const* pxValue = FindGUICustomVar(HashOf(szName));
    if (!pxValue)
        return true;
    // Int, float and string are the types SetGUICustomVar stores; a value of another type prints
    // nothing.
    switch (pxValue->GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        Tolva_CommandConsole::Printf("%d", pxValue->GetInt());
        break;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        Tolva_CommandConsole::Printf("%f", static_cast<double>(pxValue->GetFloat()));
        break;
    case Tolva_Value::VALUE_TYPE_STRING:
        Tolva_CommandConsole::Printf(L"%S", pxValue->GetString() ? pxValue->GetString()->c_str() : "");
        break;
    default:
        break;
    }
    return true;
}

bool Shared_GUIMenu_Utils::GUICustomVarExists(char const* szName)
{
    PrintTest(FindGUICustomVar(HashOf(szName)) != nullptr);
    return true;
}

bool Shared_GUIMenu_Utils::RemoveGUICustomVar(char const* szName)
{
    int const iIndex = FindCustomVar(HashOf(szName));
    // An unknown name is ignored. The remaining entries must stay in hash order for LowerBound.
    if (iIndex >= 0)
        State().xCustomVars.RemoveIndex(static_cast<unsigned int>(iIndex));
    return true;
}

bool Shared_GUIMenu_Utils::RemoveAllGUICustomVar()
{
    State().xCustomVars.Clear();
    return true;
}

Tolva_Value const* Shared_GUIMenu_Utils::FindGUICustomVar(unsigned int uNameHash)
{
    int const iIndex = FindCustomVar(uNameHash);
    // Points into the vector, so it is good only until the next set or removal, which may move or
    // destroy the entry.
    return iIndex >= 0 ? &State().xCustomVars[static_cast<unsigned int>(iIndex)].xValue : nullptr;
}

unsigned int Shared_GUIMenu_Utils::GetGUICustomVarCount() { return State().xCustomVars.GetCount(); }

// -- More games --------------------------------------------------------------------

bool Shared_GUIMenu_Utils::GuiMenu_PopulateCanDisplayMoreGames()
{
    Tolva_Blueprint const* pxConfig =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuOnlineConfigBlueprint, kuOnlineConfigBlueprint);
    // A missing blueprint counts as an empty address, so the test prints 0.
    char const* szAddress = pxConfig ? pxConfig->GetParameterAsConstString(kuMoreGamesAddressParameter, "") : "";
    PrintTest(szAddress && szAddress[0] != '\0');
    return true;
}

bool Shared_GUIMenu_Utils::GuiMenu_DisplayMoreGames() { return false; }
