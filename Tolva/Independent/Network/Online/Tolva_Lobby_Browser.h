#pragma once
// Tolva_Lobby_Browser: the server list's model. It starts lobby searches
// with the user's filters, shows the lobby system's search results as rows
// and columns of text (the results stay the lobby system's), sorts the rows
// by a column and joins the lobby of a row. The game derives its browser,
// which supplies the search criteria, the modes it supports and its columns;
// the lobby system makes the one instance at its initialisation
// (Project_CreateLobbyBrowser; none by default) and deletes it at shut-down.
// Menus reach it through the "Network.Lobby.Browser." console names.
//
// Lobby names and descriptions come from other machines: the text columns
// drop the font's inline tag characters and read at most the entry's field.
//
//   class Game_Browser : public Tolva_Lobby_Browser { ... };
//   AddColumn(new Column(L"Players", new Tolva_Callback_MemberFunction<...>(...), ...));
//
// Threads: main thread only.

#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

enum TOLVA_LOBBY_EVENT : int;

class Tolva_Lobby_Browser
{
public:
    enum MODE : int
    {
        MODE_COOP = 0,
        MODE_AMP = 1,
    };
    static constexpr unsigned int kuMaxColumns = 13;
    static constexpr unsigned int kuMaxFilters = 10;
    static constexpr unsigned int kuOutputChars = 256;
    static constexpr unsigned int kuEntryTextChars = 64;   // a wide text field of a result entry

    using PrintCallback = Tolva_Callback_Base<wchar_t const*, Tolva_Lobby_ListEntry const&>;
    using CompareCallback = Tolva_Callback_Base<int, Tolva_Lobby_ListEntry const&, Tolva_Lobby_ListEntry const&>;

    // One column: a name (not owned), a print callback and an optional comparator (both owned).
    struct Column
    {
        Column(wchar_t const* wszName, PrintCallback* pxPrint, CompareCallback* pxCompare)
            : m_wszName(wszName), m_pxPrint(pxPrint), m_pxCompare(pxCompare)
        {
        }
        ~Column()
        {
            delete m_pxPrint;
            delete m_pxCompare;
        }
        Column(Column const&) = delete;
        Column& operator=(Column const&) = delete;
        wchar_t const* m_wszName;
        PrintCallback* m_pxPrint;
        CompareCallback* m_pxCompare;
    };

    // One switch toggling bits of a flags word of the browser.
    struct Filter
    {
        enum FLAG_RESTRICTIONS : int
        {
            RESTRICT_NONE = 0,
            RESTRICT_AT_LEAST_ONE = 1,
            RESTRICT_EXACTLY_ONE = 2,
        };
        Filter(char const* szName, unsigned int* puWord, unsigned int uBits, FLAG_RESTRICTIONS eRestriction);
        void Toggle();
        unsigned int GetValue() const { return m_puWord ? *m_puWord & m_uBits : 0u; }
        wchar_t m_awcName[256] = {};
        unsigned int* m_puWord = nullptr;
        unsigned int m_uBits = 0;
        FLAG_RESTRICTIONS m_eRestriction = RESTRICT_NONE;
    };

    // An owning array of at most N pointers.
    template <class T, unsigned int N>
    class AdditiveArray
    {
    public:
        ~AdditiveArray()
        {
            for (unsigned int u = 0; u < m_uCount; ++u)
                delete m_apx[u];
        }
        bool Add(T* px)
        {
            if (m_uCount >= N)
                return false;
            m_apx[m_uCount++] = px;
            return true;
        }
        unsigned int GetCount() const { return m_uCount; }
        T* Get(unsigned int u) const { return u < m_uCount ? m_apx[u] : nullptr; }

    private:
        T* m_apx[N] = {};
        unsigned int m_uCount = 0;
    };

    Tolva_Lobby_Browser();
    virtual void OnInit();
    virtual void OnDeinit();
    virtual void OnUpdate() {}
    virtual ~Tolva_Lobby_Browser();
    Tolva_Lobby_Browser(Tolva_Lobby_Browser const&) = delete;
    Tolva_Lobby_Browser& operator=(Tolva_Lobby_Browser const&) = delete;
    virtual void OnModeChange(MODE, MODE) {}
    virtual unsigned int CalculateSearchFilters(Tolva_Lobby_SearchCriterion* pxCriteria, unsigned int uMaxCriteria) = 0;
    virtual bool IsModeSupported(MODE) { return false; }

