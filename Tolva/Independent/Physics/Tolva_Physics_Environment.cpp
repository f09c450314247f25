// The environment mesh: faces, overlap tests, cache filling and ray queries.
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <cmath>

namespace Tolva_Physics_Environment_Local
{
namespace
{
using Env = Tolva_Physics_Environment;

// Both faces of a quad share these flags, so one look-up serves the whole polygon.
uint16_t GetPolyFlags(const Env::Poly& rxPoly)
{
    return static_cast<uint16_t>(rxPoly.m_usSurfaceFlags |
                                 Tolva_MaterialResponse_System::GetPolygonFlagsForHash(rxPoly.m_uMaterialHash));
}

Tolva_Vector_3 GetVertex(unsigned int uVertex)
{
    const float* pf = &Env::s_xVertices[static_cast<size_t>(uVertex) * 3];
    return {pf[0], pf[1], pf[2]};
}

// The polygon's corner of a face's corner i: i for the first face, (i + 2)
// mod 4 for a quad's second.
unsigned int GetFaceVertexIndex(unsigned int uFace, unsigned int uCorner)
{
    // Second face: corners 0, 1, 2 become 2, 3, 0, as (2 + 2) & 3 is 0.
    const unsigned int uPolyCorner = (uFace & 1u) ? (uCorner + 2u) & 3u : uCorner;
    return Env::s_xPolys[uFace >> 1].GetVertexIndex(uPolyCorner);
}

// The ray tests shared by the nearest-hit and the penetration walks.
struct PolyRayTest
{
    Tolva_Ray xRay;
    // The exclusive upper limit for hits. The nearest-hit walk lowers it with each hit; the
    // penetration walk leaves it at the query's reach.
    float fHitDistance;
    unsigned int uInclude;
    unsigned int uExclude;
    bool bAllDoubleSided;

    // The polygon's first face hit in [0, fBest) that counts: the polygon
    // takes part (its flags share a bit with the include mask unless that is
    // all ones, and none with the exclude mask), and the face is hit from
    // the front or the polygon is double-sided; a single-sided face hit from
    // behind ends the polygon. Answers the face, its distance and the flags.
    // The flags (a material look-up) are worked out only for a face the ray
    // meets, as most candidates are missed.
    bool TestPoly(unsigned int uPoly, float fBest, unsigned int& ruFace, float& rfT, uint16_t& ruFlags) const
    {
        const Env::Poly& rxPoly = Env::s_xPolys[uPoly];
        const unsigned int uFaces = rxPoly.IsTriangle() ? 1u : 2u;
        // Both faces of a quad use corners 0 and 2, so these are fetched once; corner 1 or 3 is
        // fetched by the face that needs it.
        const Tolva_Vector_3 x0 = GetVertex(rxPoly.GetVertexIndex(0)), x2 = GetVertex(rxPoly.GetVertexIndex(2));
        for (unsigned int f = 0; f < uFaces; ++f)
        {
            const unsigned int uFace = 2u * uPoly + f;
            bool bFront = false;
            // Face 2k is corners 0, 1, 2; face 2k + 1 corners 2, 3, 0.
            const float t = f == 0 ? Tolva_Maths::RayIntersectsTri(xRay.origin, xRay.direction, x0,
                                                                   GetVertex(rxPoly.GetVertexIndex(1)), x2, bFront)
                                   : Tolva_Maths::RayIntersectsTri(xRay.origin, xRay.direction, x2,
                                                                   GetVertex(rxPoly.GetVertexIndex(3)), x0, bFront);
            // The limit is exclusive, so a face at exactly the best distance does not replace the
            // one found earlier. The negated range test also drops a NaN distance.
            if (t == Tolva_Maths::kfNoHit || !(t >= 0.0f && t < fBest))
                continue;
            const uint16_t uFlags = GetPolyFlags(rxPoly);
            // Leaves the polygon rather than the face, because the other face has the same flags.
            // The exclude mask wins: flags 5 with include 1 and exclude 4 are refused.
            if ((uInclude != 0xFFFFFFFFu && !(uFlags & uInclude)) || (uFlags & uExclude))
                return false;
            if (!bFront && !(bAllDoubleSided || (uFlags & Env::kuDoubleSided)))
                return false;
            // The outputs are written only for a hit that counts. NearestRayTest relies on this,
            // as it passes its current best fields as the outputs.
            ruFace = uFace;
            rfT = t;
            ruFlags = uFlags;
            // One face at most answers for a polygon, so a ray through a quad's shared diagonal is
            // not counted twice.
            return true;
        }
        return false;
    }
};

struct NearestRayTest : PolyRayTest
{
    unsigned int uFace = 0;
    uint16_t uFlags = 0;
    bool bHit = false;

