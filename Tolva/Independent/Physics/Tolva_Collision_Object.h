#pragma once
// Tolva_Collision_Object: the collision shape a model, a cutscene actor, a
// pickup or a placement test hands to the physics. The base is a plain
// axis-aligned box in the object's own space; its kinds are
//
//   Tolva_Collision_Box            a box given by its six limits
//   Tolva_Collision_HeightBox      a box whose top (max y) can be moved
//   Tolva_Collision_Pane           a thin pane, 0..width by 0..height, 0.05 deep
//   Tolva_Collision_CompoundProxy  a union of boxes, spheres and cylinders
//   Tolva_CollisionMesh            a polygon mesh (Tolva_CollisionMesh.h)
//
// A rigid-body definition is built from an object: it takes the box for the
// body's extents and asks GetMesh and GetCompoundProxy for the finer shapes.
//
//   Tolva_Collision_Box xCrate(-1, 1, -1, 1, -1, 1);
//   Tolva_LOS_OutputData xHit;           // xHit.fHitDistance: nearest so far
//   if (xCrate.LOSTest(position, orientation, xQuery, xHit)) ...nearest now...
//
// Line of sight: every test skips the object when its collision flags share a
// bit with the query's exclusion mask, takes a hit only when it is strictly
// nearer than the answer's hit distance, and then writes the distance, both
// part indices -1, the object's flags and material hash and the world-space
// unit normal. Orientations map object to world as world = M local + position.
//
// Threads: objects are built while data loads (the loader's thread) and are
// afterwards only read, from any thread.

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_CollisionMesh;
class Tolva_Collision_CompoundProxy;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;

// One output triangle of FillPolyArray: corners a, b, c and the unit normal
// (b - a) x (c - a) (the zero vector for a degenerate triangle).
struct Tolva_Collision_Poly
{
    Tolva_Vector_3 a;
    Tolva_Vector_3 b;
    Tolva_Vector_3 c;
    Tolva_Vector_3 normal;
};

class Tolva_Collision_Object
{
public:
    // Query flag-byte bits (Tolva_LOS_InputData::ucOptions) the objects read.
    static constexpr unsigned char kucQueryRotatedBB = 1;  // stop at the object's box
    static constexpr unsigned char kucQuerySphere = 2;     // stop at the bounding sphere
    static constexpr unsigned char kucQueryTwoSided = 8;   // polygons count from behind too
    // FillPolyArray of a box writes at most this many triangles.
    static constexpr int kiBoxTriangles = 12;

    // Every field zero (box, radius, flags, material hash).
    Tolva_Collision_Object();
    virtual ~Tolva_Collision_Object();
    Tolva_Collision_Object(const Tolva_Collision_Object&) = default;
    Tolva_Collision_Object& operator=(const Tolva_Collision_Object&) = default;

    // Writes the object's surface as world triangles at rpxCursor, advancing
    // it past each, at most iMaxPolys of them; answers how many it wrote (0
    // for iMaxPolys <= 0 or a null cursor). pxOrientation may be null (no
    // rotation). The base writes the box's twelve outward-wound triangles.
    virtual int FillPolyArray(int iMaxPolys, Tolva_Collision_Poly*& rpxCursor, const Tolva_Vector_3& xPosition,
                              const Tolva_Matrix_3x3* pxOrientation) const;
    // The ray test of the object placed at xPosition, xOrientation: true when
    // it produced the nearest hit so far (rxOut updated). The base tests the
    // rotated box.
    virtual bool LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                         const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const;
    // The polygon mesh of the object, or null.
    virtual const Tolva_CollisionMesh* GetMesh() const;
    // The compound proxy of the object, or null.
    virtual const Tolva_Collision_CompoundProxy* GetCompoundProxy() const;

    // For each axis whose min equals its max exactly, raises the max by
    // 0.001 (the radius is left as it is).
    void ResetBB();

    const Tolva_Bounding_Box& GetBoundingBox() const { return m_xBB; }
    float GetRadius() const { return m_fRadius; }
    uint16_t GetCollisionFlags() const { return m_usCollisionFlags; }
    void SetCollisionFlags(uint16_t usFlags) { m_usCollisionFlags = usFlags; }
    uint32_t GetMaterialResponseHash() const { return m_uMaterialResponseHash; }
    void SetMaterialResponseHash(uint32_t uHash) { m_uMaterialResponseHash = uHash; }

