/*
 * Picks places for birds to sit, either on the ground within a sphere or along perch segments, and
 * saves and loads the nest that describes them. GeneratePositions draws random candidates through
 * one of the two Try methods, according to m_bUseSphere, and keeps those far enough from the
 * others it has made. The Try methods probe the static world with ProbeStatic, to find the ground
 * or to see which side of a perch is open. Up is -y throughout, so raising a point subtracts from
 * y. Loading replaces the places and clears the cached root position.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

Tolva_EntityHashTable<ZT_ServerEntity_BirdsNest> ZT_ServerEntity_BirdsNest::s_xList(8);

namespace ZT_BirdsNest_Local
{
namespace
{
constexpr unsigned int kuProbeExcludeMask = 10;

// The distance to the static ground or wall along the ray within the probe's
// length; false when none is that near (an entity hit does not count).
bool ProbeStatic(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float& rfDistance)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, 0, ZT_ServerEntity_BirdsNest::kfProbeLength, true, kuProbeExcludeMask);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // A hit at exactly the probe's length counts as a miss, and so does a NaN distance. On a miss
    // rfDistance is left as it was.
    if (!xHit.ucEnvironmentHit || !(xHit.fHitDistance < ZT_ServerEntity_BirdsNest::kfProbeLength))
        return false;
    rfDistance = xHit.fHitDistance;
    return true;
}
} // namespace
} // namespace ZT_BirdsNest_Local

ZT_ServerEntity_BirdsNest::ZT_ServerEntity_BirdsNest(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetBlueprint(kuBlueprintType, kuBlueprintHash);
    SetNeverUpdateClient();
    SetNeverUpdates(true);
    // Pairs with the erase in the destructor, so the list holds no pointer to a destroyed nest.
    s_xList.AddEntity(this);
}

ZT_ServerEntity_BirdsNest::~ZT_ServerEntity_BirdsNest() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_BirdsNest::Create(unsigned int uGuid) { return new ZT_ServerEntity_BirdsNest(uGuid); }

// Picks a heading and a distance from the centre, then drops the point to the ground. The bird
// faces away from the centre, as the same rotation gives both its heading and its offset. On false
// rxOrientation has already been overwritten, but rxPosition has not.
bool ZT_ServerEntity_BirdsNest::TrySpherePlace(Tolva_RandomGenerator& rxRandom, Tolva_Vector_3& rxPosition,
                                               Tolva_Quat& rxOrientation) const
{
    float const fR1 = rxRandom.GetUnitFloat();
    float const fR2 = rxRandom.GetUnitFloat();
    // Even in distance, not in area, so places lie denser near the centre. With radius 4 and fR1
    // 0.5 the bird sits 2 units out.
    float const fDistance = m_xSphere.m_fRadius * fR1;
    // Maps 0..1 to -pi..pi: 0.5 gives a heading of about 0 and 0.75 about pi/2. The quaternion
    // below takes half of this angle.
    float const fAngle = fR2 * 6.2831855f - 3.1415927f;
    rxOrientation = Tolva_Quat(0.0f, std::sin(fAngle * 0.5f), 0.0f, std::cos(fAngle * 0.5f));
    Tolva_Vector_3 xCandidate = m_xSphere.m_xCentre + rxOrientation.Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f)) * fDistance;
    // Lifts the start of the probe so that ground somewhat above the centre's height is still
    // found below it. The distance found is then added to y, which puts the point on the ground.
    xCandidate.y -= kfSphereRaise;
    float fGround = 0.0f;
    if (!ZT_BirdsNest_Local::ProbeStatic(xCandidate, Tolva_Vector_3(0.0f, 1.0f, 0.0f), fGround))
        return false;
    xCandidate.y += fGround;
    rxPosition = xCandidate;
    return true;
}

// Picks a point on a random segment and a heading across it. The segment list must not be empty,
// which GeneratePositions checks first. The point stays on the segment and is not dropped to the
// ground, so this always gives a place.
bool ZT_ServerEntity_BirdsNest::TrySegmentPlace(Tolva_RandomGenerator& rxRandom, Tolva_Vector_3& rxPosition,
                                                Tolva_Quat& rxOrientation) const
{
    Segment const& rxSegment = m_xPerchSegments[rxRandom.GetIntBelow(static_cast<unsigned int>(m_xPerchSegments.size()))];
    Tolva_Vector_3 xAlong = rxSegment.xB - rxSegment.xA;
    float const fT = rxRandom.GetUnitFloat();
    // Level and at right angles to the segment: along (3, 0, 4) gives (4, 0, -3), and 3 x 4 - 4 x
    // 3 = 0.
    Tolva_Vector_3 const xPosition = rxSegment.xA + xAlong * fT;
    // A zero-length or vertical segment has no across direction of its own:
    // the birds keep the forward heading rather than a direction of NaNs.
    Tolva_Vector_3 xFacing(xAlong.z, 0.0f, -xAlong.x);
    if (!(xFacing.MagnitudeSqd() > 1e-12f))
        xFacing = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xFacing.Normalise();
    Tolva_Vector_3 xProbeFrom = xPosition;
    xProbeFrom.y -= kfSegmentRaise;
    float fWall = 0.0f;
    bool const bBlocked = ZT_BirdsNest_Local::ProbeStatic(xProbeFrom, xFacing, fWall);
    // Turns the bird round on a random bit, or when its first side is blocked, but just if the
    // other side is clear; with both sides blocked it keeps the first heading. Step stands left of
    // the ||, so it is drawn whether or not the side is blocked and the number of draws stays the
    // same.
    if ((rxRandom.Step() & 2u) != 0 || bBlocked)
        if (!ZT_BirdsNest_Local::ProbeStatic(xProbeFrom, xFacing * -1.0f, fWall))
            xFacing = xFacing * -1.0f;
    Tolva_Matrix_3x3 xBasis;
    Tolva_Maths::OrientationFromDirection(xBasis, xFacing, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    rxOrientation = Tolva_Quat(xBasis);
    rxPosition = xPosition;
    return true;
}

// Appends to both lists and gives true when uCount places were made. On false the places found so
// far stay in the lists, so the caller has to deal with a partial result.
bool ZT_ServerEntity_BirdsNest::GeneratePositions(unsigned int uCount, std::vector<Tolva_Vector_3>& rxPositions,
                                                  std::vector<Tolva_Quat>& rxOrientations, Tolva_RandomGenerator& rxRandom) const
{
    if (!m_bUseSphere && m_xPerchSegments.empty())
        return false;
    // Spacing is checked from here on; entries that the caller already had in rxPositions are not
    // compared.
    size_t const uFirst = rxPositions.size();
    unsigned int uMade = 0;
    unsigned int uFailures = 0;
    while (uMade < uCount && uFailures < kuMaxFailedTries)
    {
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
        bool bPlaced = m_bUseSphere ? TrySpherePlace(rxRandom, xPosition, xOrientation)
                                    : TrySegmentPlace(rxRandom, xPosition, xOrientation);
        // Compares squares to avoid a root. A candidate too near an earlier one counts as a failed
        // try, just like one without ground.
        if (bPlaced)
            bPlaced = std::none_of(rxPositions.begin() + static_cast<std::ptrdiff_t>(uFirst), rxPositions.end(),
                                   [&](Tolva_Vector_3 const& rxOther)
                                   { return (rxOther - xPosition).MagnitudeSqd() < kfMinSpacing * kfMinSpacing; });
        if (!bPlaced)
        {
            ++uFailures;
            continue;
        }
        rxPositions.push_back(xPosition);
        rxOrientations.push_back(xOrientation);
        ++uMade;
        // Sets the tally back, so the limit bounds the failures between two placed birds and not
        // those of the whole call. It also ends the loop when a small nest has no room left.
        uFailures = 1;
    }
    return uMade == uCount;
}

// Worked out on first use and cached; a zero vector means not yet known. A nest whose root is the
// origin itself is worked out again at each call, with the same result.
Tolva_Vector_3 ZT_ServerEntity_BirdsNest::GetRootPosition() const
{
    if (m_xRootPosition.x != 0.0f || m_xRootPosition.y != 0.0f || m_xRootPosition.z != 0.0f)
        return m_xRootPosition;
    if (m_bUseSphere)
        m_xRootPosition = m_xSphere.m_xCentre;
    else if (!m_xPerchSegments.empty())
    {
        // Starts inside out, so the first segment end replaces both corners. The root is the
        // middle of the box and not the mean of the ends: with x ends 0, 10, 10 and 12 it is 6,
        // not 8.
        Tolva_Vector_3 xMin(1e30f, 1e30f, 1e30f), xMax(-1e30f, -1e30f, -1e30f);
        for (Segment const& rxSegment : m_xPerchSegments)
            for (Tolva_Vector_3 const& rxEnd : {rxSegment.xA, rxSegment.xB})
            {
                xMin = Tolva_Vector_3(std::min(xMin.x, rxEnd.x), std::min(xMin.y, rxEnd.y), std::min(xMin.z, rxEnd.z));
                xMax = Tolva_Vector_3(std::max(xMax.x, rxEnd.x), std::max(xMax.y, rxEnd.y), std::max(xMax.z, rxEnd.z));
            }
        m_xRootPosition = (xMin + xMax) * 0.5f;
    }
    return m_xRootPosition;
}

// Reads into locals and assigns them at the end, so a record cut short leaves the nest's own
// fields as they were; the base class part has been read by then.
bool ZT_ServerEntity_BirdsNest::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // Scoped so that this reader is gone before the base class reads from the stream itself; a
        // second reader takes over after it.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Birds' nest %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    // A newer version is not an error to the caller: the result is true, the nest keeps its
    // present values and the rest of the record is left unread.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Birds' nest %u record: version %u is newer than %u, nothing read", GetGuid(), uVersion,
                                     kuRecordVersion);
        return true;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bOccupied = false, bUseSphere = true, bPreferred = false;
    Tolva_Volume_Sphere xSphere;
    unsigned int uSegments = 0;
    if (!xIn.ReadBool(bOccupied) || !xIn.ReadBool(bUseSphere) || !xSphere.ReadFromChunkStream(xIn) || !xIn.Read(uSegments))
    {
        Tolva_CommandConsole::Printf("Birds' nest %u record: cut short before its segments", GetGuid());
        return false;
    }
    // Checked before the vector is sized, so a wrong count cannot ask for more memory than the
    // record could fill.
    if (!xIn.HasRoomFor(uSegments, sizeof(Segment)))
    {
        Tolva_CommandConsole::Printf("Birds' nest %u record: %u segments do not fit the record", GetGuid(), uSegments);
        return false;
    }
    std::vector<Segment> xSegments(uSegments);
    for (Segment& rxSegment : xSegments)
        if (!xIn.Read(rxSegment.xA) || !xIn.Read(rxSegment.xB))
        {
            Tolva_CommandConsole::Printf("Birds' nest %u record: cut short in its segments", GetGuid());
            return false;
        }
    // Version 0 records end before this flag, and for them it stays false.
    if (uVersion >= 1 && !xIn.ReadBool(bPreferred))
    {
        Tolva_CommandConsole::Printf("Birds' nest %u record: cut short before its preferred flag", GetGuid());
        return false;
    }
    m_bOccupied = bOccupied;
    m_bUseSphere = bUseSphere;
    m_xSphere = xSphere;
    m_xPerchSegments = std::move(xSegments);
    m_bPreferred = bPreferred;
    // Clears the cache, since the old root belonged to the places just replaced; GetRootPosition
    // works it out again.
    m_xRootPosition = Tolva_Vector_3();
    return true;
}

// The order has to match ReadFromChunkStream: the version comes ahead of the base class part, so
// that a reader can turn away a newer record before touching the rest. The preferred flag stays
// last, after everything that version 0 holds.
void ZT_ServerEntity_BirdsNest::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_bOccupied << m_bUseSphere;
    m_xSphere.WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xPerchSegments.size());
    for (Segment const& rxSegment : m_xPerchSegments)
        rxStream << rxSegment.xA << rxSegment.xB;
    rxStream << m_bPreferred;
}
