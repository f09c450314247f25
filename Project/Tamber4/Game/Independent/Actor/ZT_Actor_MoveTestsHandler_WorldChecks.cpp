// The move-tests handler's world checks: a turret the actor can walk up to
// and mount, and whether a carried body can be dropped or only thrown.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <algorithm>
#include <cmath>

typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes ProbeSet;

namespace ZT_Actor_MoveTestsHandler_WorldChecks_Local
{
// Used twice over: the mount point lies this far along the turret's forward axis, and the walk
// sweep stops this far short of that point.
constexpr float kfMountDistance = 0.59f;
}  // namespace ZT_Actor_MoveTestsHandler_WorldChecks_Local

unsigned int Handler::CheckTurret(TurretCandidate const* pxTurrets, int iCount)
{
    using namespace ZT_Actor_MoveTestsHandler_WorldChecks_Local;
    ProbeSet const& rxProbes = ProbeSet::Get();
    // 999 means no turret. The loop ends at the first turret that passes every test, so the order
    // of the array decides, not the distance.
    unsigned int uMount = 999;
    ProbeSet::Box xStanding;
    bool const bBox = rxProbes.GetBox(kuPlayerStandingBox, xStanding);
    xStanding.xMax.y -= s_xTuning.fAllowanceFromMetric;   // its bottom raised
    Tolva_Vector_3 const& rxActor = m_xFrame.xPosition;
    for (int i = 0; bBox && pxTurrets && i < iCount && uMount == 999; ++i)
    {
        TurretCandidate const& rxTurret = pxTurrets[i];
        if (!rxTurret.bHasHitPoints || rxTurret.bHasUser)
            continue;
        Tolva_Vector_3 const xForward = rxTurret.xOrientation.GetColumn(2);
        Tolva_Vector_3 const xMount = rxTurret.xPosition + xForward * kfMountDistance;
        Tolva_Vector_3 xToMount = xMount - rxActor;
        float const fDistance = xToMount.Magnitude();
        // The distance is taken to the mount point, not to the turret, so the tuned limit is
        // widened by the same 0.59: a limit of 1.0 accepts up to 1.59.
        if (fDistance > s_xTuning.fTurretMaxDistance + kfMountDistance)
            continue;
        // Its aim, turned about its vertical axis by the animation.
        Tolva_Vector_3 xAxis = rxTurret.xOrientation.GetColumn(1);
        xAxis.Normalise();
        float const fCos = std::cos(rxTurret.fDeviation);
        float const fSin = std::sin(rxTurret.fDeviation);
        // Rodrigues' rotation of the forward vector about the vertical axis. With a deviation of 0
        // the cosine is 1 and the sine 0, which leaves xForward unchanged.
        Tolva_Vector_3 xAim = xForward * fCos + xAxis.Cross(xForward) * fSin + xAxis * (xAxis.Dot(xForward) * (1.0f - fCos));
        xAim.Normalise();
        xToMount.Normalise();
        // The actor has to stand behind the gun, so that walking to the mount point goes roughly
        // along the aim. The negated comparison also rejects a NaN.
        if (!(xToMount.Dot(xAim) > s_xTuning.fCosineTurretBehindAngle))
            continue;
        ProbeSet::Filter xFilter;
        xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
        // Without this the turret's own body could block the path to itself.
        xFilter.iIgnoreHandle = rxTurret.iBodyHandle;
        xFilter.bActors = true;
        xFilter.bExternal = true;
        xFilter.uGroupsToCollideWith = ~0x20u;
        // xToMount has unit length by now, so this is the sweep's length: 1.5 away sweeps 0.91,
        // while 0.3 away is held at 0.01 so the sweep never has zero length.
        float const fWalk = std::max(fDistance - kfMountDistance, 0.01f);
        ProbeSet::Hit const xHit = rxProbes.Sweep(xStanding, rxTurret.xOrientation, rxActor, xToMount * fWalk, xFilter);
        if (xHit.bHit)
            continue;
        Slot& rxSlot = m_axSlots[ACTIVATION_CONTEXT];
        rxSlot.eMove = MOVE_MOUNT;
        // Steps back from the mount point along the turned aim. With no deviation and a unit
        // forward axis both offsets cancel and this is the turret's own position.
        rxSlot.xPosition = xMount - xAim * kfMountDistance;
        rxSlot.xDirection = xAim;
        rxSlot.uTargetGuid = rxTurret.uGuid;
        uMount = rxTurret.uGuid;
    }
    // Set whether or not a turret was found: it records that the check ran, not that it succeeded.
    m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags | kuCheckTurretDone);
    // The owner is told about 999 as well, which replaces a turret reported by an earlier call.
    if (m_pxOwner)
        m_pxOwner->SetTurretToMount(uMount);
    return uMount;
}

bool Handler::CheckDropBody(BodyFacts const& rxFacts)
{
    ProbeSet const& rxProbes = ProbeSet::Get();
    ProbeSet::Box xBox;
    if (rxFacts.uCarriedGuid == 999 || rxFacts.bSequenceActive || !rxProbes.GetBox(kuDropBodyBox, xBox))
        return false;
    // The throw is filled in before the space test, so a body that has no room to be dropped can
    // still be thrown.
    Slot& rxThrow = m_axSlots[ACTIVATION_BODY_THROW];
    rxThrow = Slot();
    rxThrow.eMove = MOVE_THROW_BODY;
    rxThrow.xPosition = m_xFrame.xPosition;
    rxThrow.xDirection = m_xProbeOrientation.GetColumn(2);
    rxThrow.uTargetGuid = rxFacts.uCarriedGuid;
    ProbeSet::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bActors = true;
    if (!rxProbes.IsBoxFree(xBox, m_xProbeOrientation, m_xFrame.xPosition, xFilter))
        return false;
    Slot& rxDrop = m_axSlots[ACTIVATION_BODY];
    // The drop shares the throw's position, direction and target; just the move differs. It is
    // stored even when the control is held, which affects the return value alone.
    rxDrop = rxThrow;
    rxDrop.eMove = MOVE_DROP_BODY;
    return !rxFacts.bBodyControlHeld;
}