    // The shared tests the kinds choose between.
    bool LOSTestRotatedBB(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                          const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const;
    // The bounding sphere about box centre + position (orientation not applied).
    bool LOSTestSphere(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                       const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const;

protected:
    // Half the box diagonal, from the current box.
    void CalculateRadiusFromBB();
    // Whether the query's exclusion mask shares a bit with the flags.
    bool IsExcluded(const Tolva_LOS_InputData& rxIn) const;
    // The world bounding-sphere test against the answer's distance, then the
    // ray taken into object space; false when the sphere is missed.
    bool TestSphereAndLocalise(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                               const Tolva_LOS_InputData& rxIn, const Tolva_LOS_OutputData& rxOut,
                               Tolva_Vector_3& rxLocalStart, Tolva_Vector_3& rxLocalDirection) const;
    // The exclusion mask, the world bounding sphere, the ray taken into
    // object space and the object-space box, each against the answer's
    // distance: false when any fails; else the box's entry distance and, when
    // pxNormal is not null, its face normal.
    bool TestLocalBox(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                      const Tolva_LOS_InputData& rxIn, const Tolva_LOS_OutputData& rxOut,
                      Tolva_Vector_3& rxLocalStart, Tolva_Vector_3& rxLocalDirection, float& rfT,
                      Tolva_Vector_3* pxNormal) const;
    // A query with the sphere or box bit is answered by that test
    // (rbAnswered true); otherwise the kind runs its own finer test.
    bool LOSTestCoarse(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                       const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut, bool& rbAnswered) const;
    // Writes an accepted hit into the answer (distance, part indices -1,
    // flags, material, normal).
    static void Accept(Tolva_LOS_OutputData& rxOut, float fT, uint16_t usFlags, uint32_t uMaterial,
                       const Tolva_Vector_3& xNormal);

    Tolva_Bounding_Box m_xBB;
    float m_fRadius = 0.0f;
    uint16_t m_usCollisionFlags = 0;
    uint32_t m_uMaterialResponseHash = 0;
};

class Tolva_Collision_Box : public Tolva_Collision_Object
{
public:
    Tolva_Collision_Box() = default;
    // Sets the box, applies ResetBB and computes the radius.
    Tolva_Collision_Box(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ);
    explicit Tolva_Collision_Box(const Tolva_Bounding_Box& rxBox);

    // Replaces the box, applies ResetBB, recomputes the radius.
    void ChangeBB(const Tolva_Bounding_Box& rxBox);
    void CalculateRadius() { CalculateRadiusFromBB(); }
};

class Tolva_Collision_HeightBox : public Tolva_Collision_Box
{
public:
    Tolva_Collision_HeightBox(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ)
        : Tolva_Collision_Box(fMinX, fMaxX, fMinY, fMaxY, fMinZ, fMaxZ)
    {
    }
    // Moves max y to fHeight and recomputes the radius (no ResetBB); nothing
    // when it is already there.
    void SetHeight(float fHeight);
};

class Tolva_Collision_Pane : public Tolva_Collision_Box
{
public:
    // x 0..width, y 0..height, z -0.025..0.025.
    Tolva_Collision_Pane(float fWidth, float fHeight);
    // False, changing nothing, for the current size; else sets max x and max
    // y and recomputes the radius (no ResetBB).
    bool SetSize(float fWidth, float fHeight);
};

// A union of boxes, spheres and cylinders in proxy space, with an optional
// backup object (the model's ordinary collision object, not owned) whose mesh
// GetMesh hands on.
//
// Stored record: size word (bytes that follow it), version (1 or 2), box
// count, for version 2 sphere and cylinder counts, then the parts. Other
// versions are skipped by their size.
class Tolva_Collision_CompoundProxy : public Tolva_Collision_Box
{
public:
    struct BoxPart
    {
        Tolva_Vector_3 halfExtents;
        Tolva_Vector_3 centre;
        Tolva_Matrix_3x3 orientation; // proxy point = orientation part point + centre
    };
    struct SpherePart
    {
        Tolva_Vector_3 centre;
        float radius = 0.0f;
    };
    struct CylinderPart
    {
        Tolva_Vector_3 centre;
        Tolva_Vector_3 halfAxis; // centre to the centre of one end cap
        float radius = 0.0f;
    };

    // An all-zero box with no parts and no backup object.
    Tolva_Collision_CompoundProxy() = default;

    // Reads the record (parts replaced, box recomputed by InitialiseBB). False,
    // with a console line and no parts, for a record cut short or counts the
    // record cannot hold; an unknown version is skipped and answers true.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Writes the record in the newest version.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Recomputes the box (parts, then the backup object's box) and radius.
    void InitialiseBB();
    // Stores the slot; with an object in it, grows the box by the object's
    // box and answers the new radius (0 otherwise).
    float SetBackupObject(Tolva_Collision_Object** ppxSlot);
    Tolva_Collision_Object** GetBackupObject() const { return m_ppxBackupObject; }

    // Test-and-tool construction of the parts (InitialiseBB not applied).
    void SetParts(std::vector<BoxPart> xBoxes, std::vector<SpherePart> xSpheres,
                  std::vector<CylinderPart> xCylinders);

    unsigned int GetBoxCount() const { return static_cast<unsigned int>(m_xBoxes.size()); }
    unsigned int GetSphereCount() const { return static_cast<unsigned int>(m_xSpheres.size()); }
    unsigned int GetCylinderCount() const { return static_cast<unsigned int>(m_xCylinders.size()); }
    const BoxPart* GetBoxes() const { return m_xBoxes.data(); }
    const SpherePart* GetSpheres() const { return m_xSpheres.data(); }
    const CylinderPart* GetCylinders() const { return m_xCylinders.data(); }

    bool LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                 const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const override;
    // The backup object's mesh, or null.
    const Tolva_CollisionMesh* GetMesh() const override;
    const Tolva_Collision_CompoundProxy* GetCompoundProxy() const override { return this; }

    // Every part tested; the nearest accepted part hit wins.
    bool LOSTestCompoundProxy(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                              const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const;

    static constexpr unsigned int kuNewestVersion = 2;

private:
    Tolva_Collision_Object** m_ppxBackupObject = nullptr;
    std::vector<BoxPart> m_xBoxes;
    std::vector<SpherePart> m_xSpheres;
    std::vector<CylinderPart> m_xCylinders;
};
