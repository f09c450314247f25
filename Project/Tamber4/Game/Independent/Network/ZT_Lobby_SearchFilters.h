#pragma once
// ZT_Lobby_SearchFilters: the values lobby searches match against the five
// lobby attributes (0 search space, 1 game mode, 2 map hash, 3 adversarial
// flag, 4 settings word); -1 leaves an attribute unfiltered. The lobby
// browser sets them; searches read them as criteria (attribute, equal,
// value).
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

class ZT_Lobby_SearchFilters
{
public:
    static constexpr unsigned int kuNumFilters = 5;
    static constexpr int kiUnfiltered = -1;

    static void SetAllFromDefaults();
    static void SetAllFromMode(int iMode);
    static void SetAllFromType(bool bAdversarial);
    // Indices past the filters change nothing.
    static void SetAttrib(unsigned int uIndex, int iValue);
    // -1 past the filters.
    static int GetAttrib(unsigned int uIndex);
    static bool IsAttribValid(unsigned int uIndex) { return GetAttrib(uIndex) != kiUnfiltered; }
    // The valid filters in index order, at most uCapacity; returns how many.
    static unsigned int PopulateSearchCriterion(unsigned int uUnused, Tolva_Lobby_SearchCriterion* pxCriteria, unsigned int uCapacity);

private:
    static inline int s_aiLobbySearchFilters[kuNumFilters] = {-1, -1, -1, -1, -1};
};
