// The birds' per-frame state machine and steering.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace ZT_ClientEntity_Flock_Steering
{
namespace
{
// Tested with exact equality, so it must be assigned as it stands and not reached by counting
// down. PlayTurn, PlayTakeoff and PlayFidget store the same value from their own constant.
constexpr float kfNoTimer = -1.0f;
// A squared length: vectors shorter than about 1e-6 count as having no direction.
constexpr float kfTinySqd = 1e-12f;
// The second value is squared: 64 means 8 units.
constexpr float kfApproachBack = 10.0f, kfApproachFarSqd = 64.0f;
constexpr float kfApproachSpeed = 5.0f, kfFinalSpeed = 4.0f;
constexpr float kfLandingTimer = 15.0f;
// Squared as well: the birds glide or fly above a speed of 3 and turn at or below it.
constexpr float kfFlockingGlideSpeedSqd = 9.0f;

// v turned by fAngle about the unit axis (right-handed).
Tolva_Vector_3 Turned(Tolva_Vector_3 const& v, Tolva_Vector_3 const& rxAxis, float fAngle)
{
    float const fCos = std::cos(fAngle), fSin = std::sin(fAngle);
    // Rodrigues' formula; it holds only for an axis of length one. Turning (0, 0, 1) by a quarter
    // turn about (0, 1, 0) leaves just the cross product, (1, 0, 0).
    return v * fCos + rxAxis.Cross(v) * fSin + rxAxis * (rxAxis.Dot(v) * (1.0f - fCos));
}

// Any unit vector at right angles to the unit v.
Tolva_Vector_3 Perpendicular(Tolva_Vector_3 const& v)
{
    // The helper axis must not be nearly parallel to v, or the cross product would be close to
    // zero and could not be normalised. For v = (0, 1, 0) the x axis is taken, which gives (0, 0,
    // -1).
    Tolva_Vector_3 const xOther = std::fabs(v.y) < 0.9f ? Tolva_Vector_3(0.0f, 1.0f, 0.0f) : Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    return v.Cross(xOther).GetNormalised();
}
} // namespace
} // namespace ZT_ClientEntity_Flock_Steering

// Moves one bird for one frame. The wanted speed is taken at once, but the direction turns towards
// the wanted one by a limited angle. The new velocity is stored and becomes the next frame's
// heading. fMaxY counts only with bLimitHeight; bKeepOrientation moves the bird without turning
// its model.
void ZT_ClientEntity_Flock::ApplyPhysics(unsigned int uBird, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity,
                                         bool bKeepOrientation, bool bLimitHeight, float fMaxY)
{
    using namespace ZT_ClientEntity_Flock_Steering;
    float const fDt = Tolva_Timers::GetGameTime();
    float const fSpeed = rxVelocity.Magnitude();
    // The last velocity gives the heading; a bird that stood still has none, so its forward axis
    // is used.
    Tolva_Vector_3 xHeading = m_axBirdVelocities[uBird].MagnitudeSqd() > kfTinySqd ? m_axBirdVelocities[uBird]
                                                                                    : m_axBirdOrientations[uBird].GetColumn(2);
    Tolva_Vector_3 xVelocity;
    // A zero speed has no direction to turn to: the bird keeps its heading.
    if (fSpeed > 0.0f && std::isfinite(fSpeed))
    {
        Tolva_Vector_3 const xWanted = rxVelocity * (1.0f / fSpeed);
        xHeading = xHeading.MagnitudeSqd() > kfTinySqd ? xHeading.GetNormalised() : xWanted;
        Tolva_Vector_3 const xCross = xHeading.Cross(xWanted);
        float const fSinAngle = xCross.Magnitude();
        // atan2 gives the angle from 0 to pi and, unlike acos, accepts a dot product that rounding
        // has pushed slightly past 1.
        float const fAngle = std::atan2(fSinAngle, xHeading.Dot(xWanted));
        // Parallel and opposite directions both give a cross product near zero. For opposite ones
        // the angle is pi and a turn is still needed, so any axis at right angles to the heading
        // will do.
        Tolva_Vector_3 const xAxis = fSinAngle > 1e-6f ? xCross * (1.0f / fSinAngle) : Perpendicular(xHeading);
        float const fLimit = dbg_fBirdTurnSpeed * fDt;
        // With a limit of 0.1 and an angle of 0.5 the heading turns by 0.1 and the rest is left to
        // later frames. With an angle of 0.05 the wanted direction is taken exactly, so the turn
        // does not overshoot.
        xVelocity = (fAngle <= fLimit ? xWanted : Turned(xHeading, xAxis, fLimit)) * fSpeed;
    }
    m_axBirdVelocities[uBird] = xVelocity;
    // rxPosition may refer to this bird's own entry in m_axBirdPositions, as callers pass it that
    // way; it is read here, before that entry is written below.
    Tolva_Vector_3 xPosition = rxPosition + xVelocity * fDt;
    Tolva_Vector_3 xFacing = xVelocity;
    // With up along -y, a larger y is lower: this is a floor that the bird may not sink through.
    // The facing is levelled so that it does not point into the floor, while the stored velocity
    // keeps its downward part.
    if (bLimitHeight && xPosition.y > fMaxY)
    {
        xPosition.y = fMaxY;
        xFacing.y = 0.0f;
    }
    m_axBirdPositions[uBird] = xPosition;
    if (!bKeepOrientation && xFacing.MagnitudeSqd() > kfTinySqd)
        Tolva_Maths::OrientationFromDirection(m_axBirdOrientations[uBird], xFacing);
}

