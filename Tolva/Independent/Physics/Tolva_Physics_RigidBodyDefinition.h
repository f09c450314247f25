#pragma once
// Tolva_Physics_RigidBodyDefinition: the shape a rigid body is built from:
// the half extents and centre of its collision object's bounding box, a small
// convex object mesh (vertices, edges and faces with their normals) that
// contact generation tests, and the collision object's mesh and compound
// proxy for the union shapes. A body owns its definition and frees it when it
// is destroyed or given another.
//
// Tolva_Physics_RigidBody_ObjectMesh: that convex mesh. Every array is
// allocated with the mesh and freed by Destroy. Two shapes are made:
//
//   cube: vertex i has x at its maximum when bit 2 of i is set, y when bit 1
//         is set, z when bit 0 is set (vertex 0 is the minimum corner, 7 the
//         maximum); 12 triangles (two per side), 12 edges.
//   double pyramid (CreateHexahedron): 5 vertices, tips at -y and +y, three
//         equator corners of the given radius; 6 triangles, 9 edges.
//
// Faces are counter-clockwise seen from outside: for face vertices a, b, c
// the normal is (b - a) x (c - a) normalised. An edge normal is the
// normalised sum of the normals of its two faces.
//
//   Tolva_Physics_RigidBodyDefinition* pxDefinition = new Tolva_Physics_RigidBodyDefinition(pxCollisionObject);
//   pxBody->SetDefinition(pxDefinition); // the body owns it from here
//
// Bad input: a bounding box with a value that is not a finite number, or
// with a minimum above its maximum, gives a point box at the origin (and a
// console error), so no NaN or negative extent reaches a body.
// Creation answers null when memory runs out.
//
// Threads: definitions are built on the main thread; a built definition is
// only read, from any thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Bounding_Box;
class Tolva_CollisionMesh;
class Tolva_Collision_CompoundProxy;
class Tolva_Collision_Object;

struct Tolva_Physics_RigidBody_ObjectMesh_Edge
{
    Tolva_AVector3 m_xNormal;   // normalised sum of the two face normals
    uint16_t m_usVertex0 = 0;
    uint16_t m_usVertex1 = 0;
};

class Tolva_Physics_RigidBody_ObjectMesh
{
public:
    uint32_t m_uNumVertices = 0;
    Tolva_AVector3* m_pxVertices = nullptr;          // in the definition's frame
    Tolva_AVector3* m_pxVertexDirections = nullptr;  // unit, away from the centre
    uint32_t m_uNumEdges = 0;
    Tolva_Physics_RigidBody_ObjectMesh_Edge* m_pxEdges = nullptr;
    uint32_t m_uNumFaces = 0;
    Tolva_AVector3* m_pxFaceNormals = nullptr;       // unit, outward
    uint16_t* m_pusFaceVertices = nullptr;           // three per face

    // An empty record (no arrays); null when memory runs out.
    static Tolva_Physics_RigidBody_ObjectMesh* Create();
    // The box's 8 corners, 12 triangles and 12 edges; null when out of memory.
    static Tolva_Physics_RigidBody_ObjectMesh* CreateCuboid(const Tolva_Bounding_Box& rxBox);
    // The same mesh for the box of half extents (hx, hy, hz) centred on the
    // origin.
    static Tolva_Physics_RigidBody_ObjectMesh* CreateCuboid(float fHalfX, float fHalfY, float fHalfZ);
    // The double pyramid: equator radius in x and z, tips at +-fHalfHeight in y.
    static Tolva_Physics_RigidBody_ObjectMesh* CreateHexahedron(float fRadius, float fHalfHeight);
    // Frees the arrays and the mesh; null is ignored.
    static void Destroy(Tolva_Physics_RigidBody_ObjectMesh* pxMesh);

private:
    Tolva_Physics_RigidBody_ObjectMesh() = default;
    ~Tolva_Physics_RigidBody_ObjectMesh() = default;
    Tolva_Physics_RigidBody_ObjectMesh(Tolva_Physics_RigidBody_ObjectMesh const&) = delete;
    Tolva_Physics_RigidBody_ObjectMesh& operator=(Tolva_Physics_RigidBody_ObjectMesh const&) = delete;

    // A mesh with every array allocated (contents zero); null when out of memory.
    static Tolva_Physics_RigidBody_ObjectMesh* CreateWithCounts(uint32_t uNumVertices, uint32_t uNumEdges,
                                                                uint32_t uNumFaces);
};

class Tolva_Physics_RigidBodyDefinition
{
public:
    // Object mesh = the cube of the collision object's bounding box; half
    // extents and box centre from that box; collision mesh and compound proxy
    // from the object's accessors (not owned). A null object gives a point box.
    explicit Tolva_Physics_RigidBodyDefinition(const Tolva_Collision_Object* pxCollisionObject);
    ~Tolva_Physics_RigidBodyDefinition();
    Tolva_Physics_RigidBodyDefinition(Tolva_Physics_RigidBodyDefinition const&) = delete;
    Tolva_Physics_RigidBodyDefinition& operator=(Tolva_Physics_RigidBodyDefinition const&) = delete;

    // Half extents = (max - min) / 2 per axis, box centre = (min + max) / 2.
    void CalculateOBBHalfExtents(const Tolva_Bounding_Box& rxBox);

    // The local vector along the longest half extent, with that length (x
    // when hx > hy and hx > hz; otherwise z when hx > hy; y when hy > hz;
    // else z: ties go to the later axis), and the larger of the other two
    // half extents as the radius.
    void GetSphereStackInfo(Tolva_AVector3& rxAxis, float& rfRadius) const;

    Tolva_AVector3 GetHalfExtents() const { return {m_afHalfExtents[0], m_afHalfExtents[1], m_afHalfExtents[2]}; }
    float GetHalfExtent(int iAxis) const { return m_afHalfExtents[iAxis]; }
    const Tolva_AVector3& GetBoxCentre() const { return m_xBoxCentre; }
    const Tolva_Physics_RigidBody_ObjectMesh* GetObjectMesh() const { return m_pxObjectMesh; }
    const Tolva_CollisionMesh* GetCollisionMesh() const { return m_pxCollisionMesh; }
    const Tolva_Collision_CompoundProxy* GetCompoundProxy() const { return m_pxCompoundProxy; }

private:
    // The box part of the constructor: object mesh, half extents, centre.
    void BuildFromBoundingBox(const Tolva_Bounding_Box& rxBox);

    Tolva_Physics_RigidBody_ObjectMesh* m_pxObjectMesh = nullptr;   // owned
    float m_afHalfExtents[3] = {0.0f, 0.0f, 0.0f};
    Tolva_AVector3 m_xBoxCentre;
    const Tolva_CollisionMesh* m_pxCollisionMesh = nullptr;         // not owned
    const Tolva_Collision_CompoundProxy* m_pxCompoundProxy = nullptr; // not owned
};
