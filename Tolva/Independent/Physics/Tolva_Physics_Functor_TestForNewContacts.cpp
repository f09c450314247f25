// The convex contact search of a body against its environment cache.
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_TestForNewContacts.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_QueryShapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <type_traits>

namespace Tolva_Physics_Functor_TestForNewContacts_Local
{
namespace
{
using Functor = Tolva_Physics_Functor_TestForNewContacts;
using CCD = Tolva_Physics_CCD;

// A primitive's hit whose normal leans further than this against the face
// normal came from behind the face.
constexpr float kfBackOfFace = -0.00001f;
// A mesh hull's hits are kept up to a much steeper lean: its normal is
// replaced by the face's anyway.
constexpr float kfMeshBackOfFace = -0.5f;
// A dropped point this close outside an edge still counts as on the face.
constexpr float kfInsideEdge = 0.00001f;

// Shapes with flat faces: their touching feature is fetched as up to four points and matched with
// the triangle. Spheres and capsules take the general hull search in FindPoints.
template <class S>
inline constexpr bool kbTakesSupportFeature =
    std::is_same_v<S, Tolva_ConvexHull_OBB> || std::is_same_v<S, Tolva_ConvexHull_Cylinder>;

Tolva_AVector3 EnvironmentVertex(unsigned int uVertex)
{
    // Vertices lie in one flat array, three floats each, so vertex 4 starts at float 12.
    const float* const pf = &Tolva_Physics_Environment::s_xVertices[3u * uVertex];
    return Tolva_AVector3(pf[0], pf[1], pf[2]);
}

// The shape's point furthest below a plane of unit normal m.
Tolva_Vector_3 DeepestPoint(const Tolva_ConvexHull_OBB& rxBox, const Tolva_Vector_3& m)
{
    Tolva_Vector_3 p = rxBox.centre;
    // Each half axis is added with the sign that takes it down along m: for m = (0, 1, 0) and e =
    // (0, 2, 0) the dot product is positive, so -e is added and the point drops by 2. An axis
    // parallel to the plane may go either way without changing the depth.
    for (const Tolva_Vector_3& e : rxBox.axes)
        p += m.Dot(e) < 0.0f ? e : -e;
    return p;
}

Tolva_Vector_3 DeepestPoint(const Tolva_ConvexHull_Sphere& rxSphere, const Tolva_Vector_3& m)
{
    return rxSphere.centre - m * rxSphere.fRadius;
}

Tolva_Vector_3 DeepestPoint(const Tolva_ConvexHull_Capsule& rxCapsule, const Tolva_Vector_3& m)
{
    // The lower end of the segment is chosen. When the capsule lies parallel to the plane both
    // ends are equally deep and the negative one is taken.
    const float fEnd = rxCapsule.axis.Dot(m) < 0.0f ? rxCapsule.fHalfLength : -rxCapsule.fHalfLength;
    return rxCapsule.centre - m * rxCapsule.fRadius + rxCapsule.axis * fEnd;
}

Tolva_Vector_3 DeepestPoint(const Tolva_ConvexHull_Cylinder& rxCylinder, const Tolva_Vector_3& m)
{
    // The part of m across the unit axis points along the rim. When the cylinder stands almost
    // upright on the plane this part nearly vanishes and has no usable direction, so the point
    // stays on the axis instead of being divided by a length near zero.
    const Tolva_Vector_3 xAcross = m - rxCylinder.axis * m.Dot(rxCylinder.axis);
    const float fAcross = xAcross.Magnitude();
    Tolva_Vector_3 p = rxCylinder.centre;
    if (fAcross > Tolva_ConvexHull_Cylinder::fRIM_THRESHOLD)
        p -= xAcross * (rxCylinder.fRadius / fAcross);
    const float fEnd = rxCylinder.axis.Dot(m) < 0.0f ? rxCylinder.fHalfHeight : -rxCylinder.fHalfHeight;
    return p + rxCylinder.axis * fEnd;
}

// How far the shape reaches from its centre towards a face it lies on.
float Reach(const Tolva_ConvexHull_OBB& rxBox)
{
    // The axes are half extents, so the shortest one is the height of the centre when the box lies
    // on its broadest side: lengths 1, 0.1 and 2 give 0.1.
    float fReach = rxBox.axes[0].Magnitude();
    for (int i = 1; i < 3; ++i)
    {
        const float f = rxBox.axes[i].Magnitude();
        fReach = f < fReach ? f : fReach;
    }
    return fReach;
}

float Reach(const Tolva_ConvexHull_Sphere& rxSphere) { return rxSphere.fRadius; }
float Reach(const Tolva_ConvexHull_Capsule& rxCapsule) { return rxCapsule.fRadius; }

float Reach(const Tolva_ConvexHull_Cylinder& rxCylinder)
{
    // A flat disc lies on its cap and a long rod on its side: radius 1 with half height 0.05 gives
    // 0.05, radius 0.1 with half height 2 gives 0.1.
    return rxCylinder.fRadius < rxCylinder.fHalfHeight ? rxCylinder.fRadius : rxCylinder.fHalfHeight;
}

// The shape's points touching the face along the contact normal N.
template <class S>
unsigned int FindPoints(CCD::ContactPoints& rxPoints, const S& rxShape, const Tolva_Physics_Tri& rxTri,
                        const Tolva_AVector3& N)
{
    if constexpr (kbTakesSupportFeature<S>)
    {
        Tolva_AVector3 axFeature[4];
        const unsigned int uCount = Tolva_ConvexHull::GetSupportFeature(axFeature, rxShape, N);
        return CCD::FindContactPoints_PrimitiveVsTri(rxPoints, uCount, axFeature, rxTri, N);
    }
    else
    {
        return CCD::FindContactPoints_ConvexHullVsTri(rxPoints, rxShape, rxTri, N);
    }
}

// The depth of the deepest point below the face's plane when that is less
// than the swept depth and the point is below at all.
float ClampToPlaneDepth(float fDepth, const Tolva_AVector3& rxCorner, const Tolva_Vector_3& rxDeepest,
                        const Tolva_AVector3& m)
{
    // k is how far the deepest point lies below the plane. With k = 0.02 a swept depth of 0.05
    // becomes 0.02; with k = -0.01 it stays 0.05. The depth is only ever lowered, and a positive
    // one stays positive.
    const float k = (rxCorner - Tolva_AVector3(rxDeepest)).Dot(m);
    return k > 0.0f && k < fDepth ? k : fDepth;
}

// Adds each point, moved onto the face's plane, as a contact; answers the
// first of them as added (for the face's report).
void AddPointsOnPlane(Tolva_Physics_RigidBodyInstance& rxBody, CCD::ContactPoints& rxPoints, unsigned int uPoints,
                      const Tolva_AVector3& rxCorner, const Tolva_AVector3& m, const Tolva_AVector3& N, float fDepth)
{
    for (unsigned int u = 0; u < uPoints; ++u)
    {
        // q refers into the caller's array, so the point is moved there as well and the report
        // made afterwards uses the position on the plane. The move runs along the face normal m,
        // which must be of unit length, even when the contact's normal N differs. All points of a
        // face share one depth.
        Tolva_AVector3& q = rxPoints[u];
        q += m * (rxCorner - q).Dot(m);
        rxBody.AddContactPosition(q, N, fDepth);
    }
}

// One face's swept hit; false on a miss or a hit without depth.
template <class S>
bool SweepAgainstFace(const S& rxShape, const Tolva_ConvexHull_Triangle& rxTriangle, const Tolva_Vector_3& rxSweep,
                      Tolva_AVector3& rxNormal, float& rfBackOff, float& rfDepth)
{
    Tolva_Vector_3 xNormal;
    // Written as a negation so that a NaN depth is refused too. On false the normal is left
    // untouched, and the back-off and depth must not be used.
    if (!Tolva_ConvexHull::SweptIntersects_NewMethod(rxShape, rxTriangle, rxSweep, xNormal, rfBackOff, rfDepth) ||
        !(rfDepth > 0.0f))
        return false;
    rxNormal = Tolva_AVector3(xNormal);
    return true;
}
} // namespace
} // namespace Tolva_Physics_Functor_TestForNewContacts_Local

