// The "Network.Lobby.Browser." commands and variable: a fixed set for the
// browser, and per column (by index and by name) and per filter families.
// The registered commands act on whatever browser is the instance when they
// run, at their column or filter index.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"

#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstdio>
#include <cwchar>
#include <utility>

// Static handlers behind the console names, plus the code that registers them. A handler called
// with bHelp prints its help text, changes nothing and returns true. The fixed commands that act
// on a browser return true even when none is active; the column and filter handlers, and the fixed
// queries that ask the active browser, return false then, so a missing value differs from a
// printed 0.
class Tolva_Lobby_Browser_Console
{
public:
    using Browser = Tolva_Lobby_Browser;

    // Gives null both for no instance and for an instance that is not active, so callers need one
    // test. Init and DeInit use GetInstance() instead, because they must also reach a browser that
    // is not active.
    static Browser* Active()
    {
        Browser* const pxBrowser = Browser::GetInstance();
        return pxBrowser && pxBrowser->IsActive() ? pxBrowser : nullptr;
    }
    static void PrintFlag(bool bSet) { Tolva_CommandConsole::PrintRaw(bSet ? L"1" : L"0"); }
    // Returns true so that a handler can print its text and finish in one statement. The text
    // travels as an argument of "%ls", so a percent sign in it is not read as a format.
    static bool Help(wchar_t const* wszText)
    {
        Tolva_CommandConsole::Printf(L"%ls", wszText);
        return true;
    }
    // The numbers printed here must match the values of MODE and the ones ModeSet accepts.
    static void PrintModeList()
    {
        Tolva_CommandConsole::Printf(L"%d: %s", 0, Browser::GetModeName(Browser::MODE_COOP));
        Tolva_CommandConsole::Printf(L"%d: %s", 1, Browser::GetModeName(Browser::MODE_AMP));
    }

