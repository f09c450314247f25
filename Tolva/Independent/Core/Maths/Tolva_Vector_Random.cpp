/*
 * Draws random directions and vectors about a given vector, all from one shared generator. The
 * vector methods scale what the direction methods return by a random length; adding or reordering
 * draws changes the results that follow.
 */
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

Tolva_Vector_2 Tolva_Vector_2::ChooseRandomDirectionInSegment(float fAngleA, float fAngleB) const
{
    // Too short to have a direction: it is returned as it is, not normalised, and nothing is
    // drawn.
    if (MagnitudeSqd() < 1e-6f)
        return *this;
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    const float fTheta = fAngleB + (fAngleA - fAngleB) * rxRandom.GetUnitFloat();
    const float fCos = std::cos(fTheta);
    // The root gives the sine without its sign; the top bit of the next draw picks the side, so an
    // angle of 0.5 turns by 0.5 either way.
    float fSin = std::sqrt(std::fmax(0.0f, 1.0f - fCos * fCos));
    if (static_cast<int32_t>(rxRandom.Step()) >= 0)
        fSin = -fSin;
    Tolva_Vector_2 v(x * fCos - y * fSin, x * fSin + y * fCos);
    v.Normalise();
    return v;
}

Tolva_Vector_2 Tolva_Vector_2::ChooseRandomVectorInSegment(float fAngleA, float fAngleB, float fLengthA,
                                                           float fLengthB) const
{
    const Tolva_Vector_2 v = ChooseRandomDirectionInSegment(fAngleA, fAngleB);
    return v * (fLengthB + (fLengthA - fLengthB) * Tolva_Random::s_xSharedGenerator.GetUnitFloat());
}

Tolva_Vector_3 Tolva_Vector_3::ChooseRandomDirectionInCone(float fMaxAngle, float fMinAngle) const
{
    const Tolva_Vector_3 d = GetNormalised();
    if (fMaxAngle < fMinAngle)
        return d;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    Tolva_Vector_3 p1;
    // Drops the smallest component of d and swaps the other two with one sign changed, which gives
    // a perpendicular well away from zero length: (0, 0, 1) gives (0, 1, 0).
    if ((ax > ay && ay > az) || (az < ax && ax <= ay))
        p1 = Tolva_Vector_3(d.y, -d.x, 0.0f);
    else if (ax > ay && ay <= az)
        p1 = Tolva_Vector_3(-d.z, 0.0f, d.x);
    else
        p1 = Tolva_Vector_3(0.0f, d.z, -d.y);
    p1.Normalise();
    const Tolva_Vector_3 p2 = d.Cross(p1);
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    const float fPhi = 6.2831855f * rxRandom.GetUnitFloat();
    const float fCosMax = std::cos(fMaxAngle);
    // An even draw of the cosine spreads directions evenly over the sphere: between 0 and a right
    // angle, half of them lie beyond 60 degrees.
    float v = fCosMax + (std::cos(fMinAngle) - fCosMax) * rxRandom.GetUnitFloat();
    v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    return d * v + (p1 * std::cos(fPhi) + p2 * std::sin(fPhi)) * std::sqrt(1.0f - v * v);
}

Tolva_Vector_3 Tolva_Vector_3::ChooseRandomVectorInCone(float fMaxAngle, float fMinAngle, float fLengthA,
                                                        float fLengthB) const
{
    const float fLength = fLengthB + (fLengthA - fLengthB) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    return ChooseRandomDirectionInCone(fMaxAngle, fMinAngle) * fLength;
}
