// The "Network.Leaderboards." commands and variables.
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>
#include <utility>

// Static handlers behind the console names; as a friend the class reaches the system's private
// state. A handler prints its answer with Printf and, in most cases, a description instead when
// bHelp is set. Handlers for the current view go through View() and must cope with null, as there
// is no view before Init, after Shutdown or while the index is out of range. Row handlers go
// through RowView and return false when it yields null.
class Tolva_Leaderboard_System_Console
{
public:
    using System = Tolva_Leaderboard_System;

    // Read anew on each call, because SetCurrent, ToggleFriendsOnly, Init and Shutdown change the
    // pointer.
    static Tolva_Leaderboard* View() { return System::s_pxLeaderboard; }
    static void PrintInt(int iValue) { Tolva_CommandConsole::Printf(L"%d", iValue); }
    // Returns true so that a handler can print its description and finish in one return statement.
    static bool Help(wchar_t const* wszText)
    {
        Tolva_CommandConsole::Printf(L"%s", wszText);
        return true;
    }

    // A row command runs only with no flag set, a view and a row in the page.
    static Tolva_Leaderboard* RowView(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        // Rows count from the top of the shown page, not of the leaderboard. With 4 rows
        // available, rows 0 to 3 pass and row 4 gives null.
        Tolva_Leaderboard* pxView = View();
        if (bHelp || bHelp2 || !pxView || uRow >= pxView->GetNumAvailableRowsInPage())
            return nullptr;
        return pxView;
    }

    // Has no effect while views exist, since Initialise then returns at once; Shutdown has to come
    // first to build them again.
    static bool Init(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf(L"Initialise the leaderboard system");
        else
            System::Initialise();
        return true;
    }
    static bool Update(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf(L"Update the current leaderboard's fetch");
        else
            System::Update();
        return true;
    }
    static bool Shutdown(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf(L"Shutdown the leaderboard system");
        else
            System::Shutdown();
        return true;
    }
    static bool ResetErrorFlag(bool bHelp)
    {
        if (bHelp)
            return Help(L"Clear the error of the leaderboards");
        System::ResetErrorFlag();
        return true;
    }
    static bool NumEntries(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print the number of entries of the current leaderboard");
        // Prints -1 while the view does not know its total; without a view it prints 0.
        PrintInt(View() ? View()->GetTotalEntries() : 0);
        return true;
    }
    static bool IsDataPending(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print 1 while the current leaderboard waits for its data");
        // Without a view this prints 1. With one, the system's error flag gives 0 even if the data
        // is not valid, so a failed fetch no longer counts as waiting.
        PrintInt(View() ? (!System::s_bError && !View()->IsDataValid()) : 1);
        return true;
    }
    static bool SetCurrent(unsigned int uIndex, bool bHelp, bool bHelp2)
    {
        return System::SetCurrentLeaderboard(uIndex, bHelp, bHelp2);
    }
    static bool ToggleFriendsOnly(bool bHelp)
    {
        if (bHelp)
            return Help(L"Switch between all players and friends only");
        // SetFriendsOnly ignores the call while there is no valid current index, so the flag then
        // keeps its value.
        System::SetFriendsOnly(!System::s_bFriendsOnly);
        return true;
    }
    static bool PageUp(bool bHelp)
    {
        if (bHelp)
            return Help(L"Show the previous page of the current leaderboard");
        if (View())
            View()->PageUp();
        return true;
    }
    static bool PageDown(bool bHelp)
    {
        if (bHelp)
            return Help(L"Show the next page of the current leaderboard");
        if (View())
            View()->PageDown();
        return true;
    }
    static bool IsOnFirstPage(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print 1 on the first page of the current leaderboard");
        // A missing view gives 0 here and in IsOnLastPage, so without one neither end of the list
        // is reported.
        PrintInt(View() && View()->IsOnFirstPage());
        return true;
    }
    static bool IsOnLastPage(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print 1 on the last page of the current leaderboard");
        PrintInt(View() && View()->IsOnLastPage());
        return true;
    }
    static bool GotoTop(bool bHelp)
    {
        if (bHelp)
            return Help(L"Show the first page of the current leaderboard");
        // If the first page lies outside the cached window, a new one has to be fetched, so the
        // rows may appear only after later Update calls.
        if (View())
            View()->SetViewPosition(0, 0);
        return true;
    }
    static bool FindLoggedInUser(bool bHelp)
    {
        if (bHelp)
            return Help(L"Show the page of the logged-in user");
        // The outcome is read afterwards through LoggedInUserNotFound and FoundLoggedInUser.
        if (View())
            View()->FindLoggedInUser();
        return true;
    }
    static bool LoggedInUserNotFound(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print 1 when the logged-in user is not on the current leaderboard");
        // -1 is also the start value of the position, so it means that the user is absent only
        // together with a completed fetch. While the position is -1 and that fetch is still open,
        // this command and FoundLoggedInUser both print 0.
        PrintInt(View() && View()->FetchLoggedInUserCompleted() && View()->GetLoggedInUser() == -1);
        return true;
    }
    static bool FoundLoggedInUser(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print 1 when the logged-in user was found on the current leaderboard");
        // Comparing with -1 is enough, because the setter stores any negative position as -1.
        PrintInt(View() && View()->GetLoggedInUser() != -1);
        return true;
    }
    static bool CurrentIndexForDisplay(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print the number of the current leaderboard, counted from 1");
        // Index 0 is printed as 1. No view is needed, so this prints a number before Init too.
        Tolva_CommandConsole::Printf(L"%u", System::s_uCurrentLeaderboard + 1);
        return true;
    }
    static bool NumberOfBoards(bool bHelp)
    {
        if (bHelp)
            return Help(L"Print the number of leaderboards");
        Tolva_CommandConsole::Printf(L"%u", System::s_uNumLeaderboards);
        return true;
    }