    void TestItem(unsigned int uPoly)
    {
        // fHitDistance goes in by value as the limit and by reference as the result, so each hit
        // tightens the limit for the polygons that follow. With a limit of 10, a hit at 6 leaves
        // only faces nearer than 6 able to replace it.
        if (TestPoly(uPoly, fHitDistance, uFace, fHitDistance, uFlags))
            bHit = true;
    }
};

struct PenetrationRayTest : PolyRayTest
{
    Tolva_LOS_PolyCrossing* pxOut;
    unsigned int uCount;
    unsigned int uCapacity;

    void TestItem(unsigned int uPoly)
    {
        unsigned int uHitFace = 0;
        float t = 0.0f;
        uint16_t uFlags = 0;
        // The distance goes into a local, not into fHitDistance, so a near crossing does not hide
        // the farther ones. Polygons may arrive in any order, since RegisterPenetrationHit sorts
        // them.
        if (TestPoly(uPoly, fHitDistance, uHitFace, t, uFlags))
            Env::RegisterPenetrationHit(pxOut, uCount, uCapacity, t, uHitFace);
    }
};

// Fills the fields of PolyRayTest, which have no initialisers, so a walk may start only after this
// has answered true. An infinite reach is accepted and means no limit; a NaN reach is refused, as
// no distance would compare below it.
bool SetUpRay(const Tolva_LOS_InputData& rxQuery, float fReach, PolyRayTest& rxTest)
{
    if (!Tolva_IsFinite(rxQuery.origin) || !Tolva_IsFinite(rxQuery.direction) || std::isnan(fReach))
        return false;
    rxTest.xRay.Set(rxQuery.origin, rxQuery.direction);
    rxTest.fHitDistance = fReach;
    rxTest.uInclude = rxQuery.uIncludeMask;
    rxTest.uExclude = rxQuery.uExcludeMask;
    rxTest.bAllDoubleSided = (rxQuery.ucOptions & 8u) != 0;
    return true;
}
} // namespace
} // namespace Tolva_Physics_Environment_Local

unsigned int (*Tolva_Physics_Environment::s_pfnGetBaseMissionHash)() = nullptr;

bool Tolva_Physics_Environment::FaceExists(unsigned int uFace)
{
    // The polygon bound is tested first, so s_xPolys is not read past its end. If polygon 3 is a
    // triangle, face 6 exists and face 7 does not.
    return (uFace >> 1) < s_uTotalNumberOfPolys && (!(uFace & 1u) || !s_xPolys[uFace >> 1].IsTriangle());
}

const float* Tolva_Physics_Environment::GetFaceVertex(unsigned int uFace, unsigned int uCorner)
{
    // Points into the vertex array itself, so the pointer holds only until the mesh is replaced or
    // emptied. The face is not checked here; callers pass one for which FaceExists is true.
    return &s_xVertices[static_cast<size_t>(Tolva_Physics_Environment_Local::GetFaceVertexIndex(uFace, uCorner)) * 3];
}

Tolva_AVector3 Tolva_Physics_Environment::GetFaceCorner(unsigned int uFace, unsigned int uCorner)
{
    const float* pf = GetFaceVertex(uFace, uCorner);
    return {pf[0], pf[1], pf[2]};
}

