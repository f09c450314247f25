#pragma once
// Tolva_Leaderboard_System: online leaderboards, paged for data-driven menus.
//
// For each leaderboard the game defines (Project_GetNumLeaderboards) there
// are two views, one over all players and one over friends only; one of them
// is current and the "Network.Leaderboards." commands page through it. A
// platform back end derives from Tolva_Leaderboard_System and
// Tolva_Leaderboard, supplies the pure Platform_ operations and registers
// its class in the factory the online API manager creates from (at the full
// level); while it lives it is the instance. Without a back end Initialise does nothing and
// every command finds no current view.
//
// A view caches a window of at most 100 rows (kuWindowRows) starting at a
// position of the leaderboard and shows a page of Project_GetRowsPerPage
// rows of it from its view offset. Only one view in the whole system fetches
// at a time; a view whose fetch failed stays blocked until its error is
// reset (ResetErrorFlag, SetCurrentLeaderboard).
//
//   Tolva_Leaderboard_System::Initialise();       // with a back-end object
//   Tolva_Leaderboard_System::SetCurrentLeaderboard(3, false, false);
//   Tolva_Leaderboard_System::Update();            // each frame: fetches, polls
//   Tolva_Leaderboard_System::GetCurrentLeaderboard()->PageDown();
//   Tolva_Leaderboard_System::Shutdown();
//
// Threads: main thread only; the back end's own work is seen only through
// its poll operation.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

struct Tolva_Leaderboard_Row
{
    static constexpr unsigned int kuNameLength = 33;
    static constexpr unsigned int kuMaxColumns = 15;

    unsigned int m_uRank = 0;
    wchar_t m_awcName[kuNameLength] = {};
    float m_afValues[kuMaxColumns] = {};
    bool m_bPrivateUser = false;
};

class Tolva_Leaderboard
{
public:
    static constexpr unsigned int kuWindowRows = 100;

    Tolva_Leaderboard(unsigned int uLeaderboardIndex, bool bFriendsOnly);
    virtual ~Tolva_Leaderboard();
    Tolva_Leaderboard(Tolva_Leaderboard const&) = delete;
    Tolva_Leaderboard& operator=(Tolva_Leaderboard const&) = delete;

    // ---- back end ----
    virtual void Platform_Initialise() = 0;
    virtual void Platform_Release() = 0;
    // Polls the running fetch; true once it has finished (the window, the
    // counts, the total, the error and, when asked, the user's position are
    // then filled in through the setters below).
    virtual bool Platform_UpdateFetch() = 0;
    // Starts fetching the window that begins at GetWindowStart(); true when started.
    virtual bool Platform_StartFetch() = 0;

    // The fetch protocol: starts a wanted fetch when no view is fetching,
    // and polls the view that is.
    void Update();
    bool UpdateFetch();
    void UpdateDebugOutput() {}

    // ---- paging ----
    void PageUp();
    void PageDown();
    // Shows the page starting at position uPosition (clamped to the last
    // entry), fetching a new window, with up to uRowsBefore rows ahead of
    // it, when the page is not inside the cached one.
    void SetViewPosition(unsigned int uPosition, unsigned int uRowsBefore);
    bool IsOnFirstPage() const { return m_uWindowStart + m_uViewOffset == 0; }
    bool IsOnLastPage() const;
    unsigned int GetNumAvailableRowsInPage() const;

    // ---- rows of the current page (i counts from the page's first row) ----
    unsigned int GetRank(unsigned int i) const;
    wchar_t const* GetName(unsigned int i) const;
    bool GetIsPrivateUser(unsigned int i) const;
    float GetData(unsigned int i, unsigned int uColumn) const;

    // ---- the logged-in user ----
    void FindLoggedInUser();
    bool FetchLoggedInUserCompleted() const { return m_bFetchedLoggedInUser; }
    int GetLoggedInUser() const { return m_iLoggedInUserPosition; }

    // ---- state ----
    unsigned int GetLeaderboardIndex() const { return m_uLeaderboardIndex; }
    bool IsFriendsOnly() const { return m_bFriendsOnly; }
    unsigned int GetNumColumns() const { return m_uNumColumns; }
    unsigned int GetWindowStart() const { return m_uWindowStart; }
    unsigned int GetViewOffset() const { return m_uViewOffset; }
    unsigned int GetNumRowsHeld() const { return m_uRowsHeld; }
    int GetTotalEntries() const { return m_iTotalEntries; }
    bool IsDataValid() const { return m_bDataValid; }
    bool HasError() const { return m_bError; }
    void ClearError() { m_bError = false; }
    bool IsFetching() const { return m_bFetching; }
    bool IsFetchRequested() const { return m_bFetchRequested; }
    bool IsFindingLoggedInUser() const { return m_bFindLoggedInUser; }
    unsigned int GetRowsPerPage() const { return m_uRowsPerPage; }

