#pragma once
// Shared_GUID and Shared_Hash_ID: an entity guid and a name hash as types of
// their own, stored on chunk streams as one u32 each.
//
// Threads: plain values; any thread may use its own.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Shared_GUID
{
    unsigned int m_uValue = 0;
};

struct Shared_Hash_ID
{
    unsigned int m_uValue = 0;
};

inline Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Shared_GUID const& xGuid)
{
    return rxStream << xGuid.m_uValue;
}
inline Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Shared_GUID& rxGuid)
{
    return rxStream >> rxGuid.m_uValue;
}
inline Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Shared_Hash_ID const& xHash)
{
    return rxStream << xHash.m_uValue;
}
inline Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Shared_Hash_ID& rxHash)
{
    return rxStream >> rxHash.m_uValue;
}