    // ---- the fixed set ------------------------------------------------------------------
    static bool Init(bool bHelp)
    {
        if (bHelp)
            return Help(L"Starts Lobby Browser");
        if (Browser* const pxBrowser = Browser::GetInstance())
            pxBrowser->OnInit();
        return true;
    }
    static bool DeInit(bool bHelp)
    {
        if (bHelp)
            return Help(L"Exits Lobby Browser");
        if (Browser* const pxBrowser = Browser::GetInstance())
            pxBrowser->OnDeinit();
        return true;
    }
    static bool Update(bool bHelp)
    {
        if (bHelp)
            return Help(L"Updates Lobby Browser");
        if (Browser* const pxBrowser = Active())
            pxBrowser->OnUpdate();
        return true;
    }
    // A call without an argument gets the same mode list as a help request, but the current mode
    // is added only for help. iMode is not read in either case.
    static bool ModeSet(int iMode, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
        {
            Help(L"Sets the active Lobby Browser mode. Modes are:");
            PrintModeList();
            // GetMode() reads a stored mode of 2 or more as 0, so a stored 2 is printed as 0 with
            // the name of mode 0.
            if (Browser const* const pxBrowser = Browser::GetInstance(); pxBrowser && bHelp)
                Tolva_CommandConsole::Printf(L"Current Mode Is %d:%s", static_cast<int>(pxBrowser->GetMode()),
                                             Browser::GetModeName(pxBrowser->GetStoredMode() < 0 ? pxBrowser->GetStoredMode()
                                                                                                 : pxBrowser->GetMode()));
            return true;
        }
        // Only 0 and 1 are values of MODE, so the range test comes before the cast. Any other
        // number leaves the mode as it was, and the command still returns true.
        if (Browser* const pxBrowser = Active(); pxBrowser && (iMode == 0 || iMode == 1))
            pxBrowser->SetMode(static_cast<Browser::MODE>(iMode));
        return true;
    }
    static bool ModeGet(bool bHelp)
    {
        if (bHelp)
        {
            Help(L"Gets the active Lobby Browser mode. Modes are:");
            PrintModeList();
            return true;
        }
        // Without an active browser nothing is printed: a 0 would look like a real mode.
        Browser* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        Tolva_CommandConsole::Printf(L"%d", static_cast<int>(pxBrowser->GetMode()));
        return true;
    }
    static bool RefreshStart(bool bHelp)
    {
        if (bHelp)
            return Help(L"Starts a refresh of the lobby list");
        if (Browser* const pxBrowser = Active())
            pxBrowser->StartRefresh();
        return true;
    }
    static bool RefreshCancel(bool bHelp)
    {
        if (bHelp)
            return Help(L"Cancels an active refresh the lobby list");
        // The cancel goes straight to the lobby system, and only while a refresh is active.
        // Otherwise the command does nothing and still returns true.
        if (Active() && Browser::IsRefreshActive())
            Tolva_Lobby_System::CancelSearch();
        return true;
    }
    static bool RefreshIsActive(bool bHelp)
    {
        if (bHelp)
            return Help(L"Returns whether a refresh of the lobby list is in progress");
        if (!Active())
            return false;
        PrintFlag(Browser::IsRefreshActive());
        return true;
    }
    static bool RefreshIsAvailable(bool bHelp)
    {
        if (bHelp)
            return Help(L"Returns whether the user should be allowed to refresh the lobby list");
        Browser const* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        PrintFlag(pxBrowser->IsRefreshAvailable());
        return true;
    }
    static bool RefreshNoResults(bool bHelp)
    {
        if (bHelp)
            return Help(L"Returns whether the last refresh found no lobby (or a join invitation is being taken up)");
        if (!Active())
            return false;
        // An empty list during a running refresh does not count as "no results", so a menu can
        // tell a search in progress from one that found nothing. The join test on the next line
        // can still set the flag during a refresh.
        bool const bNone = !Browser::IsRefreshActive() && !Browser::HasResults();
        PrintFlag(bNone || (Tolva_Lobby_System::IsJoining() && Tolva_Lobby_System::GetInviteAccepted() == 1));
        return true;
    }
    static bool ListAction(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
            return Help(L"Performs the platform-specific action for the associated row");
        if (Browser* const pxBrowser = Active())
            pxBrowser->DoListAction(uRow);
        return true;
    }
    // With a gamepad the row is joined at once; any other device needs two successive commands
    // naming the same row. From the initial -1, a first click on row 3 only records 3 and a second
    // one joins, while clicks on 3, 4 and 3 join nothing. No time limit applies between the two
    // clicks.
    static bool JoinLobby(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
            return Help(L"Attempts to join the lobby associated with the row");
        Browser* const pxBrowser = Browser::GetInstance();
        bool const bGamepad = Tolva_Input::Platform_IsGamepad(Tolva_Input::GetLastInputDeviceType());
        bool const bSecondClick = static_cast<int>(uRow) == Browser::s_iLastClickedLobby;
        if (pxBrowser && (bGamepad || bSecondClick) && pxBrowser->IsActive())
            pxBrowser->DoJoinLobby(uRow);
        // Must follow the comparison above, or a first click would match itself. It is stored even
        // when no join was made, since that is how the first click is remembered.
        Browser::s_iLastClickedLobby = static_cast<int>(uRow);
        return true;
    }
    static bool IsSelected(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
            return Help(L"Returns whether the specified row is selected");
        // Compares with the static that the SelectedLobby variable exposes, so it answers without
        // a browser and does not check that the row exists.
        PrintFlag(static_cast<int>(uRow) == Browser::s_iSelectedLobby);
        return true;
    }
    static bool AllowUpdate(bool bHelp)
    {
        if (bHelp)
            return Help(L"Returns whether the lobby list should be updated");
        PrintFlag(true);
        return true;
    }
    static bool SortDirection(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Returns what sort is currently applied to any column (%d for ascending, %d for "
                                         L"descending, or %d for none)",
                                         0, 1, -1);
            return true;
        }
        Browser const* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        // This is the browser's single direction, whichever column it applies to;
        // ColumnSortDirection narrows it to one column.
        Tolva_CommandConsole::Printf(L"%d", pxBrowser->GetSortDirection());
        return true;
    }
    static bool SortClear(bool bHelp)
    {
        if (bHelp)
            return Help(L"Clears the current sort (if any)");
        if (Browser* const pxBrowser = Active())
            pxBrowser->ClearSort();
        return true;
    }

    // ---- the column and filter families -------------------------------------------------
    template <unsigned int kuN>
    static bool ColumnPrint(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
        {
            Tolva_CommandConsole::Printf(L"Prints the output for column %d.", static_cast<int>(kuN));
            return true;
        }
        Browser* const pxBrowser = Active();
        // The column is fixed by kuN and only the row comes from the caller. PrintColumn gives
        // null past the last row or column, so a caller that walks the rows gets false at the end.
        // Cell text may come from another machine, so it must not be passed to Printf as the
        // format.
        wchar_t const* const wszText = pxBrowser ? pxBrowser->PrintColumn(kuN, uRow) : nullptr;
        if (!wszText)
            return false;
        Tolva_CommandConsole::PrintRaw(wszText);
        return true;
    }
    template <unsigned int kuN>
    static bool ColumnSort(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Sorts the list by column %d.", static_cast<int>(kuN));
            return true;
        }
        Browser* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        // Read before the toggle, which may change it. A sort that starts from the unsorted state
        // (-1) returns false whatever SortColumn reports; one that starts from 0 or 1 returns
        // SortColumn's result. The toggle comes before the sort so that SortColumn runs with the
        // new direction.
        int const iBefore = pxBrowser->GetSortDirection();
        pxBrowser->ToggleSortDirection();
        bool const bSorted = pxBrowser->SortColumn(kuN);
        return iBefore == -1 ? false : bSorted;
    }
    template <unsigned int kuN>
    static bool ColumnSortDirection(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Returns what sort is currently applied to column %d (%d for ascending, %d for "
                                         L"descending, or %d for none)",
                                         static_cast<int>(kuN), 0, 1, -1);
            return true;
        }
        Browser const* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        Browser::Column const* const pxColumn = pxBrowser->GetColumn(kuN);
        // The direction belongs to the browser, so only the column being sorted by may report it.
        // With column 2 sorted descending, column 2 prints 1 and column 0 prints -1. The null test
        // matters when nothing is sorted: a missing column would otherwise equal the null sort
        // column.
        bool const bSorted = pxColumn && pxColumn == Browser::GetSortColumn();
        Tolva_CommandConsole::Printf(L"%d", bSorted ? pxBrowser->GetSortDirection() : -1);
        return true;
    }
    template <unsigned int kuN>
    static bool FilterToggle(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Toggles whether filter %d is active or not.", static_cast<int>(kuN));
            return true;
        }
        Browser const* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        // An index without a filter is no failure: nothing is toggled and the result is still
        // true.
        if (Browser::Filter* const pxFilter = pxBrowser->GetFilter(kuN))
            pxFilter->Toggle();
        return true;
    }
    template <unsigned int kuN>
    static bool FilterGet(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Returns 1 if filter %d is set, 0 if not.", static_cast<int>(kuN));
            return true;
        }
        Browser const* const pxBrowser = Active();
        if (!pxBrowser)
            return false;
        // A filter that covers several bits reads as set once one of them is: a word of 0x18
        // masked with 0x10 gives 0x10, printed as 1. A missing filter prints nothing, yet the
        // result is true.
        if (Browser::Filter const* const pxFilter = pxBrowser->GetFilter(kuN))
            PrintFlag(pxFilter->GetValue() != 0);
        return true;
    }

    // Registers the handlers of column kuN, or nothing if the browser has no such column. The
    // index is a template argument because the registered functions are plain function pointers,
    // which cannot carry it as data.
    template <unsigned int kuN>
    static void AddColumn(Browser const& rxBrowser)
    {
        Browser::Column const* const pxColumn = rxBrowser.GetColumn(kuN);
        if (!pxColumn)
            return;
        wchar_t awcName[256];
        // Adds the same handler under two names: column 0 called "Players" gets Column.0.Print and
        // Column.Players.Print. The longest fixed part takes 44 characters, so a column name must
        // stay within 211 to fit the buffer. pfn is generic because the print handler takes a row
        // and the sort handlers do not.
        auto const fnAdd = [&](wchar_t const* wszSuffix, auto pfn) {
            std::swprintf(awcName, 256, L"Network.Lobby.Browser.Column.%d.%ls", static_cast<int>(kuN), wszSuffix);
            Tolva_CommandConsole::AddCmd(awcName, pfn);
            std::swprintf(awcName, 256, L"Network.Lobby.Browser.Column.%ls.%ls", pxColumn->m_wszName ? pxColumn->m_wszName : L"",
                          wszSuffix);
            Tolva_CommandConsole::AddCmd(awcName, pfn);
        };
        fnAdd(L"Print", &ColumnPrint<kuN>);
        // Without a comparator the column has no order to sort by, so it gets no sort commands at
        // all.
        if (pxColumn->m_pxCompare)
        {
            fnAdd(L"Sort", &ColumnSort<kuN>);
            fnAdd(L"Sort.Direction", &ColumnSortDirection<kuN>);
        }
    }
    // Filters are registered by name only, unlike columns. The buffer holds the longest case: 29
    // characters of prefix, a name of 255 and ".Toggle" make 291 plus the terminator.
    template <unsigned int kuN>
    static void AddFilter(Browser const& rxBrowser)
    {
        Browser::Filter const* const pxFilter = rxBrowser.GetFilter(kuN);
        if (!pxFilter)
            return;
        wchar_t awcName[320];
        std::swprintf(awcName, 320, L"Network.Lobby.Browser.Filter.%ls.Toggle", pxFilter->m_awcName);
        Tolva_CommandConsole::AddCmd(awcName, &FilterToggle<kuN>);
        std::swprintf(awcName, 320, L"Network.Lobby.Browser.Filter.%ls.Get", pxFilter->m_awcName);
        Tolva_CommandConsole::AddCmd(awcName, &FilterGet<kuN>);
    }
    // Calls the two templates once for each index up to the browser's limits, in ascending order.
    // The indices must be compile-time constants, so a run-time loop over the real counts cannot
    // do this. A browser with 4 columns registers 0 to 3, and the other 9 calls return at once.
    template <unsigned int... kuColumns, unsigned int... kuFilters>
    static void AddFamilies(Browser const& rxBrowser, std::integer_sequence<unsigned int, kuColumns...>,
                            std::integer_sequence<unsigned int, kuFilters...>)
    {
        (..., AddColumn<kuColumns>(rxBrowser));
        (..., AddFilter<kuFilters>(rxBrowser));
    }

    static void AddFixed()
    {
        // The table holds the commands that take only the help flag. Those with an argument have
        // another signature and are added one by one after the loop.
        struct Plain
        {
            wchar_t const* m_wszName;
            bool (*m_pfn)(bool);
        };
        static constexpr Plain kaxPlain[] = {
            {L"Network.Lobby.Browser.Init", &Init},
            {L"Network.Lobby.Browser.DeInit", &DeInit},
            {L"Network.Lobby.Browser.Update", &Update},
            {L"Network.Lobby.Browser.Mode.Get", &ModeGet},
            {L"Network.Lobby.Browser.Refresh.Start", &RefreshStart},
            {L"Network.Lobby.Browser.Refresh.Cancel", &RefreshCancel},
            {L"Network.Lobby.Browser.Refresh.IsActive", &RefreshIsActive},
            {L"Network.Lobby.Browser.Refresh.IsAvailable", &RefreshIsAvailable},
            {L"Network.Lobby.Browser.Refresh.NoResults", &RefreshNoResults},
            {L"Network.Lobby.Browser.ServerList.AllowUpdate", &AllowUpdate},
            {L"Network.Lobby.Browser.Sort.Direction", &SortDirection},
            {L"Network.Lobby.Browser.Sort.Clear", &SortClear},
        };
        for (Plain const& rxCmd : kaxPlain)
            Tolva_CommandConsole::AddCmd(rxCmd.m_wszName, rxCmd.m_pfn);
        Tolva_CommandConsole::AddCmd(L"Network.Lobby.Browser.Mode.Set", &ModeSet);
        Tolva_CommandConsole::AddCmd(L"Network.Lobby.Browser.Do.ListAction", &ListAction);
        Tolva_CommandConsole::AddCmd(L"Network.Lobby.Browser.Do.JoinLobby", &JoinLobby);
        Tolva_CommandConsole::AddCmd(L"Network.Lobby.Browser.ServerList.IsSelected", &IsSelected);
        // The console gets the address of a static, which stays valid when a browser is deleted.
        // IsSelected reads the same integer.
        Tolva_CommandConsole::AddVar(L"Network.Lobby.Browser.ServerList.SelectedLobby", &Browser::s_iSelectedLobby);
    }
};

// Reads the column and filter names from a temporary browser, so commands can be registered before
// the real instance exists. Only columns and filters present when Project_CreateLobbyBrowser()
// returns get commands. The instance must add them in the same order, because a named command
// finds its column or filter by index.
void Tolva_Lobby_Browser::AddConsoleCmdsAndVars()
{
    // Init is the first command registered, so its presence marks the whole set as done and a
    // repeated call adds nothing twice. If no browser could be made, it is absent and a later call
    // tries again.
    if (Tolva_CommandConsole::CmdExists(L"Network.Lobby.Browser.Init"))
        return;
    Tolva_Lobby_Browser* const pxTemporary = Project_CreateLobbyBrowser();
    if (!pxTemporary)
        return;
    Tolva_Lobby_Browser_Console::AddFixed();
    Tolva_Lobby_Browser_Console::AddFamilies(*pxTemporary, std::make_integer_sequence<unsigned int, kuMaxColumns>(),
                                             std::make_integer_sequence<unsigned int, kuMaxFilters>());
    // The registered functions carry only an index and look up the instance when run, so none of
    // them refers to the temporary.
    delete pxTemporary;
}
