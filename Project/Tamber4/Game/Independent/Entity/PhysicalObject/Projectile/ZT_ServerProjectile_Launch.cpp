#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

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
