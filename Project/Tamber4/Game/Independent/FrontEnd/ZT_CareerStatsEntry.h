#pragma once
// ZT_CareerStatsEntry: one row of a statistics table (the career statistics
// screen's rows, the leaderboards' columns): its kind on the screen, a
// statistic of the statistics tracker, the hash of its label in the
// localised text and up to three event attributes the statistic is filtered
// on, each with the value it must have. An attribute number above
// kuMaxAttribute marks an empty slot (the tables use kuNoAttribute).
//
// The filters are kept as plain fields so that the tables are constants;
// GetFilterValue gives a filter's value as the statistics take it.
//
// Threads: the tables are constant; read by any thread.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

struct ZT_CareerStatsEntry
{
    // Kinds of row on the career statistics screen (the leaderboards' columns
    // are all kiHalf).
    static constexpr int kiSpacer = -1;
    static constexpr int kiHalf = 0;
    static constexpr int kiHeading = 1;
    static constexpr int kiLabel = 2;
    static constexpr int kiFull = 3;
    static constexpr unsigned int kuMaxAttribute = 148;
    static constexpr unsigned int kuNoAttribute = 149;
    static constexpr unsigned int kuNumAttributes = 3;

    struct Filter
    {
        enum Kind : unsigned char
        {
            kInt,
            kBool,
            kHash,
        };
        unsigned int m_uAttribute = kuNoAttribute;
        Kind m_eKind = kInt;
        unsigned int m_uValue = 0;
    };

    int m_iKind = kiSpacer;
    unsigned int m_uStatistic = 0;
    unsigned int m_uText = 0;
    Filter m_axFilters[kuNumAttributes] = {};

    bool HasFilter(unsigned int uIndex) const
    {
        return uIndex < kuNumAttributes && m_axFilters[uIndex].m_uAttribute <= kuMaxAttribute;
    }
    // The filter's value (0 for an index past the filters).
    Tolva_Value GetFilterValue(unsigned int uIndex) const
    {
        Tolva_Value xValue;
        if (uIndex >= kuNumAttributes)
        {
            xValue.SetValue(0);
            return xValue;
        }
        Filter const& rxFilter = m_axFilters[uIndex];
        if (rxFilter.m_eKind == Filter::kBool)
            xValue.SetValue(rxFilter.m_uValue != 0);
        else if (rxFilter.m_eKind == Filter::kHash)
            xValue.SetValue(rxFilter.m_uValue);
        else
            xValue.SetValue(static_cast<int>(rxFilter.m_uValue));
        return xValue;
    }
};
