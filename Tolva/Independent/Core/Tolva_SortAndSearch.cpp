/*
 * Passes array sorting to the C library and turns a three-way string comparison into the less-than
 * answer that sort predicates give.
 */
#include "Tolva/Independent/Core/Tolva_SortAndSearch.h"

#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include <cstdlib>

void Tolva_SortAndSearch::Qsort(void* pItems, unsigned int uCount, unsigned int uSize,
                                int (*pfnCompare)(const void*, const void*))
{
    if (pItems && uCount > 1)
        std::qsort(pItems, uCount, uSize, pfnCompare);
}

bool Tolva_SortAndSearchPredicates::SortStringsCaseInsensitive(const char*& a, const char*& b)
{
    // Equal strings answer false in both orders, as a strict ordering requires.
    return Tolva_StringUtil::Compare(a, b, true, 0) < 0;
}

bool Tolva_SortAndSearchPredicates::SortStringsCaseSensitive(const char*& a, const char*& b)
{
    return Tolva_StringUtil::Compare(a, b, false, 0) < 0;
}
