/*
 * Remembers blacklisted lobbies in a fixed ring, decides which search results to drop and names
 * single search flags. AddEntry looks through FindEntry before it writes, and FindEntry walks back
 * from the position AddEntry wrote last. The filter does not consult the blacklist, so a caller
 * has to apply both.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Search.h"

#include <new>

Tolva_Lobby_ServerBlacklist::Tolva_Lobby_ServerBlacklist(unsigned int uCapacity)
{
    m_pxEntries = uCapacity ? new (std::nothrow) Entry[uCapacity] : nullptr;
    // Capacity 0 after a failed allocation keeps AddEntry and FindEntry off the null array.
    m_uCapacity = m_pxEntries ? uCapacity : 0;
}

Tolva_Lobby_ServerBlacklist::~Tolva_Lobby_ServerBlacklist()
{
    delete[] m_pxEntries;
}

void Tolva_Lobby_ServerBlacklist::AddEntry(unsigned long long uLobbyID, BlacklistType eType)
{
    // A listed lobby keeps its first type, so a later hard entry does not replace a soft one.
    if (eType == BLACKLIST_NONE || m_uCapacity == 0 || FindEntry(uLobbyID))
        return;
    // Stepping before storing leaves m_uWrite on the newest entry. With capacity 3 the slots go 1,
    // 2, 0, then 1 again, which holds the oldest.
    m_uWrite = (m_uWrite + 1) % m_uCapacity;
    if (m_uCount < m_uCapacity)
        ++m_uCount;
    m_pxEntries[m_uWrite] = Entry{uLobbyID, eType};
}

Tolva_Lobby_ServerBlacklist::Entry const* Tolva_Lobby_ServerBlacklist::FindEntry(unsigned long long uLobbyID) const
{
    // The count bounds the walk, so unfilled slots with their zero identifier cannot match.
    for (unsigned int u = 0, uAt = m_uWrite; u < m_uCount; ++u, uAt = uAt == 0 ? m_uCapacity - 1 : uAt - 1)
        if (m_pxEntries[uAt].uLobbyID == uLobbyID)
            return &m_pxEntries[uAt];
    return nullptr;
}

bool Tolva_Lobby_FilterSearchResult(Tolva_Lobby_ListEntry const& rxEntry, Tolva_Lobby_SearchCriterion const* pxCriteria,
                                    unsigned int uNumCriteria, unsigned int uOptions)
{
    // One failing criterion is enough to drop the result; a comparison above 2 cannot fail.
    for (unsigned int u = 0; pxCriteria && u < uNumCriteria; ++u)
    {
        Tolva_Lobby_SearchCriterion const& rxCriterion = pxCriteria[u];
        if (rxCriterion.uAttribute >= 5)
            continue;   // no such value: the criterion cannot fail
        unsigned int const uValue = rxEntry.xAttributes.auValues[rxCriterion.uAttribute];
        if ((rxCriterion.uComparison == 0 && uValue != rxCriterion.uValue) ||
            (rxCriterion.uComparison == 1 && uValue < rxCriterion.uValue) ||
            (rxCriterion.uComparison == 2 && uValue > rxCriterion.uValue))
            return true;
    }
    // An entry fresh from ClearStatus has no room, occupants or public mark, so it stays only with
    // options 2, 4 and 8 together.
    if (rxEntry.uRoom == 0 && !(uOptions & TOLVA_LOBBY_SEARCH_OPTION_SHOW_FULL))
        return true;
    if (rxEntry.uOccupied == 0 && !(uOptions & TOLVA_LOBBY_SEARCH_OPTION_HIDE_EMPTY))
        return true;
    if (rxEntry.uPublic == 0 && !(uOptions & TOLVA_LOBBY_SEARCH_OPTION_SHOW_PRIVATE))
        return true;
    return rxEntry.ucPasswordRequired && !(uOptions & TOLVA_LOBBY_SEARCH_OPTION_HIDE_PASSWORDED);
}

char const* Tolva_Lobby_GetSearchTypeString(unsigned int uFlag)
{
    // Expects one flag, not a mask: 3 gives null.
    switch (uFlag)
    {
    case 1: return "PeerToPeer";
    case 2: return "DedicatedLAN";
    case 4: return "DedicatedInternet";
    default: return nullptr;
    }
}

char const* Tolva_Lobby_GetSearchOptionString(unsigned int uFlag)
{
    switch (uFlag)
    {
    case 2: return "ShowFull";
    case 4: return "ShowPrivate";
    case 8: return "HideEmpty";
    case 16: return "HidePassworded";
    default: return nullptr;
    }
}
