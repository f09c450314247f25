/*
 * Walks the triangles of a collision mesh or of an oriented box by keeping only a position and
 * building each triangle when asked. The mesh iterator steps through polygons, stopping twice on a
 * quad; the box iterator works out eight corners once in AccessFirstTri and then looks triangles
 * up in a fixed table.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionMesh_Iterator.h"

#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

namespace Tolva_Physics_CollisionMesh_Iterator_Local
{
namespace
{
// The box's triangles as corner numbers (0-based).
constexpr unsigned char kaucBoxTriangles[12][3] = {{0, 5, 1}, {0, 4, 5}, {3, 2, 6}, {3, 6, 7}, {3, 4, 0}, {3, 7, 4},
                                                   {2, 1, 5}, {2, 5, 6}, {3, 1, 2}, {3, 0, 1}, {7, 6, 5}, {7, 5, 4}};
} // namespace
} // namespace Tolva_Physics_CollisionMesh_Iterator_Local

void Tolva_Physics_CollisionMesh_Iterator::AccessNextTri()
{
    if (!m_pxMesh || m_uPoly >= m_pxMesh->GetPolyCount())
        return;
    // A quad is left only after its second half: a quad followed by a triangle gives (0, first),
    // (0, second), (1, first).
    if (m_pxMesh->GetPoly(m_uPoly).IsQuad() && !m_bSecondTri)
    {
        m_bSecondTri = true;
        return;
    }
    ++m_uPoly;
    m_bSecondTri = false;
}

bool Tolva_Physics_CollisionMesh_Iterator::GetCurrentTri(Tolva_Physics_Tri& rxTri) const
{
    if (!m_pxMesh || m_uPoly >= m_pxMesh->GetPolyCount())
        return false;
    Tolva_Vector_3 axCorners[4];
    m_pxMesh->GetVertices(axCorners, m_uPoly);
    // The mask wraps the quad's second half round to its start: 2, 3, then 4 & 3 = 0.
    const unsigned int uFirst = m_bSecondTri ? 2u : 0u;
    for (unsigned int u = 0; u < 3; ++u)
        rxTri.corners[u] = Tolva_AVector3(axCorners[(uFirst + u) & 3u]);
    return true;
}

uint16_t Tolva_Physics_CollisionMesh_Iterator::GetFlagsOfCurrentTri() const
{
    if (!m_pxMesh || m_uPoly >= m_pxMesh->GetPolyCount())
        return 0;
    return m_pxMesh->GetFlags(m_uPoly);
}

void Tolva_Physics_CollisionOBB_Iterator::AccessFirstTri()
{
    m_iTri = 0;
    const Tolva_AVector3& c = m_xBox.centre;
    const Tolva_AVector3 a = m_xBox.axes[0] * m_xBox.halfExtents.x;
    const Tolva_AVector3 b = m_xBox.axes[1] * m_xBox.halfExtents.y;
    const Tolva_AVector3 d = m_xBox.axes[2] * m_xBox.halfExtents.z;
    // The triangle table relies on this numbering: 0 to 3 lie on the negative side of axis 1, and
    // each corner plus 4 is the one opposite on the positive side. Triangle 0 (corners 0, 5, 1)
    // thus lies on the negative side of axis 2.
    m_axCorners[0] = c - a - b - d;
    m_axCorners[1] = c + a - b - d;
    m_axCorners[2] = c + a - b + d;
    m_axCorners[3] = c - a - b + d;
    m_axCorners[4] = c - a + b - d;
    m_axCorners[5] = c + a + b - d;
    m_axCorners[6] = c + a + b + d;
    m_axCorners[7] = c - a + b + d;
}

bool Tolva_Physics_CollisionOBB_Iterator::GetCurrentTri(Tolva_Physics_Tri& rxTri) const
{
    if (m_iTri < 0 || m_iTri >= kiTriangles)
        return false;
    const unsigned char* puc = Tolva_Physics_CollisionMesh_Iterator_Local::kaucBoxTriangles[m_iTri];
    rxTri = Tolva_Physics_Tri(m_axCorners[puc[0]], m_axCorners[puc[1]], m_axCorners[puc[2]]);
    return true;
}