Tolva_AVector3 Tolva_Physics_Functor_TestForNewContacts::GetFaceNormal(const Tolva_Physics_Tri& rxTri)
{
    // The winding of the corners decides which side the normal points to; the back-of-face checks
    // and the inside test of TestForExtraContact both build on it.
    const Tolva_AVector3* const f = rxTri.corners;
    return (f[1] - f[0]).Cross(f[2] - f[0]).GetNormalised();
}

// Sweeps the shape against each cached face in turn. A hit from the front becomes contact points
// on the face's plane and a report; a thin body may also gain a contact under its centre. Faces
// are handled independently, so a shape across several faces gets contacts from each.
template <class S>
void Tolva_Physics_Functor_TestForNewContacts::Execute(const S& rxShape) const
{
    using namespace Tolva_Physics_Functor_TestForNewContacts_Local;
    // The sweep is the centre of mass's movement, so the previous centre must still hold the
    // position before the move. Turning of the body is not part of it.
    const Tolva_Vector_3 xSweep(m_pxBody->GetCentreOfMass() - m_pxBody->GetPreviousCentreOfMass());
    const float fReach = Reach(rxShape);
    const Tolva_AVector3 xCentre(rxShape.centre);
    for (const Tolva_Physics_EnvironmentCache_Face* pxNode = m_pxCache->GetFirstFace(); pxNode; pxNode = pxNode->m_pxNext)
    {
        const unsigned int uFace = pxNode->m_uFace;
        const Tolva_Physics_Tri xTri(uFace);
        const Tolva_ConvexHull_Triangle xTriangle = xTri.GetConvexHullTriangle();
        Tolva_AVector3 n;
        float fBackOff = 0.0f;
        float fDepth = 0.0f;
        if (!SweepAgainstFace(rxShape, xTriangle, xSweep, n, fBackOff, fDepth))
            continue;
        const Tolva_AVector3 m = GetFaceNormal(xTri);
        // The swept normal would push the shape out through the back. A thin body can still have
        // its centre in front of the face, so it gets the centre test, which also reports the face
        // because the normal path is skipped.
        if (m.Dot(n) < kfBackOfFace)
        {
            if (m_bThin)
                TestForExtraContact(fReach, xCentre, xTriangle, m, true, uFace);
            continue;
        }

        // A thin body's swept normal is trusted only where it met a cached
        // edge of the face; elsewhere it lies on the face, and the face's
        // own normal holds it up.
        Tolva_AVector3 N = n;
        // For a body that is not thin the edge search is skipped and the swept normal stands.
        if (m_bThin && !CheckEnvEdgeCache(rxShape, uFace, xSweep, fBackOff))
        {
            N = m;
            fDepth = ClampToPlaneDepth(fDepth, xTri.corners[0], DeepestPoint(rxShape, Tolva_Vector_3(m)), m);
        }
        if (!(fDepth > 0.0f))
            continue;
        CCD::ContactPoints axPoints;
        const unsigned int uPoints = FindPoints(axPoints, rxShape, xTri, N);
        // Must come before the report below, which reads axPoints[0] after it has been moved onto
        // the plane.
        AddPointsOnPlane(*m_pxBody, axPoints, uPoints, xTri.corners[0], m, N, fDepth);
        // No report from here: the face is reported below when points were found, and asking for
        // one here would report it twice.
        if (m_bThin)
            TestForExtraContact(fReach, xCentre, xTriangle, m, false, uFace);
        if (uPoints)
            m_pxBody->AddEnvironmentCollisionReport(uFace, N, axPoints[0]);
    }
}

