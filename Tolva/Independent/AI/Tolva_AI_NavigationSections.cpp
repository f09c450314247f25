/*
 * Reads and writes the user-defined waypoints and the lanes as flat records. Each reader fills a
 * local value and hands it to the caller only after the last check, so a refusal part way leaves
 * the caller's data as it was. Lanes are read in the order points, links, structures, which lets
 * links be checked against the points and structures against the links. LanesFitGraph is a
 * separate last check, for when the number of waypoints is known.
 */
#include "Tolva/Independent/AI/Tolva_AI_NavigationSections.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_AI_NavigationSections_Local
{
namespace
{
bool Refuse(char const* szWhat, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Navigation %s: %s; not read", szWhat, szWhy);
    return false;
}

// A count of records of uBytes each, checked against the bytes left.
bool ReadCount(Tolva_RecordReader& rxIn, unsigned int uBytes, unsigned int& ruCount)
{
    // The room is checked before the caller sizes its vector, so a corrupt count cannot cause a
    // large allocation. For uBytes of 4 and 10 bytes left, a count of 3 needs 12 and is refused.
    return rxIn.Read(ruCount) && rxIn.HasRoomFor(ruCount, uBytes);
}
} // namespace
} // namespace Tolva_AI_NavigationSections_Local

namespace Tolva_AI_NavigationSections
{
bool ReadUserWaypoints(Tolva_Chunk_Stream& rxStream, std::vector<Tolva_AI_UserWaypoint>& rxOut)
{
    using namespace Tolva_AI_NavigationSections_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    if (!xIn.Read(uVersion))
        return Refuse("user-defined waypoints", "cut short");
    if (uVersion > kuUserWaypointVersion)
        return Refuse("user-defined waypoints", "unknown version");
    unsigned int const uBytes = uVersion >= 1 ? 16u : 12u;
    if (!ReadCount(xIn, uBytes, uCount))
        return Refuse("user-defined waypoints", "the count cannot be right");
    std::vector<Tolva_AI_UserWaypoint> xRead(uCount);
    for (Tolva_AI_UserWaypoint& rxWaypoint : xRead)
    {
        // For version 0 the radius is not in the record, so the 1.0 set by the struct's
        // initialiser stays.
        if (!xIn.Read(rxWaypoint.m_xPosition) || (uVersion >= 1 && !xIn.Read(rxWaypoint.m_fRadius)))
            return Refuse("user-defined waypoints", "cut short");
        // The finite test is needed beside the sign test, because a NaN compares false with 0 and
        // would pass it.
        if (!Tolva_IsFinite(rxWaypoint.m_xPosition) || !std::isfinite(rxWaypoint.m_fRadius) || rxWaypoint.m_fRadius < 0.0f)
            return Refuse("user-defined waypoints", "a value is not a usable number");
    }
    rxOut.swap(xRead);
    return true;
}

void WriteUserWaypoints(Tolva_Chunk_Stream& rxStream, std::vector<Tolva_AI_UserWaypoint> const& rxWaypoints)
{
    // The current version is written whatever was read, so data from a version 0 record goes out
    // with its radius of 1.0 spelled out.
    rxStream << kuUserWaypointVersion << static_cast<unsigned int>(rxWaypoints.size());
    for (Tolva_AI_UserWaypoint const& rxWaypoint : rxWaypoints)
        rxStream << rxWaypoint.m_xPosition.x << rxWaypoint.m_xPosition.y << rxWaypoint.m_xPosition.z << rxWaypoint.m_fRadius;
}

bool ReadLanes(Tolva_Chunk_Stream& rxStream, Tolva_AI_WaypointLanes& rxOut)
{
    using namespace Tolva_AI_NavigationSections_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    if (!xIn.Read(uVersion))
        return Refuse("waypoint lanes", "cut short");
    // There is one lane layout, so anything but kuLaneVersion is refused, unlike the user-defined
    // waypoints, where older records are accepted.
    if (uVersion != kuLaneVersion)
        return Refuse("waypoint lanes", "unknown version");
    Tolva_AI_WaypointLanes xRead;
    // Three floats and two 16-bit values; this size has to follow any change to the fields read
    // below.
    if (!ReadCount(xIn, 16u, uCount))
        return Refuse("waypoint lanes", "the point count cannot be right");
    xRead.m_xPoints.resize(uCount);
    for (Tolva_AI_LanePoint& rxPoint : xRead.m_xPoints)
    {
        if (!xIn.Read(rxPoint.m_xPosition) || !xIn.Read(rxPoint.m_usWaypoint) || !xIn.Read(rxPoint.m_usFlags))
            return Refuse("waypoint lanes", "cut short in the points");
        if (!Tolva_IsFinite(rxPoint.m_xPosition))
            return Refuse("waypoint lanes", "a point is not a usable position");
    }
    if (!ReadCount(xIn, 4u, uCount))
        return Refuse("waypoint lanes", "the link count cannot be right");
    xRead.m_xLinks.resize(uCount);
    for (Tolva_AI_LaneLink& rxLink : xRead.m_xLinks)
    {
        if (!xIn.Read(rxLink.m_usFrom) || !xIn.Read(rxLink.m_usTo))
            return Refuse("waypoint lanes", "cut short in the links");
        if (rxLink.m_usFrom >= xRead.m_xPoints.size() || rxLink.m_usTo >= xRead.m_xPoints.size())
            return Refuse("waypoint lanes", "a link names a point past the points");
    }
    if (!ReadCount(xIn, 4u, uCount))
        return Refuse("waypoint lanes", "the structure count cannot be right");
    xRead.m_xStructures.resize(uCount);
    for (Tolva_AI_LaneStructure& rxStructure : xRead.m_xStructures)
    {
        if (!xIn.Read(rxStructure.m_usFirstLink) || !xIn.Read(rxStructure.m_usNumLinks))
            return Refuse("waypoint lanes", "cut short in the structures");
        // First link 3 with 2 links ends at 5 and fits a list of 5; a list of 4 refuses it. A
        // structure of no links may start right at the end.
        if (static_cast<std::size_t>(rxStructure.m_usFirstLink) + rxStructure.m_usNumLinks > xRead.m_xLinks.size())
            return Refuse("waypoint lanes", "a structure runs past the links");
    }
    rxOut = std::move(xRead);
    return true;
}

// The order and widths here must mirror ReadLanes, which finds each list only by the count written
// in front of it.
void WriteLanes(Tolva_Chunk_Stream& rxStream, Tolva_AI_WaypointLanes const& rxLanes)
{
    rxStream << kuLaneVersion << static_cast<unsigned int>(rxLanes.m_xPoints.size());
    for (Tolva_AI_LanePoint const& rxPoint : rxLanes.m_xPoints)
        rxStream << rxPoint.m_xPosition.x << rxPoint.m_xPosition.y << rxPoint.m_xPosition.z << rxPoint.m_usWaypoint << rxPoint.m_usFlags;
    rxStream << static_cast<unsigned int>(rxLanes.m_xLinks.size());
    for (Tolva_AI_LaneLink const& rxLink : rxLanes.m_xLinks)
        rxStream << rxLink.m_usFrom << rxLink.m_usTo;
    rxStream << static_cast<unsigned int>(rxLanes.m_xStructures.size());
    for (Tolva_AI_LaneStructure const& rxStructure : rxLanes.m_xStructures)
        rxStream << rxStructure.m_usFirstLink << rxStructure.m_usNumLinks;
}

bool LanesFitGraph(Tolva_AI_WaypointLanes const& rxLanes, unsigned int uNumWaypoints)
{
    // 0xFFFF means no waypoint and passes with any graph, even an empty one; any other index must
    // be below the count.
    for (Tolva_AI_LanePoint const& rxPoint : rxLanes.m_xPoints)
        if (rxPoint.m_usWaypoint != 0xFFFF && rxPoint.m_usWaypoint >= uNumWaypoints)
            return false;
    return true;
}
} // namespace Tolva_AI_NavigationSections
