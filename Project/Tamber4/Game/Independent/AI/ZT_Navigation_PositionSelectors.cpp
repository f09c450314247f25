/*
 * Saves and loads the settings of several waypoint searches, and supplies the functors that judge
 * each waypoint such a search offers. A functor takes its settings from a record through
 * SetNFParams or from direct setup calls, which have to come before the search because VisitNode
 * relies on the waypoints and directions they work out. VisitNode then tests one waypoint, stores
 * the best position so far in the functor's own members, and returns whether it has something to
 * offer. The rules differ by functor: line of fire, a markup volume, attractors and cover points,
 * or distance from a spline. State carries over from visit to visit, so one functor instance
 * serves one search at a time.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace Tolva_Navigation
{
namespace ZT_Navigation_PositionSelectors_Local
{
namespace
{

// Asks with no owner, unlike ConsiderCover, which passes the searching actor's guid to the same
// lock test.
bool IsFree(Tolva_Vector_3 const& xPosition)
{
    return !ZT_LockSpace::IsLocked(xPosition, ZT_LockSpace::kuNoOwner, 0xF7, ZT_LockSpace::GetLockSizeStandard());
}

// Opens a reader of its own for a single field, so it can follow a base record that has just been
// read from the same stream.
bool ReadBoolField(Tolva_Chunk_Stream& rxStream, bool& rbValue)
{
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadBool(rbValue);
}

// Returns false in every case, so a reader can report the problem and fail in one return
// statement.
bool Refuse(char const* szWhat)
{
    Tolva_CommandConsole::Printf("%s: cut short or of an unknown version; not read", szWhat);
    return false;
}

// Resolves a value that may depend on the behaviour into a position. rxOut is written only on
// success, so a caller must test the result before using it. The cast is unchecked: pBehaviour has
// to point to a Kovo_Behaviour or be null.
bool ResolvePosition(void const* pBehaviour, Kovo_MetaValue const& rxValue, Tolva_Vector_3& rxOut)
{
    if (!pBehaviour)
        return false;
    Tolva_Any_Type xValue;
    if (!rxValue.ResolveToValue(*static_cast<Kovo_Behaviour const*>(pBehaviour), xValue, Tolva_Any_Type()))
        return false;
    // The pointer is null when the resolved value does not hold a vector, and that counts as a
    // failure just like an unresolved value.
    Tolva_Vector_3 const* const pxPosition = xValue.GetValuePointer<Tolva_Vector_3>();
    if (pxPosition)
        rxOut = *pxPosition;
    return pxPosition != nullptr;
}
} // namespace
} // namespace ZT_Navigation_PositionSelectors_Local
using namespace ZT_Navigation_PositionSelectors_Local;

// ---------------------------------------------------------------------------
// Records

bool ZT_BreadthFirst_WithLOFAtRange_NFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The inner block ends this reader's life before the base record is read from the same
        // stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > 1)
            return Refuse("Line-of-fire position record");
    }
    // The fields are read into locals and copied to the members only once everything has arrived,
    // so a record that is cut short leaves this object as it was. The other readers below keep the
    // same rule.
    BreadthFirstNFParams xBase(m_iType);
    bool bRequire = true;
    if (!xBase.ReadFromChunkStream(rxStream) || !ReadBoolField(rxStream, bRequire))
        return Refuse("Line-of-fire position record");
    Tolva_Vector_3 xTarget;
    // Version 0 records end before the target position. Loading one leaves m_xTargetPosition at
    // the value it already had.
    if (uVersion >= 1)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(xTarget))
            return Refuse("Line-of-fire position record");
        m_xTargetPosition = xTarget;
    }
    m_fRange = xBase.m_fRange;
    m_bRequireLOF = bRequire;
    return true;
}

void ZT_BreadthFirst_WithLOFAtRange_NFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version, base record, flag and x, y, z must go out in the order ReadFromChunkStream
    // takes them in. Writing 1 here is what makes the reader expect the three target components.
    rxStream << 1u;
    BreadthFirstNFParams::WriteToChunkStream(rxStream);
    rxStream << m_bRequireLOF << m_xTargetPosition.x << m_xTargetPosition.y << m_xTargetPosition.z;
}

bool ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    ZT_BreadthFirst_WithLOFAtRange_NFParams xBase(m_iType);
    Kovo_MetaValue xStart, xEnd;
    // The || chain fixes the stream order and stops at the first failure: own version, base
    // record, start, end. The base record carries a version number of its own, so the two levels
    // can change format independently.
    if (!ReadVersion(rxStream, "Directional line-of-fire position record") || !xBase.ReadFromChunkStream(rxStream) ||
        !xStart.ReadFromChunkStream(rxStream) || !xEnd.ReadFromChunkStream(rxStream))
        return false;
    m_fRange = xBase.m_fRange;
    m_bRequireLOF = xBase.m_bRequireLOF;
    m_xTargetPosition = xBase.m_xTargetPosition;
    m_xDirectionStart = xStart;
    m_xDirectionEnd = xEnd;
    return true;
}

void ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // This is the version of the outer record only; the base call on the next line writes its own
    // version 1 after it.
    rxStream << 0u;
    ZT_BreadthFirst_WithLOFAtRange_NFParams::WriteToChunkStream(rxStream);
    m_xDirectionStart.WriteToChunkStream(rxStream);
    m_xDirectionEnd.WriteToChunkStream(rxStream);
}

bool ZT_BreadthFirst_InMarkupVolume_NFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    BreadthFirstNFParams xBase(m_iType);
    Kovo_MetaValue xVolume;
    // Same layout as the other derived records: version, base record, then the added field.
    // Nothing is copied to the members until all three have been read.
    if (!ReadVersion(rxStream, "Markup volume position record") || !xBase.ReadFromChunkStream(rxStream) ||
        !xVolume.ReadFromChunkStream(rxStream))
        return false;
    m_fRange = xBase.m_fRange;
    m_xMarkupVolume = xVolume;
    return true;
}

void ZT_BreadthFirst_InMarkupVolume_NFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    BreadthFirstNFParams::WriteToChunkStream(rxStream);
    m_xMarkupVolume.WriteToChunkStream(rxStream);
}

bool ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    BreadthFirstNFParams xBase(m_iType);
    bool bRequire = true;
    if (!ReadVersion(rxStream, "Hook-free line-of-fire position record") || !xBase.ReadFromChunkStream(rxStream))
        return false;
    // The flag is read apart from the version and base record so that a stream ending just here is
    // still reported by name.
    if (!ReadBoolField(rxStream, bRequire))
        return Refuse("Hook-free line-of-fire position record");
    m_fRange = xBase.m_fRange;
    m_bRequireLOF = bRequire;
    return true;
}

void ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    BreadthFirstNFParams::WriteToChunkStream(rxStream);
    rxStream << m_bRequireLOF;
}

// ---------------------------------------------------------------------------
// Position selectors

bool ZT_BreadthFirst_PositionSelector_Functor::SetSearchStartPosition(Tolva_Vector_3 const& xPosition)
{
    // The stored start changes only if the base functor accepts the position, which keeps
    // m_xSearchStartPosition in step with the start the search really uses.
    if (!SetStartPosition(xPosition))
        return false;
    m_xSearchStartPosition = xPosition;
    return true;
}

// Keeps the free waypoint farthest from the target whose visibility to the target matches
// m_bRequireLOF; with the flag false it looks for hidden waypoints instead. Without loaded
// line-of-fire data no waypoint qualifies, and the result only tells whether an earlier visit
// found something.
bool ZT_BreadthFirst_WithLOFAtRange_Functor::VisitNode(SearchData const& rxData)
{
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    if (pxLOF && rxData.m_pxCurrent && GetTestParams().IsValidWaypoint(*rxData.m_pxCurrent) &&
        pxLOF->GetCanSeeWP(rxData.m_usCurrent, m_usTargetWaypoint) == m_bRequireLOF)
    {
        Tolva_Vector_3 const xAt = rxData.m_pxCurrent->GetPosition();
        float const fDistanceSqd = (xAt - m_xTargetPosition).MagnitudeSqd();
        // Both sides are squared distances, so a waypoint 10 units from the target competes as
        // 100. The test is strict, so of two equally distant waypoints the first one visited
        // stays. The lock test comes last and runs only for a waypoint that would win.
        if (fDistanceSqd > m_fBestValue && IsFree(xAt))
        {
            m_usFoundWaypoint = rxData.m_usCurrent;
            m_xFoundPosition = xAt;
            m_fBestValue = fDistanceSqd;
            return true;
        }
    }
    return HasFoundPosition();
}

NavigationFunctorParams* ZT_BreadthFirst_WithLOFAtRange_Functor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(ZT_BreadthFirst_WithLOFAtRange_NFParams::kiKind);
}

void ZT_BreadthFirst_WithLOFAtRange_Functor::SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams)
{
    BreadthFirstFunctor::SetNFParams(pBehaviour, rxParams);
    // The base functor has already taken its share. A record of another kind lacks the fields
    // below, so this check has to come before the static_cast.
    if (!rxParams.IsBaseOrDerivativeOf(ZT_BreadthFirst_WithLOFAtRange_NFParams::kiKind))
        return;
    auto const& rxRecord = static_cast<ZT_BreadthFirst_WithLOFAtRange_NFParams const&>(rxParams);
    m_bRequireLOF = rxRecord.m_bRequireLOF;
    m_xTargetPosition = rxRecord.m_xTargetPosition;
    // Visibility is looked up between pairs of waypoints, so the target position is turned into a
    // waypoint once here instead of at each visit. It must be redone whenever the target position
    // changes.
    m_usTargetWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(m_xTargetPosition, kusNoWaypoint,
                                                                                                  s_xDefaultTestParams);
}

void ZT_BreadthFirst_WithLOFAtRange_Functor::FillNFParams(NavigationFunctorParams& rxParams) const
{
    BreadthFirstFunctor::FillNFParams(rxParams);
    if (rxParams.IsBaseOrDerivativeOf(ZT_BreadthFirst_WithLOFAtRange_NFParams::kiKind))
        static_cast<ZT_BreadthFirst_WithLOFAtRange_NFParams&>(rxParams).m_bRequireLOF = m_bRequireLOF;
}

bool ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor::VisitNode(SearchData const& rxData)
{
    bool const bValid = rxData.m_pxCurrent && GetTestParams().IsValidWaypoint(*rxData.m_pxCurrent);
    float fValue = -1.0f;
    if (bValid)
    {
        Tolva_Vector_3 const xToWaypoint = (rxData.m_pxCurrent->GetPosition() - m_xSearchStartPosition).GetNormalised();
        // Path distance weighted by how well the waypoint lies along the preferred direction. With
        // a unit direction, 40 units of path at 60 degrees off gives 40 * 0.5 = 20, and a waypoint
        // behind the start gives a negative value.
        fValue = rxData.m_pxNode->m_fPathDistance * m_xPreferredDirection.Dot(xToWaypoint);
    }
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    if (fValue > m_fBestValue && pxLOF && pxLOF->GetCanSeeWP(rxData.m_usCurrent, m_usStartWaypoint) == m_bRequireLOF)
    {
        m_fBestValue = rxData.m_pxNode->m_fPathDistance;
        m_usFoundWaypoint = rxData.m_usCurrent;
        m_xFoundPosition = rxData.m_pxCurrent->GetPosition();
    }
    return ZT_BreadthFirst_WithLOFAtRange_Functor::VisitNode(rxData);
}

NavigationFunctorParams* ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams::kiKind);
}

void ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor::SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams)
{
    ZT_BreadthFirst_WithLOFAtRange_Functor::SetNFParams(pBehaviour, rxParams);
    if (!rxParams.IsBaseOrDerivativeOf(ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams::kiKind))
        return;
    auto const& rxRecord = static_cast<ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams const&>(rxParams);
    // Cleared first so that a direction from an earlier record does not survive when either end
    // fails to resolve.
    m_xPreferredDirection = Tolva_Vector_3();
    Tolva_Vector_3 xStart, xEnd;
    if (ResolvePosition(pBehaviour, rxRecord.m_xDirectionStart, xStart) && ResolvePosition(pBehaviour, rxRecord.m_xDirectionEnd, xEnd))
        m_xPreferredDirection = (xEnd - xStart).GetNormalised();
}

// Accepts any waypoint whose position lies inside the volume, with no ranking between waypoints
// and no lock test. The volume has to be found again at each visit, so m_bHasVolume alone is not
// enough.
bool ZT_BreadthFirst_InMarkupVolume_Functor::VisitNode(SearchData const& rxData)
{
    ZT_Navigation_Neighbours& rxNeighbours = ZT_Navigation_Neighbours::Get();
    ZT_Navigation_Neighbours::MarkupVolume xVolume;
    unsigned int const uGuid = m_xVolumeReference.m_uGuid;
    if (!m_bHasVolume || !rxData.m_pxCurrent || !rxNeighbours.GetMarkupVolume(uGuid, xVolume) ||
        !rxNeighbours.MarkupVolumeContains(uGuid, rxData.m_pxCurrent->GetPosition()))
        return false;
    m_usFoundWaypoint = rxData.m_usCurrent;
    m_xFoundPosition = rxData.m_pxCurrent->GetPosition();
    m_fFoundPathDistance = rxData.m_pxNode ? rxData.m_pxNode->m_fPathDistance : 0.0f;
    return true;
}

NavigationFunctorParams* ZT_BreadthFirst_InMarkupVolume_Functor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(ZT_BreadthFirst_InMarkupVolume_NFParams::kiKind);
}

void ZT_BreadthFirst_InMarkupVolume_Functor::SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams)
{
    BreadthFirstFunctor::SetNFParams(pBehaviour, rxParams);
    if (!rxParams.IsBaseOrDerivativeOf(ZT_BreadthFirst_InMarkupVolume_NFParams::kiKind))
        return;
    auto const& rxRecord = static_cast<ZT_BreadthFirst_InMarkupVolume_NFParams const&>(rxParams);
    // Starts from the value stored in the record, which is what gets used when there is no
    // behaviour to resolve against.
    Tolva_Any_Type xValue = rxRecord.m_xMarkupVolume.GetValue();
    if (pBehaviour)
        rxRecord.m_xMarkupVolume.ResolveToValue(*static_cast<Kovo_Behaviour const*>(pBehaviour), xValue, Tolva_Any_Type());
    Tolva_GuidAndUserData const* const pxReference = xValue.GetValuePointer<Tolva_GuidAndUserData>();
    if (!pxReference)
        return;
    m_xVolumeReference = *pxReference;
    ZT_Navigation_Neighbours::MarkupVolume xVolume;
    // Holding a reference is not enough: the flag is set only if the guid leads to a volume at
    // this moment.
    m_bHasVolume = ZT_Navigation_Neighbours::Get().GetMarkupVolume(m_xVolumeReference.m_uGuid, xVolume);
}

bool ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor::VisitNode(SearchData const& rxData)
{
    // Only a strictly longer path can replace the current choice, so this functor settles on the
    // farthest suitable waypoint by path and does the cheap test before looking at links or line
    // of fire.
    if (!rxData.m_pxCurrent || !rxData.m_pxNode || rxData.m_pxNode->m_fPathDistance <= m_fBestPathDistance)
        return HasFoundPosition();
    // The link the search came in by (the parent's link to this waypoint).
    Tolva_AI_NavConnection const* pxLink = rxData.m_pxLink;
    // When the search supplies no link, it is recovered from the parent waypoint, using the link
    // index kept in the node. The index is checked against the parent's connection count first. If
    // there is no parent or the index is out of range, pxLink stays null and the link test below
    // is skipped.
    if (!pxLink)
        if (Tolva_AI_NavVertex const* const pxParent = Tolva_AI_Navigation_System::GetWaypoint(rxData.m_pxNode->m_usParent))
            if (rxData.m_pxNode->m_ucLink < pxParent->m_ucNumConnections)
                pxLink = &pxParent->m_pxConnections[rxData.m_pxNode->m_ucLink];
    // Only the last link into the waypoint is examined, so a route that used a ladder earlier on
    // does not rule the waypoint out.
    if ((rxData.m_pxCurrent->m_usFlags & 0x100) || (pxLink && (pxLink->m_usFlags & (kusLinkFlagContextMove | kusLinkFlagLadder))))
        return false;
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    // Visibility is measured against the waypoint where the search started, not against a separate
    // target as in the at-range functor.
    if (pxLOF && pxLOF->GetCanSeeWP(rxData.m_usCurrent, m_usStartWaypoint) == m_bRequireLOF)
    {
        m_fBestPathDistance = rxData.m_pxNode->m_fPathDistance;
        m_usFoundWaypoint = rxData.m_usCurrent;
        m_xFoundPosition = rxData.m_pxCurrent->GetPosition();
    }
    return HasFoundPosition();
}

NavigationFunctorParams* ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams::kiKind);
}

void ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor::SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams)
{
    BreadthFirstFunctor::SetNFParams(pBehaviour, rxParams);
    if (rxParams.IsBaseOrDerivativeOf(ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams::kiKind))
        m_bRequireLOF = static_cast<ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams const&>(rxParams).m_bRequireLOF;
}

void ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor::FillNFParams(NavigationFunctorParams& rxParams) const
{
    BreadthFirstFunctor::FillNFParams(rxParams);
    if (rxParams.IsBaseOrDerivativeOf(ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams::kiKind))
        static_cast<ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams&>(rxParams).m_bRequireLOF = m_bRequireLOF;
}

// ---------------------------------------------------------------------------
// Investigation

float ZT_BreadthFirst_Investigation_Functor::PreEvaluatePosition(Tolva_Vector_3 const& xPosition, float fPathDistance) const
{
    // Lower scores are better throughout this functor, and the basic score is the path distance
    // itself.
    if (fPathDistance < m_fMinPathDistance)
        return kfReject;
    // A squared range of zero or less turns this limit off.
    if (m_fSearchRootRangeSqd > 0.0f && (xPosition - m_xSearchRoot).MagnitudeSqd() > m_fSearchRootRangeSqd)
        return kfReject;
    bool bInside = true;
    // bInside counts only when GoalVolumeContains returns true; otherwise the goal volume places
    // no limit on the position.
    if (ZT_Navigation_Neighbours::Get().GoalVolumeContains(m_uGoalVolumeGuid, xPosition, bInside) && !bInside)
        return kfReject;
    if (m_xPreferredDirection.MagnitudeSqd() == 0.0f)
        return fPathDistance;
    Tolva_Vector_3 xFlat = xPosition - m_xSearchStartPosition;
    // Height is dropped before normalising so that a waypoint up a slope or on another floor is
    // judged by its heading alone.
    xFlat.y = 0.0f;
    xFlat.Normalise();
    // With a unit direction the penalty runs from 60 straight ahead through 120 sideways to 180
    // directly behind. A waypoint 30 units along the path therefore scores 90 ahead and 210
    // behind.
    return fPathDistance + 60.0f * (2.0f - m_xPreferredDirection.Dot(xFlat));
}

// Reads m_xAttractorQuery as well as its arguments, so the query must already have been run for
// this waypoint. bForce skips the rescoring of places without an attractor, but the position must
// still beat the best score.
void ZT_BreadthFirst_Investigation_Functor::EvaluatePosition(Tolva_Vector_3 const& xPosition, float fScore, float fPathDistance, bool bForce)
{
    if (!bForce && m_xAttractorQuery.m_uFoundType == 0)
    {
        // Once a score below 80 is held, a place without an attractor can no longer replace it.
        if (m_fBestScore < 80.0f)
            return;
        // Turns the preference round so that farther places win: with a range of 50, a path
        // distance of 10 scores 120 and one of 40 scores 90. Within the range the result never
        // drops below 80.
        fScore = 80.0f + (m_fRange - fPathDistance);
    }
    if (fScore >= m_fBestScore)
        return;
    m_fBestScore = fScore;
    m_xBestPosition = xPosition;
    m_xBestAttractor.Set(m_xAttractorQuery);
    m_xFoundPosition = xPosition;
}

bool ZT_BreadthFirst_Investigation_Functor::VisitNode(SearchData const& rxData)
{
    if (!rxData.m_pxCurrent || !rxData.m_pxNode)
        return HasFoundPosition();
    float const fDistance = rxData.m_pxNode->m_fPathDistance;
    // Updated before any rejection, because HasFoundPosition needs to know how far the search has
    // reached even when the waypoint itself is of no use.
    m_fFarthestDistance = std::max(m_fFarthestDistance, fDistance);
    Tolva_Vector_3 const xAt = rxData.m_pxCurrent->GetPosition();
    float const fScore = PreEvaluatePosition(xAt, fDistance);
    // A waypoint that cannot beat the current best is dropped before the attractor and cover
    // queries are made.
    if (fScore >= m_fBestScore)
        return HasFoundPosition();
    // The result stays in a member because EvaluatePosition reads its type and copies it along
    // with the best position. The search radius is the waypoint's plus 1.5, so a radius of 3 looks
    // 4.5 units out.
    m_xAttractorQuery.CollectAttractors(m_uAttractorOwnerGuid, xAt, (xAt - m_xSearchStartPosition).GetNormalised(),
                                        rxData.m_pxCurrent->GetRadius() + 1.5f);
    if (m_xAttractorQuery.m_uFoundType != 0)
    {
        // The position is the attractor's, but the score is still that of the waypoint it was
        // found from.
        EvaluatePosition(m_xAttractorQuery.m_xFoundPosition, fScore, fDistance, false);
        return HasFoundPosition();
    }
    std::vector<Tolva_Vector_3> xCovers;
    ZT_Navigation_Neighbours::Get().FindInvestigationCoverPoints(xAt, rxData.m_pxCurrent->GetRadius(), m_usStartWaypoint,
                                                                 m_xSearchStartPosition, xCovers);
    bool bAccepted = false;
    for (Tolva_Vector_3 const& xCover : xCovers)
    {
        if (!IsFree(xCover))
            continue;
        bAccepted = true;
        // Cover points keep the plain waypoint score and do not go through EvaluatePosition. They
        // all share that score, so after the first free one is stored the strict comparison fails
        // for the rest: the first free cover point wins.
        if (fScore < m_fBestScore)
        {
            m_fBestScore = fScore;
            m_xBestPosition = xCover;
            m_xFoundPosition = xCover;
            m_xBestAttractor.Set(m_xAttractorQuery);
        }
    }
    // The waypoint itself is a fallback, used only when it has no free cover point.
    if (!bAccepted && IsFree(xAt))
        EvaluatePosition(xAt, fScore, fDistance, false);
    return HasFoundPosition();
}

bool ZT_BreadthFirst_Investigation_Functor::ShouldIgnoreLink(SearchData const& rxData) const
{
    // The test parameters alone decide here; the base functor's rule is not consulted. A missing
    // link is not ignored.
    return rxData.m_pxLink && !GetTestParams().IsValidLink(*rxData.m_pxLink);
}

bool ZT_BreadthFirst_Investigation_Functor::HasFoundPosition() const
{
    // Scores from PreEvaluatePosition are not below the path distance, so waypoints farther out
    // than the best score cannot improve on it that way. A best of 60 is final once the search has
    // reached 62.
    if (m_fFarthestDistance > m_fBestScore)
        return true;
    // The standard drops once more than half the range has been searched. With a range of 100 and
    // a best score of 90, the answer is no at a distance of 40 and yes at 51.
    return m_fFarthestDistance > 0.5f * m_fRange ? m_fBestScore < 100.0f : m_fBestScore < 80.0f;
}

// ---------------------------------------------------------------------------
// Cover

void ZT_BreadthFirst_Cover_Functor::Initialise(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const* pxDestinations, unsigned int uCount,
                                               unsigned int uActorGuid, float fRange)
{
    SetSearchStartPosition(xStart);
    m_xDestinations.clear();
    // A null array gives an empty list whatever uCount says. Each destination's nearest waypoint
    // is stored with it, since CalculateCoverScore needs it for visibility lookups on every cover
    // point.
    for (unsigned int u = 0; pxDestinations && u < uCount; ++u)
        m_xDestinations.push_back(
            {pxDestinations[u], Tolva_AI_Navigation_System::GetNearestWaypointID(pxDestinations[u], s_xDefaultTestParams)});
    m_uActorGuid = uActorGuid;
    m_uDestinationCount = static_cast<unsigned int>(m_xDestinations.size());
    // The actor's own waypoint decides its zone and whether heavy waypoints
    // are avoided (not when it stands on one itself); its allegiance which
    // cover points it may use.
    unsigned int uWaypoint = kusNoWaypoint, uAllegiance = 0;
    if (ZT_Navigation_Neighbours::Get().GetSearchingActor(uActorGuid, uWaypoint, uAllegiance))
    {
        m_uActorWaypoint = uWaypoint;
        m_uActorAllegiance = uAllegiance;
        m_bAvoidHeavyWaypoints = uWaypoint == kusNoWaypoint || !IsHeavilyWeighted(uWaypoint);
    }
    m_fRange = fRange;
}

// Starts at 2 and adds up to three times a multiplier per destination; 1 marks a cover point that
// failed a test. If the first two multipliers were 4 and 2, cover with sight of the first
// destination and plain cover from the second would give 2 + 12 + 4 = 18.
unsigned int ZT_BreadthFirst_Cover_Functor::CalculateCoverScore(ZT_CoverCandidate const& rxCover, bool bSkipDistanceTests) const
{
    unsigned int uScore = 2;
    Tolva_Vector_3 const xCover = rxCover.GetPosition();
    unsigned int const uCoverWaypoint = rxCover.GetNearestWaypoint();
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    for (size_t i = 0; i < m_xDestinations.size(); ++i)
    {
        // Destinations after the third add nothing to the score, but the distance and allegiance
        // tests still apply to them and can reject the cover point.
        unsigned int const m = i < 3 ? kauDestinationMultipliers[i] : 0u;
        Destination const& rxDestination = m_xDestinations[i];
        if (!bSkipDistanceTests && ((xCover - rxDestination.xPosition).MagnitudeSqd() < m_fMinDistanceFromDestinationSqd ||
                                    (xCover - m_xSearchStartPosition).MagnitudeSqd() < m_fMinDistanceFromStartSqd))
            return 1;
        if (!rxCover.CanUse(m_uActorAllegiance))
            return 1;
        // The branches run from the strongest protection to the weakest, and only the first match
        // counts. For destinations after the first, being out of sight in the waypoint visibility
        // data earns as much as plain cover.
        if (rxCover.ProvidesCoverFromAndCanSeePosition(rxDestination.xPosition))
            uScore += 3 * m;
        else if (rxCover.ProvidesCoverFrom(rxDestination.xPosition, false))
            uScore += 2 * m;
        else if (rxCover.ProvidesCoverFrom(rxDestination.xPosition, true))
            uScore += m;
        else if (i > 0 && pxLOF && uCoverWaypoint != 999 && uCoverWaypoint != kusNoWaypoint && rxDestination.usWaypoint != kusNoWaypoint &&
                 !pxLOF->GetCanSeeWP(rxDestination.usWaypoint, uCoverWaypoint))
            uScore += 2 * m;
    }
    return uScore;
}

void ZT_BreadthFirst_Cover_Functor::SetCurrentCoverGuid(unsigned int uGuid)
{
    // Cleared first, so that with a guid of 999 the current cover sets no bar for new candidates
    // in ConsiderCover.
    m_uCurrentCoverScore = 0;
    if (uGuid != 999)
        ZT_Navigation_Neighbours::Get().FindCurrentCover(uGuid, *this);
}

unsigned int ZT_BreadthFirst_Cover_Functor::GetMinimumScore() const
{
    // An explicit minimum takes precedence over the strong cover setting.
    if (m_uMinimumScore != 0)
        return m_uMinimumScore;
    return m_bStrongCover ? kuStrongCoverScore : 1u;
}

void ZT_BreadthFirst_Cover_Functor::ConsiderCover(ZT_CoverCandidate const& rxCover)
{
    if (ZT_LockSpace::IsLocked(rxCover.GetPosition(), m_uActorGuid, 0xFF, ZT_LockSpace::GetLockSizeCover()))
        return;
    unsigned int const uScore = CalculateCoverScore(rxCover, false);
    // A tie with the best candidate keeps the earlier one, while a tie with the actor's current
    // cover is good enough to qualify.
    if (uScore > m_uBestScore && uScore >= GetMinimumScore() && uScore >= m_uCurrentCoverScore)
    {
        m_uBestScore = uScore;
        m_uBestCoverGuid = rxCover.GetGuid();
        m_xFoundPosition = rxCover.GetPosition();
    }
}

bool ZT_BreadthFirst_Cover_Functor::VisitNode(SearchData const& rxData)
{
    ZT_Navigation_Neighbours& rxNeighbours = ZT_Navigation_Neighbours::Get();
    if (!rxData.m_pxCurrent || !rxNeighbours.WaypointHasCover(rxData.m_usCurrent))
        return false;
    float const fFromStartSqd = (rxData.m_pxCurrent->GetPosition() - m_xSearchStartPosition).MagnitudeSqd();
    // These are squared distances: beyond 100 units from the start the level is capped at 1, and
    // beyond 75 at 2. Because of std::min the level only ever falls here, so a nearer waypoint
    // visited later does not raise it again.
    if (fFromStartSqd > 10000.0f)
        m_uAcceptanceLevel = std::min(m_uAcceptanceLevel, 1u);
    else if (fFromStartSqd > 5625.0f)
        m_uAcceptanceLevel = std::min(m_uAcceptanceLevel, 2u);
    // The functor passes itself along to the cover query, and the best score it holds afterwards
    // decides the result.
    rxNeighbours.FindCoverPoints(rxData.m_pxCurrent->GetPosition(), rxData.m_pxCurrent->GetRadius(), *this);
    return HasFoundPosition();
}

bool ZT_BreadthFirst_Cover_Functor::ShouldIgnoreLink(SearchData const& rxData) const
{
    // Heavy waypoints are refused before the base functor's own link rule is asked.
    if (m_bAvoidHeavyWaypoints && IsHeavilyWeighted(rxData.m_usNeighbour))
        return true;
    return BreadthFirstFunctor::ShouldIgnoreLink(rxData);
}

bool ZT_BreadthFirst_Cover_Functor::HasFoundPosition() const
{
    // The required score grows with the multipliers in use, so the standard stays comparable for
    // one, two or three destinations. With multipliers 4 and 2 and a level of 2 the search needs
    // at least 12.
    unsigned int uSum = 0;
    for (size_t i = 0; i < m_xDestinations.size() && i < 3; ++i)
        uSum += kauDestinationMultipliers[i];
    return m_uBestScore >= m_uAcceptanceLevel * uSum;
}

// ---------------------------------------------------------------------------
// Away from splines

bool ZT_InDirection_AwayFromSpline_Functor::VisitNode(SearchData const& rxData)
{
    // The first spline is required; the second is optional and is skipped in the loop when null.
    if (!m_pxFirstSpline || !rxData.m_pxCurrent)
        return false;
    Tolva_Vector_3 const xAt = rxData.m_pxCurrent->GetPosition();
    float fBestSqd = 1e30f;
    for (Tolva_ServerNode_GS2Spline* pxSpline : {m_pxFirstSpline, m_pxSecondSpline})
    {
        Tolva_Vector_3 xNearest;
        unsigned int uSegment = 0;
        if (pxSpline && ZT_Maths::GetNearestPositionOnSpline(pxSpline, xAt, 0, xNearest, uSegment))
            fBestSqd = std::min(fBestSqd, (xAt - xNearest).MagnitudeSqd());
    }
    // The nearer of the two splines decides. If neither yields a nearest point, the distance stays
    // at 1e30 and the waypoint counts as far enough away. The first waypoint to pass is taken
    // without comparison with others.
    if (fBestSqd < m_fMinDistanceSqdFromSpline)
        return false;
    m_xFoundPosition = xAt;
    m_usFoundWaypoint = rxData.m_usCurrent;
    return true;
}
} // namespace Tolva_Navigation
