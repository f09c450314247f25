#pragma once
// Tolva_SortAndSearch: the C library's quick sort and the comparison
// functions callers hand it; Tolva_SortAndSearchPredicates: less-than
// predicates for sorting name strings.
//
//   Tolva_SortAndSearch::Qsort(afDepths, uCount, sizeof(float), Tolva_SortAndSearch::SortAscendingFloat);
//
// Every comparison answers -1, 0 or 1 from a true comparison of the two
// values: no subtraction that can overflow, no truncation that would make
// values less than 1 apart equal (either breaks the ordering quick sort
// relies on). Floats order NaN after every number.
//
// Threads: any thread; no state.

#include <type_traits>

class Tolva_SortAndSearch
{
public:
    static void Qsort(void* pItems, unsigned int uCount, unsigned int uSize, int (*pfnCompare)(const void*, const void*));

    template <class T>
    static int SortAscending(const void* a, const void* b)
    {
        return Compare(*static_cast<const T*>(a), *static_cast<const T*>(b));
    }
    template <class T>
    static int SortDescending(const void* a, const void* b)
    {
        return Compare(*static_cast<const T*>(b), *static_cast<const T*>(a));
    }

    static int SortAscendingInt(const void* a, const void* b) { return SortAscending<int>(a, b); }
    static int SortDescendingInt(const void* a, const void* b) { return SortDescending<int>(a, b); }
    static int SortAscendingFloat(const void* a, const void* b) { return SortAscending<float>(a, b); }
    static int SortDescendingFloat(const void* a, const void* b) { return SortDescending<float>(a, b); }
    static int SortAscendingUint(const void* a, const void* b) { return SortAscending<unsigned int>(a, b); }
    static int SortDescendingUint(const void* a, const void* b) { return SortDescending<unsigned int>(a, b); }

private:
    template <class T>
    static int Compare(T a, T b)
    {
        if constexpr (std::is_floating_point_v<T>) // NaN last
        {
            const bool bNanA = a != a, bNanB = b != b;
            if (bNanA || bNanB)
                return bNanA == bNanB ? 0 : (bNanA ? 1 : -1);
        }
        return (a > b) - (a < b);
    }
};

class Tolva_SortAndSearchPredicates
{
public:
    static bool SortStringsCaseInsensitive(const char*& a, const char*& b);
    static bool SortStringsCaseSensitive(const char*& a, const char*& b);
};
