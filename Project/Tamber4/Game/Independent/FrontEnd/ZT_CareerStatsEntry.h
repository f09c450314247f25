#pragma once
// ZT_CareerStatsEntry: one row of a statistics table (the career statistics
// screen's rows, the leaderboards' columns): a statistic of the statistics
// tracker, the hash of its label in the localised text and up to three
// event attributes the statistic is filtered on. An attribute number above
// kuMaxAttribute marks an empty slot (the tables use kuNoAttribute).
//
// Threads: the tables are built at start-up and read-only after.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

struct ZT_CareerStatsEntry
{
    static constexpr unsigned int kuMaxAttribute = 148;
    static constexpr unsigned int kuNoAttribute = 149;
    static constexpr unsigned int kuNumAttributes = 3;

    int m_iKind = 0;
    unsigned int m_uStatistic = 0;
    unsigned int m_uText = 0;
    unsigned int m_auAttributes[kuNumAttributes] = {kuNoAttribute, kuNoAttribute, kuNoAttribute};
    Tolva_Value m_axValues[kuNumAttributes];
};
