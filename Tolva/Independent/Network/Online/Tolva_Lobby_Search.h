#pragma once
// Lobby search helpers: the server blacklist (a ring of lobby identifiers
// that refused or lost this machine: hard entries hide a lobby, soft ones
// mark it) and the result filter the lobby system applies to what its back
// end found.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

class Tolva_Lobby_ServerBlacklist
{
public:
    enum BlacklistType : int
    {
        BLACKLIST_NONE = 0,
        BLACKLIST_SOFT = 1,
        BLACKLIST_HARD = 2,
    };
    struct Entry
    {
        unsigned long long uLobbyID = 0;
        BlacklistType eType = BLACKLIST_NONE;
    };

    explicit Tolva_Lobby_ServerBlacklist(unsigned int uCapacity);
    ~Tolva_Lobby_ServerBlacklist();
    Tolva_Lobby_ServerBlacklist(Tolva_Lobby_ServerBlacklist const&) = delete;
    Tolva_Lobby_ServerBlacklist& operator=(Tolva_Lobby_ServerBlacklist const&) = delete;

    // Type 0 and a lobby already listed change nothing; a full ring overwrites its oldest.
    void AddEntry(unsigned long long uLobbyID, BlacklistType eType);
    // Newest first; null when not listed.
    Entry const* FindEntry(unsigned long long uLobbyID) const;
    unsigned int GetCount() const { return m_uCount; }
    unsigned int GetCapacity() const { return m_uCapacity; }

private:
    Entry* m_pxEntries = nullptr;
    unsigned int m_uCapacity = 0;
    unsigned int m_uCount = 0;
    unsigned int m_uWrite = 0;
};

enum TOLVA_LOBBY_SEARCH_OPTION_FLAG : unsigned int
{
    TOLVA_LOBBY_SEARCH_OPTION_DEFAULT = 1,
    TOLVA_LOBBY_SEARCH_OPTION_SHOW_FULL = 2,
    TOLVA_LOBBY_SEARCH_OPTION_SHOW_PRIVATE = 4,
    TOLVA_LOBBY_SEARCH_OPTION_HIDE_EMPTY = 8,        // set: empty lobbies are kept
    TOLVA_LOBBY_SEARCH_OPTION_HIDE_PASSWORDED = 16,  // set: passworded lobbies are kept
};

// Whether a result is dropped: a failing criterion, or full, empty, private
// or passworded without the option that keeps it.
bool Tolva_Lobby_FilterSearchResult(Tolva_Lobby_ListEntry const& rxEntry, Tolva_Lobby_SearchCriterion const* pxCriteria,
                                    unsigned int uNumCriteria, unsigned int uOptions);
char const* Tolva_Lobby_GetSearchTypeString(unsigned int uFlag);
char const* Tolva_Lobby_GetSearchOptionString(unsigned int uFlag);
