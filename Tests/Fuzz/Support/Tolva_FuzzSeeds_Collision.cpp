// Seeds of the collision-record harness (part of tolva_fuzz_seeds): the
// first byte 0 for a collision mesh record, 1 for a compound proxy record.
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Collision_Local
{
namespace
{
void Word(Bytes& rx, uint32_t u)
{
    const Bytes x = tolva_test::Words({u});
    rx.insert(rx.end(), x.begin(), x.end());
}
void Floats(Bytes& rx, std::initializer_list<float> xValues)
{
    for (float f : xValues)
    {
        const Bytes x = tolva_test::Words({f});
        rx.insert(rx.end(), x.begin(), x.end());
    }
}

// A quad and a triangle (uPolyCount 2, or none) over five vertices: polygons 2 x 4 x u16, with
// flags (u16 each) and hashes (u32 each). Version 12 adds an empty old tree.
Bytes MeshRecord(uint32_t uVersion, uint32_t uPolyCount, bool bObsolete)
{
    Bytes x{0};
    Word(x, uVersion);
    Word(x, 5);
    Word(x, uPolyCount);
    Word(x, 1);
    Word(x, bObsolete ? 1 : 0);
    Word(x, 1);
    Word(x, 0x0020u | 0xABCD0000u); // mesh flags and padding
    Word(x, 0x1234);
    Floats(x, {0, 2, 0, 1, 0, 1, 1.5f});
    Floats(x, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 1});
    if (uPolyCount)
    {
        for (uint16_t us : {0, 1, 2, 3, 1, 4, 2, 0xFFFF})
            x.push_back(static_cast<unsigned char>(us)), x.push_back(static_cast<unsigned char>(us >> 8));
        for (uint16_t us : {1, 4})
            x.push_back(static_cast<unsigned char>(us)), x.push_back(static_cast<unsigned char>(us >> 8));
        if (bObsolete)
            Word(x, 0);
        Word(x, 77);
        Word(x, 78);
    }
    Word(x, 0);
    Word(x, bObsolete ? 1 : 0);
    if (bObsolete && uPolyCount)
        Word(x, 0), Word(x, 0);
    if (uVersion == 12)
    {
        Word(x, 0);
        Floats(x, {0, 0, 0, 0, 0, 0});
    }
    return x;
}

// The engine's writer: the newest version with its stored tree.
Bytes Written(Tolva_CollisionMesh& rxMesh)
{
    rxMesh.BuildPolyTree();
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxMesh.WriteToChunkStream(xOut);
    Bytes x{0};
    x.insert(x.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return x;
}

Bytes ProxyRecord(uint32_t uVersion)
{
    Bytes xBody;
    Word(xBody, uVersion);
    Word(xBody, 1);
    if (uVersion == 2)
        Word(xBody, 1), Word(xBody, 1);
    Floats(xBody, {1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    if (uVersion == 2)
        Floats(xBody, {0, 0, 3, 1, 0, 0, -3, 0, 1, 0, 0.5f});
    Bytes x{1};
    Word(x, static_cast<uint32_t>(xBody.size()));
    x.insert(x.end(), xBody.begin(), xBody.end());
    return x;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Collision_Local

void CollisionRecords()
{
    using namespace Tolva_FuzzSeeds_Collision_Local;
    Put("collision_mesh", "seed_v10_quad_and_triangle", MeshRecord(10, 2, false));
    Put("collision_mesh", "seed_v12_old_tree", MeshRecord(12, 2, true));
    Put("collision_mesh", "seed_v10_no_polygons", MeshRecord(10, 0, false));
    {
        Tolva_CollisionMesh xMesh;
        std::vector<Tolva_Vector_3> axVertices;
        std::vector<Tolva_CollisionMesh_Poly> axPolys;
        for (uint16_t i = 0; i < 8; ++i)
        {
            const float fX = static_cast<float>(i);
            axVertices.insert(axVertices.end(), {{fX, 0, 0}, {fX + 1, 0, 0}, {fX, 1, 0}});
            Tolva_CollisionMesh_Poly xPoly;
            xPoly.ausIndex[0] = static_cast<uint16_t>(3 * i);
            xPoly.ausIndex[1] = static_cast<uint16_t>(3 * i + 1);
            xPoly.ausIndex[2] = static_cast<uint16_t>(3 * i + 2);
            axPolys.push_back(xPoly);
        }
        xMesh.SetGeometry(axVertices, axPolys, {}, {});
        xMesh.SetBoundingBox(Tolva_Bounding_Box(0, 9, 0, 1, 0, 0.001f), 4.6f);
        Put("collision_mesh", "seed_v14_stored_tree", Written(xMesh));
    }
    {
        // A quad folded along its diagonal c-a: the harness's ray down through
        // (0.3, 0.2) meets its first half at z 0 and its second, nearer, at
        // z 0.8.
        Tolva_CollisionMesh xMesh;
        Tolva_CollisionMesh_Poly xQuad;
        xQuad.ausIndex[0] = 0, xQuad.ausIndex[1] = 1, xQuad.ausIndex[2] = 2, xQuad.ausIndex[3] = 3;
        xMesh.SetGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 4}}, {xQuad}, {}, {});
        xMesh.SetBoundingBox(Tolva_Bounding_Box(0, 1, 0, 1, 0, 4), 2.2f);
        Put("collision_mesh", "seed_v14_folded_quad", Written(xMesh));
    }
    Put("collision_mesh", "seed_proxy_v1", ProxyRecord(1));
    Put("collision_mesh", "seed_proxy_v2", ProxyRecord(2));
    Put("collision_mesh", "seed_proxy_v3_skipped", ProxyRecord(3));
}
} // namespace Tolva_FuzzSeeds
