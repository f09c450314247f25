#pragma once
// GS2WaypointData: which gamescene nodes each waypoint leads to, by guid
// (the navigation system's s_xGS2WaypointData).
//
// Record (engine record, version below 1000):
//   u32 version      1 written; 0 is the older form with 8-bit runs
//   u32 waypoints    number of waypoints covered
//   u32 guids        total number of guids
//   per waypoint its run length: u16 (version 1) or u8 (version 0)
//   the guids (u32 each), waypoint by waypoint
// The run lengths must add up to the guid total. A record that is cut short,
// has an unknown version, counts past the bytes left or runs that do not add
// up is refused with a console line and nothing of it is kept.
//
//   unsigned int const* puGuids = nullptr; unsigned int uCount = 0;
//   if (Tolva_AI_Navigation_System::GetGS2WaypointData().GetGS2NodeGuidsFromWPIndex(uWaypoint, puGuids, uCount)) ...
//
// Threads: read on the loading thread; queried from the main thread.
#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;

class GS2WaypointData
{
public:
    static constexpr unsigned int kuVersion = 1;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // The guids of the waypoint's gamescene nodes; false (null, 0) when it
    // has none or is not covered.
    bool GetGS2NodeGuidsFromWPIndex(unsigned int uWaypoint, unsigned int const*& rpuGuids, unsigned int& ruCount) const;
    unsigned int GetNumWaypoints() const { return m_xFirst.empty() ? 0u : static_cast<unsigned int>(m_xFirst.size() - 1); }

    // Tools and tests: appends the next waypoint with its guids (a run is at
    // most 0xFFFF long; longer runs are cut).
    void AddWaypoint(unsigned int const* puGuids, unsigned int uCount);
    void Clear();

private:
    // Waypoint w's guids are m_xGuids[m_xFirst[w] .. m_xFirst[w + 1]).
    std::vector<unsigned int> m_xFirst;
    std::vector<unsigned int> m_xGuids;
};