// The mesh hull differs from the primitives in taking the face's normal for every contact, so the
// swept test serves only to find the hit and its depth. The thin-body steps, edge search and
// centre contact, are not used.
void Tolva_Physics_Functor_TestForNewContacts::Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxUnion) const
{
    using namespace Tolva_Physics_Functor_TestForNewContacts_Local;
    const Tolva_Vector_3 xSweep(m_pxBody->GetCentreOfMass() - m_pxBody->GetPreviousCentreOfMass());
    for (const Tolva_Physics_EnvironmentCache_Face* pxNode = m_pxCache->GetFirstFace(); pxNode; pxNode = pxNode->m_pxNext)
    {
        const unsigned int uFace = pxNode->m_uFace;
        const Tolva_Physics_Tri xTri(uFace);
        Tolva_AVector3 n;
        float fBackOff = 0.0f;
        float fDepth = 0.0f;
        if (!SweepAgainstFace(rxUnion, xTri.GetConvexHullTriangle(), xSweep, n, fBackOff, fDepth))
            continue;
        const Tolva_AVector3 m = GetFaceNormal(xTri);
        // A hit whose dot product is -0.3 is kept here, though a primitive would drop it.
        if (m.Dot(n) < kfMeshBackOfFace)
            continue;
        // The swept depth belongs to the swept normal. As the contact acts along m, it is cut to
        // the depth of the hull's support point below the plane.
        fDepth = ClampToPlaneDepth(fDepth, xTri.corners[0], rxUnion.GetSupportPoint(Tolva_Vector_3(m)), m);
        if (!(fDepth > 0.0f))
            continue;
        Tolva_AVector3 axFeature[4];
        const unsigned int uFeature = rxUnion.GetSupportFeature(axFeature, 4, m);
        CCD::ContactPoints axPoints;
        const unsigned int uPoints = CCD::FindContactPoints_PrimitiveVsTri(axPoints, uFeature, axFeature, xTri, m);
        AddPointsOnPlane(*m_pxBody, axPoints, uPoints, xTri.corners[0], m, m, fDepth);
        if (uPoints)
            m_pxBody->AddEnvironmentCollisionReport(uFace, m, axPoints[0]);
    }
}