void Tolva_Physics_Environment::GetVertexIndices(unsigned int uFace, unsigned int* puOut)
{
    // The corner order must stay the same as in GetFaceVertexIndex, or indices matched against
    // cached edges would no longer belong to the corners that GetFaceVertex returns.
    const Poly& rxPoly = s_xPolys[uFace >> 1];
    if (uFace & 1u)
    {
        puOut[0] = rxPoly.GetVertexIndex(2);
        puOut[1] = rxPoly.GetVertexIndex(3);
        puOut[2] = rxPoly.GetVertexIndex(0);
        return;
    }
    puOut[0] = rxPoly.GetVertexIndex(0);
    puOut[1] = rxPoly.GetVertexIndex(1);
    puOut[2] = rxPoly.GetVertexIndex(2);
}

uint16_t Tolva_Physics_Environment::GetFaceFlags(unsigned int uFace)
{
    return Tolva_Physics_Environment_Local::GetPolyFlags(s_xPolys[uFace >> 1]);
}

float Tolva_Physics_Environment::GetFaceMinY(unsigned int uFace)
{
    const float y0 = GetFaceVertex(uFace, 0)[1], y1 = GetFaceVertex(uFace, 1)[1], y2 = GetFaceVertex(uFace, 2)[1];
    const float y01 = y0 < y1 ? y0 : y1;
    return y01 < y2 ? y01 : y2;
}

bool Tolva_Physics_Environment::DoesFaceIntersectAABB(unsigned int uFace, const Tolva_Bounding_Box& xBox)
{
    return DoesFaceIntersectAABB(GetFaceCorner(uFace, 0), GetFaceCorner(uFace, 1), GetFaceCorner(uFace, 2), xBox);
}

