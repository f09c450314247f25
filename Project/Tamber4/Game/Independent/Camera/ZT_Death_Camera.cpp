/*
 * Moves the view through a queue of phase masks once the followed actor has died.
 * BeginUsingWithActor seeds three interpolators with the current pose and queues the first masks.
 * Each Update refreshes the look direction and the target position, lets the front mask decide
 * which interpolators advance, drops that mask when its kinds are done, and copies the
 * interpolated values into the pose. When the queue runs dry, QueueNextPhases may add a visit to
 * the killer and later the way back, using the focus and killer guids to tell which leg comes
 * next. With nothing queued the interpolators stand still, and so does the camera.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Death_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_Death_Camera_Local
{
namespace
{
// A frame time that is not finite counts as 0: a NaN added to m_fUnseenTime would stay there and
// make each later comparison with the give-up time false.
float FrameTime()
{
    float const f = Tolva_Timers::GetFrameTime();
    return std::isfinite(f) ? f : 0.0f;
}

// The line of sight from rxFrom to rxAim reaches the actor uGuid first.
bool Reaches(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxAim, unsigned int uGuid, bool bForce,
             Tolva_Vector_3& rxDirection)
{
    Tolva_Vector_3 xD = rxAim - rxFrom;
    // Normalise makes xD a unit vector and answers its former length, which then limits the ray.
    float const fDistance = xD.Normalise();
    // An aim point at the camera gives no direction.
    if (!(fDistance > 0.0f))
        return false;
    // bForce skips only the ray test; the zero-length check above still applies.
    bool bSeen = bForce;
    if (!bSeen)
    {
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(rxFrom, xD, ZT_Camera::kuNoGuid, fDistance);
        Tolva_LOS_OutputData xHit;
        xHit.Reset(fDistance);
        Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
        // The hit must be strictly nearer than the aim point, must not be environment and must be
        // this actor. A ray that meets nothing on the way therefore counts as not seen.
        bSeen = xHit.fHitDistance < fDistance && !xHit.ucEnvironmentHit && xHit.uHitGuid == uGuid;
    }
    // rxDirection is written only on success. Update relies on this to keep its last look
    // direction while the actor is hidden.
    if (bSeen)
        rxDirection = xD;
    return bSeen;
}
} // namespace
} // namespace ZT_Death_Camera_Local

void ZT_Death_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    // The base class reads its own parameters first; the height and default field of view used
    // below are not read here.
    ZT_Static_Camera::InitialiseFromBlueprint(rxBP);
    m_fRotateTime = rxBP.GetParameterAsFloat(0x0A85FBE5u, 2.0f);
    m_fMoveTime = rxBP.GetParameterAsFloat(0x13C4BF11u, 2.0f);
    m_fFOVTime = rxBP.GetParameterAsFloat(0xC076B94Fu, 2.0f);
    m_fGiveUpTime = rxBP.GetParameterAsFloat(0x59B2F058u, 2.0f);
    m_fKillerNearDistance = rxBP.GetParameterAsFloat(0xC1B762C1u, 5.0f);
    m_fHoldTime = rxBP.GetParameterAsFloat(0x172FA28Eu, 2.0f);
    m_fKillerHoldTime = rxBP.GetParameterAsFloat(0x50E365AEu, 2.0f);
    // The blueprint gives degrees and the camera works in radians: the default 50 becomes about
    // 0.873.
    m_fKillerFOV = rxBP.GetParameterAsFloat(0x8F78CEB7u, 50.0f) * kfDegreesToRadians;
    // The current id is the fallback, so a blueprint without this hash leaves it as it was. An id
    // of 0 means no effect, which both BeginUsingWithActor and End check.
    m_uEffectID = rxBP.GetParameterAsHash(0x7A1617D9u, m_uEffectID);
    m_fEffectValue = rxBP.GetParameterAsFloat(0x705138B4u, 1.0f);
    m_fEffectFadeIn = rxBP.GetParameterAsFloat(0xE839D6A8u, 1.0f);
    m_fEffectFadeOut = rxBP.GetParameterAsFloat(0x6F20D560u, 1.0f);
}

void ZT_Death_Camera::Reset()
{
    ZT_Static_Camera::Reset();
    m_uFocusGuid = m_uNextFocusGuid = m_uKillerGuid = kuNoGuid;
    m_fHoldTimer = 0.0f;
    m_xInitialHorizontalDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    m_xTargetPosition = Tolva_Vector_3();
    m_xLookDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    m_fUnseenTime = 0.0f;
    m_xPositionLerp.SetValues(Tolva_Vector_3(), Tolva_Vector_3(), 0.0f);
    m_xRotationLerp.SetValues(Tolva_Euler_3(), Tolva_Euler_3(), 0.0f);
    m_xFOVLerp.SetValues(0.0f, 0.0f, 0.0f);
    m_xPhases.clear();
    // End sends the effect value 0 in a co-operative game with an effect id, whether or not the
    // camera was in use.
    End();
}

bool ZT_Death_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    m_uFocusGuid = GetFocusedGuid();
    // Starting from the handler's last pose avoids a jump. Without a handler the camera keeps the
    // pose it has.
    if (m_pxHandler)
    {
        m_xPosition = m_xCollisionPoint = m_pxHandler->GetCameraPosition();
        m_xDirection = m_pxHandler->GetCameraDirection();
        Tolva_Maths::OrientationFromDirection(m_xOrientation, m_xDirection);
    }
    m_xListenerPosition = m_xPosition;
    m_xListenerOrientation = m_xOrientation;
    m_fNearClip = kfNearClip;
    m_xFOVLerp.SetValues(m_fDefaultFOV, m_fDefaultFOV, 0.0f);
    // Start and end are the same point; only the duration matters here. UpdateMovePhase supplies
    // the real target each frame, and the rotation below works the same way.
    m_xPositionLerp.SetValues(m_xPosition, m_xPosition, m_fMoveTime);
    Tolva_Euler_3 const xE = GetCameraEuler();
    m_xRotationLerp.SetValues(xE, xE, m_fRotateTime);
    // One entry with two bits runs both kinds side by side and leaves the queue only when both
    // have finished.
    m_xPhases.assign(1, PHASE_ROTATE | PHASE_MOVE);
    // Where the killer is shown, no hold is queued here; QueueNextPhases adds one after the visit
    // to the killer.
    if (!rxNeighbours.ShowsPlayersKiller())
    {
        m_fHoldTimer = m_fHoldTime;
        m_xPhases.push_back(PHASE_HOLD);
    }
    // The heading is flattened so that the point behind the head does not depend on the pitch. A
    // view straight up or down has no heading, and the previous one stays.
    Tolva_Vector_3 xFlat(m_xDirection.x, 0.0f, m_xDirection.z);
    if (xFlat.Normalise() > 0.0f)
        m_xInitialHorizontalDirection = xFlat;
    m_xTargetPosition = m_xPosition;
    m_xLookDirection = m_xDirection;
    unsigned int const uKiller = rxActor.GetDamageState().uKiller;
    // A killer that can't be found is stored as kuNoGuid, which rules out the killer phases.
    m_uKillerGuid = ZT_ClientEntity_Actor::FindActor(uKiller) ? uKiller : kuNoGuid;
    if (rxNeighbours.IsCoopGame() && m_uEffectID != 0)
        rxNeighbours.SetFSFXValue(m_uEffectID, m_fEffectValue, m_fEffectFadeIn);
    m_bJustBegun = false;
    return true;
}

void ZT_Death_Camera::End()
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    if (rxNeighbours.IsCoopGame() && m_uEffectID != 0)
        rxNeighbours.SetFSFXValue(m_uEffectID, 0.0f, m_fEffectFadeOut);
}

// False means that the actor is gone, and rxOut is then untouched. An actor without the marker
// still answers, with its current position.
bool ZT_Death_Camera::GetHeadPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    if (!pxActor->GetMarkerPosition(kuAimMarker, rxOut))
        rxOut = pxActor->GetCurrentPosition();
    ZT_ClientEntity_Actor::DamageState const& rxDamage = pxActor->GetDamageState();
    // Only the height is replaced: a marker at (3, 40, 7) with a death height of 12 gives (3, 12,
    // 7).
    if (rxDamage.uKillingDamageType == kuDeathHeightDamageType)
        rxOut.y = rxDamage.xDeathPosition.y;
    return true;
}

bool ZT_Death_Camera::GetActorDirection(unsigned int uGuid, Tolva_Vector_3& rxDirection, bool bForce) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // The focused actor is expected to be dead and is exempt from the health check. A killer who
    // dies is refused even with bForce, so the unseen time starts to grow.
    if (!pxActor || (uGuid != GetFocusedGuid() && pxActor->GetHealth() <= 0.0f))
        return false;
    Tolva_Vector_3 xAim;
    if (pxActor->GetMarkerPosition(kuAimMarker, xAim) &&
        ZT_Death_Camera_Local::Reaches(m_xPosition, xAim, uGuid, bForce, rxDirection))
        return true;
    return ZT_Death_Camera_Local::Reaches(m_xPosition, pxActor->GetCurrentPosition(), uGuid, bForce, rxDirection);
}

// Leaves rxTarget alone when the actor is gone, so the camera keeps its last target.
void ZT_Death_Camera::GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxTarget) const
{
    Tolva_Vector_3 xHead;
    if (!GetHeadPosition(uGuid, xHead))
        return;
    Tolva_Matrix_3x3 xM;
    Tolva_Maths::OrientationFromDirection(xM, m_xInitialHorizontalDirection);
    Tolva_Vector_3 const xSecond(xM(0, 1), xM(1, 1), xM(2, 1));
    Tolva_Vector_3 const xThird(xM(0, 2), xM(1, 2), xM(2, 2));
    // Subtracting the second axis raises the point and subtracting the third sets it 1 m back.
    // With axes (0, 1, 0) and (0, 0, 1), a head at (10, 5, 20) and a height of 2 give (10, 3, 19).
    rxTarget = xHead - xSecond * m_fHeightAboveActor - xThird;
}

Tolva_Euler_3 ZT_Death_Camera::LookEuler() const
{
    Tolva_Matrix_3x3 xM;
    Tolva_Maths::OrientationFromDirection(xM, m_xLookDirection);
    return EulerOf(xM);
}

void ZT_Death_Camera::Update()
{
    float const fDt = ZT_Death_Camera_Local::FrameTime();
    // While the killer is in focus, walls don't hide him; only a missing or dead killer, or one
    // exactly at the camera, adds unseen time.
    bool const bForce = m_uKillerGuid != kuNoGuid && m_uFocusGuid == m_uKillerGuid;
    if (GetActorDirection(m_uFocusGuid, m_xLookDirection, bForce))
        m_fUnseenTime = 0.0f;
    else
        m_fUnseenTime += fDt;
    // The target follows the dead actor even while the focus is on the killer: the camera turns to
    // the killer but does not travel to him.
    GetActorPosition(GetOwnerGuid(), m_xTargetPosition);
    if (!m_xPhases.empty())
    {
        // Every kind advances each frame; the entry ends when all are done.
        bool bDone = UpdatePhase(PHASE_ROTATE, fDt);
        // The call stands left of && so that it runs even when an earlier kind is unfinished.
        bDone = UpdatePhase(PHASE_MOVE, fDt) && bDone;
        bDone = UpdatePhase(PHASE_FOV, fDt) && bDone;
        // The switch comes after the rotate step, so that step still used the old focus. An entry
        // with only this bit is finished in the same frame.
        if (m_xPhases.front() & PHASE_SWITCH_FOCUS)
        {
            m_uFocusGuid = m_uNextFocusGuid;
            m_uNextFocusGuid = kuNoGuid;
        }
        bDone = UpdatePhase(PHASE_HOLD, fDt) && bDone;
        if (bDone)
            m_xPhases.pop_front();
    }
    // Phases queued here first run in the next frame.
    if (m_xPhases.empty())
        QueueNextPhases();
    m_xPosition = m_xPositionLerp.GetCurrentValue();
    m_xOrientation = ZT_Game_Camera::OrientationFromEuler(m_xRotationLerp.GetCurrentValue());
    m_xDirection = Tolva_Vector_3(m_xOrientation(0, 2), m_xOrientation(1, 2), m_xOrientation(2, 2));
    m_xListenerPosition = m_xPosition;
    m_xListenerOrientation = m_xOrientation;
    m_fFOV = m_xFOVLerp.GetCurrentValue();
}

// The first call with a shown killer queues switch, rotate and field of view. The next finds the
// focus on the killer and queues hold, an optional field of view, switch and rotate. After that
// the killer guid is cleared and nothing more is added.
void ZT_Death_Camera::QueueNextPhases()
{
    if (m_uKillerGuid != kuNoGuid && m_uFocusGuid == m_uKillerGuid)
    {
        // Back from the killer to the dead actor.
        m_uKillerGuid = kuNoGuid;
        // The hold still looks at the killer, but with his guid cleared bForce is off, so losing
        // sight of him can now end it early.
        m_fHoldTimer = m_fKillerHoldTime;
        m_xPhases.push_back(PHASE_HOLD);
        // UpdateFOVPhase may already have turned the zoom back, and then no further phase is
        // needed.
        if (m_xFOVLerp.GetTargetValue() != m_fDefaultFOV)
        {
            m_xFOVLerp.SetTargetValue(m_fDefaultFOV, m_fFOVTime);
            m_xPhases.push_back(PHASE_FOV);
        }
        m_uNextFocusGuid = GetFocusedGuid();
        m_xPhases.push_back(PHASE_SWITCH_FOCUS);
        // The time matters more than the angles here, since UpdateRotatePhase renews the target on
        // each active frame.
        m_xRotationLerp.SetTargetValue(LookEuler(), m_fRotateTime);
        m_xPhases.push_back(PHASE_ROTATE);
    }
    else if (m_uKillerGuid != kuNoGuid && ZT_Camera_Neighbours::Get().ShowsPlayersKiller())
    {
        // Forced, so it fails only when the killer is gone, dead or at the camera. He is then
        // forgotten and the sequence ends.
        if (GetActorDirection(m_uKillerGuid, m_xLookDirection, true))
        {
            m_uNextFocusGuid = m_uKillerGuid;
            m_xPhases.push_back(PHASE_SWITCH_FOCUS);
            m_xRotationLerp.SetTargetValue(LookEuler(), m_fRotateTime);
            m_xPhases.push_back(PHASE_ROTATE);
            m_xFOVLerp.SetTargetValue(m_fKillerFOV, m_fFOVTime);
            m_xPhases.push_back(PHASE_FOV);
        }
        else
            m_uKillerGuid = kuNoGuid;
    }
}

bool ZT_Death_Camera::UpdatePhase(unsigned int uKind, float fDt)
{
    // front() on an empty deque is undefined.
    if (m_xPhases.empty())
        return true;
    // Inactive rotate and move kinds are still called, because they keep their interpolators on
    // the moving target.
    bool const bActive = (m_xPhases.front() & uKind) != 0;
    switch (uKind)
    {
    case PHASE_ROTATE:
        return UpdateRotatePhase(bActive, fDt);
    case PHASE_MOVE:
        return UpdateMovePhase(bActive, fDt);
    case PHASE_FOV:
        return UpdateFOVPhase(bActive, fDt);
    case PHASE_SWITCH_FOCUS:
        if (bActive)
        {
            m_uFocusGuid = m_uNextFocusGuid;
            m_uNextFocusGuid = kuNoGuid;
        }
        return true;
    case PHASE_HOLD:
        if (!bActive)
            return true;
        m_fHoldTimer -= fDt;
        // Ends when the timer runs out or the focus has been unseen long enough. Unseen time from
        // earlier phases counts: 1.5 s hidden before the hold leaves 0.5 s of a give-up time of 2.
        return m_fHoldTimer > 0.0f ? m_fUnseenTime >= m_fGiveUpTime : true;
    default:
        return true;
    }
}

bool ZT_Death_Camera::UpdateRotatePhase(bool bActive, float fDt)
{
    Tolva_Euler_3 const xE = LookEuler();
    if (!bActive)
    {
        // Snaps to the look angles but keeps the remaining time, so a duration set by
        // QueueNextPhases survives the entries ahead of the rotation.
        float const fLeft = m_xRotationLerp.TimeLeft();
        m_xRotationLerp.SetValues(xE, xE, fLeft);
        return true;
    }
    m_xRotationLerp.SetTargetValue(xE);
    // A killer lost for too long ends the turn at once, wherever it has got to.
    if (m_uKillerGuid != kuNoGuid && m_uFocusGuid == m_uKillerGuid && m_fUnseenTime >= m_fGiveUpTime)
        return true;
    m_xRotationLerp.UpdateTimer(fDt);
    m_xRotationLerp.Update();
    return !m_xRotationLerp.IsRunning();
}

bool ZT_Death_Camera::UpdateMovePhase(bool bActive, float fDt)
{
    if (!bActive)
    {
        float const fLeft = m_xPositionLerp.TimeLeft();
        m_xPositionLerp.SetValues(m_xTargetPosition, m_xTargetPosition, fLeft);
        return true;
    }
    m_xPositionLerp.SetTargetValue(m_xTargetPosition);
    Tolva_Vector_3 xHead;
    if (GetHeadPosition(GetOwnerGuid(), xHead))
    {
        Tolva_Vector_3 const xCurrent = m_xPositionLerp.GetCurrentValue();
        Tolva_Vector_3 xN = m_xTargetPosition - xCurrent;
        float const fLength = xN.Normalise();
        // Hurry while the head is ahead of the camera along its path (no
        // path: no step).
        if (fLength > 0.0f)
        {
            float const fAhead = (xHead - xCurrent).Dot(xN);
            // Spends extra time in proportion to the head's lead: with a path of 4 m, the head 1 m
            // ahead and 2 s left, 0.5 s is added to this frame's step.
            if (fAhead > 0.0f)
                m_xPositionLerp.UpdateTimer(fAhead / fLength * m_xPositionLerp.TimeLeft());
        }
    }
    m_xPositionLerp.UpdateTimer(fDt);
    m_xPositionLerp.Update();
    return !m_xPositionLerp.IsRunning();
}

bool ZT_Death_Camera::UpdateFOVPhase(bool bActive, float fDt)
{
    if (!bActive)
        return true;
    if (m_uKillerGuid != kuNoGuid && m_uFocusGuid == m_uKillerGuid)
    {
        ZT_ClientEntity_Actor const* const pxKiller = ZT_ClientEntity_Actor::FindActor(m_uKillerGuid);
        // A missing killer gives distance 0, which counts as near and sends the zoom back.
        float const fDistance = pxKiller ? (pxKiller->GetCurrentPosition() - m_xPosition).Magnitude() : 0.0f;
        if (m_xFOVLerp.GetTargetValue() != m_fDefaultFOV &&
            (fDistance <= m_fKillerNearDistance || m_fUnseenTime >= m_fGiveUpTime))
        {
            float const fSpent = m_xFOVLerp.GetElapsed();
            // Widening takes as long as the narrowing had run: turned round after 0.5 s, it needs
            // 0.5 s. The target is then the default, so this happens once.
            m_xFOVLerp.SetValues(m_xFOVLerp.GetCurrentValue(), m_fDefaultFOV, fSpent);
        }
    }
    m_xFOVLerp.UpdateTimer(fDt);
    m_xFOVLerp.Update();
    return !m_xFOVLerp.IsRunning();
}