// Each part runs through the search for its own shape type, with its own centre and reach but the
// whole body's sweep. A face touched by several parts therefore gains contacts, and may be
// reported, once for each of them.
void Tolva_Physics_Functor_TestForNewContacts::Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxUnion) const
{
    Tolva_Physics_QueryShapes::ForEachCompoundPart(rxUnion,
                                                   [&](const auto& rxPart)
                                                   {
                                                       Execute(rxPart);
                                                       return false;
                                                   });
}

// Answers whether the sweep meets a cached edge of the face about as early as the face itself. The
// first such edge settles it; its normal and depth are not used.
template <class S>
bool Tolva_Physics_Functor_TestForNewContacts::CheckEnvEdgeCache(const S& rxShape, unsigned int uFace,
                                                                 const Tolva_Vector_3& rxSweep, float fBackOff) const
{
    using namespace Tolva_Physics_Functor_TestForNewContacts_Local;
    unsigned int auCorners[3];
    Tolva_Physics_Environment::GetVertexIndices(uFace, auCorners);
    const auto IsCorner = [&](unsigned int uVertex)
    { return uVertex == auCorners[0] || uVertex == auCorners[1] || uVertex == auCorners[2]; };
    for (const Tolva_Physics_EnvironmentCache_Edge* pxEdge = m_pxCache->GetFirstEdge(); pxEdge; pxEdge = pxEdge->m_pxNext)
    {
        // An edge belongs to the face when both its ends are corners of it. Vertices are matched
        // by index, so another vertex at the same position does not count.
        if (!IsCorner(pxEdge->m_auVertex[0]) || !IsCorner(pxEdge->m_auVertex[1]))
            continue;
        const Tolva_ConvexHull_Edge xEdge(Tolva_Vector_3(EnvironmentVertex(pxEdge->m_auVertex[0])),
                                          Tolva_Vector_3(EnvironmentVertex(pxEdge->m_auVertex[1])));
        Tolva_Vector_3 xNormal;
        float fEdgeBackOff = 0.0f;
        float fDepth = 0.0f;
        // The edge's back-off may fall short of the face's by no more than the slack. An edge that
        // needs a longer back-off makes the difference negative.
        if (Tolva_ConvexHull::SweptIntersects_NewMethod(rxShape, xEdge, rxSweep, xNormal, fEdgeBackOff, fDepth) &&
            fBackOff - fEdgeBackOff <= kfEDGE_BACK_OFF_SLACK)
            return true;
    }
    return false;
}

