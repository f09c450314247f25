/*
 * Loads, saves and looks up per-waypoint ranges held as one flat byte array of 16 bytes a
 * waypoint: 8 minima, then 8 maxima. A lookup turns a direction into a sector and then into an
 * offset in that array, so sector 3 of waypoint 2 has its minimum at byte 35 and its maximum at
 * byte 43. HasCoverFrom joins this to waypoint positions, which it gets through a replaceable
 * function pointer.
 */
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

Tolva_AI_LOFData::LOFPositionFn Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint = &Tolva_AI_LOFData::DefaultLOFPositionForWaypoint;

bool Tolva_AI_LOFData::DefaultLOFPositionForWaypoint(unsigned int uWaypoint, Tolva_Vector_3& rxPosition)
{
    if (uWaypoint >= Tolva_AI_Navigation_System::GetNumWaypoints() || !Tolva_AI_Navigation_System::GetWaypointStorage())
        return false;
    float const* const pf = Tolva_AI_Navigation_System::GetWaypointStorage()[uWaypoint].m_afPosition;
    rxPosition = Tolva_Vector_3(pf[0], pf[1], pf[2]);
    return true;
}

bool Tolva_AI_LOFData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    unsigned int uNumWaypoints = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uNumWaypoints))
    {
        Tolva_CommandConsole::Printf("Line-of-fire data: cut short before its count; not loaded");
        return false;
    }
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Line-of-fire data: version %u not known; not loaded", uVersion);
        return false;
    }
    unsigned int const uBytesPerWaypoint = uVersion >= 1 ? 2 * kuNumSectors : kuNumSectors;
    // Checked before the allocation below, so a bad count cannot ask for a huge array: at most
    // 65,535 waypoints of 16 bytes are set aside.
    if (uNumWaypoints > 0xFFFFu || !xIn.HasRoomFor(uNumWaypoints, uBytesPerWaypoint))
    {
        Tolva_CommandConsole::Printf("Line-of-fire data: %u waypoints do not fit the record; not loaded", uNumWaypoints);
        return false;
    }
    std::vector<uint8_t> xValues(static_cast<size_t>(uNumWaypoints) * 2 * kuNumSectors);
    for (unsigned int u = 0; u < uNumWaypoints; ++u)
    {
        uint8_t* const puc = xValues.data() + static_cast<size_t>(u) * 2 * kuNumSectors;
        bool const bRead = uVersion >= 1 ? xIn.ReadBytes(puc, 2 * kuNumSectors) : xIn.ReadBytes(puc, kuNumSectors);
        if (!bRead)
        {
            Tolva_CommandConsole::Printf("Line-of-fire data: cut short at waypoint %u; not loaded", u);
            return false;
        }
        // Version 0 has no maxima; they are filled from the minima so the array has the same
        // 16-byte layout whichever version was read.
        if (uVersion == 0)
            for (unsigned int s = 0; s < kuNumSectors; ++s)
                puc[kuNumSectors + s] = puc[s];
    }
    // Reached only when each waypoint was read, so a refusal above leaves the former data in
    // place.
    m_xValues.swap(xValues);
    return true;
}

void Tolva_AI_LOFData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << GetNumWaypoints();
    if (!m_xValues.empty())
        rxStream.Write(static_cast<unsigned int>(m_xValues.size()), m_xValues.data());
}

unsigned int Tolva_AI_LOFData::GetSectorFromDirection(Tolva_Vector_3 const& xDirection)
{
    // Not finite or no horizontal part: sector 0 rather than an angle of NaN.
    if (!std::isfinite(xDirection.x) || !std::isfinite(xDirection.z) || (xDirection.x == 0.0f && xDirection.z == 0.0f))
        return 0;
    constexpr float kfSectorAngle = 6.28318530718f / kuNumSectors;
    // Half a sector is added so that sectors are centred on their directions. For (0, 0, -1) the
    // angle is -90 + 22.5 = -67.5 degrees, 292.5 after the wrap, and 292.5 / 45 = 6.5 gives sector
    // 6.
    float fAngle = std::atan2(xDirection.z, xDirection.x) + 0.5f * kfSectorAngle;
    if (fAngle < 0.0f)
        fAngle += 6.28318530718f;
    unsigned int const uSector = static_cast<unsigned int>(fAngle / kfSectorAngle);
    // A tiny negative angle plus a full turn can round to the full turn itself, which divides to
    // 8; the remainder brings it back to sector 0.
    return uSector % kuNumSectors;
}

unsigned int Tolva_AI_LOFData::GetMinLOFValueForSector(unsigned int uWaypoint, unsigned int uSector) const
{
    if (uWaypoint >= GetNumWaypoints() || uSector >= kuNumSectors)
        return 0;
    return m_xValues[static_cast<size_t>(uWaypoint) * 2 * kuNumSectors + uSector];
}

unsigned int Tolva_AI_LOFData::GetMinLOFValue(unsigned int uWaypoint, Tolva_Vector_3 const& xDirection) const
{
    return GetMinLOFValueForSector(uWaypoint, GetSectorFromDirection(xDirection));
}

unsigned int Tolva_AI_LOFData::GetMaxLOFValue(unsigned int uWaypoint, unsigned int uSector) const
{
    if (uWaypoint >= GetNumWaypoints() || uSector >= kuNumSectors)
        return 0;
    return m_xValues[static_cast<size_t>(uWaypoint) * 2 * kuNumSectors + kuNumSectors + uSector];
}

bool Tolva_AI_LOFData::HasCoverFrom(unsigned int uWaypoint, unsigned int uFromWaypoint) const
{
    // Without data the minimum would read as 0 and nearly any distance would count as cover, so
    // such a waypoint is turned away first.
    if (uWaypoint >= GetNumWaypoints() || !s_pfnLOFPositionForWaypoint)
        return false;
    Tolva_Vector_3 xFrom, xTo;
    if (!s_pfnLOFPositionForWaypoint(uWaypoint, xFrom) || !s_pfnLOFPositionForWaypoint(uFromWaypoint, xTo))
        return false;
    Tolva_Vector_3 const xDelta(xTo.x - xFrom.x, 0.0f, xTo.z - xFrom.z);
    float const fDistance = xDelta.Magnitude();
    if (!std::isfinite(fDistance))
        return false;
    // With a minimum of 15, another waypoint 20 away gives cover and one exactly 15 away does not.
    return fDistance > static_cast<float>(GetMinLOFValue(uWaypoint, xDelta));
}

void Tolva_AI_LOFData::SetValues(unsigned int uWaypoint, uint8_t const (&aucMin)[kuNumSectors], uint8_t const (&aucMax)[kuNumSectors])
{
    if (uWaypoint >= 0xFFFFu)
        return;
    // Grows by whole waypoints, as GetNumWaypoints divides by 16. Setting waypoint 5 in empty data
    // makes 96 bytes, and waypoints 0 to 4 read as 0.
    size_t const uNeeded = (static_cast<size_t>(uWaypoint) + 1) * 2 * kuNumSectors;
    if (m_xValues.size() < uNeeded)
        m_xValues.resize(uNeeded, 0);
    uint8_t* const puc = m_xValues.data() + static_cast<size_t>(uWaypoint) * 2 * kuNumSectors;
    for (unsigned int s = 0; s < kuNumSectors; ++s)
    {
        puc[s] = aucMin[s];
        puc[kuNumSectors + s] = aucMax[s];
    }
}
