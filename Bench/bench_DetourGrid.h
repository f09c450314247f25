#pragma once
// A navigation mesh of a square grid of 1 m cells (one square polygon per
// cell, cell x + side * z centred at (x, 0, z)), for the benches whose
// baseline runs on a mesh: a link fnOpen(from, to) refuses is an edge with
// no neighbour. Null when the mesh cannot be made.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <vector>

namespace bench_DetourGrid
{
template <class Open>
dtNavMesh* BuildGridMesh(unsigned int uSide, Open&& fnOpen)
{
    unsigned int const uVertsSide = uSide + 1;
    std::vector<unsigned short> xVerts;
    for (unsigned int z = 0; z < uVertsSide; ++z)
        for (unsigned int x = 0; x < uVertsSide; ++x)
            xVerts.insert(xVerts.end(), {static_cast<unsigned short>(x), 0, static_cast<unsigned short>(z)});
    std::vector<unsigned short> xPolys;
    std::vector<unsigned short> xFlags(uSide * uSide, 1);
    std::vector<unsigned char> xAreas(uSide * uSide, 0);
    for (unsigned int z = 0; z < uSide; ++z)
        for (unsigned int x = 0; x < uSide; ++x)
        {
            unsigned int const u = x + uSide * z;
            unsigned short const v0 = static_cast<unsigned short>(x + uVertsSide * z);
            xPolys.insert(xPolys.end(), {v0, static_cast<unsigned short>(v0 + 1), static_cast<unsigned short>(v0 + 1 + uVertsSide),
                                         static_cast<unsigned short>(v0 + uVertsSide)});
            // Edge j runs from vertex j to j + 1: -z, +x, +z, -x.
            auto const Neighbour = [&](bool bExists, unsigned int uTo) {
                return bExists && fnOpen(u, uTo) ? static_cast<unsigned short>(uTo) : static_cast<unsigned short>(0xFFFF);
            };
            xPolys.push_back(Neighbour(z > 0, u - uSide));
            xPolys.push_back(Neighbour(x + 1 < uSide, u + 1));
            xPolys.push_back(Neighbour(z + 1 < uSide, u + uSide));
            xPolys.push_back(Neighbour(x > 0, u - 1));
        }
    dtNavMeshCreateParams xParams = {};
    xParams.verts = xVerts.data();
    xParams.vertCount = static_cast<int>(xVerts.size() / 3);
    xParams.polys = xPolys.data();
    xParams.polyFlags = xFlags.data();
    xParams.polyAreas = xAreas.data();
    xParams.polyCount = static_cast<int>(uSide * uSide);
    xParams.nvp = 4;
    xParams.walkableHeight = 2.0f;
    xParams.walkableRadius = 0.3f;
    xParams.walkableClimb = 0.5f;
    float const afMin[3] = {-0.5f, -1.0f, -0.5f};
    float const afMax[3] = {static_cast<float>(uSide) - 0.5f, 1.0f, static_cast<float>(uSide) - 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        xParams.bmin[i] = afMin[i];
        xParams.bmax[i] = afMax[i];
    }
    xParams.cs = 1.0f;
    xParams.ch = 1.0f;
    xParams.buildBvTree = true;
    unsigned char* pucData = nullptr;
    int iSize = 0;
    if (!dtCreateNavMeshData(&xParams, &pucData, &iSize))
        return nullptr;
    dtNavMesh* const pxMesh = dtAllocNavMesh();
    if (dtStatusFailed(pxMesh->init(pucData, iSize, DT_TILE_FREE_DATA)))
    {
        dtFreeNavMesh(pxMesh);
        return nullptr;
    }
    return pxMesh;
}
} // namespace bench_DetourGrid