// Flies the bird round m_xCentre along the tangent, with a pull inwards beyond fOuter and a push
// outwards inside fInner. Height is corrected separately, and ApplyPhysics limits how fast the
// bird can follow the result.
void ZT_ClientEntity_Flock::Circle(unsigned int uBird, float fSpeed, float fOuter, float fInner)
{
    using namespace ZT_ClientEntity_Flock_Steering;
    Tolva_Vector_3 const& rxAt = m_axBirdPositions[uBird];
    Tolva_Vector_3 const xOffset(m_xCentre.x - rxAt.x, 0.0f, m_xCentre.z - rxAt.z);
    float const fDistance = xOffset.Magnitude();
    Tolva_Vector_3 xVelocity;
    if (fDistance > 1e-6f)
    {
        Tolva_Vector_3 const n = xOffset * (1.0f / fDistance);
        // The level direction to the centre turned by a right angle. With the centre towards +x, n
        // is (1, 0, 0) and the bird flies along -z, or along +z when m_bCircleOtherWay is set.
        xVelocity = Tolva_Vector_3(n.z, 0.0f, -n.x) * fSpeed;
        if (m_bCircleOtherWay)
            xVelocity = -xVelocity;
        if (fDistance > fOuter)
            xVelocity = xVelocity + n * (0.5f + Draw() * (m_fCentrePullMaxSpeed - 0.5f));
        else if (fDistance < fInner)
            xVelocity = xVelocity - n * (0.5f + Draw() * (m_fCentrePullMaxSpeed - 0.5f));
    }
    else
    {
        // On the centre itself there is no tangent: fly on along the heading.
        Tolva_Vector_3 xHeading = m_axBirdOrientations[uBird].GetColumn(2);
        xHeading.y = 0.0f;
        if (xHeading.MagnitudeSqd() > kfTinySqd)
            xVelocity = xHeading.GetNormalised() * fSpeed;
    }
    float const fRise = m_xCentre.y - rxAt.y;
    // Steers towards the centre's height at one unit of speed and leaves a band of one unit on
    // either side, so the bird does not hunt up and down around it.
    if (std::fabs(fRise) > 1.0f)
        xVelocity.y += fRise > 0.0f ? 1.0f : -1.0f;
    if (std::fabs(fRise) <= m_fVerticalJitter)
        xVelocity.y += Draw() * 10.0f - 5.0f;
    ApplyPhysics(uBird, rxAt, xVelocity, false, false, 0.0f);
    // The turn clip is left to play out before gliding and flapping begin.
    if (!IsPlayingAnim(uBird, kuTurnController))
        PlayGlide(uBird, Tolva_Timers::GetGameTime());
}

