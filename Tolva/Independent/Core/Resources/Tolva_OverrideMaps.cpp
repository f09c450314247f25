/*
 * Converts override tables to and from their stored form. Reading passes each pair through
 * AddOverride, so a map hash that occurs twice ends up as one map.
 */
#include "Tolva/Independent/Core/Resources/Tolva_OverrideMaps.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Tolva_OverrideMaps::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uMaps = 0;
    // A map takes at least 8 bytes, its hash and entry count, so an oversized count fails before
    // the loop starts.
    if (!rxIn.Read(uMaps) || !rxIn.HasRoomFor(uMaps, 8))
        return false;
    for (unsigned int u = 0; u < uMaps; ++u)
    {
        unsigned int uMapHash = 0, uEntries = 0;
        if (!rxIn.Read(uMapHash) || !rxIn.Read(uEntries) || !rxIn.HasRoomFor(uEntries, 8))
            return false;
        for (unsigned int e = 0; e < uEntries; ++e)
        {
            unsigned int uHash = 0, uReplacement = 0;
            if (!rxIn.Read(uHash) || !rxIn.Read(uReplacement))
                return false;
            AddOverride(uMapHash, uHash, uReplacement);
        }
    }
    return true;
}

void Tolva_OverrideMaps::Write(Tolva_Chunk_Stream& rxOut, Entry const* pxEntries, unsigned int uCount)
{
    rxOut << uCount;
    // Three entries give a map count of 3, each map holding one pair.
    for (unsigned int u = 0; u < uCount; ++u)
        rxOut << pxEntries[u].uMapHash << 1u << pxEntries[u].uHash << pxEntries[u].uReplacement;
}
