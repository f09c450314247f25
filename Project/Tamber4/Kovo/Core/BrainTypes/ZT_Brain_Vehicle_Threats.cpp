// The vehicle brain's answers about threats: which knowledge the turret and
// machine guns use, what the vehicle sees and hears, the shoot-at targets,
// where the turret aims, sweeps and searches.
//
// Threads: CanSee, IsAwareOf and the timer checks also from the brain's
// worker update; the vision collection is read behind its gate.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <algorithm>
#include <cmath>

namespace ZT_Brain_Vehicle_Threats_Local
{
namespace
{
constexpr float kfTwoPi = 6.28318531f;
constexpr float kfDegToRad = 0.0174532925f;
// GetProperty compares the asked name hash with these two values and turns down every other hash.
constexpr unsigned int kuPropagatingProperty = 0x0F269F9Cu;
constexpr unsigned int kuAcquiringProperty = 0xF2EE1789u;

// A record whose target guid is kuNoGuid counts as no record at all. The choosers below rely on
// this to move on to their next source instead of stopping at a record that points at nobody.
ZT_Knowledge const* WithTarget(ZT_Knowledge const* pxRecord)
{
    return pxRecord && pxRecord->m_uTargetGuid != ZT_Brain_Vehicle::kuNoGuid ? pxRecord : nullptr;
}

bool IsTruckClass(unsigned short usClass) { return usClass == 0x8016 || usClass == 0x801D || usClass == 0x8037; }

// No class appears both here and in IsTruckClass, so the order of the two tests in
// GetBestKnowledge does not matter.
bool IsTurretClass(unsigned short usClass)
{
    return usClass == 0x8017 || usClass == 0x801E || usClass == 0x802B || usClass == 0x8042 || usClass == 0x8043;
}

// Whether this observer's sighting of any registered target (999) or of the
// target answers the question.
template <typename Question>
bool AskSightings(unsigned int uTarget, unsigned int uObserver, Question const& rxQuestion)
{
    // The read scope lasts until the function returns. The record and sighting pointers are used
    // only inside it, and the question must be answered here rather than handing a pointer back to
    // the caller.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    if (uTarget != ZT_Brain_Vehicle::kuNoGuid)
    {
        ZT_Knowledge_Vision const* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
        ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord ? pxRecord->GetSighting(uObserver) : nullptr;
        return pxSighting && rxQuestion(*pxSighting);
    }
    // Without a target the scan stops at the first registered target whose sighting satisfies the
    // question. Targets this observer has no sighting of are skipped, and an empty collection
    // answers false.
    for (unsigned int u = 0, n = ZT_Knowledge_Vision::GetNumTargets(); u < n; ++u)
    {
        ZT_Knowledge_Vision const* const pxRecord = ZT_Knowledge_Vision::GetTarget(u);
        ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord ? pxRecord->GetSighting(uObserver) : nullptr;
        if (pxSighting && rxQuestion(*pxSighting))
            return true;
    }
    return false;
}

// A zero-length vector comes back unchanged, which avoids a division by zero. Callers can
// therefore receive a zero vector where they expect a unit one, for instance when the threat
// stands exactly at the aiming origin.
Tolva_Vector_3 Normalised(Tolva_Vector_3 const& rxVector)
{
    float const fLength = rxVector.Magnitude();
    return fLength > 0.0f ? rxVector * (1.0f / fLength) : rxVector;
}

// The vehicle's up axis (-y is up: the negated down axis).
Tolva_Vector_3 UpAxis(Tolva_Matrix_3x3 const& rxOrientation) { return Normalised(rxOrientation.GetColumn(1) * -1.0f); }
} // namespace
} // namespace ZT_Brain_Vehicle_Threats_Local

// -- Threat choice ------------------------------------------------------------------

ZT_Knowledge const* ZT_Brain_Vehicle::GetBestKnowledge() const
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    // The owner's class picks the chooser. A class in neither list gets no best knowledge, so
    // GetBestThreatGuid then gives kuNoGuid and GetBestThreatPosition the origin.
    unsigned short const usClass = GetOwnerVehicleClass();
    if (IsTruckClass(usClass))
        return GetBestTruckKnowledge();
    if (IsTurretClass(usClass))
        return GetBestTurretOrMGThreatKnowledge();
    return nullptr;
}

