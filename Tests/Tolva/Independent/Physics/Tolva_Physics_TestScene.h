#pragma once
// Hand-built static environments for the physics tests: triangles, each its
// own polygon, installed as the loaded environment with its polygon tree.

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tolva_test
{
// One environment triangle; its face normal is (b - a) x (c - a).
struct Triangle
{
    Tolva_AVector3 a, b, c;
    uint16_t usFlags = 0;
};

// A rectangle centred on c spanning +-t1 and +-t2, facing t1 x t2, as two
// triangles (faces in this order).
inline void AddRectangle(std::vector<Triangle>& rxOut, const Tolva_AVector3& c, const Tolva_AVector3& t1, const Tolva_AVector3& t2, uint16_t usFlags = 0)
{
    const Tolva_AVector3 p0 = c - t1 - t2, p1 = c + t1 - t2, p2 = c + t1 + t2, p3 = c - t1 + t2;
    rxOut.push_back({p0, p1, p2, usFlags});
    rxOut.push_back({p2, p3, p0, usFlags});
}

// A wall in the plane x = fX facing -x, 40 units each way.
inline void AddWallFacingMinusX(std::vector<Triangle>& rxOut, float fX, uint16_t usFlags = 0)
{
    AddRectangle(rxOut, Tolva_AVector3(fX, 0, 0), Tolva_AVector3(0, 0, 40), Tolva_AVector3(0, 40, 0), usFlags);
}

inline void SetEnvironment(const std::vector<Triangle>& rxTriangles)
{
    Tolva_Physics_Environment::Shutdown();
    std::vector<float> xVertices;
    std::vector<Tolva_Physics_Environment::Poly> xPolys;
    for (const Triangle& rxTri : rxTriangles)
    {
        const unsigned int uFirst = static_cast<unsigned int>(xVertices.size() / 3);
        for (const Tolva_AVector3* p : {&rxTri.a, &rxTri.b, &rxTri.c})
            xVertices.insert(xVertices.end(), {p->x, p->y, p->z});
        Tolva_Physics_Environment::Poly xPoly = {};
        for (unsigned int u = 0; u < 3; ++u)
            xPoly.m_ausCorners[u] = static_cast<uint16_t>(uFirst + u);
        xPoly.m_ausCorners[3] = 0xFFFF;
        xPoly.m_usHighBits = 0xF000;
        xPoly.m_usSurfaceFlags = rxTri.usFlags;
        xPolys.push_back(xPoly);
    }
    Tolva_Physics_Environment::s_uTotalNumberOfVertices = static_cast<unsigned int>(xVertices.size() / 3);
    Tolva_Physics_Environment::s_xVertices = std::move(xVertices);
    Tolva_Physics_Environment::s_uTotalNumberOfPolys = static_cast<unsigned int>(xPolys.size());
    Tolva_Physics_Environment::s_xPolys = std::move(xPolys);
    Tolva_Physics_Environment::s_xEdgeFlags.assign(Tolva_Physics_Environment::s_uTotalNumberOfPolys, 0);
    Tolva_Physics_Environment::BuildPolyBVH(Tolva_Physics_Environment::GetPolyBVH());
}

} // namespace tolva_test