// Holds a thin body up at its centre: the centre is dropped onto the face's plane and, if it lands
// within the triangle, becomes a contact as though the body lay flat there.
void Tolva_Physics_Functor_TestForNewContacts::TestForExtraContact(float fReach, const Tolva_AVector3& rxPoint,
                                                                   const Tolva_ConvexHull_Triangle& rxTriangle,
                                                                   const Tolva_AVector3& rxNormal, bool bReport,
                                                                   unsigned int uFace) const
{
    using namespace Tolva_Physics_Functor_TestForNewContacts_Local;
    const Tolva_AVector3 f[3] = {Tolva_AVector3(rxTriangle.p0), Tolva_AVector3(rxTriangle.p1),
                                 Tolva_AVector3(rxTriangle.p2)};
    // s is the centre's height above the plane, negated. With a reach of 0.05, a height of 0.03
    // gives s = -0.03 and a contact 0.02 deep. A height of 0.06 is out of reach, and a centre
    // below the plane is refused, as is a NaN.
    const float s = (f[0] - rxPoint).Dot(rxNormal);
    if (!(s <= 0.0f && s + fReach > 0.0f))
        return;
    const Tolva_AVector3 q = rxPoint + rxNormal * s;
    for (int k = 0; k < 3; ++k)
    {
        const Tolva_AVector3& a = f[k];
        const Tolva_AVector3& b = f[(k + 1) % 3];
        // Edge cross normal points out of the triangle, so a positive value means outside. This
        // holds only while rxNormal comes from the same winding as the corners. The product is not
        // normalised: it is the distance times the edge's length, so long edges have a tighter
        // tolerance.
        if (!((b - a).Cross(rxNormal).Dot(q - a) < kfInsideEdge))
            return;
    }
    m_pxBody->AddContactPosition(q, rxNormal, s + fReach);
    if (bReport)
        m_pxBody->AddEnvironmentCollisionReport(uFace, rxNormal, q);
}

// The template bodies are in this source file, so code elsewhere can link only to the shapes
// instantiated here. A new primitive needs its line in both groups. The two union overloads are
// ordinary functions and need none.
template void Tolva_Physics_Functor_TestForNewContacts::Execute(const Tolva_ConvexHull_OBB&) const;
template void Tolva_Physics_Functor_TestForNewContacts::Execute(const Tolva_ConvexHull_Sphere&) const;
template void Tolva_Physics_Functor_TestForNewContacts::Execute(const Tolva_ConvexHull_Capsule&) const;
template void Tolva_Physics_Functor_TestForNewContacts::Execute(const Tolva_ConvexHull_Cylinder&) const;
template bool Tolva_Physics_Functor_TestForNewContacts::CheckEnvEdgeCache(const Tolva_ConvexHull_OBB&, unsigned int,
                                                                          const Tolva_Vector_3&, float) const;
template bool Tolva_Physics_Functor_TestForNewContacts::CheckEnvEdgeCache(const Tolva_ConvexHull_Sphere&, unsigned int,
                                                                          const Tolva_Vector_3&, float) const;
template bool Tolva_Physics_Functor_TestForNewContacts::CheckEnvEdgeCache(const Tolva_ConvexHull_Capsule&,
                                                                          unsigned int, const Tolva_Vector_3&,
                                                                          float) const;
template bool Tolva_Physics_Functor_TestForNewContacts::CheckEnvEdgeCache(const Tolva_ConvexHull_Cylinder&,
                                                                          unsigned int, const Tolva_Vector_3&,
                                                                          float) const;
