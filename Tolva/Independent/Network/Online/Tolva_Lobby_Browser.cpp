/*
 * Presents the lobby search results as a table of rows and columns, and turns filters and a sort
 * choice into calls on Tolva_Lobby_System, which holds the results. One shared instance lives from
 * Initialise to Shutdown, and OnInit and OnDeinit switch it on and off within that time. New
 * searches go through StartRefresh, which quietly does nothing unless all its conditions hold. For
 * sorting, the system is given a static function that looks up the shared sort column, so that
 * column must stay alive while the function is installed. The text columns write to one shared
 * buffer, so copy a cell's text before printing the next.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"

#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace
{
// The cell being printed, for Column_Placeholder: a column's print function is handed the entry
// alone and cannot tell its row or column.
unsigned int g_uLobbyBrowserCurrentColumn = 0;
unsigned int g_uLobbyBrowserCurrentRow = 0;

bool LobbyBrowser_IsTagCharacter(wchar_t wc)
{
    return wc >= Tolva_StringUtil::INLINE_FORMAT_START && wc <= Tolva_StringUtil::INLINE_FORMAT_END;
}

// Which of two counts is larger, as a comparator answers (counts from
// other machines may be anything: a difference could overflow).
int LobbyBrowser_CompareCounts(unsigned long long uA, unsigned long long uB)
{
    return uA < uB ? -1 : uA > uB ? 1 : 0;
}

// Walks both texts until the lowered characters differ or both end together. A text that is the
// start of the other sorts first: for "Alpha" and "alphabet" the sixth step compares 0 with 'b'
// and answers -1.
int LobbyBrowser_CompareNoCase(wchar_t const* wszA, wchar_t const* wszB)
{
    for (;; ++wszA, ++wszB)
    {
        wint_t const wcA = std::towlower(static_cast<wint_t>(*wszA));
        wint_t const wcB = std::towlower(static_cast<wint_t>(*wszB));
        if (wcA != wcB || wcA == 0)
            return wcA < wcB ? -1 : wcA > wcB ? 1 : 0;
    }
}
} // namespace

// ---- filters ------------------------------------------------------------------------------

Tolva_Lobby_Browser::Filter::Filter(char const* szName, unsigned int* puWord, unsigned int uBits, FLAG_RESTRICTIONS eRestriction)
    : m_puWord(puWord), m_uBits(uBits), m_eRestriction(eRestriction)
{
    std::swprintf(m_awcName, 256, L"%s", szName ? szName : "");
}

// If any of the filter's bits is set, all of them are cleared; otherwise all are set. The
// restriction then decides whether the result may be stored.
void Tolva_Lobby_Browser::Filter::Toggle()
{
    if (!m_puWord)
        return;
    unsigned int const uOld = *m_puWord;
    unsigned int const uNew = (uOld & m_uBits) ? (uOld & ~m_uBits) : (uOld | m_uBits);
    switch (m_eRestriction)
    {
    // Switching off the last bit would leave 0, so the old word stays: with only bit 1 set,
    // toggling bit 1 changes nothing.
    case RESTRICT_AT_LEAST_ONE: *m_puWord = uNew ? uNew : uOld; break;
    // Keeps just the bits that were not set before. From 1, toggling bit 2 gives 3, and 3 & ~1 =
    // 2, so the choice moves over. Toggling the one bit that is set gives 0 and the old word
    // stays.
    case RESTRICT_EXACTLY_ONE: *m_puWord = uNew ? (uNew & ~uOld) : uOld; break;
    default: *m_puWord = uNew; break;
    }
}

// ---- construction and life cycle ----------------------------------------------------------

Tolva_Lobby_Browser::Tolva_Lobby_Browser()
{
    m_uSearchTypeFlags = 0;
    AddDefaultFilters();
    // The type filters refuse to clear the last bit but do not set a first one, so one type is
    // switched on here. The filters point at this word and do not copy it, so setting it after
    // they are made is fine.
    m_uSearchTypeFlags |= 1;
}

// The sort column is one of ours: it must not outlive us (a later browser's
// initialisation would sort by it).
Tolva_Lobby_Browser::~Tolva_Lobby_Browser()
{
    for (unsigned int u = 0; u < m_xColumns.GetCount(); ++u)
    {
        if (s_pxSortColumn != m_xColumns.Get(u))
            continue;
        Tolva_Lobby_System::SetLocalSearchResultComparator(nullptr);
        s_pxSortColumn = nullptr;
    }
}

// Offers a filter for each of the bits 0 to 9 that the system has a name for. Options may all be
// off, while the types must keep at least one on.
void Tolva_Lobby_Browser::AddDefaultFilters()
{
    for (unsigned int u = 0; u < 10 && GetNumFilters() < kuMaxFilters; ++u)
    {
        unsigned int const uBit = 1u << u;
        char const* const szOption = Tolva_Lobby_System::GetSearchOptionString(uBit);
        if (szOption && *szOption)
        {
            Filter* const pxFilter = new Filter(szOption, &m_uSearchOptionFlags, uBit, Filter::RESTRICT_NONE);
            // AddFilter leaves a refused filter with its caller. The loop tests for room once per
            // bit, yet a bit can add two filters, so the second may still be turned down.
            if (!AddFilter(pxFilter))
                delete pxFilter;
        }
        char const* const szType = Tolva_Lobby_System::GetSearchTypeString(uBit);
        if (szType && *szType)
        {
            Filter* const pxFilter = new Filter(szType, &m_uSearchTypeFlags, uBit, Filter::RESTRICT_AT_LEAST_ONE);
            if (!AddFilter(pxFilter))
                delete pxFilter;
        }
    }
}

void Tolva_Lobby_Browser::Initialise()
{
    // A second call must neither replace the browser nor register the callback again.
    if (s_pxInstance)
        return;
    s_pxInstance = Project_CreateLobbyBrowser();
    if (s_pxInstance)
        Tolva_Lobby_System::AddLobbyEventCallback(&Callback_LobbyEvent);
}

void Tolva_Lobby_Browser::Shutdown()
{
    if (!s_pxInstance)
        return;
    // The comparator and the callback go first, so that neither a sort nor an event can reach the
    // browser once it is deleted.
    Tolva_Lobby_System::SetLocalSearchResultComparator(nullptr);
    Tolva_Lobby_System::RemoveLobbyEventCallback(&Callback_LobbyEvent);
    delete s_pxInstance;
    s_pxInstance = nullptr;
}

void Tolva_Lobby_Browser::Callback_LobbyEvent(TOLVA_LOBBY_EVENT eEvent, void*, void*)
{
    if (s_pxInstance)
        s_pxInstance->OnLobbyEvent(eEvent);
}

void Tolva_Lobby_Browser::OnLobbyEvent(TOLVA_LOBBY_EVENT eEvent)
{
    // Leaving a lobby brings the state back to none, and an active browser then searches anew to
    // replace its old list.
    if (eEvent == TOLVA_LOBBY_EVENT_STATE_CHANGED && Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_NONE && m_bActive)
        StartRefresh();
}

void Tolva_Lobby_Browser::OnInit()
{
    if (m_bActive)
        return;
    m_bActive = true;
    if (!IsRefreshActive())
    {
        // The sort column outlives OnDeinit, which removes only the comparator, so the earlier
        // order is put back here.
        if (s_pxSortColumn)
            SortColumn(s_pxSortColumn);
        if (Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_NONE)
            StartRefresh();
    }
    s_iLastClickedLobby = -1;
}

void Tolva_Lobby_Browser::OnDeinit()
{
    if (!m_bActive)
        return;
    if (IsRefreshActive())
        Tolva_Lobby_System::CancelSearch();
    // Column and direction are kept for the next OnInit; only the system's hold on the sort
    // function is dropped.
    if (s_pxSortColumn)
        Tolva_Lobby_System::SetLocalSearchResultComparator(nullptr);
    m_bActive = false;
}

void Tolva_Lobby_Browser::Test_Reset()
{
    delete s_pxInstance;
    s_pxInstance = nullptr;
    s_pxSortColumn = nullptr;
    s_iSelectedLobby = 0;
    s_iLastClickedLobby = -1;
}

// ---- refresh and mode ---------------------------------------------------------------------

void Tolva_Lobby_Browser::StartRefresh()
{
    TOLVA_LOBBY_SEARCHSTATE const eSearch = Tolva_Lobby_System::GetSearchState();
    // Besides a running search, the ping stage that has its own state blocks a new one. A browser
    // without columns has nothing to show, so it does not search either.
    if (eSearch == TOLVA_LOBBY_SEARCHSTATE_SEARCHING || eSearch == TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS ||
        GetNumColumns() == 0 || Tolva_Lobby_System::IsUsingRankedLobbies() || Tolva_Lobby_System::IsInvitePending() ||
        !m_bActive || !Tolva_Lobby_System::IsInitialised())
        return;
    Tolva_Lobby_SearchCriterion axCriteria[Tolva_Lobby_System::kuMaxSearchCriteria] = {};
    unsigned int uCount = CalculateSearchFilters(axCriteria, Tolva_Lobby_System::kuMaxSearchCriteria);
    // The count comes from an overridable calculation; held to the array size, it cannot make the
    // search read past axCriteria.
    if (uCount > Tolva_Lobby_System::kuMaxSearchCriteria)
        uCount = Tolva_Lobby_System::kuMaxSearchCriteria;
    Tolva_Lobby_System::SetLobbySearchType(m_uSearchTypeFlags);
    Tolva_Lobby_System::SearchForLobby(axCriteria, uCount, m_uSearchOptionFlags);
}

void Tolva_Lobby_Browser::CancelRefresh()
{
    if (IsRefreshActive())
        Tolva_Lobby_System::CancelSearch();
}

bool Tolva_Lobby_Browser::IsRefreshActive()
{
    // Covers the search itself and not the ping stage, so rows can be printed and sorted while
    // pings are still being gathered.
    return Tolva_Lobby_System::GetSearchState() == TOLVA_LOBBY_SEARCHSTATE_SEARCHING;
}

bool Tolva_Lobby_Browser::IsRefreshAvailable() const
{
    TOLVA_LOBBY_SEARCHSTATE const eSearch = Tolva_Lobby_System::GetSearchState();
    // StartRefresh asks for two things more: at least one column, and no ranked lobbies in use.
    return m_bActive && Tolva_Lobby_System::IsInitialised() && !Tolva_Lobby_System::IsInvitePending() &&
           eSearch != TOLVA_LOBBY_SEARCHSTATE_SEARCHING && eSearch != TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS;
}

bool Tolva_Lobby_Browser::HasResults()
{
    return Tolva_Lobby_System::GetNumSearchResults() != 0;
}

void Tolva_Lobby_Browser::SetMode(MODE eMode)
{
    if (static_cast<int>(eMode) > 1 || eMode == m_eMode || !IsModeSupported(eMode))
        return;
    CancelRefresh();
    // The hook runs while m_eMode still holds the old mode. The new mode is stored before
    // StartRefresh, so the next search is prepared under it.
    OnModeChange(m_eMode, eMode);
    m_eMode = eMode;
    StartRefresh();
}

char const* Tolva_Lobby_Browser::GetModeName(MODE eMode)
{
    switch (eMode)
    {
    case MODE_COOP: return "Coop";
    case MODE_AMP: return "AMP";
    default: return "Invalid";
    }
}

// Takes the column over in either case: one that is refused is deleted here, so the caller must
// not use or delete it after false. AddFilter differs and leaves a refused filter to its caller.
bool Tolva_Lobby_Browser::AddColumn(Column* pxColumn)
{
    if (!pxColumn)
        return false;
    if (m_xColumns.Add(pxColumn))
        return true;
    delete pxColumn;
    return false;
}

bool Tolva_Lobby_Browser::AddFilter(Filter* pxFilter)
{
    return pxFilter && m_xFilters.Add(pxFilter);
}

// ---- sorting ------------------------------------------------------------------------------

int Tolva_Lobby_Browser::SortAscending(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    // Without a sort column or compare function all entries count as equal.
    return s_pxSortColumn && s_pxSortColumn->m_pxCompare ? s_pxSortColumn->m_pxCompare->Execute(rxA, rxB) : 0;
}

int Tolva_Lobby_Browser::SortDescending(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    // Swaps the order by sign: where ascending answers -1 this answers 1, and ties stay ties.
    return -SortAscending(rxA, rxB);
}

bool Tolva_Lobby_Browser::SortColumn(Column const* pxColumn)
{
    // Choosing a column that cannot be compared ends the present sort instead of keeping the
    // former column's order.
    if (!pxColumn || !pxColumn->m_pxCompare)
    {
        if (m_iSortDirection != -1)
            ClearSort();
        return false;
    }
    s_pxSortColumn = pxColumn;
    // The direction is -1 for unsorted, 0 for ascending and 1 for descending. A first sort begins
    // ascending; changing columns later keeps the direction.
    if (m_iSortDirection == -1)
        m_iSortDirection = 0;
    // The comparator must be in place before the resort, which would otherwise run with the former
    // one.
    Tolva_Lobby_System::SetLocalSearchResultComparator(m_iSortDirection == 1 ? &SortDescending : &SortAscending);
    Tolva_Lobby_System::ResortSearchResults();
    return true;
}

bool Tolva_Lobby_Browser::SortColumn(unsigned int uIndex)
{
    if (IsRefreshActive() || GetNumColumns() == 0)
        return false;
    return SortColumn(m_xColumns.Get(uIndex));
}

bool Tolva_Lobby_Browser::ToggleSortDirection()
{
    if (m_iSortDirection == -1)
        return false;
    // Only the stored direction flips. The rows move when SortColumn next runs and picks the
    // matching comparator.
    m_iSortDirection = m_iSortDirection == 0 ? 1 : 0;
    return true;
}

void Tolva_Lobby_Browser::ClearSort()
{
    if (m_iSortDirection == -1)
        return;
    // Removed before the results are reset, so the reset order is not sorted again by the old
    // column. The early return above spares an unsorted list this work.
    Tolva_Lobby_System::SetLocalSearchResultComparator(nullptr);
    Tolva_Lobby_System::ResetSortedSearchResults();
    m_iSortDirection = -1;
    s_pxSortColumn = nullptr;
}

// ---- rows ---------------------------------------------------------------------------------

Tolva_Lobby_ListEntry const* Tolva_Lobby_Browser::GetListEntry(unsigned int uRow)
{
    // The list can shrink between drawing a row and acting on it, so the row is checked against
    // the current count at each use.
    if (uRow >= Tolva_Lobby_System::GetNumSearchResults())
        return nullptr;
    return Tolva_Lobby_System::GetSearchResultByIndex(uRow);
}

wchar_t const* Tolva_Lobby_Browser::PrintColumn(unsigned int uColumn, unsigned int uRow)
{
    if (IsRefreshActive() || GetNumColumns() == 0)
        return nullptr;
    // Set before Execute runs, since Column_Placeholder reads them.
    g_uLobbyBrowserCurrentColumn = uColumn;
    g_uLobbyBrowserCurrentRow = uRow;
    Column const* const pxColumn = m_xColumns.Get(uColumn);
    Tolva_Lobby_ListEntry const* const pxEntry = GetListEntry(uRow);
    if (!pxColumn || !pxEntry || !pxColumn->m_pxPrint)
        return nullptr;
    wchar_t const* const wszText = pxColumn->m_pxPrint->Execute(*pxEntry);
    // Null from this method means there is no such cell or no way to print it; a column that has
    // nothing to say gives an empty text instead.
    return wszText ? wszText : L"";
}

void Tolva_Lobby_Browser::DoJoinLobby(unsigned int uRow)
{
    if (uRow < Tolva_Lobby_System::GetNumSearchResults())
        Tolva_Lobby_System::JoinLobby(uRow);
}

void Tolva_Lobby_Browser::DoListAction(unsigned int uRow)
{
    Tolva_Lobby_System* const pxSystem = Tolva_Lobby_System::GetInstance();
    if (Tolva_Lobby_ListEntry const* const pxEntry = GetListEntry(uRow); pxEntry && pxSystem)
        pxSystem->ListAction(*pxEntry);
}

// ---- built-in columns ---------------------------------------------------------------------

void Tolva_Lobby_Browser::CopyEntryText(Tolva_Lobby_ListEntry const& rxEntry, unsigned int uOffset,
                                        wchar_t (&awcOut)[kuOutputChars])
{
    // Starts as zeros, so an entry whose field would reach past the back-end data yields an empty
    // text. The offset counts bytes, not characters.
    wchar_t awcField[kuEntryTextChars] = {};
    if (uOffset + sizeof awcField <= sizeof rxEntry.aucBackendData)
        std::memcpy(awcField, rxEntry.aucBackendData + uOffset, sizeof awcField);
    unsigned int uOut = 0;
    // The field may arrive without a terminator, so its length bounds the loop too. Inline format
    // characters are dropped, which keeps another machine's text from styling this list, and one
    // place is held back for the final 0.
    for (unsigned int u = 0; u < kuEntryTextChars && awcField[u] != 0 && uOut + 1 < kuOutputChars; ++u)
        if (!LobbyBrowser_IsTagCharacter(awcField[u]))
            awcOut[uOut++] = awcField[u];
    awcOut[uOut] = 0;
}

wchar_t const* Tolva_Lobby_Browser::Column_Description(Tolva_Lobby_ListEntry const& rxEntry)
{
    CopyEntryText(rxEntry, 256, s_awcColumnOutputBuffer);
    // The text at 256 gives way to the one at 0 when names may not be shown, or when nothing is
    // left of it after the format characters are dropped.
    if (!Tolva_Lobby_System::CanShowLobbyName() || s_awcColumnOutputBuffer[0] == 0)
        CopyEntryText(rxEntry, 0, s_awcColumnOutputBuffer);
    return s_awcColumnOutputBuffer;
}

wchar_t const* Tolva_Lobby_Browser::Column_Placeholder(Tolva_Lobby_ListEntry const&)
{
    // Row 3 of column 1 prints as ROW3,COL1.
    std::swprintf(s_awcColumnOutputBuffer, kuOutputChars, L"ROW%01u,COL%01u", g_uLobbyBrowserCurrentRow,
                  g_uLobbyBrowserCurrentColumn);
    return s_awcColumnOutputBuffer;
}

wchar_t const* Tolva_Lobby_Browser::Column_NumPlayers(Tolva_Lobby_ListEntry const& rxEntry)
{
    std::swprintf(s_awcColumnOutputBuffer, kuOutputChars, L"%d/%d", static_cast<int>(rxEntry.uOccupied),
                  static_cast<int>(rxEntry.uMaxPlayers));
    return s_awcColumnOutputBuffer;
}

wchar_t const* Tolva_Lobby_Browser::Column_Ping_Raw(Tolva_Lobby_ListEntry const& rxEntry)
{
    short const sPing = rxEntry.GetPingRaw();
    // These three values are markers rather than times; null makes PrintColumn show an empty cell.
    if (sPing == -1 || sPing == -2 || sPing == -3)
        return nullptr;
    std::swprintf(s_awcColumnOutputBuffer, kuOutputChars, L"%d", static_cast<int>(sPing));
    return s_awcColumnOutputBuffer;
}

wchar_t const* Tolva_Lobby_Browser::Column_Ping_Quantised(Tolva_Lobby_ListEntry const& rxEntry)
{
    std::swprintf(s_awcColumnOutputBuffer, kuOutputChars, L"%d", static_cast<int>(rxEntry.GetPingQuantised()));
    return s_awcColumnOutputBuffer;
}

wchar_t const* Tolva_Lobby_Browser::Column_InLobby(Tolva_Lobby_ListEntry const&) { return nullptr; }
wchar_t const* Tolva_Lobby_Browser::Column_InProgress(Tolva_Lobby_ListEntry const&) { return nullptr; }

wchar_t const* Tolva_Lobby_Browser::Column_IsDedicated(Tolva_Lobby_ListEntry const& rxEntry)
{
    // Two connection kinds count as dedicated here, 2 and 4; kind 1 is the peer-to-peer one.
    return PrintFlag(rxEntry.uConnectionKind == 2 || rxEntry.uConnectionKind == 4);
}
wchar_t const* Tolva_Lobby_Browser::Column_IsPeerToPeer(Tolva_Lobby_ListEntry const& rxEntry)
{
    return PrintFlag(rxEntry.uConnectionKind == 1);
}
wchar_t const* Tolva_Lobby_Browser::Column_HasPassword(Tolva_Lobby_ListEntry const& rxEntry)
{
    return PrintFlag(rxEntry.ucPasswordRequired != 0);
}
wchar_t const* Tolva_Lobby_Browser::Column_InGame(Tolva_Lobby_ListEntry const& rxEntry)
{
    return PrintFlag(rxEntry.uZero == 6);
}
wchar_t const* Tolva_Lobby_Browser::Column_Automatching(Tolva_Lobby_ListEntry const& rxEntry)
{
    return PrintFlag(rxEntry.ucStatus544 != 0);
}

int Tolva_Lobby_Browser::Sort_Description(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    // Local buffers, because both texts are needed at once and the shared output buffer may still
    // hold a printed cell.
    wchar_t awcA[kuOutputChars];
    wchar_t awcB[kuOutputChars];
    CopyEntryText(rxA, 256, awcA);
    CopyEntryText(rxB, 256, awcB);
    return LobbyBrowser_CompareNoCase(awcA, awcB);
}

int Tolva_Lobby_Browser::Sort_NumPlayers(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return LobbyBrowser_CompareCounts(rxA.uOccupied, rxB.uOccupied);
}

int Tolva_Lobby_Browser::Sort_Ping(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    // Read as unsigned, a negative marker becomes large and is capped at 32767: -1 turns into
    // 65535 and then 32767. Entries without a ping thus sort last when ascending, so 40 against -1
    // gives 40 - 32767 = -32727. With both keys between 0 and 32767 the difference cannot
    // overflow.
    auto const fnKey = [](short sPing) {
        unsigned int const uPing = static_cast<unsigned short>(sPing);
        return static_cast<int>(uPing > 32767u ? 32767u : uPing);
    };
    return fnKey(rxA.GetPingRaw()) - fnKey(rxB.GetPingRaw());
}

int Tolva_Lobby_Browser::Sort_IsDedicated(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    // Orders by the kind number and not by the printed flag, so kinds 2 and 4 are not ties
    // although both print as dedicated.
    return LobbyBrowser_CompareCounts(rxA.uConnectionKind, rxB.uConnectionKind);
}
int Tolva_Lobby_Browser::Sort_IsPeerToPeer(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return LobbyBrowser_CompareCounts(rxA.uConnectionKind, rxB.uConnectionKind);
}
int Tolva_Lobby_Browser::Sort_HasPassword(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    // Widened to int before subtracting, so the result can go negative.
    return static_cast<int>(rxA.ucPasswordRequired) - static_cast<int>(rxB.ucPasswordRequired);
}
int Tolva_Lobby_Browser::Sort_InGame(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return LobbyBrowser_CompareCounts(rxA.uZero, rxB.uZero);
}
int Tolva_Lobby_Browser::Sort_Automatching(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return static_cast<int>(rxA.ucStatus544) - static_cast<int>(rxB.ucStatus544);
}