// Steers the bird towards its landing target and returns true once it is close enough, when the
// caller moves it on to BIRD_LANDING_ANIM. A bird without a target entry returns false and is not
// moved.
bool ZT_ClientEntity_Flock::Land(unsigned int uBird)
{
    using namespace ZT_ClientEntity_Flock_Steering;
    if (uBird >= m_axLandingTargets.size())
        return false;
    float const fDt = Tolva_Timers::GetGameTime();
    if (m_afBirdTimers[uBird] != kfNoTimer)
        m_afBirdTimers[uBird] -= fDt;
    Tolva_Vector_3 const& rxTarget = m_axLandingTargets[uBird];
    Tolva_Vector_3 const d = rxTarget - m_axBirdPositions[uBird];
    float const R = m_fLandingRadius, G = m_fLandingGroundRadius;
    float const fDistanceSqd = d.MagnitudeSqd();
    // Either inside the sphere of radius R, or slightly outside it but nearly above the spot. With
    // R = 2 and G = 1, a bird 2 above and 0.5 to the side has a squared distance of 4.25: over 4,
    // but under 8 and within G, so it lands.
    if (fDistanceSqd <= R * R || (fDistanceSqd <= 2.0f * R * R && d.y <= R && d.x * d.x + d.z * d.z <= G * G))
    {
        // UpdateLandingClip goes on through ApplyPhysics, which takes its heading from this
        // velocity, so the clip starts from a level one.
        m_axBirdVelocities[uBird].y = 0.0f;
        // Without a landing clip to start the timer ends once it has run out.
        if (PlayLand(uBird) || m_afBirdTimers[uBird] < 0.0f)
            m_afBirdTimers[uBird] = kfNoTimer;
        return true;
    }
    Tolva_Matrix_3x3 const xSpot = uBird < m_axLandingOrientations.size() ? m_axLandingOrientations[uBird] : Tolva_Matrix_3x3();
    Tolva_Vector_3 xApproach = rxTarget - xSpot.GetColumn(0) * kfApproachBack;
    xApproach.y -= 1.0f;
    bool const bFar = (xApproach - m_axBirdPositions[uBird]).MagnitudeSqd() > kfApproachFarSqd;
    Tolva_Vector_3 const xToward = (bFar ? xApproach : rxTarget) - m_axBirdPositions[uBird];
    float const fLength = xToward.Magnitude();
    // Scales the offset to the chosen speed. A zero offset would divide by zero, so it gives a
    // zero velocity, for which ApplyPhysics keeps the heading.
    Tolva_Vector_3 const xVelocity = fLength > 0.0f ? xToward * ((bFar ? kfApproachSpeed : kfFinalSpeed) / fLength) : Tolva_Vector_3();
    // The floor lies half a landing radius above the target: with R = 2 and a target y of 10 the
    // bird stays at y 9 or less, since up is -y.
    ApplyPhysics(uBird, m_axBirdPositions[uBird], xVelocity, false, true, rxTarget.y - R * 0.5f);
    return false;
}

// Alternates between waiting and fidgeting. A stopped timer means that a fidget was started; when
// that clip has ended a new wait is drawn, and when the wait runs out PlayFidget stops the timer
// again.
void ZT_ClientEntity_Flock::DoIdle(unsigned int uBird)
{
    float& rfTimer = m_afBirdTimers[uBird];
    if (rfTimer == ZT_ClientEntity_Flock_Steering::kfNoTimer)
    {
        if (!IsPlayingAnim(uBird, kuFidgetController))
            rfTimer = 1.2f + 0.8f * Draw();
        return;
    }
    // Without the idle clip the fidget timer waits.
    Tolva_Animation const* const pxAnimation = GetBirdAnimation(uBird);
    if (!pxAnimation || !pxAnimation->GetControllerData().FindController(kuIdleController))
        return;
    rfTimer -= Tolva_Timers::GetGameTime();
    if (rfTimer < 0.0f)
        PlayFidget(uBird);
}

