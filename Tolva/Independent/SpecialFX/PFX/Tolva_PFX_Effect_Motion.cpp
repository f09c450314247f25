/*
 * Moves an array of particles forward by one time step. UpdateParticles scales the step, gathers
 * the arrays and templates into a Tolva_PFX_MotionStep and runs its stages, which change the
 * particles in place. A spline takes over the whole motion. Without one, positions move first, on
 * the velocity left by the last update; the bounce then corrects them, and acceleration, noise,
 * and drag or wind follow. The stages pass results on only through the particles, so their order
 * decides the outcome.
 */
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include <algorithm>

namespace
{
// Each stage is one pass over the array; a flag decides the pass once.
struct Tolva_PFX_MotionStep
{
    // Borrowed, like the other pointers and references here, so a step must not outlive the call
    // that builds it.
    Tolva_PFX_Particle* m_px;
    // Runs parallel to m_px by index. May be null: bounces then still happen but are not counted,
    // so the bounce limit has no effect.
    Tolva_PFX_Particle_Extended* m_pxExtended;
    uint32_t m_uCount;
    Tolva_PFX_Source_Template const& m_rxSource;
    Tolva_PFX_Particle_Template const* m_pxParticle;
    float m_fDt;

    void FollowSpline(Tolva_Spline<Tolva_Vector_3> const& rxSpline) const;
    void Fly() const;
    void Bounce(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxNormal) const;
    void Accelerate(bool bAttract, Tolva_Vector_3 const& rxAttract, Tolva_Matrix_3x3 const& rxOrientation) const;
    void AddNoise(float fNoiseTime) const;
    void Drag(Tolva_Vector_3 const& rxWind, float fSizeScale) const;
};

void Tolva_PFX_MotionStep::FollowSpline(Tolva_Spline<Tolva_Vector_3> const& rxSpline) const
{
    // A step of zero would also make particles seem stuck at the end of the spline in the second
    // mode, and they would be aged out.
    if (!(m_fDt > 0.0f))
        return;
    if (m_rxSource.m_uFlags & Tolva_PFX_SourceFlags::kuSplineByAge)
    {
        // Age is a fraction of life, so it serves as the fraction of the length travelled: age
        // 0.25 on a length of 40 gives distance 10.
        float const fLength = rxSpline.GetNumPoints() >= 2 ? rxSpline.GetLength() : 0.0f;
        for (uint32_t u = 0; u < m_uCount; ++u)
        {
            Tolva_Vector_3 xAt;
            rxSpline.GetPositionFromDistance(m_px[u].m_fAge * fLength, xAt);
            Tolva_Vector_3 const xMove = xAt - m_px[u].m_xPosition;
            // Velocity is an output here, worked back from the move. A tiny step would inflate it,
            // so the old value stays.
            if (xMove.MagnitudeSqd() > 0.0f && m_fDt > 0.001f)
                m_px[u].m_xVelocity = xMove / m_fDt;
            m_px[u].m_xPosition = xAt;
        }
        return;
    }
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        Tolva_PFX_Particle& rx = m_px[u];
        // Age times lifetime turns the fraction back into time lived: speed 4, age 0.5 and
        // lifetime 3 give distance 6.
        float const fLifetime = m_pxParticle ? Tolva_PFX_GetParticleLifetime(m_pxParticle->m_fLifetime, m_pxParticle->m_fRandomExtraLifetime,
                                                                             m_pxParticle->m_uFlags, rx.m_fRandom)
                                             : 0.0f;
        float const fSpeed = rx.m_xVelocity.Magnitude();
        Tolva_Vector_3 xAt;
        rxSpline.GetPositionFromDistance(fSpeed * rx.m_fAge * fLifetime, xAt);
        Tolva_Vector_3 xMove = xAt - rx.m_xPosition;
        if (xMove.MagnitudeSqd() > 0.0f)
        {
            // Only the direction changes. The speed must survive, because the next update
            // multiplies it by the total time lived.
            xMove.Normalise();
            rx.m_xVelocity = xMove * fSpeed;
        }
        else
        {
            // Past the end of the spline: it dies at the next ageing.
            rx.m_fAge = 1.0f;
        }
        rx.m_xPosition = xAt;
    }
}

void Tolva_PFX_MotionStep::Fly() const
{
    // Scales the displacement and not the stored velocity, so the factor does not build up from
    // one update to the next.
    float const fStep =
        m_fDt * ((m_rxSource.m_uFlags & Tolva_PFX_SourceFlags::kuGlobalSpeedScale) ? Tolva_PFX_System::GetGlobalSpeedScale() : 1.0f);
    for (uint32_t u = 0; u < m_uCount; ++u)
        m_px[u].m_xPosition += m_px[u].m_xVelocity * fStep;
}

