/*
 * Answers the AI's searches for cover and keeps the game's own cover point, which only one side
 * uses at a time. The searches take guids from the engine's cover tree, look up the live entities,
 * filter them by activity, zone and goal volume, and pass the survivors on through a small adapter
 * or as positions. The user counts changed by AddUser and RemoveUser decide what CanUse answers,
 * and through the adapter they reach the cover search. The counts and the linked entity are saved
 * after the engine's part of the record.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_KDTree.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace ZT_ServerNode_Coverpoint_Local
{
namespace
{
// A live cover point as the cover search asks of it: the game's cover point
// keeps the sides apart, the engine's lets every side in.
class CoverTreeCandidate final : public Tolva_Navigation::ZT_CoverCandidate
{
public:
    explicit CoverTreeCandidate(Tolva_ServerNode_Coverpoint const& rxCover) : m_rxCover(rxCover) {}
    unsigned int GetGuid() const override { return m_rxCover.GetGuid(); }
    Tolva_Vector_3 GetPosition() const override { return m_rxCover.GetPosition(); }
    unsigned int GetNearestWaypoint() const override { return m_rxCover.GetNearestWaypoint(); }
    bool CanUse(unsigned int uAllegiance) const override
    {
        // The class id test comes first because the cast is valid only for the game's cover point
        // or a class derived from it.
        return !m_rxCover.IsBaseOrDerivativeOf(ZT_ServerNode_Coverpoint::kusClassID) ||
               static_cast<ZT_ServerNode_Coverpoint const&>(m_rxCover).CanUse(uAllegiance);
    }
    bool ProvidesCoverFrom(Tolva_Vector_3 const& xPosition, bool bDirectionOnly) const override
    {
        return m_rxCover.ProvidesCoverFrom(xPosition, bDirectionOnly);
    }
    bool ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3 const& xPosition) const override
    {
        return m_rxCover.ProvidesCoverFromAndCanSeePosition(xPosition);
    }

private:
    // A reference, not a copy: the adapter must not outlive the cover point. The searches below
    // make one on the stack for a single call, so the functor must not keep a pointer to it.
    Tolva_ServerNode_Coverpoint const& m_rxCover;
};

// Both waypoints exist and lie in one zone.
bool InOneZone(unsigned int uFirst, unsigned int uSecond)
{
    unsigned int const uCount = Tolva_AI_Navigation_System::GetNumWaypoints();
    Tolva_AI_NavVertex const* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
    // The bounds are tested before indexing, so a waypoint at or past the count, or a graph with
    // no storage, gives false.
    return pxWaypoints && uFirst < uCount && uSecond < uCount && pxWaypoints[uFirst].GetZone() == pxWaypoints[uSecond].GetZone();
}
} // namespace
} // namespace ZT_ServerNode_Coverpoint_Local

void ZT_Navigation_Neighbours::FindCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius,
                                               Tolva_Navigation::ZT_BreadthFirst_Cover_Functor& rxSearch)
{
    using namespace ZT_ServerNode_Coverpoint_Local;
    // Each return in the lambda drops only the entry at hand; the tree walk goes on. Entries carry
    // just a guid, so the entity is looked up anew and may be missing or inactive.
    Tolva_ServerNode_Coverpoint::GetCoverNodeKDTree().FindAllInRange(rxPosition, fRadius, [&](Tolva_KDTree::Entry const& rxEntry) {
        Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(rxEntry.m_uGuid);
        if (!pxCover || !pxCover->IsEntityActive())
            return;
        // An actor whose waypoint is known takes cover in its own zone only.
        if (rxSearch.m_uActorWaypoint != Tolva_Navigation::kusNoWaypoint && !InOneZone(pxCover->GetNearestWaypoint(), rxSearch.m_uActorWaypoint))
            return;
        // GoalVolumeContains reports through its result whether it could answer, and through
        // bInside what the answer is. A point is dropped only for a definite "outside"; if the
        // volume gives no answer, the point stays in the search.
        bool bInside = true;
        if (rxSearch.m_uGoalVolumeGuid != ZT_ServerNode_Coverpoint::kuNoEntity &&
            GoalVolumeContains(rxSearch.m_uGoalVolumeGuid, pxCover->GetPosition(), bInside) && !bInside)
            return;
        CoverTreeCandidate const xCandidate(*pxCover);
        rxSearch.ConsiderCover(xCandidate);
    });
}

void ZT_Navigation_Neighbours::FindCurrentCover(unsigned int uGuid, Tolva_Navigation::ZT_BreadthFirst_Cover_Functor& rxSearch)
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(uGuid);
    // Neither zone nor goal volume is tested for the cover already held. If it is gone or
    // inactive, the search is left without a current cover from here.
    if (pxCover && pxCover->IsEntityActive())
        rxSearch.SetCurrentCover(ZT_ServerNode_Coverpoint_Local::CoverTreeCandidate(*pxCover));
}

void ZT_Navigation_Neighbours::FindInvestigationCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, uint16_t usZoneWaypoint,
                                                            Tolva_Vector_3 const& xFrom, std::vector<Tolva_Vector_3>& rxOut)
{
    // Only the game's own cover points; the engine's plain ones are never
    // searched by an investigator.
    Tolva_ServerNode_Coverpoint::GetCoverNodeKDTree().FindAllInRange(rxPosition, fRadius, [&](Tolva_KDTree::Entry const& rxEntry) {
        Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(rxEntry.m_uGuid);
        if (!pxCover || !pxCover->IsEntityActive() || !pxCover->IsBaseOrDerivativeOf(ZT_ServerNode_Coverpoint::kusClassID))
            return;
        // Unlike the cover search, this has no exception for an unknown waypoint: a usZoneWaypoint
        // outside the graph finds nothing.
        if (!ZT_ServerNode_Coverpoint_Local::InOneZone(pxCover->GetNearestWaypoint(), usZoneWaypoint))
            return;
        // Positions are appended; whatever rxOut held before the call stays in it.
        if (pxCover->ProvidesCoverFrom(xFrom, false))
            rxOut.push_back(pxCover->GetPosition());
    });
}

Tolva_Entity_Server* ZT_ServerNode_Coverpoint::Create(unsigned int uGuid) { return new ZT_ServerNode_Coverpoint(kusClassID, uGuid); }

Tolva_Entity_Server* ZT_ServerNode_Coverpoint::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<ZT_ServerNode_Coverpoint>(rxStream, kusClassID, uGuid);
}

Tolva_Quat ZT_ServerNode_Coverpoint::TurnedHalfAboutUp(Tolva_Quat const& xOrientation)
{
    // Half a turn about (0, -1, 0): the axis times sin 90, and the scalar
    // the single-precision cosine of 90 degrees.
    constexpr float kfCos90 = -4.371139e-8f;
    // A quaternion holds the sine and cosine of half the angle, hence 90 degrees for a half turn.
    return xOrientation * Tolva_Quat(0.0f, -1.0f, 0.0f, kfCos90);
}

bool ZT_ServerNode_Coverpoint::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropLowCover)
    {
        rxOut = IsLowCover();
        return true;
    }
    if (uNameHash == kuPropOrientation)
    {
        // Readers of this property get the orientation turned by half a turn, while GetOrientation
        // still gives the node's own; the stored value is not changed.
        Tolva_Quat xOrientation;
        GetOrientation(xOrientation);
        rxOut = TurnedHalfAboutUp(xOrientation);
        return true;
    }
    return Tolva_ServerNode_Coverpoint::GetProperty(uNameHash, rxOut, xArgument);
}

bool ZT_ServerNode_Coverpoint::CanUse(unsigned int uAllegiance) const
{
    // With axis users present, only the axis side may join, and only while no allied user is
    // counted. Without them, the allied side may always join and others only while the allied
    // count is 0. So axis 0 and allied 2 admits the allied side alone, 0 and 0 admits everyone,
    // and 1 and 1 admits nobody.
    if (m_iAxisUserCount != 0)
        return uAllegiance == kuAxisAllegiance && m_iAlliedUserCount == 0;
    return uAllegiance == kuAlliedAllegiance || m_iAlliedUserCount == 0;
}

bool ZT_ServerNode_Coverpoint::IsInSameWaypointZoneAs(unsigned int uWaypoint) const
{
    return ZT_ServerNode_Coverpoint_Local::InOneZone(GetNearestWaypoint(), uWaypoint);
}

void ZT_ServerNode_Coverpoint::AddUser(unsigned int uAllegiance)
{
    // Every allegiance other than the axis one is counted as allied. RemoveUser picks the counter
    // the same way, so a user must leave with the allegiance it joined with.
    int& riCount = uAllegiance == kuAxisAllegiance ? m_iAxisUserCount : m_iAlliedUserCount;
    // Stops at the largest int, since overflowing a signed int is undefined.
    if (riCount < 0x7FFFFFFF)
        ++riCount;
}

void ZT_ServerNode_Coverpoint::RemoveUser(unsigned int uAllegiance)
{
    int& riCount = uAllegiance == kuAxisAllegiance ? m_iAxisUserCount : m_iAlliedUserCount;
    // An extra removal stops at 0. A negative axis count would pass the "not 0" test in CanUse and
    // shut the allied side out.
    if (riCount > 0)
        --riCount;
}

bool ZT_ServerNode_Coverpoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Cover point %u record: cut short before its version", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Cover point %u record: version %u is not known; refused", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_ServerNode_Coverpoint::ReadFromChunkStream(rxStream))
        return false;
    // The engine's part was read straight from the stream, so this reader has to catch up with the
    // stream's position before it reads on.
    xIn.Resync();
    unsigned int uLinked = kuNoEntity;
    // The counts start from the present values and the link from kuNoEntity. A version 1 record
    // therefore keeps the current counts, and a version 0 record also clears the link.
    int aiCounts[2] = {m_iAxisUserCount, m_iAlliedUserCount};
    if ((uVersion >= 1 && !xIn.Read(uLinked)) || (uVersion >= 2 && (!xIn.Read(aiCounts[0]) || !xIn.Read(aiCounts[1]))))
    {
        Tolva_CommandConsole::Printf("Cover point %u record: cut short after the engine's part", GetGuid());
        return false;
    }
    m_uLinkedEntityGuid = uLinked;
    // A negative count in a record becomes 0, which keeps both counts at 0 or above as AddUser and
    // RemoveUser do.
    m_iAxisUserCount = aiCounts[0] < 0 ? 0 : aiCounts[0];
    m_iAlliedUserCount = aiCounts[1] < 0 ? 0 : aiCounts[1];
    SetFlags(GetFlags() | kuFlagLoaded);
    // A loaded point starts out unoccupied, whatever user counts the record restored.
    SetIsOccupied(false);
    return true;
}

void ZT_ServerNode_Coverpoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << static_cast<int>(kuRecordVersion);
    Tolva_ServerNode_Coverpoint::WriteToChunkStream(rxStream);
    // The link comes first, then axis before allied, as the reader takes them. The counts are
    // never negative, so the unsigned cast keeps their values.
    rxStream << m_uLinkedEntityGuid << static_cast<unsigned int>(m_iAxisUserCount) << static_cast<unsigned int>(m_iAlliedUserCount);
}
