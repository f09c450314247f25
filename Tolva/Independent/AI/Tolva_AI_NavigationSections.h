#pragma once
// Tolva_AI_NavigationSections: the two optional sections of "NAV1" that the
// navigation system keeps beside its graph: user-defined waypoints (points
// designers placed for scripted moves) and waypoint lanes (points along
// lanes, the links between them and the structures that group the links).
//
// User-defined waypoints (little-endian):
//   u32 version (0 or 1), u32 count N, then N records:
//     version 0: position (3 x f32)                      radius reads 1.0
//     version 1: position (3 x f32), radius (f32)
// Waypoint lanes:
//   u32 version 0, u32 point count P, P x {position (3 x f32), u16 waypoint
//   (0xFFFF none), u16 flags}, u32 link count L, L x {u16 from point, u16 to
//   point}, u32 structure count S, S x {u16 first link, u16 link count}.
// A reader refuses (console line, the output untouched) an unknown version,
// a count the bytes left cannot hold, a non-finite or negative value, a link
// naming a point past the points or a structure running past the links.
// Waypoint indices are checked against the graph when the sections are
// taken over with it (Tolva_AI_Navigation_System::TakeWaypoints).
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;

struct Tolva_AI_UserWaypoint
{
    Tolva_Vector_3 m_xPosition;
    float m_fRadius = 1.0f;
};

struct Tolva_AI_LanePoint
{
    Tolva_Vector_3 m_xPosition;
    uint16_t m_usWaypoint = 0xFFFF;
    uint16_t m_usFlags = 0;
};

struct Tolva_AI_LaneLink
{
    uint16_t m_usFrom = 0;
    uint16_t m_usTo = 0;
};

struct Tolva_AI_LaneStructure
{
    uint16_t m_usFirstLink = 0;
    uint16_t m_usNumLinks = 0;
};

struct Tolva_AI_WaypointLanes
{
    std::vector<Tolva_AI_LanePoint> m_xPoints;
    std::vector<Tolva_AI_LaneLink> m_xLinks;
    std::vector<Tolva_AI_LaneStructure> m_xStructures;
    void Clear()
    {
        m_xPoints.clear();
        m_xLinks.clear();
        m_xStructures.clear();
    }
};

namespace Tolva_AI_NavigationSections
{
inline constexpr unsigned int kuUserWaypointVersion = 1;
inline constexpr unsigned int kuLaneVersion = 0;

bool ReadUserWaypoints(Tolva_Chunk_Stream& rxStream, std::vector<Tolva_AI_UserWaypoint>& rxOut);
void WriteUserWaypoints(Tolva_Chunk_Stream& rxStream, std::vector<Tolva_AI_UserWaypoint> const& rxWaypoints);
bool ReadLanes(Tolva_Chunk_Stream& rxStream, Tolva_AI_WaypointLanes& rxOut);
void WriteLanes(Tolva_Chunk_Stream& rxStream, Tolva_AI_WaypointLanes const& rxLanes);
// Whether every lane point names no waypoint or one below uNumWaypoints.
bool LanesFitGraph(Tolva_AI_WaypointLanes const& rxLanes, unsigned int uNumWaypoints);
} // namespace Tolva_AI_NavigationSections