void Tolva_PFX_MotionStep::Bounce(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxNormal) const
{
    // The cap stops a long step from reversing the slide: friction 50 over a step of 0.1 would
    // otherwise remove five times the speed.
    float const fFriction = std::min(m_fDt * m_rxSource.m_fBounceFriction, 0.99f);
    // Maximum bounces 0 wraps to no limit.
    uint32_t const uLimit = m_rxSource.m_uMaxBounces - 1u;
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        Tolva_PFX_Particle& rx = m_px[u];
        float const d = (rx.m_xPosition - rxPoint).Dot(rxNormal);
        if (!(d < 0.0f))
            continue;
        // Mirrors the particle to the front, given a unit normal: at d = -0.5 it moves 1.0 along
        // the normal and ends 0.5 above the plane.
        rx.m_xPosition -= rxNormal * (2.0f * d);
        float const fNormalSpeed = rx.m_xVelocity.Dot(rxNormal);
        // A particle already leaving is not turned back. With normal speed -4 and restitution 0.5,
        // this adds 6, so it leaves at 2 before friction.
        if (fNormalSpeed < 0.0f)
            rx.m_xVelocity -= rxNormal * (fNormalSpeed * (m_rxSource.m_fBounceRestitution + 1.0f));
        rx.m_xVelocity -= (rx.m_xVelocity - rxNormal * fNormalSpeed) * fFriction;
        if (m_pxExtended)
        {
            Tolva_PFX_Particle_Extended& rxExtended = m_pxExtended[u];
            // Stops at 255, as a wrap to 0 would give the particle a fresh set of bounces.
            if (rxExtended.m_ucBounces != 255)
                ++rxExtended.m_ucBounces;
            // A maximum of 3 gives a limit of 2, so the third bounce ends the particle.
            if (uLimit < rxExtended.m_ucBounces)
                rx.m_fAge = 1.0f;
        }
    }
}

void Tolva_PFX_MotionStep::Accelerate(bool bAttract, Tolva_Vector_3 const& rxAttract, Tolva_Matrix_3x3 const& rxOrientation) const
{
    // Just one kind of acceleration applies: the graph wins over attraction, and attraction over
    // gravity.
    uint32_t const uFlags = m_rxSource.m_uFlags;
    if (uFlags & Tolva_PFX_SourceFlags::kuAccelerationGraph)
    {
        bool const bTurn = !(uFlags & Tolva_PFX_SourceFlags::kuAccelerationInWorld);
        for (uint32_t u = 0; u < m_uCount; ++u)
        {
            Tolva_Vector_3 xA = m_rxSource.m_xAccelerationGraph.GetValueAtTime(m_px[u].m_fAge);
            if (bTurn)
                xA = rxOrientation.Transform(xA);
            m_px[u].m_xVelocity += xA * m_fDt;
        }
    }
    else if (bAttract)
    {
        for (uint32_t u = 0; u < m_uCount; ++u)
        {
            Tolva_Vector_3 const xTo = rxAttract - m_px[u].m_xPosition;
            float const fLength = xTo.Magnitude();
            // Dividing by the length leaves a unit direction, so the pull varies with age and not
            // with distance. A particle exactly on the point has no direction and is skipped.
            if (fLength != 0.0f)
                m_px[u].m_xVelocity +=
                    xTo * (m_rxSource.m_xAccelerationStrengthGraph.GetValueAtTime(m_px[u].m_fAge) * m_fDt / fLength);
        }
    }
    else if (uFlags & Tolva_PFX_SourceFlags::kuGravity)
    {
        // Turns the template's vector so that its +Y follows the current gravity direction. This
        // is the same for the whole array; only the strength varies with age.
        Tolva_Vector_3 const xGravity =
            Tolva_Quat::RotationFromAToB(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_PFX_Effect::GetGravityDirection())
                .Rotate(m_rxSource.m_xGravity);
        for (uint32_t u = 0; u < m_uCount; ++u)
            m_px[u].m_xVelocity += xGravity * (m_fDt * m_rxSource.m_xAccelerationStrengthGraph.GetValueAtTime(m_px[u].m_fAge));
    }
}

void Tolva_PFX_MotionStep::AddNoise(float fNoiseTime) const
{
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        Tolva_Vector_3 xNoise;
        Tolva_PerlinNoise_System::CalculateNoiseVector(m_px[u].m_xPosition * m_rxSource.m_fNoiseFrequency, fNoiseTime, xNoise);
        m_px[u].m_xVelocity += xNoise * (m_rxSource.m_xNoiseStrengthGraph.GetValueAtTime(m_px[u].m_fAge) * m_fDt);
    }
}

