#pragma once
// Tolva_RaySlab: a ray (start + t direction, t from 0) prepared for slab
// tests against axis-aligned boxes. An axis whose direction component is
// below 1e-6 in size counts as parallel: the ray meets a box only when its
// start lies within the box's extent on that axis (bounds included).
//
//   Tolva_RaySlab xRay(xStart, xDirection);
//   float fEntry = 0.0f;
//   if (xRay.Hits(xBox, fReach, fEntry)) ...enters at fEntry (0 from inside)...;
//
// Threads: values only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <algorithm>
#include <cmath>

class Tolva_RaySlab
{
public:
    static constexpr float kfParallel = 1e-6f;

    Tolva_RaySlab(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection)
        : m_afStart{xStart.x, xStart.y, xStart.z}
    {
        float const afDirection[3] = {xDirection.x, xDirection.y, xDirection.z};
        for (int i = 0; i < 3; ++i)
            m_afInverse[i] = std::fabs(afDirection[i]) < kfParallel ? 0.0f : 1.0f / afDirection[i];
    }

    // Whether the ray meets the box for some t in [0, fEnd]; rfEntry is the
    // first such t.
    bool Hits(Tolva_Bounding_Box const& rxBox, float fEnd, float& rfEntry) const
    {
        float const afMin[3] = {rxBox.minX, rxBox.minY, rxBox.minZ};
        float const afMax[3] = {rxBox.maxX, rxBox.maxY, rxBox.maxZ};
        float fNear = 0.0f, fFar = fEnd;
        for (int i = 0; i < 3; ++i)
        {
            if (m_afInverse[i] == 0.0f)
            {
                if (m_afStart[i] < afMin[i] || m_afStart[i] > afMax[i])
                    return false;
                continue;
            }
            float fT0 = (afMin[i] - m_afStart[i]) * m_afInverse[i];
            float fT1 = (afMax[i] - m_afStart[i]) * m_afInverse[i];
            if (fT0 > fT1)
                std::swap(fT0, fT1);
            fNear = std::max(fNear, fT0);
            fFar = std::min(fFar, fT1);
            if (fNear > fFar)
                return false;
        }
        rfEntry = fNear;
        return true;
    }

private:
    float m_afStart[3];
    float m_afInverse[3];
};
