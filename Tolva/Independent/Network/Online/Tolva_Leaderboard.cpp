/*
 * Shows a leaderboard through two nested ranges: a window of fetched rows and a page at an offset
 * inside it. Paging only shifts the offset while the window covers the new page; otherwise it
 * moves the window and requests a fetch. Update starts that fetch and polls it to its end, with
 * one shared pointer limiting all leaderboards to a single fetch at a time. The back end fills
 * rows by their index in the window through the setters, and the getters read them relative to the
 * view.
 */
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include <algorithm>

Tolva_Leaderboard* Tolva_Leaderboard::s_pxFetchingLeaderboard = nullptr;

namespace
{
// Rows per page as the game gives them, kept inside the window (a page of
// none would never move, and the paging arithmetic divides by it).
unsigned int Tolva_Leaderboard_RowsPerPage()
{
    unsigned int const uRows = Tolva_Leaderboard_System::Project_GetRowsPerPage();
    return std::clamp(uRows, 1u, Tolva_Leaderboard::kuWindowRows);
}
} // namespace

// Columns are capped at what a row can store. The rows are value-initialised, and the array keeps
// this size for the object's life.
Tolva_Leaderboard::Tolva_Leaderboard(unsigned int uLeaderboardIndex, bool bFriendsOnly)
    : m_bFriendsOnly(bFriendsOnly),
      m_uLeaderboardIndex(uLeaderboardIndex),
      m_uNumColumns(std::min(Tolva_Leaderboard_System::Project_GetNumLeaderboardColumns(uLeaderboardIndex),
                             Tolva_Leaderboard_Row::kuMaxColumns)),
      m_uRowsPerPage(Tolva_Leaderboard_RowsPerPage()),
      m_pxRows(new Tolva_Leaderboard_Row[kuWindowRows]())
{
}

Tolva_Leaderboard::~Tolva_Leaderboard()
{
    delete[] m_pxRows;
    // Without this, another leaderboard's Update would poll a deleted object.
    if (s_pxFetchingLeaderboard == this)
        s_pxFetchingLeaderboard = nullptr;
}

// ---- fetch protocol --------------------------------------------------------------

void Tolva_Leaderboard::Update()
{
    if (m_bError)
        return;
    // Polls whichever leaderboard is fetching, not just this one. If that fetch ends here, this
    // leaderboard can start its own in the same call.
    if (s_pxFetchingLeaderboard && s_pxFetchingLeaderboard->UpdateFetch())
        s_pxFetchingLeaderboard = nullptr;
    // A fetch starts on request or when there is no valid data, and only while no other is
    // running.
    if (m_bFetching || (!m_bFetchRequested && (m_bDataValid || m_bError)) || s_pxFetchingLeaderboard)
        return;
    // If the start fails, the data stays invalid, so the next Update tries again although the
    // request has been cleared.
    m_bFetching = Platform_StartFetch();
    m_bFetchRequested = false;
    m_bDataValid = false;
    m_bError = false;
    if (m_bFetching)
        s_pxFetchingLeaderboard = this;
}

// Returns true once, on the call that completes the fetch, which tells Update to release the
// shared pointer.
bool Tolva_Leaderboard::UpdateFetch()
{
    if (!m_bFetching || !Platform_UpdateFetch())
        return false;
    m_bFetching = false;
    // Must precede SetViewPosition below, which clamps and reuses the window only when the data is
    // valid.
    m_bDataValid = !m_bError;
    if (m_bFindLoggedInUser)
    {
        m_bFindLoggedInUser = false;
        if (m_iLoggedInUserPosition != -1)
        {
            int const iHalfPage = static_cast<int>(m_uRowsPerPage / 2);
            // Centres the page on the player: with 25 rows per page, position 100 gives a start of
            // 88, and position 5 gives 0. A position of -1 leaves the view alone. If the window
            // lacks that page, this requests another fetch.
            SetViewPosition(static_cast<unsigned int>(std::max(m_iLoggedInUserPosition - iHalfPage, 0)), 0);
        }
        m_bFetchedLoggedInUser = true;
    }
    return true;
}

// ---- paging ----------------------------------------------------------------------

