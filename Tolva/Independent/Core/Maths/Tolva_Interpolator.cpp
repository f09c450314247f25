/*
 * Wraps only the second Euler component: its signed shortest difference feeds both the duration
 * worked out from a speed and the blend itself, while the other two components use plain
 * differences.
 */
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"

float Tolva_Interpolator_WrappedEulerLerp::WrappedDifference(float fFrom, float fTo)
{
    float d = std::fmod(fTo - fFrom, Tolva_Maths::TwoPi);
    // The range is half open, so exactly half a turn becomes -pi. From 3 to -3 the raw -6 becomes
    // about 0.283.
    if (d >= Tolva_Maths::Pi)
        d -= Tolva_Maths::TwoPi;
    else if (d < -Tolva_Maths::Pi)
        d += Tolva_Maths::TwoPi;
    return d;
}

void Tolva_Interpolator_WrappedEulerLerp::SetTargetWithAngularVelocity(const Tolva_Euler_3& target, float fSpeed)
{
    const float d1 = target.x - m_xCurrent.x;
    const float d2 = WrappedDifference(m_xCurrent.y, target.y);
    const float d3 = target.z - m_xCurrent.z;
    SetTargetValue(target, fSpeed > 0.0f ? std::sqrt(d1 * d1 + d2 * d2 + d3 * d3) / fSpeed : 0.0f);
}

Tolva_Euler_3 Tolva_Interpolator_WrappedEulerLerp::Interpolate(const Tolva_Euler_3& a, const Tolva_Euler_3& b, float x)
{
    using Blend = Tolva_Interpolator_Lerp<float>;
    // The target heading moved to within half a turn of the start.
    const float fTargetHeading = a.y + WrappedDifference(a.y, b.y);
    float fHeading = Blend::Interpolate(a.y, fTargetHeading, x);
    fHeading = std::fmod(fHeading + Tolva_Maths::Pi, Tolva_Maths::TwoPi);
    if (fHeading < 0.0f)
        fHeading += Tolva_Maths::TwoPi;
    fHeading -= Tolva_Maths::Pi;
    // Adding a full turn to a tiny negative remainder can round to exactly TwoPi, which would
    // leave the heading at pi, outside the range.
    if (fHeading >= Tolva_Maths::Pi)
        fHeading -= Tolva_Maths::TwoPi;
    return {Blend::Interpolate(a.x, b.x, x), fHeading, Blend::Interpolate(a.z, b.z, x)};
}
