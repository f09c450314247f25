/*
 * Answers which waypoints and links navigation may use or strip away, and saves and loads path
 * points and functor settings as versioned records. The filter tests read the waypoint's and
 * link's flags against the test params and change nothing. A derived settings record nests its
 * base's: its own version word, then the base's whole record, then its own values. Readers and
 * writers must therefore keep the same order and types. A refused read is reported on the console,
 * returns false and leaves the object's values as they were, though the stream has already moved
 * on.
 */
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_Navigation_Params_Local
{
namespace
{
// Returns false in every case, so a reader can report and fail in one return statement.
bool Refuse(char const* szWhat, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Navigation record %s: %s; not read", szWhat, szWhy);
    return false;
}
} // namespace
} // namespace Tolva_Navigation_Params_Local

namespace Tolva_Navigation
{
bool TestParams::IsValidWaypoint(Tolva_AI_NavVertex const& rxWaypoint) const
{
    // 0xFFFF as the params' zone turns the zone test off.
    if (m_usZone != 0xFFFF && rxWaypoint.GetZone() != m_usZone)
        return false;
    if (rxWaypoint.m_usFlags & kusWaypointKeep)
        return false;
    if (m_bRequireUnblockedLink)
    {
        // One open link is enough and ends the loop. A waypoint without links fails, since nothing
        // sets the flag.
        bool bOpen = false;
        for (unsigned int u = 0; u < rxWaypoint.m_ucNumConnections && !bOpen; ++u)
            bOpen = !(rxWaypoint.m_pxConnections[u].m_usFlags & kusLinkBlocked);
        if (!bOpen)
            return false;
    }
    if (m_bRequireNormal && rxWaypoint.GetNormal().Dot(m_xReferenceDirection) < kfNormalDot)
        return false;
    return true;
}

bool TestParams::IsValidLink(Tolva_AI_NavConnection const& rxLink) const
{
    // One shared bit refuses the link: with excluded flags 0x6, a link flagged 0x4 is refused and
    // one flagged 0x1 passes. An empty mask accepts all links.
    return !(rxLink.m_usFlags & m_usExcludedLinkFlags);
}

bool TestParams::IsWaypointValidForRemoval(Tolva_AI_NavVertex const& rxWaypoint) const
{
    return !(rxWaypoint.m_usFlags & kusWaypointKeep);
}

bool TestParams::IsLinkValidForRemoval(Tolva_AI_NavConnection const& rxLink) const
{
    return !(rxLink.m_usFlags & kusLinkSpecial);
}

// Tells whether a blocked link of the waypoint points closely enough along xDirection. The
// direction is not normalised here, so the threshold acts as a cosine only for a unit vector: at
// 0.7, a blocked link 30 degrees off (0.87) blocks, one 60 degrees off (0.5) does not. An unknown
// waypoint blocks nothing.
bool TestParams::MovementDirectionBlockedByLinks(unsigned int uWaypoint, Tolva_Vector_3 const& xDirection) const
{
    Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(uWaypoint);
    if (!pxWaypoint)
        return false;
    for (unsigned int u = 0; u < pxWaypoint->m_ucNumConnections; ++u)
    {
        Tolva_AI_NavConnection const& rxLink = pxWaypoint->m_pxConnections[u];
        if (!(rxLink.m_usFlags & kusLinkBlocked))
            continue;
        Tolva_AI_NavVertex const* pxTo = Tolva_AI_Navigation_System::GetWaypoint(rxLink.m_usTarget);
        if (!pxTo)
            continue;
        Tolva_Vector_3 xTo = pxTo->GetPosition() - pxWaypoint->GetPosition();
        // Normalise must run before Dot, and && guarantees that order; a target at the same
        // position has no direction and is skipped.
        if (xTo.Normalise() > 0.0f && xTo.Dot(xDirection) > m_fMovementBlockThreshold)
            return true;
    }
    return false;
}

bool PathPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // Values go into a local point first, so a record cut short halfway cannot leave this one
    // partly overwritten.
    PathPoint xPoint;
    if (!xIn.Read(uVersion))
        return Tolva_Navigation_Params_Local::Refuse("path point", "cut short");
    if (uVersion != kuVersion)
        return Tolva_Navigation_Params_Local::Refuse("path point", "unknown version");
    if (!xIn.Read(xPoint.m_usWaypoint) || !xIn.Read(xPoint.m_ucLink) || !xIn.Read(xPoint.m_ucFlags) ||
        !xIn.Read(xPoint.m_xPosition))
        return Tolva_Navigation_Params_Local::Refuse("path point", "cut short");
    if (!Tolva_IsFinite(xPoint.m_xPosition))
        return Tolva_Navigation_Params_Local::Refuse("path point", "position is not finite");
    *this = xPoint;
    return true;
}

void PathPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_usWaypoint << m_ucLink << m_ucFlags << m_xPosition.x << m_xPosition.y << m_xPosition.z;
}

// Consumes one version word and accepts only 0; szWhat names the record in the console message.
bool NavigationFunctorParams::ReadVersion(Tolva_Chunk_Stream& rxStream, char const* szWhat)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return Tolva_Navigation_Params_Local::Refuse(szWhat, "cut short");
    if (uVersion != 0)
        return Tolva_Navigation_Params_Local::Refuse(szWhat, "unknown version");
    return true;
}

bool NavigationFunctorParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return ReadVersion(rxStream, "params");
}

void NavigationFunctorParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << 0u; }

bool FromToNFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The qualified call reads the base's part without virtual dispatch, which would come back to
    // the override. && stops before it when this level's version is refused.
    return ReadVersion(rxStream, "from-to params") && NavigationFunctorParams::ReadFromChunkStream(rxStream);
}

void FromToNFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    NavigationFunctorParams::WriteToChunkStream(rxStream);
}

bool FromToCombinedNFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // A full record is three version words (this level, from-to, base), then x, y, z and the
    // distance: 0 0 0 x y z d.
    if (!ReadVersion(rxStream, "from-to combined params") || !FromToNFParams::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xPosition;
    float fDistance = 0.0f;
    if (!xIn.Read(xPosition) || !xIn.Read(fDistance))
        return Tolva_Navigation_Params_Local::Refuse("from-to combined params", "cut short");
    // NaN or infinity is refused before either member is set, so position and distance change
    // together or not at all.
    if (!Tolva_IsFinite(xPosition) || !std::isfinite(fDistance))
        return Tolva_Navigation_Params_Local::Refuse("from-to combined params", "a value is not finite");
    m_xKeepAwayPosition = xPosition;
    m_fKeepAwayDistance = fDistance;
    return true;
}

void FromToCombinedNFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    FromToNFParams::WriteToChunkStream(rxStream);
    rxStream << m_xKeepAwayPosition.x << m_xKeepAwayPosition.y << m_xKeepAwayPosition.z << m_fKeepAwayDistance;
}

bool BreadthFirstNFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ReadVersion(rxStream, "breadth-first params") || !NavigationFunctorParams::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float fRange = 0.0f;
    if (!xIn.Read(fRange))
        return Tolva_Navigation_Params_Local::Refuse("breadth-first params", "cut short");
    if (!std::isfinite(fRange))
        return Tolva_Navigation_Params_Local::Refuse("breadth-first params", "range is not finite");
    m_fRange = fRange;
    return true;
}

void BreadthFirstNFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The u suffix matters: the word must be written as the unsigned int that ReadVersion reads
    // back.
    rxStream << 0u;
    NavigationFunctorParams::WriteToChunkStream(rxStream);
    rxStream << m_fRange;
}
} // namespace Tolva_Navigation
