#pragma once
// Tolva_OverrideMaps: per-level replacement tables. Each map (by hash) sends
// a resource hash to a replacement hash; the first replacement given for a
// resource in a map stays, and a zero resource hash is never mapped.
//
// Stored form (material and particle-effect override chunks): u32 map count,
// per map u32 map hash, u32 entry count and (resource, replacement) pairs.
//
// Threads: the owner's (filled while archives load, read between loads).
#include <utility>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_OverrideMaps
{
public:
    struct Entry
    {
        unsigned int uMapHash;
        unsigned int uHash;
        unsigned int uReplacement;
    };

    // Adds the stored maps; false (the maps read so far kept) when the record
    // is cut short or a count does not fit what is left.
    bool ReadFromRecord(Tolva_RecordReader& rxIn);
    // Writes one map per entry.
    static void Write(Tolva_Chunk_Stream& rxOut, Entry const* pxEntries, unsigned int uCount);

    void AddOverride(unsigned int uMapHash, unsigned int uHash, unsigned int uReplacement)
    {
        if (!uHash)
            return;
        Map* pxMap = nullptr;
        for (Map& rxMap : m_xMaps)
            if (rxMap.m_uHash == uMapHash)
                pxMap = &rxMap;
        if (!pxMap)
        {
            m_xMaps.push_back(Map{uMapHash, {}});
            pxMap = &m_xMaps.back();
        }
        for (auto const& rxEntry : pxMap->m_xEntries)
            if (rxEntry.first == uHash)
                return;
        pxMap->m_xEntries.emplace_back(uHash, uReplacement);
    }
    // The replacement, or uHash when the map has none.
    unsigned int GetOverride(unsigned int uMapHash, unsigned int uHash) const
    {
        for (Map const& rxMap : m_xMaps)
            if (rxMap.m_uHash == uMapHash)
                for (auto const& rxEntry : rxMap.m_xEntries)
                    if (rxEntry.first == uHash)
                        return rxEntry.second;
        return uHash;
    }
    void ClearOverrides() { m_xMaps.clear(); }

private:
    struct Map
    {
        unsigned int m_uHash;
        std::vector<std::pair<unsigned int, unsigned int>> m_xEntries;
    };
    std::vector<Map> m_xMaps;
};