bool Tolva_Physics_Environment::DoesFaceIntersectAABB(const Tolva_AVector3& a, const Tolva_AVector3& b,
                                                      const Tolva_AVector3& c, const Tolva_Bounding_Box& xBox)
{
    const Tolva_Vector_3 xCentre = xBox.GetCentre(), xHalf = xBox.GetHalfExtents();
    const float afCentre[3] = {xCentre.x, xCentre.y, xCentre.z};
    const float afHalf[3] = {xHalf.x, xHalf.y, xHalf.z};
    const float aafTri[3][3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
    // An empty box meets nothing, so it is ruled out before its centre and half sizes reach the
    // overlap test.
    return !xBox.IsEmpty() && triBoxOverlap(afCentre, afHalf, aafTri);
}

bool Tolva_Physics_Environment::DoesFaceIntersectOBB(unsigned int uFace, const Tolva_Bounding_Box& xLocalBox,
                                                     const Tolva_Vector_3& xPosition,
                                                     const Tolva_Matrix_3x3& xOrientation)
{
    if (xLocalBox.IsEmpty())
        return false;
    const Tolva_Vector_3 axCorner[3] = {Tolva_Vector_3(GetFaceCorner(uFace, 0)), Tolva_Vector_3(GetFaceCorner(uFace, 1)),
                                        Tolva_Vector_3(GetFaceCorner(uFace, 2))};
    // Taking coordinates relative to the centroid keeps them small for a face far from the world
    // origin, where subtracting large floats would lose precision.
    const Tolva_Vector_3 xOrigin = (axCorner[0] + axCorner[1] + axCorner[2]) * 0.33333334f;
    // Into the box's frame (the transpose: each axis is a column), about the centroid.
    auto fnLocal = [&](const Tolva_Vector_3& v) {
        // Dotting with the columns applies the transpose, which undoes the rotation only while the
        // orientation is orthonormal; a scaled matrix would give wrong sizes.
        const Tolva_Vector_3 d = v - xOrigin;
        return Tolva_Vector_3(xOrientation.GetColumn(0).Dot(d), xOrientation.GetColumn(1).Dot(d),
                              xOrientation.GetColumn(2).Dot(d));
    };
    // The box centre in the world is M c + position. Turned back into the box's frame about the
    // centroid, that is the local position plus c, so the local centre is added without rotation.
    const Tolva_Vector_3 xCentre = fnLocal(xPosition) + xLocalBox.GetCentre();
    const Tolva_Vector_3 xHalf = xLocalBox.GetHalfExtents();
    float aafTri[3][3];
    for (unsigned int u = 0; u < 3; ++u)
    {
        const Tolva_Vector_3 v = fnLocal(axCorner[u]);
        aafTri[u][0] = v.x;
        aafTri[u][1] = v.y;
        aafTri[u][2] = v.z;
    }
    const float afCentre[3] = {xCentre.x, xCentre.y, xCentre.z};
    const float afHalf[3] = {xHalf.x, xHalf.y, xHalf.z};
    // In this frame the box is axis-aligned, so the plain triangle-box test applies.
    return triBoxOverlap(afCentre, afHalf, aafTri);
}

bool Tolva_Physics_Environment::DoesFaceIntersectOBB(unsigned int uFace, const Tolva_Collision_Object& rxShape,
                                                     const Tolva_Vector_3& xPosition,
                                                     const Tolva_Matrix_3x3& xOrientation)
{
    return DoesFaceIntersectOBB(uFace, rxShape.GetBoundingBox(), xPosition, xOrientation);
}

bool Tolva_Physics_Environment::DoesEdgeIntersectAABB(const Tolva_AVector3& a, const Tolva_AVector3& b,
                                                      const Tolva_Bounding_Box& xBox)
{
    if (xBox.IsEmpty())
        return false;
    // A separating-axis test: m is the edge's midpoint from the box centre, h half the edge
    // vector. The edge misses the box if one of six axes parts them: the three box axes, then the
    // edge crossed with each of them.
    const Tolva_Vector_3 m = (Tolva_Vector_3(a) + Tolva_Vector_3(b)) * 0.5f - xBox.GetCentre();
    const Tolva_Vector_3 h = (Tolva_Vector_3(b) - Tolva_Vector_3(a)) * 0.5f;
    const Tolva_Vector_3 e = xBox.GetHalfExtents();
    const Tolva_Vector_3 ah(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z));
    // With half extents of 1, an edge from (2, 0, 0) to (4, 0, 0) has m.x = 3 and ah.x = 1, and 3
    // > 1 + 1 parts them. Starting at x = 1 and ending at 3 gives 2 > 2, which fails, so touching
    // counts.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(m[i]) > e[i] + ah[i])
            return false;
    // Along these axes the edge shrinks to a point, so only the box adds a radius. In the unit
    // case above, an edge from (3, 0, 0) to (0, 3, 0) passes all three box axes, but c.z is 4.5
    // against a limit of 3, so it misses. When both ends coincide, c is zero and the box axes
    // alone decide.
    const Tolva_Vector_3 c = m.Cross(h);
    if (std::fabs(c.x) > e.y * ah.z + e.z * ah.y)
        return false;
    if (std::fabs(c.y) > e.x * ah.z + e.z * ah.x)
        return false;
    if (std::fabs(c.z) > e.x * ah.y + e.y * ah.x)
        return false;
    return true;
}

void Tolva_Physics_Environment::FillCache(Tolva_Physics_EnvironmentCache* pxCache)
{
    if (!pxCache || s_uTotalNumberOfPolys == 0)
        return;
    // Faces are added to what the cache already holds; nothing is cleared here.
    GetPolyBVH().TestAABB(pxCache->GetBox(), [pxCache](unsigned int uPoly) {
        // AddPolyToCache indexes the polygon and edge-flag arrays unchecked, so the bound is kept
        // here.
        if (uPoly < s_uTotalNumberOfPolys)
            AddPolyToCache(uPoly, pxCache);
    });
}

