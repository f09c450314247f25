#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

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
    return xInverseInertia * xArm.Cross(xVelocity) * fMass;
}