    // ---- life cycle (the lobby system) ------------------------------------------------
    static void Initialise();
    static void Shutdown();
    static void AddConsoleCmdsAndVars();
    static void Callback_LobbyEvent(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void* pSecond);
    void OnLobbyEvent(TOLVA_LOBBY_EVENT eEvent);
    static Tolva_Lobby_Browser* GetInstance() { return s_pxInstance; }
    // The game's browser (neutral: none).
    static Tolva_Lobby_Browser* Project_CreateLobbyBrowser();

    // ---- operations -------------------------------------------------------------------
    bool IsActive() const { return m_bActive; }
    void StartRefresh();
    void CancelRefresh();
    static bool IsRefreshActive();
    bool IsRefreshAvailable() const;
    static bool HasResults();
    void SetMode(MODE eMode);
    MODE GetMode() const { return static_cast<int>(m_eMode) >= 2 ? MODE_COOP : m_eMode; }
    MODE GetStoredMode() const { return m_eMode; }
    static char const* GetModeName(MODE eMode);
    bool AddColumn(Column* pxColumn);
    bool AddFilter(Filter* pxFilter);
    void AddDefaultFilters();
    unsigned int GetNumColumns() const { return m_xColumns.GetCount(); }
    Column const* GetColumn(unsigned int u) const { return m_xColumns.Get(u); }
    unsigned int GetNumFilters() const { return m_xFilters.GetCount(); }
    Filter* GetFilter(unsigned int u) const { return m_xFilters.Get(u); }
    unsigned int GetSearchOptionFlags() const { return m_uSearchOptionFlags; }
    unsigned int GetSearchTypeFlags() const { return m_uSearchTypeFlags; }

    bool SortColumn(Column const* pxColumn);
    bool SortColumn(unsigned int uIndex);
    bool ToggleSortDirection();
    void ClearSort();
    int GetSortDirection() const { return m_iSortDirection; }
    static Column const* GetSortColumn() { return s_pxSortColumn; }

    // The cell text, valid until the next cell is printed; null past the rows or columns.
    wchar_t const* PrintColumn(unsigned int uColumn, unsigned int uRow);
    static Tolva_Lobby_ListEntry const* GetListEntry(unsigned int uRow);
    void DoJoinLobby(unsigned int uRow);
    void DoListAction(unsigned int uRow);

    // ---- built-in columns and comparators ----------------------------------------------
    wchar_t const* Column_Description(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_Placeholder(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_NumPlayers(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_Ping_Raw(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_Ping_Quantised(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_InLobby(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_InProgress(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_IsDedicated(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_IsPeerToPeer(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_HasPassword(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_InGame(Tolva_Lobby_ListEntry const& rxEntry);
    wchar_t const* Column_Automatching(Tolva_Lobby_ListEntry const& rxEntry);
    int Sort_Description(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_NumPlayers(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_Ping(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_InLobby(Tolva_Lobby_ListEntry const&, Tolva_Lobby_ListEntry const&) { return 0; }
    int Sort_InProgress(Tolva_Lobby_ListEntry const&, Tolva_Lobby_ListEntry const&) { return 0; }
    int Sort_IsDedicated(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_IsPeerToPeer(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_HasPassword(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_InGame(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    int Sort_Automatching(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);

    // A wide text field of a result entry (at most 64 characters, unterminated
    // allowed), without the font's inline tag characters, into awcOut.
    static void CopyEntryText(Tolva_Lobby_ListEntry const& rxEntry, unsigned int uOffset, wchar_t (&awcOut)[kuOutputChars]);

    static inline int s_iSelectedLobby = 0;
    static inline int s_iLastClickedLobby = -1;

    // Back to the start (tests): the instance deleted, statics cleared.
    static void Test_Reset();

private:
    static int SortAscending(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    static int SortDescending(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);
    wchar_t const* PrintFlag(bool bSet) { return bSet ? L"1" : L"0"; }

    MODE m_eMode = MODE_AMP;
    bool m_bActive = false;
    AdditiveArray<Column, kuMaxColumns> m_xColumns;
    AdditiveArray<Filter, kuMaxFilters> m_xFilters;
    int m_iSortDirection = -1;
    unsigned int m_uSearchOptionFlags = 0x18;
    unsigned int m_uSearchTypeFlags = 1;

    static inline Tolva_Lobby_Browser* s_pxInstance = nullptr;
    static inline Column const* s_pxSortColumn = nullptr;
    static inline wchar_t s_awcColumnOutputBuffer[kuOutputChars] = {};
};