// Alternates flapping and gliding on the bird's timer. While the timer runs the bird flaps; when
// it runs out the glide starts and the timer is stopped. Once the glide has ended, a new flapping
// time is drawn: a draw of 0.5 gives 0.2 + 2.4 = 2.6.
void ZT_ClientEntity_Flock::PlayGlide(unsigned int uBird, float fDt)
{
    float& rfTimer = m_afBirdTimers[uBird];
    if (rfTimer == ZT_ClientEntity_Flock_Steering::kfNoTimer)
    {
        if (!IsPlayingAnim(uBird, kuGlideController))
            rfTimer = 0.2f + 4.8f * Draw();
        return;
    }
    rfTimer -= fDt;
    if (rfTimer > 0.0f)
    {
        PlayFlap(uBird);
        return;
    }
    Tolva_Animation const* const pxAnimation = GetBirdAnimation(uBird);
    // A glide still on the bird is not started a second time.
    if (pxAnimation && pxAnimation->GetControllerData().FindController(kuGlideController))
        return;
    PlayClip(uBird, kuGlideController, ClipFromParameter(kuParamGlide), 11u, 1500,
             new (std::nothrow) Tolva_AnimationBlend_Tween(7u, 0.2f, 0.0f, 1.0f, 0.0f));
    rfTimer = ZT_ClientEntity_Flock_Steering::kfNoTimer;
}

// For the first part of the take-off clip the clip's own motion carries the bird. After that, or
// at once if there is no such clip, a bird in BIRD_TAKEOFF becomes BIRD_FLYING and the fly clip is
// kept going; this method then no longer moves it.
void ZT_ClientEntity_Flock::UpdateTakeoffFlight(unsigned int uBird)
{
    Tolva_Animation const* const pxAnimation = GetBirdAnimation(uBird);
    Tolva_AnimationController_Animation const* const pxTakeoff =
        pxAnimation ? pxAnimation->GetControllerData().FindController(kuTakeoffController) : nullptr;
    Tolva_Vector_3 xVelocity;
    if (pxTakeoff && pxTakeoff->GetParametricTimer() < kfTakeoffCarriedShare && GetRootVelocity(uBird, kuTakeoffController, xVelocity))
    {
        // The orientation is kept, so the climb does not tip the model away from the level pose
        // set by PlayTakeoff.
        ApplyPhysics(uBird, m_axBirdPositions[uBird], xVelocity, true, false, 0.0f);
        return;
    }
    if (m_auBirdStates[uBird] == ZT_FlockData::BIRD_TAKEOFF)
        m_auBirdStates[uBird] = ZT_FlockData::BIRD_FLYING;
    PlayFly(uBird);
}

void ZT_ClientEntity_Flock::UpdateLandingClip(unsigned int uBird, float fDt)
{
    Tolva_Vector_3 xVelocity;
    // The clip has finished, or it never started: either way the bird comes to rest, so a
    // blueprint without a landing clip still reaches BIRD_IDLE.
    if (!GetRootVelocity(uBird, kuLandController, xVelocity))
    {
        m_axBirdVelocities[uBird] = Tolva_Vector_3();
        m_auBirdStates[uBird] = ZT_FlockData::BIRD_IDLE;
        return;
    }
    ApplyPhysics(uBird, m_axBirdPositions[uBird], xVelocity, false, false, 0.0f);
    if (uBird >= m_axLandingTargets.size())
        return;
    // The clip's last part slides the bird onto its spot.
    Tolva_Vector_3 const xToSpot = m_axLandingTargets[uBird] - m_axBirdPositions[uBird];
    float const fDistanceSqd = xToSpot.MagnitudeSqd();
    if (fDistanceSqd < kfLandingSlideDoneSqd)
        return;
    float const fDistance = std::sqrt(fDistanceSqd);
    // The step is capped at the distance left: with a step of 0.1 and 0.04 to go the bird moves
    // 0.04 and stops on the spot instead of passing it.
    m_axBirdPositions[uBird] = m_axBirdPositions[uBird] + xToSpot * (std::min(kfLandingSlideSpeed * fDt, fDistance) / fDistance);
}

