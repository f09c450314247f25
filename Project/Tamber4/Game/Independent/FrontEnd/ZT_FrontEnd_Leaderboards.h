#pragma once
// ZT_FrontEnd_Leaderboards: the in-menu leaderboards page: switching between
// the leaderboards, their titles and column names, the selected row, and
// backing out when the online link is lost. Menu data reaches it through the
// console names AddCommands and AddVariables register (ZT_FrontEnd::AddCommands
// calls them). With no leaderboard back end every query still answers.
//
// The leaderboard system and the page's menu are reached through
// ZT_FrontEnd_Leaderboards_Neighbours (installable; by default the built
// leaderboard system, leaderboard mapping, link manager and menu pages).
//
// Threads: main thread only.

class ZT_FrontEnd_Leaderboards_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Leaderboards_Neighbours() = default;
    static ZT_FrontEnd_Leaderboards_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Leaderboards_Neighbours* pxNeighbours);

    virtual bool IsConnected() const;
    // A lobby invitation is pending (the lobby page takes over).
    virtual bool IsLobbyRequested() const;
    virtual void InitialiseLeaderboards();
    virtual void UpdateLeaderboards();
    virtual void ShutdownLeaderboards();
    virtual void ClearGate();
    virtual unsigned int GetCurrentLeaderboard() const;
    virtual unsigned int GetNumLeaderboards() const;
    virtual unsigned int GetNumColumns(unsigned int uLeaderboard) const;
    virtual void SetCurrentLeaderboard(unsigned int uLeaderboard);
    // The current leaderboard object's rows in its page; false without one.
    virtual bool GetRowsInPage(unsigned int& ruRows) const;
    virtual wchar_t const* GetTitle(unsigned int uLeaderboard) const;
    virtual unsigned int GetStatID(unsigned int uLeaderboard, unsigned int uColumn) const;
    virtual wchar_t const* GetStatName(unsigned int uLeaderboard, unsigned int uColumn) const;
    virtual bool DoesPageExist(unsigned int uPage) const;
    virtual bool IsPageOpen(unsigned int uPage) const;
    virtual bool IsPageClosing(unsigned int uPage) const;
    virtual void ClosePage(unsigned int uPage);
    virtual void BackOutOfFocusedPage();
};

class ZT_FrontEnd_Leaderboards
{
public:
    static constexpr unsigned int kuPage = 0x0E0BB962u;
    static constexpr unsigned int kuTitles = 18;

    static void AddCommands();
    static void AddVariables();
    static unsigned int GetCurrentRow() { return s_uCurrentRow; }
    static void Test_Reset() { s_uCurrentRow = 0; }

private:
    struct Console;
    static inline unsigned int s_uCurrentRow = 0;
};