// Sources are tried in a fixed order: turret knowledge, then machine gun knowledge, then the best
// enemy sound. A sound is used only when neither weapon has a record with a target, and the result
// is null if all three fail.
ZT_Knowledge const* ZT_Brain_Vehicle::GetBestTurretOrMGThreatKnowledge() const
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    if (ZT_Knowledge const* const pxTurret = WithTarget(GetBestTurretKnowledge()))
        return pxTurret;
    if (ZT_Knowledge const* const pxMG = WithTarget(GetBestMGKnowledge()))
        return pxMG;
    return WithTarget(GetBestEnemySoundKnowledge());
}

// The same fallback as for turrets, but with the truck's own knowledge in front and no machine gun
// step. A missing m_pxKnowledge is treated like an empty answer.
ZT_Knowledge const* ZT_Brain_Vehicle::GetBestTruckKnowledge() const
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    if (ZT_Knowledge const* const pxTruck = WithTarget(m_pxKnowledge ? m_pxKnowledge->GetBestTruckKnowledge() : nullptr))
        return pxTruck;
    return WithTarget(GetBestEnemySoundKnowledge());
}

// This accessor and the three after it hand out the record unfiltered. It is null without
// m_pxKnowledge, and it may carry kuNoGuid as its target, so callers that need a target must check
// both.
ZT_Knowledge const* ZT_Brain_Vehicle::GetBestMGKnowledge() const { return m_pxKnowledge ? m_pxKnowledge->GetBestMGKnowledge() : nullptr; }

ZT_Knowledge const* ZT_Brain_Vehicle::GetBestTurretKnowledge() const
{
    return m_pxKnowledge ? m_pxKnowledge->GetBestTurretKnowledge() : nullptr;
}

ZT_Knowledge const* ZT_Brain_Vehicle::GetBestEnemySoundKnowledge() const
{
    return m_pxKnowledge ? m_pxKnowledge->GetBestEnemySoundKnowledge() : nullptr;
}

ZT_Knowledge const* ZT_Brain_Vehicle::GetNearestAlliedGunfireKnowledge() const
{
    return m_pxKnowledge ? m_pxKnowledge->GetNearestAlliedGunfireKnowledge() : nullptr;
}

// kuNoGuid here means that there is no threat, but CanSee and IsAwareOf read the same value as a
// question about any registered target. Passing this result straight on widens the question when
// no threat is known.
unsigned int ZT_Brain_Vehicle::GetBestThreatGuid() const
{
    ZT_Knowledge const* const pxBest = GetBestKnowledge();
    return pxBest ? pxBest->m_uTargetGuid : kuNoGuid;
}

// Without a threat the result is the origin, which cannot be told apart from a real position
// there. Use GetBestThreatGuid where the difference matters.
Tolva_Vector_3 ZT_Brain_Vehicle::GetBestThreatPosition() const
{
    ZT_Knowledge const* const pxBest = GetBestKnowledge();
    return pxBest ? pxBest->m_xPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// -- Vision ---------------------------------------------------------------------------

bool ZT_Brain_Vehicle::CanSee(unsigned int uTarget, float fWindow) const
{
    // The turret's current shoot-at entity counts as seen whatever the window, and the vision
    // collection is not consulted. Both conditions are needed: an ordinary target stored in
    // m_uTurretShootAt still has to be sighted.
    if (uTarget != kuNoGuid && uTarget == m_uTurretShootAt && IsTargetAShootAtEntity(uTarget))
        return true;
    return ZT_Brain_Vehicle_Threats_Local::AskSightings(uTarget, GetOwnerGuid(), [fWindow](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) {
        return rxSighting.CouldSeeTarget(fWindow);
    });
}

bool ZT_Brain_Vehicle::CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const
{
    // The engine's unset guid is translated to kuNoGuid, so an unset reference asks about any
    // registered target instead of looking up a guid that is not there.
    return CanSee(rxTarget.m_uGuid == TOLVA_GUID_NONE ? kuNoGuid : rxTarget.m_uGuid, fThreshold);
}

// Unlike CanSee, this has no exception for the shoot-at entity, so awareness rests on the
// sightings alone.
bool ZT_Brain_Vehicle::IsAwareOf(unsigned int uTarget, float fWindow) const
{
    return ZT_Brain_Vehicle_Threats_Local::AskSightings(uTarget, GetOwnerGuid(), [fWindow](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) {
        return rxSighting.WasAwareOfTarget(fWindow);
    });
}

bool ZT_Brain_Vehicle::CheckVisionSystemHasTimer(unsigned int uTarget, unsigned int uTimerType) const
{
    // Types beyond the last known timer type are refused before the gate is taken.
    if (uTimerType > ZT_Knowledge_Vision::TIMER_PROPAGATING)
        return false;
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    // Without a target the question is whether this observer has a timer of that type on anything.
    // With one, that target's timer for this observer must exist and be of exactly the asked type.
    if (uTarget == kuNoGuid)
        return ZT_Knowledge_Vision::ObserverHasTimer(GetOwnerGuid(), uTimerType);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
    ZT_Knowledge_Vision::VisionTimer const* const pxTimer = pxRecord ? pxRecord->GetVisionTimer(GetOwnerGuid()) : nullptr;
    return pxTimer && static_cast<unsigned int>(pxTimer->eType) == uTimerType;
}

// Both values are worked out at the moment of asking and concern any target, as kuNoGuid is
// passed. For an unknown hash the result is false and rxValue keeps what it held.
bool ZT_Brain_Vehicle::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxValue, Tolva_Any_Type const&) const
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    if (uNameHash == kuPropagatingProperty)
    {
        rxValue = IsPropagating(kuNoGuid);
        return true;
    }
    if (uNameHash == kuAcquiringProperty)
    {
        rxValue = IsAcquiring(kuNoGuid);
        return true;
    }
    return false;
}