void Tolva_Leaderboard::SetViewPosition(unsigned int uPosition, unsigned int uRowsBefore)
{
    if (m_bDataValid && m_iTotalEntries >= 0)
    {
        unsigned int const uTotal = static_cast<unsigned int>(m_iTotalEntries);
        // An empty leaderboard has only position 0.
        uPosition = uTotal ? std::min(uPosition, uTotal - 1) : 0;
        // The page end is cut at the total so that a short last page counts as covered. With 50
        // rows held from 100 and 20 per page, position 120 ends at 140 and only the offset
        // changes; 140 ends at 160 and needs a new window.
        unsigned int const uPageEnd = std::min(uPosition + m_uRowsPerPage, uTotal);
        if (uPosition >= m_uWindowStart && uPageEnd <= m_uWindowStart + m_uRowsHeld)
        {
            m_uViewOffset = uPosition - m_uWindowStart;
            return;
        }
    }
    m_uViewOffset = 0;
    if (uPosition == m_uWindowStart)
        return;
    MoveWindow(uPosition, uRowsBefore);
}

// Places the window so that uRowsBefore rows precede the position, pulled back if it would run
// past the end. Taking a 100-row window, position 240 with 20 before starts at 220 if the total is
// 1000, but at 150 with offset 90 if it is 250.
void Tolva_Leaderboard::MoveWindow(unsigned int uPosition, unsigned int uRowsBefore)
{
    // An unknown total becomes the largest value, so nothing is pulled back. Signed 64-bit
    // arithmetic lets position 10 less 20 rows be -10, which starts the window at 0.
    long long const llTotal = m_iTotalEntries >= 0 ? m_iTotalEntries : 0x7FFFFFFFFFFFFFFFLL;
    long long const llFirst = static_cast<long long>(uPosition) - uRowsBefore;
    long long llStart = 0;
    if (llFirst >= 1)
        llStart = llFirst + kuWindowRows <= llTotal ? llFirst : std::max(llTotal - kuWindowRows, 0LL);
    // Fails when the position lies beyond the placed window, as when it was not clamped to the
    // total because the data was invalid. The window then starts at the position itself.
    if (uPosition < llStart + kuWindowRows)
    {
        m_uWindowStart = static_cast<unsigned int>(llStart);
        m_uViewOffset = static_cast<unsigned int>(uPosition - llStart);
    }
    else
    {
        m_uWindowStart = uPosition;
        m_uViewOffset = 0;
    }
    m_bFetchRequested = true;
    // Drops a pending player search, which would otherwise move the view away from the position
    // just chosen.
    m_bFindLoggedInUser = false;
}

void Tolva_Leaderboard::PageUp()
{
    unsigned int const uShown = m_uWindowStart + m_uViewOffset;
    // Less than a full page from the top, the view goes to 0 instead of below it.
    if (uShown > m_uRowsPerPage)
    {
        // The fetched window then ends with the new page.
        unsigned int const uBefore =
            m_uRowsPerPage <= 50 ? (kuWindowRows / m_uRowsPerPage - 2) * m_uRowsPerPage : 0;
        // Taking a 100-row window and 25 per page, uBefore is (4 - 2) * 25 = 50. From 200 the page
        // starts at 175 and the window at 125, leaving one page after it. Above 50 per page the
        // quotient could be 1, and subtracting 2 would wrap, hence the 0.
        SetViewPosition(uShown - m_uRowsPerPage, uBefore);
    }
    else if (uShown > 0)
        SetViewPosition(0, 0);
}

void Tolva_Leaderboard::PageDown()
{
    if (m_iTotalEntries < 0)
        return;
    unsigned int const uTotal = static_cast<unsigned int>(m_iTotalEntries);
    unsigned int const uShown = m_uWindowStart + m_uViewOffset;
    // With a total of 95 and 25 per page, a view at 50 moves to 75; there 75 + 20 reaches 95 and
    // it stays. A moved window starts a page early, keeping the page just left available for
    // PageUp.
    if (uShown + GetNumAvailableRowsInPage() < uTotal)
        SetViewPosition(std::min(uTotal - 1, uShown + m_uRowsPerPage), m_uRowsPerPage);
}

bool Tolva_Leaderboard::IsOnLastPage() const
{
    if (m_iTotalEntries < 0)
        return true;
    // The exact opposite of the test in PageDown; keep the two in step.
    return m_uWindowStart + m_uViewOffset + GetNumAvailableRowsInPage() >= static_cast<unsigned int>(m_iTotalEntries);
}

unsigned int Tolva_Leaderboard::GetNumAvailableRowsInPage() const
{
    // Also keeps the subtraction below from wrapping when the offset is at or past the rows held.
    if (!m_bDataValid || m_iTotalEntries < 1 || m_uRowsHeld <= m_uViewOffset)
        return 0;
    return std::min(m_uRowsPerPage, m_uRowsHeld - m_uViewOffset);
}

