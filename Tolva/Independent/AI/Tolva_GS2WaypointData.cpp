/*
 * Keeps a table of guid runs per waypoint in two flat arrays: start offsets with one closing
 * entry, and the guids end to end. The table is filled either from a record or by appending
 * waypoints one at a time, and both ways leave the same layout for lookups and writing. Reading
 * builds into local arrays and replaces the members only at the end, so a refused record leaves
 * the earlier table as it was.
 */
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool GS2WaypointData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uNumWaypoints = 0, uNumGuids = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uNumWaypoints) || !xIn.Read(uNumGuids))
    {
        Tolva_CommandConsole::Printf("Gamescene waypoint data: cut short before its counts; not loaded");
        return false;
    }
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Gamescene waypoint data: version %u not known; not loaded", uVersion);
        return false;
    }
    // Run lengths take two bytes from version 1 on and one byte in version 0; the room check and
    // the loop below must agree on this.
    unsigned int const uRunBytes = uVersion >= 1 ? 2 : 1;
    // Both tables must fit what is left before either is sized from them.
    if (uNumWaypoints > 0xFFFFu || !xIn.HasRoomFor(uNumWaypoints, uRunBytes) || !xIn.HasRoomFor(uNumGuids, 4))
    {
        Tolva_CommandConsole::Printf("Gamescene waypoint data: %u waypoints and %u guids do not fit the record; not loaded", uNumWaypoints,
                                     uNumGuids);
        return false;
    }
    std::vector<unsigned int> xFirst(static_cast<size_t>(uNumWaypoints) + 1, 0u);
    unsigned long long ullTotal = 0;
    for (unsigned int u = 0; u < uNumWaypoints; ++u)
    {
        unsigned int uRun = 0;
        bool bRead = false;
        if (uVersion >= 1)
        {
            uint16_t us = 0;
            bRead = xIn.Read(us);
            uRun = us;
        }
        else
        {
            uint8_t uc = 0;
            bRead = xIn.Read(uc);
            uRun = uc;
        }
        if (!bRead)
        {
            Tolva_CommandConsole::Printf("Gamescene waypoint data: cut short in the runs; not loaded");
            return false;
        }
        ullTotal += uRun;
        // Turns run lengths into start offsets: runs 2, 0, 1 with 3 guids give 0, 2, 2, 3. An
        // offset clamped here is never kept, because a total above the guid count is refused
        // below.
        xFirst[u + 1] = static_cast<unsigned int>(ullTotal > uNumGuids ? uNumGuids : ullTotal);
    }
    if (ullTotal != uNumGuids)
    {
        Tolva_CommandConsole::Printf("Gamescene waypoint data: runs add up to %llu, %u guids stored; not loaded", ullTotal, uNumGuids);
        return false;
    }
    std::vector<unsigned int> xGuids(uNumGuids);
    if (uNumGuids != 0 && !xIn.ReadBytes(xGuids.data(), uNumGuids * 4u))
    {
        Tolva_CommandConsole::Printf("Gamescene waypoint data: cut short in the guids; not loaded");
        return false;
    }
    // Nothing can fail from here on; the previous table is freed with the locals.
    m_xFirst.swap(xFirst);
    m_xGuids.swap(xGuids);
    return true;
}

void GS2WaypointData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    unsigned int const uNumWaypoints = GetNumWaypoints();
    rxStream << kuVersion << uNumWaypoints << static_cast<unsigned int>(m_xGuids.size());
    // Neighbouring offsets give back the run: 0, 2, 2, 3 writes 2, 0, 1. Each fits 16 bits because
    // reading and AddWaypoint both hold runs to 0xFFFF.
    for (unsigned int u = 0; u < uNumWaypoints; ++u)
        rxStream << static_cast<uint16_t>(m_xFirst[u + 1] - m_xFirst[u]);
    for (unsigned int const uGuid : m_xGuids)
        rxStream << uGuid;
}

bool GS2WaypointData::GetGS2NodeGuidsFromWPIndex(unsigned int uWaypoint, unsigned int const*& rpuGuids, unsigned int& ruCount) const
{
    rpuGuids = nullptr;
    ruCount = 0;
    // An empty table counts as zero waypoints, so this also guards the offset reads below.
    if (uWaypoint >= GetNumWaypoints())
        return false;
    unsigned int const uFirst = m_xFirst[uWaypoint];
    unsigned int const uCount = m_xFirst[uWaypoint + 1] - uFirst;
    if (uCount == 0)
        return false;
    // Points into the table itself, so it holds only until the table is next changed.
    rpuGuids = m_xGuids.data() + uFirst;
    ruCount = uCount;
    return true;
}

void GS2WaypointData::AddWaypoint(unsigned int const* puGuids, unsigned int uCount)
{
    // The leading 0 is the first waypoint's start; without it the count would be one short.
    if (m_xFirst.empty())
        m_xFirst.push_back(0);
    // The reader refuses more waypoints than this, so further ones are dropped.
    if (GetNumWaypoints() >= 0xFFFFu)
        return;
    // A null list still adds a waypoint, with an empty run, so later indices stay in step.
    unsigned int const uRun = puGuids ? (uCount > 0xFFFFu ? 0xFFFFu : uCount) : 0u;
    m_xGuids.insert(m_xGuids.end(), puGuids, puGuids + uRun);
    m_xFirst.push_back(static_cast<unsigned int>(m_xGuids.size()));
}

void GS2WaypointData::Clear()
{
    m_xFirst.clear();
    m_xGuids.clear();
}