// Walks the player list and takes the first puppet that is being acquired and also has a proxy
// entry, so with several candidates list order decides, not distance. rxPosition is written only
// on success.
bool ZT_Brain_Vehicle::GetPositionOfTargetAcquiring(Tolva_Vector_3& rxPosition) const
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        unsigned int const uActor = xIt.GetCurrent()->GetPuppetGuid();
        if (!IsAcquiring(uActor))
            continue;
        if (ZT_ProxyEntityData const* const pxActor = ZT_Collection_ProxyEntityTable::Get().Find(uActor))
        {
            rxPosition = pxActor->m_xPosition;
            return true;
        }
    }
    return false;
}

// -- Hearing --------------------------------------------------------------------------

bool ZT_Brain_Vehicle::HasHeardEnemyGunfire() const
{
    // Only the single best enemy sound is examined. This test and HasHeardEnemyExplosion accept
    // different subtypes, so one record can satisfy at most one of them, and a sound ranked lower
    // is not considered by either.
    ZT_Knowledge const* const pxSound = GetBestEnemySoundKnowledge();
    return pxSound && pxSound->m_uTargetGuid != kuNoGuid && pxSound->m_iSense == 1 && pxSound->m_fAge < kfHeardRecently &&
           (pxSound->m_uSubType == 2u || pxSound->m_uSubType == 0x10002u);
}

bool ZT_Brain_Vehicle::HasHeardEnemyExplosion() const
{
    ZT_Knowledge const* const pxSound = GetBestEnemySoundKnowledge();
    if (!pxSound || pxSound->m_uTargetGuid == kuNoGuid || pxSound->m_iSense != 1 || pxSound->m_fAge >= kfHeardRecently)
        return false;
    unsigned int const uType = pxSound->m_uSubType;
    return uType == 4u || uType == 0x1000Bu || uType == 0x1000Du || uType == 0x1001Bu;
}

// This reads the allied gunfire record, not the enemy one, and tests distance but not age or
// subtype.
bool ZT_Brain_Vehicle::HasHeardNearbyFriendlyGunfire() const
{
    ZT_Knowledge const* const pxSound = GetNearestAlliedGunfireKnowledge();
    if (!pxSound || pxSound->m_uTargetGuid == kuNoGuid)
        return false;
    Tolva_Vector_3 xPosition;
    GetPosition(xPosition);
    // Squared lengths are compared to avoid a square root, so the tuning value must be squared as
    // well. An offset of (3, 0, 4) gives 25 and still counts when fFriendlyGunfireRadiusSqd is 25,
    // as the limit is inclusive.
    return (pxSound->m_xPosition - xPosition).MagnitudeSqd() <= m_xTuning.fFriendlyGunfireRadiusSqd;
}