// ---- rows ------------------------------------------------------------------------

Tolva_Leaderboard_Row const* Tolva_Leaderboard::GetShownRow(unsigned int i) const
{
    // i counts from the top of the view and may run past the page into other held rows. Bounding i
    // first keeps the sum from wrapping.
    if (!m_bDataValid || i >= kuWindowRows || m_uViewOffset + i >= m_uRowsHeld)
        return nullptr;
    return &m_pxRows[m_uViewOffset + i];
}

unsigned int Tolva_Leaderboard::GetRank(unsigned int i) const
{
    Tolva_Leaderboard_Row const* pxRow = GetShownRow(i);
    return pxRow ? pxRow->m_uRank : 0;
}

wchar_t const* Tolva_Leaderboard::GetName(unsigned int i) const
{
    Tolva_Leaderboard_Row const* pxRow = GetShownRow(i);
    return pxRow ? pxRow->m_awcName : L"";
}

bool Tolva_Leaderboard::GetIsPrivateUser(unsigned int i) const
{
    Tolva_Leaderboard_Row const* pxRow = GetShownRow(i);
    return pxRow && pxRow->m_bPrivateUser;
}

float Tolva_Leaderboard::GetData(unsigned int i, unsigned int uColumn) const
{
    Tolva_Leaderboard_Row const* pxRow = GetShownRow(i);
    return pxRow && uColumn < m_uNumColumns ? pxRow->m_afValues[uColumn] : 0.0f;
}

void Tolva_Leaderboard::FindLoggedInUser()
{
    // A running fetch would consume the search flag on completion, although it was started without
    // it.
    if (m_bFetching)
        return;
    m_bFetchRequested = true;
    m_bFindLoggedInUser = true;
}

// ---- back-end setters ------------------------------------------------------------

void Tolva_Leaderboard::SetASCIINameAndRank(unsigned int uRow, char const* szName, unsigned int uRank)
{
    if (uRow >= kuWindowRows)
        return;
    // Null is stored as an empty name, which replaces the name left by the row's previous
    // occupant.
    Tolva_PrintfToBfr(m_pxRows[uRow].m_awcName, L"%S", Tolva_Leaderboard_Row::kuNameLength, Tolva_ForceNul::Yes,
                      szName ? szName : "");
    m_pxRows[uRow].m_uRank = uRank;
}

void Tolva_Leaderboard::SetUCS2NameAndRank(unsigned int uRow, wchar_t const* wszName, unsigned int uRank)
{
    if (uRow >= kuWindowRows)
        return;
    Tolva_PrintfToBfr(m_pxRows[uRow].m_awcName, L"%s", Tolva_Leaderboard_Row::kuNameLength, Tolva_ForceNul::Yes,
                      wszName ? wszName : L"");
    m_pxRows[uRow].m_uRank = uRank;
}

void Tolva_Leaderboard::SetUTF8NameAndRank(unsigned int uRow, char const* szName, unsigned int uRank)
{
    if (uRow >= kuWindowRows)
        return;
    Tolva_StringUtil::UTF8ToUTF16(szName ? szName : "", m_pxRows[uRow].m_awcName, Tolva_Leaderboard_Row::kuNameLength);
    m_pxRows[uRow].m_uRank = uRank;
}

void Tolva_Leaderboard::SetData(unsigned int uRow, unsigned int uColumn, float fValue)
{
    if (uRow < kuWindowRows && uColumn < Tolva_Leaderboard_Row::kuMaxColumns)
        m_pxRows[uRow].m_afValues[uColumn] = fValue;
}

void Tolva_Leaderboard::SetIsPrivateUser(unsigned int uRow, bool bPrivate)
{
    if (uRow < kuWindowRows)
        m_pxRows[uRow].m_bPrivateUser = bPrivate;
}

void Tolva_Leaderboard::SetNumRowsHeld(unsigned int uRows)
{
    // This cap is what keeps GetShownRow and SortData inside the array.
    m_uRowsHeld = std::min(uRows, kuWindowRows);
}

void Tolva_Leaderboard::SortData()
{
    // Sorts only the held rows, so SetNumRowsHeld must come first. Rows of equal rank may end up
    // in either order.
    std::sort(m_pxRows, m_pxRows + m_uRowsHeld, [](Tolva_Leaderboard_Row const& rxA, Tolva_Leaderboard_Row const& rxB) {
        return rxA.m_uRank < rxB.m_uRank;
    });
}
