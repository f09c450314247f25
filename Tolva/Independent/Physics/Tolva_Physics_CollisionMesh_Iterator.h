#pragma once
// Triangle iterators of the contact code: the triangles of a collision mesh
// (a quad gives corners 0, 1, 2 then 2, 3, 0) or of an oriented box (twelve,
// two per side), handed out one at a time as Tolva_Physics_Tri.
//
//   Tolva_Physics_CollisionMesh_Iterator xIt(pxMesh);
//   Tolva_Physics_Tri xTri;
//   for (xIt.AccessFirstTri(); xIt.GetCurrentTri(xTri); xIt.AccessNextTri()) ...
//
// Threads: an iterator is its owner's; the mesh is only read.

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"

#include <cstdint>

class Tolva_CollisionMesh;
class Tolva_Physics_Tri;

class Tolva_Physics_CollisionMesh_Iterator
{
public:
    explicit Tolva_Physics_CollisionMesh_Iterator(const Tolva_CollisionMesh* pxMesh) : m_pxMesh(pxMesh) {}

    // Polygon 0, first triangle.
    void AccessFirstTri()
    {
        m_uPoly = 0;
        m_bSecondTri = false;
    }
    // The quad's second triangle, else the next polygon's first; nothing past the last.
    void AccessNextTri();
    // False past the last polygon (and for a null mesh).
    bool GetCurrentTri(Tolva_Physics_Tri& rxTri) const;
    // The current polygon's flags; 0 past the last.
    uint16_t GetFlagsOfCurrentTri() const;
    unsigned int GetCurrentPoly() const { return m_uPoly; }
    bool IsSecondTri() const { return m_bSecondTri; }

private:
    unsigned int m_uPoly = 0;
    bool m_bSecondTri = false;
    const Tolva_CollisionMesh* m_pxMesh;
};

class Tolva_Physics_CollisionOBB_Iterator
{
public:
    static constexpr int kiTriangles = 12;

    explicit Tolva_Physics_CollisionOBB_Iterator(const Tolva_OBB& xBox) : m_xBox(xBox) {}

    // Triangle 0; works out the eight corners.
    void AccessFirstTri();
    void AccessNextTri()
    {
        if (m_iTri >= 0 && m_iTri < kiTriangles)
            ++m_iTri;
    }
    // Triangles 0 to 11 (outward-wound); false before AccessFirstTri and past the last.
    bool GetCurrentTri(Tolva_Physics_Tri& rxTri) const;

private:
    int m_iTri = -1;
    Tolva_OBB m_xBox;
    Tolva_AVector3 m_axCorners[8];
};
