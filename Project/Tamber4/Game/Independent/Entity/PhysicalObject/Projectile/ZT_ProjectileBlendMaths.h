#pragma once
// The client projectile's orientation blend, in the cheapest forms that give
// the blend what it needs.
//
//   QuatFromRotation  the trace method of Tolva_Quat(const Tolva_Matrix_3x3&),
//                     with one reciprocal for the three off-diagonal terms
//                     and no normalisation: the blend normalises its result,
//                     so the replicated quaternion need not be unit itself.
//   Slerp             Tolva_Quat::Slerp's weights and thresholds without the
//                     common 1 / sin(theta): the weighted sum is normalised,
//                     so a common positive factor changes nothing but the
//                     last bits. theta = acos(c) with c in [0, 0.99945): the
//                     clamp to [-1, 1] is never needed there.
//
// Both agree with the engine's shared functions to within a few units in
// the last place; only the drawn orientation of a blending client
// projectile uses them, so nothing the engine shares changes.
//
// Threads: no shared state.
#include "Tolva/Independent/Core/Tolva_Quat.h"

namespace ZT_ProjectileBlendMaths
{
inline Tolva_Quat QuatFromRotation(Tolva_Matrix_3x3 const& rxRotation)
{
    float const* const m = rxRotation.m;
    float const fTrace = m[0] + m[4] + m[8];
    if (fTrace > 0.0f)
    {
        float const fS = __builtin_sqrtf(fTrace + 1.0f) * 2.0f; // 4w
        float const fInv = 1.0f / fS;
        return {(m[7] - m[5]) * fInv, (m[2] - m[6]) * fInv, (m[3] - m[1]) * fInv, 0.25f * fS};
    }
    if (m[0] > m[4] && m[0] > m[8])
    {
        float const fS = __builtin_sqrtf(1.0f + m[0] - m[4] - m[8]) * 2.0f; // 4x
        float const fInv = 1.0f / fS;
        return {0.25f * fS, (m[1] + m[3]) * fInv, (m[2] + m[6]) * fInv, (m[7] - m[5]) * fInv};
    }
    if (m[4] > m[8])
    {
        float const fS = __builtin_sqrtf(1.0f + m[4] - m[0] - m[8]) * 2.0f; // 4y
        float const fInv = 1.0f / fS;
        return {(m[1] + m[3]) * fInv, 0.25f * fS, (m[5] + m[7]) * fInv, (m[2] - m[6]) * fInv};
    }
    float const fS = __builtin_sqrtf(1.0f + m[8] - m[0] - m[4]) * 2.0f; // 4z
    float const fInv = 1.0f / fS;
    return {(m[2] + m[6]) * fInv, (m[5] + m[7]) * fInv, 0.25f * fS, (m[3] - m[1]) * fInv};
}

inline Tolva_Quat Slerp(Tolva_Quat const& rxFrom, Tolva_Quat const& rxTo, float fT)
{
    constexpr float kfLinearThreshold = 0.99945068359375f;
    float const fDot = rxFrom.Dot(rxTo);
    float const fCos = fDot > 0.0f ? fDot : -fDot;
    float fWeightFrom = 1.0f - fT;
    float fWeightTo = fT;
    if (fCos < kfLinearThreshold)
    {
        float const fTheta = __builtin_acosf(fCos);
        fWeightFrom = __builtin_sinf(fWeightFrom * fTheta);
        fWeightTo = __builtin_sinf(fT * fTheta);
    }
    if (fDot <= 0.0f)
        fWeightTo = -fWeightTo;
    Tolva_Quat xBlend = rxFrom * fWeightFrom + rxTo * fWeightTo;
    xBlend.Normalise();
    return xBlend;
}
} // namespace ZT_ProjectileBlendMaths
