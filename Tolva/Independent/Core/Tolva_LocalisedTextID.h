#pragma once
// Tolva_LocalisedTextID: names one localised string by the name hashes of its
// text page and of the string within the page. Stored on chunk streams as the
// two words in member order.
//
// Threads: no shared state; any thread may use its own values.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Tolva_LocalisedTextID
{
    unsigned int m_uPageHash = 0;
    unsigned int m_uStringHash = 0;

    constexpr bool operator==(Tolva_LocalisedTextID const& o) const
    {
        return m_uPageHash == o.m_uPageHash && m_uStringHash == o.m_uStringHash;
    }
};
static_assert(sizeof(Tolva_LocalisedTextID) == 8);

inline Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_LocalisedTextID const& xID)
{
    return rxStream << xID.m_uPageHash << xID.m_uStringHash;
}

inline Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_LocalisedTextID& rxID)
{
    return rxStream >> rxID.m_uPageHash >> rxID.m_uStringHash;
}
