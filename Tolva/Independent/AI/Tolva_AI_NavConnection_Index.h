#pragma once
// Tolva_AI_NavConnection_Index: one navigation connection as two 16-bit
// values (its two waypoints' indices), as level data stores it (4 bytes).
//
// Threads: values only.
#include <cstdint>

struct Tolva_AI_NavConnection_Index
{
    uint16_t usFirst = 0;
    uint16_t usSecond = 0;

    constexpr bool operator==(Tolva_AI_NavConnection_Index const& o) const { return usFirst == o.usFirst && usSecond == o.usSecond; }
};
static_assert(sizeof(Tolva_AI_NavConnection_Index) == 4);