bool ZT_Brain_Vehicle::HasHeardGunfireOrExplosion() const
{
    return HasHeardEnemyGunfire() || HasHeardEnemyExplosion() || HasHeardNearbyFriendlyGunfire();
}

// -- Shoot-at targets -----------------------------------------------------------------

bool ZT_Brain_Vehicle::IsTargetAShootAtEntity(unsigned int uGuid) const
{
    ZT_Brain_Vehicle_Neighbours::ShootAt xShootAt;
    return uGuid != kuNoGuid && ZT_Brain_Vehicle_Neighbours::Get().FindShootAtEntity(uGuid, xShootAt);
}

// A guid that is not a shoot-at entity passes through unchanged, a disabled entity gives kuNoGuid,
// and a redirected one gives its redirect. Only one step is followed: if A redirects to B, the
// answer is B without looking at B's own state. Disabled is tested first, so it wins over a
// redirect.
unsigned int ZT_Brain_Vehicle::ResolveShootAt(unsigned int uStored) const
{
    ZT_Brain_Vehicle_Neighbours::ShootAt xShootAt;
    if (uStored == kuNoGuid || !ZT_Brain_Vehicle_Neighbours::Get().FindShootAtEntity(uStored, xShootAt))
        return uStored;
    if (xShootAt.bDisabled)
        return kuNoGuid;
    return xShootAt.uRedirect != kuNoGuid ? xShootAt.uRedirect : uStored;
}

// -- Aiming ---------------------------------------------------------------------------

Tolva_Vector_3 ZT_Brain_Vehicle::GetAimAtPositionOnTarget(unsigned int uTarget, bool bAimLow) const
{
    ZT_Brain_Vehicle_Neighbours::ShootAt xShootAt;
    // An enabled shoot-at entity without a redirect overrides uTarget altogether, so the turret
    // aims at the entity's own position whichever target the caller named.
    if (m_uTurretShootAt != kuNoGuid && ZT_Brain_Vehicle_Neighbours::Get().FindShootAtEntity(m_uTurretShootAt, xShootAt) &&
        !xShootAt.bDisabled && xShootAt.uRedirect == kuNoGuid)
        return xShootAt.xPosition;
    ZT_ProxyEntityData const* const pxTarget = ZT_Collection_ProxyEntityTable::Get().Find(uTarget);
    if (!pxTarget)
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (pxTarget->m_usClassID == kusClassActor)
    {
        // An actor not seen within a window of 1.0 is not tracked through its live proxy position.
        // The turret gets the remembered threat position instead, which belongs to the best threat
        // and not necessarily to uTarget.
        if (!CanSee(uTarget, 1.0f))
            return GetBestThreatPosition();
        return bAimLow ? pxTarget->m_xPosition : pxTarget->m_xChestPosition;
    }
    return pxTarget->m_xPosition;
}

Tolva_Vector_3 ZT_Brain_Vehicle::GetAimAtPositionForTargetAndSetBulletSpread(unsigned int uTarget, bool bAmmoAimsLow, bool& rbSpread) const
{
    // Low-aiming ammunition aims at the actor's base position instead of the chest, and skips the
    // timed lowering below.
    if (bAmmoAimsLow)
    {
        rbSpread = true;
        return GetAimAtPositionOnTarget(uTarget, true);
    }
    Tolva_Vector_3 xAim = GetAimAtPositionOnTarget(uTarget, false);
    // The fade time is tested against zero because it is the divisor in the offset.
    if (m_fAimLoweringTimer > 0.0f && m_xTuning.fAimLowerFadeTime != 0.0f)
    {
        rbSpread = false;
        // Since -y is up, adding to y lowers the aim point, and the offset shrinks with the timer.
        // With fAimLowerMetres at 1 and the timer at half of fAimLowerFadeTime, the point drops by
        // 0.5.
        xAim.y += m_xTuning.fAimLowerMetres * m_fAimLoweringTimer / m_xTuning.fAimLowerFadeTime;
    }
    else
        rbSpread = true;
    return xAim;
}

