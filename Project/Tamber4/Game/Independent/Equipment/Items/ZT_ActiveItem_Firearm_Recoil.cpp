/*
 * Turns shots and breathing into movement of the view, by two paths that depend on whether the
 * item is zoomed through an optic. An unscoped shot stores a direction, an amount and a time;
 * UpdateRecoil feeds them into the view over the next frames, may follow with a reversed kick, and
 * then eases the view back while the owner aims down the sights. A scoped shot just adds to
 * m_fScopeKick, which UpdateWobble turns into the velocity of a damped spring laid over the sway.
 * The view is changed by differences, so it has to carry over from one call to the next.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_ActiveItem_Firearm_RecoilLocal
{
using F = ZT_ActiveType_Firearm;
constexpr unsigned int kuYaw = 0;
constexpr unsigned int kuPitch = 1;
constexpr unsigned int kuAimingDownSights = 2;
constexpr float kfPi = 3.14159265358979f;
// The scoped recoil settles this long after the last zoomed update.
constexpr float kfSwayResetTime = 1.0f;
// The return left at which the bounce curve starts to fade it in.
constexpr float kfBounceReturn = 0.1f;
// The fade is complete this far below kfBounceReturn, at a return of 0.06.
constexpr float kfBounceFade = 0.04f;
constexpr float kfMinBreathRecovery = 0.1f;

// Uniform between two limits: the lower one when they are equal, 0 when the
// upper one is not positive or below the lower one.
static float DrawLimits(Tolva_RandomGenerator& rxGenerator, float fLow, float fHigh)
{
    // Written as a negated comparison so that a NaN upper limit also gives 0.
    if (!(fHigh > 0.0f) || fHigh < fLow)
        return 0.0f;
    if (fHigh == fLow)
        return fLow;
    return fLow + (fHigh - fLow) * rxGenerator.GetUnitFloat();
}

// Uniform between two values given in either order.
static float DrawBetween(Tolva_RandomGenerator& rxGenerator, float fA, float fB)
{
    return std::min(fA, fB) + std::fabs(fB - fA) * rxGenerator.GetUnitFloat();
}

static float RandomSign(Tolva_RandomGenerator& rxGenerator) { return (rxGenerator.Step() & 0x80000000u) ? -1.0f : 1.0f; }

static float Finite(float fValue) { return std::isfinite(fValue) ? fValue : 0.0f; }
} // namespace ZT_ActiveItem_Firearm_RecoilLocal

void ZT_ActiveItem_Firearm::ProcessRecoilShot()
{
    using namespace ZT_ActiveItem_Firearm_RecoilLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    ZT_ActiveType const* pxActive = m_rxItem.CurrentActiveType();
    if (!pxType || !pxActive)
        return;
    if (pxActive->GetOptical() && m_rxItem.IsZoomed())
    {
        // Kicks add up here until UpdateWobble spends them, so two shots between updates act as
        // one summed kick.
        m_fScopeKick += DrawBetween(m_xGenerator, pxType->Get(F::F_SCOPE_KICK_MIN), pxType->Get(F::F_SCOPE_KICK_MAX));
        return;
    }
    m_fRecoilDuration = std::max(pxType->Get(F::F_RECOIL_TIME), 0.0f);
    // A new shot replaces a kick still running, along with the turn it had not yet made.
    // m_fRecoilReturn is kept, so the climb of several shots adds up.
    m_fRecoilTimeLeft = m_fRecoilDuration;
    m_fRecoilTurnLimit = pxType->Get(F::F_RECOIL_E);
    m_bRecoilBounced = false;
    m_bRecoilActive = true;
    float const fYaw =
        DrawLimits(m_xGenerator, pxType->Get(F::F_RECOIL_PAIR_A_LOW), pxType->Get(F::F_RECOIL_PAIR_A_HIGH)) * RandomSign(m_xGenerator);
    float const fPitch = DrawLimits(m_xGenerator, pxType->Get(F::F_RECOIL_PAIR_B_LOW), pxType->Get(F::F_RECOIL_PAIR_B_HIGH));
    // The draws are split into a unit direction and a size in hundredths: a yaw of 3 and a pitch
    // of 4 have length 5, direction 0.6 and 0.8, and amount 0.05. Two zero draws leave a zero
    // direction instead of dividing by zero.
    float const fLength = std::sqrt(fYaw * fYaw + fPitch * fPitch);
    m_afRecoilDirection[kuYaw] = fLength > 0.0f ? fYaw / fLength : 0.0f;
    m_afRecoilDirection[kuPitch] = fLength > 0.0f ? fPitch / fLength : 0.0f;
    m_fRecoilAmount = Finite(fLength / 100.0f);
}

void ZT_ActiveItem_Firearm::UpdateRecoil(Tolva_Euler_3& rxView)
{
    using namespace ZT_ActiveItem_Firearm_RecoilLocal;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || !m_rxItem.IsMaster())
        return;
    float const fTime = Tolva_Timers::GetGameTime();
    if (m_bRecoilActive)
    {
        m_fRecoilTimeLeft -= fTime;
        // A kick of no duration turns the view all at once.
        float const fShare = m_fRecoilDuration > 0.0f ? std::clamp(fTime / m_fRecoilDuration, 0.0f, 1.0f) : 1.0f;
        // Each frame turns by its share of the kick's time: an amount of 0.05 over a duration of
        // 0.1 with a frame of 0.02 gives a share of 0.2 and a turn of 0.01.
        float const fTurn = m_fRecoilAmount * fShare;
        rxView.x += m_afRecoilDirection[kuPitch] * fTurn;
        rxView.y += m_afRecoilDirection[kuYaw] * fTurn;
        // Pitch alone is remembered for the return, scaled by a draw between the two sway values,
        // so the view can settle away from where it started. During the bounce the direction is
        // reversed, so the same line works the other way.
        m_fRecoilReturn += m_afRecoilDirection[kuPitch] * fTurn * DrawBetween(m_xGenerator, pxType->Get(F::F_SWAY_A), pxType->Get(F::F_SWAY_C));
        if (m_fRecoilTimeLeft <= 0.0f)
        {
            if (!m_bRecoilBounced && std::max(pxType->Get(F::F_SWAY_B), pxType->Get(F::F_SWAY_D)) > 0.0f)
            {
                m_bRecoilBounced = true;
                m_afRecoilDirection[kuYaw] = -m_afRecoilDirection[kuYaw];
                m_afRecoilDirection[kuPitch] = -m_afRecoilDirection[kuPitch];
                m_fRecoilDuration = m_fRecoilTimeLeft = std::max(pxType->Get(F::F_RECOIL_F), 0.0f);
                // The bounce is sized from the first kick: 0.05 times a draw of 0.5 turns the view
                // back by 0.025.
                m_fRecoilAmount *= DrawBetween(m_xGenerator, pxType->Get(F::F_SWAY_B), pxType->Get(F::F_SWAY_D));
            }
            else
                m_bRecoilActive = false;
        }
        return;
    }
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    float const fReturnTime = pxType->Get(F::F_RECOIL_REST_TIME);
    // The return waits until the kick is over. Outside the sights, or with no rest time, the
    // remainder is dropped and the view stays where the recoil left it.
    if (pxHolder && pxHolder->GetRequestedAimingState() == kuAimingDownSights && fReturnTime > 0.0f)
    {
        // The step is a fraction of what is left, so the return slows as it nears zero: 0.05 with
        // a rest time of 0.5 and a frame of 0.1 steps by 0.01, then by 0.008.
        float const fStep = fTime * m_fRecoilReturn / fReturnTime;
        rxView.x -= fStep;
        m_fRecoilReturn -= fStep;
    }
    else
        m_fRecoilReturn = 0.0f;
}

void ZT_ActiveItem_Firearm::UpdateTurnSize(float fTurn)
{
    // The limit is the one stored by the last unscoped shot, and turns either way are compared by
    // size.
    if (std::fabs(fTurn) > m_fRecoilTurnLimit)
        ResetRecoilRest();
}

float ZT_ActiveItem_Firearm::CurrentRecoilBounce() const
{
    using namespace ZT_ActiveItem_Firearm_RecoilLocal;
    if (!m_rxItem.IsPlayerOwned() || ZT_Game_Core::IsBulletCamActive())
        return 0.0f;
    // fT is 0 at a return of 0.1 or more, 0.5 at 0.08 and 1 from 0.06 down, so a large return is
    // held back and comes in as it shrinks.
    float const fT = std::clamp((kfBounceReturn - m_fRecoilReturn) / kfBounceFade, 0.0f, 1.0f);
    return m_fRecoilReturn * Tolva_Interpolate::GetCurveValue(fT, Tolva_Interpolate::CURVE_EASE_IN_OUT);
}

void ZT_ActiveItem_Firearm::UpdateWobble(Tolva_Euler_3& rxView)
{
    using namespace ZT_ActiveItem_Firearm_RecoilLocal;
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    ZT_ActiveItem_SwayFacts xFacts;
    ZT_ActiveItem_SwayTuning xTuning;
    if (!GetFirearmType() || !pxHolder || !pxHolder->GetOwnerSwayFacts(xFacts) ||
        !ZT_ActiveItem::Neighbours().ScopeSwayTuning(m_rxItem, xTuning))
        return;
    float const fTime = Tolva_Timers::GetGameTime();
    // Holding the breath stops the sway's clock, while the kick spring and the bump run on game
    // time.
    float fSwayTime = xFacts.m_bBreathHeld ? 0.0f : fTime;
    // Breath recovery: the sway runs faster for a while after the breath
    // is let go.
    if (m_fBreathTime > 0.0f)
    {
        // The speed-up falls off in a straight line: with a recovery of 2, a strength of 0.5 and 1
        // left, the sway runs 1.25 times as fast.
        fSwayTime *= 1.0f + (m_fBreathTime / std::max(xTuning.m_fBreathRecovery, kfMinBreathRecovery)) * xTuning.m_fBreathStrength;
        m_fBreathTime = std::max(m_fBreathTime - fTime, 0.0f);
    }
    if (m_bBreathLatch && !xFacts.m_bBreathFlag)
        m_fBreathTime = xTuning.m_fBreathRecovery;
    m_bBreathLatch = xFacts.m_bBreathFlag;
    // The heart rate above resting, in thousandths: 120 against 60 gives 0.06, and a rate below
    // resting gives 0.
    float const fHeart = std::max(0.0f, Finite(xFacts.m_fHeartRate - xFacts.m_fRestingRate)) / 1000.0f;
    if (m_fScopeKick > 0.0f)
    {
        // Cleared before the old offset is subtracted below, so the view keeps what the last kick
        // had added and the new one starts from there.
        m_afScopeRecoilOffset[kuYaw] = m_afScopeRecoilOffset[kuPitch] = 0.0f;
        m_afScopeRecoilVelocity[kuYaw] =
            RandomSign(m_xGenerator) * DrawBetween(m_xGenerator, xTuning.m_afKickYaw[0], xTuning.m_afKickYaw[1]) / 100.0f;
        m_afScopeRecoilVelocity[kuPitch] = m_fScopeKick * (1.0f + fHeart * xTuning.m_fKickHeartRate * xTuning.m_fKickFactor) *
                                           (xFacts.m_bStanding ? 1.0f + xTuning.m_fKickStanding : 1.0f);
        m_fScopeKick = 0.0f;
        m_fBumpDelay = xTuning.m_fBumpDelay;
    }
    m_fSwayWeight = std::min(m_fSwayWeight + fSwayTime, 1.0f);
    // Sway is neither taken out nor put in while the breath is held, so the view stays at the sway
    // it had when the hold began.
    if (!xFacts.m_bBreathHeld)
    {
        rxView.y -= m_afSwayOffset[kuYaw];
        rxView.x -= m_afSwayOffset[kuPitch];
    }
    rxView.y -= m_afScopeRecoilOffset[kuYaw];
    rxView.x -= m_afScopeRecoilOffset[kuPitch];
    // A hit knocks the scope in a random direction.
    if (xFacts.m_fHealth < m_fLastHealth)
    {
        float const fAngle = m_xGenerator.GetUnitFloat() * 2.0f * kfPi;
        float const fSize = DrawBetween(m_xGenerator, xTuning.m_afHit[0], xTuning.m_afHit[1]);
        m_afScopeRecoilVelocity[kuYaw] += std::cos(fAngle) * fSize;
        m_afScopeRecoilVelocity[kuPitch] += std::sin(fAngle) * fSize;
    }
    m_fLastHealth = xFacts.m_fHealth;
    for (unsigned int uAxis = 0; uAxis < 2; ++uAxis)
    {
        // The order makes this a damped spring: move, pull back by the new offset, then damp. A
        // velocity of 1, a frame of 0.02, stiffness 100 and damping 10 give an offset of 0.02 and
        // a velocity of 0.96, then 0.768.
        m_afScopeRecoilOffset[uAxis] += m_afScopeRecoilVelocity[uAxis] * fTime;
        m_afScopeRecoilVelocity[uAxis] -= m_afScopeRecoilOffset[uAxis] * fTime * xTuning.m_fStiffness;
        m_afScopeRecoilVelocity[uAxis] -= m_afScopeRecoilVelocity[uAxis] * fTime * xTuning.m_fDamping;
    }
    // The bump after a scoped shot.
    float fBump = 0.0f;
    m_fBumpScale = 1.0f;
    // The bump starts when the delay runs out inside this block, so a tuned delay of 0 gives no
    // bump.
    if (m_fBumpDelay > 0.0f)
    {
        m_fBumpDelay -= fTime;
        if (m_fBumpDelay <= 0.0f)
            m_fBumpTime = xTuning.m_fBumpDuration;
    }
    if (m_fBumpTime > 0.0f && xTuning.m_fBumpDuration > 0.0f)
    {
        // Half a sine wave: 0 at the start, 1 when half the duration is left, and back toward 0 at
        // the end.
        fBump = std::sin((1.0f - m_fBumpTime / xTuning.m_fBumpDuration) * kfPi);
        m_fBumpScale = xTuning.m_fBumpScale;
        m_fBumpTime = std::max(m_fBumpTime - fTime, 0.0f);
    }
    ZT_ActiveItem_SwayTuning::Axis const* apxAxes[2] = {&xTuning.m_xYaw, &xTuning.m_xPitch};
    for (unsigned int uAxis = 0; uAxis < 2; ++uAxis)
    {
        ZT_ActiveItem_SwayTuning::Axis const& rxAxis = *apxAxes[uAxis];
        float const fStanding = xFacts.m_bStanding ? 1.0f + rxAxis.m_fStanding : 1.0f;
        m_afSwayPhase[uAxis] += fSwayTime * (rxAxis.m_afSpeed[0] + rxAxis.m_afSpeed[1] + fHeart) * fStanding * m_fSwayWeight +
                                fTime * fBump * m_fBumpScale;
        // The base is in hundredths: an amplitude of 1 and a base of 2, with no bump or raised
        // heart rate, sway by at most 0.02 either way.
        m_afSwayOffset[uAxis] = xTuning.m_fAmplitude *
                                (fBump * m_fBumpScale + fHeart * rxAxis.m_fHeartRate + rxAxis.m_fBase / 100.0f) *
                                std::sin(m_afSwayPhase[uAxis]);
    }
    if (!xFacts.m_bBreathHeld)
    {
        rxView.y += m_afSwayOffset[kuYaw];
        rxView.x += m_afSwayOffset[kuPitch];
    }
    rxView.y += m_afScopeRecoilOffset[kuYaw];
    rxView.x += m_afScopeRecoilOffset[kuPitch];
    m_fSwayResetTime = kfSwayResetTime;
}

void ZT_ActiveItem_Firearm::ResetScopeRecoil(Tolva_Euler_3& rxView, bool bResetPhases)
{
    using namespace ZT_ActiveItem_Firearm_RecoilLocal;
    // UpdateWobble sets this timer anew, so a short break in zooming keeps the kick's offset and
    // velocity.
    m_fSwayResetTime -= Tolva_Timers::GetGameTime();
    if (m_fSwayResetTime <= 0.0f)
    {
        m_fBumpTime = m_fBumpDelay = 0.0f;
        m_fBumpScale = 1.0f;
        m_afScopeRecoilVelocity[kuYaw] = m_afScopeRecoilVelocity[kuPitch] = 0.0f;
        m_afScopeRecoilOffset[kuYaw] = m_afScopeRecoilOffset[kuPitch] = 0.0f;
    }
    rxView.y -= m_afSwayOffset[kuYaw];
    rxView.x -= m_afSwayOffset[kuPitch];
    // Zeroed once removed, so a second call does not subtract the same sway again.
    m_afSwayOffset[kuYaw] = m_afSwayOffset[kuPitch] = 0.0f;
    if (bResetPhases)
    {
        m_afSwayPhase[kuYaw] = m_afSwayPhase[kuPitch] = 0.0f;
        m_fSwayWeight = 1.0f;
    }
    m_fScopeKick = 0.0f;
    // With 0 as the last health, the first update after a reset does not take the current health
    // for a hit.
    m_fLastHealth = 0.0f;
}
