#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"

#include <cmath>

int Tolva_OBB::GetSupportFeature(Tolva_AVector3* pxPoints, const Tolva_AVector3& d) const
{
    float c[3], s[3], r[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    for (int i = 0; i < 3; ++i)
    {
        c[i] = -d.Dot(axes[i]);
        s[i] = c[i] > 0.0f ? 1.0f : (c[i] < 0.0f ? -1.0f : 0.0f);
    }
    // Face across axis i, with the two others (j, k) in this order.
    static constexpr int kaiFaceOthers[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) > 0.9999f)
        {
            const Tolva_AVector3 face = centre + axes[i] * (s[i] * r[i]);
            const Tolva_AVector3 u = axes[kaiFaceOthers[i][0]] * r[kaiFaceOthers[i][0]];
            const Tolva_AVector3 v = axes[kaiFaceOthers[i][1]] * r[kaiFaceOthers[i][1]];
            pxPoints[0] = face + u + v;
            pxPoints[1] = face + u - v;
            pxPoints[2] = face - u - v;
            pxPoints[3] = face - u + v;
            return 4;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) < 0.0026f)
        {
            Tolva_AVector3 edge = centre;
            for (int j = 0; j < 3; ++j)
            {
                if (j != i)
                    edge += axes[j] * (s[j] * r[j]);
            }
            pxPoints[0] = edge + axes[i] * r[i];
            pxPoints[1] = edge - axes[i] * r[i];
            return 2;
        }
    }
    pxPoints[0] = centre + axes[0] * (s[0] * r[0]) + axes[1] * (s[1] * r[1]) + axes[2] * (s[2] * r[2]);
    return 1;
}

bool Tolva_OBB::IntersectsCylinder(const Tolva_AVector3& base, const Tolva_AVector3& unitAxis, float fRadius,
                                   float fHeight) const
{
    const Tolva_ConvexHull_Cylinder xCylinder{base + unitAxis * (fHeight * 0.5f), unitAxis, fRadius, fHeight * 0.5f};
    const Tolva_ConvexHull_OBB xBox{
        centre, {axes[0] * halfExtents.x, axes[1] * halfExtents.y, axes[2] * halfExtents.z}};
    return Tolva_ConvexHull::Intersects(xCylinder, xBox);
}
