#pragma once
// ZT_VehicleAiming: the unit vectors the vehicle weapon actions aim with.
// A zero-length vector has no unit: the answer is false (and the output
// zero), so a direction of no length never counts as pointing anywhere.
//
// Threads: any (no state).
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace ZT_VehicleAiming
{
inline bool UnitOf(Tolva_Vector_3 const& rxVector, Tolva_Vector_3& rxOut)
{
    float const fLength = rxVector.Magnitude();
    if (!(fLength > 0.0f) || !(fLength < 3.0e38f))
    {
        rxOut = Tolva_Vector_3();
        return false;
    }
    rxOut = rxVector * (1.0f / fLength);
    return true;
}
// The unit of the vector's horizontal part (x and z; y dropped).
inline bool HorizontalUnitOf(Tolva_Vector_3 const& rxVector, Tolva_Vector_3& rxOut)
{
    return UnitOf(Tolva_Vector_3(rxVector.x, 0.0f, rxVector.z), rxOut);
}
// Whether the units of the two directions lie within the squared distance.
inline bool UnitsWithin(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fSquared, bool bHorizontal)
{
    Tolva_Vector_3 xA, xB;
    bool const bUnits = bHorizontal ? HorizontalUnitOf(rxA, xA) && HorizontalUnitOf(rxB, xB) : UnitOf(rxA, xA) && UnitOf(rxB, xB);
    return bUnits && (xA - xB).MagnitudeSqd() < fSquared;
}
} // namespace ZT_VehicleAiming
