// Support mappings of the two union shapes: the convex hull of a collision
// mesh's vertices and of a compound proxy's parts.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <algorithm>
#include <cmath>

namespace Tolva_ConvexHullUnion_Local
{
namespace
{
// The search's starting bound: a candidate must come in below it.
constexpr float kfNoCandidate = 1e30f;
// Support features look at this many vertices of a mesh at most.
constexpr unsigned int kuFeatureVertices = 20;
// Vertices within this much of the least value belong to the feature.
constexpr float kfFeatureBand = 0.1f;
// Squared length below which a feature's points count as lying in a line.
constexpr float kfFlatSqd = 1e-8f;

const Tolva_AMatrix3x3& Orientation(const Tolva_ConvexHullUnion_Placement& rxUnion)
{
    static const Tolva_AMatrix3x3 kxIdentity;
    return rxUnion.pxOrientation ? *rxUnion.pxOrientation : kxIdentity;
}

// A world direction in the union's own frame.
Tolva_Vector_3 ToLocal(const Tolva_ConvexHullUnion_Placement& rxUnion, const Tolva_Vector_3& d)
{
    return Tolva_Vector_3(Orientation(rxUnion).TransformByTranspose(Tolva_AVector3(d)));
}

// A point of the union's own frame in the world.
Tolva_Vector_3 ToWorld(const Tolva_ConvexHullUnion_Placement& rxUnion, const Tolva_Vector_3& p)
{
    return Tolva_Vector_3(rxUnion.origin + Orientation(rxUnion).Transform(Tolva_AVector3(p)));
}

// Keeps the candidate when it lies strictly less along l than the best.
void Offer(const Tolva_Vector_3& l, const Tolva_Vector_3& xCandidate, float& rfBest, Tolva_Vector_3& rxBest)
{
    const float f = l.Dot(xCandidate);
    if (f < rfBest)
    {
        rfBest = f;
        rxBest = xCandidate;
    }
}

// The candidate least along d of those rxCandidates(l, offer) offers, l
// being d in the union's frame; the frame's origin when none comes in under
// the starting bound. Returned in the world.
template <class Candidates>
Tolva_Vector_3 LeastAlong(const Tolva_ConvexHullUnion_Placement& rxUnion, const Tolva_Vector_3& d,
                          Candidates&& rxCandidates)
{
    const Tolva_Vector_3 l = ToLocal(rxUnion, d);
    Tolva_Vector_3 xBest;
    float fBest = kfNoCandidate;
    rxCandidates(l, [&](const Tolva_Vector_3& xCandidate) { Offer(l, xCandidate, fBest, xBest); });
    return ToWorld(rxUnion, xBest);
}

struct VertexElement
{
    float fValue;
    unsigned int uIndex;

    static bool Compare(const VertexElement& a, const VertexElement& b) { return a.fValue < b.fValue; }
};

// How many of the feature's points span it: 4 points that are not a proper
// quad drop to 3 (p3 on p1's side of the p0-p2 diagonal) and points in a
// line drop to 2. The fourth point may be swapped with the third so that
// the first three span the face.
unsigned int CountFeature(Tolva_Vector_3* axPoints, unsigned int uCount)
{
    if (uCount < 3)
        return uCount;
    const Tolva_Vector_3 e1 = axPoints[1] - axPoints[0];
    Tolva_Vector_3 N = e1.Cross(axPoints[2] - axPoints[0]);
    if (uCount == 3)
        return N.MagnitudeSqd() < kfFlatSqd ? 2u : 3u;
    if (N.MagnitudeSqd() < kfFlatSqd)
    {
        N = e1.Cross(axPoints[3] - axPoints[0]);
        if (N.MagnitudeSqd() < kfFlatSqd)
            return 2;
        std::swap(axPoints[2], axPoints[3]);
    }
    const Tolva_Vector_3 xSide = N.Cross(axPoints[2] - axPoints[0]);
    return xSide.Dot(axPoints[3] - axPoints[0]) < 0.0f ? 3u : 4u;
}
} // namespace
} // namespace Tolva_ConvexHullUnion_Local

Tolva_Vector_3 Tolva_ConvexHullUnion_CollisionMesh::GetSupportPoint(const Tolva_Vector_3& d) const
{
    return Tolva_ConvexHullUnion_Local::LeastAlong(*this, d, [&](const Tolva_Vector_3&, const auto& rxOffer) {
        const unsigned int uCount = pxMesh ? pxMesh->GetVertexCount() : 0u;
        for (unsigned int u = 0; u < uCount; ++u)
            rxOffer(pxMesh->GetVertexArray()[u]);
    });
}

