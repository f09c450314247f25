#pragma once
// Helpers of the physics tests: a static environment mesh built in memory.

#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tolva_test
{
// A stored polygon of corners a to d (d kuNoCorner for a triangle).
inline Tolva_Physics_Environment::Poly MakePoly(unsigned int a, unsigned int b, unsigned int c, unsigned int d,
                                                uint16_t usFlags, uint32_t uMaterial = 0x1234u)
{
    const unsigned int au[4] = {a, b, c, d};
    Tolva_Physics_Environment::Poly xPoly = {};
    for (unsigned int u = 0; u < 4; ++u)
    {
        xPoly.m_ausCorners[u] = static_cast<uint16_t>(au[u] & 0xFFFF);
        xPoly.m_usHighBits = static_cast<uint16_t>(xPoly.m_usHighBits | ((au[u] >> 16) & 0xF) << (4 * u));
    }
    xPoly.m_usSurfaceFlags = usFlags;
    xPoly.m_uMaterialHash = uMaterial;
    return xPoly;
}

// Replaces the environment mesh (x, y, z per vertex; one edge-flag byte per
// polygon, missing ones 0) and builds its tree.
inline void SetMesh(std::vector<float> xVertices, std::vector<Tolva_Physics_Environment::Poly> xPolys,
                    std::vector<uint8_t> xEdgeFlags)
{
    using Env = Tolva_Physics_Environment;
    Env::Shutdown();
    Env::s_uTotalNumberOfVertices = static_cast<unsigned int>(xVertices.size() / 3);
    Env::s_xVertices = std::move(xVertices);
    Env::s_uTotalNumberOfPolys = static_cast<unsigned int>(xPolys.size());
    Env::s_xPolys = std::move(xPolys);
    xEdgeFlags.resize(Env::s_uTotalNumberOfPolys, 0);
    Env::s_xEdgeFlags = std::move(xEdgeFlags);
    Env::BuildPolyBVH(Env::GetPolyBVH());
}
} // namespace tolva_test
