// Collision records, bare and framed in a chunk: the first byte's bit 0 picks
// a compound proxy record, otherwise a collision mesh record. An accepted
// mesh names only its own vertices and polygons (tree runs included); a
// refused one is left empty. What was read is then asked for rays and
// triangles, and each polygon of a mesh for its nearest hit.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <vector>

namespace Tolva_Fuzz_CollisionMesh
{
bool g_bProxy = false;
// The rays every record is asked for.
const Tolva_Vector_3 kaxFrom[] = {{-50, 0.5f, 0.5f}, {0.5f, -50, 0.5f}, {0.3f, 0.2f, 50}};
const Tolva_Vector_3 kaxDirection[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};

void Ask(const Tolva_Collision_Object& rxObject)
{
    for (unsigned char ucOptions : {0, 1, 2, 8})
        for (int i = 0; i < 3; ++i)
        {
            Tolva_LOS_InputData xIn;
            xIn.Initialise(kaxFrom[i], kaxDirection[i], 0, 1e30f, false, 0u);
            xIn.ucOptions = ucOptions;
            Tolva_LOS_OutputData xOut;
            rxObject.LOSTest(Tolva_Vector_3(), Tolva_Matrix_3x3(), xIn, xOut);
        }
    std::vector<Tolva_Collision_Poly> axPolys(64);
    Tolva_Collision_Poly* pxCursor = axPolys.data();
    const int iWritten = rxObject.FillPolyArray(64, pxCursor, Tolva_Vector_3(1, 2, 3), nullptr);
    if (iWritten < 0 || iWritten > 64 || pxCursor != axPolys.data() + iWritten)
        __builtin_trap();
}

// A polygon answers its nearest hit: asked again below that hit, it has none.
void AskPolygons(const Tolva_CollisionMesh& rxMesh)
{
    for (unsigned int u = 0; u < rxMesh.GetPolyCount() && u < 64; ++u)
        for (bool bTwoSided : {false, true})
            for (int i = 0; i < 3; ++i)
            {
                float fT = 1e30f;
                if (rxMesh.RayIntersectsPolygon(kaxFrom[i], kaxDirection[i], u, 0, fT, bTwoSided) &&
                    rxMesh.RayIntersectsPolygon(kaxFrom[i], kaxDirection[i], u, 0, fT, bTwoSided))
                    __builtin_trap();
            }
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    if (g_bProxy)
    {
        Tolva_Collision_CompoundProxy xProxy;
        const bool bOk = xProxy.ReadFromChunkStream(rxStream);
        if (!bOk && xProxy.GetBoxCount() + xProxy.GetSphereCount() + xProxy.GetCylinderCount() != 0)
            __builtin_trap();
        Ask(xProxy);
        return bOk;
    }
    Tolva_CollisionMesh xMesh;
    int iVersion = 0;
    const bool bOk = xMesh.ReadFromChunkStream(rxStream, false, &iVersion);
    if (!bOk && (xMesh.GetPolyCount() || xMesh.GetVertexCount() || !xMesh.GetPolyTree().IsEmpty()))
        __builtin_trap();
    if (xMesh.GetPolyTree().GetItemEnd() > xMesh.GetPolyCount())
        __builtin_trap();
    for (unsigned int u = 0; u < xMesh.GetPolyCount(); ++u)
    {
        const Tolva_CollisionMesh_Poly& rxPoly = xMesh.GetPoly(u);
        for (int i = 0; i < (rxPoly.IsQuad() ? 4 : 3); ++i)
            if (rxPoly.ausIndex[i] >= xMesh.GetVertexCount())
                __builtin_trap();
    }
    Ask(xMesh);
    AskPolygons(xMesh);
    return bOk;
}
} // namespace Tolva_Fuzz_CollisionMesh

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_CollisionMesh::g_bProxy = (pData[0] & 1) != 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_CollisionMesh::Read);
    return 0;
}
