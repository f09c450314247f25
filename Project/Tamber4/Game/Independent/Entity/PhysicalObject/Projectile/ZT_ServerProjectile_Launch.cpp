/*
 * Turns a create request or a raw throw payload into one set of launch arguments, and works out
 * the spin of a launched body. FromRequest converts both quaternions, picks the velocity, and then
 * turns the orientations round if the data asks for it. FromThrow checks the whole payload before
 * it writes any of its output. Nothing is kept between calls; the generator given to RandomSpin is
 * the one object that moves on.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>
#include <cstring>

namespace ZT_ServerProjectile_Launch_Local
{
namespace
{
Tolva_Matrix_3x3 Orientation(float const (&afQuat)[4])
{
    Tolva_Matrix_3x3 xOut;
    Tolva_Quat(afQuat[0], afQuat[1], afQuat[2], afQuat[3]).ToMatrix(xOut);
    return xOut;
}

Tolva_Matrix_3x3 Reversed(Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_Matrix_3x3 xOut;
    Tolva_Maths::OrientationFromDirection(xOut, -xOrientation.GetColumn(2));
    return xOut;
}
} // namespace
} // namespace ZT_ServerProjectile_Launch_Local

ZT_ServerProjectile_Launch::Arguments ZT_ServerProjectile_Launch::FromRequest(ZT_Message_CreateGenericProjectile const& rxRequest,
                                                                              ZT_GenericProjectileData const& rxData)
{
    using namespace ZT_ServerProjectile_Launch_Local;
    Arguments xOut;
    xOut.xPosition = rxRequest.m_xPosition;
    xOut.xVisualStartPosition = rxRequest.m_xVisualStartPosition;
    xOut.xOrientation = Orientation(rxRequest.m_afOrientation);
    xOut.xVisualStartOrientation = Orientation(rxRequest.m_afVisualOrientation);
    // This has to come before the reversal: a zero request with a launch speed of 20 flies at 20
    // along the orientation as requested, and after the reversal it would fly the opposite way.
    xOut.xVelocity = Velocity(rxRequest.m_xVelocity, xOut.xOrientation, rxData.m_fLaunchSpeed);
    if (rxData.IsReverseAlignment())
    {
        xOut.xOrientation = Reversed(xOut.xOrientation);
        xOut.xVisualStartOrientation = Reversed(xOut.xVisualStartOrientation);
    }
    xOut.fDamageMultiplier = rxRequest.m_fDamageMultiplier;
    xOut.fClientFuse = ClientFuse(rxRequest.m_bNoClientFuse, rxData.m_fTriggerDelay);
    return xOut;
}

bool ZT_ServerProjectile_Launch::FromThrow(unsigned char const* pucPayload, unsigned int uSize, Arguments& rxOut)
{
    if (!pucPayload || uSize < kuThrowBytes)
        return false;
    // Twelve floats from byte 8 end at 8 + 48 = 56, which is kuThrowBytes, so the size check
    // covers the copy. In order: position 0 to 2, quaternion 3 to 6, velocity 7 to 9, multiplier
    // 10, fuse 11.
    float af[12];
    std::memcpy(af, pucPayload + 8, sizeof(af));
    for (float const f : af)
        if (!std::isfinite(f))
            return false;
    Tolva_Quat xOrientation(af[3], af[4], af[5], af[6]);
    if (!(xOrientation.MagnitudeSqd() > 0.0f))
        return false;
    xOrientation.Normalise();
    rxOut.xPosition = Tolva_Vector_3(af[0], af[1], af[2]);
    xOrientation.ToMatrix(rxOut.xOrientation);
    rxOut.xVisualStartPosition = rxOut.xPosition;
    rxOut.xVisualStartOrientation = rxOut.xOrientation;
    rxOut.xVelocity = Tolva_Vector_3(af[7], af[8], af[9]);
    rxOut.fDamageMultiplier = Tolva_Maths::Clamp(af[10], 0.0f, 1.0f);
    rxOut.fClientFuse = af[11];
    return true;
}

Tolva_Vector_3 ZT_ServerProjectile_Launch::Velocity(Tolva_Vector_3 const& xRequested, Tolva_Matrix_3x3 const& xOrientation,
                                                    float fLaunchSpeed)
{
    if (xRequested.MagnitudeSqd() != 0.0f)
        return xRequested;
    return xOrientation.GetColumn(2) * fLaunchSpeed;
}

Tolva_Vector_3 ZT_ServerProjectile_Launch::RandomSpin(Tolva_RandomGenerator& rxGenerator, Tolva_Vector_3 const& xMin,
                                                      Tolva_Vector_3 const& xMax, Tolva_Vector_3 const& xVelocity)
{
    Tolva_Vector_3 xSpin;
    for (int i = 0; i < 3; ++i)
    {
        // The bounds may come either way round: 3 and -1 draw between -1 and 3. Equal bounds give
        // that value but still use up a draw.
        float const fLow = xMin[i] < xMax[i] ? xMin[i] : xMax[i];
        float const fHigh = xMin[i] < xMax[i] ? xMax[i] : xMin[i];
        xSpin[i] = fLow + rxGenerator.GetUnitFloat() * (fHigh - fLow);
    }
    Tolva_Matrix_3x3 xFacing;
    Tolva_Maths::OrientationFromDirection(xFacing, -xVelocity);
    return xFacing * xSpin;
}

Tolva_Vector_3 ZT_ServerProjectile_Launch::MomentumSpin(Tolva_Matrix_3x3 const& xInverseInertia, Tolva_Vector_3 const& xVelocity,
                                                        float fInverseMass)
{
    float const fMass = fInverseMass > 0.0f ? 1.0f / fInverseMass : 1.0f;
    Tolva_Vector_3 const xArm(0.0f, kfSpinArm, 0.0f);
    // With v = (0, 0, 20) the cross product is (-0.2, 0, 0), and an inverse mass of 0.5 doubles it
    // to -0.4 before the inertia is applied. A purely vertical velocity is parallel to the arm and
    // gives no spin.
    return xInverseInertia * xArm.Cross(xVelocity) * fMass;
}
