/*
 * Builds the convex shape data a rigid body works from. The constructor passes the collision
 * object's bounding box through UsableBox and makes both the cuboid mesh and the half extents and
 * centre from that one checked copy, so they agree. The mesh makers allocate through
 * CreateWithCounts, then fill in vertices, faces and finally edges, because edge normals are
 * summed from face normals already in place. The static tables depend on one shared numbering of
 * vertices and faces, so a change to one table has to be carried through the others.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <cmath>
#include <new>

namespace Tolva_Physics_RigidBodyDefinition_Local
{
namespace
{
// 1 / sqrt(3) as the corner directions of every cube use it, whatever the
// box's proportions.
constexpr float fCUBE_VERTEX_DIRECTION = 0.57735056f;

// Two triangles in a row share a side, in the order -x, +z, +x, -z, +y, -y. The order has to match
// g_ausCubeFaceVertices, and g_aucEdgeFaces indexes into it.
const Tolva_AVector3 g_axCubeFaceNormals[12] = {
    {-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 0.0f},  {1.0f, 0.0f, 0.0f},  {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f},
    {0.0f, 1.0f, 0.0f},  {0.0f, 1.0f, 0.0f},  {0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f},
};
// The winding agrees with the normals above: face 0 is (0,1,2), where 1 lies along +z and 2 along
// +y from vertex 0, and z cross y is -x.
const uint16_t g_ausCubeFaceVertices[12][3] = {
    {0, 1, 2}, {1, 3, 2}, {1, 5, 3}, {5, 7, 3}, {4, 6, 7}, {7, 5, 4},
    {0, 2, 6}, {6, 4, 0}, {2, 3, 7}, {7, 6, 2}, {0, 5, 1}, {0, 4, 5},
};
// Only the 12 real box edges are listed; the diagonals that split each side into two triangles are
// left out.
const uint8_t g_aucEdgeVertices[12][2] = {
    {0, 1}, {1, 3}, {2, 3}, {0, 2}, {0, 4}, {4, 6}, {2, 6}, {6, 7}, {4, 5}, {5, 7}, {1, 5}, {3, 7},
};
// Each pair names one triangle from each of the two sides meeting at the edge. Edge 0 joins
// vertices 0 and 1 and uses faces 0 (-x) and 10 (-y), giving a normal of about (-0.707, -0.707,
// 0).
const uint8_t g_aucEdgeFaces[12][2] = {
    {0, 10}, {1, 2}, {1, 8}, {0, 6}, {7, 11}, {4, 7}, {6, 9}, {4, 9}, {5, 11}, {3, 5}, {2, 10}, {3, 8},
};

// Unit shape: the lower tip is 0, the upper tip is 4, and 1 to 3 are the equator corners, 120
// degrees apart. CreateHexahedron scales x and z by the radius and y by the half height.
const Tolva_AVector3 g_afHexahedronVertices[5] = {
    {0.0f, -1.0f, 0.0f}, {-0.86602497f, 0.0f, -0.5f}, {0.0f, 0.0f, 1.0f}, {0.86602497f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.0f},
};
// Faces 0 to 2 meet at the lower tip, faces 3 to 5 at the upper one. CreateHexahedron computes
// normals from this order, so swapping two indices would turn a normal inward.
const uint16_t g_ausHexahedronFaceVertices[6][3] = {
    {0, 1, 3}, {0, 3, 2}, {0, 2, 1}, {1, 4, 3}, {3, 4, 2}, {2, 4, 1},
};
const uint8_t g_aucHexahedronEdgeVertices[9][2] = {
    {0, 1}, {0, 2}, {0, 3}, {1, 3}, {3, 2}, {2, 1}, {4, 1}, {4, 2}, {4, 3},
};
const uint8_t g_aucHexahedronEdgeFaces[9][2] = {
    {0, 2}, {1, 2}, {0, 1}, {0, 3}, {1, 4}, {2, 5}, {3, 5}, {4, 5}, {3, 4},
};

// Edge i joins the vertices aucVertices[i] and takes the normalised sum of
// the normals of the faces aucFaces[i] (left as the sum when it is zero).
void FillEdges(Tolva_Physics_RigidBody_ObjectMesh& rxMesh, const uint8_t (*aucVertices)[2], const uint8_t (*aucFaces)[2])
{
    // The face normals must be filled in before this runs. The loop goes by the mesh's own edge
    // count, so both tables need at least that many rows.
    for (uint32_t u = 0; u < rxMesh.m_uNumEdges; ++u)
    {
        Tolva_Physics_RigidBody_ObjectMesh_Edge& rxEdge = rxMesh.m_pxEdges[u];
        rxEdge.m_usVertex0 = aucVertices[u][0];
        rxEdge.m_usVertex1 = aucVertices[u][1];
        rxEdge.m_xNormal = rxMesh.m_pxFaceNormals[aucFaces[u][0]] + rxMesh.m_pxFaceNormals[aucFaces[u][1]];
        rxEdge.m_xNormal.Normalise();
    }
}

void CopyFaceVertices(Tolva_Physics_RigidBody_ObjectMesh& rxMesh, const uint16_t (*ausFaces)[3])
{
    for (uint32_t u = 0; u < rxMesh.m_uNumFaces; ++u)
        for (int i = 0; i < 3; ++i)
            rxMesh.m_pusFaceVertices[u * 3 + i] = ausFaces[u][i];
}

bool IsFinite(const Tolva_Bounding_Box& rxBox)
{
    return std::isfinite(rxBox.minX) && std::isfinite(rxBox.maxX) && std::isfinite(rxBox.minY) &&
           std::isfinite(rxBox.maxY) && std::isfinite(rxBox.minZ) && std::isfinite(rxBox.maxZ);
}

// A damaged box (a value that is not finite, or a minimum above its maximum,
// which would give negative half extents) becomes a point at the origin, so
// that no NaN or inside-out shape reaches a body.
Tolva_Bounding_Box UsableBox(const Tolva_Bounding_Box& rxBox)
{
    // The finite test stands on its own because comparisons with NaN are false, so a test of
    // minimum against maximum cannot be relied on to catch it.
    if (IsFinite(rxBox) && !rxBox.IsEmpty())
        return rxBox;
    Tolva_CommandConsole::Printf("Physics: rigid-body definition from a bounding box that is empty or not finite; using a point\n");
    return Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace
} // namespace Tolva_Physics_RigidBodyDefinition_Local

Tolva_Physics_RigidBody_ObjectMesh* Tolva_Physics_RigidBody_ObjectMesh::Create()
{
    return new (std::nothrow) Tolva_Physics_RigidBody_ObjectMesh;
}

// All or nothing: either every array is allocated or the partly built mesh is freed again and null
// is returned.
Tolva_Physics_RigidBody_ObjectMesh* Tolva_Physics_RigidBody_ObjectMesh::CreateWithCounts(uint32_t uNumVertices,
                                                                                       uint32_t uNumEdges,
                                                                                       uint32_t uNumFaces)
{
    Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = Create();
    if (!pxMesh)
        return nullptr;
    pxMesh->m_uNumVertices = uNumVertices;
    pxMesh->m_uNumEdges = uNumEdges;
    pxMesh->m_uNumFaces = uNumFaces;
    pxMesh->m_pxVertices = new (std::nothrow) Tolva_AVector3[uNumVertices];
    pxMesh->m_pxVertexDirections = new (std::nothrow) Tolva_AVector3[uNumVertices];
    pxMesh->m_pxEdges = new (std::nothrow) Tolva_Physics_RigidBody_ObjectMesh_Edge[uNumEdges];
    pxMesh->m_pxFaceNormals = new (std::nothrow) Tolva_AVector3[uNumFaces];
    // The trailing parentheses zero the indices; without them, plain integers from new would be
    // indeterminate.
    pxMesh->m_pusFaceVertices = new (std::nothrow) uint16_t[uNumFaces * 3]();
    if (!pxMesh->m_pxVertices || !pxMesh->m_pxVertexDirections || !pxMesh->m_pxEdges || !pxMesh->m_pxFaceNormals ||
        !pxMesh->m_pusFaceVertices)
    {
        // The array pointers start as null and the failed ones are null too, so Destroy can delete
        // the whole set whichever allocation failed.
        Destroy(pxMesh);
        return nullptr;
    }
    return pxMesh;
}

void Tolva_Physics_RigidBody_ObjectMesh::Destroy(Tolva_Physics_RigidBody_ObjectMesh* pxMesh)
{
    if (!pxMesh)
        return;
    delete[] pxMesh->m_pxVertices;
    delete[] pxMesh->m_pxVertexDirections;
    delete[] pxMesh->m_pxEdges;
    delete[] pxMesh->m_pxFaceNormals;
    delete[] pxMesh->m_pusFaceVertices;
    delete pxMesh;
}

// The box is used as given; BuildFromBoundingBox is the caller that screens it through UsableBox.
Tolva_Physics_RigidBody_ObjectMesh* Tolva_Physics_RigidBody_ObjectMesh::CreateCuboid(const Tolva_Bounding_Box& rxBox)
{
    using namespace Tolva_Physics_RigidBodyDefinition_Local;
    Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = CreateWithCounts(8, 12, 12);
    if (!pxMesh)
        return nullptr;
    for (uint32_t u = 0; u < 8; ++u)
    {
        // The bits of the index choose the corner: u = 5 is binary 101, so x is at its maximum, y
        // at its minimum and z at its maximum. The face and edge tables rely on this numbering.
        const bool bMaxX = (u & 4) != 0;
        const bool bMaxY = (u & 2) != 0;
        const bool bMaxZ = (u & 1) != 0;
        pxMesh->m_pxVertices[u] = Tolva_AVector3(bMaxX ? rxBox.maxX : rxBox.minX, bMaxY ? rxBox.maxY : rxBox.minY,
                                                 bMaxZ ? rxBox.maxZ : rxBox.minZ);
        // The directions use only the signs, so a long thin box gets the same eight diagonals as a
        // cube. Three components of 0.57735 have length 1.
        pxMesh->m_pxVertexDirections[u] = Tolva_AVector3(bMaxX ? 1.0f : -1.0f, bMaxY ? 1.0f : -1.0f, bMaxZ ? 1.0f : -1.0f) *
                                          fCUBE_VERTEX_DIRECTION;
    }
    for (uint32_t u = 0; u < 12; ++u)
        pxMesh->m_pxFaceNormals[u] = g_axCubeFaceNormals[u];
    CopyFaceVertices(*pxMesh, g_ausCubeFaceVertices);
    FillEdges(*pxMesh, g_aucEdgeVertices, g_aucEdgeFaces);
    return pxMesh;
}

Tolva_Physics_RigidBody_ObjectMesh* Tolva_Physics_RigidBody_ObjectMesh::CreateCuboid(float fHalfX, float fHalfY,
                                                                                   float fHalfZ)
{
    // Centred on the origin on every axis, y included, so that the mesh
    // matches the box a body of these half extents is tested as.
    return CreateCuboid(Tolva_Bounding_Box(-fHalfX, fHalfX, -fHalfY, fHalfY, -fHalfZ, fHalfZ));
}

Tolva_Physics_RigidBody_ObjectMesh* Tolva_Physics_RigidBody_ObjectMesh::CreateHexahedron(float fRadius, float fHalfHeight)
{
    using namespace Tolva_Physics_RigidBodyDefinition_Local;
    Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = CreateWithCounts(5, 9, 6);
    if (!pxMesh)
        return nullptr;
    for (uint32_t u = 0; u < 5; ++u)
    {
        const Tolva_AVector3& rxUnit = g_afHexahedronVertices[u];
        pxMesh->m_pxVertices[u] = Tolva_AVector3(rxUnit.x * fRadius, rxUnit.y * fHalfHeight, rxUnit.z * fRadius);
        // Unlike the cuboid's, these directions come from the scaled vertex and so follow the
        // shape's proportions.
        pxMesh->m_pxVertexDirections[u] = pxMesh->m_pxVertices[u].GetNormalised();
    }
    CopyFaceVertices(*pxMesh, g_ausHexahedronFaceVertices);
    for (uint32_t u = 0; u < 6; ++u)
    {
        const Tolva_AVector3& rxA = pxMesh->m_pxVertices[g_ausHexahedronFaceVertices[u][0]];
        const Tolva_AVector3& rxB = pxMesh->m_pxVertices[g_ausHexahedronFaceVertices[u][1]];
        const Tolva_AVector3& rxC = pxMesh->m_pxVertices[g_ausHexahedronFaceVertices[u][2]];
        // The normals cannot come from a table as the cuboid's do, because their slope changes
        // with the ratio of radius to half height.
        pxMesh->m_pxFaceNormals[u] = (rxB - rxA).Cross(rxC - rxA).GetNormalised();
    }
    FillEdges(*pxMesh, g_aucHexahedronEdgeVertices, g_aucHexahedronEdgeFaces);
    return pxMesh;
}

Tolva_Physics_RigidBodyDefinition::Tolva_Physics_RigidBodyDefinition(const Tolva_Collision_Object* pxCollisionObject)
{
    // With no object the collision mesh and compound proxy keep their null defaults, and only the
    // point box is built.
    if (!pxCollisionObject)
    {
        BuildFromBoundingBox(Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    BuildFromBoundingBox(pxCollisionObject->GetBoundingBox());
    // Both pointers are borrowed: the destructor frees the object mesh alone, so what they point
    // at has to stay alive while this definition is in use.
    m_pxCollisionMesh = pxCollisionObject->GetMesh();
    m_pxCompoundProxy = pxCollisionObject->GetCompoundProxy();
}

Tolva_Physics_RigidBodyDefinition::~Tolva_Physics_RigidBodyDefinition()
{
    Tolva_Physics_RigidBody_ObjectMesh::Destroy(m_pxObjectMesh);
}

void Tolva_Physics_RigidBodyDefinition::BuildFromBoundingBox(const Tolva_Bounding_Box& rxBox)
{
    const Tolva_Bounding_Box xBox = Tolva_Physics_RigidBodyDefinition_Local::UsableBox(rxBox);
    // The former mesh goes first; in the constructor it is still null, which Destroy ignores. If
    // the new one cannot be allocated the pointer is null while the half extents are still set, so
    // readers of the mesh must check it.
    Tolva_Physics_RigidBody_ObjectMesh::Destroy(m_pxObjectMesh);
    m_pxObjectMesh = Tolva_Physics_RigidBody_ObjectMesh::CreateCuboid(xBox);
    CalculateOBBHalfExtents(xBox);
}

// The box need not be centred on the body's origin: x from -1 to 3 gives a half extent of 2 and a
// centre of 1.
void Tolva_Physics_RigidBodyDefinition::CalculateOBBHalfExtents(const Tolva_Bounding_Box& rxBox)
{
    m_afHalfExtents[0] = (rxBox.maxX - rxBox.minX) * 0.5f;
    m_afHalfExtents[1] = (rxBox.maxY - rxBox.minY) * 0.5f;
    m_afHalfExtents[2] = (rxBox.maxZ - rxBox.minZ) * 0.5f;
    m_xBoxCentre = Tolva_AVector3((rxBox.minX + rxBox.maxX) * 0.5f, (rxBox.minY + rxBox.maxY) * 0.5f,
                                  (rxBox.minZ + rxBox.maxZ) * 0.5f);
}

// Half extents (1, 3, 2) give the axis (0, 3, 0) and radius 2. The tie in (2, 2, 1) goes to y,
// with radius 2.
void Tolva_Physics_RigidBodyDefinition::GetSphereStackInfo(Tolva_AVector3& rxAxis, float& rfRadius) const
{
    Tolva_OBB::GetPrimaryAxisAndItsRadius(Tolva_AVector3(m_afHalfExtents[0], m_afHalfExtents[1], m_afHalfExtents[2]),
                                          rxAxis, rfRadius);
}