void Tolva_PFX_MotionStep::Drag(Tolva_Vector_3 const& rxWind, float fSizeScale) const
{
    uint32_t const uFlags = m_rxSource.m_uFlags;
    // Drag pulls the velocity towards this target. A keep factor of 1 changes nothing, and 0 snaps
    // straight to the target.
    Tolva_Vector_3 const xTarget = (uFlags & Tolva_PFX_SourceFlags::kuWind) ? rxWind * m_rxSource.m_fWindFactor : Tolva_Vector_3();
    if (uFlags & Tolva_PFX_SourceFlags::kuDragBySize)
    {
        if (!m_pxParticle)
            return;
        bool const bScale = (m_pxParticle->m_uFlags & Tolva_PFX_ParticleFlags::kuSizeScale) != 0;
        for (uint32_t u = 0; u < m_uCount; ++u)
        {
            Tolva_Vector_2 xSize = m_pxParticle->m_xSizeGraph.GetValueAtTime(m_px[u].m_fAge);
            if (bScale)
                xSize = xSize * fSizeScale;
            // The mean of width and height scales the drag: a graph value of 1.5 and size (2, 4)
            // give 4.5.
            float const fDrag = m_rxSource.m_xDragGraph.GetValueAtTime(m_px[u].m_fAge) * (xSize.x + xSize.y) * 0.5f;
            float const fKeep = Tolva_PFX_Effect::GetDragRetention(fDrag, m_fDt);
            m_px[u].m_xVelocity = xTarget + (m_px[u].m_xVelocity - xTarget) * fKeep;
        }
    }
    else if (uFlags & Tolva_PFX_SourceFlags::kuDrag)
    {
        bool const bConstant = m_rxSource.m_xDragGraph.IsConstant();
        float const fConstantKeep =
            bConstant ? Tolva_PFX_Effect::GetDragRetention(m_rxSource.m_xDragGraph.GetValueAtTime(0.0f), m_fDt) : 0.0f;
        for (uint32_t u = 0; u < m_uCount; ++u)
        {
            float const fKeep = bConstant ? fConstantKeep
                                          : Tolva_PFX_Effect::GetDragRetention(
                                                m_rxSource.m_xDragGraph.GetValueAtTime(m_px[u].m_fAge), m_fDt);
            m_px[u].m_xVelocity = xTarget + (m_px[u].m_xVelocity - xTarget) * fKeep;
        }
    }
    else if (uFlags & Tolva_PFX_SourceFlags::kuWind)
    {
        // With no drag to pull the velocity towards the wind, the wind shifts positions directly
        // and does not accumulate.
        Tolva_Vector_3 const xMove = xTarget * m_fDt;
        for (uint32_t u = 0; u < m_uCount; ++u)
            m_px[u].m_xPosition += xMove;
    }
}
} // namespace

float Tolva_PFX_Effect::GetLocalTime() const { return m_pxTemplate ? m_fAge * m_pxTemplate->m_fDuration : 0.0f; }

float Tolva_PFX_Effect::GetDragRetention(float fDrag, float fDeltaTime)
{
    // q is the share of velocity kept over a step of 1/30, and q / D adapts it to other steps.
    // Drag 15 gives q = 0.5: a step of 1/30 keeps 0.5, while 1/60 gives D = 0.75 and keeps 0.667.
    // Drag of 30 or more keeps nothing.
    float const q = std::max(1.0f - fDrag / 30.0f, 0.0f);
    float const fStep = 30.0f * fDeltaTime;
    float const D = fStep + q - fStep * q;
    return D > 0.0f ? q / D : 0.0f;
}

void Tolva_PFX_Effect::UpdateParticles(Tolva_PFX_Particle* pxParticles, Tolva_PFX_Particle_Extended* pxExtended, uint32_t uCount,
                                       Tolva_PFX_Source_Template const& rxSource, bool bBounce, Tolva_Vector_3 const& rxPlanePoint,
                                       Tolva_Vector_3 const& rxPlaneNormal, bool bAttract, Tolva_Vector_3 const& rxAttractPoint,
                                       Tolva_Vector_3 const& rxWind, float fSizeScale, float fDeltaTime, float fNoiseTime,
                                       Tolva_PFX_Particle_Template const* pxParticle, Tolva_Matrix_3x3 const& rxOrientation,
                                       Tolva_Spline<Tolva_Vector_3> const* pxSpline)
{
    if (uCount == 0 || !pxParticles || (pxParticle && (pxParticle->m_uFlags & Tolva_PFX_ParticleFlags::kuStatic)))
        return;
    if (rxSource.m_uFlags & Tolva_PFX_SourceFlags::kuTimeScale)
        fDeltaTime *= rxSource.m_fTimeScale;
    Tolva_PFX_MotionStep const xStep{pxParticles, pxExtended, uCount, rxSource, pxParticle, fDeltaTime};
    // The spline sets position and velocity itself, so the other stages would pull particles off
    // it.
    if (pxSpline)
    {
        xStep.FollowSpline(*pxSpline);
        return;
    }
    // Must come before Bounce, which corrects the plane crossings made by this move.
    xStep.Fly();
    if (bBounce)
        xStep.Bounce(rxPlanePoint, rxPlaneNormal);
    xStep.Accelerate(bAttract, rxAttractPoint, rxOrientation);
    if (rxSource.m_uFlags & Tolva_PFX_SourceFlags::kuNoise)
        xStep.AddNoise(fNoiseTime);
    // Comes last so that it also damps what acceleration and noise have just added.
    xStep.Drag(rxWind, fSizeScale);
}
