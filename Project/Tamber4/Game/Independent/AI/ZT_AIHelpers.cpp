/*
 * Chooses a direction with an open view by casting rays against the static environment. One ray
 * down gives the ground normal, and the tilt that carries up onto it is applied to the flattened
 * preference and to each turned copy of it. Rays from 1.5 above the position then measure how far
 * each candidate can see.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_AIHelpers.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <cmath>

namespace ZT_AIHelpers_Local
{
namespace
{
// The clearance of one probe: the hit distance, or the whole length when
// nothing is hit within it.
float Probe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, unsigned int uIgnore, float fLength,
            Tolva_Vector_3* pxNormal = nullptr)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnore, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    bool const bHit = xHit.fHitDistance < fLength;
    if (pxNormal && bHit && xHit.normal.MagnitudeSqd() > 0.0f)
        *pxNormal = xHit.normal;
    // A clear ray returns exactly fLength, which is how the fan below knows that it can stop.
    return bHit ? std::fmax(0.0f, xHit.fHitDistance) : fLength;
}
} // namespace
} // namespace ZT_AIHelpers_Local

Tolva_Vector_3 ZT_AIHelpers::DetermineAppropriateDirectionWithLOS(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxPreferred,
                                                                 float fMaxDistance, unsigned int uIgnoreGuid)
{
    using namespace ZT_AIHelpers_Local;
    Tolva_Vector_3 const xUp(0.0f, -1.0f, 0.0f);
    Tolva_Vector_3 xNormal = xUp;
    // The ray starts 0.25 above the position and is 1 long, so it finds ground down to 0.75 below
    // it. On a miss xNormal stays up and the tilt does nothing.
    Probe(rxPosition + xUp * 0.25f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), uIgnoreGuid, 1.0f, &xNormal);
    Tolva_Quat const xTilt = Tolva_Quat::ShortestArc(xUp, xNormal.GetNormalised());
    Tolva_Vector_3 xFlat(rxPreferred.x, 0.0f, rxPreferred.z);
    float const fFlatLength = xFlat.Magnitude();
    xFlat = fFlatLength > 0.0f && std::isfinite(fFlatLength) ? xFlat * (1.0f / fFlatLength) : Tolva_Vector_3();
    Tolva_Vector_3 xResult = xTilt.Rotate(xFlat);
    // Written as a negation so that a NaN distance also returns here.
    if (!(fMaxDistance > 0.0f) || xFlat.MagnitudeSqd() == 0.0f)
        return xResult;
    constexpr float kfStep = 0.5235988f;
    constexpr float kfPi = 3.1415927f;
    Tolva_Vector_3 const xEye = rxPosition + xUp * 1.5f;
    Tolva_Vector_3 xCandidate = xResult;
    float fBest = 0.0f;
    float fAngle = 0.0f;
    for (;;)
    {
        float const fClearance = Probe(xEye, xCandidate, uIgnoreGuid, fMaxDistance);
        if (fClearance > fBest)
        {
            fBest = fClearance;
            xResult = xCandidate;
        }
        // The angle swings from side to side, 0, 0.52, -0.52, 1.05, -1.05 radians and so on, so
        // directions near the preference are tried first.
        fAngle = fAngle > 0.0f ? -fAngle : kfStep - fAngle;
        float const fCos = std::cos(fAngle), fSin = std::sin(fAngle);
        xCandidate = xTilt.Rotate(Tolva_Vector_3(xFlat.x * fCos - xFlat.z * fSin, 0.0f, xFlat.x * fSin + xFlat.z * fCos));
        if (!(fAngle < kfPi) || !(fClearance < fMaxDistance))
            break;
    }
    return xResult;
}