    // The one view whose fetch is running, or null.
    static Tolva_Leaderboard const* GetFetchingLeaderboard() { return s_pxFetchingLeaderboard; }

protected:
    // ---- setters for the back end (uRow: index in the window) ----
    // A row past the window is ignored; names are cut to 32 characters.
    void SetASCIINameAndRank(unsigned int uRow, char const* szName, unsigned int uRank);
    void SetUCS2NameAndRank(unsigned int uRow, wchar_t const* wszName, unsigned int uRank);
    void SetUTF8NameAndRank(unsigned int uRow, char const* szName, unsigned int uRank);
    void SetData(unsigned int uRow, unsigned int uColumn, float fValue);
    void SetIsPrivateUser(unsigned int uRow, bool bPrivate);
    // More rows than the window holds are held as 100.
    void SetNumRowsHeld(unsigned int uRows);
    // -1 (or any negative count): unknown.
    void SetTotalEntries(int iTotal) { m_iTotalEntries = iTotal < 0 ? -1 : iTotal; }
    void SetError(bool bError) { m_bError = bError; }
    // -1: the user is not on the leaderboard.
    void SetLoggedInUserPosition(int iPosition) { m_iLoggedInUserPosition = iPosition < 0 ? -1 : iPosition; }
    // The rows held by rank, ascending.
    void SortData();

private:
    // The rows shown from uPosition when a new window must be fetched.
    void MoveWindow(unsigned int uPosition, unsigned int uRowsBefore);
    Tolva_Leaderboard_Row const* GetShownRow(unsigned int i) const;

    bool m_bFriendsOnly;
    unsigned int m_uLeaderboardIndex;
    unsigned int m_uNumColumns;
    unsigned int m_uRowsPerPage;
    Tolva_Leaderboard_Row* m_pxRows;
    unsigned int m_uRowsHeld = 0;
    unsigned int m_uWindowStart = 0;
    unsigned int m_uViewOffset = 0;
    int m_iTotalEntries = -1;
    bool m_bDataValid = false;
    bool m_bError = false;
    bool m_bFetching = false;
    bool m_bFetchRequested = false;
    bool m_bFindLoggedInUser = false;
    bool m_bFetchedLoggedInUser = false;
    int m_iLoggedInUserPosition = -1;

    static Tolva_Leaderboard* s_pxFetchingLeaderboard;
};

class Tolva_Leaderboard_System : public Tolva_NetAPIObject<Tolva_Leaderboard_System>
{
public:
    static constexpr unsigned int kuMaxCurrentIndex = 0x7FFFFFFFu;


    // ---- back end ----
    virtual void Platform_Initialise() = 0;
    virtual void Platform_Shutdown() = 0;
    virtual Tolva_Leaderboard* Platform_CreateLeaderboard(unsigned int uIndex, bool bFriendsOnly) = 0;
    virtual void Platform_DoPlayerListAction(unsigned int uRow) = 0;


    // With a back-end object and no views yet: both views of every leaderboard.
    static void Initialise();
    static void Update();
    // Releases every leaderboard and shuts the back end down.
    static void Shutdown();
    static bool IsInitialised() { return s_ppxLeaderboards != nullptr; }

    static void SetFriendsOnly(bool bFriendsOnly);
    static bool SetCurrentLeaderboard(unsigned int uIndex, bool bHelp, bool bHelp2);
    static bool DoPlayerListAction(unsigned int uRow);
    static void PrintColumnToConsole(unsigned int uRow, unsigned int uColumn);
    static void ResetErrorFlag();
    static void UpdateDebugOutput() {}

    static Tolva_Leaderboard* GetCurrentLeaderboard() { return s_pxLeaderboard; }
    static unsigned int GetCurrentLeaderboardIndex() { return s_uCurrentLeaderboard; }
    static unsigned int GetNumLeaderboards() { return s_uNumLeaderboards; }
    static bool IsFriendsOnly() { return s_bFriendsOnly; }
    static bool HasError() { return s_bError; }

    // Registers the "Network.Leaderboards." names; nothing when they exist.
    static void AddConsoleCmdsAndVars();

    // ---- game hooks ----
    static unsigned int Project_GetNumLeaderboards();
    static unsigned int Project_GetNumLeaderboardColumns(unsigned int uLeaderboard);
    static unsigned int Project_GetRowsPerPage();
    static bool Project_ShouldWriteLeaderboard(unsigned int uLeaderboard);
    static bool Project_ShouldCacheLeaderboard(unsigned int uLeaderboard);
    static unsigned int Project_GetDataFormat(unsigned int uLeaderboard, unsigned int uColumn);
    // A wide format for one double.
    static wchar_t const* Project_GetDataFormatString(unsigned int uLeaderboard, unsigned int uColumn);
    // True when the game printed the value itself.
    static bool Project_PrintColumnToConsole(unsigned int uLeaderboard, unsigned int uRow, unsigned int uColumn,
                                             float fValue);

private:
    friend class Tolva_Leaderboard_System_Console;
    static void SelectCurrentView();
    static void CreateViews();
    static bool HasCurrentIndex() { return s_ppxLeaderboards && s_uCurrentLeaderboard < s_uNumLeaderboards; }

    static Tolva_Leaderboard** s_ppxLeaderboards;
    static Tolva_Leaderboard** s_ppxFriendsLeaderboards;
    static Tolva_Leaderboard* s_pxLeaderboard;
    static unsigned int s_uNumLeaderboards;
    static unsigned int s_uCurrentLeaderboard;
    static bool s_bFriendsOnly;
    static bool s_bError;
};
