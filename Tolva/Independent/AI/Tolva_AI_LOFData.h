#pragma once
// Tolva_AI_LOFData: the level's precomputed line-of-fire data. For every
// waypoint, eight horizontal direction sectors (sector s covers the
// directions whose angle from +x towards +z lies within 22.5 degrees of
// s x 45 degrees), each with a minimum and a maximum clear line-of-fire
// range in whole metres (one unsigned byte each).
//
// Record (engine record, version below 1000):
//   u32 version      1 written; 0 is the older form without maxima
//   u32 waypoints    number of waypoints covered
//   version 1: per waypoint 8 minimum bytes then 8 maximum bytes
//   version 0: per waypoint 8 minimum bytes (the maxima read as the minima)
// A record that is cut short, has an unknown version or a count past the
// bytes left is refused with a console line and nothing of it is kept.
//
//   if (Tolva_AI_LOFData* pxLOF = Tolva_AI_Navigation_System::GetLOFData())
//       bCovered = pxLOF->HasCoverFrom(uMyWaypoint, uEnemyWaypoint);
//
// Threads: read on the loading thread; queried from the main thread and from
// AI workers between loads (reads only).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;

class Tolva_AI_LOFData
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNumSectors = 8;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;

    // The position line of fire is measured from for a waypoint; false when
    // there is none. The default takes the navigation waypoint's position;
    // the AI system installs its own.
    typedef bool (*LOFPositionFn)(unsigned int uWaypoint, Tolva_Vector_3& rxPosition);
    static LOFPositionFn s_pfnLOFPositionForWaypoint;
    static bool DefaultLOFPositionForWaypoint(unsigned int uWaypoint, Tolva_Vector_3& rxPosition);

    // Replaces what was held only when the whole record is sound.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int GetNumWaypoints() const { return static_cast<unsigned int>(m_xValues.size() / (2 * kuNumSectors)); }
    // The sector of a horizontal direction (a direction with no horizontal
    // part is sector 0).
    static unsigned int GetSectorFromDirection(Tolva_Vector_3 const& xDirection);
    // The minimum of the direction's sector; 0 without data for the waypoint.
    unsigned int GetMinLOFValue(unsigned int uWaypoint, Tolva_Vector_3 const& xDirection) const;
    unsigned int GetMinLOFValueForSector(unsigned int uWaypoint, unsigned int uSector) const;
    // The maximum of a sector; 0 without data or for a sector past 7.
    unsigned int GetMaxLOFValue(unsigned int uWaypoint, unsigned int uSector) const;
    // Whether the waypoint is covered from the other one: the other lies,
    // horizontally, farther than the waypoint's minimum clear range in its
    // direction. False without data for the waypoint or without positions.
    bool HasCoverFrom(unsigned int uWaypoint, unsigned int uFromWaypoint) const;

    // Tools and tests: the values of one waypoint (grows the data).
    void SetValues(unsigned int uWaypoint, uint8_t const (&aucMin)[kuNumSectors], uint8_t const (&aucMax)[kuNumSectors]);
    void Clear() { m_xValues.clear(); }

private:
    // Per waypoint 8 minima then 8 maxima.
    std::vector<uint8_t> m_xValues;
};