    // ---- row commands ----
    static bool Rank(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        // The pointer doubles as the result: null skips the printing and makes the command return
        // false.
        Tolva_Leaderboard* pxView = RowView(uRow, bHelp, bHelp2);
        if (pxView)
            Tolva_CommandConsole::Printf(L"%u", pxView->GetRank(uRow));
        return pxView != nullptr;
    }
    static bool Name(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        Tolva_Leaderboard* pxView = RowView(uRow, bHelp, bHelp2);
        if (pxView)
            Tolva_CommandConsole::Printf(L"%s", pxView->GetName(uRow));
        return pxView != nullptr;
    }
    static bool IsPrivate(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        Tolva_Leaderboard* pxView = RowView(uRow, bHelp, bHelp2);
        if (pxView)
            Tolva_CommandConsole::Printf(L"%S", pxView->GetIsPrivateUser(uRow) ? "1" : "0");
        return pxView != nullptr;
    }
    // One function per column number, because a row command receives a row but no column. The row
    // is checked here and the column in PrintColumnToConsole, as a leaderboard may have fewer
    // columns than there are Col commands.
    template <unsigned int kuColumn>
    static bool Column(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        if (!RowView(uRow, bHelp, bHelp2))
            return false;
        System::PrintColumnToConsole(uRow, kuColumn);
        return true;
    }
    static bool DoPlayerListAction(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        if (!RowView(uRow, bHelp, bHelp2))
            return false;
        // The system checks the row once more and also needs the back-end instance. Its result is
        // not passed on.
        System::DoPlayerListAction(uRow);
        return true;
    }
    static bool LoggedInUserVis(unsigned int uRow, bool bHelp, bool bHelp2)
    {
        // Help is answered first because RowView returns null for a set flag. Past this point both
        // flags are known to be false.
        if (bHelp || bHelp2)
        {
            Tolva_CommandConsole::Printf(L"Can be used as the Visibility function in a listbox, to highlight the "
                                         L"logged-in user in a leaderboard");
            return false;
        }
        Tolva_Leaderboard* pxView = RowView(uRow, false, false);
        if (!pxView)
            return false;
        // Position of the row in the whole leaderboard: window start 200, view offset 20 and row 5
        // give 225. The cast makes the whole sum long long, so it cannot wrap as unsigned, and the
        // comparison with the int position stays signed. A user position of -1 therefore matches
        // no row.
        long long const llPosition =
            static_cast<long long>(pxView->GetWindowStart()) + pxView->GetViewOffset() + uRow;
        PrintInt(llPosition == pxView->GetLoggedInUser());
        return true;
    }

    // Expands to one swprintf and AddCmd pair per column. The comma fold runs the pairs from left
    // to right, so a name is in the buffer before its own AddCmd call. Names run from Col0 to
    // Col14, and the longest takes 26 characters plus the terminator, within the buffer's 40.
    template <unsigned int... kuColumns>
    static void AddColumns(std::integer_sequence<unsigned int, kuColumns...>)
    {
        wchar_t awcName[40];
        (..., (std::swprintf(awcName, 40, L"Network.Leaderboards.Col%u", kuColumns),
               Tolva_CommandConsole::AddCmd(awcName, &Column<kuColumns>)));
    }

