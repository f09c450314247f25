/*
 * Drives the leaderboard page through console commands that step the leaderboard system, change
 * the current board and print the titles, column names and 0 or 1 visibility values for it. The
 * handlers reach the network, menu and leaderboard systems through one replaceable neighbours
 * object, whose default version forwards to the real systems. Handlers share two pieces of state:
 * the current board index, kept by the leaderboard system, and the selected row, which is also a
 * console variable. OnInit starts the leaderboard system, OnUpdate steps it while connected, and
 * OnDeInit shuts it down.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Leaderboards.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Leaderboards.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"

namespace ZT_FrontEnd_Leaderboards_Local
{
namespace
{
constexpr unsigned int kuBoardsMenuTextPage = 0x0033155Fu; // "Menu"
ZT_FrontEnd_Leaderboards_Neighbours* g_pxBoardsNeighbours = nullptr;
ZT_FrontEnd_Leaderboards_Neighbours& BoardsWorld() { return ZT_FrontEnd_Leaderboards_Neighbours::Get(); }
unsigned int Current() { return BoardsWorld().GetCurrentLeaderboard(); }
unsigned int Count() { return BoardsWorld().GetNumLeaderboards(); }
} // namespace
} // namespace ZT_FrontEnd_Leaderboards_Local

ZT_FrontEnd_Leaderboards_Neighbours& ZT_FrontEnd_Leaderboards_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the program. It is used whenever no
    // replacement has been set.
    static ZT_FrontEnd_Leaderboards_Neighbours s_xDefault;
    return ZT_FrontEnd_Leaderboards_Local::g_pxBoardsNeighbours ? *ZT_FrontEnd_Leaderboards_Local::g_pxBoardsNeighbours : s_xDefault;
}

// Replaces the object that all handlers work through; null brings back the default. The pointer is
// only stored, not owned, so the object must outlive its use or be taken out with another call
// first.
void ZT_FrontEnd_Leaderboards_Neighbours::Set(ZT_FrontEnd_Leaderboards_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Leaderboards_Local::g_pxBoardsNeighbours = pxNeighbours;
}

bool ZT_FrontEnd_Leaderboards_Neighbours::IsLobbyRequested() const { return ZT_FrontEnd_Lobby2::IsRequested(); }
bool ZT_FrontEnd_Leaderboards_Neighbours::IsConnected() const { return Tolva_NetLinkManager::IsConnected(0); }
void ZT_FrontEnd_Leaderboards_Neighbours::InitialiseLeaderboards() { Tolva_Leaderboard_System::Initialise(); }
void ZT_FrontEnd_Leaderboards_Neighbours::UpdateLeaderboards() { Tolva_Leaderboard_System::Update(); }
void ZT_FrontEnd_Leaderboards_Neighbours::ShutdownLeaderboards() { Tolva_Leaderboard_System::Shutdown(); }
void ZT_FrontEnd_Leaderboards_Neighbours::ClearGate() { Tolva_NetLinkManager_Helper::ClearGate(); }
unsigned int ZT_FrontEnd_Leaderboards_Neighbours::GetCurrentLeaderboard() const { return Tolva_Leaderboard_System::GetCurrentLeaderboardIndex(); }
unsigned int ZT_FrontEnd_Leaderboards_Neighbours::GetNumLeaderboards() const { return Tolva_Leaderboard_System::Project_GetNumLeaderboards(); }
unsigned int ZT_FrontEnd_Leaderboards_Neighbours::GetNumColumns(unsigned int uLeaderboard) const
{
    return Tolva_Leaderboard_System::Project_GetNumLeaderboardColumns(uLeaderboard);
}
void ZT_FrontEnd_Leaderboards_Neighbours::SetCurrentLeaderboard(unsigned int uLeaderboard)
{
    Tolva_Leaderboard_System::SetCurrentLeaderboard(uLeaderboard, false, false);
}

// Without a current board the result is false and ruRows is left untouched, so callers must test
// the result before using the count.
bool ZT_FrontEnd_Leaderboards_Neighbours::GetRowsInPage(unsigned int& ruRows) const
{
    Tolva_Leaderboard const* const pxBoard = Tolva_Leaderboard_System::GetCurrentLeaderboard();
    if (!pxBoard)
        return false;
    ruRows = pxBoard->GetNumAvailableRowsInPage();
    return true;
}

wchar_t const* ZT_FrontEnd_Leaderboards_Neighbours::GetTitle(unsigned int uLeaderboard) const
{
    return ZT_Leaderboards::GetLeaderboardTitleLocalisedText(uLeaderboard);
}
unsigned int ZT_FrontEnd_Leaderboards_Neighbours::GetStatID(unsigned int uLeaderboard, unsigned int uColumn) const
{
    return ZT_Leaderboards::GetAssociatedStatID(uLeaderboard, uColumn);
}
wchar_t const* ZT_FrontEnd_Leaderboards_Neighbours::GetStatName(unsigned int uLeaderboard, unsigned int uColumn) const
{
    using ZT_FrontEnd_Leaderboards_Local::kuBoardsMenuTextPage;
    unsigned int const uText = ZT_Leaderboards::GetAssociatedStatTextID(uLeaderboard, uColumn);
    // Null tells the caller that the text page has no such string; PopulateStatName then prints
    // the column number and stat id instead.
    return Tolva_HashedLocalisedText::IsValidString(kuBoardsMenuTextPage, uText) ? Tolva_HashedLocalisedText::GetString(kuBoardsMenuTextPage, uText)
                                                                                 : nullptr;
}
bool ZT_FrontEnd_Leaderboards_Neighbours::DoesPageExist(unsigned int uPage) const { return Tolva_GUIMenu_System::DoesMenuPageExist(uPage); }
bool ZT_FrontEnd_Leaderboards_Neighbours::IsPageOpen(unsigned int uPage) const { return Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage); }
bool ZT_FrontEnd_Leaderboards_Neighbours::IsPageClosing(unsigned int uPage) const { return Tolva_GUIMenu_System::IsMenuPageClosingByID(uPage); }
void ZT_FrontEnd_Leaderboards_Neighbours::ClosePage(unsigned int uPage) { Tolva_GUIMenu_System::CloseMenuPage(uPage, false); }
void ZT_FrontEnd_Leaderboards_Neighbours::BackOutOfFocusedPage()
{
    // With no focused page there is nothing to back out of and the call does nothing.
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetFocusedMenu())
        pxPage->BackOut(true, true);
}

// The handlers behind the commands, nested so that they can use the outer class's own members.
// Asked for help, each handler returns true without printing or changing anything. A result of
// false means that a column, row or board index is out of range, or that there is no current
// board.
struct ZT_FrontEnd_Leaderboards::Console
{
    using W = ZT_FrontEnd_Leaderboards_Neighbours;
    static bool OnInit(bool bHelp)
    {
        // Without a connection the system is not started, yet the command still succeeds; OnUpdate
        // then deals with the page.
        if (!bHelp && ZT_FrontEnd_Leaderboards_Local::BoardsWorld().IsConnected())
            ZT_FrontEnd_Leaderboards_Local::BoardsWorld().InitialiseLeaderboards();
        return true;
    }
    // Steps the leaderboard system while connected, and leads the player out when the connection
    // is lost: an open leaderboard page is closed, and if it is not open, the focused page is
    // backed out of instead. A requested lobby suspends all of this.
    static bool OnUpdate(bool bHelp)
    {
        W& rxWorld = ZT_FrontEnd_Leaderboards_Local::BoardsWorld();
        if (bHelp || rxWorld.IsLobbyRequested())
            return true;
        if (rxWorld.IsConnected())
            rxWorld.UpdateLeaderboards();
        else if (rxWorld.DoesPageExist(kuPage) && rxWorld.IsPageOpen(kuPage))
        {
            // A page that is already closing is left to finish, so the close is not requested
            // again on every update.
            if (!rxWorld.IsPageClosing(kuPage))
                rxWorld.ClosePage(kuPage);
        }
        else
            rxWorld.BackOutOfFocusedPage();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (bHelp)
            return true;
        W& rxWorld = ZT_FrontEnd_Leaderboards_Local::BoardsWorld();
        if (rxWorld.IsConnected())
            rxWorld.ShutdownLeaderboards();
        // The gate is cleared with or without a connection, after the shutdown if there is one.
        rxWorld.ClearGate();
        return true;
    }
    static bool OnBack(wchar_t const*, bool, bool) { return true; }
    static bool Toggle(bool bHelp)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        // Steps forward and wraps: with 5 boards, 4 goes to (4 + 1) % 5 = 0. The test for 0 avoids
        // a remainder by zero; the index is then simply increased by one.
        if (!bHelp)
            BoardsWorld().SetCurrentLeaderboard(Count() == 0 ? Current() + 1 : (Current() + 1) % Count());
        return true;
    }
    // With no leaderboards there is nothing to step back to: the current one
    // stays (no remainder by a count of 0).
    static bool ToggleBack(bool bHelp)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        // The count is added before 1 is taken off, so the unsigned value cannot drop below zero:
        // with 5 boards, 0 goes to (0 + 5 - 1) % 5 = 4. The first remainder brings an index beyond
        // the end back into range: 7 becomes 2 and the result is 1.
        if (!bHelp && Count() != 0)
            BoardsWorld().SetCurrentLeaderboard((Current() % Count() + Count() - 1) % Count());
        return true;
    }
    static bool PopulateStatName(unsigned int uColumn, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        if (bHelp)
            return true;
        // The number of columns depends on the current board, so a column valid for one board can
        // be refused after a switch to another.
        if (uColumn >= BoardsWorld().GetNumColumns(Current()))
            return false;
        if (wchar_t const* const wszName = BoardsWorld().GetStatName(Current(), uColumn))
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        else
            Tolva_CommandConsole::Printf("Stat %d (ID: %d)", static_cast<int>(uColumn), static_cast<int>(BoardsWorld().GetStatID(Current(), uColumn)));
        return true;
    }
    // Shared by Title, which passes the current board, and List, which passes the row as board
    // index. The limit is kuTitles, not the number of boards reported by the leaderboard system.
    static bool PrintTitle(unsigned int uLeaderboard)
    {
        if (uLeaderboard >= kuTitles)
            return false;
        // A board without a title prints nothing but still counts as success.
        if (wchar_t const* const wszTitle = ZT_FrontEnd_Leaderboards_Local::BoardsWorld().GetTitle(uLeaderboard))
            Tolva_CommandConsole::Printf(L"%ls", wszTitle);
        return true;
    }
    static bool Title(unsigned int, bool, bool bHelp) { return bHelp || PrintTitle(ZT_FrontEnd_Leaderboards_Local::Current()); }
    static bool List(unsigned int uRow, bool, bool bHelp) { return bHelp || PrintTitle(uRow); }
    static bool Select(unsigned int uRow, bool, bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Leaderboards_Local::BoardsWorld().SetCurrentLeaderboard(uRow);
        return true;
    }
    // Prints 1 if the row's selected state is the one asked for, else 0. With row 2 selected, row
    // 2 gives 1 for SelectedVis and 0 for NotSelectedVis, and row 3 the reverse, so exactly one of
    // the two variants shows for a filled row.
    static bool RowVis(unsigned int uRow, bool bSelected)
    {
        unsigned int uRows = 0;
        // Rows past the available ones fail without printing, so neither variant gets a 1 for an
        // empty row.
        if (!ZT_FrontEnd_Leaderboards_Local::BoardsWorld().GetRowsInPage(uRows) || uRow >= uRows)
            return false;
        Tolva_CommandConsole::Printf("%d", (uRow == s_uCurrentRow) == bSelected ? 1 : 0);
        return true;
    }
    static bool SelectedVis(unsigned int uRow, bool, bool bHelp) { return bHelp || RowVis(uRow, true); }
    static bool NotSelectedVis(unsigned int uRow, bool, bool bHelp) { return bHelp || RowVis(uRow, false); }
    // The same pairing as RowVis, but for the list of boards: the row is a board index and is
    // compared with the current board.
    static bool BoardVis(unsigned int uRow, bool bCurrent)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        if (uRow >= Count())
            return false;
        Tolva_CommandConsole::Printf("%d", (uRow == Current()) == bCurrent ? 1 : 0);
        return true;
    }
    static bool CurrentVis(unsigned int uRow, bool, bool bHelp) { return bHelp || BoardVis(uRow, true); }
    static bool NotCurrentVis(unsigned int uRow, bool, bool bHelp) { return bHelp || BoardVis(uRow, false); }
    static bool NumColumns(bool bHelp)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        if (!bHelp)
            Tolva_CommandConsole::Printf("%d", static_cast<int>(BoardsWorld().GetNumColumns(Current())));
        return true;
    }
    static bool EntryTemplate(int, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        if (bHelp)
            return true;
        unsigned int const uColumns = BoardsWorld().GetNumColumns(Current());
        // Maps the column count to a template number: 3 columns give 3, 4 give 2 and 5 give 1.
        // Other counts give 0, and the range test also keeps the unsigned subtraction from
        // wrapping for counts above 6.
        Tolva_CommandConsole::Printf("%u", uColumns >= 3 && uColumns <= 5 ? 6 - uColumns : 0u);
        return true;
    }
    static bool IndexAndTotal(int, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Leaderboards_Local;
        // The index counts from 0 and the display from 1, so the first of 5 boards prints as 1/5.
        if (!bHelp)
            Tolva_CommandConsole::Printf("%u/%u", Current() + 1, Count());
        return true;
    }
};

// Ties each command name to its handler. The handlers differ in their parameters, and the
// parameter list decides which form of AddCmd takes them, so changing a handler's signature also
// changes how its command is registered.
void ZT_FrontEnd_Leaderboards::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.OnBack", &Console::OnBack);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.ToggleLeaderboards", &Console::Toggle);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.ToggleLeaderboardsBack", &Console::ToggleBack);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.PopulateStatName", &Console::PopulateStatName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.PopulateLeaderboardTitle", &Console::Title);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.PopulateLeaderboardList", &Console::List);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.OnSelectLeaderboard", &Console::Select);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.IsPlayerSelectedVis", &Console::SelectedVis);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.IsPlayerNotSelectedVis", &Console::NotSelectedVis);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.IsCurrentLeaderboardVis", &Console::CurrentVis);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.IsNotCurrentLeaderboardVis", &Console::NotCurrentVis);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.NumColumns", &Console::NumColumns);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.EntryTemplateLookup", &Console::EntryTemplate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Leaderboards.IndexAndTotal", &Console::IndexAndTotal);
}

void ZT_FrontEnd_Leaderboards::AddVariables()
{
    // The console gets the address of the selected row, so a value set through the variable takes
    // effect the next time RowVis compares against it. The upper limit is the largest signed
    // 32-bit value; whether the row really exists is tested in RowVis.
    Tolva_CommandConsole::AddVar(L"Frontend.Leaderboards.Row", &s_uCurrentRow, 0u, 2147483647u);
}