unsigned int Tolva_ConvexHullUnion_CollisionMesh::GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity,
                                                                    const Tolva_AVector3& d) const
{
    namespace Local = Tolva_ConvexHullUnion_Local;
    if (!uCapacity)
        return 0;
    const Tolva_Vector_3 l = Local::ToLocal(*this, Tolva_Vector_3(d));
    const unsigned int uCount =
        pxMesh ? std::min(pxMesh->GetVertexCount(), Local::kuFeatureVertices) : 0u;
    const Tolva_Vector_3* const pxVertices = pxMesh ? pxMesh->GetVertexArray() : nullptr;

    float afValue[Local::kuFeatureVertices];
    float fLeast = Local::kfNoCandidate;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        afValue[u] = l.Dot(pxVertices[u]);
        if (afValue[u] < fLeast)
            fLeast = afValue[u];
    }
    if (!uCount || !(fLeast < Local::kfNoCandidate))
    {
        // No vertex to stand on (none, or a direction that is not finite).
        pxOut[0] = Tolva_AVector3(centre);
        return 1;
    }

    Local::VertexElement axElements[Local::kuFeatureVertices];
    unsigned int uElements = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        if (afValue[u] < fLeast + Local::kfFeatureBand)
            axElements[uElements++] = {afValue[u], u};
    }
    if (uElements > 4)
    {
        std::stable_sort(axElements, axElements + uElements, Local::VertexElement::Compare);
        uElements = 4;
    }
    Tolva_Vector_3 axPoints[4];
    for (unsigned int u = 0; u < uElements; ++u)
        axPoints[u] = pxVertices[axElements[u].uIndex];
    const unsigned int uFeature = std::min(Local::CountFeature(axPoints, uElements), uCapacity);
    for (unsigned int u = 0; u < uFeature; ++u)
        pxOut[u] = Tolva_AVector3(Local::ToWorld(*this, axPoints[u]));
    return uFeature;
}

Tolva_Vector_3 Tolva_ConvexHullUnion_CompoundProxy::GetSupportPoint(const Tolva_Vector_3& d) const
{
    return Tolva_ConvexHullUnion_Local::LeastAlong(*this, d, [&](const Tolva_Vector_3& l, const auto& rxOffer) {
        if (!pxProxy)
            return;
        const Tolva_Collision_CompoundProxy::BoxPart* const pxBoxes = pxProxy->GetBoxes();
        for (unsigned int u = 0; u < pxProxy->GetBoxCount(); ++u)
        {
            Tolva_Vector_3 p = pxBoxes[u].centre;
            for (int k = 0; k < 3; ++k)
            {
                const Tolva_Vector_3 xAxis = pxBoxes[u].orientation.GetColumn(k) * pxBoxes[u].halfExtents[k];
                p += l.Dot(xAxis) >= 0.0f ? -xAxis : xAxis;
            }
            rxOffer(p);
        }
        // A zero direction has no furthest point on a ball: its centre
        // stands in rather than a division by zero.
        const float fLength = l.Magnitude();
        const Tolva_Collision_CompoundProxy::SpherePart* const pxSpheres = pxProxy->GetSpheres();
        for (unsigned int u = 0; u < pxProxy->GetSphereCount(); ++u)
            rxOffer(fLength > 0.0f ? pxSpheres[u].centre - l * (pxSpheres[u].radius / fLength) : pxSpheres[u].centre);
        const Tolva_Collision_CompoundProxy::CylinderPart* const pxCylinders = pxProxy->GetCylinders();
        for (unsigned int u = 0; u < pxProxy->GetCylinderCount(); ++u)
        {
            const Tolva_Vector_3& a = pxCylinders[u].halfAxis;
            const float fHalfHeight = a.Magnitude();
            const Tolva_Vector_3 n = fHalfHeight > 0.0f ? a / fHalfHeight : a;
            const float fAlong = n.Dot(l);
            const Tolva_Vector_3 across = l - n * fAlong;
            const float fAcross = across.Magnitude();
            Tolva_Vector_3 p = pxCylinders[u].centre;
            if (fAcross > Tolva_ConvexHull_Cylinder::fRIM_THRESHOLD)
                p -= across * (pxCylinders[u].radius / fAcross);
            rxOffer(fAlong >= 0.0f ? p - a : p + a);
        }
    });
}

unsigned int Tolva_ConvexHullUnion_CompoundProxy::GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity,
                                                                    const Tolva_AVector3& d) const
{
    if (!uCapacity)
        return 0;
    pxOut[0] = Tolva_AVector3(GetSupportPoint(Tolva_Vector_3(d)));
    return 1;
}