    // The variables are given the addresses of the system's statics, so no handler has to copy a
    // changed value to them. kuMaxCurrentIndex bounds just the variable; the test against the real
    // number of leaderboards is in SetCurrentLeaderboard.
    static void AddVariables()
    {
        // Menus read these; they change only through the commands, which
        // also select the view.
        Tolva_CommandConsole::AddVar(L"Network.Leaderboards.Current", &System::s_uCurrentLeaderboard, 0,
                                     System::kuMaxCurrentIndex)->m_bReadOnly = true;
        Tolva_CommandConsole::AddVar(L"Network.Leaderboards.Error", &System::s_bError)->m_bReadOnly = true;
        Tolva_CommandConsole::AddVar(L"Network.Leaderboards.FriendsOnly", &System::s_bFriendsOnly)->m_bReadOnly = true;
    }

    // There are two tables because the handlers come in two signatures; a new command goes into
    // the one that fits its parameters. The column handlers are templates and are added by
    // AddColumns instead.
    static void AddCommands()
    {
        struct Plain
        {
            wchar_t const* m_wszName;
            bool (*m_pfn)(bool);
        };
        static constexpr Plain kaxPlain[] = {
            {L"Network.Leaderboards.Init", &Init},
            {L"Network.Leaderboards.Update", &Update},
            {L"Network.Leaderboards.Shutdown", &Shutdown},
            {L"Network.Leaderboards.ResetErrorFlag", &ResetErrorFlag},
            {L"Network.Leaderboards.NumEntries", &NumEntries},
            {L"Network.Leaderboards.IsDataPending", &IsDataPending},
            {L"Network.Leaderboards.ToggleFriendsOnly", &ToggleFriendsOnly},
            {L"Network.Leaderboards.PageUp", &PageUp},
            {L"Network.Leaderboards.PageDown", &PageDown},
            {L"Network.Leaderboards.IsOnFirstPage", &IsOnFirstPage},
            {L"Network.Leaderboards.IsOnLastPage", &IsOnLastPage},
            {L"Network.Leaderboards.GotoTop", &GotoTop},
            {L"Network.Leaderboards.FindLoggedInUser", &FindLoggedInUser},
            {L"Network.Leaderboards.LoggedInUserNotFound", &LoggedInUserNotFound},
            {L"Network.Leaderboards.FoundLoggedInUser", &FoundLoggedInUser},
            {L"Network.Leaderboards.CurrentIndexForDisplay", &CurrentIndexForDisplay},
            {L"Network.Leaderboards.NumberOfBoards", &NumberOfBoards},
        };
        for (Plain const& rxCmd : kaxPlain)
            Tolva_CommandConsole::AddCmd(rxCmd.m_wszName, rxCmd.m_pfn);

        struct WithRow
        {
            wchar_t const* m_wszName;
            bool (*m_pfn)(unsigned int, bool, bool);
        };
        // SetCurrent is here for its signature alone: its number is a leaderboard index, not a
        // row, and it does not pass through RowView.
        static constexpr WithRow kaxWithRow[] = {
            {L"Network.Leaderboards.SetCurrent", &SetCurrent},
            {L"Network.Leaderboards.Rank", &Rank},
            {L"Network.Leaderboards.Name", &Name},
            {L"Network.Leaderboards.IsPrivate", &IsPrivate},
            {L"Network.Leaderboards.DoPlayerListAction", &DoPlayerListAction},
            {L"Network.Leaderboards.LoggedInUserVis", &LoggedInUserVis},
        };
        for (WithRow const& rxCmd : kaxWithRow)
            Tolva_CommandConsole::AddCmd(rxCmd.m_wszName, rxCmd.m_pfn);
        AddColumns(std::make_integer_sequence<unsigned int, Tolva_Leaderboard_Row::kuMaxColumns>());
    }
};

void Tolva_Leaderboard_System::AddConsoleCmdsAndVars()
{
    // The Init name stands for the whole set. It is the first one added, so finding it ends a
    // repeated call before a name is registered twice.
    if (Tolva_CommandConsole::CmdExists(L"Network.Leaderboards.Init"))
        return;
    Tolva_Leaderboard_System_Console::AddCommands();
    Tolva_Leaderboard_System_Console::AddVariables();
}
