/*
 * Aims and fires the weapon a soldier holds, burst by burst. Requests to aim or fire mostly set
 * flags; the threaded update acts on them: it settles the aim, refreshes the threat, follows
 * reloads and then steps a small machine that waits out a pause, fires while CheckFire agrees and
 * picks the next pause. The bark and the news of a shot are left in members, which Update picks up
 * and clears. Times that lie ahead are saved relative to the current time, so they hold after a
 * load.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FireWeapon_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ZT_Behaviour_BTA_FireWeapon_Local
{
namespace
{
constexpr unsigned int kuReloadChild = 1003;
// Seconds without aiming or firing after the last update that saw a movement transition.
constexpr float kfHoldOff = 0.5f;
// A squared distance: the threat counts as moved from 0.001 units on.
constexpr float kfMovedSq = 0.000001f;
// A threat that jumps this far costs the whole aim time; a shorter move costs its share.
constexpr float kfBoostLossDistance = 5.0f;
constexpr float kfNoThreatDistance = 50.0f;
constexpr float kfNoThreatRocketLength = 30.0f;
// A squared distance, so 2 units.
constexpr float kfLedgeRangeSq = 4.0f;
constexpr float kfLookUpLimit = 0.9961947f; // cos 5 degrees
constexpr float kfRocketProbeOffset = 0.06f;
constexpr int kiAcceptedDressing = 11;
// Shared by all instances, whose threaded updates may add at the same time. Relaxed order is
// enough because no other data is read on the strength of the count.
std::atomic<unsigned int> s_uBurstsStarted{0};

float Now() { return Tolva_Timers::GetLocalScaledTime(); }
// A damaged saved time or timer would never run out: read as the fallback.
float Finite(float fValue, float fFallback) { return std::isfinite(fValue) ? fValue : fFallback; }
} // namespace
} // namespace ZT_Behaviour_BTA_FireWeapon_Local

unsigned int ZT_Behaviour_BTA_FireWeapon::GetNumBurstsStarted()
{
    return ZT_Behaviour_BTA_FireWeapon_Local::s_uBurstsStarted.load(std::memory_order_relaxed);
}

Kovo_Project_Brain* ZT_Behaviour_BTA_FireWeapon::GetProjectBrain() const
{
    // Null for a brain of another type; the callers test for that.
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

// ---- Pure rules ------------------------------------------------------------------

bool ZT_Behaviour_BTA_FireWeapon::IsInFieldOfFire(Tolva_Vector_3 const& rxMuzzle, Tolva_Matrix_3x3 const& rxMuzzleAxes,
                                                  Tolva_Vector_3 const& rxAt, float fLimitSq, float fRangeSq,
                                                  float fHorizontalSine, float fVerticalSine)
{
    // The offset is taken apart along the muzzle's own axes, columns 0, 1 and 2 being side, up and
    // forward, so the cone test below needs no angles.
    Tolva_Vector_3 const xOffset = rxAt - rxMuzzle;
    float const fSide = xOffset.Dot(rxMuzzleAxes.GetColumn(0));
    float const fUp = xOffset.Dot(rxMuzzleAxes.GetColumn(1));
    float const fForward = xOffset.Dot(rxMuzzleAxes.GetColumn(2));
    float const fDistanceSq = fSide * fSide + fUp * fUp + fForward * fForward;
    // The limit is the squared distance to the target when one is known, so a friend beyond the
    // target does not count, nor does one behind the muzzle.
    if (fDistanceSq > fLimitSq || fDistanceSq > fRangeSq || fForward < 0.0f)
        return false;
    // A friend at the muzzle has no direction: it stands in the line of fire.
    if (fDistanceSq <= 0.0f)
        return true;
    float const fDistance = std::sqrt(fDistanceSq);
    // Side and up are tested apart, each as the sine of its angle. A friend 1 to the side and 10
    // ahead is 10.05 away, which gives 0.0995: inside a half angle whose sine is 0.1, outside one
    // of 0.09.
    return std::fabs(fSide) / fDistance < fHorizontalSine && std::fabs(fUp) / fDistance < fVerticalSine;
}

// The boost grows in a straight line: 1 s of a full 4 s gives 0.25. The first test also takes a
// full time of zero, so the division below is not reached with it.
float ZT_Behaviour_BTA_FireWeapon::AccuracyBoost(float fAimTime, float fFullTime)
{
    if (fAimTime >= fFullTime)
        return 1.0f;
    return fAimTime > 0.0f ? fAimTime / fFullTime : 0.0f;
}

float ZT_Behaviour_BTA_FireWeapon::AimTimeAfterThreatMove(float fAimTime, float fDistance, float fFullTime)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    if (fAimTime <= 0.0f)
        return fAimTime;
    // With an aim time of 3 s, a full time of 4 s and a move of 2.5 units, half the full time is
    // lost and 1 s is left. A move of 5 units or more takes off all 4 s, and the result stops at
    // zero.
    return std::max(0.0f, fAimTime - std::min(fDistance / kfBoostLossDistance, 1.0f) * fFullTime);
}

// ---- Life cycle ------------------------------------------------------------------

void ZT_Behaviour_BTA_FireWeapon::Deactivate()
{
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    if (m_bWeaponInUse)
    {
        // Idle is asked for only from item state 2 up; the states below are the ones
        // RequestStartAiming unstows from.
        if (rxWorld.GetItemState(Owner()) >= 2)
            rxWorld.RequestIdle(Owner());
        m_bWeaponInUse = false;
    }
    // This may leave the aim move running, when the soldier peeks out of cover.
    CancelAimOver();
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_FireWeapon::Pause()
{
    Kovo_Behaviour_BTA_Base::Pause();
    // Clears the firing request too, which is what lets the request in Unpause go through instead
    // of being taken for a repeat.
    RequestStopFiring(true);
}

void ZT_Behaviour_BTA_FireWeapon::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    // Firing starts afresh: not on the move, without a forced aim move, with the aim time back at
    // zero and the target looked up from the brain.
    RequestStartFiring(false, false, kuNoGuid);
}

void ZT_Behaviour_BTA_FireWeapon::Update(float)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    // Shoot sets this flag in the threaded update; clearing it here gives one bark for one rocket.
    if (m_bBarkPending)
    {
        m_bBarkPending = false;
        rxWorld.PlayBark(Owner(), kuRocketBark);
    }
    if (m_uPropagateTarget != kuNoGuid)
    {
        unsigned int const uTarget = m_uPropagateTarget;
        // Cleared before the call, and also when there is no game brain, so a noted target is
        // passed on at most once.
        m_uPropagateTarget = kuNoGuid;
        if (pxBrain)
            rxWorld.PropagateShot(*pxBrain, uTarget);
    }
}

// ---- Requests --------------------------------------------------------------------

void ZT_Behaviour_BTA_FireWeapon::RequestStartFiring(bool bFireOnTheMove, bool bForceAimMove, unsigned int uTargetGuid)
{
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    // Without a target from the caller the brain's best threat is taken, which may be none as
    // well.
    if (uTargetGuid == kuNoGuid && pxBrain)
        uTargetGuid = rxWorld.GetBestThreatGuid(*pxBrain, false);
    // Stored before the repeat test, so a repeated request can still change the target while the
    // burst and the aim time go on undisturbed.
    m_uTargetGuid = uTargetGuid;
    if (m_bFiringRequested && m_bFireOnTheMove == bFireOnTheMove)
        return;
    // The accuracy boost is built up again from zero for a new request.
    m_fAimTime = 0.0f;
    m_bFiringRequested = true;
    m_bForceAimMove = bForceAimMove;
    // A reload that is already running is left to finish.
    if (rxWorld.IsFirearm(Owner()) && !rxWorld.IsReloading(Owner()))
        rxWorld.QuickReplenish(Owner());
    m_bFireOnTheMove = bFireOnTheMove;
    // Firing needs a full aim, so this also ends a relaxed aim that was asked for earlier.
    RequestStartAiming(false);
}

void ZT_Behaviour_BTA_FireWeapon::RequestStopFiring(bool bStopAiming)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    if (m_bFiringRequested)
    {
        ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
        // Idle is requested only when this node has the weapon in use.
        if (m_bWeaponInUse && rxWorld.IsFirearm(Owner()) && rxWorld.GetItemState(Owner()) >= 2)
            rxWorld.RequestIdle(Owner());
        m_bFiringRequested = false;
        m_bWeaponInUse = false;
        m_bEndUseRequested = false;
        m_bReloadLowered = false;
        // Set directly and not through SwitchToState, which would raise the weapon again with
        // TakeAim.
        m_iUpdateState = WEAPON_UPDATE_WAITING;
        m_fBurstPauseTimer = 0.0f;
        m_fAimTime = 0.0f;
        // The reload child belongs to the firing request and goes with it.
        DestroyChildWithType(kuReloadChild, true, false);
    }
    // Outside the test above, so aiming can be stopped when no firing was requested.
    if (bStopAiming)
        RequestStopAiming();
}

void ZT_Behaviour_BTA_FireWeapon::RequestStartAiming(bool bRelaxedAim)
{
    // Taken before the repeat test: a caller can change between relaxed and full aim while aiming
    // goes on.
    m_bRelaxedAim = bRelaxedAim;
    if (m_bAimingRequested)
        return;
    m_bAimingRequested = true;
    // For a unit float from 0 to 1 the factor lies between 1 and 3; a draw of 0.25 gives 1.5.
    m_fAimStartFactor = 1.0f + 2.0f * GetRandomGenerator().GetUnitFloat();
    // Calls off a lowering of the aim that an earlier stop request has scheduled.
    m_fStopAimTime = kfNever;
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    if (rxWorld.GetItemState(Owner()) <= 1)
        rxWorld.Unstow(Owner());
}

void ZT_Behaviour_BTA_FireWeapon::RequestStopAiming()
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    // A repeated stop must not push the lowering time further away.
    if (!m_bAimingRequested)
        return;
    m_bAimingRequested = false;
    // The weapon stays up for now. Run lowers it once this time has passed, unless aiming is
    // requested again before.
    m_fStopAimTime = Now() + kfStopAimDelay;
}

void ZT_Behaviour_BTA_FireWeapon::RequestEndUse()
{
    // One request for a burst is enough; Shoot and RequestStopFiring clear the flag again.
    if (m_bEndUseRequested)
        return;
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    // An empty weapon goes straight into a reload, one with rounds left goes to idle.
    if (rxWorld.GetAmmo(Owner()) == 0)
        rxWorld.RequestReload(Owner());
    else
        rxWorld.RequestIdle(Owner());
    m_bEndUseRequested = true;
}

void ZT_Behaviour_BTA_FireWeapon::CancelAimOver()
{
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    if (Kovo_Project_Brain const* const pxBrain = GetProjectBrain())
    {
        ZT_FireWeapon_Neighbours::CoverPeek const xPeek = rxWorld.GetCoverPeek(*pxBrain);
        // While the soldier peeks left or right from a cover point, neither the aim move nor its
        // flag is touched. SetAimOverState counts that peek as the aim move.
        if (xPeek.bAtCoverPoint &&
            (xPeek.iPeekState == ZT_FireWeapon_Neighbours::kiPeekLeft || xPeek.iPeekState == ZT_FireWeapon_Neighbours::kiPeekRight))
            return;
    }
    rxWorld.CancelAimMove(Owner());
    m_bAimMoveActive = false;
}

// ---- Queries ---------------------------------------------------------------------

unsigned int ZT_Behaviour_BTA_FireWeapon::GetAmmoCount() const { return ZT_FireWeapon_Neighbours::Get().GetAmmo(Owner()); }

bool ZT_Behaviour_BTA_FireWeapon::IsWeaponIdle() const { return ZT_FireWeapon_Neighbours::Get().IsIdle(Owner()); }

float ZT_Behaviour_BTA_FireWeapon::GetWeaponsMaxRange() const { return ZT_FireWeapon_Neighbours::Get().GetRange(Owner()); }

bool ZT_Behaviour_BTA_FireWeapon::NeedToReload() const
{
    // The reloading state counts even when the weapon already holds rounds.
    return GetAmmoCount() == 0 || m_iUpdateState == WEAPON_UPDATE_RELOADING;
}

bool ZT_Behaviour_BTA_FireWeapon::HasFiredRocketRecently() const
{
    return ZT_Behaviour_BTA_FireWeapon_Local::Now() < m_fLastRocketTime + kfRocketInterval;
}

unsigned int ZT_Behaviour_BTA_FireWeapon::FindValidAlternativeWeapon() const
{
    // Slot 1 if its unique slot holds an item, otherwise slot 2. Slot 0 is not an answer here: it
    // is the rocket slot that CheckRocketMan turns away from.
    return ZT_FireWeapon_Neighbours::Get().UniqueSlotHoldsItem(Owner(), 1) ? 1u : 2u;
}

bool ZT_Behaviour_BTA_FireWeapon::AtSafeFiringDistance() const
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (m_uTargetGuid == kuNoGuid || !pxBrain)
        return false;
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    Tolva_Vector_3 xOwn;
    if (!rxWorld.GetPosition(Owner(), xOwn))
        return false;
    // Both sides are squared, which saves the root. A threat at exactly the limit still counts as
    // too near.
    return (rxWorld.GetBestThreatPosition(*pxBrain) - xOwn).MagnitudeSqd() > kfSafeRocketDistanceSq;
}

bool ZT_Behaviour_BTA_FireWeapon::HasClearRocketPath() const
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xAxes;
    // Without a game brain or a launcher marker there is nothing to probe from, and the path
    // counts as clear.
    if (!pxBrain || !rxWorld.GetLauncherMarker(Owner(), xMarker, xAxes))
        return true;
    Tolva_Vector_3 const xAim = pxBrain->GetBrainAimDirection().GetNormalised();
    // The two offsets span a square 0.12 wide around the marker, so the probes cover the width of
    // a rocket's path and not just its centre line.
    Tolva_Vector_3 const xA = xAxes.GetColumn(0).GetNormalised() * kfRocketProbeOffset;
    Tolva_Vector_3 const xB = xAxes.GetColumn(1).GetNormalised() * kfRocketProbeOffset;
    float fLength = kfNoThreatRocketLength;
    Tolva_Vector_3 xThreat, xOwn;
    // The probe stops 2 units short of the threat, so that the threat itself does not block the
    // shot: a threat 20 away gives a probe of 18.
    if (m_uTargetGuid != kuNoGuid && rxWorld.GetTargetPosition(m_uTargetGuid, xThreat) && rxWorld.GetPosition(Owner(), xOwn))
        fLength = (xThreat - xOwn).Magnitude() - 2.0f;
    Tolva_Vector_3 const axStarts[4] = {xMarker + xA + xB, xMarker + xA - xB, xMarker + xB - xA, xMarker - xA - xB};
    for (Tolva_Vector_3 const& rxStart : axStarts)
    {
        bool bEntity = false;
        // With a target, whatever a probe hits blocks the path. Without one only an entity does,
        // and plain surroundings within the 30 units are let pass.
        if (rxWorld.RayHits(rxStart, xAim, Owner(), fLength, bEntity) && (bEntity || m_uTargetGuid != kuNoGuid))
            return false;
    }
    return true;
}

bool ZT_Behaviour_BTA_FireWeapon::IsFriendlyInFieldOfFire() const
{
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    Tolva_Vector_3 xMuzzle;
    Tolva_Matrix_3x3 xAxes;
    if (!pxBrain || !rxWorld.GetMuzzle(*pxBrain, xMuzzle, xAxes))
        return false;
    // Without a known target position only the friendly fire range limits the test.
    float fLimitSq = kfNever;
    Tolva_Vector_3 xThreat;
    if (m_uTargetGuid != kuNoGuid && rxWorld.GetTargetPosition(m_uTargetGuid, xThreat))
        fLimitSq = (xThreat - xMuzzle).MagnitudeSqd();
    float const fRange = Kovo_Project_Brain::GetFriendlyFireRange();
    float const fHorizontal = Kovo_Project_Brain::GetFriendlyFireSineHalfHorizontalConeAngle();
    float const fVertical = Kovo_Project_Brain::GetFriendlyFireSineHalfVerticalConeAngle();
    unsigned int const uAllegiance = rxWorld.GetAllegiance(Owner());
    for (unsigned int u = 0; u < rxWorld.GetNumProxyRecords(); ++u)
    {
        Tolva_Vector_3 xAt;
        unsigned int uRecordAllegiance = 0;
        bool bDead = true;
        // Records that cannot be read, the dead and those of another allegiance are passed over.
        if (!rxWorld.GetProxyRecord(u, xAt, uRecordAllegiance, bDead) || bDead || uRecordAllegiance != uAllegiance)
            continue;
        if (IsInFieldOfFire(xMuzzle, xAxes, xAt, fLimitSq, fRange * fRange, fHorizontal, fVertical))
            return true;
    }
    return false;
}

bool ZT_Behaviour_BTA_FireWeapon::FinishesOnTargetDeath() const
{
    Kovo_BehaviourParams const* const pxParams = GetParams();
    // The type test must come before the cast; a node started with no parameters or with those of
    // another type answers false.
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(ZT_BehaviourParams_BTA_FireWeapon::kuTypeID))
        return false;
    return static_cast<ZT_BehaviourParams_BTA_FireWeapon const*>(pxParams)->m_bFinishOnTargetDeath;
}

// Asked before a burst and again while one runs, where a false answer makes DoFiring end the use
// of the weapon early.
bool ZT_Behaviour_BTA_FireWeapon::CheckFire() const
{
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain || rxWorld.IsFlinching(Owner()))
        return false;
    // The dressing sequence holds fire, except while it plays the one accepted animation.
    if (rxWorld.PlaysSequence(*pxBrain, kuDressingSequence) &&
        rxWorld.GetDressingAnimation(Owner()) != ZT_Behaviour_BTA_FireWeapon_Local::kiAcceptedDressing)
        return false;
    if (rxWorld.GetAmmo(Owner()) == 0 || IsFriendlyInFieldOfFire() || !rxWorld.CanFireAtTarget(*pxBrain, m_uTargetGuid))
        return false;
    if (rxWorld.GetCoverPeek(*pxBrain).bSidestepPending || rxWorld.IsInMelee(Owner()))
        return false;
    // The aim is tested only when the animation has updated recently, since CheckAim measures the
    // muzzle's direction. Fire on the move skips the test altogether.
    if (rxWorld.HasAnimationUpdatedRecently(Owner()) && !m_bFireOnTheMove && !CheckAim(*pxBrain, rxWorld))
        return false;
    if (!rxWorld.IsLayerInDesiredState(Owner()))
        return false;
    float fHealth = 0.0f;
    if (m_uTargetGuid != kuNoGuid && rxWorld.GetTargetHealth(m_uTargetGuid, fHealth) && fHealth <= 0.0f)
    {
        Kovo_BehaviourParams const* const pxParams = GetParams();
        // FinishesOnTargetDeath also answers false for foreign parameters, so the type is tested
        // apart. A dead target is shot at only when this node's own parameters say that its death
        // does not finish the node.
        bool const bRecord = pxParams && pxParams->IsBaseOrDerivativeOf(ZT_BehaviourParams_BTA_FireWeapon::kuTypeID);
        if (!bRecord || FinishesOnTargetDeath())
            return false;
    }
    return true;
}

bool ZT_Behaviour_BTA_FireWeapon::CheckAim(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld) const
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    Tolva_Vector_3 xMuzzle;
    Tolva_Matrix_3x3 xAxes;
    if (!rxWorld.GetMuzzle(rxBrain, xMuzzle, xAxes))
        return false;
    Tolva_Vector_3 const xForward = xAxes.GetColumn(2).GetNormalised();
    bool bMaxAngle = false;
    Tolva_Vector_3 xOwn;
    // Within 2 units of a threat on a ledge the weapon may be unable to point at it; having
    // reached the largest aiming angle then passes as aimed.
    if (rxWorld.GetPosition(Owner(), xOwn) && (rxWorld.GetBestThreatPosition(rxBrain) - xOwn).MagnitudeSqd() <= kfLedgeRangeSq &&
        rxWorld.IsTargetOnLedge(m_uTargetGuid))
        bMaxAngle = rxBrain.HaveHitMaxAimingAngle();
    if (bMaxAngle)
        return true;
    // The dot product of two unit vectors is 1 when they agree and falls as they part, so a value
    // below the limit means the muzzle is still too far off the aim.
    if (rxBrain.GetBrainAimDirection().GetNormalised().Dot(xForward) < Kovo_Project_Brain::GetAcceptableAimOffset())
        return false;
    bool bLineOfSight = true;
    // Without a line of sight agent for the target there is no answer, and that counts as seen.
    return !rxWorld.GetLOSAgent(rxBrain, m_uTargetGuid, bLineOfSight) || bLineOfSight;
}

// ---- The threaded update ---------------------------------------------------------

void ZT_Behaviour_BTA_FireWeapon::ThreadedUpdate(float fTimeStep)
{
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
        Run(*pxBrain, ZT_FireWeapon_Neighbours::Get(), fTimeStep);
}

// One step of the node; the result is true when the step reached the state machine. The order
// matters: aim and threat are settled before the firing state is stepped, as CheckFire relies on
// both.
bool ZT_Behaviour_BTA_FireWeapon::Run(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld, float fTimeStep)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    float const fNow = Now();
    if (rxBrain.GetMovementBehaviour() && !rxWorld.IsMovementFullyIdle(rxBrain) &&
        rxWorld.PlaysSequence(rxBrain, kuMovementTransitionSequence))
    {
        // Moved on by each update that sees the transition, so the half second runs from the last
        // of them.
        m_fHoldOffUntil = fNow + kfHoldOff;
        return false;
    }
    if (!m_bAimingRequested)
    {
        // Without an aiming request nothing is left to do but lower the weapon when its time
        // comes; setting the time to kfNever makes that happen once.
        if (fNow > m_fStopAimTime)
        {
            rxWorld.SetAimingState(Owner(), 0);
            CancelAimOver();
            m_fStopAimTime = kfNever;
        }
        return false;
    }
    if (fNow < m_fHoldOffUntil)
        return false;
    UpdateAimingState(rxBrain, rxWorld);
    CheckAndUpdateThreat(rxBrain, rxWorld);
    // The threat check may just have finished the node because its target died.
    if (IsFinished())
        return false;
    // An item that is no firearm withdraws both requests, so the next test ends the step.
    if (!rxWorld.IsFirearm(Owner()))
        RequestStopFiring(true);
    if (!m_bFiringRequested)
        return false;
    UpdateAccuracyBoost(rxBrain, rxWorld, fTimeStep);
    CheckRocketMan(rxBrain, rxWorld);
    CheckReloading(rxWorld);
    switch (m_iUpdateState)
    {
    case WEAPON_UPDATE_FIRING:
        // A reload that began during the burst sends the machine back to waiting, where the
        // lowered flag keeps it until the reload is over.
        if (m_bReloadLowered)
            SwitchToState(WEAPON_UPDATE_WAITING);
        else
            DoFiring(rxBrain, rxWorld);
        break;
    case WEAPON_UPDATE_WAITING:
        // The pause must fall below zero. With 0.5 s left and steps of 0.2 s the timer reads 0.3,
        // 0.1 and -0.1, so the third update may fire.
        m_fBurstPauseTimer -= fTimeStep;
        // A playing sequence 0 holds fire unless the aim move is active.
        if (m_fBurstPauseTimer < 0.0f && !m_bReloadLowered && (!rxWorld.PlaysSequence(rxBrain, 0) || m_bAimMoveActive) &&
            CheckFire())
            SwitchToState(WEAPON_UPDATE_FIRING);
        break;
    // Other values, which a saved record can bring in, end the node.
    default:
        m_bWeaponInUse = false;
        Finish(false);
        break;
    }
    return true;
}

void ZT_Behaviour_BTA_FireWeapon::UpdateAimingState(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    int iState = 2;
    // A relaxed aim gives way as soon as firing is requested; fire on the move keeps the lesser
    // aim state of 1 throughout.
    if ((m_bRelaxedAim && !m_bFiringRequested) || m_bFireOnTheMove)
    {
        CancelAimOver();
        iState = 1;
    }
    else
    {
        SetAimOverState(rxBrain, rxWorld);
        // In aim move type 4 the soldier drops to state 1 when he is not aware of the target or
        // has more than a second of pause left.
        if (rxWorld.GetAimMoveType(Owner()) == 4 && (!rxWorld.IsAwareOf(rxBrain, m_uTargetGuid) || m_fBurstPauseTimer > 1.0f))
            iState = 1;
    }
    rxWorld.SetAimingState(Owner(), iState);
}

void ZT_Behaviour_BTA_FireWeapon::UpdateAccuracyBoost(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld, float fTimeStep)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    // Without a threat or a firearm the boost and the aim time stay as they are.
    if (rxWorld.GetBestThreatGuid(rxBrain, false) == kuNoGuid || !rxWorld.IsFirearm(Owner()))
        return;
    float const fFullTime = rxBrain.GetAimTimeForFullBoost();
    Tolva_Vector_3 const xThreat = rxWorld.GetBestThreatPosition(rxBrain);
    float const fMovedSq = (xThreat - m_xLastThreatPosition).MagnitudeSqd();
    bool const bMoved = fMovedSq >= kfMovedSq;
    if (bMoved)
    {
        m_fAimTime = AimTimeAfterThreatMove(m_fAimTime, std::sqrt(fMovedSq), fFullTime);
        // Stored only when the threat counts as moved. Creeping in smaller steps therefore adds up
        // against the old position until it passes the limit.
        m_xLastThreatPosition = xThreat;
    }
    // Set before this update's time is added, so the weapon gets the new time one update later.
    rxWorld.SetAccuracyBoost(Owner(), AccuracyBoost(m_fAimTime, fFullTime));
    // The aim time grows only in updates in which the threat kept still, and stops at the full
    // time.
    if (!bMoved)
        m_fAimTime = std::min(m_fAimTime + fTimeStep, fFullTime);
}

void ZT_Behaviour_BTA_FireWeapon::SetAimOverState(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    ZT_FireWeapon_Neighbours::CoverPeek const xPeek = rxWorld.GetCoverPeek(rxBrain);
    // A peek out of cover already brings the weapon over, so only the flag is set and no move is
    // played on top.
    if (xPeek.bAtCoverPoint &&
        (xPeek.iPeekState == ZT_FireWeapon_Neighbours::kiPeekLeft || xPeek.iPeekState == ZT_FireWeapon_Neighbours::kiPeekRight))
    {
        m_bAimMoveActive = true;
        return;
    }
    // A forced aim move goes ahead of the tests of movement, stance and weapon below.
    if (m_bForceAimMove)
    {
        RequestAimOver(rxBrain, rxWorld);
        return;
    }
    // The aim move needs a movement behaviour that is fully idle, stance 0 and no specialist
    // weapon; otherwise one that is running is cancelled.
    if (!rxBrain.GetMovementBehaviour() || !rxWorld.IsMovementFullyIdle(rxBrain) || rxWorld.GetStance(Owner()) != 0 ||
        rxWorld.IsUsingSpecialistWeaponry(Owner()))
    {
        CancelAimOver();
        return;
    }
    bool bLineOfSight = false;
    // With the target in sight no new move is needed, but one that is already playing is taken
    // over into the flag.
    if (rxWorld.GetLOSAgent(rxBrain, m_uTargetGuid, bLineOfSight) && bLineOfSight)
    {
        if (!m_bAimMoveActive && rxWorld.PlaysSequence(rxBrain, kuAimMoveSequence))
            m_bAimMoveActive = true;
        return;
    }
    RequestAimOver(rxBrain, rxWorld);
}

void ZT_Behaviour_BTA_FireWeapon::RequestAimOver(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    // UpdateAimingState sets the new state only after this call, so the one tested here comes from
    // before.
    if (rxWorld.GetAimingState(Owner()) == 0)
        return;
    Tolva_Vector_3 const& rxLook = rxBrain.GetBrainLookDirection();
    bool bUpOk = true;
    unsigned int uType = 0;
    // Looking up from a cover or sniper point needs care in the choice of move; elsewhere the type
    // stays 0 and is settled below.
    if (rxLook.y > 0.0f && (rxWorld.GetCoverPeek(rxBrain).bAtCoverPoint || rxBrain.GetCurrentSniperPointGuid() != kuNoGuid))
    {
        // Type 4 is kept once it plays, so a look that hovers around the limit does not switch
        // between types 1 and 4.
        if (rxWorld.GetAimMoveType(Owner()) == 4)
            uType = m_bForceAimMove ? 5u : 4u;
        else
            bUpOk = std::sqrt(rxLook.x * rxLook.x + rxLook.z * rxLook.z) >= kfLookUpLimit;
    }
    // A forced move takes type 5 whatever the pitch.
    if (uType == 0)
        uType = m_bForceAimMove ? 5u : (bUpOk ? 1u : 4u);
    rxWorld.PlayAimMove(Owner(), uType);
    m_bAimMoveActive = true;
}

void ZT_Behaviour_BTA_FireWeapon::CheckAndUpdateThreat(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    // Replaces the target in each step that gets this far, including one that a caller gave to
    // RequestStartFiring.
    m_uTargetGuid = rxWorld.GetBestThreatGuid(rxBrain, true);
    float fHealth = 0.0f;
    // A target whose health cannot be read is treated as alive.
    if (m_uTargetGuid == kuNoGuid || !rxWorld.GetTargetHealth(m_uTargetGuid, fHealth) || fHealth > 0.0f)
        return;
    // If the death does not finish the node, the target is dropped for the rest of this step and
    // the next one asks the brain again.
    if (FinishesOnTargetDeath())
        Finish(true);
    else
        m_uTargetGuid = kuNoGuid;
}

void ZT_Behaviour_BTA_FireWeapon::CheckReloading(ZT_FireWeapon_Neighbours& rxWorld)
{
    if (m_bFireOnTheMove)
        return;
    bool const bReloading = rxWorld.IsReloading(Owner());
    // The flag remembers the reload seen last, so the weapon is raised or lowered once at each
    // change and not in every update.
    if (m_bReloadLowered && !bReloading)
    {
        rxWorld.TakeAim(Owner(), 2);
        m_bReloadLowered = false;
    }
    else if (!m_bReloadLowered && bReloading)
    {
        rxWorld.TakeAim(Owner(), 0);
        m_bReloadLowered = true;
        // The aim move would hold the weapon over while it should be down for the reload.
        CancelAimOver();
    }
}

void ZT_Behaviour_BTA_FireWeapon::CheckRocketMan(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    if (rxWorld.GetEnemyType(Owner()) != kuRocketMan)
        return;
    // Slot 0 is wanted when the rocket interval has passed and the threat is far enough away,
    // otherwise the alternative weapon.
    unsigned int const uWanted = Now() >= m_fLastRocketTime + kfRocketInterval && AtSafeFiringDistance() ? 0u : FindValidAlternativeWeapon();
    // No swap to a weapon that could not reach the target from here.
    if (rxWorld.GetSlot(Owner()) != uWanted && rxWorld.TargetIsInRange(rxBrain, m_uTargetGuid, static_cast<int>(uWanted)))
    {
        // Ends the use of the old weapon before the swap. Both requests are withdrawn, so later
        // updates go no further than lowering the aim until a new request comes.
        RequestStopFiring(true);
        rxWorld.SwapToSlot(Owner(), uWanted);
    }
}

void ZT_Behaviour_BTA_FireWeapon::SwitchToState(int iState)
{
    ZT_FireWeapon_Neighbours& rxWorld = ZT_FireWeapon_Neighbours::Get();
    // Stored for each value; only waiting and firing also move the weapon.
    m_iUpdateState = iState;
    if (iState == WEAPON_UPDATE_WAITING)
        rxWorld.TakeAim(Owner(), 2);
    else if (iState == WEAPON_UPDATE_FIRING)
    {
        if (m_bFireOnTheMove)
            rxWorld.TakeAim(Owner(), 1);
        else if (!m_bReloadLowered)
            rxWorld.TakeAim(Owner(), 2);
    }
}

// The in-use flag spans a burst, from the fire request until the weapon is idle again, and
// together with the idle test it tells the start, the middle and the end of a burst apart.
void ZT_Behaviour_BTA_FireWeapon::DoFiring(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    bool const bIdle = rxWorld.IsIdle(Owner());
    if (!m_bWeaponInUse)
    {
        // The weapon is still busy with something else, so the burst waits for it.
        if (!bIdle)
            return;
        if (CheckFire())
            Shoot(rxBrain, rxWorld);
        else
            SwitchToState(WEAPON_UPDATE_WAITING);
        return;
    }
    if (!bIdle)
    {
        // The burst goes on unless firing is no longer allowed; then the end is asked for once,
        // and the flag is kept until the weapon reports idle.
        if (!m_bEndUseRequested && !CheckFire())
            RequestEndUse();
        return;
    }
    m_bWeaponInUse = false;
    ChooseBurstPause(rxBrain, rxWorld);
    // On the move the machine stays in the firing state. The pause timer runs down only while
    // waiting, so there the next burst may follow without a pause.
    if (!m_bFireOnTheMove)
        SwitchToState(WEAPON_UPDATE_WAITING);
}

void ZT_Behaviour_BTA_FireWeapon::ChooseBurstPause(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    // A sniper with a weapon of category 2 takes his pause from the difficulty values, after the
    // shot is registered, and draws no random number.
    if (rxWorld.GetEnemyType(Owner()) == kuSniper && rxWorld.GetCategory(Owner()) == 2)
    {
        rxBrain.RegisterShotFired();
        m_fBurstPauseTimer = rxBrain.GetSniperDifficultyValue(0);
        return;
    }
    // Stands in when there is no target or a position cannot be read.
    float fDistance = kfNoThreatDistance;
    Tolva_Vector_3 xThreat, xOwn;
    if (m_uTargetGuid != kuNoGuid && rxWorld.GetTargetPosition(m_uTargetGuid, xThreat) && rxWorld.GetPosition(Owner(), xOwn))
        fDistance = (xThreat - xOwn).Magnitude();
    float fMin = 0.0f, fMax = 0.0f;
    rxBrain.GetBurstFireMinAndMaxPause(fMin, fMax, fDistance);
    // An even draw between the two limits: for 0.5 to 1.5 s a draw of 0.25 gives 0.75 s.
    m_fBurstPauseTimer = fMin + GetRandomGenerator().GetUnitFloat() * (fMax - fMin);
}

void ZT_Behaviour_BTA_FireWeapon::Shoot(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    if (rxWorld.IsFirearm(Owner()) && rxWorld.GetAmmo(Owner()) > 0)
    {
        bool bFire = true;
        if (rxWorld.GetEnemyType(Owner()) == kuRocketMan && rxWorld.GetSlot(Owner()) == 0)
        {
            // The cheap distance test comes before the four probes. If either refuses, the weapon
            // is not marked in use and DoFiring tries again in a later update.
            bFire = AtSafeFiringDistance() && HasClearRocketPath();
            if (bFire)
            {
                // Left for Update to play.
                m_bBarkPending = true;
                m_fLastRocketTime = Now();
            }
        }
        if (bFire)
        {
            rxWorld.RequestFire(Owner());
            m_bWeaponInUse = true;
            // A new burst may ask for its own end again.
            m_bEndUseRequested = false;
            s_uBurstsStarted.fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (!rxWorld.IsBulletCamBlocking() && m_uTargetGuid != kuNoGuid && rxBrain.IsPropagating(m_uTargetGuid))
        m_uPropagateTarget = m_uTargetGuid;
}

// ---- Saved state -----------------------------------------------------------------

bool ZT_Behaviour_BTA_FireWeapon::ReadOldLayout(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // These records hold nothing that is used here: their 44 bytes are passed over and the members
    // keep their values.
    if (uVersion <= 2)
        return rxIn.Skip(44);
    if (!rxIn.Read(m_uTargetGuid) || !rxIn.Skip(1))
        return false;
    // Each older version ends earlier, so reading stops at its last field and the later members
    // are left alone.
    if (uVersion == 3)
        return true;
    if (!rxIn.ReadBool(m_bReloadLowered))
        return false;
    if (uVersion == 4)
        return true;
    // Version 5 has five more bytes at this place than version 6; passing over them keeps the
    // fields behind in step.
    if (!rxIn.ReadBool(m_bWeaponInUse) || (uVersion == 5 && !rxIn.Skip(5)))
        return false;
    if (!rxIn.ReadBool(m_bEndUseRequested) || !rxIn.Skip(1) || !rxIn.Read(m_fBurstPauseTimer) || !rxIn.Read(m_iUpdateState))
        return false;
    m_fBurstPauseTimer = ZT_Behaviour_BTA_FireWeapon_Local::Finite(m_fBurstPauseTimer, 0.0f);
    return true;
}

bool ZT_Behaviour_BTA_FireWeapon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    unsigned int uVersion = 0;
    // A record that is to be skipped counts as read, any other stop as a failure.
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    float const fNow = Now();
    // Set before the fields are read, so records from before versions 11 and 14 start with no
    // lowering due and no hold-off.
    m_fStopAimTime = kfNever;
    m_fHoldOffUntil = fNow;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion <= 6)
        return ReadOldLayout(xIn, uVersion);
    xIn.Read(m_uTargetGuid);
    xIn.ReadBool(m_bReloadLowered);
    // The fields of later versions sit among the older ones, so these tests must follow the order
    // in which WriteToChunkStream writes.
    if (uVersion >= 12)
    {
        xIn.ReadBool(m_bAimMoveActive);
        xIn.ReadBool(m_bForceAimMove);
    }
    xIn.ReadBool(m_bWeaponInUse);
    xIn.ReadBool(m_bEndUseRequested);
    xIn.Read(m_fBurstPauseTimer);
    // Up to version 8 only the firing request was stored; the aim members then keep the values
    // they have.
    if (uVersion <= 8)
        xIn.ReadBool(m_bFiringRequested);
    else
    {
        xIn.Read(m_fAimStartFactor);
        xIn.ReadBool(m_bFiringRequested);
        xIn.ReadBool(m_bAimingRequested);
        xIn.ReadBool(m_bRelaxedAim);
        if (uVersion >= 10)
            xIn.ReadBool(m_bFireOnTheMove);
    }
    xIn.Read(m_iUpdateState);
    if (uVersion >= 8)
        xIn.Read(m_fLastRocketTime);
    float fLeft = kfNever;
    // The record holds the time left: loaded at 20 s with 0.3 s left, the weapon is lowered after
    // 20.3 s. The mark for no lowering is taken over as it is, and a damaged value is read as that
    // mark.
    if (uVersion >= 11 && xIn.Read(fLeft))
        m_fStopAimTime = !std::isfinite(fLeft) || fLeft >= kfNever ? kfNever : fNow + fLeft;
    if (uVersion >= 13)
    {
        xIn.Read(m_fAimTime);
        xIn.Read(m_xLastThreatPosition.x);
        xIn.Read(m_xLastThreatPosition.y);
        xIn.Read(m_xLastThreatPosition.z);
    }
    float fAge = 0.0f;
    // Stored as an age, negative while the hold-off still runs: an age of -0.3 loaded at 20 s
    // gives 20.3 s.
    if (uVersion >= 14 && xIn.Read(fAge))
        m_fHoldOffUntil = fNow - Finite(fAge, 0.0f);
    m_fBurstPauseTimer = Finite(m_fBurstPauseTimer, 0.0f);
    m_fLastRocketTime = Finite(m_fLastRocketTime, 0.0f);
    m_fAimTime = Finite(m_fAimTime, 0.0f);
    // The single reads above are mostly not tested; a failure among them shows here.
    return xIn.IsOk();
}

void ZT_Behaviour_BTA_FireWeapon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Behaviour_BTA_FireWeapon_Local;
    // Read once, so both relative times below refer to the same moment.
    float const fNow = Now();
    WriteActionRecord(rxStream, kuVersion);
    // The order and types are those the reader expects from the newest version; a change here
    // needs a new version and a matching branch there.
    rxStream << m_uTargetGuid << m_bReloadLowered << m_bAimMoveActive << m_bForceAimMove << m_bWeaponInUse << m_bEndUseRequested
             << m_fBurstPauseTimer << m_fAimStartFactor << m_bFiringRequested << m_bAimingRequested << m_bRelaxedAim
             << m_bFireOnTheMove << m_iUpdateState << m_fLastRocketTime
             << (m_fStopAimTime >= kfNever ? kfNever : m_fStopAimTime - fNow) << m_fAimTime << m_xLastThreatPosition.x
             << m_xLastThreatPosition.y << m_xLastThreatPosition.z << fNow - m_fHoldOffUntil;
}