void Tolva_Physics_Environment::AddPolyToCache(unsigned int uPoly, Tolva_Physics_EnvironmentCache* pxCache)
{
    const Poly& rxPoly = s_xPolys[uPoly];
    // One shared bit with the ignore mask is enough to leave the whole polygon out, edges and
    // corners included.
    if (Tolva_Physics_Environment_Local::GetPolyFlags(rxPoly) & pxCache->GetFlagsToIgnore())
        return;
    // A filter of zero accepts every material.
    if (pxCache->GetMaterialFilter() != 0 && rxPoly.m_uMaterialHash != pxCache->GetMaterialFilter())
        return;
    // The tree only shows that the polygon may be near. Edges and corners go in only if at least
    // one of its faces really meets the box.
    bool bAdded = false;
    const unsigned int uFaces = rxPoly.IsTriangle() ? 1u : 2u;
    for (unsigned int f = 0; f < uFaces; ++f)
    {
        const unsigned int uFace = 2u * uPoly + f;
        if (DoesFaceIntersectAABB(uFace, pxCache->GetBox()))
        {
            pxCache->AddFaceToCache(uFace, GetFaceMinY(uFace));
            bAdded = true;
        }
    }
    if (!bAdded || pxCache->IsFacesOnly())
        return;
    // Edge bits 0-3 and corner bits 4-7; a triangle has no corner 3, so no
    // edge 3-0 and no corner-3 feature (its bit 2 is edge 2-0).
    const uint8_t uEdgeFlags = s_xEdgeFlags[uPoly];
    const unsigned int uCorners = rxPoly.IsTriangle() ? 3u : 4u;
    // The modulus closes the outline: edge 2 of a triangle runs to (2 + 1) % 3 = corner 0, while
    // edge 2 of a quad runs to corner 3. Edges are not tested against the box one by one.
    for (unsigned int e = 0; e < uCorners; ++e)
        if (uEdgeFlags & (1u << e))
            pxCache->AddEdgeToCache(rxPoly.GetVertexIndex(e), rxPoly.GetVertexIndex((e + 1) % uCorners));
    // Flags of 0x21, for example, add edge 0-1 (bit 0) and corner 1 (bit 5).
    for (unsigned int c = 0; c < uCorners; ++c)
        if (uEdgeFlags & (0x10u << c))
            pxCache->AddVertexToCache(rxPoly.GetVertexIndex(c));
}

bool Tolva_Physics_Environment::FindPolyInLOS(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    using namespace Tolva_Physics_Environment_Local;
    if (!pxQuery || !pxAnswer || s_uTotalNumberOfPolys == 0)
        return false;
    NearestRayTest xTest;
    // The answer's distance is also an input: the caller sets it to the reach beforehand. As a
    // miss leaves the answer untouched, one answer can be carried through several queries to keep
    // the nearest hit.
    if (!SetUpRay(*pxQuery, pxAnswer->fHitDistance, xTest))
        return false;
    GetPolyBVH().TestRay(xTest);
    if (!xTest.bHit)
        return false;
    Tolva_Vector_3 xNormal;
    // Clearing the low bit takes the polygon's first face, so a quad reports one normal whichever
    // half was hit.
    CalculateFaceNormal(xTest.uFace & ~1u, xNormal);
    // A positive dot product means the normal points along the ray, away from its start. For
    // direction (0, -1, 0) and normal (0, -1, 0) it is 1, so the normal becomes (0, 1, 0).
    if ((xTest.uFlags & kuDoubleSided) && xNormal.Dot(pxQuery->direction) > 0.0f)
        xNormal = -xNormal;
    pxAnswer->fHitDistance = xTest.fHitDistance;
    pxAnswer->normal = xNormal;
    pxAnswer->uSurfaceFlags = xTest.uFlags;
    pxAnswer->uSurfaceID = s_xPolys[xTest.uFace >> 1].m_uMaterialHash;
    return true;
}

