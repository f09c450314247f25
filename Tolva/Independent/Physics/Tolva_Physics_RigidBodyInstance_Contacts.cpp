// A rigid body's contacts with the static environment: the object-mesh
// passes, the sphere stack and the hand-over to the convex functor.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_TestForNewContacts.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SphereGroup.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <cmath>

namespace Tolva_Physics_RigidBodyInstance_Contacts_Local
{
namespace
{
// A corner takes part only when it faces into the face by more than this.
constexpr float kfCornerFacesIn = -0.1f;
// Line-triangle determinants closer to zero than this are a line along the
// plane: no crossing.
constexpr float kfParallel = 0.00001f;

Tolva_AVector3 EnvironmentVertex(unsigned int uVertex)
{
    const float* const pf = &Tolva_Physics_Environment::s_xVertices[3u * uVertex];
    return Tolva_AVector3(pf[0], pf[1], pf[2]);
}

// Segments whose box misses a face's box by more than this cannot meet it
// (the slack covers the ray test's rounding at the face's edges).
constexpr float kfBoundsSlack = 0.0001f;

// A face's box, for turning away rays that cannot reach it before the ray
// test proper: a body's corners are tested against every face its box
// touches, and most of them lie beside the face.
struct FaceBounds
{
    Tolva_AVector3 xMin, xMax;

