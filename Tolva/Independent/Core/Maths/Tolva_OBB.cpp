#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"

#include <cmath>

Tolva_ConvexHull_OBB Tolva_OBB::ToConvexHull() const
{
    return {Tolva_Vector_3(centre),
            {Tolva_Vector_3(axes[0] * halfExtents.x), Tolva_Vector_3(axes[1] * halfExtents.y),
             Tolva_Vector_3(axes[2] * halfExtents.z)}};
}

int Tolva_OBB::GetSupportFeature(Tolva_AVector3* pxPoints, unsigned int uCapacity, const Tolva_AVector3& d) const
{
    return static_cast<int>(Tolva_ConvexHull::GetSupportFeature(pxPoints, uCapacity, ToConvexHull(), d));
}

bool Tolva_OBB::IntersectsCylinder(const Tolva_AVector3& base, const Tolva_AVector3& unitAxis, float fRadius,
                                   float fHeight) const
{
    const Tolva_ConvexHull_Cylinder xCylinder{Tolva_Vector_3(base + unitAxis * (fHeight * 0.5f)),
                                              Tolva_Vector_3(unitAxis), fRadius, fHeight * 0.5f};
    return Tolva_ConvexHull::Intersects(xCylinder, ToConvexHull());
}