unsigned int Tolva_Physics_Environment::FindALLPolysInLOSPenetration(const Tolva_LOS_InputData* pxQuery,
                                                                     Tolva_LOS_PolyCrossing* pxOut,
                                                                     unsigned int uCapacity)
{
    using namespace Tolva_Physics_Environment_Local;
    if (!pxQuery || !pxOut || uCapacity == 0 || s_uTotalNumberOfPolys == 0)
        return 0;
    PenetrationRayTest xTest;
    xTest.pxOut = pxOut;
    xTest.uCount = 0;
    xTest.uCapacity = uCapacity;
    // Here the limit comes from the query's own reach, as there is no earlier answer to improve
    // on.
    if (!SetUpRay(*pxQuery, pxQuery->fReach, xTest))
        return 0;
    GetPolyBVH().TestRay(xTest);
    return xTest.uCount;
}

void Tolva_Physics_Environment::RegisterPenetrationHit(Tolva_LOS_PolyCrossing* pxList, unsigned int& ruCount,
                                                       unsigned int uCapacity, float fDistance, unsigned int uFace)
{
    // Without this, uCapacity - 1 below would wrap round to a huge index.
    if (uCapacity == 0)
        return;
    if (ruCount >= uCapacity)
    {
        // Also refuses a NaN distance, which would break the ascending order the search relies on.
        if (!(fDistance < pxList[uCapacity - 1].fDistance))
            return;
        // Gives up the last entry by shortening the count. With capacity 3 and distances 1, 4, 9,
        // a crossing at 2 drops the 9, the search gives index 1, the 4 moves up, and the list
        // becomes 1, 2, 4.
        ruCount = uCapacity - 1;
    }
    // The first entry not nearer than the new one.
    unsigned int uLow = 0, uHigh = ruCount;
    // Entries below uLow are nearer than the new one, and those from uHigh on are not. The two
    // meet at the insertion place, or at ruCount if every entry is nearer.
    while (uLow < uHigh)
    {
        const unsigned int uMid = (uLow + uHigh) / 2;
        if (pxList[uMid].fDistance < fDistance)
            uLow = uMid + 1;
        else
            uHigh = uMid;
    }
    // Runs from the back so that each entry is copied before its place is overwritten.
    for (unsigned int u = ruCount; u > uLow; --u)
        pxList[u] = pxList[u - 1];
    pxList[uLow] = {fDistance, uFace};
    ++ruCount;
}

void Tolva_Physics_Environment::CalculateFaceNormal(unsigned int uPolyRef, Tolva_Vector_3& rxNormal)
{
    // Zeroed first, so a reference to no polygon leaves a zero vector and not the caller's old
    // value.
    rxNormal = Tolva_Vector_3();
    const unsigned int uFace = uPolyRef & ~1u;
    if (!FaceExists(uFace))
        return;
    const Tolva_Vector_3 p0(GetFaceCorner(uFace, 0)), p1(GetFaceCorner(uFace, 1)), p2(GetFaceCorner(uFace, 2));
    // The corner order sets the side: (0, 0, 0), (1, 0, 0), (0, 0, 1) gives (0, -1, 0), and
    // swapping the last two corners turns it round.
    rxNormal = (p1 - p0).Cross(p2 - p0);
    rxNormal.Normalise();
}

void Tolva_Physics_Environment::GetPolySurface(unsigned int uPolyRef, Tolva_Vector_3& rxNormal,
                                               uint16_t& ruFaceFlags, unsigned int& ruSurfaceID)
{
    CalculateFaceNormal(uPolyRef, rxNormal);
    ruFaceFlags = 0;
    ruSurfaceID = 0;
    // Checking the polygon alone is enough, since the even face read below exists for every
    // polygon. References 6 and 7 both answer for polygon 3.
    if ((uPolyRef >> 1) >= s_uTotalNumberOfPolys)
        return;
    ruFaceFlags = GetFaceFlags(uPolyRef & ~1u);
    ruSurfaceID = s_xPolys[uPolyRef >> 1].m_uMaterialHash;
}