    explicit FaceBounds(const Tolva_Physics_Tri& rxTri) : xMin(rxTri.corners[0]), xMax(rxTri.corners[0])
    {
        for (int k = 1; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
            {
                xMin[i] = rxTri.corners[k][i] < xMin[i] ? rxTri.corners[k][i] : xMin[i];
                xMax[i] = rxTri.corners[k][i] > xMax[i] ? rxTri.corners[k][i] : xMax[i];
            }
        for (int i = 0; i < 3; ++i)
        {
            xMin[i] -= kfBoundsSlack;
            xMax[i] += kfBoundsSlack;
        }
    }
    // Whether the segment from a to b may reach the face.
    bool MayMeet(const Tolva_AVector3& a, const Tolva_AVector3& b) const
    {
        for (int i = 0; i < 3; ++i)
        {
            const bool bALower = a[i] < b[i];
            if ((bALower ? b[i] : a[i]) < xMin[i] || (bALower ? a[i] : b[i]) > xMax[i])
                return false;
        }
        return true;
    }
};

// Whether the ray meets the face from its front within 0..fLength.
bool RayMeetsFront(const Tolva_AVector3& rxOrigin, const Tolva_AVector3& rxDirection, const Tolva_Physics_Tri& rxTri,
                   const FaceBounds& rxBounds, float fLength)
{
    if (!rxBounds.MayMeet(rxOrigin, rxOrigin + rxDirection * fLength))
        return false;
    bool bFront = false;
    float t = 0.0f;
    return Tolva_Physics_System::RayIntersectsTri(rxOrigin, rxDirection, rxTri.corners[0], rxTri.corners[1],
                                                  rxTri.corners[2], bFront, t) &&
           bFront && t >= 0.0f && t <= fLength;
}

// The line c + K W against a triangle (f0, e1 = f1 - f0, e2 = f2 - f0):
// false when the line runs along the plane or passes outside; else the
// signed determinant (positive when W runs against the face normal) and K.
bool LineMeetsTriangle(const Tolva_AVector3& c, const Tolva_AVector3& W, const Tolva_AVector3& f0,
                       const Tolva_AVector3& e1, const Tolva_AVector3& e2, float& rfDeterminant, float& rfK)
{
    const Tolva_AVector3 p = W.Cross(e2);
    const float fDeterminant = e1.Dot(p);
    if (!(std::fabs(fDeterminant) >= kfParallel))
        return false;
    const float fInverse = 1.0f / fDeterminant;
    const Tolva_AVector3 g = c - f0;
    const float u = g.Dot(p) * fInverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Tolva_AVector3 q = g.Cross(e1);
    const float v = W.Dot(q) * fInverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    rfDeterminant = fDeterminant;
    rfK = e2.Dot(q) * fInverse;
    return true;
}
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Contacts_Local

void Tolva_Physics_RigidBodyInstance::TestForNewContacts()
{
    SetCollisionTestAABB(true);
    if (!m_pxDefinition)
        return;
    switch (m_eCollisionProxy)
    {
    case COLLISION_PROXY_SPHERE:
    case COLLISION_PROXY_CAPSULE:
        TestForNewContacts_SphereStack();
        return;
    case COLLISION_PROXY_COLLISION_MESH:
    {
        const Tolva_CollisionMesh* const pxMesh = m_pxDefinition->GetCollisionMesh();
        if (!pxMesh || pxMesh->GetVertexCount() > kuMaxConvexContactMeshVertices)
            break;
        [[fallthrough]];
    }
    case COLLISION_PROXY_CYLINDER:
    case COLLISION_PROXY_COMPOUND_PROXY:
    {
        const Tolva_AVector3 h = m_pxDefinition->GetHalfExtents();
        const float fSmallest = h.x < h.y ? (h.x < h.z ? h.x : h.z) : (h.y < h.z ? h.y : h.z);
        const Tolva_Physics_Functor_TestForNewContacts xFunctor(
            this, &m_xEnvironmentCache, fSmallest < Tolva_Physics_Functor_TestForNewContacts::kfTHIN_HALF_EXTENT);
        ProcessConvexHull(xFunctor, Tolva_AVector3());
        return;
    }
    default:
        break;
    }

    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition->GetObjectMesh();
    if (!pxMesh || !m_pxWorldVertices || !m_pxPreviousWorldVertices)
        return;
    if (!m_bRenderingPositionValid)
        CalculateRenderingPosition();
    const Tolva_AMatrix3x3& R = m_xState.m_xOrientation;
    for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
        m_pxWorldVertices[u] = m_xPosition + R.Transform(pxMesh->m_pxVertices[u]);
    TestForNewContacts_ObjectVertices();
    TestForNewContacts_EnvironmentVertices();
    TestForNewContacts_Edges();
}

void Tolva_Physics_RigidBodyInstance::TestForNewContacts_ObjectVertices()
{
    using namespace Tolva_Physics_RigidBodyInstance_Contacts_Local;
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;
    if (!pxMesh || !m_pxWorldVertices || !m_pxPreviousWorldVertices)
        return;
    const Tolva_AMatrix3x3& R = m_xState.m_xOrientation;
    const Tolva_AVector3& c = m_xState.m_xCentreOfMass;
    for (const Tolva_Physics_EnvironmentCache_Face* pxNode = m_xEnvironmentCache.GetFirstFace(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        const unsigned int uFace = pxNode->m_uFace;
        const Tolva_Physics_Tri xTri(uFace);
        if (!Tolva_Physics_Environment::DoesFaceIntersectAABB(xTri.corners[0], xTri.corners[1], xTri.corners[2],
                                                             m_xCollisionTestAABB))
            continue;
        const Tolva_AVector3 m = Tolva_Physics_Functor_TestForNewContacts::GetFaceNormal(xTri);
        const FaceBounds xBounds(xTri);
        // The face normal in the body's frame: (R dir) . m = dir . (R^T m).
        const Tolva_AVector3 xLocalNormal = R.TransformByTranspose(m);
        for (uint32_t i = 0; i < pxMesh->m_uNumVertices; ++i)
        {
            if (!(pxMesh->m_pxVertexDirections[i].Dot(xLocalNormal) < kfCornerFacesIn))
                continue;
            const Tolva_AVector3& P = m_pxWorldVertices[i];
            const float h = -m.Dot(P - xTri.corners[0]);
            if (!(h >= 0.0f))
                continue;
            // Along the corner's own move first (from one move further
            // back, so that a corner that started just inside is caught).
            // A corner that did not move, or that slid along below the face
            // without crossing it, is decided by the line from the centre
            // of mass out to it instead.
            const Tolva_AVector3 D = P - m_pxPreviousWorldVertices[i];
            const float L = D.Magnitude();
            bool bHit = 2.0f * L != 0.0f && RayMeetsFront(m_pxPreviousWorldVertices[i] - D, D / L, xTri, xBounds, 2.0f * L);
            if (!bHit)
            {
                const Tolva_AVector3 xOut = P - c;
                const float X = xOut.Magnitude();
                bHit = X != 0.0f && RayMeetsFront(c, xOut / X, xTri, xBounds, X);
            }
            if (!bHit)
                continue;
            AddEnvironmentCollisionReport(uFace, m, P);
            AddContactPosition(P, m, h);
        }
    }
}

void Tolva_Physics_RigidBodyInstance::TestForNewContacts_EnvironmentVertices()
{
    using namespace Tolva_Physics_RigidBodyInstance_Contacts_Local;
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;
    if (!pxMesh || !m_pxWorldVertices || pxMesh->m_uNumFaces == 0)
        return;
    for (const Tolva_Physics_EnvironmentCache_Vertex* pxNode = m_xEnvironmentCache.GetFirstVertex(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        const Tolva_AVector3 V = EnvironmentVertex(pxNode->m_uVertex);
        if (!m_xCollisionTestAABB.Contains(Tolva_Vector_3(V)))
            continue;
        // Inside the body when behind every face; the contact pushes it out
        // through the face it is least deep behind.
        bool bInside = true;
        float fLeast = 0.0f;
        Tolva_AVector3 xLeastNormal;
        for (uint32_t k = 0; k < pxMesh->m_uNumFaces && bInside; ++k)
        {
            Tolva_AVector3 n;
            GetInstanceFaceNormal(n, k);
            const float s = (GetPositionOnInstanceFace(k, 0) - V).Dot(n);
            // Written so that a distance that is not a number counts as
            // outside: no contact is made of it.
            if (!(s >= 0.0f))
                bInside = false;
            else if (k == 0 || s < fLeast)
            {
                fLeast = s;
                xLeastNormal = n;
            }
        }
        if (bInside)
            AddContactPosition(V, -xLeastNormal, fLeast);
    }
}

void Tolva_Physics_RigidBodyInstance::TestForNewContacts_Edges()
{
    using namespace Tolva_Physics_RigidBodyInstance_Contacts_Local;
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;
    if (!pxMesh || !m_pxWorldVertices || !m_xEnvironmentCache.GetFirstEdge())
        return;
    const Tolva_AVector3& c = m_xState.m_xCentreOfMass;
    for (uint32_t uEdge = 0; uEdge < pxMesh->m_uNumEdges; ++uEdge)
    {
        const Tolva_Physics_RigidBody_ObjectMesh_Edge& rxEdge = pxMesh->m_pxEdges[uEdge];
        const Tolva_AVector3& A = m_pxWorldVertices[rxEdge.m_usVertex0];
        const Tolva_AVector3& B = m_pxWorldVertices[rxEdge.m_usVertex1];
        const Tolva_AVector3 xOutward = m_xState.m_xOrientation.Transform(rxEdge.m_xNormal);
        for (const Tolva_Physics_EnvironmentCache_Edge* pxNode = m_xEnvironmentCache.GetFirstEdge(); pxNode;
             pxNode = pxNode->m_pxNext)
        {
            const Tolva_AVector3 E0 = EnvironmentVertex(pxNode->m_auVertex[0]);
            const Tolva_AVector3 E1 = EnvironmentVertex(pxNode->m_auVertex[1]);
            if (!Tolva_Physics_Environment::DoesEdgeIntersectAABB(E0, E1, m_xCollisionTestAABB))
                continue;
            // The environment edge must pass through the triangle the body
            // edge makes with the centre of mass, from either side.
            const Tolva_AVector3 E = E1 - E0;
            const float fLength = E.Magnitude();
            const Tolva_AVector3 u = fLength != 0.0f ? E / fLength : E;
            bool bFront = false;
            float t = 0.0f;
            if (!Tolva_Physics_System::RayIntersectsTri(E0, u, A, B, c, bFront, t) || t < 0.0f || t > fLength)
                continue;
            float s = 0.0f;
            float w = 0.0f;
            if (!Tolva_Physics_System::SmallestVectorBetweenTwoLines(A, B, E0, E1, s, w))
                continue;
            const Tolva_AVector3 q = A + (B - A) * s;
            Tolva_AVector3 n = E.Cross(B - A).GetNormalised();
            if (n.Dot(xOutward) > 0.0f)
                n = -n;
            const float d = (E0 + E * w - q).Dot(n);
            if (d > 0.0f)
                AddContactPosition(q, n, d);
        }
    }
}

void Tolva_Physics_RigidBodyInstance::TestForNewContacts_SphereStack()
{
    using namespace Tolva_Physics_RigidBodyInstance_Contacts_Local;
    if (!m_pxDefinition)
        return;
    const Tolva_Physics_SphereGroup xGroup(*this);
    const float r = xGroup.GetSphereRadius();
    const uint32_t uSpheres = xGroup.GetNumberOfSpheres();
    const Tolva_AVector3* const pxCentres = xGroup.GetSphereCentres();
    const Tolva_AVector3& c = m_xState.m_xCentreOfMass;

    // The probe along the stack's axis reaches the ends of the shape, which
    // the end spheres' round caps cover only near the axis. It runs along
    // the longest local axis and reaches that axis's own half extent.
    const float hx = m_pxDefinition->GetHalfExtent(0);
    const float hy = m_pxDefinition->GetHalfExtent(1);
    const float hz = m_pxDefinition->GetHalfExtent(2);
    int iAxis = 1;
    if (uSpheres > 1 && (hx > hy || hz > hy))
        iAxis = hx > hz ? 0 : 2;
    const Tolva_AVector3& W = m_xState.m_xOrientation.row[iAxis];
    const float l = m_pxDefinition->GetHalfExtent(iAxis);

    for (const Tolva_Physics_EnvironmentCache_Face* pxNode = m_xEnvironmentCache.GetFirstFace(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        // Spheres wholly above the face's highest point cannot reach it.
        bool abTakesPart[Tolva_Physics_SphereGroup::kuMaxSpheres];
        bool bAny = false;
        for (uint32_t u = 0; u < uSpheres; ++u)
        {
            abTakesPart[u] = pxCentres[u].y + r >= pxNode->m_fMinY;
            bAny = bAny || abTakesPart[u];
        }
        if (!bAny)
            continue;

        const unsigned int uFace = pxNode->m_uFace;
        const Tolva_Physics_Tri xTri(uFace);
        const Tolva_AVector3& f0 = xTri.corners[0];
        const Tolva_AVector3 e1 = xTri.corners[1] - f0;
        const Tolva_AVector3 e2 = xTri.corners[2] - f0;
        const Tolva_AVector3 m = Tolva_Physics_Functor_TestForNewContacts::GetFaceNormal(xTri);

        // Each sphere dropped along -m: over the triangle and less than a
        // radius above its plane.
        const Tolva_AVector3 xE2CrossM = e2.Cross(m);
        const float H = e1.Dot(xE2CrossM);
        if (H >= kfParallel)
        {
            for (uint32_t u = 0; u < uSpheres; ++u)
            {
                if (!abTakesPart[u])
                    continue;
                const Tolva_AVector3 g = pxCentres[u] - f0;
                const Tolva_AVector3 xGCrossE1 = g.Cross(e1);
                const float fBeta = g.Dot(xE2CrossM);
                const float fGamma = -m.Dot(xGCrossE1);
                if (fBeta < 0.0f || fGamma < 0.0f || fBeta + fGamma > H)
                    continue;
                const float t = e2.Dot(xGCrossE1) / H;
                if (t < 0.0f || !(r - t > 0.0f))
                    continue;
                const Tolva_AVector3 q = pxCentres[u] - m * t;
                AddEnvironmentCollisionReport(uFace, m, q);
                AddContactPosition(q, m, r - t);
            }
        }

        float P = 0.0f;
        float K = 0.0f;
        if (uSpheres > 1 && LineMeetsTriangle(c, W, f0, e1, e2, P, K))
        {
            const Tolva_AVector3 q = c + W * K;
            if (P > 0.0f && K >= 0.0f && l - K > 0.0f)
            {
                AddEnvironmentCollisionReport(uFace, -W, q);
                AddContactPosition(q, -W, l - K);
            }
            else if (P < 0.0f && K < 0.0f && l + K > 0.0f)
            {
                AddEnvironmentCollisionReport(uFace, W, q);
                AddContactPosition(q, W, l + K);
            }
        }
    }

    for (const Tolva_Physics_EnvironmentCache_Edge* pxNode = m_xEnvironmentCache.GetFirstEdge(); pxNode;
         pxNode = pxNode->m_pxNext)
    {
        const Tolva_AVector3 E0 = EnvironmentVertex(pxNode->m_auVertex[0]);
        const Tolva_AVector3 E1 = EnvironmentVertex(pxNode->m_auVertex[1]);
        for (uint32_t u = 0; u < uSpheres; ++u)
        {
            Tolva_AVector3 q;
            Tolva_Physics_System::GetNearestPointOnLineSegment(E0, E1, pxCentres[u], q);
            const Tolva_AVector3 w = pxCentres[u] - q;
            const float fDistanceSqd = w.MagnitudeSqd();
            if (fDistanceSqd > 0.0f && fDistanceSqd < r * r)
            {
                const float fDistance = std::sqrt(fDistanceSqd);
                AddContactPosition(q, w / fDistance, r - fDistance);
            }
        }
    }
}

void Tolva_Physics_RigidBodyInstance::AddContactPosition(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal,
                                                         float fDepth)
{
    if (!(m_uReactionFlags & uREACT_TO_ENVIRONMENT))
        return;
    RegisterCollision(rxNormal);
    m_xContactClusters.AddContactPosition(m_xState.m_xCentreOfMass, rxPoint, rxNormal, fDepth);
}

void Tolva_Physics_RigidBodyInstance::GetInstanceFaceNormal(Tolva_AVector3& rxNormal, unsigned int uFace) const
{
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;
    rxNormal = pxMesh && uFace < pxMesh->m_uNumFaces ? m_xState.m_xOrientation.Transform(pxMesh->m_pxFaceNormals[uFace])
                                                     : Tolva_AVector3();
}

Tolva_AVector3 Tolva_Physics_RigidBodyInstance::GetPositionOnInstanceFace(unsigned int uFace, unsigned int uCorner) const
{
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;
    if (!pxMesh || !m_pxWorldVertices || uFace >= pxMesh->m_uNumFaces || uCorner > 2)
        return Tolva_AVector3();
    return m_pxWorldVertices[pxMesh->m_pusFaceVertices[3u * uFace + uCorner]];
}
