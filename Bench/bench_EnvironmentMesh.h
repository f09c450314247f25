#pragma once
// The geometry benches' static environments: a mesh of quads installed as
// the engine's static environment, and the same triangles for Bullet.
//
//   bench_EnvironmentMesh::Quads xFloor = ...;          // corners, 4 indices per quad
//   bench_EnvironmentMesh::Install(xFloor);             // no edges or corners marked
//   bench_EnvironmentMesh::BulletMesh xMesh(xFloor);    // a btBvhTriangleMeshShape of them
//
// Quads are corner indices in the environment's winding (a floor's face
// normals point up, along -y); each is two triangles, a b c and c d a.
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <initializer_list>
#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace bench_EnvironmentMesh
{
struct Quads
{
    std::vector<float> afVertices;       // x, y, z per corner
    std::vector<unsigned int> auQuads;   // four corners per quad
};

// A floor at y = 0 facing up (-y), unit quads from -iHalf to iHalf in x and z.
inline Quads MakeFloor(int iHalf)
{
    Quads x;
    const unsigned int uSide = unsigned(2 * iHalf + 1);
    for (int z = -iHalf; z <= iHalf; ++z)
        for (int iX = -iHalf; iX <= iHalf; ++iX)
            x.afVertices.insert(x.afVertices.end(), {float(iX), 0.0f, float(z)});
    for (unsigned int z = 0; z + 1 < uSide; ++z)
        for (unsigned int iX = 0; iX + 1 < uSide; ++iX)
        {
            const unsigned int a = z * uSide + iX;
            x.auQuads.insert(x.auQuads.end(), {a, a + 1, a + uSide + 1, a + uSide});
        }
    return x;
}

// The sample level's environment: a 40 x 40 floor facing up (-y), walls 4
// high at z = 20, x = -20 and x = 20 facing in, and a 2 x 4 sheet at z = 22.
inline Quads MakeSampleLevel()
{
    Quads x;
    float const s = 20.0f, h = -4.0f;
    auto Quad = [&x](std::initializer_list<float> afCorners) {
        unsigned int const uFirst = static_cast<unsigned int>(x.afVertices.size() / 3);
        x.afVertices.insert(x.afVertices.end(), afCorners);
        x.auQuads.insert(x.auQuads.end(), {uFirst, uFirst + 1, uFirst + 2, uFirst + 3});
    };
    Quad({-s, 0, -s, -s, 0, s, s, 0, s, s, 0, -s});
    Quad({-s, 0, s, -s, h, s, s, h, s, s, 0, s});
    Quad({-s, 0, -s, -s, h, -s, -s, h, s, -s, 0, s});
    Quad({s, 0, -s, s, 0, s, s, h, s, s, h, -s});
    Quad({-1, 0, s + 2, -1, h, s + 2, 1, h, s + 2, 1, 0, s + 2});
    return x;
}

// Replaces the static environment with the quads.
inline void Install(const Quads& rxQuads)
{
    using Env = Tolva_Physics_Environment;
    Env::s_uTotalNumberOfVertices = static_cast<unsigned int>(rxQuads.afVertices.size() / 3);
    Env::s_xVertices = rxQuads.afVertices;
    std::vector<Env::Poly> axPolys(rxQuads.auQuads.size() / 4);
    for (size_t p = 0; p < axPolys.size(); ++p)
    {
        Env::Poly& rxPoly = axPolys[p];
        rxPoly = {};
        for (unsigned int u = 0; u < 4; ++u)
        {
            const unsigned int uIndex = rxQuads.auQuads[4 * p + u];
            rxPoly.m_ausCorners[u] = static_cast<uint16_t>(uIndex & 0xFFFF);
            rxPoly.m_usHighBits = static_cast<uint16_t>(rxPoly.m_usHighBits | ((uIndex >> 16) & 0xF) << (4 * u));
        }
    }
    Env::s_uTotalNumberOfPolys = static_cast<unsigned int>(axPolys.size());
    Env::s_xPolys = std::move(axPolys);
    Env::s_xEdgeFlags.assign(Env::s_uTotalNumberOfPolys, 0);
    Env::BuildPolyBVH(Env::GetPolyBVH());
}

#if TOLVA_BENCH_HAVE_BULLET
// The quads' triangles as a Bullet mesh shape (the quads are read, not
// copied: they must outlive it).
struct BulletMesh
{
    std::vector<int> aiIndices;
    std::unique_ptr<btTriangleIndexVertexArray> pxArray;
    std::unique_ptr<btBvhTriangleMeshShape> pxShape;

    explicit BulletMesh(const Quads& rxQuads)
    {
        for (size_t q = 0; q < rxQuads.auQuads.size(); q += 4)
        {
            const unsigned int* pu = &rxQuads.auQuads[q];
            aiIndices.insert(aiIndices.end(), {int(pu[0]), int(pu[1]), int(pu[2]), int(pu[2]), int(pu[3]), int(pu[0])});
        }
        pxArray = std::make_unique<btTriangleIndexVertexArray>(
            int(aiIndices.size() / 3), aiIndices.data(), int(3 * sizeof(int)), int(rxQuads.afVertices.size() / 3),
            const_cast<float*>(rxQuads.afVertices.data()), int(3 * sizeof(float)));
        pxShape = std::make_unique<btBvhTriangleMeshShape>(pxArray.get(), true);
    }
};
#endif
} // namespace bench_EnvironmentMesh