// Runs one bird for a frame according to its own state, which can differ from bird to bird within
// one flock state. The bird's single timer is shared by all these states, so its meaning depends
// on the state that set it.
void ZT_ClientEntity_Flock::UpdateFlight(unsigned int uBird)
{
    using namespace ZT_FlockData;
    float const fDt = Tolva_Timers::GetGameTime();
    switch (m_auBirdStates[uBird])
    {
    case BIRD_IDLE: DoIdle(uBird); break;
    case BIRD_WAITING_TAKEOFF:
        // StartTransition drew this wait separately for each bird, so they do not all leave the
        // ground in the same frame.
        m_afBirdTimers[uBird] -= fDt;
        if (m_afBirdTimers[uBird] < 0.0f)
        {
            m_auBirdStates[uBird] = BIRD_TAKEOFF;
            PlayTakeoff(uBird);
            // Only a request is recorded here; PlayTakeoffSound is what plays the event and sets
            // the played bit.
            if (!(m_ucSoundFlags & kucSoundPlayed))
                m_ucSoundFlags |= kucSoundPending;
        }
        break;
    case BIRD_TAKEOFF:
    case BIRD_FLYING:
    case BIRD_CIRCLING: UpdateTakeoffFlight(uBird); break;
    case BIRD_FLOCKING:
        if (m_axBirdVelocities[uBird].MagnitudeSqd() > ZT_ClientEntity_Flock_Steering::kfFlockingGlideSpeedSqd)
        {
            // Up is -y: a positive y component is a descent.
            if (m_axBirdVelocities[uBird].y > 0.0f)
                PlayGlide(uBird, fDt);
            else
                PlayFly(uBird);
        }
        else if (!IsPlayingAnim(uBird, kuTurnController))
            PlayTurn(uBird);
        break;
    case BIRD_LANDING_ANIM: UpdateLandingClip(uBird, fDt); break;
    case BIRD_APPROACHING:
        if (Land(uBird))
            m_auBirdStates[uBird] = BIRD_LANDING_ANIM;
        else if (uBird >= m_axLandingTargets.size() || m_axLandingTargets[uBird].y - m_axBirdPositions[uBird].y > 3.0f)
            PlayGlide(uBird, fDt);
        else
            PlayFly(uBird);
        break;
    case BIRD_DEAD: m_axBirdVelocities[uBird] = m_axBirdOrientations[uBird].GetColumn(2) * kfGlideSpeed; break;
    default: break;
    }
}

// Runs the frame for the flock's current state and decides which birds reach UpdateFlight. A state
// without a case does nothing.
void ZT_ClientEntity_Flock::UpdateByState(float fDt)
{
    using namespace ZT_FlockData;
    unsigned int const uBirds = GetNumBirds();
    switch (m_iCurrentState)
    {
    case ZT_FLOCK_STATE_RESTING:
        for (unsigned int u = 0; u < uBirds; ++u)
            if (IsLive(u))
            {
                if (m_auBirdStates[u] != BIRD_IDLE)
                    UpdateFlight(u);
                // Tested again, not joined with an else: a bird whose landing clip ended in the
                // call above starts idling in the same frame, and an idle bird does not run DoIdle
                // twice.
                if (m_auBirdStates[u] == BIRD_IDLE)
                    DoIdle(u);
            }
        break;
    case ZT_FLOCK_STATE_FLYING:
        for (unsigned int u = 0; u < uBirds; ++u)
        {
            if (!IsLive(u))
                continue;
            if (m_auBirdStates[u] == BIRD_CIRCLING)
            {
                Circle(u, kfCircleSpeed, kfCircleOuter, kfCircleInner);
                continue;
            }
            // Holds the bird back for a moment before it turns into the circle. With a timer of
            // 0.25 and frames of 0.1, the third frame stops the timer, the fourth starts the turn
            // and the fifth is the first to call Circle.
            if (m_afBirdTimers[u] != ZT_ClientEntity_Flock_Steering::kfNoTimer)
            {
                m_afBirdTimers[u] -= fDt;
                if (m_afBirdTimers[u] <= 0.0f)
                    m_afBirdTimers[u] = ZT_ClientEntity_Flock_Steering::kfNoTimer;
                UpdateFlight(u);
            }
            else
            {
                PlayTurn(u);
                m_auBirdStates[u] = BIRD_CIRCLING;
            }
        }
        break;
    case ZT_FLOCK_STATE_DESCENDING:
        for (unsigned int u = 0; u < uBirds; ++u)
            if (IsLive(u))
            {
                // Set every frame, so the clip follows the bird's velocity whatever state it was
                // in before.
                m_auBirdStates[u] = BIRD_FLOCKING;
                UpdateFlight(u);
            }
        m_xFlock.Update(true, false);
        break;
    case ZT_FLOCK_STATE_ASCENDING:
    case ZT_FLOCK_STATE_LANDING:
        // Dead birds are not filtered out here, which is how UpdateFlight comes to its BIRD_DEAD
        // case.
        for (unsigned int u = 0; u < uBirds; ++u)
            UpdateFlight(u);
        m_xFlock.Update(true, false);
        break;
    default: break;
    }
}

