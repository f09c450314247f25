/*
 * Checks the convex meshes built for boxes and double pyramids, and the rigid-body definitions
 * that derive sizes, a centre, a sphere stack and such a mesh from a box or a collision object.
 * The mesh tests compare counts, corners and normals with known values, then pass well-formed
 * shapes to a shared check that recomputes the normals from the corners. The definition tests go
 * through a test-access factory or the public constructor and read the results back through
 * getters. Tolerance is zero where a result has to match exactly, and small where rounding is
 * expected.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tolva_physics_rigidbodydefinition_test
{
using Mesh = Tolva_Physics_RigidBody_ObjectMesh;

// Lets a unique_ptr own a mesh that is released through Mesh::Destroy rather than delete. The
// unique_ptr calls it only for a non-null pointer, so a failed creation reaches the ASSERT_TRUE in
// the test and nothing is destroyed.
struct MeshDeleter
{
    void operator()(Mesh* pxMesh) const { Mesh::Destroy(pxMesh); }
};
using MeshPtr = std::unique_ptr<Mesh, MeshDeleter>;

// Compares component by component without ending the test, so one bad vector can give three
// failures. A tolerance of 0 demands equal values, though 0 and -0 still match, and a NaN
// component fails whatever the tolerance.
void ExpectNear(const Tolva_AVector3& rxActual, const Tolva_AVector3& rxExpected, float fTolerance, const char* pszWhat)
{
    EXPECT_NEAR(rxActual.x, rxExpected.x, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.y, rxExpected.y, fTolerance) << pszWhat;
    EXPECT_NEAR(rxActual.z, rxExpected.z, fTolerance) << pszWhat;
}

bool IsFinite(const Tolva_AVector3& rxVector)
{
    return std::isfinite(rxVector.x) && std::isfinite(rxVector.y) && std::isfinite(rxVector.z);
}

// Faces are stored as consecutive triples of vertex indices: corner 1 of face 2 is entry 2 * 3 + 1
// = 7, which then selects the position.
Tolva_AVector3 FaceVertex(const Mesh& rxMesh, uint32_t uFace, int iCorner)
{
    return rxMesh.m_pxVertices[rxMesh.m_pusFaceVertices[uFace * 3 + iCorner]];
}

bool FaceHasVertex(const Mesh& rxMesh, uint32_t uFace, uint16_t usVertex)
{
    for (int i = 0; i < 3; ++i)
        if (rxMesh.m_pusFaceVertices[uFace * 3 + i] == usVertex)
            return true;
    return false;
}

// Checks what holds for any closed convex mesh of this kind: faces wind
// counter-clockwise from outside (their stored normals agree with the winding
// and point away from the centre), and each edge is the shared side of the
// two faces whose normals it averages.
void ExpectConsistentMesh(const Mesh& rxMesh, const Tolva_AVector3& rxCentre)
{
    for (uint32_t uFace = 0; uFace < rxMesh.m_uNumFaces; ++uFace)
    {
        const Tolva_AVector3 xA = FaceVertex(rxMesh, uFace, 0);
        // The cross product of the two sides leaving corner 0 gives the normal that the winding
        // implies. It needs a triangle with some area, which is why the flat and zero-sized shapes
        // below are not passed to this function.
        const Tolva_AVector3 xWound = (FaceVertex(rxMesh, uFace, 1) - xA).Cross(FaceVertex(rxMesh, uFace, 2) - xA).GetNormalised();
        ExpectNear(rxMesh.m_pxFaceNormals[uFace], xWound, 1e-5f, "face normal against its winding");
        // Corner 0 lies in the face's plane, so this dot product is the distance of that plane
        // from the centre. The centre has to be strictly inside the mesh: on the plane itself the
        // result would be 0 and fail.
        EXPECT_GT(rxMesh.m_pxFaceNormals[uFace].Dot(xA - rxCentre), 0.0f) << "face " << uFace << " points inwards";
    }
    for (uint32_t uEdge = 0; uEdge < rxMesh.m_uNumEdges; ++uEdge)
    {
        const Tolva_Physics_RigidBody_ObjectMesh_Edge& rxEdge = rxMesh.m_pxEdges[uEdge];
        int iSharingFaces = 0;
        // Starts from the default vector, which has to be zero for the sum to be right.
        Tolva_AVector3 xSum;
        // Edges do not record their faces, so the two neighbours are found by searching for the
        // faces that use both end vertices. A count of 1 would mean a hole in the surface, and a
        // count of 0 an edge between vertices that no face joins.
        for (uint32_t uFace = 0; uFace < rxMesh.m_uNumFaces; ++uFace)
            if (FaceHasVertex(rxMesh, uFace, rxEdge.m_usVertex0) && FaceHasVertex(rxMesh, uFace, rxEdge.m_usVertex1))
            {
                ++iSharingFaces;
                xSum += rxMesh.m_pxFaceNormals[uFace];
            }
        EXPECT_EQ(iSharingFaces, 2) << "edge " << uEdge;
        ExpectNear(rxEdge.m_xNormal, xSum.GetNormalised(), 1e-5f, "edge normal");
        EXPECT_NEAR(rxEdge.m_xNormal.Magnitude(), 1.0f, 1e-5f) << "edge " << uEdge;
    }
}

TEST(Tolva_Physics_RigidBody_ObjectMesh, CubeCornersFacesAndEdgesFollowTheirTables)
{
    // Neither centred nor a cube, so swapped axes or a mistaken use of half extents would show in
    // the corners.
    const Tolva_Bounding_Box xBox(-1.0f, 3.0f, 2.0f, 5.0f, -0.5f, 0.5f);
    const MeshPtr pxMesh(Mesh::CreateCuboid(xBox));
    ASSERT_TRUE(pxMesh);
    ASSERT_EQ(pxMesh->m_uNumVertices, 8u);
    ASSERT_EQ(pxMesh->m_uNumFaces, 12u);
    // A closed surface of 12 triangles on 8 corners has 18 sides, so 12 edges leave out the six
    // diagonals that split the box's flat sides.
    ASSERT_EQ(pxMesh->m_uNumEdges, 12u);
    for (uint32_t u = 0; u < 8; ++u)
    {
        // The corner's index encodes its position: bit 2 picks the maximum in x, bit 1 in y and
        // bit 0 in z. Corner 5 (binary 101) is therefore (3, 2, 0.5).
        const Tolva_AVector3 xSigns((u & 4) ? 1.0f : -1.0f, (u & 2) ? 1.0f : -1.0f, (u & 1) ? 1.0f : -1.0f);
        ExpectNear(pxMesh->m_pxVertices[u],
                   Tolva_AVector3(xSigns.x > 0 ? 3.0f : -1.0f, xSigns.y > 0 ? 5.0f : 2.0f, xSigns.z > 0 ? 0.5f : -0.5f),
                   0.0f, "corner");
        // Corner directions are the unit diagonals whatever the proportions.
        ExpectNear(pxMesh->m_pxVertexDirections[u], xSigns * 0.57735056f, 0.0f, "corner direction");
    }
    ExpectConsistentMesh(*pxMesh, Tolva_AVector3(1.0f, 3.5f, 0.0f));

    struct EdgeCase
    {
        uint32_t uEdge;
        uint16_t usVertex0, usVertex1;
        Tolva_AVector3 xNormal;
    };
    const float fHalfRoot2 = 0.70710677f;
    // Each normal is halfway between the two box sides that meet at the edge. Edge 5 joins corners
    // 4 and 6, both at maximum x and minimum z, so its normal is +x and -z averaged and scaled to
    // unit length.
    const EdgeCase axCases[] = {
        {0, 0, 1, {-fHalfRoot2, -fHalfRoot2, 0.0f}},
        {2, 2, 3, {-fHalfRoot2, fHalfRoot2, 0.0f}},
        {5, 4, 6, {fHalfRoot2, 0.0f, -fHalfRoot2}},
        {11, 3, 7, {0.0f, fHalfRoot2, fHalfRoot2}},
    };
    for (const EdgeCase& rxCase : axCases)
    {
        const Tolva_Physics_RigidBody_ObjectMesh_Edge& rxEdge = pxMesh->m_pxEdges[rxCase.uEdge];
        EXPECT_EQ(rxEdge.m_usVertex0, rxCase.usVertex0) << "edge " << rxCase.uEdge;
        EXPECT_EQ(rxEdge.m_usVertex1, rxCase.usVertex1) << "edge " << rxCase.uEdge;
        ExpectNear(rxEdge.m_xNormal, rxCase.xNormal, 1e-4f, "edge normal");
    }
}

TEST(Tolva_Physics_RigidBody_ObjectMesh, FlatBoxKeepsEightCornersAndTheFixedSideNormals)
{
    // With no height, the side triangles have no area and a cross product would give them no
    // direction. Edge 0 averages the -x side with the -y one, so its expected normal is reached
    // only if the sides keep fixed normals.
    const MeshPtr pxMesh(Mesh::CreateCuboid(Tolva_Bounding_Box(-1.0f, 1.0f, 0.0f, 0.0f, -2.0f, 2.0f)));
    ASSERT_TRUE(pxMesh);
    ASSERT_EQ(pxMesh->m_uNumVertices, 8u);
    ASSERT_EQ(pxMesh->m_uNumFaces, 12u);
    ExpectNear(pxMesh->m_pxFaceNormals[8], Tolva_AVector3(0.0f, 1.0f, 0.0f), 0.0f, "top");
    ExpectNear(pxMesh->m_pxFaceNormals[11], Tolva_AVector3(0.0f, -1.0f, 0.0f), 0.0f, "bottom");
    ExpectNear(pxMesh->m_pxEdges[0].m_xNormal, Tolva_AVector3(-0.70710677f, -0.70710677f, 0.0f), 1e-5f, "edge 0");
}

TEST(Tolva_Physics_RigidBody_ObjectMesh, CuboidFromHalfExtentsIsTheCentredBox)
{
    // The last entry has a zero half extent, so the two ways of creating a box are also compared
    // on a flat one.
    const Tolva_AVector3 axHalfExtents[] = {{1.0f, 2.0f, 3.0f}, {0.5f, 0.5f, 0.5f}, {4.0f, 0.0f, 1.0f}};
    for (const Tolva_AVector3& rxHalf : axHalfExtents)
    {
        const MeshPtr pxFromHalf(Mesh::CreateCuboid(rxHalf.x, rxHalf.y, rxHalf.z));
        const MeshPtr pxFromBox(
            Mesh::CreateCuboid(Tolva_Bounding_Box(-rxHalf.x, rxHalf.x, -rxHalf.y, rxHalf.y, -rxHalf.z, rxHalf.z)));
        ASSERT_TRUE(pxFromHalf && pxFromBox);
        for (uint32_t u = 0; u < 8; ++u)
        {
            ExpectNear(pxFromHalf->m_pxVertices[u], pxFromBox->m_pxVertices[u], 0.0f, "corner");
            ExpectNear(pxFromHalf->m_pxVertexDirections[u], pxFromBox->m_pxVertexDirections[u], 0.0f, "direction");
        }
    }
}

TEST(Tolva_Physics_RigidBody_ObjectMesh, DoublePyramidFacesPointOutwards)
{
    const MeshPtr pxUnit(Mesh::CreateHexahedron(1.0f, 1.0f));
    ASSERT_TRUE(pxUnit);
    ASSERT_EQ(pxUnit->m_uNumVertices, 5u);
    ASSERT_EQ(pxUnit->m_uNumFaces, 6u);
    ASSERT_EQ(pxUnit->m_uNumEdges, 9u);
    // Face 0 joins the lower tip (0, -1, 0) to the equator side at z = -0.5. Its outward direction
    // is (0, -1, -2), which divided by the square root of 5 gives these values.
    ExpectNear(pxUnit->m_pxFaceNormals[0], Tolva_AVector3(0.0f, -0.4472136f, -0.8944272f), 1e-4f, "face 0");
    ExpectConsistentMesh(*pxUnit, Tolva_AVector3());

    const MeshPtr pxScaled(Mesh::CreateHexahedron(2.0f, 3.0f));
    ASSERT_TRUE(pxScaled);
    // The first argument is the equator's radius and the second the height of each tip: corner 1
    // is 2 * (-0.866, 0, -0.5), and the tip below is at y = 3.
    ExpectNear(pxScaled->m_pxVertices[1], Tolva_AVector3(-1.7320499f, 0.0f, -1.0f), 1e-5f, "equator corner");
    ExpectNear(pxScaled->m_pxVertices[4], Tolva_AVector3(0.0f, 3.0f, 0.0f), 0.0f, "tip");
    for (uint32_t u = 0; u < 5; ++u)
        EXPECT_NEAR(pxScaled->m_pxVertexDirections[u].Magnitude(), 1.0f, 1e-5f);
    ExpectConsistentMesh(*pxScaled, Tolva_AVector3());
}

TEST(Tolva_Physics_RigidBody_ObjectMesh, DegenerateShapesGiveNoNaN)
{
    // Zero-length directions and zero-area faces would turn into NaN if they were divided by their
    // own length, so these shapes reach the normalising steps with nothing to normalise.
    const MeshPtr axMeshes[] = {MeshPtr(Mesh::CreateHexahedron(0.0f, 0.0f)), MeshPtr(Mesh::CreateHexahedron(0.0f, 1.0f)),
                                MeshPtr(Mesh::CreateCuboid(0.0f, 0.0f, 0.0f))};
    for (const MeshPtr& rpxMesh : axMeshes)
    {
        ASSERT_TRUE(rpxMesh);
        for (uint32_t u = 0; u < rpxMesh->m_uNumVertices; ++u)
            EXPECT_TRUE(IsFinite(rpxMesh->m_pxVertexDirections[u]));
        for (uint32_t u = 0; u < rpxMesh->m_uNumFaces; ++u)
            EXPECT_TRUE(IsFinite(rpxMesh->m_pxFaceNormals[u]));
        for (uint32_t u = 0; u < rpxMesh->m_uNumEdges; ++u)
            EXPECT_TRUE(IsFinite(rpxMesh->m_pxEdges[u].m_xNormal));
    }
}

TEST(Tolva_Physics_RigidBodyDefinition, HalfExtentsCentreAndSphereStack)
{
    struct Case
    {
        Tolva_Bounding_Box xBox;
        Tolva_AVector3 xHalf, xCentre, xAxis;
        float fRadius;
    };
    // The axis runs along the longest half extent and has its length; the radius is the larger of
    // the other two. Half extents (3, 1, 2) give axis (3, 0, 0) and radius 2. On a tie the later
    // axis wins, so z beats x and y, and y beats x.
    const Case axCases[] = {
        {{-3.0f, 3.0f, -1.0f, 1.0f, -2.0f, 2.0f}, {3, 1, 2}, {0, 0, 0}, {3, 0, 0}, 2.0f},  // x longest
        {{0.0f, 2.0f, 0.0f, 6.0f, 0.0f, 4.0f}, {1, 3, 2}, {1, 3, 2}, {0, 3, 0}, 2.0f},     // y longest
        {{-1.0f, 1.0f, -1.0f, 1.0f, -5.0f, 5.0f}, {1, 1, 5}, {0, 0, 0}, {0, 0, 5}, 1.0f},  // z longest
        {{-2.0f, 2.0f, -1.0f, 1.0f, -2.0f, 2.0f}, {2, 1, 2}, {0, 0, 0}, {0, 0, 2}, 2.0f},  // x = z: z
        {{-1.0f, 1.0f, -2.0f, 2.0f, -2.0f, 2.0f}, {1, 2, 2}, {0, 0, 0}, {0, 0, 2}, 2.0f},  // y = z: z
        {{-2.0f, 2.0f, -2.0f, 2.0f, -1.0f, 1.0f}, {2, 2, 1}, {0, 0, 0}, {0, 2, 0}, 2.0f},  // x = y: y
        {{-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 1.0f},  // cube: z
    };
    for (const Case& rxCase : axCases)
    {
        const std::unique_ptr<Tolva_Physics_RigidBodyDefinition> pxDefinition(
            Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(rxCase.xBox));
        ExpectNear(pxDefinition->GetHalfExtents(), rxCase.xHalf, 0.0f, "half extents");
        ExpectNear(pxDefinition->GetBoxCentre(), rxCase.xCentre, 0.0f, "centre");
        ASSERT_TRUE(pxDefinition->GetObjectMesh());
        // Vertex 7 is the maximum corner. It is compared with the box's own maximum, so the mesh
        // has to stay where the box is: in the second case it is (2, 6, 4), not the half extents
        // (1, 3, 2).
        ExpectNear(pxDefinition->GetObjectMesh()->m_pxVertices[7], Tolva_AVector3(rxCase.xBox.GetMax()), 0.0f, "mesh");
        Tolva_AVector3 xAxis;
        // No case expects a negative radius, so a call that left this output unwritten would fail.
        float fRadius = -1.0f;
        pxDefinition->GetSphereStackInfo(xAxis, fRadius);
        ExpectNear(xAxis, rxCase.xAxis, 0.0f, "sphere-stack axis");
        EXPECT_EQ(fRadius, rxCase.fRadius);
        EXPECT_EQ(pxDefinition->GetCollisionMesh(), nullptr);
        EXPECT_EQ(pxDefinition->GetCompoundProxy(), nullptr);
    }
}

TEST(Tolva_Physics_RigidBodyDefinition, FinerShapesComeFromTheCollisionObject)
{
    Tolva_Collision_CompoundProxy xProxy;
    xProxy.SetParts({}, {{{1.0f, 0.0f, 0.0f}, 0.5f}}, {});
    xProxy.InitialiseBB();
    // Off centre in y, so the half extent (2) and the maximum (4) cannot be confused.
    const Tolva_Collision_Box xBox(-1.0f, 1.0f, 0.0f, 4.0f, -2.0f, 2.0f);
    // The getter below returns this same address, so the definition refers to the proxy rather
    // than to a copy. The proxy is declared first and therefore outlives it.
    const Tolva_Physics_RigidBodyDefinition xFromProxy(&xProxy);
    const Tolva_Physics_RigidBodyDefinition xFromBox(&xBox);
    // A null collision object is accepted and still yields a mesh, with zero half extents.
    const Tolva_Physics_RigidBodyDefinition xFromNothing(nullptr);

    EXPECT_EQ(xFromProxy.GetCompoundProxy(), &xProxy);
    EXPECT_EQ(xFromProxy.GetCollisionMesh(), xProxy.GetMesh());
    ExpectNear(xFromProxy.GetBoxCentre(), Tolva_AVector3(xProxy.GetBoundingBox().GetCentre()), 0.0f, "proxy centre");
    EXPECT_EQ(xFromBox.GetCompoundProxy(), nullptr);
    EXPECT_EQ(xFromBox.GetCollisionMesh(), nullptr);
    ExpectNear(xFromBox.GetHalfExtents(), Tolva_AVector3(1.0f, 2.0f, 2.0f), 0.0f, "box half extents");
    ExpectNear(xFromBox.GetBoxCentre(), Tolva_AVector3(0.0f, 2.0f, 0.0f), 0.0f, "box centre");
    ASSERT_TRUE(xFromNothing.GetObjectMesh());
    ExpectNear(xFromNothing.GetHalfExtents(), Tolva_AVector3(), 0.0f, "no object");
}

class Tolva_Physics_RigidBodyDefinitionConsoleTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(Tolva_Physics_RigidBodyDefinitionConsoleTest, BoxThatIsEmptyOrNotFiniteBecomesAPointWithAnError)
{
    const float fNaN = std::nanf("");
    // In order: a NaN minimum, an infinite maximum, a default box, and a z range whose minimum 2
    // exceeds its maximum 1. NaN needs its own check, as comparing it with the other bound is
    // false either way. One bad axis makes the whole box a point, even where the other axes are
    // valid.
    const Tolva_Bounding_Box axBoxes[] = {{fNaN, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f},
                                          {-1.0f, 1.0f, -1.0f, INFINITY, -1.0f, 1.0f},
                                          Tolva_Bounding_Box(),
                                          {-1.0f, 1.0f, -1.0f, 1.0f, 2.0f, 1.0f}};
    for (const Tolva_Bounding_Box& rxBox : axBoxes)
    {
        const std::unique_ptr<Tolva_Physics_RigidBodyDefinition> pxDefinition(
            Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(rxBox));
        ExpectNear(pxDefinition->GetHalfExtents(), Tolva_AVector3(), 0.0f, "half extents");
        ExpectNear(pxDefinition->GetBoxCentre(), Tolva_AVector3(), 0.0f, "centre");
        ASSERT_TRUE(pxDefinition->GetObjectMesh());
        for (uint32_t u = 0; u < 8; ++u)
            EXPECT_TRUE(IsFinite(pxDefinition->GetObjectMesh()->m_pxVertices[u]));
        bool bReported = false;
        // Other console lines may accompany the error, so it is enough that one of them contains
        // the text.
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bReported = bReported || rxLine.find(L"empty or not finite") != std::wstring::npos;
        EXPECT_TRUE(bReported);
    }
}
} // namespace tolva_physics_rigidbodydefinition_test
