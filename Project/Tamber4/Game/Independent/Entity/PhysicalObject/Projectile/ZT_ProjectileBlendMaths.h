#pragma once
// The client projectile's orientation blend, in the cheapest forms that give
// the blend what it needs. Its cost is its chain of dependent operations
// (roots, divisions, polynomials), so each form shortens that chain.
//
//   ScaledQuatFromRotation
//       the trace method of Tolva_Quat(const Tolva_Matrix_3x3&) as a scaled
//       quaternion (sums and differences of elements and the square of the
//       largest component: no root or division) and the reciprocal of its
//       scale, which is worked out beside the slerp's dot product; not
//       normalised, as the blend normalises its result.
//   Slerp
//       Tolva_Quat::Slerp's weights and thresholds toward a scaled
//       quaternion (the reciprocal scale folded into the dot product and the
//       weight), without the common 1 / sin(theta): the weighted sum is
//       normalised, so a common positive factor changes only the last bits.
//       theta = acos(c) with c in [0, 0.99945): the clamp to [-1, 1] is
//       never needed there. It writes the normalised quaternion and its
//       matrix; the matrix is made from the sum itself with 2 / |sum|^2
//       (Tolva_Quat::ToScaledMatrix), so it does not wait for the root. A
//       zero sum stays zero and draws no rotation, as Normalise and ToMatrix
//       leave it.
//   ArcCosine, Sine
//       the slerp's acos on [0, 1] and sin on [-pi/2, pi/2] (every angle of
//       a blend with t in [0, 1]) as polynomials, within 3e-7 of the exact
//       values; Sine leaves other angles to the library.
//
// The drawn orientation agrees with the engine's shared conversion and slerp
// to within a few units in the last place; only a blending client projectile
// uses these, so nothing the engine shares changes.
//
// Threads: no shared state.
#include "Tolva/Independent/Core/Tolva_Quat.h"

namespace ZT_ProjectileBlendMaths
{
// A rotation's quaternion as xScaled * fInvScale.
struct ScaledQuat
{
    Tolva_Quat xScaled;
    float fInvScale;
};

inline ScaledQuat ScaledQuatFromRotation(Tolva_Matrix_3x3 const& rxRotation)
{
    // With the largest of 4w^2, 4x^2, 4y^2, 4z^2 (D), scaling by 4 times
    // that component leaves sums and differences of elements and D itself:
    // no root or division waits for the others.
    float const* const m = rxRotation.m;
    float const fTrace = m[0] + m[4] + m[8];
    if (fTrace > 0.0f)
    {
        float const fD = fTrace + 1.0f; // 4w^2
        return {{m[7] - m[5], m[2] - m[6], m[3] - m[1], fD}, 0.5f / __builtin_sqrtf(fD)};
    }
    if (m[0] > m[4] && m[0] > m[8])
    {
        float const fD = 1.0f + m[0] - m[4] - m[8]; // 4x^2
        return {{fD, m[1] + m[3], m[2] + m[6], m[7] - m[5]}, 0.5f / __builtin_sqrtf(fD)};
    }
    if (m[4] > m[8])
    {
        float const fD = 1.0f + m[4] - m[0] - m[8]; // 4y^2
        return {{m[1] + m[3], fD, m[5] + m[7], m[2] - m[6]}, 0.5f / __builtin_sqrtf(fD)};
    }
    float const fD = 1.0f + m[8] - m[0] - m[4]; // 4z^2
    return {{m[2] + m[6], m[5] + m[7], fD, m[3] - m[1]}, 0.5f / __builtin_sqrtf(fD)};
}

// The polynomials are summed in pairs (Estrin's scheme) rather than one term
// after another: the blend's chain of dependent operations is its cost.

// acos of x in [0, 1]: sqrt(1 - x) times a polynomial of degree 7.
inline float ArcCosine(float fX)
{
    float const fX2 = fX * fX;
    float const fLow = (1.5707963050f - 0.2145988016f * fX) + fX2 * (0.0889789874f - 0.0501743046f * fX);
    float const fHigh = (0.0308918810f - 0.0170881256f * fX) + fX2 * (0.0066700901f - 0.0012624911f * fX);
    return __builtin_sqrtf(1.0f - fX) * (fLow + (fX2 * fX2) * fHigh);
}

// sin of x in [-pi/2, pi/2] by its series to x^13; the library's elsewhere.
inline float Sine(float fX)
{
    if (!(fX >= -1.5707964f && fX <= 1.5707964f))
        return __builtin_sinf(fX);
    float const fY = fX * fX;
    float const fY2 = fY * fY;
    float const fLow = (1.0f - 1.6666667e-1f * fY) + fY2 * (8.3333333e-3f - 1.9841270e-4f * fY);
    float const fHigh = (2.7557319e-6f - 2.5052108e-8f * fY) + fY2 * 1.6059044e-10f;
    return fX * (fLow + (fY2 * fY2) * fHigh);
}

inline void Slerp(Tolva_Quat const& rxFrom, ScaledQuat const& rxTo, float fT, Tolva_Quat& rxQuat, Tolva_Matrix_3x3& rxMatrix)
{
    constexpr float kfLinearThreshold = 0.99945068359375f;
    float const fDot = rxFrom.Dot(rxTo.xScaled) * rxTo.fInvScale;
    float const fCos = fDot > 0.0f ? fDot : -fDot;
    float fWeightFrom = 1.0f - fT;
    float fWeightTo = fT;
    if (fCos < kfLinearThreshold)
    {
        float const fTheta = ArcCosine(fCos);
        fWeightFrom = Sine(fWeightFrom * fTheta);
        fWeightTo = Sine(fT * fTheta);
    }
    if (fDot <= 0.0f)
        fWeightTo = -fWeightTo;
    Tolva_Quat const xBlend = rxFrom * fWeightFrom + rxTo.xScaled * (fWeightTo * rxTo.fInvScale);
    float const fLengthSqd = xBlend.MagnitudeSqd();
    if (!(fLengthSqd > 0.0f))
    {
        // As Normalise leaves it: zero, drawn as no rotation.
        rxQuat = xBlend;
        xBlend.ToMatrix(rxMatrix);
        return;
    }
    xBlend.ToScaledMatrix(rxMatrix, 2.0f / fLengthSqd);
    rxQuat = xBlend * (1.0f / __builtin_sqrtf(fLengthSqd));
}
} // namespace ZT_ProjectileBlendMaths