// Sources are tried from surest to vaguest: a target seen recently, one being acquired, a sweep,
// then something heard. When the result is false, rxAimPoint has not been written. Every success
// except the sweep sets the search timer to zero.
bool ZT_Brain_Vehicle::GetTurretAimAtPosition(unsigned int uTarget, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxAimPoint)
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    if (CanSee(uTarget, GetLastSeenThreatTimeBeforeTurretSearch()))
    {
        bool bSpread = false;
        rxAimPoint = GetAimAtPositionForTargetAndSetBulletSpread(uTarget, false, bSpread);
        m_fTurretSearchTimer = 0.0f;
        return true;
    }
    Tolva_Vector_3 xAcquired;
    if (IsAcquiring(kuNoGuid) && GetPositionOfTargetAcquiring(xAcquired))
    {
        rxAimPoint = xAcquired;
        m_fTurretSearchTimer = 0.0f;
        return true;
    }
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle);
    // Once this branch is taken its answer is final. If the sweep is still waiting, the result is
    // false and the heard sounds below are not tried.
    if (ShouldSearchForThreat() || xVehicle.bDriverDead)
        return SweepTowardsKnowledge(rxFrom, rxAimPoint);
    if (HasHeardGunfireOrExplosion())
    {
        // The aim point lies at a fixed distance along the direction to the threat, not at the
        // threat itself, so only the bearing of a sound matters.
        rxAimPoint = rxFrom + Normalised(GetBestThreatPosition() - rxFrom) * kfSweepDistance;
        m_fTurretSearchTimer = 0.0f;
        return true;
    }
    return false;
}

bool ZT_Brain_Vehicle::SweepTowardsKnowledge(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxAimPoint)
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    // A timer of exactly zero still blocks the sweep, while GetRandomSearchDirectionForTurret
    // accepts it. After a sighting has reset the timer to zero, it must fall below zero before a
    // sweep starts.
    if (m_fTurretSearchTimer >= 0.0f)
        return false;
    ZT_Knowledge const* const pxKnowledge = GetBestTurretKnowledge();
    if (!pxKnowledge)
        return false;
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle);
    Tolva_Vector_3 const xDirection = Normalised(pxKnowledge->m_xPosition - rxFrom);
    // The side flips only when a point is really produced, so successive sweeps alternate. With
    // m_bSweepSide clear the first turn is +kfSweepAngleDegrees, and the next is the same angle
    // negated.
    bool const bWasSet = m_bSweepSide;
    m_bSweepSide = !m_bSweepSide;
    float const fAngle = (bWasSet ? -kfSweepAngleDegrees : kfSweepAngleDegrees) * kfDegToRad;
    // Turning about the vehicle's own up axis instead of the world's keeps the sweep in the plane
    // of a tilted hull.
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(UpAxis(xVehicle.xOrientation), fAngle);
    rxAimPoint = rxFrom + xTurn.Rotate(xDirection) * kfSweepDistance;
    m_fTurretSearchTimer = kfSweepWait;
    return true;
}

// -- Search ---------------------------------------------------------------------------

bool ZT_Brain_Vehicle::GetRandomSearchDirectionForTurret(Tolva_Vector_3& rxDirection)
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    if (m_fTurretSearchTimer > 0.0f)
        return false;
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle);
    Tolva_Vector_3 const xUp = UpAxis(xVehicle.xOrientation);
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    bool bAccepted = false;
    // Each attempt draws a new angle and sign and ends the loop once a direction passes both
    // tests. If all attempts fail, rxDirection holds the last rejected direction, so callers must
    // check the result before using it.
    for (unsigned int u = 0; u < kuSearchAttempts && !bAccepted; ++u)
    {
        Tolva_Vector_3 xFacing = xVehicle.xFacing;
        // Pitch is removed from the facing, and the vector is rescaled to unit length before it is
        // turned.
        xFacing.y = 0.0f;
        xFacing = Normalised(xFacing);
        // The draw is spread between the two tuning angles: limits of 0.2 and 1.0 with a draw of
        // 0.5 give 0.6. The angles go to FromAxisAngle without conversion, so they are in radians,
        // unlike the sweep angle, which is in degrees.
        float const fMagnitude = m_xTuning.fSweepMinAngle + (m_xTuning.fSweepMaxAngle - m_xTuning.fSweepMinAngle) * rxRandom.GetUnitFloat();
        float const fAngle = rxRandom.GetUnitFloat() > 0.5f ? fMagnitude : -fMagnitude;
        rxDirection = Normalised(Tolva_Quat::FromAxisAngle(xUp, fAngle).Rotate(xFacing));
        bAccepted = IsSearchDirectionWithinValidAngleRange(rxDirection) && !IsSearchDirectionPointingAtNearbyEnvironment(rxDirection);
    }
    // The wait is set after a failed search too, so a turret boxed in by its surroundings does not
    // repeat all its attempts on every call.
    m_fTurretSearchTimer = m_xTuning.fSearchWaitMin + (m_xTuning.fSearchWaitMax - m_xTuning.fSearchWaitMin) * rxRandom.GetUnitFloat();
    return bAccepted;
}

