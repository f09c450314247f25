#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

Tolva_CollisionMesh::Tolva_CollisionMesh() = default;

Tolva_CollisionMesh::Tolva_CollisionMesh(const char*& rpcCursor, unsigned int uSize)
{
    Tolva_Chunk_ChunkBuffer_Stream xStream(rpcCursor, uSize);
    ReadFromChunkStream(xStream, false, nullptr);
}

Tolva_CollisionMesh::~Tolva_CollisionMesh() = default;

bool Tolva_CollisionMesh::ReadFromChunkStream(Tolva_Chunk_Stream&, bool, int* piVersionOut)
{
    if (piVersionOut)
        *piVersionOut = 0;
    Clear();
    return false;
}

void Tolva_CollisionMesh::Clear()
{
    m_xVertices.clear();
    m_xPolys.clear();
    m_xPolyFlags.clear();
    m_xPolyHashes.clear();
    m_xPolyTree.Reset();
}

uint16_t Tolva_CollisionMesh::GetFlags(unsigned int uPoly) const
{
    return m_xPolyFlags.empty() ? m_usCollisionFlags : m_xPolyFlags[uPoly];
}

uint32_t Tolva_CollisionMesh::GetMaterialResponseHash(unsigned int uPoly) const
{
    return m_xPolyHashes.empty() ? m_uMaterialResponseHash : m_xPolyHashes[uPoly];
}

int Tolva_CollisionMesh::GetVertices(Tolva_Vector_3* pxOut, unsigned int uPoly) const
{
    const Tolva_CollisionMesh_Poly& rxPoly = m_xPolys[uPoly];
    const int iCount = rxPoly.IsQuad() ? 4 : 3;
    for (int i = 0; i < iCount; ++i)
        pxOut[i] = m_xVertices[rxPoly.ausIndex[i]];
    return iCount;
}

void Tolva_CollisionMesh::GetNormal(unsigned int uPoly, Tolva_Vector_3& rxNormal) const
{
    Tolva_Vector_3 axCorner[4];
    GetVertices(axCorner, uPoly);
    rxNormal = (axCorner[1] - axCorner[0]).Cross(axCorner[2] - axCorner[0]);
    rxNormal.Normalise();
}

void Tolva_CollisionMesh::SetAllMaterialResponseHashIDs(uint32_t uHash)
{
    m_xPolyHashes.clear();
    m_xPolyHashes.shrink_to_fit();
    m_uMaterialResponseHash = uHash;
}

bool Tolva_CollisionMesh::RayIntersectsPolygon(const Tolva_Vector_3&, const Tolva_Vector_3&, unsigned int, uint32_t,
                                               float&, bool) const
{
    return false;
}

int Tolva_CollisionMesh::FillPolyArray(int, Tolva_Collision_Poly*&, const Tolva_Vector_3&,
                                       const Tolva_Matrix_3x3*) const
{
    return 0;
}

bool Tolva_CollisionMesh::LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                  const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    if (rxIn.ucOptions & kucQuerySphere)
        return LOSTestSphere(xPosition, xOrientation, rxIn, rxOut);
    if (rxIn.ucOptions & kucQueryRotatedBB)
        return LOSTestRotatedBB(xPosition, xOrientation, rxIn, rxOut);
    return LOSTestPolygons(xPosition, xOrientation, rxIn, rxOut);
}

bool Tolva_CollisionMesh::LOSTestPolygons(const Tolva_Vector_3&, const Tolva_Matrix_3x3&, const Tolva_LOS_InputData&,
                                          Tolva_LOS_OutputData&) const
{
    return false;
}

Tolva_Bounding_Box Tolva_CollisionMesh::PolyTree_CreationFunctor::GetItemBox(unsigned int) const
{
    return {};
}

void Tolva_CollisionMesh::PolyTree_CreationFunctor::ReorderItems(const unsigned int*, unsigned int) {}

bool Tolva_CollisionMesh::BuildPolyTree()
{
    return false;
}

void Tolva_CollisionMesh::SetGeometry(std::vector<Tolva_Vector_3> xVertices, std::vector<Tolva_CollisionMesh_Poly> xPolys,
                                      std::vector<uint16_t> xPolyFlags, std::vector<uint32_t> xPolyHashes)
{
    m_xVertices = std::move(xVertices);
    m_xPolys = std::move(xPolys);
    m_xPolyFlags = std::move(xPolyFlags);
    m_xPolyHashes = std::move(xPolyHashes);
    m_xPolyTree.Reset();
}

void Tolva_CollisionMesh::SetBoundingBox(const Tolva_Bounding_Box& rxBox, float fRadius)
{
    m_xBB = rxBox;
    m_fRadius = fRadius;
}
