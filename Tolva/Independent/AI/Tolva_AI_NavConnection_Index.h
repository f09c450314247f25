#pragma once
// Tolva_AI_NavConnection_Index: one navigation connection, named by its
// waypoint and its place among that waypoint's connections (two 16-bit
// values, 4 bytes as level data stores them). 0xFFFF in either is none.
//
// Threads: values only.
#include <cstdint>

struct Tolva_AI_NavConnection_Index
{
    uint16_t m_usWaypoint = 0xFFFF;
    uint16_t m_usConnection = 0xFFFF;

    constexpr bool operator==(Tolva_AI_NavConnection_Index const& o) const
    {
        return m_usWaypoint == o.m_usWaypoint && m_usConnection == o.m_usConnection;
    }
};
static_assert(sizeof(Tolva_AI_NavConnection_Index) == 4);