bool ZT_Brain_Vehicle::IsSearchDirectionWithinValidAngleRange(Tolva_Vector_3 const& rxDirection) const
{
    using namespace ZT_Brain_Vehicle_Threats_Local;
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle);
    Tolva_Vector_3 const xForward = Normalised(xVehicle.xOrientation.GetColumn(2));
    Tolva_Vector_3 const xRight = Normalised(xVehicle.xOrientation.GetColumn(0));
    Tolva_Vector_3 const xDirection = Normalised(rxDirection);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
    // result, hence the clamp.
    float fAngle = std::acos(std::clamp(xForward.Dot(xDirection), -1.0f, 1.0f));
    // acos covers only half a turn and cannot tell left from right. Directions on the left are
    // mirrored, giving a full circle that runs from forward through the right: straight right is
    // about 1.57 and straight left 6.28 - 1.57, about 4.71.
    if (xRight.Dot(xDirection) < 0.0f)
        fAngle = kfTwoPi - fAngle;
    // Both ends of the excluded arc belong to it. The start must not exceed the end, or the test
    // would let every angle through.
    return fAngle < m_xTuning.fExcludedArcStart || fAngle > m_xTuning.fExcludedArcEnd;
}

bool ZT_Brain_Vehicle::IsSearchDirectionPointingAtNearbyEnvironment(Tolva_Vector_3 const& rxDirection) const
{
    return ZT_Brain_Vehicle_Neighbours::Get().HitsNearbyEnvironment(*this, rxDirection, m_xTuning.fEnvironmentTestLength);
}

// -- Windows --------------------------------------------------------------------------

bool ZT_Brain_Vehicle::ShouldFireAtThreat() const { return CanSee(GetBestThreatGuid(), m_fFireAtLKPTime); }

bool ZT_Brain_Vehicle::HasVisionKnowledgeOfThreat() const
{
    return CanSee(GetBestThreatGuid(), GetTimeToSearchForThreatAfterLosingSightOf());
}

bool ZT_Brain_Vehicle::ShouldContinueToAimAtLKPBeforeStartSearch() const
{
    return CanSee(GetBestThreatGuid(), GetLastSeenThreatTimeBeforeTurretSearch());
}

// True between two windows: the threat fails the shorter one but still passes the longer one. With
// windows of 3 and 10, a threat last seen 5 ago is searched for, one seen 2 ago is still aimed at,
// and one seen 12 ago is given up.
bool ZT_Brain_Vehicle::ShouldSearchForThreat() const
{
    unsigned int const uThreat = GetBestThreatGuid();
    if (CanSee(uThreat, GetLastSeenThreatTimeBeforeTurretSearch()))
        return false;
    // When the random gate is on, the coin must also be set, or the search is skipped even inside
    // the window.
    if (m_bRandomSearchGate && !m_bSweepSearchCoin)
        return false;
    return CanSee(uThreat, GetTimeToSearchForThreatAfterLosingSightOf());
}

// True means there is a reason to aim, not that a point is ready: GetTurretAimAtPosition can still
// return false while the sweep timer holds it back.
bool ZT_Brain_Vehicle::HasThreatKnowledgeForTurretToAimAt() const
{
    unsigned int const uThreat = GetBestThreatGuid();
    return CanSee(uThreat, m_fFireAtLKPTime) || HasHeardGunfireOrExplosion() ||
           CanSee(uThreat, GetLastSeenThreatTimeBeforeTurretSearch()) || ShouldSearchForThreat() || IsAcquiring(kuNoGuid);
}

bool ZT_Brain_Vehicle::IsSuspicious() const
{
    if (IsAcquiring(kuNoGuid) || m_fSuspiciousTimer > 0.0f)
        return true;
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    // The suspicion flag is read only if the vehicle lookup succeeded, so a failed lookup means
    // not suspicious.
    return ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle) && xVehicle.bSuspicious;
}
