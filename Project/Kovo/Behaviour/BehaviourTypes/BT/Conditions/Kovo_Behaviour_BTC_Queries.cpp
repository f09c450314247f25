/*
 * Answers the query conditions by resolving the record's values and putting the question to the
 * brain's owner interface. Each CheckCondition fetches the record and the owner, resolves what it
 * needs, and only then asks; a missing record, owner or required value ends it as false. The
 * line-of-sight check is a class of its own whose cast settings pass through virtual hooks, while
 * the others are specialisations of one template chosen by type number. The functions at the end
 * let a caller test a type, learn its size and build the condition in memory it supplies, so their
 * type numbers must agree.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Queries.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Kovo_Behaviour_BTC_Queries_Local
{
namespace
{
// Succeeds only for a value held as exactly T. On failure rxOut keeps the caller's value, which
// the line-of-fire option relies on for its default. rxContext is handed to the resolver and is
// empty unless the caller gives one, as the line-of-sight positions do.
template <typename T>
bool QueryResolve(Kovo_MetaValue const& rxMeta, Kovo_Behaviour const& rxNode, T& rxOut,
             Tolva_Any_Type const& rxContext = Tolva_Any_Type())
{
    Tolva_Any_Type xValue;
    if (!rxMeta.ResolveToValue(rxNode, xValue, rxContext))
        return false;
    T const* pxValue = xValue.GetValuePointer<T>();
    if (!pxValue)
        return false;
    rxOut = *pxValue;
    return true;
}

// The guid an entity meta value names; 999 (no entity) when it names none.
unsigned int QueryResolveGuid(Kovo_MetaValue const& rxMeta, Kovo_Behaviour const& rxNode)
{
    Tolva_GuidAndUserData xEntity;
    return QueryResolve(rxMeta, rxNode, xEntity) ? xEntity.m_uGuid : TOLVA_GUID_NONE;
}

constexpr float kfDegreesPerRadian = 57.2957795130823f;

// The vectors are taken by value because both are flattened and normalised here. The comparison is
// strict, so a limit of 0 never passes.
bool WithinAngle(Tolva_Vector_3 xA, Tolva_Vector_3 xB, float fAngle, bool bHorizontalOnly)
{
    // Flattening has to precede normalising, or the shortened vectors would no longer have unit
    // length. A vector pointing straight up becomes zero and fails the next test.
    if (bHorizontalOnly)
        xA.y = xB.y = 0.0f;
    if (xA.Normalise() <= 0.0f || xB.Normalise() <= 0.0f)
        return false;
    // Clamp lets a NaN through, so it is turned into 0 beforehand. The dot product is clamped as
    // well, since rounding past 1 would make acos return NaN.
    float const fLimit = std::clamp(std::isnan(fAngle) ? 0.0f : fAngle, 0.0f, 180.0f);
    return std::acos(std::clamp(xA.Dot(xB), -1.0f, 1.0f)) * kfDegreesPerRadian < fLimit;
}
} // namespace
} // namespace Kovo_Behaviour_BTC_Queries_Local

using Kovo_Behaviour_BTC_Queries_Local::QueryResolve;
using Kovo_Behaviour_BTC_Queries_Local::QueryResolveGuid;

bool Kovo_Behaviour_BTC_LOSCheck::GetBoundingBoxOnlyFlag() const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    return pxRecord && pxRecord->GetBoundingBoxOnlyFlag();
}

unsigned int Kovo_Behaviour_BTC_LOSCheck::GetFlagsToIgnore() const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    return pxRecord ? pxRecord->GetFlagsToIgnore() : 0u;
}

unsigned int Kovo_Behaviour_BTC_LOSCheck::GetFlagsToTestFor() const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    return pxRecord ? pxRecord->GetFlagsToTestFor() : 0u;
}

unsigned int Kovo_Behaviour_BTC_LOSCheck::GetProjectFlags() const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    return pxRecord ? pxRecord->GetProjectFlags() : 0u;
}

bool Kovo_Behaviour_BTC_LOSCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOSCheck>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    Kovo_LineOfSightQuery xQuery;
    if (!QueryResolve(pxRecord->m_xFromPosition, *this, xQuery.m_xFrom, Tolva_Any_Type(static_cast<int>(pxRecord->m_uFromOption))) ||
        !QueryResolve(pxRecord->m_xToPosition, *this, xQuery.m_xTo, Tolva_Any_Type(static_cast<int>(pxRecord->m_uToOption))))
        return false;
    Tolva_Vector_3 const xLine = xQuery.m_xTo - xQuery.m_xFrom;
    float fLength = std::sqrt(xLine.MagnitudeSqd());
    // A negative maximum counts as 0, which shrinks the line to its start point.
    float const fMax = std::max(pxRecord->m_fMaxDistance, 0.0f);
    if (fLength > fMax)
    {
        // A line of length 20 with a maximum of 15 ends at three quarters of the way. fLength is
        // above fMax, and so above 0, whenever this division runs.
        xQuery.m_xTo = xQuery.m_xFrom + xLine * (fMax / fLength);
        // The length must follow the cut, because the tolerance test at the end measures from the
        // shortened line's end.
        fLength = fMax;
    }
    unsigned int const uQueryGuid = QueryResolveGuid(pxRecord->m_xQueryEntity, *this);
    // The cast takes 0 for no entity, while the resolver reports TOLVA_GUID_NONE.
    xQuery.m_uQueryGuid = uQueryGuid == TOLVA_GUID_NONE ? 0u : uQueryGuid;
    // These four settings are asked of the virtual hooks and not read from the record, so that a
    // derived class's overrides reach the cast.
    xQuery.m_uFlagsToIgnore = GetFlagsToIgnore();
    xQuery.m_uFlagsToTestFor = GetFlagsToTestFor();
    xQuery.m_uProjectFlags = GetProjectFlags();
    xQuery.m_bBoundingBoxOnly = GetBoundingBoxOnlyFlag();
    xQuery.m_uTestAgainst = pxRecord->m_uTestAgainst;
    Kovo_LineOfSightHit xHit;
    // A cast that could not be made is false, unlike a cast that hit nothing, which means a clear
    // line.
    if (!pxOwner->CastLineOfSight(xQuery, xHit))
        return false;
    if (!xHit.m_bHit)
        return true;
    unsigned int const uTarget = QueryResolveGuid(pxRecord->m_xTargetEntity, *this);
    // Without the first test, a target that did not resolve could match a hit that carries
    // TOLVA_GUID_NONE.
    if (uTarget != TOLVA_GUID_NONE && xHit.m_uGuid == uTarget)
        return true;
    // With a length of 15 and a tolerance of 0.5, a hit at 14.6 still counts as reaching the end
    // and a hit at 14 blocks the line.
    return xHit.m_fDistance >= fLength - pxRecord->m_fDistanceTolerance;
}

template <>
bool Kovo_Behaviour_BTC_PlayingMove::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_PlayingMove>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    unsigned int const uGuid = QueryResolveGuid(pxRecord->m_xEntity, *this);
    if (uGuid == TOLVA_GUID_NONE)
        return false;
    unsigned int uMove = 0;
    // Having no current move counts as not playing, so it satisfies an expected value of 0. An
    // entity that names no guid has already failed for either expectation.
    bool const bPlaying = pxOwner->GetCurrentMove(uGuid, uMove) && uMove == pxRecord->m_uMoveID;
    return pxRecord->m_ucExpected != 0 ? bPlaying : !bPlaying;
}

template <>
bool Kovo_Behaviour_BTC_CanSee::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_CanSee>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    unsigned int const uObserver = QueryResolveGuid(pxRecord->m_xObserver, *this);
    // The target is kept whole because CanSee takes its user data too; the observer is passed by
    // guid alone.
    Tolva_GuidAndUserData xTarget;
    float fThreshold = 0.0f;
    if (uObserver == TOLVA_GUID_NONE || !QueryResolve(pxRecord->m_xTarget, *this, xTarget) ||
        xTarget.m_uGuid == TOLVA_GUID_NONE || !QueryResolve(pxRecord->m_xThreshold, *this, fThreshold))
        return false;
    return pxOwner->CanSee(uObserver, xTarget, fThreshold);
}

template <>
bool Kovo_Behaviour_BTC_ProvidesCoverFrom::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_ProvidesCoverFrom>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    unsigned int const uCover = QueryResolveGuid(pxRecord->m_xCoverPoint, *this);
    Tolva_Vector_3 xThreat;
    if (uCover == TOLVA_GUID_NONE || !QueryResolve(pxRecord->m_xThreatPosition, *this, xThreat))
        return false;
    return pxOwner->ProvidesCoverFrom(uCover, xThreat, pxRecord->m_bAlternativeTest);
}

template <>
bool Kovo_Behaviour_BTC_OrientationCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_OrientationCheck>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    float fAngle = 0.0f;
    if (!QueryResolve(pxRecord->m_xAngle, *this, fAngle))
        return false;
    Tolva_Matrix_3x3 xOrientation;
    pxOwner->GetOrientation(xOrientation);
    // Column 2 is the owner's z axis, and the quaternion branch below rotates (0, 0, 1) to match.
    // The two must keep naming the same axis.
    Tolva_Vector_3 const xForward = xOrientation.GetColumn(2);
    Tolva_Vector_3 xWanted;
    // The same record value is read as a position for kind 0 and as a quaternion otherwise, so a
    // value whose type does not suit the kind fails.
    if (pxRecord->m_iTargetKind == 0)
    {
        Tolva_Vector_3 xTarget, xPosition;
        if (!QueryResolve(pxRecord->m_xTarget, *this, xTarget))
            return false;
        pxOwner->GetPosition(xPosition, 0u);
        xWanted = xTarget - xPosition;
    }
    else
    {
        Tolva_Quat xTarget;
        if (!QueryResolve(pxRecord->m_xTarget, *this, xTarget))
            return false;
        xWanted = xTarget.GetNormalised().Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
    // From the origin, facing along z, a target at (0, 5, 5) lies 45 degrees away, but 0 degrees
    // when only the horizontal part counts.
    return Kovo_Behaviour_BTC_Queries_Local::WithinAngle(xForward, xWanted, fAngle, pxRecord->m_bHorizontalOnly);
}

template <>
bool Kovo_Behaviour_BTC_CanPlayMove::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_CanPlayMove>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    unsigned int const uGuid = QueryResolveGuid(pxRecord->m_xEntity, *this);
    unsigned char ucAnswer = 0;
    // One shared bit is enough: an answer of 2 passes a mask of 6 and fails a mask of 1. A mask of
    // 0 never passes.
    return uGuid != TOLVA_GUID_NONE && pxOwner->CanPlayMove(uGuid, pxRecord->m_uMoveID, ucAnswer) &&
           (ucAnswer & pxRecord->m_ucResultMask) != 0;
}

template <>
bool Kovo_Behaviour_BTC_LOFCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LOFCheck>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    Tolva_Vector_3 xFrom, xTo;
    if (!QueryResolve(pxRecord->m_xFromPosition, *this, xFrom) || !QueryResolve(pxRecord->m_xToPosition, *this, xTo))
        return false;
    bool bOption = false;
    // The result is ignored on purpose: an option that does not resolve leaves bOption false and
    // the test still runs.
    QueryResolve(pxRecord->m_xOption, *this, bOption);
    return pxOwner->HasLineOfFire(xFrom, xTo, bOption);
}

template <>
bool Kovo_Behaviour_BTC_PhysicsCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_PhysicsCheck>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    Kovo_MovementSweep xSweep;
    if (!QueryResolve(pxRecord->m_xStartPosition, *this, xSweep.m_xStart) ||
        !QueryResolve(pxRecord->m_xEndPosition, *this, xSweep.m_xEnd))
        return false;
    xSweep.m_iShape = pxRecord->m_iShape;
    // Each shape needs its own extra value: none for 0, an entity for 1, a radius for 2. Other
    // shapes are refused before the sweep is made.
    switch (xSweep.m_iShape)
    {
    case 0:
        break;
    case 1:
        xSweep.m_uShapeGuid = QueryResolveGuid(pxRecord->m_xShapeEntity, *this);
        if (xSweep.m_uShapeGuid == TOLVA_GUID_NONE)
            return false;
        break;
    case 2:
        // The negated comparison refuses a NaN radius as well as a negative one.
        if (!QueryResolve(pxRecord->m_xRadius, *this, xSweep.m_fRadius) || !(xSweep.m_fRadius >= 0.0f))
            return false;
        break;
    default:
        return false;
    }
    // The length comes from the record's array, so the sweep's array must hold at least as many
    // switches.
    std::copy(std::begin(pxRecord->m_abCollisionSwitches), std::end(pxRecord->m_abCollisionSwitches),
              xSweep.m_abSwitches);
    // Optional: when no entity resolves, TOLVA_GUID_NONE is passed on as it is, not turned into 0
    // as in the line-of-sight query.
    xSweep.m_uIgnoredGuid = QueryResolveGuid(pxRecord->m_xIgnoredEntity, *this);
    Tolva_Vector_3 xReached;
    if (!pxOwner->SweepMovement(xSweep, xReached))
        return false;
    float const fMissSqd = (xReached - xSweep.m_xEnd).MagnitudeSqd();
    float fTolerance = 0.0f;
    // The sign is tested separately because squaring would hide it. A tolerance of 0.5 accepts a
    // miss of 0.3, as 0.09 is within 0.25, while a negative tolerance fails instead of falling
    // back to the default.
    if (QueryResolve(pxRecord->m_xTolerance, *this, fTolerance))
        return fTolerance >= 0.0f && fMissSqd <= fTolerance * fTolerance;
    // A squared distance of 1e-6 is a miss of 0.001.
    return fMissSqd < 1e-6f;
}

template <>
bool Kovo_Behaviour_BTC_WaypointZoneCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_WaypointZoneCheck>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    constexpr unsigned short kusNoWaypoint = 0xFFFF;
    unsigned short usFirst = kusNoWaypoint, usSecond = kusNoWaypoint;
    Tolva_Vector_3 xPosition;
    if (pxRecord->m_bUseWaypointID)
    {
        // The id must be held as an unsigned short; an int value does not resolve here.
        if (!QueryResolve(pxRecord->m_xWaypointID, *this, usFirst))
            return false;
    }
    else if (!QueryResolve(pxRecord->m_xFirstPosition, *this, xPosition) || !pxOwner->GetNearestWaypoint(xPosition, usFirst))
        return false;
    // The first waypoint is checked here for both branches, since an id from the record can also
    // be 0xFFFF. xPosition is free for reuse once the first waypoint is known.
    if (usFirst == kusNoWaypoint || !QueryResolve(pxRecord->m_xSecondPosition, *this, xPosition) ||
        !pxOwner->GetNearestWaypoint(xPosition, usSecond) || usSecond == kusNoWaypoint)
        return false;
    return pxOwner->AreWaypointsInSameZone(usFirst, usSecond);
}

namespace Kovo_Behaviour_BTC_Queries
{
// Must accept exactly the types CreateHere has a case for, or GetSize would promise room for a
// condition that is never built. Type 915, for example, is refused and has size 0.
bool IsQueryType(unsigned int uType)
{
    return uType == 905 || (uType >= 910 && uType <= 914) || (uType >= 921 && uType <= 923);
}

unsigned int GetSize(unsigned int uType)
{
    // Every query condition holds the same members: one size serves all.
    static_assert(sizeof(Kovo_Behaviour_BTC_LOSCheck) == sizeof(Kovo_Behaviour_BTC_PlayingMove));
    return IsQueryType(uType) ? static_cast<unsigned int>(sizeof(Kovo_Behaviour_BTC_LOSCheck)) : 0u;
}

// The caller provides memory of at least GetSize bytes, suitably aligned, and keeps ownership of
// it, so the object is ended by its destructor and not by a plain delete. An unknown type returns
// null and leaves the memory untouched.
Kovo_Behaviour* CreateHere(unsigned int uType, Kovo_Brain& rxBrain, void* pMemory)
{
    switch (uType)
    {
    case 905:
        return new (pMemory) Kovo_Behaviour_BTC_LOSCheck(rxBrain);
    case 910:
        return new (pMemory) Kovo_Behaviour_BTC_PlayingMove(rxBrain);
    case 911:
        return new (pMemory) Kovo_Behaviour_BTC_CanSee(rxBrain);
    case 912:
        return new (pMemory) Kovo_Behaviour_BTC_ProvidesCoverFrom(rxBrain);
    case 913:
        return new (pMemory) Kovo_Behaviour_BTC_OrientationCheck(rxBrain);
    case 914:
        return new (pMemory) Kovo_Behaviour_BTC_CanPlayMove(rxBrain);
    case 921:
        return new (pMemory) Kovo_Behaviour_BTC_LOFCheck(rxBrain);
    case 922:
        return new (pMemory) Kovo_Behaviour_BTC_PhysicsCheck(rxBrain);
    case 923:
        return new (pMemory) Kovo_Behaviour_BTC_WaypointZoneCheck(rxBrain);
    default:
        return nullptr;
    }
}
} // namespace Kovo_Behaviour_BTC_Queries