// Prepares the birds for the state about to be entered: timers, bird states and landing spots. It
// leaves m_iCurrentState to the caller.
void ZT_ClientEntity_Flock::StartTransition(int iTo)
{
    using namespace ZT_FlockData;
    unsigned int const uBirds = GetNumBirds();
    switch (iTo)
    {
    case ZT_FLOCK_STATE_ASCENDING:
        // The places the birds leave become the places they land on later, so the lists are
        // rebuilt at each take-off.
        m_axLandingTargets.clear();
        m_axLandingOrientations.clear();
        for (unsigned int u = 0; u < uBirds; ++u)
        {
            // A dead bird keeps a zero entry so the indices stay aligned.
            m_axLandingTargets.push_back(IsLive(u) ? m_axBirdPositions[u] : Tolva_Vector_3());
            m_axLandingOrientations.push_back(m_axBirdOrientations[u]);
            if (!IsLive(u))
                continue;
            m_afBirdTimers[u] = 0.2f * Draw();
            // The fade lasts as long as the wait just drawn, so the fidget is gone by the time the
            // take-off clip starts.
            if (IsPlayingAnim(u, kuFidgetController))
                KillAnim(u, kuFidgetController, m_afBirdTimers[u]);
            m_auBirdStates[u] = BIRD_WAITING_TAKEOFF;
        }
        break;
    case ZT_FLOCK_STATE_FLYING:
        for (unsigned int u = 0; u < uBirds; ++u)
            if (IsLive(u))
                m_afBirdTimers[u] = 0.2f + 0.3f * Draw();
        // Drawn once for the whole flock, so that all birds circle the same way round.
        m_bCircleOtherWay = (m_xRandom.Step() & 2u) != 0;
        break;
    case ZT_FLOCK_STATE_LANDING:
        for (unsigned int u = 0; u < uBirds; ++u)
            if (IsLive(u))
            {
                m_afBirdTimers[u] = ZT_ClientEntity_Flock_Steering::kfLandingTimer;
                m_auBirdStates[u] = BIRD_APPROACHING;
            }
        break;
    case ZT_FLOCK_STATE_RESTING:
        for (unsigned int u = 0; u < uBirds; ++u)
        {
            // This break ends the bird loop, not the switch. Birds still in their landing clip get
            // their zero velocity from UpdateLandingClip.
            if (IsLive(u) && m_auBirdStates[u] != BIRD_IDLE)
                break;
            if (m_auBirdStates[u] == BIRD_IDLE)
                m_axBirdVelocities[u] = Tolva_Vector_3();
        }
        break;
    default: break;
    }
}

// The current state's update runs first and the change follows, so a new state has its first
// update in the next frame. Targets below zero or from ZT_FLOCK_STATE_ALL_DEAD upwards are not
// entered here.
void ZT_ClientEntity_Flock::ThreadsafeUpdate()
{
    UpdateByState(Tolva_Timers::GetGameTime());
    if (m_iTargetState != m_iCurrentState && m_iTargetState >= 0 && m_iTargetState < ZT_FLOCK_STATE_ALL_DEAD)
    {
        StartTransition(m_iTargetState);
        // Making the two states equal ends the request, so StartTransition does not run again next
        // frame and draw the timers anew.
        m_iCurrentState = m_iTargetState;
    }
}
